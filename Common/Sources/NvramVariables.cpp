/*
 * Wraps the host's variable calls so that both work in the tools' own namespace and hand the host
 * status back.
 */
#include "NvramVariables.h"

i32 SetTeskNVRAMVariable(const char *name, u32 size, const void *data) {
  Guid guid = kToolVariableGuid;
  i32 status = gCoreFunction->SetNvramVariable(name, &guid, kToolVariableAttributes, size, data);
  if (status != 0) gCoreFunction->DebugPrint("[%s] Tesk NVRAM set error :%x\n", name, status);
  return status;
}

i32 GetTeskNVRAMVariable(const char *name, u32 *size, void *data, u8 verbose) {
  Guid guid = kToolVariableGuid;
  u32 attributes = 0;
  // The host call works on a 64-bit length; it is narrowed back into *size before the status is
  // checked, so a failure can change *size too.
  u64 length = *size;
  i32 status = gCoreFunction->GetNvramVariable(name, &guid, &attributes, &length, data);
  *size = u32(length);
  if (status != 0) {
    gCoreFunction->DebugPrint("[%s] Tesk NVRAM get error :%x\n", name, status);
    return status;
  }
  if (verbose) {
    // The value need not be a terminated text: print a bounded copy.
    char text[256];
    // One byte stays free for the NUL: of a 300-byte value at most the first 255 are printed,
    // while len still shows 300.
    u64 count = length < sizeof text - 1 ? length : sizeof text - 1;
    memcpy(text, data, count);
    text[count] = 0;
    gCoreFunction->DebugPrint("%s get success :[%s] len=%ld  Atttr:%x\n", name, text, length,
                              attributes);
  }
  return status;
}
