// libFuzzer target over the whole test-definition loader: every input is
// parsed by XF_TDF_Init from a block of exactly its size (no terminating NUL),
// with fresh parsing globals, under the scanner layout its first byte picks.
// Every block the parse allocated is released after each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Emulator.h"
#include "TestDefinitionLoading.h"
#include "TextFields.h"
#include "ToolState.h"

namespace {

HostServiceTable sTable;

// Console lines, pauses, the clock and the event pump would only fill the
// journal; the loader needs none of them.
i32 QuietPrint(const char *, ...) { return 0; }
i32 NoDelay(u32) { return 0; }
u64 FixedTime() { return 0; }
i32 NoEvents() { return 0; }

void UseQuietHost() {
  sTable = *emu::ServiceTable();
  sTable.DebugPrint = QuietPrint;
  sTable.Delay = NoDelay;
  sTable.GetCurrentTime = FixedTime;
  sTable.ProcessEvents = NoEvents;
  gCoreFunction = &sTable;
  // The state record lives for the whole run; log lines are only captured.
  g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
  if (!g) __builtin_trap();
  g->logCaptureMode = 1;
  CopyToField(g->boardId, "Vek-AAAA1111");
  g->boardIdLength = 12;
}

void ResetRun() {
  emu::ReleaseToolMemory();
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  g->testLogText = nullptr;
  g->testLogLength = 0;
  g->testLogCapacity = 0;
  g->capturedLogLength = 0;
  g->capturedLogText[0] = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (UseQuietHost(), true);
  (void)ready;
  if (size < 1 || size > 1 << 20) return 0;
  emu::SetScannerLayout((data[0] & 1) ? 1 : 2);
  sContext = -1;
  std::unique_ptr<char[]> text(new char[size - 1 ? size - 1 : 1]);
  std::memcpy(text.get(), data + 1, size - 1);

  InitParsingGlobals();
  if (!gTDFGlobal || !gParsingGlobals) __builtin_trap();
  XF_TDF_Init(0, text.get(), u32(size - 1));
  ResetRun();
  return 0;
}
