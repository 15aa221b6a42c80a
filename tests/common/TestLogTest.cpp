/*
 * Checks the copy of the test log that is kept in memory through the shared record g: how its
 * buffer starts, grows and is switched off, and how stamped and formatted lines reach it. The
 * tests write through the log functions, then compare testLogText, testLogLength and
 * testLogCapacity. Some make a chosen allocation fail, and the text written before that must
 * survive.
 */
#include "ShellTestSupport.h"
#include "TestLog.h"
#include "TimeTexts.h"

namespace {

using shell_test::FailAllocationNumber;
using shell_test::ShellTest;

// The text pointer is null until a first line is kept, so null is read as an empty log.
std::string Kept() { return g->testLogText ? std::string(g->testLogText) : std::string(); }

using TestLogTest = ShellTest;

TEST_F(TestLogTest, FirstLineCreatesTheBufferAndLinesFollowInOrder) {
  WriteStringToLog("one\n");
  EXPECT_EQ(g->testLogCapacity, 1024);
  WriteTextStringToLog("two\n");
  EXPECT_EQ(Kept(), "one\ntwo\n");
  EXPECT_EQ(g->testLogLength, 8u);
}

TEST_F(TestLogTest, ALineLeavingNoSpareByteGrowsTheBufferFirst) {
  std::string filler(1000, 'a');
  WriteStringToLog(filler.c_str());
  std::string line(23, 'b');  // capacity 1024 = 1000 + 23 + 1
  // With its terminator the text would fill the 1024 bytes exactly, and that already doubles the
  // buffer.
  WriteStringToLog(line.c_str());
  EXPECT_EQ(g->testLogCapacity, 2048);
  EXPECT_EQ(Kept(), filler + line);
}

TEST_F(TestLogTest, ManyLinesAreAllKeptInOrder) {
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    WriteStringToLog(line.c_str());
    expected += line;
  }
  EXPECT_EQ(Kept(), expected);
  EXPECT_LT(g->testLogLength, u32(g->testLogCapacity));
}

TEST_F(TestLogTest, AFirstLineLongerThanTheFirstBufferIsKeptWhole) {
  std::string line(3000, 'c');
  WriteStringToLog(line.c_str());
  EXPECT_EQ(Kept(), line);
  EXPECT_GT(g->testLogCapacity, 3000);
}

TEST_F(TestLogTest, StampsAreKeptInMemoryOnly) {
  u64 now = gCoreFunction->GetCurrentTime();
  char date[kTimeTextSize], time[kTimeTextSize];
  ConvertTimeToStringExtended(now, date, 1, 0);
  WriteToTestLog(0, "dated", 1, 0);
  WriteToTestLog(0, "plain", 0, 0);
  ConvertTimeToStringExtended(gCoreFunction->GetCurrentTime(), time, 0, 1);
  WriteToTestLog(0, "timed", 0, 1);
  EXPECT_EQ(Kept(), "[" + std::string(date) + "] datedplain[" + time + "] timed");
}

TEST_F(TestLogTest, AStampedLineIsCutToItsBuffer) {
  std::string text(600, 'd');
  WriteToTestLog(0, text.c_str(), 1, 1);
  // The stamp and 600 letters are too long for the line buffer; the last byte goes to the
  // terminator.
  EXPECT_EQ(Kept().size(), kStampedLineSize - 1);
  EXPECT_EQ(Kept().front(), '[');
}

TEST_F(TestLogTest, TheCopyCanBeSwitchedOff) {
  // A capacity of -1 is the off switch: no buffer is made and the length stays 0.
  g->testLogCapacity = -1;
  WriteStringToLog("gone");
  EXPECT_EQ(g->testLogText, nullptr);
  EXPECT_EQ(g->testLogLength, 0u);
}

int sPumps = 0;
void CountPump() { ++sPumps; }

TEST_F(TestLogTest, EveryLinePumpsOnce) {
  // A static is initialised once per process, so a repeated run does not register the hook again.
  static bool registered = (emu::RegisterPumpHook(CountPump), true);
  (void)registered;
  sPumps = 0;
  WriteStringToLog("a");
  // The second line is written with the copy off and still has to pump.
  g->testLogCapacity = -1;
  WriteStringToLog("b");
  EXPECT_EQ(sPumps, 2);
}

TEST_F(TestLogTest, AFailedGrowthKeepsTheTextSoFar) {
  std::string filler(1020, 'e');
  WriteStringToLog(filler.c_str());
  FailAllocationNumber(1);
  // 1020 + 9 + 1 = 1030 bytes need a larger buffer, which is refused, so this line is dropped
  // whole.
  WriteStringToLog("lost line");
  EXPECT_EQ(Kept(), filler);
  EXPECT_EQ(g->testLogCapacity, 1024);
  // 1020 + 4 + 1 = 1025 bytes need growth again; only one allocation was made to fail, so it now
  // succeeds.
  WriteStringToLog("kept");
  EXPECT_EQ(Kept(), filler + "kept");
}

TEST_F(TestLogTest, FormattedWriters) {
  WriteFormatNumToLog("n=%d;", 42);
  WriteFormatNumsToLog("%u/%x;", 7, 255);
  WriteFormatStringNumToLog("%s:%d;", "disk", 3);
  WriteFormatStringToLog("<%s>;", "text");
  WriteFormatStringsToLog("%s=%s;", "key", "value");
  EXPECT_EQ(Kept(), "n=42;7/ff;disk:3;<text>;key=value;");
}

TEST_F(TestLogTest, FormattedWritersWithAbsentTextsWriteNothing) {
  WriteFormatNumToLog(nullptr, 1);
  WriteFormatNumsToLog(nullptr, 1, 2);
  WriteFormatStringNumToLog("%s %d", nullptr, 1);
  WriteFormatStringNumToLog(nullptr, "x", 1);
  WriteFormatStringToLog("%s", nullptr);
  WriteFormatStringsToLog("%s%s", "a", nullptr);
  WriteFormatStringsToLog("%s%s", nullptr, "b");
  EXPECT_EQ(g->testLogText, nullptr);
}

TEST_F(TestLogTest, AFormattedWriterWithoutMemoryWritesNothing) {
  WriteStringToLog("first;");
  // The log buffer already exists and has room, so the allocation that fails is the writer's own,
  // for its formatted text.
  FailAllocationNumber(1);
  WriteFormatStringToLog("<%s>", "never");
  EXPECT_EQ(Kept(), "first;");
}

}  // namespace
