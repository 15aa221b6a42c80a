// The battery and adapter drivers under tesk, with the shipped test
// definitions: the portable (charging, below 95 %), the portable without its
// adapter, a charge-locked one and the desktop. Each run gives the drivers'
// status texts, the battery and adapter start and RESULT lines in the data
// log, the battery's data block, and the pictures on the screen; the pairing
// checker reads every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

// A data-log line without the tabs of its empty last columns.
std::string Unpadded(std::string line) {
  line.erase(line.find_last_not_of('\t') + 1);
  return line;
}

Lines LogLines(const TeskRun &run) {
  Lines lines;
  std::istringstream in(e2e::DataLogText(run));
  for (std::string line; std::getline(in, line);) lines.push_back(Unpadded(line));
  return lines;
}

// The battery and adapter lines, in order: "start <package> <key>", or
// "<package> <verdict> <test name> <code>" with " | <message>" and
// " | <detail>" when it has them.
Lines ReportLines(const TeskRun &run) {
  Lines lines;
  for (const std::string &line : LogLines(run)) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 9 || (c[1] != "Battery" && c[1] != "Adapter")) continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") lines.push_back("start " + c[1] + " " + c[4]);
    if (c[0] != "RESULT" || c.size() < 13) continue;
    std::string text = c[1] + " " + c[6] + " " + c[12] + " " + c[8];
    for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
    lines.push_back(text);
  }
  return lines;
}

// The drivers' status texts as the journal shows them set.
Lines StatusTexts(const TeskRun &run) {
  Lines shown;
  for (const Json &e : e2e::Events(run, "gui.text")) {
    const std::string text = e.value("text", "");
    if (text == "Testing Battery." || text == "Checking Adapter." ||
        text.find("Quick Charge Test") != std::string::npos)
      shown.push_back(text);
  }
  return shown;
}

// The battery block: the lines from the data-log test's first captured line
// (or from "Percent Full" when it captured none) to the adapter's "Family
// Code", both included; empty when there is none.
Lines BatteryBlock(const TeskRun &run, size_t captured) {
  const Lines lines = LogLines(run);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("DATA\tBattery\t\tBattery\tPercent Full\t", 0) != 0) continue;
    const size_t first = i >= captured ? i - captured : 0;
    for (size_t j = i; j < lines.size(); ++j)
      if (lines[j].rfind("DATA\tADAPTER\t\tMLB\tFamily Code\t", 0) == 0)
        return Lines(lines.begin() + first, lines.begin() + j + 1);
  }
  return {};
}

// The portable fixture's data-log test texts as DATA lines.
const Lines kCapturedLines = {
    "DATA\tBattery\t0\tBattery\tQMax cell 0\tUnit_QMax_cell_0_mAh\t8103",
    "DATA\tBattery\t1\tBattery\tQMax cell 1\tUnit_QMax_cell_1_mAh\t8096",
    "DATA\tBattery\t2\tBattery\tQMax cell 2\tUnit_QMax_cell_2_mAh\t8110",
    "DATA\tBattery\t\tBattery\tCycle Count At QMax\tUnit_Cycle_Count_At_QMax\t212",
    "DATA\tBattery\t\tBattery\tLifetime Temp Max\tUnit_Lifetime_Temp_Max_C\t47",
};

// "<test>" of each run of the battery test module.
Lines BatteryRuns(const TeskRun &run) {
  Lines runs;
  for (const Json &e : e2e::Events(run, "test.start"))
    if (e.value("package", "") == "Battery") runs.push_back(e["test"].dump());
  return runs;
}

struct Case {
  const char *machine;
  Lines status;
  Lines lines;
  Lines pictures;  // screen.txt's, in screen order
  Lines runs;
  // The block: its captured lines, and its value lines picked by key ("" when
  // there is no block).
  Lines captured;
  size_t valueLines;
  Lines pickedValues;
};

// The value lines of the block with these keys, in block order.
Lines Picked(const Lines &block, const Lines &keys) {
  Lines picked;
  for (const std::string &line : block) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() > 4 && std::find(keys.begin(), keys.end(), c[4]) != keys.end())
      picked.push_back(line);
  }
  return picked;
}

const Lines kPickedKeys = {"Percent Full", "Charger Connected", "Is Charging Disabled",
                           "Family Code"};

TEST(BatteryDriversE2e, EachMachineGivesItsBatteryAndAdapterLinesBlockAndPictures) {
  // clang-format off
  const Case cases[] = {
      // Charging at 80 % with the 85 W adapter: the countdown runs out.
      {"portable",
       {"Testing Battery.", "Starting Quick Charge Test.  Seconds remaining: 5",
        "Quick Charge Test.  Seconds remaining: 4", "Quick Charge Test.  Seconds remaining: 3",
        "Quick Charge Test.  Seconds remaining: 2", "Quick Charge Test.  Seconds remaining: 1",
        "Quick Charge Test.  Seconds remaining: 0", "Quick Charge Test Passed",
        "Checking Adapter."},
       {"start Battery ATN1", "start Battery TTN5", "Battery Passed RA Table Test 0",
        "Battery Passed Battery Test 00 | No problems found.", "start Battery ATN2",
        "Battery Passed Quick Charge Test 00", "start Adapter FTN1",
        "Adapter Passed Adapter Check 00"},
       {"battery_150green.bmp", "adapter_150green.bmp"},
       {"5", "10"},
       kCapturedLines, 45,
       {"DATA\tBattery\t\tBattery\tPercent Full\tUnit_Percentage\t80%",
        "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W C0412345678)\t"
        "Unit_String\t0",
        "DATA\tBattery\t\tBattery\tIs Charging Disabled\tUnit_String\tFALSE",
        "DATA\tADAPTER\t\tMLB\tFamily Code\tUnit_String\t0x0AA6"}},
      // No adapter: the quick charge test does not start.
      {"portable-no-adapter",
       {"Testing Battery.", "Checking Adapter."},
       {"start Battery ATN1", "start Battery TTN5", "Battery Passed RA Table Test 0",
        "Battery Passed Battery Test 00 | No problems found.", "start Battery ATN2",
        "Battery Warning Quick Charge Test 02 | No adapter connected", "start Adapter FTN1",
        "Adapter Warning Adapter Check 01 | No Adapter Detected"},
       {"battery_150yellow.bmp", "adapter_150yellow.bmp"},
       {"5", "10"},
       kCapturedLines, 45,
       {"DATA\tBattery\t\tBattery\tPercent Full\tUnit_Percentage\t80%",
        "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tFALSE\tUnit_String\t0",
        "DATA\tBattery\t\tBattery\tIs Charging Disabled\tUnit_String\tFALSE",
        "DATA\tADAPTER\t\tMLB\tFamily Code\tUnit_String\t0x0AA6"}},
      // A locked battery: no battery test, the adapter check only.
      {"portable-charge-locked",
       {"Checking Adapter."},
       {"start Adapter FTN1", "Adapter Passed Adapter Check 00"},
       {"battery_150red.bmp", "adapter_150green.bmp"},
       {"10"},
       kCapturedLines, 45,
       {"DATA\tBattery\t\tBattery\tPercent Full\tUnit_Percentage\t80%",
        "DATA\tBattery\t\tBattery\tCharger Connected\tUnit_String\tTRUE (85W C0412345678)\t"
        "Unit_String\t0",
        "DATA\tBattery\t\tBattery\tIs Charging Disabled\tUnit_String\tTRUE",
        "DATA\tADAPTER\t\tMLB\tFamily Code\tUnit_String\t0x0AA6"}},
      // No battery: the power-supply picture and nothing else.
      {"desktop", {}, {}, {"PowerSupply_200green.bmp"}, {}, {}, 0, {}},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.machine);
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine),
                                std::string("battery-drivers-") + c.machine, {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StatusTexts(run), c.status);
    EXPECT_EQ(ReportLines(run), c.lines);
    EXPECT_EQ(e2e::ScreenPictures(run.screen, "(battery|adapter|PowerSupply)"), c.pictures)
        << run.screen;
    EXPECT_EQ(BatteryRuns(run), c.runs);
    const Lines block = BatteryBlock(run, c.captured.size());
    if (c.valueLines == 0) {
      EXPECT_EQ(block, Lines{});
    } else {
      ASSERT_EQ(block.size(), c.captured.size() + c.valueLines);
      EXPECT_EQ(Lines(block.begin(), block.begin() + c.captured.size()), c.captured);
      EXPECT_EQ(Picked(block, kPickedKeys), c.pickedValues);
    }
    EXPECT_EQ(e2e::PairingFindings(run, c.machine), "");
  }
}

}  // namespace
