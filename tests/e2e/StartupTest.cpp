// Velto's start-up sequence and main loop under tesk, as the journal shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "E2eSupport.h"

namespace {

using e2e::Json;

// Reads only gui.text events, so the text a STAT control is created with is left out. Texts of
// different STAT controls share one list, in journal order.
std::vector<std::string> StatusTexts(const e2e::TeskRun &run) {
  std::vector<std::string> texts;
  for (const auto &event : e2e::Events(run, "gui.text"))
    if (event.value("kind", "") == "STAT") texts.push_back(event.value("text", ""));
  return texts;
}

// The texts in `wanted` appear in `texts` in this order (others may stand between).
bool InOrder(const std::vector<std::string> &texts, const std::vector<std::string> &wanted) {
  // The position carries over between wanted texts, so each search covers only what follows the
  // previous match.
  auto at = texts.begin();
  for (const auto &text : wanted) {
    at = std::find(at, texts.end(), text);
    if (at == texts.end()) return false;
    // Stepping past the match makes a repeated wanted text need two occurrences: {"A", "A"} is not
    // found in {"A", "B"}. If the match was the last text, the next search starts at the end and
    // fails cleanly.
    ++at;
  }
  return true;
}

// Takes the last boot-end event. The check for an empty list is needed because back() on one is
// undefined; the result is then a null Json.
Json BootEnd(const e2e::TeskRun &run) {
  auto ends = e2e::Events(run, "boot-end");
  return ends.empty() ? Json() : ends.back();
}

// Keeps journal order, so the callers' front() and back() are the driver's first and last calls.
std::vector<Json> DriverCalls(const e2e::TeskRun &run, const std::string &driver) {
  std::vector<Json> calls;
  for (const auto &event : e2e::Events(run, "driver"))
    if (event.value("driver", "") == driver) calls.push_back(event);
  return calls;
}

TEST(VeltoStartup, RunsItsSequenceThenTicksUntilTheRunEnds) {
  // The portable without its slow fan: a run without a failure. Its tests
  // end after the quick charge test's 5 seconds and the sensor retest's
  // pause of 3 seconds.
  auto machine = e2e::DeriveMachine("portable", "startup-happy",
                                    [](e2e::Json &fixture) { fixture["tests"].erase("Motor"); });
  auto run = e2e::RunVelto(machine, "startup-happy", {"--until", "18"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(StatusTexts(run), {"Setting up logging.", "Looking for hardware.",
                                         "Initializing data structures.", "Setting up windows."}))
      << run.output;

  auto led = DriverCalls(run, "LED_");
  ASSERT_FALSE(led.empty());
  EXPECT_EQ(led.back().value("function", ""), "SetSILBehavior");
  // The default 0 differs from the expected 2, so a call recorded without a value fails here.
  EXPECT_EQ(led.back().value("value", 0), 2);

  // The backlit keyboard blinks every third second, starting with "on".
  auto backlight = DriverCalls(run, "KEYB");
  // The count depends on the "--until" limit above: with blinks 3 seconds apart, three calls mean
  // that the first came about 6 to 9 seconds before the end. A longer run would add a fourth.
  ASSERT_EQ(backlight.size(), 3u) << run.output;
  std::vector<int> values;
  // The default is -1 because 0 is a real value here, "off", and a missing value must not pass for
  // it.
  for (const auto &call : backlight) values.push_back(call.value("value", -1));
  EXPECT_EQ(values, (std::vector<int>{1, 0, 1}));
  // Compares the last LED call with the first blink, so no LED call at all may follow once the
  // blinking has begun.
  EXPECT_LT(led.back().value("t", 0.0), backlight.front().value("t", 0.0));
  double first = backlight[0].value("t", 0.0), second = backlight[1].value("t", 0.0);
  EXPECT_NEAR(second - first, 3.0, 0.5);

  // "until" means the time limit stopped the run; had main come back by itself, the outcome would
  // be "returned".
  EXPECT_EQ(BootEnd(run).value("outcome", ""), "until");
}

TEST(VeltoStartup, MissingGuiFolderEndsMainWithNotFound) {
  auto machine = e2e::DeriveMachine("portable", "no-gui", [](Json &fixture) {
    fixture["toolVolume"]["omit"] = Json::array({"GUI"});
  });
  auto run = e2e::RunVelto(machine, "startup-no-fonts", {"--until", "10"});
  // This is the exit code of the tesk run. The status main returned stands in the boot-end event,
  // so it can be an error while this is 0.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Json end = BootEnd(run);
  EXPECT_EQ(end.value("outcome", ""), "returned");
  // The journal holds the status as a signed 32-bit number, hence the cast: 0x8000000E is
  // -2147483634.
  EXPECT_EQ(end.value("status", 0), int32_t(0x8000000E)) << run.output;
  bool reported = false;
  for (const auto &line : e2e::Events(run, "console"))
    reported |= line.value("text", "") == "Kelm: EFI 'GUI' folder not found; exiting";
  EXPECT_TRUE(reported) << run.output;
}

TEST(VeltoStartup, ProbeFailureReturnsWithoutLoadingTestDefinitions) {
  auto machine = e2e::DeriveMachine("portable", "probe-fails",
                                    [](Json &fixture) { fixture["probeStatus"] = "0x80000003"; });
  auto run = e2e::RunVelto(machine, "startup-probe-fails", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Json end = BootEnd(run);
  EXPECT_EQ(end.value("outcome", ""), "returned");
  // Main returns 0 although the probe failed; the default -1 keeps a missing status from passing
  // for that 0.
  EXPECT_EQ(end.value("status", -1), 0);
  auto texts = StatusTexts(run);
  // This text belongs to the step after the hardware search, so its absence shows that start-up
  // stopped before it.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Initializing data structures."), texts.end());
  bool reported = false;
  for (const auto &line : e2e::Events(run, "console"))
    reported |= line.value("text", "").find("HTS_Initialize error") != std::string::npos;
  EXPECT_TRUE(reported) << run.output;
  // Value 2 is what a complete start-up leaves the LED with. The emptiness test comes first
  // because back() needs at least one call.
  EXPECT_TRUE(DriverCalls(run, "LED_").empty() ||
              DriverCalls(run, "LED_").back().value("value", 0) != 2);
}

TEST(VeltoStartup, MissingTestDefinitionFileIsReported) {
  auto machine = e2e::DeriveMachine("portable", "no-tdf", [](Json &fixture) {
    // Both copies have to go: with only the first one omitted, the one in Resources is loaded
    // instead.
    fixture["toolVolume"]["omit"] = Json::array(
        {"Velto.dmod/Contents/Velto_8.tdf", "Velto.dmod/Contents/Resources/Velto_8.tdf"});
  });
  auto run = e2e::RunVelto(machine, "startup-no-tdf", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto texts = StatusTexts(run);
  // The line end is part of the status text, and the search compares whole strings.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TDF not found issue [Velto_8.tdf]\n"),
            texts.end())
      << run.output;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Setting up windows."), texts.end());
  Json end = BootEnd(run);
  EXPECT_EQ(end.value("outcome", ""), "returned");
  EXPECT_EQ(end.value("status", -1), 0);
}

TEST(VeltoStartup, MissingTestDefinitionFileStillRunsTheEndOfRunAutomation) {
  // Restart until an error: with no tests run there is none, so the boot restarts.
  auto machine = e2e::DeriveMachine("portable", "no-tdf-prefs", [](Json &fixture) {
    fixture["toolVolume"]["omit"] = Json::array(
        {"Velto.dmod/Contents/Velto_8.tdf", "Velto.dmod/Contents/Resources/Velto_8.tdf"});
  });
  e2e::fs::create_directories(machine / "tool");
  // A derived machine's folder may still hold the list from an earlier run, and copy_file fails on
  // an existing target unless told to overwrite it.
  e2e::fs::copy_file(e2e::fs::path(VEK_SOURCE_DIR) / "tests" / "velto" / "shell" / "data" /
                         "prefs" / "restart-until-error-forever.plist",
                     machine / "tool" / "com.vek.quellon.velto.efi.plist",
                     e2e::fs::copy_options::overwrite_existing);
  auto run = e2e::RunVelto(machine, "startup-no-tdf-prefs", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto texts = StatusTexts(run);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TDF not found issue [Velto_8.tdf]\n"),
            texts.end())
      << run.output;
  EXPECT_EQ(BootEnd(run).value("outcome", ""), "restart") << run.output;
  // The restart goes with exactly one setting of the boot file.
  EXPECT_EQ(e2e::Events(run, "boot-file").size(), 1u) << run.output;
}

}  // namespace
