// Test-result reporting: every verdict goes through SendResults (or
// SendResults2, which carries a detail text). A start report (status 3)
// writes a DATA line with its sequence number and pushes the start; a final
// report (Passed, Warning, Failed) pops the newest start and writes the
// RESULT line with the elapsed seconds. A failure also sends the 160-byte
// record to the gateway and marks the run as failed. Start and RESULT lines
// are written even in the capture-only log mode, so no verdict is held back
// while a driver captures its other lines.
#pragma once

#include "GatewayClient.h"
#include "ToolState.h"

constexpr u32 kTestStartStackSize = 3;

enum : i32 {
  kResultPassed = 0,
  kResultWarning = 1,
  kResultFailed = 2,
  kResultStart = 3,
};

// source: "App" (a check of the tool's own), "Aggregate" (a module's overall
// verdict) or the host test module's word. code: "f:NN", "a:NN", "i:<hex>";
// the RESULT line drops the two-character prefix, the gateway record keeps it.
// serial goes into the gateway record only. Statuses other than 0 to 3 do nothing.
void SendResults(const char *testName, const char *package, i32 deviceIndex, i32 testId,
                 const char *location, const char *serial, const char *source, const char *code,
                 i32 status, const char *message);

// The same with a detail text; takes statuses 0 to 2 only and always writes
// the message pair, then the detail pair when the detail is not empty.
void SendResults2(const char *testName, const char *package, i32 deviceIndex, i32 testId,
                  const char *location, const char *serial, const char *source, const char *code,
                  i32 status, const char *message, const char *detail);

// Drops the newest open start report without writing anything: for a test
// that ends without a verdict. Nothing to drop is no error.
void DropTestStart();

// The failure record: zeroed, each text cut to its field less one byte, a
// test id of -1 sent as 0.
void BuildGatewayTestResult(GatewayTestResult *record, const char *package, const char *location,
                            const char *serial, const char *testName, i32 testId, const char *code);

// Sends the failure record on the tool's gateway connection. Returns the
// send's status, or 0 when no gateway is running.
i32 SendTestResult(const char *package, const char *location, const char *serial,
                   const char *testName, i32 testId, const char *code);

// Logs up to count stored host-message texts as DATA lines: a count line,
// then lines of 15 texts each. source 1 takes the run-time list, any other
// value the probe list. Empty entries are skipped.
void OutputTeskDebugMessages(u32 count, u32 source, const char *module, const char *testName,
                             i32 index, i32 testId, const char *subModule);

// The probe-time messages as DATA lines and/or on the debug console.
void OutputTeskProbe(u8 asDataLines, u8 toConsole);

i32 absValue(i32 value);
// The unsigned distance between a and b.
u32 abs(u32 a, u32 b);
