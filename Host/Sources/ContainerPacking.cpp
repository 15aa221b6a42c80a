// Packing and unpacking of the compressed test-definition container.
#include "ContainerPacking.h"

#include "Emulator.h"

namespace emu {
namespace {

// The longest match is kRingSize - kRingStart, so the 18 ring positions from 4,078 up hold zeros
// rather than blanks until the first bytes produced land there.
constexpr u32 kHeaderSize = 12;
constexpr u32 kRingSize = 4096;
constexpr u32 kRingMask = kRingSize - 1;
constexpr u32 kRingStart = 4078;
constexpr u32 kBlankEnd = 4078;  // ring positions 0 to 4,077 start as blanks
constexpr u32 kMinMatch = 3;
constexpr u32 kMaxMatch = 18;
// Matches reach back at most this far, so their bytes are still in the ring.
constexpr u32 kMaxDistance = kRingSize - 1;
constexpr u32 kHashBits = 15;
constexpr u32 kMaxChain = 256;

void PutBig32(std::vector<u8> &out, u32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(u8(value >> shift));
}

u32 GetBig32(const u8 *p) {
  return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3];
}

// Equal three-byte runs give equal hashes, but different runs may collide, so PackContainer still
// compares the bytes. Three bytes must be readable at p.
u32 Hash(const u8 *p) {
  return ((u32(p[0]) << 10) ^ (u32(p[1]) << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

}  // namespace

// Greedy packing: at each position the longest match found is taken, and a literal is written when
// it is shorter than kMinMatch.
std::vector<u8> PackContainer(const std::vector<u8> &text) {
  const size_t n = text.size();
  // The ring holds bytes before the mask, so the body encodes the masked text.
  std::vector<u8> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = text[i] ^ kContainerMask;

  std::vector<u8> out;
  out.reserve(kHeaderSize + n + n / 8 + 16);
  PutBig32(out, kContainerMagic);
  PutBig32(out, u32(n));
  // The check value covers the text before masking, because UnpackContainer compares it after the
  // mask is taken off.
  PutBig32(out, Adler32(text.data(), n));

  // Hash chains over the last kRingSize positions: head by hash, previous by position.
  std::vector<i64> head(size_t(1) << kHashBits, -1);
  std::vector<i64> previous(kRingSize, -1);
  auto insert = [&](size_t i) {
    // With fewer than three bytes left, Hash would read past the end of data.
    if (i + kMinMatch > n) return;
    u32 h = Hash(&data[i]);
    previous[i & kRingMask] = head[h];
    head[h] = i64(i);
  };

  // Starting with a full group makes the first pass open a flag byte. flagAt is an index because
  // push_back may move the buffer.
  size_t flagAt = 0;
  int items = 8;
  size_t i = 0;
  while (i < n) {
    if (items == 8) {
      flagAt = out.size();
      out.push_back(0);
      items = 0;
    }
    size_t bestLength = 0;
    size_t bestFrom = 0;
    if (i + kMinMatch <= n) {
      size_t limit = std::min<size_t>(kMaxMatch, n - i);
      i64 candidate = head[Hash(&data[i])];
      for (u32 chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        size_t from = size_t(candidate);
        if (i - from > kMaxDistance) break;
        // The source may run into the bytes being encoded, since the decoder writes each byte
        // before it reads the next. Seven equal bytes become one literal and a match of length 6
        // at distance 1.
        size_t length = 0;
        while (length < limit && data[from + length] == data[i + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = from;
          if (length == limit) break;
        }
        i64 next = previous[from & kRingMask];
        if (next >= candidate) break;  // the slot was reused by a later position
        candidate = next;
      }
    }
    if (bestLength >= kMinMatch) {
      // Text index 0 lies at ring position 4,078, so index 20 lies at 4,098 & 4,095 = 2.
      u32 position = u32(kRingStart + bestFrom) & kRingMask;
      out.push_back(u8(position));
      out.push_back(u8(((position >> 4) & 0xF0) | (bestLength - kMinMatch)));
      // Positions inside the match are entered too, so later matches can start there.
      for (size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      out[flagAt] |= u8(1u << items);
      out.push_back(data[i]);
      insert(i);
      ++i;
    }
    ++items;
  }
  return out;
}

bool UnpackContainer(const std::vector<u8> &container, std::vector<u8> *text, std::string *error) {
  if (container.size() < kHeaderSize || GetBig32(container.data()) != kContainerMagic) {
    *error = "not a container (no magic 0x7C5F7C5F in a 12-byte header)";
    return false;
  }
  const u32 length = GetBig32(&container[4]);
  const u32 check = GetBig32(&container[8]);
  u8 ring[kRingSize];
  for (u32 k = 0; k < kRingSize; ++k) ring[k] = k < kBlankEnd ? ' ' : 0;
  u32 r = kRingStart;
  text->clear();
  text->reserve(length);
  auto produce = [&](u8 c) {
    text->push_back(c ^ kContainerMask);
    ring[r] = c;
    r = (r + 1) & kRingMask;
  };
  size_t in = kHeaderSize;
  const size_t end = container.size();
  u32 flags = 0;
  // The decoded length ends the loop, so unused flag bits and any bytes after the last item are
  // ignored.
  while (text->size() < length) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (in >= end) break;
      // The set upper byte counts the items: bit 8 stays set through seven shifts and is clear
      // after the eighth, which loads the next flag byte.
      flags = container[in++] | 0xFF00u;
    }
    if (flags & 1) {
      if (in >= end) break;
      produce(container[in++]);
      continue;
    }
    if (in + 1 >= end) break;
    u32 position = container[in] | ((container[in + 1] & 0xF0u) << 4);
    u32 count = (container[in + 1] & 0x0Fu) + kMinMatch;
    in += 2;
    // A last match that would pass the header's length is cut there.
    for (u32 k = 0; k < count && text->size() < length; ++k)
      produce(ring[(position + k) & kRingMask]);
  }
  if (text->size() < length) {
    *error = "body decodes to " + std::to_string(text->size()) + " bytes, header says " +
             std::to_string(length);
    return false;
  }
  if (Adler32(text->data(), text->size()) != check) {
    *error = "check value does not match the decoded text";
    return false;
  }
  return true;
}

}  // namespace emu
