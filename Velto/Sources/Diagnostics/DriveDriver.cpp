// The hard-drive module driver. On the two drive-check boards it also checks
// the first drive for ROM mode and for stale firmware, draws the drive
// picture with the states 4 to 6, and writes no label after a failed run.
// RAID and SAS drives cannot report their health, so their package is not
// run; a run cut short as hung becomes a presence report. A tool-made
// ("App") verdict closes the driver's aggregate start.
#include "DriveDriver.h"

#include "DiagnosticsModelTables.h"
#include "ModelRules.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

// What every line of the driver carries.
constexpr char kPackageText[] = "Hard Drive";
constexpr char kLocation[] = "Hard Drive";
constexpr char kTestsName[] = "Hard Drive Tests";
constexpr char kPresenceName[] = "Hard Drive Presence";
constexpr i32 kNoDeviceIndex = -1;
constexpr i32 kRomModeTestId = 10;
constexpr i32 kFirmwareTestId = 11;

// The drive families of the first drive record.
constexpr char kRomModeModel[] = "SandForce";
// Paired by index with kTqaMarks, so both must keep the same order and length. The loop in
// is_TQADrive_Model takes its bound from this array, which leaves the terminator of kTqaMarks out.
constexpr u64 kTqaMarkPositions[] = {4, 5, 9};
constexpr char kTqaMarks[] = "TSE";
constexpr u64 kTqaModelLeast = 10;  // a shorter model has no character at position 9
constexpr char kTqaFirmware[] = "TQAABBF0";
constexpr u64 kMediumTypeLength = 3;  // "SSD", "HDD"

constexpr char kTestingOne[] = "Testing Hard Drive.";
constexpr char kTestingMany[] = "Testing Hard Drives.";
constexpr char kCheckingPresence[] = "Checking for Hard Drive presence.";
constexpr char kPassed[] = "Hard Drive testing passed.";
constexpr char kFailed[] = "Hard Drive testing failed.";
constexpr char kNoDrivesDetail[] = "No hard drives found to test.";
constexpr char kNoDrivesMessage[] = "No hard drives found to test";
constexpr char kNotTestable[] = "SMART status cannot be tested.";
constexpr char kRaidMessage[] = "SMART status cannot be tested. on RAID-controlled drives.";
constexpr char kSasMessage[] = "SMART status cannot be tested on SAS drives.";
constexpr char kMissingDrive[] = "Missing Hard Drive.";
constexpr char kMissingDriveDetail[] = "Cubrel servers have two hard drives.";
constexpr char kMissingDriveMessage[] = "2nd server hard drive not detected";
constexpr char kMixedDrives[] = "Mis-matched drives.";
constexpr char kMixedDrivesDetail[] =
    "Cubrel servers have two hard drives of the same type (HDD or SSD).";
constexpr char kMixedDrivesMessage[] = "Mis-matched drives";
constexpr char kOneDetected[] = "Hard Drive detected.";
constexpr char kManyDetected[] = "Hard Drives detected.";
constexpr char kPresenceMessage[] = "noPassThruProtocol";

// Null when no drive is recorded, so each caller tests the pointer before it reads a field.
const DriveRecord *FirstDrive() { return g->hardDriveCount > 0 ? &g->hardDrives[0] : nullptr; }

u8 OnDriveCheckBoard() { return BoardInBoardList(kDriveCheckBoards); }

// The last server board is the one whose two drives must be of one type.
u8 OnMixedTypeCheckBoard() {
  // Passes the table's last entry as a list of one. The order of kServerDriveBoards therefore
  // matters: a board appended to it would take over the mixed-type check.
  return BoardInList(&kServerDriveBoards.boards[kServerDriveBoards.count - 1], 1);
}

u32 DriveRecordCount() {
  // Clamped to the size of the record array, so a larger hardDriveCount cannot take a loop past
  // its end.
  return g->hardDriveCount < kMaxHardDrives ? g->hardDriveCount : kMaxHardDrives;
}

void MarkDrivesPassed() {
  for (u32 i = 0; i < DriveRecordCount(); ++i) g->hardDrives[i].testStatus = 0;
}

// The opening line and the aggregate verdict both build their report here, so their names and
// location stay the same.
ModuleReport TestsReport() { return {kTestsName, kPackageText, kLocation, "", "Aggregate"}; }

// The ROM-mode and firmware checks' lines, under their own test ids.
void SendCheckLine(i32 testId, const char *code, i32 status, const char *message) {
  SendResults(kTestsName, kPackageText, kNoDeviceIndex, testId, kLocation, "", "App", code, status,
              message);
}

void SendTestsVerdict(const char *code, i32 status) {
  const ModuleReport report = TestsReport();
  SendModuleVerdict(&report, code, status, nullptr);
}

// A tool-made verdict in place of the aggregate one; it closes the
// aggregate start.
void SendAppVerdict(const char *testName, const char *code, i32 status, const char *message) {
  const ModuleReport report = {testName, kPackageText, kLocation, "", "App"};
  SendModuleVerdict(&report, code, status, message);
}

void ShowDrivePicture(i32 *x, i32 *y, i32 state) {
  LoadModulePicture(ePict_HardDrive, x, y, state);
}

void ReportRomMode(i32 *x, i32 *y) {
  SendCheckLine(kRomModeTestId, "", kResultStart, "");
  SendCheckLine(kRomModeTestId, "a:10", kResultFailed, "ROM Mode drive failure.");
  ShowDrivePicture(x, y, kDriveCheckRed);
  // Nothing closes the aggregate start on this path.
  DropTestStart();
}

// RAID takes precedence over SAS.
void ReportNotTestable(i32 *x, i32 *y) {
  const u8 raid = g->driveRaidState > 0;
  // No test has run at this point. The records get status 0 while the module itself reports a
  // warning.
  MarkDrivesPassed();
  ShowDrivePicture(x, y, kPictureYellow);
  SetModuleVerdict(ePict_HardDrive, kNotTestable, nullptr);
  const ModuleReport report = TestsReport();
  // With both conditions set, the line carries f:10 and the RAID text; f:11 is sent only when
  // driveRaidState is not above 0.
  SendModuleVerdict(&report, raid ? "f:10" : "f:11", kResultWarning,
                    raid ? kRaidMessage : kSasMessage);
}

void ReportFailure(i32 runCode, i32 *x, i32 *y) {
  const u8 driveCheck = OnDriveCheckBoard();
  ShowDrivePicture(x, y, driveCheck ? kDriveCheckGreen : kPictureRed);
  // These two codes mean that nothing was tested, which gives the tool-made a:01 line. Another
  // nonzero code sends f:02 under the aggregate. A machine without drives arrives here too,
  // because DoHardDriveTests starts from kRunNoDevices.
  const u8 nothingToTest = runCode == kRunNoDevices || runCode == kRunNoTestModule;
  if (!driveCheck)
    SetModuleVerdict(ePict_HardDrive, kFailed, nothingToTest ? kNoDrivesDetail : nullptr);
  if (nothingToTest)
    SendAppVerdict(kTestsName, "a:01", kResultFailed, kNoDrivesMessage);
  else
    SendTestsVerdict("f:02", kResultFailed);
}

// The cases are tried in order and the first match ends the report: a missing drive, mismatched
// drives, stale firmware, presence only, then a plain pass. A stale drive on a server board that
// lacks its second drive is thus reported as a:02, not f:11.
void ReportSuccess(u8 firmwareStale, i32 *x, i32 *y) {
  const u32 count = g->hardDriveCount;
  const u8 mixedTypeBoard = OnMixedTypeCheckBoard();
  // A single drive is accepted on the last server board if it is an SSD. One "HDD" there gives
  // a:02, while one "SSD" goes on to the later cases. On the other server boards a single drive of
  // either type gives a:02.
  if (BoardInBoardList(kServerDriveBoards) && count == 1 &&
      !(mixedTypeBoard && TextStartsWith(g->hardDrives[0].mediumType, "SSD"))) {
    ShowDrivePicture(x, y, kPictureYellow);
    SetModuleVerdict(ePict_HardDrive, kMissingDrive, kMissingDriveDetail);
    SendAppVerdict(kPresenceName, "a:02", kResultWarning, kMissingDriveMessage);
    return;
  }
  // Only the first three characters count, so "SSD" against "HDD" gives a:03, and text after the
  // type makes no difference.
  if (mixedTypeBoard && count == 2 &&
      gCoreFunction->CompareStringsN(g->hardDrives[0].mediumType, g->hardDrives[1].mediumType,
                                     kMediumTypeLength) != 0) {
    ShowDrivePicture(x, y, kPictureYellow);
    SetModuleVerdict(ePict_HardDrive, kMixedDrives, kMixedDrivesDetail);
    SendAppVerdict(kPresenceName, "a:03", kResultWarning, kMixedDrivesMessage);
    return;
  }
  // Tested before driveTestFlag, so stale firmware is still reported as f:11 when the package run
  // was cut short as hung.
  if (firmwareStale) {
    ShowDrivePicture(x, y, kDriveCheckYellow);
    SendTestsVerdict("f:11", kResultWarning);
    return;
  }
  ShowDrivePicture(x, y, kPictureGreen);
  // Set by DoHardDriveTests after a hung run. The drives were found but not tested, so the label
  // and the a:00 line speak of presence only.
  if (g->driveTestFlag) {
    SetModuleVerdict(ePict_HardDrive, count == 1 ? kOneDetected : kManyDetected, nullptr);
    SendAppVerdict(kPresenceName, "a:00", kResultPassed, kPresenceMessage);
    return;
  }
  SetModuleVerdict(ePict_HardDrive, kPassed, nullptr);
  SendTestsVerdict("f:00", kResultPassed);
}

}  // namespace

bool IsInROMMode() {
  const DriveRecord *drive = FirstDrive();
  return drive && TextStartsWith(drive->model, kRomModeModel);
}

bool is_TQADrive_Model() {
  const DriveRecord *drive = FirstDrive();
  // The null test must precede the length test, and the length test must precede the indexed reads
  // below.
  if (!drive || gCoreFunction->StringLength(drive->model) < kTqaModelLeast) return false;
  // For example "ABCDTSFGHE" has exactly ten characters with T at 4, S at 5 and E at 9, so it
  // matches; one differing mark is enough to reject a model.
  for (u32 i = 0; i < sizeof kTqaMarkPositions / sizeof kTqaMarkPositions[0]; ++i)
    if (drive->model[kTqaMarkPositions[i]] != kTqaMarks[i]) return false;
  return true;
}

bool Has_TQA_Firmware() {
  const DriveRecord *drive = FirstDrive();
  // The whole text must match. A version with an extra trailing character therefore counts as
  // needing an update.
  return drive && gCoreFunction->CompareStrings(drive->firmwareVersion, kTqaFirmware) == 0;
}

bool IsNonTQADrive() {
  // Both gates come before the start line, so other machines send nothing under this test id, and
  // a start that is sent gets exactly one result. Calling this function again would send the lines
  // again.
  if (!OnDriveCheckBoard() || !is_TQADrive_Model()) return false;
  SendCheckLine(kFirmwareTestId, "", kResultStart, "");
  if (Has_TQA_Firmware()) {
    SendCheckLine(kFirmwareTestId, "a:11", kResultPassed, "Drive firmware updated.");
    return false;
  }
  SendCheckLine(kFirmwareTestId, "a:11", kResultWarning, "Drive firmware needs updating.");
  return true;
}

void DoHardDriveTests(i32 *x, i32 *y) {
  if (g->hardDriveCount > 0) ShowModuleStatus(g->hardDriveCount > 1 ? kTestingMany : kTestingOne);
  const ModuleReport report = TestsReport();
  // Sent before any check, so every path below has to end this start, either with a module verdict
  // or, for ROM mode, with DropTestStart.
  SendModuleStart(&report);

  // Comes before the RAID and SAS test, so a ROM-mode drive is reported as failed even where drive
  // health could not be tested.
  if (OnDriveCheckBoard() && IsInROMMode()) {
    ReportRomMode(x, y);
    return;
  }
  if (g->driveRaidState > 0 || g->allDrivesSas) {
    ReportNotTestable(x, y);
    return;
  }

  u8 firmwareStale = 0;
  // Kept when there are no drives, which leads to ReportFailure without running the package.
  i32 runCode = kRunNoDevices;
  if (g->hardDriveCount > 0) {
    // Runs before the package, so the firmware lines go out even if the run then fails.
    // ReportFailure does not use the result.
    firmwareStale = IsNonTQADrive();
    runCode = DoRunTestsInThisPackage(kPackageHardDrive, kLeaveNoTestOut);
    if (runCode == kRunDriveTestHung) {
      ShowModuleStatus(kCheckingPresence);
      // Zero sends the hung run to ReportSuccess, where the flag set below selects the presence
      // wording.
      runCode = 0;
      MarkDrivesPassed();
      g->driveTestFlag = 1;
    }
  }
  if (runCode != 0)
    ReportFailure(runCode, x, y);
  else
    ReportSuccess(firmwareStale, x, y);
}
