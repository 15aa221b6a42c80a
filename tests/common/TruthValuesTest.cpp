// Truth values of host property texts, for either tool.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ToolTestSupport.h"
#include "TruthValues.h"

namespace {

// The text alone in a block of its exact size, so that the sanitizer build
// stops any read past its terminator.
std::unique_ptr<char[]> AtEndOfBlock(const char *text) {
  // The terminator is counted, so the block ends right behind it.
  size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> block(new char[size]);
  std::memcpy(block.get(), text, size);
  return block;
}

class TruthValuesTest : public ::testing::Test {
 protected:
  // The host services are set up before each test, ahead of the first call into the code under
  // test.
  void SetUp() override { testing_support::UseEmulatorHost(); }
};

// Case matters: "NO" is false while "No" is neither. Zeros are false with or without the prefix,
// but "0x" has no digit after it and counts as true. A minus sign needs a hexadecimal digit behind
// it, so "-F" is true and "-x" is neither.
TEST_F(TruthValuesTest, PropertyTextsAreClassedFalseTrueOrNeither) {
  struct Case {
    const char *text;
    i32 expected;
  } const cases[] = {
      {"FALSE", kBoolFalse},    {"NO", kBoolFalse},
      {"No Error", kBoolFalse}, {"0", kBoolFalse},
      {"000", kBoolFalse},      {"0x0", kBoolFalse},
      {"0x00", kBoolFalse},     {"TRUE", kBoolTrue},
      {"YES", kBoolTrue},       {"Permanent Battery Failure", kBoolTrue},
      {"0x1A", kBoolTrue},      {"0x", kBoolTrue},
      {"0x01", kBoolTrue},      {"01", kBoolTrue},
      {"-5", kBoolTrue},        {"-F", kBoolTrue},
      {"Error", kBoolTrue},  // E is a hexadecimal digit
      {"fail", kBoolTrue},      {"No", kBoolUnknown},
      {"n/a", kBoolUnknown},    {"true", kBoolUnknown},
      {"-", kBoolUnknown},      {"-x", kBoolUnknown},
      {"None", kBoolUnknown},   {"", kBoolUnknown},
  };
  for (const Case &c : cases) {
    auto text = AtEndOfBlock(c.text);
    EXPECT_EQ(GetBoolValue(text.get()), c.expected) << '"' << c.text << '"';
    // IsTRUEVal folds false and unknown together: both give 0.
    EXPECT_EQ(IsTRUEVal(text.get()), c.expected == kBoolTrue ? 1 : 0) << '"' << c.text << '"';
  }
  EXPECT_EQ(GetBoolValue(nullptr), kBoolUnknown);
  EXPECT_EQ(IsTRUEVal(nullptr), 0);
}

// The prefix counts only at the very start and needs at least one zero after it, so "0x" and
// "00x0" both fail.
TEST_F(TruthValuesTest, AllZerosTakesZerosAloneOrAfterTheHexPrefix) {
  struct Case {
    const char *text;
    u8 expected;
  } const cases[] = {
      {"0", 1},   {"0000", 1}, {"0x0", 1},   {"0x0000", 1}, {"", 0},   {"0x", 0},
      {"0x1", 0}, {"0x01", 0}, {"0x00F", 0}, {"00x0", 0},   {"10", 0}, {" 0", 0},
  };
  for (const Case &c : cases) {
    auto text = AtEndOfBlock(c.text);
    EXPECT_EQ(AllZeros(text.get()), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(AllZeros(nullptr), 0);
}

TEST_F(TruthValuesTest, IsDigitTakesTheHexadecimalDigitsOnly) {
  std::string digits;
  // Code 0 is left out. Codes from 128 up turn negative where char is signed, and must still be
  // refused.
  for (int c = 1; c < 256; ++c)
    if (is_Digit(char(c))) digits += char(c);
  EXPECT_EQ(digits, "0123456789ABCDEFabcdef");
}

}  // namespace
