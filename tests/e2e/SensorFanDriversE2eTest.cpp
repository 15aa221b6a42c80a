// The fan and sensor drivers under tesk on the fixture machines: their lines
// in the data log (the aggregate starts, the existence checks' "Config Check"
// rows with the check's DATA lines between start and verdict, the light
// check's row where the model has one, the aggregate verdicts), the colours
// of their pictures on the screen and in the journal, and the verdict texts
// of their hidden detail windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "GatewaydProcess.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

bool IsDriverPackage(const std::string &package) {
  return package == "Fan" || package == "Sensor" || package == "Sensors";
}

// The drivers' lines of a log, in order: "start <package> <location> <key>",
// "<status> <test name> <location> <code>" with " | <message>" when there is
// one, and "data <key> <Missing|Unexpected>"; "-" for an empty location. The
// host tests' own lines (keys "TTN...") are left out. The log writes the
// location "*EmptyField*" empty and a code without its "a:" or "f:".
Lines DriverLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 7 || !IsDriverPackage(c[1]) || c[4].rfind("TTN", 0) == 0) continue;
    const std::string location = c[3].empty() ? "-" : c[3];
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") {
      lines.push_back("start " + c[1] + " " + location + " " + c[4]);
    } else if (c[0] == "DATA" && c[5] == "Unit_String" &&
               (c[6] == "Missing" || c[6] == "Unexpected")) {
      lines.push_back("data " + c[4] + " " + c[6]);
    } else if (c[0] == "RESULT" && c.size() > 12) {
      std::string text = c[6] + " " + c[12] + " " + location + " " + c[8];
      if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
      lines.push_back(text);
    }
  }
  return lines;
}

// The gateway's records of the drivers' Failed lines, which keep the whole
// code: "<test name> <location> <code>".
Lines GatewayFailures(const TeskRun &run) {
  Lines failures;
  for (const Json &record : testing_support::ReadJsonLines(run.outDir / "gateway.jsonl")) {
    if (record.value("request", "") != "test-result") continue;
    const Json &r = record["record"];
    if (IsDriverPackage(r.value("package", "")))
      failures.push_back(r.value("testName", "") + " " + r.value("location", "") + " " +
                         r.value("resultCode", ""));
  }
  return failures;
}

// Every picture of one stem the run made, in order, with " hidden" after a
// picture that was hidden.
Lines JournalPictures(const TeskRun &run, const std::string &stem) {
  const std::string folder = "Velto.dmod\\Contents\\Resources\\";
  Lines files;
  for (const Json &e : run.journal) {
    if (e.value("event", "") != "gui.create" || e.value("kind", "") != "PICT") continue;
    const std::string text = e.value("text", "");
    if (text.rfind(folder + stem + "_", 0) != 0) continue;
    std::string file = text.substr(folder.size());
    const uint64_t control = e["control"].get<uint64_t>();
    for (const Json &h : e2e::Events(run, "gui.hide"))
      if (h.value("control", uint64_t(0)) == control) file += " hidden";
    files.push_back(file);
  }
  return files;
}

// The last text set on each label ('STAT') of the window titled title that
// got one, in the order the labels were made; the window stays hidden.
Lines WindowTexts(const TeskRun &run, const std::string &title) {
  uint64_t window = 0;
  for (const Json &e : e2e::Events(run, "gui.create"))
    if (e.value("kind", "") == "WIN_" && e.value("text", "") == title)
      window = e["control"].get<uint64_t>();
  if (!window) return {"no window " + title};
  bool hidden = false;
  for (const Json &e : e2e::Events(run, "gui.hide"))
    hidden = hidden || e.value("control", uint64_t(0)) == window;
  if (!hidden) return {"window " + title + " never hidden"};
  Lines texts;
  for (const Json &child : e2e::Events(run, "gui.create")) {
    if (child.value("parent", uint64_t(0)) != window || child.value("kind", "") != "STAT") continue;
    const uint64_t control = child["control"].get<uint64_t>();
    bool set = false;
    std::string last;
    for (const Json &e : e2e::Events(run, "gui.text"))
      if (e.value("control", uint64_t(0)) == control) {
        set = true;
        last = e.value("text", "");
      }
    if (set) texts.push_back(last);
  }
  return texts;
}

struct Case {
  const char *machine;
  Lines fanLines;
  Lines sensorLines;
  Lines fanPictures;  // the journal's; the first is the one on the screen
  Lines sensorPictures;
  Lines fanTexts;  // the verdict and, where one is set, the detail
  Lines sensorTexts;
};

constexpr char kLightText[] =
    "Light sensor not responding. Please vary the light to confirm sensor functionality.";

// clang-format off
const Case kCases[] = {
    // Every fan and sensor expected; the fan "Right side" runs too slow.
    {"portable",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Failed Fan Tests MLB 04"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Passed Sensor Config Check - 0",
      "start Sensor ALV0 ATN1", "Passed ALV0 Sensor Test ALV0 0",
      "Passed Sensor Test MLB 00"},
     {"fanMotor_150red.bmp", "fanMotor_100red.bmp"},
     {"sensor_150green.bmp", "sensor_100green.bmp"},
     {"Fan (motor) testing failed."},
     {"Sensor testing passed."}},
    // An all-in-one: the light check runs on its "ALSL"; "TO0P" is missing
    // and "F0Ac" unexpected.
    {"desktop",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Passed Fan Tests MLB 00"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "data TO0P Missing", "data F0Ac Unexpected",
      "Failed Sensor Config Check - 1",
      "start Sensor ALSL ATN1", "Passed ALSL Sensor Test ALSL 0",
      "Failed Sensor Test MLB 000001 | Missing and unexpected sensor(s) detected. Sensor limit "
      "tests passed."},
     {"fanMotor_200green.bmp", "fanMotor_100green.bmp"},
     {"sensor_200red.bmp", "sensor_100red.bmp"},
     {"Fan (motor) testing passed."},
     {"Sensors testing failed.",
      "Missing and unexpected sensor(s) detected. Sensor limit tests passed."}},
    // A tower: no light check; "TC1D" is unexpected, and "TN0D" fails its
    // test twice.
    {"workstation",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Passed Fan Tests MLB 00"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "data TC1D Unexpected",
      "Warning Sensor Config Check - 1",
      "Failed Sensor Test MLB 040003 | Unexpected sensor(s) detected. "},
     {"fanMotor_200green.bmp", "fanMotor_100green.bmp"},
     {"sensor_200red.bmp", "sensor_100red.bmp"},
     {"Fan (motor) testing passed."},
     {"Sensors testing failed.", "Unexpected sensor(s) detected. "}},
    // No table names the board: neither check can compare. The two "ALV0"
    // stay two records; the light check reads the later. Off the
    // charge-control boards the pictures are not held at the middle size.
    {"portable-unknown-board",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Failed Fan Config Check MLB fffffffc",
      "Failed Fan Tests MLB 03 | No configuration file found. Fan (motor) tests failed."},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Failed Sensor Config Check - fffffffc",
      "start Sensor ALV0 ATN1", "Passed ALV0 Sensor Test ALV0 0",
      "Failed Sensor Test MLB 000005 | No configuration file found. Sensor limit tests passed."},
     {"fanMotor_100red.bmp", "fanMotor_100red.bmp"},
     {"sensor_100red.bmp", "sensor_100red.bmp"},
     {"Fan (motor) testing failed.", "No configuration file found. Fan (motor) tests failed."},
     {"Sensors testing failed.", "No configuration file found. Sensor limit tests passed."}},
    // Without an override version the sensor check cannot compare; the
    // fans are the portable's.
    {"no-override",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Failed Fan Tests MLB 04"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Failed Sensor Config Check - fffffffd",
      "start Sensor ALV0 ATN1", "Passed ALV0 Sensor Test ALV0 0",
      "Failed Sensor Test MLB 000004 | No override found; cannot test sensors. Sensor limit "
      "tests passed."},
     {"fanMotor_150red.bmp", "fanMotor_100red.bmp"},
     {"sensor_150red.bmp", "sensor_100red.bmp"},
     {"Fan (motor) testing failed."},
     {"Sensors testing failed.",
      "No override found; cannot test sensors. Sensor limit tests passed."}},
    // The light sensor reads "300.000" for the whole three seconds: a
    // warning row, a yellow picture that keeps a green variant, and a
    // Failed aggregate.
    {"portable-stuck-light",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Failed Fan Tests MLB 04"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Passed Sensor Config Check - 0",
      "start Sensor ALV0 ATN1", "Warning ALV0 Sensor Test ALV0 1",
      std::string("Failed Sensor Test MLB 040100 | ") + kLightText},
     {"fanMotor_150red.bmp", "fanMotor_100red.bmp"},
     {"sensor_150yellow.bmp", "sensor_150green.bmp hidden", "sensor_100yellow.bmp",
      "sensor_100green.bmp hidden"},
     {"Fan (motor) testing failed."},
     {"Sensors test warning.", kLightText}},
    // A closed lid skips the light check of a "Folvane" model.
    {"portable-lid-closed",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Failed Fan Tests MLB 04"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Passed Sensor Config Check - 0",
      "Passed Sensor Test MLB 00"},
     {"fanMotor_150red.bmp", "fanMotor_100red.bmp"},
     {"sensor_150green.bmp", "sensor_100green.bmp"},
     {"Fan (motor) testing failed."},
     {"Sensor testing passed."}},
    // A slow fan after the slave controller's version mismatch: a warning.
    {"portable-fan-hcu-mismatch",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Warning Fan Tests MLB 10 | HCU Slave version mismatch"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Passed Sensor Config Check - 0",
      "start Sensor ALV0 ATN1", "Passed ALV0 Sensor Test ALV0 0",
      "Passed Sensor Test MLB 00"},
     {"fanMotor_150yellow.bmp", "fanMotor_100yellow.bmp"},
     {"sensor_150green.bmp", "sensor_100green.bmp"},
     {"Fan (motor) testing failed.",
      "Fan issues may be caused by HCU version mismatch.  Please address the mismatch and rerun "
      "Velto."},
     {"Sensor testing passed."}},
    // A failing power sensor with every sensor expected: no reason to give,
    // so no message and an empty detail.
    {"portable-sensor-failure",
     {"start Fan MLB FTN1", "start Fan MLB ATN1", "Passed Fan Config Check MLB 0",
      "Passed Fan Tests MLB 00"},
     {"start Sensors MLB FTN1", "start Sensor - ATN1",
      "Passed Sensor Config Check - 0",
      "start Sensor ALV0 ATN1", "Passed ALV0 Sensor Test ALV0 0",
      "Failed Sensor Test MLB 050000"},
     {"fanMotor_150green.bmp", "fanMotor_100green.bmp"},
     {"sensor_150red.bmp", "sensor_100red.bmp"},
     {"Fan (motor) testing passed."},
     {"Sensors testing failed.", ""}},
};
// clang-format on

Lines Joined(const Lines &a, const Lines &b) {
  Lines all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

TEST(SensorFanDriversE2e, EachMachineGivesItsFanAndSensorRowsPicturesAndVerdicts) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.machine);
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("drivers-") + c.machine,
                                {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(DriverLines(e2e::DataLogText(run)), Joined(c.fanLines, c.sensorLines));

    EXPECT_EQ(JournalPictures(run, "fanMotor"), c.fanPictures);
    EXPECT_EQ(JournalPictures(run, "sensor"), c.sensorPictures);
    EXPECT_EQ(e2e::ScreenPictures(run.screen, "fanMotor"), Lines{c.fanPictures.front()})
        << run.screen;
    EXPECT_EQ(e2e::ScreenPictures(run.screen, "sensor"), Lines{c.sensorPictures.front()})
        << run.screen;

    EXPECT_EQ(WindowTexts(run, "Fan (motor)"), c.fanTexts);
    EXPECT_EQ(WindowTexts(run, "Sensors"), c.sensorTexts);
    // The workstation's SAS drives end their cable test without a line.
    EXPECT_EQ(e2e::PairingFindings(run, c.machine, e2e::StartSequences(run, "HardDrive", "TTN23")),
              "");
  }
}

// The light check reads the light sensor until its three seconds are spent.
TEST(SensorFanDriversE2e, AStuckLightSensorIsReadForThreeSeconds) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable-stuck-light"), "drivers-stuck-light",
                              {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream in(e2e::DataLogText(run));
  int elapsed = -1;
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() > 12 && c[0] == "RESULT" && c[12] == "ALV0 Sensor Test")
      for (size_t i = 0; i + 1 < c.size(); ++i)
        if (c[i] == "Elapsed_seconds") elapsed = std::stoi(c[i + 1]);
  }
  // Whole seconds of the clock: three, or four across a second's turn.
  EXPECT_GE(elapsed, 3);
  EXPECT_LE(elapsed, 4);
}

// Started from the network, the desktop logs through the gateway: the
// drivers' lines are the desktop's, their Failed lines reach the gateway as
// test results with their whole codes, and neither check writes to the
// console.
TEST(SensorFanDriversE2e, ANetworkStartGivesTheSameLinesAndNoConsoleLines) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("desktop-netboot"), "drivers-desktop-netboot",
                              {"--gateway", "auto", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Case &desktop = kCases[1];
  ASSERT_EQ(std::string(desktop.machine), "desktop");
  EXPECT_EQ(DriverLines(e2e::GatewayLogText(run)), Joined(desktop.fanLines, desktop.sensorLines));
  EXPECT_EQ(GatewayFailures(run),
            (Lines{"Sensor Config Check *EmptyField* a:1", "Sensor Test MLB f:000001"}));
  for (const Json &e : e2e::Events(run, "console")) {
    const std::string text = e["text"];
    for (const char *start :
         {"Sensor ", "Fan motor ", "No sensor configurations", "No fan configurations"})
      EXPECT_NE(text.rfind(start, 0), 0u) << text;
  }
  EXPECT_EQ(JournalPictures(run, "sensor"), desktop.sensorPictures);
  EXPECT_EQ(JournalPictures(run, "fanMotor"), desktop.fanPictures);
}

}  // namespace
