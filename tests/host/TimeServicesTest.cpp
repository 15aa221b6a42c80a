/*
 * Checks the emulator's date conversions, its virtual clock and its wakeup alarm. The conversion
 * tests need only the service table, while the clock and alarm tests first boot a minimal machine,
 * which starts the clock afresh. Virtual time moves as services are called, so the expected
 * readings are exact, and a boot with a time limit ends from inside the service call that would
 * pass it.
 */
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace {

using testing_support::BootTestMachine;
using testing_support::MinimalMachineFixture;
using testing_support::RunTestTool;
using testing_support::TestMachineOptions;

struct DateCase {
  DateTime time;
  u64 seconds;
};

// Known moments, leap days and century rules included.
const DateCase kDates[] = {
    {{1970, 1, 1, 0, 0, 0, 0, 0}, 0},
    {{1972, 2, 29, 0, 0, 0, 0, 0}, 68169600},
    {{2000, 2, 29, 12, 0, 0, 0, 0}, 951825600},
    {{2014, 1, 5, 9, 3, 7, 0, 0}, 1388912587},
    {{2016, 12, 31, 23, 59, 59, 0, 0}, 1483228799},
    {{2038, 1, 19, 3, 14, 8, 0, 0}, 2147483648ull},
    {{2100, 3, 1, 0, 0, 0, 0, 0}, 4107542400ull},
    {{9999, 12, 31, 23, 59, 59, 0, 0}, 253402300799ull},
    {{10000, 1, 1, 0, 0, 0, 0, 0}, 253402300800ull},
};

TEST(TimeServices, DateConversionsBothWays) {
  auto *t = emu::ServiceTable();
  for (const auto &c : kDates) {
    SCOPED_TRACE(emu::DateTimeText(c.time));
    EXPECT_EQ(t->DateTimeToSeconds(&c.time), c.seconds);
    DateTime out{};
    ASSERT_EQ(t->SecondsToDateTime(c.seconds, &out), 0);
    // Compared as text, so a mismatch prints both dates in readable form.
    EXPECT_EQ(emu::DateTimeText(out), emu::DateTimeText(c.time));
  }
}

TEST(TimeServices, InvalidDatesAndRanges) {
  auto *t = emu::ServiceTable();
  const DateTime bad[] = {
      {2014, 2, 29, 0, 0, 0, 0, 0},  // not a leap year
      {2100, 2, 29, 0, 0, 0, 0, 0},  // a century that is not
      {2014, 13, 1, 0, 0, 0, 0, 0}, {2014, 1, 0, 0, 0, 0, 0, 0},
      {2014, 1, 1, 24, 0, 0, 0, 0}, {1969, 12, 31, 23, 59, 59, 0, 0},
  };
  // Zero stands for a refused date, but it is also the right answer for 1970-01-01T00:00:00, so
  // the result alone cannot tell the two apart.
  for (const auto &time : bad) EXPECT_EQ(t->DateTimeToSeconds(&time), 0u);
  EXPECT_EQ(t->DateTimeToSeconds(nullptr), 0u);
  DateTime out{};
  EXPECT_EQ(t->SecondsToDateTime(2005949145599ull, &out), 0);
  EXPECT_EQ(emu::DateTimeText(out), "65535-12-31T23:59:59");
  // One second later would fall in the year 65536, which is refused.
  EXPECT_NE(t->SecondsToDateTime(2005949145600ull, &out), 0);
  EXPECT_NE(t->SecondsToDateTime(0, nullptr), 0);
  u64 seconds = 0;
  EXPECT_TRUE(emu::ParseDateTimeText("2014-01-05T09:03:07", &seconds));
  EXPECT_EQ(seconds, 1388912587u);
  for (const char *text :
       {"2014-01-05 09:03:07", "2014-02-30T00:00:00", "2014-01-05T09:03:07Z", ""})
    EXPECT_FALSE(emu::ParseDateTimeText(text, &seconds)) << text;
}

TEST(TimeServices, VirtualClockStepsOnReadsPumpsAndDelays) {
  BootTestMachine(MinimalMachineFixture(), {.withBundle = false});
  auto *t = emu::ServiceTable();
  const u64 start = 1388912587;
  EXPECT_EQ(t->GetCurrentTime(), start);
  EXPECT_EQ(emu::State().virtualMillis, emu::kClockStepMillis);
  // A loop spinning on the clock alone still gets to the next second.
  int reads = 1;
  while (t->GetCurrentTime() == start) ++reads;
  // With a step of 1 ms this is 999: the first read above plus 998 in the loop. The read that
  // reaches 1000 ms already returns the next second and is not counted.
  EXPECT_EQ(reads, int(1000 / emu::kClockStepMillis) - 1);
  u64 before = emu::State().virtualMillis;
  t->ProcessEvents();
  EXPECT_EQ(emu::State().virtualMillis, before + emu::kClockStepMillis);
  t->Delay(4000);
  // 1000 ms from the loop, one step from the pump and 4000 ms of delay make five whole seconds;
  // the odd step is dropped.
  EXPECT_EQ(emu::HostSeconds(), start + 5);
}

TEST(TimeServices, UntilEndsTheBootAtThatVirtualTime) {
  BootTestMachine(MinimalMachineFixture(), {.withBundle = false, .untilSeconds = 2.5});
  auto *t = emu::ServiceTable();
  int pumps = 0;
  emu::BootOutcome outcome = RunTestTool([&] {
    for (;;) {
      t->ProcessEvents();
      ++pumps;
    }
    // Not reached, since the loop can end only from inside ProcessEvents; it gives the lambda an
    // int result.
    return 0;
  });
  EXPECT_EQ(outcome.kind, "until");
  // pumps counts the calls that return, so the call that ends the boot is left out.
  EXPECT_EQ(pumps, 2500);
  EXPECT_DOUBLE_EQ(emu::State().virtualSeconds, 2.5);
  // A delay past the limit ends the boot too, at the limit.
  BootTestMachine(MinimalMachineFixture(), {.withBundle = false, .untilSeconds = 3});
  outcome = RunTestTool([&] { return t->Delay(10000); });
  EXPECT_EQ(outcome.kind, "until");
  EXPECT_DOUBLE_EQ(outcome.endSeconds, 3.0);
  ASSERT_EQ(testing_support::JournalOf("until").size(), 1u);
}

TEST(TimeServices, WakeupAlarmIsJournaled) {
  BootTestMachine(MinimalMachineFixture(), {.withBundle = false});
  auto *t = emu::ServiceTable();
  DateTime wake = {2014, 1, 5, 9, 13, 7, 0, 0};
  EXPECT_EQ(t->SetWakeupTime(1, &wake), 0);
  EXPECT_TRUE(emu::State().wakeupArmed);
  // 09:13:07 is ten minutes after the start, hence 600.
  EXPECT_EQ(emu::State().wakeupSeconds, 1388912587u + 600);
  EXPECT_EQ(t->SetWakeupTime(0, nullptr), 0);
  EXPECT_FALSE(emu::State().wakeupArmed);
  auto events = testing_support::JournalOf("wakeup");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["time"], "2014-01-05T09:13:07");
  EXPECT_EQ(events[1]["enable"], 0);
}

}  // namespace
