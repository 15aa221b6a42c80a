/*
 * Helps property-list tests build, compare and account for node trees. ReadText and WriteText go
 * through the tool's own parser and writer, Dump renders a tree as a compact string, and Canonical
 * and BuildFromCanonical convert between trees and JSON of the form [kind, content].
 * UseCountingHost points gCoreFunction at a table whose allocations are counted and can be made to
 * fail.
 */
#include "PlistTestHelpers.h"

namespace plist_test {

void PlistTest::SetUp() {
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), options);
  testing_support::NewToolState();
  // Taken last, so the time spent booting is not part of ElapsedMillis.
  startMillis_ = emu::State().virtualMillis;
}

void PlistTest::TearDown() { testing_support::FreeToolState(); }

u64 PlistTest::ElapsedMillis() const { return emu::State().virtualMillis - startMillis_; }

int PlistTest::UnrecognisedMessages() const {
  int count = 0;
  for (const std::string &line : testing_support::ConsoleLines())
    if (line.rfind("Error: don't recognize plist structure: ", 0) == 0) ++count;
  return count;
}

PlistNode *ReadText(const std::string &text) {
  SetPlistStream(text.data(), u32(text.size()));
  char *cursor = const_cast<char *>(text.data());
  return createPlistFromStream(nullptr, &cursor, 0);
}

std::string WriteText(PlistNode *root) {
  u32 length = 0;
  char *text = buildPListStr(root, &length);
  EXPECT_NE(text, nullptr);
  // EXPECT_NE records the failure but does not stop, so null has to be turned away before the
  // string is built.
  if (!text) return {};
  std::string result(text, length);
  // Equal lengths show that the terminator follows the text directly and that no zero byte lies
  // inside it.
  EXPECT_EQ(std::strlen(text), length);
  gCoreFunction->FreeMemory(text);
  return result;
}

namespace {

std::string Quoted(const char *text) { return std::string("\"") + text + "\""; }

std::string DumpList(const PlistNode *child) {
  std::string out;
  for (; child; child = child->nextSibling) {
    if (!out.empty()) out += ",";
    out += Dump(child);
  }
  return out;
}

const char *KindName(u32 type) {
  switch (type) {
    case kPlistDict:
      return "dict";
    case kPlistArray:
      return "array";
    case kPlistString:
      return "string";
    case kPlistInteger:
      return "integer";
    case kPlistReal:
      return "real";
    case kPlistDate:
      return "date";
    case kPlistTrue:
      return "true";
    case kPlistFalse:
      return "false";
    default:
      return "?";
  }
}

}  // namespace

std::string Dump(const PlistNode *node) {
  if (!node) return "null";
  std::string out = node->key ? Quoted(node->key) + "=" : "";
  switch (node->type) {
    case kPlistDocument:
      return out + "doc(" + DumpList(node->firstChild) + ")";
    case kPlistDict:
      return out + "{" + DumpList(node->firstChild) + "}";
    case kPlistArray:
      return out + "[" + DumpList(node->firstChild) + "]";
    case kPlistTrue:
      return out + "T";
    case kPlistFalse:
      return out + "F";
    default:
      break;
  }
  // Other kinds show their first letter, then the quoted value or - for none: a dict holding
  // integer 5 under a dumps as {"a"=i"5"}.
  out += KindName(node->type)[0];
  return out + (node->value ? Quoted(node->value) : std::string("-"));
}

// node must not be null. A document node has no kind of its own and comes out as "?", so pass the
// tree through RootOf first.
Json Canonical(const PlistNode *node) {
  std::string kind = KindName(node->type);
  if (node->type == kPlistDict) {
    // Pairs in an array, not a JSON object, keep the order of entries and any repeated keys:
    // ["dict", [["a", ["integer", "5"]]]].
    Json entries = Json::array();
    for (const PlistNode *c = node->firstChild; c; c = c->nextSibling)
      entries.push_back({c->key ? c->key : "<no key>", Canonical(c)});
    return {kind, entries};
  }
  if (node->type == kPlistArray) {
    Json elements = Json::array();
    for (const PlistNode *c = node->firstChild; c; c = c->nextSibling)
      elements.push_back(Canonical(c));
    return {kind, elements};
  }
  // Json::array is spelled out because plain braces around a single value may give the bare
  // string.
  if (node->type == kPlistTrue || node->type == kPlistFalse) return Json::array({kind});
  return {kind, node->value ? node->value : "<no value>"};
}

PlistNode *BuildFromCanonical(const Json &value) {
  const std::string kind = value.at(0);
  if (kind == "dict") {
    PlistNode *dict = create_root_dict_plist();
    for (const Json &entry : value.at(1)) {
      const std::string key = entry.at(0);
      addDictToDict(dict, BuildFromCanonical(entry.at(1)), key.c_str());
    }
    return dict;
  }
  if (kind == "array") {
    PlistNode *array = create_array_plist(nullptr);
    for (const Json &element : value.at(1)) addDictToArray(array, BuildFromCanonical(element));
    return array;
  }
  // Booleans have no second element, so they are handled before value.at(1), which would throw for
  // them.
  if (kind == "true" || kind == "false") return create_bool_plist(kind == "true", nullptr);
  const std::string text = value.at(1);
  if (kind == "string") return create_string_plist(text.c_str(), nullptr);
  if (kind == "integer") return create_integerStr_plist(text.c_str(), nullptr);
  if (kind == "real") return create_realStr_plist(text.c_str(), nullptr);
  if (kind == "date") return create_date_plist(text.c_str(), nullptr);
  ADD_FAILURE() << "unknown kind " << kind;
  return nullptr;
}

namespace {
HostServiceTable sCountingTable;
long sLiveBlocks;
long sAllocationsLeft;  // -1: never fail
bool sRefused;          // a block has been refused since the last FailAfter

void *CountingAllocate(u64 size) {
  // After FailAfter(2) two allocations pass, and the third and later ones are refused. At -1
  // neither test applies, so the count never runs down.
  if (sAllocationsLeft == 0) {
    sRefused = true;
    return nullptr;
  }
  if (sAllocationsLeft > 0) --sAllocationsLeft;
  void *block = emu::ServiceTable()->AllocateMemory(size);
  if (block) ++sLiveBlocks;
  return block;
}

void CountingFree(void *block) {
  // Freeing null is not counted, as no block was counted for it.
  if (block) --sLiveBlocks;
  emu::ServiceTable()->FreeMemory(block);
}
}  // namespace

void UseCountingHost(long failAfter) {
  // The table starts as a copy, so every other service still reaches the emulator. Install it
  // before making the blocks to be counted: freeing an older block would take LiveBlocks below its
  // true number.
  sCountingTable = *emu::ServiceTable();
  sCountingTable.AllocateMemory = CountingAllocate;
  sCountingTable.FreeMemory = CountingFree;
  sLiveBlocks = 0;
  FailAfter(failAfter);
  gCoreFunction = &sCountingTable;
}

// Can be called again in mid-test to set a new limit; LiveBlocks carries on from where it was.
void FailAfter(long failAfter) {
  sAllocationsLeft = failAfter;
  sRefused = false;
}

bool AllocationRefused() { return sRefused; }

long LiveBlocks() { return sLiveBlocks; }

const PlistNode *RootOf(const PlistNode *tree) {
  return tree && tree->type == kPlistDocument ? tree->firstChild : tree;
}

const std::string kInteropScript =
    std::string(VEK_SOURCE_DIR) + "/tests/common/propertylists/plist_interop.py";

Json PlistlibLoad(const std::string &path) {
  std::string output =
      testing_support::RunCommand("python3 '" + kInteropScript + "' load '" + path + "'");
  // Output that is not JSON, such as that of a failed script, gives a discarded value instead of
  // an exception.
  return Json::parse(output, nullptr, false);
}

}  // namespace plist_test
