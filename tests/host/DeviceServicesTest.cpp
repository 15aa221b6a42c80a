// The emulated device tree: probe, lists, search, properties and their scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

using emu::Json;
using testing_support::BootTestMachine;
using testing_support::JournalOf;

constexpr i32 kNotReady = i32(0x80000006);

testing_support::TestMachineOptions NoBundle() {
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  return options;
}

// Replaces only the devices section of the minimal fixture, so what a test sees change comes from
// the devices it passed in.
Json MachineWith(const Json &devices) {
  Json fixture = testing_support::MinimalMachineFixture();
  fixture["devices"] = devices;
  return fixture;
}

// The tests address these devices by position, 0 to 4, so the order matters: Processor, two
// Sensors, two Memory modules. Both modules share one size, which lets a search by size match two
// devices and a search by location tell them apart.
Json SmallTree() {
  return Json::array({
      {{"class", "Processor"}, {"properties", {{"location", "Processor"}, {"max-speed", "2660"}}}},
      {{"class", "Sensor"}, {"properties", {{"location", "TC0P"}, {"reading", "45"}}}},
      {{"class", "Sensor"}, {"properties", {{"location", "TG0P"}, {"reading", "51"}}}},
      {{"class", "Memory"}, {"properties", {{"location", "DIMM 1"}, {"size", "4096"}}}},
      {{"class", "Memory"}, {"properties", {{"location", "DIMM 2"}, {"size", "4096"}}}},
  });
}

// Shared steps for the device tests. A test calls Boot first, then usually Probe to fill a list,
// Devices to turn the list into handles, and Read to fetch a property of one handle.
class DeviceServicesTest : public ::testing::Test {
 protected:
  // Reads the global at each call and keeps no copy of the table pointer.
  HostServiceTable *t() { return gCoreFunction; }

  void Boot(const Json &devices) { BootTestMachine(MachineWith(devices), NoBundle()); }

  // Makes a new list on each call; 0 in place of a handle means that no list was made. The caller
  // owns the list, and the tests mostly leave it open.
  DeviceList Probe() {
    DeviceList list = t()->CreateDeviceList();
    EXPECT_NE(list, 0u);
    EXPECT_EQ(t()->ProbeHardware(0, list), 0);
    return list;
  }

  // Asks for the count first and then for each index below it. If the count call fails and leaves
  // count at 0, the result is an empty vector along with the recorded failure.
  std::vector<Device> Devices(DeviceList list) {
    u32 count = 0;
    EXPECT_EQ(t()->GetDeviceCount(list, &count), 0);
    std::vector<Device> devices(count);
    for (u32 i = 0; i < count; ++i) EXPECT_EQ(t()->GetDeviceAt(list, i, &devices[i]), 0);
    return devices;
  }

  // The buffer starts as "untouched", so that text coming back means the service wrote nothing. A
  // value can have at most 255 characters here, as the last byte holds the terminator.
  std::string Read(Device device, const char *name, i32 *status = nullptr) {
    char value[256] = "untouched";
    i32 s = t()->GetDeviceProperty(device, name, value, sizeof value);
    if (status) *status = s;
    return value;
  }
};

TEST_F(DeviceServicesTest, ProbeListsEveryDeviceInFixtureOrderWithStableHandles) {
  Boot(SmallTree());
  DeviceList list = Probe();
  std::vector<Device> devices = Devices(list);
  ASSERT_EQ(devices.size(), 5u);
  std::vector<std::string> classes;
  for (Device d : devices) {
    EXPECT_GT(d, 2u);
    classes.push_back(Read(d, "class"));
  }
  EXPECT_EQ(classes,
            (std::vector<std::string>{"Processor", "Sensor", "Sensor", "Memory", "Memory"}));
  EXPECT_EQ(Read(devices[2], "location"), "TG0P");
  // The same devices under the same handles in every list.
  DeviceList sensors = t()->CreateDeviceList();
  ASSERT_EQ(t()->FindDevices(sensors, "Sensor"), 0);
  // Vector equality compares both handles and order, so the search must return the probed handles
  // themselves, in fixture order.
  EXPECT_EQ(Devices(sensors), (std::vector<Device>{devices[1], devices[2]}));
  EXPECT_EQ(Devices(list), devices);
  EXPECT_EQ(t()->FreeDeviceList(sensors), 0);
  // The first free ends the handle's life, and freeing it again is an error the service reports.
  EXPECT_EQ(t()->FreeDeviceList(sensors), emu::kStatusInvalidParameter);
}

TEST_F(DeviceServicesTest, PropertyCountAndNamesStartWithTheClass) {
  Boot(Json::array(
      {{{"class", "Battery"}, {"properties", {{"serial", "A1"}, {"capacity", "5000"}}}}}));
  Device battery = Devices(Probe())[0];
  u32 count = 0;
  ASSERT_EQ(t()->GetDevicePropertyCount(battery, &count), 0);
  EXPECT_EQ(count, 3u);
  std::vector<std::string> names;
  for (u32 i = 0; i < count; ++i) {
    char name[64];
    ASSERT_EQ(t()->GetDevicePropertyName(battery, i, name, sizeof name), 0);
    names.push_back(name);
  }
  // The fixture names serial before capacity, yet the names come back with class first and the
  // others in alphabetical order. The class counts as a property, which is why two scripted
  // properties give a count of 3.
  EXPECT_EQ(names, (std::vector<std::string>{"class", "capacity", "serial"}));
  char name[64];
  // Valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(t()->GetDevicePropertyName(battery, 3, name, sizeof name), i32(kStatusNotFound));
}

TEST_F(DeviceServicesTest, MissingPropertyLeavesTheBufferAndLongValuesAreCut) {
  // 300 characters do not fit the 256 bytes that Read offers: 255 are kept, and the status is
  // still 0, so a caller is not told of the cut.
  std::string longText(300, 'x');
  Boot(Json::array({{{"class", "Memory"}, {"properties", {{"vendor", longText}}}}}));
  Device module = Devices(Probe())[0];
  i32 status = 0;
  EXPECT_EQ(Read(module, "speed", &status), "untouched");
  EXPECT_EQ(status, i32(kStatusNotFound));
  EXPECT_EQ(Read(module, "vendor", &status), std::string(255, 'x'));
  EXPECT_EQ(status, 0);
  char small[8];
  // Filling the buffer with '#' leaves no zero byte in it, so the string comparison holds only if
  // the service writes the terminator itself, after seven characters.
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(t()->GetDeviceProperty(module, "vendor", small, sizeof small), 0);
  EXPECT_STREQ(small, "xxxxxxx");
}

TEST_F(DeviceServicesTest, ScriptedFailuresQuestionMarksAndChangesOverTime) {
  // A property is either plain text or an object that scripts its answers. A status may be written
  // as a hex string or as a number. A status alone leaves the caller's buffer as it was, while a
  // status with a value returns the failure and still writes the text.
  Boot(Json::array({{{"class", "Sensor"},
                     {"properties",
                      {{"location", "TC0P"},
                       {"type", "?"},
                       {"low-limit", {{"status", "0x80000003"}}},
                       {"high-limit", {{"status", 0x80000005}, {"value", "PART"}}},
                       {"reading",
                        {{"value", "40"},
                         {"changes", Json::array({{{"at", 5}, {"value", "55"}},
                                                  {{"at", 10}, {"status", "0x8000000E"}},
                                                  {{"at", 15}, {"value", "60"}}})}}}}}}}));
  Device sensor = Devices(Probe())[0];
  i32 status = 0;
  EXPECT_EQ(Read(sensor, "type", &status), "?");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read(sensor, "low-limit", &status), "untouched");
  EXPECT_EQ(status, i32(0x80000003));
  EXPECT_EQ(Read(sensor, "high-limit", &status), "PART");
  EXPECT_EQ(status, i32(0x80000005));

  // Times are in seconds and must not go backwards, because the loop moves the clock forward by
  // the difference. A change holds from its own instant until the next one: 5 and 9.5 both read
  // "55", 10 fails, and 15 recovers with "60", which then stays.
  struct Case {
    double at;
    std::string text;
    i32 status;
  } const cases[] = {{1, "40", 0},   {5, "55", 0},
                     {9.5, "55", 0}, {10, "untouched", i32(kStatusNotFound)},
                     {15, "60", 0},  {100, "60", 0}};
  for (const Case &c : cases) {
    // Turns the absolute time into a step from the present virtual time: going from 1 to 5 seconds
    // advances 5000 - 1000 = 4000 ms. The subtraction is unsigned, so a target already passed
    // would wrap to a huge step.
    emu::AdvanceClockMillis(u64(c.at * 1000) - emu::State().virtualMillis);
    EXPECT_EQ(Read(sensor, "reading", &status), c.text) << "at " << c.at;
    EXPECT_EQ(status, c.status) << "at " << c.at;
  }
}

TEST_F(DeviceServicesTest, ScriptedReadsGiveOneStateEachAndRepeatTheLast) {
  // Each entry of reads answers one read, whether it is a text or a failure, and the last entry
  // answers all later ones.
  Boot(Json::array(
      {{{"class", "Battery"},
        {"properties",
         {{"max-capacity", {{"reads", Json::array({"0", {{"status", "0x8000000E"}}, "5400"})}}},
          {"pfstatus", {{"reads", Json::array({"TRUE"})}}}}}}}));
  Device battery = Devices(Probe())[0];
  DeviceList list = t()->CreateDeviceList();
  // The search compares against the entry that is next in line, "0", without using it up. The
  // first Read below must therefore still get "0".
  ASSERT_EQ(t()->FindDevices(list, "max-capacity:0"), 0);
  EXPECT_EQ(Devices(list), std::vector<Device>{battery}) << "a search takes no read";
  // Four reads of a script with three entries, so the fourth shows the last entry repeating.
  struct Case {
    std::string text;
    i32 status;
  } const cases[] = {{"0", 0}, {"untouched", i32(kStatusNotFound)}, {"5400", 0}, {"5400", 0}};
  i32 status = 0;
  for (const Case &c : cases) {
    EXPECT_EQ(Read(battery, "max-capacity", &status), c.text);
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(Read(battery, "pfstatus"), "TRUE") << "each property counts its own reads";
  EXPECT_EQ(Read(battery, "pfstatus"), "TRUE");
}

// A list filled by ProbeHardware goes on growing as devices appear, while a list filled by
// FindDevices keeps its result until the next search.
TEST_F(DeviceServicesTest, DevicesThatAppearLaterJoinTheProbedListAtTheirTime) {
  Json tree = SmallTree();
  tree.push_back({{"class", "Camera"}, {"appearsAt", 30}, {"properties", {{"location", "top"}}}});
  Boot(tree);
  DeviceList list = Probe();
  EXPECT_EQ(Devices(list).size(), 5u);
  DeviceList cameras = t()->CreateDeviceList();
  ASSERT_EQ(t()->FindDevices(cameras, "Camera"), 0);
  EXPECT_TRUE(Devices(cameras).empty());

  // Goes just past the 30 of appearsAt; the events are then processed before the list is looked at
  // again.
  emu::AdvanceClock(31);
  t()->ProcessEvents();
  std::vector<Device> devices = Devices(list);
  ASSERT_EQ(devices.size(), 6u);
  EXPECT_EQ(Read(devices[5], "class"), "Camera");
  EXPECT_TRUE(Devices(cameras).empty()) << "a search keeps what it found";
  ASSERT_EQ(t()->FindDevices(cameras, "Camera"), 0);
  EXPECT_EQ(Devices(cameras), std::vector<Device>{devices[5]});
  auto appeared = JournalOf("device-appeared");
  ASSERT_EQ(appeared.size(), 1u);
  EXPECT_EQ(appeared[0]["class"], "Camera");
  // The journal carries the same handle that the list gives out, so the two can be matched.
  EXPECT_EQ(appeared[0]["device"], devices[5]);
}

TEST_F(DeviceServicesTest, FindDevicesSelectors) {
  Boot(SmallTree());
  std::vector<Device> all = Devices(Probe());
  // The expected numbers are positions in SmallTree. Parts between semicolons must all match, a
  // bar separates alternatives within a part, and a bare word is compared with the class. A star
  // stands for any text, and blanks around names and values are ignored. So "Memory;
  // location:DIMM*" takes positions 3 and 4, and "Sensor;size:4096" takes none, as no Sensor has a
  // size.
  struct Case {
    const char *selector;
    std::vector<int> expected;
  } const cases[] = {
      {"Sensor", {1, 2}},
      {"*", {0, 1, 2, 3, 4}},
      {"Sensor|Memory", {1, 2, 3, 4}},
      {"class:Memory", {3, 4}},
      {"location:DIMM 2", {4}},
      {"Memory; location:DIMM*", {3, 4}},
      {" Sensor ; location : TC0P ", {1}},
      {"location:TC0P|TG0P", {1, 2}},
      {"Memory;size:4096;location:DIMM 1", {3}},
      {"max-speed:2660", {0}},
      {"Sensor;size:4096", {}},
      {"Fan", {}},
  };
  DeviceList list = t()->CreateDeviceList();
  for (const Case &c : cases) {
    // The same list is used for every selector, so each search must replace the earlier result.
    // Finding nothing is a success with an empty list.
    ASSERT_EQ(t()->FindDevices(list, c.selector), 0) << c.selector;
    std::vector<Device> expected;
    for (int i : c.expected) expected.push_back(all[i]);
    EXPECT_EQ(Devices(list), expected) << c.selector;
  }
  // A selector with no text, an empty part on either side of a semicolon or an empty property name
  // is an error, unlike one that merely matches nothing.
  for (const char *bad : {"", "  ", "Sensor;", ";Sensor", ":TC0P"})
    EXPECT_EQ(t()->FindDevices(list, bad), emu::kStatusInvalidParameter) << '"' << bad << '"';
}

// Every search is journaled with what it found, a failed one with its status.
TEST_F(DeviceServicesTest, FindDevicesIsJournaledWithTheDevicesFoundById) {
  Json tree = SmallTree();
  // Only the second Sensor gets an id of its own; the first is journaled under its class and
  // number, "Sensor#1".
  tree[2]["id"] = "GPU sensor";
  Boot(tree);
  DeviceList list = t()->CreateDeviceList();
  // Nothing has been probed yet, so this search fails, but it still has to leave the first journal
  // entry.
  EXPECT_EQ(t()->FindDevices(list, "Sensor"), kNotReady);
  DeviceList probed = Probe();
  EXPECT_EQ(t()->FindDevices(list, "Sensor"), 0);
  EXPECT_EQ(t()->FindDevices(list, "Memory;"), emu::kStatusInvalidParameter);
  EXPECT_EQ(t()->FindDevices(12345, "*"), emu::kStatusInvalidParameter);
  std::vector<Json> searches = JournalOf("find-devices");
  ASSERT_EQ(searches.size(), 4u);
  const Json expected[] = {
      {{"list", list}, {"selector", "Sensor"}, {"status", kNotReady}, {"devices", Json::array()}},
      {{"list", list},
       {"selector", "Sensor"},
       {"status", 0},
       {"devices", {"Sensor#1", "GPU sensor"}}},
      {{"list", list},
       {"selector", "Memory;"},
       {"status", emu::kStatusInvalidParameter},
       {"devices", Json::array()}},
      {{"list", 12345},
       {"selector", "*"},
       {"status", emu::kStatusInvalidParameter},
       {"devices", Json::array()}},
  };
  for (size_t i = 0; i < searches.size(); ++i) {
    // Only these four keys are compared, so an entry may carry others without failing the test.
    for (const char *key : {"list", "selector", "status", "devices"})
      EXPECT_EQ(searches[i][key], expected[i][key]) << i << ' ' << key;
  }
  EXPECT_EQ(JournalOf("probe").at(0)["list"], probed) << "the probe names its list";
}

// At the end of a boot, however it ends, the lists the tool left open.
TEST_F(DeviceServicesTest, TheListsABootLeavesOpenAreJournaledAtItsEnd) {
  Boot(SmallTree());
  DeviceList kept = 0, alsoKept = 0;
  // Of the three lists made, the middle one is freed at once, so just the first and the last may
  // be reported, in the order they were made.
  testing_support::RunTestTool([&]() -> i32 {
    kept = t()->CreateDeviceList();
    t()->FreeDeviceList(t()->CreateDeviceList());
    alsoKept = t()->CreateDeviceList();
    return 0;
  });
  std::vector<Json> ends = JournalOf("device-lists");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["open"], Json({kept, alsoKept}));
  std::vector<Json> events = emu::JournalEvents();
  ASSERT_GE(events.size(), 2u);
  // The last event is the end of the boot, which puts the list report second from the end.
  EXPECT_EQ(events[events.size() - 2]["event"], "device-lists") << "just before boot-end";

  // A tool that leaves nothing open still gets an entry, with an empty array. Reading entry 0
  // works because the journal starts afresh with the new boot; otherwise it would show the two
  // lists from above.
  Boot(SmallTree());
  testing_support::RunTestTool([&]() -> i32 { return 0; });
  EXPECT_EQ(JournalOf("device-lists").at(0)["open"], Json::array());
}

TEST_F(DeviceServicesTest, TheTreeIsKnownOnlyBetweenProbeAndRelease) {
  Boot(SmallTree());
  DeviceList list = t()->CreateDeviceList();
  EXPECT_EQ(t()->FindDevices(list, "*"), kNotReady);
  // Starts at a wrong value so that the 0 expected below must have been written by the call.
  u32 count = 99;
  EXPECT_EQ(t()->GetDeviceCount(list, &count), 0);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(t()->ProbeHardware(0, list), 0);
  Device first = Devices(list)[0];
  // Releasing takes the devices away but not the list: its handle stays valid and counts 0, while
  // a device handle from before now answers kNotReady.
  EXPECT_EQ(t()->ReleaseHardware(), 0);
  EXPECT_EQ(t()->GetDeviceCount(list, &count), 0);
  EXPECT_EQ(count, 0u);
  char value[256];
  EXPECT_EQ(t()->GetDeviceProperty(first, "class", value, sizeof value), kNotReady);
  EXPECT_EQ(t()->ProbeHardware(0, 12345), emu::kStatusInvalidParameter);
  EXPECT_EQ(JournalOf("release-hardware").size(), 1u);
}

TEST_F(DeviceServicesTest, ScriptedProbeFailureIsReturnedAndJournaled) {
  Json fixture = MachineWith(SmallTree());
  // The fixture can make the probe itself fail, and the scripted status must reach both the caller
  // and the journal.
  fixture["probeStatus"] = "0x80000007";
  BootTestMachine(fixture, NoBundle());
  DeviceList list = t()->CreateDeviceList();
  EXPECT_EQ(t()->ProbeHardware(0, list), i32(0x80000007));
  auto probes = JournalOf("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["status"], i32(0x80000007));
}

// One delivered message, copied into strings so that it can be checked after the probe has
// returned. countDuringProbe is the length of gProbeList at the moment the handler ran.
struct SeenMessage {
  std::string sender, category, code, payload;
  u32 countDuringProbe;
};
// RecordMessage receives nothing but the message, so the list to count and the place for results
// have to be globals. A test must clear gSeen and set gProbeList before it probes.
std::vector<SeenMessage> gSeen;
DeviceList gProbeList;

// Takes the highest byte as the first character, so 0x494E464F becomes "INFO".
std::string FourCCString(u32 code) {
  return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// Calls back into the service table while the probe is still running, which shows how much of the
// list is filled at that point. The payload is read as zero-terminated text.
i32 RecordMessage(HostMessage *m) {
  u32 count = 0;
  gCoreFunction->GetDeviceCount(gProbeList, &count);
  gSeen.push_back({m->sender, FourCCString(m->category), FourCCString(m->code),
                   std::string(reinterpret_cast<const char *>(m->payload)), count});
  return 0;
}

TEST_F(DeviceServicesTest, ProbeDeliversOneDeviceLoadingMessagePerClass) {
  Boot(SmallTree());
  gSeen.clear();
  u64 registration = 0;
  ASSERT_EQ(t()->InstallMessageHandler(nullptr, RecordMessage, &registration), 0);
  // Must come before the probe, since the handler reads this handle during it.
  gProbeList = t()->CreateDeviceList();
  ASSERT_EQ(t()->ProbeHardware(0, gProbeList), 0);
  // Five devices in three classes give three messages, in the order in which the classes first
  // occur.
  ASSERT_EQ(gSeen.size(), 3u);
  std::vector<std::string> classes;
  for (const SeenMessage &m : gSeen) {
    EXPECT_EQ(m.category, "INFO");
    EXPECT_EQ(m.code, "DEVL");
    EXPECT_FALSE(m.sender.empty());
    // The full count at every message, the first included, means the list is complete before any
    // message goes out.
    EXPECT_EQ(m.countDuringProbe, 5u);
    classes.push_back(m.payload);
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"Processor", "Sensor", "Memory"}));
  auto probes = JournalOf("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["devices"], 5);
}

TEST_F(DeviceServicesTest, DevicesAreKnownByTheirIdOrByClassAndPlace) {
  Json tree = SmallTree();
  tree[2]["id"] = "GPU sensor";
  Boot(tree);
  std::vector<std::string> ids;
  // Devices without an id are named by class and a number that starts at 1 within the class, so
  // both Memory modules get numbers of their own.
  for (Device d : Devices(Probe())) ids.push_back(emu::DeviceIdOf(d));
  EXPECT_EQ(ids, (std::vector<std::string>{"Processor#1", "Sensor#1", "GPU sensor", "Memory#1",
                                           "Memory#2"}));
  // A handle that belongs to no device gives an empty string.
  EXPECT_EQ(emu::DeviceIdOf(12345), "");
  char value[64];
  // This second probe makes a new list, and position 2 is again the device with the id.
  EXPECT_EQ(t()->GetDeviceProperty(Devices(Probe())[2], "id", value, sizeof value),
            i32(kStatusNotFound))
      << "the id is not a property";
}

TEST_F(DeviceServicesTest, ListedDeviceListCallsOfEachBootAnswerNoList) {
  Json fixture = MachineWith(SmallTree());
  // The numbers name calls to CreateDeviceList, counted from 1: the first and third answer 0, and
  // the second and fourth make a list.
  fixture["deviceListFailures"] = {1, 3};
  // The second round shows that the count starts again with each boot; carried over, its calls
  // would be numbers 5 to 8 and none would fail.
  for (int boot = 1; boot <= 2; ++boot) {
    SCOPED_TRACE(boot);
    BootTestMachine(fixture, NoBundle());
    std::vector<bool> made;
    for (int call = 1; call <= 4; ++call) made.push_back(t()->CreateDeviceList() != 0);
    EXPECT_EQ(made, (std::vector<bool>{false, true, false, true}));
  }
}

TEST(DeviceFixtureTest, DeviceListFailuresAreCallNumbersFromOne) {
  // In turn: a number outside an array, a call number below 1, a number written as text, and a
  // fraction.
  for (const Json &failures : {Json(1), Json::array({0}), Json::array({"1"}), Json::array({1.5})}) {
    Json fixture = MachineWith(SmallTree());
    fixture["deviceListFailures"] = failures;
    // Loading the fixture must throw; getting past the boot is recorded as a failure, and the loop
    // goes on with the next value.
    try {
      BootTestMachine(fixture, NoBundle());
      ADD_FAILURE() << "accepted " << failures.dump();
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find("deviceListFailures:"), std::string::npos)
          << error.what();
    }
  }
}

TEST(DeviceFixtureTest, ThePortableCarriesTheDevicesOfAPortable) {
  testing_support::BootFixtureMachine("portable", NoBundle());
  DeviceList list = gCoreFunction->CreateDeviceList();
  ASSERT_EQ(gCoreFunction->ProbeHardware(0, list), 0);
  std::vector<std::string> classes = JournalOf("probe").at(0)["classes"];
  for (const char *wanted :
       {"Processor", "Memory", "Battery", "ACAdapterPort", "Motor", "Sensor", "Keyboard", "Display",
        "Camera", "Bluetooth", "Nimbet", "HardDrive", "LED"})
    EXPECT_NE(std::find(classes.begin(), classes.end(), wanted), classes.end()) << wanted;
  // Searching into the probed list replaces its contents, so the count below covers only the
  // backlit keyboards.
  ASSERT_EQ(gCoreFunction->FindDevices(list, "Keyboard;is-backlit:TRUE"), 0);
  u32 count = 0;
  gCoreFunction->GetDeviceCount(list, &count);
  EXPECT_EQ(count, 1u);
}

TEST(DeviceFixtureTest, BadDeviceSectionsAreRefusedWithTheirPlace) {
  // The field where is the path that the message must name, down to the entry at fault. With
  // changes at 5 and then 1, it is the second that breaks the rising order, hence changes[1].
  // Likewise, an id equal to the name "Camera#1" that the first device gets by default is blamed
  // on the second device, devices[1].
  struct Case {
    Json devices;
    const char *where;
  } const cases[] = {
      {Json::object(), "devices"},
      {Json::array({{{"properties", Json::object()}}}), "devices[0]"},
      {Json::array({{{"class", "Sensor"}, {"colour", "red"}}}), "devices[0]"},
      {Json::array({{{"class", "Sensor"}, {"properties", {{"class", "Fan"}}}}}), "devices[0]"},
      {Json::array({{{"class", "Sensor"}, {"properties", {{"reading", 5}}}}}),
       "devices[0].properties.reading"},
      {Json::array({{{"class", "Sensor"}, {"properties", {{"reading", {{"status", "bad"}}}}}}}),
       "devices[0].properties.reading"},
      {Json::array({{{"class", "Sensor"},
                     {"properties",
                      {{"reading",
                        {{"value", "1"},
                         {"changes", Json::array({{{"at", 5}, {"value", "2"}},
                                                  {{"at", 1}, {"value", "3"}}})}}}}}}}),
       "devices[0].properties.reading.changes[1]"},
      {Json::array({{{"class", "Battery"},
                     {"properties",
                      {{"capacity",
                        {{"reads", Json::array({"1"})},
                         {"changes", Json::array({{{"at", 5}, {"value", "2"}}})}}}}}}}),
       "devices[0].properties.capacity"},
      {Json::array(
           {{{"class", "Battery"},
             {"properties", {{"capacity", {{"reads", Json::array({"1"})}, {"value", "2"}}}}}}}),
       "devices[0].properties.capacity"},
      {Json::array(
           {{{"class", "Battery"}, {"properties", {{"capacity", {{"reads", Json::array()}}}}}}}),
       "devices[0].properties.capacity"},
      {Json::array({{{"class", "Battery"}, {"properties", {{"capacity", {{"reads", "1"}}}}}}}),
       "devices[0].properties.capacity"},
      {Json::array(
           {{{"class", "Battery"},
             {"properties",
              {{"capacity", {{"reads", Json::array({"1", {{"at", 5}, {"value", "2"}}})}}}}}}}),
       "devices[0].properties.capacity.reads[1]"},
      {Json::array({{{"class", "Battery"},
                     {"properties", {{"capacity", {{"reads", Json::array({"1", 2})}}}}}}}),
       "devices[0].properties.capacity.reads[1]"},
      {Json::array({{{"class", "Camera"}, {"appearsAt", -1}}}), "devices[0]"},
      {Json::array({{{"class", "Camera"}, {"id", 7}}}), "devices[0]"},
      {Json::array({{{"class", "Camera"}, {"id", ""}}}), "devices[0]"},
      {Json::array({{{"class", "Camera"}}, {{"class", "LED"}, {"id", "Camera#1"}}}), "devices[1]"},
  };
  for (const Case &c : cases) {
    try {
      BootTestMachine(MachineWith(c.devices), NoBundle());
      ADD_FAILURE() << "accepted " << c.devices.dump();
    } catch (const std::runtime_error &error) {
      // The added colon pins the end of the path: "devices[0]:" is not found in a message about
      // "devices[0].properties.reading:", so an error reported too deep does not pass.
      EXPECT_NE(std::string(error.what()).find(std::string(c.where) + ":"), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
