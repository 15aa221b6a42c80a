// Shared set-up of the shell tests: a booted machine with the Velto bundle,
// a zeroed state record, and a host allocator that can be told to fail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiServices.h"
#include "ToolTestSupport.h"

namespace shell_test {

// Boots fixture (MinimalMachineFixture when null) with a fresh state record in g.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(testing_support::MinimalMachineFixture()); }
  void TearDown() override;
  void Boot(const emu::Json &fixture, bool withBundle = true);
  // Opens the GUI and loads the fonts as the tool does (Kelm_InitializeTeskGUI).
  void OpenGuiWithFonts();
};

// From the next call on, AllocateMemory answers null on its n-th call (1 = the
// next one) and works again afterwards. Points gCoreFunction at a copy of the
// emulator's table until the test ends.
void FailAllocationNumber(int n);

// The control's absolute rectangle and visibility; fails the test for a bad handle.
emu::ControlView View(Control control);
// Every console line so far that contains part.
std::vector<std::string> ConsoleContaining(const std::string &part);

}  // namespace shell_test
