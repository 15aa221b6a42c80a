// The SD card, USB input, optical drive, GPU, processor and memory drivers
// under tesk: on the fixture machines with the shipped test definitions and
// white list, on a portable without the white list, on a board whose SD card
// reader sits on a card of its own, with a module the list does not approve,
// and on a network start that reads its white list from the "Velto" volume.
// Each run gives the drivers' lines in the data log, the colours of their
// pictures on the screen and the white list it read; the pairing checker
// reads every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

const Lines kPackages = {"SD Board", "Orlim USB Input Devices", "Optical Drive", "GPU", "Processor",
                         "Memory"};

bool IsDriverPackage(const std::string &package) {
  return std::find(kPackages.begin(), kPackages.end(), package) != kPackages.end();
}

// The six drivers' lines, in order: "start <package> <index> <key>", or
// "<package> <index> <verdict> <key> <code>" with " | <message>" and " |
// <detail>" when it has them; "-" for an empty index. The log writes a code
// without its "a:", "f:" or "i:".
Lines DriverLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 9 || !IsDriverPackage(c[1])) continue;
    const std::string index = c[2].empty() ? "-" : c[2];
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local")
      lines.push_back("start " + c[1] + " " + index + " " + c[4]);
    if (c[0] != "RESULT") continue;
    std::string text = c[1] + " " + index + " " + c[6] + " " + c[4] + " " + c[8];
    for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
    lines.push_back(text);
  }
  return lines;
}

// The drivers' pictures that screen.txt shows, in screen order.
Lines DriverPictures(const std::string &screen) {
  return e2e::ScreenPictures(screen, "(SDCard|USBInput|opticalDrive|GPU|processor|memory)");
}

// The path of the open that found the white list; "" when none did.
std::string WhiteListRead(const TeskRun &run) {
  for (const Json &e : e2e::Events(run, "file-open")) {
    const std::string path = e.value("path", "");
    if (e.value("found", false) && path.find("MemoryWhiteList.plist") != std::string::npos)
      return path;
  }
  return "";
}

bool ConsoleShows(const TeskRun &run, const std::string &text) {
  for (const Json &e : e2e::Events(run, "console"))
    if (e.value("text", "") == text) return true;
  return false;
}

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A package's tests, each passing, on each of its devices in turn.
Lines PassingTests(const std::string &package, int devices, const std::vector<int> &tests) {
  Lines lines;
  for (int d = 0; d < devices; ++d)
    for (int test : tests) {
      const std::string head = package + " " + std::to_string(d);
      const std::string key = "TTN" + std::to_string(test);
      lines.push_back("start " + head + " " + key);
      lines.push_back(head + " Passed " + key + " 0");
    }
  return lines;
}

// The white list approving each of the first modules under its vendor name.
Lines ApprovedModules(int modules, const std::string &vendorName) {
  Lines lines;
  for (int d = 0; d < modules; ++d) {
    lines.push_back("start Memory " + std::to_string(d) + " ATN2");
    lines.push_back("Memory " + std::to_string(d) + " Passed ATN2 00 | " + vendorName);
  }
  return lines;
}

// The shipped list's name for vendor key "A7".
constexpr char kShippedVendor[] = "Quillan Memory Works";
constexpr char kShippedList[] = "Velto.dmod\\Contents\\Resources\\MemoryWhiteList.plist";

// The logic-board driver's report of the reader on the logic board.
const Lines kLogicBoardReader = {"start SD Board - ATN1",
                                 "SD Board - Passed ATN1 00 | SD Board detected."};
const Lines kInputDetected = {"start Orlim USB Input Devices - ATN1",
                              "Orlim USB Input Devices - Passed ATN1 00"};
const Lines kOneProcessor = {"start Processor - FTN1", "start Processor 0 TTN10",
                             "Processor 0 Passed TTN10 0", "Processor - Passed FTN1 00"};
const Lines kMemoryStart = {"start Memory - FTN1"};
const Lines kMemoryPassed = {"Memory - Passed FTN1 00"};

// The portable's lines: no optical drive on its board, two GPUs on a board
// built with two, and every memory test run on its 8 GB.
Lines PortableLines(const Lines &whiteList) {
  return Joined({kLogicBoardReader,
                 kInputDetected,
                 {"start GPU - ATN1", "GPU - Passed ATN1 00 | GPUs detected."},
                 kOneProcessor,
                 kMemoryStart,
                 whiteList,
                 PassingTests("Memory", 2, {49, 50, 11, 61}),
                 kMemoryPassed});
}

const Lines kPortablePictures = {"SDCard_150green.bmp", "USBInput_150green.bmp", "GPU_150green.bmp",
                                 "processor_150green.bmp", "memory_150green.bmp"};

e2e::fs::path PortableWithoutWhiteList() {
  return e2e::DeriveMachine("portable", "module-drivers-no-white-list", [](Json &m) {
    m["toolVolume"]["omit"] = Json::array({"Velto.dmod/Contents/Resources/MemoryWhiteList.plist"});
  });
}

// A portable on a board whose reader sits on a card of its own, with its
// reader or without it. The board is on no white-list board list and on no
// charge-control list, so its pictures are the small ones.
e2e::fs::path CardReaderPortable(const std::string &name, bool reader) {
  return e2e::DeriveMachine("portable", name, [reader](Json &m) {
    m["boardId"] = "Vek-E7F90B2D4C6A8E13";
    if (reader) return;
    Json &devices = m["devices"];
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [](const Json &d) { return d["class"] == "SDCardReader"; }),
                  devices.end());
  });
}

// A portable whose second module is of a vendor the list approves on the
// workstation's boards only, and whose pattern test fails on that module.
e2e::fs::path PortableWithRefusedFailingModule() {
  return e2e::DeriveMachine("portable", "module-drivers-refused-module", [](Json &m) {
    for (Json &device : m["devices"])
      if (device["properties"].value("location", "") == "DIMM0/BANK 1")
        device["properties"]["vendor"] = "0x3CFFFFFFFFFFFFFF";
    m["tests"]["Memory"]["50"] = {
        {"device", "location:DIMM0/BANK 1"},
        {"status", "0x40000002"},
        {"messages", {{{"code", "TRST"}, {"result", "0x40000002"}, {"text", "Pattern mismatch"}}}}};
  });
}

// The network start of netboot-prefs, with a white list of its own on the
// "Velto" volume: the volume's list approves the module's vendor text "Vek".
e2e::fs::path NetworkStartWithVolumeList() {
  e2e::fs::path machine =
      e2e::DeriveMachine("netboot-prefs", "module-drivers-netboot", [](Json &) {});
  std::ofstream(machine / "volumes" / "Velto" / "MemoryWhiteList.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n"
         "\t<key>board-id</key>\n\t<array>\n\t\t<string>Vek-94C1A0E37B25D6F8</string>\n"
         "\t</array>\n"
         "\t<key>Vek</key>\n\t<dict>\n"
         "\t\t<key>VendorName</key>\n\t\t<string>Velto Volume Memory</string>\n"
         "\t\t<key>board-id</key>\n\t\t<array>\n"
         "\t\t\t<string>Vek-94C1A0E37B25D6F8</string>\n\t\t</array>\n\t</dict>\n"
         "</dict>\n</plist>\n";
  return machine;
}

// The workstation's lines after its optical drive's: its eighth module is of
// a vendor key the list does not know, which leaves the verdict passed.
const Lines kTowerLines =
    Joined({{"start GPU - ATN1", "GPU - Passed ATN1 00 | GPU detected.", "start Processor - FTN1"},
            PassingTests("Processor", 2, {10}),
            {"Processor - Passed FTN1 00"},
            kMemoryStart,
            ApprovedModules(7, kShippedVendor),
            {"start Memory 7 ATN2",
             "Memory 7 Warning ATN2 05 | Not a known vendor | 0x2CFFFFFFFFFFFFFF"},
            PassingTests("Memory", 8, {49, 50, 11}),
            kMemoryPassed});

e2e::fs::path TowerWithoutOpticalDrive() {
  return e2e::DeriveMachine("workstation", "module-drivers-no-optical", [](Json &m) {
    Json &devices = m["devices"];
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [](const Json &d) {
                                   return d["properties"].value("type", "") == "DVD-CDRW";
                                 }),
                  devices.end());
  });
}

struct Case {
  const char *name;
  e2e::fs::path machine;
  bool networkStart;  // run with a gateway, which receives the log
  Lines lines;
  Lines pictures;         // screen.txt's, in screen order
  std::string whiteList;  // the path it was read from
};

TEST(ModuleDriversE2e, EachMachineGivesItsDriverLinesAndPictures) {
  // clang-format off
  const Case cases[] = {
      // Both modules approved.
      {"portable", e2e::FixtureMachine("portable"), false,
       PortableLines(ApprovedModules(2, kShippedVendor)), kPortablePictures, kShippedList},
      // Not a portable: the input devices green without a line. The board is
      // on no list of the white list; 16 GB leave out test 11.
      {"desktop", e2e::FixtureMachine("desktop"), false,
       Joined({kLogicBoardReader,
               {"start Optical Drive - ATN1", "Optical Drive - Passed ATN1 00",
                "start GPU - ATN1", "GPU - Passed ATN1 00 | GPU detected."},
               kOneProcessor, kMemoryStart,
               {"start Memory - ATN2",
                "Memory - Warning ATN2 08 | Machine not in memory check list."},
               PassingTests("Memory", 4, {49, 50, 61}), kMemoryPassed}),
       {"SDCard_200green.bmp", "USBInput_200green.bmp", "opticalDrive_200green.bmp",
        "GPU_200green.bmp", "processor_200green.bmp", "memory_200green.bmp"},
       kShippedList},
      // A tower: the optical drive in its third bay; both processor packages
      // tested; seven approved modules and one refused (the picture yellow);
      // its board hangs in test 61, which goes before the 32 GB rule.
      {"workstation", e2e::FixtureMachine("workstation"), false,
       Joined({{"start Optical Drive - ATN1", "Optical Drive - Passed ATN1 00"},
               kTowerLines}),
       {"USBInput_200green.bmp", "opticalDrive_200green.bmp", "GPU_200green.bmp",
        "processor_200green.bmp", "memory_200yellow.bmp"},
       kShippedList},
      // On a tower the optical drive is an option.
      {"tower without optical drive", TowerWithoutOpticalDrive(), false,
       Joined({{"start Optical Drive - ATN1",
                "Optical Drive - Warning ATN1 01 | No Optical Drives Found on a Tarnex"},
               kTowerLines}),
       {"USBInput_200green.bmp", "opticalDrive_200yellow.bmp", "GPU_200green.bmp",
        "processor_200green.bmp", "memory_200yellow.bmp"},
       kShippedList},
      // No white list anywhere: a warning, and the package alone decides.
      {"no white list", PortableWithoutWhiteList(), false,
       PortableLines({"start Memory - ATN2",
                      "Memory - Warning ATN2 02 | Failed to find white list file."}),
       kPortablePictures, ""},
      // The reader on a card of its own is the SD card driver's; the board
      // is on no white-list board list.
      {"card reader", CardReaderPortable("module-drivers-card-reader", true), false,
       Joined({{"start SD Board - ATN1", "SD Board - Passed ATN1 00 | SD Board detected."},
               kInputDetected,
               {"start GPU - ATN1", "GPU - Passed ATN1 00 | GPUs detected."}, kOneProcessor,
               kMemoryStart,
               {"start Memory - ATN2",
                "Memory - Warning ATN2 08 | Machine not in memory check list."},
               PassingTests("Memory", 2, {49, 50, 11, 61}), kMemoryPassed}),
       {"SDCard_100green.bmp", "USBInput_100green.bmp", "GPU_100green.bmp",
        "processor_100green.bmp", "memory_100green.bmp"},
       kShippedList},
      {"card reader missing",
       CardReaderPortable("module-drivers-card-reader-missing", false), false,
       Joined({{"start SD Board - ATN1", "SD Board - Failed ATN1 01 | SD Board not detected."},
               kInputDetected,
               {"start GPU - ATN1", "GPU - Passed ATN1 00 | GPUs detected."}, kOneProcessor,
               kMemoryStart,
               {"start Memory - ATN2",
                "Memory - Warning ATN2 08 | Machine not in memory check list."},
               PassingTests("Memory", 2, {49, 50, 11, 61}), kMemoryPassed}),
       {"SDCard_100red.bmp", "USBInput_100green.bmp", "GPU_100green.bmp",
        "processor_100green.bmp", "memory_100green.bmp"},
       kShippedList},
      // A module the list refuses, and a test failing on it: the failed
      // verdict's code says the memory is not approved.
      {"refused failing module", PortableWithRefusedFailingModule(), false,
       Joined({kLogicBoardReader, kInputDetected,
               {"start GPU - ATN1", "GPU - Passed ATN1 00 | GPUs detected."}, kOneProcessor,
               kMemoryStart, ApprovedModules(1, kShippedVendor),
               {"start Memory 1 ATN2",
                "Memory 1 Warning ATN2 03 | Harrowgate Silicon | Not a valid vendor"},
               PassingTests("Memory", 1, {49, 50, 11, 61}),
               {"start Memory 1 TTN49", "Memory 1 Passed TTN49 0",
                "start Memory 1 TTN50", "Memory 1 Failed TTN50 40000002",
                "start Memory 1 TTN11", "Memory 1 Passed TTN11 0",
                "start Memory 1 TTN61", "Memory 1 Passed TTN61 0",
                "Memory - Failed FTN1 02"}}),
       {"SDCard_150green.bmp", "USBInput_150green.bmp", "GPU_150green.bmp",
        "processor_150green.bmp", "memory_150red.bmp"},
       kShippedList},
      // The gateway portable started from the network: no trackpad, no GPU
      // and no processor test on its boot server; its one module approved by
      // the "Velto" volume's list.
      {"network start", NetworkStartWithVolumeList(), true,
       Joined({kLogicBoardReader,
               {"start Orlim USB Input Devices - ATN1",
                "Orlim USB Input Devices - Failed ATN1 02 | Trackpad not detected",
                "start GPU - ATN1", "GPU - Failed ATN1 01 | No GPUs detected.",
                "start Processor - FTN1",
                "start Processor - ATN0", "Processor - Failed ATN0 -1 | No devices found",
                "Processor - Failed FTN1 01 | No processors found to test.",
                "start Memory - FTN1"},
               ApprovedModules(1, "Velto Volume Memory"), PassingTests("Memory", 1, {49}),
               kMemoryPassed}),
       {"SDCard_150green.bmp", "USBInput_150red.bmp", "GPU_150red.bmp", "processor_150red.bmp",
        "memory_150green.bmp"},
       "/Volumes/Velto/MemoryWhiteList.plist"},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Lines args = {"--until", "30"};
    if (c.networkStart) args.insert(args.end(), {"--gateway", "auto"});
    TeskRun run = e2e::RunVelto(c.machine, std::string("module-drivers-") + c.name, args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = c.networkStart ? e2e::GatewayLogText(run) : e2e::DataLogText(run);
    EXPECT_EQ(DriverLines(log), c.lines);
    EXPECT_EQ(DriverPictures(run.screen), c.pictures) << run.screen;
    EXPECT_EQ(WhiteListRead(run), c.whiteList);
    EXPECT_EQ(ConsoleShows(run, "No Whitelist file "), c.whiteList.empty());
    // The workstation's SAS drives end their cable test without a line.
    EXPECT_EQ(e2e::PairingFindings(run, c.name, e2e::StartSequences(run, "HardDrive", "TTN23")),
              "");
  }
}

}  // namespace
