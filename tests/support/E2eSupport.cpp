/*
 * Prepares machine folders, runs the built tesk on them as a shell command, and turns what the run
 * leaves on disk into values a test can compare. DeriveMachine or FixtureMachine supplies the
 * folder, RunVelto fills a TeskRun from it, and the remaining helpers read that run's journal,
 * screen text, data log or gateway log. Folders are keyed by the name a test passes, so reusing a
 * name wipes the earlier folder.
 */
#include "E2eSupport.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "GatewaydProcess.h"
#include "PairingCases.h"
#include "ToolTestSupport.h"

namespace e2e {

fs::path ScratchDir(const std::string &name) {
  fs::path dir = fs::path(VEK_BINARY_DIR) / "e2e-scratch" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path FixtureMachine(const std::string &name) {
  return fs::path(VEK_SOURCE_DIR) / "machines" / name;
}

fs::path DeriveMachine(const std::string &base, const std::string &name,
                       const std::function<void(Json &)> &change) {
  fs::path dir = ScratchDir("machine-" + name);
  fs::copy(FixtureMachine(base), dir, fs::copy_options::recursive);
  std::ifstream in(dir / "machine.json");
  Json fixture = Json::parse(in);
  // Closed before the folder is renamed and the file is written again.
  in.close();
  // A machine over a base finds it beside its own folder: the copy moves one
  // level down, beside copies of its bases.
  if (fixture.contains("base")) {
    fs::path scratch = dir;
    // A folder cannot be renamed into itself, so the move takes two steps: machine-x becomes
    // machine-x.staged, an empty machine-x is made, and the staged copy lands at
    // machine-x/machine-x.
    dir = scratch / ("machine-" + name);
    fs::path staged = scratch.string() + ".staged";
    // A staged folder left by an interrupted run would block the rename.
    fs::remove_all(staged);
    fs::rename(scratch, staged);
    fs::create_directories(scratch);
    fs::rename(staged, dir);
    // Follows the chain of bases through the source tree until a level names none, so a base of a
    // base is copied too.
    for (Json level = fixture; level.contains("base");) {
      std::string next = level["base"];
      fs::copy(FixtureMachine(next), scratch / next, fs::copy_options::recursive);
      std::ifstream baseIn(FixtureMachine(next) / "machine.json");
      level = Json::parse(baseIn);
    }
  }
  // Runs after the bases are copied, so a change to the base key here brings no new base folder
  // with it.
  change(fixture);
  std::ofstream(dir / "machine.json") << fixture.dump(2) << "\n";
  return dir;
}

namespace {

// A single quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
// added, and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

TeskRun RunVelto(const fs::path &machine, const std::string &name,
                 const std::vector<std::string> &extra) {
  TeskRun run;
  run.outDir = ScratchDir("out-" + name);
  // Only the parent is kept, so tesk starts with no output folder from an earlier run.
  fs::remove_all(run.outDir);
  std::string command = Quote(VEK_TESK) + " run --tool " +
                        Quote((fs::path(VEK_BUNDLE_DIR) / "Velto.dmod").string()) + " --machine " +
                        Quote(machine.string()) + " --out " + Quote(run.outDir.string());
  for (const auto &arg : extra) command += " " + Quote(arg);
  command += " 2>&1";
  run.output = testing_support::RunCommand(command, &run.exitCode);
  std::ifstream journal(run.outDir / "journal.jsonl");
  // A run that wrote no journal leaves this loop at once with an empty list; a malformed line
  // makes parse throw.
  for (std::string line; std::getline(journal, line);)
    if (!line.empty()) run.journal.push_back(Json::parse(line));
  run.screen = FileText(run.outDir / "screen.txt");
  return run;
}

std::vector<Json> Events(const TeskRun &run, const std::string &kind) {
  std::vector<Json> events;
  for (const auto &event : run.journal)
    if (event.value("event", "") == kind) events.push_back(event);
  return events;
}

std::string FileText(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string DataLogText(const TeskRun &run) {
  fs::path folder = run.outDir / "volume" / "VeltoLogs";
  std::string text;
  if (!fs::is_directory(folder)) return text;
  for (const auto &entry : fs::directory_iterator(folder)) text += FileText(entry.path());
  return text;
}

std::string GatewayLogText(const TeskRun &run) {
  return testing_support::LogText(testing_support::ReadJsonLines(run.outDir / "gateway.jsonl"));
}

namespace {

// The run's data log: the last file of its log folder. A run without one
// gets the gateway's log, written beside the journal.
fs::path DataLogFile(const TeskRun &run) {
  const fs::path folder = run.outDir / "volume" / "VeltoLogs";
  fs::path log;
  if (fs::is_directory(folder))
    for (const auto &entry : fs::directory_iterator(folder)) log = entry.path();
  // An absent or empty log folder both leave the path empty and lead to the gateway's log, which
  // is written anew on each call.
  if (!log.empty()) return log;
  log = run.outDir / "gateway-log.txt";
  std::ofstream(log) << GatewayLogText(run);
  return log;
}

}  // namespace

std::string PairingFindings(const TeskRun &run, const std::string &name,
                            const std::vector<std::string> &dropped) {
  const std::string checker =
      std::string(VEK_SOURCE_DIR) + "/tests/velto/diagnostics/pairing_check.py";
  const fs::path cases = run.outDir / "pairing.json";
  std::ofstream(cases) << Json::array({{{"name", name},
                                        {"log", DataLogFile(run).string()},
                                        {"journal", (run.outDir / "journal.jsonl").string()},
                                        {"dropped", dropped}}})
                              .dump();
  int status = -1;
  const std::string output = testing_support::RunCommand(
      "python3 '" + checker + "' '" + cases.string() + "' 2>&1", &status);
  // A checker that fails silently must not look like a pass, since an empty string means no
  // findings; it gets a text of its own.
  return status == 0 ? "" : output.empty() ? "the checker failed" : output;
}

std::vector<std::string> StartSequences(const TeskRun &run, const std::string &package,
                                        const std::string &testKey) {
  return testing_support::StartSequences(DataLogFile(run), package, testKey);
}

std::vector<std::string> ScreenPictures(const std::string &screen, const std::string &stem) {
  // The stem goes into the pattern unescaped, so it should hold no regex characters. Four
  // backslashes match the two that screen.txt shows for each separator, and the group captures the
  // file name alone.
  const std::regex line(R"re(PICT \S+ \S+ "Velto\.dmod\\\\Contents\\\\Resources\\\\()re" + stem +
                        R"re(_\w+\.bmp)")re");
  std::vector<std::string> files;
  for (std::sregex_iterator m(screen.begin(), screen.end(), line), end; m != end; ++m)
    files.push_back((*m)[1]);
  return files;
}

namespace {

// One control line of screen.txt: indent, kind, absolute place, size, text
// and the rest.
const std::regex kControlLine(R"re(^( *)(\w{4}) (-?\d+),(-?\d+) (\d+x\d+) "(.*)"(.*)$)re");

}  // namespace

std::vector<std::string> WindowRows(const std::string &screen, const std::string &title) {
  struct Control {
    int y;
    int x;
    std::string text;
  };
  std::vector<Control> controls;
  std::vector<std::string> rows;
  std::istringstream in(screen);
  size_t windowIndent = std::string::npos;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kControlLine)) continue;
    const size_t indent = m[1].length();
    // npos means the window has not been found yet; its indent then marks the depth its controls
    // must exceed.
    if (windowIndent == std::string::npos) {
      if (m[2] != "WIN_" || m[6] != title) continue;
      windowIndent = indent;
      rows.push_back("WIN_ " + m[3].str() + "," + m[4].str() + " " + m[5].str());
      continue;
    }
    // The first line no deeper than the window ends its subtree, so later windows add nothing.
    if (indent <= windowIndent) break;
    std::string control = "\"" + m[6].str() + "\"";
    if (m[2] != "STAT") control = m[2].str() + " " + control;
    std::smatch back;
    // The match points into the string it searched, so the rest needs a named copy that outlives
    // it.
    const std::string rest = m[7];
    if (std::regex_search(rest, back, std::regex(R"( back=(\w{6}))")))
      control += " back=" + back[1].str();
    controls.push_back({std::stoi(m[4].str()), std::stoi(m[3].str()), control});
  }
  // Being stable, the sort keeps screen order for controls at the very same place.
  std::stable_sort(controls.begin(), controls.end(), [](const Control &a, const Control &b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  for (size_t i = 0; i < controls.size(); ++i) {
    // Controls at y 10, 10 and 30 give two rows. The first control always starts one, so nothing
    // is joined to the window's own line.
    if (i > 0 && controls[i].y == controls[i - 1].y)
      rows.back() += " " + controls[i].text;
    else
      rows.push_back(controls[i].text);
  }
  return rows;
}

}  // namespace e2e
