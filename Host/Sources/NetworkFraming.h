// The host's framing of network messages, shared by the emulator's
// connection services and the gateway stand-in: every message travels as a
// u32 little-endian byte count followed by that many bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace emu {

using NetworkClock = std::chrono::steady_clock;

enum class FrameResult { kDone, kTimedOut, kClosed, kTooLarge };

// No frame of the gateway protocol comes near this; a larger count means the
// stream is not framed as ours.
constexpr uint32_t kMaxFrameLength = 1u << 20;

// Writes one frame to a connected socket before the deadline.
FrameResult SendFrame(int fd, const void *data, uint32_t length, NetworkClock::time_point deadline);

// Reads one frame; *announced (when given) receives its byte count. A frame
// longer than maxLength is read and dropped (kTooLarge, frame left empty), so
// the stream stays in step; a count beyond kMaxFrameLength means the stream
// is not framed as ours (kClosed: nothing more can be read from it).
FrameResult ReceiveFrame(int fd, std::vector<uint8_t> *frame, uint32_t maxLength,
                         NetworkClock::time_point deadline, uint32_t *announced = nullptr);

}  // namespace emu
