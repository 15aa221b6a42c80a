// The hard-drive window in-process on machines built here: the count, the
// heads and columns each drive set calls for, the drive rows and the Hard
// Drive DATA lines (also captured), and the gigabyte-to-terabyte text.
//
// Lines are compared without their padding: trailing empty columns are
// dropped.
#include <algorithm>
#include <string>
#include <vector>

#include "HardDriveRows.h"
#include "WindowControls.h"

namespace {

using testing_support::Set;
using testing_support::Stat;
using Controls = std::vector<testing_support::WindowControl>;
using Lines = std::vector<std::string>;

constexpr char kDesktopModel[] = "Kova14,2";
constexpr char kOtherBoard[] = "Vek-0123456789ABCDEF";

// Only location lacks a default, so a test names just the fields it varies. The order of the
// fields matters: several tests fill them by position, such as {"SATA 0", "512", "SSD"}, and
// designated initializers must follow the declaration order too.
struct DriveSetup {
  const char *location;
  const char *size = "500";
  const char *medium = "HDD";
  // Expected as the third pair of the Size line, where empty prints as n/a. For an SSD it replaces
  // the size on screen; for an HDD it is logged but not shown.
  const char *capacity = "";
  const char *vendor = "Kestrel";
  const char *model = "KD500";
  const char *speed = "";
  const char *smart = "Verified";
  // Zero is a passed test, a positive value a failed one and a negative value no test. The drive's
  // own verdict in smart can still turn a pass or a missing test into Failing.
  i32 status = 0;
  u8 sas = 0;
  u8 supportedRead = 1;
  // Counts when supportedRead is set: 2 logs TRUE, 1 logs FALSE and 0 leaves the value empty.
  u8 supported = 2;
};

// Appends to the global drive table, so the order of the calls gives the row order and the index
// in the DATA lines. Boot has to come first, and a test that loops over cases boots again before
// adding the next set.
void AddDrive(const DriveSetup &setup) {
  DriveRecord &d = g->hardDrives[g->hardDriveCount++];
  Set(d.location, setup.location);
  Set(d.size, setup.size);
  Set(d.mediumType, setup.medium);
  Set(d.capacity, setup.capacity);
  Set(d.vendor, setup.vendor);
  Set(d.model, setup.model);
  Set(d.firmwareVersion, "F1");
  Set(d.speed, setup.speed);
  Set(d.smartStatus, setup.smart);
  // Derived from the location so that the serial lines of two drives differ: "SATA 0" gives
  // "SN-SATA 0".
  Set(d.serialNumber, std::string("SN-") + setup.location);
  d.testStatus = setup.status;
  // Marks this drive alone. The flag for a whole SAS set, g->allDrivesSas, is separate and a test
  // sets it itself.
  d.behindSas = setup.sas;
  d.supportedDeviceRead = setup.supportedRead;
  d.supportedDevice = setup.supported;
}

// The lines a drive of the full column set writes after its Size line.
Lines DetailLines(const std::string &index, const std::string &location, const char *model,
                  const char *vendor, const char *medium, const char *speed) {
  const std::string head = "DATA\tHard Drive\t" + index + "\t" + location + "\t";
  // The location comes twice in these lines, as the fourth column and again as a value after the
  // drive's own text.
  const std::string label = "\tUnit_String\t" + location;
  // The order counts, since whole line lists are compared. The firmware text F1 closes both the
  // Model and the Version line, and the Type line expects 0 for RAID control, so the helper suits
  // drives outside a RAID set.
  return {
      head + "Model\tUnit_String\t" + model + label + "\tUnit_String\tF1",
      head + "Vendor\tUnit_String\t" + vendor + label,
      head + "Type\tUnit_String\t" + medium + label + "\tUnit_IsRAIDControlled\t0",
      head + "Speed\tUnit_RPM\t" + speed + label,
      head + "Version\tUnit_String\tF1" + label,
  };
}

// Takes the first list by value and extends that copy, which lets calls nest around temporaries
// while the lines keep their order.
Lines Joined(Lines lines, const Lines &more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The lines whose key column is key.
Lines LinesWithKey(const Lines &lines, const std::string &key) {
  Lines found;
  for (const std::string &line : lines) {
    const std::vector<std::string> c = testing_support::TabColumns(line);
    // Columns count from 0: DATA, the group, the index, the location, then the key. The size check
    // skips lines too short to have a key. An empty location must still count as a column, or the
    // key would slide to position 3.
    if (c.size() > 4 && c[4] == key) found.push_back(line);
  }
  return found;
}

class HardDriveRowsTest : public testing_support::DetailWindowTest {
 protected:
  // Gives each test a fresh machine before it adds drives or sets flags.
  void SetUp() override { Boot(kDesktopModel, kOtherBoard); }

  // Returns the y at which the next content can start, which is kFirstRow itself when there are no
  // drives. Drives and flags must be in place before the call, because the columns are chosen from
  // the whole set.
  i32 Build() { return AddHardDrive_HWConfig(&record_, kFirstRow, 0, 0); }
};

TEST_F(HardDriveRowsTest, AnHddAndAnSsdGetEveryColumnTheSsdShownByItsCapacity) {
  AddDrive({"SATA 0"});
  // Size and capacity differ on purpose: 256 must reach the screen and the first pair of the Size
  // line, while the second pair keeps 251.
  AddDrive({.location = "SATA 1",
            .size = "251",
            .medium = "SSD",
            .capacity = "256",
            .vendor = "Vek",
            .model = "VS256",
            .supported = 1});
  // Rows start at y 152 and are 25 apart, so two drives end at 152 + 2 * 25 = 202.
  EXPECT_EQ(Build(), 202);
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of Hard Drives: 2"),
      Stat(32, 112, 240, 30, "Drive Location\n-------------------"),
      Stat(196, 112, 200, 30, "Size (GB)\n-------------"),
      Stat(296, 92, 200, 30, "SMART"), Stat(296, 112, 200, 30, "Status\n-------------"),
      Stat(486, 112, 140, 30, "Vendor\n-----------"), Stat(636, 112, 140, 30, "Model\n--------"),
      Stat(386, 112, 140, 30, "Type\n--------"),
      Stat(32, 152, 150, 20, "SATA 0"), Stat(196, 152, 100, 20, "500"), Stat(296, 152, 100, 20, "Verified"),
      Stat(486, 152, 320, 20, "Kestrel"), Stat(636, 152, 350, 20, "KD500"), Stat(386, 152, 200, 20, "HDD"),
      Stat(32, 177, 150, 20, "SATA 1"), Stat(196, 177, 100, 20, "256"), Stat(296, 177, 100, 20, "Verified"),
      Stat(486, 177, 320, 20, "Vek"), Stat(636, 177, 350, 20, "VS256"), Stat(386, 177, 200, 20, "SSD"),
  };
  const Lines lines = Joined(Joined(Joined(
      {"DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t1",
       "DATA\tHard Drive\t0\tSATA 0\tSize\tUnit_GB\t500\tUnit_GB\t500\tUnit_GB\tn/a"},
      DetailLines("0", "SATA 0", "KD500", "Kestrel", "HDD", "n/a")),
      {"DATA\tHard Drive\t0\tSATA 0\tSerial Number\tUnit_String\tSN-SATA 0",
       "DATA\tHard Drive\t0\tSATA 0\tSMART Status\tUnit_String\tVerified\tUnit_String\tVerified",
       "DATA\tHard Drive\t0\tSATA 0\tSupported Drive\tUnit_String\tTRUE",
       "DATA\tHard Drive\t1\tSATA 1\tSize\tUnit_GB\t256\tUnit_GB\t251\tUnit_GB\t256"}),
      Joined(DetailLines("1", "SATA 1", "VS256", "Vek", "SSD", "n/a"),
      {"DATA\tHard Drive\t1\tSATA 1\tSerial Number\tUnit_String\tSN-SATA 1",
       "DATA\tHard Drive\t1\tSATA 1\tSMART Status\tUnit_String\tVerified\tUnit_String\tVerified",
       "DATA\tHard Drive\t1\tSATA 1\tSupported Drive\tUnit_String\tFALSE"}));
  // clang-format on
  EXPECT_EQ(Made(), controls);
  EXPECT_EQ(LogLines(), lines);
  // The captured copy must match the log line for line, so one expected list serves both.
  EXPECT_EQ(testing_support::UnpaddedCapturedLines(), lines);
  // Capture mode is 0 once the build has returned, even though it produced captured lines.
  EXPECT_EQ(g->logCaptureMode, 0u);
}

TEST_F(HardDriveRowsTest, WithoutDrivesOnlyTheCountStandsAndTheYStays) {
  // An empty set takes no height: neither heads nor rows are made, and the caller's y comes back
  // unchanged.
  EXPECT_EQ(Build(), kFirstRow);
  EXPECT_EQ(Made(), (Controls{Stat(16, 82, 350, 20, "Number Of Hard Drives: 0")}));
  EXPECT_EQ(LogLines(),
            (Lines{"DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t0\tUnit_Int\t1"
                   "\tUnit_Int\t1"}));
  EXPECT_EQ(g->logCaptureMode, 0u);
}

// The unit depends on the whole set. Sizes of up to three digits give a GB head, sizes all longer
// give a TB head, and a mix gives a plain head with the unit on each text, as in 500GB beside 1TB.
TEST_F(HardDriveRowsTest, TheSizeSetChoosesGigabytesTerabytesOrUnitsOnEachText) {
  struct Drive {
    DriveSetup setup;
    const char *shown;
    // First the shown text with its unit, then the size as the drive reports it, then the
    // capacity. An empty size stays empty in the second pair, whereas an empty capacity becomes
    // n/a in the third.
    const char *sizeLine;  // the pairs of the Size line
  };
  struct Case {
    const char *name;
    std::vector<Drive> drives;
    const char *head;
  } const cases[] = {
      // clang-format off
      {"all in gigabytes",
       {{{"SATA 0", "500"}, "500", "Unit_GB\t500\tUnit_GB\t500\tUnit_GB\tn/a"},
        {{"SATA 1", "256"}, "256", "Unit_GB\t256\tUnit_GB\t256\tUnit_GB\tn/a"}},
       "Size (GB)\n-------------"},
      {"all in terabytes",
       {{{"SATA 0", "2000"}, "2", "Unit_TB\t2\tUnit_GB\t2000\tUnit_GB\tn/a"},
        {{"SATA 1", "3000"}, "3", "Unit_TB\t3\tUnit_GB\t3000\tUnit_GB\tn/a"}},
       "Size (TB)\n-------------"},
      {"mixed: each text carries its unit",
       {{{"SATA 0", "500"}, "500GB", "Unit_User\t500GB\tUnit_GB\t500\tUnit_GB\tn/a"},
        {{"SATA 1", "1000"}, "1TB", "Unit_User\t1TB\tUnit_GB\t1000\tUnit_GB\tn/a"}},
       "Size\n----------"},
      {"an unknown size among long ones takes no unit",
       {{{"SATA 0", "1000"}, "1TB", "Unit_User\t1TB\tUnit_GB\t1000\tUnit_GB\tn/a"},
        {{"SATA 1", ""}, "n/a", "Unit_User\tn/a\tUnit_GB\t\tUnit_GB\tn/a"}},
       "Size\n----------"},
      {"an SSD without a capacity shows its size",
       {{{"SATA 0", "512", "SSD"}, "512", "Unit_GB\t512\tUnit_GB\t512\tUnit_GB\tn/a"}},
       "Size (GB)\n-------------"},
      {"an SSD with a capacity but no size",
       {{{"SATA 0", "", "SSD", "128"}, "128", "Unit_GB\t128\tUnit_GB\t\tUnit_GB\t128"},
        {{"SATA 1", "500"}, "500", "Unit_GB\t500\tUnit_GB\t500\tUnit_GB\tn/a"}},
       "Size (GB)\n-------------"},
      {"an HDD's capacity is not its size",
       {{{"SATA 0", "500", "HDD", "1000"}, "500", "Unit_GB\t500\tUnit_GB\t500\tUnit_GB\t1000"}},
       "Size (GB)\n-------------"},
      // clang-format on
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // AddDrive appends, so without a new boot the drives of the previous case would still be in
    // the table. The macro ends the test if Boot fails fatally; otherwise the loop would go on
    // with a machine that is not ready.
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    for (const Drive &d : c.drives) AddDrive(d.setup);
    Build();
    EXPECT_EQ(TextsAt(196, 112), Lines{c.head});
    Lines sizeLines;
    for (size_t i = 0; i < c.drives.size(); ++i) {
      // The first drive's text is at y 152 and the second's at 177. The streamed index names the
      // row when a check fails.
      EXPECT_EQ(TextsAt(196, 152 + 25 * i32(i)), Lines{c.drives[i].shown}) << i;
      sizeLines.push_back("DATA\tHard Drive\t" + std::to_string(i) + "\t" +
                          c.drives[i].setup.location + "\tSize\t" + c.drives[i].sizeLine);
    }
    // Comparing the full list also catches a surplus or missing Size line, not just a wrong one.
    EXPECT_EQ(LinesWithKey(LogLines(), "Size"), sizeLines);
  }
}

TEST_F(HardDriveRowsTest, WithoutAnySizeTheSizeLineCarriesOnlyItsUnitWord) {
  // Location and size are empty, but the verdict keeps its default, so Verified still turns up in
  // the log although no status is drawn.
  AddDrive({.location = "", .size = ""});
  Build();
  // Looks through all controls rather than at one position, because the size column can stand at
  // different x values depending on the other columns.
  for (const auto &control : Made()) EXPECT_NE(control.text, "Size (GB)\n-------------");
  EXPECT_EQ(TextsAt(196, 152), Lines{});
  EXPECT_EQ(TextsAt(296, 152), Lines{});
  const Lines lines = LogLines();
  // The empty location reads n/a in this line but stays empty in the SMART Status line checked
  // below.
  EXPECT_EQ(LinesWithKey(lines, "Size"), Lines{"DATA\tHard Drive\t0\tn/a\tSize\tGB"});
  // No status text was made.
  EXPECT_EQ(LinesWithKey(lines, "SMART Status"),
            Lines{"DATA\tHard Drive\t0\t\tSMART Status\tUnit_String\t\tUnit_String\tVerified"});
}

// Either source can make the text Failing: a failed test outweighs a drive that says Verified, and
// a drive that says FAILING outweighs a passed or missing test. With no test and no verdict the
// text is n/a.
TEST_F(HardDriveRowsTest, TheStatusTextFollowsTheTestAndTheDrivesOwnVerdict) {
  struct Case {
    const char *name;
    i32 status;
    const char *smart;
    const char *shown;
    const char *smartLine;  // the SMART Status line's pairs
  } const cases[] = {
      {"passed", 0, "Verified", "Verified", "Unit_String\tVerified\tUnit_String\tVerified"},
      {"passed, but the drive says failing", 0, "FAILING", "Failing",
       "Unit_String\tFailing\tUnit_String\tFAILING"},
      {"failed", 1, "Verified", "Failing", "Unit_String\tFailing\tUnit_String\tVerified"},
      {"not tested", -1, "", "n/a", "Unit_String\tn/a\tUnit_String\tn/a"},
      {"not tested, the drive failing", -1, "FAILING", "Failing",
       "Unit_String\tFailing\tUnit_String\tFAILING"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddDrive({.location = "SATA 0", .smart = c.smart, .status = c.status});
    Build();
    EXPECT_EQ(TextsAt(296, 152), Lines{c.shown});
    // The mark of five spaces left of the row, one unit below its y of 152, follows the test
    // result alone. A drive that passed but reports FAILING shows Failing without the mark.
    const bool marked = c.status > 0;
    EXPECT_EQ(TextsAt(16, 153), marked ? Lines{"     "} : Lines{});
    EXPECT_EQ(LinesWithKey(LogLines(), "SMART Status"),
              Lines{std::string("DATA\tHard Drive\t0\tSATA 0\tSMART Status\t") + c.smartLine});
  }
}

TEST_F(HardDriveRowsTest, ARaidSetDrawsItsStatusWithoutHeadsAndLogsNoDriveHealth) {
  // Has to be set before Build, which picks the columns from it.
  g->driveRaidState = 1;
  AddDrive({"Bay 1"});
  // Filled by position up to smart, so the test status stays 0 and the Failing text comes from the
  // drive's own verdict.
  AddDrive({"Bay 2", "500", "HDD", "", "Kestrel", "KD500", "", "FAILING"});
  Build();
  // Status off: type at 296 (over the status text), vendor 386, model 536.
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of Hard Drives: 2"),
      Stat(32, 112, 240, 30, "Drive Location\n-------------------"),
      Stat(196, 112, 200, 30, "Size (GB)\n-------------"),
      Stat(386, 112, 140, 30, "Vendor\n-----------"), Stat(536, 112, 140, 30, "Model\n--------"),
      Stat(296, 112, 140, 30, "Type\n--------"),
      Stat(32, 152, 150, 20, "Bay 1"), Stat(196, 152, 100, 20, "500"), Stat(296, 152, 100, 20, "Verified"),
      Stat(386, 152, 320, 20, "Kestrel"), Stat(536, 152, 350, 20, "KD500"), Stat(296, 152, 200, 20, "HDD"),
      Stat(32, 177, 150, 20, "Bay 2"), Stat(196, 177, 100, 20, "500"), Stat(296, 177, 100, 20, "Failing"),
      Stat(386, 177, 320, 20, "Kestrel"), Stat(536, 177, 350, 20, "KD500"), Stat(296, 177, 200, 20, "HDD"),
  };
  // clang-format on
  EXPECT_EQ(Made(), controls);
  const Lines lines = LogLines();
  // Holds even though the second drive reports FAILING and its row says so: the health stays on
  // screen and out of the log.
  EXPECT_EQ(LinesWithKey(lines, "SMART Status"), Lines{});
  // Two Type lines show that the drives' other details were logged, so the empty SMART result is
  // not just an empty log.
  EXPECT_EQ(LinesWithKey(lines, "Type").size(), 2u);
}

// One empty text among type, vendor and model turns off the detail columns together with their
// five log lines. The location column is decided separately, by whether a location is present.
TEST_F(HardDriveRowsTest, ARaidSetShowsTheDetailColumnsOnlyWhenItNamesTypeVendorAndModel) {
  struct Case {
    const char *name;
    DriveSetup drive;
    bool details;
    bool location;
  } const cases[] = {
      {"all three named", {"Bay 1"}, true, true},
      {"a model but no vendor", {.location = "Bay 1", .vendor = ""}, false, true},
      {"no type", {.location = "Bay 1", .medium = ""}, false, true},
      {"no location: the size column moves to the label's place",
       {.location = "", .model = ""},
       false,
       false},
  };
  // These five lines stand or fall with the detail columns, so they are checked as a group.
  const Lines detailKeys = {"Model", "Vendor", "Type", "Speed", "Version"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    g->driveRaidState = 1;
    AddDrive(c.drive);
    Build();
    // Without a location the size head takes x 32, so this position tells the two layouts apart.
    EXPECT_EQ(TextsAt(32, 112), c.location ? Lines{"Drive Location\n-------------------"}
                                           : Lines{"Size (GB)\n-------------"});
    // The Type head stands in for all the detail heads. In a RAID set it is at x 296, because the
    // status column is off.
    EXPECT_EQ(TextsAt(296, 112), c.details ? Lines{"Type\n--------"} : Lines{});
    const Lines lines = LogLines();
    // One drive was added, so a key that is logged appears exactly once.
    for (const std::string &key : detailKeys)
      EXPECT_EQ(LinesWithKey(lines, key).size(), c.details ? 1u : 0u) << key;
  }
}

TEST_F(HardDriveRowsTest, AnAllSasSetHasNoStatusAndNoDetailColumns) {
  // The flag for the set and the mark on each drive are both given, since AddDrive fills in only
  // the latter.
  g->allDrivesSas = 1;
  // A size of 2000 on both drives makes the set terabytes throughout: the head says TB and the
  // rows show 2, while the log keeps 2000 beside it.
  AddDrive({.location = "SAS 0", .size = "2000", .sas = 1});
  AddDrive({.location = "SAS 1", .size = "2000", .sas = 1});
  Build();
  // Location, type, vendor and model stay off, so the size stands at the label's place.
  // clang-format off
  const Controls controls = {
      Stat(16, 82, 350, 20, "Number Of Hard Drives: 2"),
      Stat(32, 112, 200, 30, "Size (TB)\n-------------"),
      Stat(32, 152, 250, 20, "SAS 0"), Stat(32, 152, 100, 20, "2"),
      Stat(32, 177, 250, 20, "SAS 1"), Stat(32, 177, 100, 20, "2"),
  };
  // Serial Number and Supported Drive are still logged for each drive; the SMART Status line and
  // the five detail lines are absent.
  const Lines lines = {
      "DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t1",
      "DATA\tHard Drive\t0\tSAS 0\tSize\tUnit_TB\t2\tUnit_GB\t2000\tUnit_GB\tn/a",
      "DATA\tHard Drive\t0\tSAS 0\tSerial Number\tUnit_String\tSN-SAS 0",
      "DATA\tHard Drive\t0\tSAS 0\tSupported Drive\tUnit_String\tTRUE",
      "DATA\tHard Drive\t1\tSAS 1\tSize\tUnit_TB\t2\tUnit_GB\t2000\tUnit_GB\tn/a",
      "DATA\tHard Drive\t1\tSAS 1\tSerial Number\tUnit_String\tSN-SAS 1",
      "DATA\tHard Drive\t1\tSAS 1\tSupported Drive\tUnit_String\tTRUE",
  };
  // clang-format on
  EXPECT_EQ(Made(), controls);
  EXPECT_EQ(LogLines(), lines);
}

// A single SAS drive moves the columns of the whole set 100 to the right, size from 196 to 296 and
// status from 296 to 396. The label width goes by drive: 250 for the SAS row, 150 for the SATA
// row.
TEST_F(HardDriveRowsTest, OneDriveBehindSasMovesTheSizeColumnAndWidensItsLabel) {
  AddDrive({"SATA 0"});
  AddDrive({.location = "SAS 0", .sas = 1});
  Build();
  EXPECT_EQ(TextsAt(296, 112), Lines{"Size (GB)\n-------------"});
  EXPECT_EQ(TextsAt(396, 112), Lines{"Status\n-------------"});
  const Controls controls = Made();
  // Searches the list because the width is part of the check, and TextsAt compares texts by
  // position only.
  EXPECT_NE(std::find(controls.begin(), controls.end(), Stat(32, 152, 150, 20, "SATA 0")),
            controls.end());
  EXPECT_NE(std::find(controls.begin(), controls.end(), Stat(32, 177, 250, 20, "SAS 0")),
            controls.end());
}

TEST_F(HardDriveRowsTest, ASpeedColumnStandsWhenADriveReportsASpeed) {
  AddDrive({.location = "SATA 0", .speed = "7200"});
  // One real speed is enough to bring up the column, and this drive then shows its N/A as text in
  // it.
  AddDrive({.location = "SATA 1", .speed = "N/A"});
  Build();
  // Speed 296, status 376, type 466, vendor 566, model 716.
  EXPECT_EQ(TextsAt(296, 92), Lines{"Speed"});
  // The speed column takes x 296 and pushes the others right by 80, for example status from 296 to
  // 376 and model from 636 to 716.
  EXPECT_EQ(TextsAt(296, 112), Lines{"RPM\n---------"});
  EXPECT_EQ(TextsAt(376, 112), Lines{"Status\n-------------"});
  EXPECT_EQ(TextsAt(466, 112), Lines{"Type\n--------"});
  EXPECT_EQ(TextsAt(566, 112), Lines{"Vendor\n-----------"});
  EXPECT_EQ(TextsAt(716, 112), Lines{"Model\n--------"});
  EXPECT_EQ(TextsAt(296, 152), Lines{"7200"});
  EXPECT_EQ(TextsAt(296, 177), Lines{"N/A"});
  // A reported N/A is logged as it came, in capitals, unlike the n/a that replaces an empty speed.
  EXPECT_EQ(LinesWithKey(LogLines(), "Speed"),
            (Lines{"DATA\tHard Drive\t0\tSATA 0\tSpeed\tUnit_RPM\t7200\tUnit_String\tSATA 0",
                   "DATA\tHard Drive\t1\tSATA 1\tSpeed\tUnit_RPM\tN/A\tUnit_String\tSATA 1"}));

  // N/A alone is no speed.
  ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
  // Boot has cleared the earlier drives, so the 7200 no longer counts and the SMART head is back
  // at x 296.
  AddDrive({.location = "SATA 0", .speed = "N/A"});
  Build();
  EXPECT_EQ(TextsAt(296, 92), Lines{"SMART"});
}

TEST_F(HardDriveRowsTest, APresenceOnlyRunEndsTheCountWith0AndLogsNoDriveHealth) {
  // With this flag the last value of the count line is 0 instead of the 1 seen in the other tests,
  // and the SMART Status lines drop out.
  g->driveTestFlag = 1;
  AddDrive({"SATA 0"});
  AddDrive({"SATA 1"});
  Build();
  const Lines lines = LogLines();
  // Stops the test here when the log is empty, since reading lines[0] would then be out of bounds.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(
      lines[0],
      "DATA\tHard Drives\t\tMLB\tNumber Of Hard Drives\tUnit_Int\t2\tUnit_Int\t1\tUnit_Int\t0");
  EXPECT_EQ(LinesWithKey(lines, "SMART Status"), Lines{});
}

// The read flag comes first: a drive with supported 2 but read 0 logs no value. A value of 0 that
// was read gives the same line, which ends after its unit word because the padding is dropped.
TEST_F(HardDriveRowsTest, SupportedDriveIsTrueOrFalseOnlyWhenRead) {
  struct Case {
    const char *name;
    u8 read;
    u8 supported;
    const char *line;
  } const cases[] = {
      {"supported", 1, 2, "DATA\tHard Drive\t0\tSATA 0\tSupported Drive\tUnit_String\tTRUE"},
      {"not supported", 1, 1, "DATA\tHard Drive\t0\tSATA 0\tSupported Drive\tUnit_String\tFALSE"},
      {"read as unknown", 1, 0, "DATA\tHard Drive\t0\tSATA 0\tSupported Drive\tUnit_String"},
      {"not read", 0, 2, "DATA\tHard Drive\t0\tSATA 0\tSupported Drive\tUnit_String"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Boot(kDesktopModel, kOtherBoard));
    AddDrive({.location = "SATA 0", .supportedRead = c.read, .supported = c.supported});
    Build();
    EXPECT_EQ(LinesWithKey(LogLines(), "Supported Drive"), Lines{c.line});
  }
}

// A text made up of more than three digits is divided by 1000 and loses its trailing zeros, so
// 2500 gives 2.5 and 1234 gives 1.234. An empty text or one starting with a question mark gives
// n/a. Others are copied unchanged, such as 1.25 with its dot or 2000 followed by a space.
TEST(CreateTBString, GigabytesOfMoreThanThreeDigitsBecomeTerabytes) {
  struct Case {
    const char *size;
    const char *out;
    // The expected return value: 1 when the text was turned into terabytes, 0 when it was copied
    // or replaced by n/a.
    u8 converted;
  } const cases[] = {
      {"2000", "2", 1},    {"10000", "10", 1},  {"2500", "2.5", 1},    {"1234", "1.234", 1},
      {"1200", "1.2", 1},  {"999", "999", 0},   {"", "n/a", 0},        {"?", "n/a", 0},
      {"1.25", "1.25", 0}, {"?2000", "n/a", 0}, {"2000 ", "2000 ", 0},
  };
  // This test has no fixture and so no Boot, and sets up the host itself before the first call.
  testing_support::UseEmulatorHost();
  for (const Case &c : cases) {
    char out[64];
    // Filling the buffer first makes a missing terminator visible, since leftover x characters
    // would follow the result.
    std::fill(std::begin(out), std::end(out), 'x');
    EXPECT_EQ(CreateTBString(c.size, out), c.converted) << c.size;
    EXPECT_STREQ(out, c.out) << c.size;
  }
}

TEST_F(HardDriveRowsTest, HostTextsThatFillTheirFieldsStayInTheirRowsAndLines) {
  const std::string vendor(255, 'V');
  const std::string model(255, 'M');
  const std::string serial(255, 'S');
  AddDrive({"SATA 0"});
  // Written over the defaults from AddDrive, directly in slot 0, because DriveSetup has no field
  // for the serial number.
  Set(g->hardDrives[0].vendor, vendor);
  Set(g->hardDrives[0].model, model);
  Set(g->hardDrives[0].serialNumber, serial);
  Build();
  // Exact equality rules out both a shortened text and one that runs on into the neighbouring
  // field.
  EXPECT_EQ(TextsAt(486, 152), Lines{vendor});
  EXPECT_EQ(TextsAt(636, 152), Lines{model});
  const Lines lines = LogLines();
  // The location after the 255 characters must survive too, so a long value may not push the later
  // columns off the line.
  EXPECT_EQ(LinesWithKey(lines, "Vendor"),
            Lines{"DATA\tHard Drive\t0\tSATA 0\tVendor\tUnit_String\t" + vendor +
                  "\tUnit_String\tSATA 0"});
  EXPECT_EQ(LinesWithKey(lines, "Model"),
            Lines{"DATA\tHard Drive\t0\tSATA 0\tModel\tUnit_String\t" + model +
                  "\tUnit_String\tSATA 0\tUnit_String\tF1"});
  EXPECT_EQ(LinesWithKey(lines, "Serial Number"),
            Lines{"DATA\tHard Drive\t0\tSATA 0\tSerial Number\tUnit_String\t" + serial});
}

}  // namespace
