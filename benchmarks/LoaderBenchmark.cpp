// Throughput of the file loader's container decoding and of the tokenizer,
// each over 10 MiB of test-definition text. Run by hand:
//   build/loader_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ContainerPacking.h"
#include "FileLoading.h"
#include "Tokenizer.h"
#include "ToolTestSupport.h"

namespace {

constexpr size_t kTextSize = 10 * 1024 * 1024;

// Test-definition lines of the usual shapes, varied so that they do not
// collapse into one long match.
std::string TestDefinitionText() {
  std::string text;
  // The loop overshoots by at most one line, and a line holds at most 255 characters, so the extra
  // 256 bytes avoid a reallocation.
  text.reserve(kTextSize + 256);
  char line[256];
  for (unsigned i = 0; text.size() < kTextSize; ++i) {
    switch (i % 6) {
      case 0:
        std::snprintf(line, sizeof line, "// package %u\n", i / 6);
        break;
      case 1:
        std::snprintf(line, sizeof line, "TEST\tSA__\tMEM_\t0x%04X\t%u\t\"Memory Test %u\"\tDIAG\n",
                      i & 0xFFFF, i % 7, i);
        break;
      case 2:
        // The unsigned product wraps at 32 bits, so neighbouring lines get unlike hex digits: i =
        // 2 gives 3C6EF362. Long repeats would make the text pack too well.
        std::snprintf(line, sizeof line,
                      "TEST\tSA__\tGRAF\t0x%04X\t%u\t\"Graphics %u\"\tDIAG(Vek-%08X)\n",
                      (i * 7) & 0xFFFF, i % 3, i, i * 2654435761u);
        break;
      case 3:
        std::snprintf(line, sizeof line, "using-package\tSA__\tCPU_\n");
        break;
      case 4:
        std::snprintf(line, sizeof line, "key-%u = value %u\n", i % 97, i);
        break;
      default:
        std::snprintf(line, sizeof line, "set-loop-count\t%u\n", i % 10);
        break;
    }
    text += line;
  }
  // Cuts the text to exactly kTextSize, which may leave the last line incomplete.
  text.resize(kTextSize);
  return text;
}

const std::string &Text() {
  // Built on the first call and then shared by both benchmarks, which make that call before their
  // timed loops.
  static const std::string text = TestDefinitionText();
  return text;
}

void SetUpTool() {
  testing_support::UseEmulatorHost();
  // The library may call a benchmark function several times while it settles the iteration count,
  // so an existing state record is kept.
  if (!g) testing_support::NewToolState();
}

void BM_DecodeContainer(benchmark::State &state) {
  SetUpTool();
  std::vector<u8> container = emu::PackContainer(std::vector<u8>(Text().begin(), Text().end()));
  // This check has to come before the copy, since rawFileBuffer has room for only
  // kRawFileBufferSize bytes and a terminator.
  if (container.size() > kRawFileBufferSize) {
    state.SkipWithError("container larger than the raw buffer");
    return;
  }
  std::memcpy(g->rawFileBuffer, container.data(), container.size());
  for (auto _ : state) {
    // The size goes in as the container's length and comes back as the decoded length, so it must
    // be set afresh on each pass.
    u32 size = u32(container.size());
    if (lzss_decompressFile(&size) != 0 || size != Text().size()) {
      state.SkipWithError("container did not decode");
      return;
    }
    benchmark::DoNotOptimize(g->decodedFileBuffer[size - 1]);
  }
  state.SetBytesProcessed(i64(state.iterations()) * i64(Text().size()));
  state.counters["container_bytes"] = double(container.size());
}
BENCHMARK(BM_DecodeContainer)->Unit(benchmark::kMillisecond);

void BM_Tokenize(benchmark::State &state) {
  SetUpTool();
  // A writable copy, because the shared text is const and the tokenizer is handed a plain data
  // pointer.
  std::string text = Text();
  u64 tokens = 0;
  for (auto _ : state) {
    // A new scanner per pass starts again at the beginning of the text; opening and closing it are
    // part of the measured time.
    ParseState ps;
    if (OpenTokenizer(&ps, text.data(), u32(text.size()), kTdfSeparators) != 0) {
      state.SkipWithError("no scanner");
      return;
    }
    while (Pexa_GetNextToken(&ps) == 0) ++tokens;
    CloseTokenizer(&ps);
  }
  state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
  // The count runs over all passes, so dividing by the iterations gives the tokens of one pass.
  state.counters["tokens"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
