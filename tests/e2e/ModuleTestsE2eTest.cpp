// The module test phase under tesk on the fixture machines: the logic-board
// picture first at the cursor's first cell and the SD board's beside it where
// the board has one, their detail windows made hidden with the verdict texts,
// and in the data log the logic board's start and verdict around the host
// tests of its packages, the captured controller-log lines and the
// replacement-bit line; every start report is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ToolTestSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;

struct ModulePicture {
  std::string file;  // the file name, after the Resources folder
  int x, y, width, height;
};

// The module pictures screen.txt shows, in screen order.
std::vector<ModulePicture> ModulePicturesOf(const std::string &screen) {
  static const std::regex line(
      R"re(PICT (\d+),(\d+) (\d+)x(\d+) "Velto\.dmod\\\\Contents\\\\Resources\\\\(\w+_(100|150|200)(green|yellow|red)\.bmp)")re");
  std::vector<ModulePicture> pictures;
  for (std::sregex_iterator m(screen.begin(), screen.end(), line), end; m != end; ++m)
    pictures.push_back(
        {(*m)[5], std::stoi((*m)[1]), std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4])});
  return pictures;
}

// The y of the title line along the screen's bottom.
int TitleLineY(const std::string &screen) {
  static const std::regex line(R"re(STAT \d+,(\d+) \d+x\d+ "Veltoscope )re");
  std::smatch m;
  return std::regex_search(screen, m, line) ? std::stoi(m[1]) : -1;
}

// The texts set on the controls inside the window titled title, which must
// have been made and hidden.
std::vector<std::string> HiddenWindowTexts(const TeskRun &run, const std::string &title) {
  uint64_t window = 0;
  for (const Json &e : e2e::Events(run, "gui.create"))
    if (e.value("kind", "") == "WIN_" && e.value("text", "") == title)
      window = e["control"].get<uint64_t>();
  if (!window) return {"no window " + title};
  std::vector<uint64_t> children;
  for (const Json &e : e2e::Events(run, "gui.create"))
    if (e.value("parent", uint64_t(0)) == window) children.push_back(e["control"].get<uint64_t>());
  bool hidden = false;
  for (const Json &e : e2e::Events(run, "gui.hide"))
    hidden = hidden || e.value("control", uint64_t(0)) == window;
  if (!hidden) return {"window " + title + " never hidden"};
  std::vector<std::string> texts;
  for (const Json &e : e2e::Events(run, "gui.text"))
    for (uint64_t child : children)
      if (e.value("control", uint64_t(0)) == child) texts.push_back(e.value("text", ""));
  return texts;
}

std::vector<std::string> LinesStartingWith(const std::string &log, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::string> &texts, const std::string &text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct MachineCase {
  const char *machine;
  int screenWidth;
  const char *logicBoardFile;
  const char *sdBoardFile;  // "" where the logic board has no SD board
  const char *verdictLabel;
  const char *aggregate;  // the verdict's status, code and source columns
  bool controllerLog;     // the machine scripts the controller-log tests
};
// clang-format off
const MachineCase kMachines[] = {
    {"portable",             1280, "logicBoard_150green.bmp",  "SDCard_150green.bmp",
     "Logic Board testing passed.", "Passed\tUnit_Int\t00\tUnit_String\tAggregate", true},
    {"desktop",              2560, "logicBoard_200green.bmp",  "SDCard_200green.bmp",
     "Logic Board testing passed.", "Passed\tUnit_Int\t00\tUnit_String\tAggregate", true},
    {"workstation",          1920, "logicBoard_200green.bmp",  "",
     "Logic Board testing passed.", "Passed\tUnit_Int\t00\tUnit_String\tAggregate", true},
    {"portable-hcu-warning", 1280, "logicBoard_150yellow.bmp", "SDCard_150green.bmp",
     "Logic Board warning.",        "Warning\tUnit_Int\t04\tUnit_String\tAggregate", false},
};
// clang-format on

TEST(ModuleTestsE2e, EachMachineShowsItsLogicBoardVerdictFirstAndLogsItsTests) {
  for (const MachineCase &c : kMachines) {
    SCOPED_TRACE(c.machine);
    TeskRun run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("modules-") + c.machine,
                                {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The pictures: the logic board's at the first cell, the SD board's
    // next, all inside the icon area left of the right-hand column and above
    // the title line.
    const std::vector<ModulePicture> pictures = ModulePicturesOf(run.screen);
    ASSERT_FALSE(pictures.empty()) << run.screen;
    EXPECT_EQ(pictures[0].file, c.logicBoardFile);
    EXPECT_EQ(pictures[0].x, 40);
    if (c.sdBoardFile[0]) {
      ASSERT_GE(pictures.size(), 2u) << run.screen;
      EXPECT_EQ(pictures[1].file, c.sdBoardFile);
      EXPECT_EQ(pictures[1].y, pictures[0].y);
      EXPECT_GT(pictures[1].x, pictures[0].x + pictures[0].width);
    } else {
      for (const ModulePicture &p : pictures)
        EXPECT_EQ(p.file.rfind("SDCard", 0), std::string::npos);
    }
    const int panelX = c.screenWidth - 681;
    const int titleLineY = TitleLineY(run.screen);
    ASSERT_GT(titleLineY, 0) << run.screen;
    for (const ModulePicture &p : pictures) {
      EXPECT_GE(p.x, 4) << p.file;
      EXPECT_GE(p.y, 24) << p.file;
      EXPECT_LE(p.x + p.width, panelX) << p.file;
      EXPECT_LE(p.y + p.height, titleLineY - 16) << p.file;
    }

    // The detail windows stay hidden and carry the verdicts.
    EXPECT_EQ(run.screen.find("WIN_"), std::string::npos) << run.screen;
    EXPECT_TRUE(Contains(HiddenWindowTexts(run, "Logic Board"), c.verdictLabel));
    if (c.sdBoardFile[0]) {
      EXPECT_TRUE(Contains(HiddenWindowTexts(run, "SD Board"), "SD Board detected."));
    }

    // The data log: the logic board's start and verdict around its tests.
    const std::string log = e2e::DataLogText(run);
    const auto starts = LinesStartingWith(log, "DATA\tLogic Board\t\tMLB\tFTN1\tStart_Ts_Local");
    const auto verdicts = LinesStartingWith(log, "RESULT\tLogic Board\t\tMLB\tFTN1\tUnit_String\t");
    ASSERT_EQ(starts.size(), 1u) << log;
    ASSERT_EQ(verdicts.size(), 1u) << log;
    EXPECT_NE(verdicts[0].find(c.aggregate), std::string::npos) << verdicts[0];
    EXPECT_NE(verdicts[0].find("Logic Board Test"), std::string::npos) << verdicts[0];
    EXPECT_LT(log.find(starts[0]), log.find(verdicts[0]));
    for (const char *test : {"RESULT\tBootROM\t0\t\tTTN2\t", "RESULT\tBootROM\t0\t\tTTN4\t",
                             "RESULT\tChipset\t0\t\tTTN4\t", "RESULT\tHCU\t0\t\tTTN1\t",
                             "RESULT\tHCU\t0\t\tTTN4\t", "RESULT\tHCU\t0\t\tTTN7\t"}) {
      const auto lines = LinesStartingWith(log, test);
      ASSERT_EQ(lines.size(), 1u) << test;
      EXPECT_GT(log.find(lines[0]), log.find(starts[0])) << test;
      EXPECT_LT(log.find(lines[0]), log.find(verdicts[0])) << test;
    }
    EXPECT_EQ(LinesStartingWith(log, "DATA\tDUMP\t").empty(), !c.controllerLog);
    EXPECT_EQ(log.find("TTN800"), std::string::npos);
    EXPECT_EQ(log.find("TTN801"), std::string::npos);
    EXPECT_NE(log.find("DATA\tMLB\t\tNVRAM\tMLB Replacement Bit\t"), std::string::npos);
    if (c.sdBoardFile[0]) {
      const auto sd = LinesStartingWith(log, "RESULT\tSD Board\t\tMLB\tATN1\tUnit_String\tPassed");
      EXPECT_EQ(sd.size(), 1u) << log;
    } else {
      EXPECT_EQ(log.find("SD Board"), std::string::npos);
    }
    // The workstation's SAS drives end their cable test without a line.
    EXPECT_EQ(e2e::PairingFindings(run, c.machine, e2e::StartSequences(run, "HardDrive", "TTN23")),
              "");
  }
}

TEST(ModuleTestsE2e, ASlaveControllerOfAnotherVersionGivesALogicBoardWarning) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable-hcu-warning"), "modules-hcu-warning",
                              {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = e2e::DataLogText(run);
  const auto verdicts = LinesStartingWith(log, "RESULT\tLogic Board\t\tMLB\tFTN1\tUnit_String\t");
  ASSERT_EQ(verdicts.size(), 1u) << log;
  EXPECT_NE(verdicts[0].find("Warning\tUnit_Int\t04\tUnit_String\tAggregate\tUnit_String\tLogic "
                             "Board Test\tUnit_String\tHCU detected a mismatched slave HCU "
                             "version issue. \t"),
            std::string::npos)
      << verdicts[0];
  EXPECT_TRUE(Contains(HiddenWindowTexts(run, "Logic Board"),
                       "HCU detected a mismatched slave HCU version issue. "));
}

}  // namespace
