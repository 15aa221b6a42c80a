// The one way outside text (host properties, environment values, file and
// wire contents) enters a fixed-size text field: cut to the field, always
// terminated. Formatting into a field goes through FormatString with the
// field's size, which is bounded the same way.
#pragma once

#include "HostServices.h"

// Copies text into field (fieldSize bytes, at least 1), cutting it to
// fieldSize - 1 characters. A null text leaves the field empty.
void CopyToField(char *field, u64 fieldSize, const char *text);

template <u64 N>
inline void CopyToField(char (&field)[N], const char *text) {
  CopyToField(field, N, text);
}

// 1 when text begins with prefix (compared by the host, case-sensitive).
u8 TextStartsWith(const char *text, const char *prefix);
