// The least versions of functions whose own sources are not written yet:
// each does only what its callers need to go on.
#include "Pending.h"

#include "BatteryDriver.h"
#include "BatteryVerdict.h"
#include "CapabilityRules.h"
#include "ModuleTests.h"
#include "TestResults.h"
#include "Volumes.h"

// ---- Diagnostic tests.
void GetPowerHistory() {}

// Until the battery driver: on a portable, the "Battery Test" start and the
// battery verdict, which closes it; no picture, no adapter check.
void DoBatteryTests(i32 *, i32 *) {
  if (!onAPortable()) return;
  SendResults("Battery Test", "Battery", -1, 1, "Battery", g->batterySerialNumber, "App", "",
              kResultStart, "");
  g->currentReadingText[0] = 0;
  g->runMessageCount = 0;
  g->probeMessageCount = 0;
  ShowModuleStatus("Testing Battery.");
  GetBatteryFailures(g->batteryNode);
  PatchBatterySensors();
}

// ---- Configuration display.
// No capacity plot yet: there is no plot record to give its regions to.
void AttachPlotRegions() {}

// Windows whose rows are not built yet stay empty.
void AddBattery_HWConfig(ModulePictureRecord *, i32) {}
void AddGPU_HWConfig(ModulePictureRecord *, i32, i32) {}
void AddProcessorHWConfig(ModulePictureRecord *, i32, i32) {}
i32 AddMemory_HWConfig(ModulePictureRecord *, i32 y, i32, i32) { return y; }
i32 AddHardDrive_HWConfig(ModulePictureRecord *, i32 y, i32, i32) { return y; }
void OutputLogicBoardHeader() {}
// The software window writes its section of the data log first.
void FillInSWConfig() { OutputSoftwareInfo(); }
void ShowNoWarrantyDialog(i32) {}
void UpdateFanSettings() {}
void UpdateBatteryValues() {}
void UpdateAdapterValues() {}
