// Building host message records for the message tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace message_tests {

// A record and the payload it points at; the payload stays where it is for
// as long as the value lives.
struct Message {
  HostMessage record{};
  std::vector<u8> payload;

  Message(u32 category, u32 code, std::vector<u8> bytes = {}, const char *sender = "module") {
    std::strncpy(record.sender, sender, sizeof record.sender - 1);
    record.category = category;
    record.code = code;
    payload = std::move(bytes);
    record.payloadLength = u32(payload.size());
    record.payload = payload.empty() ? 0 : u64(uintptr_t(payload.data()));
  }
  Message(const Message &) = delete;
  Message &operator=(const Message &) = delete;

  HostMessage *get() { return &record; }
};

inline std::vector<u8> TextBytes(const std::string &text) {
  std::vector<u8> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

inline std::vector<u8> ResultBytes(i32 testId, i32 code, const std::string &text) {
  TestResultPayload payload{};
  payload.testId = testId;
  payload.code = code;
  std::strncpy(payload.text, text.c_str(), sizeof payload.text - 1);
  const u8 *bytes = reinterpret_cast<const u8 *>(&payload);
  return std::vector<u8>(bytes, bytes + sizeof payload);
}

// A host PINF payload; the colour status is included when withColour is set.
inline std::vector<u8> ProgressBytes(const std::string &text, bool withColour, u32 colour = 0) {
  ProgressPayload payload{};
  std::strncpy(payload.text, text.c_str(), sizeof payload.text - 1);
  payload.colourStatus = colour;
  const u8 *bytes = reinterpret_cast<const u8 *>(&payload);
  return std::vector<u8>(
      bytes, bytes + (withColour ? sizeof payload : offsetof(ProgressPayload, colourStatus)));
}

// Frees the state record with the test log the tool allocated into it.
inline void FreeToolState() {
  if (g && g->testLogText) emu::ServiceTable()->FreeMemory(g->testLogText);
  testing_support::FreeToolState();
}

// The texts of a message list of the store.
inline std::vector<std::string> Texts(char *const *list, u32 count) {
  std::vector<std::string> texts;
  for (u32 i = 0; i < count; ++i) texts.push_back(list[i]);
  return texts;
}

}  // namespace message_tests
