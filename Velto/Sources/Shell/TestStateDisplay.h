// The shared test-state indicator and the helpers of the shared user-interface
// layer that Velto compiles but does not use.
#pragma once

#include "ToolState.h"

// Sets the text, text colour and box colour of testStateLabel and testStateBox
// for state 0 idle, 1 testing, 2 passed, 3 failed, 5 stopped, 6 stopping,
// 7 cancelled (Pexa also 9 loading); other states change nothing.
void Display_TestState(i32 state);

// Breaks text into lines of about width pixels by inserting a blank after
// every full line, at most mostBreaks times (a longer text is cut and ends
// with "_"). text needs room for the blanks. Returns the number of breaks.
i32 truncateString(i32 width, i32 length, i32 mostBreaks, char *text);

// Without effect in Velto.
void Create_ErrorOptionControls();
void Create_StatusText();
void Create_LoopingOptionControls();
void Display_TestName(const char *name);
void Display_TestControlValues();
void Display_ResultString(i32 result, const char *text);
void Clear_TestLog();
void Display_FunctionNumberAndDesc(const char *text);
