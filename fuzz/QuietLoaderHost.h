// The host of the loader fuzzers: a copy of the emulator's table without
// console lines, pauses, clock or event pump (they would only fill the
// journal), and a state record that lives for the whole run and only
// captures its log lines.
#pragma once

#include <cstdlib>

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

// Installs the table and the state record once per process.
inline void UseQuietHost() {
  static bool ready = [] {
    sTable = *emu::ServiceTable();
    sTable.DebugPrint = QuietPrint;
    sTable.Delay = NoDelay;
    sTable.GetCurrentTime = FixedTime;
    sTable.ProcessEvents = NoEvents;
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
