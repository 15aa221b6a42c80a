// The module pictures by mouse and keys: the arrow neighbours of a grid,
// opening and closing detail windows by click, OK button, arrows, numbers,
// Return and '='.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "InputEvents.h"
#include "Keys.h"

namespace {

using namespace input_events;

// ---- Arrow neighbours

struct Links {
  int left, right, up, down;  // indexes in load order, -1 for none
  // Lets one EXPECT_EQ compare the links of a whole grid.
  bool operator==(const Links &) const = default;
};

// Lives in the same namespace as Links so that gtest finds it: a failed comparison then prints {6,
// 1, 4, 4} as left, right, up, down instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Links &l) {
  return out << "{" << l.left << ", " << l.right << ", " << l.up << ", " << l.down << "}";
}

// Pointer subtraction is valid just for records inside g->modulePictures, so a record made
// elsewhere must not be passed. A null neighbour becomes -1, the value the tables use for none.
int IndexOf(const ModulePictureRecord *record) {
  return record ? int(record - g->modulePictures) : -1;
}

class ArrowNeighboursTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::NewToolState(); }
  void TearDown() override { testing_support::FreeToolState(); }

  // Links the first count records of a new state and reads the result back as indexes. The new
  // state is needed because the linking code counts its calls in g->moduleArrowCount; without it
  // one case would continue the ring of the case before.
  std::vector<Links> Link(int count, i32 columns) {
    testing_support::NewToolState();
    for (int i = 0; i < count; ++i) SetupModuleArrowPointers(&g->modulePictures[i], columns);
    std::vector<Links> links;
    // Read back in a second loop, since a later picture changes the links of earlier ones: in the
    // grid of 7, picture 0 gets picture 6 as its left neighbour, which is linked last.
    for (int i = 0; i < count; ++i) {
      const ModulePictureRecord &r = g->modulePictures[i];
      links.push_back({IndexOf(r.leftNeighbour), IndexOf(r.rightNeighbour), IndexOf(r.upNeighbour),
                       IndexOf(r.downNeighbour)});
    }
    return links;
  }
};

// Left and right form one ring over all pictures; up and down wrap inside a column. In 12 pictures
// of 5 columns, column 0 holds 0, 5 and 10, so picture 0 has 10 above and 5 below. A column with
// one picture falls back on the ring: in 7 pictures of 4 columns, picture 3 has 4 (its right)
// above and 2 (its left) below.
TEST_F(ArrowNeighboursTest, GridsLinkRowsAndColumnsWithWrapAround) {
  struct Case {
    const char *name;
    int count;
    i32 columns;
    std::vector<Links> links;  // left, right, up, down of each picture
  } const cases[] = {
      // 0 1 2 3
      // 4 5 6
      {"7 in 4 columns",
       7,
       4,
       {{6, 1, 4, 4},
        {0, 2, 5, 5},
        {1, 3, 6, 6},
        {2, 4, 4, 2},
        {3, 5, 0, 0},
        {4, 6, 1, 1},
        {5, 0, 2, 2}}},
      //  0  1  2  3  4
      //  5  6  7  8  9
      // 10 11
      {"12 in 5 columns",
       12,
       5,
       {{11, 1, 10, 5},
        {0, 2, 11, 6},
        {1, 3, 7, 7},
        {2, 4, 8, 8},
        {3, 5, 9, 9},
        {4, 6, 0, 10},
        {5, 7, 1, 11},
        {6, 8, 2, 2},
        {7, 9, 3, 3},
        {8, 10, 4, 4},
        {9, 11, 5, 0},
        {10, 0, 6, 1}}},
      // One row: up and down follow right and left.
      {"4 in 4 columns", 4, 4, {{3, 1, 1, 3}, {0, 2, 2, 0}, {1, 3, 3, 1}, {2, 0, 0, 2}}},
      {"2 in 4 columns", 2, 4, {{1, 1, 1, 1}, {0, 0, 0, 0}}},
      {"1 picture has no neighbours", 1, 4, {{-1, -1, -1, -1}}},
      // One column.
      {"3 in 0 columns count as 1 column", 3, 0, {{2, 1, 2, 1}, {0, 2, 0, 2}, {1, 0, 1, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Link(c.count, c.columns), c.links);
    // Link made a new state, so the count is that of this case alone. A single picture is counted
    // too, although it gets no neighbours.
    EXPECT_EQ(g->moduleArrowCount, u32(c.count));
  }
}

// The arrow list takes 27 pictures. One more must change neither the count nor the ring that is
// already closed.
TEST_F(ArrowNeighboursTest, ATwentyEighthPictureIsRefused) {
  // Lies outside g->modulePictures, so its links are compared with nullptr and not through
  // IndexOf. It starts zeroed, and a refused record must stay that way.
  ModulePictureRecord extra{};
  for (int i = 0; i < 27; ++i) SetupModuleArrowPointers(&g->modulePictures[i], 5);
  SetupModuleArrowPointers(&extra, 5);
  EXPECT_EQ(g->moduleArrowCount, 27u);
  EXPECT_EQ(extra.leftNeighbour, nullptr);
  // The last accepted picture still wraps to the first; it would point at extra if the refused
  // record had been put into the ring.
  EXPECT_EQ(IndexOf(g->modulePictures[26].rightNeighbour), 0);
  EXPECT_EQ(IndexOf(g->moduleArrowList[26]), 26);
}

// ---- Keys and clicks on pictures

class ModulePicturesTest : public shell_test::ShellTest {
 protected:
  // Clicks and keys need the GUI, the installed handler and a finished run. With runDone at 0 the
  // pictures take no input, as a test below shows.
  void SetUp() override {
    ShellTest::SetUp();
    OpenGuiWithFonts();
    ASSERT_EQ(Install_TESK_Handler(), 0);
    g->runDone = 1;
  }

  // A picture with its hidden detail window, OK button and ring, shown at
  // (100 + 10 id, 300 + 5 id) when opened.
  ModulePictureRecord *MakeRecord(int id) {
    // The id is both the slot in g->modulePictures and the place in a grid of 4 columns: id 6 is
    // column 2, row 1, so its picture stands at (220, 130).
    ModulePictureRecord *record = &g->modulePictures[id];
    std::string name = "picture " + std::to_string(id);
    record->picture = Make(kControlButton, name.c_str(), 40 + 90 * (id % 4), 40 + 90 * (id / 4));
    // Made at (0, 0), away from the place stored in the record, so that the position check in
    // ExpectOpen proves that opening moved the window.
    record->detailWindow = Make(kControlWindow, ("window " + name).c_str(), 0, 0, false);
    // The ring reaches 4 units past the OK button on each side: 200 against 204, and a width of 90
    // against 82. A click on it is a separate event from a click on the button.
    record->closeButtonRing = gCoreFunction->CreateControl(record->detailWindow, kControlGroupBox,
                                                           0, 200, 150, 90, 36, 0, "");
    record->closeButton = gCoreFunction->CreateControl(record->detailWindow, kControlButton, 0, 204,
                                                       154, 82, 28, 0, "OK");
    record->detailWindowX = 100 + 10 * id;
    record->detailWindowY = 300 + 5 * id;
    record->pictureIndex = id;
    return record;
  }

  // count pictures in load order, linked for a grid of 4 columns.
  void MakePictures(int count) {
    for (int i = 0; i < count; ++i) {
      ModulePictureRecord *record = MakeRecord(i);
      // Number keys look pictures up in this list, while arrows follow the neighbour links set on
      // the next line. Both are filled in the same order, so key 3 and index 2 mean the same
      // picture.
      g->moduleNavigation[g->moduleNavigationCount++] = record;
      SetupModuleArrowPointers(record, 4);
    }
  }

  // Exactly the pictures listed (by id) have their detail window open and
  // shown at its place; openModuleNumber is number.
  void ExpectOpen(const std::set<int> &open, i32 number) {
    // Goes over the whole array and not just the pictures a test made, so a record opened by
    // mistake is noticed too.
    for (int id = 0; id < kModulePictureCount; ++id) {
      const ModulePictureRecord &r = g->modulePictures[id];
      bool expected = open.count(id) > 0;
      EXPECT_EQ(r.detailOpen, expected ? 1u : 0u) << "picture " << id;
      // Records that MakeRecord never filled have no window to view; for them detailOpen is the
      // one thing to check.
      if (!r.detailWindow) continue;
      emu::ControlView window = shell_test::View(r.detailWindow);
      EXPECT_EQ(window.visible, expected) << "picture " << id;
      if (expected) {
        EXPECT_EQ(window.x, r.detailWindowX);
        EXPECT_EQ(window.y, r.detailWindowY);
      }
    }
    EXPECT_EQ(g->openModuleNumber, number);
  }
};

// One step of a walk: a click on a picture's control, or keys.
enum class On { Picture, Ok, Ring, Keys };
// id counts for clicks and keys for On::Keys; the field not needed is left at 0 or empty.
struct Step {
  const char *name;
  On on;
  int id;  // the picture clicked
  std::vector<u8> keys;
  int open;  // the picture open afterwards, -1 for none
};

// The steps share one state, so each starts from what the step before left open. OK on picture 3
// is clicked while 0 is open, which shows that a button acts for its own window alone.
TEST_F(ModulePicturesTest, ClicksOpenAPictureAndItsOkButtonOrRingClosesIt) {
  MakePictures(7);
  const Step steps[] = {
      {"a click opens picture 2", On::Picture, 2, {}, 2},
      {"a click on picture 5 moves there", On::Picture, 5, {}, 5},
      {"a click on the open picture keeps it open", On::Picture, 5, {}, 5},
      {"its OK button closes it", On::Ok, 5, {}, -1},
      {"the OK button of a closed window does nothing", On::Ok, 5, {}, -1},
      {"a click opens picture 0", On::Picture, 0, {}, 0},
      {"another window's OK button does nothing", On::Ok, 3, {}, 0},
      {"the ring closes it", On::Ring, 0, {}, -1},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    const ModulePictureRecord &r = g->modulePictures[s.id];
    Click(s.on == On::Picture ? r.picture : s.on == On::Ok ? r.closeButton : r.closeButtonRing);
    // openModuleNumber counts from 1: picture 2 open gives {2} and 3, while -1 gives the empty set
    // and 0.
    ExpectOpen(s.open < 0 ? std::set<int>{} : std::set<int>{s.open}, s.open + 1);
  }
}

// A number key opens that picture counted from 1, 0 stands for the tenth and Shift adds ten. A
// number past the end falls back to the last picture: Shift 3 asks for the thirteenth of 7 and
// opens index 6. Arrows need an open window to start from; numbers do not.
TEST_F(ModulePicturesTest, ArrowsNumbersAndReturnMoveTheOpenWindow) {
  MakePictures(7);
  // 0 1 2 3
  // 4 5 6
  const Step steps[] = {
      {"3 opens the third picture", On::Keys, 0, {k3}, 2},
      {"Right moves to the next", On::Keys, 0, {kRight}, 3},
      {"Down where the column has no second row goes left", On::Keys, 0, {kDown}, 2},
      {"Down goes to the row below", On::Keys, 0, {kDown}, 6},
      {"Right on the last wraps to the first", On::Keys, 0, {kRight}, 0},
      {"Left on the first wraps to the last", On::Keys, 0, {kLeft}, 6},
      {"Up goes to the row above", On::Keys, 0, {kUp}, 2},
      {"Right", On::Keys, 0, {kRight}, 3},
      {"Up where the column has no second row goes right", On::Keys, 0, {kUp}, 4},
      {"Down in the last row wraps to the top of the column", On::Keys, 0, {kDown}, 0},
      {"Up in the top row wraps to the bottom of the column", On::Keys, 0, {kUp}, 4},
      {"Shift 3 with fewer than 13 pictures opens the last", On::Keys, 0, {kShift, k3}, 6},
      {"1 opens the first", On::Keys, 0, {k1}, 0},
      {"0 past the pictures opens the last", On::Keys, 0, {k0}, 6},
      {"Return closes it", On::Keys, 0, {kReturn}, -1},
      {"Right with nothing open does nothing", On::Keys, 0, {kRight}, -1},
      {"Return with nothing open does nothing", On::Keys, 0, {kReturn}, -1},
      {"Shift 1 with nothing open opens the last", On::Keys, 0, {kShift, k1}, 6},
      {"a click on picture 1 moves there", On::Picture, 1, {}, 1},
      {"Left after a click", On::Keys, 0, {kLeft}, 0},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    if (s.on == On::Keys)
      Press(s.keys);
    else
      Click(g->modulePictures[s.id].picture);
    ExpectOpen(s.open < 0 ? std::set<int>{} : std::set<int>{s.open}, s.open + 1);
  }
}

// The gate covers opening and closing alike. The loop tries to open windows while input is
// blocked; the steps after it open picture 2 normally, clear runDone, and show that neither Return
// nor the OK button closes it.
TEST_F(ModulePicturesTest, NothingIsTakenBeforeTheRunIsDoneOrWhileThePickerIsOpen) {
  MakePictures(7);
  struct Case {
    const char *name;
    u8 runDone;
    u8 languageMenuOpen;
  } const cases[] = {
      {"before the run is done", 0, 0},
      {"while the language picker is open", 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    g->runDone = c.runDone;
    g->languageMenuOpen = c.languageMenuOpen;
    Click(g->modulePictures[1].picture);
    Press({k3});
    Press({kShift, k1});
    ExpectOpen({}, 0);
  }
  g->runDone = 1;
  g->languageMenuOpen = 0;
  Press({k3});
  g->runDone = 0;
  Press({kReturn});
  Click(g->modulePictures[2].closeButton);
  ExpectOpen({2}, 3);
}

// '=' leaves the open window as it is, so two windows are open at once, and openModuleNumber
// becomes that of the new one: 25 + 1 = 26.
TEST_F(ModulePicturesTest, EqualsOpensTheHardwareSpecificationsBesideTheOpenWindow) {
  MakePictures(7);
  Press({k3});
  Press({kEquals});  // no Hardware Specifications window yet
  ExpectOpen({2}, 3);
  // MakeRecord alone enters the record neither in moduleNavigation nor in the arrow ring, so '='
  // must reach it without them.
  MakeRecord(25);
  Press({kEquals});
  ExpectOpen({2, 25}, 26);
}

// An empty entry makes the search step down to a lower one: key 4 starts at index 3, passes 3 and
// 2, and opens 1. When index 0 is empty as well, nothing opens.
TEST_F(ModulePicturesTest, NumbersWalkBackOverEmptyEntries) {
  struct Case {
    const char *name;
    std::vector<int> entries;  // ids in load order, -1 for an empty entry
    std::vector<u8> keys;
    int open;
  } const cases[] = {
      {"4 past two empty entries opens the second", {0, 1, -1, -1}, {k4}, 1},
      {"an empty first entry opens nothing", {-1, -1}, {k1}, -1},
      {"no pictures at all", {}, {kShift, k3}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the count to 0 is enough to drop the entries of the previous case, as the next loop
    // fills the list from its start.
    g->moduleNavigationCount = 0;
    for (int id : c.entries)
      g->moduleNavigation[g->moduleNavigationCount++] = id < 0 ? nullptr : MakeRecord(id);
    Press(c.keys);
    ExpectOpen(c.open < 0 ? std::set<int>{} : std::set<int>{c.open}, c.open + 1);
    // Closes what this case opened, so that the next one starts with no window open.
    Press({kReturn});
  }
}

// One Return does one thing. The first closes the detail window and leaves dialogAnswer at -1,
// which means still waiting; the second, with no window open, answers 1.
TEST_F(ModulePicturesTest, ReturnClosesTheOpenWindowBeforeItAnswersAWaitingDialog) {
  MakePictures(7);
  g->dialogWindow = Make(kControlWindow, "Done Testing");
  Press({k3});
  g->dialogAnswer = -1;
  Press({kReturn});
  ExpectOpen({}, 0);
  EXPECT_EQ(g->dialogAnswer, -1);
  Press({kReturn});
  EXPECT_EQ(g->dialogAnswer, 1);
}

// This test makes no dialog window: dialogAnswer at -1 is enough to hold back the click.
TEST_F(ModulePicturesTest, WhileADialogWaitsPicturesTakeNoClicks) {
  MakePictures(7);
  g->dialogAnswer = -1;
  Click(g->modulePictures[1].picture);
  ExpectOpen({}, 0);
}

}  // namespace
