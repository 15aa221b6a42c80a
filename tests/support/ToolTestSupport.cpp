/*
 * Boots emulated machines inside the test process and lets tests look at what a run left behind.
 * The boot helpers install the emulator's function table first, then pass the emulator a machine
 * and the options built by TestRunOptions. The tool state in g and the output folder in sOutDir
 * are process-wide and hold one value at a time, so a new boot deletes the previous boot's output.
 * The journal readers work on the emulator's events, while DeviceWithId needs g with a filled
 * device list.
 */
#include "ToolTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {

void UseEmulatorHost() { gCoreFunction = emu::ServiceTable(); }

ToolState *NewToolState() {
  // Any earlier record is freed first, so pointers into the old g stop being valid here.
  FreeToolState();
  g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
  return g;
}

void FreeToolState() {
  std::free(g);
  g = nullptr;
}

namespace {

emu::fs::path sOutDir;

void RemoveOutDir() {
  // The error-code form keeps a failed removal from throwing, which matters because this also runs
  // as an exit handler.
  std::error_code ignored;
  if (!sOutDir.empty()) emu::fs::remove_all(sOutDir, ignored);
  sOutDir.clear();
}

emu::RunOptions TestRunOptions(const TestMachineOptions &options) {
  RemoveOutDir();
  // The static is initialised once, so the handler is registered on the first boot only and at
  // exit removes the last boot's folder.
  static bool cleanupRegistered = (std::atexit(RemoveOutDir), true);
  (void)cleanupRegistered;
  sOutDir = MakeTempDir("tesk-test");
  emu::RunOptions run;
  run.outDir = sOutDir / "out";
  if (options.withBundle) {
    run.toolBundle = emu::fs::path(VEK_BUNDLE_DIR) / "Velto.dmod";
    run.guiFolder = emu::fs::path(VEK_BUNDLE_DIR) / "GUI";
  }
  run.untilSeconds = options.untilSeconds;
  run.boots = options.boots;
  run.realTime = options.realTime;
  return run;
}

emu::Machine TestMachine(const emu::Json &fixture, const TestMachineOptions &options) {
  emu::Machine machine;
  machine.fixture = fixture;
  machine.name = fixture.value("name", "test");
  if (options.fixtureDir) machine.dir = options.fixtureDir;
  return machine;
}

}  // namespace

emu::fs::path MakeTempDir(const char *stem) {
  std::string pattern =
      (emu::fs::path(testing::TempDir()) / (std::string(stem) + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer,
  // which then holds the created path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

emu::Json MinimalMachineFixture() {
  return {{"model", "FolvaneR9,1"},
          {"boardId", "Vek-0123456789ABCDEF"},
          {"dateTime", "2014-01-05T09:03:07"},
          {"screen", {{"width", 1280}, {"height", 800}}}};
}

emu::RunState &BootTestMachine(const emu::Json &machineFixture, const TestMachineOptions &options) {
  UseEmulatorHost();
  emu::RunOptions run = TestRunOptions(options);
  emu::StartBoot(TestMachine(machineFixture, options), run, false);
  return emu::State();
}

emu::RunState &BootFixtureMachine(const char *dir, const TestMachineOptions &options) {
  emu::fs::path path(dir);
  // A bare name is looked up under machines, a relative path with a folder in it starts at the
  // source root, and an absolute path is used as it stands.
  if (path.is_relative() && path.parent_path().empty())
    path = emu::fs::path(VEK_SOURCE_DIR) / "machines" / path;
  else if (path.is_relative())
    path = emu::fs::path(VEK_SOURCE_DIR) / path;
  UseEmulatorHost();
  emu::Machine machine = emu::LoadMachine(path);
  emu::StartBoot(machine, TestRunOptions(options), false);
  return emu::State();
}

emu::BootOutcome RunTestTool(const std::function<i32()> &entry) { return emu::RunBoot(entry); }

std::vector<emu::BootOutcome> RunTestMachine(const emu::Json &machineFixture,
                                             const TestMachineOptions &options,
                                             const std::function<i32(int boot)> &entry) {
  UseEmulatorHost();
  return emu::RunMachine(TestMachine(machineFixture, options), TestRunOptions(options), entry);
}

std::vector<emu::Json> JournalOf(const std::string &kind) {
  std::vector<emu::Json> events;
  for (const auto &event : emu::JournalEvents())
    if (event["event"] == kind) events.push_back(event);
  return events;
}

std::vector<std::string> ConsoleLines() {
  std::vector<std::string> lines;
  for (const auto &event : JournalOf("console")) lines.push_back(event["text"]);
  return lines;
}

Device DeviceWithId(const std::string &id) {
  u32 count = 0;
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  for (u32 i = 0; i < count; ++i) {
    Device node = 0;
    gCoreFunction->GetDeviceAt(g->deviceList, i, &node);
    if (emu::DeviceIdOf(node) == id) return node;
  }
  // This failure is not fatal: the test goes on with node 0.
  ADD_FAILURE() << "no device " << id;
  return 0;
}

std::string ReadFileText(const emu::fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty columns between tabs are kept, but a tab at the very end adds none: "a\t\tb\t" gives "a",
// "" and "b".
std::vector<std::string> TabColumns(const std::string &line) {
  std::vector<std::string> columns;
  std::string column;
  std::istringstream in(line);
  while (std::getline(in, column, '\t')) columns.push_back(column);
  return columns;
}

std::string RunCommand(const std::string &command, int *exitCode) {
  std::string output;
  int code = -1;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    int status = pclose(pipe);
    // A shell ended by a signal has no exit code, so code keeps its -1.
    if (status != -1 && WIFEXITED(status)) code = WEXITSTATUS(status);
  }
  if (exitCode)
    *exitCode = code;
  else
    EXPECT_EQ(code, 0) << command;
  return output;
}

bool PythonHas(const std::string &modules) {
  int code = -1;
  // Taking the exit code here keeps a missing interpreter or module from failing the test, as
  // RunCommand would otherwise expect 0.
  RunCommand("python3 -c 'import " + modules + "' >/dev/null 2>&1", &code);
  return code == 0;
}

}  // namespace testing_support
