/*
 * Exercises NVRAM access, timed waits, the disc tray and the ways of leaving the tool, judged by
 * the emulated host's journal, console and virtual clock. Calls that may end the tool run inside
 * RunTestTool, whose outcome tells how the boot ended; the lambda's return value matters only if
 * the call comes back. Tests that restart first put a host-allocated state record in g.
 */
#include "NvramVariables.h"
#include "ShellTestSupport.h"
#include "SystemControl.h"

namespace {

using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using testing_support::JournalOf;
using testing_support::RunTestTool;

// The same value as the guid text in the fixture below; the two must agree for the firmware
// variable to be found.
const Guid kFirmwareGuid = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};

class NvramTest : public ShellTest {
 protected:
  // Boots with a firmware variable that has the same name as one the tests write, so a mix-up of
  // namespaces would show.
  void SetUp() override {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["nvram"] = {{{"guid", "7C436110-AB2A-4BBB-A880-FE41995C9F82"},
                         {"name", "os_version"},
                         {"text", "firmware"}}};
    Boot(fixture, false);
  }
};

TEST_F(NvramTest, RoundTripsInTheToolNamespaceBesideTheFirmwareOne) {
  // The length of 5 counts the four characters and the terminator, so the value reads back as a C
  // string.
  EXPECT_EQ(SetTeskNVRAMVariable("os_version", 5, "10.7"), 0);
  auto writes = JournalOf("nvram");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["guid"], "BCDE375E-0999-4EE4-8691-B573FD1FFCB0");
  EXPECT_EQ(writes[0]["attributes"], 7);

  char value[16] = {};
  // Holds the room on the way in and the stored length on the way out.
  u32 size = sizeof value;
  EXPECT_EQ(GetTeskNVRAMVariable("os_version", &size, value, 0), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_STREQ(value, "10.7");

  // The firmware's variable of the same name is another variable.
  char firmware[16] = {};
  u64 firmwareSize = sizeof firmware;
  u32 attributes = 0;
  EXPECT_EQ(gCoreFunction->GetNvramVariable("os_version", &kFirmwareGuid, &attributes,
                                            &firmwareSize, firmware),
            0);
  // The firmware text is stored without a terminator, so the returned length has to bound it.
  EXPECT_EQ(std::string(firmware, firmwareSize), "firmware");
  EXPECT_TRUE(testing_support::ConsoleLines().empty());  // success prints nothing
}

TEST_F(NvramTest, SizeZeroDeletesAndAMissingVariableIsReported) {
  ASSERT_EQ(SetTeskNVRAMVariable("counter", 1, "\x01"), 0);
  // The first deletion succeeds and the repeated one below finds nothing, which is reported as an
  // error rather than ignored.
  EXPECT_EQ(SetTeskNVRAMVariable("counter", 0, nullptr), 0);
  char value[4];
  u32 size = sizeof value;
  EXPECT_EQ(u32(GetTeskNVRAMVariable("counter", &size, value, 1)), kStatusNotFound);
  EXPECT_EQ(ConsoleContaining("[counter] Tesk NVRAM get error :8000000e").size(), 1u);
  EXPECT_EQ(u32(SetTeskNVRAMVariable("counter", 0, nullptr)), kStatusNotFound);
  EXPECT_EQ(ConsoleContaining("[counter] Tesk NVRAM set error :8000000e").size(), 1u);
}

TEST_F(NvramTest, VerboseReadPrintsABoundedTerminatedCopy) {
  std::string long_value(300, 'A');  // stored without a terminator
  ASSERT_EQ(SetTeskNVRAMVariable("blob", 300, long_value.data()), 0);
  std::vector<char> buffer(300);
  u32 size = 300;
  ASSERT_EQ(GetTeskNVRAMVariable("blob", &size, buffer.data(), 1), 0);
  auto lines = ConsoleContaining("blob get success");
  ASSERT_EQ(lines.size(), 1u);
  // The printed text stops at 255 characters while len still gives the full 300.
  EXPECT_EQ(lines[0], "blob get success :[" + std::string(255, 'A') + "] len=300  Atttr:7");
}

TEST_F(NvramTest, TooSmallARoomReportsTheLengthNeeded) {
  ASSERT_EQ(SetTeskNVRAMVariable("os_version", 5, "10.6"), 0);
  char value[2];
  u32 size = sizeof value;
  EXPECT_EQ(u32(GetTeskNVRAMVariable("os_version", &size, value, 0)), kStatusBufferTooSmall);
  // The caller can allocate this many bytes and read again.
  EXPECT_EQ(size, 5u);
}

// ---- Waits

int sPumps = 0;
void CountPump() { ++sPumps; }

TEST_F(ShellTest, WaitsAdvanceTheClockWithUpdatesOffAndDoNotPump) {
  // A static initializer registers the hook once, even if the test runs again in the same process;
  // a second registration could count a pump twice.
  static bool registered = (emu::RegisterPumpHook(CountPump), true);
  (void)registered;
  for (void (*wait)(u32) : {MyDelayFor, MyDelay}) {
    sPumps = 0;
    u64 before = emu::State().virtualMillis;
    // The journal keeps growing through the loop, so each wait is judged by the two entries added
    // after this count.
    size_t updates = JournalOf("gui.updates").size();
    wait(1500);
    EXPECT_GE(emu::State().virtualMillis - before, 1500u);
    EXPECT_LT(emu::State().virtualMillis - before, 1510u);
    EXPECT_EQ(sPumps, 0);
    auto events = JournalOf("gui.updates");
    ASSERT_EQ(events.size(), updates + 2);
    EXPECT_EQ(events[updates]["enabled"], false);
    EXPECT_EQ(events[updates + 1]["enabled"], true);
  }
}

TEST_F(ShellTest, DelayPrintShowsTheTextAsItStands) {
  u64 before = emu::State().virtualMillis;
  // The text holds conversion signs but no arguments follow, so using it as a format would read
  // arguments that do not exist.
  MyDelayPrint(4000, "50% done %s %d\n");
  EXPECT_EQ(ConsoleContaining("50% done %s %d").size(), 1u);
  EXPECT_GE(emu::State().virtualMillis - before, 4000u);
}

// ---- Leaving the tool and the disc tray

TEST_F(ShellTest, DiscTrayOpensAndCloses) {
  EjectMedia();
  InjectMedia();
  auto tray = JournalOf("disc-tray");
  ASSERT_EQ(tray.size(), 2u);
  EXPECT_EQ(tray[0]["close"], 0);
  EXPECT_EQ(tray[1]["close"], 1);
}

// Restart frees the state record through the host, so it must come from the host.
void StateFromTheHost() {
  testing_support::FreeToolState();
  g = static_cast<ToolState *>(gCoreFunction->AllocateMemory(sizeof(ToolState)));
  memset(g, 0, sizeof(ToolState));
}

TEST_F(ShellTest, RestartFreesTheStateRecordAndRestarts) {
  StateFromTheHost();
  auto outcome = RunTestTool([] {
    Restart();
    return 1;
  });
  EXPECT_EQ(outcome.kind, "restart");
  // Restart also clears the global pointer, so nothing is left pointing at the freed record.
  EXPECT_EQ(g, nullptr);
  EXPECT_TRUE(JournalOf("exit").empty());
}

// Has static storage because gCoreFunction keeps pointing at it during the test.
HostServiceTable sRefusingTable;

TEST_F(ShellTest, RestartThatReturnsEndsTheToolWithCode2) {
  sRefusingTable = *emu::ServiceTable();
  // A refused restart returns to its caller, and Restart then has to end the tool itself, with
  // status 2.
  sRefusingTable.RestartSystem = [] { return i32(kStatusUnsupported); };
  gCoreFunction = &sRefusingTable;
  StateFromTheHost();
  auto outcome = RunTestTool([] {
    Restart();
    return 1;
  });
  EXPECT_EQ(outcome.kind, "exit");
  EXPECT_EQ(outcome.status, 2);
}

TEST_F(ShellTest, PexaShutdownAndRestartEndTheBoot) {
  EXPECT_EQ(RunTestTool([] {
              Pexa_Shutdown();
              return 1;
            }).kind,
            "shutdown");
  // The shutdown ended the first boot, so the restart needs a machine of its own.
  Boot(testing_support::MinimalMachineFixture(), false);
  StateFromTheHost();
  EXPECT_EQ(RunTestTool([] {
              Pexa_Restart();
              return 1;
            }).kind,
            "restart");
}

TEST_F(ShellTest, QuitReleasesTheHostAndAsksTheLoopToEnd) {
  ASSERT_EQ(gCoreFunction->OpenGui(), 0);
  // The window was opened through the host directly, so the tool's own record of it is set by
  // hand.
  g->guiOpened = 1;
  g->deviceList = gCoreFunction->CreateDeviceList();
  Quit();
  EXPECT_EQ(g->quitRequested, 1u);
  EXPECT_EQ(g->guiOpened, 0);
  EXPECT_EQ(JournalOf("gui.close").size(), 1u);
  EXPECT_EQ(JournalOf("release-hardware").size(), 1u);
  EXPECT_NE(gCoreFunction->FreeDeviceList(g->deviceList), 0);  // already released
}

}  // namespace
