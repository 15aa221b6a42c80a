// Machine identity: the model string, the board identifier and its override,
// the refinement of boards that several hardware variants share, and the
// choice of the tool-configuration entry for this machine.
#pragma once

#include "HostServices.h"

// ValidateVekModel: no configuration entry names this machine.
constexpr i32 kNoModelMatch = 100;

// Reads the model and board identifiers from the host into systemModel,
// boardId (with boardIdLength) and originalBoardId. A board override from the
// gateway wins over the machine's own identifier; otherwise a board that
// several variants share is refined from the probed hardware, and the
// service-plan name is looked up. A failed read keeps what the field held.
void SetVekModel();

// 1 when the board identifier is one of those several variants share.
u8 NeedBoardIDOverride();

// Refines id (the boardId field) from the probed hardware: swaps it for the
// identifier of the variant at hand, or sets servicePlanNameOverride, then
// looks the service-plan name up again. Nothing changes without a processor
// speed.
void CheckBoardIDs(char *id);

// Variant tests over the processor speed in tens of MHz (and, for some, the
// first GPU and processor records and the processor brand text).
u8 isW14c(u32 speedTens);
u8 isW27(u32 speedTens);
u8 isW38(u32 speedTens);
u8 IS_Zv6e(u32 speedTens);
u8 IS_Zv3e(u32 speedTens);
u8 IS_P62_64e(u32 speedTens);
u8 IS_P73e(u32 speedTens);
u8 IS_P71e(u32 speedTens);

// Picks the first tool-configuration entry whose machine names include
// boardId and stores its index in selectedConfig (-1 when none does).
// Returns 0 when one was found, kNoModelMatch when none.
i32 ValidateVekModel();
