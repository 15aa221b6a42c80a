// The Ethernet, Bluetooth and wireless-network module drivers; each takes
// the shared icon cursor.
#pragma once

#include "ToolState.h"

void DoEthernetTests(i32 *x, i32 *y);
void DoBluetoothTests(i32 *x, i32 *y);
void DoNimbetTests(i32 *x, i32 *y);
