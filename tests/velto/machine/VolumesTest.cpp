// The software inventory on machines built in the test: which volumes are
// listed, their sizes and ratings, versions, panic reports, backups and
// media-suite texts, the SOFTWARE lines and the software window's widths.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "Volumes.h"

namespace {

using emu::Json;
namespace fs = emu::fs;

// A model on which a compound boot volume is recognised; the compound test sets another one
// against it.
constexpr char kModel[] = "Kova14,2";
// A board without a minimum release: the version test stays out of the log.
constexpr char kBoard[] = "Vek-0123456789ABCDEF";

// Builds a property list with its keys in the given order. Values go in as raw XML, so the caller
// wraps them in their own tags, as String does or with a date tag, and nothing is escaped.
std::string Plist(const std::vector<std::pair<std::string, std::string>> &entries) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto &[key, value] : entries) text += "\t<key>" + key + "</key>\n\t" + value + "\n";
  return text + "</dict>\n</plist>\n";
}

std::string String(const std::string &text) { return "<string>" + text + "</string>"; }

// The same text serves as client or server version file; only the path it is written to tells them
// apart.
std::string VersionFile(const std::string &version, const std::string &build) {
  return Plist({{"ProductBuildVersion", String(build)}, {"ProductVersion", String(version)}});
}

std::string AppFile(const std::string &version) {
  return Plist({{"ShortVersion", String(version)}});
}

// The two places a volume's version is read from. When both exist, the server file wins.
constexpr char kClientFile[] = "System/Library/Baseworks/SystemVersion.plist";
constexpr char kServerFile[] = "System/Library/Baseworks/ServerVersion.plist";
// Ends in a slash because the tests append the report's file name directly.
constexpr char kPanicFolder[] = "Library/Logs/DiagnosticReports/";
constexpr char kBackupFile[] = "private/var/db/.Vaultline.Results.plist";

// The lines logged since the state record was made, without their padding.
std::vector<std::string> LoggedLines() {
  // Only the end of each line is stripped. Tabs inside it stay, so empty columns still count in
  // the comparisons.
  std::vector<std::string> lines = profile_test::LoggedLines();
  for (std::string &line : lines)
    while (!line.empty() && (line.back() == '\t' || line.back() == '\n')) line.pop_back();
  return lines;
}

// A test builds entries with Volume, adds files with Write, starts the machine with Boot and then
// calls GetVolumeInfo. Boot makes a new state record, so drives or other fields of g must be set
// after it. Files have to be in the temporary folder before the inventory reads them.
class VolumesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("volumes"); }
  void TearDown() override {
    // This also runs after tests that made no state record or freed their last one themselves, so
    // the call has to accept both.
    testing_support::FreeToolState();
    fs::remove_all(dir_);
  }

  // Writes a file on the volume folder of this name.
  void Write(const std::string &volume, const std::string &path, const std::string &text) {
    // Volume names the same disks folder in its entry, which is how a file written here appears on
    // that volume. The two may be called in either order.
    fs::path target = dir_ / "disks" / volume / path;
    fs::create_directories(target.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the machine starts. Binary mode keeps line feeds and backslashes as given.
    std::ofstream(target, std::ios::binary) << text;
  }

  // A volume entry whose folder holds a client version file (unless version is empty).
  Json Volume(const std::string &name, u64 total, u64 free, const std::string &version = "10.7.4",
              const std::string &build = "11E53") {
    // The folder is made even without a version file, so the volume exists but has nothing to
    // identify it. An empty version skips the file whatever the build is.
    fs::create_directories(dir_ / "disks" / name);
    if (!version.empty()) Write(name, kClientFile, VersionFile(version, build));
    return {
        {"name", name}, {"folder", "disks/" + name}, {"totalBytes", total}, {"freeBytes", free}};
  }

  // Boots a machine with these volumes and a fresh state record capturing its log.
  void Boot(const Json &volumes, const char *model = kModel, const char *board = kBoard) {
    // The volumes replace those of the minimal fixture; their folders are relative to fixtureDir,
    // the test's temporary folder.
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    fixture["volumes"] = volumes;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    options.fixtureDir = dir_.c_str();
    testing_support::BootTestMachine(fixture, options);
    // The state record comes before the screen width and the capture mode, which are fields of it
    // and would be lost with an older record.
    testing_support::NewToolState();
    profile_test::SetIdentity(model, board);
    g->screenWidth = 1280;
    // Log lines are kept in the state record while this is 1, and LoggedLines reads them from
    // there.
    g->logCaptureMode = 1;
  }

  fs::path dir_;
};

// Units are powers of 1000 and whole values are cut, not rounded: 1005000000 bytes are 1 GB with 5
// thousandths, written 1.005, and 50 of 1005 MB is 4 percent. Free percentage alone does not set
// the rating: 62 percent of 200 MB is rated 2, while 11 percent of 2.25 GB is rated 0. A volume of
// size 0 gives 0 percent with no division by it.
TEST_F(VolumesTest, SizesAreReadAsTheHostGivesThemAndWrittenInDecimalUnits) {
  struct Case {
    const char *name;
    u64 total, free;
    const char *totalText, *freeText;
    u32 percent;
    i32 rating;
  };
  const Case cases[] = {
      {"FiveThousandths", 1005000000, 50000000, "1.005 GB", "50 MB", 4, 2},
      {"FiftyThousandths", 2050000000000, 1000000000000, "2.050 TB", "1 TB", 48, 0},
      {"MegabytesOnly", 200000000, 124000000, "200 (MB)", "124 MB", 62, 2},
      {"Warning", 1000000000, 200000000, "1 GB", "200 MB", 20, 1},
      {"Desired", 2250000000, 250000000, "2.250 GB", "250 MB", 11, 0},
      {"FewPercent", 22500000000, 900000000, "22.500 GB", "900 MB", 4, 2},
      {"Empty", 0, 0, "0 (MB)", "0 MB", 0, 0},
  };
  Json volumes = Json::array();
  for (const Case &c : cases) volumes.push_back(Volume(c.name, c.total, c.free));
  Boot(volumes);
  GetVolumeInfo();
  ASSERT_EQ(g->hostVolumeCount, 7);
  ASSERT_EQ(g->volumeCount, 7u);
  for (u32 i = 0; i < 7; ++i) {
    const Case &c = cases[i];
    const VolumeRecord &v = g->volumes[i];
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(v.name, c.name);
    // Each volume here is listed, so the index in the list matches the host's order.
    EXPECT_EQ(v.volumeIndex, i);
    EXPECT_EQ(v.bootable, 1u);
    EXPECT_EQ(v.totalBytes, c.total);
    EXPECT_EQ(v.freeBytes, c.free);
    EXPECT_EQ(v.totalMB, c.total / 1000000);
    EXPECT_EQ(v.totalGB, u32(c.total / 1000000000));
    EXPECT_EQ(v.totalTB, u32(c.total / 1000000000000));
    EXPECT_EQ(v.freeGB, u32(c.free / 1000000000));
    EXPECT_STREQ(v.totalText, c.totalText);
    EXPECT_STREQ(v.freeText, c.freeText);
    EXPECT_EQ(v.freePercent, c.percent);
    EXPECT_EQ(v.freeRating, c.rating);
  }
}

// IsValidVolume needs only a record, so no machine is started. A name may have 1 to 229
// characters. The two reserved names must match whole and in case, so efi and Recovery HD 2 pass.
TEST_F(VolumesTest, OnlyMountedDiskVolumesWithAUsableNameAreAccepted) {
  testing_support::UseEmulatorHost();
  struct Case {
    const char *label;
    std::string name;
    u8 mediaType, mounted, accepted;
  };
  const Case cases[] = {
      {"Plain", "Vek HD", 8, 1, 1},
      {"OneCharacter", "A", 8, 1, 1},
      {"Longest", std::string(229, 'L'), 8, 1, 1},
      {"TooLong", std::string(230, 'L'), 8, 1, 0},
      {"FieldFullWithoutTerminator", std::string(255, 'L'), 8, 1, 0},
      {"Empty", "", 8, 1, 0},
      {"Efi", "EFI", 8, 1, 0},
      {"Recovery", "Recovery HD", 8, 1, 0},
      {"EfiIsCaseSensitive", "efi", 8, 1, 1},
      {"RecoveryMatchesWhole", "Recovery HD 2", 8, 1, 1},
      {"NotMounted", "Vek HD", 8, 0, 0},
      {"OtherMedia", "Vek HD", 4, 1, 0},
  };
  for (const Case &c : cases) {
    HostVolumeRecord record;
    // Zeroing the record terminates the shorter names and leaves the fields the case does not set
    // at 0.
    std::memset(&record, 0, sizeof record);
    // The name is copied without its terminator and at most up to the field's size. A name that
    // fills the field therefore has no 0 in it, and the length check must stop at the field's end.
    std::memcpy(record.name, c.name.data(), std::min(c.name.size(), sizeof record.name));
    record.mediaType = c.mediaType;
    record.mounted = c.mounted;
    EXPECT_EQ(IsValidVolume(&record), c.accepted) << c.label;
  }
  EXPECT_EQ(IsValidMediaType(8), 1);
  EXPECT_EQ(IsValidMediaType(0), 0);
}

// Four volumes go in and three come out. An answer of "?" or a build without a version still lists
// the volume, shown as Not Found; a volume with no version file at all is dropped.
TEST_F(VolumesTest, TheServerFileComesFirstAndAVolumeWithoutVersionFilesLeavesItsSlot) {
  Json volumes = Json::array();
  volumes.push_back(Volume("Server HD", 500000000000, 200000000000, "10.6.7", "10J869"));
  // The server file gives another release than the client file, 10.6.8 against 10.6.7, so the
  // result shows which one was read.
  Write("Server HD", kServerFile, VersionFile("10.6.8", "10K549"));
  volumes.push_back(Volume("Scratch", 500000000000, 400000000000, ""));
  volumes.push_back(Volume("B", 500000000000, 400000000000, "?", ""));
  volumes.push_back(Volume("C", 500000000000, 400000000000, "", "11E53"));
  // Volume wrote no file for C because its version is empty. This one has a build but no version,
  // which gives the text " (11E53)".
  Write("C", kClientFile, Plist({{"ProductBuildVersion", String("11E53")}}));
  Boot(volumes);
  GetVolumeInfo();

  ASSERT_EQ(g->volumeCount, 3u);
  const VolumeRecord &server = g->volumes[0];
  EXPECT_EQ(server.isServer, 1u);
  EXPECT_STREQ(server.osVersion, "10.6.8");
  EXPECT_STREQ(server.osBuild, "10K549");
  EXPECT_STREQ(server.osVersionText, "10.6.8 (10K549)");
  EXPECT_STREQ(server.osDisplayText, "10.6.8 (10K549) -- Server");
  // "Scratch" gave nothing: "B" took its slot, cleared.
  const VolumeRecord &answered = g->volumes[1];
  EXPECT_STREQ(answered.name, "B");
  // The loop starts at 1 because B uses unit 0. A unit left from the longer name Scratch would
  // show from there on.
  for (u32 i = 1; i < kVolumeNameUnits; ++i) ASSERT_EQ(answered.name16[i], 0) << i;
  // The index counts listed volumes: B is third on the host but second here.
  EXPECT_EQ(answered.volumeIndex, 1u);
  EXPECT_EQ(answered.isServer, 0u);
  EXPECT_STREQ(answered.osDisplayText, "Not Found");
  EXPECT_STREQ(g->volumes[2].osVersionText, " (11E53)");
  EXPECT_STREQ(g->volumes[2].osDisplayText, "Not Found");
}

// The folders on the test's disk have plain names, while the machine sees the names set in name16
// and name8. Reading a version, a report or an application file therefore proves that the path was
// built from the UTF-16 name.
TEST_F(VolumesTest, NamesBeyondPlainAsciiAreReachedThroughTheirUtf16Name) {
  Json volumes = Json::array();
  // Precomposed, decomposed, and an ASCII name holding a path separator.
  Json precomposed = Volume("Donnees", 1000000000, 500000000, "10.7.4", "11E53");
  precomposed["name16"] = "Donn\u00e9es";
  precomposed["name8"] = "Donn\u00e9es";
  volumes.push_back(precomposed);
  Json decomposed = Volume("Cafe", 1000000000, 500000000, "10.7.2", "11C74");
  // The last two units are e and the combining mark 0x0301. They fold into one byte, so the name's
  // length is 4 although five units came in.
  decomposed["name16"] = Json::array({67, 97, 102, 101, 769});
  volumes.push_back(decomposed);
  Json separator = Volume("Vek_HD", 1000000000, 500000000, "10.8.4", "12E55");
  separator["name16"] = "Vek/HD";
  separator["name8"] = "Vek/HD";
  volumes.push_back(separator);
  Write("Cafe", std::string(kPanicFolder) + "A.panic", "read through Cafe_\n");
  Write("Vek_HD", "Applications/Tunevat.app/Contents/Info.plist", AppFile("11.1"));
  Boot(volumes);
  GetVolumeInfo();
  ASSERT_EQ(g->volumeCount, 3u);
  // The literal is split because the hexadecimal escape would otherwise take the following e as
  // another digit.
  EXPECT_STREQ(g->volumes[0].name,
               "Donn\x8e"
               "es");
  EXPECT_EQ(g->volumes[0].nameLength, 7u);
  EXPECT_EQ(g->volumes[0].hasName16, 1);
  EXPECT_STREQ(g->volumes[0].osVersion, "10.7.4");
  EXPECT_STREQ(g->volumes[1].name, "Caf\x8e");
  EXPECT_EQ(g->volumes[1].nameLength, 4u);
  EXPECT_EQ(g->volumes[1].panicLogCount, 1u);
  EXPECT_STREQ(g->volumes[2].name, "Vek/HD");
  // A slash is plain ASCII, so this name does not count as one beyond it, unlike the two before.
  EXPECT_EQ(g->volumes[2].hasName16, 0);
  EXPECT_STREQ(g->volumes[2].osVersion, "10.8.4");
  EXPECT_STREQ(g->volumes[2].tunevatText, "11.1");
}

TEST_F(VolumesTest, FullNameFieldsAndOversizedTextsStayWithinTheirFields) {
  const std::string huge(300, '9');
  // Gives a name of the wanted number of units as a JSON array: the start text, then 0x00E9 up to
  // the length. An array gives exact control over the units, with no text encoding between.
  auto wideName = [](const char *start, int units) {
    Json name = Json::array();
    for (const char *c = start; *c; ++c) name.push_back(*c);
    while (int(name.size()) < units) name.push_back(0x00E9);
    return name;
  };
  Json volumes = Json::array();
  // A 255-byte 8-bit name is too long for the list.
  Json full = Volume("Full", 1000000000, 500000000);
  full["name8"] = std::string(255, 'F');
  volumes.push_back(full);
  // A 255-unit name is read up to its 254th unit: the path built from it
  // does not reach the volume, so it is not listed either.
  Json unterminated = Volume("Wide255", 1000000000, 500000000);
  unterminated["name16"] = wideName("", 255);
  volumes.push_back(unterminated);
  Json wide = Volume("Wide254", 1000000000, 500000000);
  wide["name16"] = wideName("W", 254);
  volumes.push_back(wide);
  Write("Wide254", kBackupFile, Plist({{"BACKUP_COMPLETED_DATE", String(huge)}}));
  Write("Wide254", "Applications/Snapra.app/Contents/Info.plist", AppFile("8" + huge));
  Boot(volumes);
  GetVolumeInfo();
  // All three volumes are seen on the host; the two whose names are too long are left out only
  // when the list is made.
  EXPECT_EQ(g->hostVolumeCount, 3);
  ASSERT_EQ(g->volumeCount, 1u);
  const VolumeRecord &v = g->volumes[0];
  EXPECT_EQ(v.nameLength, 254u);
  EXPECT_EQ(std::string(v.name), "W" + std::string(253, char(0x8E)));
  // The last unit of the name sits at 253 and its terminator at 254, so the longest name that
  // works fills the field completely.
  EXPECT_EQ(v.name16[253], 0x00E9);
  EXPECT_EQ(v.name16[254], 0);
  // The 300 digits are cut to 255 characters, which leaves room for the terminator.
  EXPECT_EQ(std::string(v.backupDates[0]), huge.substr(0, 255));
  EXPECT_EQ(std::string(v.snapraVersion), ("8" + huge).substr(0, 255));
  // The first digit, 8, selects generation 9, whatever the length of the text after it.
  EXPECT_EQ(v.mediaSuiteGeneration, 9);
}

TEST_F(VolumesTest, OversizedVersionTextsAreCutToTheirFields) {
  const std::string huge(300, '9');
  Json volumes = Json::array();
  volumes.push_back(Volume("Huge", 1000000000, 500000000, "10." + huge, "12" + huge));
  Boot(volumes);
  GetVolumeInfo();
  ASSERT_EQ(g->volumeCount, 1u);
  const VolumeRecord &v = g->volumes[0];
  EXPECT_EQ(std::string(v.osVersion), ("10." + huge).substr(0, 63));
  EXPECT_EQ(std::string(v.osBuild), ("12" + huge).substr(0, 63));
  // The combined text holds 127 characters: 63 of the version, the blank and bracket, and the
  // first 62 of the build. The last build digit and the closing bracket no longer fit.
  EXPECT_EQ(std::string(v.osVersionText),
            (("10." + huge).substr(0, 63) + " (" + ("12" + huge).substr(0, 62)));
  EXPECT_EQ(std::string(v.osDisplayText), v.osVersionText);
}

// A 10.6 volume sets generation 0 whichever place it has in the list; 10.7 to 10.9 give 1, and a
// major of 11 leaves -1. The flag compares number by number: 10.8.2 is not newer than 10.8.2,
// 10.8.3 is, and so are 10.9 and 11.0.
TEST_F(VolumesTest, TheReleasesSetTheGenerationAndTheNewerThan1082Flag) {
  struct Case {
    const char *label;
    std::vector<const char *> versions;
    i32 generation;
    u32 after1082;
  };
  const Case cases[] = {
      {"NoVolume", {}, -1, 0},
      {"Lion", {"10.7.5"}, 1, 0},
      {"SnowLeopardWins", {"10.7.5", "10.6.8"}, 0, 0},
      {"SnowLeopardFirst", {"10.6.8", "10.7.5"}, 0, 0},
      {"At1082", {"10.8.2"}, 1, 0},
      {"At1083", {"10.8.3"}, 1, 1},
      {"At109", {"10.9"}, 1, 1},
      {"Major11", {"11.0"}, -1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Json volumes = Json::array();
    for (size_t i = 0; i < c.versions.size(); ++i)
      volumes.push_back(Volume("V" + std::to_string(i), 1000000000, 500000000, c.versions[i]));
    Boot(volumes);
    GetVolumeInfo();
    EXPECT_EQ(g->osGeneration, c.generation);
    EXPECT_EQ(g->hasOsAfter1082, c.after1082);
    // The board has no minimum release, so both answers stay at -1, undecided, for any version.
    EXPECT_EQ(g->anyOsTooOld, -1);
    EXPECT_EQ(g->anyOsWarning, -1);
    // Boot makes a new record in the next round, so this one is freed first.
    testing_support::FreeToolState();
  }
}

// A read gives 2 for a line with text, 1 for one without and 0 at the end. Leading blanks and tabs
// are dropped, and an inner tab becomes one blank. A truly empty line leaves the counter alone,
// but a line of blanks raises it although it also gives 1. A backslash ends the line only when an
// n follows it.
TEST_F(VolumesTest, LinesOfALogBufferEndAtLineFeedsBackslashNOrTheLimit) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  struct Read {
    u32 found;
    std::string line;
    u32 counter;
  };
  struct Case {
    const char *label;
    std::string text;
    std::vector<Read> reads;  // up to and including the end
  };
  // The buffer holds 1,024 bytes, so a line is cut after 1,023 characters and the next read goes
  // on with yz. In the tab row, one letter and 511 tabs use 1 + 2 * 511 = 1,023 positions, so bc
  // moves to the next line.
  const std::string longLine = std::string(1023, 'x') + "yz";
  const Case cases[] = {
      {"BackslashN", "a\\nb", {{2, "a", 1}, {2, "b", 2}, {0, "", 2}}},
      {"BackslashLast", "a\\", {{2, "a\\", 1}, {0, "", 1}}},
      {"LeadingBlanksAndTabs", " \t a\tb\n", {{2, "a b", 1}, {0, "", 1}}},
      {"EmptyLines", "\n\na\n", {{1, "", 0}, {1, "", 0}, {2, "a", 1}, {0, "", 1}}},
      {"BlankLine", "  \nb", {{1, "", 1}, {2, "b", 2}, {0, "", 2}}},
      {"Long", longLine, {{2, std::string(1023, 'x'), 1}, {2, "yz", 2}, {0, "", 2}}},
      // Each tab counts two of the 1,023 positions.
      {"Tabs",
       "a" + std::string(511, '\t') + "bc",
       {{2, "a" + std::string(511, ' '), 1}, {2, "bc", 2}, {0, "", 2}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back(0);
    g->currentFileText = text.data();
    char line[1024];
    std::memset(line, 0, sizeof line);
    // Both values carry over from read to read within one text: the position is where the next
    // line starts, the counter how many lines were counted so far.
    u32 position = 0, counter = 0;
    for (const Read &read : c.reads) {
      // The length passed leaves out the added 0, so the end is found by the size of the text.
      u32 found = LoadLineFromLogBuffer(line, &position, u32(c.text.size()), &counter);
      EXPECT_EQ(found, read.found);
      // For an empty line or the end, only the result and the counter are compared, not the
      // buffer.
      if (found == kLogBufferLine) {
        EXPECT_EQ(std::string(line), read.line);
      }
      EXPECT_EQ(counter, read.counter);
    }
  }
}

TEST_F(VolumesTest, PanicReportsAreLoggedLineByLineWithTheirFileNumber) {
  Json volumes = Json::array();
  volumes.push_back(Volume("Vek HD", 1000000000, 500000000));
  Write("Vek HD", std::string(kPanicFolder) + "A.panic", "first\n\n\tsecond\\nthird\n");
  Write("Vek HD", std::string(kPanicFolder) + "B.crash", "not a panic report\n");
  Write("Vek HD", std::string(kPanicFolder) + "C.panic", "");
  Write("Vek HD", std::string(kPanicFolder) + "D\\E.panic", "another folder's\n");
  Write("Vek HD", std::string(kPanicFolder) + "F.panic.old", "kept too\n");
  Boot(volumes);
  GetVolumeInfo();
  EXPECT_EQ(g->volumes[0].panicLogCount, 2u);
  const std::vector<std::string> expected = {
      "SOFTWARE\t0\t0\t0\tPanic Log\tUnit_String\tfirst",
      "SOFTWARE\t1\t0\t0\tPanic Log\tUnit_String\tsecond",
      "SOFTWARE\t2\t0\t0\tPanic Log\tUnit_String\tthird",
      "SOFTWARE\t0\t0\t1\tPanic Log\tUnit_String\tkept too",
  };
  EXPECT_EQ(LoggedLines(), expected);
}

// The first digit decides, but not by a fixed step: 4 to 6 keep their number, while 7, 8 and 9
// give 8, 9 and 11. Other texts, including an empty one, give -1.
TEST_F(VolumesTest, TheMediaSuiteIsNamedByThePhotoApplication) {
  struct Case {
    const char *version;
    i32 generation;
  };
  const Case cases[] = {{"4.0", 4},  {"5.0", 5},  {"6.0.2", 6}, {"7.1.5", 8}, {"8.1", 9},
                        {"9.0", 11}, {"3.0", -1}, {"A1", -1},   {"", -1}};
  for (const Case &c : cases) {
    // Starting at 0 shows that an unknown version is written as -1 and not left alone.
    i32 generation = 0;
    GetBrumbleVersion(c.version, &generation);
    EXPECT_EQ(generation, c.generation) << c.version;
  }
}

// A version starting with a question mark means nothing usable was found; notFoundDefault then
// chooses between Not Found and an empty text. The web application is the exception: up to
// generation 5 its text is passed on as read. The HD version stands in for the video application
// in generation 6, but in generation 8 it belongs to the HD application alone.
TEST_F(VolumesTest, EachApplicationTextFollowsItsRule) {
  testing_support::UseEmulatorHost();
  struct Case {
    const char *label;
    u32 app;
    const char *version, *hdVersion;
    i32 generation;
    u8 notFoundDefault;
    const char *text;
  };
  const Case cases[] = {
      {"PhotoUsable", kBrumblePhoto, "8.1", "", -1, 1, "8.1"},
      {"PhotoAnswer", kBrumblePhoto, "?", "", -1, 1, "Not Found"},
      {"MusicEmpty", kBrumbleMusic, "", "", 9, 1, "Not Found"},
      {"MusicUsable", kBrumbleMusic, "11.1", "", 9, 0, "11.1"},
      {"WebFirstGenerationsAsRead", kBrumbleWebAuthoring, "?x", "", 4, 1, "?x"},
      {"WebFifthGenerationEmpty", kBrumbleWebAuthoring, "", "", 5, 1, ""},
      {"WebLaterAnswer", kBrumbleWebAuthoring, "?x", "", 6, 1, "Not Found"},
      {"WebLaterUsable", kBrumbleWebAuthoring, "2.2", "", 9, 1, "2.2"},
      {"DiscEmptyNoDefault", kBrumbleDiscAuthoring, "", "", 9, 0, ""},
      {"VideoOwnVersion", kBrumbleVideo, "9.0", "5.0", 6, 1, "9.0"},
      {"VideoHdForSixthGeneration", kBrumbleVideo, "", "5.0", 6, 1, "5.0"},
      {"VideoHdNotForEighth", kBrumbleVideo, "", "5.0", 8, 1, "Not Found"},
      {"HdVideoForEighth", kBrumbleHdVideo, "", "5.0", 8, 0, "5.0"},
      {"HdVideoNotForSixth", kBrumbleHdVideo, "", "5.0", 6, 0, ""},
      {"HdVideoAnswer", kBrumbleHdVideo, "", "?", 11, 0, ""},
      {"OtherApp", 1, "1.0", "1.0", 9, 1, "Not Found"},
  };
  for (const Case &c : cases) {
    char text[256];
    // The buffer holds no 0 beforehand, so even an empty result must be written and terminated by
    // the call.
    std::memset(text, 'z', sizeof text);
    GetBrumbleAppVersion(c.app, c.version, c.hdVersion, c.generation, text, c.notFoundDefault);
    EXPECT_STREQ(text, c.text) << c.label;
  }
}

// The photo application decides whether a volume has a suite, and the other texts depend on that
// to different degrees. A missing photo bundle gives Not Found and no suite; one with empty files
// gives Not Available but still counts as a suite.
TEST_F(VolumesTest, TheSuiteTextsComeFromTheBundlesOnTheVolume) {
  Json volumes = Json::array();
  // Generation 9 with every application; Sitrel from its version.plist.
  volumes.push_back(Volume("Suite", 1000000000, 500000000));
  Write("Suite", "Applications/Snapra.app/Contents/Info.plist", AppFile("8.1.2"));
  Write("Suite", "Applications/Reelix.app/Contents/Info.plist", AppFile("9.0.6"));
  Write("Suite", "Applications/Reelix HD.app/Contents/Info.plist", AppFile("6.0.4"));
  Write("Suite", "Applications/Tunevat.app/Contents/Info.plist", AppFile("11.1.3"));
  // An empty Info.plist gives no version, so the reader goes on to version.plist in the same
  // bundle.
  Write("Suite", "Applications/Sitrel.app/Contents/Info.plist", "");
  Write("Suite", "Applications/Sitrel.app/Contents/version.plist", AppFile("2.2.3"));
  // No photo application at all: the video application does not name a suite.
  volumes.push_back(Volume("NoPhoto", 1000000000, 500000000));
  Write("NoPhoto", "Applications/Reelix.app/Contents/Info.plist", AppFile("9.0"));
  Write("NoPhoto", "Applications/Tunevat.app/Contents/Info.plist", AppFile("10.1"));
  // An empty photo application: a video application of version 9 names the eleventh.
  volumes.push_back(Volume("EmptyPhoto", 1000000000, 500000000));
  Write("EmptyPhoto", "Applications/Snapra.app/Contents/Info.plist", "");
  Write("EmptyPhoto", "Applications/Snapra.app/Contents/version.plist", "");
  Write("EmptyPhoto", "Applications/Reelix.app/Contents/Info.plist", AppFile("9.1"));
  // A photo version of another form.
  volumes.push_back(Volume("Odd", 1000000000, 500000000));
  Write("Odd", "Applications/Snapra.app/Contents/Info.plist", AppFile("X2"));
  Boot(volumes);
  GetVolumeInfo();
  ASSERT_EQ(g->volumeCount, 4u);
  EXPECT_EQ(g->mediaSuiteFound, 1);

  const VolumeRecord &suite = g->volumes[0];
  EXPECT_EQ(suite.hasMediaSuite, 1u);
  EXPECT_EQ(suite.mediaSuiteGeneration, 9);
  // The text is the generation with two digits: photo version 8.1.2 gives 9, written 09.
  EXPECT_STREQ(suite.mediaSuiteText, "09");
  EXPECT_STREQ(suite.snapraText, "8.1.2");
  EXPECT_STREQ(suite.reelixText, "9.0.6");
  EXPECT_STREQ(suite.reelixHdText, "6.0.4");
  EXPECT_EQ(suite.hasReelixHd, 1u);
  EXPECT_STREQ(suite.tunevatText, "11.1.3");
  EXPECT_STREQ(suite.sitrelText, "2.2.3");
  EXPECT_STREQ(suite.discoraText, "Not Found");

  const VolumeRecord &noPhoto = g->volumes[1];
  EXPECT_EQ(noPhoto.hasMediaSuite, 0u);
  EXPECT_STREQ(noPhoto.snapraText, "Not Found");
  // Without a suite the video text is left empty although the bundle has a version. The music
  // application's text is filled all the same.
  EXPECT_STREQ(noPhoto.reelixText, "");
  EXPECT_STREQ(noPhoto.tunevatText, "10.1");

  const VolumeRecord &emptyPhoto = g->volumes[2];
  EXPECT_EQ(emptyPhoto.hasMediaSuite, 1u);
  // Only the text is taken from the video application; the number keeps the -1 of a photo
  // application without a version.
  EXPECT_EQ(emptyPhoto.mediaSuiteGeneration, -1);
  EXPECT_STREQ(emptyPhoto.mediaSuiteText, "11");
  EXPECT_STREQ(emptyPhoto.snapraText, "Not Available");
  EXPECT_STREQ(emptyPhoto.reelixText, "9.1");
  EXPECT_EQ(emptyPhoto.hasReelixHd, 0u);

  EXPECT_STREQ(g->volumes[3].mediaSuiteText, "Unknown");
  EXPECT_EQ(g->volumes[3].mediaSuiteGeneration, -1);
}

// The first two rows show that the drives' order does not matter. Each later row breaks one
// condition: the drive's flag, the exact volume name, the model, the board, the drive count or the
// mix of media.
TEST_F(VolumesTest, ACompoundBootVolumeNeedsTwoDrivesOfBothKinds) {
  struct Case {
    const char *label;
    const char *model;
    const char *board;
    const char *name;
    u32 driveCount;
    const char *first;
    const char *second;
    u8 flag;
    u8 compound;
  };
  const Case cases[] = {
      {"SsdAndHdd", kModel, kBoard, "Boot Strata", 2, "SSD", "HDD", 1, 1},
      {"HddAndSsd", kModel, kBoard, "Boot Strata", 2, "HDD", "SSD", 1, 1},
      {"NoFlag", kModel, kBoard, "Boot Strata", 2, "SSD", "HDD", 0, 0},
      {"OtherName", kModel, kBoard, "Boot Strata 2", 2, "SSD", "HDD", 1, 0},
      {"Workstation", "TarNex5,1", kBoard, "Boot Strata", 2, "SSD", "HDD", 1, 0},
      {"ExcludedBoard", kModel, "Vek-D2F4A6C8E0B1D3F5", "Boot Strata", 2, "SSD", "HDD", 1, 0},
      {"ThreeDrives", kModel, kBoard, "Boot Strata", 3, "SSD", "HDD", 1, 0},
      {"TwoSsds", kModel, kBoard, "Boot Strata", 2, "SSD", "SSD", 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Json volumes = Json::array();
    volumes.push_back(Volume(c.name, 2000000000000, 1000000000000, "10.8.5", "12F37"));
    // The volume gets a report, a backup date and a photo application in every row. Their absence
    // from a compound record thus comes from skipping them, not from missing files.
    Write(c.name, std::string(kPanicFolder) + "A.panic", "a line\n");
    Write(c.name, kBackupFile,
          Plist({{"BACKUP_COMPLETED_DATE", "<date>2013-12-27T19:00:00Z</date>"}}));
    Write(c.name, "Applications/Snapra.app/Contents/Info.plist", AppFile("9.0"));
    Boot(volumes, c.model, c.board);
    // Set after Boot, which replaces the state record, and before GetVolumeInfo, which judges the
    // volume by these drives. The flag is set on the first drive only, whichever kind it is.
    g->hardDriveCount = c.driveCount;
    std::strcpy(g->hardDrives[0].mediumType, c.first);
    std::strcpy(g->hardDrives[1].mediumType, c.second);
    g->hardDrives[0].compoundFlag = c.flag;
    GetVolumeInfo();
    ASSERT_EQ(g->volumeCount, 1u);
    const VolumeRecord &v = g->volumes[0];
    EXPECT_EQ(v.compound, c.compound);
    // Only a volume of its own has sizes, panic reports, backups and a suite.
    EXPECT_EQ(v.totalBytes, 2000000000000u);
    EXPECT_STREQ(v.totalText, c.compound ? "" : "2 TB");
    EXPECT_EQ(v.panicLogCount, c.compound ? 0u : 1u);
    EXPECT_EQ(v.backupFound, c.compound ? 0 : 1);
    EXPECT_EQ(v.hasMediaSuite, c.compound ? 0u : 1u);
    EXPECT_STREQ(v.osDisplayText, "10.8.5 (12F37)");
    // The next row boots again and makes a new record, so this one is freed first.
    testing_support::FreeToolState();
  }
}

TEST_F(VolumesTest, TheSoftwareSectionListsEachVolume) {
  Json volumes = Json::array();
  volumes.push_back(Volume("Vek HD", 1005000000, 50000000, "10.7.4", "11E53"));
  Write("Vek HD", kBackupFile,
        Plist({{"BACKUP_COMPLETED_DATE", "<date>2013-12-27T19:00:00Z</date>"},
               {"OLDEST_COMPLETE_SNAPSHOT_DATE", "<date>2012-10-15T07:30:00Z</date>"}}));
  Write("Vek HD", "Applications/Snapra.app/Contents/Info.plist", AppFile("7.1.5"));
  Write("Vek HD", "Applications/Reelix HD.app/Contents/Info.plist", AppFile("5.0.1"));
  volumes.push_back(Volume("Boot Strata", 2000000000000, 1000000000000, "10.8.5", "12F37"));
  volumes.push_back(Volume("Plain", 0, 0, "?", ""));
  Boot(volumes);
  // These drives make only Boot Strata compound, because the names of the other two volumes do not
  // match.
  g->hardDriveCount = 2;
  std::strcpy(g->hardDrives[0].mediumType, "SSD");
  std::strcpy(g->hardDrives[1].mediumType, "HDD");
  g->hardDrives[0].compoundFlag = 1;
  GetVolumeInfo();
  // Drops what GetVolumeInfo logged, so the comparison below sees only the lines of the software
  // section.
  g->capturedLogLength = 0;
  OutputSoftwareInfo();
  // Writing the section also ends the capture, so anything logged later would not be added to
  // these lines.
  EXPECT_EQ(g->logCaptureMode, 0u);
  // The third column is the volume's index. The count includes the compound volume, which then
  // gets just its flag and version lines. Backup Info and the HD video line appear only where
  // something was found, so volume 2 has neither. Photo version 7.1.5 gives generation 8, for
  // which the HD version does not stand in for the video application: that line reads Not Found.
  const std::vector<std::string> expected = {
      "SOFTWARE\t\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t3",
      "SOFTWARE\t\t0\t\tcompound-volume\tUnit_Boolean\t0",
      "SOFTWARE\t\t0\t\tVolume Size\tUnit_User\t1.005 GB\tUnit_Bytes\t1005000000\tUnit_MB\t1005"
      "\tUnit_GB\t1\tUnit_TB\t0",
      "SOFTWARE\t\t0\t\tVolume Free Space\tUnit_User\t50 MB\tUnit_Bytes\t50000000\tUnit_MB\t50"
      "\tUnit_GB\t0\tUnit_TB\t0",
      "SOFTWARE\t\t0\t\tVolume Free Space Percentage\tUnit_Percentage\t4\tUnit_String\tDanger",
      "SOFTWARE\t\t0\t\tVek Strata Version\tUnit_String\t10.7.4 (11E53)\tUnit_String\t10.7.4"
      "\tUnit_String\t11E53\tUnit_String\tnon-server",
      "SOFTWARE\t\t0\t\tBackup Info\tUnit_String\t2013-12-27T19:00:00Z\tUnit_String"
      "\t2012-10-15T07:30:00Z",
      "SOFTWARE\t\t0\t\tBrumble Version\tUnit_String\t08",
      "SOFTWARE\t\t0\t\tSnapra Version\tUnit_String\t7.1.5",
      "SOFTWARE\t\t0\t\tReelix Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t0\t\tReelix HD Version\tUnit_String\t5.0.1",
      "SOFTWARE\t\t0\t\tTunevat Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t0\t\tSitrel Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t0\t\tDiscora Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t1\t\tcompound-volume\tUnit_Boolean\t1",
      "SOFTWARE\t\t1\t\tVek Strata Version\tUnit_String\t10.8.5 (12F37)\tUnit_String\t10.8.5"
      "\tUnit_String\t12F37\tUnit_String\tnon-server",
      "SOFTWARE\t\t2\t\tcompound-volume\tUnit_Boolean\t0",
      "SOFTWARE\t\t2\t\tVolume Size\tUnit_User\t0 (MB)\tUnit_Bytes\t0\tUnit_MB\t0\tUnit_GB\t0"
      "\tUnit_TB\t0",
      "SOFTWARE\t\t2\t\tVolume Free Space\tUnit_User\t0 MB\tUnit_Bytes\t0\tUnit_MB\t0\tUnit_GB\t0"
      "\tUnit_TB\t0",
      "SOFTWARE\t\t2\t\tVolume Free Space Percentage\tUnit_Percentage\t0\tUnit_String\tDesired",
      "SOFTWARE\t\t2\t\tVek Strata Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tBrumble Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tSnapra Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tReelix Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tTunevat Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tSitrel Version\tUnit_String\tNot Found",
      "SOFTWARE\t\t2\t\tDiscora Version\tUnit_String\tNot Found",
  };
  EXPECT_EQ(LoggedLines(), expected);
}

// The rows fit these sums: a column is at least 400 wide, 450 for a server, or 10 for each
// character of the name, and the total adds 246 plus 20 for each column. One client gives 400 + 20
// + 246 = 666, two give 1086. Three would need 1506, so the total stops at 1216 and tooWide is
// set.
TEST_F(VolumesTest, TheSoftwareWindowWidthsFollowTheScreenAndTheNames) {
  testing_support::UseEmulatorHost();
  struct Case {
    const char *label;
    u32 screenWidth;
    std::vector<std::pair<u32, u32>> volumes;  // name length, server
    std::vector<i32> widths;
    i32 total;
    u8 tooWide, nameCut;
  };
  // 1280: the total may reach 1216, a column 485.
  // 2560: the total may reach 2496, a column 1125.
  const Case cases[] = {
      {"NoVolume", 1280, {}, {}, 504, 0, 0},
      {"OneClient", 1280, {{10, 0}}, {400}, 666, 0, 0},
      {"OneServer", 1280, {{10, 1}}, {450}, 716, 0, 0},
      {"WiderThanItsColumn", 1280, {{42, 0}}, {420}, 751, 0, 0},
      {"CutName", 1280, {{49, 0}}, {-485}, 751, 0, 1},
      {"TwoClientsFit", 2560, {{10, 0}, {10, 0}}, {400, 400}, 1086, 0, 0},
      {"ThreeClientsTooWide", 1280, {{10, 0}, {10, 0}, {10, 0}}, {400, 400, 400}, 1216, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // The records are filled by hand, since the widths need only the screen, the name lengths and
    // the server marks. No machine is booted.
    testing_support::NewToolState();
    g->screenWidth = c.screenWidth;
    g->volumeCount = u32(c.volumes.size());
    for (size_t i = 0; i < c.volumes.size(); ++i) {
      g->volumes[i].nameLength = c.volumes[i].first;
      g->volumes[i].isServer = c.volumes[i].second;
    }
    // The extra element gives the call real storage to point at even when there are no volumes. It
    // is removed before the widths are compared.
    std::vector<i32> widths(c.volumes.size() + 1, 0);
    // Starting at 9 shows that the call writes both flags in every case, also when they are 0.
    u8 tooWide = 9, nameCut = 9;
    EXPECT_EQ(GetVolumeFieldLengths(widths.data(), &tooWide, &nameCut), c.total);
    widths.pop_back();
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(tooWide, c.tooWide);
    EXPECT_EQ(nameCut, c.nameCut);
    testing_support::FreeToolState();
  }
}

}  // namespace
