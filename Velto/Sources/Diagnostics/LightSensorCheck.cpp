// The ambient-light check. A stuck sensor keeps answering "300.000"; the
// check waits on the host clock, so on a stuck sensor it takes its full
// three seconds and advances the start-up progress bar while it waits (in
// Velto; Pexa's copy has no progress bar to advance).
#include "LightSensorCheck.h"

#include "SystemControl.h"
#include "TextFields.h"
#include "ToolHooks.h"
#if TOOL_VELTO
#include "StatusWindow.h"
#endif

namespace {

constexpr char kStuckReading[] = "300.000";
constexpr u64 kStuckReadingLength = sizeof kStuckReading - 1;
constexpr u64 kCheckSeconds = 3;
constexpr u32 kSampleMilliseconds = 100;
// Every tenth sample leaves the progress bar where it is.
constexpr u32 kProgressSkipEvery = 10;
constexpr i32 kLightSensorStuck = 2;

u8 ReadsStuck(Device node) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "reading", value)) return 0;
  return gCoreFunction->CompareStringsN(value, kStuckReading, kStuckReadingLength) == 0;
}

// One progress step for the tick-th sample, but for every tenth.
void StepProgress(u32 tick) {
#if TOOL_VELTO
  if (tick % kProgressSkipEvery != 0) IncProgressBarStart();
#else
  (void)tick;
#endif
}

}  // namespace

i32 CheckALSLSensor() {
  SensorRecord *light = g->alsSensor;
  if (!light) return 0;
  u64 now = gCoreFunction->GetCurrentTime();
  const u64 deadline = now + kCheckSeconds;
  u32 ticks = 0;
  u8 stuck = 0;
  do {
    stuck = ReadsStuck(light->node);
    if (!stuck) break;
    MyDelayFor(kSampleMilliseconds);
    now = gCoreFunction->GetCurrentTime();
    StepProgress(++ticks);
  } while (now < deadline);
  if (!stuck || now < deadline) return 0;
  light->testStatus = kLightSensorStuck;
  CopyToField(light->failedValueText, kStuckReading);
  return 1;
}
