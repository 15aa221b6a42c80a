// The names the fixture machines show after the start-up probe: each GPU's
// marketing name and the processor name, against a table written from
// their device trees and boards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HardwareProbe.h"
#include "MarketingNames.h"
#include "Pending.h"
#include "ToolTestSupport.h"

namespace {

struct MachineNames {
  const char *machine;
  std::vector<std::string> gpus;
  const char *processor;            // both packages
  const char *processorOnePackage;  // one package asked
};

const MachineNames kMachines[] = {
    // "Intel IVB Graphics" and "GK107"; a Core i7 of 4 cores.
    {"portable",
     {"Intel HD Graphics 4000", "NVIDIA GeForce GT 650M"},
     "quad-core Intel Core i7",
     "quad-core Intel Core i7"},
    // "GK104-GTX 680MX"; a Core i7 on a board whose names carry no core count.
    {"desktop", {"NVIDIA GeForce GTX 680MX"}, "Intel Core i7", "Intel Core i7"},
    // "CYPRESS"; two Xeon packages of 6 cores on the TarNex5,1's newer plain
    // board.
    {"workstation", {"ATI Radeon HD 5870"}, "6-Core Intel Xeon (2)", "6-Core Intel Xeon"},
};

void PrintTo(const MachineNames &names, std::ostream *out) { *out << names.machine; }

class MachineNamesTest : public ::testing::TestWithParam<MachineNames> {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }
};

TEST_P(MachineNamesTest, TheProbedMachineShowsTheNamesOfItsTable) {
  const MachineNames &expected = GetParam();
  testing_support::BootFixtureMachine(expected.machine, {.withBundle = false});
  testing_support::NewToolState();
  InitSharedGlobals();
  g->logCaptureMode = 1;
  ASSERT_EQ(DoTeskProbe(), 0);

  ASSERT_EQ(g->gpuCount, expected.gpus.size());
  char text[256];
  for (u32 i = 0; i < g->gpuCount; ++i) {
    GetVideoCardName(text, i32(i));
    EXPECT_EQ(text, expected.gpus[i]) << "gpu " << i;
  }
  GetVideoCardName(text, i32(g->gpuCount));
  EXPECT_STREQ(text, "");

  text[0] = 0;
  GetProcessorName(text, 0);
  EXPECT_STREQ(text, expected.processor);
  text[0] = 0;
  GetProcessorName(text, 1);
  EXPECT_STREQ(text, expected.processorOnePackage);
}

INSTANTIATE_TEST_SUITE_P(FixtureMachines, MachineNamesTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<MachineNames> &info) {
                           return std::string(info.param.machine);
                         });

}  // namespace
