// The preferences list across boots under tesk: counted restarts, timed
// power-offs, suites with their overrides, an unreadable list, the other
// service tool's list on a network start, and a restart that leaves the tool.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;

constexpr char kPrefsName[] = "com.vek.quellon.velto.efi.plist";
constexpr char kNarlName[] = "com.vek.quellon.narl.os.plist";

fs::path PrefsFixture(const std::string &name) {
  return fs::path(VEK_SOURCE_DIR) / "tests" / "velto" / "shell" / "data" / "prefs" / name;
}

// A copy of base whose folder `where` (relative to the machine) holds the list
// under `as`, with the input script given and the devices edited by `devices`
// (null: as the base has them).
fs::path MachineWithList(const std::string &base, const std::string &name, const std::string &list,
                         const fs::path &where, const std::string &as,
                         const Json &input = Json::array(), const Json &devices = Json()) {
  fs::path machine = e2e::DeriveMachine(base, name, [&](Json &fixture) {
    if (!input.empty()) fixture["input"] = input;
    if (!devices.is_null()) fixture["devices"] = devices;
  });
  fs::create_directories(machine / where);
  fs::copy_file(PrefsFixture(list), machine / where / as, fs::copy_options::overwrite_existing);
  return machine;
}

std::vector<std::string> Outcomes(const TeskRun &run) {
  std::vector<std::string> outcomes;
  for (const Json &end : e2e::Events(run, "boot-end")) outcomes.push_back(end["outcome"]);
  return outcomes;
}

// The boots in which the tool set its boot file.
std::vector<int> BootFileBoots(const TeskRun &run) {
  std::vector<int> boots;
  for (const Json &event : e2e::Events(run, "boot-file")) {
    EXPECT_EQ(event["path"], "/Velto/boot.efi");
    boots.push_back(event["boot"]);
  }
  return boots;
}

std::string Screen(const TeskRun &run, int boot) {
  return e2e::FileText(run.outDir / ("screen-" + std::to_string(boot) + ".txt"));
}

// The integer stored under key in a written list; "" when the key is missing.
std::string StoredInteger(const std::string &list, const std::string &key) {
  std::string marker = "<key>" + key + "</key>";
  size_t at = list.find(marker);
  if (at == std::string::npos) return "";
  size_t open = list.find("<integer>", at);
  size_t close = list.find("</integer>", open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return list.substr(open + 9, close - open - 9);
}

// The data logs of the run's boots, in boot order (the names carry the time).
std::vector<std::string> DataLogs(const TeskRun &run) {
  std::vector<fs::path> files;
  fs::path folder = run.outDir / "volume" / "VeltoLogs";
  if (fs::is_directory(folder))
    for (const auto &entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> logs;
  for (const fs::path &file : files) logs.push_back(e2e::FileText(file));
  return logs;
}

TEST(PreferencesE2e, ARestartCountOfThreeEndsInDoneTestingAndRStartsAgain) {
  Json input = Json::array(
      {{{"boot", 3}, {"after", {{"shown", "Done Testing"}}}, {"delay", 1}, {"keys", {"r"}}}});
  fs::path machine = MachineWithList("portable", "prefs-count", "restart-until-count-3.plist",
                                     "tool", kPrefsName, input);
  TeskRun run = e2e::RunVelto(machine, "prefs-count", {"--boots", "4", "--until", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Outcomes(run), (std::vector<std::string>{"restart", "restart", "restart", "restart"}));
  // Boots 1 and 2 restart by the count, boot 3 by 'r', boot 4 by the count again.
  EXPECT_EQ(BootFileBoots(run), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Screen(run, 1).find("Done Testing"), std::string::npos);
  EXPECT_NE(Screen(run, 3).find("Done Testing"), std::string::npos);
  EXPECT_EQ(StoredInteger(e2e::FileText(run.outDir / "volume" / kPrefsName), "LoopCount"), "0");
}

TEST(PreferencesE2e, ColdStartTimesGiveFiveBootsWithTimedPowerOffs) {
  struct Case {
    const char *name;
    const char *base;
    fs::path where;
    std::vector<std::string> extra;
  } const cases[] = {
      {"prefs-cold-local", "portable", "tool", {}},
      {"prefs-cold-netboot", "netboot-prefs", fs::path("volumes") / "Velto", {"--gateway", "auto"}},
  };
  // The technician shuts the machine down once Done Testing shows; the run
  // ends there, and the wide --until leaves room for slow gateway replies,
  // whose time-outs pass in virtual time.
  const Json input = Json::array(
      {{{"boot", 5}, {"after", {{"shown", "Done Testing"}}}, {"delay", 1}, {"keys", {"s"}}}});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::path machine =
        MachineWithList(c.base, c.name, "coldstart-times-5-30.plist", c.where, kPrefsName, input);
    std::vector<std::string> extra = {"--boots", "6", "--until", "3000"};
    extra.insert(extra.end(), c.extra.begin(), c.extra.end());
    TeskRun run = e2e::RunVelto(machine, c.name, extra);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Outcomes(run), std::vector<std::string>(5, "shutdown"));
    std::vector<Json> shutdowns = e2e::Events(run, "shutdown");
    std::vector<Json> wakes = e2e::Events(run, "wake");
    ASSERT_EQ(shutdowns.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(shutdowns[i].contains("wakeup")) << i;
    EXPECT_FALSE(shutdowns[4].contains("wakeup"));
    // Each boot after a power-off starts 30 seconds after it.
    ASSERT_EQ(wakes.size(), 4u);
    for (size_t i = 0; i < wakes.size(); ++i)
      EXPECT_NEAR(wakes[i]["t"].get<double>() - shutdowns[i]["t"].get<double>(), 30.0, 1.0);
    EXPECT_NE(Screen(run, 5).find("Done Testing"), std::string::npos);
  }
}

TEST(PreferencesE2e, EachSuiteBootLogsOnlyItsOwnOverrides) {
  fs::path machine = MachineWithList("portable", "prefs-suites", "auto-test-reboot-3-suites.plist",
                                     "tool", kPrefsName);
  TeskRun run = e2e::RunVelto(machine, "prefs-suites", {"--boots", "4", "--until", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Boots 1 and 2 restart into the next suite; the last suite's boot shows Done Testing.
  EXPECT_EQ(Outcomes(run), (std::vector<std::string>{"restart", "restart", "until"}));
  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE("boot " + std::to_string(boot));
    std::vector<std::string> added;
    for (const Json &line : e2e::Events(run, "console"))
      if (line["boot"] == boot &&
          line["text"].get<std::string>().rfind("Override added = ", 0) == 0)
        added.push_back(line["text"]);
    const std::string suite = std::to_string(boot - 1);
    EXPECT_EQ(added,
              (std::vector<std::string>{"Override added = [suite] [" + suite + "]",
                                        "Override added = [deep-test] [suite-" + suite + "]"}));
  }
  // The data log of a boot is named after its start to the second; the boots
  // start seconds apart, so each has its own log with its own suite's lines.
  std::vector<std::string> logs = DataLogs(run);
  ASSERT_EQ(logs.size(), 3u);
  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE("log of boot " + std::to_string(boot));
    const std::string &log = logs[boot - 1];
    for (int suite = 0; suite <= 2; ++suite) {
      const std::string name = "suite-" + std::to_string(suite);
      if (suite == boot - 1)
        EXPECT_NE(log.find("DATA\tOVERRIDE\t\t\tKeyValue\tUnit_KeyString\tdeep-test\tUnit_"
                           "ValueString\t" +
                           name + "\t"),
                  std::string::npos);
      else
        EXPECT_EQ(log.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(log.find("Unit_ValueString\tglobal"), std::string::npos);
  }
}

TEST(PreferencesE2e, AnUnreadableListBecomesTheDefaultsBesideABadCopy) {
  fs::path machine =
      MachineWithList("portable", "prefs-unreadable", "unreadable.plist", "tool", kPrefsName);
  TeskRun run = e2e::RunVelto(machine, "prefs-unreadable", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string written = e2e::FileText(run.outDir / "volume" / kPrefsName);
  EXPECT_NE(written.find("<key>Override real-time seconds</key>"), std::string::npos);
  EXPECT_EQ(e2e::FileText(run.outDir / "volume" / (std::string(kPrefsName) + ".bad")),
            e2e::FileText(PrefsFixture("unreadable.plist")));
}

// Gives a machine over the gateway portable an override version, a drive and
// a boot server of its own: the base's test definitions and the fan, sensor,
// display, wireless, drive and processor tests. The machine's devices are edits of the
// base's.
void AddModuleTests(const fs::path &machine) {
  std::ifstream in(machine / "machine.json");
  Json fixture = Json::parse(in);
  in.close();
  fixture["systemConfig"]["1"]["override-version"] = "FR91_0154";
  fixture["bootServer"] = "server";
  fixture["devices"]["add"].push_back({{"class", "HardDrive"},
                                       {"properties",
                                        {{"location", "internal"},
                                         {"type", "SSD"},
                                         {"model", "Vek SSD SM256E"},
                                         {"smart-status", "Verified"},
                                         {"is-raid-controlled", "FALSE"},
                                         {"is-sw-raid", "FALSE"}}}});
  std::ofstream(machine / "machine.json") << fixture.dump(2) << "\n";
  fs::create_directories(machine / "server");
  std::ofstream(machine / "server" / "Velto_8.tdf")
      << e2e::FileText(e2e::FixtureMachine("portable-gateway") / "server" / "Velto_8.tdf")
      << "TEST\tMotor\tDIAG\tFAN_\tSA__\t40\tMotor\tFan Check\tSpins every fan.\n"
      << "TEST\tSensor\tDIAG\tSENS\tSA__\t41\tSensor;type:Temperature\tTemperature Sensor "
         "Check\tReads every temperature sensor.\n"
      << "TEST\tDisplay\tDIAG\tDISP\tSA__\t61\tDisplay;location:internal\tDisplay Check\tChecks "
         "the built-in display.\n"
      << "TEST\tNimbet\tDIAG\tNIMB\tSA__\t1\tNimbet\tWireless Check\tChecks the card.\n"
      << "TEST\tHardDrive\tDIAG\tHD__\tSA__\t20\tHardDrive\tDrive Status Check\tReads the "
         "drive's health status.\n"
      << "TEST\tProcessor\tDIAG\tCPU_\tSA__\t10\tProcessor\tProcessor Check\tRuns the "
         "processor instruction tests.\n";
}

TEST(PreferencesE2e, TheNarlListOnANetworkStartRestartsWithoutABootFileAndStaysUnchanged) {
  // A battery that reads, an override version for the sensor check, the
  // display, camera, Bluetooth, wireless card, trackpad and two graphics
  // processors a portable on this board should have, and fan, sensor,
  // display, wireless, drive and processor tests to run, so that the run has
  // no failure to stop the restarts.
  const Json devices = {
      {"change", {{"Battery#1", {{"reserve", "200"}}}}},
      {"add",
       {{{"class", "Display"},
         {"properties", {{"location", "internal"}, {"is-clamshell-closed", "FALSE"}}}},
        {{"class", "Camera"}},
        {{"class", "Bluetooth"}, {"properties", {{"location", "internal"}}}},
        {{"class", "Nimbet"}, {"properties", {{"location", "PCIe"}}}},
        {{"class", "Pointer"}, {"properties", {{"type", "Trackpad"}}}},
        {{"class", "VideoController"}, {"properties", {{"location", "VideoController"}}}},
        {{"class", "VideoController"}, {"properties", {{"location", "VideoController1"}}}}}}};
  fs::path machine =
      MachineWithList("netboot-prefs", "prefs-narl", "narl-mlb-restart.plist",
                      fs::path("volumes") / "Narl_Test", kNarlName, Json::array(), devices);
  AddModuleTests(machine);
  TeskRun run = e2e::RunVelto(machine, "prefs-narl", {"--boots", "2", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // A network start boots into the tool again without a boot file.
  EXPECT_EQ(Outcomes(run), (std::vector<std::string>{"restart", "restart"}));
  EXPECT_TRUE(BootFileBoots(run).empty());
  EXPECT_NE(Screen(run, 1).find("Narl MLB replace mode: ON"), std::string::npos);
  EXPECT_NE(Screen(run, 1).find("Narl shutdown/restart mode: ON"), std::string::npos);
  EXPECT_EQ(e2e::FileText(run.outDir / "volumes" / "Narl_Test" / kNarlName),
            e2e::FileText(PrefsFixture("narl-mlb-restart.plist")));
}

TEST(PreferencesE2e, NAfterTheRunLeavesTheTool) {
  fs::path machine = e2e::DeriveMachine("portable", "prefs-n", [](Json &fixture) {
    fixture["input"] = Json::array({{{"at", 5}, {"keys", {"n"}}}});
  });
  TeskRun run = e2e::RunVelto(machine, "prefs-n", {"--boots", "3", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<Json> ends = e2e::Events(run, "boot-end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "restart");
  EXPECT_EQ(ends[0].value("leftTool", false), true);
}

}  // namespace
