// The live battery, adapter and fan windows under tesk, on the fixtures that
// script them. `portable-live-battery` opens the battery window once the run
// is done; its battery is taken out at 12 seconds and put back at 15 with
// more cycles and less capacity, its adapter reports 60 W from 18 to 21; the
// adapter window is opened while the adapter is too weak and the battery
// window again after it is right. `portable-live-fans` opens the fan window
// while the fans' speeds change each second from 12 on. The open window is
// refreshed once a virtual second, so every snapshot stands half a second
// after its change. Each snapshot's screen.txt gives the rows, pictures and
// plot; its screen.png the plot's colours, its marker and its labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "PictureFiles.h"
#include "ToolTestSupport.h"

namespace {

using e2e::TeskRun;
using Lines = std::vector<std::string>;

// ---- The snapshot's controls --------------------------------------------------------

// One control line of screen.txt: indent, kind, absolute place, size, text
// and the rest.
const std::regex kControlLine(R"re(^( *)(\w{4}) (-?\d+),(-?\d+) (\d+)x(\d+) "(.*)"(.*)$)re");

struct Shown {
  std::string kind;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text, rest;
  std::vector<Shown> children;
};

// The visible controls of a screen.txt as a tree under a root.
Shown ScreenTree(const std::string &screen) {
  Shown root;
  std::vector<std::pair<size_t, Shown *>> open = {{0, &root}};  // indent, control
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kControlLine)) continue;
    const size_t indent = m[1].length();
    while (open.size() > 1 && open.back().first >= indent) open.pop_back();
    Shown *parent = open.back().second;
    parent->children.push_back(
        {m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), m[7], m[8], {}});
    open.push_back({indent, &parent->children.back()});
  }
  return root;
}

Shown Snapshot(const TeskRun &run, const std::string &name) {
  return ScreenTree(e2e::FileText(run.outDir / ("screen-" + name + ".txt")));
}

std::string ScreenText(const TeskRun &run, const std::string &name) {
  return e2e::FileText(run.outDir / ("screen-" + name + ".txt"));
}

// The shown window of this title; kind "" when there is none.
Shown Window(const Shown &screen, const std::string &title) {
  for (const Shown &c : screen.children)
    if (c.kind == "WIN_" && c.text == title) return c;
  return {};
}

std::string Back(const Shown &c) {
  std::smatch back;
  return std::regex_search(c.rest, back, std::regex(R"( back=(\w{6}))")) ? back[1].str() : "";
}

bool IsMarker(const Shown &c) {
  return c.kind == "STAT" && c.text.find_first_not_of(' ') == std::string::npos && !Back(c).empty();
}

// The window's texts as rows: its own 'STAT' children top to bottom, each
// row its texts in quotes left to right; a row's marker stands one pixel
// below its label and shows as its blanks and colour.
Lines WindowRows(const Shown &window) {
  std::vector<const Shown *> texts;
  for (const Shown &c : window.children)
    if (c.kind == "STAT") texts.push_back(&c);
  auto rowY = [](const Shown *c) { return IsMarker(*c) ? c->y - 1 : c->y; };
  std::stable_sort(texts.begin(), texts.end(), [&](const Shown *a, const Shown *b) {
    return rowY(a) != rowY(b) ? rowY(a) < rowY(b) : a->x < b->x;
  });
  Lines rows;
  for (size_t i = 0; i < texts.size();) {
    std::string row;
    const int y = rowY(texts[i]);
    for (; i < texts.size() && rowY(texts[i]) == y; ++i) {
      if (!row.empty()) row += " ";
      row += "\"" + texts[i]->text + "\"";
      if (IsMarker(*texts[i])) row += " back=" + Back(*texts[i]);
    }
    rows.push_back(row);
  }
  return rows;
}

// The battery window's plot: its grey frame among the window's boxes.
Shown PlotFrame(const Shown &window) {
  for (const Shown &c : window.children)
    if (c.kind == "GRPB" && Back(c) == "F0F0F0") return c;
  return {};
}

// A control and its children, one line each, indented by depth: kind, place
// in its parent, size, text (a picture by its file name) and back colour.
void AddTree(const Shown &c, const Shown &parent, const std::string &indent, Lines *lines) {
  std::string line = indent + c.kind + " " + std::to_string(c.x - parent.x) + "," +
                     std::to_string(c.y - parent.y) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height);
  if (c.kind == "PICT")
    line += " " + c.text.substr(c.text.rfind('\\') + 1);
  else if (!c.text.empty())
    line += " \"" + c.text + "\"";
  if (!Back(c).empty()) line += " back=" + Back(c);
  lines->push_back(line);
  for (const Shown &child : c.children) AddTree(child, c, indent + "  ", lines);
}

Lines PlotLines(const Shown &window) {
  Lines lines;
  const Shown frame = PlotFrame(window);
  if (!frame.kind.empty()) AddTree(frame, window, "", &lines);
  return lines;
}

// ---- The battery window -------------------------------------------------------------

constexpr char kBatteryTitle[] = "Battery";
constexpr char kAdapterTitle[] = "Adapter";
constexpr char kGreen[] = "0FE80D";
constexpr char kRed[] = "FC0E0E";
constexpr char kYellow[] = "FFFF00";
constexpr char kUnderpowered[] =
    "Underpowered adapter detected.  If a correctly powered adapter is connected, run the "
    "Ampwick.";

// The battery rows with their values, in order.
Lines BatteryRows(const Lines &values) {
  static const char *const kLabels[] = {
      "Battery Serial Number:", "Percent Battery FCC:",        "Battery Self Status:",
      "Percent Full:",          "Full Charge Cycles:",         "Charger Connected:",
      "Battery Charging:",      "Battery Current (mA):",       "Instant Battery Current (mA):",
      "Battery Voltage  (mV):", "Full Charge Capacity (mAh):", "Battery Firmware Version:"};
  Lines rows;
  for (size_t i = 0; i < values.size() && i < std::size(kLabels); ++i)
    rows.push_back("\"" + std::string(kLabels[i]) + "\" \"" + values[i] + "\"");
  return rows;
}

Lines Joined(std::vector<Lines> parts) {
  Lines all;
  for (const Lines &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The plot's frame, panel, regions ("OK", plain green, "Replace Now",
// "Consumed") in these colours, the marker in the region of that number at
// that place in it, and the labels.
struct PlotShown {
  std::array<const char *, 4> backs;
  int markerRegion;
  int markerX, markerY;
};

Lines ExpectedPlot(int frameY, const PlotShown &p) {
  const char *const regions[] = {"STAT 0,0 240x206", "STAT 240,0 160x206", "GRPB 0,206 240x137",
                                 "GRPB 240,206 160x137"};
  Lines lines = {"GRPB 16," + std::to_string(frameY) + " 400x400 back=F0F0F0",
                 "  STAT 28,0 400x344"};
  for (int i = 0; i < 4; ++i) {
    lines.push_back("    " + std::string(regions[i]) + " back=" + p.backs[i]);
    if (i == p.markerRegion)
      lines.push_back("      PICT " + std::to_string(p.markerX) + "," + std::to_string(p.markerY) +
                      " 18x18 black.bmp");
  }
  lines.push_back("  STAT 0,6 400x28 \"" + std::string(37, ' ') + "OK\"");
  lines.push_back("  STAT 240,6 400x28");
  lines.push_back("  STAT 0,379 400x28 \"" + std::string(13, ' ') + "Replace Now\"");
  lines.push_back("  STAT 240,379 400x28 \"" + std::string(8, ' ') + "Consumed\"");
  return lines;
}

// A run of the battery fixture for each test, named after it: ctest runs
// the tests side by side.
class LiveBatteryE2e : public testing::Test {
 protected:
  void SetUp() override {
    run_ = e2e::RunVelto(e2e::FixtureMachine("portable-live-battery"),
                         std::string("live-battery-") +
                             testing::UnitTest::GetInstance()->current_test_info()->name(),
                         {"--until", "24"});
  }
  TeskRun run_;
};

// The first row, where the plot's frame stands too: a detail window's 82,
// 25 more for the battery's status line and 28 for its separator.
constexpr int kFirstRowY = 135;

// Values from the fixture: 7650 + 200 of 8440 mAh is 93 %, 6120 of 7650 is
// 80 % full, 214 cycles; put back 7300 + 200 of 8440 is 88.86 %, 6120 of
// 7300 is 83.8 % full, 340 cycles. Out, the nine live values are "n/a".
// clang-format off
const Lines kInValues = {"D862331A1B2C3D4E5", "93%", "Good", "80%", "214",
                         "TRUE (85W C0412345678)", "TRUE", "2150", "2150", "12350", "7650",
                         "0x0702"};
const Lines kOutValues = {"D862331A1B2C3D4E5", "n/a", "n/a", "n/a", "n/a",
                          "TRUE (85W C0412345678)", "n/a", "n/a", "n/a", "n/a", "n/a",
                          "0x0702"};
const Lines kBackValues = {"D862331A1B2C3D4E5", "88.86%", "Good", "83.8%", "340",
                           "TRUE (85W C0412345678)", "TRUE", "2150", "2150", "12350", "7300",
                           "0x0702"};
// clang-format on

Lines WithCharger(Lines values, const std::string &charger) {
  values[5] = charger;
  return values;
}

struct BatterySnapshot {
  const char *name;
  Lines pictures;  // battery and adapter pictures of the screen, in screen order
  Lines rows;      // WindowRows of the battery window
  PlotShown plot;
};

// The marker: the battery's 1000 design cycles stretch the x axis to 1100
// and move the split to 999 | 1000, so both points lie in "OK" (x scale
// 240 x 1000 / 999 = 240, y scale 206 x 1000 / 20 = 10300): 214 cycles at
// 93 % at 240 x 214 / 1000 = 51 and 10300 x (100 - 93) / 1000 = 72; 340
// cycles at 88 % at 240 x 340 / 1000 = 81 and 10300 x 12 / 1000 = 123.
const PlotShown kGreenPlotIn = {{kGreen, kGreen, kRed, kYellow}, 0, 51, 72};
const PlotShown kRedPlot = {{kRed, kRed, kRed, kRed}, 0, 51, 72};
const PlotShown kGreenPlotBack = {{kGreen, kGreen, kRed, kYellow}, 0, 81, 123};

// clang-format off
const BatterySnapshot kBatterySnapshots[] = {
    {"battery-in",
     {"battery_100green.bmp", "battery_150green.bmp", "adapter_150green.bmp"},
     Joined({{R"("Battery testing passed.")", R"("")", R"("")"}, BatteryRows(kInValues)}),
     kGreenPlotIn},
    // The battery taken out: red pictures and plot, the status line says so.
    {"battery-out",
     {"battery_100red.bmp", "battery_150red.bmp", "adapter_150green.bmp"},
     Joined({{R"("Battery testing passed.")", R"("")", R"("Update: No battery detected.")"},
             BatteryRows(kOutValues)}),
     kRedPlot},
    // Back: green again, the marker moved to the new cycles and capacity.
    {"battery-back",
     {"battery_100green.bmp", "battery_150green.bmp", "adapter_150green.bmp"},
     Joined({{R"("Battery testing passed.")", R"("")", R"("")"}, BatteryRows(kBackValues)}),
     kGreenPlotBack},
    // A 60 W adapter where 85 W are wanted.
    {"adapter-low",
     {"battery_100green.bmp", "battery_150green.bmp", "adapter_150yellow.bmp"},
     Joined({{R"("Battery testing passed.")", R"("")", "\"" + std::string(kUnderpowered) + "\""},
             BatteryRows(WithCharger(kBackValues, "TRUE (60W C0412345678)"))}),
     kGreenPlotBack},
    // The right adapter again, the battery window opened anew and refreshed.
    {"adapter-good",
     {"battery_100green.bmp", "battery_150green.bmp", "adapter_150green.bmp"},
     Joined({{R"("Battery testing passed.")", R"("")", R"("")"}, BatteryRows(kBackValues)}),
     kGreenPlotBack},
};
// clang-format on

TEST_F(LiveBatteryE2e, EachSnapshotShowsTheRowsPicturesAndPlotOfItsMoment) {
  ASSERT_EQ(run_.exitCode, 0) << run_.output;
  EXPECT_EQ(e2e::Events(run_, "input.snapshot").size(), 7u);
  EXPECT_EQ(e2e::Events(run_, "gui.deadHandle").size(), 0u);
  for (const BatterySnapshot &s : kBatterySnapshots) {
    SCOPED_TRACE(s.name);
    const Shown window = Window(Snapshot(run_, s.name), kBatteryTitle);
    ASSERT_EQ(window.kind, "WIN_");
    EXPECT_EQ(e2e::ScreenPictures(ScreenText(run_, s.name), "(battery|adapter)"), s.pictures);
    EXPECT_EQ(WindowRows(window), s.rows);
    EXPECT_EQ(PlotLines(window), ExpectedPlot(kFirstRowY, s.plot));
    // Every row stands right of the plot.
    const Shown frame = PlotFrame(window);
    for (const Shown &c : window.children) {
      if (c.kind == "STAT" && c.y >= frame.y) {
        EXPECT_GE(c.x, frame.x + frame.width) << c.text;
      }
    }
  }
}

// The adapter window opened while the adapter is too weak, then refreshed
// when the right one is back.
TEST_F(LiveBatteryE2e, TheAdapterWindowShowsTheWeakAdapterThenTheRightOne) {
  ASSERT_EQ(run_.exitCode, 0) << run_.output;
  struct Case {
    const char *name;
    Lines pictures;
    Lines rows;
  };
  // clang-format off
  const Case cases[] = {
      {"adapter-window-low",
       {"battery_150green.bmp", "adapter_100yellow.bmp", "adapter_150yellow.bmp"},
       {R"("Adapter check found an issue; please run the 'Ampwick' to verify.")",
        "\"" + std::string(kUnderpowered) + "\"",
        R"("Charger Wattage:" "60")", R"("Charger Serial Number:" "C0412345678")",
        R"("Charger Revision:" "0x1")"}},
      {"adapter-window-good",
       {"battery_150green.bmp", "adapter_100green.bmp", "adapter_150green.bmp"},
       {R"("Adapter detected.")", R"("")",
        R"("Charger Wattage:" "85")", R"("Charger Serial Number:" "C0412345678")",
        R"("Charger Revision:" "0x1")"}},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Shown screen = Snapshot(run_, c.name);
    ASSERT_EQ(Window(screen, kAdapterTitle).kind, "WIN_");
    EXPECT_EQ(Window(screen, kBatteryTitle).kind, "");
    EXPECT_EQ(e2e::ScreenPictures(ScreenText(run_, c.name), "(battery|adapter)"), c.pictures);
    EXPECT_EQ(WindowRows(Window(screen, kAdapterTitle)), c.rows);
  }
}

// ---- The plot in screen.png ---------------------------------------------------------

// A rectangle of the screen enlarged three times, on a margin of its
// top-left colour, for the OCR engine.
emu::Picture Enlarged(const emu::Picture &screen, int x, int y, int width, int height) {
  constexpr int kScale = 3, kMargin = 16;
  emu::Picture out(width * kScale + 2 * kMargin, height * kScale + 2 * kMargin, screen.at(x, y));
  for (int py = 0; py < height * kScale; ++py)
    for (int px = 0; px < width * kScale; ++px)
      out.at(px + kMargin, py + kMargin) = screen.at(x + px / kScale, y + py / kScale);
  return out;
}

// One line of text as tesseract reads it from a rectangle of the screen.
std::string ReadLine(const emu::Picture &screen, int x, int y, int width, int height,
                     const e2e::fs::path &file) {
  if (!emu::WritePng(file, Enlarged(screen, x, y, width, height))) return "";
  std::string text =
      testing_support::RunCommand("tesseract '" + file.string() + "' - --psm 7 -l eng 2>/dev/null");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

TEST_F(LiveBatteryE2e, ThePictureShowsTheRegionColoursTheMarkerAndTheLabels) {
  ASSERT_EQ(run_.exitCode, 0) << run_.output;
  ASSERT_EQ(std::system("command -v tesseract >/dev/null"), 0)
      << "tesseract is missing: install the Debian packages tesseract-ocr and tesseract-ocr-eng";
  // The region centres in the panel, which starts 28 pixels into the frame.
  const int centres[4][2] = {{120, 103}, {320, 103}, {120, 274}, {320, 274}};
  const int regionOrigins[4][2] = {{0, 0}, {240, 0}, {0, 206}, {240, 206}};
  constexpr int kPanelX = 28, kMarkerMiddle = 9;
  for (const BatterySnapshot &s : kBatterySnapshots) {
    SCOPED_TRACE(s.name);
    const Shown frame = PlotFrame(Window(Snapshot(run_, s.name), kBatteryTitle));
    ASSERT_EQ(frame.kind, "GRPB");
    emu::Picture screen;
    ASSERT_TRUE(emu::ReadPng(run_.outDir / ("screen-" + std::string(s.name) + ".png"), &screen));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Hex(screen.at(frame.x + kPanelX + centres[i][0], frame.y + centres[i][1])),
                s.plot.backs[i])
          << "region " << i;
    const int *origin = regionOrigins[s.plot.markerRegion];
    EXPECT_EQ(Hex(screen.at(frame.x + kPanelX + origin[0] + s.plot.markerX + kMarkerMiddle,
                            frame.y + origin[1] + s.plot.markerY + kMarkerMiddle)),
              "000000");
    // The labels above and below the regions.
    const e2e::fs::path dir = e2e::ScratchDir(std::string("live-battery-ocr-") + s.name);
    const std::string above = ReadLine(screen, frame.x, frame.y + 6, 400, 28, dir / "above.png");
    const std::string below = ReadLine(screen, frame.x, frame.y + 379, 400, 21, dir / "below.png");
    EXPECT_NE(above.find("OK"), std::string::npos) << above;
    EXPECT_NE(below.find("Replace Now"), std::string::npos) << below;
    EXPECT_NE(below.find("Consumed"), std::string::npos) << below;
  }
}

// ---- The fan window -----------------------------------------------------------------

TEST(LiveFansE2e, TheFanWindowFollowsTheSpeedsSecondBySecond) {
  const TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("portable-live-fans"), "live-fans", {"--until", "15"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::Events(run, "gui.deadHandle").size(), 0u);
  struct Case {
    const char *name;
    const char *left, *right;
  };
  // The right fan's read fails from 14 on: it keeps the speed last read.
  const Case cases[] = {{"fans-first", "2000", "1998"},
                        {"fans-second", "2480", "2210"},
                        {"fans-third", "3120", "2905"},
                        {"fans-fourth", "2760", "2905"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Lines expected = {R"("Fan (motor) testing failed.")",
                            R"("")",
                            R"("Number Of Fans: 2")",
                            R"("Location\n-----------" "Speed (RPM)\n----------------")",
                            std::string(R"("Left Side" ")") + c.left + "\"",
                            std::string(R"("     " back=FC0E0E "Right Side" ")") + c.right + "\""};
    EXPECT_EQ(WindowRows(Window(Snapshot(run, c.name), "Fan (motor)")), expected);
  }
}

}  // namespace
