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

// ---- Machine knowledge the library reads through the tool.

// Size of every buffer a device property is read into.
constexpr u32 kPropertyBufferSize = 256;

// Reads property `name` of `node` into value (kPropertyBufferSize bytes,
// cleared first). Returns 1 when it reads: status 0, not empty, not "?...".
u8 ReadDeviceProperty(Device node, const char *name, char *value);

// Writes the location (and, when serial is not null, the serial number) of
// the profile component that owns node into the 256-byte buffers, "n/a" when
// nothing owns it. useDescription: prefer the component's description to its
// location text. Returns the owning record, or null.
void *GetLocationSerialNumber(Device node, char *location, char *serial, u8 useDescription);

// Looks key up in the hardware-description list. On a match stores the
// entry's description in *description and, when index is not null, its
// index in *index; otherwise leaves both untouched.
void GetHWListDescriptionPtr(char **description, const char *key, i32 *index);
