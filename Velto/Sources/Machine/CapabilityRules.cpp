// Capability rules. Every board test goes through BoardInBoardList and every
// family test through ModelInFamily, so a machine whose board identifier is
// not known (empty) is on no list. Pexa's portable, display and camera tests
// use the family prefixes alone, and its speed text takes no gateway override.
#include "CapabilityRules.h"

#include "AdapterWattage.h"
#include "BatteryValues.h"
#include "ModelTables.h"
#include "TextFields.h"
#include "ToolState.h"
#include "UnitHelpers.h"

namespace {

constexpr char kFamilyKova[] = "Kova";
constexpr char kFamilyTarNex[] = "TarNex";
constexpr char kFamilyFolvane[] = "Folvane";
constexpr char kFamilyFolvaneLum[] = "FolvaneLum";
constexpr char kFamilyFolvaneRix[] = "FolvaneRix";

// Memory slots by kind of machine.
constexpr i32 kWorkstationSlots = 8;
constexpr i32 kFourSlots = 4;
constexpr i32 kTwoSlots = 2;

// A speed text in MHz of this many characters is rounded to tens of MHz.
constexpr u64 kMhzTextLength = 4;
constexpr u64 kTensTextLength = 3;
// A battery at this capacity or below (or unreadable) reads "VP0R" differently.
constexpr i32 kLowCapacity = 9;

// With the adapter disconnected on a portable, key is adapter-sensitive on
// boards (null: on every board). Tried in order.
struct AdapterSensitiveRow {
  const BoardList *boards;
  const char *key;
};
const AdapterSensitiveRow kAdapterSensitiveRows[] = {
    {nullptr, "ID0R"},
    {&kAdapterSensitiveVD0RBoards, "VD0R"},
    {&kAdapterSensitiveIPBRBoards, "IPBR"},
    {&kAdapterSensitiveVP0RBoards, "VP0R"},
    {&kAdapterSensitiveIPBRLaterBoards, "IPBR"},
};

u8 KeyIs(const char *key, const char *name) {
  return gCoreFunction->CompareStrings(key, name) == 0;
}

u8 BrandContains(const char *part) {
  return gCoreFunction->FindString(g->processorBrandString, part) != nullptr;
}

u64 AtMost(u64 size, u64 limit) { return size < limit ? size : limit; }

// The status of an adapter-dependent voltage sensor of this kind.
i32 AdapterVoltageStatus(i32 kind) {
  switch (kind) {
    case kAdapterSensitiveKind2:
      return kSensorAdapterVoltageKind2;
    case kAdapterSensitiveKind3:
      return kSensorAdapterVoltageKind3;
    case kFirstGenerationAdapterVoltage:
      return kSensorFirstGenerationAdapter;
    default:
      return kSensorAdapterDependent;
  }
}

}  // namespace

u8 onAPortable() {
  const u8 plainOrLight = ModelInFamily(kFamilyFolvane) && !IsProPortable();
#if TOOL_PEXA
  return plainOrLight || ModelInFamily(kFamilyFolvaneRix) || ModelInFamily(kFamilyFolvaneLum);
#else
  return plainOrLight || ModelInFamily(kFamilyFolvaneRix) || BoardInBoardList(kProPortableBoards) ||
         ModelInFamily(kFamilyFolvaneLum) || BoardInBoardList(kEarlyProPortableBoards);
#endif
}

u8 shouldHaveDisplay() { return ModelInFamily(kFamilyKova) || onAPortable(); }

u8 shouldHaveCamera() {
#if TOOL_PEXA
  return shouldHaveDisplay();
#else
  return shouldHaveDisplay() && !excludedCamera();
#endif
}

u8 excludedCamera() { return BoardInBoardList(kCameraExcludedBoards); }

// The port-less variant is tried first: its identifier begins a listed board.
u8 shouldHave_Thunderbolt() {
  if (BoardInBoardList(kNoThunderboltVariantBoards)) return 0;
  return BoardInBoardList(kThunderboltBoards);
}

u8 shouldHaveEFI_NimbetDriver() {
  return ModelInFamily(kFamilyFolvaneLum) || BoardInBoardList(kFirmwareWirelessDriverBoards);
}

u8 shouldHaveNimbet() {
  if (ModelInFamily(kFamilyTarNex)) return BoardInBoardList(kLateWorkstationBoards);
  return 1;
}

u8 canHaveBluetooth() { return !BoardInBoardList(kNoBluetoothBoards); }

u8 shouldHaveBluetooth() { return !BoardInBoardList(kBluetoothOptionalBoards); }

u8 shouldHave_IR_Ports() {
  return !(BoardInBoardList(kNoInfraredBoards) || ModelInFamily(kFamilyTarNex) ||
           BoardInBoardList(kNoInfraredOtherBoards));
}

u8 shouldHaveMLB_SDCard() { return BoardInBoardList(kLogicBoardSdCardBoards); }

u8 shouldHaveCard_SDCard() { return BoardInBoardList(kSdCardOnCardBoards); }

u8 PreMCP79Processors() {
  return BrandContains("Core(TM)2 Duo CPU") || BrandContains("Intel(R) CPU") ||
         BoardInBoardList(kPreMcp79WorkstationBoards) || !g->chipset.vendorId[0];
}

i32 NumberOfDIMMSlots() {
  i32 slots = kTwoSlots;
  const u8 lateWorkstation = BoardInBoardList(kLateWorkstationBoards);
  if (ModelInFamily(kFamilyTarNex) || lateWorkstation) {
    if (BoardInBoardList(kSingleProcessorWorkstationBoards) && g->processorCount == 1)
      slots = kFourSlots;
    else
      slots = lateWorkstation ? kFourSlots : kWorkstationSlots;
  } else if (ModelInFamily(kFamilyKova)) {
    slots = BoardInBoardList(kTwoSlotKovaBoards) ? kTwoSlots : kFourSlots;
  } else if (ModelInFamily(kFamilyFolvaneLum) || BoardInBoardList(kSolderedMemoryBoards)) {
    slots = i32(g->memoryModuleCount);  // soldered: every probed module is a slot
  }
  // Every probed module sits in a slot, so there are at least as many slots.
  if (g->memoryModuleCount > u32(slots)) slots = i32(g->memoryModuleCount);
  return slots;
}

void AdjustProcessorSpeed(char *speed, u64 speedSize) {
  const HostServiceTable *host = gCoreFunction;
#if !TOOL_PEXA
  const char *override = g->marketingNames.processorSpeedOverride;
  if (g->marketingNamesLoaded && override[0]) {
    // At most the field's five characters: the copy never reads past the field.
    CopyToField(speed, AtMost(speedSize, sizeof g->marketingNames.processorSpeedOverride),
                override);
    return;
  }
#endif
  if (KeyIs(speed, "3324")) {
    CopyToField(speed, speedSize, "333");
    return;
  }
  if (KeyIs(speed, "2659")) {
    CopyToField(speed, speedSize, "266");
    return;
  }
  if (host->StringLength(speed) != kMhzTextLength) return;
  char rounded[24];
  CopyToField(rounded, speed);
  const char last = speed[kMhzTextLength - 1];
  if (last >= '5' && last <= '9')
    host->FormatString(rounded, sizeof rounded, "%ld", host->StringToInteger(speed) + 10);
  CopyToField(speed, AtMost(speedSize, kTensTextLength + 1), rounded);
}

u8 isBatterySensitiveSensor(const char *key) {
  return onAPortable() && !BatteryExists() && key[0] == 'B';
}

u8 isClamshellSensitiveSensor(const char *key) {
  return onAPortable() && IsClamshellClosed() && KeyIs(key, "IO5R") &&
         BoardInBoardList(kLidSensitiveBoards);
}

i32 isAdapterSensitiveSensor(const char *key) {
  // Non-zero: the charger is connected, or that could not be read.
  const i32 charger = ChargerConnected();
  if (charger != 0 && KeyIs(key, "VD0R") && !IsLatchet2()) return kFirstGenerationAdapterVoltage;
  if (!onAPortable() || charger != 0) return kNotAdapterSensitive;
  for (const AdapterSensitiveRow &row : kAdapterSensitiveRows)
    if ((!row.boards || BoardInBoardList(*row.boards)) && KeyIs(key, row.key))
      return kAdapterSensitive;
  return kNotAdapterSensitive;
}

void PatchBatterySensors() {
  if (!BatteryExists()) return;
  g->patchedBatterySensorCount = 0;
  g->patchedCurrentSensorCount = 0;
  g->patchedVoltageSensorCount = 0;
  if (!onAPortable()) return;
#if TOOL_VELTO
  const u8 chargeControl = BoardInBoardList(kChargeControlBoards);
#endif
  for (u32 i = 0; i < g->sensorCount && i < kMaxSensors; ++i) {
    SensorRecord *sensor = &g->sensors[i];
    const char *key = sensor->key;
    const i32 kind = isAdapterSensitiveSensor(key);
    if (kind != kNotAdapterSensitive) {
      if (key[0] == 'I') {
        ++g->patchedCurrentSensorCount;
        sensor->testStatus = kSensorAdapterDependent;
      } else if (key[0] == 'V') {
        ++g->patchedVoltageSensorCount;
        sensor->testStatus = AdapterVoltageStatus(kind);
      }
      continue;
    }
    if (!KeyIs(key, "VP0R")) continue;
#if TOOL_VELTO
    // Non-zero: charging is disabled, or that could not be read. Pexa's
    // battery table has no charge lock.
    if (chargeControl && IsChargingDisabled() != 0) {
      ++g->patchedVoltageSensorCount;
      sensor->testStatus = kSensorChargingDisabled;
      continue;
    }
#endif
    // A portable with a battery here; an unreadable capacity (-1) counts as low.
    if (GetCapacity() <= kLowCapacity) sensor->testStatus = kSensorLowCapacity;
  }
}

void PatchSensors() {
  for (u32 i = 0; i < g->sensorCount && i < kMaxSensors; ++i) {
    SensorRecord *sensor = &g->sensors[i];
    if (!isClamshellSensitiveSensor(sensor->key)) continue;
    if (sensor->key[0] == 'I') {
      sensor->testStatus = kSensorLidClosed;
      ++g->patchedCurrentSensorCount;
    } else if (sensor->key[0] == 'V') {
      sensor->testStatus = kSensorLidClosed;
      ++g->patchedVoltageSensorCount;
    }
  }
}

u8 shouldHave_ExpressCard() { return BoardInBoardList(kExpressCardBoards); }

u8 defaultPollexCameraSupport() {
  return !(BoardInBoardList(kCameraUntestedBoards) || BoardInBoardList(kCameraUntestedLaterBoards));
}

u8 neverSupported_PollexCameraSupport() {
  return BoardInBoardList(kCameraNeverSupportedBoards) ||
         BoardInBoardList(kCameraNeverSupportedLaterBoards);
}
