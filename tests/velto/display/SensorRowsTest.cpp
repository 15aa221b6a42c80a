// The sensor window's rows in-process, on machines built here: each line of
// the row class table with its markers, labels, registration and DATA line;
// the text helpers; rows past the live slots; the per-second refresh and its
// texts; host texts that fill their fields.
//
// Rows are built in a group box of the sensor window, 200 pixels of name
// column, at y 32 with rows of 25, as a titled box's first row. Controls are
// read back from the journal in creation order, positions in the box; DATA
// lines are compared without their padding.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BoardIdentifiers.h"
#include "ModuleDriverSupport.h"
#include "SensorRows.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

constexpr char kLogName[] = "VeltoLogs\\SensorRows.txt";
// The model is what sets the two kinds of machine apart in Boot: the code under test takes the
// first for a desktop and the second for a portable.
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";
// On this board TH1R and TCXr can have -124 as a true reading; on kOtherBoard the same value
// counts as unreadable.
constexpr const char *kNegativeBoard = boards::kBoardKova9_1;
// A marker is a text control holding blanks, seen through its back colour alone.
constexpr char kBlank[] = "     ";
constexpr char kRed[] = "FC0E0E";
constexpr char kYellow[] = "FFFF00";
// Together these give the numbers expected in the tests: the first row stands at y 32, the next at
// 57, and the value column starts 200 pixels after the name column.
constexpr i32 kRowY = 32;
constexpr i32 kRowStep = 25;
constexpr i32 kNameWidth = 200;

using testing_support::Set;

// A control made in the box: rectangle, text and back colour ("" for none).
struct Made {
  i32 x, y, width, height;
  std::string text;
  std::string colour;
  // The comparison takes in all six fields, so one EXPECT_EQ on two lists checks place, size, text
  // and colour as well as the order of creation.
  bool operator==(const Made &) const = default;
};

// Lets a failed comparison print the controls in the form the tables write them, leaving out an
// empty colour.
std::ostream &operator<<(std::ostream &out, const Made &m) {
  return out << "{" << m.x << ", " << m.y << ", " << m.width << ", " << m.height << ", \"" << m.text
             << "\"" << (m.colour.empty() ? "" : ", " + m.colour) << "}";
}

// A marker stands one pixel below the row's y and is 15 high, while names and values start at the
// y itself and are 20 high.
Made RedMarker(i32 x) { return {x, kRowY + 1, 10, 15, kBlank, kRed}; }
Made YellowMarker(i32 x, i32 width = 10) { return {x, kRowY + 1, width, 15, kBlank, kYellow}; }
Made Name(i32 x, const char *text) { return {x, kRowY, kNameWidth, 20, text, ""}; }
Made Value(i32 x, i32 width, const char *text) { return {x, kRowY, width, 20, text, ""}; }

// The text controls made in parent, in creation order, with their last
// colour.
std::vector<Made> MadeIn(Control parent) {
  // A control can be coloured more than once. The journal is read in order and a later entry
  // overwrites an earlier one, so the map ends with the last colour.
  std::map<u64, std::string> colours;
  for (const Json &e : testing_support::JournalOf("gui.backColour"))
    colours[e["control"].get<u64>()] = e["rgb"].get<std::string>();
  std::vector<Made> made;
  for (const Json &e : testing_support::JournalOf("gui.create")) {
    // Children of other controls are passed over, and so are kinds other than text. Reading the
    // window therefore gives its own marker but not the titled box inside it.
    if (e["parent"].get<u64>() != parent || e["kind"] != "STAT") continue;
    const u64 id = e["control"].get<u64>();
    made.push_back({e["x"].get<i32>(), e["y"].get<i32>(), e["width"].get<i32>(),
                    e["height"].get<i32>(), e["text"].get<std::string>(),
                    colours.count(id) ? colours[id] : ""});
  }
  return made;
}

// A copy of the host's table that records the font of every control made
// (and makes it in the default font), and counts the calls that name no
// control.
const HostServiceTable *sHost = nullptr;
// It has static storage because gCoreFunction points at it until another table is installed.
HostServiceTable sRecordingHost;
std::vector<Font> sFonts;

// Controls are made with font 0 whatever was asked for, so a test can use plain numbers as fonts
// and still get real controls. The call goes through sHost, since gCoreFunction leads back here
// while recording.
Control CreateRecordingFont(Control parent, u32 kind, i64 flags, i32 x, i32 y, i32 width,
                            i32 height, Font font, const char *text) {
  sFonts.push_back(font);
  return sHost->CreateControl(parent, kind, flags, x, y, width, height, 0, text);
}

// Call it after the machine is booted and its window made, so that the list holds the fonts of the
// row alone. The recording table must not be installed already, or sHost would point at it and the
// create call would never end.
void RecordFonts() {
  sHost = gCoreFunction;
  sRecordingHost = *gCoreFunction;
  sRecordingHost.CreateControl = CreateRecordingFont;
  sFonts.clear();
  gCoreFunction = &sRecordingHost;
}

// The machine a case runs on.
enum Machine { kDesktop, kPortable, kPortableLidClosed };

// The record a row is built from; descriptions stand as the hardware list
// has them.
struct SensorSetup {
  // Cases fill this by position, so the order of the fields matters. The last three may be left
  // out and are then empty, which the DATA line shows as n/a.
  const char *key;
  const char *description;  // null: none
  const char *kindWord;
  // In the cases below 1 puts a red marker on the row, 2 a yellow one and 3 both; the negative
  // values choose special texts such as Locked Battery.
  i32 status;
  u32 code;
  const char *value;
  const char *failed;
  // 0 stands for an entry that is missing or unexpected. Its row is drawn and logged but gets no
  // live slot.
  u8 accounted;
  const char *type = "";
  const char *low = "";
  const char *high = "";
};

class SensorRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(kDesktop); }
  void TearDown() override { DropState(); }

  // Boot calls this as well as TearDown, because a test that loops over machines starts several of
  // them and must clear the last one first.
  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh machine with a sensor device (id "sensor") whose reading is
  // reading, and on kPortableLidClosed a display whose lid reads closed; the
  // GUI, the data log named, the sensor window and a titled box in it.
  void Boot(Machine machine, const Json &reading = "45.500", const char *board = kOtherBoard,
            const Json &more = Json::array()) {
    Json devices = Json::array(
        {{{"class", "Sensor"}, {"id", "sensor"}, {"properties", {{"reading", reading}}}}});
    for (const Json &device : more) devices.push_back(device);
    // The lid state is needed in two places: as a property of this device, and in g->displays
    // further down, where the record is filled by hand.
    if (machine == kPortableLidClosed)
      devices.push_back(
          {{"class", "Display"},
           {"id", "display"},
           {"properties", {{"location", "internal"}, {"is-clamshell-closed", "TRUE"}}}});
    const char *model = machine == kDesktop ? kDesktopModel : kPortableModel;
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    fixture["devices"] = devices;
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(model, board);
    // A fatal failure in a called function ends that function alone. This macro carries it on, so
    // Boot stops too; the tests wrap Boot in the same way.
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    g->deviceList = gCoreFunction->CreateDeviceList();
    // The devices have to be probed before DeviceWithId can be used to give the records and the
    // display their nodes.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    if (machine == kPortableLidClosed) {
      g->displays[0].node = testing_support::DeviceWithId("display");
      g->displays[0].clamshellClosed = 1;
      g->displayCount = 1;
    }
    testing_support::NameDataLog(kLogName);
    window_ = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 100, 50, 900, 600, 0,
                                           "Sensors");
    ASSERT_NE(window_, 0u);
    // The marker of a warned sensor goes into the window registered here, not into the box passed
    // with the row.
    g->modulePictures[ePict_Sensor].detailWindow = window_;
    box_ = gCoreFunction->CreateControl(window_, kControlGroupBox, 0, 24, 112, 372, 300, 0,
                                        "Temperature (C)");
    ASSERT_NE(box_, 0u);
    // Boot may run several times in one test, so the old group box handle and the counts kept with
    // it are cleared before the new box is entered.
    kindBox_ = {};
    kindBox_.groupBox = box_;
    kindBox_.nameWidth = kNameWidth;
  }

  // The next machine record, filled from setup, on the sensor device.
  SensorRecord *Record(const SensorSetup &setup) {
    // Taking a record also raises sensorCount. The refresh depends on that count and does nothing
    // while it is 0.
    SensorRecord *r = &g->sensors[g->sensorCount++];
    Fill(r, setup);
    // Set after Fill, which clears the whole record.
    r->node = testing_support::DeviceWithId("sensor");
    return r;
  }

  void Fill(SensorRecord *r, const SensorSetup &setup) {
    *r = {};
    Set(r->key, setup.key);
    if (setup.description) {
      // The record keeps a bare pointer to the text. A std::list leaves its strings where they are
      // when more are added, whereas a vector could move them and leave earlier records pointing
      // at freed memory.
      descriptions_.push_back(setup.description);
      r->description = descriptions_.back().data();
    }
    r->testStatus = setup.status;
    r->failureCode = setup.code;
    Set(r->valueText, setup.value);
    Set(r->failedValueText, setup.failed);
    r->accounted = setup.accounted;
    Set(r->typeText, setup.type);
    Set(r->lowLimitText, setup.low);
    Set(r->highLimitText, setup.high);
  }

  // One row at the box's first row y; returns the y after it.
  i32 BuildRow(SensorRecord *r, const char *kindWord, i32 *rowIndex, i32 rowHeight = kRowStep) {
    // y starts anew at each call, so rows built with this helper lie on top of each other. Tests
    // that look at several rows below one another call AddSensorToBox with their own y.
    i32 y = kRowY;
    AddSensorToBox(&y, rowHeight, 0, 372, rowIndex, r, box_, kindWord, &kindBox_);
    return y;
  }

  Control window_ = 0;
  Control box_ = 0;
  SensorKindBox kindBox_{};
  std::list<std::string> descriptions_;
};

// ---- The rows ------------------------------------------------------------------------------

const char kCpuDie[] = "Temperature (TC0D) -- CPU Die";
// The part after the dashes becomes the row's label, with a colon: "Battery:". The leading word is
// dropped from the DATA line when it is the box's kind word, which leaves "(TB0T) -- Battery".
// Photometer is not the kind word of the Misc box, so the light's description is logged whole.
const char kBatteryTemperature[] = "Temperature (TB0T) -- Battery";
const char kAmbientLight[] = "Photometer (ALSL) -- Ambient Light Left";
const char kDcInVoltage[] = "Voltage (VD0R) -- DC In";
const char kDcInCurrent[] = "Current (ID0R) -- DC In";

// The window's own marker of a warned sensor.
const std::vector<Made> kWindowMarker = {{4, 45, 8, 15, kBlank, kYellow}};

// One row of the class table: the machine and record going in, then the controls, live slot,
// stored value and DATA line coming out. The class number is the last number in the line, so it is
// checked there and has no field of its own.
struct RowCase {
  const char *name;
  Machine machine;
  // Matters for status -3: a result of 1 gives the text No Battery, and the 2 of the other case
  // gives Battery Issue.
  i32 batteryResult;
  const char *charger;  // the adapter's "is-charger-connected", null when not read
  SensorSetup sensor;
  // In order of creation: markers first, then the name, then the value. The loop relies on the
  // value being last when it looks for the control in the live slot.
  std::vector<Made> controls;
  // True when the row took a live slot, so that the refresh can rewrite it. Rows that are not
  // accounted for get none, and neither does a status of 3 even when accounted for.
  bool registered;
  bool windowMarker;
  // Some special texts replace the record's value and some do not. A failed sensor at -124 shows
  // Can't Read but keeps -124.000, while the same reading without a failure is stored as Can't
  // Read and the number moves to the raw value of the line.
  const char *stored;  // the record's value after the row
  // After the key come pairs of unit and text: result, shown value, raw value, description, type,
  // failed value, the two limits and the class. Empty texts read n/a. The unit follows the kind
  // word, such as Unit_C for Temperature, but classes 7 and 8 use Unit_String. A status of 3 adds
  // Unexpected at the end.
  const char *line;
};

// In the box: markers at x 4 (a front one at 2), the name at 8 plus 8 for a
// marker (12 for two), the value at 200 + 16 = 216, 110 wide, less the
// widening of a special text.
TEST_F(SensorRowsTest, EachRowClassShowsItsValueMarkersAndDataLine) {
  // clang-format off
  const RowCase cases[] = {
      {"class 1: a failed value with code 0x40000001; limits and type in the line",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 1, 0x40000001, "45.500", "99.000", 1,
        "temperature", "10.000", "105.000"},
       {RedMarker(4), Name(16, "CPU Die:"), Value(216, 110, "45.5")}, true, false, "45.500",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tFailed\tUnit_C\t45.5\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\ttemperature\tUnit_C\t99.000"
       "\tUnit_String\tLow Limit\tUnit_C\t10.000\tUnit_String\tHigh Limit\tUnit_C\t105.000"
       "\tUnit_Int\t1"},
      {"class 2: a failed value with code 0x40000000",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 1, 0x40000000, "45.500", "99.000", 1},
       {RedMarker(4), Name(16, "CPU Die:"), Value(216, 110, "45.5")}, true, false, "45.500",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tFailed\tUnit_C\t45.5\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\t99.000"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t2"},
      {"class 3: a light stuck at 300.000 keeps its reading as the raw value",
       kDesktop, 0, nullptr,
       {"ALSL", kAmbientLight, "Misc", 2, 0, "300.000", "300.000", 1},
       {YellowMarker(4), Name(16, "Ambient Light Left:"), Value(216, 110, "300")}, true, true,
       "300.000",
       "DATA\tSensor\t\tMLB\tALSL\tUnit_String\tFailed\tUnit_LUX\t300\tUnit_LUX\t300"
       "\tUnit_String\tPhotometer (ALSL) -- Ambient Light Left\tUnit_String\tn/a"
       "\tUnit_LUX\t300.000\tUnit_String\tLow Limit\tUnit_LUX\tn/a\tUnit_String\tHigh Limit"
       "\tUnit_LUX\tn/a\tUnit_Int\t3"},
      {"class 10: -124 with code 0xC0000008 shows Can't Read and keeps the value",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 1, 0xC0000008, "-124.000", "-124", 1},
       {RedMarker(4), Name(16, "CPU Die:"), Value(216, 110, "Can't Read")}, true, false,
       "-124.000",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tPassed\tUnit_C\tCan't Read\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\t-124"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t10"},
      {"class 4: a battery sensor on a portable without battery",
       kPortable, 0, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", 1, 0, "30.000", "12.000", 1},
       {RedMarker(4), Name(16, "Battery:"), Value(216, 110, "n/a")}, true, false, "n/a",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tNo Battery\tUnit_C\tn/a\tUnit_n/a\tn/a"
       "\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_C\t12.000"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t4"},
      {"class 5: the same battery sensor on a desktop",
       kDesktop, 0, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", 1, 0, "30.000", "12.000", 1},
       {RedMarker(4), Name(16, "Battery:"), Value(216, 110, "30")}, true, false, "30.000",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tFailed\tUnit_C\t30\tUnit_n/a\tn/a"
       "\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_C\t12.000"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t5"},
      {"class 0: failed without a failed value",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 1, 0x40000001, "45.500", "", 1},
       {RedMarker(4), Name(16, "CPU Die:"), Value(216, 110, "45.5")}, true, false, "45.500",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tPassed\tUnit_C\t45.5\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\tn/a"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t0"},
      {"class 0: a light reading 300.000 under a closed lid",
       kPortableLidClosed, 0, nullptr,
       {"ALSL", kAmbientLight, "Misc", 0, 0, "300.000", "", 1},
       {Name(8, "Ambient Light Left:"), Value(188, 138, "Clamshell Closed")}, true, false,
       "Clamshell Closed",
       "DATA\tSensor\t\tMLB\tALSL\tUnit_String\tPassed\tUnit_LUX\tClamshell Closed"
       "\tUnit_n/a\tn/a\tUnit_String\tPhotometer (ALSL) -- Ambient Light Left"
       "\tUnit_String\tn/a\tUnit_LUX\tn/a\tUnit_String\tLow Limit\tUnit_LUX\tn/a"
       "\tUnit_String\tHigh Limit\tUnit_LUX\tn/a\tUnit_Int\t0"},
      {"class 7: -3 with battery result 1, a missing entry, 10 to the left",
       kPortable, 1, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", -3, 0, "No Battery", "", 0},
       {YellowMarker(4), Name(16, "Battery:"), Value(206, 110, "No Battery")}, false, false,
       "No Battery",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tWarning\tUnit_String\tNo Battery"
       "\tUnit_n/a\tn/a\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -3 with another battery result reads Battery Issue",
       kPortable, 2, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", -3, 0, "30.000", "", 1},
       {YellowMarker(4), Name(16, "Battery:"), Value(216, 110, "Battery Issue")}, true, false,
       "Battery Issue",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tWarning\tUnit_String\tBattery Issue"
       "\tUnit_n/a\tn/a\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 77: -11 Locked Battery, 15 wider",
       kPortable, 0, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", -11, 0, "30.000", "", 1},
       {YellowMarker(4), Name(16, "Battery:"), Value(201, 125, "Locked Battery")}, true, false,
       "Locked Battery",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tPassed\tUnit_C\tLocked Battery\tUnit_n/a\tn/a"
       "\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_C\tn/a"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t77"},
      {"class 77: -12 No Battery not accounted, 10 to the left and 130 wide",
       kPortable, 0, nullptr,
       {"TB0T", kBatteryTemperature, "Temperature", -12, 0, "30.000", "", 0},
       {YellowMarker(4), Name(16, "Battery:"), Value(206, 130, "No Battery")}, false, false,
       "No Battery",
       "DATA\tSensor\t\tMLB\tTB0T\tUnit_String\tPassed\tUnit_C\tNo Battery\tUnit_n/a\tn/a"
       "\tUnit_String\t(TB0T) -- Battery\tUnit_String\tn/a\tUnit_C\tn/a"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t77"},
      {"class 77: -100 Not Latchet2, 35 and 100 to the left",
       kPortable, 0, nullptr,
       {"VD0R", kDcInVoltage, "Voltage", -100, 0, "16.500", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(81, 210, "Not Latchet2 (16.5)")}, true,
       false, "Not Latchet2 (16.5)",
       "DATA\tSensor\t\tMLB\tVD0R\tUnit_String\tPassed\tUnit_V\tNot Latchet2 (16.5)"
       "\tUnit_n/a\tn/a\tUnit_String\t(VD0R) -- DC In\tUnit_String\tn/a\tUnit_V\tn/a"
       "\tUnit_String\tLow Limit\tUnit_V\tn/a\tUnit_String\tHigh Limit\tUnit_V\tn/a"
       "\tUnit_Int\t77"},
      {"class 77: -101 Low Battery, 35 and 75 to the left",
       kPortable, 0, nullptr,
       {"VD0R", kDcInVoltage, "Voltage", -101, 0, "11.000", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(106, 185, "Low Battery (11)")}, true, false,
       "Low Battery (11)",
       "DATA\tSensor\t\tMLB\tVD0R\tUnit_String\tPassed\tUnit_V\tLow Battery (11)"
       "\tUnit_n/a\tn/a\tUnit_String\t(VD0R) -- DC In\tUnit_String\tn/a\tUnit_V\tn/a"
       "\tUnit_String\tLow Limit\tUnit_V\tn/a\tUnit_String\tHigh Limit\tUnit_V\tn/a"
       "\tUnit_Int\t77"},
      {"class 7: -4 without a charger reads No Adapter",
       kPortable, 0, "FALSE",
       {"ID0R", kDcInCurrent, "Current", -4, 0, "0.000", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(216, 110, "No Adapter")}, true, false,
       "No Adapter",
       "DATA\tSensor\t\tMLB\tID0R\tUnit_String\tWarning\tUnit_String\tNo Adapter"
       "\tUnit_n/a\tn/a\tUnit_String\t(ID0R) -- DC In\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -4 with a charger shows the reading",
       kPortable, 0, "TRUE",
       {"ID0R", kDcInCurrent, "Current", -4, 0, "1.250", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(216, 110, "1.25")}, true, false, "1.250",
       "DATA\tSensor\t\tMLB\tID0R\tUnit_String\tWarning\tUnit_String\t1.25"
       "\tUnit_n/a\tn/a\tUnit_String\t(ID0R) -- DC In\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -6 without a charger",
       kPortable, 0, "FALSE",
       {"ID0R", kDcInCurrent, "Current", -6, 0, "0.000", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(216, 110, "Adaper Low: 60W")}, true, false,
       "Adaper Low: 60W",
       "DATA\tSensor\t\tMLB\tID0R\tUnit_String\tWarning\tUnit_String\tAdaper Low: 60W"
       "\tUnit_n/a\tn/a\tUnit_String\t(ID0R) -- DC In\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -7 without a charger",
       kPortable, 0, "FALSE",
       {"ID0R", kDcInCurrent, "Current", -7, 0, "0.000", "", 1},
       {YellowMarker(4), Name(16, "DC In:"), Value(216, 110, "Adaper Low: 45W")}, true, false,
       "Adaper Low: 45W",
       "DATA\tSensor\t\tMLB\tID0R\tUnit_String\tWarning\tUnit_String\tAdaper Low: 45W"
       "\tUnit_n/a\tn/a\tUnit_String\t(ID0R) -- DC In\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -5 under a closed lid, its marker 12 wide at 2, 28 wider",
       kPortableLidClosed, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", -5, 0, "40.000", "", 1},
       {YellowMarker(2, 12), Name(16, "CPU Die:"), Value(188, 138, "Clamshell Closed")}, true,
       false, "Clamshell Closed",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tWarning\tUnit_String\tClamshell Closed"
       "\tUnit_n/a\tn/a\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: -5 with the lid open shows the reading",
       kPortable, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", -5, 0, "40.000", "", 1},
       {YellowMarker(2, 12), Name(16, "CPU Die:"), Value(216, 110, "40")}, true, false,
       "40.000",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tWarning\tUnit_String\t40"
       "\tUnit_n/a\tn/a\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t7"},
      {"class 7: a reading of -124 cannot be read and is kept as the raw value",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 0, 0, "-124.000", "", 1},
       {Name(8, "CPU Die:"), Value(216, 110, "Can't Read")}, true, false, "Can't Read",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tWarning\tUnit_String\tCan't Read"
       "\tUnit_String\t-124\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a"
       "\tUnit_String\tn/a\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit"
       "\tUnit_String\tn/a\tUnit_Int\t7"},
      {"class 0: -124 on the motion sensor is a reading",
       kDesktop, 0, nullptr,
       {"MO_X", "Accelerometer (MO_X) -- Motion Sensor X Axis", "Misc", 0, 0, "-124", "", 1},
       {Name(8, "Motion Sensor X Axis:"), Value(216, 110, "-124")}, true, false, "-124",
       "DATA\tSensor\t\tMLB\tMO_X\tUnit_String\tPassed\tUnit_n/a\t-124\tUnit_n/a\tn/a"
       "\tUnit_String\tAccelerometer (MO_X) -- Motion Sensor X Axis\tUnit_String\tn/a"
       "\tUnit_n/a\tn/a\tUnit_String\tLow Limit\tUnit_n/a\tn/a\tUnit_String\tHigh Limit"
       "\tUnit_n/a\tn/a\tUnit_Int\t0"},
      {"class 0: TH0o in the misc box drops Temperature but logs no Unit_C",
       kDesktop, 0, nullptr,
       {"TH0o", "Temperature (TH0o) -- Drive Bay 0 Offset Filtered", "Misc", 0, 0, "38.250", "",
        1},
       {Name(8, "Drive Bay 0 Offset Filtered:"), Value(216, 110, "38.25")}, true, false,
       "38.250",
       "DATA\tSensor\t\tMLB\tTH0o\tUnit_String\tPassed\tUnit_n/a\t38.25\tUnit_n/a\tn/a"
       "\tUnit_String\t(TH0o) -- Drive Bay 0 Offset Filtered\tUnit_String\tn/a"
       "\tUnit_n/a\tn/a\tUnit_String\tLow Limit\tUnit_n/a\tn/a\tUnit_String\tHigh Limit"
       "\tUnit_n/a\tn/a\tUnit_Int\t0"},
      {"class 8: a missing entry",
       kDesktop, 0, nullptr,
       {"VC0C", "Voltage (VC0C) -- CPU Core", "Voltage", 1, 0, "Missing", "", 0},
       {RedMarker(4), Name(16, "CPU Core:"), Value(216, 110, "Missing")}, false, false,
       "Missing",
       "DATA\tSensor\t\tMLB\tVC0C\tUnit_String\tFailed\tUnit_String\tMissing\tUnit_n/a\tn/a"
       "\tUnit_String\t(VC0C) -- CPU Core\tUnit_String\tn/a\tUnit_String\tn/a"
       "\tUnit_String\tLow Limit\tUnit_String\tn/a\tUnit_String\tHigh Limit\tUnit_String\tn/a"
       "\tUnit_Int\t8"},
      {"class 0: an unexpected sensor, yellow, its reading as stored",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 2, 0, "45.000", "", 0},
       {YellowMarker(4), Name(16, "CPU Die:"), Value(216, 110, "45.000")}, false, true,
       "45.000",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tPassed\tUnit_C\t45.000\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\tn/a"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t0"},
      {"class 1, status 3: unexpected and failed shows its failed value and says so",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 3, 0x40000001, "45.000", "99.000", 0},
       {YellowMarker(4, 15), RedMarker(2), Name(20, "CPU Die:"), Value(216, 110, "99.000")},
       false, true, "45.000",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tFailed\tUnit_C\t45.000\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\t99.000"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t1\tUnit_String\tUnexpected"},
      {"class 2, status 3 accounted: the failed value, not registered",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Temperature", 3, 0x40000000, "45.500", "99.000", 1},
       {YellowMarker(4, 15), RedMarker(2), Name(20, "CPU Die:"), Value(216, 110, "99.000")},
       false, true, "45.500",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tFailed\tUnit_C\t45.5\tUnit_n/a\tn/a"
       "\tUnit_String\t(TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_C\t99.000"
       "\tUnit_String\tLow Limit\tUnit_C\tn/a\tUnit_String\tHigh Limit\tUnit_C\tn/a"
       "\tUnit_Int\t2\tUnit_String\tUnexpected"},
      {"a description not beginning with the kind word is logged whole",
       kDesktop, 0, nullptr,
       {"TC0D", kCpuDie, "Misc", 0, 0, "45.500", "", 1},
       {Name(8, "CPU Die:"), Value(216, 110, "45.5")}, true, false, "45.500",
       "DATA\tSensor\t\tMLB\tTC0D\tUnit_String\tPassed\tUnit_n/a\t45.5\tUnit_n/a\tn/a"
       "\tUnit_String\tTemperature (TC0D) -- CPU Die\tUnit_String\tn/a\tUnit_n/a\tn/a"
       "\tUnit_String\tLow Limit\tUnit_n/a\tn/a\tUnit_String\tHigh Limit\tUnit_n/a\tn/a"
       "\tUnit_Int\t0"},
      {"without a description the key names the row and the line",
       kDesktop, 0, nullptr,
       {"PC0R", nullptr, "Power", 0, 0, "1.500", "", 1},
       {Name(8, "PC0R:"), Value(216, 110, "1.5")}, true, false, "1.500",
       "DATA\tSensor\t\tMLB\tPC0R\tUnit_String\tPassed\tUnit_A\t1.5\tUnit_n/a\tn/a"
       "\tUnit_String\tPC0R\tUnit_String\tn/a\tUnit_A\tn/a"
       "\tUnit_String\tLow Limit\tUnit_A\tn/a\tUnit_String\tHigh Limit\tUnit_A\tn/a"
       "\tUnit_Int\t0"},
  };
  // clang-format on
  for (const RowCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own machine, because the checks expect a journal and a log that hold
    // this one row, and a first live slot that is empty unless the row takes it.
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine));
    // Global state is set after Boot, which starts it afresh.
    g->batteryResultCode = c.batteryResult;
    // A null charger leaves the adapter entry unread. The statuses -4, -6 and -7 depend on it:
    // with FALSE, -4 reads No Adapter, and with TRUE it shows the reading.
    if (c.charger) {
      PropertyEntry &connected = g->adapterProperties[kAdapterChargerConnected];
      connected.valid = 1;
      Set(connected.value, c.charger);
    }
    SensorRecord *r = Record(c.sensor);
    i32 rowIndex = 0;
    // The row moves y on by its height, from 32 to 57, whatever class it has.
    EXPECT_EQ(BuildRow(r, c.sensor.kindWord, &rowIndex), kRowY + kRowStep);

    const std::vector<Made> made = MadeIn(box_);
    // A long text moves the value left, and the widening is added to its 110 pixels. Clamshell
    // Closed takes 28: x 216 - 28 = 188, width 138. Not Latchet2 moves by 35 + 100 but widens by
    // the 100 alone: x 81, width 210. Low Battery does the same with 35 + 75: x 106, width 185.
    EXPECT_EQ(made, c.controls);
    EXPECT_STREQ(r->valueText, c.stored);
    if (c.registered) {
      // rowIndex is the next free slot, so one registered row raises it from 0 to 1 and fills slot
      // 0 of both arrays. The two must stay in step, as the refresh pairs a record with a control
      // by index.
      EXPECT_EQ(rowIndex, 1);
      EXPECT_EQ(g->sensorRowRecords[0], r);
      ASSERT_FALSE(made.empty());
      EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[0]), made.back().text);
    } else {
      // A row without a slot leaves the index alone, so the next registered row does not leave a
      // gap.
      EXPECT_EQ(rowIndex, 0);
      EXPECT_EQ(g->sensorRowRecords[0], nullptr);
      EXPECT_EQ(g->sensorWindowRows[0], 0u);
    }
    EXPECT_EQ(MadeIn(window_), c.windowMarker ? kWindowMarker : std::vector<Made>{});
    EXPECT_EQ(g->sensorWindowMarker != 0, c.windowMarker);
    // The whole list is compared, so a second line for the same row would fail as well.
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), Lines{c.line});
  }
}

TEST_F(SensorRowsTest, RowsOf25UseTheLargerFontAndRowsOf20TheSmaller) {
  const struct {
    const char *name;
    i32 rowHeight;
    Font font;
  } cases[] = {
      {"rows of 25", 25, 16},
      {"rows of 20", 20, 14},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktop));
    // Numbers that are easy to tell apart stand in for loaded fonts; the recording table notes
    // them and does not pass them to the host.
    g->fontSystem14 = 14;
    g->fontSystem16 = 16;
    // Status 1 gives the row a marker, so that the font is checked on three controls and not just
    // on the name and value.
    SensorRecord *r = Record({"TC0D", kCpuDie, "Temperature", 1, 0, "45.500", "", 1});
    // Installed after Boot, because the controls Boot makes would otherwise be in the list too.
    RecordFonts();
    i32 rowIndex = 0;
    EXPECT_EQ(BuildRow(r, "Temperature", &rowIndex, c.rowHeight), kRowY + c.rowHeight);
    EXPECT_EQ(sFonts, (std::vector<Font>{c.font, c.font, c.font}));  // marker, name, value
  }
}

TEST_F(SensorRowsTest, TheFirstWarnedRowPlacesTheWindowMarkerOnce) {
  i32 rowIndex = 0;
  i32 y = kRowY;
  // Status 0 places no marker, the first 2 places it, and the 3 and the second 2 find it there.
  // Had each warned row made its own, the window would hold three.
  for (const i32 status : {0, 2, 3, 2}) {
    SensorRecord *r = Record({"TC0D", kCpuDie, "Temperature", status, 0, "45.000", "", 0});
    AddSensorToBox(&y, kRowStep, 0, 372, &rowIndex, r, box_, "Temperature", &kindBox_);
  }
  // y carries on from row to row: 32 + 4 * 25 = 132.
  EXPECT_EQ(y, kRowY + 4 * kRowStep);
  EXPECT_EQ(MadeIn(window_), kWindowMarker);
}

TEST_F(SensorRowsTest, ARowInTheSecondSubColumnStandsAtItsOffset) {
  SensorRecord *r = Record({"TC0D", kCpuDie, "Temperature", 1, 0, "45.500", "", 1});
  i32 rowIndex = 0;
  i32 y = kRowY;
  // The offset of 388 is added to the x of every control in the row: the marker goes from 4 to
  // 392, the name from 16 to 404 and the value from 216 to 604. The y does not change.
  AddSensorToBox(&y, kRowStep, 388, 372, &rowIndex, r, box_, "Temperature", &kindBox_);
  EXPECT_EQ(MadeIn(box_), (std::vector<Made>{{392, kRowY + 1, 10, 15, kBlank, kRed},
                                             Name(404, "CPU Die:"),
                                             Value(604, 110, "45.5")}));
}

TEST_F(SensorRowsTest, ARowPastTheLiveSlotsIsDrawnAndLoggedButNotRegistered) {
  SensorRecord *last = Record({"TC0D", kCpuDie, "Temperature", 0, 0, "45.500", "", 1});
  SensorRecord *past = Record({"TC1D", nullptr, "Temperature", 0, 0, "46.500", "", 1});
  // There are 100 live slots, 0 to 99. Starting at 99 lets the first row take the last one without
  // 99 rows being built before it.
  i32 rowIndex = 99;
  BuildRow(last, "Temperature", &rowIndex);
  BuildRow(past, "Temperature", &rowIndex);
  // The second row finds no slot and leaves the index at 100, so it writes nothing past the end of
  // the arrays.
  EXPECT_EQ(rowIndex, 100);
  EXPECT_EQ(g->sensorRowRecords[99], last);
  EXPECT_EQ(MadeIn(box_).size(), 4u);  // name and value of each
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName).size(), 2u);
  // The row without a slot is reported once on the console under its key. The row in slot 99 must
  // not be reported, which is why the key is checked as well as the count.
  u32 slotLines = 0;
  for (const std::string &line : testing_support::ConsoleLines())
    if (line.find("live row slot") != std::string::npos) {
      ++slotLines;
      EXPECT_NE(line.find("TC1D"), std::string::npos) << line;
    }
  EXPECT_EQ(slotLines, 1u);
}

TEST_F(SensorRowsTest, WithoutAGroupBoxARowMakesNoControlsButWritesItsLine) {
  SensorRecord *r = Record({"TC0D", kCpuDie, "Temperature", 2, 0, "45.500", "", 1});
  // A control made with the missing box as its parent would have parent 0 and turn up in this
  // list, so it is taken before the row and compared after it.
  const std::vector<Made> onScreen = MadeIn(0);
  i32 rowIndex = 0;
  i32 y = kRowY;
  AddSensorToBox(&y, kRowStep, 0, 372, &rowIndex, r, 0, "Temperature", &kindBox_);
  EXPECT_EQ(y, kRowY + kRowStep);
  // The record is accounted for and would normally take a slot, but there is no value control to
  // register.
  EXPECT_EQ(rowIndex, 0);
  EXPECT_EQ(MadeIn(0), onScreen);
  EXPECT_EQ(MadeIn(window_), kWindowMarker);  // the window's own marker still has its window
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName).size(), 1u);
}

// ---- Helpers -------------------------------------------------------------------------------

TEST(SensorRowHelpers, SimplifyFractionDropsTrailingZerosAndABarePoint) {
  // These tests have no fixture to boot a machine, so the host table is installed here.
  testing_support::UseEmulatorHost();
  const struct {
    const char *source;
    u32 size;
    const char *expected;
  } cases[] = {
      {"45.250", 32, "45.25"}, {"45.500", 32, "45.5"}, {"45.000", 32, "45"}, {"2.5", 32, "2.5"},
      {"n/a", 32, "n/a"},      {"100", 32, "100"},     {"7.", 32, "7"},      {"", 32, ""},
      {"0.000", 32, "0"},      {"45.250", 4, "45"},  // cut to "45." first
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    // The old text shows up if the helper leaves the buffer unwritten, which matters for the empty
    // source.
    char out[32] = "stale";
    // The size includes the terminator, and the text is cut before it is simplified: with 4,
    // "45.250" becomes "45." and then "45". Zeros are dropped only after a point, so "100" stays
    // as it is while "0.000" becomes "0".
    SimplifyFraction(c.source, out, c.size);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(SensorRowHelpers, StripDescriptionPointsThreePastTheFirstDash) {
  testing_support::UseEmulatorHost();
  const struct {
    const char *name;
    const char *description;
    const char *expected;  // null: the whole description
  } cases[] = {
      {"a hardware-list description", "Temperature (TC0D) -- CPU Die", "CPU Die"},
      {"no dash", "Ambient Light", nullptr},
      {"the dash last", "Fan-", nullptr},
      {"one character after the dash", "Fan-A", nullptr},
      {"two after it", "Fan-AB", nullptr},
      {"three after it", "Fan-ABC", "C"},
      {"the first of two dashes", "A-bcd-efg", "d-efg"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const char *result = nullptr;
    // The result points into the description and is not a copy. In "A-bcd-efg" the first dash is
    // at index 1, so it starts at index 4 and gives "d-efg". Fewer than three characters after the
    // dash would put it at or past the end, and then the whole description is returned: "Fan-AB"
    // stays whole, "Fan-ABC" gives "C".
    StripDescription(&result, c.description);
    EXPECT_STREQ(result, c.expected ? c.expected : c.description);
  }
  // The pointer starts out set, so the test fails if a null description leaves it untouched.
  const char *result = "stale";
  StripDescription(&result, nullptr);
  EXPECT_EQ(result, nullptr);
}

// True means that -124 stands for a sensor that could not be read. Other negative values give
// false in spite of the name, and so do sensors for which -124 is a possible reading: the motion
// sensor, both drive bay offsets, and TH1R and TCXr on a listed board.
TEST_F(SensorRowsTest, IsNegativeSensorKnowsTheSensorsThatReadMinus124) {
  const struct {
    const char *name;
    const char *board;
    const char *key;
    const char *value;
    bool expected;
  } cases[] = {
      {"an ordinary sensor", kOtherBoard, "TC0D", "-124.000", true},
      {"exactly -124", kOtherBoard, "TC0D", "-124", true},
      {"another negative reading", kOtherBoard, "TC0D", "-12.000", false},
      {"124", kOtherBoard, "TC0D", "124.000", false},
      {"the motion sensor", kOtherBoard, "MO_X", "-124", false},
      {"the drive bay offset", kOtherBoard, "TH0o", "-124", false},
      {"the other drive bay offset", kOtherBoard, "TH0O", "-124", false},
      {"TH1R elsewhere", kOtherBoard, "TH1R", "-124", true},
      {"TCXr elsewhere", kOtherBoard, "TCXr", "-124", true},
      {"TH1R on a listed board", kNegativeBoard, "TH1R", "-124", false},
      {"TCXr on a listed board", kNegativeBoard, "TCXr", "-124", false},
      {"another sensor on a listed board", kNegativeBoard, "TC0D", "-124", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The board is changed on the running machine, without a new boot, because the function needs
    // no more than the board, the key and the value.
    testing_support::SetMachineIds(nullptr, c.board);
    SensorRecord r{};
    Set(r.key, c.key);
    Set(r.valueText, c.value);
    EXPECT_EQ(IsNegativeSensor(&r), c.expected);
  }
}

// The value is matched as text by its beginning, not as a number: "300.0001" starts with "300.000"
// and counts, while "300.00" is too short and does not.
TEST_F(SensorRowsTest, IsClamshellAmientReadingWantsAClosedPortableAndALightAt300) {
  const struct {
    const char *name;
    Machine machine;
    const char *key;
    const char *value;
    bool expected;
  } cases[] = {
      {"the left light", kPortableLidClosed, "ALSL", "300.000", true},
      {"the other light", kPortableLidClosed, "ALV0", "300.0001", true},
      {"another reading", kPortableLidClosed, "ALSL", "300.00", false},
      {"another sensor", kPortableLidClosed, "TC0D", "300.000", false},
      {"the lid open", kPortable, "ALSL", "300.000", false},
      {"a desktop", kDesktop, "ALSL", "300.000", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine));
    // The desktop case keeps a closed lid on record, so its false result must come from the kind
    // of machine. The open portable has its lid state cleared on the next line.
    g->displays[0].clamshellClosed = 1;  // the last lid state read, even on a desktop
    if (c.machine == kPortable) g->displays[0].clamshellClosed = 0;
    SensorRecord r{};
    Set(r.key, c.key);
    Set(r.valueText, c.value);
    EXPECT_EQ(IsClamshellAmientReading(&r), c.expected);
  }
}

// ---- The refresh ---------------------------------------------------------------------------

TEST_F(SensorRowsTest, AChangedReadingShowsInItsRowAndWritesNoLine) {
  ASSERT_NO_FATAL_FAILURE(
      Boot(kDesktop,
           {{"value", "41.500"}, {"changes", Json::array({{{"at", 20}, {"value", "47.250"}}})}}));
  // The record starts with the value the host gives at first, so what changes below comes from the
  // refresh.
  SensorRecord *r = Record({"TC0P", nullptr, "Temperature", 0, 0, "41.500", "", 1});
  i32 rowIndex = 0;
  BuildRow(r, "Temperature", &rowIndex);
  ASSERT_EQ(rowIndex, 1);
  const Lines lines = testing_support::UnpaddedDataLines(kLogName);
  EXPECT_EQ(lines.size(), 1u);

  // The host's reading changes at 20 seconds, so 25 is past the change.
  emu::AdvanceClock(25);
  UpdateSensorSettings();
  // The control gets the simplified text, while the record keeps the reading as the host gave it,
  // 47.250.
  EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[0]), "47.25");
  EXPECT_STREQ(r->valueText, "47.250");
  // The DATA line belongs to the building of a row. A refresh that logged too would add a line
  // every second.
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), lines);
}

TEST_F(SensorRowsTest, WithoutSensorsTheRefreshLeavesEverything) {
  ASSERT_NO_FATAL_FAILURE(Boot(kPortable, "47.000"));
  // A local record is used because Record would raise sensorCount, and the count has to stay 0
  // here.
  SensorRecord r{};
  Set(r.key, "TC0P");
  Set(r.valueText, "41.000");
  r.node = testing_support::DeviceWithId("sensor");
  // Slot 0 is filled as though a row existed, and the host now reads 47.000. The row, the record
  // and the battery line would all be open to change on this portable if the refresh did not stop
  // at the sensor count.
  g->sensorRowRecords[0] = &r;
  g->sensorWindowRows[0] =
      gCoreFunction->CreateControl(box_, kControlStatic, 0, 216, 32, 110, 20, 0, "41");
  g->batteryStatusLine =
      gCoreFunction->CreateControl(window_, kControlStatic, 0, 16, 70, 600, 40, 0, "");
  UpdateSensorSettings();
  EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[0]), "41");
  EXPECT_STREQ(r.valueText, "41.000");
  EXPECT_EQ(testing_support::TextOf(g->batteryStatusLine), "");
  EXPECT_EQ(g->batteryMissingShown, 0);
}

// The refresh has its own rules for texts, apart from those of row building. On a portable without
// battery, a battery key reads n/a when it is below zero or has a failed value, but shows 30 when
// the reading is above zero and nothing failed. On a desktop -1.5 is shown as it is.
TEST_F(SensorRowsTest, TheRefreshWritesEachRowsTextByItsRules) {
  const struct {
    const char *name;
    Machine machine;
    const char *board;
    Json reading;  // what the host reads now
    const char *key;
    i32 status;
    const char *failed;
    // Two texts differ by one letter: "Can't read" is for a read that returns an error, and "Can't
    // Read" for a read that works and gives -124.
    const char *expected;
  } cases[] = {
      {"a reading, simplified", kDesktop, kOtherBoard, "45.000", "TC0D", 0, "", "45"},
      {"a read that fails",
       kDesktop,
       kOtherBoard,
       {{"status", "0x80000003"}},
       "TC0D",
       0,
       "",
       "Can't read"},
      {"a battery key below zero on a portable without battery", kPortable, kOtherBoard, "-1.500",
       "TB0T", 0, "", "n/a"},
      {"a battery key with a failed value there", kPortable, kOtherBoard, "30.000", "TB0T", 1,
       "12.000", "n/a"},
      {"a battery key reading above zero there", kPortable, kOtherBoard, "30.000", "TB0T", 0, "",
       "30"},
      {"a battery key below zero on a desktop", kDesktop, kOtherBoard, "-1.500", "TB0T", 0, "",
       "-1.5"},
      {"-124 cannot be read", kDesktop, kOtherBoard, "-124.000", "TC0D", 0, "", "Can't Read"},
      {"-124 of TH1R on a listed board is a reading", kDesktop, kNegativeBoard, "-124.000", "TH1R",
       0, "", "-124"},
      {"a light at 300 under a closed lid", kPortableLidClosed, kOtherBoard, "300.000", "ALSL", 0,
       "", "Clamshell Closed"},
      {"a locked battery", kPortable, kOtherBoard, "30.000", "TB0T", -11, "", "Locked Battery"},
      {"no battery", kPortable, kOtherBoard, "30.000", "TB0T", -12, "", "No Battery"},
      {"a first-generation connector", kPortable, kOtherBoard, "16.500", "VD0R", -100, "",
       "Not Latchet2 (16.5)"},
      {"a low battery", kPortable, kOtherBoard, "16.500", "VD0R", -101, "", "Low Battery (16.5)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine, c.reading, c.board));
    // The record holds 0.000 and the control 0, neither of which is an expected text, so a row the
    // refresh skipped cannot pass.
    SensorRecord *r = Record({c.key, nullptr, "Temperature", c.status, 0, "0.000", c.failed, 1});
    // Slot 0 is filled by hand, so the refresh is tested without the row builder.
    g->sensorRowRecords[0] = r;
    g->sensorWindowRows[0] =
        gCoreFunction->CreateControl(box_, kControlStatic, 0, 216, 32, 110, 20, 0, "0");
    UpdateSensorSettings();
    EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[0]), c.expected);
  }
}

TEST_F(SensorRowsTest, TheRefreshSwitchesTheBatteryWindowOnAPortableOnly) {
  // The battery's reserve does not read at first, and reads 200 after 20 s.
  const Json battery =
      Json::array({{{"class", "Battery"},
                    {"id", "battery"},
                    {"properties",
                     {{"max-capacity", "7650"},
                      {"reserve",
                       {{"status", "0x8000000E"},
                        {"changes", Json::array({{{"at", 20}, {"value", "200"}}})}}}}}}});
  const struct {
    const char *name;
    Machine machine;
    // The desktop's line starts as "unchanged" and must still say so after both refreshes. On the
    // portable the message appears when the battery cannot be read and is cleared to an empty text
    // when it can.
    const char *gone;  // the status line with the battery away, then back
    const char *back;
  } cases[] = {
      {"a portable", kPortable, "Update: No battery detected.", ""},
      {"a desktop", kDesktop, "unchanged", "unchanged"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine, "45.000", kOtherBoard, battery));
    g->batteryNode = testing_support::DeviceWithId("battery");
    // Called once the battery node is set and while the reserve still fails to read, so the
    // battery starts out as missing.
    InitializeBatteryData();
    // The refresh returns at once when there are no sensors, so one is needed for it to get as far
    // as the battery.
    Record({"TC0D", nullptr, "Temperature", 0, 0, "45.000", "", 1});
    g->batteryStatusLine =
        gCoreFunction->CreateControl(window_, kControlStatic, 0, 16, 70, 600, 40, 0, "unchanged");
    UpdateSensorSettings();
    EXPECT_EQ(testing_support::TextOf(g->batteryStatusLine), c.gone);
    // The reserve begins to read at 20 seconds, so the second refresh finds the battery back.
    emu::AdvanceClock(25);
    UpdateSensorSettings();
    EXPECT_EQ(testing_support::TextOf(g->batteryStatusLine), c.back);
    EXPECT_EQ(g->batteryMissingShown, 0);
  }
}

// ---- Host texts that fill their fields -----------------------------------------------------

TEST_F(SensorRowsTest, HostTextsThatFillTheirFieldsStayInTheirRowsAndLine) {
  const std::string reading = "4." + std::string(253, '5');  // 255 characters, nothing to drop
  const std::string place(255, 'p');
  const std::string description = "Temperature (TC0D) -- " + place;
  // With the terminator, 255 characters fill a field of 256; the type and the key fill shorter
  // fields with 22 and 63 characters.
  const std::string failed(255, 'f'), low(255, 'l'), high(255, 'h'), type(22, 't');
  const std::string key = "TC0D" + std::string(59, 'k');
  // The device gives the same long reading as the records hold, so the refresh at the end has to
  // fit it as well.
  ASSERT_NO_FATAL_FAILURE(Boot(kPortable, reading));

  SensorRecord *r =
      Record({key.c_str(), description.c_str(), "Temperature", 1, 0x40000001, reading.c_str(),
              failed.c_str(), 1, type.c_str(), low.c_str(), high.c_str()});
  i32 rowIndex = 0;
  BuildRow(r, "Temperature", &rowIndex);
  // The label's colon does not fit.
  EXPECT_EQ(MadeIn(box_), (std::vector<Made>{RedMarker(4), Name(16, place.c_str()),
                                             Value(216, 110, reading.c_str())}));
  EXPECT_EQ(rowIndex, 1);
  // A line holds 511 characters of pairs: the rest of them is cut.
  const std::string pairs = "Unit_String\tFailed\tUnit_C\t" + reading +
                            "\tUnit_n/a\tn/a\tUnit_String\t(TC0D) -- " + place + "\tUnit_String\t" +
                            type + "\tUnit_C\t" + failed + "\tUnit_String\tLow Limit\tUnit_C\t" +
                            low + "\tUnit_String\tHigh Limit\tUnit_C\t" + high + "\tUnit_Int\t1";
  // The pairs before the place take 26 + 255 + 36 = 317 characters, so 511 - 317 = 194 of its 255
  // letters fit. The type, the failed value, the limits and the class fall away. The key comes
  // before the pairs and does not count towards the 511.
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
            Lines{"DATA\tSensor\t\tMLB\t" + key + "\t" + pairs.substr(0, 511)});

  // A special text around the reading is cut to the record's value.
  SensorRecord *connector = Record({"VD0R", nullptr, "Voltage", -100, 0, reading.c_str(), "", 1});
  // rowIndex is 1 by now, so this row takes slot 1, which is the one read after the refresh.
  BuildRow(connector, "Voltage", &rowIndex);
  // "Not Latchet2 (" is 14 characters, which leaves 255 - 14 = 241 for the reading; the closing
  // bracket is lost.
  EXPECT_EQ(std::string(connector->valueText), "Not Latchet2 (" + reading.substr(0, 241));

  // And so is the refresh's text around the host's reading.
  connector->testStatus = -101;
  UpdateSensorSettings();
  // "Low Battery (" is one character shorter, 13, so 242 characters of the reading fit.
  EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[1]),
            "Low Battery (" + reading.substr(0, 242));
}

}  // namespace
