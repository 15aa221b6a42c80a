// Verbose mode and GUID filling, for either tool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ToolTestSupport.h"
#include "VerboseMode.h"

namespace {

// Boots a minimal machine without a bundle and a new tool state for each test, so the host's
// journal holds only the levels sent by that test and its setup.
class VerboseModeTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    testing_support::NewToolState();
    // Quiet, as the shared defaults leave it.
    g->debugLevel = 3;
    gCoreFunction->SetDebugLevel(3);
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // The levels passed to the host, in order.
  std::vector<u32> HostLevels() {
    std::vector<u32> levels;
    for (const emu::Json &event : testing_support::JournalOf("debug-level"))
      levels.push_back(event["level"]);
    return levels;
  }
};

TEST_F(VerboseModeTest, OnSetsTheLevelAndOffLeavesIt) {
  TurnOnVerboseMode();
  EXPECT_EQ(g->verboseMode, 1);
  EXPECT_EQ(g->trimMessageText, 1);
  EXPECT_EQ(g->debugLevel, 15u);
  EXPECT_EQ(HostLevels(), (std::vector<u32>{3, 15}));

  TurnOffVerboseMode();
  EXPECT_EQ(g->verboseMode, 0);
  EXPECT_EQ(g->trimMessageText, 1);
  EXPECT_EQ(g->debugLevel, 15u);
  // Switching off clears only the mode flag: the level stays 15 and the host hears nothing new.
  EXPECT_EQ(HostLevels(), (std::vector<u32>{3, 15}));
}

TEST_F(VerboseModeTest, TheSwitchTakesEitherWay) {
  TurnOnOffVerboseMode(1);
  EXPECT_EQ(g->verboseMode, 1);
  EXPECT_EQ(g->trimMessageText, 1);
  EXPECT_EQ(g->debugLevel, 15u);
  TurnOnOffVerboseMode(0);
  EXPECT_EQ(g->verboseMode, 0);
  EXPECT_EQ(g->debugLevel, 15u);
  // A value other than 1 switches on too, and sends 15 to the host again although it is already
  // set.
  TurnOnOffVerboseMode(2);
  EXPECT_EQ(g->verboseMode, 1);
  EXPECT_EQ(HostLevels(), (std::vector<u32>{3, 15, 15}));
}

TEST_F(VerboseModeTest, AGuidIsLaidOutAsEfiStoresIt) {
  Guid guid;
  // Filled first, so that a byte initTheGuid leaves unwritten shows up as 0xEE.
  std::memset(&guid, 0xEE, sizeof guid);
  initTheGuid(&guid, 0x7C436110, 0xAB2A, 0x4BBB, 0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82);
  // The first three fields are stored low byte first, so 0x7C436110 becomes 10 61 43 7C; the last
  // eight bytes keep their order.
  const u8 expected[16] = {0x10, 0x61, 0x43, 0x7C, 0x2A, 0xAB, 0xBB, 0x4B,
                           0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82};
  u8 bytes[16];
  std::memcpy(bytes, &guid, sizeof bytes);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
  initTheGuid(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
}

}  // namespace
