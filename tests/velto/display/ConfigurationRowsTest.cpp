// The configuration rows in-process, on machines built here: every builder's
// rows in its window (rectangle, text, the red marker) and its DATA lines as
// the data log holds them; the fan rows' live slots; the SD board lines; a
// record without a window; host texts that fill their fields.
//
// Lines are compared without their padding: trailing empty columns are
// dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BoardIdentifiers.h"
#include "ConfigurationRows.h"
#include "ModuleDriverSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

// Runs one row builder at a time on a freshly booted machine and compares everything it made. Boot
// replaces the tool state, opens the GUI and gives record_ a detail window; the test then fills
// the device records in g and calls the builder. Rows reads the created controls back from the
// host's journal and UnpaddedDataLines reads the log, so both outputs are checked in the order
// they were written. Records must be filled after Boot, because it discards the state they live
// in.
constexpr char kLogName[] = "VeltoLogs\\ConfigurationRows.txt";
// The y handed to the builders. Expected positions count from here: with rows 25 apart, the second
// and third stand at 107 and 132.
constexpr i32 kFirstRow = 82;
// The marker is a text control of blanks; its red back colour is what makes it visible.
constexpr char kMarker[] = "     ";
constexpr char kDesktopModel[] = "Kova14,2";
// The portable cases pair this model with a portable's board. Being portable changes the rows of
// the USB input window and the lines of the displays.
constexpr char kPortableModel[] = "FolvaneRix9,1";
// A board that moves no column, so a layout seen with it is the ordinary one.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

// A text control of the window: rectangle, text, and whether it is red.
struct Row {
  i32 x, y, width, height;
  std::string text;
  // False by default, so an expected row only turns red through Marker.
  bool red = false;
  // Compares the colour along with place and text, so a label that is wrongly red fails as surely
  // as one that is misplaced.
  bool operator==(const Row &) const = default;
};

// Lets a failed comparison print the rows in the form the tables use, instead of as raw bytes.
std::ostream &operator<<(std::ostream &out, const Row &r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ", \"" << r.text
             << "\"" << (r.red ? ", red" : "") << "}";
}

// Callers pass the marker's own y, which is one more than that of the row it belongs to: the row
// at 157 has its marker at 158.
Row Marker(i32 x, i32 y) { return {x, y, 10, 15, kMarker, true}; }

// Descriptions are pointers to hardware-list texts; these stand in for them.
char kCpuFanText[] = "CPU Fan";
// Writable arrays, because the records hold a plain char pointer and a string literal does not
// convert to one. They are static, so a record may keep the pointer for as long as it likes.
char kHddKey[] = "HDD";
char kOddKey[] = "ODD";
char kBuiltInEthernet[] = "Built-in Ethernet";
char kDriveBayText[] = "Optical Drive Bay";

struct FanSetup {
  const char *location;
  // Null makes the builder use the location as the label instead.
  char *description;
  const char *speed;
  // In the rows below, -1 and 0 log the speed as it is, while 1 and 2 bring the red marker and a
  // failure line.
  i32 status;
  // Picks the form of a failure line: 0x40000002 is the low limit, 0x40000003 the high one, and
  // other codes get the general form with five pairs.
  u32 code = 0;
  const char *failed = "";
  // A limit or failure value that is empty, or that begins with "?", appears in the log as "n/a".
  const char *minimum = "";
  const char *maximum = "";
  // With 0 the fan still counts in the machine's total but gets no row or line from the machine
  // list.
  u8 accounted = 1;
};

// The record is cleared first, so whatever a setup does not name, the device node included, is
// zero. A node must therefore be set after this call.
void Fill(FanRecord *fan, const FanSetup &setup) {
  *fan = {};
  std::snprintf(fan->location, sizeof fan->location, "%s", setup.location);
  // Only the pointer is stored, so the text has to outlive the record; the other texts are copied
  // and cut to their fields.
  fan->description = setup.description;
  std::snprintf(fan->speedText, sizeof fan->speedText, "%s", setup.speed);
  fan->testStatus = setup.status;
  fan->failureCode = setup.code;
  std::snprintf(fan->failedValueText, sizeof fan->failedValueText, "%s", setup.failed);
  std::snprintf(fan->minSpeedText, sizeof fan->minSpeedText, "%s", setup.minimum);
  std::snprintf(fan->maxSpeedText, sizeof fan->maxSpeedText, "%s", setup.maximum);
  fan->accounted = setup.accounted;
}

// The count is raised with the record, because the builder takes the number of fans from it.
void AddMachineFan(const FanSetup &setup) { Fill(&g->fans[g->fanCount++], setup); }

using testing_support::Set;

// One machine, one builder call, and what the window and the log then hold.
struct BuilderCase {
  const char *name;
  const char *model;
  const char *board;
  // Kept as a function and not run at once, since it may only write to g after the case's own
  // Boot.
  std::function<void()> setup;
  // In the order of creation, which need not be the order on the screen: the USB window makes its
  // value at x 300 before the label at x 16.
  std::vector<Row> rows;
  Lines lines;
};

class ConfigurationRowsTest : public ::testing::Test {
 protected:
  // Tests that need another machine call Boot again, which first drops this one.
  void SetUp() override { Boot(kDesktopModel, kOtherBoard); }
  void TearDown() override { DropState(); }

  // Shared by TearDown and Boot, so a machine replaced in the middle of a test is cleaned up just
  // as one at its end.
  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh machine of this model and board, with a fan device whose speed
  // reads 1500, the GUI, the data log named, and a detail window for record_.
  void Boot(const char *model, const char *board) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    // Adapters whose charger state reads "FALSE", does not read, and "TRUE".
    fixture["devices"] =
        Json::array({{{"class", "Motor"}, {"id", "fan"}, {"properties", {{"speed", "1500"}}}},
                     {{"class", "ACAdapterPort"},
                      {"id", "adapter off"},
                      {"properties", {{"is-charger-connected", "FALSE"}}}},
                     {{"class", "ACAdapterPort"},
                      {"id", "adapter unread"},
                      {"properties", {{"is-charger-connected", {{"status", "0x8000000E"}}}}}},
                     {{"class", "ACAdapterPort"},
                      {"id", "adapter on"},
                      {"properties", {{"is-charger-connected", "TRUE"}}}}});
    // A test with several cases boots several times; the state of the last machine has to go
    // before the new one takes its place.
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(model, board);
    // An assertion inside a helper only leaves the helper, so this wrapper is what stops Boot when
    // the GUI did not open.
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    // The probe writes into this list, so the list is made first.
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    testing_support::NameDataLog(kLogName);
    // The window handle of the previous machine means nothing on this one, so the record starts
    // empty each time.
    record_ = {};
    // Two distinct numbers that only have to arrive unchanged where the adapter window keeps its
    // labels.
    record_.verdictLabel = 101;
    record_.verdictDetailLabel = 102;
    record_.detailWindow =
        gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 340, 195, 600, 410, 0, "Rows");
    // Zero would mean a record without a window. The builders would then draw nothing, and every
    // list of rows would fail for the wrong reason.
    ASSERT_NE(record_.detailWindow, 0u);
  }

  // The text controls made in the window, in creation order.
  std::vector<Row> Rows() const {
    // The colour of a control is set by a separate call with its own journal entries. The red
    // handles are gathered first, and each created control is then looked up among them.
    std::set<u64> red;
    for (const Json &e : testing_support::JournalOf("gui.backColour"))
      if (e["rgb"] == "FC0E0E") red.insert(e["control"].get<u64>());
    std::vector<Row> rows;
    for (const Json &e : testing_support::JournalOf("gui.create")) {
      // Other windows of the GUI are in the same journal; the parent keeps only what the builder
      // made in this one.
      if (e["parent"].get<u64>() != record_.detailWindow) continue;
      EXPECT_EQ(e["kind"], "STAT");
      rows.push_back({e["x"].get<i32>(), e["y"].get<i32>(), e["width"].get<i32>(),
                      e["height"].get<i32>(), e["text"].get<std::string>(),
                      red.count(e["control"].get<u64>()) != 0});
    }
    return rows;
  }

  // The control made in the window at (x, y); 0 when none.
  Control ControlAt(i32 x, i32 y) const {
    // The first match in creation order wins, so this suits places where a single control stands.
    for (const Json &e : testing_support::JournalOf("gui.create"))
      if (e["parent"].get<u64>() == record_.detailWindow && e["x"] == x && e["y"] == y)
        return e["control"].get<u64>();
    return 0;
  }

  // Each case on a fresh machine: its set-up, then build on record_.
  void RunCases(const BuilderCase *cases, size_t count,
                const std::function<void(ModulePictureRecord *)> &build) {
    // The name is traced before the boot, so a failure inside Boot is also reported with its case.
    for (size_t i = 0; i < count; ++i) {
      const BuilderCase &c = cases[i];
      SCOPED_TRACE(c.name);
      // A fresh boot empties the records, the log and the journal. Without it the counts and rows
      // of one case would run on into the next.
      ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
      c.setup();
      build(&record_);
      // Whole lists are compared, so a row too many or one out of order fails as well as a wrong
      // one.
      EXPECT_EQ(Rows(), c.rows);
      EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), c.lines);
    }
  }

  ModulePictureRecord record_{};
};

// ---- Fans ------------------------------------------------------------------------------

class FanRowsTest : public ConfigurationRowsTest {};

// The heads stand 30 below the count row, at 112, and the first fan 45 below the heads, at 157.
const Row kFanCount1 = {16, 82, 250, 20, "Number Of Fans: 1"};
const Row kLocationHead = {32, 112, 200, 30, "Location\n-----------"};
const Row kSpeedHead = {216, 112, 230, 30, "Speed (RPM)\n----------------"};

// The window of one fan: its count, the heads, the marker when marked, the
// label and the speed rows.
std::vector<Row> OneFanRows(bool marked, const char *label, const char *speed) {
  // The marker goes in before the label because the builder creates it first, and the comparison
  // keeps that order.
  std::vector<Row> rows = {kFanCount1, kLocationHead, kSpeedHead};
  if (marked) rows.push_back(Marker(4, 158));
  rows.push_back({32, 157, 168, 20, label});
  rows.push_back({216, 157, 200, 20, speed});
  return rows;
}

// With a count of 0 the column heads are left out too, so the count is the only control.
TEST_F(FanRowsTest, AMachineWithoutFansHasTheCountRowAndItsLineOnly) {
  AddFan_HWConfig(&record_, kFirstRow, 0);
  EXPECT_EQ(Rows(), (std::vector<Row>{{16, 82, 250, 20, "Number Of Fans: 0"}}));
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
            Lines{"DATA\tFan\t\tMLB\tNumber Of Fans\tUnit_Int\t0"});
}

// The log line depends on both the failure code and the failure value. Code 0x40000002 with the
// value 850 gives a "Low Limit Failure" of four pairs; the same code with an empty value falls
// back to the general "Failure" of five. The row on the screen shows label and speed alike in
// both, with the marker.
TEST_F(FanRowsTest, EachFanGetsItsRowAndTheLineItsVerdictCalls) {
  struct Case {
    const char *name;
    FanSetup fan;
    // Such a fan is filled with 1200 but must show and log 1500, which proves that the speed is
    // read again before it is used.
    bool onDevice;  // the record's node is the fan device, whose speed reads 1500
    bool marked;
    const char *label;
    const char *speed;  // as the row shows it
    const char *line;
  } const cases[] = {
      // clang-format off
      {"a passing fan logs its speed and label",
       {"CPU", kCpuFanText, "1200", 0}, false, false, "CPU Fan", "1200",
       "DATA\tFan\t0\tMLB\tSpeed\tUnit_RPM\t1200\tUnit_String\tCPU Fan"},
      {"without a description the label is the location",
       {"CPU", nullptr, "1200", -1}, false, false, "CPU", "1200",
       "DATA\tFan\t0\tMLB\tSpeed\tUnit_RPM\t1200\tUnit_String\tCPU"},
      {"the speed is read again first",
       {"CPU", kCpuFanText, "1200", 0}, true, false, "CPU Fan", "1500",
       "DATA\tFan\t0\tMLB\tSpeed\tUnit_RPM\t1500\tUnit_String\tCPU Fan"},
      {"below the low limit: four pairs, the minimum last",
       {"CPU", kCpuFanText, "900", 1, 0x40000002, "850", "1000", "3000"}, false, true, "CPU Fan", "900",
       "DATA\tFan\t0\tMLB\tLow Limit Failure\tUnit_RPM\t900\tUnit_String\tCPU Fan\tUnit_RPM\t850\tUnit_RPM\t1000"},
      {"below the low limit without a failure value: five pairs, the third n/a",
       {"CPU", kCpuFanText, "900", 1, 0x40000002, "", "1000", "3000"}, false, true, "CPU Fan", "900",
       "DATA\tFan\t0\tMLB\tFailure\tUnit_RPM\t900\tUnit_String\tCPU Fan\tUnit_RPM\tn/a\tUnit_RPM\t1000\tUnit_RPM\t3000"},
      {"an unread minimum shows n/a",
       {"CPU", kCpuFanText, "900", 1, 0x40000002, "850", "?", "3000"}, false, true, "CPU Fan", "900",
       "DATA\tFan\t0\tMLB\tLow Limit Failure\tUnit_RPM\t900\tUnit_String\tCPU Fan\tUnit_RPM\t850\tUnit_RPM\tn/a"},
      {"above the high limit: four pairs, the maximum last",
       {"CPU", kCpuFanText, "3600", 2, 0x40000003, "3500", "1000", "3000"}, false, true, "CPU Fan", "3600",
       "DATA\tFan\t0\tMLB\tHigh Limit Failure\tUnit_RPM\t3600\tUnit_String\tCPU Fan\tUnit_RPM\t3500\tUnit_RPM\t3000"},
      {"another failure code: five pairs with the failure value",
       {"CPU", kCpuFanText, "0", 1, 0x40000001, "0", "1000", "?"}, false, true, "CPU Fan", "0",
       "DATA\tFan\t0\tMLB\tFailure\tUnit_RPM\t0\tUnit_String\tCPU Fan\tUnit_RPM\t0\tUnit_RPM\t1000\tUnit_RPM\tn/a"},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddMachineFan(c.fan);
    // Set after the fan was added, because filling the record clears the node.
    if (c.onDevice) g->fans[0].node = testing_support::DeviceWithId("fan");
    AddFan_HWConfig(&record_, kFirstRow, 0);
    EXPECT_EQ(Rows(), OneFanRows(c.marked, c.label, c.speed));
    // The count line leads and the fan's own line follows.
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
              (Lines{"DATA\tFan\t\tMLB\tNumber Of Fans\tUnit_Int\t1", c.line}));
  }
}

// The rows come in three groups: missing fans, then unexpected ones, then the machine's accounted
// fans, each row 25 below the last. The index in a log line counts within its own list, so it runs
// 0, 1 for the missing, starts again at 0 for the unexpected, and is 1 for the CPU fan.
TEST_F(FanRowsTest, MissingAndUnexpectedFansAreListedByTheirPlaceholdersOnly) {
  // Expected HDD and ODD fans are missing; the machine's Rear fan was not
  // expected, its CPU fan was.
  Fill(&g->missingFans[0], {"Hard Drive Fan", kHddKey, "Missing", 1, 0, "", "", "", 0});
  // The label is the description "ODD" and not the location, which appears neither in the window
  // nor in the log.
  Fill(&g->missingFans[1], {"Optical Drive Fan", kOddKey, "Missing", 1, 0, "", "", "", 0});
  g->missingFanCount = 2;
  // Without a description this one falls back to its location, "Rear".
  Fill(&g->unexpectedFans[0], {"Rear", nullptr, "Unexpected", 2, 0, "", "", "", 0});
  g->unexpectedFanCount = 1;
  // The same fan as it stands in the machine list. Being unaccounted, it is passed over there, or
  // Rear would be listed twice.
  AddMachineFan({"Rear", nullptr, "1100", -1, 0, "", "", "", 0});
  AddMachineFan({"CPU", nullptr, "1200", 0});

  AddFan_HWConfig(&record_, kFirstRow, 0);
  // clang-format off
  const std::vector<Row> rows = {
      {16, 82, 250, 20, "Number Of Fans: 2"}, kLocationHead, kSpeedHead,
      Marker(4, 158), {32, 157, 168, 20, "HDD"},  {216, 157, 200, 20, "Missing"},
      Marker(4, 183), {32, 182, 168, 20, "ODD"},  {216, 182, 200, 20, "Missing"},
      Marker(4, 208), {32, 207, 168, 20, "Rear"}, {216, 207, 200, 20, "Unexpected"},
                      {32, 232, 168, 20, "CPU"},  {216, 232, 200, 20, "1200"},
  };
  // The count line says 2, since it counts the machine list alone and not the placeholders.
  const Lines lines = {
      "DATA\tFan\t\tMLB\tNumber Of Fans\tUnit_Int\t2",
      "DATA\tFan\t0\tMLB\tFailure\tUnit_RPM\tMissing\tUnit_String\tHDD\tUnit_RPM\tn/a\tUnit_RPM\tn/a\tUnit_RPM\tn/a",
      "DATA\tFan\t1\tMLB\tFailure\tUnit_RPM\tMissing\tUnit_String\tODD\tUnit_RPM\tn/a\tUnit_RPM\tn/a\tUnit_RPM\tn/a",
      "DATA\tFan\t0\tMLB\tFailure\tUnit_RPM\tUnexpected\tUnit_String\tRear\tUnit_RPM\tn/a\tUnit_RPM\tn/a\tUnit_RPM\tn/a",
      "DATA\tFan\t1\tMLB\tSpeed\tUnit_RPM\t1200\tUnit_String\tCPU",
  };
  // clang-format on
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), lines);
  // Only the accounted CPU fan, index 1 of the machine list, is refreshed.
  EXPECT_NE(g->fanSpeedValues[1], 0u);
  // The handle is first shown to be nonzero, because ControlAt returns 0 for an empty place and
  // two zeros would compare equal.
  EXPECT_EQ(g->fanSpeedValues[1], ControlAt(216, 232));
  // The placeholders and the skipped fan have to leave their slots empty; otherwise a live refresh
  // would write over a row that has no speed.
  for (u32 i = 0; i < kFanSpeedValueCount; ++i) {
    if (i != 1) {
      EXPECT_EQ(g->fanSpeedValues[i], 0u) << i;
    }
  }
}

// The label grows by the same 50 that the speed column moves: 168 becomes 218 and x 216 becomes
// 266. The speed keeps its width of 200. Either the model or the board is enough to cause the
// shift.
TEST_F(FanRowsTest, TarNexModelsAndTheListedBoardMoveTheSpeedColumn50Right) {
  const Row shiftedHead = {266, 112, 230, 30, "Speed (RPM)\n----------------"};
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    std::vector<Row> rows;
  } const cases[] = {
      // clang-format off
      {"a TarNex model", "TarNex6,1", kOtherBoard,
       {kFanCount1, kLocationHead, shiftedHead, {32, 157, 218, 20, "CPU"}, {266, 157, 200, 20, "1200"}}},
      {"the listed board", kDesktopModel, boards::kBoardServer,
       {kFanCount1, kLocationHead, shiftedHead, {32, 157, 218, 20, "CPU"}, {266, 157, 200, 20, "1200"}}},
      {"any other machine", kDesktopModel, kOtherBoard,
       {kFanCount1, kLocationHead, kSpeedHead, {32, 157, 168, 20, "CPU"}, {216, 157, 200, 20, "1200"}}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    AddMachineFan({"CPU", nullptr, "1200", 0});
    AddFan_HWConfig(&record_, kFirstRow, 0);
    EXPECT_EQ(Rows(), c.rows);
  }
}

// The index is a caller's number, so both ends are tried. Out of range it costs the fan only its
// live slot: the row is still made and a console line tells that it will not be refreshed.
TEST_F(FanRowsTest, OnlyIndexes0To19KeepALiveSpeedSlot) {
  struct Case {
    const char *name;
    i32 index;
    i32 slot;  // -1: none
    Lines console;
  } const cases[] = {
      {"0 is the first slot", 0, 0, {}},
      {"19 is the last slot", 19, 19, {}},
      {"20 has none", 20, -1, {"Fan 20: no live speed slot, its row is not refreshed"}},
      {"-1 has none", -1, -1, {"Fan -1: no live speed slot, its row is not refreshed"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddMachineFan({"CPU", nullptr, "1200", 0});
    i32 y = kFirstRow;
    // The record is g->fans[0] in each case and only the index varies, so the slot follows the
    // index and not the record's place in the list.
    AddFanEntry(&g->fans[0], c.index, &record_, &y, 0);
    // The builder moves y on by one row even when no slot was kept, so a following fan would not
    // be drawn on top of this one.
    EXPECT_EQ(y, kFirstRow + 25);
    for (i32 i = 0; i < i32(kFanSpeedValueCount); ++i)
      EXPECT_EQ(g->fanSpeedValues[i], i == c.slot ? ControlAt(216, kFirstRow) : 0u) << i;
    // Booting may print lines of its own; only those about the live slot are compared.
    Lines console;
    for (const std::string &line : testing_support::ConsoleLines())
      if (line.find("live speed") != std::string::npos) console.push_back(line);
    EXPECT_EQ(console, c.console);
  }
}

// ---- Adapter ---------------------------------------------------------------------------

class AdapterRowsTest : public ConfigurationRowsTest {};

// The adapter the window reads: one of the machine's three.
void UseAdapter(const char *id) {
  // The node is chosen last, after the battery data is set up, so this choice is the one in force
  // when the builder runs.
  InitializeBatteryData();
  g->adapterNode = testing_support::DeviceWithId(id);
}

// The last column is the connection state: 0 for "FALSE", 1 for "TRUE" and -1 when the property
// could not be read. An unread state is treated like a connected one, so its wattage and serial
// number are asked for. The value controls are created empty in all three cases.
TEST_F(AdapterRowsTest, TheThreeLinesEndWithTheConnectionState) {
  // clang-format off
  const std::vector<Row> rows = {
      {16, 82, 180, 20, "Charger Wattage:"},        {205, 82, 200, 20, ""},
      {16, 107, 180, 20, "Charger Serial Number:"}, {205, 107, 200, 20, ""},
      {16, 132, 180, 20, "Charger Revision:"},      {205, 132, 200, 20, ""},
  };
  // No adapter entry is valid: a connected or unknown adapter's wattage and
  // serial number read "Not Available", its revision stays empty (n/a);
  // without an adapter nothing is read.
  const BuilderCase cases[] = {
      {"no adapter", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { UseAdapter("adapter off"); }, rows,
       {"DATA\tAdapter\t\t\tWattage\tUnit_W\tn/a\tUnit_W\t0",
        "DATA\tAdapter\t\t\tSerial Number\tUnit_String\tn/a\tUnit_String\t0",
        "DATA\tAdapter\t\t\tRevision\tUnit_String\tn/a\tUnit_String\t0"}},
      {"a connection state that is not valid", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { UseAdapter("adapter unread"); }, rows,
       {"DATA\tAdapter\t\t\tWattage\tUnit_W\tNot Available\tUnit_W\t-1",
        "DATA\tAdapter\t\t\tSerial Number\tUnit_String\tNot Available\tUnit_String\t-1",
        "DATA\tAdapter\t\t\tRevision\tUnit_String\tn/a\tUnit_String\t-1"}},
      {"a connected adapter", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { UseAdapter("adapter on"); }, rows,
       {"DATA\tAdapter\t\t\tWattage\tUnit_W\tNot Available\tUnit_W\t1",
        "DATA\tAdapter\t\t\tSerial Number\tUnit_String\tNot Available\tUnit_String\t1",
        "DATA\tAdapter\t\t\tRevision\tUnit_String\tn/a\tUnit_String\t1"}},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddAdapter_HWConfig(r, kFirstRow); });
}

// The refresh later writes through these handles, so each must be the control in its own row:
// wattage at 82, serial number at 107, revision at 132.
TEST_F(AdapterRowsTest, TheValueControlsAndVerdictLabelsAreKeptForTheLiveRefresh) {
  AddAdapter_HWConfig(&record_, kFirstRow);
  // These checks come first because ControlAt gives 0 for a place without a control, and an unset
  // handle would equal it.
  EXPECT_NE(g->adapterWattageValue, 0u);
  EXPECT_NE(g->adapterSerialValue, 0u);
  EXPECT_NE(g->adapterRevisionValue, 0u);
  EXPECT_EQ(g->adapterWattageValue, ControlAt(205, 82));
  EXPECT_EQ(g->adapterSerialValue, ControlAt(205, 107));
  EXPECT_EQ(g->adapterRevisionValue, ControlAt(205, 132));
  // The labels are taken over from the record as they are, which is why made-up numbers serve
  // here.
  EXPECT_EQ(g->adapterVerdictLabel, 101u);
  EXPECT_EQ(g->adapterVerdictDetailLabel, 102u);
}

// ---- Ethernet --------------------------------------------------------------------------

class EthernetRowsTest : public ConfigurationRowsTest {};

// The description may be null, in which case the location stands in for it in both the row and the
// log.
void AddController(const char *location, char *description, const char *address, const char *model,
                   const char *vendor, i32 status) {
  EthernetRecord &e = g->ethernetControllers[g->ethernetCount++];
  Set(e.location, location);
  e.description = description;
  Set(e.hardwareAddress, address);
  Set(e.model, model);
  Set(e.vendor, vendor);
  e.testStatus = status;
}

// The window shows the address above the count, while the log writes the count first. Unlike the
// fans, the column heads are drawn even with no controller. A failed controller gets the marker,
// but its three log lines look just like those of a good one.
TEST_F(EthernetRowsTest, TheAddressAndCountLeadTheControllerRows) {
  // clang-format off
  const Row heads[] = {{32, 177, 240, 30, "Location\n-------------------"},
                       {196, 177, 320, 30, "MAC Address\n-------------------"},
                       {391, 177, 140, 30, "Model\n-----------"}};
  const BuilderCase cases[] = {
      {"no controller, no address: the heads stay", kDesktopModel, kOtherBoard, [] {},
       {{16, 82, 400, 20, "IP Address: n/a"}, {16, 117, 400, 20, "Number Of Ethernet Controllers: 0"},
        heads[0], heads[1], heads[2]},
       {"DATA\tEthernet\t\tMLB\tNumber Of Ethernet Controllers\tUnit_Int\t0",
        "DATA\tEthernet\t\tMLB\tIP Address\tUnit_String\tn/a"}},
      {"two controllers, the second failed", kDesktopModel, kOtherBoard,
       [] {
         // Left unset in the other case, where both the row and the line then read "n/a".
         Set(g->ipAddress, "10.0.1.5");
         AddController("en0", kBuiltInEthernet, "00:1B:63:00:00:01", "BCM5701", "Vek", 0);
         // No description and a status of 1, so one record covers the location used as the label
         // and the marker at 248, one below its row.
         AddController("en1", nullptr, "00:1B:63:00:00:02", "BCM5702", "Kestrel", 1);
       },
       {{16, 82, 400, 20, "IP Address: 10.0.1.5"}, {16, 117, 400, 20, "Number Of Ethernet Controllers: 2"},
        heads[0], heads[1], heads[2],
                        {32, 222, 250, 20, "Built-in Ethernet"}, {196, 222, 300, 20, "00:1B:63:00:00:01"}, {391, 222, 300, 20, "BCM5701"},
        Marker(4, 248), {32, 247, 250, 20, "en1"},               {196, 247, 300, 20, "00:1B:63:00:00:02"}, {391, 247, 300, 20, "BCM5702"}},
       {"DATA\tEthernet\t\tMLB\tNumber Of Ethernet Controllers\tUnit_Int\t2",
        "DATA\tEthernet\t\tMLB\tIP Address\tUnit_String\t10.0.1.5",
        "DATA\tEthernet\t0\ten0\tMAC Address\tUnit_String\t00:1B:63:00:00:01\tUnit_String\tBuilt-in Ethernet",
        "DATA\tEthernet\t0\ten0\tModel\tUnit_String\tBCM5701",
        "DATA\tEthernet\t0\ten0\tVendor\tUnit_String\tVek",
        "DATA\tEthernet\t1\ten1\tMAC Address\tUnit_String\t00:1B:63:00:00:02\tUnit_String\ten1",
        "DATA\tEthernet\t1\ten1\tModel\tUnit_String\tBCM5702",
        "DATA\tEthernet\t1\ten1\tVendor\tUnit_String\tKestrel"}},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddEthernet_HWConfig(r, kFirstRow, 0); });
}

// ---- USB input ---------------------------------------------------------------------------

class UsbInputRowsTest : public ConfigurationRowsTest {};

void AddPointer(const char *type, const char *vendor, const char *model, const char *firmware,
                const char *version) {
  // Only the device list grows here. The keyboard and mouse counts are separate fields that a case
  // sets for itself.
  PointerDeviceRecord &p = g->pointerDevices[g->pointerDeviceCount++];
  Set(p.type, type);
  Set(p.vendor, vendor);
  Set(p.model, model);
  Set(p.firmwareVersion, firmware);
  Set(p.version, version);
}

// A trackpad, a tablet (no lines) and a mouse.
void AddThreePointers() {
  AddPointer("Trackpad", "Vek", "Glide 2", "0x0210", "1.4");
  // The tablet writes no lines but keeps its index, so the mouse after it is logged as device 2
  // and not 1.
  AddPointer("Tablet", "Inkwell", "Pad 3", "0x0001", "9.9");
  AddPointer("Mouse", "Vek", "Point 1", "0x0105", "2.0");
}

// The first list is taken by value and extended, so the shared lists that are passed in stay as
// they are for other cases.
Lines Joined(Lines lines, const Lines &more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// On a portable the rows start at 107 instead of 82 and the log opens with a trackpad line. A
// keyboard count of 0 is marked red there, while a desktop accepts it. The counts come from their
// own fields and not from the list: the desktop case reports two mice although only one was added.
TEST_F(UsbInputRowsTest, APortableReportsItsTrackpadAndWantsAKeyboard) {
  // clang-format off
  const Lines pointerLines = {
      "DATA\tOrlim USB Input Devices\t0\tTrackpad\tVendor\tUnit_String\tVek",
      "DATA\tOrlim USB Input Devices\t0\tTrackpad\tModel\tUnit_String\tGlide 2",
      "DATA\tOrlim USB Input Devices\t0\tTrackpad\tFirmware Version\tUnit_String\t0x0210",
      "DATA\tOrlim USB Input Devices\t0\tTrackpad\tVersion\tUnit_String\t1.4",
      "DATA\tOrlim USB Input Devices\t2\tMouse\tVendor\tUnit_String\tVek",
      "DATA\tOrlim USB Input Devices\t2\tMouse\tModel\tUnit_String\tPoint 1",
      "DATA\tOrlim USB Input Devices\t2\tMouse\tFirmware Version\tUnit_String\t0x0105",
      "DATA\tOrlim USB Input Devices\t2\tMouse\tVersion\tUnit_String\t2.0",
  };
  const BuilderCase cases[] = {
      {"a portable without a keyboard: the marker and the trackpad line", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { g->hasTrackpad = 1; g->mouseCount = 1; AddThreePointers(); },
       {{300, 107, 50, 20, "0"}, {16, 107, 300, 20, "Number Of Orlim USB Keyboards:"}, Marker(4, 108),
        {300, 132, 50, 20, "1"}, {16, 132, 300, 20, "Number Of Orlim USB Mice:"}},
       Joined({"DATA\tOrlim USB Input Devices\t\tMLB\tTrackpad Detected\tUnit_String\tYES",
               "DATA\tOrlim USB Input Devices\t\t\tNumber Of Keyboards\tUnit_Int\t0",
               "DATA\tOrlim USB Input Devices\t\t\tNumber Of Mice\tUnit_Int\t1"},
              pointerLines)},
      {"a portable with a keyboard and no trackpad", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { g->keyboardCount = 1; },
       {{300, 107, 50, 20, "1"}, {16, 107, 300, 20, "Number Of Orlim USB Keyboards:"},
        {300, 132, 50, 20, "0"}, {16, 132, 300, 20, "Number Of Orlim USB Mice:"}},
       {"DATA\tOrlim USB Input Devices\t\tMLB\tTrackpad Detected\tUnit_String\tNO",
        "DATA\tOrlim USB Input Devices\t\t\tNumber Of Keyboards\tUnit_Int\t1",
        "DATA\tOrlim USB Input Devices\t\t\tNumber Of Mice\tUnit_Int\t0"}},
      {"a desktop without a keyboard: no marker, no trackpad line", kDesktopModel, kOtherBoard,
       [] { g->mouseCount = 2; AddThreePointers(); },
       {{300, 82, 50, 20, "0"}, {16, 82, 300, 20, "Number Of Orlim USB Keyboards:"},
        {300, 107, 50, 20, "2"}, {16, 107, 300, 20, "Number Of Orlim USB Mice:"}},
       Joined({"DATA\tOrlim USB Input Devices\t\t\tNumber Of Keyboards\tUnit_Int\t0",
               "DATA\tOrlim USB Input Devices\t\t\tNumber Of Mice\tUnit_Int\t2"},
              pointerLines)},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddOrlimUSBDevices_HWConfig(r, kFirstRow); });
}

// ---- Displays --------------------------------------------------------------------------

class DisplayRowsTest : public ConfigurationRowsTest {};

// The year, week and checksum are the same for all displays, so tests tell displays apart by the
// fields they pass.
void AddDisplay(const char *location, const char *vendor, const char *model, const char *serial) {
  DisplayRecord &d = g->displays[g->displayCount++];
  Set(d.location, location);
  // Set on every machine, yet only a portable logs it; the desktop cases would show a stray line
  // if that test were dropped.
  Set(d.clamshellText, "FALSE");
  Set(d.vendor, vendor);
  Set(d.model, model);
  Set(d.year, "2013");
  Set(d.week, "40");
  Set(d.serialNumber, serial);
  Set(d.edidChecksum, "0x5A");
}

// The screen size is logged even without a display. With exactly two displays each gets a head
// row, and its details move 20 to the right, from 24 and 220 to 44 and 240.
TEST_F(DisplayRowsTest, EachDisplayGetsFiveRowsAndItsLines) {
  // clang-format off
  const Lines screenLine = {"DATA\tDisplays\t\tLCD\tWidth x Height\tUnit_Int\t1280\tUnit_Int\t800"};
  // The details begin 30 below the count row, at 112, and follow each other by 25 down to 212.
  const std::vector<Row> oneDisplay = {
      {16, 82, 250, 20, "Number Of Displays: 1"},
      {24, 112, 200, 20, "Vendor:"},           {220, 112, 250, 20, "Vek"},
      {24, 137, 200, 20, "Model:"},            {220, 137, 250, 20, "Panel 27"},
      {24, 162, 200, 20, "Manufacture Year:"}, {220, 162, 250, 20, "2013"},
      {24, 187, 200, 20, "Manufacture Week:"}, {220, 187, 250, 20, "40"},
      {24, 212, 200, 20, "EDID Checksum:"},    {220, 212, 250, 20, "0x5A"},
  };
  // The serial number appears here but not among the rows, so it is logged without being shown.
  const Lines lcdLines = {
      "DATA\tDisplays\t0\tlcd\tVendor\tUnit_String\tVek",
      "DATA\tDisplays\t0\tlcd\tModel\tUnit_String\tPanel 27",
      "DATA\tDisplays\t0\tlcd\tManufacture Year\tUnit_String\t2013",
      "DATA\tDisplays\t0\tlcd\tManufacture Week\tUnit_String\t40",
      "DATA\tDisplays\t0\tlcd\tEDID Checksum\tUnit_String\t0x5A",
      "DATA\tDisplays\t0\tlcd\tLCD Serial Number\tUnit_String\tC02X1",
  };
  // The two lists above are reused across the cases, so what differs between a desktop and a
  // portable is only the lid line put in front.
  const BuilderCase cases[] = {
      {"no display: the count row and two lines", kDesktopModel, kOtherBoard, [] {},
       {{16, 82, 250, 20, "Number Of Displays: 0"}},
       Joined({"DATA\tDisplays\t\tLCD\tNumber Of Displays\tUnit_Int\t0"}, screenLine)},
      {"one display on a desktop", kDesktopModel, kOtherBoard,
       [] { AddDisplay("lcd", "Vek", "Panel 27", "C02X1"); },
       oneDisplay,
       Joined(Joined({"DATA\tDisplays\t\tLCD\tNumber Of Displays\tUnit_Int\t1"}, screenLine), lcdLines)},
      {"one display on a portable: the lid state first", kPortableModel, boards::kBoardFolvaneR9_1,
       [] { AddDisplay("lcd", "Vek", "Panel 27", "C02X1"); },
       oneDisplay,
       Joined(Joined({"DATA\tDisplays\t\tLCD\tNumber Of Displays\tUnit_Int\t1"}, screenLine),
              Joined({"DATA\tDisplays\t0\tlcd\tIs Clamshell Closed\tUnit_String\tFALSE"}, lcdLines))},
      {"two displays: head rows capitalised, details 20 right", kDesktopModel, kOtherBoard,
       [] { AddDisplay("lcd", "Vek", "Panel 27", "C02X1"); AddDisplay("external", "Lumen", "View 24", "L77"); },
       {{16, 82, 250, 20, "Number Of Displays: 2"},
        {24, 112, 250, 20, "Lcd"},
        {44, 137, 200, 20, "Vendor:"},           {240, 137, 250, 20, "Vek"},
        {44, 162, 200, 20, "Model:"},            {240, 162, 250, 20, "Panel 27"},
        {44, 187, 200, 20, "Manufacture Year:"}, {240, 187, 250, 20, "2013"},
        {44, 212, 200, 20, "Manufacture Week:"}, {240, 212, 250, 20, "40"},
        {44, 237, 200, 20, "EDID Checksum:"},    {240, 237, 250, 20, "0x5A"},
        {24, 287, 250, 20, "External"},
        {44, 312, 200, 20, "Vendor:"},           {240, 312, 250, 20, "Lumen"},
        {44, 337, 200, 20, "Model:"},            {240, 337, 250, 20, "View 24"},
        {44, 362, 200, 20, "Manufacture Year:"}, {240, 362, 250, 20, "2013"},
        {44, 387, 200, 20, "Manufacture Week:"}, {240, 387, 250, 20, "40"},
        {44, 412, 200, 20, "EDID Checksum:"},    {240, 412, 250, 20, "0x5A"}},
       Joined(Joined(Joined({"DATA\tDisplays\t\tLCD\tNumber Of Displays\tUnit_Int\t2"}, screenLine), lcdLines),
              {"DATA\tDisplays\t1\texternal\tVendor\tUnit_String\tLumen",
               "DATA\tDisplays\t1\texternal\tModel\tUnit_String\tView 24",
               "DATA\tDisplays\t1\texternal\tManufacture Year\tUnit_String\t2013",
               "DATA\tDisplays\t1\texternal\tManufacture Week\tUnit_String\t40",
               "DATA\tDisplays\t1\texternal\tEDID Checksum\tUnit_String\t0x5A",
               "DATA\tDisplays\t1\texternal\tLCD Serial Number\tUnit_String\tL77"})},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddDisplay_HWConfig(r, kFirstRow); });
}

// The rows sit on the edges of the letter range: "z" is the last letter to be raised and "{" is
// the next character after it in ASCII. The empty text checks that nothing is changed when there
// is no first letter.
TEST_F(DisplayRowsTest, OnlyALowerCaseFirstLetterOfTheHeadIsRaised) {
  struct Case {
    const char *name;
    const char *location;
    const char *head;
  } const cases[] = {
      {"a lower-case letter", "internal", "Internal"},
      {"z, the last one", "zone", "Zone"},
      {"upper case stays", "LCD", "LCD"},
      {"a digit stays", "2nd", "2nd"},
      {"a brace stays", "{x}", "{x}"},
      {"empty stays empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddDisplay(c.location, "Vek", "Panel 27", "C02X1");
    // A second display is needed because head rows are only drawn when there are exactly two.
    AddDisplay("b", "Vek", "Panel 27", "C02X2");
    AddDisplay_HWConfig(&record_, kFirstRow);
    const std::vector<Row> rows = Rows();
    // The head is the second control, after the count row, so at least two must exist before it is
    // read.
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[1], (Row{24, 112, 250, 20, c.head}));
    // The record and the lines keep the location as probed.
    EXPECT_STREQ(g->displays[0].location, c.location);
    // Raising the letter in the record itself would show up here, since the log is written from
    // the same location.
    const Lines lines = testing_support::UnpaddedDataLines(kLogName);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[2],
              std::string("DATA\tDisplays\t0\t") + c.location + "\tVendor\tUnit_String\tVek");
  }
}

TEST_F(DisplayRowsTest, OnlyExactlyTwoDisplaysGetHeadRows) {
  for (const char *location : {"lcd", "external", "second"})
    AddDisplay(location, "Vek", "Panel 27", "C02X1");
  // Three displays fall back to the plain layout of a single one, without heads and without the
  // shift to the right.
  AddDisplay_HWConfig(&record_, kFirstRow);
  const std::vector<Row> rows = Rows();
  // The count row and ten rows per display, the first display's from y 112.
  ASSERT_EQ(rows.size(), 31u);
  // One count row and three times ten controls make 31, so each display starts ten further on. In
  // height they are 150 apart, five rows of 25 and a gap of 25: 112, 262, 412.
  EXPECT_EQ(rows[1], (Row{24, 112, 200, 20, "Vendor:"}));
  EXPECT_EQ(rows[11], (Row{24, 262, 200, 20, "Vendor:"}));
  EXPECT_EQ(rows[21], (Row{24, 412, 200, 20, "Vendor:"}));
}

// ---- Optical drives -----------------------------------------------------------------------

class OpticalDriveRowsTest : public ConfigurationRowsTest {};

// What was not read shows as "n/a", except the place, which stays empty in both the label and its
// log column. The description is the label and the last column of the type and model lines, while
// the location names the drive in the log. The "Type" head is made last although it stands second
// from the left.
TEST_F(OpticalDriveRowsTest, DrivesGetTheirRowsWithNaForWhatWasNotRead) {
  // clang-format off
  const BuilderCase cases[] = {
      {"no drive: the count row and line only", kDesktopModel, kOtherBoard, [] {},
       {{16, 82, 350, 20, "Number Of Optical Drives: 0"}},
       {"DATA\tOptical Drives\t\tMLB\tNumber Of Optical Drives\tUnit_Int\t0\tUnit_Int\t1"}},
      {"a failed drive with nothing read, not even its place, then a described one", kDesktopModel, kOtherBoard,
       [] {
         g->opticalDriveCount = 2;
         // Nothing else is set on this drive, so each of its fields reaches the builder as zero.
         g->opticalDrives[0].testStatus = 1;
         DriveRecord &good = g->opticalDrives[1];
         Set(good.location, "Bay 2");
         // With a description present, "Bay 2" is only logged and never shown.
         good.description = kDriveBayText;
         Set(good.mediumType, "DVD-R");
         Set(good.vendor, "Vek");
         Set(good.model, "SuperDrive 8");
         Set(good.serialNumber, "K2B3");
         good.testStatus = 0;
       },
       {{16, 82, 350, 20, "Number Of Optical Drives: 2"},
        {32, 112, 240, 30, "Drive Location\n-------------------"}, {296, 112, 140, 30, "Vendor\n-----------"},
        {446, 112, 140, 30, "Model\n--------"},                    {196, 112, 140, 30, "Type\n--------"},
        Marker(16, 153),
        {32, 152, 150, 20, ""},             {196, 152, 200, 20, "n/a"},   {296, 152, 320, 20, "n/a"}, {446, 152, 320, 20, "n/a"},
        {32, 177, 150, 20, "Optical Drive Bay"}, {196, 177, 200, 20, "DVD-R"}, {296, 177, 320, 20, "Vek"}, {446, 177, 320, 20, "SuperDrive 8"}},
       {"DATA\tOptical Drives\t\tMLB\tNumber Of Optical Drives\tUnit_Int\t2\tUnit_Int\t1",
        "DATA\tOptical Drive\t0\t\tType\tUnit_String\tn/a\tUnit_String\tn/a",
        "DATA\tOptical Drive\t0\t\tSerial Number\tUnit_String\tn/a",
        "DATA\tOptical Drive\t0\t\tModel\tUnit_String\tn/a\tUnit_String\tn/a",
        "DATA\tOptical Drive\t0\t\tVendor\tUnit_String\tn/a",
        "DATA\tOptical Drive\t1\tBay 2\tType\tUnit_String\tDVD-R\tUnit_String\tOptical Drive Bay",
        "DATA\tOptical Drive\t1\tBay 2\tSerial Number\tUnit_String\tK2B3",
        "DATA\tOptical Drive\t1\tBay 2\tModel\tUnit_String\tSuperDrive 8\tUnit_String\tOptical Drive Bay",
        "DATA\tOptical Drive\t1\tBay 2\tVendor\tUnit_String\tVek"}},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddOpticalDrive_HWConfig(r, kFirstRow, 0); });
}

// ---- Bluetooth and the SD board ----------------------------------------------------------

class LineOnlyTest : public ConfigurationRowsTest {};

// The expected rows are empty, so a control made in the window would fail the case. A version that
// begins with "?" counts as unread and is logged as "n/a", just like an empty one.
TEST_F(LineOnlyTest, BluetoothWritesItsVersionLineAndNoControl) {
  // clang-format off
  const BuilderCase cases[] = {
      {"a version", kDesktopModel, kOtherBoard, [] { Set(g->bluetoothVersion, "v4.0 b12"); }, {},
       {"DATA\tBluetooth\t\tMLB\tFirmware Version\tUnit_String\tv4.0 b12"}},
      {"no version", kDesktopModel, kOtherBoard, [] {}, {},
       {"DATA\tBluetooth\t\tMLB\tFirmware Version\tUnit_String\tn/a"}},
      {"an unread version", kDesktopModel, kOtherBoard, [] { Set(g->bluetoothVersion, "?unknown"); }, {},
       {"DATA\tBluetooth\t\tMLB\tFirmware Version\tUnit_String\tn/a"}},
  };
  // clang-format on
  RunCases(cases, std::size(cases),
           [](ModulePictureRecord *r) { AddBluetooth_HWConfig(r, kFirstRow); });
}

// The argument decides only the location column, "MLB" for 1 and "Card" for 0. Nothing is written
// when no reader is present, or on the board whose reader has its own card.
TEST_F(LineOnlyTest, TheSdBoardLinesAreLocatedByTheWindowAndCaptured) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    u8 present;
    u8 onLogicBoard;
    Lines lines;  // the firmware version is empty and stays so
  } const cases[] = {
      // clang-format off
      {"from the logic-board window", kPortableModel, boards::kBoardFolvaneR9_1, 1, 1,
       {"DATA\tSD Board\t0\tMLB\tModel\tUnit_String\tSDXC Reader",
        "DATA\tSD Board\t0\tMLB\tFirmware Version\tUnit_String",
        "DATA\tSD Board\t0\tMLB\tSerial Number\tUnit_String\t000000009833"}},
      {"from its own window", kPortableModel, boards::kBoardFolvaneR9_1, 1, 0,
       {"DATA\tSD Board\t0\tCard\tModel\tUnit_String\tSDXC Reader",
        "DATA\tSD Board\t0\tCard\tFirmware Version\tUnit_String",
        "DATA\tSD Board\t0\tCard\tSerial Number\tUnit_String\t000000009833"}},
      {"no reader found", kPortableModel, boards::kBoardFolvaneR9_1, 0, 1, {}},
      {"a reader on a card of its own", "Folvane5,1", boards::kBoardFolvane5_1, 1, 0, {}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    // The model and serial number are filled even when present is 0, so it is the flag and not an
    // empty text that keeps the lines away.
    g->sdCardReader.present = c.present;
    Set(g->sdCardReader.model, "SDXC Reader");
    Set(g->sdCardReader.usbSerialNumber, "000000009833");
    OutputSDCardHeader(c.onLogicBoard);
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), c.lines);
    // Written in capture-and-write mode, then back to writing only.
    EXPECT_EQ(testing_support::UnpaddedCapturedLines(), c.lines);
    // Checked in the silent cases as well, so an early return may not leave the capture switched
    // on.
    EXPECT_EQ(g->logCaptureMode, 0u);
  }
}

// ---- Without a window, and long texts -------------------------------------------------------

class WindowlessRowsTest : public ConfigurationRowsTest {};

// Leaving out the window must not cost the log anything. The adapter was never chosen here, so its
// state reads -1 and the values "Not Available".
TEST_F(WindowlessRowsTest, ARecordWithoutAWindowGetsNoControlsButItsLines) {
  struct Case {
    const char *name;
    std::function<void(ModulePictureRecord *)> build;
    Lines lines;
  } const cases[] = {
      // clang-format off
      {"fans", [](ModulePictureRecord *r) { AddFan_HWConfig(r, kFirstRow, 0); },
       {"DATA\tFan\t\tMLB\tNumber Of Fans\tUnit_Int\t1",
        "DATA\tFan\t0\tMLB\tSpeed\tUnit_RPM\t1200\tUnit_String\tCPU"}},
      {"adapter", [](ModulePictureRecord *r) { AddAdapter_HWConfig(r, kFirstRow); },
       {"DATA\tAdapter\t\t\tWattage\tUnit_W\tNot Available\tUnit_W\t-1",
        "DATA\tAdapter\t\t\tSerial Number\tUnit_String\tNot Available\tUnit_String\t-1",
        "DATA\tAdapter\t\t\tRevision\tUnit_String\tn/a\tUnit_String\t-1"}},
      {"Ethernet", [](ModulePictureRecord *r) { AddEthernet_HWConfig(r, kFirstRow, 0); },
       {"DATA\tEthernet\t\tMLB\tNumber Of Ethernet Controllers\tUnit_Int\t0",
        "DATA\tEthernet\t\tMLB\tIP Address\tUnit_String\tn/a"}},
      {"USB input", [](ModulePictureRecord *r) { AddOrlimUSBDevices_HWConfig(r, kFirstRow); },
       {"DATA\tOrlim USB Input Devices\t\t\tNumber Of Keyboards\tUnit_Int\t0",
        "DATA\tOrlim USB Input Devices\t\t\tNumber Of Mice\tUnit_Int\t0"}},
      {"displays", [](ModulePictureRecord *r) { AddDisplay_HWConfig(r, kFirstRow); },
       {"DATA\tDisplays\t\tLCD\tNumber Of Displays\tUnit_Int\t0",
        "DATA\tDisplays\t\tLCD\tWidth x Height\tUnit_Int\t1280\tUnit_Int\t800"}},
      {"optical drives", [](ModulePictureRecord *r) { AddOpticalDrive_HWConfig(r, kFirstRow, 0); },
       {"DATA\tOptical Drives\t\tMLB\tNumber Of Optical Drives\tUnit_Int\t0\tUnit_Int\t1"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    // Added for every builder, though only the fan case reads it, so one setup serves the whole
    // table.
    AddMachineFan({"CPU", nullptr, "1200", 0});
    ModulePictureRecord windowless{};
    // Boot has already made controls, so the number before the call is what the later one is
    // measured against.
    const size_t made = testing_support::JournalOf("gui.create").size();
    c.build(&windowless);
    EXPECT_EQ(testing_support::JournalOf("gui.create").size(), made);
    // An attempt that the host refused would be missing from the count above; it would be found in
    // this journal instead.
    EXPECT_TRUE(testing_support::JournalOf("gui.create.failed").empty());
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), c.lines);
    // No control was made, so none may be kept: a live refresh has to find these slots empty.
    EXPECT_EQ(g->fanSpeedValues[0], 0u);
    EXPECT_EQ(g->adapterWattageValue, 0u);
  }
}

class LongTextRowsTest : public ConfigurationRowsTest {};

TEST_F(LongTextRowsTest, HostTextsThatFillTheirFieldsStayInTheirRowsAndLines) {
  // The whole text is expected back, so each field has to hold 255 characters and its terminator.
  const std::string longText(255, 'W');
  struct Case {
    const char *name;
    // Takes the text as an argument, so one long string serves every record.
    std::function<void(const char *)> setup;
    std::function<void(ModulePictureRecord *)> build;
  } const cases[] = {
      {"a fan location",
       [](const char *text) {
         AddMachineFan({text, nullptr, "1200", 0});
       },
       [](ModulePictureRecord *r) { AddFan_HWConfig(r, kFirstRow, 0); }},
      {"an Ethernet model",
       [](const char *text) { AddController("en0", nullptr, "00:1B:63:00:00:01", text, "Vek", 0); },
       [](ModulePictureRecord *r) { AddEthernet_HWConfig(r, kFirstRow, 0); }},
      {"a display vendor", [](const char *text) { AddDisplay("lcd", text, "Panel 27", "C02X1"); },
       [](ModulePictureRecord *r) { AddDisplay_HWConfig(r, kFirstRow); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    c.setup(longText.c_str());
    c.build(&record_);
    size_t rows = 0;
    // Only the exact text counts. One that was cut, or that ran on into the next field, would
    // leave the count at 0.
    for (const Row &row : Rows()) rows += row.text == longText;
    EXPECT_EQ(rows, 1u);
    // The whole text stands as one column of a line, nothing run on after it.
    size_t columns = 0;
    // Splitting at the tabs checks the same in the log: text run together with its neighbour would
    // form a longer column and not compare equal.
    for (const std::string &line : testing_support::UnpaddedDataLines(kLogName))
      for (const std::string &column : testing_support::TabColumns(line))
        columns += column == longText;
    EXPECT_GE(columns, 1u);
  }
}

}  // namespace
