// The module count over model and board identifiers set in code: ten
// modules, then the logic-board SD reader, Bluetooth, the built-in display
// (counted twice), the portable's two or the desktop's one, two unless a thin
// portable, and the infrared receiver. What each board is listed for is said
// in its row; the capability rules decide from those lists.
#include <gtest/gtest.h>

#include <cstring>

#include "PackageTable.h"
#include "ToolTestSupport.h"

namespace {

class ModuleCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  static void SetMachine(const char *model, const char *board) {
    std::memset(g->systemModel, 0, sizeof g->systemModel);
    std::memset(g->boardId, 0, sizeof g->boardId);
    std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
    std::strncpy(g->boardId, board, sizeof g->boardId - 1);
    g->boardIdLength = u16(std::strlen(g->boardId));
  }
};

TEST_F(ModuleCountTest, EachPartTheMachineCanHaveAddsItsModules) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    i32 modules;
  } const cases[] = {
      // A pro portable by board with the logic-board SD reader, Bluetooth and
      // infrared: 10 + 1 + 1 + 2 + 2 + 2 + 1.
      {"a portable with every part", "FolvaneR7,1", "Vek-5E6F7081A2B3C4D5", 19},
      // A tower board that cannot have Bluetooth: 10 + 1 + 2.
      {"a desktop without the optional parts", "TarNex1,1", "Vek-6118B6B9", 13},
      // A no-infrared board: 10 + 1 + 1 + 2 + 2 + 2.
      {"the portable fixture", "FolvaneRix9,1", "Vek-94C1A0E37B25D6F8", 18},
      // An all-in-one with the SD reader and no infrared: 10 + 1 + 1 + 2 + 1 + 2.
      {"the all-in-one fixture", "Kova14,2", "Vek-2B7D4F61A08C3E95", 17},
      // A tower, with the board the identity rules give it, has no display
      // and no infrared: 10 + 1 + 1 + 2.
      {"the tower fixture", "TarNex5,1", "Vek-2A2BED27A584D21B", 14},
      // Its SD reader is on a card of its own: 10 + 1 + 2 + 2 + 1.
      {"a thin portable", "FolvaneLum5,1", "Vek-48C2E6A09B1D3F57", 16},
      // A plain portable on no list: 10 + 1 + 2 + 2 + 2 + 1.
      {"a plain portable", "Folvane7,1", "Vek-0123456789ABCDEF", 18},
      {"the first board that counts as a thin portable", "Folvane7,1", "Vek-DC6EBD718B8C764D", 16},
      {"the second board that counts as a thin portable", "Folvane7,1", "Vek-8427ABEEC12975FD", 16},
  };
  for (const Case &c : cases) {
    SetMachine(c.model, c.board);
    EXPECT_EQ(ModuleCount(), c.modules) << c.name;
  }
}

}  // namespace
