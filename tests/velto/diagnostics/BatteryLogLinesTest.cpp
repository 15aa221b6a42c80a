// The battery's data set in the data log, in-process, on a portable built
// here with the portable fixture's battery and adapter: the lines the
// battery module's data-log test delivers, then the value lines in their
// order, on machines with and without the QMAX test and the charge lock,
// in full and brief. Every expected line is typed from the fixture's values
// and the rules, its tabs written out and its padding dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BatteryLogLines.h"
#include "BatteryProperties.h"
#include "DataLog.h"
#include "MessageHandler.h"
#include "ModuleDriverSupport.h"
#include "TestResults.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

// Boot names the data log with this, and Logged and the RESULT search read it back under the same
// name, so writer and readers must go on sharing it.
constexpr char kLogName[] = "VeltoLogs\\BatteryData.txt";
// Boot copies this into g->batterySerialNumber. The same text is typed out in the Serial Number
// and SMART Battery Serial Number lines of kPlainBlock, so a change here means a change there.
constexpr char kSerial[] = "W8228TA1ABC";

// MachineSetup's default model. Its 85 W matches the fixture's 85 W adapter, which is why the
// plain block ends its Charger Connected line with mismatch type 0.
constexpr char kRixModel[] = "FolvaneRix9,1";  // an 85 W system
constexpr char kPlainModel[] = "FolvaneR9,1";  // a 60 W system
// Serves two rules in the tests below: the model alone makes the machine a QMAX machine, even on
// kPlainBoard, and it counts as a 45 W system for the adapter mismatch.
constexpr char kLightModel[] = "FolvaneLum7,1";
// On none of the QMAX, charge-lock and second-generation connector lists.
constexpr char kPlainBoard[] = "Vek-0123456789ABCDEF";
// Brings in kQMaxLines by board while the model stays the default, so the board rule is tested
// apart from the model rule.
constexpr char kQMaxBoard[] = "Vek-380789BE";
// The portable fixture's board: charge-locked, with the second-generation connector.
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";

// The plain portable's block after the captured lines, from the fixture's
// values: 80 % of 7650 mAh charged, 92.83 % of design without the newer
// formula, 214 of 1000 cycles, an 85 W adapter on an 85 W system.
const Lines kPlainBlock = {
    "DATA\tBattery\t\tBattery\tPercent Full\tUnit_Percentage\t80%",
    "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W "
    "C0412345678)\tUnit_String\t0",
    "DATA\tBattery\t\tBattery\tCharging\tUnit_String\tTRUE",
    "DATA\tBattery\t\tBattery\tPercent FCC\tUnit_Percentage\t92.83%\tUnit_Boolean\tFALSE",
    "DATA\tBattery\t\tBattery\tSelf Status\tUnit_String\tGood",
    "DATA\tBattery\t\tBattery\tDesign Capacity\tDesignCapacity_Unit_mA\t8440",
    "DATA\tBattery\t\tBattery\tFull Charge Capacity\tMaxCap_mA\t7650",
    "DATA\tBattery\t\tBattery\tCapacity\tCap_mA\t6120",
    "DATA\tBattery\t\tBattery\tFully Charged\tUnit_String\tFALSE",
    "DATA\tBattery\t\tBattery\tFull Charge Cycles\tUnit_Int\t214",
    "DATA\tBattery\t\tBattery\tDesign Cycle Count\tUnit_Int\t1000",
    "DATA\tBattery\t\tBattery\tIs Consumed\tUnit_String\tFALSE",
    "DATA\tBattery\t\tBattery\tCurrent\tUnit_mA\t2150",
    "DATA\tBattery\t\tBattery\tVoltage\tUnit_mV\t12350",
    "DATA\tBattery\t\tBattery\tIs Charger Connected\tUnit_String\tTRUE",
    "DATA\tBattery\t\tBattery\tIs Charging\tUnit_String\tTRUE",
    "DATA\tBattery\t\tBattery\tNumber of Cells\tUnit_Int\t3",
    "DATA\tBattery\t\tBattery\tCell 1 voltage\tCell_1_mV\t4115",
    "DATA\tBattery\t\tBattery\tCell 2 voltage\tCell_2_mV\t4118",
    "DATA\tBattery\t\tBattery\tCell 3 voltage\tCell_3_mV\t4117",
    "DATA\tBattery\t\tBattery\tStatus Flag\tUnit_String\t0x00C0",
    "DATA\tBattery\t\tBattery\ttemp, sensor 1\tUnit_C\t2982",
    "DATA\tBattery\t\tBattery\ttemp, sensor 2\tUnit_C\t2979",
    "DATA\tBattery\t\tBattery\tcell imbalance spec\tUnit_String\t3",
    "DATA\tBattery\t\tBattery\tPF Status\tUnit_String\t0",
    "DATA\tBattery\t\tBattery\tError Condition\tUnit_String\tNone",
    "DATA\tBattery\t\tBattery\tInstant Battery Current\tUnit_mA\t2150",
    "DATA\tBattery\t\tBattery\tSerial Number\tUnit_String\tW8228TA1ABC",
    "DATA\tBattery\t\tBattery\tFirmware Version\tUnit_String\t0x0702",
    "DATA\tBattery\t\tBattery\treserve\tUnit_Int\t200",
    "DATA\tBattery\t\tBattery\tmanufacturer\tUnit_String\tDP",
    "DATA\tBattery\t\tBattery\tdevice name\tUnit_String\tVB451",
    "DATA\tBattery\t\tBattery\tSMART Battery Serial Number\tUnit_String\tW8228TA1ABC",
    "DATA\tBattery\t\tBattery\tPack Serial Number\tUnit_String\tD862331A1B2C3D4E5",
    "DATA\tBattery\t\tBattery\tHardware Revision\tUnit_String\t0x0100",
    "DATA\tBattery\t\tBattery\tCell Revision\tUnit_String\t0x0158",
    "DATA\tBattery\t\tBattery\tPack Lot Code\tUnit_String\t0000",
    "DATA\tADAPTER\t\tMLB\tIs AC LED Controllable\tUnit_String\tTRUE",
    "DATA\tBattery\t\tBattery\tManufacture Date\tUnit_String\t2012-09-15",
    "DATA\tADAPTER\t\tMLB\tIs AC Adapter Connected\tUnit_String\tTRUE",
    "DATA\tADAPTER\t\tMLB\tWattage\tUnit_W\t85",
    "DATA\tADAPTER\t\tMLB\tRevision\tUnit_String\t0x1",
    "DATA\tADAPTER\t\tMLB\tSerial Number\tUnit_String\tC0412345678",
    "DATA\tADAPTER\t\tMLB\tFamily Code\tUnit_String\t0x0AA6",
};

// The lines the plain block has only on some machines.
const Lines kQMaxLines = {
    "DATA\tBattery\t\tBattery\tQMAX cell 1 cpacity\tUnit_mA\t8103",
    "DATA\tBattery\t\tBattery\tQMAX cell 2 cpacity\tUnit_mA\t8096",
    "DATA\tBattery\t\tBattery\tQMAX cell 3 cpacity\tUnit_mA\t8110",
};
// Kept apart from the block because its place depends on the mode: after Manufacture Date in full,
// after Instant Battery Current in brief, where the manufacture date is gone.
const char kChargeLockLine[] = "DATA\tBattery\t\tBattery\tIs Charging Disabled\tUnit_String\tFALSE";

// lines with more placed after the line whose key column is `after`.
Lines Inserted(Lines lines, const std::string &after, const Lines &more) {
  // Column 4 of a line split at its tabs is the key: DATA, Battery, an empty column, Battery, then
  // for instance Percent Full. The first line with that key wins.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (testing_support::TabColumns(lines[i])[4] != after) continue;
    // i + 1 puts the new lines behind the match. Returning at once keeps the insertion to a single
    // place and ends the loop before it walks over the lines just added.
    lines.insert(lines.begin() + i + 1, more.begin(), more.end());
    return lines;
  }
  // A key that matches nothing fails the test but does not stop it; the lines come back unchanged,
  // so the comparison that follows fails as well and shows the list.
  ADD_FAILURE() << "no line " << after;
  return lines;
}

// lines without those from the line keyed `first` to the one keyed `last`.
Lines Removed(Lines lines, const std::string &first, const std::string &last) {
  // lines.size() stands for "first not found yet", as no real index can reach it.
  size_t from = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string key = testing_support::TabColumns(lines[i])[4];
    // Only the first match is kept. This matters for Serial Number, a key that the battery has at
    // index 27 of the plain block and the adapter again at index 42.
    if (key == first && from == lines.size()) from = i;
    // The end counts only once the start is found, and both end lines go too. From Serial Number
    // (27) to Manufacture Date (38) that is 12 lines, so 44 become 32.
    if (key == last && from < lines.size()) {
      lines.erase(lines.begin() + from, lines.begin() + i + 1);
      return lines;
    }
  }
  ADD_FAILURE() << "no lines " << first << " to " << last;
  return lines;
}

// The data-log test's status texts, as the battery module sends them.
Json DataLogScript(const Lines &texts) {
  // Builds the script of test "10" of the battery module: one XSTA message per text, in the order
  // given. Without a status the script describes a run that only delivers its messages.
  Json messages = Json::array();
  for (const std::string &text : texts) messages.push_back({{"code", "XSTA"}, {"text", text}});
  return {{"10", {{"messages", messages}}}};
}

// "<package> <test> <context>" of each host run.
Lines HostRuns() {
  // Reads the emulator's journal, not the tool's own state, so it shows what the host was really
  // asked to run. dump() prints numbers bare, which gives "Battery 10 1" for test 10 with context
  // 1.
  Lines runs;
  for (const Json &run : testing_support::JournalOf("test.start"))
    runs.push_back(run["package"].get<std::string>() + " " + run["test"].dump() + " " +
                   run["context"].dump());
  return runs;
}

// The machine of a row.
struct MachineSetup {
  // The defaults make the plain portable of kPlainBlock, so a row names only what differs from it,
  // and {} is the plain machine itself.
  const char *model = kRixModel;
  const char *board = kPlainBoard;
  Json battery = Json::object();  // property changes, null removing one
  Json adapter = Json::object();
  Json script = Json::object();  // the battery module's scripts
  Json absent = Json::array();
  // Decides the Percent FCC line: the plain block expects 92.83% with FALSE, the newer formula 93%
  // with TRUE.
  bool newerFormula = false;  // hasOsAfter1082
};

// Boot may run many times within one test, once per table row, while TearDown runs once after the
// last of them. Each row therefore relies on Boot for a fresh state.
class BatteryLogLinesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The log's name lives outside g, so it is emptied here by hand; otherwise it could still be
    // set when the next test starts.
    sLogName[0] = 0;
    testing_support::FreeToolState();
  }

  // Boots the row's portable with its handler and the data log named; the
  // battery read as the hardware profile reads it at start-up.
  void Boot(const MachineSetup &setup) {
    // The order of the steps matters: the fixture is finished before the machine boots from it,
    // the devices are probed before their nodes are looked up, and the nodes and table names are
    // in place before the battery is read.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = setup.model;
    fixture["boardId"] = setup.board;
    fixture["devices"] = testing_support::PortableBatteryAndAdapter(setup.battery, setup.adapter);
    // An empty script or absent list leaves its key out of the fixture altogether, so the
    // fixture's own behaviour applies instead of an explicit empty setting.
    if (!setup.script.empty()) fixture["tests"] = {{"Battery", setup.script}};
    if (!setup.absent.empty()) fixture["testModules"] = {{"absent", setup.absent}};
    testing_support::BootFreshState(fixture, false);
    testing_support::SetMachineIds(setup.model, setup.board);
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    g->deviceList = gCoreFunction->CreateDeviceList();
    // Fills the device list that was just created; the Battery and Adapter lookups below come
    // after it for that reason.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    g->batteryNode = testing_support::DeviceWithId("Battery");
    g->adapterNode = testing_support::DeviceWithId("Adapter");
    std::snprintf(g->batterySerialNumber, sizeof g->batterySerialNumber, "%s", kSerial);
    g->hasOsAfter1082 = setup.newerFormula;
    // Gives the property tables their names. GetBatteryProperties looks values up by those names,
    // so the two calls cannot change places.
    InitializeBatteryData();
    GetBatteryProperties();
    testing_support::NameDataLog(kLogName);
  }

  // Holds the data lines with their padding dropped, which is what lets the expected lines end at
  // their last value. RESULT lines are not among them; the warning test fetches those through
  // DataLogLines.
  static Lines Logged() { return testing_support::UnpaddedDataLines(kLogName); }
};

// ---- The block on each kind of machine -------------------------------------------

TEST_F(BatteryLogLinesTest, TheBlockHoldsTheLinesOfItsMachineInOrder) {
  // The variants are derived from kPlainBlock, so a change to a common line is typed once. Only
  // the place of the extra or missing lines is stated here.
  const Lines qmaxBlock = Inserted(kPlainBlock, "Firmware Version", kQMaxLines);
  const Lines lockedBlock = Inserted(kPlainBlock, "Manufacture Date", {kChargeLockLine});
  const Lines plainBrief = Removed(kPlainBlock, "Serial Number", "Manufacture Date");
  const struct {
    const char *name;
    MachineSetup setup;
    // Passed straight to WriteBatteryDataToLog: 0 writes the full block, 1 the brief one.
    u32 brief;
    Lines lines;
    size_t count;  // typed from the rules: 44, and the machine's extra lines
  } cases[] = {
      {"a plain portable: 44 lines", {}, 0, kPlainBlock, 44},
      {"a QMAX machine: the three QMAX lines after the firmware version",
       {.board = kQMaxBoard},
       0,
       qmaxBlock,
       47},
      {"a light portable is a QMAX machine by its model", {.model = kLightModel}, 0, qmaxBlock, 47},
      {"a charge-locked board: the charge-lock line after the manufacture date",
       {.board = kPortableBoard},
       0,
       lockedBlock,
       45},
      {"brief: no serial number to manufacture date", {}, 1, plainBrief, 32},
      {"brief on a QMAX machine leaves the QMAX lines out too",
       {.board = kQMaxBoard},
       1,
       plainBrief,
       32},
      {"brief on a charge-locked board keeps the charge-lock line",
       {.board = kPortableBoard},
       1,
       Inserted(plainBrief, "Instant Battery Current", {kChargeLockLine}),
       33},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    WriteBatteryDataToLog(c.brief);
    // Compares whole lists, so a missing, extra or misplaced line fails as surely as a wrong
    // value.
    EXPECT_EQ(Logged(), c.lines);
    // Checks the expected list, not the log: Inserted and Removed build it, and the typed count
    // shows that they did what the row says, for example 32 + 1 = 33 for the brief block on a
    // charge-locked board.
    EXPECT_EQ(c.lines.size(), c.count);
  }
}

// Missing values read "n/a"; an unreadable amperage too, and the rules
// built on a value read theirs.
TEST_F(BatteryLogLinesTest, AMissingValueReadsNA) {
  MachineSetup setup;
  // null takes the property off the battery. The leading dash makes the reader reject the pack
  // serial, so a value that is present but refused is expected as n/a, just like a missing one.
  setup.battery = {{"voltage", nullptr},
                   {"pack-serial-number", "-D862331"},
                   {"error-condition", "TRUE"},
                   {"design-cycle-count", nullptr}};
  // The adapter side of the same rule: a removed family code and a "?" for the LED both end as
  // n/a.
  setup.adapter = {{"ac-adapter-fc", nullptr}, {"is-ac-led-controlable", "?"}};
  setup.newerFormula = true;
  Boot(setup);
  WriteBatteryDataToLog(0);
  // The nine lines that differ from the plain block. Full Charge Cycles is n/a although this setup
  // leaves the cycle count alone: only the design count was removed. A line is replaced and not
  // dropped when its value is missing, so the block keeps its 44 lines.
  const Lines changed = {
      "DATA\tBattery\t\tBattery\tPercent FCC\tUnit_Percentage\t93%\tUnit_Boolean\tTRUE",
      "DATA\tBattery\t\tBattery\tSelf Status\tUnit_String\tBad",
      "DATA\tBattery\t\tBattery\tFull Charge Cycles\tUnit_Int\tn/a",
      "DATA\tBattery\t\tBattery\tDesign Cycle Count\tUnit_Int\tn/a",
      "DATA\tBattery\t\tBattery\tVoltage\tUnit_mV\tn/a",
      "DATA\tBattery\t\tBattery\tError Condition\tUnit_String\tTRUE",
      "DATA\tBattery\t\tBattery\tPack Serial Number\tUnit_String\tn/a",
      "DATA\tADAPTER\t\tMLB\tIs AC LED Controllable\tUnit_String\tn/a",
      "DATA\tADAPTER\t\tMLB\tFamily Code\tUnit_String\tn/a",
  };
  Lines expected = kPlainBlock;
  // Replaces lines in place, matching on column 1 (Battery or ADAPTER) as well as the key in
  // column 4, because a key such as Serial Number occurs under both.
  for (const std::string &line : changed)
    for (std::string &row : expected)
      if (testing_support::TabColumns(row)[1] == testing_support::TabColumns(line)[1] &&
          testing_support::TabColumns(row)[4] == testing_support::TabColumns(line)[4])
        row = line;
  EXPECT_EQ(Logged(), expected);
}

// ---- The adapter description and its mismatch type ------------------------------

TEST_F(BatteryLogLinesTest, ChargerConnectedCarriesTheMismatchTypeAsItsSecondValue) {
  // The type depends on the adapter and the system together: 45 W gives 2 on an 85 W system but 3
  // on a 60 W one. It stays 0 where there is no low-watt mismatch, including the rows without a
  // usable adapter.
  const struct {
    const char *name;
    MachineSetup setup;
    const char *line;
  } cases[] = {
      {"the right adapter: 0",
       {},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W C0412345678)\t"
       "Unit_String\t0"},
      {"60 W on an 85 W system: 1",
       {.adapter = {{"ac-adapter-watt", "60"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (60W C0412345678)\t"
       "Unit_String\t1"},
      {"45 W on an 85 W system: 2",
       {.adapter = {{"ac-adapter-watt", "45"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (45W C0412345678)\t"
       "Unit_String\t2"},
      {"45 W on a 60 W system: 3",
       {.model = kPlainModel, .adapter = {{"ac-adapter-watt", "45"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (45W C0412345678)\t"
       "Unit_String\t3"},
      {"85 W on a 45 W system is no low-watt type: 0",
       {.model = kLightModel, .adapter = {{"ac-adapter-watt", "85"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W C0412345678)\t"
       "Unit_String\t0"},
      {"the first-generation connector on a second-generation board",
       {.board = kPortableBoard, .adapter = {{"ac-adapter-rev", "0x0"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W C0412345678) Not "
       "Latchet2\tUnit_String\t0"},
      {"no adapter",
       {.adapter = {{"is-charger-connected", "FALSE"}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tFALSE\tUnit_String\t0"},
      {"a connected adapter without its serial number reads as none",
       {.adapter = {{"ac-adapter-serial", nullptr}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tFALSE\tUnit_String\t0"},
      {"an unknown charger state",
       {.adapter = {{"is-charger-connected", nullptr}}},
       "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tn/a\tUnit_String\t0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    // Plants a verdict code before the block is written, so that the check at the end of the loop
    // can tell whether the write touched it.
    std::snprintf(g->resultCodeText, sizeof g->resultCodeText, "a:00");
    WriteBatteryDataToLog(0);
    const Lines logged = Logged();
    // Must stop the test when it fails, since the next check reads logged[1].
    ASSERT_GE(logged.size(), 2u);
    // Charger Connected is the second line of the block, and no row here scripts the data-log
    // test, so no captured lines push it further down.
    EXPECT_EQ(logged[1], c.line);
    // The mismatch type is formatted apart: the verdict's code stays.
    EXPECT_STREQ(g->resultCodeText, "a:00");
  }
}

// ---- The captured lines ------------------------------------------------------------

TEST_F(BatteryLogLinesTest, TheDataLogTestsListedTextsComeFirst) {
  // A captured text is split at its comma. "Data: QMax cell 0, 8103 mAh" gives the key QMax cell
  // 0, the index column 0 from the key's last digit, the unit Unit_QMax_cell_0_mAh and the value
  // 8103. Keys without a final digit leave the index column empty, and "s" is written out as
  // seconds.
  const struct {
    const char *name;
    Json script;
    Json absent;
    Lines captured;
    Lines runs;
  } cases[] = {
      {"listed keys, with and without an index",
       DataLogScript({"Data: QMax cell 0, 8103 mAh", "Data: Lifetime Temp Max, 47 C",
                      "Data: Cycle Count At QMax, 212"}),
       Json::array(),
       {"DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t8103",
        "DATA\tBattery\t\tBattery\tLifetime Temp Max\tUnit_Lifetime_Temp_Max_C\t47",
        "DATA\tBattery\t\tBattery\tCycle Count At QMax\tUnit_Cycle_Count_At_QMax\t212"},
       {"Battery 10 1"}},
      {"unlisted keys, errors, texts without a comma or without the marker",
       DataLogScript({"Data: Pack Colour, grey", "Data: Error reading block 3, 0x05",
                      "Data: QMax cell 1 8096 mAh", "QMax cell 2, 8110 mAh",
                      "Data: LT AC User Timer T2, 3600 s"}),
       Json::array(),
       {"DATA\tBattery\t2\tBattery\tLT AC User Timer T2\tUnit_LT_AC_User_Timer_T2_seconds\t3600"},
       {"Battery 10 1"}},
      {"a failing run: what it delivered, then the block",
       {{"10",
         {{"status", "0x80000003"},
          {"messages", {{{"code", "XSTA"}, {"text", "Data: QMax cell 2, 8110 mAh"}}}}}}},
       Json::array(),
       {"DATA\tBattery\t2\tBattery\tQMax cell 2\tUnit_QMax_cell_2_mAh\t8110"},
       {"Battery 10 1"}},
      {"no battery test module: no run, no captured line",
       Json::object(),
       Json::array({"Battery"}),
       {},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Model, board, battery and adapter keep their defaults, so the block after the captured lines
    // is kPlainBlock in every row.
    MachineSetup setup;
    setup.script = c.script;
    setup.absent = c.absent;
    Boot(setup);
    WriteBatteryDataToLog(0);
    Lines expected = c.captured;
    // The captured lines go first and the block follows whole, also when the run failed or never
    // took place.
    expected.insert(expected.end(), kPlainBlock.begin(), kPlainBlock.end());
    EXPECT_EQ(Logged(), expected);
    // Tells a run that delivered nothing usable from no run at all: the failing run is still
    // listed, while the absent module leaves the list empty.
    EXPECT_EQ(HostRuns(), c.runs);
  }
}

// Left set, hostTestActive would make the next warning log the data-log
// run's host messages as its own.
TEST_F(BatteryLogLinesTest, AWarningAfterTheBlockLogsNoneOfTheDataLogRunsMessages) {
  MachineSetup setup;
  // Both texts have listed keys, so the run does leave messages behind that a later result could
  // wrongly pick up.
  setup.script = DataLogScript({"Data: QMax cell 0, 8103 mAh", "Data: Cycle Count At QMax, 212"});
  Boot(setup);
  WriteBatteryDataToLog(0);
  // All three traces of the data-log run must be back at their idle values: the active flag, the
  // current test pair and the context of the request.
  EXPECT_EQ(g->hostTestActive, 0);
  EXPECT_EQ(g->currentTestPair, kNoTestPair);
  EXPECT_EQ(g->testRequest.context, kNoTestPair);
  // Counted after the block, so the later check sees only what the warning adds.
  const size_t before = Logged().size();

  // A result is sent in two steps, first its start and then its outcome, here a warning with the
  // code f:01 whose 01 appears in the RESULT line below.
  SendResults("Adapter Check", "Adapter", -1, 1, "Adapter", "", "Aggregate", "", kResultStart, "");
  SendResults("Adapter Check", "Adapter", -1, 1, "Adapter", "", "Aggregate", "f:01", kResultWarning,
              "No Adapter Detected");
  const Lines logged = Logged();
  // The one new line is the warning's start line. Messages of the data-log run logged a second
  // time would raise the count further.
  ASSERT_EQ(logged.size(), before + 1);
  const Lines start = testing_support::TabColumns(logged.back());
  EXPECT_TRUE(testing_support::IsStartLine(start)) << logged.back();
  Lines results;
  // rfind with position 0 tests whether the line starts with RESULT. Each line is cut before its
  // End_Ts column, because what follows changes from run to run.
  for (const std::string &line : testing_support::DataLogLines(kLogName))
    if (line.rfind("RESULT\t", 0) == 0) results.push_back(line.substr(0, line.find("\tEnd_Ts")));
  EXPECT_EQ(results, Lines{"RESULT\tAdapter\t\tAdapter\tFTN1\tUnit_String\tWarning\tUnit_Int\t01\t"
                           "Unit_String\tAggregate\tUnit_String\tAdapter Check\tUnit_String\tNo "
                           "Adapter Detected"});
}

}  // namespace
