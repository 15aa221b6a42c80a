// Where Pexa's capability rules differ from Velto's: the portable, display
// and camera tests know the families only, and the speed text takes no
// gateway override. The rest is the shared source, run here once as Pexa.
#include <gtest/gtest.h>

#include <cstring>

#include "BatteryProperties.h"
#include "CapabilityRules.h"
#include "FirstLookProfile.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// Velto's lists name these boards for the tests below.
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";  // a pro portable
constexpr char kEarlyProBoard[] = "Vek-C4E80A37";          // an early pro portable, camera excluded
constexpr char kKova9Board[] = "Vek-8E2C4A61";             // camera excluded
constexpr char kUnlistedBoard[] = "Vek-0123456789ABCDEF";

// Writes straight through g, so the tool state must exist first. strncpy fills the rest of each
// field with zeros, so a short model leaves nothing of a longer one from an earlier row. The
// length is taken from the argument and not from the field, so a board has to fit the field whole
// for the two to agree.
void SetIdentity(const char *model, const char *board) {
  std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
  std::strncpy(g->boardId, board, sizeof g->boardId - 1);
  g->boardIdLength = u16(std::strlen(board));
}

class PexaCapabilityRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }
};

// Most rows pair a model with a board that would pull the answer the other way. FolvaneR9,1 on a
// pro portable's board still gets 0, 0, 0, while FolvaneRix9,1 on an unlisted board gets 1, 1, 1,
// so the model text alone decides.
TEST_F(PexaCapabilityRulesTest, ThePortableDisplayAndCameraTestsKnowTheFamiliesOnly) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    u8 portable, display, camera;
  } const cases[] = {
      {"plain portable", "Folvane5,1", kUnlistedBoard, 1, 1, 1},
      {"light portable", "FolvaneLum4,1", kUnlistedBoard, 1, 1, 1},
      {"pro portable family", "FolvaneRix9,1", kUnlistedBoard, 1, 1, 1},
      {"'R' eighth on a pro-portable board", "FolvaneR9,1", kPortableBoard, 0, 0, 0},
      {"'R' eighth on an early pro-portable board", "FolvaneR6,1", kEarlyProBoard, 0, 0, 0},
      {"all-in-one on a pro-portable board", "Kova14,2", kPortableBoard, 0, 1, 1},
      {"all-in-one on a camera-excluded board", "Kova9,1", kKova9Board, 0, 1, 1},
      {"portable on a camera-excluded board", "Folvane6,1", kEarlyProBoard, 1, 1, 1},
      {"workstation", "TarNex5,1", kUnlistedBoard, 0, 0, 0},
  };
  // One tool state serves all the rows and only the identity changes. An answer remembered from
  // the first row, 1, 1, 1, would fail at the fourth.
  for (const Case &c : cases) {
    SetIdentity(c.model, c.board);
    EXPECT_EQ(onAPortable(), c.portable) << c.name;
    EXPECT_EQ(shouldHaveDisplay(), c.display) << c.name;
    EXPECT_EQ(shouldHaveCamera(), c.camera) << c.name;
  }
  // The same pair got camera 1 in the table above, so shouldHaveCamera passes although this list,
  // asked directly, excludes the board.
  SetIdentity("Kova9,1", kKova9Board);
  EXPECT_EQ(excludedCamera(), 1) << "the exclusion list is still there to ask";
}

TEST_F(PexaCapabilityRulesTest, TheSpeedTextTakesNoGatewayOverride) {
  // Without this flag the override below could be ignored merely because no names were loaded, and
  // the test would prove nothing.
  g->marketingNamesLoaded = 1;
  std::strcpy(g->marketingNames.processorSpeedOverride, "2600");
  struct Case {
    const char *speed;
    const char *expected;
  } const cases[] = {{"2395", "240"}, {"3324", "333"}, {"2664", "266"}, {"800", "800"}};
  // 2395 gives 240 and 2664 gives 266, as a rounded tenth would, but 3324 gives 333 where a tenth
  // rounds to 332, so plain rounding does not explain the table. 800 stays whole.
  for (const Case &c : cases) {
    char speed[64];
    std::strcpy(speed, c.speed);
    AdjustProcessorSpeed(speed);
    EXPECT_STREQ(speed, c.expected) << c.speed;
  }
}

// Pexa's battery and adapter tables drive the shared patching.
TEST_F(PexaCapabilityRulesTest, BatteryPatchingReadsTheBatteryAndAdapterNodes) {
  struct Case {
    const char *name;
    const char *model;
    i32 id0r, vd0r, vp0r;
    u32 current, voltage;
  } const cases[] = {
      {"pro portable family", "FolvaneRix9,1", -4, -4, -1, 1, 1},
      {"'R' eighth: no portable in Pexa", "FolvaneR9,1", -1, -1, -1, 0, 0},
  };
  // Board and devices are the same in both rows, so only the model can account for the different
  // statuses and counts.
  for (const Case &c : cases) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = c.model;
    fixture["boardId"] = kPortableBoard;
    fixture["devices"] = Json::array({
        {{"class", "Battery"},
         {"properties",
          {{"max-capacity", "7650"},
           {"reserve", "200"},
           {"capacity", "6120"},
           {"battery-charge-disabled", "FALSE"}}}},
        {{"class", "ACAdapterPort"},
         {"properties", {{"is-charger-connected", "FALSE"}, {"ac-adapter-rev", "0x1"}}}},
        {{"class", "Sensor"}, {"properties", {{"location", "ID0R"}, {"reading", "1"}}}},
        {{"class", "Sensor"}, {"properties", {{"location", "VD0R"}, {"reading", "1"}}}},
        {{"class", "Sensor"}, {"properties", {{"location", "VP0R"}, {"reading", "1"}}}},
    });
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    SetIdentity(c.model, kPortableBoard);
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    // The order matters: the probe fills the device list, the walk turns it into g->sensors, and
    // only then is there something for PatchBatterySensors to patch.
    InitializeBatteryData();  // as Pexa's start-up does on a portable
    FirstLookProfile();
    // Stops the test before sensors[0] to [2] are read from a list that lacks them.
    ASSERT_EQ(g->sensorCount, 3u) << c.name;
    // 7 is a result neither row expects, so the 0 of the second row shows that the counts are
    // written even when no sensor is patched.
    g->patchedCurrentSensorCount = g->patchedVoltageSensorCount = 7;
    PatchBatterySensors();
    EXPECT_EQ(g->sensors[0].testStatus, c.id0r) << c.name;
    EXPECT_EQ(g->sensors[1].testStatus, c.vd0r) << c.name;
    EXPECT_EQ(g->sensors[2].testStatus, c.vp0r) << c.name;
    EXPECT_EQ(g->patchedCurrentSensorCount, c.current) << c.name;
    EXPECT_EQ(g->patchedVoltageSensorCount, c.voltage) << c.name;
  }
}

}  // namespace
