// The host of the loader fuzzers: a copy of the emulator's table without
// console lines, pauses, clock, event pump, environment writes or debug level
// (they would only fill the journal), and a state record that lives for the
// whole run and only captures its log lines.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Emulator.h"
#include "TestDefinitionLoading.h"
#include "TextFields.h"
#include "ToolState.h"

namespace quiet_loader_host {

inline HostServiceTable sTable;

inline i32 QuietPrint(const char *, ...) { return 0; }
inline i32 NoDelay(u32) { return 0; }
inline u64 FixedTime() { return 0; }
inline i32 NoEvents() { return 0; }
inline i32 NoEnvironmentWrite(const char *, const void *, u32) { return 0; }
inline i32 NoDebugLevel(u32) { return 0; }

// Installs the table and the state record once per process.
inline void UseQuietHost() {
  static bool ready = [] {
    sTable = *emu::ServiceTable();
    sTable.DebugPrint = QuietPrint;
    sTable.Delay = NoDelay;
    sTable.GetCurrentTime = FixedTime;
    sTable.ProcessEvents = NoEvents;
    sTable.SetEnvironmentValue = NoEnvironmentWrite;
    sTable.SetDebugLevel = NoDebugLevel;
    gCoreFunction = &sTable;
    g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
    if (!g) __builtin_trap();
    g->logCaptureMode = 1;
    CopyToField(g->boardId, "Vek-AAAA1111");
    g->boardIdLength = 12;
    return true;
  }();
  (void)ready;
}

// Starts one input: the scanner layout its first byte picks (bit 0), fresh
// parsing globals, and the rest of the input copied into a block of exactly
// its size (no terminating NUL).
inline std::unique_ptr<char[]> StartInput(const uint8_t *data, size_t size) {
  emu::SetScannerLayout((data[0] & 1) ? 1 : 2);
  sContext = -1;
  std::unique_ptr<char[]> text(new char[size - 1 ? size - 1 : 1]);
  std::memcpy(text.get(), data + 1, size - 1);
  InitParsingGlobals();
  if (!gTDFGlobal || !gParsingGlobals) __builtin_trap();
  return text;
}

// Releases every block the input's parse allocated and forgets the globals.
inline void ResetRun() {
  emu::ReleaseToolMemory();
  gTDFGlobal = nullptr;
  gParsingGlobals = nullptr;
  g->testLogText = nullptr;
  g->testLogLength = 0;
  g->testLogCapacity = 0;
  g->capturedLogLength = 0;
  g->capturedLogText[0] = 0;
}

}  // namespace quiet_loader_host
