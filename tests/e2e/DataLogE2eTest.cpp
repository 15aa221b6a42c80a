// The data log a run of Velto leaves on the tool volume: its name, the
// GENERAL header first, DATA END_OF_LOG last, and every line in its columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;

// A missing VeltoLogs folder gives an empty list, not the exception directory_iterator would
// throw, so a run without a log can be checked like any other. Directory order is unspecified, so
// a caller has to check the count before it uses files[0].
std::vector<std::string> LogFiles(const e2e::TeskRun &run) {
  std::vector<std::string> names;
  fs::path folder = run.outDir / "volume" / "VeltoLogs";
  if (!fs::is_directory(folder)) return names;
  for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().string());
  return names;
}

// The line feeds are cut off. Text after the last one fails the expectation and is left out:
// "a\nb" gives only "a", and an empty file gives no lines.
std::vector<std::string> Lines(const std::string &file) {
  std::vector<std::string> lines;
  std::string all = e2e::FileText(file);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "the log ends without a line feed";
    if (end == std::string::npos) break;
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Empty columns count too: 35 columns are 34 tabs.
int Tabs(const std::string &line) { return int(std::count(line.begin(), line.end(), '\t')); }

// compare clamps the length to the text, so a text shorter than the prefix gives false.
bool StartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(DataLogRun, LogHasItsHeaderItsLinesAndItsEnd) {
  // The run's tests take the quick charge test's five seconds and more.
  e2e::TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable"), "datalog", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> files = LogFiles(run);
  ASSERT_EQ(files.size(), 1u) << run.output;
  EXPECT_EQ(fs::path(files[0]).filename(), "Velto_1_0_39v15_5_Jan_2014_09_03_07_VK0123456789.txt");

  std::vector<std::string> lines = Lines(files[0]);
  // Three header lines and the end line are indexed below, so fewer than four must stop the test
  // here.
  ASSERT_GE(lines.size(), 4u);
  const char *keys[] = {"ToolName", "ToolVersion", "GMTDate"};
  const char *values[] = {"Veltoscope", "1.0.39v15", "20140105_090307"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(keys[i]);
    // Six tabs stand before the value and 28 after it, which makes the 34 tabs of a 35-column
    // line.
    EXPECT_EQ(lines[i], std::string("GENERAL\tVeltoscope\t\t\t") + keys[i] + "\tUnit_String\t" +
                            values[i] + std::string(28, '\t'));
  }
  EXPECT_EQ(lines.back(), "DATA\tEND_OF_LOG" + std::string(32, '\t'));
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string &line) { return StartsWith(line, "DATA\tEND_OF_LOG"); }),
      1);
  // The summary tells a newcomer where the log is and how long it is.
  EXPECT_NE(run.output.find("  written:     " + files[0] + " (" + std::to_string(lines.size()) +
                            " lines)\n"),
            std::string::npos)
      << run.output;

  // Every DATA-format and RESULT line the start-up wrote has its 35 columns.
  for (const auto &line : lines) {
    // The end line has 33 tabs, one fewer than the others, so it must be passed over before the
    // "DATA\t" prefix matches it.
    if (StartsWith(line, "DATA\tEND_OF_LOG\t")) continue;
    for (const char *category : {"DATA\t", "RESULT\t", "GENERAL\t", "PROFILE\t", "SOFTWARE\t"}) {
      if (StartsWith(line, category)) {
        EXPECT_EQ(Tabs(line), 34) << line;
      }
    }
  }
}

TEST(DataLogRun, NetworkStartWritesNoLog) {
  fs::path machine = e2e::DeriveMachine("portable", "datalog-netboot",
                                        [](e2e::Json &fixture) { fixture["networkBoot"] = true; });
  e2e::TeskRun run = e2e::RunVelto(machine, "datalog-netboot", {"--until", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(LogFiles(run).empty());
  // The summary must not name a log either.
  EXPECT_EQ(run.output.find("written:"), std::string::npos) << run.output;
  bool reported = false;
  for (const auto &event : e2e::Events(run, "console"))
    reported |= event.value("text", "") == "Write not available at start";
  EXPECT_TRUE(reported);
}

}  // namespace
