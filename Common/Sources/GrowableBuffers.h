// The tool's own reallocation and the growth helpers of the parsers' arrays.
// Growth only; a failed growth keeps the old block and the old capacity.
#pragma once

#include "ToolState.h"

// A new cleared block of newSize bytes holding the first min(oldSize,
// newSize) bytes of block, which is freed. Absent when block is absent or the
// allocation fails; block is then left as it was.
void *realloc(void *block, u64 oldSize, u64 newSize);

// Grows an array of elementSize-byte records by growBy records; the new
// records are cleared. The caller allocates the first block. Returns 0, or
// 0x80000009 when the array is absent, the capacity would pass 65535 or the
// allocation fails: *array and *capacity are then unchanged, so check the status.
i32 DoReallocStruct(void **array, u16 *capacity, u16 growBy, u16 elementSize);

// Grows a byte buffer by growBy bytes, keeping its first usedBytes; the rest is
// cleared. Returns 0, or 0x80000009 with *buffer and *capacity unchanged.
i32 DoRealloc2(void **buffer, u32 usedBytes, u32 *capacity, u32 growBy);

// DoRealloc2 by twice the capacity: the capacity triples.
i32 DoRealloc(void **buffer, u32 usedBytes, u32 *capacity);
