// The software panel of the right-hand column and the Software
// Specifications window it opens.
#pragma once

// Built once at start-up, after the software inventory and the hardware panels.
void FillInSWConfig();
