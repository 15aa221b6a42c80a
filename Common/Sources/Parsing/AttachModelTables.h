// Model data of the support library: the boards on which attaching tests
// and the profile window's texts differ. Velto's only.
#pragma once

#include "TeskTypes.h"

#if TOOL_VELTO
// Boards whose "ThermalInterface" package takes only the first device found.
extern const char *const kFirstThermalInterfaceBoards[];
extern const u32 kFirstThermalInterfaceBoardCount;

// The board whose processor speeds are shown as their marketed figures.
extern const char *const kSpeedBandBoards[];
extern const u32 kSpeedBandBoardCount;
#endif
