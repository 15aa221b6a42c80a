// GUI set-up and the start-up screen: the message handler, the host GUI, the
// screen size, the fonts and the serial number; the white background with the
// title line; the centred "Status" window with its progress bar, status text,
// serial number and barcode; and the start-up progress counter.
#pragma once

#include "ToolState.h"

// Registers the message handler, opens the host GUI, reads the screen size,
// loads the fonts, finds the serial number and the override version, and logs
// the display size. Returns 0, the handler registration's failure, or
// 0x8000000E when the host has no GUI folder.
i32 Kelm_InitializeTeskGUI();
// Screen size and the layout fields derived from it.
void InitScreenSize();
void CalculateCentered();

// Builds and shows the status window (after Initialize_Kelm_Setup). Returns 0.
i32 Initialize_Kelm();
// White background and the title line at the bottom of the screen.
void Initialize_Kelm_Setup();

// Adds the serial-number label, the serial number and, when there is one, its
// barcode to window: at (x + barcodeOffset, y - 16), or below the text when
// the offset is 0.
void AddSystemSerialNumber(Control window, i32 x, i32 y, i32 barcodeOffset);
void AddSystemSerialNumberToProgressWindow();

// The start-up progress counter; it only grows.
extern i32 startProgressBar;
void IncProgressBar(i32 step);
void IncProgressBarStart();
void IncProgressBarStartSlow();
void Draw_ProgressBar(i32 value);
