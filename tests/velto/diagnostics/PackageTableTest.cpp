// The shared start-up defaults, the fixed package table and the question
// whether a package received tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PackageKeys.h"
#include "PackageTable.h"
#include "TestDefinitionGrammar.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"

namespace {

// Writes two lowercase digits for each byte, high half first, in memory order and without dashes.
// A leading field of 7C436110 therefore reads 1061437c on a little-endian machine.
std::string Hex(const Guid &guid) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  const auto *bytes = reinterpret_cast<const unsigned char *>(&guid);
  for (size_t i = 0; i < sizeof guid; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The GUID's bytes in memory, as Python's uuid module lays them out.
std::string PythonBytesLe(const std::string &text) {
  // The text sits in double quotes inside a single-quoted shell argument, so it must contain
  // neither kind of quote. The newline that print adds is stripped below, because Hex returns
  // digits only.
  std::string out = testing_support::RunCommand("python3 -c 'import uuid; print(uuid.UUID(\"" +
                                                text + "\").bytes_le.hex())'");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(SharedDefaults, EveryFieldTakesItsDefault) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  // Neither the 0x55 pattern nor a flag of 1 is an expected value, so the checks on these two
  // fields pass only if InitSharedGlobals writes them.
  std::memset(g->lastShownLoopValues, 0x55, sizeof g->lastShownLoopValues);
  g->sharedResetFlag = 1;
  InitSharedGlobals();
  EXPECT_EQ(g->defaultCheckboxWidth, 580);
  EXPECT_EQ(g->defaultTabGroupBoxWidth, 316);
  EXPECT_EQ(g->maxWindowWidth, 1000);
  EXPECT_EQ(g->sharedInitDone, 1u);
  EXPECT_EQ(g->debugLevel, 3u);
  EXPECT_EQ(g->sharedResetFlag, 0);
  EXPECT_EQ(g->maxMinutes, 59u);
  EXPECT_EQ(g->minMinutes, 1u);
  EXPECT_EQ(g->maxLoopCount, 1000u);
  EXPECT_EQ(g->minLoopCount, 1u);
  EXPECT_EQ(g->maxHours, 23u);
  // The last minute of a day: 23 * 60 + 59 = 1439.
  EXPECT_EQ(g->maxTotalMinutes, 1439u);
  for (i32 value : g->lastShownLoopValues) EXPECT_EQ(value, -1);
  testing_support::FreeToolState();
}

TEST(SharedDefaults, TheNamespacesAreStoredInTheFirmwareLayout) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  InitSharedGlobals();
  // A check that does not depend on Python. The first three fields are byte-swapped, so 7C436110,
  // AB2A and 4BBB become 1061437c, 2aab and bb4b.
  EXPECT_EQ(Hex(g->firmwareVariableGuid).substr(0, 16), "1061437c2aabbb4b");
  const struct {
    const char *name;
    const Guid *guid;
    const char *text;
  } cases[] = {
      {"firmware", &g->firmwareVariableGuid, "7C436110-AB2A-4BBB-A880-FE41995C9F82"},
      {"firmware 2", &g->firmwareVariableGuid2, "4D1EDE05-38C7-4A6A-9CC6-4BCCA8B38C14"},
      {"tool", &g->toolVariableGuid, "BCDE375E-0999-4EE4-8691-B573FD1FFCB0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(*c.guid), PythonBytesLe(c.text));
  }
  testing_support::FreeToolState();
}

// A booted minimal machine with fresh parsing globals.
class PackageTableTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
    testing_support::NewToolState();
    // These two are set by hand on each run so that a value left by an earlier test in the same
    // process cannot affect parsing.
    sContext = -1;
    sNoLoadLoadSETests = 0;
    InitParsingGlobals();
  }
  void TearDown() override {
    testing_support::UseEmulatorHost();
    // Both pointers are cleared before the tool memory is released, so nothing can follow them
    // from one test into the next.
    gTDFGlobal = nullptr;
    gParsingGlobals = nullptr;
    emu::ReleaseToolMemory();
    testing_support::FreeToolState();
  }

  // Parses text as a whole file.
  i32 Parse(const std::string &text) {
    // The copy gives the parser a writable buffer that outlives the caller's temporary string. The
    // size passed on leaves out the terminating null.
    text_ = text;
    return XF_TDF_Init(0, text_.data(), u32(text_.size()));
  }

  std::string text_;
};

TEST_F(PackageTableTest, TwentyFourClearedPackagesWithKeysAndNineDisplayNames) {
  // Display names by package id; every other package has none.
  const struct {
    u16 id;
    const char *label;
  } labels[] = {
      {4, "Display Port"},      {5, "Display Timing Controller"},
      {9, "Hard Drive"},        {10, "IR Port"},
      {12, "Fan Motor"},        {13, "Logic Board"},
      {15, "Video Controller"}, {16, "Ethernet Controller"},
      {20, "SDCard Reader"},
  };
  // Starting from 7 shows that SetupPackageInfo itself sets the SE counts to zero.
  gTDFGlobal->sePackageCount = 7;
  gTDFGlobal->sePackageCapacity = 7;
  SetupPackageInfo();
  ASSERT_NE(gTDFGlobal->saPackages, nullptr);
  EXPECT_EQ(gTDFGlobal->saPackageCount, 24);
  EXPECT_EQ(gTDFGlobal->saPackageCapacity, 24);
  EXPECT_EQ(gTDFGlobal->sePackageCount, 0);
  EXPECT_EQ(gTDFGlobal->sePackageCapacity, 0);
  EXPECT_STREQ(gTDFGlobal->saPackages[2].name, "Nimbet");
  EXPECT_STREQ(gTDFGlobal->saPackages[21].name, "HCU");
  TdfPackage cleared{};
  for (u16 id = 0; id < 24; ++id) {
    SCOPED_TRACE(id);
    // A copy, so that blanking the checked fields below leaves the real table intact.
    TdfPackage package = gTDFGlobal->saPackages[id];
    EXPECT_EQ(package.index, id);
    EXPECT_STREQ(package.name, testing_support::kPackageKeys[id]);
    const char *label = "";
    for (const auto &l : labels)
      if (l.id == id) label = l.label;
    EXPECT_STREQ(package.uiName.label, label);
    // Nothing else is set.
    package.index = 0;
    std::memset(package.name, 0, sizeof package.name);
    std::memset(package.uiName.label, 0, sizeof package.uiName.label);
    // With index, name and label blanked, one comparison covers the rest of the struct, including
    // members added later.
    EXPECT_EQ(std::memcmp(&package, &cleared, sizeof package), 0);
  }
}

// Static storage keeps the table valid for as long as gCoreFunction points to it, even if a test
// returns early.
HostServiceTable sRefusingTable;

TEST_F(PackageTableTest, NoMemoryEndsTheToolWithTheAssertLine) {
  // Starting from the emulator's own table means only allocation fails; the other services still
  // work while the tool reports the error and exits.
  sRefusingTable = *emu::ServiceTable();
  sRefusingTable.AllocateMemory = [](u64) -> void * { return nullptr; };
  gCoreFunction = &sRefusingTable;
  auto outcome = testing_support::RunTestTool([] {
    SetupPackageInfo();
    // Reached only if SetupPackageInfo returns, so an exit with status 1 shows that the tool
    // stopped inside it.
    return 0;
  });
  // Restored before the checks, since a failing ASSERT leaves the test at once.
  testing_support::UseEmulatorHost();
  EXPECT_EQ(outcome.kind, "exit");
  EXPECT_EQ(outcome.status, 1);
  auto console = testing_support::ConsoleLines();
  EXPECT_NE(std::find(console.begin(), console.end(), "ASSERT, FILE:Velto_tests LINE#:125"),
            console.end())
      << testing::PrintToString(console);
  auto exits = testing_support::JournalOf("exit");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0]["code"], 1);
}

// The answer concerns the package, the flag the test number. Asking package 3 for test 11 gives
// answer 1 with flag 0. The flag is written only when the package has tests and a number other
// than -1 is asked for. Valid ids run from 0 to 23, so -1 and 24 lie just outside the table.
TEST_F(PackageTableTest, CheckIfTestsAnswersForTheFileItWasGiven) {
  SetupPackageInfo();
  Parse("TEST\tDisplay\tDIAG\tDISP\tSA__\t10\tDisplay\tDisplay Check\tChecks it.\n");
  ASSERT_EQ(gTDFGlobal->saPackages[3].testCount, 1);
  const struct {
    const char *name;
    i32 package;
    i32 testNumber;
    bool withFlag;
    u8 answer;
    u8 flagAfter;  // the flag starts at 7: 7 after means untouched
  } cases[] = {
      {"no test in the package", 1, -1, true, 0, 7},
      {"no test, a number asked", 1, 10, true, 0, 7},
      {"the test asked for", 3, 10, true, 1, 1},
      {"another number", 3, 11, true, 1, 0},
      {"any test", 3, -1, true, 1, 7},
      {"no flag", 3, 10, false, 1, 7},
      {"id below the table", -1, 10, true, 0, 7},
      {"id past the table", 24, 10, true, 0, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, so that a 7 afterwards means this call left it alone.
    u8 flag = 7;
    EXPECT_EQ(CheckIfTests(c.package, c.testNumber, c.withFlag ? &flag : nullptr), c.answer);
    EXPECT_EQ(flag, c.flagAfter);
  }
}

// SetupPackageInfo is deliberately not called. Package 3 and test 10 get a yes in the test above,
// so here the no comes from the absent table.
TEST_F(PackageTableTest, CheckIfTestsWithoutATableAnswersNo) {
  u8 flag = 7;
  EXPECT_EQ(CheckIfTests(3, 10, &flag), 0);
  EXPECT_EQ(flag, 7);
}

}  // namespace
