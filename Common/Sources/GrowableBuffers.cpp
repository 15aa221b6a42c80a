/*
 * Grows heap blocks by allocating, copying and then freeing the old block. The helpers compute the
 * new size in a wider type, and store pointer and capacity only after success. DoRealloc works
 * through DoRealloc2.
 */
#include "GrowableBuffers.h"

void *realloc(void *block, u64 oldSize, u64 newSize) {
  if (!block) return nullptr;
  void *grown = gCoreFunction->AllocateMemory(newSize);
  if (!grown) return nullptr;
  memset(grown, 0, newSize);
  memcpy(grown, block, oldSize < newSize ? oldSize : newSize);
  gCoreFunction->FreeMemory(block);
  return grown;
}

i32 DoReallocStruct(void **array, u16 *capacity, u16 growBy, u16 elementSize) {
  // Summed in 32 bits so overflow shows: 65530 + 10 gives 65540 and is refused, not wrapped to 4.
  u32 grownCapacity = u32(*capacity) + growBy;
  if (!*array || grownCapacity > 0xFFFF) return i32(kStatusOutOfResources);
  void *grown = realloc(*array, u64(*capacity) * elementSize, u64(grownCapacity) * elementSize);
  if (!grown) return i32(kStatusOutOfResources);
  *array = grown;
  *capacity = u16(grownCapacity);
  return 0;
}

i32 DoRealloc2(void **buffer, u32 usedBytes, u32 *capacity, u32 growBy) {
  u64 grownCapacity = u64(*capacity) + growBy;
  if (!*buffer || grownCapacity > 0xFFFFFFFF) return i32(kStatusOutOfResources);
  void *grown = realloc(*buffer, usedBytes, grownCapacity);
  if (!grown) return i32(kStatusOutOfResources);
  *buffer = grown;
  *capacity = u32(grownCapacity);
  return 0;
}

i32 DoRealloc(void **buffer, u32 usedBytes, u32 *capacity) {
  // A capacity of 100 grows by 200 to 300; a capacity of 0 stays 0.
  u64 growBy = u64(*capacity) * 2;
  if (growBy > 0xFFFFFFFF) return i32(kStatusOutOfResources);
  return DoRealloc2(buffer, usedBytes, capacity, u32(growBy));
}
