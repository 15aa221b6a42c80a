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

// Picture states of LoadModulePicture: 0 green, 1 yellow, 2, 3, -1, -2 and -3
// red; on the drive-check boards the drive picture also takes 4 green, 5 red
// and 6 yellow.
enum : i32 {
  kPictureGreen = 0,
  kPictureYellow = 1,
  kPictureRed = 2,
  kDriveCheckGreen = 4,
  kDriveCheckRed = 5,
  kDriveCheckYellow = 6,
};

// One module picture with its detail window; zero until its driver loads it.
struct ModulePictureRecord {
  Control picture;             // on the main screen; for 24 to 26 the panel that opens the window
  Control detailWindow;        // hidden until opened
  Control verdictLabel;        // the detail window's first text line: the verdict
  Control verdictDetailLabel;  // its second line
  i32 verdictDetailY;
  i32 verdictDetailWidth;
  Control detailPicture;  // the small picture in the window's top right corner
  u32 detailOpen;         // 1 while the detail window is shown
  Control closeButton;    // the detail window's OK button
  Control closeButtonRing;
  i32 x;  // where picture stands
  i32 y;
  i32 detailWindowX;  // the detail window's rectangle
  i32 detailWindowY;
  i32 detailWindowWidth;
  i32 detailWindowHeight;
  i32 closeButtonY;
  i32 closeButtonX;
  // Arrow-key neighbours.
  ModulePictureRecord *leftNeighbour;
  ModulePictureRecord *rightNeighbour;
  ModulePictureRecord *upNeighbour;
  ModulePictureRecord *downNeighbour;
  char pictureName[256];
  i32 pictureIndex;
  Control contentArea;  // receives the detail rows
};

// CreateControl, asked once more when the host gives no control; 0 when the
// second call gives none either.
Control CreateControlOnceMore(Control parent, u32 kind, u32 flags, i32 x, i32 y, i32 width,
                              i32 height, Font font, const char *text);
// Creates picture id at the cursor (*x, *y) in the colour of state, with its
// detail window and navigation links, and moves the cursor to the next cell.
void LoadModulePicture(i32 id, i32 *x, i32 *y, i32 state);
// Chooses the icon size and grid for that many module pictures.
void FigureOutIconSizing(i32 moduleCount);
// Creates the hidden colour variants of a shown picture at (x, y) in parent
// (0: the screen) into the slots given (any may be null); the shown picture
// goes into the slot of its own colour. The size is "100" unless
// useIconSize is set.
void SaveOffPictures(u8 useIconSize, const char *shownPath, Control shownPicture, Control parent,
                     i32 x, i32 y, Control *redSlot, Control *yellowSlot, Control *greenSlot,
                     const char *stem);
// Applies the record's window rectangle and button position to its controls.
void ResizeModuleWindow(ModulePictureRecord *record);
// Grows the record's detail window by (dx, dy), keeping it on the screen.
void ExpandWindow(ModulePictureRecord *record, i32 dx, i32 dy);
// 1 when the equals key or a click on the hardware panel opened the Hardware
// Specifications window, else 0; nothing while a test runs.
i32 DoEarlyHWInfoWindow(i32 key, Control control);
// Links the hardware, firmware and software windows into the picture navigation.
void CleanupSpecWindows();
