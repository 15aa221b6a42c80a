// The deep battery tests and the battery verdict. Each deep test runs at
// most once per tool run: after that its state answers every later verdict.
// A verdict ends at the first code reported, by the tree or by a deep test
// through ShowResult; only the first verdict of a run sends its line.
#include "BatteryVerdict.h"

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "PackageRunner.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

// How a description's %s is filled, by whether the cycle count has reached
// the design cycle count.
enum DescriptionFill : u8 {
  kFillNothing,  // no %s, no %d
  kFillWord,     // "consumed " or ""
  kFillCapital,  // "Consumed b" or "B"
  kFillSuffix,   // "; consumed" or ""
};

constexpr char kShutdownAndLessCharge[] =
    "[%d] Possible sudden shutdown condition found and %sbattery may hold less charge than "
    "desired.";
constexpr char kShutdown[] = "[%d] Possible sudden shutdown condition found%s.";
// The fill ends in "b" or "B" and completes the word, so code 3 reads "[3] Battery failed." or
// "[3] Consumed battery failed."
constexpr char kFailed[] = "[%d] %sattery failed.";
constexpr char kFailedAndLessCharge[] =
    "[%d] %sattery failed and may hold less charge than desired.";
constexpr char kSomeValues[] = "[%d] Unable to get some %sbattery values.";
constexpr char kWontCharge[] = "[%d] %sattery won't charge.";
constexpr char kWontChargeAndLessCharge[] =
    "[%d] %sattery won't charge and may hold less charge than desired.";

// Formats that are filled take the code first and the fill second, the order in which
// FormatDescription passes them.
struct ResultDescription {
  const char *format;
  DescriptionFill fill;
};

// The description of each result code, by code.
constexpr ResultDescription kResultDescriptions[] = {
    {"No problems found.", kFillNothing},                                        // 0
    {"[1] No Battery Found", kFillNothing},                                      // 1
    {kSomeValues, kFillWord},                                                    // 2
    {kFailed, kFillCapital},                                                     // 3
    {kFailed, kFillCapital},                                                     // 4
    {"[%d] %sattery OK, but may hold less charge than desired.", kFillCapital},  // 5
    {kSomeValues, kFillWord},                                                    // 6
    {kShutdownAndLessCharge, kFillWord},                                         // 7
    {kShutdownAndLessCharge, kFillWord},                                         // 8
    {kFailedAndLessCharge, kFillCapital},                                        // 9
    {kFailed, kFillCapital},                                                     // 10
    {kFailed, kFillCapital},                                                     // 11
    {kShutdownAndLessCharge, kFillWord},                                         // 12
    {kShutdownAndLessCharge, kFillWord},                                         // 13
    {kWontCharge, kFillCapital},                                                 // 14
    {kFailedAndLessCharge, kFillCapital},                                        // 15
    {kFailed, kFillCapital},                                                     // 16
    {kFailed, kFillCapital},                                                     // 17
    {kFailed, kFillCapital},                                                     // 18
    {kShutdown, kFillSuffix},                                                    // 19
    {kShutdown, kFillSuffix},                                                    // 20
    {kWontCharge, kFillCapital},                                                 // 21
    {kShutdown, kFillSuffix},                                                    // 22
    {kShutdown, kFillSuffix},                                                    // 23
    {kWontChargeAndLessCharge, kFillCapital},                                    // 24
    {kWontChargeAndLessCharge, kFillCapital},                                    // 25
    {kShutdownAndLessCharge, kFillWord},                                         // 26
    {kShutdownAndLessCharge, kFillWord},                                         // 27
    {kShutdown, kFillSuffix},                                                    // 28
    {kShutdown, kFillSuffix},                                                    // 29
    {"[30] Locked Battery Found", kFillNothing},                                 // 30
};
constexpr i32 kResultCodeCount = i32(sizeof kResultDescriptions / sizeof kResultDescriptions[0]);
// A code is the index of its row, so a new code needs its row at that place. This catches a
// missing or extra row, but not two rows in the wrong order.
static_assert(kResultCodeCount == 31);

// The codes of a battery that is worn out rather than broken.
constexpr i32 kConsumedResults[] = {4, 5, 6, 9, 10, 11, 12, 13, 14, 22, 23, 24, 26, 28};

constexpr u32 kTextSize = 256;  // status and description buffers

// The codes the tree gives.
enum : i32 {
  // These values index kResultDescriptions and are printed in the result code, so renumbering one
  // changes both its text and what is sent. Codes 14, 21, 24, 25 and 30 have descriptions but are
  // not given by the tree.
  kNoProblem = 0,
  kNoBattery = 1,
  kSomeValuesMissing = 2,
  kLessCharge = 3,
  kConsumedSelfBad = 4,
  kConsumedLessCharge = 5,
  kConsumedSomeValuesMissing = 6,
  kLessChargeNegativeRa = 7,
  kLessChargePositiveRa = 8,
  kConsumedLessChargeSelfBad = 9,
  kConsumedNotFull = 10,
  kConsumedNoCharge = 11,
  kConsumedLessChargeNegativeRa = 12,
  kConsumedLessChargePositiveRa = 13,
  kLessChargeSelfBad = 15,
  kNoCharge = 16,
  kSelfBad = 17,
  kNotFull = 18,
  kNegativeRa = 19,
  kPositiveRa = 20,
  kConsumedNegativeRa = 22,
  kConsumedPositiveRa = 23,
  kConsumedLessChargeQMax = 26,
  kLessChargeQMax = 27,
  kConsumedQMax = 28,
  kQMax = 29,
};

// Full-charge capacity: the two "missing" values, and the highest whole
// percent that counts as holding less charge.
constexpr i32 kFccMissing = -1;
// Has to match the -2 that GetFCCPercentage returns for a ratio above 11999.
constexpr i32 kFccRatioFailure = -2;
// Compared with the percentage cut to a whole number: 7999 hundredths become 79 and count as less
// charge, 8000 become 80 and do not.
constexpr i32 kLessChargePercent = 79;
constexpr i32 kCountMissing = -1;

// The reports of the deep tests and of the verdict.
constexpr char kPackage[] = "Battery";
constexpr char kLocation[] = "Battery";
constexpr char kHostSource[] = "Tesk";
constexpr char kAppSource[] = "App";
constexpr i32 kNoDeviceIndex = -1;
constexpr char kVerdictTestName[] = "Battery Test";
constexpr i32 kVerdictTestId = 1;

constexpr u32 kRaTableTest = 5;
constexpr char kRaTestName[] = "RA table test";
constexpr char kRaPassName[] = "RA Table Test";
constexpr char kRaSimulatedName[] = "RA table test Debug";
constexpr u32 kQMaxTest = 102;
constexpr char kQMaxTestName[] = "Qmax Battery Test";
constexpr char kQMaxSimulatedCode[] = "i:102";

// Host result codes of the battery test module.
constexpr u32 kCodeNegativeRa = 0x40000004;
constexpr u32 kCodePositiveRa = 0x40000006;
// Also stored as the state of a simulated failure; being above kQMaxPassed, it makes CheckQMax
// report like a real one.
constexpr u32 kCodeQMaxOutOfSpec = 0x40000008;

// raTestState and qmaxTestState.
enum : i32 {
  // The zero state is what lets a test start; a value other than zero is the remembered outcome
  // and blocks another run.
  kRaNotRun = 0,
  kRaNegative = 2,
  kRaPassed = 3,
  kRaPositive = 4,
  kRaCommunication = 6,
};
// Besides these two values, qmaxTestState can hold the failing result code itself.
constexpr i32 kQMaxNotRun = 0;
constexpr i32 kQMaxPassed = 1;

// First characters of the "deep-test" override.
constexpr char kSimulateNegativeRa = '2';
constexpr char kSimulatePositiveRa = '4';
constexpr char kSimulateQMaxFailure = '6';
constexpr char kSimulateQMaxPass = '8';

constexpr char kLightPortableFamily[] = "FolvaneLum";

// 1 when the "deep-test" override is present; *selector gets its first character.
u8 DeepTestOverride(char *selector) {
  // Both deep tests read this one entry, so a selector meant for one of them also keeps the other
  // from running.
  const PropertyEntry *entry = &g->batteryProperties[kBatteryDeepTest];
  *selector = entry->value[0];
  return entry->valid;
}

void ReportDeepTest(const char *testName, u32 testNumber, const char *code, i32 status,
                    const char *message) {
  SendResults(testName, kPackage, kNoDeviceIndex, i32(testNumber), kLocation,
              g->batterySerialNumber, kHostSource, code, status, message);
}

void StartDeepTest(const char *testName, u32 testNumber) {
  ReportDeepTest(testName, testNumber, "", kResultStart, "");
}

// Points the request at the battery test module's test on device. Without
// a module nothing runs: one console line, and 0.
u8 AimDeepTest(Device device, u32 testNumber) {
  // The request lives in g and is used by both deep tests, so module, device and test number are
  // set anew before each test. The retry inside a test reuses them.
  g->testRequest.module = gCoreFunction->FindTestModule(kPackage);
  if (!g->testRequest.module) {
    gCoreFunction->DebugPrint("Didn't find [%s] package descriptor\n", kPackage);
    return 0;
  }
  g->testRequest.device = device;
  g->testRequest.testNumber = testNumber;
  ClearCurrentTestPair();
  return 1;
}

// One run; the merged code decides, and resultCodeText carries it.
u32 RunDeepTest() {
  const u32 result = RunTestRequest();
  // Code 0x40000004 becomes "i:40000004". ShowResult later writes its own "a:" code into the same
  // buffer, so a test's report has to go out before the verdict or the next run.
  gCoreFunction->FormatString(g->resultCodeText, sizeof g->resultCodeText, "i:%x", result);
  return result;
}

// A chosen Ra outcome in place of the test: its own start and its line.
void SimulateRa(i32 state, const char *message) {
  // Setting the state makes the simulated outcome as lasting as a real one: later verdicts find it
  // and do not report the simulation again.
  g->raTestState = state;
  StartDeepTest(kRaSimulatedName, kRaTableTest);
  ReportDeepTest(kRaSimulatedName, kRaTableTest, g->resultCodeText, kResultFailed, message);
}

// The code must be a valid row number; GetBatteryResultString checks that before calling. Code 9
// on a consumed battery gives "[9] Consumed battery failed and may hold less charge than desired."
void FormatDescription(char *description, i32 code, u8 cycleConsumed) {
  const ResultDescription *entry = &kResultDescriptions[code];
  const char *fill = "";
  switch (entry->fill) {
    case kFillNothing:
      // These texts carry no placeholders and already contain their code, so they are copied as
      // they are.
      CopyToField(description, kTextSize, entry->format);
      return;
    case kFillWord:
      fill = cycleConsumed ? "consumed " : "";
      break;
    case kFillCapital:
      fill = cycleConsumed ? "Consumed b" : "B";
      break;
    case kFillSuffix:
      fill = cycleConsumed ? "; consumed" : "";
      break;
  }
  gCoreFunction->FormatString(description, kTextSize, entry->format, code, fill);
}

constexpr i32 kNoCode = -1;  // DeepTestsThen: nothing when neither reported

// The deep tests in their order, then code when neither reported.
void DeepTestsThen(i32 negativeCode, i32 positiveCode, i32 qmaxCode, i32 code, Device device) {
  // A reported Ra failure ends the verdict here, so the Qmax test is then not even started.
  if (CheckRaCharge(negativeCode, positiveCode, device)) return;
  if (CheckQMax(qmaxCode, device)) return;
  // Code 0 is shown like any other; only the negative kNoCode leaves the closing message to the
  // caller.
  if (code >= 0) ShowResult(code);
}

}  // namespace

u8 IsQMaxEligible() {
  // A board on this list qualifies at once, and the excluded list is not consulted for it. The
  // exclusions only narrow the light models checked below.
  if (BoardInBoardList(kQMaxBoards)) return 1;
  const u8 light = ModelInFamily(kLightPortableFamily) || BoardInBoardList(kQMaxLightBoards);
  return light && !BoardInBoardList(kQMaxExcludedBoards);
}

u8 CheckRaCharge(i32 negativeCode, i32 positiveCode, Device device) {
  // Boards on this list skip the test entirely: raTestState is left alone and the caller goes on
  // to the Qmax check.
  if (BoardInBoardList(kNoRaTestBoards)) return 0;
  DoRATable_Test(device);
  // A battery that could not be reached in two runs is reported under the negative code. A test
  // that did not run, for lack of a module for instance, counts as no finding and returns 0 like a
  // pass.
  if (g->raTestState == kRaNegative || g->raTestState == kRaCommunication) {
    ShowResult(negativeCode);
    return 1;
  }
  if (g->raTestState == kRaPositive) {
    ShowResult(positiveCode);
    return 1;
  }
  return 0;
}

u8 CheckQMax(i32 code, Device device) {
  // The eligibility check comes before the test, so a board that does not qualify neither runs nor
  // simulates it.
  if (!IsQMaxEligible()) return 0;
  DoQMAX_Test(device);
  // Failures are stored as the raw u32 result turned into i32, so one with the top bit set is
  // negative; hence the test on both sides of the not-run and passed states.
  if (g->qmaxTestState > kQMaxPassed || g->qmaxTestState < 0) {
    ShowResult(code);
    return 1;
  }
  return 0;
}

void DoRATable_Test(Device device) {
  char selector = 0;
  // The override matters only while no outcome is stored. Selectors '6' and '8' leave the Ra state
  // at not run, so CheckRaCharge finds nothing and the verdict reaches the simulated Qmax test.
  if (g->raTestState == kRaNotRun && DeepTestOverride(&selector)) {
    // Any other selector neither simulates nor runs the test.
    if (selector == kSimulateNegativeRa) SimulateRa(kRaNegative, "Negative Ra Failure");
    if (selector == kSimulatePositiveRa) SimulateRa(kRaPositive, "Positive Ra Failure");
    return;
  }
  if (g->raTestState != kRaNotRun) return;
  // Without a module the state stays at not run, so a later verdict looks for the module again.
  if (!AimDeepTest(device, kRaTableTest)) return;

  StartDeepTest(kRaTestName, kRaTableTest);
  u32 result = RunDeepTest();
  // The two Ra codes are real answers and are accepted from the first run. Any other nonzero code
  // gets a warning and one more run, whose result is final.
  if (result != 0 && result != kCodeNegativeRa && result != kCodePositiveRa) {
    // Not an Ra answer: the module may not have reached the battery; once more.
    ReportDeepTest(kRaTestName, kRaTableTest, g->resultCodeText, kResultWarning,
                   "Battery communication failure");
    StartDeepTest(kRaTestName, kRaTableTest);
    // The new result replaces the first one, and its code text too, which is why the warning had
    // to be sent before.
    result = RunDeepTest();
  }
  if (result == 0) {
    ReportDeepTest(kRaPassName, kRaTableTest, g->resultCodeText, kResultPassed, nullptr);
    g->raTestState = kRaPassed;
  } else if (result == kCodePositiveRa) {
    g->raTestState = kRaPositive;
    ReportDeepTest(kRaTestName, kRaTableTest, g->resultCodeText, kResultFailed,
                   "Positive Ra Failure");
  } else if (result == kCodeNegativeRa) {
    ReportDeepTest(kRaTestName, kRaTableTest, g->resultCodeText, kResultFailed,
                   "Negative Ra Failure");
    g->raTestState = kRaNegative;
  } else {
    ReportDeepTest(kRaTestName, kRaTableTest, g->resultCodeText, kResultFailed,
                   "Battery communication failure");
    // The second run gave no Ra answer either. The state is stored all the same, so later verdicts
    // do not try again.
    g->raTestState = kRaCommunication;
  }
  // Reached only after a run; the early returns above leave the flag as it was.
  g->hostTestActive = 0;
}

void DoQMAX_Test(Device device) {
  char selector = 0;
  if (g->qmaxTestState == kQMaxNotRun && DeepTestOverride(&selector)) {
    if (selector == kSimulateQMaxFailure) {
      // The state gets the out-of-spec code, as if the test had returned it, so CheckQMax goes on
      // to report the verdict code.
      g->qmaxTestState = i32(kCodeQMaxOutOfSpec);
      StartDeepTest(kQMaxTestName, kQMaxTest);
      // A warning, where a real run's failure would be Failed.
      ReportDeepTest(kQMaxTestName, kQMaxTest, kQMaxSimulatedCode, kResultWarning,
                     "Battery QMAX failure");
    } else if (selector == kSimulateQMaxPass) {
      g->qmaxTestState = kQMaxPassed;
      StartDeepTest(kQMaxTestName, kQMaxTest);
      ReportDeepTest(kQMaxTestName, kQMaxTest, g->resultCodeText, kResultPassed, nullptr);
    }
    // Any other selector, such as '2' or '4', ends here with the state still at not run, and no
    // Qmax test takes place.
    return;
  }
  if (g->qmaxTestState != kQMaxNotRun) return;
  if (!AimDeepTest(device, kQMaxTest)) return;

  StartDeepTest(kQMaxTestName, kQMaxTest);
  u32 result = RunDeepTest();
  // Taken as passed until the second run also fails; a failure in the first run alone leaves no
  // trace but its warning.
  g->qmaxTestState = kQMaxPassed;
  // Unlike the Ra test, even an out-of-spec answer is not accepted from the first run: any nonzero
  // result is sent as a warning and the test is repeated once.
  if (result != 0) {
    ReportDeepTest(kQMaxTestName, kQMaxTest, g->resultCodeText, kResultWarning,
                   "Battery QMAX failure");
    StartDeepTest(kQMaxTestName, kQMaxTest);
    result = RunDeepTest();
  }
  if (result == 0) {
    ReportDeepTest(kQMaxTestName, kQMaxTest, g->resultCodeText, kResultPassed, nullptr);
  } else {
    // The code itself becomes the state, which CheckQMax takes as a failure in this and each later
    // verdict.
    g->qmaxTestState = i32(result);
    ReportDeepTest(
        kQMaxTestName, kQMaxTest, g->resultCodeText, kResultFailed,
        result == kCodeQMaxOutOfSpec ? "Battery QMAX not in Spec." : "Battery QMAX failure");
  }
  g->hostTestActive = 0;
}

void GetBatteryFailures(Device device) {
  GetAdapterProperties();
  GetBatteryProperties();
  // Presence is judged from the tables, so both must be read before this. Without a battery no
  // terms are computed and no deep test runs.
  if (!BatteryExists()) {
    ShowResult(kNoBattery);
    return;
  }
  // In this order: the ratio may write its line, the self status may read again.
  const BatteryTerms terms = {GetFCCPercentage(), u8(!PercentFullError()), GetBatterySelfInfo(),
                              GetDesignCycleCount(), GetCycleCount()};
  DecideBatteryFailures(&terms, device);
}

void DecideBatteryFailures(const BatteryTerms *terms, Device device) {
  const i32 f = terms->fcc;
  // Whole percent, rounded toward zero: 99 hundredths give 0 and fall into the no-charge codes,
  // 100 give 1.
  const i32 p = f / 100;
  const u8 self = terms->selfGood;
  const u8 cycleData = terms->cycles != kCountMissing && terms->design != kCountMissing;
  // A battery whose cycle data is missing never counts as consumed.
  const u8 consumed = cycleData && terms->cycles >= terms->design;

  // Without a usable capacity ratio or cycle data the charge cannot be judged, so this branch
  // knows just the self status, the ratio failure and, if the counts are there, consumption.
  if (f < 0 || !cycleData) {
    // A ratio failure gets the not-full code whatever the self status says; a bad self status
    // alone gives the missing-values code.
    if (!self || f == kFccRatioFailure) {
      if (f == kFccRatioFailure)
        ShowResult(consumed ? kConsumedNotFull : kNotFull);
      else
        ShowResult(consumed ? kConsumedSomeValuesMissing : kSomeValuesMissing);
    } else if (consumed) {
      // Code 0 is passed instead of kNoCode because this branch returns before the closing check
      // at the end of the function.
      DeepTestsThen(kConsumedNegativeRa, kConsumedPositiveRa, kConsumedQMax, kNoProblem, device);
    } else {
      DeepTestsThen(kNegativeRa, kPositiveRa, kQMax, kNoProblem, device);
    }
    return;
  }

  const u8 lessCharge = p <= kLessChargePercent;
  // The four cases of consumed and less charge share one order: a bad self status first, then no
  // charge or not full, and the deep tests only when neither applies. A battery with 350 of 300
  // cycles at 7500 gets code 5 if the deep tests find nothing; with 100 cycles it gets code 3.
  if (consumed && lessCharge) {
    if (!self)
      ShowResult(kConsumedLessChargeSelfBad);
    else if (p <= 0)
      ShowResult(kConsumedNoCharge);
    else
      DeepTestsThen(kConsumedLessChargeNegativeRa, kConsumedLessChargePositiveRa,
                    kConsumedLessChargeQMax, kConsumedLessCharge, device);
  } else if (consumed) {
    if (!self)
      ShowResult(kConsumedSelfBad);
    else if (!terms->full)
      ShowResult(kConsumedNotFull);
    else
      DeepTestsThen(kConsumedNegativeRa, kConsumedPositiveRa, kConsumedQMax, kNoCode, device);
  } else if (lessCharge) {
    if (!self)
      ShowResult(kLessChargeSelfBad);
    else if (p <= 0)
      ShowResult(kNoCharge);
    else
      DeepTestsThen(kLessChargeNegativeRa, kLessChargePositiveRa, kLessChargeQMax, kLessCharge,
                    device);
  } else {
    if (!self)
      ShowResult(kSelfBad);
    else if (!terms->full)
      ShowResult(kNotFull);
    else
      DeepTestsThen(kNegativeRa, kPositiveRa, kQMax, kNoCode, device);
  }
  // Covers the branches that ended without a report. A code already stored, now or by an earlier
  // verdict, keeps the good result from being shown.
  if (g->batteryResultCode == kNoProblem) ShowResult(kNoProblem);
}

void ShowResult(i32 code) {
  // A problem code stays until another one replaces it. Code 0 never clears it, and all texts
  // below are built from the stored code, not from the argument.
  if (code != kNoProblem) g->batteryResultCode = code;
  gCoreFunction->FormatString(g->resultCodeText, sizeof g->resultCodeText, "a:%02d",
                              g->batteryResultCode);
  char description[kTextSize];
  description[0] = 0;
  // Runs before the sent check so that batteryResultText follows the latest code even when no
  // further line goes out.
  const u8 problem = GetBatteryResultString(g->batteryResultText, description);
  if (g->batteryResultSent) return;

  if (!problem)
    SendResults(kVerdictTestName, kPackage, kNoDeviceIndex, kVerdictTestId, kLocation,
                g->batterySerialNumber, kAppSource, g->resultCodeText, kResultPassed, description);
  else if (g->batteryResultCode == kConsumedLessCharge)
    SendResults2(kVerdictTestName, kPackage, kNoDeviceIndex, kVerdictTestId, kLocation,
                 g->batterySerialNumber, kAppSource, g->resultCodeText, kResultPassed, "Consumed",
                 description);
  else
    SendResults(kVerdictTestName, kPackage, kNoDeviceIndex, kVerdictTestId, kLocation,
                g->batterySerialNumber, kAppSource, g->resultCodeText, kResultFailed, description);
  // Set after any of the three lines, good ones included, so a problem found by a later verdict
  // changes the stored code and texts but sends nothing.
  g->batteryResultSent = 1;
}

// Both buffers need room for 256 characters. Returns 0 for no problem and 1 for any other code.
u8 GetBatteryResultString(char *status, char *description) {
  const i32 code = g->batteryResultCode;
  if (code == kNoProblem) {
    CopyToField(status, kTextSize, "Good");
    CopyToField(description, kTextSize, "No problems found.");
    return 0;
  }
  // With the cycle data missing (-1) the texts read as for a battery not consumed.
  char cycles[kTextSize];
  const u8 cycleConsumed = GetCycleCountStrValue(cycles) == 1;
  // The range check guards the table lookup. A code outside it leaves description untouched, which
  // is why ShowResult empties the buffer beforehand.
  if (code > 0 && code < kResultCodeCount) FormatDescription(description, code, cycleConsumed);
  // The status follows the cycle count, not the code: code 17 on a battery past its design count
  // would read "Consumed", though IsConsumedResult is false for it.
  CopyToField(status, kTextSize, cycleConsumed ? "Consumed" : "Bad");
  return 1;
}

// Judges by the stored code alone, so it is meaningful only after a verdict; with code 0 it is
// false however many cycles the battery has.
bool IsConsumedResult() {
  for (i32 code : kConsumedResults)
    if (g->batteryResultCode == code) return true;
  return false;
}
