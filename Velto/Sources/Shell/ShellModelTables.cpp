/*
 * VeltoMain passes the lengths of the first two lists to BoardInList as literals, so resize both
 * together.
 */
#include "ShellModelTables.h"

#include "ModelTables.h"

const char *const kBoardsWithoutStatusLightCall[2] = {
    "Vek-3C07A91E55D2B640",
    "Vek-81F4C2D9",
};

const char *const kBoardsWithOsVersionVariable[1] = {
    "Vek-6B2E0F7A19C4D853",
};

const char *const kBoardsWithMemoryWarningChords[1] = {
    kBoardKova14_2,
};
