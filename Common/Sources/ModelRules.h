// The board test every model rule of both tools decides by: a listed board
// identifier matches when its first boardIdLength characters equal the
// machine's boardId, so a 20-character listed identifier also matches the
// 12-character identifier that begins it.
#pragma once

#include "HostServices.h"

// 1 when listed (of listedLength characters, not necessarily terminated)
// matches the machine's board identifier. An empty board identifier matches
// nothing: over a length of 0 it would match every board.
u8 BoardIsListed(const char *listed, u64 listedLength);

// 1 when one of the count listed identifiers matches the machine's board
// identifier; null entries never match.
u8 BoardInList(const char *const *list, u32 count);

// 1 when one of the count listed identifiers equals the machine's whole
// board identifier; an empty board identifier and null entries never match.
u8 BoardInListExact(const char *const *list, u32 count);
