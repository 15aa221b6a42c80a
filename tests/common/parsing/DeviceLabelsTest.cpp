// Device labels from label rules, comparison tables, the hardware-description
// list and the hardware profile, for either tool. Pexa's description lookup
// finds nothing yet, so the rows that hit the list stand in TOOL_VELTO blocks
// and the fixed forms carry the text Pexa shows without a description.
#include <string>
#include <vector>

#include "DeviceLabels.h"
#include "TdfTestSupport.h"
#include "TextFields.h"

namespace {

#if TOOL_VELTO
// Picks which expected column of the fixed-form test applies. The two label texts differ only
// where a key has an entry in the description list.
constexpr bool kDescriptionsFound = true;
#else
constexpr bool kDescriptionsFound = false;
#endif

// Stands in every record before a call. A label that still reads "Default" afterwards shows that
// the code under test left the name alone.
constexpr const char kDefaultLabel[] = "Default";

// ---- Rules and tables as the test-definition parser stores them.
enum : u8 { kAppendVal = 1, kPropertyVal = 2 };

// The defaults make a plain exact rule: number 0 compares the whole text, wantMatch 1 selects on a
// hit, and tableRef 0 means no table. The helpers below therefore name only the fields in which
// their kind differs.
struct Rule {
  std::string value = "";
  // Compare length. With 4, "Vek2" hits "Vek2,1" because only the first four characters count,
  // while the three-character "Vek" misses.
  u16 number = 0;
  u8 wantMatch = 1;
  std::string replacement = "";
  u8 options = 0;
  i32 tableRef = 0;  // index + 1
};

Rule Is(const char *value, const char *replacement, u8 options = 0) {
  return {.value = value, .replacement = replacement, .options = options};
}
// The length goes into number and is not derived from value, so it may be shorter than the text.
// The row for else-val uses this: any non-zero length turns that word back into ordinary text to
// compare.
Rule Starts(const char *value, u16 length, const char *replacement) {
  return {.value = value, .number = length, .replacement = replacement};
}
Rule Not(const char *value, const char *replacement, u8 options = 0) {
  return {.value = value, .wantMatch = 0, .replacement = replacement, .options = options};
}
// An ordinary exact rule on the word "else-val". What makes it a catch-all is its place as the
// last rule together with number 0; put first in a list, it hits only that literal text.
Rule Else(const char *replacement) { return Is("else-val", replacement); }
// Carries neither text nor replacement, since the replacement comes from the table entry that
// hits. The reference counts from 1, so InTable(1) reaches the table that StringInCompareTable
// calls index 0.
Rule InTable(i32 tableRef, u8 options = 0) { return {.options = options, .tableRef = tableRef}; }
// Selected when the value is missing from the table. No replacement exists in that case, so the
// device keeps its default and neither later rules nor the second list are tried.
Rule NotInTable(i32 tableRef) { return {.wantMatch = 0, .tableRef = tableRef}; }

// A label list: a property named alone, or its rules.
struct List {
  // When set, rules is ignored and AddPackage stores the list with a count of 1 and no rule array.
  bool alone;
  std::vector<Rule> rules;
};
const List kAlone = {true, {}};
List Rules(std::vector<Rule> rules) { return {false, std::move(rules)}; }

// Starts from a zeroed record and splits the option bits into the separate flags of the stored
// form, so kPropertyVal | kAppendVal sets both flags to 1.
StringChangeRule ToRecord(const Rule &rule) {
  StringChangeRule r{};
  CopyToField(r.value, rule.value.c_str());
  r.number = rule.number;
  r.wantMatch = rule.wantMatch;
  CopyToField(r.replacement, rule.replacement.c_str());
  r.appendVal = (rule.options & kAppendVal) ? 1 : 0;
  r.propertyVal = (rule.options & kPropertyVal) ? 1 : 0;
  r.tableRef = rule.tableRef;
  return r;
}

// The label fields FillInDeviceUIInfo writes.
struct Label {
  // modify tells that a label was chosen and appendDefault that a property named alone supplied
  // it. The options map to the rest: property-val gives useAsFormatStr, append-val gives
  // appendResult, and both together give useAsFormatStr with appendFormatStr, leaving appendResult
  // at 0.
  u8 modify, appendDefault, useAsFormatStr, appendFormatStr, appendResult;
  // cStr takes the device's property value and formatStrResult the replacement text. For Vek1 with
  // the rule {Vek1,One} they are "Vek1" and "One".
  std::string cStr, formatStrResult;
};
const Label kUnchanged = {0, 0, 0, 0, 0, "", ""};

// Uses only EXPECT checks, so a wrong field neither hides the others nor leaves the calling test
// early. The parsed-file test relies on this to reach its final cleanup.
void ExpectLabel(const TdfDevice &d, const Label &want, const std::string &name) {
  EXPECT_EQ(d.modify, want.modify) << name;
  EXPECT_EQ(d.appendDefault, want.appendDefault) << name;
  EXPECT_EQ(d.useAsFormatStr, want.useAsFormatStr) << name;
  EXPECT_EQ(d.appendFormatStr, want.appendFormatStr) << name;
  EXPECT_EQ(d.appendResult, want.appendResult) << name;
  EXPECT_EQ(d.cStr, want.cStr) << name;
  EXPECT_EQ(d.formatStrResult, want.formatStrResult) << name;
  // The rule walk fills the other fields and leaves this name as it was; the fixed forms are what
  // overwrite it. Records labelled by a fixed form therefore can't be checked with this helper.
  EXPECT_STREQ(d.uiCheckboxName, kDefaultLabel) << name;
}

class DeviceLabelsTest : public testing::Test {
 protected:
  // Order matters here. The tool state is made before FillHwList writes through g, and both tables
  // are added before tableList_.data() is taken, because a later push_back could move that array
  // and leave gTDFGlobal with a stale pointer.
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    // Device records keep pointers to their packages: the array never moves.
    packages_.reserve(64);
    // Tables 1 ("models") and 2 ("bays"); a table rule's own options and
    // negation are not the label's.
    AddTable({Is("Vek1", "Model One"), Starts("Vek2", 4, "Model Two")});
    // Edits the stored record in place, which works because the table points at this same buffer.
    // The flag must not reach the label: "Vek2,1" through this table still expects appendResult 0.
    tableRules_.back()[1].appendVal = 1;
    AddTable({Is("Bay0", "Upper Bay"), Is("Vek1", "Bay Vek"), Not("Vek7", "Not Seven")});
    tables_.comparisonTableCount = tables_.comparisonTableCapacity = u16(tableList_.size());
    tables_.comparisonTables = tableList_.data();
    gTDFGlobal = &tables_;
    FillHwList();
  }
  void TearDown() override {
    // tables_ is a member of the fixture, so the global pointer must be dropped before the fixture
    // is destroyed.
    gTDFGlobal = nullptr;
    testing_support::FreeToolState();
  }

  void AddTable(const std::vector<Rule> &rules) {
    std::vector<StringChangeRule> records;
    for (const Rule &r : rules) records.push_back(ToRecord(r));
    // The records are moved into the fixture before their address is taken. When the outer vector
    // grows it moves the inner vectors without relocating their elements, so tables added earlier
    // keep valid rule pointers.
    tableRules_.push_back(std::move(records));
    ComparisonTable table{};
    table.rules.count = table.rules.capacity = u16(tableRules_.back().size());
    table.rules.rules = tableRules_.back().data();
    tableList_.push_back(table);
  }

  // A whole list whose entry 110 alone is empty, as Velto's is, with the
  // descriptions the rows use.
  void FillHwList() {
    // Each filler key starts with "Unused-", so a test value such as "Tray" can't hit one by
    // accident. This matters because a value that merely begins a key, as "TC0" begins "TC0P",
    // counts as a hit.
    for (u32 i = 0; i < kHwListEntryCount; ++i) {
      if (i == 110) continue;
      std::string key = "Unused-" + std::to_string(i);
      CopyToField(g->hwList[i].key, key.c_str());
      CopyToField(g->hwList[i].description, ("Entry " + std::to_string(i)).c_str());
    }
    const struct {
      u32 index;
      const char *key, *description;
    } entries[] = {
        {2, "Bay-Rear", "Rear Drive Bay"},
        {3, "TC0P", "CPU Proximity"},
        {4, "Ferro-A", "Rear Ferrolink"},
        {5, "USB-L", "Left USB"},
        {6, "TA0P", "Ambient"},
        {7, "Fan-Main", "Main Fan"},
        {8, "Bay-Upper", "Upper Drive Bay"},
    };
    // Overwrites fillers 2 to 8. The indexes are part of the expected results: a hit on "Ferro-A"
    // must leave 4 in the port's hwListId, so moving an entry means changing the rows of the
    // fixed-form test too.
    for (const auto &e : entries) {
      CopyToField(g->hwList[e.index].key, e.key);
      CopyToField(g->hwList[e.index].description, e.description);
    }
  }

  // A package of name with the lists, and one device record per value pair.
  TdfPackage *AddPackage(const char *name, const std::vector<List> &lists,
                         const std::vector<std::pair<std::string, std::string>> &values) {
    // Growing past the reserved capacity would relocate the packages and break the package pointer
    // in each device record. Raise the reserve in SetUp when a test needs more than 64.
    if (packages_.size() == packages_.capacity()) ADD_FAILURE() << "more packages than reserved";
    packages_.emplace_back();
    TdfPackage &p = packages_.back();
    p.index = u32(packages_.size() - 1);
    CopyToField(p.name, name);
    CopyToField(p.uiName.label, kDefaultLabel);
    p.uiName.listCount = u8(lists.size());
    // The record has room for two lists, matched to the two property values of a device: the first
    // list reads propertyValueName1 and the second propertyValueName2.
    for (size_t i = 0; i < lists.size() && i < 2; ++i) {
      StringChangeList &list = p.uiName.lists[i];
      CopyToField(list.property, i == 0 ? "model" : "kind");
      if (lists[i].alone) {
        // This is how a property named alone is stored: one entry counted, but no rule array
        // behind it. Code that walks the list has to recognise this form before it reads a rule.
        list.count = 1;
        continue;
      }
      std::vector<StringChangeRule> records;
      for (const Rule &r : lists[i].rules) records.push_back(ToRecord(r));
      listRules_.push_back(std::move(records));
      list.count = list.capacity = u16(listRules_.back().size());
      list.rules = listRules_.back().data();
    }
    // Adds a vector even when there are no values, so devices_[n] belongs to the n-th package
    // added. The tests index by that position.
    devices_.emplace_back(values.size());
    for (size_t d = 0; d < values.size(); ++d) {
      TdfDevice &device = devices_.back()[d];
      device.package = &p;
      device.deviceHandle = 0x100 + d;
      CopyToField(device.uiCheckboxName, kDefaultLabel);
      CopyToField(device.propertyValueName1, values[d].first.c_str());
      CopyToField(device.propertyValueName2, values[d].second.c_str());
    }
    p.deviceCount = p.deviceCapacity = u16(values.size());
    p.devices = values.empty() ? nullptr : devices_.back().data();
    return &p;
  }

  // Labels all packages in one call, so a result that leaked from one package into the next would
  // show up as a wrong field in the next row.
  void LabelAll() { FillInDeviceUIInfo(u32(packages_.size()), packages_.data()); }

  TdfGlobals tables_{};
  std::vector<std::vector<StringChangeRule>> tableRules_;
  std::vector<ComparisonTable> tableList_;
  std::vector<std::vector<StringChangeRule>> listRules_;
  std::vector<std::vector<TdfDevice>> devices_;
  std::vector<TdfPackage> packages_;
};

// One package and one device per row. Values are chosen so that each outcome has one cause: in the
// row where a selection in the first list ends the walk, "Tray" would hit the second list as well,
// so only the order of the lists can give "One".
TEST_F(DeviceLabelsTest, EachRuleKindGivesItsLabelFields) {
  struct Case {
    const char *name;
    std::vector<List> lists;
    std::string value1, value2;
    Label want;
  };
  // Each row: its name, then the label lists, the values of the first and
  // second property, and the fields expected: modify, appendDefault,
  // useAsFormatStr, appendFormatStr, appendResult, cStr, formatStrResult.
  // Table 1 holds Vek1 and Vek2<4, table 2 Bay0, Vek1 and !Vek7.
  // clang-format off
  const std::vector<Case> cases = {
      {"a property named alone follows the default",
       {kAlone}, "Left", "", {1, 1, 0, 0, 0, "Left", ""}},
      {"a property named alone with an empty value",
       {kAlone}, "", "", {1, 1, 0, 0, 0, "", ""}},
      {"a last else-val hits any value",
       {Rules({Is("Vek1", "One"), Else("Other")})}, "Vek7", "", {1, 0, 0, 0, 0, "Vek7", "Other"}},
      {"a rule before else-val is taken first",
       {Rules({Is("Vek1", "One"), Else("Other")})}, "Vek1", "", {1, 0, 0, 0, 0, "Vek1", "One"}},
      {"else-val not last is a plain value",
       {Rules({Else("Other"), Is("Vek1", "One")})}, "Vek7", "", kUnchanged},
      {"else-val with a compare length is compared",
       {Rules({Starts("else-val", 4, "Other")})}, "Vek7", "", kUnchanged},
      {"a table rule hits through its table",
       {Rules({InTable(1)})}, "Vek2,1", "", {1, 0, 0, 0, 0, "Vek2,1", "Model Two"}},
      {"a table rule searches its own table only",
       {Rules({InTable(2)})}, "Vek1", "", {1, 0, 0, 0, 0, "Vek1", "Bay Vek"}},
#if TOOL_VELTO
      {"a table miss hits the description of the value",
       {Rules({InTable(1)})}, "Bay-Rear", "", {1, 0, 0, 0, 0, "Bay-Rear", "Rear Drive Bay"}},
      {"a short value hits the description it begins",
       {Rules({InTable(1)})}, "TC0", "", {1, 0, 0, 0, 0, "TC0", "CPU Proximity"}},
#endif
      {"a table and description miss goes on",
       {Rules({InTable(1), Is("Tray", "Loader")})}, "Tray", "", {1, 0, 0, 0, 0, "Tray", "Loader"}},
      {"an empty value takes no description",
       {Rules({InTable(1), Else("Unknown")})}, "", "", {1, 0, 0, 0, 0, "", "Unknown"}},
      {"a compare length compares the first characters",
       {Rules({Starts("Vek2", 4, "Two")})}, "Vek2,1", "", {1, 0, 0, 0, 0, "Vek2,1", "Two"}},
      {"a value shorter than the compare length misses",
       {Rules({Starts("Vek2", 4, "Two")})}, "Vek", "", kUnchanged},
      {"an exact rule hits the same text",
       {Rules({Is("Vek1", "One")})}, "Vek1", "", {1, 0, 0, 0, 0, "Vek1", "One"}},
      {"an exact rule misses a longer text",
       {Rules({Is("Vek1", "One")})}, "Vek10", "", kUnchanged},
      {"a negated rule that misses is selected",
       {Rules({Not("Vek9", "Other")})}, "Vek1", "", {1, 0, 0, 0, 0, "Vek1", "Other"}},
      {"a negated rule that hits is passed over",
       {Rules({Not("Vek9", "Other"), Else("Any")})}, "Vek9", "", {1, 0, 0, 0, 0, "Vek9", "Any"}},
      {"a negated rule that hits keeps its text but selects nothing",
       {Rules({Not("Vek9", "Other")})}, "Vek9", "", {0, 0, 0, 0, 0, "", "Other"}},
      {"a selected negated table rule ends the walk at the default",
       {Rules({NotInTable(1), Else("Any")}), kAlone}, "Vek7", "Right", kUnchanged},
      {"a negated table rule that hits goes on",
       {Rules({NotInTable(1), Else("Any")})}, "Vek1", "", {1, 0, 0, 0, 0, "Vek1", "Any"}},
      {"the second list is walked when the first selects nothing",
       {Rules({Is("Vek1", "One")}), Rules({Is("Tray", "Loader")})}, "Vek7", "Tray",
       {1, 0, 0, 0, 0, "Tray", "Loader"}},
      {"a selection in the first list ends the walk",
       {Rules({Is("Vek1", "One")}), Rules({Is("Tray", "Loader")})}, "Vek1", "Tray",
       {1, 0, 0, 0, 0, "Vek1", "One"}},
      {"a property named alone lets the second list be walked",
       {kAlone, Rules({Is("Tray", "Loader")})}, "Left", "Tray", {1, 1, 0, 0, 0, "Tray", "Loader"}},
      {"a property named alone second follows a first list's miss",
       {Rules({Is("Vek1", "One")}), kAlone}, "Vek7", "Right", {1, 1, 0, 0, 0, "Right", ""}},
      {"no label lists leave the fields",
       {}, "Vek1", "Tray", kUnchanged},
      {"property-val",
       {Rules({Is("Vek1", "One", kPropertyVal)})}, "Vek1", "", {1, 0, 1, 0, 0, "Vek1", "One"}},
      {"property-val and append-val",
       {Rules({Is("Vek1", "One", kPropertyVal | kAppendVal)})}, "Vek1", "",
       {1, 0, 1, 1, 0, "Vek1", "One"}},
      {"append-val",
       {Rules({Is("Vek1", "One", kAppendVal)})}, "Vek1", "", {1, 0, 0, 0, 1, "Vek1", "One"}},
      {"options of a negated rule",
       {Rules({Not("Vek9", "Other", kPropertyVal | kAppendVal)})}, "Vek1", "",
       {1, 0, 1, 1, 0, "Vek1", "Other"}},
      {"options of a table rule",
       {Rules({InTable(1, kAppendVal)})}, "Vek1", "", {1, 0, 0, 0, 1, "Vek1", "Model One"}},
  };
  // clang-format on
  for (const Case &c : cases) AddPackage("Pkg", c.lists, {{c.value1, c.value2}});
  LabelAll();
  // Row i became package i, hence devices_[i], and has a single record. The row name is passed on
  // as the failure message.
  for (size_t i = 0; i < cases.size(); ++i)
    ExpectLabel(devices_[i][0], cases[i].want, cases[i].name);
}

// Checks that the walk goes on after a package without devices and after one that takes a fixed
// form, since the last package must still be labelled.
TEST_F(DeviceLabelsTest, EveryRecordOfEveryPackageIsLabelled) {
  AddPackage("Pkg", {Rules({Is("Vek1", "One"), Is("Vek2", "Two")})}, {{"Vek1", ""}, {"Vek2", ""}});
  AddPackage("Empty", {kAlone}, {});
  // Fixed forms only: the rules of a package with useGroupNames are not walked.
  AddPackage("VideoPort", {kAlone}, {{"Left", ""}})->useGroupNames = 1;
  AddPackage("Pkg", {kAlone}, {{"Left", ""}});
  LabelAll();
  ExpectLabel(devices_[0][0], {1, 0, 0, 0, 0, "Vek1", "One"}, "first record");
  ExpectLabel(devices_[0][1], {1, 0, 0, 0, 0, "Vek2", "Two"}, "second record");
  // Index 2, because the empty package occupies index 1. Had its list been walked, modify and
  // appendDefault would be 1 and cStr "Left", as they are for the last package.
  const TdfDevice &fixed = devices_[2][0];
  EXPECT_STREQ(fixed.uiCheckboxName, "Video Port");
  EXPECT_EQ(fixed.modify, 0);
  EXPECT_EQ(fixed.appendDefault, 0);
  EXPECT_STREQ(fixed.cStr, "");
  ExpectLabel(devices_[3][0], {1, 1, 0, 0, 0, "Left", ""}, "last package");
  // No packages with a null array must be accepted; the call only has to return.
  FillInDeviceUIInfo(0, nullptr);
}

// Index -1 searches the tables in order and the first hit wins, so Vek1 gives "Model One" although
// the second table has it too. Other indexes count from 0 and reach one table; those outside the
// range find nothing. Compare lengths hold, so "Vek2xyz" hits on four characters. Negation does
// not: the !Vek7 entry is found by Vek7 and not by Vek8.
TEST_F(DeviceLabelsTest, ACompareTableIsSearchedByIndexOrAllInOrder) {
  struct Case {
    const char *value;
    i32 index;
    u8 found;
    const char *replacement;
  } const cases[] = {
      {"Vek1", -2, 0, nullptr},        {"Vek1", -1, 1, "Model One"}, {"Bay0", -1, 1, "Upper Bay"},
      {"Vek2xyz", -1, 1, "Model Two"}, {"Vek1", 0, 1, "Model One"},  {"Bay0", 0, 0, nullptr},
      {"Vek1", 1, 1, "Bay Vek"},       {"Vek7", 1, 1, "Not Seven"},  {"Vek8", 1, 0, nullptr},
      {"Vek1", 2, 0, nullptr},         {"Vek1", 3, 0, nullptr},      {"Vek1", 32767, 0, nullptr},
      {"Vek1", -32768, 0, nullptr},
  };
  for (const Case &c : cases) {
    // Reset for each row, so that a miss can be shown to leave the caller's pointer untouched.
    char *replacement = nullptr;
    std::string name = std::string(c.value) + " in " + std::to_string(c.index);
    EXPECT_EQ(StringInCompareTable(c.value, c.index, &replacement), c.found) << name;
    if (c.found)
      EXPECT_STREQ(replacement, c.replacement) << name;
    else
      EXPECT_EQ(replacement, nullptr) << name;
  }
}

// Unlike StringInCompareTable, this lookup ignores the compare length: "Vek2" hits the entry
// Vek2<4 but "Vek2xyz" does not. Index -1 is out of range here and does not mean all tables.
TEST_F(DeviceLabelsTest, TableMatchIsExactWithinOneTable) {
  struct Case {
    const char *value;
    i16 index;
    u8 found;
    const char *out;
  } const cases[] = {
      {"Vek1", 0, 1, "Model One"}, {"Vek2", 0, 1, "Model Two"}, {"Vek2xyz", 0, 0, "kept"},
      {"Vek1", 1, 1, "Bay Vek"},   {"Vek7", 1, 1, "Not Seven"}, {"Bay0", 0, 0, "kept"},
      {"Vek1", -1, 0, "kept"},     {"Vek1", -2, 0, "kept"},     {"Vek1", 2, 0, "kept"},
      {"Vek1", 3, 0, "kept"},
  };
  for (const Case &c : cases) {
    // The text is copied into the caller's buffer on a hit. "kept" must survive a miss, so callers
    // can preload a fallback.
    char out[kLabelTextSize] = "kept";
    std::string name = std::string(c.value) + " in " + std::to_string(c.index);
    EXPECT_EQ(getTableMatch(c.value, c.index, out), c.found) << name;
    EXPECT_STREQ(out, c.out) << name;
  }
}

TEST_F(DeviceLabelsTest, WithoutTablesNothingIsFound) {
  char *replacement = nullptr;
  char out[kLabelTextSize] = "kept";
  // The table array stays in place and only the count drops to 0, which shows that the count
  // decides whether a table is read. The null global afterwards covers the state before any
  // definitions are loaded.
  tables_.comparisonTableCount = 0;
  EXPECT_EQ(StringInCompareTable("Vek1", -1, &replacement), 0);
  EXPECT_EQ(getTableMatch("Vek1", 0, out), 0);
  gTDFGlobal = nullptr;
  EXPECT_EQ(StringInCompareTable("Vek1", -1, &replacement), 0);
  EXPECT_EQ(getTableMatch("Vek1", 0, out), 0);
  EXPECT_EQ(replacement, nullptr);
  EXPECT_STREQ(out, "kept");
}

// ---- Fixed label forms over the hardware profile.
class GroupNamesTest : public DeviceLabelsTest {
 protected:
  // The base set-up runs first because it makes the state that g refers to. The records below
  // differ in node, location and speed so that each branch of the fixed forms has one: an empty
  // location, a repeated node and a speed of 0.
  void SetUp() override {
    DeviceLabelsTest::SetUp();
    const struct {
      const char *location;
      Device node;
      u16 speed;
    } ports[] = {
        {"Ferro-A", 0x51, 800}, {"Ferro-B", 0x52, 400}, {"", 0x53, 400}, {"Ferro-C", 0x54, 0}};
    for (const auto &p : ports) {
      SerialBusPortRecord &r = g->serialBusPorts[g->serialBusPortCount++];
      CopyToField(r.location, p.location);
      r.node = p.node;
      // The 0 given to Ferro-C is a case of its own: its label is expected to read 800, the same
      // as for a port whose speed is 800.
      r.maxSpeed = p.speed;
    }
    // The last USB port lies beyond the count; the third repeats the first's node.
    const struct {
      const char *location;
      Device node;
    } usb[] = {{"USB-L", 0x61}, {"", 0x62}, {"USB-R", 0x61}, {"USB-X", 0x63}};
    for (const auto &p : usb) {
      UsbPortRecord &r = g->usbPorts[g->usbPortCount++];
      CopyToField(r.location, p.location);
      r.node = p.node;
    }
    // The loop above counted four ports. Cutting the count to 3 leaves USB-X filled in but out of
    // reach, so node 0x63 must keep the default label.
    g->usbPortCount = 3;
    const struct {
      const char *key;
      Device node;
    } sensors[] = {{"TA0P", 0x71}, {"", 0x72}, {"TB1T", 0x73}};
    for (const auto &s : sensors) {
      SensorRecord &r = g->sensors[g->sensorCount++];
      CopyToField(r.key, s.key);
      r.node = s.node;
    }
    const struct {
      const char *location;
      Device node;
    } fans[] = {{"Fan-Main", 0x81}, {"Fan-Aux", 0x82}};
    for (const auto &f : fans) {
      FanRecord &r = g->fans[g->fanCount++];
      CopyToField(r.location, f.location);
      r.node = f.node;
    }
    const struct {
      const char *location;
      Device node;
    } drives[] = {{"", 0x91}, {"Bay-Upper", 0x92}};
    for (const auto &d : drives) {
      DriveRecord &r = g->hardDrives[g->hardDriveCount++];
      CopyToField(r.location, d.location);
      r.node = d.node;
    }
    // -1 stands for no list entry, whereas 0 would be a valid index. Starting from it makes a hit
    // visible as a change, for example to 5 for USB-L.
    for (auto &r : g->serialBusPorts) r.hwListId = -1;
    for (auto &r : g->usbPorts) r.hwListId = -1;
    for (auto &r : g->sensors) r.hwListId = -1;
    for (auto &r : g->fans) r.hwListId = -1;
    for (auto &r : g->hardDrives) r.hwListId = -1;
  }
};

// The package name picks the form and the node then picks the record. Rows such as VideoController
// with 0x51 reuse a node that belongs to a port, to show that a matching node alone gives no
// label. An empty location or key keeps the default, except for HardDrive, where node 0x91 gives
// an empty label.
TEST_F(GroupNamesTest, EachPackageKindHasItsFixedForm) {
  struct Case {
    const char *package;
    Device node;
    const char *label;             // with the description list
    const char *labelWithoutList;  // where no key has a description
    // Points into the tool state, so it is read after the call. For node 0x63 it names the
    // uncounted port, whose id must stay at -1.
    i32 *hwListId;                 // of the record used, or null
    i32 hwListIdAfter;
  };
  const Case cases[] = {
      {"FerrolinkPort", 0x51, "Ferrolink 800 Port (Rear Ferrolink)", "Ferrolink 800 Port (Ferro-A)",
       &g->serialBusPorts[0].hwListId, 4},
      {"FerrolinkPort", 0x52, "Ferrolink 400 Port (Ferro-B)", "Ferrolink 400 Port (Ferro-B)",
       &g->serialBusPorts[1].hwListId, -1},
      {"FerrolinkPort", 0x53, kDefaultLabel, kDefaultLabel, &g->serialBusPorts[2].hwListId, -1},
      {"FerrolinkPort", 0x54, "Ferrolink 800 Port (Ferro-C)", "Ferrolink 800 Port (Ferro-C)",
       nullptr, 0},
      {"FerrolinkPort", 0x99, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"VideoPort", 0x99, "Video Port", "Video Port", nullptr, 0},
      {"USBPort", 0x61, "USB Port (Left USB)", "USB Port (USB-L)", &g->usbPorts[0].hwListId, 5},
      {"USBPort", 0x62, kDefaultLabel, kDefaultLabel, &g->usbPorts[1].hwListId, -1},
      {"USBPort", 0x63, kDefaultLabel, kDefaultLabel, &g->usbPorts[3].hwListId, -1},
      {"SDCardReader", 0x99, "SD Card Reader", "SD Card Reader", nullptr, 0},
      {"Sensor", 0x71, "Ambient", "TA0P", &g->sensors[0].hwListId, 6},
      {"Sensor", 0x72, kDefaultLabel, kDefaultLabel, &g->sensors[1].hwListId, -1},
      {"Sensor", 0x73, "TB1T", "TB1T", &g->sensors[2].hwListId, -1},
      {"Motor", 0x81, "Main Fan", "Fan-Main", &g->fans[0].hwListId, 7},
      {"Motor", 0x82, "Fan-Aux", "Fan-Aux", &g->fans[1].hwListId, -1},
      {"HardDrive", 0x91, "", "", &g->hardDrives[0].hwListId, -1},
      {"HardDrive", 0x92, "Upper Drive Bay", "Bay-Upper", &g->hardDrives[1].hwListId, 8},
      {"HardDrive", 0x99, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"VideoController", 0x51, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"EthernetController", 0x51, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"EthernetPort", 0x61, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"OpticalDrive", 0x91, kDefaultLabel, kDefaultLabel, nullptr, 0},
      {"Battery", 0x71, kDefaultLabel, kDefaultLabel, nullptr, 0},
  };
  for (const Case &c : cases) {
    TdfPackage package{};
    CopyToField(package.name, c.package);
    TdfDevice device{};
    device.deviceHandle = c.node;
    CopyToField(device.uiCheckboxName, kDefaultLabel);
    // Called directly, so the package needs no useGroupNames flag; that flag matters only on the
    // way through FillInDeviceUIInfo.
    ModifyGroupNames(&device, &package);
    std::string name = std::string(c.package) + " " + std::to_string(c.node);
    EXPECT_STREQ(device.uiCheckboxName, kDescriptionsFound ? c.label : c.labelWithoutList) << name;
    if (c.hwListId) {
      // Without descriptions no key is found, so even the rows with a real index expect -1.
      EXPECT_EQ(*c.hwListId, kDescriptionsFound ? c.hwListIdAfter : -1) << name;
    }
    // A fixed form writes the finished name straight into uiCheckboxName, so modify stays 0 and no
    // rule result is announced.
    EXPECT_EQ(device.modify, 0) << name;
  }
}

// ---- Labels of a parsed file: the rule records as the grammar stores them.
class ParsedLabelsTest : public tdf_test::ParserTest {};

// Ties the parser's stored records to the label walk. Disc has a table rule and a plain rule on
// Kind, then Speed named alone; Battery has a plain, a negated and an else-val rule on Model.
TEST_F(ParsedLabelsTest, RulesReadFromAFileLabelTheDevices) {
  ASSERT_EQ(Parse("comparison-table-models\t{\n"
                  "\t{Vek1,Model One}\n"
                  "\t{Vek2<4,Model Two,append-val}\n"
                  "}\n"
                  "group-propertiesSA\t{\n"
                  "Disc\tOptical drive\tKind={{comparison-table-models},{Tray,Loader}}\tSpeed\n"
                  "Battery\tBattery\tModel={{Vek1,One},{!\"Vek9\",Other,property-val},"
                  "{else-val,Any}}\n"
                  "}\n"),
            0);
  TdfPackage *disc = nullptr, *battery = nullptr;
  // Looks the packages up by name, so the test doesn't depend on the order in which the parser
  // stores them.
  for (u16 i = 0; i < gTDFGlobal->saPackageCount; ++i) {
    TdfPackage *p = &gTDFGlobal->saPackages[i];
    if (std::string(p->name) == "Disc") disc = p;
    if (std::string(p->name) == "Battery") battery = p;
  }
  // ASSERT rather than EXPECT, because both pointers are dereferenced below.
  ASSERT_NE(disc, nullptr);
  ASSERT_NE(battery, nullptr);

  std::vector<TdfDevice> discs(3), batteries(2);
  // One disc for each way through the rules: "Vek2x" hits Vek2<4 in the table, "Tray" misses the
  // table and hits the second rule, and "Slot" misses both and falls through to Speed, which gives
  // "24x".
  const char *const kinds[][2] = {{"Vek2x", "8x"}, {"Tray", "8x"}, {"Slot", "24x"}};
  for (size_t i = 0; i < discs.size(); ++i) {
    CopyToField(discs[i].uiCheckboxName, kDefaultLabel);
    CopyToField(discs[i].propertyValueName1, kinds[i][0]);
    CopyToField(discs[i].propertyValueName2, kinds[i][1]);
  }
  const char *const models[] = {"Vek5", "Vek9"};
  for (size_t i = 0; i < batteries.size(); ++i) {
    CopyToField(batteries[i].uiCheckboxName, kDefaultLabel);
    CopyToField(batteries[i].propertyValueName1, models[i]);
  }
  // The parsed packages borrow the local vectors as their device records, so the vectors must not
  // be resized from here until the pointers are cleared at the end.
  disc->devices = discs.data();
  disc->deviceCount = u16(discs.size());
  battery->devices = batteries.data();
  battery->deviceCount = u16(batteries.size());

  FillInDeviceUIInfo(gTDFGlobal->saPackageCount, gTDFGlobal->saPackages);
  // The table entry has append-val, yet appendResult is 0: the options of a table's own rule don't
  // carry over to the label.
  ExpectLabel(discs[0], {1, 0, 0, 0, 0, "Vek2x", "Model Two"}, "table");
  ExpectLabel(discs[1], {1, 0, 0, 0, 0, "Tray", "Loader"}, "second rule");
  ExpectLabel(discs[2], {1, 1, 0, 0, 0, "24x", ""}, "speed alone");
  ExpectLabel(batteries[0], {1, 0, 1, 0, 0, "Vek5", "Other"}, "negated");
  // "Vek9" hits the negated rule, which is passed over together with its property-val, so
  // useAsFormatStr is 0 here but 1 for "Vek5".
  ExpectLabel(batteries[1], {1, 0, 0, 0, 0, "Vek9", "Any"}, "else-val");
  // Detaches the local vectors before they are destroyed, so later use or release of the parsed
  // packages can't touch memory the parser doesn't own.
  disc->devices = nullptr;
  disc->deviceCount = 0;
  battery->devices = nullptr;
  battery->deviceCount = 0;
}

}  // namespace
