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
constexpr Guid kFirmwareVariableGuid = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};

void *AllocateZeroed(u64 size) {
  void *block = gCoreFunction->AllocateMemory(size);
  if (block) memset(block, 0, size);
  return block;
}

}  // namespace

// ---- Diagnostic tests: start-up defaults and the package table.
void InitSharedGlobals() {
  g->debugLevel = kQuietDebugLevel;
  g->firmwareVariableGuid = kFirmwareVariableGuid;
}

// The fixed stand-alone package table the test-definition lines are filed
// into, by package id.
const char *const kPackageTable[][2] = {
    {"Custom", ""},
    {"Chipset", ""},
    {"Nimbet", ""},
    {"Display", ""},
    {"DisplayPort", "Display Port"},
    {"DisplayTimingController", "Display Timing Controller"},
    {"Battery", ""},
    {"BootROM", ""},
    {"Camera", ""},
    {"HardDrive", "Hard Drive"},
    {"IRPort", "IR Port"},
    {"Memory", ""},
    {"Motor", "Fan Motor"},
    {"MLB", "Logic Board"},
    {"Processor", ""},
    {"VideoController", "Video Controller"},
    {"EthernetController", "Ethernet Controller"},
    {"Keyboard", ""},
    {"SATA", ""},
    {"Sensor", ""},
    {"SDCardReader", "SDCard Reader"},
    {"HCU", ""},
    {"Thunderbolt", ""},
    {"Trackpad", ""},
};
constexpr u16 kPackageTableCount = sizeof kPackageTable / sizeof kPackageTable[0];

void SetupPackageInfo() {
  TdfGlobals *t = gTDFGlobal;
  if (!t) return;
  t->sePackageCount = t->sePackageCapacity = 0;
  t->saPackageCount = t->saPackageCapacity = kPackageTableCount;
  t->saPackages =
      static_cast<TdfPackage *>(AllocateZeroed(u64(kPackageTableCount) * sizeof(TdfPackage)));
  if (!t->saPackages) {
    gCoreFunction->DebugPrint("ASSERT, FILE:%s LINE#:%d\n", "Velto_tests", 125);
    gCoreFunction->Exit(1);
    return;
  }
  for (u16 i = 0; i < kPackageTableCount; ++i) {
    TdfPackage *p = &t->saPackages[i];
    p->index = i;
    CopyToField(p->name, kPackageTable[i][0]);
    CopyToField(p->uiName.label, kPackageTable[i][1]);
  }
}

// Until the package table chooses by board identifier, every board gets the
// one file the bundle carries.
void SetupParsingGlobals() {
  if (gParsingGlobals) gCoreFunction->CopyString(gParsingGlobals->tdfName, "Velto_8.tdf");
  SetupPackageInfo();
}

void CountModules() {}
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
