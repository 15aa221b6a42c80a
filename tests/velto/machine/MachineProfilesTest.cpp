// The fixture machines' profiles after the start-up probe, against tables
// written from their device trees (data/<machine>.profile), the sensors and
// fans of every machine on the portable's boards, and what later walks over
// the same tree change.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FirstLookProfile.h"
#include "HardwareProbe.h"
#include "PackageTable.h"
#include "ProfileDump.h"
#include "ToolTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of an expected table; blank lines and "#" comment lines aside.
Lines ReadTable(const std::string &machine) {
  std::string path =
      std::string(VEK_SOURCE_DIR) + "/tests/velto/machine/data/" + machine + ".profile";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "no table " << path;
  Lines lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string NameOf(const std::string &line) { return line.substr(0, line.find('=')); }

// Every line whose name is missing on one side or whose value differs, and
// a note when the names stand in another order; empty when all agree.
std::string Differences(const Lines &expected, const Lines &actual) {
  std::map<std::string, std::string> got;
  Lines actualNames;
  for (const std::string &line : actual) {
    got[NameOf(line)] = line;
    actualNames.push_back(NameOf(line));
  }
  std::string out;
  Lines expectedNames;
  for (const std::string &line : expected) {
    std::string name = NameOf(line);
    expectedNames.push_back(name);
    auto found = got.find(name);
    if (found == got.end()) {
      out += "  missing:  " + line + "\n";
      continue;
    }
    if (found->second != line)
      out += "  expected: " + line + "\n  actual:   " + found->second + "\n";
    got.erase(found);
  }
  for (const std::string &line : actual)
    if (got.count(NameOf(line))) out += "  extra:    " + line + "\n";
  if (out.empty() && expectedNames != actualNames) out = "  the lines stand in another order\n";
  return out;
}

// The dump and the machine identity the walk decided by.
Lines ProfileLines() {
  Lines lines = profile_dump::DumpProfile();
  lines.push_back(std::string("systemModel=") + g->systemModel);
  lines.push_back(std::string("boardId=") + g->boardId);
  lines.push_back("boardIdLength=" + std::to_string(g->boardIdLength));
  lines.push_back(std::string("originalBoardId=") + g->originalBoardId);
  return lines;
}

// Boots machines/<machine> and runs the start-up probe on it.
void ProbeMachine(const char *machine) {
  testing_support::BootFixtureMachine(machine, {.withBundle = false});
  testing_support::NewToolState();
  InitSharedGlobals();
  g->logCaptureMode = 1;
  ASSERT_EQ(DoTeskProbe(), 0);
}

class MachineProfilesTest : public ::testing::TestWithParam<const char *> {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }
};

class PortableBoardMachinesTest : public MachineProfilesTest {};

TEST_P(MachineProfilesTest, TheProbedProfileIsTheMachinesTable) {
  ASSERT_NO_FATAL_FAILURE(ProbeMachine(GetParam()));
  std::string differences = Differences(ReadTable(GetParam()), ProfileLines());
  EXPECT_TRUE(differences.empty()) << GetParam() << ", table against probe:\n" << differences;
}

INSTANTIATE_TEST_SUITE_P(FixtureMachines, MachineProfilesTest,
                         ::testing::Values("portable", "desktop", "workstation"));

// Every machine on one of the portable's boards that gets through the probe:
// the board stays in force, and the machine holds the portable's sensors each
// once, in tree order, beside the ignored ones (a second character 'Z'), and
// its two fans.
TEST_P(PortableBoardMachinesTest, HoldThePortablesSensorsOnceAndItsTwoFans) {
  ASSERT_NO_FATAL_FAILURE(ProbeMachine(GetParam()));
  const std::string board = g->boardId;
  EXPECT_TRUE(board == "Vek-94C1A0E37B25D6F8" || board == "Vek-380789BE") << board;
  Lines keys, ignored, fans;
  for (u32 i = 0; i < g->sensorCount; ++i)
    (g->sensors[i].key[1] == 'Z' ? ignored : keys).push_back(g->sensors[i].key);
  for (u32 i = 0; i < g->fanCount; ++i) fans.push_back(g->fans[i].location);
  EXPECT_EQ(keys,
            (Lines{"TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P", "TH0O", "mDTS0", "IC0R",
                   "ID0R", "IB0R", "VC0C", "VD0R", "PC0C", "PDTR", "ALV0", "MO_X", "MSLD"}));
  ASSERT_FALSE(ignored.empty());
  EXPECT_EQ(ignored[0], "IZBL");
  EXPECT_EQ(fans, (Lines{"Left side", "Right side"}));
}

INSTANTIATE_TEST_SUITE_P(FixtureMachines, PortableBoardMachinesTest,
                         ::testing::Values("portable", "portable-gateway", "netboot-prefs",
                                           "no-override", "oversize", "portable-hcu-warning",
                                           "portable-consumed", "portable-charge-locked",
                                           "portable-qmax", "portable-negative-ra",
                                           "portable-deep-test", "portable-no-battery",
                                           "portable-live-battery", "portable-live-fans"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                           std::string name = info.param;
                           for (char &c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

class WorkstationWalksTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(ProbeMachine("workstation")); }
  void TearDown() override { testing_support::FreeToolState(); }
};

TEST_F(WorkstationWalksTest, ASecondWalkGivesTheSameProfile) {
  Lines first = ProfileLines();
  FirstLookProfile();
  std::string differences = Differences(first, ProfileLines());
  EXPECT_TRUE(differences.empty()) << "first walk against second:\n" << differences;
}

// At 60 s the first fan and the first sensor read anew; nothing else moves.
TEST_F(WorkstationWalksTest, AWalkAfterNewReadingsChangesOnlyThem) {
  Lines before = ProfileLines();
  gCoreFunction->Delay(60000);
  FirstLookProfile();
  Lines expected;
  for (const std::string &line : before) {
    if (NameOf(line) == "sensors[0].valueText")
      expected.push_back("sensors[0].valueText=54");
    else if (NameOf(line) == "fans[0].speedText")
      expected.push_back("fans[0].speedText=860");
    else
      expected.push_back(line);
  }
  std::string differences = Differences(expected, ProfileLines());
  EXPECT_TRUE(differences.empty()) << "expected against the walk at 60 s:\n" << differences;
}

}  // namespace
