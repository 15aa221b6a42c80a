/*
 * Runs small tools on an emulated machine and checks how a boot ends, whether another one follows
 * and what the journal says about it. A lambda takes the tool's place: RunTestMachine calls it
 * once for each boot, and the test then compares the returned outcomes with the events that
 * JournalOf picks by name. The journal starts over with each run, so a test reads it before it
 * runs the next machine. Other tests call the service table directly on a booted machine, or load
 * broken fixtures without booting.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ToolTestSupport.h"

namespace {

using testing_support::JournalOf;
using testing_support::MinimalMachineFixture;
using testing_support::RunTestMachine;

HostServiceTable *T() { return emu::ServiceTable(); }

// One way for a tool to finish. The kind is compared twice, with the outcome's kind and with the
// "outcome" of the boot-end event, so both must use the same word.
struct PowerCase {
  const char *name;
  std::function<i32()> tool;
  const char *kind;
  i32 status;
};

TEST(PowerServices, EachWayOutEndsTheBoot) {
  // The tools that call a service end with "return 1", a status that must not show up: the service
  // ends the boot before that line is reached. A restart and a shutdown report 0, Exit(2) reports
  // 2, and a plain return passes its status on unchanged, even a negative one such as
  // i32(0x8000000E).
  const PowerCase cases[] = {
      {"returns", [] { return i32(0x8000000E); }, "returned", i32(0x8000000E)},
      {"restarts",
       [] {
         T()->RestartSystem();
         return 1;
       },
       "restart", 0},
      {"shuts down",
       [] {
         T()->ShutDownSystem();
         return 1;
       },
       "shutdown", 0},
      {"exits",
       [] {
         T()->Exit(2);
         return 1;
       },
       "exit", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    bool after = false;
    auto outcomes = RunTestMachine(MinimalMachineFixture(), {.withBundle = false}, [&](int) {
      i32 status = c.tool();
      after = true;  // only reached when the tool returns by itself
      return status;
    });
    // No boot count is given to the run, and then even the restart yields a single outcome.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, c.kind);
    EXPECT_EQ(outcomes[0].status, c.status);
    EXPECT_EQ(after, std::string(c.kind) == "returned");
    auto ends = JournalOf("boot-end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], c.kind);
    // Only the restart would boot again, and no boot file names the tool.
    EXPECT_EQ(ends[0].contains("leftTool"), std::string(c.kind) == "restart");
    EXPECT_TRUE(emu::fs::exists(emu::State().options.outDir / "screen.txt"));
  }
}

// The tool restarts every time, so the limit of 3 is what stops the run. The boot file is set on
// boot 1 alone, with persistent 1, and must still be there for boots 2 and 3.
TEST(PowerServices, RestartBootsAgainUpToTheLimitKeepingTheBootFile) {
  std::vector<int> boots;
  auto outcomes =
      RunTestMachine(MinimalMachineFixture(), {.withBundle = false, .boots = 3}, [&](int boot) {
        boots.push_back(boot);
        if (boot == 1) T()->SetBootFile("/Velto/boot.efi", 1, 0, 0);
        return T()->RestartSystem();
      });
  EXPECT_EQ(boots, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto &o : outcomes) EXPECT_EQ(o.kind, "restart");
  auto bootEvents = JournalOf("boot");
  ASSERT_EQ(bootEvents.size(), 3u);
  // The boot event is written before the tool runs, so the first one cannot know the file that the
  // tool sets during that boot.
  EXPECT_FALSE(bootEvents[0].contains("bootFile"));
  EXPECT_EQ(bootEvents[1]["bootFile"], "/Velto/boot.efi");
  EXPECT_EQ(bootEvents[2]["bootFile"], "/Velto/boot.efi");
  auto file = JournalOf("boot-file");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["persistent"], 1);
  // The journal on disk is complete, one object a line.
  std::ifstream in(emu::State().options.outDir / "journal.jsonl");
  std::string line;
  size_t lines = 0;
  while (std::getline(in, line)) {
    emu::Json event = emu::Json::parse(line);
    EXPECT_TRUE(event.contains("t") && event.contains("boot") && event.contains("event"));
    ++lines;
  }
  // The file and the events in memory must match in number: a lost or half-written last line would
  // show here or fail to parse above.
  EXPECT_EQ(lines, emu::JournalEvents().size());
}

// The limit allows three boots but two are expected: the alarm set on boot 1 wakes the machine
// once and is then spent, so the shutdown on boot 2 is final.
TEST(PowerServices, ShutdownWakesOnlyWithAnAlarm) {
  auto outcomes =
      RunTestMachine(MinimalMachineFixture(), {.withBundle = false, .boots = 3}, [&](int boot) {
        if (boot == 1) {
          T()->SetBootFile("/Velto/boot.efi", 1, 0, 0);
          DateTime wake;
          T()->SecondsToDateTime(T()->GetCurrentTime() + 60, &wake);
          T()->SetWakeupTime(1, &wake);
        }
        return T()->ShutDownSystem();
      });
  ASSERT_EQ(outcomes.size(), 2u);  // the second shutdown had no alarm
  // The seconds run on across boots and include the time switched off. The second boot ends at
  // once, yet no earlier than second 60, when the alarm woke the machine.
  EXPECT_GE(outcomes[1].endSeconds, 60.0);
  auto shutdowns = JournalOf("shutdown");
  ASSERT_EQ(shutdowns.size(), 2u);
  // The alarm is set 60 seconds after the current time, so 09:04:07 means that the clock stood at
  // 09:03:07 when the tool asked.
  EXPECT_EQ(shutdowns[0]["wakeup"], "2014-01-05T09:04:07");
  EXPECT_FALSE(shutdowns[1].contains("wakeup"));
}

// One combination of boot file, boot source and way of ending. A run of 3 boots was stopped by the
// limit with the tool still in charge; a shorter one stopped because the next boot would not start
// the tool, and then leftTool is true.
struct BootRuleCase {
  const char *name;
  const char *bootFile;  // set on the first boot; "" sets none
  // 1 keeps the file for later boots, 0 uses it up on the next one. With 0, boot 1 sets the file,
  // boot 2 starts from it, and the end of boot 2 finds no file: two boots, then the tool is left.
  u32 persistent;
  bool networkBoot;
  bool shutdown;  // with an alarm armed a minute on, else a restart
  size_t boots;   // of at most 3
  bool leftTool;  // said by the last boot's end
};

TEST(PowerServices, ABootStartsTheToolAgainOnlyFromItsOwnFileOrTheNetwork) {
  const BootRuleCase cases[] = {
      {"restart with the tool's file", "/Velto/boot.efi", 1, false, false, 3, false},
      {"restart with the file written with backslashes", "\\Velto\\boot.efi", 1, false, false, 3,
       false},
      {"restart without a file", "", 0, false, false, 1, true},
      {"restart with another tool's file", "/Pexa/boot.efi", 1, false, false, 1, true},
      {"restart with a file of the same name elsewhere", "/System/boot.efi", 1, false, false, 1,
       true},
      {"restart with a one-boot file", "/Velto/boot.efi", 0, false, false, 2, true},
      {"restart from the network without a file", "", 0, true, false, 3, false},
      {"restart from the network with another file", "/Pexa/boot.efi", 1, true, false, 3, false},
      {"wake-up with the tool's file", "/Velto/boot.efi", 1, false, true, 3, false},
      {"wake-up without a file", "", 0, false, true, 1, true},
      {"wake-up with a one-boot file", "/Velto/boot.efi", 0, false, true, 2, true},
      {"wake-up from the network", "", 0, true, true, 3, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    emu::Json fixture = MinimalMachineFixture();
    fixture["networkBoot"] = c.networkBoot;
    auto outcomes = RunTestMachine(fixture, {.withBundle = false, .boots = 3}, [&](int boot) {
      // An empty string has its terminating zero as first character, so the call is skipped and no
      // boot file is set at all.
      if (boot == 1 && *c.bootFile) T()->SetBootFile(c.bootFile, c.persistent, 0, 0);
      if (!c.shutdown) return T()->RestartSystem();
      // The alarm is armed anew on each boot. Without that the second shutdown would be final for
      // lack of an alarm, and the case would no longer test the boot file.
      DateTime wake;
      T()->SecondsToDateTime(T()->GetCurrentTime() + 60, &wake);
      T()->SetWakeupTime(1, &wake);
      return T()->ShutDownSystem();
    });
    ASSERT_EQ(outcomes.size(), c.boots);
    auto ends = JournalOf("boot-end");
    ASSERT_EQ(ends.size(), c.boots);
    for (size_t i = 0; i < c.boots; ++i) {
      bool last = i + 1 == c.boots;
      EXPECT_EQ(ends[i]["outcome"], c.shutdown ? "shutdown" : "restart");
      EXPECT_EQ(outcomes[i].leftTool, last && c.leftTool) << i;
      // The key is left out of the event unless it is true, so its mere presence is tested here
      // and its value further down.
      EXPECT_EQ(ends[i].contains("leftTool"), last && c.leftTool) << i;
    }
    if (c.leftTool) {
      EXPECT_EQ(ends.back()["leftTool"], true);
    }
    // The boot that would have gone elsewhere gets no boot event of its own.
    EXPECT_EQ(JournalOf("boot").size(), c.boots);
  }
}

TEST(PowerServices, NetworkBootDiscTrayAndDrivers) {
  emu::Json fixture = MinimalMachineFixture();
  fixture["networkBoot"] = true;
  fixture["backlitKeyboard"] = false;
  testing_support::BootTestMachine(fixture, {.withBundle = false});
  EXPECT_EQ(T()->IsNetworkBoot(), 1u);
  EXPECT_EQ(T()->SetDiscTray(0), 0);
  EXPECT_EQ(T()->CallDriver(kDriverStatusLight, "SetSILBehavior", 2, 0), 0);
  // The fixture has no backlit keyboard, so the driver is not found. The cast is needed because
  // the service returns a signed status and the constant is compared as unsigned.
  EXPECT_EQ(u32(T()->CallDriver(kDriverKeyboard, "SetBacklight", 1, 0)), kStatusNotFound);
  auto drivers = JournalOf("driver");
  // Two events for two calls: the refused keyboard call is in the journal as well.
  ASSERT_EQ(drivers.size(), 2u);
  EXPECT_EQ(drivers[0]["driver"], "LED_");
  EXPECT_EQ(drivers[0]["function"], "SetSILBehavior");
  EXPECT_EQ(drivers[0]["value"], 2);
  EXPECT_EQ(JournalOf("disc-tray")[0]["close"], 0);
  fixture["backlitKeyboard"] = true;
  fixture["networkBoot"] = false;
  testing_support::BootTestMachine(fixture, {.withBundle = false});
  EXPECT_EQ(T()->IsNetworkBoot(), 0u);
  EXPECT_EQ(T()->CallDriver(kDriverKeyboard, "SetBacklight", 1, 0), 0);
}

TEST(DebugServices, ConsoleLinesAndLevel) {
  testing_support::BootTestMachine(MinimalMachineFixture(), {.withBundle = false});
  EXPECT_EQ(T()->SetDebugLevel(3), 0);
  EXPECT_EQ(emu::State().debugLevel, 3u);
  T()->DebugPrint("Error %d: %s\n", -5, "Pexa_MessageHandler");
  T()->DebugPrint("two\nlines\n");
  // Text without a newline is held back and joined with the next print, so this and the following
  // call make one line of 605 characters, which must not be cut.
  T()->DebugPrint("part ");
  T()->DebugPrint("%s\n", std::string(600, 'y').c_str());
  T()->DebugPrint("no newline");
  // The last text never gets its newline. It is still expected as a line of its own once this
  // empty tool has run.
  testing_support::RunTestTool([] { return 0; });
  auto lines = testing_support::ConsoleLines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Error -5: Pexa_MessageHandler", "two", "lines",
                                             "part " + std::string(600, 'y'), "no newline"}));
  EXPECT_EQ(JournalOf("debug-level")[0]["level"], 3);
}

// The first two values only have to exist and fit the buffer; the model and the id are also
// checked for their form.
TEST(Machines, DefaultPortableFixtureBoots) {
  testing_support::BootFixtureMachine("portable", {.withBundle = false});
  char text[64];
  EXPECT_EQ(T()->GetEnvironmentValue("_ssn_", text, sizeof text), 0);
  EXPECT_EQ(T()->GetEnvironmentValue("ip-address", text, sizeof text), 0);
  EXPECT_EQ(T()->GetEnvironmentValue("system-model", text, sizeof text), 0);
  // A search backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(std::string(text).rfind("Folvane", 0), 0u);
  EXPECT_EQ(T()->GetEnvironmentValue("system-id", text, sizeof text), 0);
  EXPECT_EQ(std::strlen(text), 20u);
  EXPECT_EQ(T()->CallDriver(kDriverKeyboard, "SetBacklight", 1, 0), 0);
}

// Calls LoadMachine directly and expects a std::runtime_error whose text contains the case's
// words, so that a person can tell which entry of the fixture is at fault.
TEST(Machines, BadFixturesAreRefusedWithAClearText) {
  emu::fs::path dir = testing_support::MakeTempDir("tesk-bad-machine");
  struct Case {
    const char *json;
    const char *says;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"boardId": "Vek-1", "dateTime": "2014-01-05T09:03:07"})", "\"model\" is missing"},
      {R"({"model": "M", "boardId": "B", "dateTime": "5 Jan 2014"})", "dateTime"},
      {R"({"model": "M", "boardId": "B", "dateTime": "2014-01-05T09:03:07", "volumes": [{"name": "X", "folder": "nope"}]})",
       "does not exist"},
  };
  for (const auto &c : cases) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadMachine reads it. Truncating drops the previous case's longer or shorter text.
    std::ofstream(dir / "machine.json", std::ios::trunc) << c.json;
    try {
      emu::LoadMachine(dir);
      ADD_FAILURE() << c.json;
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  emu::fs::remove_all(dir);
}

}  // namespace
