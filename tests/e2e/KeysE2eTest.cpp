// Keys after the run under tesk: the restart, shutdown and verbose-mode keys
// as the journal and the data log show them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using e2e::TeskRun;

// The run ends a tenth of a second in; keys five seconds in come after it.
TeskRun RunWithKeys(const std::string &base, const std::string &name, const Json &keys) {
  // Replaces the fixture's whole input with a single entry, so several keys, as in Command,
  // Control and v, belong to one press.
  fs::path machine = e2e::DeriveMachine(base, name, [&](Json &fixture) {
    fixture["input"] = Json::array({{{"at", 5}, {"keys", keys}}});
  });
  // The limit of 30 lies well after the keys at 5, so a run that they do not end reports "until".
  return e2e::RunVelto(machine, name, {"--until", "30"});
}

// Takes the last boot-end event; without one, or without its outcome, the result is "" and matches
// no expected outcome.
std::string Outcome(const TeskRun &run) {
  std::vector<Json> ends = e2e::Events(run, "boot-end");
  return ends.empty() ? "" : ends.back().value("outcome", "");
}

TEST(KeysE2e, RRestartsIntoTheToolUnlessTheMachineStartedFromTheNetwork) {
  TeskRun local = RunWithKeys("portable", "keys-r", {"r"});
  ASSERT_EQ(local.exitCode, 0) << local.output;
  std::vector<Json> bootFiles = e2e::Events(local, "boot-file");
  // Has to stop the test here, since the next lines index the first event.
  ASSERT_EQ(bootFiles.size(), 1u);
  EXPECT_EQ(bootFiles[0]["path"], "/Velto/boot.efi");
  EXPECT_EQ(bootFiles[0]["persistent"], 1);
  EXPECT_EQ(Outcome(local), "restart");

  TeskRun network = RunWithKeys("portable-gateway", "keys-r-netboot", {"r"});
  ASSERT_EQ(network.exitCode, 0) << network.output;
  // The outcome is "restart" in both runs, so only the absent boot-file event tells the network
  // start apart.
  EXPECT_TRUE(e2e::Events(network, "boot-file").empty());
  EXPECT_EQ(Outcome(network), "restart");
}

TEST(KeysE2e, NRestartsWithoutABootFileAndSShutsDown) {
  TeskRun n = RunWithKeys("portable", "keys-n", {"n"});
  ASSERT_EQ(n.exitCode, 0) << n.output;
  EXPECT_TRUE(e2e::Events(n, "boot-file").empty());
  EXPECT_EQ(Outcome(n), "restart");

  TeskRun s = RunWithKeys("desktop", "keys-s", {"s"});
  ASSERT_EQ(s.exitCode, 0) << s.output;
  EXPECT_EQ(Outcome(s), "shutdown");
}

TEST(KeysE2e, CommandControlVTurnsVerboseModeOffInTheDataLog) {
  TeskRun run = RunWithKeys("portable", "keys-verbose", {"Command", "Control", "v"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(e2e::DataLogText(run).find("Turning off verbose mode\n"), std::string::npos);
  // The keys change the mode only: the run goes on to its time limit.
  EXPECT_EQ(Outcome(run), "until");
}

}  // namespace
