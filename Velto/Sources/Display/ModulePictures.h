// Module pictures of Velto's main screen, indexed by their ids.
#pragma once

#include "TeskTypes.h"

enum ModulePictureId : i32 {
  ePict_USBInput = 0,
  ePict_Speaker = 1,
  ePict_Sensor = 2,
  ePict_Processor = 3,
  ePict_OpticalDrive = 4,
  ePict_HardDrive = 5,
  ePict_Memory = 6,
  ePict_Latchet = 7,
  ePict_LogicBoard = 8,
  ePict_LCD = 9,
  ePict_Keyboard = 10,
  ePict_IRPort = 11,
  ePict_GPU = 12,
  ePict_FanMotor = 13,
  ePict_Camera = 14,
  ePict_CameraD = 15,
  ePict_Bluetooth = 16,
  ePict_Battery = 17,
  ePict_Adapter = 18,
  ePict_Nimbet = 19,
  ePict_Display = 20,
  ePict_Ethernet = 21,
  ePict_PowerSupply = 22,
  ePict_SDCard = 23,
  ePict_SWSpecificationWindow = 24,
  ePict_HWSpecificationWindow = 25,
  ePict_FWSpecificationWindow = 26,
};

constexpr i32 kModulePictureTemplateCount = 24;
constexpr i32 kModulePictureCount = 27;

struct ModulePictureRecord {
  Control picture;       // the icon on the main screen
  Control detailWindow;  // hidden until opened
  u32 detailOpen;        // 1 while the detail window is shown
  Control closeButton;   // the detail window's OK button
  Control closeButtonRing;
  i32 detailWindowX;  // where the detail window is shown
  i32 detailWindowY;
  // Arrow-key neighbours.
  ModulePictureRecord *leftNeighbour;
  ModulePictureRecord *rightNeighbour;
  ModulePictureRecord *upNeighbour;
  ModulePictureRecord *downNeighbour;
  ModulePictureId pictureIndex;
};
