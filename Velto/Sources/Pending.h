// Functions the start-up sequence and its neighbours call whose own sources
// are not written yet; Pending.cpp gives each the least its caller needs.
// When a function gets its real home, its declaration moves to that
// source's header and the callers include that header instead.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Diagnostic tests.
void GetPowerHistory();

// Configuration display.
void ShowNoWarrantyDialog(i32 kind);
