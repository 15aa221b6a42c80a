/*
 * Gives each shell test a booted machine and a fresh state record, and frees both the record and
 * the log it owns at the end. Allocation failure is simulated through a copied service table whose
 * allocator counts calls down, and TearDown puts the emulator's own table back.
 */
#include "ShellTestSupport.h"

namespace shell_test {
namespace {

HostServiceTable sFailingTable;
int sAllocationsUntilFailure = 0;

void *CountingAllocate(u64 size) {
  // With n = 2 the first call is served, the second gets null, and the counter then rests at 0, so
  // later calls are served.
  if (sAllocationsUntilFailure > 0 && --sAllocationsUntilFailure == 0) return nullptr;
  return emu::ServiceTable()->AllocateMemory(size);
}

// The tool keeps its in-memory test log until it ends.
void ReleaseToolState() {
  // Has to come first, because the pointer to the log is held in g.
  if (g && g->testLogText) emu::ServiceTable()->FreeMemory(g->testLogText);
  testing_support::FreeToolState();
}

}  // namespace

void ShellTest::Boot(const emu::Json &fixture, bool withBundle) {
  ReleaseToolState();
  testing_support::BootTestMachine(fixture, {.withBundle = withBundle});
  testing_support::NewToolState();
}

void ShellTest::TearDown() {
  sAllocationsUntilFailure = 0;
  ReleaseToolState();
  testing_support::UseEmulatorHost();
}

void ShellTest::OpenGuiWithFonts() {
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  g->guiOpened = 1;
  ASSERT_EQ(gCoreFunction->LoadFont(&g->fontSystem14, "GUI\\Fonts\\Corsten14"), 0);
  ASSERT_EQ(gCoreFunction->LoadFont(&g->fontSystem16, "GUI\\Fonts\\Corsten16"), 0);
  ASSERT_EQ(gCoreFunction->LoadFont(&g->fontDefault12, "GUI\\Fonts\\Tarnwell12"), 0);
}

void FailAllocationNumber(int n) {
  // Copied afresh, so every service but AllocateMemory stays the emulator's.
  sFailingTable = *emu::ServiceTable();
  sFailingTable.AllocateMemory = CountingAllocate;
  sAllocationsUntilFailure = n;
  gCoreFunction = &sFailingTable;
}

emu::ControlView View(Control control) {
  emu::ControlView view;
  EXPECT_TRUE(emu::InspectControl(control, &view)) << "no control " << control;
  return view;
}

std::vector<std::string> ConsoleContaining(const std::string &part) {
  std::vector<std::string> lines;
  for (const std::string &line : testing_support::ConsoleLines())
    if (line.find(part) != std::string::npos) lines.push_back(line);
  return lines;
}

}  // namespace shell_test
