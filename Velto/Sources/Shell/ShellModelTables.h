// Model data of Velto's shell: the board lists its start-up sequence consults.
#pragma once

#include "TeskTypes.h"

// Boards whose status light keeps its own end-of-run behaviour.
extern const char *const kBoardsWithoutStatusLightCall[2];
// Boards that get the "os_version" NVRAM variable at the end of the run.
extern const char *const kBoardsWithOsVersionVariable[1];

// 1 when boardId matches one of the listed identifiers over boardIdLength
// characters (a listed identifier matches when its first boardIdLength
// characters equal boardId). An unknown, empty boardId matches no list:
// over a length of 0 it would match every one.
u8 BoardInList(const char *const *list, u32 count);
