// The start-up probe under tesk on the fixture machines: the override and
// toolkit lines in the data log, one brand-string call a run, the keyboard
// backlight only where there is one, and the runs a failed probe ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;

// The lines of the one data log of the run.
std::vector<std::string> DataLogLines(const TeskRun &run) {
  std::vector<std::string> lines;
  fs::path folder = run.outDir / "volume" / "VeltoLogs";
  if (!fs::is_directory(folder)) return lines;
  for (const auto &entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Columns(const std::string &line) {
  std::vector<std::string> columns;
  std::stringstream in(line);
  for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
  return columns;
}

// The DATA line of this key, or "" when the log has none.
std::string LineOf(const std::vector<std::string> &lines, const std::string &key) {
  for (const std::string &line : lines)
    if (line.find("\tMLB\t" + key + "\t") != std::string::npos) return line;
  return "";
}

std::vector<Json> DriverCalls(const TeskRun &run, const std::string &driver) {
  std::vector<Json> calls;
  for (const Json &call : e2e::Events(run, "driver"))
    if (call["driver"] == driver) calls.push_back(call);
  return calls;
}

struct MachineCase {
  const char *machine;
  std::vector<std::string> overrideValues;  // the line's columns after its key
  std::vector<std::string> toolkitValues;
  bool backlight;
};

class MachineRun : public testing::TestWithParam<MachineCase> {};

TEST_P(MachineRun, TheProbeLinesTheBrandStringAndTheBacklight) {
  const MachineCase &c = GetParam();
  // The portable's tests take its quick charge test's five seconds; the
  // backlight blinks after them.
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("machine-") + c.machine,
                              {"--until", "15"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> lines = DataLogLines(run);
  struct {
    const char *key;
    const std::vector<std::string> &values;
  } const expected[] = {{"Override Version", c.overrideValues}, {"Kelm Version", c.toolkitValues}};
  for (const auto &e : expected) {
    std::string line = LineOf(lines, e.key);
    ASSERT_FALSE(line.empty()) << e.key;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 34) << e.key;  // 35 columns
    std::vector<std::string> columns = Columns(line);
    ASSERT_GE(columns.size(), 5 + e.values.size()) << e.key;
    EXPECT_EQ(std::vector<std::string>(columns.begin(), columns.begin() + 5),
              (std::vector<std::string>{"DATA", "", "", "MLB", e.key}));
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 5, columns.begin() + 5 + e.values.size()),
              e.values)
        << e.key;
  }

  std::vector<Json> brand = DriverCalls(run, "PROC");
  ASSERT_EQ(brand.size(), 1u);
  EXPECT_EQ(brand[0]["function"], "Proc_GetBrandString");
  EXPECT_EQ(brand[0]["size"], 256);

  std::vector<Json> backlight = DriverCalls(run, "KEYB");
  if (!c.backlight) {
    EXPECT_TRUE(backlight.empty());
    return;
  }
  ASSERT_GE(backlight.size(), 2u);
  for (size_t i = 0; i < backlight.size(); ++i)
    EXPECT_EQ(backlight[i]["value"], i % 2 == 0 ? 1 : 0) << i;  // on, off, on, ...
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MachineRun,
    testing::Values(
        MachineCase{
            "portable",
            {"Unit_String", "Not Used", "Unit_BaseBofVersionString", "FR91_0154"},
            {"Unit_KelmVersionString", "2.4.1", "Unit_String", "Not running legacy or Kelm images"},
            true},
        MachineCase{"desktop",
                    {"Unit_String", "Base_123", "Unit_BaseBofVersionString", "XYZ"},
                    {"Unit_KelmVersionString", "2.4.1", "Unit_KelmLegacyVersionString",
                     "No legacy version available", "Unit_KelmNBIVersionString", "2.4.1n"},
                    false},
        MachineCase{"workstation",
                    {"Unit_String", "Not Used", "Unit_BaseBofVersionString", "Base_123"},
                    {"Unit_KelmVersionString", "Kelm Version Not Found"},
                    false}),
    [](const testing::TestParamInfo<MachineCase> &info) {
      return std::string(info.param.machine);
    });

// A failed probe ends the start-up: main returns 0 and nothing after the
// probe runs, so no test definitions are loaded and no probe line is logged.
TEST(MachineRun, AFailedProbeOrNoDeviceListEndsTheRun) {
  for (const char *machine : {"probe-fails", "no-device-list"}) {
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(machine), std::string("machine-") + machine,
                                {"--until", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<Json> ends = e2e::Events(run, "boot-end");
    ASSERT_EQ(ends.size(), 1u) << machine;
    EXPECT_EQ(ends[0]["outcome"], "returned") << machine;
    EXPECT_EQ(ends[0]["status"], 0) << machine;
    for (const Json &open : e2e::Events(run, "file-open"))
      EXPECT_EQ(open["path"].get<std::string>().find(".tdf"), std::string::npos) << machine;
    EXPECT_EQ(LineOf(DataLogLines(run), "Override Version"), "") << machine;
    EXPECT_TRUE(DriverCalls(run, "PROC").empty()) << machine;
  }
}

// Values past every field's room and more devices than the profile holds:
// the run goes on (the sanitizer build runs the same machine).
TEST(MachineRun, AnOversizeMachineRunsToTheEnd) {
  TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("oversize"), "machine-oversize", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<Json> ends = e2e::Events(run, "boot-end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "until");
  EXPECT_FALSE(LineOf(DataLogLines(run), "Kelm Version").empty());
}

// The gateway portable with the preferences volumes runs as the gateway
// portable does, with and without its gateway, and keeps both volumes.
TEST(MachineRun, TheNetbootPrefsMachineRunsCleanWithItsVolumes) {
  struct Case {
    const char *name;
    std::vector<std::string> arguments;
  } const cases[] = {
      {"alone", {"--until", "30"}},
      {"with its gateway", {"--gateway", "auto", "--until", "30"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TeskRun run =
        e2e::RunVelto(e2e::FixtureMachine("netboot-prefs"), "machine-netboot-prefs", c.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("machine netboot-prefs"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  dead control handles: 0\n"), std::string::npos) << run.output;
    std::vector<Json> ends = e2e::Events(run, "boot-end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "until");
    for (const char *volume : {"Velto", "Narl_Test"})
      EXPECT_TRUE(fs::is_directory(run.outDir / "volumes" / volume)) << volume;
  }
}

}  // namespace
