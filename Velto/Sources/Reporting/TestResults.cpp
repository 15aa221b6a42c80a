/*
 * Turns a test's start and verdict into data log lines and sends failures on to the gateway. A
 * start report pushes a numbered, timed entry on a small stack in the shared state g, and the next
 * final report pops the newest entry to get its sequence number and elapsed time, so nested tests
 * must finish innermost first. A final report first writes the run's debug messages and sends the
 * failure record where they apply, then writes its RESULT line. Lines are built in the one buffer
 * g->logLineBuffer, so each must reach DataCollectionMgr_logdata before the next is begun.
 */
#include "TestResults.h"

#include "DataLines.h"
#include "DataLog.h"
#include "GatewaySession.h"
#include "TextFields.h"
#include "TimeTexts.h"

static_assert(sizeof(VeltoState::testStartStack) / sizeof(TestStartEntry) == kTestStartStackSize);
// kMessageListSize is taken from runMessages but also bounds reads of probeMessages, so the two
// arrays must stay the same size.
static_assert(sizeof(VeltoState::probeMessages) == sizeof(VeltoState::runMessages));

namespace {

constexpr u32 kMessageListSize = sizeof(VeltoState::runMessages) / sizeof(char *);
constexpr u32 kTextsPerMessageLine = 15;
// This id is written as 0 in test keys and gateway records, and it suppresses the debug message
// lines of a failed or warned test.
constexpr i32 kNoTestId = -1;
constexpr u32 kFromRunMessages = 1;

const char *TextOrEmpty(const char *text) { return text ? text : ""; }

const char *VerdictText(i32 status) {
  switch (status) {
    case kResultPassed:
      return "Passed";
    case kResultWarning:
      return "Warning";
    case kResultFailed:
      return "Failed";
    default:
      return "";
  }
}

// "ATN", "FTN" or "TTN" by source, then the test id ("0" for none).
void FormTestKey(char *out, u32 size, const char *source, i32 testId) {
  // A null or unknown source keeps this default. Source "App" with id 12 gives "ATN12", and with
  // id -1 it gives "ATN0".
  const char *prefix = "TTN";
  if (source && gCoreFunction->CompareStrings(source, "App") == 0)
    prefix = "ATN";
  else if (source && gCoreFunction->CompareStrings(source, "Aggregate") == 0)
    prefix = "FTN";
  if (testId == kNoTestId)
    gCoreFunction->FormatString(out, size, "%s0", prefix);
  else
    gCoreFunction->FormatString(out, size, "%s%d", prefix, testId);
}

// The code as the RESULT line writes it: without "f:", "a:" or "i:".
const char *CodeWithoutPrefix(const char *code) {
  if (!code) return "";
  // Only a colon in second place counts, whatever letter precedes it: "f:123" becomes "123", while
  // "12:3" stays whole. Testing code[0] first keeps an empty code from being read past its end.
  return code[0] && code[1] == ':' ? code + 2 : code;
}

// A failure of the software inventory during an automated run does not stop the automation.
u8 CountsAsFailure(const char *package) {
  // Any one of the three settings makes the run automated. A null package still counts as a
  // failure.
  u8 automated = g->serviceToolMode || g->restartUntilErrorCount != 0 || g->shutdownSeconds != 0;
  return !(automated && package && gCoreFunction->CompareStrings(package, "SOFTWARE") == 0);
}

// Pushes a start; a fourth start drops the oldest so newest-first pairing holds.
const TestStartEntry *PushTestStart() {
  if (g->testStartCount >= kTestStartStackSize) {
    gCoreFunction->DebugPrint("Start report with %u open; dropping the oldest (TEST_SEQ %u)\n",
                              g->testStartCount, g->testStartStack[0].sequence);
    // With sequences 7, 8 and 9 open, 7 is overwritten, 8 and 9 move down, and the new entry takes
    // the last slot as 10.
    for (u32 i = 1; i < kTestStartStackSize; ++i) g->testStartStack[i - 1] = g->testStartStack[i];
    g->testStartCount = kTestStartStackSize - 1;
  }
  TestStartEntry *entry = &g->testStartStack[g->testStartCount++];
  entry->sequence = g->nextTestSequence++;
  entry->startTime = gCoreFunction->GetCurrentTime();
  // The running test's elapsed time counts from here.
  g->testStartTime = entry->startTime;
  // The pointer leads into the stack itself, so it must be used before the next push shifts or
  // overwrites the entry.
  return entry;
}

// Start and RESULT lines leave the capture-only mode for their own write, so
// a verdict sent while a driver captures its lines still reaches the log:
// returns the mode to restore.
u32 LeaveCaptureOnly() {
  // The caller must write the returned mode back right after its own line, or capturing would stay
  // off for the driver. Modes other than capture-only are left as they are.
  const u32 mode = g->logCaptureMode;
  if (mode == kLogCaptureOnly) g->logCaptureMode = kLogCaptureOff;
  return mode;
}

void WriteStartLine(const char *package, i32 deviceIndex, const char *location,
                    const char *testKey) {
  const TestStartEntry *entry = PushTestStart();
  char startText[kTimeTextSize];
  char sequence[16];
  ConvertTimeToStringFile(entry->startTime, startText, 0);
  gCoreFunction->FormatString(sequence, sizeof sequence, "%u", entry->sequence);
  const u32 mode = LeaveCaptureOnly();
  OutputLogData_3Fields("DATA", package, deviceIndex, location, testKey, "Start_Ts_Local",
                        startText, "TEST_SEQ", sequence, "*EmptyField*", "*EmptyField*");
  g->logCaptureMode = mode;
}

// Pops the newest start into sequence and elapsed; without one, the
// sequence stays empty and the elapsed time is 0.
void PopTestStart(u64 now, const char *testKey, char *sequence, u32 sequenceSize, char *elapsed,
                  u32 elapsedSize) {
  // A missing start does not suppress the RESULT line; it only loses its sequence number and
  // duration.
  if (g->testStartCount == 0) {
    gCoreFunction->DebugPrint("Result for %s with no open start report\n", testKey);
    sequence[0] = 0;
    gCoreFunction->FormatString(elapsed, elapsedSize, "0");
    return;
  }
  const TestStartEntry *entry = &g->testStartStack[--g->testStartCount];
  gCoreFunction->FormatString(sequence, sequenceSize, "%u", entry->sequence);
  // The distance is taken in either direction, so a clock set back during the test gives a small
  // number: start 1000 and end 990 yield 10 instead of a wrapped value near 4294967286.
  gCoreFunction->FormatString(elapsed, elapsedSize, "%u", abs(u32(now), u32(entry->startTime)));
}

void WriteResultLine(const char *testName, const char *package, i32 deviceIndex,
                     const char *location, const char *testKey, const char *source,
                     const char *code, i32 status, const char *message, u8 withMessage,
                     const char *detail) {
  // One reading serves both the end time and the elapsed seconds, so the two agree within the
  // line.
  u64 now = gCoreFunction->GetCurrentTime();
  char endText[kTimeTextSize];
  char sequence[16];
  char elapsed[16];
  ConvertTimeToStringFile(now, endText, 0);
  PopTestStart(now, testKey, sequence, sizeof sequence, elapsed, sizeof elapsed);

  LogLine line;
  LogLineBegin(&line, g->logLineBuffer, kLogLineSize);
  LogLineAppendHead(&line, "RESULT", TextOrEmpty(package), deviceIndex, location, testKey, 0);
  // Each value follows its type column. A failed test with code "f:12" starts with Unit_String,
  // Failed, Unit_Int, 12.
  const char *const pairs[][2] = {
      {"Unit_String", VerdictText(status)},
      {"Unit_Int", CodeWithoutPrefix(code)},
      {"Unit_String", TextOrEmpty(source)},
      {"Unit_String", TextOrEmpty(testName)},
  };
  for (const auto &pair : pairs) {
    LogLineAppendColumn(&line, pair[0]);
    LogLineAppendColumn(&line, pair[1]);
  }
  if (withMessage) {
    LogLineAppendColumn(&line, "Unit_String");
    LogLineAppendColumn(&line, message);
  }
  if (detail && detail[0]) {
    LogLineAppendColumn(&line, "Unit_String");
    LogLineAppendColumn(&line, detail);
  }
  LogLineAppendColumn(&line, "End_Ts_Local");
  LogLineAppendColumn(&line, endText);
  LogLineAppendColumn(&line, "TEST_SEQ");
  LogLineAppendColumn(&line, sequence);
  LogLineAppendColumn(&line, "Elapsed_seconds");
  LogLineAppendColumn(&line, elapsed);
  LogLineEnd(&line, 1);
  const u32 mode = LeaveCaptureOnly();
  DataCollectionMgr_logdata(g->logLineBuffer);
  g->logCaptureMode = mode;
  if (g->debugTrace) gCoreFunction->DebugPrint("Send Results: Done DataCollectionMgr_logdata\n");
}

// The steps every final report takes before its RESULT line.
void ReportVerdict(const char *testName, const char *package, i32 deviceIndex, i32 testId,
                   const char *location, const char *serial, const char *code, i32 status) {
  // The debug messages use the same line buffer as the RESULT line, so they must be written out
  // before that line is begun.
  if ((status == kResultWarning || status == kResultFailed) && g->hostTestActive &&
      testId != kNoTestId)
    OutputTeskDebugMessages(g->runMessageCount, kFromRunMessages, package, testName, deviceIndex,
                            testId, location);
  if (status == kResultFailed) {
    // An exempt software failure leaves failureSeen alone but is still sent to the gateway.
    if (CountsAsFailure(package)) g->failureSeen = 1;
    SendTestResult(package, location, serial, testName, testId, code);
  }
}

char *const *MessageList(u32 source) {
  // Any source other than kFromRunMessages selects the probe messages.
  return source == kFromRunMessages ? g->runMessages : g->probeMessages;
}

u8 HasText(const char *text) { return text && text[0]; }

}  // namespace

void SendResults(const char *testName, const char *package, i32 deviceIndex, i32 testId,
                 const char *location, const char *serial, const char *source, const char *code,
                 i32 status, const char *message) {
  // A status outside the range is dropped before the start stack is touched, so no entry is popped
  // for it.
  if (status < kResultPassed || status > kResultStart) return;
  if (status != kResultStart)
    ReportVerdict(testName, package, deviceIndex, testId, location, serial, code, status);
  char testKey[32];
  FormTestKey(testKey, sizeof testKey, source, testId);
  if (status == kResultStart) {
    WriteStartLine(package, deviceIndex, location, testKey);
    return;
  }
  WriteResultLine(testName, package, deviceIndex, location, testKey, source, code, status, message,
                  HasText(message), nullptr);
}

void SendResults2(const char *testName, const char *package, i32 deviceIndex, i32 testId,
                  const char *location, const char *serial, const char *source, const char *code,
                  i32 status, const char *message, const char *detail) {
  // There is no start branch here: every accepted status is treated as final and pops a start.
  if (status < kResultPassed || status > kResultFailed) return;
  ReportVerdict(testName, package, deviceIndex, testId, location, serial, code, status);
  char testKey[32];
  FormTestKey(testKey, sizeof testKey, source, testId);
  // The 1 writes the message columns even for an empty text, so a detail keeps its place after
  // them.
  WriteResultLine(testName, package, deviceIndex, location, testKey, source, code, status, message,
                  1, detail);
}

void DropTestStart() {
  // Forgets the newest start without a RESULT line. Its sequence number is not reused, and the
  // check keeps the count from passing below zero.
  if (g->testStartCount != 0) --g->testStartCount;
}

void BuildGatewayTestResult(GatewayTestResult *record, const char *package, const char *location,
                            const char *serial, const char *testName, i32 testId,
                            const char *code) {
  // Clearing first gives the NUL padding that the gateway record needs after each text.
  memset(record, 0, sizeof *record);
  CopyToField(record->package, package);
  CopyToField(record->location, location);
  CopyToField(record->serial, serial);
  CopyToField(record->testName, testName);
  gCoreFunction->FormatString(record->testId, sizeof record->testId, "%d",
                              testId == kNoTestId ? 0 : testId);
  // The code keeps its "f:" style prefix here, unlike in the RESULT line.
  CopyToField(record->resultCode, code);
}

i32 SendTestResult(const char *package, const char *location, const char *serial,
                   const char *testName, i32 testId, const char *code) {
  // Without a gateway the result is 0, the same as for a successful send.
  if (!IsRunningGateway()) {
    gCoreFunction->DebugPrint(
        "Not sending failure result to Gateway, as not connected to Gateway\n");
    return 0;
  }
  GatewayTestResult record;
  BuildGatewayTestResult(&record, package, location, serial, testName, testId, code);
  return Hux_SendTestResult(sVeltoConnectionID, &sVeltoLogInfo, &record);
}

void OutputTeskDebugMessages(u32 count, u32 source, const char *module, const char *testName,
                             i32 index, i32 testId, const char *subModule) {
  char *const *list = MessageList(source);
  if (count > kMessageListSize) count = kMessageListSize;
  // Texts are counted first because the leading line announces how many texts and lines follow.
  u32 texts = 0;
  for (u32 i = 0; i < count; ++i)
    if (HasText(list[i])) ++texts;

  u8 named = HasText(testName);
  char keyBase[320];
  if (named)
    gCoreFunction->FormatString(keyBase, sizeof keyBase, "i_%s_%d", testName, testId);
  else
    gCoreFunction->FormatString(keyBase, sizeof keyBase, "i_%d", testId);
  char key[352];
  // For test "Fan" with id 7 this key is "Number of i_Fan_7", and the lines after it are keyed
  // i_Fan_7_0, i_Fan_7_1 and so on.
  gCoreFunction->FormatString(key, sizeof key, "Number of %s", keyBase);
  // Rounds up: 31 texts need 3 lines, holding 15, 15 and 1. With no texts only the count line is
  // written.
  u32 lines = (texts + kTextsPerMessageLine - 1) / kTextsPerMessageLine;
  OutputLogData_2IntFields("DATA", module, index, subModule, key, i32(texts), i32(lines));

  u32 next = 0;  // the next list entry to look at
  for (u32 n = 0; n < lines; ++n) {
    if (named)
      gCoreFunction->FormatString(key, sizeof key, "i_%s_%d_%u", testName, testId, n);
    else
      gCoreFunction->FormatString(key, sizeof key, "i_%d_%u", testId, n);
    LogLine line;
    LogLineBegin(&line, g->logLineBuffer, kLogLineSize);
    LogLineAppendHead(&line, "DATA", TextOrEmpty(module), index, subModule, key, 0);
    // The position carries over from line to line. Empty entries advance it without using up a
    // place, which matches the earlier count.
    for (u32 taken = 0; taken < kTextsPerMessageLine && next < count; ++next) {
      if (!HasText(list[next])) continue;
      LogLineAppendColumn(&line, "Unit_String");
      LogLineAppendColumn(&line, list[next]);
      ++taken;
    }
    LogLineEnd(&line, 1);
    DataCollectionMgr_logdata(g->logLineBuffer);
  }
}

void OutputTeskProbe(u8 asDataLines, u8 toConsole) {
  u32 count = g->probeMessageCount;
  if (count > kMessageListSize) count = kMessageListSize;
  if (asDataLines)
    OutputStandardLogDataInt("DATA", "TeskProbe", 0, "", "NumMessages", "Unit_Int", i32(count));
  // This count includes empty entries, which the loop below skips, so fewer messages may follow
  // than it says.
  char text[64];
  gCoreFunction->FormatString(text, sizeof text, "Number of Tesk Probe Messages: %d\n", i32(count));
  if (toConsole) gCoreFunction->DebugPrint("%s", text);
  DataCollectionMgr_logdata(text);
  for (u32 i = 0; i < count; ++i) {
    const char *message = g->probeMessages[i];
    if (!HasText(message)) continue;
    // The list position goes out as the device index, so gaps left by empty entries remain
    // visible.
    if (asDataLines)
      OutputStandardLogData("DATA", "TeskProbe", i32(i), "", "NumMessages", "Unit_String", message);
    if (toConsole) gCoreFunction->DebugPrint("TeskProbe [%d][%s]\n", i32(i), message);
    DataCollectionMgr_logdata(message);
    DataCollectionMgr_logdata("\n");
  }
}

// In unsigned arithmetic, so the most negative value cannot overflow.
i32 absValue(i32 value) { return value < 0 ? i32(0u - u32(value)) : value; }

// Subtracting the smaller from the larger keeps the unsigned result from wrapping.
u32 abs(u32 a, u32 b) { return a > b ? a - b : b - a; }
