// Pexa's entry and its state record.
#include "ToolState.h"

ToolState *g;
