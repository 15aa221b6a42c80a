// The fan and sensor drivers in-process, on machines built here: the
// existence checks run on the machine's records, the host packages on its
// devices and the light check on its light sensor's reading. Each row gives
// the picture, the verdict texts and the driver's own RESULT lines; every
// scenario's data log is read by the pairing checker. Then the light check on
// the virtual clock, the models it runs on, its test name, and the sensor
// window's name width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DataLog.h"
#include "DeviceLookups.h"
#include "HardwareDescriptionList.h"
#include "LightSensorCheck.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "SensorFanDrivers.h"
#include "StatusWindow.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::AddFan;
using testing_support::AddSensor;
using testing_support::PictureOf;
using testing_support::TextOf;
using testing_support::With;
using testing_support::Without;
namespace fs = std::filesystem;

constexpr char kLogName[] = "VeltoLogs\\SensorFan.txt";

struct Machine {
  const char *model;
  const char *board;
};

// The Kova14,2 and what its configuration expects: ten sensors, its light
// sensor "ALSL" among them, and three fans.
constexpr Machine kDesktop = {"Kova14,2", "Vek-2B7D4F61A08C3E95"};
const Lines kDesktopSensors = {"TC0P", "TG0D", "TH0P", "TL0P", "TA0P",
                               "TO0P", "PC0R", "IC0R", "VC0C", "ALSL"};
const Lines kDesktopFans = {"ODD", "HDD", "CPU"};
// A portable on the FolvaneR9,1's board and its sensors; "ALV0" is its light
// sensor, "TB0T" a battery sensor.
constexpr Machine kPortable = {"FolvaneRix9,1", "Vek-94C1A0E37B25D6F8"};
const Lines kPortableSensors = {"TC0P", "TC0D",  "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P",
                                "TH0O", "mDTS0", "IC0R", "ID0R", "IB0R", "VC0C", "VD0R",
                                "PC0C", "PDTR",  "ALV0", "MO_X", "MSLD"};
// An all-in-one on a board no configuration names.
constexpr Machine kUnknownDesktop = {"Kova14,2", "Vek-0123ABCD"};
// A tower on a board of the light-check list, and the TarNex5,1 off it.
constexpr Machine kListedTower = {"TarNex6,1", "Vek-3C5E7A9B1D2F4A6C"};
constexpr Machine kOtherTower = {"TarNex5,1", "Vek-E51C9A3D7F0B2468"};

// One sensor test and one fan test, on every device of their class.
constexpr char kDefinitions[] =
    "TEST\tSensor\tDIAG\tSENS\tSA__\t41\tSensor\tTemperature Sensor Check\tChecks.\n"
    "TEST\tMotor\tDIAG\tFAN_\tSA__\t40\tMotor\tFan Check\tChecks.\n";

// The light sensor's reading: a constant stuck one, and one that moves.
const Json kStuck = "300.000";

// Scripts that fail the tests named "<package> <number>".
Json Failing(const Lines &tests) { return testing_support::FailingScripts(tests); }

// The machine of a row. The records come from sensors and fans; the devices
// are a light sensor (id "light", read as `reading` when it is not null), a
// sensor and a fan the packages test, and the display whose lid reads lid.
struct MachineSetup {
  Machine machine = kDesktop;
  Lines sensors = kDesktopSensors;
  Lines fans = kDesktopFans;
  Json tests = Json::object();
  Json absent = Json::array();  // packages without a test module
  Lines without = {};           // device classes the machine lacks
  Json reading = nullptr;
  const char *lid = "FALSE";
  bool noOverride = false;  // the override version is empty
  u8 slaveMismatch = 0;
  u32 powerIssue = 0;
};

Json Devices(const MachineSetup &setup) {
  Json devices = Json::array();
  Json light = {{"location", "ALSL"}};
  if (!setup.reading.is_null()) light["reading"] = setup.reading;
  const struct {
    const char *className;
    const char *id;
    Json properties;
  } all[] = {
      {"Sensor", "light", light},
      {"Sensor", "probe", {{"location", "TC0P"}}},
      {"Motor", "fan", {{"location", "CPU"}}},
      {"Display", "display", {{"location", "internal"}, {"is-clamshell-closed", setup.lid}}},
  };
  for (const auto &device : all) {
    if (std::find(setup.without.begin(), setup.without.end(), device.className) !=
        setup.without.end())
      continue;
    devices.push_back(
        {{"class", device.className}, {"id", device.id}, {"properties", device.properties}});
  }
  return devices;
}

fs::path LogFile() { return testing_support::DataLogFile(kLogName); }

// The drivers' own RESULT lines (the tool-made and aggregate ones; neither
// the host tests' nor the runner's nameless "No devices found"): "<test
// name> <verdict> <code>" and " | <message>" when there is one. The log
// writes a code without its "a:" or "f:".
Lines DriverLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 13 || c[0] != "RESULT") continue;
    if (c[12].empty() || (c[4].rfind("ATN", 0) != 0 && c[4].rfind("FTN", 0) != 0)) continue;
    std::string text = c[12] + " " + c[6] + " " + c[8];
    if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

class SensorFanDriversTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // Boots the row's machine: a fresh state with the message handler, the
  // GUI, the picture paths and a status text; the hardware-description list,
  // the records, the light record's and the display's devices; the
  // definitions attached and the data log named.
  void Boot(const MachineSetup &setup) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = setup.machine.model;
    fixture["boardId"] = setup.machine.board;
    fixture["devices"] = Devices(setup);
    fixture["tests"] = setup.tests;
    if (!setup.absent.empty()) fixture["testModules"] = {{"absent", setup.absent}};
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(setup.machine.model, setup.machine.board);
    if (!setup.noOverride) {
      std::snprintf(g->overrideVersion, sizeof g->overrideVersion, "%s", "1.0.4");
      g->overrideVersionLength = 5;
    }
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    InitTeskStrings();

    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    // The records come first: the sensor package takes only the sensors a
    // record gives a location.
    for (const std::string &key : setup.sensors) AddSensor(key);
    for (const std::string &location : setup.fans) AddFan(location);
    const bool hasSensors =
        std::find(setup.without.begin(), setup.without.end(), "Sensor") == setup.without.end();
    if (hasSensors) {
      if (g->alsSensor) g->alsSensor->node = testing_support::DeviceWithId("light");
      for (u32 i = 0; i < g->sensorCount; ++i)
        if (std::strcmp(g->sensors[i].key, "TC0P") == 0)
          g->sensors[i].node = testing_support::DeviceWithId("probe");
    }
    const bool hasDisplay =
        std::find(setup.without.begin(), setup.without.end(), "Display") == setup.without.end();
    if (hasDisplay) {
      g->displays[0].node = testing_support::DeviceWithId("display");
      g->displayCount = 1;
    }
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    g->slaveVersionMismatch = setup.slaveMismatch;
    g->sensorPowerIssue = setup.powerIssue;
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// ---- The fan driver ----------------------------------------------------------------

constexpr char kFanGreen[] = "fanMotor_100green";
constexpr char kFanYellow[] = "fanMotor_100yellow";
constexpr char kFanRed[] = "fanMotor_100red";
constexpr char kFanPassed[] = "Fan (motor) testing passed.";
constexpr char kFanFailed[] = "Fan (motor) testing failed.";
constexpr char kMismatchDetail[] =
    "Fan issues may be caused by HCU version mismatch.  Please address the mismatch and rerun "
    "Velto.";
constexpr char kUnexpectedFansDetail[] =
    "The fans are functioning correctly (do NOT replace); Velto needs to be updated to check for "
    "additional fans.";

struct FanCase {
  const char *name;
  MachineSetup setup;
  const char *picture;
  const char *verdict;
  const char *detail;
  Lines lines;
};

// The check row and the aggregate follow the check (r) and the package (p);
// the picture agrees with the aggregate's status.
TEST_F(SensorFanDriversTest, TheFanVerdictJoinsTheCheckAndThePackage) {
  const Lines extraFan = With(kDesktopFans, {"Rear"});
  const Lines swappedFan = With(Without(kDesktopFans, "HDD"), {"Rear"});
  // clang-format off
  const FanCase cases[] = {
      // ---- the check matches (r 1)
      {"every fan, the package passes", {},
       kFanGreen, kFanPassed, "",
       {"Fan Config Check Passed 0", "Fan Tests Passed 00"}},
      {"a fan the machine lacks, none unexpected: a pass", {.fans = {"ODD", "HDD"}},
       kFanGreen, kFanPassed, "",
       {"Fan Config Check Passed 0", "Fan Tests Passed 00"}},
      {"the package fails", {.tests = Failing({"Motor 40"})},
       kFanRed, kFanFailed, "",
       {"Fan Config Check Passed 0", "Fan Tests Failed 04"}},
      {"the package fails after a slave mismatch: the warning",
       {.tests = Failing({"Motor 40"}), .slaveMismatch = 1},
       kFanYellow, kFanFailed, kMismatchDetail,
       {"Fan Config Check Passed 0", "Fan Tests Warning 10 | HCU Slave version mismatch"}},
      {"no fan devices", {.without = {"Motor"}},
       kFanRed, kFanFailed, "No Fan (motors) found to test.",
       {"Fan Config Check Passed 0", "Fan Tests Failed 02 | No Fan (motors) found to test."}},
      {"no fan module after a slave mismatch: no warning",
       {.absent = Json::array({"Motor"}), .slaveMismatch = 1},
       kFanRed, kFanFailed, "No Fan (motors) found to test.",
       {"Fan Config Check Passed 0", "Fan Tests Failed 02 | No Fan (motors) found to test."}},

      // ---- the check does not match (r 0, -4)
      {"an unexpected fan without fan devices", {.fans = extraFan, .without = {"Motor"}},
       kFanRed, kFanFailed, "Unexpected fan motor(s) detected. No Fan (motors) found To test.",
       {"Fan Config Check Failed 1",
        "Fan Tests Failed 01 | Unexpected fan motor(s) detected. No Fan (motors) found To test."}},
      {"no configuration and no fan module", {.machine = kUnknownDesktop, .absent = Json::array({"Motor"})},
       kFanRed, kFanFailed, "No configuration file found. No Fan (motors) found To test.",
       {"Fan Config Check Failed fffffffc",
        "Fan Tests Failed 01 | No configuration file found. No Fan (motors) found To test."}},
      {"an unexpected fan and a failing package", {.fans = extraFan, .tests = Failing({"Motor 40"})},
       kFanRed, kFanFailed, "Unexpected fan motor(s) detected. Fan (motor) tests failed.",
       {"Fan Config Check Failed 1",
        "Fan Tests Failed 03 | Unexpected fan motor(s) detected. Fan (motor) tests failed."}},
      {"an unexpected fan and a failing package after a slave mismatch: red",
       {.fans = extraFan, .tests = Failing({"Motor 40"}), .slaveMismatch = 1},
       kFanRed, kFanFailed, "Unexpected fan motor(s) detected. Fan (motor) tests failed.",
       {"Fan Config Check Failed 1",
        "Fan Tests Failed 03 | Unexpected fan motor(s) detected. Fan (motor) tests failed."}},
      {"a fan missing, another unexpected, a failing package",
       {.fans = swappedFan, .tests = Failing({"Motor 40"})},
       kFanRed, kFanFailed,
       "Missing and unexpected fan motor(s) detected. Fan (motor) tests failed.",
       {"Fan Config Check Failed 1",
        "Fan Tests Failed 03 | Missing and unexpected fan motor(s) detected. Fan (motor) tests "
        "failed."}},
      {"only an unexpected fan, the package passes: do not replace", {.fans = extraFan},
       kFanYellow, "", kUnexpectedFansDetail,
       {"Fan Config Check Failed 1",
        "Fan Tests Warning 05 | Unexpected fan motor(s) detected. Fan (motor) limit tests "
        "passed."}},
      {"a fan missing, another unexpected, the package passes", {.fans = swappedFan},
       kFanRed, "", "Missing and unexpected fan motor(s) detected. Fan (motor) limit tests passed.",
       {"Fan Config Check Failed 1",
        "Fan Tests Failed 05 | Missing and unexpected fan motor(s) detected. Fan (motor) limit "
        "tests passed."}},
      {"no configuration, the package passes", {.machine = kUnknownDesktop},
       kFanRed, "", "No configuration file found. Fan (motor) limit tests passed.",
       {"Fan Config Check Failed fffffffc",
        "Fan Tests Failed 05 | No configuration file found. Fan (motor) limit tests passed."}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const FanCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoFanMotorTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_FanMotor), c.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_FanMotor].verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_FanMotor].verdictDetailLabel), c.detail);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, LogFile(), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

TEST_F(SensorFanDriversTest, TheFanStatusTextCountsTheFans) {
  const struct {
    const char *name;
    Lines fans;
    const char *status;
  } cases[] = {
      {"three fans", kDesktopFans, "Testing Fans (motors)."},
      {"one fan", {"CPU"}, "Testing Fan (motor)."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.fans = c.fans});
    i32 x = 40, y = 102;
    DoFanMotorTests(&x, &y);
    EXPECT_EQ(TextOf(g->statusText), c.status);
  }
}

// ---- The sensor driver -------------------------------------------------------------

constexpr char kSensorGreen[] = "sensor_100green";
constexpr char kSensorYellow[] = "sensor_100yellow";
constexpr char kSensorRed[] = "sensor_100red";
constexpr char kSensorPassed[] = "Sensor testing passed.";
constexpr char kSensorFailed[] = "Sensors testing failed.";
constexpr char kSensorWarning[] = "Sensors test warning.";
constexpr char kLightText[] =
    "Light sensor not responding. Please vary the light to confirm sensor functionality.";
// The detail window's width before and after a long detail widens it: two
// sensor boxes of the widest place, "Optical Drive 0 Proximity" (25
// characters of 9 pixels), and 142 more, with 112 beside them:
// 2 x (225 + 142) + 112.
constexpr i32 kWindowWidth = 846;
constexpr i32 kWiderWindow = 946;
// The portable's widest place is "Integrated Graphics Proximity" (29):
// 2 x (261 + 142) + 112.
constexpr i32 kPortableWindowWidth = 918;
constexpr i32 kPortableWiderWindow = 1018;

struct SensorCase {
  const char *name;
  MachineSetup setup;
  const char *picture;
  const char *verdict;
  std::string detail;
  Lines lines;
  i32 windowWidth = kWindowWidth;
  u8 failuresShown = 0;
};

TEST_F(SensorFanDriversTest, TheSensorVerdictJoinsTheCheckThePackageAndTheLight) {
  const Lines unexpected = With(kDesktopSensors, {"TA1P"});
  const Lines missing = Without(kDesktopSensors, "TA0P");
  const Lines swapped = With(missing, {"TA1P"});
  const Lines portableBattery = Without(kPortableSensors, "TB0T");
  // clang-format off
  const SensorCase cases[] = {
      // ---- the check matches (r 1)
      {"everything passes", {},
       kSensorGreen, kSensorPassed, "",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0", "Sensor Test Passed 00"}},
      {"an old adapter seen", {.powerIssue = 1},
       kSensorYellow,
       "Sensor testing passed.  Latchet adapter detected; Latchet 2 adapter required.", "",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0", "Sensor Test Passed 00"}},
      {"the battery too low", {.powerIssue = 2},
       kSensorYellow, "Battery too low; charge the battery and test again.", "",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0", "Sensor Test Passed 00"}},
      {"the package fails beside a power issue", {.tests = Failing({"Sensor 41"}), .powerIssue = 1},
       kSensorRed, kSensorFailed, "",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0", "Sensor Test Failed 050000"}},
      {"the stuck light sensor alone: yellow and a Failed line", {.reading = kStuck},
       kSensorYellow, kSensorWarning, kLightText,
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Warning 1",
        std::string("Sensor Test Failed 040100 | ") + kLightText},
       kWindowWidth, 1},
      {"no sensor devices", {.without = {"Sensor"}},
       kSensorRed, kSensorFailed, "No Sensors found to test.",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 010000 | No Sensors found to test."}},
      {"no sensor module", {.absent = Json::array({"Sensor"})},
       kSensorRed, kSensorFailed, "No Sensors found to test.",
       {"Sensor Config Check Passed 0", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 020000 | No Sensors found to test."}},

      // ---- only unexpected sensors
      {"only unexpected sensors, the package passes", {.sensors = unexpected},
       kSensorYellow,
       "Sensor testing passed.  Velto needs to be updated to check for additional sensors.",
       "Unexpected sensor(s) detected. Sensor limit tests passed.",
       {"Sensor Config Check Warning 1", "ALSL Sensor Test Passed 0",
        "Sensor Test Warning 000003 | Unexpected sensor(s) detected. Sensor limit tests passed."}},
      {"only unexpected sensors and the light stuck: the light text leads",
       {.sensors = unexpected, .reading = kStuck},
       kSensorYellow, kSensorWarning,
       std::string(kLightText) + "Unexpected sensor(s) detected. ",
       {"Sensor Config Check Warning 1", "ALSL Sensor Test Warning 1",
        std::string("Sensor Test Failed 040103 | ") + kLightText +
            "Unexpected sensor(s) detected. "},
       kWiderWindow},
      {"only unexpected sensors and no sensor module", {.sensors = unexpected, .absent = Json::array({"Sensor"})},
       kSensorRed, kSensorFailed, "Unexpected sensor(s) detected. No Sensors found to test.",
       {"Sensor Config Check Warning 1", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 020003 | Unexpected sensor(s) detected. No Sensors found to test."}},

      // ---- missing sensors
      {"a missing sensor, the package passes", {.sensors = missing},
       kSensorRed, kSensorFailed, "Missing sensor(s) detected. Sensor limit tests passed.",
       {"Sensor Config Check Failed 1", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 000002 | Missing sensor(s) detected. Sensor limit tests passed."}},
      {"a missing sensor and a failing package",
       {.sensors = missing, .tests = Failing({"Sensor 41"})},
       kSensorRed, kSensorFailed, "Missing sensor(s) detected. ",
       {"Sensor Config Check Failed 1", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 040002 | Missing sensor(s) detected. "}},
      {"a missing sensor and the light stuck: red, the light text leads",
       {.sensors = missing, .reading = kStuck},
       kSensorRed, kSensorWarning, std::string(kLightText) + "Missing sensor(s) detected. ",
       {"Sensor Config Check Failed 1", "ALSL Sensor Test Warning 1",
        std::string("Sensor Test Failed 040102 | ") + kLightText + "Missing sensor(s) detected. "},
       kWiderWindow},
      {"a missing and an unexpected sensor", {.sensors = swapped},
       kSensorRed, kSensorFailed,
       "Missing and unexpected sensor(s) detected. Sensor limit tests passed.",
       {"Sensor Config Check Failed 1", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 000001 | Missing and unexpected sensor(s) detected. Sensor limit "
        "tests passed."}},

      // ---- the check cannot run (r -3, -4)
      {"no override version", {.noOverride = true},
       kSensorRed, kSensorFailed,
       "No override found; cannot test sensors. Sensor limit tests passed.",
       {"Sensor Config Check Failed fffffffd", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 000004 | No override found; cannot test sensors. Sensor limit tests "
        "passed."}},
      {"no configuration for the board", {.machine = kUnknownDesktop},
       kSensorRed, kSensorFailed, "No configuration file found. Sensor limit tests passed.",
       {"Sensor Config Check Failed fffffffc", "ALSL Sensor Test Passed 0",
        "Sensor Test Failed 000005 | No configuration file found. Sensor limit tests passed."}},

      // ---- a portable without battery
      {"only a battery sensor missing", {.machine = kPortable, .sensors = portableBattery},
       kSensorYellow,
       "Sensors testing passed.  Sensors missing due to battery issues (no sensor problems "
       "detected).",
       "Missing sensor(s) detected. Sensor limit tests passed.",
       {"Sensor Config Check Warning 1", "ALV0 Sensor Test Passed 0",
        "Sensor Test Warning 000002 | Missing sensor(s) detected. Sensor limit tests passed."},
       kPortableWindowWidth},
      {"only a battery sensor missing and a failing package",
       {.machine = kPortable, .sensors = portableBattery, .tests = Failing({"Sensor 41"})},
       kSensorRed, kSensorFailed, "Missing sensor(s) detected. ",
       {"Sensor Config Check Warning 1", "ALV0 Sensor Test Passed 0",
        "Sensor Test Failed 040002 | Missing sensor(s) detected. "},
       kPortableWindowWidth},
      {"an untested battery sensor and a failing package",
       {.machine = kPortable, .sensors = With(kPortableSensors, {"B0AC"}),
        .tests = Failing({"Sensor 41"})},
       kSensorRed, kSensorFailed,
       "Unexpected sensor(s) detected. Battery sensors failed because no battery found to test.",
       {"Sensor Config Check Warning 1", "ALV0 Sensor Test Passed 0",
        "Sensor Test Failed 030003 | Unexpected sensor(s) detected. Battery sensors failed "
        "because no battery found to test."},
       kPortableWindowWidth},
      {"a long battery text widens the window",
       {.machine = kPortable, .sensors = With(portableBattery, {"B0AC"}),
        .tests = Failing({"Sensor 41"})},
       kSensorRed, kSensorFailed,
       "Missing and unexpected sensor(s) detected. Battery sensors failed because no battery "
       "found to test.",
       {"Sensor Config Check Warning 1", "ALV0 Sensor Test Passed 0",
        "Sensor Test Failed 030001 | Missing and unexpected sensor(s) detected. Battery sensors "
        "failed because no battery found to test."},
       kPortableWiderWindow},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const SensorCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoSensorTests(&x, &y);

    const ModulePictureRecord &sensor = g->modulePictures[ePict_Sensor];
    EXPECT_EQ(PictureOf(ePict_Sensor), c.picture);
    EXPECT_EQ(TextOf(sensor.verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(sensor.verdictDetailLabel), c.detail);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_EQ(sensor.detailWindowWidth, c.windowWidth);
    EXPECT_EQ(g->sensorFailuresShown, c.failuresShown);
    EXPECT_EQ(g->sensorGreenPicture != 0, c.failuresShown != 0);
    EXPECT_EQ(TextOf(g->statusText), "Testing Sensors.");
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, LogFile(), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// The driver starts the sensor views' row count from the machine's sensors;
// a check that cannot run leaves it there.
TEST_F(SensorFanDriversTest, TheRowTotalStartsFromTheMachinesSensors) {
  Boot({.noOverride = true});
  g->sensorRowTotal = 99;
  i32 x = 40, y = 102;
  DoSensorTests(&x, &y);
  EXPECT_EQ(g->sensorRowTotal, 10u);
}

// The check row stands at no location; the module's aggregate at "MLB"
// under "Sensors", the light row under "Sensor" at its key.
TEST_F(SensorFanDriversTest, TheSensorLinesNameTheirPackagesAndLocations) {
  Boot({});
  i32 x = 40, y = 102;
  DoSensorTests(&x, &y);
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 6 || c[4].rfind("TTN", 0) == 0) continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") lines.push_back("start " + c[1] + " @" + c[3]);
    if (c[0] == "RESULT" && c.size() > 12)
      lines.push_back(c[12] + " " + c[1] + " @" + c[3] + " " + c[10]);
  }
  EXPECT_EQ(lines,
            (Lines{"start Sensors @MLB", "start Sensor @", "Sensor Config Check Sensor @ App",
                   "start Sensor @ALSL", "ALSL Sensor Test Sensor @ALSL App",
                   "Sensor Test Sensors @MLB Aggregate"}));
}

// ---- The light check -----------------------------------------------------------------

// The run time the checks start at: a whole second.
constexpr u64 kCheckStartMillis = 10000;

// The light check alone: a light sensor whose reading is `reading`, read from
// a whole second of the run on. Every sample takes 101 ms (the pause and the
// clock read), so three seconds are 30 samples.
class LightCheckTest : public ::testing::Test {
 protected:
  void TearDown() override {
    startProgressBar = 0;
    testing_support::FreeToolState();
  }

  SensorRecord *Boot(const Json &reading) {
    Json light = {{"location", "ALSL"}};
    if (!reading.is_null()) light["reading"] = reading;
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["devices"] = {{{"class", "Sensor"}, {"id", "light"}, {"properties", light}}};
    testing_support::BootFreshState(fixture, false);
    g->deviceList = gCoreFunction->CreateDeviceList();
    EXPECT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    startProgressBar = 0;
    EXPECT_LT(emu::State().virtualMillis, kCheckStartMillis);
    emu::AdvanceClockMillis(kCheckStartMillis - emu::State().virtualMillis);
    SensorRecord *record = &g->sensors[g->sensorCount++];
    std::snprintf(record->key, sizeof record->key, "ALSL");
    record->node = testing_support::DeviceWithId("light");
    record->testStatus = kTestStatusUntested;
    return record;
  }
};

TEST_F(LightCheckTest, OnlyAReadingStuckForThreeSecondsFailsTheSensor) {
  const struct {
    const char *name;
    Json reading;
    i32 result;
    i32 testStatus;
    const char *failedValue;
    i32 progress;  // two per step: a step for each sample but every tenth
    u64 millis;    // spent from the start
  } cases[] = {
      {"stuck for three seconds", kStuck, 1, 2, "300.000", 54, 3031},
      {"stuck with more after the value", "300.000 lux", 1, 2, "300.000", 54, 3031},
      {"changing at two seconds",
       {{"value", "300.000"}, {"changes", {{{"at", 12}, {"value", "301.250"}}}}},
       0,
       -1,
       "",
       36,
       2021},
      {"unreadable after a second",
       {{"value", "300.000"}, {"changes", {{{"at", 11}, {"status", "0x8000000E"}}}}},
       0,
       -1,
       "",
       18,
       1011},
      {"another value", "301.250", 0, -1, "", 0, 1},
      {"an empty reading", "", 0, -1, "", 0, 1},
      {"a question mark", "?300.000", 0, -1, "", 0, 1},
      {"a failed read", {{"status", "0x8000000E"}}, 0, -1, "", 0, 1},
      {"no reading at all", nullptr, 0, -1, "", 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SensorRecord *light = Boot(c.reading);
    g->alsSensor = light;
    EXPECT_EQ(CheckALSLSensor(), c.result);
    EXPECT_EQ(light->testStatus, c.testStatus);
    EXPECT_STREQ(light->failedValueText, c.failedValue);
    EXPECT_EQ(startProgressBar, c.progress);
    EXPECT_EQ(emu::State().virtualMillis - kCheckStartMillis, c.millis);
  }
}

TEST_F(LightCheckTest, WithoutALightRecordNothingIsRead) {
  SensorRecord *light = Boot(kStuck);
  g->alsSensor = nullptr;
  EXPECT_EQ(CheckALSLSensor(), 0);
  EXPECT_EQ(light->testStatus, kTestStatusUntested);
  EXPECT_EQ(startProgressBar, 0);
  EXPECT_EQ(emu::State().virtualMillis, kCheckStartMillis);
}

// The "Kova" models always run the check; the "Folvane" models and the
// listed boards only with the lid open; other models never.
TEST_F(SensorFanDriversTest, TheLightCheckRunsOnItsModelsAndWithTheLidOpen) {
  const struct {
    const char *name;
    Machine machine;
    const char *lid;
    bool runs;
  } cases[] = {
      {"an all-in-one with the lid closed", kDesktop, "TRUE", true},
      {"a portable with the lid open", kPortable, "FALSE", true},
      {"a portable with the lid closed", kPortable, "TRUE", false},
      {"a listed board", kListedTower, "FALSE", true},
      {"another model", kOtherTower, "FALSE", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.machine = c.machine, .sensors = {}, .fans = {}, .lid = c.lid});
    i32 x = 40, y = 102;
    DoSensorTests(&x, &y);
    const Lines lines = DriverLines();
    const bool ran =
        std::find(lines.begin(), lines.end(), "ALSL Sensor Test Passed 0") != lines.end();
    EXPECT_EQ(ran, c.runs);
  }
}

// The light row takes its name and location from the light record's key,
// "ALSL" without one; the longest key fits both.
TEST_F(SensorFanDriversTest, TheLightRowIsNamedAfterTheLightRecordsKey) {
  const std::string longest(63, 'L');
  const struct {
    const char *name;
    std::string key;  // "" for no light record
    std::string line;
  } cases[] = {
      {"no light record", "", "ALSL Sensor Test @ALSL Passed 0"},
      {"the later light sensor", "ALV0", "ALV0 Sensor Test @ALV0 Passed 0"},
      {"a key of 63 characters", longest, longest + " Sensor Test @" + longest + " Passed 0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.sensors = {}, .fans = {}});
    if (!c.key.empty()) {
      SensorRecord *light = &g->sensors[g->sensorCount++];
      std::snprintf(light->key, sizeof light->key, "%s", c.key.c_str());
      g->alsSensor = light;
    }
    i32 x = 40, y = 102;
    DoSensorTests(&x, &y);
    Lines lines;
    for (const Lines &cols : testing_support::DataLogRows(kLogName)) {
      if (cols.size() > 12 && cols[0] == "RESULT" &&
          cols[12].find(" Sensor Test") != std::string::npos && cols[12] != "Sensor Test")
        lines.push_back(cols[12] + " @" + cols[3] + " " + cols[6] + " " + cols[8]);
    }
    EXPECT_EQ(lines, Lines{c.line});
  }
}

// ---- The sensor window's name width -------------------------------------------------

// One sensor: its key files it into a kind list; description null for none.
struct NamedSensor {
  const char *key;
  const char *description;
  u8 accounted;
};

TEST(SensorNameLengths, TheWidestPlacePartOfAnAccountedSensorGivesNinePixelsACharacter) {
  const struct {
    const char *name;
    std::vector<NamedSensor> sensors;
    u32 widest;
  } cases[] = {
      {"no sensor at all", {}, 0},
      {"one temperature sensor: a place of 13",
       {{"TC0P", "Temperature (TC0P) -- CPU Proximity", 1}},
       117},
      {"a kind with no accounted sensor is left out",
       {{"TC0P", "Temperature (TC0P) -- CPU Proximity", 1},
        {"TH0O", "Misc (TH0O) -- Heatsink Optical Sensor Near The Drive Bay", 0}},
       117},
      {"a sensor without description counts nothing", {{"VC0C", nullptr, 1}}, 0},
      {"a description shorter than its prefix counts 0", {{"VC0C", "Voltage", 1}}, 0},
      {"each kind takes off its own prefix",
       {{"TH0O", "Misc (TH0O) -- Lid", 1},
        {"PC0R", "Power (PC0R) -- Total Power Draw", 1},
        {"IC0R", "Current (IC0R) -- CPU", 1}},
       144},
      {"the widest description of a kind decides",
       {{"VC0C", "Voltage (VC0C) -- CPU Core", 1},
        {"VD0R", "Voltage (VD0R) -- DC In Rail Sense", 1}},
       144},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::FreeToolState();
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    for (const NamedSensor &named : c.sensors) {
      SensorRecord *s = &g->sensors[g->sensorCount++];
      std::snprintf(s->key, sizeof s->key, "%s", named.key);
      s->description = const_cast<char *>(named.description);
      s->accounted = named.accounted;
      AddSensorLoc(s);
    }
    FindSensorNameLengths();
    EXPECT_EQ(g->widestSensorName, c.widest);
  }
  testing_support::FreeToolState();
}

}  // namespace
