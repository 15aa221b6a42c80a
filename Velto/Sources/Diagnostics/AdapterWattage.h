// The power adapter against the portable's wattage class and connector
// generation, and the adapter's one-line description.
#pragma once

#include "ToolState.h"

// Mismatch types: the adapter detected against the one the system expects.
enum AdapterMismatch : i32 {
  kAdapterMatches = 0,  // right wattage, or not decidable
  kAdapter60For85 = 1,
  kAdapter45For85 = 2,
  kAdapter45For60 = 3,
  kAdapter85For60 = 13,
  kAdapter85For45 = 14,
  kAdapter60For45 = 15,
};

bool is85WattSystem();
// The low-watt mismatch type (0 to 3) of an adapter reporting watt.
i32 IsLowWatt(const char *watt);
// The over-powered mismatch type (13 to 15), or the charger state.
i32 isHighWatt();
// The adapter's description into out (256 bytes) and its mismatch type;
// returns the charger state: 1 connected, -1 not connected or unknown.
i32 GetChargerConnectedStr(char *out, i32 *mismatch);
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
bool IsLatchet2();
// The adapter's revision; out is left alone when it has none.
void GetAdapterRevision(char *out);
// The adapter's wattage and serial number, "Not Available" without them.
void GetAdapterWattAndSerialNumber(char *watt, char *serial);
bool IsPreYear2008Battery();
