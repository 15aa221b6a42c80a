// Helpers for tests that run tool code in-process against the emulator.
#pragma once

#include "Emulator.h"
#include "ToolState.h"

namespace testing_support {

// Points gCoreFunction at the emulator's table.
void UseEmulatorHost();

// Allocates a zeroed state record into g (freed by FreeToolState or at exit).
ToolState *NewToolState();
void FreeToolState();

}  // namespace testing_support
