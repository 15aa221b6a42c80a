// Reading a property-list text held in memory into a tree.
#include "HostExchange.h"
#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

TEST_F(PlistTest, ATextInMemoryReadsAsItsTreeUpToItsLength) {
  struct Case {
    const char *name;
    std::string text;
    u32 length;        // 0: the whole text
    const char *dump;  // null: no tree
  } const cases[] = {
      {"a document",
       std::string(kPlistPrologueA) +
           "\n<dict><key>LoopCount</key><integer>2</integer></dict></plist>",
       0, "doc({\"LoopCount\"=i\"2\"})"},
      {"a bare dictionary", "<dict><key>GatewayRestart</key><true/></dict>", 0,
       "{\"GatewayRestart\"=T}"},
      {"an empty text", "", 0, nullptr},
      {"cut inside its dictionary", "<dict><key>GatewayRestart</key><true/></dict>", 20, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PlistNode *tree = reinterpret_cast<PlistNode *>(1);
    ExtractDictFromResponse_EFI(c.text.c_str(), c.length ? c.length : u32(c.text.size()), &tree);
    if (!c.dump) {
      EXPECT_EQ(tree, nullptr);
      continue;
    }
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Dump(tree), c.dump);
    deletePlist(&tree);
  }
}

}  // namespace
