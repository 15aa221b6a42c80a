// The rows of the sensor window: one row per listed sensor with its status
// markers, its value and its DATA line; the per-second refresh of the
// registered rows; and the text helpers they share.
#pragma once

#include "ToolState.h"

// One kind box while it is built. The misc, temperature, current and
// voltage boxes share one record; the power box has its own.
struct SensorKindBox {
  i32 split;  // -1 flowing in columns, 0 one column, 1 split into two sub-columns
  Control groupBox;
  i32 nameWidth;  // the name column inside the box
  i32 x;
  i32 y;
  i32 width;
  i32 height;
  i32 savedY;  // the layout's y below the power box, where a split voltage box starts
};

// Builds one row of box at *y (in the box) and its DATA line, and moves *y on
// by rowHeight. xOffset is the row's x in the box: 0, or sensorBoxWidth + 16
// in a second sub-column. A registered row takes the entry *rowIndex of
// sensorRowRecords and sensorWindowRows and raises it. boxWidth is not used.
void AddSensorToBox(i32 *y, i32 rowHeight, i32 xOffset, i32 boxWidth, i32 *rowIndex,
                    SensorRecord *record, Control groupBox, const char *kindWord,
                    SensorKindBox *box);

// Rewrites the value of every registered row; also switches the battery
// window to and from its no-battery state on a portable. Once per second
// while the sensor window is open.
void UpdateSensorSettings();

// True for an ambient-light reading of 300.000 on a portable whose lid is
// closed.
bool IsClamshellAmientReading(const SensorRecord *record);
// True for a reading of -124 that means the sensor cannot be read.
bool IsNegativeSensor(const SensorRecord *record);
// Copies source into destination (of destinationSize bytes) without the
// trailing zeros of its fraction, and without the '.' when no digit is left
// after it; "n/a" is copied as it stands.
void SimplifyFraction(const char *source, char *destination, u32 destinationSize);
// Points *result at the place part of description: three characters past
// its first '-', or the whole description when no '-' stands before its
// last character or fewer than three characters follow it; null without a
// description.
void StripDescription(const char **result, const char *description);
