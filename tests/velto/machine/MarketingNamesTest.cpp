// Graphics and processor marketing names over state set in code: the
// chip-code rules and the boards they name, the naming slots, the gateway's
// names and pairs, and the processor name step by step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MarketingNames.h"
#include "ModelTables.h"
#include "ToolTestSupport.h"

namespace {

// On none of the naming lists.
constexpr char kUnlistedBoard[] = "Vek-0000000000000000";
// Not a portable: no choice of a rule holds by the model.
constexpr char kDesktopModel[] = "Kova9,1";
// What out held before a call that leaves it as it was.
constexpr char kAsItWas[] = "(as it was)";

// Each test starts on a new tool state, because a name depends on what g holds: the machine, the
// records, the gateway pairs and the naming slots, which fill as they are used. The helpers
// overwrite only the fields they set, so calls within one test build on each other: a slot filled
// by one NameOfChip call is still filled for the next.
class MarketingNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    // SetMachine writes through g, so the state has to exist first. With this model and board a
    // rule gives its plain name; a test that wants a board's or a portable's name sets its own
    // machine.
    SetMachine(kDesktopModel, kUnlistedBoard);
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // strncpy fills the rest of the copied range with zeros, so a short model leaves nothing of a
  // longer one from an earlier case, as when a loop goes from "FolvaneRix1,1" to "".
  static void SetMachine(const char *model, const char *board) {
    std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
    // The copy below stops one byte before the end of the field. Clearing the whole field first
    // makes sure of the terminator that strlen then needs.
    std::memset(g->boardId, 0, sizeof g->boardId);
    std::strncpy(g->boardId, board, sizeof g->boardId - 1);
    // Measured on the stored text and not on the argument, so the length agrees with the field
    // even if the board was cut to fit. An empty board gives length 0.
    g->boardIdLength = u16(std::strlen(g->boardId));
  }

  // Writes only as many records as there are chips; records past a smaller count keep their old
  // chip codes and only gpuCount shuts them out. An empty string makes a record without a chip
  // code.
  static void SetGpus(const std::vector<std::string> &chips) {
    g->gpuCount = u32(chips.size());
    for (size_t i = 0; i < chips.size(); ++i)
      std::strncpy(g->gpus[i].chipCode, chips[i].c_str(), sizeof g->gpus[i].chipCode - 1);
  }

  struct Pair {
    std::string chip, name;
  };
  // With loaded at 0 the pairs are still written, so a test can show that the flag, and not a lack
  // of pairs, turns them off.
  static void SetPairs(const std::vector<Pair> &pairs, u8 loaded = 1) {
    MarketingNames &names = g->marketingNames;
    g->marketingNamesLoaded = loaded;
    // The count is stored as given, even above four, while the loop below writes at most four
    // pairs. Pairs from an earlier call stay in place beyond a smaller count.
    names.gpuNameOverrideCount = i32(pairs.size());
    for (size_t i = 0; i < pairs.size() && i < 4; ++i) {
      std::strncpy(names.gpuNameOverrides[i].chipCode, pairs[i].chip.c_str(), 63);
      std::strncpy(names.gpuNameOverrides[i].marketingName, pairs[i].name.c_str(), 63);
    }
  }

  // The name of one record, written into a full-size buffer filled beforehand.
  static std::string VideoName(i32 index) {
    char out[kVideoCardNameSize];
    // The filler tells an empty name from a call that wrote nothing: the first gives "", the
    // second a row of '#'. A name written without its terminator would show '#' behind it. The
    // zero in the last byte ends the text inside the buffer in either case.
    std::memset(out, '#', sizeof out - 1);
    out[sizeof out - 1] = 0;
    GetVideoCardName(out, index);
    return out;
  }

  // Makes the chip the only record, so for an empty chip code there is no second record from which
  // a pair could be worked out.
  static std::string NameOfChip(const char *chip) {
    SetGpus({chip});
    return VideoName(0);
  }

  static std::string ProcessorName(u8 onePackage) {
    char out[kProcessorNameSize];
    // Some processors get no name at all and the buffer is left alone; without a text put in
    // first, the return below would read uninitialised memory.
    std::strcpy(out, kAsItWas);
    GetProcessorName(out, onePackage);
    return out;
  }
};

// ---- Chip-code rules

TEST_F(MarketingNamesTest, EveryChipCodeRuleNamesItsChipsOnAnUnlistedBoard) {
  struct Case {
    const char *chip;
    const char *name;
  } const cases[] = {
      {"M56", "ATI Radeon X1600"},
      {"Intel SNB Graphics", "Intel HD Graphics 3000"},
      {"Intel IVB Graphics", "Intel HD Graphics 4000"},
      {"SEYMOUR", "AMD Radeon HD 6490M"},
      {"WHPRO", "AMD Radeon HD 6750M"},
      {"WHXT", "AMD Radeon HD 6770M"},
      {"BCXT", "AMD Radeon HD 6970M"},
      {"GF108", "NVIDIA GeForce GT 540M"},
      {"GK107", "NVIDIA GeForce GT 650M"},
      {"GK107-GT 640M", "NVIDIA GeForce GT 640M"},
      {"GK107-GTX 650M", "NVIDIA GeForce GT 650M"},
      {"GK107-GTX 660M", "NVIDIA GeForce GTX 660M"},
      {"GK104-GTX 675MX", "NVIDIA GeForce GTX 675MX"},
      {"GK104-GTX 680MX", "NVIDIA GeForce GTX 680MX"},
      {"Intel Haswell Graphics", "Intel HD Graphics 5000"},
      // the naming slots
      {"Intel CrystalWell Graphics", "Intel Iris Pro Graphics"},
      {"GK107-GX84", "NVIDIA GeForce GTX 755M"},
      {"GK104-GX74", "NVIDIA GeForce GTX 775M"},
      {"GK107-GX", "NVIDIA GeForce GT 750M"},
      {"RadeonHD-LEA", "AMD FirePro D500"},
      {"Pitcairn-ProA", "AMD FirePro D300"},
      {"RadeonHD-XTA", "AMD FirePro D700"},
      // after the slots
      {"Intel Ironlake", "Intel HD Graphics"},
      {"GT216", "NVIDIA GeForce GT 330M"},
      {"MCP89", "NVIDIA GeForce 320M"},
      {"MCP89-MS GeForce", "NVIDIA GeForce 320M"},
      {"MCP89-MZ GeForce", "NVIDIA GeForce 320M"},
      {"GMA 950", "Intel GMA 950"},
      {"R580", "ATI Radeon X1900 XT"},
      {"G70", "NVIDIA Quadro FX 4500"},
      {"G73", "NVIDIA GeForce 7300 GT"},
      {"G73-VZ", "NVIDIA GeForce 7300 GT"},
      {"G73 GeForce2 MX", "NVIDIA GeForce 7600 GT"},
      {"R600", "ATI Radeon X2900 XTX"},
      {"M74", "ATI Radeon HD 2400 XT"},
      {"G84", "NVIDIA GeForce 8600M GT"},
      {"M76XT-M", "ATI Radeon HD 2600 Pro"},
      {"GMA 965", "Intel GMA X3100"},
      {"RV630", "ATI Radeon HD 2600 XT"},
      {"G80 Quadro", "NVIDIA Quadro FX 5600"},
      {"G92 GeForce", "NVIDIA GeForce 8800 GT"},
      {"G92-GT", "NVIDIA GeForce 8800 GS"},
      {"MCP89-UZ_GeForce", "NVIDIA GeForce 320M"},
      {"MCP89-UL_GeForce", "NVIDIA GeForce 320M"},
      {"MCP79 GeForce", "NVIDIA GeForce 9600M GT"},
      {"G10", "Nvidia GeForce GT 120"},
      {"RV770", "ATI Radeon HD 4870"},
      {"G94", "NVIDIA GeForce GT 130"},
      {"G96", "NVIDIA GeForce 9400M"},
      {"MCP7A GeForce", "NVIDIA GeForce 9400M"},
      {"M98", "ATI Radeon HD 4850"},
      {"M96XT", "ATI Radeon HD 4670"},
      {"MSONXT", "ATI Radeon HD 5670"},
      {"BWAY", "ATI Radeon HD 5750"},
      {"JUNIPER", "ATI Radeon HD 5770"},
      {"CYPRESS", "ATI Radeon HD 5870"},
      {"GK107-EGX", "NVIDIA GeForce P19"},
      // no rule: the chip code stands
      {"GK208", "GK208"},
      {"gk107", "gk107"},
      {"GK107 ", "GK107 "},
      {"", ""},
  };
  // All rows run on one state, so slots filled by one row stay filled for the next. The last rows
  // show that a rule wants the whole chip code, letter case and spaces included: "GK107" gets a
  // name, while "gk107" and "GK107 " come back unchanged.
  for (const Case &c : cases) EXPECT_EQ(NameOfChip(c.chip), c.name) << c.chip;
}

TEST_F(MarketingNamesTest, EveryBoardOfARuleGivesTheRulesBoardName) {
  struct Case {
    const BoardList &boards;
    u32 count;  // as many boards as the rule lists
    const char *chip;
    const char *name;
  } const cases[] = {
      {kMobilityX1600Boards, 4, "M56", "ATI Mobility Radeon X1600"},
      {kSandyBridgeHd4000Boards, 20, "Intel SNB Graphics", "Intel HD Graphics 4000"},
      {kRadeon6630mBoards, 1, "WHPRO", "AMD Radeon HD 6630M"},
      {kIrisProGraphicsBoards, 1, "Intel Haswell Graphics", "Intel Iris Pro Graphics"},
      {kIrisGraphicsBoards, 1, "Intel Haswell Graphics", "Intel Iris Graphics"},
      {kGeForce9400Boards, 3, "MCP79 GeForce", "NVIDIA GeForce 9400"},
      {kGeForce9400mBoards, 11, "MCP79 GeForce", "NVIDIA GeForce 9400M"},
      {kLateGeForce9400Boards, 1, "MCP79 GeForce", "NVIDIA GeForce 9400"},
      {kGeForceGt120Boards, 2, "G96", "NVIDIA GeForce GT 120"},
      {kGeForce9600mGtBoards, 5, "G96", "NVIDIA GeForce 9600M GT"},
  };
  for (const Case &c : cases) {
    // The loop below goes by the list's own length, so a board dropped from a list, or an empty
    // list, would pass unnoticed without this check.
    EXPECT_EQ(c.boards.count, c.count) << c.name;
    for (u32 i = 0; i < c.boards.count; ++i) {
      // The model stays a desktop's because the MCP79 rule also looks at the model: on a plain
      // portable, the board of kLateGeForce9400Boards would give "NVIDIA GeForce 9400M" and not
      // the list's own name.
      SetMachine(kDesktopModel, c.boards.boards[i]);
      EXPECT_EQ(NameOfChip(c.chip), c.name) << c.boards.boards[i];
    }
  }
}

TEST_F(MarketingNamesTest, AnEmptyBoardIdentifierMatchesNoListOfARule) {
  struct Case {
    const char *chip;
    const char *name;
  } const cases[] = {
      {"M56", "ATI Radeon X1600"},
      {"Intel SNB Graphics", "Intel HD Graphics 3000"},
      {"WHPRO", "AMD Radeon HD 6750M"},
      {"Intel Haswell Graphics", "Intel HD Graphics 5000"},
      {"MCP79 GeForce", "NVIDIA GeForce 9600M GT"},
      {"G96", "NVIDIA GeForce 9400M"},
  };
  // An empty board has boardIdLength 0, and a comparison over zero characters holds for any entry.
  // The expected names are those of an unlisted board, so such a match would show up as a board
  // name, for example "ATI Mobility Radeon X1600" for M56.
  SetMachine(kDesktopModel, "");
  for (const Case &c : cases) EXPECT_EQ(NameOfChip(c.chip), c.name) << c.chip;
}

TEST_F(MarketingNamesTest, TheMcp79NameFollowsTheBoardListsAndThePortableSplitInOrder) {
  struct Case {
    const char *model;
    const char *board;
    const char *name;
  } const cases[] = {
      {"FolvaneLum7,1", kUnlistedBoard, "NVIDIA GeForce 9400M"},  // light portable
      {"Folvane8,1", kUnlistedBoard, "NVIDIA GeForce 9400M"},     // plain portable
      {"FolvaneR5,1", kUnlistedBoard, "NVIDIA GeForce 9600M GT"},
      {"FolvaneRix1,1", kUnlistedBoard, "NVIDIA GeForce 9600M GT"},
      {"", kUnlistedBoard, "NVIDIA GeForce 9600M GT"},
      // the first list comes before the split, the last after it
      {"Folvane5,1", kGeForce9400Boards.boards[0], "NVIDIA GeForce 9400"},
      {"Folvane5,1", kLateGeForce9400Boards.boards[0], "NVIDIA GeForce 9400M"},
      {"FolvaneR5,1", kLateGeForce9400Boards.boards[0], "NVIDIA GeForce 9400"},
  };
  // The last three cases fix the order. "Folvane5,1" on a board of the first list gets 9400,
  // although the split alone would give a plain portable 9400M. On the late list's board the split
  // decides first and gives 9400M; "FolvaneR5,1" passes through the split on that same board and
  // reaches the late list, which gives 9400.
  for (const Case &c : cases) {
    SetMachine(c.model, c.board);
    EXPECT_EQ(NameOfChip("MCP79 GeForce"), c.name) << c.model << " " << c.board;
  }
}

// ---- Naming slots

TEST_F(MarketingNamesTest, EachSlotIsFormattedOnFirstUseAndThenNamesItsChip) {
  struct Case {
    i32 slot;
    const char *chip;
    const char *name;
  } const cases[] = {
      {0, "Intel CrystalWell Graphics", "Intel Iris Pro Graphics"},
      {1, "GK107-GX84", "NVIDIA GeForce GTX 755M"},
      {2, "GK107-GX84", "NVIDIA GeForce GTX 780M"},
      {3, "GK104-GX74", "NVIDIA GeForce GTX 775M"},
      {4, "GK107-GX", "NVIDIA GeForce GT 750M"},
      {5, "RadeonHD-LEA", "AMD FirePro D500"},
      {6, "Pitcairn-ProA", "AMD FirePro D300"},
      {7, "RadeonHD-XTA", "AMD FirePro D700"},
  };
  for (const Case &c : cases) {
    // The buffer serves both ways: it goes in holding a chip code and, on a match, comes back
    // holding the marketing name. "GK000" is in no slot, so the first call can only format the
    // slot.
    char name[kVideoCardNameSize] = "GK000";
    EXPECT_EQ(BlackVideoModelNameCompare(name, c.slot), 0) << c.slot;
    EXPECT_STREQ(name, "GK000") << c.slot;
    // The slot is filled although the comparison failed, so formatting does not depend on a match.
    EXPECT_STREQ(g->gpuChipSlots[c.slot], c.chip) << c.slot;
    EXPECT_STREQ(g->gpuNameSlots[c.slot], c.name) << c.slot;

    // The second call meets a slot that is already filled. Slots 1 and 2 share a chip code, yet
    // each gives its own name here, because the slot is asked for directly.
    std::strcpy(name, c.chip);
    EXPECT_EQ(BlackVideoModelNameCompare(name, c.slot), 1) << c.slot;
    EXPECT_STREQ(name, c.name) << c.slot;
  }
}

TEST_F(MarketingNamesTest, SlotsFillAsTheRuleReachesThemAndKeepTheirTexts) {
  EXPECT_EQ(NameOfChip("GK107-GX84"), "NVIDIA GeForce GTX 755M");
  // "GK107-GX84" belongs to slot 1, but slot 0 is compared first and so gets formatted too. The
  // walk ends at the match, which leaves slots 2 to 7 empty.
  EXPECT_STREQ(g->gpuChipSlots[0], "Intel CrystalWell Graphics");
  EXPECT_STREQ(g->gpuChipSlots[1], "GK107-GX84");
  for (i32 slot = 2; slot < 8; ++slot) EXPECT_STREQ(g->gpuChipSlots[slot], "") << slot;

  // A filled slot is compared as it stands, not formatted again.
  std::strcpy(g->gpuNameSlots[1], "Kept");
  // The chip code in slot 1 still matches, so the changed name comes out; had the slot been
  // formatted again, this would be "NVIDIA GeForce GTX 755M".
  EXPECT_EQ(NameOfChip("GK107-GX84"), "Kept");
}

TEST_F(MarketingNamesTest, SlotTwoCarriesSlotOnesChipCodeSoItsNameIsNeverChosen) {
  EXPECT_EQ(NameOfChip("GK107-GX84"), "NVIDIA GeForce GTX 755M");
  EXPECT_STREQ(g->gpuChipSlots[2], "");
  char name[kVideoCardNameSize] = "GK107-GX84";
  // Asked directly, slot 2 matches and gives its own name, which also leaves it filled for the
  // last check.
  EXPECT_EQ(BlackVideoModelNameCompare(name, 2), 1);
  EXPECT_STREQ(name, "NVIDIA GeForce GTX 780M");
  // Slot 2 is filled by now, yet the rule still gives slot 1's name: the order of the slots
  // decides, not which of them are filled.
  EXPECT_EQ(NameOfChip("GK107-GX84"), "NVIDIA GeForce GTX 755M");
}

TEST_F(MarketingNamesTest, AmdComparisonWritesOnlyTheThreeAmdSlots) {
  struct Case {
    i32 slot;
    u8 result;
    const char *chip;
    const char *name;
  } const cases[] = {
      {5, 1, "RadeonHD-LEA", "AMD FirePro D500"}, {6, 1, "Pitcairn-ProA", "AMD FirePro D300"},
      {7, 1, "RadeonHD-XTA", "AMD FirePro D700"}, {-1, 0, "untouched", "untouched"},
      {0, 0, "untouched", "untouched"},           {1, 0, "untouched", "untouched"},
      {4, 0, "untouched", "untouched"},           {8, 0, "untouched", "untouched"},
  };
  for (const Case &c : cases) {
    // Both buffers start with a known text, so a slot outside 5 to 7 shows that neither was
    // written. The indexes 4 and 8 are the nearest neighbours on either side.
    char chip[64] = "untouched";
    char name[256] = "untouched";
    // In these calls the result and both texts depend on the slot alone; the first argument is
    // null even where the comparison returns 1.
    EXPECT_EQ(AMDComparison(nullptr, c.slot, chip, name), c.result) << c.slot;
    EXPECT_STREQ(chip, c.chip) << c.slot;
    EXPECT_STREQ(name, c.name) << c.slot;
  }
}

// ---- Gateway names

TEST_F(MarketingNamesTest, AGatewayPairForTheChipWinsOverEveryRule) {
  struct Case {
    const char *what;
    const char *board;
    const char *chip;
    std::vector<Pair> pairs;
    u8 loaded;
    const char *name;
  } const cases[] = {
      {"a plain rule",
       kUnlistedBoard,
       "GK107",
       {{"GK107", "Vek Graphics 650"}},
       1,
       "Vek Graphics 650"},
      {"a board rule",
       kMobilityX1600Boards.boards[0],
       "M56",
       {{"M56", "Vek Graphics X"}},
       1,
       "Vek Graphics X"},
      {"a slot",
       kUnlistedBoard,
       "GK107-GX84",
       {{"GK107-GX84", "Vek Graphics 755"}},
       1,
       "Vek Graphics 755"},
      {"a chip no rule names",
       kUnlistedBoard,
       "GK208",
       {{"GK208", "Vek Graphics 208"}},
       1,
       "Vek Graphics 208"},
      {"the first of two pairs for the chip",
       kUnlistedBoard,
       "GK107",
       {{"GF108", "Other"}, {"GK107", "First"}, {"GK107", "Second"}},
       1,
       "First"},
      {"the fourth pair",
       kUnlistedBoard,
       "GK107",
       {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"GK107", "Fourth"}},
       1,
       "Fourth"},
      {"no pair for the chip",
       kUnlistedBoard,
       "GK107",
       {{"GF108", "Other"}},
       1,
       "NVIDIA GeForce GT 650M"},
      {"pairs not loaded",
       kUnlistedBoard,
       "GK107",
       {{"GK107", "Vek Graphics 650"}},
       0,
       "NVIDIA GeForce GT 650M"},
      {"loaded without pairs", kUnlistedBoard, "GK107", {}, 1, "NVIDIA GeForce GT 650M"},
  };
  // The cases share one state, which makes some of them stricter. "The fourth pair" leaves GK107
  // with "Fourth" in the last place; the next case sets a single pair, for GF108, and expects the
  // rule's name, so pairs beyond the count must not be read. In the same way "loaded without
  // pairs" still has a GK107 pair in the first place, but a count of 0.
  for (const Case &c : cases) {
    SetMachine(kDesktopModel, c.board);
    // A pair needs both the flag and an equal chip code to win. When two pairs fit, the earlier
    // one counts: GK107 stands second and third in one case and gets "First".
    SetPairs(c.pairs, c.loaded);
    EXPECT_EQ(NameOfChip(c.chip), c.name) << c.what;
  }
}

TEST_F(MarketingNamesTest, ARecordWithoutAChipCodeTakesThePairTheOtherRecordDoesNotMatch) {
  struct Case {
    const char *what;
    std::vector<std::string> chips;
    std::vector<Pair> pairs;
    i32 index;
    const char *name;
  } const cases[] = {
      {"other matches the first pair", {"", "GK107"}, {{"GK107", "A"}, {"IVB", "B"}}, 0, "B"},
      {"other matches the second pair", {"", "IVB"}, {{"GK107", "A"}, {"IVB", "B"}}, 0, "A"},
      {"the second record looks at the first",
       {"GK107", ""},
       {{"GK107", "A"}, {"IVB", "B"}},
       1,
       "B"},
      {"the other record's own pair", {"", "GK107"}, {{"GK107", "A"}, {"IVB", "B"}}, 1, "A"},
      {"other matches neither", {"", "GF108"}, {{"GK107", "A"}, {"IVB", "B"}}, 0, ""},
      {"one pair", {"", "GK107"}, {{"GK107", "A"}}, 0, ""},
      {"three pairs", {"", "GK107"}, {{"GK107", "A"}, {"IVB", "B"}, {"X", "C"}}, 0, ""},
      {"three records", {"", "GK107", "X"}, {{"GK107", "A"}, {"IVB", "B"}}, 0, ""},
      {"a pair without a chip code", {"", "GK107"}, {{"", "E"}, {"GK107", "A"}}, 0, "E"},
  };
  // An empty record is named by elimination, and only with exactly two records and two pairs. For
  // chips "" and "GK107" with pairs GK107/A and IVB/B, record 1 matches A, so record 0 takes B. If
  // the other record matches no pair, as GF108 does, nothing can be ruled out and the name is
  // empty. In the last case elimination gives "E" too, since GK107 matches the second pair.
  for (const Case &c : cases) {
    // A new state for each case keeps records, pairs and slots of the case before out of the
    // result. It also replaces the state that SetUp prepared, so the machine has to be set again.
    testing_support::NewToolState();
    SetMachine(kDesktopModel, kUnlistedBoard);
    SetGpus(c.chips);
    SetPairs(c.pairs);
    EXPECT_EQ(VideoName(c.index), c.name) << c.what;
  }
}

TEST_F(MarketingNamesTest, GatewayTextsFillingTheirFieldsAreCopiedWhole) {
  // 63 characters and a terminator are the most a pair's text can take here, as SetPairs copies no
  // more than 63. The chip codes have equal length and differ only in their letter.
  const std::string chip(63, 'C'), name(63, 'N'), other(63, 'O');
  SetGpus({chip});
  SetPairs({{other, "x"}, {chip, name}});
  // The direct way: the chip equals the second pair's code. VideoName's filler would show behind
  // the name if its end were missing.
  EXPECT_EQ(VideoName(0), name);

  // The same texts by elimination: the second record matches the first pair, which leaves the long
  // name of the second pair for the record without a chip code.
  SetGpus({"", other});
  SetPairs({{other, "x"}, {chip, name}});
  EXPECT_EQ(VideoName(0), name);
}

TEST_F(MarketingNamesTest, AnIndexOutsideTheRecordsGivesAnEmptyName) {
  SetGpus({"GK107", "Intel IVB Graphics"});
  EXPECT_EQ(VideoName(-1), "");
  // Index 2 equals the count and is the first one outside; 1 would still name the second record.
  EXPECT_EQ(VideoName(2), "");
  EXPECT_EQ(VideoName(4), "");
  SetGpus({"GK107", "GK107", "GK107", "GK107"});
  EXPECT_EQ(VideoName(4), "");
  // The last of four records still gets its name, so the bound shuts out index 4 and nothing below
  // it.
  EXPECT_EQ(VideoName(3), "NVIDIA GeForce GT 650M");
  // Only the count is cleared; record 0 still holds "GK107". The empty name therefore comes from
  // the count and not from an empty record.
  g->gpuCount = 0;
  EXPECT_EQ(VideoName(0), "");
}

TEST_F(MarketingNamesTest, NamesStayWithinTheirBuffersAtTheLimits) {
  // A chip code that fills its record's field.
  const std::string longChip(255, 'G');
  // No rule knows this code, so it is handed back as the name; all 255 characters have to pass
  // through both the record's field and the name buffer uncut.
  EXPECT_EQ(NameOfChip(longChip.c_str()), longChip);

  // A count above the four pairs reads the four.
  SetPairs({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
  // Raised by hand past the pairs that exist. None of the four fits GK107, so the search runs to
  // its end and must stop after the fourth pair, whatever the count says.
  g->marketingNames.gpuNameOverrideCount = 5;
  EXPECT_EQ(NameOfChip("GK107"), "NVIDIA GeForce GT 650M");

  char name[kVideoCardNameSize] = "GK107-GX84";
  // The slots run from 0 to 7. An index just outside returns 0 and leaves the buffer alone,
  // although it holds a chip code that slot 1 would match.
  EXPECT_EQ(BlackVideoModelNameCompare(name, -1), 0);
  EXPECT_EQ(BlackVideoModelNameCompare(name, 8), 0);
  EXPECT_STREQ(name, "GK107-GX84");
}

// ---- Processor name

constexpr char kXeonBrand[] = "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz";
// In these three brands the family is followed by a hyphen and a model number. One i3 case below
// spells out a brand with "i3 CPU" instead, so both forms are covered.
constexpr char kI7Brand[] = "Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz";
constexpr char kI5Brand[] = "Intel(R) Core(TM) i5-3210M CPU @ 2.50GHz";
constexpr char kI3Brand[] = "Intel(R) Core(TM) i3-2100 CPU @ 3.10GHz";

// The defaults describe a processor that no step before the core-count text recognises, which ends
// as "Intel Core"; a case therefore names only the fields that matter to it. Designated
// initialisers must follow the order of declaration, so moving a field here breaks the cases.
struct Processor {
  const char *brand = "";
  const char *signature = "";
  u32 processors = 1;
  u16 coresPerProcessor = 0;
  // Separate from coresPerProcessor: the steps that go by the brand use the number, while the last
  // step uses this text. A case that sets only one of the two shows which one its step reads.
  const char *coresText = "";
  u16 logicalCores = 0;
  u16 cpuModel = 0;
  u16 cpuType = 0;
  const char *board = kUnlistedBoard;
};

// Sets every field the cases vary, so nothing carries over from one case to the next. Only the
// first processor record is filled, even when the count is 2 or 3. strcpy checks no size, so the
// texts must fit their fields.
void SetProcessor(const Processor &p) {
  std::strcpy(g->processorBrandString, p.brand);
  std::strcpy(g->processors[0].signature, p.signature);
  g->processorCount = p.processors;
  g->coresPerProcessor = p.coresPerProcessor;
  std::strcpy(g->processors[0].cores, p.coresText);
  g->logicalCores = p.logicalCores;
  g->cpuModel = p.cpuModel;
  g->cpuType = p.cpuType;
  std::strcpy(g->boardId, p.board);
  g->boardIdLength = u16(std::strlen(p.board));
}

TEST_F(MarketingNamesTest, TheProcessorNameIsTheFirstStepThatDecides) {
  // On this board the Xeon brand gives "Intel Xeon E5" even for two packages of 6 cores, with
  // neither the core count nor "(2)".
  const char *e5Board = kXeonE5Boards.boards[0];
  // On these two boards an i7 or i5 is named without its cores: 4 cores give "Intel Core i7",
  // where an unlisted board gives "quad-core Intel Core i7".
  const char *uncounted0 = kUncountedCoreNameBoards.boards[0];
  const char *uncounted1 = kUncountedCoreNameBoards.boards[1];
  struct Case {
    const char *what;
    Processor p;
    // 1 drops the "(2)" and picks from the single-package names. Two Xeons of 12 cores get no name
    // together, but "12-Core Intel Xeon" when one package is asked for.
    u8 onePackage;
    const char *name;
  } const cases[] = {
      // signature 0x106A5
      {"0x106A5, two packages",
       {.brand = kI7Brand, .signature = "0x106A5", .processors = 2},
       0,
       "quad-core Intel Xeon (2)"},
      {"0x106A5, one package asked",
       {.signature = "0x106A5", .processors = 2},
       1,
       "quad-core Intel Xeon"},
      {"0x106A5, one processor",
       {.signature = "0x106A5", .processors = 1},
       0,
       "quad-core Intel Xeon"},
      // Xeon brand
      {"Xeon on the E5 board",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 6, .board = e5Board},
       0,
       "Intel Xeon E5"},
      {"Xeon 2x4",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 4},
       0,
       "quad-core Intel Xeon (2)"},
      {"Xeon 2x6",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 6},
       0,
       "6-Core Intel Xeon (2)"},
      {"Xeon 2x2",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 2},
       0,
       "dual-core Intel Xeon (2)"},
      {"Xeon 2x8", {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 8}, 0, kAsItWas},
      {"Xeon 2x12", {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 12}, 0, kAsItWas},
      {"Xeon 2x4, one package asked",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 4},
       1,
       "quad-core Intel Xeon"},
      {"Xeon 2x12, one package asked",
       {.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 12},
       1,
       "12-Core Intel Xeon"},
      {"Xeon 4", {.brand = kXeonBrand, .coresPerProcessor = 4}, 0, "quad-core Intel Xeon"},
      {"Xeon 6", {.brand = kXeonBrand, .coresPerProcessor = 6}, 0, "6-Core Intel Xeon"},
      {"Xeon 8", {.brand = kXeonBrand, .coresPerProcessor = 8}, 0, "8-Core Intel Xeon"},
      {"Xeon 12", {.brand = kXeonBrand, .coresPerProcessor = 12}, 0, "12-Core Intel Xeon"},
      {"Xeon 2", {.brand = kXeonBrand, .coresPerProcessor = 2}, 0, "dual-core Intel Xeon"},
      {"Xeon 10", {.brand = kXeonBrand, .coresPerProcessor = 10}, 0, kAsItWas},
      {"Xeon 10, one package asked", {.brand = kXeonBrand, .coresPerProcessor = 10}, 1, kAsItWas},
      {"Xeon before 0x106E5",
       {.brand = kXeonBrand, .signature = "0x106E5", .coresPerProcessor = 4, .logicalCores = 8},
       0,
       "quad-core Intel Xeon"},
      // Core i3
      {"i3, 2 cores", {.brand = kI3Brand, .coresPerProcessor = 2}, 0, "dual-core Intel Core i3"},
      {"i3, 4 cores", {.brand = kI3Brand, .coresPerProcessor = 4}, 0, "Intel Core i3"},
      {"\"i3 CPU\"",
       {.brand = "Intel(R) Core i3 CPU 540", .coresPerProcessor = 2},
       0,
       "dual-core Intel Core i3"},
      // Core i7
      {"i7, 4 cores", {.brand = kI7Brand, .coresPerProcessor = 4}, 0, "quad-core Intel Core i7"},
      {"i7, 2 cores", {.brand = kI7Brand, .coresPerProcessor = 2}, 0, "dual-core Intel Core i7"},
      {"i7, 6 cores", {.brand = kI7Brand, .coresPerProcessor = 6}, 0, "Intel Core i7"},
      {"i7 on the first uncounted board",
       {.brand = kI7Brand, .coresPerProcessor = 4, .board = uncounted0},
       0,
       "Intel Core i7"},
      {"i7 on the second uncounted board",
       {.brand = kI7Brand, .coresPerProcessor = 2, .board = uncounted1},
       0,
       "Intel Core i7"},
      // Core i5
      {"i5, 4 cores", {.brand = kI5Brand, .coresPerProcessor = 4}, 0, "quad-core Intel Core i5"},
      {"i5, 2 cores", {.brand = kI5Brand, .coresPerProcessor = 2}, 0, "dual-core Intel Core i5"},
      {"i5, 1 core", {.brand = kI5Brand, .coresPerProcessor = 1}, 0, "Intel Core i5"},
      {"i5 on the first uncounted board",
       {.brand = kI5Brand, .coresPerProcessor = 4, .board = uncounted0},
       0,
       "Intel Core i5"},
      {"i5 on the second uncounted board",
       {.brand = kI5Brand, .coresPerProcessor = 2, .board = uncounted1},
       0,
       "Intel Core i5"},
      // signature 0x106E5, then model 30 of type 4
      {"0x106E5, 8 logical", {.signature = "0x106E5", .logicalCores = 8}, 0, "Intel Core i7"},
      {"0x106E5, 4 logical", {.signature = "0x106E5", .logicalCores = 4}, 0, "Intel Core i5"},
      {"model 30 type 4, 8 logical",
       {.logicalCores = 8, .cpuModel = 30, .cpuType = 4},
       0,
       "Intel Core i7"},
      {"model 30 type 4, 2 logical",
       {.logicalCores = 2, .cpuModel = 30, .cpuType = 4},
       0,
       "Intel Core i5"},
      {"model 30 type 2",
       {.coresText = "4", .cpuModel = 30, .cpuType = 2},
       0,
       "quad-core Intel Xeon"},
      // the core-count text
      {"two, \"4\"", {.processors = 2, .coresText = "4"}, 0, "quad-core Intel Xeon"},
      {"two, \"4\", one package asked",
       {.processors = 2, .coresText = "4"},
       1,
       "quad-core Intel Xeon"},
      {"two, \"2\"", {.processors = 2, .coresText = "2"}, 0, "Dual-Core Intel Xeon"},
      {"two, \"6\"", {.processors = 2, .coresText = "6"}, 0, "Intel Core"},
      {"one, \"4\"", {.coresText = "4"}, 0, "quad-core Intel Xeon"},
      {"one, \"2\", model 15", {.coresText = "2", .cpuModel = 15}, 0, "Intel Core 2 Duo"},
      {"one, \"2\", model 7", {.coresText = "2", .cpuModel = 7}, 0, "Intel Core 2 Duo"},
      {"one, \"2\", model 23", {.coresText = "2", .cpuModel = 23}, 0, "Intel Core 2 Duo"},
      {"one, \"2\", model 14", {.coresText = "2", .cpuModel = 14}, 0, "Intel Core Duo"},
      {"one, \"2\", model 42", {.coresText = "2", .cpuModel = 42}, 0, "Intel Core"},
      {"one, \"1\"", {.coresText = "1"}, 0, "Intel Core Solo"},
      {"one, no text", {}, 0, "Intel Core"},
      {"none, \"4\"", {.processors = 0, .coresText = "4"}, 0, "Intel Core"},
      {"three, \"4\"", {.processors = 3, .coresText = "4"}, 0, "Intel Core"},
  };
  // Some cases would fit two steps and so fix their order. The first has an i7 brand, yet
  // signature 0x106A5 makes it a Xeon. "Xeon before 0x106E5" has 8 logical cores, which that
  // signature alone would call "Intel Core i7", but the brand decides first. With model 30, type 4
  // decides by logical cores, while type 2 falls through to the core-count text.
  for (const Case &c : cases) {
    SetProcessor(c.p);
    EXPECT_EQ(ProcessorName(c.onePackage), c.name) << c.what;
  }
}

TEST_F(MarketingNamesTest, TheGatewaysProcessorNameWinsWhenLoadedAndNotEmpty) {
  // Set once, as the loop changes only the gateway's fields. This processor has a name of its own,
  // "6-Core Intel Xeon (2)", which appears whenever the gateway's is passed over.
  SetProcessor({.brand = kXeonBrand, .processors = 2, .coresPerProcessor = 6});
  struct Case {
    u8 loaded;
    std::string name;
    u8 onePackage;
    std::string expected;
  } const cases[] = {
      {1, "Vek Core 7", 0, "Vek Core 7"},
      {1, "Vek Core 7", 1, "Vek Core 7"},
      {1, std::string(63, 'P'), 0, std::string(63, 'P')},
      {0, "Vek Core 7", 0, "6-Core Intel Xeon (2)"},
      {1, "", 0, "6-Core Intel Xeon (2)"},
  };
  for (const Case &c : cases) {
    // Flag and text are tested apart: a name that is not loaded and a loaded but empty name both
    // fall back to the processor's own. A name that wins is used as it stands, without "(2)",
    // whichever way the packages are asked for.
    g->marketingNamesLoaded = c.loaded;
    std::strcpy(g->marketingNames.processorNameOverride, c.name.c_str());
    EXPECT_EQ(ProcessorName(c.onePackage), c.expected) << c.name;
  }
}

}  // namespace
