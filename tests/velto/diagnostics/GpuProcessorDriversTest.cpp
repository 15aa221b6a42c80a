// The GPU and processor drivers in-process, on machines built here: the GPU
// records are set by hand, the Processor package runs on the machine's
// processor devices. Each row gives the picture, the verdict texts and the
// driver's steps in the order the host saw them (status text, labels, start
// and RESULT lines, the runner's among them); for the processor driver also
// the host tests it started. Every scenario's data log is read by the
// pairing checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTimeline.h"
#include "GpuProcessorDrivers.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"
#include "PairingCases.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using Lines = std::vector<std::string>;
using testing_support::PictureOf;
using testing_support::TextOf;

constexpr char kLogName[] = "VeltoLogs\\GpuProcessor.txt";

struct Machine {
  const char *model;
  const char *board;
};

// A desktop on none of the drivers' lists.
constexpr Machine kPlain = {"Kova9,1", "Vek-0123456789ABCDEF"};
// The FolvaneR6,1: built with two graphics processors.
constexpr Machine kTwoGpus = {"FolvaneR6,1", "Vek-C4E80A37"};
// The KovaMini1,1: its processors are only reported.
constexpr Machine kPresenceOnly = {"KovaMini1,1", "Vek-25CC38F5"};

// The Processor package's one test.
constexpr char kDefinitions[] =
    "TEST\tProcessor\tDIAG\tCPU_\tSA__\t10\tProcessor\tProcessor Check\tChecks.\n";

// The machine of a row.
struct MachineSetup {
  Machine machine = kPlain;
  u32 gpus = 1;
  u32 processors = 1;  // processor devices, and the records the first look made of them
  Json tests = Json::object();
  Json absent = Json::array();  // packages without a test module
};

// The processor packages: "Processor", then "Processor1".
std::string ProcessorLocation(u32 i) {
  return i == 0 ? "Processor" : "Processor" + std::to_string(i);
}
std::string ProcessorId(u32 i) { return "cpu" + std::to_string(i); }

Json Devices(const MachineSetup &setup) {
  Json devices = Json::array();
  for (u32 i = 0; i < setup.processors; ++i)
    devices.push_back({{"class", "Processor"},
                       {"id", ProcessorId(i)},
                       {"properties", {{"location", ProcessorLocation(i)}}}});
  return devices;
}

// A fresh state on the row's machine with the message handler, the GUI and
// a status text; the devices probed and the definitions attached; the GPU
// count and the processor records as the first look leaves them; the data
// log named.
void Boot(const MachineSetup &setup, std::string *text) {
  ASSERT_NO_FATAL_FAILURE(testing_support::BootDriverMachine(
      setup.machine.model, setup.machine.board, Devices(setup), setup.tests, setup.absent));
  ASSERT_NO_FATAL_FAILURE(testing_support::ProbeForDefinitions());
  ASSERT_NO_FATAL_FAILURE(testing_support::AttachDefinitions(kDefinitions, text));
  g->gpuCount = setup.gpus;
  for (u32 i = 0; i < setup.processors && i < kMaxProcessors; ++i) {
    ProcessorRecord *processor = &g->processors[g->processorCount++];
    processor->node = testing_support::DeviceWithId(ProcessorId(i));
    testing_support::Set(processor->location, ProcessorLocation(i));
  }
  testing_support::NameDataLog(kLogName);
}

// The host tests started, as "<package> <test>".
Lines HostTestsRun() {
  Lines runs;
  for (const Json &e : testing_support::JournalOf("test.start"))
    runs.push_back(e.value("package", "") + " " + std::to_string(e.value("test", 0)));
  return runs;
}

class GpuProcessorDriversTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  std::string text_;
};

struct DriverCase {
  const char *name;
  MachineSetup setup;
  const char *picture;
  const char *verdict;
  const char *detail;  // "" when none was set
  Lines steps;
  Lines hostTests = {};
};

// ---- GPU -------------------------------------------------------------------------------

constexpr char kGpuStatus[] = "status Checking for GPU presence.";
constexpr char kGpuStart[] = "line start GPU ATN1 @MLB";

TEST_F(GpuProcessorDriversTest, TheGpuVerdictCountsTheGpusTheModelWasBuiltWith) {
  // clang-format off
  const DriverCase cases[] = {
      {"a two-GPU board with both", {.machine = kTwoGpus, .gpus = 2},
       "GPU_100green", "GPUs detected.", "",
       {kGpuStatus, kGpuStart, "verdict GPUs detected.",
        "line GPU Presence ATN1 @MLB Passed 00 | GPUs detected."}},
      {"a two-GPU board with one", {.machine = kTwoGpus, .gpus = 1},
       "GPU_100red", "Two GPUs expected; one detected.", "",
       {kGpuStatus, kGpuStart, "verdict Two GPUs expected; one detected.",
        "line GPU Presence ATN1 @MLB Failed 02 | Missing GPU."}},
      {"a two-GPU board with none", {.machine = kTwoGpus, .gpus = 0},
       "GPU_100red", "No GPUs detected.", "",
       {kGpuStatus, kGpuStart, "verdict No GPUs detected.",
        "line GPU Presence ATN1 @MLB Failed 01 | No GPUs detected."}},
      {"another board with one", {.gpus = 1},
       "GPU_100green", "GPU detected.", "",
       {kGpuStatus, kGpuStart, "verdict GPU detected.",
        "line GPU Presence ATN1 @MLB Passed 00 | GPU detected."}},
      {"another board with two", {.gpus = 2},
       "GPU_100green", "GPUs detected.", "",
       {kGpuStatus, kGpuStart, "verdict GPUs detected.",
        "line GPU Presence ATN1 @MLB Passed 00 | GPUs detected."}},
      {"another board with none", {.gpus = 0},
       "GPU_100red", "No GPUs detected.", "",
       {kGpuStatus, kGpuStart, "verdict No GPUs detected.",
        "line GPU Presence ATN1 @MLB Failed 01 | No GPUs detected."}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriverCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.setup, &text_));
    i32 x = 40, y = 102;
    DoGPUTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_GPU), c.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_GPU].verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_GPU].verdictDetailLabel), c.detail);
    EXPECT_EQ(testing_support::DriverTimeline(kLogName, ePict_GPU), c.steps);
    EXPECT_EQ(HostTestsRun(), Lines{});
    EXPECT_EQ(g->testStartCount, 0u);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

// ---- Processor ---------------------------------------------------------------------------

constexpr char kProcessorStart[] = "line start Processor FTN1 @MLB";
constexpr char kTestingOne[] = "status Testing Processor.";
constexpr char kTestingTwo[] = "status Testing Processors.";
constexpr char kPresenceStatus[] = "status Checking for Processor presence.";
constexpr char kFailed[] = "Processor testing failed.";
constexpr char kNoProcessors[] = "No processors found to test.";
// A text an earlier step left in the shared text buffer.
constexpr char kLeftover[] = "Leftover text of an earlier step";

TEST_F(GpuProcessorDriversTest, TheProcessorVerdictFollowsItsPackageExceptWhereItIsOnlyReported) {
  // clang-format off
  const DriverCase cases[] = {
      // ---- the boards where the package is not run
      {"a presence board with one processor", {.machine = kPresenceOnly},
       "processor_100green", "Processor detected.", "",
       {kProcessorStart, kPresenceStatus, "verdict Processor detected.",
        "line Processor Test FTN1 @MLB Passed 00"}},
      {"a presence board with two processors", {.machine = kPresenceOnly, .processors = 2},
       "processor_100green", "Processors detected.", "",
       {kProcessorStart, kPresenceStatus, "verdict Processors detected.",
        "line Processor Test FTN1 @MLB Passed 00"}},
      {"a presence board whose test would fail",
       {.machine = kPresenceOnly, .tests = testing_support::FailingScripts({"Processor 10"})},
       "processor_100green", "Processor detected.", "",
       {kProcessorStart, kPresenceStatus, "verdict Processor detected.",
        "line Processor Test FTN1 @MLB Passed 00"}},

      // ---- the package
      {"one processor passes", {},
       "processor_100green", "Processor testing passed.", "",
       {kProcessorStart, kTestingOne, "line start Processor TTN10 @Processor",
        "line Processor Check TTN10 @Processor Passed 0", "verdict Processor testing passed.",
        "line Processor Test FTN1 @MLB Passed 00"},
       {"Processor 10"}},
      {"two processors pass", {.processors = 2},
       "processor_100green", "Processor testing passed.", "",
       {kProcessorStart, kTestingTwo, "line start Processor TTN10 @Processor",
        "line Processor Check TTN10 @Processor Passed 0",
        "line start Processor TTN10 @Processor1",
        "line Processor Check TTN10 @Processor1 Passed 0", "verdict Processor testing passed.",
        "line Processor Test FTN1 @MLB Passed 00"},
       {"Processor 10", "Processor 10"}},
      {"the test fails: f:02 without a message",
       {.tests = testing_support::FailingScripts({"Processor 10"})},
       "processor_100red", kFailed, "",
       {kProcessorStart, kTestingOne, "line start Processor TTN10 @Processor",
        "line Processor Check TTN10 @Processor Failed 40000002",
        "verdict Processor testing failed.", "line Processor Test FTN1 @MLB Failed 02"},
       {"Processor 10"}},
      {"no processor devices: the runner's line and f:01", {.processors = 0},
       "processor_100red", kFailed, kNoProcessors,
       {kProcessorStart, kTestingOne, "line start Processor ATN0 @",
        "line  ATN0 @ Failed -1 | No devices found", "verdict Processor testing failed.",
        "detail No processors found to test.",
        "line Processor Test FTN1 @MLB Failed 01 | No processors found to test."}},
      {"no test module: f:01, and no line from the runner",
       {.absent = Json::array({"Processor"})},
       "processor_100red", kFailed, kNoProcessors,
       {kProcessorStart, kTestingOne, "verdict Processor testing failed.",
        "detail No processors found to test.",
        "line Processor Test FTN1 @MLB Failed 01 | No processors found to test."}},
  };
  // clang-format on
  testing_support::PairingCases pairing;
  for (const DriverCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(c.setup, &text_));
    testing_support::Set(g->textBuffer, kLeftover);
    i32 x = 40, y = 102;
    DoProcessorTests(&x, &y);

    EXPECT_EQ(PictureOf(ePict_Processor), c.picture);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_Processor].verdictLabel), c.verdict);
    EXPECT_EQ(TextOf(g->modulePictures[ePict_Processor].verdictDetailLabel), c.detail);
    EXPECT_EQ(testing_support::DriverTimeline(kLogName, ePict_Processor), c.steps);
    EXPECT_EQ(HostTestsRun(), c.hostTests);
    EXPECT_EQ(g->testStartCount, 0u);
    // The driver writes nothing to the test log, a failure's leftover least of all.
    EXPECT_EQ(testing_support::ReadFileText(testing_support::DataLogFile(kLogName)).find(kLeftover),
              std::string::npos);
    EXPECT_EQ(g->testLogLength, 0u);
    pairing.Add(c.name, testing_support::DataLogFile(kLogName), {});
  }
  EXPECT_TRUE(pairing.AllPairUp());
}

}  // namespace
