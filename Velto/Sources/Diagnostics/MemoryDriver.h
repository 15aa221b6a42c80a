// The memory module driver and the memory white list check.
#pragma once

#include "ToolState.h"

// Checks each memory module's vendor against the white list and sets
// nonOriginalDimmCount. -1 without memory module records, the load status
// when the white list cannot be loaded, else 0.
i32 Do3rdPartyMemoryCheck();

// The white list check, then the host memory package; takes the shared icon
// cursor.
void DoMemoryTests(i32 *x, i32 *y);
