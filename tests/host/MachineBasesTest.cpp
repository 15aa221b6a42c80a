// A machine laid over a base machine: replaced keys, merged stores and the
// device edit list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

using emu::Json;
using emu::fs::path;

// Exercises emu::LoadMachine on a machine whose machine.json names a base folder beside its own.
// Each test writes its derived file into a fresh temporary root that already holds the base, then
// either loads the machine and inspects the merged JSON or boots it and asks the host services.
// The two fixtures are built to be laid over each other, so the ids, counts and positions expected
// in the tests follow from both and change when either does.
Json BaseFixture() {
  return {{"name", "base"},
          {"model", "FolvaneRix9,1"},
          {"boardId", "Vek-94C1A0E37B25D6F8"},
          {"dateTime", "2014-01-05T09:03:07"},
          {"backlitKeyboard", true},
          {"environment", {{"override-version", "V1"}, {"kelmVersion", "1.0"}}},
          {"systemConfig", {{"1", {{"ssn", "S1"}, {"override-version", "V1"}}}, {"2", {{"a", 1}}}}},
          {"volumes", Json::array({{{"name", "Disk"}, {"folder", "disk"}}})},
          {"devices", Json::array({
                          {{"class", "Processor"}, {"properties", {{"max-speed", "2600"}}}},
                          {{"class", "Sensor"}, {"properties", {{"location", "TC0P"}}}},
                          {{"class", "Sensor"}, {"properties", {{"location", "TG0P"}}}},
                          {{"class", "Memory"},
                           {"id", "DIMM A"},
                           {"properties", {{"size", "4096"}, {"speed", "1600"}}}},
                      })}};
}

// Every edit here has a counterpart in the base: a null takes an inherited key away, while a new
// key is added beside the inherited ones. In the device edits, "Sensor#1" is the base's first
// sensor, which has no id of its own, while "DIMM A" is an id written in the base.
Json DerivedFixture() {
  return {{"base", "base"},
          {"backlitKeyboard", false},
          {"environment", {{"override-version", nullptr}, {"bof-version", {{"status", 7}}}}},
          {"systemConfig", {{"1", {{"override-version", nullptr}}}, {"3", {{"b", "x"}}}}},
          {"devices",
           {{"remove", {"Sensor#1"}},
            {"change", {{"DIMM A", {{"size", "8192"}, {"speed", nullptr}}}}},
            {"add", Json::array({{{"class", "Sensor"}, {"properties", {{"location", "TB0T"}}}},
                                 {{"class", "Display"}, {"id", "panel"}}})}}}};
}

class MachineBases : public testing::Test {
 protected:
  // The base must be on disk before a derived machine is loaded, since its key is resolved as a
  // folder name next to the derived one. The note file gives the base's volume some content that a
  // booted derived machine can be seen to share.
  void SetUp() override {
    root_ = testing_support::MakeTempDir("tesk-bases");
    Write("base", BaseFixture());
    emu::fs::create_directories(root_ / "base" / "disk");
    std::ofstream(root_ / "base" / "disk" / "note.txt") << "on the base's disk\n";
  }
  void TearDown() override { emu::fs::remove_all(root_); }

  // Truncation lets a test write the same machine again, as the loop over bad cases does with
  // "derived", without leftovers of a longer earlier file.
  void Write(const std::string &machine, const Json &fixture) {
    emu::fs::create_directories(root_ / machine);
    std::ofstream(root_ / machine / "machine.json", std::ios::trunc) << fixture.dump(2);
  }

  path root_;
};

TEST_F(MachineBases, TheDerivedFileReplacesKeysAndMergesTheStoresByName) {
  Write("derived", DerivedFixture());
  emu::Machine machine = emu::LoadMachine(root_ / "derived");
  const Json &f = machine.fixture;
  // Neither file gives the derived machine a name, so the expected one is that of its folder.
  EXPECT_EQ(machine.name, "derived") << "a name is not inherited";
  EXPECT_FALSE(f.contains("name"));
  EXPECT_FALSE(f.contains("base"));
  EXPECT_EQ(f["model"], "FolvaneRix9,1");
  EXPECT_EQ(f["backlitKeyboard"], false);
  // The null removes "override-version", "kelmVersion" comes through from the base, and
  // "bof-version" is new.
  EXPECT_EQ(f["environment"], (Json{{"kelmVersion", "1.0"}, {"bof-version", {{"status", 7}}}}));
  // Stores merge one level deeper than the environment: store 1 loses only its nulled key and
  // keeps "ssn", store 2 is inherited whole, and store 3 is added.
  EXPECT_EQ(f["systemConfig"],
            (Json{{"1", {{"ssn", "S1"}}}, {"2", {{"a", 1}}}, {"3", {{"b", "x"}}}}));
}

TEST_F(MachineBases, TheDeviceEditListRemovesChangesAndAddsById) {
  Write("derived", DerivedFixture());
  const Json devices = emu::LoadMachine(root_ / "derived").fixture["devices"];
  std::vector<std::string> ids;
  for (const Json &device : devices) ids.push_back(device["id"]);
  // An added device's place continues its class's count in the base.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"Processor#1", "Sensor#2", "DIMM A", "Sensor#3", "panel"}));
  // Removing the first sensor moves the memory from position 3 to 2. Its size is replaced and its
  // speed is gone through the null, so one property is left.
  EXPECT_EQ(devices[2]["properties"], (Json{{"size", "8192"}}));
  EXPECT_EQ(devices[1]["properties"]["location"], "TG0P");
}

TEST_F(MachineBases, ADerivedMachineBootsWithTheBasesFoldersAndItsOwnDevices) {
  Write("derived", DerivedFixture());
  testing_support::BootFixtureMachine((root_ / "derived").c_str(), {.withBundle = false});
  EXPECT_TRUE(emu::fs::exists(emu::DiskVolumesRoot() / "Disk" / "note.txt"));
  HostServiceTable *t = emu::ServiceTable();
  char text[16];
  // The object {"status", 7} in place of a text makes the read return that status.
  EXPECT_EQ(t->GetEnvironmentValue("bof-version", text, sizeof text), 7);
  DeviceList list = t->CreateDeviceList();
  ASSERT_EQ(t->ProbeHardware(0, list), 0);
  ASSERT_EQ(t->FindDevices(list, "Sensor"), 0);
  u32 count = 0;
  ASSERT_EQ(t->GetDeviceCount(list, &count), 0);
  ASSERT_EQ(count, 2u);
  Device added = 0;
  // The list holds Sensor#2 and then the added Sensor#3, so index 1 is the added one.
  ASSERT_EQ(t->GetDeviceAt(list, 1, &added), 0);
  EXPECT_EQ(emu::DeviceIdOf(added), "Sensor#3");
  EXPECT_EQ(t->GetDeviceProperty(added, "location", text, sizeof text), 0);
  EXPECT_STREQ(text, "TB0T");
}

TEST_F(MachineBases, BadBasesAndEditsAreRefusedWithTheirPlace) {
  // The two machines name each other, so a derived machine with base "loop-a" would follow loop-a,
  // loop-b, loop-a without end.
  Write("loop-a", {{"base", "loop-b"}});
  Write("loop-b", {{"base", "loop-a"}});
  struct Case {
    const char *name;
    Json change;
    const char *says;
  } const cases[] = {
      {"missing base", {{"base", "nowhere"}}, "nowhere: cannot read machine.json"},
      {"base outside", {{"base", "../base"}}, "must name a machine folder beside this one"},
      {"loop", {{"base", "loop-a"}}, "the bases lead back to this machine"},
      {"unknown device",
       {{"devices", {{"remove", {"Sensor#9"}}}}},
       "devices.remove[0]: the base has no device \"Sensor#9\""},
      {"removed twice", {{"devices", {{"remove", {"Sensor#1", "Sensor#1"}}}}}, "devices.remove[1]"},
      {"change unknown",
       {{"devices", {{"change", {{"Camera#1", {{"x", "1"}}}}}}}},
       "devices.change.Camera#1"},
      {"unknown edit", {{"devices", {{"move", Json::array()}}}}, "unknown edit \"move\""},
      {"environment", {{"environment", 5}}, "environment: must be an object"},
      {"taken id",
       {{"devices", {{"add", Json::array({{{"class", "Memory"}, {"id", "DIMM A"}}})}}}},
       "devices[4]: id \"DIMM A\" is taken by devices[3]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json fixture = {{"base", "base"}};
    // The update replaces whole top-level keys: the cases about bases overwrite "base", and the
    // others keep the valid one and add a single bad edit. In the taken id case the base's four
    // devices fill places 0 to 3, so the added one is devices[4] and clashes with the memory at
    // devices[3].
    fixture.update(c.change);
    Write("derived", fixture);
    try {
      testing_support::BootFixtureMachine((root_ / "derived").c_str(), {.withBundle = false});
      // Reached only when the boot did not throw. The failure is recorded without ending the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
