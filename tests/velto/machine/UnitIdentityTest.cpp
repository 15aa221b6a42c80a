// The unit identity helpers both tools share: the logic-board serial and its
// configuration code, hexadecimal values and the boot-ROM version comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ToolTestSupport.h"
#include "UnitHelpers.h"

namespace {

// SetUp makes a new state record behind g and TearDown frees it, so a serial, code or version one
// test leaves there does not reach the next.
class UnitIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Hands text, alone in a block of its size, to AdjustMLBSerialNumber and
  // returns what is left of it.
  static std::string Adjust(const std::string &text) {
    // The block ends right after the terminator, so a memory checker can catch a helper that reads
    // or writes even one byte too far.
    std::unique_ptr<char[]> block(new char[text.size() + 1]);
    std::memcpy(block.get(), text.c_str(), text.size() + 1);
    AdjustMLBSerialNumber(block.get());
    // The return type makes a std::string copy before the block is freed, up to the terminator the
    // helper left.
    return block.get();
  }
};

// In these rows the code is the three characters before the last one: C02413300ABC gives
// characters 8 to 10, 0AB. Two lengths differ: 17 characters give four from index 11, DE12, and 14
// give three from index 9, BCD. Below four characters the code becomes empty. Lengths count after
// the trailing blanks are gone.
TEST_F(UnitIdentityTest, TheSerialIsTrimmedAndItsCodeCutByItsLength) {
  struct Case {
    const char *name;
    std::string serial;
    std::string stored;  // what the serial and the field hold afterwards
    const char *code;
  } const cases[] = {
      {"12 characters and two blanks", "C02413300ABC  ", "C02413300ABC", "0AB"},
      {"17 characters", "C0241330ABCDE1234", "C0241330ABCDE1234", "DE12"},
      {"14 characters", "W8812345ABCDEF", "W8812345ABCDEF", "BCD"},
      {"13 characters", "ABCDEFGHIJKLM", "ABCDEFGHIJKLM", "JKL"},
      {"11 characters", "ABCDEFGHIJK", "ABCDEFGHIJK", "HIJ"},
      {"4 characters", "ABCD", "ABCD", "ABC"},
      {"3 characters", "ABC", "ABC", ""},
      {"1 character and blanks", "A  ", "A", ""},
      {"inner blanks stay", " A B  ", " A B", " A "},
      {"255 characters", std::string(251, 'A') + "WXYZ", std::string(251, 'A') + "WXYZ", "WXY"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A longer old code shows that the field is overwritten and terminated, and that a short
    // serial really empties it.
    std::strcpy(g->logicBoardConfigCode, "OLDC");
    EXPECT_EQ(Adjust(c.serial), c.stored);
    EXPECT_EQ(std::string(g->logicBoardSerial), c.stored);
    EXPECT_STREQ(g->logicBoardConfigCode, c.code);
  }
}

// Unlike a serial of one character, which is stored and empties the code, a text with nothing left
// after trimming must keep both earlier fields.
TEST_F(UnitIdentityTest, AnEmptySerialOrOneOfBlanksStoresNothing) {
  for (const std::string serial : {"", " ", "    "}) {
    SCOPED_TRACE("[" + serial + "]");
    std::strcpy(g->logicBoardSerial, "C02413300ABC");
    std::strcpy(g->logicBoardConfigCode, "0AB");
    EXPECT_EQ(Adjust(serial), "");
    EXPECT_STREQ(g->logicBoardSerial, "C02413300ABC");
    EXPECT_STREQ(g->logicBoardConfigCode, "0AB");
  }
}

// The rows fit four ranges of a signed char: digits less 48, other characters up to F less 55,
// those above F up to f less 87, and 0 beyond f. So G is 71 - 87 = -16 and byte A5 is -91 - 55 =
// -146.
TEST_F(UnitIdentityTest, HexDigitsAndTheRestOfTheCharacters) {
  struct Case {
    char c;
    i32 value;
  } const cases[] = {
      {'0', 0},  {'9', 9},    {'A', 10}, {'F', 15},      {'a', 10},
      {'f', 15}, {'G', -16},  {'g', 0},  {'z', 0},       {' ', -23},
      {'.', -9}, {'\x7f', 0}, {'`', 9},  {'\xA5', -146}, {'\x80', -183},
  };
  for (const Case &c : cases) EXPECT_EQ(HexNum(c.c), c.value) << int(c.c);
}

// Each digit is worth its HexNum value, even when negative: 1G is 16 - 16 = 0. Higher digits fall
// out of the 32 bits, so 100000000 gives 0.
TEST_F(UnitIdentityTest, AHexTextIsSummedIn32Bits) {
  struct Case {
    std::string text;
    i32 value;
  } const cases[] = {
      {"00EE", 238},
      {"", 0},
      {"7E", 126},
      {"7e", 126},
      {"154", 340},
      {"10000000", 268435456},
      {"7FFFFFFF", 2147483647},
      {"FFFFFFFF", -1},
      {"100000000", 0},
      {"1G", 0},
      {std::string(255, 'F'), -1},
  };
  for (const Case &c : cases) {
    std::unique_ptr<char[]> block(new char[c.text.size() + 1]);
    std::memcpy(block.get(), c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(HexToNum(block.get()), c.value) << c.text;
  }
}

TEST_F(UnitIdentityTest, BothPartsOfAVersionAreNumbers) {
  struct Case {
    const char *major, *minor;
    u32 majorValue, minorValue;
  } const cases[] = {{"7E", "6", 126, 6}, {"", "", 0, 0}, {"118", "", 280, 0}, {"", "B", 0, 11}};
  for (const Case &c : cases) {
    // Starting at 99 shows that an empty part is written as 0 and not skipped.
    u32 major = 99, minor = 99;
    GetBootROM_MajorMinor(c.major, c.minor, &major, &minor);
    EXPECT_EQ(major, c.majorValue) << c.major;
    EXPECT_EQ(minor, c.minorValue) << c.minor;
  }
}

// The result is 0 for equal, 1 for a newer machine and 2 for an older one. The major decides
// first, so 7E.FF is older than 7F.00. Both parts are hexadecimal and the letter before the minor
// does not count: D10 is 16, above the machine's F, 15.
TEST_F(UnitIdentityTest, TheMachinesVersionAgainstAMinimum) {
  struct Case {
    std::string minimum;
    const char *major, *minor;  // the machine's parts
    i32 result;
  } const cases[] = {
      {"AB12.007E.B06", "7E", "7", 1},
      {"AB12.007E.B06", "7D", "9", 2},
      {"AB12.007E.B06", "7E", "6", 0},
      {"AB12.007E.B06", "7F", "0", 1},
      {"AB12.007F.B00", "7E", "FF", 2},
      {"AB12.007E.D10", "7E", "F", 2},
      {"KV142.0118.B05", "118", "3", 2},
      {"FR91.0154.B07", "154", "8", 1},
      // Without its parts a minimum is 0.0.
      {"AB12", "", "", 0},
      {"AB12", "1", "", 1},
      {"", "", "1", 1},
      {"AB12.0047", "47", "", 0},
      {"AB12.0047", "47", "1", 1},
      // A 255-character minimum: its major cut to 15 digits, summed in 32 bits.
      {"AB12." + std::string(250, '1'), "11111111", "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.minimum + " against " + c.major + "." + c.minor);
    std::strcpy(g->bootRomMajor, c.major);
    std::strcpy(g->bootRomMinor, c.minor);
    std::unique_ptr<char[]> block(new char[c.minimum.size() + 1]);
    std::memcpy(block.get(), c.minimum.c_str(), c.minimum.size() + 1);
    EXPECT_EQ(CompareBootRomVersion(block.get()), c.result);
    EXPECT_STREQ(g->bootRomMajor, c.major);
    EXPECT_STREQ(g->bootRomMinor, c.minor);
  }
}

}  // namespace
