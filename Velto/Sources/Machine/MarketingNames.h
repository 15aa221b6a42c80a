// Marketing names of the graphics processors and of the processor, as the
// configuration windows and the diagnostics profile show them. The gateway's
// names win over the built-in rules.
#pragma once

#include "HostServices.h"

// Bytes a graphics or processor name is written within.
constexpr u64 kVideoCardNameSize = 256;
constexpr u64 kProcessorNameSize = 256;

// Writes the marketing name of GPU record gpuIndex into out (kVideoCardNameSize
// bytes): a gateway pair's name, else the first chip-code rule's, else the
// chip code itself. A gpuIndex outside the records in use gives an empty text.
void GetVideoCardName(char *out, i32 gpuIndex);

#if !TOOL_PEXA
// Fills naming slot slot (0 to 7) on its first use; when name (kVideoCardNameSize
// bytes) equals the slot's chip code, replaces it with the slot's marketing
// name and returns 1. Returns 0 otherwise, and for a slot outside 0 to 7.
u8 BlackVideoModelNameCompare(char *name, i32 slot);

// For slots 5 to 7, writes the slot's chip code into chipOut (64 bytes) and
// its marketing name into nameOut (256 bytes) and returns 1; returns 0 and
// writes nothing for any other slot. name is not used.
u8 AMDComparison(char *name, i32 slot, char *chipOut, char *nameOut);
#endif

// Writes the processor's marketing name into out (kProcessorNameSize bytes):
// the gateway's name, else one derived from the processor records, the brand
// text and the board. onePackage non-zero asks for one package's name on a
// two-package machine (no " (2)" form). A Xeon whose core count no rule
// names leaves out as it was; callers clear it first.
void GetProcessorName(char *out, u8 onePackage);
