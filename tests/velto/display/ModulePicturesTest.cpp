// Module pictures: the icon size and grid, the picture files by icon width
// and verdict state, the shared cursor, the saved colour variants, retries
// of pictures the host does not make, the detail window's growth and
// placing, the early hardware window and the configuration windows' links.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BoardIdentifiers.h"
#include "DefaultButton.h"
#include "Keys.h"
#include "ModulePictures.h"
#include "ShellTestSupport.h"
#include "VeltoMain.h"

namespace {

using emu::Json;

// C++ escapes each backslash, so this is one backslash per level. The expected control texts are
// compared with this prefix in place.
constexpr char kFolder[] = "Velto.dmod\\Contents\\Resources\\";
constexpr const char *kDriveCheckBoard = boards::kBoardTarNex3_1;
constexpr const char *kChargeControlBoard = boards::kBoardFolvaneR9_1;
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

std::string InFolder(const char *file) { return std::string(kFolder) + file; }

// Makes board the identifier of the current state record. A name longer than the buffer is cut,
// and the length is taken from the stored copy, so the two agree even then. NewToolState and
// Prepare both replace the record's values, so a test calls this after them.
void SetBoard(const char *board) {
  std::snprintf(g->boardId, sizeof g->boardId, "%s", board);
  g->boardIdLength = u16(std::strlen(g->boardId));
}

// ---- Icon size and grid

// A zeroed state record and the emulator's services, no machine.
class StateOnlyTest : public ::testing::Test {
 protected:
  // The host is put in place before the state record is made. Tests with a table call NewToolState
  // again for each case, so that no field carries over from the case before.
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }
};

class IconSizingTest : public StateOnlyTest {};

// One result of FigureOutIconSizing, gathered so that a single comparison covers it. The defaulted
// equality compares each member, and the tables fill the members by position, so their order here
// must stay that of the case rows.
struct Grid {
  i32 iconWidth, iconHeight, columns, rows, columnGap, rowGap, areaWidth, panelX, configWindowX;
  u8 wideScreen;
  bool operator==(const Grid &) const = default;
};

// gtest prints a failed comparison through this operator. The u8 goes through int because a stream
// would write it as a character.
std::ostream &operator<<(std::ostream &out, const Grid &grid) {
  return out << "{icon " << grid.iconWidth << "x" << grid.iconHeight << ", " << grid.columns << "x"
             << grid.rows << ", gaps " << grid.columnGap << "/" << grid.rowGap << ", area "
             << grid.areaWidth << ", panelX " << grid.panelX << ", configWindowX "
             << grid.configWindowX << ", wide " << int(grid.wideScreen) << "}";
}

// The grid is worked out from the area and the module count. At 505 x 400, two columns of 162
// leave 181, halved to a gap of 90; three columns of 122 leave 139, shared over the two gaps
// between them as 69; four columns of 81 leave 181, over three gaps 60. The last step widens the
// area by 64 to 569, where six columns leave 83, over five gaps 16. The forced 4 x 4 layout takes
// 20 off its row gap: 192 / 3 - 20 is 44.
TEST_F(IconSizingTest, TheLargestIconsWhoseGridHoldsTheModulesAreChosen) {
  // The area is panelX - 40 wide and titleLineY - 30 - 16 high; the
  // right-hand column starts 40 right of panelX.
  struct Case {
    const char *name;
    i32 panelX, titleLineY, modules;
    const char *board;
    Grid grid;
  } const cases[] = {
      // 505 x 400
      {"162 when the large grid holds them",
       545,
       446,
       2,
       kOtherBoard,
       {162, 169, 2, 1, 90, 231, 505, 545, 585, 1}},
      {"122 when the medium grid holds them",
       545,
       446,
       6,
       kOtherBoard,
       {122, 127, 3, 2, 69, 73, 505, 545, 585, 1}},
      {"81 at margin 24", 545, 446, 12, kOtherBoard, {81, 84, 4, 3, 60, 74, 505, 545, 585, 0}},
      {"81 at margin 20", 545, 446, 15, kOtherBoard, {81, 84, 5, 3, 25, 74, 505, 545, 585, 0}},
      {"81 at margin 8 over the wider area",
       545,
       446,
       24,
       kOtherBoard,
       {81, 84, 6, 4, 16, 21, 569, 545, 585, 0}},
      {"more than the last step holds still takes it",
       545,
       446,
       25,
       kOtherBoard,
       {81, 84, 6, 4, 16, 21, 569, 545, 585, 0}},
      // The narrow edge.
      {"242 wide takes the packed layout",
       282,
       446,
       2,
       kOtherBoard,
       {81, 84, 3, 10, 1, 1, 253, 245, 245, 0}},
      {"243 wide goes through the steps",
       283,
       446,
       1,
       kOtherBoard,
       {162, 169, 1, 1, 81, 231, 243, 283, 323, 1}},
      {"a negative area takes the packed layout",
       20,
       446,
       2,
       kOtherBoard,
       {81, 84, 3, 10, 1, 1, 253, 245, 245, 0}},
      // 505 x 150: one row of small icons, no row below to divide the gap over.
      {"one row has no row gap", 545, 196, 4, kOtherBoard, {81, 84, 4, 1, 60, 0, 505, 545, 585, 0}},
      {"no modules still need a row",
       545,
       196,
       0,
       kOtherBoard,
       {81, 84, 4, 1, 60, 0, 505, 545, 585, 0}},
      // 1000 x 700 on the forced-layout boards.
      {"the forced layout replaces 122",
       1040,
       746,
       13,
       kChargeControlBoard,
       {122, 127, 4, 4, 170, 44, 1000, 1040, 1080, 1}},
      {"the same area elsewhere keeps its grid",
       1040,
       746,
       13,
       kOtherBoard,
       {122, 127, 6, 4, 53, 48, 1000, 1040, 1080, 1}},
      {"the forced layout leaves 162",
       1040,
       746,
       12,
       kChargeControlBoard,
       {162, 169, 4, 3, 88, 64, 1000, 1040, 1080, 1}},
      // 505 x 408: (408 - 508) / 3 is -33.
      {"the forced layout replaces 81, its gap truncated toward zero",
       545,
       454,
       12,
       kChargeControlBoard,
       {122, 127, 4, 4, 5, -53, 505, 545, 585, 0}},
      {"the forced layout leaves the packed layout",
       282,
       446,
       2,
       kChargeControlBoard,
       {81, 84, 3, 10, 1, 1, 253, 245, 245, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, because the packed layout rewrites panelX and configWindowX, and
    // a later case must not start from those.
    testing_support::NewToolState();
    SetBoard(c.board);
    g->panelX = c.panelX;
    g->configWindowX = c.panelX + 40;
    g->panelTop = 30;
    g->titleLineY = c.titleLineY;
    // Set beforehand so that clearing it shows. The 81 steps and the packed layout end with 0,
    // while 162 and 122 leave 1. A forced layout that replaces 81 still ends with 0 although its
    // icons are 122 wide.
    g->wideScreen = 1;
    FigureOutIconSizing(c.modules);
    // The outer parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ((Grid{g->iconWidth, g->iconHeight, g->iconColumns, g->iconRows, g->iconColumnGap,
                    g->iconRowGap, g->iconAreaWidth, g->panelX, g->configWindowX, g->wideScreen}),
              c.grid);
  }
}

// A place and size, compared as a whole. It serves both for controls read back from the emulator
// and for the numbers kept in a module's record.
struct Rectangle {
  i32 x, y, width, height;
  bool operator==(const Rectangle &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Rectangle &r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

// Reads the place the emulator reports for the control, not the one in the module's record, so a
// test sees whether the control was really moved.
Rectangle PlaceOf(Control control) {
  const emu::ControlView v = shell_test::View(control);
  return {v.x, v.y, v.width, v.height};
}

// ---- Pictures on a booted machine

class ModulePictureTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    // The base class goes first, in the order Fresh keeps with Boot and Prepare: Prepare opens the
    // GUI and writes into the state record, so both have to be there.
    ShellTest::SetUp();
    Prepare();
  }

  // A fresh machine from fixture and a fresh state record.
  void Fresh(const Json &fixture = testing_support::MinimalMachineFixture()) {
    // Prepare puts back the other board and the 81 icons, so a test that wants another board,
    // width or gap sets it after this call.
    Boot(fixture);
    Prepare();
  }

  // The GUI open, the templates and titles filled, a 1280 x 800 screen and
  // a grid of 81 icons, gaps 20 and 30, in an area 1000 wide.
  void Prepare() {
    OpenGuiWithFonts();
    // Runs before the assignments below, so that the test's screen, board and grid are the values
    // that remain.
    InitVelto_Globals();
    g->screenWidth = 1280;
    g->screenHeight = 800;
    SetBoard(kOtherBoard);
    UseIcons(81);
    // With 81 icons these gaps make a cell 101 wide and 114 high, so a picture loaded at (40, 100)
    // leaves the cursor at (141, 100).
    g->iconColumnGap = 20;
    g->iconRowGap = 30;
    g->iconAreaWidth = 1000;
    g->iconColumns = 4;
    // The machine has no battery: the battery verdict it gets, so that the
    // battery window's first refresh keeps the colour a test loads.
    g->batteryResultCode = 1;
  }

  // Sets width and height as a pair, since the cursor and the controls' sizes use both. A width
  // other than 162 or 122 gets the height of the small icon, which lets a test pass a width of no
  // size, such as 100.
  void UseIcons(i32 width) {
    g->iconWidth = width;
    g->iconHeight = width == 162 ? 169 : width == 122 ? 127 : 84;
  }

  // Loads picture id at (40, 100); answers the cursor afterwards.
  std::pair<i32, i32> Load(i32 id, i32 state, i32 x = 40, i32 y = 100) {
    // The parameters are local copies that the call moves on, so the caller's own values stay as
    // they were. A test that loads several pictures in a row calls LoadModulePicture itself.
    LoadModulePicture(id, &x, &y, state);
    return {x, y};
  }

  static std::string TextOf(Control control) { return shell_test::View(control).text; }
};

// Two choices are checked at once: the icon width picks the number in the grid picture's file
// name, while the detail window's picture is 100 at each width; the state picks the colour for
// both. States 4, 5 and 6 have colours of their own just for picture 5 on a drive-check board.
// Elsewhere 4 and 6 fall back to red and leave a console line.
TEST_F(ModulePictureTest, PictureFilesFollowTheIconWidthAndTheStateColour) {
  constexpr char kNoLine[] = "";
  struct Case {
    const char *name;
    i32 id, iconWidth;
    const char *board;
    i32 state;
    const char *picture, *detailPicture;
    const char *line;  // the console line of a state without a colour
  } const cases[] = {
      {"81 takes 100, 0 is green", 1, 81, kOtherBoard, 0, "speaker_100green.bmp",
       "speaker_100green.bmp", kNoLine},
      {"122 takes 150, 1 is yellow", 1, 122, kOtherBoard, 1, "speaker_150yellow.bmp",
       "speaker_100yellow.bmp", kNoLine},
      {"162 takes 200, 2 is red", 1, 162, kOtherBoard, 2, "speaker_200red.bmp",
       "speaker_100red.bmp", kNoLine},
      {"a width of no size takes 100", 1, 100, kOtherBoard, 0, "speaker_100green.bmp",
       "speaker_100green.bmp", kNoLine},
      {"3 is red", 1, 81, kOtherBoard, 3, "speaker_100red.bmp", "speaker_100red.bmp", kNoLine},
      {"-1 is red", 1, 122, kOtherBoard, -1, "speaker_150red.bmp", "speaker_100red.bmp", kNoLine},
      {"-2 is red", 1, 122, kOtherBoard, -2, "speaker_150red.bmp", "speaker_100red.bmp", kNoLine},
      {"-3 is red", 1, 122, kOtherBoard, -3, "speaker_150red.bmp", "speaker_100red.bmp", kNoLine},
      {"the drive's 4 is green on a drive-check board", 5, 122, kDriveCheckBoard, 4,
       "hardDrive_150green.bmp", "hardDrive_100green.bmp", kNoLine},
      {"the drive's 5 is red on a drive-check board", 5, 122, kDriveCheckBoard, 5,
       "hardDrive_150red.bmp", "hardDrive_100red.bmp", kNoLine},
      {"the drive's 6 is yellow on a drive-check board", 5, 122, kDriveCheckBoard, 6,
       "hardDrive_150yellow.bmp", "hardDrive_100yellow.bmp", kNoLine},
      {"the drive's 4 elsewhere is drawn red", 5, 122, kOtherBoard, 4, "hardDrive_150red.bmp",
       "hardDrive_100red.bmp", "Picture 5 has no colour for state 4: drawn red"},
      {"the drive's 6 elsewhere is drawn red", 5, 81, kOtherBoard, 6, "hardDrive_100red.bmp",
       "hardDrive_100red.bmp", "Picture 5 has no colour for state 6: drawn red"},
      {"another picture's 4 on a drive-check board is drawn red", 1, 81, kDriveCheckBoard, 4,
       "speaker_100red.bmp", "speaker_100red.bmp",
       "Picture 1 has no colour for state 4: drawn red"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own machine, since the console lines are compared as a complete list and
    // a line from an earlier case would make it differ.
    Fresh();
    SetBoard(c.board);
    UseIcons(c.iconWidth);
    Load(c.id, c.state);
    const ModulePictureRecord &r = g->modulePictures[c.id];
    EXPECT_EQ(TextOf(r.picture), InFolder(c.picture));
    EXPECT_EQ(TextOf(r.detailPicture), InFolder(c.detailPicture));
    // The search text is the part that the fallback lines share. A case that expects no line thus
    // fails on an unexpected one for whatever picture or state.
    const std::vector<std::string> lines = shell_test::ConsoleContaining("has no colour");
    EXPECT_EQ(lines, *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

// The ids are loaded out of numerical order, so the checks tell load order from id order: the
// record sits at its id in modulePictures, while both lists take pointers to the records in the
// order of the calls.
TEST_F(ModulePictureTest, ARecordTakesItsNameIndexAndPlaceInLoadOrder) {
  struct Case {
    i32 id;
    const char *name;
  } const cases[] = {
      {15, "ePict_Camera_Disabled"},
      {10, "ePict_KeyBoard"},
      {0, "ePict_OrlimUSBInputDevices"},
  };
  i32 x = 40, y = 100;
  for (u32 i = 0; i < 3; ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.name);
    // Kept before the call, which moves x and y on to the next cell. From (40, 100) the three
    // pictures stand at x 40, 141 and 242.
    const i32 atX = x, atY = y;
    LoadModulePicture(c.id, &x, &y, 0);
    const ModulePictureRecord &r = g->modulePictures[c.id];
    EXPECT_STREQ(r.pictureName, c.name);
    EXPECT_EQ(r.pictureIndex, c.id);
    EXPECT_EQ(r.x, atX);
    EXPECT_EQ(r.y, atY);
    EXPECT_EQ(PlaceOf(r.picture), (Rectangle{atX, atY, 81, 84}));
    EXPECT_TRUE(shell_test::View(r.picture).visible);
    EXPECT_EQ(g->moduleNavigationCount, i + 1);
    // The lists must hold the address of the record in the state record itself, not of a copy,
    // since later steps link and open modules through these pointers.
    EXPECT_EQ(g->moduleNavigation[i], &r);
    EXPECT_EQ(g->moduleArrowCount, i + 1);
    EXPECT_EQ(g->moduleArrowList[i], &r);
    EXPECT_NE(r.detailWindow, 0u);
  }
}

// A refused id must leave no trace but its console line: the cursor stays at (40, 100), neither
// list grows and no control is made.
TEST_F(ModulePictureTest, AnIdOutsideTheModulePicturesIsRefusedWithAConsoleLine) {
  struct Case {
    const char *name;
    i32 id;
    const char *line;
  } const cases[] = {
      {"24 has no picture file", 24, "LoadModulePicture: no module picture 24"},
      {"-1", -1, "LoadModulePicture: no module picture -1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    EXPECT_EQ(Load(c.id, 0), (std::pair<i32, i32>{40, 100}));
    EXPECT_EQ(shell_test::ConsoleContaining("no module picture"), std::vector<std::string>{c.line});
    EXPECT_EQ(g->moduleNavigationCount, 0u);
    EXPECT_EQ(g->moduleArrowCount, 0u);
    // The journal covers whatever was created since the boot, so this also relies on Prepare
    // making no control of its own.
    EXPECT_TRUE(testing_support::JournalOf("gui.create").empty());
  }
}

// The next x is x + icon width + column gap. The picture after this one wraps when that x plus the
// icon width is more than the area width plus the margin, which is 40, or 4 for the packed layout.
// So 304 against 303 wraps and 304 against 304 stays. A wrap goes back to the margin and adds icon
// height and row gap to y: 100 + 127 + 30 is 257, and packed 30 + 84 + 1 is 115.
TEST_F(ModulePictureTest, TheCursorMovesOneCellRightAndWrapsPastTheAreaEdge) {
  struct Case {
    const char *name;
    i32 iconWidth, columnGap, rowGap, areaWidth, x, y;
    std::pair<i32, i32> cursor;
  } const cases[] = {
      {"40 + 122 + 20 is 182", 122, 20, 30, 1000, 40, 100, {182, 100}},
      {"182 + 122 past 263 + 40 wraps to 40, a row down", 122, 20, 30, 263, 40, 100, {40, 257}},
      {"182 + 122 at 264 + 40 stays on the row", 122, 20, 30, 264, 40, 100, {182, 100}},
      // Column gap 1: the margin is 4.
      {"packed: 86 + 81 within 253 + 4 stays", 81, 1, 1, 253, 4, 30, {86, 30}},
      {"packed: 182 + 81 past 253 + 4 wraps to 4", 81, 1, 1, 253, 100, 30, {4, 115}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UseIcons(c.iconWidth);
    g->iconColumnGap = c.columnGap;
    g->iconRowGap = c.rowGap;
    g->iconAreaWidth = c.areaWidth;
    EXPECT_EQ(Load(1, 0, c.x, c.y), c.cursor);
  }
}

// The saved variants' slots.
enum Slot {
  kBatteryRed,
  kBatteryYellow,
  kBatteryGreen,
  kAdapterYellow,
  kAdapterGreen,
  kSensorGreen
};
// Pointers to members, not to fields, because Fresh replaces the state record: applied to g at the
// time of the check, they reach the current one.
constexpr Control ToolState::*kSlots[] = {
    &ToolState::batteryRedPicture,   &ToolState::batteryYellowPicture,
    &ToolState::batteryGreenPicture, &ToolState::adapterYellowPicture,
    &ToolState::adapterGreenPicture, &ToolState::sensorGreenPicture,
};
// Marks the slot that holds the picture on show. It is recognised by its address, so the cases
// must name this array; a literal with the same text need not compare equal.
constexpr char kShown[] = "shown";

// Loading the battery or adapter in one colour also makes its other colours, hidden at the same
// place, so that a later change of verdict can show another control. The slot of the loaded colour
// takes the picture on show and gets no second control. An adapter loaded red has no slot for that
// picture, so both of its slots hold variants. The sensor keeps its green one just while
// sensorFailuresShown is set.
TEST_F(ModulePictureTest, TheBatteryAdapterAndSensorKeepHiddenVariantsAtTheirPlace) {
  // Each slot: empty (null), the shown picture, or a hidden variant's file.
  struct Case {
    const char *name;
    i32 id, state;
    u8 sensorFailuresShown;
    const char *slots[6];
  } const cases[] = {
      {"battery loaded yellow",
       17,
       1,
       0,
       {"battery_150red.bmp", kShown, "battery_150green.bmp", nullptr, nullptr, nullptr}},
      {"battery loaded red",
       17,
       2,
       0,
       {kShown, "battery_150yellow.bmp", "battery_150green.bmp", nullptr, nullptr, nullptr}},
      {"adapter loaded red has no red slot",
       18,
       3,
       0,
       {nullptr, nullptr, nullptr, "adapter_150yellow.bmp", "adapter_150green.bmp", nullptr}},
      {"adapter loaded green",
       18,
       0,
       0,
       {nullptr, nullptr, nullptr, "adapter_150yellow.bmp", kShown, nullptr}},
      {"sensor loaded red with failures shown",
       2,
       -1,
       1,
       {nullptr, nullptr, nullptr, nullptr, nullptr, "sensor_150green.bmp"}},
      {"sensor loaded green with failures shown",
       2,
       0,
       1,
       {nullptr, nullptr, nullptr, nullptr, nullptr, kShown}},
      {"sensor without failures shown",
       2,
       -1,
       0,
       {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"another picture", 3, 1, 1, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UseIcons(122);
    // Has to be set before the load, which decides then whether the sensor's green slot is filled.
    g->sensorFailuresShown = c.sensorFailuresShown;
    Load(c.id, c.state);
    const Control shown = g->modulePictures[c.id].picture;
    for (int slot = kBatteryRed; slot <= kSensorGreen; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const Control held = g->*kSlots[slot];
      const char *expected = c.slots[slot];
      // A null entry is an expectation too: the slot must be empty, so a variant made for the
      // wrong module fails here.
      if (!expected) {
        EXPECT_EQ(held, 0u);
      } else if (expected == kShown) {
        EXPECT_EQ(held, shown);
      } else {
        // A fatal check, because the lines below read the control behind the handle. It ends the
        // whole test, so the remaining cases do not run.
        ASSERT_NE(held, 0u);
        const emu::ControlView v = shell_test::View(held);
        EXPECT_EQ(v.text, InFolder(expected));
        // A grid variant has no parent window, so its place is in the same coordinates as the
        // picture it may replace.
        EXPECT_EQ(v.parent, 0u);
        EXPECT_EQ(PlaceOf(held), (Rectangle{40, 100, 122, 127}));
        EXPECT_FALSE(v.visible);
      }
    }
  }
}

// SaveOffPictures is called directly here, with paths that a load would not give. The colour is
// matched on the last characters of the path, 9 for green.bmp and 7 for red.bmp, so a path of
// exactly that length must still match and a shorter one must match nothing and not be read before
// its start.
TEST_F(ModulePictureTest, TheShownColourIsReadFromTheEndOfItsPath) {
  // The slot that takes the shown picture; the other two get "100" variants.
  enum Taken { kRed, kYellow, kGreen, kNone };
  struct Case {
    const char *name;
    const char *path;
    Taken taken;
  } const cases[] = {
      {"yellow", "Velto.dmod\\Contents\\Resources\\battery_100yellow.bmp", kYellow},
      {"green in just its 9 characters", "green.bmp", kGreen},
      {"red in just its 7 characters", "red.bmp", kRed},
      {"a path too short for a colour", "ed.bmp", kNone},
      {"an empty path", "", kNone},
  };
  const char *const variants[] = {"battery_100red.bmp", "battery_100yellow.bmp",
                                  "battery_100green.bmp"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UseIcons(162);  // not used: the variants are "100"
    // A window away from the screen's corner, so that a place inside it differs from a place on
    // the screen: 603 and 16 in the window are 803 and 116 on the screen.
    const Control window =
        gCoreFunction->CreateControl(0, kControlWindow, 0, 200, 100, 700, 400, 0, "window");
    const Control shown =
        gCoreFunction->CreateControl(window, kControlStatic, 0, 0, 0, 10, 10, 0, "shown");
    Control slots[3] = {};  // red, yellow, green
    SaveOffPictures(0, c.path, shown, window, 603, 16, &slots[kRed], &slots[kYellow],
                    &slots[kGreen], "battery");
    for (int slot = kRed; slot <= kGreen; ++slot) {
      SCOPED_TRACE(variants[slot]);
      if (slot == c.taken) {
        EXPECT_EQ(slots[slot], shown);
        continue;
      }
      const emu::ControlView v = shell_test::View(slots[slot]);
      EXPECT_EQ(v.text, InFolder(variants[slot]));
      EXPECT_EQ(v.parent, window);
      // The size is that of the small icon although the grid's icons are 162 wide: a "100" variant
      // does not follow the icon width.
      EXPECT_EQ(PlaceOf(slots[slot]), (Rectangle{803, 116, 81, 84}));
      EXPECT_FALSE(v.visible);
    }
  }
}

// Each picture gets two attempts. The case with three refusals shows the limit, since just two of
// them are used up. When the shown picture fails twice, its record and its colour slot are both 0,
// a console line names the file and the load goes on. A variant that fails twice just leaves its
// slot at 0, with no console line.
TEST_F(ModulePictureTest, APictureTheHostRefusesIsAskedForOnceMore) {
  // The battery loaded yellow in 122: its picture and its red variant.
  constexpr char kShownFile[] = "battery_150yellow.bmp";
  constexpr char kRedFile[] = "battery_150red.bmp";
  struct Case {
    const char *name;
    const char *failing;
    int times;
    size_t failures;  // refused CreateControl calls with that text
    bool picture, redVariant, line;
  } const cases[] = {
      {"the picture refused once is made on the retry", kShownFile, 1, 1, true, true, false},
      {"the picture refused twice: a console line, the run goes on", kShownFile, 2, 2, false, true,
       true},
      {"no third try", kShownFile, 3, 2, false, true, true},
      {"a variant refused once is made on the retry", kRedFile, 1, 1, true, true, false},
      {"a variant refused twice leaves its slot empty", kRedFile, 2, 2, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json fixture = testing_support::MinimalMachineFixture();
    const std::string failing = InFolder(c.failing);
    // Tells the emulator to refuse a control with exactly this text, the given number of times.
    // The other pictures are made as usual.
    fixture["gui"] = {{"failCreate", {{{"text", failing}, {"times", c.times}}}}};
    Fresh(fixture);
    UseIcons(122);
    // The cursor moves by 122 + 20 in each case, so a picture that could not be made still takes
    // up its cell.
    EXPECT_EQ(Load(17, 1), (std::pair<i32, i32>{182, 100}));
    const ModulePictureRecord &r = g->modulePictures[17];
    EXPECT_EQ(r.picture != 0, c.picture);
    // Holds for the refused picture as well: both sides are then 0, so the slot may not keep a
    // handle that the record lacks.
    EXPECT_EQ(g->batteryYellowPicture, r.picture);
    EXPECT_EQ(g->batteryRedPicture != 0, c.redVariant);
    EXPECT_NE(g->batteryGreenPicture, 0u);
    // Only refusals with the failing text are counted, so that one of another control could not
    // make up the number.
    size_t failures = 0;
    for (const Json &event : testing_support::JournalOf("gui.create.failed"))
      failures += event["text"] == failing;
    EXPECT_EQ(failures, c.failures);
    const std::vector<std::string> lines = shell_test::ConsoleContaining("Didn't load");
    EXPECT_EQ(lines,
              c.line ? std::vector<std::string>{"Didn't load icon picture : 1 [" + failing + "] "}
                     : std::vector<std::string>{});
    // The rest of the steps: the detail window and the links.
    EXPECT_EQ(TextOf(r.detailPicture), InFolder("battery_100yellow.bmp"));
    EXPECT_EQ(g->moduleNavigationCount, 1u);
    EXPECT_EQ(g->moduleArrowCount, 1u);
  }
}

// ---- Detail windows

TEST_F(ModulePictureTest, AGrownWindowKeepsItsCentreAndStaysOnTheScreen) {
  // The screen is 1280 x 800; the OK button stands 98 from the right and 68
  // from the bottom.
  struct Case {
    const char *name;
    Rectangle from;
    i32 dx, dy;
    Rectangle to;
    i32 closeButtonX, closeButtonY;
  } const cases[] = {
      {"grows about its centre", {340, 295, 600, 210}, 100, 50, {290, 270, 700, 260}, 602, 192},
      {"shrinks about its centre", {340, 295, 600, 210}, -100, -50, {390, 320, 500, 160}, 402, 92},
      {"past the screen height: the screen's height at y 0",
       {340, 295, 600, 210},
       0,
       700,
       {340, 0, 600, 800},
       502,
       732},
      {"exactly the screen height still moves up by half",
       {340, 300, 600, 210},
       0,
       590,
       {340, 5, 600, 800},
       502,
       732},
      {"past the screen width: the screen's width at x 0",
       {340, 295, 600, 210},
       800,
       0,
       {0, 295, 1280, 210},
       1182,
       142},
      {"never left of or above the screen",
       {20, 10, 600, 210},
       100,
       100,
       {0, 0, 700, 310},
       602,
       242},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A record with no controls is enough, because ExpandWindow changes just the numbers in it.
    // ResizeModuleWindow is what brings them to the controls. The screen size comes from Prepare.
    ModulePictureRecord r{};
    r.detailWindowX = c.from.x;
    r.detailWindowY = c.from.y;
    r.detailWindowWidth = c.from.width;
    r.detailWindowHeight = c.from.height;
    ExpandWindow(&r, c.dx, c.dy);
    EXPECT_EQ(
        (Rectangle{r.detailWindowX, r.detailWindowY, r.detailWindowWidth, r.detailWindowHeight}),
        c.to);
    EXPECT_EQ(r.closeButtonX, c.closeButtonX);
    EXPECT_EQ(r.closeButtonY, c.closeButtonY);
  }
}

// Loading makes the window and its children; the test then writes other numbers into the record
// and ResizeModuleWindow moves the controls to match. The small picture's right edge is 703 + 81 =
// 784, 16 inside the window's at 800. The labels end at 116 + 571 = 687, 16 short of the picture,
// so the text does not run under it.
TEST_F(ModulePictureTest, AResizedWindowPlacesItsLabelsButtonAndPictures) {
  Load(2, 0);
  ModulePictureRecord &r = g->modulePictures[2];
  // Made at the window's corner, so that the check below fails unless the resize moves it to the
  // small picture's place.
  g->sensorWindowGreenPicture = gCoreFunction->CreateControl(
      r.detailWindow, kControlPicture, 0, 0, 0, 81, 84, 0, InFolder("sensor_100green.bmp").c_str());
  // Written by hand and not through ExpandWindow, so that this test does not depend on that
  // method's arithmetic.
  r.detailWindowX = 100;
  r.detailWindowY = 50;
  r.detailWindowWidth = 700;
  r.detailWindowHeight = 400;
  r.closeButtonX = 602;
  r.closeButtonY = 332;
  ResizeModuleWindow(&r);
  // Children's places are on the screen: the window's corner plus their own.
  struct Case {
    const char *name;
    Control control;
    Rectangle place;
  } const cases[] = {
      {"the window", r.detailWindow, {100, 50, 700, 400}},
      {"the verdict", r.verdictLabel, {116, 70, 571, 40}},
      {"the verdict detail", r.verdictDetailLabel, {116, 95, 571, 40}},
      {"the button's ring", r.closeButtonRing, {699, 379, 89, 35}},
      {"the OK button", r.closeButton, {702, 382, 82, 28}},
      {"the small picture", r.detailPicture, {703, 66, 81, 84}},
      {"the sensor window's green picture", g->sensorWindowGreenPicture, {703, 66, 81, 84}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceOf(c.control), c.place);
  }
}

// ---- The Hardware Specifications window before the run ends

TEST_F(ModulePictureTest, BeforeTheRunIsDoneEqualsOrAClickOnThePanelOpensTheHardwareWindow) {
  // The record is filled by hand, with just the fields this path uses, instead of going through
  // LoadModulePicture.
  ModulePictureRecord &hw = g->modulePictures[ePict_HWSpecificationWindow];
  const Control panel =
      gCoreFunction->CreateControl(0, kControlStatic, 0, 600, 30, 300, 190, 0, "panel");
  const Control other =
      gCoreFunction->CreateControl(0, kControlStatic, 0, 40, 30, 80, 20, 0, "other");
  // Created at (0, 0) while the record says (190, 200), so that the check of the opened window's
  // place shows the move.
  hw.detailWindow = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 0, 0, 900, 400, 0,
                                                 "Hardware Specifications");
  hw.detailWindowX = 190;
  hw.detailWindowY = 200;
  hw.pictureIndex = ePict_HWSpecificationWindow;
  // Makes two controls for one button, the ring and the button itself, and a click on either
  // counts.
  CreateDefaultButton(hw.detailWindow, &hw.closeButtonRing, &hw.closeButton, 802, 356, 82, 28, 0,
                      "OK");
  // The window joins the navigation only at the end of the run.
  ASSERT_EQ(g->moduleNavigationCount, 0u);
  // Stands for a control in the table below; the loop turns it into the handle to pass.
  enum On { kNone, kPanel, kOther, kOk, kRing };
  struct Case {
    const char *name;
    bool panelMade;
    bool openBefore;
    i32 testingState;
    u8 runDone;
    i32 key;
    On click;
    i32 result;
    bool openAfter;
  } const cases[] = {
      {"equals while testing", true, false, 1, 0, 0x2E, kNone, 0, false},
      {"equals before testing", true, false, 0, 0, 0x2E, kNone, 1, true},
      {"equals after testing", true, false, 2, 0, 0x2E, kNone, 1, true},
      {"a click on the panel", true, false, 0, 0, 0, kPanel, 1, true},
      {"a click on the panel while testing", true, false, 1, 0, 0, kPanel, 0, false},
      {"another key", true, false, 0, 0, 0x04, kNone, 0, false},
      {"a click elsewhere", true, false, 0, 0, 0, kOther, 0, false},
      {"equals before the panel exists", false, false, 0, 0, 0x2E, kNone, 0, false},
      {"equals once the run is done is the selection code's", true, false, 2, 1, 0x2E, kNone, 0,
       false},
      {"its OK button closes it", true, true, 0, 0, 0, kOk, 1, false},
      {"its ring closes it", true, true, 2, 0, 0, kRing, 1, false},
      {"its OK button while testing waits", true, true, 1, 0, 0, kOk, 0, true},
      {"equals leaves it open", true, true, 0, 0, 0x2E, kNone, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one machine and one window, so each first puts the window, its open flag and
    // the open module's number back to closed.
    gCoreFunction->HideControl(hw.detailWindow);
    hw.detailOpen = 0;
    g->openModuleNumber = 0;
    if (c.openBefore) {
      gCoreFunction->ShowControl(hw.detailWindow);
      hw.detailOpen = 1;
    }
    // A zero picture stands for the time before the panel is made. The click is 0 in that case
    // too, and the two zeros must not be taken for a click on the panel.
    hw.picture = c.panelMade ? panel : 0;
    g->testingState = c.testingState;
    g->runDone = c.runDone;
    const Control clicked = c.click == kPanel   ? panel
                            : c.click == kOther ? other
                            : c.click == kOk    ? hw.closeButton
                            : c.click == kRing  ? hw.closeButtonRing
                                                : 0;
    EXPECT_EQ(DoEarlyHWInfoWindow(c.key, clicked), c.result);
    const emu::ControlView window = shell_test::View(hw.detailWindow);
    EXPECT_EQ(window.visible, c.openAfter);
    EXPECT_EQ(hw.detailOpen, u32(c.openAfter));
    // Checked just when the call itself opened the window. Where the case had it open beforehand,
    // ShowControl showed it at the place it was created and openModuleNumber was left at 0.
    if (c.openAfter && !c.openBefore) {
      EXPECT_EQ((std::pair<i32, i32>{window.x, window.y}), (std::pair{190, 200}));
      // The number is the picture's id plus one, which leaves 0 free to mean that no module is
      // open.
      EXPECT_EQ(g->openModuleNumber, ePict_HWSpecificationWindow + 1);
    }
  }
}

// ---- The hardware, firmware and software windows join the navigation

struct Links {
  int left, right, up, down;  // picture ids, -1 for none
  bool operator==(const Links &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Links &l) {
  return out << "{" << l.left << ", " << l.right << ", " << l.up << ", " << l.down << "}";
}

// Subtracting the array's start gives the record's index, which is its picture id. This holds just
// for null or for records inside the current modulePictures.
int IdOf(const ModulePictureRecord *record) {
  return record ? int(record - g->modulePictures) : -1;
}

// No booted machine is needed: the links are pointers between records, and the window handles are
// looked at just for being there.
class SpecWindowLinksTest : public StateOnlyTest {};

// CleanupSpecWindows adds the windows that exist in the order 25, 26, 24 and closes the ring. The
// first module's left and up lead to the last window, and the last module's right and down to the
// first window; their other links keep to the modules. With three modules, 12 goes right to 25 and
// 24 goes right to 3. A single module is both first and last, so all four of its links lead to
// windows. A window alone gets no link to itself.
TEST_F(SpecWindowLinksTest, TheWindowsRingBetweenTheLastModulePictureAndTheFirst) {
  // The links expected of one picture. Just the pictures listed in a case are checked.
  struct Linked {
    int id;
    Links links;
  };
  struct Case {
    const char *name;
    std::vector<int> modules;  // loaded in this order, 3 columns
    std::vector<int> windows;  // the Specifications windows that exist
    std::vector<int> navigation;
    std::vector<Linked> links;
  } const cases[] = {
      // One row: the grid's up and down follow right and left.
      {"three modules and the three windows",
       {3, 8, 12},
       {24, 25, 26},
       {3, 8, 12, 25, 26, 24},
       {{3, {24, 8, 24, 12}},
        {8, {3, 12, 12, 3}},
        {12, {8, 25, 3, 25}},
        {25, {12, 26, 12, 26}},
        {26, {25, 24, 25, 24}},
        {24, {26, 3, 26, 3}}}},
      {"one module",
       {8},
       {24, 25, 26},
       {8, 25, 26, 24},
       {{8, {24, 25, 24, 25}}, {25, {8, 26, 8, 26}}, {26, {25, 24, 25, 24}}, {24, {26, 8, 26, 8}}}},
      {"no module picture: the windows ring among themselves",
       {},
       {24, 25, 26},
       {25, 26, 24},
       {{25, {24, 26, 24, 26}}, {26, {25, 24, 25, 24}}, {24, {26, 25, 26, 25}}}},
      {"a window missing stays out",
       {3, 8, 12},
       {24, 25},
       {3, 8, 12, 25, 24},
       {{3, {24, 8, 24, 12}},
        {12, {8, 25, 3, 25}},
        {25, {12, 24, 12, 24}},
        {24, {25, 3, 25, 3}},
        {26, {-1, -1, -1, -1}}}},
      {"one window alone has no neighbours",
       {},
       {25},
       {25},
       {{25, {-1, -1, -1, -1}}, {24, {-1, -1, -1, -1}}, {26, {-1, -1, -1, -1}}}},
      {"no window adds nothing", {3, 8}, {}, {3, 8}, {{3, {8, 8, 8, 8}}, {8, {3, 3, 3, 3}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::NewToolState();
    for (int id : c.modules) {
      // Joins the modules as a load would, one by one, since each call links the new record to
      // those before it. SetupModuleArrowPointers adds the record to moduleArrowList itself, so
      // the test appends to moduleNavigation alone.
      g->moduleNavigation[g->moduleNavigationCount++] = &g->modulePictures[id];
      SetupModuleArrowPointers(&g->modulePictures[id], 3);
    }
    Control window = 0x700;  // a window handle: only whether there is one counts
    for (int id : c.windows) g->modulePictures[id].detailWindow = window++;
    // Comes after the modules are linked and the handles set: it hooks onto the last module in the
    // list and passes over a record whose detailWindow is 0.
    CleanupSpecWindows();
    std::vector<int> navigation, arrows;
    for (u32 i = 0; i < g->moduleNavigationCount; ++i)
      navigation.push_back(IdOf(g->moduleNavigation[i]));
    for (u32 i = 0; i < g->moduleArrowCount; ++i) arrows.push_back(IdOf(g->moduleArrowList[i]));
    EXPECT_EQ(navigation, c.navigation);
    // Both lists must agree in content and order, with the windows at the end of each.
    EXPECT_EQ(arrows, c.navigation);
    for (const Linked &l : c.links) {
      SCOPED_TRACE("picture " + std::to_string(l.id));
      const ModulePictureRecord &r = g->modulePictures[l.id];
      EXPECT_EQ((Links{IdOf(r.leftNeighbour), IdOf(r.rightNeighbour), IdOf(r.upNeighbour),
                       IdOf(r.downNeighbour)}),
                l.links);
    }
  }
}

}  // namespace
