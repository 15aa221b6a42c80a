// Machine identity.
#include "MachineIdentity.h"

#include "ConfigFiles.h"
#include "ToolState.h"

i32 ValidateVekModel() {
  ParsingGlobals *p = gParsingGlobals;
  if (!p) return kNoModelMatch;
  p->selectedConfig = -1;
  for (u16 i = 0; i < p->configCount; ++i) {
    if (modelMatch(g->boardId, i16(i))) {
      p->selectedConfig = i;
      break;
    }
  }
  return p->selectedConfig == -1 ? kNoModelMatch : 0;
}
