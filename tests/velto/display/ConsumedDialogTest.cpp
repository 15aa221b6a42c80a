// The battery-consumed dialog in-process: its window, boxes and pictures as
// the tool asks for them, the language picker driven by keys and clicks
// through the tool's own message handler, a second call, a narrow screen,
// and a host that makes not the window or not some of the pictures.
//
// The pictures are the bundle's own. Places are read back from the journal,
// relative to the parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ConsumedDialog.h"
#include "InputEvents.h"

namespace {

using emu::Json;
using namespace input_events;
using testing_support::JournalOf;

// Doubles as the text the tool gives each picture control and as the path RemovePictures resolves,
// so one spelling serves both the expectations and the file removal.
constexpr char kFolder[] = "Velto.dmod\\Contents\\Resources\\";
constexpr char kTitle[] = "Battery Consumed And Failed";

std::string InFolder(const std::string &file) { return kFolder + file; }
// For example "da" gives the bundle folder followed by ConsumedAndFailed_da.bmp.
std::string Notice(const std::string &code) {
  return InFolder("ConsumedAndFailed_" + code + ".bmp");
}

// The picture codes, typed from the language order.
const std::vector<std::string> kCodes = {"de", "fr", "jp",    "es", "zh_CN", "nl",
                                         "ru", "it", "pt",    "da", "no",    "fi",
                                         "ko", "po", "pt_PT", "sw", "zh_TW"};

// A control as the tool asked for it: kind, place in its parent, text, and
// its back colour ("" when none was set).
struct Made {
  std::string kind;
  // Relative to the parent, as passed at creation; a later move does not show here.
  i32 x, y, width, height;
  std::string text;
  std::string back;
  bool operator==(const Made &) const = default;
};

// GoogleTest prints a Made through this when an expectation fails. The back colour is left out
// when none was set.
std::ostream &operator<<(std::ostream &out, const Made &m) {
  out << "{" << m.kind << " " << m.x << ", " << m.y << ", " << m.width << ", " << m.height << ", \""
      << m.text << "\"";
  if (!m.back.empty()) out << ", " << m.back;
  return out << "}";
}

// The controls made in parent (0: the screen), in creation order.
std::vector<Made> MadeIn(Control parent) {
  std::vector<Made> made;
  for (const Json &e : JournalOf("gui.create")) {
    if (e["parent"].get<u64>() != parent) continue;
    std::string back;
    // The loop runs on after a match, so with several colours for one control the last one set
    // counts.
    for (const Json &b : JournalOf("gui.backColour"))
      if (b["control"] == e["control"]) back = b["rgb"];
    made.push_back({e["kind"].get<std::string>(), e["x"].get<i32>(), e["y"].get<i32>(),
                    e["width"].get<i32>(), e["height"].get<i32>(), e["text"].get<std::string>(),
                    back});
  }
  return made;
}

// The one control made in parent at (x, y) of that kind; 0 when there is none.
Control MadeAt(Control parent, const char *kind, i32 x, i32 y) {
  // The first match wins. On a miss the 0 returned means the screen to MadeIn, which then lists
  // top-level windows, so a comparison with a box's contents still fails.
  for (const Json &e : JournalOf("gui.create"))
    if (e["parent"].get<u64>() == parent && e["kind"] == kind && e["x"] == x && e["y"] == y)
      return e["control"].get<u64>();
  return 0;
}

// The languages whose translation is visible.
std::vector<int> VisibleLanguages() {
  std::vector<int> visible;
  // A language whose picture was not made has a 0 control and is skipped before its visibility is
  // asked.
  for (int i = 0; i < int(kLanguageCount); ++i)
    if (g->languageItems[i] && Visible(g->languageItems[i])) visible.push_back(i);
  return visible;
}

// The arrow's y in the language panel.
i32 ArrowY() {
  // The view's y is not relative to the parent, so the parent's own y is taken off. The arrow must
  // exist; the test without pictures does not come here.
  const emu::ControlView arrow = shell_test::View(g->languageHighlight);
  return arrow.y - shell_test::View(arrow.parent).y;
}

// Calls the picker makes on a 0 control, counted on the way to the host.
int sCallsOnNothing = 0;
HostServiceTable sCountingTable;

// Forwards to the emulator's own table, not through gCoreFunction: while that points at
// sCountingTable, the call would come straight back here.
i32 CountingShow(Control c) {
  sCallsOnNothing += !c;
  return emu::ServiceTable()->ShowControl(c);
}
i32 CountingHide(Control c) {
  sCallsOnNothing += !c;
  return emu::ServiceTable()->HideControl(c);
}
i32 CountingMove(Control c, i32 x, i32 y) {
  sCallsOnNothing += !c;
  return emu::ServiceTable()->MoveControl(c, x, y);
}

// Each test starts on a freshly booted machine 1280 wide. Tests that loop over cases call
// BootMachine again, since a second ShowNoWarrantyDialog on the same machine would reuse the
// dialog and its language.
class ConsumedDialogTest : public shell_test::ShellTest {
 protected:
  void SetUp() override { BootMachine(1280); }

  // A machine with a screen this wide, the fonts and the message handler.
  void BootMachine(u32 screenWidth, const Json &gui = nullptr) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["screen"]["width"] = screenWidth;
    // Replaces the fixture's whole gui section rather than merging into it; a null argument leaves
    // the section as it was.
    if (!gui.is_null()) fixture["gui"] = gui;
    Boot(fixture);
    OpenGuiWithFonts();
    // An ASSERT leaves only this function, so callers wrap BootMachine in ASSERT_NO_FATAL_FAILURE.
    // From SetUp, GoogleTest itself skips the test body after a fatal failure.
    ASSERT_EQ(Install_TESK_Handler(), 0);
    // The tool's own idea of the screen must agree with the fixture, or the expected window places
    // do not hold.
    g->screenWidth = screenWidth;
    g->screenHeight = 800;
  }

  static std::vector<std::string> PictureFiles() {
    // Three shared pictures and the 17 translations make the 20 failures expected when all are
    // gone.
    std::vector<std::string> files = {InFolder("RightArrow.bmp"), InFolder("Languages.bmp"),
                                      Notice("en")};
    for (const std::string &code : kCodes) files.push_back(Notice(code));
    return files;
  }

  // Takes these pictures off the tool volume.
  static void RemovePictures(const std::vector<std::string> &files) {
    // Call it after BootMachine and before the dialog is built: the paths belong to the booted
    // machine, and the pictures are loaded at creation.
    for (const std::string &file : files) {
      emu::fs::path path;
      ASSERT_TRUE(emu::ResolveToolPath(file.c_str(), &path)) << file;
      std::filesystem::remove(path);
    }
  }

  static void ExpectLanguage(int index, i32 arrowY) {
    // The rows are 27 apart from y 4, so index 9 stands at 4 + 9 * 27 = 247. The stored y and the
    // arrow's real y are checked apart, as either could change without the other.
    EXPECT_EQ(g->languageIndex, index);
    EXPECT_EQ(g->languageHighlightY, arrowY);
    EXPECT_EQ(ArrowY(), arrowY);
    EXPECT_EQ(VisibleLanguages(), std::vector<int>{index});
  }
};

// ---- The dialog ---------------------------------------------------------------------------------

TEST_F(ConsumedDialogTest, TheDialogHoldsTheNoticeTheLanguagesAndOk) {
  ShowNoWarrantyDialog(2);
  const Control dialog = g->consumedDialog;
  ASSERT_NE(dialog, 0u);
  // The bundle carries every picture.
  EXPECT_TRUE(JournalOf("gui.create.failed").empty());
  // The newest top-level window is the dialog. Its x centres it: (1280 - 1012) / 2 = 134.
  EXPECT_EQ(MadeIn(0).back(), (Made{"WIN_", 134, 42, 1012, 551, kTitle, "C0C0C0"}));
  EXPECT_EQ(MadeIn(dialog), (std::vector<Made>{
                                {"GRPB", 182, 16, 816, 214, "", ""},
                                {"GRPB", 4, 14, 171, 477, "", "FFFFFF"},
                                {"BTTN", 911, 504, 89, 35, "", ""},
                                {"GRPB", 182, 253, 816, 238, "", "FFFFFF"},
                            }));
  EXPECT_EQ(MadeIn(MadeAt(dialog, "GRPB", 182, 16)),
            (std::vector<Made>{{"PICT", 4, 4, 808, 206, Notice("en"), ""}}));
  EXPECT_EQ(MadeIn(MadeAt(dialog, "GRPB", 4, 14)),
            (std::vector<Made>{{"PICT", 4, 4, 44, 49, InFolder("RightArrow.bmp"), ""},
                               {"PICT", 50, 20, 113, 449, InFolder("Languages.bmp"), ""}}));
  // The control named OkButtonPressed is the ring: it is the OK button's parent and shows 3 pixels
  // around it at the left and top, 4 at the right and bottom.
  EXPECT_EQ(MadeIn(g->consumedDialogOkButtonPressed),
            (std::vector<Made>{{"BTTN", 3, 3, 82, 28, "OK", ""}}));
  // All 17 translations lie at the same place in one box, so the picker must hide the old one when
  // it shows another.
  std::vector<Made> translations;
  for (const std::string &code : kCodes)
    translations.push_back({"PICT", 4, 4, 808, 230, Notice(code), ""});
  EXPECT_EQ(MadeIn(MadeAt(dialog, "GRPB", 182, 253)), translations);

  EXPECT_EQ(g->languageCount, 17u);
  EXPECT_EQ(MadeAt(dialog, "BTTN", 911, 504), g->consumedDialogOkButtonPressed);
  EXPECT_EQ(shell_test::View(g->consumedDialogOkButton).text, "OK");
  // Ties each slot of languageItems to its code; kCodes must have at least kLanguageCount entries.
  for (int i = 0; i < int(kLanguageCount); ++i)
    EXPECT_EQ(shell_test::View(g->languageItems[i]).text, Notice(kCodes[i])) << i;
  EXPECT_EQ(shell_test::View(g->languageHighlight).text, InFolder("RightArrow.bmp"));
  for (Control extra : g->languageExtraItems) EXPECT_EQ(extra, 0u);
}

TEST_F(ConsumedDialogTest, ItOpensOnTheFirstLanguageWithTheArrowAtTheTop) {
  ShowNoWarrantyDialog(2);
  EXPECT_TRUE(Visible(g->consumedDialog));
  EXPECT_EQ(g->languageMenuOpen, 1u);
  ExpectLanguage(0, 4);
}

TEST_F(ConsumedDialogTest, OnANarrowScreenTheDialogStandsAtTheLeftEdge) {
  struct Case {
    const char *name;
    u32 width;
    i32 x;
  } const cases[] = {
      {"1280: centred", 1280, 134},
      {"1013: the half pixel cut", 1013, 0},
      {"1012: exactly the dialog", 1012, 0},
      {"1000: not negative", 1000, 0},
  };
  // The x is half the spare width, cut to a whole pixel and held at 0 or more: 1013 leaves 1 / 2 =
  // 0, and 1000 would give -12 / 2 = -6 but must stay at 0.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(BootMachine(c.width));
    ShowNoWarrantyDialog(2);
    const emu::ControlView dialog = shell_test::View(g->consumedDialog);
    EXPECT_EQ(dialog.x, c.x);
    EXPECT_EQ(dialog.y, 42);
    EXPECT_TRUE(dialog.visible);
  }
}

// ---- The picker ---------------------------------------------------------------------------------

TEST_F(ConsumedDialogTest, KeysMoveTheArrowAndShowOneTranslation) {
  ShowNoWarrantyDialog(2);
  struct Step {
    const char *name;
    std::vector<u8> keys;
    int index;
    i32 arrowY;
  } const steps[] = {
      {"Up from de wraps to zh_TW", {kUp}, 16, 436},
      {"'0' chooses da", {k0}, 9, 247},
      {"Down to no", {kDown}, 10, 274},
      {"'-' back to da", {kMinus}, 9, 247},
      {"'=' on to no", {kEquals}, 10, 274},
      {"Shift '=' on to fi", {kShift, kEquals}, 11, 301},
      {"'m' chooses zh_TW", {kM}, 16, 436},
      {"Down from zh_TW wraps to de", {kDown}, 0, 4},
      {"'z' chooses no", {kZ}, 10, 274},
      {"'1' chooses de", {k1}, 0, 4},
  };
  // Each step starts from the language the step before left, so the order of the table matters.
  // Choosing must leave the dialog open.
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    Press(s.keys);
    ExpectLanguage(s.index, s.arrowY);
    EXPECT_EQ(g->languageMenuOpen, 1u);
    EXPECT_TRUE(Visible(g->consumedDialog));
  }
}

TEST_F(ConsumedDialogTest, ReturnOkAndItsRingCloseTheDialog) {
  struct Case {
    const char *name;
    bool click;
    bool ring;
  } const cases[] = {
      {"Return", false, false},
      {"the OK button", true, false},
      {"the ring around it", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(BootMachine(1280));
    ShowNoWarrantyDialog(2);
    // Moves off the first language, so that the index checked after closing is one the picker had
    // set; a working Up would turn 9 into 8.
    Press({k0});
    if (!c.click)
      Press({kReturn});
    else
      Click(c.ring ? g->consumedDialogOkButtonPressed : g->consumedDialogOkButton);
    EXPECT_EQ(g->languageMenuOpen, 0u);
    EXPECT_FALSE(Visible(g->consumedDialog));
    // Closed, the keys no longer choose.
    Press({kUp});
    EXPECT_EQ(g->languageIndex, 9);
  }
}

TEST_F(ConsumedDialogTest, ASecondCallShowsTheSameDialogAtTheLanguageItWasLeftAt) {
  ShowNoWarrantyDialog(2);
  const Control dialog = g->consumedDialog;
  Press({k0});
  Press({kReturn});
  // Counted after the first call, so any control the second call made would show as a difference.
  const size_t made = JournalOf("gui.create").size();
  ShowNoWarrantyDialog(2);
  EXPECT_EQ(JournalOf("gui.create").size(), made);
  EXPECT_EQ(g->consumedDialog, dialog);
  EXPECT_TRUE(Visible(dialog));
  EXPECT_EQ(g->languageMenuOpen, 1u);
  ExpectLanguage(9, 247);
}

// ---- What the host does not make ---------------------------------------------------------------

TEST_F(ConsumedDialogTest, WithoutSomePicturesThePickerAsksNothingOfTheMissingOnes) {
  struct Case {
    const char *name;
    std::vector<std::string> missing;
    // The second case follows one that removed all 20 pictures yet expects only 2 failures, so it
    // relies on the new boot to restore the files and start the journal afresh.
    size_t failed;  // pictures the host did not make
    int afterUp, afterZero;
  } const cases[] = {
      {"none of the pictures: the index stays", PictureFiles(), 20, 0, 0},
      {"no arrow and no de: the keys still choose",
       {InFolder("RightArrow.bmp"), Notice("de")},
       2,
       16,
       9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(BootMachine(1280));
    ASSERT_NO_FATAL_FAILURE(RemovePictures(c.missing));
    ShowNoWarrantyDialog(2);
    EXPECT_EQ(JournalOf("gui.create.failed").size(), c.failed);
    // Both cases leave out the arrow and de, so these two zeros hold for each.
    EXPECT_EQ(g->languageItems[0], 0u);
    EXPECT_EQ(g->languageHighlight, 0u);
    // Fatal on purpose at this point: it returns before the host table is swapped, and a dialog
    // never shown would make the closing check below mean nothing.
    ASSERT_TRUE(Visible(g->consumedDialog));
    EXPECT_TRUE(Visible(g->consumedDialogOkButton));

    // A copy, so every service but the three replaced below still goes straight to the emulator.
    sCountingTable = *emu::ServiceTable();
    sCountingTable.ShowControl = CountingShow;
    sCountingTable.HideControl = CountingHide;
    sCountingTable.MoveControl = CountingMove;
    sCallsOnNothing = 0;
    // Swapped in only once the dialog stands, so the count covers the keys and the closing, not
    // the building. From here on only EXPECTs are used, so the emulator's table is put back even
    // when a check fails.
    gCoreFunction = &sCountingTable;
    Press({kUp});
    // With no pictures Up leaves index 0; with only the arrow and de missing it wraps from 0 to
    // 16.
    EXPECT_EQ(g->languageIndex, c.afterUp);
    Press({k0});
    EXPECT_EQ(g->languageIndex, c.afterZero);
    Press({kReturn});
    // Checked after Return, so that hiding things on the way out is counted too.
    EXPECT_EQ(sCallsOnNothing, 0);
    EXPECT_EQ(g->languageMenuOpen, 0u);
    EXPECT_FALSE(Visible(g->consumedDialog));
    testing_support::UseEmulatorHost();
  }
}

TEST_F(ConsumedDialogTest, WithoutItsWindowNothingIsMadeAndThePickerStaysClosed) {
  // One rule in the failCreate list: the first control with the dialog's title is refused. It is
  // used up after that one time, which lets the later call succeed.
  ASSERT_NO_FATAL_FAILURE(BootMachine(1280, {{"failCreate", {{{"text", kTitle}, {"times", 1}}}}}));
  const size_t made = JournalOf("gui.create").size();
  ShowNoWarrantyDialog(2);
  EXPECT_EQ(g->consumedDialog, 0u);
  EXPECT_EQ(JournalOf("gui.create").size(), made);
  // The screen keeps its colour.
  EXPECT_TRUE(JournalOf("gui.background").empty());
  EXPECT_EQ(g->languageMenuOpen, 0u);
  // A later call builds it.
  ShowNoWarrantyDialog(2);
  EXPECT_NE(g->consumedDialog, 0u);
  EXPECT_EQ(g->languageMenuOpen, 1u);
}

}  // namespace
