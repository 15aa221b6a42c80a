/*
 * Defines the state pointer g, null until assigned, and a main body that ignores its arguments and
 * returns 0.
 */
#include "VeltoMain.h"

ToolState *g;

i32 VeltoMain(i32, void *) { return 0; }
