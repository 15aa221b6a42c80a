// The start-up defaults of the shared state and the fixed stand-alone
// package table the test-definition lines are filed into.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Package ids: positions in the stand-alone package table.
enum : i32 {
  kPackageCustom = 0,
  kPackageChipset = 1,
  kPackageNimbet = 2,
  kPackageDisplay = 3,
  kPackageDisplayPort = 4,
  kPackageDisplayTimingController = 5,
  kPackageBattery = 6,
  kPackageBootROM = 7,
  kPackageCamera = 8,
  kPackageHardDrive = 9,
  kPackageIRPort = 10,
  kPackageMemory = 11,
  kPackageMotor = 12,
  kPackageMLB = 13,
  kPackageProcessor = 14,
  kPackageVideoController = 15,
  kPackageEthernetController = 16,
  kPackageKeyboard = 17,
  kPackageSATA = 18,
  kPackageSensor = 19,
  kPackageSDCardReader = 20,
  kPackageHCU = 21,
  kPackageThunderbolt = 22,
  kPackageTrackpad = 23,
};
constexpr u16 kPackageTableCount = 24;

// Stores the fixed start-up defaults; start-up calls it first.
void InitSharedGlobals();

// Builds the table in gTDFGlobal: 24 cleared packages, each with its index,
// key and (for nine) display name. No memory ends the tool.
void SetupPackageInfo();

// 0 when the package (an id of the table) holds no test, else 1. When it
// holds tests, testNumber is not -1 and found is not null, *found becomes 1
// when one of them has that number, else 0. An id outside the table gives 0.
u8 CheckIfTests(i32 packageId, i32 testNumber, u8 *found);

// The modules the main screen will show on this machine.
i32 ModuleCount();
// Counts the modules and sizes the icons for them.
void CountModules();
