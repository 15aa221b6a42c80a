// The module's entry point and information record: with gCoreFunction the
// only symbols the module exports.
#include "VeltoMain.h"

extern "C" {

TOOL_EXPORT i32 main(i32 argc, void *argv) { return VeltoMain(argc, argv); }

TOOL_EXPORT extern const ModuleInfo gCMInfo;
const ModuleInfo gCMInfo = {1, 0x1003, {0x1F, 0x01, 0x26, 0x00}, {}};

}  // extern "C"
