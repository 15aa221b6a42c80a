// Detail windows in-process, on machines built here: each picture's window
// size, separator and OK button, the sensor window's rule, windows kept on
// the screen, the saved colour variants, a window the host refuses; the
// hardware and firmware panels with their lines and Specifications windows,
// and their failures; the logic-board and SD-board rows and the SD board's
// DATA lines; host texts that fill their fields.
//
// Controls are read back from the journal as the tool asked for them:
// positions relative to their parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BoardIdentifiers.h"
#include "DetailWindows.h"
#include "ModuleDriverSupport.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;

// Boot hands this name to NameDataLog, and the tests read the DATA lines back under it, so writer
// and reader must keep the same constant.
constexpr char kLogName[] = "VeltoLogs\\DetailWindows.txt";
// A picture control carries its file path as its text, so expected pictures are compared as this
// prefix plus a file name.
constexpr char kFolder[] = "Velto.dmod\\Contents\\Resources\\";
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kPortableModel[] = "FolvaneRix9,1";
// The board for cases that want none of the board-specific rules: it gets no drive-check room, no
// extra display width, no SD rows and the "Sheltra name not found" text.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";
// The large-panel board, whose SD card reader sits on the logic board.
constexpr const char *kLargePanelBoard = boards::kBoardFolvaneR9_1;
// A board whose SD card reader sits on a card of its own.
constexpr const char *kCardReaderBoard = boards::kBoardFolvane5_1;
// On this board a hard-drive window built with a state above 3 is 380 higher: 270 becomes 650 at
// state 4 and stays 270 at state 3.
constexpr const char *kDriveCheckBoard = boards::kBoardTarNex3_1;
// On this board the display window is 640 wide instead of 600, which moves its left edge from 340
// to 320.
constexpr const char *kDisplayWidthBoard = boards::kBoardKova14_2;

std::string InFolder(const char *file) { return std::string(kFolder) + file; }
// The small picture a window is built with.
const std::string kSmall = InFolder("speaker_100green.bmp");

using testing_support::Set;

using testing_support::Rect;

// A control as the tool asked for it: kind, place in its parent, text.
struct Made {
  // The kinds met here are "STAT" for text, "PICT" for pictures, "GRPB" for separators and boxes,
  // "BTTN" for buttons and "WIN_" for windows.
  std::string kind;
  i32 x, y, width, height;
  std::string text;
  // Memberwise equality lets whole vectors of controls be compared at once, so one check covers
  // number, order, place and text.
  bool operator==(const Made &) const = default;
};

// Found by gtest through argument-dependent lookup; without it a failed comparison would print the
// raw bytes of the struct instead of its place and text.
std::ostream &operator<<(std::ostream &out, const Made &m) {
  return out << "{" << m.kind << " " << m.x << ", " << m.y << ", " << m.width << ", " << m.height
             << ", \"" << m.text << "\"}";
}

// Builds an expected text control. Its x and y are relative to the parent, as the journal has
// them, not screen coordinates as View returns them.
Made Stat(i32 x, i32 y, i32 width, i32 height, const std::string &text) {
  return {"STAT", x, y, width, height, text};
}

// The controls made in parent (0: the screen), in creation order; only
// those of kind when one is given.
std::vector<Made> MadeIn(Control parent, const char *kind = nullptr) {
  // Reads the creation events instead of the live controls, so the text and place are those given
  // at creation and later changes don't show. The order of events is kept, which is what lets
  // tests index the result, such as texts[2] for the first row after the verdict lines.
  std::vector<Made> made;
  for (const Json &e : testing_support::JournalOf("gui.create")) {
    // A control made with parent 0 counts as being on the screen. A control whose window could not
    // be made would therefore turn up in MadeIn(0), and the refusal tests rely on that.
    if (e["parent"].get<u64>() != parent) continue;
    if (kind && e["kind"] != kind) continue;
    made.push_back({e["kind"].get<std::string>(), e["x"].get<i32>(), e["y"].get<i32>(),
                    e["width"].get<i32>(), e["height"].get<i32>(), e["text"].get<std::string>()});
  }
  return made;
}

// The live text, unlike the text at creation that MadeIn returns.
std::string TextOf(Control control) { return shell_test::View(control).text; }

// The tool hid the control itself (its window being hidden hides it too).
bool HiddenByTool(Control control) {
  // Looks for a hide event naming this very control. It tells that a hide was asked for at some
  // time, so a control shown again afterwards would still count.
  for (const Json &e : testing_support::JournalOf("gui.hide"))
    if (e["control"].get<u64>() == control) return true;
  return false;
}

// Gives the tests a booted desktop machine. Tests that run a table boot again for each case with
// the model and board they need, because counts, handles and the journal of one case would
// otherwise reach into the next. Tests set their counts after Boot and before Build, since Boot
// starts from fresh state and Build reads them.
class DetailWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(kDesktopModel, kOtherBoard); }
  void TearDown() override { DropState(); }

  // Runs from TearDown and at the start of Boot, so what one case allocated is released both
  // between the cases of a loop and after the last one.
  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh machine of this model and board on a 1280 x 800 screen, with
  // the GUI, the window titles, the status window and the data log named;
  // gui, when given, is the fixture's GUI script.
  static void Boot(const char *model, const char *board, const Json &gui = nullptr) {
    // Everything not set here comes from the minimal fixture; cases add memory, fans, readers and
    // so on by writing to g after the boot.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    // The default argument is a null Json, and then the fixture gets no "gui" key at all. Refusal
    // tests pass a "failCreate" script here, which has to be in the fixture before the boot reads
    // it.
    if (!gui.is_null()) fixture["gui"] = gui;
    // Must come before the new boot, so that state of the previous machine is dropped while it is
    // still the current one.
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(model, board);
    // A fatal gtest failure leaves only the function it occurs in. This wrapper makes Boot stop as
    // well, and callers wrap Boot in the same way so that they don't go on with half a machine.
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    // This is a "WIN_" control on the screen before any test code runs, which is why later counts
    // of windows start at 1.
    g->statusWindow = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 234, 240, 812,
                                                   165, 0, "Status");
    testing_support::NameDataLog(kLogName);
  }

  // The detail window of picture id, built as LoadModulePicture builds it.
  static ModulePictureRecord *Build(i32 id, i32 state, const std::string &smallPicture = kSmall) {
    // The record lives in g, so the pointer returned is a view of the state the tool itself uses,
    // and a caller sees fields the tool fills in later.
    ModulePictureRecord *record = &g->modulePictures[id];
    record->pictureIndex = id;
    SetupHardwareConfigurationWindows(record, 4, smallPicture.c_str(), state);
    return record;
  }
};

// ---- The detail window's frame ------------------------------------------------------------

constexpr Rect kNoSeparator = {0, 0, 0, 0};

// One picture with its expected frame. The window rectangle is in screen coordinates; the
// separator, the button and verdictDetailY are relative to the window.
struct FrameCase {
  const char *name;
  i32 id;
  // Runs between Boot and Build, so it can change the counts, the board or the screen that the
  // size is worked out from.
  std::function<void()> setup;
  // Passed on to Build. In this table it matters for the hard drive, where 3 and 4 on the same
  // board give different heights.
  i32 state;
  Rect window;
  Rect separator;  // the 'GRPB' line under the verdict lines; kNoSeparator for none
  i32 closeButtonX, closeButtonY;
  i32 verdictDetailY;
};

// On 1280 x 800 with 81-pixel icons: the separator is the window's width
// less 129 wide, at the first row less 16; the OK button stands 98 from the
// right and 60 from the bottom.
TEST_F(DetailWindowsTest, EachPictureSizesItsWindowAndPlacesItsSeparatorAndButton) {
  // For pictures whose size follows from the booted machine alone.
  const auto none = [] {};
  // The inner lambda must capture n by value: it runs later, when the parameter of the outer one
  // is gone.
  const auto gpus = [](u32 n) { return [n] { g->gpuCount = n; }; };
  // The pointer is captured, not the text, which is enough because the callers pass string
  // literals. Only the first module gets a vendor, and that alone widens the window: 14 characters
  // keep 770, 15 give 920.
  const auto modules = [](u32 n, const char *vendor) {
    return [n, vendor] {
      g->memoryModuleCount = n;
      Set(g->memoryModules[0].vendor, vendor);
    };
  };
  // clang-format off
  const FrameCase cases[] = {
      {"a picture without rows keeps the first size", ePict_Speaker, none, 0,
       {340, 295, 600, 210}, kNoSeparator, 502, 150, 45},
      {"processor: + 420 by + 50", ePict_Processor, none, 0,
       {130, 270, 1020, 260}, {16, 66, 891, 4}, 922, 200, 45},
      {"two optical drives: + 150 by + 10 each + 50", ePict_OpticalDrive,
       [] { g->opticalDriveCount = 2; }, 0,
       {265, 260, 750, 280}, {16, 66, 621, 4}, 652, 220, 45},
      {"one hard drive: + 400 by + 10 + 50", ePict_HardDrive, [] { g->hardDriveCount = 1; }, 0,
       {140, 265, 1000, 270}, {16, 66, 871, 4}, 902, 210, 45},
      {"a second drive's room on a drive-check board above state 3", ePict_HardDrive,
       [] { g->hardDriveCount = 1; testing_support::SetMachineIds("TarNex3,1", kDriveCheckBoard); },
       4, {140, 75, 1000, 650}, {16, 446, 871, 4}, 902, 590, 45},
      {"no such room at state 3", ePict_HardDrive,
       [] { g->hardDriveCount = 1; testing_support::SetMachineIds("TarNex3,1", kDriveCheckBoard); },
       3, {140, 265, 1000, 270}, {16, 66, 871, 4}, 902, 210, 45},
      {"two memory modules: + 170 by + 150", ePict_Memory, modules(2, "Vek"), 0,
       {255, 220, 770, 360}, {16, 66, 641, 4}, 672, 300, 45},
      {"three modules: + 25 each + 125", ePict_Memory, modules(3, "Vek"), 0,
       {255, 195, 770, 410}, {16, 66, 641, 4}, 672, 350, 45},
      {"a 14-character vendor keeps the width", ePict_Memory, modules(1, "Vek Memory Ltd"), 0,
       {255, 220, 770, 360}, {16, 66, 641, 4}, 672, 300, 45},
      {"a 15-character vendor: + 150 more", ePict_Memory, modules(1, "Vek Memory Ltd."), 0,
       {180, 220, 920, 360}, {16, 66, 791, 4}, 822, 300, 45},
      {"logic board: + 100 by + 120, rows and detail lower", ePict_LogicBoard, none, 0,
       {290, 235, 700, 330}, {16, 106, 571, 4}, 602, 270, 60},
      {"logic board with its SD reader: + 130 more", ePict_LogicBoard,
       [] { testing_support::SetMachineIds(kPortableModel, kLargePanelBoard);
            // Both the board and this flag are needed for the room: 330 + 130 = 460 high, which
            // centres at y = (800 - 460) / 2 = 170.
            g->sdCardReader.present = 1; }, 0,
       {290, 170, 700, 460}, {16, 106, 571, 4}, 602, 400, 60},
      {"logic board on a card-reader board: no SD room", ePict_LogicBoard,
       [] { testing_support::SetMachineIds("Folvane5,1", kCardReaderBoard);
            // The same flag on this board adds nothing, because its reader has no rows in the
            // logic-board window: the height stays 330 and y is (800 - 330) / 2 = 235.
            g->sdCardReader.present = 1; }, 0,
       {290, 235, 700, 330}, {16, 106, 571, 4}, 602, 270, 60},
      {"two GPUs: + 300 by + 20 each + 50", ePict_GPU, gpus(2), 0,
       {190, 250, 900, 300}, {16, 66, 771, 4}, 802, 240, 45},
      {"fans: + 36 for each fan, missing and unexpected entry", ePict_FanMotor,
       [] { g->fanCount = 2; g->missingFanCount = 1; g->unexpectedFanCount = 1; }, 0,
       {340, 223, 600, 354}, {16, 66, 471, 4}, 502, 294, 45},
      {"Bluetooth: + 100, no separator", ePict_Bluetooth, none, 0,
       {290, 295, 700, 210}, kNoSeparator, 602, 150, 45},
      {"battery: 940 x 580, its rows at 135", ePict_Battery, none, 0,
       {170, 110, 940, 580}, {16, 119, 811, 4}, 842, 520, 45},
      {"adapter: + 316 by + 24, rows and detail lower", ePict_Adapter, none, 0,
       {182, 283, 916, 234}, {16, 106, 787, 4}, 818, 174, 60},
      {"one display: + 90", ePict_Display, [] { g->displayCount = 1; }, 0,
       {340, 250, 600, 300}, {16, 66, 471, 4}, 502, 240, 45},
      {"two displays: + 90 each and 50 more", ePict_Display, [] { g->displayCount = 2; }, 0,
       {340, 180, 600, 440}, {16, 66, 471, 4}, 502, 380, 45},
      {"a display-width board: + 40", ePict_Display,
       [] { g->displayCount = 1; testing_support::SetMachineIds(kDesktopModel, kDisplayWidthBoard); },
       0, {320, 250, 640, 300}, {16, 66, 511, 4}, 542, 240, 45},
      {"two Ethernet controllers: + 100 by + 25 each + 82", ePict_Ethernet,
       [] { g->ethernetCount = 2; }, 0,
       {290, 229, 700, 342}, {16, 66, 571, 4}, 602, 282, 45},
      {"SD card: + 100", ePict_SDCard, none, 0,
       {290, 295, 700, 210}, {16, 66, 571, 4}, 602, 150, 45},
      {"USB input keeps the first size", ePict_USBInput, none, 0,
       {340, 295, 600, 210}, {16, 66, 471, 4}, 502, 150, 45},
      // Kept on the screen.
      {"thirty GPUs are cut to the screen's height at y 0", ePict_GPU, gpus(30), 0,
       {190, 0, 900, 800}, {16, 66, 771, 4}, 802, 740, 45},
      {"a processor window on a screen 1000 wide is cut to it at x 0", ePict_Processor,
       [] { g->screenWidth = 1000; }, 0,
       {0, 270, 1000, 260}, {16, 66, 871, 4}, 902, 200, 45},
  };
  // clang-format on
  for (const FrameCase &c : cases) {
    // Adds the case name to a failure message; the checks below are shared by the whole table and
    // would not tell which picture failed.
    SCOPED_TRACE(c.name);
    // A new machine for each case, so that fan or GPU counts, machine ids and a changed screen
    // width don't carry over.
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    c.setup();
    // Sizes grow from 600 x 210 and the window is centred. The processor gives 600 + 420 = 1020 by
    // 210 + 50 = 260, at x = (1280 - 1020) / 2 = 130 and y = (800 - 260) / 2 = 270. A size past
    // the screen is cut first: thirty GPUs need 210 + 600 + 50 = 860, so the height becomes 800
    // and y becomes 0.
    const ModulePictureRecord *r = Build(c.id, c.state);
    EXPECT_EQ(
        (Rect{r->detailWindowX, r->detailWindowY, r->detailWindowWidth, r->detailWindowHeight}),
        c.window);
    // The record and the live window are checked separately: the record's rectangle is filled in
    // even when no window gets made, so it proves nothing about the control.
    const emu::ControlView window = shell_test::View(r->detailWindow);
    EXPECT_EQ((Rect{window.x, window.y, window.width, window.height}), c.window);
    EXPECT_EQ(window.text, g->moduleNames[c.id]);
    // Building a detail window doesn't show it.
    EXPECT_FALSE(window.visible);
    // The journal is used because the expected separator is relative to the window, while View
    // would add the window's own position.
    const std::vector<Made> separators = MadeIn(r->detailWindow, "GRPB");
    if (c.separator == kNoSeparator) {
      EXPECT_TRUE(separators.empty());
    } else {
      // Fatal, because the next line indexes the vector.
      ASSERT_EQ(separators.size(), 1u);
      const Made &s = separators[0];
      EXPECT_EQ((Rect{s.x, s.y, s.width, s.height}), c.separator);
    }
    // The record keeps the button's place relative to the window, worked out from the size after
    // any cut: for thirty GPUs y is 800 - 60 = 740, so the button stays inside the window.
    EXPECT_EQ(r->closeButtonX, c.closeButtonX);
    EXPECT_EQ(r->closeButtonY, c.closeButtonY);
    EXPECT_EQ(TextOf(r->closeButton), "OK");
    // View reports screen coordinates, so the window's position is added: the processor's button
    // is at 130 + 922 = 1052 and 270 + 200 = 470.
    const emu::ControlView button = shell_test::View(r->closeButton);
    EXPECT_EQ((Rect{button.x, button.y, button.width, button.height}),
              (Rect{c.window.x + c.closeButtonX, c.window.y + c.closeButtonY, 82, 28}));
    EXPECT_EQ(r->verdictDetailY, c.verdictDetailY);
    // The same width as the separator has where there is one: 891 for the processor's 1020.
    EXPECT_EQ(r->verdictDetailWidth, c.window.width - 129);
    // For these pictures the rows' parent is the window itself.
    EXPECT_EQ(r->contentArea, r->detailWindow);
    // The small picture in the top right corner, the two verdict lines.
    const std::vector<Made> pictures = MadeIn(r->detailWindow, "PICT");
    // The small picture is the first one made, so index 0 is it even where the window has further
    // pictures.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures[0], (Made{"PICT", c.window.width - 97, 16, 81, 84, kSmall}));
    // The upper verdict line is 97 less wide than the window, the same 97 by which the small
    // picture stands in from the right edge, being 81 wide with a margin of 16.
    EXPECT_EQ(shell_test::View(r->verdictLabel).width, c.window.width - 97);
    EXPECT_EQ(shell_test::View(r->verdictDetailLabel).y, c.window.y + c.verdictDetailY);
  }
}

TEST_F(DetailWindowsTest, TheBatteryWindowHasItsStatusLineUnderTheVerdictLines) {
  // The window is 940 x 580 at y = (800 - 580) / 2 = 110, which gives the status line its width of
  // 940 - 129 = 811.
  const ModulePictureRecord *r = Build(ePict_Battery, 0);
  const std::vector<Made> texts = MadeIn(r->detailWindow, "STAT");
  // The verdict lines, the status line, then twelve rows of label and value;
  // without a battery they start at the left.
  ASSERT_EQ(texts.size(), 27u);
  // Index 2 follows the two verdict lines. The text is empty at creation, and the line ends at 70
  // + 40 = 110, above the separator at 119 and the first row at 135.
  EXPECT_EQ(texts[2], Stat(16, 70, 811, 40, ""));
  EXPECT_EQ(texts[3], Stat(16, 135, 200, 20, "Battery Serial Number:"));
  // View gives screen coordinates, hence the window's 110 plus the line's own 70. It also proves
  // that batteryStatusLine holds this control.
  EXPECT_EQ(shell_test::View(g->batteryStatusLine).y, 110 + 70);
}

// ---- The sensor window ----------------------------------------------------------------------

TEST_F(DetailWindowsTest, TheSensorWindowFollowsItsCountsAndStaysOnTheScreen) {
  // a = 25 misc + 75; b = 25 (temperature + power, found and missing) + a +
  // 40; c = 25 (current + voltage, found and missing) + a + 105; the height
  // 210 + the larger, capped at the screen's height less 40.
  struct Counts {
    // The cases fill these by position, so the order here must match the tables below: a found
    // count is followed by its missing count, with misc alone in front.
    u32 misc, temperature, missingTemperature, power, missingPower, current, missingCurrent,
        voltage, missingVoltage;
  };
  // The inputs of one SizeSensorWindow call followed by its results. The counts by kind and the
  // totals are separate inputs, and some cases give 41 sensors with empty counts to test the cap
  // and the row step alone.
  struct Case {
    const char *name;
    Counts counts;
    // rowTotal and widest drive the width, the counts drive the height, and sensors takes part in
    // choosing the row step. With no sensors the result is a fixed 656 x 200.
    u32 sensors, rowTotal, widest;
    // The 900 and 901 cases mark one edge of the dense rows, the 430 and 429 cases the other: rows
    // drop to 20 when the height was capped and the screen is at most 900 high, shown here with 41
    // and 61 sensors; with 20 sensors they keep 25.
    u32 screenWidth, screenHeight;
    i32 width, height, rowStep, boxWidth;
  } const cases[] = {
      // clang-format off
      {"no sensors: 656 x 200", {}, 0, 0, 0, 1280, 800, 656, 200, 25, 142},
      {"b is larger: 210 + 265; two boxes and 112", {1, 4, 0, 1, 0, 1, 0, 1, 0}, 8, 8, 100,
       1280, 800, 596, 475, 25, 242},
      {"missing sensors count in their kinds: c is larger", {0, 2, 1, 0, 1, 2, 1, 1, 1}, 5, 9, 90,
       1280, 800, 576, 515, 25, 232},
      {"61 rows: the screen less 64 by 40, dense rows", {0, 61, 0, 0, 0, 0, 0, 0, 0}, 61, 61, 100,
       1280, 800, 1216, 760, 20, 242},
      {"825 high is capped at 760, not only past 840", {0, 20, 0, 0, 0, 0, 0, 0, 0}, 20, 20, 100,
       1280, 800, 596, 760, 25, 242},
      {"41 sensors capped on a 900 screen: rows of 20", {0, 41, 0, 0, 0, 0, 0, 0, 0}, 41, 41, 100,
       1280, 900, 596, 860, 20, 242},
      {"on a 901 screen the rows keep 25", {0, 41, 0, 0, 0, 0, 0, 0, 0}, 41, 41, 100,
       1280, 901, 596, 861, 25, 242},
      {"exactly the screen less 40 is no cap", {}, 41, 41, 100, 1280, 430, 596, 390, 25, 242},
      {"one pixel more is", {}, 41, 41, 100, 1280, 429, 596, 389, 20, 242},
      {"wide names are cut to the screen less 64", {0, 4, 0, 0, 0, 0, 0, 0, 0}, 4, 4, 600,
       1280, 800, 1216, 425, 25, 742},
      {"sensors without rows: 312", {0, 3, 0, 0, 0, 0, 0, 0, 0}, 3, 0, 100,
       1280, 800, 312, 400, 25, 242},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // No new boot is needed between these cases, because every field the table varies is written
    // again on each pass. For {1, 4, 0, 1, 0, 1, 0, 1, 0}: a = 25 + 75 = 100, b = 25 x 5 + 100 +
    // 40 = 265, c = 25 x 2 + 100 + 105 = 255, so the height is 210 + 265 = 475.
    g->miscSensorCount = c.counts.misc;
    g->temperatureSensorCount = c.counts.temperature;
    g->missingTemperatureCount = c.counts.missingTemperature;
    g->powerSensorCount = c.counts.power;
    g->missingPowerCount = c.counts.missingPower;
    g->currentSensorCount = c.counts.current;
    g->missingCurrentCount = c.counts.missingCurrent;
    g->voltageSensorCount = c.counts.voltage;
    g->missingVoltageCount = c.counts.missingVoltage;
    g->sensorCount = c.sensors;
    g->sensorRowTotal = c.rowTotal;
    g->widestSensorName = c.widest;
    g->screenWidth = c.screenWidth;
    g->screenHeight = c.screenHeight;
    i32 width = 0, height = 0;
    // The row step is the return value; width and height come back through the pointers, so this
    // call has to precede the checks below.
    EXPECT_EQ(SizeSensorWindow(&width, &height), c.rowStep);
    // Two boxes and 112: a widest name of 90 gives boxes of 232 and 2 x 232 + 112 = 576. A name of
    // 600 would give 2 x 742 + 112 = 1596, which is cut to 1280 - 64 = 1216.
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // The name width is kept as it is even when the window is cut to the screen, as the case of
    // 600 shows.
    EXPECT_EQ(g->sensorNameWidth, i32(c.widest));
    // The box is the name width plus 142 throughout the table, down to 142 when there are no
    // names.
    EXPECT_EQ(g->sensorBoxWidth, c.boxWidth);
  }
}

TEST_F(DetailWindowsTest, TheSensorWindowFramesItselfWithTheStarredOkButton) {
  // Checks the frame Build puts round the size that the previous test checks on its own.
  struct Case {
    const char *name;
    const char *model;
    u32 rowTotal;
    Rect window, separator;
    i32 closeButtonX, closeButtonY;
  } const cases[] = {
      {"61 rows on a desktop",
       kDesktopModel,
       61,
       {32, 20, 1216, 760},
       {16, 66, 1087, 4},
       1118,
       700},
      {"a portable without battery: the separator 28 lower",
       kPortableModel,
       1,
       {212, 205, 856, 390},
       {16, 94, 727, 4},
       758,
       330},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The model matters here: the portable's separator stands at 94 instead of 66.
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, kOtherBoard));
    // The counts by kind are left as booted. One row then gives the base height 210 + 75 + 105 =
    // 390, while 61 rows take the full 1216 x 760 all the same.
    g->sensorCount = c.rowTotal;
    g->sensorRowTotal = c.rowTotal;
    g->widestSensorName = 230;  // boxes of 372: 2 x 372 + 112 = 856
    const ModulePictureRecord *r = Build(ePict_Sensor, 0);
    EXPECT_EQ(
        (Rect{r->detailWindowX, r->detailWindowY, r->detailWindowWidth, r->detailWindowHeight}),
        c.window);
    // The separator is 4 high; the sensor kind boxes are 'GRPB's too.
    std::vector<Made> separators = MadeIn(r->detailWindow, "GRPB");
    // Done before counting: the boxes round the sensor kinds have the same kind in the journal and
    // would make the single-separator check fail.
    std::erase_if(separators, [](const Made &m) { return m.height != 4; });
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ((Rect{separators[0].x, separators[0].y, separators[0].width, separators[0].height}),
              c.separator);
    EXPECT_EQ(r->closeButtonX, c.closeButtonX);
    EXPECT_EQ(r->closeButtonY, c.closeButtonY);
    // The other detail windows have a plain "OK"; this one carries the stars as part of its text.
    EXPECT_EQ(TextOf(r->closeButton), "**OK");
  }
}

// ---- Saved variants, and a window the host refuses --------------------------------------------

TEST_F(DetailWindowsTest, TheBatteryAdapterAndSensorWindowsKeepHiddenVariantsOfTheirPicture) {
  // Each slot: empty (null), the shown picture, or a hidden variant's file.
  constexpr char kShown[] = "shown";
  // Pointers to members let one loop read the six slots by number. Their order is the order of the
  // slots array in each case, so a new slot must be added to both in the same place.
  constexpr Control ToolState::*kSlots[] = {
      &ToolState::batteryWindowRedPicture,   &ToolState::batteryWindowYellowPicture,
      &ToolState::batteryWindowGreenPicture, &ToolState::adapterWindowYellowPicture,
      &ToolState::adapterWindowGreenPicture, &ToolState::sensorWindowGreenPicture,
  };
  struct Case {
    const char *name;
    i32 id;
    const char *picture;
    u8 failuresShown;
    // All six are listed for each picture, so a variant that lands in a slot belonging to another
    // window is caught as well.
    const char *slots[6];
  } const cases[] = {
      {"battery shown yellow",
       ePict_Battery,
       "battery_100yellow.bmp",
       0,
       {"battery_100red.bmp", kShown, "battery_100green.bmp", nullptr, nullptr, nullptr}},
      {"adapter shown red: no red slot",
       ePict_Adapter,
       "adapter_100red.bmp",
       0,
       {nullptr, nullptr, nullptr, "adapter_100yellow.bmp", "adapter_100green.bmp", nullptr}},
      {"sensors shown red with failures shown",
       ePict_Sensor,
       "sensor_100red.bmp",
       1,
       {nullptr, nullptr, nullptr, nullptr, nullptr, "sensor_100green.bmp"}},
      {"sensors without failures shown",
       ePict_Sensor,
       "sensor_100red.bmp",
       0,
       {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    // Twice the usual 81. The variants must still measure 81 x 84, which is checked further down.
    g->iconWidth = 162;  // the variants in the window are "100" pictures all the same
    // The sensor window saves its green picture only with this flag set; without it the slot stays
    // 0.
    g->sensorFailuresShown = c.failuresShown;
    const std::string shownPath = InFolder(c.picture);
    // The path decides which colour counts as shown: that slot takes the window's own picture, and
    // the remaining colours are made as extra hidden controls.
    const ModulePictureRecord *r = Build(c.id, 0, shownPath);
    for (int slot = 0; slot < 6; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const Control held = g->*kSlots[slot];
      const char *expected = c.slots[slot];
      // Null is tested first, then the shown marker. The marker is compared by address, which
      // works because the table stores kShown itself and not a literal with the same letters.
      if (!expected) {
        EXPECT_EQ(held, 0u);
      } else if (expected == kShown) {
        // The slot shares the handle of the picture already in the window; no second control is
        // made for the colour being shown.
        EXPECT_EQ(held, r->detailPicture);
      } else {
        // Fatal, because a handle of 0 has no control to look at.
        ASSERT_NE(held, 0u);
        const emu::ControlView v = shell_test::View(held);
        EXPECT_EQ(v.text, InFolder(expected));
        EXPECT_EQ(v.parent, r->detailWindow);
        // The window's position is taken off to get the place inside it, which is the same corner
        // as the shown picture: switching colour needs a show and a hide but no move.
        EXPECT_EQ((Rect{v.x - r->detailWindowX, v.y - r->detailWindowY, v.width, v.height}),
                  (Rect{r->detailWindowWidth - 97, 16, 81, 84}));
        // Visibility alone would prove nothing, since the window round the picture is hidden too;
        // the hide must have been asked for on the picture.
        EXPECT_TRUE(HiddenByTool(held));
      }
    }
  }
}

TEST_F(DetailWindowsTest, AWindowTheHostRefusesTwiceGetsNoControlsButItsRowsLines) {
  // The logic board on the large-panel board, its SD reader present: the SD
  // rows' DATA lines go out from the logic board's builder.
  const Lines sdLines = {"DATA\tSD Board\t0\tMLB\tModel\tUnit_String\tSDXC Reader",
                         "DATA\tSD Board\t0\tMLB\tFirmware Version\tUnit_String\t1.0",
                         "DATA\tSD Board\t0\tMLB\tSerial Number\tUnit_String\t000000009833"};
  // The logic board's own lines come first; this machine has read nothing.
  // clang-format off
  const Lines boardLines = {
      "DATA\tLogic Board\t\tMLB\tSystem Volume\tUnit_String\tMuted\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tThunderbolt\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\t\tUnit_String\t\tUnit_String\tVek-94C1A0E37B25D6F8\tUnit_Int\t0\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\t\tUnit_String\t\tUnit_String\t1280x800",
      "DATA\tLogic Board\t\tMLB\tSystem Serial Number\tUnit_String",
      "DATA\tLogic Board\t\tMLB\tBoot ROM Version\tUnit_String\t\tUnit_String",
      "DATA\tLogic Board\t\tMLB\tHCU Version\tUnit_String",
      "DATA\tLogic Board\t\tMLB\tDorvane Model\tUnit_String\tFolvaneRix9,1",
      "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-94C1A0E37B25D6F8\tUnit_String",
      "DATA\tLogic Board\t\tMLB\tProcessor Vendor\tUnit_String",
      "DATA\tLogic Board\t\tMLB\tProcessor Model\tUnit_String\tIntel Core\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_String\t\tUnit_String\tn/a\tUnit_Int\t0\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tSpeed\tUnit_GHz\t0.0\tUnit_MHz\t0\tUnit_MHz+\t0",
      "DATA\tLogic Board\t\tchipSet\tn/a"};
  // clang-format on
  struct Case {
    const char *name;
    // How often creating a control with the window's title fails. One refusal is made good by a
    // second attempt, two use up both attempts.
    int refusals;
    bool window;
  } const cases[] = {
      {"refused once: made on the second call", 1, true},
      {"refused twice: nothing made", 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot(kPortableModel, kLargePanelBoard,
             {{"failCreate", {{{"text", "Logic Board"}, {"times", c.refusals}}}}}));
    // Set after Boot, which starts from fresh state. The flag makes the window 130 higher and
    // brings the three SD lines into the log.
    g->sdCardReader.present = 1;
    Set(g->sdCardReader.model, "SDXC Reader");
    Set(g->sdCardReader.firmwareVersion, "1.0");
    Set(g->sdCardReader.usbSerialNumber, "000000009833");
    // Counted before Build, so that the status window and whatever else the boot made don't
    // matter.
    const size_t onScreen = MadeIn(0).size();
    const ModulePictureRecord *r = Build(ePict_LogicBoard, 0);
    // A handle of 0 marks the refused window, and the three checks below follow it: the picture,
    // the verdict line and the button must not be made without their parent.
    EXPECT_EQ(r->detailWindow != 0, c.window);
    // Only the window itself joins the screen; nothing lands there without it.
    EXPECT_EQ(MadeIn(0).size(), onScreen + (c.window ? 1 : 0));
    EXPECT_EQ(r->detailPicture != 0, c.window);
    EXPECT_EQ(r->verdictLabel != 0, c.window);
    EXPECT_EQ(r->closeButton != 0, c.window);
    // Holds in both cases: without a window contentArea is 0 as well.
    EXPECT_EQ(r->contentArea, r->detailWindow);
    // The log is the same with and without the window, so the row builders must still be called
    // when there is nowhere to draw. Skipping them on a missing window would lose data from the
    // log.
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
              testing_support::With(boardLines, sdLines));
    // The record keeps its rectangle for the selection code.
    EXPECT_EQ(
        (Rect{r->detailWindowX, r->detailWindowY, r->detailWindowWidth, r->detailWindowHeight}),
        (Rect{290, 170, 700, 460}));
  }
}

// ---- The hardware and firmware panels ----------------------------------------------------------

// The right-hand column as the status window's layout leaves it.
void LayOutColumn(u32 width, u32 height, u8 small) {
  // Sets the layout fields FillInHwConfig starts from. It has to follow Boot, and has to run again
  // before another FillInHwConfig, because that call moves statusWindowY and configWindowY.
  g->screenWidth = width;
  g->screenHeight = height;
  g->smallScreen = small;
  // The cast keeps the subtraction signed. It gives 639 on a screen of 1280 and 383 on one of
  // 1024, the x of both panels.
  g->configWindowX = i32(width) - 641;
  g->statusWindowY = 30;
  // Just below the status window: 30 + 194 = 224.
  g->configWindowY = 224;
  g->statusWindowWidth = 609;
  g->statusWindowHeight = 194;
  g->configWindowWidth = 609;
  g->configWindowHeight = 119;
}

// What the machine reports for the panels.
struct PanelMachine {
  // The defaults describe a plain machine, and each case names just the fields that differ. The
  // length matters: 12 characters give windows 900 and 500 wide, the 14 of another case add 100 to
  // both.
  const char *serial = "VK0123456789";
  // A whole number of gigabytes: 6144 / 1024 is shown as "6 GB", while 6000 doesn't divide evenly
  // and is shown as "6000 MB".
  u32 memoryMB = 6144;
  // Decides the plural too: "(3 DIMMs)" against "(1 DIMM)".
  u32 modules = 3;
  // Shown as "n/a", as is an empty code.
  const char *configCode = "?";
  // Set to 1 it adds a grey icon to the firmware panel and a coloured one to the firmware window,
  // whose lines then move 22 to the right to make room for it: 16 to 38 and 170 to 192.
  u32 bootRomTooOld = 0;
};

void FillPanelMachine(const PanelMachine &m) {
  Set(g->systemSerialNumber, m.serial);
  g->totalMemoryMB = m.memoryMB;
  g->memoryModuleCount = m.modules;
  Set(g->logicBoardConfigCode, m.configCode);
  g->bootRomTooOld = m.bootRomTooOld;
  // Shown as "2.1 GHz".
  g->processorSpeedMHz = 2100;
  // With the names loaded, the override set below is what the processor rows show; a machine not
  // filled in this way logs "Intel Core" instead.
  g->marketingNamesLoaded = 1;
  Set(g->marketingNames.processorNameOverride, "Vek Core 7");
  Set(g->bootRomShortVersion, "FR91.0154.B08");
  Set(g->hcuVersion, "2.3f36");
}

struct PanelCase {
  // The panels and windows are in screen coordinates, while each list of lines is relative to the
  // panel or window it belongs to.
  const char *name;
  const char *board;
  u32 screenWidth, screenHeight;
  u8 small;
  PanelMachine machine;
  Made hwPanel;
  std::vector<Made> hwLines;
  Made fwPanel;
  std::vector<Made> fwLines;
  // The values FillInHwConfig leaves behind, not those LayOutColumn put in. They stay 194 apart,
  // the height of the status window: 181 + 194 = 375.
  i32 statusWindowY, configWindowY;
  Rect hwWindow, fwWindow;
  std::vector<Made> fwWindowLines;
};

TEST_F(DetailWindowsTest, ThePanelsShowTheMachineAndOpenTheirSpecificationWindows) {
  // The rectangle comes straight from LayOutColumn: x = 1280 - 641, with the status window's y and
  // size.
  const Made panel2 = {"PICT", 639, 30, 609, 194, InFolder("LargeHWSpec2.bmp")};
  // Stands 32 below the configWindowY of 224 that LayOutColumn sets, in the same column and 119
  // high.
  const Made firmwarePanel = {"PICT", 639, 256, 609, 119, InFolder("FirmwareSpec.bmp")};
  const std::vector<Made> fwLines = {Stat(250, 55, 400, 20, "FR91.0154.B08"),
                                     Stat(250, 77, 400, 20, "2.3f36")};
  const std::vector<Made> fwWindowLines = {
      Stat(16, 16, 160, 20, "Boot ROM Version:"), Stat(16, 37, 130, 20, "HCU Version:"),
      Stat(170, 16, 400, 20, "FR91.0154.B08"), Stat(170, 38, 400, 20, "2.3f36")};
  // clang-format off
  const PanelCase cases[] = {
      {"whole gigabytes and an unread configuration code", kOtherBoard, 1280, 800, 0, {},
       panel2,
       {Stat(250, 55, 400, 20, "VK0123456789"), Stat(250, 76, 400, 20, "Sheltra name not found"),
        Stat(250, 97, 400, 20, "Vek Core 7"), Stat(250, 118, 400, 20, "2.1 GHz"),
        Stat(250, 139, 400, 20, "6 GB (3 DIMMs)"), Stat(250, 160, 400, 20, "n/a")},
       firmwarePanel, fwLines, 181, 375, {190, 200, 900, 400}, {390, 250, 500, 300},
       fwWindowLines},
      {"megabytes of one module and a serial number of 14", kOtherBoard, 1280, 800, 0,
       {.serial = "VK0123456789AB", .memoryMB = 6000, .modules = 1, .configCode = "DE12"},
       panel2,
       {Stat(250, 55, 400, 20, "VK0123456789AB"), Stat(250, 76, 400, 20, "Sheltra name not found"),
        Stat(250, 97, 400, 20, "Vek Core 7"), Stat(250, 118, 400, 20, "2.1 GHz"),
        Stat(250, 139, 400, 20, "6000 MB (1 DIMM)"), Stat(250, 160, 400, 20, "DE12")},
       firmwarePanel, fwLines, 181, 375, {140, 200, 1000, 400}, {340, 250, 600, 300},
       fwWindowLines},
      {"the large panel: from 45, the model 300 x 40 and 16 lower after it", kLargePanelBoard,
       1280, 800, 0, {.memoryMB = 8192, .modules = 2, .configCode = "DE12"},
       {"PICT", 639, 30, 609, 194, InFolder("LargeHWSpec3.bmp")},
       {Stat(250, 45, 400, 20, "VK0123456789"),
        Stat(250, 66, 300, 40, "Folvane Pro (15-inch, Mid 2012)"),
        Stat(250, 103, 400, 20, "Vek Core 7"), Stat(250, 124, 400, 20, "2.1 GHz"),
        Stat(250, 145, 400, 20, "8 GB (2 DIMMs)"), Stat(250, 166, 400, 20, "DE12")},
       firmwarePanel, fwLines, 181, 375, {190, 200, 900, 400}, {390, 250, 500, 300},
       fwWindowLines},
      {"a small screen: the firmware panel and both fields 30 higher", kOtherBoard, 1024, 700, 1,
       {.configCode = ""},
       {"PICT", 383, 30, 609, 194, InFolder("LargeHWSpec2.bmp")},
       {Stat(250, 55, 400, 20, "VK0123456789"), Stat(250, 76, 400, 20, "Sheltra name not found"),
        Stat(250, 97, 400, 20, "Vek Core 7"), Stat(250, 118, 400, 20, "2.1 GHz"),
        Stat(250, 139, 400, 20, "6 GB (3 DIMMs)"), Stat(250, 160, 400, 20, "n/a")},
       {"PICT", 383, 226, 609, 119, InFolder("FirmwareSpec.bmp")}, fwLines, 121, 315,
       {62, 150, 900, 400}, {262, 200, 500, 300}, fwWindowLines},
      {"an old boot ROM: the grey icon on the panel, the window's lines 22 right", kOtherBoard,
       1280, 800, 0, {.bootRomTooOld = 1},
       panel2,
       {Stat(250, 55, 400, 20, "VK0123456789"), Stat(250, 76, 400, 20, "Sheltra name not found"),
        Stat(250, 97, 400, 20, "Vek Core 7"), Stat(250, 118, 400, 20, "2.1 GHz"),
        Stat(250, 139, 400, 20, "6 GB (3 DIMMs)"), Stat(250, 160, 400, 20, "n/a")},
       firmwarePanel,
       {{"PICT", 50, 55, 18, 18, InFolder("warningGrey.bmp")},
        Stat(250, 55, 400, 20, "FR91.0154.B08"), Stat(250, 77, 400, 20, "2.3f36")},
       181, 375, {190, 200, 900, 400}, {390, 250, 500, 300},
       {Stat(38, 16, 160, 20, "Boot ROM Version:"), Stat(38, 37, 130, 20, "HCU Version:"),
        {"PICT", 16, 16, 18, 18, InFolder("warning.bmp")},
        Stat(192, 16, 400, 20, "FR91.0154.B08"), Stat(192, 38, 400, 20, "2.3f36")}},
  };
  // clang-format on
  for (const PanelCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The model is the same for the whole table; the large panel comes from the board alone.
    ASSERT_NO_FATAL_FAILURE(Boot(kPortableModel, c.board));
    LayOutColumn(c.screenWidth, c.screenHeight, c.small);
    FillPanelMachine(c.machine);
    // Makes the two panels with their lines, then the two hidden windows, and moves the status
    // window's fields. It reads what the two calls above it have set, so it comes last.
    FillInHwConfig();

    // The panels on the screen with their lines.
    const std::vector<Made> pictures = MadeIn(0, "PICT");
    // Fatal, because both entries are indexed; the hardware panel is made before the firmware
    // panel.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], c.hwPanel);
    EXPECT_EQ(pictures[1], c.fwPanel);
    // On the usual panel the lines are 21 apart from 55. On the large one they start at 45, and
    // the model's taller field pushes the rest down by 16: 66 + 21 + 16 = 103.
    EXPECT_EQ(MadeIn(g->hwPanel), c.hwLines);
    // The grey icon comes first in the list where there is one, because it is made before the
    // version lines.
    EXPECT_EQ(MadeIn(g->fwPanel), c.fwLines);
    // The panels are on view at once, while the windows checked below stay hidden.
    EXPECT_TRUE(shell_test::View(g->hwPanel).visible);
    EXPECT_TRUE(shell_test::View(g->fwPanel).visible);
    EXPECT_EQ(g->configValueX, 250);
    EXPECT_EQ(g->statusWindowY, c.statusWindowY);
    EXPECT_EQ(g->configWindowY, c.configWindowY);

    // Record 25: the hardware window, its serial number and OK button.
    const ModulePictureRecord &hw = g->modulePictures[ePict_HWSpecificationWindow];
    EXPECT_STREQ(hw.pictureName, "Hardware Configuration");
    // The panel itself serves as the record's picture, which ties each panel to its window.
    EXPECT_EQ(hw.picture, g->hwPanel);
    EXPECT_EQ(hw.pictureIndex, 25);
    const emu::ControlView hwWindow = shell_test::View(hw.detailWindow);
    EXPECT_EQ((Rect{hwWindow.x, hwWindow.y, hwWindow.width, hwWindow.height}), c.hwWindow);
    // Record and live window must agree here as for the detail windows: 900 x 400 centred on 1280
    // x 800 is (190, 200).
    EXPECT_EQ(
        (Rect{hw.detailWindowX, hw.detailWindowY, hw.detailWindowWidth, hw.detailWindowHeight}),
        c.hwWindow);
    EXPECT_EQ(hwWindow.text, "Hardware Specifications");
    EXPECT_FALSE(hwWindow.visible);
    const std::vector<Made> hwTexts = MadeIn(hw.detailWindow, "STAT");
    ASSERT_EQ(hwTexts.size(), 2u);
    EXPECT_EQ(hwTexts[0], Stat(16, 36, 200, 30, "System Serial Number:"));
    // The field stays 180 wide for the longer serial number too, although the window grows.
    EXPECT_EQ(hwTexts[1], Stat(216, 36, 180, 30, c.machine.serial));
    const emu::ControlView hwButton = shell_test::View(hw.closeButton);
    EXPECT_EQ(hwButton.text, "OK");
    // 98 from the right as in the detail windows, but 44 from the bottom instead of 60: 400 - 44 =
    // 356.
    EXPECT_EQ((Rect{hwButton.x, hwButton.y, hwButton.width, hwButton.height}),
              (Rect{c.hwWindow.x + c.hwWindow.width - 98, c.hwWindow.y + 356, 82, 28}));

    // Record 26: the firmware window with its labelled lines.
    const ModulePictureRecord &fw = g->modulePictures[ePict_FWSpecificationWindow];
    EXPECT_STREQ(fw.pictureName, "Firmware Configuration");
    EXPECT_EQ(fw.picture, g->fwPanel);
    EXPECT_EQ(fw.pictureIndex, 26);
    const emu::ControlView fwWindow = shell_test::View(fw.detailWindow);
    EXPECT_EQ((Rect{fwWindow.x, fwWindow.y, fwWindow.width, fwWindow.height}), c.fwWindow);
    EXPECT_EQ(fwWindow.text, "Firmware Specifications");
    EXPECT_FALSE(fwWindow.visible);
    // Taken without a kind, so that the icon's place among the text lines is checked along with
    // them.
    std::vector<Made> fwWindowLines = MadeIn(fw.detailWindow);
    ASSERT_FALSE(fwWindowLines.empty());
    // The button is made last; it is checked by kind and removed so that the rest can be compared
    // in one go.
    EXPECT_EQ(fwWindowLines.back().kind, "BTTN");  // the OK button's ring
    fwWindowLines.pop_back();
    EXPECT_EQ(fwWindowLines, c.fwWindowLines);
    const emu::ControlView fwButton = shell_test::View(fw.closeButton);
    EXPECT_EQ(fwButton.text, "OK");
    // 44 from the bottom again: 300 - 44 = 256.
    EXPECT_EQ((Rect{fwButton.x, fwButton.y, fwButton.width, fwButton.height}),
              (Rect{c.fwWindow.x + c.fwWindow.width - 98, c.fwWindow.y + 256, 82, 28}));
  }
}

TEST_F(DetailWindowsTest, ARefusedSpecificationWindowEndsThePanelsAfterALineAndTenSeconds) {
  // The failure is scripted by window title, so each window can be refused alone, once or twice.
  struct Case {
    const char *name;
    const char *refused;
    int times;
    const char *line;  // "" for none
    // In milliseconds, and on the virtual clock, so the test itself doesn't wait for them.
    u64 pause;
    bool hwWindow, fwWindow;
  } const cases[] = {
      {"the hardware window refused once is made on the retry", "Hardware Specifications", 1, "", 0,
       true, true},
      {"the hardware window refused twice: no firmware window either", "Hardware Specifications", 2,
       "Couldn't create HW Specification window", 10000, false, false},
      {"the firmware window refused twice", "Firmware Specifications", 2,
       "Couldn't create FW Specification window", 10000, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard,
                                 {{"failCreate", {{{"text", c.refused}, {"times", c.times}}}}}));
    LayOutColumn(1280, 800, 0);
    FillPanelMachine({});
    // Taken after the boot, so that time the boot may have used doesn't count as part of the
    // pause.
    const u64 before = emu::State().virtualMillis;
    FillInHwConfig();
    EXPECT_EQ(emu::State().virtualMillis - before, c.pause);
    // Compares the full list of matching lines, so a second message, or one from a refusal that
    // the retry made good, would fail as well.
    EXPECT_EQ(shell_test::ConsoleContaining("Specification window"),
              *c.line ? Lines{c.line} : Lines{});
    // Both panels stand whatever becomes of the windows.
    EXPECT_EQ(MadeIn(g->hwPanel).size(), 6u);
    EXPECT_EQ(MadeIn(g->fwPanel).size(), 2u);
    const ModulePictureRecord &hw = g->modulePictures[ePict_HWSpecificationWindow];
    const ModulePictureRecord &fw = g->modulePictures[ePict_FWSpecificationWindow];
    // The picture is set whether or not the window could be made.
    EXPECT_EQ(hw.picture, g->hwPanel);
    // Window and button go together: a refused window must leave no button behind.
    EXPECT_EQ(hw.detailWindow != 0, c.hwWindow);
    EXPECT_EQ(hw.closeButton != 0, c.hwWindow);
    EXPECT_EQ(fw.detailWindow != 0, c.fwWindow);
    EXPECT_EQ(fw.closeButton != 0, c.fwWindow);
    // The flags count as 0 or 1, so with the hardware window refused just the status window is
    // left.
    EXPECT_EQ(MadeIn(0, "WIN_").size(), 1u + c.hwWindow + c.fwWindow);  // with "Status"
    // After a failed hardware window the second record isn't touched and keeps index 0. When the
    // firmware window itself fails, the index has been set already.
    EXPECT_EQ(fw.pictureIndex, c.hwWindow ? 26 : 0);
  }
}

TEST_F(DetailWindowsTest, APanelRefusedTwiceLeavesNoneOfItsLinesOnTheScreen) {
  struct Case {
    const char *name;
    const char *refused;
    bool hwPanel, fwPanel;
  } const cases[] = {
      {"the hardware panel", "LargeHWSpec2.bmp", false, true},
      {"the firmware panel", "FirmwareSpec.bmp", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        Boot(kDesktopModel, kOtherBoard,
             {{"failCreate", {{{"text", InFolder(c.refused)}, {"times", 2}}}}}));
    LayOutColumn(1280, 800, 0);
    FillPanelMachine({.bootRomTooOld = 1});  // the firmware panel's icon too
    // Kept so that controls from the boot can be cut off the front of the later list, which works
    // because the journal keeps the order of creation.
    const std::vector<Made> before = MadeIn(0);
    FillInHwConfig();
    EXPECT_EQ(g->hwPanel != 0, c.hwPanel);
    EXPECT_EQ(g->fwPanel != 0, c.fwPanel);
    // On the screen: the panel made and the two windows, nothing else.
    std::vector<Made> made = MadeIn(0);
    made.erase(made.begin(), made.begin() + before.size());
    // One panel and two windows. Lines made for the refused panel would have parent 0, count as
    // being on the screen and make this more than three.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].kind, "PICT");
    EXPECT_EQ(made[1].kind, "WIN_");
    EXPECT_EQ(made[2].kind, "WIN_");
    if (c.hwPanel) {
      EXPECT_EQ(MadeIn(g->hwPanel).size(), 6u);
    }
    if (c.fwPanel) {
      // Two version lines and the grey icon, since the boot ROM is marked as too old here.
      EXPECT_EQ(MadeIn(g->fwPanel).size(), 3u);
    }
    // The look-up of the model name and the windows go on.
    EXPECT_STREQ(g->servicePlanName, "Sheltra name not found");
    EXPECT_NE(g->modulePictures[ePict_HWSpecificationWindow].detailWindow, 0u);
    EXPECT_NE(g->modulePictures[ePict_FWSpecificationWindow].detailWindow, 0u);
    // The status window moves down as far as it does when both panels are made.
    EXPECT_EQ(g->statusWindowY, 181);
  }
}

// ---- Logic-board and SD-board rows --------------------------------------------------------------

// A window of its own for the rows: 600 x 460 at (340, 170).
ModulePictureRecord *RowsRecord() {
  // Uses the logic board's own slot, emptied first, so the row builders can be called directly,
  // without the verdict lines, picture and button that Build would add. MadeIn on this window then
  // returns the rows and nothing else.
  ModulePictureRecord *record = &g->modulePictures[ePict_LogicBoard];
  *record = {};
  record->detailWindow =
      gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 340, 170, 600, 460, 0, "Rows");
  return record;
}

void FillLogicBoard() {
  // One value for each row of the logic-board window. It needs a booted machine, and cases that
  // want an unread value overwrite it afterwards.
  Set(g->processorVendor, "GenuineIntel");
  g->marketingNamesLoaded = 1;
  Set(g->marketingNames.processorNameOverride, "Vek Core 7");
  g->processorSpeedMHz = 2100;
  Set(g->logicBoardSerial, "C02LB0123DE12");
  Set(g->logicBoardConfigCode, "DE12");
  Set(g->systemSerialNumber, "VK0123456789");
  Set(g->bootRomShortVersion, "FR91.0154.B08");
  Set(g->hcuVersion, "2.3f36");
}

void FillReader(const char *model, const char *firmware, const char *serial) {
  // Without this flag the other three values have no effect on the logic-board window, which
  // leaves the SD rows out.
  g->sdCardReader.present = 1;
  Set(g->sdCardReader.model, model);
  Set(g->sdCardReader.firmwareVersion, firmware);
  Set(g->sdCardReader.usbSerialNumber, serial);
}

// The eight logic-board rows from y: label at 16, value at 320, 25 apart.
std::vector<Made> LogicBoardRows(i32 y, const char *config, const char *serial) {
  // Label and value alternate, as they are made. From y = 122 the last row is at 122 + 175 = 297,
  // so SD rows that follow start at 322.
  return {Stat(16, y, 200, 20, "Processor Vendor:"),
          Stat(320, y, 200, 20, "GenuineIntel"),
          Stat(16, y + 25, 200, 20, "Processor Model:"),
          Stat(320, y + 25, 200, 20, "Vek Core 7"),
          Stat(16, y + 50, 200, 20, "Processor Speed (GHz):"),
          Stat(320, y + 50, 350, 20, "2.1"),
          Stat(16, y + 75, 300, 20, "Logic Board Serial Number:"),
          Stat(320, y + 75, 250, 20, "C02LB0123DE12"),
          Stat(16, y + 100, 200, 20, "MLB Config (EEE/EEEE):"),
          Stat(320, y + 100, 250, 20, config),
          Stat(16, y + 125, 200, 20, "System Serial Number:"),
          Stat(320, y + 125, 250, 20, serial),
          Stat(16, y + 150, 200, 20, "Boot ROM Version:"),
          Stat(320, y + 150, 350, 20, "FR91.0154.B08"),
          Stat(16, y + 175, 200, 20, "HCU Version:"),
          Stat(320, y + 175, 200, 20, "2.3f36")};
}

// The logic board's DATA lines of the FillLogicBoard machine.
Lines FilledBoardLines(const std::string &model, const std::string &board,
                       const std::string &config, const std::string &serial) {
  // The values are given as the log has them, not as the window shows them: an unread code or
  // serial number is empty here and "n/a" in the rows. An empty value inside a line leaves two
  // tabs together, while one at the end leaves no tab, hence the test on serial.
  const std::string head = "DATA\tLogic Board\t\tMLB\t";
  return {
      head + "System Volume\tUnit_String\tMuted\tUnit_Int\t0",
      head + "Thunderbolt\tUnit_Int\t0",
      head + "Server Bit\tUnit_Int\t0",
      head + "Sheltra Name\tUnit_String\t\tUnit_String\t" + config + "\tUnit_String\t" + board +
          "\tUnit_Int\t0\tUnit_Int\t2100",
      head + "MLB Config\tUnit_String\t" + config +
          "\tUnit_String\tC02LB0123DE12\tUnit_String\t1280x800",
      head + "System Serial Number\tUnit_String" + (serial.empty() ? "" : "\t" + serial),
      head + "Boot ROM Version\tUnit_String\t\tUnit_String\tFR91.0154.B08",
      head + "HCU Version\tUnit_String\t2.3f36",
      head + "Dorvane Model\tUnit_String\t" + model,
      head + "Dorvane Board-ID\tUnit_String\t" + board + "\tUnit_String",
      head + "Processor Vendor\tUnit_String\tGenuineIntel",
      head +
          "Processor Model\tUnit_String\tVek Core 7\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_"
          "String\t\tUnit_String\tn/a\tUnit_Int\t0\tUnit_Int\t0",
      head + "Speed\tUnit_GHz\t2.1\tUnit_MHz\t0\tUnit_MHz+\t2100",
      "DATA\tLogic Board\t\tchipSet\tn/a"};
}

// Takes the first list by value and appends to that copy, so the caller's list is unchanged. It
// joins controls; testing_support::With is used for log lines.
std::vector<Made> With(std::vector<Made> rows, const std::vector<Made> &more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// The three SD rows from y with the values shown.
std::vector<Made> SdRows(i32 y, const char *model, const char *firmware, const char *serial) {
  // The values are those shown, so a caller passes "n/a" for an empty or unread one. The rows span
  // 50 from y, from 322 to 372 on the logic board.
  return {Stat(16, y, 200, 20, "SD Board Model:"),
          Stat(320, y, 200, 20, model),
          Stat(16, y + 25, 220, 20, "SD Board Firmware Version:"),
          Stat(320, y + 25, 200, 20, firmware),
          Stat(16, y + 50, 200, 20, "SD Board Serial Number:"),
          Stat(320, y + 50, 300, 20, serial)};
}

TEST_F(DetailWindowsTest, TheLogicBoardRowsShowTheBoardAndItsReaderOnTheBoard) {
  // "MLB" is the place logged when the rows come from the logic board's window; the same reader
  // logs "Card" from the SD window.
  const Lines mlbLines = {"DATA\tSD Board\t0\tMLB\tModel\tUnit_String\tSDXC Reader",
                          "DATA\tSD Board\t0\tMLB\tFirmware Version\tUnit_String\t1.02",
                          "DATA\tSD Board\t0\tMLB\tSerial Number\tUnit_String\t000000009833"};
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    // Runs after FillLogicBoard, so it can blank single values or add a reader.
    std::function<void()> setup;
    std::vector<Made> rows;
    Lines lines;
  } const cases[] = {
      // clang-format off
      {"a board without reader", kDesktopModel, kOtherBoard, [] {},
       LogicBoardRows(122, "DE12", "VK0123456789"),
       FilledBoardLines(kDesktopModel, kOtherBoard, "DE12", "VK0123456789")},
      {"unread configuration code and serial number show n/a", kDesktopModel, kOtherBoard,
       [] { Set(g->logicBoardConfigCode, "?"); Set(g->systemSerialNumber, ""); },
       LogicBoardRows(122, "n/a", "n/a"), FilledBoardLines(kDesktopModel, kOtherBoard, "", "")},
      {"the reader on the logic board: its rows follow, its lines say MLB", kPortableModel,
       kLargePanelBoard, [] { FillReader("SDXC Reader", "1.02", "000000009833"); },
       With(LogicBoardRows(122, "DE12", "VK0123456789"),
            SdRows(322, "SDXC Reader", "1.02", "000000009833")),
       testing_support::With(
           FilledBoardLines(kPortableModel, kLargePanelBoard, "DE12", "VK0123456789"), mlbLines)},
      {"a reader on its own card: no SD rows here", "Folvane5,1", kCardReaderBoard,
       [] { FillReader("SDXC Reader", "1.02", "000000009833"); },
       LogicBoardRows(122, "DE12", "VK0123456789"),
       FilledBoardLines("Folvane5,1", kCardReaderBoard, "DE12", "VK0123456789")},
      {"a reader not found on a board that has one: no SD rows", kPortableModel,
       kLargePanelBoard, [] {}, LogicBoardRows(122, "DE12", "VK0123456789"),
       FilledBoardLines(kPortableModel, kLargePanelBoard, "DE12", "VK0123456789")},
      // clang-format on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    FillLogicBoard();
    c.setup();
    ModulePictureRecord *record = RowsRecord();
    // The second argument is the y of the first row, the 122 that LogicBoardRows is given.
    AddLogicBoard_HWConfig(record, 122, 0);
    // The whole list is compared, so SD rows appearing where none belong fail as surely as missing
    // ones. They need both a board with the reader on it and a reader that was found.
    EXPECT_EQ(MadeIn(record->detailWindow), c.rows);
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), c.lines);
  }
}

TEST_F(DetailWindowsTest, AFullHeightWindowStartsItsRowsTenHigher) {
  // The logic board's window is 330 high; its rows start at 82 + 40.
  struct Case {
    const char *name;
    // The height is 210 + 120 = 330. On a screen of 370 that equals 370 - 40 and the rows move up
    // to 112; on 371 the limit is 331 and they stay at 122.
    u32 screenHeight;
    i32 firstRow;
  } const cases[] = {
      {"330 is the screen less 40", 370, 112},
      {"a screen one higher", 371, 122},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    FillLogicBoard();
    // Set between Boot and Build, because Build works out the row position from it.
    g->screenHeight = c.screenHeight;
    const ModulePictureRecord *r = Build(ePict_LogicBoard, 0);
    const std::vector<Made> texts = MadeIn(r->detailWindow, "STAT");
    ASSERT_GE(texts.size(), 3u);  // the two verdict lines, then the rows
    EXPECT_EQ(texts[2], Stat(16, c.firstRow, 200, 20, "Processor Vendor:"));
    const std::vector<Made> separators = MadeIn(r->detailWindow, "GRPB");
    ASSERT_EQ(separators.size(), 1u);
    // The separator doesn't follow the rows: it stays at 106 in both cases, so the gap to the
    // first row shrinks from 16 to 6.
    EXPECT_EQ(separators[0].y, 106);
  }
}

TEST_F(DetailWindowsTest, TheSdWindowShowsTheReaderAndLogsItByWhereItSits) {
  // The lines depend on where the reader sits and on which window writes them: a reader on the
  // logic board logs these from the SD window, one on its own card logs nothing from it.
  const Lines cardLines = {"DATA\tSD Board\t0\tCard\tModel\tUnit_String\tSDXC Reader",
                           "DATA\tSD Board\t0\tCard\tFirmware Version\tUnit_String\t1.02",
                           "DATA\tSD Board\t0\tCard\tSerial Number\tUnit_String\t000000009833"};
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    // Given as the reader reports them. An empty text and one starting with "?" both become "n/a"
    // in the row and an empty value in the log.
    const char *readerModel, *firmware, *serial;
    std::vector<Made> rows;
    Lines lines;
  } const cases[] = {
      // clang-format off
      {"a reader on the logic board logs Card from its own window", kPortableModel,
       kLargePanelBoard, "SDXC Reader", "1.02", "000000009833",
       SdRows(82, "SDXC Reader", "1.02", "000000009833"), cardLines},
      {"a reader on its own card logs nothing", "Folvane5,1", kCardReaderBoard,
       "SDXC Reader", "1.02", "000000009833",
       SdRows(82, "SDXC Reader", "1.02", "000000009833"), {}},
      {"empty and unread values show n/a; the lines carry them as read", kPortableModel,
       kLargePanelBoard, "", "?unread", "000000009833",
       SdRows(82, "n/a", "n/a", "000000009833"),
       {"DATA\tSD Board\t0\tCard\tModel\tUnit_String",
        "DATA\tSD Board\t0\tCard\tFirmware Version\tUnit_String",
        "DATA\tSD Board\t0\tCard\tSerial Number\tUnit_String\t000000009833"}},
      {"a PelmarVI model shows its model row only", kPortableModel, kLargePanelBoard,
       "PelmarVI Reader", "1.02", "000000009833",
       {Stat(16, 82, 200, 20, "SD Board Model:"), Stat(320, 82, 200, 20, "PelmarVI Reader")},
       {"DATA\tSD Board\t0\tCard\tModel\tUnit_String\tPelmarVI Reader",
        "DATA\tSD Board\t0\tCard\tFirmware Version\tUnit_String\t1.02",
        "DATA\tSD Board\t0\tCard\tSerial Number\tUnit_String\t000000009833"}},
      {"PelmarV is not such a model", kPortableModel, kLargePanelBoard,
       "PelmarV", "1.02", "000000009833",
       SdRows(82, "PelmarV", "1.02", "000000009833"),
       {"DATA\tSD Board\t0\tCard\tModel\tUnit_String\tPelmarV",
        "DATA\tSD Board\t0\tCard\tFirmware Version\tUnit_String\t1.02",
        "DATA\tSD Board\t0\tCard\tSerial Number\tUnit_String\t000000009833"}},
      // clang-format on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    // After Boot, which clears the reader, and before Build, which shows and logs it.
    FillReader(c.readerModel, c.firmware, c.serial);
    const ModulePictureRecord *r = Build(ePict_SDCard, 0);
    std::vector<Made> rows = MadeIn(r->detailWindow, "STAT");
    // Fatal, because erasing two entries from a shorter list would run past its end.
    ASSERT_GE(rows.size(), 2u);
    rows.erase(rows.begin(), rows.begin() + 2);  // the verdict lines
    // For the PelmarVI reader the window stops after the model row, though the log still gets all
    // three lines; "PelmarV" falls short of the name tested for and shows the three rows.
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), c.lines);
    // Written in capture-and-write mode, then back to writing only.
    EXPECT_EQ(testing_support::UnpaddedCapturedLines(), c.lines);
    // Left at another value, this mode would go on to affect lines written after the window was
    // built.
    EXPECT_EQ(g->logCaptureMode, 0u);
  }
}

// ---- Host texts that fill their fields
// -------------------------------------------------------------

TEST_F(DetailWindowsTest, HostTextsThatFillTheirFieldsStayInTheirControls) {
  // A run of one letter makes a shortened or overrun text easy to tell: neither would equal the
  // 255 letters.
  const std::string longText(255, 'W');
  struct Case {
    const char *name;
    // Puts the long text into one field of a machine that is otherwise filled in.
    std::function<void(const char *)> setup;
    // Builds the windows that show the field and returns their controls, so one loop can check
    // fields shown in different places.
    std::function<std::vector<Made>()> build;
    size_t controls;  // those that show the whole text
  } const cases[] = {
      {"the serial number on the panel, the hardware window and the logic board",
       [](const char *text) { Set(g->systemSerialNumber, text); },
       [] {
         // FillInHwConfig needs the column's layout first; Boot alone doesn't set it up for the
         // panels.
         LayOutColumn(1280, 800, 0);
         FillInHwConfig();
         // The logic board's rows show the same serial number, so they are built after the panels
         // and their controls added to the list.
         ModulePictureRecord *record = RowsRecord();
         AddLogicBoard_HWConfig(record, 122, 0);
         return With(With(MadeIn(g->hwPanel),
                          MadeIn(g->modulePictures[ePict_HWSpecificationWindow].detailWindow)),
                     MadeIn(record->detailWindow));
       },
       3},
      {"the processor vendor", [](const char *text) { Set(g->processorVendor, text); },
       [] {
         ModulePictureRecord *record = RowsRecord();
         AddLogicBoard_HWConfig(record, 122, 0);
         return MadeIn(record->detailWindow);
       },
       1},
      {"the SD board's model", [](const char *text) { FillReader(text, "1.02", "000000009833"); },
       [] {
         ModulePictureRecord *record = RowsRecord();
         // Called directly, so the list holds the SD rows without the verdict lines of a full
         // window.
         AddSDCard_HWConfig(record, 82, 0, 0);
         return MadeIn(record->detailWindow);
       },
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kPortableModel, kLargePanelBoard));
    // Comes before the case's own setup, which would otherwise have its long text overwritten by
    // the usual values.
    FillLogicBoard();
    c.setup(longText.c_str());
    size_t shown = 0;
    // Adds 1 for each exact match, so a text cut short lowers the count. The serial number gives
    // 3: the panel, the hardware window and the logic-board row.
    for (const Made &m : c.build()) shown += m.text == longText;
    EXPECT_EQ(shown, c.controls);
  }
}

}  // namespace
