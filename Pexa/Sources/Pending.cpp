// The least versions of the routines the shared library calls in the tool
// whose own sources are not written yet: each does only what its callers
// need to go on.
#include "ToolHooks.h"

// No message handler is installed yet.
i32 UnInstall_TESK_Handler() { return 0; }

// No log is kept yet: a line is taken and dropped.
i32 DataCollectionMgr_logdata(const char *) { return 0; }

i32 CloseDataCollectionManager() { return 0; }
