// The first-look walk on machines built in the test: what each class fills,
// the rules of the drives, sensors, processors, graphics, keyboards and the
// logic board, the capacities, and what a later walk keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FirstLookProfile.h"
#include "PackageTable.h"
#include "ProfileDump.h"
#include "ProfileTestSupport.h"

namespace {

using emu::Json;

// A board no list of the walk names, and the workstation of the core-count list.
constexpr char kDesktopModel[] = "Kova14,2";
// Reported core counts and video memory sizes pass through unchanged on this board.
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";
constexpr char kWorkstationBoard[] = "Vek-E51C9A3D7F0B2468";
// Boards of the walk's own lists.
constexpr char kEightCoreBoard[] = "Vek-1C7E2A94";
// On this board a second ALV0 sensor takes over the record of the first instead of adding one.
constexpr char kAlv0Board[] = "Vek-0E6B3D9A";
// On this board a keyboard whose backlight property does not read is taken as backlit.
constexpr char kKeyboardBacklightBoard[] = "Vek-6D1A8F3C";

// Builds the fixture form of one device. Leaving out the properties gives a device that is merely
// present, which is enough for the camera.
Json Dev(const char *className, const Json &properties = Json::object()) {
  return {{"class", className}, {"properties", properties}};
}

// The devices with the ids "dev0", "dev1", ... by their place in the tree, as
// the expected tables name them.
Json NumberedDevices(Json devices) {
  // The list is taken by value, so the caller's devices stay without ids and can be walked again.
  // An id that is already set is kept.
  for (size_t i = 0; i < devices.size(); ++i)
    if (!devices[i].contains("id")) devices[i]["id"] = "dev" + std::to_string(i);
  return devices;
}

class FirstLookProfileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The host table goes back first, because the brand-string test points gCoreFunction at a
    // table in its own stack frame.
    testing_support::UseEmulatorHost();
    testing_support::FreeToolState();
  }

  // Boots a machine with these devices and walks it once.
  void Walk(const Json &devices, const char *board = kDesktopBoard,
            const char *model = kDesktopModel) {
    // A call to Walk boots a machine for its devices, so cases in a loop do not build on each
    // other. Tests of a later walk call FirstLookProfile again directly and keep the state of the
    // first.
    profile_test::BootProfileMachine(model, board, NumberedDevices(devices));
    InitSharedGlobals();
    FirstLookProfile();
  }

  // The value of one line of the profile dump; "<no line>" when there is none.
  static std::string Field(const std::string &name) {
    // The "=" belongs to the comparison, so a name that is merely the beginning of a longer one
    // does not match. The dump is rebuilt on each call and shows the state at that moment.
    for (const std::string &line : profile_dump::DumpProfile())
      if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
    return "<no line>";
  }
};

// One device of every class the walk knows, each property with its own text.
Json EveryClassMachine() {
  // The order matters: NumberedDevices turns the place in this list into the id, so the battery is
  // dev0 and the display dev23. A device inserted in the middle shifts the expected nodes behind
  // it. The HCU stands before the MLB with another version, which shows that the logic board's
  // version replaces it.
  return Json::array({
      Dev("Battery", {{"smart-battery-serial-number", "W80123ABC"}}),
      Dev("Product", {{"serial-number", "VK0123456789"}}),
      Dev("ACAdapterPort", {{"ac-adapter-watt", "85"}}),
      Dev("VideoController", {{"location", "PCIe Slot 1"},
                              {"vendor", "Nvidia"},
                              {"model", "G94"},
                              {"serial-number", "GS-1"},
                              {"vram-size", "512"},
                              {"firmware-version", "62.94.2B"}}),
      Dev("SDCardReader", {{"vendor", "Vek"},
                           {"model", "Card Reader"},
                           {"type", "SD"},
                           {"firmware-version", "3.00"},
                           {"location", "internal-media-reader"},
                           {"usb-serial-number", "000000000820"}}),
      Dev("Processor", {{"location", "Processor"},
                        {"vendor", "GenuineIntel"},
                        {"family", "6"},
                        {"model", "23"},
                        {"ptype", "2"},
                        {"signature", "0x10676"},
                        {"max-speed", "2660"},
                        {"speed", "2394"},
                        {"number-of-cores", "4"},
                        {"logical-cores", "8"},
                        {"total-l2-cache-size", "6144"},
                        {"l2-cache-size", "3072"},
                        {"l3-cache-size", "8192"}}),
      Dev("Sensor", {{"location", "TC0P"},
                     {"type", "Temperature"},
                     {"reading", "48"},
                     {"high-limit", "100"},
                     {"low-limit", "10"}}),
      Dev("Thunderbolt", {{"location", "TB0"}, {"is-edu", "TRUE"}}),
      Dev("FerrolinkPort", {{"location", "FL0"}, {"max-speed", "800"}}),
      Dev("USBPort", {{"location", "left"}, {"is-orlim-mouse-connected", "TRUE"}}),
      Dev("Pointer", {{"type", "Mouse"},
                      {"vendor", "Vek"},
                      {"model", "Vek Mouse"},
                      {"firmware-version", "0x0104"},
                      {"version", "1.4"}}),
      Dev("Motor", {{"location", "Exhaust"}, {"speed", "1200"}, {"max", "6000"}, {"min", "1000"}}),
      Dev("HCU", {{"version", "1.5f10"}}),
      Dev("MLB", {{"rom-version", "AB12.99Q.0047.B27"},
                  {"hcu-version", "1.5f12"},
                  {"mlb-serial-number", "C0241330ABCDE1234"}}),
      Dev("EthernetController", {{"location", "Ethernet"},
                                 {"mac-address", "00:11:22:33:44:55"},
                                 {"model", "BCM5701"},
                                 {"vendor", "Broadcom"}}),
      Dev("Memory", {{"type", "DDR3"},
                     {"vendor", "Vek"},
                     {"speed", "1600"},
                     {"serial-number", "0x12345678"},
                     {"rated-speed", "1333"},
                     {"location", "DIMM 1"},
                     {"size", "4 GB"},
                     {"mapped-size", "4096"},
                     {"ecc", "TRUE"}}),
      Dev("OpticalDrive", {{"location", "SATA 2"},
                           {"type", "DVD-RW"},
                           {"vendor", "Optiarc"},
                           {"model", "AD-5680H"},
                           {"version", "VA19"}}),
      Dev("HardDrive", {{"location", "SATA 0"},
                        {"type", "HDD"},
                        {"vendor", "Vek"},
                        {"speed", "7200"},
                        {"size", "1 TB"},
                        {"capacity", "1000204886016"},
                        {"model", "Vek HD1000"},
                        {"serial-number", "WD-123"},
                        {"smart-status", "Verified"},
                        {"version", "01.01A01"},
                        {"supported-device", "TRUE"},
                        {"is-meshvol", "TRUE"}}),
      Dev("Keyboard", {{"firmware-version", "0x0320"},
                       {"is-backlit", "TRUE"},
                       {"is-built-in", "FALSE"},
                       {"layout", "US"},
                       {"bcountrycode", "12"},
                       {"country-code", "33"},
                       {"language", "English"},
                       {"product-id", "0x0262"},
                       {"type", "ANSI"}}),
      Dev("Camera"),
      Dev("Bluetooth", {{"version", "4.0"}}),
      Dev("Nimbet"),
      Dev("Chipset", {{"vendor-id", "0x10DE"},
                      {"location", "MCP"},
                      {"revision-id", "0xB1"},
                      {"name", "MCP79"},
                      {"nvidia-vid", "0x0A"}}),
      Dev("Display", {{"location", "internal"},
                      {"vendor", "Vek"},
                      {"is-clamshell-closed", "TRUE"},
                      {"model", "Panel"},
                      {"manufacture-year", "2012"},
                      {"manufacture-week", "38"},
                      {"serial-number", "DSP1"},
                      {"edid-checksum", "0x5A"},
                      {"displayport-firmware-version", "1.2"}}),
      Dev("LED", {{"location", "front"}}),
  });
}

// Besides plain copies, the table holds derived values. Max speed 2660 is shortened to "266" and
// speed 2394 to "239". The ROM version AB12.99Q.0047.B27 gives major 47, minor 27 and a short form
// without its second field. The 17-character serial gives the code DE12 from its 12th to 15th
// characters. The keyboard has both country properties, and "country-code" wins with 33.
TEST_F(FirstLookProfileTest, EachClassFillsItsRecordFromItsProperties) {
  Walk(EveryClassMachine());
  struct Line {
    // Names are the dump's own line names and values are text, so numbers, flags and pointers are
    // all compared in their written form.
    const char *name, *value;
  } const lines[] = {
      {"batteryNode", "dev0"},
      {"batterySerialNumber", "W80123ABC"},
      {"systemSerialNumber", "VK0123456789"},
      {"adapterNode", "dev2"},
      {"gpuCount", "1"},
      {"gpus[0].node", "dev3"},
      {"gpus[0].location", "PCIe Slot 1"},
      {"gpus[0].vendor", "Nvidia"},
      {"gpus[0].chipCode", "G94"},
      {"gpus[0].serialNumber", "GS-1"},
      {"gpus[0].vramText", "512"},
      {"gpus[0].firmware", "62.94.2B"},
      {"gpus[0].testStatus", "0"},
      {"sdCardReader.present", "1"},
      {"sdCardReaderNode", "dev4"},
      {"sdCardReader.vendor", "Vek"},
      {"sdCardReader.model", "Card Reader"},
      {"sdCardReader.type", "SD"},
      {"sdCardReader.firmwareVersion", "3.00"},
      {"sdCardReader.location", "internal-media-reader"},
      {"sdCardReader.usbSerialNumber", "000000000820"},
      {"processorCount", "1"},
      {"processors[0].node", "dev5"},
      {"processors[0].testStatus", "-1"},
      {"processors[0].location", "Processor"},
      {"processors[0].family", "6"},
      {"processors[0].model", "23"},
      {"processors[0].signature", "0x10676"},
      {"processors[0].adjustedMaxSpeed", "266"},
      {"processors[0].speed", "2394"},
      {"processors[0].adjustedSpeed", "239"},
      {"processors[0].cores", "4"},
      {"processors[0].totalL2", "6144"},
      {"processors[0].l2Cache", "3072"},
      {"processors[0].l3Cache", "8192"},
      {"maxSpeedMHz", "2660"},
      {"processorSpeedMHz", "266"},
      {"cpuType", "2"},
      {"cpuModel", "23"},
      {"logicalCores", "8"},
      {"coresPerProcessor", "4"},
      {"processorVendor", "GenuineIntel"},
      {"processorBrandString", ""},
      {"sensorCount", "1"},
      {"sensors[0].node", "dev6"},
      {"sensors[0].key", "TC0P"},
      {"sensors[0].valueText", "48"},
      {"sensors[0].highLimitText", "100"},
      {"sensors[0].lowLimitText", "10"},
      {"sensors[0].typeText", "Temperature"},
      {"sensors[0].testStatus", "-1"},
      {"temperatureSensors", "sensors[0]"},
      {"hasThunderbolt", "1"},
      {"thunderboltIsEdu", "1"},
      {"serialBusPortCount", "1"},
      {"serialBusPorts[0].node", "dev8"},
      {"serialBusPorts[0].location", "FL0"},
      {"serialBusPorts[0].maxSpeed", "800"},
      {"usbPortCount", "1"},
      {"usbPorts[0].node", "dev9"},
      {"usbPorts[0].location", "left"},
      {"usbPorts[0].mouseConnected", "1"},
      {"pointerDeviceCount", "1"},
      {"pointerDevices[0].node", "dev10"},
      {"pointerDevices[0].type", "Mouse"},
      {"pointerDevices[0].vendor", "Vek"},
      {"pointerDevices[0].model", "Vek Mouse"},
      {"pointerDevices[0].firmwareVersion", "0x0104"},
      {"pointerDevices[0].version", "1.4"},
      {"mouseCount", "1"},
      {"hasTrackpad", "0"},
      {"fanCount", "1"},
      {"fans[0].node", "dev11"},
      {"fans[0].location", "Exhaust"},
      {"fans[0].speedText", "1200"},
      {"fans[0].maxSpeedText", "6000"},
      {"fans[0].minSpeedText", "1000"},
      {"fans[0].testStatus", "-1"},
      {"hcuVersion", "1.5f12"},
      {"bootRomVersion", "AB12.99Q.0047.B27"},
      {"bootRomMajor", "47"},
      {"bootRomMinor", "27"},
      {"bootRomShortVersion", "AB12.0047.B27"},
      {"developmentRom", "0"},
      {"logicBoardSerial", "C0241330ABCDE1234"},
      {"logicBoardConfigCode", "DE12"},
      {"ethernetCount", "1"},
      {"ethernetControllers[0].node", "dev14"},
      {"ethernetControllers[0].testStatus", "-1"},
      {"ethernetControllers[0].location", "Ethernet"},
      {"ethernetControllers[0].hardwareAddress", "00:11:22:33:44:55"},
      {"ethernetControllers[0].model", "BCM5701"},
      {"ethernetControllers[0].vendor", "Broadcom"},
      {"memoryModuleCount", "1"},
      {"memoryModules[0].node", "dev15"},
      {"memoryModules[0].present", "1"},
      {"memoryModules[0].testStatus", "-1"},
      {"memoryModules[0].type", "DDR3"},
      {"memoryModules[0].vendor", "Vek"},
      {"memoryModules[0].speed", "1600"},
      {"memoryModules[0].serialNumber", "0x12345678"},
      {"memoryModules[0].ratedSpeed", "1333"},
      {"memoryModules[0].location", "DIMM 1"},
      {"memoryModules[0].size", "4 GB"},
      {"memoryModules[0].mappedSize", "4096"},
      {"memoryModules[0].ecc", "1"},
      {"totalMemoryMB", "4096"},
      {"opticalDriveCount", "1"},
      {"opticalDrives[0].node", "dev16"},
      {"opticalDrives[0].location", "SATA 2"},
      {"opticalDrives[0].mediumType", "DVD-RW"},
      {"opticalDrives[0].vendor", "Optiarc"},
      {"opticalDrives[0].model", "AD-5680H"},
      {"opticalDrives[0].firmwareVersion", "VA19"},
      {"opticalDrives[0].slotIndex", "0"},
      {"opticalDrives[0].testStatus", "0"},
      {"hardDriveCount", "1"},
      {"hardDrives[0].node", "dev17"},
      {"hardDrives[0].slotIndex", "0"},
      {"hardDrives[0].testStatus", "-1"},
      {"hardDrives[0].location", "SATA 0"},
      {"hardDrives[0].mediumType", "HDD"},
      {"hardDrives[0].vendor", "Vek"},
      {"hardDrives[0].speed", "7200"},
      {"hardDrives[0].size", "1 TB"},
      {"hardDrives[0].capacity", "1000204886016"},
      {"hardDrives[0].model", "Vek HD1000"},
      {"hardDrives[0].serialNumber", "WD-123"},
      {"hardDrives[0].smartStatus", "Verified"},
      {"hardDrives[0].firmwareVersion", "01.01A01"},
      {"hardDrives[0].supportedDeviceRead", "1"},
      {"hardDrives[0].supportedDevice", "2"},
      {"hardDrives[0].compoundFlag", "1"},
      {"hardDrives[0].behindSas", "0"},
      {"hardDrives[0].raidMember", "0"},
      {"allDrivesSas", "0"},
      {"driveRaidState", "0"},
      {"keyboardCount", "1"},
      {"keyboards[0].node", "dev18"},
      {"keyboards[0].firmwareVersion", "0x0320"},
      {"keyboards[0].backlitText", "TRUE"},
      {"keyboards[0].builtInText", "FALSE"},
      {"keyboards[0].layout", "US"},
      {"keyboards[0].countryCode", "33"},
      {"keyboards[0].language", "English"},
      {"keyboards[0].productId", "0x0262"},
      {"keyboards[0].type", "ANSI"},
      {"backlitKeyboardCount", "1"},
      {"hasCamera", "1"},
      {"hasBluetooth", "1"},
      {"bluetoothVersion", "4.0"},
      {"hasWireless", "1"},
      {"chipset.present", "1"},
      {"chipset.node", "dev22"},
      {"chipset.vendorId", "0x10DE"},
      {"chipset.location", "MCP"},
      {"chipset.revisionId", "0xB1"},
      {"chipset.name", "MCP79"},
      {"chipset.gpuVendorId", "0x0A"},
      {"displayCount", "1"},
      {"displays[0].node", "dev23"},
      {"displays[0].location", "internal"},
      {"displays[0].vendor", "Vek"},
      {"displays[0].clamshellText", "TRUE"},
      {"displays[0].clamshellClosed", "1"},
      {"displays[0].model", "Panel"},
      {"displays[0].year", "2012"},
      {"displays[0].week", "38"},
      {"displays[0].serialNumber", "DSP1"},
      {"displays[0].edidChecksum", "0x5A"},
      {"displays[0].portFirmware", "1.2"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists all wrong fields by name.
  for (const Line &line : lines) EXPECT_EQ(Field(line.name), line.value) << line.name;
  // The walk ends with the data-collection set-up.
  EXPECT_EQ(g->logNamed, 1);
}

// The second walk runs on the state of the first. Counts must not grow, totals such as
// totalMemoryMB must not add up twice, and shortened texts must not be shortened again.
TEST_F(FirstLookProfileTest, TwoWalksOverTheSameDevicesGiveTheSameProfile) {
  Walk(EveryClassMachine());
  std::vector<std::string> first = profile_dump::DumpProfile();
  FirstLookProfile();
  EXPECT_EQ(profile_dump::DumpProfile(), first);
}

// The readings and limits change 60 seconds in, and a third sensor appears after 30. The second
// walk must refresh the sensor's reading from 48 to 52 and the fan's speed from 1200 to 1500,
// leave both limits at 100 although the devices now say 90, and append the new sensor behind the
// existing records.
TEST_F(FirstLookProfileTest, ALaterWalkKeepsSensorAndFanRecordsAndTakesOnlyTheirReadings) {
  Json later = {{"value", "48"}, {"changes", {{{"at", 60}, {"value", "52"}}}}};
  Json laterLimit = {{"value", "100"}, {"changes", {{{"at", 60}, {"value", "90"}}}}};
  Json laterSpeed = {{"value", "1200"}, {"changes", {{{"at", 60}, {"value", "1500"}}}}};
  Json devices = Json::array({
      Dev("Sensor", {{"location", "TC0P"}, {"reading", later}, {"high-limit", laterLimit}}),
      Dev("Motor", {{"location", "Exhaust"}, {"speed", laterSpeed}, {"max", laterLimit}}),
      Dev("Sensor", {{"location", "TG0P"}, {"reading", "40"}}),
      {{"class", "Sensor"}, {"appearsAt", 30}, {"properties", {{"location", "TC1P"}}}},
  });
  devices[3]["properties"]["reading"] = "41";
  Walk(devices);
  // TC1P has not appeared yet, so the first walk finds two of the three sensors.
  ASSERT_EQ(g->sensorCount, 2u);
  ASSERT_EQ(g->fanCount, 1u);

  // 61 seconds go past both the appearance at 30 and the changes at 60.
  emu::AdvanceClock(61);
  FirstLookProfile();
  EXPECT_EQ(Field("sensorCount"), "3");
  EXPECT_EQ(Field("sensors[0].node"), "dev0");
  EXPECT_EQ(Field("sensors[0].valueText"), "52");
  EXPECT_EQ(Field("sensors[0].highLimitText"), "100");
  // The second sensor is dev2 because the fan between the two sensors took the number dev1.
  EXPECT_EQ(Field("sensors[1].node"), "dev2");
  EXPECT_EQ(Field("sensors[1].valueText"), "40");
  EXPECT_EQ(Field("sensors[2].node"), "dev3");
  EXPECT_EQ(Field("sensors[2].key"), "TC1P");
  EXPECT_EQ(Field("temperatureSensors"), "sensors[0],sensors[1],sensors[2]");
  EXPECT_EQ(Field("fanCount"), "1");
  EXPECT_EQ(Field("fans[0].speedText"), "1500");
  EXPECT_EQ(Field("fans[0].maxSpeedText"), "100");
}

// Type decides. The virtual entry and DIMM 3, which has no type, are not counted, and their 1024
// and 2048 stay out of the total. DIMM 2 has a type but no mapped size: it counts as a module and
// adds nothing, so the total is the 4096 of DIMM 1.
TEST_F(FirstLookProfileTest, VirtualMemoryIsNoModuleAndAddsNothing) {
  Walk(Json::array({
      Dev("Memory", {{"type", "virtual"}, {"location", "VM"}, {"mapped-size", "1024"}}),
      Dev("Memory", {{"type", "DDR3"}, {"location", "DIMM 1"}, {"mapped-size", "4096"}}),
      Dev("Memory", {{"type", "DDR3"}, {"location", "DIMM 2"}}),
      Dev("Memory", {{"location", "DIMM 3"}, {"mapped-size", "2048"}}),
  }));
  EXPECT_EQ(Field("memoryModuleCount"), "2");
  EXPECT_EQ(Field("memoryModules[0].location"), "DIMM 1");
  EXPECT_EQ(Field("memoryModules[1].location"), "DIMM 2");
  EXPECT_EQ(Field("memoryModules[1].mappedSize"), "");
  EXPECT_EQ(Field("totalMemoryMB"), "4096");
}

// ---- Drives ---------------------------------------------------------------------

bool RecordIsClear(const DriveRecord &record) {
  // A static object starts zeroed, and memcmp looks at the whole record, so a leftover in a field
  // that the dump does not print is found as well.
  static const DriveRecord kClear = {};
  return std::memcmp(&record, &kClear, sizeof record) == 0;
}

// The drive is reported under the class HardDrive, and its type text moves it to the optical
// drives even though it has a SMART status. The move must take the properties along, trim the
// serial from " OP1 " to "OP1", start the slot index at 0 in the new array and leave the
// hard-drive slot it had used empty.
TEST_F(FirstLookProfileTest, ACombinationDriveBecomesAnOpticalDriveWithItsProperties) {
  Walk(Json::array({
      Dev("HardDrive", {{"type", "HDD"}, {"location", "SATA 0"}, {"smart-status", "Verified"}}),
      Dev("HardDrive", {{"type", "DVD-CDRW"},
                        {"location", "SATA 1"},
                        {"vendor", "Optiarc"},
                        {"serial-number", " OP1 "},
                        {"smart-status", "Verified"}}),
  }));
  EXPECT_EQ(Field("hardDriveCount"), "1");
  EXPECT_EQ(Field("hardDrives[0].mediumType"), "HDD");
  EXPECT_TRUE(RecordIsClear(g->hardDrives[1]));
  EXPECT_EQ(Field("opticalDriveCount"), "1");
  EXPECT_EQ(Field("opticalDrives[0].node"), "dev1");
  EXPECT_EQ(Field("opticalDrives[0].mediumType"), "DVD-CDRW");
  EXPECT_EQ(Field("opticalDrives[0].location"), "SATA 1");
  EXPECT_EQ(Field("opticalDrives[0].vendor"), "Optiarc");
  EXPECT_EQ(Field("opticalDrives[0].serialNumber"), "OP1");
  EXPECT_EQ(Field("opticalDrives[0].slotIndex"), "0");
  EXPECT_EQ(Field("opticalDrives[0].testStatus"), "0");
}

// The first drive is dropped, and the second then takes slot 0. The vendor "Gone" must not show
// through there, since the second drive has no vendor of its own. The RAID state stays at -1
// because no RAID property was read.
TEST_F(FirstLookProfileTest, ADriveWithoutTypeStaysOnlyWithASmartStatus) {
  Walk(Json::array({
      Dev("HardDrive", {{"location", "SATA 0"}, {"vendor", "Gone"}}),
      Dev("HardDrive", {{"location", "SATA 1"}, {"smart-status", "Verified"}}),
  }));
  EXPECT_EQ(Field("hardDriveCount"), "1");
  EXPECT_EQ(Field("hardDrives[0].node"), "dev1");
  EXPECT_EQ(Field("hardDrives[0].slotIndex"), "0");
  EXPECT_EQ(Field("hardDrives[0].vendor"), "");
  EXPECT_EQ(Field("hardDrives[0].smartStatus"), "Verified");
  EXPECT_TRUE(RecordIsClear(g->hardDrives[1]));
  EXPECT_EQ(Field("driveRaidState"), "-1");
}

TEST_F(FirstLookProfileTest, TheRaidStateFollowsTheDrivesRaidProperties) {
  // Two results are checked: raidMember belongs to the single drive, driveRaidState to the
  // machine. They can differ: a drive that is controlled but not in software RAID is a member
  // while the state is 0. A mixed pair gives 0 in either order, and -1 means that nothing was
  // read.
  struct Case {
    const char *name;
    std::vector<Json> drives;  // properties beside the SMART status
    i32 state;
    std::vector<u8> members;
  } const cases[] = {
      {"one controlled", {{{"is-raid-controlled", "TRUE"}}}, 1, {1}},
      {"true then false",
       {{{"is-raid-controlled", "TRUE"}}, {{"is-raid-controlled", "FALSE"}}},
       0,
       {1, 0}},
      {"false then true",
       {{{"is-raid-controlled", "FALSE"}}, {{"is-raid-controlled", "TRUE"}}},
       0,
       {0, 1}},
      {"software", {{{"is-sw-raid", "YES"}}}, 1, {1}},
      {"controlled, not software",
       {{{"is-raid-controlled", "TRUE"}, {"is-sw-raid", "FALSE"}}},
       0,
       {1}},
      {"neither word", {{{"is-raid-controlled", "n/a"}}}, 0, {0}},
      {"unreadable", {{{"is-raid-controlled", "?"}}}, -1, {0}},
      {"no property", {Json::object()}, -1, {0}},
      {"a type reads", {{{"is-raid-controlled", "TRUE"}, {"type", "SSD"}}}, 0, {1}},
  };
  for (const Case &c : cases) {
    Json devices = Json::array();
    for (Json properties : c.drives) {
      // These drives mostly have no type, and without a SMART status the walk would drop them
      // before their RAID properties could be compared.
      properties["smart-status"] = "Verified";
      devices.push_back(Dev("HardDrive", properties));
    }
    Walk(devices);
    EXPECT_EQ(g->driveRaidState, c.state) << c.name;
    // The count is asserted first, so the loop below does not compare records that the walk did
    // not fill.
    ASSERT_EQ(g->hardDriveCount, c.members.size()) << c.name;
    for (size_t i = 0; i < c.members.size(); ++i)
      EXPECT_EQ(g->hardDrives[i].raidMember, c.members[i]) << c.name << " drive " << i;
  }
}

TEST_F(FirstLookProfileTest, AllDrivesSasHoldsOnlyWhileEveryLocationBeginsWithSAS) {
  struct Case {
    // A drive without a location does not break the machine-wide flag, although its own behindSas
    // stays 0. "SA 0" fails because it stops short of the full prefix, and a machine without
    // drives gives 0.
    std::vector<const char *> locations;  // null: no location
    u8 allSas;
  } const cases[] = {
      {{"SAS 0", "SAS 1"}, 1}, {{"SAS 0", "SATA 1"}, 0}, {{"SA 0"}, 0}, {{nullptr}, 1}, {{}, 0},
  };
  for (const Case &c : cases) {
    Json devices = Json::array();
    for (const char *location : c.locations) {
      Json properties = {{"type", "HDD"}};
      if (location) properties["location"] = location;
      devices.push_back(Dev("HardDrive", properties));
    }
    Walk(devices);
    EXPECT_EQ(g->allDrivesSas, c.allSas) << c.locations.size() << " drives";
    for (size_t i = 0; i < c.locations.size(); ++i) {
      // Works out the flag of the single drive from its location text, apart from the machine-wide
      // flag in the table.
      bool sas = c.locations[i] && std::strncmp(c.locations[i], "SAS", 3) == 0;
      EXPECT_EQ(g->hardDrives[i].behindSas, sas ? 1 : 0) << i;
    }
  }
}

TEST_F(FirstLookProfileTest, SerialAndFirmwareVersionLoseTheirBlanksAtBothEnds) {
  // Space characters are cut at the ends and a tab is kept: "\tX " loses its last character alone.
  // Blanks inside stay, and a text made up of blanks becomes empty.
  struct Case {
    const char *read, *stored;
  } const cases[] = {
      {"  ABC  ", "ABC"}, {"ABC", "ABC"}, {" A B ", "A B"}, {"   ", ""}, {"\tX ", "\tX"},
  };
  Json devices = Json::array();
  // One drive for each row. They all have a type, so the walk keeps them in order and the index
  // finds row and record alike.
  for (const Case &c : cases)
    devices.push_back(
        Dev("HardDrive", {{"type", "HDD"}, {"serial-number", c.read}, {"version", c.read}}));
  Walk(devices);
  ASSERT_EQ(g->hardDriveCount, std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_STREQ(g->hardDrives[i].serialNumber, cases[i].stored) << '"' << cases[i].read << '"';
    EXPECT_STREQ(g->hardDrives[i].firmwareVersion, cases[i].stored) << '"' << cases[i].read << '"';
  }
}

TEST_F(FirstLookProfileTest, DriveFlagsAreReadAsTruthValues) {
  struct Case {
    const char *supported, *meshvol;  // null: no property
    // supportedDevice has three values: 2 for true, 1 for false and 0 when nothing was read. "No"
    // therefore gives 1 and "?" gives 0. The compound flag has no such third value, so false and
    // unreadable both end at 0. "0x01" reads as true.
    u8 supportedRead, supportedClass, compound;
  } const cases[] = {
      {"TRUE", "TRUE", 1, 2, 1},   {"FALSE", "FALSE", 1, 1, 0}, {"No", "0x01", 1, 0, 1},
      {nullptr, nullptr, 0, 0, 0}, {"?", "?", 0, 0, 0},
  };
  Json devices = Json::array();
  for (const Case &c : cases) {
    Json properties = {{"type", "SSD"}};
    if (c.supported) properties["supported-device"] = c.supported;
    if (c.meshvol) properties["is-meshvol"] = c.meshvol;
    devices.push_back(Dev("HardDrive", properties));
  }
  Walk(devices);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(g->hardDrives[i].supportedDeviceRead, cases[i].supportedRead) << i;
    EXPECT_EQ(g->hardDrives[i].supportedDevice, cases[i].supportedClass) << i;
    EXPECT_EQ(g->hardDrives[i].compoundFlag, cases[i].compound) << i;
  }
}

// ---- Sensors --------------------------------------------------------------------

TEST_F(FirstLookProfileTest, TPCDIsNeverKeptAndMDTS0OnlyWithAReading) {
  // TPCD is dropped even with a reading. For mDTS0 a reading that fails with a status counts the
  // same as none. The rule holds for that exact name: mDTS1 stays without a reading, and so does
  // TC0P.
  struct Case {
    const char *name;
    Json devices;
    const char *keys;  // of the records in use
  } const cases[] = {
      {"TPCD", Json::array({Dev("Sensor", {{"location", "TPCD"}, {"reading", "50"}})}), ""},
      {"mDTS0 without reading", Json::array({Dev("Sensor", {{"location", "mDTS0"}})}), ""},
      {"mDTS0 with reading",
       Json::array({Dev("Sensor", {{"location", "mDTS0"}, {"reading", "55"}})}), "mDTS0"},
      {"others without reading",
       Json::array({Dev("Sensor", {{"location", "TPCD"}}), Dev("Sensor", {{"location", "mDTS0"}}),
                    Dev("Sensor", {{"location", "TC0P"}}),
                    Dev("Sensor", {{"location", "mDTS0"}, {"reading", {{"status", "0x80000007"}}}}),
                    Dev("Sensor", {{"location", "mDTS1"}})}),
       "TC0P,mDTS1"},
  };
  for (const Case &c : cases) {
    Walk(c.devices);
    std::string keys;
    // Joining the keys in array order also shows that a dropped sensor leaves no gap between the
    // ones that stay.
    for (u32 i = 0; i < g->sensorCount; ++i) keys += std::string(i ? "," : "") + g->sensors[i].key;
    EXPECT_EQ(keys, c.keys) << c.name;
    // The list of temperature sensors must be empty exactly when no record was kept, so it may not
    // point at a dropped one.
    EXPECT_EQ(Field("temperatureSensors").size() > 0, std::strlen(c.keys) > 0) << c.name;
  }
}

TEST_F(FirstLookProfileTest, OnTheListedBoardsALaterALV0DeviceStandsInForTheFirst) {
  Json devices = Json::array({
      Dev("Sensor", {{"location", "ALV0"}, {"reading", "100"}}),
      Dev("Sensor", {{"location", "TC0P"}, {"reading", "48"}}),
      Dev("Sensor", {{"location", "ALV0"}, {"reading", "300"}}),
  });
  // On the listed board the third device overwrites record 0, so node and reading become those of
  // dev2 while TC0P stays at index 1 and the count at 2.
  Walk(devices, kAlv0Board, "FolvaneRix1,1");
  EXPECT_EQ(Field("sensorCount"), "2");
  EXPECT_EQ(Field("sensors[0].key"), "ALV0");
  EXPECT_EQ(Field("sensors[0].node"), "dev2");
  EXPECT_EQ(Field("sensors[0].valueText"), "300");
  EXPECT_EQ(Field("sensors[1].key"), "TC0P");
  EXPECT_EQ(Field("alsSensor"), "sensors[0]");

  // The same devices on an ordinary board give three records. The first ALV0 keeps its reading of
  // 100, and alsSensor points to the later one.
  Walk(devices);
  EXPECT_EQ(Field("sensorCount"), "3");
  EXPECT_EQ(Field("sensors[0].valueText"), "100");
  EXPECT_EQ(Field("sensors[2].node"), "dev2");
  EXPECT_EQ(Field("alsSensor"), "sensors[2]");
}

TEST_F(FirstLookProfileTest, AnALV0AfterAnotherLightSensorIsGivenBackInsideTheArray) {
  Walk(Json::array({
           Dev("Sensor", {{"location", "ALSL"}, {"reading", "5"}}),
           Dev("Sensor", {{"location", "ALV0"}, {"reading", "7"}}),
       }),
       kAlv0Board, "FolvaneRix1,1");
  // The ALV0 was read into record 1 and then taken out of the count. ALSL remains the light sensor
  // in use.
  EXPECT_EQ(Field("sensorCount"), "1");
  EXPECT_EQ(Field("sensors[0].key"), "ALSL");
  EXPECT_EQ(Field("alsSensor"), "sensors[0]");
  // The remembered record is the one just given back, past the count.
  EXPECT_EQ(profile_dump::DeviceName(g->sensors[1].node), "dev1");
  EXPECT_STREQ(g->sensors[1].valueText, "7");
}

// ---- Graphics -------------------------------------------------------------------

TEST_F(FirstLookProfileTest, TheVideoMemoryTableReplacesTheSizeReadOnItsBoards) {
  // The replacement depends on the board, the chip name and the size read. On Vek-8F4C26D1 an M98
  // with 512 becomes 384, but with 256 it stays. On Vek-2E91B5A7 a size of 512 becomes 384 for
  // either chip, while 256 becomes 1024 for the Intel chip and stays for the G96.
  struct Case {
    // Chip names are compared with regard to case: on Vek-D6A83F20 "Intel HD 3000" turns 128 into
    // 288 and "intel HD 3000" leaves it.
    const char *board, *chip, *read;  // read null: no "vram-size"
    // An empty text has two sources: a row that blanks the size, as for the Intel chip on
    // Vek-4C8B1E67, or a size that did not read. In the second case the table supplies nothing,
    // even on a listed board.
    const char *expected;
  } const cases[] = {
      {"Vek-1C7E2A94", "G94", "256", "768"},
      {"Vek-3D58B0A6", "GMA", "32", "64"},
      {"Vek-A4F61C3B", "Intel GMA", "32", "64"},
      {"Vek-5B02D7E8", "G84", "128", "144"},
      {"Vek-C93A71F5", "M98", "256", "512"},
      {"Vek-8F4C26D1", "M98", "512", "384"},
      {"Vek-8F4C26D1", "M98", "256", "256"},
      {"Vek-8F4C26D1", "Intel HD", "5120", "5120"},
      {"Vek-2E91B5A7", "G96", "512", "384"},
      {"Vek-2E91B5A7", "Intel HD", "512", "384"},
      {"Vek-2E91B5A7", "Intel HD", "256", "1024"},
      {"Vek-2E91B5A7", "G96", "256", "256"},
      {"Vek-D6A83F20", "Intel HD 3000", "128", "288"},
      {"Vek-D6A83F20", "intel HD 3000", "128", "128"},
      {"Vek-D6A83F20", "GMA", "128", "128"},
      {"Vek-7A0D4E9C6B15F283", "Intel Iris", "1536", "1024"},
      {"Vek-4C8B1E67", "Intel GMA X3100", "144", ""},
      {"Vek-4C8B1E67", "X1600", "128", "128"},
      {"Vek-B37F0C52", "Intel", "64", ""},
      {kDesktopBoard, "Intel HD", "512", "512"},
      {kDesktopBoard, "G94", nullptr, ""},
      {"Vek-1C7E2A94", "G94", nullptr, ""},
      {"Vek-1C7E2A94", "G94", "?", ""},
  };
  for (const Case &c : cases) {
    // The location has to be there, because a graphics controller without one leaves its record
    // empty.
    Json properties = {{"location", "PCIe"}, {"model", c.chip}};
    if (c.read) properties["vram-size"] = c.read;
    Walk(Json::array({Dev("VideoController", properties)}), c.board);
    EXPECT_STREQ(g->gpus[0].vramText, c.expected)
        << c.board << " " << c.chip << " " << (c.read ? c.read : "(none)");
  }
}

// ---- Capacities and gates -------------------------------------------------------

TEST_F(FirstLookProfileTest, DevicesPastAClassCapacityArePassedOverUncounted) {
  struct Case {
    // The property that receives the running label "L0", "L1" and so on, and so tells which device
    // ended up in a record.
    const char *className, *property;
    // What the class needs besides the label to be counted, such as a type for memory and hard
    // drives.
    Json base;
    const char *array, *field, *count;
    u32 capacity;
  } const cases[] = {
      {"VideoController", "location", Json::object(), "gpus", "location", "gpuCount", kMaxGpus},
      {"Processor",
       "location",
       {{"max-speed", "2660"}},
       "processors",
       "location",
       "processorCount",
       kMaxProcessors},
      {"Memory",
       "location",
       {{"type", "DDR3"}},
       "memoryModules",
       "location",
       "memoryModuleCount",
       kMaxMemoryModules},
      {"Display", "location", Json::object(), "displays", "location", "displayCount", kMaxDisplays},
      {"HardDrive",
       "location",
       {{"type", "HDD"}},
       "hardDrives",
       "location",
       "hardDriveCount",
       kMaxHardDrives},
      {"OpticalDrive", "location", Json::object(), "opticalDrives", "location", "opticalDriveCount",
       kMaxOpticalDrives},
      {"Sensor", "location", Json::object(), "sensors", "key", "sensorCount", kMaxSensors},
      {"Motor", "location", Json::object(), "fans", "location", "fanCount", kMaxFans},
      {"USBPort", "location", Json::object(), "usbPorts", "location", "usbPortCount", kMaxUsbPorts},
      {"FerrolinkPort", "location", Json::object(), "serialBusPorts", "location",
       "serialBusPortCount", kMaxSerialBusPorts},
      {"Pointer", "type", Json::object(), "pointerDevices", "type", "pointerDeviceCount",
       kMaxPointerDevices},
      {"EthernetController", "location", Json::object(), "ethernetControllers", "location",
       "ethernetCount", kMaxEthernetControllers},
      {"Keyboard", "firmware-version", Json::object(), "keyboards", "firmwareVersion",
       "keyboardCount", kMaxKeyboards},
  };
  for (const Case &c : cases) {
    Json devices = Json::array();
    // The <= makes one device more than the array can hold.
    for (u32 i = 0; i <= c.capacity; ++i) {
      Json properties = c.base;
      properties[c.property] = "L" + std::to_string(i);
      devices.push_back(Dev(c.className, properties));
    }
    Walk(devices);
    // With a capacity of 4, for example, this names record 3, the last one in the array.
    std::string last = std::string(c.array) + "[" + std::to_string(c.capacity - 1) + "].";
    EXPECT_EQ(Field(c.count), std::to_string(c.capacity)) << c.className;
    // The last record must still hold its own device. The extra one would carry the label of the
    // capacity itself, such as "L4" for a capacity of 4.
    EXPECT_EQ(Field(last + c.field), "L" + std::to_string(c.capacity - 1)) << c.className;
    std::vector<std::string> lines = testing_support::ConsoleLines();
    std::string warning = std::string("Too many ") + c.className + " devices";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string &l) {
      // The position must be 0, so the warning has to begin the console line; what follows the
      // class name is left open.
      return l.find(warning) == 0;
    })) << c.className;
  }
}

TEST_F(FirstLookProfileTest, AGateThatDoesNotReadDropsTheDevice) {
  // A gate is the property a class must read before the walk uses the device. HardDrive is not in
  // this table, since its type and SMART status are covered by tests of their own.
  struct Case {
    const char *className;
    const char *field;  // dump line that counts the device
    const char *expected;
  } const cases[] = {
      // Counted before their gate: the record stays, empty.
      {"VideoController", "gpuCount", "1"},
      {"Processor", "processorCount", "1"},
      // No gate at all.
      {"Display", "displayCount", "1"},
      {"Keyboard", "keyboardCount", "1"},
      {"Sensor", "sensorCount", "0"},
      {"Motor", "fanCount", "0"},
      {"USBPort", "usbPortCount", "0"},
      {"FerrolinkPort", "serialBusPortCount", "0"},
      {"Pointer", "pointerDeviceCount", "0"},
      {"EthernetController", "ethernetCount", "0"},
      {"Memory", "memoryModuleCount", "0"},
      {"OpticalDrive", "opticalDriveCount", "0"},
      {"SDCardReader", "sdCardReader.present", "0"},
      {"Chipset", "chipset.present", "0"},
      {"Thunderbolt", "hasThunderbolt", "0"},
  };
  // Three forms of a value that does not count as read, and all of them must give the same result.
  for (const char *gate : {"", "?", "?none"}) {
    for (const Case &c : cases) {
      // The four gate properties go to every class alike, and the model stays readable. A device
      // that is dropped is therefore dropped for its gate and not for want of other data.
      Json properties = {{"location", gate},
                         {"vendor", gate},
                         {"type", gate},
                         {"vendor-id", gate},
                         {"model", "M"}};
      Walk(Json::array({Dev(c.className, properties)}));
      EXPECT_EQ(Field(c.field), c.expected) << c.className << " gate \"" << gate << '"';
    }
  }
  // Here the location is missing altogether. The controller is counted, but its node stays unset
  // and the readable model "G94" is not taken over.
  Walk(Json::array({Dev("VideoController", {{"model", "G94"}, {"vram-size", "256"}})}));
  EXPECT_EQ(Field("gpus[0].node"), "none");
  EXPECT_EQ(Field("gpus[0].chipCode"), "");
}

// ---- Processors -----------------------------------------------------------------

TEST_F(FirstLookProfileTest, TheFirstPackageWithAMaxSpeedSetsTheMachineWideValues) {
  Walk(Json::array({
      Dev("Processor", {{"location", "Processor"}, {"number-of-cores", "4"}}),
      Dev("Processor", {{"location", "Processor1"},
                        {"max-speed", "2660"},
                        {"ptype", "2"},
                        {"logical-cores", "8"},
                        {"model", "23"},
                        {"vendor", "GenuineIntel"},
                        {"number-of-cores", "6"}}),
      Dev("Processor", {{"location", "Processor2"},
                        {"max-speed", "3200"},
                        {"ptype", "3"},
                        {"logical-cores", "16"},
                        {"model", "26"},
                        {"vendor", "Other"},
                        {"speed", "3200"}}),
  }));
  EXPECT_EQ(Field("processorCount"), "3");
  // Node and test status are set together with the maximum speed, so this record keeps "none" and
  // 0 while the next has dev1 and -1.
  EXPECT_EQ(Field("processors[0].node"), "none");
  EXPECT_EQ(Field("processors[0].testStatus"), "0");
  EXPECT_EQ(Field("processors[0].location"), "Processor");
  EXPECT_EQ(Field("processors[0].adjustedMaxSpeed"), "");
  EXPECT_EQ(Field("processors[1].node"), "dev1");
  EXPECT_EQ(Field("processors[1].testStatus"), "-1");
  EXPECT_EQ(Field("processors[1].adjustedMaxSpeed"), "266");
  // The shortened speeds belong to the package, so the third shows its own 3200 as "320" although
  // the machine-wide values come from the second.
  EXPECT_EQ(Field("processors[2].adjustedMaxSpeed"), "320");
  EXPECT_EQ(Field("processors[2].adjustedSpeed"), "320");
  EXPECT_EQ(Field("maxSpeedMHz"), "2660");
  EXPECT_EQ(Field("processorSpeedMHz"), "266");
  EXPECT_EQ(Field("cpuType"), "2");
  EXPECT_EQ(Field("logicalCores"), "8");
  EXPECT_EQ(Field("cpuModel"), "23");
  EXPECT_EQ(Field("processorVendor"), "GenuineIntel");
  // The last package that has a core count.
  EXPECT_EQ(Field("coresPerProcessor"), "6");
}

TEST_F(FirstLookProfileTest, SpeedTextsAreRoundedToTensOfMegahertz) {
  // Four-character texts are cut to three and rounded: 2395 gives 240, 2664 gives 266, and 1999
  // carries through to 200. 3324 gives 333, where the nearest ten would be 332. Texts of three or
  // five characters stay as they are, and "2.6G" just loses its last character.
  struct Case {
    const char *read, *adjusted;
  } const cases[] = {
      {"2395", "240"}, {"1999", "200"}, {"2664", "266"},    {"2660", "266"}, {"3324", "333"},
      {"2659", "266"}, {"800", "800"},  {"12345", "12345"}, {"2.6G", "2.6"},
  };
  for (const Case &c : cases) {
    Walk(Json::array({Dev("Processor", {{"max-speed", c.read}, {"speed", c.read}})}));
    // The raw text is kept beside the shortened one, so the rounding must not write back into it.
    EXPECT_STREQ(g->processors[0].speed, c.read);
    EXPECT_STREQ(g->processors[0].adjustedSpeed, c.adjusted) << c.read;
    EXPECT_STREQ(g->processors[0].adjustedMaxSpeed, c.adjusted) << c.read;
  }
  // A later walk cuts the raw text's fourth "0" itself.
  Walk(Json::array({Dev("Processor", {{"max-speed", "2400"}})}));
  // The second walk must end at "240" again rather than shorten the value once more to "24".
  FirstLookProfile();
  EXPECT_STREQ(g->processors[0].adjustedMaxSpeed, "240");
  EXPECT_EQ(g->processorSpeedMHz, 240u);
}

TEST_F(FirstLookProfileTest, ListedBoardsCountFourCoresWhereEightAreReported) {
  // The rule works on the first character of the text: "80" becomes "40", while "18" stays because
  // its 8 comes second. A count that does not begin with 8 is left alone on a listed board, and a
  // board outside the list keeps its "8".
  struct Case {
    const char *board, *read, *cores;
  } const cases[] = {
      {kEightCoreBoard, "8", "4"}, {kEightCoreBoard, "80", "40"}, {kEightCoreBoard, "18", "18"},
      {kEightCoreBoard, "4", "4"}, {kWorkstationBoard, "6", "6"}, {kWorkstationBoard, "8", "4"},
      {kDesktopBoard, "8", "8"},
  };
  for (const Case &c : cases) {
    Walk(Json::array({Dev("Processor", {{"number-of-cores", c.read}})}), c.board, "TarNex5,1");
    EXPECT_STREQ(g->processors[0].cores, c.cores) << c.board << " " << c.read;
    // The number must follow the corrected text, so a reported 8 on a listed board gives 4 in both
    // places.
    EXPECT_EQ(g->coresPerProcessor, u16(std::stoi(c.cores))) << c.board << " " << c.read;
  }
}

// Answers the brand-string call with sBrand, failing with sBrandStatus.
const char *sBrand = "";
i32 sBrandStatus = 0;
int sBrandCalls = 0;
i32 FakeProcessorDriver(u32 driver, const char *function, i64 value, u32 size) {
  // Any other driver, function or buffer size is refused before the counter moves, so sBrandCalls
  // counts brand-string requests alone.
  if (driver != FourCC("PROC") || std::strcmp(function, "Proc_GetBrandString") != 0 || size != 256)
    return i32(kStatusNotFound);
  ++sBrandCalls;
  // The value argument carries the address of the caller's buffer. The text is written even when
  // the status is a failure, which lets the test check that such a half-filled answer is thrown
  // away. strncpy fills the rest of the 256 bytes with zeros.
  std::strncpy(reinterpret_cast<char *>(uintptr_t(value)), sBrand, size);
  return sBrandStatus;
}

TEST_F(FirstLookProfileTest, TheBrandStringComesFromTheProcessorDriverOnce) {
  // The machine has two processors. A brand read for the first one ends the asking, so there is
  // one call. A failure or an empty text leaves the field empty, and the second processor asks
  // again, which makes two.
  struct Case {
    const char *brand;
    i32 status;
    const char *stored;
    int calls;
  } const cases[] = {
      {"Vek(R) Core(TM) i7 CPU @ 2.66GHz", 0, "Vek(R) Core(TM) i7 CPU @ 2.66GHz", 1},
      {"half a brand", i32(kStatusDeviceError), "", 2},
      {"", 0, "", 2},
  };
  Json devices = Json::array(
      {Dev("Processor", {{"max-speed", "2660"}}), Dev("Processor", {{"max-speed", "2660"}})});
  for (const Case &c : cases) {
    // Walk cannot be used here, because the driver call has to be replaced after the boot and
    // before the walk.
    profile_test::BootProfileMachine(kDesktopModel, kDesktopBoard, NumberedDevices(devices));
    // A copy with one entry changed. The other services still reach the emulator, and the
    // emulator's own table is not touched.
    HostServiceTable table = *emu::ServiceTable();
    table.CallDriver = FakeProcessorDriver;
    gCoreFunction = &table;
    sBrand = c.brand;
    sBrandStatus = c.status;
    sBrandCalls = 0;
    FirstLookProfile();
    // The table is local to the loop body, so gCoreFunction must leave it before the body ends.
    testing_support::UseEmulatorHost();
    EXPECT_STREQ(g->processorBrandString, c.stored) << c.brand;
    EXPECT_EQ(sBrandCalls, c.calls) << c.brand;
  }
  // The emulated machine has no processor driver: the field stays empty.
  Walk(devices);
  EXPECT_STREQ(g->processorBrandString, "");
}

// ---- Keyboards, logic board, displays, audio ------------------------------------

TEST_F(FirstLookProfileTest, AKeyboardOnAListedBoardIsBacklitUnlessItSaysOtherwise) {
  // The listed board fills in "TRUE" when the property is missing or unreadable, and a clear
  // "FALSE" still wins. The count goes by the exact text "TRUE": "YES" is stored as read but not
  // counted.
  struct Case {
    const char *board, *backlit;  // backlit null: no property
    const char *text;
    u32 count;
  } const cases[] = {
      {kDesktopBoard, "TRUE", "TRUE", 1},
      {kDesktopBoard, "FALSE", "FALSE", 0},
      {kDesktopBoard, "YES", "YES", 0},
      {kDesktopBoard, nullptr, "", 0},
      {kKeyboardBacklightBoard, nullptr, "TRUE", 1},
      {kKeyboardBacklightBoard, "?", "TRUE", 1},
      {kKeyboardBacklightBoard, "FALSE", "FALSE", 0},
  };
  for (const Case &c : cases) {
    Json properties = Json::object();
    if (c.backlit) properties["is-backlit"] = c.backlit;
    Walk(Json::array({Dev("Keyboard", properties)}), c.board, "FolvaneR4,1");
    EXPECT_STREQ(g->keyboards[0].backlitText, c.text)
        << c.board << " " << (c.backlit ? c.backlit : "-");
    EXPECT_EQ(g->backlitKeyboardCount, c.count) << c.board << " " << (c.backlit ? c.backlit : "-");
  }
}

// The firmware version decides about the node and not about the record: both keyboards are
// counted, and the one without it still has its country code. "bcountrycode" supplies the code
// where "country-code" is missing.
TEST_F(FirstLookProfileTest, AKeyboardNamesItsNodeOnlyWithAFirmwareVersion) {
  Walk(Json::array({
      Dev("Keyboard", {{"bcountrycode", "12"}}),
      Dev("Keyboard", {{"firmware-version", "0x0320"}, {"country-code", "33"}}),
  }));
  EXPECT_EQ(Field("keyboardCount"), "2");
  EXPECT_EQ(Field("keyboards[0].node"), "none");
  EXPECT_EQ(Field("keyboards[0].countryCode"), "12");
  EXPECT_EQ(Field("keyboards[1].node"), "dev1");
  EXPECT_EQ(Field("keyboards[1].countryCode"), "33");
}

// The forms are tried from 4 down to the plain one, and the first that reads wins. The code
// depends on the length: 17 characters give the 12th to 15th, 14 give the 10th to 12th, and the
// rows with 12, 10 and 4 give the three before the last. Three characters are too few and give
// none.
TEST_F(FirstLookProfileTest, TheLogicBoardSerialIsTheFirstThatReadsWithItsConfigurationCode) {
  struct Case {
    const char *name;
    Json properties;
    const char *serial, *code;
  } const cases[] = {
      {"every form",
       {{"mlb-serial-number4", "W8012345ABCD12"},
        {"mlb-serial-number3", "C3"},
        {"mlb-serial-number2", "C2"},
        {"mlb-serial-number", "C1"}},
       "W8012345ABCD12",
       "BCD"},
      {"fourth unreadable",
       {{"mlb-serial-number4", "?"}, {"mlb-serial-number3", "W8012345ABC9"}},
       "W8012345ABC9",
       "ABC"},
      {"plain form", {{"mlb-serial-number", "C0241330ABCDE1234  "}}, "C0241330ABCDE1234", "DE12"},
      {"ten characters", {{"mlb-serial-number2", "1234567XYZ"}}, "1234567XYZ", "7XY"},
      {"four characters", {{"mlb-serial-number", "ABCD"}}, "ABCD", "ABC"},
      {"too short", {{"mlb-serial-number", "ABC"}}, "ABC", ""},
      {"none", Json::object(), "Not Available", ""},
  };
  for (const Case &c : cases) {
    // The plain form is read with two blanks at its end. They must be gone before the length is
    // looked at, or the 17-character rule would not apply.
    Walk(Json::array({Dev("MLB", c.properties)}));
    EXPECT_STREQ(g->logicBoardSerial, c.serial) << c.name;
    EXPECT_STREQ(g->logicBoardConfigCode, c.code) << c.name;
  }
  // A serial already known stays, as does a system serial.
  profile_test::BootProfileMachine(kDesktopModel, kDesktopBoard,
                                   Json::array({Dev("MLB", {{"mlb-serial-number", "NEW1"}}),
                                                Dev("Product", {{"serial-number", "NEW2"}})}));
  // Both serials are filled in between the boot and the walk, so the walk finds them known while
  // the devices offer others.
  std::strcpy(g->logicBoardSerial, "KNOWN1");
  std::strcpy(g->systemSerialNumber, "KNOWN2");
  FirstLookProfile();
  EXPECT_STREQ(g->logicBoardSerial, "KNOWN1");
  EXPECT_STREQ(g->systemSerialNumber, "KNOWN2");
}

// The letter before the last number makes the difference: D27 is a development ROM, while B27 in
// the other tests is not.
TEST_F(FirstLookProfileTest, ADevelopmentRomIsMarkedInTheShortVersion) {
  Walk(Json::array({Dev("MLB", {{"rom-version", "AB12.99Q.0047.D27"}})}));
  EXPECT_STREQ(g->bootRomShortVersion, "AB12.0047.D27 ** DEBUG **");
  EXPECT_EQ(g->developmentRom, 1);
  // A second walk marks it once.
  FirstLookProfile();
  EXPECT_STREQ(g->bootRomShortVersion, "AB12.0047.D27 ** DEBUG **");

  // The mark is cut where the field ends.
  std::string longRom = "AB12.99Q.0047.D" + std::string(120, '7');
  Walk(Json::array({Dev("MLB", {{"rom-version", longRom}})}));
  std::string expected = "AB12.0047.D" + std::string(120, '7') + " ** DEBUG **";
  // The field holds 127 characters and the terminator, so the comparison takes the first 127 of
  // the expected text.
  EXPECT_EQ(std::string(g->bootRomShortVersion), expected.substr(0, 127));
}

TEST_F(FirstLookProfileTest, TheLogicBoardsHcuVersionCountsOnlyWithItsRomVersion) {
  // The MLB has an HCU version but no ROM version, so its 1.5f12 is passed over and the HCU
  // device's 1.5f10 stands.
  Walk(Json::array({Dev("HCU", {{"version", "1.5f10"}}), Dev("MLB", {{"hcu-version", "1.5f12"}})}));
  EXPECT_STREQ(g->hcuVersion, "1.5f10");
  EXPECT_STREQ(g->bootRomVersion, "");
  Walk(
      Json::array({Dev("HCU", {{"version", "1.5f10"}}),
                   Dev("MLB", {{"rom-version", "AB12.99Q.0047.B27"}, {"hcu-version", "1.5f12"}})}));
  // With a ROM version present, the logic board's value replaces the one from the HCU device.
  EXPECT_STREQ(g->hcuVersion, "1.5f12");
}

TEST_F(FirstLookProfileTest, TheLidStateIsTrueOnlyForTRUE) {
  // The text is stored as read and the flag compares it with "TRUE", so "YES" is kept as text and
  // still means open. A missing property gives an empty text and 0.
  struct Case {
    const char *read;  // null: no property
    const char *text;
    u32 closed;
  } const cases[] = {
      {"TRUE", "TRUE", 1}, {"FALSE", "FALSE", 0}, {"YES", "YES", 0}, {nullptr, "", 0}};
  for (const Case &c : cases) {
    Json properties = {{"location", "internal"}};
    if (c.read) properties["is-clamshell-closed"] = c.read;
    Walk(Json::array({Dev("Display", properties)}));
    EXPECT_STREQ(g->displays[0].clamshellText, c.text);
    EXPECT_EQ(g->displays[0].clamshellClosed, c.closed);
    std::vector<std::string> lines = testing_support::ConsoleLines();
    bool told =
        std::find(lines.begin(), lines.end(), "DIdn't get is-clamshell-closed") != lines.end();
    // The message belongs to the missing property. A lid that reads as open must not bring it up.
    EXPECT_EQ(told, c.read == nullptr) << (c.read ? c.read : "-");
  }
}

TEST_F(FirstLookProfileTest, TheAudioSettingIsReadByTheFirstWalkOnly) {
  constexpr char kFirmwareSpace[] = "7C436110-AB2A-4BBB-A880-FE41995C9F82";
  // The machine is put together by hand because it needs an NVRAM variable, for which Walk has no
  // parameter.
  Json fixture = testing_support::MinimalMachineFixture();
  fixture["boardId"] = kDesktopBoard;
  fixture["nvram"] = {{{"guid", kFirmwareSpace}, {"name", "SystemAudioVolume"}, {"hex", "50"}}};
  // The sensor is needed: a sensor count above 0 is what tells a later walk from the first.
  fixture["devices"] = Json::array({Dev("Sensor", {{"location", "TC0P"}, {"reading", "40"}})});
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  testing_support::BootTestMachine(fixture, options);
  testing_support::NewToolState();
  InitSharedGlobals();
  g->deviceList = gCoreFunction->CreateDeviceList();
  ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
  FirstLookProfile();
  EXPECT_EQ(g->audioVolume, 0x50u);

  // The stored setting changes between the walks, so a walk that read it again would show 0x20
  // instead of 0x50.
  u8 quieter = 0x20;
  ASSERT_EQ(gCoreFunction->SetNvramVariable("SystemAudioVolume", &g->firmwareVariableGuid, 7, 1,
                                            &quieter),
            0);
  FirstLookProfile();
  EXPECT_EQ(g->audioVolume, 0x50u);
  // Clearing the count makes the next walk act as a first one, and it then picks up the changed
  // setting.
  g->sensorCount = 0;
  FirstLookProfile();
  EXPECT_EQ(g->audioVolume, 0x20u);

  // Without the setting the status stands in, above every volume.
  Walk(Json::array());
  // The status is far above 255, the highest value a one-byte volume can have, so a failed read
  // cannot be mistaken for a volume.
  EXPECT_EQ(g->audioVolume, u32(kStatusNotFound));
}

}  // namespace
