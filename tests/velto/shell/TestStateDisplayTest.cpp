/*
 * Checks two display helpers: Display_TestState, which turns a state number into a text and two
 * colours on existing controls, and truncateString, which breaks and cuts a text in place.
 */
#include <cstring>

#include "ShellTestSupport.h"
#include "TestStateDisplay.h"

namespace {

using shell_test::ShellTest;
using shell_test::View;

TEST_F(ShellTest, TestStateIndicator) {
  OpenGuiWithFonts();
  g->testStateLabel = gCoreFunction->CreateControl(0, kControlStatic, 0, 0, 0, 100, 20, 0, "");
  g->testStateBox = gCoreFunction->CreateControl(0, kControlGroupBox, 0, 0, 0, 100, 20, 0, "");
  const struct {
    i32 state;
    const char *text;
    const char *textColour;
    const char *boxColour;
  } cases[] = {
      {0, "      Idle", "808080", "C0C0C0"}, {1, "   Testing", "0FE80D", "6464C8"},
      {2, "   Passed", "FFFFFF", "0FE80D"},  {3, "    Failed", "FFFFFF", "FC0E0E"},
      {5, "  Stopped", "FFFFFF", "6464C8"},  {6, "  Stopping", "FFFFFF", "6464C8"},
      {7, " Cancelled", "FFFFFF", "6464C8"},
  };
  for (const auto &c : cases) {
    Display_TestState(c.state);
    EXPECT_EQ(View(g->testStateLabel).text, c.text);
    EXPECT_EQ(testing_support::JournalOf("gui.textColour").back()["rgb"], c.textColour);
    EXPECT_EQ(testing_support::JournalOf("gui.backColour").back()["rgb"], c.boxColour);
  }
  // Numbers outside the table must change nothing, so the label keeps the text of the last valid
  // state, 7.
  for (i32 ignored : {4, 8, 9, -1}) {
    Display_TestState(ignored);
    EXPECT_EQ(View(g->testStateLabel).text, " Cancelled") << ignored;
  }
}

// At 98 pixels, 98 * 5 / 49 = 10 characters fit a row. Once the breaks are used up, the last row
// is cut and ends in '_'; a final digit is kept after it, as in "klmnopqr_7".
TEST(TruncateString, BreaksCutsAndLeavesShortTextsAlone) {
  const struct {
    i32 width, mostBreaks;
    const char *text;
    i32 breaks;
    const char *result;
  } cases[] = {
      // 49 / 5 pixels a character: 98 pixels hold 10 characters.
      {98, 3, "short", 0, "short"},
      {98, 3, "abcdefghijklmnopqrstuvwxy", 2, "abcdefghij klmnopqrst uvwxy"},
      {98, 1, "abcdefghijklmnopqrstuvwxyz", 1, "abcdefghij klmnopqrs_"},
      {98, 1, "abcdefghijklmnopqrstuvwxy7", 1, "abcdefghij klmnopqr_7"},
      {5, 3, "tiny", 0, "tiny"},  // narrower than a character
  };
  for (const auto &c : cases) {
    // Breaks are inserted into the text itself, so the buffer needs spare room: 25 letters become
    // 27 characters.
    char text[64] = {};
    std::strcpy(text, c.text);
    EXPECT_EQ(truncateString(c.width, i32(std::strlen(c.text)), c.mostBreaks, text), c.breaks)
        << c.text;
    EXPECT_STREQ(text, c.result);
  }
}

}  // namespace
