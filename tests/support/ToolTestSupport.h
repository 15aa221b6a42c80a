// Helpers for tests that run tool code in-process against the emulator.
#pragma once

#include "Emulator.h"
#include "ToolState.h"

namespace testing_support {

// Points gCoreFunction at the emulator's table.
void UseEmulatorHost();

// Allocates a zeroed state record into g (freed by FreeToolState or at exit).
ToolState *NewToolState();
void FreeToolState();

// ---- Machines booted in-process ---------------------------------------------
struct TestMachineOptions {
  const char *fixtureDir = nullptr;  // where "volumes" folders are looked up; default: cwd
  bool withBundle = true;  // copy the built Velto bundle and GUI folder onto the tool volume
  double untilSeconds = 0;
  int boots = 1;
  bool realTime = false;
};

// Boots a machine built in the test: sets gCoreFunction, then runs StartBoot
// into a fresh temporary out folder (the previous one is removed).
emu::RunState &BootTestMachine(const emu::Json &machineFixture,
                               const TestMachineOptions &options = {});
// Boots machines/<name> (or the folder given by a path).
emu::RunState &BootFixtureMachine(const char *dir, const TestMachineOptions &options = {});
// A machine fixture with just what every machine needs, for tests to extend.
emu::Json MinimalMachineFixture();

// Runs a tool entry on the booted machine as one boot (see emu::RunBoot).
emu::BootOutcome RunTestTool(const std::function<i32()> &entry);
// A whole run of a tool entry over several boots (see emu::RunMachine).
std::vector<emu::BootOutcome> RunTestMachine(const emu::Json &machineFixture,
                                             const TestMachineOptions &options,
                                             const std::function<i32(int boot)> &entry);

// A new empty folder under the test temp folder, unique to this process
// (ctest runs tests side by side). The caller removes it.
emu::fs::path MakeTempDir(const char *stem);

// Journal events of one kind, in order.
std::vector<emu::Json> JournalOf(const std::string &kind);
// The "text" of every console line so far.
std::vector<std::string> ConsoleLines();

// The device of the booted machine with this fixture id; 0, with a test
// failure, when there is none.
Device DeviceWithId(const std::string &id);

// ---- Files and lines ------------------------------------------------------------
// A file's bytes; empty when it cannot be read.
std::string ReadFileText(const emu::fs::path &file);
// The tab-separated columns of one data-log line.
std::vector<std::string> TabColumns(const std::string &line);

// ---- Outside programs ---------------------------------------------------------
// Runs a shell command and gives what it printed on standard output.
// *exitCode receives its exit code (-1 when it could not run or did not
// exit); without exitCode a code other than 0 fails the test.
std::string RunCommand(const std::string &command, int *exitCode = nullptr);
// python3 is installed and can import these modules ("plistlib, sys").
bool PythonHas(const std::string &modules);

}  // namespace testing_support
