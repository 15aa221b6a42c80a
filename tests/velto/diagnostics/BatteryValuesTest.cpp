// The battery values derived from the property tables: presence, charge,
// full-charge capacity, cycles, the battery's own health report, charger
// state, the charge lock, and their texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "PackageTable.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// A 300-cycle board, the fixed-300 board, a charge-locked board and a board
// on no battery list.
constexpr char k300CycleBoard[] = "Vek-F67D647C";
constexpr char kFixed300Board[] = "Vek-E7F90B2D4C6A8E13";
constexpr char kLockedBoard[] = "Vek-94C1A0E37B25D6F8";
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

// A battery entry as a read leaves it: null is not valid.
struct Value {
  BatteryPropertyIndex index;
  const char *text;
};

// Tests skip reading a device by writing property texts straight into the shared record g, then
// call the functions that derive values from it. Some answers are remembered in that record, so
// cases that change the board or the charge lock call Fresh again instead of only replacing texts.
class BatteryValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(kOtherBoard); }
  void TearDown() override { testing_support::FreeToolState(); }

  // A fresh state record on this board with named, unread tables.
  static void Fresh(const char *board) {
    // The order matters: the new record has to exist before g is written to, and everything
    // written to g earlier, the remembered charge lock answer included, does not carry over.
    // Settings a case needs in g must therefore come after this call.
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    InitSharedGlobals();
    std::strcpy(g->boardId, board);
    // The length is held apart from the text and the board lists are matched over it, so the two
    // must change together. "Vek-F67D647C" gives 12.
    g->boardIdLength = u16(std::strlen(board));
    g->logCaptureMode = 1;
    InitializeBatteryData();
  }

  // A null text clears both the valid flag and the old text, so a missing entry differs from a
  // present one that holds no number. strcpy does not check the size, so the text has to fit the
  // entry's value.
  static void Set(BatteryPropertyIndex index, const char *text) {
    PropertyEntry *entry = &g->batteryProperties[index];
    entry->valid = text != nullptr;
    std::strcpy(entry->value, text ? text : "");
  }
  // Entries not named in the list keep what an earlier case left there. A loop without Fresh must
  // name every entry its result depends on, with null for the missing ones.
  static void Set(const std::vector<Value> &values) {
    for (const Value &v : values) Set(v.index, v.text);
  }
  static void SetAdapter(AdapterPropertyIndex index, const char *text) {
    PropertyEntry *entry = &g->adapterProperties[index];
    entry->valid = text != nullptr;
    std::strcpy(entry->value, text ? text : "");
  }

  // Each line keeps its newline, so a comparison also proves how the line ends. An empty capture
  // gives an empty vector.
  static std::vector<std::string> LoggedLines() {
    std::vector<std::string> lines;
    const std::string text(g->capturedLogText, g->capturedLogLength);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      // Text after the last newline still becomes a line. For "a\nbc" the second pass starts at 2,
      // finds no newline and takes end as 3, which yields "bc" and moves start to 4, ending the
      // loop.
      if (end == std::string::npos) end = text.size() - 1;
      lines.push_back(text.substr(start, end - start + 1));
      start = end + 1;
    }
    return lines;
  }

  static std::string Text(void (*writer)(char *)) {
    char out[256];
    // The filler makes a writer that leaves the buffer untouched or stops short of its terminator
    // fail the comparison instead of passing on leftover zeros. A writer has these 256 bytes to
    // fill, terminator included.
    std::memset(out, 'x', sizeof out);
    writer(out);
    return out;
  }
};

// Besides the reserve, either the charge state or the max capacity must be present. A charge state
// of "FALSE" counts, since its presence matters and not its value. The 30-digit reserve must still
// count as large and not wrap to something small.
TEST_F(BatteryValuesTest, ABatteryNeedsAReserveAbove100) {
  struct Case {
    const char *name;
    const char *charging, *maxCapacity, *reserve;
    u8 exists;
  } const cases[] = {
      {"reserve 100", nullptr, "5000", "100", 0},
      {"reserve 101", nullptr, "5000", "101", 1},
      {"charge state and reserve 101", "FALSE", nullptr, "101", 1},
      {"neither charge state nor max capacity", nullptr, nullptr, "200", 0},
      {"no reserve", "TRUE", "5000", nullptr, 0},
      {"reserve of 30 digits", nullptr, "5000", "999999999999999999999999999999", 1},
  };
  for (const Case &c : cases) {
    Set({{kBatteryCharging, c.charging},
         {kBatteryMaxCapacity, c.maxCapacity},
         {kBatteryReserve, c.reserve}});
    EXPECT_EQ(BatteryExists(), c.exists) << c.name;
  }
}

// The value is capacity * 1000 / max capacity, cut and not rounded: 4999 * 1000 / 5000 is 999.8,
// so 999 and "99.9%". At or above 1000 the text says "100%" only if the charge state is known to
// be not charging; otherwise it stays at "99.99%", even for 1008. A missing, negative or
// non-numeric capacity, or a max capacity of 0, gives -1 and "n/a".
TEST_F(BatteryValuesTest, TheChargeShowsInTenthsOfAPercent) {
  struct Case {
    const char *name;
    const char *board;
    const char *maxCapacity, *capacity, *charging, *chargeDisabled;
    i32 perMille;
    const char *text;
  } const cases[] = {
      {"4999 of 5000", kOtherBoard, "5000", "4999", "FALSE", nullptr, 999, "99.9%"},
      {"full while charging", kOtherBoard, "5000", "5000", "TRUE", nullptr, 1000, "99.99%"},
      {"full, charge state missing", kOtherBoard, "5000", "5000", nullptr, nullptr, 1000, "99.99%"},
      {"full while not charging", kOtherBoard, "5000", "5000", "FALSE", nullptr, 1000, "100%"},
      {"above full while charging", kOtherBoard, "5000", "5040", "TRUE", nullptr, 1008, "99.99%"},
      {"a twentieth", kOtherBoard, "5000", "250", "TRUE", nullptr, 50, "5%"},
      {"max capacity 0", kOtherBoard, "0", "250", "TRUE", nullptr, -1, "n/a"},
      {"capacity missing", kOtherBoard, "5000", nullptr, "TRUE", nullptr, -1, "n/a"},
      {"negative capacity", kOtherBoard, "5000", "-15", "FALSE", nullptr, -1, "n/a"},
      {"more negative capacity", kOtherBoard, "5000", "-75", "FALSE", nullptr, -1, "n/a"},
      {"negative max capacity", kOtherBoard, "-5000", "250", "FALSE", nullptr, -1, "n/a"},
      {"capacity without a number", kOtherBoard, "5000", "none", "FALSE", nullptr, -1, "n/a"},
      {"locked at 3%", kLockedBoard, "5000", "150", "FALSE", "TRUE", 30, "3% (Locked)"},
      {"locked at 4%", kLockedBoard, "5000", "200", "FALSE", "TRUE", 40, "4%"},
      {"not locked at 3%", kLockedBoard, "5000", "150", "FALSE", "FALSE", 30, "3%"},
      {"lock state on another board", kOtherBoard, "5000", "150", "FALSE", "TRUE", 30, "3%"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new record is needed for each case, because the lock answer found for one case would
    // otherwise be kept for the next.
    Fresh(c.board);
    Set({{kBatteryMaxCapacity, c.maxCapacity},
         {kBatteryCapacity, c.capacity},
         {kBatteryCharging, c.charging},
         {kBatteryChargeDisabled, c.chargeDisabled}});
    EXPECT_EQ(GetPercentageFull(), c.perMille);
    EXPECT_EQ(Text(GetPercentFullString), c.text);
  }
}

// Results are hundredths of a percent. The older formula is max / (design - reserve): 4000 / 4800
// gives 8333. The newer one is (max + reserve) / design: 4200 / 5000 gives 8400. A zero divisor or
// an unusable input gives -1, a result of 12000 or more gives -2, and a negative ratio is raised
// to 0, as with a design of 100 and a reserve of 200.
TEST_F(BatteryValuesTest, TheFullChargeCapacityIsMeasuredAgainstTheDesign) {
  struct Case {
    const char *name;
    u32 newerOs;
    const char *maxCapacity, *design, *reserve;
    i32 percentage;
    const char *text;
  } const cases[] = {
      {"older formula", 0, "4000", "5000", "200", 8333, "83.33%"},
      {"newer formula", 1, "4000", "5000", "200", 8400, "84%"},
      {"119.99%", 0, "11999", "10200", "200", 11999, "119.99%"},
      {"120%", 0, "12000", "10200", "200", -2, "n/a"},
      {"design equal to reserve", 0, "4000", "200", "200", -1, "n/a"},
      {"design 0 in the newer formula", 1, "4000", "0", "200", -1, "n/a"},
      {"reserve above design", 0, "4000", "100", "200", 0, "0%"},
      {"max capacity missing", 0, nullptr, "5000", "200", -1, "n/a"},
      {"design missing", 0, "4000", nullptr, "200", -1, "n/a"},
      {"reserve missing", 0, "4000", "5000", nullptr, -1, "n/a"},
      {"negative max capacity", 0, "-4000", "5000", "200", -1, "n/a"},
      {"negative design", 0, "4000", "-5000", "200", -1, "n/a"},
      {"design without a number", 0, "4000", "n/a", "200", -1, "n/a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(kOtherBoard);
    // This picks the formula and has to follow Fresh, which replaces the record it is stored in.
    g->hasOsAfter1082 = c.newerOs;
    Set({{kBatteryMaxCapacity, c.maxCapacity},
         {kBatteryDesignCapacity, c.design},
         {kBatteryReserve, c.reserve}});
    EXPECT_EQ(GetFCCPercentage(), c.percentage);
    EXPECT_EQ(Text(GetFCCPercentageStrValue), c.text);
  }
}

// CalcFCCPercentage returns the bare ratio: the floor at 0 and the -2 for 120% belong to
// GetFCCPercentage. 2000000000 * 10000 / (3 - 1) is 10^13, far beyond i32, so it is held to
// 2147483647; with a divisor of 1 - 3 it is held to the lowest i32. Only a zero divisor gives -1.
TEST_F(BatteryValuesTest, TheRatioIsCountedIn64BitsAndHeldToI32) {
  struct Case {
    const char *name;
    u32 newerOs;
    i32 maxCapacity, design, reserve;
    i32 percentage;
  } const cases[] = {
      {"older formula", 0, 4000, 5000, 200, 8333},
      {"newer formula", 1, 4000, 5000, 200, 8400},
      {"zero divisor, older formula", 0, 4000, 200, 200, -1},
      {"zero divisor, newer formula", 1, 4000, 0, 200, -1},
      {"product above i32", 0, 2000000000, 3, 1, 2147483647},
      {"sum above i32", 1, 2147483647, 1, 2147483647, 2147483647},
      {"below i32", 0, 2000000000, 1, 3, -2147483647 - 1},
  };
  for (const Case &c : cases) {
    g->hasOsAfter1082 = c.newerOs;
    EXPECT_EQ(CalcFCCPercentage(c.maxCapacity, c.design, c.reserve), c.percentage) << c.name;
  }
}

TEST_F(BatteryValuesTest, ARatioFailureIsLoggedOncePerCapacities) {
  // The log row is padded with 24 tabs after the last value, and LoggedLines keeps the newline, so
  // both belong to the expected text.
  const std::string tail = std::string(24, '\t') + "\n";
  const std::string first =
      "DATA\tBattery\t\tBattery\tRatio Failure\tMaxCap_mA\t12000\tDesignCapacity_Unit_mA\t10200"
      "\tUnit_Int\t200" +
      tail;
  const std::string second =
      "DATA\tBattery\t\tBattery\tRatio Failure\tMaxCap_mA\t12500\tDesignCapacity_Unit_mA\t10200"
      "\tUnit_Int\t200" +
      tail;
  // 11999 over 10200 - 200 is 119.99%, just under the limit, so nothing may be logged yet.
  Set({{kBatteryMaxCapacity, "11999"},
       {kBatteryDesignCapacity, "10200"},
       {kBatteryReserve, "200"}});
  EXPECT_EQ(GetFCCPercentage(), 11999);
  EXPECT_TRUE(LoggedLines().empty());
  Set(kBatteryMaxCapacity, "12000");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetFCCPercentage(), -2);
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{first}));
  // Only the latest failing triple is remembered, not a set of them. Going from 12000 to 12500 and
  // back therefore logs three rows, while repeating 12000 logs one. All steps share one record,
  // since Fresh would lose that memory.
  Set(kBatteryMaxCapacity, "12500");
  EXPECT_EQ(GetFCCPercentage(), -2);
  Set(kBatteryMaxCapacity, "12000");
  EXPECT_EQ(GetFCCPercentage(), -2);
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{first, second, first}))
      << "a new triple is logged, and the old one again after it";
}

// The expected values follow (max + reserve) / design: (5800 + 200) / 5000 is exactly 120% and no
// error, while 5806 gives 120.12% and is one. Here the limit itself passes, unlike in
// GetFCCPercentage, where 120% already gives -2. Missing or negative inputs report 0, not -1, so 0
// does not prove that the capacities were readable.
TEST_F(BatteryValuesTest, PercentFullErrorIsAFullChargeAbove120PercentOfDesign) {
  struct Case {
    const char *name;
    const char *maxCapacity, *design, *reserve;
    i32 error;
  } const cases[] = {
      {"at 120%", "5800", "5000", "200", 0},
      {"above 120%", "5806", "5000", "200", 1},
      {"max capacity missing", nullptr, "5000", "200", 0},
      {"design missing", "5806", nullptr, "200", 0},
      {"reserve missing", "9000", "5000", nullptr, 0},
      {"negative design", "5806", "-5000", "200", 0},
  };
  for (const Case &c : cases) {
    Set({{kBatteryMaxCapacity, c.maxCapacity},
         {kBatteryDesignCapacity, c.design},
         {kBatteryReserve, c.reserve}});
    EXPECT_EQ(PercentFullError(), c.error) << c.name;
  }
}

// GetDesignCycleCount applies the board rules: 300 replaces an unreadable count on the 300-cycle
// board, and overrides even a readable 1000 on the fixed-300 board. GetBatteryFound gives the
// entry's own number, or -1, without those rules. Cycles equal to the design count already count
// as consumed. A leading space makes a cycle count unreadable, though capacities accept one.
TEST_F(BatteryValuesTest, CyclesAreCountedAgainstTheDesignCycleCount) {
  struct Case {
    const char *name;
    const char *board;
    const char *cycles, *design;
    i32 designCount, found;
    const char *text;
    i32 consumed;
  } const cases[] = {
      {"below design", kOtherBoard, "999", "1000", 1000, 1000, "999", 0},
      {"equal to design", kOtherBoard, "1000", "1000", 1000, 1000, "1000", 1},
      {"above design", kOtherBoard, "1001", "1000", 1000, 1000, "1001", 1},
      {"no leading digit on a 300-cycle board", k300CycleBoard, "300", "unknown", 300, -1, "300",
       1},
      {"no leading digit on another board", kOtherBoard, "300", "unknown", -1, -1, "n/a", -1},
      {"the fixed-300 board", kFixed300Board, "299", "1000", 300, 1000, "299", 0},
      {"design missing", kOtherBoard, "12", nullptr, -1, -1, "n/a", -1},
      {"cycles missing", kOtherBoard, nullptr, "1000", 1000, 1000, "n/a", -1},
      {"cycles without a leading digit", kOtherBoard, " 12", "1000", 1000, 1000, "n/a", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.board);
    Set({{kBatteryCycleCount, c.cycles}, {kBatteryDesignCycleCount, c.design}});
    EXPECT_EQ(GetDesignCycleCount(), c.designCount);
    EXPECT_EQ(GetBatteryFound(), c.found);
    // GetCycleCountStrValue both writes the text and returns whether the design count is reached,
    // so the Text helper, which takes a writer without a result, cannot be used. An unknown design
    // count gives "n/a" and -1 even when the cycles are known.
    char out[256];
    EXPECT_EQ(GetCycleCountStrValue(out), c.consumed);
    EXPECT_STREQ(out, c.text);
  }
}

// The two entries treat unclear text in opposite ways: an error condition of "unknown" passes as
// good, a failure status of "unknown" counts as bad. Missing entries count as good. A bad error
// condition settles the answer, whatever the failure status says.
TEST_F(BatteryValuesTest, TheBatteryJudgesItselfByItsErrorConditionAndFailureStatus) {
  struct Case {
    const char *name;
    const char *error, *failure;
    u8 good;
  } const cases[] = {
      {"error 0x0", "0x0", nullptr, 1},
      {"error 0x and zeros", "0x0000", nullptr, 1},
      {"No Error", "No Error", nullptr, 1},
      {"error TRUE", "TRUE", nullptr, 0},
      {"error a code", "0x0400", nullptr, 0},
      {"error neither true nor false", "unknown", nullptr, 1},
      {"error missing", nullptr, nullptr, 1},
      {"failure status false", nullptr, "0x0", 1},
      {"failure status neither", nullptr, "unknown", 0},
      {"a bad error condition leaves the failure status unread", "TRUE", "0x0", 0},
  };
  for (const Case &c : cases) {
    Set({{kBatteryErrorCondition, c.error}, {kBatteryPermanentFailure, c.failure}});
    EXPECT_EQ(GetBatterySelfInfo(), c.good) << c.name;
  }
}

// The scripted reads are used up in order: GetBatteryProperties takes the first,
// GetBatterySelfInfo asks for the second, and the entry then holds the second result. A failed
// second read empties the entry and marks it not valid, yet the battery is still judged bad; only
// a second read that says false clears it.
TEST_F(BatteryValuesTest, AFailureStatusIsBelievedOnlyWhenASecondReadSaysSoToo) {
  struct Case {
    const char *name;
    Json failure;
    u8 good;
    u8 valid;
    const char *value;
  } const cases[] = {
      {"true, then false", {{"reads", {"TRUE", "0x0"}}}, 1, 1, "0x0"},
      {"true twice", {{"reads", {"TRUE", "TRUE"}}}, 0, 1, "TRUE"},
      {"true, then a failed read", {{"reads", {"TRUE", {{"status", "0x80000003"}}}}}, 0, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["devices"] =
        Json::array({{{"class", "Battery"}, {"properties", {{"pfstatus", c.failure}}}}});
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    // The record is renewed after the machine is booted and before the device list and battery
    // node are stored in it. It also names the battery table that GetBatteryProperties then fills.
    Fresh(kOtherBoard);
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    ASSERT_EQ(gCoreFunction->GetDeviceAt(g->deviceList, 0, &g->batteryNode), 0);
    GetBatteryProperties();
    // This pins down that the first read delivered "TRUE", so any change seen below comes from the
    // second read.
    ASSERT_STREQ(g->batteryProperties[kBatteryPermanentFailure].value, "TRUE");
    EXPECT_EQ(GetBatterySelfInfo(), c.good);
    EXPECT_EQ(g->batteryProperties[kBatteryPermanentFailure].valid, c.valid);
    EXPECT_STREQ(g->batteryProperties[kBatteryPermanentFailure].value, c.value);
  }
}

// The remembered answer also covers a missing entry: if nothing is there at the first call, the
// answer stays 0 even when "TRUE" appears later. Off the locked boards the entry has no effect.
TEST_F(BatteryValuesTest, TheChargeLockIsReadOnceOnTheLockedBoards) {
  struct Case {
    const char *name;
    const char *board;
    const char *first, *later;
    i32 answer;
  } const cases[] = {
      {"locked", kLockedBoard, "TRUE", "FALSE", 1},
      {"not locked", kLockedBoard, "FALSE", "TRUE", 0},
      {"missing at the first call", kLockedBoard, nullptr, "TRUE", 0},
      {"another board", kOtherBoard, "TRUE", "TRUE", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.board);
    Set(kBatteryChargeDisabled, c.first);
    EXPECT_EQ(IsChargingDisabled(), c.answer);
    Set(kBatteryChargeDisabled, c.later);
    EXPECT_EQ(IsChargingDisabled(), c.answer) << "the first answer is kept";
  }
}

// Only "TRUE" counts as charging; any other present text, such as "NO", reads as "FALSE". A full
// battery with the charger connected gives "(Not needed)", and this wins over "(Locked)" when both
// apply. Without the charger a full battery gets no reason.
TEST_F(BatteryValuesTest, TheChargingTextTellsWhyTheBatteryIsNotCharging) {
  struct Case {
    const char *name;
    const char *board;
    const char *charging, *fullyCharged, *connected, *chargeDisabled;
    const char *text;
  } const cases[] = {
      {"charge state missing", kOtherBoard, nullptr, "TRUE", "TRUE", nullptr, "n/a"},
      {"charging", kOtherBoard, "TRUE", "FALSE", "TRUE", nullptr, "TRUE"},
      {"full on the charger", kOtherBoard, "FALSE", "TRUE", "TRUE", nullptr, "FALSE (Not needed)"},
      {"full off the charger", kOtherBoard, "FALSE", "TRUE", "FALSE", nullptr, "FALSE"},
      {"locked", kLockedBoard, "FALSE", "FALSE", "TRUE", "TRUE", "FALSE (Locked)"},
      {"full and locked", kLockedBoard, "FALSE", "TRUE", "TRUE", "TRUE", "FALSE (Not needed)"},
      {"not locked", kLockedBoard, "FALSE", "FALSE", "TRUE", "FALSE", "FALSE"},
      {"any other text", kOtherBoard, "NO", "FALSE", "TRUE", nullptr, "FALSE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.board);
    Set({{kBatteryCharging, c.charging},
         {kBatteryFullyCharged, c.fullyCharged},
         {kBatteryChargeDisabled, c.chargeDisabled}});
    SetAdapter(kAdapterChargerConnected, c.connected);
    EXPECT_EQ(Text(GetBatteryChargingString), c.text);
  }
}

// One text is put in every entry, so each function is tried on texts meant for the others. Flags
// give -1 when missing, 1 for exactly "TRUE" and 0 for anything else, even a number. Currents give
// 0 for both missing and non-numeric text, so a caller cannot tell these from a real 0. Oversized
// numbers stop at the i32 limit.
TEST_F(BatteryValuesTest, FlagsAndCurrentsReadTheirEntries) {
  struct Case {
    const char *name;
    const char *text;
    i32 flag;
    i32 current;
  } const cases[] = {
      {"missing", nullptr, -1, 0},
      {"TRUE", "TRUE", 1, 0},
      {"FALSE", "FALSE", 0, 0},
      {"lower-case true", "true", 0, 0},
      {"a negative current", "-1500", 0, -1500},
      {"a current of 30 digits", "-999999999999999999999999999999", 0, -2147483647 - 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Set({{kBatteryFullyCharged, c.text},
         {kBatteryCharging, c.text},
         {kBatteryAmperage, c.text},
         {kBatteryRealCurrent, c.text}});
    SetAdapter(kAdapterChargerConnected, c.text);
    EXPECT_EQ(GetFullyChargedBit(), c.flag);
    EXPECT_EQ(ChargerCharging(), c.flag);
    EXPECT_EQ(ChargerConnected(), c.flag);
    EXPECT_EQ(GetInstantCurrent(), c.current);
    EXPECT_EQ(GetRealTimeCurrent(), c.current);
  }
}

// The connection is decisive: "FALSE" gives 0 even with watts and serial present, and a missing
// connection gives -1. Once connected, lacking either of the two also gives -1, not 0.
TEST_F(BatteryValuesTest, AChargerHasAnIdWithItsWattsAndSerial) {
  struct Case {
    const char *name;
    const char *connected, *watts, *serial;
    i32 id;
  } const cases[] = {
      {"connected with both", "TRUE", "85", "A1", 1},
      {"connected without a serial", "TRUE", "85", nullptr, -1},
      {"connected without watts", "TRUE", nullptr, "A1", -1},
      {"not connected", "FALSE", "85", "A1", 0},
      {"connection missing", nullptr, "85", "A1", -1},
  };
  for (const Case &c : cases) {
    SetAdapter(kAdapterChargerConnected, c.connected);
    SetAdapter(kAdapterWatt, c.watts);
    SetAdapter(kAdapterSerial, c.serial);
    EXPECT_EQ(ChargerHasID(), c.id) << c.name;
  }
}

// Leading spaces, a plus sign and trailing text are accepted, so "5400mAh" reads as 5400, and too
// many digits stop at 2147483647. 0 is a real capacity and stays apart from the -1 for missing; a
// negative number is folded into that -1.
TEST_F(BatteryValuesTest, CapacitiesAreMissingWhenTheyHoldNoNumberOrANegativeOne) {
  struct Case {
    const char *text;
    i32 capacity;
  } const cases[] = {
      {nullptr, -1},   {"5400", 5400},    {"  5400", 5400},
      {"+5400", 5400}, {"-3", -1},        {"none", -1},
      {"0", 0},        {"5400mAh", 5400}, {"999999999999999999999999999999", 2147483647},
  };
  for (const Case &c : cases) {
    Set({{kBatteryMaxCapacity, c.text}, {kBatteryCapacity, c.text}});
    const char *name = c.text ? c.text : "missing";
    EXPECT_EQ(GetMaxCapacity(), c.capacity) << name;
    EXPECT_EQ(GetCapacity(), c.capacity) << name;
  }
}

// Comparing over the machine's own length lets a shortened ID match a longer list entry: the 12
// characters of "Vek-E7F90B2D" match the 20-character board. A length of 0 would match every entry
// that way, so the empty ID is checked to be on neither list.
TEST_F(BatteryValuesTest, TheCycleBoardListsMatchOverTheMachinesBoardLength) {
  struct Case {
    const char *board;
    u8 cycles300, fixed300;
  } const cases[] = {
      {k300CycleBoard, 1, 0}, {kFixed300Board, 0, 1},
      {"Vek-E7F90B2D", 0, 1},  // the twelve characters that begin the fixed-300 board
      {kOtherBoard, 0, 0},    {"", 0, 0},
  };
  for (const Case &c : cases) {
    Fresh(c.board);
    EXPECT_EQ(is300CycleMachine(), c.cycles300) << c.board;
    EXPECT_EQ(isQz9_Machine(), c.fixed300) << c.board;
  }
}

}  // namespace
