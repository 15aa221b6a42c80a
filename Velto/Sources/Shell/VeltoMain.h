// Velto's start-up sequence and main loop.
#pragma once

#include "ToolState.h"

// The body of the module's main: the start-up sequence, then the main loop.
// Returns a non-zero status only when the GUI or status-window set-up fails.
i32 VeltoMain(i32 argc, void *argv);

// Fills the module-picture path templates and display names.
void InitVelto_Globals();

// Switches the screen from "testing" to "done".
void AdjustDone();

// The main loop's own state.
struct MainLoopState {
  u64 lastClock;  // host seconds, re-read every kClockReadPasses passes
  u64 nextTick;
  i32 passCount;
  i32 blinkCount;
  bool backlightOn;
};

constexpr i32 kClockReadPasses = 1000;

void MainLoopBegin(MainLoopState *loop);
// One pass: clock, tick when due, a pump, message counters reset.
void MainLoopPass(MainLoopState *loop);
// The live view a tick refreshed.
enum LiveView : i32 {
  eLiveView_None = 0,
  eLiveView_Fan,
  eLiveView_Battery,
  eLiveView_Sensor,
  eLiveView_Adapter,
  eLiveView_PortableAdapterLines,
};

// One tick: backlight blink and the refresh of at most one live view.
LiveView MainLoopTick(MainLoopState *loop);
