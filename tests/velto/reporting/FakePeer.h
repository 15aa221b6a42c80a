// An in-process gateway peer for the client's tests: the network slots of a
// copy of the emulator's service table are replaced by fakes that keep every
// message and answer it the way a test asks.
#pragma once

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "GatewaySession.h"
#include "ToolTestSupport.h"

namespace gateway_test {

struct SentMessage {
  bool withReply;
  std::vector<u8> bytes;
  u8 writeFlagDuringSend;  // gIsDoingGatewayWrite as the host saw it
};

struct FakePeer {
  std::vector<SentMessage> sent;
  std::deque<i32> hostStatuses;  // the next sends' host results, one each
  i32 everyStatus = 0;           // when non-zero, every send's host result
  std::map<u32, u32> replyStatusByType;
  bool answerZeroId = false;  // open replies carry id 0
  u16 dateTime[7] = {2014, 1, 5, 9, 3, 7, 0};
  u32 nextConnection = 1;
  u32 nextLog = 0x100;
  bool refuseOpen = false;
  int openCount = 0;
  int closeCount = 0;
  std::vector<u32> timeouts;
  std::string address, service;
  u32 port = 0;
  int failAllocations = 0;  // AllocateMemory answers null this many times
};

FakePeer &Peer();

// Boots a machine with the given environment values, gives the tool a fresh
// state record, resets the client and session and puts the fake peer in place.
void StartWithEnvironment(const emu::Json &environment, const char *dateTime = nullptr);

// The environment of a gateway launch: unit properties, launch flag, service.
emu::Json LaunchEnvironment();

// The client's and the session's globals as at tool start.
void ResetGatewayState();

// Little-endian reads of a sent message, at offsets of the wire layout.
u32 U32At(const std::vector<u8> &bytes, size_t offset);
std::string TextAt(const std::vector<u8> &bytes, size_t offset, size_t size);

}  // namespace gateway_test
