// The least versions of functions whose own sources are not written yet:
// each does only what its callers need to go on.
#include "Pending.h"

#include "CapabilityRules.h"
#include "DeviceLookups.h"
#include "ModelTables.h"
#include "TdfRecords.h"
#include "TextFields.h"
#include "TruthValues.h"
#include "VerboseMode.h"
#include "Volumes.h"

namespace {

// A battery reports a reserve above this.
constexpr i64 kLeastBatteryReserve = 100;
// The adapter revision of the first-generation magnetic connector.
constexpr char kFirstGenerationAdapterRevision[] = "0x0";

}  // namespace

// ---- Diagnostic tests.
void RunVelto_Tests() {}
void GetPowerHistory() {}
bool IsConsumedResult() { return false; }

// No battery or adapter property table yet: nothing to name.
void InitializeBatteryData() {}
// No battery or adapter property table yet: nothing to read into.
void GetBatteryProperties() {}
void GetAdapterProperties() {}

// Read straight from the adapter node until the adapter table exists.
i32 ChargerConnected() {
  char value[256];
  if (!g->adapterNode || !ReadDeviceProperty(g->adapterNode, "is-charger-connected", value))
    return -1;
  return gCoreFunction->CompareStrings(value, "TRUE") == 0;
}

// Read straight from the battery node until the battery table exists.
u8 BatteryExists() {
  char value[kPropertyBufferSize];
  if (!g->batteryNode) return 0;
  const u8 charging = ReadDeviceProperty(g->batteryNode, "is-charging", value);
  const u8 fullCapacity = ReadDeviceProperty(g->batteryNode, "max-capacity", value);
  if (!charging && !fullCapacity) return 0;
  return ReadDeviceProperty(g->batteryNode, "reserve", value) &&
         gCoreFunction->StringToInteger(value) > kLeastBatteryReserve;
}

i32 GetCapacity() {
  char value[kPropertyBufferSize];
  if (!g->batteryNode || !ReadDeviceProperty(g->batteryNode, "capacity", value)) return -1;
  return i32(gCoreFunction->StringToInteger(value));
}

// Read afresh on every call; the answer is not kept yet.
i32 IsChargingDisabled() {
  if (!BoardInBoardList(kChargeControlBoards)) return 0;
  char value[kPropertyBufferSize];
  if (!g->batteryNode || !ReadDeviceProperty(g->batteryNode, "battery-charge-disabled", value))
    return -1;
  return IsTRUEVal(value);
}

i32 IsLatchet2() {
  if (!BoardInBoardList(kFirstGenerationConnectorBoards)) return 1;
  char value[kPropertyBufferSize];
  if (g->adapterNode && ReadDeviceProperty(g->adapterNode, "ac-adapter-rev", value) &&
      gCoreFunction->CompareStrings(value, kFirstGenerationAdapterRevision) == 0)
    return 0;
  return 1;
}

// ---- Configuration display.
// No module pictures yet: there is nothing to size.
void FigureOutIconSizing(i32) {}
void AddRestartShutdownButtons() {}
void FillInHwConfig() {}
// The software window writes its section of the data log first.
void FillInSWConfig() { OutputSoftwareInfo(); }
void CleanupSpecWindows() {}
void ShowNoWarrantyDialog(i32) {}
// Until the hardware panel exists, there is nothing to open.
i32 DoEarlyHWInfoWindow(i32, Control) { return 0; }
void UpdateFanSettings() {}
void UpdateBatteryValues() {}
void UpdateSensorSettings() {}
void UpdateAdapterValues() {}
