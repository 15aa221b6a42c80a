// Machine identity: the model string, the board identifier and its override,
// and the choice of the tool-configuration entry for this machine.
#pragma once

#include "HostServices.h"

// ValidateVekModel: no configuration entry names this machine.
constexpr i32 kNoModelMatch = 100;

// Picks the first tool-configuration entry whose machine names include
// boardId and stores its index in selectedConfig (-1 when none does).
// Returns 0 when one was found, kNoModelMatch when none.
i32 ValidateVekModel();
