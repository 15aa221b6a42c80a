// The emulated screen as the rest of the emulator and the tests see it.
#pragma once

#include <string>

#include "Emulator.h"
#include "PictureFiles.h"

namespace emu {

struct ControlView {
  Control id = 0;
  Control parent = 0;
  u32 kind = 0;
  i32 x = 0, y = 0, width = 0, height = 0;  // absolute screen rectangle
  bool visible = false;                     // shown, and every ancestor shown
  std::string text;                         // caption, or picture path of a 'PICT'
  i64 value = 0;
  i64 maximum = 0;
};

// False for 0 and for controls that do not exist (any more).
bool InspectControl(Control control, ControlView *out);
// The first visible control in screen order whose kind (0: any) and text match; 0 if none.
Control FindVisibleControl(u32 kind, const std::string &text);
// GUI calls in this run (every boot) that named a control which does not
// exist (any more); each is journaled as gui.deadHandle.
u64 DeadHandleCount();
// "WIN_" for a four-character code.
std::string KindName(u32 kind);

// What screen.txt holds, and what screen.png shows: false, with *error
// naming the package to install, when the text faces are missing.
std::string ScreenText();
bool RenderScreen(Picture *out, std::string *error);

}  // namespace emu
