// The sensor window in-process, on machines built here: the count line and
// its two DATA lines; the rows of unexpected, missing, battery and special
// sensors; the kind boxes in their columns with the splits, the moves and
// the window's growth; the fit of a window that reaches the screen's top;
// the scroll area; host texts that fill their fields; and the layout sweep,
// whose screens the layout checker reads.
//
// Boxes and rows are read back from the journal as the tool asked for them:
// positions relative to their parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BoardIdentifiers.h"
#include "DetailWindows.h"
#include "HardwareDescriptionList.h"
#include "ModuleDriverSupport.h"
#include "SensorFanDrivers.h"
#include "SensorWindow.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

// Boot names the data log with this, and the tests read the DATA lines back by the same name, so
// the two must stay one constant.
constexpr char kLogName[] = "VeltoLogs\\SensorWindow.txt";
constexpr char kSmall[] = "Velto.dmod\\Contents\\Resources\\sensor_100green.bmp";
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kPortableModel[] = "FolvaneRix9,1";
// The board of the cases that expect the general layout. A case about one board's own layout names
// that board instead, as the two cases with columns 24 and 16 apart do for the same model.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

using testing_support::Set;

using testing_support::Rect;

// A box as the tool asked for it: its title and its place in its parent.
struct Box {
  std::string title;
  Rect rect;
  // Compares title and place together, so a whole vector of boxes can be checked in one EXPECT_EQ.
  // The order counts too: it is the order in which the boxes were made.
  bool operator==(const Box &) const = default;
};

// Lets gtest print a box in a failed comparison in the same form as the tables below write it, so
// a new expected value can be read off the message.
std::ostream &operator<<(std::ostream &out, const Box &b) {
  return out << "{\"" << b.title << "\", " << b.rect << "}";
}

// A control as the tool asked for it.
struct Made {
  Control control;
  std::string kind;
  Rect rect;
  std::string text;
};

// The controls made in parent, in creation order.
std::vector<Made> MadeIn(Control parent) {
  std::vector<Made> made;
  // Top-level windows are made with parent 0, so without this return a refused window, whose
  // handle is 0, would seem to own them as children.
  if (!parent) return made;
  for (const Json &e : testing_support::JournalOf("gui.create")) {
    // The journal holds the creations of the whole run since the boot, in order. Filtering by
    // parent keeps that order, which BoxControls relies on to find what follows the count label.
    if (e["parent"].get<u64>() != parent) continue;
    made.push_back(
        {e["control"].get<u64>(),
         e["kind"].get<std::string>(),
         {e["x"].get<i32>(), e["y"].get<i32>(), e["width"].get<i32>(), e["height"].get<i32>()},
         e["text"].get<std::string>()});
  }
  return made;
}

// The kind boxes made in parent: in a window, the 'GRPB's after the count
// label (the separator stands before it); in a scroll area, all of them.
std::vector<Made> BoxControls(Control parent, bool afterCountLabel) {
  std::vector<Made> boxes;
  // In a scroll area collecting starts at once, because the count label is not among its children.
  // In a window it waits for the label; if there is none, the result is empty even when group
  // boxes exist.
  bool counting = !afterCountLabel;
  for (const Made &m : MadeIn(parent)) {
    if (m.kind == "STAT" && m.text.rfind("Number Of Sensors: ", 0) == 0) counting = true;
    if (counting && m.kind == "GRPB") boxes.push_back(m);
  }
  return boxes;
}

std::vector<Box> BoxesOf(const ModulePictureRecord *r) {
  // The record shows which layout was taken: a content area that is the detail window itself means
  // boxes directly in the window, any other handle means the scroll area.
  const bool scrolled = r->contentArea != r->detailWindow;
  std::vector<Box> boxes;
  for (const Made &m : BoxControls(r->contentArea, !scrolled)) boxes.push_back({m.text, m.rect});
  return boxes;
}

// The colour a control was last given, by name.
std::string ColourOf(Control control) {
  // The loop runs to the end on purpose, so a later colour replaces an earlier one. A control that
  // was never coloured gives "none", and a colour without a name here comes back as its hex
  // digits.
  std::string rgb = "none";
  for (const Json &e : testing_support::JournalOf("gui.backColour"))
    if (e["control"].get<u64>() == control) rgb = e["rgb"].get<std::string>();
  if (rgb == "FFFF00") return "yellow";
  if (rgb == "FC0E0E") return "red";
  return rgb;
}

// The rows of a box, each "name | value" with its markers' colours after
// it, e.g. "CPU Proximity: | 45.5 [yellow red]"; the rows of a second
// sub-column (from x 16 past the box width) come after the first's and
// start with ">". A marker is a blank label 15 high one pixel below its row.
Lines RowsIn(Control box) {
  struct Row {
    Lines texts;
    Lines markers;
  };
  // The key is the sub-column first and the y second, so the map's own order gives the first
  // sub-column from top to bottom and then the second, whatever order the labels were made in.
  std::map<std::pair<bool, i32>, Row> rows;
  for (const Made &m : MadeIn(box)) {
    if (m.kind != "STAT") continue;
    // With boxes of 242 the limit is 258: a label at x 258 or beyond counts as second sub-column.
    // The width is read from the state, so rows must be read before the next Boot replaces it.
    const bool second = m.rect.x >= g->sensorBoxWidth + 16;
    // An empty text counts as a marker as well, since nothing other than a space is found in it.
    const bool marker = m.text.find_first_not_of(' ') == std::string::npos;
    // A marker's y is taken back by one pixel to land on the key of its row: a marker at y 34
    // joins the labels at y 33. Were the offset to change, markers would show up as rows of their
    // own without text.
    Row &row = rows[{second, marker ? m.rect.y - 1 : m.rect.y}];
    if (marker)
      row.markers.push_back(ColourOf(m.control));
    else
      row.texts.push_back(testing_support::TextOf(m.control));
  }
  Lines lines;
  for (const auto &[place, row] : rows) {
    std::string line = place.first ? "> " : "";
    // Texts keep their creation order, name before value. They are read through TextOf, the
    // label's present text, and not from the journal entry, which holds the text the label was
    // made with.
    for (size_t i = 0; i < row.texts.size(); ++i) line += (i ? " | " : "") + row.texts[i];
    if (!row.markers.empty()) {
      line += " [";
      // Colours also stand in creation order, so "[yellow red]" says that the yellow marker was
      // made before the red one.
      for (size_t i = 0; i < row.markers.size(); ++i) line += (i ? " " : "") + row.markers[i];
      line += "]";
    }
    lines.push_back(line);
  }
  return lines;
}

// The rows of the box titled title in the record's content area.
Lines RowsOfBox(const ModulePictureRecord *r, const std::string &title) {
  // The first box with the title wins. The box of the misc and special sensors has an empty title,
  // so it is asked for with "".
  for (const Made &m : BoxControls(r->contentArea, r->contentArea == r->detailWindow))
    if (m.text == title) return RowsIn(m.control);
  // Marks the test as failed without stopping it; the empty result then fails the caller's
  // comparison as well and shows the rows that were wanted.
  ADD_FAILURE() << "no box " << title;
  return {};
}

// The sensor rows' DATA lines as "KEY verdict value (class N)", with
// " Unexpected" when the line ends in that pair.
Lines SensorRowLines() {
  Lines lines;
  for (const std::string &line : testing_support::UnpaddedDataLines(kLogName)) {
    const Lines c = testing_support::TabColumns(line);
    // The columns count from 0: 4 is the key, 6 the verdict, 8 the value, 26 the class. The two
    // summary lines have "Unit_Int" in column 5 and drop out here, as does a line too short to
    // hold a class.
    if (c.size() < 27 || c[1] != "Sensor" || c[5] != "Unit_String") continue;
    std::string text = c[4] + " " + c[6] + " " + c[8] + " (class " + c[26] + ")";
    // The pair at the end is optional, so its column is looked at only after the size check; a
    // line without it is still a full row line.
    if (c.size() > 28 && c[28] == "Unexpected") text += " Unexpected";
    lines.push_back(text);
  }
  return lines;
}

// A sensor of the machine: its key and its device's reading.
struct Sensor {
  std::string key;
  std::string reading;
};

// Keys of one kind: prefix and two digits from 00.
std::vector<Sensor> Numbered(const std::string &prefix, int count,
                             const std::string &reading = "41.000") {
  std::vector<Sensor> sensors;
  for (int i = 0; i < count; ++i) {
    // Keys keep four characters up to a count of 100, that is to "TX99"; a count of 101 would add
    // the five-character "TX100".
    sensors.push_back({prefix + (i < 10 ? "0" : "") + std::to_string(i), reading});
  }
  return sensors;
}

std::vector<Sensor> operator+(std::vector<Sensor> a, const std::vector<Sensor> &b) {
  // The left side was taken by value, so the named lists can be reused in many cases. The order
  // matters: Boot makes the devices and the records in it, and the expected rows follow it.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A missing entry of a kind's list as the check leaves it.
SensorRecord *AddMissing(MissingSensorList &list, u32 *count, const char *key, i32 status,
                         const char *value) {
  // Takes the first free entry and counts it in one step, so the list and its count cannot drift
  // apart. The entry is a record of its own; no machine sensor stands behind it.
  SensorRecord *s = &list[(*count)++];
  Set(s->key, key);
  // The key must be in the record first, because the lookup of the description and the list id
  // goes by it.
  GetHWListDescriptionPtr(&s->description, s->key, &s->hwListId);
  // Callers pass 1 for a plain missing sensor and -3 for a battery sensor; the row cases expect
  // class 8 with a red marker for the first and class 7 with a yellow one for the second.
  s->testStatus = status;
  Set(s->valueText, value);
  return s;
}

// The machine sensor with this key.
SensorRecord *SensorWithKey(const char *key) {
  for (u32 i = 0; i < g->sensorCount; ++i)
    if (std::strcmp(g->sensors[i].key, key) == 0) return &g->sensors[i];
  ADD_FAILURE() << "no sensor " << key;
  // A real record and not null, so that a caller which writes through the result carries on to the
  // end while the failure above is already recorded.
  return &g->sensors[0];
}

// The machine sensor with this key, made unexpected by the check.
SensorRecord *MakeUnexpected(const char *key, UnexpectedSensorList &list, u32 *count) {
  SensorRecord *s = SensorWithKey(key);
  // Undoes what Boot set: there each sensor starts accounted and passed.
  s->accounted = 0;
  s->testStatus = 2;
  // The list holds a pointer to the machine's own record, unlike the missing lists, which hold
  // records. A later change to the sensor, such as a failure set by a case, is therefore seen
  // through the list too.
  list[(*count)++] = s;
  return s;
}

Rect WindowRect(const ModulePictureRecord *r) {
  return {r->detailWindowX, r->detailWindowY, r->detailWindowWidth, r->detailWindowHeight};
}

class SensorWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  static void DropState() {
    // Boot comes through here as well as TearDown, because the table tests boot once per case
    // inside one test and each case must start without the state of the one before.
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh machine of this model and board on a screen of this size, with
  // the GUI, the window titles, the status window and the data log named;
  // the hardware-description list built; one Sensor device per sensor with
  // its reading, probed, and a record for each, filed in its kind,
  // accounted and passed; the name widths found as the sensor driver finds
  // them, and the check's row total set to the number of sensors.
  static void Boot(const char *model, const char *board, const std::vector<Sensor> &sensors,
                   u32 screenWidth = 1280, u32 screenHeight = 800, const Json &gui = nullptr) {
    // The ASSERT macros return from this function alone. Callers therefore wrap Boot in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with a half-built machine.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    fixture["screen"] = {{"width", screenWidth}, {"height", screenHeight}};
    Json devices = Json::array();
    for (const Sensor &s : sensors)
      devices.push_back(
          {{"class", "Sensor"}, {"properties", {{"location", s.key}, {"reading", s.reading}}}});
    fixture["devices"] = devices;
    // A null gui leaves the fixture's own setting alone; the refused-window test passes an object
    // here to make the host refuse a creation.
    if (!gui.is_null()) fixture["gui"] = gui;
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(model, board);
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    // The size is given twice: to the host through the fixture above and to the tool's state here.
    // The window is centred by it, for example at x (1280 - 596) / 2 = 342.
    g->screenWidth = screenWidth;
    g->screenHeight = screenHeight;
    g->statusWindow = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 234, 240, 812,
                                                   165, 0, "Status");
    testing_support::NameDataLog(kLogName);
    InitTeskStrings();
    g->deviceList = gCoreFunction->CreateDeviceList();
    // Probing must come before the records are made, because the loop below looks up each sensor's
    // device by its id.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    for (size_t i = 0; i < sensors.size(); ++i) {
      SensorRecord *s = testing_support::AddSensor(sensors[i].key);
      // Device ids count from 1 and the vector from 0, so sensors[0] belongs to "Sensor#1". This
      // holds because the fixture lists the devices in the same order.
      s->node = testing_support::DeviceWithId("Sensor#" + std::to_string(i + 1));
      s->accounted = 1;
      s->testStatus = 0;
      // The raw reading, as in the fixture. The rows of accounted sensors are expected without
      // trailing zeros, "45.500" as "45.5" and "45.000" as "45", while an unexpected one keeps
      // "50.000".
      Set(s->valueText, sensors[i].reading);
    }
    // Needs the records with their descriptions, so it comes after the loop. Tests that want fixed
    // box widths overwrite its result afterwards.
    FindSensorNameLengths();
    // Counts the machine's sensors alone. A test that adds missing entries and depends on the
    // total must set it again before it builds the window.
    g->sensorRowTotal = g->sensorCount;
  }

  // The sensor window, built as LoadModulePicture builds it.
  static ModulePictureRecord *Build() {
    // The record belongs to the state, so the returned pointer holds until the next Boot or the
    // end of the test.
    ModulePictureRecord *record = &g->modulePictures[ePict_Sensor];
    record->pictureIndex = ePict_Sensor;
    SetupHardwareConfigurationWindows(record, 4, kSmall, 0);
    return record;
  }
};

// ---- The count line ----------------------------------------------------------------------------

TEST_F(SensorWindowTest, AMachineWithoutSensorsGetsOnlyTheCountAndTheTwoSummaryLines) {
  ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard, {}));
  const ModulePictureRecord *r = Build();
  std::vector<Made> after;
  bool counting = false;
  for (const Made &m : MadeIn(r->detailWindow)) {
    // Stands before the test for the label, so the label itself is not collected and only what was
    // made after it lands in the list.
    if (counting) after.push_back(m);
    if (m.text.rfind("Number Of Sensors", 0) == 0) {
      counting = true;
      EXPECT_EQ(m.kind, "STAT");
      EXPECT_EQ(m.rect, (Rect{16, 82, 250, 20}));
      EXPECT_EQ(m.text, "Number Of Sensors: 0");
    }
  }
  EXPECT_TRUE(counting);
  // The message reads after[0] only when the expectation fails, and then the list has at least one
  // element.
  EXPECT_TRUE(after.empty()) << after[0].kind << " " << after[0].text;
  EXPECT_EQ(r->contentArea, r->detailWindow);
  // The first line carries fifteen counts and the second four; with no sensors each is 0, and no
  // sensor row lines may follow them.
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
            (Lines{"DATA\tSensor\t\tMLB\tNumber Of Sensors"
                   "\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0"
                   "\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0"
                   "\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0",
                   "DATA\tSensor\t\tMLB\tIgnored Sensors"
                   "\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0"}));
}

TEST_F(SensorWindowTest, TheCountLeavesOutIgnoredAndPatchedSensorsAndTheLinesCountEachList) {
  // Two misc, one ignored ('Z'), three temperature, one power, one current,
  // two voltage; two missing and one unexpected others, one missing of each
  // other kind, one unexpected current and voltage; two patched battery
  // sensors, one patched current and one patched voltage one.
  ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard,
                               {{"B0FC", "1"},
                                {"BSDC", "1"},
                                {"TZ0P", "1"},
                                {"TC0P", "1"},
                                {"TC0D", "1"},
                                {"TG0P", "1"},
                                {"PC0C", "1"},
                                {"IC0R", "1"},
                                {"VC0C", "1"},
                                {"VD0R", "1"}}));
  AddMissing(g->missingOtherSensors, &g->missingOtherCount, "MSC0", 1, "Missing");
  AddMissing(g->missingOtherSensors, &g->missingOtherCount, "MSC1", 1, "Missing");
  MakeUnexpected("BSDC", g->unexpectedOtherSensors, &g->unexpectedOtherCount);
  AddMissing(g->missingTemperatureSensors, &g->missingTemperatureCount, "TA0P", 1, "Missing");
  AddMissing(g->missingPowerSensors, &g->missingPowerCount, "PC1C", 1, "Missing");
  AddMissing(g->missingCurrentSensors, &g->missingCurrentCount, "IC1R", 1, "Missing");
  AddMissing(g->missingVoltageSensors, &g->missingVoltageCount, "VC1C", 1, "Missing");
  MakeUnexpected("IC0R", g->unexpectedCurrentSensors, &g->unexpectedCurrentCount);
  MakeUnexpected("VD0R", g->unexpectedVoltageSensors, &g->unexpectedVoltageCount);
  // The patched counts are set by hand and no record is changed for them. They lower the shown
  // number while the ten machine records stay.
  g->patchedBatterySensorCount = 2;
  g->patchedCurrentSensorCount = 1;
  g->patchedVoltageSensorCount = 1;
  const ModulePictureRecord *r = Build();
  bool found = false;
  for (const Made &m : MadeIn(r->detailWindow))
    if (m.text.rfind("Number Of Sensors", 0) == 0) {
      found = true;
      EXPECT_EQ(m.text, "Number Of Sensors: 5");  // 10 - 1 - 2 - 1 - 1
    }
  EXPECT_TRUE(found);
  const Lines lines = testing_support::UnpaddedDataLines(kLogName);
  ASSERT_GE(lines.size(), 2u);
  // The values run: 5 shown; misc 2, missing 2, unexpected 1; temperature 3, 1, 0; power 1 and
  // missing 1, with no unexpected count; current 1, 1, 1; voltage 2, 1, 1. Temperature is 3 and
  // not 4 because TZ0P is ignored.
  EXPECT_EQ(lines[0],
            "DATA\tSensor\t\tMLB\tNumber Of Sensors"
            "\tUnit_Int\t5\tUnit_Int\t2\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t3"
            "\tUnit_Int\t1\tUnit_Int\t0\tUnit_Int\t1\tUnit_Int\t1\tUnit_Int\t1"
            "\tUnit_Int\t1\tUnit_Int\t1\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t1");
  // Here the first value is the full number of machine sensors, 10, followed by the patched
  // battery, current and voltage counts.
  EXPECT_EQ(lines[1],
            "DATA\tSensor\t\tMLB\tIgnored Sensors"
            "\tUnit_Int\t10\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t1");
}

TEST_F(SensorWindowTest, AWindowTheHostRefusesStillGetsItsDataLinesButNoControls) {
  const Json refuse = {{"failCreate", {{{"text", "Sensors"}, {"times", 2}}}}};
  ASSERT_NO_FATAL_FAILURE(
      Boot(kDesktopModel, kOtherBoard, {{"TC0P", "45.500"}, {"IC0R", "1.250"}}, 1280, 800, refuse));
  const ModulePictureRecord *r = Build();
  EXPECT_EQ(r->detailWindow, 0u);
  // Goes through the whole journal instead of MadeIn, which returns nothing for handle 0 and would
  // let this check pass whatever had been made.
  for (const Json &e : testing_support::JournalOf("gui.create")) {
    EXPECT_NE(e["kind"], "GRPB") << e["text"];
    EXPECT_EQ(e["text"].get<std::string>().rfind("Number Of Sensors", 0), std::string::npos);
  }
  EXPECT_EQ(SensorRowLines(), (Lines{"TC0P Passed 45.5 (class 0)", "IC0R Passed 1.25 (class 0)"}));
  // The DATA lines are written even so, but no row of the window may claim a record when there is
  // no window.
  EXPECT_EQ(g->sensorRowRecords[0], nullptr);
}

// ---- Rows of what the check found -------------------------------------------------------------

struct RowCase {
  const char *name;
  const char *model;
  std::vector<Sensor> sensors;
  // Runs after Boot and before Build, so it may change records and counts in the fresh state; what
  // it touches must not be looked up earlier.
  std::function<void()> setup;
  // An empty title stands for the box of the misc and special sensors.
  const char *box;  // the title of the box whose rows are read
  Lines rows;
  Lines dataLines;  // of the sensor rows, in window order
};

TEST_F(SensorWindowTest, TheRowsShowWhatTheCheckFound) {
  const std::vector<Sensor> twoTemperatures = {{"TC0P", "45.500"}, {"TC1C", "50.000"}};
  const auto unexpected = [] {
    MakeUnexpected("TC1C", g->unexpectedTemperatureSensors, &g->unexpectedTemperatureCount);
  };
  // Returns a setup for one failure code. 0x40000001 is expected to give class 1 in the DATA line
  // and 0x40000000 class 2; the rows in the window look the same for both.
  const auto unexpectedAndFailed = [](u32 code) {
    return [code] {
      SensorRecord *s =
          MakeUnexpected("TC1C", g->unexpectedTemperatureSensors, &g->unexpectedTemperatureCount);
      // Must follow MakeUnexpected, which sets status 2. The sensor stays in the unexpected list,
      // so the row is expected to show both markers.
      s->testStatus = 3;
      s->failureCode = code;
      // Differs from the reading of 50.000 so that the two outputs can be told apart: the window
      // row shows 99.000, the DATA line keeps 50.000.
      Set(s->failedValueText, "99.000");
    };
  };
  const auto missingBattery = [](i32 resultCode) {
    return [resultCode] {
      // The result code and the entry's text are set together, as a matching pair: 1 goes with "No
      // Battery", any other code with "Battery Issue".
      g->batteryResultCode = resultCode;
      AddMissing(g->missingTemperatureSensors, &g->missingTemperatureCount, "TB0T", -3,
                 resultCode == 1 ? "No Battery" : "Battery Issue");
    };
  };
  // clang-format off
  const RowCase cases[] = {
      {"an unexpected sensor is listed once, first, with a yellow marker", kDesktopModel,
       twoTemperatures, unexpected, "Temperature (C)",
       {"CPU 1 Core: | 50.000 [yellow]", "CPU Proximity: | 45.5"},
       {"TC1C Passed 50.000 (class 0)", "TC0P Passed 45.5 (class 0)"}},
      {"unexpected and failed with 0x40000001: its failed value, yellow with red in front",
       kDesktopModel, twoTemperatures, unexpectedAndFailed(0x40000001), "Temperature (C)",
       {"CPU 1 Core: | 99.000 [yellow red]", "CPU Proximity: | 45.5"},
       {"TC1C Failed 50.000 (class 1) Unexpected", "TC0P Passed 45.5 (class 0)"}},
      {"unexpected and failed with 0x40000000", kDesktopModel, twoTemperatures,
       unexpectedAndFailed(0x40000000), "Temperature (C)",
       {"CPU 1 Core: | 99.000 [yellow red]", "CPU Proximity: | 45.5"},
       {"TC1C Failed 50.000 (class 2) Unexpected", "TC0P Passed 45.5 (class 0)"}},
      {"a missing sensor reads Missing with a red marker", kDesktopModel, {{"TC0P", "45.000"}},
       [] { AddMissing(g->missingTemperatureSensors, &g->missingTemperatureCount, "TC1C", 1,
                       "Missing"); },
       "Temperature (C)", {"CPU 1 Core: | Missing [red]", "CPU Proximity: | 45"},
       {"TC1C Failed Missing (class 8)", "TC0P Passed 45 (class 0)"}},
      {"a missing battery sensor on a portable without battery: No Battery", kPortableModel,
       {{"TC0P", "45.250"}}, missingBattery(1), "Temperature (C)",
       {"Battery Enclosure: | No Battery [yellow]", "CPU Proximity: | 45.25"},
       {"TB0T Warning No Battery (class 7)", "TC0P Passed 45.25 (class 0)"}},
      {"with another battery result: Battery Issue", kPortableModel, {{"TC0P", "45.250"}},
       missingBattery(4), "Temperature (C)",
       {"Battery Enclosure: | Battery Issue [yellow]", "CPU Proximity: | 45.25"},
       {"TB0T Warning Battery Issue (class 7)", "TC0P Passed 45.25 (class 0)"}},
      {"-124 on an ordinary sensor: Can't Read", kDesktopModel,
       {{"TC0P", "-124"}, {"MO_X", "-124"}}, [] {}, "Temperature (C)",
       {"CPU Proximity: | Can't Read"},
       {"MO_X Passed -124 (class 0)", "TC0P Warning Can't Read (class 7)"}},
      {"-124 on the motion sensor stays -124", kDesktopModel,
       {{"TC0P", "-124"}, {"MO_X", "-124"}}, [] {}, "",
       {"Motion Sensor X Axis: | -124"},
       {"MO_X Passed -124 (class 0)", "TC0P Warning Can't Read (class 7)"}},
      {"special rows: a light sensor present, a lid sensor missing without a record",
       kDesktopModel, {{"ALSL", "12.000"}, {"TC0P", "45.000"}},
       [] { g->lidSensorMissing = 1; }, "",
       {"Ambient Light Left: | 12", "Lid Switch: | Missing [red]"},
       {"ALSL Passed 12 (class 0)", "MSLD Failed Missing (class 8)",
        "TC0P Passed 45 (class 0)"}},
  };
  // clang-format on
  for (const RowCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, kOtherBoard, c.sensors));
    c.setup();
    // Replaces the total from Boot, which knows only the machine's sensors. With one sensor
    // present and one missing it is 1 + 1 = 2; a lid sensor missing without a record adds its
    // flag's 1 in the same way.
    g->sensorRowTotal = g->sensorCount + g->missingTemperatureCount + g->lidSensorMissing;
    const ModulePictureRecord *r = Build();
    EXPECT_EQ(RowsOfBox(r, c.box), c.rows);
    // Compares the full list of row lines, so an extra line, a sensor listed twice or a changed
    // order fails too. The special sensors come before the temperatures here.
    EXPECT_EQ(SensorRowLines(), c.dataLines);
  }
}

TEST_F(SensorWindowTest, MissingAndUnexpectedSpecialRowsShowTheCopiesInTheState) {
  struct Case {
    const char *name;
    std::vector<Sensor> sensors;
    std::function<void()> setup;
    // A pointer to member, because the state that holds the copy is replaced by each Boot; it is
    // applied to g only after the window has been built.
    SensorRecord ToolState::*copy;
    const char *key, *value;
    i32 status;
    u8 accounted;
  } const cases[] = {
      {"a lid sensor missing without a record: the list's key, status 1, Missing",
       {},
       [] { g->lidSensorMissing = 1; },
       &ToolState::lidSensorCopy,
       "MSLD",
       "Missing",
       1,
       0},
      {"an unexpected motion sensor: its own key, reading and status",
       {{"MO_X", "0.500"}},
       [] {
         // Boot's filing of the MO_X record has already set this pointer. Changing the record
         // through it is the same as changing the machine's sensor.
         g->motionSensor->accounted = 0;
         g->motionSensor->testStatus = 2;
         g->motionSensorUnexpected = 1;
       },
       &ToolState::motionSensorCopy,
       "MO_X",
       "0.500",
       2,
       0},
      {"a missing light sensor with a record: its key, Missing",
       {{"ALV0", "n/a"}},
       [] {
         // The status alone is changed and accounted keeps the 1 from Boot, which is why this case
         // expects 1 in the copy. The lid case has no record and expects 0.
         g->alsSensor->testStatus = 1;
         g->alsMissing = 1;
       },
       &ToolState::alsSensorCopy,
       "ALV0",
       "Missing",
       1,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot(kDesktopModel, kOtherBoard, c.sensors + std::vector<Sensor>{{"TC0P", "45"}}));
    c.setup();
    Build();
    // Bound after Build, which fills the copy from the special sensor's state.
    const SensorRecord &copy = g->*c.copy;
    EXPECT_STREQ(copy.key, c.key);
    EXPECT_STREQ(copy.valueText, c.value);
    EXPECT_EQ(copy.testStatus, c.status);
    EXPECT_EQ(copy.accounted, c.accounted);
    char *description = nullptr;
    i32 id = -1;
    // The light sensor is looked up under "ALSL" although its own key is ALV0: the copy keeps the
    // sensor's key but takes the description and id of the list's entry.
    GetHWListDescriptionPtr(&description, c.key[0] == 'A' ? "ALSL" : c.key, &id);
    // Compares pointers, not texts: the copy has to point at the list's own description.
    EXPECT_EQ(copy.description, description);
    EXPECT_EQ(copy.hwListId, id);
  }
}

// ---- The boxes in their columns ---------------------------------------------------------------

struct LayoutCase {
  const char *name;
  const char *model;
  const char *board;
  u32 screenWidth, screenHeight;
  std::vector<Sensor> sensors;
  std::function<void()> setup;
  // The window is in screen coordinates, while the button and the boxes are relative to the
  // window.
  Rect window;
  i32 closeButtonX, closeButtonY;
  std::vector<Box> boxes;
};

// Boxes of 242 (names of 100): one column at x 24, the right-hand one at
// the window's width less 258; the window's rule and rows of the detail window's
// sizing give the rest.
TEST_F(SensorWindowTest, TheKindBoxesStandInTheirColumnsAndSplitMoveAndWidenAsTheyMust) {
  // With rows of 25 a titled box is 40 plus 25 per row: three temperatures make 115, two currents
  // or voltages 90. In the first case the voltage box then starts at 112 + 90 + 25 = 227.
  const std::vector<Sensor> small = {{"TC0P", "1"}, {"TC0D", "1"}, {"TG0P", "1"}, {"IC0R", "1"},
                                     {"ID0R", "1"}, {"VC0C", "1"}, {"VD0R", "1"}};
  // Placed before the other sensors in the split case. Split into three and two, their untitled
  // box is 16 + 3 * 25 = 91 high, against 141 for five rows in one column.
  const std::vector<Sensor> fiveMisc = {
      {"B0FC", "1"}, {"BATP", "1"}, {"BSDC", "1"}, {"MSC0", "1"}, {"MSC1", "1"}};
  const auto none = [] {};
  // clang-format off
  const LayoutCase cases[] = {
      {"temperature left; current and voltage right", kDesktopModel, kOtherBoard, 1280, 800,
       small, none, {342, 155, 596, 490}, 498, 430,
       {{"Temperature (C)", {24, 112, 242, 115}}, {"Current (A)", {338, 112, 242, 90}},
        {"Voltage (V)", {338, 227, 242, 90}}}},
      {"the right-hand column 56 in on its board", "Kova13,1", boards::kBoardKova13_1,
       1280, 800, small, none, {342, 155, 596, 490}, 498, 430,
       {{"Temperature (C)", {24, 112, 242, 115}}, {"Current (A)", {298, 112, 242, 90}},
        {"Voltage (V)", {298, 227, 242, 90}}}},
      {"five misc sensors split their box, which widens the window by 26 and 24",
       kDesktopModel, kOtherBoard, 1280, 800, fiveMisc + small, none,
       {329, 92, 622, 639}, 524, 555,
       {{"", {24, 112, 484, 91}}, {"Temperature (C)", {24, 228, 242, 115}},
        {"Current (A)", {364, 228, 242, 90}}, {"Voltage (V)", {364, 343, 242, 90}}}},
      {"a voltage box past the OK button splits below the temperature box", kDesktopModel,
       kOtherBoard, 1024, 768,
       std::vector<Sensor>{{"TC0P", "1"}, {"TC0D", "1"}, {"TG0P", "1"}, {"TA0P", "1"},
                           {"IC0R", "1"}, {"ID0R", "1"}} + Numbered("VX", 20),
       none, {201, 16, 622, 752}, 524, 668,
       {{"Temperature (C)", {24, 102, 242, 140}}, {"Current (A)", {338, 102, 242, 90}},
        {"Voltage (V)", {24, 282, 484, 282}}}},
      {"a long power box splits on a FolvaneLum model", "FolvaneLum7,1",
       capability_boards::kBoardFolvaneLum7_1, 1280, 800,
       Numbered("TX", 10) + Numbered("PX", 12) +
           std::vector<Sensor>{{"IC0R", "1"}, {"ID0R", "1"}, {"VC0C", "1"}, {"VD0R", "1"}},
       none, {329, 16, 622, 784}, 524, 700,
       {{"Temperature (C)", {24, 130, 242, 290}}, {"Power (A)", {24, 435, 484, 182}},
        {"Current (A)", {364, 130, 242, 90}}, {"Voltage (V)", {364, 235, 242, 90}}}},
      {"a split power box still too long moves to a column of its own", "TarNex4,1",
       boards::kBoardTarNex4_1, 1280, 800,
       Numbered("TX", 20) + Numbered("PX", 10) + Numbered("IX", 6) + Numbered("VX", 5),
       [] { g->powerSensorNameWidth = 20; }, {178, 20, 925, 700}, 827, 632,
       {{"Temperature (C)", {24, 102, 242, 440}}, {"Power (A)", {290, 102, 313, 248}},
        {"Current (A)", {667, 102, 242, 160}}, {"Voltage (V)", {667, 277, 242, 140}}}},
      {"63 rows flow in columns 24 apart", "TarNex6,1", kOtherBoard, 1440, 900,
       Numbered("TX", 30) + Numbered("IX", 20) + Numbered("VX", 13), none,
       {32, 20, 1376, 860}, 1278, 800,
       {{"Temperature (C)", {24, 102, 242, 640}}, {"Current (A)", {290, 102, 242, 440}},
        {"Voltage (V)", {556, 102, 242, 300}}}},
      {"and 16 apart on their board", "TarNex6,1", boards::kBoardTarNex6_1, 1440, 900,
       Numbered("TX", 30) + Numbered("IX", 20) + Numbered("VX", 13), none,
       {32, 20, 1376, 860}, 1278, 800,
       {{"Temperature (C)", {24, 102, 242, 640}}, {"Current (A)", {282, 102, 242, 440}},
        {"Voltage (V)", {540, 102, 242, 300}}}},
  };
  // clang-format on
  for (const LayoutCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board, c.sensors, c.screenWidth, c.screenHeight));
    // Set after Boot, which measured the real names, and before Build, which sizes the boxes. It
    // fixes them at 242 wide, so the numbers in the table do not depend on the description texts.
    g->widestSensorName = 100;
    c.setup();
    const ModulePictureRecord *r = Build();
    // None of these cases may fall back to the scroll area; there the boxes would be relative to
    // another parent.
    EXPECT_EQ(r->contentArea, r->detailWindow);
    EXPECT_EQ(WindowRect(r), c.window);
    // The record and the host's window are checked against the same numbers, because a move or a
    // growth has to reach both. A change to only one of them would leave the other at the old
    // place.
    const emu::ControlView window = shell_test::View(r->detailWindow);
    EXPECT_EQ((Rect{window.x, window.y, window.width, window.height}), c.window);
    EXPECT_EQ(r->closeButtonX, c.closeButtonX);
    EXPECT_EQ(r->closeButtonY, c.closeButtonY);
    const emu::ControlView button = shell_test::View(r->closeButton);
    // The view gives the button's place on the screen, the record its place in the window. In the
    // first case the button stands at 342 + 498 = 840.
    EXPECT_EQ(button.x, c.window.x + c.closeButtonX);
    EXPECT_EQ(button.y, c.window.y + c.closeButtonY);
    EXPECT_EQ(BoxesOf(r), c.boxes);
  }
}

// Five misc sensors split their box into rows of three (boxes of 242, the
// second sub-column 258 to the right); the special, missing and unexpected
// rows come first, and the machine rows continue in the second sub-column
// from the index of the first one's rows less those rows.
TEST_F(SensorWindowTest, ASplitBoxContinuesItsMachineRowsInTheSecondSubColumn) {
  const std::vector<Sensor> fiveMisc = {{"B0FC", "1"}, {"BATP", "2"}, {"BSDC", "3"},
                                        {"MSC0", "4"}, {"MSC1", "5"}, {"TC0P", "1"}};
  const auto missing = [](const char *key) {
    AddMissing(g->missingOtherSensors, &g->missingOtherCount, key, 1, "Missing");
  };
  struct Case {
    const char *name;
    std::function<void()> setup;
    Rect box;
    Lines rows;
  } const cases[] = {
      {"three rows, then two",
       [] {},
       {24, 112, 484, 91},
       {"Charged: | 1", "On Battery: | 2", "Duty Cycle: | 3", "> Sensor Calibration Set 0: | 4",
        "> Sensor Calibration Set 1: | 5"}},
      {"a missing and an unexpected entry first: the second sub-column from index 1",
       [missing] {
         // Six rows go three to a sub-column. The first holds MSC2, BATP and the machine row B0FC,
         // so the second starts at index 3 - 2 = 1; that is BATP, already shown as unexpected, and
         // the next row is BSDC.
         missing("MSC2");
         MakeUnexpected("BATP", g->unexpectedOtherSensors, &g->unexpectedOtherCount);
       },
       {24, 112, 484, 91},
       {"Sensor Calibration Set 2: | Missing [red]", "On Battery: | 2 [yellow]", "Charged: | 1",
        "> Duty Cycle: | 3", "> Sensor Calibration Set 0: | 4", "> Sensor Calibration Set 1: | 5"}},
      // Five rows of 25 from 8 need 133; the box takes 8 more below them.
      {"three missing entries fill the first: the box grows to the five of the second",
       [missing] {
         // Three entries use up the first sub-column's three rows, so the second starts at index 3
         // - 3 = 0 and has to take the five machine sensors.
         missing("MSC2");
         missing("MSC3");
         missing("XK0A");
       },
       {24, 112, 484, 141},
       {"Sensor Calibration Set 2: | Missing [red]", "Sensor Calibration Set 3: | Missing [red]",
        "XK0A: | Missing [red]", "> Charged: | 1", "> On Battery: | 2", "> Duty Cycle: | 3",
        "> Sensor Calibration Set 0: | 4", "> Sensor Calibration Set 1: | 5"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard, fiveMisc));
    // Gives boxes of 242, so the second sub-column starts at 258, the limit that RowsIn uses to
    // tell the two apart.
    g->widestSensorName = 100;
    // Descriptions without a '-' are shown whole.
    static char charged[] = "Charged", onBattery[] = "On Battery", dutyCycle[] = "Duty Cycle";
    // The record keeps the pointer and not a copy of the text, so the arrays are static and
    // outlive the window that shows them.
    SensorWithKey("B0FC")->description = charged;
    SensorWithKey("BATP")->description = onBattery;
    SensorWithKey("BSDC")->description = dutyCycle;
    c.setup();
    const ModulePictureRecord *r = Build();
    const std::vector<Box> boxes = BoxesOf(r);
    // Fatal, because the next line reads the first element.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], (Box{"", c.box}));
    EXPECT_EQ(RowsOfBox(r, ""), c.rows);
  }
}

// AddSensorBlock on its own: five misc sensors at (24, 112) of a 596 x 490
// window whose OK button stands at (498, 430).
TEST_F(SensorWindowTest, AKindBoxBuiltOnItsOwnSplitsAndWidensTheWindowUnlessTheBoxesFlow) {
  struct Case {
    const char *name;
    // Passed in and changed by the call: 0 for the one-column layout comes back as 1 after a
    // split, and -1 for flowing columns comes back as 0.
    i32 columnFlag;
    Rect box;
    // y ends at the box's lower edge, 112 + 91 = 203 when split and 112 + 141 = 253 when whole.
    // xCursor ends at 24 + 242 + 24 = 290 in both cases, the next column's x.
    i32 columnFlagAfter, yAfter, xCursorAfter;
    Rect window;
    i32 closeButtonX;
  } const cases[] = {
      {"one column: split, 26 wider and 24 taller",
       0,
       {24, 112, 484, 91},
       1,
       203,
       290,
       {329, 155, 622, 514},
       524},
      {"flowing in columns: whole, the window kept",
       -1,
       {24, 112, 242, 141},
       0,
       253,
       290,
       {342, 155, 596, 490},
       498},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot(kDesktopModel, kOtherBoard,
             {{"B0FC", "1"}, {"BATP", "2"}, {"BSDC", "3"}, {"MSC0", "4"}, {"MSC1", "5"}}));
    // Both widths are set by hand, because the block is called without the window setup that would
    // derive them from the names.
    g->sensorNameWidth = 100;
    g->sensorBoxWidth = 242;
    ModulePictureRecord *r = &g->modulePictures[ePict_Sensor];
    r->pictureIndex = ePict_Sensor;
    r->detailWindowX = 342;
    r->detailWindowY = 155;
    r->detailWindowWidth = 596;
    r->detailWindowHeight = 490;
    r->closeButtonX = 498;
    r->closeButtonY = 430;
    // The window is made at the numbers in the record above. The call changes the record when it
    // widens the window, so both must start from the same place.
    r->detailWindow =
        gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 342, 155, 596, 490, 0, "");
    r->contentArea = r->detailWindow;
    i32 y = 112, rowIndex = 0, columnFlag = c.columnFlag, xCursor = 0;
    SensorKindBox box = {};
    AddSensorBlock(24, kSensorKindMisc, 25, &y, &rowIndex, r, "", "Misc", &columnFlag, &xCursor,
                   112, &box);
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}), c.box);
    EXPECT_EQ(columnFlag, c.columnFlagAfter);
    EXPECT_EQ(y, c.yAfter);
    EXPECT_EQ(xCursor, c.xCursorAfter);
    // One step for each of the five sensors, whether or not the box was split.
    EXPECT_EQ(rowIndex, 5);
    const std::vector<Made> made = MadeIn(r->detailWindow);
    // Only the group box is a child of the window. The row labels belong to the box, so more than
    // one entry here would mean that something was placed beside it.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].control, box.groupBox);
    EXPECT_EQ(made[0].rect, c.box);
    // Widening by 26 moves the window left by half of that, 342 - 13 = 329, and takes the button
    // along from 498 to 524. The 24 of added height leave the window's y and the button's y as
    // they were.
    EXPECT_EQ(WindowRect(r), c.window);
    EXPECT_EQ(r->closeButtonX, c.closeButtonX);
    EXPECT_EQ(r->closeButtonY, 430);
  }
}

// ---- The fit -----------------------------------------------------------------------------------

struct FitCase {
  const char *name;
  const char *board;
  // Sets the height of the temperature box, 40 plus 25 per sensor, and so the space. With 3 it
  // ends at 227 and the voltage box at 307 is lowest; with 19 it ends at 627 and decides itself.
  int temperatures;
  Rect prepared;  // the window as it is made here
  // First case: the space is 724 - 307 - 15 - 25 = 377. The button rises by 377 - 16 = 361 to 363,
  // the window shrinks by 361 - 28 = 333 to 451, and centring gives y (800 - 451) / 2 = 174.
  Rect window;
  // With 19 temperatures the space is 724 - 627 - 40 = 57, so the button rises by 41 to 683 and
  // the window shrinks by 13 to 771. One sensor more leaves 32, and nothing moves.
  i32 closeButtonX, closeButtonY;
};

// Temperatures at (24, 112), current and voltage right of them; rows of 25,
// boxes 15 apart in a window this tall. The space is the OK button's y less
// the lowest box end, its 15 and another 25.
TEST_F(SensorWindowTest, AWindowReachingTheScreensTopIsFittedToItsBoxes) {
  // clang-format off
  const FitCase cases[] = {
      {"space 377: the button up by 361, the window 333 shorter", kOtherBoard, 3,
       {342, 8, 596, 784}, {342, 174, 596, 451}, 498, 363},
      {"its board keeps the last 28", capability_boards::kBoardKova15_1, 3,
       {342, 8, 596, 784}, {342, 188, 596, 423}, 498, 363},
      {"its board widens to 900", capability_boards::kBoardTarNex6_2, 3,
       {342, 8, 596, 784}, {190, 174, 900, 451}, 802, 363},
      {"its board grows 20 after the fit", boards::kBoardKova12_1, 3,
       {342, 8, 596, 784}, {342, 164, 596, 471}, 498, 363},
      {"its board grows 24 wider after the fit", boards::kBoardKova12_2, 3,
       {342, 8, 596, 784}, {330, 174, 620, 451}, 522, 363},
      {"a margin of 29 puts the window at 22", kOtherBoard, 19,
       {342, 8, 596, 784}, {342, 22, 596, 771}, 498, 683},
      {"a space of 32 is kept", kOtherBoard, 20,
       {342, 8, 596, 784}, {342, 8, 596, 784}, 498, 724},
      {"a window at 10 is kept", kOtherBoard, 3,
       {342, 10, 596, 784}, {342, 10, 596, 784}, 498, 724},
  };
  // clang-format on
  for (const FitCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot(kDesktopModel, c.board,
             Numbered("TX", c.temperatures) + Numbered("IX", 2) + Numbered("VX", 2)));
    // The window setup is bypassed, so its results are put in place by hand: the name widths and
    // the box width of 242 that goes with them.
    g->widestSensorName = 100;
    g->sensorNameWidth = 100;
    g->sensorBoxWidth = 242;
    ModulePictureRecord *r = &g->modulePictures[ePict_Sensor];
    r->pictureIndex = ePict_Sensor;
    r->detailWindowX = c.prepared.x;
    r->detailWindowY = c.prepared.y;
    r->detailWindowWidth = c.prepared.width;
    r->detailWindowHeight = c.prepared.height;
    // The button keeps 98 from the window's right edge and 60 from its lower one, which gives 498
    // and 724 for the prepared 596 x 784.
    r->closeButtonX = c.prepared.width - 98;
    r->closeButtonY = c.prepared.height - 60;
    r->detailWindow =
        gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, c.prepared.x, c.prepared.y,
                                     c.prepared.width, c.prepared.height, 0, "Sensors");
    r->closeButton = gCoreFunction->CreateControl(
        r->detailWindow, kControlButton, 0, r->closeButtonX, r->closeButtonY, 82, 28, 0, "**OK");
    // Must name the window before the call; any other content area stands for the scrolled layout.
    r->contentArea = r->detailWindow;
    // Called directly, without SetupHardwareConfigurationWindows, so that the window's starting y
    // can be chosen: the cases fit a window at 8 and keep one at 10. The count line goes to 82 and
    // the rows are 25 apart.
    AddSensorHWConfig(r, 82, 25, 0);
    EXPECT_EQ(WindowRect(r), c.window);
    EXPECT_EQ(r->closeButtonX, c.closeButtonX);
    EXPECT_EQ(r->closeButtonY, c.closeButtonY);
    const emu::ControlView window = shell_test::View(r->detailWindow);
    EXPECT_EQ((Rect{window.x, window.y, window.width, window.height}), c.window);
  }
}

// ---- The scroll area ---------------------------------------------------------------------------

TEST_F(SensorWindowTest, BoxesThatCannotStandInTheWindowFlowInColumnsInAScrollArea) {
  // In the scroll area the boxes start at y 2 and stand 24 apart, so the columns of 242 lie at 24,
  // 290, 556 and 822. A column may lie past the area's width of 560, and a box past its height.
  struct Case {
    const char *name;
    std::vector<Sensor> sensors;
    Rect area;
    std::vector<Box> boxes;
  } const cases[] = {
      // A 596 x 728 window at (214, 20), rows of 20, the count at 72.
      {"51 sensors on a screen 1024 wide",
       Numbered("TX", 51),
       {16, 118, 560, 534},
       {{"Temperature (C)", {24, 2, 242, 1060}},
        {"Current (A)", {290, 2, 242, 40}},
        {"Voltage (V)", {556, 2, 242, 40}}}},
      // Rows of 25: 25 temperatures need 665 pixels from 102, past the button at 668.
      {"a temperature box that would pass the OK button",
       Numbered("TX", 25) + Numbered("PX", 3) + Numbered("IX", 1) + Numbered("VX", 1),
       {16, 118, 560, 534},
       {{"Temperature (C)", {24, 2, 242, 665}},
        {"Power (A)", {290, 2, 242, 115}},
        {"Current (A)", {556, 2, 242, 65}},
        {"Voltage (V)", {822, 2, 242, 65}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard, c.sensors, 1024, 768));
    g->widestSensorName = 100;
    const ModulePictureRecord *r = Build();
    // Fatal, because without a scroll area the boxes below would be read from the wrong parent.
    ASSERT_NE(r->contentArea, r->detailWindow);
    const std::vector<Made> areas = MadeIn(r->detailWindow);
    const auto area =
        std::find_if(areas.begin(), areas.end(), [](const Made &m) { return m.kind == "SCR_"; });
    // Fatal as well: the iterator is dereferenced in the next lines.
    ASSERT_NE(area, areas.end());
    EXPECT_EQ(area->control, r->contentArea);
    EXPECT_EQ(area->rect, c.area);
    // The screen text is read just below, so the window has to be shown first; the journal checks
    // do not need this.
    gCoreFunction->ShowControl(r->detailWindow);
    // The same area in screen coordinates: the window at (214, 20) plus (16, 118) gives (230,
    // 138).
    EXPECT_NE(emu::ScreenText().find("SCR_ 230,138 560x534 \"\" flags=0x60000000"),
              std::string::npos);
    EXPECT_EQ(BoxesOf(r), c.boxes);
    EXPECT_EQ(WindowRect(r), (Rect{214, 20, 596, 728}));
  }
}

// The window's size leaves out the light, lid and motion rows: here a
// 596 x 575 window at (342, 112), its OK button at (498, 515), where the
// power box (493 to 583) would pass it. The window grows to the screen's
// room (760 high), the boxes are planned again, and the window keeps what
// they need: 16 and the button's ring of 3 below the power box, then the
// button's 60. Centred: (342, 69), 662 high, the button at (498, 602).
TEST_F(SensorWindowTest, BoxesThePlacedWindowCannotHoldGrowItOnTheScreenBeforeTheyScroll) {
  // The three special sensors share the untitled box, 16 + 3 * 25 = 91 high. It pushes the
  // temperature box down to 112 + 91 + 25 = 228 and the power box to 228 + 240 + 25 = 493.
  const std::vector<Sensor> sensors =
      std::vector<Sensor>{{"ALSL", "200"}, {"MSLD", "0"}, {"MO_X", "2"}} + Numbered("TX", 8) +
      Numbered("PX", 2) + Numbered("IX", 3) + Numbered("VX", 2);
  ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard, sensors, 1280, 800));
  g->widestSensorName = 100;
  const ModulePictureRecord *r = Build();
  EXPECT_EQ(r->contentArea, r->detailWindow);
  // From the power box's end at 583 the button goes to 583 + 16 + 3 = 602 and the height to 602 +
  // 60 = 662; centring gives y (800 - 662) / 2 = 69.
  EXPECT_EQ(WindowRect(r), (Rect{342, 69, 596, 662}));
  EXPECT_EQ(r->closeButtonX, 498);
  EXPECT_EQ(r->closeButtonY, 602);
  const std::vector<Box> boxes = {{"", {24, 112, 242, 91}},
                                  {"Temperature (C)", {24, 228, 242, 240}},
                                  {"Power (A)", {24, 493, 242, 90}},
                                  {"Current (A)", {338, 112, 242, 115}},
                                  {"Voltage (V)", {338, 252, 242, 90}}};
  EXPECT_EQ(BoxesOf(r), boxes);
}

// ---- Long texts
// ----------------------------------------------------------------------------------

TEST_F(SensorWindowTest, AHundredSensorsWithLongTextsKeepEveryRowInItsField) {
  // 255 characters and the closing zero fill a text of 256 to its last byte, so one character too
  // many written anywhere would run into the next field.
  const std::string longReading(255, '7');
  std::vector<Sensor> sensors = Numbered("TX", 100, longReading);
  ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard, sensors));
  // Static, because the records point at these texts for as long as the state lives; each sensor
  // needs one of its own since the key is part of it.
  static char descriptions[100][256];
  for (u32 i = 0; i < g->sensorCount; ++i) {
    SensorRecord *s = &g->sensors[i];
    std::string description = "Temperature (" + std::string(s->key) + ") -- ";
    // Pads to exactly 255 whatever the length of the head, so the description also fills its
    // array.
    description += std::string(255 - description.size(), 'p');
    Set(descriptions[i], description);
    s->description = descriptions[i];
    Set(s->lowLimitText, std::string(255, 'l'));
    Set(s->highLimitText, std::string(255, 'h'));
    Set(s->typeText, std::string(22, 't'));
  }
  // Boot measured the names before the descriptions were replaced, so the widths have to be found
  // again for the long texts.
  FindSensorNameLengths();
  const ModulePictureRecord *r = Build();
  EXPECT_FALSE(BoxesOf(r).empty());
  // Expects a record in each of the window's rows, so the number of sensors must not be lowered
  // below kSensorWindowRowCount.
  for (u32 i = 0; i < kSensorWindowRowCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(g->sensorRowRecords[i], nullptr);
    // Checks the record and the label separately: the reading must neither be cut in the record
    // nor run on into a neighbouring field on its way to the window.
    EXPECT_EQ(std::strlen(g->sensorRowRecords[i]->valueText), 255u);
    EXPECT_EQ(testing_support::TextOf(g->sensorWindowRows[i]), longReading);
  }
  // The line writer cuts the pairs of a line to its field text of 512, so
  // only the head of each row's line is read.
  Lines heads;
  for (const std::string &line : testing_support::UnpaddedDataLines(kLogName)) {
    const Lines c = testing_support::TabColumns(line);
    // SensorRowLines cannot be used here, as it drops lines that are cut before the class column.
    // Seven columns are enough for the key and the verdict.
    if (c.size() > 6 && c[5] == "Unit_String") heads.push_back(c[4] + " " + c[6]);
  }
  ASSERT_EQ(heads.size(), 100u);
  EXPECT_EQ(heads[0], "TX00 Passed");
  EXPECT_EQ(heads[99], "TX99 Passed");
}

// ---- The layout sweep
// ------------------------------------------------------------------------------

struct SweepCase {
  const char *name;
  const char *model;
  const char *board;
  u32 screenWidth, screenHeight;
  int misc, temperature, power, current, voltage;
  std::function<void()> setup;
  // Handed to the checker as it is: true or false demands or forbids a scroll area for the case.
  Json scroll;  // whether a scroll area is wanted; null: either
  u32 widest;   // the name column when not 0, else as the names give it
};

// Keys of the hardware-description list of kind letter, with their place
// texts; made-up keys from "<letter>Y00" when the list has too few.
std::vector<Sensor> KeysOfKind(char letter, int count) {
  std::vector<Sensor> sensors;
  for (u32 i = 0; i < kHwListEntryCount && int(sensors.size()) < count; ++i) {
    const HwListEntry &e = g->hwList[i];
    // Keys with 'Z' as second letter are left out because such sensors are ignored and not
    // counted, so the case would get fewer sensors than it asks for. A description without " -- "
    // has no place text to show.
    if (e.key[0] != letter || std::strlen(e.key) != 4 || e.key[1] == 'Z' ||
        !std::strstr(e.description, " -- ") || std::strcmp(e.key, "TH0O") == 0 ||
        std::strcmp(e.key, "TH0o") == 0 || std::strcmp(e.key, "B0AC") == 0)
      continue;
    // The list can hold a key more than once, and two devices with the same key would spoil the
    // count. Only keys not yet taken are added.
    bool seen = false;
    for (const Sensor &s : sensors) seen = seen || s.key == e.key;
    if (!seen) sensors.push_back({e.key, "41.250"});
  }
  // Fills up whatever is still wanted, with numbers from 00 regardless of how many the list gave:
  // 20 found of 25 wanted adds "TY00" to "TY04". Each turn adds one key, so the loop ends.
  for (int i = 0; int(sensors.size()) < count; ++i)
    sensors.push_back(
        {std::string(1, letter) + "Y" + (i < 10 ? "0" : "") + std::to_string(i), "41.250"});
  return sensors;
}

TEST_F(SensorWindowTest, TheLayoutSweepKeepsEveryBoxAndRowInsideTheWindowAboveItsButton) {
  // The checker runs as a Python script, so a missing interpreter or module is reported here at
  // the start and not as a layout failure at the end.
  ASSERT_TRUE(testing_support::PythonHas("json, re, sys"));
  const auto none = [] {};
  const auto specials = [] {
    g->lidSensorMissing = 1;
    g->motionSensorMissing = 1;
  };
  // clang-format off
  const SweepCase cases[] = {
      {"no sensors on 1024 x 768", kDesktopModel, kOtherBoard, 1024, 768, 0, 0, 0, 0, 0, none, false, 0},
      {"one sensor on 1024 x 768", kDesktopModel, kOtherBoard, 1024, 768, 0, 1, 0, 0, 0, none, false, 0},
      {"5 sensors on 1024 x 768", kDesktopModel, kOtherBoard, 1024, 768, 1, 2, 0, 1, 1, none, false, 0},
      {"30 sensors on 1024 x 768", kDesktopModel, kOtherBoard, 1024, 768, 2, 15, 3, 5, 5, none, nullptr, 0},
      {"51 sensors on 1024 x 768", kDesktopModel, kOtherBoard, 1024, 768, 3, 25, 5, 10, 8, none, true, 0},
      {"70 sensors on 1280 x 800", kDesktopModel, kOtherBoard, 1280, 800, 3, 35, 6, 14, 12, none, nullptr, 0},
      {"100 sensors on 1280 x 800", kDesktopModel, kOtherBoard, 1280, 800, 5, 45, 10, 20, 20, none, nullptr, 0},
      {"70 sensors on 1440 x 900", kDesktopModel, kOtherBoard, 1440, 900, 3, 35, 6, 14, 12, none, nullptr, 0},
      {"100 sensors on 1440 x 900", kDesktopModel, kOtherBoard, 1440, 900, 5, 45, 10, 20, 20, none, nullptr, 0},
      {"special rows", kPortableModel, kOtherBoard, 1280, 800, 1, 6, 1, 2, 2, specials, nullptr, 0},
      {"a split misc box", kDesktopModel, kOtherBoard, 1280, 800, 6, 6, 0, 2, 2, none, false, 100},
      {"a split power box", "FolvaneLum7,1", capability_boards::kBoardFolvaneLum7_1, 1280, 800,
       0, 10, 12, 2, 2, none, false, 100},
      {"a power box in a column of its own", "TarNex4,1", boards::kBoardTarNex4_1, 1280, 800,
       0, 20, 10, 6, 5, none, false, 100},
      {"a split voltage box", kDesktopModel, kOtherBoard, 1024, 768, 0, 4, 0, 2, 20, none, false, 100},
      {"columns 16 apart", "TarNex6,1", boards::kBoardTarNex6_1, 1440, 900, 0, 30, 0, 20, 13, none, false, 100},
      {"the right-hand column 56 in", "Kova13,1", boards::kBoardKova13_1, 1280, 800, 2, 8, 1, 3, 3, none, false, 100},
      {"a power box that may split", "TarNex7,1", capability_boards::kBoardTarNex7_1, 1280, 800,
       0, 10, 12, 2, 2, none, false, 100},
      {"a fit that keeps 28", "Kova15,1", capability_boards::kBoardKova15_1, 1280, 800, 1, 8, 1, 3, 3, none, false, 0},
      {"a fit at least 900 wide", "TarNex6,2", capability_boards::kBoardTarNex6_2, 1280, 800,
       1, 8, 1, 3, 3, none, false, 0},
      {"a fit that grows 20", "Kova12,1", boards::kBoardKova12_1, 1280, 800, 1, 8, 1, 3, 3, none, false, 0},
      {"a fit that grows 24 wider", "Kova12,2", boards::kBoardKova12_2, 1280, 800, 1, 8, 1, 3, 3, none, false, 0},
      {"sensors that read -124 when they work", "Kova9,1", boards::kBoardKova9_1, 1280, 800,
       1, 8, 1, 3, 3, none, false, 0},
  };
  // clang-format on
  const emu::fs::path dir = testing_support::MakeTempDir("sensor-layout");
  Json checks = Json::array();
  int number = 0;
  for (const SweepCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Keys come from the list, which the first boot builds.
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board, {}, c.screenWidth, c.screenHeight));
    // The keys are copied into strings, so they outlive the state they were read from, which the
    // second boot drops.
    const std::vector<Sensor> sensors = KeysOfKind('B', c.misc) + KeysOfKind('T', c.temperature) +
                                        KeysOfKind('P', c.power) + KeysOfKind('I', c.current) +
                                        KeysOfKind('V', c.voltage);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board, sensors, c.screenWidth, c.screenHeight));
    c.setup();
    // A width of 0 leaves the one measured by Boot. The cases with 100 get boxes of 242 as in the
    // layout test, which brings about the splits they are named for.
    if (c.widest) g->widestSensorName = c.widest;
    // Boot's total lacks the special sensors that are missing without a record. In the case with
    // special rows it becomes 12 + 2 = 14.
    g->sensorRowTotal = g->sensorCount + g->lidSensorMissing + g->motionSensorMissing;
    const ModulePictureRecord *r = Build();
    ASSERT_NE(r->detailWindow, 0u);
    // WriteScreen saves what is on the screen, so a window that was not shown would be absent from
    // the file.
    gCoreFunction->ShowControl(r->detailWindow);
    const emu::fs::path screen = dir / ("screen-" + std::to_string(++number) + ".txt");
    emu::WriteScreen(screen);
    // The title lets the checker find the sensor window among the others on the screen, and the
    // name tells which case a complaint is about.
    checks.push_back({{"name", c.name},
                      {"screen", screen.string()},
                      {"title", g->moduleNames[ePict_Sensor]},
                      {"scroll", c.scroll}});
  }
  const emu::fs::path casesFile = dir / "cases.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the checker opens it.
  std::ofstream(casesFile) << checks.dump();
  // Starts at a value that fails the check below, so a command that never reports a status cannot
  // pass for a success.
  int status = -1;
  const std::string checker =
      std::string(VEK_SOURCE_DIR) + "/tests/velto/display/sensor_layout_check.py";
  // The one run checks the screens of the whole table. Error output is joined to the normal
  // output, so a script that breaks off shows its message in the test's failure.
  const std::string output = testing_support::RunCommand(
      "python3 '" + checker + "' '" + casesFile.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
  // Checked besides the status, so a checker that prints something but still ends with 0 fails the
  // test too.
  EXPECT_EQ(output, "");
  // Comes last because the screens and the case file must exist until the checker has finished.
  emu::fs::remove_all(dir);
}

}  // namespace
