// The test-definition file choice and the hung-test board test, over model
// and board identifiers set in code. The boards are the diagnostics tables'
// own, typed here; the rule each one stands for is said in its row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PackageTable.h"
#include "TdfChoice.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"

namespace {

// Drives SetupParsingGlobals and memoryTestHangsMP with made-up machine identities and checks what
// they decide. The fixture builds the tool state and the parsing globals before each test,
// SetMachine overwrites the model and board in g, and ChosenFile runs the setup and hands back the
// name it left in gParsingGlobals. The rules are tried in order and the first match wins, so many
// rows pair a model of one rule with a board of another to pin that order. The tests share nothing
// but these globals, which TearDown clears.
class TdfChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The machine must be booted before the tool state is made, and InitParsingGlobals comes last
    // because SetupParsingGlobals writes into what it sets up.
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    testing_support::NewToolState();
    std::strcpy(g->toolName, "Veltoscope");
    InitParsingGlobals();
  }
  void TearDown() override {
    // Both pointers are cleared before the tool's memory is released, so neither is left pointing
    // at a freed block when the next test starts.
    gTDFGlobal = nullptr;
    gParsingGlobals = nullptr;
    emu::ReleaseToolMemory();  // no boot end takes the tool's blocks back here
    testing_support::FreeToolState();
  }

  // The machine's identity as the probe leaves it; an empty board has length 0.
  static void SetMachine(const char *model, const char *board) {
    // Zeroing the whole field and copying at most its size less one keeps the text terminated, and
    // leaves nothing of a longer identity from the row before.
    std::memset(g->systemModel, 0, sizeof g->systemModel);
    std::memset(g->boardId, 0, sizeof g->boardId);
    std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
    std::strncpy(g->boardId, board, sizeof g->boardId - 1);
    // The length is taken from the stored text, so it still agrees with the field if a long board
    // was cut.
    g->boardIdLength = u16(std::strlen(g->boardId));
  }

  static std::string ChosenFile(const char *model, const char *board) {
    SetMachine(model, board);
    // The name is emptied first, so a run that chooses nothing returns "" and cannot pass with the
    // file of the previous row.
    gParsingGlobals->tdfName[0] = 0;
    SetupParsingGlobals();
    return gParsingGlobals->tdfName;
  }
};

// Matching a board is one-sided. The twelve characters "Vek-43CB0FE6" are enough to match the
// longer listed board of rule 15, but "Vek-3F1A8C520000AAAA" does not match the shorter
// "Vek-3F1A8C52" and falls through to Velto_8.tdf. An empty board must match no listed one, so
// only the model's family can then name a file.
TEST_F(TdfChoiceTest, TheFirstRuleThatMatchesNamesTheFile) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    const char *file;
  } const cases[] = {
      {"rule 1", "FolvaneR1,1", "Vek-475BDD1A", "Velto_6.tdf"},
      {"rule 2, before the all-in-one family", "Kova15,1", "Vek-F7721CBA8D73A3CE", "Velto_20.tdf"},
      {"rule 2's other board, on a thin portable", "FolvaneLum6,1", "Vek-EFABC3B7CF35E27E",
       "Velto_20.tdf"},
      {"rule 3, before the tower family", "TarNex5,1", "Vek-2A2BED27A584D21B", "Velto_90.tdf"},
      {"rule 3's board on a model of no family", "Folvane5,1", "Vek-2A2BED27A584D21B",
       "Velto_90.tdf"},
      {"the tower's board before the identity rules swap it", "TarNex5,1", "Vek-E51C9A3D7F0B2468",
       "Velto_3.tdf"},
      {"rule 4, before the tower family", "TarNex7,1", "Vek-5261E3E390221FF9", "Velto_21.tdf"},
      {"rule 5", "TarNex6,2", "Vek-27302DBDB205EB17", "Velto_22.tdf"},
      {"rule 6", "FolvaneRix5,1", "Vek-D402BA0E3E2499B6", "Velto_18.tdf"},
      {"rule 7", "FolvaneRix11,1", "Vek-6C2F416ED65A51D8", "Velto_19.tdf"},
      {"rule 8", "FolvaneR7,1", "Vek-5E6F7081A2B3C4D5", "Velto_7.tdf"},
      {"rule 9, before the family its model begins with", "KovaMini5,1", "Vek-7D9F1B3E",
       "Velto_9.tdf"},
      {"rule 10", "KovaMini7,1", "Vek-8810F709A3974914", "Velto_10.tdf"},
      {"rule 11 by the tower family", "TarNex4,1", "Vek-9B1D3F5A", "Velto_3.tdf"},
      {"rule 11, before rule 12's board", "TarNex3,1", "Vek-3F1A8C52", "Velto_3.tdf"},
      {"rule 12", "Folvane5,1", "Vek-3F1A8C52", "Velto_5.tdf"},
      {"rule 13", "Folvane7,1", "Vek-FFDBF8E9", "Velto_11.tdf"},
      {"rule 14", "Folvane8,1", "Vek-BDB9E78476E2A2F5", "Velto_12.tdf"},
      {"rule 15", "KovaMini6,1", "Vek-43CB0FE614159308", "Velto_14.tdf"},
      {"rule 15 by the first twelve characters of its board", "KovaMini6,1", "Vek-43CB0FE6",
       "Velto_14.tdf"},
      {"rule 16", "KovaMini4,1", "Vek-7A0D4E9C6B15F283", "Velto_15.tdf"},
      {"rule 17 by the all-in-one family", "Kova14,2", "Vek-2B7D4F61A08C3E95", "Velto_4.tdf"},
      {"rule 17 by the thin-portable family", "FolvaneLum5,1", "Vek-48C2E6A09B1D3F57",
       "Velto_4.tdf"},
      {"rule 17, before rule 18's board", "Kova1,1", "Vek-F67D647C", "Velto_4.tdf"},
      {"rule 18", "Folvane1,1", "Vek-F67D647C", "Velto_13.tdf"},
      {"rule 19", "Folvane3,1", "Vek-1B9C6E4D2F0A7385", "Velto_23.tdf"},
      {"the tower family with an unlisted board", "TarNex5,1", "Vek-E5A7C9B1", "Velto_3.tdf"},
      {"the all-in-one family with an unlisted board", "Kova14,2", "Vek-6B2E0F7A19C4D853",
       "Velto_4.tdf"},
      {"no family and an unlisted board", "FolvaneRix9,1", "Vek-94C1A0E37B25D6F8", "Velto_8.tdf"},
      {"a board that a listed one only begins", "Folvane5,1", "Vek-3F1A8C520000AAAA",
       "Velto_8.tdf"},
      {"an empty board and no family", "FolvaneRix9,1", "", "Velto_8.tdf"},
      {"an empty board on a tower", "TarNex5,1", "", "Velto_3.tdf"},
      {"an empty board on an all-in-one", "Kova14,2", "", "Velto_4.tdf"},
      {"an empty board on a thin portable", "FolvaneLum5,1", "", "Velto_4.tdf"},
  };
  // The rows run on one tool state; SetMachine and the emptied name are all that separates them,
  // so their order does not matter.
  for (const Case &c : cases) EXPECT_EQ(ChosenFile(c.model, c.board), c.file) << c.name;
}

TEST_F(TdfChoiceTest, BothAboutTextsNameTheToolAndThePackageTableIsBuilt) {
  // Only the side effects of the setup are wanted here, so the chosen name is dropped.
  ChosenFile("Kova14,2", "Vek-2B7D4F61A08C3E95");
  EXPECT_STREQ(g->aboutBoxName, "About Veltoscope");
  EXPECT_STREQ(g->aboutBoxTitle, "About Veltoscope");
  // A missing table has to stop the test here, since entry 21 is read through this pointer below.
  ASSERT_NE(gTDFGlobal->saPackages, nullptr);
  EXPECT_EQ(gTDFGlobal->saPackageCount, 24u);
  EXPECT_STREQ(gTDFGlobal->saPackages[21].name, "HCU");
}

// The missing block may only cost the file name. The about text and the package table do not
// depend on it and must still be filled, so an early return on null would fail here.
TEST_F(TdfChoiceTest, WithoutParsingGlobalsNoFileIsChosenAndTheRestIsDone) {
  SetMachine("Kova14,2", "Vek-2B7D4F61A08C3E95");
  gParsingGlobals = nullptr;
  SetupParsingGlobals();
  EXPECT_STREQ(g->aboutBoxTitle, "About Veltoscope");
  EXPECT_EQ(gTDFGlobal->saPackageCount, 24u);
}

// The model stays TarNex5,1 in every row, yet the portable's and the all-in-one's boards give 0,
// so the board alone decides. As with the file choice, the first twelve characters of a listed
// board count as listed, and an empty board does not.
TEST_F(TdfChoiceTest, AHungTestIsCutShortOnTheListedBoards) {
  struct Case {
    const char *name;
    const char *board;
    u8 listed;
  } const cases[] = {
      {"a tower", "Vek-6118B6B9", 1},
      {"a mini server", "Vek-03B4AB7E", 1},
      {"the board listed twice", "Vek-2A2BED27A584D21B", 1},
      {"the first twelve characters of a listed board", "Vek-2A2BED27", 1},
      {"the board the tower reports", "Vek-E51C9A3D7F0B2468", 1},
      {"the portable's board", "Vek-94C1A0E37B25D6F8", 0},
      {"the all-in-one's board", "Vek-2B7D4F61A08C3E95", 0},
      {"an empty board", "", 0},
  };
  for (const Case &c : cases) {
    SetMachine("TarNex5,1", c.board);
    EXPECT_EQ(memoryTestHangsMP(), c.listed) << c.name;
  }
}

}  // namespace
