// The board test of the model rules.
#include "ModelRules.h"

#include "ToolState.h"

u8 BoardIsListed(const char *listed, u64 listedLength) {
  const u16 length = g->boardIdLength;
  // A listed text need not be terminated, so one shorter than the machine's identifier is refused
  // before the comparison could run past its end.
  if (length == 0 || !listed || listedLength < length) return 0;
  return gCoreFunction->CompareStringsN(listed, g->boardId, length) == 0;
}

u8 BoardInList(const char *const *list, u32 count) {
  for (u32 i = 0; i < count; ++i)
    if (list[i] && BoardIsListed(list[i], gCoreFunction->StringLength(list[i]))) return 1;
  return 0;
}

u8 BoardInListExact(const char *const *list, u32 count) {
  // Without this test an empty listed entry would equal an empty board identifier.
  if (!g->boardId[0]) return 0;
  for (u32 i = 0; i < count; ++i)
    if (list[i] && gCoreFunction->CompareStrings(list[i], g->boardId) == 0) return 1;
  return 0;
}
