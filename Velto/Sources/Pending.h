// Functions the start-up sequence and its neighbours call whose own sources
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Diagnostic tests.
void GetPowerHistory();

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
