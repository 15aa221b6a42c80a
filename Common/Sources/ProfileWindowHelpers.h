// Routines of the hardware-profile window: which properties it hides and,
// in Velto, how it shows processor speeds.
#pragma once

#include "HostServices.h"

// Room of GetSpeed's output.
constexpr u64 kSpeedTextSize = 256;

// Returns 1 when the window hides the property: "number-of-cores" of the
// class "Processor"; else 0. The value is not examined.
u8 ShouldFilterProperty(const char *propertyName, const char *value, const char *className);

#if TOOL_VELTO
// Writes the speed text of a processor property into out.
//   propertyName  "max-speed", "min-speed", "speed" or "current-speed".
//   value         the property's text; on the speed-band board a value in a
//                 band is first rewritten in place as the marketed figure.
//   className     must be "Processor".
//   out           kSpeedTextSize bytes: "<value> GHz" when the value's second
//                 character is ".", else "<value> MHz", cut to fit.
// Returns 1 when out was written; 0, with nothing written, for any other
// property or class.
u8 GetSpeed(const char *propertyName, char *value, const char *className, char *out);
#endif
