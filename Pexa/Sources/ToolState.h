// Pexa's state record. Every subsystem reaches it through g; the shared
// library sees the common fields by name, never by position.
#pragma once

#include "FileLoading.h"
#include "GatewaySession.h"
#include "HostServices.h"
#include "ProfileRecords.h"
#include "PropertyEntry.h"

// Entries of Pexa's hardware-description list, the older list; their
// indices are fixed.
constexpr u32 kHwListEntryCount = 473;
// Entries of Pexa's battery property table.
constexpr u32 kBatteryPropertyCount = 38;

// The loader buffers have Velto's sizes for now, so the record is larger than
// Pexa's own allocation will be and its size is not fixed yet.
struct PexaState {
#include "CommonToolStateFields.h"

  // ---- Support library: file loading (one byte of slack keeps each text terminated)
  char *currentFileText;
  char rawFileBuffer[kRawFileBufferSize + 1];
  char decodedFileBuffer[kDecodedFileBufferSize + 1];

  // ---- Support library: per-model key file
  char splashScreenFile[128];
  char splashScreenLoadingFile[128];
};

typedef PexaState ToolState;

extern ToolState *g;
