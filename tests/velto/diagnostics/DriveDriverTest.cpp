// The drive driver in-process, on machines built here: drive records set by
// the test beside one drive device each, the drive package scripted through
// its test module. Each row gives the picture, both verdict texts, the start
// and RESULT lines of the driver and of the package in order, the drive flag
// and each drive's status; every row's data log is read by the pairing
// checker with the starts the row closes without a line. Then the status
// texts and the drive-family checks on the first drive record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriveDriver.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "TextFields.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\Drives.txt";

// A board on none of the driver's lists.
constexpr char kPlainBoard[] = "Vek-0123456789ABCDEF";
// The TarNex3,1: a drive-check board, on which a hung drive test is also cut short.
constexpr char kDriveCheckBoard[] = "Vek-F0A2C4E6";
// The TarNex5,1: a hung drive test is cut short; no other list.
constexpr char kHangBoard[] = "Vek-E5A7C9B1";
// The KovaMini5,2: a server with two drives.
constexpr char kServerBoard[] = "Vek-79A0644C";
// The KovaMini5,1: a server with two drives whose hung test is cut short.
constexpr char kHangingServerBoard[] = "Vek-7D9F1B3E";
// The KovaMini7,1: a server whose two drives must be of one type.
constexpr char kMixedTypeBoard[] = "Vek-8810F709A3974914";

struct Drive {
  std::string model;
  std::string firmware;
  std::string medium;
};

const Drive kHdd = {"Vek HDD HD1000C", "CC49", "HDD"};
const Drive kSsd = {"Vek SSD SM256E", "CXM09V1Q", "SSD"};
// 'T', 'S' and 'E' at positions 4, 5 and 9.
const Drive kTqaCurrent = {"Vek TSA 1E 2TB", "TQAABBF0", "HDD"};
const Drive kTqaStale = {"Vek TSA 1E 2TB", "TQAABB90", "HDD"};
const Drive kRomMode = {"SandForce SF-2281", "5.0.2", "SSD"};
// Nine characters: 'T' and 'S' at 4 and 5, nothing at 9.
const Drive kShortModel = {"Vek TS 12", "TQAABB90", "SSD"};
// Host texts of 255 characters: a TQA model, firmware and type cut to their fields.
const Drive kLongTqa = {"Vek TSA 1E" + std::string(245, 'M'), std::string(255, 'F'),
                        std::string(255, 'H')};
const Drive kLongRomMode = {"SandForce" + std::string(246, 'M'), std::string(255, 'F'),
                            std::string(255, 'S')};

constexpr char kDefinitions[] =
    "TEST\tHardDrive\tDIAG\tHD__\tSA__\t20\tHardDrive\tDrive Status Check\tChecks.\n";

// The drive test fails on the device at location ("bay 1", "bay 2"), or on all.
Json FailingOn(const std::string &location) {
  return {
      {"HardDrive",
       {{"20",
         Json::array({{{"device", "location:" + location},
                       {"messages",
                        {{{"code", "TRST"}, {"result", "0x40000002"}, {"text", "failed"}}}}}})}}}};
}
Json FailingAll() { return testing_support::FailingScripts({"HardDrive 20"}); }
// The drive test hangs: the module answers the stop code.
Json Hanging() { return {{"HardDrive", {{"20", {{"status", "0x80000015"}}}}}}; }

struct DriveSetup {
  const char *board = kPlainBoard;
  std::vector<Drive> drives = {kHdd};
  Json tests = Json::object();
  bool noDevices = false;  // the records have no drive devices
  bool noModule = false;   // the host has no drive module
  i32 raid = 0;
  u8 sas = 0;
};

// The driver's lines (package "Hard Drive") and the package's ("HardDrive"):
// "start <key>", or "<test name> <key> <source> <code> <verdict>" and
// " | <message>"; the log writes a code without its "a:", "f:" or "i:".
Lines ReportLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 9 || (c[1] != "Hard Drive" && c[1] != "HardDrive")) continue;
    if (testing_support::IsStartLine(c)) lines.push_back("start " + c[4]);
    if (c[0] != "RESULT" || c.size() < 13) continue;
    std::string text = c[12].empty() ? "" : c[12] + " ";
    text += c[4] + " " + c[10] + " " + c[8] + " " + c[6];
    if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

class DriveDriverTest : public ::testing::Test {
 protected:
  void TearDown() override { DropState(); }

  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh state with the message handler, the GUI and a status text; one
  // drive device a record ("bay 1", "bay 2"), the records, the definitions
  // attached and the data log named.
  void Boot(const DriveSetup &setup) {
    Json devices = Json::array();
    for (size_t i = 0; !setup.noDevices && i < setup.drives.size(); ++i)
      devices.push_back({{"class", "HardDrive"},
                         {"id", "drive" + std::to_string(i + 1)},
                         {"properties", {{"location", "bay " + std::to_string(i + 1)}}}});
    ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
        nullptr, setup.board[0] ? setup.board : kPlainBoard, devices, setup.tests,
        setup.noModule ? Json::array({"HardDrive"}) : Json::array()));
    testing_support::SetMachineIds(nullptr, setup.board);
    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());

    for (size_t i = 0; i < setup.drives.size(); ++i) {
      DriveRecord *drive = &g->hardDrives[g->hardDriveCount++];
      CopyToField(drive->model, setup.drives[i].model.c_str());
      CopyToField(drive->firmwareVersion, setup.drives[i].firmware.c_str());
      CopyToField(drive->mediumType, setup.drives[i].medium.c_str());
      drive->testStatus = kTestStatusUntested;
      if (!setup.noDevices)
        drive->node = testing_support::DeviceWithId("drive" + std::to_string(i + 1));
    }
    g->driveRaidState = setup.raid;
    g->allDrivesSas = setup.sas;
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    testing_support::NameDataLog(kLogName);
  }

  std::vector<i32> Statuses() const {
    std::vector<i32> statuses;
    for (u32 i = 0; i < g->hardDriveCount; ++i) statuses.push_back(g->hardDrives[i].testStatus);
    return statuses;
  }

  std::string text_;
};

constexpr char kGreen[] = "hardDrive_100green";
constexpr char kYellow[] = "hardDrive_100yellow";
constexpr char kRed[] = "hardDrive_100red";
constexpr char kPassed[] = "Hard Drive testing passed.";
constexpr char kFailed[] = "Hard Drive testing failed.";
constexpr char kNoDrives[] = "No hard drives found to test.";
constexpr char kNotTestable[] = "SMART status cannot be tested.";

// The package's lines of one drive test.
constexpr char kStartTest[] = "start TTN20";
constexpr char kTestPassed[] = "Drive Status Check TTN20 Tesk 0 Passed";
constexpr char kTestFailed[] = "Drive Status Check TTN20 Tesk 40000002 Failed";
// The driver's aggregate start and its own verdicts.
constexpr char kStart[] = "start FTN1";
constexpr char kAllPassed[] = "Hard Drive Tests FTN1 Aggregate 00 Passed";
constexpr char kPackageFailed[] = "Hard Drive Tests FTN1 Aggregate 02 Failed";
constexpr char kNoDrivesLine[] =
    "Hard Drive Tests ATN1 App 01 Failed | No hard drives found to test";
constexpr char kFirmwareStart[] = "start ATN11";
constexpr char kFirmwareStale[] =
    "Hard Drive Tests ATN11 App 11 Warning | Drive firmware needs updating.";
constexpr char kMissingLine[] =
    "Hard Drive Presence ATN1 App 02 Warning | 2nd server hard drive not detected";

struct DriveCase {
  const char *name;
  DriveSetup setup;
  const char *picture;
  const char *verdict;
  const char *detail;
  Lines lines;
  std::vector<i32> statuses;
  std::vector<std::string> dropped = {};  // TEST_SEQ of the starts closed without a line
  u8 driveTestFlag = 0;
};

TEST_F(DriveDriverTest, TheDriveVerdictFollowsTheBoardTheDrivesAndTheRun) {
  // clang-format off
  const DriveCase cases[] = {
      // ---- a run on an ordinary board
      {"one drive passes", {},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},
      {"one of two drives fails", {.drives = {kHdd, kSsd}, .tests = FailingOn("bay 2")},
       kRed, kFailed, "",
       {kStart, kStartTest, kTestPassed, kStartTest, kTestFailed, kPackageFailed}, {0, 1}},
      {"no drive record: no run", {.drives = {}},
       kRed, kFailed, kNoDrives,
       {kStart, kNoDrivesLine}, {}},
      {"drive records without drive devices", {.noDevices = true},
       kRed, kFailed, kNoDrives,
       {kStart, "start ATN0", "ATN0 App -1 Failed | No devices found", kNoDrivesLine},
       {-1}},
      {"no drive module", {.noModule = true},
       kRed, kFailed, kNoDrives,
       {kStart, kNoDrivesLine}, {-1}},
      {"a hung test off the hang-prone boards is a failure", {.tests = Hanging()},
       kRed, kFailed, "",
       {kStart, kStartTest, "Drive Status Check TTN20 Tesk 80000015 Failed", kPackageFailed}, {1}},
      {"a ROM-mode model off the drive-check boards is tested", {.drives = {kRomMode}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},
      {"a TQA drive off the drive-check boards has no firmware check", {.drives = {kTqaStale}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},

      // ---- RAID and SAS: no run
      {"RAID drives", {.drives = {kHdd, kHdd}, .raid = 1},
       kYellow, kNotTestable, "",
       {kStart,
        "Hard Drive Tests FTN1 Aggregate 10 Warning | SMART status cannot be tested. on "
        "RAID-controlled drives."},
       {0, 0}},
      {"SAS drives", {.drives = {kHdd, kHdd}, .sas = 1},
       kYellow, kNotTestable, "",
       {kStart,
        "Hard Drive Tests FTN1 Aggregate 11 Warning | SMART status cannot be tested on SAS "
        "drives."},
       {0, 0}},
      {"RAID and SAS: the RAID text wins", {.drives = {kHdd, kHdd}, .raid = 1, .sas = 1},
       kYellow, kNotTestable, "",
       {kStart,
        "Hard Drive Tests FTN1 Aggregate 10 Warning | SMART status cannot be tested. on "
        "RAID-controlled drives."},
       {0, 0}},

      // ---- the drive-check boards
      {"a drive-check board without drive records: green, no labels",
       {.board = kDriveCheckBoard, .drives = {}},
       kGreen, "", "",
       {kStart, kNoDrivesLine}, {}},
      {"a package failure on a drive-check board: green, no labels",
       {.board = kDriveCheckBoard, .tests = FailingAll()},
       kGreen, "", "",
       {kStart, kStartTest, kTestFailed, kPackageFailed}, {1}},
      {"ROM mode comes before RAID and ends the driver",
       {.board = kDriveCheckBoard, .drives = {kRomMode, kHdd}, .raid = 1},
       kRed, "", "",
       {kStart, "start ATN10", "Hard Drive Tests ATN10 App 10 Failed | ROM Mode drive failure."},
       {-1, -1}, {"0"}},
      {"a TQA drive with current firmware",
       {.board = kDriveCheckBoard, .drives = {kTqaCurrent}},
       kGreen, kPassed, "",
       {kStart, kFirmwareStart, "Hard Drive Tests ATN11 App 11 Passed | Drive firmware updated.",
        kStartTest, kTestPassed, kAllPassed},
       {0}},
      {"a TQA drive with stale firmware: yellow, no labels",
       {.board = kDriveCheckBoard, .drives = {kTqaStale}},
       kYellow, "", "",
       {kStart, kFirmwareStart, kFirmwareStale, kStartTest, kTestPassed,
        "Hard Drive Tests FTN1 Aggregate 11 Warning"},
       {0}},
      {"stale firmware and a failing package: the failure wins",
       {.board = kDriveCheckBoard, .drives = {kTqaStale}, .tests = FailingAll()},
       kGreen, "", "",
       {kStart, kFirmwareStart, kFirmwareStale, kStartTest, kTestFailed, kPackageFailed}, {1}},
      {"a TQA model is read only on the first drive",
       {.board = kDriveCheckBoard, .drives = {kHdd, kTqaStale}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kStartTest, kTestPassed, kAllPassed}, {0, 0}},
      {"a nine-character model is no TQA model",
       {.board = kDriveCheckBoard, .drives = {kShortModel}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},
      {"255-character texts: a TQA model with other firmware",
       {.board = kDriveCheckBoard, .drives = {kLongTqa}},
       kYellow, "", "",
       {kStart, kFirmwareStart, kFirmwareStale, kStartTest, kTestPassed,
        "Hard Drive Tests FTN1 Aggregate 11 Warning"},
       {0}},
      {"255-character texts: a ROM-mode model",
       {.board = kDriveCheckBoard, .drives = {kLongRomMode}},
       kRed, "", "",
       {kStart, "start ATN10", "Hard Drive Tests ATN10 App 10 Failed | ROM Mode drive failure."},
       {-1}, {"0"}},

      // ---- a hung test on a hang-prone board: a presence check
      {"a hung test with two drives", {.board = kHangBoard, .drives = {kHdd, kSsd}, .tests = Hanging()},
       kGreen, "Hard Drives detected.", "",
       {kStart, kStartTest,
        "Hard Drive Presence ATN1 App 00 Passed | noPassThruProtocol"},
       {0, 0}, {"1"}, 1},
      {"a hung test with one drive", {.board = kHangBoard, .tests = Hanging()},
       kGreen, "Hard Drive detected.", "",
       {kStart, kStartTest,
        "Hard Drive Presence ATN1 App 00 Passed | noPassThruProtocol"},
       {0}, {"1"}, 1},
      {"a hung test on a drive-check board with stale firmware: the firmware verdict",
       {.board = kDriveCheckBoard, .drives = {kTqaStale}, .tests = Hanging()},
       kYellow, "", "",
       {kStart, kFirmwareStart, kFirmwareStale, kStartTest,
        "Hard Drive Tests FTN1 Aggregate 11 Warning"},
       {0}, {"2"}, 1},

      // ---- the servers
      {"a server with one drive", {.board = kServerBoard},
       kYellow, "Missing Hard Drive.", "Cubrel servers have two hard drives.",
       {kStart, kStartTest, kTestPassed, kMissingLine}, {0}},
      {"a server with two drives of two types", {.board = kServerBoard, .drives = {kHdd, kSsd}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kStartTest, kTestPassed, kAllPassed}, {0, 0}},
      {"a hung server with one drive: the missing drive first",
       {.board = kHangingServerBoard, .tests = Hanging()},
       kYellow, "Missing Hard Drive.", "Cubrel servers have two hard drives.",
       {kStart, kStartTest, kMissingLine}, {0}, {"1"}, 1},
      {"the mixed-type server with one SSD: no missing drive",
       {.board = kMixedTypeBoard, .drives = {kSsd}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},
      {"the mixed-type server with one HDD", {.board = kMixedTypeBoard},
       kYellow, "Missing Hard Drive.", "Cubrel servers have two hard drives.",
       {kStart, kStartTest, kTestPassed, kMissingLine}, {0}},
      {"the mixed-type server with an HDD and an SSD",
       {.board = kMixedTypeBoard, .drives = {kHdd, kSsd}},
       kYellow, "Mis-matched drives.",
       "Cubrel servers have two hard drives of the same type (HDD or SSD).",
       {kStart, kStartTest, kTestPassed, kStartTest, kTestPassed,
        "Hard Drive Presence ATN1 App 03 Warning | Mis-matched drives"},
       {0, 0}},
      {"the mixed-type server with two SSDs", {.board = kMixedTypeBoard, .drives = {kSsd, kSsd}},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kStartTest, kTestPassed, kAllPassed}, {0, 0}},

      // ---- an empty board identifier is on no list
      {"an empty board: a ROM-mode model is tested, a hung test fails",
       {.board = "", .drives = {kRomMode}, .tests = Hanging()},
       kRed, kFailed, "",
       {kStart, kStartTest, "Drive Status Check TTN20 Tesk 80000015 Failed", kPackageFailed}, {1}},
      {"an empty board with one drive: no missing server drive", {.board = ""},
       kGreen, kPassed, "",
       {kStart, kStartTest, kTestPassed, kAllPassed}, {0}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriveCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoHardDriveTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_HardDrive), c.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_HardDrive].verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_HardDrive].verdictDetailLabel), c.detail);
    EXPECT_EQ(ReportLines(), c.lines);
    EXPECT_EQ(Statuses(), c.statuses);
    EXPECT_EQ(g->driveTestFlag, c.driveTestFlag);
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), c.dropped);
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

TEST_F(DriveDriverTest, TheStatusTextCountsTheDrivesAndNamesThePresenceCheck) {
  const struct {
    const char *name;
    DriveSetup setup;
    const char *status;
  } cases[] = {
      {"no drive record: none written", {.drives = {}}, ""},
      {"one drive", {}, "Testing Hard Drive."},
      {"two drives", {.drives = {kHdd, kSsd}}, "Testing Hard Drives."},
      {"a hung test",
       {.board = kHangBoard, .tests = Hanging()},
       "Checking for Hard Drive presence."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoHardDriveTests(&x, &y);
    EXPECT_EQ(TextOf(g->statusText), c.status);
  }
}

// The flag stays set once a run was cut short.
TEST_F(DriveDriverTest, TheDriveFlagIsNeverCleared) {
  Boot({});
  g->driveTestFlag = 1;
  i32 x = 40, y = 102;
  DoHardDriveTests(&x, &y);
  EXPECT_EQ(g->driveTestFlag, 1);
}

TEST_F(DriveDriverTest, TheDriveFamiliesAreReadFromTheFirstRecordOnly) {
  const struct {
    const char *name;
    std::vector<Drive> drives;
    bool romMode;
    bool tqaModel;
    bool tqaFirmware;
  } cases[] = {
      {"no drive record", {}, false, false, false},
      {"an ordinary drive", {kHdd}, false, false, false},
      {"a ROM-mode model", {kRomMode}, true, false, false},
      {"\"SandForc\" is not ROM mode", {{"SandForc", "", "SSD"}}, false, false, false},
      {"a TQA model, current firmware", {kTqaCurrent}, false, true, true},
      {"a TQA model, stale firmware", {kTqaStale}, false, true, false},
      {"the firmware compared whole", {{"Vek TSA 1E 2TB", "TQAABBF0 ", "HDD"}}, false, true, false},
      {"a nine-character model", {kShortModel}, false, false, false},
      {"ten characters, 'E' at 9", {{"Vek TS 12E", "", "HDD"}}, false, true, false},
      {"lower-case marks", {{"Vek tsa 1e 2TB", "TQAABBF0", "HDD"}}, false, false, true},
      {"the second record is not read", {kHdd, kTqaCurrent}, false, false, false},
      {"255-character texts", {kLongTqa}, false, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.drives = c.drives});
    EXPECT_EQ(IsInROMMode(), c.romMode);
    EXPECT_EQ(is_TQADrive_Model(), c.tqaModel);
    EXPECT_EQ(Has_TQA_Firmware(), c.tqaFirmware);
  }
}

// Only a TQA drive on a drive-check board is checked; the check's lines are
// its own start and "a:11".
TEST_F(DriveDriverTest, TheFirmwareCheckAnswersAndReportsOnlyOnTheDriveCheckBoards) {
  const struct {
    const char *name;
    DriveSetup setup;
    bool stale;
    Lines lines;
  } cases[] = {
      {"stale on a drive-check board",
       {.board = kDriveCheckBoard, .drives = {kTqaStale}},
       true,
       {kFirmwareStart, kFirmwareStale}},
      {"current on a drive-check board",
       {.board = kDriveCheckBoard, .drives = {kTqaCurrent}},
       false,
       {kFirmwareStart, "Hard Drive Tests ATN11 App 11 Passed | Drive firmware updated."}},
      {"another model on a drive-check board", {.board = kDriveCheckBoard}, false, {}},
      {"stale on an ordinary board", {.drives = {kTqaStale}}, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    EXPECT_EQ(IsNonTQADrive(), c.stale);
    EXPECT_EQ(ReportLines(), c.lines);
  }
}

}  // namespace
