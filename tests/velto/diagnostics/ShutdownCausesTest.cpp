// Previous-shutdown causes on machines built in the test: the minor version
// and the log it chooses, cause lines taken apart into their time stamp and
// cause, and which volumes are searched under which path.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ShutdownCauses.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
namespace fs = emu::fs;

// Relative on purpose, with no leading slash: appending an absolute path with the / operator in
// Volume() would discard the fixture folder in front of it.
constexpr char kLogFolder[] = "private/var/log/";
constexpr char kExample[] = "Dec 28 14:15:22 Vek-HD kernel[0]: Previous Shutdown Cause: 3";

// The lines captured since the state record was made, without their padding.
std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  // The length comes from capturedLogLength, so a test can drop earlier output by setting that
  // count to 0.
  std::string text(g->capturedLogText, g->capturedLogLength);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts. One that ends in a newline adds no empty entry
    // after it, because start then equals the text size and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\t') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Builds the line expected for a found cause, already without trailing tabs so that it compares
// equal to what LoggedLines() returns. The index is the volume's, not a running number of causes.
std::string CauseLine(int index, const std::string &cause, const std::string &timeStamp) {
  return "DATA\tPOWER HISTORY\t" + std::to_string(index) +
         "\t\tSudden Shutdown Code\tUnit_String\t" + cause + "\tUnit_String\t" + timeStamp +
         "\tUnit_Int\t0";
}

// Takes the paths from the journal of open attempts, so a log that the fixture doesn't hold is
// listed too. This lets a test check the chosen path without creating the file.
std::vector<std::string> OpenedPaths() {
  std::vector<std::string> paths;
  for (const Json &event : testing_support::JournalOf("file-open")) paths.push_back(event["path"]);
  return paths;
}

class ShutdownCausesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("shutdown"); }
  void TearDown() override {
    testing_support::FreeToolState();
    fs::remove_all(dir_);
  }

  // A fixture volume folder holding one log file.
  Json Volume(const std::string &name, const std::string &file, const std::string &text) {
    fs::path target = dir_ / "disks" / name / kLogFolder / file;
    fs::create_directories(target.parent_path());
    // Binary mode writes line ends unchanged, and the temporary stream closes at the end of this
    // statement, so the log is complete before the machine boots.
    std::ofstream(target, std::ios::binary) << text;
    return {{"name", name},
            {"folder", "disks/" + name},
            {"totalBytes", 1000000000},
            {"freeBytes", 500000000}};
  }

  // Log files must be written before the search runs, and Accept() needs the state made here.
  // Capture is switched on last because the flag lives in that new state.
  void Boot(const Json &volumes) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["volumes"] = volumes;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    options.fixtureDir = dir_.c_str();
    testing_support::BootTestMachine(fixture, options);
    testing_support::NewToolState();
    g->logCaptureMode = 1;
  }

  // The next accepted volume record, as the inventory leaves it.
  void Accept(const char *name, const char *version, u32 bootable = 1) {
    VolumeRecord *v = &g->volumes[g->volumeCount];
    std::strncpy(v->name, name, sizeof v->name - 1);
    // Going through u8 keeps a byte above 127 from being sign-extended: 0xE9 becomes 0x00E9, not
    // 0xFFE9. No terminating zero is written, so the record must be zero beforehand.
    for (size_t i = 0; name[i]; ++i) v->name16[i] = u16(u8(name[i]));
    std::strncpy(v->osVersion, version, sizeof v->osVersion - 1);
    v->bootable = bootable;
    // The index is the count before the increment, so the first accepted volume gets 0. The host
    // count then follows the new total; a test that wants the two to differ changes one
    // afterwards.
    v->volumeIndex = g->volumeCount++;
    g->hostVolumeCount = i32(g->volumeCount);
  }

  fs::path dir_;
};

TEST_F(ShutdownCausesTest, TheMinorVersionChoosesTheKernelOrTheSystemLog) {
  struct Case {
    const char *name, *version;
    i32 minor;
    const char *log;
  };
  // Only 6 and 7 choose kernel.log. A version without a dot gives -1, and a dot with nothing after
  // it gives 0. Characters are not checked for being digits: in "10.6a" the letter adds 97 - 48 =
  // 49, so 6 * 10 + 49 = 109. A result below zero, as from '/' (47 - 48 = -1), and one that grows
  // too large both come out as 1000.
  const Case cases[] = {
      {"SixEight", "10.6.8", 6, "kernel.log"},
      {"SevenFour", "10.7.4", 7, "kernel.log"},
      {"EightFive", "10.8.5", 8, "system.log"},
      {"TwoParts", "10.5", 5, "system.log"},
      {"NoDot", "10", -1, "system.log"},
      {"Empty", "", -1, "system.log"},
      {"DotAtTheEnd", "10.", 0, "system.log"},
      {"TwoDigits", "10.10", 10, "system.log"},
      {"LetterCountsAsADigit", "10.6a", 109, "system.log"},
      {"BelowZeroIsHeld", "10./", 1000, "system.log"},
      {"ThirtyDigits", "10.123456789012345678901234567890.1", 1000, "system.log"},
  };
  // The fixture has no volumes, so none of the logs exists. The attempts to open them are still
  // journalled, and nothing may be logged for them.
  Boot(Json::array());
  for (const Case &c : cases) {
    EXPECT_EQ(GetMinorVersion(c.version), c.minor) << c.name;
    Accept(c.name, c.version);
  }
  SearchSuddenShutdownConditions(LogShutdownConditions);
  std::vector<std::string> paths = OpenedPaths();
  // Must stop the test on a mismatch, since the loop below uses each path's position to index the
  // cases.
  ASSERT_EQ(paths.size(), std::size(cases));
  for (size_t i = 0; i < paths.size(); ++i)
    EXPECT_EQ(paths[i],
              std::string("/Volumes/") + cases[i].name + "/private/var/log/" + cases[i].log);
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(ShutdownCausesTest, ACauseLineGivesItsTimeStampAndCauseOrNoLine) {
  // Both fillers are longer than the 255 characters kept of a cause or time stamp, so the cut is
  // visible.
  const std::string x300(300, 'x');
  const std::string h300(300, 'h');
  struct Case {
    const char *name;
    std::string line;
    bool logged;
    std::string cause, timeStamp;
  };
  // The time stamp ends one character before the first blank after the second colon: in the
  // example that blank is at offset 15, so 14 characters remain. The marker has to follow the next
  // colon directly. A cause runs to a closing bracket or the line end and may be empty, but the
  // blank before it must be there. Tabs turn into blanks because a tab separates columns in the
  // output. In the long time stamp, 15 characters plus 240 of the filler make 255.
  const Case cases[] = {
      {"TheExample", kExample, true, "3", "Dec 28 14:15:2"},
      {"CauseEndsAtBracket", "Jan  5 08:00:02 Host kernel[0]: Previous Shutdown Cause: -60] more",
       true, "-60", "Jan  5 08:00:0"},
      {"CarriageReturnDropped", std::string(kExample) + "\r", true, "3", "Dec 28 14:15:2"},
      {"TabsBecomeBlanks", "Dec 28\t14:15:22 Host kernel[0]: Previous Shutdown Cause: 3\tlater",
       true, "3 later", "Dec 28 14:15:2"},
      {"CauseKeeps255", "Dec 28 14:15:22 Host kernel[0]: Previous Shutdown Cause: " + x300, true,
       x300.substr(0, 255), "Dec 28 14:15:2"},
      {"TimeStampKeeps255", "Dec 28 14:15:22" + h300 + " kernel[0]: Previous Shutdown Cause: 3",
       true, "3", "Dec 28 14:15:22" + h300.substr(0, 240)},
      {"NothingAfterTheMarker", "Dec 28 14:15:22 Host kernel[0]: Previous Shutdown Cause: ", true,
       "", "Dec 28 14:15:2"},
      {"NoSecondColon", "Dec 28 1415 Host kernel[0]: Previous Shutdown Cause 3", false, "", ""},
      {"NoBlankAfterTheSecondColon", "Previous Shutdown Cause: 3:4", false, "", ""},
      {"NoColonAfterTheBlank", "Dec 28 14:15:22 Host kernel Previous Shutdown Cause 3", false, "",
       ""},
      {"MarkerOfAnotherShape", "Jan  5 08:00:04 Host shutdownd[112]: [Previous Shutdown Cause: 5]",
       false, "", ""},
      {"MarkerCutByTheLineEnd", "Dec 28 14:15:22 Host kernel[0]: Previous Shutdown Cau", false, "",
       ""},
      {"CauseStepPastTheLineEnd", "Dec 28 14:15:22 Host kernel[0]: Previous Shutdown Cause:", false,
       "", ""},
      {"ColonAtTheLineEnd", "Dec 28 14:15:22 Host kernel[0]:", false, "", ""},
  };
  Boot(Json::array());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the previous case's output, so each comparison sees only what its own line produced.
    g->capturedLogLength = 0;
    LogShutdownConditions(c.line.c_str(), 2, kShutdownCauseLine);
    std::vector<std::string> expected;
    if (c.logged) expected.push_back(CauseLine(2, c.cause, c.timeStamp));
    EXPECT_EQ(LoggedLines(), expected);
  }
}

// For these two kinds the first argument is not a log line: it goes unused for an empty log and
// carries the size in MiB for one that is too large. The reason stands in the time stamp's column.
TEST_F(ShutdownCausesTest, AnEmptyOrTooLargeLogGivesItsNotFoundLine) {
  Boot(Json::array());
  LogShutdownConditions("", 1, kShutdownLogEmpty);
  LogShutdownConditions("20", 5, kShutdownLogTooLarge);
  std::vector<std::string> expected = {
      "DATA\tPOWER HISTORY\t1\t\tSudden Shutdown Code\tUnit_String\tNot Found\tUnit_String\t"
      "Log file empty",
      "DATA\tPOWER HISTORY\t5\t\tSudden Shutdown Code\tUnit_String\tNot Found\tUnit_String\t"
      "Log file too large to process\tUnit_MiB\t20",
  };
  EXPECT_EQ(LoggedLines(), expected);
}

TEST_F(ShutdownCausesTest, OnlyAcceptedBootableVolumesAreSearchedUnderTheirOwnPaths) {
  // The middle line has no cause and must be passed over, and the last has no newline yet must
  // still be read.
  const std::string two =
      "Jan  5 08:00:01 Mac kernel[0]: Previous Shutdown Cause: 5\n"
      "Jan  5 08:00:02 Mac kernel[0]: started\n"
      "Jan  6 09:30:10 Mac kernel[0]: Previous Shutdown Cause: -128";
  const std::string one = std::string(kExample) + "\n";
  // Sleeper and Beyond do have logs with a cause, so searching either by mistake would add both a
  // path and a line.
  Boot(Json::array({Volume("Macintosh HD", "kernel.log", two), Volume("A_B", "system.log", one),
                    Volume("Sleeper", "system.log", one), Volume("Beyond", "system.log", one)}));
  Accept("Macintosh HD", "10.6.8");
  // The slash in the name becomes an underscore in the path, which is why the fixture folder is
  // called A_B.
  Accept("A/B", "10.8.5");
  // As path parts, these two names would lead to /Volumes itself and to the root above it, so
  // neither may be opened.
  Accept(".", "10.8.5");
  Accept("..", "10.8.5");
  Accept("Sleeper", "10.8.5", 0);
  Accept("Beyond", "10.8.5");
  // The host listed one volume more than were accepted: its stale record is not read.
  --g->volumeCount;

  SearchSuddenShutdownConditions(LogShutdownConditions);
  std::vector<std::string> paths = {"/Volumes/Macintosh HD/private/var/log/kernel.log",
                                    "/Volumes/A_B/private/var/log/system.log"};
  EXPECT_EQ(OpenedPaths(), paths);
  // Both causes from the first log carry index 0, in file order; the second volume's carries 1.
  std::vector<std::string> lines = {CauseLine(0, "5", "Jan  5 08:00:0"),
                                    CauseLine(0, "-128", "Jan  6 09:30:1"),
                                    CauseLine(1, "3", "Dec 28 14:15:2")};
  EXPECT_EQ(LoggedLines(), lines);
}

}  // namespace
