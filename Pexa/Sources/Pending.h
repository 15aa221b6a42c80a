// Functions the shared machine-knowledge sources call in Pexa whose own
// sources are not written yet; Pending.cpp gives each the least its caller
// needs. When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "ToolState.h"

// The machine runs with the server personality.
u8 isServerBitSet();
// Writes the service-plan name of boardId into name; 0 when none is known.
i32 GetSheltraName(const char *boardId, char *name);
// Rebuilds the service-plan name table and writes the name of boardId.
void ResetSheltraName(const char *boardId, char *name);
// Builds the hardware profile from the probed device list.
void FirstLookProfile();
