// Whole test-definition files with dialogs, actions, queries, using-package
// statements and string rules, compared with dumps written by hand.
#include <fstream>
#include <sstream>
#include <string>

#include "DialogTestSupport.h"
#include "PackageTable.h"
#include "TdfDump.h"

namespace dialogs_test {
namespace {

// Runs complete definition files through XF_TDF_Init and checks two results per file: a text dump
// of gTDFGlobal and the test log, compared with the .dump and .log files of the same base name.
// The fixture sets the board id and the scanner layout before a parse, because both must be in
// place when XF_TDF_Init runs. The last test loads a file from Resources and checks chosen fields
// instead of a dump.
std::string ReadData(const std::string &name) {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/common/parsing/data/" + name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DialogFilesTest : public ParserTest,
                        public testing::WithParamInterface<std::pair<const char *, int>> {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    // The id and its length are set together and must agree: "Vek-AAAA1111" is 12 characters long.
    CopyToField(g->boardId, "Vek-AAAA1111");
    g->boardIdLength = 12;
    emu::SetScannerLayout(GetParam().second);
    sContext = -1;
  }
  void TearDown() override {
    // Layout 2 is put back so that a case run with layout 1 does not pass its setting on to the
    // next test.
    emu::SetScannerLayout(2);
    sContext = -1;
    ParserTest::TearDown();
  }
  i32 Parse(const std::string &name) {
    // The text is held in a member, so the bytes handed to the parser are still there when the
    // test inspects the globals.
    text_ = ReadData(name);
    return XF_TDF_Init(0, text_.data(), u32(text_.size()));
  }
};

TEST_P(DialogFilesTest, DumpMatches) {
  std::string name = GetParam().first;
  ASSERT_EQ(Parse(name + ".tdf"), 0);
  std::string dump = testing_support::DumpTdf(*gTDFGlobal);
  std::string expected = ReadData(name + ".dump");
  EXPECT_EQ(dump, expected) << name;
  std::string log = ReadData(name + ".log");
  EXPECT_EQ(Log(), log) << name;
}

INSTANTIATE_TEST_SUITE_P(Files, DialogFilesTest,
                         testing::Values(std::pair{"Dialogs", 1}, std::pair{"Dialogs", 2},
                                         std::pair{"Refused", 2}, std::pair{"Packages", 2},
                                         std::pair{"Packages", 1}, std::pair{"Rules", 2},
                                         std::pair{"Rules", 1}),
                         [](const auto &info) {
                           // Test names must be unique within the suite, and "Dialogs" is run
                           // twice, so the layout is appended: DialogsFirstLayout and
                           // DialogsSecondLayout.
                           return std::string(info.param.first) +
                                  (info.param.second == 1 ? "FirstLayout" : "SecondLayout");
                         });

// The shipped file's dialog lists and machine list load in Velto; its
// interactive package statement is skipped without a message.
TEST_F(ParserTest, ShippedFileCarriesDialogListsAndMachineLists) {
  SetupPackageInfo();
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/Resources/Velto/Velto_8.tdf", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  text_ = file.str();
  ASSERT_EQ(XF_TDF_Init(0, text_.data(), u32(text_.size())), 0);
  const TdfGlobals *t = gTDFGlobal;
  ASSERT_EQ(t->buttonNames.count, 2);
  EXPECT_STREQ(t->buttonNames.entries[1].text, "Skip");
  ASSERT_EQ(t->dialogTitles.count, 1);
  EXPECT_STREQ(t->dialogTitles.entries[0].text, "Keyboard");
  EXPECT_EQ(t->dialogDescriptions.count, 0);
  ASSERT_EQ(t->machineListCount, 1);
  EXPECT_STREQ(t->machineLists[0].name, "portables");
  ASSERT_EQ(t->machineLists[0].models.count, 1);
  EXPECT_STREQ(t->machineLists[0].models.items[0], "Vek-94C1A0E37B25D6F8");
  EXPECT_EQ(Log().find("Found"), std::string::npos) << Log();
}

}  // namespace
}  // namespace dialogs_test
