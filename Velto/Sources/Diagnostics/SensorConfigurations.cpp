// The expected sensors and fans of every supported board: one list of board
// groups, each naming its boards, its sensor list, its fan list and its
// hooks once; a list several groups share is written once. Keys are texts
// resolved to hardware-description indices while this file is compiled, so
// a key the list does not hold does not build. The builders copy every list
// into the tool state, where the hooks and the run-time adjustments change
// only that copy.
#include "BoardIdentifiers.h"
#include "HwListIndex.h"
#include "SensorChecks.h"

namespace {

using namespace boards;

// One expected entry, written as its key.
struct Key {
  consteval Key(const char *key) : id(HwListIndex(key)) {}
  i32 id;
};

struct KeyList {
  const Key *keys;
  u16 count;
};
template <u32 N>
constexpr KeyList List(const Key (&keys)[N]) {
  return {keys, u16(N)};
}

// ---- Sensor lists

// The portable of the two fan sides.
constexpr Key kFolvaneR9Sensors[] = {
    "TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P", "TH0O", "mDTS0", "IC0R",
    "ID0R", "B0AC", "VC0C", "VD0R", "PC0C", "PDTR", "ALV0", "MO_X", "MSLD",
};
constexpr Key kKova14Sensors[] = {
    "TC0P", "TG0D", "TH0P", "TL0P", "TA0P", "TO0P", "PC0R", "IC0R", "VC0C", "ALSL",
};
constexpr Key kTarNex5LateSensors[] = {
    "TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH", "TCAD", "TCBH",
    "TCBD", "TM0P", "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TMAP", "TN0H", "TN0C",
    "TN0P", "TH1P", "TH2P", "TH3P", "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C",
    "IN0C", "VCAC", "VCBC", "VN0C", "VD0R", "ID0R", "PC1C", "PC2C", "IO0R",
};
// The five workstation boards with one processor; the second's sensors follow.
constexpr Key kTarNexSensors[] = {
    "Ie1S", "Ie2S", "Ie3S", "Ie4S", "IeAS", "IeBS", "Ve1S", "Ve2S", "Ve3S", "Ve4S", "VeAS",
    "VeBS", "TCAH", "TCAD", "TCAC", "ICAC", "ICAB", "VCAC", "VCAB", "TM0P", "TM1P", "TM2P",
    "TM3P", "TM4P", "TM9P", "TMAP", "TM0S", "TM1S", "TM2S", "TM3S", "TM8S", "TM9S", "TMAS",
    "TMBS", "TM4S", "TM5S", "TM6S", "IMAS", "VMAS", "VMBS", "TA0P", "TA1P", "TN0D", "TN0H",
    "TN0C", "TN0P", "TH1P", "TH2P", "TH3P", "TH4P", "Tp0C", "Tp1C", "Tp0P", "Tp1P", "IN0C",
    "IN1C", "VN0C", "VN1C", "PC0C", "PC1C", "IO0R", "ID0R",
};
constexpr Key kTarNexSecondProcessorSensors[] = {
    "TM5P", "TM6P", "TM7P", "TM8P", "TCBC", "TCBD", "TCBH", "ICBB", "ICBC", "IMBS", "VCBC", "VCBB",
};
constexpr Key kTarNexRiserSensors[] = {
    "TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH", "TCAD", "TCBH", "TCBD", "TM0P",
    "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TMAP", "TN0H", "TN0C", "TN0P", "TH1P", "TH2P", "TH3P",
    "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C", "IN0C", "VCAC", "VCBC", "VN0C", "VD0R", "ID0R",
    "PC1C", "PC2C", "IO0R", "TH0P", "TA1P", "TCAC", "TCBC", "ICAB", "ICBB",
};
constexpr Key kKova9To10Sensors[] = {
    "TC0P", "TC0H", "TC0D", "TG0P", "TH0P", "TO0P", "TA0P", "TL0P",
    "TP0P", "IC0C", "IC0R", "VC0C", "VC0R", "VG0C", "PC0C", "ALSL",
};
constexpr Key kFolvane5Sensors[] = {
    "TC0P", "TG0P", "TB0T", "TB1T", "TB2T", "TL0P", "Ts0P", "TN0P", "IC0R", "IB0R",
    "IB0r", "ID0R", "ID0r", "VC0C", "VD0R", "PC0C", "ALSL", "MO_X", "MSLD", "TW0P",
};
constexpr Key kKovaMini5Sensors[] = {
    "TC0P", "TC0D", "TH0P", "TA0P", "TW0P", "TP0P", "TN0D",
    "TM0P", "IC0C", "VC0C", "ID0R", "VD0R", "PDTR", "PC0C",
};
constexpr Key kKova8Sensors[] = {
    "TC0D", "TC0P", "TC0H", "TG0D", "TG0H", "TH0P", "TO0P", "TA0P",
    "TL0P", "TP0P", "IC0C", "VC0C", "ID0R", "VD0R", "ALSL", "PC0C",
};
constexpr Key kFolvaneLum4Sensors[] = {
    "TC0P", "TC0C", "TC1C", "TB0T", "TB1T", "TB2T", "TN0D", "Ts0P", "TW0P",
    "IC0C", "VC0C", "ID0R", "VD0R", "PC0C", "PCPC", "ALSL", "MO_X", "MSLD",
};
constexpr Key kFolvaneR7Sensors[] = {
    "TC0P",  "TC1C", "TC2C", "TC3C", "TG0P", "TG0D", "TB0T", "TB1T", "TB2T", "TI0P", "Ts0P",
    "mDTS0", "IC0C", "IC0R", "VC0C", "ID0R", "VD0R", "PC0C", "PDTR", "ALSL", "MO_X", "MSLD",
};
constexpr Key kW14cSensors[] = {
    "TC0D", "TC0P", "TG0D", "TG0P", "TH0P", "TO0P", "TA0P", "TL0P", "IC0C", "IC0R",
    "VC0C", "VC0R", "ID0R", "VD0R", "IG0C", "VG0C", "PC0C", "PG0C", "ALSL", "TP0P",
};
constexpr Key kP73eSensors[] = {
    "TC0P", "TC0C", "TC1C", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P", "Ts1P",
    "IC0C", "VC0C", "ID0R", "VD0R", "PC0C", "PCPC", "PCPG", "ALSL", "MO_X", "MSLD",
};
constexpr Key kZv6eSensors[] = {
    "TC0D", "TC0P", "TC0H", "TG0D", "TG0H", "TG0P", "TO0P", "TA0P", "TL0P",
    "TP0P", "IC0C", "IC0R", "VC0C", "VC0R", "ID0R", "VD0R", "PC0C", "ALSL",
};
constexpr Key kKova15Sensors[] = {
    "TC0D", "TC0P", "TC0C", "TC1C", "TG0D", "TG0P", "TA0P", "TL0P", "TP0P", "TO0P",
    "IC0C", "VC0C", "VG0C", "IG0C", "ID0R", "VD0R", "PC0C", "PCPT", "ALSL",
};
constexpr Key kP62Sensors[] = {
    "TC0P", "TC0D", "TB0T", "TB1T", "TN0D", "Ts0P", "TW0P", "IC0C", "VC0C",
    "ID0R", "VD0R", "PC0C", "PDTR", "ALSL", "MO_X", "MSLD", "TG0P",
};
constexpr Key kP64Sensors[] = {
    "TC0P", "TC0D", "TB0T", "TB1T", "TN0P", "Ts0P", "IC0C", "VC0C",
    "ID0R", "VD0R", "PC0C", "PCPC", "ALSL", "MO_X", "MSLD", "TG0D",
};
constexpr Key kP71eSensors[] = {
    "TC0P", "TC0D", "TC0C", "TC1C", "TG0P", "TG0D", "TG0H", "TB0T", "TB1T", "TB2T", "Ts0P",
    "Ts1P", "IC0C", "VC0C", "ID0R", "VD0R", "PC0C", "PDTR", "ALSL", "MO_X", "MSLD",
};
// Its last four are the discrete graphics' sensors.
constexpr Key kKovaMini3Sensors[] = {
    "TC0D", "TC0P", "TN0D", "TN0P", "TH0P", "TA0P", "TW0P", "TM0P", "IC0C", "VC0C", "IN0C",
    "VN0C", "ID0R", "VD0R", "PC0C", "PDTR", "IM0C", "VG0R", "TG0D", "TG0H", "IG0R",
};

// ---- Fan lists
constexpr Key kSideFans[] = {"Left side", "Right side"};
constexpr Key kSideFansLater[] = {"Left side", "Right Side"};
constexpr Key kExhaustFan[] = {"Exhaust"};
constexpr Key kMasterFan[] = {"Master"};
constexpr Key kDesktopFans[] = {"ODD", "HDD", "CPU"};
constexpr Key kRiserWorkstationFans[] = {"CPU_MEM", "IO", "EXHAUST", "PS"};
constexpr Key kWorkstationFans[] = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA"};
constexpr Key kSecondProcessorFans[] = {"BOOSTB"};

// ---- Board groups

// What changes with the machine while the table is built.
enum Adjustment : u8 {
  kFixed,
  kSecondProcessor,     // more than one processor: the second's sensors and fan too
  kIntegratedGpuAlone,  // the one integrated GPU: not the last four sensors
};

constexpr u32 kMaxGroupBoards = 5;

struct BoardGroup {
  const char *boards[kMaxGroupBoards];
  KeyList sensors;
  KeyList fans;
  SkipHook skipHook = nullptr;
  OptionalHook optionalHook = nullptr;
  Adjustment adjustment = kFixed;
};

constexpr BoardGroup kBoardGroups[] = {
    {{kBoardFolvaneR9_1, name_boards::kBoardFolvaneR9_2}, List(kFolvaneR9Sensors), List(kSideFans)},
    {{kBoardKova14_2, software_boards::kBoardOsVersionVariable},
     List(kKova14Sensors),
     List(kDesktopFans)},
    {.boards = {kBoardTarNex5_1Late},
     .sensors = List(kTarNex5LateSensors),
     .fans = List(kRiserWorkstationFans),
     .optionalHook = Q22_CheckForOptionalSensors},
    {.boards = {kBoardTarNex3_1, kBoardTarNex4_1, kBoardTarNex5_1, kBoardTarNex6_1,
                kBoardWorkstation2},
     .sensors = List(kTarNexSensors),
     .fans = List(kWorkstationFans),
     .skipHook = wq8_SkipSensors,
     .optionalHook = wq8_CheckForOptionalSensors,
     .adjustment = kSecondProcessor},
    {.boards = {kBoardWorkstation3, kBoardTarNex5_1Newer},
     .sensors = List(kTarNexRiserSensors),
     .fans = List(kRiserWorkstationFans),
     .optionalHook = Q47_CheckForOptionalSensors},
    {.boards = {kBoardKova9_1, kBoardKova10_1},
     .sensors = List(kKova9To10Sensors),
     .fans = List(kDesktopFans),
     .optionalHook = wq66_CheckForOptionalSensors},
    {.boards = {kBoardFolvane5_1, kBoardFolvane5_2},
     .sensors = List(kFolvane5Sensors),
     .fans = List(kExhaustFan),
     .skipHook = P80T_SkipSensors},
    {.boards = {kBoardKovaMini5_1},
     .sensors = List(kKovaMini5Sensors),
     .fans = List(kMasterFan),
     .skipHook = wq4_SkipSensors},
    {.boards = {first_look_boards::kBoardKova8_1},
     .sensors = List(kKova8Sensors),
     .fans = List(kDesktopFans),
     .skipHook = wq7_SkipSensors},
    {.boards = {kBoardFolvaneLum4_1},
     .sensors = List(kFolvaneLum4Sensors),
     .fans = List(kExhaustFan),
     .skipHook = wq33_SkipSensors},
    {.boards = {kBoardFolvaneR7_1},
     .sensors = List(kFolvaneR7Sensors),
     .fans = List(kSideFans),
     .skipHook = wq91g_SkipSensors},
    {.boards = {kBoardW14c},
     .sensors = List(kW14cSensors),
     .fans = List(kDesktopFans),
     .skipHook = Zv3_SkipSensors},
    {.boards = {kBoardP73e},
     .sensors = List(kP73eSensors),
     .fans = List(kSideFansLater),
     .skipHook = TCXr_SkipSensors},
    {.boards = {kBoardZv6e},
     .sensors = List(kZv6eSensors),
     .fans = List(kDesktopFans),
     .optionalHook = Zv5_CheckForOptionalSensors},
    {.boards = {capability_boards::kBoardKova15_1},
     .sensors = List(kKova15Sensors),
     .fans = List(kDesktopFans),
     .optionalHook = Zv9_CheckForOptionalSensors},
    {.boards = {kBoardP62},
     .sensors = List(kP62Sensors),
     .fans = List(kExhaustFan),
     .optionalHook = P18_CheckForOptionalSensors},
    {.boards = {kBoardP64},
     .sensors = List(kP64Sensors),
     .fans = List(kExhaustFan),
     .optionalHook = P18_CheckForOptionalSensors},
    {.boards = {kBoardP71e},
     .sensors = List(kP71eSensors),
     .fans = List(kSideFans),
     .optionalHook = P19_CheckForOptionalSensors},
    {.boards = {name_boards::kBoardKovaMini3_2},
     .sensors = List(kKovaMini3Sensors),
     .fans = List(kMasterFan),
     .adjustment = kIntegratedGpuAlone},
};
constexpr u32 kBoardGroupCount = sizeof kBoardGroups / sizeof kBoardGroups[0];
static_assert(kBoardGroupCount < kModelCheckConfigCount, "the last record stays empty");

// ---- Room for what the optional hooks append

struct OptionalRoom {
  OptionalHook hook;
  u16 room;
};
constexpr OptionalRoom kOptionalRooms[] = {
    {Q22_CheckForOptionalSensors, 8},   // the riser slots
    {Q47_CheckForOptionalSensors, 8},   // the riser slots
    {wq8_CheckForOptionalSensors, 8},   // the DIMM slots of both processors
    {wq66_CheckForOptionalSensors, 9},  // the graphics sensors
    {Zv5_CheckForOptionalSensors, 5},   // the drive sensors of both kinds
    {Zv9_CheckForOptionalSensors, 4},  {P18_CheckForOptionalSensors, 4},
    {P19_CheckForOptionalSensors, 4},
};

constexpr u16 OptionalRoomOf(OptionalHook hook) {
  for (const OptionalRoom &r : kOptionalRooms)
    if (r.hook == hook) return r.room;
  return 0;
}

// The integrated graphics chip whose machine has no discrete sensors.
constexpr char kIntegratedOnlyChip[] = "MCP7A GeForce";
constexpr u16 kDiscreteGpuSensorCount = 4;

constexpr u16 SensorRoomOf(const BoardGroup &group) {
  u16 room = group.sensors.count + OptionalRoomOf(group.optionalHook);
  if (group.adjustment == kSecondProcessor) room += u16(List(kTarNexSecondProcessorSensors).count);
  return room;
}
constexpr u16 FanRoomOf(const BoardGroup &group) {
  u16 room = group.fans.count;
  if (group.adjustment == kSecondProcessor) room += u16(List(kSecondProcessorFans).count);
  return room;
}

constexpr bool GroupsAreWhole() {
  u32 sensorRoom = 0, fanRoom = 0;
  for (const BoardGroup &group : kBoardGroups) {
    if (!group.boards[0] || !group.sensors.count || !group.fans.count) return false;
    if (group.optionalHook && !OptionalRoomOf(group.optionalHook)) return false;
    if (group.adjustment == kIntegratedGpuAlone) {
      const Key *last = group.sensors.keys + group.sensors.count - kDiscreteGpuSensorCount;
      if (group.sensors.count < kDiscreteGpuSensorCount || last[0].id != HwListIndex("VG0R") ||
          last[1].id != HwListIndex("TG0D") || last[2].id != HwListIndex("TG0H") ||
          last[3].id != HwListIndex("IG0R"))
        return false;
    }
    sensorRoom += SensorRoomOf(group);
    fanRoom += FanRoomOf(group);
  }
  return sensorRoom <= kSensorConfigItemCapacity && fanRoom <= kFanConfigItemCapacity;
}
static_assert(GroupsAreWhole(),
              "every group has boards, sensors, fans and the room its hook needs, and the "
              "item copies hold them all");

constexpr u16 kSensorClassId = u16(HwListIndex("Sensor"));
constexpr u16 kMotorClassId = u16(HwListIndex("Motor"));
constexpr u16 kLocationPropertyId = u16(HwListIndex("location"));

u16 BoardCountOf(const BoardGroup &group) {
  u16 count = 0;
  while (count < kMaxGroupBoards && group.boards[count]) ++count;
  return count;
}

// Copies list to items, unfound; returns the number copied.
u16 CopyKeys(ExpectedItem *items, const KeyList &list) {
  for (u32 i = 0; i < list.count; ++i) {
    items[i].hwListId = list.keys[i].id;
    items[i].found = 0;
  }
  return list.count;
}

// Clears items from..room, the room left for appended entries.
void ClearRoom(ExpectedItem *items, u16 from, u16 room) {
  for (u32 i = from; i < room; ++i) {
    items[i].hwListId = 0;
    items[i].found = 0;
  }
}

void StartConfig(ModelCheckConfig *config, const BoardGroup &group, u16 classId) {
  config->boardIdCount = BoardCountOf(group);
  config->boardIds = group.boards;
  config->matched = 0;
  config->classId = classId;
  config->propertyId = kLocationPropertyId;
  config->optionalHook = nullptr;
  config->skipHook = nullptr;
}

void ClearConfig(ModelCheckConfig *config) {
  config->boardIdCount = 0;
  config->boardIds = nullptr;
  config->matched = 0;
  config->classId = 0;
  config->propertyId = 0;
  config->expectedCount = 0;
  config->items = nullptr;
  config->optionalHook = nullptr;
  config->skipHook = nullptr;
  config->itemCapacity = 0;
}

u8 IntegratedGpuAlone() {
  return g->gpuCount == 1 &&
         gCoreFunction->CompareStrings(g->gpus[0].chipCode, kIntegratedOnlyChip) == 0;
}

}  // namespace

ModelCheckConfig *BuildSensorConfigurations() {
  ExpectedItem *next = g->sensorConfigItems;
  for (u32 i = 0; i < kBoardGroupCount; ++i) {
    const BoardGroup &group = kBoardGroups[i];
    ModelCheckConfig *config = &g->sensorConfigs[i];
    StartConfig(config, group, kSensorClassId);
    const u16 room = SensorRoomOf(group);
    u16 count = CopyKeys(next, group.sensors);
    u16 filled = count;
    if (group.adjustment == kSecondProcessor) {
      filled += CopyKeys(next + count, List(kTarNexSecondProcessorSensors));
      if (g->processorCount > 1) count = filled;
    } else if (group.adjustment == kIntegratedGpuAlone && IntegratedGpuAlone()) {
      count -= kDiscreteGpuSensorCount;
    }
    ClearRoom(next, filled, room);
    config->expectedCount = count;
    config->items = next;
    config->itemCapacity = room;
    config->skipHook = group.skipHook;
    config->optionalHook = group.optionalHook;
    next += room;
  }
  for (u32 i = kBoardGroupCount; i < kModelCheckConfigCount; ++i) ClearConfig(&g->sensorConfigs[i]);
  return g->sensorConfigs;
}

ModelCheckConfig *BuildFanConfigurations() {
  ExpectedItem *next = g->fanConfigItems;
  for (u32 i = 0; i < kBoardGroupCount; ++i) {
    const BoardGroup &group = kBoardGroups[i];
    ModelCheckConfig *config = &g->fanConfigs[i];
    StartConfig(config, group, kMotorClassId);
    const u16 room = FanRoomOf(group);
    u16 count = CopyKeys(next, group.fans);
    if (group.adjustment == kSecondProcessor) {
      u16 extra = CopyKeys(next + count, List(kSecondProcessorFans));
      if (g->processorCount > 1) count += extra;
    }
    config->expectedCount = count;
    config->items = next;
    config->itemCapacity = room;
    next += room;
  }
  for (u32 i = kBoardGroupCount; i < kModelCheckConfigCount; ++i) ClearConfig(&g->fanConfigs[i]);
  return g->fanConfigs;
}
