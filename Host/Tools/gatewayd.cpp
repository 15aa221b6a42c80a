// gatewayd: the gateway stand-in. Listens on a loopback port, answers the
// gateway protocol as the peer of the tools' gateway client, and records
// every request it receives as one JSON line.
//
//   gatewayd [--port N] [--record FILE] [--time YYYY-MM-DDTHH:MM:SS]
//            [--refuse] [--drop-after N] [--delay-ms N] [--garble N]
//            [--status TYPE=STATUS]...
//
// It prints the port it took (useful with --port 0) on a line of its own,
// then serves until SIGTERM or SIGINT. Connection ids and log handles count
// from 1. The date and time it answers are its own clock's (UTC) or the
// --time given. Failure modes for tests:
//   --refuse        the port is taken but never listens: connections are refused
//   --drop-after N  after answering the N-th request the connection is closed
//   --delay-ms N    every reply waits N milliseconds
//   --garble N      the reply to the N-th request is 40 bytes of junk
//   --status T=S    requests of type T are answered with status S
// Messages are framed as the host frames them (NetworkFraming.h).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Emulator.h"
#include "NetworkFraming.h"

namespace {

using emu::Json;

// Request header: type, connection id, log descriptor (kind, handle, 256-byte
// name), sequence, payload length; the payload follows at kHeaderSize.
constexpr size_t kTypeOffset = 0, kConnectionOffset = 4, kLogKindOffset = 8, kLogHandleOffset = 12,
                 kLogNameOffset = 16, kLogNameSize = 256, kSequenceOffset = 272,
                 kLengthOffset = 276, kHeaderSize = 280;
// Reply: handle at 4, status at 8, seven u16 date-time values at 12.
constexpr size_t kReplySize = 28, kReplyHandleOffset = 4, kReplyStatusOffset = 8,
                 kReplyDateOffset = 12;
constexpr size_t kGarbleSize = 40;
constexpr uint32_t kStatusMalformed = 0x80000002;
constexpr uint32_t kStatusUnknownType = 0x80000003;

enum : uint32_t {
  kOpen = 0,
  kClose = 1,
  kOpenLog = 2,
  kWriteLog = 3,
  kCloseLog = 4,
  kActivity = 5,
  kKeepAlive = 6,
  kDateTime = 7,
  kProfile = 15,
  kTestResult = 16,
};

const std::map<uint32_t, const char *> kRequestNames = {
    {kOpen, "open-connection"},   {kClose, "close-connection"}, {kOpenLog, "open-log"},
    {kWriteLog, "write-log"},     {kCloseLog, "close-log"},     {kActivity, "activity-log"},
    {kKeepAlive, "keep-alive"},   {kDateTime, "date-time"},     {kProfile, "profile"},
    {kTestResult, "test-result"},
};

struct Options {
  int port = 0;
  std::string record;
  bool fixedTime = false;
  uint64_t timeSeconds = 0;
  bool refuse = false;
  uint64_t dropAfter = 0;
  uint64_t delayMs = 0;
  uint64_t garble = 0;
  std::map<uint32_t, uint32_t> statusByType;
};

volatile std::sig_atomic_t sStop = 0;
void OnSignal(int) { sStop = 1; }

uint32_t ReadU32(const std::vector<uint8_t> &bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
         uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

void WriteU32(uint8_t *at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// A NUL-terminated text within [offset, offset + size).
std::string TextAt(const std::vector<uint8_t> &bytes, size_t offset, size_t size) {
  size_t end = offset;
  while (end < offset + size && end < bytes.size() && bytes[end]) ++end;
  return std::string(bytes.begin() + offset, bytes.begin() + end);
}

std::string Hex(const uint8_t *data, size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 15];
  }
  return text;
}

struct Gateway {
  Options options;
  std::ofstream record;
  uint64_t requestCount = 0;
  uint32_t nextConnection = 1;
  uint32_t nextLog = 1;

  void Record(const Json &line) {
    if (!record.is_open()) return;
    record << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    record.flush();
  }

  void DescribePayload(uint32_t type, const std::vector<uint8_t> &message, Json *line) {
    const uint8_t *payload = message.data() + kHeaderSize;
    size_t length = message.size() - kHeaderSize;
    if (type == kWriteLog || type == kActivity || type == kProfile) {
      (*line)["text"] = TextAt(message, kHeaderSize, length);
      return;
    }
    if (!length) return;
    (*line)["hex"] = Hex(payload, length);
    if (type == kOpen && length >= 248) {
      size_t p = kHeaderSize;
      (*line)["tool"] = TextAt(message, p, 32);
      (*line)["toolVersion"] = TextAt(message, p + 32, 20);
      (*line)["unit"] = {{"model", TextAt(message, p + 52, 32)},
                         {"boardId", TextAt(message, p + 84, 32)},
                         {"serial", TextAt(message, p + 116, 32)},
                         {"logicBoardSerial", TextAt(message, p + 148, 32)},
                         {"bootRomVersion", TextAt(message, p + 180, 32)},
                         {"hcuVersion", TextAt(message, p + 212, 36)}};
    } else if (type == kTestResult && length >= 160) {
      size_t p = kHeaderSize;
      (*line)["record"] = {
          {"package", TextAt(message, p, 30)},      {"location", TextAt(message, p + 30, 30)},
          {"serial", TextAt(message, p + 60, 30)},  {"testName", TextAt(message, p + 90, 40)},
          {"testId", TextAt(message, p + 130, 10)}, {"resultCode", TextAt(message, p + 140, 20)}};
    }
  }

  // Records one request and builds its reply; false when none is owed.
  bool Handle(const std::vector<uint8_t> &message, std::vector<uint8_t> *reply) {
    Json line = {{"n", ++requestCount}};
    reply->assign(kReplySize, 0);
    if (message.size() < kHeaderSize ||
        ReadU32(message, kLengthOffset) != message.size() - kHeaderSize) {
      line["error"] = "malformed";
      line["hex"] = Hex(message.data(), message.size());
      Record(line);
      WriteU32(reply->data() + kReplyStatusOffset, kStatusMalformed);
      return true;
    }
    uint32_t type = ReadU32(message, kTypeOffset);
    auto name = kRequestNames.find(type);
    line["type"] = type;
    line["request"] = name == kRequestNames.end() ? "unknown" : name->second;
    line["connection"] = ReadU32(message, kConnectionOffset);
    line["sequence"] = ReadU32(message, kSequenceOffset);
    line["length"] = message.size() - kHeaderSize;
    line["logKind"] = ReadU32(message, kLogKindOffset);
    line["handle"] = ReadU32(message, kLogHandleOffset);
    line["log"] = TextAt(message, kLogNameOffset, kLogNameSize);
    DescribePayload(type, message, &line);

    uint32_t status = name == kRequestNames.end() ? kStatusUnknownType : 0;
    auto given = options.statusByType.find(type);
    if (given != options.statusByType.end()) status = given->second;
    uint32_t handle = 0;
    if (status == 0 && type == kOpen) handle = nextConnection++;
    if (status == 0 && type == kOpenLog) handle = nextLog++;
    WriteU32(reply->data() + kReplyHandleOffset, handle);
    WriteU32(reply->data() + kReplyStatusOffset, status);
    if (type == kDateTime) WriteDateTime(reply->data() + kReplyDateOffset);
    if (type != kKeepAlive) line["reply"] = {{"handle", handle}, {"status", status}};
    Record(line);
    return type != kKeepAlive;
  }

  void WriteDateTime(uint8_t *at) {
    uint64_t seconds = options.fixedTime ? options.timeSeconds : uint64_t(std::time(nullptr));
    DateTime now = emu::DateTimeFromSeconds(seconds);
    const uint16_t values[7] = {now.year, now.month, now.day, now.hour, now.minute, now.second, 0};
    for (int i = 0; i < 7; ++i) {
      at[2 * i] = uint8_t(values[i]);
      at[2 * i + 1] = uint8_t(values[i] >> 8);
    }
  }

  // Serves one frame of a client; false when the connection is to be closed.
  bool Serve(int fd) {
    std::vector<uint8_t> message, reply;
    auto deadline = emu::NetworkClock::now() + std::chrono::seconds(5);
    if (emu::ReceiveFrame(fd, &message, emu::kMaxFrameLength, deadline) != emu::FrameResult::kDone)
      return false;
    if (!Handle(message, &reply)) return !Dropping();
    if (options.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    if (options.garble && requestCount == options.garble) reply.assign(kGarbleSize, 0xA5);
    deadline = emu::NetworkClock::now() + std::chrono::seconds(5);
    if (emu::SendFrame(fd, reply.data(), uint32_t(reply.size()), deadline) !=
        emu::FrameResult::kDone)
      return false;
    return !Dropping();
  }

  bool Dropping() const { return options.dropAfter && requestCount == options.dropAfter; }
};

bool ParseNumber(const char *text, uint64_t *out) {
  char *end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 0);
  if (!*text || *end || errno) return false;
  *out = value;
  return true;
}

int Usage(const char *why) {
  std::fprintf(stderr, "gatewayd: %s\n", why);
  std::fprintf(
      stderr,
      "usage: gatewayd [--port N] [--record FILE] [--time YYYY-MM-DDTHH:MM:SS] [--refuse]\n"
      "                [--drop-after N] [--delay-ms N] [--garble N] [--status TYPE=STATUS]\n");
  return 2;
}

bool ParseOptions(int argc, char **argv, Options *options, std::string *why) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--refuse") {
      options->refuse = true;
      continue;
    }
    if (i + 1 >= argc) {
      *why = flag + " needs a value";
      return false;
    }
    const char *value = argv[++i];
    uint64_t number = 0;
    if (flag == "--record") {
      options->record = value;
    } else if (flag == "--time") {
      options->fixedTime = emu::ParseDateTimeText(value, &options->timeSeconds);
      if (!options->fixedTime) *why = "--time reads like 2014-01-05T09:03:07";
    } else if (flag == "--status") {
      const char *equals = std::strchr(value, '=');
      uint64_t type = 0, status = 0;
      if (!equals || !ParseNumber(std::string(value, equals).c_str(), &type) ||
          !ParseNumber(equals + 1, &status) || status > 0xFFFFFFFFu)
        *why = "--status takes TYPE=STATUS";
      else
        options->statusByType[uint32_t(type)] = uint32_t(status);
    } else if (!ParseNumber(value, &number)) {
      *why = flag + " takes a number";
    } else if (flag == "--port" && number <= 65535) {
      options->port = int(number);
    } else if (flag == "--drop-after") {
      options->dropAfter = number;
    } else if (flag == "--delay-ms") {
      options->delayMs = number;
    } else if (flag == "--garble") {
      options->garble = number;
    } else {
      *why = "unknown option " + flag;
    }
    if (!why->empty()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  Gateway gateway;
  std::string why;
  if (!ParseOptions(argc, argv, &gateway.options, &why)) return Usage(why.c_str());
  // Started by tesk or a test: end with the parent.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  if (!gateway.options.record.empty()) {
    gateway.record.open(gateway.options.record, std::ios::trunc);
    if (!gateway.record) return Usage(("cannot write " + gateway.options.record).c_str());
  }
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(gateway.options.port));
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0 ||
      (!gateway.options.refuse && listen(listener, 8) != 0)) {
    std::perror("gatewayd");
    return 1;
  }
  std::printf("%u\n", unsigned(ntohs(address.sin_port)));
  std::fflush(stdout);

  std::vector<int> clients;
  while (!sStop) {
    std::vector<pollfd> watched;
    if (!gateway.options.refuse) watched.push_back({listener, POLLIN, 0});
    for (int fd : clients) watched.push_back({fd, POLLIN, 0});
    if (poll(watched.data(), watched.size(), 200) <= 0) continue;
    std::vector<int> kept;
    for (const pollfd &entry : watched) {
      if (entry.fd == listener) {
        if (entry.revents & POLLIN) {
          int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
          if (client >= 0) kept.push_back(client);
        }
        continue;
      }
      if (!(entry.revents & (POLLIN | POLLHUP | POLLERR)) || gateway.Serve(entry.fd))
        kept.push_back(entry.fd);
      else
        close(entry.fd);
    }
    clients = kept;
  }
  // Requests already on their way when the stop came are still recorded.
  for (int fd : clients) {
    pollfd entry{fd, POLLIN, 0};
    while (poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) && gateway.Serve(fd)) {
    }
    close(fd);
  }
  close(listener);
  return 0;
}
