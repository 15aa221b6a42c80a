// Where Pexa's first-look walk differs from Velto's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FirstLookProfile.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// The nested pairs become a JSON object with the keys class and properties, the shape the
// fixture's devices array holds.
Json Dev(const char *className, const Json &properties) {
  return {{"class", className}, {"properties", properties}};
}

class PexaFirstLookProfileTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Each test calls this first, since it creates the g that the checks read. Board and devices go
  // into the fixture before the boot, because the probe can only report what the machine was
  // booted with.
  void Walk(const char *boardId, const Json &devices) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["boardId"] = boardId;
    fixture["devices"] = devices;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    testing_support::NewToolState();
    std::strcpy(g->boardId, boardId);
    g->boardIdLength = u16(std::strlen(boardId));
    g->deviceList = gCoreFunction->CreateDeviceList();
    // A failed ASSERT returns from Walk alone, before the profile is read; the calling test
    // carries on with its own checks.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    FirstLookProfile();
  }
};

TEST_F(PexaFirstLookProfileTest, VideoMemoryIsKeptAsRead) {
  // A board whose size Velto's table replaces.
  Walk("Vek-1C7E2A94",
       Json::array({Dev("VideoController",
                        {{"location", "PCIe"}, {"model", "G94"}, {"vram-size", "256"}})}));
  EXPECT_STREQ(g->gpus[0].vramText, "256");
}

// The first drive has only is-sw-raid and stays 0; the second has is-raid-controlled and becomes
// 1. The overall driveRaidState stays 0 even with that member present.
TEST_F(PexaFirstLookProfileTest, TheSoftwareRaidPropertyIsNotRead) {
  Walk("Vek-2B7D4F61A08C3E95",
       Json::array({Dev("HardDrive", {{"is-sw-raid", "TRUE"}, {"smart-status", "Verified"}}),
                    Dev("HardDrive", {{"is-raid-controlled", "TRUE"}, {"type", "SSD"}})}));
  EXPECT_EQ(g->hardDrives[0].raidMember, 0);
  EXPECT_EQ(g->hardDrives[1].raidMember, 1);
  EXPECT_STREQ(g->hardDrives[1].mediumType, "SSD");
  EXPECT_EQ(g->driveRaidState, 0);
}

TEST_F(PexaFirstLookProfileTest, AKeyboardHoldsOnlyItsFirmwareBacklightAndBuiltInTexts) {
  // Layout, country code and type are given here so that their empty texts below mean they were
  // passed over, not that the device lacked them. The backlight is left out on purpose: its text
  // must stay empty and the count 0.
  Json keyboard = {{"firmware-version", "0x0320"}, {"is-built-in", "TRUE"}, {"layout", "US"},
                   {"country-code", "33"},         {"language", "English"}, {"type", "ANSI"}};
  // A board whose unreported backlight Velto assumes.
  Walk("Vek-6D1A8F3C", Json::array({Dev("Keyboard", keyboard)}));
  EXPECT_STREQ(g->keyboards[0].firmwareVersion, "0x0320");
  EXPECT_STREQ(g->keyboards[0].builtInText, "TRUE");
  EXPECT_STREQ(g->keyboards[0].backlitText, "");
  EXPECT_EQ(g->backlitKeyboardCount, 0u);
  EXPECT_STREQ(g->keyboards[0].layout, "");
  EXPECT_STREQ(g->keyboards[0].countryCode, "");
  EXPECT_STREQ(g->keyboards[0].type, "");
}

TEST_F(PexaFirstLookProfileTest, TheLogicBoardSerialSearchIsAnnounced) {
  Walk("Vek-2B7D4F61A08C3E95", Json::array({Dev("MLB", {{"mlb-serial-number", "C02413300ABC"}})}));
  EXPECT_STREQ(g->logicBoardSerial, "C02413300ABC");
  auto lines = testing_support::ConsoleLines();
  // The line is expected although the serial was found and stored. find compares whole lines, so
  // added text around it would fail the test.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "No MLB Serial #"), lines.end());
}

}  // namespace
