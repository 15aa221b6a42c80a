// The battery and adapter module drivers.
#pragma once

#include "ToolState.h"

// The power-supply picture on a desktop; on a portable the battery verdict,
// test 101, the quick charge test and the adapter check. Takes the shared
// icon cursor.
void DoBatteryTests(i32 *x, i32 *y);
// The adapter check: the adapter picture and the "Adapter Check" line.
void addAdapterIcon(i32 *x, i32 *y);
