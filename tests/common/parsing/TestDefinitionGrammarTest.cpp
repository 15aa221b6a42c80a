// The statement loop, the TEST line and its options, checked against dumps
// written by hand from the grammar.
#include <string>
#include <vector>

#include "TdfTestSupport.h"

namespace {

using tdf_test::kEnd;
using tdf_test::Layout;
using tdf_test::ReadData;

class GrammarTest : public tdf_test::ParserTest {};

const std::string kBatterySection = "group-propertiesSA\t{\nBattery\n}\n";

// Whole files against their hand-written dumps, under both scanner layouts.
class GoldenFileTest : public tdf_test::ParserTest,
                       public testing::WithParamInterface<std::pair<const char *, Layout>> {
 protected:
  void SetUp() override { Start(GetParam().second); }
};

INSTANTIATE_TEST_SUITE_P(
    Files, GoldenFileTest,
    testing::Values(std::pair{"Fields", Layout::kFirst}, std::pair{"Fields", Layout::kSecond},
                    std::pair{"Kinds", Layout::kFirst}, std::pair{"Kinds", Layout::kSecond}),
    [](const auto &info) {
      return std::string(info.param.first) +
             (info.param.second == Layout::kFirst ? "FirstLayout" : "SecondLayout");
    });

TEST_P(GoldenFileTest, DumpMatches) {
  const std::string name = GetParam().first;
  EXPECT_EQ(Parse(ReadData(name + ".tdf")), 0);
  EXPECT_EQ(Dump(), ReadData(name + ".dump"));
}

// Every field and option and the run modes: Fields.tdf; here what it logs.
TEST_F(GrammarTest, AFileOfEveryFieldLogsNothing) {
  EXPECT_EQ(Parse(ReadData("Fields.tdf")), 0);
  EXPECT_EQ(TestLog(), "");
}

TEST_F(GrammarTest, KindsUndefinedPackagesAndTheOsCode) {
  EXPECT_EQ(Parse(ReadData("Kinds.tdf")), 0);
  EXPECT_TRUE(
      Logged("Found package (Nothing) that wasn't specified in the 'group-propertiesSA' "
             "section'\nFound 'SA__' test 'Orphan' for package 'Nothing', but that "
             "package wasn't defined\n"))
      << TestLog();
  // The SE__ and UA__ lines go without a message.
  EXPECT_FALSE(Logged("Interactive")) << TestLog();
  EXPECT_TRUE(Logged("Test definitions stop at 'OS__'")) << TestLog();
}

TEST_F(GrammarTest, StatementsThatStopTheLoadKeepWhatCameBefore) {
  struct Case {
    const char *statement;
    const char *named;
  };
  const Case cases[] = {
      {"end-dialog", "'end-dialog' (-1)"},
      {"end-action", "'end-action' (-1)"},
      {"end-dialogaction", "'end-dialogaction' (-1)"},
      {"TEST\tBattery\tDIAG\tBATT\tXX__\t2\tBattery\tBad Kind\tNo.", "'XX__' (-8505)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.statement);
    TearDown();
    Start(Layout::kSecond);
    std::string text =
        kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tBefore\tKept.\n" +
        c.statement + "\nTEST\tBattery\tDIAG\tBATT\tSA__\t3\tBattery\tAfter\tNot read.\n";
    EXPECT_EQ(Parse(text), 0);
    EXPECT_EQ(Dump(),
              "SA[0] Battery label=\"Battery\" tests=1\n"
              "  test 0 \"Before\" number=1 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
              "selector=\"Battery\" description=\"Kept.\"\n");
    EXPECT_TRUE(Logged(std::string("Test definitions stop at ") + c.named)) << TestLog();
  }
}

// A failed option still leaves its test loaded, then the load stops.
TEST_F(GrammarTest, UnknownResultWordStopsAfterItsTest) {
  EXPECT_EQ(Parse(kBatterySection +
                  "TEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tBad Code\tNo.\tdo-result-code\t"
                  "{1,wrong}\nTEST\tBattery\tDIAG\tBATT\tSA__\t3\tBattery\tAfter\tNot read.\n"),
            0);
  EXPECT_EQ(Dump(),
            "SA[0] Battery label=\"Battery\" tests=1\n"
            "  test 0 \"Bad Code\" number=2 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
            "selector=\"Battery\" description=\"No.\" result={1,0}\n");
  EXPECT_TRUE(
      Logged("Found do-result-code, didn't find type that know about:'wrong'\n"
             "Test definitions stop at 'wrong' (-8505)\n"))
      << TestLog();
}

TEST_F(GrammarTest, BadKindGoesToTheDebugConsole) {
  EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tXX__\t2\tBattery\tBad\tNo.\n"), 0);
  auto lines = testing_support::ConsoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Expectin 'SA__' etc, but found 'XX__'"),
            lines.end())
      << testing::PrintToString(lines);
}

// This failure also sets the parse status, so the load itself fails.
TEST_F(GrammarTest, DoResultCodeWithoutOperands) {
  EXPECT_EQ(Parse(kBatterySection +
                  "TEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tBare\tNo.\tdo-result-code\n"
                  "TEST\tBattery\tDIAG\tBATT\tSA__\t3\tBattery\tLater\tNot read.\n"),
            tdf_test::kGrammarError);
  EXPECT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
  EXPECT_TRUE(Logged("Found do-result-code, but didn't find {<number>, <what to do string>}\n"))
      << TestLog();
}

TEST_F(GrammarTest, SetLoopCountTakesOnlyASingleDigit) {
  struct Case {
    const char *ending;
    u32 loop;
    bool logged;
  };
  const Case cases[] = {
      {"set-loop-count\t3\n", 3, false}, {"set-loop-count\t0\n", 0, false},
      {"set-loop-count\t12\n", 0, true}, {"set-loop-count\tx\n", 0, true},
      {"set-loop-count\n", 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ending);
    TearDown();
    Start(Layout::kSecond);
    EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tLoop\tL.\t" +
                    c.ending + "// more\n"),
              0);
    ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
    EXPECT_EQ(gTDFGlobal->saPackages[0].tests[0].loopCount, c.loop);
    EXPECT_EQ(Logged("set-loop-count of test 'Loop' has no digit\n"), c.logged) << TestLog();
  }
}

TEST_F(GrammarTest, SequenceNumbersAndArrayGrowth) {
  std::string text = kBatterySection;
  for (int i = 0; i < 11; ++i)
    text += "TEST\tBattery\tDIAG\tBATT\tSA__\t" + std::to_string(i) + "\tBattery\tT" +
            std::to_string(i) + "\tD.\n";
  EXPECT_EQ(Parse(text), 0);
  const TdfPackage &p = gTDFGlobal->saPackages[0];
  ASSERT_EQ(p.testCount, 11);
  EXPECT_EQ(p.testCapacity, 20);
  for (u32 i = 0; i < 11; ++i) EXPECT_EQ(p.tests[i].sequenceNumber, i);
}

TEST_F(GrammarTest, SameOrOtherPackageLinesAfterAGroupSection) {
  // The second section grows the array: the cached package stays right.
  std::string text =
      "group-propertiesSA\t{\nBattery\n}\n"
      "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tOne\tD.\n"
      "group-propertiesSA\t{\n";
  for (int i = 0; i < 12; ++i) text += "P" + std::to_string(i) + "\n";
  text +=
      "}\nTEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tTwo\tD.\n"
      "TEST\tP11\tDIAG\tBATT\tSA__\t3\tBattery\tThree\tD.\n"
      "TEST\tBattery\tDIAG\tBATT\tSA__\t4\tBattery\tFour\tD.\n";
  EXPECT_EQ(Parse(text), 0);
  EXPECT_EQ(gTDFGlobal->saPackageCount, 13);
  EXPECT_EQ(gTDFGlobal->saPackageCapacity, 20);
  EXPECT_EQ(gTDFGlobal->saPackages[0].testCount, 3);
  EXPECT_EQ(gTDFGlobal->saPackages[12].testCount, 1);
  EXPECT_STREQ(gTDFGlobal->saPackages[12].name, "P11");
}

TEST_F(GrammarTest, SeLinesAreSkippedInVelto) {
  EXPECT_EQ(Parse("group-propertiesSE\t{\nBattery\n}\n"
                  "TEST\tBattery\tDIAG\tBATT\tSE__\t1\tBattery\tOne\tD.\n"),
            0);
  EXPECT_EQ(sNoLoadLoadSETests, 1);
  EXPECT_EQ(gTDFGlobal->sePackageCount, 0);
  EXPECT_EQ(Dump(), "");
}

TEST_F(GrammarTest, LongTokensAreCutToTheirFields) {
  std::string longName(600, 'n'), longMode = "DIAG" + std::string(600, 'x');
  EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\t" + longMode + "\tBATT\tSA__\t1\tBattery\t" +
                  longName + "\t" + longName + "\t" + longName + "\n"),
            0);
  ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
  const TdfTest &t = gTDFGlobal->saPackages[0].tests[0];
  EXPECT_EQ(std::string(t.name), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.description), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.extraText), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.modeText).size(), 255u);
}

// The last TEST line of a file, however the file ends, under both layouts.
class LastLineTest : public tdf_test::ParserTest, public testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, LastLineTest,
                         testing::Values(Layout::kFirst, Layout::kSecond), [](const auto &info) {
                           return info.param == Layout::kFirst ? "FirstLayout" : "SecondLayout";
                         });

TEST_P(LastLineTest, IsKeptWhateverFollowsIt) {
  const std::string line = "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tThe end";
  const std::string plain =
      "SA[0] Battery label=\"Battery\" tests=1\n"
      "  test 0 \"Last\" number=9 code=BATT kind=SA__ group=SA mode=\"DIAG\" selector=\"Battery\" "
      "description=\"The end\"";
  struct Case {
    std::string option;
    std::string shown;
  };
  const Case options[] = {{"", ""},
                          {"\tlaunch-run", " startup=1"},
                          {"\ttest-checkbox-off", " off=1"},
                          {"\tsome-word", " extra=\"some-word\""},
                          {"\tlaunch-run\ttest-checkbox-off", " off=1 startup=1"}};
  const char *endings[] = {"", "\n", "\n\n\n", "\n//\n", "\n// the end", "\n#", "\n#note\n", "   "};
  for (const Case &option : options) {
    for (const char *ending : endings) {
      SCOPED_TRACE("option '" + option.option + "' ending '" + ending + "'");
      TearDown();
      Start(GetParam());
      EXPECT_EQ(Parse(kBatterySection + line + option.option + ending), 0);
      EXPECT_EQ(Dump(), plain + option.shown + "\n");
    }
  }
}

TEST_P(LastLineTest, SetLoopCountAtTheEnd) {
  struct Case {
    const char *ending;
    u32 loop;
  };
  // Without a newline the digit is no single character ending a line.
  const Case cases[] = {
      {"\tset-loop-count\t4\n", 4}, {"\tset-loop-count\t4\n\n", 4}, {"\tset-loop-count\t4", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ending);
    TearDown();
    Start(GetParam());
    EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tEnd" +
                    c.ending),
              0);
    ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
    EXPECT_EQ(gTDFGlobal->saPackages[0].tests[0].loopCount, c.loop);
    EXPECT_EQ(Logged("set-loop-count of test 'Last' has no digit\n"), c.loop == 0) << TestLog();
  }
}

TEST_P(LastLineTest, AnUnfinishedLastLineIsNotATest) {
  EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery"), 0);
  EXPECT_EQ(gTDFGlobal->saPackages[0].testCount, 0);
}

}  // namespace
