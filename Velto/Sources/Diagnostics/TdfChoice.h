// The choice of the test-definition file by board identifier or model family.
#pragma once

#include "ToolState.h"

// Writes the About texts, chooses the file into tdfName and builds the package table.
void SetupParsingGlobals();
