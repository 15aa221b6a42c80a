// Matching of expected entries against the machine's sensor and fan records.
// A match marks the machine record accounted and the entry found; an
// accounted record can match again, each match counting once more. Keys and
// locations compare whole, '-' and '_' as one character, as the description
// lookup reads them, so a record that got its description also matches.
#include "HardwareDescriptionList.h"
#include "SensorChecks.h"

namespace {

// A second key character 'Z' marks a sensor the machine keeps but nobody shows.
u8 IgnoredKey(const char *key) { return key[0] && key[1] == 'Z'; }

// The key of an entry; null for an index outside the list.
const char *EntryKey(i32 hwListId) {
  if (hwListId < 0 || u32(hwListId) >= kHwListEntryCount) return nullptr;
  return g->hwList[hwListId].key;
}

}  // namespace

void MarkIgnoreSensors(i32 *accounted) {
  for (u32 i = 0; i < SensorsInUse(); ++i) {
    SensorRecord *sensor = &g->sensors[i];
    if (!IgnoredKey(sensor->key)) continue;
    sensor->accounted = 1;
    ++*accounted;
  }
}

void FindSensorPropMatches(u32 n, ExpectedItem *items, i32 *accounted) {
  for (u32 i = 0; i < n; ++i) {
    const char *key = EntryKey(items[i].hwListId);
    if (!key || !key[0]) continue;
    for (u32 s = 0; s < SensorsInUse(); ++s) {
      SensorRecord *sensor = &g->sensors[s];
      if (IgnoredKey(sensor->key) || !HwListKeysEqual(sensor->key, key)) continue;
      sensor->accounted = 1;
      items[i].found = 1;
      ++*accounted;
      break;
    }
  }
}

void FindFanPropMatches(u32 n, ExpectedItem *items, i32 *matched) {
  for (u32 i = 0; i < n; ++i) {
    const char *key = EntryKey(items[i].hwListId);
    if (!key || !key[0]) continue;
    for (u32 f = 0; f < FansInUse(); ++f) {
      FanRecord *fan = &g->fans[f];
      if (!HwListKeysEqual(fan->location, key)) continue;
      fan->accounted = 1;
      items[i].found = 1;
      ++*matched;
      break;
    }
  }
}

i32 SetSkipSensors(ExpectedItem *items, u32 n, i32 *accounted) {
  i32 skipped = 0;
  FindSensorPropMatches(n, items, &skipped);
  *accounted += skipped;
  return 0;
}
