// The battery window's no-battery switch, shared by the battery and sensor
// refreshes. Only the transitions change pictures, texts and the plot's
// colours: the state shown is kept in batteryMissingShown, so a battery that
// stays away switches once.
#include "BatteryWindow.h"

#include "BatteryValues.h"
#include "Colours.h"
#include "PointPlot.h"

namespace {

constexpr char kNoBatteryText[] = "Update: No battery detected.";
// A y of -1 hides every marker of the plot.
constexpr u32 kHiddenPoint = 0xFFFFFFFF;
constexpr i32 kWholePercent = 100;  // hundredths of a percent in one percent

// The battery picture of the main screen becomes picture; a picture the host
// never made leaves the one there.
void UseBatteryPicture(Control picture) {
  if (picture) g->modulePictures[ePict_Battery].picture = picture;
}

}  // namespace

void ShowIfMade(Control control) {
  if (control) gCoreFunction->ShowControl(control);
}

void HideIfMade(Control control) {
  if (control) gCoreFunction->HideControl(control);
}

void SetTextIfMade(Control control, const char *text) {
  if (control) gCoreFunction->SetControlText(control, text);
}

u8 BatteryChargeLocked() { return IsChargingDisabled() != 0; }

// The cycle count against the capacity in whole percent; an unknown cycle
// count or capacity is not plotted: the markers are hidden.
void PlaceBatteryPoint() {
  if (!g->batteryPlot) return;
  const i32 cycles = GetCycleCount();
  const i32 capacity = GetFCCPercentage();
  const u32 y = cycles < 0 || capacity < 0 ? kHiddenPoint : u32(capacity / kWholePercent);
  SetPlotPointValues(g->batteryPlot, &cRGB_GreenBriteColor, u32(cycles), y);
}

// Switches the battery pictures, the status line and the plot to the
// no-battery state when the battery went away while its result was good,
// and back when it returns; a charge-locked battery comes back red.
//
// Returns -1 when the battery went, 1 when it came back, 0 when nothing
// changed.
i32 SwitchNoBatteryState() {
  const u8 exists = BatteryExists();
  if (g->batteryMissingShown == 0 && g->batteryResultCode == 0 && !exists) {
    UseBatteryPicture(g->batteryRedPicture);
    ShowIfMade(g->batteryWindowRedPicture);
    ShowIfMade(g->batteryRedPicture);
    HideIfMade(g->batteryYellowPicture);
    HideIfMade(g->batteryGreenPicture);
    HideIfMade(g->batteryWindowYellowPicture);
    HideIfMade(g->batteryWindowGreenPicture);
    SetTextIfMade(g->batteryStatusLine, kNoBatteryText);
    if (g->batteryPlot) SetAllRegionsToColor(g->batteryPlot, &cRGB_RedColor);
    g->batteryMissingShown = 1;
    return -1;
  }
  if (g->batteryMissingShown == 1 && exists) {
    g->batteryMissingShown = 0;
    SetTextIfMade(g->batteryStatusLine, "");
    // A charge-locked battery is shown red, with a red plot and no point.
    if (BatteryChargeLocked()) return 1;
    UseBatteryPicture(g->batteryGreenPicture);
    HideIfMade(g->batteryYellowPicture);
    HideIfMade(g->batteryRedPicture);
    HideIfMade(g->batteryWindowRedPicture);
    ShowIfMade(g->batteryGreenPicture);
    ShowIfMade(g->batteryWindowGreenPicture);
    HideIfMade(g->batteryWindowYellowPicture);
    if (g->batteryPlot) {
      ResetAllRegions(g->batteryPlot);
      PlaceBatteryPoint();
    }
    return 1;
  }
  return 0;
}
