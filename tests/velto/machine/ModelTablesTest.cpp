// The board lists of the model tables: every entry is a board identifier in
// its written form, and no list names a board twice.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ModelTables.h"

namespace {

// Pairs a board list with its name, so that one loop can walk the lists and a failure can say
// which list it came from. The form check and the duplicate check both go through the table below,
// so a list added to the header is covered only once it has a row here; the SD card check names
// its two lists directly. The lists are held by address, not copied.
struct NamedList {
  const char *name;
  const BoardList *list;
};

// Every list ModelTables.h declares, one row each.
const NamedList kDeclaredLists[] = {
    {"kBoardsWithoutEccSlotShift", &kBoardsWithoutEccSlotShift},
    {"kBoardsNeedingProbeTime", &kBoardsNeedingProbeTime},
    {"kBoardIdOverrideBoards", &kBoardIdOverrideBoards},
    {"kWorkstationBoards", &kWorkstationBoards},
    {"kCoreCountBoards", &kCoreCountBoards},
    {"kAlv0Boards", &kAlv0Boards},
    {"kKeyboardBacklightBoards", &kKeyboardBacklightBoards},
    {"kProPortableBoards", &kProPortableBoards},
    {"kEarlyProPortableBoards", &kEarlyProPortableBoards},
    {"kCameraExcludedBoards", &kCameraExcludedBoards},
    {"kThunderboltBoards", &kThunderboltBoards},
    {"kNoThunderboltVariantBoards", &kNoThunderboltVariantBoards},
    {"kFirmwareWirelessDriverBoards", &kFirmwareWirelessDriverBoards},
    {"kLateWorkstationBoards", &kLateWorkstationBoards},
    {"kNoBluetoothBoards", &kNoBluetoothBoards},
    {"kBluetoothOptionalBoards", &kBluetoothOptionalBoards},
    {"kNoInfraredBoards", &kNoInfraredBoards},
    {"kNoInfraredOtherBoards", &kNoInfraredOtherBoards},
    {"kLogicBoardSdCardBoards", &kLogicBoardSdCardBoards},
    {"kSdCardOnCardBoards", &kSdCardOnCardBoards},
    {"kPreMcp79WorkstationBoards", &kPreMcp79WorkstationBoards},
    {"kSingleProcessorWorkstationBoards", &kSingleProcessorWorkstationBoards},
    {"kTwoSlotKovaBoards", &kTwoSlotKovaBoards},
    {"kSolderedMemoryBoards", &kSolderedMemoryBoards},
    {"kLidSensitiveBoards", &kLidSensitiveBoards},
    {"kAdapterSensitiveVD0RBoards", &kAdapterSensitiveVD0RBoards},
    {"kAdapterSensitiveIPBRBoards", &kAdapterSensitiveIPBRBoards},
    {"kAdapterSensitiveVP0RBoards", &kAdapterSensitiveVP0RBoards},
    {"kAdapterSensitiveIPBRLaterBoards", &kAdapterSensitiveIPBRLaterBoards},
    {"kChargeControlBoards", &kChargeControlBoards},
    {"kFirstGenerationConnectorBoards", &kFirstGenerationConnectorBoards},
    {"kExpressCardBoards", &kExpressCardBoards},
    {"kCameraUntestedBoards", &kCameraUntestedBoards},
    {"kCameraUntestedLaterBoards", &kCameraUntestedLaterBoards},
    {"kCameraNeverSupportedBoards", &kCameraNeverSupportedBoards},
    {"kCameraNeverSupportedLaterBoards", &kCameraNeverSupportedLaterBoards},
    {"kMobilityX1600Boards", &kMobilityX1600Boards},
    {"kSandyBridgeHd4000Boards", &kSandyBridgeHd4000Boards},
    {"kRadeon6630mBoards", &kRadeon6630mBoards},
    {"kIrisProGraphicsBoards", &kIrisProGraphicsBoards},
    {"kIrisGraphicsBoards", &kIrisGraphicsBoards},
    {"kGeForce9400Boards", &kGeForce9400Boards},
    {"kGeForce9400mBoards", &kGeForce9400mBoards},
    {"kLateGeForce9400Boards", &kLateGeForce9400Boards},
    {"kGeForceGt120Boards", &kGeForceGt120Boards},
    {"kGeForce9600mGtBoards", &kGeForce9600mGtBoards},
    {"kXeonE5Boards", &kXeonE5Boards},
    {"kUncountedCoreNameBoards", &kUncountedCoreNameBoards},
    {"kTurboGroupABoards", &kTurboGroupABoards},
    {"kTurboGroupBBoards", &kTurboGroupBBoards},
    {"kTurboGroupCBoards", &kTurboGroupCBoards},
    {"kTurboGroupC2Boards", &kTurboGroupC2Boards},
    {"kCoreWordBoards", &kCoreWordBoards},
};

// "Vek-" and 8 or 16 upper-case hexadecimal digits.
bool IsBoardForm(const char *id) {
  // The length is settled first: 4 characters of prefix plus 8 or 16 digits make 12 or 20. The
  // identifier must not be null, as strlen reads it at once; the list check below asserts that
  // before it calls.
  const size_t length = std::strlen(id);
  if ((length != 12 && length != 20) || std::strncmp(id, "Vek-", 4) != 0) return false;
  // The loop stops before the terminator, which matters because strchr also finds the closing zero
  // of the digit string and would take it for a digit.
  for (size_t i = 4; i < length; ++i)
    if (!std::strchr("0123456789ABCDEF", id[i])) return false;
  return true;
}

// Proves the helper itself, so that a pass of the next test means something. Vek-3F1A8C5G has the
// right 12 characters and fails only at its last digit, Vex-3F1A8C52 only at the prefix, while
// Vek-3F1A8C5 and Vek-3F1A8C52A miss the length by one, at 11 and 13.
TEST(ModelTables, TheFormTestKnowsABoardIdentifier) {
  struct Case {
    const char *id;
    bool board;
  } const cases[] = {
      {"Vek-94C1A0E37B25D6F8", true}, {"Vek-3F1A8C52", true},
      {"Vek-3f1a8c52", false},  // lower-case digits
      {"Vek-3F1A8C5", false},         {"Vek-3F1A8C52A", false},
      {"Vek-3F1A8C52G", false},       {"Vek-3F1A8C5G", false},
      {"Vex-3F1A8C52", false},        {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(IsBoardForm(c.id), c.board) << c.id;
}

TEST(ModelTables, EveryListedBoardHasTheBoardForm) {
  for (const NamedList &row : kDeclaredLists) {
    // ASSERT ends the test here, since the loop would read through the null pointer. The EXPECT
    // checks go on, so one run can report several bad entries.
    ASSERT_NE(row.list->boards, nullptr) << row.name;
    // An empty list is a failure too; without this check the loop below would pass it unseen.
    EXPECT_GT(row.list->count, 0u) << row.name;
    for (u32 i = 0; i < row.list->count; ++i) {
      const char *id = row.list->boards[i];
      ASSERT_NE(id, nullptr) << row.name << "[" << i << "]";
      EXPECT_TRUE(IsBoardForm(id)) << row.name << "[" << i << "] " << id;
    }
  }
}

TEST(ModelTables, NoListNamesABoardTwice) {
  for (const NamedList &row : kDeclaredLists) {
    // The set is new for each list: a board may stand on several lists, but only once on each.
    // Strings are compared by their characters, so two separate literals with the same text are
    // caught.
    std::set<std::string> seen;
    for (u32 i = 0; i < row.list->count; ++i)
      EXPECT_TRUE(seen.insert(row.list->boards[i]).second)
          << row.name << " names " << row.list->boards[i] << " again at " << i;
  }
}

// A board's SD card reader is on its logic board or on a card of its own,
// never both: the SD picture is loaded by one driver at most.
TEST(ModelTables, NoBoardHasItsSdReaderOnTheLogicBoardAndOnACard) {
  // The two pointers mark a half-open range, from the first entry to one past the last, so exactly
  // count entries are copied.
  const std::set<std::string> onLogicBoard(
      kLogicBoardSdCardBoards.boards,
      kLogicBoardSdCardBoards.boards + kLogicBoardSdCardBoards.count);
  // One direction is enough: a board on both lists is found from either side.
  for (u32 i = 0; i < kSdCardOnCardBoards.count; ++i)
    EXPECT_EQ(onLogicBoard.count(kSdCardOnCardBoards.boards[i]), 0u)
        << kSdCardOnCardBoards.boards[i] << " is on both lists";
}

}  // namespace
