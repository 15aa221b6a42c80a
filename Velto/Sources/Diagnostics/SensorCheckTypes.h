// The records of the sensor and fan existence check: expected entries, the
// per-model configurations and their hooks, and the capacities of the
// check's result lists.
#pragma once

#include "TeskTypes.h"

// One expected sensor or fan: an index of the hardware-description list
// (a sensor's controller key, a fan's location word).
struct ExpectedItem {
  i32 hwListId;
  u8 found;  // a machine record matched this entry
};

struct ModelCheckConfig;

// Marks further machine sensors as accounted, adding their number to
// *accounted; returns 0.
typedef i32 (*SkipHook)(i32 *accounted);
// Under hardware conditions appends optional entries to config and matches
// them, adding to *unfound the appended entries no machine record matched;
// returns 0.
typedef i32 (*OptionalHook)(ModelCheckConfig *config, i32 *unfound, i32 *accounted);

struct ModelCheckConfig {
  u16 boardIdCount;
  const char *const *boardIds;
  u8 matched;
  u16 classId;     // "Sensor" or "Motor"
  u16 propertyId;  // "location"
  u16 expectedCount;
  ExpectedItem *items;  // room for expectedCount entries and all the optional hook can add
  OptionalHook optionalHook;
  SkipHook skipHook;
  u16 itemCapacity;  // room of items; an append beyond it is refused
};

// Configurations of each table, the last one empty.
constexpr u32 kModelCheckConfigCount = 89;
// Room of the writable item copies of both tables.
constexpr u32 kSensorConfigItemCapacity = 4096;
constexpr u32 kFanConfigItemCapacity = 512;
// Room of each missing or unexpected sensor list, and of each fan list.
constexpr u32 kSensorCheckListSize = 20;
constexpr u32 kFanCheckListSize = 12;
// Room of the scratch list of the drive-type conditions.
constexpr u32 kSkipSensorListSize = 12;
