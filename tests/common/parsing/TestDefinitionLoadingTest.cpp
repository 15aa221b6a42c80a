// The parsing globals, the array and string helpers, model lists, group
// sections and the search for a file in the bundle.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ContainerPacking.h"
#include "TdfTestSupport.h"

namespace {

using tdf_test::ReadData;

// Adds nothing to the base; it only gives these tests a suite name of their own.
class LoadingTest : public tdf_test::ParserTest {};

TEST_F(LoadingTest, InitParsingGlobalsMakesBothRecords) {
  ASSERT_NE(gTDFGlobal, nullptr);
  ASSERT_NE(gParsingGlobals, nullptr);
  // The mask has to be set by the initialiser itself, since no run mode has been chosen at this
  // point.
  EXPECT_EQ(gParsingGlobals->runModeMask, 1u);
  EXPECT_EQ(gTDFGlobal->saPackages, nullptr);
  EXPECT_EQ(gParsingGlobals->tdfName[0], 0);
}

// The function makes the array on first use and grows it when the count in use reaches the
// capacity. It answers 0 if nothing had to grow, 1 after a growth and an error when the array
// cannot grow.
TEST_F(LoadingTest, DoMemoryAllocMakesGrowsAndStopsAtTheLimit) {
  u32 *array = nullptr;
  u16 capacity = 0;
  // The last four arguments are the records in use, the record size, the first capacity and the
  // growth step, so this makes 3 records of 4 bytes.
  EXPECT_EQ(DoMemoryAlloc(reinterpret_cast<void **>(&array), &capacity, 0, 4, 3, 2), 0);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(capacity, 3);
  // The OR of the records is zero only if each of them is, which shows that new memory comes
  // cleared.
  EXPECT_EQ(array[0] | array[1] | array[2], 0u);
  // A mark in the last old record, to show below that growing keeps the contents.
  array[2] = 7;
  EXPECT_EQ(DoMemoryAlloc(reinterpret_cast<void **>(&array), &capacity, 2, 4, 3, 2), 0);
  // Two records in use still fit in three, but three do not, so the capacity goes from 3 to 3 + 2
  // = 5.
  EXPECT_EQ(DoMemoryAlloc(reinterpret_cast<void **>(&array), &capacity, 3, 4, 3, 2), 1);
  EXPECT_EQ(capacity, 5);
  EXPECT_EQ(array[2], 7u);
  EXPECT_EQ(array[3] | array[4], 0u);

  // The last growth stops at 65535 records; past that nothing grows.
  u8 *bytes = nullptr;
  // The capacity has 16 bits. Growing 65530 by 10 would give 65540, which wraps to 4, so the
  // growth has to be cut to 65535.
  u16 byteCapacity = 0;
  DoMemoryAlloc(reinterpret_cast<void **>(&bytes), &byteCapacity, 0, 1, 65530, 10);
  EXPECT_EQ(DoMemoryAlloc(reinterpret_cast<void **>(&bytes), &byteCapacity, 65530, 1, 65530, 10),
            1);
  EXPECT_EQ(byteCapacity, 65535);
  // A refused growth must leave both the pointer and the capacity as they were, because the caller
  // goes on using the array.
  u8 *before = bytes;
  EXPECT_EQ(DoMemoryAlloc(reinterpret_cast<void **>(&bytes), &byteCapacity, 65535, 1, 65530, 10),
            tdf_test::kGrammarError);
  EXPECT_EQ(byteCapacity, 65535);
  EXPECT_EQ(bytes, before);
  EXPECT_TRUE(Logged("Array of 65535 records is full\n")) << TestLog();
}

// The three calls start from null, then store a shorter text and then a longer one. The pointer is
// passed by address because a longer text may need another buffer.
TEST_F(LoadingTest, DuplicateStringGrowsWhenTheTextIsLonger) {
  char *text = nullptr;
  DuplicateString(&text, "ab");
  EXPECT_STREQ(text, "ab");
  DuplicateString(&text, "a");
  EXPECT_STREQ(text, "a");
  DuplicateString(&text, "a much longer text");
  EXPECT_STREQ(text, "a much longer text");
}

TEST_F(LoadingTest, StringListAddsAndFinds) {
  StringList list{};
  for (const char *s : {"Vek-AAAA1111", "Vek-BB", "third"}) StringList_AddString(&list, s);
  EXPECT_EQ(list.count, 3);
  // Three strings leave room for a fourth, so the capacity runs ahead of the count.
  EXPECT_EQ(list.capacity, 4);
  EXPECT_EQ(StringList_FindString(&list, "Vek-BB"), 1);
  // The whole text has to match: "Vek-B" only begins a stored entry, so it is a miss, and a miss
  // answers 0.
  EXPECT_EQ(StringList_FindString(&list, "Vek-B"), 0);
  // The length cuts the key first: six characters of "Vek-BBxx" are "Vek-BB", which is in the
  // list.
  EXPECT_EQ(StringList_FindStringLen(&list, "Vek-BBxx", 6), 1);
  EXPECT_EQ(StringList_FindStringLen(&list, "Vek-CC", 6), 0);
}

TEST_F(LoadingTest, BoardIdText) {
  EXPECT_STREQ(BoardID_Str(0x94C1A0E37B25D6F8ull), "Vek-94C1A0E37B25D6F8");
  // Small ids are padded with zeros to sixteen upper-case digits, so every id text has the same
  // length.
  EXPECT_STREQ(BoardID_Str(0x1Aull), "Vek-000000000000001A");
}

TEST_F(LoadingTest, RunModes) {
  // A machine list "lab" holding this board, and one "far" without it.
  EXPECT_EQ(Parse("machine-lab\t{\nVek-CCCC3333\nVek-AAAA1111\n}\n"
                  "machine-far\t{\nVek-CCCC3333\n}\n"),
            0);
  ASSERT_EQ(gTDFGlobal->machineListCount, 2);
  struct Case {
    const char *mode;
    u8 runs;
  };
  // This board is Vek-AAAA1111. One word that applies is enough, wherever it stands and in exact
  // case, and a list in brackets limits only the word before it. An entry may be longer than the
  // board id, as with "-rev2", but not shorter, as with "Vek-AAAA". A machine list has to be named
  // in full, and a bracket left open or empty matches nothing.
  const Case cases[] = {
      {nullptr, 1},
      {"", 1},
      {"\"\"", 1},
      {"DIAG", 1},
      {"OSVP", 1},
      {"DEPO", 0},
      {"DIAGDEPO", 1},
      {"DEPODIAG", 1},
      {"DEPOOSVP", 1},
      {"DEPODEPO", 0},
      {"xDIAG", 1},
      {"DIA", 0},
      {"diag", 0},
      {"DIAG(Vek-AAAA1111)", 1},
      {"DIAG(Vek-BBBB2222)", 0},
      {"DIAG(Vek-BBBB2222,Vek-AAAA1111)", 1},
      {"DIAG( Vek-BBBB2222 , Vek-AAAA1111 )", 1},
      {"DIAG(Vek-AAAA1111-rev2)", 1},
      {"DIAG(Vek-AAAA)", 0},
      {"DEPO(Vek-AAAA1111)", 0},
      {"DEPO(Vek-BBBB2222)DIAG", 1},
      {"DIAG(Vek-BBBB2222)DEPO", 0},
      {"DIAG(machine-lab)", 1},
      {"DIAG(machine-far)", 0},
      {"DIAG(machine-la)", 0},
      {"DIAG(machine-)", 0},
      {"DIAG(machine-far,Vek-AAAA1111)", 1},
      {"DIAG(", 0},
      {"DIAG()", 0},
  };
  // A null mode cannot be streamed as text, so the message names it instead.
  for (const Case &c : cases) EXPECT_EQ(ModeCanRun(c.mode), c.runs) << (c.mode ? c.mode : "null");
}

TEST_F(LoadingTest, ModelLists) {
  EXPECT_EQ(Parse("machine-lab\t{\nVek-AAAA1111\n}\nmachine-far\t{\nVek-CCCC3333\n}\n"), 0);
  struct Case {
    const char *text;
    u16 sum;
  };
  // Groups on one line add up, so a match in the second is enough, but a newline, # or // ends the
  // search. A negated group matches only if none of its entries does:
  // "!{machine-far,Vek-AAAA1111}" gives 0 because its second entry is this board.
  const Case cases[] = {
      {"{Vek-AAAA1111}", 1},
      {"{Vek-BBBB2222}", 0},
      {"{Vek-BBBB2222,Vek-AAAA1111}", 1},
      {"{Vek-BBBB2222\tVek-AAAA1111}", 1},
      {"{Vek-BBBB2222} {Vek-AAAA1111}", 1},
      {"!{Vek-AAAA1111}", 0},
      {"!{Vek-BBBB2222}", 1},
      {"!{Vek-BBBB2222,Vek-AAAA1111}", 0},
      {"{machine-lab}", 1},
      {"{machine-far}", 0},
      {"!{machine-lab}", 0},
      {"!{machine-far}", 1},
      {"!{machine-far,Vek-AAAA1111}", 0},
      {"!{machine-lab,Vek-BBBB2222}", 0},
      {"{Vek-BBBB2222}\n{Vek-AAAA1111}", 0},
      {"{Vek-BBBB2222}#{Vek-AAAA1111}", 0},
      {"{Vek-BBBB2222}//{Vek-AAAA1111}", 0},
      {"", 0},
  };
  for (const Case &c : cases) {
    // Reset for each case, since the parser is handed the sum by address and a match from the case
    // before would remain in it.
    u16 sum = 0;
    i32 position = parseModelNameList(c.text, &sum, 1);
    EXPECT_EQ(sum, c.sum) << c.text;
    // The answer is a position in the text, so whatever the list looks like it may not lie past
    // the end.
    EXPECT_GE(position, 0) << c.text;
    EXPECT_LE(u64(position), std::string(c.text).size()) << c.text;
  }
}

TEST_F(LoadingTest, AnEmptyBoardMatchesNoModelList) {
  EXPECT_EQ(Parse("machine-lab\t{\nVek-AAAA1111\n}\n"), 0);
  // Cleared only after the parse. Entries are compared over the length of the board id, so a
  // length of zero would match each of them unless that is ruled out. Plain lists must then fail
  // and negated ones succeed.
  g->boardId[0] = 0;
  g->boardIdLength = 0;
  struct Case {
    const char *text;
    u16 sum;
  };
  const Case cases[] = {
      {"{Vek-AAAA1111}", 0},
      {"{machine-lab}", 0},
      {"!{Vek-AAAA1111}", 1},
      {"!{machine-lab}", 1},
  };
  for (const Case &c : cases) {
    u16 sum = 0;
    parseModelNameList(c.text, &sum, 1);
    EXPECT_EQ(sum, c.sum) << c.text;
  }
}

TEST_F(LoadingTest, ModelListMatchesAreLoggedWhenAsked) {
  // The match line is written only while this flag is set.
  gParsingGlobals->parsingDebug = 1;
  u16 sum = 0;
  parseModelNameList("!{Vek-AAAA1111}", &sum, 1);
  // The log gives the raw comparison and the wanted one. The board is in the list (1) but the !
  // asks for no match (0), so the list as a whole fails.
  EXPECT_TRUE(
      Logged("Did match = 1, want match = 0 this machine = |Vek-AAAA1111| list = "
             "|!{Vek-AAAA1111}|\n"))
      << TestLog();
}

TEST_F(LoadingTest, TablesLeftNamelessNeverMatch) {
  EXPECT_EQ(Parse("machine-lab\t{\nVek-AAAA1111\n}\n"), 0);
  ASSERT_EQ(gTDFGlobal->machineListCount, 1);
  // The name came from the tool's allocator, so it goes back there, and the pointer is cleared so
  // that nothing reads or frees it again. The lookup then has to pass over an entry without a
  // name.
  gCoreFunction->FreeMemory(gTDFGlobal->machineLists[0].name);
  gTDFGlobal->machineLists[0].name = nullptr;
  EXPECT_EQ(ModeCanRun("DIAG(machine-lab)"), 0);
}

TEST_F(LoadingTest, GroupSections) {
  EXPECT_EQ(Parse(ReadData("Groups.tdf")), 0);
  EXPECT_EQ(Dump(), ReadData("Groups.dump"));
  // The array starts with 10 records and has grown here. The loop runs to the capacity, not the
  // count, because records not yet in use need their index too.
  EXPECT_EQ(gTDFGlobal->saPackageCapacity, 20);
  for (u32 i = 0; i < gTDFGlobal->saPackageCapacity; ++i)
    EXPECT_EQ(gTDFGlobal->saPackages[i].index, i);
  // Velto never keeps SE packages.
  EXPECT_EQ(gTDFGlobal->sePackageCount, 0);
}

TEST_F(LoadingTest, NoLoadSeInAnSeSection) {
  // A global that an earlier test may have set, so it is cleared before the section is read.
  sNoLoadLoadSETests = 0;
  ParseState ps;
  text_ = "group-propertiesSE\t{\nno-load-SE\nBattery\n}\n";
  ASSERT_EQ(OpenTokenizer(&ps, text_.data(), u32(text_.size()), kTdfSeparators), 0);
  // The section reader starts with the section's name as the current token, so that is read first.
  ASSERT_EQ(Pexa_GetNextToken(&ps), 0);
  EXPECT_EQ(SetupGroupOrder(0, nullptr, &ps), 0);
  CloseTokenizer(&ps);
  // The no-load-SE line raises the flag, and the Battery line after it leaves no package behind.
  EXPECT_EQ(sNoLoadLoadSETests, 1);
  EXPECT_EQ(gTDFGlobal->sePackageCount, 0);
}

TEST_F(LoadingTest, SetupMakesTheArraysOnlyWhenAbsent) {
  EXPECT_EQ(XF_TDF_Setup(), 0);
  ASSERT_NE(gTDFGlobal->saPackages, nullptr);
  ASSERT_NE(gTDFGlobal->sePackages, nullptr);
  EXPECT_EQ(gTDFGlobal->saPackageCapacity, 10);
  EXPECT_EQ(gTDFGlobal->sePackages[9].index, 9u);
  // The pointer and a changed count are kept to show that a second setup neither replaces the
  // array nor resets it.
  TdfPackage *made = gTDFGlobal->saPackages;
  gTDFGlobal->saPackageCount = 1;
  EXPECT_EQ(XF_TDF_Setup(), 0);
  EXPECT_EQ(gTDFGlobal->saPackages, made);
  EXPECT_EQ(gTDFGlobal->saPackageCount, 1);
  XF_TDF_Finalize();
  EXPECT_EQ(gTDFGlobal->saPackages, nullptr);
}

TEST_F(LoadingTest, InitRefusesAnEmptyText) {
  // A null text or a size of zero gives the end status. With a usable text the status passed in
  // comes back, so an earlier failure is not lost.
  EXPECT_EQ(XF_TDF_Init(0, nullptr, 4), tdf_test::kEnd);
  char text[] = "x";
  EXPECT_EQ(XF_TDF_Init(0, text, 0), tdf_test::kEnd);
  EXPECT_EQ(XF_TDF_Init(0x1234, text, 1), 0x1234);
}

// The file search, on a machine whose tool volume the test fills.
class FileSearchTest : public tdf_test::ParserTest {
 protected:
  // Does not call the base SetUp, because Boot makes its own machine. The process id in the folder
  // name keeps parallel runs apart, and leftovers under the same name are removed first.
  void SetUp() override {
    fixture_ = emu::fs::path(testing::TempDir()) / ("tdf-fixture-" + std::to_string(getpid()));
    emu::fs::remove_all(fixture_);
    emu::fs::create_directories(fixture_);
    Boot(false);
  }
  void TearDown() override {
    // The base goes first, while the folder still exists.
    ParserTest::TearDown();
    emu::fs::remove_all(fixture_);
  }
  // With a network start the fixture also gets a volume "Velto", backed by the folder "disk". No
  // bundle is installed, so the files a test puts there are the ones the search can find. The
  // parsing globals are made last, on the new tool state.
  void Boot(bool network) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["networkBoot"] = network;
    if (network) fixture["volumes"] = {{{"name", "Velto"}, {"folder", "disk"}}};
    testing_support::BootTestMachine(fixture,
                                     {.fixtureDir = fixture_.c_str(), .withBundle = false});
    testing_support::NewToolState();
    InitParsingGlobals();
  }
  void Put(const std::string &relative, const std::string &text) {
    emu::fs::path file = emu::ToolVolumeRoot() / relative;
    emu::fs::create_directories(file.parent_path());
    // Binary mode keeps each byte as given, which packed contents depend on.
    std::ofstream(file, std::ios::binary) << text;
  }
  // Takes the size the load reported instead of looking for a terminator, so it is meaningful only
  // right after a successful load.
  std::string Loaded(u32 size) { return std::string(g->currentFileText, size); }
  emu::fs::path fixture_;
};

TEST_F(FileSearchTest, LocationsInOrder) {
  struct Case {
    const char *where;
    const char *hintIn;
    const char *hintOut;
  };
  // The hint goes in as a wish and comes out as the path where the file was found, with
  // backslashes. A word the search does not know, such as "other", leads to the usual locations.
  const Case cases[] = {
      {"Velto.dmod/Contents/A.tdf", "", "Velto.dmod\\Contents\\A.tdf"},
      {"A.tdf", "", "A.tdf"},
      {"Velto.dmod/Contents/Configs/A.tdf", "", "Velto.dmod\\Contents\\Configs\\A.tdf"},
      {"Velto.dmod/Contents/Resources/A.tdf", "", "Velto.dmod\\Contents\\Resources\\A.tdf"},
      {"Configs/A.tdf", "", "Configs\\A.tdf"},
      {"A.tdf", "root", "A.tdf"},
      {"A.tdf", "local", "A.tdf"},
      {"Velto.dmod/Contents/A.tdf", "other", "Velto.dmod\\Contents\\A.tdf"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.where);
    // Each case needs an empty volume, or a file from an earlier case could be found first.
    ParserTest::TearDown();
    emu::fs::remove_all(fixture_);
    emu::fs::create_directories(fixture_);
    Boot(false);
    Put(c.where, "text of A");
    char hint[kTdfHintSize] = {};
    gCoreFunction->CopyString(hint, c.hintIn);
    u32 size = 0;
    EXPECT_EQ(Load_TDF_Path(&size, "A.tdf", hint), 0);
    EXPECT_EQ(Loaded(size), "text of A");
    EXPECT_STREQ(hint, c.hintOut);
  }
}

TEST_F(FileSearchTest, EarlierLocationsWin) {
  Put("Velto.dmod/Contents/Resources/A.tdf", "resources");
  Put("A.tdf", "bare");
  u32 size = 0;
  // With both files present, the bare name is taken before the Resources folder.
  EXPECT_EQ(Load_TDF(&size, "A.tdf"), 0);
  EXPECT_EQ(Loaded(size), "bare");
}

// The machine from SetUp is given up and started again with the network option. The file is
// written straight into the volume's folder, since Put writes to the tool volume.
TEST_F(FileSearchTest, LocalHintOnANetworkStartLooksOnTheVolume) {
  ParserTest::TearDown();
  emu::fs::create_directories(fixture_ / "disk");
  std::ofstream(fixture_ / "disk" / "A.tdf", std::ios::binary) << "on the volume";
  Boot(true);
  char hint[kTdfHintSize] = "local";
  u32 size = 0;
  EXPECT_EQ(Load_TDF_Path(&size, "A.tdf", hint), 0);
  EXPECT_STREQ(hint, "/Volumes/Velto/A.tdf");
  EXPECT_EQ(Loaded(size), "on the volume");
}

TEST_F(FileSearchTest, MissingEverywhereEmptiesTheHint) {
  char hint[kTdfHintSize] = "root";
  u32 size = 0;
  EXPECT_EQ(u32(Load_TDF_Path(&size, "A.tdf", hint)), kStatusNotFound);
  // The hint that came in must not remain, or a caller could take it for a path that was found.
  EXPECT_EQ(hint[0], 0);
}

TEST_F(FileSearchTest, AFoundButBrokenFileIsNotReportedAsMissing) {
  std::vector<u8> packed = emu::PackContainer(std::vector<u8>{'a', 'b', 'c'});
  packed[8] ^= 0xFF;  // the check value no longer fits
  Put("Velto.dmod/Contents/A.tdf", std::string(packed.begin(), packed.end()));
  u32 size = 0;
  // The file exists, so its own error has to come through the outer call as well, not a not-found
  // status from a search that went on.
  EXPECT_EQ(u32(XF_TDF_Initialize("A.tdf")), kStatusCheckValueMismatch);
  Put("Velto.dmod/Contents/B.tdf", "");
  EXPECT_EQ(u32(Load_TDF(&size, "B.tdf")), kStatusEmptyFile);
}

}  // namespace
