// Result handling: the start report and the verdict of one host test run
// with its special cases, the module status left in the profile records, the
// list of failing memory modules, the values kept at failure and the
// missing-battery question.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "PackageTable.h"
#include "ResultHandling.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// The fixture's clock as the log's time columns write it.
constexpr char kNow[] = "20140105_090307";

// A portable whose board has the lid-sensitive sensor; a portable without
// it; an all-in-one.
constexpr char kLidModel[] = "FolvaneR7,1";
// This board and kLidModel form the default machine. The verdict rows turn a sensor failure into a
// warning only on this pair, and only with the lid closed.
constexpr char kLidBoard[] = "Vek-5E6F7081A2B3C4D5";
constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";
// Stands for a machine that is no portable: neither a display that reads closed nor a missing
// battery may change its outcome.
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";

// Nodes of hand-built records no property is read from; the emulator's own
// handles stay far below them.
constexpr Device kMemoryNode = 0x7000001;
// A second module lets a test tell marking the record of the node from marking the first record or
// all of them.
constexpr Device kSecondMemoryNode = 0x7000002;
constexpr Device kDriveNode = 0x7000003;
constexpr Device kProcessorNode = 0x7000004;
constexpr Device kGpuNode = 0x7000005;
constexpr Device kEthernetNode = 0x7000006;
// Boot gives this node to no record, so a search for it has to run through the whole table without
// a match.
constexpr Device kUnownedNode = 0x7000007;

// What the booted machine holds. A null text is a device it lacks; a null
// Json a property the device lacks.
struct Machine {
  // The defaults make a portable with an open lid and no battery. Rows set single fields by
  // designated initializers, which must keep this order.
  const char *model = kLidModel;
  const char *board = kLidBoard;
  const char *lid = "FALSE";
  bool battery = false;
  // Json so that a row can also hand in an object with a status, which makes the read itself fail,
  // as opposed to a property that is absent.
  Json reading = "41";
  Json speed = "1200";
};

// The components a test can run on.
enum Component { kSensor, kFan, kMemory, kDrive, kProcessor, kGpu, kEthernet, kBattery, kNone };
// The status a component without a record reads as.
constexpr i32 kNoRecord = 99;

// A host test: package, key, test name and number, and the component it
// runs on.
struct TestRun {
  i32 packageId;
  const char *key;
  const char *testName;
  u32 testNumber;
  Component on;
};
// Runs on a node without a record, so the location column of its lines stays empty.
constexpr TestRun kKeyboardRun = {kPackageKeyboard, "Keyboard", "Keyboard Test", 1, kNone};
// The same test on the sensor's node: the line then carries the sensor's location, but a keyboard
// verdict must not mark the sensor.
constexpr TestRun kKeyboardOnSensorRun = {kPackageKeyboard, "Keyboard", "Keyboard Test", 1,
                                          kSensor};
constexpr TestRun kSensorRun = {kPackageSensor, "Sensor", "Sensor Test", 3, kSensor};
constexpr TestRun kUnownedSensorRun = {kPackageSensor, "Sensor", "Sensor Test", 3, kNone};
constexpr TestRun kFanRun = {kPackageMotor, "Motor", "Fan Test", 2, kFan};
constexpr TestRun kPortRun = {kPackageThunderbolt, "Thunderbolt", "Port Test", 1, kNone};
constexpr TestRun kDriveRun = {kPackageHardDrive, "HardDrive", "Drive Test", 4, kDrive};
// Differs from kOtherBatteryRun in the test number alone, which shows that the bus warning belongs
// to test 101 and not to the battery package as a whole.
constexpr TestRun kBusRun = {kPackageBattery, "Battery", "Battery Test", 101, kBattery};
constexpr TestRun kOtherBatteryRun = {kPackageBattery, "Battery", "Battery Test", 100, kBattery};
constexpr TestRun kMemoryRun = {kPackageMemory, "Memory", "Memory Test", 5, kMemory};

// A line as the data log holds it: tabs up to 34 in all, then the line feed.
std::string Padded(const std::string &text) {
  // The start line of the sensor run has 10 tabs of its own, so 24 more are added before the line
  // feed. A text that already has 34 or more gets only the line feed; the guard keeps a negative
  // count from turning into a huge unsigned length.
  int tabs = 0;
  for (char c : text) tabs += c == '\t';
  return text + std::string(tabs < 34 ? 34 - tabs : 0, '\t') + "\n";
}

std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  // Built from the stored length, so the text does not depend on a terminator in the capture
  // buffer.
  const std::string text(g->capturedLogText, g->capturedLogLength);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // A last line without a line feed is taken up to the end of the text, and start then lands on
    // the size, which ends the loop. Complete lines keep their line feed, as Padded writes them.
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// A test calls Boot first, sets the codes and statuses it needs in g, and then calls either Handle
// for the whole report or MarkFailedModules for the marking alone. Boot has to come first because
// it makes both the tool state and the three runner objects.
class ResultHandlingTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots the machine, captures the log in memory and builds one record of
  // each kind: the sensor (with this key), fan, display and battery on the
  // machine's devices, the others on nodes of their own.
  void Boot(const Machine &m, const char *sensorKey = "IO5R") {
    Json devices = Json::array();
    if (m.lid)
      devices.push_back(
          {{"class", "Display"},
           {"properties", {{"location", "internal"}, {"is-clamshell-closed", m.lid}}}});
    // The key doubles as the location of the emulated device and as the key of the sensor record
    // built below.
    Json sensor = {{"location", sensorKey}};
    if (!m.reading.is_null()) sensor["reading"] = m.reading;
    devices.push_back({{"class", "Sensor"}, {"properties", sensor}});
    Json fan = {{"location", "Fan"}};
    if (!m.speed.is_null()) fan["speed"] = m.speed;
    devices.push_back({{"class", "Motor"}, {"properties", fan}});
    if (m.battery)
      devices.push_back(
          {{"class", "Battery"}, {"properties", {{"max-capacity", "7650"}, {"reserve", "200"}}}});

    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = m.model;
    fixture["boardId"] = m.board;
    fixture["devices"] = devices;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    // The tool state is made anew here, so whatever a test puts into g must be set after Boot.
    testing_support::NewToolState();
    std::strcpy(g->systemModel, m.model);
    std::strcpy(g->boardId, m.board);
    // The length is kept beside the text and has to agree with it.
    g->boardIdLength = u16(std::strlen(m.board));
    g->logCaptureMode = 2;  // kept in memory: start and RESULT lines skip a capture-only mode
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);

    // The display record exists only when the machine has a display device; otherwise displayCount
    // is left as the new state has it.
    if (m.lid) {
      g->displays[0].node = DeviceOfClass("Display");
      g->displayCount = 1;
    }
    // Takes the next free slot and raises the count in one step. On a fresh state that is index 0,
    // the index NodeOf and StatusOf rely on.
    SensorRecord *s = &g->sensors[g->sensorCount++];
    std::strcpy(s->key, sensorKey);
    s->node = DeviceOfClass("Sensor");
    // The untested status is the -1 that the expectations below compare with.
    s->testStatus = kTestStatusUntested;
    FanRecord *f = &g->fans[g->fanCount++];
    std::strcpy(f->location, "Fan");
    f->node = DeviceOfClass("Motor");
    f->testStatus = kTestStatusUntested;
    if (m.battery) {
      g->batteryNode = DeviceOfClass("Battery");
      std::strcpy(g->batterySerialNumber, "W8123");
      InitializeBatteryData();
      // Reads the battery through g, so the node has to be set above, and InitializeBatteryData
      // runs first.
      GetBatteryProperties();
    }
    const struct {
      const char *location;
      Device node;
    } modules[] = {{"DIMM0", kMemoryNode}, {"DIMM1", kSecondMemoryNode}};
    // DIMM0 lands at index 0 and DIMM1 at index 1; the list of failing modules is later checked by
    // these names.
    for (const auto &module : modules) {
      MemoryModuleRecord *r = &g->memoryModules[g->memoryModuleCount++];
      std::strcpy(r->location, module.location);
      r->node = module.node;
      r->testStatus = kTestStatusUntested;
    }
    DriveRecord *d = &g->hardDrives[g->hardDriveCount++];
    std::strcpy(d->location, "Bay 1");
    d->node = kDriveNode;
    d->testStatus = kTestStatusUntested;
    ProcessorRecord *p = &g->processors[g->processorCount++];
    std::strcpy(p->location, "Processor0");
    p->node = kProcessorNode;
    p->testStatus = kTestStatusUntested;
    GpuRecord *v = &g->gpus[g->gpuCount++];
    std::strcpy(v->location, "Slot-1");
    v->node = kGpuNode;
    v->testStatus = kTestStatusUntested;
    EthernetRecord *e = &g->ethernetControllers[g->ethernetCount++];
    std::strcpy(e->location, "Built-in");
    e->node = kEthernetNode;
    e->testStatus = kTestStatusUntested;

    // Made anew on each Boot, so a row does not start with fields the previous row filled in.
    device_ = std::make_unique<TdfDevice>();
    test_ = std::make_unique<TdfTest>();
    package_ = std::make_unique<TdfPackage>();
  }

  // Returns the first probed device whose class property equals the name, so it works only after
  // ProbeHardware and suits classes with one device.
  static Device DeviceOfClass(const char *className) {
    u32 count = 0;
    gCoreFunction->GetDeviceCount(g->deviceList, &count);
    for (u32 i = 0; i < count; ++i) {
      Device node = 0;
      // Cleared for each device, so a read that fails compares as empty and not as the class of
      // the device before.
      char value[256] = {};
      gCoreFunction->GetDeviceAt(g->deviceList, i, &node);
      gCoreFunction->GetDeviceProperty(node, "class", value, sizeof value);
      if (std::strcmp(value, className) == 0) return node;
    }
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // Device, so the failure is recorded and 0 handed back.
    ADD_FAILURE() << "no " << className;
    return 0;
  }

  // The sensor, fan and battery nodes come from the emulator and are known only after Boot, so
  // they are read from g; the others are the fixed constants.
  static Device NodeOf(Component c) {
    switch (c) {
      case kSensor:
        return g->sensors[0].node;
      case kFan:
        return g->fans[0].node;
      case kMemory:
        return kMemoryNode;
      case kDrive:
        return kDriveNode;
      case kProcessor:
        return kProcessorNode;
      case kGpu:
        return kGpuNode;
      case kEthernet:
        return kEthernetNode;
      case kBattery:
        return g->batteryNode;
      case kNone:
        return kUnownedNode;
    }
    // Reached only with a value outside the enumeration, since every component has its case.
    return 0;
  }

  // The testStatus of the component's record; kNoRecord for a component
  // without one.
  static i32 *StatusOf(Component c) {
    static i32 none;
    // Reset on every call. A row may write its status before through the pointer even when there
    // is no record; the next call puts 99 back, so such rows expect kNoRecord whatever they wrote.
    none = kNoRecord;
    switch (c) {
      case kSensor:
        return &g->sensors[0].testStatus;
      case kFan:
        return &g->fans[0].testStatus;
      case kMemory:
        return &g->memoryModules[0].testStatus;
      case kDrive:
        return &g->hardDrives[0].testStatus;
      case kProcessor:
        return &g->processors[0].testStatus;
      case kGpu:
        return &g->gpus[0].testStatus;
      case kEthernet:
        return &g->ethernetControllers[0].testStatus;
      // The battery and kNone end up here, as neither has a status of its own among these records.
      default:
        return &none;
    }
  }

  // Runs HandleResults for a test of this package on the component, with the
  // runner's recorded code at result (null: the start report).
  void Handle(const TestRun &run, u32 *result) {
    // The code to judge is not a parameter: HandleResults takes it from g->testResultCode, which
    // the caller must set before this call. The result pointer only carries the code recorded so
    // far, and may be updated through it.
    std::strcpy(package_->name, run.key);
    std::strcpy(test_->name, run.testName);
    test_->testNumber = run.testNumber;
    device_->package = package_.get();
    device_->deviceHandle = NodeOf(run.on);
    HandleResults(run.packageId, 0, device_.get(), test_.get(), package_.get(), result, "Tesk");
  }

  // Empty until Boot has run, and Handle dereferences all three.
  std::unique_ptr<TdfDevice> device_;
  std::unique_ptr<TdfTest> test_;
  std::unique_ptr<TdfPackage> package_;
};

// ---- Verdicts ---------------------------------------------------------------

TEST_F(ResultHandlingTest, TheStartReportWritesTheStartLineAndMarksNothing) {
  Boot({});
  // A failing code is already in place, yet the start report must not act on it: it shows in the
  // label as hexadecimal, while the sensor stays untested with failure code 0.
  g->testResultCode = 0x40000002;
  Handle(kSensorRun, nullptr);
  const std::vector<std::string> lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], Padded(std::string("DATA\tSensor\t0\tIO5R\tTTN3\tStart_Ts_Local\t") + kNow +
                             "\tTEST_SEQ\t0\t\t"));
  EXPECT_STREQ(g->labelText, "i:40000002");
  EXPECT_EQ(g->sensors[0].testStatus, -1);
  EXPECT_EQ(g->sensors[0].failureCode, 0u);
  // The start report raises this counter, and does so once per call.
  EXPECT_EQ(g->testStartCount, 1u);
}

// A failure becomes a warning in four cases: the keyboard test with 40000001, the lid-sensitive
// sensor with that code on the closed lid board, the fan or port test after a slave mismatch, and
// battery test 101 with c0000004. The neighbouring rows change one condition at a time and must
// stay failures. Of these warnings only the lid case leaves the recorded code at 0 and an affected
// record unmarked; a fan that gets a warning still ends with status 1.
TEST_F(ResultHandlingTest, VerdictsFollowTheSpecialCases) {
  const Machine closed = {.lid = "TRUE"};
  // The lid is closed here as well, so only the model and board pair differs from the closed
  // machine above.
  const Machine closedPlainPortable = {
      .model = kPortableModel, .board = kPortableBoard, .lid = "TRUE"};
  // A display that reads closed on a desktop, to show that the reading alone is not enough.
  const Machine closedDesktop = {.model = kDesktopModel, .board = kDesktopBoard, .lid = "TRUE"};
  const Machine withBattery = {.battery = true};
  struct Case {
    const char *name;
    TestRun run;
    Machine machine;
    const char *sensorKey;
    // Matters for the fan and port packages only: a drive that fails after a mismatch stays a
    // plain failure without the message. A pass stays a pass but carries the message too.
    u8 mismatch;
    // For a component without a record this value goes into a dummy and is lost.
    i32 statusBefore;
    u32 recordedBefore;
    // Zero is a pass; each row with another code is a warning or a failure.
    u32 code;
    const char *line;  // up to its end time
    // A failing code is recorded, but a pass does not wipe an earlier one: 40000002 before and a
    // code of 0 leaves 40000002.
    u32 recordedAfter;
    // A failure turns -1 into 1 and 2 into 3, and leaves 1 and 3 as they are. A pass turns -1 into
    // 0 for a sensor, fan or drive but leaves -3 alone, and leaves memory at -1.
    i32 statusAfter;
  };
  // Each row: name, test, machine and sensor key; slave version mismatch,
  // the record's testStatus, the recorded code before and the merged code;
  // then the RESULT line, the recorded code and the testStatus after. The
  // default machine is an open portable of a board with the lid-sensitive
  // sensor, without battery.
  // clang-format off
  const Case cases[] = {
      {"keyboard mismatch", kKeyboardRun, {}, "IO5R", 0, -1, 0, 0x40000001,
       "RESULT\tKeyboard\t0\t\tTTN1\tUnit_String\tWarning\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tKeyboard Test\tUnit_String\tTessarine and Trackpad Do Not Match.",
       0x40000001, kNoRecord},
      {"keyboard mismatch on a sensor's node", kKeyboardOnSensorRun, {}, "IO5R",
       0, -1, 0, 0x40000001,
       "RESULT\tKeyboard\t0\tIO5R\tTTN1\tUnit_String\tWarning\tUnit_Int\t40000001\tUnit_String"
       "\tTesk\tUnit_String\tKeyboard Test\tUnit_String\tTessarine and Trackpad Do Not Match.",
       0x40000001, -1},
      {"keyboard with another code", kKeyboardRun, {}, "IO5R", 0, -1, 0, 0x40000002,
       "RESULT\tKeyboard\t0\t\tTTN1\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tKeyboard Test",
       0x40000002, kNoRecord},
      {"lid-sensitive sensor, closed portable", kSensorRun, closed, "IO5R", 0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\tIO5R\tTTN3\tUnit_String\tWarning\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test\tUnit_String\tClamshell Closed",
       0, -1},
      {"lid-sensitive sensor, open portable", kSensorRun, {}, "IO5R", 0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\tIO5R\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000001, 1},
      {"other sensor, closed portable", kSensorRun, closed, "TC0P", 0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\tTC0P\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000001, 1},
      {"lid-sensitive sensor, another code", kSensorRun, closed, "IO5R", 0, -1, 0, 0x40000002,
       "RESULT\tSensor\t0\tIO5R\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000002, 1},
      {"closed portable of another board", kSensorRun, closedPlainPortable, "IO5R",
       0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\tIO5R\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000001, 1},
      {"desktop whose display reads closed", kSensorRun, closedDesktop, "IO5R",
       0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\tIO5R\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000001, 1},
      {"sensor without a record, closed portable", kUnownedSensorRun, closed, "IO5R",
       0, -1, 0, 0x40000001,
       "RESULT\tSensor\t0\t\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000001\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000001, kNoRecord},
      {"unexpected sensor fails", kSensorRun, {}, "TC0P", 0, 2, 0, 0x40000002,
       "RESULT\tSensor\t0\tTC0P\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000002, 3},
      {"unexpected and failed sensor fails again", kSensorRun, {}, "TC0P", 0, 3, 0, 0x40000002,
       "RESULT\tSensor\t0\tTC0P\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000002, 3},
      {"missing sensor fails", kSensorRun, {}, "TC0P", 0, 1, 0, 0x40000002,
       "RESULT\tSensor\t0\tTC0P\tTTN3\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0x40000002, 1},
      {"untested sensor passes", kSensorRun, {}, "TC0P", 0, -1, 0, 0,
       "RESULT\tSensor\t0\tTC0P\tTTN3\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0, 0},
      {"battery-patched sensor passes", kSensorRun, {}, "B0AC", 0, -3, 0, 0,
       "RESULT\tSensor\t0\tB0AC\tTTN3\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tSensor Test",
       0, -3},
      {"fan fails after a slave mismatch", kFanRun, {}, "IO5R", 1, -1, 0, 0x40000002,
       "RESULT\tMotor\t0\tFan\tTTN2\tUnit_String\tWarning\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tFan Test\tUnit_String\tHCU slave version mismatch",
       0x40000002, 1},
      {"fan passes after a slave mismatch", kFanRun, {}, "IO5R", 1, -1, 0, 0,
       "RESULT\tMotor\t0\tFan\tTTN2\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tFan Test\tUnit_String\tHCU slave version mismatch",
       0, 0},
      {"fan fails", kFanRun, {}, "IO5R", 0, -1, 0, 0x40000002,
       "RESULT\tMotor\t0\tFan\tTTN2\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tFan Test",
       0x40000002, 1},
      {"fan passes", kFanRun, {}, "IO5R", 0, -1, 0, 0,
       "RESULT\tMotor\t0\tFan\tTTN2\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tFan Test",
       0, 0},
      {"port fails after a slave mismatch", kPortRun, {}, "IO5R", 1, -1, 0, 0x40000003,
       "RESULT\tThunderbolt\t0\t\tTTN1\tUnit_String\tWarning\tUnit_Int\t40000003\tUnit_String"
       "\tTesk\tUnit_String\tPort Test\tUnit_String\tHCU slave version mismatch",
       0x40000003, kNoRecord},
      {"port passes after a slave mismatch", kPortRun, {}, "IO5R", 1, -1, 0, 0,
       "RESULT\tThunderbolt\t0\t\tTTN1\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tPort Test\tUnit_String\tHCU slave version mismatch",
       0, kNoRecord},
      {"port fails", kPortRun, {}, "IO5R", 0, -1, 0, 0x40000003,
       "RESULT\tThunderbolt\t0\t\tTTN1\tUnit_String\tFailed\tUnit_Int\t40000003\tUnit_String"
       "\tTesk\tUnit_String\tPort Test",
       0x40000003, kNoRecord},
      {"drive fails after a slave mismatch", kDriveRun, {}, "IO5R", 1, -1, 0, 0x40000002,
       "RESULT\tHardDrive\t0\tBay 1\tTTN4\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String"
       "\tTesk\tUnit_String\tDrive Test",
       0x40000002, 1},
      {"a pass keeps the code recorded earlier", kDriveRun, {}, "IO5R", 0, -1, 0x40000002, 0,
       "RESULT\tHardDrive\t0\tBay 1\tTTN4\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tDrive Test",
       0x40000002, 0},
      {"battery re-run cannot read the bus", kBusRun, withBattery, "IO5R",
       0, -1, 0xC0000004, 0xC0000004,
       "RESULT\tBattery\t0\tBattery\tTTN101\tUnit_String\tWarning\tUnit_Int\tc0000004\tUnit_String"
       "\tTesk\tUnit_String\tBattery Test\tUnit_String"
       "\tSMB Bus reading issues; no battery issues detected.",
       0xC0000004, kNoRecord},
      {"battery test 101 with another code", kBusRun, withBattery, "IO5R",
       0, -1, 0xC0000005, 0xC0000005,
       "RESULT\tBattery\t0\tBattery\tTTN101\tUnit_String\tFailed\tUnit_Int\tc0000005\tUnit_String"
       "\tTesk\tUnit_String\tBattery Test",
       0xC0000005, kNoRecord},
      {"another battery test with the bus code", kOtherBatteryRun, withBattery, "IO5R",
       0, -1, 0xC0000004, 0xC0000004,
       "RESULT\tBattery\t0\tBattery\tTTN100\tUnit_String\tFailed\tUnit_Int\tc0000004\tUnit_String"
       "\tTesk\tUnit_String\tBattery Test",
       0xC0000004, kNoRecord},
      {"memory passes", kMemoryRun, {}, "IO5R", 0, -1, 0, 0,
       "RESULT\tMemory\t0\tDIMM0\tTTN5\tUnit_String\tPassed\tUnit_Int\t0\tUnit_String\tTesk"
       "\tUnit_String\tMemory Test",
       0, -1},
      {"memory fails", kMemoryRun, {}, "IO5R", 0, -1, 0, 0x40000002,
       "RESULT\tMemory\t0\tDIMM0\tTTN5\tUnit_String\tFailed\tUnit_Int\t40000002\tUnit_String\tTesk"
       "\tUnit_String\tMemory Test",
       0x40000002, 1},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.machine, c.sensorKey);
    // Set after Boot, which replaces the tool state the flag lives in.
    g->slaveVersionMismatch = c.mismatch;
    *StatusOf(c.run.on) = c.statusBefore;
    // A local stands in for the code the runner keeps, so each row starts with its own value.
    u32 recorded = c.recordedBefore;
    g->testResultCode = c.code;
    // The start report comes first, as in a real run. It gets no pointer, so it cannot change the
    // recorded code.
    Handle(c.run, nullptr);
    Handle(c.run, &recorded);
    const std::vector<std::string> lines = LoggedLines();
    // Fatal on purpose, because the next check indexes the second line. The first is the start
    // line.
    ASSERT_EQ(lines.size(), 2u);
    // Both reports carry the fixture's time, so the end time equals kNow and the elapsed seconds
    // are 0.
    EXPECT_EQ(lines[1], Padded(std::string(c.line) + "\tEnd_Ts_Local\t" + kNow +
                               "\tTEST_SEQ\t0\tElapsed_seconds\t0"));
    EXPECT_EQ(recorded, c.recordedAfter);
    EXPECT_EQ(*StatusOf(c.run.on), c.statusAfter);
  }
}

// ---- Module status ----------------------------------------------------------

TEST_F(ResultHandlingTest, EachPackageMarksItsOwnRecords) {
  // MarkFailedModules is called directly here, so the rows check the marking without any log line.
  // The package picks the table and the node picks the record in it: a node that belongs to
  // another package's table leaves its record as it was. A pass moves only an untested record to
  // 0, so a drive that failed before stays at 1 and a patched fan stays at -4.
  struct Case {
    const char *name;
    i32 packageId;
    Component on;
    i32 statusBefore;
    u32 code;
    i32 statusAfter;
  } const cases[] = {
      {"drive fails", kPackageHardDrive, kDrive, -1, 0x40000002, 1},
      {"drive passes", kPackageHardDrive, kDrive, -1, 0, 0},
      {"failed drive passes later", kPackageHardDrive, kDrive, 1, 0, 1},
      {"processor fails", kPackageProcessor, kProcessor, -1, 0x40000002, 1},
      {"processor passes", kPackageProcessor, kProcessor, -1, 0, 0},
      {"graphics fails", kPackageVideoController, kGpu, -1, 0x40000002, 1},
      {"graphics passes", kPackageVideoController, kGpu, -1, 0, 0},
      {"ethernet fails", kPackageEthernetController, kEthernet, 0, 0x40000002, 1},
      {"ethernet passes", kPackageEthernetController, kEthernet, -1, 0, 0},
      {"fan with a patched status passes", kPackageMotor, kFan, -4, 0, -4},
      {"memory passes", kPackageMemory, kMemory, -1, 0, -1},
      {"sensor node under the drive package", kPackageHardDrive, kSensor, -1, 0x40000002, -1},
      {"drive node under the processor package", kPackageProcessor, kDrive, -1, 0x40000002, -1},
      {"drive node under the camera package", kPackageCamera, kDrive, -1, 0x40000002, -1},
      {"drive node under the reader package", kPackageSDCardReader, kDrive, -1, 0x40000002, -1},
      {"drive node under the battery package", kPackageBattery, kDrive, -1, 0x40000002, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({});
    *StatusOf(c.on) = c.statusBefore;
    // Set before the call, since MarkFailedModules receives only the package and the node and
    // takes the code from g.
    g->testResultCode = c.code;
    MarkFailedModules(c.packageId, NodeOf(c.on));
    EXPECT_EQ(*StatusOf(c.on), c.statusAfter);
  }
}

TEST_F(ResultHandlingTest, OnlyTheRecordOfTheNodeIsMarked) {
  Boot({});
  g->testResultCode = 0x40000002;
  // The second module is the target, so the first must stay at -1 and the list must open with
  // DIMM1.
  MarkFailedModules(kPackageMemory, kSecondMemoryNode);
  EXPECT_EQ(g->memoryModules[0].testStatus, -1);
  EXPECT_EQ(g->memoryModules[1].testStatus, 1);
  ASSERT_EQ(g->failingDimmCount, 1u);
  EXPECT_STREQ(g->failingDimmNames[0], "DIMM1");
}

TEST_F(ResultHandlingTest, CountsAboveTheCapacityStopAtTheLastRecord) {
  Boot({});
  // The counts promise far more records than the tables hold. The node matches nothing, so each
  // search runs to its end and must stop at the table's own size, not at the count.
  g->sensorCount = g->fanCount = g->memoryModuleCount = g->hardDriveCount = 1000;
  g->processorCount = g->gpuCount = g->ethernetCount = 1000;
  g->testResultCode = 0x40000002;
  for (i32 package : {kPackageHardDrive, kPackageMemory, kPackageMotor, kPackageProcessor,
                      kPackageVideoController, kPackageEthernetController, kPackageSensor})
    MarkFailedModules(package, kUnownedNode);
  EXPECT_EQ(g->failingDimmCount, 0u);
  // No record was hit, so all of them still read -1; the component number is printed when one does
  // not.
  for (Component c : {kSensor, kFan, kMemory, kDrive, kProcessor, kGpu, kEthernet})
    EXPECT_EQ(*StatusOf(c), -1) << c;
}

TEST_F(ResultHandlingTest, TheThirteenthFailingModuleIsListedAndTheFourteenthOnlyMarked) {
  Boot({});
  // Twelve entries the memory tests' own texts filled.
  for (u32 i = 0; i < 12; ++i) std::strcpy(g->failingDimmNames[i], "A1/M391B5273");
  // The next entry goes to index 12, the last one the list takes.
  g->failingDimmCount = 12;
  // Old text in the slot and part fields of that entry: a new entry has to empty them, or DIMM0
  // would show with the details of another module.
  std::strcpy(g->failingDimmSlots[12], "stale slot");
  std::strcpy(g->failingDimmParts[12], "stale part");
  g->testResultCode = 0x40000002;

  MarkFailedModules(kPackageMemory, kMemoryNode);
  EXPECT_EQ(g->failingDimmCount, 13u);
  EXPECT_STREQ(g->failingDimmNames[12], "DIMM0");
  EXPECT_STREQ(g->failingDimmSlots[12], "");
  EXPECT_STREQ(g->failingDimmParts[12], "");
  EXPECT_STREQ(g->failingDimmNames[11], "A1/M391B5273");

  // The list is full now. The count stays at 13 and the last name stays DIMM0, but the module
  // itself is still marked as failed.
  MarkFailedModules(kPackageMemory, kSecondMemoryNode);
  EXPECT_EQ(g->failingDimmCount, 13u);
  EXPECT_STREQ(g->failingDimmNames[12], "DIMM0");
  EXPECT_EQ(g->memoryModules[1].testStatus, 1);

  const std::vector<std::string> console = testing_support::ConsoleLines();
  // Fatal, because the checks below index backwards from the end of the console.
  ASSERT_GE(console.size(), 2u);
  EXPECT_EQ(console[console.size() - 2], "Failing DIMM [DIMM0] 40000002");
  // The console names the second module too, so a module that no longer fits the list is still
  // reported there.
  EXPECT_EQ(console.back(), "Failing DIMM [DIMM1] 40000002");
}

TEST_F(ResultHandlingTest, AModuleIsListedOncePerFailedTest) {
  Boot({});
  g->testResultCode = 0x40000002;
  // The same module fails fourteen times. Repeats are not merged: each call adds an entry until
  // the thirteenth, and the last one adds none.
  for (int i = 0; i < 14; ++i) MarkFailedModules(kPackageMemory, kMemoryNode);
  EXPECT_EQ(g->failingDimmCount, 13u);
  EXPECT_STREQ(g->failingDimmNames[0], "DIMM0");
  EXPECT_STREQ(g->failingDimmNames[12], "DIMM0");
}

// ---- Values at failure --------------------------------------------------------

const std::string kLongValue(300, '7');
// A value of 300 characters is cut to 255, which with its terminator fills 256 bytes.
const std::string kLongValueCut(255, '7');

// The speed is read from the device at the moment of failure, and only when the record has no text
// yet: with 900 already set, a speed of 1180 is ignored. A failed read, a missing or empty
// property and a text that begins with a question mark all leave the field empty.
TEST_F(ResultHandlingTest, AFailedFanKeepsItsSpeedAtFailure) {
  struct Case {
    const char *name;
    Json speed;
    const char *before;
    std::string after;
  } const cases[] = {
      {"speed read", "1180", "", "1180"},
      {"text already set", "1180", "900", "900"},
      {"read fails", {{"status", "0x80000003"}}, "", ""},
      {"no speed property", nullptr, "", ""},
      {"speed not known", "?unknown", "", ""},
      {"speed empty", "", "", ""},
      {"speed of 300 characters", kLongValue, "", kLongValueCut},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.speed = c.speed});
    // Written after Boot, which creates the record, and before the marking that decides whether to
    // keep it.
    std::strcpy(g->fans[0].failedValueText, c.before);
    g->testResultCode = 0x40000002;
    MarkFailedModules(kPackageMotor, g->fans[0].node);
    // The fan is marked and its code stored in every row, whether or not a speed could be read.
    EXPECT_EQ(g->fans[0].testStatus, 1);
    EXPECT_EQ(g->fans[0].failureCode, 0x40000002u);
    EXPECT_EQ(g->fans[0].failedValueText, c.after);
  }
}

// Unlike the fan, a sensor takes a new value over an earlier one: 39 gives way to 47.5 or 41. The
// reading the test itself left in g->currentReadingText comes first, and the device is asked only
// when that is empty. If that read fails, the earlier 39 stays.
TEST_F(ResultHandlingTest, AFailedSensorKeepsItsReadingAtFailure) {
  // The longest text the field holds beside its terminator, so it must arrive uncut.
  const std::string longReading(255, '4');
  struct Case {
    const char *name;
    std::string currentReading;
    Json reading;
    const char *before;
    std::string after;
  } const cases[] = {
      {"the test's reading", "47.5", "41", "", "47.5"},
      {"the test's reading over an earlier value", "47.5", "41", "39", "47.5"},
      {"the test's reading filling its field", longReading, "41", "", longReading},
      {"the device's reading", "", "41", "", "41"},
      {"the device's reading over an earlier value", "", "41", "39", "41"},
      {"reading fails", "", {{"status", "0x80000003"}}, "39", "39"},
      {"no reading property", "", nullptr, "", ""},
      {"reading not known", "", "?", "", ""},
      {"reading empty", "", "", "", ""},
      {"reading of 300 characters", "", kLongValue, "", kLongValueCut},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // An ordinary sensor key, so the lid-sensitive sensor plays no part in these rows.
    Boot({.reading = c.reading}, "TC0P");
    // An empty text here is what sends the call to the device for its reading.
    std::strcpy(g->currentReadingText, c.currentReading.c_str());
    std::strcpy(g->sensors[0].failedValueText, c.before);
    g->testResultCode = 0x40000002;
    MarkFailedModules(kPackageSensor, g->sensors[0].node);
    EXPECT_EQ(g->sensors[0].testStatus, 1);
    EXPECT_EQ(g->sensors[0].failureCode, 0x40000002u);
    EXPECT_EQ(g->sensors[0].failedValueText, c.after);
  }
}

// ---- Missing battery ----------------------------------------------------------

TEST_F(ResultHandlingTest, BatterySensorFailuresCountOnlyOnAPortableWithoutBattery) {
  // Has no battery, as Machine leaves it out by default; only then can a battery sensor count.
  const Machine portable = {.model = kPortableModel, .board = kPortableBoard};
  const Machine portableWithBattery = {
      .model = kPortableModel, .board = kPortableBoard, .battery = true};
  struct Case {
    const char *name;
    Machine machine;
    const char *key;
    // Every status but 0 counts for a battery sensor: untested, failed and not judged all give 1,
    // and only a pass gives 0.
    i32 status;
    u8 expected;
  } const cases[] = {
      {"battery sensor not judged", portable, "B0AC", -3, 1},
      {"battery sensor untested", portable, "B0AC", -1, 1},
      {"battery sensor failed", portable, "B0AC", 1, 1},
      {"battery sensor passed", portable, "B0AC", 0, 0},
      {"another sensor not judged", portable, "TC0P", -3, 0},
      {"with a battery", portableWithBattery, "B0AC", -3, 0},
      {"desktop", {.model = kDesktopModel, .board = kDesktopBoard}, "B0AC", -3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.machine, c.key);
    // Replaces the untested status Boot gave the sensor; the answer depends on this value, the
    // sensor's key and the machine.
    g->sensors[0].testStatus = c.status;
    EXPECT_EQ(MissingBatterySensorFailures(), c.expected);
  }
}

TEST_F(ResultHandlingTest, EveryBatterySensorAtZeroIsNoFailure) {
  // Boot adds the first battery sensor, and the loop below appends four more records behind it.
  Boot({.model = kPortableModel, .board = kPortableBoard}, "B0AC");
  g->sensors[0].testStatus = 0;
  const struct {
    const char *key;
    // The last two have statuses that would count for a battery sensor, but their keys belong to
    // other sensors, so the answer stays 0.
    i32 status;
  } others[] = {{"B0AV", 0}, {"BC1V", 0}, {"TC0P", 1}, {"IO5R", -5}};
  for (const auto &other : others) {
    SensorRecord *s = &g->sensors[g->sensorCount++];
    std::strcpy(s->key, other.key);
    s->testStatus = other.status;
  }
  EXPECT_EQ(MissingBatterySensorFailures(), 0);
}

TEST_F(ResultHandlingTest, ASensorCountAboveTheCapacityStopsAtTheLastRecord) {
  Boot({.model = kPortableModel, .board = kPortableBoard}, "TC0P");
  // Fills the remaining records up to index 99 with failed sensors of another kind, so none of
  // them may count.
  for (u32 i = 1; i < 100; ++i) {
    std::strcpy(g->sensors[i].key, "TC0P");
    g->sensors[i].testStatus = 1;
  }
  // The count claims 50 records more than the 100 filled here, and the search must not follow it
  // past the table.
  g->sensorCount = 150;
  EXPECT_EQ(MissingBatterySensorFailures(), 0);
  // The same search must still reach the very last record: a battery sensor at index 99 turns the
  // answer to 1.
  std::strcpy(g->sensors[99].key, "B0AC");
  g->sensors[99].testStatus = -3;
  EXPECT_EQ(MissingBatterySensorFailures(), 1);
}

}  // namespace
