// Small services about the unit under test: the logic-board serial and its
// configuration code, the lid state, the firmware audio setting, hexadecimal
// and boot-ROM version values, the server personality and the logic-board
// replacement flag; and the two checks Velto's start-up runs before the
// module tests, the boot-ROM field-version check and the clock check.
#pragma once

#include "ToolState.h"

// Trims the trailing blanks of serial in place (a text of blanks only
// becomes empty) and, when something is left, stores it in logicBoardSerial
// and the configuration code cut from it in logicBoardConfigCode: the four
// characters that start six from the end of a 17-character serial, the three
// that start five from the end of a 14-character one, the three that start
// four from the end of any other. A serial under four characters has none.
void AdjustMLBSerialNumber(char *serial);

// Reads the firmware's one-byte "SystemAudioVolume" into audioVolume; a
// failed read stores its status there instead (always above 255).
void Audio_NVRAMSetting();

// 1 when audioVolume is at or below the low-volume threshold of the board.
u8 IsLowAudio();

// Writes the meaning of audioVolume: "No audio detected", "Muted", "Low" or
// "Active". out: at least kAudioMeaningSize bytes.
constexpr u32 kAudioMeaningSize = 32;
void GetAudioMeaning(char *out);

// Value of one hexadecimal digit; characters are taken as signed bytes, and
// characters that are no digit give what their place in the ranges gives.
i32 HexNum(char c);
// Value of a text of hexadecimal digits in 32-bit unsigned arithmetic; no
// prefix, sign or separator is understood.
i32 HexToNum(const char *text);
// Both parts of a boot-ROM version as numbers; an empty text gives 0.
void GetBootROM_MajorMinor(const char *majorText, const char *minorText, u32 *major, u32 *minor);

enum : i32 {
  kBootRomSameAsMinimum = 0,
  kBootRomNewerThanMinimum = 1,
  kBootRomOlderThanMinimum = 2,
};
// Compares the machine's bootRomMajor and bootRomMinor with a minimum version
// in the three-part form "model.major.<letter>minor". A minimum without "."
// counts as major and minor 0.
i32 CompareBootRomVersion(const char *minimum);

// 1 when the "personality" system configuration value reads "server", or,
// when it cannot be read, when the unit properties say so. Read afresh on
// every call; sets serverBitRead and, in Velto, serverBit.
u8 isServerBitSet();

// 1 when a portable's lid reads closed; the first display record's
// clamshellClosed keeps the last state read. 0 on other machines, without a
// display, or when the lid property does not read.
u8 IsClamshellClosed();

#if TOOL_VELTO
enum : u8 {
  kClockCheckPassed = 0,
  kClockCheckOff = 1,
};
// The "Time Shift Test": reports clockError (set by the gateway's time) as
// a start report and its verdict. Makes a negative clockError positive.
// Returns kClockCheckPassed or kClockCheckOff.
u8 DoUUTClockCheck();

// The checks of the start-up: the boot-ROM field-version check on the boards
// that have one (bootRomTooOld set when the version is below the board's
// minimum), the clock check into clockCheckResult, and noAudioDetected.
void DoEarlyTests();

// 1 when the logic-board replacement flag "MLBR" (system configuration store
// 2) reads 1. log: write the "MLB Replacement Bit" DATA line.
u8 IS_MLBReplacementBitSet(u8 log);
#endif
