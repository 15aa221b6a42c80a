// The hard-drive window's rows and their DATA lines.
#pragma once

#include "ToolState.h"

// Returns the y below the last row; state and flag are not used.
i32 AddHardDrive_HWConfig(ModulePictureRecord *record, i32 y, i32 state, i32 flag);
// out = size in gigabytes as terabytes; returns 1 when converted. out has
// room for 64 bytes.
u8 CreateTBString(const char *size, char *out);
