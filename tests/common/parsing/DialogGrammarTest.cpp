// The dialog, action and query readers, called directly over small texts.
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "TextFields.h"

namespace dialogs_test {
namespace {

// Exercises the readers from the smallest piece upwards: single words through FindDialogVariation,
// whole statements through SetupDialog, string lists, then actions with their parameters. The
// usual path is that Open loads a text and reads its first token, a reader is called on ps_, and
// the status, the filled struct and the log are compared. Dialogs and actions hold indexes or ids
// into lists kept in gTDFGlobal, so anything read earlier in a test shifts the numbers that
// follow. For that reason the larger tables rebuild the globals for each row.
struct VariationName {
  const char *name;
  u16 id;
};
// The ids are fixed numbers, not positions: 11 is unused, and 0 is left for "no variation". A
// custom form is its plain form plus 12, so AbortPassFail is 9 and CustomAbortPassFail is 21;
// Custom by itself is 12.
const VariationName kNames[] = {
    {"OK", 1},
    {"OKC", 2},
    {"PassFail", 3},
    {"RestartShutdown", 4},
    {"1", 5},
    {"2", 6},
    {"3", 7},
    {"YesNo", 8},
    {"AbortPassFail", 9},
    {"AbortYesNo", 10},
    {"Custom", 12},
    {"CustomOK", 13},
    {"CustomOKC", 14},
    {"CustomPassFail", 15},
    {"CustomRestartShutdown", 16},
    {"Custom1", 17},
    {"Custom2", 18},
    {"Custom3", 19},
    {"CustomYesNo", 20},
    {"CustomAbortPassFail", 21},
    {"CustomAbortYesNo", 22},
};

using DialogGrammarTest = ParserTest;

TEST_F(DialogGrammarTest, EveryVariationInEveryForm) {
  const char *prefixes[] = {"pre-dialog", "post-dialog", "dialog", "testQuery-dialog"};
  // The form number is both the index of the prefix and the argument to the reader, so the order
  // of prefixes must stay pre, post, plain, testQuery. With 21 names this checks 84 words.
  for (i32 form = 0; form < 4; ++form) {
    for (const VariationName &v : kNames) {
      std::string word = std::string(prefixes[form]) + v.name;
      EXPECT_EQ(FindDialogVariation(word.c_str(), form), v.id) << word;
    }
  }
  // The log only grows during the test, so one check at the end shows that no word caused a
  // message.
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogGrammarTest, UnknownAndTooShortWordsGiveNoVariation) {
  struct Case {
    const char *word;
    i32 form;
  };
  // These cover a prefix that is cut short, a full prefix with nothing after it, an unknown
  // suffix, and "ok" in lower case, which shows that the comparison is case-sensitive.
  const Case cases[] = {
      {"pre-dialogFoo", 0}, {"pre-dialog", 0}, {"pre-di", 0},          {"post-dialo", 1},
      {"post-dialog", 1},   {"dialog", 2},     {"testQuery-dialo", 3}, {"pre-dialogok", 0},
  };
  std::string log;
  for (const Case &c : cases) {
    EXPECT_EQ(FindDialogVariation(c.word, c.form), 0) << c.word;
    // The expected log is built in call order, so the final comparison also proves exactly one
    // message per word.
    log += std::string("Found dialog '") + c.word + "', but don't recognize it\n";
  }
  EXPECT_EQ(Log(), log);
}

// What a dialog read leaves, field by field.
struct DialogCase {
  const char *name;
  std::string text;
  i32 form;
  i32 status;
  // This is compared on failing rows too. A refused dialog can keep what was read before the
  // error, such as its variation, while defined stays 0.
  DialogSpec expected;
  std::string log;
};

// Fields not passed in are expected to be zero. With fresh lists the first message, title or
// button also gets index 0, so a row need not mention it.
DialogSpec Expected(u8 defined, u16 variation, i16 description = 0, i16 title = 0) {
  DialogSpec d = {};
  d.defined = defined;
  d.variation = variation;
  d.descriptionIndex = description;
  d.titleIndex = title;
  return d;
}
// The edit works on a copy and returns it, which lets a table row be written as one expression.
// Only lambdas without captures convert to this pointer type.
DialogSpec With(DialogSpec d, void (*edit)(DialogSpec &)) {
  edit(d);
  return d;
}

// Comparing field by field names both the field and the row when a check fails. A field added to
// DialogSpec needs a line here, or the table will not notice it.
void ExpectSame(const DialogSpec &a, const DialogSpec &b, const char *name) {
  EXPECT_EQ(a.defined, b.defined) << name;
  EXPECT_EQ(a.hasActions, b.hasActions) << name;
  EXPECT_EQ(a.hasMessage, b.hasMessage) << name;
  EXPECT_EQ(a.mergeType, b.mergeType) << name;
  EXPECT_EQ(a.loopType, b.loopType) << name;
  EXPECT_EQ(a.messageNumber, b.messageNumber) << name;
  EXPECT_EQ(a.variation, b.variation) << name;
  EXPECT_EQ(a.descriptionIndex, b.descriptionIndex) << name;
  EXPECT_EQ(a.titleIndex, b.titleIndex) << name;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.buttonNameIndex[i], b.buttonNameIndex[i]) << name << " button " << i;
    EXPECT_EQ(a.actionIds[i], b.actionIds[i]) << name << " action " << i;
  }
}

TEST_F(DialogGrammarTest, DialogOperands) {
  const std::vector<DialogCase> cases = {
      {"message and title closed by brace", "pre-dialogOK={Insert disc,Disc}\n", 0, 0,
       Expected(1, 1), ""},
      {"message and title without braces", "post-dialogOK\tInsert disc\tDisc\n", 1, 0,
       Expected(1, 1), ""},
      {"pass/fail pre-dialog refused", "pre-dialogPassFail={M,T}\n", 0, kGrammarError,
       Expected(0, 3), "Found pass/fail pre-dialog; this is illegal\n"},
      {"abort pass/fail pre-dialog refused", "pre-dialogAbortPassFail={M,T}\n", 0, kGrammarError,
       Expected(0, 9), "Found pass/fail pre-dialog; this is illegal\n"},
      {"custom pass/fail pre-dialog refused", "pre-dialogCustomPassFail={30}\n", 0, kGrammarError,
       Expected(0, 15), "Found pass/fail pre-dialog; this is illegal\n"},
      {"custom abort pass/fail pre-dialog accepted", "pre-dialogCustomAbortPassFail={30}\n", 0, 0,
       With(Expected(1, 21),
            [](DialogSpec &d) {
              // The number in the braces becomes messageNumber. The pre-dialog form accepts this
              // variation, 21, although it refuses 3, 9 and 15.
              d.messageNumber = 30;
              // No action key is written in the text; the pass/fail variation alone sets
              // hasActions.
              d.hasActions = 1;
            }),
       ""},
      {"pass/fail post-dialog written {}", "post-dialogPassFail={}\n", 1, 0,
       With(Expected(1, 3),
            [](DialogSpec &d) {
              // Empty braces after a pass/fail post-dialog stand for message number 1, and the
              // variation stays the plain 3 and not the custom 15. The same braces after
              // post-dialogOK are an error.
              d.messageNumber = 1;
              d.hasActions = 1;
            }),
       ""},
      {"other empty dialog refused", "post-dialogOK={}\n", 1, kGrammarError, Expected(0, 1),
       "Found empty dialog msg {}\n"},
      {"unknown variation", "pre-dialogMaybe={M,T}\n", 0, kGrammarError, Expected(0, 0),
       "Found dialog 'pre-dialogMaybe', but don't recognize it\n"},
      {"custom number alone", "pre-dialogCustom={12}\n", 0, 0,
       With(Expected(1, 12), [](DialogSpec &d) { d.messageNumber = 12; }), ""},
      {"custom number, message and title", "post-dialogCustomOK={40,Look,Here}\n", 1, 0,
       With(Expected(1, 13), [](DialogSpec &d) { d.messageNumber = 40; }), ""},
      {"custom number then an action key", "post-dialogCustomOKC={41,action2=beep}\n", 1, 0,
       With(Expected(1, 14),
            [](DialogSpec &d) {
              d.messageNumber = 41;
              // The digit in the key selects the slot, so action2 fills slot 1 and leaves slot 0
              // at zero. The value 6 is the id of beep in the verb table.
              d.actionIds[1] = 6;
              d.hasActions = 1;
            }),
       ""},
      {"message without a title", "post-dialogOK={Lonely}\n", 1, 0, Expected(1, 1),
       "Found dialog message 'Lonely', but no title\n"},
      {"enumerator word without an enumerated list", "pre-dialogOK={eStart,Title}\n", 0,
       kGrammarError, Expected(0, 1),
       "Found dialog description name (eStart) with 'e' or 'k' as first character, but no "
       "enumerations were setup.\n"},
      {"two buttons", "pre-dialog2={Choose,Which,button1name=Left,button2name=Right}\n", 0, 0,
       With(Expected(1, 6),
            [](DialogSpec &d) {
              d.buttonNameIndex[0] = 0;
              // Left is the first name added to the empty button list and Right the second, which
              // gives indexes 0 and 1.
              d.buttonNameIndex[1] = 1;
            }),
       ""},
      {"three buttons of AbortYesNo",
       "post-dialogAbortYesNo={Go on,Sure,button1name=Stop,button2name=Yes,button3name=No}\n", 1, 0,
       With(Expected(1, 10),
            [](DialogSpec &d) {
              // Stop takes index 0, which the zeroed struct already holds, so only the second and
              // third buttons need an edit.
              d.buttonNameIndex[1] = 1;
              d.buttonNameIndex[2] = 2;
            }),
       ""},
      {"too few buttons", "pre-dialog2={Choose,Which,button1name=Left}\n", 0, kGrammarError,
       With(Expected(0, 6), [](DialogSpec &d) { d.buttonNameIndex[0] = 0; }),
       "Expected 2 button names, but only found 1\n"},
      {"no button key", "pre-dialog1={Choose,Which,Left}\n", 0, kGrammarError, Expected(0, 5),
       "Expected button key (button1name, button2name, etc), but found 'Left'\n"},
      {"merge word among the buttons",
       "pre-dialog1={Choose,Which,append-propertyName,button1name=Go}\n", 0, 0,
       With(Expected(1, 5), [](DialogSpec &d) { d.mergeType = 3; }), ""},
      {"two actions", "post-dialogOKC={Tray,Open,action1=eject,action2=restart}\n", 1, 0,
       With(Expected(1, 2),
            [](DialogSpec &d) {
              d.actionIds[0] = 1;
              d.actionIds[1] = 3;
              d.hasActions = 1;
            }),
       ""},
      {"pass/fail shape carries actions", "post-dialogPassFail={Did it work,Check}\n", 1, 0,
       With(Expected(1, 3), [](DialogSpec &d) { d.hasActions = 1; }), ""},
      {"action key repeated", "post-dialogOKC={M1,T1,action1=eject,action1=beep}\n", 1,
       kGrammarError,
       With(Expected(1, 2),
            [](DialogSpec &d) {
              // The first action1 is kept: eject stays as 1 and the later beep does not replace
              // it. defined is 1 although the call fails, so success has to be judged by the
              // status.
              d.actionIds[0] = 1;
              d.hasActions = 1;
            }),
       "Found more than 1 action key's of type 'action1'= in the dialog section line\n"},
      {"no action key", "post-dialogOK={M1,T1,act=beep}\n", 1, kGrammarError, Expected(1, 1),
       "Expected action key (action1, action2, etc), but found 'act'\n"},
      {"merge and loop words after the title",
       "post-dialogOK={M1,T1,merge-testName,no-show-ifonlypackage}\n", 1, 0,
       With(Expected(1, 1),
            [](DialogSpec &d) {
              // Each word has its own number: merge-testName gives 2 where append-propertyName
              // gives 3, and no-show-ifonlypackage gives 3 where no-show-after-1stLoop gives 1.
              d.mergeType = 2;
              d.loopType = 3;
            }),
       ""},
      {"loop words of the other kinds", "testQuery-dialogOKC={M1,T1,no-show-after-1stLoop}\n", 3, 0,
       With(Expected(1, 2), [](DialogSpec &d) { d.loopType = 1; }), ""},
  };
  for (const DialogCase &c : cases) {
    // Each row starts from empty lists and an empty log; otherwise indexes would carry on from the
    // row before. Calling this again after the framework's own call works because it releases the
    // old state first.
    SetUp();
    Open(c.text);
    DialogSpec d = {};
    // The reader expects the dialog word to be the current token already, which Open has seen to.
    EXPECT_EQ(SetupDialog(&ps_, c.form, &d), c.status) << c.name;
    ExpectSame(d, c.expected, c.name);
    EXPECT_EQ(Log(), c.log) << c.name;
    TearDown();
  }
}

// Both statements use the message "Same", which is stored once and shared by index, while the two
// different titles get entries 0 and 1.
TEST_F(DialogGrammarTest, MessagesTitlesAndButtonsGoIntoTheirLists) {
  Open(
      "pre-dialog2={Same,First,button1name=Left,button2name=Right}\n"
      "post-dialogOK={Same,Second}\n");
  DialogSpec a = {}, b = {};
  ASSERT_EQ(SetupDialog(&ps_, 0, &a), 0);
  // Next sets the brace and angle depths to zero before reading, so the second statement starts
  // fresh whatever depth the first one left behind.
  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(Token(), "post-dialogOK");
  ASSERT_EQ(SetupDialog(&ps_, 1, &b), 0);
  const TdfGlobals *t = gTDFGlobal;
  ASSERT_EQ(t->dialogDescriptions.count, 1);
  EXPECT_STREQ(t->dialogDescriptions.entries[0].text, "Same");
  EXPECT_STREQ(t->dialogDescriptions.entries[0].name, "");
  EXPECT_EQ(a.descriptionIndex, b.descriptionIndex);
  ASSERT_EQ(t->dialogTitles.count, 2);
  EXPECT_STREQ(t->dialogTitles.entries[0].text, "First");
  EXPECT_STREQ(t->dialogTitles.entries[1].text, "Second");
  EXPECT_EQ(b.titleIndex, 1);
  ASSERT_EQ(t->buttonNames.count, 2);
  EXPECT_STREQ(t->buttonNames.entries[1].text, "Right");
  // A description list first filled by a dialog operand gets room for 30 entries, unlike the 10
  // that the set- readers leave in the StringLists test.
  EXPECT_EQ(t->dialogDescriptions.capacity, 30);
}

TEST_F(DialogGrammarTest, EnumeratorWordsResolveByName) {
  Open(
      "set-dialog-descriptionsEnumerated\t{\n\teStart\tPress start\n\tkDone\tAll done\n}\n"
      "pre-dialogOK={kDone,eStart}\n"
      "pre-dialogOK={eMissing,T}\n");
  // With the enumerated flag set, words are taken in pairs of name and text, so eStart becomes
  // entry 0 and kDone entry 1.
  ASSERT_EQ(SetDialogDescriptions(&ps_, 1), 0);
  const DialogStringList &list = gTDFGlobal->dialogDescriptions;
  EXPECT_EQ(list.enumerated, 1);
  ASSERT_EQ(list.count, 2);
  EXPECT_STREQ(list.entries[1].name, "kDone");
  EXPECT_STREQ(list.entries[1].text, "All done");

  ASSERT_EQ(Next(), 0);
  DialogSpec d = {};
  ASSERT_EQ(SetupDialog(&ps_, 0, &d), 0);
  // The word is matched against entry names and not texts: kDone gives 1, and no new entry is made
  // for it.
  EXPECT_EQ(d.descriptionIndex, 1);
  // The title list has no enumerations, so the title is found among the descriptions.
  EXPECT_EQ(d.titleIndex, 0);
  // The flag is 0 after every read in DialogOperands; it is 1 here, where titleIndex refers to the
  // description list.
  EXPECT_EQ(d.hasMessage, 1);
  // For a title this message goes with a successful read. The matching message for a description,
  // tested in DialogOperands, comes with kGrammarError.
  EXPECT_EQ(Log(),
            "Found dialog title name (eStart) with 'e' or 'k' as first character, but no "
            "enumerations were setup.\n");

  ASSERT_EQ(Next(), 0);
  DialogSpec missing = {};
  EXPECT_EQ(SetupDialog(&ps_, 0, &missing), kGrammarError);
  // The log still holds the title message from the read before, so this searches for the new line
  // and does not compare the whole text.
  EXPECT_NE(Log().find("Didn't find dialog description enumerator that matched 'eMissing'\n"),
            std::string::npos);
}

TEST_F(DialogGrammarTest, LookUpWordsAreCutBeforeTheyAreCompared) {
  std::string longWord(300, 'x');
  // Both start at -1, so a result of 0 can only have been written by the call.
  i16 first = -1, second = -1;
  DialogStringList &list = gTDFGlobal->dialogTitles;
  ASSERT_EQ(AddLookUpNames(&first, longWord.c_str(), "dialog title", 0, &list.count, &list.capacity,
                           &list.entries),
            0);
  // This word has 258 characters and differs from the first only after position 255. Both are cut
  // to the same 255 characters, so the second call finds entry 0 and adds nothing.
  std::string sameCut = longWord.substr(0, 255) + "yyy";
  ASSERT_EQ(AddLookUpNames(&second, sameCut.c_str(), "dialog title", 0, &list.count, &list.capacity,
                           &list.entries),
            0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(std::string(list.entries[0].text), longWord.substr(0, 255));
}

// Known verbs have positive ids and unknown words get negative ones, so the sign tells which table
// an id belongs to.
TEST_F(DialogGrammarTest, ActionVerbsAndCustomActions) {
  const char *verbs[] = {"eject",
                         "inject",
                         "restart",
                         "shutdown",
                         "delay",
                         "beep",
                         "waitForAnyKey",
                         "batteryBelow",
                         "batteryAbove",
                         "batteryWarrantyNote",
                         "offMirroring",
                         "isCyclesConsumed",
                         "offIRControlPressed",
                         "onIRControlPressed",
                         "NGDisplayMode_33_On",
                         "NGDisplayMode_1_reset",
                         "igModeSwitch",
                         "egModeSwitch",
                         "isDiskReady1",
                         "isDiskReady2",
                         "isDiskReady9",
                         "isDiskReadyA",
                         "isDiskReadyB",
                         "isDiskReadyC"};
  // The expected id is the position plus one, from eject as 1 to isDiskReadyC as 24, so the order
  // of the array is part of the test.
  for (i16 i = 0; i < 24; ++i) {
    i16 id = 0;
    EXPECT_EQ(getActionType(&id, verbs[i]), 0);
    EXPECT_EQ(id, i + 1) << verbs[i];
  }
  struct Custom {
    const char *word;
    i16 id;
  };
  // A new word gets minus its index minus one: frobnicate is entry 0 and gives -1, twiddle is
  // entry 1 and gives -2. A repeated word gets its old id back, and "Eject" counts as new because
  // case matters.
  const Custom customs[] = {
      {"frobnicate", -1}, {"twiddle", -2}, {"frobnicate", -1}, {"Eject", -3}, {"third", -4}};
  for (const Custom &c : customs) {
    i16 id = 0;
    EXPECT_EQ(getActionType(&id, c.word), 0);
    EXPECT_EQ(id, c.id) << c.word;
  }
  const TdfGlobals *t = gTDFGlobal;
  ASSERT_EQ(t->customActionCount, 4);
  EXPECT_EQ(t->customActionCapacity, 4);
  EXPECT_STREQ(t->customActionNames[1], "twiddle");
}

TEST_F(DialogGrammarTest, TestQueryWordsHaveTheirOwnNumbers) {
  struct Case {
    const char *word;
    i16 type;
  };
  // The numbering is separate from getActionType: waitForAnyKey is 6 here and 7 there. A word such
  // as eject, a built-in action elsewhere, is a custom one here and gets -1.
  const Case cases[] = {{"delay", 5},        {"waitForAnyKey", 6}, {"batteryBelow", 7},
                        {"batteryAbove", 8}, {"eject", -1},        {"poke", -2},
                        {"eject", -1}};
  for (const Case &c : cases) {
    i16 type = 0;
    EXPECT_EQ(getTestQueryActionType(&type, c.word), 0);
    EXPECT_EQ(type, c.type) << c.word;
  }
}

TEST_F(DialogGrammarTest, CustomActionsStopAtTheIdLimit) {
  TdfGlobals *t = gTDFGlobal;
  char known[] = "known";
  // Every slot points to the same word, which brings the table to its limit without adding
  // thousands of names one by one.
  std::vector<char *> full(kMaxLookUpEntries, known);
  t->customActionNames = full.data();
  t->customActionCount = kMaxLookUpEntries;
  t->customActionCapacity = kMaxLookUpEntries;
  // A value other than zero is set first, so that the reset to 0 on failure can be seen.
  i16 id = 7;
  EXPECT_EQ(getActionType(&id, "fresh"), kGrammarError);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Log(), "Found too many custom actions; can't add 'fresh'\n");
  // The limit applies to adding only. A name already in the full table is still found, and the
  // first match, entry 0, gives -1.
  EXPECT_EQ(getActionType(&id, "known"), 0);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(t->customActionCount, kMaxLookUpEntries);
  // The array belongs to the local vector, so the pointer is removed before that storage goes away
  // and TearDown runs.
  t->customActionNames = nullptr;
}

TEST_F(DialogGrammarTest, AFifthActionFails) {
  Open("pre-action\teject\tinject\trestart\tshutdown\tdelay\n");
  u8 count = 0;
  i16 ids[4] = {};
  // Each call takes the next word of the line, so ids ends up as 1, 2, 3, 4 for eject, inject,
  // restart and shutdown.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(SetupAction(&ps_, &count, ids), 0);
  EXPECT_EQ(SetupAction(&ps_, &count, ids), kGrammarError);
  // The array has four slots, so the fifth word must be refused before anything is stored; count
  // and the last id are unchanged.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(ids[3], 4);
  EXPECT_EQ(Log(), "Found too many actions; can't use this one ('delay', max = 4)\n");
}

// An action keyword with nothing after it is accepted and adds no action. The reader stops at the
// end of the line, so TEST is still there for the next read.
TEST_F(DialogGrammarTest, AnActionWordIsNotReadFromTheNextLine) {
  Open("pre-action\nTEST\n");
  u8 count = 0;
  i16 ids[4] = {};
  EXPECT_EQ(SetupAction(&ps_, &count, ids), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Token(), "TEST");
}

struct ParameterCase {
  const char *name;
  std::string text;
  i32 status;
  i32 number;
  const char *textParam;
  const char *nameParam;
  u16 dialog;      // variation of the dialog parameter
  u16 postDialog;  // variation of the post-dialog parameter
  std::string log;
};

TEST_F(DialogGrammarTest, ActionParameters) {
  // A leading + marks text, so "+twice" gives the text "twice" and leaves number at 0, while a
  // bare 30 goes into number. Both dialogOK and pre-dialogOK fill the dialog parameter; only the
  // post-dialog words fill postDialog. In the last row the number and name read before the bad
  // word are kept although the call fails.
  const std::vector<ParameterCase> cases = {
      {"number alone", "delay\t30\tnext\n", 0, 30, "", "", 0, 0, ""},
      {"text", "beep\t+twice\tnext\n", 0, 0, "twice", "", 0, 0, ""},
      {"number in braces", "delay={5}\n", 0, 5, "", "", 0, 0, ""},
      {"dialog parameter", "delay={5,dialogOK,Wait,Please}\n", 0, 5, "", "", 1, 0, ""},
      {"name then pre- and post-dialogs",
       "delay={3,Reason,pre-dialogOK={Before,One},post-dialogYesNo={After,Two}}\n", 0, 3, "",
       "Reason", 1, 8, ""},
      {"name then a post-dialog", "eject={+slot,Tray,post-dialogOKC={Out,Done}}\n", 0, 0, "slot",
       "Tray", 0, 2, ""},
      {"name alone", "delay={3,Reason}\n", 0, 3, "", "Reason", 0, 0, ""},
      {"bad parameter word", "delay={3,Reason,Bogus}\n", kGrammarError, 3, "", "Reason", 0, 0,
       "Expecting test action 'dialog' parameter, but found  'Bogus'\n"},
  };
  for (const ParameterCase &c : cases) {
    SetUp();
    Open(c.text);
    ActionParameters p = {};
    EXPECT_EQ(SetupActionParameters(&ps_, 5, &p), c.status) << c.name;
    EXPECT_EQ(p.number, c.number) << c.name;
    EXPECT_STREQ(p.text, c.textParam) << c.name;
    EXPECT_STREQ(p.name, c.nameParam) << c.name;
    EXPECT_EQ(p.dialog.variation, c.dialog) << c.name;
    // A variation of 0 in the table means that no such dialog was given, and defined must then be
    // 0 as well.
    EXPECT_EQ(p.dialog.defined, c.dialog ? 1 : 0) << c.name;
    EXPECT_EQ(p.postDialog.variation, c.postDialog) << c.name;
    EXPECT_EQ(p.postDialog.defined, c.postDialog ? 1 : 0) << c.name;
    EXPECT_EQ(Log(), c.log) << c.name;
    TearDown();
  }
}

TEST_F(DialogGrammarTest, TestQueryActions) {
  Open(
      "testQuery-action\tbatteryBelow\t5\n"
      "testQuery-action\tdelay\t20\n"
      "testQuery-action\tprobe\n"
      "testQuery-action\twaitForAnyKey={+Press a key}\n"
      "testQuery-action\tdelay\n");
  u8 count = 0;
  TestQueryAction list[4] = {};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(SetupTestQueryAction(&ps_, &count, list), 0) << i;
    ASSERT_EQ(Next(), 0);
    // Each read must stop at the end of its own statement, even for probe, which has no parameter;
    // otherwise the next keyword would be swallowed.
    ASSERT_EQ(Token(), "testQuery-action");
  }
  EXPECT_EQ(list[0].type, 7);
  EXPECT_EQ(list[0].params.number, 5);  // the digit that ends the line
  EXPECT_EQ(list[1].type, 5);
  EXPECT_EQ(list[1].params.number, 20);
  // probe is not a known query word, so it becomes the first custom action and gets -1.
  EXPECT_EQ(list[2].type, -1);
  EXPECT_EQ(list[3].type, 6);
  // The + is removed, and the spaces stay because the text is one tab-separated operand.
  EXPECT_STREQ(list[3].params.text, "Press a key");
  EXPECT_EQ(SetupTestQueryAction(&ps_, &count, list), kGrammarError);
  EXPECT_EQ(Log(), "Found too many test actions; can't use this one ('delay', max = 4)\n");
}

TEST_F(DialogGrammarTest, StringLists) {
  struct Case {
    const char *name;
    std::string text;
    // The three list readers share this signature, so a single loop can run them all.
    i32 (*reader)(ParseState *, u8);
    u8 enumerated;
    // A pointer to member is used because SetUp makes new globals for each row; the address of a
    // real list would be out of date.
    DialogStringList TdfGlobals::*list;
    std::vector<std::pair<std::string, std::string>> entries;  // name, text
  };
  // Items are separated by tabs or line ends, so "Insert a disc" is one entry. The line holding
  // only a comment adds none, and the closing brace may follow the last item directly. In an
  // enumerated list four words make two entries.
  const std::vector<Case> cases = {
      {"two buttons on one line",
       "set-button-names\t{\n\tOK\tCancel\n}\n",
       SetButtonNames,
       0,
       &TdfGlobals::buttonNames,
       {{"", "OK"}, {"", "Cancel"}}},
      {"brace after =",
       "set-button-names={\n\tRetry\n\t// none\n\tQuit}\n",
       SetButtonNames,
       0,
       &TdfGlobals::buttonNames,
       {{"", "Retry"}, {"", "Quit"}}},
      {"enumerated buttons",
       "set-button-namesEnumerated\t{\n\tkGo\tGo on\n\tkStop\tStop\n}\n",
       SetButtonNames,
       1,
       &TdfGlobals::buttonNames,
       {{"kGo", "Go on"}, {"kStop", "Stop"}}},
      {"descriptions",
       "set-dialog-descriptions\t{\n\tInsert a disc\n}\n",
       SetDialogDescriptions,
       0,
       &TdfGlobals::dialogDescriptions,
       {{"", "Insert a disc"}}},
      {"enumerated titles",
       "set-dialog-titlesEnumerated\t{\n\teDisc\tDisc test\n}\n",
       SetDialogTitles,
       1,
       &TdfGlobals::dialogTitles,
       {{"eDisc", "Disc test"}}},
      {"titles",
       "set-dialog-titles\t{\n\tOne\tTwo\tThree\n}\n",
       SetDialogTitles,
       0,
       &TdfGlobals::dialogTitles,
       {{"", "One"}, {"", "Two"}, {"", "Three"}}},
  };
  for (const Case &c : cases) {
    SetUp();
    Open(c.text);
    EXPECT_EQ(c.reader(&ps_, c.enumerated), 0) << c.name;
    const DialogStringList &list = gTDFGlobal->*c.list;
    EXPECT_EQ(list.enumerated, c.enumerated) << c.name;
    // This one stops the test, because the loop below indexes the list by the expected size.
    ASSERT_EQ(list.count, c.entries.size()) << c.name;
    EXPECT_EQ(list.capacity, 10) << c.name;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(list.entries[i].name, c.entries[i].first) << c.name;
      EXPECT_EQ(list.entries[i].text, c.entries[i].second) << c.name;
    }
    EXPECT_EQ(Log(), "") << c.name;
    TearDown();
  }
}

// The words themselves would be good titles, but the list must open with a brace, whether after a
// tab or after an equals sign.
TEST_F(DialogGrammarTest, AListWithoutItsBraceFails) {
  Open("set-dialog-titles\tOne\tTwo\tThree\n");
  EXPECT_EQ(SetDialogTitles(&ps_, 0), kGrammarError);
  EXPECT_EQ(Log(), "Didn't find begining brace for set-dialog-titles\n");
}

TEST_F(DialogGrammarTest, EndStatementsAreNotSupported) {
  Open("end-dialog\n");
  // All three kinds give plain -1, not kGrammarError.
  for (i32 kind = 0; kind < 3; ++kind) EXPECT_EQ(SetupEndDialogAction(&ps_, kind), -1);
}

}  // namespace
}  // namespace dialogs_test
