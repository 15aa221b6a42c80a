// Attaching the loaded tests to the devices of machines built in code: the
// records each rule makes, as the attachment dump and as (package, test
// number, device) triples written from the rules.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TdfTestSupport.h"
#include "TestAttachment.h"
#include "TextFields.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

constexpr const char *kPlainBoard = "Vek-AAAA1111";
// A board of the thermal-interface list, compared over its 20 characters.
constexpr const char *kThermalBoard = "Vek-E51C9A3D7F0B2468";

// One device of the machine fixture. A property is normally a text; an object with a "status"
// makes its read fail with that status. The machine numbers the devices of a class from 1 in
// fixture order, so the second Memory is Memory#2.
Json Dev(const char *className, const Json &properties = Json::object()) {
  return {{"class", className}, {"properties", properties}};
}

// A complete TEST line without option fields. The fields are divided by tabs, so no argument may
// hold one.
std::string TestLine(const char *package, u32 number, const char *selector, const char *name) {
  return std::string("TEST\t") + package + "\tDIAG\tCODE\tSA__\t" + std::to_string(number) + '\t' +
         selector + '\t' + name + "\tChecks.\n";
}

// The order of the package lines becomes the order of saPackages, and the binding tests depend on
// it for their package indexes.
std::string Section(const std::string &packageLines) {
  return "group-propertiesSA\t{\n" + packageLines + "}\n";
}

// Triples() is compared with sorted lists, so wanted rows written in the order of the rules pass
// through here first.
Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The selectors of the host searches so far.
Lines Searches() {
  // Repeats are kept and the order is that of the journal, so the size of the result is the number
  // of searches made.
  Lines selectors;
  for (const Json &event : testing_support::JournalOf("find-devices"))
    selectors.push_back(event["selector"]);
  return selectors;
}

// The whole line must be equal; a part of one is not enough.
bool ConsoleHas(const std::string &line) {
  Lines lines = testing_support::ConsoleLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The device records and the tests' device lists name each other: every
// entry of a record's list has the record among its test's devices, and the
// other way round; no list holds more than its room.
void ExpectRecordsAgree(const TdfPackage &p) {
  // validTests holds indexes into p.tests and deviceGroups holds indexes into p.devices, so the
  // two sides can be followed into each other. Every index is asserted to be in range before it is
  // used. The sum of the entries must equal the package's own count: two records of three tests
  // each need a validTestCount of 6.
  u32 entries = 0;
  for (u16 d = 0; d < p.deviceCount; ++d) {
    const TdfDevice &record = p.devices[d];
    EXPECT_LE(record.validTestCount, record.validTestCapacity) << p.name;
    EXPECT_EQ(record.package, &p) << p.name;
    entries += record.validTestCount;
    for (u16 e = 0; e < record.validTestCount; ++e) {
      ASSERT_LT(record.validTests[e], p.testCount) << p.name;
      const TdfTest &test = p.tests[record.validTests[e]];
      // The search covers only the entries in use, up to the count and not up to the capacity.
      EXPECT_NE(std::find(test.deviceGroups, test.deviceGroups + test.deviceGroupCount, d),
                test.deviceGroups + test.deviceGroupCount)
          << p.name << " record " << d;
    }
  }
  EXPECT_EQ(entries, p.validTestCount) << p.name;
  for (u16 t = 0; t < p.testCount; ++t) {
    const TdfTest &test = p.tests[t];
    EXPECT_LE(test.deviceGroupCount, test.deviceGroupCapacity) << p.name;
    for (u16 i = 0; i < test.deviceGroupCount; ++i) {
      ASSERT_LT(test.deviceGroups[i], p.deviceCount) << p.name;
      const TdfDevice &record = p.devices[test.deviceGroups[i]];
      EXPECT_NE(std::find(record.validTests, record.validTests + record.validTestCount, t),
                record.validTests + record.validTestCount)
          << p.name << " test " << t;
    }
  }
}

// There is no SetUp, because each test describes its own machine and calls Load. A test that loads
// in a loop ends each pass with EndParse before the next machine is booted.
class TestAttachmentTest : public testing::Test {
 protected:
  void TearDown() override { tdf_test::EndParse(); }

  // Boots a machine of this board with these devices, probes it into
  // g->deviceList as the start-up does, and parses text into the packages.
  void Load(const Json &devices, const std::string &text, const Json &changes = Json::object(),
            const char *board = kPlainBoard) {
    // The changes are merged last, so they win over the board and the devices set before them. All
    // of it has to be in the fixture before the boot.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["boardId"] = board;
    fixture["devices"] = devices;
    fixture.update(changes);
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    emu::SetScannerLayout(2);
    sContext = -1;
    sNoLoadLoadSETests = 0;
    CopyToField(g->boardId, board);
    g->boardIdLength = u16(std::strlen(board));
    InitParsingGlobals();
    // This is the first device list of the boot. The case that makes the second list fail counts
    // on that.
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    // An empty text leaves the globals without packages, for tests that build a TdfPackage
    // themselves.
    if (text.empty()) return;
    // The parser takes a writable pointer, so the text is copied into a member first.
    text_ = text;
    ASSERT_EQ(XF_TDF_Init(0, text_.data(), u32(text_.size())), 0);
    // A mistake in a test's text would otherwise show up later as a wrong attachment.
    ASSERT_EQ(TestLog(), "") << "the text parses cleanly";
  }

  // Attaches the SA packages; the attachment dump after.
  std::string Attach(u32 totalBefore = 0) {
    // FillInTestData adds to the total it is given and does not reset it, so the start value is
    // part of what is tested.
    gTDFGlobal->saValidTestTotal = totalBefore;
    FillInTestData(gTDFGlobal->saPackageCount, &gTDFGlobal->saValidTestTotal,
                   gTDFGlobal->saPackages);
    // Every test that attaches through this helper also gets the check of both directions,
    // whatever it looks at itself.
    for (u16 i = 0; i < gTDFGlobal->saPackageCount; ++i)
      ExpectRecordsAgree(gTDFGlobal->saPackages[i]);
    return testing_support::DumpAttachment(*gTDFGlobal);
  }

  Lines Triples() { return testing_support::AttachedTriples(*gTDFGlobal); }
  TdfPackage &Package(u16 index) { return gTDFGlobal->saPackages[index]; }
  std::string TestLog() { return g->testLogText ? g->testLogText : ""; }

  // The device a fixture id names.
  Device DeviceWithId(const std::string &id) {
    // Handles belong to one boot, while fixture ids can be written down in a test. An unknown id
    // marks the test as failed and gives 0, but does not stop it.
    u32 count = 0;
    gCoreFunction->GetDeviceCount(g->deviceList, &count);
    for (u32 i = 0; i < count; ++i) {
      Device device = 0;
      gCoreFunction->GetDeviceAt(g->deviceList, i, &device);
      if (emu::DeviceIdOf(device) == id) return device;
    }
    ADD_FAILURE() << "no device " << id;
    return 0;
  }

  std::string text_;
};

TEST_F(TestAttachmentTest, ThreeTestsOnTwoDevicesMakeTwoRecordsOfThreeEntries) {
  // The location property has an else-val rule, yet the records are expected to keep DIMM0 and
  // DIMM1 as read: attaching stores the raw value and does not apply the rule. The Processor
  // matches no selector and gets no record.
  Load({Dev("Memory", {{"location", "DIMM0"}, {"size", "4096"}}),
        Dev("Memory", {{"location", "DIMM1"}, {"size", "?"}}), Dev("Processor")},
       Section("Memory\tMemory Module\tlocation={{else-val,Slot}}\tsize\n") +
           TestLine("Memory", 1, "Memory", "A") + TestLine("Memory", 2, "Memory", "B") +
           TestLine("Memory", 3, "Memory", "C"));
  // The caller's total grows by 6 from where it stood; "?" is no value.
  EXPECT_EQ(Attach(4),
            "SA[0] Memory tests=3 devices=2 validTests=6\n"
            "  test 0 number=1 package=0 devices=[0,1]\n"
            "  test 1 number=2 package=0 devices=[0,1]\n"
            "  test 2 number=3 package=0 devices=[0,1]\n"
            "  device 0 Memory#1 module=Memory tests=[0,1,2] label=\"Memory Module\" "
            "value1=\"DIMM0\" value2=\"4096\"\n"
            "  device 1 Memory#2 module=Memory tests=[0,1,2] label=\"Memory Module\" "
            "value1=\"DIMM1\"\n"
            "saValidTestTotal=10\n");
  EXPECT_EQ(Searches(), (Lines{"Memory", "Memory", "Memory"})) << "one search a test";
  // The whole dump carries the same rows.
  std::string whole = testing_support::DumpTdf(*gTDFGlobal);
  EXPECT_NE(whole.find("SA[0] Memory label=\"Memory Module\" tests=3 devices=2 validTests=6\n"),
            std::string::npos)
      << whole;
  EXPECT_NE(whole.find(" description=\"Checks.\" package=0 devices=[0,1]\n"), std::string::npos);
  EXPECT_NE(whole.find("  device 1 Memory#2 module=Memory tests=[0,1,2] label=\"Memory Module\" "
                       "value1=\"DIMM1\"\n"),
            std::string::npos);
  EXPECT_NE(whole.find("\nsaValidTestTotal=10\n"), std::string::npos);
}

TEST_F(TestAttachmentTest, CustomTestsShareOnePseudoDeviceWithoutASearch) {
  // The machine has a Memory device and the second test even selects Memory, yet both tests land
  // on the one pseudo device. Its record has no value1, although the package line asks for a
  // location.
  Load(Json::array({Dev("Memory", {{"location", "DIMM0"}})}),
       Section("Custom\tClock and Date\tlocation\n") + TestLine("Custom", 5, "*", "Clock") +
           TestLine("Custom", 6, "Memory", "Date"));
  EXPECT_EQ(Attach(),
            "SA[0] Custom tests=2 devices=1 validTests=2\n"
            "  test 0 number=5 package=0 devices=[0]\n"
            "  test 1 number=6 package=0 devices=[0]\n"
            "  device 0 handle2 module=Custom tests=[0,1] label=\"Clock and Date\"\n"
            "saValidTestTotal=2\n");
  EXPECT_EQ(Package(0).devices[0].deviceHandle, kCustomDevice);
  EXPECT_EQ(Searches(), Lines{});
}

TEST_F(TestAttachmentTest, ATestWithoutSelectorAttachesNothingAndAsksNothing) {
  Load(Json::array({Dev("Memory")}), Section("Memory\n") + TestLine("Memory", 1, "Memory", "A") +
                                         TestLine("Memory", 2, "Memory", "B"));
  // The selector is emptied after the parse, so that only the attachment sees a test without one.
  // Such a test keeps its number but gets neither a package index nor devices.
  Package(0).tests[1].selector[0] = 0;
  EXPECT_EQ(Attach(),
            "SA[0] Memory tests=2 devices=1 validTests=1\n"
            "  test 0 number=1 package=0 devices=[0]\n"
            "  test 1 number=2\n"
            "  device 0 Memory#1 module=Memory tests=[0] label=\"Memory\"\n"
            "saValidTestTotal=1\n");
  EXPECT_EQ(Searches(), Lines{"Memory"});
}

// A sensor is tested only when the profile gives it a location other than
// "n/a...": Pexa's profile lookups give none yet.
TEST_F(TestAttachmentTest, SensorsWithoutALocationGetNoTests) {
  Load({Dev("Sensor"), Dev("Sensor"), Dev("Sensor"), Dev("Sensor"), Dev("Sensor")},
       Section("Sensor\n") + TestLine("Sensor", 41, "Sensor", "Sensors"));
  // Key i belongs to Sensor#(i+1). Only "TC0P" counts as a location: an empty key does not, nor
  // does a text that merely begins with "n/a".
  const char *keys[] = {"TC0P", "n/a", "", nullptr, "n/a TG0P"};
  for (u32 i = 0; i < 5; ++i) {
    if (!keys[i]) continue;  // no record: the lookup answers "n/a"
    // The records stay without gaps when a sensor is skipped, so the fifth sensor takes slot 3.
    SensorRecord &record = g->sensors[g->sensorCount++];
    CopyToField(record.key, keys[i]);
    record.node = DeviceWithId("Sensor#" + std::to_string(i + 1));
  }
  Attach();
#if TOOL_VELTO
  EXPECT_EQ(Triples(), Lines{"Sensor 41 Sensor#1"});
#else
  EXPECT_EQ(Triples(), Lines{});
#endif
}

TEST_F(TestAttachmentTest, DontTestEntriesLeaveOutTheDevicesTheyName) {
  // Memory#1 has a text, a number and "n/a"; Memory#2 differs in all three; Memory#3 has no type,
  // a "?" for its slot and a kind whose read fails. The third device is therefore never left out
  // by any of the cases.
  const Json devices = {Dev("Memory", {{"type", "DDR3"}, {"slot", "1"}, {"kind", "n/a"}}),
                        Dev("Memory", {{"type", "virtual"}, {"slot", "2"}, {"kind", "0"}}),
                        Dev("Memory", {{"slot", "?"}, {"kind", {{"status", "0x80000007"}}}})};
  struct Case {
    const char *name;
    // Written directly behind dontTest-action. A plain entry leaves out devices whose value equals
    // the operand, one with "!" those whose value is present and differs. For =!{type,virtual} the
    // DDR3 device goes, the virtual one stays, and the one without a type stays too.
    const char *operands;
    Lines attached;
  } const cases[] = {
      {"text equal; a missing property never excludes",
       "={type,DDR3}",
       {"Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"number equal; \"?\" never excludes",
       "={slot,1}",
       {"Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"0 against \"n/a\", \"0\" and a failed read",
       "={kind,0}",
       {"Memory 1 Memory#1", "Memory 1 Memory#3"}},
      {"a text is not a number",
       "={type,0}",
       {"Memory 1 Memory#1", "Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"\"!\": a present text that differs",
       "=!{type,virtual}",
       {"Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"\"!\": a present number that differs; \"?\" is not present",
       "=!{slot,2}",
       {"Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"\"!\": \"n/a\" is no number, so it differs",
       "=!{kind,0}",
       {"Memory 1 Memory#2", "Memory 1 Memory#3"}},
      {"two entries", "={{type,DDR3},{slot,2}}", {"Memory 1 Memory#3"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load(devices, Section("Memory\n") + TestLine("Memory", 1, "Memory", "A") +
                      "using-package\tMemory\tSA__\tdontTest-action" + c.operands + "\n");
    Attach();
    EXPECT_EQ(Triples(), c.attached);
    tdf_test::EndParse();
  }
}

TEST_F(TestAttachmentTest, SevenDevicesGiveAFirstArrayOfTenRecords) {
  Load(Json::array({Dev("Motor"), Dev("Motor"), Dev("Motor"), Dev("Motor"), Dev("Motor"),
                    Dev("Motor"), Dev("Motor")}),
       Section("Motor\n") + TestLine("Motor", 40, "Motor", "Fans"));
  Attach();
  EXPECT_EQ(Package(0).deviceCount, 7);
  // A hint of 7 rounds down to 5, and 5 more make 10. The test's own device list does not use that
  // step and has room for exactly the seven devices.
  EXPECT_EQ(Package(0).deviceCapacity, 10);
  EXPECT_EQ(Package(0).tests[0].deviceGroupCapacity, 7);
  EXPECT_EQ(Package(0).devices[0].validTestCapacity, 1) << "room for the package's one test";
}

// The step is the hint rounded down to a multiple of 5, plus 5; a full array
// grows by the step of the call that finds it full.
TEST_F(TestAttachmentTest, GetTestGroupGrowsItsArrayInSteps) {
  Load(Json::array(), "");
  struct Case {
    u32 hint;
    u16 firstCapacity;
  } const cases[] = {{0, 5}, {4, 5}, {5, 10}, {7, 10}, {12, 15}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hint);
    // Cleared, so the first call finds no array and has to make one.
    TdfPackage package{};
    i16 index = -1;
    // GetTestGroup hands out a cleared record and does not write the handle. The caller must store
    // it before the next call, or a later lookup of that device would not find the record.
    for (u16 i = 0; i < c.firstCapacity; ++i) {
      ASSERT_NE(GetTestGroup(&package, 100 + i, c.hint, &index), nullptr);
      EXPECT_EQ(index, i16(i));
      package.devices[i].deviceHandle = 100 + i;
    }
    EXPECT_EQ(package.deviceCapacity, c.firstCapacity);
    // A known device is found, not added.
    EXPECT_EQ(GetTestGroup(&package, 101, c.hint, &index), &package.devices[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(package.deviceCount, c.firstCapacity);
    // One more: the array grows by the step of a hint of 12.
    TdfDevice *added = GetTestGroup(&package, 999, 12, &index);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(index, i16(c.firstCapacity));
    // A hint of 12 gives 10 + 5 = 15, added to the old capacity: 5 becomes 20, and 15 becomes 30.
    EXPECT_EQ(package.deviceCapacity, c.firstCapacity + 15);
    // Read again through the package, since a grown array may stand at another address.
    EXPECT_EQ(package.devices[1].deviceHandle, 101u) << "the records are kept";
    EXPECT_EQ(added->deviceHandle, 0u) << "a new record is cleared";
  }
}

// The index GetTestGroup hands out is signed 16-bit: a record past index
// 32767 is refused, never wrapped.
TEST_F(TestAttachmentTest, GetTestGroupMakesNoRecordPastTheSignedIndex) {
  Load(Json::array(), "");
  TdfPackage package{};
  CopyToField(package.name, "Memory");
  i16 index = -1;
  // By the step rule a hint of 70000 would ask for 70005 records; the capacity is held at
  // kMaxDeviceRecords.
  ASSERT_NE(GetTestGroup(&package, 100, 70000, &index), nullptr);
  ASSERT_EQ(package.deviceCapacity, kMaxDeviceRecords);
  // Fills the array with the handles 100 to 32867, so every slot is taken by a known device and
  // handle 1 is not among them.
  for (u32 i = 0; i < kMaxDeviceRecords; ++i) package.devices[i].deviceHandle = 100 + i;
  package.deviceCount = u16(kMaxDeviceRecords);
  // A full array still answers for a device it holds: the last record has index 32767, the largest
  // value of the signed type.
  EXPECT_EQ(GetTestGroup(&package, 100 + kMaxDeviceRecords - 1, 1, &index),
            &package.devices[kMaxDeviceRecords - 1]);
  EXPECT_EQ(index, 32767);
  EXPECT_EQ(GetTestGroup(&package, 1, 1, &index), nullptr);
  // A refusal also sets the index to 0, which is a valid index elsewhere. Callers have to look at
  // the returned pointer.
  EXPECT_EQ(index, 0);
  EXPECT_EQ(package.deviceCount, kMaxDeviceRecords);
  EXPECT_TRUE(ConsoleHas("Package Memory holds 32768 device records; no more are made"));
}

TEST_F(TestAttachmentTest, ThermalInterfaceTakesTheFirstProcessorOnListedBoards) {
  // The listed board makes a difference only in the TOOL_VELTO build, where the second processor
  // is left out. In other builds both boards give the same two pairs.
  struct Case {
    const char *board;
    Lines attached;
  } const cases[] = {
#if TOOL_VELTO
    {kThermalBoard, {"ThermalInterface 7 Processor#1"}},
#else
    {kThermalBoard, {"ThermalInterface 7 Processor#1", "ThermalInterface 7 Processor#2"}},
#endif
    {kPlainBoard, {"ThermalInterface 7 Processor#1", "ThermalInterface 7 Processor#2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.board);
    Load({Dev("Processor"), Dev("Processor")},
         Section("ThermalInterface\n") +
             TestLine("ThermalInterface", 7, "Processor", "Thermal Interface"),
         Json::object(), c.board);
    Attach();
    EXPECT_EQ(Triples(), c.attached);
    tdf_test::EndParse();
  }
}

// ---- Device lists the host refuses ----------------------------------------

// A copy of the host table that counts the lists made and freed and can
// fail a count or a device read.
struct ListHost {
  // The state is static because the table holds plain function pointers: a lambda converts to one
  // only if it captures nothing.
  static inline HostServiceTable table;
  static inline u32 made, freed;
  static inline bool failCount;
  static inline u32 failDeviceAt;  // index + 1, 0 none

  static void Install() {
    // The replaced entries call emu::ServiceTable() and not gCoreFunction. The latter points to
    // this table after Install, so a call through it would come back to the same lambda without
    // end.
    table = *emu::ServiceTable();
    // Statics outlive a case, so the counts and switches of the previous one are cleared here.
    made = freed = 0;
    failCount = false;
    failDeviceAt = 0;
    table.CreateDeviceList = []() -> DeviceList {
      DeviceList list = emu::ServiceTable()->CreateDeviceList();
      // A refused list is not counted, as there is nothing to free for it.
      if (list) ++made;
      return list;
    };
    table.FreeDeviceList = [](DeviceList list) -> i32 {
      i32 status = emu::ServiceTable()->FreeDeviceList(list);
      if (status == 0) ++freed;
      return status;
    };
    table.GetDeviceCount = [](DeviceList list, u32 *count) -> i32 {
      // The machine's own list keeps working; only the lists made for searches fail.
      if (failCount && list != g->deviceList) return i32(kStatusDeviceError);
      return emu::ServiceTable()->GetDeviceCount(list, count);
    };
    table.GetDeviceAt = [](DeviceList list, u32 index, Device *device) -> i32 {
      // The switch holds the index plus 1, so 1 fails device 0 and 0 fails none.
      if (failDeviceAt == index + 1 && list != g->deviceList) return i32(kStatusDeviceError);
      return emu::ServiceTable()->GetDeviceAt(list, index, device);
    };
    gCoreFunction = &table;
  }
};

TEST_F(TestAttachmentTest, AListThatFailsGivesItsTestNoDevicesAndIsFreed) {
  // The first two cases hit only test A: the boot's second list is A's, and only A has the
  // selector "Memory;". The two switches act on the lists of both tests, so "not counted" attaches
  // nothing at all and "a device not read" costs each test Memory#1 but leaves it Memory#2.
  struct Case {
    const char *name;
    Json changes;  // to the machine
    const char *firstSelector;
    bool failCount;
    u32 failDeviceAt;
    const char *line;
    Lines attached;
  } const cases[] = {
      // The probe made the boot's first list.
      {"not made",
       {{"deviceListFailures", {2}}},
       "Memory",
       false,
       0,
       "No devices for test 'A': no device list",
       {"Memory 2 Memory#1", "Memory 2 Memory#2"}},
      {"not filled",
       Json::object(),
       "Memory;",
       false,
       0,
       "No devices for test 'A': the search failed (80000002)",
       {"Memory 2 Memory#1", "Memory 2 Memory#2"}},
      {"not counted",
       Json::object(),
       "Memory",
       true,
       0,
       "No devices for test 'A': the count failed (80000007)",
       {}},
      {"a device not read",
       Json::object(),
       "Memory",
       false,
       1,
       "Test 'A' skips device 0 of its list (80000007)",
       {"Memory 1 Memory#2", "Memory 2 Memory#2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load({Dev("Memory"), Dev("Memory")},
         Section("Memory\n") + TestLine("Memory", 1, c.firstSelector, "A") +
             TestLine("Memory", 2, "Memory", "B"),
         c.changes);
    // Installed after Load, so the list of the probed machine, which stays in use, is not counted
    // as made. The switches are set afterwards because Install clears them.
    ListHost::Install();
    ListHost::failCount = c.failCount;
    ListHost::failDeviceAt = c.failDeviceAt;
    Attach();
    EXPECT_EQ(Triples(), c.attached);
    EXPECT_TRUE(ConsoleHas(c.line)) << testing::PrintToString(testing_support::ConsoleLines());
    EXPECT_EQ(ListHost::freed, ListHost::made) << "every list made is freed";
    tdf_test::EndParse();
  }
}

// ---- Bindings ---------------------------------------------------------------

// USB binds Hub for the ports on the left, test 3 and tests 5 to 7, and Dock
// for the ports on the right, every test; a location that does not read
// binds nothing. Hub has tests of its own.
std::string BindingText(const char *packageOrder) {
  // Of the USB tests 2, 3, 6 and 8, the ranges 3 and 5:7 hold 3 and 6. The binding to Dock has no
  // ranges and so takes all four. Dock has no TEST line of its own.
  return Section(packageOrder) + TestLine("USB", 2, "USBPort", "U2") +
         TestLine("USB", 3, "USBPort", "U3") + TestLine("USB", 6, "USBPort", "U6") +
         TestLine("USB", 8, "USBPort", "U8") + TestLine("Hub", 1, "USBPort", "H1") +
         TestLine("Hub", 9, "USBPort", "H9") + TestLine("Hub", 10, "USBPort", "H10") +
         "using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tleft,3,5:7\n"
         "using-package\tUSB\tSA__\tbind-device-to\tDock\tport\tright\n";
}

// In order: bound to Hub, bound to Dock, a "?" for the location, and a location whose read fails.
const Json kPorts = {Dev("USBPort", {{"location", "left"}}),
                     Dev("USBPort", {{"location", "right"}}), Dev("USBPort", {{"location", "?"}}),
                     Dev("USBPort", {{"location", {{"status", "0x80000007"}}}})};

// A bound test moves to the other package for that port: USB 3 is missing for USBPort#1 because
// Hub 3 has it. The sum is 4 pairs for the left port, 4 for the right, 8 for the two ports that
// bind nothing, and 3 x 4 = 12 of Hub's own, 28 in all.
const Lines kBoundTriples = {
    "USB 2 USBPort#1",  "USB 8 USBPort#1",  "Hub 3 USBPort#1",  "Hub 6 USBPort#1",
    "Dock 2 USBPort#2", "Dock 3 USBPort#2", "Dock 6 USBPort#2", "Dock 8 USBPort#2",
    "USB 2 USBPort#3",  "USB 3 USBPort#3",  "USB 6 USBPort#3",  "USB 8 USBPort#3",
    "USB 2 USBPort#4",  "USB 3 USBPort#4",  "USB 6 USBPort#4",  "USB 8 USBPort#4",
    "Hub 1 USBPort#1",  "Hub 1 USBPort#2",  "Hub 1 USBPort#3",  "Hub 1 USBPort#4",
    "Hub 9 USBPort#1",  "Hub 9 USBPort#2",  "Hub 9 USBPort#3",  "Hub 9 USBPort#4",
    "Hub 10 USBPort#1", "Hub 10 USBPort#2", "Hub 10 USBPort#3", "Hub 10 USBPort#4",
};

// Hub stands before its binder, Dock after it, and the other way round: the
// same pairs either way, and the copies a walk appends are not walked again.
TEST_F(TestAttachmentTest, BoundPackagesTakeTheTestsTheirRangesHold) {
  struct Case {
    const char *order;
    u16 hub, usb, dock;
    const char *hubPortModule;  // the package walked when the record was made
  } const cases[] = {
      {"Hub\nUSB\nDock\n", 0, 1, 2, "Hub"},
      {"Dock\nUSB\nHub\n", 2, 1, 0, "USB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    Load(kPorts, BindingText(c.order));
    Attach(0);
    EXPECT_EQ(Triples(), Sorted(kBoundTriples));
    EXPECT_EQ(gTDFGlobal->saValidTestTotal, 28u);
    // Four USB tests and three Hub tests. The two copies in Hub and the four in Dock reuse the
    // device already found.
    EXPECT_EQ(Searches().size(), 7u) << "one search a test of the file";

    // Hub: its three tests, then the copies of USB 3 and 6 for the left port.
    const TdfPackage &hub = Package(c.hub);
    ASSERT_EQ(hub.testCount, 5);
    ASSERT_GE(hub.deviceCount, 1);
    // The copies stand behind Hub's own three tests in both orders. They keep the USB test number,
    // but their package index must name Hub.
    for (u16 t : {3, 4}) {
      EXPECT_EQ(hub.tests[t].testNumber, t == 3 ? 3u : 6u);
      EXPECT_EQ(hub.tests[t].packageIndex, c.hub);
      ASSERT_EQ(hub.tests[t].deviceGroupCount, 1);
      EXPECT_EQ(emu::DeviceIdOf(hub.devices[hub.tests[t].deviceGroups[0]].deviceHandle),
                "USBPort#1");
    }
    EXPECT_EQ(Package(c.dock).testCount, 4);
    // Binding takes nothing out of the source package: tests 3 and 6 are still needed there for
    // the ports that are not bound.
    EXPECT_EQ(Package(c.usb).testCount, 4);
    // The left port's Hub record took five entries, more than its first size.
    const TdfDevice *left = nullptr;
    // The place of the record depends on which package was walked first, so it is looked up by
    // device.
    for (u16 d = 0; d < hub.deviceCount; ++d)
      if (emu::DeviceIdOf(hub.devices[d].deviceHandle) == "USBPort#1") left = &hub.devices[d];
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->validTestCount, 5);
    // With Hub first, its own test H1 made the record; with Dock first, the walk over USB reached
    // the port before Hub did. Later entries leave the module as it is. Dock's records can only
    // come from the USB walk.
    EXPECT_EQ(emu::TestModuleKeyOf(left->testModule), c.hubPortModule);
    EXPECT_EQ(emu::TestModuleKeyOf(Package(c.dock).devices[0].testModule), "USB");
    tdf_test::EndParse();
  }
}

// ---- Limits -----------------------------------------------------------------

// Hub is bound for the left port's test 3, Dock for the right port's; each
// case puts Hub at a 16-bit limit before the walk.
TEST_F(TestAttachmentTest, PairsPastASixteenBitCountAreRefusedWithADebugLine) {
  struct Case {
    const char *name;
    // Puts Hub at its limit; left is the handle of the left port, whose pair is to be refused.
    void (*atLimit)(TdfPackage *hub, Device left);
    const char *line;
    u16 hubRecords;
  } const cases[] = {
      {"attached tests of the package",
       [](TdfPackage *hub, Device) { hub->validTestCount = 0xFFFF; },
       "Package Hub counts 65535 attached tests; 'U3' is not attached", 0},
      {"entries of the record",
       [](TdfPackage *hub, Device left) {
         // Builds the left port's record as an attachment would leave it. The handle has to be
         // set, or the walk would not recognise the record and would make a second one with room
         // in it.
         i16 index = 0;
         TdfDevice *record = GetTestGroup(hub, left, 1, &index);
         record->package = hub;
         record->deviceHandle = left;
         // Room for 65535 test indexes of two bytes each, all in use, so one more entry would not
         // fit the 16-bit count.
         record->validTests = static_cast<u16 *>(gCoreFunction->AllocateMemory(2 * 0xFFFF));
         std::memset(record->validTests, 0, 2 * 0xFFFF);
         record->validTestCount = record->validTestCapacity = 0xFFFF;
       },
       "A device record of package Hub holds 65535 tests; 'U3' is not added", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load({kPorts[0], kPorts[1]},
         Section("Hub\nUSB\nDock\n") + TestLine("USB", 3, "USBPort", "U3") +
             "using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tleft,3\n"
             "using-package\tUSB\tSA__\tbind-device-to\tDock\tport\tright\n");
    // Hub is index 0 because the section names it first, and Dock is index 2.
    TdfPackage *hub = &Package(0);
    u16 hubTests = hub->testCount;
    c.atLimit(hub, DeviceWithId("USBPort#1"));
    u16 testsAtLimit = hub->testCount, attachedAtLimit = hub->validTestCount;
    // Called directly and not through Attach, whose check of the records would fail on the counts
    // forged here.
    FillInTestData(gTDFGlobal->saPackageCount, &gTDFGlobal->saValidTestTotal,
                   gTDFGlobal->saPackages);
    EXPECT_TRUE(ConsoleHas(c.line)) << testing::PrintToString(testing_support::ConsoleLines());
    EXPECT_EQ(gTDFGlobal->saValidTestTotal, 1u) << "only the right port's pair";
    // The refusal for Hub does not end the walk: the right port is still attached to Dock.
    EXPECT_EQ(Package(2).validTestCount, 1);
    EXPECT_EQ(hub->testCount, testsAtLimit) << "no copy";
    EXPECT_EQ(hub->validTestCount, attachedAtLimit);
    // In the first case the pair is refused before a record is made for it; in the second only the
    // record built above is there.
    EXPECT_EQ(hub->deviceCount, c.hubRecords);
    if (c.hubRecords) {
      EXPECT_EQ(hub->devices[0].validTestCount, 0xFFFF);
    }
    hub->testCount = hubTests;
    tdf_test::EndParse();
  }
}

}  // namespace
