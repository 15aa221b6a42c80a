// Where Pexa's battery tables and values differ from Velto's: 38 entries in
// their own order, no deep-test entry or battery overrides, the older
// full-charge formula, no charge lock, and a data string written into a
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// A charge-locked board for Velto, and a board of the 300-to-500 rule.
constexpr char kLockedBoard[] = "Vek-94C1A0E37B25D6F8";
constexpr char kRaisedBoard[] = "Vek-9E8D077B98592D2C";

// Each test starts on the board that is locked for Velto, so results that show no lock prove the
// difference on the very board where it matters.
class PexaBatteryTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(kLockedBoard); }
  void TearDown() override { testing_support::FreeToolState(); }

  // The board id goes in before InitializeBatteryData, so the tables are set up with it known; a
  // test that needs another board calls this again. boardIdLength leaves out the terminator.
  static void Fresh(const char *board) {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    std::strcpy(g->boardId, board);
    g->boardIdLength = u16(std::strlen(board));
    g->batteryDebugPropertyIndex = -1;
    InitializeBatteryData();
  }

  // Fills one entry as a read from the battery would, without a device. The text must fit in value
  // with its terminator, since strcpy does not check.
  static void Set(BatteryPropertyIndex index, const char *text) {
    g->batteryProperties[index].valid = 1;
    std::strcpy(g->batteryProperties[index].value, text);
  }
};

// Position is the rule here: entry i has to carry the index i, the listed name and the listed
// numeric mark. An entry moved or inserted in only one of the two lists makes the checks fail from
// that place on.
TEST_F(PexaBatteryTablesTest, TheIndexNamesNameTheirProperties) {
  const struct {
    i32 index;
    const char *name;
    u8 numeric;
  } battery[] = {
      {kBatteryMaxCapacity, "max-capacity", 1},
      {kBatteryDesignCapacity, "design-capacity", 1},
      {kBatteryReserve, "reserve", 0},
      {kBatteryCapacity, "capacity", 1},
      {kBatteryFullyCharged, "is-fully-charged", 1},
      {kBatteryCycleCount, "#charge-cycles", 1},
      {kBatteryDesignCycleCount, "design-cycle-count", 0},
      {kBatteryCyclesConsumed, "is-cycles-consumed", 1},
      {kBatteryManufacturer, "manufacturer", 0},
      {kBatteryDeviceName, "device-name", 0},
      {kBatterySmartSerial, "smart-battery-serial-number", 0},
      {kBatteryPackSerial, "pack-serial-number", 0},
      {kBatteryAmperage, "amperage", 1},
      {kBatteryVoltage, "voltage", 1},
      {kBatteryChargerConnected, "is-charger-connected", 1},
      {kBatteryCharging, "is-charging", 1},
      {kBatteryCellCount, "cell-count", 0},
      {kBatteryCell1Voltage, "cell-1-voltage", 0},
      {kBatteryCell2Voltage, "cell-2-voltage", 0},
      {kBatteryCell3Voltage, "cell-3-voltage", 0},
      {kBatteryErrorCondition, "error-condition", 0},
      {kBatteryStatus, "status", 0},
      {kBatteryTemperature1, "batt-temp-sens1", 0},
      {kBatteryTemperature2, "batt-temp-sens2", 0},
      {kBatterySleepDrain, "sleep-cap-drain-per-hour", 0},
      {kBatteryNoChargeAbsoluteTemperature, "#secs-no-chrg-abs-temp", 0},
      {kBatteryNoChargeGradientTemperature, "#secs-no-chrg-grd-temp", 0},
      {kBatteryLimitedChargeAbsoluteTemperature, "#secs-lmt-chrg-abs-temp", 0},
      {kBatteryLimitedChargeGradientTemperature, "#secs-lmt-chrg-grd-temp", 0},
      {kBatteryLimitedChargeBelowTemperature, "#secs-lmt-chrg-blw-temp", 0},
      {kBatteryCellImbalance, "max-cell-voltage-imbalance", 0},
      {kBatteryPermanentFailure, "pfstatus", 0},
      {kBatteryFirmwareVersion, "firmware-version", 0},
      {kBatteryHardwareRevision, "hardware-revision", 0},
      {kBatteryCellRevision, "cell-revision", 0},
      {kBatteryPackLotCode, "pack-lot-code", 0},
      {kBatteryManufactureDate, "manufacture-date", 0},
      {kBatteryRealCurrent, "real-current", 1},
  };
  // Stops the test before the loop could index past the end of battery.
  ASSERT_EQ(std::size(battery), kBatteryPropertyCount);
  for (u32 i = 0; i < kBatteryPropertyCount; ++i) {
    EXPECT_EQ(battery[i].index, i32(i)) << battery[i].name;
    EXPECT_STREQ(g->batteryProperties[i].name, battery[i].name);
    EXPECT_EQ(g->batteryProperties[i].numeric, battery[i].numeric) << battery[i].name;
  }
  EXPECT_STREQ(g->adapterProperties[kAdapterChargerConnected].name, "is-charger-connected");
}

TEST_F(PexaBatteryTablesTest, EveryEntryIsReadFromTheBatteryWithoutTheTableTraces) {
  Json fixture = testing_support::MinimalMachineFixture();
  fixture["boardId"] = kRaisedBoard;
  // Replaces the whole device list with one battery, which GetDeviceAt then fetches at index 0.
  fixture["devices"] = Json::array({{{"class", "Battery"},
                                     {"properties",
                                      {{"manufacture-date", "2014-01-05"},
                                       {"real-current", "-812"},
                                       {"design-cycle-count", "300"},
                                       {"deep-test", "4"}}}}});
  testing_support::BootTestMachine(fixture, {.withBundle = false});
  // SetUp used the other board, so a new state is built for InitializeBatteryData to run with this
  // one. The device list is created afterwards because it is kept in that state.
  Fresh(kRaisedBoard);
  g->deviceList = gCoreFunction->CreateDeviceList();
  ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
  ASSERT_EQ(gCoreFunction->GetDeviceAt(g->deviceList, 0, &g->batteryNode), 0);
  // Set before the read, so the absence of the trace lines is checked with verboseMode at 2.
  g->verboseMode = 2;
  GetBatteryPropertiesCommon();
  EXPECT_STREQ(g->batteryProperties[kBatteryManufactureDate].value, "2014-01-05");
  EXPECT_EQ(g->batteryProperties[kBatteryManufactureDate].valid, 1);
  EXPECT_STREQ(g->batteryProperties[kBatteryRealCurrent].value, "-812");
  EXPECT_EQ(GetRealTimeCurrent(), -812);
  // The device reports 300, which this board's rule turns into 500.
  EXPECT_STREQ(g->batteryProperties[kBatteryDesignCycleCount].value, "500");
  std::vector<std::string> lines = testing_support::ConsoleLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Start GetBatteryPropertiesCommon"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Done GetBatteryPropertiesCommon"), 0);
}

TEST_F(PexaBatteryTablesTest, TheFullChargeRatioAlwaysTakesTheOlderFormula) {
  // 4000 * 10000 / (5000 - 200) = 8333, in hundredths of a percent; the reserve comes off the
  // design capacity alone.
  EXPECT_EQ(CalcFCCPercentage(4000, 5000, 200), 8333);
  // A design capacity equal to the reserve leaves a divisor of zero, answered with -1.
  EXPECT_EQ(CalcFCCPercentage(4000, 200, 200), -1);
  Set(kBatteryMaxCapacity, "12000");
  Set(kBatteryDesignCapacity, "10200");
  Set(kBatteryReserve, "200");
  // The ratio would be 12000 * 10000 / (10200 - 200) = 12000, above the full 10000, and -2 comes
  // back in its place.
  EXPECT_EQ(GetFCCPercentage(), -2);
}

TEST_F(PexaBatteryTablesTest, NoTextSaysLocked) {
  Set(kBatteryMaxCapacity, "5000");
  Set(kBatteryCapacity, "150");
  Set(kBatteryCharging, "FALSE");
  char out[256];
  GetPercentFullString(out);
  // 150 of 5000 is 3 percent, and no word about a lock is added.
  EXPECT_STREQ(out, "3%");
  GetBatteryChargingString(out);
  EXPECT_STREQ(out, "FALSE");
}

TEST_F(PexaBatteryTablesTest, TheFailureStatusHasItsOwnPlace) {
  Set(kBatteryPermanentFailure, "0x0");
  // The text 0x0 counts as no failure and gives 1, while TRUE below gives 0.
  EXPECT_EQ(GetBatterySelfInfo(), 1);
  Set(kBatteryPermanentFailure, "TRUE");
  EXPECT_EQ(GetBatterySelfInfo(), 0);
}

TEST_F(PexaBatteryTablesTest, ADataCollectionStringIsWrittenIntoTheBuffer) {
  char out[64];
  SetDataCollectionString(out, sizeof out, "Pack Lot Code:", "A12");
  // The label loses its colon, a tab parts it from the value, and a newline ends the text.
  EXPECT_STREQ(out, "Pack Lot Code\tA12\n");
  char small[8];
  SetDataCollectionString(small, sizeof small, "Pack Lot Code:", "A12");
  // Eight bytes hold seven characters and the terminator, so the cut falls inside the label.
  EXPECT_STREQ(small, "Pack Lo");
}

}  // namespace
