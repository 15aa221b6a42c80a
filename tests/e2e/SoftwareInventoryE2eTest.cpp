// The software inventory under tesk: which volumes a technician finds in the
// data log, their version tests, panic reports and SOFTWARE section, and the
// release family the tool leaves in NVRAM.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "E2eSupport.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;

// The software lines of the run's data log, in order, without their padding;
// start and end times read "T", test sequences "N".
std::vector<std::string> SoftwareLines(const e2e::TeskRun &run) {
  std::vector<std::string> lines;
  // The log folder is looked up under the run's own output directory, so lines left by another run
  // with a different directory are not picked up.
  fs::path folder = run.outDir / "volume" / "VeltoLogs";
  // A run that wrote no log folder gives an empty list, so the caller's comparison fails with a
  // readable difference; directory_iterator would throw on a missing folder.
  if (!fs::is_directory(folder)) return lines;
  // Every entry is read whatever its name, and the lines go into one list in the order the
  // iterator yields the files. The order inside a file is kept.
  for (const auto &entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
      // The tab belongs to each prefix so that a longer first word does not pass. The three
      // prefixes cover section and panic lines, test starts and test verdicts.
      if (line.rfind("SOFTWARE\t", 0) != 0 && line.rfind("DATA\tSOFTWARE\t", 0) != 0 &&
          line.rfind("RESULT\tSOFTWARE\t", 0) != 0)
        continue;
      while (!line.empty() && line.back() == '\t') line.pop_back();
      // Clock values change from run to run, so they must become a constant before whole lines can
      // be compared. The pattern is searched anywhere in the line and therefore covers both
      // Start_Ts_Local and End_Ts_Local.
      line = std::regex_replace(line, std::regex("Ts_Local\t[0-9_]+"), "Ts_Local\tT");
      // At least one digit is required, so a line whose sequence is missing stays as it is and
      // fails against the expected "TEST_SEQ\tN".
      line = std::regex_replace(line, std::regex("TEST_SEQ\t[0-9]+"), "TEST_SEQ\tN");
      lines.push_back(line);
    }
  }
  return lines;
}

// Keeps the text events of kind STAT in event order. An event without a kind falls back to an
// empty string and is dropped.
std::vector<std::string> StatusTexts(const e2e::TeskRun &run) {
  std::vector<std::string> texts;
  for (const auto &event : e2e::Events(run, "gui.text"))
    if (event.value("kind", "") == "STAT") texts.push_back(event.value("text", ""));
  return texts;
}

// Repeated writes are all kept, so comparing the result with a one-element list checks the value
// and also that it was written exactly once.
std::vector<std::string> OsVersionWrites(const e2e::TeskRun &run) {
  std::vector<std::string> values;
  for (const auto &event : e2e::Events(run, "nvram"))
    if (event.value("name", "") == "os_version") values.push_back(event.value("text", ""));
  return values;
}

// The position fills two columns: Start(7) begins "DATA\tSOFTWARE\t7\t7\tATN1". The T and N are
// the placeholders SoftwareLines puts in, so the two must change together.
std::string Start(int position) {
  std::string at = std::to_string(position);
  return "DATA\tSOFTWARE\t" + at + "\t" + at + "\tATN1\tStart_Ts_Local\tT\tTEST_SEQ\tN";
}

// The verdict and code are passed separately and must agree; the lists here pair "Passed" with
// "00" and "Failed" with "03". The code is text because its leading zero is part of the line.
// Elapsed_seconds is not normalised by SoftwareLines, so the run has to report exactly 0.
std::string Result(int position, const char *verdict, const char *code, const std::string &version,
                   const std::string &minimum) {
  std::string at = std::to_string(position);
  return "RESULT\tSOFTWARE\t" + at + "\t" + at + "\tATN1\tUnit_String\t" + verdict +
         "\tUnit_Int\t" + code + "\tUnit_String\tApp\tUnit_String\tOS Version Test\tUnit_String\t" +
         version + "\tUnit_String\t" + minimum + " or later\tEnd_Ts_Local\tT\tTEST_SEQ\tN" +
         "\tElapsed_seconds\t0";
}

// Line numbers start at 0 again for each report, and the file number tells reports of one volume
// apart: Panic(0, 0, 1, ...) is the first line of volume 0's second report.
std::string Panic(int line, int volume, int file, const std::string &text) {
  return "SOFTWARE\t" + std::to_string(line) + "\t" + std::to_string(volume) + "\t" +
         std::to_string(file) + "\tPanic Log\tUnit_String\t" + text;
}

// One SOFTWARE line of a volume: key, then its pairs.
std::string Software(int volume, const std::string &keyAndPairs) {
  // The columns on both sides of the volume stay empty, where Panic fills all three. Software(2,
  // ...) begins "SOFTWARE\t\t2\t\t"; these inner tabs survive because SoftwareLines strips tabs
  // only at the end of a line.
  return "SOFTWARE\t\t" + std::to_string(volume) + "\t\t" + keyAndPairs;
}

// The lines for a volume with none of the suite installed. Reelix HD is left out on purpose: the
// expected logs have no "Not Found" line for it, and it appears only where a version exists.
std::vector<std::string> NoSuite(int volume) {
  std::vector<std::string> lines;
  // The order of the keys is the order in the log, and the vectors are compared position by
  // position.
  for (const char *key : {"Brumble", "Snapra", "Reelix", "Tunevat", "Sitrel", "Discora"})
    lines.push_back(Software(volume, std::string(key) + " Version\tUnit_String\tNot Found"));
  return lines;
}

// The two arguments must be different vectors, because inserting a vector's own range into itself
// is undefined.
void Append(std::vector<std::string> &lines, const std::vector<std::string> &more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// Builds the complete expected log for six volumes and compares it as one list, so a missing,
// extra or reordered line fails. Volume 0 holds 10.6.2, below the 10.6.3 minimum, and is the one
// failing version test.
TEST(SoftwareInventoryRun, TheVolumesMachineListsOnlyItsInstalledSystems) {
  e2e::TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("volumes"), "inventory-volumes", {"--until", "30"});
  // Stops the test on a failed run and prints the program's output, since the log checks below
  // would only add noise.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> texts = StatusTexts(run);
  // Searches for this one text instead of comparing the whole list, so other status texts do not
  // affect the test.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Gathering Software Data."), texts.end());

  // While the inventory runs: panic reports and version tests of the accepted
  // volumes, each test at its place in the host's list.
  std::vector<std::string> expected = {
      Panic(0, 0, 0, "Sat Dec 28 14:15:22 2013"),
      Panic(1, 0, 0, "panic(cpu 1 caller 0xffffff8000123456): \"Page fault\""),
      Start(1),
      Result(1, "Failed", "03", "10.6.2 (10C540)", "10.6.3 (10D573)"),
      Start(7),
      Result(7, "Passed", "00", "10.6.8 (10K549)", "10.6.3 (10D573)"),
      Panic(0, 2, 0, "Sun Dec  1 09:00:00 2013"),
      Panic(1, 2, 0, "panic(cpu 0 caller 0xffffff8000654321): \"Double fault\""),
      Start(8),
      Result(8, "Passed", "00", "10.7.4 (11E53)", "10.6.3 (10D573)"),
      Start(9),
      Result(9, "Passed", "00", "10.7.2 (11C74)", "10.6.3 (10D573)"),
      Start(10),
      Result(10, "Passed", "00", "10.8.5 (12F37)", "10.6.3 (10D573)"),
      Start(11),
      Result(11, "Passed", "00", "10.7.1 (11B26)", "10.6.3 (10D573)"),
      // Then the software window's section.
      "SOFTWARE\t\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t6",
      Software(0, "compound-volume\tUnit_Boolean\t0"),
      Software(0,
               "Volume Size\tUnit_User\t1 TB\tUnit_Bytes\t1000204886016\tUnit_MB\t1000204"
               "\tUnit_GB\t1000\tUnit_TB\t1"),
      Software(0,
               "Volume Free Space\tUnit_User\t2.500 GB\tUnit_Bytes\t2500000000\tUnit_MB\t2500"
               "\tUnit_GB\t2\tUnit_TB\t0"),
      Software(0, "Volume Free Space Percentage\tUnit_Percentage\t0\tUnit_String\tDanger"),
      Software(0,
               "Vek Strata Version\tUnit_String\t10.6.2 (10C540)\tUnit_String\t10.6.2"
               "\tUnit_String\t10C540\tUnit_String\tnon-server"),
      Software(0,
               "Backup Info\tUnit_String\t2013-12-27T19:00:00Z\tUnit_String"
               "\t2012-10-15T07:30:00Z"),
      Software(0, "Brumble Version\tUnit_String\t08"),
      Software(0, "Snapra Version\tUnit_String\t7.1.5"),
      Software(0, "Reelix Version\tUnit_String\t7.0.4"),
      Software(0, "Reelix HD Version\tUnit_String\t5.0.1"),
      Software(0, "Tunevat Version\tUnit_String\t10.6.3"),
      Software(0, "Sitrel Version\tUnit_String\tNot Found"),
      Software(0, "Discora Version\tUnit_String\t6.1.2"),
      Software(1, "compound-volume\tUnit_Boolean\t0"),
      Software(1,
               "Volume Size\tUnit_User\t500.107 GB\tUnit_Bytes\t500107862016\tUnit_MB\t500107"
               "\tUnit_GB\t500\tUnit_TB\t0"),
      Software(1,
               "Volume Free Space\tUnit_User\t200 GB\tUnit_Bytes\t200000000000\tUnit_MB"
               "\t200000\tUnit_GB\t200\tUnit_TB\t0"),
      Software(1, "Volume Free Space Percentage\tUnit_Percentage\t39\tUnit_String\tDesired"),
      Software(1,
               "Vek Strata Version\tUnit_String\t10.6.8 (10K549) -- Server\tUnit_String"
               "\t10.6.8\tUnit_String\t10K549\tUnit_String\tserver"),
  };
  // Percentages are cut to whole numbers, not rounded: volume 1 has 200000000000 of 500107862016
  // bytes free, about 39.99 percent, and the line above says 39.
  Append(expected, NoSuite(1));
  // Units are decimal and each is cut down separately: 2000398934016 bytes give 2000398 MB, 2000
  // GB and 2 TB. Volume 2 has a Reelix version but no HD one, so no HD line stands between Reelix
  // and Tunevat.
  Append(expected,
         {
             Software(2, "compound-volume\tUnit_Boolean\t0"),
             Software(2,
                      "Volume Size\tUnit_User\t120 GB\tUnit_Bytes\t120000000000\tUnit_MB\t120000"
                      "\tUnit_GB\t120\tUnit_TB\t0"),
             Software(2,
                      "Volume Free Space\tUnit_User\t30 MB\tUnit_Bytes\t30000000\tUnit_MB\t30"
                      "\tUnit_GB\t0\tUnit_TB\t0"),
             Software(2, "Volume Free Space Percentage\tUnit_Percentage\t0\tUnit_String\tDanger"),
             Software(2,
                      "Vek Strata Version\tUnit_String\t10.7.4 (11E53)\tUnit_String\t10.7.4"
                      "\tUnit_String\t11E53\tUnit_String\tnon-server"),
             Software(2, "Brumble Version\tUnit_String\t06"),
             Software(2, "Snapra Version\tUnit_String\t6.0"),
             Software(2, "Reelix Version\tUnit_String\t5.1.4"),
             Software(2, "Tunevat Version\tUnit_String\tNot Found"),
             Software(2, "Sitrel Version\tUnit_String\tNot Found"),
             Software(2, "Discora Version\tUnit_String\tNot Found"),
             Software(3, "compound-volume\tUnit_Boolean\t0"),
             Software(3,
                      "Volume Size\tUnit_User\t2 TB\tUnit_Bytes\t2000398934016\tUnit_MB\t2000398"
                      "\tUnit_GB\t2000\tUnit_TB\t2"),
             Software(3,
                      "Volume Free Space\tUnit_User\t1.500 TB\tUnit_Bytes\t1500000000000\tUnit_MB"
                      "\t1500000\tUnit_GB\t1500\tUnit_TB\t1"),
             Software(3, "Volume Free Space Percentage\tUnit_Percentage\t74\tUnit_String\tDesired"),
             Software(3,
                      "Vek Strata Version\tUnit_String\t10.7.2 (11C74)\tUnit_String\t10.7.2"
                      "\tUnit_String\t11C74\tUnit_String\tnon-server"),
         });
  Append(expected, NoSuite(3));
  // The compound volume 4 gets its flag and version but no size, free space or suite lines. Volume
  // 5 has size 0 and shows 0 percent as "Desired", while volumes 0 and 2 show 0 percent as
  // "Danger", so the word does not follow from the printed percentage alone.
  Append(expected,
         {
             Software(4, "compound-volume\tUnit_Boolean\t1"),
             Software(4,
                      "Vek Strata Version\tUnit_String\t10.8.5 (12F37)\tUnit_String\t10.8.5"
                      "\tUnit_String\t12F37\tUnit_String\tnon-server"),
             Software(5, "compound-volume\tUnit_Boolean\t0"),
             Software(5,
                      "Volume Size\tUnit_User\t0 (MB)\tUnit_Bytes\t0\tUnit_MB\t0\tUnit_GB\t0"
                      "\tUnit_TB\t0"),
             Software(5,
                      "Volume Free Space\tUnit_User\t0 MB\tUnit_Bytes\t0\tUnit_MB\t0\tUnit_GB\t0"
                      "\tUnit_TB\t0"),
             Software(5, "Volume Free Space Percentage\tUnit_Percentage\t0\tUnit_String\tDesired"),
             Software(5,
                      "Vek Strata Version\tUnit_String\t10.7.1 (11B26)\tUnit_String\t10.7.1"
                      "\tUnit_String\t11B26\tUnit_String\tnon-server"),
         });
  Append(expected, NoSuite(5));
  EXPECT_EQ(SoftwareLines(run), expected);

  // A volume of 10.6 or older makes the machine's release family "10.6".
  EXPECT_EQ(OsVersionWrites(run), std::vector<std::string>{"10.6"});
}

// Counterpart of the "10.6" check above: with the older systems removed from the same machine, the
// stored family has to move up.
TEST(SoftwareInventoryRun, AMachineOfLaterReleasesOnlyStoresTheirFamily) {
  fs::path machine = e2e::DeriveMachine("volumes", "volumes-later", [](Json &fixture) {
    // The kept volumes are copied into a new array, which leaves the list being looped over
    // untouched and preserves their order.
    Json later = Json::array();
    for (const Json &volume : fixture["volumes"])
      if (volume.value("name", "") == "Small" || volume.value("name", "") == "Cafe")
        later.push_back(volume);
    // Replaces the list after the loop has ended; assigning it inside would invalidate the
    // iteration.
    fixture["volumes"] = later;
  });
  e2e::TeskRun run = e2e::RunVelto(machine, "inventory-later", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // A single "10.7" is expected; a remaining 10.6 volume would turn it into "10.6", and a second
  // write would also fail.
  EXPECT_EQ(OsVersionWrites(run), std::vector<std::string>{"10.7"});
}

// Covers what the volumes machine does not: two panic reports on one volume, one of them five
// lines long, and a Sitrel version. The minimum is this host's own, 10.7.4, and its single test
// sits at position 0.
TEST(SoftwareInventoryRun, ThePortablesVolumeShowsItsPanicReportsBackupsAndSuite) {
  e2e::TeskRun run =
      e2e::RunVelto(e2e::FixtureMachine("portable"), "inventory-portable", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The readable size keeps decimals while the unit columns are cut: 98765432109 bytes read 98.765
  // GB but give Unit_GB 98. Out of 250140434432 bytes that is about 39.48 percent, logged as 39.
  const std::vector<std::string> expected = {
      Panic(0, 0, 0, "Sat Nov  2 10:15:00 2013"),
      Panic(1, 0, 0, "panic(cpu 2 caller 0xffffff80002c268d): \"Kernel trap\""),
      Panic(2, 0, 0, "Backtrace (CPU 2):"),
      Panic(3, 0, 0, "0xffffff80002b2ad0 : 0xffffff800022c0a1"),
      Panic(4, 0, 0, "Model: FolvaneRix9,1"),
      Panic(0, 0, 1, "Fri Dec 20 08:00:00 2013"),
      Panic(1, 0, 1, "panic(cpu 0 caller 0xffffff8000a1b2c3): \"Sleep wake failure\""),
      Start(0),
      Result(0, "Passed", "00", "10.8.4 (12E55)", "10.7.4 (11E53)"),
      "SOFTWARE\t\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t1",
      Software(0, "compound-volume\tUnit_Boolean\t0"),
      Software(0,
               "Volume Size\tUnit_User\t250.140 GB\tUnit_Bytes\t250140434432\tUnit_MB\t250140"
               "\tUnit_GB\t250\tUnit_TB\t0"),
      Software(0,
               "Volume Free Space\tUnit_User\t98.765 GB\tUnit_Bytes\t98765432109\tUnit_MB"
               "\t98765\tUnit_GB\t98\tUnit_TB\t0"),
      Software(0, "Volume Free Space Percentage\tUnit_Percentage\t39\tUnit_String\tDesired"),
      Software(0,
               "Vek Strata Version\tUnit_String\t10.8.4 (12E55)\tUnit_String\t10.8.4"
               "\tUnit_String\t12E55\tUnit_String\tnon-server"),
      Software(0,
               "Backup Info\tUnit_String\t2013-12-30T22:15:04Z\tUnit_String"
               "\t2013-06-01T08:00:00Z"),
      Software(0, "Brumble Version\tUnit_String\t09"),
      Software(0, "Snapra Version\tUnit_String\t8.1.2"),
      Software(0, "Reelix Version\tUnit_String\t9.0.6"),
      Software(0, "Reelix HD Version\tUnit_String\t6.0.4"),
      Software(0, "Tunevat Version\tUnit_String\t11.1.3"),
      Software(0, "Sitrel Version\tUnit_String\t2.2.3"),
      Software(0, "Discora Version\tUnit_String\tNot Found"),
  };
  EXPECT_EQ(SoftwareLines(run), expected);
  // This machine must not write os_version at all. Even a write of an empty text would add an
  // element and fail here.
  EXPECT_TRUE(OsVersionWrites(run).empty());
}

}  // namespace
