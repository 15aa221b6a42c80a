// Routines of the hardware-profile window. Speeds are texts as the host
// reports them, in MHz ("2660") or already in GHz ("2.66").
#include "ProfileWindowHelpers.h"

#include "AttachModelTables.h"
#include "ModelRules.h"
#include "TextFields.h"

namespace {

const HostServiceTable *host() { return gCoreFunction; }
bool same(const char *a, const char *b) { return host()->CompareStrings(a, b) == 0; }

constexpr const char kProcessorClass[] = "Processor";

#if TOOL_VELTO
constexpr const char *kSpeedProperties[] = {"max-speed", "min-speed", "speed", "current-speed"};

struct SpeedBand {
  i64 low;  // MHz, both ends included
  i64 high;
  const char *text;
};

// low   high  shown as
constexpr SpeedBand kSpeedBands[] = {
    {2650, 2669, "2.66"},
    {2920, 2950, "2.93"},
    {2250, 2280, "2.26"},
};

bool IsSpeedProperty(const char *name) {
  for (const char *property : kSpeedProperties)
    if (same(name, property)) return true;
  return false;
}

// A value of four digits or more holds the band's four characters, so the
// rewrite never needs more room than the text had.
void ApplySpeedBand(char *value) {
  const i64 mhz = host()->StringToInteger(value);
  for (const SpeedBand &band : kSpeedBands) {
    if (mhz < band.low || mhz > band.high) continue;
    CopyToField(value, host()->StringLength(value) + 1, band.text);
    return;
  }
}
#endif

}  // namespace

u8 ShouldFilterProperty(const char *propertyName, const char *value, const char *className) {
  if (!propertyName || !className) return 0;
  return same(className, kProcessorClass) && same(propertyName, "number-of-cores");
}

#if TOOL_VELTO
u8 GetSpeed(const char *propertyName, char *value, const char *className, char *out) {
  if (!propertyName || !value || !className || !out) return 0;
  if (!same(className, kProcessorClass) || !IsSpeedProperty(propertyName)) return 0;
  if (BoardInList(kSpeedBandBoards, kSpeedBandBoardCount)) ApplySpeedBand(value);
  const bool inGHz = value[0] != 0 && value[1] == '.';
  host()->FormatString(out, kSpeedTextSize, "%s %s", value, inGHz ? "GHz" : "MHz");
  return 1;
}
#endif
