// Verbose mode and GUID filling.
#include "VerboseMode.h"

#include "ToolState.h"

namespace {

constexpr u32 kVerboseDebugLevel = 15;

}  // namespace

void TurnOnOffVerboseMode(u8 on) {
  if (on)
    TurnOnVerboseMode();
  else
    TurnOffVerboseMode();
}

void TurnOnVerboseMode() {
  g->verboseMode = 1;
  g->trimMessageText = 1;
  g->debugLevel = kVerboseDebugLevel;
  // Nothing to hand a failed status up to: the tool's own level is set either way.
  (void)gCoreFunction->SetDebugLevel(kVerboseDebugLevel);
}

void TurnOffVerboseMode() { g->verboseMode = 0; }

void initTheGuid(Guid *out, u32 data1, u16 data2, u16 data3, u8 b0, u8 b1, u8 b2, u8 b3, u8 b4,
                 u8 b5, u8 b6, u8 b7) {
  if (!out) return;
  out->data1 = data1;
  out->data2 = data2;
  out->data3 = data3;
  const u8 bytes[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
  for (u32 i = 0; i < 8; ++i) out->data4[i] = bytes[i];
}
