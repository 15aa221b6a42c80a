// The battery verdict under tesk on the portable and its battery variants:
// the deep tests' lines, the "Battery Test" line and, after a verdict without
// a problem, the quick charge test's lines in the data log; the host runs
// they make, the battery data-log test last; and every start report closed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

// The "Battery" package's start and RESULT lines: "start <test key>", or
// "<verdict> <test name> <code>" with " | <message>" and " | <detail>".
Lines BatteryLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 13 || c[1] != "Battery") continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") {
      lines.push_back("start " + c[4]);
    } else if (c[0] == "RESULT") {
      std::string text = c[6] + " " + c[12] + " " + c[8];
      for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2)
        text += " | " + c[i + 1];
      lines.push_back(text);
    }
  }
  return lines;
}

// "<test> " of each run of the battery test module.
Lines BatteryRuns(const TeskRun &run) {
  Lines runs;
  for (const Json &e : e2e::Events(run, "test.start"))
    if (e.value("package", "") == "Battery") runs.push_back(e["test"].dump());
  return runs;
}

struct BatteryCase {
  const char *machine;
  Lines runs;
  Lines lines;
};

// clang-format off
const BatteryCase kCases[] = {
    {"portable", {"5", "10"},
     {"start ATN1", "start TTN5", "Passed RA Table Test 0",
      "Passed Battery Test 00 | No problems found.", "start ATN2", "Passed Quick Charge Test 00"}},
    {"portable-consumed", {"5", "10"},
     {"start ATN1", "start TTN5", "Passed RA Table Test 0",
      "Passed Battery Test 05 | Consumed | [5] Consumed battery OK, but may hold less charge than "
      "desired."}},
    {"portable-negative-ra", {"5", "10"},
     {"start ATN1", "start TTN5", "Failed RA table test 40000004 | Negative Ra Failure",
      "Failed Battery Test 19 | [19] Possible sudden shutdown condition found."}},
    {"portable-qmax", {"5", "5", "102", "102", "10"},
     {"start ATN1", "start TTN5",
      "Warning RA table test 40000001 | Battery communication failure", "start TTN5",
      "Passed RA Table Test 0", "start TTN102",
      "Warning Qmax Battery Test 40000008 | Battery QMAX failure", "start TTN102",
      "Failed Qmax Battery Test 40000008 | Battery QMAX not in Spec.",
      "Failed Battery Test 29 | [29] Possible sudden shutdown condition found."}},
    {"portable-deep-test", {"10"},
     {"start ATN1", "start TTN5", "Failed RA table test Debug  | Positive Ra Failure",
      "Failed Battery Test 20 | [20] Possible sudden shutdown condition found."}},
    {"portable-no-battery", {"10"},
     {"start ATN1", "Failed Battery Test 01 | [1] No Battery Found"}},
};
// clang-format on

TEST(BatteryE2e, EachPortableGivesItsDeepTestsAndItsBatteryVerdict) {
  for (const BatteryCase &c : kCases) {
    SCOPED_TRACE(c.machine);
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("battery-") + c.machine,
                                {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(BatteryRuns(run), c.runs);
    EXPECT_EQ(BatteryLines(e2e::DataLogText(run)), c.lines);
    EXPECT_EQ(e2e::PairingFindings(run, c.machine), "");
  }
}

}  // namespace
