// The common pattern of the detail windows' row builders: text controls in
// the record's window, the red failure marker and the "n/a" rule.
//
// A record without a window gets no controls: with no parent they would land
// on the main screen. Its DATA lines are still written by the builders.
#pragma once

#include "ToolState.h"

// Value rows are this high, and stand this far apart.
constexpr i32 kRowHeight = 20;
constexpr i32 kRowStep = 25;

// A 'STAT' control in the record's detail window at (x, y), width x height,
// in fontSystem16 with text; 0 when the record has no window or the host
// makes none.
Control AddRowText(const ModulePictureRecord *record, i32 x, i32 y, i32 width, i32 height,
                   const char *text);
// The red five-blank marker of a failed device at (x, rowY + 1), 10 x 15.
void AddFailureMarker(const ModulePictureRecord *record, i32 x, i32 rowY);
// The text as shown: "n/a" for an empty text, a null one, or one beginning with "?".
const char *ShownValue(const char *text);
// The row label of a device: its hardware-list description when set, else its location.
const char *RowLabel(const char *description, const char *location);
