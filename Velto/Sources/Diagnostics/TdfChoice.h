// The choice of the test-definition file by board identifier or model family,
// and the board test for host tests that may hang.
#pragma once

#include "ToolState.h"

// Writes "About <toolName>" into aboutBoxName and aboutBoxTitle, chooses the
// machine's test-definition file into gParsingGlobals->tdfName (nothing is
// chosen without parsing globals) and builds the package table. Needs
// systemModel, boardId and boardIdLength from the hardware probe.
void SetupParsingGlobals();

// 1 when the machine's board is one on which a hung drive or memory test is
// cut short, else 0.
u8 memoryTestHangsMP();
