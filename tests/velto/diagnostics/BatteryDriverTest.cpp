// The battery and adapter drivers in-process, on machines built here with
// the portable fixture's battery and adapter and the shipped battery tests
// 10 and 101: each row gives the three pictures the drivers may load, their
// verdict texts, the start and RESULT lines of the battery and adapter in
// order, and the host tests run. Every scenario's data log is read by the
// pairing checker.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BatteryDriver.h"
#include "BatteryProperties.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

// Boot gives the log this name, and ReportLines and the pairing check find it again by the same
// one.
constexpr char kLogName[] = "VeltoLogs\\BatteryDriver.txt";
constexpr char kSerial[] = "W8228TA1ABC";

constexpr char kRixModel[] = "FolvaneRix9,1";    // an 85 W professional portable
constexpr char kLightModel[] = "FolvaneLum7,1";  // a 45 W light portable, a QMAX machine
// On none of the QMAX, charge-lock and second-generation connector lists.
constexpr char kPlainBoard[] = "Vek-0123456789ABCDEF";
// On this board a passing verdict also takes in test 102, and test 101 follows it; the plain
// board's rows run neither.
constexpr char kQMaxBoard[] = "Vek-380789BE";
// The portable fixture's board: charge-locked, with the second-generation connector.
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";
// The QMAX board whose test 101 checks the power-disconnect screw.
constexpr char kScrewBoard[] = "Vek-0D9C8B7A6F5E4D3C";
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";

// The battery tests of the shipped files.
constexpr char kDefinitions[] =
    "TEST\tBattery\tDIAG\tBATT\tSA__\t10\tBattery\tBattery Data Log\tReads.\n"
    "TEST\tBattery\tDIAG\tBATT\tSA__\t101\tBattery\tSystem Detect Check\tChecks.\n";

// ---- Texts
constexpr char kPassed[] = "Battery testing passed.";
// Used when the battery verdict or the quick charge test fails; the second label then says why,
// for example "Amperage too low (99) at start".
constexpr char kFailed[] = "Battery testing failed.";
constexpr char kLocked[] =
    "Velto cannot run battery tests on machines with locked batteries.\nPlease return this "
    "computer to the Depot to remove the locked battery.";
// This text and the screw text answer the same failing code of test 101; the board alone decides
// which one is shown.
constexpr char kSystemDetect[] =
    "Main battery testing passed; System Detect testing failed, please troubleshoot the battery.";
constexpr char kScrew[] =
    "Main battery testing passed; the Power Disconnect Screw testing failed.  Please check the "
    "screw.";
constexpr char kBusRead[] =
    "Main battery testing passed; SMB Bus reading issues; no battery issues detected.";
// Goes with quick charge code 2. Codes 3 and 4, an adapter of too low a wattage, give the text
// below and name both wattages in the second label.
constexpr char kMissingAdapter[] =
    "Main battery testing passed; the quick charge test did not complete due to missing adapter.";
constexpr char kIncomplete[] =
    "Main battery testing passed; the quick charge test did not complete.";
constexpr char kAdapterDetected[] = "Adapter detected.";

// ---- Lines: "start <test key>", or "<verdict> <test name> <code>" with
// " | <message>" and " | <detail>"; the log writes a code without its prefix.
const Lines kVerdictPasses = {"start ATN1", "start TTN5", "Passed RA Table Test 0",
                              "Passed Battery Test 00 | No problems found."};
// The steps nest: ATN1 starts first, and its own result, "Battery Test 00", comes only after tests
// 5 and 102 have reported. Test 102 is the only difference from the plain list above.
const Lines kQMaxVerdictPasses = {"start ATN1",
                                  "start TTN5",
                                  "Passed RA Table Test 0",
                                  "start TTN102",
                                  "Passed Qmax Battery Test 0",
                                  "Passed Battery Test 00 | No problems found."};
const Lines kQuickChargePasses = {"start ATN2", "Passed Quick Charge Test 00"};
const Lines kAdapterPasses = {"start FTN1", "Passed Adapter Check 00"};
// A first bad answer of test 101 is logged as a warning and the test is started again. The result
// of the second run is not part of this list, so each row adds its own.
const Lines kRetest101 = {"start TTN101", "Warning System Detect Check 40000002 | Running Retest",
                          "start TTN101"};

// Keeps the order of the parts, which matters because the lines are compared as a sequence.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Test 101 answering code on each run.
Json Test101(const char *code) {
  // Since the answer never changes, the retest cannot clear it: 0x40000002 is logged first as a
  // warning and then as a failure, and 0xC0000004 as a warning both times.
  return {{"Battery",
           {{"101", {{"messages", {{{"code", "TRST"}, {"result", code}, {"text", "detect"}}}}}}}}};
}

// The machine of a row.
struct MachineSetup {
  // Left at its defaults, the setup is an 85 W portable with the fixture's battery and adapter,
  // the machine of the row in which everything passes.
  const char *model = kRixModel;
  const char *board = kPlainBoard;
  Json battery = Json::object();  // property changes, null removing one
  Json adapter = Json::object();
  // Answers for host tests, by package and number. Rows that leave this empty expect tests 5, 102
  // and 101 to pass wherever they run.
  Json tests = Json::object();
  bool desktop = false;  // no battery, no adapter
};

Json Devices(const MachineSetup &setup) {
  // A desktop gets an empty device list, and any battery or adapter changes in its setup are
  // ignored.
  if (setup.desktop) return Json::array();
  return testing_support::PortableBatteryAndAdapter(setup.battery, setup.adapter);
}

// The battery and adapter packages' start and RESULT lines.
Lines ReportLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    // The length check comes first because column 1 is read here and index 12 is handed on below;
    // a row needs at least 13 columns for that.
    if (c.size() < 13 || (c[1] != "Battery" && c[1] != "Adapter")) continue;
    if (testing_support::IsStartLine(c) || c[0] == "RESULT")
      lines.push_back(testing_support::CompactReportLine(c, 12));
  }
  return lines;
}

// "<package> <test>" of each host run.
Lines HostTestsRun() {
  // The journal's order is kept, so the rows also check the sequence. A retest shows up as a
  // second "Battery 101", while the ATN and FTN steps have no entry because they are no host
  // tests.
  Lines runs;
  for (const Json &e : testing_support::JournalOf("test.start"))
    runs.push_back(e.value("package", "") + " " + std::to_string(e.value("test", 0)));
  return runs;
}

// A picture and its two verdict texts ("" when none was set, "<none>"
// without the picture's window).
struct Picture {
  // The defaults describe a picture that was never loaded, so a row that leaves a picture out
  // checks that it is absent.
  const char *file = "";
  const char *verdict = "<none>";
  const char *detail = "<none>";
};

struct Outcome {
  Picture battery = {};
  Picture adapter = {};
  Picture powerSupply = {};
  // An empty list is an expectation too: the desktop row requires that neither package wrote a
  // start or RESULT line and that no host test ran.
  Lines lines = {};
  Lines hostTests = {};
};

void ExpectPicture(i32 id, const Picture &p) {
  // The id is added to each message because the same three checks run for three pictures in every
  // row.
  EXPECT_EQ(PictureOf(id), p.file) << id;
  EXPECT_EQ(TextOf(g->modulePictures[id].verdictLabel), p.verdict) << id;
  EXPECT_EQ(TextOf(g->modulePictures[id].verdictDetailLabel), p.detail) << id;
}

class BatteryDriverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // Boots the row's machine with the GUI and the handler, the definitions
  // attached, the battery and adapter read as the hardware profile reads
  // them at start-up, and the data log named.
  void Boot(const MachineSetup &setup) {
    // A fatal failure inside a helper returns from that helper alone; the wrapper makes Boot stop
    // as well, so later steps do not work on a half-built machine.
    ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
        setup.model, setup.board, Devices(setup), setup.tests, Json::array()));
    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    // Only tests 10 and 101 are defined, yet the rows expect tests 5 and 102 to run as well. The
    // text buffer is a member, so it outlives this call.
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    // DeviceWithId reports a test failure when the id is missing, so a desktop must not ask for
    // either device.
    if (!setup.desktop) {
      g->batteryNode = testing_support::DeviceWithId("Battery");
      g->adapterNode = testing_support::DeviceWithId("Adapter");
    }
    std::snprintf(g->batterySerialNumber, sizeof g->batterySerialNumber, "%s", kSerial);
    // The tables are set up before they are filled, and the nodes are assigned before both.
    InitializeBatteryData();
    GetBatteryProperties();
    GetAdapterProperties();
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// The rows together show the driver's path on a portable. The battery verdict comes first, then
// test 101 on boards that have it, then the quick charge test, then the adapter check. The quick
// charge test starts only after verdict 00 and, where test 101 runs, after that has passed; the
// adapter check and test 10 happen in every portable row, even with a locked battery.
TEST_F(BatteryDriverTest, EachMachineGivesItsPicturesTextsAndLines) {
  const Picture greenAdapter = {"adapter_100green", kAdapterDetected, ""};
  // The adapter window's texts of each condition.
  const Picture noAdapter = {"adapter_100yellow", "",
                             "Adapter not detected.  If an adapter is connected, run the Ampwick."};
  // Goes with adapter check code 02, here a 45 W adapter on an 85 W system. Both labels carry
  // text, unlike the two connector cases below, which leave the second one empty.
  const Picture lowWattAdapter = {
      "adapter_100yellow", "Adapter check found an issue; please run the 'Ampwick' to verify.",
      "Underpowered adapter detected.  If a correctly powered adapter is connected, run the "
      "Ampwick."};
  // Code 03: the connector is the old one but the wattage is right, so the quick charge test still
  // runs and the battery stays green.
  const Picture latchetAdapter = {"adapter_100yellow",
                                  "Latchet adapter detected; Latchet 2 adapter required.", ""};
  // Code 04: old connector and low wattage together. The log message is the same as for code 03,
  // so only the code and this window's text tell the two apart.
  const Picture weakLatchetAdapter = {
      "adapter_100yellow", "Underpowered Latchet adapter detected; Latchet 2 adapter required.",
      ""};
  // clang-format off
  const struct {
    const char *name;
    // Property changes can also be a series of reads: amperage answers 2150 twice and then 99,
    // which is how one row makes the current drop just after the quick charge test has started.
    MachineSetup setup;
    // Rows fill this by position: battery, adapter and power-supply picture, then log lines, then
    // host tests. The bare braces in third place stand for no power-supply picture.
    Outcome outcome;
  } cases[] = {
      {"a desktop: the power-supply picture and nothing else",
       {.model = kDesktopModel, .board = kDesktopBoard, .desktop = true},
       {.powerSupply = {"PowerSupply_100green", "Power Supply present.", ""}}},
      {"a locked battery: red, no battery line, then the adapter check",
       {.board = kPortableBoard,
        .battery = {{"battery-charge-disabled", "TRUE"}, {"is-charging", "FALSE"}}},
       {{"battery_100red", kLocked, ""}, greenAdapter, {}, kAdapterPasses, {"Battery 10"}}},
      {"no battery: code 1, red",
       {.battery = {{"reserve", "100"}}},
       {{"battery_100red", kFailed, "No Battery Found"}, greenAdapter, {},
        Join({{"start ATN1", "Failed Battery Test 01 | [1] No Battery Found"}, kAdapterPasses}),
        {"Battery 10"}}},
      {"code 5, consumed: yellow and passed, no test 101, no quick charge",
       {.board = kQMaxBoard, .battery = {{"max-capacity", "5000"}, {"#charge-cycles", "1100"}}},
       {{"battery_100yellow", kPassed,
         "Consumed battery OK, but may hold less charge than desired."}, greenAdapter, {},
        Join({{"start ATN1", "start TTN5", "Passed RA Table Test 0", "start TTN102",
               "Passed Qmax Battery Test 0",
               "Passed Battery Test 05 | Consumed | [5] Consumed battery OK, but may hold less "
               "charge than desired."}, kAdapterPasses}),
        {"Battery 5", "Battery 102", "Battery 10"}}},
      {"code 10, consumed: yellow and failed",
       {.battery = {{"max-capacity", "9900"}, {"#charge-cycles", "1100"}}},
       {{"battery_100yellow", kFailed, "Consumed battery failed."}, greenAdapter, {},
        Join({{"start ATN1", "Failed Battery Test 10 | [10] Consumed battery failed."},
              kAdapterPasses}),
        {"Battery 10"}}},
      {"a failing verdict: red, no test 101, no quick charge",
       {.board = kQMaxBoard, .battery = {{"error-condition", "TRUE"}}},
       {{"battery_100red", kFailed, "Battery failed."}, greenAdapter, {},
        Join({{"start ATN1", "Failed Battery Test 17 | [17] Battery failed."}, kAdapterPasses}),
        {"Battery 10"}}},
      {"test 101 fails on an ordinary board: red, System Detect, no quick charge",
       {.board = kQMaxBoard, .tests = Test101("0x40000002")},
       {{"battery_100red", kSystemDetect, ""}, greenAdapter, {},
        Join({kQMaxVerdictPasses, kRetest101, {"Failed System Detect Check 40000002"},
              kAdapterPasses}),
        {"Battery 5", "Battery 102", "Battery 101", "Battery 101", "Battery 10"}}},
      {"test 101 fails on the screw board: the screw text",
       {.board = kScrewBoard, .tests = Test101("0x40000002")},
       {{"battery_100red", kScrew, ""}, greenAdapter, {},
        Join({kQMaxVerdictPasses, kRetest101, {"Failed System Detect Check 40000002"},
              kAdapterPasses}),
        {"Battery 5", "Battery 102", "Battery 101", "Battery 101", "Battery 10"}}},
      {"test 101 cannot read the bus: yellow, the bus warning, no quick charge",
       {.board = kQMaxBoard, .tests = Test101("0xC0000004")},
       {{"battery_100yellow", kBusRead, ""}, greenAdapter, {},
        Join({kQMaxVerdictPasses,
              {"start TTN101", "Warning System Detect Check c0000004 | Running Retest",
               "start TTN101",
               "Warning System Detect Check c0000004 | SMB Bus reading issues; no battery "
               "issues detected."},
              kAdapterPasses}),
        {"Battery 5", "Battery 102", "Battery 101", "Battery 101", "Battery 10"}}},
      {"test 101 passes on a light portable, whose 85 W adapter is no low-watt one",
       {.model = kLightModel},
       {{"battery_100green", kPassed, ""}, greenAdapter, {},
        Join({kQMaxVerdictPasses, {"start TTN101", "Passed System Detect Check 0"},
              kQuickChargePasses, kAdapterPasses}),
        {"Battery 5", "Battery 102", "Battery 101", "Battery 10"}}},
      {"the quick charge test passes: green", {},
       {{"battery_100green", kPassed, ""}, greenAdapter, {},
        Join({kVerdictPasses, kQuickChargePasses, kAdapterPasses}),
        {"Battery 5", "Battery 10"}}},
      {"no adapter: quick charge 2, yellow, then f:01",
       {.adapter = {{"is-charger-connected", "FALSE"}}},
       {{"battery_100yellow", kMissingAdapter, ""}, noAdapter, {},
        Join({kVerdictPasses,
              {"start ATN2", "Warning Quick Charge Test 02 | No adapter connected",
               "start FTN1", "Warning Adapter Check 01 | No Adapter Detected"}}),
        {"Battery 5", "Battery 10"}}},
      {"45 W on an 85 W system: quick charge 4, f:02",
       {.adapter = {{"ac-adapter-watt", "45"}}},
       {{"battery_100yellow", kIncomplete,
         "Quick Charge Test did not run: Incorrect adapter attached: 45W detected, 85W expected"},
        lowWattAdapter, {},
        Join({kVerdictPasses,
              {"start ATN2",
               "Warning Quick Charge Test 04 | Incorrect adapter attached: 45W detected, 85W "
               "expected",
               "start FTN1", "Warning Adapter Check 02 | Low Watt Adapter Found"}}),
        {"Battery 5", "Battery 10"}}},
      {"the current drops to 99 in the first second: quick charge 7, red",
       {.battery = {{"amperage", {{"reads", {"2150", "2150", "99"}}}}}},
       {{"battery_100red", kFailed, "Amperage too low (99) at start"}, greenAdapter, {},
        Join({kVerdictPasses,
              {"start ATN2", "Failed Quick Charge Test 07 | Amperage too low (99) at start"},
              kAdapterPasses}),
        {"Battery 5", "Battery 10"}}},
      {"the first-generation connector at the right wattage: f:03",
       {.board = kPortableBoard, .adapter = {{"ac-adapter-rev", "0x0"}}},
       {{"battery_100green", kPassed, ""}, latchetAdapter, {},
        Join({kVerdictPasses, kQuickChargePasses,
              {"start FTN1",
               "Warning Adapter Check 03 | Latchet adapter detected; Latchet 2 adapter "
               "required"}}),
        {"Battery 5", "Battery 10"}}},
      {"the first-generation connector at 60 W: quick charge 3, f:04",
       {.board = kPortableBoard, .adapter = {{"ac-adapter-rev", "0x0"}, {"ac-adapter-watt", "60"}}},
       {{"battery_100yellow", kIncomplete,
         "Quick Charge Test did not run: Incorrect adapter attached: 60W detected, 85W expected"},
        weakLatchetAdapter, {},
        Join({kVerdictPasses,
              {"start ATN2",
               "Warning Quick Charge Test 03 | Incorrect adapter attached: 60W detected, 85W "
               "expected",
               "start FTN1",
               "Warning Adapter Check 04 | Latchet adapter detected; Latchet 2 adapter "
               "required"}}),
        {"Battery 5", "Battery 10"}}},
      {"an unknown charger state: no adapter to the quick charge test, one to the check",
       {.adapter = {{"is-charger-connected", nullptr}}},
       {{"battery_100yellow", kMissingAdapter, ""}, greenAdapter, {},
        Join({kVerdictPasses,
              {"start ATN2", "Warning Quick Charge Test 02 | No adapter connected"},
              kAdapterPasses}),
        {"Battery 5", "Battery 10"}}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    // The driver receives the addresses, so the position is set anew for each row and nothing it
    // writes there carries over.
    i32 x = 40, y = 102;
    DoBatteryTests(&x, &y);
    // All three pictures are checked in every row, so one drawn for the wrong kind of machine
    // fails the test.
    ExpectPicture(ePict_Battery, c.outcome.battery);
    ExpectPicture(ePict_Adapter, c.outcome.adapter);
    ExpectPicture(ePict_PowerSupply, c.outcome.powerSupply);
    EXPECT_EQ(ReportLines(), c.outcome.lines);
    EXPECT_EQ(HostTestsRun(), c.outcome.hostTests);
    // Both must be back at zero once the driver returns, also in the rows with a retest, a failure
    // or a skipped step.
    EXPECT_EQ(g->testStartCount, 0u);
    EXPECT_EQ(g->hostTestActive, 0);
    if (!c.setup.desktop) {
      // The adapter check sets the last status text on a portable; a desktop never reaches it, so
      // its status is not compared.
      EXPECT_EQ(TextOf(g->statusText), "Checking Adapter.");
    }
    // Added before the next row boots, because every row uses the same log name.
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  // Asked once, after the loop, for the logs of all rows together.
  EXPECT_TRUE(pairing.AllPairUp());
}

}  // namespace
