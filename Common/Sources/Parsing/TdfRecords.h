// Records of the parsed test definitions and the parser's configuration.
#pragma once

#include "TeskTypes.h"

struct TdfPackage;

struct TdfGlobals {
  u16 saPackageCount;
  u16 saPackageCapacity;
  TdfPackage *saPackages;
  u32 saValidTestTotal;
  u16 sePackageCount;
  u16 sePackageCapacity;
  TdfPackage *sePackages;
  u32 seValidTestTotal;
};

struct ParsingGlobals {
  u32 parsingDebug;
  u32 deviceDebug;
  u8 configTestFlag;
  u16 configCount;
  u64 configDebugControl;
  i32 selectedConfig;
  char machineNames[100][256];
  char configFileNames[100][128];
  char tdfName[128];
  u32 runModeMask;
  u8 noOverrides;
  char remoteHostIP[256];
  char remoteHostMAC[256];
};

extern TdfGlobals *gTDFGlobal;
extern ParsingGlobals *gParsingGlobals;
