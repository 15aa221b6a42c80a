/*
 * Sends each log line to data collection and, while the memory copy is on, appends it to a growing
 * text held in g. The formatting helpers build a temporary line and pass it down to
 * WriteToTestLogGateway, where all writers meet. The gateway pumps host events last, so a line
 * logged by a handler follows the one that triggered it.
 */
#include "TestLog.h"

#include "Colours.h"
#include "GrowableBuffers.h"
#include "TimeTexts.h"
#include "ToolHooks.h"

namespace {

constexpr i32 kTestLogOff = -1;

// Appends line to the in-memory copy; a line that cannot be kept is dropped
// and the text kept so far stays as it is.
void KeepLine(const char *line) {
  u32 n = u32(gCoreFunction->StringLength(line));
  u32 capacity = u32(g->testLogCapacity);
  // The extra 1 is the terminating zero; the sum is 64-bit so that it cannot wrap.
  u64 needed = u64(g->testLogLength) + n + 1;
  // Equality also grows the buffer: with capacity 1024, length 1000 and a 23-character line,
  // needed is 1024 and the buffer becomes 2048.
  if (capacity <= needed) {
    if (capacity == 0) {
      u64 first = needed < kTestLogFirstCapacity ? kTestLogFirstCapacity : needed + 1;
      char *text = static_cast<char *>(gCoreFunction->AllocateMemory(first));
      if (!text) return;
      memset(text, 0, first);
      g->testLogText = text;
      g->testLogCapacity = i32(first);
    } else {
      u64 grown = u64(capacity) * 2;
      while (grown <= needed) grown *= 2;
      // The capacity is stored as an i32, so growth stops before it could turn negative.
      if (grown > 0x7FFFFFFF) return;
      char *text = static_cast<char *>(realloc(g->testLogText, capacity, grown));
      if (!text) return;
      g->testLogText = text;
      g->testLogCapacity = i32(grown);
    }
  }
  // The terminator is copied but not counted in the length, so the next line overwrites it and the
  // text stays one string.
  memcpy(g->testLogText + g->testLogLength, line, u64(n) + 1);
  g->testLogLength += n;
}

template <typename Format>
void WriteFormatted(u64 size, Format format) {
  // Each call owns its buffer, so a handler that logs during the event pump cannot overwrite a
  // line still in use.
  char *line = static_cast<char *>(gCoreFunction->AllocateMemory(size));
  if (!line) return;
  memset(line, 0, size);
  format(line, size);
  WriteTextStringToLog(line);
  gCoreFunction->FreeMemory(line);
}

u64 Length(const char *text) { return gCoreFunction->StringLength(text); }

}  // namespace

void WriteToTestLogGateway(u32, const char *text, u32 withDate, u32 withTime) {
  if (!text) text = "";
  char stamp[kTimeTextSize];
  ConvertTimeToStringExtended(gCoreFunction->GetCurrentTime(), stamp, withDate, withTime);
  DataCollectionMgr_logdata(text);
  char stamped[kStampedLineSize];
  const char *line = text;
  if (stamp[0]) {
    gCoreFunction->FormatString(stamped, sizeof stamped, "[%s] %s", stamp, text);
    line = stamped;
  }
  if (g->testLogCapacity != kTestLogOff) KeepLine(line);
  gCoreFunction->ProcessEvents();
}

void WriteToTestLog(u32 colour, const char *text, u32 withDate, u32 withTime) {
  WriteToTestLogGateway(colour, text, withDate, withTime);
}

void WriteStringToLog(const char *text) { WriteToTestLog(cRGB_BlackColor, text, 0, 0); }
void WriteTextStringToLog(const char *text) { WriteToTestLog(cRGB_BlackColor, text, 0, 0); }

void WriteFormatNumToLog(const char *format, u32 value) {
  if (!format) return;
  WriteFormatted(Length(format) + 64, [&](char *line, u64 size) {
    gCoreFunction->FormatString(line, size, format, value);
  });
}

void WriteFormatNumsToLog(const char *format, u32 first, u32 second) {
  if (!format) return;
  WriteFormatted(Length(format) + 64, [&](char *line, u64 size) {
    gCoreFunction->FormatString(line, size, format, first, second);
  });
}

void WriteFormatStringNumToLog(const char *format, const char *text, u32 value) {
  if (!format || !text) return;
  WriteFormatted(Length(format) + Length(text) + 32, [&](char *line, u64 size) {
    gCoreFunction->FormatString(line, size, format, text, value);
  });
}

void WriteFormatStringToLog(const char *format, const char *text) {
  if (!format || !text) return;
  // The text replaces a "%s", so the sum leaves room to spare: "Name: %s" with a 5-character text
  // gets 15 bytes and needs 12.
  WriteFormatted(Length(format) + Length(text) + 2, [&](char *line, u64 size) {
    gCoreFunction->FormatString(line, size, format, text);
  });
}

void WriteFormatStringsToLog(const char *format, const char *first, const char *second) {
  if (!format || !first || !second) return;
  WriteFormatted(Length(format) + Length(first) + Length(second) + 3, [&](char *line, u64 size) {
    gCoreFunction->FormatString(line, size, format, first, second);
  });
}
