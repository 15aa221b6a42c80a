// Model data of Velto's shell: the board lists its start-up sequence and its
// key handler consult.
#pragma once

#include "TeskTypes.h"

// Boards whose status light keeps its own end-of-run behaviour.
extern const char *const kBoardsWithoutStatusLightCall[2];
// Boards that get the "os_version" NVRAM variable at the end of the run.
extern const char *const kBoardsWithOsVersionVariable[1];
// Boards whose Command+Control 'c' and 's' chords clear and set the memory
// warning firmware variables.
extern const char *const kBoardsWithMemoryWarningChords[1];
