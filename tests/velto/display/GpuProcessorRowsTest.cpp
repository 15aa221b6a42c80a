// The GPU and processor rows in-process, on machines built here: each
// window's controls (kind, rectangle, text, the red marker) and its DATA
// lines as the data log and the capture buffer hold them; the video memory
// classes and the GDDR5 boards; the processor columns' shifts, the cache
// conversions and the L2 head's KB title; host texts that fill their fields.
//
// Lines are compared without their padding: trailing empty columns are
// dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardIdentifiers.h"
#include "GpuProcessorRows.h"
#include "ModuleDriverSupport.h"
#include "ToolTestSupport.h"
#include "WindowControls.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::Set;

// Every test boots this model and varies only the board, so a difference between cases comes from
// the board or from the records added after the boot.
constexpr char kDesktopModel[] = "Kova14,2";
// With this board the expectations show the plain layout: VRAM heads that don't name GDDR5, and a
// speed text that is just the number, such as 2.4 for 2400 MHz.
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

using Row = testing_support::WindowControl;
using testing_support::Stat;

// Only y varies: the marker sits one pixel below the top of its row's texts (158 for the GPU row
// at 157, 173 for the processor row at 172). In the expected lists it comes before the row's
// texts, because it is made first.
Row Marker(i32 y) { return {"STAT", 4, y, 10, 15, "     ", "FC0E0E"}; }

// Takes the first list by value, so a temporary from GpuHeads or ProcessorHeads can be extended
// directly. Order counts: the result is compared as a whole with Made(), so the heads must come
// before the rows.
std::vector<Row> Joined(std::vector<Row> rows, const std::vector<Row> &more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Descriptions are pointers to hardware-list texts; these stand in for them.
char kSlotText[] = "PCIe Slot 1";
// Arrays rather than literals because the description fields are plain char pointers. They have
// static storage, so a record can point at them for as long as a test runs.
char kCpuText[] = "CPU A";

// SetUp boots before each test, and the tests that loop over cases boot again for each one. The
// expected counts rely on that: each case starts with no GPUs, no processors and an empty data
// log.
class RowsTest : public testing_support::DetailWindowTest {
 protected:
  void SetUp() override { Boot(kDesktopModel, kOtherBoard); }

  // The text the control made in the window at (x, y) shows now.
  std::string TextNowAt(i32 x, i32 y) const {
    // Made() reports each control as it was created, which misses a text that is replaced later.
    // This looks up the control's handle in the creation journal, then asks for its present text.
    // The parent is compared too, since another window may have a control at the same position.
    for (const Json &e : testing_support::JournalOf("gui.create"))
      if (e["parent"].get<u64>() == record_.detailWindow && e["x"] == x && e["y"] == y)
        return testing_support::TextOf(e["control"].get<u64>());
    // No expected text equals this, so a missing control shows up as a failed comparison with a
    // readable value.
    return "<none>";
  }

  // The lines written, which the capture buffer also holds; the capture
  // mode is back to 0.
  static void ExpectLines(const Lines &lines) {
    // Whole lists are compared, so a missing, additional or reordered line fails as well as a
    // wrong one.
    EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName), lines);
    EXPECT_EQ(testing_support::UnpaddedCapturedLines(), lines);
    EXPECT_EQ(g->logCaptureMode, 0u);
  }
};

// The lines of this key.
Lines LinesOf(const Lines &lines, const std::string &key) {
  // The key is the fifth tab column: in DATA, GPU, 0, PCI1, VRAM it is VRAM, at index 4. The size
  // is checked first because dropping trailing empty columns can leave a line shorter than that.
  // The match is exact and the lines keep their order.
  Lines found;
  for (const std::string &line : lines) {
    const std::vector<std::string> columns = testing_support::TabColumns(line);
    if (columns.size() > 4 && columns[4] == key) found.push_back(line);
  }
  return found;
}

// ---- GPU -------------------------------------------------------------------------------

class GpuRowsTest : public RowsTest {};

// The defaults let a case give only location, description and size. The size is text in megabytes,
// so that empty and non-numeric values can be tried. The default chip code is one that a rule
// names, giving NVIDIA GeForce GT 650M; a code without a rule, such as Vek X9, is shown as it
// stands.
struct GpuSetup {
  const char *location;
  // With null the window and the log pairs show the location instead. With a text, that text
  // replaces it there, while the fourth log column keeps the location: PCI2 beside PCIe Slot 1.
  char *description;
  const char *vram;
  const char *chipCode = "GK107";
  // A status of 1 puts the red marker on the row; 0 leaves it out.
  i32 status = 0;
};

// Takes the next free slot and advances the count, so the records are shown in the order they were
// added. The description is stored as a pointer, so its text must outlive the record. Call it
// after Boot.
void AddGpu(const GpuSetup &setup) {
  GpuRecord &gpu = g->gpus[g->gpuCount++];
  Set(gpu.location, setup.location);
  gpu.description = setup.description;
  Set(gpu.vendor, "Vek");
  Set(gpu.chipCode, setup.chipCode);
  Set(gpu.vramText, setup.vram);
  gpu.testStatus = setup.status;
}

constexpr const char *kGddr5Board = boards::kBoardKova14_2;

// The count row and the heads of the plain boards, with this VRAM head.
std::vector<Row> GpuHeads(i32 count, const char *vramHead) {
  // The count row and four heads, in creation order. Each value is expected at the x of its head
  // (32, 196, 366, 566), with the first row at y 157 and the next one 25 lower, at 182.
  return {Stat(16, 82, 250, 20, "Number Of GPUs: " + std::to_string(count)),
          Stat(32, 112, 240, 30, "Location\n-------------------"),
          Stat(196, 112, 220, 30, vramHead), Stat(366, 112, 140, 30, "Vendor\n-----------"),
          Stat(566, 112, 140, 30, "Model\n-----------")};
}
constexpr char kMbHead[] = "VRAM (MB)\n-------------------";
constexpr char kGbHead[] = "VRAM (GB)\n-------------------";

// The unit is chosen once for the whole window. 2048 and 1536 are divided by 1024 and cut to 2 and
// 1, but 1024 itself stays in megabytes. One small, empty or non-numeric size keeps all rows in
// megabytes, as does having no GPU. A gigabyte line carries the original megabytes as an
// additional last pair. Within a row the controls are made as location, vendor, memory, model,
// which is not their left-to-right order.
TEST_F(GpuRowsTest, TheVideoMemoryIsInGigabytesOnlyWhenEveryGpuHasThem) {
  struct Case {
    const char *name;
    std::vector<GpuSetup> gpus;
    std::vector<Row> rows;
    Lines lines;
  } const cases[] = {
      // clang-format off
      {"one GPU of 2048: gigabytes", {{"PCI1", nullptr, "2048"}},
       Joined(GpuHeads(1, kGbHead),
              {Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "2"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_GiB\t2\tUnit_String\tPCI1\tUnit_MiB\t2048",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107"}},
      {"1536 counts whole gigabytes: 1", {{"PCI1", nullptr, "1536"}},
       Joined(GpuHeads(1, kGbHead),
              {Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "1"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_GiB\t1\tUnit_String\tPCI1\tUnit_MiB\t1536",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107"}},
      {"1024 is megabytes", {{"PCI1", nullptr, "1024"}},
       Joined(GpuHeads(1, kMbHead),
              {Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "1024"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_MiB\t1024\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107"}},
      {"512 and 2048: both in megabytes", {{"PCI1", nullptr, "512"}, {"PCI2", kSlotText, "2048", "Vek X9"}},
       Joined(GpuHeads(2, kMbHead),
              {Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "512"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M"),
               Stat(32, 182, 250, 20, "PCIe Slot 1"), Stat(366, 182, 250, 20, "Vek"),
               Stat(196, 182, 250, 20, "2048"), Stat(566, 182, 250, 20, "Vek X9")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t2",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_MiB\t512\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107",
        "DATA\tGPU\t1\tPCI2\tVRAM\tUnit_MiB\t2048\tUnit_String\tPCIe Slot 1",
        "DATA\tGPU\t1\tPCI2\tVendor\tUnit_String\tVek\tUnit_String\tPCIe Slot 1",
        "DATA\tGPU\t1\tPCI2\tModel\tUnit_String\tVek X9\tUnit_String\tVek X9"}},
      {"an empty size shows N/A and logs empty", {{"PCI1", nullptr, "", "GK107", 1}},
       Joined(GpuHeads(1, kMbHead),
              {Marker(158), Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "N/A"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_MiB\t\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107"}},
      {"a size that is no number counts in megabytes, as it stands", {{"PCI1", nullptr, "2048 MB"}},
       Joined(GpuHeads(1, kMbHead),
              {Stat(32, 157, 250, 20, "PCI1"), Stat(366, 157, 250, 20, "Vek"),
               Stat(196, 157, 250, 20, "2048 MB"), Stat(566, 157, 250, 20, "NVIDIA GeForce GT 650M")}),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
        "DATA\tGPU\t0\tPCI1\tVRAM\tUnit_MiB\t2048 MB\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\tVek\tUnit_String\tPCI1",
        "DATA\tGPU\t0\tPCI1\tModel\tUnit_String\tNVIDIA GeForce GT 650M\tUnit_String\tGK107"}},
      {"no GPU: the count, the megabyte heads and one line", {},
       GpuHeads(0, kMbHead),
       {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t0"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure inside Boot returns only from Boot, so it has to be checked here to keep the
    // case from running on a half-prepared machine.
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    for (const GpuSetup &gpu : c.gpus) AddGpu(gpu);
    AddGPU_HWConfig(&record_, kFirstRow, 0);
    EXPECT_EQ(Made(), c.rows);
    ExpectLines(c.lines);
  }
}

// The memory column stays at x 196 and its head grows from 220 to 360 wide. Vendor goes from 366
// to 416 and model from 566 to 616, heads and values alike. The choice between gigabytes and
// megabytes works as on the other boards.
TEST_F(GpuRowsTest, TheGddr5BoardsNameItInAWiderHeadAndMoveVendorAndModel50Right) {
  struct Case {
    const char *name;
    const char *vram;
    // The complete head text, because the underline differs in length between the two units.
    const char *head;
    const char *shown;
  } const cases[] = {
      {"gigabytes", "2048", "VRAM (GB of GDDR5)\n-----------------------------", "2"},
      {"megabytes", "512", "VRAM (MB of GDDR5)\n----------------------------", "512"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kGddr5Board));
    AddGpu({"PCI1", nullptr, c.vram});
    AddGPU_HWConfig(&record_, kFirstRow, 0);
    EXPECT_EQ(Made(),
              (std::vector<Row>{
                  Stat(16, 82, 250, 20, "Number Of GPUs: 1"),
                  Stat(32, 112, 240, 30, "Location\n-------------------"),
                  Stat(196, 112, 360, 30, c.head), Stat(416, 112, 140, 30, "Vendor\n-----------"),
                  Stat(616, 112, 140, 30, "Model\n-----------"), Stat(32, 157, 250, 20, "PCI1"),
                  Stat(416, 157, 250, 20, "Vek"), Stat(196, 157, 250, 20, c.shown),
                  Stat(616, 157, 250, 20, "NVIDIA GeForce GT 650M")}));
  }
}

TEST_F(GpuRowsTest, HostTextsThatFillTheirFieldsStayInTheirRowsAndLines) {
  // 255 characters and the terminator take 256 bytes.
  const std::string longText(255, 'W');
  AddGpu({"PCI1", nullptr, "512", longText.c_str()});
  // AddGpu gives every record the same short vendor, so the long one has to be set afterwards.
  Set(g->gpus[0].vendor, longText);
  AddGPU_HWConfig(&record_, kFirstRow, 0);
  // The vendor and the name, which is the chip code no rule names.
  size_t rows = 0;
  // Each comparison adds 0 or 1. A text that was cut, or that ran on into its neighbour, would no
  // longer equal the long text and would lower the count.
  for (const Row &row : Made()) rows += row.text == longText;
  EXPECT_EQ(rows, 2u);
  const Lines lines = testing_support::UnpaddedDataLines(kLogName);
  EXPECT_EQ(LinesOf(lines, "Vendor"),
            Lines{"DATA\tGPU\t0\tPCI1\tVendor\tUnit_String\t" + longText + "\tUnit_String\tPCI1"});
  // The name stands whole; the chip code after it is cut where the line's
  // pairs run out of room.
  const Lines model = LinesOf(lines, "Model");
  ASSERT_EQ(model.size(), 1u);
  const std::vector<std::string> columns = testing_support::TabColumns(model[0]);
  // Five leading columns and two pairs of unit and value. Checking the number first keeps the
  // indexes 6 and 8 below within the list.
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[6], longText);
  // The pairs come to 12 characters for the first unit and its tab, 255 for the name, 1 for a tab,
  // 12 for the second unit and its tab, and 231 here: 511 in all, or 512 bytes with the
  // terminator. A longer unit name or another pair would change this number.
  EXPECT_EQ(columns[8], std::string(231, 'W'));
}

// ---- Processor -------------------------------------------------------------------------

class ProcessorRowsTest : public RowsTest {};

// Sizes are texts in bytes and the speed is a text in MHz. With the defaults a package has no L2
// total, so its own 262144 bytes are shown as 256 and the L2 head turns to KB; the L3 default of
// 3145728 bytes is shown as 3.
struct PackageSetup {
  const char *location;
  char *description;
  const char *speed;
  // A total that isn't empty decides the L2 figure, even when it can't be read as a number. Only
  // an empty one lets l2Cache take its place.
  const char *totalL2 = "";
  const char *l2Cache = "262144";
  const char *l3Cache = "3145728";
  i32 status = 0;
};

// Cores and signature are the same for every package; they return as the 2 in the cores column and
// the 0x206A7 in the Model line.
void AddPackage(const PackageSetup &setup) {
  ProcessorRecord &p = g->processors[g->processorCount++];
  Set(p.location, setup.location);
  p.description = setup.description;
  Set(p.adjustedMaxSpeed, setup.speed);
  Set(p.cores, "2");
  Set(p.totalL2, setup.totalL2);
  Set(p.l2Cache, setup.l2Cache);
  Set(p.l3Cache, setup.l3Cache);
  Set(p.signature, "0x206A7");
  p.testStatus = setup.status;
}

constexpr char kBrand[] = "Intel(R) Core(TM) i5-2520M CPU @ 2.50GHz";

// The processor facts of the machine, its name given by the gateway.
void FillProcessorFacts() {
  // These values belong to the machine, not to a package, so all packages show the same name and
  // log the same model, type and logical core count. Call this after Boot, once per case.
  g->maxSpeedMHz = 2400;
  g->cpuModel = 42;
  g->cpuType = 6;
  g->logicalCores = 4;
  Set(g->processorBrandString, kBrand);
  g->marketingNamesLoaded = 1;
  Set(g->marketingNames.processorNameOverride, "Vek Core 7");
}

// The count row and the six heads with the model, cores, L2 and L3 columns at these x.
std::vector<Row> ProcessorHeads(i32 count, i32 model, i32 cores, i32 l2, i32 l3) {
  // Only the four columns right of the speed can move, so only they are parameters. The L2 head is
  // listed in megabytes because it is always created that way; a change to KB shows only through
  // TextNowAt. It is the entry at index 5, which the column test relies on.
  return {Stat(16, 82, 250, 20, "Number Of Processors: " + std::to_string(count)),
          Stat(24, 112, 250, 50, "Processor\nLocation\n-------------"),
          Stat(140, 130, 220, 30, "Speed (GHz)\n---------------"),
          Stat(model, 130, 290, 50, "Processor Model\n---------------------"),
          Stat(cores, 112, 280, 50, "Number Of\nCores\n-------------"),
          Stat(l2, 112, 220, 50, "L2 Cache\nSize (MB)\n-------------"),
          Stat(l3, 112, 220, 50, "L3 Cache\nSize (MB)\n-------------")};
}

TEST_F(ProcessorRowsTest, APackageGetsItsRowsUnderTheHeadsAndItsLines) {
  FillProcessorFacts();
  // The total of 3145728 bytes gives the 3 shown for L2; the package's own 262144 appears only in
  // the log, ahead of the total. The description replaces CPU0 in the window, but the lines keep
  // CPU0.
  AddPackage({"CPU0", kCpuText, "2400", "3145728", "262144", "3145728", 1});
  AddProcessorHWConfig(&record_, kFirstRow, 0);
  EXPECT_EQ(Made(),
            Joined(ProcessorHeads(1, 280, 490, 600, 720),
                   {Marker(173), Stat(24, 172, 200, 20, "CPU A"), Stat(140, 172, 350, 20, "2.4"),
                    Stat(280, 172, 200, 20, "Vek Core 7"), Stat(490, 172, 200, 20, "2"),
                    Stat(600, 172, 200, 20, "3"), Stat(720, 172, 200, 20, "3")}));
  ExpectLines({
      "DATA\tPROCESSOR\t\tMLB\tNumber Of Processors\tUnit_Int\t1",
      "DATA\tPROCESSOR\t0\tCPU0\tSpeed\tUnit_GHz\t2.4\tUnit_MHz\t2400\tUnit_MHz+\t2400",
      "DATA\tPROCESSOR\t0\tCPU0\tModel\tUnit_String\tVek Core 7\tUnit_Int\t42\tUnit_Int\t6\tUnit_"
      "Int\t4\tUnit_String\t0x206A7\tUnit_String\tIntel(R) Core(TM) i5-2520M CPU @ 2.50GHz",
      "DATA\tPROCESSOR\t0\tCPU0\tNumber Of Cores\tUnit_Int\t2",
      "DATA\tPROCESSOR\t0\tCPU0\tL2 Cache "
      "Size\tUnit_MiB\t3\tUnit_Bytes\t262144\tUnit_Bytes\t3145728",
      "DATA\tPROCESSOR\t0\tCPU0\tL3 Cache Size\tUnit_MiB\t3\tUnit_Bytes\t3145728",
  });
}

// A longer speed text needs room, so model, cores, L2 and L3 move together: 280, 490, 600 and 720
// become 440, 650, 760 and 880 for a turbo text, or 340, 550, 660 and 780 for a core count. In the
// two-package case the second text is long, yet nothing moves.
TEST_F(ProcessorRowsTest, TheFirstPackagesSpeedTextMovesTheColumns) {
  struct Case {
    const char *name;
    const char *board;
    std::vector<const char *> speeds;  // of each package
    std::vector<Row> rows;
  } const cases[] = {
      // clang-format off
      {"a turbo speed: 160 right", name_boards::kBoardFolvaneRix11_2, {"2200"},
       Joined(ProcessorHeads(1, 440, 650, 760, 880),
              {Stat(24, 172, 200, 20, "CPU0"), Stat(140, 172, 350, 20, "2.2 (Turbo Boost up to 3.2GHz)"),
               Stat(440, 172, 200, 20, "Vek Core 7"), Stat(650, 172, 200, 20, "2"),
               Stat(760, 172, 200, 20, "256"), Stat(880, 172, 200, 20, "3")})},
      {"a core count: 60 right", boards::kBoardTarNex6_1, {"2700"},
       Joined(ProcessorHeads(1, 340, 550, 660, 780),
              {Stat(24, 172, 200, 20, "CPU0"), Stat(140, 172, 350, 20, "2.7 12-core"),
               Stat(340, 172, 200, 20, "Vek Core 7"), Stat(550, 172, 200, 20, "2"),
               Stat(660, 172, 200, 20, "256"), Stat(780, 172, 200, 20, "3")})},
      {"only the first package decides", boards::kBoardTarNex6_1, {"2400", "2700"},
       Joined(ProcessorHeads(2, 280, 490, 600, 720),
              {Stat(24, 172, 200, 20, "CPU0"), Stat(140, 172, 350, 20, "2.4"),
               Stat(280, 172, 200, 20, "Vek Core 7"), Stat(490, 172, 200, 20, "2"),
               Stat(600, 172, 200, 20, "256"), Stat(720, 172, 200, 20, "3"),
               Stat(24, 197, 200, 20, "CPU1"), Stat(140, 197, 350, 20, "2.7 12-core"),
               Stat(280, 197, 200, 20, "Vek Core 7"), Stat(490, 197, 200, 20, "2"),
               Stat(600, 197, 200, 20, "256"), Stat(720, 197, 200, 20, "3")})},
      {"a plain speed stays", kOtherBoard, {"2400"},
       Joined(ProcessorHeads(1, 280, 490, 600, 720),
              {Stat(24, 172, 200, 20, "CPU0"), Stat(140, 172, 350, 20, "2.4"),
               Stat(280, 172, 200, 20, "Vek Core 7"), Stat(490, 172, 200, 20, "2"),
               Stat(600, 172, 200, 20, "256"), Stat(720, 172, 200, 20, "3")})},
      {"no package: the heads unmoved", name_boards::kBoardFolvaneRix11_2, {},
       ProcessorHeads(0, 280, 490, 600, 720)},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, c.board));
    FillProcessorFacts();
    // The location is chosen while the count still excludes the package being added, so the first
    // one is CPU0 and the second CPU1.
    for (const char *speed : c.speeds)
      AddPackage({g->processorCount == 0 ? "CPU0" : "CPU1", nullptr, speed});
    AddProcessorHWConfig(&record_, kFirstRow, 0);
    std::vector<Row> rows = Made();
    // The heads keep the texts they were made with; the L2 head reads KB now.
    EXPECT_EQ(rows, c.rows);
    // The packages here have no L2 total, so each turns the head to KB. Without a package nothing
    // does, and the head keeps MB.
    if (!c.speeds.empty()) {
      EXPECT_EQ(TextNowAt(c.rows[5].x, 112), "L2 Cache\nSize (KB)\n-------------");
    }
  }
  // Without a package only the count line is written.
  EXPECT_EQ(testing_support::UnpaddedDataLines(kLogName),
            Lines{"DATA\tPROCESSOR\t\tMLB\tNumber Of Processors\tUnit_Int\t0"});
}

// A numeric L2 total is shown in megabytes with the remainder in quarters: 3932160 is 3 MB and
// 786432 bytes, hence 3.75, while 1179648 leaves 131072, less than a quarter, hence 1. L3 drops
// the remainder altogether: 9437183 is one byte short of 9 MB and gives 8. For a value that is no
// number the L2 unit becomes Unit_n/a, whereas L3 keeps Unit_MiB.
TEST_F(ProcessorRowsTest, CacheSizesInBytesAreShownInMegabytesOrKilobytes) {
  // Hides the GPU head constant of the same name inside this test.
  constexpr char kMbHead[] = "L2 Cache\nSize (MB)\n-------------";
  constexpr char kKbHead[] = "L2 Cache\nSize (KB)\n-------------";
  struct Case {
    const char *name;
    const char *totalL2, *l2Cache, *l3Cache;
    const char *l2Shown, *l3Shown;
    const char *l2Head;  // as the head reads after the rows
    // Only the part after the location column; the common start is added where the lines are
    // compared.
    const char *l2Line, *l3Line;
  } const cases[] = {
      // clang-format off
      {"1.5 MB", "1572864", "262144", "8388608", "1.5", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t1.5\tUnit_Bytes\t262144\tUnit_Bytes\t1572864",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"2.25 MB", "2359296", "262144", "8388608", "2.25", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t2.25\tUnit_Bytes\t262144\tUnit_Bytes\t2359296",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"3.75 MB", "3932160", "262144", "8388608", "3.75", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t3.75\tUnit_Bytes\t262144\tUnit_Bytes\t3932160",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"6 MB", "6291456", "262144", "8388608", "6", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t6\tUnit_Bytes\t262144\tUnit_Bytes\t6291456",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"1152 KB: the remainder under a quarter is left out", "1179648", "", "8388608", "1", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t1\tUnit_Bytes\t\tUnit_Bytes\t1179648",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"no total: 256 KB of the package, the head reads KB", "", "262144", "8388608", "256", "8", kKbHead,
       "L2 Cache Size\tUnit_KiB\t256\tUnit_Bytes\t262144\tUnit_Bytes",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"an unread total is n/a, not the package's size", "?", "262144", "8388608", "n/a", "8", kMbHead,
       "L2 Cache Size\tUnit_n/a\tn/a\tUnit_Bytes\t262144\tUnit_Bytes",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
      {"no L2 and no L3 at all", "", "", "", "n/a", "n/a", kMbHead,
       "L2 Cache Size\tUnit_n/a\tn/a\tUnit_Bytes\t\tUnit_Bytes",
       "L3 Cache Size\tUnit_MiB\tn/a\tUnit_Bytes\tn/a"},
      {"n/a texts are shown as they stand", "n/a", "*EmptyField*", "n/a", "n/a", "n/a", kMbHead,
       "L2 Cache Size\tUnit_n/a\tn/a\tUnit_Bytes\t\tUnit_Bytes\tn/a",
       "L3 Cache Size\tUnit_MiB\tn/a\tUnit_Bytes\tn/a"},
      {"Unknown is no number either", "Unknown", "262144", "Unknown", "Unknown", "Unknown", kMbHead,
       "L2 Cache Size\tUnit_n/a\tUnknown\tUnit_Bytes\t262144\tUnit_Bytes\tUnknown",
       "L3 Cache Size\tUnit_MiB\tUnknown\tUnit_Bytes\tUnknown"},
      {"L3 is cut to whole megabytes", "6291456", "", "9437183", "6", "8", kMbHead,
       "L2 Cache Size\tUnit_MiB\t6\tUnit_Bytes\t\tUnit_Bytes\t6291456",
       "L3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t9437183"},
      {"sizes past 32 bits", "8589934592", "", "17179869184", "8192", "16384", kMbHead,
       "L2 Cache Size\tUnit_MiB\t8192\tUnit_Bytes\t\tUnit_Bytes\t8589934592",
       "L3 Cache Size\tUnit_MiB\t16384\tUnit_Bytes\t17179869184"},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    FillProcessorFacts();
    AddPackage({"CPU0", nullptr, "2400", c.totalL2, c.l2Cache, c.l3Cache});
    AddProcessorHWConfig(&record_, kFirstRow, 0);
    const std::vector<Row> rows = Made();
    // The count row, six heads and six cells, with no marker since the status is 0. The cells
    // start at index 7, which puts L2 at 11 and L3 at 12; a control added earlier would shift
    // both.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[11], Stat(600, 172, 200, 20, c.l2Shown));
    EXPECT_EQ(rows[12], Stat(720, 172, 200, 20, c.l3Shown));
    EXPECT_EQ(TextNowAt(600, 112), c.l2Head);
    const Lines lines = testing_support::UnpaddedDataLines(kLogName);
    EXPECT_EQ(LinesOf(lines, "L2 Cache Size"),
              Lines{std::string("DATA\tPROCESSOR\t0\tCPU0\t") + c.l2Line});
    EXPECT_EQ(LinesOf(lines, "L3 Cache Size"),
              Lines{std::string("DATA\tPROCESSOR\t0\tCPU0\t") + c.l3Line});
  }
}

TEST_F(ProcessorRowsTest, OnePackageUnderAMegabyteRetitlesTheL2HeadForTheWholeWindow) {
  FillProcessorFacts();
  // 6291456 bytes are 6 MB, so this package alone would leave the head at MB; the next one has no
  // total and falls back to 256 KB.
  AddPackage({"CPU0", nullptr, "2400", "6291456"});
  AddPackage({"CPU1", nullptr, "2400", "", "262144"});
  AddProcessorHWConfig(&record_, kFirstRow, 0);
  EXPECT_EQ(TextNowAt(600, 112), "L2 Cache\nSize (KB)\n-------------");
  const std::vector<Row> rows = Made();
  // Seven controls for the count and heads, then six per package. The second package's L2 cell is
  // therefore at 11 + 6 = 17, and 25 lower in the window.
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[11], Stat(600, 172, 200, 20, "6"));
  EXPECT_EQ(rows[17], Stat(600, 197, 200, 20, "256"));
  // The log states the unit on each line, so CPU0 stays in MiB and CPU1 in KiB whatever the shared
  // head says.
  EXPECT_EQ(
      LinesOf(testing_support::UnpaddedDataLines(kLogName), "L2 Cache Size"),
      (Lines{"DATA\tPROCESSOR\t0\tCPU0\tL2 Cache Size\tUnit_MiB\t6\tUnit_Bytes\t262144\tUnit_"
             "Bytes\t6291456",
             "DATA\tPROCESSOR\t1\tCPU1\tL2 Cache Size\tUnit_KiB\t256\tUnit_Bytes\t262144\tUnit_"
             "Bytes"}));
}

TEST_F(ProcessorRowsTest, ANameNoRuleGivesShowsNaNotAnEarlierText) {
  // A Xeon of a core count no rule names: the name buffer stays as cleared.
  g->coresPerProcessor = 5;
  Set(g->processorBrandString, "Intel(R) Xeon(R) CPU X5000");
  // Gives an earlier text something recognisable to leak: a name taken from here would show as
  // left over instead of n/a.
  Set(g->scratchText, "left over");
  AddPackage({"CPU0", nullptr, "2400"});
  AddProcessorHWConfig(&record_, kFirstRow, 0);
  const std::vector<Row> rows = Made();
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[9], Stat(280, 172, 200, 20, "n/a"));
  EXPECT_EQ(
      LinesOf(testing_support::UnpaddedDataLines(kLogName), "Model"),
      Lines{"DATA\tPROCESSOR\t0\tCPU0\tModel\tUnit_String\tn/a\tUnit_Int\t0\tUnit_Int\t0\tUnit_"
            "Int\t0\tUnit_String\t0x206A7\tUnit_String\tIntel(R) Xeon(R) CPU X5000"});
}

TEST_F(ProcessorRowsTest, HostTextsThatFillTheirFieldsStayInTheirLines) {
  const std::string longText(255, 'W');
  FillProcessorFacts();
  Set(g->processorBrandString, longText);
  AddPackage({"CPU0", nullptr, "2400"});
  AddProcessorHWConfig(&record_, kFirstRow, 0);
  const Lines model = LinesOf(testing_support::UnpaddedDataLines(kLogName), "Model");
  ASSERT_EQ(model.size(), 1u);
  // The brand string is the last pair of the Model line. With the short override name before it
  // the pairs come to 344 characters, well under the 511 at which the GPU's model line is cut, so
  // it must arrive whole.
  EXPECT_EQ(testing_support::TabColumns(model[0]).back(), longText);
}

}  // namespace
