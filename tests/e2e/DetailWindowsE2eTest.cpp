// The detail windows under tesk on the three default machines. One run per
// machine: once the run is done (the Restart button shows) the script clicks
// the logic-board picture, the fan picture, the hardware panel and the
// firmware panel, and takes a snapshot as each window shows. The snapshots
// hold each window's rows; the data log holds each window's DATA lines after
// its module's test results and before its module's aggregate verdict.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;
using Lines = std::vector<std::string>;

// In memory the separators are single backslashes, which is the form the script's "text"
// conditions use. The expected PICT rows in kCases are raw strings with two backslashes each, as
// the snapshot files write them, so this constant can't be used to build those rows.
constexpr char kResources[] = "Velto.dmod\\Contents\\Resources\\";

std::string Resource(const std::string &file) { return kResources + file; }

// The four windows, each opened by a click on its picture or panel.
struct Window {
  // Names the script's snapshot step and, through Snapshot(), the file read back: "fans" becomes
  // screen-fans.txt.
  const char *snapshot;
  // The exact window title. The script waits for it before taking the snapshot, and WindowRows
  // uses it to pick the window out of the screen, so a wrong title breaks both.
  const char *title;
};
// These four constants are shared by the script and the checks, which keeps the snapshot written
// and the snapshot read under one name.
constexpr Window kLogicBoard = {"logic-board", "Logic Board"};
constexpr Window kFans = {"fans", "Fan (motor)"};
constexpr Window kHardware = {"hardware", "Hardware Specifications"};
constexpr Window kFirmware = {"firmware", "Firmware Specifications"};

// kCases fills this struct by position. The six row and line lists have the same type, so two of
// them in the wrong order still compile and only show up as failed comparisons. Keep the order of
// the members and of the initialisers in step.
struct Case {
  // Names the fixture to derive from, and also the run's output and the test instance, so it has
  // to differ from case to case.
  const char *machine;
  // The files clicked: the two module pictures and the hardware panel.
  const char *logicBoardPicture;
  // The file name carries the size and colour shown on the main screen, so it depends on the
  // machine and on the fan verdict: the portable's fan test fails and its picture is
  // fanMotor_150red.bmp, while the desktop's passes and shows fanMotor_200green.bmp. The window
  // opened by the click shows the 100 size of the same colour.
  const char *fanPicture;
  // Differs between machines: LargeHWSpec3.bmp on the portable, LargeHWSpec2.bmp on the other two.
  const char *hardwarePanel;
  // Each window's rows, as WindowRows gives them.
  Lines logicBoardRows;
  // The first row holds the window's place and size. The window is centred on the screen and grows
  // by 36 for each fan: two fans give 600x282 at 340,259 on the 1280x800 portable (340 + 300 =
  // 640, 259 + 141 = 400), three give a height of 318 and four give 354. Adding a fan to a fixture
  // therefore changes this row as well as the fan's own.
  Lines fanRows;
  // The serial number is expected twice: as a row of Code39 pictures, one for each character
  // between a star at either end, and as plain text. A changed serial number in a fixture has to
  // be changed in both rows.
  Lines hardwareRows;
  // The Boot ROM and HCU versions must agree with those in logicBoardRows. On the desktop the Boot
  // ROM row starts with the warning picture, which goes with the Warning verdict of the ATN100
  // line in its log.
  Lines firmwareRows;
  // The modules' lines, as ModuleLines gives them.
  Lines logicBoardLog;
  // Opens with the ATN1 result and closes with the aggregate FTN1, with the motor results and then
  // the window's DATA lines between them. On the portable the second fan reads 1998 against a
  // limit of 2000, so it gets a "Low Limit Failure" line instead of a "Speed" line, and both its
  // motor result and the aggregate are Failed.
  Lines fanLog;
};

// The nested braces build a JSON object with one "click" member, whose value is an object with
// "text" and "kind". Taking a pair of braces away can turn it into an array, so keep the nesting
// when adding members.
Json Click(const std::string &file) {
  return {{"click", {{"text", Resource(file)}, {"kind", "PICT"}}}};
}

// The "after" condition holds the step back until a window with this title is shown, so the
// snapshot can't be taken between the click and the opening of the window.
Json SnapshotOf(const Window &window) {
  return {{"after", {{"shown", window.title}, {"kind", "WIN_"}}}, {"snapshot", window.snapshot}};
}

// Waits for the run's end, then opens the four windows in turn.
Json Script(const Case &c) {
  // The first step alone carries both a condition and a click. The later clicks need no condition
  // of their own, because each stands behind the snapshot of the window before it and that step
  // already waits.
  Json first = Click(c.logicBoardPicture);
  // The Restart button's picture marks the end of the run. Without this condition the click could
  // come while tests are still running, when the module pictures need not have their final names
  // yet.
  first["after"] = {{"shown", Resource("Restart_up.bmp")}, {"kind", "PICT"}};
  // The order of the eight steps matters: each click is followed by the snapshot of the window it
  // opens, and the next click replaces that window. The firmware panel's picture has the same name
  // on the three machines, so it is written here and not kept in Case.
  return Json::array({first, SnapshotOf(kLogicBoard), Click(c.fanPicture), SnapshotOf(kFans),
                      Click(c.hardwarePanel), SnapshotOf(kHardware), Click("FirmwareSpec.bmp"),
                      SnapshotOf(kFirmware)});
}

// The script is stored in a derived copy of the machine's fixture, so the default fixtures stay
// without it and other tests can go on using them. The same name serves the derived machine and
// the run, for example "detail-windows-portable", which keeps the three runs apart.
TeskRun RunWithScript(const Case &c) {
  const std::string name = std::string("detail-windows-") + c.machine;
  // Assigning "input" replaces a script the fixture may already have and does not add to it.
  const e2e::fs::path machine =
      e2e::DeriveMachine(c.machine, name, [&](Json &fixture) { fixture["input"] = Script(c); });
  // The script only starts once the tests are done, so the limit has to cover the tests and the
  // four windows after them. A limit that is too short shows up as fewer than four snapshots.
  return e2e::RunVelto(machine, name, {"--until", "30"});
}

// The path has to follow the name given in SnapshotOf: kLogicBoard is read from
// screen-logic-board.txt in the run's output folder.
std::string Snapshot(const TeskRun &run, const Window &window) {
  return e2e::FileText(run.outDir / (std::string("screen-") + window.snapshot + ".txt"));
}

// The data log's RESULT lines of the given packages and its DATA lines of the
// given components that are not starts, in log order: the columns up to the
// key joined by "|", then the status of a RESULT line or the unit and value
// pairs of a DATA line (empty columns at the end left out).
Lines ModuleLines(const std::string &log, const Lines &resultPackages,
                  const Lines &dataComponents) {
  // Compares whole words, so "Logic Board" does not match a longer name that contains it.
  auto among = [](const std::string &word, const Lines &words) {
    for (const std::string &w : words)
      if (w == word) return true;
    return false;
  };
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    // The highest fixed column read below is c[6], the status of a RESULT line, so a line needs
    // seven columns. Shorter lines are passed over before anything is indexed.
    if (c.size() < 7) continue;
    std::string text;
    // A start is a DATA line with "Start_Ts_Local" in its unit column, c[5]. Those lines are
    // dropped in the other branch, so the expected lists need no start times.
    if (c[0] == "RESULT" && among(c[1], resultPackages)) {
      // Column 5 is left out on purpose of the comparison, so the text goes from the code in c[4]
      // straight to the status in c[6]: "RESULT|Motor|1|Right side|TTN40|Failed". Empty columns
      // stay as empty places, as in "RESULT|Fan||MLB|ATN1|Passed".
      text = "RESULT|" + c[1] + "|" + c[2] + "|" + c[3] + "|" + c[4] + "|" + c[6];
    } else if (c[0] == "DATA" && c[5] != "Start_Ts_Local" && among(c[1], dataComponents)) {
      // Works back from the end over the empty columns that pad the line. It stops at 5, so the
      // category, the component and the key stay even when no value follows. Only the tail is cut:
      // empty columns in the middle are kept. A unit with an empty value ends at the unit, which
      // is why the chipset's version is expected as "DATA|Logic
      // Board|0|chipSet|Version|Unit_String".
      size_t end = c.size();
      while (end > 5 && c[end - 1].empty()) --end;
      text = "DATA";
      for (size_t i = 1; i < end; ++i) text += "|" + c[i];
    } else {
      continue;
    }
    // Both kinds of line go into one list in log order. Comparing that list shows where the DATA
    // lines stand among the results, which two separate lists could not show.
    lines.push_back(text);
  }
  return lines;
}

// The logic-board module's packages and the components its window writes.
const Lines kLogicBoardPackages = {"Logic Board", "BootROM", "Thunderbolt",
                                   "Chipset",     "HCU",     "SD Board"};
// Shorter than the list of packages, because the other packages are followed through their RESULT
// lines alone. DATA lines of a component not named here never reach the comparison. On a machine
// without a card reader the "SD Board" entry simply matches nothing.
const Lines kLogicBoardComponents = {"Logic Board", "SD Board"};
// Each fan's own result is logged under "Motor", while the first result and the aggregate are
// logged under "Fan". Both are needed to see the module from start to end.
const Lines kFanPackages = {"Fan", "Motor"};
// The fan window's DATA lines are all under "Fan", so a "Motor" DATA line would not be compared.
const Lines kFanComponents = {"Fan"};

// Fan rows and lines are labelled with the hardware list's description of
// the fan's location ("Left side" is "Left Side", "CPU-MEM" the expected
// "CPU_MEM", "Between CPU and memory").
// clang-format off
const Case kCases[] = {
    {"portable", "logicBoard_150green.bmp", "fanMotor_150red.bmp", "LargeHWSpec3.bmp",
     {"WIN_ 290,170 700x460",
      R"(PICT "Velto.dmod\\Contents\\Resources\\logicBoard_100green.bmp")",
      R"("Logic Board testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Processor Vendor:" "GenuineIntel")",
      R"("Processor Model:" "quad-core Intel Core i7")",
      R"r("Processor Speed (GHz):" "2.6 (Turbo Boost up to 3.6GHz)")r",
      R"("Logic Board Serial Number:" "C0241330ABCDE1234")",
      R"("MLB Config (EEE/EEEE):" "DE12")",
      R"("System Serial Number:" "VK0123456789")",
      R"("Boot ROM Version:" "FR91.0154.B08")",
      R"("HCU Version:" "2.3f36")",
      R"("SD Board Model:" "Card Reader")",
      R"("SD Board Firmware Version:" "3.00")",
      R"("SD Board Serial Number:" "000000000820")",
      // The frame's OK button, and the one made again after the drivers.
      R"(BTTN "" BTTN "")", R"(BTTN "OK" BTTN "OK")"},
     {"WIN_ 340,259 600x282",
      R"(PICT "Velto.dmod\\Contents\\Resources\\fanMotor_100red.bmp")",
      R"("Fan (motor) testing failed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Fans: 2")",
      R"("Location\n-----------" "Speed (RPM)\n----------------")",
      R"("Left Side" "2000")",
      R"("Right Side" "1998")",
      R"("     " back=FC0E0E)",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 190,200 900x400",
      R"(GRPB "" back=FFFFFF)",
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_V.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_K.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_0.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_1.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_2.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_3.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_4.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_5.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_6.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_7.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_8.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_9.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp")",
      R"("System Serial Number:" "VK0123456789")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 390,250 500x300",
      R"("Boot ROM Version:" "FR91.0154.B08")",
      R"("HCU Version:")",
      R"("2.3f36")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"RESULT|BootROM||FR91.88Z.0154.B08|ATN100|Passed",
      "RESULT|Logic Board||MLB|ATN2|Passed",
      "RESULT|BootROM|0||TTN2|Passed",
      "RESULT|BootROM|0||TTN4|Passed",
      "RESULT|Thunderbolt|||FTN0|Warning",
      "RESULT|Chipset|0||TTN4|Passed",
      "RESULT|HCU|0||TTN1|Passed",
      "RESULT|HCU|0||TTN4|Passed",
      "RESULT|HCU|0||TTN7|Passed",
      // The logic-board window's lines and its SD board's, then the SD board's own.
      "DATA|Logic Board||MLB|System Volume|Unit_String|Active|Unit_Int|80",
      "DATA|Logic Board||MLB|Service Bit|Unit_Int|1|Unit_Int|0",
      "DATA|Logic Board||MLB|Thunderbolt|Unit_Int|0",
      "DATA|Logic Board||MLB|Server Bit|Unit_Int|0",
      "DATA|Logic Board||MLB|Sheltra Name|Unit_String|Folvane Pro (15-inch, Mid 2012)|Unit_String|DE12|Unit_String|Vek-94C1A0E37B25D6F8|Unit_Int|2600|Unit_Int|260",
      "DATA|Logic Board||MLB|MLB Config|Unit_String|DE12|Unit_String|C0241330ABCDE1234|Unit_String|1280x800",
      "DATA|Logic Board||MLB|System Serial Number|Unit_String|VK0123456789",
      "DATA|Logic Board||MLB|Boot ROM Version|Unit_String|FR91.88Z.0154.B08|Unit_String|FR91.0154.B08",
      "DATA|Logic Board||MLB|HCU Version|Unit_String|2.3f36",
      "DATA|Logic Board||MLB|Dorvane Model|Unit_String|FolvaneRix9,1",
      "DATA|Logic Board||MLB|Dorvane Board-ID|Unit_String|Vek-94C1A0E37B25D6F8|Unit_String|Vek-94C1A0E37B25D6F8",
      "DATA|Logic Board||MLB|Processor Vendor|Unit_String|GenuineIntel",
      "DATA|Logic Board||MLB|Processor Model|Unit_String|quad-core Intel Core i7|Unit_Int|58|Unit_Int|2|Unit_Int|8|Unit_String|0x306A9|Unit_String|Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz|Unit_Int|1|Unit_Int|4",
      "DATA|Logic Board||MLB|Speed|Unit_GHz|2.6 (Turbo Boost up to 3.6GHz)|Unit_MHz|2600|Unit_MHz+|260",
      "DATA|Logic Board|0|chipSet|Vendor|Unit_String|0x8086",
      "DATA|Logic Board|0|chipSet|Revision ID|Unit_String|0x04",
      "DATA|Logic Board|0|chipSet|Name|Unit_String|PCH-7",
      "DATA|Logic Board|0|chipSet|Version|Unit_String",
      "DATA|SD Board|0|MLB|Model|Unit_String|Card Reader",
      "DATA|SD Board|0|MLB|Firmware Version|Unit_String|3.00",
      "DATA|SD Board|0|MLB|Serial Number|Unit_String|000000000820",
      "DATA|SD Board|0|Card|Model|Unit_String|Card Reader",
      "DATA|SD Board|0|Card|Firmware Version|Unit_String|3.00",
      "DATA|SD Board|0|Card|Serial Number|Unit_String|000000000820",
      "RESULT|SD Board||MLB|ATN1|Passed",
      "RESULT|Logic Board||MLB|FTN1|Passed"},
     {"RESULT|Fan||MLB|ATN1|Passed",
      "RESULT|Motor|0|Left side|TTN40|Passed",
      "RESULT|Motor|1|Right side|TTN40|Failed",
      "DATA|Fan||MLB|Number Of Fans|Unit_Int|2",
      "DATA|Fan|0|MLB|Speed|Unit_RPM|2000|Unit_String|Left Side",
      "DATA|Fan|1|MLB|Low Limit Failure|Unit_RPM|1998|Unit_String|Right Side|Unit_RPM|1998|"
      "Unit_RPM|2000",
      "RESULT|Fan||MLB|FTN1|Failed"}},
    {"desktop", "logicBoard_200green.bmp", "fanMotor_200green.bmp", "LargeHWSpec2.bmp",
     {"WIN_ 930,490 700x460",
      R"(PICT "Velto.dmod\\Contents\\Resources\\logicBoard_100green.bmp")",
      R"("Logic Board testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Processor Vendor:" "GenuineIntel")",
      R"("Processor Model:" "Intel Core i7")",
      R"("Processor Speed (GHz):" "3.5")",
      R"("Logic Board Serial Number:" "C0331460ZFG1H2J3K")",
      R"("MLB Config (EEE/EEEE):" "1H2J")",
      R"("System Serial Number:" "VK3140D4F61A")",
      R"("Boot ROM Version:" "KV142.0118.B03")",
      R"("HCU Version:" "2.13f15")",
      R"("SD Board Model:" "Card Reader")",
      R"("SD Board Firmware Version:" "3.00")",
      R"("SD Board Serial Number:" "000000000821")",
      R"(BTTN "" BTTN "")", R"(BTTN "OK" BTTN "OK")"},
     {"WIN_ 980,561 600x318",
      R"(PICT "Velto.dmod\\Contents\\Resources\\fanMotor_100green.bmp")",
      R"("Fan (motor) testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Fans: 3")",
      R"("Location\n-----------" "Speed (RPM)\n----------------")",
      R"("Hard Drive" "1100")",
      R"("Optical Drive" "1200")",
      R"("CPU" "1300")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 830,520 900x400",
      R"(GRPB "" back=FFFFFF)",
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_V.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_K.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_3.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_1.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_4.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_0.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_D.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_4.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_F.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_6.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_1.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_A.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp")",
      R"("System Serial Number:" "VK3140D4F61A")",
      R"(BTTN "")", R"(BTTN "OK")"},
     // The boot ROM is older than the board's minimum: the warning icon and
     // the lines 22 pixels to the right.
     {"WIN_ 1030,570 500x300",
      R"(PICT "Velto.dmod\\Contents\\Resources\\warning.bmp" "Boot ROM Version:" "KV142.0118.B03")",
      R"("HCU Version:")",
      R"("2.13f15")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"RESULT|BootROM||KV142.88Z.0118.B03|ATN100|Warning",
      "RESULT|Logic Board||MLB|ATN2|Passed",
      "RESULT|BootROM|0||TTN2|Passed",
      "RESULT|BootROM|0||TTN4|Passed",
      "RESULT|Thunderbolt|||FTN0|Warning",
      "RESULT|Chipset|0||TTN4|Passed",
      "RESULT|HCU|0||TTN1|Passed",
      "RESULT|HCU|0||TTN4|Passed",
      "RESULT|HCU|0||TTN7|Passed",
      "DATA|Logic Board||MLB|System Volume|Unit_String|Low|Unit_Int|64",
      "DATA|Logic Board||MLB|Service Bit|Unit_Int|1|Unit_Int|0",
      "DATA|Logic Board||MLB|Thunderbolt|Unit_Int|0",
      "DATA|Logic Board||MLB|Server Bit|Unit_Int|0",
      "DATA|Logic Board||MLB|Sheltra Name|Unit_String|Kova (27-inch, Late 2013)|Unit_String|1H2J|Unit_String|Vek-2B7D4F61A08C3E95|Unit_Int|3500|Unit_Int|350",
      "DATA|Logic Board||MLB|MLB Config|Unit_String|1H2J|Unit_String|C0331460ZFG1H2J3K|Unit_String|2560x1440",
      "DATA|Logic Board||MLB|System Serial Number|Unit_String|VK3140D4F61A",
      "DATA|Logic Board||MLB|Boot ROM Version|Unit_String|KV142.88Z.0118.B03|Unit_String|KV142.0118.B03",
      "DATA|Logic Board||MLB|HCU Version|Unit_String|2.13f15",
      "DATA|Logic Board||MLB|Dorvane Model|Unit_String|Kova14,2",
      "DATA|Logic Board||MLB|Dorvane Board-ID|Unit_String|Vek-2B7D4F61A08C3E95|Unit_String|Vek-2B7D4F61A08C3E95",
      "DATA|Logic Board||MLB|Processor Vendor|Unit_String|GenuineIntel",
      "DATA|Logic Board||MLB|Processor Model|Unit_String|Intel Core i7|Unit_Int|60|Unit_Int|2|Unit_Int|8|Unit_String|0x306C3|Unit_String|Intel(R) Core(TM) i7-4771 CPU @ 3.50GHz|Unit_Int|1|Unit_Int|4",
      "DATA|Logic Board||MLB|Speed|Unit_GHz|3.5|Unit_MHz|3500|Unit_MHz+|350",
      "DATA|Logic Board|0|chipSet|Vendor|Unit_String|0x8086",
      "DATA|Logic Board|0|chipSet|Revision ID|Unit_String|0x05",
      "DATA|Logic Board|0|chipSet|Name|Unit_String|PCH-8",
      "DATA|Logic Board|0|chipSet|Version|Unit_String",
      "DATA|SD Board|0|MLB|Model|Unit_String|Card Reader",
      "DATA|SD Board|0|MLB|Firmware Version|Unit_String|3.00",
      "DATA|SD Board|0|MLB|Serial Number|Unit_String|000000000821",
      "DATA|SD Board|0|Card|Model|Unit_String|Card Reader",
      "DATA|SD Board|0|Card|Firmware Version|Unit_String|3.00",
      "DATA|SD Board|0|Card|Serial Number|Unit_String|000000000821",
      "RESULT|SD Board||MLB|ATN1|Passed",
      "RESULT|Logic Board||MLB|FTN1|Passed"},
     {"RESULT|Fan||MLB|ATN1|Passed",
      "RESULT|Motor|0|HDD|TTN40|Passed",
      "RESULT|Motor|1|ODD|TTN40|Passed",
      "RESULT|Motor|2|CPU|TTN40|Passed",
      "DATA|Fan||MLB|Number Of Fans|Unit_Int|3",
      "DATA|Fan|0|MLB|Speed|Unit_RPM|1100|Unit_String|Hard Drive",
      "DATA|Fan|1|MLB|Speed|Unit_RPM|1200|Unit_String|Optical Drive",
      "DATA|Fan|2|MLB|Speed|Unit_RPM|1300|Unit_String|CPU",
      "RESULT|Fan||MLB|FTN1|Passed"}},
    // No SD card reader: the logic-board window has no SD rows and, until
    // the logic board's own lines, writes no DATA line.
    {"workstation", "logicBoard_200green.bmp", "fanMotor_200green.bmp", "LargeHWSpec2.bmp",
     {"WIN_ 610,435 700x330",
      R"(PICT "Velto.dmod\\Contents\\Resources\\logicBoard_100green.bmp")",
      R"("Logic Board testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Processor Vendor:" "GenuineIntel")",
      R"r("Processor Model:" "6-Core Intel Xeon (2)")r",
      R"("Processor Speed (GHz):" "3.33")",
      R"("Logic Board Serial Number:" "C0723510WKJ7L8M9N")",
      R"("MLB Config (EEE/EEEE):" "7L8M")",
      R"("System Serial Number:" "VK51C9A3D7F0")",
      // Without the SD rows the window is 330 high: the OK buttons (y 267)
      // stand above the last two rows.
      R"(BTTN "" BTTN "")", R"(BTTN "OK" BTTN "OK")",
      R"("Boot ROM Version:" "TN51.007F.B03")",
      R"("HCU Version:" "1.39f11")"},
     {"WIN_ 660,423 600x354",
      R"(PICT "Velto.dmod\\Contents\\Resources\\fanMotor_100green.bmp")",
      R"("Fan (motor) testing passed.")",
      R"("")",
      R"(GRPB "")",
      R"("Number Of Fans: 4")",
      R"("Location\n-----------" "Speed (RPM)\n----------------")",
      R"("Between CPU and memory" "800")",
      R"("I/O" "820")",
      R"("Exhaust" "600")",
      R"("Power Supply" "610")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 510,400 900x400",
      R"(GRPB "" back=FFFFFF)",
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_V.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_K.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_5.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_1.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_C.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_9.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_A.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_3.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_D.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_7.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_F.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_0.bmp" )"
      R"(PICT "Velto.dmod\\Contents\\Resources\\Code39_36_star.bmp")",
      R"("System Serial Number:" "VK51C9A3D7F0")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"WIN_ 710,450 500x300",
      R"("Boot ROM Version:" "TN51.007F.B03")",
      R"("HCU Version:")",
      R"("1.39f11")",
      R"(BTTN "")", R"(BTTN "OK")"},
     {"RESULT|Logic Board||MLB|ATN2|Passed",
      "RESULT|BootROM|0||TTN2|Passed",
      "RESULT|BootROM|0||TTN4|Passed",
      "RESULT|Chipset|0||TTN4|Passed",
      "RESULT|HCU|0||TTN1|Passed",
      "RESULT|HCU|0||TTN4|Passed",
      "RESULT|HCU|0||TTN7|Passed",
      "DATA|Logic Board||MLB|System Volume|Unit_String|No audio detected|Unit_Int|8000000e",
      "DATA|Logic Board||MLB|Service Bit|Unit_Int|1|Unit_Int|0",
      "DATA|Logic Board||MLB|Thunderbolt|Unit_Int|0",
      "DATA|Logic Board||MLB|Server Bit|Unit_Int|0",
      "DATA|Logic Board||MLB|Sheltra Name|Unit_String|TarNex (Mid 2012)|Unit_String|7L8M|Unit_String|Vek-2A2BED27A584D21B|Unit_Int|3330|Unit_Int|333",
      "DATA|Logic Board||MLB|MLB Config|Unit_String|7L8M|Unit_String|C0723510WKJ7L8M9N|Unit_String|1920x1200",
      "DATA|Logic Board||MLB|System Serial Number|Unit_String|VK51C9A3D7F0",
      "DATA|Logic Board||MLB|Boot ROM Version|Unit_String|TN51.88Z.007F.B03|Unit_String|TN51.007F.B03",
      "DATA|Logic Board||MLB|HCU Version|Unit_String|1.39f11",
      "DATA|Logic Board||MLB|Dorvane Model|Unit_String|TarNex5,1",
      "DATA|Logic Board||MLB|Dorvane Board-ID|Unit_String|Vek-2A2BED27A584D21B|Unit_String|Vek-E51C9A3D7F0B2468",
      "DATA|Logic Board||MLB|Processor Vendor|Unit_String|GenuineIntel",
      "DATA|Logic Board||MLB|Processor Model|Unit_String|6-Core Intel Xeon (2)|Unit_Int|44|Unit_Int|2|Unit_Int|12|Unit_String|0x206C2|Unit_String|Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz|Unit_Int|2|Unit_Int|6",
      "DATA|Logic Board||MLB|Speed|Unit_GHz|3.33|Unit_MHz|3330|Unit_MHz+|333",
      "DATA|Logic Board|0|chipSet|Vendor|Unit_String|0x8086",
      "DATA|Logic Board|0|chipSet|Revision ID|Unit_String|0x22",
      "DATA|Logic Board|0|chipSet|Name|Unit_String|X58",
      "DATA|Logic Board|0|chipSet|Version|Unit_String",
      "RESULT|Logic Board||MLB|FTN1|Passed"},
     {"RESULT|Fan||MLB|ATN1|Passed",
      "RESULT|Motor|0|CPU-MEM|TTN40|Passed",
      "RESULT|Motor|1|IO|TTN40|Passed",
      "RESULT|Motor|2|EXHAUST|TTN40|Passed",
      "RESULT|Motor|3|PS|TTN40|Passed",
      "DATA|Fan||MLB|Number Of Fans|Unit_Int|4",
      "DATA|Fan|0|MLB|Speed|Unit_RPM|800|Unit_String|Between CPU and memory",
      "DATA|Fan|1|MLB|Speed|Unit_RPM|820|Unit_String|I/O",
      "DATA|Fan|2|MLB|Speed|Unit_RPM|600|Unit_String|Exhaust",
      "DATA|Fan|3|MLB|Speed|Unit_RPM|610|Unit_String|Power Supply",
      "RESULT|Fan||MLB|FTN1|Passed"}},
};
// clang-format on

class DetailWindowsE2e : public testing::TestWithParam<Case> {};

// One run per machine checks both: the snapshots and the data log.
TEST_P(DetailWindowsE2e, EachWindowShowsItsRowsAndLogsItsLinesInsideItsModule) {
  const Case &c = GetParam();
  // The machine is run once and the checks below share its output, as each run goes through the
  // whole set of tests before the script begins.
  const TeskRun run = RunWithScript(c);
  // Stops here on a failed run, since the snapshots and the log read below could not be relied on.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // One snapshot per window. A smaller number means the script got stuck waiting for a window,
  // which helps to tell a window that never opened from one with wrong rows. The test goes on
  // after a mismatch, so the row checks still show which window it was.
  EXPECT_EQ(e2e::Events(run, "input.snapshot").size(), 4u);
  // The rows include the window's place and size, so a change of layout fails here as well as a
  // change of text. With the card reader's three rows the window is 700x460, and without them
  // 700x330. The OK button appears twice in its row because it is made twice.
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kLogicBoard), kLogicBoard.title), c.logicBoardRows);
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kFans), kFans.title), c.fanRows);
  // The barcode is compared picture by picture in one row, so a wrong, missing or swapped
  // character fails it.
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kHardware), kHardware.title), c.hardwareRows);
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kFirmware), kFirmware.title), c.firmwareRows);
  // A click closes the window opened before it.
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kFans), kLogicBoard.title), Lines{});
  // The older window's title is looked up in the later window's snapshot and must give no rows.
  // The row checks above have to pass as well for this to mean much, since they prove that the
  // snapshot holds the window that replaced it.
  EXPECT_EQ(e2e::WindowRows(Snapshot(run, kFirmware), kHardware.title), Lines{});

  // One log serves both modules. ModuleLines picks out the lines of one at a time, so lines of
  // other modules written in between don't disturb either comparison.
  const std::string log = e2e::DataLogText(run);
  // The list has to end with the FTN1 result of "Logic Board", after the window's DATA lines.
  // Where there is a card reader, its values come twice, first with "MLB" and then with "Card" in
  // the location column, and its ATN1 result stands between them and the aggregate.
  EXPECT_EQ(ModuleLines(log, kLogicBoardPackages, kLogicBoardComponents), c.logicBoardLog);
  // The fan number in the third column ties a motor result to its DATA line: number 1 on the
  // portable is "Right side" in the RESULT line and "Right Side" in the DATA line. The two
  // spellings come from different sources and must not be made the same in the expected lines.
  EXPECT_EQ(ModuleLines(log, kFanPackages, kFanComponents), c.fanLog);
}

// Adding an entry to kCases is enough to get another test.
INSTANTIATE_TEST_SUITE_P(Machines, DetailWindowsE2e, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                           // Puts the machine's name in the test's name instead of an index.
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants each name once, so a fixture name with a hyphen would have to
                           // be changed before it is returned.
                           return std::string(info.param.machine);
                         });

}  // namespace
