// The message pump: handler registration, the queue of host messages and
// their delivery to the tool's filter and handler.
//
// Delivery happens only inside ProcessEvents and the families' RunTest and
// ProbeHardware, synchronously and in queue order. A pump started from inside
// a handler still delivers, down to kMaxPumpDepth nested pumps; deeper ones
// only advance the clock.
#include <deque>

#include "Emulator.h"

namespace emu {
namespace {

struct Registration {
  u64 handle;
  MessageFilterFn filter;
  MessageHandlerFn handler;
};

struct Queued {
  HostMessage message;
  std::vector<u8> payload;
  u64 serial;
};

std::vector<Registration> sRegistrations;
std::deque<Queued> sQueue;
u64 sStopRequests = 0;
u64 sLastSerial = 0;

std::vector<PumpHook> &PumpHooks() {
  static std::vector<PumpHook> hooks;
  return hooks;
}

struct DepthGuard {
  DepthGuard() { ++State().pumpDepth; }
  ~DepthGuard() { --State().pumpDepth; }
};

// The messages being delivered, innermost last (GetKeys reads the key event's).
std::vector<const Queued *> sDelivering;
struct DeliveringGuard {
  explicit DeliveringGuard(const Queued *entry) { sDelivering.push_back(entry); }
  ~DeliveringGuard() { sDelivering.pop_back(); }
};

i32 InstallMessageHandler(MessageFilterFn filter, MessageHandlerFn handler, u64 *registration) {
  if (!handler || !registration) return kStatusInvalidParameter;
  Registration entry{NewHandle(), filter, handler};
  sRegistrations.push_back(entry);
  *registration = entry.handle;
  JournalEvent("message-handler", {{"action", "install"}, {"registration", entry.handle}});
  return 0;
}

i32 RemoveMessageHandler(u64 registration) {
  for (auto it = sRegistrations.begin(); it != sRegistrations.end(); ++it) {
    if (it->handle != registration) continue;
    sRegistrations.erase(it);
    JournalEvent("message-handler", {{"action", "remove"}, {"registration", registration}});
    return 0;
  }
  return i32(kStatusNotFound);
}

i32 ProcessEvents() {
  AdvanceClockMillis(kClockStepMillis);
  for (PumpHook hook : PumpHooks()) hook();
  DeliverPending();
  return 0;
}

void ResetEvents(bool) {
  sRegistrations.clear();
  sQueue.clear();
  sStopRequests = 0;
}

}  // namespace

u64 QueueMessage(const HostMessage &message, std::vector<u8> payload) {
  Queued entry{message, std::move(payload), ++sLastSerial};
  if (!entry.message.timestamp) entry.message.timestamp = u32(HostSeconds());
  sQueue.push_back(std::move(entry));
  return sLastSerial;
}

bool DeliverPending() {
  if (State().pumpDepth >= kMaxPumpDepth) return false;
  DepthGuard depth;
  bool stopped = false;
  // Only what is queued now: messages queued by the handlers wait for the next pump.
  for (size_t count = sQueue.size(); count && !sQueue.empty(); --count) {
    Queued entry = std::move(sQueue.front());
    sQueue.pop_front();
    entry.message.payloadLength = u32(entry.payload.size());
    entry.message.payload = entry.payload.empty() ? 0 : u64(uintptr_t(entry.payload.data()));
    DeliveringGuard delivering(&entry);
    // A handler may remove registrations, so walk by handle, not by iterator.
    std::vector<u64> handles;
    for (const auto &r : sRegistrations) handles.push_back(r.handle);
    for (u64 handle : handles) {
      const Registration *r = nullptr;
      for (const auto &candidate : sRegistrations)
        if (candidate.handle == handle) r = &candidate;
      if (!r) continue;
      MessageHandlerFn handler = r->handler;
      if (r->filter && !r->filter(&entry.message)) continue;
      if (handler(&entry.message) == i32(kStatusAborted)) {
        ++sStopRequests;
        stopped = true;
      }
    }
  }
  return stopped;
}

u64 StopRequestCount() { return sStopRequests; }

const HostMessage *DeliveringMessage() {
  return sDelivering.empty() ? nullptr : &sDelivering.back()->message;
}

u64 DeliveringMessageSerial() { return sDelivering.empty() ? 0 : sDelivering.back()->serial; }

void RegisterPumpHook(PumpHook hook) { PumpHooks().push_back(hook); }

void InstallEventServices(HostServiceTable &t) {
  t.InstallMessageHandler = InstallMessageHandler;
  t.RemoveMessageHandler = RemoveMessageHandler;
  t.ProcessEvents = ProcessEvents;
  RegisterResetHook(ResetEvents);
}

}  // namespace emu
