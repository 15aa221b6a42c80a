// The least versions of the routines the shared library calls in the tool
// whose own sources are not written yet: each does only what its callers
// need to go on.
#include "Pending.h"

#include "ToolHooks.h"

// No message handler is installed yet.
i32 UnInstall_TESK_Handler() { return 0; }

// No log is kept yet: a line is taken and dropped.
i32 DataCollectionMgr_logdata(const char *) { return 0; }

i32 CloseDataCollectionManager() { return 0; }

// Read afresh on every call, and not kept.
u8 isServerBitSet() {
  char personality[64];
  u32 size = sizeof personality - 1;
  u32 type = 0;
  if (gCoreFunction->GetSystemConfigValue(1, "personality", personality, &size, &type) == 0)
    return size == 6 && gCoreFunction->CompareStringsN(personality, "server", 6) == 0;
  return g->unitPropertiesLoaded && (g->unitProperties.personality & 1);
}
// No service-plan name table yet: no name is known.
i32 GetSheltraName(const char *, char *) { return 0; }
void ResetSheltraName(const char *, char *) {}
// The profile walk is not here yet: the profile stays as it is.
void FirstLookProfile() {}
