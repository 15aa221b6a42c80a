/*
 * Node trees built by hand or read from text go through the plist writer, and the exact text,
 * length, status and surviving nodes are compared. A table of trees with their expected texts
 * drives one parameterized test; the tests after it cover round trips, buffer limits, nesting
 * depth, failing allocation, the console dump and the escaping and tag helpers. Trees are released
 * with deletePlist, and text from buildPListStr goes back through gCoreFunction. The memory host
 * is shared state: a test that swaps in the counting host puts the emulator host back before it
 * deletes its tree.
 */
#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

// Defined ahead of kGolden, whose expected texts are built from it during static initialization in
// this same order.
const std::string kHead = std::string(kPlistPrologueB) + "\n";

// A string child under a key, built the way callers do.
PlistNode *DictWith(const char *key, const char *value) {
  PlistNode *dict = create_root_dict_plist();
  // The value goes before the key here, the reverse of this helper's own parameters.
  addStringToDict(dict, value, key);
  return dict;
}

struct GoldenCase {
  const char *name;
  // A plain function pointer, so the table's lambdas can't capture. Each call builds a new tree
  // that the test must delete.
  PlistNode *(*make)();
  std::string text;
};

// The names become test name suffixes, so they must be unique and made of letters and digits.
const GoldenCase kGolden[] = {
    {"KeylessDictWithOneString", [] { return DictWith("Name", "Velto"); },
     kHead + "<dict>\n\t<key>Name</key>\n\t<string>Velto</string>\n</dict>\n</plist>\n"},
    {"EmptyDict", [] { return create_root_dict_plist(); }, kHead + "<dict></dict>\n</plist>\n"},
    {"EmptyArray", [] { return create_array_plist(""); }, kHead + "<array></array>\n</plist>\n"},
    {"FirstEntryAnEmptyArray",
     [] {
       PlistNode *dict = create_root_dict_plist();
       addArrayToDict(dict, create_array_plist(nullptr), "list");
       addIntToDict(dict, 3, "n");
       return dict;
     },
     kHead +
         "<dict>\n\t<key>list</key>\n\t<array></array>\n\t<key>n</key>\n\t<integer>3</integer>\n"
         "</dict>\n</plist>\n"},
    {"Escapes", [] { return DictWith("k&<>", "a & b < c > d &amp; e&"); },
     kHead + "<dict>\n\t<key>k&amp;&lt;&gt;</key>\n\t<string>a &amp; b &lt; c &gt; d &amp;amp; "
             "e&amp;</string>\n</dict>\n</plist>\n"},
    {"ReferenceTextsEscapedKeptOnesAsTheyStand",
     [] { return DictWith("&#38;k", "&#38; &#x3C; &#0; &#xD800; &#12 &#; &"); },
     kHead + "<dict>\n\t<key>&amp;#38;k</key>\n\t<string>&amp;#38; &amp;#x3C; &#0; &#xD800; &#12 "
             "&#; &amp;</string>\n</dict>\n</plist>\n"},
    {"NegativeInteger", [] { return create_integer_plist(-42, nullptr); },
     kHead + "<integer>-42</integer>\n</plist>\n"},
    {"RealDateAndBooleans",
     [] {
       PlistNode *array = create_array_plist(nullptr);
       // addDictToArray takes the ready-made real node as it is; the child need not be a dict.
       addDictToArray(array, create_realStr_plist("2.5", nullptr));
       addDateToArray(array, "2024-05-06T07:08:09Z");
       addBoolToArray(array, 1);
       addBoolToArray(array, 0);
       return array;
     },
     kHead +
         "<array>\n\t<real>2.5</real>\n\t<date>2024-05-06T07:08:09Z</date>\n\t<true/>\n\t<false/>\n"
         "</array>\n</plist>\n"},
    {"EmptyAndAbsentStrings",
     [] {
       PlistNode *array = create_array_plist(nullptr);
       addStringToArray(array, "");
       // A null string is written like an empty one, as an open and close tag with nothing
       // between.
       addStringToArray(array, nullptr);
       return array;
     },
     kHead + "<array>\n\t<string></string>\n\t<string></string>\n</array>\n</plist>\n"},
    {"DocumentRootGetsNoSecondDocument",
     [] {
       PlistNode *doc = createPlist();
       // The only child is both first and last, so both links are set. The tree already has its
       // document node, and the prologue must still come out once.
       doc->firstChild = doc->lastChild = create_root_dict_plist();
       return doc;
     },
     kHead + "<dict></dict>\n</plist>\n"},
    {"NestedIndentation",
     [] {
       // The key given at creation gives way to the one passed to addDictToDict: the expected text
       // has "outer" and no "inner".
       PlistNode *inner = create_dict_plist("inner");
       addBoolToDict(inner, 1, "deep");
       PlistNode *dict = create_root_dict_plist();
       addDictToDict(dict, inner, "outer");
       return dict;
     },
     kHead + "<dict>\n\t<key>outer</key>\n\t<dict>\n\t\t<key>deep</key>\n\t\t<true/>\n\t</dict>\n"
             "</dict>\n</plist>\n"},
};

class PlistGoldenTest : public PlistTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(PlistGoldenTest, WritesTheText) {
  PlistNode *tree = GetParam().make();
  EXPECT_EQ(WriteText(tree), GetParam().text);
  deletePlist(&tree);
}

INSTANTIATE_TEST_SUITE_P(Golden, PlistGoldenTest, ::testing::ValuesIn(kGolden),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlistTest, WritingNeverChangesTheNodes) {
  PlistNode *dict = DictWith("a&b", "x & y <z>");
  std::string first = WriteText(dict);
  EXPECT_STREQ(dict->firstChild->value, "x & y <z>");
  EXPECT_STREQ(dict->firstChild->key, "a&b");
  // Read back and write again: the same text, any number of times.
  std::string text = first;
  for (int round = 0; round < 3; ++round) {
    PlistNode *tree = ReadText(text);
    ASSERT_NE(tree, nullptr);
    // ReadText returns the document node, so the string lies one level deeper than in the
    // hand-built dict. If escaped text stayed in the nodes, each round would add another "amp;".
    EXPECT_STREQ(tree->firstChild->firstChild->value, "x & y <z>");
    text = WriteText(tree);
    deletePlist(&tree);
  }
  EXPECT_EQ(text, first);
  deletePlist(&dict);
}

TEST_F(PlistTest, KeptReferencesReadBackTheSameAfterWriting) {
  // Another tool's text with references the reader keeps as written.
  const std::string kept = "&#0; &#x110000; &#12<&#x;&#38";
  PlistNode *tree = ReadText(kHead +
                             "<array><string>&#0; &#x110000; &#12&lt;&#x;&#38</string>"
                             "<string>&#38;&#0;</string></array>");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Dump(tree), "doc([s\"" + kept + "\",s\"&&#0;\"])");
  std::string text = WriteText(tree);
  EXPECT_NE(text.find("<string>&#0; &#x110000; &#12&lt;&#x;&#38</string>"), std::string::npos);
  // The "&" decoded from "&#38;" now stands before "&#0;". It starts no reference itself, so it is
  // escaped while "&#0;" stays.
  EXPECT_NE(text.find("<string>&amp;&#0;</string>"), std::string::npos);
  PlistNode *back = ReadText(text);
  EXPECT_EQ(Dump(back), Dump(tree));
  EXPECT_EQ(WriteText(back), text);
  deletePlist(&back);
  deletePlist(&tree);
}

TEST_F(PlistTest, LongTextGrowsTheBuildBuffer) {
  PlistNode *array = create_array_plist(nullptr);
  const std::string value(1000, 'v');
  for (int i = 0; i < 400; ++i) addStringToArray(array, value.c_str());
  u32 length = 0;
  char *text = buildPListStr(array, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_GT(length, kPlistBuildCapacity);
  EXPECT_EQ(std::strlen(text), length);
  // "<array>\n" is 8 characters; each row is a tab, "<string>" (8), the value, "</string>" (9) and
  // a newline, 1019 in all; "</array>\n" and "</plist>\n" are 9 each. That makes 407,626 after the
  // head, terminator not counted.
  EXPECT_EQ(length, kHead.size() + 8 + 400 * (1 + 8 + 1000 + 9 + 1) + 9 + 9);
  PlistNode *back = ReadText(std::string(text, length));
  EXPECT_EQ(GetArrayCount(const_cast<PlistNode *>(RootOf(back))), 400u);
  deletePlist(&back);
  gCoreFunction->FreeMemory(text);
  deletePlist(&array);
}

TEST_F(PlistTest, CallerBufferStopsAfterTheLastWholeLine) {
  PlistNode *dict = DictWith("Name", "Velto");
  const std::string whole =
      kHead + "<dict>\n\t<key>Name</key>\n\t<string>Velto</string>\n</dict>\n</plist>\n";
  // One byte more than the text, for the terminator.
  std::vector<char> exact(whole.size() + 1, 'x');
  u32 length = 0;
  EXPECT_EQ(buildPListStr_buffer(exact.data(), u32(exact.size()), dict, &length), 0);
  EXPECT_EQ(std::string(exact.data()), whole);
  EXPECT_EQ(length, whole.size());

  std::vector<char> small(whole.size(), 'x');  // one byte short
  EXPECT_EQ(buildPListStr_buffer(small.data(), u32(small.size()), dict, &length),
            i32(kStatusBufferTooSmall));
  // The last line would fit but its terminator would not, so the whole line is dropped, and the
  // length reports what was written.
  const std::string cut = whole.substr(0, whole.size() - std::strlen("</plist>\n"));
  EXPECT_EQ(std::string(small.data()), cut);
  EXPECT_EQ(length, cut.size());
  EXPECT_EQ(small.back(), 'x');

  char none[1] = {'x'};
  // With size 0 not even a terminator may be stored.
  EXPECT_EQ(buildPListStr_buffer(none, 0, dict, &length), i32(kStatusBufferTooSmall));
  EXPECT_EQ(none[0], 'x');
  deletePlist(&dict);
}

TEST_F(PlistTest, GlobalBufferVariantWritesTheTextBuffer) {
  PlistNode *dict = DictWith("k", "v");
  u32 length = 0;
  EXPECT_EQ(buildPListStr_gBuffer(dict, &length), 0);
  EXPECT_EQ(std::string(g->textBuffer, length), WriteText(dict));
  deletePlist(&dict);
}

PlistNode *NestedArrays(int depth) {
  PlistNode *root = create_array_plist(nullptr);
  PlistNode *at = root;
  // addArrayToArray returns the added child, so each step goes one level down. Counting starts at
  // 1 because the root is the first array.
  for (int i = 1; i < depth; ++i) at = addArrayToArray(at, create_array_plist(nullptr));
  return root;
}

TEST_F(PlistTest, NestingDeeperThanTheIndentationIsRefused) {
  PlistNode *fits = NestedArrays(kPlistMaxIndent + 1);  // innermost at level 255
  u32 length = 0;
  char *text = buildPListStr(fits, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find(std::string(kPlistMaxIndent, '\t') + "<array></array>\n"),
            std::string::npos);
  gCoreFunction->FreeMemory(text);
  deletePlist(&fits);

  // One array more puts the innermost at level 256, past the last level that can be indented.
  PlistNode *deep = NestedArrays(kPlistMaxIndent + 2);
  EXPECT_EQ(buildPListStr(deep, &length), nullptr);
  EXPECT_EQ(length, 0u);
  // A megabyte is far more than this text needs, so the status below comes from the depth and not
  // from lack of room.
  std::vector<char> buffer(1 << 20);
  EXPECT_EQ(buildPListStr_buffer(buffer.data(), u32(buffer.size()), deep, &length),
            i32(kStatusBufferTooSmall));
  deletePlist(&deep);
}

TEST_F(PlistTest, GrowthFailureGivesNoText) {
  PlistNode *array = create_array_plist(nullptr);
  const std::string value(1000, 'v');
  for (int i = 0; i < 400; ++i) addStringToArray(array, value.c_str());
  // A stale value, to show that failure resets the length to 0.
  u32 length = 7;
  UseCountingHost(1);  // the first buffer, not its growth
  EXPECT_EQ(buildPListStr(array, &length), nullptr);
  EXPECT_EQ(length, 0u);
  // The first buffer must be freed when its growth fails.
  EXPECT_EQ(LiveBlocks(), 0);
  UseCountingHost(0);
  EXPECT_EQ(buildPListStr(array, &length), nullptr);
  // The array was allocated under the emulator host, so that host returns before the array is
  // deleted.
  testing_support::UseEmulatorHost();
  deletePlist(&array);
}

TEST_F(PlistTest, BuildersLeaveTheTreeUnchangedWhenMemoryRunsOut) {
  PlistNode *dict = DictWith("a", "1");
  // Adding takes three allocations. With 0, 1 or 2 allowed, a later one fails, and those already
  // made must be released.
  for (int left = 0; left < 3; ++left) {
    UseCountingHost(left);  // fail the node, its key or its value
    EXPECT_EQ(addStringToDict(dict, "2", "b"), nullptr) << left;
    EXPECT_EQ(LiveBlocks(), 0) << left;
  }
  UseCountingHost(0);
  // The key "a" exists, so this would replace its value; on failure the old "1" must remain.
  EXPECT_EQ(addStringToDict(dict, "a longer text", "a"), nullptr);
  EXPECT_EQ(addDictToDict(dict, nullptr, "c"), nullptr);
  EXPECT_EQ(createPlist(), nullptr);
  testing_support::UseEmulatorHost();
  EXPECT_EQ(Dump(dict), "{\"a\"=s\"1\"}");
  EXPECT_EQ(dict->childCount, 1u);
  deletePlist(&dict);
}

TEST_F(PlistTest, DebugDumpPrintsKeysInBrackets) {
  PlistNode *dict = DictWith("Name", "Velto & co");
  ShowPlistTree(dict);
  std::vector<std::string> lines = testing_support::ConsoleLines();
  // Stepping back four lines from the end is valid only if there are that many. Earlier console
  // output is ignored.
  ASSERT_GE(lines.size(), 4u);
  std::vector<std::string> tail(lines.end() - 4, lines.end());
  // Outside a build the level is -2: the dump's first lines stand at -1.
  EXPECT_EQ(tail, (std::vector<std::string>{"<dict>", "<key>[Name]</key>",
                                            "<string>Velto & co</string>", "</dict>"}));
  deletePlist(&dict);
}

TEST_F(PlistTest, AddAmpersandEscapesInPlaceWithinItsField) {
  char text[24] = "a&b<c>";
  EXPECT_EQ(AddAmpersand(text, sizeof text), 0);
  EXPECT_STREQ(text, "a&amp;b&lt;c&gt;");
  char tight[8] = "x&y";  // "x&amp;y" needs all 8 bytes
  // The result has 7 characters plus the terminator. With 7 bytes the call refuses before changing
  // anything.
  EXPECT_EQ(AddAmpersand(tight, 7), i32(kStatusBufferTooSmall));
  EXPECT_STREQ(tight, "x&y");
  EXPECT_EQ(AddAmpersand(tight, sizeof tight), 0);
  EXPECT_STREQ(tight, "x&amp;y");
  // A reader would decode "&#38;" and "&#x3C;", so their ampersands are escaped to keep the
  // literal text. It leaves "&#0;" and "&#12" as written, so these pass unchanged.
  char references[40] = "&#38;&#0;<&#12&#x3C;";
  EXPECT_EQ(AddAmpersand(references, sizeof references), 0);
  EXPECT_STREQ(references, "&amp;#38;&#0;&lt;&#12&amp;#x3C;");
}

TEST_F(PlistTest, TagPairsByKind) {
  char start[256], end[256];
  getStartEndplist(kPlistDate, start, end);
  EXPECT_STREQ(start, "<date>");
  EXPECT_STREQ(end, "</date>");
  getStartEndplist(kPlistDocument, start, end);
  EXPECT_EQ(std::string(start), kPlistPrologueB);
  EXPECT_STREQ(end, "</plist>");
  // A boolean is written as the single tag "<true/>", so it has no pair and both texts are empty.
  getStartEndplist(kPlistTrue, start, end);
  EXPECT_STREQ(start, "");
  EXPECT_STREQ(end, "");
}

}  // namespace
