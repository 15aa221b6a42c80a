// The quick charge test in-process on the virtual clock: a portable built
// here with a battery whose amperage follows a timeline and an adapter. Each
// row gives the return, the caller's text, the status control, the start and
// RESULT lines and the seconds counted; every data log is read by the
// pairing checker. Then the wrong adapters the driver's own check cannot
// report, and the battery serial number each failure carries to the gateway.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AdapterWattage.h"
#include "BatteryProperties.h"
#include "DataLog.h"
#include "GatewayGlobals.h"
#include "GatewaySession.h"
#include "GatewaydProcess.h"
#include "ModuleDriverSupport.h"
#include "PairingCases.h"
#include "QuickCharge.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::TextOf;

// Boot names the log with this constant and the readers open it by the same one, so both ends stay
// in step.
constexpr char kLogName[] = "VeltoLogs\\QuickCharge.txt";
// Boot copies this into g->batterySerialNumber, and the gateway test spells the same text out in
// its expected records, so change both together.
constexpr char kSerial[] = "W8228TA1ABC";
constexpr char kBoard[] = "Vek-0123456789ABCDEF";  // on no list
// The model decides the wattage the driver expects: the rows with this one expect 85 W, those with
// k60WattModel expect 60 W.
constexpr char k85WattModel[] = "FolvaneRix9,1";
constexpr char k60WattModel[] = "Folvane5,1";
// Put into the status control before each run. A row that expects it back proves that the run
// never touched the control.
constexpr char kBefore[] = "Testing Battery.";

// The amperage that changes to v at second at of the run.
Json AmperageDropping(const char *from, double at, const char *v) {
  // The extra pair of braces makes "changes" a list that holds one change object, not the object
  // itself.
  return {{"value", from}, {"changes", {{{"at", at}, {"value", v}}}}};
}

// The machine of a row; null leaves a property out.
struct Portable {
  // The defaults describe a run that passes, so a row names only what it varies. Rows use
  // designated initializers, which must follow the order of these fields.
  const char *model = k85WattModel;
  bool battery = true;
  const char *capacity = "3000";  // of 5000
  // A Json and not a text, because a row may give a fixed value, a timeline or a bare status that
  // makes the reading fail.
  Json amperage = "1500";
  const char *watt = "85";
  const char *charger = "TRUE";
};

// The seconds the countdown counted, and the virtual time of each.
std::vector<u64> sTicks;
// The callback receives no argument, so the times go into a file-level list. Boot clears it, or a
// row would also count the seconds of the row before.
void CountTick() { sTicks.push_back(emu::State().virtualMillis); }

// "start <test key>"; "<verdict> <test name> <code>" and " | <message>".
Lines ReportLines() {
  Lines lines;
  // Rows stay in file order, and the rest of the log is dropped. The empty check must come before
  // c[0], since a blank row has no first column.
  for (const Lines &c : testing_support::DataLogRows(kLogName))
    if (testing_support::IsStartLine(c) || (!c.empty() && c[0] == "RESULT"))
      lines.push_back(testing_support::CompactReportLine(c, 12));
  return lines;
}

// Tests boot once per table row while TearDown runs once per test, so Boot repeats the first two
// cleanups itself before it builds the next machine.
class QuickChargeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
    ResetGatewayGlobals();
  }

  // Boots the row's portable, with these host environment values, with the
  // GUI and its status text, reads both tables and names the data log.
  static void Boot(const Portable &s, const Json &environment = Json::object()) {
    // The charge is judged as capacity against max-capacity: the default 3000 of 5000 is 600 per
    // mille, well below the 950 at which the test has nothing to do.
    Json battery = {{"max-capacity", "5000"},
                    {"design-capacity", "5200"},
                    {"reserve", "200"},
                    {"is-charging", "TRUE"},
                    {"amperage", s.amperage}};
    if (s.capacity) battery["capacity"] = s.capacity;
    Json adapter = {{"ac-adapter-rev", "0x1"}, {"ac-adapter-serial", "C04112345ABC"}};
    if (s.watt) adapter["ac-adapter-watt"] = s.watt;
    if (s.charger) adapter["is-charger-connected"] = s.charger;
    Json devices =
        Json::array({{{"class", "ACAdapterPort"}, {"id", "Adapter"}, {"properties", adapter}}});
    // Without a battery the device is absent from the machine altogether, and g->batteryNode is
    // not looked up further down.
    if (s.battery)
      devices.push_back({{"class", "Battery"}, {"id", "Battery"}, {"properties", battery}});
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = s.model;
    fixture["boardId"] = kBoard;
    fixture["devices"] = devices;
    // Only the gateway test passes an environment; the other tests boot without any launch values.
    if (!environment.empty()) fixture["environment"] = environment;
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(s.model, kBoard);
    // A fatal failure inside a helper returns from that helper only. The wrapper makes it end Boot
    // too, and callers wrap Boot in the same way.
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    g->deviceList = gCoreFunction->CreateDeviceList();
    // The probe has to come before the lookups by id below, which search the devices it found.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    if (s.battery) g->batteryNode = testing_support::DeviceWithId("Battery");
    g->adapterNode = testing_support::DeviceWithId("Adapter");
    std::snprintf(g->batterySerialNumber, sizeof g->batterySerialNumber, "%s", kSerial);
    // These three calls take no arguments and work on g, so the nodes and the serial number must
    // be in place first.
    InitializeBatteryData();
    GetBatteryProperties();
    GetAdapterProperties();
    gCoreFunction->SetControlText(g->statusText, kBefore);
    sTicks.clear();
    testing_support::NameDataLog(kLogName);
  }
};

// What a row leaves.
struct Expected {
  // From 6 upwards the result tells when the amperage failed: 6 is the check before the countdown,
  // and 6 plus n is second n of it.
  i32 result;
  const char *text;    // the caller's
  const char *status;  // the status control's
  Lines lines;
  size_t seconds;  // counted by the countdown
};

struct Case {
  const char *name;
  Portable setup;
  Expected expected;
};

// A passing run leaves the last countdown text in the caller's buffer but the verdict in the
// status control, so passing rows need both constants.
constexpr char kLastCountdown[] = "Quick Charge Test.  Seconds remaining: 0";
constexpr char kPassed[] = "Quick Charge Test Passed";
// A plain pass has no message and so no " | " part. The row that passes early on a high charge
// does have one and spells its lines out.
const Lines kPassLines = {"start ATN2", "Passed Quick Charge Test 00"};

// The rows sit on both sides of each limit. 4750 of 5000 is 950 per mille and passes without a
// countdown, while 4745 is 949 and runs. An amperage of 100 is enough and 99 is not, and a reading
// that cannot be had counts as 0. A drop at 2.5 s is seen in the third second: result 6 + 3 = 9,
// three ticks, and a status text that still says 3 seconds remaining.
TEST_F(QuickChargeTest, EachOutcomeIsReportedAndReturned) {
  // clang-format off
  const Case cases[] = {
      {"no battery and no adapter: the battery comes first",
       {.battery = false, .charger = "FALSE"},
       {1, "No battery detected", kBefore,
        {"start ATN2", "Warning Quick Charge Test 01 | No battery detected"}, 0}},
      {"no adapter", {.charger = "FALSE"},
       {2, "No adapter connected", kBefore,
        {"start ATN2", "Warning Quick Charge Test 02 | No adapter connected"}, 0}},
      {"charger state unknown", {.charger = nullptr},
       {2, "No adapter connected", kBefore,
        {"start ATN2", "Warning Quick Charge Test 02 | No adapter connected"}, 0}},
      {"60 W adapter on an 85 W system", {.watt = "60"},
       {3, "Quick Charge Test did not run: Incorrect adapter attached: 60W detected, 85W expected",
        "Quick Charge Test did not run: Incorrect adapter attached: 60W detected, 85W expected",
        {"start ATN2",
         "Warning Quick Charge Test 03 | Incorrect adapter attached: 60W detected, 85W expected"},
        0}},
      {"45 W adapter on an 85 W system", {.watt = "45"},
       {4, "Quick Charge Test did not run: Incorrect adapter attached: 45W detected, 85W expected",
        "Quick Charge Test did not run: Incorrect adapter attached: 45W detected, 85W expected",
        {"start ATN2",
         "Warning Quick Charge Test 04 | Incorrect adapter attached: 45W detected, 85W expected"},
        0}},
      {"45 W adapter on a 60 W system", {.model = k60WattModel, .watt = "45"},
       {5, "Quick Charge Test did not run: Incorrect adapter attached: 45W detected, 60W expected",
        "Quick Charge Test did not run: Incorrect adapter attached: 45W detected, 60W expected",
        {"start ATN2",
         "Warning Quick Charge Test 05 | Incorrect adapter attached: 45W detected, 60W expected"},
        0}},
      {"an adapter without its wattage runs as the right one", {.watt = nullptr},
       {0, kLastCountdown, kPassed, kPassLines, 5}},
      {"charge 950 per-mille is full enough", {.capacity = "4750"},
       {0, "Percent full above 95", kBefore,
        {"start ATN2", "Passed Quick Charge Test 00 | Percent full above 95"}, 0}},
      {"charge 949 per-mille runs", {.capacity = "4745"},
       {0, kLastCountdown, kPassed, kPassLines, 5}},
      {"charge unknown runs", {.capacity = nullptr}, {0, kLastCountdown, kPassed, kPassLines, 5}},
      {"amperage 99 at the start", {.amperage = "99"},
       {6, "Amperage too low (99) at start", kBefore,
        {"start ATN2", "Failed Quick Charge Test 06 | Amperage too low (99) at start"}, 0}},
      {"amperage missing at the start reads 0", {.amperage = {{"status", "0x8000000E"}}},
       {6, "Amperage too low (0) at start", kBefore,
        {"start ATN2", "Failed Quick Charge Test 06 | Amperage too low (0) at start"}, 0}},
      {"amperage 100 at the start runs", {.amperage = "100"},
       {0, kLastCountdown, kPassed, kPassLines, 5}},
      {"a drop to 99 in the first second", {.amperage = AmperageDropping("1500", 0.5, "99")},
       {7, "Amperage too low (99) at start", "Starting Quick Charge Test.  Seconds remaining: 5",
        {"start ATN2", "Failed Quick Charge Test 07 | Amperage too low (99) at start"}, 1}},
      {"a drop to 99 in the fifth second", {.amperage = AmperageDropping("1500", 4.5, "99")},
       {11, "Amperage too low (99) at start", "Quick Charge Test.  Seconds remaining: 1",
        {"start ATN2", "Failed Quick Charge Test 11 | Amperage too low (99) at start"}, 5}},
      {"a drop to 100 passes", {.amperage = AmperageDropping("1500", 2.5, "100")},
       {0, kLastCountdown, kPassed, kPassLines, 5}},
      {"a reading lost in the third second fails", {.amperage = {
           {"value", "1500"}, {"changes", {{{"at", 2.5}, {"status", "0x8000000E"}}}}}},
       {9, "Amperage too low (0) at start", "Quick Charge Test.  Seconds remaining: 3",
        {"start ATN2", "Failed Quick Charge Test 09 | Amperage too low (0) at start"}, 3}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // If the machine cannot be booted the whole test stops, because the later checks would read a
    // half-built state.
    ASSERT_NO_FATAL_FAILURE(Boot(c.setup));
    // The timelines count from the run's start: the test must begin in its first half second.
    ASSERT_LT(emu::State().virtualMillis, 500u);
    char text[256];
    // The filler has no terminator, so the text compares equal only if the call wrote it together
    // with its closing null.
    std::memset(text, 'x', sizeof text);
    const u64 start = emu::State().virtualMillis;
    EXPECT_EQ(DoQuickChargeAndDischargeTest(CountTick, g->statusText, text), c.expected.result);
    const u64 spent = emu::State().virtualMillis - start;
    EXPECT_STREQ(text, c.expected.text);
    EXPECT_EQ(TextOf(g->statusText), c.expected.status);
    EXPECT_EQ(ReportLines(), c.expected.lines);
    EXPECT_EQ(sTicks.size(), c.expected.seconds);
    // The quick charge test writes its own start line, and doing so must leave this counter alone.
    EXPECT_EQ(g->testStartCount, 0u);
    // Whole seconds of the host clock, the first one cut short by the start.
    EXPECT_LE(spent, 1000 * c.expected.seconds + 100);
    // With no tick, front and back would read an empty list; with one there is no interval to
    // measure.
    if (c.expected.seconds > 1) {
      // n ticks enclose n - 1 intervals: five ticks must span 4000 to 4050 ms.
      const u64 counted = sTicks.back() - sTicks.front();
      EXPECT_GE(counted, 1000 * (c.expected.seconds - 1));
      EXPECT_LE(counted, 1000 * (c.expected.seconds - 1) + 50);
    }
    // Added row by row, because every row writes a log of the same name.
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// The mismatch type goes straight to DoQuickChargeTest, past the adapter check that
// DoQuickChargeAndDischargeTest makes first. The returned number and the logged code are separate:
// 85 W for 60 W returns 15 but logs 13, whereas 60 W for 85 W has 3 in both. A type in no table
// returns 9 and logs a warning with neither code nor message.
TEST_F(QuickChargeTest, EveryWrongAdapterHasItsCodeAndText) {
  struct Row {
    const char *name;
    i32 mismatch;
    i32 result;
    const char *line;
    const char *text;
  } const rows[] = {
      {"60 W for 85 W", kAdapter60For85, 3,
       "Warning Quick Charge Test 03 | Incorrect adapter attached: 60W detected, 85W expected",
       "Quick Charge Test did not run: Incorrect adapter attached: 60W detected, 85W expected"},
      {"85 W for 60 W", kAdapter85For60, 15,
       "Warning Quick Charge Test 13 | Incorrect adapter attached: 85W detected, 60W expected",
       "Quick Charge Test did not run: Incorrect adapter attached: 85W detected, 60W expected"},
      {"85 W for 45 W", kAdapter85For45, 16,
       "Warning Quick Charge Test 14 | Incorrect adapter attached: 85W detected, 45W expected",
       "Quick Charge Test did not run: Incorrect adapter attached: 85W detected, 45W expected"},
      {"60 W for 45 W", kAdapter60For45, 17,
       "Warning Quick Charge Test 15 | Incorrect adapter attached: 60W detected, 45W expected",
       "Quick Charge Test did not run: Incorrect adapter attached: 60W detected, 45W expected"},
      {"a type of no table", 7, 9, "Warning Quick Charge Test ", "Quick Charge Test did not run: "},
  };
  testing_support::PairingCases pairing;
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    // The default portable has the right adapter, so the wrong wattage in the texts can come only
    // from the argument.
    ASSERT_NO_FATAL_FAILURE(Boot({}));
    char text[256];
    EXPECT_EQ(DoQuickChargeTest(r.mismatch, CountTick, g->statusText, text), r.result);
    EXPECT_STREQ(text, r.text);
    EXPECT_EQ(TextOf(g->statusText), r.text);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ReportLines(), (Lines{"start ATN2", r.line}));
    // A wrong adapter ends the test before the countdown, so no second may be counted.
    EXPECT_TRUE(sTicks.empty());
    pairing.Add(r.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

TEST_F(QuickChargeTest, AWarningIsSentOnlyWithItsFlag) {
  ASSERT_NO_FATAL_FAILURE(Boot({}));
  // The flag is 2 here, which is not zero and still writes nothing, neither the warning nor its
  // start line.
  SendQuickTestWarning("a:01", "No battery detected", 2);
  EXPECT_EQ(ReportLines(), Lines{});
  // With 1 the call writes the start line and the verdict as a pair, and the "a:" of the code does
  // not show in the compact line.
  SendQuickTestWarning("a:02", "No adapter connected", 1);
  EXPECT_EQ(ReportLines(),
            (Lines{"start ATN2", "Warning Quick Charge Test 02 | No adapter connected"}));
}

// A launch by a gateway: the unit, where the gateway service is, the flag.
Json GatewayLaunch() {
  return {{"gateway-launch", "1"},
          {"service-info", {{"address", "gw"}, {"port", 8123}, {"service", "diagnostics"}}},
          {"uut-properties",
           {{"model", k85WattModel},
            {"boardId", kBoard},
            {"serial", "  VK0123456789"},
            {"logicBoardSerial", "C0241330ABCDE1234"},
            {"bootRomVersion", "FR91.88Z.0154.B08"},
            {"hcuVersion", "2.3f36"},
            {"personality", 0}}}};
}

TEST_F(QuickChargeTest, EachFailureTakesTheBatterySerialToTheGateway) {
  const std::filesystem::path folder = testing_support::MakeTempDir("quick-charge-gateway");
  // One peer serves all the rows, so its records must hold the failures of the whole table in row
  // order and nothing else.
  testing_support::GatewaydProcess peer(folder / "gateway.jsonl");
  const struct {
    const char *name;
    Portable setup;
    i32 result;
  } rows[] = {
      {"too little at the start", {.amperage = "99"}, 6},
      {"a drop in the second second", {.amperage = AmperageDropping("1500", 1.5, "40")}, 8},
      {"a pass sends no record", {}, 0},
      {"a wrong adapter is a warning and sends none", {.watt = "60"}, 3},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(Boot(r.setup, GatewayLaunch()));
    ResetGatewayGlobals();
    // Set after Boot, which starts from a fresh state, and before the tool name is registered and
    // the gateway asked for.
    emu::State().options.gateway = peer.endpoint();
    InitGatewayToolName("Velto", "1.0");
    // Without a running gateway, the rows that expect no record would hold for the wrong reason.
    ASSERT_TRUE(IsRunningGateway());
    char text[256];
    EXPECT_EQ(DoQuickChargeAndDischargeTest(CountTick, g->statusText, text), r.result);
  }
  // Stopped before its records are read, so that none can still arrive.
  peer.Stop();

  Lines records;
  for (const Json &record : testing_support::Requests(peer.Records(), "test-result")) {
    // A field the record lacks becomes an empty part between the slashes, so it shows up in the
    // comparison.
    const Json &f = record["record"];
    records.push_back(f.value("package", "") + "/" + f.value("location", "") + "/" +
                      f.value("serial", "") + "/" + f.value("testName", "") + "/" +
                      f.value("testId", "") + "/" + f.value("resultCode", ""));
  }
  // Results 6 and 8 arrive as a:06 and a:08; the pass and the adapter warning add nothing.
  EXPECT_EQ(records, (Lines{"Battery/Battery/W8228TA1ABC/Quick Charge Test/2/a:06",
                            "Battery/Battery/W8228TA1ABC/Quick Charge Test/2/a:08"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
