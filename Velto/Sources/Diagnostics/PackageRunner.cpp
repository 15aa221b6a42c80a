// The package runner. Every start report it sends is closed where it was
// sent: by the verdict, by a warning line ("Running Retest", "Not Latchet2",
// "Low Battery"), or, for a test that ends without any line (a SAS drive's
// 80000003, a hung drive, a failed sensor below the low-battery status), by
// dropping the start. A recorded failure code is only ever replaced by another non-zero
// code, so a later pass never hides an earlier failure of the same call.
#include "PackageRunner.h"

#include "CapabilityRules.h"
#include "DataLog.h"
#include "DeviceLookups.h"
#include "DriveHealthLines.h"
#include "MessageContents.h"
#include "PackageTable.h"
#include "ResultHandling.h"
#include "StatusWindow.h"
#include "TdfChoice.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

// Host codes the runner acts on.
constexpr u32 kCodeSensorOutOfLimits = 0x40000000;  // the sensor test wants a second look
constexpr u32 kCodeSensorReadFailed = 0xC0000008;
constexpr u32 kCodeSasDrive = 80000003;  // decimal: the drive sits behind a SAS controller

// Tests with handling of their own.
constexpr u32 kBootRomTestOlderChipset = 1;  // runs only on the older chipset generation
constexpr u32 kBootRomTestNewerChipset = 4;  // runs only on the newer one
constexpr u32 kDisplayTestNotRerun = 1;
constexpr u32 kControllerDumpTest = 800;
constexpr u32 kControllerKeysTest = 801;
constexpr u32 kLogicBoardSilentTests[] = {9, 10};
constexpr u32 kBatteryRerunTest = 101;
constexpr u32 kNimbetRerunTest = 5;

// Sensor testStatus values of the battery and adapter patching.
constexpr i32 kSensorSkippedHighest = -3;  // -3 to -99: not tested at all
constexpr i32 kSensorSkippedLowest = -99;
constexpr i32 kSensorOldConnector = -100;  // an adapter with the first-generation connector
constexpr i32 kSensorLowBattery = -101;

constexpr u32 kRunAndWait = 1;  // RunTest returns once the test has ended
constexpr u64 kRetestPauseSeconds = 3;
constexpr u32 kClockReadPasses = 1000;
constexpr u32 kFromRunMessages = 1;  // OutputTeskDebugMessages: the run's message list

constexpr char kSource[] = "Tesk";
constexpr char kEmptyField[] = "*EmptyField*";

u8 Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

// Not empty, not "?..." and not the empty-field marker.
u8 UsableText(const char *text) { return text[0] && text[0] != '?' && !Same(text, kEmptyField); }

TdfPackage *PackageOf(i32 packageId) {
  TdfGlobals *t = gTDFGlobal;
  if (!t || !t->saPackages || packageId < 0 || packageId >= i32(t->saPackageCount)) return nullptr;
  return &t->saPackages[packageId];
}

u8 IsControllerLogTest(i32 packageId, u32 testNumber) {
  return packageId == kPackageHCU &&
         (testNumber == kControllerDumpTest || testNumber == kControllerKeysTest);
}

u8 IsSilentLogicBoardTest(i32 packageId, u32 testNumber) {
  if (packageId != kPackageMLB) return 0;
  for (u32 number : kLogicBoardSilentTests)
    if (testNumber == number) return 1;
  return 0;
}

// On a machine with fewer drive records than drive devices, a device no
// record owns gets handle 0, which every device loop passes by.
void PassOverUnownedDrives(TdfPackage *package) {
  if (g->hardDriveCount >= package->deviceCount) return;
  for (u16 d = 0; d < package->deviceCount; ++d) {
    TdfDevice *device = &package->devices[d];
    if (!FindOwner(g->hardDrives, g->hardDriveCount, kMaxHardDrives, device->deviceHandle))
      device->deviceHandle = 0;
  }
}

// The "No devices found" line, after a start report of its own so it never
// closes the start of the driver that called.
void ReportNoDevices(i32 packageId, const TdfPackage *package) {
  const u8 warning = packageId == kPackageThunderbolt;
  const char *source = warning ? "Aggregate" : "App";
  if (!warning) gCoreFunction->DebugPrint("Didn't find [%s] devices for package\n", package->name);
  SendResults("", package->name, -1, -1, "", g->logicBoardSerial, source, "a:-1", kResultStart,
              nullptr);
  SendResults("", package->name, -1, -1, "", g->logicBoardSerial, source, "a:-1",
              warning ? kResultWarning : kResultFailed, "No devices found");
}

// What every return of the two runners leaves.
void EndRun() {
  g->hostTestActive = 0;
  ClearCurrentTestPair();
}

void StartControllerCapture() {
  g->hcuLogCapture = 1;
  g->hcuLogLineCount = 0;
  g->hcuLogTextUsed = 0;
}

void WriteCapturedLines() {
  const u32 count = g->hcuLogLineCount < kCaptureLineLimit ? g->hcuLogLineCount : kCaptureLineLimit;
  for (u32 i = 0; i < count; ++i) DataCollectionMgr_logdata(g->hcuLogLines[i]);
}

// One run of the request as it stands, then the merge: the module's result
// code, else RunTest's status, else the error code, written back into
// testResultCode and returned. verboseLines: write the run's codes and host
// messages first when verboseMode is on (package and test are read only then).
u32 RunOnce(const TdfPackage *package, const TdfTest *test, i32 deviceIndex, u8 verboseLines) {
  g->hostTestActive = 1;
  g->currentReadingText[0] = 0;
  g->runMessageCount = 0;
  g->probeMessageCount = 0;
  g->testResultCode = 0;
  g->testErrorCode = 0;
  const u32 status = u32(gCoreFunction->RunTest(&g->testRequest, kRunAndWait));
  if (verboseLines && g->verboseMode) {
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "err: %x result:%x error:%x\n", status, g->testResultCode,
                                g->testErrorCode);
    DataCollectionMgr_logdata(g->scratchText);
    OutputTeskDebugMessages(g->runMessageCount, kFromRunMessages, package->name, test->name,
                            deviceIndex, i32(test->testNumber), "");
  }
  g->verboseMode = 0;
  if (g->testResultCode == 0) g->testResultCode = status != 0 ? status : g->testErrorCode;
  return g->testResultCode;
}

// A busy wait: no host delay is used. It also ends when the clock goes back.
void PauseBeforeRetest() {
  const u64 start = gCoreFunction->GetCurrentTime();
  u64 now = start;
  u32 passes = 0;
  while (now >= start && now < start + kRetestPauseSeconds) {
    if (++passes < kClockReadPasses) continue;
    passes = 0;
    now = gCoreFunction->GetCurrentTime();
  }
}

void BlankUnknownLocation(char *location) {
  if (Same(location, "n/a")) location[0] = 0;
}

// The code and detail texts of a sensor's warning lines: labelText gets the
// merged code; the detail is the run's reading, else the device's own.
void SensorLineTexts(Device node, u32 merged, char *detail) {
  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "i:%x", merged);
  char reading[kPropertyBufferSize];
  const u8 read = ReadDeviceProperty(node, "reading", reading);
  if (g->currentReadingText[0])
    CopyToField(detail, kPropertyBufferSize, g->currentReadingText);
  else
    CopyToField(detail, kPropertyBufferSize, read && !Same(reading, kEmptyField) ? reading : "");
}

u8 CallsForSensorRetest(u32 merged, const char *key) {
  if (merged == kCodeSensorReadFailed) return 1;
  if (merged != kCodeSensorOutOfLimits) return 0;
  if (key[0] == 'I') return 1;
  return key[0] == 'T' && gCoreFunction->CompareStringsN(key, "TH0o", 4) != 0 &&
         gCoreFunction->CompareStringsN(key, "TH0O", 4) != 0;
}

// The fields every line of one test run carries.
struct RunLine {
  i32 packageId;
  TdfPackage *package;
  TdfDevice *device;
  TdfTest *test;
  i32 deviceIndex;
  const char *location;
  const char *serial;
};

void SendWarningLine(const RunLine &run, const char *message, const char *detail) {
  SendResults2(run.test->name, run.package->name, run.deviceIndex, i32(run.test->testNumber),
               run.location, run.serial, kSource, g->labelText, kResultWarning, message, detail);
}

void StartReport(const RunLine &run) {
  HandleResults(run.packageId, run.deviceIndex, run.device, run.test, run.package, nullptr,
                kSource);
}

void Verdict(const RunLine &run, u32 *recorded) {
  HandleResults(run.packageId, run.deviceIndex, run.device, run.test, run.package, recorded,
                kSource);
}

// Points the request and the context at test on device; location and serial
// receive the device's texts.
void AimRequest(TestPair *pair, TdfDevice *device, TdfTest *test, char *location, char *serial) {
  g->testRequest.testNumber = test->testNumber;
  pair->device = device;
  pair->test = test;
  pair->profileRecord = GetLocationSerialNumber(device->deviceHandle, location, serial, 0);
  SetCurrentTestPair(u64(uintptr_t(pair)));
}

// What a run begins with: the controller-log capture, nothing for a silent
// logic-board test, else a start report.
void BeginRun(const RunLine &run, u8 controllerLog, u8 silent) {
  if (controllerLog)
    StartControllerCapture();
  else if (!silent)
    StartReport(run);
}

// A recorded failure gives way only to another failure.
void Record(u32 *recorded, u32 code) {
  if (code != 0) *recorded = code;
}

// A sensor whose first run wants a second look: the warning closes the
// first start, the second run gets a start of its own.
void RetestSensor(const RunLine &run, u32 merged) {
  char detail[kPropertyBufferSize];
  SensorLineTexts(run.device->deviceHandle, merged, detail);
  SendWarningLine(run, "Running Retest", detail);
  PauseBeforeRetest();
  StartReport(run);
  RunOnce(run.package, run.test, run.deviceIndex, 0);
}

// A failed sensor whose reading the adapter or the battery explains: a
// warning instead of a verdict, or no line at all below the low battery.
void ReportPowerState(const RunLine &run, SensorRecord *sensor, u32 merged) {
  char detail[kPropertyBufferSize];
  SensorLineTexts(run.device->deviceHandle, merged, detail);
  if (sensor->testStatus == kSensorOldConnector) {
    g->sensorPowerIssue = kPowerIssueOldConnector;
    SendWarningLine(run, "Not Latchet2", detail);
  } else if (sensor->testStatus == kSensorLowBattery) {
    g->sensorPowerIssue = kPowerIssueLowBattery;
    SendWarningLine(run, "Low Battery", detail);
  } else {
    DropTestStart();
  }
}

u8 SkipsTest(i32 packageId, u32 testNumber, i32 leaveOut) {
  if (packageId == kPackageBootROM) {
    const u8 olderChipset = PreMCP79Processors();
    if (testNumber == kBootRomTestNewerChipset && olderChipset) return 1;
    if (testNumber == kBootRomTestOlderChipset && !olderChipset) return 1;
  }
  return leaveOut != kLeaveNoTestOut && testNumber == u32(leaveOut);
}

u8 IsRerunDisplayTest(i32 packageId, u32 testNumber) {
  return (packageId == kPackageDisplay && testNumber != kDisplayTestNotRerun) ||
         packageId == kPackageDisplayPort || packageId == kPackageDisplayTimingController;
}

}  // namespace

void SetCurrentTestPair(u64 pair) {
  g->currentTestPair = pair;
  g->testRequest.context = pair;
}

void ClearCurrentTestPair() { SetCurrentTestPair(kNoTestPair); }

u32 RunTestRequest() { return RunOnce(nullptr, nullptr, 0, 0); }

i32 DoRunTestsInThisPackage(i32 packageId, i32 leaveOut) {
  TdfPackage *package = PackageOf(packageId);
  if (!package) {
    gCoreFunction->DebugPrint("Didn't find package %d\n", packageId);
    EndRun();
    return kRunNoTestModule;
  }
  if (packageId == kPackageHardDrive) PassOverUnownedDrives(package);
  g->testRequest.module = gCoreFunction->FindTestModule(package->name);
  g->testResultCode = 0;
  if (!g->testRequest.module) {
    gCoreFunction->DebugPrint("Didn't find [%s] package descriptor\n", package->name);
    EndRun();
    return kRunNoTestModule;
  }
  if (package->deviceCount == 0) {
    ReportNoDevices(packageId, package);
    EndRun();
    return kRunNoDevices;
  }

  u32 recorded = 0;
  TestPair pair = {};
  char location[kPropertyBufferSize];
  char serial[kPropertyBufferSize];
  for (u16 d = 0; d < package->deviceCount; ++d) {
    TdfDevice *device = &package->devices[d];
    g->testErrorCode = 0;
    g->testResultCode = 0;
    if (device->deviceHandle == 0) continue;
    g->testRequest.device = device->deviceHandle;
    for (u16 e = 0; e < device->validTestCount; ++e) {
      if (device->validTests[e] >= package->testCount) continue;
      TdfTest *test = &package->tests[device->validTests[e]];
      const u32 number = test->testNumber;
      if (SkipsTest(packageId, number, leaveOut)) continue;

      AimRequest(&pair, device, test, location, serial);
      const RunLine run = {packageId, package, device, test, i32(d), location, serial};

      SensorRecord *sensor =
          packageId == kPackageSensor ? FindThisSensor(device->deviceHandle) : nullptr;
      if (sensor && sensor->testStatus >= kSensorSkippedLowest &&
          sensor->testStatus <= kSensorSkippedHighest)
        continue;

      const u8 controllerLog = IsControllerLogTest(packageId, number);
      const u8 silent = IsSilentLogicBoardTest(packageId, number);
      BeginRun(run, controllerLog, silent);

      u32 merged = RunOnce(package, test, i32(d), 0);
      IncProgressBarStart();
      if (packageId == kPackageHardDrive) LogSMARTCodes(i32(d), device, test, package, location);
      // The lines below carry the location as the verdict does.
      BlankUnknownLocation(location);

      if (merged != 0 && IsRerunDisplayTest(packageId, number)) {
        Record(&recorded, DoRerunThisTest(packageId, package, test, device, i32(d)));
        Verdict(run, &recorded);
        continue;
      }
      if (controllerLog) {
        g->hcuLogCapture = 0;
        WriteCapturedLines();
        continue;
      }
      if (silent) {
        Record(&recorded, merged);
        continue;
      }
      if (packageId == kPackageHardDrive && merged == kCodeSasDrive) {
        GetLocationSerialNumber(device->deviceHandle, location, serial, 0);
        if (gCoreFunction->CompareStringsN(location, "SAS", 3) == 0) {
          DropTestStart();
          continue;
        }
        BlankUnknownLocation(location);
      }
      if (sensor && CallsForSensorRetest(merged, location)) {
        RetestSensor(run, merged);
      } else if (sensor && sensor->testStatus <= kSensorOldConnector) {
        gCoreFunction->DebugPrint("Fail %xd\n", merged);
        if (merged != 0) {
          ReportPowerState(run, sensor, merged);
          continue;
        }
        sensor->testStatus = 0;
      }
      IncProgressBarStart();
      if (packageId == kPackageHardDrive && memoryTestHangsMP() && merged == kStatusAborted) {
        // The drive hung on a board where it may: cut the package short, no verdict.
        g->testResultCode = 0;
        DropTestStart();
        EndRun();
        return kRunDriveTestHung;
      }
      Verdict(run, &recorded);
    }
  }
  EndRun();
  return i32(recorded);
}

i32 DoRunThisTest(i32 packageId, i32 testNumber, Device device) {
  TdfPackage *package = PackageOf(packageId);
  if (!package) {
    gCoreFunction->DebugPrint("Didn't find package %d\n", packageId);
    EndRun();
    return kRunNoDevices;
  }
  g->testRequest.module = gCoreFunction->FindTestModule(package->name);
  if (package->deviceCount == 0 || !g->testRequest.module) {
    ReportNoDevices(packageId, package);
    EndRun();
    return kRunNoDevices;
  }
  u16 first = 0;
  u16 end = package->deviceCount;
  for (u16 d = 0; device != 0 && d < package->deviceCount; ++d) {
    if (package->devices[d].deviceHandle != device) continue;
    first = d;
    end = u16(d + 1);
    break;
  }

  const u32 number = u32(testNumber);
  u32 recorded = 0;
  TestPair pair = {};
  char location[kPropertyBufferSize];
  char serial[kPropertyBufferSize];
  for (u16 d = first; d < end; ++d) {
    TdfDevice *current = &package->devices[d];
    g->testErrorCode = 0;
    g->testResultCode = 0;
    if (current->deviceHandle == 0) continue;
    g->testRequest.device = current->deviceHandle;
    for (u16 e = 0; e < current->validTestCount; ++e) {
      if (current->validTests[e] >= package->testCount) continue;
      TdfTest *test = &package->tests[current->validTests[e]];
      if (test->testNumber != number) continue;

      AimRequest(&pair, current, test, location, serial);
      BlankUnknownLocation(location);
      const RunLine run = {packageId, package, current, test, i32(d), location, serial};

      const u8 controllerLog = IsControllerLogTest(packageId, number);
      const u8 silent = IsSilentLogicBoardTest(packageId, number);
      BeginRun(run, controllerLog, silent);

      const u32 merged = RunOnce(package, test, i32(d), 1);
      IncProgressBarStart();
      if (controllerLog) {
        g->hcuLogCapture = 0;
        g->logCaptureMode = kLogCaptureOff;
        WriteCapturedLines();
        g->logCaptureMode = kLogCaptureOnly;
        continue;
      }
      if (silent) {
        Record(&recorded, merged);
        continue;
      }
      const u8 rerun = (packageId == kPackageBattery && number == kBatteryRerunTest) ||
                       (packageId == kPackageNimbet && number == kNimbetRerunTest);
      if (merged != 0 && rerun)
        Record(&recorded, DoRerunThisTest(packageId, package, test, current, i32(d)));
      Verdict(run, &recorded);
    }
  }
  EndRun();
  return i32(recorded);
}

u32 DoRerunThisTest(i32 packageId, TdfPackage *package, TdfTest *test, TdfDevice *device,
                    i32 deviceIndex) {
  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "i:%x", g->testResultCode);
  char location[kPropertyBufferSize];
  char serial[kPropertyBufferSize];
  GetLocationSerialNumber(device->deviceHandle, location, serial, 0);
  BlankUnknownLocation(location);
  const char *detail = UsableText(g->currentReadingText) ? g->currentReadingText : "";
  const RunLine run = {packageId, package, device, test, deviceIndex, location, serial};
  SendWarningLine(run, "Running Retest", detail);
  PauseBeforeRetest();
  StartReport(run);
  return RunOnce(package, test, deviceIndex, 0);
}
