// The hardware-description list: the 529 host words and sensor keys the tool
// knows, each with the text it shows. Entries are known by key and by index;
// the indices are fixed (the expected sensor and fan tables name entries by
// number).
#pragma once

#include "ToolHooks.h"
#include "ToolState.h"

// Builds the whole list in hwList: the common entries, then the board blocks.
void InitTeskStrings();

// Copies key and description into entry, each cut to its field.
void CopyTeskStringList(HwListEntry *entry, const char *key, const char *description);

// 1 when the two keys are equal over their whole length, '-' and '_'
// counting as one character.
inline u8 HwListKeysEqual(const char *a, const char *b) {
  for (;; ++a, ++b) {
    if ((*a == '-' ? '_' : *a) != (*b == '-' ? '_' : *b)) return 0;
    if (!*a) return 1;
  }
}

// GetHWListDescriptionPtr (ToolHooks.h) looks a key up: at most 255
// characters; '-' and '_' count as equal; a key of up to four characters
// matches the first entry that begins with it.
