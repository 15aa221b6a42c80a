// The battery serial-number check on scripted batteries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BatterySerial.h"
#include "ProfileTestSupport.h"

namespace {

using emu::Json;

// Runs the battery serial-number check against scripted batteries and reads the outcome from the
// shared state g. Check builds the battery's JSON properties, boots a machine with them, takes the
// probed node and returns what GetBatterySerialNumber answers. The chosen text is then found in
// g->batterySerialNumber, not in the return value. A serial once chosen stays, so a table of cases
// works only because Check boots again for each one. The character rules at the end need no
// machine and call their functions directly.
class BatterySerialTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a machine whose battery reports these two serials (null: missing)
  // and runs the check as the profile walk does; answers its result.
  u8 Check(const Json &gasGauge, const Json &pack) {
    Json properties = Json::object();
    if (!gasGauge.is_null()) properties["smart-battery-serial-number"] = gasGauge;
    if (!pack.is_null()) properties["pack-serial-number"] = pack;
    profile_test::BootProfileMachine(
        "FolvaneR6,1", "Vek-C4E80A37",
        Json::array({{{"class", "Battery"}, {"properties", properties}}}));
    // The battery is the one device scripted above, so index 0 is it.
    node_ = profile_test::ProbedDevices()[0];
    char scratch[256];
    // Filled with '#' and no terminator, so text taken from a buffer the read never wrote would
    // show up in the result.
    std::memset(scratch, '#', sizeof scratch);
    return GetBatterySerialNumber(node_, scratch);
  }

  Device node_ = 0;
};

TEST_F(BatterySerialTest, ChoosesBetweenGasGaugeAndPackSerials) {
  // Split in two because a hex escape swallows the hex digits after it: unsplit, \xA9123456 would
  // be one character out of range.
  std::string high =
      "W8\xC3\xA9"
      "123456";
  struct Case {
    const char *name;
    Json gasGauge, pack;
    const char *expected;
  } const cases[] = {
      {"good gas gauge", "W80123ABC", nullptr, "W80123ABC"},
      {"FFFF", "W8FFFF01", nullptr, "Not Found"},
      {"EEE", "EEE12345", nullptr, "Not Found"},
      {"empty", "", nullptr, "Not Found"},
      {"question mark", "?", nullptr, "Not Found"},
      {"question marks", "????????", nullptr, "Not Found"},
      {"gas gauge missing", nullptr, nullptr, "Not Found"},
      {"high byte", high, nullptr, "Not Found"},
      {"control character", "W801\t23", nullptr, "Not Found"},
      {"pack of 9 wins over a good gas gauge", "W80123ABC", "D86543210", "D86543210"},
      {"pack of 8 is not taken", "W80123ABC", "D8654321", "W80123ABC"},
      {"pack of 8 and a bad gas gauge", "FFFFFFFF", "D8654321", "Not Found"},
      {"pack beginning with a dash", "W80123ABC", "-D8654321", "W80123ABC"},
      {"pack with a high byte", "W80123ABC",
       "D865\xC3\xA9"
       "4321",
       "W80123ABC"},
      {"pack with a control character", "W80123ABC",
       "D865\x01"
       "4321",
       "W80123ABC"},
      {"pack rescues a bad gas gauge", "", "D86543210", "D86543210"},
      {"pack that does not read", "W80123ABC", Json{{"status", "0x8000000E"}}, "W80123ABC"},
      {"pack reading ?", "W80123ABC", "?86543210", "W80123ABC"},
  };
  for (const Case &c : cases) {
    // The answer is 1 even where the text becomes "Not Found": it says that the check was made,
    // not that the serial is good.
    EXPECT_EQ(Check(c.gasGauge, c.pack), 1) << c.name;
    EXPECT_STREQ(g->batterySerialNumber, c.expected) << c.name;
  }
}

TEST_F(BatterySerialTest, AFailedReadThatLeavesTextMakesNoCheck) {
  // Status and text together stop everything: the pack serial, good by itself, is not taken
  // either.
  EXPECT_EQ(Check(Json{{"status", "0x80000005"}, {"value", "PARTIAL"}}, "D86543210"), 0);
  EXPECT_STREQ(g->batterySerialNumber, "");
  // A failed read that leaves nothing is checked (and the pack serial wins).
  EXPECT_EQ(Check(Json{{"status", "0x80000005"}}, "D86543210"), 1);
  EXPECT_STREQ(g->batterySerialNumber, "D86543210");
}

TEST_F(BatterySerialTest, ALaterWalkKeepsTheFirstChoice) {
  Check("W80123ABC", nullptr);
  char scratch[256];
  // Nine plain characters, a serial that would pass if nothing had been chosen before.
  std::strcpy(scratch, "OTHER1234");
  CheckBatterySerialNumber(node_, scratch);
  EXPECT_STREQ(g->batterySerialNumber, "W80123ABC");
}

TEST_F(BatterySerialTest, OversizedSerialsStayWithinTheField) {
  std::string big(300, 'K');
  Check("W8", big);
  EXPECT_EQ(std::string(g->batterySerialNumber), std::string(255, 'K'));
}

TEST(BatterySerialRulesTest, BadSerialAndCharacterClasses) {
  testing_support::UseEmulatorHost();
  // Four F or three E in a row anywhere make a serial bad, as do bytes below a space or from 0x80
  // up; 0x7F passes.
  struct Bad {
    const char *text;
    u8 bad;
  } const bad[] = {
      {"W80123ABC", 0}, {"xFFFFx", 1}, {"FFF", 0},   {"aEEEa", 1}, {"EE", 0}, {"", 1},
      {"A\x1F", 1},     {"A\x7F", 0},  {"A\x80", 1}, {"A\xFF", 1}, {" ~", 0},
  };
  for (const Bad &b : bad) EXPECT_EQ(BadBatterySerialNumber(b.text), b.bad) << b.text;
  // Covers the whole byte range, since values from 128 up turn negative where char is signed.
  for (int c = 0; c < 256; ++c) {
    bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(isBaseDigitOrChar(char(c)), expected ? 1 : 0) << c;
  }
}

}  // namespace
