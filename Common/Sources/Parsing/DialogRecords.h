// Records of the dialog, action and query operands of a test-definition file,
// of its string-change rules, comparison tables, machine lists and dialog
// strings. The package and test records embed them.
//
// Packages refer to each other by index into their own array (SA or SE), never
// by pointer, because the arrays grow while the file is read: a package's
// `binds` holds the indexes of the packages it binds, and a bound package's
// `ownerPackage` holds the binding package's index + 1 (0: not bound).
#pragma once

#include "TeskTypes.h"

// Custom-action ids and look-up indexes are i16: no list grows past this.
constexpr u16 kMaxLookUpEntries = 32767;
// Actions of one kind a test or a group action list holds.
constexpr u8 kMaxActions = 4;
// Ranges one bind-device-to statement keeps.
constexpr u8 kMaxBindRanges = 50;

// Dialog variations; a custom one (above kDialogLastPlain) has the shape of
// its id - kDialogCustom.
enum : u16 {
  kDialogNone = 0,
  kDialogOK = 1,
  kDialogOKC = 2,
  kDialogPassFail = 3,
  kDialogRestartShutdown = 4,
  kDialog1 = 5,
  kDialog2 = 6,
  kDialog3 = 7,
  kDialogYesNo = 8,
  kDialogAbortPassFail = 9,
  kDialogAbortYesNo = 10,
  kDialogLastPlain = 11,  // not used
  kDialogCustom = 12,
  kDialogCustomPassFail = 15,
  kDialogCustomAbortPassFail = 21,
  kDialogCustomAbortYesNo = 22,
};

// Forms of SetupDialog: where the dialog stands, which fixes its word's prefix.
enum : i32 {
  kDialogFormPre = 0,        // pre-dialog<variation>
  kDialogFormPost = 1,       // post-dialog<variation>
  kDialogFormParameter = 2,  // dialog<variation>, an action's parameter
  kDialogFormTestQuery = 3,  // testQuery-dialog<variation>
};

// A name and its text: one entry of a dialog string list.
struct DialogString {
  char name[256];
  char text[256];
};

// One of TdfGlobals' dialogDescriptions, dialogTitles, buttonNames.
struct DialogStringList {
  u8 enumerated;  // given with the ...Enumerated keyword
  u16 count;
  u16 capacity;
  DialogString *entries;
};

struct DialogSpec {
  u8 defined;     // read completely
  u8 hasActions;  // carries actions
  u8 hasMessage;  // the title was found only in the description list
  u16 mergeType;  // 1 to 4, 0 none
  u16 loopType;   // 1 to 3, 0 none
  u16 messageNumber;
  u16 variation;  // 0 not recognised
  i16 descriptionIndex;
  i16 titleIndex;
  i16 buttonNameIndex[3];
  i16 actionIds[3];
};

struct ActionParameters {
  i32 number;
  char text[256];
  char name[256];
  DialogSpec dialog;
  DialogSpec postDialog;
};

// Test-query types: 5 delay, 6 waitForAnyKey, 7 batteryBelow, 8 batteryAbove,
// negative for a custom action.
struct TestQueryAction {
  i16 type;
  ActionParameters params;
};

// A dialog a using-package statement puts before or after a run of tests.
struct GroupDialog {
  DialogSpec dialog;
  u16 firstTest;
  u16 lastTest;  // 0xFFFF while open
};

struct GroupActions {
  u8 count;
  i16 ids[kMaxActions];
  ActionParameters params[kMaxActions];
  u16 firstTest;
  u16 lastTest;  // 0xFFFF while open
};

constexpr u16 kGroupOpen = 0xFFFF;

struct DontTestEntry {
  char property[256];
  char compareString[256];
  u8 wantMatch;  // 0 when written with "!"
  i32 value;
  u8 compareAsString;
};

struct BindRange {
  u16 isRange;  // 1 when written first:last
  u16 first;
  u16 last;
};

struct StringChangeRule {
  char value[256];
  u16 number;    // compare length, 0 whole
  u8 wantMatch;  // 0 for a negated rule
  char replacement[256];
  u8 appendVal;
  u8 propertyVal;
  u8 replaceResult;
  i32 tableRef;  // 0, or comparison table index + 1
};

struct StringChangeList {
  char property[256];
  u16 count;  // 1 with no rules: the property is named alone
  u16 capacity;
  StringChangeRule *rules;
};

struct PackageUIName {
  char label[256];
  u8 listCount;  // 0 to 2
  StringChangeList lists[2];
};

// Counted list of heap strings.
struct StringList {
  u16 count;
  u16 capacity;
  char **items;
};

struct ComparisonTable {
  char *name;      // after "comparison-table-"
  u16 nameLength;  // length + 1
  StringChangeList rules;
};

struct MachineList {
  char *name;      // after "machine-"
  u16 nameLength;  // length + 1
  StringList models;
};

struct ListToken {
  const char *start;
  u16 length;
};
