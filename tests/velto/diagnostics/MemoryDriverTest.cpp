// The memory driver and its white-list check in-process. Each row puts a
// white list at the root of the tool volume (the first place the load looks;
// the bundle's copy is taken away) and gives the machine its modules'
// vendor texts. One boot runs the check alone: its lines, the count of
// modules the list refused, each module's present flag and vendor name, and
// what it returns. A second boot runs the whole driver with the row's
// package passing or failing: the same lines inside the module's start and
// verdict, the picture and the verdict label. Every data log goes through
// the pairing checker. Then the shipped white list: read alike by plistlib
// and by our reader, written back byte for byte by our writer, and judging
// the fixture machines' boards from the bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "MemoryDriver.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "PlistTestHelpers.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\Memory.txt";

// A board the list names, one it names for some vendors only, one it does
// not name; a model of no listed family.
constexpr char kModel[] = "Kova14,2";
constexpr char kBoard[] = "Vek-0123456789ABCDEF";
constexpr char kOtherBoard[] = "Vek-FEDCBA9876543210";
constexpr char kUnlistedBoard[] = "Vek-13579BDF02468ACE";
// A board whose memory test may hang, and one the white list does not judge.
constexpr char kHangingBoard[] = "Vek-F0A2C4E6";
constexpr char kExemptBoard[] = "Vek-6118B6B9";

// Three memory tests; the driver leaves out 61 or 11 by the machine.
constexpr char kDefinitions[] =
    "TEST\tMemory\tDIAG\tMEM_\tSA__\t11\tMemory\tMemory Large Check\tChecks.\n"
    "TEST\tMemory\tDIAG\tMEM_\tSA__\t49\tMemory\tMemory Quick Check\tChecks.\n"
    "TEST\tMemory\tDIAG\tMEM_\tSA__\t61\tMemory\tMemory Long Check\tChecks.\n";

const std::string kPrologue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The white list of the rows, in file order: the machines' boards (and an
// empty text, which no board identifier matches), then "A5"
// and "3C" approved on kBoard, "NB" without a board list, "ZZ" no
// dictionary, "C3" approved on kOtherBoard only, and last "0x", which every
// hexadecimal text holds.
const std::string kListBody = R"(<dict>
	<key>board-id</key>
	<array>
		<string>Vek-0123456789ABCDEF</string>
		<string></string>
		<string>Vek-FEDCBA9876543210</string>
	</array>
	<key>A5</key>
	<dict>
		<key>VendorName</key>
		<string>Quillan Memory Works</string>
		<key>board-id</key>
		<array>
			<string>Vek-0123456789ABCDEF</string>
		</array>
	</dict>
	<key>3C</key>
	<dict>
		<key>VendorName</key>
		<string>Harrowgate Silicon</string>
		<key>board-id</key>
		<array>
			<string>Vek-FEDCBA9876543210</string>
			<string>Vek-0123456789ABCDEF</string>
		</array>
	</dict>
	<key>NB</key>
	<dict>
		<key>VendorName</key>
		<string>Listless Memory</string>
	</dict>
	<key>ZZ</key>
	<string>not a vendor</string>
	<key>C3</key>
	<dict>
		<key>VendorName</key>
		<string>Brindle Rows</string>
		<key>board-id</key>
		<array>
			<string>Vek-FEDCBA9876543210</string>
		</array>
	</dict>
	<key>0x</key>
	<dict>
		<key>VendorName</key>
		<string>Hex Prefix Memory</string>
		<key>board-id</key>
		<array>
			<string>Vek-0123456789ABCDEF</string>
		</array>
	</dict>
</dict>
)";
const std::string kList = kPrologue + kListBody + "</plist>\n";

// The machine of a row. whiteList: the file's text, none for no file.
struct MemoryMachine {
  const char *board = kBoard;
  const char *model = kModel;
  std::optional<std::string> whiteList = kList;
  Lines vendors = {};  // one module record each
  u32 totalMemoryMB = 8192;
  bool packageFails = false;
};

struct ModuleState {
  u8 present;
  std::string vendorName;
  bool operator==(const ModuleState &) const = default;
};

std::ostream &operator<<(std::ostream &out, const ModuleState &m) {
  return out << "{" << int(m.present) << ", \"" << m.vendorName << "\"}";
}

// The check's lines, "start <index>" and "<index> <verdict> <code>" then "
// | <message>" and " | <detail>" when it has them, and the module's own,
// "start module" and "module <verdict> <code>". A blank index (-1) shows as
// "-"; the log writes a code without its "a:" or "f:".
Lines DriverLines() {
  Lines lines;
  for (const Lines &c : testing_support::DataLogRows(kLogName)) {
    if (c.size() < 9 || c[1] != "Memory" || (c[4] != "ATN2" && c[4] != "FTN1")) continue;
    const std::string who = c[4] == "FTN1" ? "module" : (c[2].empty() ? "-" : c[2]);
    if (testing_support::IsStartLine(c)) lines.push_back("start " + who);
    if (c[0] != "RESULT") continue;
    std::string text = who + " " + c[6] + " " + c[8];
    for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
    lines.push_back(text);
  }
  return lines;
}

std::vector<ModuleState> Modules() {
  std::vector<ModuleState> modules;
  for (u32 i = 0; i < g->memoryModuleCount; ++i)
    modules.push_back({g->memoryModules[i].present, g->memoryModules[i].vendorName});
  return modules;
}

// The Memory tests the host started, in order.
std::vector<int> MemoryTestsRun() {
  std::vector<int> runs;
  for (const Json &e : testing_support::JournalOf("test.start"))
    if (e.value("package", "") == "Memory") runs.push_back(e.value("test", 0));
  return runs;
}

void WriteFile(const emu::fs::path &file, const std::string &text) {
  emu::fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

const emu::fs::path kBundledList = "Velto.dmod/Contents/Resources/MemoryWhiteList.plist";
const emu::fs::path kRootList = "MemoryWhiteList.plist";

class MemoryDriverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh state on the row's machine: one memory device, the definitions
  // attached, the modules' records as the first look leaves them, the row's
  // white list alone on the tool volume, the data log named.
  void Boot(const MemoryMachine &setup, bool keepBundledList = false) {
    const Json devices = Json::array(
        {{{"class", "Memory"}, {"id", "memory"}, {"properties", {{"location", "DIMM0"}}}}});
    const Json tests =
        setup.packageFails ? testing_support::FailingScripts({"Memory 49"}) : Json::object();
    ASSERT_NO_FATAL_FAILURE(
        testing_support::BootDriverMachine(setup.model, setup.board, devices, tests, {}));
    gCoreFunction->SetControlText(g->statusText, "before");
    ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
    ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, &text_));
    for (const std::string &vendor : setup.vendors) {
      MemoryModuleRecord *module = &g->memoryModules[g->memoryModuleCount++];
      testing_support::Set(module->vendor, vendor);
      module->present = 1;
    }
    g->totalMemoryMB = setup.totalMemoryMB;
    const emu::fs::path volume = emu::ToolVolumeRoot();
    if (!keepBundledList) {
      ASSERT_TRUE(emu::fs::remove(volume / kBundledList)) << "the bundle has no white list";
      if (setup.whiteList) WriteFile(volume / kRootList, *setup.whiteList);
    }
    testing_support::NameDataLog(kLogName);
  }

  std::string text_;
};

// ---- The check, and the driver's verdict on it ------------------------------------------

struct Verdict {
  const char *picture;
  const char *label;
  const char *line;
};

constexpr Verdict kPassed = {"memory_100green", "Memory testing passed.", "module Passed 00"};
constexpr Verdict kPassedNonOriginal = {
    "memory_100yellow", "Memory testing passed. Non-Orlim memory detected.", "module Passed 00"};
constexpr Verdict kFailed = {"memory_100red", "Memory testing failed.", "module Failed 01"};
constexpr Verdict kFailedNonOriginal = {
    "memory_100red", "Memory testing failed and non-Orlim memory detected.", "module Failed 02"};

struct CheckCase {
  const char *name;
  MemoryMachine setup;
  Lines lines;
  i32 count;  // nonOriginalDimmCount after the check
  std::vector<ModuleState> modules;
  i32 result;
  Verdict verdict;
};

constexpr char kQuillan[] = "Quillan Memory Works";
constexpr char kHarrowgate[] = "Harrowgate Silicon";
constexpr i32 kNotFound = i32(0x8000000E);

TEST_F(MemoryDriverTest, TheCheckJudgesEachModuleByItsVendorEntry) {
  const std::string longKey(255, 'x');
  // clang-format off
  const CheckCase cases[] = {
      // ---- the list itself
      {"no white list anywhere", {.whiteList = std::nullopt, .vendors = {"0xA500000000000000"}},
       {"start -", "- Warning 02 | Failed to find white list file."},
       0, {{1, ""}}, kNotFound, kPassed},
      {"a text that is no property list",
       {.whiteList = "memory vendors: none", .vendors = {"0xA500000000000000"},
        .packageFails = true},
       {"start -", "- Warning 07 | Failed to find root plist ."},
       0, {{1, ""}}, 0, kFailed},
      {"a file cut short",
       {.whiteList = kList.substr(0, kList.find("Quillan")), .vendors = {"0xA500000000000000"}},
       {"start -", "- Warning 07 | Failed to find root plist ."},
       0, {{1, ""}}, 0, kPassed},
      {"no prologue: a bare dictionary",
       {.whiteList = kListBody, .vendors = {"0xA500000000000000"}},
       {"start -", "- Warning 06 | Failed to find 'board-id' array ."},
       0, {{1, ""}}, 0, kPassed},
      {"the document holds an array: no line",
       {.whiteList = kPrologue + "<array>\n\t<string>Vek-0123456789ABCDEF</string>\n</array>\n"
                     "</plist>\n",
        .vendors = {"0xA500000000000000"}, .packageFails = true},
       {}, 0, {{1, ""}}, 0, kFailed},
      {"no top board list: no line",
       {.whiteList = kPrologue + "<dict>\n\t<key>A5</key>\n\t<dict>\n\t</dict>\n</dict>\n</plist>\n",
        .vendors = {"0xA500000000000000"}},
       {}, 0, {{1, ""}}, 0, kPassed},
      {"the machine is not listed", {.board = kUnlistedBoard, .vendors = {"0xA500000000000000"}},
       {"start -", "- Warning 08 | Machine not in memory check list."},
       -1, {{1, ""}}, 0, kPassed},
      {"an empty board identifier is listed nowhere",
       {.board = "", .vendors = {"0xA500000000000000"}, .packageFails = true},
       {"start -", "- Warning 08 | Machine not in memory check list."},
       -1, {{1, ""}}, 0, kFailed},
      {"no module record", {},
       {"start -", "- Warning 01 | No DIMMs found to test."},
       0, {}, -1, kPassed},

      // ---- the vendor entry of a module
      {"18 characters ending in fourteen 0: the key at 2 and 3",
       {.vendors = {"0xA500000000000000"}},
       {"start 0", std::string("0 Passed 00 | ") + kQuillan},
       0, {{1, kQuillan}}, 0, kPassed},
      {"18 characters ending in fourteen F", {.vendors = {"0x3CFFFFFFFFFFFFFF"}},
       {"start 0", std::string("0 Passed 00 | ") + kHarrowgate},
       0, {{1, kHarrowgate}}, 0, kPassed},
      {"18 characters with a 5 among the fourteen: a text holding a key",
       {.vendors = {"0x3C0000000000A500"}},
       {"start 0", std::string("0 Passed 00 | ") + kQuillan},
       0, {{1, kQuillan}}, 0, kPassed},
      {"a key inside a longer text", {.vendors = {"Module 3C-1333"}},
       {"start 0", std::string("0 Passed 00 | ") + kHarrowgate},
       0, {{1, kHarrowgate}}, 0, kPassed},
      {"two keys in one text: the first in the file wins", {.vendors = {"3C and A5"}},
       {"start 0", std::string("0 Passed 00 | ") + kQuillan},
       0, {{1, kQuillan}}, 0, kPassed},
      {"one key in two modules' texts matches both",
       {.vendors = {"Module 3C-1333", "0x3CFFFFFFFFFFFFFF"}},
       {"start 0", std::string("0 Passed 00 | ") + kHarrowgate,
        "start 1", std::string("1 Passed 00 | ") + kHarrowgate},
       0, {{1, kHarrowgate}, {1, kHarrowgate}}, 0, kPassed},
      {"17 characters: a text holding a key", {.vendors = {"0x110000000000000"}},
       {"start 0", "0 Passed 00 | Hex Prefix Memory"},
       0, {{1, "Hex Prefix Memory"}}, 0, kPassed},
      {"a coded key the list lacks is unknown, though the text holds a key",
       {.vendors = {"0x1100000000000000"}},
       {"start 0", "0 Warning 05 | Not a known vendor | 0x1100000000000000"},
       1, {{0, ""}}, 0, kPassedNonOriginal},
      {"the same ending in fourteen F", {.vendors = {"0x11FFFFFFFFFFFFFF"}},
       {"start 0", "0 Warning 05 | Not a known vendor | 0x11FFFFFFFFFFFFFF"},
       1, {{0, ""}}, 0, kPassedNonOriginal},
      {"a text holding no key is unknown",
       {.vendors = {"Unmarked"}, .packageFails = true},
       {"start 0", "0 Warning 05 | Not a known vendor | Unmarked"},
       1, {{0, ""}}, 0, kFailedNonOriginal},
      {"an entry that is no dictionary is unknown", {.vendors = {"0xZZ00000000000000"}},
       {"start 0", "0 Warning 05 | Not a known vendor | 0xZZ00000000000000"},
       1, {{0, ""}}, 0, kPassedNonOriginal},
      {"the top board list found first is unknown", {.vendors = {"board-id A5"}},
       {"start 0", "0 Warning 05 | Not a known vendor | board-id A5"},
       1, {{0, ""}}, 0, kPassedNonOriginal},
      {"a 255-character text holding no key", {.vendors = {longKey}},
       {"start 0", "0 Warning 05 | Not a known vendor | " + longKey},
       1, {{0, ""}}, 0, kPassedNonOriginal},
      {"an empty vendor text is passed over", {.vendors = {"", "0xA500000000000000"}},
       {"start 1", std::string("1 Passed 00 | ") + kQuillan},
       0, {{1, ""}, {1, kQuillan}}, 0, kPassed},
      {"an entry without a board list: named, and present stays",
       {.vendors = {"0xNB00000000000000"}, .packageFails = true},
       {"start 0", "0 Warning 04 | Failed to find white list array. | 0xNB00000000000000"},
       1, {{1, "Listless Memory"}}, 0, kFailedNonOriginal},
      {"a vendor approved elsewhere only", {.vendors = {"0xC3FFFFFFFFFFFFFF"}},
       {"start 0", "0 Warning 03 | Brindle Rows | Not a valid vendor"},
       1, {{0, "Brindle Rows"}}, 0, kPassedNonOriginal},
      {"the same vendor approved on the other board",
       {.board = kOtherBoard, .vendors = {"0xC3FFFFFFFFFFFFFF"}},
       {"start 0", "0 Passed 00 | Brindle Rows"},
       0, {{1, "Brindle Rows"}}, 0, kPassed},
      {"two modules of a vendor not approved here",
       {.board = kOtherBoard, .vendors = {"0xA500000000000000", "0xA5FFFFFFFFFFFFFF"}},
       {"start 0", std::string("0 Warning 03 | ") + kQuillan + " | Not a valid vendor",
        "start 1", std::string("1 Warning 03 | ") + kQuillan + " | Not a valid vendor"},
       2, {{0, kQuillan}, {0, kQuillan}}, 0, kPassedNonOriginal},
      {"one refused among approved ones",
       {.vendors = {"0xA500000000000000", "Unmarked", "0x3CFFFFFFFFFFFFFF"},
        .packageFails = true},
       {"start 0", std::string("0 Passed 00 | ") + kQuillan,
        "start 1", "1 Warning 05 | Not a known vendor | Unmarked",
        "start 2", std::string("2 Passed 00 | ") + kHarrowgate},
       1, {{1, kQuillan}, {0, ""}, {1, kHarrowgate}}, 0, kFailedNonOriginal},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const CheckCase &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    EXPECT_EQ(Do3rdPartyMemoryCheck(), c.result);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_EQ(g->nonOriginalDimmCount, c.count);
    EXPECT_EQ(Modules(), c.modules);
    pairing.Add(std::string(c.name) + ", the check", testing_support::DataLogFile(kLogName), {});

    Boot(c.setup);
    i32 x = 40, y = 102;
    DoMemoryTests(&x, &y);
    EXPECT_EQ(DriverLines(), testing_support::With(testing_support::With({"start module"}, c.lines),
                                                   {c.verdict.line}));
    EXPECT_EQ(g->nonOriginalDimmCount, c.count);
    EXPECT_EQ(Modules(), c.modules);
    EXPECT_EQ(PictureOf(ePict_Memory), c.verdict.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_Memory].verdictLabel), c.verdict.label);
    EXPECT_EQ(TextOf(g->statusText), "Testing Memory.");
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(std::string(c.name) + ", the driver", testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// The hint "local" and then none: the root of the tool volume twice, then
// the bundle's folders. Nowhere: one console line.
TEST_F(MemoryDriverTest, TheTwoLoadsLookInTheseFilesInTurn) {
  Boot({.whiteList = std::nullopt, .vendors = {"0xA500000000000000"}});
  const size_t before = testing_support::JournalOf("file-open").size();
  Do3rdPartyMemoryCheck();
  Lines opened;
  const std::vector<Json> opens = testing_support::JournalOf("file-open");
  for (size_t i = before; i < opens.size(); ++i)
    if (opens[i].value("path", "").find("MemoryWhiteList") != std::string::npos)
      opened.push_back(opens[i].value("path", ""));
  const Lines local = {"MemoryWhiteList.plist", "MemoryWhiteList.plist",
                       "Velto.dmod\\Contents\\Configs\\MemoryWhiteList.plist",
                       "Velto.dmod\\Contents\\Resources\\MemoryWhiteList.plist",
                       "Configs\\MemoryWhiteList.plist"};
  const Lines bundle = {"Velto.dmod\\Contents\\MemoryWhiteList.plist", "MemoryWhiteList.plist",
                        "Velto.dmod\\Contents\\Configs\\MemoryWhiteList.plist",
                        "Velto.dmod\\Contents\\Resources\\MemoryWhiteList.plist",
                        "Configs\\MemoryWhiteList.plist"};
  EXPECT_EQ(opened, testing_support::With(local, bundle));
  const Lines console = testing_support::ConsoleLines();
  EXPECT_EQ(std::count(console.begin(), console.end(), "No Whitelist file "), 1);
  EXPECT_EQ(g->labelText[0], 0);

  // Only where the second load looks first: found there.
  Boot({.whiteList = std::nullopt, .vendors = {"0xA500000000000000"}});
  WriteFile(emu::ToolVolumeRoot() / "Velto.dmod/Contents/MemoryWhiteList.plist", kList);
  EXPECT_EQ(Do3rdPartyMemoryCheck(), 0);
  EXPECT_EQ(DriverLines(), (Lines{"start 0", std::string("0 Passed 00 | ") + kQuillan}));
  EXPECT_STREQ(g->labelText, "Velto.dmod\\Contents\\MemoryWhiteList.plist");
}

// The vendor name holds 127 characters; longer names are cut there.
TEST_F(MemoryDriverTest, ALongVendorNameIsCutToItsField) {
  const std::string name(200, 'n');
  const std::string list = kPrologue + "<dict>\n\t<key>board-id</key>\n\t<array>\n\t\t<string>" +
                           kBoard + "</string>\n\t</array>\n\t<key>A5</key>\n\t<dict>\n\t\t" +
                           "<key>VendorName</key>\n\t\t<string>" + name +
                           "</string>\n\t\t<key>board-id</key>\n\t\t<array>\n\t\t\t<string>" +
                           kBoard + "</string>\n\t\t</array>\n\t</dict>\n</dict>\n</plist>\n";
  Boot({.whiteList = list, .vendors = {"0xA500000000000000"}});
  EXPECT_EQ(Do3rdPartyMemoryCheck(), 0);
  EXPECT_EQ(std::string(g->memoryModules[0].vendorName), std::string(127, 'n'));
  EXPECT_EQ(DriverLines(), (Lines{"start 0", "0 Passed 00 | " + std::string(127, 'n')}));
}

// ---- The driver ------------------------------------------------------------------

// A list that refuses every module here would give a yellow picture.
TEST_F(MemoryDriverTest, LightPortablesAndExemptBoardsMakeNoCheck) {
  const struct {
    const char *name;
    MemoryMachine setup;
  } cases[] = {
      {"a light portable", {.model = "FolvaneLum5,1", .vendors = {"Unmarked"}}},
      {"an exempt board", {.board = kExemptBoard, .vendors = {"Unmarked"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoMemoryTests(&x, &y);
    EXPECT_EQ(DriverLines(), (Lines{"start module", "module Passed 00"}));
    EXPECT_EQ(g->nonOriginalDimmCount, 0);
    EXPECT_EQ(Modules(), (std::vector<ModuleState>{{1, ""}}));
    EXPECT_EQ(PictureOf(ePict_Memory), "memory_100green");
  }
}

TEST_F(MemoryDriverTest, ThePackageLeavesOutOneTestByTheMachine) {
  const struct {
    const char *name;
    MemoryMachine setup;
    std::vector<int> run;
  } cases[] = {
      {"16,383 MB: every test", {.totalMemoryMB = 16383}, {11, 49, 61}},
      {"16,384 MB: not 11", {.totalMemoryMB = 16384}, {49, 61}},
      {"a hang-prone board: not 61", {.board = kHangingBoard}, {11, 49}},
      {"a hang-prone board with 32 GB: 61 only",
       {.board = kHangingBoard, .totalMemoryMB = 32768},
       {11, 49}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.setup);
    i32 x = 40, y = 102;
    DoMemoryTests(&x, &y);
    EXPECT_EQ(MemoryTestsRun(), c.run);
  }
}

// ---- The shipped white list ------------------------------------------------------------

const std::string kShippedList =
    std::string(VEK_SOURCE_DIR) + "/Resources/Velto/MemoryWhiteList.plist";

constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";
constexpr char kWorkstationBoard[] = "Vek-E51C9A3D7F0B2468";
// What the identity rules make of the workstation's board.
constexpr char kWorkstationRuleBoard[] = "Vek-2A2BED27A584D21B";
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";

// plistlib reads the file to the vendors typed here, and our reader to the
// same; our writer writes what it read back byte for byte.
TEST_F(MemoryDriverTest, TheShippedWhiteListReadsAlikeAndIsWrittenAsOurWriterWrites) {
  Boot({}, true);
  const std::string text = testing_support::ReadFileText(kShippedList);
  ASSERT_FALSE(text.empty());
  PlistNode *tree = plist_test::ReadText(text);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->type, u32(kPlistDocument));
  EXPECT_EQ(plist_test::WriteText(tree), text);

  // The canonical form: ["dict", [[key, value]...]], ["array", [...]], ["string", text].
  const auto boards = [](std::vector<const char *> ids) {
    Json items = Json::array();
    for (const char *id : ids) items.push_back(Json::array({"string", id}));
    return Json::array({"array", items});
  };
  const auto entry = [](const char *key, const Json &value) { return Json::array({key, value}); };
  const auto vendor = [&](const char *key, const char *name, std::vector<const char *> ids) {
    return entry(
        key, Json::array({"dict", Json::array({entry("VendorName", Json::array({"string", name})),
                                               entry("board-id", boards(ids))})}));
  };
  const Json expected = Json::array(
      {"dict",
       Json::array(
           {entry("board-id", boards({kPortableBoard, kWorkstationBoard, kWorkstationRuleBoard})),
            vendor("A7", "Quillan Memory Works",
                   {kPortableBoard, kWorkstationBoard, kWorkstationRuleBoard}),
            vendor("3C", "Harrowgate Silicon", {kWorkstationBoard, kWorkstationRuleBoard}),
            vendor("96", "Tembrook Modules", {kPortableBoard}),
            vendor("5A", "Ossary Memory",
                   {kPortableBoard, kWorkstationBoard, kWorkstationRuleBoard})})});
  EXPECT_EQ(plist_test::Canonical(plist_test::RootOf(tree)), expected);
  deletePlist(&tree);
  if (!testing_support::PythonHas("plistlib, sys"))
    GTEST_SKIP() << "python3 with plistlib is not installed: the file is not read by plistlib";
  EXPECT_EQ(plist_test::PlistlibLoad(kShippedList), expected);
}

// The bundle's list, found by the "local" load in the bundle's Resources.
TEST_F(MemoryDriverTest, TheShippedWhiteListJudgesTheFixtureBoards) {
  const struct {
    const char *name;
    const char *board;
    const char *vendor;
    Lines lines;
  } cases[] = {
      {"the portable's modules",
       kPortableBoard,
       "0xA700000000000000",
       {"start 0", "0 Passed 00 | Quillan Memory Works"}},
      {"the workstation's modules",
       kWorkstationBoard,
       "0xA7FFFFFFFFFFFFFF",
       {"start 0", "0 Passed 00 | Quillan Memory Works"}},
      {"the same on the board the identity rules make of it",
       kWorkstationRuleBoard,
       "0xA7FFFFFFFFFFFFFF",
       {"start 0", "0 Passed 00 | Quillan Memory Works"}},
      {"a vendor of the workstation only, on it",
       kWorkstationBoard,
       "0x3CFFFFFFFFFFFFFF",
       {"start 0", "0 Passed 00 | Harrowgate Silicon"}},
      {"the same on the portable",
       kPortableBoard,
       "0x3C00000000000000",
       {"start 0", "0 Warning 03 | Harrowgate Silicon | Not a valid vendor"}},
      {"the desktop is not listed",
       kDesktopBoard,
       "0xA700000000000000",
       {"start -", "- Warning 08 | Machine not in memory check list."}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.board = c.board, .vendors = {c.vendor}}, true);
    EXPECT_EQ(Do3rdPartyMemoryCheck(), 0);
    EXPECT_EQ(DriverLines(), c.lines);
    EXPECT_STREQ(g->labelText, "Velto.dmod\\Contents\\Resources\\MemoryWhiteList.plist");
  }
}

}  // namespace
