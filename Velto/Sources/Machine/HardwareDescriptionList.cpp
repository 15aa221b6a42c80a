// The hardware-description list. The common entries come from the key
// table (HwListKeys.h); sensor entries get the description
// "<kind> (<key>) -- <place>" with the place text of the model tables; board
// blocks then rewrite or add sensor entries for particular boards.
#include "HardwareDescriptionList.h"

#include "BatteryProperties.h"
#include "HwListKeys.h"
#include "ModelTables.h"
#include "TextFields.h"

namespace {

// The lookup compares through a work text of this size.
constexpr u64 kWorkTextSize = 256;

// Kind word of a sensor key's description.
const char *SensorKindWord(const char *key) {
  struct Named {
    const char *key;
    const char *kind;
  };
  static constexpr Named kNamed[] = {
      {"B0AC", "Current"},         {"PB1R", "Current"},
      {"ALSL", "Photometer"},      {"ALV0", "Photometer"},
      {"MO_X", "Accelerometer"},   {"MSC0", "CalibrationKeys"},
      {"MSC1", "CalibrationKeys"}, {"MSC2", "CalibrationKeys"},
      {"MSC3", "CalibrationKeys"}, {"MSLD", "Misc"},
  };
  for (const Named &n : kNamed)
    if (gCoreFunction->CompareStrings(key, n.key) == 0) return n.kind;
  switch (key[0]) {
    case 'V':
      return "Voltage";
    case 'I':
      return "Current";
    case 'P':
      return "Power";
    default:
      return "Temperature";  // 'T', and the digital thermal sensor "mDTS0"
  }
}

void WriteSensorEntry(u32 index, const char *key, const char *place) {
  HwListEntry *entry = &g->hwList[index];
  CopyToField(entry->key, key);
  gCoreFunction->FormatString(entry->description, sizeof entry->description, "%s (%s) -- %s",
                              SensorKindWord(key), key, place);
}

void WriteCommonEntries() {
  u32 place = 0;
  for (const HwListKey &k : kHwListKeys) {
    if (k.description) {
      CopyTeskStringList(&g->hwList[k.index], k.key, k.description);
      continue;
    }
    // The place texts stand in list order; a key without its place keeps the bare key.
    if (place < kSensorPlaceTextCount &&
        gCoreFunction->CompareStrings(kSensorPlaceTexts[place].key, k.key) == 0) {
      WriteSensorEntry(k.index, k.key, kSensorPlaceTexts[place].place);
      ++place;
    } else {
      CopyTeskStringList(&g->hwList[k.index], k.key, k.key);
    }
  }
}

void ApplyWrites(const HwListWrites &writes) {
  for (u32 i = 0; i < writes.count; ++i) {
    const HwListBoardWrite &w = writes.writes[i];
    if (w.index < kHwListEntryCount) WriteSensorEntry(w.index, w.key, w.place);
  }
}

u8 BlockApplies(const HwListBoardBlock &block) {
  return BoardInBoardList(block.boards) || (block.family && ModelInFamily(block.family));
}

void ApplyBoardBlocks() {
  for (u32 c = 0; c < kHwListBlockChainCount; ++c) {
    const HwListBlockChain &chain = kHwListBlockChains[c];
    for (u32 b = 0; b < chain.count; ++b) {
      const HwListBoardBlock &block = chain.blocks[b];
      if (!BlockApplies(block)) continue;
      ApplyWrites(block.writes);
      ApplyWrites(BoardInBoardList(block.nestedBoards) ? block.nestedWrites : block.otherWrites);
      break;
    }
  }
}

// The lookup reads '-' and '_' as one character.
char Folded(char c) { return c == '-' ? '_' : c; }

// A short key (up to four characters) matches an entry that begins with it.
u8 ShortKeyMatches(const char *work, const char *entryKey) {
  if (Folded(work[0]) != Folded(entryKey[0]) || Folded(work[1]) != Folded(entryKey[1])) return 0;
  for (u32 i = 2; i < 4; ++i)
    if (work[i] && Folded(work[i]) != Folded(entryKey[i])) return 0;
  return 1;
}

}  // namespace

void CopyTeskStringList(HwListEntry *entry, const char *key, const char *description) {
  CopyToField(entry->key, key);
  CopyToField(entry->description, description);
}

void InitTeskStrings() {
  InitializeBatteryData();
  WriteCommonEntries();
  ApplyBoardBlocks();
}

void GetHWListDescriptionPtr(char **description, const char *key, i32 *index) {
  if (!key) return;
  u64 length = gCoreFunction->StringLength(key);
  if (length >= kWorkTextSize) return;  // longer than the work text: no match
  // Zero beyond the key's end, so the short-key test may read four characters.
  char work[kWorkTextSize] = {};
  gCoreFunction->CopyString(work, key);
  for (u32 i = 0; i < kHwListEntryCount; ++i) {
    const char *entryKey = g->hwList[i].key;
    u8 match = length <= 4 && ShortKeyMatches(work, entryKey);
    if (!match) match = HwListKeysEqual(work, entryKey);
    if (match) {
      *description = g->hwList[i].description;
      if (index) *index = i32(i);
      return;
    }
  }
}
