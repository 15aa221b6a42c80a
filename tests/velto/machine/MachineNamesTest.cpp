// The names the fixture machines show after the start-up probe: each GPU's
// marketing name, the processor name and the speed text, against a table
// written from their device trees and boards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HardwareProbe.h"
#include "MarketingNames.h"
#include "PackageTable.h"
#include "ProcessorSpeedText.h"
#include "ToolTestSupport.h"

namespace {

struct MachineNames {
  const char *machine;
  std::vector<std::string> gpus;
  const char *processor;            // both packages
  const char *processorOnePackage;  // one package asked
  const char *speedText;            // processorSpeedMHz with the unit
};

const MachineNames kMachines[] = {
    // "Intel IVB Graphics" and "GK107"; a Core i7 of 4 cores; 260 on a group C
    // board whose brand names a Core i7.
    {"portable",
     {"Intel HD Graphics 4000", "NVIDIA GeForce GT 650M"},
     "quad-core Intel Core i7",
     "quad-core Intel Core i7",
     "2.6 GHz (Turbo Boost up to 3.6GHz)"},
    // "GK104-GTX 680MX"; a Core i7 on a board whose names carry no core count;
    // 350 on a board without suffix.
    {"desktop", {"NVIDIA GeForce GTX 680MX"}, "Intel Core i7", "Intel Core i7", "3.5 GHz"},
    // "CYPRESS"; two Xeon packages of 6 cores on the TarNex5,1's newer plain
    // board; 333 without suffix.
    {"workstation",
     {"ATI Radeon HD 5870"},
     "6-Core Intel Xeon (2)",
     "6-Core Intel Xeon",
     "3.33 GHz"},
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

  ConvertProcessorSpeedToFloatSpeed(i32(g->processorSpeedMHz), text, 1);
  EXPECT_STREQ(text, expected.speedText);
}

INSTANTIATE_TEST_SUITE_P(FixtureMachines, MachineNamesTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<MachineNames> &info) {
                           return std::string(info.param.machine);
                         });

}  // namespace
