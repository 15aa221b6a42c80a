// The module test phase and the logic-board driver. The logic-board verdict
// takes one of three branches: a warning when only the controller's sensor or
// slave-version test failed, a failure when anything else failed or the SD
// board the logic board should carry is missing, and a pass. The controller
// and logic-board runs return -1 for a package without devices or module,
// which counts as a failure here like any other non-zero result.
#include "ModuleTests.h"

#include "BatteryDriver.h"
#include "CapabilityRules.h"
#include "DataLog.h"
#include "DefaultButton.h"
#include "DiagnosticsModelTables.h"
#include "DisplayDrivers.h"
#include "DriveDriver.h"
#include "GpuProcessorDrivers.h"
#include "MemoryDriver.h"
#include "ModulePictures.h"
#include "NetworkDrivers.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "PresenceDrivers.h"
#include "SensorFanDrivers.h"
#include "TestResults.h"
#include "TextFields.h"
#include "UnitHelpers.h"

namespace {

// The icon cursor's first cell.
constexpr i32 kCursorX = 40;
// The narrow start is taken when iconColumnGap is 1; any other gap starts at 40.
constexpr i32 kCursorXPacked = 4;  // iconColumnGap 1
constexpr i32 kCursorBelowPanel = 2;
constexpr i32 kCursorRaiseLargeIcons = 6;  // icons 122 and 162 wide
constexpr i32 kLargeIconWidth = 122;
constexpr i32 kLargestIconWidth = 162;

// The OK button placed in a detail window after the drivers.
constexpr i32 kOkButtonWidth = 82;
constexpr i32 kOkButtonHeight = 28;
constexpr i32 kLowSensorButtonRaise = 10;
constexpr i32 kLowSensorWindowDrop = 50;

// Logic-board verdict flags.
constexpr u32 kFlagBootRom = 0x01;
constexpr u32 kFlagHcuSensor = 0x02;        // HCU test 1
constexpr u32 kFlagHcuSlaveVersion = 0x04;  // HCU test 4
constexpr u32 kFlagHcuPowerBalance = 0x08;  // HCU test 7
// One bit serves two causes that stay distinguishable: a boot ROM without devices also sets 0x01
// and gives 0x21, while a missing SD board with no other failure leaves 0x20 alone.
constexpr u32 kFlagMissing = 0x20;          // boot ROM without devices, or no SD board
constexpr u32 kFlagNoTestModule = 0x40;
constexpr u32 kFlagChipset = 0x80;

// Tests the driver addresses by number.
constexpr i32 kLogicBoardTest = 9;
constexpr i32 kHcuSensorTest = 1;
constexpr i32 kHcuSlaveVersionTest = 4;
constexpr i32 kHcuPowerBalanceTest = 7;
constexpr i32 kHcuDumpTest = 800;
constexpr i32 kHcuKeysTest = 801;
// With device 0, DoRunThisTest does not narrow its loop and walks the package's whole device list.
constexpr Device kAllDevices = 0;

constexpr i32 kAggregateTestId = 1;
constexpr i32 kNoDeviceIndex = -1;

constexpr char kHcuSensorText[] = "HCU detected a sensor issue. ";
constexpr char kHcuSlaveText[] = "HCU detected a mismatched slave HCU version issue. ";
constexpr char kBootRomFailedText[] = "Boot ROM test failed. ";
constexpr char kHcuSensorFailedText[] = "HCU detected a sensor issue.";
constexpr char kHcuSlaveFailedText[] =
    "HCU detected a mismatched slave HCU version issue; can cause fans to rev. ";
constexpr char kHcuPowerFailedText[] = "HCU detected a power balancing issue. ";
constexpr char kChipsetFailedText[] = "Chipset testing failed. ";
constexpr char kPassedText[] = "Logic Board testing passed.";
constexpr char kFailedText[] = "Logic Board testing failed.";
constexpr char kWarningText[] = "Logic Board warning.";

// Appends text to the field, cut to what is left of it.
void AppendToField(char *field, u64 fieldSize, const char *text) {
  const u64 used = gCoreFunction->StringLength(field);
  // Joining needs room for at least one character and the terminator. With 15 characters in a
  // 16-byte field, 15 + 1 reaches 16 and nothing is copied; past this check fieldSize - used is at
  // least 2, so the subtraction cannot wrap.
  if (used + 1 >= fieldSize) return;
  CopyToField(field + used, fieldSize - used, text);
}

// The start report and the verdict are both built from here, so the fields that identify the
// module match on the two lines.
ModuleReport LogicBoardReport() {
  return {"Logic Board Test", "Logic Board", "MLB", g->logicBoardSerial, "Aggregate"};
}

void SendSdStart() {
  const ModuleReport report = SdBoardReport("");
  SendModuleStart(&report);
}

void SendSdDetected() {
  const ModuleReport report = SdBoardReport(g->sdCardReader.usbSerialNumber);
  SendModuleVerdict(&report, "a:00", kResultPassed, kSdDetectedText);
}

void SendSdMissing() {
  const ModuleReport report = SdBoardReport("");
  SendModuleVerdict(&report, "a:01", kResultFailed, kSdMissingText);
}

void ShowSdDetected(i32 *x, i32 *y) {
  ShowVerdict(ePict_SDCard, x, y, kPictureGreen, kSdDetectedText, nullptr);
}

// The SD board's start, green picture and "detected" line.
void ReportSdDetected(i32 *x, i32 *y) {
  SendSdStart();
  ShowSdDetected(x, y);
  SendSdDetected();
}

// What the runs of the logic-board driver left.
struct LogicBoardRuns {
  // Kept as the runner's own code, not as a yes or no, because FailureBranch tells a package
  // without devices from one without a test module.
  i32 bootRom;
  i32 chipset;
  u8 hcuSensorFailed;
  u8 hcuSlaveFailed;
  u8 hcuPowerFailed;
  u8 sdExpected;
  // Also 1 when no SD board is expected, so a zero means an expected board is missing.
  u8 sdGood;
  // The board may lack its SD board and still pass. This does not keep it out of FailureBranch,
  // which is where the flag is weighed.
  u8 tolerantBoard;
};

// The flags are printed in decimal, not hex: 0x02 and 0x04 together give "f:06", 0x21 gives
// "f:33", and 0x80 takes three digits as "f:128". The code is formatted into resultCodeText, so
// whatever a caller kept in that field is gone after this call.
void SendLogicBoardVerdict(u32 flags, i32 status, const char *message) {
  gCoreFunction->FormatString(g->resultCodeText, sizeof g->resultCodeText, "f:%02d", i32(flags));
  const ModuleReport report = LogicBoardReport();
  SendModuleVerdict(&report, g->resultCodeText, status, message);
}

// Reached when the sensor test, the slave-version test or both failed and nothing else did. The
// details are appended to scratchText, which DoLogicBoardTests has emptied beforehand.
void WarningBranch(const LogicBoardRuns &runs, i32 *x, i32 *y) {
  LoadModulePicture(ePict_LogicBoard, x, y, kPictureYellow);
  u32 flags = 0;
  if (runs.hcuSensorFailed) {
    flags |= kFlagHcuSensor;
    AppendToField(g->scratchText, sizeof g->scratchText, kHcuSensorText);
  }
  if (runs.hcuSlaveFailed) {
    flags |= kFlagHcuSlaveVersion;
    AppendToField(g->scratchText, sizeof g->scratchText, kHcuSlaveText);
  }
  SetModuleVerdict(ePict_LogicBoard, kWarningText, g->scratchText);
  // Presence needs no second check here: an expected but missing SD board makes sdGood 0, and that
  // leads to FailureBranch instead.
  if (runs.sdExpected) ReportSdDetected(x, y);
  SendLogicBoardVerdict(flags, kResultWarning, g->scratchText);
}

void FailureBranch(const LogicBoardRuns &runs, i32 *x, i32 *y) {
  char *text = g->resultCodeText;
  const u64 size = sizeof g->resultCodeText;
  // AppendToField joins to whatever the field holds, so a code left from an earlier line must be
  // cleared first.
  text[0] = 0;
  u32 flags = 0;
  if (runs.bootRom != 0) {
    flags = kFlagBootRom;
    // No devices gives 0x01 with 0x20, code 33; no test module gives 0x01 with 0x40, code 65. Any
    // other failure code leaves 0x01 by itself.
    if (runs.bootRom == kRunNoDevices) flags |= kFlagMissing;
    if (runs.bootRom == kRunNoTestModule) flags |= kFlagNoTestModule;
    AppendToField(text, size, kBootRomFailedText);
  }
  if (runs.hcuSensorFailed) {
    flags |= kFlagHcuSensor;
    AppendToField(text, size, kHcuSensorFailedText);
  }
  if (runs.hcuSlaveFailed) {
    flags |= kFlagHcuSlaveVersion;
    AppendToField(text, size, kHcuSlaveFailedText);
  }
  if (runs.hcuPowerFailed) {
    flags |= kFlagHcuPowerBalance;
    AppendToField(text, size, kHcuPowerFailedText);
  }
  if (runs.chipset != 0) {
    flags |= kFlagChipset;
    AppendToField(text, size, kChipsetFailedText);
  }

  // Only the SD board is missing: a tolerant board still passes.
  const u8 tolerated = flags == 0 && runs.tolerantBoard;
  LoadModulePicture(ePict_LogicBoard, x, y, tolerated ? kPictureGreen : kPictureRed);

  if (runs.sdExpected) {
    SendSdStart();
    // The SD board can be present here, since another failure may have led to this branch; it then
    // gets its normal green picture and line.
    if (g->sdCardReader.present) {
      ShowSdDetected(x, y);
      SendSdDetected();
    } else {
      // A tolerant board gets no SD picture, no flag and no added text.
      if (!runs.tolerantBoard) {
        flags |= kFlagMissing;
        LoadModulePicture(ePict_SDCard, x, y, kPictureRed);
        AppendToField(text, size, kSdMissingText);
        SetModuleVerdict(ePict_SDCard, kSdMissingText, nullptr);
      }
      // Sent for tolerant boards too, so the SD start report sent above is followed by a result in
      // either case.
      SendSdMissing();
    }
  }
  // The label must be set before SendLogicBoardVerdict, because text points into resultCodeText
  // and that call formats the code over it.
  SetModuleVerdict(ePict_LogicBoard, tolerated ? kPassedText : kFailedText, text);

  // Exactly 0x20 means the missing SD board is the sole finding, which is reported as a warning
  // with code "f:32". With a sensor failure as well the flags are 0x22, and the status is Failed.
  const i32 status = tolerated               ? kResultPassed
                     : flags == kFlagMissing ? kResultWarning
                                             : kResultFailed;
  SendLogicBoardVerdict(flags, status, g->scratchText);
}

void PassBranch(const LogicBoardRuns &runs, i32 *x, i32 *y) {
  ShowVerdict(ePict_LogicBoard, x, y, kPictureGreen, kPassedText, nullptr);
  if (runs.sdExpected) ReportSdDetected(x, y);
  const ModuleReport report = LogicBoardReport();
  SendModuleVerdict(&report, "a:00", kResultPassed, nullptr);
}

// The detail window's OK button, made afresh into the record's fields.
void PlaceOkButton(ModulePictureRecord *record) {
  CreateDefaultButton(record->detailWindow, &record->closeButtonRing, &record->closeButton,
                      record->closeButtonX, record->closeButtonY, kOkButtonWidth, kOkButtonHeight,
                      g->fontDefault12, "OK");
}

void PlaceLogicBoardOkButton() {
  ModulePictureRecord *record = &g->modulePictures[ePict_LogicBoard];
  // Without a detail window there is nothing to hold a button.
  if (!record->detailWindow) return;
  // The first button's controls are left where they are.
  record->closeButtonRing = 0;
  record->closeButton = 0;
  PlaceOkButton(record);
}

void PlaceSensorOkButton() {
  ModulePictureRecord *record = &g->modulePictures[ePict_Sensor];
  if (!record->detailWindow) return;
  // The old controls are hidden while their handles are still in the record; once the fields are
  // zeroed they could no longer be reached from it.
  gCoreFunction->HideControl(record->closeButtonRing);
  gCoreFunction->HideControl(record->closeButton);
  record->closeButtonRing = 0;
  record->closeButton = 0;
  const u8 lowWindow = BoardInBoardList(kSensorWindowLowBoards);
  // The new height is stored in the record, as is the window's drop below, so a second call would
  // shift both again. RunVelto_Tests calls this once, after the drivers.
  if (lowWindow) record->closeButtonY -= kLowSensorButtonRaise;
  PlaceOkButton(record);
  gCoreFunction->SetControlText(record->closeButtonRing, "XX");
  if (!lowWindow) return;
  record->detailWindowY += kLowSensorWindowDrop;
  gCoreFunction->MoveControl(record->detailWindow, record->detailWindowX, record->detailWindowY);
}

}  // namespace

void ShowModuleStatus(const char *text) {
  gCoreFunction->SetControlText(g->statusText, text);
  gCoreFunction->ProcessEvents();
}

void SendModuleStart(const ModuleReport *report) {
  SendResults(report->testName, report->package, kNoDeviceIndex, kAggregateTestId, report->location,
              report->serial, report->source, "", kResultStart, "");
}

void SendModuleVerdict(const ModuleReport *report, const char *code, i32 status,
                       const char *message) {
  SendResults(report->testName, report->package, kNoDeviceIndex, kAggregateTestId, report->location,
              report->serial, report->source, code, status, message);
}

void SetModuleVerdict(i32 id, const char *verdict, const char *detail) {
  // Valid ids run from 0 to kModulePictureCount - 1; others are ignored before the array is
  // indexed.
  if (id < 0 || id >= kModulePictureCount) return;
  const ModulePictureRecord *record = &g->modulePictures[id];
  if (record->verdictLabel) gCoreFunction->SetControlText(record->verdictLabel, verdict);
  if (detail && record->verdictDetailLabel)
    gCoreFunction->SetControlText(record->verdictDetailLabel, detail);
}

void ShowVerdict(i32 id, i32 *x, i32 *y, i32 state, const char *verdict, const char *detail) {
  LoadModulePicture(id, x, y, state);
  SetModuleVerdict(id, verdict, detail);
}

void RunVelto_Tests() {
  // With panelTop at 100 the cursor starts at y 102, or at 96 for icons 122 or 162 wide.
  i32 x = g->iconColumnGap == 1 ? kCursorXPacked : kCursorX;
  i32 y = g->panelTop + kCursorBelowPanel;
  if (g->iconWidth == kLargeIconWidth || g->iconWidth == kLargestIconWidth)
    y -= kCursorRaiseLargeIcons;

  g->testingState = 1;
  // The drivers share one cursor, so the call order also sets the order in which pictures are
  // placed. The logic board goes first and leaves slaveVersionMismatch for the packages that
  // follow.
  DoLogicBoardTests(&x, &y);
  DoSDCardTests(&x, &y);
  DoBluetoothTests(&x, &y);
  DoNimbetTests(&x, &y);
  DoDisplayTests(&x, &y);
  DoCameraTests(&x, &y);
  DoOrlimUSBTests(&x, &y);
  DoOpticalDriveTests(&x, &y);
  DoEthernetTests(&x, &y);
  DoBatteryTests(&x, &y);
  DoHardDriveTests(&x, &y);
  DoFanMotorTests(&x, &y);
  DoGPUTests(&x, &y);
  DoSensorTests(&x, &y);
  DoProcessorTests(&x, &y);
  DoMemoryTests(&x, &y);
  g->testingState = 0;

  PlaceLogicBoardOkButton();
  PlaceSensorOkButton();
}

void DoLogicBoardTests(i32 *x, i32 *y) {
  ShowModuleStatus("Testing Logic Board (MLB).");
  const ModuleReport report = LogicBoardReport();
  SendModuleStart(&report);

  // Zeroed so that a run that is left out, such as the chipset's, counts as passed.
  LogicBoardRuns runs = {};
  runs.bootRom = DoRunTestsInThisPackage(kPackageBootROM, kLeaveNoTestOut);
  // The high-speed port's tests report for themselves, outside this verdict.
  if (shouldHave_Thunderbolt()) DoRunTestsInThisPackage(kPackageThunderbolt, kLeaveNoTestOut);

  g->logicBoardTest9Run = 1;
  // The runner treats test 9 as silent and sends no start or verdict for its run. The outcome is
  // kept in logicBoardTest9Passed and does not enter the logic-board verdict.
  if (DoRunThisTest(kPackageMLB, kLogicBoardTest, kAllDevices) == 0) g->logicBoardTest9Passed = 1;
  IS_MLBReplacementBitSet(1);

  // The check matters because a package that cannot run returns a non-zero code, which would fail
  // the whole logic board.
  if (CheckIfTests(kPackageChipset, -1, nullptr))
    runs.chipset = DoRunTestsInThisPackage(kPackageChipset, kLeaveNoTestOut);

  // For these two tests the runner turns capture off to write the collected lines, then sets it
  // back to kLogCaptureOnly. The mode therefore has to be switched off here after the second one,
  // and their results are not used.
  g->logCaptureMode = kLogCaptureOnly;
  DoRunThisTest(kPackageHCU, kHcuDumpTest, kAllDevices);
  DoRunThisTest(kPackageHCU, kHcuKeysTest, kAllDevices);
  g->logCaptureMode = kLogCaptureOff;

  // The comparison is needed because the field is a u8: a code such as 0x40000000 has a zero low
  // byte and would be stored as passed. A test number that no device lists returns 0 and also
  // counts as passed.
  runs.hcuSensorFailed = DoRunThisTest(kPackageHCU, kHcuSensorTest, kAllDevices) != 0;
  const i32 slaveVersion = DoRunThisTest(kPackageHCU, kHcuSlaveVersionTest, kAllDevices);
  runs.hcuSlaveFailed = slaveVersion != 0;
  // A package without devices is no slave mismatch for the later packages.
  if (slaveVersion != 0 && slaveVersion != kRunNoDevices) g->slaveVersionMismatch = 1;
  runs.hcuPowerFailed = DoRunThisTest(kPackageHCU, kHcuPowerBalanceTest, kAllDevices) != 0;

  // Emptied after the last test, since a verbose run formats its codes into this same field and
  // WarningBranch appends to it.
  g->scratchText[0] = 0;
  runs.sdExpected = shouldHaveMLB_SDCard();
  runs.sdGood = !runs.sdExpected || g->sdCardReader.present;
  runs.tolerantBoard = BoardInBoardList(kSdBoardTolerantBoards);

  const u8 hcuWarning = runs.hcuSensorFailed || runs.hcuSlaveFailed;
  // Failure is asked first and outranks a controller warning. A controller package without devices
  // fails all three tests, power balance included, so it ends here with at least 0x02, 0x04 and
  // 0x08, code 14.
  const u8 failed = runs.bootRom != 0 || runs.hcuPowerFailed || runs.chipset != 0 || !runs.sdGood;
  if (failed)
    FailureBranch(runs, x, y);
  else if (hcuWarning)
    WarningBranch(runs, x, y);
  else
    PassBranch(runs, x, y);
}

ModuleReport SdBoardReport(const char *serial) {
  return {"SD Board Presence", "SD Board", "MLB", serial, "App"};
}
