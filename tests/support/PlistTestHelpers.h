// Helpers shared by the property-list tests: reading and writing texts, a
// compact tree dump for table tests, and the canonical JSON form of a value
// that the interoperation script speaks too.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "PropertyList.h"
#include "ToolTestSupport.h"

namespace plist_test {

using Json = nlohmann::json;

// Boots a small machine (console journal, virtual clock) and a state record.
class PlistTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Milliseconds of virtual time since SetUp.
  u64 ElapsedMillis() const;
  // Console lines since SetUp that report an unreadable text.
  int UnrecognisedMessages() const;

 private:
  u64 startMillis_ = 0;
};

// A tree read at the top from text (its bytes, not up to a NUL); null when none.
PlistNode *ReadText(const std::string &text);
// The writer's text of root; fails the test when the writer gives none.
std::string WriteText(PlistNode *root);

// Compact dump: doc(...) {"key"=...} [...] s"text" i"1" r"1.5" d"..." T F;
// a missing value text shows as s- (and so on).
std::string Dump(const PlistNode *node);

// Canonical form of a value node: ["dict", [[key, v]...]], ["array", [v...]],
// ["string"|"integer"|"real"|"date", text], ["true"], ["false"].
Json Canonical(const PlistNode *node);
// A keyless tree with the builders from a canonical value.
PlistNode *BuildFromCanonical(const Json &value);

// Points gCoreFunction at a copy of the emulator's table whose allocator
// counts live blocks and fails once failAfter more blocks have been given
// (-1: never). Restore with testing_support::UseEmulatorHost().
void UseCountingHost(long failAfter = -1);
// Lets failAfter more blocks be given from now, then refuses every one (-1: never).
void FailAfter(long failAfter);
// A block has been refused since the last FailAfter or UseCountingHost.
bool AllocationRefused();
// Blocks allocated and not yet freed since UseCountingHost.
long LiveBlocks();

// The root of a read tree: the document's child, or the node itself.
const PlistNode *RootOf(const PlistNode *tree);

// The interoperation script, and plistlib's reading of a file in its
// canonical form (discarded when the script gives none; a failed run also
// fails the test).
extern const std::string kInteropScript;
Json PlistlibLoad(const std::string &path);

}  // namespace plist_test
