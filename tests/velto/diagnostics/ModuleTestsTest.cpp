// The module test phase in-process: the logic-board driver on machines built
// here, scripted through their test modules, with the pictures and verdict
// texts it leaves and the start and RESULT lines of its two modules; every
// scenario's data log is read by the pairing checker. Then the sequence
// around the drivers: the icon cursor's first cell, the testing state while
// the drivers run, and the OK buttons placed after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DataLog.h"
#include "GuiServices.h"
#include "MessageHandler.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageTable.h"
#include "PairingCases.h"
#include "ServicePlanNames.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;
namespace fs = std::filesystem;

constexpr char kLogName[] = "VeltoLogs\\Modules.txt";

// A board on none of the driver's lists.
constexpr char kPlainBoard[] = "Vek-0123456789ABCDEF";
// The Kova11,1: its logic board carries the SD board; not tolerant.
constexpr char kSdBoard[] = "Vek-A3C5E7F9";
// The Folvane6,1: its logic board carries the SD board, and may lack it.
constexpr char kTolerantBoard[] = "Vek-6E5BA990";
// The TarNex6,1: the high-speed port, and the sensor window that stands lower.
constexpr char kPortBoard[] = "Vek-3C5E7A9B1D2F4A6C";

// The tests the driver addresses, and one of the high-speed port.
constexpr char kDefinitions[] =
    "TEST\tBootROM\tDIAG\tROM_\tSA__\t1\tMLB\tBoot ROM Image Check\tChecks.\n"
    "TEST\tMLB\tDIAG\tMLB_\tSA__\t9\tMLB\tLogic Board Bus Check\tChecks.\n"
    "TEST\tChipset\tDIAG\tCHIP\tSA__\t4\tChipset\tChipset Check\tChecks.\n"
    "TEST\tHCU\tDIAG\tHCU_\tSA__\t1\tHCU\tHCU Sensor Check\tChecks.\n"
    "TEST\tHCU\tDIAG\tHCU_\tSA__\t4\tHCU\tHCU Slave Version Check\tChecks.\n"
    "TEST\tHCU\tDIAG\tHCU_\tSA__\t7\tHCU\tHCU Power Balance Check\tChecks.\n"
    "TEST\tHCU\tDIAG\tHCU_\tSA__\t800\tHCU\tHCU Event Log\tChecks.\n"
    "TEST\tHCU\tDIAG\tHCU_\tSA__\t801\tHCU\tHCU Key Dump\tChecks.\n"
    "TEST\tThunderbolt\tDIAG\tTBLT\tSA__\t30\tThunderbolt\tPort Check\tChecks.\n";

Json Devices(const std::vector<std::string> &without) {
  Json devices = Json::array();
  const struct {
    const char *className;
    Json properties;
  } all[] = {
      {"MLB", {{"mlb-serial-number", "C0241330ABCDE1234"}}},
      {"HCU", {{"version", "2.3f36"}}},
      {"Chipset", {{"location", "PCH"}}},
      {"Thunderbolt", {{"location", "port"}}},
  };
  for (const auto &device : all) {
    if (std::find(without.begin(), without.end(), device.className) != without.end()) continue;
    devices.push_back({{"class", device.className}, {"properties", device.properties}});
  }
  return devices;
}

// Scripts that fail the tests named "<package> <number>".
Json Failing(const Lines &tests) { return testing_support::FailingScripts(tests); }

using testing_support::ReadFileText;
using testing_support::TabColumns;

fs::path LogFile() { return testing_support::DataLogFile(kLogName); }

// The start and RESULT lines of these packages: "start <package>", or
// "<package> <verdict> <code>" and " | <message>" when there is one.
Lines ReportLines(const Lines &packages) {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 9 || std::find(packages.begin(), packages.end(), c[1]) == packages.end())
      continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") lines.push_back("start " + c[1]);
    if (c[0] != "RESULT") continue;
    std::string text = c[1] + " " + c[6] + " " + c[8];
    if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

const Lines kDriverPackages = {"Logic Board", "SD Board", "Thunderbolt"};

bool LogHas(const std::string &part) {
  return ReadFileText(LogFile()).find(part) != std::string::npos;
}

emu::ControlView ViewOf(Control control) {
  emu::ControlView view;
  EXPECT_TRUE(emu::InspectControl(control, &view)) << "no control " << control;
  return view;
}

class ModuleTestsTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::DropModuleDriverState(); }

  // Boots a machine of this board with the devices but those named, these
  // scripts and absent modules; a fresh state with the message handler, the
  // GUI, the picture paths and a status text; the definitions attached; the
  // data log named.
  void Boot(const char *board, const Json &tests, const Json &absent = Json::array(),
            const std::vector<std::string> &without = {}) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["boardId"] = board;
    fixture["devices"] = Devices(without);
    fixture["tests"] = tests.is_null() ? Json::object() : tests;
    if (!absent.empty()) fixture["testModules"] = {{"absent", absent}};
    testing_support::BootFreshState(fixture);
    testing_support::ResetParserFlags();
    testing_support::SetMachineIds(nullptr, board);
    std::snprintf(g->logicBoardSerial, sizeof g->logicBoardSerial, "C0241330ABCDE1234");
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallMessageHandler());
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());

    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// A row: the machine (board, SD reader found, scripts, absent modules,
// device classes it lacks); then the pictures and texts the driver leaves,
// its lines, and the slave-version flag.
struct LogicBoardCase {
  const char *name;
  const char *board;
  u8 sdPresent;
  Json tests;
  const char *logicBoardPicture;
  const char *verdict;
  const char *detail;
  const char *sdPicture;  // "" when none is loaded
  const char *sdVerdict;
  Lines lines;
  u8 slaveMismatch;
  Json absent = Json::array();
  std::vector<std::string> without = {};
};

constexpr char kGreen[] = "logicBoard_100green";
constexpr char kYellow[] = "logicBoard_100yellow";
constexpr char kRed[] = "logicBoard_100red";
constexpr char kSdGreen[] = "SDCard_100green";
constexpr char kSdRed[] = "SDCard_100red";
constexpr char kPassed[] = "Logic Board testing passed.";
constexpr char kFailed[] = "Logic Board testing failed.";
constexpr char kWarning[] = "Logic Board warning.";

TEST_F(ModuleTestsTest, TheLogicBoardVerdictJoinsItsPackagesAndTheSdBoard) {
  // clang-format off
  const LogicBoardCase cases[] = {
      // ---- the pass and warning branches
      {"everything passes", kPlainBoard, 0, {},
       kGreen, kPassed, "", "", "",
       {"start Logic Board", "Logic Board Passed 00"}, 0},
      {"only HCU test 1 fails: a warning", kPlainBoard, 0, Failing({"HCU 1"}),
       kYellow, kWarning, "HCU detected a sensor issue. ", "", "",
       {"start Logic Board", "Logic Board Warning 02 | HCU detected a sensor issue. "}, 0},
      {"only HCU test 4 fails: a warning and the slave mismatch", kPlainBoard, 0,
       Failing({"HCU 4"}),
       kYellow, kWarning, "HCU detected a mismatched slave HCU version issue. ", "", "",
       {"start Logic Board",
        "Logic Board Warning 04 | HCU detected a mismatched slave HCU version issue. "}, 1},
      {"HCU tests 1 and 4 fail: both texts in one warning", kPlainBoard, 0,
       Failing({"HCU 1", "HCU 4"}),
       kYellow, kWarning,
       "HCU detected a sensor issue. HCU detected a mismatched slave HCU version issue. ", "", "",
       {"start Logic Board",
        "Logic Board Warning 06 | HCU detected a sensor issue. HCU detected a mismatched slave "
        "HCU version issue. "}, 1},
      {"a failing logic-board test 9 leaves the verdict alone", kPlainBoard, 0,
       Failing({"MLB 9"}),
       kGreen, kPassed, "", "", "",
       {"start Logic Board", "Logic Board Passed 00"}, 0},
      {"a failing port test reports for itself", kPortBoard, 0, Failing({"Thunderbolt 30"}),
       kGreen, kPassed, "", "", "",
       {"start Logic Board", "start Thunderbolt", "Thunderbolt Failed 40000002",
        "Logic Board Passed 00"}, 0},

      // ---- the failure branch
      {"HCU tests 4 and 7 fail: f:12 with an empty message", kPlainBoard, 0,
       Failing({"HCU 4", "HCU 7"}),
       kRed, kFailed,
       "HCU detected a mismatched slave HCU version issue; can cause fans to rev. HCU detected a "
       "power balancing issue. ", "", "",
       {"start Logic Board", "Logic Board Failed 12"}, 1},
      {"only HCU test 7 fails", kPlainBoard, 0, Failing({"HCU 7"}),
       kRed, kFailed, "HCU detected a power balancing issue. ", "", "",
       {"start Logic Board", "Logic Board Failed 08"}, 0},
      {"the boot ROM fails", kPlainBoard, 0, Failing({"BootROM 1"}),
       kRed, kFailed, "Boot ROM test failed. ", "", "",
       {"start Logic Board", "Logic Board Failed 01"}, 0},
      {"the boot ROM without devices: f:33", kPlainBoard, 0, {},
       kRed, kFailed, "Boot ROM test failed. ", "", "",
       {"start Logic Board", "Logic Board Failed 33"}, 0, Json::array(), {"MLB"}},
      {"the boot ROM without its module: f:65", kPlainBoard, 0, {},
       kRed, kFailed, "Boot ROM test failed. ", "", "",
       {"start Logic Board", "Logic Board Failed 65"}, 0, Json::array({"BootROM"})},
      {"the chipset fails", kPlainBoard, 0, Failing({"Chipset 4"}),
       kRed, kFailed, "Chipset testing failed. ", "", "",
       {"start Logic Board", "Logic Board Failed 128"}, 0},
      {"HCU test 1 and the chipset fail: the failure branch", kPlainBoard, 0,
       Failing({"HCU 1", "Chipset 4"}),
       kRed, kFailed, "HCU detected a sensor issue.Chipset testing failed. ", "", "",
       {"start Logic Board", "Logic Board Failed 130"}, 0},
      {"the controller without devices fails, with no slave mismatch", kPlainBoard, 0, {},
       kRed, kFailed,
       "HCU detected a sensor issue.HCU detected a mismatched slave HCU version issue; can cause "
       "fans to rev. HCU detected a power balancing issue. ", "", "",
       {"start Logic Board", "Logic Board Failed 14"}, 0, Json::array(), {"HCU"}},

      // ---- the SD board
      {"the SD board found: green pictures for both", kSdBoard, 1, {},
       kGreen, kPassed, "", kSdGreen, "SD Board detected.",
       {"start Logic Board", "start SD Board", "SD Board Passed 00 | SD Board detected.",
        "Logic Board Passed 00"}, 0},
      {"a warning with the SD board found", kSdBoard, 1, Failing({"HCU 1"}),
       kYellow, kWarning, "HCU detected a sensor issue. ", kSdGreen, "SD Board detected.",
       {"start Logic Board", "start SD Board", "SD Board Passed 00 | SD Board detected.",
        "Logic Board Warning 02 | HCU detected a sensor issue. "}, 0},
      {"only the SD board is missing: red pictures and f:32 as a warning", kSdBoard, 0, {},
       kRed, kFailed, "SD Board not detected.", kSdRed, "SD Board not detected.",
       {"start Logic Board", "start SD Board", "SD Board Failed 01 | SD Board not detected.",
        "Logic Board Warning 32"}, 0},
      {"the SD board missing beside HCU test 1: f:34", kSdBoard, 0, Failing({"HCU 1"}),
       kRed, kFailed, "HCU detected a sensor issue.SD Board not detected.", kSdRed,
       "SD Board not detected.",
       {"start Logic Board", "start SD Board", "SD Board Failed 01 | SD Board not detected.",
        "Logic Board Failed 34"}, 0},
      {"only the SD board missing on a tolerant board: a pass", kTolerantBoard, 0, {},
       kGreen, kPassed, "", "", "",
       {"start Logic Board", "start SD Board", "SD Board Failed 01 | SD Board not detected.",
        "Logic Board Passed 00"}, 0},
      {"a failure on a tolerant board with the SD board found", kTolerantBoard, 1,
       Failing({"HCU 7"}),
       kRed, kFailed, "HCU detected a power balancing issue. ", kSdGreen, "SD Board detected.",
       {"start Logic Board", "start SD Board", "SD Board Passed 00 | SD Board detected.",
        "Logic Board Failed 08"}, 0},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const LogicBoardCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.board, c.tests, c.absent, c.without);
    g->sdCardReader.present = c.sdPresent;
    std::snprintf(g->sdCardReader.usbSerialNumber, sizeof g->sdCardReader.usbSerialNumber,
                  "000000000820");
    i32 x = 40, y = 102;
    DoLogicBoardTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_LogicBoard), c.logicBoardPicture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_LogicBoard].verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_LogicBoard].verdictDetailLabel), c.detail);
    EXPECT_EQ(PictureOf(ePict_SDCard), c.sdPicture);
    if (c.sdPicture[0]) {
      EXPECT_EQ(TextOf(g->modulePictures[ePict_SDCard].verdictLabel), c.sdVerdict);
    }
    EXPECT_EQ(ReportLines(kDriverPackages), c.lines);
    EXPECT_EQ(g->slaveVersionMismatch, c.slaveMismatch);
    EXPECT_EQ(TextOf(g->statusText), "Testing Logic Board (MLB).");
    EXPECT_EQ(g->logCaptureMode, kLogCaptureOff);
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, LogFile(), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// The logic-board test 9 flags, the replacement-bit line and the controller
// log the driver writes beside its verdict.
TEST_F(ModuleTestsTest, TheDriverLeavesTest9FlagsAndTheControllerLog) {
  const Json logScripts = {
      {"800", {{"messages", {{{"code", "XDBG"}, {"text", "eb\t-EVCT\t0003 0001"}}}}}},
      {"801", {{"messages", {{{"code", "XSTA"}, {"text", "12\tFNum\t1\tui8\tr\t2"}}}}}},
  };
  const struct {
    const char *name;
    Json tests;
    u8 test9Passed;
  } cases[] = {
      {"test 9 passes", {{"HCU", logScripts}}, 1},
      {"test 9 fails", {{"HCU", logScripts}, {"MLB", Failing({"MLB 9"})["MLB"]}}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(kPlainBoard, c.tests);
    i32 x = 40, y = 102;
    DoLogicBoardTests(&x, &y);
    EXPECT_EQ(g->logicBoardTest9Run, 1);
    EXPECT_EQ(g->logicBoardTest9Passed, c.test9Passed);
    EXPECT_TRUE(LogHas("DATA\tDUMP\t\tHCU\tEVCT\tUnit_String\t0003 0001"));
    EXPECT_TRUE(
        LogHas("DATA\tDUMP\t12\tHCU\tFNum\tUnit_String\tr\tUnit_Int\t1\tUnit_String\tui8"
               "\tUnit_String\t2"));
    EXPECT_TRUE(LogHas("\tMLB Replacement Bit\t"));
  }
}

// ---- The sequence around the drivers ------------------------------------------

HostServiceTable gTable;
std::vector<i32> gStatesDuringRuns;

i32 RunTestNotingTheState(HostTestRequest *request, u32 wait) {
  gStatesDuringRuns.push_back(g->testingState);
  return emu::ServiceTable()->RunTest(request, wait);
}

void NoteTheStateDuringRuns() {
  gStatesDuringRuns.clear();
  gTable = *emu::ServiceTable();
  gTable.RunTest = RunTestNotingTheState;
  gCoreFunction = &gTable;
}

TEST_F(ModuleTestsTest, TheFirstPictureStandsWhereTheIconSizeSays) {
  const struct {
    const char *name;
    i32 columnGap, iconWidth;
    i32 x, y;  // panelTop is 100
  } cases[] = {
      {"the packed layout", 1, 81, 4, 102},
      {"icons 122 wide", 20, 122, 40, 96},
      {"icons 162 wide", 20, 162, 40, 96},
      {"icons 81 wide", 20, 81, 40, 102},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(kPlainBoard, {});
    g->iconColumnGap = c.columnGap;
    g->iconWidth = c.iconWidth;
    RunVelto_Tests();
    const emu::ControlView picture = ViewOf(g->modulePictures[ePict_LogicBoard].picture);
    EXPECT_EQ(picture.x, c.x);
    EXPECT_EQ(picture.y, c.y);
  }
}

// The host runs every test while testingState is 1; it is 0 again before
// the OK buttons. The logic-board window gets a new OK button beside the one
// it had; the sensor window's first button is hidden and replaced.
TEST_F(ModuleTestsTest, TheDriversRunInTheTestingStateAndTheButtonsFollow) {
  Boot(kPlainBoard, {});
  const ModulePictureRecord &board = g->modulePictures[ePict_LogicBoard];
  const ModulePictureRecord &sensor = g->modulePictures[ePict_Sensor];
  NoteTheStateDuringRuns();
  RunVelto_Tests();
  testing_support::UseEmulatorHost();

  EXPECT_FALSE(gStatesDuringRuns.empty());
  EXPECT_EQ(gStatesDuringRuns, std::vector<i32>(gStatesDuringRuns.size(), 1));
  EXPECT_EQ(g->testingState, 0);
  // The driver's window made its own button first; the new one stands in its
  // place. A button stands in its ring, the ring in the window.
  std::map<Control, Control> parents;
  std::vector<Control> buttons;
  for (const Json &event : testing_support::JournalOf("gui.create")) {
    parents[event["control"]] = event["parent"];
    if (event["kind"] == "BTTN" && event["text"] == "OK" &&
        parents[event["parent"]] == board.detailWindow)
      buttons.push_back(event["control"]);
  }
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(board.closeButton, buttons[1]);
  for (const Json &event : testing_support::JournalOf("gui.hide"))
    EXPECT_NE(event["control"], buttons[0]) << "the first button is left as it was";
  EXPECT_EQ(ViewOf(board.closeButtonRing).parent, board.detailWindow);
  ASSERT_NE(sensor.closeButton, 0u);
  EXPECT_EQ(TextOf(sensor.closeButton), "OK");
  EXPECT_EQ(ViewOf(sensor.closeButtonRing).parent, sensor.detailWindow);
}

// A sensor window that exists gets its old button hidden and a new one whose
// ring reads "XX"; on the one listed board the button stands 10 higher and
// the window 50 lower.
TEST_F(ModuleTestsTest, TheSensorWindowGetsItsButtonAndOnOneBoardMoves) {
  const struct {
    const char *name;
    const char *board;
    i32 buttonRise, windowDrop;
  } cases[] = {
      {"a board off the list", kPlainBoard, 0, 0},
      {"the listed board", kPortBoard, 10, 50},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.board, {});
    i32 x = 40, y = 500;
    LoadModulePicture(ePict_Sensor, &x, &y, kPictureGreen);
    ModulePictureRecord &sensor = g->modulePictures[ePict_Sensor];
    const Control oldRing = sensor.closeButtonRing, oldButton = sensor.closeButton;
    const i32 buttonY = sensor.closeButtonY, windowY = sensor.detailWindowY;
    ASSERT_NE(oldButton, 0u);
    RunVelto_Tests();

    EXPECT_FALSE(ViewOf(oldRing).visible);
    EXPECT_FALSE(ViewOf(oldButton).visible);
    ASSERT_NE(sensor.closeButton, oldButton);
    EXPECT_EQ(TextOf(sensor.closeButton), "OK");
    EXPECT_EQ(TextOf(sensor.closeButtonRing), "XX");
    EXPECT_EQ(ViewOf(sensor.closeButtonRing).parent, sensor.detailWindow);
    EXPECT_EQ(sensor.closeButtonY, buttonY - c.buttonRise);
    EXPECT_EQ(sensor.detailWindowY, windowY + c.windowDrop);
    EXPECT_EQ(ViewOf(sensor.detailWindow).y, windowY + c.windowDrop);
  }
}

// ---- The fixture machines ---------------------------------------------------------

// Starts Velto on machines/<machine> for 30 virtual seconds: the RESULT
// lines of the logic-board driver and of the controller tests in its data log. pairing gets the
// whole log.
Lines LogicBoardLinesOn(const char *machine, testing_support::PairingCases *pairing) {
  testing_support::BootFixtureMachine(machine, {.untilSeconds = 30});
  testing_support::RunTestTool([] { return VeltoMain(0, nullptr); });
  // The boot's end took back every block of the tool.
  g = nullptr;
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  sSheltraNames = nullptr;
  fs::path log;
  for (const fs::path &file : emu::State().writtenFiles)
    if (file.parent_path().filename() == "VeltoLogs") log = file;
  EXPECT_FALSE(log.empty()) << machine << " wrote no data log";
  // The workstation's SAS drives end their cable test without a line.
  pairing->Add(machine, log, testing_support::StartSequences(log, "HardDrive", "TTN23"));
  Lines lines;
  std::istringstream in(ReadFileText(log));
  for (std::string line; std::getline(in, line);) {
    const Lines c = TabColumns(line);
    if (c.size() < 15 || c[0] != "RESULT") continue;
    // The time-shift check also files under "Logic Board".
    if (c[12] != "Logic Board Test" && c[1] != "SD Board" && c[1] != "HCU") continue;
    std::string text = c[1] + " " + c[6] + " " + c[8];
    if (c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

// The shipped machines pass the logic board with its SD board where they
// carry one; the warning machine's controller reports a slave mismatch.
TEST(ModuleTestsMachines, TheFixtureMachinesGiveTheirLogicBoardVerdicts) {
  const struct {
    const char *machine;
    Lines lines;
  } cases[] = {
      {"portable",
       {"HCU Passed 0", "HCU Passed 0", "HCU Passed 0", "SD Board Passed 00 | SD Board detected.",
        "Logic Board Passed 00"}},
      {"desktop",
       {"HCU Passed 0", "HCU Passed 0", "HCU Passed 0", "SD Board Passed 00 | SD Board detected.",
        "Logic Board Passed 00"}},
      {"workstation", {"HCU Passed 0", "HCU Passed 0", "HCU Passed 0", "Logic Board Passed 00"}},
      {"portable-hcu-warning",
       {"HCU Passed 0", "HCU Failed 40000002", "HCU Passed 0",
        "SD Board Passed 00 | SD Board detected.",
        "Logic Board Warning 04 | HCU detected a mismatched slave HCU version issue. "}},
  };
  testing_support::PairingCases pairing;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_EQ(LogicBoardLinesOn(c.machine, &pairing), c.lines);
  }
  testing_support::UseEmulatorHost();
  EXPECT_TRUE(pairing.AllPairUp());
}

}  // namespace
