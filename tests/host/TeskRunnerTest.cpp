// The tesk command line: its exit statuses and what a run leaves behind.
#include <gtest/gtest.h>

#include <fstream>

#include "ToolTestSupport.h"

namespace {

using emu::fs::path;

// The exit status of one run and what it printed, standard output and error together, so a test
// need not know which stream a message uses.
struct Result {
  int status;
  std::string output;
};

Result Tesk(const std::string &arguments) {
  std::string command = std::string(VEK_TESK) + " " + arguments + " 2>&1";
  // The status starts at -1, which none of the tests expects, until RunCommand stores the real
  // one.
  Result result{-1, ""};
  result.output = testing_support::RunCommand(command, &result.status);
  return result;
}

// Gives each test an empty folder of its own, removed afterwards with whatever the runs wrote into
// it. The tool and the portable machine come from paths set by the build.
class TeskRunner : public testing::Test {
 protected:
  void SetUp() override { work_ = testing_support::MakeTempDir("tesk-runner"); }
  void TearDown() override { emu::fs::remove_all(work_); }
  std::string Tool() const { return std::string(VEK_BUNDLE_DIR) + "/Velto.dmod"; }
  std::string Machine() const { return std::string(VEK_SOURCE_DIR) + "/machines/portable"; }
  path work_;
};

// Wrong arguments end with status 2. Most cases are a valid command line with one thing spoiled,
// so the message must name that very thing. In the last case --machine is the final word and has
// no value to take.
TEST_F(TeskRunner, BadArgumentsAreRefused) {
  struct Case {
    std::string arguments;
    const char *says;
  };
  const Case cases[] = {
      {"", "no command"},
      {"go", "the only command is run"},
      {"run --machine " + Machine(), "--tool and --machine are required"},
      {"run --tool " + Tool() + " --machine " + Machine() + " --until soon", "--until"},
      {"run --tool " + Tool() + " --machine " + Machine() + " --boots 0", "--boots"},
      {"run --tool " + Tool() + " --machine " + Machine() + " --gateway nowhere", "--gateway"},
      {"run --tool " + Tool() + " --machine " + Machine() + " --colour", "unknown argument"},
      {"run --tool " + Tool() + " --machine", "needs a value"},
  };
  for (const auto &c : cases) {
    Result result = Tesk(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

// Status 3 stands for a fixture or an out folder that cannot be used, status 4 for a tool that
// cannot be loaded.
TEST_F(TeskRunner, BadFixtureAndBadModule) {
  // The work folder exists but is still empty, so it holds no machine.json to read.
  Result result = Tesk("run --tool " + Tool() + " --machine " + work_.string() + " --out " +
                       (work_ / "out").string());
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.output.find("cannot read machine.json"), std::string::npos) << result.output;

  // The bundle has the expected folders and file name, so the run gets as far as loading the
  // module and fails on its contents.
  emu::fs::create_directories(work_ / "Broken.dmod" / "Contents");
  std::ofstream(work_ / "Broken.dmod" / "Contents" / "Broken.so") << "not a module";
  result = Tesk("run --tool " + (work_ / "Broken.dmod").string() + " --machine " + Machine() +
                " --out " + (work_ / "out").string());
  EXPECT_EQ(result.status, 4);
  EXPECT_NE(result.output.find("cannot load"), std::string::npos) << result.output;

  // An out folder that is not from tesk is left alone.
  emu::fs::create_directories(work_ / "mine");
  std::ofstream(work_ / "mine" / "notes.txt") << "keep";
  result = Tesk("run --tool " + Tool() + " --machine " + Machine() + " --out " +
                (work_ / "mine").string());
  EXPECT_EQ(result.status, 3);
  // The refusal must come before anything in the folder is cleared.
  EXPECT_TRUE(emu::fs::exists(work_ / "mine" / "notes.txt"));
}

TEST_F(TeskRunner, ARunLeavesItsJournalScreenAndVolume) {
  path out = work_ / "out";
  Result result = Tesk("run --tool " + Tool() + " --machine " + Machine() + " --out " +
                       out.string() + " --until 2");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("machine portable"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("boot 1: "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("  dead control handles: 0\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find((out / "journal.jsonl").string()), std::string::npos);
  EXPECT_TRUE(emu::fs::exists(out / "screen.txt"));
  // The tool's bundle is found on the volume inside the out folder, next to the journal and the
  // screen.
  EXPECT_TRUE(emu::fs::is_directory(out / "volume" / "Velto.dmod" / "Contents"));
  std::ifstream journal(out / "journal.jsonl");
  std::string line, first, last;
  // Keeps the first and the last line, since a complete journal opens with the boot and closes
  // with its end.
  while (std::getline(journal, line)) {
    if (first.empty()) first = line;
    last = line;
  }
  EXPECT_EQ(emu::Json::parse(first)["event"], "boot");
  EXPECT_EQ(emu::Json::parse(last)["event"], "boot-end");
  // The run was limited by --until 2, so its last event may not be later than second 2.
  EXPECT_LE(emu::Json::parse(last)["t"].get<double>(), 2.0);
}

// 'n' restarts without a boot file, 'r' with Velto's: only 'r' starts the tool again.
TEST_F(TeskRunner, TheSummarySaysWhenTheMachineLeftTheTool) {
  // The key that is pressed, whether the summary lists a second boot, and whether it says that the
  // tool was left. The two flags are opposites: a machine that leaves the tool does not start it
  // again.
  struct Case {
    const char *key;
    bool secondBoot;
    bool left;
  } const cases[] = {{"n", false, true}, {"r", true, false}};
  std::ifstream in(Machine() + "/machine.json");
  emu::Json portable = emu::Json::parse(in);
  for (auto &volume : portable["volumes"])  // the copy still uses the portable's folders
    volume["folder"] = Machine() + "/" + volume["folder"].get<std::string>();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    path machine = work_ / (std::string("keys-") + c.key);
    emu::fs::create_directories(machine);
    emu::Json fixture = portable;
    // One key press at second 5, well before the limit of 30. The outer array must be asked for by
    // name; the inner pairs that begin with a string become an object.
    fixture["input"] = emu::Json::array({{{"at", 5}, {"keys", {c.key}}}});
    std::ofstream(machine / "machine.json") << fixture.dump();
    // Both cases write to the same out folder. The second run must accept what the first one left,
    // unlike the foreign folder in the test above.
    Result result = Tesk("run --tool " + Tool() + " --machine " + machine.string() + " --out " +
                         (work_ / "out").string() + " --until 30 --boots 2");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("  boot 1: restart at "), std::string::npos) << result.output;
    // Compares the presence of the line with the flag, so an unexpected second boot fails as well
    // as a missing one.
    EXPECT_EQ(result.output.find("  boot 2: ") != std::string::npos, c.secondBoot) << result.output;
    EXPECT_EQ(result.output.find("; left the tool: the next boot does not start it\n") !=
                  std::string::npos,
              c.left)
        << result.output;
  }
}

}  // namespace
