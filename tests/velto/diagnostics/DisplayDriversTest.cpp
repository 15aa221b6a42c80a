// The display and camera drivers in-process, on machines built here: the
// display records come from the machine's display devices, the packages run
// on them, the lid is the first display's. Each row gives the picture, the
// verdict texts, the driver's own lines and the host tests the runner ran;
// every scenario's data log is read by the pairing checker. Then the camera,
// the machines whose rules leave no trace, and display locations that fill
// their field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DeviceLookups.h"
#include "DisplayDrivers.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\Displays.txt";

struct Machine {
  const char *model;
  const char *board;
};

// A portable on a clamshell board, a portable on another board, an
// all-in-one, a tower (no display expected) and an all-in-one on a board
// without a camera.
constexpr Machine kPortable = {"FolvaneRix9,1", "Vek-94C1A0E37B25D6F8"};
constexpr Machine kOtherPortable = {"Folvane5,1", "Vek-0123456789ABCDEF"};
constexpr Machine kDesktop = {"Kova14,2", "Vek-2B7D4F61A08C3E95"};
constexpr Machine kTower = {"TarNex5,1", "Vek-E51C9A3D7F0B2468"};
constexpr Machine kNoCameraDesktop = {"Kova9,1", "Vek-8E2C4A61"};

// Display tests 61 and 10, a DisplayPort and a timing-controller test, each
// on every display.
constexpr char kEveryPackage[] =
    "TEST\tDisplay\tDIAG\tDISP\tSA__\t61\tDisplay\tDisplay Check\tChecks.\n"
    "TEST\tDisplay\tDIAG\tDISP\tSA__\t10\tDisplay\tDisplay Pattern Check\tChecks.\n"
    "TEST\tDisplayPort\tDIAG\tDPRT\tSA__\t63\tDisplay\tDisplay Port Check\tChecks.\n"
    "TEST\tDisplayTimingController\tDIAG\tTCON\tSA__\t64\tDisplay\tTiming Check\tChecks.\n";
// Only Display test 61.
constexpr char kDisplayOnly[] =
    "TEST\tDisplay\tDIAG\tDISP\tSA__\t61\tDisplay\tDisplay Check\tChecks.\n";
// Every package, without Display test 10.
constexpr char kWithoutTest10[] =
    "TEST\tDisplay\tDIAG\tDISP\tSA__\t61\tDisplay\tDisplay Check\tChecks.\n"
    "TEST\tDisplayPort\tDIAG\tDPRT\tSA__\t63\tDisplay\tDisplay Port Check\tChecks.\n"
    "TEST\tDisplayTimingController\tDIAG\tTCON\tSA__\t64\tDisplay\tTiming Check\tChecks.\n";
// No display test at all.
constexpr char kNoDisplayTests[] =
    "TEST\tCamera\tDIAG\tCAM_\tSA__\t62\tCamera\tCamera Check\tChecks.\n";

Json Failing(const Lines &tests) { return testing_support::FailingScripts(tests); }

// The machine of a row: display devices at these locations, in order, the
// first with the lid state given; a camera at the probe, one that comes up
// after it, or none.
enum class Camera { kAtProbe, kLater, kNone };
constexpr double kCameraComesUp = 5;

struct DisplayMachine {
  Machine machine = kPortable;
  Lines displays = {"internal"};
  const char *lid = "FALSE";
  const char *definitions = kEveryPackage;
  Json tests = Json::object();
  Json absent = Json::array();  // packages without a test module
  Camera camera = Camera::kAtProbe;
};

std::string DisplayId(size_t i) { return "display" + std::to_string(i); }

Json Devices(const DisplayMachine &setup) {
  Json devices = Json::array();
  for (size_t i = 0; i < setup.displays.size(); ++i) {
    Json properties = {{"location", setup.displays[i]}};
    if (i == 0) properties["is-clamshell-closed"] = setup.lid;
    devices.push_back({{"class", "Display"}, {"id", DisplayId(i)}, {"properties", properties}});
  }
  if (setup.camera == Camera::kAtProbe) devices.push_back({{"class", "Camera"}, {"id", "camera"}});
  if (setup.camera == Camera::kLater)
    devices.push_back({{"class", "Camera"}, {"id", "camera"}, {"appearsAt", kCameraComesUp}});
  return devices;
}

// The drivers' own lines (test id 1 of a tool-made check): "start <package>
// @<location>" and "<test name> @<location> <verdict> <code>", then " |
// <message>" when there is one. The log writes a code without its "a:".
Lines DriverLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 5 || c[4] != "ATN1") continue;
    if (testing_support::IsStartLine(c)) lines.push_back("start " + c[1] + " @" + c[3]);
    if (c[0] != "RESULT" || c.size() < 13) continue;
    std::string text = c[12] + " @" + c[3] + " " + c[6] + " " + c[8];
    if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

// Every other RESULT line, the runner's: "<package> <test key> <verdict>".
Lines RunnerLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName))
    if (c.size() > 6 && c[0] == "RESULT" && c[4] != "ATN1")
      lines.push_back(c[1] + " " + c[4] + " " + c[6]);
  return lines;
}

class DisplayDriversTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh state on the row's machine with the message handler, the GUI
  // and a status text reading "before"; the display records filled from the
  // display devices as the first look fills them, hasCamera as it leaves
  // it; the definitions attached and the data log named.
  void Boot(const DisplayMachine &setup) {
    ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
        setup.machine.model, setup.machine.board, Devices(setup), setup.tests, setup.absent));
    gCoreFunction->SetControlText(g->statusText, "before");
    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    for (size_t i = 0; i < setup.displays.size() && i < kMaxDisplays; ++i) {
      DisplayRecord *display = &g->displays[g->displayCount++];
      display->node = testing_support::DeviceWithId(DisplayId(i));
      ReadDeviceText(display->node, "location", display->location);
    }
    g->hasCamera = setup.camera == Camera::kAtProbe;
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(setup.definitions, &text_));
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// ---- The display driver --------------------------------------------------------------

constexpr char kGreen[] = "Display_100green";
constexpr char kYellow[] = "Display_100yellow";
constexpr char kRed[] = "Display_100red";
constexpr char kPassed[] = "Display tests passed.";
constexpr char kNotDetected[] = "Internal display not detected.";
constexpr char kOnlyExternal[] = "External display detected, but internal display not detected.";

const Lines kEveryTestPasses = {"Display TTN61 Passed", "Display TTN10 Passed",
                                "DisplayPort TTN63 Passed", "DisplayTimingController TTN64 Passed"};
// A failing display test is run once more after a warning line.
const Lines kDisplay61FailsTwice = {"Display TTN61 Warning", "Display TTN61 Failed",
                                    "Display TTN10 Passed"};

struct DisplayCase {
  const char *name;
  DisplayMachine setup;
  const char *picture;
  const char *verdict;
  const char *detail;
  Lines lines;
  Lines runs;
};

TEST_F(DisplayDriversTest, TheDisplayVerdictFollowsPresenceThenThePackagesInTurn) {
  const Json display61Fails = Failing({"Display 61"});
  // clang-format off
  const DisplayCase cases[] = {
      // ---- no internal display
      {"no display record", {.displays = {}},
       kRed, kNotDetected, "",
       {"start Display @", "Display Presence @ Failed 01 | Internal display not detected."}, {}},
      {"one external display, clamshell board, lid closed", {.displays = {"external"}, .lid = "TRUE"},
       kYellow, "Cannot detect internal displays when clamshell is closed.", "",
       {"start Display @",
        "Display Presence @external Warning 10 | Clamshell closed: Internal display not detected."},
       {}},
      {"one external display, clamshell board, lid open", {.displays = {"external"}},
       kRed, kOnlyExternal, "",
       {"start Display @", "Display Presence @external Failed 01 | Internal display not detected."},
       {}},
      {"one external display, lid closed, another board",
       {.machine = kOtherPortable, .displays = {"external"}, .lid = "TRUE"},
       kRed, kOnlyExternal, "",
       {"start Display @", "Display Presence @external Failed 01 | Internal display not detected."},
       {}},

      // ---- the packages
      {"one internal display, every package passes", {},
       kGreen, kPassed, "",
       {"start Display @", "Display Presence @internal Passed 00"}, kEveryTestPasses},
      {"an all-in-one's internal display", {.machine = kDesktop},
       kGreen, kPassed, "",
       {"start Display @", "Display Presence @internal Passed 00"}, kEveryTestPasses},
      {"the Display package fails with one internal display", {.tests = display61Fails},
       kRed, "Internal display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 03"}, kDisplay61FailsTwice},
      {"the DisplayPort package fails: the timing controller is not run",
       {.tests = Failing({"DisplayPort 63"})},
       kRed, "Internal display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 05"},
       {"Display TTN61 Passed", "Display TTN10 Passed", "DisplayPort TTN63 Warning",
        "DisplayPort TTN63 Failed"}},
      {"the timing controller fails", {.tests = Failing({"DisplayTimingController 64"})},
       kRed, "Internal display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 06"},
       {"Display TTN61 Passed", "Display TTN10 Passed", "DisplayPort TTN63 Passed",
        "DisplayTimingController TTN64 Warning", "DisplayTimingController TTN64 Failed"}},
      {"packages 4 and 5 without tests are never run", {.definitions = kDisplayOnly},
       kGreen, kPassed, "",
       {"start Display @", "Display Presence @internal Passed 00"}, {"Display TTN61 Passed"}},
      {"no Display test module: no runner line", {.absent = Json::array({"Display"})},
       kRed, "Internal display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 03"}, {}},
      {"a file without display tests: the Display package has no devices",
       {.definitions = kNoDisplayTests},
       kRed, "Internal display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 03"}, {"Display ATN0 Failed"}},

      // ---- the lid and test 10
      {"test 10 with the lid closed", {.lid = "TRUE"},
       kYellow, kPassed, "Clamshell closed; not all display tests run.",
       {"start Display @", "Display Presence @internal Passed 00 | Clamshell Closed"},
       kEveryTestPasses},
      {"the lid closed without test 10", {.lid = "TRUE", .definitions = kWithoutTest10},
       kGreen, kPassed, "",
       {"start Display @", "Display Presence @internal Passed 00"},
       {"Display TTN61 Passed", "DisplayPort TTN63 Passed", "DisplayTimingController TTN64 Passed"}},

      // ---- the detected text of a failure
      {"internal, then external", {.displays = {"internal", "external"}, .definitions = kDisplayOnly,
                                   .tests = display61Fails},
       kRed, "Internal and external displays detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @internal Failed 03"},
       {"Display TTN61 Warning", "Display TTN61 Failed", "Display TTN61 Warning",
        "Display TTN61 Failed"}},
      {"external, then internal", {.displays = {"external", "internal"}, .definitions = kDisplayOnly,
                                   .tests = display61Fails},
       kRed, "Internal and external displays detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @external Failed 03"},
       {"Display TTN61 Warning", "Display TTN61 Failed", "Display TTN61 Warning",
        "Display TTN61 Failed"}},
      {"two displays at other locations", {.displays = {"left", "right"}, .definitions = kDisplayOnly,
                                           .tests = display61Fails},
       kRed, "2 displays detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @left Failed 03"},
       {"Display TTN61 Warning", "Display TTN61 Failed", "Display TTN61 Warning",
        "Display TTN61 Failed"}},
      {"two external displays count as detected", {.displays = {"external", "external"},
                                                   .definitions = kDisplayOnly},
       kGreen, kPassed, "",
       {"start Display @", "Display Presence @external Passed 00"},
       {"Display TTN61 Passed", "Display TTN61 Passed"}},
      {"three displays, an external one first",
       {.displays = {"external", "internal", "left"}, .definitions = kDisplayOnly,
        .tests = {{"Display", {{"61", {{"device", "location:left"},
                                       {"messages", {{{"code", "TRST"}, {"result", "0x40000002"}}}}}}}}}},
       kRed, "External display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @external Failed 03"},
       {"Display TTN61 Passed", "Display TTN61 Passed", "Display TTN61 Warning",
        "Display TTN61 Failed"}},
      {"a display without a location", {.displays = {""}, .definitions = kDisplayOnly,
                                        .tests = display61Fails},
       kRed, "Display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @ Failed 03"},
       {"Display TTN61 Warning", "Display TTN61 Failed"}},
      {"one display at another location", {.displays = {"left"}, .definitions = kDisplayOnly,
                                            .tests = display61Fails},
       kRed, "Display detected. Display Test failure.\n", "",
       {"start Display @", "Display Tests Failed @left Failed 03"},
       {"Display TTN61 Warning", "Display TTN61 Failed"}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DisplayCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoDisplayTests(&x, &y);

    const ModulePictureRecord &display = g->modulePictures[ePict_Display];
    EXPECT_EQ(PictureOf(ePict_Display), c.picture);
    EXPECT_EQ(TextOf(display.verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(display.verdictDetailLabel), c.detail);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_EQ(RunnerLines(), c.runs);
    EXPECT_EQ(TextOf(g->statusText), "Checking for Internal Display presence.");
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- The camera driver ---------------------------------------------------------------

TEST_F(DisplayDriversTest, ACameraIsPresentOnceEitherWalkFindsItAndAMissingOneIsAWarning) {
  const struct {
    const char *name;
    Camera camera;
    const char *picture;
    const char *verdict;
    Lines lines;
  } cases[] = {
      {"found by the probe",
       Camera::kAtProbe,
       "camera_100green",
       "Camera detected.",
       {"start Camera @", "Camera Presence @ Passed 00"}},
      {"found only by the second walk",
       Camera::kLater,
       "camera_100green",
       "Camera detected.",
       {"start Camera @", "Camera Presence @ Passed 00"}},
      {"missing",
       Camera::kNone,
       "camera_100yellow",
       "Camera not detected.",
       {"start Camera @", "Camera Presence @ Warning 01 | Camera not detected."}},
  };
  testing_support::PairingCases pairing;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.camera = c.camera});
    emu::AdvanceClock(kCameraComesUp);
    i32 x = 40, y = 102;
    DoCameraTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_Camera), c.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_Camera].verdictLabel), c.verdict);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_EQ(RunnerLines(), Lines{});
    EXPECT_EQ(TextOf(g->statusText), "Checking for Camera presence.");
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- Machines the rules leave out -------------------------------------------------------

// No status text, line or picture, and the cursor stays; a camera that comes
// up later is not looked for.
TEST_F(DisplayDriversTest, ADriverTheRulesLeaveOutLeavesNoTrace) {
  const struct {
    const char *name;
    Machine machine;
    void (*driver)(i32 *, i32 *);
    i32 picture;
  } cases[] = {
      {"a tower's display", kTower, DoDisplayTests, ePict_Display},
      {"a tower's camera", kTower, DoCameraTests, ePict_Camera},
      {"an all-in-one on a board without a camera", kNoCameraDesktop, DoCameraTests, ePict_Camera},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.machine = c.machine, .camera = Camera::kLater});
    emu::AdvanceClock(kCameraComesUp);
    i32 x = 40, y = 102;
    c.driver(&x, &y);

    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 102);
    EXPECT_EQ(TextOf(g->statusText), "before");
    EXPECT_EQ(testing_support::DataLogLines(kLogName), Lines{});
    EXPECT_EQ(PictureOf(c.picture), "");
    EXPECT_EQ(g->hasCamera, 0);
  }
}

// ---- Long locations ---------------------------------------------------------------------

// 255-character locations from the host stay in the record's field and are
// the lines' location as they stand there.
TEST_F(DisplayDriversTest, LocationsThatFillTheirFieldReachTheLinesCut) {
  const std::string left(255, 'L');
  const std::string right(255, 'R');
  const std::string kept(sizeof(DisplayRecord::location) - 1, 'L');
  Boot({.displays = {left, right}, .definitions = kDisplayOnly, .tests = Failing({"Display 61"})});
  ASSERT_EQ(std::string(g->displays[0].location), kept);
  i32 x = 40, y = 102;
  DoDisplayTests(&x, &y);

  EXPECT_EQ(TextOf(g->modulePictures[ePict_Display].verdictLabel),
            "2 displays detected. Display Test failure.\n");
  EXPECT_EQ(DriverLines(),
            (Lines{"start Display @", "Display Tests Failed @" + kept + " Failed 03"}));
  testing_support::PairingCases pairing;
  pairing.Add("long locations", testing_support::DataLogFile(kLogName), {});
  EXPECT_TRUE(pairing.AllPairUp());
}

}  // namespace
