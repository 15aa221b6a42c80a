// The battery window's no-battery switch in-process: the pictures of the main
// screen and of the window, the status line and the flag when the battery
// goes and comes back; a state kept switches nothing; controls that were
// never made are never named to the host.
//
// Pictures stand in as text controls: the switch only shows and hides them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryWindow.h"
#include "ModuleDriverSupport.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";
constexpr char kNoBattery[] = "Update: No battery detected.";

// The battery pictures in one order: main screen red, yellow, green, then
// the window's red, yellow, green.
constexpr Control ToolState::*kPictures[] = {
    &ToolState::batteryRedPicture,          &ToolState::batteryYellowPicture,
    &ToolState::batteryGreenPicture,        &ToolState::batteryWindowRedPicture,
    &ToolState::batteryWindowYellowPicture, &ToolState::batteryWindowGreenPicture,
};
using Shown = std::vector<bool>;
const Shown kGreen = {false, false, true, false, false, true};
const Shown kRed = {true, false, false, true, false, false};

// A copy of the host's table that counts the GUI calls naming control 0.
const HostServiceTable *sHost = nullptr;
HostServiceTable sCountingHost;
int sCallsOnNone = 0;

i32 CountedShow(Control control) {
  if (!control) ++sCallsOnNone;
  return sHost->ShowControl(control);
}
i32 CountedHide(Control control) {
  if (!control) ++sCallsOnNone;
  return sHost->HideControl(control);
}
i32 CountedText(Control control, const char *text) {
  if (!control) ++sCallsOnNone;
  return sHost->SetControlText(control, text);
}

void CountCallsOnNone() {
  sHost = gCoreFunction;
  sCountingHost = *gCoreFunction;
  sCountingHost.ShowControl = CountedShow;
  sCountingHost.HideControl = CountedHide;
  sCountingHost.SetControlText = CountedText;
  sCallsOnNone = 0;
  gCoreFunction = &sCountingHost;
}

class BatteryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = kPortableModel;
    fixture["boardId"] = kOtherBoard;
    testing_support::BootFreshState(fixture);
    testing_support::SetMachineIds(kPortableModel, kOtherBoard);
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
  }
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  // The pictures of a good battery: the green ones shown, the main screen's
  // battery picture the green one; the window with its empty status line.
  static void MakePictures() {
    const Control window = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 170, 110,
                                                        940, 580, 0, "Battery");
    for (int i = 0; i < 6; ++i) {
      const Control parent = i < 3 ? 0 : window;
      const Control picture =
          gCoreFunction->CreateControl(parent, kControlStatic, 0, 800, 16, 81, 84, 0, "picture");
      g->*kPictures[i] = picture;
      if (!kGreen[i]) gCoreFunction->HideControl(picture);
    }
    g->batteryStatusLine =
        gCoreFunction->CreateControl(window, kControlStatic, 0, 16, 70, 800, 40, 0, "");
    g->modulePictures[ePict_Battery].picture = g->batteryGreenPicture;
  }

  // The battery reads as there or not: its capacity and reserve are valid.
  static void SetBattery(bool present) {
    PropertyEntry &capacity = g->batteryProperties[kBatteryMaxCapacity];
    PropertyEntry &reserve = g->batteryProperties[kBatteryReserve];
    capacity.valid = present;
    std::snprintf(capacity.value, sizeof capacity.value, "%s", present ? "7650" : "");
    reserve.valid = present;
    std::snprintf(reserve.value, sizeof reserve.value, "%s", present ? "200" : "");
  }

  static Shown ShownPictures() {
    Shown shown;
    for (Control ToolState::*picture : kPictures)
      shown.push_back(shell_test::View(g->*picture).visible);
    return shown;
  }

  static int StatusLineWrites() {
    int writes = 0;
    for (const Json &e : testing_support::JournalOf("gui.text"))
      if (e["control"].get<u64>() == g->batteryStatusLine) ++writes;
    return writes;
  }
};

TEST_F(BatteryWindowTest, ABatteryGoneWhileGoodTurnsThePicturesRedOnce) {
  MakePictures();
  SetBattery(false);
  EXPECT_EQ(SwitchNoBatteryState(), -1);
  EXPECT_EQ(ShownPictures(), kRed);
  EXPECT_EQ(g->modulePictures[ePict_Battery].picture, g->batteryRedPicture);
  EXPECT_EQ(shell_test::View(g->batteryStatusLine).text, kNoBattery);
  EXPECT_EQ(g->batteryMissingShown, 1);

  EXPECT_EQ(SwitchNoBatteryState(), 0);
  EXPECT_EQ(StatusLineWrites(), 1);
  EXPECT_EQ(ShownPictures(), kRed);
}

TEST_F(BatteryWindowTest, ABatteryBackTurnsThePicturesGreenAndClearsTheLine) {
  MakePictures();
  SetBattery(false);
  ASSERT_EQ(SwitchNoBatteryState(), -1);
  SetBattery(true);
  EXPECT_EQ(SwitchNoBatteryState(), 1);
  EXPECT_EQ(ShownPictures(), kGreen);
  EXPECT_EQ(g->modulePictures[ePict_Battery].picture, g->batteryGreenPicture);
  EXPECT_EQ(shell_test::View(g->batteryStatusLine).text, "");
  EXPECT_EQ(g->batteryMissingShown, 0);
  EXPECT_EQ(SwitchNoBatteryState(), 0);
}

TEST_F(BatteryWindowTest, AKeptStateSwitchesNothing) {
  const struct {
    const char *name;
    i32 missingShown;
    i32 resultCode;
    bool present;
  } cases[] = {
      {"a battery there", 0, 0, true},
      {"gone with a result already shown", 0, 3, false},
      {"still gone", 1, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MakePictures();
    g->batteryMissingShown = c.missingShown;
    g->batteryResultCode = c.resultCode;
    SetBattery(c.present);
    const Control picture = g->modulePictures[ePict_Battery].picture;
    EXPECT_EQ(SwitchNoBatteryState(), 0);
    EXPECT_EQ(ShownPictures(), kGreen);
    EXPECT_EQ(g->modulePictures[ePict_Battery].picture, picture);
    EXPECT_EQ(StatusLineWrites(), 0);
    EXPECT_EQ(g->batteryMissingShown, c.missingShown);
  }
}

TEST_F(BatteryWindowTest, ControlsNeverMadeAreNeverNamedToTheHost) {
  g->modulePictures[ePict_Battery].picture = 0;
  CountCallsOnNone();
  SetBattery(false);
  EXPECT_EQ(SwitchNoBatteryState(), -1);
  EXPECT_EQ(g->batteryMissingShown, 1);
  SetBattery(true);
  EXPECT_EQ(SwitchNoBatteryState(), 1);
  EXPECT_EQ(g->batteryMissingShown, 0);
  EXPECT_EQ(sCallsOnNone, 0);
  EXPECT_EQ(g->modulePictures[ePict_Battery].picture, 0u);
}

}  // namespace
