// The compressed test-definition container, as the tdfpack tool makes and
// reads it:
//   bytes 0-3   magic 0x7C5F7C5F ("|_|_"), big-endian
//   bytes 4-7   decoded length, big-endian
//   bytes 8-11  Adler-32 of the decoded text (ComputeChecksum kind 1), big-endian
//   bytes 12-   LZSS body: groups of one flag byte (bit 0 first; 1 literal,
//               0 match) and up to eight items; a literal is one byte, a match
//               two bytes b1 b2 naming ring position b1 | (b2 & 0xF0) << 4 and
//               length (b2 & 0x0F) + 3. The 4,096-byte ring starts with blanks
//               at 0-4,077 and zeros at 4,078-4,095; the first byte produced
//               is written at 4,078. Each produced byte goes into the ring as
//               it is and to the output xor-ed with the mask 0xA7.
#pragma once

#include <string>
#include <vector>

#include "TeskTypes.h"

namespace emu {

constexpr u32 kContainerMagic = 0x7C5F7C5F;
constexpr u8 kContainerMask = 0xA7;

std::vector<u8> PackContainer(const std::vector<u8> &text);
// The decoded text; false with the reason in *error when the bytes are no
// container or do not decode to the length and check value of the header.
bool UnpackContainer(const std::vector<u8> &container, std::vector<u8> *text, std::string *error);

}  // namespace emu
