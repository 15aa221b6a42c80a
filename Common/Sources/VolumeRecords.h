// Velto's record of one accepted disk volume, built from the host's
// HostVolumeRecord by the software inventory.
#pragma once

#include "HostServices.h"

// Units of a volume's UTF-16 name field, and bytes of its 8-bit name field.
constexpr u32 kVolumeNameUnits = 255;

struct VolumeRecord {
  u32 hasMediaSuite;
  u32 bootable;
  char name[kVolumeNameUnits];   // converted to the 8-bit set
  u16 name16[kVolumeNameUnits];  // UTF-16 name as the host gave it
  u8 hasName16;                  // the name is not plain ASCII: paths are built from name16
  u32 nameLength;
  u32 panicLogCount;
  u32 volumeIndex;
  u64 totalBytes;
  u64 totalMB;
  u32 totalGB;
  u32 totalTB;
  char totalText[64];
  u64 freeBytes;
  u64 freeMB;
  u32 freeGB;
  u32 freeTB;
  u32 freePercent;
  i32 freeRating;  // 2 danger, 1 warning, 0 desired
  char freeText[64];
  u8 compound;
  char reelixVersion[256];
  char reelixText[256];
  char snapraVersion[256];
  char snapraText[256];
  char tunevatText[256];
  char tunevatVersion[256];
  char sitrelText[256];
  char sitrelVersion[256];
  char discoraText[256];
  char discoraVersion[256];
  char reelixHdText[256];
  char reelixHdVersion[256];
  u32 hasReelixHd;
  u32 isServer;
  char osVersion[64];
  char osBuild[64];
  char osVersionText[128];
  char osDisplayText[128];
  char backupDates[2][256];
  u8 backupFound;
  u8 osWarning;
  u8 osTooOld;
  u8 osRuleFound;
  char minimumOsVersion[64];
  char minimumOsBuild[64];
  i32 mediaSuiteGeneration;
  char mediaSuiteText[128];
};
