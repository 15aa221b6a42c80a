// The data-collection manager: every line Velto records passes through
// DataCollectionMgr_logdata, which captures it while a caller asks for that
// and then sends it either to the tool's gateway log (while a gateway is
// running) or to the per-run data log file on the tool volume (otherwise,
// and only when the host was not started over the network), never to both.
// The file is opened, appended to and closed again for every line.
#pragma once

#include "ToolHooks.h"
#include "ToolState.h"

constexpr u32 kLogNameSize = 512;
constexpr u32 kCapturedLogLimit = 102400;

// logCaptureMode: lines only written; kept in the capture only; both.
constexpr u32 kLogCaptureOff = 0;
constexpr u32 kLogCaptureOnly = 1;
constexpr u32 kLogCaptureAndWrite = 2;

// The data log's path; empty until named. The gateway set-up may give it a
// first name, which InitDataCollectionManager replaces.
extern char sLogName[kLogNameSize];

// Names the data log ("VeltoLogs\Velto_<version>_<time>_<serial>.txt") and
// starts it, on the first call only. Returns 0.
i32 InitDataCollectionManager();

// Builds the header and creates the log file, or decides on the gateway, or
// on no writing at all ("Write not available at start", logWriteDisabled).
void SetInitialLog();

// Logs one finished line. Returns 0 when done (or there is nothing to do,
// a null line included), 0x80000005 when a capture-only line finds the
// capture buffer full (the line is then dropped), -1 when it could not be
// written. In capture-and-write mode a line that no longer fits the capture
// is still written.
i32 DataCollectionMgr_logdata(const char *line);

// Writes the captured text out the way one line goes. Returns 0, or -1 when
// it could not be written. The capture stays.
i32 DataCollectionMgr_logSavedData();

// Writes the DATA END_OF_LOG line; on a network start with a gateway it then
// closes the gateway log and the connection.
void CloseMainLog();

// CloseMainLog, then no gateway counts as running any more and an open file
// is released. Returns 0.
i32 CloseDataCollectionManager();

// mode -11 sends the profile text already built; any other mode builds the
// diagnostics profile first. The profile goes to a running gateway unless
// its length is 0. Returns the profile's length, or 0 for -11 without a
// gateway.
i32 SendProfileInfo(i32 mode);
void ReSendProfileInfo(const char *text);

// Keep-alive: -1 when the host was not started over the network, else the
// keep-alive's status while a gateway is running, else 0.
i32 DoTouchGatewayConnection();

// A gateway is running: its connection and the tool's log were set up and
// the unit properties were read. Two names for the one test.
u8 IsRunningGateway();
u8 GatewayLogOpen();

// Second form, for another tool word and version: names the log once (a
// flag of its own) and starts it with that tool's header after the first
// form's header.
i32 InitDataCollectionMgr2(const char *tool, const char *version);
// Starts that log as SetInitialLog does, with the other tool's header built
// for time; the first form's header (logHeaderText) is logged before it.
void SetInitialLog2(u64 time, const char *tool, const char *version);

// Copies text into a field as a file name: path separators, ".." and the
// characters a FAT volume refuses become "_".
void CopyToFileNameField(char *field, u64 fieldSize, const char *text);
