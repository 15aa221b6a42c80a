// Functions the start-up sequence and its neighbours call whose own sources
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Diagnostic tests.
void RunVelto_Tests();
void GetPowerHistory();
bool IsConsumedResult();
// Battery and adapter property tables.
void InitializeBatteryData();
i32 ChargerConnected();
// 1 when a battery reports its charge state or its full capacity, and a
// reserve above 100.
u8 BatteryExists();
// The battery's capacity, -1 when it does not read.
i32 GetCapacity();
// On the charge-control boards: 1 when charging is disabled, 0 when not, -1
// when that does not read; 0 on every other board.
i32 IsChargingDisabled();
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
i32 IsLatchet2();
// Read the battery and adapter properties from batteryNode and adapterNode.
void GetBatteryProperties();
void GetAdapterProperties();

// Configuration display.
// Chooses the icon size and grid for that many module pictures.
void FigureOutIconSizing(i32 moduleCount);
void AddRestartShutdownButtons();
void FillInHwConfig();
void FillInSWConfig();
void CleanupSpecWindows();
void ShowNoWarrantyDialog(i32 kind);
// 1 when the key or click opened the Hardware Specifications window, else 0.
i32 DoEarlyHWInfoWindow(i32 key, Control control);
void UpdateFanSettings();
void UpdateBatteryValues();
void UpdateSensorSettings();
void UpdateAdapterValues();
