// The Ethernet, Bluetooth and wireless drivers in-process, on machines built
// here: the Ethernet and wireless packages run on the machine's devices, the
// Bluetooth check walks its device list. Each row gives the picture, the
// verdict texts, the status text and the start and RESULT lines of the
// driver's packages; for the wireless driver also the host tests it started.
// Every scenario's data log is read by the pairing checker. Then the machines
// a driver does not apply to: no trace at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiServices.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "NetworkDrivers.h"
#include "PairingCases.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\Network.txt";

// A board on none of the drivers' lists, under a model of no listed family.
constexpr char kPlainModel[] = "FolvaneR9,1";
constexpr char kPlainBoard[] = "Vek-0123456789ABCDEF";
// The light portables: no Ethernet driver, the firmware wireless driver.
constexpr char kLightModel[] = "FolvaneLum5,1";
// The portable fixture's board, one of the Ethernet-exempt boards.
constexpr char kExemptBoard[] = "Vek-94C1A0E37B25D6F8";
// The Kova1,1's board, which cannot have Bluetooth.
constexpr char kNoBluetoothBoard[] = "Vek-05A6B6A9";
// The TarNex3,1's board: Bluetooth is an option there.
constexpr char kOptionalBluetoothBoard[] = "Vek-F0A2C4E6";
// A tower of the "TarNex" family off the late board: wireless is an option.
constexpr char kTowerModel[] = "TarNex5,1";
constexpr char kTowerBoard[] = "Vek-E5A7C9B1";

// The Ethernet package's test and the two wireless tests the driver runs.
constexpr char kDefinitions[] =
    "TEST\tEthernetController\tDIAG\tETH_\tSA__\t90\tEthernetController\tEthernet "
    "Check\tChecks.\n"
    "TEST\tNimbet\tDIAG\tNIMB\tSA__\t1\tNimbet\tWireless Check\tChecks.\n"
    "TEST\tNimbet\tDIAG\tNIMB\tSA__\t5\tNimbet\tWireless Network Scan\tChecks.\n";

constexpr char kOptional[] = "This feature was optional on this model; check if installed.";

// A host test failure, and one that fails its first run and passes the next.
Json Failing(const Lines &tests) { return testing_support::FailingScripts(tests); }
Json FailingOnce(const char *package, const char *test) {
  const Json failed = Failing({std::string(package) + " " + test})[package][test];
  return {{package, {{test, {{"attempts", {failed, Json::object()}}}}}}};
}

// The machine of a row.
struct MachineSetup {
  const char *model = kPlainModel;
  const char *board = kPlainBoard;
  Json tests = Json::object();
  Json absent = Json::array();  // packages without a test module
  Lines without = {};           // device classes the machine lacks
  int bluetoothAppearsAt = 0;   // seconds after the start; 0: there at the probe
};

Json Devices(const MachineSetup &setup) {
  const struct {
    const char *className;
    const char *location;
  } all[] = {{"EthernetController", "EthernetPort"}, {"Nimbet", "PCIe"}, {"Bluetooth", "internal"}};
  Json devices = Json::array();
  for (const auto &device : all) {
    if (std::find(setup.without.begin(), setup.without.end(), device.className) !=
        setup.without.end())
      continue;
    Json d = {{"class", device.className}, {"properties", {{"location", device.location}}}};
    if (std::string(device.className) == "Bluetooth" && setup.bluetoothAppearsAt)
      d["appearsAt"] = setup.bluetoothAppearsAt;
    devices.push_back(d);
  }
  return devices;
}

bool Lacks(const MachineSetup &setup, const char *className) {
  return std::find(setup.without.begin(), setup.without.end(), className) != setup.without.end();
}

// The start and RESULT lines of the drivers' packages and of the Ethernet
// package: "start <package> <key>", or "<package> <verdict> <key> <code>"
// with " | <message>" and " | <detail>" when it has them. The log writes a
// code without its "a:", "f:" or "i:".
Lines ReportLines() {
  const Lines packages = {"Ethernet", "EthernetController", "Bluetooth", "Nimbet"};
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 9 || std::find(packages.begin(), packages.end(), c[1]) == packages.end())
      continue;
    if (testing_support::IsStartLine(c)) lines.push_back("start " + c[1] + " " + c[4]);
    if (c[0] != "RESULT") continue;
    std::string text = c[1] + " " + c[6] + " " + c[4] + " " + c[8];
    for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
    lines.push_back(text);
  }
  return lines;
}

// The host tests started, as "<package> <test>".
Lines HostTestsRun() {
  Lines runs;
  for (const Json &e : testing_support::JournalOf("test.start"))
    runs.push_back(e.value("package", "") + " " + std::to_string(e.value("test", 0)));
  return runs;
}

class NetworkDriversTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // Boots the row's machine: a fresh state with the message handler, the
  // GUI, the picture paths and a status text; the devices probed and the
  // definitions attached; the first walk's findings; the data log named.
  void Boot(const MachineSetup &setup) {
    ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
        setup.model, setup.board, Devices(setup), setup.tests, setup.absent));
    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    // What the first walk of the device list found.
    g->hasWireless = !Lacks(setup, "Nimbet");
    g->hasBluetooth = !Lacks(setup, "Bluetooth") && setup.bluetoothAppearsAt == 0;
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// What a driver left: its picture, texts and lines.
struct Outcome {
  const char *picture;
  const char *verdict;
  const char *detail;  // "" when none was set
  const char *status;  // the last status text
  Lines lines;
};

void ExpectOutcome(i32 id, const Outcome &o) {
  EXPECT_EQ(PictureOf(id), o.picture);
  EXPECT_EQ(TextOf(g->modulePictures[id].verdictLabel), o.verdict);
  EXPECT_EQ(TextOf(g->modulePictures[id].verdictDetailLabel), o.detail);
  EXPECT_EQ(TextOf(g->statusText), o.status);
  EXPECT_EQ(ReportLines(), o.lines);
  EXPECT_EQ(g->testStartCount, 0u);
}

// ---- Ethernet ----------------------------------------------------------------------

struct DriverCase {
  const char *name;
  MachineSetup setup;
  Outcome outcome;
  Lines hostTests = {};  // the wireless driver's only
};

constexpr char kEthernetStatus[] = "Testing Ethernet.";
constexpr char kEthernetPassed[] = "Ethernet testing passed.";
constexpr char kEthernetFailed[] = "Ethernet testing failed.";

TEST_F(NetworkDriversTest, TheEthernetVerdictFollowsItsPackage) {
  // clang-format off
  const DriverCase cases[] = {
      {"the package passes", {},
       {"Ethernet_100green", kEthernetPassed, "", kEthernetStatus,
        {"start Ethernet FTN1", "start EthernetController TTN90",
         "EthernetController Passed TTN90 0", "Ethernet Passed FTN1 00"}}},
      {"the package fails: f:02 without a message", {.tests = Failing({"EthernetController 90"})},
       {"Ethernet_100red", kEthernetFailed, "", kEthernetStatus,
        {"start Ethernet FTN1", "start EthernetController TTN90",
         "EthernetController Failed TTN90 40000002", "Ethernet Failed FTN1 02"}}},
      {"no controllers: the runner's line and f:01", {.without = {"EthernetController"}},
       {"Ethernet_100red", kEthernetFailed, "No Ethernet Controllers found to test.",
        kEthernetStatus,
        {"start Ethernet FTN1", "start EthernetController ATN0",
         "EthernetController Failed ATN0 -1 | No devices found",
         "Ethernet Failed FTN1 01 | No Ethernet Controllers found to test"}}},
      {"no test module: f:01, and no line from the runner",
       {.absent = Json::array({"EthernetController"})},
       {"Ethernet_100red", kEthernetFailed, "No Ethernet Controllers found to test.",
        kEthernetStatus,
        {"start Ethernet FTN1",
         "Ethernet Failed FTN1 01 | No Ethernet Controllers found to test"}}},
      {"an empty board identifier is no exempt board", {.board = ""},
       {"Ethernet_100green", kEthernetPassed, "", kEthernetStatus,
        {"start Ethernet FTN1", "start EthernetController TTN90",
         "EthernetController Passed TTN90 0", "Ethernet Passed FTN1 00"}}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriverCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoEthernetTests(&x, &y);
    ExpectOutcome(ePict_Ethernet, c.outcome);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- Bluetooth ---------------------------------------------------------------------

constexpr char kBluetoothStatus[] = "Checking for Bluetooth presence.";

TEST_F(NetworkDriversTest, TheBluetoothVerdictIsItsPresence) {
  // clang-format off
  const DriverCase cases[] = {
      {"present", {},
       {"bluetooth_100green", "Bluetooth detected.", "", kBluetoothStatus,
        {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected."}}},
      {"missed by the first walk, found by the second", {.bluetoothAppearsAt = 1},
       {"bluetooth_100green", "Bluetooth detected.", "", kBluetoothStatus,
        {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected."}}},
      {"not there yet at the second walk", {.bluetoothAppearsAt = 100},
       {"bluetooth_100red", "Bluetooth not detected.", "", kBluetoothStatus,
        {"start Bluetooth ATN1", "Bluetooth Failed ATN1 01 | Bluetooth not detected."}}},
      {"missing where expected", {.without = {"Bluetooth"}},
       {"bluetooth_100red", "Bluetooth not detected.", "", kBluetoothStatus,
        {"start Bluetooth ATN1", "Bluetooth Failed ATN1 01 | Bluetooth not detected."}}},
      {"missing where optional: the blank and the short message",
       {.board = kOptionalBluetoothBoard, .without = {"Bluetooth"}},
       {"bluetooth_100yellow", "Bluetooth not detected. ", kOptional, kBluetoothStatus,
        {"start Bluetooth ATN1",
         "Bluetooth Warning ATN1 02 | This feature was optional on this model."}}},
      {"present where optional", {.board = kOptionalBluetoothBoard},
       {"bluetooth_100green", "Bluetooth detected.", "", kBluetoothStatus,
        {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected."}}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriverCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    emu::AdvanceClock(2);
    i32 x = 40, y = 102;
    DoBluetoothTests(&x, &y);
    ExpectOutcome(ePict_Bluetooth, c.outcome);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- Wireless ----------------------------------------------------------------------

constexpr char kNimbetStatus[] = "Testing Nimbet hardware.";
constexpr char kScanStatus[] = "Checking for an Nimbet network.";
constexpr char kNimbetPassed[] = "Nimbet testing passed.";

TEST_F(NetworkDriversTest, TheWirelessVerdictFollowsItsTwoTests) {
  // clang-format off
  const DriverCase cases[] = {
      // ---- no firmware wireless driver: test 1 only
      {"test 1 passes: f:00 without a message", {},
       {"Nimbet_100green", kNimbetPassed, "", kNimbetStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
         "Nimbet Passed FTN1 00"}},
       {"Nimbet 1"}},
      {"test 1 fails", {.tests = Failing({"Nimbet 1"})},
       {"Nimbet_100red", "Nimbet testing failed.", "", kNimbetStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Failed TTN1 40000002",
         "Nimbet Failed FTN1 02"}},
       {"Nimbet 1"}},
      {"no test module: the runner's line and f:02", {.absent = Json::array({"Nimbet"})},
       {"Nimbet_100red", "Nimbet testing failed.", "", kNimbetStatus,
        {"start Nimbet FTN1", "start Nimbet ATN0", "Nimbet Failed ATN0 -1 | No devices found",
         "Nimbet Failed FTN1 02"}},
       {}},

      // ---- the firmware wireless driver: the network scan after test 1
      {"test 1 fails: one start, one f:02, no scan",
       {.model = kLightModel, .tests = Failing({"Nimbet 1"})},
       {"Nimbet_100red", "Nimbet testing failed.", "", kNimbetStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Failed TTN1 40000002",
         "Nimbet Failed FTN1 02"}},
       {"Nimbet 1"}},
      {"a network found", {.model = kLightModel},
       {"Nimbet_100green", kNimbetPassed, "Network detected.", kScanStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
         "start Nimbet TTN5", "Nimbet Passed TTN5 0",
         "Nimbet Passed FTN1 00 | Network detected."}},
       {"Nimbet 1", "Nimbet 5"}},
      {"no network on either run: yellow under a passed verdict, and Failed",
       {.model = kLightModel, .tests = Failing({"Nimbet 5"})},
       {"Nimbet_100yellow", "Nimbet testing passed, but no network detected.",
        "No network detected.", kScanStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
         "start Nimbet TTN5", "Nimbet Warning TTN5 40000002 | Running Retest",
         "start Nimbet TTN5", "Nimbet Failed TTN5 40000002",
         "Nimbet Failed FTN1 01 | No network detected."}},
       {"Nimbet 1", "Nimbet 5", "Nimbet 5"}},
      {"no network on the first run, one on the re-run", {.model = kLightModel,
                                                          .tests = FailingOnce("Nimbet", "5")},
       {"Nimbet_100green", kNimbetPassed, "Network detected.", kScanStatus,
        {"start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
         "start Nimbet TTN5", "Nimbet Warning TTN5 40000002 | Running Retest",
         "start Nimbet TTN5", "Nimbet Passed TTN5 0",
         "Nimbet Passed FTN1 00 | Network detected."}},
       {"Nimbet 1", "Nimbet 5", "Nimbet 5"}},

      // ---- no wireless device: tool-made lines under the module's start
      {"missing where expected", {.without = {"Nimbet"}},
       {"Nimbet_100red", "Nimbet not detected.", "", kNimbetStatus,
        {"start Nimbet FTN1", "Nimbet Failed ATN1 01 | Nimbet not detected."}},
       {}},
      {"missing where optional: the long text as the detail",
       {.model = kTowerModel, .board = kTowerBoard, .without = {"Nimbet"}},
       {"Nimbet_100yellow", "Nimbet not detected.", kOptional, kNimbetStatus,
        {"start Nimbet FTN1",
         std::string("Nimbet Warning ATN1 02 | Nimbet not detected. | ") + kOptional}},
       {}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriverCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoNimbetTests(&x, &y);
    ExpectOutcome(ePict_Nimbet, c.outcome);
    EXPECT_EQ(HostTestsRun(), c.hostTests);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- Drivers that do not apply -------------------------------------------------------

// No status text, no line, no picture, no host test; the next picture takes
// the cell the driver would have taken.
TEST_F(NetworkDriversTest, ADriverThatDoesNotApplyLeavesNoTrace) {
  const struct {
    const char *name;
    MachineSetup setup;
    void (*driver)(i32 *, i32 *);
    i32 id;
  } cases[] = {
      {"Ethernet on an exempt board", {.board = kExemptBoard}, DoEthernetTests, ePict_Ethernet},
      {"Ethernet on a light portable", {.model = kLightModel}, DoEthernetTests, ePict_Ethernet},
      {"Bluetooth on a board that cannot have it",
       {.board = kNoBluetoothBoard},
       DoBluetoothTests,
       ePict_Bluetooth},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    gCoreFunction->SetControlText(g->statusText, "Testing Nimbet hardware.");
    const size_t creates = testing_support::JournalOf("gui.create").size();
    i32 x = 40, y = 102;
    c.driver(&x, &y);

    EXPECT_EQ(PictureOf(c.id), "");
    EXPECT_EQ(testing_support::JournalOf("gui.create").size(), creates);
    EXPECT_EQ(TextOf(g->statusText), "Testing Nimbet hardware.");
    EXPECT_EQ(ReportLines(), Lines{});
    EXPECT_EQ(HostTestsRun(), Lines{});
    testing_support::ExpectCursorUnmoved(x, y);
  }
}

}  // namespace
