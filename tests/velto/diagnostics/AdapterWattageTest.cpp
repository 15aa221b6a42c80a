// The adapter against the portable's wattage class and connector generation:
// the mismatch types, the adapter's description, the connector test, the
// adapter's texts and the battery's year.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AdapterWattage.h"
#include "BatteryProperties.h"
#include "ModuleDriverSupport.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;
using testing_support::SetMachineIds;

// Boards: on no list; the 85 W list (also a second-generation connector
// board); the 85 W exclusion list; both 85 W lists; the 45 W list; second-
// generation connector boards of each wattage class.
constexpr char kNeutralBoard[] = "Vek-0123456789ABCDEF";
constexpr char k85WattBoard[] = "Vek-C4E80A37";
constexpr char kExcludedBoard[] = "Vek-6C1E3A5B";
constexpr char kBothListsBoard[] = "Vek-BF4C74B9";
constexpr char k45WattBoard[] = "Vek-DC6EBD718B8C764D";
constexpr char kConnector85Board[] = "Vek-94C1A0E37B25D6F8";
constexpr char kConnector60Board[] = "Vek-91D3F6A2";
constexpr char kConnector45Board[] = "Vek-2A4C6E80";

constexpr char kSerial[] = "C04112345ABC";

// The adapter as the host reports it: null leaves a property out.
struct AdapterFixture {
  // The defaults are a connected 85 W adapter with a second-generation connector, so a row names
  // only the property it changes.
  const char *watt = "85";
  const char *revision = "0x1";
  const char *serial = kSerial;
  const char *charger = "TRUE";
};

class AdapterWattageTest : public ::testing::Test {
 protected:
  // Runs once per test, after all rows of its table, and also when an assertion ended the test
  // early.
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a portable of this model and board with this adapter and a
  // manufacture date (null: none), and reads both tables.
  static void Boot(const char *model, const char *board, const AdapterFixture &a = {},
                   const char *manufactured = nullptr) {
    // A null field adds no key at all, which is not the same as a negative value: without the
    // charger property the description is "n/a", with "FALSE" it is "FALSE".
    Json adapter = Json::object();
    if (a.watt) adapter["ac-adapter-watt"] = a.watt;
    if (a.revision) adapter["ac-adapter-rev"] = a.revision;
    if (a.serial) adapter["ac-adapter-serial"] = a.serial;
    if (a.charger) adapter["is-charger-connected"] = a.charger;
    Json battery = {{"max-capacity", "5000"}, {"reserve", "200"}};
    if (manufactured) battery["manufacture-date"] = manufactured;
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    fixture["devices"] =
        Json::array({{{"class", "Battery"}, {"id", "Battery"}, {"properties", battery}},
                     {{"class", "ACAdapterPort"}, {"id", "Adapter"}, {"properties", adapter}}});
    // The state has to exist before the lines below, which write the device list and the nodes
    // into g.
    testing_support::BootFreshState(fixture, false);
    SetMachineIds(model, board);
    g->deviceList = gCoreFunction->CreateDeviceList();
    // A failed probe returns from Boot here, before any node is looked up.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    // DeviceWithId walks g->deviceList, so both lookups must follow the probe that fills it.
    g->batteryNode = testing_support::DeviceWithId("Battery");
    g->adapterNode = testing_support::DeviceWithId("Adapter");
    InitializeBatteryData();
    GetBatteryProperties();
    GetAdapterProperties();
  }
};

// The rows fix the order of the rules. The exclusion list beats both the 85 W prefix and the 85 W
// list, and the 85 W list beats the 45 W prefix. An excluded board only loses the 85 W class: with
// a 45 W model prefix it is still a 45 W system, otherwise it counts as 60 W.
TEST_F(AdapterWattageTest, TheWattageClassDecidesWhichAdapterIsTooWeak) {
  // The low-watt type of a 45, 60 and 85 W adapter.
  struct Case {
    const char *name;
    const char *model, *board;
    bool is85;
    // Type 1 is a 60 W adapter on an 85 W system, 2 is 45 W on 85 W, 3 is 45 W on 60 W, and 0
    // means not too weak. On a 45 W system all three adapters give 0.
    i32 for45, for60, for85;
  } const cases[] = {
      {"85 W by prefix", "FolvaneRix9,1", kNeutralBoard, true, 2, 1, 0},
      {"85 W by list", "Folvane5,1", k85WattBoard, true, 2, 1, 0},
      {"85 W by prefix, excluded", "FolvaneRix2,1", kExcludedBoard, false, 3, 0, 0},
      {"on both 85 W lists", "Folvane10,1", kBothListsBoard, false, 3, 0, 0},
      {"45 W by prefix", "FolvaneLum7,1", kNeutralBoard, false, 0, 0, 0},
      {"45 W by list", "Folvane9,1", k45WattBoard, false, 0, 0, 0},
      {"45 W by prefix on an 85 W board", "FolvaneLum3,1", k85WattBoard, true, 2, 1, 0},
      {"45 W by prefix on an excluded board", "FolvaneLum3,1", kExcludedBoard, false, 0, 0, 0},
      {"another portable", "Folvane5,1", kNeutralBoard, false, 3, 0, 0},
      {"no board identifier", "Folvane5,1", "", false, 3, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.model, c.board);
    EXPECT_EQ(is85WattSystem(), c.is85);
    EXPECT_EQ(IsLowWatt("45"), c.for45);
    EXPECT_EQ(IsLowWatt("60"), c.for60);
    EXPECT_EQ(IsLowWatt("85"), c.for85);
  }
  // Only the first two characters count.
  Boot("FolvaneRix9,1", kNeutralBoard);
  EXPECT_EQ(IsLowWatt("60W"), 1);
  // With fewer than two characters there is no wattage to compare, so even an 85 W system reports
  // no low-watt type.
  EXPECT_EQ(IsLowWatt("6"), 0);
  EXPECT_EQ(IsLowWatt(""), 0);
}

TEST_F(AdapterWattageTest, AnOverPoweredAdapterHasItsOwnTypes) {
  struct Case {
    const char *name;
    const char *model, *board;
    AdapterFixture adapter;
    // Type 13 is 85 W on a 60 W system, 14 is 85 W on 45 W and 15 is 60 W on 45 W. An 85 W system
    // answers 0 even when the charger state is unknown. Without a serial or a wattage the result
    // is the charger state itself, so the 1 in the last two rows means connected and is no
    // mismatch type.
    i32 type;
  } const cases[] = {
      {"85 W on a 60 W system", "Folvane5,1", kNeutralBoard, {}, 13},
      {"85 W on a 45 W system", "FolvaneLum7,1", kNeutralBoard, {}, 14},
      {"60 W on a 45 W system", "Folvane9,1", k45WattBoard, {.watt = "60"}, 15},
      {"45 W on a 45 W system", "FolvaneLum7,1", kNeutralBoard, {.watt = "45"}, 0},
      {"60 W on a 60 W system", "Folvane5,1", kNeutralBoard, {.watt = "60"}, 0},
      {"anything on an 85 W system", "FolvaneRix9,1", kNeutralBoard, {.charger = nullptr}, 0},
      {"no adapter", "Folvane5,1", kNeutralBoard, {.charger = "FALSE"}, 0},
      {"charger state unknown", "Folvane5,1", kNeutralBoard, {.charger = nullptr}, -1},
      {"no serial: the charger state", "Folvane5,1", kNeutralBoard, {.serial = nullptr}, 1},
      {"no wattage: the charger state", "Folvane5,1", kNeutralBoard, {.watt = nullptr}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.model, c.board, c.adapter);
    EXPECT_EQ(isHighWatt(), c.type);
  }
}

TEST_F(AdapterWattageTest, TheDescriptionNamesTheAdapterAndItsConnector) {
  struct Case {
    const char *name;
    const char *model, *board;
    AdapterFixture adapter;
    const char *text;
    // The low-watt type, as IsLowWatt numbers it, and only for an adapter described as connected:
    // the 60 W adapter with charger "FALSE" gives 0 on an 85 W system. Too strong an adapter also
    // gives 0 here, since that case belongs to isHighWatt.
    i32 mismatch;
    // 1 goes with a "TRUE (...)" text and -1 with both "FALSE" and "n/a". A connected adapter that
    // lacks its serial or wattage is described as "FALSE", just like an absent one.
    i32 result;
    // False only for the exact text "0x0" on a board from the connector list. The charger state
    // plays no part, so an unconnected first-generation adapter still gives false.
    bool latchet2;
  };
  constexpr char kRix[] = "FolvaneRix9,1";
  constexpr char kR6[] = "FolvaneR6,2";
  // clang-format off
  const Case cases[] = {
      {"right adapter", kRix, kConnector85Board, {},
       "TRUE (85W C04112345ABC)", 0, 1, true},
      {"60 W on 85 W", kRix, kConnector85Board, {.watt = "60"},
       "TRUE (60W C04112345ABC)", 1, 1, true},
      {"45 W on 85 W", kRix, kConnector85Board, {.watt = "45"},
       "TRUE (45W C04112345ABC)", 2, 1, true},
      {"45 W on 60 W", kR6, kConnector60Board, {.watt = "45"},
       "TRUE (45W C04112345ABC)", 3, 1, true},
      {"45 W on 45 W", "FolvaneLum3,1", kConnector45Board, {.watt = "45"},
       "TRUE (45W C04112345ABC)", 0, 1, true},
      {"85 W on 60 W is no low-watt type", kR6, kConnector60Board, {},
       "TRUE (85W C04112345ABC)", 0, 1, true},
      {"first-generation connector", kRix, kConnector85Board, {.revision = "0x0"},
       "TRUE (85W C04112345ABC) Not Latchet2", 0, 1, false},
      {"first-generation connector, 45 W on 60 W", kR6, kConnector60Board,
       {.watt = "45", .revision = "0x0"}, "TRUE (45W C04112345ABC) Not Latchet2", 3, 1, false},
      {"no revision", kRix, kConnector85Board, {.revision = nullptr},
       "TRUE (85W C04112345ABC)", 0, 1, true},
      {"revision 0x00 is not 0x0", kRix, kConnector85Board, {.revision = "0x00"},
       "TRUE (85W C04112345ABC)", 0, 1, true},
      {"revision 0x0 on a board that cannot tell", kRix, kNeutralBoard, {.revision = "0x0"},
       "TRUE (85W C04112345ABC)", 0, 1, true},
      {"no adapter", kRix, kConnector85Board, {.watt = "60", .charger = "FALSE"},
       "FALSE", 0, -1, true},
      {"first-generation adapter not connected", kRix, kConnector85Board,
       {.revision = "0x0", .charger = "FALSE"}, "FALSE", 0, -1, false},
      {"charger state unknown", kRix, kConnector85Board, {.charger = nullptr},
       "n/a", 0, -1, true},
      {"charger state unreadable", kRix, kConnector85Board, {.charger = "?"},
       "n/a", 0, -1, true},
      {"connected without a serial", kRix, kConnector85Board, {.serial = nullptr},
       "FALSE", 0, -1, true},
      {"connected without a wattage", kRix, kConnector85Board,
       {.watt = nullptr, .revision = "0x0"}, "FALSE", 0, -1, false},
  };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.model, c.board, c.adapter);
    // The scratch buffer is shared through g, so a marker is put in it and checked after the calls
    // to show that they leave it alone.
    std::snprintf(g->scratchText, sizeof g->scratchText, "kept");
    char out[256];
    // The buffer starts without a terminator, so the comparison below holds only if the call ends
    // the text itself.
    std::memset(out, 'x', sizeof out);
    // No row expects 77, so a call that left mismatch unwritten would be noticed, also in the rows
    // where the answer is 0.
    i32 mismatch = 77;
    EXPECT_EQ(GetChargerConnectedStr(out, &mismatch), c.result);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(mismatch, c.mismatch);
    EXPECT_EQ(IsLatchet2(), c.latchet2);
    EXPECT_STREQ(g->scratchText, "kept");
  }
}

TEST_F(AdapterWattageTest, AConnectedAdapterWithoutItsWattageIsReadAgain) {
  Boot("FolvaneRix9,1", kConnector85Board, {.watt = "60"});
  // Only the table entry is marked invalid; the booted machine still reports 60 W. The full
  // description and type 1 below can therefore come only from a second read.
  g->adapterProperties[kAdapterWatt].valid = 0;
  char out[256];
  i32 mismatch = 0;
  EXPECT_EQ(GetChargerConnectedStr(out, &mismatch), 1);
  EXPECT_STREQ(out, "TRUE (60W C04112345ABC)");
  EXPECT_EQ(mismatch, 1);

  Boot("Folvane5,1", kNeutralBoard);
  g->adapterProperties[kAdapterWatt].valid = 0;
  // Without the second read the missing wattage would give the charger state, 1, instead of 13 for
  // 85 W on a 60 W system.
  EXPECT_EQ(isHighWatt(), 13);
}

TEST_F(AdapterWattageTest, LongValuesAreCutToTheOutput) {
  // 2 + 253 characters make 255, the longest text a 256-byte buffer holds with its terminator. The
  // serial has the same length, so the two together cannot fit in one description.
  const std::string watt = "85" + std::string(253, 'W');
  const std::string serial(255, 'S');
  struct Case {
    const char *name;
    const char *revision;
  } const cases[] = {{"second-generation adapter", "0x1"}, {"first-generation adapter", "0x0"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot("FolvaneRix9,1", kConnector85Board,
         {.watt = watt.c_str(), .revision = c.revision, .serial = serial.c_str()});
    // Makes sure the table kept the whole value, so that the cut seen below happens while the
    // description is built.
    ASSERT_EQ(std::strlen(g->adapterProperties[kAdapterWatt].value), 255u);
    char out[300];
    std::memset(out, 'x', sizeof out);
    i32 mismatch = 0;
    EXPECT_EQ(GetChargerConnectedStr(out, &mismatch), 1);
    // "TRUE (" takes 6 characters, which leaves 249 for the wattage. The serial, the closing
    // bracket and the connector remark are all lost, so both rows expect the same text.
    EXPECT_EQ(std::string(out), ("TRUE (" + watt).substr(0, 255));
    // The text fills indexes 0 to 254 and its terminator sits at 255, so the remaining 300 - 256 =
    // 44 bytes must still hold the fill.
    EXPECT_EQ(std::string(out + 256, 44), std::string(44, 'x'));

    char wattText[300], serialText[300];
    std::memset(wattText, 'x', sizeof wattText);
    std::memset(serialText, 'x', sizeof serialText);
    GetAdapterWattAndSerialNumber(wattText, serialText);
    // Each value has an output of its own here, so all 255 characters arrive uncut.
    EXPECT_EQ(std::string(wattText), watt);
    EXPECT_EQ(std::string(serialText), serial);
    EXPECT_EQ(std::string(wattText + 256, 44), std::string(44, 'x'));
    EXPECT_EQ(std::string(serialText + 256, 44), std::string(44, 'x'));
  }
}

// One missing value turns both outputs into "Not Available". The charger state is not consulted,
// so an adapter reported as unconnected still gives its wattage and serial, although
// GetChargerConnectedStr describes it as "FALSE".
TEST_F(AdapterWattageTest, TheWattageAndSerialComeTogetherOrNotAtAll) {
  struct Case {
    const char *name;
    AdapterFixture adapter;
    const char *watt, *serial;
  } const cases[] = {
      {"both", {}, "85", kSerial},
      {"wattage only", {.serial = nullptr}, "Not Available", "Not Available"},
      {"serial only", {.watt = nullptr}, "Not Available", "Not Available"},
      {"neither", {.watt = nullptr, .serial = nullptr}, "Not Available", "Not Available"},
      {"no adapter still reports them", {.charger = "FALSE"}, "85", kSerial},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot("FolvaneRix9,1", kNeutralBoard, c.adapter);
    char watt[256], serial[256];
    std::memset(watt, 'x', sizeof watt);
    std::memset(serial, 'x', sizeof serial);
    GetAdapterWattAndSerialNumber(watt, serial);
    EXPECT_STREQ(watt, c.watt);
    EXPECT_STREQ(serial, c.serial);
  }
}

TEST_F(AdapterWattageTest, TheRevisionIsCopiedOnlyWhenThereIsOne) {
  Boot("FolvaneRix9,1", kNeutralBoard);
  char out[256] = "untouched";
  GetAdapterRevision(out);
  EXPECT_STREQ(out, "0x1");

  Boot("FolvaneRix9,1", kNeutralBoard, {.revision = nullptr});
  // The first half left "0x1" in the buffer, so it is refilled to tell an untouched buffer from a
  // copied revision. A caller has to set its own default before the call.
  std::snprintf(out, sizeof out, "untouched");
  GetAdapterRevision(out);
  EXPECT_STREQ(out, "untouched");
}

// The year is read from the last four characters, so "11/14/2006" gives 2006, and 2007 itself
// still counts as older. A text too short to hold a year counts as not older, while four
// characters without a number read as 0 and do count.
TEST_F(AdapterWattageTest, ABatteryMadeUpTo2007IsAnOlderOne) {
  struct Case {
    const char *name;
    const char *date;  // null: not reported
    bool older;
  } const cases[] = {
      {"2007", "2007", true},
      {"2008", "2008", false},
      {"year at the end", "11/14/2006", true},
      {"a later year at the end", "01/02/2012", false},
      {"under four characters", "207", false},
      {"a text without a number reads as year 0", "n.d.", true},
      {"not reported", nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot("FolvaneRix9,1", kNeutralBoard, {}, c.date);
    EXPECT_EQ(IsPreYear2008Battery(), c.older);
  }
  // A value the table holds empty.
  Boot("FolvaneRix9,1", kNeutralBoard, {}, "2007");
  PropertyEntry *date = &g->batteryProperties[kBatteryManufactureDate];
  // The same battery counted as older while its value was "2007". Emptied, it is treated like a
  // missing date and not as year 0.
  date->value[0] = 0;
  EXPECT_FALSE(IsPreYear2008Battery());
}

}  // namespace
