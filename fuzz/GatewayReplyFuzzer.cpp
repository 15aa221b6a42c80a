// libFuzzer target over the gateway client and the session set-up. Every
// input is what a gateway says to the tool, framed the way the emulator's
// connection services frame it (a u32 little-endian byte count, then the
// bytes):
//   byte 0        bit 0 set: once the stream is used up the peer stays silent
//                 (every later exchange times out); clear: it has hung up
//   frame 1       the host value "uut-properties" a launching gateway leaves
//   frame 2       the host value "marketing-names"
//   later frames  the reply to each exchange, in order
// A fake network in the network slots of a copy of the emulator's service
// table hands the replies out as the emulator does: a frame longer than the
// reply buffer is dropped (0x80000005) and the stream stays in step; a count
// beyond what arrived ends the stream. A fixed script then runs the session
// set-up and every kind of request, chunked writes among them, and checks that
// every call answers a status of the client's table (or one the network or a
// reply gave it), that the monitor's counts agree with its at most five
// entries of at most five logs, that every text taken in stays terminated in
// its field, and that a date reply the host cannot take leaves the clock
// offset as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DataLog.h"
#include "Emulator.h"
#include "GatewayGlobals.h"
#include "GatewaySession.h"
#include "NetworkFraming.h"
#include "ToolState.h"

namespace {

HostServiceTable sTable;
constexpr Connection kConnection = 0x7000;
constexpr u64 kHostSeconds = 1388912587;  // 2014-01-05T09:03:07

// ---- The gateway's side ---------------------------------------------------

struct Stream {
  const uint8_t *data;
  size_t size;
  size_t at;
  bool silentAtEnd;
  bool ended;  // used up, or out of step: nothing more can be read
};
Stream sStream;

struct HostValue {
  bool present;
  std::vector<u8> bytes;
};
HostValue sUnitProperties, sMarketingNames;

// Statuses the network and the replies gave during the current call.
std::vector<u32> sAnswered;
// A date-and-time request was answered, and with a date the host can take.
bool sDateAsked, sDateUsable;

u32 LittleEndian32(const uint8_t *p) {
  return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// The next frame's bytes, or false at the end of the stream. A count beyond
// what is left, or beyond any frame of ours, ends the stream.
bool NextFrame(const uint8_t **bytes, u32 *length) {
  if (sStream.ended || sStream.size - sStream.at < 4) {
    sStream.ended = true;
    return false;
  }
  u32 count = LittleEndian32(sStream.data + sStream.at);
  if (count > emu::kMaxFrameLength || count > sStream.size - sStream.at - 4) {
    sStream.ended = true;
    return false;
  }
  *bytes = sStream.data + sStream.at + 4;
  *length = count;
  sStream.at += 4 + size_t(count);
  return true;
}

HostValue TakeHostValue() {
  const uint8_t *bytes;
  u32 length;
  if (!NextFrame(&bytes, &length)) return {false, {}};
  return {true, std::vector<u8>(bytes, bytes + length)};
}

i32 EndOfStream() { return i32(sStream.silentAtEnd ? kStatusTimeout : kStatusDeviceError); }

// ---- The fake network ---------------------------------------------------------

Connection FakeOpen(const char *, u32, const char *) { return kConnection; }
i32 FakeClose(Connection) { return 0; }
i32 FakeTimeout(Connection, u32) { return 0; }

// The request is read whole, as a socket would read it.
void ReadRequest(const void *data, u32 length) {
  static u8 wire[kGatewayHeaderSize + kGatewayChunkSize];
  if (length > sizeof wire) __builtin_trap();
  std::memcpy(wire, data, length);
}

i32 FakeSend(Connection, const void *data, u32 length) {
  ReadRequest(data, length);
  return sStream.ended && !sStream.silentAtEnd ? i32(kStatusDeviceError) : 0;
}

// A good reply with a date the host turns into seconds.
bool IsUsableDate(const GatewayReply &reply) {
  const u16 *v = reply.dateTime;
  DateTime time = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0};
  return reply.status == 0 && emu::ServiceTable()->DateTimeToSeconds(&time) != 0;
}

i32 FakeExchange(Connection, const void *data, u32 length, void *reply, u32 *replyLength) {
  const u32 replySize = *replyLength;
  *replyLength = 0;
  ReadRequest(data, length);
  bool dateRequest =
      length >= 4 && LittleEndian32(static_cast<const uint8_t *>(data)) == kGatewayDateTime;
  const uint8_t *bytes;
  u32 count;
  i32 status = 0;
  GatewayReply seen = {};  // what the client's zeroed reply now holds
  if (!NextFrame(&bytes, &count)) {
    status = EndOfStream();
  } else if (count > replySize) {
    status = i32(kStatusBufferTooSmall);
    *replyLength = count;
  } else {
    std::memcpy(reply, bytes, count);
    *replyLength = count;
    std::memcpy(&seen, bytes, count < sizeof seen ? count : sizeof seen);
    sAnswered.push_back(seen.status);
  }
  if (status) sAnswered.push_back(u32(status));
  if (dateRequest) {
    sDateAsked = true;
    sDateUsable = status == 0 && IsUsableDate(seen);
  }
  return status;
}

// The emulator's rule: as many bytes as the value and the buffer both hold.
i32 CopyValue(const std::vector<u8> &bytes, void *buffer, u32 size) {
  size_t count = bytes.size() < size ? bytes.size() : size;
  if (count) std::memcpy(buffer, bytes.data(), count);
  if (!bytes.empty() && bytes.back() == 0 && bytes.size() > size && size)
    static_cast<u8 *>(buffer)[size - 1] = 0;
  return 0;
}

std::vector<u8> ServiceInfoRecord() {
  std::vector<u8> record(kGatewayServiceInfoSize, 0);
  std::memcpy(&record[offsetof(ServiceInfo, address)], "gw", 2);
  record[offsetof(ServiceInfo, port)] = 0xBB;
  record[offsetof(ServiceInfo, port) + 1] = 0x1F;
  std::memcpy(&record[offsetof(ServiceInfo, service)], "diag", 4);
  return record;
}

i32 FakeGetEnvironment(const char *name, void *buffer, u32 size) {
  static const std::vector<u8> kLaunch = {'1', 0};
  static const std::vector<u8> kServiceInfo = ServiceInfoRecord();
  const HostValue *value = nullptr;
  if (std::strcmp(name, "uut-properties") == 0) value = &sUnitProperties;
  if (std::strcmp(name, "marketing-names") == 0) value = &sMarketingNames;
  if (value) return value->present ? CopyValue(value->bytes, buffer, size) : i32(kStatusNotFound);
  if (std::strcmp(name, "gateway-launch") == 0) return CopyValue(kLaunch, buffer, size);
  if (std::strcmp(name, "service-info") == 0) return CopyValue(kServiceInfo, buffer, size);
  return i32(kStatusNotFound);
}

i32 FakeSetEnvironment(const char *, const void *, u32) { return 0; }
i32 QuietPrint(const char *, ...) { return 0; }
i32 NoDelay(u32) { return 0; }
u64 FixedTime() { return kHostSeconds; }

void UseFakeHost() {
  sTable = *emu::ServiceTable();
  sTable.OpenConnection = FakeOpen;
  sTable.CloseConnection = FakeClose;
  sTable.SetConnectionTimeout = FakeTimeout;
  sTable.SendData = FakeSend;
  sTable.SendAndReceive = FakeExchange;
  sTable.GetEnvironmentValue = FakeGetEnvironment;
  sTable.SetEnvironmentValue = FakeSetEnvironment;
  sTable.DebugPrint = QuietPrint;
  sTable.Delay = NoDelay;
  sTable.GetCurrentTime = FixedTime;
  gCoreFunction = &sTable;
  g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
  if (!g) __builtin_trap();
}

// The client's and the session's state as at tool start.
void ResetRun() {
  emu::ReleaseToolMemory();
  ResetGatewayGlobals();
  std::memset(&g->unitProperties, 0, sizeof g->unitProperties);
  std::memset(&g->marketingNames, 0, sizeof g->marketingNames);
  g->unitPropertiesLoaded = 0;
  g->marketingNamesLoaded = 0;
  g->systemSerialNumber[0] = 0;
  g->boardId[0] = 0;
  g->boardIdLength = 0;
  g->systemModel[0] = 0;
  g->servicePlanName[0] = 0;
  g->logicBoardSerial[0] = 0;
  g->bootRomVersion[0] = 0;
  g->hcuVersion[0] = 0;
  g->labelText[0] = 0;
  g->timeOffsetSeconds = 0;
  g->clockError = 0;
}

// ---- Checks -------------------------------------------------------------------

template <u64 N>
void CheckTerminated(const char (&field)[N]) {
  if (!std::memchr(field, 0, N)) __builtin_trap();
}

void CheckTexts() {
  CheckTerminated(g->systemSerialNumber);
  CheckTerminated(g->boardId);
  CheckTerminated(g->systemModel);
  CheckTerminated(g->servicePlanName);
  CheckTerminated(g->logicBoardSerial);
  CheckTerminated(g->bootRomVersion);
  CheckTerminated(g->hcuVersion);
  CheckTerminated(g->labelText);
  const UnitProperties &unit = g->unitProperties;
  CheckTerminated(unit.modelId);
  CheckTerminated(unit.boardId);
  CheckTerminated(unit.systemSerial);
  CheckTerminated(unit.logicBoardSerial);
  CheckTerminated(unit.bootRomVersion);
  CheckTerminated(unit.hcuVersion);
  const MarketingNames &names = g->marketingNames;
  CheckTerminated(names.boardIdOverride);
  CheckTerminated(names.gatewayServicePlanName);
  CheckTerminated(names.processorNameOverride);
  CheckTerminated(names.processorSpeedOverride);
  CheckTerminated(names.processorSpeedTextOverride);
  for (const GpuNamePair &pair : names.gpuNameOverrides) {
    CheckTerminated(pair.chipCode);
    CheckTerminated(pair.marketingName);
  }
  if (names.gpuNameOverrideCount < 0 || names.gpuNameOverrideCount > 4) __builtin_trap();
  CheckTerminated(sVelto_ToolInfo.name);
  CheckTerminated(sVelto_ToolInfo.version);
  CheckTerminated(sVeltoLogInfo.name);
  CheckTerminated(sLogName);
  CheckTerminated(sServiceDescriptor.address);
  CheckTerminated(sServiceDescriptor.service);
}

// The monitor holds at most five connections of at most five logs each, and
// its counts agree with its entries.
void CheckMonitor() {
  u32 used = 0;
  for (const GatewayConnection &entry : gConnectionMonitor) {
    if (entry.id) ++used;
    u32 open = 0;
    for (u32 i = 0; i < kGatewayMaxLogs; ++i) {
      if (!entry.logOpen[i]) continue;
      ++open;
      CheckTerminated(entry.logs[i].name);
    }
    if (open != entry.openLogCount) __builtin_trap();
    CheckTerminated(entry.toolName);
    CheckTerminated(entry.toolVersion);
  }
  if (used != gConnectionCounter || gConnectionCounter > kGatewayMaxConnections) __builtin_trap();
  if (gIsDoingGatewayWrite) __builtin_trap();
}

void CheckState() {
  CheckTexts();
  CheckMonitor();
}

// A date reply that is garbled, failed or out of range leaves the clock offset as it was.
template <typename Sync>
void CheckClock(Sync sync) {
  i32 before = g->timeOffsetSeconds;
  sDateAsked = false;
  sync();
  if (sDateAsked && !sDateUsable && g->timeOffsetSeconds != before) __builtin_trap();
  CheckState();
}

bool InClientTable(u32 status) {
  switch (status) {
    case 0:
    case kGatewayTooManyLogs:
    case kGatewayTooManyConnections:
    case kGatewayNoLogDescriptor:
    case kGatewayUnknownConnection:
    case kGatewayUnknownLog:
    case kGatewayNotLaunched:
    case kGatewayNoServiceInfo:
    case kGatewayNoUnitProperties:
    case kStatusOutOfResources:
    case kStatusTimeout:
    case u32(kStatusNoGateway):
      return true;
  }
  return false;
}

// One call of the client: its status is one of the client's table, or one
// the network or a reply gave during the call.
template <typename Call>
void Check(Call call) {
  sAnswered.clear();
  u32 status = u32(call());
  bool answered = false;
  for (u32 given : sAnswered) answered |= given == status;
  if (!InClientTable(status) && !answered) __builtin_trap();
  CheckState();
}

// ---- The requests ---------------------------------------------------------------

const GatewayTestResult kRecord = {"Memory", "DIMM0", "C123", "Memory Test", "12", "f:03"};

// A text of `length` characters and its NUL.
std::vector<char> Text(size_t length) {
  std::vector<char> text(length + 1, 0);
  for (size_t i = 0; i < length; ++i) text[i] = char('a' + i % 26);
  return text;
}

void RunScript() {
  static const std::vector<char> kLongLine = Text(2 * kGatewayChunkSize + 4000);  // three chunks
  static const std::vector<char> kProfile = Text(kGatewayChunkSize + 100);        // two chunks

  CheckClock([] { InitGateway(); });
  u32 id = sVeltoConnectionID;
  GatewayLogDescriptor *log = &sVeltoLogInfo;
  Check([&] { return Hux_LogWrite(id, log, "DATA\tGENERAL\tline\n"); });
  Check([&] { return Hux_LogWrite(id, log, kLongLine.data()); });
  Check([&] { return Hux_SendProfile(id, log, kProfile.data()); });
  Check([&] { return Hux_SendTestResult(id, log, &kRecord); });
  Check([&] { return Hux_ActivityLogWrite(id, "activity"); });
  Check([&] { return Hux_TouchGatewayConnection(id); });
  DateTime time = {};
  Check([&] { return Hux_GetGatewayDateTimeStamp(id, &time); });
  CheckClock([&] { SyncServerTime(id); });

  // More logs than a connection holds, then one of them closed.
  GatewayLogDescriptor logs[kGatewayMaxLogs + 1];
  const char *const names[] = {"Velto/a.txt", "Velto/b.txt", "Velto/c.txt",
                               "Velto/d.txt", "Velto/e.txt", "Velto/f.txt"};
  for (u32 i = 0; i <= kGatewayMaxLogs; ++i) {
    Hux_InitLogInfo(&logs[i], names[i]);
    Check([&] { return Hux_LogOpen(id, &logs[i]); });
  }
  Check([&] { return Hux_LogWrite(id, &logs[1], "second log\n"); });
  Check([&] { return Hux_LogClose(id, &logs[1]); });

  // More connections than the monitor holds, then every one closed.
  u32 ids[kGatewayMaxConnections + 1] = {};
  for (u32 &other : ids) Check([&] { return Hux_OpenGatewayConnection(&sVelto_ToolInfo, &other); });
  Check([&] { return Hux_CloseGatewayConnection(id); });
  for (u32 other : ids) Check([&] { return Hux_CloseGatewayConnection(other); });

  // A new set-up after the last connection closed.
  u32 again = 0;
  Check([&] { return Hux_OpenGatewayConnection(&sVelto_ToolInfo, &again); });
  Check([&] { return Hux_LogOpen(again, &logs[0]); });
  Check([&] { return Hux_LogWrite(again, &logs[0], "again\n"); });
  Check([&] { return Hux_CloseGatewayConnection(again); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (UseFakeHost(), true);
  (void)ready;
  if (size < 1 || size > 1 << 16) return 0;
  ResetRun();
  sStream = {data, size, 1, (data[0] & 1) != 0, false};
  sUnitProperties = TakeHostValue();
  sMarketingNames = TakeHostValue();
  RunScript();
  return 0;
}
