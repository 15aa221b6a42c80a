// The memory window in-process on machines built here: its counts, heads and
// module rows (rectangle, text, marker colours, the warning picture), the
// Memory DATA lines, and the size, speed and marker rules.
//
// Lines are compared without their padding: trailing empty columns are
// dropped.
#include <algorithm>
#include <string>
#include <vector>

#include "BoardIdentifiers.h"
#include "MemoryRows.h"
#include "WindowControls.h"

namespace {

using testing_support::Set;
using testing_support::Stat;
using Controls = std::vector<testing_support::WindowControl>;
using Lines = std::vector<std::string>;

constexpr char kDesktopModel[] = "Kova14,2";  // four slots, judged by the white list
// A board that is neither exempt from the white list nor on the ECC list, so the model and the
// DIMM count alone decide the layout.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";
constexpr char kWarning[] = "Velto.dmod\\Contents\\Resources\\warning.bmp";
constexpr char kYellow[] = "FFFF00";
constexpr char kRed[] = "FC0E0E";

// Writable and static because ModuleSetup passes it on as a plain char pointer, which must stay
// valid while the rows are made.
char kLongSlotText[] = "Memory Slot DIMM 1";  // a hardware-list text of 18 characters

// The defaults describe a healthy 4096 MB module running at its rated speed, so a test names only
// what differs. Keep the order of the fields: some tests fill them by position, and designated
// initializers must follow the declaration order too.
struct ModuleSetup {
  const char *location;
  const char *size = "4096";
  // An empty mapped size is logged as n/a and adds nothing to the size on screen.
  const char *mapped = "";
  const char *vendor = "0x80CE";
  const char *vendorName = "Kestrel";
  const char *speed = "1600";
  const char *rated = "1600";
  // A 0 does not mean an empty slot. The module still gets its row, its lines and its place in the
  // DIMM count, but is marked yellow as refused.
  u8 present = 1;
  i32 status = 0;
  u8 ecc = 0;
  // When null, the row is labelled with the location. A text here replaces the label and the last
  // value of the Type line, while the module column of the log keeps the location.
  char *description = nullptr;
};

void AddModule(const ModuleSetup &setup) {
  // Takes the next free record and counts it in one step, so the order of the calls gives the row
  // order and the index in the DATA lines.
  MemoryModuleRecord &m = g->memoryModules[g->memoryModuleCount++];
  Set(m.location, setup.location);
  Set(m.type, "DDR3");
  Set(m.size, setup.size);
  Set(m.mappedSize, setup.mapped);
  Set(m.vendor, setup.vendor);
  Set(m.vendorName, setup.vendorName);
  Set(m.speed, setup.speed);
  Set(m.ratedSpeed, setup.rated);
  Set(m.serialNumber, std::string("S-") + setup.location);
  m.present = setup.present;
  m.testStatus = setup.status;
  m.ecc = setup.ecc;
  m.description = setup.description;
}

// A marker is a static text of five spaces, 15 high, seen only by its colour. The marker test uses
// that text to pick the markers out of the other controls.
testing_support::WindowControl Marker(i32 x, i32 y, i32 width, const char *colour) {
  return {"STAT", x, y, width, 15, "     ", colour};
}

class MemoryRowsTest : public testing_support::DetailWindowTest {
 protected:
  void SetUp() override { Boot(kDesktopModel, kOtherBoard); }
};

TEST_F(MemoryRowsTest, AWhiteListMachineShowsVendorIdsAndNotesAndWritesNoVendorLine) {
  AddModule({"DIMM0"});
  // Refused, with no vendor name. It brings the yellow marker, the warning picture and the text
  // "Not a valid vendor" in the Note column.
  AddModule({"DIMM1", "4096", "", "0x0198", "", "1600", "1600", 0});
  // Rows start at 217 and are 30 apart, so two modules end at 217 + 60 = 277, the y returned for
  // whatever comes next.
  EXPECT_EQ(AddMemory_HWConfig(&record_, kFirstRow, 0, 0), 277);
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of DIMMs: 2"),
      Stat(16, 127, 350, 20, "Number Of Empty Memory Slots: 2"),
      Stat(32, 172, 300, 40, "Memory Location\n---------------"),
      Stat(183, 172, 200, 40, "Type\n--------"),
      Stat(258, 172, 250, 40, "Speed (MHz)\n------------------"),
      Stat(383, 172, 200, 40, "Size (GB)\n------------"),
      Stat(483, 172, 200, 40, "Vendor ID\n----------"),
      Stat(583, 172, 200, 40, "Note\n----------"),
      Stat(24, 217, 200, 20, "DIMM0"), Stat(183, 217, 100, 20, "DDR3"), Stat(258, 217, 100, 20, "1600"),
      Stat(383, 217, 100, 20, "4"), Stat(483, 217, 250, 20, "0x80CE"), Stat(583, 217, 250, 20, "Kestrel"),
      Marker(4, 248, 10, kYellow),
      Stat(24, 247, 200, 20, "DIMM1"), Stat(183, 247, 100, 20, "DDR3"), Stat(258, 247, 100, 20, "1600"),
      Stat(383, 247, 100, 20, "4"), Stat(483, 247, 250, 20, "0x0198"),
      Stat(583, 247, 250, 20, "Not a valid vendor"), {"PICT", 2, 247, 18, 18, kWarning, ""},
  };
  // The four slots less two modules leave 2 empty; the second number on that line repeats the DIMM
  // count. Speed holds the shown, actual and rated speeds, and Size the shown, actual and mapped
  // sizes. There is no Vendor line, as the vendor name is shown in the Note column instead.
  const Lines lines = {
      "DATA\tMemory\t\tMLB\tNumber Of DIMMs\tUnit_Int\t2",
      "DATA\tMemory\t\tMLB\tNumber Of Empty Memory Slots\tUnit_Int\t2\tUnit_Int\t2",
      "DATA\tMemory\t0\tDIMM0\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM0",
      "DATA\tMemory\t0\tDIMM0\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t0\tDIMM0\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\tn/a",
      "DATA\tMemory\t0\tDIMM0\tSerial Number\tUnit_String\tS-DIMM0",
      "DATA\tMemory\t1\tDIMM1\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM1",
      "DATA\tMemory\t1\tDIMM1\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t1\tDIMM1\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\tn/a",
      "DATA\tMemory\t1\tDIMM1\tSerial Number\tUnit_String\tS-DIMM1",
  };
  // clang-format on
  EXPECT_EQ(Made(), controls);
  EXPECT_EQ(LogLines(), lines);
}

TEST_F(MemoryRowsTest, EccModulesAndALongFirstLabelMoveTheColumnsRight) {
  // A TarNex tower: eight slots, its board not judged by the white list.
  ASSERT_NO_FATAL_FAILURE(Boot("TarNex1,1", capability_boards::kBoardTarNex1_1));
  // Compared with the plain layout, the long label moves Type by 35, from 183 to 218. The ECC
  // module adds 30 more from Speed onwards, so 258 becomes 323 and 483 becomes 548. "DDR3 (ECC)"
  // is a second control laid over the plain "DDR3" in the same rectangle.
  AddModule({.location = "DIMM0", .ecc = 1, .description = kLongSlotText});
  // Not ECC and without a vendor name: it logs Is ECC as NO, and its Vendor line ends after the
  // unit because the empty name is dropped with the padding. Without the white list an empty name
  // brings no note.
  AddModule({.location = "DIMM1", .vendorName = ""});
  EXPECT_EQ(AddMemory_HWConfig(&record_, kFirstRow, 0, 0), 277);
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of DIMMs: 2"),
      Stat(16, 127, 350, 20, "Number Of Empty Memory Slots: 6"),
      Stat(24, 172, 200, 40, "Location\n---------------"),
      Stat(218, 172, 200, 40, "Type\n--------"),
      Stat(323, 172, 250, 40, "Speed (MHz)\n------------------"),
      Stat(448, 172, 200, 40, "Size (GB)\n------------"),
      Stat(548, 172, 200, 40, "Vendor\n----------"),
      Stat(24, 217, 200, 20, "Memory Slot DIMM 1"), Stat(218, 217, 100, 20, "DDR3"),
      Stat(218, 217, 100, 20, "DDR3 (ECC)"), Stat(323, 217, 100, 20, "1600"),
      Stat(448, 217, 100, 20, "4"), Stat(548, 217, 250, 20, "0x80CE"),
      Stat(24, 247, 200, 20, "DIMM1"), Stat(218, 247, 100, 20, "DDR3"), Stat(323, 247, 100, 20, "1600"),
      Stat(448, 247, 100, 20, "4"), Stat(548, 247, 250, 20, "0x80CE"),
  };
  // Eight slots less two modules leave 6 empty. Is ECC follows Type for every module here, and a
  // Vendor line with ID and name comes before the serial number.
  const Lines lines = {
      "DATA\tMemory\t\tMLB\tNumber Of DIMMs\tUnit_Int\t2",
      "DATA\tMemory\t\tMLB\tNumber Of Empty Memory Slots\tUnit_Int\t6\tUnit_Int\t2",
      "DATA\tMemory\t0\tDIMM0\tType\tUnit_Int\tDDR3\tUnit_Int\tMemory Slot DIMM 1",
      "DATA\tMemory\t0\tDIMM0\tIs ECC\tUnit_String\tYES",
      "DATA\tMemory\t0\tDIMM0\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t0\tDIMM0\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\tn/a",
      "DATA\tMemory\t0\tDIMM0\tVendor\tUnit_String\t0x80CE\tUnit_String\tKestrel",
      "DATA\tMemory\t0\tDIMM0\tSerial Number\tUnit_String\tS-DIMM0",
      "DATA\tMemory\t1\tDIMM1\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM1",
      "DATA\tMemory\t1\tDIMM1\tIs ECC\tUnit_String\tNO",
      "DATA\tMemory\t1\tDIMM1\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t1\tDIMM1\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\tn/a",
      "DATA\tMemory\t1\tDIMM1\tVendor\tUnit_String\t0x80CE\tUnit_String",
      "DATA\tMemory\t1\tDIMM1\tSerial Number\tUnit_String\tS-DIMM1",
  };
  // clang-format on
  EXPECT_EQ(Made(), controls);
  EXPECT_EQ(LogLines(), lines);
}

TEST_F(MemoryRowsTest, WithoutModulesTheCountsAndHeadsStandAndTheYIsBelowTheHeads) {
  // With no rows to add, the result is the y where the first row would have stood.
  EXPECT_EQ(AddMemory_HWConfig(&record_, kFirstRow, 0, 0), 217);
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of DIMMs: 0"),
      Stat(16, 127, 350, 20, "Number Of Empty Memory Slots: 4"),
      Stat(32, 172, 300, 40, "Memory Location\n---------------"),
      Stat(183, 172, 200, 40, "Type\n--------"),
      Stat(258, 172, 250, 40, "Speed (MHz)\n------------------"),
      Stat(383, 172, 200, 40, "Size\n---------"),
      Stat(483, 172, 200, 40, "Vendor ID\n----------"),
      Stat(583, 172, 200, 40, "Note\n----------"),
  };
  // clang-format on
  EXPECT_EQ(Made(), controls);
  EXPECT_EQ(LogLines(),
            (Lines{
                "DATA\tMemory\t\tMLB\tNumber Of DIMMs\tUnit_Int\t0",
                "DATA\tMemory\t\tMLB\tNumber Of Empty Memory Slots\tUnit_Int\t4\tUnit_Int\t0",
            }));
  // No modules gives -1, a class of its own, and the Size head then names no unit.
  EXPECT_EQ(isMBSize(), -1);
}

TEST_F(MemoryRowsTest, TheWhiteListRuleLeavesOutFolvaneLumModelsExemptBoardsAndUnlistedMachines) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    // A count of 0 or more means the machine is on the list, even when some modules failed it; -1
    // means the list does not name it. A FolvaneLum model or an exempt board is left out even with
    // 0.
    i32 nonOriginal;
    bool whiteList;
  } const cases[] = {
      {"a listed desktop", kDesktopModel, kOtherBoard, 0, true},
      {"a listed desktop with modules that failed the list", kDesktopModel, kOtherBoard, 2, true},
      {"a machine the list does not name", kDesktopModel, kOtherBoard, -1, false},
      {"a FolvaneLum model", "FolvaneLum5,1", kOtherBoard, 0, false},
      {"an exempt board", kDesktopModel, capability_boards::kBoardTarNex1_2, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    // Must come after Boot, which starts from fresh state, and before the rows are made.
    g->nonOriginalDimmCount = c.nonOriginal;
    AddModule({"DIMM0"});
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    const std::string head =
        c.whiteList ? "Memory Location\n---------------" : "Location\n---------------";
    // The first head tells the two layouts apart by position as well as text: "Memory Location" at
    // 32 under the white list, "Location" at 24 without it.
    EXPECT_EQ(TextsAt(c.whiteList ? 32 : 24, 172), Lines{head});
    EXPECT_EQ(TextsAt(483, 172),
              Lines{c.whiteList ? "Vendor ID\n----------" : "Vendor\n----------"});
    EXPECT_EQ(TextsAt(583, 217), c.whiteList ? Lines{"Kestrel"} : Lines{});
    const Lines lines = LogLines();
    const std::string vendorLine =
        "DATA\tMemory\t0\tDIMM0\tVendor\tUnit_String\t0x80CE\tUnit_String\tKestrel";
    // The vendor name goes either into the Note cell or into this line, not both, so the count
    // must be the opposite of the check on the cell above.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), vendorLine), c.whiteList ? 0 : 1);
  }
}

TEST_F(MemoryRowsTest, TheLongestVendorTextPlacesTheNoteColumn) {
  struct Case {
    const char *name;
    std::vector<const char *> vendors;
    // Under 10 characters the Note column stays at 583, exactly 10 moves it by 10 to 593, and more
    // than 10 moves it by 110 to 693. The last two cases swap the order of the modules to show
    // that the longest text wins, not the last one read.
    i32 noteX;
  } const cases[] = {
      {"shorter than 10 characters", {"0x80CE", "0x0198"}, 583},
      {"exactly 10 characters", {"0x80CE", "0x80CE0000"}, 593},
      {"more than 10 characters", {"Kestrel Memory"}, 693},
      {"a 10-character vendor after a longer one", {"Kestrel Memory", "0x80CE0000"}, 693},
      {"a longer vendor after a 10-character one", {"0x80CE0000", "Kestrel Memory"}, 693},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    const char *slots[] = {"DIMM0", "DIMM1"};
    for (size_t i = 0; i < c.vendors.size(); ++i)
      AddModule({.location = slots[i], .vendor = c.vendors[i]});
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    // Head and cell are checked at the same x, so they must move together.
    EXPECT_EQ(TextsAt(c.noteX, 172), Lines{"Note\n----------"});
    EXPECT_EQ(TextsAt(c.noteX, 217), Lines{"Kestrel"});
  }
}

TEST_F(MemoryRowsTest, ARefusedVendorsNoteStandsInTheNoteColumnBesideALongVendorText) {
  // The vendor text has 18 characters, which puts the Note column at 693. The module is still
  // present, so the note does not depend on the refused flag.
  AddModule({.location = "DIMM0", .vendor = "0x2CFFFFFFFFFFFFFF", .vendorName = ""});
  AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
  EXPECT_EQ(TextsAt(693, 172), Lines{"Note\n----------"});
  EXPECT_EQ(TextsAt(693, 217), Lines{"Not a valid vendor"});
  // Nothing may remain at the usual x, where the long vendor text would run into it.
  EXPECT_EQ(TextsAt(583, 217), Lines{});
}

TEST_F(MemoryRowsTest, OnlyTarNexModelsAndTheListedBoardShowAndLogEcc) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    // Either the model or the board is enough. The second case is a model that shows no ECC with
    // any other board.
    bool shown;
  } const cases[] = {
      {"a TarNex model", "TarNex6,1", kOtherBoard, true},
      {"the listed board", kDesktopModel, boards::kBoardServer, true},
      {"any other machine", kDesktopModel, kOtherBoard, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.model, c.board));
    // Takes the white list out of play, so that only the ECC rule differs between the cases.
    g->nonOriginalDimmCount = -1;
    AddModule({.location = "DIMM0", .ecc = 1});
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    // The ECC shift of 30 applies everywhere; the type column has none.
    EXPECT_EQ(TextsAt(183, 217), c.shown ? (Lines{"DDR3", "DDR3 (ECC)"}) : Lines{"DDR3"});
    // 258 + 30 = 288 on all three machines, including the one that does not show ECC.
    EXPECT_EQ(TextsAt(288, 217), Lines{"1600"});
    const Lines lines = LogLines();
    const std::string eccLine = "DATA\tMemory\t0\tDIMM0\tIs ECC\tUnit_String\tYES";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), eccLine), c.shown ? 1 : 0);
  }
}

TEST_F(MemoryRowsTest, TheSpeedShowsTheRatedSpeedUnlessTheModuleRunsOtherwise) {
  struct Case {
    const char *name;
    const char *speed;
    const char *rated;
    // An empty or "?" speed is unknown and the other one stands alone. Equal speeds show once,
    // while differing ones show the actual speed with the rated in brackets, as in "1600 (1333)".
    // The log repeats the shown text and then gives both speeds, with n/a for an unknown one.
    const char *shown;
    const char *line;  // the Speed line's pairs
  } const cases[] = {
      {"neither known", "", "", "n/a", "Unit_MHz\tn/a\tUnit_MHz\tn/a\tUnit_MHz\tn/a"},
      {"both equal", "1600", "1600", "1600", "Unit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600"},
      {"only the rated speed", "", "1333", "1333", "Unit_MHz\t1333\tUnit_MHz\tn/a\tUnit_MHz\t1333"},
      {"an unread speed", "?", "1333", "1333", "Unit_MHz\t1333\tUnit_MHz\tn/a\tUnit_MHz\t1333"},
      {"only the speed", "1600", "", "1600", "Unit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\tn/a"},
      {"faster than rated", "1600", "1333", "1600 (1333)",
       "Unit_MHz\t1600 (1333)\tUnit_MHz\t1600\tUnit_MHz\t1333"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddModule({.location = "DIMM0", .speed = c.speed, .rated = c.rated});
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    EXPECT_EQ(TextsAt(258, 217), Lines{c.shown});
    const Lines lines = LogLines();
    // Two count lines and the Type line come first, so Speed is at index 3; no Is ECC line comes
    // between on this machine. The assertion keeps the index within the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], std::string("DATA\tMemory\t0\tDIMM0\tSpeed\t") + c.line);
  }
}

TEST_F(MemoryRowsTest, SizesShowInTheUnitsOfTheirClass) {
  struct Module {
    const char *size;
    const char *mapped;
    // The mapped size is added in brackets when it differs from the size. In a mix, megabytes
    // carry their unit while a lone gigabyte value does not. A pair in one unit below 1024 shares
    // it, as in "512 (256) MB", and other pairs name both units.
    const char *shown;
  };
  struct Case {
    const char *name;
    std::vector<Module> modules;
    // 0 is gigabytes only, 1 megabytes only and 2 a mix; gigabytes begin at 1024 and are cut to
    // whole numbers, so 1536 shows as 1. The class follows the size, not the mapped size: an empty
    // size counts as megabytes, which is why a module with only 2048 mapped beside one of 4096 is
    // a mix, although both show in gigabytes.
    i32 sizeClass;
    const char *head;
  } const cases[] = {
      // clang-format off
      {"two of 4096 MB", {{"4096", "", "4"}, {"4096", "", "4"}}, 0, "Size (GB)\n------------"},
      {"512 and 2048 MB: the MB one with its unit", {{"512", "", "512 MB"}, {"2048", "", "2"}}, 2,
       "Size\n---------"},
      {"a smaller mapped size among gigabytes", {{"2048", "1024", "2 (1)"}, {"4096", "4096", "4"}}, 0,
       "Size (GB)\n------------"},
      {"1536 MB counts as 1 GB", {{"1536", "", "1"}}, 0, "Size (GB)\n------------"},
      {"1023 MB is the last MB size", {{"1023", "", "1023 MB"}, {"1024", "", "1"}}, 2, "Size\n---------"},
      {"megabytes only", {{"512", "256", "512 (256)"}, {"256", "", "256"}}, 1, "Size (MB)\n------------"},
      {"nothing known", {{"", "", "n/a"}}, 1, "Size (MB)\n------------"},
      {"only a mapped size, mixed", {{"", "512", "512 MB"}, {"4096", "", "4"}}, 2, "Size\n---------"},
      {"only a mapped size in gigabytes, mixed", {{"", "2048", "2"}, {"4096", "", "4"}}, 2,
       "Size\n---------"},
      {"each pair of units, mixed",
       {{"512", "256", "512 (256) MB"}, {"2048", "512", "2 GB (512 MB)"},
        {"512", "2048", "512 MB (2 GB)"}, {"4096", "2048", "4 GB (2 GB)"}},
       2, "Size\n---------"},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    const char *slots[] = {"DIMM0", "DIMM1", "DIMM2", "DIMM3"};
    for (size_t i = 0; i < c.modules.size(); ++i)
      AddModule({.location = slots[i], .size = c.modules[i].size, .mapped = c.modules[i].mapped});
    // The class depends on the modules alone, so it can be asked for before the window is filled.
    EXPECT_EQ(isMBSize(), c.sizeClass);
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    EXPECT_EQ(TextsAt(383, 172), Lines{c.head});
    for (size_t i = 0; i < c.modules.size(); ++i)
      EXPECT_EQ(TextsAt(383, 217 + 30 * i32(i)), Lines{c.modules[i].shown}) << i;
  }
}

TEST_F(MemoryRowsTest, TheMarkersTellAFailedModuleFromOneTheWhiteListRefused) {
  struct Case {
    const char *name;
    // A module counts as failed when its name is on the failing list or its status is 1; refusal
    // comes from present being 0. Both together split the marker into two halves of 9, the red one
    // starting at 4 + 9 = 13. One alone gives a single marker 10 wide.
    bool named;  // the memory tests named the module failing
    i32 status;
    u8 present;
    Controls markers;
  } const cases[] = {
      {"named and refused: yellow and red halves",
       true,
       0,
       0,
       {Marker(4, 218, 9, kYellow), Marker(13, 218, 9, kRed)}},
      {"failed and refused", false, 1, 0, {Marker(4, 218, 9, kYellow), Marker(13, 218, 9, kRed)}},
      {"named", true, 0, 1, {Marker(4, 218, 10, kRed)}},
      {"failed", false, 1, 1, {Marker(4, 218, 10, kRed)}},
      {"refused", false, 0, 0, {Marker(4, 218, 10, kYellow)}},
      {"a test status of 2 is not a failure here", false, 2, 1, {}},
      {"neither", false, 0, 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    // The yellow marker appears even with the white list out of play, so it follows the module's
    // own flag and not this count.
    g->nonOriginalDimmCount = -1;
    AddModule({.location = "DIMM0", .present = c.present, .status = c.status});
    // The count is 1 in every case, and the unnamed ones list DIMM3 instead. The red marker
    // therefore needs a matching name, not just a failure somewhere.
    g->failingDimmCount = 1;
    Set(g->failingDimmNames[0], c.named ? "DIMM0" : "DIMM3");
    AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
    Controls markers;
    for (const auto &control : Made())
      if (control.text == "     ") markers.push_back(control);
    EXPECT_EQ(markers, c.markers);
  }
}

TEST_F(MemoryRowsTest, AtMostTheThirteenNamesTheStateHoldsAreReadAsFailing) {
  // One more than the thirteen names filled in below, so the reader has to stop at the names and
  // not trust the count.
  g->failingDimmCount = 14;
  for (int i = 0; i < 13; ++i) Set(g->failingDimmNames[i], "BANK " + std::to_string(i) + "/DIMM0");
  AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
  Lines testErrors;
  for (const std::string &line : LogLines())
    if (line.find("Test Error") != std::string::npos) testErrors.push_back(line);
  // One Test Error line per name, indexed by its place in the list. No modules were added, so
  // these lines do not depend on a matching row.
  Lines expected;
  for (int i = 0; i < 13; ++i)
    expected.push_back("DATA\tMemory\t" + std::to_string(i) + "\tBANK " + std::to_string(i) +
                       "/DIMM0\tTest Error");
  EXPECT_EQ(testErrors, expected);

  struct Case {
    const char *location;
    i32 error;
  } const cases[] = {
      {"BANK 0/DIMM0", 1}, {"BANK 12/DIMM0", 1}, {"BANK 1", 0}, {"BANK 0/DIMM0 ", 0}, {"", 0},
  };
  // The whole name must match: "BANK 1" is the start of a listed name and "BANK 0/DIMM0 " has a
  // trailing space, and both give 0, as does an empty location.
  for (const Case &c : cases) EXPECT_EQ(MemoryError(c.location), c.error) << c.location;
}

TEST_F(MemoryRowsTest, HostTextsThatFillTheirFieldsStayInTheirRowsAndLines) {
  const std::string vendor(255, 'V');
  const std::string serial(255, 'S');
  // Without the white list a Vendor line is written, so the long vendor text can be checked both
  // in its cell and in the log.
  g->nonOriginalDimmCount = -1;
  AddModule({"DIMM0"});
  Set(g->memoryModules[0].vendor, vendor);
  Set(g->memoryModules[0].serialNumber, serial);
  AddMemory_HWConfig(&record_, kFirstRow, 0, 0);
  EXPECT_EQ(TextsAt(483, 217), Lines{vendor});
  const Lines lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "DATA\tMemory\t0\tDIMM0\tVendor\tUnit_String\t" + vendor +
                          "\tUnit_String\tKestrel"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "DATA\tMemory\t0\tDIMM0\tSerial Number\tUnit_String\t" + serial),
            lines.end());
}

TEST_F(MemoryRowsTest, ARecordWithoutAWindowGetsNoControlsButItsLines) {
  AddModule({"DIMM0", "4096", "", "0x0198", "", "1600", "1600", 0});
  ModulePictureRecord windowless{};
  // Taken just before the call, so that controls made earlier do not count.
  const size_t made = testing_support::JournalOf("gui.create").size();
  // The layout is still worked out without a window: one row gives 217 + 30 = 247.
  EXPECT_EQ(AddMemory_HWConfig(&windowless, kFirstRow, 0, 0), 247);
  EXPECT_EQ(testing_support::JournalOf("gui.create").size(), made);
  // No controls were even attempted, as a failed creation would have left an entry here.
  EXPECT_TRUE(testing_support::JournalOf("gui.create.failed").empty());
  // Two count lines, then Type, Speed, Size and Serial Number for the one module. The white list
  // applies, so there is no Vendor line.
  EXPECT_EQ(LogLines().size(), 6u);
}

}  // namespace
