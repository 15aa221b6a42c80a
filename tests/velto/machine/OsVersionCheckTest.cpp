// The operating-system version test: the comparison of an installed release
// with a board's minimum, the value of a build number, and the start and
// verdict lines and flags of each checked volume.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OsVersionCheck.h"
#include "ProfileTestSupport.h"

namespace {

using profile_test::LoggedLines;
using profile_test::Padded;

// The expected start and result lines both carry this time and are compared whole, so the logged
// clock must read exactly this.
constexpr char kNow[] = "20140105_090307";
// The model is the same throughout; only the board changes from case to case.
constexpr char kModel[] = "FolvaneR7,1";
// A board of the minimum table: 10.6.3 (10D573).
constexpr char kMinimumBoard[] = "Vek-5E6F7081A2B3C4D5";
// The two warning boards: minimums 10.7.2 (11C74) and 10.7.2 (11C2002).
constexpr char kWarningBoard[] = "Vek-6C1E3A5B";
constexpr char kOtherWarningBoard[] = "Vek-5A7C9E1B";

// Fills the three version fields together so that they agree: 10.6.2 and 10C540 also give the text
// "10.6.2 (10C540)", which the result lines show. Only the joined text is bounded by its field
// size; version and build must fit their fields with the terminator.
void SetVolume(VolumeRecord *volume, const char *version, const char *build) {
  std::strcpy(volume->osVersion, version);
  std::strcpy(volume->osBuild, build);
  std::snprintf(volume->osVersionText, sizeof volume->osVersionText, "%s (%s)", version, build);
}

// The first part that differs decides. 11.0 passes against 10.6.3 although its minor is lower, and
// 10E2 passes against 10D573 because the later letter settles it before the numbers are compared.
// A build too short to hold a letter counts as an earlier letter.
TEST(OsVersionCheck, WrongOSNamesThePartThatIsTooOld) {
  struct Case {
    const char *name;
    const char *board;
    const char *version, *build, *minimumVersion, *minimumBuild;
    // 0 is a pass; 1, 2 and 3 mean the major, minor or patch is too old, 4 the build letter and 5
    // the build number. 10 is the warning, given to a warning board at 10.7.2 once its minimum is
    // met; below the minimum the failure code wins.
    i32 outcome;
  } const cases[] = {
      {"the minimum itself", kMinimumBoard, "10.6.3", "10D573", "10.6.3", "10D573", 0},
      {"a later patch", kMinimumBoard, "10.6.4", "10F569", "10.6.3", "10D573", 0},
      {"an earlier major", kMinimumBoard, "9.8.3", "10D573", "10.6.3", "10D573", 1},
      {"an earlier minor", kMinimumBoard, "10.5.8", "10D573", "10.6.3", "10D573", 2},
      {"an earlier patch", kMinimumBoard, "10.6.2", "10C540", "10.6.3", "10D573", 3},
      {"a patch against none", kMinimumBoard, "10.6.1", "10D573", "10.6", "10D573", 0},
      {"an earlier build letter", kMinimumBoard, "10.6.3", "10C573", "10.6.3", "10D573", 4},
      {"a lower build number", kMinimumBoard, "10.6.3", "10D572", "10.6.3", "10D573", 5},
      {"a later letter, a lower number", kMinimumBoard, "10.6.3", "10E2", "10.6.3", "10D573", 0},
      {"a later major, an earlier minor", kMinimumBoard, "11.0", "10D573", "10.6.3", "10D573", 0},
      {"549 against 549a", kMinimumBoard, "10.6.8", "10K549", "10.6.8", "10K549a", 5},
      {"549a against 549", kMinimumBoard, "10.6.8", "10K549a", "10.6.8", "10K549", 0},
      {"549a against 549b", kMinimumBoard, "10.6.8", "10K549a", "10.6.8", "10K549b", 5},
      {"550 against 549a", kMinimumBoard, "10.6.8", "10K550", "10.6.8", "10K549a", 0},
      {"an empty build", kMinimumBoard, "10.6.3", "", "10.6.3", "10D573", 4},
      {"a build of one character", kMinimumBoard, "10.6.3", "1", "10.6.3", "10D573", 4},
      {"a build of two characters", kMinimumBoard, "10.6.3", "10", "10.6.3", "10D573", 4},
      {"a build without a number", kMinimumBoard, "10.6.3", "10D", "10.6.3", "10D573", 5},
      {"a minimum build of two characters", kMinimumBoard, "10.6.3", "10D573", "10.6.3", "10", 0},
      {"warning board at its minimum", kWarningBoard, "10.7.2", "11C74", "10.7.2", "11C74", 10},
      {"warning board above its minimum", kOtherWarningBoard, "10.7.2", "11C3000", "10.7.2",
       "11C2002", 10},
      {"warning board at 10.7.3", kWarningBoard, "10.7.3", "11D50", "10.7.2", "11C74", 0},
      {"warning board below its minimum", kWarningBoard, "10.7.1", "11B26", "10.7.2", "11C74", 3},
      {"10.7.2 on another board", kMinimumBoard, "10.7.2", "11C74", "10.6.3", "10D573", 0},
  };
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // WrongOS receives only the volume, so the board reaches it through this identity, which has
    // to be set before the call.
    profile_test::SetIdentity(kModel, c.board);
    // Zeroed for each case, so nothing is left from the one before.
    VolumeRecord volume = {};
    SetVolume(&volume, c.version, c.build);
    // The minimum is written straight into the record, without a table lookup. That lets one board
    // be tried against minimums other than its own row, such as 10.6.8 (10K549a).
    std::strcpy(volume.minimumOsVersion, c.minimumVersion);
    std::strcpy(volume.minimumOsBuild, c.minimumBuild);
    EXPECT_EQ(WrongOS(&volume), c.outcome);
  }
  testing_support::FreeToolState();
}

// A final lower-case letter multiplies the number by ten and adds its place in the alphabet: 549a
// is 5491 and 549z is 5490 + 26 = 5516. It also sets the mark, and a mark already set scales a
// plain number too, so 573 becomes 5730 and can be compared with a lettered build. An upper-case
// letter is ignored: 12A is 12.
TEST(OsVersionCheck, ABuildNumberIsWorthItsNumberAndFinalLetter) {
  struct Case {
    const char *text;
    u8 markBefore;
    i32 value;
    u8 markAfter;
  } const cases[] = {
      {"573", 0, 573, 0},   {"573", 1, 5730, 1},  {"549a", 0, 5491, 1}, {"549z", 0, 5516, 1},
      {"549b", 1, 5492, 1}, {"", 0, 0, 0},        {"", 1, 0, 1},        {"a", 0, 1, 1},
      {"12A", 0, 12, 0},    {"2025", 0, 2025, 0},
  };
  testing_support::UseEmulatorHost();
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.markBefore));
    // The mark is both input and output, so the call gets a copy and the constant case keeps its
    // starting value.
    u8 mark = c.markBefore;
    EXPECT_EQ(GetBuildStrValue(c.text, &mark), c.value);
    EXPECT_EQ(mark, c.markAfter);
  }
}

// The head holds the tab-separated fields from the component to the test name. The sequence starts
// at 0 and goes up by one for each checked volume.
std::string StartLine(const std::string &head, int sequence) {
  return Padded("DATA\t" + head + "\tStart_Ts_Local\t" + kNow + "\tTEST_SEQ\t" +
                std::to_string(sequence) + "\t\t");
}

// The code is the WrongOS outcome as two digits, the message is the installed release and the
// detail the required one. The sequence is that of the start line of the same volume.
std::string ResultLine(const std::string &head, const std::string &verdict, const char *code,
                       const std::string &message, const std::string &detail, int sequence) {
  return Padded("RESULT\t" + head + "\tUnit_String\t" + verdict + "\tUnit_Int\t" + code +
                "\tUnit_String\tApp\tUnit_String\tOS Version Test\tUnit_String\t" + message +
                "\tUnit_String\t" + detail + "\tEnd_Ts_Local\t" + kNow + "\tTEST_SEQ\t" +
                std::to_string(sequence) + "\tElapsed_seconds\t0");
}

// Each test calls Boot itself, because the board differs, while the state is freed in one place
// after the test body, even when an ASSERT has ended it early.
class CheckOSVersionTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a machine of this board, captures the log in memory and sets the
  // summary flags as the inventory does before its first volume.
  static void Boot(const char *board) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = kModel;
    // An empty board leaves the key out, so the machine has no board identifier at all instead of
    // an empty one.
    if (board[0]) fixture["boardId"] = board;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    // The g fields set below are those of this new state, so they have to come after it.
    testing_support::NewToolState();
    profile_test::SetIdentity(kModel, board);
    g->logCaptureMode = 2;  // kept in memory: start and RESULT lines skip a capture-only mode
    // -1 stands for no verdict yet, which the tests tell apart from 0, a verdict that found
    // nothing.
    g->anyOsTooOld = -1;
    g->anyOsWarning = -1;
  }
};

// The second case is a true prefix of a board that has a row, so it shows that the whole
// identifier must match.
TEST_F(CheckOSVersionTest, ABoardWithoutARowReportsNothing) {
  struct Case {
    const char *name;
    const char *board;
  } const cases[] = {
      {"a board of no row", "Vek-1234ABCD"},
      {"the first characters of a row's board", "Vek-5E6F7081"},
      {"no board at all", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.board);
    VolumeRecord &volume = g->volumes[0];
    // This release is below the 10.6.3 minimum, so a row matched by mistake would show up as a
    // failure.
    SetVolume(&volume, "10.6.2", "10C540");
    CheckOSVersion(&volume, 0);
    // Not even a start line is written, so the row has to be found before logging begins.
    EXPECT_TRUE(LoggedLines().empty());
    EXPECT_EQ(g->anyOsTooOld, -1);
    EXPECT_EQ(g->anyOsWarning, -1);
    // This flag separates a volume without a rule from one that passed, as osTooOld is 0 for both.
    EXPECT_EQ(volume.osRuleFound, 0);
    EXPECT_EQ(volume.osTooOld, 0);
    EXPECT_STREQ(volume.minimumOsVersion, "");
  }
}

TEST_F(CheckOSVersionTest, AnOldReleaseFailsWithThePartThatIsTooOld) {
  Boot(kMinimumBoard);
  VolumeRecord &volume = g->volumes[0];
  SetVolume(&volume, "10.6.2", "10C540");
  // The index is independent of the place in the array: the first record is passed as 3, and 3 is
  // what the log head shows.
  CheckOSVersion(&volume, 3);

  const std::string head = "SOFTWARE\t3\t3\tATN1";
  const std::vector<std::string> expected = {
      StartLine(head, 0),
      ResultLine(head, "Failed", "03", "10.6.2 (10C540)", "10.6.3 (10D573) or later", 0),
  };
  EXPECT_EQ(LoggedLines(), expected);
  EXPECT_EQ(volume.osRuleFound, 1);
  EXPECT_EQ(volume.osTooOld, 1);
  EXPECT_EQ(volume.osWarning, 0);
  EXPECT_STREQ(volume.minimumOsVersion, "10.6.3");
  EXPECT_STREQ(volume.minimumOsBuild, "10D573");
  EXPECT_STREQ(g->numberText, "3");
  EXPECT_STREQ(g->requiredVersionText, "10.6.3 (10D573) or later");
  EXPECT_EQ(g->anyOsTooOld, 1);
  // A failure leaves the warning summary untouched, so it still holds its starting value.
  EXPECT_EQ(g->anyOsWarning, -1);
}

// The first volume matches 10.6.3 but has build letter C against D, hence code 04. The second
// passes on its patch, 4 against 3.
TEST_F(CheckOSVersionTest, AFailureStaysInTheSummaryWhenALaterVolumePasses) {
  Boot(kMinimumBoard);
  SetVolume(&g->volumes[0], "10.6.3", "10C573");
  SetVolume(&g->volumes[1], "10.6.4", "10F569");
  CheckOSVersion(&g->volumes[0], 0);
  CheckOSVersion(&g->volumes[1], 2);

  const std::string first = "SOFTWARE\t0\t0\tATN1";
  const std::string second = "SOFTWARE\t2\t2\tATN1";
  const std::vector<std::string> expected = {
      StartLine(first, 0),
      ResultLine(first, "Failed", "04", "10.6.3 (10C573)", "10.6.3 (10D573) or later", 0),
      StartLine(second, 1),
      ResultLine(second, "Passed", "00", "10.6.4 (10F569)", "10.6.3 (10D573) or later", 1),
  };
  EXPECT_EQ(LoggedLines(), expected);
  EXPECT_EQ(g->volumes[0].osTooOld, 1);
  EXPECT_EQ(g->volumes[1].osTooOld, 0);
  EXPECT_EQ(g->volumes[1].osRuleFound, 1);
  // The later pass must not clear the 1 left by the first volume; the flags in the records stay
  // separate.
  EXPECT_EQ(g->anyOsTooOld, 1);
  // The pass moves this summary from -1 to 0.
  EXPECT_EQ(g->anyOsWarning, 0);
}

// The release equals the minimum in the board's row, so it is not too old, yet the verdict is
// Warning with code 10 instead of Passed.
TEST_F(CheckOSVersionTest, AWarningBoardUpTo1072GetsAWarning) {
  Boot(kWarningBoard);
  VolumeRecord &volume = g->volumes[0];
  SetVolume(&volume, "10.7.2", "11C74");
  CheckOSVersion(&volume, 1);

  const std::string head = "SOFTWARE\t1\t1\tATN1";
  const std::vector<std::string> expected = {
      StartLine(head, 0),
      ResultLine(head, "Warning", "10", "10.7.2 (11C74)", "10.7.2 (11C74) or later", 0),
  };
  EXPECT_EQ(LoggedLines(), expected);
  EXPECT_EQ(volume.osWarning, 1);
  EXPECT_EQ(volume.osTooOld, 0);
  EXPECT_EQ(g->anyOsWarning, 1);
  // A warning also settles the other summary: it moves from -1 to 0, since the volume is not too
  // old.
  EXPECT_EQ(g->anyOsTooOld, 0);
}

}  // namespace
