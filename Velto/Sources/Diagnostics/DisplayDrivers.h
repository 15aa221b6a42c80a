// The display and camera module drivers; each takes the shared icon cursor.
#pragma once

#include "ToolState.h"

void DoDisplayTests(i32 *x, i32 *y);
void DoCameraTests(i32 *x, i32 *y);
