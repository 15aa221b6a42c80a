// DescribeMessage: one readable line per message record, in the form
// Emulator.h documents. It reads no byte of the payload beyond payloadLength
// and no byte of the sender beyond its 32-byte field.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Emulator.h"

namespace emu {
namespace {

// The probe's device-loading message; its payload is the class name.
constexpr u32 kCodeDeviceLoading = FourCC("DEVL");
// Payload offsets of the texts the line carries.
constexpr u32 kResultTextOffset = offsetof(TestResultPayload, text);  // TRST, TERR
constexpr u32 kProgressTextOffset = offsetof(ProgressPayload, text);  // PROG codes
constexpr u32 kStartNameOffset = 4;                                   // TSTT: the test's name

// Up to the first NUL of `size` bytes.
std::string BoundedText(const char *bytes, size_t size) {
  return std::string(bytes, strnlen(bytes, size));
}

// The payload's text that starts at offset, or "" when the payload ends before it.
std::string PayloadText(const HostMessage &message, u32 offset) {
  if (!message.payload || message.payloadLength <= offset) return "";
  const char *payload = reinterpret_cast<const char *>(uintptr_t(message.payload));
  return BoundedText(payload + offset, message.payloadLength - offset);
}

i32 PayloadFirstValue(const HostMessage &message) {
  i32 value = 0;
  if (message.payload && message.payloadLength >= sizeof value)
    std::memcpy(&value, reinterpret_cast<const void *>(uintptr_t(message.payload)), sizeof value);
  return value;
}

std::string TestModuleText(const HostMessage &message) {
  if (message.category == kCategoryTest) {
    if (message.code == kCodeTestResult || message.code == kCodeTestError)
      return PayloadText(message, kResultTextOffset);
    if (message.code == kCodeTestStart) return PayloadText(message, kStartNameOffset);
    return "";
  }
  return PayloadText(message, kProgressTextOffset);
}

// A code as four characters; bytes that do not print become '?'.
std::string CodeText(u32 code) {
  std::string text = FourCCText(code);
  for (char &c : text)
    if (u8(c) < 0x20 || u8(c) >= 0x7F) c = '?';
  return text;
}

}  // namespace

std::string DescribeMessageText(const HostMessage &message) {
  std::string sender = BoundedText(message.sender, sizeof message.sender);
  if (sender.empty()) sender = "?";
  std::string code = CodeText(message.code);
  std::string line = CodeText(message.category) + "/" + code + " from " + sender + " @" +
                     std::to_string(message.timestamp) + ": ";
  switch (message.category) {
    case kCategoryText:
      return line + "TEXT=\"" + PayloadText(message, 0) + "\"";
    case kCategoryProgress:
    case kCategoryTest:
      return line + "tid=context=\"?\" msg-type=" + code +
             ",dev-id=" + std::to_string(PayloadFirstValue(message)) + ",\"" +
             TestModuleText(message) + "\"";
    default:
      break;
  }
  if (message.category == kCategoryInfo && message.code == kCodeDeviceLoading)
    return line + "loaded device name=\"" + PayloadText(message, 0) + "\"";
  char parameter[24];
  std::snprintf(parameter, sizeof parameter, "%llx", (unsigned long long)message.parameter);
  return line + "parameter=" + parameter + " length=" + std::to_string(message.payloadLength);
}

namespace {

i32 DescribeMessage(const HostMessage *message, char *text, u32 size) {
  if (!message || !text) return kStatusInvalidParameter;
  if (size == 0) return i32(kStatusBufferTooSmall);
  std::string line = DescribeMessageText(*message);
  size_t n = std::min<size_t>(line.size(), size - 1);
  std::memcpy(text, line.data(), n);
  text[n] = 0;
  return n == line.size() ? 0 : i32(kStatusBufferTooSmall);
}

}  // namespace

void InstallMessageDescriptionServices(HostServiceTable &t) { t.DescribeMessage = DescribeMessage; }

}  // namespace emu
