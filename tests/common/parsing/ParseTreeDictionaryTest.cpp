// Parse-tree and log-line dictionaries: a hand-built package array through
// the writer, the text, the reader and the writer again, against trees and
// records typed from the dictionary's tables; caller-supplied records and
// oversized dictionaries kept in bounds; the host allocator failing at every
// call of a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ParseTreeDictionary.h"
#include "PlistTestHelpers.h"

namespace {

using Json = nlohmann::json;
using plist_test::AllocationRefused;
using plist_test::FailAfter;
using plist_test::LiveBlocks;
using plist_test::ReadText;
using plist_test::UseCountingHost;
using plist_test::WriteText;

// ---- Records built by hand, in host blocks as the loader makes them -----------------

template <typename T>
T *NewRecords(u32 count) {
  // Blocks come from gCoreFunction, not from new, because the reader frees and replaces some of
  // them (device groups, valid tests, a device array that grows) and because LiveBlocks() has to
  // count them.
  T *block = static_cast<T *>(gCoreFunction->AllocateMemory(sizeof(T) * count));
  // Zeroed records have null pointers, zero counts and empty strings. The builders set just the
  // fields they need, and FreePackages passes over whatever was never allocated.
  std::memset(block, 0, sizeof(T) * count);
  return block;
}

u16 *NewIndexes(const std::vector<u16> &values) {
  u16 *block = NewRecords<u16>(u32(values.size()));
  for (size_t i = 0; i < values.size(); ++i) block[i] = values[i];
  return block;
}

// Count and capacity can differ: a device array that could not grow is left with count 0 and
// capacity 1. Going by the larger one makes FreePackages reach records beyond the count, which may
// still hold blocks of their own.
u16 Room(u16 count, u16 capacity) { return count > capacity ? count : capacity; }

void FreeBlock(void *block) {
  if (block) gCoreFunction->FreeMemory(block);
}

// Everything a package array holds, then the array.
void FreePackages(TdfPackage *packages, u16 count) {
  // A null array is accepted with whatever count goes with it, as when the reader could not get
  // the package array at all.
  for (u16 p = 0; packages && p < count; ++p) {
    TdfPackage &package = packages[p];
    // The inner blocks go before the arrays, since the pointers to them are stored in the device
    // and test records and cannot be read once those are freed.
    for (u16 d = 0; package.devices && d < Room(package.deviceCount, package.deviceCapacity); ++d)
      FreeBlock(package.devices[d].validTests);
    for (u16 t = 0; package.tests && t < Room(package.testCount, package.testCapacity); ++t)
      FreeBlock(package.tests[t].deviceGroups);
    // Walks the lists the record really has and not listCount, which one test sets to 3 although
    // there is room for two.
    for (StringChangeList &list : package.uiName.lists) FreeBlock(list.rules);
    FreeBlock(package.devices);
    FreeBlock(package.tests);
    FreeBlock(package.dontTests);
  }
  FreeBlock(packages);
}

// Meant for a zeroed record: a deviceGroups block already there would be overwritten, not freed.
// The texts are copied without a length, so they must fit their fields.
void SetTest(TdfTest &t, u32 number, u32 sequence, u8 off, u8 startup, u32 packageIndex,
             const char *name, const char *description, const char *selector,
             const std::vector<u16> &groups) {
  t.testNumber = number;
  t.sequenceNumber = sequence;
  t.testOff = off;
  t.startupMode = startup;
  t.packageIndex = packageIndex;
  std::strcpy(t.name, name);
  std::strcpy(t.description, description);
  std::strcpy(t.selector, selector);
  // An empty list stays a null pointer with count 0 instead of a block of zero bytes, so it adds
  // nothing to LiveBlocks().
  if (!groups.empty()) {
    t.deviceGroups = NewIndexes(groups);
    t.deviceGroupCount = t.deviceGroupCapacity = u16(groups.size());
  }
}

// The package pointer leads back into the package array, and DumpRecords prints it as an index. It
// may be null, as in the caller's old device, where the reader is expected to set it. As with
// SetTest, the record must be fresh and the texts must fit.
void SetDevice(TdfDevice &d, TdfPackage *package, const char *ui, const char *cStr,
               const char *result, const char *value1, const char *value2, u8 modify,
               u8 appendDefault, u8 useAsFormat, u8 appendFormat, u8 appendResult,
               const std::vector<u16> &validTests) {
  d.package = package;
  std::strcpy(d.uiCheckboxName, ui);
  std::strcpy(d.cStr, cStr);
  std::strcpy(d.formatStrResult, result);
  std::strcpy(d.propertyValueName1, value1);
  std::strcpy(d.propertyValueName2, value2);
  d.modify = modify;
  d.appendDefault = appendDefault;
  d.useAsFormatStr = useAsFormat;
  d.appendFormatStr = appendFormat;
  d.appendResult = appendResult;
  if (!validTests.empty()) {
    d.validTests = NewIndexes(validTests);
    d.validTestCount = d.validTestCapacity = u16(validTests.size());
  }
}

// Text and number are both stored whatever asString says, so a test can show which of the two
// survives reading.
void SetDontTest(DontTestEntry &e, const char *property, const char *compareString, u8 wantMatch,
                 i32 value, u8 asString) {
  std::strcpy(e.property, property);
  std::strcpy(e.compareString, compareString);
  e.wantMatch = wantMatch;
  e.value = value;
  e.compareAsString = asString;
}

constexpr u16 kHandBuiltCount = 3;
// The sum of the validTestCount fields, 3 + 1 + 0. The writer gets it as an argument of its own
// and puts it at the top of the tree.
constexpr u32 kHandBuiltTotal = 4;

// Memory: two tests, two devices (one without valid tests), two dont-test
// entries (compared as text and as a number), two string-change lists (one
// named alone, one with rules). Fan: one test and a list of count 0 without
// rules. Custom: nothing at all. "&" and "<" stand in a name and a selector.
TdfPackage *HandBuiltPackages() {
  TdfPackage *packages = NewRecords<TdfPackage>(kHandBuiltCount);

  TdfPackage &memory = packages[0];
  memory.index = 0;
  std::strcpy(memory.name, "Memory");
  std::strcpy(memory.uiName.label, "Memory Modules");
  // Differs from the two tests stored below, so a writer or reader that mixed up validTestCount
  // and testCount would show in the dumps.
  memory.validTestCount = 3;
  memory.uiName.listCount = 2;
  std::strcpy(memory.uiName.lists[0].property, "Location");
  // A list without rules and with count 1 is written with NumStrChanges 0. Reading turns that 0
  // back into 1, so this list survives the round trip unchanged.
  memory.uiName.lists[0].count = 1;
  std::strcpy(memory.uiName.lists[1].property, "Size");
  // With rules present the count itself is written, here 3. The rules are not in the dictionary,
  // so the list read back has count 3 and a null rules pointer, and writing that one gives no
  // count at all.
  memory.uiName.lists[1].rules = NewRecords<StringChangeRule>(3);
  memory.uiName.lists[1].count = memory.uiName.lists[1].capacity = 3;
  memory.tests = NewRecords<TdfTest>(2);
  memory.testCount = memory.testCapacity = 2;
  SetTest(memory.tests[0], 49, 1, 0, 0, 0, "Cache & <L2>", "Walks every cell",
          "IOClass=Memory&Slot<3", {0, 1});
  SetTest(memory.tests[1], 50, 2, 1, 9, 0, "Pattern", "Fills and checks", "Vendor=&amp;Co", {});
  memory.devices = NewRecords<TdfDevice>(2);
  memory.deviceCount = memory.deviceCapacity = 2;
  SetDevice(memory.devices[0], &memory, "DIMM 1", "Slot %d", "Slot 1", "Location", "Size", 1, 0, 1,
            0, 1, {0, 1});
  // The dictionary has no keys for these two fields. Values other than 0 let the round trip show
  // that they are dropped.
  memory.devices[0].testModule = 77;
  memory.devices[0].deviceHandle = 1234;
  SetDevice(memory.devices[1], &memory, "DIMM 2", "", "", "", "", 0, 1, 0, 1, 0, {});
  memory.dontTests = NewRecords<DontTestEntry>(2);
  memory.dontTestCount = memory.dontTestCapacity = 2;
  // Each entry also fills the field its comparison does not use: 7 here, "unused" in the next one.
  // The writer puts out both fields, but the reader takes the text or the number according to
  // compareAsString, so 7 comes back as 0 and "unused" as an empty text.
  SetDontTest(memory.dontTests[0], "Model", "Vek1,1", 1, 7, 1);
  SetDontTest(memory.dontTests[1], "SlotCount", "unused", 0, 4, 0);

  TdfPackage &fan = packages[1];
  fan.index = 1;
  std::strcpy(fan.name, "Fan");
  std::strcpy(fan.uiName.label, "Fans");
  fan.validTestCount = 1;
  // The third form of a list: count 0 and no rules. It is written without a count, read back as
  // count 1, and therefore written with NumStrChanges 0 the second time.
  fan.uiName.listCount = 1;
  std::strcpy(fan.uiName.lists[0].property, "Model");
  fan.tests = NewRecords<TdfTest>(1);
  fan.testCount = fan.testCapacity = 1;
  SetTest(fan.tests[0], 12, 3, 0, 1, 1, "Spin", "Spins up", "IOClass=Fan", {});

  // With no arrays and no lists, this package shows which keys are written regardless: the tests
  // array appears empty, while the UI name dictionary, the dont-test entries and the devices are
  // left out.
  TdfPackage &custom = packages[2];
  custom.index = 2;
  std::strcpy(custom.name, "Custom");
  std::strcpy(custom.uiName.label, "Custom");
  return packages;
}

// ---- Dumps ----------------------------------------------------------------------------

std::string Pad(int level) { return std::string(size_t(level) * 2, ' '); }

// Scalars are found by exclusion, so strings, both booleans and integers count, and so would a
// further type that Dump prints through its default branch.
bool IsScalar(const PlistNode *node) {
  return node->type != kPlistDict && node->type != kPlistArray && node->type != kPlistDocument;
}

// A tree one entry a line, "key: value"; strings quoted, integers bare,
// arrays of scalars on one line.
std::string Dump(const PlistNode *node, int level = 0) {
  switch (node->type) {
    case kPlistDocument:
      // The prefix sets a wrapped tree apart from a bare one. kHandBuiltTree starts with "{", so a
      // writer that returned a document node would fail the comparison.
      return "doc " + Dump(node->firstChild, level);
    case kPlistDict: {
      if (!node->firstChild) return "{}";
      std::string out = "{\n";
      // Siblings are printed in their linked order, which makes key order part of each comparison.
      // A missing key or value is printed as a marker, so a damaged node gives a readable
      // difference instead of a read through null.
      for (const PlistNode *c = node->firstChild; c; c = c->nextSibling)
        out += Pad(level + 1) + (c->key ? c->key : "<no key>") + ": " + Dump(c, level + 1) + "\n";
      return out + Pad(level) + "}";
    }
    case kPlistArray: {
      bool flat = true;
      // The whole array is looked over first, because the layout must be known before the first
      // element is printed. [0, 1] stays on one line, an array with a dictionary in it gets a line
      // for each element and no commas, and an empty array counts as flat and gives "[]".
      for (const PlistNode *c = node->firstChild; c; c = c->nextSibling) flat = flat && IsScalar(c);
      std::string out = "[";
      for (const PlistNode *c = node->firstChild; c; c = c->nextSibling) {
        if (flat)
          out += (c == node->firstChild ? "" : ", ") + Dump(c, level);
        else
          out += "\n" + Pad(level + 1) + Dump(c, level + 1);
      }
      return out + (flat || !node->firstChild ? "]" : "\n" + Pad(level) + "]");
    }
    case kPlistTrue:
      return "true";
    case kPlistFalse:
      return "false";
    case kPlistString:
      return "\"" + std::string(node->value ? node->value : "<no value>") + "\"";
    default:
      // Integers are stored as text and printed without quotes, so the integer 7 and the string
      // "7" differ in a dump.
      return node->value ? node->value : "<no value>";
  }
}

// The same layout from plistlib's reading (the canonical form of plist_interop.py).
std::string DumpJson(const Json &value, int level = 0) {
  // A value is a pair of kind and payload, and the payload of a dictionary is a list of key and
  // value pairs. A plain JSON object would lose the order under test, since nlohmann::json sorts
  // object keys.
  const std::string kind = value.at(0);
  if (kind == "dict") {
    if (value.at(1).empty()) return "{}";
    std::string out = "{\n";
    for (const Json &entry : value.at(1))
      out += Pad(level + 1) + entry.at(0).get<std::string>() + ": " +
             DumpJson(entry.at(1), level + 1) + "\n";
    return out + Pad(level) + "}";
  }
  if (kind == "array") {
    bool flat = true;
    for (const Json &element : value.at(1)) {
      const std::string k = element.at(0);
      // The same rule as IsScalar. The two dumps must agree character for character, because both
      // are compared with kHandBuiltTree; a layout change in Dump has to be made here as well.
      flat = flat && k != "dict" && k != "array";
    }
    std::string out = "[";
    bool first = true;
    for (const Json &element : value.at(1)) {
      if (flat)
        out += (first ? "" : ", ") + DumpJson(element, level);
      else
        out += "\n" + Pad(level + 1) + DumpJson(element, level + 1);
      first = false;
    }
    return out + (flat || value.at(1).empty() ? "]" : "\n" + Pad(level) + "]");
  }
  // For booleans the kind is the whole value, so no payload is read.
  if (kind == "true" || kind == "false") return kind;
  if (kind == "string") return "\"" + value.at(1).get<std::string>() + "\"";
  // Integers must arrive as JSON strings too: get<std::string>() throws on a JSON number.
  return value.at(1).get<std::string>();
}

std::string Indexes(const u16 *values, u16 count) {
  std::string out = "[";
  // A null array gives "[]" even when its count is not 0. That mismatch does not show in a dump,
  // which is why ExpectCountsAgree looks at pointers and counts directly.
  for (u16 i = 0; values && i < count; ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

std::string Flag(const char *name, u8 value) {
  // std::to_string promotes the byte to int. Streaming a u8 would put out a character instead of
  // its number.
  return std::string(" ") + name + "=" + std::to_string(value);
}

// What a package record holds of the dictionary's fields, one line each.
std::string DumpRecords(const TdfPackage *packages, u16 count) {
  std::ostringstream out;
  for (u16 p = 0; p < count; ++p) {
    const TdfPackage &k = packages[p];
    out << "package index=" << k.index << " name=\"" << k.name << "\" label=\"" << k.uiName.label
        << "\" validTests=" << k.validTestCount << " lists=" << int(k.uiName.listCount) << "\n";
    // Goes by listCount, so the record must not claim more than its two lists. The test that sets
    // 3 takes its dump before doing so.
    for (u8 i = 0; i < k.uiName.listCount; ++i) {
      const StringChangeList &l = k.uiName.lists[i];
      // The rules themselves are not printed, just whether there are any, which is what decides
      // how the writer treats the count.
      out << " list property=\"" << l.property << "\" count=" << l.count
          << " rules=" << (l.rules ? "yes" : "no") << "\n";
    }
    for (u16 i = 0; i < k.testCount; ++i) {
      const TdfTest &t = k.tests[i];
      out << " test number=" << t.testNumber << " sequence=" << t.sequenceNumber
          << Flag("off", t.testOff) << Flag("startup", t.startupMode)
          << " package=" << t.packageIndex << " name=\"" << t.name << "\" description=\""
          << t.description << "\" selector=\"" << t.selector
          << "\" groups=" << Indexes(t.deviceGroups, t.deviceGroupCount) << "\n";
    }
    for (u16 i = 0; i < k.deviceCount; ++i) {
      const TdfDevice &d = k.devices[i];
      // The back pointer becomes an index, so a device tied to the wrong package shows. The
      // subtraction is valid only while the pointer leads into this same array; a null one gives
      // -1.
      out << " device package=" << (d.package ? long(d.package - packages) : -1) << " ui=\""
          << d.uiCheckboxName << "\" cStr=\"" << d.cStr << "\" result=\"" << d.formatStrResult
          << "\" value1=\"" << d.propertyValueName1 << "\" value2=\"" << d.propertyValueName2
          << "\"" << Flag("modify", d.modify) << Flag("appendDefault", d.appendDefault)
          << Flag("useAsFormat", d.useAsFormatStr) << Flag("appendFormat", d.appendFormatStr)
          << Flag("appendResult", d.appendResult)
          << " validTests=" << Indexes(d.validTests, d.validTestCount) << "\n";
    }
    for (u16 i = 0; i < k.dontTestCount; ++i) {
      const DontTestEntry &e = k.dontTests[i];
      out << " dontTest property=\"" << e.property << "\" compareString=\"" << e.compareString
          << "\"" << Flag("wantMatch", e.wantMatch) << " value=" << e.value
          << Flag("asString", e.compareAsString) << "\n";
    }
  }
  return out.str();
}

// ---- Texts --------------------------------------------------------------------------------

// A document text around body (the root dictionary's entries).
std::string Document(const std::string &body) {
  // The closing plist tag is added here, so the prologue has to be the part that opens it. The
  // body must consist of complete key and value pairs.
  return std::string(kPlistPrologueB) + "\n<dict>\n" + body + "</dict>\n</plist>\n";
}

std::string Key(const char *key) { return std::string("<key>") + key + "</key>"; }
std::string Str(const std::string &text) { return "<string>" + text + "</string>"; }
std::string Int(int value) { return "<integer>" + std::to_string(value) + "</integer>"; }

// Changes the first match and no other, so the text looked for needs enough context to be unique
// or to come first. If it is missing, the test fails with that text in the message and the input
// comes back unchanged.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ---- The hand-built array as the tables write it -------------------------------------------

const std::string kHandBuiltTree = R"({
  key_ParseTree_NumValidTestsKey: 4
  key_ParseTree_Key: [
    {
      key_ParsePackage_index_Key: 0
      key_ParsePackage_numValidTestsInPackage_Key: 3
      key_ParsePackage_tests_Key: [
        {
          key_ParsePackage_test_testNumber: 49
          key_ParsePackage_test_testSequenceNumber: 1
          key_ParsePackage_test_testOff: 0
          key_ParsePackage_test_testStartupMode: 0
          key_ParsePackage_test_packageIndex: 0
          key_Test_Name: "Cache & <L2>"
          key_Test_Description: "Walks every cell"
          key_Test_selectorStr: "IOClass=Memory&Slot<3"
          key_Test_deviceGroupArray: [0, 1]
        }
        {
          key_ParsePackage_test_testNumber: 50
          key_ParsePackage_test_testSequenceNumber: 2
          key_ParsePackage_test_testOff: 1
          key_ParsePackage_test_testStartupMode: 9
          key_ParsePackage_test_packageIndex: 0
          key_Test_Name: "Pattern"
          key_Test_Description: "Fills and checks"
          key_Test_selectorStr: "Vendor=&amp;Co"
        }
      ]
      key_ParsePackage_packageName_Key: "Memory"
      key_ParsePackage_packageName_UI_Key: "Memory Modules"
      key_ParsePackage_UI_name_Key: {
        key_ParsePackage_UI_checkBox_Key: "Memory Modules"
        key_ParsePackage_UI_StringChange_Key: [
          {
            key_ParsePackage_propertyName_Key: "Location"
            key_ParsePackage_NumStrChanges_Key: 0
          }
          {
            key_ParsePackage_propertyName_Key: "Size"
            key_ParsePackage_NumStrChanges_Key: 3
          }
        ]
      }
      key_ParsePackage_NoTestActions_Key: [
        {
          key_ParsePackage_PropChanges_propertyName_Key: "Model"
          key_ParsePackage_PropChanges_compareAsString_Key: true
          key_ParsePackage_PropChanges_propVal_Key: 7
          key_ParsePackage_PropChanges_compareString_Key: "Vek1,1"
        }
        {
          key_ParsePackage_PropChanges_propertyName_Key: "SlotCount"
          key_ParsePackage_PropChanges_compareAsString_Key: false
          key_ParsePackage_PropChanges_propVal_Key: 4
          key_ParsePackage_PropChanges_compareString_Key: "unused"
        }
      ]
      key_Device_Array: [
        {
          key_Device_packageName: "Memory"
          key_Device_packageCheckBoxName: "Memory Modules"
          key_Device_uiCheckboxName: "DIMM 1"
          key_Device_cStr: "Slot %d"
          key_Device_formatStrResult: "Slot 1"
          key_Device_propertyValueName1: "Location"
          key_Device_propertyValueName2: "Size"
          key_Device_modify: true
          key_Device_appendDefault: false
          key_Device_useAsFormatStr: true
          key_Device_appendFormatStr: false
          key_Device_appendResult: true
          key_Device_validTests: [0, 1]
        }
        {
          key_Device_packageName: "Memory"
          key_Device_packageCheckBoxName: "Memory Modules"
          key_Device_uiCheckboxName: "DIMM 2"
          key_Device_cStr: ""
          key_Device_formatStrResult: ""
          key_Device_propertyValueName1: ""
          key_Device_propertyValueName2: ""
          key_Device_modify: false
          key_Device_appendDefault: true
          key_Device_useAsFormatStr: false
          key_Device_appendFormatStr: true
          key_Device_appendResult: false
          key_Device_validTests: []
        }
      ]
    }
    {
      key_ParsePackage_index_Key: 1
      key_ParsePackage_numValidTestsInPackage_Key: 1
      key_ParsePackage_tests_Key: [
        {
          key_ParsePackage_test_testNumber: 12
          key_ParsePackage_test_testSequenceNumber: 3
          key_ParsePackage_test_testOff: 0
          key_ParsePackage_test_testStartupMode: 1
          key_ParsePackage_test_packageIndex: 1
          key_Test_Name: "Spin"
          key_Test_Description: "Spins up"
          key_Test_selectorStr: "IOClass=Fan"
        }
      ]
      key_ParsePackage_packageName_Key: "Fan"
      key_ParsePackage_packageName_UI_Key: "Fans"
      key_ParsePackage_UI_name_Key: {
        key_ParsePackage_UI_checkBox_Key: "Fans"
        key_ParsePackage_UI_StringChange_Key: [
          {
            key_ParsePackage_propertyName_Key: "Model"
          }
        ]
      }
    }
    {
      key_ParsePackage_index_Key: 2
      key_ParsePackage_numValidTestsInPackage_Key: 0
      key_ParsePackage_tests_Key: []
      key_ParsePackage_packageName_Key: "Custom"
      key_ParsePackage_packageName_UI_Key: "Custom"
    }
  ]
})";

// The records read back into new ones: a list's count read as 0 (or not
// there) is 1 and its rules are not carried; a dont-test entry carries its
// text or its number, never both, and not wantMatch; texts as written.
const std::string kHandBuiltRecords =
    R"(package index=0 name="Memory" label="Memory Modules" validTests=3 lists=2
 list property="Location" count=1 rules=no
 list property="Size" count=3 rules=no
 test number=49 sequence=1 off=0 startup=0 package=0 name="Cache & <L2>" description="Walks every cell" selector="IOClass=Memory&Slot<3" groups=[0,1]
 test number=50 sequence=2 off=1 startup=9 package=0 name="Pattern" description="Fills and checks" selector="Vendor=&amp;Co" groups=[]
 device package=0 ui="DIMM 1" cStr="Slot %d" result="Slot 1" value1="Location" value2="Size" modify=1 appendDefault=0 useAsFormat=1 appendFormat=0 appendResult=1 validTests=[0,1]
 device package=0 ui="DIMM 2" cStr="" result="" value1="" value2="" modify=0 appendDefault=1 useAsFormat=0 appendFormat=1 appendResult=0 validTests=[]
 dontTest property="Model" compareString="Vek1,1" wantMatch=0 value=0 asString=1
 dontTest property="SlotCount" compareString="" wantMatch=0 value=4 asString=0
package index=1 name="Fan" label="Fans" validTests=1 lists=1
 list property="Model" count=1 rules=no
 test number=12 sequence=3 off=0 startup=1 package=1 name="Spin" description="Spins up" selector="IOClass=Fan" groups=[]
package index=2 name="Custom" label="Custom" validTests=0 lists=0
)";

// Where the records read back write differently from the hand-built ones.
struct Edit {
  const char *name;
  const char *from;
  const char *to;
};
// Each entry is one loss of the round trip, and kHandBuiltTree with the four applied is what the
// second write must give. They run in order on the same text, so none may look for something that
// an earlier one has changed.
const Edit kRewriteEdits[] = {
    {"a list with rules read back has none: its count is not written",
     R"(            key_ParsePackage_propertyName_Key: "Size"
            key_ParsePackage_NumStrChanges_Key: 3
)",
     R"(            key_ParsePackage_propertyName_Key: "Size"
)"},
    {"a list of count 0 read back has count 1: written as 0",
     R"(            key_ParsePackage_propertyName_Key: "Model"
          }
        ]
      }
    }
    {
      key_ParsePackage_index_Key: 2)",
     R"(            key_ParsePackage_propertyName_Key: "Model"
            key_ParsePackage_NumStrChanges_Key: 0
          }
        ]
      }
    }
    {
      key_ParsePackage_index_Key: 2)"},
    {"an entry compared as text comes back without its number",
     R"(          key_ParsePackage_PropChanges_propVal_Key: 7
)",
     R"(          key_ParsePackage_PropChanges_propVal_Key: 0
)"},
    {"an entry compared as a number comes back without its text",
     R"(          key_ParsePackage_PropChanges_compareString_Key: "unused"
)",
     R"(          key_ParsePackage_PropChanges_compareString_Key: ""
)"},
};

// ---- Fixture ------------------------------------------------------------------------------

class ParseTreeDictionaryTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), options);
    testing_support::NewToolState();
    // The counting host goes in last, so that the blocks taken for the machine and the tool state
    // are not requested through it and a test can expect LiveBlocks() to come back to 0.
    UseCountingHost();
  }
  void TearDown() override {
    // The emulator host is put back first, so the two release calls below do not run against the
    // counting host.
    testing_support::UseEmulatorHost();
    emu::ReleaseToolMemory();
    testing_support::FreeToolState();
  }

  // The hand-built array's document: its tree written as text and read back.
  PlistNode *HandBuiltDocument() {
    TdfPackage *packages = HandBuiltPackages();
    // The writer returns a bare dictionary, while the reader accepts a document node, so the tree
    // has to pass through text. The records are freed before the text is made, which relies on the
    // tree holding its own copies of their strings. The caller must delete the document returned.
    PlistNode *tree = ConvertParseToDict_EFI(packages, kHandBuiltCount, kHandBuiltTotal);
    FreePackages(packages, kHandBuiltCount);
    std::string text = WriteText(tree);
    deletePlist(&tree);
    return ReadText(text);
  }
};

TEST_F(ParseTreeDictionaryTest, TheWriterGivesTheTablesKeysInOrder) {
  TdfPackage *packages = HandBuiltPackages();
  PlistNode *tree = ConvertParseToDict_EFI(packages, kHandBuiltCount, kHandBuiltTotal);
  ASSERT_NE(tree, nullptr);
  // The comparison covers types as well as order: testOff is the integer 0 or 1, but a device's
  // modify is true or false.
  EXPECT_EQ(Dump(tree), kHandBuiltTree);
  deletePlist(&tree);
  FreePackages(packages, kHandBuiltCount);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, TheHandBuiltArrayComesBackAsTheTablesSay) {
  TdfPackage *packages = HandBuiltPackages();
  PlistNode *tree = ConvertParseToDict_EFI(packages, kHandBuiltCount, kHandBuiltTotal);
  std::string text = WriteText(tree);
  deletePlist(&tree);
  FreePackages(packages, kHandBuiltCount);
  // The writer escapes; reading decodes once, so a written "&amp;" stays.
  EXPECT_NE(text.find("<string>Cache &amp; &lt;L2&gt;</string>"), std::string::npos);
  EXPECT_NE(text.find("<string>Vendor=&amp;amp;Co</string>"), std::string::npos);

  PlistNode *document = ReadText(text);
  ASSERT_NE(document, nullptr);
  TdfPackage *read = nullptr;
  u16 count = 0;
  u32 total = 0;
  // A null array pointer makes the reader allocate the packages and report how many there are. The
  // array and every block inside it then belong to the caller, here until FreePackages.
  Create_Parse_Output_FromDict_EFI(document, &read, &count, &total);
  // The document goes before the records are looked at, so a record that still pointed into the
  // tree would not survive the dump below.
  deletePlist(&document);
  ASSERT_EQ(count, kHandBuiltCount);
  EXPECT_EQ(total, kHandBuiltTotal);
  EXPECT_EQ(DumpRecords(read, count), kHandBuiltRecords);
  // Nothing the dictionary does not carry.
  EXPECT_EQ(read[0].devices[0].testModule, 0u);
  EXPECT_EQ(read[0].devices[0].deviceHandle, 0u);

  std::string again = kHandBuiltTree;
  for (const Edit &edit : kRewriteEdits) again = Replaced(again, edit.from, edit.to);
  // The second write shows what the first reading lost, since fields the reader dropped or changed
  // now give different entries.
  PlistNode *rewritten = ConvertParseToDict_EFI(read, count, total);
  ASSERT_NE(rewritten, nullptr);
  EXPECT_EQ(Dump(rewritten), again);
  deletePlist(&rewritten);
  FreePackages(read, count);
  EXPECT_EQ(LiveBlocks(), 0);
}

// Python's plistlib serves as an independent reader. The other tests read with the same library
// that wrote the text, so an escaping or type mistake made on both sides would cancel out there
// but not here.
TEST_F(ParseTreeDictionaryTest, PlistlibReadsTheKeysInOrder) {
  if (!testing_support::PythonHas("plistlib"))
    GTEST_SKIP() << "python3 with plistlib is not installed: interoperation not checked";
  TdfPackage *packages = HandBuiltPackages();
  PlistNode *tree = ConvertParseToDict_EFI(packages, kHandBuiltCount, kHandBuiltTotal);
  std::string text = WriteText(tree);
  deletePlist(&tree);
  FreePackages(packages, kHandBuiltCount);

  emu::fs::path dir = testing_support::MakeTempDir("parse-tree");
  std::string path = (dir / "tree.plist").string();
  std::ofstream(path, std::ios::binary) << text;
  Json read = plist_test::PlistlibLoad(path);
  // The overload with an error code does not throw, so a directory that cannot be removed does not
  // fail the test. The JSON is already in memory by then.
  std::error_code ignored;
  emu::fs::remove_all(dir, ignored);
  EXPECT_EQ(DumpJson(read), kHandBuiltTree);
}

TEST_F(ParseTreeDictionaryTest, CallerRecordsBoundTheReadByTheirCount) {
  PlistNode *document = HandBuiltDocument();
  // Three records, of which the caller offers two: the third stays as it was.
  TdfPackage *records = NewRecords<TdfPackage>(3);
  std::strcpy(records[2].name, "untouched");
  // With an array supplied, count goes in as the number of records it has room for and comes out
  // as the number filled. The total is taken from its own key in the document, so it is still 4
  // although the third package is not read.
  u16 count = 2;
  u32 total = 0;
  Create_Parse_Output_FromDict_EFI(document, &records, &count, &total);
  deletePlist(&document);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(total, kHandBuiltTotal);
  EXPECT_STREQ(records[0].name, "Memory");
  EXPECT_STREQ(records[1].name, "Fan");
  EXPECT_STREQ(records[2].name, "untouched");
  EXPECT_EQ(records[2].index, 0u);
  FreePackages(records, 3);
  EXPECT_EQ(LiveBlocks(), 0);
}

// Tests and dont-test entries that the caller brings keep their fields and their count of 1,
// although the document has two of each. Just the device groups of such a test are replaced.
// Devices are treated differently: their dictionary fields are filled from the document and the
// count becomes 2.
TEST_F(ParseTreeDictionaryTest, CallerTestsAndEntriesKeepTheirCountsAndDevicesAreFilledAgain) {
  struct Case {
    const char *name;
    u16 deviceCount;
    u16 deviceCapacity;
    bool sameBlock;  // the caller's device array is kept
  };
  // The document has two devices. Capacity 1 is too small, so a new array is needed; with 3 the
  // array stays and the count drops to 2; with count 0 and capacity 2 the room is used as it
  // stands.
  const Case cases[] = {
      {"one device grows to two, keeping its record", 1, 1, false},
      {"three devices keep their array, two filled", 3, 3, true},
      {"room without a count is used", 0, 2, true},
  };
  for (const Case &c : cases) {
    PlistNode *document = HandBuiltDocument();
    TdfPackage *records = NewRecords<TdfPackage>(1);
    TdfPackage &p = records[0];
    p.tests = NewRecords<TdfTest>(1);
    p.testCount = p.testCapacity = 1;
    SetTest(p.tests[0], 5, 6, 0, 0, 7, "Mine", "My own", "Mine=1", {7, 8, 9});
    p.dontTests = NewRecords<DontTestEntry>(1);
    p.dontTestCount = p.dontTestCapacity = 1;
    SetDontTest(p.dontTests[0], "Mine", "mine", 1, 3, 1);
    p.devices = NewRecords<TdfDevice>(c.deviceCapacity);
    p.deviceCount = c.deviceCount;
    p.deviceCapacity = c.deviceCapacity;
    SetDevice(p.devices[0], nullptr, "Old", "old", "", "", "", 0, 0, 0, 0, 0, {9});
    p.devices[0].testModule = 77;
    p.devices[0].checkBox = 5;
    TdfDevice *before = p.devices;
    // The number of blocks must come out even because new ones replace old ones: groups {7,8,9}
    // give way to {0,1}, valid tests {9} to {0,1}, and in the first case the array of one device
    // to an array of two. The second device has no valid tests and so takes no block.
    long blocks = LiveBlocks();

    u16 count = 1;
    Create_Parse_Output_FromDict_EFI(document, &records, &count, nullptr);
    // Old device groups, valid tests and (grown) devices freed as the new came.
    EXPECT_EQ(LiveBlocks(), blocks) << c.name;
    deletePlist(&document);
    EXPECT_EQ(count, 1) << c.name;
    EXPECT_EQ(p.devices == before, c.sameBlock) << c.name;
    EXPECT_EQ(DumpRecords(records, 1),
              R"(package index=0 name="Memory" label="Memory Modules" validTests=3 lists=2
 list property="Location" count=1 rules=no
 list property="Size" count=3 rules=no
 test number=5 sequence=6 off=0 startup=0 package=7 name="Mine" description="My own" selector="Mine=1" groups=[0,1]
 device package=0 ui="DIMM 1" cStr="Slot %d" result="Slot 1" value1="Location" value2="Size" modify=1 appendDefault=0 useAsFormat=1 appendFormat=0 appendResult=1 validTests=[0,1]
 device package=0 ui="DIMM 2" cStr="" result="" value1="" value2="" modify=0 appendDefault=1 useAsFormat=0 appendFormat=1 appendResult=0 validTests=[]
 dontTest property="Mine" compareString="mine" wantMatch=1 value=3 asString=1
)") << c.name;
    // These two fields have no key in the dictionary. They must outlive the refill, and in the
    // first case also the move to the larger array, so growing has to carry the old record over.
    EXPECT_EQ(p.devices[0].testModule, 77u) << c.name;
    EXPECT_EQ(p.devices[0].checkBox, 5u) << c.name;
    FreePackages(records, 1);
    EXPECT_EQ(LiveBlocks(), 0) << c.name;
  }
}

TEST_F(ParseTreeDictionaryTest, StringChangeListsStayInTheirTwoRecords) {
  const std::string list = "<dict>" + Key(ParseTreeDictionary::kStringChangeProperty) + Str("P%d") +
                           Key(ParseTreeDictionary::kStringChangeCount) +
                           "<integer>%d</integer></dict>";
  auto lists = [&](int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
      std::string one = list;
      // Both replacements look for the first "%d". Once the one in the property name is gone, the
      // second search finds the one in the count: i = 2 gives "P2" and 20.
      one.replace(one.find("%d"), 2, std::to_string(i));
      one.replace(one.find("%d"), 2, std::to_string(i * 10));
      out += one;
    }
    return out;
  };
  const std::string text = Document(Key(ParseTreeDictionary::kPackages) + "<array><dict>" +
                                    Key(ParseTreeDictionary::kPackageUIName) + "<dict>" +
                                    Key(ParseTreeDictionary::kUICheckBox) + Str("Label") +
                                    Key(ParseTreeDictionary::kUIStringChanges) + "<array>" +
                                    lists(3) + "</array></dict></dict></array>");
  PlistNode *document = ReadText(text);
  ASSERT_NE(document, nullptr);

  TdfPackage *fresh = nullptr;
  u16 count = 0;
  Create_Parse_Output_FromDict_EFI(document, &fresh, &count, nullptr);
  ASSERT_EQ(count, 1);
  // Three lists are in the document and two fit, so P3 is dropped and listCount stops at 2.
  EXPECT_EQ(DumpRecords(fresh, 1), R"(package index=0 name="" label="Label" validTests=0 lists=2
 list property="P1" count=10 rules=no
 list property="P2" count=20 rules=no
)");
  EXPECT_EQ(fresh[0].deviceCount, 0);  // the fields after the lists
  EXPECT_EQ(fresh[0].devices, nullptr);
  FreePackages(fresh, 1);

  // A list that holds rules takes no count past its rule array.
  TdfPackage *caller = NewRecords<TdfPackage>(1);
  caller[0].uiName.lists[0].rules = NewRecords<StringChangeRule>(5);
  caller[0].uiName.lists[0].capacity = 5;
  caller[0].uiName.lists[0].count = 5;
  // The document's counts are 10 and 20. The first list is held to its capacity of 5, while this
  // one rises from 2 to 20, which shows that the bound is the capacity and not the count it had
  // before.
  caller[0].uiName.lists[1].rules = NewRecords<StringChangeRule>(20);
  caller[0].uiName.lists[1].capacity = 20;
  caller[0].uiName.lists[1].count = 2;
  count = 1;
  Create_Parse_Output_FromDict_EFI(document, &caller, &count, nullptr);
  deletePlist(&document);
  EXPECT_EQ(DumpRecords(caller, 1), R"(package index=0 name="" label="Label" validTests=0 lists=2
 list property="P1" count=5 rules=yes
 list property="P2" count=20 rules=yes
)");

  // The writer writes no more lists than a record holds.
  caller[0].uiName.listCount = 3;
  PlistNode *ui = createUINameDict(&caller[0].uiName);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(Dump(ui), R"({
  key_ParsePackage_UI_checkBox_Key: "Label"
  key_ParsePackage_UI_StringChange_Key: [
    {
      key_ParsePackage_propertyName_Key: "P1"
      key_ParsePackage_NumStrChanges_Key: 5
    }
    {
      key_ParsePackage_propertyName_Key: "P2"
      key_ParsePackage_NumStrChanges_Key: 20
    }
  ]
})");
  deletePlist(&ui);
  FreePackages(caller, 1);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, LongTextsAreCutAtTheirFields) {
  // Longer than the fields that must be cut, yet short enough for the selector, which has to come
  // through whole.
  const std::string long600(600, 'x');
  auto entry = [&](const char *key) { return Key(key) + Str(long600); };
  namespace K = ParseTreeDictionary;
  // The dont-test entry has to be marked as compared as text. Read as a number it would come back
  // with an empty compareString, and the cut of that field would not be tested.
  const std::string text = Document(
      Key(K::kPackages) + "<array><dict>" + entry(K::kPackageName) + entry(K::kPackageNameUI) +
      Key(K::kPackageTests) + "<array><dict>" + entry(K::kTestName) + entry(K::kTestDescription) +
      entry(K::kTestSelector) + "</dict></array>" + Key(K::kPackageDevices) + "<array><dict>" +
      entry(K::kDeviceUICheckboxName) + entry(K::kDeviceCStr) + entry(K::kDeviceFormatStrResult) +
      entry(K::kDevicePropertyValueName1) + entry(K::kDevicePropertyValueName2) +
      "</dict></array>" + Key(K::kPackageDontTests) + "<array><dict>" +
      entry(K::kDontTestProperty) + Key(K::kDontTestCompareAsString) + "<true/>" +
      entry(K::kDontTestCompareString) + "</dict></array>" + Key(K::kPackageUIName) + "<dict>" +
      Key(K::kUIStringChanges) + "<array><dict>" + entry(K::kStringChangeProperty) +
      "</dict></array></dict></dict></array>");
  PlistNode *document = ReadText(text);
  ASSERT_NE(document, nullptr);
  TdfPackage *p = nullptr;
  u16 count = 0;
  Create_Parse_Output_FromDict_EFI(document, &p, &count, nullptr);
  deletePlist(&document);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(p->testCount, 1);
  ASSERT_EQ(p->deviceCount, 1);
  ASSERT_EQ(p->dontTestCount, 1);
  struct Case {
    const char *name;
    const char *field;
    size_t length;
  };
  // A length of 255 or 259 is what a field of 256 or 260 bytes holds beside its terminating zero.
  // The entries point into the records, so these may be freed only after the loop.
  const Case cases[] = {
      {"package name", p->name, 259},
      {"package label", p->uiName.label, 255},
      {"test name", p->tests[0].name, 255},
      {"test description", p->tests[0].description, 255},
      {"selector, which has room", p->tests[0].selector, 600},
      {"device check box name", p->devices[0].uiCheckboxName, 255},
      {"device cStr", p->devices[0].cStr, 255},
      {"device result", p->devices[0].formatStrResult, 255},
      {"device first value name", p->devices[0].propertyValueName1, 255},
      {"device second value name", p->devices[0].propertyValueName2, 255},
      {"dont-test property", p->dontTests[0].property, 255},
      {"dont-test text", p->dontTests[0].compareString, 255},
      {"string-change property", p->uiName.lists[0].property, 255},
  };
  // Comparing the whole text checks the contents and also that the cut text is terminated: without
  // a zero it would run on into the next field.
  for (const Case &c : cases) EXPECT_EQ(std::string(c.field), std::string(c.length, 'x')) << c.name;
  FreePackages(p, count);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, WhatIsNoParseTreeLeavesEveryOutputAlone) {
  namespace K = ParseTreeDictionary;
  struct Case {
    const char *name;
    std::string text;
  };
  // Three of these name a total of 9, which must not be delivered without a usable package array.
  // The last one holds the name of the packages key as a string inside an array, so a search that
  // took values for keys would be caught.
  const Case cases[] = {
      {"a bare dictionary is no document", "<dict>" + Key(K::kNumValidTests) + Int(9) +
                                               Key(K::kPackages) + "<array><dict></dict></array>" +
                                               "</dict>"},
      {"a document without the package array", Document(Key(K::kNumValidTests) + Int(9))},
      {"a package entry that is no array",
       Document(Key(K::kNumValidTests) + Int(9) + Key(K::kPackages) + Str("Memory"))},
      {"a document around an array",
       std::string(kPlistPrologueB) + "\n<array>" + Str(K::kPackages) + "</array>\n</plist>\n"},
  };
  for (const Case &c : cases) {
    PlistNode *tree = ReadText(c.text);
    ASSERT_NE(tree, nullptr) << c.name;
    TdfPackage *packages = nullptr;
    // The starting values 5 and 7 are neither 0 nor the document's 9, so a reader that clears its
    // outputs or sets them early is noticed.
    u16 count = 5;
    u32 total = 7;
    Create_Parse_Output_FromDict_EFI(tree, &packages, &count, &total);
    EXPECT_EQ(packages, nullptr) << c.name;
    EXPECT_EQ(count, 5) << c.name;
    EXPECT_EQ(total, 7u) << c.name;
    deletePlist(&tree);
  }
  TdfPackage *packages = nullptr;
  u16 count = 5;
  Create_Parse_Output_FromDict_EFI(nullptr, &packages, &count, nullptr);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, TheWriterGivesWholeTreesOrNoneWhateverCallFails) {
  TdfPackage *packages = HandBuiltPackages();
  // The hand-built records stay alive through the loop, so this count, not 0, is what each round
  // must return to.
  long records = LiveBlocks();
  bool completed = false;
  // Each round lets one more allocation succeed before the refusal. The first round without a
  // refusal has passed the last allocation, so each point of failure has been tried and the loop
  // ends. The upper limit only keeps a writer that never completes from looping for ever.
  for (long failAt = 0; !completed && failAt < 100000; ++failAt) {
    FailAfter(failAt);
    PlistNode *tree = ConvertParseToDict_EFI(packages, kHandBuiltCount, kHandBuiltTotal);
    completed = !AllocationRefused();
    FailAfter(-1);
    // A tree may be returned only if nothing was refused. A partial tree would look valid to a
    // caller and lose entries without notice.
    EXPECT_EQ(tree != nullptr, completed) << failAt;
    if (tree) {
      EXPECT_EQ(Dump(tree), kHandBuiltTree) << failAt;
      deletePlist(&tree);
    }
    // Stops at the first leak, because the blocks left over would make the later rounds fail as
    // well and hide which allocation was at fault.
    ASSERT_EQ(LiveBlocks(), records) << "failing block " << failAt;
  }
  EXPECT_TRUE(completed);
  FreePackages(packages, kHandBuiltCount);
  EXPECT_EQ(LiveBlocks(), 0);
}

// Every array the reader keeps agrees with its count: a part it had no room
// for has count 0.
void ExpectCountsAgree(const TdfPackage *packages, u16 count, long failAt) {
  for (u16 p = 0; p < count; ++p) {
    const TdfPackage &k = packages[p];
    // An array may be null only when its count is 0. The reverse is allowed: an array with count 0
    // is what a caller's devices look like when they could not grow.
    EXPECT_TRUE(k.devices || !k.deviceCount) << failAt;
    EXPECT_TRUE(k.tests || !k.testCount) << failAt;
    EXPECT_TRUE(k.dontTests || !k.dontTestCount) << failAt;
    for (u16 d = 0; d < k.deviceCount; ++d)
      EXPECT_TRUE(k.devices[d].validTests || !k.devices[d].validTestCount) << failAt;
    for (u16 t = 0; t < k.testCount; ++t)
      EXPECT_TRUE(k.tests[t].deviceGroups || !k.tests[t].deviceGroupCount) << failAt;
  }
}

TEST_F(ParseTreeDictionaryTest, TheReaderGoesOnWithoutThePartsItHasNoRoomFor) {
  PlistNode *document = HandBuiltDocument();
  // The document is read again in each round and must stay as it is, so its blocks form the level
  // to return to.
  long tree = LiveBlocks();
  bool completed = false;
  for (long failAt = 0; !completed && failAt < 1000; ++failAt) {
    TdfPackage *packages = nullptr;
    u16 count = 0;
    u32 total = 0;
    FailAfter(failAt);
    Create_Parse_Output_FromDict_EFI(document, &packages, &count, &total);
    completed = !AllocationRefused();
    FailAfter(-1);
    // The total is expected even when the very first block is refused, so it must not depend on
    // getting the package array.
    EXPECT_EQ(total, kHandBuiltTotal) << failAt;
    // The first block is the package array itself, without which there is nothing to fill. A
    // refusal later on costs a part inside a package, and the three packages are still reported.
    EXPECT_EQ(count, failAt == 0 ? 0 : kHandBuiltCount) << failAt;
    ExpectCountsAgree(packages, count, failAt);
    // The contents are compared in the complete round alone, since what is missing in the others
    // depends on the block refused; for those the agreement of counts and pointers is checked.
    if (completed) {
      EXPECT_EQ(DumpRecords(packages, count), kHandBuiltRecords);
    }
    FreePackages(packages, count);
    ASSERT_EQ(LiveBlocks(), tree) << "failing block " << failAt;
  }
  EXPECT_TRUE(completed);

  // Caller devices that cannot grow keep their array and count none.
  TdfPackage *caller = NewRecords<TdfPackage>(1);
  // Room for one device where the document has two, so the reader has to ask for a larger array
  // and is refused.
  caller->devices = NewRecords<TdfDevice>(1);
  caller->deviceCount = caller->deviceCapacity = 1;
  TdfDevice *before = caller->devices;
  u16 count = 1;
  FailAfter(0);
  Create_Parse_Output_FromDict_EFI(document, &caller, &count, nullptr);
  FailAfter(-1);
  EXPECT_EQ(caller->devices, before);
  EXPECT_EQ(caller->deviceCount, 0);
  // The capacity still tells how large the kept block is, so Room() covers its record when the
  // package is freed although the count is 0.
  EXPECT_EQ(caller->deviceCapacity, 1);
  EXPECT_STREQ(caller->name, "Memory");  // the rest is read on
  FreePackages(caller, 1);
  deletePlist(&document);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, LogLineWritersGiveTheirKeysAndTypes) {
  struct Case {
    const char *name;
    PlistNode *tree;
    std::string dump;
  };
  // Colours are passed in hexadecimal and dumped in decimal: 0x00123456 is 1193046. The format
  // type is 16 with a number and 8 with one text; a second text adds 64 to give 72, and a third
  // adds 512 to give 584. The date stamp value is written as passed, so 2 stays 2. A null text
  // keeps its key with an empty string.
  const Case cases[] = {
      {"a text", createStringDict_string("Memory passed", 1, 0x00FF0000),
       R"({
  LogLine_colorKey: 16711680
  LogLine_formatTypeKey: 0
  LogLine_shouldShowTimeDateStampKey: 1
  LogLine_formatStrKey: "Memory passed"
})"},
      {"a number", createStringDict_fmtstring_num("Loop %d", -3, 0, 0x000000FF),
       R"({
  LogLine_colorKey: 255
  LogLine_formatTypeKey: 16
  LogLine_shouldShowTimeDateStampKey: 0
  LogLine_formatStrKey: "Loop %d"
  LogLine_param1_numKey: -3
})"},
      {"one text", createStringDict_fmtstring_str1("Test %s", "Fan & <1>", 2, 0),
       R"({
  LogLine_colorKey: 0
  LogLine_formatTypeKey: 8
  LogLine_shouldShowTimeDateStampKey: 2
  LogLine_formatStrKey: "Test %s"
  LogLine_param1_strKey: "Fan & <1>"
})"},
      {"two texts", createStringDict_fmtstring_str1_str2("%s: %s", "Fan", "passed", 1, 0x00123456),
       R"({
  LogLine_colorKey: 1193046
  LogLine_formatTypeKey: 72
  LogLine_shouldShowTimeDateStampKey: 1
  LogLine_formatStrKey: "%s: %s"
  LogLine_param1_strKey: "Fan"
  LogLine_param2_strKey: "passed"
})"},
      {"three texts, an absent one empty",
       createStringDict_fmtstring_str1_str2_str3("%s %s %s", "a", nullptr, "c", 0, 0x00FFFFFF),
       R"({
  LogLine_colorKey: 16777215
  LogLine_formatTypeKey: 584
  LogLine_shouldShowTimeDateStampKey: 0
  LogLine_formatStrKey: "%s %s %s"
  LogLine_param1_strKey: "a"
  LogLine_param2_strKey: ""
  LogLine_param3_strKey: "c"
})"},
  };
  for (const Case &c : cases) {
    ASSERT_NE(c.tree, nullptr) << c.name;
    EXPECT_EQ(Dump(c.tree), c.dump) << c.name;
    // Dump prints the keys of a dictionary's children and not that of the root, so a stray key
    // here has to be checked separately.
    EXPECT_EQ(c.tree->key, nullptr) << c.name;
    // deletePlist takes the address of a pointer it may change, and the one in the const case
    // cannot be passed that way.
    PlistNode *tree = c.tree;
    deletePlist(&tree);
  }
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ParseTreeDictionaryTest, LogLineWritersGiveNoneWhenMemoryRunsOut) {
  bool completed = false;
  for (long failAt = 0; !completed && failAt < 1000; ++failAt) {
    FailAfter(failAt);
    // The writer with three texts builds the most entries of the log-line writers, so it has the
    // most places to fail.
    PlistNode *tree = createStringDict_fmtstring_str1_str2_str3("f", "a", "b", "c", 1, 2);
    completed = !AllocationRefused();
    FailAfter(-1);
    EXPECT_EQ(tree != nullptr, completed) << failAt;
    // Also reached with a null tree in the refused rounds, which deletePlist has to accept.
    deletePlist(&tree);
    ASSERT_EQ(LiveBlocks(), 0) << failAt;
  }
  EXPECT_TRUE(completed);
}

TEST_F(ParseTreeDictionaryTest, FixAmpersandLeavesOnlyTheAmpersand) {
  struct Case {
    const char *name;
    const char *text;
    const char *fixed;
  };
  // A decoded '&' is not looked at again together with what follows it: "&amp;amp;" becomes
  // "&amp;" and stays so. An entity without its semicolon is left as text.
  const Case cases[] = {
      {"one", "a&amp;b", "a&b"},
      {"two in a row", "&amp;&amp;", "&&"},
      {"decoded once", "&amp;amp;", "&amp;"},
      {"at the end", "Vendor&amp;", "Vendor&"},
      {"cut short", "x&amp", "x&amp"},
      {"other entities stay", "&lt;&gt;&", "&lt;&gt;&"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    // FixAmpersand changes the text in place, so each case is copied out of its string literal,
    // which must not be written to. A longer case must still fit the 32 bytes with its terminating
    // zero.
    char text[32];
    std::strcpy(text, c.text);
    FixAmpersand(text);
    EXPECT_STREQ(text, c.fixed) << c.name;
  }
  // Null has to be accepted; there is no result to compare, so returning is the whole check.
  FixAmpersand(nullptr);
}

}  // namespace
