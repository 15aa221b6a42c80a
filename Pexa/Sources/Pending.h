// Functions the shared Velto sources Pexa compiles call whose Pexa versions
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "ToolState.h"

// Machine knowledge and hardware profile.
// Writes the service-plan name of boardId into name; 0 when none is known.
i32 GetSheltraName(const char *boardId, char *name);
// Rebuilds the service-plan name table and writes the name of boardId.
void ResetSheltraName(const char *boardId, char *name);

// Battery and adapter property tables.
void GetBatteryProperties();
void GetAdapterProperties();
// 1 when the charger is connected, 0 when not, -1 when that does not read.
i32 ChargerConnected();
// 1 when a battery reports its charge state or its full capacity, and a
// reserve above 100.
u8 BatteryExists();
// The battery's capacity, -1 when it does not read.
i32 GetCapacity();
// On the charge-control boards: 1 when charging is disabled, 0 when not, -1
// when that does not read; 0 on every other board.
i32 IsChargingDisabled();
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
i32 IsLatchet2();
