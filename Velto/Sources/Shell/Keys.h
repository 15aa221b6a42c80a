// Keys, chords and control clicks: the key-down and control handlers of the
// GUI_ category. They restart and shut down (single keys and the picture
// buttons), answer a waiting dialog with Return, drive the language picker of
// the battery-consumed dialog, run the verbose and firmware-flag chords, and
// open module pictures by mouse, number and arrow keys.
//
// A key travels as one i32 code: the HID usage code of a single key, or for a
// chord the HID code of its last key or one of the negative chord codes below.
#pragma once

#include "ToolState.h"

enum ToolKeyCode : i32 {
  // USB HID usage codes.
  eKey_A = 0x04,
  eKey_B = 0x05,
  eKey_C = 0x06,
  eKey_E = 0x08,
  eKey_G = 0x0A,
  eKey_M = 0x10,
  eKey_N = 0x11,
  eKey_Q = 0x14,
  eKey_R = 0x15,
  eKey_S = 0x16,
  eKey_T = 0x17,
  eKey_V = 0x19,
  eKey_X = 0x1B,
  eKey_Y = 0x1C,
  eKey_Z = 0x1D,
  eKey_1 = 0x1E,
  eKey_9 = 0x26,
  eKey_0 = 0x27,
  eKey_Return = 0x28,
  eKey_Minus = 0x2D,
  eKey_Equals = 0x2E,
  eKey_Period = 0x37,
  eKey_Right = 0x4F,
  eKey_Left = 0x50,
  eKey_Down = 0x51,
  eKey_Up = 0x52,
  eKey_LeftControl = 0xE0,
  eKey_LeftShift = 0xE1,
  eKey_LeftOption = 0xE2,
  eKey_LeftCommand = 0xE3,
  eKey_RightControl = 0xE4,
  eKey_RightShift = 0xE5,
  eKey_RightOption = 0xE6,
  eKey_RightCommand = 0xE7,
  // Chords.
  eKey_ShiftR = -1,
  eKey_ShiftS = -2,  // eject and shut down
  eKey_CommandControlQ = -3,
  eKey_CommandT = -4,  // Command or Control
  eKey_CommandPeriod = -5,
  eKey_CommandG = -6,
  eKey_ShiftEquals = -7,  // next language in the picker
  eKey_CommandControlB = -9,
  eKey_Shift1 = -11,  // Shift + '1' to '9', '0': module pictures 11 to 20
  eKey_Shift0 = -20,
};

// When set, the Shut Down picture button and Shift+'s' do nothing.
extern u8 gNO_SHUTDOWN;

// 'GUI_'/'KEYD': reads the keys held with GetKeys (at most four tries, until
// it answers status 0 and at least one key; more than 8 count as 8), reduces
// them to one code and hands it to Do_NotTesting. No keys: nothing happens.
// A single 's' shuts down in Velto. handled and result are not written.
void DoKeyDownEvent(HostMessage *message, i32 *handled, i32 *result);

// The single-key routines, tried in the order e, a, r, y, n, t, c until one
// answers 1 (its key). 'r' sets the tool's boot file (not on a network start)
// and restarts; 'n' restarts, unless the language picker is open (it then
// picks a language instead). Returns 0.
i32 HandleOneKey(i32 key);
u8 CheckForKey_E(i32 key);
u8 CheckForKey_A(i32 key);
u8 CheckForKey_R(i32 key);
u8 CheckForKey_Y(i32 key);
u8 CheckForKey_N(i32 key);
u8 CheckForKey_T(i32 key);
u8 CheckForKey_C(i32 key);

// Reduces a chord of count keys (modifiers before the last) to *key, and runs
// the Command+Control chords: 'c' and 's' clear and set the memory warning
// firmware variables on the listed board ('s' then shuts down), 'v' switches
// verbose mode. Returns 0.
i32 HandleMultipleKeys(const u8 *keys, i32 count, i32 *key);

// Acts on a key code: the early hardware-information picture, Shift+'s', the
// module pictures, Return for a waiting dialog, the language picker. Returns
// 1 when the early hardware-information picture took the key, else 0.
i32 Do_NotTesting(i32 key, i32 *handled, i32 *result);

// 'GUI_'/'CNTL': the clicked control is the message's parameter. While a
// dialog waits only its buttons are taken. handled and result are not written.
void DoControlEvent(HostMessage *message, i32 *handled, i32 *result);

// Shows the record's detail window at its place and marks it open; hides it
// and marks it closed.
void OpenDetailWindow(ModulePictureRecord *record);
void CloseDetailWindow(ModulePictureRecord *record);
// A click on a module picture or on the OK button (or its ring) of an open
// detail window, taken only after the run and while the language picker is
// closed. Returns 1 when taken.
u8 ModulePressed(Control control);
// The same at any time: opens the clicked picture's detail window (closing
// the one open before) or closes the window whose OK button was clicked.
// Returns 1 when taken.
u8 DoModulePressed(Control control);
// Return, the arrows and the number keys on the module pictures ('1' to '0'
// for 1 to 10, Shift with them for 11 to 20), and '=' for the Hardware
// Specifications window; taken only after the run and while the language
// picker is closed. Returns 1 when taken.
u8 ModuleOKReturnPressed(i32 key);
// Appends picture to moduleArrowList (27 at most; a further one is refused)
// and links the arrow neighbours of all of them for a grid of columns
// columns (below 1 counts as 1), wrapping at the ends of rows and columns.
void SetupModuleArrowPointers(ModulePictureRecord *picture, i32 columns);
// No effect. Returns 0.
u8 ModuleOKPressed(Control control);

// Shows "<key file> [<machine list>]" of the selected configuration in the
// parsing globals' debug text control; nothing without that control or for
// a selection outside the configurations read.
void ShowConfigDebugText();
