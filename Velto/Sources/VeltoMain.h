// Velto's start-up sequence and main loop.
#pragma once

#include "ToolState.h"

// The body of the module's main: the start-up sequence, then the main loop.
i32 VeltoMain(i32 argc, void *argv);
void InitVelto_Globals();
void AdjustDone();
