// The emulator's connection services over loopback TCP with gatewayd as the
// peer, gatewayd's record and failure modes, and the gateway value packers.
#include <gtest/gtest.h>

#include <cstring>

#include "GatewaydProcess.h"
#include "ToolTestSupport.h"

namespace {

using testing_support::GatewaydProcess;

// The furthest field read from a reply is the date, seven 16-bit values from offset 12, ending at
// 26, so 28 bytes hold every field these tests look at.
constexpr u32 kReplySize = 28;

// A request as the client lays it out: header, then payload.
std::vector<u8> Request(u32 type, u32 connection, const std::string &logName, u32 sequence,
                        const std::string &payload) {
  // The header is 280 bytes and starts zeroed, so the log name, at 16 up to the sequence word at
  // 272, ends in zeros. A name has 256 bytes there and its length is not checked; a longer one
  // would run over the sequence word.
  std::vector<u8> m(280 + payload.size(), 0);
  auto put = [&](size_t offset, u32 v) { std::memcpy(m.data() + offset, &v, 4); };
  put(0, type);
  put(4, connection);
  put(8, 2);
  // The word at 12 is nonzero just when the request names a log.
  put(12, logName.empty() ? 0 : 7);
  std::memcpy(m.data() + 16, logName.data(), logName.size());
  put(272, sequence);
  put(276, u32(payload.size()));
  std::memcpy(m.data() + 280, payload.data(), payload.size());
  return m;
}

// Copying through memcpy avoids an unaligned read from the byte buffer. Offset 4 holds the id and
// offset 8 the status.
u32 ReplyU32(const u8 *reply, size_t offset) {
  u32 v;
  std::memcpy(&v, reply + offset, 4);
  return v;
}

class NetworkServices : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    // The machine must be booted before the next two lines, which take the service table and the
    // output folder from its state.
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), options);
    t = emu::ServiceTable();
    record = emu::State().options.outDir / "peer.jsonl";
  }
  void TearDown() override { emu::StopGateway(); }

  Connection Connect(GatewaydProcess &peer) {
    // The gateway option is set first because OpenConnection looks it up at the call; the address
    // "gw" is just a service name, and the endpoint comes from the option.
    emu::State().options.gateway = peer.endpoint();
    return t->OpenConnection("gw", 0, "diagnostics");
  }
  // The length is taken by value, so what SendAndReceive writes back to it is lost here; tests
  // that check the length call the service directly. The default announces 28 bytes even when the
  // caller's buffer is larger.
  i32 Exchange(Connection c, const std::vector<u8> &m, u8 *reply, u32 size = kReplySize) {
    return t->SendAndReceive(c, m.data(), u32(m.size()), reply, &size);
  }

  HostServiceTable *t = nullptr;
  emu::fs::path record;
};

TEST_F(NetworkServices, AnOpenAndAWriteAreAnsweredAndRecorded) {
  GatewaydProcess peer(record, {"--time", "2014-06-02T10:20:30"});
  Connection c = Connect(peer);
  ASSERT_NE(c, 0u);
  u8 reply[kReplySize] = {};
  std::string open(248, '\0');
  open.replace(0, 5, "Velto");
  open.replace(32, 9, "1.0.39v15");
  // The unit block starts at 52 in the open payload and its board id lies 32 bytes into it, at 84.
  open.replace(52 + 32, 8, "Vek-1234");
  ASSERT_EQ(Exchange(c, Request(0, 0, "", 0, open), reply), 0);
  u32 id = ReplyU32(reply, 4);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(ReplyU32(reply, 8), 0u);
  ASSERT_EQ(Exchange(c, Request(2, id, "Velto/log.txt", 0, ""), reply), 0);
  EXPECT_EQ(ReplyU32(reply, 4), 1u);
  // The explicit count of 6 takes in the literal's terminating null, yet the record is expected to
  // hold just the five characters of "line\n".
  ASSERT_EQ(Exchange(c, Request(3, id, "Velto/log.txt", 1, std::string("line\n", 6)), reply), 0);
  // A keep-alive gets no reply, so it goes through SendData; waiting for an answer here would time
  // out. The temporary request lives until the call returns.
  ASSERT_EQ(t->SendData(c, Request(6, id, "", 0, "").data(), 280), 0);
  ASSERT_EQ(Exchange(c, Request(7, id, "", 0, ""), reply), 0);
  // The values run year, month, day, hour, minute, second, matching the --time argument; the
  // seventh is left unchecked.
  u16 date[7];
  std::memcpy(date, reply + 12, sizeof date);
  EXPECT_EQ(date[0], 2014);
  EXPECT_EQ(date[1], 6);
  EXPECT_EQ(date[2], 2);
  EXPECT_EQ(date[3], 10);
  EXPECT_EQ(date[4], 20);
  EXPECT_EQ(date[5], 30);
  std::string result(160, '\0');
  result.replace(0, 6, "Memory");
  ASSERT_EQ(Exchange(c, Request(16, id, "Velto/log.txt", 2, result), reply), 0);
  EXPECT_EQ(t->CloseConnection(c), 0);
  // The peer is stopped before its record is read, so the six lines are complete.
  peer.Stop();

  auto lines = peer.Records();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["request"], "open-connection");
  EXPECT_EQ(lines[0]["tool"], "Velto");
  EXPECT_EQ(lines[0]["toolVersion"], "1.0.39v15");
  EXPECT_EQ(lines[0]["unit"]["boardId"], "Vek-1234");
  EXPECT_EQ(lines[1]["request"], "open-log");
  EXPECT_EQ(lines[1]["log"], "Velto/log.txt");
  EXPECT_EQ(lines[2]["text"], "line\n");
  EXPECT_EQ(lines[2]["sequence"], 1);
  EXPECT_EQ(lines[2]["connection"], 1);
  EXPECT_EQ(lines[3]["request"], "keep-alive");
  EXPECT_FALSE(lines[3].contains("reply"));
  EXPECT_EQ(lines[4]["request"], "date-time");
  EXPECT_EQ(lines[5]["record"]["package"], "Memory");
  // Two hex digits for each of the 160 payload bytes.
  EXPECT_EQ(lines[5]["hex"].get<std::string>().size(), 320u);

  auto network = testing_support::JournalOf("network");
  ASSERT_FALSE(network.empty());
  EXPECT_EQ(network.front()["op"], "open");
  EXPECT_EQ(network.back()["op"], "close");
}

TEST_F(NetworkServices, OnlyShortServiceNamesOfAConfiguredGatewayResolve) {
  GatewaydProcess peer(record);
  emu::State().options.gateway = peer.endpoint();
  // Each bad address is refused although a gateway is running, so the name alone decides. Every
  // refusal also leaves a journal entry: four here and one for the empty gateway below, which is
  // why index 1 is "toolong" and index 4 is "no gateway".
  for (const char *address : {"", "toolong", "127.0.0.1", "a/b"})
    EXPECT_EQ(t->OpenConnection(address, 0, "x"), 0u) << address;
  emu::State().options.gateway = "";
  EXPECT_EQ(t->OpenConnection("gw", 0, "x"), 0u);
  auto network = testing_support::JournalOf("network");
  ASSERT_EQ(network.size(), 5u);
  EXPECT_EQ(network[1]["refused"], "not a service name");
  EXPECT_EQ(network[4]["refused"], "no gateway");
}

TEST_F(NetworkServices, ARefusingGatewayGivesNoConnection) {
  GatewaydProcess peer(record, {"--refuse"});
  EXPECT_EQ(Connect(peer), 0u);
  EXPECT_EQ(testing_support::JournalOf("network").back()["refused"], "refused");
}

TEST_F(NetworkServices, AReplyLargerThanTheBufferIsAnErrorAndNothingIsWrittenPastIt) {
  GatewaydProcess peer(record, {"--garble", "1"});
  Connection c = Connect(peer);
  ASSERT_NE(c, 0u);
  // The buffer is larger than the 28 bytes Exchange announces, so a write past the announced room
  // lands in bytes that can be checked instead of corrupting the stack.
  u8 reply[64];
  std::memset(reply, 0xEE, sizeof reply);
  EXPECT_EQ(u32(Exchange(c, Request(0, 0, "", 0, std::string(248, '\0')), reply)),
            kStatusBufferTooSmall);
  for (u8 byte : reply) EXPECT_EQ(byte, 0xEE);
  // The stream is still in step: the next exchange gets its own reply.
  ASSERT_EQ(Exchange(c, Request(0, 0, "", 0, std::string(248, '\0')), reply), 0);
  // The peer counted the first open too, so id 2 shows that the oversized reply was consumed whole
  // and not left to be read as this one.
  EXPECT_EQ(ReplyU32(reply, 4), 2u);
}

TEST_F(NetworkServices, TheLengthWordGivesTheRoomAndReceivesTheReplysLength) {
  struct Case {
    const char *name;
    std::vector<std::string> flags;
    u32 room;
    u32 timeoutMs;  // 0: the default
    u32 status;
    // The length expected back. For an oversized reply it is the full 40 bytes although nothing
    // was copied, which tells a caller how much room was needed; on a timeout it is 0.
    u32 length;
    u32 written;  // bytes of the buffer the reply changed
  } const cases[] = {
      {"a reply with room to spare", {}, 64, 0, 0, 28, 28},
      {"a reply that fills the room", {}, 28, 0, 0, 28, 28},
      {"a reply longer than the room", {"--garble", "1"}, 28, 0, kStatusBufferTooSmall, 40, 0},
      {"no reply in time", {"--delay-ms", "300"}, 28, 100, kStatusTimeout, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new peer for each case restarts the ids, so an answered open gets id 1 each time.
    GatewaydProcess peer(record, c.flags);
    Connection connection = Connect(peer);
    ASSERT_NE(connection, 0u);
    if (c.timeoutMs) {
      ASSERT_EQ(t->SetConnectionTimeout(connection, c.timeoutMs), 0);
    }
    std::vector<u8> m = Request(0, 0, "", 0, std::string(248, '\0'));
    u8 reply[64];
    std::memset(reply, 0xEE, sizeof reply);
    u32 length = c.room;
    EXPECT_EQ(u32(t->SendAndReceive(connection, m.data(), u32(m.size()), reply, &length)),
              c.status);
    EXPECT_EQ(length, c.length);
    // Ends up one past the last byte that differs from the 0xEE fill. A reply could itself end in
    // 0xEE, so the check is an upper bound; where written is 0 it means that no byte changed.
    u32 changed = 0;
    for (u32 i = 0; i < sizeof reply; ++i)
      if (reply[i] != 0xEE) changed = i + 1;
    EXPECT_LE(changed, c.written);
    if (c.written) {
      EXPECT_EQ(ReplyU32(reply, 4), 1u);  // the open's id
    }
    t->CloseConnection(connection);
  }
  u32 length = kReplySize;
  u8 reply[kReplySize];
  // Handle 0 is what a failed open returns. The call is rejected and still clears the length from
  // 28 to 0, so no stale size is left behind.
  EXPECT_EQ(t->SendAndReceive(0, "x", 1, reply, &length), emu::kStatusInvalidParameter);
  EXPECT_EQ(length, 0u);
}

TEST_F(NetworkServices, ALateReplyTimesOutAndIsDroppedWhenItComes) {
  GatewaydProcess peer(record, {"--delay-ms", "300"});
  Connection c = Connect(peer);
  ASSERT_NE(c, 0u);
  ASSERT_EQ(t->SetConnectionTimeout(c, 100), 0);
  // The wait is charged to the machine's virtual clock, which must move by at least the 100 ms
  // timeout.
  u64 before = emu::State().virtualMillis;
  u8 reply[kReplySize] = {};
  EXPECT_EQ(u32(Exchange(c, Request(0, 0, "", 0, std::string(248, '\0')), reply)), kStatusTimeout);
  EXPECT_GE(emu::State().virtualMillis - before, 100u);
  // The peer delays replies by 300 ms, so the longer timeout lets the second exchange outlast both
  // the first reply, still on its way, and its own.
  ASSERT_EQ(t->SetConnectionTimeout(c, 3000), 0);
  ASSERT_EQ(Exchange(c, Request(0, 0, "", 0, std::string(248, '\0')), reply), 0);
  EXPECT_EQ(ReplyU32(reply, 4), 2u);  // the second open's id, not the first's
}

TEST_F(NetworkServices, ADroppedConnectionFailsEveryLaterCall) {
  GatewaydProcess peer(record, {"--drop-after", "1"});
  Connection c = Connect(peer);
  ASSERT_NE(c, 0u);
  u8 reply[kReplySize] = {};
  ASSERT_EQ(Exchange(c, Request(0, 0, "", 0, std::string(248, '\0')), reply), 0);
  // The peer answers one request and then drops the connection. The handle stays known, so calls
  // report a device error until it is closed; closing succeeds, and after that the same handle is
  // an invalid parameter.
  EXPECT_EQ(u32(Exchange(c, Request(3, 1, "l", 1, "x"), reply)), kStatusDeviceError);
  EXPECT_EQ(u32(t->SendData(c, Request(6, 1, "", 0, "").data(), 280)), kStatusDeviceError);
  EXPECT_EQ(t->CloseConnection(c), 0);
  EXPECT_EQ(u32(t->SendData(c, Request(6, 1, "", 0, "").data(), 280)),
            u32(emu::kStatusInvalidParameter));
}

TEST_F(NetworkServices, AGivenStatusAnswersItsType) {
  GatewaydProcess peer(record, {"--status", "3=0x90000003"});
  Connection c = Connect(peer);
  u8 reply[kReplySize] = {};
  // The exchange itself succeeds; the configured status travels in the reply's word at 8. Type 5
  // shows that other types keep status 0.
  ASSERT_EQ(Exchange(c, Request(3, 1, "l", 1, "x"), reply), 0);
  EXPECT_EQ(ReplyU32(reply, 8), 0x90000003u);
  ASSERT_EQ(Exchange(c, Request(5, 1, "", 1, "x"), reply), 0);
  EXPECT_EQ(ReplyU32(reply, 8), 0u);
}

TEST_F(NetworkServices, AutoStartsGatewaydAndLeavesItsRecordInTheOutFolder) {
  emu::State().options.gateway = "auto";
  Connection c = t->OpenConnection("gw", 0, "diagnostics");
  ASSERT_NE(c, 0u);
  u8 reply[kReplySize] = {};
  ASSERT_EQ(Exchange(c, Request(7, 0, "", 0, ""), reply), 0);
  // Stopping the gateway comes before reading its record. TearDown stops it once more, so a
  // repeated stop has to be harmless.
  emu::StopGateway();
  auto lines = testing_support::ReadJsonLines(emu::State().options.outDir / "gateway.jsonl");
  // Opening the connection adds no record of its own; the one line is the date-time request.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["request"], "date-time");
  EXPECT_EQ(testing_support::JournalOf("gateway").at(0)["started"], "gatewayd");
}

// ---- Packing the gateway's environment values ---------------------------------

struct PackCase {
  const char *value;
  emu::Json fields;
  size_t size;
  std::vector<std::pair<size_t, std::string>> texts;  // expected text at each offset
  std::vector<std::pair<size_t, u32>> numbers;        // expected u32 at each offset
};

TEST(GatewayValues, FieldsArePackedIntoTheirLayouts) {
  // Text slots include room for a terminating null. In marketing-names each graphics entry takes
  // 128 bytes, the code at its start and the name 64 further on: 244 and 308, then 372 and 436.
  // Four entries from 244 end at 756, the whole size. The presence word and the count are derived
  // when not given, as 1 and 2 here, and explicit fields set them directly in the next case.
  const PackCase cases[] = {
      {"uut-properties",
       {{"model", "FolvaneR9,1"},
        {"boardId", "Vek-1234"},
        {"serial", "  C123"},
        {"logicBoardSerial", "MLB1"},
        {"bootRomVersion", "FV91"},
        {"hcuVersion", "1.72f1"},
        {"personality", 1}},
       304,
       {{0, "FolvaneR9,1"},
        {32, "Vek-1234"},
        {64, "  C123"},
        {96, "MLB1"},
        {128, "FV91"},
        {160, "1.72f1"}},
       {{196, 1}}},
      {"marketing-names",
       {{"boardId", "Vek-42"},
        {"servicePlanName", "Plan"},
        {"processorName", "Core"},
        {"processorSpeed", "2600"},
        {"processorSpeedText", "2.6 GHz"},
        {"graphics",
         {{{"chipCode", "0x1"}, {"name", "One"}}, {{"chipCode", "0x2"}, {"name", "Two"}}}}},
       756,
       {{4, "Vek-42"},
        {36, "Plan"},
        {104, "Core"},
        {168, "2600"},
        {174, "2.6 GHz"},
        {244, "0x1"},
        {308, "One"},
        {372, "0x2"},
        {436, "Two"}},
       {{0, 1}, {240, 2}}},
      {"marketing-names", {{"present", 0}, {"graphicsCount", 3}}, 756, {}, {{0, 0}, {240, 3}}},
      {"service-info",
       {{"address", "gw"}, {"port", 8123}, {"service", "diagnostics"}},
       60,
       {{16, "gw"}, {24, "diagnostics"}},
       {}},
  };
  for (const PackCase &c : cases) {
    SCOPED_TRACE(c.value);
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["environment"] = {{c.value, c.fields}};
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    std::vector<u8> bytes;
    ASSERT_TRUE(emu::GetEnvironmentBytes(c.value, &bytes));
    ASSERT_EQ(bytes.size(), c.size);
    // Building the string from a pointer stops at the first null, so this also checks that each
    // text is terminated.
    for (const auto &[offset, text] : c.texts)
      EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + offset)), text) << offset;
    for (const auto &[offset, number] : c.numbers) {
      u32 v;
      std::memcpy(&v, bytes.data() + offset, 4);
      EXPECT_EQ(v, number) << offset;
    }
    if (std::string(c.value) == "service-info") {
      // The port is 16 bits, low byte first, so it cannot go through the 32-bit checks: 8123 is
      // 0x1FBB, stored as BB 1F.
      EXPECT_EQ(bytes[22] | bytes[23] << 8, 8123);
    }
  }
}

TEST(GatewayValues, FieldsThatDoNotFitAreRefused) {
  // Each case breaks one limit. "sixsix" fills the six bytes from 16 to the port at 22 and leaves
  // no null, as do 32 characters in a 32-byte slot and "123456" in the six bytes from 168 to 174.
  // A fifth graphics entry passes the four that fit, 70000 exceeds 16 bits, and "boardid" differs
  // in case from the known key.
  const std::pair<const char *, emu::Json> cases[] = {
      {"service-info", {{"address", "sixsix"}}},
      {"uut-properties", {{"boardId", std::string(32, 'B')}}},
      {"uut-properties", {{"boardid", "Vek-1"}}},
      {"marketing-names", {{"processorSpeed", "123456"}}},
      {"marketing-names", {{"graphics", emu::Json::array({{}, {}, {}, {}, {}})}}},
      {"service-info", {{"port", 70000}}},
  };
  for (const auto &[value, fields] : cases) {
    SCOPED_TRACE(fields.dump());
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["environment"] = {{value, fields}};
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    // The refusal comes while the machine boots, before any value is asked for.
    EXPECT_THROW(testing_support::BootTestMachine(fixture, options), std::runtime_error);
  }
}

}  // namespace
