// The battery serial-number check.
#include "BatterySerial.h"

#include "DeviceLookups.h"

namespace {

constexpr char kGasGaugeSerialProperty[] = "smart-battery-serial-number";
constexpr char kPackSerialProperty[] = "pack-serial-number";
// A pack serial must be longer than this to be taken.
constexpr u64 kMinPackSerialLength = 9;

u8 HasByteOutsidePrintable(const char *text) {
  for (const u8 *p = reinterpret_cast<const u8 *>(text); *p; ++p)
    if (*p < 32 || *p > 127) return 1;
  return 0;
}

// A gas-gauge serial that is bad, or a question-mark placeholder (never a serial).
u8 UnusableGasGaugeSerial(const char *text) {
  return text[0] == '?' || BadBatterySerialNumber(text);
}

i32 ReadInto(Device node, const char *name, char *buffer) {
  return gCoreFunction->GetDeviceProperty(node, name, buffer, kPropertyBufferSize);
}

}  // namespace

u8 isBaseDigitOrChar(char c) {
  u8 b = u8(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

u8 BadBatterySerialNumber(const char *text) {
  if (gCoreFunction->FindString(text, "FFFF")) return 1;
  if (gCoreFunction->FindString(text, "EEE")) return 1;
  if (!text[0]) return 1;
  return HasByteOutsidePrintable(text);
}

u8 GetBatterySerialNumber(Device node, char *scratch) {
  if (ReadDeviceProperty(node, kGasGaugeSerialProperty, scratch)) {
    CheckBatterySerialNumber(node, scratch);
    return 1;
  }
  // A second try; a failed read that left other text behind is not checked.
  i32 status = ReadInto(node, kGasGaugeSerialProperty, scratch);
  scratch[kPropertyBufferSize - 1] = 0;
  if (status == 0 || !scratch[0] || scratch[0] == '?') {
    CheckBatterySerialNumber(node, scratch);
    return 1;
  }
  return 0;
}

void CheckBatterySerialNumber(Device node, char *gasGaugeSerial) {
  if (UnusableGasGaugeSerial(gasGaugeSerial)) {
    memset(gasGaugeSerial, 0, kPropertyBufferSize);
    ReadInto(node, kGasGaugeSerialProperty, gasGaugeSerial);
    gasGaugeSerial[kPropertyBufferSize - 1] = 0;
  }
  if (g->batterySerialNumber[0]) return;

  char pack[kPropertyBufferSize];
  // Control characters and bytes of 128 and above disqualify a pack serial too.
  if (ReadDeviceProperty(node, kPackSerialProperty, pack) && isBaseDigitOrChar(pack[0]) &&
      gCoreFunction->StringLength(pack) >= kMinPackSerialLength && !HasByteOutsidePrintable(pack)) {
    CopyToField(g->batterySerialNumber, pack);
    return;
  }
  CopyToField(g->batterySerialNumber,
              UnusableGasGaugeSerial(gasGaugeSerial) ? "Not Found" : gasGaugeSerial);
}
