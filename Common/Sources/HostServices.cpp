/*
 * Defines the single pointer through which the tool code calls the host.
 */
#include "HostServices.h"

extern "C" {
TOOL_EXPORT HostServiceTable *gCoreFunction;
}
