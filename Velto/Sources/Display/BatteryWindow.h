// The battery window's live state.
#pragma once

#include "ToolState.h"

// Switches the battery pictures of the main screen and of the battery
// window, the window's status line and the capacity plot to the no-battery
// state when the battery is gone while its result was good, and back when it
// returns; batteryMissingShown keeps which state is shown. Controls that do
// not exist are skipped. Returns 1 when the battery came back, -1 when it
// went, 0 when nothing changed.
i32 SwitchNoBatteryState();
// Places the battery's point on the capacity plot in the good colour.
void PlaceBatteryPoint();
// 1 on a charge-lock board whose charging is disabled or unknown.
u8 BatteryChargeLocked();

// Host calls on a control that may never have been made.
void ShowIfMade(Control control);
void HideIfMade(Control control);
void SetTextIfMade(Control control, const char *text);
