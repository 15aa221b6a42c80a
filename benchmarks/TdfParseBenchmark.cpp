// Parse throughput of the test-definition grammar over 10 MiB of TEST lines
// filed into the 24 packages of the table. Run by hand:
//   build/tdf_benchmark
#include <benchmark/benchmark.h>

#include <string>

#include "FileLoading.h"
#include "PackageKeys.h"
#include "PackageTable.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"

namespace {

// Builds one text of tab-separated lines and parses it again on each pass. The parsing globals and
// package table are set up before a parse and released after it with the clock stopped, so
// XF_TDF_Init is what gets timed; the board ID in g is set once and serves all passes.
constexpr const char *kThisBoard = "Vek-AAAA1111";

std::string TestDefinitionText() {
  std::string text;
  text.reserve(kRawFileBufferSize);
  for (unsigned i = 0;; ++i) {
    std::string line =
        "TEST\t" +
        std::string(testing_support::kPackageKeys[i % testing_support::kPackageKeyCount]) + "\t" +
        (i % 5 == 0 ? "DIAG(Vek-BBBB2222,Vek-AAAA1111)" : "DIAG") + "\tSENS\tSA__\t" +
        std::to_string(i) + "\tSensor;type:Temperature;location:T" + std::to_string(i % 97) +
        "*\tTest " + std::to_string(i) + "\tReads the sensor and compares it with its limits." +
        (i % 3 == 0   ? "\tlaunch-run\n"
         : i % 7 == 0 ? "\tset-loop-count\t3\n"
                      : "\n");
    if (i % 50 == 0) line = "// Group " + std::to_string(i / 50) + "\n" + line;
    // Stops before the line that would not fit, so the text ends on a whole line.
    if (text.size() + line.size() > kRawFileBufferSize) break;
    text += line;
  }
  return text;
}

void BM_ParseTestDefinitions(benchmark::State &state) {
  testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
  testing_support::NewToolState();
  gCoreFunction->CopyString(g->boardId, kThisBoard);
  g->boardIdLength = u16(std::string(kThisBoard).size());
  std::string text = TestDefinitionText();
  for (auto _ : state) {
    state.PauseTiming();
    InitParsingGlobals();
    SetupPackageInfo();
    state.ResumeTiming();
    if (XF_TDF_Init(0, text.data(), u32(text.size())) != 0) {
      state.SkipWithError("the text did not parse");
      return;
    }
    state.PauseTiming();
    // Has to be read before gTDFGlobal is freed below.
    benchmark::DoNotOptimize(gTDFGlobal->saPackages[0].testCount);
    XF_TDF_Finalize();
    gCoreFunction->FreeMemory(gTDFGlobal);
    gCoreFunction->FreeMemory(gParsingGlobals);
    state.ResumeTiming();
  }
  // Uses the real length, which can fall short of the buffer size.
  state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
}
BENCHMARK(BM_ParseTestDefinitions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
