/*
 * Plays the gateway's far end, so that the client's messages can be inspected byte by byte and its
 * failures set up in advance. StartWithEnvironment boots a test machine, clears the peer record
 * and installs the fake connection functions. From then on each send is stored in Peer().sent and
 * answered from settings in that same record, so a test changes those settings only after the
 * start.
 */
#include "FakePeer.h"

#include <cstring>

#include "DataLog.h"
#include "GatewayGlobals.h"

namespace gateway_test {
namespace {

// Static, because gCoreFunction still points here after StartWithEnvironment has returned.
HostServiceTable sTable;
constexpr Connection kFakeConnection = 0x7000;
constexpr u32 kReplySize = 28;

// A nonzero everyStatus overrides the queue and leaves it untouched. Otherwise queued statuses are
// used up in order, and 0 follows once the queue is empty.
i32 NextHostStatus() {
  FakePeer &peer = Peer();
  if (peer.everyStatus) return peer.everyStatus;
  if (peer.hostStatuses.empty()) return 0;
  i32 status = peer.hostStatuses.front();
  peer.hostStatuses.pop_front();
  return status;
}

void Keep(const void *data, u32 length, bool withReply) {
  const u8 *bytes = static_cast<const u8 *>(data);
  // The write flag is copied at the moment of sending, since its value may differ by the time a
  // test looks.
  Peer().sent.push_back({withReply, std::vector<u8>(bytes, bytes + length), gIsDoingGatewayWrite});
}

Connection FakeOpen(const char *address, u32 port, const char *service) {
  FakePeer &peer = Peer();
  ++peer.openCount;
  peer.address = address;
  peer.port = port;
  peer.service = service;
  return peer.refuseOpen ? 0 : kFakeConnection;
}

i32 FakeClose(Connection) {
  ++Peer().closeCount;
  return 0;
}

i32 FakeTimeout(Connection, u32 milliseconds) {
  Peer().timeouts.push_back(milliseconds);
  return 0;
}

i32 FakeSend(Connection, const void *data, u32 length) {
  Keep(data, length, false);
  return NextHostStatus();
}

i32 FakeExchange(Connection, const void *data, u32 length, void *reply, u32 *replyLength) {
  // The capacity is saved before the length is zeroed, so a failed exchange reports no reply
  // bytes.
  const u32 replySize = *replyLength;
  *replyLength = 0;
  Keep(data, length, true);
  i32 status = NextHostStatus();
  if (status) return status;
  if (replySize < kReplySize) {
    *replyLength = kReplySize;
    return i32(kStatusBufferTooSmall);
  }
  FakePeer &peer = Peer();
  u8 answer[kReplySize] = {};
  std::vector<u8> message(static_cast<const u8 *>(data), static_cast<const u8 *>(data) + length);
  u32 type = U32At(message, 0);
  u32 handle = 0;
  // Types 0 and 2 receive a new number from their own counters; other types get handle 0.
  if (type == 0 && !peer.answerZeroId) handle = peer.nextConnection++;
  if (type == 2) handle = peer.nextLog++;
  u32 replyStatus = peer.replyStatusByType.count(type) ? peer.replyStatusByType[type] : 0;
  // The handle goes at offset 4, the status at 8 and, for type 7, the date at 12. Bytes not set
  // stay zero.
  std::memcpy(answer + 4, &handle, 4);
  std::memcpy(answer + 8, &replyStatus, 4);
  if (type == 7) std::memcpy(answer + 12, peer.dateTime, sizeof peer.dateTime);
  std::memcpy(reply, answer, kReplySize);
  *replyLength = kReplySize;
  return 0;
}

void *FakeAllocate(u64 size) {
  // Counts down: with 2, the first two requests fail and the third gets real memory.
  if (Peer().failAllocations > 0) {
    --Peer().failAllocations;
    return nullptr;
  }
  return emu::ServiceTable()->AllocateMemory(size);
}

}  // namespace

FakePeer &Peer() {
  static FakePeer peer;
  return peer;
}

u32 U32At(const std::vector<u8> &bytes, size_t offset) {
  // Lowest byte first: 01 02 00 00 gives 513. Reading past the end throws.
  return u32(bytes.at(offset)) | u32(bytes.at(offset + 1)) << 8 | u32(bytes.at(offset + 2)) << 16 |
         u32(bytes.at(offset + 3)) << 24;
}

std::string TextAt(const std::vector<u8> &bytes, size_t offset, size_t size) {
  std::string text;
  // Stops at the first NUL or after `size` bytes, so a full field needs no NUL.
  for (size_t i = offset; i < offset + size && bytes.at(i); ++i) text += char(bytes[i]);
  return text;
}

void ResetGatewayState() {
  // Freed through the emulator's table, so this works before gCoreFunction points at the fake one.
  if (gLogMessage) emu::ServiceTable()->FreeMemory(gLogMessage);
  ResetGatewayGlobals();
}

emu::Json LaunchEnvironment() {
  return {{"gateway-launch", "1"},
          {"service-info", {{"address", "gw"}, {"port", 8123}, {"service", "diagnostics"}}},
          {"uut-properties",
           {{"model", "FolvaneR9,1"},
            {"boardId", "Vek-1234"},
            {"serial", "  C123"},
            {"logicBoardSerial", "MLB0001  "},
            {"bootRomVersion", "FV91.0088.B00"},
            {"hcuVersion", "1.72f1"},
            {"personality", 1}}}};
}

void StartWithEnvironment(const emu::Json &environment, const char *dateTime) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  if (dateTime) fixture["dateTime"] = dateTime;
  fixture["environment"] = environment;
  // The client's buffer goes before the boot takes back the tool's memory.
  ResetGatewayState();
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  testing_support::BootTestMachine(fixture, options);
  testing_support::NewToolState();
  Peer() = FakePeer{};
  // Copied after the boot, so entries not replaced below belong to the machine just started.
  sTable = *emu::ServiceTable();
  sTable.OpenConnection = FakeOpen;
  sTable.CloseConnection = FakeClose;
  sTable.SetConnectionTimeout = FakeTimeout;
  sTable.SendData = FakeSend;
  sTable.SendAndReceive = FakeExchange;
  sTable.AllocateMemory = FakeAllocate;
  gCoreFunction = &sTable;
}

}  // namespace gateway_test
