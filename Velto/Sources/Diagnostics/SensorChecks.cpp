// The sensor and fan existence check and the hooks of its configurations.
// The verdict is read from the marks the matching leaves on the machine's
// records and the entries, never from tallies of matches: a sensor matched
// twice or an ignored one would make a tally balance with an entry missing.
// A check that cannot compare marks every machine record accounted, so the
// views still show them. Lines are neither printed nor logged when the host
// started from the network; the DATA lines and lists are filled regardless.
#include "SensorChecks.h"

#include "BatteryValues.h"
#include "BoardIdentifiers.h"
#include "CapabilityRules.h"
#include "DataLines.h"
#include "DeviceLookups.h"
#include "HardwareDescriptionList.h"
#include "HwListIndex.h"
#include "ModelRules.h"
#include "ServicePlanNames.h"
#include "TestLog.h"
#include "TextFields.h"

// Compares the machine's sensors and fans with the entries listed for its board and files the
// differences for the views. The sensor check picks a configuration, matches its entries, then
// lets the skip hook account more records and the optional hook append more entries. Missing
// entries and unexpected records are reported only after that, because they are judged by the
// found and accounted marks those steps leave. The fan check has no hooks and first decides by its
// count of matches. This list is scratch space for one drive-type group at a time, and each group
// refills it before use.
ExpectedItem sSensorList[kSkipSensorListSize];

namespace {

// Indices of the hardware-description list the hooks' conditions name.
constexpr i32 kHwVideoController = HwListIndex("VideoController");
constexpr i32 kHwModel = HwListIndex("model");
constexpr i32 kHwChipG94 = HwListIndex("G94");
constexpr i32 kHwChipG96 = HwListIndex("G96");
constexpr i32 kHwChipM98 = HwListIndex("M98");
constexpr i32 kHwMemory = HwListIndex("Memory");
constexpr i32 kHwLocation = HwListIndex("location");

// Battery result codes: passed, no battery, and the one a missing battery
// sensor tolerates.
constexpr i32 kBatteryResultPassed = 0;
constexpr i32 kBatteryResultNoBattery = 1;
constexpr i32 kBatteryResultTolerated = 5;

// These are testStatus values. Sensors and fans share 1 for missing and 2 for unexpected, and -3
// marks a missing sensor whose absence is put down to the battery.
constexpr i32 kSensorMissing = 1;
constexpr i32 kSensorUnexpected = 2;
constexpr i32 kSensorBatteryIssue = -3;
constexpr i32 kFanMissing = 1;
constexpr i32 kFanUnexpected = 2;

u8 Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

u8 NetworkStarted() { return gCoreFunction->IsNetworkBoot() != 0; }

// The list entry of an index; null outside the list.
HwListEntry *Entry(i32 hwListId) {
  // The negative test comes first because the cast would turn -1 into a huge number; both ends are
  // checked before the index reaches the list.
  if (hwListId < 0 || u32(hwListId) >= kHwListEntryCount) return nullptr;
  return &g->hwList[hwListId];
}

const char *EntryKey(i32 hwListId) {
  const HwListEntry *entry = Entry(hwListId);
  // An unknown index gives an empty string instead of null, so callers can compare the key or read
  // its first letter without a test of their own.
  return entry ? entry->key : "";
}

char *EntryDescription(i32 hwListId) {
  HwListEntry *entry = Entry(hwListId);
  return entry ? entry->description : nullptr;
}

// Prints a built line and writes it to the test log, unless network-started.
void ReportLine(const char *text) {
  if (NetworkStarted()) return;
  // The text goes through "%s" because it holds names and descriptions, in which a percent sign
  // must not be taken for a format.
  gCoreFunction->DebugPrint("%s", text);
  WriteStringToLog(text);
}

// The first configuration of table naming the machine's board, marked
// matched; null when none does (an empty board identifier matches none).
ModelCheckConfig *MatchConfiguration(ModelCheckConfig *table) {
  for (u32 i = 0; i < kModelCheckConfigCount; ++i) {
    ModelCheckConfig *config = &table[i];
    // Empty configurations, such as the last one of the table, are passed over here, so the loop
    // can run over the full fixed count.
    if (config->boardIdCount == 0 || !config->boardIds) continue;
    if (!BoardInListExact(config->boardIds, config->boardIdCount)) continue;
    config->matched = 1;
    return config;
  }
  return nullptr;
}

// The console and test-log line of a board without a configuration.
void ReportNoConfiguration(const char *format) {
  if (NetworkStarted()) return;
  char name[kServicePlanNameSize];
  // Emptied first so that the line shows an empty name, not stack contents, if the lookup writes
  // nothing.
  name[0] = 0;
  GetSheltraName(g->boardId, name);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, format, g->boardId, name);
  ReportLine(g->textBuffer);
}

void AccountAllSensors() {
  for (u32 i = 0; i < SensorsInUse(); ++i) g->sensors[i].accounted = 1;
}

void AccountAllFans() {
  for (u32 i = 0; i < FansInUse(); ++i) g->fans[i].accounted = 1;
}

u32 MissingListsTotal() {
  // The light, lid and motion sensors are not in this sum, since they have flags and no list; the
  // sensor check adds their flags itself.
  return g->missingTemperatureCount + g->missingVoltageCount + g->missingCurrentCount +
         g->missingPowerCount + g->missingOtherCount;
}

u32 UnexpectedListsTotal() {
  return g->unexpectedTemperatureCount + g->unexpectedVoltageCount + g->unexpectedCurrentCount +
         g->unexpectedPowerCount + g->unexpectedOtherCount;
}

// The light, lid and motion sensors: their own record and flags, no list.
struct SpecialSensor {
  // Null when the machine has no such sensor, so callers test it before writing. The two flags can
  // be set either way, which is how a sensor without a record is still reported as missing.
  SensorRecord *record;
  u8 *missing;
  u8 *unexpected;
};

u8 FindSpecialSensor(const char *key, SpecialSensor *out) {
  if (Same(key, "ALSL")) {
    *out = {g->alsSensor, &g->alsMissing, &g->alsUnexpected};
  } else if (Same(key, "MSLD")) {
    *out = {g->lidSensor, &g->lidSensorMissing, &g->lidSensorUnexpected};
  } else if (Same(key, "MO_X")) {
    *out = {g->motionSensor, &g->motionSensorMissing, &g->motionSensorUnexpected};
  } else {
    // *out is not written for an ordinary key and must not be read after a 0.
    return 0;
  }
  return 1;
}

// The next record of the missing list of the key's kind (its first letter);
// null, with a console line, when that list is full.
SensorRecord *TakeMissingRecord(const char *key) {
  // "TG0P" goes to the temperatures and "IBLC" to the currents; a key starting with another
  // letter, or an empty one, lands in the list of others.
  switch (key[0]) {
    case 'T':
      return TakeNextRecord(g->missingTemperatureSensors, &g->missingTemperatureCount,
                            "missing temperature sensor");
    case 'V':
      return TakeNextRecord(g->missingVoltageSensors, &g->missingVoltageCount,
                            "missing voltage sensor");
    case 'I':
      return TakeNextRecord(g->missingCurrentSensors, &g->missingCurrentCount,
                            "missing current sensor");
    case 'P':
      return TakeNextRecord(g->missingPowerSensors, &g->missingPowerCount, "missing power sensor");
    default:
      return TakeNextRecord(g->missingOtherSensors, &g->missingOtherCount, "missing other sensor");
  }
}

// Sorts by first letter just as TakeMissingRecord does, so a sensor kind has the same meaning in
// the missing and the unexpected lists. The light, lid and motion sensors never get here, because
// ReportUnexpectedSensor returns before the call.
void FileUnexpected(SensorRecord *record) {
  switch (record->key[0]) {
    case 'T':
      AppendToKind(g->unexpectedTemperatureSensors, &g->unexpectedTemperatureCount,
                   kSensorCheckListSize, record, "unexpected temperature");
      return;
    case 'V':
      AppendToKind(g->unexpectedVoltageSensors, &g->unexpectedVoltageCount, kSensorCheckListSize,
                   record, "unexpected voltage");
      return;
    case 'I':
      AppendToKind(g->unexpectedCurrentSensors, &g->unexpectedCurrentCount, kSensorCheckListSize,
                   record, "unexpected current");
      return;
    case 'P':
      AppendToKind(g->unexpectedPowerSensors, &g->unexpectedPowerCount, kSensorCheckListSize,
                   record, "unexpected power");
      return;
    default:
      AppendToKind(g->unexpectedOtherSensors, &g->unexpectedOtherCount, kSensorCheckListSize,
                   record, "unexpected other");
      return;
  }
}

// A missing sensor with a battery key (second letter 'B') on a portable
// whose battery is absent or failed shows the battery's problem.
u8 ShownAsBatteryProblem(const char *key) {
  // The first letter is tested before the second is read, so an empty key is not read past its
  // end. "TB3T" and "IBLC" qualify, "TG0P" does not.
  if (!onAPortable() || !key[0] || key[1] != 'B') return 0;
  if (!BatteryExists()) return 1;
  // With a battery present, result codes 0 and 5 leave the sensor plainly missing, while any other
  // code, 1 included, blames the battery.
  return g->batteryResultCode != kBatteryResultPassed &&
         g->batteryResultCode != kBatteryResultTolerated;
}

void ReportUnexpectedSensor(SensorRecord *sensor) {
  // Written before the network test, because the DATA line is due even when the console and log
  // lines are held back.
  OutputStandardLogData("DATA", "Sensor", -1, "MLB", sensor->key, "Unit_String", "Unexpected");
  if (!NetworkStarted()) {
    if (sensor->description && sensor->description[0])
      gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                  "Sensor [%s] (%s) found, but not expected\n", sensor->key,
                                  sensor->description);
    else
      gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                  "Sensor [%s] found, but not expected\n", sensor->key);
    ReportLine(g->scratchText);
  }
  SpecialSensor special;
  if (FindSpecialSensor(sensor->key, &special)) {
    // The flag alone makes the sensor check return 0, so these sensors need no list entry.
    if (special.record) special.record->testStatus = kSensorUnexpected;
    *special.unexpected = 1;
    return;
  }
  FileUnexpected(sensor);
  // On a portable without a battery this sensor is shown with status 1 and "n/a" instead of as
  // unexpected. It has already been handed to the unexpected list above, so the change concerns
  // its own record and not the verdict.
  if (onAPortable() && !BatteryExists() &&
      gCoreFunction->CompareStringsN(sensor->key, "ALV0", 4) == 0) {
    sensor->testStatus = kSensorMissing;
    CopyToField(sensor->valueText, "n/a");
  } else {
    sensor->testStatus = kSensorUnexpected;
  }
}

// The placeholder of an unfound optional entry, at index of the sensor
// records, filed into its kind list; none at or past the last record.
void WritePlaceholder(u32 index, i32 hwListId) {
  // The caller passes an index at or beyond sensorCount, so placeholders are written behind the
  // machine's own records and can run out of room there.
  if (index >= kMaxSensors) {
    gCoreFunction->DebugPrint("No sensor record left for %s: placeholder passed over\n",
                              EntryKey(hwListId));
    return;
  }
  SensorRecord *record = &g->sensors[index];
  record->accounted = 0;
  record->hwListId = hwListId;
  // The description is a pointer into the hardware list, while the key is copied into the record.
  // The list's text must therefore stay in place as long as the record is shown.
  record->description = EntryDescription(hwListId);
  CopyToField(record->key, EntryKey(hwListId));
  AddSensorLoc(record);
}

void ReportMissingFan(i32 hwListId) {
  const char *key = EntryKey(hwListId);
  char *description = EntryDescription(hwListId);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                              "Fan motor [%s] [%s] not found\n", description ? description : "",
                              key);
  ReportLine(g->textBuffer);
  FanRecord *record = TakeNextRecord(g->missingFans, &g->missingFanCount, "missing fan");
  // The line has been reported by now, so a full list costs only the row in the view.
  if (!record) return;
  HwListEntry *entry = Entry(hwListId);
  // The list's description fills the location field and its key fills the description field,
  // because the views get a missing fan's texts from the list entry and not from a machine record.
  CopyToField(record->location, description ? description : "");
  CopyToField(record->speedText, "Missing");
  record->description = entry ? entry->key : nullptr;
  record->accounted = 0;
  record->testStatus = kFanMissing;
}

void ReportUnexpectedFan(const FanRecord *fan) {
  if (fan->description && fan->description[0])
    gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                                "Fan motor [%s] (%s) found, but not expected\n", fan->location,
                                fan->description);
  else
    gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                                "Fan motor [%s] found, but not expected\n", fan->location);
  ReportLine(g->textBuffer);
  // The list gets a record of its own and the machine's fan stays unchanged, so its testStatus is
  // not set to 2 here.
  FanRecord *record = TakeNextRecord(g->unexpectedFans, &g->unexpectedFanCount, "unexpected fan");
  if (!record) return;
  CopyToField(record->location, fan->location);
  CopyToField(record->speedText, "Unexpected");
  record->description = fan->description;
  record->accounted = 0;
  record->testStatus = kFanUnexpected;
}

// Skip hooks: a fixed list, matched afresh on every call.
template <u32 N>
i32 SkipList(const i32 (&ids)[N], i32 *accounted) {
  // The entries are a local copy and never join the configuration's items. A sensor named here is
  // therefore not reported as missing when the machine lacks it.
  ExpectedItem items[N];
  for (u32 i = 0; i < N; ++i) items[i] = {ids[i], 0};
  return SetSkipSensors(items, N, accounted);
}

// A drive-type group: loaded into sSensorList, then its condition.
template <u32 N>
void DriveTypeGroup(const i32 (&ids)[N], ModelCheckConfig *config, i32 *unfound, i32 *accounted,
                    const char *driveType) {
  // InitSkipSensors drops an index past the list without a word, and the check below would then
  // read N entries from a shorter list. The assertion stops such a group at build time.
  static_assert(N <= kSkipSensorListSize);
  // Refilling also sets the found marks back to 0, which matters because the previous group's
  // matching left its marks in the same list.
  for (u32 i = 0; i < N; ++i) InitSkipSensors(i, ids[i]);
  Checkfor_HasDriveType(sSensorList, N, config, unfound, accounted, driveType);
}

// The drive sensors of the hooks that check for a hard disk, then for a
// solid-state drive.
constexpr i32 kHardDiskSensors[] = {HwListIndex("TH0O"), HwListIndex("TH0o")};
constexpr i32 kSolidStateSensors[] = {HwListIndex("IH1R"), HwListIndex("TH1R")};
constexpr i32 kSolidStateSensorsWithVoltage[] = {HwListIndex("IH1R"), HwListIndex("TH1R"),
                                                 HwListIndex("VH1R")};

// The two groups are independent: a machine with both drive types gets two entries from each, four
// in all, and one with neither type gets none.
i32 HardDiskThenSolidState(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  DriveTypeGroup(kHardDiskSensors, config, unfound, accounted, "HDD");
  DriveTypeGroup(kSolidStateSensors, config, unfound, accounted, "SSD");
  return 0;
}

// Memory sensors, each with the slot of the memory condition it needs:
// pairs of (sensor, slot) indices.
// clang-format off
constexpr u32 kRiserSensorPairs[] = {
    u32(HwListIndex("TM0S")), u32(HwListIndex("DIMM 1/DIMM Riser A")),
    u32(HwListIndex("TM8S")), u32(HwListIndex("DIMM 1/DIMM Riser B")),
    u32(HwListIndex("TM1S")), u32(HwListIndex("DIMM 2/DIMM Riser A")),
    u32(HwListIndex("TM9S")), u32(HwListIndex("DIMM 2/DIMM Riser B")),
    u32(HwListIndex("TM2S")), u32(HwListIndex("DIMM 3/DIMM Riser A")),
    u32(HwListIndex("TMAS")), u32(HwListIndex("DIMM 3/DIMM Riser B")),
    u32(HwListIndex("TM3S")), u32(HwListIndex("DIMM 4/DIMM Riser A")),
    u32(HwListIndex("TMBS")), u32(HwListIndex("DIMM 4/DIMM Riser B")),
};
// The first processor's DIMM slots, then the second's, each holding an ECC module.
constexpr u32 kFirstProcessorDimmPairs[] = {
    u32(HwListIndex("TMA1")), u32(kEccSlotDimm1 + 0),
    u32(HwListIndex("TMA2")), u32(kEccSlotDimm1 + 1),
    u32(HwListIndex("TMA3")), u32(kEccSlotDimm1 + 2),
    u32(HwListIndex("TMA4")), u32(kEccSlotDimm1 + 3),
};
// The slot numbers run on from the first processor's four, so TMB1 depends on the fifth slot and
// TMB4 on the eighth.
constexpr u32 kSecondProcessorDimmPairs[] = {
    u32(HwListIndex("TMB1")), u32(kEccSlotDimm1 + 4),
    u32(HwListIndex("TMB2")), u32(kEccSlotDimm1 + 5),
    u32(HwListIndex("TMB3")), u32(kEccSlotDimm1 + 6),
    u32(HwListIndex("TMB4")), u32(kEccSlotDimm1 + 7),
};
// clang-format on

template <u32 N>
void MemorySensors(const u32 (&pairs)[N], ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  static_assert(N % 2 == 0);
  // N counts numbers, not sensors: the 16 numbers of the riser table make 8 pairs. An odd count
  // would leave a sensor without its slot, hence the assertion above.
  CheckForSensorList(config, unfound, accounted, pairs, N / 2, kHwMemory, kHwLocation);
}

// The graphics sensors of the wq66 family, checked once per chip.
constexpr i32 kGraphicsSensors[] = {
    HwListIndex("TG0D"), HwListIndex("TG0H"), HwListIndex("VG0R"),
    HwListIndex("IG0R"), HwListIndex("ID5R"), HwListIndex("VD5R"),
    HwListIndex("ID0R"), HwListIndex("VD0R"), HwListIndex("PDTR"),
};

// The nine entries are built anew for each chip, so marks from one chip's matching do not carry
// over to the next. Each chip that is found appends its own nine entries to the configuration.
void GraphicsSensorsForChip(ModelCheckConfig *config, i32 *unfound, i32 *accounted, i32 chipId) {
  constexpr u32 n = sizeof kGraphicsSensors / sizeof kGraphicsSensors[0];
  ExpectedItem items[n];
  for (u32 i = 0; i < n; ++i) items[i] = {kGraphicsSensors[i], 0};
  CheckForSensors(config, unfound, accounted, items, n, kHwVideoController, kHwModel, chipId);
}

}  // namespace

// ---- The checks

i32 DoSensorExistenceCheck() {
  // The results are -3 here, -4 for a board without a configuration, 1 when nothing is missing or
  // unexpected, and 0 otherwise. Both negative results come before any matching, so no sensor is
  // reported.
  if (g->overrideVersionLength == 0) {
    AccountAllSensors();
    return -3;
  }
  ModelCheckConfig *config = MatchConfiguration(BuildSensorConfigurations());
  if (!config) {
    ReportNoConfiguration("No sensor configurations found for this machine [%s] [%s] not found\n");
    AccountAllSensors();
    // The row total is set on this path too, so that the views have a count for the records just
    // accounted.
    g->sensorRowTotal = g->sensorCount + MissingListsTotal();
    return -4;
  }

  // This running count decides whether the skip hook is needed, and the optional entries work out
  // their unfound number from it. It has no part in the verdict.
  i32 accounted = 0;
  MarkIgnoreSensors(&accounted);
  FindSensorPropMatches(config->expectedCount, config->items, &accounted);
  // When the count already equals the sensors in use there is nothing left to excuse, so the skip
  // hook is not called.
  if (i32(SensorsInUse()) != accounted && config->skipHook) config->skipHook(&accounted);
  // The entries a hook appends stand in the items: the unfound ones are
  // reported with the rest, so its unfound count decides nothing here.
  if (config->optionalHook) {
    i32 unfound = 0;
    config->optionalHook(config, &unfound, &accounted);
  }

  // expectedCount is read again here because the optional hook may have raised it. Running this
  // before the hook would leave the appended entries unreported.
  FindMissingSensors(config->expectedCount, config->items);
  // This has to follow the ignore list, the matching and both hooks, since each of them may still
  // account a record that would otherwise be reported as unexpected.
  for (u32 i = 0; i < SensorsInUse(); ++i)
    if (!g->sensors[i].accounted) ReportUnexpectedSensor(&g->sensors[i]);

  // Each flag adds one row: 40 sensors with the lid sensor and two temperature sensors missing
  // give 43.
  g->sensorRowTotal = g->sensorCount + g->alsMissing + g->lidSensorMissing +
                      g->motionSensorMissing + MissingListsTotal();
  const u8 specialUnexpected =
      g->alsUnexpected || g->lidSensorUnexpected || g->motionSensorUnexpected;
  // Equal totals mean that no missing list and no missing flag holds anything, so this one
  // comparison covers all missing sensors. Unexpected ones are already part of sensorCount and
  // need tests of their own.
  return g->sensorRowTotal == g->sensorCount && !specialUnexpected && UnexpectedListsTotal() == 0
             ? 1
             : 0;
}

i32 DoFanExistenceCheck() {
  ModelCheckConfig *config = MatchConfiguration(BuildFanConfigurations());
  if (!config) {
    ReportNoConfiguration("No fan configurations found for this machine [%s] [%s] not found\n");
    AccountAllFans();
    return -4;
  }
  // The count of matches decides first. With two machine fans, both matched, and three expected,
  // the result is 1 and nothing is reported; with only one of the two matched, missing and
  // unexpected fans are both listed.
  i32 matched = 0;
  FindFanPropMatches(config->expectedCount, config->items, &matched);
  // Every machine fan was expected: an expected fan the machine lacks passes.
  if (i32(FansInUse()) == matched) return 1;
  for (u32 i = 0; i < config->expectedCount; ++i)
    if (!config->items[i].found) ReportMissingFan(config->items[i].hwListId);
  for (u32 i = 0; i < FansInUse(); ++i)
    if (!g->fans[i].accounted) ReportUnexpectedFan(&g->fans[i]);
  return 0;
}

// Returns how many of the n entries lack a found mark, including those that get no list record.
// The marks must be final by then, because each call reports and counts the unfound entries again.
i32 FindMissingSensors(u32 n, ExpectedItem *items) {
  i32 missing = 0;
  for (u32 i = 0; i < n; ++i) {
    if (items[i].found) continue;
    ++missing;
    const i32 id = items[i].hwListId;
    const char *key = EntryKey(id);
    char *description = EntryDescription(id);
    OutputStandardLogData("DATA", "Sensor", -1, "MLB", key, "Unit_String", "Missing");
    if (!NetworkStarted()) {
      // The two numbers are the entry's position in the configuration and its index in the
      // hardware list.
      gCoreFunction->FormatString(
          g->textBuffer, sizeof g->textBuffer, "Sensor %d %d [%s] [%s] missing\n", i32(i), id,
          key[0] ? key : "No name availalble",
          description && description[0] ? description : "No description availalble");
      ReportLine(g->textBuffer);
    }
    // Counted before the sensor is sorted, so special sensors and those that find their list full
    // are included.
    ++g->missingSensorTotal;

    SpecialSensor special;
    if (FindSpecialSensor(key, &special)) {
      // Even without a record the flag below is set, and the flag is what the row total and the
      // verdict read.
      if (special.record) {
        special.record->testStatus = kSensorMissing;
        CopyToField(special.record->valueText, "n/a");
      }
      *special.missing = 1;
      continue;
    }
    const u8 batteryProblem = ShownAsBatteryProblem(key);
    // Counted before a record is taken, so a full list does not lower the number.
    if (batteryProblem) ++g->missingBatterySensorCount;
    SensorRecord *record = TakeMissingRecord(key);
    if (!record) continue;
    if (batteryProblem) {
      // The text follows the result code alone: a battery that is absent while the code is not 1
      // reads "Battery Issue".
      CopyToField(record->valueText,
                  g->batteryResultCode == kBatteryResultNoBattery ? "No Battery" : "Battery Issue");
      record->testStatus = kSensorBatteryIssue;
    } else {
      CopyToField(record->valueText, "Missing");
      record->testStatus = kSensorMissing;
    }
    CopyToField(record->key, key);
    record->description = description;
    record->hwListId = id;
    record->accounted = 0;
  }
  return missing;
}

// ---- Optional entries

void InitSkipSensors(u32 index, i32 hwListId) {
  if (index >= kSkipSensorListSize) return;
  sSensorList[index] = {hwListId, 0};
}

void CheckForSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted, ExpectedItem *items,
                     u32 n, i32 classId, i32 propertyId, i32 valueId) {
  // When the condition does not hold, neither the configuration nor the counters change, so these
  // sensors are not expected at all.
  if (!FoundClassPropValue(classId, propertyId, valueId)) return;
  // The group is taken whole or not at all: with room for 40, 38 entries present and 3 to add, 41
  // is too many and none is appended. The sum is made in 32 bits so that it cannot wrap as the
  // 16-bit count could.
  if (u32(config->expectedCount) + n > config->itemCapacity) {
    gCoreFunction->DebugPrint("No room for %u optional sensors in the configuration: not checked\n",
                              n);
    return;
  }
  // The count that would be reached if all n entries matched, taken before matching moves
  // *accounted. From 30 with 3 entries it is 33; if two match, *accounted ends at 32 and *unfound
  // grows by 1.
  const i32 target = *accounted + i32(n);
  // The address must be taken before expectedCount is raised, or it would point behind the new
  // entries.
  ExpectedItem *appended = &config->items[config->expectedCount];
  config->expectedCount = u16(config->expectedCount + n);
  FindSensorPropMatches(n, items, accounted);
  for (u32 i = 0; i < n; ++i) {
    // Copied after the matching, so that the configuration receives the found marks and
    // FindMissingSensors later reports just the unmatched ones.
    appended[i] = items[i];
    // The position follows the entry's place in the group: with 50 sensors and the first and third
    // entries unfound, the placeholders go to records 50 and 52.
    if (!items[i].found) WritePlaceholder(g->sensorCount + i, items[i].hwListId);
  }
  *unfound += target - *accounted;
}

void CheckForSensorList(ModelCheckConfig *config, i32 *unfound, i32 *accounted, const u32 *pairs,
                        u32 n, i32 classId, i32 propertyId) {
  for (u32 i = 0; i < n; ++i) {
    // Each pair is a group of one with its own condition, so one empty slot does not keep the
    // sensors of the other slots from being checked.
    ExpectedItem item = {i32(pairs[2 * i]), 0};
    CheckForSensors(config, unfound, accounted, &item, 1, classId, propertyId,
                    i32(pairs[2 * i + 1]));
  }
}

void Checkfor_HasDriveType(ExpectedItem *items, u32 n, ModelCheckConfig *config, i32 *unfound,
                           i32 *accounted, const char *driveType) {
  const u32 drives = g->hardDriveCount < kMaxHardDrives ? g->hardDriveCount : kMaxHardDrives;
  for (u32 i = 0; i < drives; ++i) {
    // Only the first three characters count, so a longer medium type that starts with "SSD"
    // matches as well.
    if (gCoreFunction->CompareStringsN(g->hardDrives[i].mediumType, driveType, 3) != 0) continue;
    // The drive type is the condition here, so no class, property or value is named.
    CheckForSensors(config, unfound, accounted, items, n, -1, -1, -1);
    // Stops at the first matching drive: two hard disks still append the group once, as a second
    // round would expect the same sensors twice.
    return;
  }
}

// ---- The hooks

i32 wq4_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TG0P")}, accounted); }

i32 wq7_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TG0P")}, accounted); }

i32 wq91g_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TC0C")}, accounted); }

i32 wq33_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TB3T")}, accounted); }

// All seven are current sensors. They are only excused: if the machine has one it is accounted,
// and if it lacks one nothing is reported.
i32 Zv3_SkipSensors(i32 *accounted) {
  return SkipList(
      {HwListIndex("IG2C"), HwListIndex("IBLC"), HwListIndex("IR1C"), HwListIndex("IHSP"),
       HwListIndex("IHSC"), HwListIndex("ILDC"), HwListIndex("IG3C")},
      accounted);
}

i32 TCXr_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TCXr")}, accounted); }

i32 P80T_SkipSensors(i32 *accounted) { return SkipList({HwListIndex("TC0D")}, accounted); }

i32 wq8_SkipSensors(i32 *accounted) {
  return SkipList({HwListIndex("Te1S"), HwListIndex("Te2S"), HwListIndex("Te3S"),
                   HwListIndex("Te4S"), HwListIndex("Te5S")},
                  accounted);
}

// Differs from the three hooks below in the solid-state group, which also expects the voltage
// sensor VH1R, so that group adds three entries instead of two.
i32 Zv5_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  DriveTypeGroup(kHardDiskSensors, config, unfound, accounted, "HDD");
  DriveTypeGroup(kSolidStateSensorsWithVoltage, config, unfound, accounted, "SSD");
  return 0;
}

i32 Zv9_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  return HardDiskThenSolidState(config, unfound, accounted);
}

i32 P18_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  return HardDiskThenSolidState(config, unfound, accounted);
}

i32 P19_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  return HardDiskThenSolidState(config, unfound, accounted);
}

i32 wq8_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  MemorySensors(kFirstProcessorDimmPairs, config, unfound, accounted);
  // With a single processor the second set of slots is not checked at all, so its four sensors are
  // neither expected nor reported as missing.
  if (g->processorCount > 1) MemorySensors(kSecondProcessorDimmPairs, config, unfound, accounted);
  return 0;
}

// The chips are tested one after another and do not exclude each other. Items therefore needs room
// for nine more entries per chip that can be present together, or the later group is refused.
i32 wq66_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  GraphicsSensorsForChip(config, unfound, accounted, kHwChipG94);
  GraphicsSensorsForChip(config, unfound, accounted, kHwChipG96);
  if (BoardIsListed(sensor_boards::kBoardM98Graphics,
                    gCoreFunction->StringLength(sensor_boards::kBoardM98Graphics)))
    GraphicsSensorsForChip(config, unfound, accounted, kHwChipM98);
  return 0;
}

// Up to eight entries are added, one for each riser slot whose memory condition holds, so the
// sensor of an unfilled slot is not reported as missing.
i32 Q22_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  MemorySensors(kRiserSensorPairs, config, unfound, accounted);
  return 0;
}

// Shares the riser table with the hook above, so a change to that table affects the configurations
// of both.
i32 Q47_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted) {
  MemorySensors(kRiserSensorPairs, config, unfound, accounted);
  return 0;
}
