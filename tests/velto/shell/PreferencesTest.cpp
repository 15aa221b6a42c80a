// The preferences list on one boot: the index kept across starts, the order
// and reading of the automation keys with their notes, the end-of-run step
// from its fields to the outcome, the override tables with their DATA lines,
// and lists that are unreadable, of another shape or the other tool's.
#include <functional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "PrefsTestSupport.h"
#include "TestResults.h"

namespace {

using namespace prefs_test;
using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using shell_test::View;
using testing_support::JournalOf;

struct Place {
  i32 x, y, width, height;
};

// The opens that can change a file: all but those for reading.
std::vector<emu::Json> OpensForWriting() {
  std::vector<emu::Json> opens;
  // Any mode other than plain "r" counts as able to change a file, so a test that expects no
  // writes needs just an empty result.
  for (const emu::Json &open : JournalOf("file-open"))
    if (open["mode"] != "r") opens.push_back(open);
  return opens;
}

class PreferencesTest : public ShellTest {
 protected:
  // Does not call ShellTest::SetUp, because BootLocal boots the machine itself and tests call it
  // again for each case.
  void SetUp() override { BootLocal(); }

  // A fresh machine with the bundle, the GUI and its fonts.
  void BootLocal(bool networkBoot = false) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["networkBoot"] = networkBoot;
    Boot(fixture);
    Ready();
  }
  // A machine with disk volumes and a boot server made in a folder of the test.
  void BootWithVolumes(const emu::Json &volumes, bool networkBoot) {
    // Call MakeVolumeFolder first: the volumes and the server are folders under dir_, and the
    // fixture names them relative to it.
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["networkBoot"] = networkBoot;
    fixture["bootServer"] = "server";
    fixture["volumes"] = emu::Json::array();
    for (const auto &name : volumes) {
      fixture["volumes"].push_back(
          {{"name", name}, {"folder", "disks/" + name.get<std::string>()}});
      // The folders are made before the boot that mounts them.
      emu::fs::create_directories(dir_ / "disks" / name.get<std::string>());
    }
    emu::fs::create_directories(dir_ / "server");
    // SetUp has already booted once. The log text of that state is freed while its machine is
    // still there, before the next two calls replace machine and state.
    if (g && g->testLogText) gCoreFunction->FreeMemory(g->testLogText);
    testing_support::BootTestMachine(fixture, {.fixtureDir = dir_.c_str()});
    // Boots through the lower-level helper because the fixture folder has to be passed on, so the
    // new tool state must be made by hand here.
    testing_support::NewToolState();
    Ready();
  }
  void Ready() {
    OpenGuiWithFonts();
    // The note places expected below belong to this screen size: a note 200 wide at x 1080 ends at
    // 1280.
    g->screenWidth = 1280;
    g->screenHeight = 800;
    g->logCaptureMode = 1;  // DATA lines stay in capturedLogText
  }
  // The trees are released after the base teardown, and the folder goes last. The error code keeps
  // remove_all from throwing, so a file that cannot be removed does not fail the test.
  void TearDown() override {
    ShellTest::TearDown();
    emu::ReleaseToolMemory();  // no boot end takes the preference trees back here
    std::error_code ignored;
    if (!dir_.empty()) emu::fs::remove_all(dir_, ignored);
  }
  // Also drops the folder of the previous case, so a list written there cannot be found by the
  // next one.
  void MakeVolumeFolder() {
    std::error_code ignored;
    if (!dir_.empty()) emu::fs::remove_all(dir_, ignored);
    dir_ = testing_support::MakeTempDir("prefs");
  }

  static void Init() { InitPreferences(0, kNoteX, kNoteY); }

  // A note must be visible as a control with this exact text and place, and be printed once on the
  // console. A failed ASSERT leaves this helper alone; the calling test goes on.
  static void ExpectNote(const char *text, Place place) {
    Control note = emu::FindVisibleControl(kControlStatic, text);
    ASSERT_NE(note, 0u) << "no note " << text;
    emu::ControlView view = View(note);
    EXPECT_EQ(view.x, place.x) << text;
    EXPECT_EQ(view.y, place.y) << text;
    EXPECT_EQ(view.width, place.width) << text;
    EXPECT_EQ(view.height, place.height) << text;
    EXPECT_EQ(ConsoleContaining(text).size(), 1u) << text;
  }

  // Empty until MakeVolumeFolder runs, which is how the teardown knows whether there is a folder
  // to remove.
  emu::fs::path dir_;
};

// ---- incrementIndex

TEST_F(PreferencesTest, TheIndexAdvancesWrapsAndStartsAgainWhenOutOfRange) {
  // The stored value is the index of the last start, or -1 when the next start begins at 0. With
  // count 3 the starts go 0, 1, 2 and store 0, 1, -1. Stored values from -1 to count - 2 are
  // accepted, so 2 is out of range and starts again at 0. With count -1 there is no range and no
  // end: stored -5 simply gives -4.
  struct Case {
    const char *name;
    i32 count;
    bool stored;
    i32 storedValue;
    i32 index;
    i32 toStore;
    bool startsAgain;  // the console says the stored index was out of range
  } const cases[] = {
      {"count 3, key absent", 3, false, 0, 0, 0, false},
      {"count 3, stored -1", 3, true, -1, 0, 0, false},
      {"count 3, stored 0", 3, true, 0, 1, 1, false},
      {"count 3, stored count - 2", 3, true, 1, 2, -1, false},
      {"count 3, stored count - 1", 3, true, 2, 0, 0, true},
      {"count 3, stored count + 3", 3, true, 6, 0, 0, true},
      {"count 3, stored -5", 3, true, -5, 0, 0, true},
      {"count 1, key absent", 1, false, 0, 0, -1, false},
      {"count 1, stored -1 (count - 2)", 1, true, -1, 0, -1, false},
      {"count 1, stored 0 (count - 1)", 1, true, 0, 0, -1, true},
      {"count 1, stored count + 3", 1, true, 4, 0, -1, true},
      {"count 1, stored -5", 1, true, -5, 0, -1, true},
      {"count -1, key absent", -1, false, 0, 0, 0, false},
      {"count -1, stored -1", -1, true, -1, 0, 0, false},
      {"count -1, stored 0", -1, true, 0, 1, 1, false},
      {"count -1, stored count - 2", -1, true, -3, -2, -2, false},
      {"count -1, stored count - 1", -1, true, -2, -1, -1, false},
      {"count -1, stored count + 3", -1, true, 2, 3, 3, false},
      {"count -1, stored -5", -1, true, -5, -4, -4, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(testing_support::MinimalMachineFixture(), false);
    // Clears the path left by the previous case, so that the save has to choose a creation place
    // again.
    sPathName[0] = 0;
    CreateDefaultPrefDict();
    // When nothing is added the key is absent, and incrementIndex must create it.
    if (c.stored) addIntToDict(g->prefsDict, c.storedValue, "LoopCount");
    i32 index = 0;
    incrementIndex("LoopCount", &index, c.count);
    EXPECT_EQ(index, c.index);
    // 99 is a value that no case stores, so a read that leaves the variable alone cannot pass for
    // a result.
    i32 stored = 99;
    EXPECT_TRUE(GetKeyValue_int(g->prefsDict, "LoopCount", &stored));
    EXPECT_EQ(stored, c.toStore);
    EXPECT_EQ(
        ConsoleContaining("Updating [LoopCount] with value " + std::to_string(c.toStore)).size(),
        1u);
    EXPECT_EQ(ConsoleContaining("starting again at 0").size(), c.startsAgain ? 1u : 0u);
    // Saved without a gateway, at the first creation place.
    EXPECT_STREQ(sPathName, kPrefsFileName);
    // Looks at the text of the file and not just at the tree, which proves that incrementIndex
    // saved what it changed.
    EXPECT_NE(
        ReadWhole(ToolFile())
            .find("<key>LoopCount</key>\n\t<integer>" + std::to_string(c.toStore) + "</integer>"),
        std::string::npos);
  }
}

// ---- The automation keys

struct Fields {
  // The order matters, as the table fills these by position. {0, 3, 0, 0, 0, 0, 1, 0, 3} means
  // restart until count 3, in mode 1, at run index 0 of 3 runs.
  i32 untilError, untilCount, shutdownSeconds, loopCount;
  u8 restart, shutdown;
  u32 mode;
  i32 runIndex, runCount;
};

// Keys are tried in a fixed order, whatever their order in the list. A number 0, a text that is no
// number or a false boolean counts as not set, and the next key gets its turn. A value that is set
// but out of range ends the search: after GatewayRestartUntilCount -5, GatewayRestart is not read
// and the fields stay 0. The note says why.
TEST_F(PreferencesTest, TheFirstAutomationKeySetTakesEffectAndBadValuesSetNone) {
  const Place untilErrorPlace = {1080, 706, 200, 40};
  const Place untilCountPlace = {930, 712, 400, 40};
  const Place shutdownPlace = {880, 712, 400, 40};
  const Place wide = {730, 712, 550, 40};
  // What a rejected value leaves behind: no field is set halfway, not even the good half of
  // "5,-1".
  const Fields none = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char *name;
    std::string body;
    Fields fields;
    const char *note;  // null: no note
    Place place;
  } const cases[] = {
      {"GatewayRestartUntilError comes before the later keys",
       "<key>GatewayRestartUntilCount</key><integer>3</integer>"
       "<key>GatewayRestartUntilError</key><integer>-1</integer>"
       "<key>GatewayRestart</key><true/>",
       {-1, 0, 0, 0, 0, 0, 0, 0, 0},
       "Restart (forever) until error. Restart count: 0",
       untilErrorPlace},
      {"until error with a count numbers the runs",
       "<key>GatewayRestartUntilError</key><integer>3</integer>"
       "<key>LoopCount</key><integer>1</integer>",
       {3, 0, 0, 2, 0, 0, 0, 0, 0},
       "Restart until error or count = 3. Restart count: 2",
       untilErrorPlace},
      {"a number 0 is not set",
       "<key>GatewayRestartUntilError</key><integer>0</integer>"
       "<key>GatewayRestartUntilCount</key><integer>3</integer>",
       {0, 3, 0, 0, 0, 0, 1, 0, 3},
       "Restart until count = 3. Restart count: 0",
       untilCountPlace},
      {"GatewayRestartUntilCount -1 counts without a run count",
       "<key>GatewayRestartUntilCount</key><integer>-1</integer>"
       "<key>LoopCount</key><integer>4</integer>",
       {0, -1, 0, 0, 0, 0, 1, 5, 0},
       "Restart (forever). Restart count: 5",
       untilCountPlace},
      {"a text that is no number reads as 0",
       "<key>GatewayRestartUntilError</key><string>abc</string>"
       "<key>GatewayShutdownUntilError</key><integer>30</integer>",
       {0, 0, 30, 0, 0, 0, 0, 0, 0},
       "Shutdown until error (30 seconds shutdown).  Restart count: 0",
       shutdownPlace},
      {"a false boolean is not set",
       "<key>GatewayRestart</key><false/><key>GatewayShutdown</key><true/>",
       {0, 0, 0, 0, 0, 1, 0, 0, 0},
       nullptr,
       {}},
      {"GatewayRestart",
       "<key>GatewayRestart</key><true/><key>GatewayShutdown</key><true/>",
       {0, 0, 0, 0, 1, 0, 0, 0, 0},
       nullptr,
       {}},
      {"auto-test-reboot",
       "<key>auto-test-reboot</key><true/><key>manual-test-reboot</key><true/>",
       {0, 0, 0, 0, 0, 0, 1, 0, 0},
       nullptr,
       {}},
      {"manual-test-reboot",
       "<key>manual-test-reboot</key><true/>",
       {0, 0, 0, 0, 0, 0, 2, 0, 0},
       nullptr,
       {}},
      {"auto-test-coldstart without suites",
       "<key>auto-test-coldstart</key><integer>30</integer>",
       {0, 0, 30, 0, 0, 0, 3, 0, 0},
       nullptr,
       {}},
      {"coldstart-times 5,30",
       "<key>coldstart-times</key><string>5,30</string>",
       {0, 0, 30, 0, 0, 0, 0, 0, 5},
       "Shutdown 5 times (30 seconds shutdown).  Restart count: 0",
       wide},
      {"coldstart-times without seconds", "<key>coldstart-times</key><string>5</string>", none,
       "Ignoring coldstart-times \"5\": it must be <count>,<seconds>, both 1 or more; no "
       "automation",
       wide},
      {"coldstart-times without a count", "<key>coldstart-times</key><string>,30</string>", none,
       "Ignoring coldstart-times \",30\": it must be <count>,<seconds>, both 1 or more; no "
       "automation",
       wide},
      {"coldstart-times with count 0", "<key>coldstart-times</key><string>0,30</string>", none,
       "Ignoring coldstart-times \"0,30\": it must be <count>,<seconds>, both 1 or more; no "
       "automation",
       wide},
      {"coldstart-times with negative seconds", "<key>coldstart-times</key><string>5,-1</string>",
       none,
       "Ignoring coldstart-times \"5,-1\": it must be <count>,<seconds>, both 1 or more; no "
       "automation",
       wide},
      {"coldstart-times that is no number", "<key>coldstart-times</key><string>abc</string>", none,
       "Ignoring coldstart-times \"abc\": it must be <count>,<seconds>, both 1 or more; no "
       "automation",
       wide},
      {"GatewayRestartUntilCount below -1 leaves the later keys unread",
       "<key>GatewayRestartUntilCount</key><integer>-5</integer>"
       "<key>GatewayRestart</key><true/>",
       none, "Ignoring GatewayRestartUntilCount -5: it must be -1 or more; no automation", wide},
      {"a negative power-off of GatewayShutdownUntilError",
       "<key>GatewayShutdownUntilError</key><integer>-30</integer>"
       "<key>GatewayShutdown</key><true/>",
       none,
       "Ignoring GatewayShutdownUntilError -30: a power-off lasts 1 second or more; no "
       "automation",
       wide},
      {"a negative power-off of auto-test-coldstart",
       "<key>auto-test-coldstart</key><integer>-1</integer>", none,
       "Ignoring auto-test-coldstart -1: a power-off lasts 1 second or more; no automation", wide},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine and state for each case, since the fields checked below would otherwise keep
    // the values of the one before.
    BootLocal();
    WriteWhole(ToolFile(), List(c.body));
    Init();
    const Fields &f = c.fields;
    EXPECT_EQ(g->restartUntilErrorCount, f.untilError);
    EXPECT_EQ(g->restartUntilCount, f.untilCount);
    EXPECT_EQ(g->shutdownSeconds, f.shutdownSeconds);
    EXPECT_EQ(g->restartLoopCount, f.loopCount);
    EXPECT_EQ(g->gatewayRestartRequested, f.restart);
    EXPECT_EQ(g->gatewayShutdownRequested, f.shutdown);
    EXPECT_EQ(g->automatedTestMode, f.mode);
    EXPECT_EQ(g->automatedRunIndex, f.runIndex);
    EXPECT_EQ(g->automatedRunCount, f.runCount);
    EXPECT_EQ(ConsoleContaining("Found pref plist").size(), 1u);
    // Mode 1 has two sources. GatewayRestartUntilCount sets it too, but this line is printed just
    // when the auto-test-reboot key itself was read.
    EXPECT_EQ(ConsoleContaining("Found auto-test-reboot: 1").size(),
              f.mode == 1 && !f.untilCount ? 1u : 0u);
    if (c.note) ExpectNote(c.note, c.place);
  }
}

// ---- The end-of-run step

TEST_F(PreferencesTest, TheEndOfRunStepActsOnItsFields) {
  // Marks that LoopCount was not stored. GetKeyValue_int leaves its variable alone when the key is
  // absent, so the mark survives.
  constexpr i32 kNotStored = 99;
  struct Case {
    const char *name;
    bool networkBoot;
    // Sets the fields directly, so the step is tested without reading any list.
    std::function<void()> set;
    const char *outcome;
    bool bootFile;
    const char *wakeup;  // null: no alarm armed
    bool doneTesting;
    i32 loopCount;  // stored after the step
  } const cases[] = {
      {"service mode restarts into the tool", false, [] { g->serviceToolMode = 1; }, "restart",
       true, nullptr, false, kNotStored},
      {"service mode on a network start sets no boot file", true, [] { g->serviceToolMode = 1; },
       "restart", false, nullptr, false, kNotStored},
      {"service mode after a failure goes on", false,
       [] {
         g->serviceToolMode = 1;
         // A failure keeps service mode from restarting; nothing is stored, unlike in the
         // until-error cases below.
         g->failureSeen = 1;
       },
       "returned", false, nullptr, false, kNotStored},
      {"the last suite shows Done Testing", false,
       [] {
         g->automatedTestMode = 1;
         g->overrideSuiteCount = 3;
         // Index 2 is the last of 3 suites, so there is nothing left to restart for.
         g->automatedTestingIndex = 2;
       },
       "returned", false, nullptr, true, kNotStored},
      {"the last counted run shows Done Testing", false,
       [] {
         g->automatedTestMode = 1;
         g->automatedRunCount = 3;
         // The same end for counted runs: index 2 of 3 is the last one.
         g->automatedRunIndex = 2;
       },
       "returned", false, nullptr, true, kNotStored},
      {"auto-test reboot restarts between suites", false,
       [] {
         g->automatedTestMode = 1;
         // The index stays 0 in the new state, so two more suites remain and the machine restarts.
         g->overrideSuiteCount = 3;
       },
       "restart", true, nullptr, false, kNotStored},
      {"a counted run powers off and wakes up", false,
       [] {
         g->automatedRunCount = 5;
         g->automatedRunIndex = 1;
         // Run 1 of 5 is not the last. With seconds set the machine powers off instead of
         // restarting, and the alarm brings it back 30 seconds later.
         g->shutdownSeconds = 30;
       },
       "shutdown", true, "2014-01-05T09:03:37", false, kNotStored},
      {"a cold-start suite powers off and wakes up", false,
       [] {
         g->automatedTestMode = 3;
         g->overrideSuiteCount = 3;
         g->automatedTestingIndex = 1;
         g->shutdownSeconds = 30;
       },
       "shutdown", true, "2014-01-05T09:03:37", false, kNotStored},
      {"the longest power-off wakes up in 2082", false,
       [] {
         g->automatedRunCount = 5;
         // The largest value of an i32. Added to 2014-01-05 09:03:07 it is 24855 days, 3 hours, 14
         // minutes and 7 seconds more, which passes the range of a signed 32-bit count of seconds
         // since 1970; the sum needs a wider type.
         g->shutdownSeconds = 2147483647;
       },
       "shutdown", true, "2082-01-23T12:17:14", false, kNotStored},
      {"manual reboot waits for the technician", false,
       [] {
         g->automatedTestMode = 2;
         // Mode 2 has suites left, as mode 1 above, but neither restarts nor shows a dialog.
         g->overrideSuiteCount = 3;
       },
       "returned", false, nullptr, false, kNotStored},
      {"restart until count forever", false, [] { g->restartUntilCount = -1; }, "restart", true,
       nullptr, false, kNotStored},
      {"restart until count without a run count goes on", false, [] { g->restartUntilCount = 3; },
       "returned", false, nullptr, false, kNotStored},
      {"until error without a failure restarts", false, [] { g->restartUntilErrorCount = -1; },
       "restart", true, nullptr, false, kNotStored},
      {"until error after a failure ends the sequence", false,
       [] {
         g->restartUntilErrorCount = -1;
         // The until-error sequences are the ones that store LoopCount when they end: -1, as the
         // kNotStored of the other rows shows.
         g->failureSeen = 1;
       },
       "returned", false, nullptr, false, -1},
      {"shutdown until error powers off with the alarm", false, [] { g->shutdownSeconds = 30; },
       "shutdown", true, "2014-01-05T09:03:37", false, kNotStored},
      {"shutdown until error on a network start sets no boot file", true,
       [] { g->shutdownSeconds = 30; }, "shutdown", false, "2014-01-05T09:03:37", false,
       kNotStored},
      {"shutdown until error after a failure ends the sequence", false,
       [] {
         g->shutdownSeconds = 30;
         g->failureSeen = 1;
       },
       "returned", false, nullptr, false, -1},
      {"GatewayRestart", false, [] { g->gatewayRestartRequested = 1; }, "restart", true, nullptr,
       false, kNotStored},
      {"GatewayShutdown powers off without an alarm", false,
       [] { g->gatewayShutdownRequested = 1; }, "shutdown", false, nullptr, false, kNotStored},
      {"nothing set goes on", false, [] {}, "returned", false, nullptr, false, kNotStored},
  };
  // Static because the event function below is a lambda turned into a plain function pointer,
  // which may not capture. Static locals can be used without a capture.
  static std::string sDialogTitle;
  static bool sMessageShown;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootLocal(c.networkBoot);
    sPathName[0] = 0;
    CreateDefaultPrefDict();
    // Statics outlive the case, so a dialog seen in an earlier case has to be forgotten here.
    sDialogTitle.clear();
    sMessageShown = false;
    // Answers the dialog from inside its pump, as the Return key would.
    HostServiceTable table = *emu::ServiceTable();
    // The dialog waits in a loop that pumps events, and nobody presses a key in this test. Without
    // an answer given from the pump, the Done Testing cases would never end.
    table.ProcessEvents = [] {
      if (g && g->dialogAnswer == -1 && g->dialogWindow) {
        // Title and message are read before AnswerDialog, while the dialog is still waiting and
        // its controls are on screen.
        sDialogTitle = View(g->dialogWindow).text;
        sMessageShown = emu::FindVisibleControl(
                            kControlStatic,
                            "Testing has finished.  You'll need to manually reboot ('r' key) to "
                            "start again") != 0;
        AnswerDialog(1);
      }
      // The emulator still gets its turn, so its own events are handled as usual.
      return emu::ServiceTable()->ProcessEvents();
    };
    gCoreFunction = &table;
    // Runs after BootLocal, which replaces the state; fields set earlier would be lost.
    c.set();
    // The boot's end takes the tree back: what was stored is read inside it.
    i32 stored = kNotStored;
    // Runs the step as a boot, so that a restart or power-off comes back as the outcome's kind;
    // "returned" means that the step went on into the tool.
    emu::BootOutcome outcome = testing_support::RunTestTool([&stored] {
      DoDebugRestartShutdown();
      GetKeyValue_int(g->prefsDict, "LoopCount", &stored);
      return 0;
    });
    // table ends with this iteration, so gCoreFunction must not go on pointing at it.
    testing_support::UseEmulatorHost();
    EXPECT_EQ(outcome.kind, c.outcome);
    std::vector<std::string> bootFiles;
    for (const emu::Json &event : JournalOf("boot-file")) bootFiles.push_back(event["path"]);
    // Comparing whole lists also catches a boot file that is set twice, or set on a network start.
    EXPECT_EQ(bootFiles, c.bootFile ? std::vector<std::string>{"/Velto/boot.efi"}
                                    : std::vector<std::string>{});
    std::vector<emu::Json> shutdowns = JournalOf("shutdown");
    if (c.wakeup) {
      ASSERT_EQ(shutdowns.size(), 1u);
      EXPECT_EQ(shutdowns[0]["wakeup"], c.wakeup);
    } else {
      // GatewayShutdown does power off but must arm no alarm. Cases without any power-off pass
      // this loop with nothing to check.
      for (const emu::Json &event : shutdowns) EXPECT_FALSE(event.contains("wakeup"));
    }
    EXPECT_EQ(sDialogTitle, c.doneTesting ? "Done Testing" : "");
    EXPECT_EQ(sMessageShown, c.doneTesting);
    EXPECT_EQ(stored, c.loopCount);
    // Storing LoopCount also saves the preferences, so a file exists exactly in the cases that
    // store it.
    EXPECT_EQ(emu::fs::exists(ToolFile()), c.loopCount != kNotStored);
  }
}

// ---- Overrides

std::string OverrideLine(const std::string &key, const std::string &value) {
  // The expected log line in full, with its empty columns as bare tabs, so a column that moves
  // fails the comparison.
  return "DATA\tOVERRIDE\t\t\tKeyValue\tUnit_KeyString\t" + key + "\tUnit_ValueString\t" + value +
         "\t\t" + Tabs(24) + "\n";
}

std::string SerialLine(const std::string &serial) {
  // One name and one value in place of two pairs, so more empty columns follow: 6 tabs and 28 make
  // 34, the same as the 10 and 24 of OverrideLine.
  return "DATA\tOVERRIDE\t\t\tSystem Serial Num Change\tUnit_SerialNumber\t" + serial + Tabs(28) +
         "\n";
}

// Both ends are included: Pairs(1, 21) gives 21 pairs, k01 to k21. The two digits keep the keys
// equally long.
std::string Pairs(int first, int last) {
  std::string body;
  char text[64];
  for (int i = first; i <= last; ++i) {
    std::snprintf(text, sizeof text, "<key>k%02d</key><string>v%02d</string>", i, i);
    body += text;
  }
  return body;
}

// The table takes 20 pairs in list order, so k21 is dropped and cannot be looked up. K20 is not
// found either, because keys are compared with their case.
TEST_F(PreferencesTest, TheFirstTwentyPairsAreKeptAndLogged) {
  WriteWhole(ToolFile(), List("<key>Override</key><dict>" + Pairs(1, 21) + "</dict>"));
  Init();
  EXPECT_EQ(g->globalOverrides.count, 20u);
  char value[256] = {};
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("k20", value, sizeof value), 1);
  EXPECT_STREQ(value, "v20");
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("k21", value, sizeof value), 0);
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("K20", value, sizeof value), 0);
  std::vector<std::string> lines = CapturedLines("DATA\tOVERRIDE");
  // Stops here if the number is wrong, as lines[19] below would otherwise read past the end.
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], OverrideLine("k01", "v01"));
  EXPECT_EQ(lines[19], OverrideLine("k20", "v20"));
  EXPECT_EQ(ConsoleContaining("Override added = [k01] [v01]").size(), 1u);
  EXPECT_EQ(
      ConsoleContaining("Override [k21] and those after it dropped: 20 pairs are kept").size(), 1u);
}

// The list holds 101 suites, 0 to 100, and the last is dropped. The stored index 98 advances to
// 99, the last of the 100 kept, so -1 is stored for the next start. With 101 suites counted, 99
// would have been stored instead.
TEST_F(PreferencesTest, TheFirstHundredSuitesAreKeptAndOnlyTheCurrentOneLogged) {
  std::string suites;
  for (int i = 0; i <= 100; ++i)
    suites += "<dict><key>suite</key><string>" + std::to_string(i) + "</string></dict>";
  WriteWhole(ToolFile(), List("<key>auto-test-reboot</key><true/>"
                              "<key>automatedTestingIndex</key><integer>98</integer>"
                              "<key>OverrideTestSuite</key><array>" +
                              suites + "</array>"));
  Init();
  EXPECT_EQ(g->overrideSuiteCount, 100u);
  EXPECT_EQ(g->automatedTestingIndex, 99);
  char value[256] = {};
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("suite", value, sizeof value), 1);
  EXPECT_STREQ(value, "99");
  // One line for suite 99 alone; the other 99 suites are kept in memory but not logged.
  EXPECT_EQ(CapturedLines("DATA\tOVERRIDE"), std::vector<std::string>{OverrideLine("suite", "99")});
  EXPECT_EQ(
      ConsoleContaining("OverrideTestSuite holds 101 suites; only the first 100 are kept").size(),
      1u);
  ExpectNote("Auto test reboot 100 times.  Restart count: 99", {1080, 712, 200, 40});
  i32 stored = 0;
  EXPECT_TRUE(GetKeyValue_int(g->prefsDict, "automatedTestingIndex", &stored));
  EXPECT_EQ(stored, -1);
  // An index the list no longer reaches answers nothing.
  g->automatedTestingIndex = 100;
  // Index 100 is one past the last suite and -1 is one before the first: a look-up must check both
  // ends before it reads the table.
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("suite", value, sizeof value), 0);
  g->automatedTestingIndex = -1;
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("suite", value, sizeof value), 0);
}

// A key fits up to 255 characters and a value up to 263, one less than 256 and 264 because of the
// ending zero. Longer ones are skipped whole and not cut, since a shortened key could answer for
// another.
TEST_F(PreferencesTest, KeysAndValuesLongerThanTheirFieldsAreSkipped) {
  const std::string key255(255, 'k'), key256(256, 'K');
  const std::string value263(263, 'v'), value264(264, 'V');
  WriteWhole(ToolFile(), List("<key>Override</key><dict>"
                              "<key>" +
                              key255 + "</key><string>" + value263 +
                              "</string>"
                              "<key>" +
                              key256 +
                              "</key><string>short</string>"
                              "<key>long value</key><string>" +
                              value264 +
                              "</string>"
                              "<key>system-serial-number</key><string>" +
                              value263 +
                              "</string>"
                              "</dict>"));
  Init();
  // The longest pair and the serial number are kept; the pair with the long key and the one with
  // the long value are not.
  ASSERT_EQ(g->globalOverrides.count, 2u);
  struct Lookup {
    const char *name;
    std::string key;
    u32 size;
    u8 found;
    size_t length;
  } const lookups[] = {
      {"the longest pair, whole", key255, 264, 1, 263},
      {"the longest pair, cut to the callers' 256 bytes", key255, 256, 1, 255},
      {"a key of 256 characters", key256, 264, 0, 0},
      {"a value of 264 characters", "long value", 264, 0, 0},
  };
  for (const Lookup &l : lookups) {
    SCOPED_TRACE(l.name);
    // The guard byte shows whether the look-up writes past the size it was given. With size 256,
    // the value of 263 characters is cut to 255 and its ending zero.
    std::vector<char> value(l.size + 1, '#');  // one guard byte past the size
    // A failed look-up leaves the buffer alone, so its text must start empty for the length 0 to
    // be right.
    value[0] = 0;
    EXPECT_EQ(Pref_GetOverride_KeyValuePair(l.key.c_str(), value.data(), l.size), l.found);
    EXPECT_EQ(std::string(value.data()).size(), l.length);
    EXPECT_EQ(value[l.size], '#');
  }
  EXPECT_EQ(
      ConsoleContaining("Override skipped: its key has 256 characters, at most 255 fit").size(),
      1u);
  EXPECT_EQ(
      ConsoleContaining("Override [long value] skipped: its value has 264 characters, at most 263 "
                        "fit")
          .size(),
      1u);
  EXPECT_EQ(Pref_GetOverride_GlobalsPairs(), 0);
  // The serial number field is shorter than an override value: of the 263 characters, 255 are
  // kept.
  EXPECT_EQ(std::string(g->systemSerialNumber), std::string(255, 'v'));
}

// One table answers at a time. In an automation mode it is the current suite, and the globals are
// not asked even when the suite lacks the key or there is no suite at all. An empty suite array
// ends the mode, which brings the globals back. Overrides is read just when Override is no
// dictionary or absent.
TEST_F(PreferencesTest, LookUpsUseTheSuiteInAnAutomationModeElseTheGlobals) {
  struct Case {
    const char *name;
    std::string list;
    std::vector<std::pair<const char *, const char *>> lookups;  // null value: not found
    std::vector<std::string> lines;
  } const cases[] = {
      {"Override beside Overrides: only Override",
       List("<key>Override</key><dict><key>deep-test</key><string>a</string></dict>"
            "<key>Overrides</key><dict><key>deep-test</key><string>b</string>"
            "<key>no-battery</key><string>1</string></dict>"),
       {{"deep-test", "a"}, {"no-battery", nullptr}},
       {OverrideLine("deep-test", "a")}},
      {"Overrides alone",
       List("<key>Overrides</key><dict><key>deep-test</key><string>b</string></dict>"),
       {{"deep-test", "b"}},
       {OverrideLine("deep-test", "b")}},
      {"an Override that is no dictionary",
       List("<key>Override</key><string>x</string>"
            "<key>Overrides</key><dict><key>no-battery</key><true/></dict>"),
       {{"no-battery", ""}},
       {OverrideLine("no-battery", "")}},
      {"the current suite in mode 1, the globals neither consulted nor logged",
       FixtureList("auto-test-reboot-3-suites.plist"),
       {{"deep-test", "suite-0"}, {"suite", "0"}},
       {OverrideLine("suite", "0"), OverrideLine("deep-test", "suite-0")}},
      {"the current suite in mode 2",
       List("<key>manual-test-reboot</key><true/>"
            "<key>automatedTestingIndex</key><integer>0</integer>"
            "<key>OverrideTestSuite</key><array>"
            "<dict><key>deep-test</key><string>s0</string></dict>"
            "<dict><key>deep-test</key><string>s1</string></dict></array>"),
       {{"deep-test", "s1"}},
       {OverrideLine("deep-test", "s1")}},
      {"an automation mode without suites consults no globals",
       List("<key>auto-test-coldstart</key><integer>30</integer>"
            "<key>Override</key><dict><key>deep-test</key><string>a</string></dict>"),
       {{"deep-test", nullptr}},
       {}},
      {"an empty suite array ends the mode and the globals count",
       List("<key>auto-test-reboot</key><true/><key>OverrideTestSuite</key><array/>"
            "<key>Override</key><dict><key>deep-test</key><string>a</string></dict>"),
       {{"deep-test", "a"}},
       {OverrideLine("deep-test", "a")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootLocal();
    WriteWhole(ToolFile(), c.list);
    Init();
    for (const auto &[key, expected] : c.lookups) {
      // A known text in the buffer shows that a look-up without a result does not write to it.
      char value[256] = "untouched";
      EXPECT_EQ(Pref_GetOverride_KeyValuePair(key, value, sizeof value), expected ? 1 : 0) << key;
      EXPECT_STREQ(value, expected ? expected : "untouched") << key;
    }
    // The logged lines come from the same table as the answers: in mode 1 the suite's two pairs
    // are there and the globals are not.
    EXPECT_EQ(CapturedLines("DATA\tOVERRIDE"), c.lines);
  }
}

// A serial number entry is an action and not a pair: it changes g->systemSerialNumber and is never
// given back as a value. Entries take effect in list order, so the second one stays.
TEST_F(PreferencesTest, EverySerialEntryReplacesTheSerialNumberAndTheLastWins) {
  WriteWhole(ToolFile(),
             List("<key>Override</key><dict>"
                  "<key>system-serial-number</key><string>C02VEK000001</string>"
                  "<key>deep-test</key><string>1</string>"
                  "<key>system-serial-number</key><string>C02VEK000002</string></dict>"));
  Init();
  // Drops the lines captured during Init, so that those counted below come from the two calls that
  // follow.
  g->capturedLogLength = 0;
  g->capturedLogText[0] = 0;
  char value[256] = "untouched";
  EXPECT_EQ(Pref_GetOverride_KeyValuePair("system-serial-number", value, sizeof value), 0);
  EXPECT_STREQ(value, "untouched");
  EXPECT_STREQ(g->systemSerialNumber, "C02VEK000002");
  EXPECT_EQ(Pref_GetOverride_GlobalsPairs(), 0);
  // Two calls over two entries give four lines, in list order both times. The deep-test pair
  // between them adds none.
  EXPECT_EQ(CapturedLines("DATA\tOVERRIDE"),
            (std::vector<std::string>{SerialLine("C02VEK000001"), SerialLine("C02VEK000002"),
                                      SerialLine("C02VEK000001"), SerialLine("C02VEK000002")}));
  EXPECT_EQ(ConsoleContaining("Changing system serial # to [C02VEK000001]").size(), 2u);
  EXPECT_EQ(ConsoleContaining("Changing system serial # to [C02VEK000002]").size(), 2u);
}

// ---- Lists Velto must not write, or cannot read

TEST_F(PreferencesTest, TheOtherToolsListShowsItsNotesAndIsNeverWritten) {
  struct Case {
    const char *name;
    std::string list;
    u8 serviceMode;
  } const cases[] = {
      {"MLB replaced and restart", FixtureList("narl-mlb-restart.plist"), 1},
      {"unreadable", FixtureList("unreadable.plist"), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, made before BootWithVolumes puts the volume into it.
    MakeVolumeFolder();
    BootWithVolumes({"Narl_Test"}, true);
    const emu::fs::path narl =
        emu::DiskVolumesRoot() / "Narl_Test" / "com.vek.quellon.narl.os.plist";
    WriteWhole(narl, c.list);
    Init();
    EXPECT_STREQ(sPathName, kNarlPrefsPath);
    EXPECT_EQ(g->serviceToolMode, c.serviceMode);
    // The two notes share one place, so they are told apart by their text.
    if (c.serviceMode) {
      ExpectNote("Narl MLB replace mode: ON", {1080, 712, 200, 30});
      ExpectNote("Narl shutdown/restart mode: ON", {1080, 712, 200, 30});
    } else {
      // An unreadable list gives the defaults in memory, here as in the tool's own list, but
      // without a replacement being written.
      u8 hideHeaders = 0;
      EXPECT_TRUE(GetKeyValue_Boolean(g->prefsDict, "Hide headers", &hideHeaders));
      EXPECT_EQ(hideHeaders, 1);
    }
    // Returns 1 although nothing is written: leaving this list alone counts as success.
    EXPECT_EQ(SaveDefaultPrefs(), 1);
    EXPECT_EQ(ReadWhole(narl), c.list);
    EXPECT_TRUE(OpensForWriting().empty());
  }
}

// These lists parse, but their root is not a dictionary. Unlike an unreadable list they are
// neither put aside as .bad nor replaced, and the GatewayRestart inside them has no effect.
TEST_F(PreferencesTest, AListOfAnotherShapeIsNotReadAndLeftAlone) {
  struct Case {
    const char *name;
    std::string list;
  } const cases[] = {
      {"an array root", "<array><dict><key>GatewayRestart</key><true/></dict></array>"},
      {"an array in a document",
       std::string(kPlistPrologueB) +
           "\n<array><dict><key>GatewayRestart</key><true/></dict></array>\n</plist>\n"},
      {"a text in a document",
       std::string(kPlistPrologueB) + "\n<string>GatewayRestart</string>\n</plist>\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootLocal();
    WriteWhole(ToolFile(), c.list);
    Init();
    // No defaults are put in its place: the dictionary stays null, and the save below has to cope
    // with that.
    EXPECT_EQ(g->prefsDict, nullptr);
    EXPECT_EQ(g->gatewayRestartRequested, 0);
    EXPECT_EQ(SaveDefaultPrefs(), 1);
    EXPECT_EQ(ReadWhole(ToolFile()), c.list);
    EXPECT_FALSE(emu::fs::exists(ToolFile("com.vek.quellon.velto.efi.plist.bad")));
    EXPECT_TRUE(OpensForWriting().empty());
  }
}

// The broken text is kept under a second name before the defaults take over the first, so the
// user's list is not lost.
TEST_F(PreferencesTest, AnUnreadableListIsKeptAsBadAndReplacedByTheDefaults) {
  const std::string text = FixtureList("unreadable.plist");
  WriteWhole(ToolFile(), text);
  Init();
  EXPECT_EQ(ReadWhole(ToolFile("com.vek.quellon.velto.efi.plist.bad")), text);
  EXPECT_EQ(ReadWhole(ToolFile()).rfind(kPlistPrologueB, 0), 0u);
  EXPECT_NE(ReadWhole(ToolFile()).find("<key>Show Run button at startup</key>"), std::string::npos);
  EXPECT_EQ(g->gatewayRestartRequested, 0);
}

// The list comes from the boot server on the first start and is saved to the tool's volume, where
// the second start finds it.
TEST_F(PreferencesTest, ANetworkStartKeepsTheListOnTheToolsVolume) {
  MakeVolumeFolder();
  BootWithVolumes({"Velto"}, true);
  const std::string served = FixtureList("restart-until-count-3.plist");
  // At first the list is on the server alone; the volume holds none, so the first start has to
  // take this one.
  WriteWhole(dir_ / "server" / kPrefsFileName, served);
  Init();
  EXPECT_STREQ(sPathName, "/Volumes/Velto/com.vek.quellon.velto.efi.plist");
  EXPECT_EQ(g->automatedRunIndex, 0);
  const emu::fs::path kept = emu::DiskVolumesRoot() / "Velto" / kPrefsFileName;
  EXPECT_NE(ReadWhole(kept).find("<key>LoopCount</key>\n\t<integer>0</integer>"),
            std::string::npos);
  // The next start reads the kept list first.
  testing_support::NewToolState();
  // The same machine and disks with a new state: what the second start knows comes from files.
  Ready();
  Init();
  EXPECT_STREQ(sPathName, "/Volumes/Velto/com.vek.quellon.velto.efi.plist");
  // Proves which list was read: the kept one holds LoopCount 0 and advances to 1, while the served
  // one has no LoopCount and would give 0 again.
  EXPECT_EQ(g->automatedRunIndex, 1);
  // The server's copy must not change, since the index is kept on the volume.
  EXPECT_EQ(ReadWhole(dir_ / "server" / kPrefsFileName), served);
}

// The defaults are made in memory but not saved, and sPathName stays empty, so a later save still
// has to choose a creation place.
TEST_F(PreferencesTest, NoListLeavesTheDefaultsInMemoryAndWritesNothing) {
  Init();
  EXPECT_EQ(sPathName[0], 0);
  EXPECT_EQ(g->prefsRoot, g->prefsDict);
  EXPECT_NE(g->prefsDict, nullptr);
  EXPECT_TRUE(OpensForWriting().empty());
  // The flag is 1 with no list read, so the defaults do take effect and are not just stored.
  EXPECT_EQ(g->timeStampFormatFlag, 1);
}

}  // namespace
