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
// 0 on a board that can tell a first-generation magnetic-connector adapter
// with such an adapter attached; 1 otherwise.
i32 IsLatchet2();
