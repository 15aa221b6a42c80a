// The GPU, processor, memory and hard-drive windows, the logic board's lines
// and the Software Specifications window under tesk. One run per machine:
// once the run is done (the Restart button shows) the script clicks each
// module picture and the software panel, and takes a snapshot as each window
// shows. The data log holds each window's DATA lines, every one of them
// padded to its 35 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

constexpr char kResources[] = "Velto.dmod\\Contents\\Resources\\";
constexpr long kLineTabs = 34;

std::string Resource(const std::string &file) { return kResources + file; }

// A window, opened by a click on its picture or panel.
struct Window {
  const char *snapshot;
  const char *title;
};
constexpr Window kGpu = {"gpu", "GPU"};
constexpr Window kProcessor = {"processor", "Processor"};
constexpr Window kMemory = {"memory", "Memory"};
constexpr Window kHardDrive = {"hard-drive", "Hard Drive"};
constexpr Window kSoftware = {"software", "Software Specifications"};

// A window and the picture file that opens it.
struct Opening {
  Window window;
  std::string picture;
};

Json Click(const std::string &file) {
  return {{"click", {{"text", Resource(file)}, {"kind", "PICT"}}}};
}

// Waits for the run's end, then opens the windows in turn, a snapshot of each.
Json Script(const std::vector<Opening> &openings) {
  Json script = Json::array();
  for (const Opening &o : openings) {
    Json click = Click(o.picture);
    if (script.empty()) click["after"] = {{"shown", Resource("Restart_up.bmp")}, {"kind", "PICT"}};
    script.push_back(click);
    script.push_back({{"after", {{"shown", o.window.title}, {"kind", "WIN_"}}},
                      {"snapshot", o.window.snapshot}});
  }
  return script;
}

// The base machine with the script, after change when one is given.
TeskRun RunWithScript(const std::string &base, const std::string &name,
                      const std::vector<Opening> &openings, void (*change)(Json &) = nullptr) {
  const e2e::fs::path machine = e2e::DeriveMachine(base, name, [&](Json &fixture) {
    if (change) change(fixture);
    fixture["input"] = Script(openings);
  });
  return e2e::RunVelto(machine, name, {"--until", "30"});
}

Lines Snapshot(const TeskRun &run, const Window &window) {
  return e2e::WindowRows(
      e2e::FileText(run.outDir / (std::string("screen-") + window.snapshot + ".txt")),
      window.title);
}

// The data log's DATA lines of the given components that are not starts, in
// log order from the first whose key is firstKey (any key when empty),
// without their padding. Each must have had its 34 tabs.
Lines DataLines(const std::string &log, const Lines &components, const std::string &firstKey = "") {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 6 || c[0] != "DATA" || c[5] == "Start_Ts_Local") continue;
    if (std::find(components.begin(), components.end(), c[1]) == components.end()) continue;
    if (lines.empty() && !firstKey.empty() && c[4] != firstKey) continue;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), kLineTabs) << line;
    while (!line.empty() && line.back() == '\t') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The components each window writes.
const Lines kGpuComponents = {"GPU"};
const Lines kProcessorComponents = {"PROCESSOR"};
const Lines kMemoryComponents = {"Memory"};
const Lines kLogicBoardComponents = {"Logic Board"};
const Lines kHardDriveComponents = {"Hard Drives", "Hard Drive"};

struct Case {
  const char *machine;
  // The module pictures clicked: GPU, processor, memory and hard drive; then
  // the software panel.
  const char *gpuPicture;
  const char *processorPicture;
  const char *memoryPicture;
  const char *hardDrivePicture;
  const char *softwarePanel;
  // Each window's rows, as WindowRows gives them.
  Lines gpuRows;
  Lines processorRows;
  Lines memoryRows;
  Lines hardDriveRows;
  Lines softwareRows;
  // The DATA lines, as DataLines gives them.
  Lines gpuLog;
  Lines processorLog;
  Lines memoryLog;
  Lines logicBoardLog;
  Lines hardDriveLog;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.machine; }

std::vector<Opening> Openings(const Case &c) {
  return {{kGpu, c.gpuPicture},
          {kProcessor, c.processorPicture},
          {kMemory, c.memoryPicture},
          {kHardDrive, c.hardDrivePicture},
          {kSoftware, c.softwarePanel}};
}

// The workstation's module lines: every module a DDR3 ECC module of 4096 MB
// at 1333 MHz, "DIMM 1" to "DIMM 8" with serial numbers 0xE51C0001 up; on a
// white-list machine no Vendor line.
Lines WorkstationModuleLines() {
  Lines lines;
  for (int i = 0; i < 8; ++i) {
    const std::string head =
        "DATA\tMemory\t" + std::to_string(i) + "\tDIMM " + std::to_string(i + 1) + "\t";
    lines.push_back(head + "Type\tUnit_Int\tDDR3\tUnit_Int\tDIMM " + std::to_string(i + 1));
    lines.push_back(head + "Is ECC\tUnit_String\tYES");
    lines.push_back(head + "Speed\tUnit_MHz\t1333\tUnit_MHz\t1333\tUnit_MHz\t1333");
    lines.push_back(head + "Size\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\t4096");
    lines.push_back(head + "Serial Number\tUnit_String\t0xE51C000" + std::to_string(i + 1));
  }
  return lines;
}

// clang-format off
const Case kCases[] = {
    {"desktop", "GPU_200green.bmp", "processor_200green.bmp", "memory_200green.bmp",
     "hardDrive_200green.bmp", "SWOnePartitionNoBrumble.bmp",
     // The board's graphics carry GDDR5: the head says so.
     {"WIN_ 830,580 900x280",
      R"(PICT "Velto.dmod\\Contents\\Resources\\GPU_100green.bmp")",
      R"("GPU detected.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of GPUs: 1")",
      R"("Location\n-------------------" "VRAM (GB of GDDR5)\n-----------------------------" )"
      R"("Vendor\n-----------" "Model\n-----------")",
      R"("Video Controller" "2" "NVIDIA" "NVIDIA GeForce GTX 680MX")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // The speed and model heads stand 18 lower than the others.
     {"WIN_ 770,590 1020x260",
      R"(PICT "Velto.dmod\\Contents\\Resources\\processor_100green.bmp")",
      R"("Processor testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Processors: 1")",
      R"("Processor\nLocation\n-------------" "Number Of\nCores\n-------------" )"
      R"("L2 Cache\nSize (MB)\n-------------" "L3 Cache\nSize (MB)\n-------------")",
      R"("Speed (GHz)\n---------------" "Processor Model\n---------------------")",
      R"("Processor" "3.5" "Intel Core i7" "4" "1" "8")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 895,502 770x435",
      R"(PICT "Velto.dmod\\Contents\\Resources\\memory_100green.bmp")",
      R"("Memory testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of DIMMs: 4")",
      R"("Number Of Empty Memory Slots: 0")",
      R"("Location\n---------------" "Type\n--------" "Speed (MHz)\n------------------" )"
      R"("Size (GB)\n------------" "Vendor\n----------")",
      R"("DIMM 1" "DDR3" "1600" "4" "Vek")",
      R"x("DIMM 2" "DDR3" "1600 (1333)" "4" "Vek")x",
      R"("DIMM 3" "DDR3" "1600" "4" "Vek")",
      R"x("DIMM 4" "DDR3" "1600" "8 (4)" "Vek")x",
      R"(BTTN "")", R"(BTTN "OK")"},
     // The speed and SMART heads' first lines stand 20 higher.
     {"WIN_ 780,585 1000x270",
      R"(PICT "Velto.dmod\\Contents\\Resources\\hardDrive_100green.bmp")",
      R"("Hard Drive testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Hard Drives: 1")",
      R"("Speed" "SMART")",
      R"("Drive Location\n-------------------" "Size (TB)\n-------------" "RPM\n---------" )"
      R"("Status\n-------------" "Type\n--------" "Vendor\n-----------" "Model\n--------")",
      R"("Internal" "1" "SATA 6 Gb/s" "Verified" "HDD" "Vek" "Vek HDD HD1000C")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // No volume: the three rows; the board counts 64 as low.
     {"WIN_ 1028,445 504x550",
      R"("UUT Time and Date Correct:" "Yes")",
      R"("System Volume:" "Low")",
      R"("Number Of Vek Strata Bootable Volumes: 0")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // 2048 MB: gigabytes.
     {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
      "DATA\tGPU\t0\tVideoController\tVRAM\tUnit_GiB\t2\tUnit_String\tVideo Controller"
      "\tUnit_MiB\t2048",
      "DATA\tGPU\t0\tVideoController\tVendor\tUnit_String\tNVIDIA\tUnit_String\tVideo Controller",
      "DATA\tGPU\t0\tVideoController\tModel\tUnit_String\tNVIDIA GeForce GTX 680MX"
      "\tUnit_String\tGK104-GTX 680MX"},
     // 1 MB of L2 in all, 8 MB of L3.
     {"DATA\tPROCESSOR\t\tMLB\tNumber Of Processors\tUnit_Int\t1",
      "DATA\tPROCESSOR\t0\tProcessor\tSpeed\tUnit_GHz\t3.5\tUnit_MHz\t3500\tUnit_MHz+\t350",
      "DATA\tPROCESSOR\t0\tProcessor\tModel\tUnit_String\tIntel Core i7\tUnit_Int\t60"
      "\tUnit_Int\t2\tUnit_Int\t8\tUnit_String\t0x306C3"
      "\tUnit_String\tIntel(R) Core(TM) i7-4771 CPU @ 3.50GHz",
      "DATA\tPROCESSOR\t0\tProcessor\tNumber Of Cores\tUnit_Int\t4",
      "DATA\tPROCESSOR\t0\tProcessor\tL2 Cache Size\tUnit_MiB\t1\tUnit_Bytes\t262144"
      "\tUnit_Bytes\t1048576",
      "DATA\tPROCESSOR\t0\tProcessor\tL3 Cache Size\tUnit_MiB\t8\tUnit_Bytes\t8388608"},
     // Not a white-list machine: a Vendor line with no vendor name.
     {"DATA\tMemory\t\tMLB\tNumber Of DIMMs\tUnit_Int\t4",
      "DATA\tMemory\t\tMLB\tNumber Of Empty Memory Slots\tUnit_Int\t0\tUnit_Int\t4",
      "DATA\tMemory\t0\tDIMM1\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM 1",
      "DATA\tMemory\t0\tDIMM1\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t0\tDIMM1\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\t4096",
      "DATA\tMemory\t0\tDIMM1\tVendor\tUnit_String\tVek\tUnit_String",
      "DATA\tMemory\t0\tDIMM1\tSerial Number\tUnit_String\t0x2B7D0001",
      "DATA\tMemory\t1\tDIMM2\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM 2",
      "DATA\tMemory\t1\tDIMM2\tSpeed\tUnit_MHz\t1600 (1333)\tUnit_MHz\t1600\tUnit_MHz\t1333",
      "DATA\tMemory\t1\tDIMM2\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\t4096",
      "DATA\tMemory\t1\tDIMM2\tVendor\tUnit_String\tVek\tUnit_String",
      "DATA\tMemory\t1\tDIMM2\tSerial Number\tUnit_String\t0x2B7D0002",
      "DATA\tMemory\t2\tDIMM3\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM 3",
      "DATA\tMemory\t2\tDIMM3\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t2\tDIMM3\tSize\tUnit_User\t4\tUnit_MiB\t4096\tUnit_MiB\t4096",
      "DATA\tMemory\t2\tDIMM3\tVendor\tUnit_String\tVek\tUnit_String",
      "DATA\tMemory\t2\tDIMM3\tSerial Number\tUnit_String\t0x2B7D0003",
      "DATA\tMemory\t3\tDIMM4\tType\tUnit_Int\tDDR3\tUnit_Int\tDIMM 4",
      "DATA\tMemory\t3\tDIMM4\tSpeed\tUnit_MHz\t1600\tUnit_MHz\t1600\tUnit_MHz\t1600",
      "DATA\tMemory\t3\tDIMM4\tSize\tUnit_User\t8 (4)\tUnit_MiB\t8192\tUnit_MiB\t4096",
      "DATA\tMemory\t3\tDIMM4\tVendor\tUnit_String\tVek\tUnit_String",
      "DATA\tMemory\t3\tDIMM4\tSerial Number\tUnit_String\t0x2B7D0004"},
     // Logic-board test 9 ran and passed; the chipset's location "PCH" is
     // no number: index 0.
     {"DATA\tLogic Board\t\tMLB\tSystem Volume\tUnit_String\tLow\tUnit_Int\t64",
      "DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t1\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tThunderbolt\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tKova (27-inch, Late 2013)"
      "\tUnit_String\t1H2J\tUnit_String\tVek-2B7D4F61A08C3E95\tUnit_Int\t3500\tUnit_Int\t350",
      "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\t1H2J\tUnit_String\tC0331460ZFG1H2J3K"
      "\tUnit_String\t2560x1440",
      "DATA\tLogic Board\t\tMLB\tSystem Serial Number\tUnit_String\tVK3140D4F61A",
      "DATA\tLogic Board\t\tMLB\tBoot ROM Version\tUnit_String\tKV142.88Z.0118.B03"
      "\tUnit_String\tKV142.0118.B03",
      "DATA\tLogic Board\t\tMLB\tHCU Version\tUnit_String\t2.13f15",
      "DATA\tLogic Board\t\tMLB\tDorvane Model\tUnit_String\tKova14,2",
      "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-2B7D4F61A08C3E95"
      "\tUnit_String\tVek-2B7D4F61A08C3E95",
      "DATA\tLogic Board\t\tMLB\tProcessor Vendor\tUnit_String\tGenuineIntel",
      "DATA\tLogic Board\t\tMLB\tProcessor Model\tUnit_String\tIntel Core i7\tUnit_Int\t60"
      "\tUnit_Int\t2\tUnit_Int\t8\tUnit_String\t0x306C3"
      "\tUnit_String\tIntel(R) Core(TM) i7-4771 CPU @ 3.50GHz\tUnit_Int\t1\tUnit_Int\t4",
      "DATA\tLogic Board\t\tMLB\tSpeed\tUnit_GHz\t3.5\tUnit_MHz\t3500\tUnit_MHz+\t350",
      "DATA\tLogic Board\t0\tchipSet\tVendor\tUnit_String\t0x8086",
      "DATA\tLogic Board\t0\tchipSet\tRevision ID\tUnit_String\t0x05",
      "DATA\tLogic Board\t0\tchipSet\tName\tUnit_String\tPCH-8",
      "DATA\tLogic Board\t0\tchipSet\tVersion\tUnit_String"},
     // One 1000 GB drive: terabytes.
     {"DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t1\tUnit_Int\t1\tUnit_Int\t1",
      "DATA\tHard Drive\t0\tinternal\tSize\tUnit_TB\t1\tUnit_GB\t1000\tUnit_GB\t1000",
      "DATA\tHard Drive\t0\tinternal\tModel\tUnit_String\tVek HDD HD1000C\tUnit_String\tInternal"
      "\tUnit_String\tCC49",
      "DATA\tHard Drive\t0\tinternal\tVendor\tUnit_String\tVek\tUnit_String\tInternal",
      "DATA\tHard Drive\t0\tinternal\tType\tUnit_String\tHDD\tUnit_String\tInternal"
      "\tUnit_IsRAIDControlled\t0",
      "DATA\tHard Drive\t0\tinternal\tSpeed\tUnit_RPM\tSATA 6 Gb/s\tUnit_String\tInternal",
      "DATA\tHard Drive\t0\tinternal\tVersion\tUnit_String\tCC49\tUnit_String\tInternal",
      "DATA\tHard Drive\t0\tinternal\tSerial Number\tUnit_String\tW1E2R3T4",
      "DATA\tHard Drive\t0\tinternal\tSMART Status\tUnit_String\tVerified\tUnit_String\tVerified",
      "DATA\tHard Drive\t0\tinternal\tSupported Drive\tUnit_String\tTRUE"}},
    {"workstation", "GPU_200green.bmp", "processor_200green.bmp", "memory_200yellow.bmp",
     "hardDrive_200green.bmp", "SWOnePartitionNoBrumble.bmp",
     {"WIN_ 510,460 900x280",
      R"(PICT "Velto.dmod\\Contents\\Resources\\GPU_100green.bmp")",
      R"("GPU detected.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of GPUs: 1")",
      R"("Location\n-------------------" "VRAM (MB)\n-------------------" )"
      R"("Vendor\n-----------" "Model\n-----------")",
      R"("PCI" "1024" "ATI" "ATI Radeon HD 5870")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // The window keeps its height for two packages: the OK button's ring
     // stands on the second row.
     {"WIN_ 450,470 1020x260",
      R"(PICT "Velto.dmod\\Contents\\Resources\\processor_100green.bmp")",
      R"("Processor testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Processors: 2")",
      R"("Processor\nLocation\n-------------" "Number Of\nCores\n-------------" )"
      R"("L2 Cache\nSize (MB)\n-------------" "L3 Cache\nSize (MB)\n-------------")",
      R"("Speed (GHz)\n---------------" "Processor Model\n---------------------")",
      R"("Processor" "3.33" "6-Core Intel Xeon" "6" "1.5" "12")",
      R"("1" "3.33" "6-Core Intel Xeon" "6" "1.5" "12" BTTN "")",
      R"(BTTN "OK")"},
     // A white-list machine with ECC modules: the ECC type over the type, the
     // white list's vendor name as the note; the unknown vendor of "DIMM 8"
     // gets the warning icon, the note and the yellow marker.
     {"WIN_ 500,332 920x535",
      R"(PICT "Velto.dmod\\Contents\\Resources\\memory_100yellow.bmp")",
      R"("Memory testing passed. Non-Orlim memory detected.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of DIMMs: 8")",
      R"("Number Of Empty Memory Slots: 0")",
      R"("Memory Location\n---------------" "Type\n--------" "Speed (MHz)\n------------------" )"
      R"("Size (GB)\n------------" "Vendor ID\n----------" "Note\n----------")",
      R"x("DIMM 1" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 2" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 3" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 4" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 5" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 6" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x("DIMM 7" "DDR3" "DDR3 (ECC)" "1333" "4" "0xA7FFFFFFFFFFFFFF" "Quillan Memory Works")x",
      R"x(PICT "Velto.dmod\\Contents\\Resources\\warning.bmp" "DIMM 8" "DDR3" "DDR3 (ECC)" )x"
      R"x("1333" "4" "0x2CFFFFFFFFFFFFFF" "Not a valid vendor")x",
      R"("     " back=FFFF00)",
      R"(BTTN "")", R"(BTTN "OK")"},
     // Drives behind SAS: the size column moves right; 600 GB stay gigabytes.
     {"WIN_ 460,460 1000x280",
      R"(PICT "Velto.dmod\\Contents\\Resources\\hardDrive_100green.bmp")",
      R"("Hard Drive testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Hard Drives: 2")",
      R"("Speed" "SMART")",
      R"("Drive Location\n-------------------" "Size (GB)\n-------------" "RPM\n---------" )"
      R"("Status\n-------------" "Type\n--------" "Vendor\n-----------" "Model\n--------")",
      R"("SAS Bay 1" "600" "SAS 6 Gb/s" "Verified" "HDD" "Vek" "Vek SAS HD600S")",
      R"("SAS Bay 2" "600" "SAS 6 Gb/s" "Verified" "HDD" "Vek" "Vek SAS HD600S")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // The audio volume's read failed.
     {"WIN_ 708,325 504x550",
      R"("UUT Time and Date Correct:" "Yes")",
      R"("System Volume:" "No audio detected")",
      R"("Number Of Vek Strata Bootable Volumes: 0")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // "1024" stays megabytes.
     {"DATA\tGPU\t\tMLB\tNumber Of GPUs\tUnit_Int\t1",
      "DATA\tGPU\t0\tPCI\tVRAM\tUnit_MiB\t1024\tUnit_String\tPCI",
      "DATA\tGPU\t0\tPCI\tVendor\tUnit_String\tATI\tUnit_String\tPCI",
      "DATA\tGPU\t0\tPCI\tModel\tUnit_String\tATI Radeon HD 5870\tUnit_String\tCYPRESS"},
     // Two packages, each with 1.5 MB of L2 in all and 12 MB of L3; the
     // second is labelled by the hardware list's "1".
     {"DATA\tPROCESSOR\t\tMLB\tNumber Of Processors\tUnit_Int\t2",
      "DATA\tPROCESSOR\t0\tProcessor\tSpeed\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
      "DATA\tPROCESSOR\t0\tProcessor\tModel\tUnit_String\t6-Core Intel Xeon\tUnit_Int\t44"
      "\tUnit_Int\t2\tUnit_Int\t12\tUnit_String\t0x206C2"
      "\tUnit_String\tIntel(R) Xeon(R) CPU           X5680  @ 3.33GHz",
      "DATA\tPROCESSOR\t0\tProcessor\tNumber Of Cores\tUnit_Int\t6",
      "DATA\tPROCESSOR\t0\tProcessor\tL2 Cache Size\tUnit_MiB\t1.5\tUnit_Bytes\t262144"
      "\tUnit_Bytes\t1572864",
      "DATA\tPROCESSOR\t0\tProcessor\tL3 Cache Size\tUnit_MiB\t12\tUnit_Bytes\t12582912",
      "DATA\tPROCESSOR\t1\tProcessor1\tSpeed\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
      "DATA\tPROCESSOR\t1\tProcessor1\tModel\tUnit_String\t6-Core Intel Xeon\tUnit_Int\t44"
      "\tUnit_Int\t2\tUnit_Int\t12\tUnit_String\t0x206C2"
      "\tUnit_String\tIntel(R) Xeon(R) CPU           X5680  @ 3.33GHz",
      "DATA\tPROCESSOR\t1\tProcessor1\tNumber Of Cores\tUnit_Int\t6",
      "DATA\tPROCESSOR\t1\tProcessor1\tL2 Cache Size\tUnit_MiB\t1.5\tUnit_Bytes\t262144"
      "\tUnit_Bytes\t1572864",
      "DATA\tPROCESSOR\t1\tProcessor1\tL3 Cache Size\tUnit_MiB\t12\tUnit_Bytes\t12582912"},
     [] {
       Lines lines = {"DATA\tMemory\t\tMLB\tNumber Of DIMMs\tUnit_Int\t8",
                      "DATA\tMemory\t\tMLB\tNumber Of Empty Memory Slots\tUnit_Int\t0\tUnit_Int\t8"};
       const Lines modules = WorkstationModuleLines();
       lines.insert(lines.end(), modules.begin(), modules.end());
       return lines;
     }(),
     // The audio volume is the read's failure status, in hexadecimal; the
     // board identifier the identity rules left, then the probed one; both
     // packages in the processor's name.
     {"DATA\tLogic Board\t\tMLB\tSystem Volume\tUnit_String\tNo audio detected"
      "\tUnit_Int\t8000000e",
      "DATA\tLogic Board\t\tMLB\tService Bit\tUnit_Int\t1\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tThunderbolt\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tServer Bit\tUnit_Int\t0",
      "DATA\tLogic Board\t\tMLB\tSheltra Name\tUnit_String\tTarNex (Mid 2012)"
      "\tUnit_String\t7L8M\tUnit_String\tVek-2A2BED27A584D21B\tUnit_Int\t3330\tUnit_Int\t333",
      "DATA\tLogic Board\t\tMLB\tMLB Config\tUnit_String\t7L8M\tUnit_String\tC0723510WKJ7L8M9N"
      "\tUnit_String\t1920x1200",
      "DATA\tLogic Board\t\tMLB\tSystem Serial Number\tUnit_String\tVK51C9A3D7F0",
      "DATA\tLogic Board\t\tMLB\tBoot ROM Version\tUnit_String\tTN51.88Z.007F.B03"
      "\tUnit_String\tTN51.007F.B03",
      "DATA\tLogic Board\t\tMLB\tHCU Version\tUnit_String\t1.39f11",
      "DATA\tLogic Board\t\tMLB\tDorvane Model\tUnit_String\tTarNex5,1",
      "DATA\tLogic Board\t\tMLB\tDorvane Board-ID\tUnit_String\tVek-2A2BED27A584D21B"
      "\tUnit_String\tVek-E51C9A3D7F0B2468",
      "DATA\tLogic Board\t\tMLB\tProcessor Vendor\tUnit_String\tGenuineIntel",
      "DATA\tLogic Board\t\tMLB\tProcessor Model\tUnit_String\t6-Core Intel Xeon (2)"
      "\tUnit_Int\t44\tUnit_Int\t2\tUnit_Int\t12\tUnit_String\t0x206C2"
      "\tUnit_String\tIntel(R) Xeon(R) CPU           X5680  @ 3.33GHz\tUnit_Int\t2\tUnit_Int\t6",
      "DATA\tLogic Board\t\tMLB\tSpeed\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
      "DATA\tLogic Board\t0\tchipSet\tVendor\tUnit_String\t0x8086",
      "DATA\tLogic Board\t0\tchipSet\tRevision ID\tUnit_String\t0x22",
      "DATA\tLogic Board\t0\tchipSet\tName\tUnit_String\tX58",
      "DATA\tLogic Board\t0\tchipSet\tVersion\tUnit_String"},
     // Not all sizes long: gigabytes; no RAID state, so the SMART lines.
     {"DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tSize\tUnit_GB\t600\tUnit_GB\t600\tUnit_GB\t600",
      "DATA\tHard Drive\t0\tSAS Bay 1\tModel\tUnit_String\tVek SAS HD600S\tUnit_String\tSAS Bay 1"
      "\tUnit_String\tS0B1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tVendor\tUnit_String\tVek\tUnit_String\tSAS Bay 1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tType\tUnit_String\tHDD\tUnit_String\tSAS Bay 1"
      "\tUnit_IsRAIDControlled\t1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tSpeed\tUnit_RPM\tSAS 6 Gb/s\tUnit_String\tSAS Bay 1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tVersion\tUnit_String\tS0B1\tUnit_String\tSAS Bay 1",
      "DATA\tHard Drive\t0\tSAS Bay 1\tSerial Number\tUnit_String\tSAS0AB001",
      "DATA\tHard Drive\t0\tSAS Bay 1\tSMART Status\tUnit_String\tVerified\tUnit_String\tVerified",
      "DATA\tHard Drive\t0\tSAS Bay 1\tSupported Drive\tUnit_String\tTRUE",
      "DATA\tHard Drive\t1\tSAS Bay 2\tSize\tUnit_GB\t600\tUnit_GB\t600\tUnit_GB\t600",
      "DATA\tHard Drive\t1\tSAS Bay 2\tModel\tUnit_String\tVek SAS HD600S\tUnit_String\tSAS Bay 2"
      "\tUnit_String\tS0B1",
      "DATA\tHard Drive\t1\tSAS Bay 2\tVendor\tUnit_String\tVek\tUnit_String\tSAS Bay 2",
      "DATA\tHard Drive\t1\tSAS Bay 2\tType\tUnit_String\tHDD\tUnit_String\tSAS Bay 2"
      "\tUnit_IsRAIDControlled\t1",
      "DATA\tHard Drive\t1\tSAS Bay 2\tSpeed\tUnit_RPM\tSAS 6 Gb/s\tUnit_String\tSAS Bay 2",
      "DATA\tHard Drive\t1\tSAS Bay 2\tVersion\tUnit_String\tS0B1\tUnit_String\tSAS Bay 2",
      "DATA\tHard Drive\t1\tSAS Bay 2\tSerial Number\tUnit_String\tSAS0AB002",
      "DATA\tHard Drive\t1\tSAS Bay 2\tSMART Status\tUnit_String\tVerified\tUnit_String\tVerified",
      "DATA\tHard Drive\t1\tSAS Bay 2\tSupported Drive\tUnit_String\tTRUE"}},
};
// clang-format on

class ConfigurationRowsE2e : public testing::TestWithParam<Case> {};

// One run per machine checks both: the snapshots and the data log.
TEST_P(ConfigurationRowsE2e, EachWindowShowsItsRowsAndTheLogHoldsItsLines) {
  const Case &c = GetParam();
  const TeskRun run =
      RunWithScript(c.machine, std::string("configuration-rows-") + c.machine, Openings(c));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::Events(run, "input.snapshot").size(), 5u);
  EXPECT_EQ(Snapshot(run, kGpu), c.gpuRows);
  EXPECT_EQ(Snapshot(run, kProcessor), c.processorRows);
  EXPECT_EQ(Snapshot(run, kMemory), c.memoryRows);
  EXPECT_EQ(Snapshot(run, kHardDrive), c.hardDriveRows);
  EXPECT_EQ(Snapshot(run, kSoftware), c.softwareRows);

  const std::string log = e2e::DataLogText(run);
  EXPECT_EQ(DataLines(log, kGpuComponents), c.gpuLog);
  EXPECT_EQ(DataLines(log, kProcessorComponents), c.processorLog);
  EXPECT_EQ(DataLines(log, kMemoryComponents), c.memoryLog);
  EXPECT_EQ(DataLines(log, kLogicBoardComponents), c.logicBoardLog);
  // The drive tests' health lines come before the window's.
  EXPECT_EQ(DataLines(log, kHardDriveComponents, "Number Of Hard Drives"), c.hardDriveLog);
}

INSTANTIATE_TEST_SUITE_P(Machines, ConfigurationRowsE2e, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.machine);
                         });

// The volumes machine's 230-character name, which the inventory refuses,
// made one character shorter: 229 characters are the most it accepts, and
// far wider than a column may be.
std::string LongName() { return "Long" + std::string(225, 'N'); }

void ShortenTheLongName(Json &fixture) {
  for (Json &volume : fixture["volumes"])
    if (volume.value("name", "").rfind("Long", 0) == 0) volume["name"] = LongName();
}

TEST(SoftwareWindowE2e, EachBootableVolumeHasAColumnAndACappedNameScrolls) {
  const TeskRun run = RunWithScript("volumes", "configuration-rows-volumes",
                                    {{kSoftware, "SWMultiPartition.bmp"}}, ShortenTheLongName);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Seven columns in a scroll area 2250 wide, each advancing by its width
  // and 20: 400 ("Vek HD"), the cap 1125 (the long name), 450 ("Server HD",
  // a server), then 400 each. "Boot Strata" is compound: no name, no free
  // space, the compound note. Only "Vek HD" is too old (the error icon 18 to
  // the left of its column, and the minimum of the first volume); it has the
  // only backup.
  // clang-format off
  const Lines expected = {
      "WIN_ 32,429 2496x582",
      R"("UUT Time and Date Correct:" "Yes")",
      R"("System Volume:" "Active")",
      R"("Number Of Vek Strata Bootable Volumes: 7")",
      R"(SCR_ "")",
      R"("Volume:")",
      R"("Vek HD" SCR_ "" "Server HD" "Données" "Café" "Small")",
      "TXTV \"" + LongName() + "\"",
      R"("Vek Strata:")",
      R"x(PICT "Velto.dmod\\Contents\\Resources\\error.bmp" "10.6.2 (10C540)" "10.7.5 (11G63)" )x"
      R"x("10.6.8 (10K549) -- Server" "10.7.4 (11E53)" "10.7.2 (11C74)" "10.8.5 (12F37)" )x"
      R"x("10.7.1 (11B26)")x",
      R"("Expecting at least 10.6.3 (10D573)\n")",
      R"("Last VaultLine Backup:")",
      R"("No VaultLine backup found for this volume." )"
      R"("No VaultLine backup found for this volume." )"
      R"("No VaultLine backup found for this volume." )"
      R"("No VaultLine backup found for this volume." )"
      R"("Duplexa.  Only OS version information available from Velto." )"
      R"("No VaultLine backup found for this volume.")",
      R"("Brumble:")",
      R"("Snapra:")",
      R"("Tunevat:")",
      R"("Sitrel:")",
      R"("Discora:")",
      R"("Reelix:")",
      R"("Free Space:")",
      R"("2.500 GB" "500 MB" "200 GB" "30 MB" "1.500 TB" "" "0 MB")",
      R"(BTTN "")", R"(BTTN "OK")"};
  // clang-format on
  EXPECT_EQ(Snapshot(run, kSoftware), expected);

  // The name box holds the name's text view, 20 narrower and 16 lower.
  const std::string screen = e2e::FileText(run.outDir / "screen-software.txt");
  const std::regex box(
      R"re(\n( *)SCR_ 686,557 1125x48 "" flags=0x40000000[^\n]*\n\1  TXTV 688,561 1105x32 ")re" +
      LongName() + "\"");
  EXPECT_TRUE(std::regex_search(screen, box)) << screen;
}

}  // namespace
