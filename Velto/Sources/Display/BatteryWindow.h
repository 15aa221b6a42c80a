// The battery window's live state.
#pragma once

#include "ToolState.h"

// Switches the battery pictures of the main screen and of the battery
// window, and the window's status line, to the no-battery state when the
// battery is gone while its result was good, and back when it returns;
// batteryMissingShown keeps which state is shown. Controls that do not
// exist are skipped. Returns 1 when the battery came back, -1 when it went,
// 0 when nothing changed.
i32 SwitchNoBatteryState();
