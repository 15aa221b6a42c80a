// The hardware-description list: keys at their indices, descriptions, board
// blocks and the lookup by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HardwareDescriptionList.h"
#include "HwListKeyTable.h"
#include "ProfileTestSupport.h"

namespace {

using testing_support::ExpectedKey;
using testing_support::LoadKeyTable;

// Boards that carry blocks, and one that carries none.
const char *const kBlockBoards[][2] = {
    {"Folvane5,1", "Vek-3F1A8C52"},
    {"Folvane5,2", "Vek-7B2D4E19"},
    {"FolvaneR6,1", "Vek-C4E80A37"},
    {"FolvaneR7,1", "Vek-5E6F7081A2B3C4D5"},
    {"FolvaneLum3,1", "Vek-2A4C6E80"},
    {"FolvaneLum5,1", "Vek-48C2E6A09B1D3F57"},
    {"FolvaneRix2,1", "Vek-6C1E3A5B"},
    {"Kova9,1", "Vek-8E2C4A61"},
    {"Kova10,1", "Vek-4D6B8F03"},
    {"Kova11,1", "Vek-A3C5E7F9"},
    {"Kova12,2", "Vek-D2F4A6C8E0B1D3F5"},
    {"TarNex4,1", "Vek-9B1D3F5A"},
    {"TarNex5,1", "Vek-E5A7C9B1"},
    {"TarNex6,1", "Vek-3C5E7A9B1D2F4A6C"},
    {"TarNex3,1", "Vek-F0A2C4E6"},
    {"TarNex9,1", "Vek-0000000000000001"},
    {"FolvaneR9,1", "Vek-94C1A0E37B25D6F8"},
};
// A model and board that take no board block; the lists built for them are the baseline for the
// board tests.
const char kPlainModel[] = "Kova1,1";
const char kPlainBoard[] = "Vek-00000000";

// Builds the list in g for a chosen identity without booting a machine. Key and Description read
// the list the last Build left, so a text needed for a later comparison has to be copied before
// the next Build.
class HwListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  void Build(const char *model, const char *board) {
    // InitTeskStrings leaves entries alone that do not apply to the board. Without the clearing, a
    // board-only entry of the board built before would still be there. The identity has to be set
    // before the call, since it selects the blocks.
    memset(g->hwList, 0, sizeof g->hwList);
    profile_test::SetIdentity(model, board);
    InitTeskStrings();
  }
  std::string Key(u32 i) const { return g->hwList[i].key; }
  std::string Description(u32 i) const { return g->hwList[i].description; }
};

TEST_F(HwListTest, EveryKeyStandsAtItsIndexOnABoardWithoutBlocks) {
  std::vector<ExpectedKey> expected = LoadKeyTable();
  Build(kPlainModel, kPlainBoard);
  // An entry the table marks as board-only must be empty here; the others must have their key at
  // exactly this index.
  for (u32 i = 0; i < kHwListEntryCount; ++i)
    EXPECT_EQ(Key(i), expected[i].boardOnly ? "" : expected[i].key) << "index " << i;
  // These have no key on the plain board. The lookup tests below count on two of them: an empty
  // text finds 110, and 443 is free for a test entry.
  for (u32 i : {110u, 443u, 502u}) EXPECT_EQ(Key(i), "") << i;
  // Entries that come from board blocks alone. The table must mark them so, and the plain board
  // must leave their descriptions empty as well.
  for (u32 i : {201u, 258u, 259u, 260u, 261u, 264u, 265u, 268u, 313u, 314u, 315u, 316u, 361u, 396u,
                412u, 415u, 419u}) {
    EXPECT_TRUE(expected[i].boardOnly) << i;
    EXPECT_EQ(Description(i), "") << i;
  }
}

TEST_F(HwListTest, BoardBlocksKeepEveryKeyAtItsIndex) {
  std::vector<ExpectedKey> expected = LoadKeyTable();
  // Gathered over all the boards, because one board fills just some of the board-only entries.
  std::vector<bool> boardOnlyWritten(kHwListEntryCount, false);
  for (const auto &board : kBlockBoards) {
    Build(board[0], board[1]);
    for (u32 i = 0; i < kHwListEntryCount; ++i) {
      if (!expected[i].boardOnly) {
        EXPECT_EQ(Key(i), expected[i].key) << board[1] << " index " << i;
        continue;
      }
      // A block may leave a board-only entry empty, but if it writes one, the key has to be that
      // of the table. A block that shifts its entries by one index fails here.
      EXPECT_TRUE(Key(i).empty() || Key(i) == expected[i].key) << board[1] << " index " << i;
      if (!Key(i).empty()) boardOnlyWritten[i] = true;
    }
  }
  // An entry marked board-only that none of the listed boards fills would pass the loop above
  // unnoticed, so it is caught here.
  for (u32 i = 0; i < kHwListEntryCount; ++i)
    EXPECT_TRUE(!expected[i].boardOnly || boardOnlyWritten[i]) << "no board writes " << i;
}

// Samples of the entries described in plain words. Several indices share a text, such as DIMM 1 at
// 12 and 35, so the index and not the text tells entries apart.
TEST_F(HwListTest, WordDescriptions) {
  Build(kPlainModel, kPlainBoard);
  struct Case {
    u32 index;
    const char *description;
  } const cases[] = {
      {0, "xIR Port"},
      {1, "Audio Port"},
      {2, "Ethernet Port"},
      {3, "Optical Drive"},
      {4, "Hard Drive"},
      {5, "Video Controller"},
      {6, "model"},
      {7, "G94"},
      {10, "Ethernet Controller"},
      {11, "Thermal Interface"},
      {12, "DIMM 1"},
      {15, "DIMM 4"},
      {16, "DIMM 0/BANK 0"},
      {19, "DIMM 1/BANK 1"},
      {20, "Built-in 0/BANK 0"},
      {21, "Built-in 1/BANK 0"},
      {22, "Processor"},
      {23, "1"},
      {24, "DIMM 1/DIMM Riser A"},
      {35, "DIMM 1"},
      {50, "DIMM 8"},
      {51, "Power Supply"},
      {61, "Power Supply"},
      {57, "Internal"},
      {58, "Storage Controller"},
      {62, "Intake"},
      {63, "BOOST A"},
      {64, "BOOST B"},
      {65, "location"},
      {67, "USB Port"},
      {68, "Left Side"},
      {69, "Right Side"},
      {70, "Right Side"},
      {71, "Left"},
      {72, "Rear"},
      {73, "Optical Drive"},
      {74, "Hard Drive"},
      {89, "name"},
      {92, "Internal Media Reader"},
      {93, "Rear Center Left"},
      {94, "Rear Center Right"},
      {95, "Ferrolink Port"},
      {96, "Fan Motor"},
      {97, "Center Rear"},
      {98, "Top Front"},
      {99, "Front Top"},
      {100, "Front Bottom"},
      {101, "Right Rear"},
      {102, "Bottom Front"},
      {103, "Rear Right"},
      {104, "Rear Left"},
      {105, "Rear Center"},
      {106, "Left Front"},
      {107, "Left Rear"},
      {181, "I/O"},
      {182, "Between CPU and memory"},
      {183, "Exhaust"},
      {184, "Exhaust"},
      {185, "Right"},
      {186, "Left Center"},
      {187, "Center"},
      {188, "Right Center"},
      {189, "Right Front"},
      {190, "Master"},
      {191, "Main"},
      {111, "Battery Fully Charged Capacity"},
      {113, "System Currently Being Powered By Battery"},
      {114, "Battery System PWM Duty Cycle"},
  };
  for (const Case &c : cases) EXPECT_EQ(Description(c.index), c.description) << c.index;
}

// The kind word a sensor key's description starts with.
std::string KindOf(const std::string &key) {
  // The whole keys and the MSC prefix are tested before the first letter. PB1R would otherwise
  // count as Power, and B0AC, ALSL and MO_X would end as a question mark.
  if (key == "B0AC" || key == "PB1R") return "Current";
  if (key == "ALSL" || key == "ALV0") return "Photometer";
  if (key == "MO_X") return "Accelerometer";
  if (key.rfind("MSC", 0) == 0) return "CalibrationKeys";
  if (key == "MSLD") return "Misc";
  switch (key[0]) {
    case 'T':
      return "Temperature";
    case 'V':
      return "Voltage";
    case 'I':
      return "Current";
    case 'P':
      return "Power";
    // Case matters: a small m, as in mDTS0, means a temperature, while a capital M is not known to
    // this switch.
    case 'm':
      return "Temperature";
  }
  // No description starts this way, so a sensor key with an unlisted first letter fails the check
  // instead of being passed over.
  return "?";
}

TEST_F(HwListTest, SensorEntriesUseTheSensorForm) {
  // Looks at whatever list was built last; the board is used in the failure messages only.
  auto check = [&](const char *board) {
    for (u32 i = 0; i < kHwListEntryCount; ++i) {
      // The index ranges of the sensor entries. The entries outside them have plain words or
      // names.
      bool sensor = (i >= 75 && i <= 88) || (i >= 108 && i <= 180) || i >= 192;
      std::string key = Key(i);
      // The three named keys lie inside the ranges but are described in words, so the sensor form
      // does not apply to them.
      if (!sensor || key.empty() || key == "B0FC" || key == "BATP" || key == "BSDC") continue;
      // For TC0P this gives "Temperature (TC0P) -- ", and the description must begin with exactly
      // that.
      std::string head = KindOf(key) + " (" + key + ") -- ";
      EXPECT_EQ(Description(i).compare(0, head.size(), head), 0)
          << board << " " << i << ": " << Description(i);
      // Some text has to follow the dashes.
      EXPECT_GT(Description(i).size(), head.size()) << board << " " << i;
    }
  };
  Build(kPlainModel, kPlainBoard);
  check(kPlainBoard);
  EXPECT_EQ(Description(290), "Temperature (TC0P) -- CPU Proximity");
  EXPECT_EQ(Description(411), "Current (IC0R) -- CPU 0 Vcore VTT");
  EXPECT_EQ(Description(363), "Voltage (VD0R) -- DC in Rail 0");
  for (const auto &board : kBlockBoards) {
    Build(board[0], board[1]);
    check(board[1]);
  }
}

TEST_F(HwListTest, ChainsStopAtTheirFirstBlockAndNestedGroupsChooseTheirWrites) {
  Build(kPlainModel, kPlainBoard);
  // The common texts, copied before other boards are built. A block that rewrites entry 295 or 308
  // then shows a different text, and one that leaves it alone shows the same.
  std::string commonGpuDie = Description(295), commonMemory = Description(308);

  // A nested group adds writes; the block's other boards get the alternative set.
  Build("Kova10,1", "Vek-4D6B8F03");
  EXPECT_EQ(Key(258), "IC0H");
  EXPECT_NE(Description(295).find("Discrete"), std::string::npos);
  Build("Kova9,1", "Vek-8E2C4A61");
  EXPECT_EQ(Key(258), "");
  EXPECT_NE(Description(295).find("Integrated"), std::string::npos);

  // A listed workstation board takes its own block, not the family's.
  Build("TarNex5,1", "Vek-E5A7C9B1");
  // The unchanged memory text shows that the family block, which rewrites 308, did not run as
  // well.
  EXPECT_EQ(Description(308), commonMemory);
  EXPECT_EQ(Key(201), "Tm1P");
  // An unlisted board of the family takes the family block.
  Build("TarNex9,1", "Vek-0000000000000001");
  EXPECT_NE(Description(308), commonMemory);
  EXPECT_EQ(Key(313), "TM4P");
  EXPECT_EQ(Key(201), "");

  // The chains run one after the other.
  Build("FolvaneLum3,1", "Vek-2A4C6E80");
  EXPECT_EQ(Key(396), "IB0r");  // the block that applies on its own
  EXPECT_EQ(Key(264), "TCGc");  // the family block of the second chain
  EXPECT_NE(Description(375).find("Unused"), std::string::npos);
  EXPECT_EQ(Key(268), "");
  Build("FolvaneLum5,1", "Vek-48C2E6A09B1D3F57");
  EXPECT_EQ(Key(396), "");
  EXPECT_EQ(Description(375).find("Unused"), std::string::npos);
  EXPECT_EQ(Key(268), "mDTS0");  // the last chain
  // This board's blocks leave the common text of 295 alone.
  EXPECT_EQ(Description(295), commonGpuDie);
}

TEST_F(HwListTest, AnUnknownBoardIdentifierTakesNoBlock) {
  Build(kPlainModel, kPlainBoard);
  std::vector<std::string> plain;
  for (u32 i = 0; i < kHwListEntryCount; ++i) plain.push_back(Description(i));
  // The model is the plain one, so the empty board is the sole difference. A comparison over the
  // identifier's length would hold for any board at length 0, hence the test.
  Build("Kova1,1", "");
  for (u32 i = 0; i < kHwListEntryCount; ++i) EXPECT_EQ(Description(i), plain[i]) << i;
}

// A dash and an underscore count as the same character, so MO-X and MO_X both find 496. Upper and
// lower case differ: TC0P is 290 and TC0p is 199, and Exhaust and EXHAUST are two entries.
TEST_F(HwListTest, LookupByKey) {
  Build(kPlainModel, kPlainBoard);
  struct Case {
    const char *key;
    i32 index;  // -1: no match
  } const cases[] = {
      {"location", 65},
      {"DIMM 1", 35},
      {"ODD", 73},
      {"CPU", 91},
      {"rear", 72},
      {"DIMM", 12},
      {"TC0P", 290},
      {"TC0p", 199},
      {"TH0O", 505},
      {"TH0o", 506},
      {"MO-X", 496},
      {"MO_X", 496},
      {"rear-center-left", 93},
      {"rear_center_left", 93},
      {"left-front", 106},
      {"CPU_MEM", 182},
      {"CPU-MEM", 182},
      {"Processor", 22},
      {"Processor1", 23},
      {"IO", 181},
      {"TC", 86},
      {"", 110},
      {"X", -1},
      {"ZZZZZ", -1},
      {"Exhaust", 183},
      {"EXHAUST", 184},
  };
  for (const Case &c : cases) {
    // Start values the lookup would not produce itself. If they are still there after a miss,
    // neither output was written.
    char marker[] = "unchanged";
    char *description = marker;
    i32 index = -7;
    GetHWListDescriptionPtr(&description, c.key, &index);
    if (c.index < 0) {
      EXPECT_EQ(description, marker) << c.key;
      EXPECT_EQ(index, -7) << c.key;
    } else {
      EXPECT_EQ(index, c.index) << c.key;
      // Compares addresses, not texts: the caller gets a pointer into the list in g and no copy,
      // so a later change of the list shows through it.
      EXPECT_EQ(description, g->hwList[c.index].description) << c.key;
    }
  }
  char *description = nullptr;
  // The index is optional and may be null.
  GetHWListDescriptionPtr(&description, "ODD", nullptr);
  EXPECT_EQ(description, g->hwList[73].description);
  // The empty text does match, but the entry it finds has nothing to show.
  EXPECT_EQ(Description(110), "");
}

TEST_F(HwListTest, KeysLongerThanTheWorkTextMatchNothing) {
  Build(kPlainModel, kPlainBoard);
  std::string longKey(255, 'T'), tooLong(256, 'T');
  // Entry 443 has no key on this board, so the test entry displaces nothing.
  CopyTeskStringList(&g->hwList[443], longKey.c_str(), "long");
  char *description = nullptr;
  i32 index = -1;
  GetHWListDescriptionPtr(&description, tooLong.c_str(), &index);
  EXPECT_EQ(index, -1);
  // The stored key was cut to its field, so even the 255-character key misses.
  GetHWListDescriptionPtr(&description, longKey.c_str(), &index);
  // Still the -1 from the start, since a miss leaves the index alone.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(Key(443), std::string(63, 'T'));
  // The 63 characters that fit the field are the stored key, and the lookup needs the whole key to
  // agree.
  GetHWListDescriptionPtr(&description, longKey.substr(0, 63).c_str(), &index);
  EXPECT_EQ(index, 443);
}

TEST_F(HwListTest, CopyTeskStringListCutsToTheFields) {
  HwListEntry entries[2];
  // The filler has no zero byte, so the texts read back below end at the right place only if the
  // copy writes its own terminator.
  memset(entries, '#', sizeof entries);
  std::string text(300, 'k');
  CopyTeskStringList(&entries[0], text.c_str(), text.c_str());
  EXPECT_EQ(std::string(entries[0].key), std::string(63, 'k'));
  EXPECT_EQ(std::string(entries[0].description), std::string(191, 'k'));
  // A copy that ran past the first entry would have replaced this filler.
  EXPECT_EQ(entries[1].key[0], '#');
}

}  // namespace
