// The Ethernet, Bluetooth and wireless drivers under tesk: on the fixture
// machines with the shipped test definitions, and on a light portable whose
// network scan finds nothing twice. Each run gives the drivers' status texts
// in the journal, their packages' start and RESULT lines in the data log,
// their pictures on the screen, and the host tests they started; the pairing
// checker reads every run. Then a network start whose test definitions hold
// neither package: the failure records reach the gateway with their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "GatewaydProcess.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

const Lines kPackages = {"Ethernet", "EthernetController", "Bluetooth", "Nimbet"};

bool IsNetworkPackage(const std::string &package) {
  return std::find(kPackages.begin(), kPackages.end(), package) != kPackages.end();
}

// The packages' lines, in order: "start <package> <key>", or "<package>
// <verdict> <key> <code>" with " | <message>" and " | <detail>" when it has
// them. The log writes a code without its "a:", "f:" or "i:".
Lines ReportLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 9 || !IsNetworkPackage(c[1])) continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") lines.push_back("start " + c[1] + " " + c[4]);
    if (c[0] != "RESULT") continue;
    std::string text = c[1] + " " + c[6] + " " + c[4] + " " + c[8];
    for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
    lines.push_back(text);
  }
  return lines;
}

// The drivers' status texts as the journal shows them set, in order.
Lines StatusTexts(const TeskRun &run) {
  const Lines texts = {"Testing Ethernet.", "Checking for Bluetooth presence.",
                       "Testing Nimbet hardware.", "Checking for an Nimbet network."};
  Lines shown;
  for (const Json &e : e2e::Events(run, "gui.text")) {
    const std::string text = e.value("text", "");
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) shown.push_back(text);
  }
  return shown;
}

// The pictures of the three modules that screen.txt shows.
Lines ScreenPictures(const std::string &screen) {
  return e2e::ScreenPictures(screen, "(Ethernet|bluetooth|Nimbet)");
}

// The wireless and Ethernet host tests started, as "<package> <test>".
Lines NetworkTestsRun(const TeskRun &run) {
  Lines runs;
  for (const Json &e : e2e::Events(run, "test.start")) {
    const std::string package = e.value("package", "");
    if (IsNetworkPackage(package))
      runs.push_back(package + " " + std::to_string(e.value("test", 0)));
  }
  return runs;
}

// The light portable: "FolvaneLum" skips the Ethernet driver and expects the
// firmware wireless driver, so the scan runs; it fails on both runs.
e2e::fs::path LightPortable() {
  return e2e::DeriveMachine("portable", "network-light-portable", [](Json &m) {
    m["model"] = "FolvaneLum5,1";
    m["tests"]["Nimbet"]["5"] = {
        {"status", "0x40000002"},
        {"messages",
         {{{"code", "TRST"}, {"result", "0x40000002"}, {"text", "No network in range"}}}}};
  });
}

struct Case {
  const char *name;
  e2e::fs::path machine;
  Lines status;
  Lines lines;
  Lines pictures;  // screen.txt's, in screen order
  Lines hostTests;
};

constexpr char kOptional[] = "This feature was optional on this model; check if installed.";

TEST(NetworkDriversE2e, EachMachineGivesItsNetworkLinesAndPictures) {
  // clang-format off
  const Case cases[] = {
      // An exempt board: no Ethernet; Bluetooth probed; no firmware wireless
      // driver, so test 1 only.
      {"portable", e2e::FixtureMachine("portable"),
       {"Checking for Bluetooth presence.", "Testing Nimbet hardware."},
       {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected.",
        "start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
        "Nimbet Passed FTN1 00"},
       {"bluetooth_150green.bmp", "Nimbet_150green.bmp"},
       {"Nimbet 1"}},
      // An all-in-one with one Ethernet controller.
      {"desktop", e2e::FixtureMachine("desktop"),
       {"Checking for Bluetooth presence.", "Testing Nimbet hardware.", "Testing Ethernet."},
       {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected.",
        "start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
        "Nimbet Passed FTN1 00",
        "start Ethernet FTN1", "start EthernetController TTN90",
        "EthernetController Passed TTN90 0", "Ethernet Passed FTN1 00"},
       {"bluetooth_200green.bmp", "Nimbet_200green.bmp", "Ethernet_200green.bmp"},
       {"Nimbet 1", "EthernetController 90"}},
      // A tower without a wireless card, where one is an option; two
      // Ethernet controllers.
      {"workstation", e2e::FixtureMachine("workstation"),
       {"Checking for Bluetooth presence.", "Testing Nimbet hardware.", "Testing Ethernet."},
       {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected.",
        "start Nimbet FTN1",
        std::string("Nimbet Warning ATN1 02 | Nimbet not detected. | ") + kOptional,
        "start Ethernet FTN1",
        "start EthernetController TTN90", "EthernetController Passed TTN90 0",
        "start EthernetController TTN90", "EthernetController Passed TTN90 0",
        "Ethernet Passed FTN1 00"},
       {"bluetooth_200green.bmp", "Nimbet_200yellow.bmp", "Ethernet_200green.bmp"},
       {"EthernetController 90", "EthernetController 90"}},
      // The scan fails, the runner runs it again, it fails again: a yellow
      // picture and a Failed line.
      {"light portable", LightPortable(),
       {"Checking for Bluetooth presence.", "Testing Nimbet hardware.",
        "Checking for an Nimbet network."},
       {"start Bluetooth ATN1", "Bluetooth Passed ATN1 00 | Bluetooth detected.",
        "start Nimbet FTN1", "start Nimbet TTN1", "Nimbet Passed TTN1 0",
        "start Nimbet TTN5", "Nimbet Warning TTN5 40000002 | Running Retest",
        "start Nimbet TTN5", "Nimbet Failed TTN5 40000002",
        "Nimbet Failed FTN1 01 | No network detected."},
       {"bluetooth_150green.bmp", "Nimbet_150yellow.bmp"},
       {"Nimbet 1", "Nimbet 5", "Nimbet 5"}},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TeskRun run = e2e::RunVelto(c.machine, std::string("network-") + c.name, {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StatusTexts(run), c.status);
    EXPECT_EQ(ReportLines(e2e::DataLogText(run)), c.lines);
    EXPECT_EQ(ScreenPictures(run.screen), c.pictures) << run.screen;
    EXPECT_EQ(NetworkTestsRun(run), c.hostTests);
    // The workstation's SAS drives end their cable test without a line.
    EXPECT_EQ(e2e::PairingFindings(run, c.name, e2e::StartSequences(run, "HardDrive", "TTN23")),
              "");
  }
}

// The desktop started from the network reads test definitions without an
// Ethernet or wireless test: both packages are without devices. Each
// Failed line sends its record with the driver's fixed fields; the runner's
// records carry test id 0.
TEST(NetworkDriversE2e, PackagesWithoutDevicesSendTheirFailureRecords) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("desktop-netboot"), "network-desktop-netboot",
                              {"--gateway", "auto", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Lines records;
  for (const Json &record : testing_support::ReadJsonLines(run.outDir / "gateway.jsonl")) {
    if (record.value("request", "") != "test-result") continue;
    const Json &r = record["record"];
    if (!IsNetworkPackage(r.value("package", ""))) continue;
    records.push_back(r.value("package", "") + "/" + r.value("location", "") + "/" +
                      r.value("serial", "") + "/" + r.value("testName", "") + "/" +
                      r.value("testId", "") + "/" + r.value("resultCode", ""));
  }
  const std::string serial = "C0331460ZFG1H2J3K";  // the logic board's
  EXPECT_EQ(records, (Lines{"Nimbet//" + serial + "//0/a:-1", "Nimbet///Nimbet Test/1/f:02",
                            "EthernetController//" + serial + "//0/a:-1",
                            "Ethernet/Ethernet/MLB/Ethernet Test/1/f:01"}));
}

}  // namespace
