// The client side of the host command exchange. Of it the tools use one
// operation: turning a property-list text held in memory into a tree.
#pragma once

#include "PropertyList.h"

// Reads the property-list text (length bytes; a NUL inside ends it sooner)
// into *result: the document node of a text with a prologue, the root of one
// without (a dictionary or an array), or null when the text reads as no tree.
// The tree belongs to the caller.
void ExtractDictFromResponse_EFI(const char *text, u32 length, PlistNode **result);
