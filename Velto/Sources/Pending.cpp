// The least versions of functions whose own sources are not written yet:
// each does only what its callers need to go on.
#include "Pending.h"

#include "BatteryLogLines.h"
#include "LiveWindows.h"

// ---- Diagnostic tests.
void GetPowerHistory() {}

// ---- Configuration display.
// The battery window has no rows yet; its builder writes the battery's data
// set to the log.
void AddBattery_HWConfig(ModulePictureRecord *, i32) { WriteBatteryDataToLog(0); }
void ShowNoWarrantyDialog(i32) {}
void UpdateFanSettings() {}
void UpdateBatteryValues() {}
void UpdateAdapterValues() {}
