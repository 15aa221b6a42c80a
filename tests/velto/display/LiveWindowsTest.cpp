// The live fan, battery and adapter windows in-process, on a portable whose
// battery, adapter and fan change over virtual time: the battery window's
// rows and capacity plot; its pictures, texts and plot colours as the
// battery goes, comes back and its result changes; the adapter conditions;
// the fan speeds; the result-code prefix.
//
// Pictures stand in as text controls: the windows only show and hide them.
// Colours and writes are read from the journal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryWindow.h"
#include "BoardIdentifiers.h"
#include "CapacityPlot.h"
#include "ConfigurationRows.h"
#include "LiveWindows.h"
#include "ModuleDriverSupport.h"
#include "PointPlot.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using testing_support::JournalOf;
using testing_support::TextOf;

constexpr char kPortableModel[] = "FolvaneRix9,1";
// The default board for Boot. The row table below expects no cell voltage rows on it, while
// boards::kBoardFolvaneR9_1 gets them once its charging is off or its lock state is unknown.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";
constexpr char kLogName[] = "VeltoLogs\\LiveWindows.txt";
// Top of the first battery row. The expected rows step down by 25 from here: 135, 160, 185 and on
// to 410 for the firmware version.
constexpr i32 kBatteryRowsY = 135;
constexpr i32 kAdapterRowsY = 82;
constexpr char kNoBattery[] = "Update: No battery detected.";
// Given as a property's "status" in place of a "value", so that reading the property fails instead
// of returning some text.
constexpr char kUnreadable[] = "0x8000000E";

// Colours as the journal writes them.
constexpr char kGreen[] = "0FE80D";
constexpr char kRed[] = "FC0E0E";
constexpr char kYellow[] = "FFFF00";

// The battery pictures in one order: main screen red, yellow, green, then
// the window's red, yellow, green.
constexpr Control ToolState::*kBatteryPictures[] = {
    &ToolState::batteryRedPicture,          &ToolState::batteryYellowPicture,
    &ToolState::batteryGreenPicture,        &ToolState::batteryWindowRedPicture,
    &ToolState::batteryWindowYellowPicture, &ToolState::batteryWindowGreenPicture,
};
using Shown = std::vector<bool>;
// Indexes follow kBatteryPictures, so a colour stands at the same offset in both halves: green at
// 2 and 5, yellow at 1 and 4, red at 0 and 3.
const Shown kGreenShown = {false, false, true, false, false, true};
const Shown kYellowShown = {false, true, false, false, true, false};
const Shown kRedShown = {true, false, false, true, false, false};

// The adapter pictures: main screen yellow, green, then the window's.
constexpr Control ToolState::*kAdapterPictures[] = {
    &ToolState::adapterYellowPicture,
    &ToolState::adapterGreenPicture,
    &ToolState::adapterWindowYellowPicture,
    &ToolState::adapterWindowGreenPicture,
};

// The nine values that read "n/a" without a battery.
constexpr Control ToolState::*kNineValues[] = {
    &ToolState::batteryFccValue,
    &ToolState::batterySelfStatusValue,
    &ToolState::batteryPercentFullValue,
    &ToolState::batteryCyclesValue,
    &ToolState::batteryChargingValue,
    &ToolState::batteryCurrentValue,
    &ToolState::batteryInstantCurrentValue,
    &ToolState::batteryVoltageValue,
    &ToolState::batteryFullChargeCapacityValue,
};

// A property that reads value, then each later state from its time on.
Json Timeline(const char *value, const std::vector<Json> &changes) {
  // Starts as an explicit array, so a property without changes still carries an empty list rather
  // than null. The changes keep the order given by the caller, which lists them by rising time.
  Json list = Json::array();
  for (const Json &change : changes) list.push_back(change);
  return {{"value", value}, {"changes", list}};
}
// The time is in virtual seconds. The tests step past it, not onto it: a change at 10 is looked
// for after the clock has moved 12.
Json At(double at, const char *value) { return {{"at", at}, {"value", value}}; }
Json UnreadableAt(double at) { return {{"at", at}, {"status", kUnreadable}}; }

// The last colour the journal gave control's background; "" for none.
std::string BackColour(Control control) {
  // Walks the journal from its start and lets a later entry replace an earlier one, so a region
  // painted green and then red reads as red.
  std::string rgb;
  for (const Json &e : JournalOf("gui.backColour"))
    if (e["control"].get<u64>() == control) rgb = e["rgb"].get<std::string>();
  return rgb;
}

// The times control's text was set.
int TextWrites(Control control) {
  // Counts writes even when the text stays the same. Comparing two counts shows that a refresh
  // left a line alone, which reading its text could not show.
  int writes = 0;
  for (const Json &e : JournalOf("gui.text"))
    if (e["control"].get<u64>() == control) ++writes;
  return writes;
}

// A text control: its rectangle in its parent and its text when made.
struct Made {
  i32 x, y, width, height;
  std::string text;
  // Compares member by member, which lets a whole list of rows be checked with one EXPECT_EQ,
  // order included.
  bool operator==(const Made &) const = default;
};

// Found by GoogleTest when a comparison fails, so the message shows the rectangle and text instead
// of raw bytes.
std::ostream &operator<<(std::ostream &out, const Made &m) {
  return out << "{" << m.x << ", " << m.y << ", " << m.width << ", " << m.height << ", \"" << m.text
             << "\"}";
}

// Holds the machine the tests share. A test calls Boot first, then builds the rows with
// AddBattery_HWConfig or AddAdapter_HWConfig, then moves the clock and refreshes. State lives in
// the global g and in the emulator's journal, so the helpers read from there and keep nothing but
// the saved plot values.
class LiveWindowsTest : public ::testing::Test {
 protected:
  // The battery window keeps a design-cycle override in
  // sFCC_capcacityPlot for the run; each test starts from the built-in values.
  void SetUp() override { spec_ = sFCC_capcacityPlot; }
  void TearDown() override {
    // The plot values are global and outlive the test. Without this, an axis stretched to 1100
    // cycles would carry over into whichever test runs next.
    sFCC_capcacityPlot = spec_;
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // The portable with the fixture's battery (rated for 300 cycles, so the
  // plot keeps its built-in axis) and adapter, each with its changes, read
  // as the profile reads them at start-up; the system font and the plot's
  // regions; the windows and pictures of a good battery and adapter.
  void Boot(const Json &batteryChanges, const Json &adapterChanges, const char *board = kOtherBoard,
            const Json &more = Json::array()) {
    // The rating comes first and the case's own properties are merged over it, so a case that
    // passes a "design-cycle-count" of "1000" replaces the 300.
    Json battery = {{"design-cycle-count", "300"}};
    battery.update(batteryChanges);
    Json devices = testing_support::PortableBatteryAndAdapter(battery, adapterChanges);
    for (const Json &device : more) devices.push_back(device);
    // A fatal failure inside a helper leaves just that helper. The wrapper makes Boot return too,
    // and the tests wrap Boot in the same way so as not to go on with a half-built machine.
    ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(kPortableModel, board, devices,
                                                               Json::object(), Json::array()));
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    ASSERT_EQ(gCoreFunction->LoadFont(&g->fontSystem16, "GUI\\Fonts\\Corsten16"), 0);
    AttachPlotRegions();
    // The nodes are looked up after the devices have been probed and before the battery and
    // adapter properties are read for the first time.
    g->batteryNode = testing_support::DeviceWithId("Battery");
    g->adapterNode = testing_support::DeviceWithId("Adapter");
    // Put straight into the global. The first row of the battery window is expected to show this
    // text.
    testing_support::Set(g->batterySerialNumber, "W8228TA1ABC");
    InitializeBatteryData();
    GetBatteryProperties();
    GetAdapterProperties();
    testing_support::NameDataLog(kLogName);
    // The windows have to exist before the pictures: MakePictures takes its parent from the
    // detailWindow that MakeWindow stores in the record.
    MakeWindow(ePict_Battery, 940, 580);
    MakeWindow(ePict_Adapter, 916, 234);
    MakePictures(kBatteryPictures, 6, 3);
    MakePictures(kAdapterPictures, 4, 2);
    // Made here and not by the code under test, so it already exists when a test starts counting
    // new controls and does not turn up among the rows.
    g->batteryStatusLine = gCoreFunction->CreateControl(Battery().detailWindow, kControlStatic, 0,
                                                        16, 70, 800, 40, 0, "");
    // The record's picture is kept apart from what is visible. The tests check both, because a
    // yellow picture can be on show while the record still holds the green one.
    Battery().picture = g->batteryGreenPicture;
    Adapter().picture = g->adapterGreenPicture;
  }

  // The copy SetUp takes of the global plot values. TearDown puts it back, and so does a test that
  // needs fresh values between its cases.
  PlotSpec spec_{};

  // Goes through g on every call and returns a reference, so an assignment through it changes the
  // record the windows use.
  static ModulePictureRecord &Battery() { return g->modulePictures[ePict_Battery]; }
  static ModulePictureRecord &Adapter() { return g->modulePictures[ePict_Adapter]; }

  // A shown window with its empty verdict lines.
  static void MakeWindow(i32 id, i32 width, i32 height) {
    ModulePictureRecord &r = g->modulePictures[id];
    r.pictureIndex = id;
    // Parent 0 puts the window at the top level, at 170, 110. The check of the plot's frame adds
    // this origin, since the view reports screen positions.
    r.detailWindow = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 170, 110, width,
                                                  height, 0, "Window");
    r.verdictLabel =
        gCoreFunction->CreateControl(r.detailWindow, kControlStatic, 0, 16, 20, 800, 40, 0, "");
    r.verdictDetailLabel =
        gCoreFunction->CreateControl(r.detailWindow, kControlStatic, 0, 16, 45, 800, 40, 0, "");
  }

  // The pictures, the first `mainCount` on the main screen and the rest in
  // the window; the green ones (the last of each place) shown.
  static void MakePictures(Control ToolState::*const *pictures, int count, int mainCount) {
    // The count tells the two sets apart: six pictures belong to the battery window, four to the
    // adapter window. A set of another size would land in the adapter window.
    const Control window = count == 6 ? Battery().detailWindow : Adapter().detailWindow;
    for (int i = 0; i < count; ++i) {
      const bool main = i < mainCount;
      const Control picture = gCoreFunction->CreateControl(main ? 0 : window, kControlStatic, 0,
                                                           800, 16, 81, 84, 0, "picture");
      g->*pictures[i] = picture;
      // Leaves the last picture of each place visible. With 6 and 3 these are indexes 2 and 5,
      // with 4 and 2 they are 1 and 3; the others are hidden.
      if (i != mainCount - 1 && i != count - 1) gCoreFunction->HideControl(picture);
    }
  }

  static Shown ShownBatteryPictures() {
    Shown shown;
    for (Control ToolState::*picture : kBatteryPictures)
      shown.push_back(shell_test::View(g->*picture).visible);
    return shown;
  }

  static std::vector<std::string> RegionColours() {
    // Empty without a plot. Empty slots are skipped, so a position in the result equals the slot
    // number only while the filled slots come first. With a good battery the four read green,
    // green, red, yellow.
    std::vector<std::string> colours;
    if (!g->batteryPlot) return colours;
    for (PointPlotRegion *region : g->batteryPlot->regions)
      if (region) colours.push_back(BackColour(region->control));
    return colours;
  }

  // The regions whose marker shows, by slot.
  static std::vector<int> ShownMarkers() {
    std::vector<int> shown;
    if (!g->batteryPlot) return shown;
    for (int i = 0; i < kPointPlotSlotCount; ++i) {
      const PointPlotRegion *region = g->batteryPlot->regions[i];
      // A slot may be empty and a region may have no marker, so both are checked before the
      // marker's view is asked for.
      if (region && region->marker && shell_test::View(region->marker).visible) shown.push_back(i);
    }
    return shown;
  }

  // The marker's place in its region, as last moved.
  static std::pair<i32, i32> MarkerPlace(int slot) {
    // Stays at -1, -1 when there is no plot, no region in the slot, or no recorded move of the
    // marker. Expected places are whole numbers with the remainder dropped: 802 x 214 / 1000 is
    // 171.6 and reads 171.
    std::pair<i32, i32> place = {-1, -1};
    if (!g->batteryPlot || !g->batteryPlot->regions[slot]) return place;
    const Control marker = g->batteryPlot->regions[slot]->marker;
    for (const Json &e : JournalOf("gui.move"))
      if (e["control"].get<u64>() == marker) place = {e["x"].get<i32>(), e["y"].get<i32>()};
    return place;
  }

  // The text controls made in the battery window from journal event `from` on.
  static std::vector<Made> MadeInBatteryWindow(size_t from) {
    std::vector<Made> made;
    // The `from` index counts "gui.create" events alone, not the whole journal, so the caller must
    // take it from the size of this same list.
    const std::vector<Json> events = JournalOf("gui.create");
    for (size_t i = from; i < events.size(); ++i) {
      const Json &e = events[i];
      // Keeps text controls whose direct parent is the battery window. The plot's frame and the
      // controls inside it are left out, so the result holds rows alone, in the order they were
      // made.
      if (e["parent"].get<u64>() != Battery().detailWindow || e["kind"] != "STAT") continue;
      made.push_back({e["x"].get<i32>(), e["y"].get<i32>(), e["width"].get<i32>(),
                      e["height"].get<i32>(), e["text"].get<std::string>()});
    }
    return made;
  }

  // Moves the clock on by a span, not to a time, so calls add up: 12, then 2, then 8 ends at 22.
  // The clock moves first, so the update reads the properties as they stand at the new time.
  static void Refresh(double seconds) {
    emu::AdvanceClock(seconds);
    UpdateBatteryValues();
  }
};

// The regions by slot: "OK", plain green, "Replace Now", "Consumed".
constexpr int kOkRegion = 0;

// ---- The battery window's rows and plot ------------------------------------------------

TEST_F(LiveWindowsTest, TheRowsStandRightOfThePlotWithABatteryAndAtTheLeftWithout) {
  struct Case {
    const char *name;
    const char *board;
    Json battery;
    i32 lockAnswer;  // the charge-lock answer already read; 0: read it now
    // How far the rows move right to clear the plot. The plot covers 16 to 416 in the window, and
    // labels at 16 + 420 = 436 leave a gap of 20.
    i32 shift;
    bool plotted;
    bool cells;
  } const cases[] = {
      // clang-format off
      {"a battery",                         kOtherBoard,              Json::object(),                        0,  420, true,  false},
      {"no battery",                        kOtherBoard,              {{"reserve", nullptr}},                0,  0,   false, false},
      {"a charge-lock board, charging on",  boards::kBoardFolvaneR9_1, Json::object(),                        0,  420, true,  false},
      {"a charge-lock board, charging off", boards::kBoardFolvaneR9_1, {{"battery-charge-disabled", "TRUE"}}, 0,  420, true,  true},
      {"a charge-lock board, lock unknown", boards::kBoardFolvaneR9_1, Json::object(),                        -1, 420, true,  true},
      // clang-format on
  };
  // Boots again for each case, so the clock, the controls and the battery start over.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.battery, Json::object(), c.board));
    // Set after Boot and before the rows are built. Marking the answer as known keeps the build
    // from asking the battery, so the -1 stands and is treated like a locked battery: cell rows
    // appear and the plot turns red.
    if (c.lockAnswer != 0) {
      g->chargeLockKnown = 1;
      g->chargeLockAnswer = c.lockAnswer;
    }
    // Taken before the build, so the verdict lines and the status line made by Boot are not
    // counted as rows.
    const size_t from = JournalOf("gui.create").size();
    AddBattery_HWConfig(&Battery(), kBatteryRowsY);

    const i32 l = 16 + c.shift, v = 320 + c.shift;
    // clang-format off
    std::vector<Made> rows = {
        {l, 135, 200, 20, "Battery Serial Number:"},        {v, 135, 200, 20, "W8228TA1ABC"},
        {l, 160, 200, 20, "Percent Battery FCC:"},          {v, 160, 200, 20, ""},
        {l, 185, 200, 20, "Battery Self Status:"},          {v, 185, 200, 20, ""},
        {l, 210, 200, 20, "Percent Full:"},                 {v, 210, 200, 20, ""},
        {l, 235, 200, 20, "Full Charge Cycles:"},           {v, 235, 200, 20, ""},
        {l, 260, 200, 20, "Charger Connected:"},            {v, 260, 200, 20, ""},
        {l, 285, 230, 20, "Battery Charging:"},             {v, 285, 200, 20, ""},
        {l, 310, 230, 20, "Battery Current (mA):"},         {v, 310, 200, 20, ""},
        {l, 335, 230, 20, "Instant Battery Current (mA):"}, {v, 335, 200, 20, ""},
        {l, 360, 230, 20, "Battery Voltage  (mV):"},        {v, 360, 250, 20, ""},
        {l, 385, 230, 20, "Full Charge Capacity (mAh):"},   {v, 385, 200, 20, ""},
        {l, 410, 230, 20, "Battery Firmware Version:"},     {v, 410, 230, 20, "0x0702"},
    };
    // The cell rows go on in the same step of 25, so the first one stands at 410 + 25 = 435.
    if (c.cells) {
      rows.push_back({l, 435, 230, 20, "Cell 1 Voltage (mV):"}); rows.push_back({v, 435, 230, 20, "4115"});
      rows.push_back({l, 460, 230, 20, "Cell 2 Voltage (mV):"}); rows.push_back({v, 460, 230, 20, "4118"});
      rows.push_back({l, 485, 230, 20, "Cell 3 Voltage (mV):"}); rows.push_back({v, 485, 230, 20, "4117"});
    }
    // clang-format on
    EXPECT_EQ(MadeInBatteryWindow(from), rows);
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(g->batteryCellVoltageValues[i] != 0, c.cells) << i;
    // Stops here on a mismatch, because the lines below dereference the plot. A case without a
    // battery ends at the next line.
    ASSERT_EQ(g->batteryPlot != nullptr, c.plotted);
    if (!c.plotted) continue;
    const emu::ControlView frame = shell_test::View(g->batteryPlot->frame);
    EXPECT_EQ(frame.parent, Battery().detailWindow);
    EXPECT_EQ(testing_support::Rect({frame.x, frame.y, frame.width, frame.height}),
              testing_support::Rect({170 + 16, 110 + 135, 400, 400}));
    // A locked battery is all red, without its point.
    if (c.cells) {
      EXPECT_EQ(RegionColours(), (std::vector<std::string>{kRed, kRed, kRed, kRed}));
      EXPECT_EQ(ShownMarkers(), std::vector<int>{});
    } else {
      EXPECT_EQ(RegionColours(), (std::vector<std::string>{kGreen, kGreen, kRed, kYellow}));
      EXPECT_EQ(ShownMarkers(), std::vector<int>{kOkRegion});
    }
  }
}

// No refresh is called after the build: AddBattery_HWConfig fills the values itself, so the rows
// it creates empty already hold text when it returns.
TEST_F(LiveWindowsTest, TheFirstRefreshFillsTheValuesOfTheBattery) {
  // 7200 of 8200 less 200 reserve: 90 %; charge 6120 of 7200: 85 %.
  ASSERT_NO_FATAL_FAILURE(
      Boot({{"design-capacity", "8200"}, {"max-capacity", "7200"}}, Json::object()));
  AddBattery_HWConfig(&Battery(), kBatteryRowsY);
  EXPECT_EQ(TextOf(g->batteryFccValue), "90%");
  EXPECT_EQ(TextOf(g->batterySelfStatusValue), "Good");
  EXPECT_EQ(TextOf(g->batteryPercentFullValue), "85%");
  EXPECT_EQ(TextOf(g->batteryCyclesValue), "214");
  EXPECT_EQ(TextOf(g->chargerConnectedValue), "TRUE (85W C0412345678)");
  EXPECT_EQ(TextOf(g->batteryChargingValue), "TRUE");
  EXPECT_EQ(TextOf(g->batteryCurrentValue), "2150");
  EXPECT_EQ(TextOf(g->batteryInstantCurrentValue), "2150");
  EXPECT_EQ(TextOf(g->batteryVoltageValue), "12350");
  EXPECT_EQ(TextOf(g->batteryFullChargeCapacityValue), "7200");
  // The battery code reaches the verdict lines through these two globals, and building the rows is
  // what points them at the window's own labels.
  EXPECT_EQ(g->batteryVerdictLabel, Battery().verdictLabel);
  EXPECT_EQ(g->batteryVerdictDetailLabel, Battery().verdictDetailLabel);
  // 214 cycles at 90 %: x 802 x 214 / 1000, y 10300 x 10 / 1000.
  EXPECT_EQ(MarkerPlace(kOkRegion), (std::pair<i32, i32>{171, 103}));
  EXPECT_EQ(ShownBatteryPictures(), kGreenShown);
}

// The first case shows the marker, which proves the others lose it through the one value they
// spoil. In the ratio case 9700 / (8200 - 200) gives 121.25 %, over the limit.
TEST_F(LiveWindowsTest, AnUnknownCycleCountOrCapacityHidesTheMarker) {
  struct Case {
    const char *name;
    Json battery;
    std::vector<int> shown;
  } const cases[] = {
      {"both known", {{"design-capacity", "8200"}, {"max-capacity", "7200"}}, {kOkRegion}},
      {"the cycle count unread", {{"#charge-cycles", {{"status", kUnreadable}}}}, {}},
      {"the cycle count not a number", {{"#charge-cycles", "?"}}, {}},
      {"the design capacity unread", {{"design-capacity", {{"status", kUnreadable}}}}, {}},
      // 9700 of 8000 is above 119.99 %.
      {"a ratio failure", {{"design-capacity", "8200"}, {"max-capacity", "9700"}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.battery, Json::object()));
    AddBattery_HWConfig(&Battery(), kBatteryRowsY);
    // The battery is present in these cases, so the plot is still built. What goes missing is the
    // point, not the plot.
    ASSERT_NE(g->batteryPlot, nullptr);
    EXPECT_EQ(ShownMarkers(), c.shown);
  }
}

TEST_F(LiveWindowsTest, ADesignCycleOverrideStretchesTheCycleAxis) {
  // 310 cycles at 90 %: past the built-in split at 299 | 300, before the
  // split a design count of 1000 moves to 999 | 1000.
  struct Case {
    const char *name;
    const char *designCycles;
    // In both cases the axis ends 100 past the rating and the split stands 1 below it: 300 gives
    // 400 and 299, 1000 gives 1100 and 999.
    i32 xMaximum, cycleLimit;
    int region;
    std::pair<i32, i32> place;
  } const cases[] = {
      // x 1600 x (310 - 300) / 1000 in the plain green region.
      {"rated for 300 cycles", "300", 400, 299, 1, {16, 103}},
      // x 240 x 310 / 1000 in "OK" (240000 / 999 is 240).
      {"rated for 1000 cycles", "1000", 1100, 999, kOkRegion, {74, 103}},
  };
  // The same 310 cycles fall in different regions. Rated for 300 they are 10 into the second one,
  // 1600 x 10 / 1000 = 16. Rated for 1000 they stay in the first, 240 x 310 / 1000 = 74.4, cut to
  // 74.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown runs once, after the last case. Without this reset the second case would start from
    // whatever the first one left in the global plot values.
    sFCC_capcacityPlot = spec_;
    ASSERT_NO_FATAL_FAILURE(Boot({{"design-cycle-count", c.designCycles},
                                  {"#charge-cycles", "310"},
                                  {"design-capacity", "8200"},
                                  {"max-capacity", "7200"}},
                                 Json::object()));
    AddBattery_HWConfig(&Battery(), kBatteryRowsY);
    EXPECT_EQ(sFCC_capcacityPlot.xMaximum, c.xMaximum);
    EXPECT_EQ(sFCC_capcacityPlot.cycleLimit, c.cycleLimit);
    EXPECT_EQ(ShownMarkers(), std::vector<int>{c.region});
    EXPECT_EQ(MarkerPlace(c.region), c.place);
  }
}

// ---- The battery goes and comes back ---------------------------------------------------

TEST_F(LiveWindowsTest, ABatteryThatGoesAndComesBackSwitchesOnceEachWay) {
  // Away from 10 s to 20 s; back with 50 cycles at 95 % (7600 of 8000).
  const Json battery = {
      {"design-capacity", "8200"},
      {"reserve", Timeline("200", {UnreadableAt(10), At(20, "200")})},
      {"max-capacity", Timeline("7200", {At(20, "7600")})},
      {"#charge-cycles", Timeline("150", {At(20, "50")})},
  };
  const char *kLessCharge = "Battery OK, but may hold less charge than desired.";
  // The battery counts as gone when its reserve can't be read; no other property fails here. Each
  // case lists what is expected after the build, while the battery is away and after its return.
  struct Case {
    const char *name;
    i32 result;
    Shown built;
    const char *verdict;  // after the build
    const char *detail;
    Shown gone;
    const char *goneLine;
    bool goneRecordRed;  // the record's picture while the battery is away
    Shown back;
    std::vector<std::string> backColours;
    std::vector<int> backMarkers;
  } const cases[] = {
      {"a good result",
       0,
       kGreenShown,
       "",
       "",
       kRedShown,
       kNoBattery,
       true,
       kGreenShown,
       {kGreen, kGreen, kRed, kYellow},
       {kOkRegion}},
      {"a consumed result",
       5,
       kYellowShown,
       "Bad",
       kLessCharge,
       kYellowShown,
       "",
       false,
       kYellowShown,
       {kYellow, kYellow, kYellow, kYellow},
       {}},
      {"a failed result",
       3,
       kRedShown,
       "Bad",
       "Battery failed.",
       kRedShown,
       "",
       false,
       kRedShown,
       {kRed, kRed, kRed, kRed},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(battery, Json::object()));
    // Set before the rows are built, so the build itself has to show the result's pictures and
    // verdict.
    g->batteryResultCode = c.result;
    AddBattery_HWConfig(&Battery(), kBatteryRowsY);
    EXPECT_EQ(ShownBatteryPictures(), c.built);
    EXPECT_EQ(TextOf(Battery().verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(Battery().verdictDetailLabel), c.detail);
    // Showing a yellow or red result changes the visible pictures but not the record's picture,
    // which stays green in the three cases.
    EXPECT_EQ(Battery().picture, g->batteryGreenPicture);

    // Now at 12 s, inside the gap from 10 to 20.
    Refresh(12);
    EXPECT_EQ(ShownBatteryPictures(), c.gone);
    EXPECT_EQ(TextOf(g->batteryStatusLine), c.goneLine);
    // The switch to "no battery" replaces the pictures and writes the status line only for a good
    // result. A consumed or failed result keeps its own pictures and an empty line.
    EXPECT_EQ(Battery().picture, c.goneRecordRed ? g->batteryRedPicture : g->batteryGreenPicture);
    for (Control ToolState::*value : kNineValues) EXPECT_EQ(TextOf(g->*value), "n/a");
    // The charger row is not one of the nine: the adapter is still connected, so its text stays
    // while the battery's values read "n/a".
    EXPECT_EQ(TextOf(g->chargerConnectedValue), "TRUE (85W C0412345678)");
    // The plot turns red for a missing battery whatever the result is, even where the pictures
    // stay yellow.
    EXPECT_EQ(RegionColours(), (std::vector<std::string>{kRed, kRed, kRed, kRed}));
    // The counts are taken while the battery is away and compared after another refresh at 14 s.
    // Equal counts mean that the switch happens on the change and is not repeated on later
    // refreshes.
    const int lineWrites = TextWrites(g->batteryStatusLine);
    const int verdictWrites = TextWrites(Battery().verdictLabel);
    Refresh(2);
    EXPECT_EQ(TextWrites(g->batteryStatusLine), lineWrites);
    EXPECT_EQ(TextWrites(Battery().verdictLabel), verdictWrites);
    EXPECT_EQ(ShownBatteryPictures(), c.gone);

    // At 12 + 2 + 8 = 22 s the reserve can be read again, and the capacity and cycle count have
    // their new values.
    Refresh(8);
    EXPECT_EQ(ShownBatteryPictures(), c.back);
    EXPECT_EQ(Battery().picture, g->batteryGreenPicture);
    EXPECT_EQ(TextOf(g->batteryStatusLine), "");
    EXPECT_EQ(TextOf(g->batteryCyclesValue), "50");
    EXPECT_EQ(RegionColours(), c.backColours);
    EXPECT_EQ(ShownMarkers(), c.backMarkers);
    EXPECT_EQ(TextOf(Battery().verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(Battery().verdictDetailLabel), c.detail);
    // 50 cycles at 95 %: x 802 x 50 / 1000, y 10300 x 5 / 1000.
    if (c.result == 0) {
      // The marker shows for a good result alone, so its place is checked just there. 40.1 and
      // 51.5 lose their fractions and give 40 and 51.
      EXPECT_EQ(MarkerPlace(kOkRegion), (std::pair<i32, i32>{40, 51}));
    }
  }
}

TEST_F(LiveWindowsTest, ABatteryBackOnTheSensorWindowsRefreshGetsItsPlotBack) {
  const Json battery = {
      {"reserve", Timeline("200", {UnreadableAt(10), At(20, "200")})},
  };
  ASSERT_NO_FATAL_FAILURE(Boot(battery, Json::object()));
  AddBattery_HWConfig(&Battery(), kBatteryRowsY);
  emu::AdvanceClock(12);
  // Reads the properties and switches the state directly, without UpdateBatteryValues, to show
  // that the plot's colours and marker come back on this path too.
  GetBatteryProperties();
  // The return value gives the direction of the change: -1 when the battery has just gone, 1 when
  // it has just come back.
  ASSERT_EQ(SwitchNoBatteryState(), -1);
  EXPECT_EQ(RegionColours(), (std::vector<std::string>{kRed, kRed, kRed, kRed}));
  // Reaches 12 + 10 = 22 s, past the battery's return at 20.
  emu::AdvanceClock(10);
  GetBatteryProperties();
  ASSERT_EQ(SwitchNoBatteryState(), 1);
  EXPECT_EQ(RegionColours(), (std::vector<std::string>{kGreen, kGreen, kRed, kYellow}));
  EXPECT_EQ(ShownMarkers(), std::vector<int>{kOkRegion});
}

TEST_F(LiveWindowsTest, AChargeLockedBatteryComesBackRedWithItsPlotRed) {
  const Json battery = {
      {"battery-charge-disabled", "TRUE"},
      {"reserve", Timeline("200", {UnreadableAt(10), At(20, "200")})},
  };
  ASSERT_NO_FATAL_FAILURE(Boot(battery, Json::object(), boards::kBoardFolvaneR9_1));
  // The battery driver shows a locked battery red.
  for (size_t i = 0; i < std::size(kBatteryPictures); ++i) {
    // Boot leaves the green pictures on show, so the set is switched by hand: red at indexes 0 and
    // 3, the other four hidden.
    if (kRedShown[i])
      gCoreFunction->ShowControl(g->*kBatteryPictures[i]);
    else
      gCoreFunction->HideControl(g->*kBatteryPictures[i]);
  }
  // Set before the rows are built and before the battery goes, because the red picture is what the
  // record must still hold after the return.
  Battery().picture = g->batteryRedPicture;
  AddBattery_HWConfig(&Battery(), kBatteryRowsY);
  const std::vector<std::string> allRed = {kRed, kRed, kRed, kRed};
  EXPECT_EQ(RegionColours(), allRed);

  Refresh(12);
  EXPECT_EQ(TextOf(g->batteryStatusLine), kNoBattery);
  EXPECT_EQ(ShownBatteryPictures(), kRedShown);

  Refresh(10);
  EXPECT_EQ(TextOf(g->batteryStatusLine), "");
  EXPECT_EQ(ShownBatteryPictures(), kRedShown);
  EXPECT_EQ(Battery().picture, g->batteryRedPicture);
  // The pictures and the plot are red both while the battery is away and after it returns, so they
  // can't tell the two states apart. This flag and the cleared status line do.
  EXPECT_EQ(g->batteryMissingShown, 0);
  EXPECT_EQ(RegionColours(), allRed);
  EXPECT_EQ(ShownMarkers(), std::vector<int>{});
  EXPECT_EQ(TextOf(g->batteryCellVoltageValues[0]), "4115");
}

// ---- The result changes ---------------------------------------------------------------

TEST_F(LiveWindowsTest, AResultTurnedConsumedShowsYellowAndKeepsTheRecordsPicture) {
  ASSERT_NO_FATAL_FAILURE(
      Boot({{"design-capacity", "8200"}, {"max-capacity", "7200"}}, Json::object()));
  AddBattery_HWConfig(&Battery(), kBatteryRowsY);
  // Gives the line some text, so that finding it empty after the refresh proves it was cleared and
  // not merely left blank.
  gCoreFunction->SetControlText(g->batteryStatusLine, "an earlier line");

  // Changed after the build, and the battery's properties have no later states, so the new
  // pictures and colours come from the result alone.
  g->batteryResultCode = 5;
  Refresh(1);
  EXPECT_EQ(ShownBatteryPictures(), kYellowShown);
  EXPECT_EQ(RegionColours(), (std::vector<std::string>{kYellow, kYellow, kYellow, kYellow}));
  EXPECT_EQ(Battery().picture, g->batteryGreenPicture);
  EXPECT_EQ(TextOf(Battery().verdictLabel), "Bad");
  EXPECT_EQ(TextOf(Battery().verdictDetailLabel),
            "Battery OK, but may hold less charge than desired.");
  EXPECT_EQ(TextOf(g->batteryStatusLine), "");
  // The result last drawn is remembered, which is how a later refresh can tell that the result has
  // changed.
  EXPECT_EQ(g->batteryShownResult, 5);

  g->batteryResultCode = 0;
  Refresh(1);
  EXPECT_EQ(ShownBatteryPictures(), kGreenShown);
  EXPECT_EQ(RegionColours(), (std::vector<std::string>{kGreen, kGreen, kRed, kYellow}));
  EXPECT_EQ(ShownMarkers(), std::vector<int>{kOkRegion});
  // A good result reached by a change writes "Good". A window first built with a good result
  // leaves this line empty, as the good case of the test above expects.
  EXPECT_EQ(TextOf(Battery().verdictLabel), "Good");
  EXPECT_EQ(TextOf(Battery().verdictDetailLabel), "");
}

// ---- The adapter ------------------------------------------------------------------------

constexpr char kCheckFound[] = "Adapter check found an issue; please run the 'Ampwick' to verify.";
// Appears in two places: as the detail line of the adapter window and as the status line of the
// battery window.
constexpr char kUnderpowered[] =
    "Underpowered adapter detected.  If a correctly powered adapter is connected, run the Ampwick.";
constexpr char kNotDetected[] =
    "Adapter not detected.  If an adapter is connected, run the Ampwick.";

// One refresh and the full state expected after it, texts that did not change included, so a step
// also catches lines that should have been left alone.
struct AdapterStep {
  const char *name;
  // Counted from the start of the run, unlike the span that Refresh takes.
  double at;  // virtual seconds when the refresh runs
  // As the steps below use it: 0 good, 1 too weak, 2 not detected, 3 first generation and too
  // weak, 4 first generation.
  i32 condition;
  const char *verdict;
  const char *detail;
  const char *batteryLine;
  bool yellow;
  const char *wattage, *serial, *revision;
  // A running total since the machine was booted, not the writes of this one step, so a repeated
  // number means that the step wrote nothing.
  int detailWrites;  // so far
};

void RunAdapterSteps(const std::vector<AdapterStep> &steps) {
  ModulePictureRecord &adapter = g->modulePictures[ePict_Adapter];
  // The rows have to be built before the first update, because UpdateAdapterValues writes nothing
  // while they don't exist.
  AddAdapter_HWConfig(&adapter, kAdapterRowsY);
  double now = 0;
  for (const AdapterStep &s : steps) {
    SCOPED_TRACE(s.name);
    // Turns the step's time into a span: from 10 to 15 it moves 5. Steps must be listed by rising
    // time, or the clock would be asked to go back.
    emu::AdvanceClock(s.at - now);
    now = s.at;
    UpdateAdapterValues();
    EXPECT_EQ(g->adapterCondition, s.condition);
    EXPECT_EQ(TextOf(adapter.verdictLabel), s.verdict);
    EXPECT_EQ(TextOf(adapter.verdictDetailLabel), s.detail);
    EXPECT_EQ(TextOf(g->batteryStatusLine), s.batteryLine);
    EXPECT_EQ(TextOf(g->adapterWattageValue), s.wattage);
    EXPECT_EQ(TextOf(g->adapterSerialValue), s.serial);
    EXPECT_EQ(TextOf(g->adapterRevisionValue), s.revision);
    EXPECT_EQ(TextWrites(adapter.verdictDetailLabel), s.detailWrites);
    // In the order of kAdapterPictures, yellow and green on the main screen, then the same in the
    // window. One flag sets the four, so the two places have to agree.
    const std::vector<bool> pictures = {s.yellow, !s.yellow, s.yellow, !s.yellow};
    for (size_t i = 0; i < pictures.size(); ++i)
      EXPECT_EQ(shell_test::View(g->*kAdapterPictures[i]).visible, pictures[i]) << i;
    // Unlike the battery's record under a changed result, the adapter's record follows the colour
    // on show.
    EXPECT_EQ(adapter.picture, s.yellow ? g->adapterYellowPicture : g->adapterGreenPicture);
  }
}

TEST_F(LiveWindowsTest, TheAdapterWindowFollowsItsConditionAndWritesEachChangeOnce) {
  const Json adapter = {
      {"ac-adapter-watt", Timeline("85", {At(10, "60"), At(30, "85")})},
      {"is-charger-connected",
       Timeline("TRUE", {At(20, "FALSE"), At(30, "TRUE"), UnreadableAt(40)})},
  };
  ASSERT_NO_FATAL_FAILURE(Boot(Json::object(), adapter));
  // The wattage still reads 60 at 20 s, yet a missing adapter shows "n/a", and the battery window
  // keeps the earlier underpowered line. At 30 s both properties recover together. At 40 s the
  // charger state can't be read, and the last condition stands without another write.
  const char *kSerial = "C0412345678";
  // clang-format off
  RunAdapterSteps({
      {"a good adapter",          0,  0, "",                  "",           "",            false, "85",  kSerial, "0x1", 0},
      {"too weak",                10, 1, kCheckFound,              kUnderpowered, kUnderpowered, true,  "60",  kSerial, "0x1", 1},
      {"still too weak",          15, 1, kCheckFound,              kUnderpowered, kUnderpowered, true,  "60",  kSerial, "0x1", 1},
      {"not detected",            20, 2, "",                  kNotDetected, kUnderpowered, true,  "n/a", "n/a",   "n/a", 2},
      {"good again",              30, 0, "Adapter detected.", "",           "",            false, "85",  kSerial, "0x1", 3},
      {"charger state unknown",   40, 0, "Adapter detected.", "",           "",            false, "85",  kSerial, "0x1", 3},
  });
  // clang-format on
}

TEST_F(LiveWindowsTest, AFirstGenerationAdapterNamesTheConnector) {
  const Json adapter = {
      {"ac-adapter-rev", "0x0"},
      {"ac-adapter-watt", Timeline("85", {At(10, "60")})},
  };
  // The board matters as well as the revision: the texts ask for the newer connector, and the test
  // uses a different board from the one in the steps above. Both changes of condition write the
  // detail line, although its text stays empty.
  ASSERT_NO_FATAL_FAILURE(Boot(Json::object(), adapter, boards::kBoardFolvaneR9_1));
  const char *kSerial = "C0412345678";
  const char *kLatchet = "Latchet adapter detected; Latchet 2 adapter required.";
  const char *kWeakLatchet = "Underpowered Latchet adapter detected; Latchet 2 adapter required.";
  // clang-format off
  RunAdapterSteps({
      {"first generation",           0,  4, kLatchet,     "", "", true, "85", kSerial, "0x0", 1},
      {"first generation, too weak", 10, 3, kWeakLatchet, "", "", true, "60", kSerial, "0x0", 2},
  });
  // clang-format on
}

TEST_F(LiveWindowsTest, BeforeTheAdapterRowsExistTheRefreshWritesNothing) {
  // 60 W from the start is the wattage that gives condition 1 above, so there would be something
  // to report if the rows existed. The condition staying 0 shows that the refresh stops before it
  // judges the adapter.
  ASSERT_NO_FATAL_FAILURE(Boot(Json::object(), {{"ac-adapter-watt", "60"}}));
  const size_t texts = JournalOf("gui.text").size();
  UpdateAdapterValues();
  EXPECT_EQ(JournalOf("gui.text").size(), texts);
  EXPECT_EQ(g->adapterCondition, 0);
}

// ---- The fan window ---------------------------------------------------------------------

TEST_F(LiveWindowsTest, TheFanWindowShowsTheSpeedsReadAgain) {
  const Json fan = Json::array({{{"class", "Motor"},
                                 {"id", "fan"},
                                 {"properties", {{"speed", Timeline("1500", {At(10, "2100")})}}}}});
  // The board has to be named here, though it is the default, to reach the last argument, which
  // adds the fan to the devices.
  ASSERT_NO_FATAL_FAILURE(Boot(Json::object(), Json::object(), kOtherBoard, fan));
  // A second fan has no live row.
  g->fans[0].node = testing_support::DeviceWithId("fan");
  g->fans[0].accounted = 1;
  // Both records point at the same device, so the two fans must read the same 2100 once the clock
  // has passed 10 s.
  g->fans[1].node = testing_support::DeviceWithId("fan");
  g->fanCount = 2;
  g->fanSpeedValues[0] = gCoreFunction->CreateControl(Battery().detailWindow, kControlStatic, 0,
                                                      216, 157, 200, 20, 0, "1500");
  emu::AdvanceClock(12);
  const size_t texts = JournalOf("gui.text").size();
  UpdateFanSettings();
  EXPECT_EQ(TextOf(g->fanSpeedValues[0]), "2100");
  // The second fan's speed is read and kept in its record although it has no control to show it
  // in.
  EXPECT_STREQ(g->fans[1].speedText, "2100");
  // Exactly one new write: the first fan's row. The second fan's text must not reach the screen.
  EXPECT_EQ(JournalOf("gui.text").size(), texts + 1);
}

// ---- The result-code prefix -------------------------------------------------------------

TEST(StripResultCode, DropsAOneOrTwoDigitCodeAndItsBlank) {
  // Longer than the 256-byte buffer below, so the expected text is cut to 255 characters and
  // leaves one byte for the terminator.
  const std::string longText(300, 'x');
  // The closing bracket stands at index 2 in "[5] x" and at index 3 in "[12] x"; the text after it
  // and its blank is kept. In "x]" a bracket at index 1 ends no code, so nothing is dropped.
  const struct {
    const char *name;
    std::string text;
    std::string stripped;
  } cases[] = {
      {"a one-digit code", "[5] x", "x"},
      {"a two-digit code", "[12] x", "x"},
      {"a bracket second", "x]", "x]"},
      {"only the code", "[5]", ""},
      {"a code and its blank", "[12] ", ""},
      {"empty", "", ""},
      {"no code, longer than the room", longText, std::string(255, 'x')},
  };
  // This test has no fixture and boots no machine, so the host has to be chosen before the first
  // call.
  testing_support::UseEmulatorHost();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    char out[256];
    // Filled with a visible character, so an expected empty string proves that a terminator was
    // written and can't come from a buffer that was zero beforehand.
    std::memset(out, '#', sizeof out);
    StripResultCode(c.text.c_str(), out);
    EXPECT_EQ(std::string(out), c.stripped);
  }
}

}  // namespace
