// The override tables the preferences file fills: key/value pairs that
// replace values the tool would otherwise read.
#pragma once

#include "TeskTypes.h"

constexpr u32 kOverrideKeySize = 256;
constexpr u32 kOverrideValueSize = 264;
constexpr u32 kOverridePairCapacity = 20;
constexpr u32 kOverrideSuiteCapacity = 100;

struct OverrideEntry {
  char key[kOverrideKeySize];
  char value[kOverrideValueSize];
};
static_assert(sizeof(OverrideEntry) == 520);
static_assert(offsetof(OverrideEntry, value) == 256);

struct OverrideTable {
  u32 count;
  OverrideEntry entries[kOverridePairCapacity];
};
static_assert(offsetof(OverrideTable, entries) == 4);
static_assert(sizeof(OverrideTable) == 4 + 20 * 520);
