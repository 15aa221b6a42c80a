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
void DoBluetoothTests(i32 *x, i32 *y);
void DoNimbetTests(i32 *x, i32 *y);
void DoDisplayTests(i32 *x, i32 *y);
void DoCameraTests(i32 *x, i32 *y);
void DoOrlimUSBTests(i32 *x, i32 *y);
void DoOpticalDriveTests(i32 *x, i32 *y);
void DoEthernetTests(i32 *x, i32 *y);
void DoBatteryTests(i32 *x, i32 *y);
void DoHardDriveTests(i32 *x, i32 *y);
void DoGPUTests(i32 *x, i32 *y);
void DoProcessorTests(i32 *x, i32 *y);
void DoMemoryTests(i32 *x, i32 *y);
// Adapter connector generation.
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
i32 IsLatchet2();

// Configuration display.
// Builds the record's detail window: window, small picture, verdict labels
// and OK button. columns is not used.
void SetupHardwareConfigurationWindows(ModulePictureRecord *record, i32 columns,
                                       const char *smallPicturePath, i32 state);
// Gives the battery capacity plot its region table when it has none yet.
void AttachPlotRegions();
void FillInHwConfig();
void FillInSWConfig();
void ShowNoWarrantyDialog(i32 kind);
void UpdateFanSettings();
void UpdateBatteryValues();
void UpdateSensorSettings();
void UpdateAdapterValues();
