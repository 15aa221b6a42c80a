// Saving the preferences: every file written reads in Python's plistlib to
// the tree's values, the defaults keep their nine keys in order, a file that
// cannot be created or written is reported; and whole runs over several
// boots, where a failure ends an until-error sequence.
#include <cstdio>
#include <string>
#include <vector>

#include "PlistTestHelpers.h"
#include "PrefsTestSupport.h"
#include "TestLog.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

using namespace prefs_test;
using Json = emu::Json;
using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using testing_support::JournalOf;

// The form in which PlistlibLoad returns a list: every value carries its type, and numbers are
// texts. Dictionaries are arrays of pairs, so a comparison also checks the order of the keys.
const Json kDefaults = Json::parse(R"json(["dict", [
  ["Override real-time seconds", ["integer", "0"]],
  ["Disable real-time logging", ["true"]],
  ["Hide looping options", ["true"]],
  ["Hide error options", ["true"]],
  ["Hide headers", ["true"]],
  ["Hide test log", ["true"]],
  ["Hide test selection area if no tests", ["true"]],
  ["Format log time like file name", ["true"]],
  ["Show Run button at startup", ["false"]]
]])json");

class PreferencesSaveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g->logCaptureMode = 1;
  }
  // The base class tears down first; the trees are released after it, since these tests call the
  // preference code directly and not inside a boot that ends.
  void TearDown() override {
    ShellTest::TearDown();
    emu::ReleaseToolMemory();  // no boot end takes the preference trees back here
  }
  static void Init() { InitPreferences(0, kNoteX, kNoteY); }
};

// Reading the files with plistlib checks them against a reader that shares no code with the tool.
// A fault made alike by the tool's writer and its parser would otherwise go unseen.
TEST_F(PreferencesSaveTest, EveryFileWrittenReadsInPlistlibToTheTreesValues) {
  if (!testing_support::PythonHas("plistlib"))
    GTEST_SKIP() << "python3 with plistlib is not installed";
  struct Case {
    const char *name;
    std::string list;  // empty: no list
    bool failAfterInit;
    Json expected;
  } const cases[] = {
      {"the defaults at the first creation place", "", false, kDefaults},
      {"a counted restart stores LoopCount", FixtureList("restart-until-count-3.plist"), false,
       Json::parse(R"(["dict", [["GatewayRestartUntilCount", ["integer", "3"]],
                                ["LoopCount", ["integer", "0"]]]])")},
      {"a bare dictionary is wrapped in a document",
       "<dict><key>GatewayRestartUntilError</key><integer>-1</integer>"
       "<key>LoopCount</key><integer>4</integer></dict>",
       false, Json::parse(R"(["dict", [["GatewayRestartUntilError", ["integer", "-1"]],
                                ["LoopCount", ["integer", "5"]]]])")},
      {"suites store their index", FixtureList("auto-test-reboot-3-suites.plist"), false,
       Json::parse(R"(["dict", [
         ["auto-test-reboot", ["true"]],
         ["Override", ["dict", [["deep-test", ["string", "global"]]]]],
         ["OverrideTestSuite", ["array", [
           ["dict", [["suite", ["string", "0"]], ["deep-test", ["string", "suite-0"]]]],
           ["dict", [["suite", ["string", "1"]], ["deep-test", ["string", "suite-1"]]]],
           ["dict", [["suite", ["string", "2"]], ["deep-test", ["string", "suite-2"]]]]]]],
         ["automatedTestingIndex", ["integer", "0"]]]])")},
      {"coldstart-times stores its run index", FixtureList("coldstart-times-5-30.plist"), false,
       Json::parse(R"(["dict", [["coldstart-times", ["string", "5,30"]],
                                ["automatedTestingIndex2", ["integer", "0"]]]])")},
      {"an unreadable list becomes the defaults", FixtureList("unreadable.plist"), false,
       kDefaults},
      {"a failure ends the sequence with LoopCount -1",
       FixtureList("restart-until-error-forever.plist"), true,
       Json::parse(R"(["dict", [["GatewayRestartUntilError", ["integer", "-1"]],
                                ["LoopCount", ["integer", "-1"]]]])")},
  };
  // Each case boots anew. A list must be in place before Init, which reads it, advances its index
  // and saves it: LoopCount 4 in the list is 5 in the file.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(testing_support::MinimalMachineFixture(), false);
    g->logCaptureMode = 1;
    if (!c.list.empty()) WriteWhole(ToolFile(), c.list);
    Init();
    // Without a list Init writes no file, so the save has to be asked for here.
    if (c.list.empty()) {
      EXPECT_EQ(SaveDefaultPrefs(), 1);
    }
    // Plays the end of a failed run. Init has already stored a LoopCount; the end-of-run step then
    // replaces it with -1, which ends the sequence.
    if (c.failAfterInit) {
      g->failureSeen = 1;
      DoDebugRestartShutdown();
    }
    EXPECT_STREQ(sPathName, kPrefsFileName);
    // rfind with position 0 tests the start of the text. It holds for the bare dictionary too,
    // which had no prologue when it was read.
    EXPECT_EQ(ReadWhole(ToolFile()).rfind(std::string(kPlistPrologueB) + "\n", 0), 0u);
    EXPECT_EQ(plist_test::PlistlibLoad(ToolFile().string()), c.expected);
  }
}

// Walks the tree in memory by its sibling links, so a missing, additional or moved key fails even
// where Python is not installed.
TEST_F(PreferencesSaveTest, TheDefaultsHoldNineKeysInOrder) {
  struct Entry {
    const char *key;
    u32 type;
    const char *value;  // integers only
  } const entries[] = {
      {"Override real-time seconds", kPlistInteger, "0"},
      {"Disable real-time logging", kPlistTrue, nullptr},
      {"Hide looping options", kPlistTrue, nullptr},
      {"Hide error options", kPlistTrue, nullptr},
      {"Hide headers", kPlistTrue, nullptr},
      {"Hide test log", kPlistTrue, nullptr},
      {"Hide test selection area if no tests", kPlistTrue, nullptr},
      {"Format log time like file name", kPlistTrue, nullptr},
      {"Show Run button at startup", kPlistFalse, nullptr},
  };
  PlistNode *dict = CreateDefaultPrefDict();
  ASSERT_NE(dict, nullptr);
  // Creating the defaults also installs them: root and dictionary are the same node, with no
  // document node around it.
  EXPECT_EQ(g->prefsRoot, dict);
  EXPECT_EQ(g->prefsDict, dict);
  EXPECT_EQ(dict->type, kPlistDict);
  EXPECT_EQ(dict->key, nullptr);
  const PlistNode *child = dict->firstChild;
  for (const Entry &e : entries) {
    SCOPED_TRACE(e.key);
    // Stops the test before a list that is too short leads to a null child being read.
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->key, e.key);
    EXPECT_EQ(child->type, e.type);
    if (e.value) {
      EXPECT_STREQ(child->value, e.value);
    }
    child = child->nextSibling;
  }
  // After nine entries the chain must end; a tenth key would show here.
  EXPECT_EQ(child, nullptr);
}

// ---- Files that cannot be created or written

struct FileOpen {
  std::string path, mode;
};
std::vector<FileOpen> sOpens;
std::string sRefusedPath;  // "*": every path
bool sShortWrite;

// Records the path before deciding, so refused attempts appear in the list too. A refusal returns
// 0, the value for a file that did not open; other paths go on to the emulator.
File RecordingOpenFile(const char *path, const char *mode) {
  sOpens.push_back({path, mode});
  if (sRefusedPath == "*" || sRefusedPath == path) return 0;
  return emu::ServiceTable()->OpenFile(path, mode);
}

// Returning 0 reports that no item was written, though the file opened normally.
u64 ShortWriteFile(const void *buffer, u64 size, u64 count, File file) {
  if (sShortWrite) return 0;
  return emu::ServiceTable()->WriteFile(buffer, size, count, file);
}

// A path already known is the one place tried. Otherwise the creation places are tried in order
// until one opens, and sPathName ends as the last one tried, even when all were refused. With the
// first place refused, the second opens and the save returns 1.
TEST_F(PreferencesSaveTest, AFileThatCannotBeCreatedOrWrittenIsReported) {
  const std::string name = kPrefsFileName;
  const std::string configs = "Velto.dmod\\Contents\\Configs\\" + name;
  struct Case {
    const char *name;
    const char *presetPath;
    std::string refused;
    bool shortWrite;
    i32 result;
    std::vector<std::string> tried;
    std::string pathAfter;
  } const cases[] = {
      {"the known path cannot be created", kPrefsFileName, "*", false, 0, {name}, name},
      {"no creation place opens",
       "",
       "*",
       false,
       0,
       {name, configs, "Configs\\" + name},
       "Configs\\" + name},
      {"the second creation place opens", "", name, false, 1, {name, configs}, configs},
      {"a short write", kPrefsFileName, "", true, 0, {name}, name},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(testing_support::MinimalMachineFixture());
    g->logCaptureMode = 1;
    // Gives the save a tree to write without any list being read.
    CreateDefaultPrefDict();
    CopyToField(sPathName, c.presetPath);
    sOpens.clear();
    sRefusedPath = c.refused;
    sShortWrite = c.shortWrite;
    // A copy of the emulator's table with two entries exchanged. It lives on this loop's stack, so
    // gCoreFunction must be set back by UseEmulatorHost before the iteration ends.
    HostServiceTable table = *emu::ServiceTable();
    table.OpenFile = RecordingOpenFile;
    table.WriteFile = ShortWriteFile;
    gCoreFunction = &table;
    EXPECT_EQ(SaveDefaultPrefs(), c.result);
    testing_support::UseEmulatorHost();
    std::vector<std::string> tried;
    for (const FileOpen &open : sOpens) {
      tried.push_back(open.path);
      EXPECT_EQ(open.mode, "w");
    }
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(std::string(sPathName), c.pathAfter);
    // testLogText may be null when nothing was logged, and a std::string must not be built from
    // null.
    const std::string log = g->testLogText ? std::string(g->testLogText) : "";
    // The message must appear exactly when the save returns 0; a short write gives the same
    // message as a file that could not be created.
    EXPECT_EQ(log.find("Can't create prefs; make sure partition is MSDOS\n") != std::string::npos,
              c.result == 0);
  }
}

// ---- Runs over several boots

// One start of the tool: the state, the list on the first boot, the
// preferences, a Failed result on the boots asked for, the end-of-run step.
struct RunPlan {
  const char *list;
  // Boots count from 1, so 0 in this field or in softwareBoot means on no boot.
  int failingBoot;
  const char *failingPackage;
  int softwareBoot;  // a Failed SOFTWARE result on this boot
};

// Starts the tool up to the given number of times and returns how each start ended. The tests ask
// for 5 boots and expect 3 outcomes: a start that returns ends the sequence early.
std::vector<emu::BootOutcome> RunBoots(const RunPlan &plan, int boots) {
  return testing_support::RunTestMachine(testing_support::MinimalMachineFixture(),
                                         {.withBundle = false, .boots = boots}, [&plan](int boot) {
                                           // Each boot gets a new state, so nothing but the files
                                           // on the machine carries the sequence from one boot to
                                           // the next.
                                           testing_support::NewToolState();
                                           g->logCaptureMode = 1;
                                           // Just the first boot writes the list. Writing it again
                                           // later would wipe the LoopCount saved by the tool, and
                                           // the sequence would never advance.
                                           if (boot == 1)
                                             WriteWhole(ToolFile(), FixtureList(plan.list));
                                           InitPreferences(0, kNoteX, kNoteY);
                                           // Results are sent between reading the preferences and
                                           // the end-of-run step, because that step decides by
                                           // what has failed so far.
                                           if (boot == plan.softwareBoot)
                                             SendResults("Software Check", "SOFTWARE", -1, 1, "",
                                                         "", "App", "f:01", kResultFailed, "");
                                           if (boot == plan.failingBoot)
                                             SendResults("Memory Test", plan.failingPackage, 0, 1,
                                                         "DIMM0", "", "Tesk", "f:02", kResultFailed,
                                                         "");
                                           DoDebugRestartShutdown();
                                           return 0;
                                         });
}

std::vector<std::string> Kinds(const std::vector<emu::BootOutcome> &outcomes) {
  std::vector<std::string> kinds;
  for (const emu::BootOutcome &o : outcomes) kinds.push_back(o.kind);
  return kinds;
}

// A boot without a boot file gives a null value and is not left out, so the entries stay in step
// with the boots.
std::vector<Json> BootFilesAtBoots() {
  std::vector<Json> files;
  for (const Json &event : JournalOf("boot"))
    files.push_back(event.contains("bootFile") ? event["bootFile"] : Json());
  return files;
}

// LoopCount shows 0, 1 and 2 on the three boots. The first two end without a failure and restart;
// on the third the Memory result fails, so the step returns to the tool and stores -1. The first
// start has no boot file, as no earlier boot set one.
TEST_F(PreferencesSaveTest, RestartUntilErrorStopsOnTheFailingBootWithLoopCountMinusOne) {
  std::vector<emu::BootOutcome> outcomes =
      RunBoots({"restart-until-error-forever.plist", 3, "Memory", 0}, 5);
  EXPECT_EQ(Kinds(outcomes), (std::vector<std::string>{"restart", "restart", "returned"}));
  EXPECT_EQ(BootFilesAtBoots(), (std::vector<Json>{Json(), "/Velto/boot.efi", "/Velto/boot.efi"}));
  for (const char *count : {"0", "1", "2"})
    EXPECT_EQ(
        ConsoleContaining(std::string("Restart (forever) until error. Restart count: ") + count)
            .size(),
        1u)
        << count;
  EXPECT_EQ(plist_test::PlistlibLoad(ToolFile().string()),
            Json::parse(R"(["dict", [["GatewayRestartUntilError", ["integer", "-1"]],
                                     ["LoopCount", ["integer", "-1"]]]])"));
}

// The SOFTWARE failure on boot 2 does not count as an error: that boot still powers off. The
// Memory failure on boot 3 ends the loop.
TEST_F(PreferencesSaveTest, AFailedSoftwareResultDoesNotStopTheShutdownLoop) {
  std::vector<emu::BootOutcome> outcomes =
      RunBoots({"shutdown-until-error-30.plist", 3, "Memory", 2}, 5);
  EXPECT_EQ(Kinds(outcomes), (std::vector<std::string>{"shutdown", "shutdown", "returned"}));
  std::vector<Json> shutdowns = JournalOf("shutdown");
  ASSERT_EQ(shutdowns.size(), 2u);
  // The alarms lie 30 seconds apart, 09:03:37 and 09:04:07: the second boot begins at the time of
  // the first alarm and adds its own 30 seconds.
  EXPECT_EQ(shutdowns[0]["wakeup"], "2014-01-05T09:03:37");
  EXPECT_EQ(shutdowns[1]["wakeup"], "2014-01-05T09:04:07");
  EXPECT_EQ(BootFilesAtBoots(), (std::vector<Json>{Json(), "/Velto/boot.efi", "/Velto/boot.efi"}));
  // Printed on boots 1 and 2, so the failed SOFTWARE result left even the message unchanged.
  EXPECT_EQ(ConsoleContaining("No error detected; will shutdown for 30 seconds").size(), 2u);
  EXPECT_EQ(plist_test::PlistlibLoad(ToolFile().string()),
            Json::parse(R"(["dict", [["GatewayShutdownUntilError", ["integer", "30"]],
                                     ["LoopCount", ["integer", "-1"]]]])"));
}

}  // namespace
