// The test log: every line goes to data collection and, unless switched off
// (testLogCapacity -1), into the in-memory copy in testLogText; every line
// also runs the host event pump once, so handlers may log inside any call
// that logs.
#pragma once

#include "ToolState.h"

// Room of a line that carries a time stamp; longer stamped lines are cut.
constexpr u64 kStampedLineSize = 512;
// The first in-memory buffer; it doubles (or more) whenever a line does not fit.
constexpr u32 kTestLogFirstCapacity = 1024;

// The writer. withDate/withTime choose the bracketed stamp kept in memory;
// data collection always gets the text alone. colour is not used here.
void WriteToTestLogGateway(u32 colour, const char *text, u32 withDate, u32 withTime);
void WriteToTestLog(u32 colour, const char *text, u32 withDate, u32 withTime);
// The text, black, without a stamp.
void WriteStringToLog(const char *text);
void WriteTextStringToLog(const char *text);

// Format one or two values into a temporary buffer and write it unstamped.
// An absent format (or text) writes nothing.
void WriteFormatNumToLog(const char *format, u32 value);
void WriteFormatNumsToLog(const char *format, u32 first, u32 second);
void WriteFormatStringNumToLog(const char *format, const char *text, u32 value);
void WriteFormatStringToLog(const char *format, const char *text);
void WriteFormatStringsToLog(const char *format, const char *first, const char *second);
