/*
 * Layers three reads: one fills the caller's buffer, one judges the text left there, and one
 * stages it in a local buffer before the copy into a record's field.
 */
#include "DeviceProperties.h"

u8 IsUsablePropertyText(const char *text) { return text && text[0] && text[0] != '?'; }

i32 ReadDevicePropertyStatus(Device node, const char *name, char *value) {
  memset(value, 0, kPropertyBufferSize);
  const i32 status = gCoreFunction->GetDeviceProperty(node, name, value, kPropertyBufferSize);
  // Holds even if the host filled the buffer to its end.
  value[kPropertyBufferSize - 1] = 0;
  return status;
}

u8 ReadDeviceProperty(Device node, const char *name, char *value) {
  if (ReadDevicePropertyStatus(node, name, value) != 0) return 0;
  return IsUsablePropertyText(value);
}

u8 ReadDeviceText(Device node, const char *name, char *field, u64 fieldSize) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, name, value)) return 0;
  CopyToField(field, fieldSize, value);
  return 1;
}
