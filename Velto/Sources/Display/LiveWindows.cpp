// The live fan, battery and adapter windows. The builders make the rows
// once; the refreshes rewrite the values every second but change pictures,
// texts and the plot's colours only on transitions, kept in
// batteryShownResult, batteryMissingShown and adapterCondition.
//
// Every control may be missing (a window the host did not make): a refresh
// writes only the controls that exist.
#include "LiveWindows.h"

#include "AdapterWattage.h"
#include "BatteryLogLines.h"
#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "BatteryVerdict.h"
#include "BatteryWindow.h"
#include "CapacityPlot.h"
#include "Colours.h"
#include "DetailRows.h"
#include "DeviceLookups.h"
#include "TextFields.h"

namespace {

constexpr u64 kResultTextSize = 256;  // StripResultCode's output room
constexpr char kNotAvailable[] = "n/a";
constexpr i32 kNoResultShown = -1;  // the battery went while its result was not good

// ---- Adapter conditions
constexpr char kAdapterCheckFound[] =
    "Adapter check found an issue; please run the 'Ampwick' to verify.";
constexpr char kAdapterDetected[] = "Adapter detected.";

// The texts each condition writes, by condition; a null verdict leaves that
// line. Condition 0 writes its own texts.
struct ConditionTexts {
  const char *verdict;
  const char *detail;
};
// clang-format off
constexpr ConditionTexts kConditionTexts[] = {
    // verdict                                                              detail
    {nullptr,                                                               ""},
    {nullptr,                                                               "Underpowered adapter detected.  If a correctly powered adapter is connected, run the Ampwick."},
    {"",                                                                    "Adapter not detected.  If an adapter is connected, run the Ampwick."},
    {"Underpowered Latchet adapter detected; Latchet 2 adapter required.", ""},
    {"Latchet adapter detected; Latchet 2 adapter required.",              ""},
};
// clang-format on

// ---- Battery rows
constexpr i32 kBatteryLabelX = 16;
constexpr i32 kBatteryValueX = 320;
constexpr i32 kPlotShift = 420;  // the capacity plot stands left of the rows
constexpr i32 kPlotX = 16;
constexpr i32 kPlotWidth = 400;
constexpr i32 kPlotLabelStyle = 0;
constexpr i32 kPlotCyclesAbove = 100;  // the x axis runs this far past the design cycles
constexpr i32 kCellCount = 3;

// The rows whose values the refresh writes, in window order.
struct LiveRow {
  const char *label;
  i32 labelWidth;
  i32 valueWidth;
  Control ToolState::*value;
};
// clang-format off
constexpr LiveRow kLiveRows[] = {
    // label                            widths of label and value, control
    {"Percent Battery FCC:",            200,   200,   &ToolState::batteryFccValue},
    {"Battery Self Status:",            200,   200,   &ToolState::batterySelfStatusValue},
    {"Percent Full:",                   200,   200,   &ToolState::batteryPercentFullValue},
    {"Full Charge Cycles:",             200,   200,   &ToolState::batteryCyclesValue},
    {"Charger Connected:",              200,   200,   &ToolState::chargerConnectedValue},
    {"Battery Charging:",               230,   200,   &ToolState::batteryChargingValue},
    {"Battery Current (mA):",           230,   200,   &ToolState::batteryCurrentValue},
    {"Instant Battery Current (mA):",   230,   200,   &ToolState::batteryInstantCurrentValue},
    {"Battery Voltage  (mV):",          230,   250,   &ToolState::batteryVoltageValue},
    {"Full Charge Capacity (mAh):",     230,   200,   &ToolState::batteryFullChargeCapacityValue},
};
// clang-format on

// The values that read "n/a" while there is no battery.
constexpr Control ToolState::*kNoBatteryValues[] = {
    &ToolState::batteryFccValue,
    &ToolState::batterySelfStatusValue,
    &ToolState::batteryPercentFullValue,
    &ToolState::batteryCyclesValue,
    &ToolState::batteryChargingValue,
    &ToolState::batteryCurrentValue,
    &ToolState::batteryInstantCurrentValue,
    &ToolState::batteryVoltageValue,
    &ToolState::batteryFullChargeCapacityValue,
};

// The values shown as their battery property reads.
struct PropertyValue {
  Control ToolState::*value;
  BatteryPropertyIndex property;
};
constexpr PropertyValue kPropertyValues[] = {
    {&ToolState::batteryCurrentValue, kBatteryAmperage},
    {&ToolState::batteryInstantCurrentValue, kBatteryRealCurrent},
    {&ToolState::batteryVoltageValue, kBatteryVoltage},
    {&ToolState::batteryFullChargeCapacityValue, kBatteryMaxCapacity},
};

constexpr const char *kCellLabels[kCellCount] = {
    "Cell 1 Voltage (mV):", "Cell 2 Voltage (mV):", "Cell 3 Voltage (mV):"};
constexpr BatteryPropertyIndex kCellProperties[kCellCount] = {
    kBatteryCell1Voltage, kBatteryCell2Voltage, kBatteryCell3Voltage};
constexpr i32 kCellWidth = 230;

// The battery picture pairs, main screen and window, by colour.
enum BatteryColour : i32 { kBatteryRed, kBatteryYellow, kBatteryGreen };
struct PicturePair {
  Control ToolState::*main;
  Control ToolState::*window;
};
constexpr PicturePair kBatteryPictures[] = {
    {&ToolState::batteryRedPicture, &ToolState::batteryWindowRedPicture},
    {&ToolState::batteryYellowPicture, &ToolState::batteryWindowYellowPicture},
    {&ToolState::batteryGreenPicture, &ToolState::batteryWindowGreenPicture},
};

// Shows the pair of colour in both places and hides the other two; the
// record's picture is left as it is.
void ShowBatteryColour(i32 colour) {
  for (i32 i = 0; i < i32(sizeof kBatteryPictures / sizeof kBatteryPictures[0]); ++i) {
    const PicturePair &pair = kBatteryPictures[i];
    if (i == colour) {
      ShowIfMade(g->*pair.main);
      ShowIfMade(g->*pair.window);
    } else {
      HideIfMade(g->*pair.main);
      HideIfMade(g->*pair.window);
    }
  }
}

// The battery result's status word and its description without the code.
void GetBatteryTexts(char *status, char *description) {
  char full[kResultTextSize] = "";
  status[0] = 0;
  GetBatteryResultString(status, full);
  StripResultCode(full, description);
}

// A label at (16 + shift, *y) and its value at (320 + shift, *y); *y moves on.
Control AddBatteryRow(const ModulePictureRecord *record, i32 *y, i32 shift, const char *label,
                      i32 labelWidth, i32 valueWidth, const char *value) {
  AddRowText(record, kBatteryLabelX + shift, *y, labelWidth, kRowHeight, label);
  const Control control =
      AddRowText(record, kBatteryValueX + shift, *y, valueWidth, kRowHeight, value);
  *y += kRowStep;
  return control;
}

// A result change with the battery there: texts, pictures and the plot's
// colours. Returns 1 when the point is to be placed.
u8 ShowResultChange(const char *status, const char *description) {
  u8 placePoint = 0;
  SetTextIfMade(g->batteryStatusLine, "");
  PointPlot *plot = g->batteryPlot;
  if (g->batteryResultCode != 0) {
    SetTextIfMade(g->batteryVerdictLabel, status);
    SetTextIfMade(g->batteryVerdictDetailLabel, description);
    if (plot && IsConsumedResult()) {
      ShowBatteryColour(kBatteryYellow);
      SetAllRegionsToColor(plot, &cRGB_Yellow);
    } else if (plot) {
      SetAllRegionsToColor(plot, &cRGB_RedColor);
      ShowBatteryColour(kBatteryRed);
    }
  } else {
    if (plot) ResetAllRegions(plot);
    placePoint = 1;
    SetTextIfMade(g->batteryVerdictLabel, status);
    SetTextIfMade(g->batteryVerdictDetailLabel, "");
    ShowBatteryColour(kBatteryGreen);
  }
  g->batteryShownResult = g->batteryResultCode;
  return placePoint;
}

// The values of a battery that is there.
void ShowBatteryValues(u8 locked) {
  char text[kPropertyBufferSize];
  SetTextIfMade(g->batterySelfStatusValue, GetBatterySelfInfo() ? "Good" : "Bad");
  GetPercentFullString(text);
  SetTextIfMade(g->batteryPercentFullValue, text);
  GetCycleCountStrValue(text);
  SetTextIfMade(g->batteryCyclesValue, text);
  GetBatteryChargingString(text);
  SetTextIfMade(g->batteryChargingValue, text);
  for (const PropertyValue &row : kPropertyValues) {
    GetBatteryPropertyStr(text, row.property);
    SetTextIfMade(g->*row.value, text);
  }
  if (!locked) return;
  for (i32 i = 0; i < kCellCount; ++i) {
    GetBatteryPropertyStr(text, kCellProperties[i]);
    SetTextIfMade(g->batteryCellVoltageValues[i], text);
  }
}

}  // namespace

// Copies text into out (256 bytes) without its result-code prefix: "[5] "
// when the third character closes the bracket, "[12] " when the fourth does.
// A text shorter than its prefix leaves nothing.
void StripResultCode(const char *text, char *out) {
  if (!text) text = "";
  const u64 length = gCoreFunction->StringLength(text);
  u64 start = 0;
  if (length > 2 && text[2] == ']')
    start = 4;
  else if (length > 3 && text[3] == ']')
    start = 5;
  if (start > length) start = length;
  CopyToField(out, kResultTextSize, text + start);
}

// Reads every fan's speed again and shows each machine fan's in its row.
void UpdateFanSettings() {
  UpdateFanReadings();
  for (u32 i = 0; i < g->fanCount && i < kMaxFans && i < kFanSpeedValueCount; ++i)
    SetTextIfMade(g->fanSpeedValues[i], g->fans[i].speedText);
}

// Shows an adapter condition in the adapter pictures and the texts of both
// windows. A problem after a good adapter turns the pictures yellow first;
// a condition already shown writes nothing.
void SetAdapterPictCondition(i32 condition) {
  ModulePictureRecord &record = g->modulePictures[ePict_Adapter];
  if (condition != kAdapterGood) {
    if (condition < 0 || condition > kAdapterLatchet) return;
    if (g->adapterCondition == kAdapterGood && g->adapterWindowYellowPicture) {
      ShowIfMade(g->adapterWindowYellowPicture);
      ShowIfMade(g->adapterYellowPicture);
      if (g->adapterYellowPicture) record.picture = g->adapterYellowPicture;
      HideIfMade(g->adapterWindowGreenPicture);
      HideIfMade(g->adapterGreenPicture);
      SetTextIfMade(record.verdictLabel, kAdapterCheckFound);
    }
    if (g->adapterCondition == condition) return;
    if (g->adapterWindowYellowPicture) g->adapterCondition = condition;
    const ConditionTexts &texts = kConditionTexts[condition];
    if (texts.verdict) SetTextIfMade(g->adapterVerdictLabel, texts.verdict);
    SetTextIfMade(g->adapterVerdictDetailLabel, texts.detail);
    if (condition == kAdapterUnderpowered) SetTextIfMade(g->batteryStatusLine, texts.detail);
    return;
  }
  if (g->adapterCondition == kAdapterGood) return;
  if (g->adapterWindowYellowPicture) {
    ShowIfMade(g->adapterWindowGreenPicture);
    ShowIfMade(g->adapterGreenPicture);
    if (g->adapterGreenPicture) record.picture = g->adapterGreenPicture;
    HideIfMade(g->adapterWindowYellowPicture);
    HideIfMade(g->adapterYellowPicture);
    SetTextIfMade(g->batteryStatusLine, "");
    SetTextIfMade(g->adapterVerdictLabel, kAdapterDetected);
  }
  g->adapterCondition = kAdapterGood;
  SetTextIfMade(g->adapterVerdictDetailLabel, "");
}

// Reads the adapter again and shows its wattage, serial number, revision and
// condition; nothing before the adapter rows exist. An unknown charger state
// counts as connected.
void UpdateAdapterValues() {
  GetAdapterProperties();
  if (!g->adapterWattageValue) return;
  if (ChargerConnected() == 0) {
    SetAdapterPictCondition(kAdapterNotDetected);
    SetTextIfMade(g->adapterWattageValue, kNotAvailable);
    SetTextIfMade(g->adapterSerialValue, kNotAvailable);
    SetTextIfMade(g->adapterRevisionValue, kNotAvailable);
    return;
  }
  char wattage[kPropertyBufferSize] = "";
  char serial[kPropertyBufferSize] = "";
  char revision[kPropertyBufferSize] = "";
  GetAdapterWattAndSerialNumber(wattage, serial);
  GetAdapterRevision(revision);
  SetTextIfMade(g->adapterWattageValue, wattage);
  SetTextIfMade(g->adapterSerialValue, serial);
  SetTextIfMade(g->adapterRevisionValue, revision);

  const u8 lowWatt = IsLowWatt(wattage) != kAdapterMatches;
  i32 condition;
  if (!IsLatchet2())
    condition = lowWatt ? kAdapterUnderpoweredLatchet : kAdapterLatchet;
  else
    condition = lowWatt ? kAdapterUnderpowered : kAdapterGood;
  SetAdapterPictCondition(condition);
}

// Reads the battery and adapter again and refreshes the battery window: the
// values every time; the pictures, texts and plot when the battery went or
// came back or its result changed.
void UpdateBatteryValues() {
  char status[kResultTextSize];
  char description[kResultTextSize];
  char text[kPropertyBufferSize];
  GetAdapterProperties();
  GetBatteryProperties();
  GetBatteryTexts(status, description);
  UpdateAdapterValues();
  i32 mismatch = kAdapterMatches;
  GetChargerConnectedStr(text, &mismatch);
  SetTextIfMade(g->chargerConnectedValue, text);

  if (!BatteryExists()) {
    SwitchNoBatteryState();
    for (Control ToolState::*value : kNoBatteryValues) SetTextIfMade(g->*value, kNotAvailable);
    // Gone while its result showed: red, and the result is shown afresh on return.
    if (g->batteryResultCode != 0 && g->batteryShownResult != kNoResultShown) {
      if (g->batteryPlot) SetAllRegionsToColor(g->batteryPlot, &cRGB_RedColor);
      g->batteryShownResult = kNoResultShown;
    }
    return;
  }

  GetFCCPercentageStrValue(text);
  SetTextIfMade(g->batteryFccValue, text);
  // Back after a removal: the switch also gives the plot its colours and point.
  SwitchNoBatteryState();
  const u8 locked = BatteryChargeLocked();
  if (!locked && g->batteryShownResult != g->batteryResultCode &&
      ShowResultChange(status, description))
    PlaceBatteryPoint();
  ShowBatteryValues(locked);
}

// The battery window: its verdict lines, the battery's data set in the log,
// the rows (right of the capacity plot when there is a battery), the plot
// with the battery's point, then the first refresh.
void AddBattery_HWConfig(ModulePictureRecord *record, i32 y) {
  char status[kResultTextSize];
  char description[kResultTextSize];
  char text[kPropertyBufferSize];
  GetBatteryTexts(status, description);
  if (g->batteryResultCode != 0) SetTextIfMade(record->verdictDetailLabel, description);
  WriteBatteryDataToLog(0);
  g->batteryVerdictLabel = record->verdictLabel;
  g->batteryVerdictDetailLabel = record->verdictDetailLabel;

  const u8 present = BatteryExists();
  const i32 shift = present ? kPlotShift : 0;
  const i32 plotY = y;
  AddBatteryRow(record, &y, shift, "Battery Serial Number:", 200, 200,
                ShownValue(g->batterySerialNumber));
  for (const LiveRow &row : kLiveRows)
    g->*row.value = AddBatteryRow(record, &y, shift, row.label, row.labelWidth, row.valueWidth, "");
  GetBatteryPropertyStr(text, kBatteryFirmwareVersion);
  AddBatteryRow(record, &y, shift, "Battery Firmware Version:", 230, 230, text);
  const u8 locked = BatteryChargeLocked();
  if (locked) {
    for (i32 i = 0; i < kCellCount; ++i) {
      GetBatteryPropertyStr(text, kCellProperties[i]);
      g->batteryCellVoltageValues[i] =
          AddBatteryRow(record, &y, shift, kCellLabels[i], kCellWidth, kCellWidth, text);
    }
  }

  if (present) {
    PlotSpec &layout = sFCC_capcacityPlot;
    if (g->designCycleCountOverride > 0) {
      layout.xMaximum = g->designCycleCountOverride + kPlotCyclesAbove;
      layout.cycleLimit = g->designCycleCountOverride - 1;
    }
    const i32 origin[2] = {kPlotX, plotY};
    const i32 size[2] = {kPlotWidth, layout.plotHeight};
    g->batteryPlot = AddPlotForBNTF(record->detailWindow, origin, size, &layout, kPlotLabelStyle);
    if (g->batteryPlot && locked)
      SetAllRegionsToColor(g->batteryPlot, &cRGB_RedColor);
    else if (g->batteryPlot && g->batteryResultCode == 0)
      PlaceBatteryPoint();
  }
  UpdateBatteryValues();
}
