/*
 * Shows a test state by copying the matching table row to the indicator's label and box, and
 * breaks long text into lines of a given pixel width. The two are independent: Display_TestState
 * works on controls in g, truncateString only on the caller's buffer. The remaining functions have
 * empty bodies, so calls to them change nothing.
 */
#include "TestStateDisplay.h"

#include "Colours.h"

namespace {

// Rows are matched by their state value and not by position, so the numbers may have gaps.
struct TestStateLook {
  i32 state;
  const char *text;
  u32 textColour;
  u32 boxColour;
};

// state  text  text colour  box colour
#if TOOL_VELTO
constexpr TestStateLook kTestStateLooks[] = {
    {0, "      Idle", cRGB_Gray5Color, cRGB_Gray3Color},
    {1, "   Testing", cRGB_GreenBriteColor, cRGB_BlueColor},
    {2, "   Passed", cRGB_WhiteColor, cRGB_GreenBriteColor},
    {3, "    Failed", cRGB_WhiteColor, cRGB_RedColor},
    {5, "  Stopped", cRGB_WhiteColor, cRGB_BlueColor},
    {6, "  Stopping", cRGB_WhiteColor, cRGB_BlueColor},
    {7, " Cancelled", cRGB_WhiteColor, cRGB_BlueColor},
};
#else
constexpr TestStateLook kTestStateLooks[] = {
    {0, "               Idle", cRGB_Gray5Color, cRGB_Gray3Color},
    {1, "            Testing", cRGB_GreenBriteColor, cRGB_BlueColor},
    {2, "            Passed", cRGB_WhiteColor, cRGB_GreenBriteColor},
    {3, "             Failed", cRGB_WhiteColor, cRGB_RedColor},
    {5, "           Stopped", cRGB_WhiteColor, cRGB_BlueColor},
    {6, "           Stopping", cRGB_WhiteColor, cRGB_BlueColor},
    {7, "          Cancelled", cRGB_WhiteColor, cRGB_BlueColor},
    {9, "           Loading", cRGB_GreenBriteColor, cRGB_BlueColor},
};
#endif

// Estimated pixels per character, as a fraction.
constexpr i32 kCharWidthTimes5 = 49;

}  // namespace

void Display_TestState(i32 state) {
  for (const TestStateLook &look : kTestStateLooks) {
    if (look.state != state) continue;
    gCoreFunction->SetControlTextColor(g->testStateLabel, look.textColour);
    gCoreFunction->SetControlText(g->testStateLabel, look.text);
    gCoreFunction->SetControlBackColor(g->testStateBox, look.boxColour);
    return;
  }
}

i32 truncateString(i32 width, i32 length, i32 mostBreaks, char *text) {
  // A character counts as 49 / 5 = 9.8 pixels, so 100 pixels hold 500 / 49 = 10 characters.
  i32 perLine = width * 5 / kCharWidthTimes5;
  // A line narrower than one character cannot be broken into.
  if (width <= 0 || perLine <= 0 || length <= 0) return 0;
  // Rounds down: 25 characters take 245 pixels, which at width 100 gives 2 breaks.
  i32 breaks = length * kCharWidthTimes5 / 5 / width;
  if (breaks == 0) return 0;
  if (breaks > mostBreaks) {
    i32 keep = (mostBreaks + 1) * perLine;
    if (keep > length) keep = length;
    char last = text[length - 1];
    // A final digit is kept behind the mark, so numbered names stay distinct. With 10 characters a
    // line and one break allowed, a 30-character text ending in 3 is cut to 20 and ends in "_3".
    if (last >= '0' && last <= '9' && keep >= 2) {
      text[keep - 2] = '_';
      text[keep - 1] = last;
    } else if (keep >= 1) {
      text[keep - 1] = '_';
    }
    text[keep] = 0;
    length = keep;
    breaks = mostBreaks;
  }
  for (i32 i = 1; i <= breaks; ++i) {
    i32 at = i * perLine + (i - 1);  // after the i-th full line and the blanks before it
    if (at > length) break;
    // Works from the end and takes the terminator along, so nothing is overwritten before it has
    // moved. With 10 a line the blanks go to 10 and 21.
    for (i32 j = length; j >= at; --j) text[j + 1] = text[j];
    text[at] = ' ';
    ++length;
  }
  return breaks;
}

void Create_ErrorOptionControls() {}
void Create_StatusText() {}
void Create_LoopingOptionControls() {}
void Display_TestName(const char *) {}
void Display_TestControlValues() {}
void Display_ResultString(i32, const char *) {}
void Clear_TestLog() {}
void Display_FunctionNumberAndDesc(const char *) {}
