// The boot-ROM version split, for either tool.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FirstLookProfile.h"
#include "ToolTestSupport.h"

namespace {

// Checks how SetBootROMVers splits a dotted version into a major part, a minor part and, for a
// machine's own version, a short form and a development flag in g. Split seeds these outputs with
// known values before the call, so a test can tell a field that was written from one left alone.
// The last argument chooses the form: 1 for a machine version, whose second part is dropped, and 0
// for a minimum version, which has no such part.
class BootRomVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Splits text (alone in a block of its size, so a read past its end is
  // caught) into parts that start out holding "old".
  void Split(const std::string &text, u8 machineVersion) {
    std::unique_ptr<char[]> block(new char[text.size() + 1]);
    // The extra byte is the terminator, which makes it the last byte of the block.
    std::memcpy(block.get(), text.c_str(), text.size() + 1);
    std::strcpy(major_, "old");
    std::strcpy(minor_, "old");
    std::strcpy(g->bootRomShortVersion, "old");
    // Starts at 1 so that a 0 afterwards shows the call cleared it.
    g->developmentRom = 1;
    SetBootROMVers(block.get(), major_, minor_, machineVersion);
  }

  // The call gets both arrays whole; the longest expected parts are 15 characters and a
  // terminator.
  char major_[kBootRomPartSize];
  char minor_[kBootRomPartSize];
};

// In "AB12.99Q.0047.D27" the 99Q is dropped, 0047 loses its leading zeros to give 47, and D27
// loses its letter to give 27. The capital D sets the development flag; a small d does not. Zeros
// go before the cut, so 0123456789ABCDEF0123 gives 123456789ABCDEF.
TEST_F(BootRomVersionTest, AMachineVersionGivesItsPartsAndItsShortForm) {
  struct Case {
    const char *version;
    const char *major, *minor, *shortVersion;
    u8 developmentRom;
  } const cases[] = {
      {"AB12.99Q.0047.B27", "47", "27", "AB12.0047.B27", 0},
      {"FR91.88Z.0154.B08", "154", "8", "FR91.0154.B08", 0},
      {"AB12.99Q.0047.D27", "47", "27", "AB12.0047.D27", 1},
      {"AB12.99Q.0047.d27", "47", "27", "AB12.0047.d27", 0},
      {"AB12.99Q.0047.B27.X9", "47", "27", "AB12.0047.B27", 0},
      {"AB12.99Q.0000.B00", "", "", "AB12.0000.B00", 0},
      {"AB12.99Q.00A0.BF0", "A0", "F0", "AB12.00A0.BF0", 0},
      // Versions that end early leave the later parts empty.
      {"AB12.99Q", "", "", "AB12.99Q", 0},
      {"AB12.99Q.0047", "47", "", "AB12.0047", 0},
      {"AB12.99Q.0047.", "47", "", "AB12.0047.", 0},
      {"AB12.99Q.0047.D", "47", "", "AB12.0047.D", 1},
      {"AB12.", "", "", "AB12.", 0},
      // Parts longer than their outputs are cut.
      {"AB12.99Q.0123456789ABCDEF0123.B0123456789ABCDEF0123", "123456789ABCDEF", "123456789ABCDEF",
       "AB12.0123456789ABCDEF0123.B0123456789ABCDEF0123", 0},
  };
  for (const Case &c : cases) {
    Split(c.version, 1);
    EXPECT_STREQ(major_, c.major) << c.version;
    EXPECT_STREQ(minor_, c.minor) << c.version;
    EXPECT_STREQ(g->bootRomShortVersion, c.shortVersion) << c.version;
    EXPECT_EQ(g->developmentRom, c.developmentRom) << c.version;
  }
}

TEST_F(BootRomVersionTest, AVersionWithoutADotChangesNothingButTheShortCopy) {
  Split("AB12", 1);
  EXPECT_STREQ(major_, "old");
  EXPECT_STREQ(minor_, "old");
  EXPECT_EQ(g->developmentRom, 1);
  EXPECT_STREQ(g->bootRomShortVersion, "AB12");
  // With 0 as the last argument not even the short copy is made, so "old" survives there too.
  Split("", 0);
  EXPECT_STREQ(major_, "old");
  EXPECT_STREQ(g->bootRomShortVersion, "old");
}

TEST_F(BootRomVersionTest, AMinimumVersionGivesItsPartsAndLeavesTheMachineFieldsAlone) {
  struct Case {
    const char *version;
    const char *major, *minor;
  } const cases[] = {
      {"AB12.0047.B27", "47", "27"}, {"AB12.0047.D27", "47", "27"}, {"AB12.0154.B08.X", "154", "8"},
      {"AB12.0047", "47", ""},       {"AB12.0047.", "47", ""},
  };
  for (const Case &c : cases) {
    // D27 comes with this form as well, yet the flag keeps its seeded 1 for B27 and D27 alike.
    Split(c.version, 0);
    EXPECT_STREQ(major_, c.major) << c.version;
    EXPECT_STREQ(minor_, c.minor) << c.version;
    EXPECT_STREQ(g->bootRomShortVersion, "old") << c.version;
    EXPECT_EQ(g->developmentRom, 1) << c.version;
  }
}

TEST_F(BootRomVersionTest, TheShortVersionStaysInsideItsField) {
  // One byte of the field is kept for the terminator.
  const u64 room = sizeof g->bootRomShortVersion - 1;
  // A model longer than the field: only the cut copy remains.
  Split(std::string(200, 'M') + ".99Q.0047.B27", 1);
  EXPECT_EQ(std::string(g->bootRomShortVersion), std::string(room, 'M'));
  // The parts come from the full text: the short copy ends among the Ms, yet 47 and 27 are still
  // found.
  EXPECT_STREQ(major_, "47");
  EXPECT_STREQ(minor_, "27");
  // A long tail is cut where the field ends.
  std::string tail = "0047.B" + std::string(150, '7');
  Split("AB12.99Q." + tail, 1);
  EXPECT_EQ(std::string(g->bootRomShortVersion), ("AB12." + tail).substr(0, room));
  EXPECT_STREQ(minor_, "777777777777777");
}

}  // namespace
