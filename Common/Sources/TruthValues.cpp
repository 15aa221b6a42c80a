// Truth values of host property texts.
#include "TruthValues.h"

namespace {

// Texts read as false or true before the shape of the text is looked at.
constexpr const char *kFalseWords[] = {"FALSE", "NO", "No Error"};
constexpr const char *kTrueWords[] = {"TRUE", "YES", "Permanent Battery Failure"};

template <u64 N>
u8 IsOneOf(const char *value, const char *const (&words)[N]) {
  for (const char *word : words)
    if (gCoreFunction->CompareStrings(value, word) == 0) return 1;
  return 0;
}

u8 OnlyZerosFrom(const char *text) {
  // An empty remainder counts as zeros, which is what makes "0x0" pass once its first three
  // characters are skipped.
  for (; *text; ++text)
    if (*text != '0') return 0;
  return 1;
}

}  // namespace

u8 is_Digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

u8 AllZeros(const char *value) {
  if (!value || !value[0]) return 0;
  // Each && stops at the terminator, so short texts are not read past their end. "0x10" fails here
  // and then fails again at its "x".
  if (value[0] == '0' && value[1] == 'x' && value[2] == '0') return OnlyZerosFrom(value + 3);
  return OnlyZerosFrom(value);
}

i32 GetBoolValue(const char *value) {
  if (!value || !value[0]) return kBoolUnknown;
  // False must be tested before the digit rules below: "FALSE" begins with a hexadecimal digit and
  // "0x0" with "0x", so both would otherwise class as true.
  if (IsOneOf(value, kFalseWords) || AllZeros(value)) return kBoolFalse;
  if (IsOneOf(value, kTrueWords)) return kBoolTrue;
  if (value[0] == '0' && value[1] == 'x') return kBoolTrue;
  if (is_Digit(value[0])) return kBoolTrue;
  if (value[0] == '-' && is_Digit(value[1])) return kBoolTrue;
  return kBoolUnknown;
}

u8 IsTRUEVal(const char *value) { return GetBoolValue(value) == kBoolTrue; }
