// Start reports and verdicts: the start and RESULT lines, the start stack,
// the host messages logged before a verdict, the failure marking and the
// gateway's failure record.
#include <cstdio>

#include "DataLogFakes.h"
#include "TestResults.h"

// The record's size and offsets are asserted where it is declared; the
// byte dump below checks what the builder puts in it.

namespace datalog_test {
namespace {

// The tests drive the reporting calls as a host would and read the outcome back from the fakes:
// log lines through FileLines, console text through ConsoleHas, gateway messages through
// Host().gateway, and counters straight from g. Start and Verdict send a matching pair for one
// battery test, so a test spells out only the argument it is about. Time moves only when a test
// advances Host().clock, which is what makes exact timestamps and elapsed seconds comparable.
class TestResultsTest : public DataLogTest {
 protected:
  void SetUp() override {
    DataLogTest::SetUp();
    UseLogFile();
  }

  // A device index of -1 leaves the index column empty. The result code is passed along too, but a
  // start line has no column for it.
  void Start(i32 testId = 1, const char *source = "App") {
    SendResults("Battery Test", "Battery", -1, testId, "Battery", "W8123", source, "a:00",
                kResultStart, nullptr);
  }
  // The defaults repeat those of Start. What ties a verdict to its start is the stack in g, not
  // the names or the id, so a test that nests reports must close them in reverse order.
  void Verdict(i32 status, const char *code = "a:00", const char *message = nullptr, i32 testId = 1,
               const char *source = "App") {
    SendResults("Battery Test", "Battery", -1, testId, "Battery", "W8123", source, code, status,
                message);
  }
  // Gives an empty string when nothing was logged, so a missing line shows up as a failed
  // comparison instead of a call to back() on an empty vector.
  std::string Last() const { return FileLines().empty() ? "" : FileLines().back(); }
};

// The start pushes sequence 0 and the clock value; the verdict pops them. Five seconds pass
// between the two, so the stamp moves from 090307 to 090312 and Elapsed_seconds reads 5.
// Afterwards the stack is empty, but the sequence counter stays at 1 because numbers are not
// handed back.
TEST_F(TestResultsTest, StartThenPassedWritesBothLines) {
  Start();
  Host().clock += 5;
  Verdict(kResultPassed);
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  // Log lines are filled up with tabs to a fixed 34, so short and long lines have the same number
  // of columns. A new column pair in a line therefore uses up padding and does not lengthen the
  // line.
  EXPECT_EQ(lines[0], PaddedTo("DATA\tBattery\t\tBattery\tATN1\tStart_Ts_Local\t20140105_090307"
                               "\tTEST_SEQ\t0\t\t",
                               34));
  EXPECT_EQ(lines[1], PaddedTo("RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tPassed\tUnit_Int"
                               "\t00\tUnit_String\tApp\tUnit_String\tBattery Test\tEnd_Ts_Local"
                               "\t20140105_090312\tTEST_SEQ\t0\tElapsed_seconds\t5",
                               34));
  EXPECT_EQ(g->testStartCount, 0u);
  EXPECT_EQ(g->nextTestSequence, 1u);
}

TEST_F(TestResultsTest, TheTraceTellsAResultLineWasHandedOn) {
  // The trace message belongs to the verdict path alone: after the start it must still be absent.
  // The line count at the end shows that tracing does not add to or replace what goes into the
  // log.
  g->debugTrace = 1;
  Start();
  EXPECT_FALSE(ConsoleHas("Send Results: Done DataCollectionMgr_logdata\n"));
  Verdict(kResultPassed);
  EXPECT_TRUE(ConsoleHas("Send Results: Done DataCollectionMgr_logdata\n"));
  EXPECT_EQ(FileLines().size(), 2u);
}

// The key is built from a letter for the source (A for App, F for Aggregate, T for Tesk), then TN,
// then the id. An id of -1 is written as 0, so Aggregate with -1 gives FTN0.
TEST_F(TestResultsTest, TestKeyFollowsSourceAndId) {
  const struct {
    const char *source;
    i32 testId;
    const char *key;
  } cases[] = {
      {"App", 1, "ATN1"},  {"Aggregate", 1, "FTN1"}, {"Tesk", 1, "TTN1"},
      {"App", -1, "ATN0"}, {"Tesk", 802, "TTN802"},  {"Aggregate", -1, "FTN0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    // Start and verdict must agree on the key. Closing the report within the same pass also keeps
    // the stack from filling up over the six rows.
    Start(c.testId, c.source);
    EXPECT_EQ(Columns(Last())[4], c.key);
    Verdict(kResultPassed, "f:00", nullptr, c.testId, c.source);
    EXPECT_EQ(Columns(Last())[4], c.key);
  }
}

// A code loses its prefix only when that is one character and a colon: f:00 becomes 00 and
// i:8000000e becomes 8000000e, while x and ab:1 are written whole. A null or empty message adds no
// columns; a real one puts a Unit_String pair between the test name and End_Ts_Local.
TEST_F(TestResultsTest, VerdictCodeAndMessageColumns) {
  const struct {
    i32 status;
    const char *code;
    const char *message;
    const char *body;
  } cases[] = {
      {kResultPassed, "f:00", "",
       "RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tPassed\tUnit_Int\t00\tUnit_String\tApp"
       "\tUnit_String\tBattery Test\tEnd_Ts_Local\t20140105_090307\tTEST_SEQ\t0"
       "\tElapsed_seconds\t0"},
      {kResultWarning, "i:8000000e", "Check the cable",
       "RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tWarning\tUnit_Int\t8000000e\tUnit_String"
       "\tApp\tUnit_String\tBattery Test\tUnit_String\tCheck the cable\tEnd_Ts_Local"
       "\t20140105_090307\tTEST_SEQ\t0\tElapsed_seconds\t0"},
      {kResultFailed, "x", nullptr,
       "RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tFailed\tUnit_Int\tx\tUnit_String\tApp"
       "\tUnit_String\tBattery Test\tEnd_Ts_Local\t20140105_090307\tTEST_SEQ\t0"
       "\tElapsed_seconds\t0"},
      {kResultFailed, "ab:1", nullptr,
       "RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tFailed\tUnit_Int\tab:1\tUnit_String\tApp"
       "\tUnit_String\tBattery Test\tEnd_Ts_Local\t20140105_090307\tTEST_SEQ\t0"
       "\tElapsed_seconds\t0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    // Rewinding the counter gives each row TEST_SEQ 0, so the expected texts can be written out as
    // constants.
    g->nextTestSequence = 0;
    Start();
    Verdict(c.status, c.code, c.message);
    EXPECT_EQ(Last(), PaddedTo(c.body, 34));
  }
}

// Index 0 is a real device and is printed, unlike -1. The location column comes out empty both for
// the *EmptyField* marker and for a null pointer, so callers may use either one.
TEST_F(TestResultsTest, DeviceIndexAndLocationColumns) {
  SendResults("SD Board Presence", "SD Board", 0, 3, "*EmptyField*", "", "Tesk", "i:0",
              kResultStart, nullptr);
  EXPECT_EQ(Last(), PaddedTo("DATA\tSD Board\t0\t\tTTN3\tStart_Ts_Local\t20140105_090307"
                             "\tTEST_SEQ\t0\t\t",
                             34));
  SendResults("SD Board Presence", "SD Board", 0, 3, nullptr, "", "Tesk", "i:0", kResultPassed,
              nullptr);
  EXPECT_EQ(Last(), PaddedTo("RESULT\tSD Board\t0\t\tTTN3\tUnit_String\tPassed\tUnit_Int\t0"
                             "\tUnit_String\tTesk\tUnit_String\tSD Board Presence\tEnd_Ts_Local"
                             "\t20140105_090307\tTEST_SEQ\t0\tElapsed_seconds\t0",
                             34));
}

// The TEST_SEQ and Elapsed_seconds values of a RESULT line without a message.
std::pair<std::string, std::string> Pairing(const std::string &line) {
  // The positions hold only without a message: the verdict has fifteen columns before TEST_SEQ,
  // and a message pair would push everything after the test name two places to the right. The two
  // label checks catch such a shift before the values are misread.
  std::vector<std::string> columns = Columns(line);
  EXPECT_EQ(columns[15], "TEST_SEQ");
  EXPECT_EQ(columns[17], "Elapsed_seconds");
  return {columns[16], columns[18]};
}

// Verdicts close the most recent start first. The inner test opens at second 2 and closes at
// second 5, giving sequence 1 and 3 elapsed seconds. The module opened at second 0 and closes at
// second 9, so it gets sequence 0 and 9, its child's time included.
TEST_F(TestResultsTest, NestedStartsPairNewestFirst) {
  Start(-1, "Aggregate");  // the module: sequence 0
  Host().clock += 2;
  Start(1);  // its test: sequence 1
  Host().clock += 3;
  Verdict(kResultPassed);
  EXPECT_EQ(Pairing(Last()), std::make_pair(std::string("1"), std::string("3")));
  Host().clock += 4;
  Verdict(kResultPassed, "f:00", nullptr, -1, "Aggregate");
  EXPECT_EQ(Pairing(Last()), std::make_pair(std::string("0"), std::string("9")));
}

// The stack holds three open starts. The fourth pushes out sequence 0 and says so on the console,
// and the new start is kept. The verdicts that follow find 3, 2 and 1, which shows that the
// survivors kept their order when the oldest was removed.
TEST_F(TestResultsTest, FourthStartDropsTheOldest) {
  for (int i = 0; i < 4; ++i) {
    Start();
    Host().clock += 1;
  }
  EXPECT_EQ(g->testStartCount, 3u);
  EXPECT_TRUE(ConsoleHas("Start report with 3 open; dropping the oldest (TEST_SEQ 0)\n"));
  const char *expected[] = {"3", "2", "1"};
  for (const char *sequence : expected) {
    Verdict(kResultPassed);
    EXPECT_EQ(Pairing(Last()).first, sequence);
  }
  EXPECT_EQ(g->testStartCount, 0u);
}

// DropTestStart pops the newest start without logging a line. The verdict after it then pairs with
// the outer report: 2 + 3 seconds since sequence 0 began gives 5. Without the drop it would have
// closed sequence 1 and reported 3 seconds.
TEST_F(TestResultsTest, DroppingTheNewestStartWritesNothingAndTheOlderOneCloses) {
  Start(-1, "Aggregate");  // sequence 0
  Host().clock += 2;
  Start(1);  // sequence 1, dropped
  const size_t lines = FileLines().size();
  DropTestStart();
  EXPECT_EQ(FileLines().size(), lines);
  EXPECT_EQ(g->testStartCount, 1u);
  Host().clock += 3;
  Verdict(kResultPassed, "f:00", nullptr, -1, "Aggregate");
  EXPECT_EQ(Pairing(Last()), std::make_pair(std::string("0"), std::string("5")));

  // With nothing open there is nothing to drop, and nothing is said.
  const size_t consoleLines = Host().console.size();
  DropTestStart();
  EXPECT_EQ(g->testStartCount, 0u);
  EXPECT_EQ(Host().console.size(), consoleLines);
  Start();
  // The dropped start used up number 1, so this one takes 2 and the counter moves on to 3. A
  // dropped report leaves a gap in the sequence, and its number is not given out again.
  EXPECT_EQ(g->nextTestSequence, 3u);
}

// Only a start writes testStartTime. The clock is moved again before the verdict so that an update
// made there would show as 11 seconds in place of 7.
TEST_F(TestResultsTest, AStartReportSetsTheTestStartTime) {
  Host().clock += 7;
  Start();
  EXPECT_EQ(g->testStartTime, kStartSeconds + 7);
  Host().clock += 4;
  SendResults2("Battery Test", "Battery", -1, 1, "Battery", "", "App", "a:01", kResultWarning, "m",
               "d");
  EXPECT_EQ(g->testStartTime, kStartSeconds + 7);
}

// In capture-only mode the start and RESULT lines still reach the log, not
// the capture; the host's message lines before a Failed line stay captured.
TEST_F(TestResultsTest, CaptureOnlyModeStillWritesStartAndResultLines) {
  // runMessages holds pointers, not copies, so the text needs storage that outlives the calls that
  // read it.
  static char text[] = "m";
  g->runMessages[0] = text;
  g->runMessageCount = 1;
  // Both this flag and a test id are needed for the host messages to be logged before a verdict.
  // Without them the capture would stay empty and the check below would prove nothing about where
  // those lines go.
  g->hostTestActive = 1;
  g->logCaptureMode = 1;
  Start();
  Verdict(kResultFailed, "i:40000002");
  Start(2);
  SendResults2("Battery Test", "Battery", -1, 2, "Battery", "", "App", "a:01", kResultWarning, "m",
               "d");
  const std::vector<std::string> lines = FileLines();
  // Two starts and two verdicts make four file lines. The two message blocks, each a count line
  // and one text line, are found only in the capture, where they also make four. Both SendResults
  // and SendResults2 put out such a block.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Columns(lines[0])[5], "Start_Ts_Local");
  EXPECT_EQ(Columns(lines[1])[6], "Failed");
  EXPECT_EQ(Columns(lines[2])[5], "Start_Ts_Local");
  EXPECT_EQ(Columns(lines[3])[6], "Warning");
  const std::vector<std::string> captured =
      SplitLines(std::string(g->capturedLogText, g->capturedLogLength));
  ASSERT_EQ(captured.size(), 4u);
  EXPECT_EQ(Columns(captured[0])[4], "Number of i_Battery Test_1");
  EXPECT_EQ(Columns(captured[1])[4], "i_Battery Test_1_0");
  EXPECT_EQ(Columns(captured[2])[4], "Number of i_Battery Test_2");
  EXPECT_EQ(g->logCaptureMode, 1u);

  // The capture-and-write mode keeps its own rule: both.
  g->logCaptureMode = 2;
  // Rewinding the length makes the capture start over, so its first line is the new start report
  // and not a leftover message line. The file is not cleared and goes from four lines to five.
  g->capturedLogLength = 0;
  Start();
  EXPECT_EQ(FileLines().size(), 5u);
  EXPECT_EQ(Columns(SplitLines(std::string(g->capturedLogText, g->capturedLogLength))[0])[5],
            "Start_Ts_Local");
}

// A verdict with no open start is still logged, since losing a failure would be worse than an
// incomplete line. TEST_SEQ is left empty, the elapsed time is 0 and the console names the key.
// Neither the stack count nor the sequence counter moves, so a later start still gets number 0.
TEST_F(TestResultsTest, VerdictWithoutStartStillWritesItsLine) {
  Verdict(kResultFailed, "a:02");
  EXPECT_EQ(Last(), PaddedTo("RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tFailed\tUnit_Int"
                             "\t02\tUnit_String\tApp\tUnit_String\tBattery Test\tEnd_Ts_Local"
                             "\t20140105_090307\tTEST_SEQ\t\tElapsed_seconds\t0",
                             34));
  EXPECT_TRUE(ConsoleHas("Result for ATN1 with no open start report\n"));
  EXPECT_EQ(g->testStartCount, 0u);
  EXPECT_EQ(g->nextTestSequence, 0u);
}

// A status the call does not handle must leave the stack alone as well as the log; otherwise the
// real verdict would later find no start to close. SendResults2 treats kResultStart as such a
// status, so only SendResults can open a report.
TEST_F(TestResultsTest, UnknownStatusesWriteNothing) {
  Start();
  size_t lines = FileLines().size();
  Verdict(7);
  Verdict(-1);
  SendResults2("Battery Test", "Battery", -1, 1, "Battery", "", "App", "a:00", kResultStart, "m",
               "d");
  EXPECT_EQ(FileLines().size(), lines);
  EXPECT_EQ(g->testStartCount, 1u);
}

// Unlike SendResults, this form keeps the message pair even when the message is null or empty,
// leaving its value column blank. With an empty detail too, there is no second pair. That gives 20
// tabs; a message and a detail fill two pairs and give 22.
TEST_F(TestResultsTest, SecondFormAlwaysWritesTheMessagePair) {
  const struct {
    const char *message;
    const char *detail;
    const char *tail;
    int tabs;
  } cases[] = {
      {"", "", "\tUnit_String\t", 20},
      {nullptr, nullptr, "\tUnit_String\t", 20},
      {"m", "d", "\tUnit_String\tm\tUnit_String\td", 22},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tabs);
    g->nextTestSequence = 0;
    Start();
    SendResults2("Battery Test", "Battery", -1, 1, "Battery", "", "App", "a:01", kResultWarning,
                 c.message, c.detail);
    std::string body = std::string(
                           "RESULT\tBattery\t\tBattery\tATN1\tUnit_String\tWarning"
                           "\tUnit_Int\t01\tUnit_String\tApp\tUnit_String\tBattery Test") +
                       c.tail + "\tEnd_Ts_Local\t20140105_090307\tTEST_SEQ\t0\tElapsed_seconds\t0";
    EXPECT_EQ(Tabs(body), c.tabs);
    EXPECT_EQ(Last(), PaddedTo(body, 34));
  }
}

// A failure normally sets failureSeen. For the SOFTWARE package it does not when serviceToolMode
// is on, restartUntilErrorCount is nonzero (-1 counts) or shutdownSeconds is nonzero; one of the
// three is enough. The Battery row shows that other packages are not excused by serviceToolMode.
TEST_F(TestResultsTest, FailureMarksTheRunExceptSoftwareInAutomation) {
  const struct {
    const char *package;
    u8 serviceToolMode;
    i32 restartUntilErrorCount;
    i32 shutdownSeconds;
    u32 failureSeen;
  } cases[] = {
      {"SOFTWARE", 1, 0, 0, 0}, {"SOFTWARE", 0, -1, 0, 0}, {"SOFTWARE", 0, 0, 60, 0},
      {"SOFTWARE", 0, 0, 0, 1}, {"Battery", 1, 0, 0, 1},
  };
  // The gateway must be running, as the failure record is not sent otherwise. The two messages
  // expected in each row show that the SOFTWARE exception affects only the mark: the record still
  // goes out, ahead of the RESULT line.
  StartGateway();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.package);
    g->failureSeen = 0;
    g->serviceToolMode = c.serviceToolMode;
    g->restartUntilErrorCount = c.restartUntilErrorCount;
    g->shutdownSeconds = c.shutdownSeconds;
    Host().gateway.clear();
    SendResults("OS Version", c.package, -1, 5, "MLB", "W8123", "App", "a:01", kResultFailed,
                nullptr);
    EXPECT_EQ(g->failureSeen, c.failureSeen);
    ASSERT_EQ(Host().gateway.size(), 2u);  // the record, then the RESULT line
    EXPECT_EQ(Host().gateway[0].type, kGatewayTestResultRecord);
  }
  g->failureSeen = 0;
  // The flag is cleared just before, so a warning that set it would be seen.
  Verdict(kResultWarning);
  EXPECT_EQ(g->failureSeen, 0u);
}

// One line carries at most 15 messages: four tabs lead up to the label and 15 pairs add 30, which
// reaches the full 34. Sixteen messages therefore take two lines, and the count line says 16
// messages in 2 lines. With the start and the RESULT line that makes five.
TEST_F(TestResultsTest, HostMessagesPrecedeAWarning) {
  static char texts[16][8];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(texts[i], sizeof texts[i], "m%d", i);
    g->runMessages[i] = texts[i];
  }
  g->runMessageCount = 16;
  g->hostTestActive = 1;
  Start();
  Verdict(kResultWarning, "i:40000001");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], PaddedTo("DATA\tBattery\t\tBattery\tNumber of i_Battery Test_1\tUnit_Int"
                               "\t16\tUnit_Int\t2",
                               34));
  std::string first = "DATA\tBattery\t\tBattery\ti_Battery Test_1_0";
  // The first message line is full, so it is compared without padding. The second carries only
  // m15, and its label ends in 1 because the lines are numbered from 0.
  for (int i = 0; i < 15; ++i) first += std::string("\tUnit_String\t") + texts[i];
  EXPECT_EQ(lines[2], first + "\n");
  EXPECT_EQ(Tabs(lines[2]), 34);
  EXPECT_EQ(lines[3],
            PaddedTo("DATA\tBattery\t\tBattery\ti_Battery Test_1_1\tUnit_String\tm15", 34));
  EXPECT_EQ(Columns(lines[4])[0], "RESULT");
}

// The block needs a running host test, an id other than -1 and a status of Failed or Warning. Only
// the first row meets all three and gains two lines, the count and one text, on top of the start
// and the RESULT line. Each of the other rows breaks one condition.
TEST_F(TestResultsTest, HostMessagesOnlyForAHostTestWithAnId) {
  static char text[] = "m";
  g->runMessages[0] = text;
  g->runMessageCount = 1;
  const struct {
    u8 hostTestActive;
    i32 testId;
    i32 status;
    size_t lines;
  } cases[] = {
      {1, 1, kResultFailed, 4},
      {1, 1, kResultPassed, 2},
      {0, 1, kResultFailed, 2},
      {1, -1, kResultWarning, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    // The files are emptied so that the count below belongs to this row alone.
    Host().files.clear();
    g->hostTestActive = c.hostTestActive;
    Start(c.testId);
    Verdict(c.status, "a:00", nullptr, c.testId);
    EXPECT_EQ(FileLines().size(), c.lines);
  }
}

// The second argument picks the list: 0 reads probeMessages and 1 reads runMessages. Thirty-one
// messages split into 15, 15 and 1, so the second line begins with p15 and the third holds p30
// alone. With an empty name the label is i_7, without a doubled underscore.
TEST_F(TestResultsTest, MessageLinesClampTheCountAndSkipEmptyEntries) {
  static char texts[31][8];
  for (int i = 0; i < 31; ++i) std::snprintf(texts[i], sizeof texts[i], "p%d", i);
  for (int i = 0; i < 31; ++i) g->probeMessages[i] = texts[i];
  OutputTeskDebugMessages(31, 0, "Logic Board", "", 0, 7, "MLB");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            PaddedTo("DATA\tLogic Board\t0\tMLB\tNumber of i_7\tUnit_Int\t31\tUnit_Int\t3", 34));
  EXPECT_EQ(Columns(lines[1])[4], "i_7_0");
  EXPECT_EQ(Columns(lines[2])[4], "i_7_1");
  EXPECT_EQ(Columns(lines[2])[6], "p15");
  EXPECT_EQ(lines[3], PaddedTo("DATA\tLogic Board\t0\tMLB\ti_7_2\tUnit_String\tp30", 34));

  // A count past the list's size, with empty entries among the texts.
  Host().files.clear();
  UseLogFile();
  static char empty[] = "";
  g->runMessages[0] = texts[0];
  g->runMessages[1] = empty;
  g->runMessages[2] = nullptr;
  g->runMessages[3] = texts[3];
  // The rest of the list is cleared so that only p0 and p3 count. Asked for 5000, the call must
  // stop at the end of the list. The count line reports the 2 texts found, not the number asked
  // for, and the texts move together into one line with no gap for the skipped entries.
  for (u32 i = 4; i < 2000; ++i) g->runMessages[i] = nullptr;
  OutputTeskDebugMessages(5000, 1, "Memory", "Walk", -1, 2, "*EmptyField*");
  lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            PaddedTo("DATA\tMemory\t\t\tNumber of i_Walk_2\tUnit_Int\t2\tUnit_Int\t1", 34));
  EXPECT_EQ(lines[1],
            PaddedTo("DATA\tMemory\t\t\ti_Walk_2_0\tUnit_String\tp0\tUnit_String\tp3", 34));
}

TEST_F(TestResultsTest, FailureRecordLayout) {
  GatewayTestResult record;
  // The fill makes any byte the builder fails to write stand out. The record is sent as raw bytes,
  // so the unused tail of each field has to be zeroed as well.
  std::memset(&record, 0xAA, sizeof record);
  BuildGatewayTestResult(&record, "Battery", "MLB", "W8123", "Battery Test", -1, "a:05");
  // package "Battery" at 0, location "MLB" at 30, serial "W8123" at 60, test name
  // "Battery Test" at 90, test id "0" at 130, code "a:05" at 140; zeros elsewhere.
  // clang-format off
  static const u8 kExpected[160] = {
      0x42, 0x61, 0x74, 0x74, 0x65, 0x72, 0x79, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4D, 0x4C,  // 16
      0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 32
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x57, 0x38, 0x31, 0x32,  // 48
      0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 64
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x61, 0x74, 0x74, 0x65, 0x72,  // 80
      0x79, 0x20, 0x54, 0x65, 0x73, 0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 96
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 112
      0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x61, 0x3A, 0x30, 0x35,  // 128
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 144
  };
  // clang-format on
  EXPECT_EQ(std::memcmp(&record, kExpected, sizeof kExpected), 0);

  // Texts longer than their fields are cut to the field less one byte.
  BuildGatewayTestResult(&record, std::string(40, 'p').c_str(), nullptr, "", "t", -2147483647,
                         std::string(25, 'c').c_str());
  EXPECT_EQ(std::string(record.package), std::string(29, 'p'));
  EXPECT_EQ(record.package[29], 0);
  EXPECT_STREQ(record.location, "");
  EXPECT_STREQ(record.testId, "-21474836");
  EXPECT_EQ(std::string(record.resultCode), std::string(19, 'c'));
}

// The return value is 0 whether or not the record was sent, so a caller cannot tell the two apart
// by it. Without a running gateway only the console line reports the skip. With one, exactly one
// message goes out, whose payload is the record's bytes as BuildGatewayTestResult makes them.
TEST_F(TestResultsTest, FailureRecordGoesOnlyToARunningGateway) {
  EXPECT_EQ(SendTestResult("Battery", "MLB", "W8123", "Battery Test", -1, "a:05"), 0);
  EXPECT_TRUE(ConsoleHas("Not sending failure result to Gateway, as not connected to Gateway\n"));
  EXPECT_TRUE(Host().gateway.empty());

  StartGateway();
  EXPECT_EQ(SendTestResult("Battery", "MLB", "W8123", "Battery Test", -1, "a:05"), 0);
  ASSERT_EQ(Host().gateway.size(), 1u);
  EXPECT_EQ(Host().gateway[0].type, kGatewayTestResultRecord);
  GatewayTestResult expected;
  BuildGatewayTestResult(&expected, "Battery", "MLB", "W8123", "Battery Test", -1, "a:05");
  EXPECT_EQ(Host().gateway[0].payload,
            std::string(reinterpret_cast<const char *>(&expected), sizeof expected));
}

// The two-argument abs gives the distance between unsigned numbers, taking the smaller from the
// larger. A plain 5 - 9 would wrap round to a huge value; the call gives 4 in either order. It
// also covers the full range, where a signed difference would overflow.
TEST_F(TestResultsTest, DistanceHelpers) {
  EXPECT_EQ(abs(5u, 9u), 4u);
  EXPECT_EQ(abs(9u, 5u), 4u);
  EXPECT_EQ(abs(7u, 7u), 0u);
  EXPECT_EQ(abs(0u, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(absValue(-1201), 1201);
  EXPECT_EQ(absValue(1200), 1200);
}

}  // namespace
}  // namespace datalog_test
