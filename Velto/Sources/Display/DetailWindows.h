// Detail windows of the module pictures, the hardware and firmware panels of
// the right-hand column with the Hardware and Firmware Specifications
// windows, and the logic-board and SD-board rows.
#pragma once

#include "ToolState.h"

// Sizes, creates and frames the detail window of one module picture, then
// hands it to its module's row builder. columns is not used.
void SetupHardwareConfigurationWindows(ModulePictureRecord *record, i32 columns,
                                       const char *smallPicturePath, i32 state);
// The sensor window's width and height from the sensor counts and the
// screen, kept on the screen; sets sensorNameWidth and sensorBoxWidth.
// Returns the row step of its rows: 25, or 20 for many sensors on a screen
// too low for them.
i32 SizeSensorWindow(i32 *width, i32 *height);
// Builds the hardware and firmware panels and the Hardware and Firmware
// Specifications windows that open from them; once, at start-up.
void FillInHwConfig();
// The boot-ROM and HCU version lines in parent: the panel form with the line
// height given, the window form (with labels) for a line height of -1.
void AddFirmwareData(Control parent, i32 lineHeight, Font font);
// The SD board rows and, through OutputSDCardHeader, its DATA lines; the
// state is not used.
void AddSDCard_HWConfig(ModulePictureRecord *record, i32 y, i32 state, u8 onLogicBoard);
// The logic-board rows after its DATA lines, then the SD board's when the
// reader sits on the logic board.
void AddLogicBoard_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
