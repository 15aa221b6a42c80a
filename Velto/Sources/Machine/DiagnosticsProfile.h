// The diagnostics profile: the hardware profile, the service-plan name and
// the software of the disk volumes as one property-list document for the
// gateway, each item also written as a PROFILE line of the data log.
#pragma once

#include "ToolState.h"

// Builds the document, writes the PROFILE lines (captured as well), and
// serialises the document into profileText.
// Returns profileTextLength: the text's length, or 0 when the document could
// not be built or does not fit profileText (profileText is then empty and
// one console line says so; the PROFILE lines are written either way).
u32 CreateDiagProfile();
