// The battery and adapter property tables. A value enters an entry only
// through GetThisBatteryProperty: the host read, then for the battery the
// adjustments (override, design-cycle rules, sentinels, limits) that decide
// whether it is kept. An entry is valid only when it holds a text.
#include "BatteryProperties.h"

#include "BatterySerial.h"
#include "BatteryValues.h"
#include "DeviceProperties.h"
#include "DiagnosticsModelTables.h"
#include "TextFields.h"
#if TOOL_VELTO
#include "DataLines.h"
#include "Preferences.h"
#endif

namespace {

// One entry's host property name and whether its value is a number.
struct PropertyName {
  // Copied into the entry by InitializeBatteryData and then used three ways: as the key of the
  // host read, as the key of an override, and by EntryIs to recognise the entry. A changed
  // spelling affects all three.
  const char *name;
  u8 numeric;
};

// Adapter table, by AdapterPropertyIndex; the seventh entry has no name.
constexpr PropertyName kAdapterNames[] = {
    {"ac-adapter-watt", 1}, {"ac-adapter-rev", 1},        {"ac-adapter-serial", 1},
    {"ac-adapter-fc", 1},   {"is-ac-led-controlable", 0}, {"is-charger-connected", 1},
};
// Checks the length alone. Names are matched to slots by position, so a swapped pair would pass
// here and file each value under the other's index.
static_assert(sizeof kAdapterNames / sizeof kAdapterNames[0] == kAdapterPropertyCount - 1);

// Battery table, by BatteryPropertyIndex.
constexpr PropertyName kBatteryNames[] = {
    {"max-capacity", 1},
    {"design-capacity", 1},
    {"reserve", 0},
    {"capacity", 1},
    {"is-fully-charged", 1},
    {"#charge-cycles", 1},
    {"design-cycle-count", 0},
    {"is-cycles-consumed", 1},
    {"manufacturer", 0},
    {"device-name", 0},
    {"smart-battery-serial-number", 0},
    {"pack-serial-number", 0},
    {"amperage", 1},
    {"voltage", 1},
    {"is-charger-connected", 1},
    {"is-charging", 1},
    {"cell-count", 0},
    {"cell-1-voltage", 0},
    {"cell-2-voltage", 0},
    {"cell-3-voltage", 0},
    {"error-condition", 0},
    {"status", 0},
    {"batt-temp-sens1", 0},
    {"batt-temp-sens2", 0},
#if TOOL_VELTO
    {"max-cell-voltage-imbalance", 0},
    {"pfstatus", 0},
    {"firmware-version", 0},
    {"hardware-revision", 0},
    {"cell-revision", 0},
    {"pack-lot-code", 0},
    {"manufacture-date", 0},
    {"real-current", 1},
    {"battery-charge-disabled", 0},
    {"qmax-cell-1-capacity", 0},
    {"qmax-cell-2-capacity", 0},
    {"qmax-cell-3-capacity", 0},
    {"deep-test", 0},
#else
    {"sleep-cap-drain-per-hour", 0},
    {"#secs-no-chrg-abs-temp", 0},
    {"#secs-no-chrg-grd-temp", 0},
    {"#secs-lmt-chrg-abs-temp", 0},
    {"#secs-lmt-chrg-grd-temp", 0},
    {"#secs-lmt-chrg-blw-temp", 0},
    {"max-cell-voltage-imbalance", 0},
    {"pfstatus", 0},
    {"firmware-version", 0},
    {"hardware-revision", 0},
    {"cell-revision", 0},
    {"pack-lot-code", 0},
    {"manufacture-date", 0},
    {"real-current", 1},
#endif
};
// The two builds have lists of different length, 37 names with TOOL_VELTO and 38 without, so a
// property added to one branch needs its index in that same build.
static_assert(sizeof kBatteryNames / sizeof kBatteryNames[0] == kBatteryPropertyCount);

// A reported design cycle count of this many is raised on the listed boards.
constexpr char kRatedDesignCycles[] = "300";
// Each limit exists as text and as a number: the text is compared with or stored in the entry, the
// number goes to designCycleCountOverride. The pairs have to change together.
constexpr char kRaisedDesignCycles[] = "500";
constexpr i32 kRatedDesignCycleCount = 300;
constexpr i32 kRaisedDesignCycleCount = 500;
// Cycle counts above this are not believed.
constexpr i32 kMostChargeCycles = 5000;
// Values the gas gauge reports when it has none.
constexpr char kSentinelHigh[] = "32768";
// Compared as whole texts, not as numbers, so "32767" is an ordinary value.
constexpr char kSentinelLow[] = "-32768";
constexpr char kSentinelText[] = "Error";
constexpr char kMissingText[] = "n/a";
constexpr i32 kI32Max = 2147483647;

#if TOOL_VELTO
// An override key with the same spelling as the table's last name in this build;
// GetThisBatteryProperty answers that entry from the override alone.
constexpr char kDeepTestKey[] = "deep-test";
constexpr char kNoBatteryKey[] = "no-battery";
#endif

u8 IsBlank(char c) { return c == ' ' || c == '\t'; }
u8 IsDigit(char c) { return c >= '0' && c <= '9'; }

u8 TextIs(const char *text, const char *expected) {
  return gCoreFunction->CompareStrings(text, expected) == 0;
}

// Recognises an entry by its name, because the adjustments are given the entry but not its index.
u8 EntryIs(const PropertyEntry *entry, BatteryPropertyIndex index) {
  return TextIs(entry->name, kBatteryNames[index].name);
}

// Drops trailing blanks; the first character always stays.
void StripTrailingBlanks(char *text) {
  // "300  " has length 5 and ends as "300". A text of three blanks ends as one blank, which a test
  // for an empty text does not catch.
  u64 length = gCoreFunction->StringLength(text);
  while (length > 1 && IsBlank(text[length - 1])) text[--length] = 0;
}

// Trace rule of the battery reader: a debug selector under verbose mode, or
// verbose mode 1 alone.
u8 WideTraces() {
  // With verboseMode 1 the result is yes whatever the selector; with verboseMode 2 it is yes only
  // when the selector is not -1; with 0 it is no.
  return (g->verboseMode != 0 && g->batteryDebugPropertyIndex != -1) || g->verboseMode == 1;
}

// The design-cycle rules; text already has its trailing blanks dropped.
void AdjustDesignCycleCount(char *text) {
  // Compared as text, so only an exact "300" enters this branch. On a listed board it becomes
  // "500" and the override 500; on other boards both stay as they were.
  if (TextIs(text, kRatedDesignCycles)) {
    if (BoardInBoardListExact(kDesignCycles300To500Boards)) {
      CopyToField(text, kPropertyBufferSize, kRaisedDesignCycles);
      g->designCycleCountOverride = kRaisedDesignCycleCount;
    }
  } else if (IsDigit(text[0])) {
    // A larger count is recorded but its text is kept: "1000" sets the override to 1000, while
    // "250" changes nothing.
    const i32 reported = PropertyTextToInteger(text);
    if (reported > kRatedDesignCycleCount) g->designCycleCountOverride = reported;
  } else if (is300CycleMachine()) {
    // The battery gave no number at all, so a machine known for 300 cycles gets that figure as its
    // text. The override is left alone.
    CopyToField(text, kPropertyBufferSize, kRatedDesignCycles);
  }
}

void CopyEntryText(PropertyEntry *entry, const char *text) {
  CopyToField(entry->value, sizeof entry->value, text);
}

// The valid flag decides, not the text: an entry marked "Error" after a sentinel is not valid and
// so reads "n/a" here. The flag is returned so a caller can tell that from a real value.
u8 EntryStr(const PropertyEntry *entry, char *out) {
  CopyToField(out, kPropertyBufferSize, entry->valid ? entry->value : kMissingText);
  return entry->valid;
}

}  // namespace

// Skips leading blanks, takes one sign and stops at the first character that is not a digit: "
// -12mA" gives -12. Null and texts without a number give 0, so callers that must tell these from a
// real 0 need PropertyTextHasNumber.
i32 PropertyTextToInteger(const char *text) {
  if (!text) return 0;
  while (IsBlank(*text)) ++text;
  const u8 negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Counted in 64 bits and held at one past the i32 range, so no text wraps.
  i64 value = 0;
  for (; IsDigit(*text); ++text) {
    value = value * 10 + (*text - '0');
    // Clamping inside the loop keeps the next multiplication by ten far below the 64-bit limit,
    // however many digits follow.
    if (value > i64(kI32Max) + 1) value = i64(kI32Max) + 1;
  }
  // The one extra step in the clamp is for this side: "-99999999999" ends at -2147483648, which
  // fits, while the same digits without the sign are cut to 2147483647 below.
  if (negative) return i32(-value);
  return value > kI32Max ? kI32Max : i32(value);
}

// Uses the same start rule as PropertyTextToInteger, so the two agree on what a number is: "0" has
// one, "n/a" and a lone "-" have none.
u8 PropertyTextHasNumber(const char *text) {
  if (!text) return 0;
  while (IsBlank(*text)) ++text;
  if (*text == '-' || *text == '+') ++text;
  return IsDigit(*text);
}

// Has to run before the first read, since GetThisBatteryProperty asks the host by the name stored
// in the entry. Values and valid flags are not touched.
void InitializeBatteryData() {
  // Stops one short of the table's size, because kAdapterNames has no row for the last slot.
  for (u32 i = 0; i < kAdapterPropertyCount - 1; ++i) {
    CopyToField(g->adapterProperties[i].name, kAdapterNames[i].name);
    g->adapterProperties[i].numeric = kAdapterNames[i].numeric;
  }
  for (u32 i = 0; i < kBatteryPropertyCount; ++i) {
    CopyToField(g->batteryProperties[i].name, kBatteryNames[i].name);
    g->batteryProperties[i].numeric = kBatteryNames[i].numeric;
  }
}

// Reads one entry afresh. It is cleared first, so a read that fails leaves it invalid and does not
// keep the old value; index matters only for the override cases below.
void GetThisBatteryProperty(PropertyEntry *entry, Device device, i32 index) {
  HostServiceTable *host = gCoreFunction;
  entry->valid = 0;
  entry->value[0] = 0;
#if TOOL_VELTO
  // The deep-test selector is the override's text; the host is not asked.
  if (index == kBatteryDeepTest) {
    if (Pref_GetOverride_KeyValuePair(kDeepTestKey, entry->value, sizeof entry->value) &&
        entry->value[0])
      entry->valid = 1;
    // Returns whether or not an override was found; without one, or with an empty one, the entry
    // stays invalid.
    return;
  }
  // Only the presence of the key counts, so no buffer is passed. The device test matters because
  // adapter reads pass index 0, which is also the place of "max-capacity" in the battery table.
  if (Pref_GetOverride_KeyValuePair(kNoBatteryKey, nullptr, 0) && device == g->batteryNode &&
      (index == kBatteryMaxCapacity || index == kBatteryReserve || index == kBatteryCharging)) {
    host->DebugPrint("Forcing battery to show up as not existing\n");
    return;
  }
#else
  (void)index;
#endif
  if (WideTraces())
    host->DebugPrint("Getting Property [%s] %d %d\n", entry->name, g->verboseMode,
                     g->batteryDebugPropertyIndex);

  char buffer[kPropertyBufferSize];
  // Success of the call is not enough: the text must also be usable, or the entry stays cleared.
  const i32 status = ReadDevicePropertyStatus(device, entry->name, buffer);
  if (status != 0 || !IsUsablePropertyText(buffer)) {
    if (g->verboseMode != 0)
      host->DebugPrint("Didn't get Property [%s]: [%s] %x %d\n", entry->name, buffer, status,
                       status);
    return;
  }
  // Any device other than the battery node takes this path and its text is kept as read. The
  // sentinel and limit rules are for the battery, so an adapter text of "32768" would be stored.
  if (device != g->batteryNode) {
    entry->valid = 1;
    CopyEntryText(entry, buffer);
    if (g->verboseMode != 0)
      host->DebugPrint("GOT Adapter Property [%s] val = [%s] %d %d\n", entry->name, entry->value,
                       g->verboseMode, g->batteryDebugPropertyIndex);
    return;
  }
  if (WideTraces()) host->DebugPrint("Battery property: [%s} [%s]\n", entry->name, buffer);
  // A text the adjustments emptied is no value.
  if (DoBatteryPropertyAdjustments(device, entry, buffer) < 0 || !buffer[0]) return;
  entry->valid = 1;
  // Stores buffer as the adjustments left it, so a "300" raised to "500" is what later readers
  // see.
  CopyEntryText(entry, buffer);
  if (WideTraces())
    host->DebugPrint("GOT Battery Property [%s] val = [%s] %d %d\n", entry->name, entry->value,
                     g->verboseMode, g->batteryDebugPropertyIndex);
}

void GetBatteryPropertiesCommon() {
#if TOOL_VELTO
  if (g->verboseMode != 0) gCoreFunction->DebugPrint("Start GetBatteryPropertiesCommon\n");
#endif
  // Passes the real position as index, which is what lets the deep-test and no-battery cases
  // recognise their entries.
  for (u32 i = 0; i < kBatteryPropertyCount; ++i)
    GetThisBatteryProperty(&g->batteryProperties[i], g->batteryNode, i32(i));
#if TOOL_VELTO
  if (g->verboseMode != 0) gCoreFunction->DebugPrint("Done GetBatteryPropertiesCommon\n");
#endif
}

void GetBatteryProperties() { GetBatteryPropertiesCommon(); }

void GetAdapterProperties() {
  // Picks slots by enumerator, so the order of reading is free of the table's order. The slot
  // without a name is not in the list and no read is tried for it.
  constexpr AdapterPropertyIndex kOrder[] = {
      kAdapterChargerConnected, kAdapterLedControllable, kAdapterWatt,
      kAdapterRevision,         kAdapterSerial,          kAdapterFamilyCode};
  for (AdapterPropertyIndex index : kOrder)
    GetThisBatteryProperty(&g->adapterProperties[index], g->adapterNode, 0);
}

void GetBatteryChargingProperties() {
  GetAdapterProperties();
  GetBatteryPropertiesCommon();
}

void GetBatteryDrainProperties() {
  // A short list instead of the whole table. Entries outside it keep the values of their last
  // read, so the two can differ in age.
  constexpr BatteryPropertyIndex kOrder[] = {kBatteryCell1Voltage, kBatteryCell2Voltage,
                                             kBatteryCell3Voltage, kBatteryMaxCapacity,
                                             kBatteryCapacity};
  for (BatteryPropertyIndex index : kOrder)
    GetThisBatteryProperty(&g->batteryProperties[index], g->batteryNode, 0);
}

u8 GetBatteryPropertyStr(char *out, i32 index) {
  // The sign is tested before the cast to unsigned. An index of -1, which the data log's rows use
  // for "no entry", gives "n/a" and 0 and does not reach the array.
  if (index < 0 || u32(index) >= kBatteryPropertyCount) {
    CopyToField(out, kPropertyBufferSize, kMissingText);
    return 0;
  }
  return EntryStr(&g->batteryProperties[index], out);
}

u8 GetAdapterPropertyStr(char *out, i32 index) {
  if (index < 0 || u32(index) >= kAdapterPropertyCount) {
    CopyToField(out, kPropertyBufferSize, kMissingText);
    return 0;
  }
  return EntryStr(&g->adapterProperties[index], out);
}

// Edits text in place and returns a negative number when the value is to be dropped. The order
// counts: override, design-cycle rules, second capacity read, sentinels, then the limits, so an
// override is held to the same limits as a reported value.
i32 DoBatteryPropertyAdjustments(Device device, PropertyEntry *entry, char *text) {
#if TOOL_VELTO
  // An override named after the property replaces what the battery reported.
  if (Pref_GetOverride_KeyValuePair(entry->name, text, kPropertyBufferSize) && !text[0])
    return g->designCycleCountOverride;
#endif
  if (EntryIs(entry, kBatteryDesignCycleCount)) {
    // Stripped early for this entry, as the rules compare whole texts and "300 " would not equal
    // "300".
    StripTrailingBlanks(text);
    AdjustDesignCycleCount(text);
  }
  i32 status = 0;
  // A gauge that reads 0 right after waking is asked once more.
  if (EntryIs(entry, kBatteryMaxCapacity) && text[0] == '0')
    status = ReadDevicePropertyStatus(device, entry->name, text);
  // Tested after the second read, so a sentinel that arrives with that read is caught as well.
  const u8 sentinel = TextIs(text, kSentinelHigh) || TextIs(text, kSentinelLow);
  if (status != 0 || text[0] == '?' || sentinel) {
    // Leaves a mark in the value while the entry stays invalid: code that reads the field directly
    // finds "Error", the string getters give "n/a".
    if (sentinel) CopyEntryText(entry, kSentinelText);
    return -1;
  }
  if (!text[0]) return g->designCycleCountOverride;
  StripTrailingBlanks(text);
  // A count of 5000 is kept and 5001 is dropped.
  if (EntryIs(entry, kBatteryCycleCount) && PropertyTextToInteger(text) > kMostChargeCycles)
    return -1;
  // Looks at the first character only; what follows it is not checked.
  if (EntryIs(entry, kBatteryPackSerial) && !isBaseDigitOrChar(text[0])) {
    g->designCycleCountOverride = -1;
    return -1;
  }
  entry->valid = 1;
  CopyEntryText(entry, text);
  return g->designCycleCountOverride;
}

void CopyRemoveLastColon(char *out, const char *label) {
  CopyToField(out, kPropertyBufferSize, label);
  const u64 length = gCoreFunction->StringLength(out);
  // The length test keeps an empty label from indexing before the buffer. One colon goes at most:
  // "Voltage:" becomes "Voltage" and "Cell::" becomes "Cell:".
  if (length && out[length - 1] == ':') out[length - 1] = 0;
}

#if TOOL_VELTO
// Turns an on-screen label into a log key and writes it under the same columns as the battery
// lines of the data set, always with the text unit.
void SetDataCollectionString(const char *label, const char *value) {
  char key[kPropertyBufferSize];
  CopyRemoveLastColon(key, label);
  OutputStandardLogData("DATA", "Battery", kNoIndex, "Battery", key, "Unit_String", value);
}
#else
// This build hands the line back to the caller instead of logging it: "Voltage:" with "12000"
// gives the key, a tab, the value and a newline, within outSize.
void SetDataCollectionString(char *out, u32 outSize, const char *label, const char *value) {
  char key[kPropertyBufferSize];
  CopyRemoveLastColon(key, label);
  gCoreFunction->FormatString(out, outSize, "%s\t%s\n", key, value);
}
#endif
