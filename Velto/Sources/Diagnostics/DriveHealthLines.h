// The drive-health lines: after a run of the hard-drive package, the drive
// module's texts of that run (its status word, SCT texts, attribute rows and
// power-on hours, kept in runMessages) become "Hard Drive" DATA lines.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Room of one word and of each smartFieldTexts slot.
constexpr u32 kSmartWordSize = 512;
constexpr u32 kSmartFieldCount = 16;

// Writes the DATA lines of the drive-health texts of the last run.
//   deviceIndex  the drive's index column
//   device, test, package  not used
//   location     the drive's location, written as the sub-module
// Nothing is written when no text carries the status word.
void LogSMARTCodes(i32 deviceIndex, TdfDevice *device, TdfTest *test, TdfPackage *package,
                   const char *location);

// Removes trailing blanks, tabs, double quotes, carriage returns and line
// feeds in place. The first character always stays; an empty text is left as it is.
void removingEndingWhiteSpaceCharacters(char *text);

// Copies the word at *cursor into word (kSmartWordSize bytes, at most 511
// characters kept) and moves *cursor past it and past the blanks, tabs and
// colons that follow, never past the end of the text. A word ends at the end
// of the text, at a tab, or at a blank followed by a blank, a colon or a tab.
// A word that is exactly "---" comes back empty.
void GetFirstWord(char **cursor, char *word);
