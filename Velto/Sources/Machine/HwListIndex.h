// Compile-time indices of the hardware-description list. Tables that name
// entries by key resolve them here while they are compiled, so a key the
// list does not hold does not build.
#pragma once

#include "HwListBoardWrites.h"
#include "HwListKeys.h"

namespace hw_list_index {

consteval bool SameKey(const char *a, const char *b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// Not constexpr: reaching it stops the build.
void KeyNotInHardwareDescriptionList();

}  // namespace hw_list_index

// Index of the first entry above after whose key is exactly key: a common
// entry first, else the lowest index a board block writes the key at.
consteval i32 HwListIndexAfter(const char *key, i32 after) {
  for (const HwListKey &k : kHwListKeys)
    if (k.index > after && hw_list_index::SameKey(k.key, key)) return k.index;
  i32 found = -1;
  for (const HwListWrites &writes : hw_list_blocks::kAllBoardWrites)
    for (u32 i = 0; i < writes.count; ++i) {
      const HwListBoardWrite &w = writes.writes[i];
      if (w.index > after && (found < 0 || w.index < found) && hw_list_index::SameKey(w.key, key))
        found = w.index;
    }
  if (found < 0) hw_list_index::KeyNotInHardwareDescriptionList();
  return found;
}

// Index of key: its lowest common entry, else its lowest board write.
consteval i32 HwListIndex(const char *key) { return HwListIndexAfter(key, -1); }

// The second run of slot entries, which the ECC conditions name.
inline constexpr i32 kEccSlotDimm1 = HwListIndexAfter("DIMM 1", HwListIndex("DIMM 8"));
static_assert(HwListIndex("DIMM 1") == 35 && kEccSlotDimm1 == 43);
