#include "ToolTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace testing_support {

void UseEmulatorHost() { gCoreFunction = emu::ServiceTable(); }

ToolState *NewToolState() {
  FreeToolState();
  g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
  return g;
}

void FreeToolState() {
  std::free(g);
  g = nullptr;
}

}  // namespace testing_support
