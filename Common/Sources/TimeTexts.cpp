/*
 * Turns host seconds into text for file names and log lines. Each converter first passes through
 * OffsetDateTime, which applies the gateway offset from g and splits the result into date fields,
 * and then formats those fields into the caller's buffer.
 */
#include "TimeTexts.h"

#include "TextFields.h"

namespace {

const char *const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The host time with the gateway offset taken, clamped at 0 for an offset
// that reaches back before the host's first second.
DateTime OffsetDateTime(u64 seconds) {
  i64 offset = g->timeOffsetSeconds;
  // Adding a negative offset as u64 wraps round to a subtraction: 10000 seconds with offset -3600
  // gives 6400. With only 3000 seconds that would wrap to a huge time, hence the clamp to 0.
  if (offset < 0 && u64(-offset) > seconds)
    seconds = 0;
  else
    seconds += u64(offset);
  DateTime time;
  memset(&time, 0, sizeof time);
  gCoreFunction->SecondsToDateTime(seconds, &time);
  return time;
}

void FormatLogForm(const DateTime &time, char *out) {
  char month[4];
  // DateTime months count from 1 and the name table from 0. A month of 0 becomes index -1 and
  // prints as an empty name.
  SetMonthStr(i32(time.month) - 1, month);
  gCoreFunction->FormatString(out, kTimeTextSize, "%d %s %d [%02d:%02d:%02d]", time.day, month,
                              time.year, time.hour, time.minute, time.second);
}

}  // namespace

void SetMonthStr(i32 monthIndex, char *out) {
  CopyToField(out, 4, monthIndex >= 0 && monthIndex < 12 ? kMonthNames[monthIndex] : "");
}

void ConvertTimeToStringFile(u64 seconds, char *out, u8 dayFirst) {
  DateTime time = OffsetDateTime(seconds);
  if (!dayFirst) {
    gCoreFunction->FormatString(out, kTimeTextSize, "%04d%02d%02d_%02d%02d%02d", time.year,
                                time.month, time.day, time.hour, time.minute, time.second);
    return;
  }
  char month[4];
  char year[6];  // five digits: a large gateway offset can pass the year 9999
  SetMonthStr(i32(time.month) - 1, month);
  gCoreFunction->FormatString(year, sizeof year, "%d", time.year);
  gCoreFunction->FormatString(out, kTimeTextSize, "%d_%s_%s_%02d_%02d_%02d", time.day, month, year,
                              time.hour, time.minute, time.second);
}

void ConvertTimeToString(u64 seconds, char *out) { FormatLogForm(OffsetDateTime(seconds), out); }

void ConvertTimeToStringExtended(u64 seconds, char *out, u32 withDate, u32 withTime) {
  DateTime time = OffsetDateTime(seconds);
  if (withDate && withTime) {
    FormatLogForm(time, out);
  } else if (withDate) {
    char month[4];
    SetMonthStr(i32(time.month) - 1, month);
    gCoreFunction->FormatString(out, kTimeTextSize, "%d %s %d", time.day, month, time.year);
  } else if (withTime) {
    gCoreFunction->FormatString(out, kTimeTextSize, "%02d:%02d:%02d", time.hour, time.minute,
                                time.second);
  } else {
    // WriteToTestLogGateway takes the empty text as the sign to write its line without brackets.
    out[0] = 0;
  }
}
