// The drive driver under tesk on machines derived from the workstation and
// the desktop: a drive-check board with a stale-firmware drive and one whose
// drive is in ROM mode, a hang-prone board whose drive test hangs, RAID
// drives, and a server with one drive. Each run gives the driver's status
// texts in the journal, its lines and the drive package's in the data log,
// the drive picture's colour on the screen, and starts that pair up with
// their RESULT lines but those the run drops.
#include <gtest/gtest.h>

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

// The TarNex3,1: a drive-check board.
constexpr char kDriveCheckBoard[] = "Vek-F0A2C4E6";
// The KovaMini5,2: a server with two drives.
constexpr char kServerBoard[] = "Vek-79A0644C";

Json Drive(const char *location, const char *type, const char *model, const char *version) {
  Json properties = {{"location", location},       {"model", model},
                     {"version", version},         {"vendor", "Vek"},
                     {"smart-status", "Verified"}, {"is-raid-controlled", "FALSE"},
                     {"is-sw-raid", "FALSE"},      {"supported-device", "TRUE"}};
  if (type) properties["type"] = type;
  return {{"class", "HardDrive"}, {"properties", properties}};
}

// A drive of a RAID set: its RAID property reads TRUE, it has no type.
Json RaidDrive(const char *location) {
  return {{"class", "HardDrive"},
          {"properties",
           {{"location", location},
            {"model", "Vek SAS HD600S"},
            {"version", "S0B1"},
            {"smart-status", "Verified"},
            {"is-raid-controlled", "TRUE"}}}};
}

// The base machine with these drives in place of its own and these drive
// test scripts; model and board changed when given.
e2e::fs::path DriveMachine(const std::string &base, const std::string &name, const char *model,
                           const char *board, const std::vector<Json> &drives,
                           const Json &scripts) {
  return e2e::DeriveMachine(base, name, [&](Json &fixture) {
    if (model) fixture["model"] = model;
    if (board) fixture["boardId"] = board;
    Json devices = Json::array();
    for (const Json &device : fixture["devices"])
      if (device["class"] != "HardDrive") devices.push_back(device);
    for (const Json &drive : drives) devices.push_back(drive);
    fixture["devices"] = devices;
    fixture["tests"]["HardDrive"] = scripts;
  });
}

// The driver's lines (package "Hard Drive") and the package's ("HardDrive"),
// as the in-process table writes them: "start <key>", or "<test name> <key>
// <source> <code> <verdict>" and " | <message>".
Lines DriveLines(const TeskRun &run) {
  Lines lines;
  std::istringstream in(e2e::DataLogText(run));
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 9 || (c[1] != "Hard Drive" && c[1] != "HardDrive")) continue;
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") lines.push_back("start " + c[4]);
    if (c[0] != "RESULT" || c.size() < 13) continue;
    std::string text = c[12] + " " + c[4] + " " + c[10] + " " + c[8] + " " + c[6];
    if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
    lines.push_back(text);
  }
  return lines;
}

// The driver's status texts, in the order the journal shows them.
Lines StatusTexts(const TeskRun &run) {
  Lines texts;
  for (const Json &e : e2e::Events(run, "gui.text")) {
    const std::string text = e.value("text", "");
    if (text.rfind("Testing Hard Drive", 0) == 0 || text.rfind("Checking for Hard Drive", 0) == 0)
      texts.push_back(text);
  }
  return texts;
}

// The colours of the drive pictures screen.txt shows.
Lines ScreenColours(const std::string &screen) {
  const std::regex line(
      R"re(PICT \S+ \S+ "Velto\.dmod\\\\Contents\\\\Resources\\\\hardDrive_\d+([a-z]+)\.bmp")re");
  Lines colours;
  for (std::sregex_iterator m(screen.begin(), screen.end(), line), end; m != end; ++m)
    colours.push_back((*m)[1]);
  return colours;
}

// A start that ends without a line: its package and test key.
struct Dropped {
  const char *package;
  const char *testKey;
};

struct Case {
  const char *name;
  e2e::fs::path machine;
  Lines status;
  Lines lines;
  const char *colour;
  std::vector<Dropped> dropped;
};

constexpr char kTqaModel[] = "Vek TSA 1E 2TB";  // 'T', 'S' and 'E' at 4, 5 and 9

TEST(DriveDriverE2e, EachMachineGivesItsDriveLinesStatusTextsAndPicture) {
  const Json noScripts = Json::object();
  const Json hanging = {{"20", {{"status", "0x80000015"}}}};
  const Case cases[] = {
      {"stale firmware on a drive-check board",
       DriveMachine("workstation", "drives-stale-firmware", "TarNex3,1", kDriveCheckBoard,
                    {Drive("Bay 1", "HDD", kTqaModel, "TQAABB90")}, noScripts),
       {"Testing Hard Drive."},
       {"start FTN1", "start ATN11",
        "Hard Drive Tests ATN11 App 11 Warning | Drive firmware needs updating.", "start TTN20",
        "Drive Status Check TTN20 Tesk 0 Passed", "start TTN21",
        "Drive Surface Scan TTN21 Tesk 0 Passed", "start TTN23",
        "Drive Cable Check TTN23 Tesk 0 Passed", "Hard Drive Tests FTN1 Aggregate 11 Warning"},
       "yellow",
       {}},
      {"ROM mode on a drive-check board",
       DriveMachine("workstation", "drives-rom-mode", "TarNex3,1", kDriveCheckBoard,
                    {Drive("Bay 1", "SSD", "SandForce SF-2281", "5.0.2"),
                     Drive("Bay 2", "HDD", kTqaModel, "TQAABB90")},
                    noScripts),
       {"Testing Hard Drives."},
       {"start FTN1", "start ATN10",
        "Hard Drive Tests ATN10 App 10 Failed | ROM Mode drive failure."},
       "red",
       {{"Hard Drive", "FTN1"}}},
      // The workstation's board is one on which a hung drive test is cut short.
      {"a hung drive test with two drives",
       DriveMachine("workstation", "drives-hung", nullptr, nullptr,
                    {Drive("Bay 1", "HDD", "Vek HDD HD1000C", "CC49"),
                     Drive("Bay 2", "SSD", "Vek SSD SM256E", "CXM09V1Q")},
                    hanging),
       {"Testing Hard Drives.", "Checking for Hard Drive presence."},
       {"start FTN1", "start TTN20", "Hard Drive Presence ATN1 App 00 Passed | noPassThruProtocol"},
       "green",
       {{"HardDrive", "TTN20"}}},
      // Behind SAS controllers too: the RAID text wins.
      {"RAID drives",
       DriveMachine("workstation", "drives-raid", nullptr, nullptr,
                    {RaidDrive("SAS Bay 1"), RaidDrive("SAS Bay 2")}, noScripts),
       {"Testing Hard Drives."},
       {"start FTN1",
        "Hard Drive Tests FTN1 Aggregate 10 Warning | SMART status cannot be tested. on "
        "RAID-controlled drives."},
       "yellow",
       {}},
      {"a server with one HDD",
       DriveMachine("desktop", "drives-server", "KovaMini5,2", kServerBoard,
                    {Drive("Bay 1", "HDD", "Vek HDD HD1000C", "CC49")}, noScripts),
       {"Testing Hard Drive."},
       {"start FTN1", "start TTN20", "Drive Status Check TTN20 Tesk 0 Passed", "start TTN21",
        "Drive Surface Scan TTN21 Tesk 0 Passed", "start TTN23",
        "Drive Cable Check TTN23 Tesk 0 Passed",
        "Hard Drive Presence ATN1 App 02 Warning | 2nd server hard drive not detected"},
       "yellow",
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TeskRun run = e2e::RunVelto(c.machine, c.machine.filename().string(), {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StatusTexts(run), c.status);
    EXPECT_EQ(DriveLines(run), c.lines);
    EXPECT_EQ(ScreenColours(run.screen), Lines{c.colour}) << run.screen;
    Lines dropped;
    for (const Dropped &d : c.dropped)
      for (const std::string &sequence : e2e::StartSequences(run, d.package, d.testKey))
        dropped.push_back(sequence);
    EXPECT_EQ(e2e::PairingFindings(run, c.name, dropped), "");
  }
}

}  // namespace
