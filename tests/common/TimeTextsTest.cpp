/*
 * Checks how a time in seconds, shifted by the offset in g, is turned into the file, log, date and
 * time texts, and how month indexes become names. One table gives the seconds, the offset and the
 * five expected texts; each row sets the offset and then runs through the converters with a single
 * output buffer. A separate test covers month indexes on both sides of the valid range.
 */
#include "ShellTestSupport.h"
#include "TimeTexts.h"

namespace {

using shell_test::ShellTest;

// Expected texts computed once with Python's time.gmtime(max(0, seconds + offset)).
struct TimeCase {
  u64 seconds;
  // Signed, in seconds: -3600 turns 09:03:07 into 08:03:07, and 100 - 1000 falls below zero and
  // gives the start of 1970.
  i32 offset;
  const char *dayFirst;
  const char *compact;
  const char *log;
  const char *date;
  const char *time;
};
// clang-format off
const TimeCase kTimeCases[] = {
    {1388912587ull, 0, "5_Jan_2014_09_03_07", "20140105_090307", "5 Jan 2014 [09:03:07]", "5 Jan 2014", "09:03:07"},
    {1388534405ull, 0, "1_Jan_2014_00_00_05", "20140101_000005", "1 Jan 2014 [00:00:05]", "1 Jan 2014", "00:00:05"},
    {1388912587ull, -3600, "5_Jan_2014_08_03_07", "20140105_080307", "5 Jan 2014 [08:03:07]", "5 Jan 2014", "08:03:07"},
    {1388912587ull, 2147483647, "23_Jan_2082_12_17_14", "20820123_121714", "23 Jan 2082 [12:17:14]", "23 Jan 2082", "12:17:14"},
    {253402300799ull, 1, "1_Jan_10000_00_00_00", "100000101_000000", "1 Jan 10000 [00:00:00]", "1 Jan 10000", "00:00:00"},
    {100ull, -1000, "1_Jan_1970_00_00_00", "19700101_000000", "1 Jan 1970 [00:00:00]", "1 Jan 1970", "00:00:00"},
    {951827636ull, 60, "29_Feb_2000_12_34_56", "20000229_123456", "29 Feb 2000 [12:34:56]", "29 Feb 2000", "12:34:56"},
    {1388534399ull, 0, "31_Dec_2013_23_59_59", "20131231_235959", "31 Dec 2013 [23:59:59]", "31 Dec 2013", "23:59:59"},
};
// clang-format on

TEST_F(ShellTest, TimeTextsInEveryFormWithTheGatewayOffset) {
  for (const TimeCase &c : kTimeCases) {
    SCOPED_TRACE(c.log);
    g->timeOffsetSeconds = c.offset;
    char out[kTimeTextSize];
    // The last argument picks the form: 1 puts the day first with a month name, 0 gives the
    // compact digits.
    ConvertTimeToStringFile(c.seconds, out, 1);
    EXPECT_STREQ(out, c.dayFirst);
    ConvertTimeToStringFile(c.seconds, out, 0);
    EXPECT_STREQ(out, c.compact);
    ConvertTimeToString(c.seconds, out);
    EXPECT_STREQ(out, c.log);
    ConvertTimeToStringExtended(c.seconds, out, 1, 1);  // the offset is added once
    EXPECT_STREQ(out, c.log);
    ConvertTimeToStringExtended(c.seconds, out, 1, 0);
    EXPECT_STREQ(out, c.date);
    ConvertTimeToStringExtended(c.seconds, out, 0, 1);
    EXPECT_STREQ(out, c.time);
    // Filled with letters so that the empty result shows only if the converter writes a terminator
    // itself.
    memset(out, 'x', sizeof out);
    ConvertTimeToStringExtended(c.seconds, out, 0, 0);
    EXPECT_STREQ(out, "");
  }
}

TEST_F(ShellTest, MonthNamesAndIndexesOutsideTheYear) {
  const struct {
    i32 index;
    const char *name;
  } cases[] = {{0, "Jan"}, {5, "Jun"}, {11, "Dec"}, {-1, ""}, {12, ""}};
  for (const auto &c : cases) {
    // Three letters and a terminator fill the array. The old text must be gone even for -1 and 12,
    // which give an empty name.
    char out[4] = "zzz";
    SetMonthStr(c.index, out);
    EXPECT_STREQ(out, c.name) << c.index;
  }
}

}  // namespace
