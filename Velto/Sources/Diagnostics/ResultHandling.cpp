// Result handling and module status. HandleResults reads the merged code the
// runner leaves in testResultCode, never the code the test module sent last:
// the runner has already folded the result and error codes into one.
#include "ResultHandling.h"

#include "BatteryValues.h"
#include "CapabilityRules.h"
#include "DeviceLookups.h"
#include "MessageContents.h"
#include "PackageTable.h"
#include "TestResults.h"
#include "TextFields.h"
#include "UnitHelpers.h"

namespace {

// Host codes the special cases look for.
constexpr u32 kCodeWarning = 0x40000001;       // a finding, not a fault
constexpr u32 kCodeBusReadIssue = 0xC0000004;  // the battery re-run could not read the bus

// The battery test that is re-run on a bus read failure.
constexpr u32 kBatteryBusTestNumber = 101;

constexpr i32 kStatusFailed = 1;
constexpr i32 kSensorUnexpected = 2;        // testStatus: present but not expected
constexpr i32 kSensorUnexpectedFailed = 3;  // testStatus: unexpected, and failed a test

constexpr char kKeyboardMessage[] = "Tessarine and Trackpad Do Not Match.";
constexpr char kClamshellMessage[] = "Clamshell Closed";
constexpr char kBusReadMessage[] = "SMB Bus reading issues; no battery issues detected.";
constexpr char kSlaveMismatchMessage[] = "HCU slave version mismatch";

u8 SameText(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

// A failure sets testStatus 1; a pass turns an untested record to 0.
template <typename Record>
void MarkRecord(Record *record, u8 failed) {
  if (!record) return;
  // A failure overwrites whatever status is there, but a pass touches only an untested record, so
  // an earlier failure is not wiped out by a later pass.
  if (failed)
    record->testStatus = kStatusFailed;
  else if (record->testStatus == kTestStatusUntested)
    record->testStatus = 0;
}

void MarkMemoryModule(MemoryModuleRecord *module, u32 code) {
  // Unlike the other records, a module that passed keeps its status as it was, even an untested
  // one.
  if (!module || code == 0) return;
  gCoreFunction->DebugPrint("Failing DIMM [%s] %x\n", module->location, code);
  module->testStatus = kStatusFailed;
  const u32 n = g->failingDimmCount;
  // The status is already set at this point, so a module that finds the list full is still marked
  // failed and is only left out of the list.
  if (n >= kFailingDimmEntries) return;
  CopyToField(g->failingDimmNames[n], module->location);
  // Slot and part texts are emptied so that the entry shows nothing left from an earlier use. The
  // count grows last, once the entry is complete.
  g->failingDimmSlots[n][0] = 0;
  g->failingDimmParts[n][0] = 0;
  g->failingDimmCount = n + 1;
}

void MarkFan(FanRecord *fan, u32 code) {
  if (!fan) return;
  if (code == 0) {
    MarkRecord(fan, 0);
    return;
  }
  // failureCode follows the latest failure, while failedValueText keeps the speed read at the
  // first one. If the speed cannot be read, the text stays empty and the next failure may fill it.
  fan->testStatus = kStatusFailed;
  fan->failureCode = code;
  if (fan->failedValueText[0]) return;
  char speed[kPropertyBufferSize];
  if (ReadDeviceProperty(fan->node, "speed", speed)) CopyToField(fan->failedValueText, speed);
}

void MarkSensor(SensorRecord *sensor, u32 code) {
  if (!sensor) return;
  if (code == 0) {
    MarkRecord(sensor, 0);
    return;
  }
  // Being unexpected has to survive a failure: 2 and 3 become 3, while any other status becomes 1.
  const i32 was = sensor->testStatus;
  sensor->testStatus = (was == kSensorUnexpected || was == kSensorUnexpectedFailed)
                           ? kSensorUnexpectedFailed
                           : kStatusFailed;
  sensor->failureCode = code;
  // A reading already held as text is preferred to asking the device again. Unlike a fan's, a
  // sensor's value text is replaced at each failure that yields a reading.
  if (g->currentReadingText[0]) {
    CopyToField(sensor->failedValueText, g->currentReadingText);
    return;
  }
  char reading[kPropertyBufferSize];
  if (ReadDeviceProperty(sensor->node, "reading", reading))
    CopyToField(sensor->failedValueText, reading);
}

// A lid-sensitive sensor on a closed portable: its reading is not a fault.
u8 ExcusedByClosedLid(Device node) {
  if (!onAPortable() || !IsClamshellClosed()) return 0;
  const SensorRecord *sensor = FindThisSensor(node);
  return sensor && isClamshellSensitiveSensor(sensor->key);
}

}  // namespace

void MarkFailedModules(i32 packageId, Device node) {
  const u32 code = g->testResultCode;
  const u8 failed = code != 0;
  switch (packageId) {
    case kPackageHardDrive:
      MarkRecord(FindOwner(g->hardDrives, g->hardDriveCount, kMaxHardDrives, node), failed);
      break;
    case kPackageMemory:
      MarkMemoryModule(FindOwner(g->memoryModules, g->memoryModuleCount, kMaxMemoryModules, node),
                       code);
      break;
    case kPackageMotor:
      MarkFan(FindThisFan(node), code);
      break;
    case kPackageProcessor:
      MarkRecord(FindOwner(g->processors, g->processorCount, kMaxProcessors, node), failed);
      break;
    case kPackageVideoController:
      MarkRecord(FindOwner(g->gpus, g->gpuCount, kMaxGpus, node), failed);
      break;
    case kPackageEthernetController:
      MarkRecord(FindOwner(g->ethernetControllers, g->ethernetCount, kMaxEthernetControllers, node),
                 failed);
      break;
    case kPackageSensor:
      MarkSensor(FindThisSensor(node), code);
      break;
    default:
      break;
  }
}

void HandleResults(i32 packageId, i32 deviceIndex, TdfDevice *device, TdfTest *test,
                   TdfPackage *package, u32 *result, const char *source) {
  const Device node = device ? device->deviceHandle : 0;
  char location[kPropertyBufferSize];
  char serial[kPropertyBufferSize];
  GetLocationSerialNumber(node, location, serial, 0);
  if (SameText(location, "n/a")) location[0] = 0;

  const u32 code = g->testResultCode;
  // The reports sent below all carry this text, the start report included: code 0x40000001 gives
  // "i:40000001" and code 0 gives "i:0".
  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "i:%x", code);
  const char *name = test->name;
  const char *key = package->name;
  const i32 testId = i32(test->testNumber);
  auto send = [&](i32 status, const char *message) {
    SendResults(name, key, deviceIndex, testId, location, serial, source, g->labelText, status,
                message);
  };

  // This return has to stay ahead of the cases below, because the battery case reads *result and
  // the keyboard case and the verdict write it.
  if (!result) {
    send(kResultStart, nullptr);
    return;
  }
  if (packageId == kPackageKeyboard && code == kCodeWarning) {
    *result = kCodeWarning;
    send(kResultWarning, kKeyboardMessage);
    return;
  }
  // *result is left as the caller passed it here, while the keyboard case above stores the warning
  // code in it.
  if (packageId == kPackageSensor && code == kCodeWarning && ExcusedByClosedLid(node)) {
    send(kResultWarning, kClamshellMessage);
    return;
  }
  // The read failure is looked for in *result, not in the merged code that the two cases above
  // use.
  if (packageId == kPackageBattery && test->testNumber == kBatteryBusTestNumber &&
      *result == kCodeBusReadIssue) {
    send(kResultWarning, kBusReadMessage);
    return;
  }

  // Reached only when no special case has returned, so their warnings leave the records unmarked.
  MarkFailedModules(packageId, node);
  if (code != 0) *result = code;
  // The mismatch softens only what is sent: a non-zero code goes out as a warning, although
  // MarkFailedModules has already marked a fan as failed by then.
  if (g->slaveVersionMismatch && (SameText(key, "Motor") || SameText(key, "Thunderbolt"))) {
    send(code != 0 ? kResultWarning : kResultPassed, kSlaveMismatchMessage);
    return;
  }
  send(code != 0 ? kResultFailed : kResultPassed, nullptr);
}

u8 MissingBatterySensorFailures() {
  if (!onAPortable() || BatteryExists()) return 0;
  // The cap keeps the loop inside the sensor array, whatever the count says.
  const u32 count = g->sensorCount < kMaxSensors ? g->sensorCount : kMaxSensors;
  for (u32 i = 0; i < count; ++i) {
    const SensorRecord *sensor = &g->sensors[i];
    // Failures are not the only statuses that count: an unexpected sensor (2) also gives 1.
    if (isBatterySensitiveSensor(sensor->key) && sensor->testStatus != 0) return 1;
  }
  return 0;
}
