// Checksum service. Kind 1 is Adler-32 as zlib defines it (initial value 1),
// the check value of the compressed test-definition container; the block size
// argument only paces the host's work and does not change the result.
#include <cstdio>

#include "Emulator.h"

namespace emu {
namespace {

constexpr u32 kAdlerModulus = 65521;
// The most bytes whose sums cannot overflow 32 bits before the modulus.
constexpr u64 kAdlerBlock = 5552;
constexpr u32 kChecksumAdler32 = 1;

u32 ComputeChecksum(u32 kind, u32 blockSize, const void *data, u64 length) {
  if (kind != kChecksumAdler32) {
    std::fprintf(stderr, "tesk: checksum kind %u is not available\n", kind);
    return 0;
  }
  return Adler32(data, length);
}

}  // namespace

u32 Adler32(const void *data, u64 length) {
  const u8 *p = static_cast<const u8 *>(data);
  u32 a = 1;
  u32 b = 0;
  if (!p) return a;
  while (length) {
    u64 n = length < kAdlerBlock ? length : kAdlerBlock;
    length -= n;
    while (n--) {
      a += *p++;
      b += a;
    }
    a %= kAdlerModulus;
    b %= kAdlerModulus;
  }
  return (b << 16) | a;
}

void InstallChecksumServices(HostServiceTable &t) { t.ComputeChecksum = ComputeChecksum; }

}  // namespace emu
