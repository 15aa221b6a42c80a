// The quick charge test: five seconds in which current must flow into the
// battery, after the battery and adapter checks that it needs.
#pragma once

#include "ToolState.h"

// Called once per second of the timed test.
using QuickChargeTick = void (*)();

// The whole test; text (at least 256 bytes) takes the outcome's message.
// 0 passed or skipped, 1 no battery, 2 no adapter, the mismatch type + 2 for
// a wrong adapter, 6 to 11 too little current at the start or at second 1
// to 5.
i32 DoQuickChargeAndDischargeTest(QuickChargeTick tick, Control status, char *text);
// The timed part.
i32 DoQuickChargeTest(i32 mismatch, QuickChargeTick tick, Control status, char *text);
// The wrong-adapter report.
void DoQuickCharge_Warning(i32 mismatch, QuickChargeTick tick, Control status, char *text);
// With bit 0 of flags: the start report, then a warning with code and text.
void SendQuickTestWarning(const char *code, const char *text, u32 flags);
