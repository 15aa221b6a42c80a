// The logic board's DATA lines in-process, on machines built here: the whole
// block in its order, captured as written; the audio volume in decimal and a
// failed read in hexadecimal; when the service bit line is written; unread
// configuration codes and board identifiers logged empty; the chipset's
// index; host texts that fill their fields.
//
// Lines are compared without their padding: trailing empty columns are
// dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogicBoardLines.h"
#include "ModuleDriverSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::Set;

// The name goes to NameDataLog when the machine boots and again to UnpaddedDataLines when a test
// reads the log, so both must use this constant.
constexpr char kLogName[] = "VeltoLogs\\LogicBoardLines.txt";
constexpr char kModel[] = "Kova14,2";
constexpr char kBoard[] = "Vek-0123456789ABCDEF";

// SetUp boots a machine for each test, and the table tests call Boot again for each case. Tests
// change the state through g after Boot, call OutputLogicBoardHeader once and then compare what
// Written returns.
class LogicBoardLinesTest : public ::testing::Test {
 protected:
  // A fatal failure inside Boot makes GoogleTest skip the test body, so no test runs on a
  // half-built machine.
  void SetUp() override { Boot(); }
  void TearDown() override { DropState(); }

  // Shared by TearDown and Boot, so a second boot within one test starts as bare as the first.
  static void DropState() {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // A fresh machine with the facts of FillBoard; systemConfig, when given,
  // is the fixture's system configuration.
  static void Boot(const Json &systemConfig = nullptr) {
    // The model and board go into the fixture before the boot and are set once more by
    // SetMachineIds after it. Both places use the same constants so that they agree.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = kModel;
    fixture["boardId"] = kBoard;
    if (!systemConfig.is_null()) fixture["systemConfig"] = systemConfig;
    DropState();
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(kModel, kBoard);
    // A failure here returns from Boot only, not from the test. That is why the loops below wrap
    // their own Boot call in ASSERT_NO_FATAL_FAILURE as well.
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    testing_support::NameDataLog(kLogName);
    // Comes last because it writes through g into the state that was just booted.
    FillBoard();
  }

  // The baseline that the expected lines are built on. A case overrides single fields after Boot;
  // anything set on these fields earlier would be overwritten here. Changing a value means
  // changing the literal lines in several tests.
  static void FillBoard() {
    g->audioVolume = 0;
    g->hasThunderbolt = 1;
    Set(g->servicePlanName, "Kova (27-inch, Late 2013)");
    Set(g->logicBoardConfigCode, "DE12");
    Set(g->logicBoardSerial, "C02LB0123DE12");
    Set(g->systemSerialNumber, "VK0123456789");
    Set(g->bootRomVersion, "KV142.88Z.0118.B03.1309271112");
    Set(g->bootRomShortVersion, "KV142.0118.B03");
    Set(g->hcuVersion, "2.13f15");
    Set(g->originalBoardId, "Vek-FEDCBA9876543210");
    Set(g->processorVendor, "GenuineIntel");
    g->marketingNamesLoaded = 1;
    Set(g->marketingNames.processorNameOverride, "Vek Core 7");
    // These numbers agree with the signature below: in CPUID terms 0x306A9 is family 6, model
    // 0x3A, which is 58. The Processor Model line prints them as 58, 6, 8 logical cores, then the
    // signature, the brand text, 1 processor and 4 cores.
    g->cpuModel = 58;
    g->cpuType = 6;
    g->logicalCores = 8;
    g->processorCount = 1;
    g->coresPerProcessor = 4;
    Set(g->processors[0].signature, "0x306A9");
    Set(g->processorBrandString, "Intel(R) Core(TM) i7-3770 CPU @ 3.40GHz");
    // The two speeds differ by 1 on purpose of telling them apart in the lines: Speed gives 3.401
    // GHz from the 3401, then 3400 as MHz and 3401 as MHz+. Equal values would hide a swap.
    g->maxSpeedMHz = 3400;
    g->processorSpeedMHz = 3401;
    g->chipset.present = 1;
    Set(g->chipset.vendorId, "0x8086");
    // The location is text, and its number becomes the index column of the chipset lines.
    Set(g->chipset.location, "0");
    Set(g->chipset.revisionId, "0x05");
    Set(g->chipset.name, "Panther Point");
    // This value is what the chipset's Version line prints.
    Set(g->chipset.gpuVendorId, "0x10DE");
  }

  static Lines Written() { return testing_support::UnpaddedDataLines(kLogName); }
};

// The lines of this key.
Lines LinesOf(const Lines &lines, const std::string &key) {
  // Column 4 is the key, after DATA, the section, the index and the group. Shorter lines are
  // passed over by the size check. Matches keep their log order and duplicates are kept, so
  // comparing with a one-line list also proves that the line was written just once.
  Lines found;
  for (const std::string &line : lines) {
    const std::vector<std::string> columns = testing_support::TabColumns(line);
    if (columns.size() > 4 && columns[4] == key) found.push_back(line);
  }
  return found;
}

TEST_F(LogicBoardLinesTest, TheBoardsFactsAreWrittenInTheirOrderAndCaptured) {
  // Without this flag, and with no server bit, the Service Bit line would be missing from the
  // block. The passed flag supplies its first value, 1.
  g->logicBoardTest9Run = 1;
  g->logicBoardTest9Passed = 1;
  OutputLogicBoardHeader();
  // The comparison covers the whole block, so a missing, extra or moved line fails it. The
  // 1280x800 in MLB Config is not one of FillBoard's facts. The chipset lines carry index 0 while
  // the board's own lines leave that column empty.
  const Lines lines = {
      "DATA\tLogic Board\t\tMLB\tSystem Volume\tUnit_String\tMuted\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t1\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tThunderbolt\tUnit_Int\t1",
      "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late "
      "2013)\tUnit_String\tDE12\tUnit_String\tVek-0123456789ABCDEF\tUnit_Int\t3400\tUnit_Int\t3401",
      "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\tDE12\tUnit_String\tC02LB0123DE12\tUnit_"
      "String\t1280x800",
      "DATA\tLogic Board\t\tMLB\tSystem Serial Number\tUnit_String\tVK0123456789",
      "DATA\tLogic Board\t\tMLB\tBoot ROM Version\tUnit_String\tKV142.88Z.0118.B03."
      "1309271112\tUnit_String\tKV142.0118.B03",
      "DATA\tLogic Board\t\tMLB\tHCU Version\tUnit_String\t2.13f15",
      "DATA\tLogic Board\t\tMLB\tDorvane Model\tUnit_String\tKova14,2",
      "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-0123456789ABCDEF\tUnit_"
      "String\tVek-FEDCBA9876543210",
      "DATA\tLogic Board\t\tMLB\tProcessor Vendor\tUnit_String\tGenuineIntel",
      "DATA\tLogic Board\t\tMLB\tProcessor Model\tUnit_String\tVek Core "
      "7\tUnit_Int\t58\tUnit_Int\t6\tUnit_Int\t8\tUnit_String\t0x306A9\tUnit_String\tIntel(R) "
      "Core(TM) i7-3770 CPU @ 3.40GHz\tUnit_Int\t1\tUnit_Int\t4",
      "DATA\tLogic Board\t\tMLB\tSpeed\tUnit_GHz\t3.401\tUnit_MHz\t3400\tUnit_MHz+\t3401",
      "DATA\tLogic Board\t0\tchipSet\tVendor\tUnit_String\t0x8086",
      "DATA\tLogic Board\t0\tchipSet\tRevision ID\tUnit_String\t0x05",
      "DATA\tLogic Board\t0\tchipSet\tName\tUnit_String\tPanther Point",
      "DATA\tLogic Board\t0\tchipSet\tVersion\tUnit_String\t0x10DE",
  };
  EXPECT_EQ(Written(), lines);
  // The same lines must reach the capture as well as the log file, and the capture mode must be
  // back at 0 once the block is written.
  EXPECT_EQ(testing_support::UnpaddedCapturedLines(), lines);
  EXPECT_EQ(g->logCaptureMode, 0u);
}

TEST_F(LogicBoardLinesTest, TheAudioVolumeIsLoggedInDecimalAndAFailedReadInHexadecimal) {
  // Values up to 255 are volumes. Bit 7 means muted: 0x85 is 128 + 5, logged as 133, and 255 has
  // the bit too. Without it, 0 is muted, 30 is still Low and 31 is Active. From 256 on the value
  // is a failed read, printed as lowercase hexadecimal without a prefix, so 256 becomes 100.
  struct Case {
    const char *name;
    u32 volume;
    const char *line;
  } const cases[] = {
      {"0 is muted", 0, "Unit_String\tMuted\tUnit_Int\t0"},
      {"the mute bit", 0x85, "Unit_String\tMuted\tUnit_Int\t133"},
      {"at the low threshold", 30, "Unit_String\tLow\tUnit_Int\t30"},
      {"above it", 31, "Unit_String\tActive\tUnit_Int\t31"},
      {"255 is still a volume", 255, "Unit_String\tMuted\tUnit_Int\t255"},
      {"256 is a failed read", 256, "Unit_String\tNo audio detected\tUnit_Int\t100"},
      {"a read error status", 0x8000000E, "Unit_String\tNo audio detected\tUnit_Int\t8000000e"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects exactly one System Volume line, so it needs a machine and log of its own.
    ASSERT_NO_FATAL_FAILURE(Boot());
    g->audioVolume = c.volume;
    OutputLogicBoardHeader();
    EXPECT_EQ(LinesOf(Written(), "System Volume"),
              Lines{std::string("DATA\tLogic Board\t\tMLB\tSystem Volume\t") + c.line});
  }
}

TEST_F(LogicBoardLinesTest, TheServiceBitLineNeedsTest9OrAServer) {
  // This configuration makes the Server Bit line print 1. It does not set g->serverBit, which the
  // cases choose separately.
  const Json server = {{"1", {{"personality", "server"}}}};
  struct Case {
    const char *name;
    Json systemConfig;
    // The stored server bit decides, together with the test 9 flags, whether the Service Bit line
    // appears. In the last case it is 0 although the configuration says server, so there is no
    // Service Bit line while the Server Bit line still reads 1.
    u8 serverBit, test9Run, test9Passed;
    // An empty list means the line must be absent, not written with empty values. When the line is
    // there, its first number follows test9Passed, so a server that skipped test 9 logs 0.
    Lines serviceBit;
    const char *serverBitLine;
  } const cases[] = {
      // clang-format off
      {"test 9 never ran, no server", nullptr, 0, 0, 0, {},
       "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0"},
      {"test 9 passed", nullptr, 0, 1, 1,
       {"DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t1\tUnit_Int\t0"},
       "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0"},
      {"test 9 failed", nullptr, 0, 1, 0,
       {"DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t0\tUnit_Int\t0"},
       "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0"},
      {"a server without test 9", server, 1, 0, 0,
       {"DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t0\tUnit_Int\t0"},
       "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t1"},
      {"the server bit line reads the personality afresh", server, 0, 0, 0, {},
       "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t1"},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.systemConfig));
    // Set after the boot, since Boot replaces the state that g points to.
    g->serverBit = c.serverBit;
    g->logicBoardTest9Run = c.test9Run;
    g->logicBoardTest9Passed = c.test9Passed;
    OutputLogicBoardHeader();
    const Lines lines = Written();
    EXPECT_EQ(LinesOf(lines, "Service Bit"), c.serviceBit);
    EXPECT_EQ(LinesOf(lines, "Server Bit"), Lines{c.serverBitLine});
  }
}

TEST_F(LogicBoardLinesTest, UnreadCodesAndBoardsAreLoggedEmpty) {
  struct Case {
    const char *name;
    // A code of "?" or "" and a board of "*EmptyField*" or "?unknown" each blank their own value
    // only. The column stays in place, so the values after it do not shift; in Dorvane Board-ID
    // the original board identifier still follows the empty one.
    const char *code, *board;
    Lines lines;  // Sheltra Name, MLB Config, Dorvane Board-ID
  } const cases[] = {
      // clang-format off
      {"a code of ?", "?", kBoard,
       {"DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late 2013)\tUnit_String\t\tUnit_String\tVek-0123456789ABCDEF\tUnit_Int\t3400\tUnit_Int\t3401",
        "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\t\tUnit_String\tC02LB0123DE12\tUnit_String\t1280x800",
        "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-0123456789ABCDEF\tUnit_String\tVek-FEDCBA9876543210"}},
      {"an empty code", "", kBoard,
       {"DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late 2013)\tUnit_String\t\tUnit_String\tVek-0123456789ABCDEF\tUnit_Int\t3400\tUnit_Int\t3401",
        "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\t\tUnit_String\tC02LB0123DE12\tUnit_String\t1280x800",
        "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-0123456789ABCDEF\tUnit_String\tVek-FEDCBA9876543210"}},
      {"an empty-field board", "DE12", "*EmptyField*",
       {"DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late 2013)\tUnit_String\tDE12\tUnit_String\t\tUnit_Int\t3400\tUnit_Int\t3401",
        "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\tDE12\tUnit_String\tC02LB0123DE12\tUnit_String\t1280x800",
        "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\t\tUnit_String\tVek-FEDCBA9876543210"}},
      {"an unread board", "DE12", "?unknown",
       {"DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late 2013)\tUnit_String\tDE12\tUnit_String\t\tUnit_Int\t3400\tUnit_Int\t3401",
        "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\tDE12\tUnit_String\tC02LB0123DE12\tUnit_String\t1280x800",
        "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\t\tUnit_String\tVek-FEDCBA9876543210"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    Set(g->logicBoardConfigCode, c.code);
    // Replaces the identifier that Boot had set, leaving originalBoardId as FillBoard wrote it.
    Set(g->boardId, c.board);
    OutputLogicBoardHeader();
    const Lines lines = Written();
    // The lines are gathered key by key in the order of the table's lists, so a line written twice
    // or left out shows up as a difference.
    Lines found = LinesOf(lines, "Sheltra Name");
    for (const char *key : {"MLB Config", "Dorvane Board-ID"})
      for (const std::string &line : LinesOf(lines, key)) found.push_back(line);
    EXPECT_EQ(found, c.lines);
  }
}

TEST_F(LogicBoardLinesTest, TheChipsetLinesAreIndexedByItsLocation) {
  struct Case {
    const char *name;
    u8 present;
    // The text is read as a number: "3" gives index 3, while "x" falls back to 0. With present at
    // 0 the location is not used, and a single n/a line with an empty index replaces the four.
    const char *location;
    Lines lines;
  } const cases[] = {
      // clang-format off
      {"location 0", 1, "0",
       {"DATA\tLogic Board\t0\tchipSet\tVendor\tUnit_String\t0x8086",
        "DATA\tLogic Board\t0\tchipSet\tRevision ID\tUnit_String\t0x05",
        "DATA\tLogic Board\t0\tchipSet\tName\tUnit_String\tPanther Point",
        "DATA\tLogic Board\t0\tchipSet\tVersion\tUnit_String\t0x10DE"}},
      {"location 3", 1, "3",
       {"DATA\tLogic Board\t3\tchipSet\tVendor\tUnit_String\t0x8086",
        "DATA\tLogic Board\t3\tchipSet\tRevision ID\tUnit_String\t0x05",
        "DATA\tLogic Board\t3\tchipSet\tName\tUnit_String\tPanther Point",
        "DATA\tLogic Board\t3\tchipSet\tVersion\tUnit_String\t0x10DE"}},
      {"a location that is no number reads 0", 1, "x",
       {"DATA\tLogic Board\t0\tchipSet\tVendor\tUnit_String\t0x8086",
        "DATA\tLogic Board\t0\tchipSet\tRevision ID\tUnit_String\t0x05",
        "DATA\tLogic Board\t0\tchipSet\tName\tUnit_String\tPanther Point",
        "DATA\tLogic Board\t0\tchipSet\tVersion\tUnit_String\t0x10DE"}},
      {"no chipset: one n/a line", 0, "0",
       {"DATA\tLogic Board\t\tchipSet\tn/a"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    g->chipset.present = c.present;
    Set(g->chipset.location, c.location);
    OutputLogicBoardHeader();
    Lines chipset;
    // Picks by the group in column 3 rather than by key, because the chipset's lines have four
    // different keys and the n/a line has none of them.
    for (const std::string &line : Written())
      if (testing_support::TabColumns(line)[3] == "chipSet") chipset.push_back(line);
    EXPECT_EQ(chipset, c.lines);
  }
}

TEST_F(LogicBoardLinesTest, HostTextsThatFillTheirFieldsStayInTheirLines) {
  // Long enough that a text cut short or run into its neighbour would no longer equal it.
  const std::string longText(255, 'W');
  struct Case {
    const char *name;
    // A callable, because the field can only be written once Boot has made the case's machine. The
    // lambdas hold longText by reference, which outlives the table.
    std::function<void()> setup;
    const char *key;
  } const cases[] = {
      {"the service-plan name", [&] { Set(g->servicePlanName, longText); }, "Sheltra Name"},
      {"the processor vendor", [&] { Set(g->processorVendor, longText); }, "Processor Vendor"},
      {"the brand text", [&] { Set(g->processorBrandString, longText); }, "Processor Model"},
      {"the chipset's vendor", [&] { Set(g->chipset.vendorId, longText); }, "Vendor"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot());
    c.setup();
    OutputLogicBoardHeader();
    // Keys are compared as whole columns, so "Vendor" finds the chipset's line and not "Processor
    // Vendor".
    const Lines lines = LinesOf(Written(), c.key);
    ASSERT_EQ(lines.size(), 1u);
    size_t columns = 0;
    // Each comparison adds 0 or 1. A total of 1 means the text arrived whole, in one column and
    // with no second copy.
    for (const std::string &column : testing_support::TabColumns(lines[0]))
      columns += column == longText;
    EXPECT_EQ(columns, 1u);
  }
}

}  // namespace
