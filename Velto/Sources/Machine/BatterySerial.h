// The battery's serial number: the gas-gauge serial or the pack serial,
// whichever is plausible, stored once in batterySerialNumber.
#pragma once

#include "ToolState.h"

// Reads the gas-gauge serial into scratch (256 bytes) and hands it to
// CheckBatterySerialNumber. Returns 1 when the check was made, else 0.
u8 GetBatterySerialNumber(Device node, char *scratch);

// Chooses between the gas-gauge serial (256 bytes, may be re-read) and the
// pack serial and stores the choice, or "Not Found", unless one is stored.
void CheckBatterySerialNumber(Device node, char *gasGaugeSerial);

// 1 when text cannot be a serial number: it holds "FFFF" or "EEE", is empty,
// or has a byte outside 32..127.
u8 BadBatterySerialNumber(const char *text);

// 1 for an ASCII digit or letter.
u8 isBaseDigitOrChar(char c);
