// Row builders of the fan, adapter, Ethernet, USB input, display and optical
// drive windows, and the DATA lines of the SD board and Bluetooth. Each row is
// a text control made at the builder's running y; each DATA line goes out
// whether or not the window exists, so the log holds the whole configuration
// even when the host made no window.
//
// The host copies a control's text at creation, so one buffer serves every
// row in turn. A count beyond its array's capacity is read as the capacity.
#include "ConfigurationRows.h"

#include "AdapterWattage.h"
#include "BatteryValues.h"
#include "CapabilityRules.h"
#include "DataLines.h"
#include "DataLog.h"
#include "DetailRows.h"
#include "DeviceLookups.h"
#include "LiveWindows.h"
#include "ModelTables.h"
#include "TextFields.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kMainBoard[] = "MLB";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitRpm[] = "Unit_RPM";
constexpr char kUnitWatt[] = "Unit_W";

// Host failure codes of a fan speed below its low limit and above its high one.
constexpr u32 kFanBelowLowLimit = 0x40000002;
constexpr u32 kFanAboveHighLimit = 0x40000003;

// Left edge of the count rows and of the failure marker.
constexpr i32 kCountX = 16;
constexpr i32 kMarkerX = 4;
constexpr i32 kDriveMarkerX = 16;
constexpr i32 kHeadHeight = 30;

// ---- Fans
constexpr char kFan[] = "Fan";
constexpr i32 kFanLabelX = 32;
constexpr i32 kFanValueX = 216;
constexpr i32 kFanLabelWidth = 168;
constexpr i32 kFanValueWidth = 200;
constexpr i32 kFanColumnShift = 50;  // TarNex models and the listed board

// ---- Adapter
constexpr char kAdapter[] = "Adapter";
constexpr i32 kAdapterLabelWidth = 180;
constexpr i32 kAdapterValueX = 205;
constexpr i32 kAdapterValueWidth = 200;
constexpr u32 kAdapterTextSize = 256;

// ---- Ethernet
constexpr char kEthernet[] = "Ethernet";
constexpr i32 kEthernetLocationX = 32;
constexpr i32 kEthernetAddressX = 196;
constexpr i32 kEthernetModelX = 391;

// ---- USB input
constexpr char kUsbInput[] = "Orlim USB Input Devices";
constexpr i32 kUsbCountX = 300;
constexpr i32 kUsbCountWidth = 50;
constexpr i32 kUsbLabelWidth = 300;

// ---- Displays
constexpr char kDisplays[] = "Displays";
constexpr char kDisplayLocation[] = "LCD";
constexpr i32 kDisplayLabelX = 24;
constexpr i32 kDisplayValueX = 220;
constexpr i32 kDisplayLabelWidth = 200;
constexpr i32 kDisplayValueWidth = 250;
constexpr i32 kDisplayPairShift = 20;  // detail rows under a head row
constexpr u32 kNumberTextSize = 16;

struct DisplayRow {
  const char *label;  // the row's label
  const char *key;    // its DATA key
  char (DisplayRecord::*value)[256];
};
constexpr DisplayRow kDisplayRows[] = {
    {"Vendor:", "Vendor", &DisplayRecord::vendor},
    {"Model:", "Model", &DisplayRecord::model},
    {"Manufacture Year:", "Manufacture Year", &DisplayRecord::year},
    {"Manufacture Week:", "Manufacture Week", &DisplayRecord::week},
    {"EDID Checksum:", "EDID Checksum", &DisplayRecord::edidChecksum},
};

// ---- Optical drives
constexpr char kOpticalDrives[] = "Optical Drives";
constexpr char kOpticalDrive[] = "Optical Drive";
constexpr i32 kDriveLocationX = 32;
constexpr i32 kDriveTypeX = 196;
constexpr i32 kDriveVendorX = 296;
constexpr i32 kDriveModelX = 446;

// ---- SD board
constexpr char kSdBoard[] = "SD Board";
constexpr char kSdOnCard[] = "Card";

u32 InUse(u32 count, u32 capacity) { return count < capacity ? count : capacity; }

// A record of fans, as against a placeholder of the existence check.
bool IsMachineFan(const FanRecord *fan) {
  const u64 at = reinterpret_cast<u64>(fan);
  const u64 first = reinterpret_cast<u64>(&g->fans[0]);
  return at >= first && at < first + sizeof g->fans;
}

void StoreFanSpeedValue(i32 index, Control value) {
  if (index < 0 || index >= i32(kFanSpeedValueCount)) {
    gCoreFunction->DebugPrint("Fan %d: no live speed slot, its row is not refreshed\n", index);
    return;
  }
  g->fanSpeedValues[index] = value;
}

void WriteFanLine(const FanRecord *fan, i32 index, const char *label) {
  if (fan->testStatus <= 0) {
    OutputShortExtendedLogData(kData, kFan, index, kMainBoard, "Speed", kUnitRpm, fan->speedText,
                               kUnitString, label, nullptr, nullptr);
    return;
  }
  const char *failedValue = ShownValue(fan->failedValueText);
  const char *minimum = ShownValue(fan->minSpeedText);
  const char *maximum = ShownValue(fan->maxSpeedText);
  if (fan->failedValueText[0] && fan->failureCode == kFanBelowLowLimit) {
    OutputLogData_4Fields(kData, kFan, index, kMainBoard, "Low Limit Failure", kUnitRpm,
                          fan->speedText, kUnitString, label, kUnitRpm, failedValue, kUnitRpm,
                          minimum);
  } else if (fan->failedValueText[0] && fan->failureCode == kFanAboveHighLimit) {
    OutputLogData_4Fields(kData, kFan, index, kMainBoard, "High Limit Failure", kUnitRpm,
                          fan->speedText, kUnitString, label, kUnitRpm, failedValue, kUnitRpm,
                          maximum);
  } else {
    OutputLogData_5Fields(kData, kFan, index, kMainBoard, "Failure", kUnitRpm, fan->speedText,
                          kUnitString, label, kUnitRpm, failedValue, kUnitRpm, minimum, kUnitRpm,
                          maximum);
  }
}

// A label row at (16, y) 180 x 20 and its empty value at (205, y); y moves on.
Control AddAdapterRow(const ModulePictureRecord *record, i32 *y, const char *label) {
  AddRowText(record, kCountX, *y, kAdapterLabelWidth, kRowHeight, label);
  const Control value = AddRowText(record, kAdapterValueX, *y, kAdapterValueWidth, kRowHeight, "");
  *y += kRowStep;
  return value;
}

}  // namespace

// Writes the SD board's model, firmware version and serial number as read,
// located "MLB" when onLogicBoard is set, else "Card"; nothing without a
// reader or on a board whose reader is not on the logic board. The lines
// also go to the capture buffer.
void OutputSDCardHeader(u8 onLogicBoard) {
  const SdCardReaderRecord &reader = g->sdCardReader;
  if (!reader.present || !shouldHaveMLB_SDCard()) return;
  g->logCaptureMode = kLogCaptureAndWrite;
  const char *location = onLogicBoard ? kMainBoard : kSdOnCard;
  OutputStandardLogData(kData, kSdBoard, 0, location, "Model", kUnitString, reader.model);
  OutputStandardLogData(kData, kSdBoard, 0, location, "Firmware Version", kUnitString,
                        reader.firmwareVersion);
  OutputStandardLogData(kData, kSdBoard, 0, location, "Serial Number", kUnitString,
                        reader.usbSerialNumber);
  g->logCaptureMode = kLogCaptureOff;
}

// The fan window: the fan count, the column heads when the machine has fans,
// then the missing, the unexpected and the accounted machine fans, each list
// indexed from 0. The state is not used.
void AddFan_HWConfig(ModulePictureRecord *record, i32 y, i32) {
  UpdateFanReadings();
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of Fans: %d",
                              i32(g->fanCount));
  AddRowText(record, kCountX, y, 250, kRowHeight, g->textBuffer);
  y += 30;
  OutputStandardLogDataInt(kData, kFan, kNoIndex, kMainBoard, "Number Of Fans", kUnitInt,
                           i32(g->fanCount));

  const i32 shift =
      (ModelInFamily("TarNex") || BoardInBoardList(kFanColumnBoards)) ? kFanColumnShift : 0;
  if (g->fanCount != 0) {
    AddRowText(record, kFanLabelX, y, 200, kHeadHeight, "Location\n-----------");
    AddRowText(record, kFanValueX + shift, y, 230, kHeadHeight, "Speed (RPM)\n----------------");
    y += 45;
  }
  const u32 missing = InUse(g->missingFanCount, kFanCheckListSize);
  for (u32 i = 0; i < missing; ++i) AddFanEntry(&g->missingFans[i], i32(i), record, &y, shift);
  const u32 unexpected = InUse(g->unexpectedFanCount, kFanCheckListSize);
  for (u32 i = 0; i < unexpected; ++i)
    AddFanEntry(&g->unexpectedFans[i], i32(i), record, &y, shift);
  const u32 fans = InUse(g->fanCount, kMaxFans);
  for (u32 i = 0; i < fans; ++i) AddFanEntry(&g->fans[i], i32(i), record, &y, shift);
}

// One fan's DATA line and row at *y; *y moves down 25. A machine fan the
// existence check did not account is skipped: its placeholder stands for it.
// Only an accounted fan's value control is kept for the live refresh.
void AddFanEntry(FanRecord *fan, i32 index, ModulePictureRecord *record, i32 *y, i32 columnShift) {
  if (IsMachineFan(fan) && !fan->accounted) return;
  const char *label = RowLabel(fan->description, fan->location);
  if (fan->testStatus > 0) AddFailureMarker(record, kMarkerX, *y);
  WriteFanLine(fan, index, label);
  AddRowText(record, kFanLabelX, *y, kFanLabelWidth + columnShift, kRowHeight, label);
  const Control value =
      AddRowText(record, kFanValueX + columnShift, *y, kFanValueWidth, kRowHeight, fan->speedText);
  if (fan->accounted) StoreFanSpeedValue(index, value);
  *y += kRowStep;
}

// The Bluetooth firmware version as a DATA line; no row.
void AddBluetooth_HWConfig(ModulePictureRecord *, i32) {
  OutputStandardLogData(kData, "Bluetooth", kNoIndex, kMainBoard, "Firmware Version", kUnitString,
                        ShownValue(g->bluetoothVersion));
}

// The adapter window: wattage, serial number and revision rows, whose values
// the live refresh fills, and their DATA lines, each ending with the charger
// connection state.
void AddAdapter_HWConfig(ModulePictureRecord *record, i32 y) {
  g->adapterVerdictLabel = record->verdictLabel;
  g->adapterVerdictDetailLabel = record->verdictDetailLabel;
  g->adapterWattageValue = AddAdapterRow(record, &y, "Charger Wattage:");
  g->adapterSerialValue = AddAdapterRow(record, &y, "Charger Serial Number:");
  g->adapterRevisionValue = AddAdapterRow(record, &y, "Charger Revision:");
  UpdateAdapterValues();

  const i32 connected = ChargerConnected();
  char wattage[kAdapterTextSize] = "";
  char serial[kAdapterTextSize] = "";
  char revision[kAdapterTextSize] = "";
  if (connected != 0) {
    GetAdapterWattAndSerialNumber(wattage, serial);
    GetAdapterRevision(revision);
  }
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%d", connected);
  OutputShortExtendedLogData(kData, kAdapter, kNoIndex, "", "Wattage", kUnitWatt,
                             ShownValue(wattage), kUnitWatt, g->scratchText, nullptr, nullptr);
  OutputShortExtendedLogData(kData, kAdapter, kNoIndex, "", "Serial Number", kUnitString,
                             ShownValue(serial), kUnitString, g->scratchText, nullptr, nullptr);
  OutputShortExtendedLogData(kData, kAdapter, kNoIndex, "", "Revision", kUnitString,
                             ShownValue(revision), kUnitString, g->scratchText, nullptr, nullptr);
}

// The Ethernet window: IP address and controller count, the column heads,
// then one row per controller with its DATA lines. The state is not used.
void AddEthernet_HWConfig(ModulePictureRecord *record, i32 y, i32) {
  const char *ipAddress = ShownValue(g->ipAddress);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "IP Address: %s", ipAddress);
  AddRowText(record, kCountX, y, 400, kRowHeight, g->textBuffer);
  y += 35;
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                              "Number Of Ethernet Controllers: %d", i32(g->ethernetCount));
  AddRowText(record, kCountX, y, 400, kRowHeight, g->textBuffer);
  y += 60;
  OutputStandardLogDataInt(kData, kEthernet, kNoIndex, kMainBoard, "Number Of Ethernet Controllers",
                           kUnitInt, i32(g->ethernetCount));
  OutputStandardLogData(kData, kEthernet, kNoIndex, kMainBoard, "IP Address", kUnitString,
                        ipAddress);

  AddRowText(record, kEthernetLocationX, y, 240, kHeadHeight, "Location\n-------------------");
  AddRowText(record, kEthernetAddressX, y, 320, kHeadHeight, "MAC Address\n-------------------");
  AddRowText(record, kEthernetModelX, y, 140, kHeadHeight, "Model\n-----------");
  y += 45;

  const u32 count = InUse(g->ethernetCount, kMaxEthernetControllers);
  for (u32 i = 0; i < count; ++i) {
    const EthernetRecord &controller = g->ethernetControllers[i];
    const char *label = RowLabel(controller.description, controller.location);
    if (controller.testStatus > 0) AddFailureMarker(record, kMarkerX, y);
    AddRowText(record, kEthernetLocationX, y, 250, kRowHeight, label);
    AddRowText(record, kEthernetAddressX, y, 300, kRowHeight, controller.hardwareAddress);
    AddRowText(record, kEthernetModelX, y, 300, kRowHeight, controller.model);
    y += kRowStep;
    OutputShortExtendedLogData(kData, kEthernet, i32(i), controller.location, "MAC Address",
                               kUnitString, controller.hardwareAddress, kUnitString, label, nullptr,
                               nullptr);
    OutputStandardLogData(kData, kEthernet, i32(i), controller.location, "Model", kUnitString,
                          controller.model);
    OutputStandardLogData(kData, kEthernet, i32(i), controller.location, "Vendor", kUnitString,
                          controller.vendor);
  }
}

// The USB input window: keyboard and mouse counts with their DATA lines, the
// lines of every mouse and trackpad, and on a portable the trackpad line
// above an empty first row; a portable without a keyboard gets the marker.
void AddOrlimUSBDevices_HWConfig(ModulePictureRecord *record, i32 y) {
  const u8 portable = onAPortable();
  if (portable) {
    y += kRowStep;
    OutputStandardLogData(kData, kUsbInput, kNoIndex, kMainBoard, "Trackpad Detected", kUnitString,
                          g->hasTrackpad ? "YES" : "NO");
  }

  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%d", i32(g->keyboardCount));
  OutputStandardLogData(kData, kUsbInput, kNoIndex, "", "Number Of Keyboards", kUnitInt,
                        g->scratchText);
  AddRowText(record, kUsbCountX, y, kUsbCountWidth, kRowHeight, g->scratchText);
  AddRowText(record, kCountX, y, kUsbLabelWidth, kRowHeight, "Number Of Orlim USB Keyboards:");
  if (portable && g->keyboardCount == 0) AddFailureMarker(record, kMarkerX, y);
  y += kRowStep;

  OutputStandardLogDataInt(kData, kUsbInput, kNoIndex, "", "Number Of Mice", kUnitInt,
                           i32(g->mouseCount));
  const u32 count = InUse(g->pointerDeviceCount, kMaxPointerDevices);
  for (u32 i = 0; i < count; ++i) {
    const PointerDeviceRecord &device = g->pointerDevices[i];
    if (gCoreFunction->CompareStrings(device.type, "Mouse") != 0 &&
        gCoreFunction->CompareStrings(device.type, "Trackpad") != 0)
      continue;
    OutputStandardLogData(kData, kUsbInput, i32(i), device.type, "Vendor", kUnitString,
                          device.vendor);
    OutputStandardLogData(kData, kUsbInput, i32(i), device.type, "Model", kUnitString,
                          device.model);
    OutputStandardLogData(kData, kUsbInput, i32(i), device.type, "Firmware Version", kUnitString,
                          device.firmwareVersion);
    OutputStandardLogData(kData, kUsbInput, i32(i), device.type, "Version", kUnitString,
                          device.version);
  }

  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%d", i32(g->mouseCount));
  AddRowText(record, kUsbCountX, y, kUsbCountWidth, kRowHeight, g->scratchText);
  AddRowText(record, kCountX, y, kUsbLabelWidth, kRowHeight, "Number Of Orlim USB Mice:");
}

// The display window: the display count and screen size lines, then per
// display five rows and its DATA lines. With exactly two displays each gets
// a head row of its location, first letter capitalised, and its rows move
// 20 pixels right; the DATA lines keep the location as probed.
void AddDisplay_HWConfig(ModulePictureRecord *record, i32 y) {
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of Displays: %d",
                              i32(g->displayCount));
  AddRowText(record, kCountX, y, 250, kRowHeight, g->textBuffer);
  y += 30;
  OutputStandardLogDataInt(kData, kDisplays, kNoIndex, kDisplayLocation, "Number Of Displays",
                           kUnitInt, i32(g->displayCount));
  char width[kNumberTextSize];
  char height[kNumberTextSize];
  gCoreFunction->FormatString(width, sizeof width, "%d", i32(g->screenWidth));
  gCoreFunction->FormatString(height, sizeof height, "%d", i32(g->screenHeight));
  OutputShortExtendedLogData(kData, kDisplays, kNoIndex, kDisplayLocation, "Width x Height",
                             kUnitInt, width, kUnitInt, height, nullptr, nullptr);

  const u8 portable = onAPortable();
  const u32 count = InUse(g->displayCount, kMaxDisplays);
  i32 shift = 0;
  for (u32 i = 0; i < count; ++i) {
    const DisplayRecord &display = g->displays[i];
    if (g->displayCount == 2) {
      char head[sizeof display.location];
      CopyToField(head, display.location);
      if (head[0] >= 'a' && head[0] <= 'z') head[0] = char(head[0] - 'a' + 'A');
      AddRowText(record, kDisplayLabelX, y, 250, kRowHeight, head);
      shift = kDisplayPairShift;
      y += kRowStep;
    }
    for (const DisplayRow &row : kDisplayRows) {
      AddRowText(record, kDisplayLabelX + shift, y, kDisplayLabelWidth, kRowHeight, row.label);
      AddRowText(record, kDisplayValueX + shift, y, kDisplayValueWidth, kRowHeight,
                 display.*row.value);
      y += kRowStep;
    }
    y += kRowStep;

    if (portable)
      OutputStandardLogData(kData, kDisplays, i32(i), display.location, "Is Clamshell Closed",
                            kUnitString, display.clamshellText);
    for (const DisplayRow &row : kDisplayRows)
      OutputStandardLogData(kData, kDisplays, i32(i), display.location, row.key, kUnitString,
                            display.*row.value);
    OutputStandardLogData(kData, kDisplays, i32(i), display.location, "LCD Serial Number",
                          kUnitString, display.serialNumber);
  }
}

// The optical drive window: the drive count, and when there are drives the
// column heads and one row per drive with its DATA lines. The state is not
// used.
void AddOpticalDrive_HWConfig(ModulePictureRecord *record, i32 y, i32) {
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of Optical Drives: %d",
                              i32(g->opticalDriveCount));
  AddRowText(record, kCountX, y, 350, kRowHeight, g->textBuffer);
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%d",
                              i32(g->opticalDriveCount));
  OutputShortExtendedLogData(kData, kOpticalDrives, kNoIndex, kMainBoard,
                             "Number Of Optical Drives", kUnitInt, g->scratchText, kUnitInt, "1",
                             nullptr, nullptr);
  if (g->opticalDriveCount == 0) return;

  y += 30;
  AddRowText(record, kDriveLocationX, y, 240, kHeadHeight, "Drive Location\n-------------------");
  AddRowText(record, kDriveVendorX, y, 140, kHeadHeight, "Vendor\n-----------");
  AddRowText(record, kDriveModelX, y, 140, kHeadHeight, "Model\n--------");
  AddRowText(record, kDriveTypeX, y, 140, kHeadHeight, "Type\n--------");
  y += 40;

  const u32 count = InUse(g->opticalDriveCount, kMaxOpticalDrives);
  for (u32 i = 0; i < count; ++i) {
    const DriveRecord &drive = g->opticalDrives[i];
    const char *label = RowLabel(drive.description, drive.location);
    const char *type = ShownValue(drive.mediumType);
    const char *vendor = ShownValue(drive.vendor);
    const char *model = ShownValue(drive.model);
    if (drive.testStatus > 0) AddFailureMarker(record, kDriveMarkerX, y);
    AddRowText(record, kDriveLocationX, y, 150, kRowHeight, label);
    AddRowText(record, kDriveTypeX, y, 200, kRowHeight, type);
    AddRowText(record, kDriveVendorX, y, 320, kRowHeight, vendor);
    AddRowText(record, kDriveModelX, y, 320, kRowHeight, model);
    y += kRowStep;
    OutputShortExtendedLogData(kData, kOpticalDrive, i32(i), drive.location, "Type", kUnitString,
                               type, kUnitString, ShownValue(label), nullptr, nullptr);
    OutputStandardLogData(kData, kOpticalDrive, i32(i), drive.location, "Serial Number",
                          kUnitString, ShownValue(drive.serialNumber));
    OutputShortExtendedLogData(kData, kOpticalDrive, i32(i), drive.location, "Model", kUnitString,
                               model, kUnitString, ShownValue(label), nullptr, nullptr);
    OutputStandardLogData(kData, kOpticalDrive, i32(i), drive.location, "Vendor", kUnitString,
                          vendor);
  }
}

void AddKeyBoard_HWConfig(ModulePictureRecord *, i32) {}

void CommonDataOutput_noResults() {}
