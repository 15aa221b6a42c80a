// The statement loop, the TEST line and its options, checked against dumps
// written by hand from the grammar.
#include <string>
#include <vector>

#include "TdfTestSupport.h"

namespace {

using tdf_test::kEnd;
using tdf_test::Layout;
using tdf_test::ReadData;

// Adds nothing to ParserTest, so these tests run with the base fixture's own set-up. Tests that
// loop over cases call TearDown() and Start() themselves to get a fresh parser for the next case.
class GrammarTest : public tdf_test::ParserTest {};

// Declares one SA package. It has to come before the TEST lines that name Battery, since a test
// for an undeclared package is logged as undefined. No label is given, so the dumps show the name
// as the label.
const std::string kBatterySection = "group-propertiesSA\t{\nBattery\n}\n";

// Whole files against their hand-written dumps, under both scanner layouts.
class GoldenFileTest : public tdf_test::ParserTest,
                       public testing::WithParamInterface<std::pair<const char *, Layout>> {
 protected:
  // Replaces the base set-up so that the scanner layout comes from the parameter. The parser must
  // be started before the test body calls Parse().
  void SetUp() override { Start(GetParam().second); }
};

INSTANTIATE_TEST_SUITE_P(
    Files, GoldenFileTest,
    testing::Values(std::pair{"Fields", Layout::kFirst}, std::pair{"Fields", Layout::kSecond},
                    std::pair{"Kinds", Layout::kFirst}, std::pair{"Kinds", Layout::kSecond}),
    [](const auto &info) {
      // The suffix must be unique within the suite and made of letters, digits or underscores, as
      // googletest requires. {"Kinds", kSecond} becomes "KindsSecondLayout".
      return std::string(info.param.first) +
             (info.param.second == Layout::kFirst ? "FirstLayout" : "SecondLayout");
    });

TEST_P(GoldenFileTest, DumpMatches) {
  const std::string name = GetParam().first;
  // Zero is expected for Kinds.tdf as well, although its load stops early at an OS__ line:
  // stopping there is not a parse failure, and the dump holds what was read before it.
  EXPECT_EQ(Parse(ReadData(name + ".tdf")), 0);
  EXPECT_EQ(Dump(), ReadData(name + ".dump"));
}

// Every field and option and the run modes: Fields.tdf; here what it logs.
TEST_F(GrammarTest, AFileOfEveryFieldLogsNothing) {
  EXPECT_EQ(Parse(ReadData("Fields.tdf")), 0);
  // The dump test above does not look at the log, so this is what catches a complaint about a
  // field that was still stored correctly.
  EXPECT_EQ(TestLog(), "");
}

TEST_F(GrammarTest, KindsUndefinedPackagesAndTheOsCode) {
  EXPECT_EQ(Parse(ReadData("Kinds.tdf")), 0);
  // Both messages are passed as one string, so they are expected back to back and in this order:
  // first the unknown package, then the test that used it.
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
    // The word the load stopped at, with its code as logged: -1 for a stray end statement, -8505
    // for a kind the parser does not know.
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
    // The fixture has already started a parser. It is torn down and started again so that the dump
    // holds this case alone; the last Start() is matched by the fixture's own TearDown() after the
    // test.
    TearDown();
    Start(Layout::kSecond);
    // The statement sits between two good TEST lines. "Before" must be in the dump; "After" would
    // appear as test 1 if the statement loop carried on.
    std::string text =
        kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tBefore\tKept.\n" +
        c.statement + "\nTEST\tBattery\tDIAG\tBATT\tSA__\t3\tBattery\tAfter\tNot read.\n";
    // Stopping early still returns 0, so a caller learns of it only from the log.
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
  // The operands are stored one at a time: the number 1 is kept, while the unknown word leaves the
  // second value at 0, giving result={1,0}.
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
  // std::find compares whole lines, so the expected text has to match the console message letter
  // for letter.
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
  // "Bare" is counted although its option failed, and "Later" is not read. The loaded data is the
  // same as after an unknown result word; only the return value differs.
  EXPECT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
  EXPECT_TRUE(Logged("Found do-result-code, but didn't find {<number>, <what to do string>}\n"))
      << TestLog();
}

TEST_F(GrammarTest, SetLoopCountTakesOnlyASingleDigit) {
  struct Case {
    const char *ending;
    u32 loop;
    // Needed because a loop count of 0 is ambiguous: a written "0" is accepted silently, while
    // "12", "x" and a missing value also give 0 but are logged.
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
    // The comment line after the option gives the parser more text to run into, so a missing digit
    // is detected at the end of the line and not merely at the end of the text.
    EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tLoop\tL.\t" +
                    c.ending + "// more\n"),
              0);
    // Guards the index below: with no test loaded, tests[0] must not be read. A failure here
    // leaves the whole function, so the remaining cases are not run.
    ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
    EXPECT_EQ(gTDFGlobal->saPackages[0].tests[0].loopCount, c.loop);
    // Comparing with the flag catches a message that is missing as well as one that should not be
    // there.
    EXPECT_EQ(Logged("set-loop-count of test 'Loop' has no digit\n"), c.logged) << TestLog();
  }
}

// An option's value stands on the option's own line: a single character
// ending the line is one, and nothing is read from the next line.
TEST_F(GrammarTest, OptionValuesAreReadOnlyFromTheirOwnLine) {
  struct Case {
    const char *option;
    const char *shown;  // the first test's dump after its selector
    // The complete log, not a part of it; an empty string means the case must log nothing.
    const char *log;
  };
  // The timeout's value does not appear in the dump, so those cases rest on the log and on what
  // follows. With "5" then launch-run, startup=1 shows that only the "5" was taken as the value. A
  // tab with nothing after it counts as no value.
  const Case cases[] = {
      {"remote-test-timeout\t60", " description=\"D.\"", ""},
      {"remote-test-timeout\t5", " description=\"D.\"", ""},
      {"remote-test-timeout\t5\tlaunch-run", " description=\"D.\" startup=1", ""},
      {"remote-test-timeout", " description=\"D.\"",
       "remote-test-timeout of test 'One' has no value\n"},
      {"checkbox-test-name\tFirst Box", " checkbox=\"First Box\" description=\"D.\"", ""},
      {"checkbox-test-name\tB", " checkbox=\"B\" description=\"D.\"", ""},
      {"checkbox-test-name=B", " checkbox=\"B\" description=\"D.\"", ""},
      {"checkbox-test-name", " description=\"D.\"",
       "checkbox-test-name of test 'One' has no value\n"},
      {"checkbox-test-name\t", " description=\"D.\"",
       "checkbox-test-name of test 'One' has no value\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option);
    TearDown();
    Start(Layout::kSecond);
    // "Two" is the line a missing value would wrongly be taken from, which would damage or lose
    // that test. "Three" shows that the statement loop is still in step afterwards.
    EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tOne\tD.\t" +
                    c.option +
                    "\nTEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tTwo\tD.\n"
                    "TEST\tBattery\tDIAG\tBATT\tSA__\t3\tBattery\tThree\tD.\n"),
              0);
    // The dump has its own field order: the checkbox name comes before the description and startup
    // after it, whatever the order in the text. That is why the expected part carries the
    // description too.
    EXPECT_EQ(Dump(),
              "SA[0] Battery label=\"Battery\" tests=3\n"
              "  test 0 \"One\" number=1 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
              "selector=\"Battery\"" +
                  std::string(c.shown) +
                  "\n"
                  "  test 1 \"Two\" number=2 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
                  "selector=\"Battery\" description=\"D.\"\n"
                  "  test 2 \"Three\" number=3 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
                  "selector=\"Battery\" description=\"D.\"\n");
    EXPECT_EQ(TestLog(), c.log);
  }
}

// A "//" comment after the fields of a line ends that line; the next line
// is read as its own.
TEST_F(GrammarTest, ATrailingCommentEndsItsLine) {
  const std::string two = "TEST\tBattery\tDIAG\tBATT\tSA__\t2\tBattery\tTwo\tD.\n";
  // Left without a newline so that a case can append " startup=1" to it; dumpTwo is complete and
  // ends its line.
  const std::string dumpOne =
      "  test 0 \"One\" number=1 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
      "selector=\"Battery\" description=\"D.\"";
  const std::string dumpTwo =
      "  test 1 \"Two\" number=2 code=BATT kind=SA__ group=SA mode=\"DIAG\" "
      "selector=\"Battery\" description=\"D.\"\n";
  struct Case {
    const char *name;
    std::string text;
    std::string dump;
  };
  // In the first case the comment must neither become Battery's label nor swallow the Memory line,
  // so Memory is still SA[1] and takes the test. The last case has two tabs before the comment,
  // and the empty field between them must not count as an option or extra text.
  const std::vector<Case> cases = {
      {"package line of a group section",
       "group-propertiesSA\t{\nBattery\t// main\nMemory\n}\n"
       "TEST\tMemory\tDIAG\tMEM_\tSA__\t7\tMemory\tMem\tD.\n",
       "SA[0] Battery label=\"Battery\" tests=0\n"
       "SA[1] Memory label=\"Memory\" tests=1\n"
       "  test 0 \"Mem\" number=7 code=MEM_ kind=SA__ group=SA mode=\"DIAG\" "
       "selector=\"Memory\" description=\"D.\"\n"},
      {"after the description",
       kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tOne\tD.\t// note\n" + two,
       "SA[0] Battery label=\"Battery\" tests=2\n" + dumpOne + "\n" + dumpTwo},
      {"after an option",
       kBatterySection +
           "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tOne\tD.\tlaunch-run\t\t// first\n" + two,
       "SA[0] Battery label=\"Battery\" tests=2\n" + dumpOne + " startup=1\n" + dumpTwo},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Start(Layout::kSecond);
    EXPECT_EQ(Parse(c.text), 0);
    EXPECT_EQ(Dump(), c.dump);
    EXPECT_EQ(TestLog(), "");
  }
}

TEST_F(GrammarTest, SequenceNumbersAndArrayGrowth) {
  std::string text = kBatterySection;
  // Numbering starts at 0 so that a test's sequence number equals its index, which the final loop
  // relies on.
  for (int i = 0; i < 11; ++i)
    text += "TEST\tBattery\tDIAG\tBATT\tSA__\t" + std::to_string(i) + "\tBattery\tT" +
            std::to_string(i) + "\tD.\n";
  EXPECT_EQ(Parse(text), 0);
  // Taken only after Parse(), because loading can grow the package array and a reference from
  // before could be left dangling.
  const TdfPackage &p = gTDFGlobal->saPackages[0];
  ASSERT_EQ(p.testCount, 11);
  // Eleven tests give a capacity of 20, as thirteen packages do in the next test; a change to the
  // growth step affects both expectations.
  EXPECT_EQ(p.testCapacity, 20);
  // Reads the early entries as well as the last, so tests lost or mixed up while the array grew
  // would show.
  for (u32 i = 0; i < 11; ++i) EXPECT_EQ(p.tests[i].sequenceNumber, i);
}

TEST_F(GrammarTest, SameOrOtherPackageLinesAfterAGroupSection) {
  // The second section grows the array: the cached package stays right.
  std::string text =
      "group-propertiesSA\t{\nBattery\n}\n"
      "TEST\tBattery\tDIAG\tBATT\tSA__\t1\tBattery\tOne\tD.\n"
      "group-propertiesSA\t{\n";
  // Adds P0 to P11 behind Battery, which makes 13 packages: Battery keeps index 0 and P11 gets
  // index 12.
  for (int i = 0; i < 12; ++i) text += "P" + std::to_string(i) + "\n";
  // The first line returns to Battery right after the array has grown, the second switches to P11
  // and the third switches back. Tests 1, 2 and 4 therefore belong to package 0, and test 3 to
  // package 12.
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
  // The group section is skipped along with its TEST line, so no SE package exists even though one
  // was declared.
  EXPECT_EQ(gTDFGlobal->sePackageCount, 0);
  EXPECT_EQ(Dump(), "");
}

TEST_F(GrammarTest, LongTokensAreCutToTheirFields) {
  std::string longName(600, 'n'), longMode = "DIAG" + std::string(600, 'x');
  // The long name is used three times: as test name, as description, and as a word that is no
  // known option and so ends up in extraText.
  EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\t" + longMode + "\tBATT\tSA__\t1\tBattery\t" +
                  longName + "\t" + longName + "\t" + longName + "\n"),
            0);
  ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
  const TdfTest &t = gTDFGlobal->saPackages[0].tests[0];
  // Building the string stops at the terminating null, so a length of exactly 255 also shows that
  // the cut text was terminated.
  EXPECT_EQ(std::string(t.name), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.description), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.extraText), std::string(255, 'n'));
  EXPECT_EQ(std::string(t.modeText).size(), 255u);
}

// The last TEST line of a file, however the file ends, under both layouts.
class LastLineTest : public tdf_test::ParserTest, public testing::WithParamInterface<Layout> {
 protected:
  // As in GoldenFileTest, the parameter picks the layout; the looping tests must pass GetParam()
  // again when they restart the parser.
  void SetUp() override { Start(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, LastLineTest,
                         testing::Values(Layout::kFirst, Layout::kSecond), [](const auto &info) {
                           return info.param == Layout::kFirst ? "FirstLayout" : "SecondLayout";
                         });

TEST_P(LastLineTest, IsKeptWhateverFollowsIt) {
  // Has no newline, so options and endings can be appended directly and the text may stop right
  // after the last token.
  const std::string line = "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tThe end";
  const std::string plain =
      "SA[0] Battery label=\"Battery\" tests=1\n"
      "  test 0 \"Last\" number=9 code=BATT kind=SA__ group=SA mode=\"DIAG\" selector=\"Battery\" "
      "description=\"The end\"";
  struct Case {
    std::string option;
    std::string shown;
  };
  // The last entry gives launch-run first, yet the dump prints off before startup. A word that is
  // no option is kept as extra text.
  const Case options[] = {{"", ""},
                          {"\tlaunch-run", " startup=1"},
                          {"\ttest-checkbox-off", " off=1"},
                          {"\tsome-word", " extra=\"some-word\""},
                          {"\tlaunch-run\ttest-checkbox-off", " off=1 startup=1"}};
  // Covers no newline, blank lines, and comments with or without a newline of their own. The three
  // spaces join the last token directly, and the dump must still show it without them.
  const char *endings[] = {"", "\n", "\n\n\n", "\n//\n", "\n// the end", "\n#", "\n#note\n", "   "};
  for (const Case &option : options) {
    for (const char *ending : endings) {
      SCOPED_TRACE("option '" + option.option + "' ending '" + ending + "'");
      TearDown();
      Start(GetParam());
      // Five options with eight endings make 40 parses for a layout, and the ending must not
      // change the dump.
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
  // Without a newline the text's end ends the digit's line.
  const Case cases[] = {{"\tset-loop-count\t4\n", 4},
                        {"\tset-loop-count\t4\n\n", 4},
                        {"\tset-loop-count\t4", 4},
                        {"\tset-loop-count", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ending);
    TearDown();
    Start(GetParam());
    EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tEnd" +
                    c.ending),
              0);
    ASSERT_EQ(gTDFGlobal->saPackages[0].testCount, 1);
    EXPECT_EQ(gTDFGlobal->saPackages[0].tests[0].loopCount, c.loop);
    // A count of 0 can stand for "logged" because no case here writes an explicit 0; adding one
    // would need a separate flag, as in SetLoopCountTakesOnlyASingleDigit.
    EXPECT_EQ(Logged("set-loop-count of test 'Last' has no digit\n"), c.loop == 0) << TestLog();
  }
}

// The text's last token reaches whatever reads it, however the text ends.
TEST_P(LastLineTest, OperandsInTheLastTokenAreKept) {
  const std::string line = "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tThe end";
  const std::string test =
      "SA[0] Battery label=\"Battery\" tests=1\n"
      "  test 0 \"Last\" number=9 code=BATT kind=SA__ group=SA mode=\"DIAG\" selector=\"Battery\"";
  struct Case {
    std::string option;
    std::string shown;    // the test's dump after its selector
    // Filled only by the dialog case, whose two strings are dumped after the packages and not on
    // the test's own line.
    std::string records;  // the file's records after the packages
    std::string log;
  };
  // Action words are dumped as numbers: eject is 1, delay 5, beep 6. One-character operands such
  // as "3" and "L" are tested beside longer ones because they are the shortest possible last
  // token. The digit in isDiskReady1 belongs to the word, so no parameter is expected.
  const Case cases[] = {
      {"\tpre-action\teject", " description=\"The end\" preActions=[1]", "", ""},
      {"\tpost-action\tbeep\t30", " description=\"The end\" postActions=[6] postParam0={30}", "",
       ""},
      {"\tpost-action\tbeep\t3", " description=\"The end\" postActions=[6] postParam0={3}", "", ""},
      {"\tpreTest-action\tdelay\t45",
       " description=\"The end\" preTestActions=[5] preTestParam0={45}", "", ""},
      {"\tpreTest-action\tisDiskReady1", " description=\"The end\" preTestActions=[19]", "", ""},
      {"\ttestQuery-action\tdelay\t12", " description=\"The end\" query0={5 12}", "", ""},
      {"\tcheckbox-test-name\tLast Box", " checkbox=\"Last Box\" description=\"The end\"", "", ""},
      {"\tcheckbox-test-name\tL", " checkbox=\"L\" description=\"The end\"", "", ""},
      {"\tcheckbox-test-name", " description=\"The end\"", "",
       "checkbox-test-name of test 'Last' has no value\n"},
      {"\tremote-test-timeout\t90", " description=\"The end\"", "", ""},
      {"\tdo-result-code\t{4,no-show-error}", " description=\"The end\" result={4,1}", "", ""},
      {"\tpost-dialogOK={Done,End}",
       " description=\"The end\" postDialog={variation 1 defined 1 message 0 title 0}",
       "dialogDescriptions: \"Done\"\ndialogTitles: \"End\"\n", ""},
  };
  for (const Case &c : cases) {
    for (const char *ending : {"", "\n", "\n\n"}) {
      SCOPED_TRACE("option '" + c.option + "' ending '" + ending + "'");
      TearDown();
      Start(GetParam());
      EXPECT_EQ(Parse(kBatterySection + line + c.option + ending), 0);
      EXPECT_EQ(Dump(), test + c.shown + "\n" + c.records);
      EXPECT_EQ(TestLog(), c.log);
    }
  }
}

TEST_P(LastLineTest, UsingPackageOperandsInTheLastTokenAreKept) {
  // The TEST line is complete here, with its newline, so the using-package statement appended
  // later is the last line of the text.
  const std::string before =
      kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery\tLast\tThe end\n";
  const std::string test =
      "  test 0 \"Last\" number=9 code=BATT kind=SA__ group=SA mode=\"DIAG\" selector=\"Battery\" "
      "description=\"The end\"\n";
  struct Case {
    const char *statement;
    const char *shown;  // the package's line for it
  };
  // The actions are stored on the package, with a range that starts at test 1 and has no upper
  // end, and do not show up on the test's own line.
  const Case cases[] = {
      {"using-package\tBattery\tSA__\tpre-action\teject", "  preActions tests 1..open ids=[1]\n"},
      {"using-package\tBattery\tSA__\tpreTest-action\tdelay\t20",
       "  preTestActions tests 1..open ids=[5] param0={20}\n"},
      {"using-package\tBattery\tSA__\tdontTest-action={Type,Internal}",
       "  dontTest Type=\"Internal\"\n"},
  };
  for (const Case &c : cases) {
    for (const char *ending : {"", "\n"}) {
      SCOPED_TRACE(std::string(c.statement) + " ending '" + ending + "'");
      TearDown();
      Start(GetParam());
      EXPECT_EQ(Parse(before + c.statement + ending), 0);
      // The package's line is printed before its tests, although the statement comes after the
      // TEST line in the text.
      EXPECT_EQ(Dump(), "SA[0] Battery label=\"Battery\" tests=1\n" + std::string(c.shown) + test);
      EXPECT_EQ(TestLog(), "");
    }
  }
}

TEST_P(LastLineTest, AnUnfinishedLastLineIsNotATest) {
  // The line ends after the selector, before any test name. That is neither a parse error nor a
  // test: the load returns 0 and Battery stays empty.
  EXPECT_EQ(Parse(kBatterySection + "TEST\tBattery\tDIAG\tBATT\tSA__\t9\tBattery"), 0);
  EXPECT_EQ(gTDFGlobal->saPackages[0].testCount, 0);
}

}  // namespace
