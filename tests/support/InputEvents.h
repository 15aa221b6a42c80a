// Keys and clicks for the shell tests: GUI_ messages queued on the booted
// machine and pumped through the tool's own message handler, so GetKeys
// answers the keys as it does for scripted input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MessageHandler.h"
#include "ShellTestSupport.h"

namespace input_events {

// USB HID usage codes, typed from the key table.
constexpr u8 kA = 0x04, kB = 0x05, kC = 0x06, kE = 0x08, kG = 0x0A, kM = 0x10, kN = 0x11, kQ = 0x14,
             kR = 0x15, kS = 0x16, kT = 0x17, kV = 0x19, kX = 0x1B, kY = 0x1C, kZ = 0x1D;
constexpr u8 k1 = 0x1E, k3 = 0x20, k4 = 0x21, k9 = 0x26, k0 = 0x27;
constexpr u8 kReturn = 0x28, kMinus = 0x2D, kEquals = 0x2E, kPeriod = 0x37;
constexpr u8 kRight = 0x4F, kLeft = 0x50, kDown = 0x51, kUp = 0x52;
constexpr u8 kControl = 0xE0, kShift = 0xE1, kOption = 0xE2, kCommand = 0xE3;
constexpr u8 kRightControl = 0xE4, kRightShift = 0xE5, kRightCommand = 0xE7;

// A key-down holding keys (modifiers first), handled inside one pump.
inline void Press(std::vector<u8> keys) {
  HostMessage message{};
  message.category = kCategoryGui;
  message.code = kCodeKeyDown;
  emu::QueueMessage(message, std::move(keys));
  gCoreFunction->ProcessEvents();
}

// A click on control, handled inside one pump.
inline void Click(Control control) {
  HostMessage message{};
  message.category = kCategoryGui;
  message.code = kCodeControl;
  message.parameter = control;
  emu::QueueMessage(message, {});
  gCoreFunction->ProcessEvents();
}

// Runs body as one boot of the machine, so that a restart or shutdown ends
// it, and answers how it ended. The boot's end takes back every host block,
// the test log's among them, so the state record forgets it.
inline emu::BootOutcome RunInBoot(const std::function<void()> &body) {
  emu::BootOutcome outcome = testing_support::RunTestTool([&] {
    body();
    return 0;
  });
  if (g) {
    g->testLogText = nullptr;
    g->testLogLength = 0;
    g->testLogCapacity = 0;
  }
  return outcome;
}

// A control made in the test at the top level, visible or hidden.
inline Control Make(u32 kind, const char *text, i32 x = 0, i32 y = 0, bool shown = true) {
  Control control = gCoreFunction->CreateControl(0, kind, 0, x, y, 80, 20, 0, text);
  EXPECT_NE(control, 0u) << text;
  if (!shown) gCoreFunction->HideControl(control);
  return control;
}

inline bool Visible(Control control) { return shell_test::View(control).visible; }

}  // namespace input_events
