/*
 * Checks how a text becomes a row of Code 39 pictures: which bitmap and cell size a character
 * gets, and which controls end up on the screen. The fixture opens a window and hands each test a
 * zeroed record, which the calls under test fill with the box, the cells and their sizes. Two
 * tests ask for picture paths directly, while the others go through the full layout and compare
 * the record with the emulated controls. Warnings are read from the console and their pauses from
 * the virtual clock.
 */
#include "Barcode.h"
#include "ShellTestSupport.h"

namespace {

using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using shell_test::View;

class BarcodeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenGuiWithFonts();
    InitBarcodePathFontPaths();
    window = gCoreFunction->CreateControl(0, kControlWindow, 0, 0, 0, 1200, 400, 0, "W");
    // Zeros matter for the refusal test: box can be 0 at its end only if the record started that
    // way and no call filled it.
    memset(&barcode, 0, sizeof barcode);
  }
  Control window = 0;
  Code39Barcode barcode;
};

TEST_F(BarcodeTest, PathsAndCellSizesBySize) {
  const struct {
    char c;
    i32 size;
    const char *path;
    i32 width, height;
  } cases[] = {
      {'-', 24, "Velto.dmod\\Contents\\Resources\\Code39_24_dash.bmp", 18, 30},
      {'*', 36, "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp", 27, 44},
      {'7', 48, "Velto.dmod\\Contents\\Resources\\Code39_48_7.bmp", 35, 59},
      {'Q', 36, "Velto.dmod\\Contents\\Resources\\Code39_36_Q.bmp", 27, 44},
      {'q', 36, "Velto.dmod\\Contents\\Resources\\Code39_36_Q.bmp", 27, 44},
  };
  for (const auto &c : cases) {
    barcode.size = c.size;
    EXPECT_STREQ(barcodeImagePath(c.c, &barcode), c.path);
    EXPECT_EQ(barcode.cellWidth, c.width);
    EXPECT_EQ(barcode.cellHeight, c.height);
  }
  // A known character at a known size prints nothing; q counts as known because it shares the
  // picture of Q.
  EXPECT_TRUE(testing_support::ConsoleLines().empty());
}

TEST_F(BarcodeTest, UnknownCharactersAndSizesWarnAndPause) {
  barcode.size = 36;
  u64 before = emu::State().virtualMillis;
  EXPECT_STREQ(barcodeImagePath('#', &barcode),
               "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp");
  EXPECT_EQ(ConsoleContaining("Warning: unknown barcode character requested: 35 [#]").size(), 1u);
  // An unknown size still goes into the path, but the cell keeps the width of 27 set by the size
  // 36 call above.
  barcode.size = 30;
  EXPECT_STREQ(barcodeImagePath('A', &barcode), "Velto.dmod\\Contents\\Resources\\Code39_30_A.bmp");
  EXPECT_EQ(ConsoleContaining("Warning: unknown barcode character size requested: 30").size(), 1u);
  EXPECT_EQ(barcode.cellWidth, 27);  // as it was
  EXPECT_GE(emu::State().virtualMillis - before, 8000u);
}

TEST_F(BarcodeTest, TwelveCharactersMakeFourteenCells) {
  // A star on each side turns 12 characters into 14 cells; 14 * 27 = 378, and 24 of margin gives
  // the returned 402.
  EXPECT_EQ(CreateAndShowBarCodeText(&barcode, window, 36, 400, 78, "VK0123456789", 0), 402);
  EXPECT_EQ(barcode.length, 12u);
  EXPECT_EQ(barcode.boxHeight, 62);
  emu::ControlView box = View(barcode.box);
  EXPECT_EQ(box.parent, window);
  EXPECT_EQ(box.kind, kControlGroupBox);
  EXPECT_EQ(box.x, 400);
  EXPECT_EQ(box.y, 78);
  EXPECT_EQ(std::string(barcode.cellChars, 14), "*VK0123456789*");
  for (u32 i = 0; i < 14; ++i) {
    emu::ControlView cell = View(barcode.cells[i]);
    EXPECT_EQ(cell.parent, barcode.box);
    EXPECT_EQ(cell.kind, kControlPicture);
    // Cells touch each other from 16 inside the box, so the last one ends at 400 + 16 + 378 = 794,
    // 8 short of the box's right edge at 802.
    EXPECT_EQ(cell.x, 400 + 16 + 27 * i32(i));
    EXPECT_EQ(cell.y, 78 + 10);
    EXPECT_EQ(cell.width, 27);
    EXPECT_EQ(cell.height, 44);
    EXPECT_TRUE(cell.visible);
    EXPECT_EQ(barcode.cellShown[i], 1);
  }
  EXPECT_NE(emu::ScreenText().find("GRPB 400,78 402x62 \"\" back=FFFFFF"), std::string::npos);
}

TEST_F(BarcodeTest, NegativePlacesMeasureFromTheRightAndBottomEdges) {
  i32 width = CreateAndShowBarCodeText(&barcode, window, 24, -500, -300, "AB", 0);
  // Four cells of 18 plus 24 give 96; with the right edge wanted at 500, the box starts at 404.
  EXPECT_EQ(width, 18 * 4 + 24);
  EXPECT_EQ(barcode.boxX + width, 500);
  EXPECT_EQ(barcode.boxY + barcode.boxHeight, 300);
}

TEST_F(BarcodeTest, HiddenCellsAreMadeButNotShown) {
  CreateAndShowBarCodeText(&barcode, window, 48, 0, 0, "a1", 1);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_FALSE(View(barcode.cells[i]).visible);
    EXPECT_EQ(barcode.cellShown[i], 0);
  }
  EXPECT_EQ(View(barcode.cells[1]).text, "Velto.dmod\\Contents\\Resources\\Code39_48_A.bmp");
}

TEST_F(BarcodeTest, RefusalsPauseAndReturnZero) {
  u64 before = emu::State().virtualMillis;
  EXPECT_EQ(CreateAndShowBarCodeText(nullptr, window, 36, 0, 0, "X", 0), 0);
  EXPECT_EQ(CreateAndShowBarCodeText(&barcode, window, 36, 0, 0, "", 0), 0);
  EXPECT_EQ(CreateAndShowBarCodeText(&barcode, window, 36, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(ConsoleContaining("Warning: invalid barcode passed in.").size(), 1u);
  EXPECT_EQ(ConsoleContaining("Warning: empty validation code passed in.").size(), 2u);
  EXPECT_GE(emu::State().virtualMillis - before, 15000u);
  EXPECT_EQ(barcode.box, 0u);
}

TEST_F(BarcodeTest, TextsLongerThanTheRecordAreCut) {
  std::string text(40, '7');
  // 40 characters are cut to 30, and the two stars make 32 cells: 576 + 24 = 600. Index 31 is the
  // last cell, so the closing star survives the cut.
  EXPECT_EQ(CreateAndShowBarCodeText(&barcode, window, 24, 0, 0, text.c_str(), 0), 18 * 32 + 24);
  EXPECT_EQ(barcode.length, 30u);
  EXPECT_EQ(barcode.cellChars[31], '*');
}

TEST_F(BarcodeTest, AMissingPictureLeavesAnEmptyCell) {
  emu::fs::path picture;
  ASSERT_TRUE(emu::ResolveToolPath("Velto.dmod\\Contents\\Resources\\Code39_36_5.bmp", &picture));
  emu::fs::remove(picture);
  // The missing 5 is cell 2, after the star and the 4. It keeps its place, so the width still
  // counts five cells: 135 + 24 = 159.
  EXPECT_EQ(CreateAndShowBarCodeText(&barcode, window, 36, 0, 0, "454", 0), 27 * 5 + 24);
  EXPECT_EQ(barcode.cells[2], 0u);
  EXPECT_EQ(barcode.cellShown[2], 0);
  EXPECT_NE(barcode.cells[1], 0u);
  EXPECT_EQ(ConsoleContaining("Couldn't create barcode character for character (5) "
                              "[Velto.dmod\\Contents\\Resources\\Code39_36_5.bmp]")
                .size(),
            1u);
}

}  // namespace
