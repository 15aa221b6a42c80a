// The SD card, built-in input device and optical drive drivers in-process,
// on machines built here with the hardware profile's findings set by hand.
// Each row gives the picture, the verdict texts and the driver's steps in
// the order the host saw them (status text, labels, start and RESULT
// lines); every scenario's data log is read by the pairing checker. Then
// the machines a driver does not apply to, and a serial number that fills
// its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTimeline.h"
#include "GuiServices.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "PresenceDrivers.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\Presence.txt";

struct Machine {
  const char *model;
  const char *board;
};

// A desktop on none of the drivers' lists.
constexpr Machine kPlain = {"Kova9,1", "Vek-0123456789ABCDEF"};
// The Kova14,2: a desktop, not a portable.
constexpr Machine kDesktop = {"Kova14,2", "Vek-2B7D4F61A08C3E95"};
// A portable of the "FolvaneRix" family on a board of no list.
constexpr Machine kPortable = {"FolvaneRix9,1", "Vek-0123456789ABCDEF"};
// The Folvane5,1: its SD card reader sits on a card of its own.
constexpr Machine kSdOnCard = {"Folvane5,1", "Vek-3F1A8C52"};
// The Kova11,1: its SD card reader is on the logic board.
constexpr Machine kSdOnLogicBoard = {"Kova11,1", "Vek-A3C5E7F9"};
// The portable fixture's machine: its board is optical-exempt.
constexpr Machine kOpticalExempt = {"FolvaneR9,1", "Vek-94C1A0E37B25D6F8"};
// A light portable on a board of no list.
constexpr Machine kLight = {"FolvaneLum5,1", "Vek-0123456789ABCDEF"};
// A tower of the "TarNex" family.
constexpr Machine kTarNex = {"TarNex5,1", "Vek-E5A7C9B1"};
// The later server tower's board under a model outside the "TarNex" family.
constexpr Machine kOpticalTower = {"Kova9,1", "Vek-4496E0ED7AFCEAA8"};
// The KovaMini5,1: a server board where two hard drives may take the
// optical drive's place.
constexpr Machine kOpticalServer = {"KovaMini5,1", "Vek-7D9F1B3E"};
// A machine whose board identifier is empty.
constexpr Machine kNoBoard = {"Kova9,1", ""};

// What the first look found.
struct Findings {
  u8 sdReader = 0;
  const char *sdSerial = "000000000820";
  u8 trackpad = 0;
  u32 keyboards = 0;
  u32 opticalDrives = 0;
  u32 hardDrives = 1;
};

// A fresh state on the machine with the message handler, the GUI and a
// status text; the findings set as the first look leaves them; the data log
// named.
void Boot(const Machine &machine, const Findings &found) {
  ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
      machine.model, machine.board, Json::array(), Json::object(), Json::array()));
  g->sdCardReader.present = found.sdReader;
  testing_support::Set(g->sdCardReader.usbSerialNumber, found.sdSerial);
  g->hasTrackpad = found.trackpad;
  g->keyboardCount = found.keyboards;
  g->opticalDriveCount = found.opticalDrives;
  g->hardDriveCount = found.hardDrives;
  testing_support::NameDataLog(kLogName);
}

class PresenceDriversTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }
};

// What a driver left: its picture, its two labels, and its steps.
struct Outcome {
  const char *picture;  // "" when none was loaded
  const char *verdict;
  const char *detail;  // "" when none was set
  Lines steps;
};

struct DriverCase {
  const char *name;
  Machine machine;
  Findings found;
  Outcome outcome;
};

void RunCases(void (*driver)(i32 *, i32 *), i32 id, const DriverCase *cases, size_t count) {
  testing_support::PairingCases pairing;
  for (size_t i = 0; i < count; ++i) {
    const DriverCase &c = cases[i];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine, c.found));
    i32 x = 40, y = 102;
    driver(&x, &y);

    const Outcome &o = c.outcome;
    EXPECT_EQ(PictureOf(id), o.picture);
    EXPECT_EQ(TextOf(g->modulePictures[id].verdictLabel), o.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[id].verdictDetailLabel), o.detail);
    EXPECT_EQ(testing_support::DriverTimeline(kLogName, id), o.steps);
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- SD card ------------------------------------------------------------------------

constexpr char kSdStatus[] = "status Checking For SD Board presence.";

TEST_F(PresenceDriversTest, TheSdCardVerdictIsTheReaderOnItsCardAndItsStartComesFirst) {
  // clang-format off
  const DriverCase cases[] = {
      {"the reader found", kSdOnCard, {.sdReader = 1},
       {"SDCard_100green", "SD Board detected.", "",
        {"line start SD Board ATN1 @MLB", kSdStatus, "verdict SD Board detected.",
         "line SD Board Presence ATN1 @MLB Passed 00 | SD Board detected."}}},
      {"the reader missing", kSdOnCard, {},
       {"SDCard_100red", "SD Board not detected.", "",
        {"line start SD Board ATN1 @MLB", kSdStatus, "verdict SD Board not detected.",
         "line SD Board Presence ATN1 @MLB Failed 01 | SD Board not detected."}}},
  };
  // clang-format on
  RunCases(DoSDCardTests, ePict_SDCard, cases, std::size(cases));
}

// A serial number of 255 characters stays in its field on its way to the line.
TEST_F(PresenceDriversTest, AReaderSerialThatFillsItsFieldLeavesTheLinesWhole) {
  const std::string serial(255, 'S');
  const DriverCase cases[] = {
      {"a 255-character serial",
       kSdOnCard,
       {.sdReader = 1, .sdSerial = serial.c_str()},
       {"SDCard_100green",
        "SD Board detected.",
        "",
        {"line start SD Board ATN1 @MLB", kSdStatus, "verdict SD Board detected.",
         "line SD Board Presence ATN1 @MLB Passed 00 | SD Board detected."}}},
  };
  RunCases(DoSDCardTests, ePict_SDCard, cases, std::size(cases));
  EXPECT_EQ(std::string(g->sdCardReader.usbSerialNumber), serial);
}

// ---- Built-in keyboard and trackpad ----------------------------------------------------

constexpr char kInputStatus[] = "status Checking for Orlim USB Input Devices presence.";
constexpr char kInputStart[] = "line start Orlim USB Input Devices ATN1 @";
constexpr char kInputMissing[] = "Orlim USB Input Devices not detected.";

TEST_F(PresenceDriversTest, APortableNeedsItsTrackpadAndAKeyboardAndADesktopIsAlwaysGreen) {
  // clang-format off
  const DriverCase cases[] = {
      // ---- not a portable: green, no line
      {"a desktop", kDesktop, {.keyboards = 1},
       {"USBInput_100green", "Orlim USB Input Devices present.", "",
        {"verdict Orlim USB Input Devices present."}}},
      {"a desktop without any input device", kDesktop, {},
       {"USBInput_100green", "Orlim USB Input Devices present.", "",
        {"verdict Orlim USB Input Devices present."}}},

      // ---- a portable
      {"trackpad and keyboard", kPortable, {.trackpad = 1, .keyboards = 1},
       {"USBInput_100green", "Orlim USB Input Devices detected.", "",
        {kInputStart, kInputStatus, "verdict Orlim USB Input Devices detected.",
         "line Orlim USB Input Devices Presence ATN1 @ Passed 00"}}},
      {"trackpad and two keyboards", kPortable, {.trackpad = 1, .keyboards = 2},
       {"USBInput_100green", "Orlim USB Input Devices detected.", "",
        {kInputStart, kInputStatus, "verdict Orlim USB Input Devices detected.",
         "line Orlim USB Input Devices Presence ATN1 @ Passed 00"}}},
      {"the keyboard missing: the message without its period", kPortable, {.trackpad = 1},
       {"USBInput_100red", kInputMissing, "Keyboard not detected.",
        {kInputStart, kInputStatus, "verdict Orlim USB Input Devices not detected.",
         "detail Keyboard not detected.",
         "line Orlim USB Input Devices Presence ATN1 @ Failed 01 | Keyboard not detected"}}},
      {"the trackpad missing", kPortable, {.keyboards = 1},
       {"USBInput_100red", kInputMissing, "Trackpad not detected.",
        {kInputStart, kInputStatus, "verdict Orlim USB Input Devices not detected.",
         "detail Trackpad not detected.",
         "line Orlim USB Input Devices Presence ATN1 @ Failed 02 | Trackpad not detected"}}},
      {"both missing", kPortable, {},
       {"USBInput_100red", kInputMissing, "Trackpad and keyboard not detected.",
        {kInputStart, kInputStatus, "verdict Orlim USB Input Devices not detected.",
         "detail Trackpad and keyboard not detected.",
         "line Orlim USB Input Devices Presence ATN1 @ Failed 03 | Trackpad and keyboard not "
         "detected"}}},
  };
  // clang-format on
  RunCases(DoOrlimUSBTests, ePict_USBInput, cases, std::size(cases));
}

// ---- Optical drive ---------------------------------------------------------------------

constexpr char kOpticalStart[] = "line start Optical Drive ATN1 @";
constexpr char kOpticalStatus[] = "status Checking for Optical Drive presence.";
constexpr char kNoDrives[] = "No Optical Drives detected.";
constexpr char kTowerDetail[] = "Optical Drives not detected. Please check if installed.";
constexpr char kServerDetail[] = "Two (2) hard drives detected, instead of an optical drive.";

TEST_F(PresenceDriversTest, AMissingOpticalDriveIsAWarningOnlyWhereItWasOptional) {
  // clang-format off
  const DriverCase cases[] = {
      // ---- drives found
      {"one drive", kPlain, {.opticalDrives = 1},
       {"opticalDrive_100green", "Optical Drive detected.", "",
        {kOpticalStart, kOpticalStatus, "line Optical Drive Presence ATN1 @ Passed 00",
         "verdict Optical Drive detected."}}},
      {"two drives", kPlain, {.opticalDrives = 2},
       {"opticalDrive_100green", "Optical Drives detected.", "",
        {kOpticalStart, kOpticalStatus, "line Optical Drive Presence ATN1 @ Passed 00",
         "verdict Optical Drives detected."}}},
      {"a TarNex tower with its drive", kTarNex, {.opticalDrives = 1},
       {"opticalDrive_100green", "Optical Drive detected.", "",
        {kOpticalStart, kOpticalStatus, "line Optical Drive Presence ATN1 @ Passed 00",
         "verdict Optical Drive detected."}}},

      // ---- no drive where it was optional
      {"a TarNex tower", kTarNex, {},
       {"opticalDrive_100yellow", kNoDrives, kTowerDetail,
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Warning 01 | No Optical Drives Found on a Tarnex",
         std::string("verdict ") + kNoDrives, std::string("detail ") + kTowerDetail}}},
      {"the tower board under another model", kOpticalTower, {},
       {"opticalDrive_100yellow", kNoDrives, kTowerDetail,
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Warning 01 | No Optical Drives Found on a Tarnex",
         std::string("verdict ") + kNoDrives, std::string("detail ") + kTowerDetail}}},
      {"a server board with two hard drives", kOpticalServer, {.hardDrives = 2},
       {"opticalDrive_100yellow", kNoDrives, kServerDetail,
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Warning 02 | Server Detected?",
         std::string("verdict ") + kNoDrives, std::string("detail ") + kServerDetail}}},

      // ---- no drive where one was expected
      {"a server board with one hard drive", kOpticalServer, {.hardDrives = 1},
       {"opticalDrive_100red", kNoDrives, "",
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Failed 03 | No Optical Drives Found",
         std::string("verdict ") + kNoDrives}}},
      {"a server board with three hard drives", kOpticalServer, {.hardDrives = 3},
       {"opticalDrive_100red", kNoDrives, "",
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Failed 03 | No Optical Drives Found",
         std::string("verdict ") + kNoDrives}}},
      {"two hard drives on another board", kPlain, {.hardDrives = 2},
       {"opticalDrive_100red", kNoDrives, "",
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Failed 03 | No Optical Drives Found",
         std::string("verdict ") + kNoDrives}}},
      {"an empty board identifier is no exempt board", kNoBoard, {},
       {"opticalDrive_100red", kNoDrives, "",
        {kOpticalStart, kOpticalStatus,
         "line Optical Drive Presence ATN1 @ Failed 03 | No Optical Drives Found",
         std::string("verdict ") + kNoDrives}}},
  };
  // clang-format on
  RunCases(DoOpticalDriveTests, ePict_OpticalDrive, cases, std::size(cases));
}

// ---- Drivers that do not apply -----------------------------------------------------------

// No status text, label, line or picture; the cursor stays, so the next
// picture takes the cell the driver would have taken.
TEST_F(PresenceDriversTest, ADriverThatDoesNotApplyLeavesNoTrace) {
  const struct {
    const char *name;
    Machine machine;
    void (*driver)(i32 *, i32 *);
    i32 id;
  } cases[] = {
      {"SD card on a machine without a card reader board", kPlain, DoSDCardTests, ePict_SDCard},
      {"SD card with the reader on the logic board", kSdOnLogicBoard, DoSDCardTests, ePict_SDCard},
      {"optical drive on an exempt board", kOpticalExempt, DoOpticalDriveTests, ePict_OpticalDrive},
      {"optical drive on a light portable", kLight, DoOpticalDriveTests, ePict_OpticalDrive},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.machine, {.sdReader = 1}));
    const size_t creates = testing_support::JournalOf("gui.create").size();
    i32 x = 40, y = 102;
    c.driver(&x, &y);

    EXPECT_EQ(PictureOf(c.id), "");
    EXPECT_EQ(testing_support::JournalOf("gui.create").size(), creates);
    EXPECT_EQ(testing_support::DriverTimeline(kLogName, c.id), Lines{});
    EXPECT_EQ(testing_support::DataLogLines(kLogName), Lines{});
    testing_support::ExpectCursorUnmoved(x, y);
  }
}

}  // namespace
