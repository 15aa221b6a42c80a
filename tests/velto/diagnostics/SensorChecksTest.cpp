// The sensor and fan existence check in-process, on machines built here: the
// matching, the hooks on a configuration of the test's own, the reports of
// missing entries, and the whole checks on boards of the model tables, each
// with the DATA lines, console and test-log lines and list records it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "DeviceLookups.h"
#include "HardwareDescriptionList.h"
#include "ModuleDriverSupport.h"
#include "SensorChecks.h"
#include "ServicePlanNames.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::AddFan;
using testing_support::AddSensor;
using testing_support::With;
using testing_support::Without;

// A machine: its model and board.
struct Machine {
  // The expected results follow the board and not the model: kPortable and kUnknownBoard share a
  // model, yet the sensor check returns 1 for one and -4 for the other.
  const char *model;
  const char *board;
};

// Boards of the model tables' groups, and one in none.
constexpr Machine kPortable = {"FolvaneRix9,1", "Vek-94C1A0E37B25D6F8"};
// The portable's model with another board identifier. It is held to the same nineteen sensors as
// kPortable, so both identifiers must lead to one configuration.
constexpr Machine kPortableQMax = {"FolvaneRix9,1", "Vek-380789BE"};
constexpr Machine kDesktop = {"Kova14,2", "Vek-2B7D4F61A08C3E95"};
constexpr Machine kWorkstation = {"TarNex5,1", "Vek-2A2BED27A584D21B"};
// What this board expects depends on the processor count, so tests set g->processorCount after the
// boot: 62 sensors and five fans with one processor, 74 and six with two.
constexpr Machine kFiveBoards = {"TarNex6,1", "Vek-3C5E7A9B1D2F4A6C"};
// Shares kPortable's model so that a lookup by model instead of board would wrongly find a
// configuration here and fail the -4 cases.
constexpr Machine kUnknownBoard = {"FolvaneRix9,1", "Vek-0123ABCD"};

// The expected sensors and fans of the groups.
const Lines kPortableSensors = {"TC0P", "TC0D",  "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P",
                                "TH0O", "mDTS0", "IC0R", "ID0R", "IB0R", "VC0C", "VD0R",
                                "PC0C", "PDTR",  "ALV0", "MO_X", "MSLD"};
// The spelling counts, since locations are compared with their case: a machine fan "Right Side"
// does not match "Right side".
const Lines kPortableFans = {"Left side", "Right side"};
// The order matters where a key is taken out, because a missing entry is reported by its
// zero-based place in the configuration. TO0P is sixth here and its expected line begins "Sensor
// 5".
const Lines kDesktopSensors = {"TC0P", "TG0D", "TH0P", "TL0P", "TA0P",
                               "TO0P", "PC0R", "IC0R", "VC0C", "ALSL"};
const Lines kDesktopFans = {"ODD", "HDD", "CPU"};
// These 39 keys take places 0 to 38 of the configuration, so the first optional entry a hook
// appends is reported as "Sensor 39".
const Lines kWorkstationSensors = {"TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH",
                                   "TCAD", "TCBH", "TCBD", "TM0P", "TM1P", "TM2P", "TM3P", "TM8P",
                                   "TM9P", "TMAP", "TN0H", "TN0C", "TN0P", "TH1P", "TH2P", "TH3P",
                                   "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C", "IN0C", "VCAC",
                                   "VCBC", "VN0C", "VD0R", "ID0R", "PC1C", "PC2C", "IO0R"};
const Lines kWorkstationFans = {"CPU_MEM", "IO", "EXHAUST", "PS"};

// The list index of key, looked up here by whole key.
i32 IdOf(const char *key) {
  // A case-sensitive strcmp that also tells '-' from '_' keeps the expected indexes independent of
  // the looser matching under test. The first entry with the key wins.
  for (u32 i = 0; i < kHwListEntryCount; ++i)
    if (std::strcmp(g->hwList[i].key, key) == 0) return i32(i);
  // ADD_FAILURE marks the test failed without stopping it, so the -1 returned next still goes into
  // the caller's item.
  ADD_FAILURE() << "no entry " << key;
  return -1;
}

// The sign test keeps an index of -1 from IdOf from reading before the list; it prints as "?" in a
// failed comparison.
std::string KeyOf(i32 id) { return id >= 0 ? g->hwList[id].key : "?"; }

// Sensors go in by list order, so on a fresh state a key's place in the list is also its index in
// g->sensors. Tests that look at g->sensors[3] or [39] count on this.
void AddSensors(const Lines &keys) {
  for (const std::string &key : keys) AddSensor(key);
}

void AddFans(const Lines &locations) {
  for (const std::string &location : locations) AddFan(location);
}

// There is no bound on the drive array here, so a test must add few drives. The text is cut to its
// field and always terminated. Only its first three characters decide the type: "HDD 7200" counts
// as a hard disk, "HD" and "ssd" as neither kind.
void AddDrive(const char *mediumType) {
  DriveRecord *d = &g->hardDrives[g->hardDriveCount++];
  std::snprintf(d->mediumType, sizeof d->mediumType, "%s", mediumType);
}

// A memory module in this slot; the description lookup then places it.
void AddMemory(const char *location, u8 ecc) {
  // Like the other helpers this takes the next free record without a bound check. Location and ecc
  // are filled in before the lookup runs, and each call runs the lookup again over the modules
  // added so far.
  MemoryModuleRecord *m = &g->memoryModules[g->memoryModuleCount++];
  std::snprintf(m->location, sizeof m->location, "%s", location);
  m->ecc = ecc;
  FillInDescriptionLists();
}

// The order of calls matters, since the first GPU is not treated like the second: the wq66 hook
// appends nothing for a G92 followed by a G94.
void AddGpu(const char *chipCode) {
  GpuRecord *gpu = &g->gpus[g->gpuCount++];
  std::snprintf(gpu->chipCode, sizeof gpu->chipCode, "%s", chipCode);
}

// A battery that reports itself present.
void GiveBattery() {
  // This changes what a portable shows for a missing battery sensor. With result code 0, TB0T
  // reads "-3 Battery Issue" without this call and "1 Missing" after it.
  for (BatteryPropertyIndex index : {kBatteryMaxCapacity, kBatteryCharging, kBatteryReserve}) {
    g->batteryProperties[index].valid = 1;
    std::snprintf(g->batteryProperties[index].value, sizeof g->batteryProperties[index].value, "%s",
                  index == kBatteryReserve ? "200" : "TRUE");
  }
}

// "<key> <value>" of each sensor DATA line the data log captured.
Lines DataLines() {
  // Splits the captured log into lines and columns and keeps the key (column 4) and value (column
  // 6). An entry with an empty key gives " Missing", with the leading space.
  Lines lines;
  // Built from pointer and length, so the text need not end in a zero and a zero inside it would
  // not cut it short.
  const std::string text(g->capturedLogText, g->capturedLogLength);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts. The step to end + 1 then puts start past the
    // text, which ends the loop.
    if (end == std::string::npos) end = text.size();
    const Lines c = testing_support::TabColumns(text.substr(start, end - start));
    // More than six columns are required because c[6] is read below; shorter lines and other kinds
    // of line are passed over.
    if (c.size() > 6 && c[0] == "DATA" && c[1] == "Sensor") {
      // The columns that do not vary are checked here for each line, joined with '|' so that one
      // comparison covers the three: column 2 empty, column 3 "MLB", column 5 "Unit_String". The
      // key in c[4] names the line that fails.
      EXPECT_EQ(c[2] + "|" + c[3] + "|" + c[5], "|MLB|Unit_String") << c[4];
      lines.push_back(c[4] + " " + c[6]);
    }
    start = end + 1;
  }
  return lines;
}

// The log text may still be null when nothing was logged; that reads as an empty string, which is
// also what Joined gives for no lines.
std::string TestLog() {
  return g->testLogText ? std::string(g->testLogText, g->testLogLength) : "";
}

// Each line gets its own newline, the last one included, to match the way the test log stores
// them.
std::string Joined(const Lines &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

// An empty value leaves a trailing space, which is why expected texts such as "F0Ac 2 " end in
// one.
std::string SensorText(const SensorRecord &s) {
  return std::string(s.key) + " " + std::to_string(s.testStatus) + " " + s.valueText;
}

// The check's lists: "<list> <key> <status> <value>" for sensors, "<list>
// <location> | <description> <status> <speed>" for fans, then the flags set.
Lines Lists() {
  // The order of the result is fixed by the tables below and not by the order of discovery:
  // missing T, V, I, P and other, then unexpected in the same kinds, fans, flags and totals.
  // Expected lists in the cases must be written in that order. Besides collecting, the function
  // checks rules that hold for each record, so a call can fail a test by itself.
  Lines lines;
  const struct {
    const char *name;
    const MissingSensorList *list;
    u32 count;
  } missing[] = {
      {"missing T", &g->missingTemperatureSensors, g->missingTemperatureCount},
      {"missing V", &g->missingVoltageSensors, g->missingVoltageCount},
      {"missing I", &g->missingCurrentSensors, g->missingCurrentCount},
      {"missing P", &g->missingPowerSensors, g->missingPowerCount},
      {"missing other", &g->missingOtherSensors, g->missingOtherCount},
  };
  // The second bound keeps the reads inside the list even if a count were to run past its size.
  for (const auto &m : missing)
    for (u32 i = 0; i < m.count && i < kSensorCheckListSize; ++i) {
      const SensorRecord &s = (*m.list)[i];
      lines.push_back(std::string(m.name) + " " + SensorText(s));
      // A missing record must agree with the hardware list entry its hwListId names.
      EXPECT_STREQ(s.key, g->hwList[s.hwListId].key);
      // EXPECT_EQ on two character pointers compares addresses, so the record has to point at the
      // list's own text; an equal copy would fail.
      EXPECT_EQ(s.description, g->hwList[s.hwListId].description) << s.key;
      EXPECT_EQ(s.accounted, 0) << s.key;
    }
  const struct {
    const char *name;
    // Unlike the missing lists, which hold records of their own, these hold pointers to the
    // machine's sensor records.
    const UnexpectedSensorList *list;
    u32 count;
  } unexpected[] = {
      {"unexpected T", &g->unexpectedTemperatureSensors, g->unexpectedTemperatureCount},
      {"unexpected V", &g->unexpectedVoltageSensors, g->unexpectedVoltageCount},
      {"unexpected I", &g->unexpectedCurrentSensors, g->unexpectedCurrentCount},
      {"unexpected P", &g->unexpectedPowerSensors, g->unexpectedPowerCount},
      {"unexpected other", &g->unexpectedOtherSensors, g->unexpectedOtherCount},
  };
  for (const auto &u : unexpected)
    for (u32 i = 0; i < u.count && i < kSensorCheckListSize; ++i) {
      const SensorRecord *s = (*u.list)[i];
      // The pointer must lie among the first sensorCount records. A placeholder, which stands from
      // sensorCount on, must never be filed as unexpected.
      EXPECT_TRUE(s >= g->sensors && s < g->sensors + g->sensorCount) << u.name;
      lines.push_back(std::string(u.name) + " " + SensorText(*s));
    }
  const struct {
    const char *name;
    // Both fan lists hold whole records, so one row type serves for missing and unexpected alike.
    const FanRecord *list;
    u32 count;
  } fans[] = {{"missing fan", g->missingFans, g->missingFanCount},
              {"unexpected fan", g->unexpectedFans, g->unexpectedFanCount}};
  for (const auto &f : fans)
    for (u32 i = 0; i < f.count && i < kFanCheckListSize; ++i) {
      const FanRecord &r = f.list[i];
      // A fan without a description has a null pointer there, which must not reach std::string; it
      // is shown as "null".
      lines.push_back(std::string(f.name) + " " + r.location + " | " +
                      (r.description ? r.description : "null") + " " +
                      std::to_string(r.testStatus) + " " + r.speedText);
      EXPECT_EQ(r.accounted, 0) << r.location;
    }
  // Lid and motion sensors, and the missing ambient light sensor, are noted by flags and not by
  // list entries. An unexpected MO_X therefore gives "motion unexpected" and no "unexpected other"
  // line.
  const struct {
    const char *name;
    u8 set;
  } flags[] = {{"als missing", g->alsMissing},
               {"als unexpected", g->alsUnexpected},
               {"lid missing", g->lidSensorMissing},
               {"lid unexpected", g->lidSensorUnexpected},
               {"motion missing", g->motionSensorMissing},
               {"motion unexpected", g->motionSensorUnexpected}};
  for (const auto &flag : flags)
    if (flag.set) lines.push_back(flag.name);
  // Totals appear only when they are not zero, so an empty result means the check left no list
  // entry, flag or count.
  if (g->missingSensorTotal)
    lines.push_back("total missing " + std::to_string(g->missingSensorTotal));
  if (g->missingBatterySensorCount)
    lines.push_back("battery sensors " + std::to_string(g->missingBatterySensorCount));
  return lines;
}

// The keys of the machine sensors not accounted.
Lines Unaccounted() {
  // Stops at sensorCount, so placeholders, which are also unaccounted but stand past that count,
  // are not listed.
  Lines keys;
  for (u32 i = 0; i < g->sensorCount; ++i)
    if (!g->sensors[i].accounted) keys.push_back(g->sensors[i].key);
  return keys;
}

// Holds one tool state at a time, reached through the global g. Boot may be called again within a
// test and then replaces that state, so pointers taken from g before it must not be used
// afterwards. The usual order is Boot, then hardware and sensors, then the check, then the readers
// of its output.
class SensorChecksTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  // Frees what the host allocated for the state, then the state.
  static void DropState() {
    // Boot calls this before the first state of a test exists, so it also runs when there is
    // nothing to free.
    testing_support::FreeHostAllocations();
    testing_support::FreeToolState();
  }

  // Boots a machine of this model and board with a fresh state record, the
  // hardware-description list built and an override version; the data log
  // is captured.
  void Boot(const Machine &machine, bool networkBoot = false) {
    Json fixture = testing_support::MinimalMachineFixture();
    // Model and board are given twice, here in the fixture the boot reads and below through
    // SetMachineIds; the two must stay the same.
    fixture["model"] = machine.model;
    fixture["boardId"] = machine.board;
    fixture["networkBoot"] = networkBoot;
    // The old state goes before the new one is made, which lets a test boot once per case without
    // keeping the earlier states.
    DropState();
    testing_support::BootFreshState(fixture, false);
    testing_support::SetMachineIds(machine.model, machine.board);
    // The sensor check needs this version: with a length of 0 it returns -3 before it compares
    // anything.
    std::snprintf(g->overrideVersion, sizeof g->overrideVersion, "%s", "1.0.4");
    // The length is kept apart from the text and must match it: "1.0.4" has five characters.
    g->overrideVersionLength = 5;
    InitTeskStrings();
    g->logCaptureMode = 1;
    // Taken last, so lines printed during the boot itself are not counted as output of the check.
    consoleStart_ = testing_support::ConsoleLines().size();
  }

  // The console lines printed since the boot.
  Lines Console() const {
    // The captured console lines run on across boots, so the lines of this boot are those from
    // consoleStart_ to the end.
    const Lines all = testing_support::ConsoleLines();
    return Lines(all.begin() + long(consoleStart_), all.end());
  }

  // An index into the captured console lines; it is set by Boot and means nothing before that.
  size_t consoleStart_ = 0;
};

// ---- Matching -------------------------------------------------------------------

TEST_F(SensorChecksTest, MatchingMarksTheFirstRecordOfAKeyAndCountsEachMatch) {
  // Where items and records differ in number, the cases show that the count follows the items: two
  // TC0P items on one TC0P sensor give 2, with one record marked. The count can thus exceed the
  // number of sensors.
  struct Case {
    const char *name;
    Lines machine;
    Lines items;
    i32 accounted;      // the count after marking the 'Z' keys and matching
    Lines marked;       // "<index>" of each machine record accounted
    std::string found;  // one character per item: 1 found, 0 not
  } const cases[] = {
      {"each key once", {"TC0P", "VC0C"}, {"VC0C", "TC0P"}, 2, {"0", "1"}, "11"},
      {"a sensor twice: the first only", {"TC0P", "TC0P"}, {"TC0P"}, 1, {"0"}, "1"},
      {"two items of one key count one record twice", {"TC0P"}, {"TC0P", "TC0P"}, 2, {"0"}, "11"},
      {"a 'Z' key is always accounted", {"IZAP", "TC0P"}, {"TC0P"}, 2, {"0", "1"}, "1"},
      {"an item naming a 'Z' key is never found", {"IZAP"}, {"IZAP"}, 1, {"0"}, "0"},
      {"keys compare whole", {"TC0PX", "TC0"}, {"TC0P"}, 0, {}, "0"},
      {"'-' and '_' are one character", {"MO-X"}, {"MO_X"}, 1, {"0"}, "1"},
      {"case counts", {"tc0p"}, {"TC0P"}, 0, {}, "0"},
  };
  // Neither function under test is handed anything from a board's configuration, so a board
  // without one will do. The cases below replace the booted state and need no boot of their own.
  Boot(kUnknownBoard);
  for (const Case &c : cases) {
    // Each case needs a state without accounted marks. InitTeskStrings has to follow NewToolState,
    // because IdOf searches g->hwList.
    DropState();
    testing_support::NewToolState();
    InitTeskStrings();
    // Only the key is written, without AddSensor, so matching is tested on the key text alone. 64
    // is the size of the key field, with its terminator.
    for (const std::string &key : c.machine)
      std::snprintf(g->sensors[g->sensorCount++].key, 64, "%s", key.c_str());
    std::vector<ExpectedItem> items;
    for (const std::string &key : c.items) items.push_back({IdOf(key.c_str()), 0});
    // One counter runs through both calls. For IZAP and TC0P, marking the 'Z' key makes it 1 and
    // the match of TC0P makes it 2.
    i32 accounted = 0;
    // Marking comes first, so a 'Z' sensor is already accounted when the items are matched. An
    // item naming IZAP then stays unfound while the count remains 1.
    MarkIgnoreSensors(&accounted);
    FindSensorPropMatches(u32(items.size()), items.data(), &accounted);
    EXPECT_EQ(accounted, c.accounted) << c.name;
    Lines marked;
    for (u32 i = 0; i < g->sensorCount; ++i)
      if (g->sensors[i].accounted) marked.push_back(std::to_string(i));
    EXPECT_EQ(marked, c.marked) << c.name;
    std::string found;
    for (const ExpectedItem &item : items) found += item.found ? '1' : '0';
    EXPECT_EQ(found, c.found) << c.name;
  }
}

// In the first case the items CPU, ODD and HDD meet the fans ODD and CPU: two are found, the count
// is 2 and the found text is "110", in the order of the items and not of the fans.
TEST_F(SensorChecksTest, FanMatchingComparesLocationsWithoutTheZRule) {
  struct Case {
    const char *name;
    Lines machine;
    Lines items;
    i32 matched;
    std::string found;
  } const cases[] = {
      {"each location once", {"ODD", "CPU"}, {"CPU", "ODD", "HDD"}, 2, "110"},
      {"a hyphenated fan matches", {"CPU-MEM"}, {"CPU_MEM"}, 1, "1"},
      {"'Right side' is not 'Right Side'", {"Right Side"}, {"Right side"}, 0, "0"},
      {"two fans of one location: the first only", {"PS", "PS"}, {"PS"}, 1, "1"},
  };
  Boot(kUnknownBoard);
  for (const Case &c : cases) {
    DropState();
    testing_support::NewToolState();
    InitTeskStrings();
    // Here too only the text that is compared gets written; 256 bounds the location.
    for (const std::string &location : c.machine)
      std::snprintf(g->fans[g->fanCount++].location, 256, "%s", location.c_str());
    std::vector<ExpectedItem> items;
    for (const std::string &key : c.items) items.push_back({IdOf(key.c_str()), 0});
    i32 matched = 0;
    FindFanPropMatches(u32(items.size()), items.data(), &matched);
    EXPECT_EQ(matched, c.matched) << c.name;
    std::string found;
    for (const ExpectedItem &item : items) found += item.found ? '1' : '0';
    EXPECT_EQ(found, c.found) << c.name;
  }
}

// ---- Skip hooks ------------------------------------------------------------------

TEST_F(SensorChecksTest, SkipHooksAccountTheirSensorsWhenPresent) {
  // A hook counts just those of its sensors that are present. Zv3 knows seven of the eight keys
  // given, so it adds 7 and leaves IG1C; with only IHSP and IG3C on the machine it adds 2.
  struct Case {
    const char *name;
    SkipHook hook;
    Lines machine;
    i32 added;
    Lines unaccounted;
  } const cases[] = {
      {"wq4", wq4_SkipSensors, {"TG0P", "TC0P"}, 1, {"TC0P"}},
      {"wq7", wq7_SkipSensors, {"TG0P"}, 1, {}},
      {"wq91g", wq91g_SkipSensors, {"TC0C", "TG0P"}, 1, {"TG0P"}},
      {"wq33", wq33_SkipSensors, {"TB3T"}, 1, {}},
      {"Zv3",
       Zv3_SkipSensors,
       {"IG2C", "IBLC", "IR1C", "IHSP", "IHSC", "ILDC", "IG3C", "IG1C"},
       7,
       {"IG1C"}},
      {"Zv3 with some", Zv3_SkipSensors, {"IHSP", "IG3C"}, 2, {}},
      {"TCXr", TCXr_SkipSensors, {"TCXr", "TCXR"}, 1, {"TCXR"}},
      {"P80T", P80T_SkipSensors, {"TC0D"}, 1, {}},
      {"wq8", wq8_SkipSensors, {"Te1S", "Te2S", "Te3S", "Te4S", "Te5S", "Te6S"}, 5, {"Te6S"}},
      {"none present", wq8_SkipSensors, {"TC0P"}, 0, {"TC0P"}},
  };
  Boot(kUnknownBoard);
  for (const Case &c : cases) {
    DropState();
    testing_support::NewToolState();
    InitTeskStrings();
    AddSensors(c.machine);
    // Starts at 3 so that a hook which set the count instead of adding to it would fail: wq8 with
    // its five sensors must end at 8.
    i32 accounted = 3;
    EXPECT_EQ(c.hook(&accounted), 0) << c.name;
    EXPECT_EQ(accounted, 3 + c.added) << c.name;
    EXPECT_EQ(Unaccounted(), c.unaccounted) << c.name;
  }
}

// ---- Optional hooks ------------------------------------------------------------

// A configuration of one entry, "TC0P", with room for all a hook can add.
struct TestConfig {
  // Matches the default capacity of MakeConfig; a larger capacity would let a hook write past this
  // array.
  ExpectedItem items[40];
  // Its items pointer leads into the array of the same object, so a TestConfig must not be copied
  // or moved once MakeConfig has run.
  ModelCheckConfig config;
};

// A smaller capacity makes a hook run out of room on purpose; the array itself stays at forty
// entries.
void MakeConfig(TestConfig *t, u16 capacity = 40) {
  // Clears entries, found marks and counts left by an earlier use, since a test may fill the same
  // object again.
  std::memset(t, 0, sizeof *t);
  t->items[0] = {IdOf("TC0P"), 0};
  t->config.expectedCount = 1;
  t->config.items = t->items;
  t->config.itemCapacity = capacity;
}

// "<key>+" for each appended entry found, "<key>-" for each not.
Lines Appended(const TestConfig &t) {
  // Starts at 1 to leave out the TC0P entry that MakeConfig put in place 0.
  Lines lines;
  for (u32 i = 1; i < t.config.expectedCount; ++i)
    lines.push_back(KeyOf(t.items[i].hwListId) + (t.items[i].found ? "+" : "-"));
  return lines;
}

// Each hook looks at the machine's hardware, appends the entries that go with it and matches them
// at once. With a hard disk and TH0O present, Zv5 appends TH0O as found and TH0o as not, so
// unfound becomes 1. Hardware that does not meet the condition must leave the configuration at its
// one entry.
TEST_F(SensorChecksTest, OptionalHooksAppendTheirEntriesUnderTheirConditions) {
  // The graphics group's two boards; the first also takes an M98.
  constexpr Machine kM98Board = {"Kova10,1", "Vek-4D6B8F03"};
  constexpr Machine kOtherGraphicsBoard = {"Kova9,1", "Vek-8E2C4A61"};
  // The nine entries come as one group: a G94 or G96 brings all of them on either result of the
  // match, and so does an M98, but only on kM98Board.
  const Lines graphics = {"TG0D", "TG0H", "VG0R", "IG0R", "ID5R", "VD5R", "ID0R", "VD0R", "PDTR"};
  const Lines graphicsMissing = {"TG0D-", "TG0H-", "VG0R-", "IG0R-", "ID5R-",
                                 "VD5R-", "ID0R-", "VD0R-", "PDTR-"};
  struct Case {
    const char *name;
    OptionalHook hook;
    Machine machine;
    // Called after the boot, because it writes into the state the boot creates.
    std::function<void()> hardware;
    Lines sensors;
    Lines appended;
    i32 unfound;
    Lines unaccounted = {};
  } const cases[] = {
      // clang-format off
      // ---- drive types
      {"Zv5 without drives", Zv5_CheckForOptionalSensors, kWorkstation, [] {}, {}, {}, 0},
      {"Zv5 with a hard disk", Zv5_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("HDD 7200"); }, {"TH0O"}, {"TH0O+", "TH0o-"}, 1},
      {"Zv5 with a solid-state drive", Zv5_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("SSD"); }, {"IH1R", "TH1R", "VH1R"}, {"IH1R+", "TH1R+", "VH1R+"}, 0},
      {"Zv5 with both", Zv5_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("SSD"); AddDrive("HDD"); }, {},
       {"TH0O-", "TH0o-", "IH1R-", "TH1R-", "VH1R-"}, 5},
      {"Zv9 with a solid-state drive", Zv9_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("SSD"); }, {"VH1R"}, {"IH1R-", "TH1R-"}, 2, {"VH1R"}},
      {"P18 with a hard disk", P18_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("HDD"); }, {"TH0O", "TH0o"}, {"TH0O+", "TH0o+"}, 0},
      {"P19 with both", P19_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("HDD"); AddDrive("SSD"); }, {"TH1R"},
       {"TH0O-", "TH0o-", "IH1R-", "TH1R+"}, 3},
      {"a medium type is read over three characters", Zv9_CheckForOptionalSensors, kWorkstation,
       [] { AddDrive("HD"); AddDrive("ssd"); }, {}, {}, 0},
      // ---- ECC slots
      {"wq8 with ECC modules in slots 1 and 3", wq8_CheckForOptionalSensors, kFiveBoards,
       [] { g->processorCount = 1; AddMemory("DIMM 1", 1); AddMemory("DIMM 3", 1); },
       {"TMA1"}, {"TMA1+", "TMA3-"}, 1},
      {"wq8 with a module that is not ECC", wq8_CheckForOptionalSensors, kFiveBoards,
       [] { g->processorCount = 1; AddMemory("DIMM 2", 0); }, {}, {}, 0},
      {"wq8 with one processor leaves slots 5 to 8", wq8_CheckForOptionalSensors, kFiveBoards,
       [] { g->processorCount = 1; AddMemory("DIMM 5", 1); }, {}, {}, 0},
      {"wq8 with two processors takes slots 5 to 8", wq8_CheckForOptionalSensors, kFiveBoards,
       [] {
         // The processor count decides which slots are looked at. With two, DIMM 4, 5 and 8 give
         // TMA4, TMB1 and TMB4; with one, an ECC module in DIMM 5 gives nothing.
         g->processorCount = 2;
         AddMemory("DIMM 4", 1); AddMemory("DIMM 5", 1); AddMemory("DIMM 8", 1);
       },
       {"TMB4"}, {"TMA4-", "TMB1-", "TMB4+"}, 2},
      // ---- graphics chips
      {"wq66 with a G94", wq66_CheckForOptionalSensors, kOtherGraphicsBoard,
       [] { AddGpu("G94"); }, graphics,
       {"TG0D+", "TG0H+", "VG0R+", "IG0R+", "ID5R+", "VD5R+", "ID0R+", "VD0R+", "PDTR+"}, 0},
      {"wq66 with a G96", wq66_CheckForOptionalSensors, kOtherGraphicsBoard,
       [] { AddGpu("G96"); }, {}, graphicsMissing, 9},
      {"wq66 with an M98 on its board", wq66_CheckForOptionalSensors, kM98Board,
       [] { AddGpu("M98"); }, {"PDTR"},
       {"TG0D-", "TG0H-", "VG0R-", "IG0R-", "ID5R-", "VD5R-", "ID0R-", "VD0R-", "PDTR+"}, 8},
      {"wq66 with an M98 on the other board", wq66_CheckForOptionalSensors, kOtherGraphicsBoard,
       [] { AddGpu("M98"); }, {}, {}, 0},
      {"wq66 with a G94 second", wq66_CheckForOptionalSensors, kOtherGraphicsBoard,
       [] { AddGpu("G92"); AddGpu("G94"); }, {}, {}, 0},
      // ---- risers
      {"Q22 without risers", Q22_CheckForOptionalSensors, kWorkstation,
       [] { AddMemory("DIMM 1", 1); }, {}, {}, 0},
      {"Q22 with two riser slots", Q22_CheckForOptionalSensors, kWorkstation,
       [] { AddMemory("DIMM 2/DIMM Riser B", 1); AddMemory("DIMM 1/DIMM Riser A", 0); },
       {"TM9S"}, {"TM0S-", "TM9S+"}, 1},
      {"Q47 with every riser slot", Q47_CheckForOptionalSensors, kWorkstation,
       [] {
         // The modules go in as A1 to A4, then B1 to B4, but the entries are expected as TM0S,
         // TM8S, TM1S, TM9S and so on. The hook's own order of slots decides, not the order of the
         // modules. The ecc value of 0 shows that riser slots count without ECC.
         for (const char *slot : {"DIMM 1/DIMM Riser A", "DIMM 2/DIMM Riser A",
                                  "DIMM 3/DIMM Riser A", "DIMM 4/DIMM Riser A",
                                  "DIMM 1/DIMM Riser B", "DIMM 2/DIMM Riser B",
                                  "DIMM 3/DIMM Riser B", "DIMM 4/DIMM Riser B"})
           AddMemory(slot, 0);
       },
       {"TM0S", "TM8S", "TM1S", "TM9S", "TM2S", "TMAS", "TM3S", "TMBS"},
       {"TM0S+", "TM8S+", "TM1S+", "TM9S+", "TM2S+", "TMAS+", "TM3S+", "TMBS+"}, 0},
      // clang-format on
  };
  for (const Case &c : cases) {
    // A boot per case also clears the drives, modules and GPUs of the case before.
    Boot(c.machine);
    c.hardware();
    AddSensors(c.sensors);
    TestConfig t;
    MakeConfig(&t);
    i32 unfound = 0, accounted = 0;
    EXPECT_EQ(c.hook(&t.config, &unfound, &accounted), 0) << c.name;
    EXPECT_EQ(Appended(t), c.appended) << c.name;
    // Must equal the number of '-' entries above: a G96 with no sensors gives nine.
    EXPECT_EQ(unfound, c.unfound) << c.name;
    // Sensors the hook did not append stay unaccounted. Zv9 with a solid-state drive asks for IH1R
    // and TH1R alone, so VH1R is left over.
    EXPECT_EQ(Unaccounted(), c.unaccounted) << c.name;
  }
}

// ---- Placeholders ---------------------------------------------------------------

TEST_F(SensorChecksTest, PlaceholdersStandFromSensorCountOnAndAreFiledEachTime) {
  Boot(kWorkstation);
  // Three sensors take places 0 to 2, so placeholders begin at place 3. None of them is a riser
  // sensor, so both optional entries will be missing.
  AddSensors({"TC0P", "VC0C", "IC0R"});
  // One slot on each riser makes Q22 append TM0S and then TM8S, each as a group of its own.
  AddMemory("DIMM 1/DIMM Riser A", 0);
  AddMemory("DIMM 1/DIMM Riser B", 0);
  TestConfig t;
  MakeConfig(&t);
  i32 unfound = 0, accounted = 0;
  Q22_CheckForOptionalSensors(&t.config, &unfound, &accounted);
  // Placeholders do not raise the count. Each group therefore starts again at place 3, and TM8S
  // overwrites the TM0S written there just before.
  EXPECT_EQ(g->sensorCount, 3u);
  EXPECT_STREQ(g->sensors[3].key, "TM8S");
  // The place of TM8S in the hardware list; it has to change if entries are added before it.
  EXPECT_EQ(g->sensors[3].hwListId, 324);
  EXPECT_EQ(g->sensors[3].description, g->hwList[324].description);
  EXPECT_EQ(g->sensors[3].accounted, 0);
  // TC0P and the two placeholders make three. This is an ASSERT because the places 1 and 2 are
  // read next.
  ASSERT_EQ(g->temperatureSensorCount, 3u);
  // Both filed pointers lead to the same record, which now holds TM8S. A reader of this list sees
  // TM8S twice and TM0S not at all.
  EXPECT_EQ(g->temperatureSensors[1], &g->sensors[3]);
  EXPECT_EQ(g->temperatureSensors[2], &g->sensors[3]);

  // A later drive group writes over the earlier one's places.
  Boot(kWorkstation);
  AddSensors({"TC0P", "VC0C", "IC0R"});
  // The hard disk group puts TH0O and TH0o in places 3 and 4; the solid-state group then puts
  // IH1R, TH1R and VH1R in 3, 4 and 5.
  AddDrive("HDD");
  AddDrive("SSD");
  // Resets the configuration that Q22 grew. The two counters are not reset, and nothing below
  // reads them.
  MakeConfig(&t);
  Zv5_CheckForOptionalSensors(&t.config, &unfound, &accounted);
  EXPECT_STREQ(g->sensors[3].key, "IH1R");
  EXPECT_STREQ(g->sensors[4].key, "TH1R");
  EXPECT_STREQ(g->sensors[5].key, "VH1R");
  ASSERT_EQ(g->miscSensorCount, 2u);  // TH0O and TH0o, both filed before the overwrite
  // Filed for TH0O, but the record behind the pointer is IH1R by now.
  EXPECT_EQ(g->miscSensors[0], &g->sensors[3]);
  EXPECT_EQ(g->miscSensors[1], &g->sensors[4]);
  // One real sensor and one placeholder in each of these lists: IC0R with IH1R, VC0C with VH1R,
  // TC0P with TH1R.
  EXPECT_EQ(g->currentSensorCount, 2u);
  EXPECT_EQ(g->voltageSensorCount, 2u);
  EXPECT_EQ(g->temperatureSensorCount, 2u);
}

TEST_F(SensorChecksTest, NoPlaceholderReachesTheHundredthRecordAndAFullConfigurationRefuses) {
  Boot(kWorkstation);
  // Ninety-nine sensors leave place 99 as the last free one. The remainder keeps the number at two
  // digits: TZ10 to TZ99, then TZ10 to TZ18 again.
  for (int i = 0; i < 99; ++i) AddSensor("TZ" + std::to_string(10 + i % 90));
  AddDrive("HDD");
  AddDrive("SSD");
  TestConfig t;
  // Room for three: TC0P and the two hard disk entries fill it. The solid-state group needs three
  // more and is refused as a whole, not cut to fit.
  MakeConfig(&t, 3);
  i32 unfound = 0, accounted = 0;
  Zv5_CheckForOptionalSensors(&t.config, &unfound, &accounted);
  EXPECT_EQ(Appended(t), (Lines{"TH0O-", "TH0o-"}));
  // TH0o got no record yet still counts as unfound, as does TH0O; the refused group adds nothing.
  EXPECT_EQ(unfound, 2);
  EXPECT_STREQ(g->sensors[99].key, "TH0O");
  EXPECT_EQ(g->sensorCount, 99u);
  EXPECT_EQ(Console(), (Lines{"No sensor record left for TH0o: placeholder passed over",
                              "No room for 3 optional sensors in the configuration: not checked"}));
}

// ---- Missing entries ------------------------------------------------------------

TEST_F(SensorChecksTest, MissingEntriesAreReportedAndFiledByKind) {
  Boot(kDesktop);
  // Kept because the report changes this record: when ALSL is missing, ALV0 is set to status 1 and
  // "n/a".
  SensorRecord *als = AddSensor("ALV0");
  AddSensor("TC0P");
  // The last item below depends on entry 110 having an empty key, which brings out the texts used
  // when name and description are absent.
  ASSERT_EQ(g->hwList[110].key[0], 0);
  std::vector<ExpectedItem> items;
  for (const char *key : {"TC0P", "TB0T", "ALSL", "MSLD", "MO_X", "VC0C", "IC0R", "PC0C"})
    items.push_back({IdOf(key), 0});
  // A found entry is passed over but still counts in the numbering, so the first report, for TB0T,
  // reads "Sensor 1" and not "Sensor 0".
  items[0].found = 1;
  items.push_back({110, 0});
  // Returns how many entries were missing: nine items less the found TC0P.
  EXPECT_EQ(FindMissingSensors(u32(items.size()), items.data()), 8);
  const Lines console = {
      "Sensor 1 274 [TB0T] [Temperature (TB0T) -- Battery Enclosure] missing",
      "Sensor 2 218 [ALSL] [Photometer (ALSL) -- Ambient Light Left] missing",
      "Sensor 3 497 [MSLD] [Misc (MSLD) -- Lid Switch] missing",
      "Sensor 4 496 [MO_X] [Accelerometer (MO_X) -- Motion Sensor X Axis] missing",
      "Sensor 5 358 [VC0C] [Voltage (VC0C) -- CPU 0 Core] missing",
      "Sensor 6 411 [IC0R] [Current (IC0R) -- CPU 0 Vcore VTT] missing",
      "Sensor 7 473 [PC0C] [Power (PC0C) -- CPU 0 Core] missing",
      "Sensor 8 110 [No name availalble] [No description availalble] missing",
  };
  EXPECT_EQ(Console(), console);
  EXPECT_EQ(TestLog(), Joined(console));
  EXPECT_EQ(DataLines(), (Lines{"TB0T Missing", "ALSL Missing", "MSLD Missing", "MO_X Missing",
                                "VC0C Missing", "IC0R Missing", "PC0C Missing", " Missing"}));
  // Eight are missing but five are listed. ALSL, MSLD and MO_X only set their flags, and the total
  // counts them all the same.
  EXPECT_EQ(Lists(), (Lines{"missing T TB0T 1 Missing", "missing V VC0C 1 Missing",
                            "missing I IC0R 1 Missing", "missing P PC0C 1 Missing",
                            "missing other  1 Missing", "als missing", "lid missing",
                            "motion missing", "total missing 8"}));
  EXPECT_EQ(SensorText(*als), "ALV0 1 n/a");
  EXPECT_EQ(g->missingSensorTotal, 8u);
  // TB0T is among the missing, but a desktop does not count it as a battery problem.
  EXPECT_EQ(g->missingBatterySensorCount, 0u);
}

// On the desktop the battery plays no part and the entry stays "1 Missing". On the portable, code
// 1 gives "No Battery" and code 3 "Battery Issue" whether or not a battery is present; codes 0 and
// 5 give "Battery Issue" without a battery and "1 Missing" with one. TC0P shows that other keys
// are not affected.
TEST_F(SensorChecksTest, AMissingBatterySensorShowsTheBatteryOnAPortable) {
  struct Case {
    const char *name;
    Machine machine;
    bool battery;
    i32 code;
    const char *key;
    const char *shown;  // "<status> <value>"
    bool batteryCount;  // counted as a battery problem
  } const cases[] = {
      {"desktop, no battery, code 0", kDesktop, false, 0, "TB0T", "1 Missing", false},
      {"desktop, no battery, code 1", kDesktop, false, 1, "TB0T", "1 Missing", false},
      {"desktop, no battery, code 5", kDesktop, false, 5, "TB0T", "1 Missing", false},
      {"desktop, no battery, code 3", kDesktop, false, 3, "TB0T", "1 Missing", false},
      {"desktop, battery, code 0", kDesktop, true, 0, "TB0T", "1 Missing", false},
      {"desktop, battery, code 1", kDesktop, true, 1, "TB0T", "1 Missing", false},
      {"desktop, battery, code 5", kDesktop, true, 5, "TB0T", "1 Missing", false},
      {"desktop, battery, code 3", kDesktop, true, 3, "TB1T", "1 Missing", false},
      {"portable, no battery, code 0", kPortable, false, 0, "TB0T", "-3 Battery Issue", true},
      {"portable, no battery, code 1", kPortable, false, 1, "TB0T", "-3 No Battery", true},
      {"portable, no battery, code 5", kPortable, false, 5, "TB2T", "-3 Battery Issue", true},
      {"portable, no battery, code 3", kPortable, false, 3, "TB0T", "-3 Battery Issue", true},
      {"portable, battery, code 0", kPortable, true, 0, "TB0T", "1 Missing", false},
      {"portable, battery, code 1", kPortable, true, 1, "TB0T", "-3 No Battery", true},
      {"portable, battery, code 5", kPortable, true, 5, "TB0T", "1 Missing", false},
      {"portable, battery, code 3", kPortable, true, 3, "TB0T", "-3 Battery Issue", true},
      {"portable, no battery, not a battery key", kPortable, false, 1, "TC0P", "1 Missing", false},
  };
  for (const Case &c : cases) {
    Boot(c.machine);
    // Needs to come before the report, which reads the battery while it fills in the missing
    // record.
    if (c.battery) GiveBattery();
    g->batteryResultCode = c.code;
    ExpectedItem item = {IdOf(c.key), 0};
    EXPECT_EQ(FindMissingSensors(1, &item), 1) << c.name;
    // The entry counts in the total whatever it shows; the battery count comes on top of that and
    // does not replace it.
    Lines lists = {std::string("missing T ") + c.key + " " + c.shown, "total missing 1"};
    if (c.batteryCount) lists.push_back("battery sensors 1");
    EXPECT_EQ(Lists(), lists) << c.name;
  }
}

// The list keeps twenty records. The 21st missing entry is left out of it but still gets its
// console line, its DATA line and its place in the counts.
TEST_F(SensorChecksTest, MissingEntriesPastAFullListAreStillReportedAndCounted) {
  Boot(kPortable);
  g->batteryResultCode = 1;
  // Twenty-one temperature keys with TB0T last, so the entry that finds no room is also a battery
  // sensor, and the battery count can be seen to go on past the full list.
  const char *keys[] = {"TC0D", "TC0P", "TC0H", "TC1P", "TG0D", "TG0H", "TG1H",
                        "TG0P", "TG0T", "TH1P", "TH2P", "TH3P", "TL0P", "TA1P",
                        "TM0P", "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TB0T"};
  std::vector<ExpectedItem> items;
  for (const char *key : keys) items.push_back({IdOf(key), 0});
  EXPECT_EQ(FindMissingSensors(u32(items.size()), items.data()), 21);
  EXPECT_EQ(g->missingTemperatureCount, 20u);
  EXPECT_STREQ(g->missingTemperatureSensors[19].key, "TM9P");
  EXPECT_EQ(g->missingSensorTotal, 21u);
  EXPECT_EQ(g->missingBatterySensorCount, 1u);
  const Lines console = Console();
  // Twenty-one reports and one line about the full list. The size is asserted because the last two
  // lines are read by index.
  ASSERT_EQ(console.size(), 22u);
  // The portable's description ends in "Battery Enclosure Center" where the desktop's ends in
  // "Battery Enclosure", so the text for one key depends on the machine.
  EXPECT_EQ(console[20],
            "Sensor 20 274 [TB0T] [Temperature (TB0T) -- Battery Enclosure Center] missing");
  EXPECT_EQ(console[21],
            "Too many missing temperature sensor devices, 20 kept: device passed over");
  EXPECT_EQ(DataLines().back(), "TB0T Missing");
}

// ---- The sensor check -----------------------------------------------------------

// The keys of the DATA lines that end in "Unexpected".
Lines UnexpectedKeys(const Lines &data) {
  Lines keys;
  // The leading space belongs to the tail, so cutting it off leaves the bare key: "F0Ac
  // Unexpected" gives "F0Ac".
  const std::string tail = " Unexpected";
  for (const std::string &line : data)
    if (line.size() > tail.size() &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      keys.push_back(line.substr(0, line.size() - tail.size()));
  return keys;
}

// 63 characters, the most a 64-byte key field holds with its terminator. The case adds "YYYY" to
// it and expects this text back.
const std::string kLongKey = "T" + std::string(62, 'X');

// Clearing the length alone is enough to make the check return -3; the text stays as Boot wrote
// it.
void NoOverrideVersion() { g->overrideVersionLength = 0; }
// Sets the result code and leaves the battery properties unset, which gives the portable's "-3 No
// Battery".
void NoBatteryCode1() { g->batteryResultCode = 1; }
void GatewayName() {
  // Marked as loaded along with the text, so that the name appears in the second pair of brackets
  // of the message; without it that pair is empty.
  g->marketingNamesLoaded = 1;
  std::snprintf(g->marketingNames.gatewayServicePlanName,
                sizeof g->marketingNames.gatewayServicePlanName, "%s", "Folvane Rix (Test)");
}

// Differences are found entry by entry and not by comparing totals. In the case with IZAP in place
// of TO0P, the machine has ten sensors and the configuration ten entries, yet TO0P must still be
// reported. The unexpected TC1D beside the unfound TM0S tests the same for an optional entry.
TEST_F(SensorChecksTest, TheSensorCheckReportsWhatDiffersFromTheBoardsConfiguration) {
  struct Case {
    const char *name;
    Machine machine;
    Lines sensors;
    std::function<void()> setup;
    // 1 when nothing differs, 0 when something is missing or unexpected, -3 without an override
    // version, -4 when the board has no configuration.
    i32 code;
    Lines data;     // "<key> <value>"
    Lines console;  // also the test log, but for a network start
    Lines lists;
    // Machine sensors plus missing entries: the desktop without TO0P but with F0Ac has ten sensors
    // and one missing entry, so 11. It stays 0 when the check ends with -3.
    u32 rowTotal;
    bool network = false;
    // Runs after the common checks, for what only one case has to show; by default it does
    // nothing.
    std::function<void()> after = [] {};
  } const cases[] = {
      // clang-format off
      {"every machine sensor expected: 1 and no line", kPortable, kPortableSensors, GiveBattery,
       1, {}, {}, {}, 19},
      {"the group's second board", kPortableQMax, kPortableSensors, GiveBattery,
       1, {}, {}, {}, 19},
      {"the desktop lacks TO0P and has F0Ac", kDesktop,
       With(Without(kDesktopSensors, "TO0P"), {"F0Ac"}), [] {},
       0, {"TO0P Missing", "F0Ac Unexpected"},
       {"Sensor 5 335 [TO0P] [Temperature (TO0P) -- Optical Drive 0 Proximity] missing",
        "Sensor [F0Ac] found, but not expected"},
       {"missing T TO0P 1 Missing", "unexpected other F0Ac 2 ", "total missing 1"}, 11},
      {"a sensor twice: the second is unexpected", kDesktop, With(kDesktopSensors, {"TC0P"}), [] {},
       0, {"TC0P Unexpected"},
       {"Sensor [TC0P] (Temperature (TC0P) -- CPU Proximity) found, but not expected"},
       {"unexpected T TC0P 2 "}, 11},
      {"'Z' keys are accounted, never unexpected", kDesktop,
       With(kDesktopSensors, {"IZAP", "VZBL"}), [] {},
       1, {}, {}, {}, 12},
      {"an ignored sensor no longer hides a missing one", kDesktop,
       With(Without(kDesktopSensors, "TO0P"), {"IZAP"}), [] {},
       0, {"TO0P Missing"},
       {"Sensor 5 335 [TO0P] [Temperature (TO0P) -- Optical Drive 0 Proximity] missing"},
       {"missing T TO0P 1 Missing", "total missing 1"}, 11},
      {"an unexpected sensor no longer hides an unfound optional one", kWorkstation,
       With(kWorkstationSensors, {"TC1D"}), [] { AddMemory("DIMM 1/DIMM Riser A", 0); },
       0, {"TM0S Missing", "TC1D Unexpected"},
       {"Sensor 39 320 [TM0S] [Temperature (TM0S) -- Memory 0 Slot] missing",
        "Sensor [TC1D] found, but not expected"},
       {"missing T TM0S 1 Missing", "unexpected T TC1D 2 ", "total missing 1"}, 41, false,
       [] { EXPECT_STREQ(g->sensors[40].key, "TM0S"); }},
      {"an optional sensor found is expected", kWorkstation,
       With(kWorkstationSensors, {"TM0S"}), [] { AddMemory("DIMM 1/DIMM Riser A", 0); },
       1, {}, {}, {}, 40},
      {"a missing battery sensor shows the battery", kPortable,
       Without(kPortableSensors, "TB1T"), NoBatteryCode1,
       0, {"TB1T Missing"},
       {"Sensor 4 277 [TB1T] [Temperature (TB1T) -- Battery Cell Left] missing"},
       {"missing T TB1T -3 No Battery", "total missing 1", "battery sensors 1"}, 19},
      {"a second ALV0 on a portable without battery reads n/a", kPortable,
       With(kPortableSensors, {"ALV0"}), [] {},
       0, {"ALV0 Unexpected"},
       {"Sensor [ALV0] (Photometer (ALV0) -- Ambient Light Value 0) found, but not expected"},
       {"unexpected other ALV0 1 n/a"}, 20},
      {"a second ALV0 beside a battery is unexpected", kPortable,
       With(kPortableSensors, {"ALV0"}), GiveBattery,
       0, {"ALV0 Unexpected"},
       {"Sensor [ALV0] (Photometer (ALV0) -- Ambient Light Value 0) found, but not expected"},
       {"unexpected other ALV0 2 "}, 20},
      {"unexpected lid and motion sensors set their flags", kDesktop,
       With(kDesktopSensors, {"MO_X", "MSLD"}), [] {},
       0, {"MO_X Unexpected", "MSLD Unexpected"},
       {"Sensor [MO_X] (Accelerometer (MO_X) -- Motion Sensor X Axis) found, but not expected",
        "Sensor [MSLD] (Misc (MSLD) -- Lid Switch) found, but not expected"},
       {"lid unexpected", "motion unexpected"}, 12, false,
       [] {
         // The status goes on the sensor's own record, reached through these pointers, although
         // neither sensor enters an unexpected list.
         EXPECT_EQ(g->motionSensor->testStatus, 2);
         EXPECT_EQ(g->lidSensor->testStatus, 2);
       }},
      {"missing lid and motion sensors set their flags", kPortable,
       Without(Without(kPortableSensors, "MO_X"), "MSLD"), GiveBattery,
       0, {"MO_X Missing", "MSLD Missing"},
       {"Sensor 17 496 [MO_X] [Accelerometer (MO_X) -- Motion Sensor X Axis] missing",
        "Sensor 18 497 [MSLD] [Misc (MSLD) -- Lid Switch] missing"},
       {"lid missing", "motion missing", "total missing 2"}, 19},
      {"an oversized key is kept cut to its field", kDesktop,
       With(kDesktopSensors, {kLongKey + "YYYY"}), [] {},
       0, {kLongKey + " Unexpected"},
       {"Sensor [" + kLongKey + "] found, but not expected"},
       {"unexpected T " + kLongKey + " 2 "}, 11},
      {"a network start writes the DATA lines only", kDesktop,
       With(Without(kDesktopSensors, "TO0P"), {"F0Ac"}), [] {},
       0, {"TO0P Missing", "F0Ac Unexpected"}, {},
       {"missing T TO0P 1 Missing", "unexpected other F0Ac 2 ", "total missing 1"}, 11, true},
      // ---- checks that cannot compare account every sensor
      {"no override version: -3 and no line", kDesktop, Without(kDesktopSensors, "TO0P"),
       NoOverrideVersion,
       -3, {}, {}, {}, 0},
      {"a board in no group: -4", kUnknownBoard, kPortableSensors, [] {},
       -4, {}, {"No sensor configurations found for this machine [Vek-0123ABCD] [] not found"},
       {}, 19},
      {"a board in no group, with its service-plan name", kUnknownBoard, kPortableSensors,
       GatewayName,
       -4, {},
       {"No sensor configurations found for this machine [Vek-0123ABCD] [Folvane Rix (Test)] "
        "not found"},
       {}, 19},
      {"an empty board identifier: -4", kPortable, kPortableSensors,
       [] { g->boardId[0] = 0; g->boardIdLength = 0; },
       -4, {}, {"No sensor configurations found for this machine [] [] not found"}, {}, 19},
      {"a network start without a configuration prints nothing", kUnknownBoard,
       kPortableSensors, [] {},
       -4, {}, {}, {}, 19, true},
      // clang-format on
  };
  for (const Case &c : cases) {
    Boot(c.machine, c.network);
    // Runs after the boot, whose values it overrides, and before the sensors are added.
    c.setup();
    AddSensors(c.sensors);
    EXPECT_EQ(DoSensorExistenceCheck(), c.code) << c.name;
    EXPECT_EQ(DataLines(), c.data) << c.name;
    EXPECT_EQ(Console(), c.console) << c.name;
    // Also holds for a network start, where both texts are empty.
    EXPECT_EQ(TestLog(), Joined(c.console)) << c.name;
    EXPECT_EQ(Lists(), c.lists) << c.name;
    EXPECT_EQ(g->sensorRowTotal, c.rowTotal) << c.name;
    // Ties the marks to the output: the sensors left unaccounted must be just those reported as
    // unexpected, in the same order. In the -3 and -4 cases there are none, as every sensor is
    // accounted there.
    EXPECT_EQ(Unaccounted(), UnexpectedKeys(c.data)) << c.name;
    c.after();
  }
}

TEST_F(SensorChecksTest, UnexpectedSensorsPastAFullListAreStillReported) {
  Boot(kPortable);
  GiveBattery();
  AddSensors(kPortableSensors);
  // TX00 to TX20, padded to two digits so that each key has four characters. They follow the
  // nineteen expected sensors and take places 19 to 39.
  for (int i = 0; i < 21; ++i) AddSensor("TX" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  EXPECT_EQ(DoSensorExistenceCheck(), 0);
  EXPECT_EQ(g->unexpectedTemperatureCount, 20u);
  EXPECT_STREQ(g->unexpectedTemperatureSensors[19]->key, "TX19");
  // Place 39 is TX20, the one the full list passed over; its record is still marked as unexpected.
  EXPECT_EQ(g->sensors[39].testStatus, 2);
  const Lines console = Console();
  // One line for each of the 21 sensors, then the one about the full list.
  ASSERT_EQ(console.size(), 22u);
  EXPECT_EQ(console[20], "Sensor [TX20] found, but not expected");
  EXPECT_EQ(console[21], "Too many unexpected temperature sensors: TX20 passed over");
  EXPECT_EQ(DataLines().size(), 21u);
  EXPECT_EQ(DataLines().back(), "TX20 Unexpected");
}

// No sensor is added, so each expected entry is missing and the total gives the size of the
// configuration. The second processor adds twelve, and the last DATA line shows that its entries
// come at the end.
TEST_F(SensorChecksTest, TheFiveBoardsExpectTheSecondProcessorsSensorsWithIt) {
  struct Case {
    const char *name;
    u32 processors;
    u32 missing;
    const char *lastData;
  } const cases[] = {
      {"one processor", 1, 62, "ID0R Missing"},
      {"two processors", 2, 74, "VCBB Missing"},
  };
  for (const Case &c : cases) {
    Boot(kFiveBoards);
    // Set after the boot, which starts from a fresh state, and before the check, which reads it.
    g->processorCount = c.processors;
    EXPECT_EQ(DoSensorExistenceCheck(), 0) << c.name;
    EXPECT_EQ(g->missingSensorTotal, c.missing) << c.name;
    const Lines data = DataLines();
    EXPECT_EQ(data.size(), c.missing) << c.name;
    EXPECT_EQ(data.back(), c.lastData) << c.name;
  }
}

TEST_F(SensorChecksTest, AHundredSensorsLeaveNoRoomForAPlaceholder) {
  Boot(kWorkstation);
  // One riser slot makes TM0S an optional entry, and no sensor added below satisfies it.
  AddMemory("DIMM 1/DIMM Riser A", 0);
  AddSensors(kWorkstationSensors);
  // 39 expected sensors and these 61, TZ10 to TZ70, fill the hundred places. As 'Z' keys they are
  // accounted and add no unexpected lines.
  for (int i = 0; i < 61; ++i) AddSensor("TZ" + std::to_string(10 + i));
  ASSERT_EQ(g->sensorCount, 100u);
  EXPECT_EQ(DoSensorExistenceCheck(), 0);
  // The placeholder is tried while the optional entry is appended, before the missing entries are
  // reported, hence the order of the lines.
  EXPECT_EQ(Console(),
            (Lines{"No sensor record left for TM0S: placeholder passed over",
                   "Sensor 39 320 [TM0S] [Temperature (TM0S) -- Memory 0 Slot] missing"}));
  // Without a placeholder the entry is still reported and filed, since the missing list keeps a
  // record of its own.
  EXPECT_EQ(Lists(), (Lines{"missing T TM0S 1 Missing", "total missing 1"}));
  EXPECT_EQ(g->sensorCount, 100u);
}

TEST_F(SensorChecksTest, TheGraphicsSensorsAreLeftOutForTheOneIntegratedChip) {
  constexpr Machine kMini = {"KovaMini3,2", "Vek-EA8C1F51"};
  // Holds none of the four graphics sensors, so the result depends only on whether the check asks
  // for them.
  const Lines sensors = {"TC0D", "TC0P", "TN0D", "TN0P", "TH0P", "TA0P", "TW0P", "TM0P", "IC0C",
                         "VC0C", "IN0C", "VN0C", "ID0R", "VD0R", "PC0C", "PDTR", "IM0C"};
  const Lines graphicsMissing = {"VG0R Missing", "TG0D Missing", "TG0H Missing", "IG0R Missing"};
  struct Case {
    const char *name;
    // The sensors are left out only for the whole text "MCP7A GeForce" on a single GPU. "MCP7A"
    // alone or a second GPU brings the four entries back.
    Lines chips;
    i32 code;
    Lines data;
  } const cases[] = {
      {"the integrated chip alone", {"MCP7A GeForce"}, 1, {}},
      {"a second GPU", {"MCP7A GeForce", "G96"}, 0, graphicsMissing},
      {"another chip", {"MCP7A"}, 0, graphicsMissing},
  };
  for (const Case &c : cases) {
    Boot(kMini);
    for (const std::string &chip : c.chips) AddGpu(chip.c_str());
    AddSensors(sensors);
    EXPECT_EQ(DoSensorExistenceCheck(), c.code) << c.name;
    EXPECT_EQ(DataLines(), c.data) << c.name;
  }
}

// ---- The fan check ---------------------------------------------------------------

TEST_F(SensorChecksTest, TheFanCheckListsMissingFansOnlyBesideAnUnexpectedOne) {
  struct Case {
    const char *name;
    Machine machine;
    Lines fans;
    u32 processors;
    i32 code;
    Lines console;
    Lines lists;
    // A network start silences the console and the test log, but the lists are filled as usual.
    bool network = false;
  } const cases[] = {
      // clang-format off
      {"every expected fan", kDesktop, kDesktopFans, 1, 1, {}, {}},
      {"fewer fans than expected pass", kDesktop, {"ODD", "CPU"}, 1, 1, {}, {}},
      {"one unexpected fan lists both", kDesktop, {"ODD", "CPU", "Rear"}, 1, 0,
       {"Fan motor [Hard Drive] [HDD] not found", "Fan motor [Rear] found, but not expected"},
       {"missing fan Hard Drive | HDD 1 Missing", "unexpected fan Rear | null 2 Unexpected"}},
      {"an unexpected fan with its description", kDesktop, With(kDesktopFans, {"Left side"}), 1, 0,
       {"Fan motor [Left side] (Left Side) found, but not expected"},
       {"unexpected fan Left side | Left Side 2 Unexpected"}},
      {"a hyphenated fan matches", kWorkstation, {"CPU-MEM", "IO", "EXHAUST", "PS"}, 1, 1, {}, {}},
      {"a hyphenated fan is never both missing and unexpected", kWorkstation,
       {"CPU-MEM", "IO", "PS", "Extra"}, 1, 0,
       {"Fan motor [Exhaust] [EXHAUST] not found", "Fan motor [Extra] found, but not expected"},
       {"missing fan Exhaust | EXHAUST 1 Missing", "unexpected fan Extra | null 2 Unexpected"}},
      {"five fans on the five boards with one processor", kFiveBoards, {"Extra"}, 1, 0,
       {"Fan motor [PCI] [PCI] not found", "Fan motor [Power Supply] [PS] not found",
        "Fan motor [Exhaust] [EXHAUST] not found", "Fan motor [Intake] [INTAKE] not found",
        "Fan motor [BOOST A] [BOOSTA] not found", "Fan motor [Extra] found, but not expected"},
       {"missing fan PCI | PCI 1 Missing", "missing fan Power Supply | PS 1 Missing",
        "missing fan Exhaust | EXHAUST 1 Missing", "missing fan Intake | INTAKE 1 Missing",
        "missing fan BOOST A | BOOSTA 1 Missing", "unexpected fan Extra | null 2 Unexpected"}},
      {"six with two", kFiveBoards, {"Extra"}, 2, 0,
       {"Fan motor [PCI] [PCI] not found", "Fan motor [Power Supply] [PS] not found",
        "Fan motor [Exhaust] [EXHAUST] not found", "Fan motor [Intake] [INTAKE] not found",
        "Fan motor [BOOST A] [BOOSTA] not found", "Fan motor [BOOST B] [BOOSTB] not found",
        "Fan motor [Extra] found, but not expected"},
       {"missing fan PCI | PCI 1 Missing", "missing fan Power Supply | PS 1 Missing",
        "missing fan Exhaust | EXHAUST 1 Missing", "missing fan Intake | INTAKE 1 Missing",
        "missing fan BOOST A | BOOSTA 1 Missing", "missing fan BOOST B | BOOSTB 1 Missing",
        "unexpected fan Extra | null 2 Unexpected"}},
      {"a network start prints nothing", kDesktop, {"ODD", "CPU", "Rear"}, 1, 0, {},
       {"missing fan Hard Drive | HDD 1 Missing", "unexpected fan Rear | null 2 Unexpected"},
       true},
      {"a board in no group: -4, every fan accounted", kUnknownBoard, kPortableFans, 1, -4,
       {"No fan configurations found for this machine [Vek-0123ABCD] [] not found"}, {}},
      // clang-format on
  };
  for (const Case &c : cases) {
    Boot(c.machine, c.network);
    g->processorCount = c.processors;
    AddFans(c.fans);
    EXPECT_EQ(DoFanExistenceCheck(), c.code) << c.name;
    EXPECT_EQ(Console(), c.console) << c.name;
    EXPECT_EQ(TestLog(), Joined(c.console)) << c.name;
    EXPECT_EQ(Lists(), c.lists) << c.name;
    // Fans leave no sensor DATA line, even when some are missing or unexpected.
    EXPECT_EQ(DataLines(), Lines{}) << c.name;
    // Every machine fan is accounted but those listed unexpected.
    Lines unaccounted, listed;
    for (u32 i = 0; i < g->fanCount; ++i)
      if (!g->fans[i].accounted) unaccounted.push_back(g->fans[i].location);
    // Cuts the location out of each expected line: "unexpected fan Rear | null 2 Unexpected" gives
    // "Rear".
    const std::string head = "unexpected fan ";
    for (const std::string &line : c.lists)
      if (line.rfind(head, 0) == 0)
        listed.push_back(line.substr(head.size(), line.find(" | ") - head.size()));
    EXPECT_EQ(unaccounted, listed) << c.name;
  }
}

TEST_F(SensorChecksTest, FanListRecordsPointAtTheirTexts) {
  Boot(kDesktop);
  AddFans({"ODD", "CPU", "Left side"});
  EXPECT_EQ(DoFanExistenceCheck(), 0);
  ASSERT_EQ(g->missingFanCount, 1u);
  // A missing fan's record holds the list's description as its location and points to the list's
  // key as its description, so HDD is shown as "Hard Drive | HDD". The pointers are compared, not
  // the texts.
  EXPECT_EQ(g->missingFans[0].description, g->hwList[74].key);  // "HDD"
  ASSERT_EQ(g->unexpectedFanCount, 1u);
  // An unexpected fan's record shares the description pointer of the machine fan, here the third
  // one added.
  EXPECT_EQ(g->unexpectedFans[0].description, g->fans[2].description);
}

// The lists are never cleared: a second check adds to them, and past twelve
// entries a fan is passed over with a console line.
TEST_F(SensorChecksTest, UnexpectedFansPastTwelveArePassedOver) {
  Boot(kDesktop);
  // Seven unexpected fans beside the three expected, so the first check fills seven of the twelve
  // places.
  AddFans({"F1", "F2", "F3", "F4", "F5", "F6", "F7", "ODD", "HDD", "CPU"});
  EXPECT_EQ(DoFanExistenceCheck(), 0);
  // Takes the first machine's fans away so that the next ones start at place 0; the unexpected
  // list keeps its seven entries.
  g->fanCount = 0;
  // Six more make thirteen: F8 to F12 fill the list, and F13 is reported but not kept.
  AddFans({"F8", "F9", "F10", "F11", "F12", "F13", "ODD", "HDD", "CPU"});
  // Marks where the second check's lines begin, since Console() returns those of both.
  const size_t before = Console().size();
  EXPECT_EQ(DoFanExistenceCheck(), 0);
  EXPECT_EQ(g->unexpectedFanCount, 12u);
  EXPECT_STREQ(g->unexpectedFans[11].location, "F12");
  const Lines console = Console();
  EXPECT_EQ(
      Lines(console.begin() + long(before), console.end()),
      (Lines{"Fan motor [F8] found, but not expected", "Fan motor [F9] found, but not expected",
             "Fan motor [F10] found, but not expected", "Fan motor [F11] found, but not expected",
             "Fan motor [F12] found, but not expected", "Fan motor [F13] found, but not expected",
             "Too many unexpected fan devices, 12 kept: device passed over"}));
  EXPECT_EQ(g->missingFanCount, 0u);
}
}  // namespace
