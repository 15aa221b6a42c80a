// Service-plan names: the model-code decoder, the rebuild of the working
// copy over a table with markers and model codes, the lookup's five results
// and their console lines, and Velto's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "IdentityVariants.h"
#include "MachineIdentity.h"
#include "ModelTables.h"
#include "ProfileTestSupport.h"
#include "ServicePlanNames.h"

namespace {

using emu::Json;

// The default machine of these tests; its 20-character board has a row in the tool's own table and
// is one the gateway knows.
constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";

// Gives the working copy back to the host, as the end of a boot would.
void DropWorkingCopy() {
  // The copy is freed through the current host table, so the host that allocated it must still be
  // in place. Clearing the pointer makes the next lookup build a new copy instead of reading freed
  // memory.
  if (sSheltraNames) gCoreFunction->FreeMemory(sSheltraNames);
  sSheltraNames = nullptr;
}

// A row as the tool's table would hold it, with the mark that sets a used row apart from a blank
// one. The texts are copied unchecked, so they must fit the row's fields.
SheltraNames TableRow(const char *name, const char *board) {
  SheltraNames row = {};
  std::strcpy(row.name, name);
  std::strcpy(row.boardId, board);
  row.mark = 1;
  return row;
}

class ServicePlanNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Boot(kPortableModel, kPortableBoard);
    // Full size and blank: the rebuild is handed only a pointer, so the table must hold all
    // kSheltraNameRows rows even when a test fills a few.
    table_.assign(kSheltraNameRows, SheltraNames{});
  }
  void TearDown() override {
    // A test may have put its own host table in place, so the emulator's comes back before the
    // copy is freed through it.
    testing_support::UseEmulatorHost();
    DropWorkingCopy();
    testing_support::FreeToolState();
  }

  // A fresh machine and tool: no working copy yet.
  static void Boot(const char *model, const char *board) {
    // Goes first, while the host that supplied the copy's memory is still the current one.
    DropWorkingCopy();
    // An empty board cannot be left to the boot, so the machine boots with the portable board and
    // SetIdentity then writes the empty one into g.
    profile_test::BootProfileMachine(model, board[0] ? board : kPortableBoard, Json::array());
    profile_test::SetIdentity(model, board);
  }

  // Runs the decoder on a writable copy of the code and returns the name. The output starts as
  // "unchanged", so the check ties the two signs together: result 0 must leave the output alone,
  // and result 1 must have written it.
  static std::string Decode(const std::string &code) {
    std::vector<char> block(code.begin(), code.end());
    block.push_back(0);
    char out[kSheltraTextSize];
    std::strcpy(out, "unchanged");
    i32 result = SetBlackName(out, block.data(), 0);
    EXPECT_EQ(result, std::string(out) == "unchanged" ? 0 : 1) << code;
    return out;
  }

  static std::vector<std::string> Console() { return testing_support::ConsoleLines(); }

  std::vector<SheltraNames> table_;
};

// F0K0201113 reads as family K, season 2 (Early), size 1 (13-inch), graphics 1 and year 13. The
// comma after the size comes with the graphics digit, not the size: 1 gives a comma, while 0 gives
// none, as in "TarNex (20-inch Early 2012)". Graphics 2 and 3 add the integrated or discrete
// wording. Ten or eleven characters can form a code; nine or twelve cannot.
TEST_F(ServicePlanNamesTest, AModelCodeDecodesToItsName) {
  struct Case {
    const char *code;
    const char *name;  // "unchanged": not a model code
  } const cases[] = {
      // family, season, size, graphics and year at 2, 4, 6, 7 and 8-9.
      {"F0K0201113", "Kova (13-inch, Early 2013)"},
      {"F0R0403213", "Folvane Pro (15-inch, Integrated GPU only, Late 2013)"},
      {"F0K0300013", "Kova (Mid 2013)"},
      {"F0K0300113", "Kova (,Mid 2013)"},
      {"F0K0306110", "Kova (21.5-inch, Mid 2010)"},
      {"F0R0403311", "Folvane Pro (15-inch, Discrete GPU, Late 2011)"},
      {"F0R0204212", "Folvane Pro (17-inch, Integrated GPU only, Early 2012)"},
      {"F0R0301312", "Folvane Pro (13-inch, Discrete GPU, Mid 2012)"},
      {"F0L0409109", "FolvaneLum (Crispa, Late 2009)"},
      {"F0M0009008", "KovaMini (Crispa 2008)"},
      {"F0K0006113", "Kova (21.5-inch, 2013)"},
      {"F0K0105113", "Kova (27-inch, 2013)"},
      {"F0T0207012", "TarNex (20-inch Early 2012)"},
      {"F0X0408410", "FolvaneRix (24-inch Late 2010)"},
      {"F0P0203113", "Folvane Pro (Retina, 15-inch, Early 2013)"},
      {"F0Q0402114", "Kova (Retina, 11-inch, Late 2014)"},
      {"F0U0206214", "FolvaneLum (Retina, 21.5-inch, Integrated GPU only, Early 2014)"},
      {"F0z0201113", "13-inch, Early 2013)"},
      {"F0K0201113X", "Kova (13-inch, Early 2013)"},
      // A family that names the whole model.
      {"F0B0201113", "TarNex (Original)"},
      {"F0N0000000", "FolvaneLum (Original)"},
      // The suffix form: 'F' at 8, the letter from 9, a last letter from 10.
      {"F0K22010F1", "Kova (13-inch Early K22)"},
      {"F0K34030F2", "Kova (15-inch Late J34)"},
      {"F0K40050F3", "Kova (27-inch D40)"},
      {"F0K22000F9", "Kova (Early M22)"},
      {"F0K22010F23", "Kova (13-inch Early J22c)"},
      {"F0K22010F19", "Kova (13-inch Early K22i)"},
      {"F0K22010F3A", "Kova (13-inch Early D22s)"},
      {"F0K22010F10", "Kova (13-inch Early K22)"},
      {"F0K22010F1x", "Kova (13-inch Early K22)"},
      // The shape alone makes a code: ten characters, 'F' first, no blank.
      {"FolvaneLum", " 20um)"},
      // No model code: left to the caller as a literal name.
      {"Folvane Pro (15-inch, Mid 2012)", "unchanged"},
      {"F0K020111", "unchanged"},
      {"F0K0201113XY", "unchanged"},
      {"F0K 201113", "unchanged"},
      {"f0K0201113", "unchanged"},
      {"", "unchanged"},
  };
  for (const Case &c : cases) EXPECT_EQ(Decode(c.code), c.name) << c.code;
}

// Str0Cmp looks at the character at index 0 and Str1Cmp at index 1; the rest of the text does not
// count, and two empty strings are equal. StrPostFix returns 0 both for the digit 0 and for a
// character outside its range, so a caller cannot tell these apart: 2 in the range 3 to 5 gives 0,
// while 5 gives 5.
TEST_F(ServicePlanNamesTest, TheHelpersCompareOneCharacter) {
  EXPECT_EQ(Str0Cmp("Vek-", "V"), 1);
  EXPECT_EQ(Str0Cmp("1", "V"), 0);
  EXPECT_EQ(Str0Cmp("", ""), 1);
  EXPECT_EQ(Str1Cmp("F0", "0"), 1);
  EXPECT_EQ(Str1Cmp("FK", "0"), 0);
  struct Case {
    const char *c;
    i32 value;
  } const cases[] = {{"0", 0}, {"1", 1}, {"9", 9}, {"A", 19}, {"B", 0}, {"a", 0}, {"", 0}};
  for (const Case &c : cases) EXPECT_EQ(StrPostFix("0", "9", c.c), c.value) << c.c;
  EXPECT_EQ(StrPostFix("3", "5", "2"), 0);
  EXPECT_EQ(StrPostFix("3", "5", "5"), 5);
}

// A one-digit board column is a marker that stands for a real board: 1 becomes
// Vek-1F3B5D7E9A2C4E6B and 4 becomes Vek-0D9C8B7A6F5E4D3C. There are four markers, so 5 leaves the
// board empty while the name is still copied.
TEST_F(ServicePlanNamesTest, TheRebuildResolvesMarkersDecodesCodesAndTakesTheOverride) {
  table_[0] = TableRow("Kova (27-inch, Late 2013)", "Vek-2B7D4F61A08C3E95");
  table_[1] = TableRow("F0K0306110", "1");
  table_[2] = TableRow("F0R0403311", "4");
  table_[3] = TableRow("Marked past the markers", "5");
  table_[4] = TableRow("No board", "");
  table_[5] = TableRow("F0K22010F1", "Vek-11111111");
  table_[6] = TableRow("Board, then none", "Vek-22222222");
  char out[kServicePlanNameSize] = "preset";
  // The board passed in is the one marker 1 stands for, so out can only receive row 1's name if
  // markers are resolved before boards are compared. That name is also decoded from F0K0306110 by
  // then.
  RebuildSheltraNames(table_.data(), "Vek-1F3B5D7E9A2C4E6B", out);
  ASSERT_NE(sSheltraNames, nullptr);
  EXPECT_STREQ(out, "Kova (21.5-inch, Mid 2010)");

  // All seven table rows carry mark 1, but in the copy just row 5 is expected to have it. Its next
  // row holds a Vek- board as well, whereas row 6 is followed by a blank row.
  struct Expected {
    const char *board, *name;
    u8 mark;
  } const rows[] = {
      {"Vek-2B7D4F61A08C3E95", "Kova (27-inch, Late 2013)", 0},
      {"Vek-1F3B5D7E9A2C4E6B", "Kova (21.5-inch, Mid 2010)", 0},
      {"Vek-0D9C8B7A6F5E4D3C", "Folvane Pro (15-inch, Discrete GPU, Late 2011)", 0},
      {"", "Marked past the markers", 0},
      {"", "No board", 0},
      {"Vek-11111111", "Kova (13-inch Early K22)", 1},
      {"Vek-22222222", "Board, then none", 0},
  };
  for (u32 i = 0; i < kSheltraNameRows; ++i) {
    SCOPED_TRACE(i);
    const SheltraNames &copy = sSheltraNames[i];
    // Rows past the seven filled ones must come out blank, so that no leftover memory can match a
    // board.
    if (i < std::size(rows)) {
      EXPECT_STREQ(copy.boardId, rows[i].board);
      EXPECT_STREQ(copy.name, rows[i].name);
      EXPECT_EQ(copy.mark, rows[i].mark);
    } else {
      EXPECT_STREQ(copy.boardId, "");
      EXPECT_STREQ(copy.name, "");
    }
  }

  // The override names the machine's row only, a model code decoded, a
  // literal as it stands; a column that is no board keeps what it held.
  table_[6] = TableRow("Board, then none", "X-33333333");
  std::strcpy(g->servicePlanNameOverride, "F0R0204212");
  // This second rebuild writes over the existing copy. Row 6 shows it: its new column X-33333333
  // is no board, so the copy still has Vek-22222222 from the first rebuild.
  RebuildSheltraNames(table_.data(), "Vek-2B7D4F61A08C3E95", out);
  EXPECT_STREQ(out, "Folvane Pro (17-inch, Integrated GPU only, Early 2012)");
  EXPECT_STREQ(sSheltraNames[0].name, "Folvane Pro (17-inch, Integrated GPU only, Early 2012)");
  EXPECT_STREQ(sSheltraNames[1].name, "Kova (21.5-inch, Mid 2010)");
  EXPECT_STREQ(sSheltraNames[6].boardId, "Vek-22222222");
  std::strcpy(g->servicePlanNameOverride, "Kova (27-inch, Late 2013, Special)");
  RebuildSheltraNames(table_.data(), "Vek-0D9C8B7A6F5E4D3C", out);
  EXPECT_STREQ(out, "Kova (27-inch, Late 2013, Special)");
  // The previous override was written into row 0 of the copy. The table's own name is back, so a
  // rebuild starts from the table and an override lasts only for the board it was made with.
  EXPECT_STREQ(sSheltraNames[0].name, "Kova (27-inch, Late 2013)");

  // A board no row holds leaves out as it was; so does an empty one.
  std::strcpy(out, "preset");
  // The override is still set here, yet out does not change: without a matching row there is
  // nothing for it to name.
  RebuildSheltraNames(table_.data(), "Vek-99999999", out);
  RebuildSheltraNames(table_.data(), "", out);
  EXPECT_STREQ(out, "preset");
}

TEST_F(ServicePlanNamesTest, TheLookupsFiveResultsAndTheirConsoleLines) {
  table_[0] = TableRow("Folvane Pro (15-inch, Mid 2012)", kPortableBoard);
  table_[1] = TableRow("Folvane Pro (15-inch, Mid 2010)", "Vek-C4E80A37");
  table_[2] = TableRow("Empty board", "");
  struct Case {
    const char *name;
    const char *board;
    u8 loaded;
    const char *gateway;
    i32 result;
    const char *out;
    const char *console;  // the one line printed, or null
  } const cases[] = {
      {"a row, no gateway name", kPortableBoard, 0, "", 1, "Folvane Pro (15-inch, Mid 2012)",
       "No Gateway Sheltra name found: 0 []"},
      {"a row of a short board", "Vek-C4E80A37", 0, "", 1, "Folvane Pro (15-inch, Mid 2010)",
       nullptr},
      {"a row, a gateway name not loaded", kPortableBoard, 0, "Folvane (Gateway)", 1,
       "Folvane Pro (15-inch, Mid 2012)", "No Gateway Sheltra name found: 0 [Folvane (Gateway)]"},
      {"a row, an undefined gateway name", kPortableBoard, 1, "Folvane ?? (15-inch)", 2,
       "Folvane Pro (15-inch, Mid 2012)",
       "Undefined Gateway Sheltra name found: 1 [Folvane ?? "
       "(15-inch)]"},
      {"a row, a gateway name", kPortableBoard, 1, "Folvane (Gateway)", 3, "Folvane (Gateway)",
       nullptr},
      {"no row, a gateway name", "Vek-0123456789ABCDEF", 1, "Folvane (Gateway)", 4,
       "Folvane (Gateway)", nullptr},
      {"no row, no gateway name", "Vek-0123456789ABCDEF", 1, "", 0, "preset", nullptr},
      {"no row, an undefined gateway name", "Vek-0123456789ABCDEF", 1, "??", 0, "preset", nullptr},
      {"no board", "", 1, "", 0, "preset", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case also drops the working copy and clears the gateway fields set by
    // the case before.
    Boot(kPortableModel, c.board);
    char out[kServicePlanNameSize] = "preset";
    // Builds the copy from the test's table up front, because a lookup that finds no copy builds
    // one from the tool's table. The empty board matches no row, so out stays "preset".
    RebuildSheltraNames(table_.data(), "", out);
    g->marketingNamesLoaded = c.loaded;
    std::strcpy(g->marketingNames.gatewayServicePlanName, c.gateway);
    // The console also holds lines from the boot, so only those added after this point are
    // compared.
    size_t before = Console().size();
    EXPECT_EQ(GetSheltraName(c.board, out), c.result);
    EXPECT_STREQ(out, c.out);
    std::vector<std::string> lines = Console();
    std::vector<std::string> printed(lines.begin() + before, lines.end());
    EXPECT_EQ(printed,
              c.console ? std::vector<std::string>{c.console} : std::vector<std::string>{});
  }
}

// The lookup builds the copy once and then trusts it, which is why an edit to the copy shows in
// the next result. ResetSheltraName reads the tool's table again, so the edit is gone and row 0
// has its own name back.
TEST_F(ServicePlanNamesTest, TheFirstLookupBuildsTheCopyFromTheToolsTable) {
  EXPECT_EQ(sSheltraNames, nullptr);
  char out[kServicePlanNameSize] = "preset";
  EXPECT_EQ(GetSheltraName(kPortableBoard, out), 1);
  EXPECT_STREQ(out, "Folvane Pro (15-inch, Mid 2012)");
  ASSERT_NE(sSheltraNames, nullptr);
  // A later lookup reads the copy as it stands.
  std::strcpy(sSheltraNames[0].name, "Changed in the copy");
  // This points into the working copy, so the reset below gets a board string that lies in the
  // memory it rewrites.
  const char *board = sSheltraNames[0].boardId;
  EXPECT_EQ(GetSheltraName(board, out), 1);
  EXPECT_STREQ(out, "Changed in the copy");
  ResetSheltraName(board, out);
  EXPECT_STREQ(out, "Folvane (13-inch, Late 2006)");
}

// A gateway name is loaded and would give result 4 for a board without a row, but when the copy
// cannot be allocated the lookup returns 0 and leaves out untouched.
TEST_F(ServicePlanNamesTest, WithoutMemoryNothingIsFoundAndNothingBuilt) {
  // A copy of the host table with just the allocation replaced, so other host calls keep working.
  // The copy is local, so gCoreFunction must be pointed elsewhere before the test returns.
  HostServiceTable table = *gCoreFunction;
  table.AllocateMemory = [](u64) -> void * { return nullptr; };
  gCoreFunction = &table;
  char out[kServicePlanNameSize] = "preset";
  g->marketingNamesLoaded = 1;
  std::strcpy(g->marketingNames.gatewayServicePlanName, "Folvane (Gateway)");
  EXPECT_EQ(GetSheltraName(kPortableBoard, out), 0);
  ResetSheltraName(kPortableBoard, out);
  EXPECT_STREQ(out, "preset");
  EXPECT_EQ(sSheltraNames, nullptr);
  testing_support::UseEmulatorHost();
}

// A variant's name depends on the speed as well as the board. The same board is "Early 2009" at
// 2660 MHz, but at 2500 the rule does not apply and the name is "Mid 2009". For kSpeedVariant,
// 2400 swaps to the 24-inch name and 2660 keeps the 20-inch one.
TEST_F(ServicePlanNamesTest, TheVariantRulesNameTheMachine) {
  struct Case {
    const char *name;
    const IdentityVariant *variant;
    u32 mhz;
    const char *servicePlanName;
  } const cases[] = {
      {"a model code", &kZv3eNameVariant, 2500, "Kova (21.5-inch, Mid 2010)"},
      {"a literal name", &kZv6eNameVariant, 2660, "Kova (24-inch, Early 2009)"},
      {"the rule passed over", &kZv6eNameVariant, 2500, "Kova (24-inch, Mid 2009)"},
      {"a swap", &kSpeedVariant, 2400, "Kova (24-inch, Early 2008)"},
      {"no swap", &kSpeedVariant, 2660, "Kova (20-inch, Early 2008)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot("Kova9,1", c.variant->board);
    // The speed has to follow Boot, which makes a fresh state record, and come before SetVekModel,
    // which picks the name.
    g->maxSpeedMHz = c.mhz;
    SetVekModel();
    EXPECT_STREQ(g->servicePlanName, c.servicePlanName);
  }
}

// The length limit lies between 14 and 15 characters: Vek-1234567890 is refused and
// Vek-12345678901 accepted. Vek-E51C9A3D7F0B2468 is long enough but refused for model TarNex5,1,
// while the model text "TarNe" gets it accepted, so the model counts too.
TEST_F(ServicePlanNamesTest, OnlyLongBoardsOutsideTheListsAreKnownToTheGateway) {
  struct Case {
    const char *model, *board;
    u8 supported;
  } const cases[] = {
      {kPortableModel, kPortableBoard, 1},    {"Kova14,2", "Vek-2B7D4F61A08C3E95", 1},
      {kPortableModel, "Vek-C4E80A37", 0},    {kPortableModel, "Vek-1234567890", 0},
      {kPortableModel, "Vek-12345678901", 1}, {"TarNex5,1", "Vek-E51C9A3D7F0B2468", 0},
      {"TarNe", "Vek-E51C9A3D7F0B2468", 1},   {kPortableModel, "", 0},
  };
  for (const Case &c : cases) {
    profile_test::SetIdentity(c.model, c.board);
    EXPECT_EQ(IsMachineSupportedByServer(), c.supported) << c.model << " " << c.board;
  }
  for (u32 i = 0; i < kBoardsUnknownToServer.count; ++i) {
    profile_test::SetIdentity(kPortableModel, kBoardsUnknownToServer.boards[i]);
    // At 20 characters these boards pass the length limit, so the refusal below must come from the
    // list.
    EXPECT_EQ(g->boardIdLength, 20u);
    EXPECT_EQ(IsMachineSupportedByServer(), 0) << g->boardId;
  }
  EXPECT_EQ(kBoardsUnknownToServer.count, 5u);
}

// ---- Velto's table

TEST(ServicePlanTable, EveryUsedRowNamesOneBoardOnce) {
  testing_support::UseEmulatorHost();
  std::set<std::string> boards;
  u32 used = 0;
  // Used rows form one unbroken run from the start; the first row without a mark ends it, and used
  // is then the number of rows in the run.
  for (; used < kSheltraNameRows && kSheltraNameTable[used].mark; ++used) {
    const SheltraNames &row = kSheltraNameTable[used];
    std::string board = row.boardId;
    SCOPED_TRACE(board);
    EXPECT_TRUE(boards.insert(board).second) << "a second row";
    EXPECT_EQ(board.rfind("Vek-", 0), 0u);
    // "Vek-" plus 8 or 16 hexadecimal digits.
    EXPECT_TRUE(board.size() == 12 || board.size() == 20);
    EXPECT_EQ(board.find_first_not_of("0123456789ABCDEF", 4), std::string::npos);
    EXPECT_GT(std::strlen(row.name), 0u);
    char decoded[kSheltraTextSize];
    // A name shaped like a code would be decoded instead of shown: "FolvaneLum" has ten
    // characters, starts with F and has no blank, and would become " 20um)". Names in the table
    // must therefore avoid that shape.
    EXPECT_EQ(SetBlackName(decoded, row.name, -1), 0) << "a model code";
  }
  // At least six rows stay free at the end of the table.
  EXPECT_LE(used, kSheltraNameRows - 6);
  // Catches a gap: a filled row placed after an unmarked one would not be counted above, but it
  // fails here.
  for (u32 i = used; i < kSheltraNameRows; ++i) {
    EXPECT_EQ(kSheltraNameTable[i].mark, 0) << i;
    EXPECT_STREQ(kSheltraNameTable[i].boardId, "") << i;
    EXPECT_STREQ(kSheltraNameTable[i].name, "") << i;
  }
}

// Collects boards from the lists and rules that mention them and looks each one up among the
// table's rows. A board named in several lists is checked more than once, which does no harm. A
// new list is covered only after it is added here.
TEST(ServicePlanTable, EveryBoardTheListsNameHasARow) {
  std::set<std::string> rows;
  for (const SheltraNames &row : kSheltraNameTable)
    if (row.boardId[0]) rows.insert(row.boardId);
  std::vector<std::string> named = {"Vek-94C1A0E37B25D6F8", "Vek-2B7D4F61A08C3E95",
                                    "Vek-E51C9A3D7F0B2468"};
  auto add = [&](const BoardList &list) {
    for (u32 i = 0; i < list.count; ++i) named.push_back(list.boards[i]);
  };
  for (const BoardList *list :
       {&kFieldVersionBoards, &kBoardsUnknownToServer, &kBoardIdOverrideBoards, &kWorkstationBoards,
        &kBoardsNeedingProbeTime, &kCoreCountBoards, &kAlv0Boards, &kKeyboardBacklightBoards,
        &kBoardsWithoutEccSlotShift})
    add(*list);
  for (u32 i = 0; i < kBootRomMinimumCount; ++i) add(kBootRomMinimums[i].boards);
  for (u32 i = 0; i < kLowAudioGroupCount; ++i) add(kLowAudioGroups[i].boards);
  for (u32 i = 0; i < kVideoMemoryRowCount; ++i) add(kVideoMemoryRows[i].boards);
  for (u32 i = 0; i < kHwListBlockChainCount; ++i) {
    const HwListBlockChain &chain = kHwListBlockChains[i];
    for (u32 b = 0; b < chain.count; ++b) {
      add(chain.blocks[b].boards);
      // Blocks can hold a second, nested board list, which needs its rows just as the outer one
      // does.
      add(chain.blocks[b].nestedBoards);
    }
  }
  for (u32 i = 0; i < kSheltraMarkerBoardCount; ++i) named.push_back(kSheltraMarkerBoards[i]);
  for (const IdentityVariant *v : kAllIdentityVariants) {
    named.push_back(v->board);
    // A variant may have no sibling; a null pointer must not reach the std::string made here.
    if (v->sibling) named.push_back(v->sibling);
  }
  for (const char *sibling : {kWorkstationSiblings.server, kWorkstationSiblings.newerServer,
                              kWorkstationSiblings.plain, kWorkstationSiblings.newerPlain})
    named.push_back(sibling);
  for (const std::string &board : named) EXPECT_TRUE(rows.count(board)) << board;
}

TEST(ServicePlanTable, TheFamiliesMarkersAndFieldVersionData) {
  EXPECT_EQ(kSheltraFamilyNameCount, 9u);
  EXPECT_EQ(kSheltraFamilyPrefixCount, 11u);
  // One set serves both loops because names and prefixes share the family letter of a model code.
  // A letter used in both tables would stand for two families, and the second insert would fail.
  std::set<char> codes;
  for (u32 i = 0; i < kSheltraFamilyNameCount; ++i)
    EXPECT_TRUE(codes.insert(kSheltraFamilyNames[i].code).second);
  for (u32 i = 0; i < kSheltraFamilyPrefixCount; ++i) {
    std::string prefix = kSheltraFamilyPrefixes[i].text;
    EXPECT_TRUE(codes.insert(kSheltraFamilyPrefixes[i].code).second) << prefix;
    // The decoder puts the size straight after the prefix, as in "Folvane Pro (Retina, " and
    // "15-inch", so the prefix itself has to bring the open bracket or the comma and blank.
    EXPECT_TRUE(prefix.back() == '(' || prefix.substr(prefix.size() - 2) == ", ") << prefix;
  }
  EXPECT_EQ(kSheltraMarkerBoardCount, 4u);

  EXPECT_EQ(kFieldVersionBoards.count, 8u);
  // Sets, so boards and minimums that occur in several rows count once in the totals below.
  std::set<std::string> minimums, boardsWithOne;
  for (u32 i = 0; i < kBootRomMinimumCount; ++i) {
    std::string minimum = kBootRomMinimums[i].minimum;
    minimums.insert(minimum);
    EXPECT_EQ(std::count(minimum.begin(), minimum.end(), '.'), 2) << minimum;
    for (u32 b = 0; b < kBootRomMinimums[i].boards.count; ++b) {
      std::string board = kBootRomMinimums[i].boards.boards[b];
      boardsWithOne.insert(board);
      const BoardList &check = kFieldVersionBoards;
      // The value searched for is a std::string, so the list's char pointers are compared by their
      // text and not by address.
      EXPECT_NE(std::find(check.boards, check.boards + check.count, board),
                check.boards + check.count)
          << board;
    }
  }
  EXPECT_EQ(minimums.size(), 4u);
  // Six against the eight boards of the field-version list: a board may be on that list without
  // having a minimum, but not the other way round.
  EXPECT_EQ(boardsWithOne.size(), 6u);
  EXPECT_EQ(kDefaultLowAudioThreshold, 30u);
}

}  // namespace
