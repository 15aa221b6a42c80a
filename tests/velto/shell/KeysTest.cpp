// Keys, chords and clicks outside the module pictures: what a chord reduces
// to, what the single keys and the chords do to the machine, how GetKeys is
// retried, the language picker, the picture buttons and the waiting dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "InputEvents.h"
#include "Keys.h"
#include "TdfRecords.h"

namespace {

using namespace input_events;
using shell_test::ConsoleContaining;
using testing_support::JournalOf;

// The chords that set or clear the firmware variables act on this board and do nothing on
// kOtherBoard.
constexpr char kListedBoard[] = "Vek-2B7D4F61A08C3E95";  // the desktop's board
constexpr char kOtherBoard[] = "Vek-E51C9A3D7F0B2468";
// NvramWrites compares this identifier in its text form, so the two spellings must be changed
// together.
constexpr Guid kFirmwareGuid = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};

// Boots an emulated machine with the tool's handler installed, so that pressed keys take the
// tool's own path. State of a single test, such as the board or the parsing globals, is set after
// the boot.
class KeysTest : public shell_test::ShellTest {
 protected:
  void SetUp() override { BootMachine(false); }

  // Looping tests call this again for each case, because a case may end in a restart or shutdown
  // and the journal is then counted for that case alone.
  void BootMachine(bool networkBoot, const emu::Json &input = emu::Json::array()) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["networkBoot"] = networkBoot;
    fixture["input"] = input;
    Boot(fixture);
    // Verbose mode counts as on at level 15, so the verbose chord turns it off unless a test
    // lowers the level first.
    g->debugLevel = 15;
    g->firmwareVariableGuid = kFirmwareGuid;
    // The unlisted board is the default; a test that needs the firmware chords must call SetBoard
    // after booting.
    SetBoard(kOtherBoard);
    ASSERT_EQ(Install_TESK_Handler(), 0);
  }

  // Text and length are stored separately and must agree. The name has to fit into boardId with
  // its closing zero, as strcpy does not check.
  void SetBoard(const char *board) {
    std::strcpy(g->boardId, board);
    g->boardIdLength = u16(std::strlen(board));
  }

  // The parsing globals for the duration of the test.
  ParsingGlobals *UseParsingGlobals() {
    // Starts from a zeroed block and remembers the pointer it replaces. Call it once per test,
    // after booting: the saved pointer is what TearDown puts back.
    parsing_ = std::make_unique<ParsingGlobals>();
    saved_ = gParsingGlobals;
    gParsingGlobals = parsing_.get();
    return parsing_.get();
  }
  void TearDown() override {
    // The old pointer goes back before the fixture frees its own block, so the tool does not keep
    // an address that is no longer valid. gNO_SHUTDOWN is a global and would otherwise carry over
    // into the next test.
    if (parsing_) gParsingGlobals = saved_;
    gNO_SHUTDOWN = 0;
    ShellTest::TearDown();
  }

  std::unique_ptr<ParsingGlobals> parsing_;
  ParsingGlobals *saved_ = nullptr;
};

// Gives an empty text when there is no log yet, so callers can compare or cut it without a check.
std::string TestLog() { return g && g->testLogText ? g->testLogText : ""; }

// Each firmware-variable write as "<name> deleted" or "<name>=<hex>".
std::vector<std::string> NvramWrites() {
  std::vector<std::string> writes;
  for (const emu::Json &event : JournalOf("nvram")) {
    // Identifier and attributes are checked for every write, deletions included, so the returned
    // strings need to hold only the name and the value.
    EXPECT_EQ(event["guid"], "7C436110-AB2A-4BBB-A880-FE41995C9F82");
    EXPECT_EQ(event["attributes"], 7);
    std::string name = event["name"];
    // An event without a "deleted" entry counts as a write, and only then is its "hex" read. A
    // flag set to one byte 01 comes out as "warning-promotion-enable=01".
    writes.push_back(event.value("deleted", false) ? name + " deleted"
                                                   : name + "=" + event["hex"].get<std::string>());
  }
  return writes;
}

// ---- Chords

TEST_F(KeysTest, AChordReducesToItsLastKeyOrAChordCode) {
  // The first entry decides whether there is a chord at all, and the second one which it is. Shift
  // with a digit n gives -10 - n, with 0 counted as ten: Shift 3 is -13 and Shift 0 is -20. A pair
  // without a code gives its last key unchanged, as Shift a gives 0x04.
  struct Case {
    const char *name;
    std::vector<u8> keys;
    i32 code;
  } const cases[] = {
      {"Shift r", {kShift, kR}, -1},
      {"right Shift s", {kRightShift, kS}, -2},
      {"Command Control q", {kCommand, kControl, kQ}, -3},
      {"Command t", {kCommand, kT}, -4},
      {"right Control t", {kRightControl, kT}, -4},
      {"right Command period", {kRightCommand, kPeriod}, -5},
      {"Control g", {kControl, kG}, -6},
      {"Shift equals", {kShift, kEquals}, -7},
      {"Command Control b", {kCommand, kControl, kB}, -9},
      {"Shift 1", {kShift, k1}, -11},
      {"Shift 3", {kShift, k3}, -13},
      {"Shift 9", {kShift, k9}, -19},
      {"Shift 0", {kShift, k0}, -20},
      {"Shift Option 3: the first entry is Shift", {kShift, kOption, k3}, -13},
      {"Shift s 3: the second entry decides", {kShift, kS, k3}, -2},
      {"Command Control t stays t", {kCommand, kControl, kT}, 0x17},
      {"Command Control c stays c", {kCommand, kControl, kC}, 0x06},
      {"Command Shift 3 stays 3", {kCommand, kShift, k3}, 0x20},
      {"Option Shift 3 stays 3", {kOption, kShift, k3}, 0x20},
      {"Option r stays r", {kOption, kR}, 0x15},
      {"Shift a stays a", {kShift, kA}, 0x04},
      {"two plain keys give the last", {kA, kB}, 0x05},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects this value, so a code that was never written shows up as a mismatch.
    i32 code = 12345;
    EXPECT_EQ(HandleMultipleKeys(c.keys.data(), i32(c.keys.size()), &code), 0);
    EXPECT_EQ(code, c.code);
  }
  // Reducing a chord only works out its code; it must not write any variable by itself.
  EXPECT_TRUE(JournalOf("nvram").empty());
}

TEST_F(KeysTest, SingleKeysAndChordsActOnTheMachine) {
  struct Case {
    const char *name;
    std::vector<u8> keys;
    bool networkBoot;
    const char *board;
    // "returned" means that the press came back without a restart or shutdown.
    const char *outcome;
    std::vector<std::string> bootFiles;
    std::vector<std::string> nvram;
    // The console lines are compared in full and in order, and an empty list demands that no such
    // line was printed.
    std::vector<std::string> console;  // lines beginning "Set "
    const char *testLog;
  } const cases[] = {
      {"r sets the boot file and restarts",
       {kR},
       false,
       kOtherBoard,
       "restart",
       {"/Velto/boot.efi"},
       {},
       {},
       ""},
      {"r on a network start restarts without a boot file",
       {kR},
       true,
       kOtherBoard,
       "restart",
       {},
       {},
       {},
       ""},
      {"n restarts without a boot file", {kN}, false, kOtherBoard, "restart", {}, {}, {}, ""},
      {"s shuts down", {kS}, false, kOtherBoard, "shutdown", {}, {}, {}, ""},
      {"e does nothing", {kE}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"a does nothing", {kA}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"y does nothing", {kY}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"t does nothing", {kT}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"c does nothing", {kC}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"Command Control c clears both flags on the listed board",
       {kCommand, kControl, kC},
       false,
       kListedBoard,
       "returned",
       {},
       {"dimm-error-illumination-enable deleted", "warning-promotion-enable deleted"},
       {},
       ""},
      {"Command Control c does nothing on another board",
       {kCommand, kControl, kC},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Command Control s sets both flags and shuts down on the listed board",
       {kRightCommand, kControl, kS},
       false,
       kListedBoard,
       "shutdown",
       {},
       {"dimm-error-illumination-enable=01", "warning-promotion-enable=01"},
       {"Set dimm-error-illumination-enable; err = 0", "Set warning-promotion-enable; err = 0"},
       ""},
      {"Command Control s does nothing on another board",
       {kCommand, kControl, kS},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Command Control v turns verbose mode off",
       {kCommand, kControl, kV},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       "Turning off verbose mode\n"},
      {"Shift s does nothing without a Shut Down button",
       {kShift, kS},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Shift r (-1) does nothing", {kShift, kR}, false, kOtherBoard, "returned", {}, {}, {}, ""},
      {"Command Control q (-3) does nothing",
       {kCommand, kControl, kQ},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Control t (-4) does nothing",
       {kControl, kT},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Command period (-5) does nothing",
       {kCommand, kPeriod},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Command g (-6) does nothing",
       {kCommand, kG},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
      {"Command Control b (-9) does nothing",
       {kCommand, kControl, kB},
       false,
       kOtherBoard,
       "returned",
       {},
       {},
       {},
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The boot sets the unlisted board, so the board of the case has to be set after it.
    BootMachine(c.networkBoot);
    SetBoard(c.board);
    std::string log;
    emu::BootOutcome outcome = RunInBoot([&] {
      Press(c.keys);
      // Read inside the run, right after the press. If the press does not come back, log keeps its
      // empty start value, which is what the restart and shutdown cases expect.
      log = TestLog();
    });
    EXPECT_EQ(outcome.kind, c.outcome);
    std::vector<std::string> bootFiles;
    // The list stays empty for n and for a network start, which restart without naming a file. A
    // file that is named must be marked persistent.
    for (const emu::Json &event : JournalOf("boot-file")) {
      bootFiles.push_back(event["path"]);
      EXPECT_EQ(event["persistent"], 1);
    }
    EXPECT_EQ(bootFiles, c.bootFiles);
    // The order counts too: the variable for the memory lights comes before the one for the
    // warnings, both when setting and when clearing.
    EXPECT_EQ(NvramWrites(), c.nvram);
    EXPECT_EQ(ConsoleContaining("Set "), c.console);
    EXPECT_EQ(log, c.testLog);
    // None of these keys opens the disc tray; that belongs to Shift s with an enabled Shut Down
    // button, tested further down.
    EXPECT_TRUE(JournalOf("disc-tray").empty());
  }
}

TEST_F(KeysTest, CommandControlVSwitchesVerboseModeOnFromTheQuietLevel) {
  ParsingGlobals *parsing = UseParsingGlobals();
  // The mask appears after the machine type in the log: "TarNex5,1" with 6 gives "TarNex5,1/6".
  parsing->runModeMask = 6;
  // Below the verbose level, so the same chord that turned the mode off elsewhere must turn it on
  // here and raise the level to 15.
  g->debugLevel = 3;
  std::strcpy(g->systemModel, "TarNex5,1");
  std::strcpy(g->overrideVersion, "3S155");
  Press({kCommand, kControl, kV});
  EXPECT_EQ(TestLog(),
            "Turning on verbose mode\nMachine type = TarNex5,1/6\nOverride file version = 3S155\n");
  EXPECT_EQ(g->verboseMode, 1);
  EXPECT_EQ(g->trimMessageText, 1);
  EXPECT_EQ(g->debugLevel, 15u);
  // The host is told about the new level as well as the tool's own record; only the last change
  // counts, as the boot may have set others.
  auto levels = JournalOf("debug-level");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.back()["level"], 15);
}

// Three conditions must hold together: the button exists, gNO_SHUTDOWN is clear and no dialog
// waits. Only -1 counts as waiting, so an answer of 2 that is still stored does not hold the
// shutdown back.
TEST_F(KeysTest, ShiftSEjectsAndShutsDownOnlyWithAnEnabledShutDownButton) {
  struct Case {
    const char *name;
    bool button;
    bool noShutdown;
    i32 dialogAnswer;
    const char *outcome;
  } const cases[] = {
      {"with the button", true, false, 0, "shutdown"},
      {"without the button", false, false, 0, "returned"},
      {"with gNO_SHUTDOWN set", true, true, 0, "returned"},
      {"while a dialog waits", true, false, -1, "returned"},
      {"once the dialog is answered", true, false, 2, "shutdown"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootMachine(false);
    OpenGuiWithFonts();
    if (c.button) g->shutdownButton = Make(kControlButton, "Shut Down");
    gNO_SHUTDOWN = c.noShutdown;
    g->dialogAnswer = c.dialogAnswer;
    EXPECT_EQ(RunInBoot([] { Press({kShift, kS}); }).kind, c.outcome);
    // The tray opens once together with the shutdown and stays shut when the chord is held back.
    EXPECT_EQ(JournalOf("disc-tray").size(), std::string(c.outcome) == "shutdown" ? 1u : 0u);
  }
}

// ---- Reading the keys

TEST_F(KeysTest, AKeyDownWaitsForKeysThroughFourEmptyReadsOfTheScript) {
  struct Case {
    int emptyReads;
    const char *outcome;
  } const cases[] = {{0, "restart"}, {3, "restart"}, {4, "returned"}};
  // A key-down gets four reads. With three empty ones the fourth still finds r and restarts; with
  // four the key-down is dropped.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.emptyReads);
    // The outer braces make an array with one scripted key-down, which the emulator delivers while
    // events are pumped.
    BootMachine(false, {{{"keys", {"r"}}, {"emptyReads", c.emptyReads}}});
    EXPECT_EQ(RunInBoot([] {
                for (int i = 0; i < 3; ++i) gCoreFunction->ProcessEvents();
              }).kind,
              c.outcome);
    // The script delivered its key-down once, so a case that returned did so because of the reads
    // and not because the key never came.
    ASSERT_EQ(JournalOf("input.keys").size(), 1u);
    EXPECT_EQ(JournalOf("boot-file").size(), std::string(c.outcome) == "restart" ? 1u : 0u);
  }
}

// Failures still to be given; it drops below zero once they are used up, so each case sets it
// again.
int gFailedReads;
u32 gAnsweredCount;
int gReads;

// Command, Control, five 'a' and 'v' as the eighth: every count from 8 on
// holds Command+Control+'v'.
i32 ScriptedGetKeys(u8 keys[8], u32 *count) {
  ++gReads;
  // A failed read leaves the keys and the count untouched, so the caller has nothing to go by and
  // must try again.
  if (gFailedReads-- > 0) return i32(0x80000012);
  // The buffer holds eight keys even when the count answered is twelve. The last key counted
  // decides: at three it is 'a', which does nothing after Command and Control, and at eight it is
  // 'v'.
  const u8 held[8] = {0xE3, 0xE0, 0x04, 0x04, 0x04, 0x04, 0x04, 0x19};
  std::memcpy(keys, held, sizeof held);
  *count = gAnsweredCount;
  return 0;
}

TEST_F(KeysTest, FailedReadsAreTriedFourTimesAndMoreThanEightKeysCountAsEight) {
  struct Case {
    const char *name;
    int failedReads;
    u32 count;
    int reads;
    const char *testLog;
  } const cases[] = {
      {"answered at the fourth try", 3, 8, 4, "Turning off verbose mode\n"},
      {"four failures drop the key-down", 4, 8, 4, ""},
      {"twelve keys count as eight", 0, 12, 1, "Turning off verbose mode\n"},
      {"three keys end with 'a'", 0, 3, 1, ""},
  };
  // A local copy, so only GetKeys differs from the emulator. The tool's pointer must be put back
  // before the function ends, which the last line does.
  HostServiceTable table = *emu::ServiceTable();
  table.GetKeys = ScriptedGetKeys;
  gCoreFunction = &table;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gFailedReads = c.failedReads;
    gAnsweredCount = c.count;
    gReads = 0;
    // The log grows over the cases, so only what is added after this point is compared.
    std::string before = TestLog();
    HostMessage message{};
    i32 handled = 0, result = 0;
    // Called directly instead of through the pump, so that the number of reads comes from this one
    // key-down alone.
    DoKeyDownEvent(&message, &handled, &result);
    EXPECT_EQ(gReads, c.reads);
    EXPECT_EQ(TestLog().substr(before.size()), c.testLog);
  }
  testing_support::UseEmulatorHost();
}

// ---- The language picker

class LanguagePickerTest : public KeysTest {
 protected:
  void SetUp() override {
    KeysTest::SetUp();
    OpenGuiWithFonts();
  }

  // The picker open at index, with pictures for the languages listed and a
  // second picture for those in extras; the highlight stands at the index.
  void OpenPicker(const std::vector<int> &pictures, const std::vector<int> &extras, int index) {
    // The cases open the picker again on the same machine. Cleared slots keep a picture of the
    // previous case from counting as an available language.
    std::memset(g->languageItems, 0, sizeof g->languageItems);
    std::memset(g->languageExtraItems, 0, sizeof g->languageExtraItems);
    g->consumedDialog = Make(kControlWindow, "Battery Consumed");
    g->consumedDialogOkButton = Make(kControlButton, "OK");
    // Made hidden, like an image that shows only while the button is held down.
    g->consumedDialogOkButtonPressed = Make(kControlButton, "OK pressed", 0, 0, false);
    for (int i : pictures) {
      std::string name = "language " + std::to_string(i);
      // Only the picture at the index starts visible, which is the state ExpectLanguage checks for
      // after each step.
      g->languageItems[i] = Make(kControlStatic, name.c_str(), 0, 0, i == index);
    }
    for (int i : extras) {
      std::string name = "language extra " + std::to_string(i);
      g->languageExtraItems[i] = Make(kControlStatic, name.c_str(), 0, 0, i == index);
    }
    // Rows are 27 high and start at 4, so index 3 stands at 85 and index 16 at 436.
    g->languageHighlightY = index * 27 + 4;
    g->languageHighlight = Make(kControlStatic, "highlight", 4, g->languageHighlightY);
    g->languageIndex = index;
    g->languageAtOpen = index;
    g->languageMenuOpen = 1;
  }

  // The languages whose pictures (first or second) are visible.
  std::vector<int> VisibleLanguages(const Control (&items)[kLanguageCount]) {
    // The parameter is a reference to an array of exactly kLanguageCount handles, so a list of
    // another length does not compile. Zero entries have no picture and are skipped.
    std::vector<int> visible;
    for (int i = 0; i < int(kLanguageCount); ++i)
      if (items[i] && Visible(items[i])) visible.push_back(i);
    return visible;
  }

  // Checks the record and the screen together: the highlight has moved to the row, the chosen
  // picture is shown and the earlier one is hidden. withExtra says whether the language has a
  // second picture, which must follow the first.
  void ExpectLanguage(int index, int highlightY, bool withExtra) {
    EXPECT_EQ(g->languageIndex, index);
    EXPECT_EQ(g->languageHighlightY, highlightY);
    emu::ControlView highlight = shell_test::View(g->languageHighlight);
    EXPECT_EQ(highlight.x, 4);
    EXPECT_EQ(highlight.y, highlightY);
    EXPECT_EQ(VisibleLanguages(g->languageItems), std::vector<int>{index});
    EXPECT_EQ(VisibleLanguages(g->languageExtraItems),
              withExtra ? std::vector<int>{index} : std::vector<int>{});
  }
};

TEST_F(LanguagePickerTest, StepsForwardAndBackOverLanguagesWithPicturesAndWraps) {
  // Entries without a picture are passed over, so with {0, 3, 15, 16} Down leads from 3 to 15, at
  // 15 * 27 + 4 = 409. With {2, 5}, Up from 2 goes through 1 and 0 to the end of the list and back
  // down to 5.
  struct Case {
    const char *name;
    std::vector<int> pictures;
    int start;
    std::vector<u8> keys;
    int index;
    int highlightY;
  } const cases[] = {
      {"Down steps over empty entries", {0, 3, 15, 16}, 3, {kDown}, 15, 409},
      {"= wraps from 16 to 0", {0, 3, 15, 16}, 16, {kEquals}, 0, 4},
      {"Shift = steps like =", {0, 3, 15, 16}, 0, {kShift, kEquals}, 3, 85},
      {"Up steps back over empty entries", {0, 3, 15, 16}, 15, {kUp}, 3, 85},
      {"- wraps from 0 to 16", {0, 3, 15, 16}, 0, {kMinus}, 16, 436},
      {"Up wraps past empty entries at both ends", {2, 5}, 2, {kUp}, 5, 139},
      {"Down wraps past empty entries at both ends", {2, 5}, 5, {kDown}, 2, 58},
      {"the only picture stays", {4}, 4, {kDown}, 4, 112},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenPicker(c.pictures, c.pictures, c.start);
    Press(c.keys);
    ExpectLanguage(c.index, c.highlightY, true);
    EXPECT_EQ(g->languageMenuOpen, 1);
  }
}

// With nothing to stop at, the search must give up after one round instead of running on. Index
// and highlight stay, the latter at 6 * 27 + 4 = 166.
TEST_F(LanguagePickerTest, WithoutAnyPictureTheIndexStays) {
  OpenPicker({}, {}, 6);
  Press({kDown});
  Press({kUp});
  EXPECT_EQ(g->languageIndex, 6);
  EXPECT_EQ(shell_test::View(g->languageHighlight).y, 166);
}

TEST_F(LanguagePickerTest, NumbersAndLettersChooseALanguageThatHasAPicture) {
  // The digits count from one, so 4 chooses index 3 and 0 stands for the tenth language, index 9.
  // The seven letters go on from there with 10 to 16.
  struct Case {
    const char *name;
    std::vector<u8> keys;
    int index;
    int highlightY;
  } const cases[] = {
      {"1 chooses 0", {k1}, 0, 4},
      {"4 chooses 3", {k4}, 3, 85},
      {"0 chooses 9", {k0}, 9, 247},
      {"z chooses 10", {kZ}, 10, 274},
      {"x chooses 11", {kX}, 11, 301},
      {"c chooses 12", {kC}, 12, 328},
      {"v chooses 13", {kV}, 13, 355},
      {"b chooses 14", {kB}, 14, 382},
      {"n chooses 15 and does not restart", {kN}, 15, 409},
      {"m chooses 16", {kM}, 16, 436},
      {"3 has no picture: the index stays", {k3}, 5, 139},
  };
  std::vector<int> pictures;
  // All 17 languages but index 2 get a picture, which makes 3 the one key that points at an empty
  // entry.
  for (int i = 0; i < 17; ++i)
    if (i != 2) pictures.push_back(i);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenPicker(pictures, {}, 5);
    // The n key restarts the machine outside the picker. If it did so here the run would not
    // return, and checking the picker afterwards would make no sense.
    ASSERT_EQ(RunInBoot([&] { Press(c.keys); }).kind, "returned");
    ExpectLanguage(c.index, c.highlightY, false);
  }
  EXPECT_TRUE(JournalOf("restart").empty());
}

TEST_F(LanguagePickerTest, ReturnAndTheOkButtonsCloseThePicker) {
  struct Case {
    const char *name;
    bool click;
    bool pressedImage;
  } const cases[] = {
      {"Return", false, false},
      {"the OK button", true, false},
      {"the pressed OK image", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenPicker({0, 3}, {}, 0);
    // Moves from 0 to 3 first, so that the checks below can tell a kept choice from one set back
    // to the language at opening.
    Press({kDown});
    if (c.click)
      Click(c.pressedImage ? g->consumedDialogOkButtonPressed : g->consumedDialogOkButton);
    else
      Press({kReturn});
    EXPECT_EQ(g->languageMenuOpen, 0);
    EXPECT_FALSE(Visible(g->consumedDialog));
    EXPECT_EQ(g->languageIndex, 3);
    // Closed, the picker no longer takes keys.
    Press({kDown});
    EXPECT_EQ(g->languageIndex, 3);
  }
}

TEST_F(LanguagePickerTest, RAndSStillActWhileThePickerIsOpen) {
  OpenPicker({0, 3}, {}, 0);
  EXPECT_EQ(RunInBoot([] { Press({kR}); }).kind, "restart");
  // The first run ended in a restart, so the second key needs a new machine, new fonts and a new
  // picker.
  BootMachine(false);
  OpenGuiWithFonts();
  OpenPicker({0, 3}, {}, 0);
  EXPECT_EQ(RunInBoot([] { Press({kS}); }).kind, "shutdown");
}

// ---- Picture buttons

TEST_F(KeysTest, PictureButtonsShowTheirPressedImageAndActAQuarterSecondLater) {
  struct Case {
    const char *name;
    bool restart;
    bool noShutdown;
    const char *outcome;
    size_t restartPressedLines;
  } const cases[] = {
      {"Restart", true, false, "restart", 1},
      {"Shut Down", false, false, "shutdown", 0},
      {"Shut Down with gNO_SHUTDOWN set", false, true, "returned", 0},
      {"Restart with gNO_SHUTDOWN set", true, true, "restart", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BootMachine(false);
    OpenGuiWithFonts();
    g->restartPictureButton = Make(kControlButton, "Restart");
    // Starts hidden, since the click is expected to swap it with the normal image.
    g->restartPictureButtonPressed = Make(kControlButton, "Restart pressed", 0, 0, false);
    g->shutdownPictureButton = Make(kControlButton, "Shut Down");
    g->shutdownPictureButtonPressed = Make(kControlButton, "Shut Down pressed", 0, 0, false);
    gNO_SHUTDOWN = c.noShutdown;
    Control up = c.restart ? g->restartPictureButton : g->shutdownPictureButton;
    Control pressed = c.restart ? g->restartPictureButtonPressed : g->shutdownPictureButtonPressed;
    // Taken before the click, so the time measured below covers the pause between the pressed
    // image and the action.
    u64 before = emu::State().virtualMillis;
    EXPECT_EQ(RunInBoot([&] { Click(up); }).kind, c.outcome);
    EXPECT_EQ(ConsoleContaining("Restart pressed").size(), c.restartPressedLines);
    bool acted = std::string(c.outcome) != "returned";
    // The images are swapped only when the button acts; a Shut Down that is held back must not
    // look pressed.
    EXPECT_EQ(Visible(up), !acted);
    EXPECT_EQ(Visible(pressed), acted);
    if (acted) {
      // The journal uses the same names as the outcomes, "restart" and "shutdown", so the outcome
      // serves as the lookup key.
      auto power = JournalOf(c.outcome);
      ASSERT_EQ(power.size(), 1u);
      // The journal keeps seconds and the clock milliseconds, so an entry at 12.25 with before at
      // 12000 gives 250.
      double waited = power[0]["t"].get<double>() * 1000 - double(before);
      EXPECT_GE(waited, 250);
      EXPECT_LT(waited, 260);
    }
  }
}

// ---- The waiting dialog

class DialogKeysTest : public KeysTest {
 protected:
  void SetUp() override {
    KeysTest::SetUp();
    OpenGuiWithFonts();
    g->dialogWindow = Make(kControlWindow, "Done Testing");
    for (int i = 0; i < 3; ++i) {
      std::string name = "button " + std::to_string(i + 1);
      // The buttons are children of the dialog window, as in a real dialog, so destroying the
      // window takes them with it.
      g->dialogButtons[i] = gCoreFunction->CreateControl(g->dialogWindow, kControlButton, 0, 0, 0,
                                                         82, 28, 0, name.c_str());
    }
  }
};

TEST_F(DialogKeysTest, ReturnAnswersAWaitingDialogWithItsFirstButton) {
  // Without this -1 the dialog does not count as waiting and Return would pass it by.
  g->dialogAnswer = -1;
  Press({kReturn});
  EXPECT_EQ(g->dialogAnswer, 1);
  emu::ControlView view;
  // An answer closes the window at once, from within the key handler, without waiting for the code
  // that opened the dialog.
  EXPECT_FALSE(emu::InspectControl(g->dialogWindow, &view));
}

TEST_F(DialogKeysTest, ReturnLeavesDialogsAloneWhenNoneWaits) {
  // The window exists but nothing waits on it, so the key must neither store an answer nor close
  // it.
  g->dialogAnswer = 0;
  Press({kReturn});
  EXPECT_EQ(g->dialogAnswer, 0);
  EXPECT_TRUE(Visible(g->dialogWindow));
}

// One key press serves one receiver: the first Return goes to the dialog and leaves the picker
// open, and the second one closes the picker.
TEST_F(DialogKeysTest, ReturnAnswersTheDialogBeforeItClosesTheLanguagePicker) {
  g->consumedDialog = Make(kControlWindow, "Battery Consumed");
  g->languageMenuOpen = 1;
  g->dialogAnswer = -1;
  Press({kReturn});
  EXPECT_EQ(g->dialogAnswer, 1);
  EXPECT_EQ(g->languageMenuOpen, 1);
  Press({kReturn});
  EXPECT_EQ(g->languageMenuOpen, 0);
}

TEST_F(DialogKeysTest, WhileADialogWaitsOnlyItsButtonsTakeClicks) {
  g->dialogAnswer = -1;
  g->restartPictureButton = Make(kControlButton, "Restart");
  g->restartPictureButtonPressed = Make(kControlButton, "Restart pressed", 0, 0, false);
  g->consumedDialog = Make(kControlWindow, "Battery Consumed");
  g->consumedDialogOkButton = Make(kControlButton, "OK");
  g->languageMenuOpen = 1;
  // Run inside a boot because a click that got through would restart the machine; "returned" shows
  // that it did not.
  EXPECT_EQ(RunInBoot([] {
              Click(g->restartPictureButton);
              Click(g->consumedDialogOkButton);
            }).kind,
            "returned");
  EXPECT_TRUE(Visible(g->restartPictureButton));
  EXPECT_EQ(g->languageMenuOpen, 1);
  EXPECT_EQ(g->dialogAnswer, -1);
  // The answer is the slot number plus one, so slot 1 gives 2.
  Click(g->dialogButtons[1]);
  EXPECT_EQ(g->dialogAnswer, 2);
  emu::ControlView view;
  EXPECT_FALSE(emu::InspectControl(g->dialogWindow, &view));
}

// ---- The configuration debug text

TEST_F(KeysTest, ConfigDebugTextShowsTheSelectedKeyFileAndItsMachines) {
  OpenGuiWithFonts();
  ParsingGlobals *parsing = UseParsingGlobals();
  // Two configurations make 0 and 1 the valid selections, which puts the 2 in the cases just past
  // the end.
  parsing->configCount = 2;
  std::strcpy(parsing->configFileNames[1], "B.keys");
  std::strcpy(parsing->machineNames[1], "Vek-94C1A0E37B25D6F8 Vek-2B7D4F61A08C3E95");
  struct Case {
    const char *name;
    i32 selected;
    bool control;
    const char *text;
  } const cases[] = {
      {"the second configuration", 1, true, "B.keys [Vek-94C1A0E37B25D6F8 Vek-2B7D4F61A08C3E95]"},
      {"a selection past the last", 2, true, "before"},
      {"no selection", -1, true, "before"},
      {"no control", 1, false, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new control for each case, so a text written by the case before cannot pass for an
    // untouched one.
    Control control = Make(kControlStatic, "before");
    // Zero stands for a missing control. The text is still read from the control made above, which
    // must then keep "before".
    parsing->configDebugControl = c.control ? control : 0;
    parsing->selectedConfig = c.selected;
    ShowConfigDebugText();
    EXPECT_EQ(shell_test::View(control).text, c.text ? c.text : "before");
  }
}

}  // namespace
