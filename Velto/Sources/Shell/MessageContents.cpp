// The TEXT-category contents. Every rule reads a bounded copy of the text
// and stops each search and skip at the copy's end; a value that would start
// past the end is empty. Capture lines are built in a local buffer and kept
// only when the list has a line and the store its bytes left.
#include "MessageContents.h"

#include "DataLines.h"
#include "MessageHandler.h"
#include "ProfileRecords.h"
#include "TdfRecords.h"
#include "TextFields.h"
#include "VerboseMode.h"

namespace {

// The battery data-log keys that become DATA lines.
struct BatteryDataKey {
  const char *key;
  i32 index;  // kNoIndex leaves the index column blank
  const char *unit;
};
// clang-format off
constexpr BatteryDataKey kBatteryDataKeys[] = {
    // key                           index     unit
    {"QMax cell 0",                  0,        "Unit_QMax_cell_0_mAh"},
    {"QMax cell 1",                  1,        "Unit_QMax_cell_1_mAh"},
    {"QMax cell 2",                  2,        "Unit_QMax_cell_2_mAh"},
    {"LT AC User Timer T1",          1,        "Unit_LT_AC_User_Timer_T1_seconds"},
    {"LT AC User Timer T2",          2,        "Unit_LT_AC_User_Timer_T2_seconds"},
    {"LT AC User Timer T3",          3,        "Unit_LT_AC_User_Timer_T3_seconds"},
    {"LT AC User Timer T4",          4,        "Unit_LT_AC_User_Timer_T4_seconds"},
    {"LT BMU Total Oper Time",       kNoIndex, "Unit_LT_BMU_Total_Oper_Time_seconds"},
    {"Lifetime Safety Stat",         kNoIndex, "Unit_Lifetime_Safety_Stat"},
    {"Lifetime Operation Stat",      kNoIndex, "Unit_Lifetime_Operation_Stat"},
    {"Lifetime Charging Stat",       kNoIndex, "Unit_Lifetime_Charging_Stat"},
    {"Lifetime Temp Max",            kNoIndex, "Unit_Lifetime_Temp_Max_C"},
    {"Lifetime Min Temp",            kNoIndex, "Unit_Lifetime_Min_Temp_C"},
    {"Lifetime Max Cell Voltage",    kNoIndex, "Unit_Lifetime_Max_Cell_Voltage_mV"},
    {"Lifetime Min Cell Voltage",    kNoIndex, "Unit_Lifetime_Min_Cell_Voltage_mV"},
    {"Lifetime Max Pack Voltage",    kNoIndex, "Unit_Lifetime_Max_Pack_Voltage_mV"},
    {"Lifetime Min Pack Voltage",    kNoIndex, "Unit_Lifetime_Min_Pack_Voltage_mV"},
    {"Lifetime Max Chg Current",     kNoIndex, "Unit_Lifetime_Max_Chg_Current_mA"},
    {"Lifetime Max Dsg Current",     kNoIndex, "Unit_Lifetime_Max_Dsg_Current_mA"},
    {"Lifetime Max Chg Power",       kNoIndex, "Unit_Lifetime_Max_Chg_Power_CW"},
    {"Lifetime Max Dsg Power",       kNoIndex, "Unit_Lifetime_Max_Dsg_Power_CW"},
    {"Lifetime Max AvgDsg Current",  kNoIndex, "Unit_Lifetime_Max_AvgDsg_Current_mA"},
    {"Lifetime Max AvgDsg Power",    kNoIndex, "Unit_Lifetime_Max_AvgDsg_Power_CW"},
    {"Lifetime Avg Temp",            kNoIndex, "Unit_Lifetime_Avg_Temp_C"},
    {"Cycle Count At QMax",          kNoIndex, "Unit_Cycle_Count_At_QMax"},
};
// clang-format on

// The status labels, tried in this order; the value starts valueOffset
// characters after the label's start.
struct StatusLabel {
  const char *label;
  u32 valueOffset;
  char (ToolState::*field)[kStatusValueSize];
};
constexpr StatusLabel kStatusLabels[] = {
    {"Sensor reading:", 16, &ToolState::currentReadingText},
    {"HighLimit:", 16, &ToolState::statusMessageText2},
    {"LowLimit:", 15, &ToolState::statusMessageText3},
};

// The messages of a controller key line that ends before a field's tab.
constexpr const char *kKeyLineEnds[] = {
    "Found unexpected HCU end to index search\n",     "Found unexpected HCU end to key search\n",
    "Found unexpected HCU end to bytes search\n",     "Found unexpected HCU end to type search\n",
    "Found unexpected HCU end to attribute search\n",
};

constexpr u32 kControllerDumpTest = 800;
constexpr u32 kControllerKeysTest = 801;
// The error rules look from here on: a rendered text's sender and time come first.
constexpr u64 kErrorSearchStart = 20;
// A text as the handler renders it; longer texts are read as their first 511 characters.
constexpr u64 kWorkTextSize = kMessageTextSize;
constexpr u32 kFanRenderSize = 256;
// A controller key line is read as its first 255 characters.
constexpr u64 kKeyLineSize = 256;
constexpr u64 kKeyIndexSize = 32;
constexpr u64 kKeyWideFieldSize = 64;    // key, attributes
constexpr u64 kKeyNarrowFieldSize = 32;  // bytes, type
constexpr u64 kKeyValueSize = 256;
// "eb\t-EVCT\t" lines: the value follows the marker, whatever stands before
// it (the text as the tool sees it opens with a quote).
constexpr char kEventCountMarker[] = "eb\t-EVCT\t";
// ":0x" lines: the key starts four characters before the marker and is nine
// long; the value starts six characters after the marker.
constexpr u64 kHexKeyBefore = 4;
constexpr u64 kHexKeyLength = 9;
constexpr u64 kHexValueAfter = 6;
// Fan texts: "current speed" and one more character lead to the measured
// speed; the limit comes 14 characters after the blanks behind it.
constexpr u64 kSpeedMarkerSkip = 14;
constexpr u64 kLimitSkip = 14;

static_assert(sizeof(ToolState::currentReadingText) == kStatusValueSize);
static_assert(sizeof(ToolState::statusMessageText2) == kStatusValueSize);
static_assert(sizeof(ToolState::statusMessageText3) == kStatusValueSize);
static_assert(sizeof(ToolState::failingDimmSlots) == kFailingDimmEntries * kDimmFieldSize);
static_assert(sizeof(ToolState::failingDimmParts) == kFailingDimmEntries * kDimmFieldSize);
static_assert(sizeof(ToolState::failingDimmNames) == kFailingDimmEntries * kDimmNameSize);
static_assert(sizeof(ToolState::hcuLogLines) / sizeof(char *) == kCaptureLineLimit);
static_assert(sizeof(ToolState::hcuLogTextStore) == kCaptureStoreSize);
static_assert(kFailingDimmLimit < kFailingDimmEntries);

u64 Length(const char *text) { return gCoreFunction->StringLength(text); }

bool Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

// Copies at most count characters of text into the field, cut to its size.
void CopyPart(char *field, u64 fieldSize, const char *text, u64 count) {
  CopyToField(field, count + 1 < fieldSize ? count + 1 : fieldSize, text);
}

// The first place from `from` up to `last` (both included) where the marker
// starts; false when there is none.
bool FindFrom(const char *text, u64 from, u64 last, const char *marker, u64 *at) {
  u64 length = Length(marker);
  for (u64 i = from; i <= last; ++i) {
    if (gCoreFunction->CompareStringsN(text + i, marker, length) == 0) {
      *at = i;
      return true;
    }
  }
  return false;
}

u64 SkipBlanks(const char *text, u64 at, u64 length) {
  while (at < length && text[at] == ' ') ++at;
  return at;
}

// The end of the word at `at`: the next blank, the next double quote when
// quoteEnds is set, or the end.
u64 WordEnd(const char *text, u64 at, u64 length, bool quoteEnds) {
  while (at < length && text[at] != ' ' && !(quoteEnds && text[at] == '"')) ++at;
  return at;
}

// The running test's block when it names its package and its test, else null.
const TestPair *RunningBlock(u64 pair) {
  const TestPair *running = RunningTestPair(pair);
  if (!running || !running->device || !running->device->package || !running->test) return nullptr;
  return running;
}

// Appends a finished line to the capture list while a line and its bytes
// remain; empty lines are not kept.
void AddCaptureLine(const char *line) {
  u64 length = Length(line);
  if (length == 0 || g->hcuLogLineCount >= kCaptureLineLimit) return;
  if (g->hcuLogTextUsed > kCaptureStoreSize || length + 1 > kCaptureStoreSize - g->hcuLogTextUsed)
    return;
  char *slot = g->hcuLogTextStore + g->hcuLogTextUsed;
  CopyToField(slot, length + 1, line);
  g->hcuLogLines[g->hcuLogLineCount++] = slot;
  g->hcuLogTextUsed += u32(length + 1);
}

// The value of the first status label found, without the text's last
// character (its closing quote); empty when the text ends before it.
void FileStatusLabel(const char *text) {
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  u64 length = Length(work);
  for (const StatusLabel &entry : kStatusLabels) {
    const char *label = gCoreFunction->FindString(work, entry.label);
    if (!label) continue;
    u64 start = u64(label - work) + entry.valueOffset;
    u64 count = start + 1 < length ? length - 1 - start : 0;
    char *field = g->*entry.field;
    if (count)
      CopyPart(field, kStatusValueSize, work + start, count);
    else
      field[0] = 0;
    return;
  }
}

// The module an error text of a memory test names after its TEXT="'.
void FindFailingModule(const char *text) {
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  u64 length = Length(work);
  constexpr u64 kQuoteAfter = 6;  // TEXT=" then the single quote
  u64 at;
  if (length < kQuoteAfter ||
      !FindFrom(work, kErrorSearchStart, length - kQuoteAfter, "TEXT=", &at))
    return;
  if (at + kQuoteAfter < length && work[at + kQuoteAfter] == '\'')
    FindAndSetDimmInfo(work + at + kQuoteAfter + 1);
}

void RecordDimm(const char *slot, const char *part, const char *name) {
  u32 n = g->failingDimmCount;
  if (n >= kFailingDimmLimit) return;
  CopyToField(g->failingDimmSlots[n], slot);
  CopyToField(g->failingDimmParts[n], part);
  CopyToField(g->failingDimmNames[n], name);
  g->failingDimmCount = n + 1;
}

u32 RecordedDimmCount() {
  return g->failingDimmCount < kFailingDimmLimit ? g->failingDimmCount : kFailingDimmLimit;
}

}  // namespace

// ---- The TEXT category

i32 Do_MSG_TEXT_CATEGORY(u64 pair, char *text, HostMessage *message) {
  if (!text || !message) return 0;
  if (message->code == kCodeTextStatus) {
    DoMessageStatus(pair, text);
  } else if (message->code == kCodeTextDebug) {
    CheckHCUDump(pair, text);
  } else if (message->code == kCodeTextError) {
    const TestPair *running = RunningBlock(pair);
    if (!running) return 0;
    const char *package = running->device->package->name;
    if (Same(package, "Memory"))
      FindFailingModule(text);
    else if (running->profileRecord && Same(package, "Motor"))
      LoadFanValues(pair, text, message);
  }
  return 0;
}

void DoMessageStatus(u64 pair, const char *text) {
#if !TOOL_PEXA
  if (pair == kBatteryDataLogPair) {
    AddBatteryData(text);
    return;
  }
  const TestPair *running = RunningBlock(pair);
  if (!running) return;
  if (running->test->testNumber == kControllerKeysTest) {
    OutputHCUKeys(text);
    return;
  }
#endif
  FileStatusLabel(text);
}

// ---- Controller dumps

void CheckHCUDump(u64 pair, const char *text) {
  const TestPair *running = RunningBlock(pair);
  if (g->hcuLogCapture != 1 || !running || running->test->testNumber != kControllerDumpTest) return;
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  u64 length = Length(work);
  const char *eventCounts = gCoreFunction->FindString(work, kEventCountMarker);
  const char *hex = gCoreFunction->FindString(work, ":0x");
  // Both line forms end in the text's closing quote.
  if (length) work[--length] = 0;
  char line[kLogLineSize];
  if (eventCounts) {
    const u64 valueAt = u64(eventCounts - work) + sizeof kEventCountMarker - 1;
    const char *value = valueAt < length ? work + valueAt : "";
    CreateStandardLogData(line, sizeof line, "DATA", "DUMP", kNoIndex, "HCU", "EVCT", "Unit_String",
                          value);
  } else if (hex) {
    u64 at = u64(hex - work);
    if (at < kHexKeyBefore || at + kHexValueAfter > length) return;
    char key[kHexKeyLength + 1];
    CopyPart(key, sizeof key, work + at - kHexKeyBefore, kHexKeyLength);
    CreateStandardLogData(line, sizeof line, "DATA", "DUMP", kNoIndex, "HCU", key, "Unit_String",
                          work + at + kHexValueAfter);
  } else {
    return;
  }
  AddCaptureLine(line);
}

void OutputHCUKeys(const char *text) {
  char copy[kKeyLineSize];
  CopyToField(copy, sizeof copy, text);
  const char *at = copy[0] == '"' ? copy + 1 : copy;
  if (TextStartsWith(at, "##**")) return;
  char index[kKeyIndexSize];
  char key[kKeyWideFieldSize];
  char bytes[kKeyNarrowFieldSize];
  char type[kKeyNarrowFieldSize];
  char attributes[kKeyWideFieldSize];
  char value[kKeyValueSize];
  struct KeyField {
    char *field;
    u64 size;
  } const fields[] = {
      {index, sizeof index},           {key, sizeof key},
      {bytes, sizeof bytes},           {type, sizeof type},
      {attributes, sizeof attributes},
  };
  static_assert(sizeof fields / sizeof fields[0] == sizeof kKeyLineEnds / sizeof kKeyLineEnds[0]);
  for (u32 i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
    const char *tab = gCoreFunction->FindString(at, "\t");
    if (!tab) {
      gCoreFunction->DebugPrint("%s", kKeyLineEnds[i]);
      return;
    }
    CopyPart(fields[i].field, fields[i].size, at, u64(tab - at));
    at = tab + 1;
  }
  const char *quote = gCoreFunction->FindString(at, "\"");
  CopyPart(value, sizeof value, at, quote ? u64(quote - at) : Length(at));
  char line[kLogLineSize];
  AddLogData4(line, sizeof line, "DATA", "DUMP", i32(gCoreFunction->StringToInteger(index)), "HCU",
              key, "Unit_String", attributes, "Unit_Int", bytes, "Unit_String", type, "Unit_String",
              value, 1);
  AddCaptureLine(line);
}

// ---- Failing memory modules

void FindAndSetDimmInfo(const char *text) {
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  u32 recorded = RecordedDimmCount();
  // "Unknown" alone: the rest of the text is its closing quote, or nothing.
  if (TextStartsWith(work, "Unknown") && (work[7] == '\'' || work[7] == 0)) {
    for (u32 i = 0; i < recorded; ++i)
      if (Same(g->failingDimmNames[i], "Unknown")) return;
    RecordDimm("", "", "Unknown");
    return;
  }
  const char *quote = gCoreFunction->FindString(work, "'");
  u64 end = quote ? u64(quote - work) : Length(work);
  const char *slash = gCoreFunction->FindString(work, "/");
  if (!slash || u64(slash - work) >= end) return;
  u64 slashAt = u64(slash - work);
  char slot[kDimmFieldSize];
  char part[kDimmFieldSize];
  CopyPart(slot, sizeof slot, work, slashAt);
  CopyPart(part, sizeof part, slash + 1, end - slashAt - 1);
  for (u32 i = 0; i < recorded; ++i)
    if (Same(g->failingDimmSlots[i], slot) && Same(g->failingDimmParts[i], part)) return;
  char name[kDimmNameSize];
  gCoreFunction->FormatString(name, sizeof name, "%s/%s", slot, part);
  RecordDimm(slot, part, name);
}

// ---- Fans

void LoadFanValues(u64 pair, const char *text, HostMessage *message) {
  const TestPair *running = RunningBlock(pair);
  FanRecord *fan = running ? static_cast<FanRecord *>(running->profileRecord) : nullptr;
  if (!fan) return;
  char work[kWorkTextSize];
  if (g->debugLevel == kQuietDebugLevel) {
    if (!message) return;
    char rendered[kFanRenderSize];
    rendered[0] = 0;
    // A rendering cut to the buffer still holds what the rule reads.
    i32 status = gCoreFunction->DescribeMessage(message, rendered, sizeof rendered);
    if (status != 0 && u32(status) != kStatusBufferTooSmall) return;
    CopyToField(work, sizeof work, rendered);
  } else {
    CopyToField(work, sizeof work, text);
  }
  u64 length = Length(work);
  bool tooFast = gCoreFunction->FindString(work, "fast") != nullptr;
  constexpr u64 kMarkerLength = 13;  // "current speed"
  u64 at;
  if (length < kMarkerLength ||
      !FindFrom(work, kErrorSearchStart, length - kMarkerLength, "current speed", &at))
    return;
  at = SkipBlanks(work, at + kSpeedMarkerSkip < length ? at + kSpeedMarkerSkip : length, length);
  if (at >= length) return;
  u64 end = WordEnd(work, at, length, false);
  CopyPart(fan->failedValueText, sizeof fan->failedValueText, work + at, end - at);
  at = SkipBlanks(work, end, length);
  at = SkipBlanks(work, at + kLimitSkip < length ? at + kLimitSkip : length, length);
  end = WordEnd(work, at, length, true);
  if (tooFast)
    CopyPart(fan->maxSpeedText, sizeof fan->maxSpeedText, work + at, end - at);
  else
    CopyPart(fan->minSpeedText, sizeof fan->minSpeedText, work + at, end - at);
}

// ---- Battery data

void AddBatteryData(const char *text) {
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  constexpr char kMarker[] = "Data: ";
  const char *data = gCoreFunction->FindString(work, kMarker);
  if (data) AddBatteryDataToLog(data + sizeof kMarker - 1);
}

void AddBatteryDataToLog(const char *text) {
  char work[kWorkTextSize];
  CopyToField(work, sizeof work, text);
  if (TextStartsWith(work, "Error") || TextStartsWith(work, "BatterylogTest") ||
      gCoreFunction->FindString(work, "EFI_STATUS"))
    return;
  char key[kBatteryKeySize];
  char value[kBatteryValueSize];
  if (GetBatteryKeyValuePair(work, key, value) != 0) return;
  for (const BatteryDataKey &entry : kBatteryDataKeys) {
    if (!Same(key, entry.key)) continue;
    char line[kLogLineSize];
    CreateStandardLogData(line, sizeof line, "DATA", "Battery", entry.index, "Battery", entry.key,
                          entry.unit, value);
    AddCaptureLine(line);
    return;
  }
}

i32 GetBatteryKeyValuePair(const char *text, char *key, char *value) {
  key[0] = 0;
  value[0] = 0;
  const char *comma = text ? gCoreFunction->FindString(text, ",") : nullptr;
  // The value starts two characters after the comma.
  constexpr u64 kValueAfter = 2;
  // No pair without three characters after the comma.
  if (!comma || !comma[1] || !comma[2] || !comma[3]) return 1;
  u64 keyLength = u64(comma - text);
  if (keyLength && text[keyLength - 1] == ' ') --keyLength;
  CopyPart(key, kBatteryKeySize, text, keyLength);
  const char *start = comma + kValueAfter;
  u64 valueLength = 0;
  // A value that ends the text stops at its closing quote.
  while (valueLength + 1 < kBatteryValueSize && start[valueLength] && start[valueLength] != ' ' &&
         start[valueLength] != '"')
    ++valueLength;
  CopyPart(value, kBatteryValueSize, start, valueLength);
  return 0;
}
