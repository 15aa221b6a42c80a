// Verbose mode, switched by the key handler, and the filling of a GUID.
#pragma once

#include "HostServices.h"

// The debug level at which the host sends only the essential message
// categories and the tool renders none.
constexpr u32 kQuietDebugLevel = 3;

// TurnOnVerboseMode when on is not 0, else TurnOffVerboseMode.
void TurnOnOffVerboseMode(u8 on);

// Sets verboseMode and trimMessageText, and the debug level, the tool's and
// the host's, to 15 (verbose).
void TurnOnVerboseMode();

// Clears verboseMode only: the debug levels and trimMessageText stay.
void TurnOffVerboseMode();

// Fills out in the EFI layout: data1, data2 and data3 as 32-, 16- and 16-bit
// values, then b0 to b7 in order.
void initTheGuid(Guid *out, u32 data1, u16 data2, u16 data3, u8 b0, u8 b1, u8 b2, u8 b3, u8 b4,
                 u8 b5, u8 b6, u8 b7);
