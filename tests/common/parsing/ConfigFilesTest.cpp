// The tool configuration file, the per-model key files and the model check,
// for either tool: Pexa's expectations stand in TOOL_PEXA blocks.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConfigFiles.h"
#include "MachineIdentity.h"
#include "TdfTestSupport.h"

namespace {

using tdf_test::Layout;

#if TOOL_PEXA
const std::string kBundle = "Pexa";
#else
const std::string kBundle = "Velto";
#endif
const std::string kContents = kBundle + ".dmod/Contents/";
// The limit as text, for building the names and log lines expected at the limit.
const std::string kLimit = std::to_string(kMachineNameCount);

// Gives the suffix of the parameterised test names, which may hold only letters, digits and
// underscores.
std::string LayoutName(Layout layout) {
  return layout == Layout::kFirst ? "FirstLayout" : "SecondLayout";
}

// A host whose LoadFile buffers are tracked until freed; it can also refuse
// allocations of one size (0: none).
HostServiceTable sCountingTable;
// A block enters on load and leaves when it is freed, so an empty set after a call means that no
// file buffer was kept.
std::set<void *> sLoadedBlocks;
u64 sRefusedSize;

i32 CountingLoadFile(const char *path, void **data, u32 *size) {
  i32 status = emu::ServiceTable()->LoadFile(path, data, size);
  if (status == 0) sLoadedBlocks.insert(*data);
  return status;
}
void CountingFree(void *block) {
  // Erased before the real free: once the block is given back, its address may be handed out
  // again. Blocks that did not come from LoadFile pass through here too, and erasing those changes
  // nothing.
  sLoadedBlocks.erase(block);
  emu::ServiceTable()->FreeMemory(block);
}
void *RefusingAllocate(u64 size) {
  // Matches on the exact size, so every allocation of that size fails and the others go on to the
  // emulator.
  if (sRefusedSize && size == sRefusedSize) return nullptr;
  return emu::ServiceTable()->AllocateMemory(size);
}

// Call it after Start or Restart, since it copies the table of the host then in place. The set and
// the refused size are reset before the table goes live, so nothing from an earlier case is
// counted.
void UseCountingHost(u64 refusedSize = 0) {
  sCountingTable = *emu::ServiceTable();
  sCountingTable.LoadFile = CountingLoadFile;
  sCountingTable.FreeMemory = CountingFree;
  sCountingTable.AllocateMemory = RefusingAllocate;
  sLoadedBlocks.clear();
  sRefusedSize = refusedSize;
  gCoreFunction = &sCountingTable;
}

using EntryList = std::vector<std::pair<std::string, std::string>>;

// A booted minimal machine with an empty tool volume, a fresh state record
// and parsing globals, and the scanner layout of the test.
class ConfigTest : public testing::Test {
 protected:
  void SetUp() override { Start(Layout::kSecond); }
  void TearDown() override { tdf_test::EndParse(); }

  void Start(Layout layout, const emu::Json &environment = emu::Json::object()) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    // Without an environment the fixture keeps its own; a given one replaces it as a whole.
    if (!environment.empty()) fixture["environment"] = environment;
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    emu::SetScannerLayout(layout == Layout::kFirst ? 1 : 2);
    // Set on each start, so that a case begins from the same values whatever the one before left
    // behind.
    sContext = -1;
    sNoLoadLoadSETests = 0;
    InitParsingGlobals();
  }
  // Lets one test walk through many cases: the old parse is ended before the new machine is
  // booted, so entries, log, journal and files of one case do not reach the next.
  void Restart(Layout layout, const emu::Json &environment = emu::Json::object()) {
    TearDown();
    Start(layout, environment);
  }

  void Put(const std::string &relative, const std::string &text) {
    // Paths are relative to the root of the tool volume. Missing folders are made first, because
    // opening a file for writing does not create them.
    emu::fs::path file = emu::ToolVolumeRoot() / relative;
    emu::fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  i32 ReadConfig(const std::string &text) {
    // The reader gets a writable pointer, so the text is copied into a member that outlives the
    // call. The length is passed without the terminator, which makes the cases that end without a
    // newline real tests of the end of the text.
    text_ = text;
    return ReadToolConfigText(text_.data(), u32(text_.size()));
  }
  i32 ReadKeys(const std::string &text) {
    text_ = text;
    return ReadModelKeyText(text_.data(), u32(text_.size()));
  }

  // The entries read: machine names and key file of each.
  EntryList Stored() {
    // Only the entries below configCount are read; slots above it are not part of the result.
    EntryList entries;
    for (u16 i = 0; i < gParsingGlobals->configCount; ++i)
      entries.emplace_back(gParsingGlobals->machineNames[i], gParsingGlobals->configFileNames[i]);
    return entries;
  }

  std::string TestLog() { return g->testLogText ? g->testLogText : ""; }
  // The board name and its length are two fields that must agree, so tests set them together here.
  void SetBoard(const std::string &board) {
    gCoreFunction->CopyString(g->boardId, board.c_str());
    g->boardIdLength = u16(board.size());
  }

  std::string text_;
};

// Runs its tests once for each scanner layout. SetUp replaces the fixed second layout of the base
// with the parameter, and tests that restart must pass GetParam() again or they would fall back to
// a single layout.
class ConfigLayoutTest : public ConfigTest, public testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, ConfigLayoutTest,
                         testing::Values(Layout::kFirst, Layout::kSecond),
                         [](const auto &info) { return LayoutName(info.param); });

// ---- Configuration lines ---------------------------------------------------

TEST_P(ConfigLayoutTest, ConfigurationLines) {
  // One character over the 127 that the file name field can hold; substr(1) of it makes the
  // longest name that fits.
  const std::string longName(128, 'k');
  const std::string longNameLog =
      "Key file name (" + longName + ") is longer than 127 characters and is not used\n";
  struct Case {
    const char *name;
    std::string text;
    i32 status;
    EntryList entries;
    std::string log = "";
    u8 testFlag = 0;
  };
  // The statuses tell the faults apart: 11 for names without a usable file, 15 for a second OS, 16
  // for EFI or OS after the entry was stored, 17 for EFI after both a file name and the OS mark,
  // 18 for EFI or OS without the token it needs. Reading stops at the fault: with "Vek-B" lacking
  // its file, Vek-A stays stored, Vek-C is not reached and the status is 11.
  const std::vector<Case> cases = {
    {"a plain line", "Vek-A Vek-B\tA.keys\n", 0, {{"Vek-A Vek-B", "A.keys"}}},
    {"no final newline",
     "Vek-A\tA.keys\nVek-B\tB.keys",
     0,
     {{"Vek-A", "A.keys"}, {"Vek-B", "B.keys"}}},
    {"EFI before the file", "Vek-A\tEFI\tB.keys\n", 0, {{"Vek-A", "B.keys"}}},
    {"EFI and its file end the text", "Vek-A\tEFI\tB.keys", 0, {{"Vek-A", "B.keys"}}},
    {"file, OS and one more token", "Vek-A\tC.keys\tOS\t10.9\n", 0, {{"Vek-A", "C.keys"}}},
    {"file, OS and one character ending the text",
     "Vek-A\tC.keys\tOS\t9",
     0,
     {{"Vek-A", "C.keys"}}},
    {"file, OS and one character ending its line",
     "Vek-A\tC.keys\tOS\t9\nVek-B\tB.keys\n",
     0,
     {{"Vek-A", "C.keys"}, {"Vek-B", "B.keys"}}},
    {"OS before the file", "Vek-A\tOS\t10.9\tB.keys\n", 0, {{"Vek-A", "B.keys"}}},
    // The file before "OS" is stored before "OS" looks for its token.
    {"OS last in the text", "Vek-A\tC.keys\tOS", 18, {{"Vek-A", "C.keys"}}},
    {"OS last on its line", "Vek-A\tC.keys\tOS\nVek-B\tB.keys\n", 18, {{"Vek-A", "C.keys"}}},
    {"EFI last in the text", "Vek-A\tEFI", 18, {}},
    {"names without a file", "Vek-A\tA.keys\nVek-B\nVek-C\tC.keys\n", 11, {{"Vek-A", "A.keys"}}},
    {"names without a file end the text", "Vek-A", 11, {}},
    {"a second OS", "Vek-A\tOS\t10.9\tOS\t10.10\n", 15, {}},
    {"EFI after the file was stored",
     "Vek-A\tEFI\tB.keys\tEFI\tC.keys\n",
     16,
     {{"Vek-A", "B.keys"}}},
    {"OS after the file was stored",
     "Vek-A\tEFI\tB.keys\tC.keys\tOS\t10.9\n",
     16,
     {{"Vek-A", "B.keys"}}},
    {"EFI after a file name and the OS mark", "Vek-A\tOS\t10.9\tB.keys\tEFI\tC.keys\n", 17, {}},
    {"the last file name met is the file", "Vek-A\tA.keys\tB.keys\n", 0, {{"Vek-A", "B.keys"}}},
    {"TEST first sets the flag", "TEST\tA.keys\n", 0, {{"TEST", "A.keys"}}, "", 1},
    {"TEST after the first token does not",
     "Vek-A\tA.keys\nTEST\tB.keys\n",
     0,
     {{"Vek-A", "A.keys"}, {"TEST", "B.keys"}}},
    {"a package-version line", "package-version\t2.1\nVek-A\tA.keys\n", 0, {{"Vek-A", "A.keys"}}},
    {"package-version inside a line",
     "Vek-A\tpackage-version\t2.1\tA.keys\n",
     0,
     {{"Vek-A", "A.keys"}}},
    {"# comments",
     "# boards\nVek-A\tA.keys\t# portable\nVek-B\tB.keys\n#",
     0,
     {{"Vek-A", "A.keys"}, {"Vek-B", "B.keys"}}},
    {"// comment lines", "// boards\nVek-A\tA.keys\n// end", 0, {{"Vek-A", "A.keys"}}},
    {"DisableShutdown", "Vek-A\tDisableShutdown\tA.keys\n", 0, {{"Vek-A", "A.keys"}}},
    {"a file name too long for its field", "Vek-A\t" + longName + "\n", 11, {}, longNameLog},
    {"EFI with a file name too long", "Vek-A\tEFI\t" + longName, 11, {}, longNameLog},
    {"a file name that just fits",
     "Vek-A\t" + longName.substr(1),
     0,
     {{"Vek-A", longName.substr(1)}}},
    {"an empty text", "", 0, {}},
#if TOOL_PEXA
    {"* makes the names", "Vek-A\t*\tA.keys\n*\tB.keys\n", 0, {{"*", "A.keys"}, {"*", "B.keys"}}},
#else
    {"* is a name like another", "*\tA.keys\nVek-A\t*\n", 0, {{"*", "A.keys"}, {"Vek-A", "*"}}},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Restart(GetParam());
    EXPECT_EQ(ReadConfig(c.text), c.status);
    // Compared on failures too, because entries stored before the fault are kept.
    EXPECT_EQ(Stored(), c.entries);
    EXPECT_EQ(TestLog(), c.log);
    // The flag is set only when TEST is the very first token of the text, not when it starts a
    // later line.
    EXPECT_EQ(gParsingGlobals->configTestFlag, c.testFlag);
  }
}

TEST_P(ConfigLayoutTest, EntriesPastTheLimitAreDroppedAndReadingGoesOn) {
  std::string text;
  // One entry more than the table holds, so that the last line of the loop is the first to be
  // dropped.
  for (u32 i = 1; i <= kMachineNameCount + 1; ++i)
    text += "Vek-" + std::to_string(i) + "\tF" + std::to_string(i) + ".keys\n";
  // The EFI line is dropped as well, with its own wording in the log. The last line has no file,
  // so status 11 can only come from a reader that went on past both dropped entries.
  text += "Vek-X\tEFI\tX.keys\nVek-Z\n";
  EXPECT_EQ(ReadConfig(text), 11);
  // Asserted, since the next checks index the last slot of the table.
  ASSERT_EQ(gParsingGlobals->configCount, kMachineNameCount);
  EXPECT_STREQ(gParsingGlobals->machineNames[kMachineNameCount - 1], ("Vek-" + kLimit).c_str());
  EXPECT_STREQ(gParsingGlobals->configFileNames[kMachineNameCount - 1],
               ("F" + kLimit + ".keys").c_str());
  const std::string next = std::to_string(kMachineNameCount + 1);
  EXPECT_EQ(TestLog(), "Found more config file (F" + next + ".keys) than allowed (" + kLimit +
                           ")\nFound more config files (X.keys) than allowed (" + kLimit + ")\n");
}

TEST_F(ConfigTest, LongMachineNamesKeepTheWholeNamesThatFit) {
  std::vector<std::string> boards;
  for (int i = 0; i < 14; ++i) {
    char board[32];
    // "Vek-" and sixteen digits make 20 characters. Twelve such names and eleven blanks take 12 *
    // 20 + 11 = 251; a thirteenth would need 272.
    std::snprintf(board, sizeof board, "Vek-%016X", 0x94C1A0E0 + i);
    boards.push_back(board);
  }
  auto join = [&](size_t count) {
    std::string names;
    for (size_t i = 0; i < count; ++i) names += (i ? " " : "") + boards[i];
    return names;
  };
  struct Case {
    std::string names;
    std::string kept;
  };
  // Twelve names of 20 characters fill 251 of the 255.
  const Case cases[] = {{join(14), join(12)},
                        {std::string(255, 'A') + " B", std::string(255, 'A')},
                        {std::string(256, 'A') + " B", ""}};
  for (const Case &c : cases) {
    Restart(Layout::kSecond);
    // Names that are too long are logged but are no error. An entry is stored even when not one
    // whole name fits, as with the 256 letters, and its name text is then empty.
    EXPECT_EQ(ReadConfig(c.names + "\tA.keys\n"), 0);
    EXPECT_EQ(Stored(), (EntryList{{c.kept, "A.keys"}}));
    EXPECT_EQ(TestLog(), "Machine names (" + c.names +
                             ") are longer than 255 characters: the whole names that fit are "
                             "kept\n");
  }
  Restart(Layout::kSecond);
  ReadConfig(join(14) + "\tA.keys\n");
  // Index 11 is the twelfth name and the last one kept; index 12 was dropped whole and must not
  // match by some leftover part.
  EXPECT_EQ(modelMatch(boards[11].c_str(), 0), 1);
  EXPECT_EQ(modelMatch(boards[12].c_str(), 0), 0);
}

TEST_P(ConfigLayoutTest, TreatAsTdfReadsTheRestAsTestDefinitions) {
  const std::string tdf =
      "group-propertiesSA\t{\nBattery\n}\n"
      "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tThe end\n";
  // The line with TreatAsTDF makes no entry. What follows it goes to the test definition loader,
  // while the entry read before it stays.
  EXPECT_EQ(ReadConfig("Vek-A\tA.keys\nTEST\tTreatAsTDF\n" + tdf), 0);
  EXPECT_EQ(Stored(), (EntryList{{"Vek-A", "A.keys"}}));
  EXPECT_EQ(testing_support::DumpTdf(*gTDFGlobal),
            "SA[0] Battery label=\"Battery\" tests=1\n"
            "  test 0 \"Last\" number=9 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
            "selector=\"Battery\" description=\"The end\"\n");
  EXPECT_EQ(TestLog(), "");
}

TEST_F(ConfigTest, ATestDefinitionLoaderWithoutMemoryFailsTheRead) {
  // Refuses blocks of the size of one TdfTest, so the loader fails at the point where it needs a
  // test record.
  UseCountingHost(sizeof(TdfTest));
  // The loader's status has to come back through the configuration reader instead of being lost.
  EXPECT_EQ(ReadConfig("Vek-A\tTreatAsTDF\nTEST\tBattery\n"), i32(kStatusOutOfResources));
}

// ---- Key files -------------------------------------------------------------

// Every destination a key file can write, as text.
std::map<std::string, std::string> Destinations() {
  // Taking all the fields at once lets a test compare the whole picture, so a key that writes to
  // the wrong place is caught along with one that writes nothing.
  const ParsingGlobals *p = gParsingGlobals;
  std::map<std::string, std::string> d = {
      {"toolName", g->toolName},
      {"aboutBoxName", g->aboutBoxName},
      {"aboutBoxTitle", g->aboutBoxTitle},
      {"packageName", g->packageName},
      {"tdfName", p->tdfName},
      {"remoteHostIP", p->remoteHostIP},
      {"remoteHostMAC", p->remoteHostMAC},
      {"defaultCheckboxWidth", std::to_string(g->defaultCheckboxWidth)},
      {"defaultTabGroupBoxWidth", std::to_string(g->defaultTabGroupBoxWidth)},
      {"maxWindowWidth", std::to_string(g->maxWindowWidth)},
      {"noOverrides", std::to_string(p->noOverrides)},
      {"parsingDebug", std::to_string(p->parsingDebug)},
      {"debugLevel", std::to_string(g->debugLevel)},
  };
#if TOOL_PEXA
  d["splashScreenFile"] = g->splashScreenFile;
  d["splashScreenLoadingFile"] = g->splashScreenLoadingFile;
#endif
  return d;
}

TEST_P(ConfigLayoutTest, KeyFileLines) {
  using Changes = std::map<std::string, std::string>;
  // The three lengths go past the fields they are aimed at: 100 is over 63 for a display text, 128
  // over 127 for a file name, 256 over 255 for an address.
  const std::string n100(100, 'N');
  const std::string t128(128, 't');
  const std::string a256(256, '1');
  // Only the fields expected to change are listed; the rest must keep the value they had before
  // the read.
  struct Case {
    const char *name;
    std::string text;
    Changes changes;
    std::string log = "";
    const char *packageNameBefore = "";
  };
  // Display texts that are too long are cut, since a shorter title still serves, but file names
  // and addresses are refused, as a cut one would name something else. Widths must lie from 0 to
  // 65535: 65535 is stored, while 70000, -5 and "abc" are logged and leave the field alone. A
  // value must stand on the line of its key, so a bare "application-name" does not swallow the key
  // on the next line.
  const std::vector<Case> cases = {
    {"application-name", "application-name=Pexa\n", {{"toolName", "Pexa"}}},
    {"application-aboutbox-name", "application-aboutbox-name=Pexa\n", {{"aboutBoxName", "Pexa"}}},
    {"application-aboutbox-title",
     "application-aboutbox-title=Pexa for Vek\n",
     {{"aboutBoxTitle", "Pexa for Vek"}}},
    {"package-version is dropped", "package-version=application-name\n", {}},
    {"package-name over an empty name",
     "package-name=Vek Portable\n",
     {{"packageName", "Vek Portable"}}},
    {"package-name over a set name",
     "package-name=Vek Portable\n",
     {{"packageName", "Set"}},
     "",
     "Set"},
    {"tdf-name-EFI", "tdf-name-EFI=Pexa_1.tdf\n", {{"tdfName", "Pexa_1.tdf"}}},
    {"set-var= never matches: its value is read as a key",
     "set-var=application-name=Pexa\n",
     {{"toolName", "Pexa"}}},
    {"an unknown key is skipped", "window-name=Pexa\n", {}},
    {"set-default-checkbox-width",
     "set-default-checkbox-width=220\n",
     {{"defaultCheckboxWidth", "220"}}},
    {"set-default-TabGroupBox-width",
     "set-default-TabGroupBox-width=600\n",
     {{"defaultTabGroupBoxWidth", "600"}}},
    {"set-max-window-width", "set-max-window-width=1200\n", {{"maxWindowWidth", "1200"}}},
    {"set-remote-host-IP", "set-remote-host-IP=10.0.1.9\n", {{"remoteHostIP", "10.0.1.9"}}},
    {"set-remote-host-MAC",
     "set-remote-host-MAC=00:1B:63:84:45:E6\n",
     {{"remoteHostMAC", "00:1B:63:84:45:E6"}}},
    {"no-overrides takes no value",
     "no-overrides\tapplication-name\tPexa\n",
     {{"noOverrides", "1"}, {"toolName", "Pexa"}}},
    {"turnOn-verbose-mode", "turnOn-verbose-mode\n", {{"debugLevel", "15"}}},
    {"turnOn-ParsingDebugging", "turnOn-ParsingDebugging\n", {{"parsingDebug", "1"}}},
    {"require-KROV is dropped", "require-KROV=application-name\n", {}},
    {"a key without its value",
     "application-name\ntdf-name-EFI=Pexa_1.tdf\n",
     {{"tdfName", "Pexa_1.tdf"}}},
    {"two keys on a line",
     "application-name\tPexa\tpackage-name\tVek\n",
     {{"toolName", "Pexa"}, {"packageName", "Vek"}}},
    {"a # line is a comment", "#\tapplication-name=Old\n", {}},
    {"the value ends the text", "set-max-window-width=1200", {{"maxWindowWidth", "1200"}}},
    {"a text value ends the text", "tdf-name-EFI=Pexa_1.tdf", {{"tdfName", "Pexa_1.tdf"}}},
    {"blank lines after the value",
     "set-max-window-width=1200\n\n\n",
     {{"maxWindowWidth", "1200"}}},
    {"a one-digit value",
     "set-default-checkbox-width=7\nno-overrides\n",
     {{"defaultCheckboxWidth", "7"}, {"noOverrides", "1"}}},
    {"a one-digit value ends the text",
     "set-default-checkbox-width=7",
     {{"defaultCheckboxWidth", "7"}}},
    {"a display text is cut to its field",
     "application-name=" + n100,
     {{"toolName", n100.substr(0, 63)}}},
    {"package-name is cut to its field",
     "package-name=" + n100 + "\n",
     {{"packageName", n100.substr(0, 63)}}},
    {"a file name too long is refused",
     "tdf-name-EFI=" + t128 + "\n",
     {},
     "Value of tdf-name-EFI is longer than 127 characters and is not used\n"},
    {"a file name that just fits", "tdf-name-EFI=" + t128.substr(1), {{"tdfName", t128.substr(1)}}},
    {"an address too long is refused",
     "set-remote-host-IP=" + a256 + "\n",
     {},
     "Value of set-remote-host-IP is longer than 255 characters and is not used\n"},
    {"the widest width", "set-max-window-width=65535\n", {{"maxWindowWidth", "65535"}}},
    {"a width too wide is refused",
     "set-max-window-width=70000\n",
     {},
     "Value of set-max-window-width (70000) is not a width from 0 to 65535 and is not used\n"},
    {"a negative width is refused",
     "set-max-window-width=-5\n",
     {},
     "Value of set-max-window-width (-5) is not a width from 0 to 65535 and is not used\n"},
    {"a width without a digit is refused",
     "set-max-window-width=abc\n",
     {},
     "Value of set-max-window-width (abc) is not a width from 0 to 65535 and is not used\n"},
#if TOOL_PEXA
    {"SplashScreenFile-name-EFI",
     "SplashScreenFile-name-EFI=Resources\\Splash.bmp\n",
     {{"splashScreenFile", "Resources\\Splash.bmp"}}},
    {"SplashScreenLoadingFile-name-EFI",
     "SplashScreenLoadingFile-name-EFI=Loading.bmp\n",
     {{"splashScreenLoadingFile", "Loading.bmp"}}},
#else
    {"the splash keys are unknown",
     "SplashScreenFile-name-EFI=application-name=Pexa\n",
     {{"toolName", "Pexa"}}},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Restart(GetParam());
    // Set before the snapshot below, so that the starting name is part of what is expected. A
    // package-name key fills only an empty name, and this is how a case gives it a set one.
    gCoreFunction->CopyString(g->packageName, c.packageNameBefore);
    std::map<std::string, std::string> expected = Destinations();
    // at() throws for a name that is not in the map, so a misspelt field in the table cannot pass
    // unnoticed.
    for (const auto &[field, value] : c.changes) expected.at(field) = value;
    // A refused value or an unknown key does not fail the read: the status is 0 in every case
    // here.
    EXPECT_EQ(ReadKeys(c.text), 0);
    EXPECT_EQ(Destinations(), expected);
    EXPECT_EQ(TestLog(), c.log);
  }
}

TEST_F(ConfigTest, TheKeyTableInItsOrder) {
  KeyTableEntry table[kModelKeyCount];
  // Asserted first, because the loop below walks the whole array and may only read entries that
  // were filled.
  ASSERT_EQ(GetModelKeyTable(table), kModelKeyCount);
  std::vector<std::pair<std::string, i32>> keys;
  for (const KeyTableEntry &key : table) keys.emplace_back(key.name, key.id);
  // The ids are fixed numbers, not positions. Without the two splash keys 6 and 7 are simply left
  // out and "set-var=" is still 8, and at the end 18 stands before 17. Code that uses the place in
  // the table as the id would go wrong.
  std::vector<std::pair<std::string, i32>> expected = {
    {"application-name", 0},
    {"application-aboutbox-name", 1},
    {"application-aboutbox-title", 2},
    {"package-version", 3},
    {"package-name", 4},
    {"tdf-name-EFI", 5},
#if TOOL_PEXA
    {"SplashScreenFile-name-EFI", 6},
    {"SplashScreenLoadingFile-name-EFI", 7},
#endif
    {"set-var=", 8},
    {"set-default-checkbox-width", 9},
    {"set-default-TabGroupBox-width", 10},
    {"set-max-window-width", 11},
    {"set-remote-host-IP", 12},
    {"set-remote-host-MAC", 13},
    {"no-overrides", 14},
    {"turnOn-verbose-mode", 15},
    {"turnOn-ParsingDebugging", 16},
    {"require-KROV", 18},
    {"Tesk-SetENV", 17},
  };
  EXPECT_EQ(keys, expected);
}

TEST_F(ConfigTest, VerboseModeReachesTheHostAtOnce) {
  ReadKeys("turnOn-verbose-mode\n");
  std::vector<emu::Json> levels = testing_support::JournalOf("debug-level");
  // Just one event: booting and setting up the state send no level in this fixture, so the 15
  // comes from the key file.
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["level"], 15);
  EXPECT_EQ(emu::State().debugLevel, 15u);
}

TEST_P(ConfigLayoutTest, TeskSetEnvWritesOneHostValue) {
  struct Case {
    const char *text;
    std::vector<std::pair<std::string, std::string>> writes;
  };
  // An equals sign separates the tokens as a tab does. Name and value must both stand on the key's
  // line: with "boot-args" alone nothing is written, and the application-name line below it is not
  // taken for the value.
  const Case cases[] = {
      {"Tesk-SetENV\tboot-args\t-v\n", {{"boot-args", "-v"}}},
      {"Tesk-SetENV=boot-args=-v", {{"boot-args", "-v"}}},
      {"Tesk-SetENV\tflag\t1\n", {{"flag", "1"}}},
      {"Tesk-SetENV\tflag\t1", {{"flag", "1"}}},
      {"Tesk-SetENV\tboot-args\napplication-name=Pexa\n", {}},
      {"Tesk-SetENV\tboot-args", {}},
      {"Tesk-SetENV\n", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Restart(GetParam());
    EXPECT_EQ(ReadKeys(c.text), 0);
    std::vector<std::pair<std::string, std::string>> writes;
    for (const emu::Json &event : testing_support::JournalOf("environment")) {
      writes.emplace_back(event["name"], event["text"]);
      // The size counts the terminator, so "-v" is written as 3 bytes.
      EXPECT_EQ(event["size"], std::string(event["text"]).size() + 1);
    }
    EXPECT_EQ(writes, c.writes);
  }
}

// ---- The model check -------------------------------------------------------

TEST_F(ConfigTest, ModelMatchIsExactPerName) {
  // Two blanks between the names of the first entry, so the matcher has to cope with an empty gap
  // between names.
  ASSERT_EQ(ReadConfig("Vek-94C1A0E37B25D6F8  Vek-2B7D4F61A08C3E95\tA.keys\n"
                       "Vek-E51C9A3D7F0B2468\tB.keys\n"),
            0);
  struct Case {
    const char *model;
    i16 entry;
    u8 match;
  };
  // A name matches only at its full length: neither a shorter beginning nor one more character
  // will do, and an empty model matches nothing. The entry index is checked at both ends, as 2 is
  // one past the two entries read and -1 lies before the first.
  const Case cases[] = {
      {"Vek-94C1A0E37B25D6F8", 0, 1},
      {"Vek-2B7D4F61A08C3E95", 0, 1},
      {"Vek-E51C9A3D7F0B2468", 1, 1},
      {"Vek-E51C9A3D7F0B2468", 0, 0},
      {"Vek-94C1A0E37B25", 0, 0},
      {"Vek-94C1A0E37B25D6F8A", 0, 0},
      {"", 0, 0},
      {"Vek-E51C9A3D7F0B2468", 2, 0},
      {"Vek-94C1A0E37B25D6F8", -1, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(modelMatch(c.model, c.entry), c.match) << c.model << " in " << c.entry;
}

TEST_F(ConfigTest, ValidateVekModelPicksTheFirstEntryNamingTheBoard) {
  const std::string config =
      "Vek-94C1A0E37B25D6F8 Vek-2B7D4F61A08C3E95\tA.keys\n"
      "Vek-2B7D4F61A08C3E95\tB.keys\n"
      "Vek-E51C9A3D7F0B2468\tC.keys\n";
  struct Case {
    const char *board;
    i32 status;
    i32 selected;
  };
  // The first board stands in entries 0 and 1, and the lower one wins. Without a match the status
  // is 100 and selectedConfig is -1, which later steps can tell from a real entry.
  const Case cases[] = {{"Vek-2B7D4F61A08C3E95", 0, 0},
                        {"Vek-E51C9A3D7F0B2468", 0, 2},
                        {"Vek-E51C9A3D", 100, -1},
                        {"", 100, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.board);
    Restart(Layout::kSecond);
    ReadConfig(config);
    // ValidateVekModel takes the board from the shared state, so it has to be set before the call.
    SetBoard(c.board);
    EXPECT_EQ(ValidateVekModel(), c.status);
    EXPECT_EQ(gParsingGlobals->selectedConfig, c.selected);
  }
}

TEST_F(ConfigTest, TheStarLine) {
  ReadConfig("Vek-94C1A0E37B25D6F8\tA.keys\n*\tDefault.keys\n");
  gCoreFunction->CopyString(g->servicePlanName, "Vek Book Pro (15-inch, Late 2013)");
  // A board that the list does not name, so that only the star line could match it.
  SetBoard("Vek-0000000000000042");
#if TOOL_PEXA
  EXPECT_EQ(ValidateVekModel(), 0);
  EXPECT_EQ(gParsingGlobals->selectedConfig, 1);
  // Matching through the star line also fills the package name from the service plan name, as the
  // entry itself names no model.
  EXPECT_STREQ(g->packageName, "Vek Book Pro (15-inch, Late 2013)");
#else
  // Here the star is an ordinary name, so the board stays unmatched and the package name is not
  // touched.
  EXPECT_EQ(ValidateVekModel(), 100);
  EXPECT_STREQ(g->packageName, "");
#endif
}

// ---- Files and their places ------------------------------------------------

const std::string kTwoEntryList = "Vek-A\tA.keys\nVek-B\tB.keys\n";

TEST_F(ConfigTest, TheConfigurationFileIsReadFromTheFirstOfItsPlaces) {
  const std::string name = "Configs/" + kBundle + ".config";
  // In the order they are searched: the volume's own folder, then the bundle's Contents, then its
  // Resources.
  const std::string places[] = {name, kContents + name, kContents + "Resources/" + name};
  for (const std::string &place : places) {
    SCOPED_TRACE(place);
    Restart(Layout::kSecond);
    UseCountingHost();
    Put(place, kTwoEntryList);
    // A later place is not read.
    if (place != places[2]) Put(places[2], "Vek-C\tC.keys\n");
    EXPECT_EQ(LoadConfigFiles(), 0);
    EXPECT_EQ(Stored(), (EntryList{{"Vek-A", "A.keys"}, {"Vek-B", "B.keys"}}));
    // The file buffer must be freed after parsing, whichever place it came from.
    EXPECT_TRUE(sLoadedBlocks.empty());
  }
  Restart(Layout::kSecond);
  Put("Configs/Other.config", kTwoEntryList);
  // The status when none of the places holds the file; a configuration under another name is not
  // picked up.
  EXPECT_EQ(LoadConfigFiles(), -43);
  EXPECT_EQ(gParsingGlobals->configCount, 0);
}

TEST_F(ConfigTest, TheKeyFileIsReadFromTheFirstOfItsPlaces) {
  // The same order of places as for the configuration file, now with the path taken from the
  // chosen entry.
  const std::string places[] = {"Keys/A.keys", kContents + "Keys/A.keys",
                                kContents + "Resources/Keys/A.keys"};
  for (const std::string &place : places) {
    SCOPED_TRACE(place);
    Restart(Layout::kSecond);
    UseCountingHost();
    // The list writes the path with a backslash while the file is put with a slash; both must lead
    // to the same file.
    ReadConfig("Vek-A\tKeys\\A.keys\n");
    // Chosen by hand, which leaves the model check out of this test.
    gParsingGlobals->selectedConfig = 0;
    Put(place, "tdf-name-EFI=Pexa_1.tdf\n");
    // The last place gets no second file, as that would overwrite the one under test.
    if (place != places[2]) Put(places[2], "tdf-name-EFI=Later.tdf\n");
    EXPECT_EQ(ReadConfigruationFile(), 0);
    EXPECT_STREQ(gParsingGlobals->tdfName, "Pexa_1.tdf");
    EXPECT_TRUE(sLoadedBlocks.empty());
  }
  // Nowhere, or no entry chosen.
  Restart(Layout::kSecond);
  ReadConfig("Vek-A\tKeys\\A.keys\n");
  Put("Keys/B.keys", "tdf-name-EFI=Pexa_1.tdf\n");
  // Three ways to fail alike: entry 0 names A.keys but only B.keys exists, -1 means that no entry
  // was chosen, and 1 is one past the single entry.
  for (i32 selected : {0, -1, 1}) {
    gParsingGlobals->selectedConfig = selected;
    EXPECT_EQ(ReadConfigruationFile(), -43) << selected;
  }
  EXPECT_STREQ(gParsingGlobals->tdfName, "");
}

TEST_F(ConfigTest, RuntimeFilesPointsAtTheFolderThatHoldsTheTestDefinitions) {
  const std::string master = "Runtime/Common/master.tdf";
  struct Case {
    const char *name;
    std::vector<std::string> masters;  // where master.tdf lies
    std::string written;               // the new value, "" for none
  };
  // The folder is looked for where the value points, then in Contents, then in Resources, and the
  // first that holds Common/master.tdf wins. With copies in Contents and Resources the value
  // becomes the Contents path. If the folder is already right, or is found nowhere, nothing is
  // written.
  const Case cases[] = {
      {"where the value names", {master, kContents + master}, ""},
      {"in Contents",
       {kContents + master, kContents + "Resources/" + master},
       kBundle + ".dmod\\Contents\\Runtime"},
      {"in Resources",
       {kContents + "Resources/" + master},
       kBundle + ".dmod\\Contents\\Resources\\Runtime"},
      {"nowhere", {}, ""},
  };
  // Run with and without a configuration file, because the folder must be set right even when
  // LoadConfigFiles goes on to return -43.
  for (bool withConfig : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withConfig ? " with a configuration" : " without one"));
      // The starting value comes with the fixture and leaves no event in the journal, so any event
      // found below was made by LoadConfigFiles.
      Restart(Layout::kSecond, {{"runtime-files", "Runtime"}});
      UseCountingHost();
      if (withConfig) Put("Configs/" + kBundle + ".config", kTwoEntryList);
      for (const std::string &file : c.masters) Put(file, "group-propertiesSA\t{\n}\n");
      EXPECT_EQ(LoadConfigFiles(), withConfig ? 0 : -43);
      EXPECT_EQ(Stored(),
                withConfig ? (EntryList{{"Vek-A", "A.keys"}, {"Vek-B", "B.keys"}}) : EntryList{});
      std::vector<emu::Json> writes = testing_support::JournalOf("environment");
      if (c.written.empty()) {
        EXPECT_TRUE(writes.empty());
      } else {
        // Asserted, because the lines below read the first event.
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0]["name"], "runtime-files");
        EXPECT_EQ(writes[0]["text"], c.written);
        // Again the terminator is counted in the size given to the host.
        EXPECT_EQ(writes[0]["size"], c.written.size() + 1);
      }
      EXPECT_TRUE(sLoadedBlocks.empty());
    }
  }
}

TEST_F(ConfigTest, RuntimeFilesMissingOrTooLongIsLeftAlone) {
  // First no value at all, then one of 600 characters; both must be left as they are.
  for (const emu::Json &environment :
       {emu::Json::object(), emu::Json{{"runtime-files", std::string(600, 'R')}}}) {
    Restart(Layout::kSecond, environment);
    UseCountingHost();
    // A missing value is not an empty one.
    Put(kContents + "Common/master.tdf", "");
    // If a missing value were taken as an empty one, the search would find the master.tdf just put
    // in Contents/Common and write a new value.
    EXPECT_EQ(LoadConfigFiles(), -43);
    EXPECT_TRUE(testing_support::JournalOf("environment").empty());
    EXPECT_TRUE(sLoadedBlocks.empty());
  }
}

// The shipped configuration and key files, put where the bundle keeps them:
// every fixture machine has its own entry, any other machine (the portable on
// a board no table names among them) the "*" line, which only Pexa matches.
TEST_F(ConfigTest, TheShippedConfigurationCoversTheFixtureMachines) {
  const emu::fs::path shipped = emu::fs::path(VEK_SOURCE_DIR) / "Resources/Pexa/Configs";
  for (const auto &file : emu::fs::directory_iterator(shipped)) {
    std::string name = file.path().filename().string();
    // The list is looked up under the name of the tool's own bundle, so it is renamed; the key
    // files keep the names that the list refers to.
    if (name == "Pexa.config") name = kBundle + ".config";
    std::ifstream in(file.path(), std::ios::binary);
    Put(kContents + "Resources/Configs/" + name,
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  ASSERT_EQ(LoadConfigFiles(), 0);
  // Three entries for known boards and the star line, which comes last and so has index 3.
  EXPECT_EQ(gParsingGlobals->configCount, 4);
  EXPECT_EQ(TestLog(), "");

  struct Case {
    std::string board;
    i32 entry;
    std::string tdfName;
    u16 maxWindowWidth;
  };
  std::vector<Case> cases = {{"Vek-94C1A0E37B25D6F8", 0, "Pexa_Portable.tdf", 1200},
                             {"Vek-2B7D4F61A08C3E95", 1, "Pexa_Desktop.tdf", 1440},
                             {"Vek-E51C9A3D7F0B2468", 2, "Pexa_Workstation.tdf", 1600}};
#if TOOL_PEXA
  cases.push_back({"Vek-0000000000000042", 3, "Pexa.tdf", 1024});
#endif
  for (const Case &c : cases) {
    SCOPED_TRACE(c.board);
    // The machine is not restarted between the cases, so the fields are cleared by hand; otherwise
    // a key file that set nothing could pass on the values of the case before.
    gParsingGlobals->tdfName[0] = 0;
    g->maxWindowWidth = 0;
    SetBoard(c.board);
    // Asserted, because reading the key file relies on the entry selected here.
    ASSERT_EQ(ValidateVekModel(), 0);
    EXPECT_EQ(gParsingGlobals->selectedConfig, c.entry);
    EXPECT_EQ(ReadConfigruationFile(), 0);
    EXPECT_STREQ(gParsingGlobals->tdfName, c.tdfName.c_str());
    EXPECT_EQ(g->maxWindowWidth, c.maxWindowWidth);
    EXPECT_STREQ(g->toolName, "Pexa");
  }
  for (const auto &machine :
       emu::fs::directory_iterator(emu::fs::path(VEK_SOURCE_DIR) / "machines")) {
    // Folders without a machine.json are not machine fixtures and are passed over.
    if (!emu::fs::exists(machine.path() / "machine.json")) continue;
    // The board id comes from the fixture itself, so a machine added to the folder is covered
    // without a change to this test.
    SetBoard(emu::LoadMachine(machine.path()).fixture["boardId"].get<std::string>());
    SCOPED_TRACE(g->boardId);
    if (machine.path().filename() == "portable-unknown-board") {
#if TOOL_PEXA
      EXPECT_EQ(ValidateVekModel(), 0);
      EXPECT_EQ(gParsingGlobals->selectedConfig, 3);
#else
      EXPECT_EQ(ValidateVekModel(), 100);
#endif
      continue;
    }
    EXPECT_EQ(ValidateVekModel(), 0);
    // Matching alone is not enough: a fixture machine must have an entry of its own and not fall
    // through to the star line.
    EXPECT_STRNE(gParsingGlobals->machineNames[gParsingGlobals->selectedConfig], "*");
  }
#if !TOOL_PEXA
  SetBoard("Vek-0000000000000042");
  EXPECT_EQ(ValidateVekModel(), 100);
#endif
  // Still empty after the key files were read, so none of their values was too long or out of
  // range.
  EXPECT_EQ(TestLog(), "");
}

}  // namespace
