// Model data of the machine knowledge: board lists and per-model texts.
// Every list stands here once, under its own name, for every part of the
// tool that consults it.
#pragma once

#include "TeskTypes.h"

// A list of board identifiers, compared over the machine's boardIdLength.
struct BoardList {
  const char *const *boards;
  u32 count;
};

// 1 when the machine's board identifier is one of the list's.
u8 BoardInBoardList(const BoardList &list);
// 1 when the machine's model identifier begins with family (over its length).
u8 ModelInFamily(const char *family);

// ---- Hardware-description list

// Place text of one sensor entry: what the sensor measures or where it sits.
struct SensorPlaceText {
  const char *key;
  const char *place;
};
// One record per sensor entry of the common list, in list order.
extern const SensorPlaceText kSensorPlaceTexts[];
extern const u32 kSensorPlaceTextCount;

// One board-specific write: the sensor entry at index gets key and the
// sensor description built from place.
struct HwListBoardWrite {
  u16 index;
  const char *key;
  const char *place;
};

struct HwListWrites {
  const HwListBoardWrite *writes;
  u32 count;
};

// A board block applies when the board is in boards, or the model is of
// family (null: no family). Its own writes come first; then, when the board
// is also in nestedBoards, nestedWrites, else otherWrites.
struct HwListBoardBlock {
  BoardList boards;
  const char *family;
  HwListWrites writes;
  BoardList nestedBoards;
  HwListWrites nestedWrites;
  HwListWrites otherWrites;
};

// The blocks of one chain are tried in order; only the first that applies runs.
struct HwListBlockChain {
  const HwListBoardBlock *blocks;
  u32 count;
};
// The chains run one after the other, each on its own.
extern const HwListBlockChain kHwListBlockChains[];
extern const u32 kHwListBlockChainCount;

// ---- Device lookups

// Workstation boards whose ECC modules keep the first set of slot entries.
extern const BoardList kBoardsWithoutEccSlotShift;

// ---- Start-up probe

// Boards whose hardware needs time before it can be probed.
extern const BoardList kBoardsNeedingProbeTime;
