// Previous-shutdown causes under tesk on the volumes machine: the status
// text, the log each accepted volume is searched in, and the POWER HISTORY
// lines a technician finds in the data log, with a log too large to load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using Lines = std::vector<std::string>;

// The POWER HISTORY lines of the data log, in order, without their padding.
Lines PowerHistoryLines(const e2e::TeskRun &run) {
  Lines lines;
  std::istringstream in(e2e::DataLogText(run));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("DATA\tPOWER HISTORY\t", 0) != 0) continue;
    while (!line.empty() && line.back() == '\t') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Cause(int volume, const std::string &cause, const std::string &timeStamp) {
  return "DATA\tPOWER HISTORY\t" + std::to_string(volume) +
         "\t\tSudden Shutdown Code\tUnit_String\t" + cause + "\tUnit_String\t" + timeStamp +
         "\tUnit_Int\t0";
}

std::string NotFound(int volume, const std::string &why) {
  return "DATA\tPOWER HISTORY\t" + std::to_string(volume) +
         "\t\tSudden Shutdown Code\tUnit_String\tNot Found\tUnit_String\t" + why;
}

// What the volumes machine's logs give, volume by volume.
const Lines kFixtureLines = {
    Cause(0, "3", "Dec 28 14:15:2"), NotFound(1, "Log file empty"),
    Cause(4, "5", "Jan  5 08:00:0"), Cause(4, "-60", "Jan  6 09:30:1"),
    Cause(4, "0", "Jan  7 18:45:5"),
};

TEST(ShutdownCausesRun, EachVolumeIsSearchedInTheLogOfItsSystemAfterTheStatusText) {
  e2e::TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("volumes"), "shutdown-volumes", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The log opens, in volume order, all after the status text.
  bool statusShown = false;
  Lines opened;
  for (const Json &event : run.journal) {
    const std::string kind = event.value("event", "");
    if (kind == "gui.text" && event.value("text", "") == "Checking Power History.")
      statusShown = true;
    if (kind != "file-open") continue;
    const std::string path = event.value("path", "");
    if (path.find("/private/var/log/") == std::string::npos) continue;
    EXPECT_TRUE(statusShown) << path;
    opened.push_back(path + (event.value("found", false) ? "" : " (none)"));
  }
  const Lines expected = {
      "/Volumes/Vek HD/private/var/log/kernel.log",
      "/Volumes/Server HD/private/var/log/kernel.log",
      "/Volumes/Donn_es/private/var/log/kernel.log (none)",
      "/Volumes/Cafe_/private/var/log/kernel.log (none)",
      "/Volumes/Boot Strata/private/var/log/system.log",
      "/Volumes/Small/private/var/log/kernel.log (none)",
  };
  EXPECT_EQ(opened, expected);
  EXPECT_TRUE(statusShown);
  EXPECT_EQ(PowerHistoryLines(run), kFixtureLines);
}

TEST(ShutdownCausesRun, ALogTooLargeToLoadGivesItsSizeInMiB) {
  fs::path machine = e2e::DeriveMachine("volumes", "shutdown-large", [](Json &) {});
  fs::path log = machine / "volumes" / "Small" / "private" / "var" / "log" / "kernel.log";
  fs::create_directories(log.parent_path());
  { std::ofstream(log, std::ios::binary).flush(); }
  fs::resize_file(log, 20u << 20);

  e2e::TeskRun run = e2e::RunVelto(machine, "shutdown-large", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Lines expected = kFixtureLines;
  expected.push_back(NotFound(5, "Log file too large to process") + "\tUnit_MiB\t20");
  EXPECT_EQ(PowerHistoryLines(run), expected);
}

}  // namespace
