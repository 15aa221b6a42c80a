// Velto's unit helpers that report or keep state: the clock check and the
// boot-ROM field-version check with the lines they log, the early tests'
// flags, the server personality, the logic-board replacement flag, the lid
// state and the meaning of the audio setting.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ModelTables.h"
#include "ProfileTestSupport.h"
#include "UnitHelpers.h"

namespace {

using profile_test::LoggedLines;
using profile_test::Padded;

using emu::Json;

// The fixture's clock, as the log's time columns write it and as the clock
// check writes the local time.
constexpr char kNow[] = "20140105_090307";
// Day and hour carry no leading zero and the seconds are dropped, so 090307 in kNow becomes 9:03
// here.
constexpr char kLocalNow[] = "5-Jan-2014 9:03 GMT";

constexpr char kPortableModel[] = "FolvaneRix9,1";
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";
constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";
// This board has no field-version check, so DoEarlyTests leaves the two clock lines as its whole
// log on it.
constexpr char kWorkstationBoard[] = "Vek-E51C9A3D7F0B2468";
// A board of the field-version check without a minimum.
constexpr char kNoMinimumBoard[] = "Vek-48C2E6A09B1D3F57";

std::string StartLine(const std::string &head, int sequence) {
  // The tab after the sequence number is where SequenceOf stops reading.
  return Padded(head + "\tStart_Ts_Local\t" + kNow + "\tTEST_SEQ\t" + std::to_string(sequence) +
                "\t\t");
}

// head: package, index, location and key; pairs: verdict to detail.
std::string ResultLine(const std::string &head, const std::string &pairs, int sequence) {
  // The elapsed time is fixed at 0 and the end time at kNow, so a match also shows that the clock
  // stood still between start and end.
  return Padded("RESULT\t" + head + "\t" + pairs + "\tEnd_Ts_Local\t" + kNow + "\tTEST_SEQ\t" +
                std::to_string(sequence) + "\tElapsed_seconds\t0");
}

const std::string kClockHead = "Logic Board\t\tMLB\tATN2";

std::string ClockPairs(const char *verdict, const char *code, const std::string &message,
                       const std::string &detail) {
  return std::string("Unit_String\t") + verdict + "\tUnit_Int\t" + code +
         "\tUnit_String\tApp\tUnit_String\tTime Shift Test\tUnit_String\t" + message +
         "\tUnit_String\t" + detail;
}

// The TEST_SEQ value of a start or RESULT line.
std::string SequenceOf(const std::string &line) {
  size_t at = line.find("\tTEST_SEQ\t");
  if (at == std::string::npos) return "";
  // "\tTEST_SEQ\t" is ten characters long: eight for the name and one for the tab on either side.
  at += 10;
  // Without a closing tab, find gives npos, the length becomes huge and substr takes the rest of
  // the line.
  return line.substr(at, line.find('\t', at) - at);
}

// Every start line is closed by exactly one RESULT line of its sequence.
void ExpectEveryStartClosed(const std::vector<std::string> &lines) {
  std::map<std::string, int> starts, results;
  for (const std::string &line : lines) {
    if (line.find("\tStart_Ts_Local\t") != std::string::npos) ++starts[SequenceOf(line)];
    if (line.rfind("RESULT\t", 0) == 0) ++results[SequenceOf(line)];
  }
  // Comparing whole maps also catches a RESULT line whose sequence was not started.
  EXPECT_EQ(starts, results);
  // Two starts and two results under one number would still compare equal above, so the count
  // itself must be 1.
  for (const auto &[sequence, count] : starts) EXPECT_EQ(count, 1) << sequence;
}

class EarlyTestsTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a machine with these system configuration values and devices, and
  // captures the log in memory.
  static void Boot(const char *model, const char *board, const Json &systemConfig = Json::object(),
                   const Json &devices = Json::array()) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    // An empty board writes no boardId into the fixture, while SetIdentity below still receives
    // the empty string.
    if (board[0]) fixture["boardId"] = board;
    fixture["devices"] = devices;
    if (!systemConfig.empty()) fixture["systemConfig"] = systemConfig;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    testing_support::NewToolState();
    profile_test::SetIdentity(model, board);
    g->logCaptureMode = 2;  // kept in memory: start and RESULT lines skip a capture-only mode
  }
};

// The rows sit on the limits of the check. 1199 seconds pass and 1200, which is 20 minutes, warn;
// 86399 is still told in hours and minutes, and 86400 as more than a day. 7300 seconds are 2 hours
// and 100 seconds, written "2:1" without padding. A negative error means ahead, a positive one
// behind.
TEST_F(EarlyTestsTest, TheClockCheckReportsTheGatewaysOffset) {
  struct Case {
    // 1001 and 1006 lie below the 20-minute limit and warn all the same: they are reported as the
    // years 2001 and 2006, the value plus 1000. 1199 gets no such treatment.
    i32 clockError;
    const char *verdict, *code;
    std::string message;
    const char *detail;
    u8 result;
    // A warning for the time of day or the day leaves the magnitude behind, so -7300 becomes 7300,
    // while a pass keeps the sign, as with -1199. The lowest i32 has no positive counterpart and
    // ends at 2147483647, though the logged detail keeps the signed number.
    i32 clockErrorAfter;
  } const cases[] = {
      {0, "Passed", "00", "Clock is within 20 min.", "0", 0, 0},
      {1001, "Warning", "01", "Clock year is really off: year= 2001", "1001", 1, 1001},
      {1006, "Warning", "01", "Clock year is really off: year= 2006", "1006", 1, 1006},
      {1199, "Passed", "00", "Clock is within 20 min.", "1199", 0, 1199},
      {-1199, "Passed", "00", "Clock is within 20 min.", "-1199", 0, -1199},
      {-1200, "Warning", "02", "Clock hr:min is off (ahead): 0:20", "-1200", 1, 1200},
      {1500, "Warning", "02", "Clock hr:min is off (behind): 0:25", "1500", 1, 1500},
      {-7300, "Warning", "02", "Clock hr:min is off (ahead): 2:1", "-7300", 1, 7300},
      {86399, "Warning", "02", "Clock hr:min is off (behind): 23:59", "86399", 1, 86399},
      {86400, "Warning", "03",
       std::string("Clock is off by more than a day (behind): ") + kLocalNow, "86400", 1, 86400},
      {90000, "Warning", "03",
       std::string("Clock is off by more than a day (behind): ") + kLocalNow, "90000", 1, 90000},
      {-2147483647 - 1, "Warning", "03",
       std::string("Clock is off by more than a day (ahead): ") + kLocalNow, "-2147483648", 1,
       2147483647},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.clockError);
    Boot(kPortableModel, kPortableBoard);
    // The serial appears in neither expected line; the location column of kClockHead is the plain
    // text "MLB".
    std::strcpy(g->logicBoardSerial, "C0241330ABCDE1234");
    g->clockError = c.clockError;
    EXPECT_EQ(DoUUTClockCheck(), c.result);
    EXPECT_EQ(g->clockError, c.clockErrorAfter);
    std::vector<std::string> lines = LoggedLines();
    // This has to be an ASSERT, because the next lines index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], StartLine("DATA\t" + kClockHead, 0));
    EXPECT_EQ(lines[1],
              ResultLine(kClockHead, ClockPairs(c.verdict, c.code, c.message, c.detail), 0));
    // Called on its own, the check logs with sequence 0 and leaves the count at 0.
    EXPECT_EQ(g->testStartCount, 0u);
  }
}

// A version equal to the minimum passes and a lower one warns. A board without a minimum passes
// too, but its RESULT line ends without the pair that names the minimum. Boards outside the check
// log nothing for it.
TEST_F(EarlyTestsTest, TheFieldVersionCheckRunsOnItsBoardsAndClosesItsStart) {
  struct Case {
    const char *name;
    const char *board;
    std::string version;
    // The test supplies these parts itself because no walk runs here. They are the version's third
    // and fourth fields without leading zeros or the letter: 0118 gives "118" and B03 gives "3".
    const char *major, *minor;
    std::string verdictPairs;  // empty: the board has no check
    u32 tooOld;
  } const cases[] = {
      {"below the minimum", kDesktopBoard, "KV142.88Z.0118.B03", "118", "3",
       "Unit_String\tWarning\tUnit_Int\t01\tUnit_String\tApp\tUnit_String\tField Version Check"
       "\tUnit_String\tBootROM version lower than expected.\tUnit_String\tKV142.0118.B05",
       1},
      {"above the minimum", kPortableBoard, "FR91.88Z.0154.B08", "154", "8",
       "Unit_String\tPassed\tUnit_Int\t00\tUnit_String\tApp\tUnit_String\tField Version Check"
       "\tUnit_String\tBootROM version OK.\tUnit_String\tFR91.0154.B07",
       0},
      {"at the minimum", kPortableBoard, "FR91.88Z.0154.B07", "154", "7",
       "Unit_String\tPassed\tUnit_Int\t00\tUnit_String\tApp\tUnit_String\tField Version Check"
       "\tUnit_String\tBootROM version OK.\tUnit_String\tFR91.0154.B07",
       0},
      {"without a minimum", kNoMinimumBoard, "FL51.88Z.0100.B01", "100", "1",
       "Unit_String\tPassed\tUnit_Int\t00\tUnit_String\tApp\tUnit_String\tField Version Check"
       "\tUnit_String\tBootROM version OK.",
       0},
      {"a 255-character version", kDesktopBoard, "KV142.88Z.0118.B03" + std::string(237, 'X'),
       "118", "3",
       "Unit_String\tWarning\tUnit_Int\t01\tUnit_String\tApp\tUnit_String\tField Version Check"
       "\tUnit_String\tBootROM version lower than expected.\tUnit_String\tKV142.0118.B05",
       1},
      {"no such board", kWorkstationBoard, "TN51.88Z.007F.B03", "7F", "3", "", 0},
      {"no board at all", "", "KV142.88Z.0118.B03", "118", "3", "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(kDesktopModel, c.board);
    // strcpy also needs room for the terminator. The longest row has 18 + 237 = 255 characters and
    // so needs 256 bytes.
    ASSERT_LT(c.version.size(), sizeof g->bootRomVersion);
    std::strcpy(g->bootRomVersion, c.version.c_str());
    std::strcpy(g->bootRomMajor, c.major);
    std::strcpy(g->bootRomMinor, c.minor);
    DoEarlyTests();
    EXPECT_EQ(g->bootRomTooOld, c.tooOld);
    std::vector<std::string> lines = LoggedLines();
    ExpectEveryStartClosed(lines);
    // Index of the clock check's start line: 0 when the version check was silent, 2 when its start
    // and RESULT lines come first.
    size_t clock = 0;
    if (!c.verdictPairs.empty()) {
      std::string head = "BootROM\t\t" + c.version + "\tATN100";
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[0], StartLine("DATA\t" + head, 0));
      EXPECT_EQ(lines[1], ResultLine(head, c.verdictPairs, 0));
      clock = 2;
    }
    ASSERT_EQ(lines.size(), clock + 2);
    // Two lines belong to one sequence number, so index 2 means sequence 1 and index 0 means
    // sequence 0.
    EXPECT_EQ(lines[clock], StartLine("DATA\t" + kClockHead, int(clock / 2)));
  }
}

// Volumes up to 255 count as detected audio; 256 and the status value 0x8000000E do not. The rows
// mix good and bad clocks with both kinds of volume, so neither flag can stand in for the other.
TEST_F(EarlyTestsTest, TheEarlyTestsLeaveTheClockAndAudioFlags) {
  struct Case {
    i32 clockError;
    u32 audioVolume;
    u8 clockCheckResult, noAudioDetected;
  } const cases[] = {
      {0, 0x50, 0, 0},
      {1500, 255, 1, 0},
      {-7300, 256, 1, 1},
      {0, 0x8000000E, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.audioVolume);
    // This board has no field-version check, which leaves the clock and the audio to decide the
    // outcome.
    Boot(kDesktopModel, kWorkstationBoard);
    g->clockError = c.clockError;
    g->audioVolume = c.audioVolume;
    DoEarlyTests();
    EXPECT_EQ(g->clockCheckResult, c.clockCheckResult);
    EXPECT_EQ(g->noAudioDetected, c.noAudioDetected);
  }
}

TEST_F(EarlyTestsTest, TheServerPersonalityIsReadOnEveryCall) {
  // 6 + 57 = 63 characters, the longest value that still reads. One more makes the read fail, and
  // the answer then comes from the unit properties.
  const std::string sixtyThree = "server" + std::string(57, 'x');
  struct Case {
    const char *name;
    Json personality;  // null: no value
    // The unit properties are asked when the configuration value does not read, and then
    // personality 1 means a server. A readable value wins over them: "servers" gives 0 although
    // the unit properties say 1.
    u8 loaded;
    u32 unitPersonality;
    u8 server;
  } const cases[] = {
      {"server", "server", 0, 0, 1},
      {"server over the unit properties", "server", 1, 0, 1},
      {"servers", "servers", 1, 1, 0},
      {"Server", "Server", 0, 0, 0},
      {"serve", "serve", 0, 0, 0},
      {"six bytes of data", {{"hex", "736572766572"}}, 0, 0, 1},
      {"63 bytes", sixtyThree, 1, 1, 0},
      {"64 bytes do not read", sixtyThree + "x", 1, 1, 1},
      {"unreadable, unit properties of a server", nullptr, 1, 1, 1},
      {"unreadable, unit properties of another", nullptr, 1, 2, 0},
      {"unreadable, no unit properties", nullptr, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json config = Json::object();
    // A null personality leaves config empty, so Boot adds no systemConfig entry.
    if (!c.personality.is_null()) config = {{"1", {{"personality", c.personality}}}};
    Boot(kPortableModel, kPortableBoard, config);
    g->unitPropertiesLoaded = c.loaded;
    g->unitProperties.personality = c.unitPersonality;
    EXPECT_EQ(isServerBitSet(), c.server);
    EXPECT_EQ(g->serverBit, c.server);
    EXPECT_EQ(g->serverBitRead, 1);
  }
  // Nothing is kept from one call to the next.
  Boot(kPortableModel, kPortableBoard);
  g->unitPropertiesLoaded = 1;
  g->unitProperties.personality = 1;
  EXPECT_EQ(isServerBitSet(), 1);
  // serverBitRead is already 1 at this point, yet the next call must follow the new value and also
  // rewrite serverBit.
  g->unitProperties.personality = 0;
  EXPECT_EQ(isServerBitSet(), 0);
  EXPECT_EQ(g->serverBit, 0);
}

// The value may have up to 16 bytes: "01" with 30 more hex digits reads, with 32 more it is an
// error. The text "1" is not set because its first byte is the character code, not the number 1.
// An error returns 0 like an unset flag and differs in the logged state and code.
TEST_F(EarlyTestsTest, TheReplacementFlagIsItsFirstByte) {
  struct Case {
    const char *name;
    Json value;  // null: no value
    u8 set;
    const char *state, *code;
  } const cases[] = {
      {"1", {{"hex", "01"}}, 1, "Set", "0"},
      {"1 and more", {{"hex", "0102"}}, 1, "Set", "0"},
      {"16 bytes", {{"hex", "01" + std::string(30, '0')}}, 1, "Set", "0"},
      {"a number 1", 1, 1, "Set", "0"},
      {"0", {{"hex", "00"}}, 0, "Not Set", "1"},
      {"2", {{"hex", "02"}}, 0, "Not Set", "1"},
      {"the text 1", "1", 0, "Not Set", "1"},
      {"no bytes", {{"hex", ""}}, 0, "Not Set", "1"},
      {"17 bytes", {{"hex", "01" + std::string(32, '0')}}, 0, "Error", "80000005"},
      {"no value", nullptr, 0, "Error", "8000000e"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json config = Json::object();
    if (!c.value.is_null()) config = {{"2", {{"MLBR", c.value}}}};
    Boot(kPortableModel, kPortableBoard, config);
    // Argument 0 asks without logging. The single line found after the second call therefore comes
    // from argument 1.
    EXPECT_EQ(IS_MLBReplacementBitSet(0), c.set);
    EXPECT_TRUE(LoggedLines().empty());
    EXPECT_EQ(IS_MLBReplacementBitSet(1), c.set);
    std::vector<std::string> lines = LoggedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              Padded(std::string("DATA\tMLB\t\tNVRAM\tMLB Replacement Bit\tUnit_String\t") +
                     c.state + "\tUnit_String\t" + c.code));
  }
}

TEST_F(EarlyTestsTest, TheLidIsClosedOnlyWhenAPortableSaysTRUE) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    const char *lid;  // null: no property
    u32 displays;
    // The old value is chosen to differ from what a wrong write would leave. A missing, "?" or
    // empty property answers 0 but keeps the stored 1, while a readable text other than "TRUE"
    // overwrites it with 0.
    u32 before;
    u8 closed;
    u32 after;
  } const cases[] = {
      {"closed", kPortableModel, kPortableBoard, "TRUE", 1, 0, 1, 1},
      {"open", "FolvaneLum5,1", kPortableBoard, "FALSE", 1, 1, 0, 0},
      {"another text", kPortableModel, kPortableBoard, "true", 1, 1, 0, 0},
      {"no property", kPortableModel, kPortableBoard, nullptr, 1, 1, 0, 1},
      {"unknown", kPortableModel, kPortableBoard, "?", 1, 1, 0, 1},
      {"empty", kPortableModel, kPortableBoard, "", 1, 1, 0, 1},
      {"no display", kPortableModel, kPortableBoard, "TRUE", 0, 0, 0, 0},
      {"no portable", kDesktopModel, kDesktopBoard, "TRUE", 1, 0, 0, 0},
      // A listed portable board makes a portable of any model.
      {"listed board", kDesktopModel, kPortableBoard, "TRUE", 1, 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json properties = {{"location", "internal"}};
    if (c.lid) properties["is-clamshell-closed"] = c.lid;
    Boot(c.model, c.board, Json::object(),
         Json::array({{{"class", "Display"}, {"properties", properties}}}));
    // No walk runs in this test, so the device list and the display record are filled by hand.
    g->deviceList = gCoreFunction->CreateDeviceList();
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
    g->displays[0].node = profile_test::ProbedDevices().at(0);
    g->displays[0].clamshellClosed = c.before;
    // The "no display" row keeps the device and sets the count to 0, which must leave the record
    // untouched.
    g->displayCount = c.displays;
    EXPECT_EQ(IsClamshellClosed(), c.closed);
    EXPECT_EQ(g->displays[0].clamshellClosed, c.after);
  }
}

TEST_F(EarlyTestsTest, TheAudioMeaningFollowsTheBoardsThreshold) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  // Switches the board without booting a machine, since the meaning depends on the identity and
  // the stored volume.
  auto meaning = [](const char *board, u32 volume) {
    profile_test::SetIdentity(kDesktopModel, board);
    g->audioVolume = volume;
    char out[kAudioMeaningSize];
    GetAudioMeaning(out);
    return std::string(out);
  };
  // 0x80, 0x85 and 255 have bit 7 set and are muted, as is 0. Without a listed board the low range
  // ends at 30. From 256 on the value is no volume at all.
  struct Case {
    const char *board;
    u32 volume;
    const char *meaning;
  } const cases[] = {
      {kPortableBoard, 0x85, "Muted"},
      {kPortableBoard, 0x80, "Muted"},
      {kPortableBoard, 255, "Muted"},
      {kPortableBoard, 0, "Muted"},
      {kPortableBoard, 1, "Low"},
      {kPortableBoard, 30, "Low"},
      {kPortableBoard, 31, "Active"},
      {kPortableBoard, 256, "No audio detected"},
      {kPortableBoard, 0x8000000E, "No audio detected"},
      {"", 30, "Low"},
      {"", 31, "Active"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(meaning(c.board, c.volume), c.meaning) << c.board << " " << c.volume;

  // The listed groups, in their order.
  const u32 thresholds[] = {59, 64, 88, 32, 40};
  ASSERT_EQ(kLowAudioGroupCount, 5u);
  for (u32 i = 0; i < kLowAudioGroupCount; ++i) {
    const BoardList &boards = kLowAudioGroups[i].boards;
    ASSERT_GT(boards.count, 0u);
    for (u32 b = 0; b < boards.count; ++b) {
      SCOPED_TRACE(boards.boards[b]);
      // The threshold itself is still low and the next value is active.
      EXPECT_EQ(meaning(boards.boards[b], thresholds[i]), "Low");
      EXPECT_EQ(meaning(boards.boards[b], thresholds[i] + 1), "Active");
    }
  }
  EXPECT_EQ(meaning(kDesktopBoard, 64), "Low");
  EXPECT_EQ(meaning(kDesktopBoard, 65), "Active");
}

}  // namespace
