// The processor speed text. There is no floating point: the decimals are
// the remainder of an integer division, written with as many digits as it
// needs. The suffix is chosen by board (model data) from the speed in tens
// of MHz, whichever unit the speed came in.
#include "ProcessorSpeedText.h"

#include "ModelTables.h"
#include "TextFields.h"
#include "ToolState.h"

namespace {

// Speeds above this are in MHz, the others in tens of MHz.
constexpr i32 kLargestTensSpeed = 999;

enum TurboGroup : u8 { eGroupA, eGroupB, eGroupC };

// What a turbo row needs beside its group and speed.
enum TurboCondition : u8 {
  eAlways,
  eOnC2,     // a group C board of subgroup C2
  eNotOnC2,  // a group C board outside C2
  eBrandI7,  // the brand text names a Core i7
  eBrandNotI7,
  ePlanOverride,  // a variant rule set a service-plan name
  eNoPlanOverride,
};

// group, speed in tens of MHz, condition, turbo speed: whole GHz and tenths.
struct TurboRow {
  TurboGroup group;
  u16 speed;
  TurboCondition condition;
  u8 turboWhole;
  u8 turboTenths;
};

// Tried in order; the first row that holds gives the suffix.
// clang-format off
constexpr TurboRow kTurboRows[] = {
    {eGroupA, 220, eAlways,          3, 2},
    {eGroupA, 250, eAlways,          3, 5},
    {eGroupA, 280, eAlways,          3, 8},
    {eGroupA, 200, eAlways,          3, 0},
    {eGroupA, 260, eAlways,          3, 6},
    {eGroupA, 230, eAlways,          3, 3},

    {eGroupB, 240, eAlways,          2, 9},
    {eGroupB, 260, eAlways,          3, 1},
    {eGroupB, 280, ePlanOverride,    3, 3},
    {eGroupB, 280, eNoPlanOverride,  3, 2},
    {eGroupB, 300, eAlways,          3, 4},

    {eGroupC, 130, eOnC2,            2, 6},
    {eGroupC, 140, eOnC2,            2, 7},
    {eGroupC, 170, eOnC2,            3, 3},
    {eGroupC, 170, eNotOnC2,         2, 6},
    {eGroupC, 180, eAlways,          2, 8},
    {eGroupC, 200, eAlways,          3, 2},
    {eGroupC, 230, eAlways,          3, 3},
    {eGroupC, 240, eAlways,          3, 4},
    {eGroupC, 250, eAlways,          3, 1},
    {eGroupC, 260, eBrandI7,         3, 6},
    {eGroupC, 260, eBrandNotI7,      3, 2},
    {eGroupC, 270, eAlways,          3, 7},
    {eGroupC, 280, eAlways,          3, 8},
    {eGroupC, 290, eAlways,          3, 6},
    {eGroupC, 300, eAlways,          3, 7},
};
// clang-format on

// speed in tens of MHz, the word that follows it
struct CoreWordRow {
  u16 speed;
  const char *word;
};
constexpr CoreWordRow kCoreWords[] = {
    {270, " 12-core"},
    {300, " 8-core"},
    {350, " 6-core"},
    {370, " quad-core"},
};

constexpr u64 kSuffixSize = 64;

bool brandNamesCoreI7() {
  return gCoreFunction->FindString(g->processorBrandString, "Core(TM) i7") != nullptr;
}

bool holds(TurboCondition condition, bool onC2) {
  switch (condition) {
    case eAlways:
      return true;
    case eOnC2:
      return onC2;
    case eNotOnC2:
      return !onC2;
    case eBrandI7:
      return brandNamesCoreI7();
    case eBrandNotI7:
      return !brandNamesCoreI7();
    case ePlanOverride:
      return g->servicePlanNameOverride[0] != 0;
    case eNoPlanOverride:
      return g->servicePlanNameOverride[0] == 0;
  }
  return false;
}

void turboSuffix(TurboGroup group, i32 speedTens, char *suffix) {
  const bool onC2 = group == eGroupC && BoardInBoardList(kTurboGroupC2Boards);
  for (const TurboRow &row : kTurboRows) {
    if (row.group != group || row.speed != speedTens || !holds(row.condition, onC2)) continue;
    gCoreFunction->FormatString(suffix, kSuffixSize, " (Turbo Boost up to %d.%dGHz)",
                                i32(row.turboWhole), i32(row.turboTenths));
    return;
  }
}

void coreWordSuffix(i32 speedTens, char *suffix) {
  for (const CoreWordRow &row : kCoreWords) {
    if (row.speed == speedTens) {
      CopyToField(suffix, kSuffixSize, row.word);
      return;
    }
  }
}

// The suffix of this board for a speed in tens of MHz; empty on most boards.
void speedSuffix(i32 speedTens, char *suffix) {
  suffix[0] = 0;
  if (BoardInBoardList(kTurboGroupABoards))
    turboSuffix(eGroupA, speedTens, suffix);
  else if (BoardInBoardList(kTurboGroupBBoards))
    turboSuffix(eGroupB, speedTens, suffix);
  else if (BoardInBoardList(kTurboGroupCBoards))
    turboSuffix(eGroupC, speedTens, suffix);
  else if (BoardInBoardList(kCoreWordBoards))
    coreWordSuffix(speedTens, suffix);
}

// MHz: as many decimals as the remainder of the thousands needs, one at least.
void formatMHz(char *out, i32 speed, const char *unit) {
  const i32 whole = speed / 1000, remainder = speed % 1000;
  const u64 size = kProcessorSpeedTextSize;
  if (remainder == 0)
    gCoreFunction->FormatString(out, size, "%d.0%s", whole, unit);
  else if (remainder % 100 == 0)
    gCoreFunction->FormatString(out, size, "%d.%d%s", whole, remainder / 100, unit);
  else if (remainder % 10 == 0)
    gCoreFunction->FormatString(out, size, "%d.%02d%s", whole, remainder / 10, unit);
  else
    gCoreFunction->FormatString(out, size, "%d.%03d%s", whole, remainder, unit);
}

// Tens of MHz: as many decimals as the remainder of the hundreds needs, one at least.
void formatTens(char *out, i32 speed, const char *unit) {
  const i32 whole = speed / 100, remainder = speed % 100;
  const u64 size = kProcessorSpeedTextSize;
  if (remainder == 0)
    gCoreFunction->FormatString(out, size, "%d.0%s", whole, unit);
  else if (remainder % 10 == 0)
    gCoreFunction->FormatString(out, size, "%d.%d%s", whole, remainder / 10, unit);
  else
    gCoreFunction->FormatString(out, size, "%d.%02d%s", whole, remainder, unit);
}

}  // namespace

void ConvertProcessorSpeedToFloatSpeed(i32 speed, char *out, u8 unit) {
  const char *gatewayText = g->marketingNames.processorSpeedTextOverride;
  if (g->marketingNamesLoaded && gatewayText[0]) {
    CopyToField(out, kProcessorSpeedTextSize, gatewayText);
    return;
  }
  if (speed < 0) speed = 0;
  const char *unitText = unit ? " GHz" : "";
  i32 speedTens = speed;
  if (speed > kLargestTensSpeed) {
    formatMHz(out, speed, unitText);
    speedTens = speed / 10;
  } else {
    formatTens(out, speed, unitText);
  }

  char suffix[kSuffixSize];
  speedSuffix(speedTens, suffix);
  const u64 length = gCoreFunction->StringLength(out);
  CopyToField(out + length, kProcessorSpeedTextSize - length, suffix);
}
