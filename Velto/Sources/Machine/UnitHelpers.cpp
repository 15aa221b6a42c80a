// Unit identity helpers and Velto's early tests. Board lists are matched by
// the model rules' board test, so an empty board identifier is in none of
// them. The checks that report (the clock check, the field-version check,
// the replacement-flag line) write through Velto's result and DATA-line
// writers and are Velto's alone.
#include "UnitHelpers.h"

#include "CapabilityRules.h"
#include "DeviceProperties.h"
#include "FirstLookProfile.h"
#include "ModelTables.h"
#include "TextFields.h"

#if TOOL_VELTO
#include "DataLines.h"
#include "TestResults.h"
#include "TimeTexts.h"
#endif

namespace {

constexpr u64 kConfigCodeRoom = sizeof g->logicBoardConfigCode;
// audioVolume holds either a one-byte volume, 0 to 255, or the status of a failed read; this bound
// is what tells the two apart.
constexpr u32 kAudioReadFailedAbove = 255;
constexpr u32 kAudioMutedBit = 0x80;
constexpr u32 kPersonalityRoom = 63;
constexpr char kServerPersonality[] = "server";
constexpr u32 kServerPersonalityLength = 6;
constexpr u32 kPersonalityStore = 1;

}  // namespace

// Trimming works back from the end and keeps n in step with the text, since the configuration code
// is cut by distance from the trimmed end.
void AdjustMLBSerialNumber(char *serial) {
  u64 n = gCoreFunction->StringLength(serial);
  while (n > 1 && serial[n - 1] == ' ') serial[--n] = 0;
  // What is left of a serial of blanks is a blank: no serial either.
  if (n == 1 && serial[0] == ' ') serial[--n] = 0;
  // With nothing left, the serial and code already held in the state stay as they were.
  if (n == 0) return;

  CopyToField(g->logicBoardSerial, serial);
  // Cleared before the length test, so a serial under four characters does not keep the code of an
  // earlier one.
  g->logicBoardConfigCode[0] = 0;
  if (n < 4) return;
  u64 start = n - 4;
  u64 length = 3;
  // With 17 characters the code is at indexes 11 to 14, with 14 at 9 to 11; any other length, say
  // 12, gives 8 to 10.
  if (n == 17) {
    start = n - 6;
    length = 4;
  } else if (n == 14) {
    start = n - 5;
  }
  // Room for the longest code, four characters, and its terminator.
  static_assert(kConfigCodeRoom > 4);
  gCoreFunction->CopyStringN(g->logicBoardConfigCode, serial + start, length);
}

void Audio_NVRAMSetting() {
  u8 volume = 0;
  u64 size = sizeof volume;
  i32 status = gCoreFunction->GetNvramVariable("SystemAudioVolume", &g->firmwareVariableGuid,
                                               nullptr, &size, &volume);
  g->audioVolume = status == 0 ? volume : u32(status);
}

u8 IsLowAudio() {
  u32 threshold = kDefaultLowAudioThreshold;
  // The first group that lists the board decides, so the order of the groups matters for a board
  // listed twice.
  for (u32 i = 0; i < kLowAudioGroupCount; ++i) {
    if (BoardInBoardList(kLowAudioGroups[i].boards)) {
      threshold = kLowAudioGroups[i].threshold;
      break;
    }
  }
  // The whole value is compared, mute bit and failure status included; GetAudioMeaning rules both
  // out before it asks.
  return g->audioVolume <= threshold;
}

void GetAudioMeaning(char *out) {
  const char *meaning = "Active";
  // The failure test has to come first: a status may also have bit 0x80 set and would otherwise
  // read as "Muted". A volume of 0x85 has that bit and is "Muted" whatever its lower bits say.
  if (g->audioVolume > kAudioReadFailedAbove)
    meaning = "No audio detected";
  else if ((g->audioVolume & kAudioMutedBit) || g->audioVolume == 0)
    meaning = "Muted";
  else if (IsLowAudio())
    meaning = "Low";
  CopyToField(out, kAudioMeaningSize, meaning);
}

i32 HexNum(char c) {
  const signed char code = static_cast<signed char>(c);
  if (code >= '0' && code <= '9') return code - '0';
  // 'A' is 65 and gives 10. Whatever fails the digit test and is not above 'F' lands here too, so
  // ':' gives 3 and '.' gives -9.
  if (code <= 'F') return code - 55;
  if (code <= 'f') return code - 87;
  return 0;
}

i32 HexToNum(const char *text) {
  u32 value = 0;
  // "1F" gives 1 * 16 + 15 = 31. Unsigned arithmetic wraps, so of more than eight digits only the
  // last eight count.
  for (const char *p = text; *p; ++p) value = value * 16 + u32(HexNum(*p));
  return i32(value);
}

void GetBootROM_MajorMinor(const char *majorText, const char *minorText, u32 *major, u32 *minor) {
  *major = majorText[0] ? u32(HexToNum(majorText)) : 0;
  *minor = minorText[0] ? u32(HexToNum(minorText)) : 0;
}

i32 CompareBootRomVersion(const char *minimum) {
  // Zeroed so that a part SetBootROMVers does not write stays empty and counts as 0.
  char majorText[kBootRomPartSize] = {};
  char minorText[kBootRomPartSize] = {};
  SetBootROMVers(minimum, majorText, minorText, 0);
  u32 minimumMajor, minimumMinor, machineMajor, machineMinor;
  GetBootROM_MajorMinor(majorText, minorText, &minimumMajor, &minimumMinor);
  GetBootROM_MajorMinor(g->bootRomMajor, g->bootRomMinor, &machineMajor, &machineMinor);
  // The major part decides alone, and the minor is looked at only when the majors are equal. Parts
  // compare as hexadecimal numbers, not as texts: a minimum of "10" is 16 and above a machine's
  // "F", 15. The result describes the machine, not the minimum.
  if (minimumMajor != machineMajor)
    return minimumMajor > machineMajor ? kBootRomOlderThanMinimum : kBootRomNewerThanMinimum;
  if (minimumMinor != machineMinor)
    return minimumMinor > machineMinor ? kBootRomOlderThanMinimum : kBootRomNewerThanMinimum;
  return kBootRomSameAsMinimum;
}

u8 isServerBitSet() {
  char personality[kPersonalityRoom + 1] = {};
  // One byte less than the buffer is offered, so the zeroed last byte still ends the text when the
  // value fills the room.
  u32 size = kPersonalityRoom;
  u32 type = 0;
  i32 status = gCoreFunction->GetSystemConfigValue(kPersonalityStore, "personality", personality,
                                                   &size, &type);
  // Set whether or not the read succeeded: it records that the question was asked. A value that
  // reads as something other than "server" gives 0 without consulting the unit properties, which
  // count only after a failed read.
  g->serverBitRead = 1;
  u8 server = 0;
  if (status == 0)
    server = size == kServerPersonalityLength &&
             gCoreFunction->CompareStringsN(personality, kServerPersonality,
                                            kServerPersonalityLength) == 0;
  else if (g->unitPropertiesLoaded)
    server = g->unitProperties.personality & 1;
#if TOOL_VELTO
  // Pexa answers the personality without keeping it.
  g->serverBit = server;
#endif
  return server;
}

u8 IsClamshellClosed() {
  if (!onAPortable() || g->displayCount == 0) return 0;
  DisplayRecord *display = &g->displays[0];
  char value[kPropertyBufferSize];
  // A failed read returns 0 but leaves clamshellClosed at the last state read.
  if (!ReadDeviceProperty(display->node, "is-clamshell-closed", value)) return 0;
  display->clamshellClosed = gCoreFunction->CompareStrings(value, "TRUE") == 0;
  return u8(display->clamshellClosed);
}

#if TOOL_VELTO

// ---- The clock check

namespace {

constexpr char kClockTestName[] = "Time Shift Test";
constexpr char kClockPackage[] = "Logic Board";
constexpr i32 kClockTestId = 2;
constexpr char kClockLocation[] = "MLB";
constexpr i32 kLastYearCode = 1006;  // clockError up to this holds a local year less 1000
constexpr i32 kClockYearBias = 1000;
// One second short of 20 minutes: an offset of exactly 1200 seconds is already off.
constexpr u64 kClockToleranceSeconds = 1199;
constexpr u64 kSecondsPerDay = 86400;
constexpr i32 kNoDevice = -1;
constexpr u32 kClockTextSize = 128;

void ReportClock(const char *code, i32 status, const char *message, const char *detail) {
  SendResults2(kClockTestName, kClockPackage, kNoDevice, kClockTestId, kClockLocation,
               g->logicBoardSerial, "App", code, status, message, detail);
}

// "5-Jan-2014 9:03 GMT" of the local clock; empty when the host cannot tell.
void LocalTimeText(char *out, u64 size) {
  out[0] = 0;
  DateTime now = {};
  if (gCoreFunction->SecondsToDateTime(gCoreFunction->GetCurrentTime(), &now) != 0) return;
  char month[4];
  SetMonthStr(i32(now.month) - 1, month);
  gCoreFunction->FormatString(out, size, "%d-%s-%d %d:%02d GMT", now.day, month, now.year, now.hour,
                              now.minute);
}

}  // namespace

// Expects clockError to be set beforehand and should run once per value: beyond the tolerance it
// replaces the signed offset with its size, so a second run would report "behind" for a clock that
// is ahead. The detail text is made first and keeps the original sign.
u8 DoUUTClockCheck() {
  char detail[16];
  gCoreFunction->FormatString(detail, sizeof detail, "%d", g->clockError);
  SendResults(kClockTestName, kClockPackage, kNoDevice, kClockTestId, kClockLocation,
              g->logicBoardSerial, "App", "", kResultStart, "");

  char message[kClockTextSize];
  // clockError has two meanings. From 1 to 1006 it is a year code, so 970 is reported as 1970 and
  // the field is left alone; any other value is an offset in seconds.
  if (g->clockError >= 1 && g->clockError <= kLastYearCode) {
    gCoreFunction->FormatString(message, sizeof message, "Clock year is really off: year= %d",
                                g->clockError + kClockYearBias);
    ReportClock("a:01", kResultWarning, message, detail);
    return kClockCheckOff;
  }

  // In 64 bits, so the most negative offset has a magnitude too.
  const i64 offset = g->clockError;
  const u64 magnitude = u64(offset < 0 ? -offset : offset);
  if (magnitude <= kClockToleranceSeconds) {
    ReportClock("a:00", kResultPassed, "Clock is within 20 min.", detail);
    return kClockCheckPassed;
  }

  // A positive offset: the local clock is behind the gateway's. Later readers
  // take the offset's size; one too large for the field stays at its largest.
  const char *direction = offset > 0 ? "behind" : "ahead";
  constexpr u64 kLargestError = 2147483647;
  g->clockError = i32(magnitude > kLargestError ? kLargestError : magnitude);
  // An offset of -9000 is reported as ahead by 2:30: 9000 / 3600 is 2 hours, and the remaining
  // 1800 seconds are 30 minutes.
  const u64 hours = magnitude / 3600;
  const u64 minutes = (magnitude - hours * 3600) / 60;
  if (magnitude < kSecondsPerDay) {
    gCoreFunction->FormatString(message, sizeof message, "Clock hr:min is off (%s): %lu:%lu",
                                direction, hours, minutes);
    ReportClock("a:02", kResultWarning, message, detail);
    return kClockCheckOff;
  }
  // From exactly 86400 seconds on, the message shows the clock's own date and time instead of the
  // difference; that part is empty when the host cannot convert the time.
  char now[kClockTextSize];
  LocalTimeText(now, sizeof now);
  gCoreFunction->FormatString(message, sizeof message, "Clock is off by more than a day (%s): %s",
                              direction, now);
  ReportClock("a:03", kResultWarning, message, detail);
  return kClockCheckOff;
}

// ---- The early tests

namespace {

constexpr char kFieldVersionTestName[] = "Field Version Check";
constexpr char kFieldVersionPackage[] = "BootROM";
constexpr i32 kFieldVersionTestId = 100;

// The minimum boot-ROM version of the machine's board, or null.
const char *BootRomMinimumOfBoard() {
  // The first entry listing the board wins.
  for (u32 i = 0; i < kBootRomMinimumCount; ++i)
    if (BoardInBoardList(kBootRomMinimums[i].boards)) return kBootRomMinimums[i].minimum;
  return nullptr;
}

void DoFieldVersionCheck() {
  const char *version = g->bootRomVersion;
  SendResults(kFieldVersionTestName, kFieldVersionPackage, kNoDevice, kFieldVersionTestId, version,
              version, "App", "", kResultStart, "");
  const char *minimum = BootRomMinimumOfBoard();
  // Only an older version draws the warning. An equal or newer one passes, and so does a board
  // without a minimum, with an empty detail.
  if (minimum && CompareBootRomVersion(minimum) == kBootRomOlderThanMinimum) {
    SendResults2(kFieldVersionTestName, kFieldVersionPackage, kNoDevice, kFieldVersionTestId,
                 version, version, "App", "a:01", kResultWarning,
                 "BootROM version lower than expected.", minimum);
    g->bootRomTooOld = 1;
    return;
  }
  // A start report is always closed, or it would stay open for the run.
  SendResults2(kFieldVersionTestName, kFieldVersionPackage, kNoDevice, kFieldVersionTestId, version,
               version, "App", "a:00", kResultPassed, "BootROM version OK.",
               minimum ? minimum : "");
}

}  // namespace

// The boot-ROM version fields, clockError and audioVolume must be filled before this runs;
// Audio_NVRAMSetting supplies the last.
void DoEarlyTests() {
  if (BoardInBoardList(kFieldVersionBoards)) DoFieldVersionCheck();
  g->clockCheckResult = DoUUTClockCheck();
  g->noAudioDetected = g->audioVolume > kAudioReadFailedAbove;
}

// ---- The logic-board replacement flag

namespace {
constexpr u32 kReplacementStore = 2;
constexpr u32 kReplacementRoom = 16;
}  // namespace

u8 IS_MLBReplacementBitSet(u8 log) {
  u8 value[kReplacementRoom];
  memset(value, 0, sizeof value);
  u32 size = sizeof value;
  u32 type = 0;
  i32 status = gCoreFunction->GetSystemConfigValue(kReplacementStore, "MLBR", value, &size, &type);
  // The flag is the binary value 1, not the character '1'. A failed read counts as not set for the
  // caller, and only the DATA line tells the two apart.
  const u8 set = status == 0 && value[0] == 1;
  if (log) {
    // Declared at this level because code may point into it until the line is written.
    char statusText[16];
    const char *state = set ? "Set" : "Not Set";
    // The logged code runs opposite to the return value: "0" for set, "1" for not set. After a
    // failed read it is the status in hexadecimal.
    const char *code = set ? "0" : "1";
    if (status != 0) {
      gCoreFunction->FormatString(statusText, sizeof statusText, "%x", u32(status));
      state = "Error";
      code = statusText;
    }
    OutputLogData_2Fields("DATA", "MLB", kNoDevice, "NVRAM", "MLB Replacement Bit", "Unit_String",
                          state, "Unit_String", code);
  }
  return set;
}

#endif
