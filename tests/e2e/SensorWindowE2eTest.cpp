// The sensor window under tesk. One run per default machine: once the run
// is done (the Restart button shows) the script clicks the sensor picture
// and takes a snapshot as the window shows, then one before and one after
// the fixture's reading change at 60 seconds. The snapshots hold the kind
// boxes with their rows and markers; the data log holds the window's DATA
// lines after the sensor tests and before the sensors' aggregate verdict,
// and the refresh adds none. A portable whose battery is out from 30 to 45
// seconds shows its battery cells "n/a" while it is out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
constexpr char kTitle[] = "Sensors";

std::string Resource(const std::string &file) { return kResources + file; }

// ---- The snapshot -----------------------------------------------------------------

// One control line of screen.txt: indent, kind, absolute place, size, text
// and the rest.
const std::regex kControlLine(R"re(^( *)(\w{4}) (-?\d+),(-?\d+) (\d+)x(\d+) "(.*)"(.*)$)re");

struct Shown {
  std::string kind;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text, rest;
  std::vector<Shown> children;
};

// The visible window titled kTitle in a snapshot, with its controls as a
// tree; kind "" when the window is not shown.
Shown SensorWindow(const std::string &screen) {
  Shown window;
  std::vector<std::pair<size_t, Shown *>> open;  // indent, control
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kControlLine)) continue;
    const size_t indent = m[1].length();
    Shown c{m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), m[7], m[8],
            {}};
    if (open.empty()) {
      if (c.kind != "WIN_" || c.text != kTitle) continue;
      window = c;
      open.push_back({indent, &window});
      continue;
    }
    while (!open.empty() && open.back().first >= indent) open.pop_back();
    if (open.empty()) break;
    Shown *parent = open.back().second;
    parent->children.push_back(c);
    open.push_back({indent, &parent->children.back()});
  }
  return window;
}

bool IsMarker(const Shown &c) {
  return c.kind == "STAT" && c.text.find_first_not_of(' ') == std::string::npos &&
         c.rest.find(" back=") != std::string::npos;
}

// A control as a row shows it: its text in quotes, a kind other than 'STAT'
// in front and a back colour behind.
std::string Item(const Shown &c) {
  std::string item = "\"" + c.text + "\"";
  if (c.kind != "STAT") item = c.kind + " " + item;
  std::smatch back;
  if (std::regex_search(c.rest, back, std::regex(R"( back=(\w{6}))")))
    item += " back=" + back[1].str();
  return item;
}

// A kind box: its title, then its rows top to bottom, indented, each its
// markers, label and value left to right. A marker stands one pixel below
// its row's label.
void AddBox(const Shown &box, Lines *lines) {
  lines->push_back("GRPB \"" + box.text + "\"");
  std::vector<const Shown *> controls;
  for (const Shown &c : box.children) controls.push_back(&c);
  auto rowY = [](const Shown *c) { return IsMarker(*c) ? c->y - 1 : c->y; };
  std::stable_sort(controls.begin(), controls.end(), [&](const Shown *a, const Shown *b) {
    return rowY(a) != rowY(b) ? rowY(a) < rowY(b) : a->x < b->x;
  });
  for (size_t i = 0; i < controls.size();) {
    std::string row = " ";
    const int y = rowY(controls[i]);
    for (; i < controls.size() && rowY(controls[i]) == y; ++i) row += " " + Item(*controls[i]);
    lines->push_back(row);
  }
}

// The window's controls in screen order: a box that holds rows as AddBox
// gives it, a scroll area as "SCR_ flags=..." followed by its boxes, every
// other control as Item gives it (a button's ring and its button one after
// the other). Empty when the window is not shown.
Lines WindowLines(const Shown &window) {
  Lines lines;
  std::function<void(const std::vector<Shown> &)> add = [&](const std::vector<Shown> &controls) {
    for (const Shown &c : controls) {
      if (c.kind == "GRPB" && !c.children.empty()) {
        AddBox(c, &lines);
      } else if (c.kind == "SCR_") {
        std::smatch flags;
        std::regex_search(c.rest, flags, std::regex(R"( flags=(0x\w{8}))"));
        lines.push_back("SCR_ flags=" + flags[1].str());
        add(c.children);
      } else {
        lines.push_back(Item(c));
        add(c.children);
      }
    }
  };
  add(window.children);
  return lines;
}

Lines Snapshot(const TeskRun &run, const std::string &name) {
  return WindowLines(SensorWindow(e2e::FileText(run.outDir / ("screen-" + name + ".txt"))));
}

// Every kind box stands inside the window above its OK button; in a scroll
// area, the boxes flow sideways from its left edge and stand inside it from
// top to bottom, and the area stands inside the window above the button.
std::string MisplacedBoxes(const Shown &window) {
  const Shown *ok = nullptr, *area = nullptr;
  std::vector<const Shown *> boxes;
  for (const Shown &c : window.children) {
    if (c.kind == "BTTN") ok = &c;
    if (c.kind == "SCR_") area = &c;
    if (c.kind == "GRPB" && !c.children.empty()) boxes.push_back(&c);
  }
  if (!ok) return "no OK button";
  const int floor = ok->y;
  std::string found;
  auto inside = [&](const Shown &c, bool sideways, const Shown &in, int bottom) {
    const bool fits = c.x >= in.x && (sideways || c.x + c.width <= in.x + in.width) &&
                      c.y >= in.y && c.y + c.height <= bottom;
    if (!fits)
      found += c.kind + " \"" + c.text + "\" at " + std::to_string(c.x) + "," +
               std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
               std::to_string(c.height) + "; ";
  };
  for (const Shown *box : boxes) inside(*box, false, window, floor);
  if (area) {
    inside(*area, false, window, floor);
    for (const Shown &box : area->children) inside(box, true, *area, area->y + area->height);
  }
  return found;
}

// ---- The data log -------------------------------------------------------------------

// The sensor lines of the log from the last sensor-test verdict before the
// aggregate verdict to the end of the log: a RESULT line as "RESULT
// <location> <key> <status>", one of the window's DATA lines as its key and
// values, a row line (eleven pairs or twelve) as its key, verdict, value
// shown and class, and " Unexpected" when it has the twelfth pair.
Lines WindowLogLines(const std::string &log) {
  Lines lines;
  size_t lastTest = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    Lines c = testing_support::TabColumns(line);
    while (!c.empty() && c.back().empty()) c.pop_back();
    if (c.size() < 7 || (c[1] != "Sensor" && c[1] != "Sensors")) continue;
    if (c[0] == "RESULT") {
      if (c[4] != "FTN1") lastTest = lines.size();
      lines.push_back("RESULT " + c[3] + " " + c[4] + " " + c[6]);
    } else if (c[0] == "DATA" && c[2].empty() && c[3] == "MLB" && c[5] != "Start_Ts_Local" &&
               c.size() > 8) {
      std::string text = c[4];
      if (c.size() >= 27 && c[5] == "Unit_String") {
        text += " " + c[6] + " " + c[8] + " " + c[26];
        if (c.size() > 28) text += " " + c[28];
      } else {
        for (size_t i = 6; i < c.size(); i += 2) text += " " + c[i];
      }
      lines.push_back(text);
    }
  }
  return Lines(lines.begin() + std::ptrdiff_t(std::min(lastTest, lines.size())), lines.end());
}

// The log's DATA lines of the window in full, columns joined by "|".
Lines WindowDataLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    Lines c = testing_support::TabColumns(line);
    while (!c.empty() && c.back().empty()) c.pop_back();
    if (c.size() < 9 || c[0] != "DATA" || c[1] != "Sensor" || !c[2].empty() || c[3] != "MLB")
      continue;
    std::string text = c[0];
    for (size_t i = 1; i < c.size(); ++i) text += "|" + c[i];
    lines.push_back(text);
  }
  return lines;
}

// ---- The runs -------------------------------------------------------------------------

Json Click(const std::string &picture) {
  Json click = {{"click", {{"text", Resource(picture)}, {"kind", "PICT"}}}};
  click["after"] = {{"shown", Resource("Restart_up.bmp")}, {"kind", "PICT"}};
  return click;
}

Json SnapshotAt(double at, const std::string &name) { return {{"at", at}, {"snapshot", name}}; }

// Opens the window once the run is done, then takes the snapshots.
TeskRun RunWithScript(const std::string &machine, const std::string &picture, const Json &later,
                      const std::string &until) {
  const std::string name = "sensor-window-" + machine;
  Json script = Json::array(
      {Click(picture), {{"after", {{"shown", kTitle}, {"kind", "WIN_"}}}, {"snapshot", "opened"}}});
  for (const Json &entry : later) script.push_back(entry);
  const e2e::fs::path dir =
      e2e::DeriveMachine(machine, name, [&](Json &fixture) { fixture["input"] = script; });
  return e2e::RunVelto(dir, name, {"--until", until});
}

struct Case {
  const char *machine;
  const char *picture;  // the sensor picture clicked
  Lines window;         // as WindowLines gives it
  // The row the reading change at 60 seconds rewrites, before and after.
  std::string rowBefore, rowAfter;
  Lines log;        // as WindowLogLines gives it
  Lines dataLines;  // some of the window's DATA lines in full
};

// The window's frame: the small picture, the verdict lines, the separator.
Lines Frame(const char *picture, const Lines &verdict) {
  // screen.txt shows each backslash of the path doubled.
  Lines lines = {std::string(R"(PICT "Velto.dmod\\Contents\\Resources\\)") + picture + "\""};
  lines.insert(lines.end(), verdict.begin(), verdict.end());
  lines.push_back("GRPB \"\"");
  return lines;
}

Lines Joined(std::vector<Lines> parts) {
  Lines all;
  for (const Lines &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The OK button made again after the tests, and its ring.
const Lines kOkButton = {R"(BTTN "XX")", R"(BTTN "OK")"};
// The markers: red for a missing or failed row, yellow for an unexpected one
// and, once, in the window beside the verdict.
constexpr char kMissingMarker[] = R"("     " back=FC0E0E)";
constexpr char kWindowMarker[] = R"("     " back=FFFF00)";

// Values and labels from the fixtures: the labels are the hardware list's
// places of each key on the machine's board; readings are shown without
// the trailing zeros of their fraction ("2.40" is "2.4").
// clang-format off
const Case kCases[] = {
    // Every sensor expected, "IZBL" ignored. The power box would pass the OK
    // button: the window grows to hold it. Boxes are listed by their top.
    {"portable", "sensor_150green.bmp",
     Joined({Frame("sensor_100green.bmp", {R"("Sensor testing passed.")", R"("")"}),
             {R"("Number Of Sensors: 19")",
              R"(GRPB "")",
              R"(  "Ambient Light Value 0:" "296")",
              R"(  "Lid Switch:" "0")",
              R"(  "Motion Sensor X Axis:" "2")",
              R"(  "Drive Bay 0 Offset:" "12")",
              "GRPB \"Current (A)\"",
              R"(  "CPU 0 Vcore VTT:" "3.21")",
              R"(  "DC In 0 Rail:" "2.15")",
              R"(  "Battery 0 Rail:" "2.15")",
              "GRPB \"Voltage (V)\"",
              R"(  "CPU 0 Core:" "1.05")",
              R"(  "DC in Rail 0:" "16.45")",
              "GRPB \"Temperature (C)\"",
              R"(  "CPU Proximity Center:" "48")",
              R"(  "CPU Die:" "53")",
              R"(  "Integrated Graphics Proximity:" "46")",
              R"(  "Battery Enclosure Center:" "31")",
              R"(  "Battery Cell Left:" "31")",
              R"(  "Battery Cell Right:" "30")",
              R"(  "Enclosure Base 0 Proximity:" "29")",
              R"(  "CPU Digital Thermal Sensor:" "55")",
              "GRPB \"Power (A)\"",
              R"(  "CPU 0 Core:" "12.4")",
              R"(  "DC In Total:" "35.4")"},
             kOkButton}),
     R"(  "CPU Proximity Center:" "48")", R"(  "CPU Proximity Center:" "52")",
     {"RESULT ALV0 ATN1 Passed",
      "Number Of Sensors 19 1 0 0 8 0 0 2 0 3 0 0 2 0 0",
      "Ignored Sensors 20 0 0 0",
      "ALV0 Passed 296 0", "MSLD Passed 0 0", "MO_X Passed 2 0", "TH0O Passed 12 0",
      "TC0P Passed 48 0", "TC0D Passed 53 0", "TG0P Passed 46 0", "TB0T Passed 31 0",
      "TB1T Passed 31 0", "TB2T Passed 30 0", "Ts0P Passed 29 0", "mDTS0 Passed 55 0",
      "PC0C Passed 12.4 0", "PDTR Passed 35.4 0",
      "IC0R Passed 3.21 0", "ID0R Passed 2.15 0", "IB0R Passed 2.15 0",
      "VC0C Passed 1.05 0", "VD0R Passed 16.45 0",
      "RESULT MLB FTN1 Passed"},
     // The light sensor's description does not begin with the misc box's
     // kind word, the lid switch's does; "TH0O" is no temperature reading.
     {"DATA|Sensor||MLB|ALV0|Unit_String|Passed|Unit_LUX|296|Unit_n/a|n/a|Unit_String|"
      "Photometer (ALV0) -- Ambient Light Value 0|Unit_String|Photometer|Unit_LUX|n/a|"
      "Unit_String|Low Limit|Unit_LUX|n/a|Unit_String|High Limit|Unit_LUX|n/a|Unit_Int|0",
      "DATA|Sensor||MLB|MSLD|Unit_String|Passed|Unit_n/a|0|Unit_n/a|n/a|Unit_String|"
      "(MSLD) -- Lid Switch|Unit_String|Misc|Unit_n/a|n/a|Unit_String|Low Limit|Unit_n/a|n/a|"
      "Unit_String|High Limit|Unit_n/a|n/a|Unit_Int|0",
      "DATA|Sensor||MLB|TH0O|Unit_String|Passed|Unit_n/a|12|Unit_n/a|n/a|Unit_String|"
      "(TH0O) -- Drive Bay 0 Offset|Unit_String|Temperature|Unit_n/a|n/a|Unit_String|Low Limit|"
      "Unit_n/a|0|Unit_String|High Limit|Unit_n/a|60|Unit_Int|0",
      "DATA|Sensor||MLB|IB0R|Unit_String|Passed|Unit_A|2.15|Unit_n/a|n/a|Unit_String|"
      "(IB0R) -- Battery 0 Rail|Unit_String|Current|Unit_A|n/a|Unit_String|Low Limit|Unit_A|-8|"
      "Unit_String|High Limit|Unit_A|8|Unit_Int|0"}},
    // "TO0P" is missing (a red marker) and "F0Ac" unexpected (a yellow one,
    // and the window's marker); the sensor without a location is no row.
    // The power box would pass the OK button: the window grows again.
    {"desktop", "sensor_200red.bmp",
     Joined({Frame("sensor_100red.bmp",
                   {R"("Sensors testing failed.")", kWindowMarker,
                    R"("Missing and unexpected sensor(s) detected. Sensor limit tests passed.")"}),
             {R"("Number Of Sensors: 10")",
              R"(GRPB "")",
              R"(  "Ambient Light Left:" "188")",
              R"(  "     " back=FFFF00 "F0Ac:" "1300")",
              "GRPB \"Current (A)\"",
              R"(  "CPU 0 Vcore VTT:" "4.8")",
              "GRPB \"Voltage (V)\"",
              R"(  "CPU 0 Core:" "1.02")",
              "GRPB \"Temperature (C)\"",
              std::string("  ") + kMissingMarker + R"( "Optical Drive 0 Proximity:" "Missing")",
              R"(  "CPU Proximity:" "44")",
              R"(  "GPU Die:" "52")",
              R"(  "Drive Bay 0 Proximity:" "38")",
              R"(  "LCD Panel 0 Proximity:" "35")",
              R"(  "Ambient 0 Proximity:" "24")",
              "GRPB \"Power (A)\"",
              R"(  "CPU 0 Rail:" "28.7")"},
             kOkButton}),
     R"(  "CPU Proximity:" "44")", R"(  "CPU Proximity:" "47")",
     {"RESULT ALSL ATN1 Passed",
      "Number Of Sensors 10 1 0 1 5 1 0 1 0 1 0 0 1 0 0",
      "Ignored Sensors 10 0 0 0",
      "ALSL Passed 188 0", "F0Ac Passed 1300 0", "TO0P Failed Missing 8",
      "TC0P Passed 44 0", "TG0D Passed 52 0", "TH0P Passed 38 0", "TL0P Passed 35 0",
      "TA0P Passed 24 0", "PC0R Passed 28.7 0", "IC0R Passed 4.8 0", "VC0C Passed 1.02 0",
      "RESULT MLB FTN1 Failed"},
     // A missing row writes its texts as strings; a key without a
     // description stands for it.
     {"DATA|Sensor||MLB|TO0P|Unit_String|Failed|Unit_String|Missing|Unit_n/a|n/a|Unit_String|"
      "(TO0P) -- Optical Drive 0 Proximity|Unit_String|n/a|Unit_String|n/a|Unit_String|"
      "Low Limit|Unit_String|n/a|Unit_String|High Limit|Unit_String|n/a|Unit_Int|8",
      "DATA|Sensor||MLB|F0Ac|Unit_String|Passed|Unit_n/a|1300|Unit_n/a|n/a|Unit_String|F0Ac|"
      "Unit_String|Misc|Unit_n/a|n/a|Unit_String|Low Limit|Unit_n/a|n/a|Unit_String|High Limit|"
      "Unit_n/a|n/a|Unit_Int|0"}},
    // "TC1D" is unexpected; "TN0D" cannot be read and fails its test (a red
    // marker, its reading and its failed value); "TPCD" and "mDTS0" make no
    // rows. The boxes stand in two columns.
    {"workstation", "sensor_200red.bmp",
     Joined({Frame("sensor_100red.bmp",
                   {R"("Sensors testing failed.")", kWindowMarker,
                    R"("Unexpected sensor(s) detected. ")"}),
             {R"("Number Of Sensors: 40")",
              R"(GRPB "")",
              R"(  "Drive Bay 0 Offset Filtered:" "16")",
              "GRPB \"Current (A)\"",
              R"(  "CPU 0 Core:" "48.1")",
              R"(  "CPU A Core:" "42.5")",
              R"(  "CPU B Core:" "40.2")",
              R"(  "CPU 1 Core:" "47.3")",
              R"(  "Platform Controller Hub 0 Core:" "2.4")",
              R"(  "DC In 0 Rail:" "28.4")",
              R"(  "Optical Drive 0 Rail:" "0.35")",
              "GRPB \"Temperature (C)\"",
              R"(  "     " back=FFFF00 "TC1D:" "50")",
              R"(  "CPU Die:" "51")",
              std::string("  ") + kMissingMarker + R"( "Platform Controller Hub 0 Die:" "Can't read")",
              R"(  "Ambient 0 Proximity:" "22")",
              R"(  "CPU A Heatsink:" "48")",
              R"(  "CPU A Die:" "55")",
              R"(  "CPU B Heatsink:" "46")",
              R"(  "CPU B Die:" "53")",
              R"(  "Memory Riser A Proximity:" "41")",
              R"(  "Memory Riser A Slot 2 Proximity:" "42")",
              R"(  "Memory Riser A Slot 3 Proximity:" "42")",
              R"(  "Memory Riser A Slot 4 Proximity:" "40")",
              R"(  "Memory 8 Proximity:" "39")",
              R"(  "Memory 9 Proximity:" "40")",
              R"(  "Memory A Proximity:" "39")",
              R"(  "Platform Controller Hub 0 Heatsink:" "52")",
              R"(  "Platform Controller Hub 0 Core:" "58")",
              R"(  "Platform Controller Hub 0 Proximity:" "47")",
              R"(  "Drive Bay 1 Proximity:" "33")",
              R"(  "Drive Bay 2 Proximity:" "32")",
              R"(  "Drive Bay 3 Proximity:" "31")",
              R"(  "Power Supply Secondary 0 Core:" "44")",
              R"(  "Power Supply Secondary 1 Core:" "43")",
              R"(  "Power Supply Secondary 0 Proximity:" "38")",
              "GRPB \"Voltage (V)\"",
              R"(  "CPU 0 Core:" "1.21")",
              R"(  "CPU A Core:" "1.2")",
              R"(  "CPU B Core:" "1.19")",
              R"(  "Platform Controller Hub 0 Core:" "1.1")",
              R"(  "DC in Rail 0:" "12.05")",
              "GRPB \"Power (A)\"",
              R"(  "CPU 0 Core:" "61.2")",
              R"(  "CPU 1 Core:" "58.4")",
              R"(  "CPU 2 Core:" "57.9")"},
             kOkButton}),
     R"(  "CPU Die:" "51")", R"(  "CPU Die:" "54")",
     {"RESULT IO0R TTN42 Passed",
      "Number Of Sensors 40 1 0 0 24 0 1 3 0 7 0 0 5 0 0",
      "Ignored Sensors 40 0 0 0",
      "TH0o Passed 16 0",
      "TC1D Passed 50 0", "TC0D Passed 51 0", "TN0D Failed Can't read 5", "TA0P Passed 22 0",
      "TCAH Passed 48 0", "TCAD Passed 55 0", "TCBH Passed 46 0", "TCBD Passed 53 0",
      "TM0P Passed 41 0", "TM1P Passed 42 0", "TM2P Passed 42 0", "TM3P Passed 40 0",
      "TM8P Passed 39 0", "TM9P Passed 40 0", "TMAP Passed 39 0", "TN0H Passed 52 0",
      "TN0C Passed 58 0", "TN0P Passed 47 0", "TH1P Passed 33 0", "TH2P Passed 32 0",
      "TH3P Passed 31 0", "Tp0C Passed 44 0", "Tp1C Passed 43 0", "Tp0P Passed 38 0",
      "PC0C Passed 61.2 0", "PC1C Passed 58.4 0", "PC2C Passed 57.9 0",
      "IC0C Passed 48.1 0", "ICAC Passed 42.5 0", "ICBC Passed 40.2 0", "IC1C Passed 47.3 0",
      "IN0C Passed 2.4 0", "ID0R Passed 28.4 0", "IO0R Passed 0.35 0",
      "VC0C Passed 1.21 0", "VCAC Passed 1.2 0", "VCBC Passed 1.19 0", "VN0C Passed 1.1 0",
      "VD0R Passed 12.05 0",
      "RESULT MLB FTN1 Failed"},
     {"DATA|Sensor||MLB|TN0D|Unit_String|Failed|Unit_C|Can't read|Unit_n/a|n/a|Unit_String|"
      "(TN0D) -- Platform Controller Hub 0 Die|Unit_String|Temperature|Unit_C|80000007|"
      "Unit_String|Low Limit|Unit_C|10|Unit_String|High Limit|Unit_C|100|Unit_Int|5",
      "DATA|Sensor||MLB|TC1D|Unit_String|Passed|Unit_C|50|Unit_n/a|n/a|Unit_String|TC1D|"
      "Unit_String|Temperature|Unit_C|n/a|Unit_String|Low Limit|Unit_C|10|Unit_String|"
      "High Limit|Unit_C|105|Unit_Int|0",
      "DATA|Sensor||MLB|TH0o|Unit_String|Passed|Unit_n/a|16|Unit_n/a|n/a|Unit_String|"
      "(TH0o) -- Drive Bay 0 Offset Filtered|Unit_String|Temperature|Unit_n/a|n/a|"
      "Unit_String|Low Limit|Unit_n/a|0|Unit_String|High Limit|Unit_n/a|60|Unit_Int|0"}},
};
// clang-format on

// lines with the one row from replaced by to.
Lines WithRow(Lines lines, const std::string &from, const std::string &to) {
  std::replace(lines.begin(), lines.end(), from, to);
  return lines;
}

bool Holds(const Lines &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SensorWindowE2e : public testing::TestWithParam<Case> {};

// One run per machine checks it all: the snapshots, the boxes' places and
// the data log.
TEST_P(SensorWindowE2e, TheWindowShowsItsBoxesAndRowsLogsItsLinesOnceAndRefreshesItsRows) {
  const Case &c = GetParam();
  const TeskRun run =
      RunWithScript(c.machine, c.picture,
                    Json::array({SnapshotAt(59.5, "before"), SnapshotAt(61.5, "after")}), "63");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::Events(run, "input.snapshot").size(), 3u);
  EXPECT_EQ(e2e::Events(run, "gui.deadHandle").size(), 0u);

  EXPECT_EQ(Snapshot(run, "opened"), c.window);
  EXPECT_EQ(Snapshot(run, "before"), c.window);
  ASSERT_TRUE(Holds(c.window, c.rowBefore)) << c.rowBefore;
  EXPECT_EQ(Snapshot(run, "after"), WithRow(c.window, c.rowBefore, c.rowAfter));
  const Shown window = SensorWindow(e2e::FileText(run.outDir / "screen-opened.txt"));
  EXPECT_EQ(MisplacedBoxes(window), "");

  const std::string log = e2e::DataLogText(run);
  EXPECT_EQ(WindowLogLines(log), c.log);
  const Lines data = WindowDataLines(log);
  for (const std::string &line : c.dataLines) EXPECT_TRUE(Holds(data, line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Machines, SensorWindowE2e, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.machine);
                         });

// The battery is out from 30 to 45 seconds while the window is open: its
// cells' sensors cannot be read and show "n/a", the enclosure sensor keeps
// its reading; once it is back every row shows its reading again. No DATA
// line is added. The battery module's pictures are not on the screen under
// tesk yet, so the switch itself shows nothing here.
TEST(SensorWindowE2eBattery, ABatteryTakenOutShowsItsCellsNotAvailableUntilItIsBack) {
  const TeskRun run =
      RunWithScript("portable-battery-removed", "sensor_150green.bmp",
                    Json::array({SnapshotAt(29.5, "before"), SnapshotAt(31.5, "out"),
                                 SnapshotAt(44.5, "still-out"), SnapshotAt(46.5, "back")}),
                    "48");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::Events(run, "gui.deadHandle").size(), 0u);
  const Case &portable = kCases[0];
  const Lines out = WithRow(
      WithRow(portable.window, R"(  "Battery Cell Left:" "31")", R"(  "Battery Cell Left:" "n/a")"),
      R"(  "Battery Cell Right:" "30")", R"(  "Battery Cell Right:" "n/a")");
  EXPECT_EQ(Snapshot(run, "before"), portable.window);
  EXPECT_EQ(Snapshot(run, "out"), out);
  EXPECT_EQ(Snapshot(run, "still-out"), out);
  EXPECT_EQ(Snapshot(run, "back"), portable.window);
  EXPECT_EQ(WindowLogLines(e2e::DataLogText(run)), portable.log);
}

}  // namespace
