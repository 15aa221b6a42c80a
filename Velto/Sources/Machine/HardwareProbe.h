// The start-up hardware probe: the host probes the machine, then the tool
// reads its identity, gathers the first-look profile, logs the override and
// toolkit versions, and builds the hardware-description list.
#pragma once

#include "ToolState.h"

// Runs once at start-up. Returns 0; the host probe's status when it failed
// (or 0x80000009 when the host made no device list), with nothing after it
// done; or the error of reading "bof-version" other than "not found", with
// every step done. Start-up ends on any non-zero result.
i32 DoTeskProbe();
