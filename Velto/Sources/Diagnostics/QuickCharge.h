// The quick charge test: five seconds in which current must flow into the
// battery, after the battery and adapter checks that it needs.
#pragma once

#include "ToolState.h"

// Called once per second of the timed test.
using QuickChargeTick = void (*)();

// What the test returns: passed or skipped, no battery, no adapter, a wrong
// adapter (kQuickChargeMismatchBase + its mismatch type), or too little
// current at the start (kQuickChargeLowAtStart) or at second n of the
// countdown (kQuickChargeLowAtStart + n).
enum : i32 {
  kQuickChargePassed = 0,
  kQuickChargeNoBattery = 1,
  kQuickChargeNoAdapter = 2,
  kQuickChargeMismatchBase = 2,
  kQuickChargeLowAtStart = 6,
  kQuickChargeLowLast = 11,
};
// The room the caller's text must have.
constexpr u32 kQuickChargeTextSize = 256;

// The whole test; text (kQuickChargeTextSize bytes) takes the outcome's
// message.
i32 DoQuickChargeAndDischargeTest(QuickChargeTick tick, Control status, char *text);
// The timed part.
i32 DoQuickChargeTest(i32 mismatch, QuickChargeTick tick, Control status, char *text);
// The wrong-adapter report.
void DoQuickCharge_Warning(i32 mismatch, QuickChargeTick tick, Control status, char *text);
// With bit 0 of flags: the start report, then a warning with code and text.
void SendQuickTestWarning(const char *code, const char *text, u32 flags);
