// The sensor window: the number of sensors with its two DATA lines, then the
// sensors in boxes by kind, laid out in columns or a scroll area, and the
// window fitted around them.
#pragma once

#include "SensorRows.h"

// The kinds, in display order.
enum : i32 {
  kSensorKindMisc = 0,
  kSensorKindTemperature = 1,
  kSensorKindPower = 2,
  kSensorKindCurrent = 3,
  kSensorKindVoltage = 4,
};

// The lists of one kind: the machine's sensors of that kind, and the
// existence check's missing and unexpected entries of it (the other-kind
// lists serve the misc box).
struct SensorKindLists {
  SensorRecord **machine;
  u32 machineCount;
  SensorRecord *missing;
  u32 missingCount;
  SensorRecord **unexpected;
  u32 unexpectedCount;
};

void InitSensorValues(i32 kind, SensorKindLists *lists);

// Builds the sensor window's content below y; the fourth value is not used.
void AddSensorHWConfig(ModulePictureRecord *record, i32 y, i32 rowHeight, i32 state);

// Builds one kind box at (x, *y) and moves *y below it. *columnFlag is -1 on
// entry when the boxes flow in columns, else 0; on return 1 when the box was
// split, else 0. *xCursor is the x of the next column in column flow; topY
// is where columns start.
void AddSensorBlock(i32 x, i32 kind, i32 rowHeight, i32 *y, i32 *rowIndex,
                    ModulePictureRecord *record, const char *title, const char *kindWord,
                    i32 *columnFlag, i32 *xCursor, i32 topY, SensorKindBox *box);
