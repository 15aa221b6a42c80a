// The battery and adapter property tables: the names in index order, the
// reader with its overrides, adjustments and traces, and the small text
// helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "PackageTable.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// A board of the 300-to-500 rule (20 characters), the twelve characters
// that begin it, a 300-cycle board and a board on no battery list.
constexpr char kRaisedBoard[] = "Vek-9E8D077B98592D2C";
// Shows that the 300-to-500 rule wants more than these twelve characters: with this board a design
// count of 300 stays 300, while the full 20-character board raises it to 500.
constexpr char kRaisedBoardStart[] = "Vek-9E8D077B";
// On this board a design cycle count that is no number is replaced by 300; elsewhere the text is
// kept as it was read.
constexpr char k300CycleBoard[] = "Vek-F67D647C";
// Boot's default board, so a test that names no board gets none of the board rules.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

// Walks the probed list and returns the first device whose class matches, or 0 when there is none.
// It needs g->deviceList to be filled by ProbeHardware first.
Device DeviceOfClass(const char *className) {
  u32 count = 0;
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  for (u32 i = 0; i < count; ++i) {
    Device node = 0;
    // Cleared on each round, so a device whose class cannot be read compares as an empty string
    // and not as the class of the device before it.
    char value[256] = {};
    gCoreFunction->GetDeviceAt(g->deviceList, i, &node);
    gCoreFunction->GetDeviceProperty(node, "class", value, sizeof value);
    if (std::strcmp(value, className) == 0) return node;
  }
  return 0;
}

// The host name of a battery entry, as the tables are named.
std::string NameOf(BatteryPropertyIndex index) {
  // Sets up a tool state just to have the table named, which means it must run before Boot makes
  // the state the test will use. The name is returned as a std::string, so it does not depend on
  // that table afterwards.
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  InitializeBatteryData();
  return g->batteryProperties[index].name;
}

// Appends to the override list in g, so it must come after Boot, which creates a new tool state.
// Overrides take effect at the next read of the properties.
void AddOverride(const char *key, const std::string &value) {
  OverrideEntry *entry = &g->globalOverrides.entries[g->globalOverrides.count++];
  // Copies at most one byte less than the field holds; the last byte is left as it is, so the
  // terminating zero of a full-length text relies on the entry having been zeroed.
  std::strncpy(entry->key, key, sizeof entry->key - 1);
  std::strncpy(entry->value, value.c_str(), sizeof entry->value - 1);
}

// Boot names the tables but reads no values. Each test calls the reader it needs, which leaves
// room to set overrides, verbose mode or the debug selector in between.
class BatteryPropertiesTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a portable of this board with a battery and an adapter of these
  // properties, the tables named as the start-up probe names them.
  static void Boot(const Json &battery, const Json &adapter = Json::object(),
                   const char *board = kOtherBoard) {
    // The devices go into the fixture before the machine starts, and NewToolState and
    // InitSharedGlobals run before the fields of g are set, so that the values below land in the
    // state that the readers use.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = "FolvaneLum6,1";
    fixture["boardId"] = board;
    fixture["devices"] = Json::array({{{"class", "Battery"}, {"properties", battery}},
                                      {{"class", "ACAdapterPort"}, {"properties", adapter}}});
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    InitSharedGlobals();
    std::strcpy(g->boardId, board);
    // The length is stored beside the text and the two must agree: 20 for the full raised board,
    // 12 for its start.
    g->boardIdLength = u16(std::strlen(board));
    g->logCaptureMode = 1;
    g->deviceList = gCoreFunction->CreateDeviceList();
    // Must succeed before the two node lookups, which search the list it fills.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    g->batteryNode = DeviceOfClass("Battery");
    g->adapterNode = DeviceOfClass("ACAdapterPort");
    InitializeBatteryData();
  }

  // Refers to the live table entry, so a call after a second read shows the new value.
  static const PropertyEntry &Entry(BatteryPropertyIndex index) {
    return g->batteryProperties[index];
  }
};

// Pins the table to its index constants: code that asks for an entry by index gets the property of
// that name, and reordering either side shows up here.
TEST_F(BatteryPropertiesTest, TheIndexNamesNameTheirProperties) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  InitializeBatteryData();
  // The rows stand in index order and the last column is the entry's numeric flag. It does not
  // simply follow the look of the value: the design cycle count and the cell voltages have 0.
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
      {kBatteryCellImbalance, "max-cell-voltage-imbalance", 0},
      {kBatteryPermanentFailure, "pfstatus", 0},
      {kBatteryFirmwareVersion, "firmware-version", 0},
      {kBatteryHardwareRevision, "hardware-revision", 0},
      {kBatteryCellRevision, "cell-revision", 0},
      {kBatteryPackLotCode, "pack-lot-code", 0},
      {kBatteryManufactureDate, "manufacture-date", 0},
      {kBatteryRealCurrent, "real-current", 1},
      {kBatteryChargeDisabled, "battery-charge-disabled", 0},
      {kBatteryQmaxCell1, "qmax-cell-1-capacity", 0},
      {kBatteryQmaxCell2, "qmax-cell-2-capacity", 0},
      {kBatteryQmaxCell3, "qmax-cell-3-capacity", 0},
      {kBatteryDeepTest, "deep-test", 0},
  };
  // Fails hard when a property is added without a row here, since the loop below runs to
  // kBatteryPropertyCount and indexes this array.
  ASSERT_EQ(std::size(battery), kBatteryPropertyCount);
  for (u32 i = 0; i < kBatteryPropertyCount; ++i) {
    // The row's position is checked against its constant, so the two checks that follow compare
    // the right table entry.
    EXPECT_EQ(battery[i].index, i32(i)) << battery[i].name;
    EXPECT_STREQ(g->batteryProperties[i].name, battery[i].name);
    EXPECT_EQ(g->batteryProperties[i].numeric, battery[i].numeric) << battery[i].name;
  }
  const struct {
    i32 index;
    const char *name;
    u8 numeric;
  } adapter[] = {
      {kAdapterWatt, "ac-adapter-watt", 1},
      {kAdapterRevision, "ac-adapter-rev", 1},
      {kAdapterSerial, "ac-adapter-serial", 1},
      {kAdapterFamilyCode, "ac-adapter-fc", 1},
      {kAdapterLedControllable, "is-ac-led-controlable", 0},
      {kAdapterChargerConnected, "is-charger-connected", 1},
  };
  // Looked up by each row's own index, so unlike the battery rows these need no particular order.
  for (const auto &a : adapter) {
    EXPECT_STREQ(g->adapterProperties[a.index].name, a.name);
    EXPECT_EQ(g->adapterProperties[a.index].numeric, a.numeric) << a.name;
  }
  // Entry 6 has no name. The text helper test asks for this same entry and expects n/a.
  EXPECT_STREQ(g->adapterProperties[6].name, "");
}

TEST_F(BatteryPropertiesTest, TheReaderKeepsAdjustsOrDropsEachValue) {
  // Lengths around the limit of 255 characters: 255 must pass whole, while a reported value of 300
  // and an override of 263 must both come out cut to 255.
  const std::string long255(255, 'L');
  const std::string long300(300, 'M');
  const std::string override263(263, 'O');
  struct Case {
    const char *name;
    const char *board;
    BatteryPropertyIndex index;
    Json reported;  // null: the battery lacks the property
    // A null pointer means no override at all, whereas "" is an override that is empty: that one
    // still replaces the reported 6120 and leaves the entry invalid.
    const char *overrideValue;
    u8 valid;
    std::string value;
    // Expected g->designCycleCountOverride: the count in force when it is above 300 (500 after
    // raising, 1000 as read), 0 when the count is 300, not a number or not reported, and -1 after
    // a rejected pack serial.
    i32 designCycleOverride;
  } const cases[] = {
      {"300 cycles on a 300-to-500 board", kRaisedBoard, kBatteryDesignCycleCount, "300", nullptr,
       1, "500", 500},
      {"300 cycles with trailing blanks on a 300-to-500 board", kRaisedBoard,
       kBatteryDesignCycleCount, "300  ", nullptr, 1, "500", 500},
      {"300 cycles on the start of a 300-to-500 board", kRaisedBoardStart, kBatteryDesignCycleCount,
       "300", nullptr, 1, "300", 0},
      {"300 cycles on another board", kOtherBoard, kBatteryDesignCycleCount, "300", nullptr, 1,
       "300", 0},
      {"more than 300 cycles", kOtherBoard, kBatteryDesignCycleCount, "1000 ", nullptr, 1, "1000",
       1000},
      {"non-numeric cycles on a 300-cycle board", k300CycleBoard, kBatteryDesignCycleCount,
       "unknown", nullptr, 1, "300", 0},
      {"non-numeric cycles on another board", kOtherBoard, kBatteryDesignCycleCount, "unknown",
       nullptr, 1, "unknown", 0},
      {"max capacity 0, then a value",
       kOtherBoard,
       kBatteryMaxCapacity,
       {{"reads", {"0", "5400"}}},
       nullptr,
       1,
       "5400",
       0},
      {"max capacity 0 twice",
       kOtherBoard,
       kBatteryMaxCapacity,
       {{"reads", {"0", "0"}}},
       nullptr,
       1,
       "0",
       0},
      {"max capacity 0, then a failed read",
       kOtherBoard,
       kBatteryMaxCapacity,
       {{"reads", {"0", {{"status", "0x8000000E"}}}}},
       nullptr,
       0,
       "",
       0},
      {"max capacity 0, then nothing",
       kOtherBoard,
       kBatteryMaxCapacity,
       {{"reads", {"0", ""}}},
       nullptr,
       0,
       "",
       0},
      {"5000 charge cycles", kOtherBoard, kBatteryCycleCount, "5000", nullptr, 1, "5000", 0},
      {"5001 charge cycles", kOtherBoard, kBatteryCycleCount, "5001", nullptr, 0, "", 0},
      {"30 digits of charge cycles", kOtherBoard, kBatteryCycleCount,
       "123456789012345678901234567890", nullptr, 0, "", 0},
      {"pack serial", kOtherBoard, kBatteryPackSerial, "W8123", nullptr, 1, "W8123", 0},
      {"pack serial with a leading blank", kOtherBoard, kBatteryPackSerial, " W8123", nullptr, 0,
       "", -1},
      {"pack serial with a leading dash", kOtherBoard, kBatteryPackSerial, "-W8123", nullptr, 0, "",
       -1},
      {"32768", kOtherBoard, kBatteryVoltage, "32768", nullptr, 0, "Error", 0},
      {"-32768", kOtherBoard, kBatteryAmperage, "-32768", nullptr, 0, "Error", 0},
      {"trailing blanks", kOtherBoard, kBatteryManufacturer, "Vek  \t ", nullptr, 1, "Vek", 0},
      {"only blanks", kOtherBoard, kBatteryManufacturer, "   ", nullptr, 1, " ", 0},
      {"?", kOtherBoard, kBatteryManufacturer, "?", nullptr, 0, "", 0},
      {"a failed read",
       kOtherBoard,
       kBatteryManufacturer,
       {{"status", "0x80000003"}, {"value", "Vek"}},
       nullptr,
       0,
       "",
       0},
      {"a missing property", kOtherBoard, kBatteryManufacturer, nullptr, nullptr, 0, "", 0},
      {"255 characters", kOtherBoard, kBatteryDeviceName, long255, nullptr, 1, long255, 0},
      {"300 characters, cut", kOtherBoard, kBatteryDeviceName, long300, nullptr, 1,
       std::string(255, 'M'), 0},
      {"an override named after the property", kOtherBoard, kBatteryCapacity, "6120", "4321", 1,
       "4321", 0},
      {"an override of 263 characters, cut", kOtherBoard, kBatteryDeviceName, "bq20z451",
       override263.c_str(), 1, std::string(255, 'O'), 0},
      {"an empty override", kOtherBoard, kBatteryCapacity, "6120", "", 0, "", 0},
      {"an override of 32768", kOtherBoard, kBatteryCapacity, "6120", "32768", 0, "Error", 0},
      {"an override raised by the 300-to-500 rule", kRaisedBoard, kBatteryDesignCycleCount, "1000",
       "300", 1, "500", 500},
      {"an override of a property the battery lacks is not used", kOtherBoard, kBatteryCapacity,
       nullptr, "4321", 0, "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string property = NameOf(c.index);
    // Each battery also reports a reserve of 200, the control value that shows a rejected or
    // overridden entry does not disturb its neighbours.
    Json battery = {{"reserve", "200"}};
    // A null row leaves the property out of the fixture, which differs from reporting it empty.
    if (!c.reported.is_null()) battery[property] = c.reported;
    Boot(battery, Json::object(), c.board);
    // Placed between Boot and the read: earlier it would be lost with the old tool state, later it
    // would not be seen.
    if (c.overrideValue) AddOverride(property.c_str(), c.overrideValue);
    GetBatteryProperties();
    EXPECT_EQ(Entry(c.index).valid, c.valid);
    // c.value is a std::string, so this compares the text and not two addresses.
    EXPECT_EQ(Entry(c.index).value, c.value);
    EXPECT_EQ(g->designCycleCountOverride, c.designCycleOverride);
    EXPECT_EQ(Entry(kBatteryReserve).value, std::string("200")) << "the others read as usual";
  }
}

TEST_F(BatteryPropertiesTest, ARejectedPackSerialStillLetsTheOtherValuesIn) {
  // The design count of 1000 is there to set the override first; without it the -1 below would not
  // show that the rejected serial overwrites a count already taken.
  Boot({{"pack-serial-number", "-W8123"},
        {"design-cycle-count", "1000"},
        {"capacity", "6120"},
        {"manufacturer", "Vek"}});
  GetBatteryProperties();
  // The design count has index 6 and the pack serial 11, so the override first becomes 1000 and
  // then -1.
  EXPECT_EQ(g->designCycleCountOverride, -1) << "the pack serial reads after the design count";
  EXPECT_EQ(Entry(kBatteryPackSerial).valid, 0);
  EXPECT_STREQ(Entry(kBatteryManufacturer).value, "Vek");
  EXPECT_EQ(Entry(kBatteryManufacturer).valid, 1);
  EXPECT_STREQ(Entry(kBatteryCapacity).value, "6120");
  EXPECT_EQ(Entry(kBatteryCapacity).valid, 1);
  // A second read over a filled table must end the same way, which shows the result does not
  // depend on the override's starting value.
  GetBatteryProperties();
  EXPECT_EQ(g->designCycleCountOverride, -1) << "the design count raises it, the serial drops it";
}

TEST_F(BatteryPropertiesTest, NoBatteryHidesTheBatteryButNotTheAdapter) {
  Boot({{"max-capacity", "5400"}, {"reserve", "200"}, {"is-charging", "TRUE"}, {"capacity", "50"}},
       {{"is-charger-connected", "TRUE"}, {"ac-adapter-watt", "85"}});
  GetBatteryProperties();
  // Checked before the override is added, so the 0 further down is known to come from the override
  // and not from a battery that was never there.
  EXPECT_EQ(BatteryExists(), 1);
  AddOverride("no-battery", "1");
  // Reads again over the same state, so entries that were valid a moment ago have to be made
  // invalid, not just left unread.
  GetBatteryProperties();
  GetAdapterProperties();
  EXPECT_EQ(BatteryExists(), 0);
  EXPECT_EQ(Entry(kBatteryMaxCapacity).valid, 0);
  EXPECT_EQ(Entry(kBatteryReserve).valid, 0);
  EXPECT_EQ(Entry(kBatteryCharging).valid, 0);
  // The text of an entry outside the hidden ones remains readable; only its value is checked here,
  // not its valid flag.
  EXPECT_STREQ(Entry(kBatteryCapacity).value, "50");
  EXPECT_STREQ(g->adapterProperties[kAdapterChargerConnected].value, "TRUE");
  EXPECT_STREQ(g->adapterProperties[kAdapterWatt].value, "85");
  // The charger state comes from the adapter table, so it still reads as connected while the
  // battery counts as missing.
  EXPECT_EQ(ChargerConnected(), 1);
  std::vector<std::string> lines = testing_support::ConsoleLines();
  // The total for the whole test, over both reads and the existence checks, so a further read or
  // check above could change the number.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Forcing battery to show up as not existing"),
            3);
}

TEST_F(BatteryPropertiesTest, TheDeepTestEntryIsTheOverrideNeverTheBattery) {
  struct Case {
    const char *name;
    const char *overrideValue;
    u8 valid;
    const char *value;
  } const cases[] = {
      {"no override", nullptr, 0, ""},
      {"override 4", "4", 1, "4"},
      {"override of any text", "RA table", 1, "RA table"},
      {"empty override", "", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The battery reports a deep-test of 9 on purpose. No row expects that 9, so it would show up
    // at once if the entry were ever taken from the battery.
    Boot({{"deep-test", "9"}, {"reserve", "200"}});
    if (c.overrideValue) AddOverride("deep-test", c.overrideValue);
    GetBatteryProperties();
    EXPECT_EQ(Entry(kBatteryDeepTest).valid, c.valid);
    EXPECT_STREQ(Entry(kBatteryDeepTest).value, c.value);
  }
}

TEST_F(BatteryPropertiesTest, TheReadersTakeTheirEntriesInTheirOrder) {
  Boot({{"max-capacity", "5400"},
        {"capacity", "50"},
        {"cell-1-voltage", "4100"},
        {"cell-2-voltage", "4101"},
        {"cell-3-voltage", "4102"},
        {"manufacturer", "Vek"}},
       {{"is-charger-connected", "TRUE"},
        {"is-ac-led-controlable", "TRUE"},
        {"ac-adapter-watt", "85"},
        {"ac-adapter-rev", "0x1"},
        {"ac-adapter-serial", "A1"},
        {"ac-adapter-fc", "0x0085"}});
  // With verbose mode 2 and no debug selector the adapter reads are traced but successful battery
  // reads are not, so the console holds the adapter's lines alone.
  g->verboseMode = 2;
  GetAdapterProperties();
  // Fills only the entries of the drain reader. The manufacturer is reported by this battery too,
  // so its invalid entry shows that it was not asked for.
  GetBatteryDrainProperties();
  EXPECT_EQ(Entry(kBatteryManufacturer).valid, 0) << "the drain reader reads five entries";
  EXPECT_STREQ(Entry(kBatteryCell3Voltage).value, "4102");
  EXPECT_STREQ(Entry(kBatteryCapacity).value, "50");
  const std::vector<std::string> expected = {
      "GOT Adapter Property [is-charger-connected] val = [TRUE] 2 -1",
      "GOT Adapter Property [is-ac-led-controlable] val = [TRUE] 2 -1",
      "GOT Adapter Property [ac-adapter-watt] val = [85] 2 -1",
      "GOT Adapter Property [ac-adapter-rev] val = [0x1] 2 -1",
      "GOT Adapter Property [ac-adapter-serial] val = [A1] 2 -1",
      "GOT Adapter Property [ac-adapter-fc] val = [0x0085] 2 -1",
  };
  // Checks the adapter's reading order through its traces. The two numbers at the end of each are
  // the verbose mode and the debug selector, here 2 and -1.
  EXPECT_EQ(testing_support::ConsoleLines(), expected);
}

TEST_F(BatteryPropertiesTest, TheTracesFollowVerboseModeAndTheDebugSelector) {
  // Verbose 0 stays silent even with a selector set. Verbose 1 traces both reads, verbose 2 alone
  // only the failed one. Selector 8 is the manufacturer's index, yet device-name at 9 is traced as
  // well, so a set selector turns the traces on and does not filter them.
  struct Case {
    const char *name;
    u8 verbose;
    i32 debugIndex;
    std::vector<std::string> lines;
  } const cases[] = {
      {"quiet", 0, 3, {}},
      {"verbose 1",
       1,
       -1,
       {"Getting Property [manufacturer] 1 -1", "Battery property: [manufacturer} [Vek]",
        "GOT Battery Property [manufacturer] val = [Vek] 1 -1",
        "Getting Property [device-name] 1 -1",
        "Didn't get Property [device-name]: [] 80000003 "
        "-2147483645"}},
      {"verbose 2 without a selector",
       2,
       -1,
       {"Didn't get Property [device-name]: [] 80000003 -2147483645"}},
      {"verbose 2 with a selector",
       2,
       8,
       {"Getting Property [manufacturer] 2 8", "Battery property: [manufacturer} [Vek]",
        "GOT Battery Property [manufacturer] val = [Vek] 2 8", "Getting Property [device-name] 2 8",
        "Didn't get Property [device-name]: [] 80000003 -2147483645"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // One property that reads and one that fails with 0x80000003, so both kinds of trace appear.
    // The failure prints its status twice, in hex and as a signed number: 0x80000003 is
    // -2147483645 in 32 bits.
    Boot({{"manufacturer", "Vek"}, {"device-name", {{"status", "0x80000003"}}}});
    g->verboseMode = c.verbose;
    g->batteryDebugPropertyIndex = c.debugIndex;
    // Reads single entries directly, without the surrounding table read, so no Start or Done line
    // joins the expected traces.
    GetThisBatteryProperty(&g->batteryProperties[kBatteryManufacturer], g->batteryNode,
                           kBatteryManufacturer);
    GetThisBatteryProperty(&g->batteryProperties[kBatteryDeviceName], g->batteryNode,
                           kBatteryDeviceName);
    EXPECT_EQ(testing_support::ConsoleLines(), c.lines);
  }
}

TEST_F(BatteryPropertiesTest, TheWholeTableReadIsFramedUnderVerboseMode) {
  Boot({{"reserve", "200"}});
  // Set after Boot, so the lines come from the read below. Mode 2 keeps successful battery reads
  // quiet but reports failed ones.
  g->verboseMode = 2;
  GetBatteryChargingProperties();
  std::vector<std::string> lines = testing_support::ConsoleLines();
  // front() and back() need a list that is not empty, so the test stops here if the lines are
  // missing.
  ASSERT_GE(lines.size(), 2u);
  // The adapter was booted without properties, so its first read fails and leaves a line before
  // the battery table's Start line.
  EXPECT_EQ(lines.front(), "Didn't get Property [is-charger-connected]: [] 8000000e -2147483634")
      << "the adapter is read first";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Start GetBatteryPropertiesCommon"), 1);
  // Nothing may be traced after the Done line, so the battery table is the last thing this reader
  // handles.
  EXPECT_EQ(lines.back(), "Done GetBatteryPropertiesCommon");
}

TEST_F(BatteryPropertiesTest, TheTextHelpersSayNaForWhatDidNotRead) {
  Boot({{"manufacturer", "Vek"}}, {{"ac-adapter-watt", "85"}});
  GetBatteryProperties();
  GetAdapterProperties();
  char out[256];
  EXPECT_EQ(GetBatteryPropertyStr(out, kBatteryManufacturer), 1);
  EXPECT_STREQ(out, "Vek");
  // The battery was booted without a device name. The helper returns 0 and still writes a text, so
  // a caller can print the buffer without looking at the result.
  EXPECT_EQ(GetBatteryPropertyStr(out, kBatteryDeviceName), 0);
  EXPECT_STREQ(out, "n/a");
  // The table has 37 entries, 0 to 36, so this is the first index beyond it; the helper must
  // answer n/a here too.
  EXPECT_EQ(GetBatteryPropertyStr(out, 37), 0) << "past the table";
  EXPECT_STREQ(out, "n/a");
  EXPECT_EQ(GetAdapterPropertyStr(out, kAdapterWatt), 1);
  EXPECT_STREQ(out, "85");
  EXPECT_EQ(GetAdapterPropertyStr(out, 6), 0) << "the unnamed entry";
  EXPECT_STREQ(out, "n/a");

  // Only one colon goes, and only from the end: "a::" keeps its first colon, a label without one
  // is copied unchanged, and ":" and "" both end as an empty text.
  const struct {
    const char *label;
    const char *expected;
  } labels[] = {
      {"Cycle Count:", "Cycle Count"},
      {"Cycle Count", "Cycle Count"},
      {"a::", "a:"},
      {":", ""},
      {"", ""},
  };
  for (const auto &l : labels) {
    CopyRemoveLastColon(out, l.label);
    EXPECT_STREQ(out, l.expected) << l.label;
  }
}

TEST_F(BatteryPropertiesTest, ADataCollectionStringIsOneBatteryDataLine) {
  // Boots with no properties at all: the label and value are handed over directly, so the line
  // does not depend on anything the battery reports.
  Boot(Json::object());
  SetDataCollectionString("Pack Lot Code:", "A12");
  // The label loses its colon on the way. The text holds seven columns joined by six tabs, and the
  // 28 tabs of padding bring the line to 34 tabs, or 35 columns.
  EXPECT_EQ(
      std::string(g->logLineBuffer),
      "DATA\tBattery\t\tBattery\tPack Lot Code\tUnit_String\tA12" + std::string(28, '\t') + "\n");
}

}  // namespace
