// Velto's whole run under tesk, as a technician starts it, on each main
// fixture machine and on two failure machines: the data log from its header
// to its END_OF_LOG, every test's start and RESULT lines, the module pictures
// with their colours, the configuration panels and what the end of the run
// did to the machine. The expected lines are written from the fixtures,
// their test-definition files and their scripted test results.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "GatewaydProcess.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using Lines = std::vector<std::string>;
using testing_support::TabColumns;

struct WholeRun {
  e2e::TeskRun run;
  std::string log;  // the data log file's text, or what the gateway received
};

// One run per machine for the whole program.
const WholeRun &RunOf(const std::string &machine, const Lines &extra = {"--until", "40"}) {
  static std::map<std::string, WholeRun> runs;
  auto found = runs.find(machine);
  if (found != runs.end()) return found->second;
  WholeRun &whole = runs[machine];
  whole.run = e2e::RunVelto(e2e::FixtureMachine(machine), "whole-" + machine, extra);
  whole.log = e2e::fs::exists(whole.run.outDir / "gateway.jsonl") ? e2e::GatewayLogText(whole.run)
                                                                  : e2e::DataLogText(whole.run);
  return whole;
}

Lines LogLines(const std::string &text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first n columns of a line (fewer when it has fewer).
Lines Head(const std::string &line, size_t n) {
  Lines columns = TabColumns(line);
  if (columns.size() > n) columns.resize(n);
  return columns;
}

// The value after a key column of a line ("" when the key is not there).
std::string ValueAfter(const Lines &columns, const std::string &key) {
  for (size_t i = 0; i + 1 < columns.size(); ++i)
    if (columns[i] == key) return columns[i + 1];
  return "";
}

// A RESULT line as "package|location|key|verdict|code|test name".
std::string ResultOf(const Lines &c) {
  return c.at(1) + "|" + c.at(3) + "|" + c.at(4) + "|" + c.at(6) + "|" + c.at(8) + "|" + c.at(12);
}

bool IsAggregate(const Lines &c) { return c.at(4).rfind("FTN", 0) == 0; }

// The module pictures of a screen.txt as "stem_sizecolour", in screen order.
Lines ModulePictures(const std::string &screen) {
  const std::regex picture(R"re(Resources\\\\(\w+_(?:100|150|200)(?:green|yellow|red))\.bmp")re");
  Lines pictures;
  for (std::sregex_iterator m(screen.begin(), screen.end(), picture), end; m != end; ++m)
    pictures.push_back((*m)[1]);
  return pictures;
}

// The configuration panels of the right-hand column in screen.txt, each as
// "bitmap|child|child...": a child is a value's text or a marker's file.
Lines ConfigurationPanels(const std::string &screen) {
  const std::regex panel(
      R"re(^  PICT \S+ \S+ "Velto\.dmod\\\\Contents\\\\Resources\\\\((?:\w*Spec\d?|SW\w+)\.bmp)")re");
  const std::regex child(R"re(^    (?:STAT \S+ \S+ "([^"]*)"|PICT \S+ \S+ ".*\\\\([^\\"]+)"))re");
  Lines panels;
  bool inPanel = false;
  for (const std::string &line : LogLines(screen)) {
    std::smatch m;
    if (std::regex_search(line, m, panel)) {
      panels.push_back(m[1]);
      inPanel = true;
    } else if (inPanel && std::regex_search(line, m, child)) {
      panels.back() += "|" + std::string(m[1].matched ? m[1] : m[2]);
    } else if (line.rfind("    ", 0) != 0) {
      inPanel = false;
    }
  }
  return panels;
}

struct Expected {
  std::string gmtDate;
  Lines aggregatesAndOthers;  // module verdicts and every test that did not pass
  Lines profileEnds;          // the first and the last PROFILE line, key and value
  Lines softwareLines;        // "key|unit|value" of SOFTWARE lines, in order
  Lines pictures;
  Lines panels;           // hardware, firmware and software panels
  std::string outcome;    // the boot's end: until, restart or shutdown
  Lines openStarts = {};  // "package|location|key" of starts no RESULT closes
};

// The checks every machine shares.
void CheckWholeRun(const WholeRun &whole, const Expected &expected) {
  ASSERT_EQ(whole.run.exitCode, 0) << whole.run.output;
  const Lines lines = LogLines(whole.log);
  ASSERT_GT(lines.size(), 3u) << whole.run.output;

  // The header: tool name, version and the date the log was started.
  EXPECT_EQ(Head(lines[0], 7),
            (Lines{"GENERAL", "Veltoscope", "", "", "ToolName", "Unit_String", "Veltoscope"}));
  EXPECT_EQ(Head(lines[1], 7),
            (Lines{"GENERAL", "Veltoscope", "", "", "ToolVersion", "Unit_String", "1.0.39v15"}));
  EXPECT_EQ(Head(lines[2], 7),
            (Lines{"GENERAL", "Veltoscope", "", "", "GMTDate", "Unit_String", expected.gmtDate}));

  // Exactly one END_OF_LOG, the last line.
  size_t ends = 0;
  for (const auto &line : lines) ends += line.rfind("DATA\tEND_OF_LOG\t", 0) == 0;
  EXPECT_EQ(ends, 1u);
  EXPECT_EQ(lines.back(), "DATA\tEND_OF_LOG" + std::string(32, '\t'));

  // Every start line is closed by one RESULT line of its package (a module's
  // start is the aggregate's, its verdict may be the tool's own check).
  std::map<std::string, Lines> starts;  // TEST_SEQ to its columns
  size_t results = 0;
  Lines seen;
  for (const auto &line : lines) {
    const Lines c = TabColumns(line);
    if (c.size() > 4 && c[0] == "DATA" && ValueAfter(c, "Start_Ts_Local") != "") {
      const std::string seq = ValueAfter(c, "TEST_SEQ");
      EXPECT_EQ(starts.count(seq), 0u) << line;
      starts[seq] = c;
    }
    if (c.empty() || c[0] != "RESULT") continue;
    ++results;
    const std::string seq = ValueAfter(c, "TEST_SEQ");
    ASSERT_EQ(starts.count(seq), 1u) << "no start for " << line;
    EXPECT_EQ(starts[seq][1], c[1]) << line;
    starts.erase(seq);
    if (IsAggregate(c) || c[6] != "Passed")
      seen.push_back(ResultOf(c));
    else
      EXPECT_TRUE(c[8] == "0" || c[8] == "00") << line;
  }
  Lines open;
  for (const auto &[seq, c] : starts) open.push_back(c[1] + "|" + c[3] + "|" + c[4]);
  EXPECT_EQ(open, expected.openStarts);
  EXPECT_GT(results, 10u);
  EXPECT_EQ(seen, expected.aggregatesAndOthers);

  // The profile's first and last lines, and the volumes' software lines.
  Lines profile, software;
  for (const auto &line : lines) {
    const Lines c = TabColumns(line);
    if (c.size() > 6 && c[0] == "PROFILE") profile.push_back(c[1] + "|" + c[4] + "|" + c[6]);
    if (c.size() > 6 && c[0] == "SOFTWARE" && c[4] != "Panic Log")
      software.push_back(c[4] + "|" + c[5] + "|" + c[6]);
  }
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ((Lines{profile.front(), profile.back()}), expected.profileEnds);
  EXPECT_EQ(software, expected.softwareLines);

  EXPECT_EQ(ModulePictures(whole.run.screen), expected.pictures);
  EXPECT_EQ(ConfigurationPanels(whole.run.screen), expected.panels);
  const auto bootEnds = e2e::Events(whole.run, "boot-end");
  ASSERT_EQ(bootEnds.size(), 1u);
  EXPECT_EQ(bootEnds[0]["outcome"], expected.outcome);
}

// The portable volume "Vek HD": 10.8.4 (12E55), 250140434432 of which
// 98765432109 bytes free, its backup date and applications.
const Lines kPortableSoftware = {
    "Number Of  Vek Strata Bootable Volumes|Unit_Int|1",
    "compound-volume|Unit_Boolean|0",
    "Volume Size|Unit_User|250.140 GB",
    "Volume Free Space|Unit_User|98.765 GB",
    "Volume Free Space Percentage|Unit_Percentage|39",
    "Vek Strata Version|Unit_String|10.8.4 (12E55)",
    "Backup Info|Unit_String|2013-12-30T22:15:04Z",
    "Brumble Version|Unit_String|09",
    "Snapra Version|Unit_String|8.1.2",
    "Reelix Version|Unit_String|9.0.6",
    "Reelix HD Version|Unit_String|6.0.4",
    "Tunevat Version|Unit_String|11.1.3",
    "Sitrel Version|Unit_String|2.2.3",
    "Discora Version|Unit_String|Not Found",
};
const Lines kNoVolumes = {"Number Of  Vek Strata Bootable Volumes|Unit_Int|0"};

// The portable's panels: its model's marketing name, two 4096 MB modules,
// the short boot-ROM version and its one volume with the HD application.
const Lines kPortablePanels = {
    "LargeHWSpec3.bmp|VK0123456789|Folvane Pro (15-inch, Mid 2012)|quad-core Intel Core i7|"
    "2.6 GHz (Turbo Boost up to 3.6GHz)|8 GB (2 DIMMs)|DE12",
    "FirmwareSpec.bmp|FR91.0154.B08|2.3f36",
    "SWOnePartitionReelixHD.bmp|10.8.4 (12E55)|2013-12-30T22:15:04Z",
};
// No volume: the plain panel with the not-found marker on both lines; the
// grey warning when the machine has no system audio volume setting.
constexpr char kNoVolumePanel[] =
    "SWOnePartitionNoBrumble.bmp|NotFoundCorsten.bmp|NotFoundCorsten.bmp";
constexpr char kNoVolumeNoAudioPanel[] =
    "SWOnePartitionNoBrumble.bmp|warningGrey.bmp|NotFoundCorsten.bmp|NotFoundCorsten.bmp";

// The portable with no scripted failure but its fan "Right side" (1998 rpm of
// its 2000) and its sensor "TC0P" (112 at first, re-tested).
TEST(WholeRun, ThePortableRunsEveryModuleAndStaysInItsMainLoop) {
  CheckWholeRun(
      RunOf("portable"),
      {"20140105_090307",
       {"Thunderbolt||FTN0|Warning|-1|", "Logic Board|MLB|FTN1|Passed|00|Logic Board Test",
        "Nimbet||FTN1|Passed|00|Nimbet Test", "Adapter|Adapter|FTN1|Passed|00|Adapter Check",
        "Hard Drive|Hard Drive|FTN1|Passed|00|Hard Drive Tests",
        "Motor|Right side|TTN40|Failed|40000002|Fan Check", "Fan|MLB|FTN1|Failed|04|Fan Tests",
        "Sensor|TC0P|TTN41|Warning|40000000|Temperature Sensor Check",
        "Sensors|MLB|FTN1|Passed|00|Sensor Test", "Processor|MLB|FTN1|Passed|00|Processor Test",
        "Memory|MLB|FTN1|Passed|00|Memory Test"},
       {"MLB|MLB_SN|C0241330ABCDE1234", "SOFTWARE|Discora Version|Not Found"},
       kPortableSoftware,
       {"logicBoard_150green", "SDCard_150green", "bluetooth_150green", "Nimbet_150green",
        "Display_150green", "camera_150green", "USBInput_150green", "battery_150green",
        "adapter_150green", "hardDrive_150green", "fanMotor_150red", "GPU_150green",
        "sensor_150green", "processor_150green", "memory_150green"},
       kPortablePanels,
       "until"});
}

// The desktop: its boot-ROM minimum above its "rom-version", sensor "IC0R"
// re-tested, the ambient "TA0P" its configuration does not expect, memory of
// vendor text "Vek" on a board no white list names.
TEST(WholeRun, TheDesktopRunsEveryModuleAndStaysInItsMainLoop) {
  CheckWholeRun(
      RunOf("desktop"),
      {"20140105_090307",
       {"BootROM|KV142.88Z.0118.B03|ATN100|Warning|01|Field Version Check",
        "Thunderbolt||FTN0|Warning|-1|", "Logic Board|MLB|FTN1|Passed|00|Logic Board Test",
        "Nimbet||FTN1|Passed|00|Nimbet Test", "Ethernet|Ethernet|FTN1|Passed|00|Ethernet Test",
        "Hard Drive|Hard Drive|FTN1|Passed|00|Hard Drive Tests", "Fan|MLB|FTN1|Passed|00|Fan Tests",
        "Sensor||ATN1|Failed|1|Sensor Config Check",
        "Sensor|IC0R|TTN42|Warning|40000000|Power Sensor Check",
        "Sensors|MLB|FTN1|Failed|000001|Sensor Test", "Processor|MLB|FTN1|Passed|00|Processor Test",
        "Memory|MLB|ATN2|Warning|08|Memory Vendor Test", "Memory|MLB|FTN1|Passed|00|Memory Test"},
       {"MLB|MLB_SN|C0331460ZFG1H2J3K", "SOFTWARE|Number Of  Vek Strata Bootable Volumes|0"},
       kNoVolumes,
       {"logicBoard_200green", "SDCard_200green", "bluetooth_200green", "Nimbet_200green",
        "Display_200green", "camera_200green", "USBInput_200green", "opticalDrive_200green",
        "Ethernet_200green", "PowerSupply_200green", "hardDrive_200green", "fanMotor_200green",
        "GPU_200green", "sensor_200red", "processor_200green", "memory_200green"},
       {"LargeHWSpec2.bmp|VK3140D4F61A|Kova (27-inch, Late 2013)|Intel Core i7|3.5 GHz|"
        "16 GB (4 DIMMs)|1H2J",
        "FirmwareSpec.bmp|warningGrey.bmp|KV142.0118.B03|2.13f15", kNoVolumePanel},
       "until"});
}

// The workstation: "TN0D" whose reading fails (0xC0000008 on every run, so
// its re-test fails too), "DIMM 8" of a vendor key the white list does not
// know, no wireless card, no system audio volume setting.
TEST(WholeRun, TheWorkstationRunsEveryModuleAndStaysInItsMainLoop) {
  CheckWholeRun(
      RunOf("workstation"),
      {"20140105_090307",
       {"Logic Board|MLB|FTN1|Passed|00|Logic Board Test", "Nimbet||ATN1|Warning|02|Nimbet Test",
        "Ethernet|Ethernet|FTN1|Passed|00|Ethernet Test",
        "Hard Drive|Hard Drive|FTN1|Passed|00|Hard Drive Tests", "Fan|MLB|FTN1|Passed|00|Fan Tests",
        "Sensor||ATN1|Warning|1|Sensor Config Check",
        "Sensor|TN0D|TTN41|Warning|c0000008|Temperature Sensor Check",
        "Sensor|TN0D|TTN41|Failed|c0000008|Temperature Sensor Check",
        "Sensors|MLB|FTN1|Failed|040003|Sensor Test", "Processor|MLB|FTN1|Passed|00|Processor Test",
        "Memory|MLB|ATN2|Warning|05|Memory Vendor Test", "Memory|MLB|FTN1|Passed|00|Memory Test"},
       {"MLB|MLB_SN|C0723510WKJ7L8M9N", "SOFTWARE|Number Of  Vek Strata Bootable Volumes|0"},
       kNoVolumes,
       {"logicBoard_200green", "bluetooth_200green", "Nimbet_200yellow", "USBInput_200green",
        "opticalDrive_200green", "Ethernet_200green", "PowerSupply_200green", "hardDrive_200green",
        "fanMotor_200green", "GPU_200green", "sensor_200red", "processor_200green",
        "memory_200yellow"},
       {"LargeHWSpec2.bmp|VK51C9A3D7F0|TarNex (Mid 2012)|6-Core Intel Xeon (2)|3.33 GHz|"
        "32 GB (8 DIMMs)|7L8M",
        "FirmwareSpec.bmp|TN51.007F.B03|1.39f11", kNoVolumeNoAudioPanel},
       "until",
       // 80000003: the module cannot check a cable behind the SAS controller,
       // so the cable check gets no verdict.
       {"HardDrive|SAS Bay 1|TTN23", "HardDrive|SAS Bay 2|TTN23"}});
}

// Started over the network by a gateway: the log goes to the gateway only,
// named with the gateway's time, and every failure also goes as a
// test-result record. The machine has few devices: the modules without
// theirs fail, and it has no system audio volume setting.
TEST(WholeRun, TheGatewayPortableSendsItsWholeRunToTheGateway) {
  const WholeRun &whole = RunOf("portable-gateway", {"--gateway", "auto", "--until", "40"});
  CheckWholeRun(
      whole, {"20140105_091307",
              {"Thunderbolt||FTN0|Warning|-1|",
               "Logic Board|MLB|FTN1|Passed|00|Logic Board Test",
               "Bluetooth|MLB|ATN1|Failed|01|Bluetooth Presence",
               "Nimbet||ATN1|Failed|01|Nimbet Test",
               "Display||ATN1|Failed|01|Display Presence",
               "Camera||ATN1|Warning|01|Camera Presence",
               "Orlim USB Input Devices||ATN1|Failed|02|Orlim USB Input Devices Presence",
               "Battery|Battery|ATN1|Failed|01|Battery Test",
               "Adapter|Adapter|FTN1|Warning|01|Adapter Check",
               "Hard Drive|Hard Drive|ATN1|Failed|01|Hard Drive Tests",
               "Motor||ATN0|Failed|-1|",
               "Fan|MLB|FTN1|Failed|02|Fan Tests",
               "GPU|MLB|ATN1|Failed|01|GPU Presence",
               "Sensor||ATN1|Failed|fffffffd|Sensor Config Check",
               "Sensor||ATN0|Failed|-1|",
               "Sensors|MLB|FTN1|Failed|010004|Sensor Test",
               "Processor||ATN0|Failed|-1|",
               "Processor|MLB|FTN1|Failed|01|Processor Test",
               "Memory|MLB|ATN2|Warning|02|Memory Vendor Test",
               "Memory|MLB|FTN1|Passed|00|Memory Test"},
              {"MLB|MLB_SN|C0241330ABCDE1234", "SOFTWARE|Number Of  Vek Strata Bootable Volumes|0"},
              kNoVolumes,
              {"logicBoard_150green", "SDCard_150green", "bluetooth_150red", "Nimbet_150red",
               "Display_150red", "camera_150yellow", "USBInput_150red", "battery_150red",
               "adapter_150yellow", "hardDrive_150red", "fanMotor_150red", "GPU_150red",
               "sensor_150red", "processor_150red", "memory_150green"},
              // Its one module reads no mapped size, so no memory counts.
              {"LargeHWSpec3.bmp|VK0123456789|Folvane Pro (15-inch, Mid 2012)|Vek Core 7|"
               "2.6 GHz|0 GB (1 DIMM)|DE12",
               "FirmwareSpec.bmp|FR91.0154.B08|2.3f36", kNoVolumeNoAudioPanel},
              "until"});
  EXPECT_FALSE(e2e::fs::exists(whole.run.outDir / "volume" / "VeltoLogs"));

  // One test-result record per Failed RESULT line, in the same order.
  Lines failed, records;
  for (const auto &line : LogLines(whole.log)) {
    const Lines c = TabColumns(line);
    if (c.size() > 12 && c[0] == "RESULT" && c[6] == "Failed") failed.push_back(c[1] + "|" + c[12]);
  }
  for (const Json &r : testing_support::ReadJsonLines(whole.run.outDir / "gateway.jsonl"))
    if (r.value("request", "") == "test-result")
      records.push_back(r["record"]["package"].get<std::string>() + "|" +
                        r["record"]["testName"].get<std::string>());
  EXPECT_EQ(records, failed);
  EXPECT_EQ(records.size(), 14u);
}

// One memory module fails its quick check (0x40000002, its only script), and
// the preferences list asks for a shutdown at the end of the run: the red
// picture, the module's and the aggregate's RESULT lines, and the power-off
// with no boot file set and no wake-up armed.
TEST(WholeRun, AFailingMemoryModuleShowsRedAndTheRunShutsDown) {
  const WholeRun &whole = RunOf("portable-memory-failure");
  CheckWholeRun(
      whole,
      {"20140105_090307",
       {"Thunderbolt||FTN0|Warning|-1|", "Logic Board|MLB|FTN1|Passed|00|Logic Board Test",
        "Nimbet||FTN1|Passed|00|Nimbet Test", "Adapter|Adapter|FTN1|Passed|00|Adapter Check",
        "Hard Drive|Hard Drive|FTN1|Passed|00|Hard Drive Tests", "Fan|MLB|FTN1|Passed|00|Fan Tests",
        "Sensors|MLB|FTN1|Passed|00|Sensor Test", "Processor|MLB|FTN1|Passed|00|Processor Test",
        "Memory|DIMM0/BANK 1|TTN49|Failed|40000002|Memory Quick Check",
        "Memory|MLB|FTN1|Failed|01|Memory Test"},
       {"MLB|MLB_SN|C0241330ABCDE1234", "SOFTWARE|Discora Version|Not Found"},
       kPortableSoftware,
       {"logicBoard_150green", "SDCard_150green", "bluetooth_150green", "Nimbet_150green",
        "Display_150green", "camera_150green", "USBInput_150green", "battery_150green",
        "adapter_150green", "hardDrive_150green", "fanMotor_150green", "GPU_150green",
        "sensor_150green", "processor_150green", "memory_150red"},
       kPortablePanels,
       "shutdown"});
  EXPECT_EQ(e2e::Events(whole.run, "shutdown").size(), 1u);
  EXPECT_FALSE(e2e::Events(whole.run, "shutdown").at(0).contains("wakeup"));
  EXPECT_TRUE(e2e::Events(whole.run, "boot-file").empty());
  EXPECT_NE(whole.log.find("DATA\tMemory\t0\tDIMM0/BANK 1\tTest Error\t"), std::string::npos);
}

// The consumed and failed battery: code 4, the picture yellow as for every
// consumed battery whatever its code, and the dialog the end of the run
// shows; with no preference for the end of the run the main loop runs until
// tesk stops it.
TEST(WholeRun, AConsumedAndFailedBatteryShowsYellowAndTheDialog) {
  const WholeRun &whole = RunOf("portable-consumed-failed");
  ASSERT_EQ(whole.run.exitCode, 0) << whole.run.output;
  Lines battery;
  for (const auto &line : LogLines(whole.log)) {
    const Lines c = TabColumns(line);
    if (c.size() > 12 && c[0] == "RESULT" && c[1] == "Battery" && c[4] == "ATN1")
      battery.push_back(ResultOf(c));
  }
  EXPECT_EQ(battery, (Lines{"Battery|Battery|ATN1|Failed|04|Battery Test"}));
  const Lines pictures = ModulePictures(whole.run.screen);
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "battery_150yellow"), pictures.end());
  EXPECT_NE(e2e::FileText(whole.run.outDir / "screen-dialog-open.txt")
                .find("\"Battery Consumed And Failed\""),
            std::string::npos);
  EXPECT_EQ(e2e::Events(whole.run, "boot-end").at(0)["outcome"], "until");
  EXPECT_TRUE(e2e::Events(whole.run, "shutdown").empty());
  EXPECT_TRUE(e2e::Events(whole.run, "restart").empty());
}

}  // namespace
