// String-change rules, comparison tables, machine lists and dialog strings.
#include <string>
#include <vector>

#include "DialogTestSupport.h"

namespace dialogs_test {
namespace {

using StringRulesTest = ParserTest;

// A wanted rule, field for field as StringChangeRule holds it. number is the compare length
// written after "<", so "Vek2<7" gives 7, and 0 stands where none is written. tableRef counts from
// 1, so that 0 can mean that the rule refers to no table.
struct Rule {
  std::string value;
  u16 number;
  u8 wantMatch;
  std::string replacement;
  u8 appendVal, propertyVal, replaceResult;
  i32 tableRef;
};

// Compares a parsed list with the wanted rows. The count is asserted first because the loop
// indexes list.rules by the wanted size. A wrong count ends this helper only, and the calling test
// goes on.
void ExpectRules(const StringChangeList &list, const std::vector<Rule> &rules, const char *name) {
  ASSERT_EQ(list.count, rules.size()) << name;
  for (size_t i = 0; i < rules.size(); ++i) {
    const StringChangeRule &got = list.rules[i];
    const Rule &want = rules[i];
    EXPECT_EQ(got.value, want.value) << name << " " << i;
    EXPECT_EQ(got.number, want.number) << name << " " << i;
    EXPECT_EQ(got.wantMatch, want.wantMatch) << name << " " << i;
    EXPECT_EQ(got.replacement, want.replacement) << name << " " << i;
    EXPECT_EQ(got.appendVal, want.appendVal) << name << " " << i;
    EXPECT_EQ(got.propertyVal, want.propertyVal) << name << " " << i;
    EXPECT_EQ(got.replaceResult, want.replaceResult) << name << " " << i;
    EXPECT_EQ(got.tableRef, want.tableRef) << name << " " << i;
  }
}

// Each row is one property line, read from the property name to the line's end. Even the failing
// row leaves the property name in the list.
TEST_F(StringRulesTest, RuleForms) {
  struct Case {
    const char *name;
    std::string text;  // from the property on
    i32 status;
    std::vector<Rule> rules;
    std::string log;
  };
  // The three flags after the replacement are append-val, property-val and replace-result, in that
  // order. A leading "!" sets wantMatch to 0 and takes the value from between quotes, so !"Vek9"
  // gives Vek9 and !abc gives an empty value. Without the "!" quotes are ordinary characters and
  // stay in the value.
  const std::vector<Case> cases = {
      {"one rule in one pair", "Model={Vek1,One}\n", 0, {{"Vek1", 0, 1, "One", 0, 0, 0, 0}}, ""},
      {"rules in an outer pair",
       "Model={{Vek1,One},{Vek2,Two}}\n",
       0,
       {{"Vek1", 0, 1, "One", 0, 0, 0, 0}, {"Vek2", 0, 1, "Two", 0, 0, 0, 0}},
       ""},
      {"compare length", "Model={{Vek2<7,Two}}\n", 0, {{"Vek2", 7, 1, "Two", 0, 0, 0, 0}}, ""},
      {"append-val",
       "Model={{Vek3,Three,append-val}}\n",
       0,
       {{"Vek3", 0, 1, "Three", 1, 0, 0, 0}},
       ""},
      {"property-val and replace-result",
       "Model={{Vek3,Three,property-val,replace-result}}\n",
       0,
       {{"Vek3", 0, 1, "Three", 0, 1, 1, 0}},
       ""},
      {"negated", "Model={{!\"Vek9\",Other}}\n", 0, {{"Vek9", 0, 0, "Other", 0, 0, 0, 0}}, ""},
      {"negated without a quote is empty",
       "Model={{!abc,Other}}\n",
       0,
       {{"", 0, 0, "Other", 0, 0, 0, 0}},
       ""},
      {"negated with the quote last is empty",
       "Model={{!\",Other}}\n",
       0,
       {{"", 0, 0, "Other", 0, 0, 0, 0}},
       ""},
      {"plain value keeps its quotes",
       "Model={{\"Vek1\",One}}\n",
       0,
       {{"\"Vek1\"", 0, 1, "One", 0, 0, 0, 0}},
       ""},
      {"else-val",
       "Model={{Vek1,One},{else-val,Other}}\n",
       0,
       {{"Vek1", 0, 1, "One", 0, 0, 0, 0}, {"else-val", 0, 1, "Other", 0, 0, 0, 0}},
       ""},
      {"unknown option",
       "Model={{Vek3,Three,shout}}\n",
       kGrammarError,
       {{"Vek3", 0, 1, "Three", 0, 0, 0, 0}},
       "Found unexpected string change option: 'shout'\n"},
  };
  for (const Case &c : cases) {
    // SetUp and TearDown are called by hand so that rows share no scanner state and the log can be
    // compared whole at the end of each.
    SetUp();
    Open(c.text);
    StringChangeList list = {};
    EXPECT_EQ(getStringChanges(&ps_, &list), c.status) << c.name;
    EXPECT_STREQ(list.property, "Model") << c.name;
    if (c.status == 0) {
      ExpectRules(list, c.rules, c.name);
      // One rule or two, the array has room for ten: it is sized by a step and not by the number
      // of rules.
      EXPECT_EQ(list.capacity, 10) << c.name;
    } else {
      // The failing rule is read but not counted.
      EXPECT_EQ(list.count, 0) << c.name;
      // A shallow copy that shares the rules array. Only its count is raised from 0 to 1, which
      // lets ExpectRules look into the slot that the failing rule had filled.
      StringChangeList failed = list;
      failed.count = 1;
      ExpectRules(failed, c.rules, c.name);
    }
    EXPECT_EQ(Log(), c.log) << c.name;
    TearDown();
  }
}

// A tab between the property and the line's end makes no difference to the result.
TEST_F(StringRulesTest, APropertyStandingAloneHasNoRules) {
  const char *texts[] = {"Model\n", "Model\t\n"};
  for (const char *text : texts) {
    SetUp();
    Open(text);
    StringChangeList list = {};
    EXPECT_EQ(getStringChanges(&ps_, &list), 0);
    EXPECT_STREQ(list.property, "Model");
    // The count is 1 although there is no array, so a reader of such a list has to test rules
    // before it indexes by count.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.rules, nullptr);
    TearDown();
  }
}

// getUIName takes the label from the current token and then one change list for each tab-separated
// property, until the line ends. "Disc" is the fallback label and is not used here.
TEST_F(StringRulesTest, LabelWithTwoProperties) {
  Open("Optical drive\tModel={{Vek1,One}}\tKind={{Tray,Loader,append-val}}\n");
  PackageUIName ui = {};
  ASSERT_EQ(getUIName(&ui, &ps_, "Disc"), 0);
  EXPECT_STREQ(ui.label, "Optical drive");
  ASSERT_EQ(ui.listCount, 2);
  EXPECT_STREQ(ui.lists[0].property, "Model");
  ExpectRules(ui.lists[0], {{"Vek1", 0, 1, "One", 0, 0, 0, 0}}, "first");
  EXPECT_STREQ(ui.lists[1].property, "Kind");
  ExpectRules(ui.lists[1], {{"Tray", 0, 1, "Loader", 1, 0, 0, 0}}, "second");
  // The line is used up to its end: the token is left empty, and the next read lands behind the
  // line.
  EXPECT_STREQ(ps_.token.text, "");
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Token(), "end");
}

TEST_F(StringRulesTest, LabelAloneOrEmpty) {
  Open("Optical drive\n");
  PackageUIName ui = {};
  ASSERT_EQ(getUIName(&ui, &ps_, "Disc"), 0);
  EXPECT_STREQ(ui.label, "Optical drive");
  EXPECT_EQ(ui.listCount, 0);

  // An empty token at the end of a line is the state of a package line without a label. It is set
  // by hand here, and the fallback "Disc" becomes the label.
  PackageUIName empty = {};
  ps_.token.text[0] = 0;
  ps_.atEndOfLine = 1;
  ASSERT_EQ(getUIName(&empty, &ps_, "Disc"), 0);
  EXPECT_STREQ(empty.label, "Disc");
}

TEST_F(StringRulesTest, ComparisonTablesAndReferences) {
  // Before any table exists the word is an ordinary value.
  Open("Model={{comparison-table-lab,Plain}}\n");
  // The list is read before any table is loaded, so the same word that is a reference further down
  // is stored here as the value, with tableRef 0.
  StringChangeList before = {};
  ASSERT_EQ(getStringChanges(&ps_, &before), 0);
  ExpectRules(before, {{"comparison-table-lab", 0, 1, "Plain", 0, 0, 0, 0}}, "before");
  TearDown();
  SetUp();
  Open(
      "comparison-table-lab\t{\n"
      "\t{Vek1,One}\n"
      "\t// a note\n"
      "\t{comparison-table-x,Two,append-val}\n"
      "}\n"
      "Model={{Vek0,Zero},{comparison-table-lab}}\n"
      "Model={{comparison-table-nope}}\n");
  // Reads from the header token through the closing brace and passes over the note line. The entry
  // comparison-table-x has a replacement and comes out as an ordinary rule, not as a reference.
  ASSERT_EQ(ReadInComparisonTable(&ps_), 0);
  const TdfGlobals *t = gTDFGlobal;
  ASSERT_EQ(t->comparisonTableCount, 1);
  EXPECT_EQ(t->comparisonTableCapacity, 1);
  const ComparisonTable &table = t->comparisonTables[0];
  EXPECT_STREQ(table.name, "lab");
  // The stored length is one more than the three letters of "lab".
  EXPECT_EQ(table.nameLength, 4);
  // A table belongs to no property; the list that refers to it brings its own.
  EXPECT_STREQ(table.rules.property, "");
  ExpectRules(table.rules,
              {{"Vek1", 0, 1, "One", 0, 0, 0, 0}, {"comparison-table-x", 0, 1, "Two", 1, 0, 0, 0}},
              "table");
  // The search gives an index from 0, or -1 for no table. A name cut short by one letter is no
  // match, nor is a word shorter than the common prefix.
  EXPECT_EQ(FindComparisonTable("comparison-table-lab"), 0);
  EXPECT_EQ(FindComparisonTable("comparison-table-la"), -1);
  EXPECT_EQ(FindComparisonTable("comparison"), -1);

  ASSERT_EQ(Next(), 0);
  ASSERT_EQ(Token(), "Model");
  StringChangeList list = {};
  ASSERT_EQ(getStringChanges(&ps_, &list), 0);
  // The reference leaves value and replacement empty and sets tableRef to 1, which is table index
  // 0 plus 1.
  ExpectRules(list, {{"Vek0", 0, 1, "Zero", 0, 0, 0, 0}, {"", 0, 1, "", 0, 0, 0, 1}}, "list");

  ASSERT_EQ(Next(), 0);
  // Once a table exists, a lone word with the prefix that names no loaded table is a grammar
  // error.
  StringChangeList missing = {};
  EXPECT_EQ(getStringChanges(&ps_, &missing), kGrammarError);
  EXPECT_EQ(Log(), "Didn't find comparision-table for comparison-table-nope\n");
}

// The second brace after the last rule closes the table. Reading must stop there, or the word
// "next" on the following line would be lost.
TEST_F(StringRulesTest, TableClosedOnTheLastRulesLine) {
  Open("comparison-table-short\t{\n\t{Vek1,One}}\nnext\tline\n");
  ASSERT_EQ(ReadInComparisonTable(&ps_), 0);
  EXPECT_EQ(gTDFGlobal->comparisonTables[0].rules.count, 1);
  ASSERT_EQ(Next(), 0);
  EXPECT_EQ(Token(), "next");
}

// Two parsed lists for the reference tests: "lab" holds this board as the second of its three
// models, and "other" does not hold it.
class MachineListTest : public StringRulesTest {
 protected:
  void SetUp() override {
    StringRulesTest::SetUp();
    CopyToField(g->boardId, "Vek-BBB");
    // The length counts the seven characters of "Vek-BBB" without the closing zero.
    g->boardIdLength = 7;
    Open(
        "machine-lab\t{\n"
        "\tVek-AAA\n"
        "\t// retired\n"
        "\tVek-BBB,Vek-CCC\n"
        "}\n"
        "machine-other\t{\n"
        "\tVek-DDD\n"
        "}\n");
    ASSERT_EQ(ReadInMachineList(&ps_), 0);
    // Steps from the end of the first list to the header of the second, which ReadInMachineList
    // expects as the current token.
    ASSERT_EQ(Next(), 0);
    ASSERT_EQ(ReadInMachineList(&ps_), 0);
  }
};

TEST_F(MachineListTest, ListsKeepTheirModels) {
  const TdfGlobals *t = gTDFGlobal;
  ASSERT_EQ(t->machineListCount, 2);
  EXPECT_EQ(t->machineListCapacity, 2);
  const MachineList &lab = t->machineLists[0];
  EXPECT_STREQ(lab.name, "lab");
  EXPECT_EQ(lab.nameLength, 4);
  // The note line adds no model, and the two models written on one line count separately: 1 + 2 =
  // 3.
  ASSERT_EQ(lab.models.count, 3);
  EXPECT_STREQ(lab.models.items[0], "Vek-AAA");
  EXPECT_STREQ(lab.models.items[2], "Vek-CCC");
  EXPECT_STREQ(t->machineLists[1].name, "other");
  EXPECT_EQ(t->machineLists[1].models.count, 1);
  EXPECT_EQ(Log(), "");
}

// The result and the index answer different questions. The index says which list the token names,
// -1 for none; the result is non-zero only if that list holds this board. "machine-other" is found
// at index 1 and still gives 0.
TEST_F(MachineListTest, References) {
  struct Case {
    const char *token;
    i32 result;
    i32 index;
  };
  const Case cases[] = {
      {"machine-lab", 12, 0}, {"machine-other", 0, 1}, {"machine-la", 0, -1},
      {"machine-", 0, -1},    {"machinexlab", 0, -1},  {"Vek-BBB", 0, -1},
  };
  for (const Case &c : cases) {
    ListToken token = {c.token, u16(std::string(c.token).size())};
    // 99 is no valid answer, so a call that leaves the index unwritten fails the check.
    i32 index = 99;
    EXPECT_EQ(MachineListMatch(&token, &index), c.result) << c.token;
    EXPECT_EQ(index, c.index) << c.token;
  }
  EXPECT_EQ(FindMachineList("machine-labX", 11), 0);  // the length decides
}

// The list is still found, hence index 0, but the board is not in it. A comparison over zero
// characters would otherwise match the first model.
TEST_F(MachineListTest, AnEmptyBoardIsInNoList) {
  g->boardId[0] = 0;
  g->boardIdLength = 0;
  ListToken token = {"machine-lab", 11};
  i32 index = 99;
  EXPECT_EQ(MachineListMatch(&token, &index), 0);
  EXPECT_EQ(index, 0);
}

TEST_F(StringRulesTest, ModelListTokens) {
  struct Case {
    const char *text;
    u16 limit;
    u16 capacity;
    std::vector<std::string> tokens;
    u16 consumed;
  };
  // length goes in as the number of characters that may be read and comes out as the number used.
  // In the first row the brace stands at offset 28, and blanks and tabs around the commas are
  // dropped. The limit of 4 cuts "bcdef" to "bc". With room for two tokens the scan still runs to
  // the brace, so 7 characters are used.
  const std::vector<Case> cases = {
      {"Vek-AAA, machine-lab ,\tVek-C}rest", 40, 8, {"Vek-AAA", "machine-lab", "Vek-C"}, 28},
      {"a,b)", 10, 8, {"a", "b"}, 3},
      {"a,bcdef", 4, 8, {"a", "bc"}, 4},
      {"a,b,c,d}", 20, 2, {"a", "b"}, 7},
      {"}", 5, 8, {}, 0},
  };
  for (const Case &c : cases) {
    // The tokens point into the text and have no closing zero, so they are compared by start and
    // length.
    ListToken tokens[8] = {};
    u16 count = 99, length = c.limit;
    getMachineList(tokens, c.capacity, &count, c.text, &length);
    ASSERT_EQ(count, c.tokens.size()) << c.text;
    for (size_t i = 0; i < c.tokens.size(); ++i)
      EXPECT_EQ(std::string(tokens[i].start, tokens[i].length), c.tokens[i]) << c.text;
    EXPECT_EQ(length, c.consumed) << c.text;
  }
}

// The brace may follow a tab or an equals sign, and up to two words may stand before it. A third
// word ends the search with a grammar error.
TEST_F(StringRulesTest, SectionStart) {
  struct Case {
    const char *text;
    i32 status;
  };
  const Case cases[] = {
      {"machine-x\t{\n", 0},
      {"machine-x={\n", 0},
      {"machine-x\tword{\n", 0},
      {"machine-x\tone\ttwo{\n", 0},
      {"machine-x\tone\ttwo\tthree{\n", kGrammarError},
  };
  for (const Case &c : cases) {
    SetUp();
    Open(c.text);
    EXPECT_EQ(GetListFirstToken(&ps_, "machine-x"), c.status) << c.text;
    EXPECT_EQ(Log(), c.status ? "Didn't find begining brace for machine-x\n" : "") << c.text;
    TearDown();
  }
}

TEST_F(StringRulesTest, DialogStrings) {
  u16 count = 0, capacity = 0;
  DialogString *entries = nullptr;
  DialogString a = {"kGo", "Go on"}, b = {"kStop", "Stop"};
  // The last argument is the growth step. Two entries fill the first room of 2, and the third
  // raises it to 4. A key that is already present is added again, not merged.
  ASSERT_EQ(AddDialogString(&count, &capacity, &entries, &a, 2), 0);
  ASSERT_EQ(AddDialogString(&count, &capacity, &entries, &b, 2), 0);
  ASSERT_EQ(AddDialogString(&count, &capacity, &entries, &a, 2), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(capacity, 4);
  EXPECT_STREQ(GetEnumeratedString(entries, count, "kStop"), "Stop");
  EXPECT_STREQ(GetEnumeratedString(entries, count, "kGo"), "Go on");
  EXPECT_EQ(GetEnumeratedString(entries, count, "kNone"), nullptr);
  // A null array gives no string even with a count of 5, so the count alone never leads to a read.
  EXPECT_EQ(GetEnumeratedString(nullptr, 5, "kGo"), nullptr);
}

}  // namespace
}  // namespace dialogs_test
