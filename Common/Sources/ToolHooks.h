// The routines the shared library calls in the tool it is compiled into.
// Every tool defines each of them under these names; the library reaches a
// tool through nothing else but its ToolState.h.
#pragma once

#include "TeskTypes.h"

// Removes the tool's message filter and handler from the host, if installed,
// and forgets the registration. Returns the host's status, or 0. Called before
// the library quits, restarts or shuts down the machine.
i32 UnInstall_TESK_Handler();

// Takes one finished log line (a null line is nothing to do) to wherever the
// tool keeps its log. Returns 0 when done, an error status when the line could
// not be kept.
i32 DataCollectionMgr_logdata(const char *line);

// Ends the tool's logging before the machine restarts or shuts down: what is
// pending is written and the log is closed. Returns 0.
i32 CloseDataCollectionManager();
