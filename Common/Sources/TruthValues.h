// Truth values of host property texts. The host reports flags in many forms
// ("TRUE", "NO", "0x0", "No Error", an error code): each is classed as false,
// true or neither. Comparisons are exact and case-sensitive.
#pragma once

#include "HostServices.h"

// GetBoolValue results.
enum : i32 {
  kBoolUnknown = 0,
  kBoolFalse = 1,
  kBoolTrue = 2,
};

// Classes value: kBoolFalse for "FALSE", "NO", "No Error" and texts of zeros;
// kBoolTrue for "TRUE", "YES", "Permanent Battery Failure" and texts that
// begin with "0x", a hexadecimal digit, or "-" and a hexadecimal digit;
// kBoolUnknown otherwise (a null or empty text included).
i32 GetBoolValue(const char *value);

// 1 when GetBoolValue(value) is kBoolTrue, else 0.
u8 IsTRUEVal(const char *value);

// 1 when value is a non-empty text of zeros: only "0" characters, or "0x0"
// followed only by "0" characters. 0 for a null or empty text.
u8 AllZeros(const char *value);

// 1 for a hexadecimal digit ("0" to "9", "a" to "f", "A" to "F"), else 0.
u8 is_Digit(char c);
