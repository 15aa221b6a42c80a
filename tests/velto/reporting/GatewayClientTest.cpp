// The gateway client against an in-process peer: message layouts, chunking,
// the monitor's limits, time-outs and every status of the client.
#include <gtest/gtest.h>

#include <cstring>

#include "FakePeer.h"

namespace {

using gateway_test::Peer;
using gateway_test::TextAt;
using gateway_test::U32At;

// Offsets of the request header and of the open payload.
constexpr size_t kType = 0, kConnection = 4, kLogKind = 8, kLogHandle = 12, kLogName = 16,
                 kSequence = 272, kLength = 276, kPayload = 280;

// Starting from a zeroed record leaves the bytes behind both texts at zero, so nothing left on the
// stack can reach the fixed-width name and version fields of the open payload.
GatewayToolInfo Tool() {
  GatewayToolInfo tool = {};
  std::strcpy(tool.name, "Velto");
  std::strcpy(tool.version, "1.0.39v15");
  return tool;
}

// The client keeps its connections, message buffer and time-out flag in globals, which outlive a
// test. SetUp therefore boots afresh with a complete launch environment, and TearDown puts the
// globals back. Tests that loop over cases call StartWithEnvironment again themselves, because the
// fixture runs once per test and not once per case.
class GatewayClient : public ::testing::Test {
 protected:
  void SetUp() override { gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment()); }
  void TearDown() override { gateway_test::ResetGatewayState(); }

  // This uses EXPECT and not ASSERT because a fatal assertion returns without a value and does not
  // compile in a function returning u32. After a failed open the test therefore goes on, with
  // whatever id the call left.
  u32 Open() {
    GatewayToolInfo tool = Tool();
    u32 id = 0;
    EXPECT_EQ(Hux_OpenGatewayConnection(&tool, &id), 0);
    return id;
  }
  // The descriptor must be initialised first: the open request goes out with the handle
  // 0xFFFFFFFF, and the call then stores the handle from the reply. The returned copy carries that
  // handle, 0x100 for the first log after a start.
  GatewayLogDescriptor OpenLog(u32 id, const char *name) {
    GatewayLogDescriptor log;
    Hux_InitLogInfo(&log, name);
    EXPECT_EQ(Hux_LogOpen(id, &log), 0);
    return log;
  }
  // The reference points into the peer's vector of kept messages, so a later send can invalidate
  // it. At least one message must have been sent, since back() on an empty vector is undefined.
  const std::vector<u8> &Last() { return Peer().sent.back().bytes; }
};

// An open request is 528 bytes: the 280-byte header and a payload of 248, made up of 32 for the
// tool name, 20 for the version and 196 of unit properties.
TEST_F(GatewayClient, OpenRequestCarriesToolAndUnitIdentity) {
  u32 id = Open();
  EXPECT_EQ(id, 1u);
  ASSERT_EQ(Peer().sent.size(), 1u);
  const std::vector<u8> &m = Last();
  ASSERT_EQ(m.size(), 528u);
  EXPECT_TRUE(Peer().sent[0].withReply);
  EXPECT_EQ(U32At(m, kType), 0u);
  // The connection field is 0 because the id is known only once the gateway has replied to this
  // request.
  EXPECT_EQ(U32At(m, kConnection), 0u);
  EXPECT_EQ(U32At(m, kLogKind), 2u);
  EXPECT_EQ(U32At(m, kLogHandle), 0u);
  EXPECT_EQ(TextAt(m, kLogName, 256), "");
  EXPECT_EQ(U32At(m, kSequence), 0u);
  EXPECT_EQ(U32At(m, kLength), 248u);
  EXPECT_EQ(TextAt(m, kPayload, 32), "Velto");
  EXPECT_EQ(TextAt(m, kPayload + 32, 20), "1.0.39v15");
  // The unit part is the first 196 bytes of "uut-properties", byte for byte.
  std::vector<u8> unit;
  ASSERT_TRUE(emu::GetEnvironmentBytes("uut-properties", &unit));
  EXPECT_EQ(std::vector<u8>(m.begin() + kPayload + 52, m.end()),
            std::vector<u8>(unit.begin(), unit.begin() + 196));
  // The unit part starts 52 bytes into the payload, so 84 is its offset 32, the board id, and 116
  // is its offset 64, the serial. The serial's leading blanks stay in the message.
  EXPECT_EQ(TextAt(m, kPayload + 84, 32), "Vek-1234");
  EXPECT_EQ(TextAt(m, kPayload + 116, 32), "  C123");
  // The service from "service-info", with the reply time-out.
  EXPECT_EQ(Peer().address, "gw");
  EXPECT_EQ(Peer().port, 8123u);
  EXPECT_EQ(Peer().service, "diagnostics");
  EXPECT_EQ(Peer().timeouts, std::vector<u32>{8000});
  // The flag has to be up while the host is sending and down again when the call returns, so it is
  // checked both from the value the peer recorded and from the global.
  EXPECT_EQ(Peer().sent[0].writeFlagDuringSend, 1);
  EXPECT_EQ(gIsDoingGatewayWrite, 0);
}

// One row per message type. The send member is a plain function pointer, so the lambdas in the
// table cannot capture anything and get the id and the log as arguments.
struct MessageCase {
  const char *name;
  i32 (*send)(u32 id, GatewayLogDescriptor *log);
  u32 type;
  bool withReply;
  bool withLog;  // the descriptor of the open log, else kind only or zeros
  u32 logKind;   // when not withLog
  u32 sequence;  // after one open log on a fresh connection
  std::string payload;
};

// The constant is compared byte for byte with what the peer received, so the zero fill behind each
// short text counts as well.
const GatewayTestResult kRecord = {"Memory", "DIMM0", "C123", "Memory Test", "12", "f:03"};

// The length is passed explicitly because the record has zero bytes between its texts; a string
// built from the pointer alone would stop after "Memory".
std::string RecordBytes() {
  return std::string(reinterpret_cast<const char *>(&kRecord), sizeof kRecord);
}

TEST_F(GatewayClient, EveryMessageTypeHasItsHeaderAndPayload) {
  // The explicit lengths take in the literal's closing NUL, which the client sends along: "line\n"
  // is five characters and its payload 6 bytes, "act" is three and its payload 4.
  const MessageCase cases[] = {
      {"write", [](u32 id, GatewayLogDescriptor *log) { return Hux_LogWrite(id, log, "line\n"); },
       3, true, true, 0, 1, std::string("line\n", 6)},
      {"activity", [](u32 id, GatewayLogDescriptor *) { return Hux_ActivityLogWrite(id, "act"); },
       5, true, false, 0, 1, std::string("act", 4)},
      {"profile",
       [](u32 id, GatewayLogDescriptor *log) { return Hux_SendProfile(id, log, "<p/>"); }, 15, true,
       true, 0, 1, std::string("<p/>", 5)},
      {"result",
       [](u32 id, GatewayLogDescriptor *log) { return Hux_SendTestResult(id, log, &kRecord); }, 16,
       true, true, 0, 1, RecordBytes()},
      {"keep-alive", [](u32 id, GatewayLogDescriptor *) { return Hux_TouchGatewayConnection(id); },
       6, false, false, 0, 0, ""},
      {"date-time",
       [](u32 id, GatewayLogDescriptor *) {
         DateTime out = {};
         return Hux_GetGatewayDateTimeStamp(id, &out);
       },
       7, true, false, 2, 0, ""},
      {"close-log", [](u32 id, GatewayLogDescriptor *log) { return Hux_LogClose(id, log); }, 4,
       true, true, 0, 0, ""},
      {"close", [](u32 id, GatewayLogDescriptor *) { return Hux_CloseGatewayConnection(id); }, 1,
       true, false, 2, 0, ""},
  };
  // Each row boots again, so the connection id, the first log handle 0x100 and the sequence start
  // over and one row cannot shift the numbers of the next.
  for (const MessageCase &c : cases) {
    SCOPED_TRACE(c.name);
    gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment());
    u32 id = Open();
    GatewayLogDescriptor log = OpenLog(id, "Velto/run.txt");
    // The reference is used up before c.send below adds to the peer's vector, which may move its
    // elements.
    const std::vector<u8> &opened = Last();
    ASSERT_EQ(opened.size(), 280u);
    EXPECT_EQ(U32At(opened, kType), 2u);
    EXPECT_EQ(U32At(opened, kConnection), id);
    EXPECT_EQ(U32At(opened, kLogKind), 2u);
    EXPECT_EQ(U32At(opened, kLogHandle), 0xFFFFFFFFu);  // not yet opened
    EXPECT_EQ(TextAt(opened, kLogName, 256), "Velto/run.txt");
    EXPECT_EQ(U32At(opened, kSequence), 0u);
    EXPECT_EQ(U32At(opened, kLength), 0u);
    EXPECT_EQ(log.handle, 0x100u);
    ASSERT_EQ(c.send(id, &log), 0);
    // Closing the connection sends a close for the open log first and then its own message, so the
    // message to examine is the last one kept.
    const gateway_test::SentMessage &sent = Peer().sent.back();
    const std::vector<u8> &m = sent.bytes;
    EXPECT_EQ(sent.withReply, c.withReply);
    ASSERT_EQ(m.size(), 280 + c.payload.size());
    EXPECT_EQ(U32At(m, kType), c.type);
    EXPECT_EQ(U32At(m, kConnection), id);
    if (c.withLog) {
      EXPECT_EQ(U32At(m, kLogKind), 2u);
      EXPECT_EQ(U32At(m, kLogHandle), 0x100u);
      EXPECT_EQ(TextAt(m, kLogName, 256), "Velto/run.txt");
    } else {
      EXPECT_EQ(U32At(m, kLogKind), c.logKind);
      EXPECT_EQ(U32At(m, kLogHandle), 0u);
      EXPECT_EQ(TextAt(m, kLogName, 256), "");
    }
    // Write, activity, profile and result go out as number 1, while keep-alive, date-time and the
    // two closes still show 0, because they do not advance the count.
    EXPECT_EQ(U32At(m, kSequence), c.sequence);
    EXPECT_EQ(U32At(m, kLength), c.payload.size());
    EXPECT_EQ(std::string(m.begin() + kPayload, m.end()), c.payload);
  }
}

// A chunk holds at most 20480 payload bytes and the NUL counts as part of the text. For 50000
// characters, 50001 bytes are cut into 20480, 20480 and 9041. A final chunk that would hold
// nothing but the NUL is sent with length 0 instead of 1.
TEST_F(GatewayClient, TextsAreCutIntoChunksWithTheirOwnSequence) {
  struct Case {
    size_t characters;
    std::vector<u32> payloadLengths;
  } const cases[] = {
      {0, {0}},                      // only the NUL, which goes out as a header
      {20479, {20480}},              // the text and its NUL fill one chunk
      {20480, {20480, 0}},           // the NUL alone follows as a header-only message
      {50000, {20480, 20480, 9041}}  // three chunks, the last with the NUL
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.characters);
    gateway_test::StartWithEnvironment(gateway_test::LaunchEnvironment());
    u32 id = Open();
    GatewayLogDescriptor log = OpenLog(id, "Velto/run.txt");
    // This write takes number 1, so the chunks below must continue from 2; a count that began
    // again with each text would show.
    ASSERT_EQ(Hux_LogWrite(id, &log, "first"), 0);
    std::string text(c.characters, 'x');
    // The pattern repeats every 26 characters, and 20480 is not a multiple of 26, so a chunk that
    // is repeated, dropped or out of place changes the joined text.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    size_t before = Peer().sent.size();
    ASSERT_EQ(Hux_LogWrite(id, &log, text.c_str()), 0);
    ASSERT_EQ(Peer().sent.size() - before, c.payloadLengths.size());
    std::string received;
    for (size_t i = 0; i < c.payloadLengths.size(); ++i) {
      const std::vector<u8> &m = Peer().sent[before + i].bytes;
      EXPECT_EQ(U32At(m, kSequence), 2 + i);  // the first write carried 1
      EXPECT_EQ(U32At(m, kLength), c.payloadLengths[i]);
      EXPECT_EQ(m.size(), 280 + c.payloadLengths[i]);
      received.append(m.begin() + kPayload, m.end());
    }
    // With 20479 characters the joined payload is 20480 bytes and loses its NUL here. With 20480
    // characters the NUL travelled as an empty message, the sizes are equal and nothing may be
    // removed.
    if (received.size() > c.characters) received.pop_back();  // the NUL in a chunk
    EXPECT_EQ(received, text);
  }
}

// The numbers run 0 for the first log open, 1 for the write, 1 for the second open, 1 for its
// close and 2 for the next write. Opens and closes repeat the number of the last write.
TEST_F(GatewayClient, SequenceCountsWritesNotLogOpensOrCloses) {
  u32 id = Open();
  GatewayLogDescriptor log = OpenLog(id, "a");
  EXPECT_EQ(U32At(Last(), kSequence), 0u);
  ASSERT_EQ(Hux_LogWrite(id, &log, "one"), 0);
  EXPECT_EQ(U32At(Last(), kSequence), 1u);
  GatewayLogDescriptor second = OpenLog(id, "b");
  EXPECT_EQ(U32At(Last(), kSequence), 1u);
  ASSERT_EQ(Hux_LogClose(id, &second), 0);
  EXPECT_EQ(U32At(Last(), kSequence), 1u);
  EXPECT_EQ(second.handle, 0x101u);  // the caller's descriptor keeps its handle
  // A null text still sends one message, made of the header alone, and still uses up a sequence
  // number.
  ASSERT_EQ(Hux_LogWrite(id, &log, nullptr), 0);
  EXPECT_EQ(U32At(Last(), kSequence), 2u);
  EXPECT_EQ(U32At(Last(), kLength), 0u);  // a null text has no payload
}

TEST_F(GatewayClient, ATestRecordIsSentWholeEvenWithAnEmptyFirstField) {
  u32 id = Open();
  GatewayLogDescriptor log = OpenLog(id, "a");
  GatewayTestResult record = kRecord;
  // Measured as text, this record would have length 0. The full 160 bytes show that the size comes
  // from the record, and "DIMM0" still sits 30 bytes in, behind the empty first field.
  record.package[0] = 0;
  ASSERT_EQ(Hux_SendTestResult(id, &log, &record), 0);
  EXPECT_EQ(U32At(Last(), kLength), 160u);
  EXPECT_EQ(TextAt(Last(), kPayload + 30, 30), "DIMM0");
}

// The monitor has five entries. The sixth open is turned away before anything is sent and leaves
// the counter at 5.
TEST_F(GatewayClient, FiveConnectionsAtMostAndAFreedEntryIsReused) {
  u32 ids[5];
  for (u32 &id : ids) id = Open();
  GatewayToolInfo tool = Tool();
  u32 sixth = 0;
  size_t before = Peer().sent.size();
  EXPECT_EQ(u32(Hux_OpenGatewayConnection(&tool, &sixth)), 0x90000002u);
  EXPECT_EQ(Peer().sent.size(), before);
  EXPECT_EQ(gConnectionCounter, 5u);

  // Closing the second connection leaves a hole at entry 1 while entry 4 is still in use. The new
  // connection has to go into the hole: the counter, now 4, is no index to a free entry, and using
  // it as one would overwrite ids[4].
  ASSERT_EQ(Hux_CloseGatewayConnection(ids[1]), 0);
  EXPECT_EQ(gConnectionCounter, 4u);
  u32 again = Open();
  EXPECT_EQ(gConnectionMonitor[1].id, again);
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(gConnectionMonitor[i].id, ids[i]);
  // Each connection keeps its own sequence.
  GatewayLogDescriptor log = OpenLog(ids[3], "x");
  // The write advances the count of entry 3 alone; the reused entry 1 must have started again from
  // 0.
  ASSERT_EQ(Hux_LogWrite(ids[3], &log, "t"), 0);
  EXPECT_EQ(gConnectionMonitor[3].sequence, 1u);
  EXPECT_EQ(gConnectionMonitor[1].sequence, 0u);
}

TEST_F(GatewayClient, FiveLogsAtMostAndAClosedPlaceIsReused) {
  u32 id = Open();
  GatewayLogDescriptor logs[5];
  // The temporary string lives until the end of the full expression, so its c_str() stays valid
  // for the whole OpenLog call. The logs are named a to e.
  for (int i = 0; i < 5; ++i) logs[i] = OpenLog(id, std::string(1, char('a' + i)).c_str());
  GatewayLogDescriptor sixth;
  Hux_InitLogInfo(&sixth, "f");
  size_t before = Peer().sent.size();
  EXPECT_EQ(u32(Hux_LogOpen(id, &sixth)), 0x90000001u);
  EXPECT_EQ(Peer().sent.size(), before);

  // Closing "b" empties place 1 and brings the count to 4. "f" then has to take place 1, because
  // place 4 still belongs to "e".
  ASSERT_EQ(Hux_LogClose(id, &logs[1]), 0);
  EXPECT_EQ(gConnectionMonitor[0].openLogCount, 4u);
  ASSERT_EQ(Hux_LogOpen(id, &sixth), 0);
  EXPECT_STREQ(gConnectionMonitor[0].logs[1].name, "f");
  EXPECT_STREQ(gConnectionMonitor[0].logs[4].name, "e");  // still the one opened last
}

// One call sends the same bytes three times, then gives up and sets gTimeoutErr. From then on the
// flag alone decides: calls return the time-out status without reaching the peer.
TEST_F(GatewayClient, ThreeTimeOutsSwitchTheClientOff) {
  u32 id = Open();
  GatewayLogDescriptor log = OpenLog(id, "a");
  Peer().everyStatus = i32(kStatusTimeout);
  size_t before = Peer().sent.size();
  EXPECT_EQ(u32(Hux_LogWrite(id, &log, "line")), kStatusTimeout);
  EXPECT_EQ(Peer().sent.size() - before, 3u);
  for (size_t i = before; i < Peer().sent.size(); ++i)
    EXPECT_EQ(Peer().sent[i].bytes, Peer().sent[before].bytes);  // the same message again
  EXPECT_EQ(gTimeoutErr, 1);

  // The host answers normally again, so the failures below come from the flag and not from new
  // time-outs.
  Peer().everyStatus = 0;
  before = Peer().sent.size();
  DateTime out = {};
  EXPECT_EQ(u32(Hux_TouchGatewayConnection(id)), kStatusTimeout);
  EXPECT_EQ(u32(Hux_LogWrite(id, &log, "later")), kStatusTimeout);
  EXPECT_EQ(u32(Hux_SendProfile(id, &log, "p")), kStatusTimeout);
  EXPECT_EQ(u32(Hux_SendTestResult(id, &log, &kRecord)), kStatusTimeout);
  EXPECT_EQ(u32(Hux_ActivityLogWrite(id, "a")), kStatusTimeout);
  EXPECT_EQ(u32(Hux_LogOpen(id, &log)), kStatusTimeout);
  EXPECT_EQ(u32(Hux_LogClose(id, &log)), kStatusTimeout);
  EXPECT_EQ(u32(Hux_GetGatewayDateTimeStamp(id, &out)), kStatusTimeout);
  EXPECT_EQ(u32(Hux_CloseGatewayConnection(id)), kStatusTimeout);
  // A new connection is refused too: no open is sent and none is recorded.
  GatewayToolInfo tool = Tool();
  u32 second = 0;
  int opens = Peer().openCount;
  EXPECT_EQ(u32(Hux_OpenGatewayConnection(&tool, &second)), kStatusTimeout);
  EXPECT_EQ(second, 0u);
  // The close above failed with the time-out status and did not release its entry, so the first
  // connection is still counted.
  EXPECT_EQ(gConnectionCounter, 1u);
  EXPECT_EQ(Peer().openCount, opens);
  EXPECT_EQ(Peer().sent.size(), before);
}

TEST_F(GatewayClient, ATimeOutThatClearsOnRetryIsNotAnError) {
  u32 id = Open();
  GatewayLogDescriptor log = OpenLog(id, "a");
  // The first two sends use up the queue and the third finds it empty and succeeds. That is the
  // last attempt a write has, so this is the longest run of time-outs it survives.
  Peer().hostStatuses = {i32(kStatusTimeout), i32(kStatusTimeout)};
  size_t before = Peer().sent.size();
  EXPECT_EQ(Hux_LogWrite(id, &log, "line"), 0);
  EXPECT_EQ(Peer().sent.size() - before, 3u);
  EXPECT_EQ(gTimeoutErr, 0);
}

// A keep-alive has two attempts where a write has three. A device error is neither retried nor
// reported, but two time-outs in a row set the same flag that switches the client off.
TEST_F(GatewayClient, KeepAliveRetriesOnceAndIgnoresOtherFailures) {
  u32 id = Open();
  Peer().hostStatuses = {i32(kStatusDeviceError)};
  size_t before = Peer().sent.size();
  EXPECT_EQ(Hux_TouchGatewayConnection(id), 0);
  EXPECT_EQ(Peer().sent.size() - before, 1u);
  Peer().everyStatus = i32(kStatusTimeout);
  EXPECT_EQ(u32(Hux_TouchGatewayConnection(id)), kStatusTimeout);
  // The starting point is still the one taken before the first touch: one send for the device
  // error and two for the time-outs make 3.
  EXPECT_EQ(Peer().sent.size() - before, 3u);
  EXPECT_EQ(gTimeoutErr, 1);
}

TEST_F(GatewayClient, DateAndTimeComeFromTheReply) {
  u32 id = Open();
  // Seven different values make swapped fields visible. The seventh word of the reply arrives in
  // reserved1.
  const u16 given[7] = {2015, 3, 4, 5, 6, 7, 8};
  std::memcpy(Peer().dateTime, given, sizeof given);
  DateTime out = {};
  ASSERT_EQ(Hux_GetGatewayDateTimeStamp(id, &out), 0);
  EXPECT_EQ(out.year, 2015);
  EXPECT_EQ(out.month, 3);
  EXPECT_EQ(out.day, 4);
  EXPECT_EQ(out.hour, 5);
  EXPECT_EQ(out.minute, 6);
  EXPECT_EQ(out.second, 7);
  EXPECT_EQ(out.reserved1, 8);
  // The status inside the reply to message type 7 is handed back unchanged, although the exchange
  // itself succeeded.
  Peer().replyStatusByType[7] = 0x1234;
  EXPECT_EQ(Hux_GetGatewayDateTimeStamp(id, &out), 0x1234);
}

// The log is left open on purpose. The close must first send a type 4 message with the log's name
// and then its own type 1. With no connection left the message buffer is freed, but the network
// connection behind gSCRef stays up.
TEST_F(GatewayClient, ClosingAConnectionClosesItsLogsFirstAndFreesTheBuffer) {
  u32 id = Open();
  OpenLog(id, "a");
  size_t before = Peer().sent.size();
  ASSERT_EQ(Hux_CloseGatewayConnection(id), 0);
  ASSERT_EQ(Peer().sent.size() - before, 2u);
  EXPECT_EQ(U32At(Peer().sent[before].bytes, kType), 4u);
  EXPECT_EQ(TextAt(Peer().sent[before].bytes, kLogName, 256), "a");
  EXPECT_EQ(U32At(Peer().sent[before + 1].bytes, kType), 1u);
  EXPECT_EQ(gConnectionCounter, 0u);
  EXPECT_EQ(gLogMessage, nullptr);
  EXPECT_EQ(Peer().closeCount, 0);  // the network connection stays
  EXPECT_NE(gSCRef, 0u);
}

// Two checks stand before a send, in this order: the connection must be in the monitor, then the
// buffer must exist. With both gone, the unknown connection is what gets reported.
TEST_F(GatewayClient, CallsAfterTheBufferWasFreedFailWithoutSending) {
  u32 id = Open();
  GatewayLogDescriptor log = OpenLog(id, "a");
  ASSERT_EQ(Hux_CloseGatewayConnection(id), 0);
  size_t before = Peer().sent.size();
  // The connection is gone, and with it the buffer: nothing is sent.
  EXPECT_EQ(u32(Hux_LogClose(id, &log)), 0x90000005u);
  EXPECT_EQ(u32(Hux_LogWrite(id, &log, "x")), 0x90000005u);
  EXPECT_EQ(u32(Hux_TouchGatewayConnection(id)), 0x90000005u);
  EXPECT_EQ(Peer().sent.size(), before);
  // A connection that is still booked while the buffer is gone.
  gConnectionMonitor[0].id = id;
  EXPECT_EQ(u32(Hux_LogWrite(id, &log, "x")), kStatusOutOfResources);
  EXPECT_EQ(u32(Hux_TouchGatewayConnection(id)), kStatusOutOfResources);
  // The null output shows that the call ends at the missing buffer, before it has a date to store.
  EXPECT_EQ(u32(Hux_GetGatewayDateTimeStamp(id, nullptr)), kStatusOutOfResources);
  EXPECT_EQ(Peer().sent.size(), before);
}

// When the host reports the reply buffer as too small, the client closes the network connection,
// opens it again with the same time-out and repeats the identical request. The id is still 1,
// since the first attempt used none up.
TEST_F(GatewayClient, AnOpenTooLargeForItsReplyReconnectsOnce) {
  Peer().hostStatuses = {i32(kStatusBufferTooSmall)};
  u32 id = Open();
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(Peer().sent.size(), 2u);
  EXPECT_EQ(Peer().sent[0].bytes, Peer().sent[1].bytes);
  EXPECT_EQ(Peer().closeCount, 1);
  EXPECT_EQ(Peer().openCount, 2);
  EXPECT_EQ(Peer().timeouts, (std::vector<u32>{8000, 8000}));
}

TEST_F(GatewayClient, ServiceInfoIsReadWithinItsRecord) {
  // No zero byte from offset 16 on: the address stops at the record's end.
  std::string hex(32, '0');
  // The 32 hex digits above are 16 zero bytes, and the loop adds 44 bytes of 0x41 up to a record
  // of 60. The address is therefore 44 letters long, from offset 16 to the end.
  for (int i = 16; i < 60; ++i) hex += "41";
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment["service-info"] = {{"hex", hex}};
  gateway_test::StartWithEnvironment(environment);
  Open();
  EXPECT_EQ(Peer().address, std::string(44, 'A'));
  EXPECT_EQ(Peer().port, 0x4141u);
  EXPECT_EQ(Peer().service, std::string(36, 'A'));
}

// Every status of the client's table, each from the situation that gives it.
struct StatusCase {
  const char *name;
  u32 expected;
  // Runs before the boot, because the machine takes its environment there; null keeps the complete
  // launch environment.
  void (*prepare)(emu::Json *environment);
  // Runs after the boot, so it may set up the peer, and returns the status to compare.
  i32 (*act)();
};

// Returns the bare status with no expectation of its own, because most rows that use it want the
// open to fail.
i32 OpenOnce() {
  GatewayToolInfo tool = Tool();
  u32 id = 0;
  return Hux_OpenGatewayConnection(&tool, &id);
}

// The captureless lambdas below cannot reach the fixture's Open(), so this free function takes its
// place. It gives 0 if the open fails.
u32 OpenedId() {
  GatewayToolInfo tool = Tool();
  u32 id = 0;
  Hux_OpenGatewayConnection(&tool, &id);
  return id;
}

TEST_F(GatewayClient, EveryStatusOfTheTableCanBeReached) {
  const StatusCase cases[] = {
      {"sixth log", 0x90000001, nullptr,
       [] {
         u32 id = OpenedId();
         GatewayLogDescriptor log;
         Hux_InitLogInfo(&log, "l");
         // The same descriptor is opened five times: the limit counts opens, not different names.
         for (int i = 0; i < 5; ++i) Hux_LogOpen(id, &log);
         return Hux_LogOpen(id, &log);
       }},
      {"sixth connection", 0x90000002, nullptr,
       [] {
         for (int i = 0; i < 5; ++i) OpenOnce();
         return OpenOnce();
       }},
      {"log request without a descriptor", 0x90000004, nullptr,
       [] { return Hux_LogWrite(OpenedId(), nullptr, "x"); }},
      {"unknown connection", 0x90000005, nullptr,
       [] {
         OpenedId();
         // The descriptor is null as well, yet the status is the one for an unknown connection, so
         // the id is checked before the descriptor.
         return Hux_LogWrite(99, nullptr, "x");
       }},
      {"connection id 0", 0x90000005, nullptr,
       [] {
         OpenedId();
         // Four monitor entries are unused at this point, and id 0 must not be matched with one of
         // them.
         return Hux_TouchGatewayConnection(0);
       }},
      {"gateway answers id 0", 0x90000005, nullptr,
       [] {
         Peer().answerZeroId = true;
         i32 status = OpenOnce();
         // If the refused connection stayed booked, this returns 0 and the row fails even though
         // the status was right.
         return gConnectionCounter == 0 ? status : 0;
       }},
      {"close reply for an unknown log", 0x90000006, nullptr,
       [] {
         GatewayLogDescriptor log;
         Hux_InitLogInfo(&log, "never opened");
         return Hux_LogClose(OpenedId(), &log);
       }},
      {"no gateway-launch", 0x90000008, [](emu::Json *env) { env->erase("gateway-launch"); },
       OpenOnce},
      {"no service-info", 0x90000009, [](emu::Json *env) { env->erase("service-info"); }, OpenOnce},
      {"no uut-properties", 0x9000000A, [](emu::Json *env) { env->erase("uut-properties"); },
       OpenOnce},
      {"no memory for the buffer", kStatusOutOfResources, nullptr,
       [] {
         Peer().failAllocations = 1;
         return OpenOnce();
       }},
      {"time-out", kStatusTimeout, nullptr,
       [] {
         u32 id = OpenedId();
         Peer().everyStatus = i32(kStatusTimeout);
         return Hux_ActivityLogWrite(id, "x");
       }},
      {"no network connection", u32(kStatusNoGateway), nullptr,
       [] {
         Peer().refuseOpen = true;
         return OpenOnce();
       }},
      {"the gateway's reply status", 0x12345678, nullptr,
       [] {
         u32 id = OpenedId();
         Peer().replyStatusByType[15] = 0x12345678;
         GatewayLogDescriptor log;
         Hux_InitLogInfo(&log, "l");
         // The descriptor was never opened; the profile is sent all the same, and the status comes
         // from the reply.
         return Hux_SendProfile(id, &log, "p");
       }},
      {"the host's exchange status", kStatusDeviceError, nullptr,
       [] {
         // One failure is queued. If the open were repeated after a device error, the second send
         // would succeed and the row would see 0.
         Peer().hostStatuses = {i32(kStatusDeviceError)};
         return OpenOnce();
       }},
  };
  for (const StatusCase &c : cases) {
    SCOPED_TRACE(c.name);
    emu::Json environment = gateway_test::LaunchEnvironment();
    if (c.prepare) c.prepare(&environment);
    gateway_test::StartWithEnvironment(environment);
    EXPECT_EQ(u32(c.act()), c.expected);
  }
}

// Without a launch the open fails, but the other calls report success and send nothing, so a
// caller can go on without a gateway.
TEST_F(GatewayClient, WithoutALaunchNothingIsSentAndWritesSucceed) {
  emu::Json environment = gateway_test::LaunchEnvironment();
  environment.erase("gateway-launch");
  gateway_test::StartWithEnvironment(environment);
  EXPECT_EQ(u32(OpenOnce()), 0x90000008u);
  GatewayLogDescriptor log;
  Hux_InitLogInfo(&log, "l");
  DateTime out = {};
  // A marker value: the date-time call succeeds here without touching the caller's record, so
  // success alone does not mean that a date was delivered.
  out.year = 1999;
  EXPECT_EQ(Hux_LogWrite(1, &log, "x"), 0);
  EXPECT_EQ(Hux_SendProfile(1, &log, "x"), 0);
  EXPECT_EQ(Hux_TouchGatewayConnection(1), 0);
  EXPECT_EQ(Hux_GetGatewayDateTimeStamp(1, &out), 0);
  EXPECT_EQ(out.year, 1999);
  EXPECT_EQ(Hux_CloseGatewayConnection(1), 0);
  EXPECT_TRUE(Peer().sent.empty());
}

}  // namespace
