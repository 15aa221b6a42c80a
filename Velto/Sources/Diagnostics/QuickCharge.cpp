// The quick charge test: with a battery and an adapter of the right wattage
// attached, current must flow into the battery for five seconds. The
// countdown polls the host clock without sleeping, reads the battery's
// amperage again each second and pumps host events once a second. Every
// outcome is a "Quick Charge Test" report; none is an error.
#include "QuickCharge.h"

#include "AdapterWattage.h"
#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "TestResults.h"
#include "TextFields.h"
#include "ToolHooks.h"

namespace {

// The fields every report shares.
constexpr char kTestName[] = "Quick Charge Test";
constexpr char kPackage[] = "Battery";
constexpr i32 kNoDeviceIndex = -1;
constexpr i32 kTestId = 2;
constexpr char kLocation[] = "Battery";
constexpr char kSource[] = "App";

// The caller's text and the texts formatted here.
constexpr u64 kTextSize = kQuickChargeTextSize;

constexpr i32 kTestSeconds = 5;
// Above this charge, in per-mille, the test is passed without a countdown.
constexpr i32 kMostChargeTested = 949;
// At or below this current, in mA, too little flows into the battery.
constexpr i32 kLowCurrent = 99;
// Polls between two clock reads.
constexpr u32 kSpinsPerClockRead = 1000;
// SendQuickTestWarning sends only with bit 0; the test passes 3 (bit 1 is
// read by nothing).
constexpr u32 kSendWarning = 0x1;
constexpr u32 kWarningFlags = 0x3;

constexpr char kNoBatteryText[] = "No battery detected";
constexpr char kNoAdapterText[] = "No adapter connected";
constexpr char kChargedText[] = "Percent full above 95";
constexpr char kLowCurrentFormat[] = "Amperage too low (%d) at start";
constexpr char kStartingText[] = "Starting Quick Charge Test.  Seconds remaining: 5";
constexpr char kCountdownFormat[] = "Quick Charge Test.  Seconds remaining: %d";
constexpr char kPassedText[] = "Quick Charge Test Passed";
constexpr char kDidNotRunFormat[] = "Quick Charge Test did not run: %s";

// mismatch: the adapter mismatch type; code and text: its report.
struct AdapterWarning {
  i32 mismatch;
  const char *code;
  const char *text;
};

constexpr AdapterWarning kAdapterWarnings[] = {
    {kAdapter60For85, "a:03", "Incorrect adapter attached: 60W detected, 85W expected"},
    {kAdapter45For85, "a:04", "Incorrect adapter attached: 45W detected, 85W expected"},
    {kAdapter45For60, "a:05", "Incorrect adapter attached: 45W detected, 60W expected"},
    {kAdapter85For60, "a:13", "Incorrect adapter attached: 85W detected, 60W expected"},
    {kAdapter85For45, "a:14", "Incorrect adapter attached: 85W detected, 45W expected"},
    {kAdapter60For45, "a:15", "Incorrect adapter attached: 60W detected, 45W expected"},
};

void Report(const char *serial, const char *code, i32 status, const char *message) {
  SendResults(kTestName, kPackage, kNoDeviceIndex, kTestId, kLocation, serial, kSource, code,
              status, message);
}

void ReportStart() { Report(g->batterySerialNumber, "", kResultStart, ""); }

void ReportLowCurrent(i32 result, i32 current, char *text) {
  char code[8];
  gCoreFunction->FormatString(code, sizeof code, "a:%02d", result);
  gCoreFunction->FormatString(text, kTextSize, kLowCurrentFormat, current);
  Report(g->batterySerialNumber, code, kResultFailed, text);
}

// The amperage as the battery reports it now.
i32 ReadCurrentAgain() {
  GetThisBatteryProperty(&g->batteryProperties[kBatteryAmperage], g->batteryNode, kBatteryAmperage);
  return GetInstantCurrent();
}

}  // namespace

i32 DoQuickChargeAndDischargeTest(QuickChargeTick tick, Control status, char *text) {
  text[0] = 0;
  if (!BatteryExists()) {
    CopyToField(text, kTextSize, kNoBatteryText);
    SendQuickTestWarning("a:01", text, kWarningFlags);
    return kQuickChargeNoBattery;
  }
  if (ChargerConnected() != 1) {
    CopyToField(text, kTextSize, kNoAdapterText);
    SendQuickTestWarning("a:02", text, kWarningFlags);
    return kQuickChargeNoAdapter;
  }
  i32 mismatch = kAdapterMatches;
  GetChargerConnectedStr(g->scratchText, &mismatch);
  return DoQuickChargeTest(mismatch, tick, status, text);
}

i32 DoQuickChargeTest(i32 mismatch, QuickChargeTick tick, Control status, char *text) {
  HostServiceTable *host = gCoreFunction;
  ReportStart();
  if (mismatch != kAdapterMatches) {
    DoQuickCharge_Warning(mismatch, tick, status, text);
    return mismatch + kQuickChargeMismatchBase;
  }
  if (GetPercentageFull() > kMostChargeTested) {
    CopyToField(text, kTextSize, kChargedText);
    Report(g->batterySerialNumber, "a:00", kResultPassed, text);
    return kQuickChargePassed;
  }
  const i32 current = GetInstantCurrent();
  if (current <= kLowCurrent) {
    ReportLowCurrent(kQuickChargeLowAtStart, current, text);
    return kQuickChargeLowAtStart;
  }

  host->SetControlText(status, kStartingText);
  u64 now = host->GetCurrentTime();
  u64 next = now + 1;
  u32 spins = 0;
  i32 seconds = 0;
  while (g->quitRequested == 0 && seconds < kTestSeconds) {
    if (++spins == kSpinsPerClockRead) {
      now = host->GetCurrentTime();
      spins = 0;
    }
    if (now < next) continue;
    if (tick) tick();
    const i32 reading = ReadCurrentAgain();
    ++seconds;
    if (reading <= kLowCurrent) {
      ReportLowCurrent(kQuickChargeLowAtStart + seconds, reading, text);
      return kQuickChargeLowAtStart + seconds;
    }
    host->FormatString(text, kTextSize, kCountdownFormat, kTestSeconds - seconds);
    host->SetControlText(status, text);
    next = now + 1;
    host->ProcessEvents();
  }
  host->SetControlText(status, kPassedText);
  Report(g->batterySerialNumber, "a:00", kResultPassed, "");
  host->ProcessEvents();
  return kQuickChargePassed;
}

void DoQuickCharge_Warning(i32 mismatch, QuickChargeTick, Control status, char *text) {
  const char *code = "";
  const char *adapterText = "";
  for (const AdapterWarning &warning : kAdapterWarnings)
    if (warning.mismatch == mismatch) {
      code = warning.code;
      adapterText = warning.text;
    }
  // The wrong adapter's line goes without the battery's serial number.
  Report("", code, kResultWarning, adapterText);
  gCoreFunction->FormatString(text, kTextSize, kDidNotRunFormat, adapterText);
  gCoreFunction->SetControlText(status, text);
}

void SendQuickTestWarning(const char *code, const char *text, u32 flags) {
  if (!(flags & kSendWarning)) return;
  ReportStart();
  Report(g->batterySerialNumber, code, kResultWarning, text);
}
