// The using-package statement: package-level dialogs, actions, queries,
// dontTest entries and bindings.
#include <string>
#include <vector>

#include "DialogTestSupport.h"

namespace dialogs_test {
namespace {

// Gives each test four packages to refer to by name. Several tests run SetUp and TearDown again
// inside a loop, so that each case starts with packages that no earlier case has changed.
class UsingPackageTest : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    disc_ = AddPackage("Disc");
    usb_ = AddPackage("USB");
    hub_ = AddPackage("Hub");
    // The false puts this package among the SE packages. No pointer to it is kept; a test that
    // needs it reads sePackages[0].
    AddPackage("Fans", false);
  }
  // Pointers stay valid: the arrays do not grow in these tests.
  TdfPackage *disc_ = nullptr;
  TdfPackage *usb_ = nullptr;
  TdfPackage *hub_ = nullptr;
};

TEST_F(UsingPackageTest, GroupDialogsCoverTheTestsThatFollow) {
  // Two tests are already in the package, so a dialog added now starts at index 2, the next test
  // to come.
  disc_->testCount = 2;
  Open(
      "using-package\tDisc\tSA__\tpre-dialogOK={Insert,Tray}\n"
      "using-package\tDisc\tSA__\tpost-dialogYesNo={Worked,Result}\n");
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  // The statement reader starts at the current token, so each further line needs a Next to fetch
  // its first word.
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  ASSERT_EQ(disc_->preDialogCount, 1);
  // One dialog gives a capacity of one, so this array has no spare record at first.
  EXPECT_EQ(disc_->preDialogCapacity, 1);
  EXPECT_EQ(disc_->preDialogs[0].firstTest, 2);
  // There is no end line yet, so the range stays open and takes in whatever tests are added later.
  EXPECT_EQ(disc_->preDialogs[0].lastTest, kGroupOpen);
  // The kind of dialog is kept as a number: the OK form is 1 and the YesNo form below is 8.
  EXPECT_EQ(disc_->preDialogs[0].dialog.variation, 1);
  EXPECT_EQ(disc_->preDialogs[0].dialog.defined, 1);
  ASSERT_EQ(disc_->postDialogCount, 1);
  EXPECT_EQ(disc_->postDialogs[0].dialog.variation, 8);
  EXPECT_EQ(disc_->postDialogs[0].dialog.titleIndex, 1);
  EXPECT_EQ(Log(), "");
}

// An end line closes the range at the last test added so far. It depends on testCount, which the
// test sets by hand in place of real test lines.
TEST_F(UsingPackageTest, EndPreDialogClosesTheLastOne) {
  Open(
      "using-package\tDisc\tSA__\tpre-dialogOK={Insert,Tray}\n"
      "using-package\tDisc\tSA__\tend-pre-dialog\n"
      "using-package\tDisc\tSA__\tpost-dialogOK={Out,Tray}\n"
      "using-package\tDisc\tSA__\tend-post-dialog\n"
      "using-package\tUSB\tSA__\tend-pre-dialog\n");
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  // No test between: the dialog is dropped.
  EXPECT_EQ(disc_->preDialogs[0].dialog.defined, 0);
  EXPECT_EQ(disc_->preDialogs[0].lastTest, 0);

  // The post-dialog opens with 3 tests present, so it starts at index 3. With 5 tests at its end
  // line the last one is 5 - 1 = 4, so it covers tests 3 and 4.
  disc_->testCount = 3;  // three tests follow
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  disc_->testCount = 5;
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  EXPECT_EQ(disc_->postDialogs[0].firstTest, 3);
  EXPECT_EQ(disc_->postDialogs[0].lastTest, 4);
  EXPECT_EQ(disc_->postDialogs[0].dialog.defined, 1);

  // A package without pre-dialogs: the line is skipped.
  ASSERT_EQ(Next(), 0);
  EXPECT_EQ(SetupGroupDialogAction(&ps_), 0);
  // An end line with nothing to close must not create a record either.
  EXPECT_EQ(usb_->preDialogCount, 0);
  EXPECT_EQ(Next(), 0);
  // The word "end" is on none of the lines above; reaching it shows that the statements were read
  // to their last character.
  EXPECT_EQ(Token(), "end");
}

TEST_F(UsingPackageTest, GroupActionsAndQueries) {
  // With one test present, the actions begin at index 1.
  usb_->testCount = 1;
  Open(
      "using-package\tUSB\tSA__\tpre-action\teject\n"
      "using-package\tUSB\tSA__\tpreTest-action\tdelay\t7\n"
      "using-package\tUSB\tSA__\tpreTest-action\tbeep={2,Why,pre-dialogOK={Ready,Go}}\n"
      "using-package\tUSB\tSA__\tpost-action\trestart\n"
      "using-package\tUSB\tSA__\ttestQuery-action\tbatteryAbove\t3\n"
      "using-package\tUSB\tSA__\tremote-test-timeout\t30\n");
  // Six statements, each followed by a Next onto the next line. The line number in the message
  // tells which one failed.
  for (int line = 0; line < 6; ++line) {
    ASSERT_EQ(SetupGroupDialogAction(&ps_), 0) << line;
    ASSERT_EQ(Next(), 0) << line;
  }
  EXPECT_EQ(Token(), "end");
  ASSERT_EQ(usb_->preActionCount, 1);
  // One record can hold several actions, so it has its own count, and the ids and parameters are
  // arrays that belong together by index.
  EXPECT_EQ(usb_->preActions[0].count, 1);
  // Action words are stored as numbers: eject is 1, restart 3, delay 5 and beep 6.
  EXPECT_EQ(usb_->preActions[0].ids[0], 1);
  EXPECT_EQ(usb_->preActions[0].firstTest, 1);
  EXPECT_EQ(usb_->preActions[0].lastTest, kGroupOpen);
  // Both preTest-action lines are kept, each as a record of its own, in the order they were read.
  ASSERT_EQ(usb_->preTestActionCount, 2);
  EXPECT_EQ(usb_->preTestActionCapacity, 2);
  EXPECT_EQ(usb_->preTestActions[0].ids[0], 5);
  EXPECT_EQ(usb_->preTestActions[0].params[0].number, 7);
  EXPECT_EQ(usb_->preTestActions[1].ids[0], 6);
  // The braces after beep give a number, a name and a whole dialog inside the same parameter, so
  // the nested braces must not end the outer pair early.
  EXPECT_EQ(usb_->preTestActions[1].params[0].number, 2);
  EXPECT_STREQ(usb_->preTestActions[1].params[0].name, "Why");
  EXPECT_EQ(usb_->preTestActions[1].params[0].dialog.defined, 1);
  ASSERT_EQ(usb_->postActionCount, 1);
  EXPECT_EQ(usb_->postActions[0].ids[0], 3);
  ASSERT_EQ(usb_->testQueryCount, 1);
  // A query holds a type and a parameter directly, without the arrays that actions have:
  // batteryAbove is type 8, and its limit of 3 is the number.
  EXPECT_EQ(usb_->testQueries[0].type, 8);
  EXPECT_EQ(usb_->testQueries[0].params.number, 3);
  EXPECT_EQ(Log(), "");
}

// One statement with its expected result. The operands are joined to the option word without a
// separator, so they begin with their own = or tab.
struct DontTestCase {
  const char *name;
  std::string operands;
  i32 status;
  std::vector<DontTestEntry> entries;
  std::string log;
};

// Expects a value compared as text. The entry is cleared first, so the number stays 0 and can be
// compared as well.
DontTestEntry Str(const char *property, const char *text, u8 wantMatch = 1) {
  DontTestEntry e = {};
  CopyToField(e.property, property);
  CopyToField(e.compareString, text);
  e.compareAsString = 1;
  e.wantMatch = wantMatch;
  return e;
}
// Expects a value compared as a number, with the text left empty.
DontTestEntry Num(const char *property, i32 value, u8 wantMatch = 1) {
  DontTestEntry e = {};
  CopyToField(e.property, property);
  e.value = value;
  e.wantMatch = wantMatch;
  return e;
}

TEST_F(UsingPackageTest, DontTestEntries) {
  // A value of digits is stored as a number and another one as text, so {Slot,0} is a number and
  // {Type,Internal} is not. A ! before a brace clears wantMatch for that pair alone; the entry
  // beside it keeps 1.
  const std::vector<DontTestCase> cases = {
      {"string value", "={Type,Internal}", 0, {Str("Type", "Internal")}, ""},
      {"number value", "={Slot,0}", 0, {Num("Slot", 0)}, ""},
      {"without =", "\t{Slot,12}", 0, {Num("Slot", 12)}, ""},
      {"two entries in one pair",
       "={{Type,Internal},{Slot,2}}",
       0,
       {Str("Type", "Internal"), Num("Slot", 2)},
       ""},
      {"negated entry", "={!{Type,External}}", 0, {Str("Type", "External", 0)}, ""},
      {"negated entry without outer braces", "=!{Port,3}", 0, {Num("Port", 3, 0)}, ""},
      {"plain and negated",
       "={{Type,Internal},!{Slot,4}}",
       0,
       {Str("Type", "Internal"), Num("Slot", 4, 0)},
       ""},
      {"! without {",
       "={!Type,X}",
       kGrammarError,
       {DontTestEntry{}},
       "For DontTest-Action, found '!', but didn't find expected starting '{': !Type\n"},
  };
  for (const DontTestCase &c : cases) {
    // Starts again with clean packages, as the count checked below would otherwise include the
    // entries of earlier cases.
    SetUp();
    Open("using-package\tHub\tSA__\tdontTest-action" + c.operands + "\n");
    EXPECT_EQ(SetupGroupDialogAction(&ps_), c.status) << c.name;
    // A refused statement keeps nothing, so the entry listed with the failing case is not counted.
    size_t kept = c.status == 0 ? c.entries.size() : 0;
    EXPECT_EQ(hub_->dontTestCount, kept) << c.name;
    // Also limited by the real count, so that a result that is too short fails above instead of
    // being read past its end.
    for (size_t i = 0; i < kept && i < hub_->dontTestCount; ++i) {
      const DontTestEntry &got = hub_->dontTests[i], &want = c.entries[i];
      EXPECT_STREQ(got.property, want.property) << c.name << " " << i;
      EXPECT_STREQ(got.compareString, want.compareString) << c.name << " " << i;
      EXPECT_EQ(got.compareAsString, want.compareAsString) << c.name << " " << i;
      EXPECT_EQ(got.value, want.value) << c.name << " " << i;
      EXPECT_EQ(got.wantMatch, want.wantMatch) << c.name << " " << i;
    }
    EXPECT_EQ(Log(), c.log) << c.name;
    TearDown();
  }
}

TEST_F(UsingPackageTest, BindDeviceToStoresIndexesAndRanges) {
  // The operands are the package to bind, a word, and a group name with its ranges. "group,3,5:7"
  // gives the name, the single number 3 and the range 5 to 7.
  Open("using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tgroup,3,5:7\n");
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  ASSERT_EQ(usb_->bindCount, 1);
  EXPECT_EQ(usb_->bindCapacity, 4);
  // The two packages point at each other: the binding one lists the plain index, and the bound one
  // stores its owner's index plus 1, so that 0 can mean "not bound".
  EXPECT_EQ(usb_->binds[0], hub_->index);
  EXPECT_EQ(hub_->ownerPackage, usb_->index + 1);
  EXPECT_STREQ(hub_->bindWord, "port");
  EXPECT_STREQ(hub_->groupName, "group");
  ASSERT_EQ(hub_->rangeCount, 2);
  // For a single number only first is checked; last has a meaning when isRange is set.
  EXPECT_EQ(hub_->ranges[0].isRange, 0);
  EXPECT_EQ(hub_->ranges[0].first, 3);
  EXPECT_EQ(hub_->ranges[1].isRange, 1);
  EXPECT_EQ(hub_->ranges[1].first, 5);
  EXPECT_EQ(hub_->ranges[1].last, 7);
  EXPECT_EQ(Log(), "");
}

// The tokenizer gives a single character before a line end as the boundary of the token before it,
// not as a token. The 4 in "group,12,4" comes that way and has to be picked up from there.
TEST_F(UsingPackageTest, ASingleDigitRangeEndingTheLineIsKept) {
  // With a line after it, and as the last character of the text.
  for (bool lineFollows : {true, false}) {
    SetUp();
    // The second argument decides whether more text follows. Without it the 4 is the very last
    // character, where the end status can come with the token before it.
    Open("using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tgroup,12,4" +
             std::string(lineFollows ? "\n" : ""),
         lineFollows);
    ASSERT_EQ(SetupGroupDialogAction(&ps_), 0) << lineFollows;
    ASSERT_EQ(hub_->rangeCount, 2) << lineFollows;
    EXPECT_EQ(hub_->ranges[0].first, 12) << lineFollows;
    EXPECT_EQ(hub_->ranges[1].first, 4) << lineFollows;
    TearDown();
  }
}

TEST_F(UsingPackageTest, BindingWithoutRanges) {
  Open("using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tgroup\n");
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  EXPECT_EQ(hub_->rangeCount, 0);
  // No array is made when there are no ranges, so users have to go by the count.
  EXPECT_EQ(hub_->ranges, nullptr);
  EXPECT_STREQ(hub_->groupName, "group");
}

TEST_F(UsingPackageTest, RefusedBindings) {
  struct Case {
    const char *name;
    std::string lines;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"bound to itself", "using-package\tUSB\tSA__\tbind-device-to\tUSB\tport\tgroup\n",
       "Found bind-device-to binding package (USB) to itself\n"},
      {"bound twice",
       "using-package\tUSB\tSA__\tbind-device-to\tHub\tport\tgroup\n"
       "using-package\tDisc\tSA__\tbind-device-to\tHub\tport\tgroup\n",
       "Found bind-device-to for package (Hub), which is already bound\n"},
      {"bound package missing", "using-package\tUSB\tSA__\tbind-device-to\tNope\tport\tgroup\n",
       "Found using-packaget for bind package (Nope), bud did not find packaget in list\n"},
  };
  for (const Case &c : cases) {
    SetUp();
    Open(c.lines);
    i32 status = SetupGroupDialogAction(&ps_);
    // A case with two lines is meant to fail at the second, so the first must succeed and its
    // successor's status is the one that counts. One-line cases fail at once and skip this.
    if (status == 0) {
      ASSERT_EQ(Next(), 0);
      status = SetupGroupDialogAction(&ps_);
    }
    EXPECT_EQ(status, kGrammarError) << c.name;
    // The log may hold other lines too, so the message only has to occur in it.
    EXPECT_NE(Log().find(c.log), std::string::npos) << c.name << ": " << Log();
    EXPECT_EQ(disc_->bindCount, 0) << c.name;
    // For a package bound twice, the first binding stands: the owner is still USB, and the check
    // above shows that Disc has gained nothing.
    if (hub_->ownerPackage) {
      EXPECT_EQ(hub_->ownerPackage, usb_->index + 1) << c.name;
    }
    TearDown();
  }
}

TEST_F(UsingPackageTest, StatementsThatDoNotApply) {
  struct Case {
    const char *name;
    std::string line;
    // Copied to sNoLoadLoadSETests for the case; 1 means that SE tests are not loaded.
    u8 noSe;
    i32 status;
    std::string log;  // a part of it
  };
  const std::vector<Case> cases = {
      {"run mode that does not run", "using-package\tDisc\tfor\tDEPO\tSA__\tpre-action\teject\n", 0,
       0, ""},
      {"SE kind when SE tests are not loaded", "using-package\tFans\tSE__\tpre-action\teject\n", 1,
       0, ""},
      {"UA kind when SE tests are not loaded", "using-package\tFans\tUA__\tpre-action\teject\n", 1,
       0, ""},
      {"missing package", "using-package\tNope\tSA__\tpre-action\teject\n", 0, kGrammarError,
       "Found using-packaget= line, but didn't find package(Nope)/mode (SA__) combination\n"},
      {"unknown option word", "using-package\tDisc\tSA__\tfrobnicate\teject\n", 0, 0, ""},
  };
  for (const Case &c : cases) {
    SetUp();
    // Set for every case, after SetUp, because the flag is global and would otherwise carry over
    // from the case before.
    sNoLoadLoadSETests = c.noSe;
    Open(c.line);
    EXPECT_EQ(SetupGroupDialogAction(&ps_), c.status) << c.name;
    EXPECT_EQ(disc_->preActionCount, 0) << c.name;
    EXPECT_NE(Log().find(c.log), std::string::npos) << c.name << ": " << Log();
    // The lower-case 'u' leaves out "unknown option word", for which the position afterwards is
    // not checked. "UA kind" begins with a capital and is still checked.
    if (c.status == 0 && c.name[0] != 'u') {
      // The rest of the line is skipped: the next token is the next line's.
      EXPECT_EQ(Next(), 0) << c.name;
      EXPECT_EQ(Token(), "end") << c.name;
    }
    TearDown();
  }
}

// The counterpart of the cases above: DIAG is a mode that runs, so the words "for DIAG" change
// nothing, and an SE statement is stored when SE tests are loaded.
TEST_F(UsingPackageTest, RunModeThatRunsAndSeKindInPexa) {
  Open(
      "using-package\tDisc\tfor\tDIAG\tSA__\tpre-action\teject\n"
      "using-package\tFans\tSE__\tpre-action\tbeep\n");
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(SetupGroupDialogAction(&ps_), 0);
  EXPECT_EQ(disc_->preActionCount, 1);
  // Read from the SE array, because Disc and Fans are kept in different arrays and the kind on the
  // line decides which one is searched.
  TdfPackage *fans = &gTDFGlobal->sePackages[0];
  ASSERT_EQ(fans->preActionCount, 1);
  // A beep without braces gets the same id as the one with parameters.
  EXPECT_EQ(fans->preActions[0].ids[0], 6);
}

}  // namespace
}  // namespace dialogs_test
