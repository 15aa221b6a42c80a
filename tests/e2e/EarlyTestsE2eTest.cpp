// Velto's early tests under tesk: the field-version check and the clock check
// as the data log and the gateway show them, each start closed by one RESULT.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "E2eSupport.h"
#include "GatewaydProcess.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;

// A newline at the end of the text adds no empty last line, but blank lines inside are kept:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the run's data log.
std::vector<std::string> DataLogLines(const TeskRun &run) {
  return SplitLines(e2e::DataLogText(run));
}

// The lines the gateway received in the tool's log writes, in order.
std::vector<std::string> GatewayLogLines(const TeskRun &run) {
  return SplitLines(
      testing_support::LogText(testing_support::ReadJsonLines(run.outDir / "gateway.jsonl")));
}

// Empty columns between tabs are kept, so the fixed positions used below hold:
// "DATA\tBootROM\t\tX" has "" at 2 and "X" at 3. An empty line gives no columns at all, so callers
// check the size before they index.
std::vector<std::string> Columns(const std::string &line) {
  std::vector<std::string> columns;
  std::stringstream in(line);
  for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
  return columns;
}

// Gives the column right after the name TEST_SEQ, or "" when the name is absent or stands last.
// Writing the bound as i + 1 < size() also keeps an empty list from wrapping the unsigned size.
std::string SequenceOf(const std::vector<std::string> &columns) {
  for (size_t i = 0; i + 1 < columns.size(); ++i)
    if (columns[i] == "TEST_SEQ") return columns[i + 1];
  return "";
}

// One test's start line and RESULT line, by the head columns after the
// category (package, index, location, key).
struct Reported {
  // Whole lines split into columns, category included; either stays empty when no such line was
  // found.
  std::vector<std::string> start, result;
};

// Later matches overwrite earlier ones, so a test that ran twice is reported by its last lines.
Reported Find(const std::vector<std::string> &lines, const std::vector<std::string> &head) {
  Reported found;
  for (const std::string &line : lines) {
    std::vector<std::string> columns = Columns(line);
    // Six columns are the least that makes columns[5] readable and covers a head of four, which is
    // compared with columns 1 to 4.
    if (columns.size() < 6 || !std::equal(head.begin(), head.end(), columns.begin() + 1)) continue;
    if (columns[0] == "DATA" && columns[5] == "Start_Ts_Local") found.start = columns;
    if (columns[0] == "RESULT") found.result = columns;
  }
  return found;
}

// The RESULT columns from the verdict to the detail (or the message).
std::vector<std::string> Verdict(const Reported &r) {
  std::vector<std::string> pairs;
  // Column 5 is the first after the category and the four head columns. With no RESULT line the
  // list comes back empty and so differs from any expected verdict.
  for (size_t i = 5; i < r.result.size() && r.result[i] != "End_Ts_Local"; ++i)
    pairs.push_back(r.result[i]);
  return pairs;
}

// A start that ends without a line: its package and test key.
using Unclosed = std::vector<std::pair<std::string, std::string>>;

// Every start line but the unclosed kinds is closed by exactly one RESULT
// line with its TEST_SEQ.
void ExpectEveryStartClosed(const std::vector<std::string> &lines, const Unclosed &unclosed = {}) {
  // Both maps count lines by TEST_SEQ.
  std::map<std::string, int> starts, results;
  for (const std::string &line : lines) {
    std::vector<std::string> columns = Columns(line);
    if (columns.size() > 5 && columns[0] == "DATA" && columns[5] == "Start_Ts_Local" &&
        std::find(unclosed.begin(), unclosed.end(), std::pair(columns[1], columns[4])) ==
            unclosed.end())
      ++starts[SequenceOf(columns)];
    // RESULT lines are not filtered by the unclosed kinds: if one of those did write a RESULT, its
    // number would be in this map alone and the comparison would fail.
    if (!columns.empty() && columns[0] == "RESULT") ++results[SequenceOf(columns)];
  }
  // Two empty maps are equal, so a log without any start would otherwise pass.
  EXPECT_FALSE(starts.empty());
  // Catches a start without a RESULT, a RESULT without a start, and unequal counts for one number.
  EXPECT_EQ(starts, results);
  // Equality alone would accept two starts and two results that share one number.
  for (const auto &[sequence, count] : starts) EXPECT_EQ(count, 1) << "TEST_SEQ " << sequence;
}

// Package, index, location and key as Find compares them; the index column has to be empty.
const std::vector<std::string> kClockHead = {"Logic Board", "", "MLB", "ATN2"};

// The verdict as Verdict returns it: six values, each preceded by its unit column, with code and
// detail as text.
std::vector<std::string> ClockVerdict(const char *verdict, const char *code,
                                      const std::string &message, const char *detail) {
  return {"Unit_String", verdict,           "Unit_Int",    code,    "Unit_String", "App",
          "Unit_String", "Time Shift Test", "Unit_String", message, "Unit_String", detail};
}

TEST(EarlyTestsRun, ThePortablesVersionAndClockPass) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable"), "early-portable", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> lines = DataLogLines(run);
  ExpectEveryStartClosed(lines);

  // The location column holds the machine's own version and the detail the one it is measured
  // against, written without the "88Z" part: B08 is not below B07, so the check passes.
  Reported version = Find(lines, {"BootROM", "", "FR91.88Z.0154.B08", "ATN100"});
  ASSERT_FALSE(version.start.empty());
  EXPECT_EQ(Verdict(version),
            (std::vector<std::string>{"Unit_String", "Passed", "Unit_Int", "00", "Unit_String",
                                      "App", "Unit_String", "Field Version Check", "Unit_String",
                                      "BootROM version OK.", "Unit_String", "FR91.0154.B07"}));
  // Verdict leaves TEST_SEQ out, so the pairing of this start with this RESULT is checked
  // separately.
  EXPECT_EQ(SequenceOf(version.start), SequenceOf(version.result));

  Reported clock = Find(lines, kClockHead);
  ASSERT_FALSE(clock.start.empty());
  EXPECT_EQ(Verdict(clock), ClockVerdict("Passed", "00", "Clock is within 20 min.", "0"));
  EXPECT_EQ(SequenceOf(clock.start), SequenceOf(clock.result));
}

TEST(EarlyTestsRun, TheDesktopsBootRomIsBelowItsMinimum) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("desktop"), "early-desktop", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> lines = DataLogLines(run);
  ExpectEveryStartClosed(lines);
  // Here B03 is below the B05 in the detail, which gives the warning with code 01; the run itself
  // still exits with 0.
  Reported version = Find(lines, {"BootROM", "", "KV142.88Z.0118.B03", "ATN100"});
  ASSERT_FALSE(version.start.empty());
  EXPECT_EQ(Verdict(version),
            (std::vector<std::string>{"Unit_String", "Warning", "Unit_Int", "01", "Unit_String",
                                      "App", "Unit_String", "Field Version Check", "Unit_String",
                                      "BootROM version lower than expected.", "Unit_String",
                                      "KV142.0118.B05"}));
  EXPECT_EQ(Verdict(Find(lines, kClockHead)),
            ClockVerdict("Passed", "00", "Clock is within 20 min.", "0"));
}

TEST(EarlyTestsRun, TheWorkstationHasNoFieldVersionCheck) {
  TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("workstation"), "early-workstation", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> lines = DataLogLines(run);
  // The SAS drives end their cable test without a line.
  ExpectEveryStartClosed(lines, {{"HardDrive", "TTN23"}});
  // The tabs on both sides make this match a whole column, not a longer text that contains the
  // key.
  for (const std::string &line : lines) EXPECT_EQ(line.find("\tATN100\t"), std::string::npos);
  EXPECT_EQ(Verdict(Find(lines, kClockHead)),
            ClockVerdict("Passed", "00", "Clock is within 20 min.", "0"));
}

// The gateway's clock ahead of the machine's (2014-01-05 09:03:07) by 25
// minutes, then by 25 hours: the gateway receives the clock check's warning.
TEST(EarlyTestsRun, AGatewayClockFarAheadIsAClockWarningAtTheGateway) {
  struct Case {
    const char *name;
    const char *gatewayTime;
    const char *code;
    std::string message;
    const char *detail;
  } const cases[] = {
      {"minutes", "2014-01-05T09:28:07", "02", "Clock hr:min is off (behind): 0:25", "1500"},
      {"hours", "2014-01-06T10:03:07", "03",
       "Clock is off by more than a day (behind): 5-Jan-2014 9:03 GMT", "90000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Names both the derived machine and its run, so the two cases stay apart.
    std::string name = std::string("early-gateway-") + c.name;
    fs::path machine = e2e::DeriveMachine("portable-gateway", name, [&](Json &fixture) {
      fixture["gateway"]["time"] = c.gatewayTime;
    });
    TeskRun run = e2e::RunVelto(machine, name, {"--gateway", "auto", "--until", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Read from the gateway's records, because this machine starts from the network and writes no
    // data log file.
    std::vector<std::string> lines = GatewayLogLines(run);
    ExpectEveryStartClosed(lines);
    Reported clock = Find(lines, kClockHead);
    ASSERT_FALSE(clock.start.empty());
    // The detail is the difference in seconds: 25 x 60 = 1500 and 25 x 3600 = 90000. Past a day
    // the message gives the machine's own date instead of hours and minutes.
    EXPECT_EQ(Verdict(clock), ClockVerdict("Warning", c.code, c.message, c.detail));
    EXPECT_EQ(SequenceOf(clock.start), SequenceOf(clock.result));
    std::vector<std::string> version =
        Verdict(Find(lines, {"BootROM", "", "FR91.88Z.0154.B08", "ATN100"}));
    // Guards version[1], the verdict behind its unit column; a missing RESULT line would leave the
    // list empty. The gateway's clock must not change this check.
    ASSERT_GE(version.size(), 2u);
    EXPECT_EQ(version[1], "Passed");
  }
}

}  // namespace
