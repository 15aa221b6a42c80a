/*
 * Copies text into fixed-size fields and tests prefixes through the host's string services,
 * reserving one byte for the terminator.
 */
#include "TextFields.h"

void CopyToField(char *field, u64 fieldSize, const char *text) {
  if (!field || fieldSize == 0) return;
  if (!text) {
    field[0] = 0;
    return;
  }
  gCoreFunction->CopyStringN(field, text, fieldSize - 1);
}

u8 TextStartsWith(const char *text, const char *prefix) {
  return gCoreFunction->CompareStringsN(text, prefix, gCoreFunction->StringLength(prefix)) == 0;
}
