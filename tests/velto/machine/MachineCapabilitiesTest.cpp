// Every capability rule's answer on the fixture machines after the start-up
// probe, against a table written from their identities, device trees and
// the model tables' lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CapabilityRules.h"
#include "ProfileTestSupport.h"

namespace {

struct Machine {
  const char *name;
  const char *board;  // the board identifier in force after the probe
};
constexpr Machine kMachines[] = {
    {"portable", "Vek-94C1A0E37B25D6F8"},
    {"portable-gateway", "Vek-94C1A0E37B25D6F8"},
    {"desktop", "Vek-2B7D4F61A08C3E95"},
    {"workstation", "Vek-2A2BED27A584D21B"},
};
constexpr size_t kMachineCount = sizeof kMachines / sizeof kMachines[0];

struct RuleRow {
  const char *rule;
  std::function<i64()> answer;
  i64 expected[kMachineCount];  // in the order of kMachines
};

// The portable is a FolvaneRix9,1 whose board is a pro-portable, high-speed
// port, logic-board SD, no-infrared, soldered-memory, "VD0R", charge-control
// and first-generation connector board; its battery reads, the charger is
// connected with a later adapter, the lid is open. The portable-gateway is a
// FolvaneR9,1 on the same board without brand text, chipset or battery
// reserve, and with one module. The desktop is a Kova14,2 whose board is a
// high-speed port, logic-board SD and no-infrared board, with four modules and
// no battery or adapter. The workstation is a TarNex5,1 with two packages and
// eight modules, on the family's 20-character board, which the identity rules
// turn into the model's newer board, a camera-never-supported board on no
// other list.
const RuleRow kRows[] = {
    // rule                              portable  gateway  desktop  workstation
    {"onAPortable", [] { return onAPortable(); }, {1, 1, 0, 0}},
    {"shouldHaveDisplay", [] { return shouldHaveDisplay(); }, {1, 1, 1, 0}},
    {"shouldHaveCamera", [] { return shouldHaveCamera(); }, {1, 1, 1, 0}},
    {"excludedCamera", [] { return excludedCamera(); }, {0, 0, 0, 0}},
    {"shouldHave_Thunderbolt", [] { return shouldHave_Thunderbolt(); }, {1, 1, 1, 0}},
    {"shouldHaveEFI_NimbetDriver", [] { return shouldHaveEFI_NimbetDriver(); }, {0, 0, 0, 0}},
    {"shouldHaveNimbet", [] { return shouldHaveNimbet(); }, {1, 1, 1, 0}},
    {"canHaveBluetooth", [] { return canHaveBluetooth(); }, {1, 1, 1, 1}},
    {"shouldHaveBluetooth", [] { return shouldHaveBluetooth(); }, {1, 1, 1, 1}},
    {"shouldHave_IR_Ports", [] { return shouldHave_IR_Ports(); }, {0, 0, 0, 0}},
    {"shouldHaveMLB_SDCard", [] { return shouldHaveMLB_SDCard(); }, {1, 1, 1, 0}},
    {"shouldHaveCard_SDCard", [] { return shouldHaveCard_SDCard(); }, {0, 0, 0, 0}},
    {"PreMCP79Processors", [] { return PreMCP79Processors(); }, {0, 1, 0, 0}},
    {"NumberOfDIMMSlots", [] { return NumberOfDIMMSlots(); }, {2, 1, 4, 8}},
    {"processorSpeedMHz", [] { return g->processorSpeedMHz; }, {260, 260, 350, 333}},
    {"isBatterySensitiveSensor B0AC",
     [] { return isBatterySensitiveSensor("B0AC"); },
     {0, 1, 0, 0}},
    {"isClamshellSensitiveSensor IO5R",
     [] { return isClamshellSensitiveSensor("IO5R"); },
     {0, 0, 0, 0}},
    {"isAdapterSensitiveSensor ID0R",
     [] { return isAdapterSensitiveSensor("ID0R"); },
     {0, 0, 0, 0}},
    {"isAdapterSensitiveSensor VD0R",
     [] { return isAdapterSensitiveSensor("VD0R"); },
     {0, 0, 0, 0}},
    {"shouldHave_ExpressCard", [] { return shouldHave_ExpressCard(); }, {0, 0, 0, 0}},
    {"defaultPollexCameraSupport", [] { return defaultPollexCameraSupport(); }, {1, 1, 1, 1}},
    {"neverSupported_PollexCameraSupport",
     [] { return neverSupported_PollexCameraSupport(); },
     {0, 0, 0, 1}},
};

// Sensors whose status is no longer untested.
i64 MarkedSensors() {
  i64 marked = 0;
  for (u32 i = 0; i < g->sensorCount; ++i)
    if (g->sensors[i].testStatus != kTestStatusUntested) ++marked;
  return marked;
}

class MachineCapabilitiesTest : public ::testing::TestWithParam<size_t> {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }
};

TEST_P(MachineCapabilitiesTest, EveryRuleAnswersAsTheMachinesColumnSays) {
  const Machine &machine = kMachines[GetParam()];
  ASSERT_NO_FATAL_FAILURE(profile_test::ProbeFixtureMachine(machine.name));
  ASSERT_STREQ(g->boardId, machine.board);
  for (const RuleRow &row : kRows)
    EXPECT_EQ(row.answer(), row.expected[GetParam()]) << machine.name << ": " << row.rule;
}

// On none of the machines does a sensor depend on the adapter or the charge
// state: the portable's charger is connected with a later adapter, and the
// others have no battery that reads.
TEST_P(MachineCapabilitiesTest, BatteryPatchingMarksNoSensor) {
  const Machine &machine = kMachines[GetParam()];
  ASSERT_NO_FATAL_FAILURE(profile_test::ProbeFixtureMachine(machine.name));
  ASSERT_GT(g->sensorCount, 0u);
  const i64 before = MarkedSensors();
  PatchBatterySensors();
  EXPECT_EQ(MarkedSensors(), before) << machine.name;
  EXPECT_EQ(g->patchedBatterySensorCount, 0u);
  EXPECT_EQ(g->patchedCurrentSensorCount, 0u);
  EXPECT_EQ(g->patchedVoltageSensorCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(FixtureMachines, MachineCapabilitiesTest,
                         ::testing::Range<size_t>(0, kMachineCount),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                           std::string name = kMachines[info.param].name;
                           for (char &c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
