// Why the machine last shut down, as each installed system's log recorded it:
// one log file per accepted volume, one "POWER HISTORY" DATA line per cause
// line, or one for a log that is empty or too large.
#pragma once

#include "ToolState.h"

// Codes of the callback: a cause line, an empty log, a log too large to load.
enum : i32 {
  kShutdownCauseLine = -1,
  kShutdownLogEmpty = i32(0x80000004),
  kShutdownLogTooLarge = i32(0x80000005),
};

// Gets a text (the line, "" or the size in MiB), the volume's index in
// volumes and one of the codes above.
typedef void (*ShutdownConditionCallback)(const char *text, i32 volumeIndex, i32 code);

void GetPowerHistory();
void SearchSuddenShutdownConditions(ShutdownConditionCallback callback);
void LogShutdownConditions(const char *text, i32 volumeIndex, i32 code);
// The number between the first and the second dot, -1 when there is no dot.
i32 GetMinorVersion(const char *version);
