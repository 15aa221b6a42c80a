// Previous-shutdown causes. Each accepted volume's system log is loaded
// whole; a line that holds the cause marker is handed to the callback as a
// text of its own (its line feed becomes the end of text). The log is outside
// input: every scan and step stays inside its line, and the texts taken from
// it are cut to their fields and cannot shift the DATA line's columns.
#include "ShutdownCauses.h"

#include "DataLines.h"
#include "FileLoading.h"
#include "TextFields.h"

namespace {

constexpr char kStatusCheckingPower[] = "Checking Power History.";
constexpr char kLogFolder[] = "/private/var/log";
constexpr char kKernelLog[] = "kernel.log";  // systems of minor version 6 and 7
constexpr char kSystemLog[] = "system.log";  // every other system

constexpr char kCategory[] = "DATA";
constexpr char kModule[] = "POWER HISTORY";
constexpr char kNoSubModule[] = "*EmptyField*";
constexpr char kKey[] = "Sudden Shutdown Code";
constexpr char kNotFound[] = "Not Found";
constexpr char kLogEmptyText[] = "Log file empty";
constexpr char kLogTooLargeText[] = "Log file too large to process";

constexpr char kCauseMarker[] = "Previous Shutdown Cause";
constexpr u32 kCauseMarkerLength = sizeof kCauseMarker - 1;
constexpr u32 kMarkerAfterColon = 2;                       // the process tag's colon and a blank
constexpr u32 kCauseAfterMarker = kCauseMarkerLength + 2;  // the marker's colon and a blank
constexpr u32 kLogFieldSize = 256;                         // time stamp and cause

constexpr u32 kMinorVersionLimit = 1000;
constexpr u32 kMiBShift = 20;

// The marker stands at `at` and ends before `end`.
u8 CauseMarkerAt(const char *text, u32 at, u32 end) {
  if (at > end || end - at < kCauseMarkerLength) return 0;
  for (u32 i = 0; i < kCauseMarkerLength; ++i)
    if (text[at + i] != kCauseMarker[i]) return 0;
  return 1;
}

// First position at or after `from` (before `end`) holding c; end when none.
u32 FindInLine(const char *line, u32 from, u32 end, char c) {
  while (from < end && line[from] != c) ++from;
  return from;
}

// Copies length characters of text into the field, cut to the field; tabs
// and carriage returns become blanks so the text stays one column.
void CopyLogField(char (&field)[kLogFieldSize], const char *text, u32 length) {
  CopyToField(field, length < kLogFieldSize ? length + 1 : kLogFieldSize, text);
  for (char *c = field; *c; ++c)
    if (*c == '\t' || *c == '\r') *c = ' ';
}

// Takes the time stamp (up to the first blank after the second colon, less
// the character before that blank) and the cause (past the marker that
// follows the next colon, up to ']' or the line's end). 0 when the line is
// not of that shape.
u8 SplitCauseLine(const char *line, char (&timeStamp)[kLogFieldSize],
                  char (&cause)[kLogFieldSize]) {
  u32 end = u32(gCoreFunction->StringLength(line));
  // The carriage return of a line that ended in CR LF is not part of it.
  if (end && line[end - 1] == '\r') --end;
  u32 colon = FindInLine(line, 0, end, ':');
  if (colon < end) colon = FindInLine(line, colon + 1, end, ':');
  if (colon >= end) return 0;
  u32 blank = FindInLine(line, colon + 1, end, ' ');
  if (blank >= end) return 0;
  u32 tagColon = FindInLine(line, blank, end, ':');
  if (tagColon >= end) return 0;
  u32 marker = tagColon + kMarkerAfterColon;
  if (!CauseMarkerAt(line, marker, end) || end - marker < kCauseAfterMarker) return 0;
  u32 causeStart = marker + kCauseAfterMarker;
  u32 causeEnd = FindInLine(line, causeStart, end, ']');
  CopyLogField(timeStamp, line, blank - 1);
  CopyLogField(cause, line + causeStart, causeEnd - causeStart);
  return 1;
}

const char *LogFileFor(const char *osVersion) {
  i32 minor = GetMinorVersion(osVersion);
  return minor == 6 || minor == 7 ? kKernelLog : kSystemLog;
}

// "." and ".." as a path part would lead out of the volume.
u8 IsDotName(const u16 *name) {
  if (name[0] != '.') return 0;
  return name[1] == 0 || (name[1] == '.' && name[2] == 0);
}

// Hands every line of the loaded text that holds the marker to the
// callback; the last line counts without a line feed too.
void ReportCauseLines(ShutdownConditionCallback callback, i32 volumeIndex, u32 size) {
  char *text = g->currentFileText;
  u32 start = 0;
  while (start < size) {
    u32 end = start;
    u8 hasMarker = 0;
    for (; end < size && text[end] != '\n'; ++end)
      if (text[end] == 'P' && !hasMarker) hasMarker = CauseMarkerAt(text, end, size);
    if (hasMarker) {
      text[end] = 0;
      callback(text + start, volumeIndex, kShutdownCauseLine);
    }
    start = end + 1;
  }
}

}  // namespace

void GetPowerHistory() {
  gCoreFunction->SetControlText(g->statusText, kStatusCheckingPower);
  gCoreFunction->ProcessEvents();
  SearchSuddenShutdownConditions(LogShutdownConditions);
}

void SearchSuddenShutdownConditions(ShutdownConditionCallback callback) {
  u32 count = g->volumeCount < kVolumeListSize ? g->volumeCount : kVolumeListSize;
  for (u32 i = 0; i < count; ++i) {
    const VolumeRecord *volume = &g->volumes[i];
    if (!volume->bootable || IsDotName(volume->name16)) continue;
    if (!BuildPathNameWithFile(LogFileFor(volume->osVersion), kLogFolder, volume->name16,
                               g->logLineBuffer))
      continue;
    u32 size = 0;
    i32 status = LoadFileUnCompressed(g->logLineBuffer, &size);
    if ((status == i32(kStatusEmptyFile) && g->lastFileEmpty) || (status == 0 && size == 0)) {
      callback("", i32(i), kShutdownLogEmpty);
    } else if (status == 0) {
      ReportCauseLines(callback, i32(i), size);
    } else if (status == i32(kStatusBufferTooSmall)) {
      gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%ld",
                                  i64(size >> kMiBShift));
      callback(g->scratchText, i32(i), kShutdownLogTooLarge);
    }
  }
}

void LogShutdownConditions(const char *text, i32 volumeIndex, i32 code) {
  if (code == kShutdownLogEmpty) {
    OutputLogData_3Fields(kCategory, kModule, volumeIndex, kNoSubModule, kKey, "Unit_String",
                          kNotFound, "Unit_String", kLogEmptyText, kNoSubModule, kNoSubModule);
    return;
  }
  if (code == kShutdownLogTooLarge) {
    OutputLogData_3Fields(kCategory, kModule, volumeIndex, kNoSubModule, kKey, "Unit_String",
                          kNotFound, "Unit_String", kLogTooLargeText, "Unit_MiB", text);
    return;
  }
  char timeStamp[kLogFieldSize];
  char cause[kLogFieldSize];
  if (!text || !SplitCauseLine(text, timeStamp, cause)) return;
  char codeText[16];
  gCoreFunction->FormatString(codeText, sizeof codeText, "%d",
                              code == kShutdownCauseLine ? 0 : code);
  OutputLogData_3Fields(kCategory, kModule, volumeIndex, kNoSubModule, kKey, "Unit_String", cause,
                        "Unit_String", timeStamp, "Unit_Int", codeText);
}

i32 GetMinorVersion(const char *version) {
  if (!version) return -1;
  const char *c = version;
  while (*c && *c != '.') ++c;
  if (!*c) return -1;
  u32 minor = 0;
  for (++c; *c && *c != '.'; ++c) {
    // Any character counts as a digit would; a sum that leaves the range
    // (or falls below 0) is held at the limit.
    minor = minor * 10 + u8(*c) - '0';
    if (minor >= kMinorVersionLimit) return i32(kMinorVersionLimit);
  }
  return i32(minor);
}
