// Velto's whole start-up and its module tests on the workstation, in-process
// on virtual time: from the state record to the first pass of the main loop,
// which the pump below ends. Run by hand:
//   build/wholerun_benchmark
#include <benchmark/benchmark.h>

#include <string>

#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace {

HostServiceTable gTable;
bool gReachedLoop;

// The main loop is entered with runMessageCount 2000 (the end-of-run step
// shows nothing on this machine), so its first pump ends the boot there.
i32 PumpUntilTheMainLoop() {
  i32 status = emu::ServiceTable()->ProcessEvents();
  if (g && g->runDone && g->runMessageCount == 2000) {
    gReachedLoop = true;
    throw emu::BootEnded{"until", 0};
  }
  return status;
}

void BM_WorkstationWholeRun(benchmark::State &state) {
  const std::string machine = std::string(VEK_SOURCE_DIR) + "/machines/workstation";
  for (auto _ : state) {
    testing_support::BootFixtureMachine(machine.c_str(), {.untilSeconds = 120});
    gTable = *emu::ServiceTable();
    gTable.ProcessEvents = PumpUntilTheMainLoop;
    gCoreFunction = &gTable;
    gReachedLoop = false;
    emu::BootOutcome outcome = testing_support::RunTestTool([] { return VeltoMain(0, nullptr); });
    // The boot's end took back every block of the tool.
    g = nullptr;
    gTDFGlobal = nullptr;
    gParsingGlobals = nullptr;
    testing_support::UseEmulatorHost();
    if (!gReachedLoop) {
      state.SkipWithError(("the run ended " + outcome.kind + " before its main loop").c_str());
      return;
    }
    benchmark::DoNotOptimize(outcome.endSeconds);
  }
}

}  // namespace

BENCHMARK(BM_WorkstationWholeRun)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
