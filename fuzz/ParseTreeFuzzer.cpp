// libFuzzer target over the parse-tree reader. Every input is read as a
// property-list text from a block of exactly its size (no terminating NUL),
// and new package records are filled from the tree. The records are written
// back as a dictionary and read again: from the second writing on, the text
// must stay the same (the first may still lose what the dictionary does not
// carry). Every block an input takes is given back.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Emulator.h"
#include "ParseTreeDictionary.h"

namespace {

HostServiceTable sTable;

// Console lines and pauses would only fill the journal and the clock.
i32 QuietPrint(const char *, ...) { return 0; }
i32 NoDelay(u32) { return 0; }

void UseQuietHost() {
  sTable = *emu::ServiceTable();
  sTable.DebugPrint = QuietPrint;
  sTable.Delay = NoDelay;
  gCoreFunction = &sTable;
}

PlistNode *Read(char *text, u32 length) {
  SetPlistStream(text, length);
  char *cursor = text;
  return createPlistFromStream(nullptr, &cursor, 0);
}

void FreeBlock(void *block) {
  if (block) gCoreFunction->FreeMemory(block);
}

void FreePackages(TdfPackage *packages, u16 count) {
  for (u16 p = 0; packages && p < count; ++p) {
    TdfPackage &package = packages[p];
    for (u16 d = 0; package.devices && d < package.deviceCapacity; ++d)
      FreeBlock(package.devices[d].validTests);
    for (u16 t = 0; package.tests && t < package.testCapacity; ++t)
      FreeBlock(package.tests[t].deviceGroups);
    FreeBlock(package.devices);
    FreeBlock(package.tests);
    FreeBlock(package.dontTests);
  }
  FreeBlock(packages);
}

// The records of a document, or none.
TdfPackage *Fill(PlistNode *document, u16 *count, u32 *total) {
  TdfPackage *packages = nullptr;
  *count = 0;
  *total = 0;
  Create_Parse_Output_FromDict_EFI(document, &packages, count, total);
  if (!packages && *count) __builtin_trap();
  return packages;
}

// The writer's text of the records; the allocator never fails here.
std::unique_ptr<char[]> Write(TdfPackage *packages, u16 count, u32 total, u32 *length) {
  PlistNode *tree = ConvertParseToDict_EFI(packages, count, total);
  if (!tree) __builtin_trap();
  char *text = buildPListStr(tree, length);
  deletePlist(&tree);
  if (!text) __builtin_trap();
  std::unique_ptr<char[]> copy(new char[*length]);
  std::memcpy(copy.get(), text, *length);
  gCoreFunction->FreeMemory(text);
  return copy;
}

// Reads a text the writer made and writes its records again.
std::unique_ptr<char[]> Rewrite(char *text, u32 length, u32 *rewrittenLength) {
  PlistNode *document = Read(text, length);
  if (!document) __builtin_trap();
  u16 count = 0;
  u32 total = 0;
  TdfPackage *packages = Fill(document, &count, &total);
  deletePlist(&document);
  std::unique_ptr<char[]> rewritten = Write(packages, count, total, rewrittenLength);
  FreePackages(packages, count);
  return rewritten;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (UseQuietHost(), true);
  (void)ready;
  // Records are large; a bigger input only repeats what a smaller one shows.
  if (size > 1 << 16) return 0;
  size_t blocks = emu::ToolBlockCount();
  std::unique_ptr<char[]> text(new char[size]);
  std::memcpy(text.get(), data, size);

  PlistNode *document = Read(text.get(), u32(size));
  u16 count = 0;
  u32 total = 0;
  TdfPackage *packages = Fill(document, &count, &total);
  deletePlist(&document);
  if (packages) {
    u32 firstLength = 0, secondLength = 0, thirdLength = 0;
    std::unique_ptr<char[]> first = Write(packages, count, total, &firstLength);
    std::unique_ptr<char[]> second = Rewrite(first.get(), firstLength, &secondLength);
    std::unique_ptr<char[]> third = Rewrite(second.get(), secondLength, &thirdLength);
    if (secondLength != thirdLength || std::memcmp(second.get(), third.get(), secondLength) != 0)
      __builtin_trap();
  }
  FreePackages(packages, count);
  if (emu::ToolBlockCount() != blocks) __builtin_trap();
  return 0;
}
