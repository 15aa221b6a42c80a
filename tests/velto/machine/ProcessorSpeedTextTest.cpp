// The processor speed text over state set in code: the number in either
// unit, the turbo suffix of each group's boards, the core words and the
// gateway's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelTables.h"
#include "ProcessorSpeedText.h"
#include "ToolTestSupport.h"

namespace {

// On no turbo or core-word list.
constexpr char kPlainBoard[] = "Vek-0000000000000000";
// The brand decides between two rows at 260 on a group C board: the i7 string leads to 3.6GHz, the
// i5 string to 3.2GHz.
constexpr char kI7Brand[] = "Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz";
constexpr char kI5Brand[] = "Intel(R) Core(TM) i5-3210M CPU @ 2.50GHz";

// Each test gets a fresh state record on a board without a suffix, so a suffix in the result comes
// from what the test itself sets. The helpers write to the global g and leave it changed for the
// rest of the test.
class ProcessorSpeedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    // SetBoard writes through g, so the new state record has to exist first.
    SetBoard(kPlainBoard);
  }
  void TearDown() override { testing_support::FreeToolState(); }

  static void SetBoard(const char *board) {
    std::memset(g->boardId, 0, sizeof g->boardId);
    // strncpy adds no terminator when the board fills all the bytes it may write. The last byte,
    // zeroed above and not written here, then ends the string. The length is taken from the stored
    // copy, so it also fits a board that was cut.
    std::strncpy(g->boardId, board, sizeof g->boardId - 1);
    g->boardIdLength = u16(std::strlen(g->boardId));
  }

  // The text, written into a full-size buffer filled beforehand.
  static std::string SpeedText(i32 speed, u8 unit = 1) {
    char out[kProcessorSpeedTextSize];
    // If the converter appended to the buffer or left out its terminator, '#' would show up in the
    // result. The zero in the last byte keeps the returned string inside the buffer even then.
    std::memset(out, '#', sizeof out - 1);
    out[sizeof out - 1] = 0;
    ConvertProcessorSpeedToFloatSpeed(speed, out, unit);
    return out;
  }

  // A board of group C that is not one of C2's.
  static const char *PlainGroupCBoard() {
    // BoardInBoardList looks at the board in g, so each candidate has to be set before the
    // question is asked. The board found is still set on return; a caller that needs another one
    // must call SetBoard afterwards.
    for (u32 i = 0; i < kTurboGroupCBoards.count; ++i) {
      SetBoard(kTurboGroupCBoards.boards[i]);
      if (!BoardInBoardList(kTurboGroupC2Boards)) return kTurboGroupCBoards.boards[i];
    }
    ADD_FAILURE() << "every group C board is a C2 board";
    // ADD_FAILURE records the failure without leaving the function, so the caller still needs a
    // valid board string.
    return kPlainBoard;
  }
};

// Speeds from 1000 up are read as MHz and smaller ones as tens of MHz, so 999 is 9.99 while 1000
// is 1.0. Trailing zeros go but one decimal stays: 2050 gives 2.05 and 3000 gives 3.0. A zero
// before another digit is kept, as in 2005 to 2.005 and 5 to 0.05.
TEST_F(ProcessorSpeedTextTest, TheNumberHasTheDecimalsItsUnitAndRemainderCallFor) {
  struct Case {
    i32 speed;
    u8 unit;
    const char *text;
  } const cases[] = {
      // MHz
      {3000, 0, "3.0"},
      {2400, 0, "2.4"},
      {2660, 0, "2.66"},
      {2667, 0, "2.667"},
      {2067, 0, "2.067"},
      {2005, 0, "2.005"},
      {2050, 0, "2.05"},
      {1010, 0, "1.01"},
      {1001, 0, "1.001"},
      {1000, 0, "1.0"},
      {2147483647, 0, "2147483.647"},
      // tens of MHz
      {999, 0, "9.99"},
      {300, 0, "3.0"},
      {240, 0, "2.4"},
      {266, 0, "2.66"},
      {205, 0, "2.05"},
      {100, 0, "1.0"},
      {99, 0, "0.99"},
      {10, 0, "0.1"},
      {5, 0, "0.05"},
      {0, 0, "0.0"},
      // a negative speed is taken as 0
      {-1, 0, "0.0"},
      {-2660, 0, "0.0"},
      // with the unit
      {266, 1, "2.66 GHz"},
      {300, 1, "3.0 GHz"},
      {2667, 1, "2.667 GHz"},
      {5, 1, "0.05 GHz"},
      {-1, 1, "0.0 GHz"},
  };
  for (const Case &c : cases) EXPECT_EQ(SpeedText(c.speed, c.unit), c.text) << c.speed;
}

// The row is picked by an exact match on tens of MHz, not by a range. On board A, 2205 / 10 = 220
// gives 3.2GHz while the number stays 2.205; 2667 / 10 = 266 matches nothing, although 260 has a
// row. At 280 on board B the plan override F0R0204212 turns 3.2GHz into 3.3GHz.
TEST_F(ProcessorSpeedTextTest, EachTurboRowAppendsItsTurboSpeed) {
  const char *boardA = kTurboGroupABoards.boards[0];
  const char *boardB = kTurboGroupBBoards.boards[0];
  // The search leaves its own board in g; that does no harm because the loop below sets the board
  // again for each case.
  const char *boardC = PlainGroupCBoard();
  const char *boardC2 = kTurboGroupC2Boards.boards[0];
  struct Case {
    const char *group;
    const char *board;
    i32 speed;
    const char *brand;
    const char *planOverride;
    const char *text;
  } const cases[] = {
      {"A", boardA, 220, "", "", "2.2 GHz (Turbo Boost up to 3.2GHz)"},
      {"A", boardA, 250, "", "", "2.5 GHz (Turbo Boost up to 3.5GHz)"},
      {"A", boardA, 280, "", "", "2.8 GHz (Turbo Boost up to 3.8GHz)"},
      {"A", boardA, 200, "", "", "2.0 GHz (Turbo Boost up to 3.0GHz)"},
      {"A", boardA, 260, "", "", "2.6 GHz (Turbo Boost up to 3.6GHz)"},
      {"A", boardA, 230, "", "", "2.3 GHz (Turbo Boost up to 3.3GHz)"},
      {"A", boardA, 240, "", "", "2.4 GHz"},
      {"A", boardA, 300, "", "", "3.0 GHz"},

      {"B", boardB, 240, "", "", "2.4 GHz (Turbo Boost up to 2.9GHz)"},
      {"B", boardB, 260, "", "", "2.6 GHz (Turbo Boost up to 3.1GHz)"},
      {"B", boardB, 280, "", "F0R0204212", "2.8 GHz (Turbo Boost up to 3.3GHz)"},
      {"B", boardB, 280, "", "", "2.8 GHz (Turbo Boost up to 3.2GHz)"},
      {"B", boardB, 300, "", "", "3.0 GHz (Turbo Boost up to 3.4GHz)"},
      {"B", boardB, 220, "", "", "2.2 GHz"},

      {"C", boardC, 130, "", "", "1.3 GHz"},
      {"C", boardC, 140, "", "", "1.4 GHz"},
      {"C", boardC, 170, "", "", "1.7 GHz (Turbo Boost up to 2.6GHz)"},
      {"C", boardC, 180, "", "", "1.8 GHz (Turbo Boost up to 2.8GHz)"},
      {"C", boardC, 200, "", "", "2.0 GHz (Turbo Boost up to 3.2GHz)"},
      {"C", boardC, 230, "", "", "2.3 GHz (Turbo Boost up to 3.3GHz)"},
      {"C", boardC, 240, "", "", "2.4 GHz (Turbo Boost up to 3.4GHz)"},
      {"C", boardC, 250, "", "", "2.5 GHz (Turbo Boost up to 3.1GHz)"},
      {"C", boardC, 260, kI7Brand, "", "2.6 GHz (Turbo Boost up to 3.6GHz)"},
      {"C", boardC, 260, kI5Brand, "", "2.6 GHz (Turbo Boost up to 3.2GHz)"},
      {"C", boardC, 270, "", "", "2.7 GHz (Turbo Boost up to 3.7GHz)"},
      {"C", boardC, 280, "", "", "2.8 GHz (Turbo Boost up to 3.8GHz)"},
      {"C", boardC, 290, "", "", "2.9 GHz (Turbo Boost up to 3.6GHz)"},
      {"C", boardC, 300, "", "", "3.0 GHz (Turbo Boost up to 3.7GHz)"},
      {"C", boardC, 310, "", "", "3.1 GHz"},

      {"C2", boardC2, 130, "", "", "1.3 GHz (Turbo Boost up to 2.6GHz)"},
      {"C2", boardC2, 140, "", "", "1.4 GHz (Turbo Boost up to 2.7GHz)"},
      {"C2", boardC2, 170, "", "", "1.7 GHz (Turbo Boost up to 3.3GHz)"},
      {"C2", boardC2, 180, "", "", "1.8 GHz (Turbo Boost up to 2.8GHz)"},
      {"C2", boardC2, 260, kI7Brand, "", "2.6 GHz (Turbo Boost up to 3.6GHz)"},

      // a speed in MHz chooses by its tens of MHz
      {"C", boardC, 2600, kI7Brand, "", "2.6 GHz (Turbo Boost up to 3.6GHz)"},
      {"A", boardA, 2205, "", "", "2.205 GHz (Turbo Boost up to 3.2GHz)"},
      {"A", boardA, 2667, "", "", "2.667 GHz"},
  };
  for (const Case &c : cases) {
    SetBoard(c.board);
    // Brand and override are written for each case, empty ones included, so that one case's values
    // cannot pick the row of the next.
    std::strcpy(g->processorBrandString, c.brand);
    std::strcpy(g->servicePlanNameOverride, c.planOverride);
    EXPECT_EQ(SpeedText(c.speed), c.text) << c.group << " " << c.speed;
  }
}

TEST_F(ProcessorSpeedTextTest, TheSuffixFollowsTheNumberWhateverTheUnitFlag) {
  SetBoard(PlainGroupCBoard());
  std::strcpy(g->processorBrandString, kI7Brand);
  // Unit 0 drops the " GHz" after the number but not the one inside the suffix.
  EXPECT_EQ(SpeedText(260, 0), "2.6 (Turbo Boost up to 3.6GHz)");
  SetBoard(kCoreWordBoards.boards[0]);
  EXPECT_EQ(SpeedText(370, 0), "3.7 quad-core");
}

TEST_F(ProcessorSpeedTextTest, EveryBoardOfAGroupTakesItsGroupsRows) {
  struct Case {
    const BoardList &boards;
    u32 count;  // as many boards as the group has
    i32 speed;
    const char *text;
  } const cases[] = {
      {kTurboGroupABoards, 2, 280, "2.8 GHz (Turbo Boost up to 3.8GHz)"},
      {kTurboGroupBBoards, 1, 300, "3.0 GHz (Turbo Boost up to 3.4GHz)"},
      {kTurboGroupCBoards, 6, 180, "1.8 GHz (Turbo Boost up to 2.8GHz)"},
      {kTurboGroupC2Boards, 2, 140, "1.4 GHz (Turbo Boost up to 2.7GHz)"},
      {kCoreWordBoards, 1, 270, "2.7 GHz 12-core"},
  };
  for (const Case &c : cases) {
    // The fixed count makes the test fail when a board joins or leaves a list. Without it, an
    // empty list would pass, since the loop would compare nothing.
    EXPECT_EQ(c.boards.count, c.count);
    for (u32 i = 0; i < c.boards.count; ++i) {
      SetBoard(c.boards.boards[i]);
      EXPECT_EQ(SpeedText(c.speed), c.text) << c.boards.boards[i];
    }
  }
}

TEST_F(ProcessorSpeedTextTest, At170TheTwoC2BoardsTurboTo33AndTheOtherFourTo26) {
  u32 c2 = 0, others = 0;
  for (u32 i = 0; i < kTurboGroupC2Boards.count; ++i) {
    SetBoard(kTurboGroupC2Boards.boards[i]);
    EXPECT_TRUE(BoardInBoardList(kTurboGroupCBoards)) << "a C2 board is a C board";
  }
  for (u32 i = 0; i < kTurboGroupCBoards.count; ++i) {
    SetBoard(kTurboGroupCBoards.boards[i]);
    std::string text = SpeedText(170);
    // The board set above is still in g, so this asks about the board the text was made for.
    if (BoardInBoardList(kTurboGroupC2Boards)) {
      ++c2;
      EXPECT_EQ(text, "1.7 GHz (Turbo Boost up to 3.3GHz)") << kTurboGroupCBoards.boards[i];
    } else {
      ++others;
      EXPECT_EQ(text, "1.7 GHz (Turbo Boost up to 2.6GHz)") << kTurboGroupCBoards.boards[i];
    }
  }
  // Two and four make up the six boards of group C, and show that both branches ran.
  EXPECT_EQ(c2, 2u);
  EXPECT_EQ(others, 4u);
}

// The core word is matched on tens of MHz too: 2700 / 10 = 270 gives 12-core, and 320, which has
// no row, leaves the bare number.
TEST_F(ProcessorSpeedTextTest, TheCoreWordBoardNamesItsCoreCountBySpeed) {
  SetBoard(kCoreWordBoards.boards[0]);
  struct Case {
    i32 speed;
    const char *text;
  } const cases[] = {
      {270, "2.7 GHz 12-core"},   {300, "3.0 GHz 8-core"},   {350, "3.5 GHz 6-core"},
      {370, "3.7 GHz quad-core"}, {2700, "2.7 GHz 12-core"}, {320, "3.2 GHz"},
  };
  for (const Case &c : cases) EXPECT_EQ(SpeedText(c.speed), c.text) << c.speed;
}

TEST_F(ProcessorSpeedTextTest, OtherBoardsAndAnEmptyBoardGetNoSuffix) {
  // With this brand, 260 would turbo to 3.6GHz on a group C board, so it is the board that keeps
  // the suffix away here.
  std::strcpy(g->processorBrandString, kI7Brand);
  for (const char *board : {kPlainBoard, ""}) {
    SetBoard(board);
    EXPECT_EQ(SpeedText(260), "2.6 GHz") << board;
    EXPECT_EQ(SpeedText(270), "2.7 GHz") << board;
    EXPECT_EQ(SpeedText(170), "1.7 GHz") << board;
  }
}

// A loaded gateway text replaces number, unit and suffix together, so "2.6" stays "2.6" even with
// the unit flag set. An empty text, or one not marked as loaded, falls back to the text worked out
// from speed, board and brand.
TEST_F(ProcessorSpeedTextTest, TheGatewaysTextIsTheWholeTextWhenLoadedAndNotEmpty) {
  SetBoard(PlainGroupCBoard());
  std::strcpy(g->processorBrandString, kI7Brand);
  struct Case {
    u8 loaded;
    std::string override;
    u8 unit;
    std::string text;
  } const cases[] = {
      {1, "2.6 GHz", 1, "2.6 GHz"},
      {1, "2.6", 1, "2.6"},
      {1, "2.6", 0, "2.6"},
      {1, std::string(63, 'S'), 1, std::string(63, 'S')},
      {1, "", 1, "2.6 GHz (Turbo Boost up to 3.6GHz)"},
      {0, "2.6", 1, "2.6 GHz (Turbo Boost up to 3.6GHz)"},
  };
  for (const Case &c : cases) {
    g->marketingNamesLoaded = c.loaded;
    std::strcpy(g->marketingNames.processorSpeedTextOverride, c.override.c_str());
    EXPECT_EQ(SpeedText(260, c.unit), c.text) << c.override;
  }
}

}  // namespace
