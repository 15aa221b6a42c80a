// The package runner in-process: scenarios on a machine built here, each
// with the host test runs it makes (RunTest's trace, at whole virtual
// seconds), the start and RESULT lines it writes, and what it returns; every
// scenario's data log is read by the pairing checker. Then a start-up on
// each fixture machine, and every package with tests run on what attaching
// made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DataLog.h"
#include "MessageHandler.h"
#include "ModuleDriverSupport.h"
#include "PackageKeys.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "PairingCases.h"
#include "ProfileDump.h"
#include "ResultHandling.h"
#include "ServicePlanNames.h"
#include "TestResults.h"
#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::IsStartLine;
using testing_support::PairingCases;
namespace fs = std::filesystem;

// Checks a package runner by letting it work on emulated machines and comparing the journal of
// host test runs, the written data log and the returned codes with expected values. The scenario
// table describes each case as data: Boot builds the machine and global state, TestDefinitions
// supplies the package tables that gTDFGlobal points to, and a deferred call starts the runner
// between a driver's start report and its verdict. Trace, ReportLines and OtherLines then turn the
// journal and log into short strings to compare. The machine tests instead start the whole tool
// and hook its event pump, so packages run on definitions the start-up attached. Both ways share
// process-wide globals, so each boot must come before handle lookups, and host tables or pointers
// that were swapped are put back afterwards.
constexpr char kLogName[] = "VeltoLogs\\Runner.txt";
// The package of the driver verdict around each call.
constexpr char kDriverPackage[] = "Driver";

// ---- What the scenarios share -------------------------------------------------

// The scenario machine's devices, named by their ids: four sensors, two
// memory modules, two drives (one behind the SAS controller) and one device
// of each other package the scenarios use.
Json ScenarioDevices() {
  // The id is the key NodeOf searches by, so ids must stay unique within the list, while the class
  // and properties are what the emulated machine shows to the tool.
  auto device = [](const char *className, const char *id, Json properties) {
    return Json{{"class", className}, {"id", id}, {"properties", properties}};
  };
  // The readings are strings that come back in expected lines when a test run sends no reading of
  // its own. TC0P failing at status -101 is expected to report 47, and IC0R's retest line carries
  // 4.80 with its trailing zero. Changing a reading here therefore changes the expected lines of
  // the table.
  return Json::array({
      device("Sensor", "TC0P", {{"location", "TC0P"}, {"reading", "47"}}),
      device("Sensor", "TH0O", {{"location", "TH0O"}, {"reading", "52"}}),
      device("Sensor", "IC0R", {{"location", "IC0R"}, {"reading", "4.80"}}),
      device("Sensor", "VD0R", {{"location", "VD0R"}, {"reading", "1.05"}}),
      device("Memory", "DIMM0", {{"location", "DIMM0"}}),
      device("Memory", "DIMM1", {{"location", "DIMM1"}}),
      device("HardDrive", "SAS1", {{"location", "SAS Bay 1"}}),
      device("HardDrive", "Bay2", {{"location", "Bay 2"}}),
      device("Display", "Display", {{"location", "internal"}}),
      device("MLB", "MLB", {{"location", "MLB"}}),
      device("HCU", "HCU", {{"location", "HCU"}}),
      device("Battery", "Battery", {{"location", "Battery"}}),
      device("Nimbet", "Nimbet", {{"location", "Nimbet"}}),
  });
}

// A handle belongs to the machine that is booted now, so this may only be called after the boot.
// That is why the scenario table wraps its uses in lambdas instead of storing handles.
Device NodeOf(const std::string &id) { return testing_support::DeviceWithId(id); }

// Looks a record up by its key among the first sensorCount entries. An unknown key marks the test
// as failed but does not stop it.
SensorRecord *SensorOf(const char *key) {
  for (u32 i = 0; i < g->sensorCount; ++i)
    if (std::string(g->sensors[i].key) == key) return &g->sensors[i];
  // ADD_FAILURE is not fatal and the function must still return a pointer, so the first record is
  // handed back. Callers can then use the result without a null check, and the failure names the
  // key that was wrong.
  ADD_FAILURE() << "no sensor " << key;
  return &g->sensors[0];
}

// One device record of the test definitions: its package, its fixture id
// (null: a record with handle 0) and the test numbers it takes, in order.
struct Attach {
  // Used directly as an index into the package vectors, with no range check, so it must be below
  // kPackageKeyCount.
  i32 packageId;
  const char *device;
  // Order matters: it becomes the order of the device's valid tests, and so the order expected in
  // the trace. The row {800, 801, 3} is expected to run 800 first and 3 last.
  std::vector<u32> tests;
};

// The test definitions the scenarios attach by hand: the 24 packages of the
// table, and under them the devices and tests of the rows.
class TestDefinitions {
 public:
  // Works in two passes over the rows. The first fills the vectors with devices, tests and index
  // lists, and the second links them with pointers. Linking during the first pass would leave
  // dangling pointers, because a later push_back may move a vector's elements. The rows must be
  // walked in the same order both times, since the second pass finds its entries by counting.
  void Build(const std::vector<Attach> &attached) {
    // The same object is rebuilt for each scenario of the table, so the containers are emptied
    // here, or the devices of one scenario would show up in the next.
    packages_.assign(testing_support::kPackageKeyCount, TdfPackage{});
    tests_.assign(packages_.size(), {});
    devices_.assign(packages_.size(), {});
    valid_.clear();
    for (u32 i = 0; i < packages_.size(); ++i) {
      // Keeps a package's index equal to its position, the same number that the rows and the
      // runner's calls use as a package id.
      packages_[i].index = i;
      std::snprintf(packages_[i].name, sizeof packages_[i].name, "%s",
                    testing_support::kPackageKeys[i]);
    }
    for (const Attach &a : attached) {
      // The reference stays good while tests are added, because only the inner vector grows;
      // tests_ itself already has its final size.
      std::vector<TdfTest> &tests = tests_[a.packageId];
      std::vector<u16> valid;
      for (u32 number : a.tests) {
        // Looks for the test number among those the package already has, so devices share one
        // definition. With DIMM0 {11} and DIMM1 {11}, the first row adds test 11 at index 0 and
        // the second finds it there, giving one test and two index lists that both hold 0.
        u16 index = 0;
        while (index < tests.size() && tests[index].testNumber != number) ++index;
        // The search ran off the end, so the number is new to this package. The new entry lands
        // exactly at index, which is why index can be stored below without being looked up again.
        if (index == tests.size()) {
          TdfTest test{};
          test.testNumber = number;
          std::snprintf(test.name, sizeof test.name, "Test%u", number);
          tests.push_back(test);
        }
        // Holds the position in the package's test list, not the test number: {11, 61, 62} on a
        // fresh package becomes {0, 1, 2}.
        valid.push_back(index);
      }
      // One list is stored for each row, also for rows without a device, so that the second pass
      // can step through valid_ and the rows together.
      valid_.push_back(valid);
      TdfDevice device{};
      // The lookup needs the booted machine, so Build must come after the boot. Handle 0 stands
      // for a device record the runner is expected to pass over.
      device.deviceHandle = a.device ? NodeOf(a.device) : 0;
      devices_[a.packageId].push_back(device);
    }
    // Pointers once every vector has its final size.
    u32 next = 0;
    // Counts, for each package, how many of its devices have been linked so far. It matches the
    // nth row of a package with the nth device that the first pass appended for it.
    std::vector<u16> used(packages_.size(), 0);
    for (const Attach &a : attached) {
      // The increment happens after the lookup. For two memory rows, used goes from 0 to 1 to 2
      // and the rows get devices 0 and 1, even when rows of other packages stand between them.
      TdfDevice &device = devices_[a.packageId][used[a.packageId]++];
      device.package = &packages_[a.packageId];
      // Points into the heap block of an inner vector, which stays where it is as long as valid_
      // and its lists are not changed again.
      device.validTests = valid_[next].data();
      device.validTestCount = u16(valid_[next].size());
      ++next;
    }
    // This covers packages without rows too. They end up with both counts 0, which is the state
    // the scenarios without devices need.
    for (u32 i = 0; i < packages_.size(); ++i) {
      packages_[i].tests = tests_[i].data();
      packages_[i].testCount = u16(tests_[i].size());
      packages_[i].devices = devices_[i].data();
      packages_[i].deviceCount = u16(devices_[i].size());
    }
    // Starts from an empty value so that no field set for an earlier scenario is left over.
    globals_ = TdfGlobals{};
    globals_.saPackages = packages_.data();
    globals_.saPackageCount = u16(packages_.size());
    // The runner reads its definitions through this global, which now points into this object. The
    // object must therefore outlive each run, and the pointer must be cleared before the object
    // goes away.
    gTDFGlobal = &globals_;
  }

 private:
  // Together these vectors own the memory behind gTDFGlobal. Resizing one of them after Build
  // would break the pointers that the packages and devices hold.
  std::vector<TdfPackage> packages_;
  std::vector<std::vector<TdfTest>> tests_;
  std::vector<std::vector<TdfDevice>> devices_;
  // Kept per row and in row order, unlike the vectors above, which are grouped by package id.
  std::vector<std::vector<u16>> valid_;
  TdfGlobals globals_{};
};

using testing_support::TabColumns;

// A line without its padding tabs and line feed.
std::string Unpadded(std::string line) {
  while (!line.empty() && (line.back() == '\t' || line.back() == '\n')) line.pop_back();
  // Tabs and line feeds are taken only from the end, so empty columns inside the line stay. The
  // captured dump line, for instance, keeps its empty third column.
  return line;
}

// A start line as "start <test key>"; a RESULT line as "<verdict> <source>
// <code>", then " | <message>" and " | <detail>" when it has them.
std::string Compact(const Lines &c) { return testing_support::CompactReportLine(c, 10); }

// ---- The fixture ------------------------------------------------------------------

class PackageRunnerTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so gTDFGlobal is cleared while definitions_
  // still exists and never points at freed vectors.
  void TearDown() override {
    gTDFGlobal = nullptr;
    // The log name is a global array, so without this the name of one test's log would still be
    // set when the next test begins.
    sLogName[0] = 0;
    testing_support::FreeToolState();
  }

  // Boots the scenario machine with these test scripts, gives g a fresh
  // state with the message handler installed, the data log named, the
  // profile's sensor and drive records, and attaches the definitions.
  void Boot(const Json &tests, const std::vector<Attach> &attached,
            const Json &absentModules = Json::array()) {
    // The order of steps matters. The fixture is completed first, then the machine is booted, then
    // g is filled, and the definitions come last because they look up device handles. Scenarios
    // change g only after this has finished, since a boot replaces the state.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = "Kova14,2";
    fixture["boardId"] = "Vek-2B7D4F61A08C3E95";
    fixture["devices"] = ScenarioDevices();
    // A scenario written with {} for its scripts holds a null Json, not an empty object, so it is
    // turned into an object here. Runs without a script are then expected to pass with code 0.
    fixture["tests"] = tests.is_null() ? Json::object() : tests;
    // The key is added only when a scenario lists modules, so the other machines boot without a
    // testModules entry.
    if (!absentModules.empty()) fixture["testModules"] = {{"absent", absentModules}};
    testing_support::BootFreshState(fixture, false);
    // Repeats the model and board id written into the fixture above; the two places have to be
    // changed together.
    testing_support::SetMachineIds("Kova14,2", "Vek-2B7D4F61A08C3E95");
    std::snprintf(g->logicBoardSerial, sizeof g->logicBoardSerial, "C0241");
    g->debugLevel = 15;
    // An ASSERT inside a helper only returns from that helper. This wrapper makes Boot return as
    // well, so that it does not go on without a message handler.
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);

    // Each key is also a device id, which is how the record gets its node. All four start as
    // untested; a scenario that needs another status sets it afterwards through SensorAt.
    for (const char *key : {"TC0P", "TH0O", "IC0R", "VD0R"}) {
      SensorRecord *s = &g->sensors[g->sensorCount++];
      std::snprintf(s->key, sizeof s->key, "%s", key);
      s->node = NodeOf(key);
      s->testStatus = kTestStatusUntested;
    }
    const struct {
      const char *id;
      const char *location;
    } drives[] = {{"SAS1", "SAS Bay 1"}, {"Bay2", "Bay 2"}};
    // The order fixes the indexes the checks use: hardDrives[0] is the drive behind the SAS
    // controller and hardDrives[1] is Bay2.
    for (const auto &drive : drives) {
      DriveRecord *d = &g->hardDrives[g->hardDriveCount++];
      std::snprintf(d->location, sizeof d->location, "%s", drive.location);
      d->node = NodeOf(drive.id);
      d->testStatus = kTestStatusUntested;
    }
    g->batteryNode = NodeOf("Battery");

    // The name is set before any report is sent, and ReportLines, OtherLines and LogFile later
    // find the log by the same constant.
    testing_support::NameDataLog(kLogName);
    definitions_.Build(attached);
  }

  static fs::path LogFile() { return testing_support::DataLogFile(kLogName); }

  // The start report or verdict of the driver around a call.
  static void DriverReport(i32 status) {
    // Opening and closing reports differ only in the status, so both carry the same key fields and
    // can be matched as a pair. The package name is what lets ReportLines leave them out.
    SendResults("", kDriverPackage, -1, -1, "", "", "Aggregate", "f:00", status, nullptr);
  }

  // The log's start and RESULT lines but the driver's, compacted.
  static Lines ReportLines() {
    // Keeps the order of the log, so expected lists check the sequence of starts and verdicts as
    // well as their text.
    Lines lines;
    for (const Lines &c : testing_support::DataLogRows(kLogName)) {
      // The size check comes first because a blank or short line may have no second column.
      if (c.size() > 1 && c[1] == kDriverPackage) continue;
      if (IsStartLine(c) || (!c.empty() && c[0] == "RESULT")) lines.push_back(Compact(c));
    }
    return lines;
  }

  // Every other line of the log, without its padding; the host's message
  // lines a Warning or Failed line brings are left out.
  static u8 IsHostMessageLine(const Lines &c) {
    // The fifth column holds the message name, as in DATA, Memory, 0, an empty column, then Number
    // of i_Test11_11. Shorter lines cannot be such a message, and the size check also keeps c[4]
    // within range.
    return c.size() > 4 && c[0] == "DATA" &&
           (c[4].rfind("Number of i_", 0) == 0 || c[4].rfind("i_", 0) == 0);
  }
  // Unlike OtherLines, this keeps the host's message lines, so a scenario can look for one of them
  // by name.
  static Lines AllLines() {
    Lines lines;
    for (const std::string &line : testing_support::DataLogLines(kLogName))
      lines.push_back(Unpadded(line));
    return lines;
  }
  // The driver's own start and verdict are dropped here too, because the test for report lines
  // does not look at the package. What is left is expected to be empty for most scenarios.
  static Lines OtherLines() {
    Lines lines;
    for (const std::string &line : testing_support::DataLogLines(kLogName)) {
      const Lines c = TabColumns(line);
      if (IsStartLine(c) || (!c.empty() && c[0] == "RESULT") || IsHostMessageLine(c)) continue;
      lines.push_back(Unpadded(line));
    }
    return lines;
  }

  // "<package> <test> <device id> @<whole virtual seconds>" of each run.
  static Lines Trace() {
    // Built from the emulator's journal and not from the tool's log, so it shows which runs really
    // reached the host, also when the runner writes no line for them.
    Lines trace;
    for (const Json &run : testing_support::JournalOf("test.start"))
      trace.push_back(run["package"].get<std::string>() + " " + run["test"].dump() + " " +
                      profile_dump::DeviceName(run["device"].get<u64>()) + " @" +
                      std::to_string(i64(run["t"].get<double>())));
    return trace;
  }

  // A member and not a local of Boot, because the runner still reads these definitions through
  // gTDFGlobal after Boot has returned.
  TestDefinitions definitions_;
};

// ---- Scripts --------------------------------------------------------------------

// A run whose module reports code in its result message, after a reading
// when one is given.
Json Reports(const char *code, const char *reading = nullptr) {
  // The reading goes in before the result, so it has already arrived when the failing code does.
  // Given 0x40000002 and 95, the run sends two messages and the warning is expected to end in 95;
  // without a reading the device's own property is expected instead.
  Json messages = Json::array();
  if (reading)
    messages.push_back({{"code", "XSTA"}, {"text", std::string("Sensor reading: ") + reading}});
  // The code travels as text in the result message. It is separate from the run's status, which
  // the merge scenarios set on its own.
  messages.push_back({{"code", "TRST"}, {"result", code}, {"text", "Test failed"}});
  return {{"messages", messages}};
}
// An empty script means a run with no messages, which is expected to count as passed with code 0.
// With a reading, the extra braces make messages a list holding one object.
Json Passes(const char *reading = nullptr) {
  if (!reading) return Json::object();
  return {{"messages", {{{"code", "XSTA"}, {"text", std::string("Sensor reading: ") + reading}}}}};
}
// Gives the first run and its repeat different outcomes, which a plain script cannot do: Reports
// alone fails both times, as the IC0R row expects.
Json Attempts(const Json &first, const Json &then) { return {{"attempts", {first, then}}}; }
// Lets a scenario combine an error message and a result message in one run, to show which of the
// two codes is kept. The text is only the code name again.
Json Message(const char *code, const char *result) {
  return {{"code", code}, {"result", result}, {"text", code}};
}

// A row: the machine's scripts, the device records, what is set before the
// call, the call; then what it did; last, the modules the machine lacks.
struct Scenario {
  // Printed through SCOPED_TRACE and used as the pairing checker's case name, so a failure can be
  // traced to its row.
  const char *name;
  // Scripts are keyed by package name and then by test number as text. Tests that are not listed
  // run without a script.
  Json tests;
  std::vector<Attach> attached;
  // Runs after Boot and before the driver's start report, so it may change g but must not expect
  // anything in the log yet.
  std::function<void()> before;
  // Its return value is compared with returned. It may call the runner more than once, and then
  // only the last value counts.
  std::function<i32()> call;
  Lines trace;
  Lines lines;
  // Signed, so codes with the top bit set need a cast in the rows, such as i32(0xC0000008); codes
  // like 0x40000005 fit as they are.
  i32 returned;
  Lines dropped = {};  // TEST_SEQ of the starts closed without a line (0 is the driver's)
  Lines other = {};    // the log's other lines
  std::function<void()> after = {};  // further checks
  Json absent = Json::array();
};

// The loop calls before without testing it, and calling an empty std::function throws, so rows
// with nothing to prepare name this instead. The after field is tested first and may stay empty.
void Nothing() {}

i32 Package(i32 packageId, i32 leaveOut = kLeaveNoTestOut) {
  return DoRunTestsInThisPackage(packageId, leaveOut);
}
// Returns a call to be made later. The table is built before the first boot, when there is neither
// state nor definitions to run on, so arguments are captured by value and used only once the loop
// gets there.
std::function<i32()> RunPackage(i32 packageId, i32 leaveOut = kLeaveNoTestOut) {
  return [=] { return Package(packageId, leaveOut); };
}
// The handle is looked up inside the lambda, at the time of the call, because the machine does not
// exist yet when the table is built. Without a device name the handle is 0, which is expected to
// run the test on each device that has it.
std::function<i32()> RunOne(i32 packageId, i32 testNumber, const char *device = nullptr) {
  return [=] { return DoRunThisTest(packageId, testNumber, device ? NodeOf(device) : 0); };
}
// Delays both the lookup and the write until after Boot, which has by then set the sensor to
// untested.
std::function<void()> SensorAt(const char *key, i32 status) {
  return [=] { SensorOf(key)->testStatus = status; };
}
// Changes both the chipset vendor and the processor name. With them the boot-ROM package is
// expected to run tests 2 and 4, where the plain machine runs 1 and 2.
void NewerChipset() {
  std::snprintf(g->chipset.vendorId, sizeof g->chipset.vendorId, "0x10de");
  std::snprintf(g->processorBrandString, sizeof g->processorBrandString,
                "Intel(R) Core(TM) i5-2400S CPU @ 2.50GHz");
}
// A board on which a hung drive test is cut short.
void HangingBoard() {
  // Replaces the board id that Boot set, so this has to run afterwards, as a scenario's before
  // step does.
  std::snprintf(g->boardId, sizeof g->boardId, "Vek-E5A7C9B1");
  // The length is stored apart from the text and must follow it: the id written here has 12
  // characters, while the one Boot sets has 20.
  g->boardIdLength = u16(std::strlen(g->boardId));
}
// Matches anywhere in a line, so console checks do not depend on what surrounds the text. An empty
// list gives false.
bool Has(const Lines &lines, const std::string &part) {
  for (const std::string &line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
// Uses the stored length and does not rely on a terminator in the buffer.
std::string Captured() { return std::string(g->capturedLogText, g->capturedLogLength); }

constexpr i32 kMemory = kPackageMemory;
constexpr i32 kSensor = kPackageSensor;
constexpr i32 kDrive = kPackageHardDrive;

// What test 800's script is expected to become: from "eb", "-EVCT" and "0003 0001", the name loses
// its dash, the data is written as a string, "eb" does not appear and the third column stays
// empty.
const char kCapturedDump[] = "DATA\tDUMP\t\tHCU\tEVCT\tUnit_String\t0003 0001";
// What test 801's script is expected to become. The message holds 12, FNum, 1, ui8, r and 2 in
// that order, while the line writes r first, then 1 as an integer, then ui8 and 2 as strings.
const char kCapturedKeys[] =
    "DATA\tDUMP\t12\tHCU\tFNum\tUnit_String\tr\tUnit_Int\t1\tUnit_String\tui8\tUnit_String\t2";
// Shared by the package run and the single run, so both are checked against the same captured
// lines.
const Json kControllerScripts = {
    {"800", {{"messages", {{{"code", "XDBG"}, {"text", "eb\t-EVCT\t0003 0001"}}}}}},
    {"801", {{"messages", {{{"code", "XSTA"}, {"text", "12\tFNum\t1\tui8\tr\t2"}}}}}},
};

// Each row is one boot and one call. The whole table exists before the first boot, so whatever
// needs a handle or g sits in a lambda. Sensor rows show how the starting status decides: -3, -5
// and -99 are not run, -100 and -101 turn a failure into different warnings, and -110 leaves a
// failure without a verdict. TEST_SEQ 0 belongs to the driver's start, so the runner's first start
// is 1.
TEST_F(PackageRunnerTest, ScenariosRunReportAndReturnAsTheRulesSay) {
  // clang-format off
  const Scenario scenarios[] = {
      // ---- which devices and tests run
      {"a device with handle 0 is passed over", {},
       {{kMemory, "DIMM0", {11}}, {kMemory, nullptr, {11}}}, Nothing, RunPackage(kMemory),
       {"Memory 11 DIMM0 @0"}, {"start TTN11", "Passed Tesk 0"}, 0},
      {"a drive no record owns is passed over, and stays so", {},
       {{kDrive, "SAS1", {5}}, {kDrive, "Bay2", {5}}},
       [] { g->hardDrives[0] = g->hardDrives[1]; g->hardDriveCount = 1; },
       [] {
         // Only Bay2 has a record at this point, because the before step copied it over entry 0
         // and set the count to 1. SAS1 is therefore passed over in this first run.
         Package(kDrive);
         // Now SAS1 does get a record, but the second run is still expected to skip it. The trace
         // shows Bay2 twice and SAS1 not at all, so passing a drive over lasts beyond the run that
         // did it.
         g->hardDrives[1].node = NodeOf("SAS1");
         g->hardDriveCount = 2;
         // The return value of this second run is what the row compares, and the lines of both
         // runs are in the same log.
         return Package(kDrive);
       },
       {"HardDrive 5 Bay2 @0", "HardDrive 5 Bay2 @0"},
       {"start TTN5", "Passed Tesk 0", "start TTN5", "Passed Tesk 0"}, 0, {}, {},
       [] { EXPECT_EQ(g->hardDrives[1].testStatus, kTestStatusUntested); }},
      {"leaving out 61 runs every other test", {}, {{kMemory, "DIMM0", {11, 61, 62}}}, Nothing,
       RunPackage(kMemory, 61), {"Memory 11 DIMM0 @0", "Memory 62 DIMM0 @0"},
       {"start TTN11", "Passed Tesk 0", "start TTN62", "Passed Tesk 0"}, 0},
      {"leaving out -1 runs every test", {}, {{kMemory, "DIMM0", {11, 61, 62}}}, Nothing,
       RunPackage(kMemory, -1),
       {"Memory 11 DIMM0 @0", "Memory 61 DIMM0 @0", "Memory 62 DIMM0 @0"},
       {"start TTN11", "Passed Tesk 0", "start TTN61", "Passed Tesk 0", "start TTN62",
        "Passed Tesk 0"}, 0},
      {"the older chipset runs boot-ROM test 1 and not 4", {},
       {{kPackageBootROM, "MLB", {1, 2, 4}}}, Nothing, RunPackage(kPackageBootROM),
       {"BootROM 1 MLB @0", "BootROM 2 MLB @0"},
       {"start TTN1", "Passed Tesk 0", "start TTN2", "Passed Tesk 0"}, 0},
      {"the newer chipset runs boot-ROM test 4 and not 1", {},
       {{kPackageBootROM, "MLB", {1, 2, 4}}}, NewerChipset, RunPackage(kPackageBootROM),
       {"BootROM 2 MLB @0", "BootROM 4 MLB @0"},
       {"start TTN2", "Passed Tesk 0", "start TTN4", "Passed Tesk 0"}, 0},
      {"one boot-ROM test runs on either chipset", {}, {{kPackageBootROM, "MLB", {1, 2, 4}}},
       Nothing, RunOne(kPackageBootROM, 4), {"BootROM 4 MLB @0"},
       {"start TTN4", "Passed Tesk 0"}, 0},
      {"one test runs on the device given", {},
       {{kMemory, "DIMM0", {11}}, {kMemory, "DIMM1", {11}}}, Nothing, RunOne(kMemory, 11, "DIMM1"),
       {"Memory 11 DIMM1 @0"}, {"start TTN11", "Passed Tesk 0"}, 0},
      {"one test runs on every device for device 0", {},
       {{kMemory, "DIMM0", {11}}, {kMemory, "DIMM1", {11}}}, Nothing, RunOne(kMemory, 11),
       {"Memory 11 DIMM0 @0", "Memory 11 DIMM1 @0"},
       {"start TTN11", "Passed Tesk 0", "start TTN11", "Passed Tesk 0"}, 0},
      {"one test runs on every device for a handle the package lacks", {},
       {{kMemory, "DIMM0", {11}}, {kMemory, "DIMM1", {11}}}, Nothing,
       RunOne(kMemory, 11, "TC0P"), {"Memory 11 DIMM0 @0", "Memory 11 DIMM1 @0"},
       {"start TTN11", "Passed Tesk 0", "start TTN11", "Passed Tesk 0"}, 0},
      {"one test passes over a device with handle 0", {},
       {{kMemory, "DIMM0", {11}}, {kMemory, nullptr, {11}}}, Nothing, RunOne(kMemory, 11),
       {"Memory 11 DIMM0 @0"}, {"start TTN11", "Passed Tesk 0"}, 0},

      // ---- sensors
      {"a sensor at -5 is not tested", {}, {{kSensor, "TC0P", {41}}}, SensorAt("TC0P", -5),
       RunPackage(kSensor), {}, {}, 0},
      {"a sensor at -3 is not tested", {}, {{kSensor, "TC0P", {41}}}, SensorAt("TC0P", -3),
       RunPackage(kSensor), {}, {}, 0},
      {"a sensor at -99 is not tested", {}, {{kSensor, "TC0P", {41}}}, SensorAt("TC0P", -99),
       RunPackage(kSensor), {}, {}, 0},
      {"a sensor at -100 failing gives Not Latchet2 and no verdict",
       {{"Sensor", {{"41", Reports("0x40000002", "95")}}}}, {{kSensor, "TC0P", {41}}},
       SensorAt("TC0P", -100), RunPackage(kSensor), {"Sensor 41 TC0P @0"},
       {"start TTN41", "Warning Tesk 40000002 | Not Latchet2 | 95"}, 0, {}, {},
       [] {
         // The value tells the two power warnings apart: 1 goes with Not Latchet2 at -100, and 2
         // with Low Battery at -101.
         EXPECT_EQ(g->sensorPowerIssue, 1u);
         // A power warning is not a verdict on the sensor, so its status stays at -100 instead of
         // taking the failing code.
         EXPECT_EQ(SensorOf("TC0P")->testStatus, -100);
         EXPECT_TRUE(Has(testing_support::ConsoleLines(), "Fail 40000002d"));
       }},
      {"a sensor at -100 passing is judged and passes", {}, {{kSensor, "TC0P", {41}}},
       SensorAt("TC0P", -100), RunPackage(kSensor), {"Sensor 41 TC0P @0"},
       {"start TTN41", "Passed Tesk 0"}, 0, {}, {},
       [] {
         // A pass does count as a verdict at -100: the status becomes 0 and no power issue is
         // noted, in contrast to the failing row above.
         EXPECT_EQ(SensorOf("TC0P")->testStatus, 0);
         EXPECT_EQ(g->sensorPowerIssue, 0u);
         // The console line begins with Fail also when the code is 0, so its presence does not
         // mean that the test failed.
         EXPECT_TRUE(Has(testing_support::ConsoleLines(), "Fail 0d"));
       }},
      {"a sensor at -101 failing gives Low Battery with the device's reading",
       {{"Sensor", {{"41", Reports("0x40000002")}}}}, {{kSensor, "TC0P", {41}}},
       SensorAt("TC0P", -101), RunPackage(kSensor), {"Sensor 41 TC0P @0"},
       {"start TTN41", "Warning Tesk 40000002 | Low Battery | 47"}, 0, {}, {},
       [] { EXPECT_EQ(g->sensorPowerIssue, 2u); }},
      {"below -101 a failure writes nothing and drops its start",
       {{"Sensor", {{"41", Reports("0x40000002")}}}}, {{kSensor, "TC0P", {41}}},
       SensorAt("TC0P", -110), RunPackage(kSensor), {"Sensor 41 TC0P @0"}, {"start TTN41"}, 0,
       {"1"}, {}, [] { EXPECT_EQ(g->sensorPowerIssue, 0u); }},
      {"a V sensor at -100 failing 0x40000000 is not re-tested: Not Latchet2",
       {{"Sensor", {{"41", Reports("0x40000000")}}}}, {{kSensor, "VD0R", {41}}},
       SensorAt("VD0R", -100), RunPackage(kSensor), {"Sensor 41 VD0R @0"},
       {"start TTN41", "Warning Tesk 40000000 | Not Latchet2 | 1.05"}, 0},
      {"TH0O failing 0x40000000 is not re-tested",
       {{"Sensor", {{"41", Reports("0x40000000", "60")}}}}, {{kSensor, "TH0O", {41}}}, Nothing,
       RunPackage(kSensor), {"Sensor 41 TH0O @0"}, {"start TTN41", "Failed Tesk 40000000"},
       0x40000000},
      {"TC0P failing 0x40000000 is re-tested 3 seconds later",
       {{"Sensor", {{"41", Attempts(Reports("0x40000000", "112"), Passes("48"))}}}},
       {{kSensor, "TC0P", {41}}}, Nothing, RunPackage(kSensor),
       {"Sensor 41 TC0P @0", "Sensor 41 TC0P @3"},
       {"start TTN41", "Warning Tesk 40000000 | Running Retest | 112", "start TTN41",
        "Passed Tesk 0"}, 0, {}, {}, [] { EXPECT_EQ(SensorOf("TC0P")->testStatus, 0); }},
      {"IC0R failing 0x40000000 twice is re-tested and fails",
       {{"Sensor", {{"41", Reports("0x40000000")}}}}, {{kSensor, "IC0R", {41}}}, Nothing,
       RunPackage(kSensor), {"Sensor 41 IC0R @0", "Sensor 41 IC0R @3"},
       {"start TTN41", "Warning Tesk 40000000 | Running Retest | 4.80", "start TTN41",
        "Failed Tesk 40000000"}, 0x40000000},
      {"TH0O failing 0xC0000008 is re-tested",
       {{"Sensor", {{"41", Reports("0xC0000008")}}}}, {{kSensor, "TH0O", {41}}}, Nothing,
       RunPackage(kSensor), {"Sensor 41 TH0O @0", "Sensor 41 TH0O @3"},
       {"start TTN41", "Warning Tesk c0000008 | Running Retest | 52", "start TTN41",
        "Failed Tesk c0000008"}, i32(0xC0000008)},
      {"the re-test comes before the power state",
       {{"Sensor", {{"41", Attempts(Reports("0x40000000", "112"), Passes())}}}},
       {{kSensor, "TC0P", {41}}}, SensorAt("TC0P", -100), RunPackage(kSensor),
       {"Sensor 41 TC0P @0", "Sensor 41 TC0P @3"},
       {"start TTN41", "Warning Tesk 40000000 | Running Retest | 112", "start TTN41",
        "Passed Tesk 0"}, 0, {}, {}, [] { EXPECT_EQ(g->sensorPowerIssue, 0u); }},

      // ---- re-runs
      {"a display test failing then passing on its re-run gives 0",
       {{"Display", {{"2", Attempts(Reports("0x40000005"), Passes())}}}},
       {{kPackageDisplay, "Display", {2}}}, Nothing, RunPackage(kPackageDisplay),
       {"Display 2 Display @0", "Display 2 Display @3"},
       {"start TTN2", "Warning Tesk 40000005 | Running Retest", "start TTN2", "Passed Tesk 0"}, 0},
      {"display test 1 is not re-run", {{"Display", {{"1", Reports("0x40000005")}}}},
       {{kPackageDisplay, "Display", {1}}}, Nothing, RunPackage(kPackageDisplay),
       {"Display 1 Display @0"}, {"start TTN1", "Failed Tesk 40000005"}, 0x40000005},
      {"an earlier failure stays after a later passing re-run",
       {{"Display", {{"1", Reports("0x40000005")},
                     {"2", Attempts(Reports("0x40000006"), Passes())}}}},
       {{kPackageDisplay, "Display", {1, 2}}}, Nothing, RunPackage(kPackageDisplay),
       {"Display 1 Display @0", "Display 2 Display @0", "Display 2 Display @3"},
       {"start TTN1", "Failed Tesk 40000005", "start TTN2",
        "Warning Tesk 40000006 | Running Retest", "start TTN2", "Passed Tesk 0"}, 0x40000005},
      {"the re-run's code is the one recorded",
       {{"DisplayPort", {{"3", Attempts(Reports("0x40000005"), Reports("0x40000006"))}}}},
       {{kPackageDisplayPort, "Display", {3}}}, Nothing, RunPackage(kPackageDisplayPort),
       {"DisplayPort 3 Display @0", "DisplayPort 3 Display @3"},
       {"start TTN3", "Warning Tesk 40000005 | Running Retest", "start TTN3",
        "Failed Tesk 40000006"}, 0x40000006},
      {"the timing controller's test is re-run",
       {{"DisplayTimingController", {{"1", Attempts(Reports("0x40000005"), Passes())}}}},
       {{kPackageDisplayTimingController, "Display", {1}}}, Nothing,
       RunPackage(kPackageDisplayTimingController),
       {"DisplayTimingController 1 Display @0", "DisplayTimingController 1 Display @3"},
       {"start TTN1", "Warning Tesk 40000005 | Running Retest", "start TTN1", "Passed Tesk 0"}, 0},
      {"one display test sends its start report and is not re-run",
       {{"Display", {{"2", Reports("0x40000005")}}}}, {{kPackageDisplay, "Display", {2}}},
       Nothing, RunOne(kPackageDisplay, 2), {"Display 2 Display @0"},
       {"start TTN2", "Failed Tesk 40000005"}, 0x40000005},
      {"battery test 101 is re-run and the bus code is a warning",
       {{"Battery", {{"101", Attempts(Reports("0x40000004"), Reports("0xC0000004"))}}}},
       {{kPackageBattery, "Battery", {101}}}, Nothing, RunOne(kPackageBattery, 101),
       {"Battery 101 Battery @0", "Battery 101 Battery @3"},
       {"start TTN101", "Warning Tesk 40000004 | Running Retest", "start TTN101",
        "Warning Tesk c0000004 | SMB Bus reading issues; no battery issues detected."},
       i32(0xC0000004)},
      {"wireless test 5 failing then passing on its re-run gives 0",
       {{"Nimbet", {{"5", Attempts(Reports("0x40000004"), Passes())}}}},
       {{kPackageNimbet, "Nimbet", {5}}}, Nothing, RunOne(kPackageNimbet, 5),
       {"Nimbet 5 Nimbet @0", "Nimbet 5 Nimbet @3"},
       {"start TTN5", "Warning Tesk 40000004 | Running Retest", "start TTN5", "Passed Tesk 0"}, 0},
      {"wireless test 1 is not re-run", {{"Nimbet", {{"1", Reports("0x40000004")}}}},
       {{kPackageNimbet, "Nimbet", {1}}}, Nothing, RunOne(kPackageNimbet, 1),
       {"Nimbet 1 Nimbet @0"}, {"start TTN1", "Failed Tesk 40000004"}, 0x40000004},

      // ---- the merge
      {"a result code wins over the status and the error",
       {{"Memory", {{"11", {{"status", "0x80000007"},
                            {"messages", {Message("TERR", "0x40000009"),
                                          Message("TRST", "0x40000008")}}}}}}},
       {{kMemory, "DIMM0", {11}}}, Nothing, RunPackage(kMemory), {"Memory 11 DIMM0 @0"},
       {"start TTN11", "Failed Tesk 40000008"}, 0x40000008},
      {"the status counts when no result code came",
       {{"Memory", {{"11", {{"status", "0x80000007"},
                            {"messages", {Message("TERR", "0x40000009")}}}}}}},
       {{kMemory, "DIMM0", {11}}}, Nothing, RunPackage(kMemory), {"Memory 11 DIMM0 @0"},
       {"start TTN11", "Failed Tesk 80000007"}, i32(0x80000007)},
      {"the error code counts when neither came",
       {{"Memory", {{"11", {{"messages", {Message("TERR", "0x40000009")}}}}}}},
       {{kMemory, "DIMM0", {11}}}, Nothing, RunPackage(kMemory), {"Memory 11 DIMM0 @0"},
       {"start TTN11", "Failed Tesk 40000009"}, 0x40000009},
      {"an error does not carry over to the next test",
       {{"Memory", {{"11", {{"messages", {Message("TERR", "0x40000009")}}}}}}},
       {{kMemory, "DIMM0", {11, 12}}}, Nothing, RunPackage(kMemory),
       {"Memory 11 DIMM0 @0", "Memory 12 DIMM0 @0"},
       {"start TTN11", "Failed Tesk 40000009", "start TTN12", "Passed Tesk 0"}, 0x40000009},

      // ---- tests without a verdict
      {"controller tests 800 and 801 write their captured lines and no RESULT",
       {{"HCU", kControllerScripts}}, {{kPackageHCU, "HCU", {800, 801, 3}}}, Nothing,
       RunPackage(kPackageHCU), {"HCU 800 HCU @0", "HCU 801 HCU @0", "HCU 3 HCU @0"},
       {"start TTN3", "Passed Tesk 0"}, 0, {}, {kCapturedDump, kCapturedKeys},
       [] { EXPECT_EQ(g->hcuLogCapture, 0u); }},
      {"one controller test writes its lines; its verbose lines stay captured",
       {{"HCU", kControllerScripts}}, {{kPackageHCU, "HCU", {800}}},
       [] { g->logCaptureMode = 1; g->verboseMode = 1; }, RunOne(kPackageHCU, 800),
       {"HCU 800 HCU @0"}, {}, 0, {}, {kCapturedDump},
       [] {
         // The capture mode the caller had set is still on after the run, although the dump line
         // itself had to reach the log.
         EXPECT_EQ(g->logCaptureMode, 1u);
         EXPECT_NE(Captured().find("err: 0 result:0 error:0\n"), std::string::npos);
         // The name is built from the test's name and number: Test800 and 800. Finding it here and
         // not in the log shows that verbose output follows the caller's capture.
         EXPECT_NE(Captured().find("Number of i_Test800_800"), std::string::npos);
         // The dump line must not be in the captured text as well; it is expected only among the
         // log's other lines.
         EXPECT_EQ(Captured().find("DATA\tDUMP"), std::string::npos);
       }},
      {"logic-board test 9 alone writes no line",
       {{"MLB", {{"9", Reports("0x40000003")}}}}, {{kPackageMLB, "MLB", {9}}}, Nothing,
       RunOne(kPackageMLB, 9), {"MLB 9 MLB @0"}, {}, 0x40000003},
      {"a later passing logic-board test keeps the failure of test 9",
       {{"MLB", {{"9", Reports("0x40000003")}}}}, {{kPackageMLB, "MLB", {9, 10, 1}}}, Nothing,
       RunPackage(kPackageMLB), {"MLB 9 MLB @0", "MLB 10 MLB @0", "MLB 1 MLB @0"},
       {"start TTN1", "Passed Tesk 0"}, 0x40000003},
      {"a drive behind the SAS controller failing 80000003 gives no verdict",
       {{"HardDrive", {{"23", {{"status", 80000003}}}}}},
       {{kDrive, "SAS1", {23}}, {kDrive, "Bay2", {23}}}, Nothing, RunPackage(kDrive),
       {"HardDrive 23 SAS1 @0", "HardDrive 23 Bay2 @0"},
       {"start TTN23", "start TTN23", "Failed Tesk 4c4b403"}, 80000003, {"1"}, {},
       [] {
         // No verdict was given for SAS1, so its record stays untested. Its start has TEST_SEQ 1,
         // after the driver's 0, and is the one listed as dropped.
         EXPECT_EQ(g->hardDrives[0].testStatus, kTestStatusUntested);
         // Bay2 fails with the same code but is judged normally. The status 80000003 is a decimal
         // number, which the RESULT line prints in hexadecimal as 4c4b403.
         EXPECT_EQ(g->hardDrives[1].testStatus, 1);
       }},
      {"a hung drive test on a board without hangs fails and the run goes on",
       {{"HardDrive", {{"5", {{"status", "0x80000015"}}}}}}, {{kDrive, "Bay2", {5, 6}}}, Nothing,
       RunPackage(kDrive), {"HardDrive 5 Bay2 @0", "HardDrive 6 Bay2 @0"},
       {"start TTN5", "Failed Tesk 80000015", "start TTN6", "Passed Tesk 0"}, i32(0x80000015)},
      {"a hung drive test on a board with hangs ends the package run",
       {{"HardDrive", {{"5", {{"status", "0x80000015"}}}}}},
       {{kDrive, "SAS1", {5, 6}}, {kDrive, "Bay2", {5}}}, HangingBoard, RunPackage(kDrive),
       {"HardDrive 5 SAS1 @0"}, {"start TTN5"}, kRunDriveTestHung, {"1"}, {},
       [] {
         // The code of the hung test is cleared and the call returns kRunDriveTestHung instead of
         // 0x80000015. Neither test 6 on SAS1 nor test 5 on Bay2 is started.
         EXPECT_EQ(g->testResultCode, 0u);
         EXPECT_EQ(g->hardDrives[0].testStatus, kTestStatusUntested);
       }},

      // ---- no module, no devices
      {"no test module: -2 and a debug line only", {}, {{kPackageCamera, "Display", {62}}},
       Nothing, RunPackage(kPackageCamera), {}, {}, kRunNoTestModule, {}, {},
       [] {
         // The console is the only place where this case shows, since no start or RESULT line is
         // expected. The single-test call for the same absent module does write a Failed line.
         EXPECT_TRUE(Has(testing_support::ConsoleLines(), "Didn't find [Camera] package descriptor"));
       }, Json::array({"Camera"})},
      {"no devices: a Failed line with its own start", {}, {}, Nothing,
       RunPackage(kPackageKeyboard), {}, {"start ATN0", "Failed App -1 | No devices found"},
       kRunNoDevices, {}, {},
       [] {
         // The keyboard package is expected to leave this console line, while the Thunderbolt row
         // below checks that it does not appear.
         EXPECT_TRUE(Has(testing_support::ConsoleLines(), "Didn't find [Keyboard] devices for package"));
       }},
      {"no Thunderbolt devices: a Warning", {}, {}, Nothing, RunPackage(kPackageThunderbolt), {},
       {"start FTN0", "Warning Aggregate -1 | No devices found"}, kRunNoDevices, {}, {},
       [] { EXPECT_FALSE(Has(testing_support::ConsoleLines(), "Didn't find")); }},
      {"one test without a module: No devices found", {}, {{kPackageCamera, "Display", {62}}},
       Nothing, RunOne(kPackageCamera, 62), {}, {"start ATN0", "Failed App -1 | No devices found"},
       kRunNoDevices, {}, {}, Nothing, Json::array({"Camera"})},
      {"no devices inside capture mode 1 still reach the log", {}, {},
       [] { g->logCaptureMode = 1; }, RunOne(kPackageKeyboard, 70), {},
       {"start ATN0", "Failed App -1 | No devices found"}, kRunNoDevices, {}, {},
       [] {
         // Nothing went into the capture buffer even though capturing was on, so the Failed line
         // and its start reached the log directly.
         EXPECT_EQ(Captured(), "");
         // The mode is on again once the call is over, so the caller's capture can continue.
         EXPECT_EQ(g->logCaptureMode, 1u);
       }},

      // ---- what a run leaves
      {"one verbose run writes its codes and messages, and verbose ends", {},
       {{kMemory, "DIMM0", {11}}}, [] { g->verboseMode = 1; }, RunOne(kMemory, 11),
       {"Memory 11 DIMM0 @0"}, {"start TTN11", "Passed Tesk 0"}, 0, {}, {"err: 0 result:0 error:0"},
       [] {
         // Reads AllLines because OtherLines hides the host's message lines. The row's expected
         // other lines therefore hold only the line with the three codes.
         EXPECT_TRUE(Has(AllLines(),
                         "DATA\tMemory\t0\t\tNumber of i_Test11_11\tUnit_Int\t0\tUnit_Int\t0"));
         // Verbose mode lasts for one run: the before step set it to 1 and the runner is expected
         // to have cleared it.
         EXPECT_EQ(g->verboseMode, 0);
       }},
      {"the elapsed time counts from the start report",
       {{"Memory", {{"11", {{"messages", {{{"code", "PINF"}, {"delay", 2}}}}}}}}},
       {{kMemory, "DIMM0", {11}}}, Nothing, RunPackage(kMemory), {"Memory 11 DIMM0 @0"},
       {"start TTN11", "Passed Tesk 0"}, 0, {}, {},
       [] { EXPECT_EQ(g->elapsedSeconds, 2u); }},
  };
  // clang-format on
  PairingCases pairing;
  // Each pass boots a new machine, so rows do not depend on each other. Only the pairing checker
  // carries on through the loop.
  for (const Scenario &s : scenarios) {
    SCOPED_TRACE(s.name);
    // Must come before the scenario's before step, which already reads and writes the new g.
    Boot(s.tests, s.attached, s.absent);
    s.before();
    // Inside a driver's own start report, as the module drivers call.
    DriverReport(kResultStart);
    // Uses EXPECT and not ASSERT, so the driver's closing report and the remaining rows still run
    // after a wrong code.
    EXPECT_EQ(s.call(), s.returned);
    // Closes the driver's start before the log is read. Without it the start with TEST_SEQ 0 would
    // still be open in the pairing check and in the count below.
    DriverReport(kResultPassed);
    // Zero means that no start is left open, including those dropped without a line.
    EXPECT_EQ(g->testStartCount, 0u);
    EXPECT_EQ(Trace(), s.trace);
    EXPECT_EQ(ReportLines(), s.lines);
    EXPECT_EQ(OtherLines(), s.other);
    // Done inside the loop because the next row uses the same log name again, so this row's log
    // has to be read now.
    pairing.Add(s.name, LogFile(), s.dropped);
    if (s.after) s.after();
    // These three checks show that the runner leaves nothing behind: no test is marked active, and
    // neither the current pair nor the request still refers to a pair.
    EXPECT_EQ(g->hostTestActive, 0);
    EXPECT_EQ(g->currentTestPair, kNoTestPair);
    EXPECT_EQ(g->testRequest.context, kNoTestPair);
    // Looks at the context as it was when each run started. It was set then, although the checks
    // above find it cleared once the call is over.
    for (const Json &run : testing_support::JournalOf("test.start"))
      EXPECT_EQ(run["context"], "block");
  }
  // Asked once at the end, over the logs of all the rows.
  EXPECT_TRUE(pairing.AllPairUp());
}

// A clock that goes back a second at every read.
HostServiceTable gBackwardTable;
// Set to the emulator's current second before the clock is swapped in, so the first read looks
// normal and only the later ones go back.
u64 gBackwardNow;
// Returns the value and then lowers it: starting from 100, the reads give 100, 99, 98. The second
// read is already below the first, which is what the pause has to notice.
u64 ClockGoingBack() { return gBackwardNow--; }

// The re-run's pause ends at once when the clock reads below its start; the
// re-run leaves the running state and the context to its caller.
TEST_F(PackageRunnerTest, ARerunEndsItsPauseWhenTheClockGoesBack) {
  // The script fails on each run, so the code that comes back from the re-run is the same
  // 0x40000005 that was recorded before it.
  Boot({{"Display", {{"2", Reports("0x40000005")}}}}, {{kPackageDisplay, "Display", {2}}});
  TdfPackage *display = &gTDFGlobal->saPackages[kPackageDisplay];
  // Lives on the stack and its address becomes the run's context, so it has to be cleared from the
  // global state before the test returns.
  TestPair pair = {&display->devices[0], &display->tests[0], nullptr};
  SetCurrentTestPair(u64(uintptr_t(&pair)));
  // The request and the failing code are filled in by hand, in place of a first run. That is why
  // the trace later holds one host run and not two.
  g->testRequest.module = gCoreFunction->FindTestModule("Display");
  g->testRequest.device = display->devices[0].deviceHandle;
  g->testRequest.testNumber = 2;
  g->testResultCode = 0x40000005;
  // Puts the re-run inside a driver's start report, as the scenario loop does. ReportLines leaves
  // this line out.
  DriverReport(kResultStart);
  // Goes before the re-run so that the log has a start for TTN2, which the Running Retest warning
  // then closes.
  HandleResults(kPackageDisplay, 0, &display->devices[0], &display->tests[0], display, nullptr,
                "Tesk");

  // A copy of the emulator's table with only the clock replaced, so starting tests, events and the
  // rest work as usual. The table and the starting second are ready before gCoreFunction is
  // switched over.
  gBackwardTable = *emu::ServiceTable();
  gBackwardTable.GetCurrentTime = ClockGoingBack;
  gBackwardNow = emu::HostSeconds();
  gCoreFunction = &gBackwardTable;
  const u32 code =
      DoRerunThisTest(kPackageDisplay, display, &display->tests[0], &display->devices[0], 0);
  // Puts the normal host table back before the checks and TearDown, which should not run on a
  // clock that goes backwards.
  testing_support::UseEmulatorHost();

  EXPECT_EQ(code, 0x40000005u);
  // The run is at second 0, while a normal pause would have put it at 3.
  EXPECT_EQ(Trace(), Lines({"Display 2 Display @0"}));
  // The last start has no verdict after it, because judging the second run is left to the caller,
  // which this test does not play.
  EXPECT_EQ(ReportLines(),
            Lines({"start TTN2", "Warning Tesk 40000005 | Running Retest", "start TTN2"}));
  // The running state is still set, unlike after a whole package run, where the scenario loop
  // expects 0. Whoever calls the re-run has to end it.
  EXPECT_EQ(g->hostTestActive, 1);
  EXPECT_EQ(g->currentTestPair, u64(uintptr_t(&pair)));
  EXPECT_EQ(g->testRequest.context, u64(uintptr_t(&pair)));
  // The global context still holds the address of the local pair, which is about to go out of
  // scope.
  ClearCurrentTestPair();
}

// ---- The fixture machines --------------------------------------------------------

HostServiceTable gTable;
// The pump replacement takes no arguments, so the runs it collects are handed to RunsOn through
// these globals.
Lines gRuns;
// Tells RunsOn whether the packages were run, and keeps the pump from running them a second time.
bool gRan;

// The first pump that finds tests attached runs every package that holds
// tests, in package order, and ends the boot.
i32 PumpAndRunEveryPackage() {
  // The real pump does its work first, and its status is passed on, so the start-up proceeds as
  // usual until tests are attached.
  const i32 status = emu::ServiceTable()->ProcessEvents();
  // The conditions are ordered so that gTDFGlobal is tested before it is read, as the pump is also
  // called before definitions exist. If a test run pumps events itself, gRan is already set and
  // the inner call returns here.
  if (gRan || !gTDFGlobal || gTDFGlobal->saValidTestTotal == 0) return status;
  gRan = true;
  // Remembers how many runs the journal already holds, so that runs made by the start-up itself
  // are not counted as package runs.
  const size_t before = testing_support::JournalOf("test.start").size();
  for (i32 id = 0; id < i32(testing_support::kPackageKeyCount); ++id)
    if (CheckIfTests(id, -1, nullptr)) DoRunTestsInThisPackage(id, kLeaveNoTestOut);
  // Read again after the loop, and only entries from before onwards are used. If 2 runs were there
  // already, the list starts with the third entry.
  const std::vector<Json> runs = testing_support::JournalOf("test.start");
  for (size_t i = before; i < runs.size(); ++i)
    gRuns.push_back(runs[i]["package"].get<std::string>() + " " + runs[i]["test"].dump() + " " +
                    profile_dump::DeviceName(runs[i]["device"].get<u64>()));
  // Leaves the tool from deep inside its start-up by unwinding out of VeltoMain, so whatever it
  // would do after attaching does not happen.
  throw emu::BootEnded{"until", 0};
}

// Starts Velto on machines/<machine> and runs every package once the tests
// are attached: the runs in order. pairing gets the boot's data log.
Lines RunsOn(const char *machine, PairingCases *pairing, const Lines &dropped) {
  // The machine has to be booted before the service table is copied and VeltoMain is started. The
  // caller gets the runs without their times, which leaves only the order to compare.
  testing_support::BootFixtureMachine(machine);
  // Only the event pump is replaced in this copy; the other services stay the emulator's own.
  gTable = *emu::ServiceTable();
  gTable.ProcessEvents = PumpAndRunEveryPackage;
  gCoreFunction = &gTable;
  // Both globals outlive a test, so they are reset here; otherwise a later machine would find gRan
  // set and run nothing.
  gRuns.clear();
  gRan = false;
  emu::BootOutcome outcome = testing_support::RunTestTool([] { return VeltoMain(0, nullptr); });
  // The boot's end took back every block of the tool.
  g = nullptr;
  // These pointers are cleared by hand because the tool had no chance to do so: the boot was ended
  // by an exception.
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  sSheltraNames = nullptr;
  // Takes the hooked table out of use, so later code does not pump through PumpAndRunEveryPackage.
  testing_support::UseEmulatorHost();
  // If the boot ended before tests were attached, the returned list would be empty. This message
  // names how it ended, which the failing list comparison alone would not show.
  EXPECT_TRUE(gRan) << machine << " ended " << outcome.kind << " before attaching";
  fs::path log;
  // Finds the log by its folder, because its file name is chosen by the tool here and not by the
  // test. If several files were written there, the last one is taken.
  for (const fs::path &file : emu::State().writtenFiles)
    if (file.parent_path().filename() == "VeltoLogs") log = file;
  EXPECT_FALSE(log.empty()) << machine << " wrote no data log";
  // The dropped list names the starts that are known to have no verdict, so the checker does not
  // count them as unpaired.
  pairing->Add(machine, log, dropped);
  return gRuns;
}

// Every attached (package, test, device) in package order, devices in
// their order, each device's tests in theirs; a sensor the module wants to
// see again runs twice: TC0P (Sensor#1) here.
TEST(PackageRunnerMachines, ThePortableRunsEveryAttachedTest) {
  // No dropped starts are expected here: the portable's SATA drive also runs test 23, but each of
  // its starts gets a verdict.
  PairingCases pairing;
  // Tests follow the order stored for the device, not their numbers, so each memory module runs
  // 49, 50, 11 and then 61. A device can appear under several packages: Display#1 is also used by
  // DisplayPort and DisplayTimingController. The boot-ROM package runs 2 and 4 but not 1, as on
  // the newer chipset in the scenarios.
  EXPECT_EQ(RunsOn("portable", &pairing, {}), Lines({"Custom 5 handle2",
                                                     "Chipset 4 Chipset#1",
                                                     "Nimbet 1 Nimbet#1",
                                                     "Nimbet 5 Nimbet#1",
                                                     "Display 61 Display#1",
                                                     "Display 10 Display#1",
                                                     "DisplayPort 63 Display#1",
                                                     "DisplayTimingController 64 Display#1",
                                                     "Battery 30 Battery#1",
                                                     "Battery 31 Battery#1",
                                                     "Battery 10 Battery#1",
                                                     "Battery 101 Battery#1",
                                                     "BootROM 2 MLB#1",
                                                     "BootROM 4 MLB#1",
                                                     "Camera 62 Camera#1",
                                                     "HardDrive 21 HardDrive#1",
                                                     "Memory 49 Memory#1",
                                                     "Memory 50 Memory#1",
                                                     "Memory 11 Memory#1",
                                                     "Memory 61 Memory#1",
                                                     "Memory 49 Memory#2",
                                                     "Memory 50 Memory#2",
                                                     "Memory 11 Memory#2",
                                                     "Memory 61 Memory#2",
                                                     "Motor 40 Motor#1",
                                                     "Motor 40 Motor#2",
                                                     "MLB 1 MLB#1",
                                                     "MLB 9 MLB#1",
                                                     "Processor 10 Processor#1",
                                                     "VideoController 60 VideoController#1",
                                                     "VideoController 60 VideoController#2",
                                                     "Keyboard 70 Keyboard#1",
                                                     "SATA 20 HardDrive#1",
                                                     "SATA 23 HardDrive#1",
                                                     "Sensor 41 Sensor#1",
                                                     "Sensor 41 Sensor#1",
                                                     "Sensor 41 Sensor#2",
                                                     "Sensor 41 Sensor#3",
                                                     "Sensor 41 Sensor#4",
                                                     "Sensor 41 Sensor#5",
                                                     "Sensor 41 Sensor#6",
                                                     "Sensor 41 Sensor#7",
                                                     "Sensor 41 Sensor#8",
                                                     "Sensor 41 Sensor#9",
                                                     "Sensor 42 Sensor#10",
                                                     "Sensor 42 Sensor#11",
                                                     "Sensor 42 Sensor#12",
                                                     "Sensor 42 Sensor#13",
                                                     "Sensor 42 Sensor#14",
                                                     "Sensor 42 Sensor#15",
                                                     "Sensor 42 Sensor#16",
                                                     "Sensor 42 Sensor#17",
                                                     "SDCardReader 22 SDCardReader#1",
                                                     "HCU 3 HCU#1",
                                                     "HCU 1 HCU#1",
                                                     "HCU 4 HCU#1",
                                                     "HCU 7 HCU#1",
                                                     "HCU 800 HCU#1",
                                                     "HCU 801 HCU#1",
                                                     "Trackpad 71 Pointer#1"}));
  EXPECT_TRUE(pairing.AllPairUp());
}

// The temperature test's devices come first, TA0P (Sensor#11) among them;
// IC0R (Sensor#6) is seen again.
TEST(PackageRunnerMachines, TheDesktopRunsEveryAttachedTest) {
  // Again no start may be left without a verdict, the one for the first try of the repeated sensor
  // included, since its warning closes it.
  PairingCases pairing;
  // Sensors are grouped by test and not by number: test 41 takes #1 to #4 and then #11, and only
  // after that does test 42 run on #5 to #7. The repeat of #6 follows its first run directly.
  // There are no battery or trackpad entries, and four memory modules with four tests each give 16
  // runs.
  EXPECT_EQ(RunsOn("desktop", &pairing, {}), Lines({"Custom 5 handle2",
                                                    "Chipset 4 Chipset#1",
                                                    "Nimbet 1 Nimbet#1",
                                                    "Nimbet 5 Nimbet#1",
                                                    "Display 61 Display#1",
                                                    "Display 10 Display#1",
                                                    "DisplayPort 63 Display#1",
                                                    "DisplayTimingController 64 Display#1",
                                                    "BootROM 2 MLB#1",
                                                    "BootROM 4 MLB#1",
                                                    "Camera 62 Camera#1",
                                                    "HardDrive 21 HardDrive#1",
                                                    "Memory 49 Memory#1",
                                                    "Memory 50 Memory#1",
                                                    "Memory 11 Memory#1",
                                                    "Memory 61 Memory#1",
                                                    "Memory 49 Memory#2",
                                                    "Memory 50 Memory#2",
                                                    "Memory 11 Memory#2",
                                                    "Memory 61 Memory#2",
                                                    "Memory 49 Memory#3",
                                                    "Memory 50 Memory#3",
                                                    "Memory 11 Memory#3",
                                                    "Memory 61 Memory#3",
                                                    "Memory 49 Memory#4",
                                                    "Memory 50 Memory#4",
                                                    "Memory 11 Memory#4",
                                                    "Memory 61 Memory#4",
                                                    "Motor 40 Motor#1",
                                                    "Motor 40 Motor#2",
                                                    "Motor 40 Motor#3",
                                                    "MLB 1 MLB#1",
                                                    "MLB 9 MLB#1",
                                                    "Processor 10 Processor#1",
                                                    "VideoController 60 VideoController#1",
                                                    "EthernetController 90 EthernetController#1",
                                                    "Keyboard 70 Keyboard#1",
                                                    "SATA 20 HardDrive#1",
                                                    "SATA 23 HardDrive#1",
                                                    "Sensor 41 Sensor#1",
                                                    "Sensor 41 Sensor#2",
                                                    "Sensor 41 Sensor#3",
                                                    "Sensor 41 Sensor#4",
                                                    "Sensor 41 Sensor#11",
                                                    "Sensor 42 Sensor#5",
                                                    "Sensor 42 Sensor#6",
                                                    "Sensor 42 Sensor#6",
                                                    "Sensor 42 Sensor#7",
                                                    "SDCardReader 22 SDCardReader#1",
                                                    "HCU 3 HCU#1",
                                                    "HCU 1 HCU#1",
                                                    "HCU 4 HCU#1",
                                                    "HCU 7 HCU#1",
                                                    "HCU 800 HCU#1",
                                                    "HCU 801 HCU#1"}));
  EXPECT_TRUE(pairing.AllPairUp());
}

// TN0D (Sensor#3), whose reading fails, is seen again; the temperature test's
// devices (Sensor#10 to Sensor#30 among them) come before the power test's.
TEST(PackageRunnerMachines, TheWorkstationRunsEveryAttachedTest) {
  // Each SAS drive runs tests 20, 21 and 23, and the cable check is the third of them. Starts 6, 7
  // and 8 thus belong to the first drive and 9, 10 and 11 to the second, which makes 8 and 11 the
  // dropped ones. Adding a test or a package ahead of the drives shifts these numbers, so the list
  // has to be worked out again.
  PairingCases pairing;
  // The optical drive and the unknown one have no drive record: the drive
  // package passes them by. The starts of the cable check on the two SAS
  // drives are dropped: the start-up's time-shift check takes sequence 0,
  // the custom and chipset tests 1 and 2, the wireless package without
  // devices 3, the boot-ROM tests 4 and 5, the first drive's tests 6 to 8,
  // the second's 9 to 11.
  EXPECT_EQ(RunsOn("workstation", &pairing, {"8", "11"}),
            Lines({"Custom 5 handle2",
                   "Chipset 4 Chipset#1",
                   "BootROM 2 MLB#1",
                   "BootROM 4 MLB#1",
                   "HardDrive 20 HardDrive#1",
                   "HardDrive 21 HardDrive#1",
                   "HardDrive 23 HardDrive#1",
                   "HardDrive 20 HardDrive#2",
                   "HardDrive 21 HardDrive#2",
                   "HardDrive 23 HardDrive#2",
                   "Memory 49 Memory#1",
                   "Memory 50 Memory#1",
                   "Memory 11 Memory#1",
                   "Memory 61 Memory#1",
                   "Memory 49 Memory#2",
                   "Memory 50 Memory#2",
                   "Memory 11 Memory#2",
                   "Memory 61 Memory#2",
                   "Memory 49 Memory#3",
                   "Memory 50 Memory#3",
                   "Memory 11 Memory#3",
                   "Memory 61 Memory#3",
                   "Memory 49 Memory#4",
                   "Memory 50 Memory#4",
                   "Memory 11 Memory#4",
                   "Memory 61 Memory#4",
                   "Memory 49 Memory#5",
                   "Memory 50 Memory#5",
                   "Memory 11 Memory#5",
                   "Memory 61 Memory#5",
                   "Memory 49 Memory#6",
                   "Memory 50 Memory#6",
                   "Memory 11 Memory#6",
                   "Memory 61 Memory#6",
                   "Memory 49 Memory#7",
                   "Memory 50 Memory#7",
                   "Memory 11 Memory#7",
                   "Memory 61 Memory#7",
                   "Memory 49 Memory#8",
                   "Memory 50 Memory#8",
                   "Memory 11 Memory#8",
                   "Memory 61 Memory#8",
                   "Motor 40 Motor#1",
                   "Motor 40 Motor#2",
                   "Motor 40 Motor#3",
                   "Motor 40 Motor#4",
                   "MLB 1 MLB#1",
                   "MLB 9 MLB#1",
                   "Processor 10 Processor#1",
                   "Processor 10 Processor#2",
                   "VideoController 60 VideoController#1",
                   "EthernetController 90 EthernetController#1",
                   "EthernetController 90 EthernetController#2",
                   "Keyboard 70 Keyboard#1",
                   "Sensor 41 Sensor#1",
                   "Sensor 41 Sensor#2",
                   "Sensor 41 Sensor#3",
                   "Sensor 41 Sensor#3",
                   "Sensor 41 Sensor#4",
                   "Sensor 41 Sensor#10",
                   "Sensor 41 Sensor#11",
                   "Sensor 41 Sensor#12",
                   "Sensor 41 Sensor#13",
                   "Sensor 41 Sensor#14",
                   "Sensor 41 Sensor#15",
                   "Sensor 41 Sensor#16",
                   "Sensor 41 Sensor#17",
                   "Sensor 41 Sensor#18",
                   "Sensor 41 Sensor#19",
                   "Sensor 41 Sensor#20",
                   "Sensor 41 Sensor#21",
                   "Sensor 41 Sensor#22",
                   "Sensor 41 Sensor#23",
                   "Sensor 41 Sensor#24",
                   "Sensor 41 Sensor#25",
                   "Sensor 41 Sensor#26",
                   "Sensor 41 Sensor#27",
                   "Sensor 41 Sensor#28",
                   "Sensor 41 Sensor#29",
                   "Sensor 41 Sensor#30",
                   "Sensor 42 Sensor#7",
                   "Sensor 42 Sensor#8",
                   "Sensor 42 Sensor#9",
                   "Sensor 42 Sensor#31",
                   "Sensor 42 Sensor#32",
                   "Sensor 42 Sensor#33",
                   "Sensor 42 Sensor#34",
                   "Sensor 42 Sensor#35",
                   "Sensor 42 Sensor#36",
                   "Sensor 42 Sensor#37",
                   "Sensor 42 Sensor#38",
                   "Sensor 42 Sensor#39",
                   "Sensor 42 Sensor#40",
                   "Sensor 42 Sensor#41",
                   "Sensor 42 Sensor#42",
                   "HCU 3 HCU#1",
                   "HCU 1 HCU#1",
                   "HCU 4 HCU#1",
                   "HCU 7 HCU#1",
                   "HCU 800 HCU#1",
                   "HCU 801 HCU#1"}));
  // Together with the two dropped sequence numbers, this requires each remaining start in the log
  // to have its verdict.
  EXPECT_TRUE(pairing.AllPairUp());
}

}  // namespace
