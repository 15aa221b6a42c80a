// The numbers, flags and texts every battery decision and display takes from
// the property tables: presence, charge, full-charge capacity against design,
// cycles against the design cycle count, the battery's own health report,
// charger state and charge lock. -1 means "not available".
#pragma once

#include "ToolState.h"

u8 BatteryExists();
i32 GetMaxCapacity();
i32 GetCapacity();
i32 GetCycleCount();
i32 GetDesignCycleCount();
i32 GetBatteryFound();
// Charge in per-mille.
i32 GetPercentageFull();
// Full-charge capacity in hundredths of a percent.
i32 CalcFCCPercentage(i32 maxCapacity, i32 designCapacity, i32 reserve);
// -1 missing, -2 above 119.99 % (with the "Ratio Failure" line).
i32 GetFCCPercentage();
i32 PercentFullError();
i32 GetInstantCurrent();
i32 GetRealTimeCurrent();
i32 GetFullyChargedBit();
i32 ChargerCharging();
i32 ChargerConnected();
i32 ChargerHasID();
#if TOOL_VELTO
// 0 off the charge-locked boards; there, the answer of the first call: 1
// locked, 0 not (or not read), -1 unreadable.
i32 IsChargingDisabled();
#endif
u8 is300CycleMachine();
u8 isQz9_Machine();
// 1 when the battery's own health report is good.
u8 GetBatterySelfInfo();

// Texts, each into a buffer of at least 256 characters.
void GetPropertyString(i32 index, char *out);
// 1 consumed, 0 not, -1 "n/a".
i32 GetCycleCountStrValue(char *out);
void GetFCCPercentageStrValue(char *out);
void GetPercentFullString(char *out);
void GetBatteryChargingString(char *out);
