// The graphics-processor presence driver and the processor module driver;
// each takes the shared icon cursor.
#pragma once

#include "ToolState.h"

void DoGPUTests(i32 *x, i32 *y);
void DoProcessorTests(i32 *x, i32 *y);
