// Service-plan model names. The working copy is what every lookup reads; it
// holds, row by row, the board the constant table's row resolves to and the
// row's final name, an override and a decoded model code included. A row
// whose board column is empty never matches.
//
// Model code, by position: 0 'F'; 2 the family; 3 used by the suffix form;
// 4 the season; 6 the size; 7 the graphics wording; 8 and 9 the year after
// "20", or 'F' at 8 for the suffix form, whose letter 9 and 10 choose.
#include "ServicePlanNames.h"

#include "ModelTables.h"
#include "TextFields.h"
#include "ToolState.h"

SheltraNames *sSheltraNames;

namespace {

constexpr u64 kWorkingCopySize = u64(kSheltraNameRows) * sizeof(SheltraNames);
constexpr u64 kShortestCode = 10;
constexpr u64 kLongestCode = 11;
constexpr u16 kLongestOldBoardId = 14;  // the older identifiers have 12 characters

bool AllocateWorkingCopy() {
  sSheltraNames = static_cast<SheltraNames *>(gCoreFunction->AllocateMemory(kWorkingCopySize));
  if (!sSheltraNames) return false;
  memset(sSheltraNames, 0, kWorkingCopySize);
  return true;
}

// A non-empty board column equal to boardId.
bool BoardOfRow(const SheltraNames &row, const char *boardId) {
  return row.boardId[0] && boardId && gCoreFunction->CompareStrings(row.boardId, boardId) == 0;
}

// The board a marker column ('1', '2', ...) stands for, or null.
const char *MarkerBoard(const char *column) {
  if (column[0] < '1' || column[1] != 0) return nullptr;
  u32 marker = u32(column[0] - '1');
  return marker < kSheltraMarkerBoardCount ? kSheltraMarkerBoards[marker] : nullptr;
}

// 10 or 11 characters, 'F' first, no blank.
bool IsModelCode(const char *code, u64 length) {
  if (length < kShortestCode || length > kLongestCode || !Str0Cmp(code, "F")) return false;
  for (u64 i = 0; i < length; ++i)
    if (code[i] == ' ') return false;
  return true;
}

// The code's character at position, 0 past its end.
char At(const char *code, u64 length, u64 position) {
  return position < length ? code[position] : 0;
}

const char *FamilyText(const SheltraFamily *families, u32 count, char code) {
  for (u32 i = 0; i < count; ++i)
    if (families[i].code == code) return families[i].text;
  return nullptr;
}

const char *SizeWord(char size) {
  switch (size) {
    case '1':
      return "13-inch";
    case '2':
      return "11-inch";
    case '3':
      return "15-inch";
    case '4':
      return "17-inch";
    case '5':
      return "27-inch";
    case '6':
      return "21.5-inch";
    case '7':
      return "20-inch";
    case '8':
      return "24-inch";
    case '9':
      return "Crispa";
    default:
      return "";
  }
}

const char *SeasonWord(char season) {
  switch (season) {
    case '2':
      return "Early";
    case '3':
      return "Mid";
    case '4':
      return "Late";
    default:
      return "";
  }
}

// The suffix form's letter, from position 9.
char SuffixLetter(char c) {
  switch (c) {
    case '1':
      return 'K';
    case '2':
      return 'J';
    case '3':
      return 'D';
    default:
      return 'M';
  }
}

constexpr char kLowestDigit[] = "0";
constexpr char kHighestDigit[] = "9";
constexpr i32 kLetterBase = 96;  // n + 96: 'a' for 1, 's' for 19

}  // namespace

u8 Str0Cmp(const char *a, const char *b) { return a[0] == b[0]; }

u8 Str1Cmp(const char *a, const char *b) { return a[1] == b[0]; }

i32 StrPostFix(const char *low, const char *high, const char *c) {
  if (low[0] <= c[0] && c[0] <= high[0]) return c[0] - '0';
  return c[0] == 'A' ? 19 : 0;
}

i32 SetBlackName(char *out, const char *code, i32 row) {
  const u64 length = gCoreFunction->StringLength(code);
  if (!IsModelCode(code, length)) return 0;
  auto at = [&](u64 position) { return At(code, length, position); };

  const char family = at(2);
  if (const char *name = FamilyText(kSheltraFamilyNames, kSheltraFamilyNameCount, family)) {
    CopyToField(out, kSheltraTextSize, name);
    return 1;
  }
  const char *prefix = FamilyText(kSheltraFamilyPrefixes, kSheltraFamilyPrefixCount, family);
  if (!prefix) prefix = "";
  const char *size = SizeWord(at(6));
  // The season's blank stands between a size and a season word only.
  const char *seasonWord = SeasonWord(at(4));
  char season[8];
  gCoreFunction->FormatString(season, sizeof season, "%s%s",
                              seasonWord[0] && at(6) != '0' ? " " : "", seasonWord);

  if (at(8) != 'F') {
    const char year[3] = {at(8), at(9), 0};
    const char *format = "%s%s%s 20%s)";
    if (at(7) == '1')
      format = "%s%s,%s 20%s)";
    else if (at(7) == '2')
      format = "%s%s, Integrated GPU only,%s 20%s)";
    else if (at(7) == '3')
      format = "%s%s, Discrete GPU,%s 20%s)";
    gCoreFunction->FormatString(out, kSheltraTextSize, format, prefix, size, season, year);
    return 1;
  }

  const char letter = SuffixLetter(at(9));
  const char last[2] = {at(10), 0};
  const i32 n = StrPostFix(kLowestDigit, kHighestDigit, last);
  if (n == 0)
    gCoreFunction->FormatString(out, kSheltraTextSize, "%s%s%s %c%c%c)", prefix, size, season,
                                letter, at(3), at(4));
  else
    gCoreFunction->FormatString(out, kSheltraTextSize, "%s%s%s %c%c%c%c)", prefix, size, season,
                                letter, at(3), at(4), char(n + kLetterBase));
  if (sSheltraNames && row >= 0 && u32(row) < kSheltraNameRows) sSheltraNames[row].mark = 1;
  return 1;
}

void RebuildSheltraNames(const SheltraNames *table, const char *boardId, char *out) {
  if (!sSheltraNames && !AllocateWorkingCopy()) return;
  const char *overrideName = g->servicePlanNameOverride;
  for (u32 i = 0; i < kSheltraNameRows; ++i) {
    const SheltraNames &row = table[i];
    SheltraNames &copy = sSheltraNames[i];
    if (Str0Cmp(row.boardId, "V"))
      CopyToField(copy.boardId, row.boardId);
    else if (const char *marked = MarkerBoard(row.boardId))
      CopyToField(copy.boardId, marked);

    const bool machineRow = BoardOfRow(copy, boardId);
    const char *source = overrideName[0] && machineRow ? overrideName : row.name;
    if (!SetBlackName(copy.name, source, i32(i))) CopyToField(copy.name, source);
    if (machineRow) CopyToField(out, kServicePlanNameSize, copy.name);
  }
}

void ResetSheltraName(const char *boardId, char *out) {
  RebuildSheltraNames(kSheltraNameTable, boardId, out);
}

i32 GetSheltraName(const char *boardId, char *out) {
  if (!sSheltraNames) {
    ResetSheltraName(boardId, out);
    if (!sSheltraNames) return kSheltraNoName;
  }
  const SheltraNames *row = nullptr;
  for (u32 i = 0; i < kSheltraNameRows && !row; ++i)
    if (BoardOfRow(sSheltraNames[i], boardId)) row = &sSheltraNames[i];

  const char *gatewayName = g->marketingNames.gatewayServicePlanName;
  const bool fromGateway = g->marketingNamesLoaded && gatewayName[0];
  const bool undefined = fromGateway && gCoreFunction->FindString(gatewayName, "??");
  if (row) {
    if (undefined) {
      gCoreFunction->DebugPrint("Undefined Gateway Sheltra name found: %d [%s]\n",
                                g->marketingNamesLoaded, gatewayName);
      CopyToField(out, kServicePlanNameSize, row->name);
      return kSheltraUndefinedGateway;
    }
    if (fromGateway) {
      CopyToField(out, kServicePlanNameSize, gatewayName);
      return kSheltraGatewayName;
    }
    if (IsMachineSupportedByServer())
      gCoreFunction->DebugPrint("No Gateway Sheltra name found: %d [%s]\n", g->marketingNamesLoaded,
                                gatewayName);
    CopyToField(out, kServicePlanNameSize, row->name);
    return kSheltraTableName;
  }
  // An undefined gateway name is never used.
  if (fromGateway && !undefined) {
    CopyToField(out, kServicePlanNameSize, gatewayName);
    return kSheltraGatewayOnly;
  }
  return kSheltraNoName;
}

u8 IsMachineSupportedByServer() {
  if (g->boardIdLength <= kLongestOldBoardId) return 0;
  if (ModelInFamily("TarNex")) return 0;
  return !BoardInBoardList(kBoardsUnknownToServer);
}
