// The board, family and portable-split tests every model rule decides by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelRules.h"
#include "ModelTables.h"
#include "ToolTestSupport.h"

namespace {

// Gives every test its own tool state, because the rules read the machine's board and model from g
// rather than from arguments.
class ModelRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  static void SetBoard(const char *board) {
    // strncpy pads the rest of the field with zeros, so a short board leaves nothing of a longer
    // one set before it. The length is taken from the whole text, so a board used here has to fit
    // the field.
    std::strncpy(g->boardId, board, sizeof g->boardId - 1);
    g->boardIdLength = u16(std::strlen(board));
  }
  static void SetModel(const char *model) {
    std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
  }
};

TEST_F(ModelRulesTest, AListedBoardMatchesWhenItBeginsWithTheMachinesBoard) {
  // The null entry in the middle must be skipped and not end the list, since the entry after it
  // still has to match.
  const char *const list[] = {"Vek-1111AAAA2222BBBB", nullptr, "Vek-3333CCCC"};
  struct Case {
    const char *board;
    u8 matches;
  } const cases[] = {
      {"Vek-1111AAAA2222BBBB", 1},
      {"Vek-1111AAAA", 1},  // the 12-character start of a listed 20-character board
      {"Vek-3333CCCC", 1},
      {"Vek-3333CCCC4444DDDD", 0},  // longer than the listed board
      {"Vek-1111AAAA2222BBBC", 0},
      {"Vek-2222", 0},
      {"", 0},  // an unknown board matches no list
  };
  for (const Case &c : cases) {
    SetBoard(c.board);
    EXPECT_EQ(BoardInList(list, 3), c.matches) << c.board;
  }
  // This board stands at index 2, so a count of 2 must miss it.
  SetBoard("Vek-3333CCCC");
  EXPECT_EQ(BoardInList(list, 2), 0) << "only count entries are read";
}

TEST_F(ModelRulesTest, AnExactListMatchesOnlyTheWholeBoard) {
  // The last entry is empty to show that an empty board does not match even an equal entry.
  const char *const list[] = {"Vek-1111AAAA2222BBBB", nullptr, "Vek-3333CCCC", ""};
  struct Case {
    const char *board;
    u8 matches;
  } const cases[] = {
      {"Vek-1111AAAA2222BBBB", 1},
      {"Vek-1111AAAA", 0},  // the 12-character start of a listed 20-character board
      {"Vek-3333CCCC", 1},
      {"Vek-3333CCCC4444DDDD", 0},
      {"", 0},  // an unknown board matches no list, an empty entry included
  };
  for (const Case &c : cases) {
    SetBoard(c.board);
    EXPECT_EQ(BoardInListExact(list, 4), c.matches) << c.board;
  }
  SetBoard("Vek-3333CCCC");
  EXPECT_EQ(BoardInListExact(list, 2), 0) << "only count entries are read";
}

TEST_F(ModelRulesTest, AListedBoardInsideATextIsReadOnlyOverItsLength) {
  SetBoard("Vek-1111AAAA");
  const std::string text = "Vek-1111AAAA,Vek-2222";
  // Twelve characters cover the first board exactly. With 11 its last character is left out and
  // the machine's board no longer fits, and offset 13 is where the second, different board starts.
  EXPECT_EQ(BoardIsListed(text.c_str(), 12), 1);
  EXPECT_EQ(BoardIsListed(text.c_str(), 11), 0);
  EXPECT_EQ(BoardIsListed(text.c_str() + 13, 8), 0);
  SetBoard("");
  EXPECT_EQ(BoardIsListed(text.c_str(), 12), 0);
}

TEST_F(ModelRulesTest, FamiliesAndThePortableSplitReadTheModel) {
  struct Case {
    const char *model;
    // Expected answers, one for each family name asked below and pro for IsProPortable. A longer
    // name also belongs to the shorter family it begins with: FolvaneRix9,1 is in Folvane and in
    // FolvaneRix. FolvaneR6,1 is pro without being in FolvaneRix.
    u8 folvane, folvaneRix, folvaneLum, kova, tarNex, pro;
  } const cases[] = {
      {"FolvaneRix9,1", 1, 1, 0, 0, 0, 1},
      {"FolvaneR6,1", 1, 0, 0, 0, 0, 1},
      {"FolvaneLum5,1", 1, 0, 1, 0, 0, 0},
      {"Folvane5,1", 1, 0, 0, 0, 0, 0},
      {"Folvane", 1, 0, 0, 0, 0, 0},
      {"Kova14,2", 0, 0, 0, 1, 0, 0},
      {"TarNex5,1", 0, 0, 0, 0, 1, 0},
      {"FolvaRix1,1", 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SetModel(c.model);
    EXPECT_EQ(ModelInFamily("Folvane"), c.folvane) << c.model;
    EXPECT_EQ(ModelInFamily("FolvaneRix"), c.folvaneRix) << c.model;
    EXPECT_EQ(ModelInFamily("FolvaneLum"), c.folvaneLum) << c.model;
    EXPECT_EQ(ModelInFamily("Kova"), c.kova) << c.model;
    EXPECT_EQ(ModelInFamily("TarNex"), c.tarNex) << c.model;
    EXPECT_EQ(IsProPortable(), c.pro) << c.model;
  }
  SetModel("Kova14,2");
  // Every text begins with the empty one, so a plain prefix test would wrongly say yes here.
  EXPECT_EQ(ModelInFamily(""), 0);
}

}  // namespace
