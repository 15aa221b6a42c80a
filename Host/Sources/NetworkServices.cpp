// Network-connection services over real TCP on loopback, and the binary
// environment values of a gateway launch.
//
// The tools name their service with a short name (up to five characters,
// from "service-info"); the host resolves every such name to the gateway the
// run was given: `--gateway HOST:PORT`, or `--gateway auto`, which starts the
// gatewayd stand-in (found next to the running program) on a free loopback
// port for the length of the run, recording into gateway.jsonl in the out
// folder. The port a tool passes is not used: the gateway's own port is.
//
// Every message goes out as one frame (NetworkFraming.h). SendAndReceive
// waits for one reply frame within the connection's time-out (8000 ms until
// the tool sets one) and reports the reply's length in the caller's length
// word; a reply larger than the room the word gave is read, dropped and
// reported as 0x80000005 with its length. A reply that comes after its
// exchange timed out is dropped when it arrives, so later exchanges stay in
// step. A peer that closes the connection makes every later call on it
// answer 0x80000007.
// In virtual time a time-out moves the clock on by the time-out.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "Emulator.h"
#include "NetworkFraming.h"

namespace emu {

// ---- Framing ----------------------------------------------------------------

namespace {

int RemainingMillis(NetworkClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - NetworkClock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// Waits until fd is ready for `events`; false at the deadline.
bool WaitReady(int fd, short events, NetworkClock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    int ready = poll(&entry, 1, RemainingMillis(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // the following call reports the error
  }
}

FrameResult SendBytes(int fd, const uint8_t *data, size_t length,
                      NetworkClock::time_point deadline) {
  while (length) {
    if (!WaitReady(fd, POLLOUT, deadline)) return FrameResult::kTimedOut;
    ssize_t sent = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return FrameResult::kClosed;
    data += sent;
    length -= size_t(sent);
  }
  return FrameResult::kDone;
}

// Reads length bytes into data, or drops them when data is null.
FrameResult ReceiveBytes(int fd, uint8_t *data, size_t length, NetworkClock::time_point deadline) {
  uint8_t sink[4096];
  while (length) {
    if (!WaitReady(fd, POLLIN, deadline)) return FrameResult::kTimedOut;
    size_t want = data ? length : std::min(length, sizeof sink);
    ssize_t got = recv(fd, data ? data : sink, want, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return FrameResult::kClosed;
    if (data) data += got;
    length -= size_t(got);
  }
  return FrameResult::kDone;
}

}  // namespace

FrameResult SendFrame(int fd, const void *data, uint32_t length,
                      NetworkClock::time_point deadline) {
  // One write for the count and the bytes: split, the second part would wait
  // for the peer's delayed acknowledgement on every small frame.
  std::vector<uint8_t> framed(sizeof(uint32_t) + length);
  framed[0] = uint8_t(length);
  framed[1] = uint8_t(length >> 8);
  framed[2] = uint8_t(length >> 16);
  framed[3] = uint8_t(length >> 24);
  if (length) std::memcpy(framed.data() + sizeof(uint32_t), data, length);
  return SendBytes(fd, framed.data(), framed.size(), deadline);
}

FrameResult ReceiveFrame(int fd, std::vector<uint8_t> *frame, uint32_t maxLength,
                         NetworkClock::time_point deadline, uint32_t *announced) {
  frame->clear();
  uint8_t prefix[4];
  FrameResult result = ReceiveBytes(fd, prefix, sizeof prefix, deadline);
  if (result != FrameResult::kDone) return result;
  uint32_t length = uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 | uint32_t(prefix[2]) << 16 |
                    uint32_t(prefix[3]) << 24;
  if (announced) *announced = length;
  if (length > kMaxFrameLength) return FrameResult::kClosed;
  if (length > maxLength) {
    result = ReceiveBytes(fd, nullptr, length, deadline);
    return result == FrameResult::kDone ? FrameResult::kTooLarge : result;
  }
  frame->resize(length);
  return ReceiveBytes(fd, frame->data(), length, deadline);
}

namespace {

// ---- Binary environment values -----------------------------------------------

[[noreturn]] void PackError(const char *value, const std::string &what) {
  throw std::runtime_error("environment \"" + std::string(value) + "\": " + what);
}

// Lays texts and numbers into a zeroed record at fixed offsets.
struct RecordPacker {
  const char *value;
  const Json &fields;
  std::vector<u8> bytes;
  std::vector<std::string> known;

  RecordPacker(const char *valueName, const Json &json, size_t size)
      : value(valueName), fields(json), bytes(size, 0) {
    if (!fields.is_object()) PackError(value, "must be an object of fields");
  }
  const Json *field(const char *key) {
    known.push_back(key);
    return fields.contains(key) ? &fields[key] : nullptr;
  }
  // A text with its terminator within `size` bytes.
  void text(const char *key, size_t offset, size_t size) {
    const Json *json = field(key);
    if (!json) return;
    if (!json->is_string()) PackError(value, std::string("\"") + key + "\" must be a text");
    std::string text = json->get<std::string>();
    if (text.size() + 1 > size)
      PackError(value, std::string("\"") + key + "\" holds at most " + std::to_string(size - 1) +
                           " characters");
    std::memcpy(bytes.data() + offset, text.data(), text.size());
  }
  void number(const char *key, size_t offset, size_t size, i64 low, i64 high, i64 fallback) {
    const Json *json = field(key);
    i64 number = fallback;
    if (json) {
      if (!json->is_number_integer() || json->get<i64>() < low || json->get<i64>() > high)
        PackError(value, std::string("\"") + key + "\" must be a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high));
      number = json->get<i64>();
    }
    for (size_t i = 0; i < size; ++i) bytes[offset + i] = u8(u64(number) >> (8 * i));
  }
  // Fields nobody reads are a fixture's typing error.
  std::vector<u8> done() {
    for (const auto &[key, unused] : fields.items())
      if (std::find(known.begin(), known.end(), key) == known.end())
        PackError(value, "unknown field \"" + key + "\"");
    return std::move(bytes);
  }
};

std::vector<u8> PackUnitProperties(const Json &fields) {
  RecordPacker record("uut-properties", fields, 304);
  record.text("model", 0, 32);
  record.text("boardId", 32, 32);
  record.text("serial", 64, 32);
  record.text("logicBoardSerial", 96, 32);
  record.text("bootRomVersion", 128, 32);
  record.text("hcuVersion", 160, 36);
  record.number("personality", 196, 4, 0, 0xFFFFFFFFll, 0);
  return record.done();
}

std::vector<u8> PackMarketingNames(const Json &fields) {
  RecordPacker record("marketing-names", fields, 756);
  record.number("present", 0, 4, INT32_MIN, INT32_MAX, 1);
  record.text("boardId", 4, 32);
  record.text("servicePlanName", 36, 68);
  record.text("processorName", 104, 64);
  record.text("processorSpeed", 168, 6);
  record.text("processorSpeedText", 174, 64);
  constexpr size_t kPairs = 4, kPairOffset = 244, kPairSize = 128;
  const Json *graphics = record.field("graphics");
  size_t count = 0;
  if (graphics) {
    if (!graphics->is_array() || graphics->size() > kPairs)
      PackError("marketing-names", "\"graphics\" must be a list of at most 4 names");
    for (const Json &pair : *graphics) {
      RecordPacker entry("marketing-names graphics", pair, kPairSize);
      entry.text("chipCode", 0, 64);
      entry.text("name", 64, 64);
      std::vector<u8> bytes = entry.done();
      std::copy(bytes.begin(), bytes.end(), record.bytes.begin() + kPairOffset + count * kPairSize);
      ++count;
    }
  }
  record.number("graphicsCount", 240, 4, INT32_MIN, INT32_MAX, i64(count));
  return record.done();
}

constexpr size_t kServiceNameLimit = 5;  // the address field holds a short service name

std::vector<u8> PackServiceInfo(const Json &fields) {
  RecordPacker record("service-info", fields, 60);
  record.text("address", 16, kServiceNameLimit + 1);
  record.number("port", 22, 2, 0, 65535, 0);
  record.text("service", 24, 36);
  return record.done();
}

// ---- The gateway ------------------------------------------------------------------

struct Endpoint {
  std::string host;
  std::string port;
};

struct GatewayProcess {
  pid_t pid = 0;
  Endpoint endpoint;
};

GatewayProcess sGatewayd;

// A gatewayd of ours never outlives the program.
struct GatewayStopper {
  ~GatewayStopper() { StopGateway(); }
} sGatewayStopper;

bool SplitEndpoint(const std::string &text, Endpoint *out) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  out->host = text.substr(0, colon);
  out->port = text.substr(colon + 1);
  return out->port.find_first_not_of("0123456789") == std::string::npos;
}

fs::path ProgramFolder() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

// The gatewayd flags for the fixture's "gateway" section.
std::vector<std::string> GatewaydArguments(const Json &fixture) {
  std::vector<std::string> args;
  if (!fixture.is_object()) throw std::runtime_error("\"gateway\" must be an object");
  for (const auto &[key, value] : fixture.items()) {
    if (key == "time" && value.is_string()) {
      args.insert(args.end(), {"--time", value.get<std::string>()});
    } else if (key == "refuse" && value.is_boolean()) {
      if (value.get<bool>()) args.push_back("--refuse");
    } else if ((key == "dropAfter" || key == "delayMs" || key == "garble") &&
               value.is_number_unsigned()) {
      const char *flag = key == "dropAfter" ? "--drop-after"
                         : key == "delayMs" ? "--delay-ms"
                                            : "--garble";
      args.insert(args.end(), {flag, std::to_string(value.get<u64>())});
    } else if (key == "status" && value.is_object()) {
      for (const auto &[type, status] : value.items()) {
        if (!status.is_number_unsigned()) throw std::runtime_error("gateway.status: numbers");
        args.insert(args.end(), {"--status", type + "=" + std::to_string(status.get<u64>())});
      }
    } else {
      throw std::runtime_error("gateway: bad field \"" + key + "\"");
    }
  }
  return args;
}

// Starts the run's gatewayd, recording into the out folder.
void StartGatewayd() {
  std::vector<std::string> flags =
      GatewaydArguments(State().machine.fixture.value("gateway", Json::object()));
  GatewaydChild child = SpawnGatewayd(State().options.outDir / "gateway.jsonl", flags);
  sGatewayd.pid = child.pid;
  sGatewayd.endpoint = {"127.0.0.1", std::to_string(child.port)};
  JournalEvent("gateway", {{"started", "gatewayd"}, {"port", child.port}});
}

// ---- Connections ---------------------------------------------------------------

constexpr u32 kDefaultTimeoutMs = 8000;
constexpr i32 kConnectTimeoutMs = 2000;

struct NetworkConnection {
  int fd = -1;
  u32 timeoutMs = kDefaultTimeoutMs;
  u32 owedReplies = 0;  // replies of timed-out exchanges still on their way
  bool closed = false;  // the peer ended the connection
};

std::map<Connection, NetworkConnection> sConnections;

bool IsServiceName(const char *address) {
  size_t length = std::strlen(address);
  if (length == 0 || length > kServiceNameLimit) return false;
  for (size_t i = 0; i < length; ++i)
    if (!std::isalnum(u8(address[i])) && address[i] != '-' && address[i] != '_') return false;
  return true;
}

// The gateway every service name resolves to, or false when the run has none.
bool GatewayEndpoint(Endpoint *out) {
  const std::string &gateway = State().options.gateway;
  if (gateway == "auto") {
    if (!sGatewayd.pid) StartGatewayd();
    *out = sGatewayd.endpoint;
    return true;
  }
  return !gateway.empty() && SplitEndpoint(gateway, out);
}

int ConnectTo(const Endpoint &endpoint) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int status = connect(fd, a->ai_addr, a->ai_addrlen);
    bool connected = status == 0;
    if (!connected && errno == EINPROGRESS) {
      pollfd entry{fd, POLLOUT, 0};
      int error = 0;
      socklen_t size = sizeof error;
      connected = poll(&entry, 1, kConnectTimeoutMs) == 1 &&
                  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

NetworkConnection *Find(Connection handle) {
  auto found = sConnections.find(handle);
  return found == sConnections.end() ? nullptr : &found->second;
}

void CloseSocket(NetworkConnection *connection) {
  if (connection->fd >= 0) close(connection->fd);
  connection->fd = -1;
}

// The status of a frame transfer; a lost stream closes the connection.
i32 TransferStatus(NetworkConnection *connection, FrameResult result) {
  switch (result) {
    case FrameResult::kDone:
      return 0;
    case FrameResult::kTimedOut:
      return i32(kStatusTimeout);
    case FrameResult::kTooLarge:
      return i32(kStatusBufferTooSmall);
    case FrameResult::kClosed:
      break;
  }
  connection->closed = true;
  CloseSocket(connection);
  return i32(kStatusDeviceError);
}

// Journals one call and, for a time-out in virtual time, lets the time pass.
i32 Finish(const char *op, Connection handle, NetworkConnection *connection, i32 status,
           Json fields = Json::object()) {
  fields["op"] = op;
  fields["connection"] = handle;
  fields["status"] = status;
  JournalEvent("network", fields);
  if (u32(status) == kStatusTimeout && !State().options.realTime)
    AdvanceClockMillis(connection->timeoutMs);
  return status;
}

Connection OpenConnection(const char *address, u32 port, const char *service) {
  Json fields = {{"op", "open"},
                 {"address", address ? address : ""},
                 {"port", port},
                 {"service", service ? service : ""}};
  Endpoint endpoint;
  const char *refusal = nullptr;
  int fd = -1;
  if (!address || !IsServiceName(address))
    refusal = "not a service name";
  else if (!GatewayEndpoint(&endpoint))
    refusal = "no gateway";
  else if ((fd = ConnectTo(endpoint)) < 0)
    refusal = "refused";
  if (refusal) {
    fields["refused"] = refusal;
    JournalEvent("network", fields);
    return 0;
  }
  Connection handle = NewHandle();
  sConnections[handle].fd = fd;
  fields["connection"] = handle;
  fields["gateway"] = endpoint.host + ":" + endpoint.port;
  JournalEvent("network", fields);
  return handle;
}

i32 CloseConnection(Connection handle) {
  NetworkConnection *connection = Find(handle);
  if (!connection) return kStatusInvalidParameter;
  CloseSocket(connection);
  sConnections.erase(handle);
  JournalEvent("network", {{"op", "close"}, {"connection", handle}});
  return 0;
}

// 0 keeps the default time-out.
i32 SetConnectionTimeout(Connection handle, u32 milliseconds) {
  NetworkConnection *connection = Find(handle);
  if (!connection) return kStatusInvalidParameter;
  connection->timeoutMs = milliseconds ? milliseconds : kDefaultTimeoutMs;
  JournalEvent("network",
               {{"op", "timeout"}, {"connection", handle}, {"milliseconds", milliseconds}});
  return 0;
}

NetworkClock::time_point Deadline(const NetworkConnection &connection) {
  return NetworkClock::now() + std::chrono::milliseconds(connection.timeoutMs);
}

// Sends one frame; the caller has checked the connection.
i32 SendOne(NetworkConnection *connection, const void *data, u32 length,
            NetworkClock::time_point deadline) {
  if (connection->closed) return i32(kStatusDeviceError);
  return TransferStatus(connection, SendFrame(connection->fd, data, length, deadline));
}

i32 SendData(Connection handle, const void *data, u32 length) {
  NetworkConnection *connection = Find(handle);
  if (!connection || (length && !data)) return kStatusInvalidParameter;
  i32 status = SendOne(connection, data, length, Deadline(*connection));
  return Finish("send", handle, connection, status, {{"length", length}});
}

i32 SendAndReceive(Connection handle, const void *data, u32 length, void *reply, u32 *replyLength) {
  if (!replyLength) return kStatusInvalidParameter;
  u32 replySize = *replyLength;
  *replyLength = 0;
  NetworkConnection *connection = Find(handle);
  if (!connection || (length && !data) || (replySize && !reply)) return kStatusInvalidParameter;
  NetworkClock::time_point deadline = Deadline(*connection);
  Json fields = {{"length", length}};
  i32 status = SendOne(connection, data, length, deadline);
  std::vector<u8> frame;
  // Late replies of earlier exchanges come first and are dropped.
  while (status == 0 && connection->owedReplies) {
    status =
        TransferStatus(connection, ReceiveFrame(connection->fd, &frame, kMaxFrameLength, deadline));
    if (status == 0) --connection->owedReplies;
  }
  if (status == 0) {
    u32 announced = 0;
    status = TransferStatus(connection,
                            ReceiveFrame(connection->fd, &frame, replySize, deadline, &announced));
    fields["replyLength"] = announced;
    if (status == 0 && !frame.empty()) std::memcpy(reply, frame.data(), frame.size());
    if (status == 0) *replyLength = u32(frame.size());
    if (u32(status) == kStatusBufferTooSmall) *replyLength = announced;
  }
  if (u32(status) == kStatusTimeout) ++connection->owedReplies;
  return Finish("exchange", handle, connection, status, fields);
}

// A new run starts without connections or gateway; the machine's environment
// is read by its own family.
void ResetNetwork(bool keepPersistent) {
  for (auto &[handle, connection] : sConnections) CloseSocket(&connection);
  sConnections.clear();
  if (keepPersistent) return;
  StopGateway();
  if (State().options.gateway == "auto") StartGatewayd();
}

}  // namespace

GatewaydChild SpawnGatewayd(const fs::path &record, const std::vector<std::string> &flags) {
  fs::path program = ProgramFolder() / "gatewayd";
  std::vector<std::string> args = {program.string(), "--port", "0", "--record", record.string()};
  args.insert(args.end(), flags.begin(), flags.end());
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("gateway: no pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("gateway: cannot start " + program.string());
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  // Its first line is the port it took.
  std::string line;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
  close(pipeFds[0]);
  if (line.empty() || line.size() > 5 ||
      line.find_first_not_of("0123456789") != std::string::npos) {
    EndGatewayd(pid);
    throw std::runtime_error("gateway: " + program.string() + " did not start");
  }
  return {int(pid), std::stoi(line)};
}

void EndGatewayd(int pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

void StopGateway() {
  EndGatewayd(sGatewayd.pid);
  sGatewayd = GatewayProcess{};
}

void InstallNetworkServices(HostServiceTable &t) {
  t.OpenConnection = OpenConnection;
  t.CloseConnection = CloseConnection;
  t.SetConnectionTimeout = SetConnectionTimeout;
  t.SendData = SendData;
  t.SendAndReceive = SendAndReceive;
  RegisterEnvironmentPacker("uut-properties", PackUnitProperties);
  RegisterEnvironmentPacker("marketing-names", PackMarketingNames);
  RegisterEnvironmentPacker("service-info", PackServiceInfo);
  RegisterResetHook(ResetNetwork);
}

}  // namespace emu
