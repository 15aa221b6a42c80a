// Model data of the support library. Board identifiers are compared over the
// machine's boardIdLength (BoardInList).
#include "AttachModelTables.h"

#if TOOL_VELTO
// The workstation boards, whose processor packages share one thermal
// interface test.
const char *const kFirstThermalInterfaceBoards[] = {
    "Vek-F0A2C4E6",          // TarNex3,1
    "Vek-9B1D3F5A",          // TarNex4,1
    "Vek-E5A7C9B1",          // TarNex5,1
    "Vek-E51C9A3D7F0B2468",  // TarNex5,1, later board
    "Vek-3C5E7A9B1D2F4A6C",  // TarNex6,1
};
const u32 kFirstThermalInterfaceBoardCount =
    sizeof kFirstThermalInterfaceBoards / sizeof kFirstThermalInterfaceBoards[0];

const char *const kSpeedBandBoards[] = {
    "Vek-9B1D3F5A",  // TarNex4,1
};
const u32 kSpeedBandBoardCount = sizeof kSpeedBandBoards / sizeof kSpeedBandBoards[0];
#endif
