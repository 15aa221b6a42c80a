// Time services: the host clock (virtual by default), date conversions,
// delays and the wake-up alarm.
#include <cstdio>

#include "Emulator.h"

namespace emu {
namespace {

constexpr u64 kSecondsPerDay = 86400;
// 65535-12-31T23:59:59, the last moment a DateTime can hold.
constexpr u64 kLastSeconds = 2005949145599ull;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian, year >= 1).
i64 DaysFromCivil(i64 year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  year -= month <= 2;
  i64 era = year / 400;
  unsigned yearOfEra = unsigned(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May.
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // A 400-year era has 146097 days; 719468 is the day count from 0000-03-01 to 1970-01-01.
  return era * 146097 + i64(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil. The shifted day count must not be negative, because the division
// truncates toward zero.
void CivilFromDays(i64 days, i64 *year, unsigned *month, unsigned *day) {
  days += 719468;
  i64 era = days / 146097;
  unsigned dayOfEra = unsigned(days - era * 146097);
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this gives
  // 145999 / 365 = 399, not 400.
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned mp = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = i64(yearOfEra) + era * 400 + (*month <= 2);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is checked before DaysInMonth uses it. A leap second, second 60, is refused.
bool ValidDateTime(const DateTime &t) {
  return t.year >= 1970 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour < 24 && t.minute < 60 && t.second < 60;
}

u64 GetCurrentTime() {
  // The clock is stepped before it is read, so asking for the time itself moves the clock.
  AdvanceClockMillis(kClockStepMillis);
  return HostSeconds();
}

i32 SecondsToDateTime(u64 seconds, DateTime *out) {
  if (!out) return kStatusInvalidParameter;
  // A later moment would need a year above 65535, which the 16-bit field cannot hold. On either
  // error, out is left untouched.
  if (seconds > kLastSeconds) return i32(kStatusUnsupported);
  *out = DateTimeFromSeconds(seconds);
  return 0;
}

// 0 for a record that names no valid moment since 1970.
u64 DateTimeToSeconds(const DateTime *time) {
  if (!time || !ValidDateTime(*time)) return 0;
  return SecondsFromDateTime(*time);
}

i32 Delay(u32 milliseconds) {
  AdvanceClockMillis(milliseconds);
  return 0;
}

// Disarming ignores the time. An invalid time is refused before anything changes, so an alarm set
// earlier stays armed and nothing is journaled.
i32 SetWakeupTime(u32 enable, const DateTime *time) {
  RunState &s = State();
  if (!enable) {
    s.wakeupArmed = false;
    JournalEvent("wakeup", {{"enable", 0}});
    return 0;
  }
  if (!time || !ValidDateTime(*time)) return kStatusInvalidParameter;
  s.wakeupArmed = true;
  s.wakeupSeconds = SecondsFromDateTime(*time);
  JournalEvent("wakeup", {{"enable", 1}, {"time", DateTimeText(*time)}});
  return 0;
}

}  // namespace

// Splits into whole days and the rest of the day: 951786061 is day 11016 and 3661 seconds, so
// 2000-02-29T01:01:01.
DateTime DateTimeFromSeconds(u64 seconds) {
  i64 year;
  unsigned month, day;
  CivilFromDays(i64(seconds / kSecondsPerDay), &year, &month, &day);
  u64 rest = seconds % kSecondsPerDay;
  DateTime t{};
  t.year = u16(year);
  t.month = u16(month);
  t.day = u16(day);
  t.hour = u16(rest / 3600);
  t.minute = u16(rest / 60 % 60);
  t.second = u16(rest % 60);
  return t;
}

// Does not check the record; the callers here validate it first. A date before 1970 would wrap to
// a huge value.
u64 SecondsFromDateTime(const DateTime &t) {
  return u64(DaysFromCivil(t.year, t.month, t.day)) * kSecondsPerDay + t.hour * 3600u +
         t.minute * 60u + t.second;
}

std::string DateTimeText(const DateTime &t) {
  // Six 16-bit values of up to 5 digits, 5 separators and the terminator need 36 bytes at most.
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

bool ParseDateTimeText(const std::string &text, u64 *seconds) {
  unsigned year, month, day, hour, minute, second;
  char tail;
  // The final %c matches only if something follows the seconds, which makes the count 7. The
  // length test turns away unpadded text such as 2014-1-5T9:03:07.
  if (std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%c", &year, &month, &day, &hour, &minute,
                  &second, &tail) != 6 ||
      text.size() != 19)
    return false;
  DateTime t{u16(year), u16(month), u16(day), u16(hour), u16(minute), u16(second), 0, 0};
  // The scan accepts impossible dates such as 2015-02-29; this refuses them, and seconds is
  // written only on success.
  if (!ValidDateTime(t)) return false;
  *seconds = SecondsFromDateTime(t);
  return true;
}

void InstallTimeServices(HostServiceTable &t) {
  t.GetCurrentTime = GetCurrentTime;
  t.SecondsToDateTime = SecondsToDateTime;
  t.DateTimeToSeconds = DateTimeToSeconds;
  t.Delay = Delay;
  t.SetWakeupTime = SetWakeupTime;
}

}  // namespace emu
