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
