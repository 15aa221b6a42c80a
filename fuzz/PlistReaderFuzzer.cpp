// libFuzzer target over the property-list readers. Every input is read by
// the tree reader and the key-copy reader from a block of exactly its size
// (no terminating NUL, so a read past the end shows up). A tree that is read
// must write and read back to the same text.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Emulator.h"
#include "PropertyList.h"

namespace {

HostServiceTable sTable;

// Console lines and pauses would only fill the journal and the clock.
i32 QuietPrint(const char *, ...) { return 0; }
i32 NoDelay(u32) { return 0; }
i32 NoScreenUpdates(u32) { return 0; }

void UseQuietHost() {
  sTable = *emu::ServiceTable();
  sTable.DebugPrint = QuietPrint;
  sTable.Delay = NoDelay;
  sTable.EnableScreenUpdates = NoScreenUpdates;
  gCoreFunction = &sTable;
}

PlistNode *Read(char *text, u32 length) {
  SetPlistStream(text, length);
  char *cursor = text;
  return createPlistFromStream(nullptr, &cursor, 0);
}

// The writer's text of tree, or an empty block when it gives none.
std::unique_ptr<char[]> Write(PlistNode *tree, u32 *length) {
  char *text = buildPListStr(tree, length);
  if (!text) __builtin_trap();  // the reader's depth limit keeps every tree writable
  std::unique_ptr<char[]> copy(new char[*length]);
  std::memcpy(copy.get(), text, *length);
  gCoreFunction->FreeMemory(text);
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (UseQuietHost(), true);
  (void)ready;
  if (size > 1 << 20) return 0;
  std::unique_ptr<char[]> text(new char[size]);
  std::memcpy(text.get(), data, size);

  PlistNode *tree = Read(text.get(), u32(size));
  if (tree) {
    u32 firstLength = 0, secondLength = 0;
    std::unique_ptr<char[]> first = Write(tree, &firstLength);
    PlistNode *again = Read(first.get(), firstLength);
    if (!again) __builtin_trap();
    std::unique_ptr<char[]> second = Write(again, &secondLength);
    if (firstLength != secondLength || std::memcmp(first.get(), second.get(), firstLength) != 0)
      __builtin_trap();
    deletePlist(&again);
    deletePlist(&tree);
  }

  const char *keys[3] = {"a", "ProductVersion", ""};
  char buffers[3][8];
  char *values[3] = {buffers[0], buffers[1], buffers[2]};
  CopyInfoPlistKeyValueArrayFromBuffer(keys, values, sizeof buffers[0], 3, text.get(), u32(size));
  return 0;
}
