// The SD card, built-in input device and optical drive module drivers: each
// compares what the hardware profile found with what the model should have
// and sends one tool-made verdict; each takes the shared icon cursor.
#pragma once

#include "ToolState.h"

void DoSDCardTests(i32 *x, i32 *y);
void DoOrlimUSBTests(i32 *x, i32 *y);
void DoOpticalDriveTests(i32 *x, i32 *y);
