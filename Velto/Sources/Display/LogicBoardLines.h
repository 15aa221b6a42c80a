// The logic board's machine-wide DATA lines.
#pragma once

void OutputLogicBoardHeader();
