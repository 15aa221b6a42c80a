// The fan and sensor module drivers. Each first reports its existence check
// as a tool-made "Config Check" line, then runs its host package; the
// picture, the verdict texts and the aggregate line come from both results
// (r the check's, p the package's) and, for sensors, the light check's (a).
// A check that is not a match (r <= 0) names its reason at the head of the
// detail text. A picture's colour agrees with its aggregate line but in one
// case: a stuck light sensor alone is a yellow picture with a Failed line.
#include "SensorFanDrivers.h"

#include "DeviceLookups.h"
#include "DiagnosticsModelTables.h"
#include "LightSensorCheck.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "ResultHandling.h"
#include "SensorChecks.h"
#include "TestResults.h"
#include "TextFields.h"
#include "UnitHelpers.h"

namespace {

// Returns of the existence checks besides a match (1) and a mismatch (0).
constexpr i32 kCheckNoOverride = -3;
constexpr i32 kCheckNoConfiguration = -4;

// Room of a check or module code: "a:fffffffc", "f:000000".
constexpr u32 kCodeSize = 16;

// ---- Fans
constexpr char kFanStatusOne[] = "Testing Fan (motor).";
constexpr char kFanStatusMany[] = "Testing Fans (motors).";
constexpr char kFanPassed[] = "Fan (motor) testing passed.";
constexpr char kFanFailed[] = "Fan (motor) testing failed.";
constexpr char kFanMismatchDetail[] =
    "Fan issues may be caused by HCU version mismatch.  Please address the mismatch and rerun "
    "Velto.";
constexpr char kFanUnexpectedDetail[] =
    "The fans are functioning correctly (do NOT replace); Velto needs to be updated to check for "
    "additional fans.";
constexpr char kFanMismatchMessage[] = "HCU Slave version mismatch";

// ---- Sensors
constexpr char kSensorStatus[] = "Testing Sensors.";
constexpr char kSensorPassed[] = "Sensor testing passed.";
constexpr char kSensorFailed[] = "Sensors testing failed.";
constexpr char kSensorWarning[] = "Sensors test warning.";
constexpr char kSensorOldAdapter[] =
    "Sensor testing passed.  Latchet adapter detected; Latchet 2 adapter required.";
constexpr char kSensorBatteryLow[] = "Battery too low; charge the battery and test again.";
constexpr char kSensorBatteryOnly[] =
    "Sensors testing passed.  Sensors missing due to battery issues (no sensor problems "
    "detected).";
constexpr char kSensorUnexpectedOnly[] =
    "Sensor testing passed.  Velto needs to be updated to check for additional sensors.";
// It leads the detail and is joined to the next text as it stands.
constexpr char kLightSensorText[] =
    "Light sensor not responding. Please vary the light to confirm sensor functionality.";
constexpr u32 kSensorMessageSize = 256;

// The module code's digits.
constexpr char kSensorCodeStart[] = "f:000000";
constexpr u32 kPackageDigit = 3;
constexpr u32 kLightDigit = 5;
constexpr u32 kCheckDigit = 7;

// A detail text longer than this widens the sensor window.
constexpr u64 kLongDetailLength = 88;
constexpr i32 kLongDetailWidening = 100;

// Room of the light check's test name: the longest key and the suffix.
constexpr u32 kLightTestNameSize = sizeof(SensorRecord::key) + sizeof " Sensor Test";

// The sensor window's name column: pixels per character, and the kind
// prefixes of a description "<kind> (<key>) -- <place>".
constexpr u32 kPixelsPerCharacter = 9;
constexpr char kMiscPrefix[] = "Misc (MSLD) -- ";
constexpr char kTemperaturePrefix[] = "Temperature (TN0D) -- ";
constexpr char kCurrentPrefix[] = "Current (IC0C) -- ";
constexpr char kVoltagePrefix[] = "Voltage (VC0C) -- ";
constexpr char kPowerPrefix[] = "Power (PC0R) -- ";

// "a:%x" of 0 for a match, 1 for a mismatch, else of the check's status.
void FormatCheckCode(char *code, u64 size, i32 r) {
  const i32 value = r == 1 ? 0 : r == 0 ? 1 : r;
  gCoreFunction->FormatString(code, size, "a:%x", u32(value));
}

// -1 and -2: the package has no devices or no device list.
u8 NothingToTest(i32 p) { return p == kRunNoDevices || p == kRunNoTestModule; }

// ---- Fans

ModuleReport FanReport() { return {"Fan Tests", "Fan", "MLB", "", "Aggregate"}; }
ModuleReport FanCheckReport() { return {"Fan Config Check", "Fan", "MLB", "", "App"}; }

// Why the fan check is not a match.
const char *FanConfigText(i32 r) {
  const u8 missing = g->missingFanCount != 0, unexpected = g->unexpectedFanCount != 0;
  if (missing && unexpected) return "Missing and unexpected fan motor(s) detected. ";
  if (missing) return "Missing fan motor(s) detected. ";
  if (unexpected) return "Unexpected fan motor(s) detected. ";
  return r == kCheckNoConfiguration ? "No configuration file found. " : "Configuration failure. ";
}

// ---- Sensors

ModuleReport SensorReport() { return {"Sensor Test", "Sensors", "MLB", "", "Aggregate"}; }
ModuleReport SensorCheckReport() {
  return {"Sensor Config Check", "Sensor", "*EmptyField*", "", "App"};
}

// What the sensor existence check left.
struct SensorCheckFindings {
  u8 anyMissing;
  u8 anyUnexpected;
  u8 onlyUnexpected;  // not a match, and nothing but unexpected sensors
  u8 batteryOnly;     // every missing sensor is a battery sensor
};

SensorCheckFindings FindingsOf(i32 r) {
  SensorCheckFindings f = {};
  f.anyMissing = g->alsMissing || g->lidSensorMissing || g->motionSensorMissing ||
                 g->missingTemperatureCount || g->missingVoltageCount || g->missingCurrentCount ||
                 g->missingPowerCount || g->missingOtherCount;
  f.anyUnexpected = g->alsUnexpected || g->lidSensorUnexpected || g->motionSensorUnexpected ||
                    g->unexpectedTemperatureCount || g->unexpectedVoltageCount ||
                    g->unexpectedCurrentCount || g->unexpectedPowerCount || g->unexpectedOtherCount;
  f.onlyUnexpected = r <= 0 && f.anyUnexpected && !f.anyMissing;
  f.batteryOnly = f.anyMissing && g->missingBatterySensorCount == g->missingSensorTotal;
  return f;
}

// Why the sensor check is not a match, with the digit the module code takes.
const char *SensorConfigText(i32 r, const SensorCheckFindings &f, char *digit) {
  if (f.anyMissing && f.anyUnexpected) {
    *digit = '1';
    return "Missing and unexpected sensor(s) detected. ";
  }
  if (f.anyMissing) {
    *digit = '2';
    return "Missing sensor(s) detected. ";
  }
  if (f.anyUnexpected) {
    *digit = '3';
    return "Unexpected sensor(s) detected. ";
  }
  if (r == kCheckNoOverride) {
    *digit = '4';
    return "No override found; cannot test sensors. ";
  }
  if (r == kCheckNoConfiguration) {
    *digit = '5';
    return "No configuration file found. ";
  }
  *digit = '6';
  return "Configuration failure. ";
}

// The "Kova" models always; the "Folvane" models and the listed boards
// only with the lid open, which covers the light sensor.
u8 LightCheckApplies() {
  if (ModelInFamily("Kova")) return 1;
  if (!ModelInFamily("Folvane") && !BoardInBoardList(kLightSensorCheckBoards)) return 0;
  return !IsClamshellClosed();
}

// The light check's own start and verdict lines, named after the light
// record's key ("ALSL" without a record); returns the check's result.
i32 RunLightCheck() {
  const char *key = g->alsSensor ? g->alsSensor->key : "ALSL";
  char name[kLightTestNameSize];
  gCoreFunction->FormatString(name, sizeof name, "%s Sensor Test", key);
  const ModuleReport report = {name, "Sensor", key, "", "App"};
  SendModuleStart(&report);
  const i32 a = CheckALSLSensor();
  char code[kCodeSize];
  gCoreFunction->FormatString(code, sizeof code, "a:%x", u32(a));
  SendModuleVerdict(&report, code, a == 0 ? kResultPassed : kResultWarning, nullptr);
  return a;
}

const char *PassedSensorVerdict() {
  if (g->sensorPowerIssue == kPowerIssueOldConnector) return kSensorOldAdapter;
  if (g->sensorPowerIssue == kPowerIssueLowBattery) return kSensorBatteryLow;
  return kSensorPassed;
}

}  // namespace

void DoFanMotorTests(i32 *x, i32 *y) {
  const ModuleReport fans = FanReport();
  SendModuleStart(&fans);
  ShowModuleStatus(g->fanCount > 1 ? kFanStatusMany : kFanStatusOne);
  const ModuleReport check = FanCheckReport();
  SendModuleStart(&check);
  const i32 r = DoFanExistenceCheck();
  char code[kCodeSize];
  FormatCheckCode(code, sizeof code, r);
  SendModuleVerdict(&check, code, r > 0 ? kResultPassed : kResultFailed, nullptr);
  const i32 p = DoRunTestsInThisPackage(kPackageMotor, kLeaveNoTestOut);

  const u8 matched = r > 0;
  // A failing package after the controller's slave mismatch is a warning.
  const u8 mismatchWarning = matched && p != 0 && !NothingToTest(p) && g->slaveVersionMismatch;
  // Working fans beside fans the tables do not know yet.
  const u8 unexpectedOnly =
      !matched && p == 0 && g->missingFanCount == 0 && g->unexpectedFanCount != 0;
  i32 state = kPictureRed;
  if (matched && p == 0)
    state = kPictureGreen;
  else if (mismatchWarning || unexpectedOnly)
    state = kPictureYellow;
  LoadModulePicture(ePict_FanMotor, x, y, state);

  const char *reason = matched ? "" : FanConfigText(r);
  char *text = g->resultCodeText;
  const u64 textSize = sizeof g->resultCodeText;
  text[0] = 0;
  const char *verdict = "";
  const char *detail = mismatchWarning  ? kFanMismatchDetail
                       : unexpectedOnly ? kFanUnexpectedDetail
                                        : nullptr;
  const char *fanCode = "f:00";
  i32 status = kResultFailed;
  const char *message = nullptr;
  if (p != 0) {
    verdict = kFanFailed;
    if (NothingToTest(p)) {
      if (!matched) {
        gCoreFunction->FormatString(text, textSize, "%sNo Fan (motors) found To test.", reason);
        fanCode = "f:01";
      } else {
        CopyToField(text, textSize, "No Fan (motors) found to test.");
        fanCode = "f:02";
      }
      detail = text;
      message = text;
    } else if (!matched) {
      gCoreFunction->FormatString(text, textSize, "%sFan (motor) tests failed.", reason);
      detail = text;
      message = text;
      fanCode = "f:03";
    } else if (g->slaveVersionMismatch) {
      fanCode = "f:10";
      status = kResultWarning;
      message = kFanMismatchMessage;
    } else {
      fanCode = "f:04";
    }
  } else if (!matched) {
    gCoreFunction->FormatString(text, textSize, "%sFan (motor) limit tests passed.", reason);
    if (!unexpectedOnly) detail = text;
    message = text;
    fanCode = "f:05";
    status = unexpectedOnly ? kResultWarning : kResultFailed;
  } else {
    verdict = kFanPassed;
    status = kResultPassed;
  }
  SetModuleVerdict(ePict_FanMotor, verdict, detail);
  SendModuleVerdict(&fans, fanCode, status, message);
}

void DoSensorTests(i32 *x, i32 *y) {
  const ModuleReport sensors = SensorReport();
  SendModuleStart(&sensors);
  g->sensorRowTotal = g->sensorCount;
  ShowModuleStatus(kSensorStatus);
  const ModuleReport check = SensorCheckReport();
  SendModuleStart(&check);
  const i32 r = DoSensorExistenceCheck();
  char checkCode[kCodeSize];
  FormatCheckCode(checkCode, sizeof checkCode, r);
  const SensorCheckFindings f = FindingsOf(r);
  FindSensorNameLengths();
  const i32 checkStatus = r > 0                               ? kResultPassed
                          : f.onlyUnexpected || f.batteryOnly ? kResultWarning
                                                              : kResultFailed;
  SendModuleVerdict(&check, checkCode, checkStatus, nullptr);

  const i32 p = DoRunTestsInThisPackage(kPackageSensor, kLeaveNoTestOut);
  const i32 a = LightCheckApplies() ? RunLightCheck() : 0;
  // Set before the picture loads: the picture then keeps a green variant.
  if (a != 0 && p == 0 && r > 0) g->sensorFailuresShown = 1;

  // Nothing but missing battery sensors or unexpected sensors: a warning.
  const u8 tolerated = f.batteryOnly || f.onlyUnexpected;
  const u8 warnOnly = tolerated && p == 0 && a == 0;
  i32 state = kPictureGreen;
  if (warnOnly)
    state = kPictureYellow;
  else if (p != 0 || (r <= 0 && !tolerated))
    state = kPictureRed;
  else if (a != 0 || g->sensorPowerIssue != 0)
    state = kPictureYellow;
  LoadModulePicture(ePict_Sensor, x, y, state);

  char code[kCodeSize];
  CopyToField(code, sizeof code, kSensorCodeStart);
  const char *reason = r <= 0 ? SensorConfigText(r, f, &code[kCheckDigit]) : "";
  char m[kSensorMessageSize];
  gCoreFunction->FormatString(m, sizeof m, "%s%s", a != 0 ? kLightSensorText : "", reason);

  char *text = g->resultCodeText;
  const u64 textSize = sizeof g->resultCodeText;
  text[0] = 0;
  const char *verdict = kSensorFailed;
  const char *detail = text;
  const char *sensorCode = code;
  i32 status = kResultFailed;
  const char *message = text;
  if (p != 0 || a != 0) {
    if (a != 0) code[kLightDigit] = '1';
    if (a == 1 && p == 0) verdict = kSensorWarning;
    if (NothingToTest(p)) {
      code[kPackageDigit] = p == kRunNoDevices ? '1' : '2';
      gCoreFunction->FormatString(text, textSize, "%sNo Sensors found to test.", m);
    } else {
      code[kPackageDigit] = '5';
      if (MissingBatterySensorFailures()) {
        gCoreFunction->FormatString(
            text, textSize, "%sBattery sensors failed because no battery found to test.", m);
        code[kPackageDigit] = '3';
      } else if (m[0]) {
        CopyToField(text, textSize, m);
        code[kPackageDigit] = '4';
      }
      if (gCoreFunction->StringLength(text) > kLongDetailLength)
        ExpandWindow(&g->modulePictures[ePict_Sensor], kLongDetailWidening, 0);
    }
  } else if (r <= 0) {
    if (warnOnly) {
      verdict = f.batteryOnly ? kSensorBatteryOnly : kSensorUnexpectedOnly;
      status = kResultWarning;
    }
    gCoreFunction->FormatString(text, textSize, "%sSensor limit tests passed.", m);
  } else {
    verdict = PassedSensorVerdict();
    detail = nullptr;
    sensorCode = "f:00";
    status = kResultPassed;
    message = nullptr;
  }
  SetModuleVerdict(ePict_Sensor, verdict, detail);
  SendModuleVerdict(&sensors, sensorCode, status, message);
}

void FindSensorNameLengths() {
  for (u32 i = 0; i < SensorsInUse(); ++i) {
    SensorRecord *sensor = &g->sensors[i];
    if (sensor->accounted && sensor->description) FindSensorLength(sensor);
  }
  const struct {
    u32 width;
    i32 prefixLength;
  } kinds[] = {
      {g->miscSensorNameWidth, i32(sizeof kMiscPrefix - 1)},
      {g->temperatureSensorNameWidth, i32(sizeof kTemperaturePrefix - 1)},
      {g->currentSensorNameWidth, i32(sizeof kCurrentPrefix - 1)},
      {g->voltageSensorNameWidth, i32(sizeof kVoltagePrefix - 1)},
      {g->powerSensorNameWidth, i32(sizeof kPowerPrefix - 1)},
  };
  // A width not above its prefix has no place part: it counts 0.
  i32 widest = 0;
  for (const auto &kind : kinds) {
    if (kind.width == 0) continue;
    const i32 place = i32(kind.width) - kind.prefixLength;
    if (place > widest) widest = place;
  }
  g->widestSensorName = u32(widest) * kPixelsPerCharacter;
}
