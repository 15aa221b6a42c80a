// The live fan, battery and adapter windows: built once, their values
// rewritten once a second while open; pictures and texts change only on
// transitions.
#pragma once

#include "ToolState.h"

// Adapter conditions shown by SetAdapterPictCondition.
enum : i32 {
  kAdapterGood = 0,
  kAdapterUnderpowered = 1,
  kAdapterNotDetected = 2,
  kAdapterUnderpoweredLatchet = 3,
  kAdapterLatchet = 4,
};

void UpdateFanSettings();
void UpdateBatteryValues();
void UpdateAdapterValues();
void SetAdapterPictCondition(i32 condition);
// Copies text without a "[n] " or "[nn] " result-code prefix into out
// (room for 256 bytes).
void StripResultCode(const char *text, char *out);
// The battery window's rows and capacity plot.
void AddBattery_HWConfig(ModulePictureRecord *record, i32 y);
