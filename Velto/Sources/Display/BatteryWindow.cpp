// The battery window's no-battery switch, shared by the battery and sensor
// refreshes. Only the transitions change pictures and texts: the state shown
// is kept in batteryMissingShown, so a battery that stays away switches once.
#include "BatteryWindow.h"

#include "BatteryValues.h"

namespace {

constexpr char kNoBatteryText[] = "Update: No battery detected.";

void Show(Control control) {
  if (control) gCoreFunction->ShowControl(control);
}

void Hide(Control control) {
  if (control) gCoreFunction->HideControl(control);
}

void SetText(Control control, const char *text) {
  if (control) gCoreFunction->SetControlText(control, text);
}

// The battery picture of the main screen becomes picture; a picture the host
// never made leaves the one there.
void UseBatteryPicture(Control picture) {
  if (picture) g->modulePictures[ePict_Battery].picture = picture;
}

}  // namespace

// Switches the battery pictures and the status line to the no-battery state
// when the battery went away while its result was good, and back when it
// returns.
//
// Returns -1 when the battery went, 1 when it came back, 0 when nothing
// changed.
i32 SwitchNoBatteryState() {
  const u8 exists = BatteryExists();
  if (g->batteryMissingShown == 0 && g->batteryResultCode == 0 && !exists) {
    UseBatteryPicture(g->batteryRedPicture);
    Show(g->batteryWindowRedPicture);
    Show(g->batteryRedPicture);
    Hide(g->batteryYellowPicture);
    Hide(g->batteryGreenPicture);
    Hide(g->batteryWindowYellowPicture);
    Hide(g->batteryWindowGreenPicture);
    SetText(g->batteryStatusLine, kNoBatteryText);
    g->batteryMissingShown = 1;
    return -1;
  }
  if (g->batteryMissingShown == 1 && exists) {
    UseBatteryPicture(g->batteryGreenPicture);
    Hide(g->batteryYellowPicture);
    Hide(g->batteryRedPicture);
    Hide(g->batteryWindowRedPicture);
    Show(g->batteryGreenPicture);
    Show(g->batteryWindowGreenPicture);
    Hide(g->batteryWindowYellowPicture);
    SetText(g->batteryStatusLine, "");
    g->batteryMissingShown = 0;
    return 1;
  }
  return 0;
}
