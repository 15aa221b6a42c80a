// Functions the start-up sequence and its neighbours call whose own sources
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Diagnostic tests.
void GetPowerHistory();
// The module drivers after the logic board's, in their order, but for the
// fan and sensor drivers; each takes the shared icon cursor.
void DoSDCardTests(i32 *x, i32 *y);
void DoOrlimUSBTests(i32 *x, i32 *y);
void DoOpticalDriveTests(i32 *x, i32 *y);
void DoBatteryTests(i32 *x, i32 *y);
void DoGPUTests(i32 *x, i32 *y);
void DoProcessorTests(i32 *x, i32 *y);
void DoMemoryTests(i32 *x, i32 *y);
// Adapter connector generation.
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
i32 IsLatchet2();

// The adapter's wattage and serial number, and its revision.
void GetAdapterWattAndSerialNumber(char *wattage, char *serial);
void GetAdapterRevision(char *revision);

// Configuration display.
// Gives the battery capacity plot its region table when it has none yet.
void AttachPlotRegions();
// Row builders of the detail windows whose sources are not written yet.
void AddBattery_HWConfig(ModulePictureRecord *record, i32 y);
void AddGPU_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
void AddProcessorHWConfig(ModulePictureRecord *record, i32 y, i32 state);
i32 AddMemory_HWConfig(ModulePictureRecord *record, i32 y, i32 state, i32 flag);
i32 AddHardDrive_HWConfig(ModulePictureRecord *record, i32 y, i32 state, i32 flag);
// The logic board's DATA lines.
void OutputLogicBoardHeader();
void FillInSWConfig();
void ShowNoWarrantyDialog(i32 kind);
void UpdateFanSettings();
void UpdateBatteryValues();
void UpdateAdapterValues();
