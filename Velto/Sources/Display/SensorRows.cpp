// The rows of the sensor window and their per-second refresh. A row is a set
// of text controls in its kind box (positions in box coordinates) and one
// DATA line; the class of a row, worked out from the record's status, its
// failure and its reading, decides what it shows, how its markers look and
// the verdict its line gives.
//
// The special texts a row shows are written into the record's value, so the
// log and the record agree; the reading itself is kept as read.
#include "SensorRows.h"

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "BatteryWindow.h"
#include "CapabilityRules.h"
#include "Colours.h"
#include "DataLines.h"
#include "DetailRows.h"
#include "DeviceLookups.h"
#include "ModelTables.h"
#include "TextFields.h"
#include "UnitHelpers.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kSensor[] = "Sensor";
constexpr char kMainBoard[] = "MLB";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitNone[] = "Unit_n/a";
constexpr char kNotAvailable[] = "n/a";
constexpr char kTemperature[] = "Temperature";

constexpr char kCantRead[] = "Can't Read";
constexpr char kClamshellClosed[] = "Clamshell Closed";
constexpr char kMissing[] = "Missing";
constexpr char kNoBattery[] = "No Battery";

// Host failure codes of the sensor tests.
constexpr u32 kCodeWarning = 0x40000001;
constexpr u32 kCodeSensorOutOfLimits = 0x40000000;
constexpr u32 kCodeSensorReadFailed = 0xC0000008;

// Row classes, as the DATA line writes them.
enum : i32 {
  kClassPassed = 0,
  kClassWarningFailure = 1,
  kClassLimitFailure = 2,
  kClassStuckLight = 3,
  kClassNoBattery = 4,
  kClassOtherFailure = 5,
  kClassSpecial = 7,
  kClassMissing = 8,
  kClassUnreadable = 10,
  kClassBatteryState = 77,
};

// Special statuses of the battery and adapter patching.
enum : i32 {
  kStatusBatteryIssue = -3,
  kStatusNoAdapter = -4,
  kStatusLidClosed = -5,
  kStatusAdapter60W = -6,
  kStatusAdapter45W = -7,
  kStatusLockedBattery = -11,
  kStatusNoBattery = -12,
  kStatusFirstConnector = -100,
  kStatusLowBattery = -101,
};

// The row's layout in its box.
constexpr i32 kLabelHeight = 20;
constexpr i32 kNameX = 8;
constexpr i32 kValueGap = 16;
constexpr i32 kValueWidth = 110;
constexpr i32 kBatteryStateValueWidth = 130;
constexpr i32 kSpecialValueLeft = 10;  // class 7 and 77 rows not accounted
constexpr i32 kNarrowValueLeft = 35;   // statuses -100 and -101
constexpr i32 kClamshellWidening = 28;
constexpr i32 kBatteryWidening = 15;     // statuses -11 and -12
constexpr i32 kConnectorWidening = 100;  // status -100
constexpr i32 kLowBatteryWidening = 75;  // status -101
constexpr i32 kLargeRowHeight = 25;

// Markers: blank 'STAT' controls coloured by their back colour.
constexpr char kMarkerText[] = "     ";
constexpr i32 kMarkerHeight = 15;
constexpr i32 kMarkerWidth = 10;
constexpr i32 kWideMarkerWidth = 15;  // the yellow one behind a status-3 red one
constexpr i32 kLidMarkerWidth = 12;
constexpr i32 kMarkerX = 4;
constexpr i32 kFrontMarkerX = 2;
constexpr i32 kMarkerShift = 8;
constexpr i32 kDoubleMarkerShift = 12;
constexpr i32 kWindowMarkerX = 4;
constexpr i32 kWindowMarkerY = 45;
constexpr i32 kWindowMarkerWidth = 8;

constexpr u32 kTextSize = 256;
constexpr u32 kNumberSize = 16;

bool Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

bool IsLightSensorKey(const char *key) {
  return TextStartsWith(key, "ALSL") || TextStartsWith(key, "ALV0");
}

bool IsDriveBayOffsetKey(const char *key) { return Same(key, "TH0o") || Same(key, "TH0O"); }

// A battery sensor: 'B' second in its key.
bool IsBatteryKey(const char *key) { return key[0] && key[1] == 'B'; }

bool PortableWithoutBattery() { return onAPortable() && !BatteryExists(); }

// -1 (not read) counts as connected, as the readings' refresh counts it.
bool ChargerIsConnected() { return ChargerConnected() != 0; }

// What one row shows and logs.
struct RowValue {
  i32 rowClass;
  const char *shown;  // the value the row shows
  char reading[kTextSize];
  u8 hasRaw;     // the line's third pair carries the reading
  u8 clamshell;  // the row shows the closed lid
};

// A text of the class table, written into the record's value.
const char *StoreValue(SensorRecord *record, const char *text) {
  CopyToField(record->valueText, text);
  return record->valueText;
}

// "<format>" with the simplified reading, written into the record's value.
const char *StoreWithReading(SensorRecord *record, const char *format) {
  char reading[kTextSize];
  SimplifyFraction(record->valueText, reading, sizeof reading);
  gCoreFunction->FormatString(record->valueText, sizeof record->valueText, format, reading);
  return record->valueText;
}

void ClassifyFailedRow(SensorRecord *record, RowValue *value) {
  const bool failed = record->failedValueText[0] != 0;
  if (failed && record->failureCode == kCodeWarning) {
    value->rowClass = kClassWarningFailure;
  } else if (failed && record->failureCode == kCodeSensorOutOfLimits) {
    value->rowClass = kClassLimitFailure;
  } else if (TextStartsWith(record->failedValueText, "300.000") && IsLightSensorKey(record->key)) {
    value->rowClass = kClassStuckLight;
    value->hasRaw = 1;
  } else if (record->failureCode == kCodeSensorReadFailed &&
             Same(record->failedValueText, "-124")) {
    value->rowClass = kClassUnreadable;
    value->shown = kCantRead;
  } else if (PortableWithoutBattery() && IsBatteryKey(record->key)) {
    value->rowClass = kClassNoBattery;
    value->shown = StoreValue(record, kNotAvailable);
  } else {
    value->rowClass = failed ? kClassOtherFailure : kClassPassed;
  }
}

void ClassifySpecialRow(SensorRecord *record, RowValue *value) {
  value->rowClass = kClassSpecial;
  switch (record->testStatus) {
    case kStatusBatteryIssue:
      value->shown = StoreValue(record, g->batteryResultCode == 1 ? kNoBattery : "Battery Issue");
      return;
    case kStatusLockedBattery:
      value->rowClass = kClassBatteryState;
      value->shown = StoreValue(record, "Locked Battery");
      return;
    case kStatusNoBattery:
      value->rowClass = kClassBatteryState;
      value->shown = StoreValue(record, kNoBattery);
      return;
    case kStatusFirstConnector:
      value->rowClass = kClassBatteryState;
      value->shown = StoreWithReading(record, "Not Latchet2 (%s)");
      return;
    case kStatusLowBattery:
      value->rowClass = kClassBatteryState;
      value->shown = StoreWithReading(record, "Low Battery (%s)");
      return;
    case kStatusNoAdapter:
      if (!ChargerIsConnected()) value->shown = StoreValue(record, "No Adapter");
      return;
    case kStatusAdapter60W:
      if (!ChargerIsConnected()) value->shown = StoreValue(record, "Adaper Low: 60W");
      return;
    case kStatusAdapter45W:
      if (!ChargerIsConnected()) value->shown = StoreValue(record, "Adaper Low: 45W");
      return;
    case kStatusLidClosed:
      if (IsClamshellClosed()) {
        value->shown = StoreValue(record, kClamshellClosed);
        value->clamshell = 1;
      }
      return;
    default:
      break;
  }
  if (IsNegativeSensor(record)) {
    value->hasRaw = 1;
    value->shown = StoreValue(record, kCantRead);
    return;
  }
  value->rowClass = kClassPassed;
}

// The row's class and value. The reading is simplified for rows the
// existence check accounted for and kept as stored for the others.
void ClassifyRow(SensorRecord *record, RowValue *value) {
  if (record->accounted)
    SimplifyFraction(record->valueText, value->reading, sizeof value->reading);
  else
    CopyToField(value->reading, record->valueText);
  value->shown = value->reading;
  value->hasRaw = 0;
  value->clamshell = 0;
  if (record->testStatus > 0) {
    ClassifyFailedRow(record, value);
  } else if (IsClamshellAmientReading(record)) {
    value->rowClass = kClassPassed;
    value->shown = StoreValue(record, kClamshellClosed);
    value->clamshell = 1;
  } else {
    ClassifySpecialRow(record, value);
  }
  if (Same(value->shown, kMissing)) value->rowClass = kClassMissing;
}

const char *Verdict(i32 rowClass) {
  switch (rowClass) {
    case kClassPassed:
    case kClassUnreadable:
    case kClassBatteryState:
      return "Passed";
    case kClassSpecial:
      return "Warning";
    case kClassNoBattery:
      return kNoBattery;
    default:
      return "Failed";
  }
}

const char *UnitOf(const char *kindWord, const char *key, i32 rowClass) {
  if (rowClass == kClassSpecial || rowClass == kClassMissing) return kUnitString;
  if (Same(kindWord, kTemperature) && !IsDriveBayOffsetKey(key)) return "Unit_C";
  if (Same(kindWord, "Current") || Same(kindWord, "Power")) return "Unit_A";
  if (Same(kindWord, "Voltage")) return "Unit_V";
  if (IsLightSensorKey(key)) return "Unit_LUX";
  return kUnitNone;
}

// The description without its kind word and the character after it, when
// it begins with the kind word; the key without a description.
const char *LoggedDescription(const SensorRecord *record, const char *kindWord) {
  if (!record->description) return record->key;
  if (!kindWord[0] || !TextStartsWith(record->description, kindWord)) return record->description;
  const char *rest = record->description + gCoreFunction->StringLength(kindWord);
  return rest[0] ? rest + 1 : rest;
}

bool HasBatteryOrAdapterMarker(i32 status) {
  switch (status) {
    case kStatusBatteryIssue:
    case kStatusNoAdapter:
    case kStatusAdapter60W:
    case kStatusAdapter45W:
    case kStatusLockedBattery:
    case kStatusNoBattery:
    case kStatusFirstConnector:
    case kStatusLowBattery:
      return true;
    default:
      return false;
  }
}

Control AddText(Control parent, Font font, i32 x, i32 y, i32 width, i32 height, const char *text) {
  if (!parent) return 0;
  return gCoreFunction->CreateControl(parent, kControlStatic, 0, x, y, width, height, font, text);
}

void AddMarker(Control parent, Font font, i32 x, i32 y, i32 width, u32 colour) {
  const Control marker = AddText(parent, font, x, y, width, kMarkerHeight, kMarkerText);
  if (marker) gCoreFunction->SetControlBackColor(marker, colour);
}

// The yellow marker of the window, made by the first warned row.
void PlaceWindowMarker(Font font) {
  if (g->sensorWindowMarker) return;
  const Control window = g->modulePictures[ePict_Sensor].detailWindow;
  g->sensorWindowMarker = AddText(window, font, kWindowMarkerX, kWindowMarkerY, kWindowMarkerWidth,
                                  kMarkerHeight, kMarkerText);
  if (g->sensorWindowMarker) gCoreFunction->SetControlBackColor(g->sensorWindowMarker, cRGB_Yellow);
}

// The row's status markers at x; returns how far they move the name right.
i32 AddStatusMarkers(Control groupBox, Font font, i32 x, i32 rowY, i32 status) {
  const i32 y = rowY + 1;
  if (status == 2 || status == 3) PlaceWindowMarker(font);
  if (status == 3) {
    AddMarker(groupBox, font, x + kMarkerX, y, kWideMarkerWidth, cRGB_Yellow);
    AddMarker(groupBox, font, x + kFrontMarkerX, y, kMarkerWidth, cRGB_RedColor);
    return kDoubleMarkerShift;
  }
  if (status > 0) {
    AddMarker(groupBox, font, x + kMarkerX, y, kMarkerWidth,
              status == 2 ? cRGB_Yellow : cRGB_RedColor);
    return kMarkerShift;
  }
  if (status == kStatusLidClosed) {
    AddMarker(groupBox, font, x + kFrontMarkerX, y, kLidMarkerWidth, cRGB_Yellow);
    return kMarkerShift;
  }
  if (HasBatteryOrAdapterMarker(status)) {
    AddMarker(groupBox, font, x + kMarkerX, y, kMarkerWidth, cRGB_Yellow);
    return kMarkerShift;
  }
  return 0;
}

i32 ValueWidening(const SensorRecord *record, const RowValue *value) {
  if (value->clamshell) return kClamshellWidening;
  switch (record->testStatus) {
    case kStatusLockedBattery:
    case kStatusNoBattery:
      return kBatteryWidening;
    case kStatusFirstConnector:
      return kConnectorWidening;
    case kStatusLowBattery:
      return kLowBatteryWidening;
    default:
      return 0;
  }
}

// Keeps the row's record and value control for the refresh.
void RegisterRow(SensorRecord *record, Control value, i32 *rowIndex) {
  if (!value) return;
  if (*rowIndex < 0 || *rowIndex >= i32(kSensorWindowRowCount)) {
    gCoreFunction->DebugPrint("Sensor %s: no live row slot, its row is not refreshed\n",
                              record->key);
    return;
  }
  g->sensorRowRecords[*rowIndex] = record;
  g->sensorWindowRows[*rowIndex] = value;
  ++*rowIndex;
}

// The value label; rows the existence check accounted for, except a
// status-3 one, are registered.
void AddValueLabel(Control groupBox, Font font, i32 xOffset, i32 nameWidth, i32 rowY,
                   SensorRecord *record, const RowValue *value, i32 *rowIndex) {
  const i32 status = record->testStatus;
  i32 x = nameWidth + xOffset + kValueGap;
  if (status == kStatusFirstConnector || status == kStatusLowBattery) x -= kNarrowValueLeft;
  const char *failedValue = record->failedValueText;
  if (!record->accounted) {
    i32 width = kValueWidth;
    if (value->rowClass == kClassSpecial || value->rowClass == kClassBatteryState)
      x -= kSpecialValueLeft;
    if (value->rowClass == kClassBatteryState) width = kBatteryStateValueWidth;
    AddText(groupBox, font, x, rowY, width, kLabelHeight, status == 3 ? failedValue : value->shown);
    return;
  }
  if (status == 3) {
    AddText(groupBox, font, x, rowY, kValueWidth, kLabelHeight, failedValue);
    return;
  }
  const i32 widening = ValueWidening(record, value);
  const Control control = AddText(groupBox, font, x - widening, rowY, kValueWidth + widening,
                                  kLabelHeight, value->shown);
  RegisterRow(record, control, rowIndex);
}

void WriteRowLine(const SensorRecord *record, const char *kindWord, const RowValue *value) {
  const char *unit = UnitOf(kindWord, record->key, value->rowClass);
  char rowClass[kNumberSize];
  gCoreFunction->FormatString(rowClass, sizeof rowClass, "%d", value->rowClass);
  const bool unexpectedFailure =
      record->testStatus == 3 &&
      (value->rowClass == kClassWarningFailure || value->rowClass == kClassLimitFailure);
  OutputExtendedLogData(
      kData, kSensor, kNoIndex, kMainBoard, record->key, kUnitString, Verdict(value->rowClass),
      unit, ShownValue(value->shown), value->hasRaw ? unit : kUnitNone,
      value->hasRaw ? ShownValue(value->reading) : kNotAvailable, kUnitString,
      ShownValue(LoggedDescription(record, kindWord)), kUnitString, ShownValue(record->typeText),
      unit, ShownValue(record->failedValueText), kUnitString, "Low Limit", unit,
      ShownValue(record->lowLimitText), kUnitString, "High Limit", unit,
      ShownValue(record->highLimitText), kUnitInt, rowClass,
      unexpectedFailure ? kUnitString : nullptr, unexpectedFailure ? "Unexpected" : nullptr);
}

}  // namespace

// Builds one row of the sensor window in groupBox at (xOffset, *y): its
// markers, name and value labels, and its DATA line; *y moves on by
// rowHeight. A registered row takes the entry *rowIndex of sensorRowRecords
// and sensorWindowRows, which then rises. Without a group box the row has no
// controls and is not registered; its line is still written.
void AddSensorToBox(i32 *y, i32 rowHeight, i32 xOffset, i32, i32 *rowIndex, SensorRecord *record,
                    Control groupBox, const char *kindWord, SensorKindBox *box) {
  if (!y || !rowIndex || !record) return;
  const Font font = rowHeight == kLargeRowHeight ? g->fontSystem16 : g->fontSystem14;
  if (!kindWord) kindWord = "";
  if (IsDriveBayOffsetKey(record->key)) kindWord = kTemperature;
  const i32 nameWidth = box ? box->nameWidth : g->sensorNameWidth;

  const char *place = nullptr;
  StripDescription(&place, record->description);
  char label[kTextSize];
  gCoreFunction->FormatString(label, sizeof label, "%s:", place ? place : record->key);

  RowValue value;
  ClassifyRow(record, &value);

  const i32 shift = AddStatusMarkers(groupBox, font, xOffset, *y, record->testStatus);
  AddText(groupBox, font, xOffset + kNameX + shift, *y, nameWidth, kLabelHeight, label);
  AddValueLabel(groupBox, font, xOffset, nameWidth, *y, record, &value, rowIndex);
  WriteRowLine(record, kindWord, &value);
  *y += rowHeight;
}

// Re-reads the sensors and rewrites the value of every registered row; on a
// portable the battery is read again and the battery window switches to or
// from its no-battery state. Nothing without sensors.
void UpdateSensorSettings() {
  if (g->sensorCount == 0) return;
  UpdateSensorReadings();
  const u8 portable = onAPortable();
  if (portable) {
    GetBatteryProperties();
    SwitchNoBatteryState();
  }
  const bool noBattery = portable && !BatteryExists();
  char reading[kTextSize];
  char text[kTextSize];
  for (u32 i = 0; i < kSensorWindowRowCount; ++i) {
    const SensorRecord *record = g->sensorRowRecords[i];
    const Control control = g->sensorWindowRows[i];
    if (!record || !control) continue;
    SimplifyFraction(record->valueText, reading, sizeof reading);
    const char *shown = reading;
    if (noBattery && IsBatteryKey(record->key) &&
        (record->failedValueText[0] || record->valueText[0] == '-')) {
      shown = kNotAvailable;
    } else if (IsNegativeSensor(record)) {
      shown = kCantRead;
    } else if (IsClamshellAmientReading(record)) {
      shown = kClamshellClosed;
    } else if (record->testStatus == kStatusLockedBattery) {
      shown = "Locked Battery";
    } else if (record->testStatus == kStatusNoBattery) {
      shown = kNoBattery;
    } else if (record->testStatus == kStatusFirstConnector) {
      gCoreFunction->FormatString(text, sizeof text, "Not Latchet2 (%s)", reading);
      shown = text;
    } else if (record->testStatus == kStatusLowBattery) {
      gCoreFunction->FormatString(text, sizeof text, "Low Battery (%s)", reading);
      shown = text;
    }
    gCoreFunction->SetControlText(control, shown);
  }
}

bool IsClamshellAmientReading(const SensorRecord *record) {
  return record && TextStartsWith(record->valueText, "300.000") && onAPortable() &&
         g->displays[0].clamshellClosed && IsLightSensorKey(record->key);
}

bool IsNegativeSensor(const SensorRecord *record) {
  if (!record || !TextStartsWith(record->valueText, "-124")) return false;
  const char *key = record->key;
  if (Same(key, "MO_X") || IsDriveBayOffsetKey(key)) return false;
  if (BoardInBoardList(kNegativeSensorBoards) && (Same(key, "TH1R") || Same(key, "TCXr")))
    return false;
  return true;
}

void SimplifyFraction(const char *source, char *destination, u32 destinationSize) {
  if (!destination || destinationSize == 0) return;
  CopyToField(destination, destinationSize, source);
  if (Same(destination, kNotAvailable)) return;
  u64 length = gCoreFunction->StringLength(destination);
  bool hasPoint = false;
  for (u64 i = 0; i < length && !hasPoint; ++i) hasPoint = destination[i] == '.';
  if (!hasPoint) return;
  while (length > 0 && destination[length - 1] == '0') destination[--length] = 0;
  if (length > 0 && destination[length - 1] == '.') destination[--length] = 0;
}

void StripDescription(const char **result, const char *description) {
  if (!result) return;
  *result = description;
  if (!description) return;
  const u64 length = gCoreFunction->StringLength(description);
  for (u64 i = 0; i < length; ++i) {
    if (description[i] != '-') continue;
    // Three characters past the '-' must stand inside the text.
    if (length - i - 1 >= 3) *result = description + i + 3;
    return;
  }
}
