// Routines of the hardware-profile window: the hidden property, for either
// tool, and Velto's processor speed texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProfileWindowHelpers.h"
#include "TextFields.h"
#include "ToolTestSupport.h"

namespace {

// Builds and frees the tool state around each test; GetSpeed depends on the board held there.
class ProfileWindowHelpersTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  void SetBoard(const char *board) {
    // The board's length is kept beside its text, so both are set together.
    CopyToField(g->boardId, board);
    g->boardIdLength = u16(std::string(board).size());
  }
};

TEST_F(ProfileWindowHelpersTest, OnlyAProcessorsCoreCountIsHidden) {
  // The value plays no part in the answer, as 4 and an empty text are both hidden, while the class
  // name is compared with regard to case.
  struct Case {
    const char *property, *value, *className;
    u8 hidden;
  } const cases[] = {
      {"number-of-cores", "4", "Processor", 1}, {"number-of-cores", "", "Processor", 1},
      {"number-of-cores", "4", "Memory", 0},    {"number-of-cores", "4", "processor", 0},
      {"cores", "4", "Processor", 0},           {"speed", "2660", "Processor", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShouldFilterProperty(c.property, c.value, c.className), c.hidden)
        << c.property << " of " << c.className;
}

#if TOOL_VELTO
// The same value reads differently on these two boards: 2660 becomes 2.66 GHz on the first and
// stays 2660 MHz on the second.
constexpr const char kBandBoard[] = "Vek-9B1D3F5A";
constexpr const char kOtherBoard[] = "Vek-3F1A8C52";

TEST_F(ProfileWindowHelpersTest, SpeedsAreShownInGHzOrMHz) {
  // GetSpeed may rewrite the caller's value as well as fill the output, so both are compared. On
  // the band board 2650 to 2669 turn into 2.66, and the rows beside these edges, 2649 and 2670,
  // stay as they are. A value with a decimal point gets GHz and the others get MHz, even an empty
  // one.
  struct Case {
    const char *board, *property, *className, *value;
    u8 written;
    const char *valueAfter, *out;
  } const cases[] = {
      {kBandBoard, "max-speed", "Processor", "2650", 1, "2.66", "2.66 GHz"},
      {kBandBoard, "speed", "Processor", "2669", 1, "2.66", "2.66 GHz"},
      {kBandBoard, "min-speed", "Processor", "2670", 1, "2670", "2670 MHz"},
      {kBandBoard, "current-speed", "Processor", "2649", 1, "2649", "2649 MHz"},
      {kBandBoard, "speed", "Processor", "2920", 1, "2.93", "2.93 GHz"},
      {kBandBoard, "speed", "Processor", "2950", 1, "2.93", "2.93 GHz"},
      {kBandBoard, "speed", "Processor", "2951", 1, "2951", "2951 MHz"},
      {kBandBoard, "speed", "Processor", "2250", 1, "2.26", "2.26 GHz"},
      {kBandBoard, "speed", "Processor", "2280", 1, "2.26", "2.26 GHz"},
      {kBandBoard, "speed", "Processor", "2249", 1, "2249", "2249 MHz"},
      {kBandBoard, "speed", "Processor", "2660 MHz", 1, "2.66", "2.66 GHz"},
      {kBandBoard, "speed", "Processor", "3.06", 1, "3.06", "3.06 GHz"},
      {kOtherBoard, "speed", "Processor", "2660", 1, "2660", "2660 MHz"},
      {kOtherBoard, "max-speed", "Processor", "2.66", 1, "2.66", "2.66 GHz"},
      {kOtherBoard, "speed", "Processor", "800", 1, "800", "800 MHz"},
      {kOtherBoard, "speed", "Processor", "", 1, "", " MHz"},
      {kBandBoard, "bus-speed", "Processor", "2660", 0, "2660", "kept"},
      {kBandBoard, "speed", "Memory", "2660", 0, "2660", "kept"},
      {kBandBoard, "Speed", "Processor", "2660", 0, "2660", "kept"},
  };
  for (const Case &c : cases) {
    SetBoard(c.board);
    char value[64];
    CopyToField(value, c.value);
    // The starting text shows whether a row with written 0 left the output alone.
    char out[kSpeedTextSize] = "kept";
    std::string name = std::string(c.board) + " " + c.property + " " + c.className + " " + c.value;
    EXPECT_EQ(GetSpeed(c.property, value, c.className, out), c.written) << name;
    EXPECT_STREQ(value, c.valueAfter) << name;
    EXPECT_STREQ(out, c.out) << name;
  }
}

// A value of 255 characters fills the output; the unit is cut and nothing is
// written past the output's 256 bytes.
TEST_F(ProfileWindowHelpersTest, ALongSpeedIsCutToTheOutput) {
  SetBoard(kOtherBoard);
  char value[256];
  std::string text(255, '7');
  CopyToField(value, text.c_str());
  // The marker bytes lie directly behind the output, so a write past its end would change them.
  // Filling the whole struct with x also means that the terminator has to come from GetSpeed.
  struct {
    char out[kSpeedTextSize];
    char after[16];
  } buffer;
  std::memset(&buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetSpeed("speed", value, "Processor", buffer.out), 1);
  // 255 digits and the terminator take all 256 bytes, which leaves no room for the unit.
  EXPECT_EQ(std::string(buffer.out), text);
  EXPECT_EQ(std::string(buffer.after, sizeof buffer.after), std::string(16, 'x'));

  // The band rewrite stays inside the value's own text.
  SetBoard(kBandBoard);
  // Five bytes hold the four digits and the terminator. The replacement 2.66 is also four
  // characters, so it just fits.
  char exact[5] = "2660";
  EXPECT_EQ(GetSpeed("speed", exact, "Processor", buffer.out), 1);
  EXPECT_STREQ(exact, "2.66");
  EXPECT_STREQ(buffer.out, "2.66 GHz");
}
#endif

}  // namespace
