/*
 * Fails when the headers were built with Velto's switch or when Pexa's machine-name and
 * hardware-list sizes change.
 */
#include <gtest/gtest.h>

#include "TdfRecords.h"
#include "ToolState.h"

namespace {

TEST(PexaState, TheToolSwitchAndTheSizesAreThoseOfPexa) {
  EXPECT_EQ(TOOL_PEXA, 1);
#ifdef TOOL_VELTO
  ADD_FAILURE() << "Pexa's compile sees Velto's switch";
#endif
  EXPECT_EQ(kMachineNameCount, 40u);
  EXPECT_EQ(kHwListEntryCount, 473u);
  EXPECT_EQ(sizeof(ParsingGlobals::machineNames) / sizeof(ParsingGlobals::machineNames[0]), 40u);
}

}  // namespace
