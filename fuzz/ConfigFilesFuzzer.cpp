// libFuzzer target over the tool configuration and per-model key file
// readers. The first byte picks the scanner layout (bit 0) and the reader
// (bit 1: key file); the rest is the text, in a block of exactly its size
// (no terminating NUL), parsed with fresh parsing globals. Every block the
// parse allocated is released after each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ConfigFiles.h"
#include "Emulator.h"
#include "QuietLoaderHost.h"
#include "TestDefinitionLoading.h"
#include "ToolState.h"

namespace {

using quiet_loader_host::ResetRun;
using quiet_loader_host::StartInput;
using quiet_loader_host::UseQuietHost;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  UseQuietHost();
  if (size < 1 || size > 1 << 20) return 0;
  std::unique_ptr<char[]> text = StartInput(data, size);
  g->packageName[0] = 0;
  if (data[0] & 2)
    ReadModelKeyText(text.get(), u32(size - 1));
  else
    ReadToolConfigText(text.get(), u32(size - 1));
  if (gParsingGlobals->configCount > kMachineNameCount) __builtin_trap();
  ResetRun();
  return 0;
}
