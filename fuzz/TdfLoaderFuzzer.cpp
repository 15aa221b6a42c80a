// libFuzzer target over the whole test-definition loader: every input is
// parsed by XF_TDF_Init from a block of exactly its size (no terminating NUL),
// with fresh parsing globals, under the scanner layout its first byte picks.
// Every block the parse allocated is released after each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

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
  XF_TDF_Init(0, text.get(), u32(size - 1));
  ResetRun();
  return 0;
}
