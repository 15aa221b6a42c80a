// The memory window's rows and their DATA lines.
#pragma once

#include "ToolState.h"

// Size class of the modules: -1 none, 1 all below 1024 MB, 0 all 1024 MB or
// more, 2 mixed.
i32 isMBSize();
// 1 when location names one of the modules the memory tests reported failing.
i32 MemoryError(const char *location);
// Returns the y below the last row; state and flag are not used.
i32 AddMemory_HWConfig(ModulePictureRecord *record, i32 y, i32 state, i32 flag);
