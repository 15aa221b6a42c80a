// The deep battery tests and the battery verdict in-process. Scenarios on a
// portable built here, each with the host runs it makes, the start and
// RESULT lines it writes and the states it leaves, every data log read by
// the pairing checker; then the decision table against the reference worked
// out apart from the tool, and the texts of every code.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "BatteryVerdict.h"
#include "DataLog.h"
#include "MessageHandler.h"
#include "ModuleDriverSupport.h"
#include "PairingCases.h"
#include "TestResults.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::IsStartLine;
using testing_support::PairingCases;
using testing_support::SetMachineIds;
using testing_support::TabColumns;
namespace fs = std::filesystem;

// This is the name the tool gets, with its backslash. LogFile() resolves it to the host path, and
// DataLogRows() takes the same name, so the checker and the line assertions read one log.
constexpr char kLogName[] = "VeltoLogs\\Battery.txt";
constexpr char kSerial[] = "W8228TA1ABC";

// Boards and models of the scenarios.
constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";  // no QMAX test
constexpr char kQMaxBoard[] = "Vek-380789BE";              // one of the 22 further boards
constexpr char kLightModel[] = "FolvaneLum7,1";
constexpr char kLightBoard[] = "Vek-DC6EBD718B8C764D";  // a light portable by its board
constexpr char kExcludedLightBoard[] = "Vek-2A4C6E80";  // a light portable without QMAX
constexpr char kNoRaBoard[] = "Vek-F67D647C";           // one of the eleven
// On this board the QMAX test depends on the model: with kLightModel it runs, with kPortableModel
// it does not. The Ra test runs here, so the decision table uses it for every row whose Ra column
// is not "none".
constexpr char kNeutralBoard[] = "Vek-0123456789ABCDEF";

// A battery that passes everything: 92 % of design, 214 of 1000 cycles.
Json GoodBattery() {
  // The percentages quoted in these tests fit full charge over design less reserve: 7650 / (8440 -
  // 200) is 92.8 %, while 7650 / 8440 would be 90.6 %. Changing the reserve therefore shifts the
  // ratio of the cases built on this battery, and a reserve of 100 is a case of its own, read as
  // no battery.
  return {{"max-capacity", "7650"},
          {"design-capacity", "8440"},
          {"reserve", "200"},
          {"capacity", "6120"},
          {"is-fully-charged", "FALSE"},
          {"#charge-cycles", "214"},
          {"design-cycle-count", "1000"},
          {"is-charging", "TRUE"},
          {"error-condition", "None"},
          {"pfstatus", "0"},
          {"pack-serial-number", "D862331A1B2C3D4E5"}};
}

fs::path LogFile() { return testing_support::DataLogFile(kLogName); }

// "start <test key>"; "<verdict> <test name> <code>", then " | <message>"
// and " | <detail>" when the line has them.
Lines ReportLines() {
  // Keeps the order of the log and drops the rows that are neither a start nor a RESULT, so an
  // expected list fixes both which lines were written and their sequence.
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName))
    if (IsStartLine(c) || (!c.empty() && c[0] == "RESULT"))
      lines.push_back(testing_support::CompactReportLine(c, 12));
  return lines;
}

// "<package> <test>" of each host run.
Lines Trace() {
  // Each attempt is a journal entry of its own, so a test that is run again appears twice. The
  // test number is dumped as JSON, which for a number gives bare digits: "Battery 5".
  Lines trace;
  for (const Json &run : testing_support::JournalOf("test.start"))
    trace.push_back(run["package"].get<std::string>() + " " + run["test"].dump());
  return trace;
}

Device NodeOf(const std::string &id) { return testing_support::DeviceWithId(id); }

// Appends without looking for an entry of the same key. It has to follow Boot, which gives g a
// fresh state and with it a fresh override table.
void SetOverride(const char *key, const char *value) {
  OverrideEntry *entry = &g->globalOverrides.entries[g->globalOverrides.count++];
  std::snprintf(entry->key, sizeof entry->key, "%s", key);
  std::snprintf(entry->value, sizeof entry->value, "%s", value);
}

// The driver's start, then a verdict on the battery node.
void Verdict() {
  // Writes the "start ATN1" line that the later "Battery Test" RESULT pairs with.
  // GetBatteryFailures does not write it, so a test that leaves out this call gets no such start.
  SendResults("Battery Test", "Battery", -1, 1, "Battery", g->batterySerialNumber, "App", "",
              kResultStart, "");
  GetBatteryFailures(g->batteryNode);
}

class BatteryVerdictTest : public ::testing::Test {
 protected:
  // The log name is emptied separately from freeing the tool state, so the next test starts
  // without a named log until its own Boot names one.
  void TearDown() override {
    sLogName[0] = 0;
    testing_support::FreeToolState();
  }

  // Boots a portable with this battery and these battery test scripts,
  // gives g a fresh state with the handler installed and the data log
  // named, on the model and board given.
  void Boot(const Json &battery, const Json &scripts, const char *board = kPortableBoard,
            const char *model = kPortableModel, const Json &absent = Json::array()) {
    // Boot returns void because the ASSERT macros in it need a function without a return value. It
    // can be called many times within one test: each call builds the fixture anew, so a loop over
    // scenarios starts every row with the deep tests not yet run.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    // The ids "Battery" and "Adapter" are the ones looked up further down to fill batteryNode and
    // adapterNode, so both places must change together.
    fixture["devices"] = Json::array(
        {{{"class", "Battery"}, {"id", "Battery"}, {"properties", battery}},
         {{"class", "ACAdapterPort"},
          {"id", "Adapter"},
          {"properties", {{"ac-adapter-watt", "85"}, {"is-charger-connected", "TRUE"}}}}});
    // A scenario that writes {} for its scripts holds a null Json, which becomes an empty object
    // here. A test without a script passes: the light portable rows script nothing and still
    // expect "Passed" for tests 5 and 102.
    fixture["tests"] = scripts.is_null() ? Json::object() : Json{{"Battery", scripts}};
    // The key is left out unless a scenario names a missing module, so the other scenarios keep
    // whatever modules the minimal fixture provides.
    if (!absent.empty()) fixture["testModules"] = {{"absent", absent}};
    testing_support::BootFreshState(fixture, false);
    SetMachineIds(model, board);
    g->debugLevel = 15;
    // A fatal failure inside the helper would only leave the helper. The macro turns it into a
    // return from Boot as well, before the device list is built.
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    // The nodes can be looked up only after the probe above has filled the device list.
    g->batteryNode = NodeOf("Battery");
    g->adapterNode = NodeOf("Adapter");
    // Verdict() passes this copy to its start line, while other tests pass kSerial itself. Both
    // must be the same serial for a start and its RESULT to describe one battery.
    std::snprintf(g->batterySerialNumber, sizeof g->batterySerialNumber, "%s", kSerial);
    InitializeBatteryData();
    testing_support::NameDataLog(kLogName);
  }
};

// ---- Scripts --------------------------------------------------------------------

Json Reports(const char *code) {
  // The braces around the message make "messages" an array holding one object. A script of this
  // form answers every run alike: "QMAX 0x40000008 twice" uses it alone and gets the same code
  // from both runs.
  return {{"messages", {{{"code", "TRST"}, {"result", code}, {"text", "battery test"}}}}};
}
// The first run is answered by the first script and the repeat by the second, which is how a
// warning followed by a pass is staged.
Json Attempts(const Json &first, const Json &then) { return {{"attempts", {first, then}}}; }
const Json kPasses = Json::object();

// A row: the scripts of tests 5 and 102, the board and model, the
// "deep-test" override (null: none), the call; then the runs, the lines and
// the states it leaves.
struct Scenario {
  // Rows are filled by position, so a new field belongs at the end with a default, as "after" and
  // "absent" have. The two states are compared as the tool leaves them, with 0 for a test that has
  // neither run nor been simulated.
  const char *name;
  Json scripts;
  const char *board;
  const char *model;
  const char *deepTest;
  std::function<void()> call;
  Lines trace;
  Lines lines;
  i32 raState;
  i32 qmaxState;
  i32 code;
  std::function<void()> after = {};
  Json absent = Json::array();
};

// A typed null, so that it can stand for an absent "deep-test" value here and for an absent
// override key in the property cases.
const char *const kNone = nullptr;
const std::function<void()> kOneVerdict = Verdict;
// The second call has no start line before it. If it sent a result again, the extra RESULT would
// show up in the expected lines and would have no start to pair with.
void TwoVerdicts() {
  Verdict();
  GetBatteryFailures(g->batteryNode);
}

// The result code is printed with two digits, so a pass reads "00" and code 5 reads "05".
const char kPass[] = "Passed Battery Test 00 | No problems found.";
const char kShutdown19[] =
    "Failed Battery Test 19 | [19] Possible sudden shutdown condition found.";
const char kShutdown20[] =
    "Failed Battery Test 20 | [20] Possible sudden shutdown condition found.";
const char kShutdown29[] =
    "Failed Battery Test 29 | [29] Possible sudden shutdown condition found.";

// The rows fix what each state value means. For Ra, 2 is negative, 3 passed, 4 positive and 6 a
// communication failure on both attempts. For QMAX, 1 is passed and any other nonzero value is the
// failing code itself. A negative or positive Ra is final after one run, while other Ra failures
// and every QMAX failure get one repeat, the first being logged as a warning. A failed Ra test
// ends the verdict before QMAX is reached.
TEST_F(BatteryVerdictTest, DeepTestsRunReportAndLeaveTheirStates) {
  // The state is a signed 32-bit value holding the code's bits. 0x40000008 stays positive, while
  // the failed status 0x80000003 in a later row becomes -2147483645, so both sides of the
  // comparison need the same cast.
  const i32 qmaxOut = i32(0x40000008);
  // clang-format off
  const Scenario scenarios[] = {
      // ---- the Ra-table test
      {"Ra 0 passes", {{"5", kPasses}}, kPortableBoard, kPortableModel, kNone, kOneVerdict,
       {"Battery 5"}, {"start ATN1", "start TTN5", "Passed RA Table Test 0", kPass}, 3, 0, 0},
      {"Ra 0x40000004 is a negative Ra, not run again", {{"5", Reports("0x40000004")}},
       kPortableBoard, kPortableModel, kNone, kOneVerdict, {"Battery 5"},
       {"start ATN1", "start TTN5", "Failed RA table test 40000004 | Negative Ra Failure",
        kShutdown19}, 2, 0, 19},
      {"Ra 0x40000006 is a positive Ra", {{"5", Reports("0x40000006")}}, kPortableBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5"},
       {"start ATN1", "start TTN5", "Failed RA table test 40000006 | Positive Ra Failure",
        kShutdown20}, 4, 0, 20},
      {"Ra other then 0 warns and passes", {{"5", Attempts(Reports("0x40000001"), kPasses)}},
       kPortableBoard, kPortableModel, kNone, [] { g->verboseMode = 1; Verdict(); },
       {"Battery 5", "Battery 5"},
       {"start ATN1", "start TTN5", "Warning RA table test 40000001 | Battery communication failure",
        "start TTN5", "Passed RA Table Test 0", kPass}, 3, 0, 0,
       [] { EXPECT_EQ(g->verboseMode, 0); }},
      {"Ra other twice is a communication failure",
       {{"5", Attempts(Reports("0x40000001"), Reports("0x40000002"))}}, kPortableBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 5"},
       {"start ATN1", "start TTN5", "Warning RA table test 40000001 | Battery communication failure",
        "start TTN5", "Failed RA table test 40000002 | Battery communication failure", kShutdown19},
       6, 0, 19},
      {"an error-only run fails", {{"5", {{"messages", {{{"code", "TERR"}, {"id", 5}, {"result", 3},
                                                         {"text", "Timed out"}}}}}}},
       kPortableBoard, kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 5"},
       {"start ATN1", "start TTN5", "Warning RA table test 3 | Battery communication failure",
        "start TTN5", "Failed RA table test 3 | Battery communication failure", kShutdown19},
       6, 0, 19},
      {"a failed RunTest status fails", {{"5", {{"status", "0x80000003"}}}}, kPortableBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 5"},
       {"start ATN1", "start TTN5", "Warning RA table test 80000003 | Battery communication failure",
        "start TTN5", "Failed RA table test 80000003 | Battery communication failure", kShutdown19},
       6, 0, 19},
      {"a board of the eleven runs no Ra test", {{"5", Reports("0x40000004")}}, kNoRaBoard,
       kPortableModel, kNone, kOneVerdict, {}, {"start ATN1", kPass}, 0, 0, 0},
      {"no Battery module: nothing runs, nothing reported", {},
       kPortableBoard, kPortableModel, kNone, kOneVerdict, {}, {"start ATN1", kPass}, 0, 0, 0,
       [] {
         // With the module absent the verdict still passes, so the console is the place where the
         // failed lookup shows. Exactly one line means that the lookup was not repeated.
         Lines found;
         for (const std::string &line : testing_support::ConsoleLines())
           if (line.find("Didn't find [Battery] package descriptor") != std::string::npos)
             found.push_back(line);
         EXPECT_EQ(found.size(), 1u);
       }, Json::array({"Battery"})},

      // ---- the QMAX test
      {"QMAX 0 passes", {{"5", kPasses}, {"102", kPasses}}, kQMaxBoard, kPortableModel, kNone,
       kOneVerdict, {"Battery 5", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Passed Qmax Battery Test 0", kPass}, 3, 1, 0},
      {"QMAX fails then passes", {{"102", Attempts(Reports("0x40000003"), kPasses)}}, kQMaxBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 102", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Warning Qmax Battery Test 40000003 | Battery QMAX failure", "start TTN102",
        "Passed Qmax Battery Test 0", kPass}, 3, 1, 0},
      {"QMAX 0x40000008 twice is not in spec", {{"102", Reports("0x40000008")}}, kQMaxBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 102", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Warning Qmax Battery Test 40000008 | Battery QMAX failure", "start TTN102",
        "Failed Qmax Battery Test 40000008 | Battery QMAX not in Spec.", kShutdown29},
       3, qmaxOut, 29},
      {"a failed QMAX status is a failure", {{"102", {{"status", "0x80000003"}}}}, kQMaxBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5", "Battery 102", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Warning Qmax Battery Test 80000003 | Battery QMAX failure", "start TTN102",
        "Failed Qmax Battery Test 80000003 | Battery QMAX failure", kShutdown29},
       3, i32(0x80000003), 29},
      {"a light portable by its model runs QMAX", {}, kNeutralBoard, kLightModel, kNone,
       kOneVerdict, {"Battery 5", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Passed Qmax Battery Test 0", kPass}, 3, 1, 0},
      {"a light portable by its board runs QMAX", {}, kLightBoard, kPortableModel, kNone,
       kOneVerdict, {"Battery 5", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Passed Qmax Battery Test 0", kPass}, 3, 1, 0},
      {"an excluded light portable is not eligible", {{"102", Reports("0x40000008")}},
       kExcludedLightBoard, kLightModel, kNone, kOneVerdict, {"Battery 5"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", kPass}, 3, 0, 0},
      {"a machine not eligible runs no QMAX", {{"102", Reports("0x40000008")}}, kPortableBoard,
       kPortableModel, kNone, kOneVerdict, {"Battery 5"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", kPass}, 3, 0, 0},

      // ---- the "deep-test" simulation
      {"deep-test 2 is a negative Ra without a run", {}, kQMaxBoard, kPortableModel, "2",
       kOneVerdict, {},
       {"start ATN1", "start TTN5", "Failed RA table test Debug  | Negative Ra Failure", kShutdown19},
       2, 0, 19},
      {"deep-test 4 is a positive Ra without a run", {}, kQMaxBoard, kPortableModel, "4",
       kOneVerdict, {},
       {"start ATN1", "start TTN5", "Failed RA table test Debug  | Positive Ra Failure", kShutdown20},
       4, 0, 20},
      {"deep-test 6 is a QMAX warning, Ra neither run nor simulated", {}, kQMaxBoard,
       kPortableModel, "6", kOneVerdict, {},
       {"start ATN1", "start TTN102", "Warning Qmax Battery Test 102 | Battery QMAX failure",
        kShutdown29}, 0, qmaxOut, 29},
      {"deep-test 8 is a QMAX pass", {}, kQMaxBoard, kPortableModel, "8", kOneVerdict, {},
       {"start ATN1", "start TTN102", "Passed Qmax Battery Test ", kPass}, 0, 1, 0},
      {"deep-test of another character runs and simulates nothing", {}, kQMaxBoard, kPortableModel,
       "x", kOneVerdict, {}, {"start ATN1", kPass}, 0, 0, 0},
      {"deep-test 2 leaves the QMAX test alone", {}, kQMaxBoard, kPortableModel, "2",
       [] {
         // Calls the QMAX check directly, because in a full verdict "deep-test" 2 already ends in
         // code 19 and QMAX would not be reached. Without Verdict() the properties must be read
         // here first, and no start line is written, hence the empty trace and lines. 29 is the
         // code a QMAX failure gives in the rows above; the answer 0 means no failure.
         GetBatteryProperties();
         EXPECT_EQ(CheckQMax(29, g->batteryNode), 0);
       }, {}, {}, 0, 0, 0},

      // ---- a later verdict
      {"a second verdict runs nothing again",
       {{"5", Reports("0x40000004")}, {"102", Reports("0x40000008")}}, kQMaxBoard, kPortableModel,
       kNone, TwoVerdicts, {"Battery 5"},
       {"start ATN1", "start TTN5", "Failed RA table test 40000004 | Negative Ra Failure",
        kShutdown19}, 2, 0, 19},
      {"a second verdict takes the QMAX answer from its state", {{"102", Reports("0x40000008")}},
       kQMaxBoard, kPortableModel, kNone, TwoVerdicts,
       {"Battery 5", "Battery 102", "Battery 102"},
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
        "Warning Qmax Battery Test 40000008 | Battery QMAX failure", "start TTN102",
        "Failed Qmax Battery Test 40000008 | Battery QMAX not in Spec.", kShutdown29},
       3, qmaxOut, 29},
  };
  // clang-format on
  PairingCases pairing;
  for (const Scenario &s : scenarios) {
    SCOPED_TRACE(s.name);
    Boot(GoodBattery(), s.scripts, s.board, s.model, s.absent);
    // Set after Boot and before the call: Boot would discard an earlier override, and the verdict
    // reads it while deciding.
    if (s.deepTest) SetOverride("deep-test", s.deepTest);
    s.call();
    EXPECT_EQ(g->testStartCount, 0u);
    EXPECT_EQ(Trace(), s.trace);
    EXPECT_EQ(ReportLines(), s.lines);
    EXPECT_EQ(g->raTestState, s.raState);
    EXPECT_EQ(g->qmaxTestState, s.qmaxState);
    EXPECT_EQ(g->batteryResultCode, s.code);
    EXPECT_EQ(g->hostTestActive, 0);
    // Holds trivially for a row without runs; the trace comparison above is what catches a run
    // that is missing.
    for (const Json &run : testing_support::JournalOf("test.start"))
      EXPECT_EQ(run["context"], "none");
    // Every scenario logs under the same name, so the log goes to the checker before the next Boot
    // starts another one.
    pairing.Add(s.name, LogFile(), {});
    // Runs last, while g and the console still belong to this scenario. An empty function, the
    // default, is skipped.
    if (s.after) s.after();
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// Test 5 is scripted to report a negative Ra, so if a board dropped out of the list, the run would
// show at once as a trace entry, two more report lines, state 2 and code 19 in place of a pass.
TEST_F(BatteryVerdictTest, NoneOfTheElevenBoardsRunsTheRaTest) {
  const char *const boards[] = {"Vek-F67D647C",         "Vek-8231F8C5", "Vek-A4F61C3B",
                                "Vek-1B9C6E4D2F0A7385", "Vek-4C8B1E67", "Vek-475BDD1A",
                                "Vek-45A0E3EA",         "Vek-12F51B7D", "Vek-89FA22F0",
                                "Vek-B37F0C52",         "Vek-D6A83F20"};
  for (const char *board : boards) {
    SCOPED_TRACE(board);
    Boot(GoodBattery(), {{"5", Reports("0x40000004")}}, board);
    Verdict();
    EXPECT_EQ(Trace(), Lines{});
    EXPECT_EQ(ReportLines(), (Lines{"start ATN1", kPass}));
    EXPECT_EQ(g->raTestState, 0);
  }
}

// ---- The verdict from the battery's own properties ----------------------------------

struct PropertyCase {
  // An empty "changes" is a null Json, over which items() yields nothing, so the good battery is
  // used as it is. The status is compared with g->batteryResultText, and "consumed" with the
  // answer of IsConsumedResult().
  const char *name;
  Json changes;             // property name to value, null removing it
  const char *overrideKey;  // an override set with an empty value, or null
  Lines lines;
  i32 code;
  const char *status;
  bool consumed;
};

// Rows that fail on the properties have no "start TTN5": the verdict falls before the deep test,
// which runs here for codes 0 and 5. With the design capacity less the reserve at 8240, a full
// charge of 5000 gives 60.7 % and 9900 gives 120.1 %, just above the 119.99 % limit. Measured
// against 8440, the latter would be 117.3 % and miss it.
TEST_F(BatteryVerdictTest, TheVerdictReadsTheBatteryAgain) {
  // clang-format off
  const PropertyCase cases[] = {
      {"a good battery", {}, kNone, {"start ATN1", "start TTN5", "Passed RA Table Test 0", kPass},
       0, "Good", false},
      {"a reserve of 100 is no battery", {{"reserve", "100"}}, kNone,
       {"start ATN1", "Failed Battery Test 01 | [1] No Battery Found"}, 1, "Bad", false},
      {"the no-battery override", {}, "no-battery",
       {"start ATN1", "Failed Battery Test 01 | [1] No Battery Found"}, 1, "Bad", false},
      {"worn out at 60 % is code 5, passed with Consumed",
       {{"max-capacity", "5000"}, {"#charge-cycles", "1100"}}, kNone,
       {"start ATN1", "start TTN5", "Passed RA Table Test 0",
        "Passed Battery Test 05 | Consumed | [5] Consumed battery OK, but may hold less charge than desired."},
       5, "Consumed", true},
      {"a bad self status at 92 %", {{"error-condition", "TRUE"}}, kNone,
       {"start ATN1", "Failed Battery Test 17 | [17] Battery failed."}, 17, "Bad", false},
      {"a ratio above 119.99 % with cycles below design", {{"max-capacity", "9900"}}, kNone,
       {"start ATN1", "Failed Battery Test 18 | [18] Battery failed."}, 18, "Bad", false},
      {"a missing cycle count with no other problem reads Good",
       {{"#charge-cycles", nullptr}}, kNone,
       {"start ATN1", "start TTN5", "Passed RA Table Test 0", kPass}, 0, "Good", false},
      {"a missing design capacity and a bad self status", {{"design-capacity", nullptr},
                                                           {"pfstatus", "1"}}, kNone,
       {"start ATN1", "Failed Battery Test 02 | [2] Unable to get some battery values."}, 2,
       "Bad", false},
  };
  // clang-format on
  PairingCases pairing;
  for (const PropertyCase &c : cases) {
    SCOPED_TRACE(c.name);
    Json battery = GoodBattery();
    for (const auto &[key, value] : c.changes.items()) {
      // Null is taken as "remove" so that a missing property can be told apart from one that is
      // present with some other value.
      if (value.is_null())
        battery.erase(key);
      else
        battery[key] = value;
    }
    Boot(battery, Json::object());
    // The value is empty because the presence of the key alone is enough for "no-battery" to take
    // effect.
    if (c.overrideKey) SetOverride(c.overrideKey, "");
    Verdict();
    EXPECT_EQ(ReportLines(), c.lines);
    EXPECT_EQ(g->batteryResultCode, c.code);
    EXPECT_STREQ(g->batteryResultText, c.status);
    EXPECT_EQ(IsConsumedResult(), c.consumed);
    pairing.Add(c.name, LogFile(), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// Once the first verdict has sent its line, later calls can still change the code and its text in
// g, but the log keeps the first result.
TEST_F(BatteryVerdictTest, OnlyTheFirstVerdictSendsAndALaterOneKeepsTheCode) {
  Boot(GoodBattery(), {{"5", Reports("0x40000004")}});
  Verdict();
  EXPECT_EQ(g->batteryResultCode, 19);
  // A better battery later: the deep test answers from its state, the
  // code stays and no line goes out.
  ShowResult(0);
  // 0 was passed in, yet 19 remains: the Ra state is still 2 from the first verdict, and a pass is
  // given only if the deep test agrees.
  EXPECT_EQ(g->batteryResultCode, 19);
  EXPECT_STREQ(g->resultCodeText, "a:19");
  ShowResult(3);
  // A failing code replaces the 19 directly, without asking the deep test. The text follows it
  // with two digits, "a:03", although no line is sent.
  EXPECT_EQ(g->batteryResultCode, 3);
  EXPECT_STREQ(g->resultCodeText, "a:03");
  EXPECT_EQ(ReportLines(),
            (Lines{"start ATN1", "start TTN5",
                   "Failed RA table test 40000004 | Negative Ra Failure", kShutdown19}));
}

// ---- The decision table -----------------------------------------------------------

const std::string kReference =
    std::string(VEK_SOURCE_DIR) + "/tests/velto/diagnostics/battery_verdict_reference.py";

// A negative number stands for a missing count; SetCount turns it into an invalid property. Note
// the order, cycles before design, which is the reverse of the one in BatteryTerms.
struct CycleInput {
  i32 cycles;
  i32 design;
};
// The keys are the words of the grid's fourth column. They cover one below, equal to and one above
// the design count, and each of the two counts missing.
const std::map<std::string, CycleInput> kCycleInputs = {
    {"below", {299, 300}},         {"equal", {300, 300}},         {"above", {301, 300}},
    {"cycles-missing", {-1, 300}}, {"design-missing", {299, -1}},
};

// Writes the property table in g directly, in place of a reading from the battery. It must come
// after Boot, and a later reading of the properties would replace the value.
void SetCount(i32 index, i32 value) {
  PropertyEntry *entry = &g->batteryProperties[index];
  entry->valid = value >= 0;
  if (value >= 0)
    std::snprintf(entry->value, sizeof entry->value, "%d", value);
  else
    entry->value[0] = 0;
}

// Each grid row is put into g as ready-made states and counts, decided by the tool, and then
// compared twice: by what the tool answers in memory and by the line it logged. Columns 0 to 5 are
// the inputs; 6 to 10 are the expected code, status, description, failed flag and consumed flag.
TEST_F(BatteryVerdictTest, TheDecisionTableAgreesWithTheReferenceRowByRow) {
  ASSERT_TRUE(testing_support::PythonHas("itertools, sys"));
  const std::string grid = testing_support::RunCommand("python3 '" + kReference + "' --grid");
  // One boot serves the whole grid, so all that a row depends on has to be set again inside the
  // loop.
  Boot(GoodBattery(), Json::object());
  // No value is 0, the state of a test that has not run. The deep tests therefore answer from
  // these states and start no host run. "none" gets the passed state, and its board is one of the
  // eleven that skip the test.
  const std::map<std::string, i32> raStates = {
      {"none", 3}, {"pass", 3}, {"negative", 2}, {"positive", 4}, {"communication", 6}};
  // A machine that is not eligible also gets the passed state; the model chosen in the loop is
  // what makes it ineligible.
  const std::map<std::string, i32> qmaxStates = {
      {"not-eligible", 1}, {"pass", 1}, {"fail", i32(0x40000008)}};

  std::vector<Lines> rows;
  std::vector<std::string> tool;
  std::istringstream in(grid);
  for (std::string line; std::getline(in, line);) {
    const Lines r = TabColumns(line);
    // Checked fatally because the columns are used by index below.
    ASSERT_EQ(r.size(), 11u) << line;
    rows.push_back(r);
    // The model alone decides QMAX eligibility here and the board alone decides the Ra test, so
    // the two grid columns can be combined freely.
    SetMachineIds(r[5] == "not-eligible" ? kPortableModel : kLightModel,
                  r[4] == "none" ? kNoRaBoard : kNeutralBoard);
    // at() throws on a word the map does not know, so a new word in the reference stops the test
    // and does not pass as state 0.
    g->raTestState = raStates.at(r[4]);
    g->qmaxTestState = qmaxStates.at(r[5]);
    g->batteryResultCode = 0;
    // Without this reset only the first row would send its line, and the count of results below
    // would fall short of the rows.
    g->batteryResultSent = 0;
    const CycleInput counts = kCycleInputs.at(r[3]);
    // The counts go into the properties as well as into the terms: the terms feed the decision,
    // while the descriptions and the "Consumed" status are worded from the properties.
    SetCount(kBatteryCycleCount, counts.cycles);
    SetCount(kBatteryDesignCycleCount, counts.design);
    const BatteryTerms terms = {std::stoi(r[0]), u8(std::stoi(r[1])), u8(std::stoi(r[2])),
                                counts.design, counts.cycles};
    SendResults("Battery Test", "Battery", -1, 1, "Battery", kSerial, "App", "", kResultStart, "");
    DecideBatteryFailures(&terms, g->batteryNode);
    char status[256] = "", description[256] = "";
    GetBatteryResultString(status, description);
    tool.push_back(std::to_string(g->batteryResultCode) + "\t" + g->batteryResultText + "\t" +
                   status + "\t" + description + "\t" + (IsConsumedResult() ? "1" : "0"));
  }
  // Guards against a reference that printed nothing, since the comparisons below would then pass
  // without comparing anything.
  ASSERT_FALSE(rows.empty());

  // One "Battery Test" line a row: its status, and the description as its
  // message (as the detail under "Consumed" for code 5).
  Lines results;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.empty() || c[0] != "RESULT") continue;
    // The size is tested first, since an ordinary result may have no column 16. For code 5 with
    // its cycles reached, column 14 holds the word "Consumed" and the description moves to 16;
    // otherwise 14 is the description.
    const bool consumedPass = c.size() > 16 && c[14] == "Consumed" && c[15] == "Unit_String";
    results.push_back(c[6] + "\t" + (consumedPass ? c[16] : c[14]));
  }
  // Fatal because results are indexed by row below. It also shows that the preset deep tests
  // logged no RESULT of their own.
  ASSERT_EQ(results.size(), rows.size());

  // Collects the codes the grid reaches, so that a rule that can no longer be reached is noticed
  // even if tool and reference agree. Absent from the expected set are 1, 14, 21, 24, 25 and 30;
  // code 1 comes from the no-battery property cases above.
  std::set<i32> reached;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Lines &r = rows[i];
    SCOPED_TRACE(r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + " " + r[5]);
    // Column 7 appears twice because the status must be the same in g->batteryResultText and in
    // the string GetBatteryResultString fills in.
    EXPECT_EQ(tool[i], r[6] + "\t" + r[7] + "\t" + r[7] + "\t" + r[8] + "\t" + r[10]);
    EXPECT_EQ(results[i], std::string(r[9] == "0" ? "Passed" : "Failed") + "\t" + r[8]);
    reached.insert(std::stoi(r[6]));
  }
  // The codes no rule of the tree gives are reached through ShowResult below.
  EXPECT_EQ(reached, (std::set<i32>{0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    15, 16, 17, 18, 19, 20, 22, 23, 26, 27, 28, 29}));
}

// ---- The texts of every code ------------------------------------------------------

struct CodeText {
  // The description depends on the cycle counts, while consumedResult belongs to the code alone.
  // Code 5 answers true even at 299 of 300 cycles, and code 3 answers false even at 300. Codes 0,
  // 1 and 30 read the same in both columns.
  i32 code;
  const char *description;          // the battery has not reached its design cycles
  const char *consumedDescription;  // it has
  bool consumedResult;
};

// clang-format off
const CodeText kCodeTexts[] = {
    {0, "No problems found.", "No problems found.", false},
    {1, "[1] No Battery Found", "[1] No Battery Found", false},
    {2, "[2] Unable to get some battery values.", "[2] Unable to get some consumed battery values.", false},
    {3, "[3] Battery failed.", "[3] Consumed battery failed.", false},
    {4, "[4] Battery failed.", "[4] Consumed battery failed.", true},
    {5, "[5] Battery OK, but may hold less charge than desired.",
     "[5] Consumed battery OK, but may hold less charge than desired.", true},
    {6, "[6] Unable to get some battery values.", "[6] Unable to get some consumed battery values.", true},
    {7, "[7] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[7] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", false},
    {8, "[8] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[8] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", false},
    {9, "[9] Battery failed and may hold less charge than desired.",
     "[9] Consumed battery failed and may hold less charge than desired.", true},
    {10, "[10] Battery failed.", "[10] Consumed battery failed.", true},
    {11, "[11] Battery failed.", "[11] Consumed battery failed.", true},
    {12, "[12] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[12] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", true},
    {13, "[13] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[13] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", true},
    {14, "[14] Battery won't charge.", "[14] Consumed battery won't charge.", true},
    {15, "[15] Battery failed and may hold less charge than desired.",
     "[15] Consumed battery failed and may hold less charge than desired.", false},
    {16, "[16] Battery failed.", "[16] Consumed battery failed.", false},
    {17, "[17] Battery failed.", "[17] Consumed battery failed.", false},
    {18, "[18] Battery failed.", "[18] Consumed battery failed.", false},
    {19, "[19] Possible sudden shutdown condition found.",
     "[19] Possible sudden shutdown condition found; consumed.", false},
    {20, "[20] Possible sudden shutdown condition found.",
     "[20] Possible sudden shutdown condition found; consumed.", false},
    {21, "[21] Battery won't charge.", "[21] Consumed battery won't charge.", false},
    {22, "[22] Possible sudden shutdown condition found.",
     "[22] Possible sudden shutdown condition found; consumed.", true},
    {23, "[23] Possible sudden shutdown condition found.",
     "[23] Possible sudden shutdown condition found; consumed.", true},
    {24, "[24] Battery won't charge and may hold less charge than desired.",
     "[24] Consumed battery won't charge and may hold less charge than desired.", true},
    {25, "[25] Battery won't charge and may hold less charge than desired.",
     "[25] Consumed battery won't charge and may hold less charge than desired.", false},
    {26, "[26] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[26] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", true},
    {27, "[27] Possible sudden shutdown condition found and battery may hold less charge than desired.",
     "[27] Possible sudden shutdown condition found and consumed battery may hold less charge than desired.", false},
    {28, "[28] Possible sudden shutdown condition found.",
     "[28] Possible sudden shutdown condition found; consumed.", true},
    {29, "[29] Possible sudden shutdown condition found.",
     "[29] Possible sudden shutdown condition found; consumed.", false},
    {30, "[30] Locked Battery Found", "[30] Locked Battery Found", false},
};
// clang-format on

TEST_F(BatteryVerdictTest, EveryCodeHasItsDescriptionInBothFillsAndItsConsumedAnswer) {
  Boot(GoodBattery(), Json::object());
  struct Cycles {
    const char *name;
    i32 cycles;
    i32 design;
  } const cycleCases[] = {{"below design", 299, 300},
                          {"at design", 300, 300},
                          {"cycle count missing", -1, 300},
                          {"design count missing", 299, -1}};
  for (const Cycles &cycles : cycleCases) {
    SetCount(kBatteryCycleCount, cycles.cycles);
    SetCount(kBatteryDesignCycleCount, cycles.design);
    // Of the four cases only "at design" holds 300 cycles. A missing count on either side is
    // treated as not consumed.
    const bool cycleConsumed = cycles.cycles == 300;
    for (const CodeText &row : kCodeTexts) {
      SCOPED_TRACE(std::string(cycles.name) + ", code " + std::to_string(row.code));
      // Cleared so that no row can inherit the code of the one before it.
      g->batteryResultCode = 0;
      g->batteryResultSent = 1;  // the texts only, no line
      ShowResult(row.code);
      char expectedCode[8];
      std::snprintf(expectedCode, sizeof expectedCode, "a:%02d", row.code);
      EXPECT_STREQ(g->resultCodeText, expectedCode);
      char status[256] = "", description[256] = "";
      // The return value tells whether there is a problem: 0 for code 0 and 1 for the others.
      EXPECT_EQ(GetBatteryResultString(status, description), row.code != 0);
      EXPECT_STREQ(description, cycleConsumed ? row.consumedDescription : row.description);
      // The word follows the cycle counts for every failing code, whereas code 0 reads "Good" even
      // on a battery that has reached its design cycles.
      const char *word = row.code == 0 ? "Good" : cycleConsumed ? "Consumed" : "Bad";
      EXPECT_STREQ(status, word);
      EXPECT_STREQ(g->batteryResultText, word);
      EXPECT_EQ(IsConsumedResult(), row.consumedResult);
    }
  }
}

// These codes are not produced by the grid, so they are handed to ShowResult directly. The two
// expected lines also show that a failing code starts no deep test.
TEST_F(BatteryVerdictTest, TheCodesWithoutARuleSendTheirLineThroughShowResult) {
  const struct {
    i32 code;
    const char *line;
  } rows[] = {
      {14, "Failed Battery Test 14 | [14] Battery won't charge."},
      {21, "Failed Battery Test 21 | [21] Battery won't charge."},
      {24,
       "Failed Battery Test 24 | [24] Battery won't charge and may hold less charge than "
       "desired."},
      {25,
       "Failed Battery Test 25 | [25] Battery won't charge and may hold less charge than "
       "desired."},
      {30, "Failed Battery Test 30 | [30] Locked Battery Found"},
  };
  PairingCases pairing;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.code);
    Boot(GoodBattery(), Json::object());
    // GetBatteryFailures is bypassed, so the properties are read here. With 214 of 1000 cycles the
    // descriptions come out in their form for a battery that is not consumed.
    GetBatteryProperties();
    SendResults("Battery Test", "Battery", -1, 1, "Battery", kSerial, "App", "", kResultStart, "");
    ShowResult(row.code);
    EXPECT_EQ(ReportLines(), (Lines{"start ATN1", row.line}));
    pairing.Add("code " + std::to_string(row.code), LogFile(), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

TEST_F(BatteryVerdictTest, ACodeAboveThirtyLeavesTheDescriptionAlone) {
  Boot(GoodBattery(), Json::object());
  g->batteryResultCode = 31;
  // The buffer starts with a text of its own, so that leaving it untouched can be told apart from
  // writing an empty description. The status is still filled in and the problem still reported.
  char status[256] = "", description[256] = "as it was";
  EXPECT_EQ(GetBatteryResultString(status, description), 1);
  EXPECT_STREQ(description, "as it was");
  EXPECT_STREQ(status, "Bad");
}

}  // namespace
