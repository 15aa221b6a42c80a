// Records of the parsed test definitions and the parser's configuration.
#pragma once

#include "DialogRecords.h"
#include "TeskTypes.h"

struct TdfPackage;

// Room of a test's device-match string.
constexpr u32 kSelectorSize = 1024;

// One probed device of a package and the tests that run on it.
struct TdfDevice {
  TdfPackage *package;
  TestModule testModule;
  Control checkBox;  // the test-selection tool's check box of the device
  i32 checkValue;
  i32 initialCheckValue;
  Device deviceHandle;  // 2: the pseudo-device of package "Custom"
  u16 validTestCount;
  u16 validTestCapacity;
  u16 *validTests;  // indexes into the package's tests
  char uiCheckboxName[256];
  char propertyValueName1[256];
  char propertyValueName2[256];
  u8 labelComposed;
  u8 labelKeepsDefault;
  u8 modify;
  u8 appendDefault;
  u8 useAsFormatStr;
  u8 appendFormatStr;
  u8 appendResult;
  char cStr[256];
  char formatStrResult[256];
};

// Result actions of do-result-code.
enum : i32 { kResultActionNone = 0, kResultNoShowError = 1, kResultMapToCancel = 2 };
// startupMode values.
enum : u8 {
  kStartupNone = 0,
  kStartupLaunchRun = 1,
  kStartupLaunchRunEchoAfterClear = 2,
  kStartupLaunchRunTest = 9,
};

// One TEST line.
struct TdfTest {
  u16 deviceGroupCount;
  u16 deviceGroupCapacity;
  u16 *deviceGroups;  // indexes of the package's device records
  DialogSpec preDialog;
  DialogSpec postDialog;
  u8 preActionCount;
  i16 preActions[kMaxActions];
  u8 preTestActionCount;
  i16 preTestActions[kMaxActions];
  ActionParameters preTestParams[kMaxActions];
  u8 testQueryCount;
  TestQueryAction testQueries[kMaxActions];
  DialogSpec testQueryDialog;
  u8 postActionCount;
  i16 postActions[kMaxActions];
  ActionParameters postParams[kMaxActions];
  u32 packageIndex;
  i32 resultNumber;
  i32 resultAction;  // kResult*
  char modeText[256];
  u32 kindCode;   // SA__, SE__, UA__ or UE__
  char group[4];  // "SA" or "SE"
  u32 code3;
  u32 testNumber;  // handed to the host test module
  u32 sequenceNumber;
  u8 testOff;      // check box starts cleared
  u8 startupMode;  // kStartup*
  char selector[kSelectorSize];
  char name[256];
  char checkboxName[256];
  char description[256];
  char extraText[256];
  u32 loopCount;
};

// One package: the key test lines and the host test module use, with its
// package-level dialogs, actions, bindings, devices and tests.
struct TdfPackage {
  u32 index;  // position in its array
  u8 useGroupNames;
  // Bind data, filled when another package's bind-device-to names this one.
  char bindWord[256];
  char groupName[256];
  u8 rangeCount;
  BindRange *ranges;
  u16 ownerPackage;  // index + 1 of the binding package, 0 when not bound
  u16 bindCount;
  u16 bindCapacity;
  u16 *binds;  // indexes of the bound packages in the same array
  u16 preDialogCount;
  u16 preDialogCapacity;
  GroupDialog *preDialogs;
  u16 postDialogCount;
  u16 postDialogCapacity;
  GroupDialog *postDialogs;
  u16 dontTestCount;
  u16 dontTestCapacity;
  DontTestEntry *dontTests;
  u16 preActionCount;
  u16 preActionCapacity;
  GroupActions *preActions;
  u16 postActionCount;
  u16 postActionCapacity;
  GroupActions *postActions;
  u16 preTestActionCount;
  u16 preTestActionCapacity;
  GroupActions *preTestActions;
  u8 testQueryCount;
  TestQueryAction testQueries[kMaxActions];
  char name[260];
  PackageUIName uiName;
  u16 deviceCount;
  u16 deviceCapacity;
  TdfDevice *devices;
  u16 validTestCount;
  u16 testCount;
  u16 testCapacity;
  TdfTest *tests;
};

// One node of a selection tree or of the start-up list. A package or group
// node has no test; the root has nothing but its first child.
struct TestTreeNode {
  TdfTest *test;
  TdfDevice *device;
  TdfPackage *package;
  TestTreeNode *next;   // next sibling
  TestTreeNode *child;  // first child
  TestTreeNode *parent;
  i32 checkState;    // 0 clear, 1 checked, 2 mixed (-1 counts as mixed)
  Control checkBox;  // none in the start-up list
  char label[256];   // start-up list text
};
static_assert(sizeof(TestTreeNode) == 320);

// The leaf nodes of one tree, in order.
struct TestVector {
  u16 count;
  u16 capacity;
  TestTreeNode **items;
};

struct TdfGlobals {
  u16 saPackageCount;
  u16 saPackageCapacity;
  TdfPackage *saPackages;
  u32 saValidTestTotal;
  u16 sePackageCount;
  u16 sePackageCapacity;
  TdfPackage *sePackages;
  u32 seValidTestTotal;
  u16 customActionCount;
  u16 customActionCapacity;
  char **customActionNames;
  DialogStringList dialogDescriptions;
  DialogStringList dialogTitles;
  DialogStringList buttonNames;
  u16 comparisonTableCount;
  u16 comparisonTableCapacity;
  ComparisonTable *comparisonTables;
  u16 machineListCount;
  u16 machineListCapacity;
  MachineList *machineLists;
  // Selection trees (the visible tree starts at the root's first child),
  // their leaves, and the tests chosen to run.
  TestTreeNode *standAloneTree;
  TestTreeNode *interactiveTree;
  TestTreeNode *startupTree;
  TestVector standAloneTests;
  TestVector interactiveTests;
  TestVector startupTests;
  u16 selectedTestCount;
  u16 selectedTestCapacity;
  TestTreeNode **selectedTests;
};

// Entries of the tool configuration file.
#if TOOL_PEXA
constexpr u32 kMachineNameCount = 40;
#else
constexpr u32 kMachineNameCount = 100;
#endif

struct ParsingGlobals {
  u32 parsingDebug;  // log every model-list match
  u32 deviceDebug;
  u8 configTestFlag;
  u16 configCount;
  u64 configDebugControl;
  i32 selectedConfig;
  char machineNames[kMachineNameCount][256];
  char configFileNames[kMachineNameCount][128];
  char tdfName[128];  // the test-definition file to load
  u32 runModeMask;    // run-mode bits a TEST line must hit
  u8 noOverrides;
  char remoteHostIP[256];
  char remoteHostMAC[256];
};

extern TdfGlobals *gTDFGlobal;
extern ParsingGlobals *gParsingGlobals;
