// The GPU and processor windows' rows and their DATA lines.
#pragma once

#include "ToolState.h"

void AddGPU_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
void AddProcessorHWConfig(ModulePictureRecord *record, i32 y, i32 state);
