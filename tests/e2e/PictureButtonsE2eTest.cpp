// The Shut Down and Restart picture buttons under tesk: made hidden at
// start-up, each pressed image before its up image, shown at the end of the
// run in the screen's lower right corner, and pressed by a click.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace {

using e2e::Json;
using e2e::TeskRun;

constexpr char kShutdownUp[] = "Velto.dmod\\Contents\\Resources\\Shutdown_up.bmp";
constexpr char kShutdownDown[] = "Velto.dmod\\Contents\\Resources\\Shutdown_down.bmp";
constexpr char kRestartUp[] = "Velto.dmod\\Contents\\Resources\\Restart_up.bmp";
constexpr char kRestartDown[] = "Velto.dmod\\Contents\\Resources\\Restart_down.bmp";

// The button pictures the run made, in order, and the failed Restart ones.
struct ButtonEvents {
  std::vector<std::string> creates;  // texts, in order
  std::vector<Json> failures;
};

ButtonEvents ButtonsOf(const TeskRun &run) {
  ButtonEvents events;
  for (const Json &e : e2e::Events(run, "gui.create")) {
    const std::string text = e.value("text", "");
    if (text.find("_up.bmp") != std::string::npos || text.find("_down.bmp") != std::string::npos)
      events.creates.push_back(text);
  }
  for (const Json &e : e2e::Events(run, "gui.create.failed"))
    if (e.value("text", "") == kRestartUp) events.failures.push_back(e);
  return events;
}

// The virtual time of the first event of that kind naming control.
double TimeOf(const TeskRun &run, const std::string &kind, uint64_t control) {
  for (const Json &e : e2e::Events(run, kind))
    if (e.value("control", uint64_t(0)) == control) return e["t"].get<double>();
  return -1;
}

constexpr size_t kNone = size_t(-1);

// The journal position of the first event of that kind naming control (any
// event of that kind for control 0); kNone when there is none.
size_t IndexOf(const TeskRun &run, const std::string &kind, uint64_t control) {
  for (size_t i = 0; i < run.journal.size(); ++i) {
    const Json &e = run.journal[i];
    if (e.value("event", "") == kind && (!control || e.value("control", uint64_t(0)) == control))
      return i;
  }
  return kNone;
}

size_t LastIndexOf(const TeskRun &run, const std::string &kind) {
  size_t last = kNone;
  for (size_t i = 0; i < run.journal.size(); ++i)
    if (run.journal[i].value("event", "") == kind) last = i;
  return last;
}

uint64_t ControlCreated(const TeskRun &run, const std::string &text) {
  for (const Json &e : e2e::Events(run, "gui.create"))
    if (e.value("text", "") == text) return e["control"].get<uint64_t>();
  return 0;
}

TEST(PictureButtonsE2e, TheUpImagesShowInTheLowerRightCornerAfterTheRun) {
  TeskRun run = e2e::RunVelto(e2e::FixtureMachine("portable"), "buttons", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const ButtonEvents events = ButtonsOf(run);
  EXPECT_EQ(events.creates,
            (std::vector<std::string>{kShutdownDown, kShutdownUp, kRestartDown, kRestartUp}));

  // Each is hidden as soon as it is made, before the first host test runs;
  // only the up images are shown, after the tests.
  const size_t firstTest = IndexOf(run, "test.start", 0);
  const size_t lastTest = LastIndexOf(run, "test.end");
  ASSERT_NE(firstTest, kNone);
  for (const char *picture : {kShutdownDown, kShutdownUp, kRestartDown, kRestartUp}) {
    const uint64_t control = ControlCreated(run, picture);
    ASSERT_NE(control, 0u) << picture;
    EXPECT_LT(IndexOf(run, "gui.hide", control), firstTest) << picture;
  }
  for (const char *picture : {kShutdownUp, kRestartUp}) {
    const size_t shown = IndexOf(run, "gui.show", ControlCreated(run, picture));
    EXPECT_NE(shown, kNone) << picture;
    EXPECT_GT(shown, lastTest) << picture;
  }
  for (const char *picture : {kShutdownDown, kRestartDown})
    EXPECT_EQ(IndexOf(run, "gui.show", ControlCreated(run, picture)), kNone) << picture;

  EXPECT_NE(run.screen.find(
                "PICT 990,747 124x33 \"Velto.dmod\\\\Contents\\\\Resources\\\\Shutdown_up.bmp\""),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find(
                "PICT 1135,747 124x33 \"Velto.dmod\\\\Contents\\\\Resources\\\\Restart_up.bmp\""),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.screen.find("_down.bmp"), std::string::npos) << run.screen;
}

TEST(PictureButtonsE2e, WithoutTheRestartPictureShutDownStillShutsDownAQuarterSecondAfterItsPress) {
  const auto machine = e2e::DeriveMachine("portable", "buttons-no-restart", [](Json &fixture) {
    fixture["toolVolume"] = {{"omit", {"Velto.dmod/Contents/Resources/Restart_up.bmp"}}};
    fixture["input"] = Json::array({{{"click", {{"text", kShutdownUp}, {"kind", "PICT"}}}}});
  });
  TeskRun run = e2e::RunVelto(machine, "buttons-no-restart", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const ButtonEvents events = ButtonsOf(run);
  ASSERT_EQ(events.failures.size(), 1u);
  EXPECT_EQ(events.creates, (std::vector<std::string>{kShutdownDown, kShutdownUp, kRestartDown}));

  const double pressed = TimeOf(run, "gui.show", ControlCreated(run, kShutdownDown));
  ASSERT_GE(pressed, 0);
  EXPECT_GE(TimeOf(run, "gui.hide", ControlCreated(run, kShutdownUp)), 0);
  const std::vector<Json> shutdowns = e2e::Events(run, "shutdown");
  ASSERT_EQ(shutdowns.size(), 1u);
  EXPECT_NEAR(shutdowns[0]["t"].get<double>() - pressed, 0.25, 0.0005);
  EXPECT_NE(run.screen.find("Shutdown_down.bmp"), std::string::npos) << run.screen;
}

}  // namespace
