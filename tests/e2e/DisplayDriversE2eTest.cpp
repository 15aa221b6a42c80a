// The display and camera drivers under tesk: on the fixture machines and on a
// portable whose one display is external with the lid closed. Each machine
// gives the drivers' status texts in the journal, their lines and the display
// packages' in the data log, and the colour of their pictures on the screen.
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

constexpr char kDisplayStatus[] = "Checking for Internal Display presence.";
constexpr char kCameraStatus[] = "Checking for Camera presence.";

bool IsDriverPackage(const std::string &package) {
  return package == "Display" || package == "DisplayPort" || package == "DisplayTimingController" ||
         package == "Camera";
}

// The lines of the display and camera packages, in order: "start <package>
// <location> <key>" and "<verdict> <test name> <location> <code>" with " |
// <message>" when there is one; "-" for an empty location. The log writes a
// code without its "a:" or "i:".
Lines DriverLines(const std::string &log) {
  Lines lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const Lines c = testing_support::TabColumns(line);
    if (c.size() < 7 || !IsDriverPackage(c[1])) continue;
    const std::string location = c[3].empty() ? "-" : c[3];
    if (c[0] == "DATA" && c[5] == "Start_Ts_Local") {
      lines.push_back("start " + c[1] + " " + location + " " + c[4]);
    } else if (c[0] == "RESULT" && c.size() > 12) {
      std::string text = c[6] + " " + c[12] + " " + location + " " + c[8];
      if (c.size() > 14 && c[13] == "Unit_String") text += " | " + c[14];
      lines.push_back(text);
    }
  }
  return lines;
}

// The drivers' texts among those the status line showed, in order.
Lines StatusTexts(const TeskRun &run) {
  Lines texts;
  for (const Json &e : e2e::Events(run, "gui.text")) {
    const std::string text = e.value("text", "");
    if (text == kDisplayStatus || text == kCameraStatus) texts.push_back(text);
  }
  return texts;
}

// The internal display's packages, each test passing, and the verdicts after
// them.
Lines PassingDisplayLines(const std::string &verdict) {
  return {"start Display - ATN1",
          "start Display internal TTN61",
          "Passed Display Check internal 0",
          "start Display internal TTN10",
          "Passed Display Pattern Check internal 0",
          "start DisplayPort internal TTN63",
          "Passed Display Port Check internal 0",
          "start DisplayTimingController internal TTN64",
          "Passed Display Timing Controller Check internal 0",
          verdict,
          "start Camera - ATN1",
          "Passed Camera Presence - 00"};
}

const Lines kBothStatusTexts = {kDisplayStatus, kCameraStatus};

// A portable (on a clamshell board) whose only display is external, with the
// lid closed.
e2e::fs::path ClosedPortableWithExternalDisplay() {
  return e2e::DeriveMachine("portable", "display-closed-external", [](Json &fixture) {
    for (Json &device : fixture["devices"])
      if (device["class"] == "Display") {
        device["properties"]["location"] = "external";
        device["properties"]["is-clamshell-closed"] = "TRUE";
      }
  });
}

TEST(DisplayDriversE2e, EachMachineGivesItsDisplayAndCameraLinesAndPictures) {
  const struct {
    const char *name;
    e2e::fs::path machine;
    Lines statusTexts;
    Lines lines;
    Lines displayPicture;
    Lines cameraPicture;
  } cases[] = {
      {"portable",
       e2e::FixtureMachine("portable"),
       kBothStatusTexts,
       PassingDisplayLines("Passed Display Presence internal 00"),
       {"Display_150green.bmp"},
       {"camera_150green.bmp"}},
      {"desktop",
       e2e::FixtureMachine("desktop"),
       kBothStatusTexts,
       PassingDisplayLines("Passed Display Presence internal 00"),
       {"Display_200green.bmp"},
       {"camera_200green.bmp"}},
      // A tower: neither rule holds.
      {"workstation", e2e::FixtureMachine("workstation"), {}, {}, {}, {}},
      // Test 10 could not run its course.
      {"portable-lid-closed",
       e2e::FixtureMachine("portable-lid-closed"),
       kBothStatusTexts,
       PassingDisplayLines("Passed Display Presence internal 00 | Clamshell Closed"),
       {"Display_150yellow.bmp"},
       {"camera_150green.bmp"}},
      // No package runs: the closed lid excuses the missing internal display.
      {"closed-external",
       ClosedPortableWithExternalDisplay(),
       kBothStatusTexts,
       {"start Display - ATN1",
        "Warning Display Presence external 10 | Clamshell closed: Internal display not detected.",
        "start Camera - ATN1", "Passed Camera Presence - 00"},
       {"Display_150yellow.bmp"},
       {"camera_150green.bmp"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TeskRun run =
        e2e::RunVelto(c.machine, std::string("display-drivers-") + c.name, {"--until", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StatusTexts(run), c.statusTexts);
    EXPECT_EQ(DriverLines(e2e::DataLogText(run)), c.lines);
    EXPECT_EQ(e2e::ScreenPictures(run.screen, "Display"), c.displayPicture) << run.screen;
    EXPECT_EQ(e2e::ScreenPictures(run.screen, "camera"), c.cameraPicture) << run.screen;
    // The workstation's SAS drives end their cable test without a line.
    EXPECT_EQ(e2e::PairingFindings(run, c.name, e2e::StartSequences(run, "HardDrive", "TTN23")),
              "");
  }
}

}  // namespace
