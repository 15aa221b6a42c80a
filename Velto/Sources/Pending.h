// Functions the start-up sequence and its neighbours call whose own sources
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "ToolState.h"

// Diagnostic tests.
void InitSharedGlobals();
void SetupParsingGlobals();
void CountModules();
void RunVelto_Tests();
void GetPowerHistory();
bool IsConsumedResult();

// Test definitions.
void InitParsingGlobals();
i32 XF_TDF_Initialize(const char *name);
struct TdfPackage;
void FillInTestData(u32 packageCount, u32 *validTestTotal, TdfPackage *packages);
void FillInDeviceUIInfo(u32 packageCount, TdfPackage *packages);

// Shell: GUI, status window, messages, logs, gateway, preferences.
i32 Kelm_InitializeTeskGUI();
i32 Initialize_Kelm();
i32 UnInstall_TESK_Handler();
void WriteStringToLog(const char *text);
i32 SetTeskNVRAMVariable(const char *name, u32 size, const void *data);
void InitGateway();
i32 InitDataCollectionManager();
i32 SendProfileInfo(i32 kind);
void CloseMainLog();
i32 CloseDataCollectionManager();
i32 InitPreferences(Control parent, i32 x, i32 y);
void DoDebugRestartShutdown();

// Machine knowledge and hardware profile.
i32 DoTeskProbe();
u8 onAPortable();
void DoEarlyTests();
void GetVolumeInfo();
i32 TurnBackLight_Off();
i32 TurnBackLight_On();

// Configuration display.
void AddRestartShutdownButtons();
void FillInHwConfig();
void FillInSWConfig();
void CleanupSpecWindows();
void ShowNoWarrantyDialog(i32 kind);
void UpdateFanSettings();
void UpdateBatteryValues();
void UpdateSensorSettings();
void UpdateAdapterValues();
