// The battery and adapter property tables: their names in index order, the
// readers that fill them from the host's battery and adapter nodes, and the
// adjustments every battery value gets as it is read. The "deep-test" and
// "no-battery" overrides and an override named after a battery property act
// on the reader.
#pragma once

#include "ToolState.h"

// Adapter table entries.
enum AdapterPropertyIndex : i32 {
  kAdapterWatt = 0,
  kAdapterRevision = 1,
  kAdapterSerial = 2,
  kAdapterFamilyCode = 3,
  kAdapterLedControllable = 4,
  kAdapterChargerConnected = 5,
};

// Battery table entries; each tool has its own order after entry 23.
enum BatteryPropertyIndex : i32 {
  kBatteryMaxCapacity = 0,
  kBatteryDesignCapacity = 1,
  kBatteryReserve = 2,
  kBatteryCapacity = 3,
  kBatteryFullyCharged = 4,
  kBatteryCycleCount = 5,
  kBatteryDesignCycleCount = 6,
  kBatteryCyclesConsumed = 7,
  kBatteryManufacturer = 8,
  kBatteryDeviceName = 9,
  kBatterySmartSerial = 10,
  kBatteryPackSerial = 11,
  kBatteryAmperage = 12,
  kBatteryVoltage = 13,
  kBatteryChargerConnected = 14,
  kBatteryCharging = 15,
  kBatteryCellCount = 16,
  kBatteryCell1Voltage = 17,
  kBatteryCell2Voltage = 18,
  kBatteryCell3Voltage = 19,
  kBatteryErrorCondition = 20,
  kBatteryStatus = 21,
  kBatteryTemperature1 = 22,
  kBatteryTemperature2 = 23,
#if TOOL_VELTO
  kBatteryCellImbalance = 24,
  kBatteryPermanentFailure = 25,
  kBatteryFirmwareVersion = 26,
  kBatteryHardwareRevision = 27,
  kBatteryCellRevision = 28,
  kBatteryPackLotCode = 29,
  kBatteryManufactureDate = 30,
  kBatteryRealCurrent = 31,
  kBatteryChargeDisabled = 32,
  kBatteryQmaxCell1 = 33,
  kBatteryQmaxCell2 = 34,
  kBatteryQmaxCell3 = 35,
  kBatteryDeepTest = 36,
#else
  kBatterySleepDrain = 24,
  kBatteryNoChargeAbsoluteTemperature = 25,
  kBatteryNoChargeGradientTemperature = 26,
  kBatteryLimitedChargeAbsoluteTemperature = 27,
  kBatteryLimitedChargeGradientTemperature = 28,
  kBatteryLimitedChargeBelowTemperature = 29,
  kBatteryCellImbalance = 30,
  kBatteryPermanentFailure = 31,
  kBatteryFirmwareVersion = 32,
  kBatteryHardwareRevision = 33,
  kBatteryCellRevision = 34,
  kBatteryPackLotCode = 35,
  kBatteryManufactureDate = 36,
  kBatteryRealCurrent = 37,
#endif
};

// The one number parse of property texts: decimal after leading blanks and
// an optional sign, stopping at the first non-digit, cut to the i32 range; 0
// for a text without a number.
i32 PropertyTextToInteger(const char *text);
// 1 when text holds a number: blanks, an optional sign, then a digit.
u8 PropertyTextHasNumber(const char *text);

// Writes the names into both tables and marks the numeric entries; values
// and valid flags are not touched.
void InitializeBatteryData();
// Reads one property into entry (index: its place in the battery table when
// the table is read in a loop, else 0).
void GetThisBatteryProperty(PropertyEntry *entry, Device device, i32 index);
void GetBatteryPropertiesCommon();
void GetBatteryProperties();
// Reads the adapter entries 5, 4, 0, 1, 2, 3 from adapterNode.
void GetAdapterProperties();
void GetBatteryChargingProperties();
// Reads the three cell voltages, "max-capacity" and "capacity".
void GetBatteryDrainProperties();
// The entry's value, or "n/a" when it is not valid (or there is no such
// entry), into out (kPropertyBufferSize bytes); returns the valid flag.
u8 GetBatteryPropertyStr(char *out, i32 index);
u8 GetAdapterPropertyStr(char *out, i32 index);
// The adjustments of a battery value just read (text, edited in place);
// negative: drop the value.
i32 DoBatteryPropertyAdjustments(Device device, PropertyEntry *entry, char *text);
// label without one trailing ':', into out (kPropertyBufferSize bytes).
void CopyRemoveLastColon(char *out, const char *label);
#if TOOL_VELTO
// One "Battery" DATA line of label (colon dropped) and value.
void SetDataCollectionString(const char *label, const char *value);
#else
// "label\tvalue\n" (label without its colon) into out (outSize bytes).
void SetDataCollectionString(char *out, u32 outSize, const char *label, const char *value);
#endif
