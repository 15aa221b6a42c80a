// The graphics-processor presence driver and the processor module driver.
// The GPU driver runs no host package: it judges the GPU records, asking for
// two on the models built with two. The processor driver runs the Processor
// package except on the boards where it only reports the processors found,
// which always pass.
#include "GpuProcessorDrivers.h"

#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "TestResults.h"

namespace {

// ---- GPU
constexpr char kGpuStatus[] = "Checking for GPU presence.";
constexpr char kNoGpus[] = "No GPUs detected.";
constexpr char kOneOfTwoGpus[] = "Two GPUs expected; one detected.";
constexpr char kMissingGpu[] = "Missing GPU.";
constexpr char kOneGpu[] = "GPU detected.";
constexpr char kGpus[] = "GPUs detected.";

// ---- Processor
constexpr char kPresenceStatus[] = "Checking for Processor presence.";
constexpr char kTestingProcessor[] = "Testing Processor.";
constexpr char kTestingProcessors[] = "Testing Processors.";
constexpr char kProcessorFailed[] = "Processor testing failed.";
constexpr char kNoProcessors[] = "No processors found to test.";
constexpr char kOneProcessor[] = "Processor detected.";
constexpr char kProcessors[] = "Processors detected.";
constexpr char kProcessorPassed[] = "Processor testing passed.";

ModuleReport GpuReport() { return {"GPU Presence", "GPU", "MLB", "", "App"}; }

ModuleReport ProcessorReport() { return {"Processor Test", "Processor", "MLB", "", "Aggregate"}; }

}  // namespace

void DoGPUTests(i32 *x, i32 *y) {
  ShowModuleStatus(kGpuStatus);
  const ModuleReport report = GpuReport();
  SendModuleStart(&report);

  if (g->gpuCount == 0) {
    ShowVerdict(ePict_GPU, x, y, kPictureRed, kNoGpus, nullptr);
    SendModuleVerdict(&report, "a:01", kResultFailed, kNoGpus);
    return;
  }
  if (g->gpuCount == 1 && BoardInBoardList(kTwoGpuBoards)) {
    ShowVerdict(ePict_GPU, x, y, kPictureRed, kOneOfTwoGpus, nullptr);
    SendModuleVerdict(&report, "a:02", kResultFailed, kMissingGpu);
    return;
  }
  const char *detected = g->gpuCount > 1 ? kGpus : kOneGpu;
  ShowVerdict(ePict_GPU, x, y, kPictureGreen, detected, nullptr);
  SendModuleVerdict(&report, "a:00", kResultPassed, detected);
}

void DoProcessorTests(i32 *x, i32 *y) {
  const ModuleReport report = ProcessorReport();
  SendModuleStart(&report);
  const u8 presenceOnly = BoardInBoardList(kProcessorPresenceBoards);
  const u8 several = g->processorCount > 1;
  ShowModuleStatus(presenceOnly ? kPresenceStatus
                   : several    ? kTestingProcessors
                                : kTestingProcessor);

  const i32 run = presenceOnly ? 0 : DoRunTestsInThisPackage(kPackageProcessor, kLeaveNoTestOut);
  // A failure writes nothing to the test log: the line is the RESULT line.
  if (run == kRunNoDevices || run == kRunNoTestModule) {
    ShowVerdict(ePict_Processor, x, y, kPictureRed, kProcessorFailed, kNoProcessors);
    SendModuleVerdict(&report, "f:01", kResultFailed, kNoProcessors);
    return;
  }
  if (run != 0) {
    ShowVerdict(ePict_Processor, x, y, kPictureRed, kProcessorFailed, nullptr);
    SendModuleVerdict(&report, "f:02", kResultFailed, nullptr);
    return;
  }
  const char *passed = !presenceOnly ? kProcessorPassed : several ? kProcessors : kOneProcessor;
  ShowVerdict(ePict_Processor, x, y, kPictureGreen, passed, nullptr);
  SendModuleVerdict(&report, "f:00", kResultPassed, nullptr);
}
