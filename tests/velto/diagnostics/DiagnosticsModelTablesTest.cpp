// The board lists of the diagnostics tables: every entry is a board
// identifier in its written form, each list holds its number of boards, and
// only the boards two rules share, and the one the hung-test list names
// twice, stand more than once.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "DiagnosticsModelTables.h"

namespace {

struct NamedList {
  const char *name;
  const BoardList *list;
  u32 size;
};

// The choice lists in rule order, with the number of boards of each rule.
const NamedList kChoiceLists[] = {
    {"Velto_6", &kVelto6Boards, 2},   {"Velto_20", &kVelto20Boards, 2},
    {"Velto_90", &kVelto90Boards, 1}, {"Velto_21", &kVelto21Boards, 1},
    {"Velto_22", &kVelto22Boards, 1}, {"Velto_18", &kVelto18Boards, 5},
    {"Velto_19", &kVelto19Boards, 2}, {"Velto_7", &kVelto7Boards, 4},
    {"Velto_9", &kVelto9Boards, 2},   {"Velto_10", &kVelto10Boards, 1},
    {"Velto_3", &kVelto3Boards, 1},   {"Velto_5", &kVelto5Boards, 2},
    {"Velto_11", &kVelto11Boards, 2}, {"Velto_12", &kVelto12Boards, 1},
    {"Velto_14", &kVelto14Boards, 1}, {"Velto_15", &kVelto15Boards, 1},
    {"Velto_4", &kVelto4Boards, 2},   {"Velto_13", &kVelto13Boards, 3},
    {"Velto_23", &kVelto23Boards, 3},
};

const NamedList kOtherLists[] = {
    {"kMemoryTestHangsBoards", &kMemoryTestHangsBoards, 19},
    {"kThinPortableModuleBoards", &kThinPortableModuleBoards, 2},
    {"kDesignCycles300To500Boards", &kDesignCycles300To500Boards, 6},
    {"kDesignCycles300Boards", &kDesignCycles300Boards, 16},
    {"kDesignCyclesFixed300Boards", &kDesignCyclesFixed300Boards, 1},
    {"kNoRaTestBoards", &kNoRaTestBoards, 11},
    {"kQMaxLightBoards", &kQMaxLightBoards, 2},
    {"kQMaxExcludedBoards", &kQMaxExcludedBoards, 3},
    {"kQMaxBoards", &kQMaxBoards, 22},
};

// "Vek-" and 8 or 16 upper-case hexadecimal digits.
bool IsBoardForm(const char *id) {
  const size_t length = std::strlen(id);
  if ((length != 12 && length != 20) || std::strncmp(id, "Vek-", 4) != 0) return false;
  for (size_t i = 4; i < length; ++i)
    if (!std::strchr("0123456789ABCDEF", id[i])) return false;
  return true;
}

// How often each board stands in the lists.
std::map<std::string, int> Occurrences(const NamedList *lists, size_t count) {
  std::map<std::string, int> seen;
  for (size_t i = 0; i < count; ++i)
    for (u32 j = 0; j < lists[i].list->count; ++j) ++seen[lists[i].list->boards[j]];
  return seen;
}

TEST(DiagnosticsModelTables, EveryListHoldsItsNumberOfBoardsInTheBoardForm) {
  auto check = [](const NamedList &row) {
    ASSERT_NE(row.list->boards, nullptr) << row.name;
    EXPECT_EQ(row.list->count, row.size) << row.name;
    for (u32 i = 0; i < row.list->count; ++i) {
      ASSERT_NE(row.list->boards[i], nullptr) << row.name << "[" << i << "]";
      EXPECT_TRUE(IsBoardForm(row.list->boards[i])) << row.name << "[" << i << "]";
    }
  };
  for (const NamedList &row : kChoiceLists) check(row);
  for (const NamedList &row : kOtherLists) check(row);
}

TEST(DiagnosticsModelTables, OnlyTheSharedBoardsOfTheChoiceStandTwice) {
  std::map<std::string, int> seen = Occurrences(kChoiceLists, std::size(kChoiceLists));
  EXPECT_EQ(seen.size(), 34u);
  std::map<std::string, int> repeated;
  for (const auto &[board, times] : seen)
    if (times > 1) repeated[board] = times;
  // The board of rules 3 and 11, and the two of rules 2 and 17.
  const std::map<std::string, int> shared = {
      {"Vek-2A2BED27A584D21B", 2}, {"Vek-F7721CBA8D73A3CE", 2}, {"Vek-EFABC3B7CF35E27E", 2}};
  EXPECT_EQ(repeated, shared);
}

// The deep battery tests' lists: no board twice in one list, and no board
// both among the QMAX machines and excluded from them.
TEST(DiagnosticsModelTables, TheDeepTestListsNameEachBoardOnce) {
  for (const BoardList *list : {&kNoRaTestBoards, &kQMaxLightBoards, &kQMaxExcludedBoards,
                                &kQMaxBoards}) {
    const std::set<std::string> boards(list->boards, list->boards + list->count);
    EXPECT_EQ(boards.size(), list->count);
  }
  const std::set<std::string> excluded(kQMaxExcludedBoards.boards,
                                       kQMaxExcludedBoards.boards + kQMaxExcludedBoards.count);
  for (const BoardList *list : {&kQMaxLightBoards, &kQMaxBoards})
    for (u32 i = 0; i < list->count; ++i) EXPECT_EQ(excluded.count(list->boards[i]), 0u);
}

TEST(DiagnosticsModelTables, TheHungTestListNamesOneBoardTwice) {
  std::map<std::string, int> seen = Occurrences(&kOtherLists[0], 1);
  EXPECT_EQ(seen.size(), 18u);
  std::map<std::string, int> repeated;
  for (const auto &[board, times] : seen)
    if (times > 1) repeated[board] = times;
  EXPECT_EQ(repeated, (std::map<std::string, int>{{"Vek-2A2BED27A584D21B", 2}}));
  std::set<std::string> thin(kThinPortableModuleBoards.boards,
                             kThinPortableModuleBoards.boards + kThinPortableModuleBoards.count);
  EXPECT_EQ(thin.size(), 2u);
}

TEST(DiagnosticsModelTables, TheBatteryCycleListsNameEachBoardOnce) {
  const NamedList lists[] = {kOtherLists[2], kOtherLists[3], kOtherLists[4]};
  std::map<std::string, int> seen = Occurrences(lists, std::size(lists));
  EXPECT_EQ(seen.size(), 23u) << "no board twice, within a list or across the three";
}

}  // namespace
