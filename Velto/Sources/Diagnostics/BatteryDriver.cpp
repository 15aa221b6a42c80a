// The battery and adapter module drivers. The battery driver sends no
// aggregate line of its own: its outcome reaches the log through the
// "Battery Test" line of the run's first verdict, the lines of test 101 and
// those of the quick charge test. Every path on a portable loads the battery
// picture and ends with the adapter check.
#include "BatteryDriver.h"

#include "AdapterWattage.h"
#include "BatteryValues.h"
#include "BatteryVerdict.h"
#include "CapabilityRules.h"
#include "DiagnosticsModelTables.h"
#include "LiveWindows.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "QuickCharge.h"
#include "StatusWindow.h"
#include "TestResults.h"

namespace {

constexpr Device kAllDevices = 0;
constexpr i32 kSystemDetectTest = 101;
// Test 101 could not read the battery's bus: a warning, not a failure.
constexpr i32 kBusReadIssue = i32(0xC0000004);

// A battery result code that still counts as passed.
constexpr i32 kConsumedButFine = 5;

// ---- Battery
constexpr char kBatteryStatus[] = "Testing Battery.";
constexpr char kPowerSupplyPresent[] = "Power Supply present.";
constexpr char kLockedBattery[] =
    "Velto cannot run battery tests on machines with locked batteries.\nPlease return this "
    "computer to the Depot to remove the locked battery.";
constexpr char kBatteryPassed[] = "Battery testing passed.";
constexpr char kBatteryFailed[] = "Battery testing failed.";
constexpr char kScrewFailed[] =
    "Main battery testing passed; the Power Disconnect Screw testing failed.  Please check the "
    "screw.";
constexpr char kSystemDetectFailed[] =
    "Main battery testing passed; System Detect testing failed, please troubleshoot the battery.";
constexpr char kBusReadWarning[] =
    "Main battery testing passed; SMB Bus reading issues; no battery issues detected.";
constexpr char kQuickChargeNoAdapterText[] =
    "Main battery testing passed; the quick charge test did not complete due to missing adapter.";
constexpr char kQuickChargeIncomplete[] =
    "Main battery testing passed; the quick charge test did not complete.";

// ---- Adapter
constexpr char kAdapterStatus[] = "Checking Adapter.";
constexpr char kAdapterDetected[] = "Adapter detected.";
constexpr char kNoAdapterMessage[] = "No Adapter Detected";
constexpr char kLowWattMessage[] = "Low Watt Adapter Found";
constexpr char kOldConnectorMessage[] = "Latchet adapter detected; Latchet 2 adapter required";
// The adapter description of no adapter, or of one without its watt or serial.
constexpr char kNoAdapterDescription[] = "FALSE";

ModuleReport BatteryReport() {
  return {"Battery Test", "Battery", "Battery", g->batterySerialNumber, "App"};
}
ModuleReport AdapterReport() { return {"Adapter Check", "Adapter", "Adapter", "", "Aggregate"}; }

// Test 101 passed: the quick charge test decides the picture. Returns its
// result.
i32 ShowQuickCharge(i32 *x, i32 *y) {
  char message[kQuickChargeTextSize];
  const i32 r = DoQuickChargeAndDischargeTest(IncProgressBarStartSlow, g->statusText, message);
  if (r == kQuickChargePassed)
    LoadModulePicture(ePict_Battery, x, y, kPictureGreen);
  else if (r >= kQuickChargeLowAtStart && r <= kQuickChargeLowLast)
    ShowVerdict(ePict_Battery, x, y, kPictureRed, kBatteryFailed, message);
  else if (r == kQuickChargeNoAdapter)
    ShowVerdict(ePict_Battery, x, y, kPictureYellow, kQuickChargeNoAdapterText, nullptr);
  else
    ShowVerdict(ePict_Battery, x, y, kPictureYellow, kQuickChargeIncomplete, message);
  return r;
}

}  // namespace

void DoBatteryTests(i32 *x, i32 *y) {
  if (!onAPortable()) {
    ShowVerdict(ePict_PowerSupply, x, y, kPictureGreen, kPowerSupplyPresent, nullptr);
    return;
  }
  // Off the charge-locked boards IsChargingDisabled is always 0.
  if (IsChargingDisabled() != 0) {
    ShowVerdict(ePict_Battery, x, y, kPictureRed, kLockedBattery, nullptr);
    PatchBatterySensors();
    addAdapterIcon(x, y);
    return;
  }

  const ModuleReport report = BatteryReport();
  SendModuleStart(&report);
  g->currentReadingText[0] = 0;
  g->runMessageCount = 0;
  g->probeMessageCount = 0;
  ShowModuleStatus(kBatteryStatus);
  GetBatteryFailures(g->batteryNode);
  PatchBatterySensors();

  // r stays 0 after a verdict with a problem, so the verdict names the label.
  i32 r = 0;
  if (g->batteryResultCode != 0) {
    LoadModulePicture(ePict_Battery, x, y, IsConsumedResult() ? kPictureYellow : kPictureRed);
  } else {
    if (IsQMaxEligible()) r = DoRunThisTest(kPackageBattery, kSystemDetectTest, kAllDevices);
    if (r == kBusReadIssue)
      ShowVerdict(ePict_Battery, x, y, kPictureYellow, kBusReadWarning, nullptr);
    else if (r != 0)
      ShowVerdict(ePict_Battery, x, y, kPictureRed,
                  BoardInBoardList(kDisconnectScrewBoards) ? kScrewFailed : kSystemDetectFailed,
                  nullptr);
    else
      r = ShowQuickCharge(x, y);
  }
  if (r == 0) {
    const i32 code = g->batteryResultCode;
    SetModuleVerdict(ePict_Battery,
                     code == 0 || code == kConsumedButFine ? kBatteryPassed : kBatteryFailed,
                     nullptr);
  }
  addAdapterIcon(x, y);
}

// An unknown charger state ("n/a") counts as a connected adapter of the
// right wattage. The warnings set no verdict text: the live adapter window
// (UpdateAdapterValues) shows them.
void addAdapterIcon(i32 *x, i32 *y) {
  const ModuleReport report = AdapterReport();
  SendModuleStart(&report);
  ShowModuleStatus(kAdapterStatus);

  i32 mismatch = kAdapterMatches;
  GetChargerConnectedStr(g->textBuffer, &mismatch);
  const u8 noAdapter = gCoreFunction->CompareStrings(g->textBuffer, kNoAdapterDescription) == 0;
  if (!noAdapter && mismatch == kAdapterMatches) {
    if (IsLatchet2()) {
      ShowVerdict(ePict_Adapter, x, y, kPictureGreen, kAdapterDetected, nullptr);
      SendModuleVerdict(&report, "f:00", kResultPassed, nullptr);
      return;
    }
    LoadModulePicture(ePict_Adapter, x, y, kPictureYellow);
    SendModuleVerdict(&report, "f:03", kResultWarning, kOldConnectorMessage);
    UpdateAdapterValues();
    return;
  }

  LoadModulePicture(ePict_Adapter, x, y, kPictureYellow);
  if (noAdapter)
    SendModuleVerdict(&report, "f:01", kResultWarning, kNoAdapterMessage);
  else if (!IsLatchet2())
    SendModuleVerdict(&report, "f:04", kResultWarning, kOldConnectorMessage);
  else
    SendModuleVerdict(&report, "f:02", kResultWarning, kLowWattMessage);
  UpdateAdapterValues();
}
