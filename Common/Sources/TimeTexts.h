// Host time values as text: file-name forms, the log form and the stamps of
// test-log lines. Every form adds the gateway clock offset first.
#pragma once

#include "ToolState.h"

// Room every time text needs, the longest being "31 Dec 65535 [23:59:59]".
constexpr u64 kTimeTextSize = 32;

// The three-letter month name of index 0 to 11; any other index gives "".
// out: at least 4 bytes.
void SetMonthStr(i32 monthIndex, char *out);

// dayFirst non-zero: "5_Jan_2014_09_03_07"; dayFirst 0: "20140105_090307".
// out: at least kTimeTextSize bytes.
void ConvertTimeToStringFile(u64 seconds, char *out, u8 dayFirst);

// "5 Jan 2014 [09:03:07]". out: at least kTimeTextSize bytes.
void ConvertTimeToString(u64 seconds, char *out);

// Date only "5 Jan 2014", date and time as ConvertTimeToString, time only
// "09:03:07", neither "". out: at least kTimeTextSize bytes.
void ConvertTimeToStringExtended(u64 seconds, char *out, u32 withDate, u32 withTime);
