// The sensor and fan existence check under tesk on the fixture machines: the
// "Missing" and "Unexpected" DATA lines, and the console and test-log lines
// that name each sensor or fan the board's configuration does not account for.
#include <gtest/gtest.h>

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

bool IsCheckText(const std::string &line) {
  for (const char *start :
       {"Sensor ", "Fan motor ", "No sensor configurations", "No fan configurations"})
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

struct LogLines {
  Lines data;  // "<key> <Missing|Unexpected>"
  Lines text;  // the check's test-log lines
};

// The check's lines among the lines of a log, in order.
LogLines CheckLines(const std::string &log) {
  LogLines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() > 6 && c[0] == "DATA" && c[1] == "Sensor" && c[3] == "MLB" &&
        c[5] == "Unit_String" && (c[6] == "Missing" || c[6] == "Unexpected"))
      lines.data.push_back(c[4] + " " + c[6]);
    else if (IsCheckText(line))
      lines.text.push_back(line);
  }
  return lines;
}

Lines ConsoleLines(const TeskRun &run) {
  Lines lines;
  for (const Json &e : e2e::Events(run, "console"))
    if (IsCheckText(e["text"])) lines.push_back(e["text"]);
  return lines;
}

struct Case {
  const char *machine;
  Lines data;
  Lines text;  // console and test log alike
};

// clang-format off
const Case kCases[] = {
    // Every sensor and fan expected, the ignored "IZBL" aside.
    {"portable", {}, {}},
    // No override version: the sensor check cannot compare and says nothing.
    {"no-override", {}, {}},
    {"desktop",
     {"TO0P Missing", "F0Ac Unexpected"},
     {"Sensor 5 335 [TO0P] [Temperature (TO0P) -- Optical Drive 0 Proximity] missing",
      "Sensor [F0Ac] found, but not expected"}},
    // "CPU-MEM" is the expected "CPU_MEM"; "TC1D" has no entry of its own.
    {"workstation", {"TC1D Unexpected"}, {"Sensor [TC1D] found, but not expected"}},
    {"portable-battery-current",
     {"IB0R Missing", "B0AC Unexpected"},
     {"Sensor 11 397 [IB0R] [Current (IB0R) -- Battery 0 Rail] missing",
      "Sensor [B0AC] (Current (B0AC) -- Battery 0 Average) found, but not expected"}},
    // The fan check runs first.
    {"portable-unknown-board", {},
     {"No fan configurations found for this machine [Vek-0123ABCD] [] not found",
      "No sensor configurations found for this machine [Vek-0123ABCD] [] not found"}},
};
// clang-format on

TEST(SensorChecksE2e, EachMachineReportsWhatItsConfigurationDoesNotAccountFor) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.machine);
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("sensor-") + c.machine,
                                {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const LogLines log = CheckLines(e2e::DataLogText(run));
    EXPECT_EQ(log.data, c.data);
    EXPECT_EQ(log.text, c.text);
    EXPECT_EQ(ConsoleLines(run), c.text);
  }
}

// Started from the network, the desktop logs through the gateway: the same
// DATA lines, and no console or test-log line of the check.
TEST(SensorChecksE2e, ANetworkStartGivesTheDataLinesAlone) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("desktop-netboot"), "sensor-desktop-netboot",
                              {"--gateway", "auto", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string log;
  for (const Json &record : testing_support::ReadJsonLines(run.outDir / "gateway.jsonl"))
    if (record.value("request", "") == "write-log") log += record.value("text", "");
  const LogLines lines = CheckLines(log);
  EXPECT_EQ(lines.data, (Lines{"TO0P Missing", "F0Ac Unexpected"}));
  EXPECT_EQ(lines.text, Lines{});
  EXPECT_EQ(ConsoleLines(run), Lines{});
}

}  // namespace
