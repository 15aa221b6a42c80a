// The battery values derived from the property tables as they stand: no
// host read but the one re-read of "pfstatus". Arithmetic is done in 64 bits
// and held to the i32 range; a capacity text that is negative or holds no
// number counts as missing, so no percentage is built from it.
#include "BatteryValues.h"

#include "BatteryProperties.h"
#include "DiagnosticsModelTables.h"
#include "TextFields.h"
#include "ToolHooks.h"
#include "TruthValues.h"
#if TOOL_VELTO
#include "DataLines.h"
#endif

namespace {

// A battery reports a reserve above this.
constexpr i32 kLeastBatteryReserve = 100;
// Replaces the reported design cycle count on isQz9_Machine boards and fills in for an unusable
// one on is300CycleMachine boards.
constexpr i32 kFixedDesignCycleCount = 300;
// Full-charge capacity in hundredths of a percent: above this it is not believed.
constexpr i64 kMostFccPercentage = 11999;
// With this scale 4000 of 5000 becomes 4000 * 10000 / 5000 = 8000, read as 80.00 %.
constexpr i64 kFccScale = 10000;
constexpr i64 kPerMille = 1000;
// The charge at or below which a locked battery says so, in percent.
constexpr i32 kLockedChargeShown = 3;
constexpr char kMissingText[] = "n/a";
constexpr char kTrueText[] = "TRUE";
constexpr i64 kI32Max = 2147483647;
constexpr i64 kI32Min = -kI32Max - 1;

// Ratios are computed in i64 and narrowed here, so a tiny divisor gives the nearest i32 limit
// instead of a wrapped number.
i32 ClampToI32(i64 value) {
  if (value > kI32Max) return i32(kI32Max);
  if (value < kI32Min) return i32(kI32Min);
  return i32(value);
}

const PropertyEntry &Battery(BatteryPropertyIndex index) { return g->batteryProperties[index]; }

u8 IsDigit(char c) { return c >= '0' && c <= '9'; }

// The entry's number; -1 when it is not valid, holds no number or is negative.
i32 CapacityValue(BatteryPropertyIndex index) {
  const PropertyEntry &entry = Battery(index);
  // The parse turns a text without a number into 0, so the number check has to come first or such
  // a text would pass for a real capacity of 0.
  if (!entry.valid || !PropertyTextHasNumber(entry.value)) return -1;
  const i32 value = PropertyTextToInteger(entry.value);
  return value < 0 ? -1 : value;
}

// The entry's number when it is valid and begins with a digit, else -1.
i32 CountValue(BatteryPropertyIndex index) {
  const PropertyEntry &entry = Battery(index);
  // Stricter than CapacityValue: a leading blank or sign already gives -1, so "300" is 300 while "
  // 300" counts as missing.
  return entry.valid && IsDigit(entry.value[0]) ? PropertyTextToInteger(entry.value) : -1;
}

// -1 not valid, 1 "TRUE", 0 any other text.
i32 TrueFlag(const PropertyEntry &entry) {
  if (!entry.valid) return -1;
  return gCoreFunction->CompareStrings(entry.value, kTrueText) == 0;
}

// The ratio of CalcFCCPercentage; 0 when the divisor is 0.
u8 FccRatio(i32 maxCapacity, i32 designCapacity, i32 reserve, i64 *ratio) {
#if TOOL_VELTO
  // Here the reserve is added to the full-charge capacity and the design capacity stays whole; the
  // other formula takes the reserve off the design capacity. For max 4000, design 5000 and reserve
  // 200 this one gives 4200 * 10000 / 5000 = 8400, the other 4000 * 10000 / 4800 = 8333.
  if (g->hasOsAfter1082) {
    if (designCapacity == 0) return 0;
    *ratio = (i64(reserve) + maxCapacity) * kFccScale / designCapacity;
    return 1;
  }
#endif
  const i64 divisor = i64(designCapacity) - reserve;
  if (divisor == 0) return 0;
  *ratio = i64(maxCapacity) * kFccScale / divisor;
  return 1;
}

#if TOOL_VELTO
// Written once for each (max, design, reserve): the live window asks every second.
void WriteRatioFailure(i32 maxCapacity, i32 designCapacity, i32 reserve) {
  // Without the flag, a first failure whose numbers happen to equal the stored ones would go
  // unwritten. Just the last triple is remembered, so a changed reading is written again.
  if (g->ratioFailureWritten && g->ratioFailureMaxCapacity == maxCapacity &&
      g->ratioFailureDesignCapacity == designCapacity && g->ratioFailureReserve == reserve)
    return;
  g->ratioFailureWritten = 1;
  g->ratioFailureMaxCapacity = maxCapacity;
  g->ratioFailureDesignCapacity = designCapacity;
  g->ratioFailureReserve = reserve;
  OutputLogData_3Int("DATA", "Battery", kNoIndex, "Battery", "Ratio Failure", "MaxCap_mA",
                     maxCapacity, "DesignCapacity_Unit_mA", designCapacity, "Unit_Int", reserve);
}

u8 OnChargeLockedBoard() { return BoardInBoardList(kChargeControlBoards); }
#endif

}  // namespace

// For the charging flag and the max capacity it is enough that one was read, whatever its value.
// The reserve must be above 100, so a reserve of exactly 100 means no battery.
u8 BatteryExists() {
  const PropertyEntry &reserve = Battery(kBatteryReserve);
  return (Battery(kBatteryCharging).valid || Battery(kBatteryMaxCapacity).valid) && reserve.valid &&
         PropertyTextToInteger(reserve.value) > kLeastBatteryReserve;
}

i32 GetMaxCapacity() { return CapacityValue(kBatteryMaxCapacity); }

i32 GetCapacity() { return CapacityValue(kBatteryCapacity); }

i32 GetCycleCount() { return CountValue(kBatteryCycleCount); }

// An entry that was not read gives -1 on any board. A text that starts with a digit is used, or
// overruled by 300 on isQz9_Machine boards; any other text gives 300 on is300CycleMachine boards
// and -1 elsewhere.
i32 GetDesignCycleCount() {
  const PropertyEntry &entry = Battery(kBatteryDesignCycleCount);
  if (!entry.valid) return -1;
  if (IsDigit(entry.value[0]))
    return isQz9_Machine() ? kFixedDesignCycleCount : PropertyTextToInteger(entry.value);
  return is300CycleMachine() ? kFixedDesignCycleCount : -1;
}

// The design count as the battery reports it, without the 300 that GetDesignCycleCount puts in for
// some boards.
i32 GetBatteryFound() { return CountValue(kBatteryDesignCycleCount); }

i32 GetPercentageFull() {
  const i32 maxCapacity = GetMaxCapacity();
  const i32 capacity = GetCapacity();
  // A max capacity of 0 is refused because it is the divisor below; a capacity of 0 is a real
  // answer and gives 0.
  if (maxCapacity == -1 || capacity == -1 || maxCapacity == 0) return -1;
  // 2500 of 4000 gives 2500 * 1000 / 4000 = 625, that is 62.5 %.
  return ClampToI32(i64(capacity) * kPerMille / maxCapacity);
}

i32 CalcFCCPercentage(i32 maxCapacity, i32 designCapacity, i32 reserve) {
  i64 ratio = 0;
  if (!FccRatio(maxCapacity, designCapacity, reserve, &ratio)) return -1;
  return ClampToI32(ratio);
}

i32 GetFCCPercentage() {
  const i32 maxCapacity = GetMaxCapacity();
  const i32 designCapacity = CapacityValue(kBatteryDesignCapacity);
  if (maxCapacity == -1 || designCapacity == -1 || !Battery(kBatteryReserve).valid) return -1;
  const i32 reserve = PropertyTextToInteger(Battery(kBatteryReserve).value);
  i64 ratio = 0;
  if (!FccRatio(maxCapacity, designCapacity, reserve, &ratio)) return -1;
  // The ratio goes negative when, for example, the subtracted reserve is larger than the design
  // capacity. It is held at 0 because callers read -1 and -2 as special answers.
  if (ratio < 0) return 0;
  if (ratio > kMostFccPercentage) {
#if TOOL_VELTO
    WriteRatioFailure(maxCapacity, designCapacity, reserve);
#endif
    return -2;
  }
  return i32(ratio);
}

i32 PercentFullError() {
  const i32 maxCapacity = GetMaxCapacity();
  const i32 designCapacity = CapacityValue(kBatteryDesignCapacity);
  if (maxCapacity == -1 || designCapacity == -1 || !Battery(kBatteryReserve).valid) return 0;
  const i64 reserve = PropertyTextToInteger(Battery(kBatteryReserve).value);
  // 1 when capacity plus reserve is above about 120 % of design. For a design of 5000, a sum of
  // 6000 gives 5000 and no error, while 6002 gives 5001 and an error. The i64 reserve keeps the
  // product from overflowing.
  return (maxCapacity + reserve) * 5 / 6 > designCapacity;
}

i32 GetInstantCurrent() {
  char text[kPropertyBufferSize];
  GetPropertyString(kBatteryAmperage, text);
  if (!text[0] || text[0] == '?') return -1;
  return PropertyTextToInteger(text);
}

i32 GetRealTimeCurrent() {
  char text[kPropertyBufferSize];
  GetPropertyString(kBatteryRealCurrent, text);
  if (!text[0] || text[0] == '?') return -1;
  return PropertyTextToInteger(text);
}

i32 GetFullyChargedBit() { return TrueFlag(Battery(kBatteryFullyCharged)); }

i32 ChargerCharging() { return TrueFlag(Battery(kBatteryCharging)); }

i32 ChargerConnected() { return TrueFlag(g->adapterProperties[kAdapterChargerConnected]); }

i32 ChargerHasID() {
  // An unknown connection gives -1, not 0, and so does a connected charger whose watt or serial
  // entry was not read; 0 is kept for a charger known to be absent.
  const i32 connected = ChargerConnected();
  if (connected == 0) return 0;
  if (connected != 1) return -1;
  return g->adapterProperties[kAdapterWatt].valid && g->adapterProperties[kAdapterSerial].valid
             ? 1
             : -1;
}

#if TOOL_VELTO
i32 IsChargingDisabled() {
  if (!OnChargeLockedBoard()) return 0;
  // The first answer is kept, even -1, so the property must be in the table before the first call
  // on these boards; a later table read does not change it.
  if (!g->chargeLockKnown) {
    char text[kPropertyBufferSize];
    GetPropertyString(kBatteryChargeDisabled, text);
    g->chargeLockAnswer = !text[0] || text[0] == '?' ? -1 : IsTRUEVal(text);
    g->chargeLockKnown = 1;
  }
  return g->chargeLockAnswer;
}
#endif

u8 is300CycleMachine() { return BoardInBoardList(kDesignCycles300Boards); }

u8 isQz9_Machine() { return BoardInBoardList(kDesignCyclesFixed300Boards); }

u8 GetBatterySelfInfo() {
  u8 good = 1;
  const PropertyEntry &error = Battery(kBatteryErrorCondition);
  if (error.valid) {
    const i32 answer = GetBoolValue(error.value);
    // A text that is neither true nor false leaves the battery good here, while for the permanent
    // failure below anything but a clear false counts as bad.
    if (answer != kBoolUnknown) good = answer == kBoolFalse;
  }
  // Not const, because the second read writes into this table entry, and later users of the table
  // see the new value.
  PropertyEntry *failure = &g->batteryProperties[kBatteryPermanentFailure];
  if (good && failure->valid) {
    good = GetBoolValue(failure->value) == kBoolFalse;
    if (!good) {
      // A permanent failure is believed only when a second read says so too.
      GetThisBatteryProperty(failure, g->batteryNode, 0);
      // When the second read yields nothing valid, the first one stands and the battery stays bad.
      if (failure->valid) good = GetBoolValue(failure->value) == kBoolFalse;
    }
  }
  return good;
}

void GetPropertyString(i32 index, char *out) { GetBatteryPropertyStr(out, index); }

i32 GetCycleCountStrValue(char *out) {
  const i32 design = GetDesignCycleCount();
  const i32 cycles = GetCycleCount();
  if (design == -1 || cycles == -1) {
    CopyToField(out, kPropertyBufferSize, kMissingText);
    return -1;
  }
  gCoreFunction->FormatString(out, kPropertyBufferSize, "%d", cycles);
  // Reaching the design count is enough: 300 cycles of 300 return 1, 299 return 0.
  return cycles >= design;
}

void GetFCCPercentageStrValue(char *out) {
  const i32 value = GetFCCPercentage();
  if (value < 0) {
    CopyToField(out, kPropertyBufferSize, kMissingText);
    return;
  }
  // 8333 splits into 83 and 33 and prints "83.33%"; 8305 prints "83.05%" thanks to the two-digit
  // rest, and 8400 prints "84%".
  const i32 whole = value / 100, rest = value - 100 * whole;
  if (rest != 0)
    gCoreFunction->FormatString(out, kPropertyBufferSize, "%d.%02d%%", whole, rest);
  else
    gCoreFunction->FormatString(out, kPropertyBufferSize, "%d%%", whole);
}

void GetPercentFullString(char *out) {
  const i32 perMille = GetPercentageFull();
  const i32 whole = perMille / 10, tenth = perMille - 10 * whole;
  HostServiceTable *host = gCoreFunction;
  // A full 100 % is shown only when the battery is known not to be charging; an unknown charging
  // state (-1) also gives "99.99%".
  if (whole == 100 && ChargerCharging() != 0)
    CopyToField(out, kPropertyBufferSize, "99.99%");
  else if (perMille == -1)
    CopyToField(out, kPropertyBufferSize, kMissingText);
  else if (tenth != 0)
    host->FormatString(out, kPropertyBufferSize, "%d.%d%%", whole, tenth);
  else
    host->FormatString(out, kPropertyBufferSize, "%d%%", whole);
#if TOOL_VELTO
  // The suffix goes behind the text already in out, within the space left. The whole percent
  // decides, so 39 per mille (3.9 %) still qualifies and 40 does not.
  if (OnChargeLockedBoard() && IsChargingDisabled() != 0 && whole <= kLockedChargeShown) {
    const u64 used = host->StringLength(out);
    CopyToField(out + used, kPropertyBufferSize - used, " (Locked)");
  }
#endif
}

void GetBatteryChargingString(char *out) {
  const i32 connected = ChargerConnected();
  const i32 charging = ChargerCharging();
  const char *text = "FALSE";
  // The tests run from strongest to weakest: an unknown or true charging flag settles the text at
  // once, and a reason for "FALSE" is looked for only afterwards, full battery before lock.
  if (charging == -1)
    text = kMissingText;
  else if (charging == 1)
    text = kTrueText;
  else if (GetFullyChargedBit() == 1 && connected == 1)
    text = "FALSE (Not needed)";
#if TOOL_VELTO
  else if (OnChargeLockedBoard() && IsChargingDisabled() != 0)
    text = "FALSE (Locked)";
#endif
  CopyToField(out, kPropertyBufferSize, text);
}
