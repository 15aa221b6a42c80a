// One named property of the battery or adapter table, as last read from the
// host's device node.
#pragma once

#include "TeskTypes.h"

struct PropertyEntry {
  char name[256];   // the host property name
  char value[256];  // the text last read; emptied at the start of every read
  u8 valid;         // the last read delivered a usable value
  u8 numeric;       // the property's value is a number
};

// Entries of the adapter table; the last one has no name.
constexpr u32 kAdapterPropertyCount = 7;
