// The hardware-description list: the 529 host words and sensor keys the tool
// knows, each with the text it shows. Entries are known by key and by index;
// the indices are fixed (the expected sensor and fan tables name entries by
// number).
#pragma once

#include "ToolState.h"

// Builds the whole list in hwList: the common entries, then the board blocks.
void InitTeskStrings();

// Copies key and description into entry, each cut to its field.
void CopyTeskStringList(HwListEntry *entry, const char *key, const char *description);

// Looks key up (at most 255 characters; '-' and '_' count as equal; a key of
// up to four characters matches the first entry that begins with it). On a
// match stores the entry's description in *description and, when index is
// not null, its index in *index; otherwise leaves both untouched.
void GetHWListDescriptionPtr(char **description, const char *key, i32 *index);
