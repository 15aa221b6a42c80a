// The diagnostics profile built from records filled by hand: the document as
// Python's plistlib reads it, and the PROFILE lines in the order written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DiagnosticsProfile.h"
#include "ProfileCheck.h"
#include "ProfileTestSupport.h"

namespace {

using profile_test::Padded;
using testing_support::ProfileReadsAs;
using Ordered = nlohmann::ordered_json;

// A board without naming slots, turbo suffix or Xeon E5 rule.
constexpr char kModel[] = "TarNex5,1";
// Given both to the scripted machine and to the tool state in SetUp, so the two agree on which
// board this is.
constexpr char kBoard[] = "Vek-E51C9A3D7F0B2468";

// Copies a text into a fixed field of a record. N comes from the array itself, so a plain pointer
// won't compile, and a text that is too long is cut to N - 1 characters.
template <size_t N>
void Set(char (&field)[N], const char *text) {
  std::strncpy(field, text, N - 1);
  // strncpy adds no terminator when the text fills the space it was given.
  field[N - 1] = 0;
}

// Tests fill the records in g, call CreateDiagProfile once and check its two products: the
// document in g->profileText and the PROFILE lines in the log. The two treat missing values
// differently, so each is compared with its own expectation.
class DiagnosticsProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = kModel;
    fixture["boardId"] = kBoard;
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    testing_support::NewToolState();
    // Must follow NewToolState, since the identity is stored in the state that call replaces.
    profile_test::SetIdentity(kModel, kBoard);
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // The machine every content test reads: two processor packages, a named
  // and an unnamed graphics controller, an optical drive that gives no
  // vendor, two hard drives (one with an unknown vendor, one whose model
  // needs escaping), two modules (one unmapped) and three volumes.
  void FillMachine() {
    Set(g->logicBoardSerial, "C0723510WKJ7L8M9N");
    Set(g->logicBoardConfigCode, "7L8M");
    Set(g->systemSerialNumber, "VK51C9A3D7F0");
    Set(g->servicePlanName, "TarNex (Mid 2012)");
    Set(g->bootRomVersion, "TN51.88Z.007F.B03");
    Set(g->bootRomShortVersion, "TN51.007F.B03");
    Set(g->hcuVersion, "1.39f11");

    // The run of spaces is deliberate. The log repeats this text as it stands, while both outputs
    // also give the derived name "6-Core Intel Xeon", which takes its core count from
    // coresPerProcessor.
    Set(g->processorBrandString, "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz");
    g->processorCount = 2;
    g->coresPerProcessor = 6;
    g->cpuModel = 44;
    g->cpuType = 2;
    // Two packages of six cores make twelve. The MODEL line prints all three numbers, each in its
    // own column, so a mix-up of these fields shows.
    g->logicalCores = 12;
    g->maxSpeedMHz = 3330;
    const char *locations[] = {"Processor", "Processor1"};
    for (int i = 0; i < 2; ++i) {
      Set(g->processors[i].location, locations[i]);
      Set(g->processors[i].adjustedMaxSpeed, "333");
      Set(g->processors[i].signature, "0x206C2");
    }

    g->gpuCount = 2;
    Set(g->gpus[0].location, "PCI");
    Set(g->gpus[0].chipCode, "CYPRESS");
    // No chip code is set, so this controller has no model name. Both outputs show an empty text
    // for it, not "n/a".
    Set(g->gpus[1].location, "PCI1");

    g->opticalDriveCount = 1;
    Set(g->opticalDrives[0].location, "Bay 3");
    Set(g->opticalDrives[0].vendor, "?");

    g->hardDriveCount = 2;
    DriveRecord &first = g->hardDrives[0];
    Set(first.location, "SAS Bay 1");
    Set(first.vendor, "?");
    Set(first.size, "600 GB");
    Set(first.model, "Vek SAS HD600S");
    Set(first.speed, "SAS 6 Gb/s");
    Set(first.firmwareVersion, "S0B1");
    // Location and firmware version are left empty here, and the log must print "n/a" for both.
    DriveRecord &second = g->hardDrives[1];
    Set(second.vendor, "Vek");
    Set(second.size, "2 TB");
    Set(second.model, "Vek R&D <rev 2>");
    Set(second.speed, "?");

    g->memoryModuleCount = 2;
    Set(g->memoryModules[0].location, "DIMM 1");
    Set(g->memoryModules[0].size, "4096");
    Set(g->memoryModules[0].mappedSize, "4096");
    Set(g->memoryModules[1].location, "DIMM 2");
    // The unknown size stays "?" in the document but becomes "n/a" in the log, for the size and
    // the empty mapped size alike.
    Set(g->memoryModules[1].size, "?");
    g->totalMemoryMB = 4096;

    g->volumeCount = 3;
    // The volume with the full suite. Its Reelix version and display text differ so that a swap
    // shows: the document takes "Reelix '09 8.0.6", the log only "8.0.6".
    VolumeRecord &suite = g->volumes[0];
    suite.hasMediaSuite = 1;
    Set(suite.mediaSuiteText, "09");
    Set(suite.osVersion, "10.8.4");
    Set(suite.osBuild, "12E55");
    Set(suite.osDisplayText, "10.8.4 (12E55)");
    Set(suite.snapraText, "Snapra '09 8.1.0");
    Set(suite.reelixVersion, "8.0.6");
    Set(suite.reelixText, "Reelix '09 8.0.6");
    suite.hasReelixHd = 1;
    Set(suite.reelixHdText, "Reelix HD 6.0.4");
    Set(suite.tunevatText, "Tunevat '09 5.0.2");
    // With the suite present, an unknown program is an empty text in the log; on volumes without
    // the suite the log says "Not Found". The document writes "n/a" in both situations.
    Set(suite.sitrelText, "?");
    Set(suite.discoraText, "Discora '09 5.0.5");
    VolumeRecord &server = g->volumes[1];
    server.isServer = 1;
    Set(server.osVersion, "10.6.8");
    Set(server.osBuild, "10K549");
    Set(server.osDisplayText, "10.6.8 (10K549) -- Server");
    // This volume has a Tunevat text but no suite flag. The document still shows the text, while
    // the log goes by the flag and prints "Not Found".
    Set(server.tunevatText, "Tunevat 10.6");
    VolumeRecord &unknown = g->volumes[2];
    // With an unknown system version the document gives "n/a" for version and build, and the log
    // reduces the whole version line to "Not Found".
    Set(unknown.osVersion, "?");
  }
};

// Reads the finished document back through a property list parser and compares it with the
// expected content, so escaping is checked by its result: "Vek R&D <rev 2>" must return unchanged.
TEST_F(DiagnosticsProfileTest, TheDocumentReadsBackKeyByKeyInOrder) {
  FillMachine();
  u32 length = CreateDiagProfile();
  ASSERT_GT(length, 0u);
  EXPECT_EQ(length, g->profileTextLength);
  // The returned length, the stored length and the string's own length must agree, so the text has
  // no zero byte inside it and the length leaves out the terminator.
  EXPECT_EQ(length, std::strlen(g->profileText));
  // Log capture must be off again when the call returns, or later output would still be captured.
  EXPECT_EQ(g->logCaptureMode, 0u);

  // The ordered JSON type keeps keys as written, so a key in the wrong place fails; the default
  // type would sort them and hide it.
  const Ordered expected = Ordered::parse(R"json({
    "MLB_SN": "C0723510WKJ7L8M9N",
    "MLB_CONFIG": "7L8M",
    "SYS_SERIAL_NUM": "VK51C9A3D7F0",
    "SHELTRA_NAME": "TarNex (Mid 2012)",
    "PROCESSOR": [{"SPEED": "3.33", "MODEL": "6-Core Intel Xeon"},
                  {"SPEED": "3.33", "MODEL": "6-Core Intel Xeon"}],
    "GPU": [{"MODEL": "ATI Radeon HD 5870"}, {"MODEL": ""}],
    "OPTICAL_DRIVE": [{"VENDOR": "n/a"}],
    "HARD_DRIVE": [
      {"VENDOR": "n/a", "SIZE": "600 GB", "MODEL": "Vek SAS HD600S", "SPEED": "SAS 6 Gb/s"},
      {"VENDOR": "Vek", "SIZE": "2 TB", "MODEL": "Vek R&D <rev 2>", "SPEED": "n/a"}],
    "TOTAL_MEM": "4096",
    "MEMORY": [{"SIZE": "4096"}, {"SIZE": "?"}],
    "SOFTWARE": [
      {"BRUMBLE": "09", "VEKOS": "10.8.4", "VEKOS BUILD": "12E55", "IS SERVER": "NO",
       "SNAPRA": "Snapra '09 8.1.0", "REELIX": "Reelix '09 8.0.6", "REELIXHD": "Reelix HD 6.0.4",
       "TUNEVAT": "Tunevat '09 5.0.2", "SITREL": "n/a", "DISCORA": "Discora '09 5.0.5"},
      {"BRUMBLE": "n/a", "VEKOS": "10.6.8", "VEKOS BUILD": "10K549", "IS SERVER": "YES",
       "SNAPRA": "n/a", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "Tunevat 10.6",
       "SITREL": "n/a", "DISCORA": "n/a"},
      {"BRUMBLE": "n/a", "VEKOS": "n/a", "VEKOS BUILD": "n/a", "IS SERVER": "NO",
       "SNAPRA": "n/a", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "n/a",
       "SITREL": "n/a", "DISCORA": "n/a"}]
  })json");
  EXPECT_TRUE(ProfileReadsAs(g->profileText, expected));
  // The speed is adjusted on a copy.
  EXPECT_STREQ(g->processors[0].adjustedMaxSpeed, "333");
}

// Compares the complete log, line by line and in order, for the same machine the document test
// uses.
TEST_F(DiagnosticsProfileTest, EveryItemIsAPaddedProfileLineInOrder) {
  FillMachine();
  CreateDiagProfile();
  const std::string xeon = "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz";
  // Builds the MODEL line of one package. Only index and location vary, as the rest comes from
  // values that both packages share.
  auto model = [&](const char *index, const char *location) {
    return std::string("PROFILE\tPROCESSOR\t") + index + "\t" + location +
           "\tMODEL\tUnit_String\t6-Core Intel Xeon\tUnit_Int\t44\tUnit_Int\t2\tUnit_Int\t12"
           "\tUnit_String\t0x206C2\tUnit_String\t" +
           xeon + "\tUnit_Int\t2\tUnit_Int\t6";
  };
  // Software lines have no location, hence the two tabs in a row after the volume index.
  auto software = [](const char *index, const std::string &keyAndValue) {
    return std::string("PROFILE\tSOFTWARE\t") + index + "\t\t" + keyAndValue;
  };
  // The order is that of the document's sections, with lines the document lacks in between: boot
  // ROM and HCU versions, drive firmware and the volume count. The Reelix HD line appears only for
  // the volume that has it; the other two skip it and don't say "Not Found".
  const std::vector<std::string> lines = {
      "PROFILE\tMLB\t\tMLB\tMLB_SN\tUnit_String\tC0723510WKJ7L8M9N",
      "PROFILE\tMLB\t\tMLB\tMLB_CONFIG\tUnit_String\t7L8M",
      "PROFILE\tMLB\t\tMLB\tSYS_SERIAL_NUM\tUnit_String\tVK51C9A3D7F0",
      "PROFILE\tMLB\t\tMLB\tSHELTRA_NAME\tUnit_String\tTarNex (Mid 2012)",
      "PROFILE\tLogic Board\t\tMLB\tBoot_ROM_VERSION\tUnit_String\tTN51.88Z.007F.B03"
      "\tUnit_String\tTN51.007F.B03",
      "PROFILE\tLogic Board\t\tMLB\tHCU_VERSION\tUnit_String\t1.39f11",
      "PROFILE\tPROCESSOR\t0\tProcessor\tSPEED\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
      model("0", "Processor"),
      "PROFILE\tPROCESSOR\t1\tProcessor1\tSPEED\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
      model("1", "Processor1"),
      "PROFILE\tGPU\t0\tPCI\tMODEL\tUnit_String\tATI Radeon HD 5870\tUnit_String\tCYPRESS",
      "PROFILE\tGPU\t1\tPCI1\tMODEL\tUnit_String\t\tUnit_String\t",
      "PROFILE\tOPTICALDRIVE\t0\tBay 3\tVENDOR\tUnit_String\tn/a",
      "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tVENDOR\tUnit_String\tn/a",
      "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tSIZE\tUnit_String\t600 GB",
      "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tMODEL\tUnit_String\tVek SAS HD600S",
      "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tSPEED\tUnit_String\tSAS 6 Gb/s",
      "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tVERSION\tUnit_String\tS0B1",
      "PROFILE\tHARDDRIVE\t1\tn/a\tVENDOR\tUnit_String\tVek",
      "PROFILE\tHARDDRIVE\t1\tn/a\tSIZE\tUnit_String\t2 TB",
      "PROFILE\tHARDDRIVE\t1\tn/a\tMODEL\tUnit_String\tVek R&D <rev 2>",
      "PROFILE\tHARDDRIVE\t1\tn/a\tSPEED\tUnit_String\tn/a",
      "PROFILE\tHARDDRIVE\t1\tn/a\tVERSION\tUnit_String\tn/a",
      "PROFILE\tMLB\t\tMLB\tTOTAL_MEM\tUnit_String\t4096",
      "PROFILE\tDIMM\t0\tDIMM 1\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
      "PROFILE\tDIMM\t1\tDIMM 2\tSIZE\tUnit_MB\tn/a\tUnit_MB\tn/a",
      "PROFILE\tSOFTWARE\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t3",
      software("0",
               "Vek Strata Version\tUnit_String\t10.8.4 (12E55)\tUnit_String\t10.8.4"
               "\tUnit_String\t12E55\tUnit_String\tnon-server"),
      software("0", "Brumble Version\tUnit_String\t09"),
      software("0", "Snapra Version\tUnit_String\tSnapra '09 8.1.0"),
      software("0", "Reelix Version\tUnit_String\t8.0.6"),
      software("0", "Reelix HD Version\tUnit_String\tReelix HD 6.0.4"),
      software("0", "Tunevat Version\tUnit_String\tTunevat '09 5.0.2"),
      software("0", "Sitrel Version\tUnit_String\t"),
      software("0", "Discora Version\tUnit_String\tDiscora '09 5.0.5"),
      software("1",
               "Vek Strata Version\tUnit_String\t10.6.8 (10K549) -- Server"
               "\tUnit_String\t10.6.8\tUnit_String\t10K549\tUnit_String\tserver"),
      software("1", "Brumble Version\tUnit_String\tNot Found"),
      software("1", "Snapra Version\tUnit_String\tNot Found"),
      software("1", "Reelix Version\tUnit_String\tNot Found"),
      software("1", "Tunevat Version\tUnit_String\tNot Found"),
      software("1", "Sitrel Version\tUnit_String\tNot Found"),
      software("1", "Discora Version\tUnit_String\tNot Found"),
      software("2", "Vek Strata Version\tUnit_String\tNot Found"),
      software("2", "Brumble Version\tUnit_String\tNot Found"),
      software("2", "Snapra Version\tUnit_String\tNot Found"),
      software("2", "Reelix Version\tUnit_String\tNot Found"),
      software("2", "Tunevat Version\tUnit_String\tNot Found"),
      software("2", "Sitrel Version\tUnit_String\tNot Found"),
      software("2", "Discora Version\tUnit_String\tNot Found"),
  };
  std::vector<std::string> expected;
  // The texts above are written without trailing columns, and Padded brings each to the full width
  // that the log uses.
  for (const std::string &line : lines) expected.push_back(Padded(line));
  const std::vector<std::string> logged = profile_test::LoggedLines();
  EXPECT_EQ(logged, expected);
  for (const std::string &line : logged) {
    SCOPED_TRACE(line);
    // Equality with Padded would not notice if the helper and the log shared a wrong width. The
    // fixed count of 34 tabs, which separate 35 columns, settles it independently.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 34);
    EXPECT_EQ(line.back(), '\n');
  }
}

// With nothing found, the device sections stay in the document as empty arrays, but the SOFTWARE
// key is left out altogether. The log still reports zero bootable volumes.
TEST_F(DiagnosticsProfileTest, AMachineWithoutDevicesOrVolumesGivesEmptyArraysAndNoSoftware) {
  Set(g->logicBoardSerial, "C0241330ABCDE1234");
  // The document passes the unknown serial number on as "?", while the log prints an empty text.
  Set(g->systemSerialNumber, "?");
  CreateDiagProfile();

  const Ordered expected = Ordered::parse(R"json({
    "MLB_SN": "C0241330ABCDE1234", "MLB_CONFIG": "", "SYS_SERIAL_NUM": "?", "SHELTRA_NAME": "",
    "PROCESSOR": [], "GPU": [], "OPTICAL_DRIVE": [], "HARD_DRIVE": [], "TOTAL_MEM": "0",
    "MEMORY": []
  })json");
  EXPECT_TRUE(ProfileReadsAs(g->profileText, expected));
  const std::vector<std::string> expectedLines = {
      Padded("PROFILE\tMLB\t\tMLB\tMLB_SN\tUnit_String\tC0241330ABCDE1234"),
      Padded("PROFILE\tMLB\t\tMLB\tMLB_CONFIG\tUnit_String\t"),
      Padded("PROFILE\tMLB\t\tMLB\tSYS_SERIAL_NUM\tUnit_String\t"),
      Padded("PROFILE\tMLB\t\tMLB\tSHELTRA_NAME\tUnit_String\t"),
      Padded("PROFILE\tLogic Board\t\tMLB\tBoot_ROM_VERSION\tUnit_String\t\tUnit_String\t"),
      Padded("PROFILE\tLogic Board\t\tMLB\tHCU_VERSION\tUnit_String\t"),
      Padded("PROFILE\tMLB\t\tMLB\tTOTAL_MEM\tUnit_String\t0"),
      Padded("PROFILE\tSOFTWARE\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t0"),
  };
  EXPECT_EQ(profile_test::LoggedLines(), expectedLines);
}

// When no name fits the core count, the document gives an empty model and the log prints "n/a".
// The speeds are still written.
TEST_F(DiagnosticsProfileTest, AProcessorNoRuleNamesHasAnEmptyModel) {
  // No Xeon name counts five cores per package.
  Set(g->processorBrandString, "Intel(R) Xeon(R) CPU");
  g->processorCount = 1;
  g->coresPerProcessor = 5;
  g->maxSpeedMHz = 2400;
  Set(g->processors[0].location, "Processor");
  // Differs from the 2400 above so that the log columns can be told apart: 2400 under Unit_MHz and
  // the untouched 2395 under Unit_MHz+.
  Set(g->processors[0].adjustedMaxSpeed, "2395");
  CreateDiagProfile();

  const Ordered expected = Ordered::parse(R"json({
    "MLB_SN": "", "MLB_CONFIG": "", "SYS_SERIAL_NUM": "", "SHELTRA_NAME": "",
    "PROCESSOR": [{"SPEED": "2.4", "MODEL": ""}], "GPU": [], "OPTICAL_DRIVE": [],
    "HARD_DRIVE": [], "TOTAL_MEM": "0", "MEMORY": []
  })json");
  EXPECT_TRUE(ProfileReadsAs(g->profileText, expected));
  const std::vector<std::string> logged = profile_test::LoggedLines();
  // Stops the test before the two index accesses below if lines are missing. Four MLB and two
  // Logic Board lines come first, so the processor lines are numbers 6 and 7.
  ASSERT_GE(logged.size(), 8u);
  EXPECT_EQ(logged[6], Padded("PROFILE\tPROCESSOR\t0\tProcessor\tSPEED\tUnit_GHz\t2.4"
                              "\tUnit_MHz\t2400\tUnit_MHz+\t2395"));
  // The CPU model, type and logical core count were never set and print as 0, and the signature is
  // an empty column. The columns stay in place, so the brand text keeps its position.
  EXPECT_EQ(logged[7], Padded("PROFILE\tPROCESSOR\t0\tProcessor\tMODEL\tUnit_String\tn/a"
                              "\tUnit_Int\t0\tUnit_Int\t0\tUnit_Int\t0\tUnit_String\t"
                              "\tUnit_String\tIntel(R) Xeon(R) CPU\tUnit_Int\t1\tUnit_Int\t5"));
  // The record must be unchanged after the call, as others may still read the speed from it.
  EXPECT_STREQ(g->processors[0].adjustedMaxSpeed, "2395");
}

}  // namespace
