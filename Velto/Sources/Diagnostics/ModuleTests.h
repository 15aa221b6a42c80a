// The module test phase: the sixteen module drivers in their fixed order,
// each placing its picture at the shared icon cursor, and the logic-board
// driver, which joins the boot-ROM, Thunderbolt, logic-board, chipset and
// controller packages and the logic-board SD board into one verdict.
#pragma once

#include "ToolState.h"

// Runs the module drivers once, with testingState 1 while they run, then
// places the OK buttons of the logic-board and sensor detail windows.
void RunVelto_Tests();

// The logic-board driver: its start report, the packages' runs, the logic-
// board and SD board pictures, labels and aggregate lines.
void DoLogicBoardTests(i32 *x, i32 *y);

// ---- The frame every module driver follows

// The fields a module's start report and aggregate line share: device index
// -1 and test id 1 are the same for every module.
struct ModuleReport {
  const char *testName;  // "Logic Board Test"
  const char *package;   // the module's package text, "Logic Board"
  const char *location;
  const char *serial;
  const char *source;  // "Aggregate" for a module verdict, "App" for a tool-made check
};

// Writes the driver's status text and pumps host events once.
void ShowModuleStatus(const char *text);

// The module's start report: empty code, status 3, no message.
void SendModuleStart(const ModuleReport *report);

// The module's aggregate line with its code ("f:NN", "a:NN"), status (0, 1
// or 2) and message (null or empty: none).
void SendModuleVerdict(const ModuleReport *report, const char *code, i32 status,
                       const char *message);

// The verdict texts of picture id's detail window: verdict into its
// verdictLabel and, when detail is not null, detail into its
// verdictDetailLabel. A picture without a detail window takes no text.
void SetModuleVerdict(i32 id, const char *verdict, const char *detail);

// Places picture id in state (0 green, 1 yellow, 2 red) at the cursor, then
// sets its verdict texts as SetModuleVerdict does (detail null: none).
void ShowVerdict(i32 id, i32 *x, i32 *y, i32 state, const char *verdict, const char *detail);

// ---- The SD board's lines, sent by the logic-board driver for a reader on
// the logic board and by the SD card driver for one on a card of its own

inline constexpr char kSdDetectedText[] = "SD Board detected.";
inline constexpr char kSdMissingText[] = "SD Board not detected.";
// Only the "detected" line carries a serial number.
ModuleReport SdBoardReport(const char *serial);
