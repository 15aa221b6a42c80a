// Device lookups: sensor filing, live readings on a scripted machine, owner
// lookups, applicability conditions, the regather and the backlight.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "BatteryProperties.h"
#include "DeviceLookups.h"
#include "HardwareDescriptionList.h"
#include "ProfileTestSupport.h"

namespace {

using emu::Json;
using profile_test::BootProfileMachine;
using profile_test::NewSensor;
using profile_test::ProbedDevices;

// Boots a scripted machine with an empty device list for each test and frees the tool state
// afterwards. The tests share the global state g: some fill its record tables by hand, others boot
// again with their own device list and attach the probed handles to records. Where a table of
// cases changes counts or lists, the loop starts a new tool state so that one case can't leak into
// the next.
class DeviceLookupsTest : public ::testing::Test {
 protected:
  void SetUp() override { BootProfileMachine("Kova1,1", "Vek-00000000", Json::array()); }
  void TearDown() override { testing_support::FreeToolState(); }
};

// ---- Filing ---------------------------------------------------------------------

enum Kind { kIgnored, kPower, kCurrent, kVoltage, kMisc, kTemperature, kAls, kMotion, kLid };

// Files one sensor per key into an empty state, then looks at every destination, so a key that
// lands in the wrong list or in two lists at once fails.
TEST_F(DeviceLookupsTest, SensorsAreFiledByTheirKey) {
  struct Case {
    const char *key;
    // The table holds near misses on purpose. TH0O and TH0o go to the misc list while TH0P is a
    // temperature, B0AC is a current but B0FC is not, and MSLD is the lid while MSC0 is misc. The
    // empty key must fall through to misc instead of matching a prefix.
    Kind kind;
  } const cases[] = {
      {"TZ0P", kIgnored},     {"IZAP", kIgnored},     {"PC0C", kPower},   {"PB1R", kPower},
      {"IC0R", kCurrent},     {"VD0R", kVoltage},     {"TH0O", kMisc},    {"TH0o", kMisc},
      {"TH0P", kTemperature}, {"TC0p", kTemperature}, {"B0AC", kCurrent}, {"ALSL", kAls},
      {"ALV0", kAls},         {"MO_X", kMotion},      {"MSLD", kLid},     {"mDTS0", kTemperature},
      {"B0FC", kMisc},        {"MSC0", kMisc},        {"", kMisc},
  };
  for (const Case &c : cases) {
    // The checks below expect a count of exactly one, so the previous case's sensor has to be
    // gone.
    testing_support::NewToolState();
    SensorRecord *s = NewSensor(c.key);
    AddSensorLoc(s);
    // The counts and first entries are copied here, so this table must be built after AddSensorLoc
    // has filed the sensor.
    struct {
      Kind kind;
      u32 count;
      SensorRecord *first;
    } const lists[] = {
        {kIgnored, g->ignoredSensorCount, g->ignoredSensors[0]},
        {kPower, g->powerSensorCount, g->powerSensors[0]},
        {kCurrent, g->currentSensorCount, g->currentSensors[0]},
        {kVoltage, g->voltageSensorCount, g->voltageSensors[0]},
        {kMisc, g->miscSensorCount, g->miscSensors[0]},
        {kTemperature, g->temperatureSensorCount, g->temperatureSensors[0]},
    };
    for (const auto &list : lists) {
      // For the light, motion and lid kinds no row matches, so all six lists must stay empty;
      // those sensors are held by the single pointers checked below.
      EXPECT_EQ(list.count, list.kind == c.kind ? 1u : 0u) << c.key << " list " << list.kind;
      if (list.kind == c.kind) {
        EXPECT_EQ(list.first, s) << c.key;
      }
    }
    // These three are single pointers without a count. Each must be null unless the key belongs to
    // it, which also catches a sensor that is filed in a list and here as well.
    EXPECT_EQ(g->alsSensor, c.kind == kAls ? s : nullptr) << c.key;
    EXPECT_EQ(g->motionSensor, c.kind == kMotion ? s : nullptr) << c.key;
    EXPECT_EQ(g->lidSensor, c.kind == kLid ? s : nullptr) << c.key;
  }
}

// Offers more temperature sensors than one list may hold. The count has to stop at
// kMaxSensorsPerKind, and a further sensor must be turned away with a message rather than written
// past the end of the list.
TEST_F(DeviceLookupsTest, AFullKindListPassesTheSensorOver) {
  for (u32 i = 0; i < kMaxSensors; ++i) AddSensorLoc(NewSensor("TC0P"));
  EXPECT_EQ(g->temperatureSensorCount, kMaxSensorsPerKind);
  // NewSensor has already been called kMaxSensors times, so the extra record lives on the stack.
  // AddSensorLoc only needs a pointer, and as the full list must not keep it, nothing outlives the
  // test.
  SensorRecord extra{};
  std::strcpy(extra.key, "TC1P");
  AddSensorLoc(&extra);
  EXPECT_EQ(g->temperatureSensorCount, kMaxSensorsPerKind);
  auto lines = testing_support::ConsoleLines();
  ASSERT_FALSE(lines.empty());
  // The last console line has to carry the key of the sensor passed over, as that is the trace
  // left of the drop.
  EXPECT_NE(lines.back().find("TC1P"), std::string::npos) << lines.back();
}

// Successive calls hand out slots 0, 1, 2 and so on, raising the count each time. At the capacity
// the call returns null and leaves the count alone, so loops that run up to the count stay inside
// the array; callers must check for null.
TEST_F(DeviceLookupsTest, TakeNextRecordStopsAtTheCapacity) {
  for (u32 i = 0; i < kMaxProcessors; ++i)
    EXPECT_EQ(TakeNextRecord(g->processors, &g->processorCount, "Processor"), &g->processors[i]);
  EXPECT_EQ(TakeNextRecord(g->processors, &g->processorCount, "Processor"), nullptr);
  EXPECT_EQ(g->processorCount, kMaxProcessors);
  // The text passed as the third argument reappears in the message, which tells the reader which
  // table was full.
  EXPECT_NE(testing_support::ConsoleLines().back().find("Processor"), std::string::npos);
}

// The width is a running maximum kept per list. With texts of 22 and 37 characters, b sets 22, a
// raises it to 37, and the second call for b must not bring it back down.
TEST_F(DeviceLookupsTest, FindSensorLengthRaisesTheWidthOfTheHoldingList) {
  char shortText[] = "Voltage (VD0R) -- Rail";
  char longText[] = "Voltage (VD1R) -- A much longer place";
  SensorRecord *a = NewSensor("VD0R"), *b = NewSensor("VD1R"), *c = NewSensor("TC0P");
  // The texts are crossed over the keys: a gets the long one and b the short one. The width thus
  // follows the description, whatever key the text mentions.
  a->description = longText;
  b->description = shortText;
  AddSensorLoc(a);
  AddSensorLoc(b);
  FindSensorLength(b);
  EXPECT_EQ(g->voltageSensorNameWidth, std::strlen(shortText));
  FindSensorLength(a);
  FindSensorLength(b);
  EXPECT_EQ(g->voltageSensorNameWidth, std::strlen(longText));
  FindSensorLength(c);  // in no list
  EXPECT_EQ(g->temperatureSensorNameWidth, 0u);
  // The widths are unsigned, so a sum of zero shows that the voltage calls touched none of the
  // other lists.
  EXPECT_EQ(g->miscSensorNameWidth + g->currentSensorNameWidth + g->powerSensorNameWidth, 0u);
}

// ---- Live readings ----------------------------------------------------------------

Json ScriptedSensors() {
  // Tests pick these devices by position, so the order is part of the contract: 0 to 3 are the
  // sensors TC0P, TG0P, TB0T and VD0R, 4 is the adapter, 5 the fan motor and 6 the USB port.
  // Insert new entries at the end. An entry under "changes" takes effect once the clock reaches
  // its "at" value, and a "status" makes the read fail with that code.
  return Json::array({
      {{"class", "Sensor"},
       {"properties",
        {{"location", "TC0P"},
         {"reading",
          {{"value", "41"}, {"changes", Json::array({{{"at", 20}, {"value", "47"}}})}}}}}},
      {{"class", "Sensor"},
       {"properties", {{"location", "TG0P"}, {"reading", {{"status", "0x80000003"}}}}}},
      {{"class", "Sensor"}, {"properties", {{"location", "TB0T"}, {"reading", "?"}}}},
      {{"class", "Sensor"}, {"properties", {{"location", "VD0R"}, {"reading", "12.1"}}}},
      {{"class", "ACAdapterPort"}, {"properties", {{"is-charger-connected", "FALSE"}}}},
      {{"class", "Motor"},
       {"properties",
        {{"location", "Exhaust"},
         {"speed", {{"value", "1200"}, {"changes", Json::array({{{"at", 20}, {"status", 5}}})}}}}}},
      {{"class", "USBPort"},
       {"properties",
        {{"location", "left"},
         {"is-orlim-mouse-connected",
          {{"value", "FALSE"}, {"changes", Json::array({{{"at", 20}, {"value", "TRUE"}}})}}}}}},
  });
}

// Follows three sensors through a good read, a read that fails with a status and a read that
// yields only "?".
TEST_F(DeviceLookupsTest, SensorReadingsFollowTheMachineAndFailedReadsSayCantRead) {
  BootProfileMachine("Kova1,1", "Vek-00000000", ScriptedSensors());
  std::vector<Device> d = ProbedDevices();
  SensorRecord *cpu = NewSensor("TC0P", d[0]), *gpu = NewSensor("TG0P", d[1]),
               *battery = NewSensor("TB0T", d[2]);
  UpdateSensorReadings();
  EXPECT_STREQ(cpu->valueText, "41");
  EXPECT_STREQ(gpu->valueText, "Can't read");
  // The status 0x80000003 is kept as hexadecimal digits without the prefix.
  EXPECT_STREQ(gpu->failedValueText, "80000003");
  EXPECT_STREQ(battery->valueText, "Can't read");
  // A reading of "?" counts as unreadable even though no error status came with it, hence the
  // recorded code 0.
  EXPECT_STREQ(battery->failedValueText, "0");
  // Moves past the scripted change at 20, so the same sensor now reads 47 in place of 41.
  emu::AdvanceClock(25);
  UpdateSensorReadings();
  EXPECT_STREQ(cpu->valueText, "47");
}

// A negative testStatus can put a fixed text in place of the measured value. Each case pairs a
// status with a device whose read is known, to show when the text wins and when the reading comes
// through.
TEST_F(DeviceLookupsTest, SensorStatesReplaceTheReading) {
  BootProfileMachine("Kova1,1", "Vek-00000000", ScriptedSensors());
  std::vector<Device> d = ProbedDevices();
  // The adapter handle must be in place before GetAdapterProperties reads the charger state. The
  // script says FALSE, and the -4 case below depends on that to give "No Adapter".
  g->adapterNode = d[4];
  InitializeBatteryData();
  GetAdapterProperties();
  struct Case {
    i32 status;
    Device node;
    i32 batteryResult;
    const char *value;
    // Device 0 reads well, so -11 and -12 replace a good value and leave the failure text empty.
    // Device 1 fails, so under -3 the battery result picks the wording, 1 for "No Battery" and 2
    // for "Battery Issue", and the failure code is still recorded. With -6 or 0 the reading of
    // device 3 passes through.
    const char *failed;
  } const cases[] = {
      {-11, d[0], 0, "Locked Battery", ""},
      {-12, d[0], 0, "No Battery", ""},
      {-3, d[1], 1, "No Battery", "80000003"},
      {-3, d[1], 2, "Battery Issue", "80000003"},
      {-4, d[3], 0, "No Adapter", ""},
      {-5, d[3], 0, "Clamshell Closed", ""},
      {-6, d[3], 0, "12.1", ""},
      {0, d[3], 0, "12.1", ""},
  };
  for (const Case &c : cases) {
    // Setting the count back makes NewSensor use the same slot again, so the texts left by the
    // last case are cleared by hand before the update.
    g->sensorCount = 0;
    SensorRecord *s = NewSensor("XXXX", c.node);
    memset(s->valueText, 0, sizeof s->valueText);
    memset(s->failedValueText, 0, sizeof s->failedValueText);
    s->testStatus = c.status;
    g->batteryResultCode = c.batteryResult;
    UpdateSensorReadings();
    EXPECT_STREQ(s->valueText, c.value) << c.status;
    EXPECT_STREQ(s->failedValueText, c.failed) << c.status;
  }
}

// Counterpart to the -4 case above: same status and same sensor, but the charger now reads TRUE,
// so the measured 12.1 must show instead of "No Adapter".
TEST_F(DeviceLookupsTest, NoAdapterOnlyWhenTheChargerReadsNotConnected) {
  Json devices = ScriptedSensors();
  // Position 4 is the adapter in ScriptedSensors. The value has to be changed before the boot that
  // takes the list.
  devices[4]["properties"]["is-charger-connected"] = "TRUE";
  BootProfileMachine("Kova1,1", "Vek-00000000", devices);
  std::vector<Device> d = ProbedDevices();
  g->adapterNode = d[4];
  InitializeBatteryData();
  GetAdapterProperties();
  SensorRecord *s = NewSensor("VD0R", d[3]);
  s->testStatus = -4;
  UpdateSensorReadings();
  EXPECT_STREQ(s->valueText, "12.1");
}

TEST_F(DeviceLookupsTest, FanSpeedsAndMousePresenceKeepTheirValueWhenAReadFails) {
  BootProfileMachine("Kova1,1", "Vek-00000000", ScriptedSensors());
  std::vector<Device> d = ProbedDevices();
  // These records are filled by hand, so the counts must be set too; the update functions would
  // otherwise find no fan or port in use.
  g->fans[0].node = d[5];
  g->fanCount = 1;
  g->usbPorts[0].node = d[6];
  g->usbPortCount = 1;
  UpdateFanReadings();
  UpdateUSBInputReadings();
  EXPECT_STREQ(g->fans[0].speedText, "1200");
  EXPECT_EQ(g->usbPorts[0].mouseConnected, 0);
  emu::AdvanceClock(25);
  UpdateFanReadings();
  UpdateUSBInputReadings();
  // From time 20 the speed read fails with status 5. The text keeps the last good 1200 and is
  // neither blanked nor replaced by an error text, unlike a sensor's.
  EXPECT_STREQ(g->fans[0].speedText, "1200");
  // The port's text went from FALSE to TRUE at the same moment, which shows as 0 turning into 1.
  EXPECT_EQ(g->usbPorts[0].mouseConnected, 1);
}

// Both lookups must stop at the count: a handle left in a slot beyond it is stale data and has no
// owner.
TEST_F(DeviceLookupsTest, FindThisSensorAndFanLookOnlyAtRecordsInUse) {
  NewSensor("TC0P", 0x5000);
  SensorRecord *second = NewSensor("TC1P", 0x5001);
  g->sensors[2].node = 0x5002;  // past the count
  EXPECT_EQ(FindThisSensor(0x5001), second);
  EXPECT_EQ(FindThisSensor(0x5002), nullptr);
  g->fans[1].node = 0x6000;
  g->fanCount = 1;
  EXPECT_EQ(FindThisFan(0x6000), nullptr);
  // Nothing but the count changes here, and the same handle is now found.
  g->fanCount = 2;
  EXPECT_EQ(FindThisFan(0x6000), &g->fans[1]);
  // Handle 0 has no owner, though records in use were never given a node.
  g->sensorCount = 2;
  // Takes slot 2 with a zero handle, and fans[0] above never got a handle either. A plain
  // comparison would match both, so the lookups have to refuse 0 outright.
  NewSensor("TC2P", 0);
  EXPECT_EQ(FindThisSensor(0), nullptr);
  EXPECT_EQ(FindThisFan(0), nullptr);
}

// ---- Descriptions -------------------------------------------------------------------

void AddModule(const char *location, u8 ecc) {
  MemoryModuleRecord *m = &g->memoryModules[g->memoryModuleCount++];
  std::strcpy(m->location, location);
  m->ecc = ecc;
}

// Puts one record of each kind in place with a location text and lets FillInDescriptionLists match
// it against the hardware list, which must give it a list id and a description.
TEST_F(DeviceLookupsTest, FillInDescriptionListsAttachesEveryRecordKind) {
  // Fills g->hwList, which the lookup searches and the descriptions point into, so it has to run
  // first.
  InitTeskStrings();
  NewSensor("TC0P");
  std::strcpy(g->fans[0].location, "rear-center-left");
  g->fanCount = 1;
  AddModule("DIMM 2", 0);
  std::strcpy(g->opticalDrives[0].location, "ODD");
  g->opticalDriveCount = 1;
  std::strcpy(g->hardDrives[0].location, "Bay 1");
  g->hardDriveCount = 1;
  std::strcpy(g->processors[0].location, "Processor1");
  g->processorCount = 1;
  std::strcpy(g->ethernetControllers[0].location, "nowhere-known");
  // A marker that no match would produce. The location is unknown, so the marker must survive and
  // the description must stay null.
  g->ethernetControllers[0].hwListId = -5;
  g->ethernetCount = 1;
  std::strcpy(g->gpus[0].location, "VideoController");
  g->gpuCount = 1;
  FillInDescriptionLists();
  EXPECT_EQ(g->sensors[0].hwListId, 290);
  // Compares pointers, not texts: the record borrows the list's string, so it must not free it or
  // outlive the list.
  EXPECT_EQ(g->sensors[0].description, g->hwList[290].description);
  EXPECT_EQ(g->fans[0].hwListId, 93);
  EXPECT_STREQ(g->fans[0].description, "Rear Center Left");
  EXPECT_EQ(g->memoryModules[0].hwListId, 36);
  EXPECT_EQ(g->opticalDrives[0].hwListId, 73);
  EXPECT_EQ(g->hardDrives[0].hwListId, 54);
  EXPECT_STREQ(g->processors[0].description, "1");
  EXPECT_EQ(g->ethernetControllers[0].hwListId, -5);
  EXPECT_EQ(g->ethernetControllers[0].description, nullptr);
  EXPECT_STREQ(g->gpus[0].description, "Video Controller");
}

// The list holds two sets of slots with the same names, eight ids apart. An ECC module "DIMM 1"
// moves from 35 to 43 on the first model, while the excepted model and the other family keep 35.
TEST_F(DeviceLookupsTest, EccModulesOfTheWorkstationFamilyTakeTheSecondSlotSet) {
  struct Case {
    const char *model;
    const char *board;
    i32 expectedEcc;
  } const cases[] = {
      {"TarNex5,1", "Vek-E5A7C9B1", 43},  // shifted
      {"TarNex3,1", "Vek-F0A2C4E6", 35},  // the listed exception
      {"Kova12,1", "Vek-1F3B5D7E9A2C4E6B", 35},
  };
  for (const Case &c : cases) {
    testing_support::NewToolState();
    // The identity decides whether ids are shifted, so it must be set after the new state is made
    // and before the descriptions are filled in.
    profile_test::SetIdentity(c.model, c.board);
    InitTeskStrings();
    AddModule("DIMM 1", 1);
    AddModule("DIMM 1", 0);
    AddModule("DIMM0/BANK 0", 1);  // not a slot of the first set
    FillInDescriptionLists();
    EXPECT_EQ(g->memoryModules[0].hwListId, c.expectedEcc) << c.model;
    EXPECT_EQ(g->memoryModules[0].description, g->hwList[c.expectedEcc].description) << c.model;
    // The same slot without ECC stays at 35 on every model, and a location outside the first set
    // stays at 16 despite its ECC flag.
    EXPECT_EQ(g->memoryModules[1].hwListId, 35) << c.model;
    EXPECT_EQ(g->memoryModules[2].hwListId, 16) << c.model;
  }
}

// ---- Applicability ------------------------------------------------------------------

TEST_F(DeviceLookupsTest, FoundClassPropValue) {
  InitTeskStrings();
  struct Case {
    const char *name;
    const char *cpu0;
    const char *cpu1;  // null: one package
    const char *chip;
    i32 classId, propertyId, valueId;
    // Class 22 looks at processor locations, so with value 22 a lone package named "Processor 1"
    // is enough, but with value 23 a lone "Processor" is not. Class 5 compares the graphics chip:
    // property 6 with value 7 asks for G94 and 9 for M98, so a fitted G94 fails value 8.
    u8 expected;
  } const cases[] = {
      {"no condition", "", nullptr, "", -1, 0, 0, 1},
      {"second package Processor1", "Processor", "Processor1", "", 22, 65, 23, 1},
      {"value 22 too", "Processor", "Processor1", "", 22, 65, 22, 1},
      {"second package named 1", "Processor", "1", "", 22, 65, 22, 1},
      {"first package Processor 1", "Processor 1", nullptr, "", 22, 65, 22, 1},
      {"one package", "Processor", nullptr, "", 22, 65, 23, 0},
      {"other value", "Processor", "Processor1", "", 22, 65, 24, 0},
      {"other property", "Processor", "Processor1", "", 22, 66, 23, 0},
      {"G94", "", nullptr, "G94", 5, 6, 7, 1},
      {"G96 asked, G94 fitted", "", nullptr, "G94", 5, 6, 8, 0},
      {"M98", "", nullptr, "M98", 5, 6, 9, 1},
      {"chip other value", "", nullptr, "G94", 5, 6, 10, 0},
      {"chip other property", "", nullptr, "G94", 5, 65, 7, 0},
      {"USB class", "", nullptr, "", 67, 65, 67, 0},
  };
  for (const Case &c : cases) {
    testing_support::NewToolState();
    // The list belongs to the tool state, so it has to be filled again each time that state is
    // replaced.
    InitTeskStrings();
    std::strcpy(g->processors[0].location, c.cpu0);
    g->processorCount = 1;
    if (c.cpu1) {
      std::strcpy(g->processors[1].location, c.cpu1);
      g->processorCount = 2;
    }
    std::strcpy(g->gpus[0].chipCode, c.chip);
    // A graphics record is in use in every case, even with an empty chip code, so the chip
    // conditions are decided by the code and not by a missing record.
    g->gpuCount = 1;
    EXPECT_EQ(FoundClassPropValue(c.classId, c.propertyId, c.valueId), c.expected) << c.name;
  }
}

// Class 90 asks about memory, and the property picks the comparison: 65 wants an ECC module with
// that list id, 66 a module whose location starts with the entry's text. Ids outside the list,
// such as -2, 529 or 1000, must be refused before they are used as an index.
TEST_F(DeviceLookupsTest, FoundClassPropValueOnMemory) {
  InitTeskStrings();
  AddModule("DIMM 3", 1);
  g->memoryModules[0].hwListId = 45;  // second set: an ECC module
  AddModule("DIMM 4", 0);
  g->memoryModules[1].hwListId = 46;
  AddModule("DIMM1/BANK 0", 0);  // list id 0: its own location counts
  struct Case {
    i32 propertyId, valueId;
    u8 expected;
  } const cases[] = {
      {65, 45, 1},   // the module's ECC flag
      {65, 46, 0},   // second set, no ECC
      {65, 38, 0},   // no module has that id
      {66, 12, 1},   // "DIMM1" begins "DIMM1/BANK 0"
      {66, 45, 1},   // a module whose own entry begins with "DIMM 3"
      {66, 47, 0},   // "DIMM 5": none
      {66, 529, 0},  // outside the list
      {66, -2, 0},  {65, 1000, 0}, {67, 45, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FoundClassPropValue(90, c.propertyId, c.valueId), c.expected)
        << c.propertyId << "/" << c.valueId;
}

// ---- Owners -------------------------------------------------------------------------

TEST_F(DeviceLookupsTest, GetLocationSerialNumberNamesTheOwner) {
  InitTeskStrings();
  char description[] = "Memory Slot Description";
  MemoryModuleRecord *m = &g->memoryModules[0];
  g->memoryModuleCount = 1;
  m->node = 0x7001;
  std::strcpy(m->location, "DIMM 1");
  // A serial number of "?" must come out as "n/a", the same text as for an owner that has none,
  // like the sensor.
  std::strcpy(m->serialNumber, "?");
  m->description = description;
  SensorRecord *s = NewSensor("TC0P", 0x7002);
  s->description = g->hwList[290].description;
  DriveRecord *d = &g->hardDrives[0];
  g->hardDriveCount = 1;
  d->node = 0x7003;
  std::strcpy(d->location, "Bay 1");
  std::strcpy(d->serialNumber, "WD-123");
  // The drive has a description too, yet the case for 0x7003 asks for descriptions and still
  // expects "Bay 1". The flag changes the answer for the module and the sensor, not for the drive.
  d->description = description;
  g->batteryNode = 0x7004;
  std::strcpy(g->batterySerialNumber, "BAT9");
  g->gpuCount = 1;  // a record in use whose node was never set
  std::strcpy(g->gpus[0].location, "Slot 1");

  struct Case {
    Device node;
    u8 useDescription;
    const char *location;
    const char *serial;
    void *owner;
  } const cases[] = {
      {0x7001, 0, "DIMM 1", "n/a", m},
      {0x7001, 1, "Memory Slot Description", "n/a", m},
      {0x7002, 0, "TC0P", "n/a", s},
      {0x7002, 1, "Temperature (TC0P) -- CPU Proximity", "n/a", s},
      {0x7003, 1, "Bay 1", "WD-123", d},
      {0x7004, 1, "Battery", "BAT9", nullptr},
      {0x7999, 1, "n/a", "n/a", nullptr},
      {0, 1, "n/a", "n/a", nullptr},  // no SD card reader, no battery node, no owner
  };
  for (const Case &c : cases) {
    // Makes the battery handle equal to the 0 being looked up, which must still not answer
    // "Battery". This case has to stay last, because it takes the battery away from the one for
    // 0x7004.
    if (c.node == 0) g->batteryNode = 0;
    // The junk shows that both texts are written in each case, including those without an owner.
    char location[256] = "junk", serial[256] = "junk";
    EXPECT_EQ(GetLocationSerialNumber(c.node, location, serial, c.useDescription), c.owner);
    EXPECT_STREQ(location, c.location) << std::hex << c.node;
    EXPECT_STREQ(serial, c.serial) << std::hex << c.node;
  }
  char location[256];
  // A caller that wants only the location may pass null for the serial number.
  EXPECT_EQ(GetLocationSerialNumber(0x7003, location, nullptr, 0), d);
  EXPECT_STREQ(location, "Bay 1");
}

// The handle matches from the start, but until the present flag is set the reader is treated as
// unknown. Like the battery, it gives its texts with a null result.
TEST_F(DeviceLookupsTest, TheSdCardReaderAnswersOnlyWhenPresent) {
  g->sdCardReaderNode = 0x8001;
  std::strcpy(g->sdCardReader.location, "internal-media-reader");
  std::strcpy(g->sdCardReader.usbSerialNumber, "SD42");
  char location[256], serial[256];
  GetLocationSerialNumber(0x8001, location, serial, 1);
  EXPECT_STREQ(location, "n/a");
  g->sdCardReader.present = 1;
  EXPECT_EQ(GetLocationSerialNumber(0x8001, location, serial, 1), nullptr);
  EXPECT_STREQ(location, "internal-media-reader");
  EXPECT_STREQ(serial, "SD42");
}

// ---- Regather, backlight and bounded texts ---------------------------------------------

TEST_F(DeviceLookupsTest, RegatherFindsACameraAndBluetoothThatAppearLater) {
  std::string longVersion(300, '7');
  BootProfileMachine("Kova1,1", "Vek-00000000",
                     Json::array({{{"class", "Sensor"}, {"properties", {{"location", "TC0P"}}}},
                                  {{"class", "Camera"}, {"appearsAt", 40}},
                                  {{"class", "Bluetooth"},
                                   {"appearsAt", 40},
                                   {"properties", {{"version", longVersion}}}}}));
  g->hasWireless = 0x5A;  // the field after bluetoothVersion's neighbours stays untouched
  RegatherCameraBluetooth();
  EXPECT_EQ(g->hasCamera, 0);
  EXPECT_EQ(g->hasBluetooth, 0);
  emu::AdvanceClock(41);
  RegatherCameraBluetooth();
  EXPECT_EQ(g->hasCamera, 1);
  EXPECT_EQ(g->hasBluetooth, 1);
  // The 300 characters are cut to the size of the field less one, which leaves room for the
  // terminator.
  EXPECT_EQ(std::string(g->bluetoothVersion), std::string(sizeof g->bluetoothVersion - 1, '7'));
  EXPECT_EQ(g->hasWireless, 0x5A);
}

// Without a backlit keyboard both calls must return the unsupported status before they reach the
// driver, so the journal stays empty. Raising the count is all it takes to let them through.
TEST_F(DeviceLookupsTest, BacklightCallsNeedABacklitKeyboard) {
  EXPECT_EQ(TurnBackLight_Off(), i32(kStatusUnsupported));
  EXPECT_EQ(TurnBackLight_On(), i32(kStatusUnsupported));
  EXPECT_TRUE(testing_support::JournalOf("driver").empty());
  g->backlitKeyboardCount = 1;
  TurnBackLight_Off();
  TurnBackLight_On();
  auto calls = testing_support::JournalOf("driver");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["driver"], "KEYB");
  EXPECT_EQ(calls[0]["function"], "set_kb_bklt");
  // The journal keeps call order, so the first entry is the switch off with 0 and the second the
  // switch on with 1.
  EXPECT_EQ(calls[0]["value"], 0);
  EXPECT_EQ(calls[1]["value"], 1);
}

// Feeds texts longer than or as long as the target fields and checks that each is cut with its
// terminator in place and nothing beside it is overwritten.
TEST_F(DeviceLookupsTest, OversizedPropertiesStayWithinTheirFields) {
  std::string big(255, 'Q');
  BootProfileMachine(
      "Kova1,1", "Vek-00000000",
      Json::array({{{"class", "Memory"}, {"properties", {{"rated-speed", big}, {"speed", "1600"}}}},
                   {{"class", "Sensor"}, {"properties", {{"reading", big}}}}}));
  std::vector<Device> d = ProbedDevices();
  MemoryModuleRecord *m = &g->memoryModules[0];
  // The short speed is read before the oversized rated speed, so the later check for "1600" shows
  // that the long text didn't spill into it.
  EXPECT_EQ(ReadDeviceText(d[0], "speed", m->speed), 1);
  EXPECT_EQ(ReadDeviceText(d[0], "rated-speed", m->ratedSpeed), 1);
  EXPECT_EQ(std::string(m->ratedSpeed), std::string(sizeof m->ratedSpeed - 1, 'Q'));
  EXPECT_STREQ(m->speed, "1600");
  // A property the device doesn't have gives 0, where a text that was merely cut still gives 1.
  EXPECT_EQ(ReadDeviceText(d[0], "vendor", m->vendor), 0);
  // A field of its own allocation, so the address sanitizer sees any overrun.
  std::unique_ptr<char[]> alone(new char[sizeof m->ratedSpeed]);
  // A plain pointer carries no array size, so the capacity has to be passed here; the calls above
  // take it from the field.
  EXPECT_EQ(ReadDeviceText(d[0], "rated-speed", alone.get(), sizeof m->ratedSpeed), 1);
  EXPECT_EQ(std::string(alone.get()), std::string(sizeof m->ratedSpeed - 1, 'Q'));
  SensorRecord *s = NewSensor("TC0P", d[1]);
  UpdateSensorReadings();
  EXPECT_EQ(std::string(s->valueText), big);
  char location[256], serial[256];
  std::strcpy(g->memoryModules[0].location, "DIMM 1");
  g->memoryModules[0].node = d[0];
  // Fills all but the last byte, which stays zero from the new state and ends the string.
  std::memset(g->memoryModules[0].serialNumber, 'S', sizeof g->memoryModules[0].serialNumber - 1);
  g->memoryModuleCount = 1;
  GetLocationSerialNumber(d[0], location, serial, 0);
  // The result is 255 characters plus the terminator, which takes up the whole 256 byte buffer, so
  // callers should offer no less.
  EXPECT_EQ(std::string(serial), std::string(255, 'S'));
}

}  // namespace
