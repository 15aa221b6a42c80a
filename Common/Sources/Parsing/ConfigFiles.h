// The tool configuration file and the per-model key files. The configuration
// file lists, one line each, a set of machine names and the key file that
// belongs to them; the model check picks the entry that names this machine
// (selectedConfig), and that entry's key file then sets the tool's names,
// window sizes, test-definition file, remote host values and switches.
// Velto compiles the same readers; nothing there calls them.
#pragma once

#include "TdfRecords.h"
#include "Tokenizer.h"

// Statuses of a malformed configuration line; reading stops there.
constexpr i32 kConfigNoFileName = 11;         // a line without a key file name
constexpr i32 kConfigSecondOsMark = 15;       // a second "OS" on the line
constexpr i32 kConfigFileAlreadyStored = 16;  // "OS" or "EFI" after the line's file was stored
constexpr i32 kConfigEfiAfterOsMark = 17;     // "EFI" after a file name and the "OS" mark
constexpr i32 kConfigNoFollowingToken = 18;   // "OS" or "EFI" with nothing after it on the line
// Parse_TeskSetENV: the value token is missing.
constexpr i32 kTeskSetEnvNoValue = 45;
// Room of the host value "runtime-files": 2047 characters and the NUL.
constexpr u32 kRuntimeFilesSize = 2048;

// Key ids, in the order of the text's key table.
enum KeyId : i32 {
  eKeyApplicationName = 0,
  eKeyAboutBoxName = 1,
  eKeyAboutBoxTitle = 2,
  eKeyPackageVersion = 3,
  eKeyPackageName = 4,
  eKeyTdfName = 5,
  eKeySplashScreenFile = 6,
  eKeySplashScreenLoadingFile = 7,
  eKeySetVar = 8,
  eKeyCheckboxWidth = 9,
  eKeyTabGroupBoxWidth = 10,
  eKeyMaxWindowWidth = 11,
  eKeyRemoteHostIP = 12,
  eKeyRemoteHostMAC = 13,
  eKeyNoOverrides = 14,
  eKeyVerboseMode = 15,
  eKeyParsingDebugging = 16,
  eKeyTeskSetEnv = 17,
  eKeyRequireKrov = 18,
  eKeyNone = 19,  // a token that is no key
};

// One key of the per-model key file: its name, its id, and where its value
// goes: a text field with its size, or a number (each absent when unused).
struct KeyTableEntry {
  const char *name;
  i32 id;
  char *text;
  u32 textSize;
  u16 *number;
};

// Keys of this tool's table (Velto's lacks the two splash-screen keys).
#if TOOL_PEXA
constexpr u32 kModelKeyCount = 19;
#else
constexpr u32 kModelKeyCount = 17;
#endif

// Fills table (kModelKeyCount entries) with this tool's keys in table order,
// their destinations in the current g and gParsingGlobals. Returns the count.
u32 GetModelKeyTable(KeyTableEntry *table);

// Reads the tool configuration file from the first of its three places that
// can be read ("Configs\<tool>.config", then the bundle's Contents and
// Contents\Resources folders), fixes up the host value "runtime-files", then
// fills the machine names and key file names of gParsingGlobals. Returns 0
// when the text was read to its end, -43 when the file is in none of its
// places, 11, 15, 16, 17 or 18 for a malformed line (the entries before it
// remain), the status of the test-definition set-up or loader after
// "TreatAsTDF", or the tokenizer's status.
i32 LoadConfigFiles();
// The configuration reading of LoadConfigFiles over a text of length bytes.
i32 ReadToolConfigText(char *text, u32 length);

// 1 when model is one of the blank-separated names of configuration entry
// entry, else 0 (also for an entry out of range or an empty model). In Pexa
// the name "*" matches every model and copies servicePlanName into packageName.
u8 modelMatch(const char *model, i16 entry);

// Reads the key file of entry selectedConfig from the first of the name
// itself, the bundle's Contents and Contents\Resources folders, and applies
// its keys. Returns 0 when it was read to its end, -43 when selectedConfig
// names no entry or the file is in none of its places, or the tokenizer's
// status.
i32 ReadConfigruationFile();
// The key reading of ReadConfigruationFile over a text of length bytes.
i32 ReadModelKeyText(char *text, u32 length);

// Applies the key that is the current token: switches at once, other keys
// with the next token of the line as their value (none: nothing changes).
// Display texts are cut to their fields; file and address texts that do not
// fit, and widths outside 0 to 65535, are refused with a test-log line.
void CheckForEnvVariables(ParseState *ps);
// The id of the first of count entries whose name equals the current token,
// or eKeyNone.
i32 FindEnvToken(ParseState *ps, const KeyTableEntry *table, i32 count);
// "Tesk-SetENV": the current token names a host value, the next token of the
// line is its value. Returns the status of SetEnvironmentValue, or
// kTeskSetEnvNoValue (nothing set) when the line has no value.
i32 Parse_TeskSetENV(ParseState *ps);

// Steps of a configuration line; they report through ps->status.
// The current token is the line's machine names (kept when the entry can
// still be counted; a text too long keeps the whole names that fit).
void Parse_MachineNames(ParseState *ps);
// "OS": stores the file name met before it, then takes the next token of the
// line as its operand.
void Parse_FoundOS(ParseState *ps);
// "EFI": the next token of the line is the line's key file.
void Parse_FoundEFI(ParseState *ps);
// The line has ended: stores the file name met unless one is stored.
void Parse_FoundEOL(ParseState *ps);
// "DisableShutdown": no effect.
void Parse_DisableShutdown(ParseState *ps);
