// The battery-consumed dialog under tesk: a battery at its design cycle
// count whose own status reports an error fails with code 4 and ends the
// run with the dialog open on the first language; the fixture's script
// steps through the languages with Up and '0' and closes the dialog with
// Return. The default portable and the desktop show no dialog.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

constexpr char kTitle[] = "Battery Consumed And Failed";
constexpr char kFolder[] = R"(Velto.dmod\\Contents\\Resources\\)";  // as screen.txt writes it

std::string InFolder(const std::string &file) { return kFolder + file; }
std::string Notice(const std::string &code) {
  return InFolder("ConsumedAndFailed_" + code + ".bmp");
}

// A visible control of screen.txt: kind, absolute place, size, text.
struct Shown {
  std::string kind;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
};

const std::regex kControlLine(R"re(^( *)(\w{4}) (-?\d+),(-?\d+) (\d+)x(\d+) "(.*)"(.*)$)re");

// The shown dialog first, then every control inside it at any depth, in
// the order of screen.txt; empty when the dialog is not shown.
std::vector<Shown> Dialog(const std::string &screen) {
  std::vector<Shown> shown;
  size_t dialogIndent = std::string::npos;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kControlLine)) continue;
    const size_t indent = m[1].length();
    if (dialogIndent == std::string::npos) {
      if (m[2] != "WIN_" || m[7] != kTitle) continue;
      dialogIndent = indent;
    } else if (indent <= dialogIndent) {
      break;
    }
    shown.push_back(
        {m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), m[7]});
  }
  return shown;
}

const Shown *Find(const std::vector<Shown> &controls, const std::string &text) {
  for (const Shown &c : controls)
    if (c.text == text) return &c;
  return nullptr;
}

// The translations shown, by picture code.
Lines ShownTranslations(const std::vector<Shown> &dialog) {
  const std::string stem = InFolder("ConsumedAndFailed_");
  Lines codes;
  for (const Shown &c : dialog)
    if (c.kind == "PICT" && c.text.rfind(stem, 0) == 0 && c.text != Notice("en"))
      codes.push_back(c.text.substr(stem.size(), c.text.size() - stem.size() - 4));
  return codes;
}

// The arrow's y in the language panel, the white box at (4, 14) of the
// dialog; -1 when either is not shown.
int ArrowY(const std::vector<Shown> &dialog) {
  const Shown *arrow = Find(dialog, InFolder("RightArrow.bmp"));
  if (!arrow || dialog.empty()) return -1;
  return arrow->y - (dialog[0].y + 14);
}

// The "Battery" package's RESULT lines as "<verdict> <test name> <code> | <message>".
Lines BatteryResults(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 15 || c[0] != "RESULT" || c[1] != "Battery") continue;
    lines.push_back(c[6] + " " + c[12] + " " + c[8] + " | " + c[14]);
  }
  return lines;
}

bool DialogMade(const TeskRun &run) {
  for (const Json &e : e2e::Events(run, "gui.create"))
    if (e.value("text", "") == kTitle) return true;
  return false;
}

// ---- The run's end ------------------------------------------------------------------------------

TEST(ConsumedDialogE2e, AConsumedAndFailedBatteryEndsTheRunWithTheDialogOpen) {
  // Without the script, the dialog stays as the run left it.
  const e2e::fs::path machine = e2e::DeriveMachine(
      "portable-consumed-failed", "consumed-failed-end", [](Json &m) { m.erase("input"); });
  const TeskRun run = e2e::RunVelto(machine, "consumed-failed-end", {"--until", "20"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Lines results = BatteryResults(e2e::DataLogText(run));
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results[0], "Failed Battery Test 04 | [4] Consumed battery failed.");

  const std::vector<Shown> dialog = Dialog(run.screen);
  ASSERT_FALSE(dialog.empty()) << run.screen;
  EXPECT_EQ((Lines{dialog[0].kind, std::to_string(dialog[0].x), std::to_string(dialog[0].y),
                   std::to_string(dialog[0].width), std::to_string(dialog[0].height)}),
            (Lines{"WIN_", "134", "42", "1012", "551"}));
  ASSERT_NE(Find(dialog, "OK"), nullptr);
  EXPECT_EQ(Find(dialog, "OK")->x, 134 + 914);
  EXPECT_EQ(Find(dialog, "OK")->y, 42 + 507);
  ASSERT_NE(Find(dialog, Notice("en")), nullptr);
  EXPECT_EQ(Find(dialog, Notice("en"))->y, 42 + 16 + 4);
  ASSERT_NE(Find(dialog, InFolder("Languages.bmp")), nullptr);
  EXPECT_EQ(Find(dialog, InFolder("Languages.bmp"))->x, 134 + 4 + 50);
  EXPECT_EQ(ShownTranslations(dialog), Lines{"de"});
  EXPECT_EQ(ArrowY(dialog), 4);
}

// ---- The script -----------------------------------------------------------------------------

TEST(ConsumedDialogE2e, TheScriptedKeysMoveTheArrowAndReturnClosesTheDialog) {
  const TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable-consumed-failed"),
                                    "consumed-failed-keys", {"--until", "20"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(e2e::Events(run, "input.snapshot").size(), 4u);
  struct Snapshot {
    const char *name;
    bool shown;
    Lines translations;
    int arrowY;
  } const snapshots[] = {
      {"dialog-open", true, {"de"}, 4},
      {"after-up", true, {"zh_TW"}, 436},
      {"after-0", true, {"da"}, 247},
      {"after-return", false, {}, -1},
  };
  for (const Snapshot &s : snapshots) {
    SCOPED_TRACE(s.name);
    const std::string screen =
        e2e::FileText(run.outDir / ("screen-" + std::string(s.name) + ".txt"));
    ASSERT_FALSE(screen.empty());
    const std::vector<Shown> dialog = Dialog(screen);
    EXPECT_EQ(!dialog.empty(), s.shown);
    EXPECT_EQ(ShownTranslations(dialog), s.translations);
    EXPECT_EQ(ArrowY(dialog), s.arrowY);
  }
  EXPECT_TRUE(Dialog(run.screen).empty());
}

// ---- Other machines ---------------------------------------------------------------------------

TEST(ConsumedDialogE2e, ABatteryThatIsNotConsumedAndFailedShowsNoDialog) {
  for (const char *machine : {"portable", "desktop"}) {
    SCOPED_TRACE(machine);
    const TeskRun run = e2e::RunVelto(e2e::FixtureMachine(machine),
                                      std::string("consumed-none-") + machine, {"--until", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(DialogMade(run));
    EXPECT_TRUE(Dialog(run.screen).empty());
  }
}

}  // namespace
