// The probe's device-loading messages under tesk: each device class the host
// announces shows "Loading <word> devices." in the status text, and the LED
// class sets the status-light behaviour 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;

// The texts the status-window's status line showed, in order.
std::vector<std::string> StatusTexts(const TeskRun &run) {
  Json statusText;
  std::vector<std::string> texts;
  for (const Json &event : run.journal) {
    std::string kind = event.value("event", "");
    if (kind == "gui.create" && event["kind"] == "STAT" &&
        event["text"] == "Starting Velto: Searching for network.")
      statusText = event["control"];
    if (kind == "gui.text" && !statusText.is_null() && event["control"] == statusText)
      texts.push_back(event["text"]);
  }
  return texts;
}

std::vector<Json> StatusLightCalls(const TeskRun &run, int value) {
  std::vector<Json> calls;
  for (const Json &call : e2e::Events(run, "driver"))
    if (call["driver"] == "LED_" && call["function"] == "SetSILBehavior" && call["value"] == value)
      calls.push_back(call);
  return calls;
}

TEST(ProbeMessages, TheStatusTextNamesEachClassAsItLoads) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable"), "probe-messages", {"--until", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // machines/portable's classes in the order of their first device; its
  // "ACAdapterPort" has no word and shows nothing.
  const std::vector<std::string> expected = {
      "Loading Product devices.",
      "Loading MLB devices.",
      "Loading HCU devices.",
      "Loading Processor devices.",
      "Loading Chipset devices.",
      "Loading Memory devices.",
      "Loading Video Controller devices.",
      "Loading Display devices.",
      "Loading Hard Drive devices.",
      "Loading Battery devices.",
      "Loading Fan Motor devices.",
      "Loading Sensor devices.",
      "Loading Keyboard devices.",
      "Loading Pointer devices.",
      "Loading USB Port devices.",
      "Loading SD Board devices.",
      "Loading Nimbet devices.",
      "Loading Bluetooth devices.",
      "Loading Camera devices.",
      "Loading LED devices.",
  };
  std::vector<std::string> loading;
  for (const std::string &text : StatusTexts(run))
    if (text.rfind("Loading ", 0) == 0) loading.push_back(text);
  EXPECT_EQ(loading, expected);

  // They come between "Looking for hardware." and the next step's text.
  std::vector<std::string> texts = StatusTexts(run);
  auto looking = std::find(texts.begin(), texts.end(), "Looking for hardware.");
  ASSERT_NE(looking, texts.end());
  ASSERT_GT(texts.end() - looking, 1);
  EXPECT_EQ(*(looking + 1), "Loading Product devices.");
}

TEST(ProbeMessages, AnLedDeviceSetsTheStatusLightBehaviourThree) {
  // The end of the run comes after the quick charge test's five seconds.
  TeskRun withLed = e2e::RunVelto(e2e::FixtureMachine("portable"), "probe-led", {"--until", "10"});
  ASSERT_EQ(withLed.exitCode, 0) << withLed.output;
  std::vector<Json> calls = StatusLightCalls(withLed, 3);
  ASSERT_EQ(calls.size(), 1u);
  // During the probe: before the end-of-run behaviour 2.
  std::vector<Json> endOfRun = StatusLightCalls(withLed, 2);
  ASSERT_EQ(endOfRun.size(), 1u);
  EXPECT_LT(calls[0]["t"].get<double>(), endOfRun[0]["t"].get<double>());

  auto machine = e2e::DeriveMachine("portable", "no-led", [](Json &fixture) {
    Json devices = Json::array();
    for (const Json &device : fixture["devices"])
      if (device["class"] != "LED") devices.push_back(device);
    fixture["devices"] = devices;
  });
  TeskRun withoutLed = e2e::RunVelto(machine, "probe-no-led", {"--until", "5"});
  ASSERT_EQ(withoutLed.exitCode, 0) << withoutLed.output;
  EXPECT_TRUE(StatusLightCalls(withoutLed, 3).empty());
  std::vector<std::string> texts = StatusTexts(withoutLed);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Loading LED devices."), texts.end());
}

}  // namespace
