// The main loop's rules: which live view a tick refreshes, how the keyboard
// backlight blinks, and how often the clock is read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace {

// One call the tool made through the replaced CallDriver entry. The entry's fourth argument is not
// kept, so no test can check it.
struct DriverCall {
  u32 driver;
  std::string function;
  i64 value;
};

// These three are globals because the service table entries are lambdas without captures, which
// cannot reach the fixture's members. SetUp resets them for each test.
std::vector<DriverCall> gDriverCalls;
u64 gClock;
int gClockReads;

class MainLoopTest : public ::testing::Test {
 protected:
  // Works on a copy of the emulator's table, so the replaced entries do not leak into the
  // emulator's own. The recorded calls and the clock are reset after NewToolState, so nothing done
  // while building the state counts in a test.
  void SetUp() override {
    table_ = *emu::ServiceTable();
    table_.CallDriver = [](u32 driver, const char *function, i64 value, u32) -> i32 {
      gDriverCalls.push_back({driver, function, value});
      return 0;
    };
    table_.GetCurrentTime = []() -> u64 {
      ++gClockReads;
      return gClock;
    };
    table_.ProcessEvents = []() -> i32 { return 0; };
    gCoreFunction = &table_;
    testing_support::NewToolState();
    gDriverCalls.clear();
    gClock = 1000;
    gClockReads = 0;
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Runs passes until the clock has been read `seconds` more times, one
  // second later each time.
  void RunSeconds(MainLoopState *loop, int seconds) {
    // One block of kClockReadPasses passes holds one clock read, so each second moved gives one
    // tick. This needs the loop to start a block, as it does right after MainLoopBegin.
    for (int s = 0; s < seconds; ++s) {
      ++gClock;
      for (int i = 0; i < kClockReadPasses; ++i) MainLoopPass(loop);
    }
  }

  // Keeps the order of the calls, so the result is the on/off sequence; calls to other drivers or
  // functions are left out.
  std::vector<i64> BacklightValues() const {
    std::vector<i64> values;
    for (const auto &call : gDriverCalls)
      if (call.driver == kDriverKeyboard && call.function == "set_kb_bklt")
        values.push_back(call.value);
    return values;
  }

  HostServiceTable table_;
};

// The first five rows close one view after another, which proves the order fan, battery, sensor,
// adapter, portable adapter lines. The rest vary wattage and model once all four details are
// closed: FolvaneR9,1 gives no view, yet FolvaneRix2,1 does, so sharing the start "FolvaneR"
// decides nothing.
TEST_F(MainLoopTest, RefreshesTheFirstOpenLiveViewOnly) {
  struct Case {
    bool fan, battery, sensor, adapter;
    const char *model;
    bool adapterWattageValue;
    LiveView expected;
  } const cases[] = {
      {true, true, true, true, "FolvaneAir3,1", true, eLiveView_Fan},
      {false, true, true, true, "FolvaneAir3,1", true, eLiveView_Battery},
      {false, false, true, true, "FolvaneAir3,1", true, eLiveView_Sensor},
      {false, false, false, true, "FolvaneAir3,1", true, eLiveView_Adapter},
      {false, false, false, false, "FolvaneAir3,1", true, eLiveView_PortableAdapterLines},
      {false, false, false, false, "FolvaneAir3,1", false, eLiveView_None},
      {false, false, false, false, "FolvaneR9,1", true, eLiveView_None},
      {false, false, false, false, "FolvaneRix2,1", true, eLiveView_PortableAdapterLines},
      {false, false, false, false, "Kova12,1", true, eLiveView_None},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.model);
    // A new state for each row, or the open flags of the row before would still be set.
    testing_support::NewToolState();
    g->modulePictures[ePict_FanMotor].detailOpen = c.fan;
    g->modulePictures[ePict_Battery].detailOpen = c.battery;
    g->modulePictures[ePict_Sensor].detailOpen = c.sensor;
    g->modulePictures[ePict_Adapter].detailOpen = c.adapter;
    std::strcpy(g->systemModel, c.model);
    g->adapterWattageValue = c.adapterWattageValue ? 77 : 0;
    MainLoopState loop;
    MainLoopBegin(&loop);
    // Calls the tick directly, without passes. The clock stands at 1000, so nextTick becomes 1001.
    EXPECT_EQ(MainLoopTick(&loop), c.expected);
    EXPECT_EQ(loop.nextTick, loop.lastClock + 1);
  }
}

TEST_F(MainLoopTest, TicksAtMostOncePerThousandPassesAndSecond) {
  MainLoopState loop;
  MainLoopBegin(&loop);
  EXPECT_EQ(gClockReads, 1);
  for (int i = 0; i < kClockReadPasses - 1; ++i) MainLoopPass(&loop);
  EXPECT_EQ(gClockReads, 1);
  MainLoopPass(&loop);
  EXPECT_EQ(gClockReads, 2);
  // The clock did not move: no tick, the next tick time stays.
  EXPECT_EQ(loop.nextTick, 1001u);
  RunSeconds(&loop, 1);
  EXPECT_EQ(loop.nextTick, 1002u);
}

TEST_F(MainLoopTest, PassesClearTheMessageCounters) {
  MainLoopState loop;
  MainLoopBegin(&loop);
  g->runMessageCount = 2000;
  g->probeMessageCount = 5;
  // The first pass after MainLoopBegin reads no clock, so the counters are cleared by every pass,
  // not by a tick.
  MainLoopPass(&loop);
  EXPECT_EQ(g->runMessageCount, 0u);
  EXPECT_EQ(g->probeMessageCount, 0u);
}

// Nine ticks toggle at 3, 6 and 9, starting with on: 1, 0, 1. The light is then on, so the three
// ticks after the failure give 0, 1, 0.
TEST_F(MainLoopTest, BacklightTogglesEveryThirdTickAndEveryTickAfterAFailure) {
  g->backlitKeyboardCount = 1;
  MainLoopState loop;
  MainLoopBegin(&loop);
  RunSeconds(&loop, 9);
  EXPECT_EQ(BacklightValues(), (std::vector<i64>{1, 0, 1}));
  g->failureSeen = 1;
  gDriverCalls.clear();
  RunSeconds(&loop, 3);
  EXPECT_EQ(BacklightValues(), (std::vector<i64>{0, 1, 0}));
}

// With the count at 2 and the period now 1, a test for equality would never match again. The
// toggle must come on the very next tick, giving 1, 0, 1.
TEST_F(MainLoopTest, AFailureSeenMidPeriodKeepsTheBacklightBlinking) {
  g->backlitKeyboardCount = 1;
  MainLoopState loop;
  MainLoopBegin(&loop);
  RunSeconds(&loop, 2);  // the count stands at 2, past the failure period of 1
  EXPECT_TRUE(BacklightValues().empty());
  g->failureSeen = 1;
  RunSeconds(&loop, 3);
  EXPECT_EQ(BacklightValues(), (std::vector<i64>{1, 0, 1}));
}

TEST_F(MainLoopTest, NoBacklightCallsWithoutABacklitKeyboard) {
  MainLoopState loop;
  MainLoopBegin(&loop);
  RunSeconds(&loop, 6);
  // Checks the unfiltered list: six ticks make no driver call at all, and the blink count does not
  // move either.
  EXPECT_TRUE(gDriverCalls.empty());
  EXPECT_EQ(loop.blinkCount, 0);
}

// Uses no fixture, so it sets up the emulator host and frees the state itself. Entries from the
// start, middle and end are sampled because a missing or extra entry would shift those behind it.
TEST(VeltoGlobals, TablesInIndexOrder) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  InitVelto_Globals();
  EXPECT_STREQ(g->modulePictureTemplates[0], "Velto.dmod\\Contents\\Resources\\USBInput_%s%s.bmp");
  EXPECT_STREQ(g->modulePictureTemplates[15], "Velto.dmod\\Contents\\Resources\\camerad_%s%s.bmp");
  EXPECT_STREQ(g->modulePictureTemplates[23], "Velto.dmod\\Contents\\Resources\\SDCard_%s%s.bmp");
  EXPECT_STREQ(g->moduleNames[0], "Orlim USB Input Devices");
  EXPECT_STREQ(g->moduleNames[13], "Fan (motor)");
  EXPECT_STREQ(g->moduleNames[26], "Firmware Specifications");
  testing_support::FreeToolState();
}

}  // namespace
