// Volume names in the 8-bit Roman character set the installed operating
// system uses for them, converted one UTF-16 unit at a time; a base letter
// followed by its combining mark folds into one character.
#pragma once

#include "VolumeRecords.h"

// Units a conversion reads at most: the rest of a longer or unterminated
// name is left out, so both outputs keep their terminator.
constexpr u32 kVolumeNameMaxUnits = kVolumeNameUnits - 1;

// Converts the UTF-16 name into name and copies its units into utf16Copy.
//   name       receives at most 254 characters and a NUL (255 bytes).
//   utf16Name  the name, terminated or not; at most 254 units are read.
//   utf16Copy  receives the units read and a 0 (255 units).
//   nonAscii   set to 1 when the name is not plain ASCII, else 0.
// Returns the number of characters written, the NUL not counted.
i32 buildVolumeName(char *name, const u16 *utf16Name, u16 *utf16Copy, u8 *nonAscii);

// Converts the character at *cursor and moves the cursor past the units it
// used: one, or two for a base letter and its combining mark. Sets *nonAscii
// for a result of 128 or more, of 19 or less, and for every unit above 0x7F;
// never clears it. Returns the 8-bit character, never 0 for a non-zero unit.
u8 mapCharacter(const u16 **cursor, u8 *nonAscii);
