// Detail windows of the module pictures, the hardware and firmware panels of
// the right-hand column with the Hardware and Firmware Specifications
// windows, and the logic-board and SD-board rows.
//
// A window or panel the host does not make is asked for once more; without
// it none of its controls is made (with no parent they would land on the
// main screen), but its row builder still runs for its DATA lines.
#include "DetailWindows.h"

#include "BatteryValues.h"
#include "CapabilityRules.h"
#include "Colours.h"
#include "ConfigurationRows.h"
#include "DefaultButton.h"
#include "DetailRows.h"
#include "GpuProcessorRows.h"
#include "HardDriveRows.h"
#include "LiveWindows.h"
#include "LogicBoardLines.h"
#include "MarketingNames.h"
#include "MemoryRows.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ProcessorSpeedText.h"
#include "SensorWindow.h"
#include "ServicePlanNames.h"
#include "StatusWindow.h"
#include "SystemControl.h"
#include "TextFields.h"

namespace {

constexpr u32 kWindowFlags = 0x80000000;
constexpr char kResources[] = "Velto.dmod\\Contents\\Resources";

// ---- Detail windows
constexpr i32 kDetailWidth = 600;
constexpr i32 kDetailHeight = 210;
constexpr i32 kFirstRowY = 82;
constexpr i32 kSmallPictureFromRight = 97;
constexpr i32 kSmallPictureY = 16;
constexpr i32 kSmallPictureWidth = 81;
constexpr i32 kSmallPictureHeight = 84;
constexpr i32 kLabelX = 16;
constexpr i32 kVerdictY = 20;
constexpr i32 kVerdictHeight = 40;
constexpr i32 kVerdictDetailY = 45;
constexpr i32 kLowVerdictDetailY = 60;  // adapter and logic board
constexpr i32 kVerdictDetailLess = 129;
constexpr i32 kBatteryStatusY = 70;
constexpr i32 kBatteryStatusStep = 25;
constexpr i32 kSeparatorAbove = 16;
constexpr i32 kSeparatorHeight = 4;
constexpr i32 kSeparatorLess = 48;       // with the icon width
constexpr i32 kSeparatorStepLow = 40;    // adapter and logic board
constexpr i32 kSeparatorStepShort = 28;  // battery; sensors on a portable without battery
constexpr i32 kFullHeightRowLift = 10;
constexpr i32 kCloseButtonFromBottom = 60;
constexpr i32 kCloseButtonFromRight = 98;
constexpr i32 kButtonWidth = 82;
constexpr i32 kButtonHeight = 28;
constexpr i32 kScreenHeightLess = 40;  // a full-height window leaves this much
constexpr i32 kScreenWidthLess = 64;   // and a full-width sensor window this much

// A drive-check board's drive window in a state above 3 holds a second drive.
constexpr i32 kSecondDriveRoom = 380;
constexpr i32 kLongVendorLength = 14;

// The sensor window.
constexpr i32 kSensorRowStep = 25;
constexpr i32 kDenseSensorRowStep = 20;
constexpr u32 kDenseSensorCount = 40;
constexpr i32 kDenseScreenHeight = 900;
constexpr u32 kFullScreenSensorRows = 60;
constexpr i32 kNoSensorsWidth = 656;
constexpr i32 kNoSensorsHeight = 200;
constexpr i32 kNoRowsWidth = 312;
constexpr i32 kSensorBoxLess = 142;
constexpr i32 kSensorBoxesMargin = 112;

// Pictures whose window has the separator under its verdict lines.
constexpr i32 kSeparatorPictures[] = {
    ePict_USBInput, ePict_Sensor,     ePict_Processor, ePict_OpticalDrive, ePict_HardDrive,
    ePict_Memory,   ePict_LogicBoard, ePict_GPU,       ePict_FanMotor,     ePict_Battery,
    ePict_Adapter,  ePict_Display,    ePict_Ethernet,  ePict_SDCard,
};

// ---- Panels and the Hardware and Firmware Specifications windows
constexpr i32 kPanelLineY = 55;
constexpr i32 kLargePanelLineY = 45;
constexpr i32 kPanelLineStep = 21;
constexpr i32 kPanelValueX = 250;
constexpr i32 kPanelValueWidth = 400;
constexpr i32 kPanelValueHeight = 20;
constexpr i32 kLargeModelWidth = 300;
constexpr i32 kLargeModelHeight = 40;
constexpr i32 kLargeModelExtra = 16;
constexpr i32 kFirmwarePanelDown = 226;
constexpr i32 kSmallScreenLift = 30;
constexpr i32 kStatusWindowDown = 151;
constexpr i32 kConfigWindowBelowStatus = 194;
constexpr char kNoSheltraName[] = "Sheltra name not found";

constexpr i32 kHwWindowWidth = 900;
constexpr i32 kHwWindowWideWidth = 1000;
constexpr u64 kLongSerialLength = 13;
constexpr i32 kHwWindowHeight = 400;
constexpr i32 kHwButtonFromBottom = 44;
constexpr i32 kSerialX = 16;
constexpr i32 kSerialY = 36;
constexpr i32 kBarcodeOffset = 384;
constexpr i32 kFwWindowNarrower = 400;
constexpr i32 kFwWindowHeight = 300;
constexpr i32 kFwButtonY = 256;
constexpr u32 kSpecWindowFailurePauseMs = 10000;

// The firmware lines.
constexpr i32 kFirmwareWindowLineY = 16;
constexpr i32 kFirmwareWindowLineStep = 21;
constexpr i32 kFirmwareWindowValueX = 170;
constexpr i32 kFirmwareIconFromValue = 200;  // in the panel
constexpr i32 kTooOldShift = 22;             // room for the icon in the window
constexpr i32 kIconSize = 18;
constexpr i32 kBootRomLabelWidth = 160;
constexpr i32 kHcuLabelWidth = 130;
constexpr i32 kFirmwareValueWidth = 400;

// ---- Logic-board and SD-board rows
constexpr i32 kRowLabelX = 16;
constexpr i32 kRowValueX = 320;
constexpr char kShortReaderModel[] = "PelmarVI";  // shows its model only
constexpr u64 kShortReaderModelLength = 8;

bool HasSeparator(i32 id) {
  for (i32 shown : kSeparatorPictures)
    if (shown == id) return true;
  return false;
}

// The window's rectangle, centred on the screen, cut to the screen and
// never left of or above it.
void PlaceWindow(ModulePictureRecord *record, i32 width, i32 height) {
  const i32 screenWidth = i32(g->screenWidth), screenHeight = i32(g->screenHeight);
  if (width > screenWidth) width = screenWidth;
  if (height > screenHeight) height = screenHeight;
  record->detailWindowWidth = width;
  record->detailWindowHeight = height;
  record->detailWindowX = (screenWidth - width) / 2;
  record->detailWindowY = (screenHeight - height) / 2;
  if (record->detailWindowX < 0) record->detailWindowX = 0;
  if (record->detailWindowY < 0) record->detailWindowY = 0;
}

// The hidden Specifications window of a panel, white, titled by its record.
Control CreateSpecificationWindow(ModulePictureRecord *record, i32 id) {
  return CreateControlOnceMore(0, kControlWindow, kWindowFlags, record->detailWindowX,
                               record->detailWindowY, record->detailWindowWidth,
                               record->detailWindowHeight, 0, g->moduleNames[id]);
}

// The window's size and its first row's y by picture id, before the sensor
// rule and the screen's limits.
void ModuleWindowSize(i32 id, i32 state, i32 *width, i32 *height, i32 *rowY) {
  i32 w = kDetailWidth, h = kDetailHeight;
  switch (id) {
    case ePict_Processor:
      w += 420;
      h += 50;
      break;
    case ePict_OpticalDrive:
      w += 150;
      h += 10 * i32(g->opticalDriveCount) + 50;
      break;
    case ePict_HardDrive:
      w += 400;
      h += 10 * i32(g->hardDriveCount) + 50;
      if (BoardInBoardList(kDriveCheckBoards) && state > 3) {
        h += kSecondDriveRoom;
        *rowY += kSecondDriveRoom;
      }
      break;
    case ePict_Memory:
      w += 170;
      if (g->memoryModuleCount > 0 &&
          gCoreFunction->StringLength(g->memoryModules[0].vendor) > u64(kLongVendorLength))
        w += 150;
      h += g->memoryModuleCount > 2 ? 25 * i32(g->memoryModuleCount) + 125 : 150;
      break;
    case ePict_LogicBoard:
      w += 100;
      h += 120;
      if (g->sdCardReader.present && shouldHaveMLB_SDCard()) h += 130;
      break;
    case ePict_GPU:
      w += 300;
      h += 20 * i32(g->gpuCount) + 50;
      break;
    case ePict_FanMotor:
      h += 36 * i32(g->fanCount + g->missingFanCount + g->unexpectedFanCount);
      break;
    case ePict_Bluetooth:
      w += 100;
      break;
    case ePict_Battery:
      w += 340;
      h += 370;
      break;
    case ePict_Adapter:
      w += 316;
      h += 24;
      break;
    case ePict_Display:
      if (BoardInBoardList(kDisplayWidthBoards)) w += 40;
      h += 90 * i32(g->displayCount);
      if (g->displayCount == 2) h += 50;
      break;
    case ePict_Ethernet:
      w += 100;
      h += 25 * i32(g->ethernetCount) + 82;
      break;
    case ePict_SDCard:
      w += 100;
      break;
    default:
      break;
  }
  *width = w;
  *height = h;
}

// The row builder of the picture's module.
void AddModuleRows(ModulePictureRecord *record, i32 id, i32 rowY, i32 rowStep, i32 state) {
  switch (id) {
    case ePict_USBInput:
      AddOrlimUSBDevices_HWConfig(record, rowY);
      break;
    case ePict_Sensor:
      AddSensorHWConfig(record, rowY, rowStep, state);
      break;
    case ePict_Processor:
      AddProcessorHWConfig(record, rowY, state);
      break;
    case ePict_OpticalDrive:
      AddOpticalDrive_HWConfig(record, rowY, state);
      break;
    case ePict_HardDrive:
      AddHardDrive_HWConfig(record, rowY, state, 0);
      break;
    case ePict_Memory:
      AddMemory_HWConfig(record, rowY, state, 0);
      break;
    case ePict_LogicBoard:
      AddLogicBoard_HWConfig(record, rowY, state);
      break;
    case ePict_GPU:
      AddGPU_HWConfig(record, rowY, state);
      break;
    case ePict_FanMotor:
      AddFan_HWConfig(record, rowY, state);
      break;
    case ePict_Bluetooth:
      AddBluetooth_HWConfig(record, rowY);
      break;
    case ePict_Battery:
      AddBattery_HWConfig(record, rowY);
      break;
    case ePict_Adapter:
      AddAdapter_HWConfig(record, rowY);
      break;
    case ePict_Display:
      AddDisplay_HWConfig(record, rowY);
      break;
    case ePict_Ethernet:
      AddEthernet_HWConfig(record, rowY, state);
      break;
    case ePict_SDCard:
      AddSDCard_HWConfig(record, rowY, state, shouldHaveMLB_SDCard() ? 0 : 1);
      break;
    default:
      break;
  }
}

// A label and its value on one row of the record's window; y moves a row down.
void AddLabelledRow(const ModulePictureRecord *record, i32 *y, const char *label, i32 labelWidth,
                    const char *value, i32 valueWidth) {
  AddRowText(record, kRowLabelX, *y, labelWidth, kRowHeight, label);
  AddRowText(record, kRowValueX, *y, valueWidth, kRowHeight, value);
  *y += kRowStep;
}

// One value line of the hardware panel at (configValueX, y).
void AddPanelLine(i32 y, i32 width, i32 height, const char *text) {
  if (!g->hwPanel) return;
  gCoreFunction->CreateControl(g->hwPanel, kControlStatic, 0, g->configValueX, y, width, height,
                               g->fontSystem16, text);
}

// "6 GB (3 DIMMs)" for whole gigabytes, else "6000 MB (1 DIMM)".
void FormatMemoryText(char *text, u64 size) {
  const i32 modules = i32(g->memoryModuleCount);
  const char *plural = modules == 1 ? "" : "s";
  if (g->totalMemoryMB % 1024 != 0)
    gCoreFunction->FormatString(text, size, "%d MB (%d DIMM%s)", i32(g->totalMemoryMB), modules,
                                plural);
  else
    gCoreFunction->FormatString(text, size, "%d GB (%d DIMM%s)", i32(g->totalMemoryMB / 1024),
                                modules, plural);
}

// The six lines of the hardware panel, from line y down; the service-plan
// name is looked up whether or not the panel exists.
void AddHardwareLines(i32 lineY, bool largePanel) {
  char text[kProcessorNameSize];
  AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, g->systemSerialNumber);
  lineY += kPanelLineStep;

  CopyToField(g->servicePlanName, kNoSheltraName);
  GetSheltraName(g->boardId, g->servicePlanName);
  if (largePanel) {
    AddPanelLine(lineY, kLargeModelWidth, kLargeModelHeight, g->servicePlanName);
    lineY += kLargeModelExtra;
  } else {
    AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, g->servicePlanName);
  }
  lineY += kPanelLineStep;

  text[0] = 0;
  GetProcessorName(text, 0);
  AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, text);
  lineY += kPanelLineStep;

  ConvertProcessorSpeedToFloatSpeed(i32(g->processorSpeedMHz), text, 1);
  AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, text);
  lineY += kPanelLineStep;

  FormatMemoryText(text, sizeof text);
  AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, text);
  lineY += kPanelLineStep;

  AddPanelLine(lineY, kPanelValueWidth, kPanelValueHeight, ShownValue(g->logicBoardConfigCode));
}

}  // namespace

// Sizes the sensor window from the sensor counts and the screen, and sets
// the sensor window's column widths. Returns the row step.
i32 SizeSensorWindow(i32 *width, i32 *height) {
  const i32 screenWidth = i32(g->screenWidth), screenHeight = i32(g->screenHeight);
  i32 rowStep = kSensorRowStep;
  const i32 a = 25 * i32(g->miscSensorCount) + 75;
  const i32 b = 25 * i32(g->temperatureSensorCount + g->missingTemperatureCount +
                         g->powerSensorCount + g->missingPowerCount) +
                a + 40;
  const i32 c = 25 * i32(g->currentSensorCount + g->missingCurrentCount) +
                25 * i32(g->voltageSensorCount + g->missingVoltageCount) + a + 105;
  i32 h = kDetailHeight + (b > c ? b : c);
  if (h > screenHeight - kScreenHeightLess) {
    h = screenHeight - kScreenHeightLess;
    if (g->sensorCount > kDenseSensorCount && screenHeight <= kDenseScreenHeight)
      rowStep = kDenseSensorRowStep;
  }
  if (g->sensorCount == 0) h = kNoSensorsHeight;

  g->sensorNameWidth = i32(g->widestSensorName);
  g->sensorBoxWidth = i32(g->widestSensorName) + kSensorBoxLess;
  i32 w;
  if (g->sensorRowTotal > kFullScreenSensorRows) {
    w = screenWidth - kScreenWidthLess;
    h = screenHeight - kScreenHeightLess;
  } else if (g->sensorCount == 0) {
    w = kNoSensorsWidth;
  } else if (g->sensorRowTotal != 0) {
    w = 2 * g->sensorBoxWidth + kSensorBoxesMargin;
  } else {
    w = kNoRowsWidth;
  }
  if (w > screenWidth - kScreenWidthLess) w = screenWidth - kScreenWidthLess;
  *width = w;
  *height = h;
  return rowStep;
}

// Builds the record's hidden detail window: its size by picture id, the
// small picture and its saved colours, the verdict lines, the separator, the
// OK button, then the module's rows. columns is not used.
void SetupHardwareConfigurationWindows(ModulePictureRecord *record, i32,
                                       const char *smallPicturePath, i32 state) {
  if (!record) return;
  const i32 id = record->pictureIndex;
  i32 rowY = kFirstRowY, rowStep = kSensorRowStep, width = 0, height = 0;
  if (id == ePict_Sensor)
    rowStep = SizeSensorWindow(&width, &height);
  else
    ModuleWindowSize(id, state, &width, &height, &rowY);
  PlaceWindow(record, width, height);
  width = record->detailWindowWidth;
  height = record->detailWindowHeight;

  const char *title = id >= 0 && id < kModulePictureCount ? g->moduleNames[id] : "";
  record->detailWindow =
      CreateControlOnceMore(0, kControlWindow, kWindowFlags, record->detailWindowX,
                            record->detailWindowY, width, height, 0, title);
  const Control window = record->detailWindow;
  if (window) {
    gCoreFunction->SetControlBackColor(window, cRGB_WhiteColor);
    gCoreFunction->HideControl(window);
  }
  gCoreFunction->ShowControl(g->statusWindow);

  const i32 pictureX = width - kSmallPictureFromRight;
  if (window) {
    record->detailPicture =
        CreateControlOnceMore(window, kControlPicture, 0, pictureX, kSmallPictureY,
                              kSmallPictureWidth, kSmallPictureHeight, 0, smallPicturePath);
    if (id == ePict_Battery)
      SaveOffPictures(0, smallPicturePath, record->detailPicture, window, pictureX, kSmallPictureY,
                      &g->batteryWindowRedPicture, &g->batteryWindowYellowPicture,
                      &g->batteryWindowGreenPicture, "battery");
    else if (id == ePict_Adapter)
      SaveOffPictures(0, smallPicturePath, record->detailPicture, window, pictureX, kSmallPictureY,
                      nullptr, &g->adapterWindowYellowPicture, &g->adapterWindowGreenPicture,
                      "adapter");
    else if (id == ePict_Sensor && g->sensorFailuresShown)
      SaveOffPictures(0, smallPicturePath, record->detailPicture, window, pictureX, kSmallPictureY,
                      nullptr, nullptr, &g->sensorWindowGreenPicture, "sensor");

    record->verdictLabel =
        gCoreFunction->CreateControl(window, kControlStatic, 0, kLabelX, kVerdictY, pictureX,
                                     kVerdictHeight, g->fontSystem16, "");
  }
  const bool lowDetail = id == ePict_Adapter || id == ePict_LogicBoard;
  record->verdictDetailY = lowDetail ? kLowVerdictDetailY : kVerdictDetailY;
  record->verdictDetailWidth = width - kVerdictDetailLess;
  if (window)
    record->verdictDetailLabel = gCoreFunction->CreateControl(
        window, kControlStatic, 0, kLabelX, record->verdictDetailY, record->verdictDetailWidth,
        kVerdictHeight, g->fontSystem16, "");

  const i32 separatorWidth = width - g->iconWidth - kSeparatorLess;
  if (id == ePict_Battery) {
    if (window)
      g->batteryStatusLine =
          gCoreFunction->CreateControl(window, kControlStatic, 0, kLabelX, kBatteryStatusY,
                                       separatorWidth, kVerdictHeight, g->fontSystem16, "");
    rowY += kBatteryStatusStep;
  }
  if (HasSeparator(id)) {
    if (lowDetail)
      rowY += kSeparatorStepLow;
    else if (id == ePict_Battery || (id == ePict_Sensor && onAPortable() && !BatteryExists()))
      rowY += kSeparatorStepShort;
    if (window)
      gCoreFunction->CreateControl(window, kControlGroupBox, 0, kLabelX, rowY - kSeparatorAbove,
                                   separatorWidth, kSeparatorHeight, g->fontSystem16, "");
    if (height == i32(g->screenHeight) - kScreenHeightLess) rowY -= kFullHeightRowLift;
  }

  record->closeButtonY = height - kCloseButtonFromBottom;
  record->closeButtonX = width - kCloseButtonFromRight;
  if (window)
    CreateDefaultButton(window, &record->closeButtonRing, &record->closeButton,
                        record->closeButtonX, record->closeButtonY, kButtonWidth, kButtonHeight,
                        g->fontDefault12, id == ePict_Sensor ? "**OK" : "OK");
  record->contentArea = window;

  AddModuleRows(record, id, rowY, rowStep, state);
}

// Builds the hardware and firmware panels of the right-hand column with
// their lines, and the Hardware and Firmware Specifications windows that
// open from them. A Specifications window the host does not make ends the
// function after a console line and a 10-second pause.
void FillInHwConfig() {
  char path[256];
  const bool largePanel = BoardInBoardList(kLargePanelBoards) != 0;
  i32 lineY = largePanel ? kLargePanelLineY : kPanelLineY;
  gCoreFunction->FormatString(path, sizeof path, "%s\\%s", kResources,
                              largePanel ? "LargeHWSpec3.bmp" : "LargeHWSpec2.bmp");
  g->hwPanel = CreateControlOnceMore(0, kControlPicture, 0, g->configWindowX, g->statusWindowY,
                                     g->statusWindowWidth, g->statusWindowHeight, 0, path);

  g->configValueX = kPanelValueX;
  g->statusWindowY += kFirmwarePanelDown;
  if (g->smallScreen) g->statusWindowY -= kSmallScreenLift;
  gCoreFunction->FormatString(path, sizeof path, "%s\\FirmwareSpec.bmp", kResources);
  g->fwPanel = CreateControlOnceMore(0, kControlPicture, 0, g->configWindowX, g->statusWindowY,
                                     g->configWindowWidth, g->configWindowHeight, 0, path);
  g->statusWindowY -= kFirmwarePanelDown;
  g->statusWindowY += kStatusWindowDown;
  g->configWindowY = g->statusWindowY + kConfigWindowBelowStatus;
  if (g->smallScreen) {
    g->statusWindowY -= kSmallScreenLift;
    g->configWindowY -= kSmallScreenLift;
  }

  AddHardwareLines(lineY, largePanel);
  AddFirmwareData(g->fwPanel, kPanelLineStep, g->fontSystem16);

  ModulePictureRecord *hw = &g->modulePictures[ePict_HWSpecificationWindow];
  CopyToField(hw->pictureName, "Hardware Configuration");
  hw->picture = g->hwPanel;
  hw->pictureIndex = ePict_HWSpecificationWindow;
  const i32 hwWidth = gCoreFunction->StringLength(g->systemSerialNumber) > kLongSerialLength
                          ? kHwWindowWideWidth
                          : kHwWindowWidth;
  PlaceWindow(hw, hwWidth, kHwWindowHeight);
  hw->detailWindow = CreateSpecificationWindow(hw, ePict_HWSpecificationWindow);
  if (!hw->detailWindow) {
    gCoreFunction->DebugPrint("Couldn't create HW Specification window\n");
    MyDelayFor(kSpecWindowFailurePauseMs);
    return;
  }
  gCoreFunction->SetControlBackColor(hw->detailWindow, cRGB_WhiteColor);
  gCoreFunction->HideControl(hw->detailWindow);
  hw->closeButtonX = hw->detailWindowWidth - kCloseButtonFromRight;
  hw->closeButtonY = hw->detailWindowHeight - kHwButtonFromBottom;
  CreateDefaultButton(hw->detailWindow, &hw->closeButtonRing, &hw->closeButton, hw->closeButtonX,
                      hw->closeButtonY, kButtonWidth, kButtonHeight, g->fontDefault12, "OK");
  hw->contentArea = hw->detailWindow;
  AddSystemSerialNumber(hw->detailWindow, kSerialX, kSerialY, kBarcodeOffset);

  ModulePictureRecord *fw = &g->modulePictures[ePict_FWSpecificationWindow];
  CopyToField(fw->pictureName, "Firmware Configuration");
  fw->picture = g->fwPanel;
  fw->pictureIndex = ePict_FWSpecificationWindow;
  PlaceWindow(fw, hwWidth - kFwWindowNarrower, kFwWindowHeight);
  fw->detailWindow = CreateSpecificationWindow(fw, ePict_FWSpecificationWindow);
  if (!fw->detailWindow) {
    gCoreFunction->DebugPrint("Couldn't create FW Specification window\n");
    MyDelayFor(kSpecWindowFailurePauseMs);
    return;
  }
  gCoreFunction->SetControlBackColor(fw->detailWindow, cRGB_WhiteColor);
  gCoreFunction->HideControl(fw->detailWindow);
  AddFirmwareData(fw->detailWindow, -1, 0);
  fw->closeButtonX = fw->detailWindowWidth - kCloseButtonFromRight;
  fw->closeButtonY = kFwButtonY;
  CreateDefaultButton(fw->detailWindow, &fw->closeButtonRing, &fw->closeButton, fw->closeButtonX,
                      fw->closeButtonY, kButtonWidth, kButtonHeight, g->fontDefault12, "OK");
  fw->contentArea = fw->detailWindow;
}

// The boot-ROM and HCU version lines in parent. With a line height given,
// the panel form: values at configValueX, the panel's picture carries the
// labels, the warning icon is the grey one. With -1, the window form with
// its own labels, moved right to make room for the warning icon when the
// boot ROM is too old. Nothing without a parent.
void AddFirmwareData(Control parent, i32 lineHeight, Font font) {
  if (!parent) return;
  const bool windowForm = lineHeight == -1;
  i32 y = kPanelLineY, valueX = g->configValueX, iconX = g->configValueX - kFirmwareIconFromValue;
  i32 labelX = kLabelX;
  if (windowForm) {
    lineHeight = kFirmwareWindowLineStep;
    y = kFirmwareWindowLineY;
    iconX = kLabelX;
    valueX = kFirmwareWindowValueX;
    if (g->bootRomTooOld) {
      valueX += kTooOldShift;
      labelX += kTooOldShift;
    }
  }
  const Font lineFont = font ? font : g->fontSystem16;
  if (windowForm) {
    gCoreFunction->CreateControl(parent, kControlStatic, 0, labelX, y, kBootRomLabelWidth,
                                 kRowHeight, lineFont, "Boot ROM Version:");
    gCoreFunction->CreateControl(parent, kControlStatic, 0, labelX, y + kFirmwareWindowLineStep,
                                 kHcuLabelWidth, kRowHeight, lineFont, "HCU Version:");
  }
  if (g->bootRomTooOld) {
    char path[256];
    gCoreFunction->FormatString(path, sizeof path, "%s\\%s", kResources,
                                windowForm ? "warning.bmp" : "warningGrey.bmp");
    CreateControlOnceMore(parent, kControlPicture, 0, iconX, y, kIconSize, kIconSize, 0, path);
  }
  gCoreFunction->CreateControl(parent, kControlStatic, 0, valueX, y, kFirmwareValueWidth,
                               kRowHeight, lineFont, g->bootRomShortVersion);
  y += lineHeight + 1;
  gCoreFunction->CreateControl(parent, kControlStatic, 0, valueX, y, kFirmwareValueWidth,
                               kRowHeight, lineFont, g->hcuVersion);
}

// The SD board's model row and, unless it is a model that shows only that,
// its firmware and serial number rows; then its DATA lines. The state is not
// used.
void AddSDCard_HWConfig(ModulePictureRecord *record, i32 y, i32, u8 onLogicBoard) {
  const SdCardReaderRecord &reader = g->sdCardReader;
  AddLabelledRow(record, &y, "SD Board Model:", 200, ShownValue(reader.model), 200);
  if (gCoreFunction->CompareStringsN(reader.model, kShortReaderModel, kShortReaderModelLength) !=
      0) {
    AddLabelledRow(record, &y, "SD Board Firmware Version:", 220,
                   ShownValue(reader.firmwareVersion), 200);
    AddLabelledRow(record, &y, "SD Board Serial Number:", 200, ShownValue(reader.usbSerialNumber),
                   300);
  }
  OutputSDCardHeader(onLogicBoard);
}

// The logic board's DATA lines, its rows, then the SD board's rows when the
// reader sits on the logic board.
void AddLogicBoard_HWConfig(ModulePictureRecord *record, i32 y, i32 state) {
  OutputLogicBoardHeader();
  char text[kProcessorNameSize];
  AddLabelledRow(record, &y, "Processor Vendor:", 200, g->processorVendor, 200);
  text[0] = 0;
  GetProcessorName(text, 0);
  AddLabelledRow(record, &y, "Processor Model:", 200, text, 200);
  ConvertProcessorSpeedToFloatSpeed(i32(g->processorSpeedMHz), text, 0);
  AddLabelledRow(record, &y, "Processor Speed (GHz):", 200, text, 350);
  AddLabelledRow(record, &y, "Logic Board Serial Number:", 300, g->logicBoardSerial, 250);
  AddLabelledRow(record, &y, "MLB Config (EEE/EEEE):", 200, ShownValue(g->logicBoardConfigCode),
                 250);
  AddLabelledRow(record, &y, "System Serial Number:", 200, ShownValue(g->systemSerialNumber), 250);
  AddLabelledRow(record, &y, "Boot ROM Version:", 200, g->bootRomShortVersion, 350);
  AddLabelledRow(record, &y, "HCU Version:", 200, g->hcuVersion, 200);
  if (g->sdCardReader.present && shouldHaveMLB_SDCard()) AddSDCard_HWConfig(record, y, state, 1);
}
