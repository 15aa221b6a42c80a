// The test-definition file the bundle ships, plain and compressed.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PackageTable.h"
#include "TdfTestSupport.h"

namespace {

class ShippedFileTest : public tdf_test::ParserTest {
 protected:
  void SetUp() override {
    testing_support::BootFixtureMachine("portable");
    testing_support::NewToolState();
    gCoreFunction->GetEnvironmentValue("system-id", g->boardId, sizeof g->boardId);
    g->boardIdLength = u16(gCoreFunction->StringLength(g->boardId));
    InitParsingGlobals();
  }

  // Loads and parses the file at path (on the tool volume); the dump after.
  std::string LoadAndDump(const char *path) {
    InitParsingGlobals();
    SetupPackageInfo();
    char hint[kTdfHintSize] = "root";
    u32 size = 0;
    EXPECT_EQ(Load_TDF_Path(&size, path, hint), 0) << path;
    EXPECT_STREQ(hint, path);
    EXPECT_EQ(XF_TDF_Init(0, g->currentFileText, size), 0) << path;
    return Dump();
  }
};

TEST_F(ShippedFileTest, PlainAndCompressedGiveTheSameTests) {
  std::string compressed = LoadAndDump("Velto.dmod\\Contents\\Velto_8.tdf");
  std::string plain = LoadAndDump("Velto.dmod\\Contents\\Resources\\Velto_8.tdf");
  EXPECT_EQ(compressed, plain);
  // The depot-only and the interactive lines are not loaded; every other is.
  EXPECT_EQ(plain.find("Processor Stress"), std::string::npos);
  EXPECT_EQ(plain.find("Keyboard Key Check"), std::string::npos);
  EXPECT_NE(plain.find("SA[6] Battery tests=4\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("SA[11] Memory tests=4\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("SA[2] Nimbet tests=2\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("  test 1 \"Memory Pattern Check\" number=50 code=MEM_ kind=SA__ group=SA "
                       "mode=\"DIAG\" selector=\"Memory\" description=\"Writes and reads back "
                       "test patterns.\" loop=2\n"),
            std::string::npos)
      << plain;
  // The virtual memory node is left out; the internal drive's tests 20, 22
  // and 23 are bound to SATA.
  EXPECT_NE(plain.find("SA[11] Memory tests=4\n  dontTest type=\"virtual\"\n"), std::string::npos)
      << plain;
  EXPECT_NE(plain.find("SA[9] HardDrive label=\"Hard Drive\" tests=3\n  binds=[18]\n"),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("SA[18] SATA tests=0\n  boundBy=9 word=\"location\" group=\"internal\" "
                       "ranges=[20,22:23]\n"),
            std::string::npos)
      << plain;
  u32 tests = 0;
  for (u32 i = 0; i < gTDFGlobal->saPackageCount; ++i) tests += gTDFGlobal->saPackages[i].testCount;
  EXPECT_EQ(tests, 40u);
  EXPECT_EQ(TestLog().find("Found"), std::string::npos) << TestLog();
}

// A separator inside a name or a description cuts it there and turns its
// rest into an option word, so the shipped TEST lines hold none, and a loaded
// test carries an extra word only where its line writes one as a field.
TEST_F(ShippedFileTest, NoNameOrDescriptionHoldsASeparator) {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/Resources/Velto/Velto_8.tdf", std::ios::binary);
  std::map<std::string, std::vector<std::string>> optionsByName;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("TEST\t", 0) != 0) continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    ASSERT_GE(fields.size(), 9u) << line;
    for (size_t i : {7, 8}) EXPECT_EQ(fields[i].find_first_of(",<>={}"), std::string::npos) << line;
    optionsByName[fields[7]].assign(fields.begin() + 9, fields.end());
  }
  ASSERT_FALSE(optionsByName.empty());

  LoadAndDump("Velto.dmod\\Contents\\Resources\\Velto_8.tdf");
  for (u32 i = 0; i < gTDFGlobal->saPackageCount; ++i) {
    const TdfPackage &p = gTDFGlobal->saPackages[i];
    for (u16 t = 0; t < p.testCount; ++t) {
      const TdfTest &test = p.tests[t];
      if (!test.extraText[0]) continue;
      const std::vector<std::string> &options = optionsByName[test.name];
      EXPECT_NE(std::find(options.begin(), options.end(), test.extraText), options.end())
          << test.name << ": " << test.extraText;
    }
  }
}

// Every name the file choice can give is in the bundle twice, and both forms
// load. The numbers without a text of their own carry Velto_8.tdf's tests;
// the tower file leaves out the battery, built-in display, camera and SD card
// reader tests.
TEST_F(ShippedFileTest, EveryFileOfTheChoiceShipsPlainAndCompressedAndLoads) {
  const struct {
    const char *name;
    u32 tests;
  } files[] = {
      {"Velto_3.tdf", 40},  {"Velto_4.tdf", 40},  {"Velto_5.tdf", 40},  {"Velto_6.tdf", 40},
      {"Velto_7.tdf", 40},  {"Velto_8.tdf", 40},  {"Velto_9.tdf", 40},  {"Velto_10.tdf", 40},
      {"Velto_11.tdf", 40}, {"Velto_12.tdf", 40}, {"Velto_13.tdf", 40}, {"Velto_14.tdf", 40},
      {"Velto_15.tdf", 40}, {"Velto_18.tdf", 40}, {"Velto_19.tdf", 40}, {"Velto_20.tdf", 40},
      {"Velto_21.tdf", 40}, {"Velto_22.tdf", 40}, {"Velto_23.tdf", 40}, {"Velto_90.tdf", 29},
  };
  const std::string contents = std::string(VEK_BUNDLE_DIR) + "/Velto.dmod/Contents/";
  for (const auto &file : files) {
    SCOPED_TRACE(file.name);
    std::ifstream packed(contents + file.name, std::ios::binary);
    ASSERT_TRUE(emu::fs::is_regular_file(contents + "Resources/" + file.name));
    char magic[4] = {};
    packed.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic, sizeof magic), "|_|_");  // a container
    std::string compressedDump =
        LoadAndDump(("Velto.dmod\\Contents\\" + std::string(file.name)).c_str());
    std::string plainDump =
        LoadAndDump(("Velto.dmod\\Contents\\Resources\\" + std::string(file.name)).c_str());
    EXPECT_EQ(compressedDump, plainDump);

    InitParsingGlobals();
    SetupPackageInfo();
    ASSERT_EQ(XF_TDF_Initialize(file.name), 0);
    u32 tests = 0;
    for (u32 i = 0; i < gTDFGlobal->saPackageCount; ++i)
      tests += gTDFGlobal->saPackages[i].testCount;
    EXPECT_EQ(tests, file.tests);
  }
}

TEST_F(ShippedFileTest, XfTdfInitializeFindsTheCompressedFormFirst) {
  SetupPackageInfo();
  EXPECT_EQ(XF_TDF_Initialize("Velto_8.tdf"), 0);
  EXPECT_EQ(gTDFGlobal->saPackages[6].testCount, 4);
}

}  // namespace
