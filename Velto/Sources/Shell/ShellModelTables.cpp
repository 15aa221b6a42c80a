#include "ShellModelTables.h"

#include "ToolState.h"

const char *const kBoardsWithoutStatusLightCall[2] = {
    "Vek-3C07A91E55D2B640",
    "Vek-81F4C2D9",
};

const char *const kBoardsWithOsVersionVariable[1] = {
    "Vek-6B2E0F7A19C4D853",
};

u8 BoardInList(const char *const *list, u32 count) {
  if (g->boardIdLength == 0) return 0;
  for (u32 i = 0; i < count; ++i)
    if (gCoreFunction->CompareStringsN(g->boardId, list[i], g->boardIdLength) == 0) return 1;
  return 0;
}
