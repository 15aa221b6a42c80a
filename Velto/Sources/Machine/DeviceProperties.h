// The property reads every profile record is filled through: a property
// counts as read only when the host answers 0 with a text that is not empty
// and does not begin with "?".
#pragma once

#include "TextFields.h"
#include "ToolHooks.h"
#include "ToolState.h"

// 1 when a property text is usable: present, not empty, not "?...".
u8 IsUsablePropertyText(const char *text);

// Reads property `name` of `node` into value (kPropertyBufferSize bytes,
// cleared first, always terminated) and returns the host's status; a failed
// read may still leave a text. ReadDeviceProperty is built on it.
i32 ReadDevicePropertyStatus(Device node, const char *name, char *value);

// ReadDeviceProperty, the one read every other goes through, is declared in
// ToolHooks.h: the shared library reads devices with it too.

// Reads property `name` and, when it reads, copies it into field, cut to
// fieldSize. Returns 1 when it read; otherwise the field keeps its content.
u8 ReadDeviceText(Device node, const char *name, char *field, u64 fieldSize);

template <u64 N>
inline u8 ReadDeviceText(Device node, const char *name, char (&field)[N]) {
  return ReadDeviceText(node, name, field, N);
}
