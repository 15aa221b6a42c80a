// libFuzzer target over the loader's road for one file: every input stands in
// the raw file buffer as a local load leaves it (terminated at its size), goes
// through lzss_decompressFile, and a text that loads is handed to the
// test-definition parse with fresh parsing globals, as XF_TDF_Initialize does.
// A container that decodes must give exactly its header's length, and the
// slack byte after each buffer must stay a terminator. Mutations almost never
// keep a container's check value, so half of the mutated containers get a
// header that fits their body again, and mutated bodies reach the parse.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Emulator.h"
#include "FileLoading.h"
#include "QuietLoaderHost.h"
#include "TestDefinitionLoading.h"
#include "ToolState.h"

namespace {

using quiet_loader_host::ResetRun;
using quiet_loader_host::UseQuietHost;

u32 BigEndian32(const uint8_t *p) {
  return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3]);
}

void PutBigEndian32(uint8_t *p, u32 value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (24 - 8 * i));
}

// Sets the decoded length (when the body gives fewer bytes) and the check
// value of a container to what its body decodes to.
void FitHeaderToBody(uint8_t *data, size_t size) {
  static u8 decoded[1 << 20];
  u32 length = BigEndian32(data + 4);
  u32 capacity = length < sizeof decoded ? length : u32(sizeof decoded);
  u32 produced = 0;
  if (Pexa_DecodeLZSS(data + kContainerHeaderSize, i32(size - kContainerHeaderSize), decoded,
                      capacity, &produced) != 0)
    return;
  if (produced < length) PutBigEndian32(data + 4, produced);
  PutBigEndian32(data + 8, emu::Adler32(decoded, produced));
}

// What the decoder must leave behind, whatever it answered.
void CheckDecode(const uint8_t *data, size_t size, i32 status, u32 loaded) {
  if (g->rawFileBuffer[kRawFileBufferSize] != 0 ||
      g->decodedFileBuffer[kDecodedFileBufferSize] != 0)
    __builtin_trap();
  bool container = size >= 4 && BigEndian32(data) == kContainerMagic;
  if (status != 0) {
    if (g->currentFileText != g->rawFileBuffer) __builtin_trap();
    return;
  }
  if (!container) {
    if (loaded != size || g->currentFileText != g->rawFileBuffer) __builtin_trap();
    return;
  }
  if (size < kContainerHeaderSize || loaded != BigEndian32(data + 4) ||
      g->currentFileText != g->decodedFileBuffer || g->decodedFileBuffer[loaded] != 0)
    __builtin_trap();
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  UseQuietHost();
  size = LLVMFuzzerMutate(data, size, maxSize);
  if ((seed & 1) && size >= kContainerHeaderSize && size <= 1 << 20 &&
      BigEndian32(data) == kContainerMagic)
    FitHeaderToBody(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  UseQuietHost();
  if (size == 0 || size > 1 << 20) return 0;

  // The raw buffer as readOpenFile leaves it before decoding.
  g->lastFileEmpty = 0;
  g->currentFileText = g->rawFileBuffer;
  std::memcpy(g->rawFileBuffer, data, size);
  g->rawFileBuffer[size] = 0;
  u32 loaded = u32(size);
  i32 status = lzss_decompressFile(&loaded);
  CheckDecode(data, size, status, loaded);
  if (status != 0) return 0;

  sContext = -1;
  InitParsingGlobals();
  if (!gTDFGlobal || !gParsingGlobals) __builtin_trap();
  XF_TDF_Init(0, g->currentFileText, loaded);
  ResetRun();
  return 0;
}
