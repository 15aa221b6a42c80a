// The processor speed as a decimal text in GHz, built from integers, with
// the turbo speed or the core count on the boards that show them.
#pragma once

#include "HostServices.h"

// Bytes a speed text is written within.
constexpr u64 kProcessorSpeedTextSize = 256;

// Writes speed into out (kProcessorSpeedTextSize bytes) in GHz: a value of
// 999 or less is in tens of MHz (266 is 2.66), a larger one in MHz (2667 is
// 2.667); a negative one is taken as 0. unit non-zero adds " GHz" after the
// number. On the turbo and core-word boards a suffix follows, whatever unit
// says. The gateway's speed text, when it has one, is written instead, as it
// stands.
void ConvertProcessorSpeedToFloatSpeed(i32 speed, char *out, u8 unit);
