/*
 * Builds property list trees in memory, looks values up in them and releases them, without reading
 * any file. The creators make single nodes, the add functions link them under a dictionary or
 * array, and the getters search the children of one node. Most checks compare Dump, a compact text
 * in which i, s, d and r mark the kind of a value and T and F are booleans. Tests of memory use
 * switch to the counting host before they create a node and go back to the emulator host at the
 * end. A tree is released through its root, which frees everything linked below it.
 */
#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

TEST_F(PlistTest, ReplaceByKeyUpdatesTheFirstChildOfTheSameKind) {
  PlistNode *dict = create_root_dict_plist();
  PlistNode *first = addIntToDict(dict, 7, "n");
  // The same key and kind change the node in place: the call returns the node made for 7, and the
  // dictionary still has one child.
  EXPECT_EQ(addIntToDict(dict, -123456, "n"), first);
  EXPECT_EQ(Dump(dict), "{\"n\"=i\"-123456\"}");
  EXPECT_EQ(dict->childCount, 1u);

  // Another kind under the key appends a second child; the first match wins.
  addStringToDict(dict, "text", "n");
  EXPECT_EQ(Dump(dict), "{\"n\"=i\"-123456\",\"n\"=s\"text\"}");
  char out[32] = "unchanged";
  // Lookup by key stops at the first "n", the integer, and hands out its digits as text. The
  // string added later under the same key is not reached.
  EXPECT_EQ(GetKeyValue_String(dict, "n", out, sizeof out), 1);
  EXPECT_STREQ(out, "-123456");

  addBoolToDict(dict, 1, "b");
  addBoolToDict(dict, 0, "b");
  addBoolToDict(dict, 1, "n");  // the first "n" is an integer: appended
  EXPECT_EQ(Dump(dict), "{\"n\"=i\"-123456\",\"n\"=s\"text\",\"b\"=F,\"n\"=T}");
  EXPECT_EQ(dict->childCount, 4u);

  addDateToDict(dict, "2020-01-01T00:00:00Z", "d");
  addDateToDict(dict, "2021-02-02T00:00:00Z", "d");
  // The second child under "n" is a string, yet it is not updated: only the first child with the
  // key is considered, and when its kind differs a new child goes to the end.
  addStringToDict(dict, "a much longer text than before", "n");  // first "n" is not a string
  EXPECT_EQ(Dump(dict),
            "{\"n\"=i\"-123456\",\"n\"=s\"text\",\"b\"=F,\"n\"=T,\"d\"=d\"2021-02-02T00:00:00Z\","
            "\"n\"=s\"a much longer text than before\"}");
  deletePlist(&dict);
}

// The text goes from 5 characters to 28 and then to 4 within the same node, so the stored text
// must not be bound to the size of the first one. childCount staying at 1 shows that nothing was
// appended.
TEST_F(PlistTest, StringReplaceGrowsAndShrinksTheText) {
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "short", "s");
  addStringToDict(dict, "a text longer than the first", "s");
  EXPECT_STREQ(dict->firstChild->value, "a text longer than the first");
  addStringToDict(dict, "tiny", "s");
  EXPECT_STREQ(dict->firstChild->value, "tiny");
  EXPECT_EQ(dict->childCount, 1u);
  deletePlist(&dict);
}

TEST_F(PlistTest, QuoteEntityIsDecodedWhenANodeIsCreated) {
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "say &quot;hi&quot;", "q");
  EXPECT_STREQ(dict->firstChild->value, "say \"hi\"");
  addStringToDict(dict, "again &quot;", "q");  // an update stores the text unchanged
  EXPECT_STREQ(dict->firstChild->value, "again &quot;");
  // Only the complete entity, with its semicolon, becomes a quote. The second one has no semicolon
  // and stays as written.
  PlistNode *date = create_date_plist("&quot;&quot", nullptr);
  EXPECT_STREQ(date->value, "\"&quot");
  char decoded[16];
  // decoded is not initialised, so the comparison below holds only if ConvertQuote writes the
  // terminator for an empty input too.
  ConvertQuote("", decoded);
  EXPECT_STREQ(decoded, "");
  deletePlist(&date);
  deletePlist(&dict);
}

TEST_F(PlistTest, CreatorsAndTheirKeys) {
  // The dictionary and array creators take an empty key as no key, while the string and boolean
  // creators keep it, shown as "" before the equals sign. A null key means no key. A null string
  // value dumps as s-, which differs from the empty text s"". The integer row writes the smallest
  // int as -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct Case {
    PlistNode *node;
    const char *dump;
  } cases[] = {
      {create_dict_plist(""), "{}"},
      {create_dict_plist("d"), "\"d\"={}"},
      {create_array_plist(""), "[]"},
      {create_array_plist(nullptr), "[]"},
      {create_string_plist("v", ""), "\"\"=s\"v\""},
      {create_string_plist(nullptr, "k"), "\"k\"=s-"},
      {create_integer_plist(-2147483647 - 1, nullptr), "i\"-2147483648\""},
      {create_integerStr_plist("12", "k"), "\"k\"=i\"12\""},
      {create_realStr_plist("1.25", nullptr), "r\"1.25\""},
      {create_bool_plist(5, ""), "\"\"=T"},
      {create_bool_plist(0, nullptr), "F"},
      {createPlist(), "doc()"},
  };
  // The loop variable is a reference so that deletePlist clears the pointer in the table itself.
  // The nodes are not linked to each other, so each one is released on its own.
  for (Case &c : cases) {
    EXPECT_EQ(Dump(c.node), c.dump);
    deletePlist(&c.node);
  }
}

TEST_F(PlistTest, ArrayAppendsKeepOrderAndCount) {
  PlistNode *array = create_array_plist(nullptr);
  addIntToArray(array, 1);
  addBoolToArray(array, 1);
  addStringToArray(array, "s");
  addDateToArray(array, "d");
  // The new containers belong to the array once added; the single deletePlist below releases them
  // with it.
  addDictToArray(array, create_root_dict_plist());
  addArrayToArray(array, create_array_plist(nullptr));
  EXPECT_EQ(Dump(array), "[i\"1\",T,s\"s\",d\"d\",{},[]]");
  EXPECT_EQ(array->childCount, 6u);
  EXPECT_EQ(GetArrayCount(array), 6u);
  deletePlist(&array);
}

TEST_F(PlistTest, LookupsAndTypedAccessors) {
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "a long string value", "s");
  addIntToDict(dict, 300, "n");
  addBoolToDict(dict, 1, "t");
  addBoolToDict(dict, 0, "f");
  PlistNode *sub = addDictToDict(dict, create_root_dict_plist(), "sub");
  addArrayToDict(dict, create_array_plist(nullptr), "list");

  char text[8] = "unset";
  EXPECT_EQ(GetKeyValue_String(dict, "s", text, sizeof text), 1);
  EXPECT_STREQ(text, "a long ");  // cut to the field
  // The getters for text do not insist on the kind in their name: the date getter reads a boolean
  // as "TRUE". A container has no text and gives 0.
  EXPECT_EQ(GetKeyValue_Date(dict, "t", text, sizeof text), 1);
  EXPECT_STREQ(text, "TRUE");
  EXPECT_EQ(GetKeyValue_String(dict, "f", text, sizeof text), 1);
  EXPECT_STREQ(text, "FALSE");
  EXPECT_EQ(GetKeyValue_String(dict, "sub", text, sizeof text), 0);
  EXPECT_EQ(GetKeyValue_String(dict, "missing", text, sizeof text), 0);
  // Both failed lookups left the buffer alone, so it still holds the text of the boolean "f".
  EXPECT_STREQ(text, "FALSE");

  i32 i = -1;
  u32 u32v = 0;
  u16 u16v = 0;
  u8 u8v = 0;
  EXPECT_EQ(GetKeyValue_int(dict, "n", &i), 1);
  EXPECT_EQ(i, 300);
  // 300 is 256 + 44, so only 44 fits in the byte. The result is still 1: the loss of the high bits
  // is not reported to the caller.
  EXPECT_EQ(GetKeyValue_UInt8(dict, "n", &u8v), 1);
  EXPECT_EQ(u8v, 44);  // low 8 bits
  EXPECT_EQ(GetKeyValue_UInt16(dict, "t", &u16v), 1);
  EXPECT_EQ(u16v, 1);
  EXPECT_EQ(GetKeyValue_UInt32(dict, "f", &u32v), 1);
  EXPECT_EQ(u32v, 0u);
  EXPECT_EQ(GetKeyValue_int(dict, "list", &i), 0);
  EXPECT_EQ(i, 300);

  // 9 is neither of the two answers, so a 0 or 1 afterwards shows that the getter wrote the flag.
  u8 flag = 9;
  EXPECT_EQ(GetKeyValue_Boolean(dict, "s", &flag), 1);  // a string child reads as false
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(GetKeyValue_Boolean(dict, "t", &flag), 1);
  EXPECT_EQ(flag, 1);

  // The node pointer is written even when the result is 0: a child of the wrong kind is still
  // handed out, and a missing key gives null. Callers have to test the result, not the pointer.
  PlistNode *node = nullptr;
  EXPECT_EQ(GetKeyValue_Dict(dict, "sub", &node), 1);
  EXPECT_EQ(node, sub);
  EXPECT_EQ(GetKeyValue_Dict(dict, "list", &node), 0);
  EXPECT_EQ(node, dict->lastChild);  // the child, though of another kind
  EXPECT_EQ(GetKeyValue_Array(dict, "list", &node), 1);
  EXPECT_EQ(GetKeyValue_Array(dict, "missing", &node), 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(GetKeyValueNode(dict, "sub", &node), 0);
  EXPECT_EQ(node, sub);  // the match, though it has no value text
  EXPECT_EQ(GetKeyNode(dict, nullptr, &node), 0);
  EXPECT_EQ(GetKeyNode(nullptr, "s", &node), 0);
  deletePlist(&dict);
}

// The search runs the other way round from a normal lookup: a child matches when its key occurs
// inside the given text. An empty key occurs in every text, so the "" child would always win if it
// were not passed over.
TEST_F(PlistTest, SubKeyLookupPassesOverEmptyAndAbsentKeys) {
  PlistNode *dict = create_root_dict_plist();
  addDictToDict(dict, create_root_dict_plist(), "");
  addDictToArray(dict, create_root_dict_plist());  // keyless child
  addStringToDict(dict, "x", "DIMM");
  addDictToDict(dict, create_root_dict_plist(), "Bank0");
  PlistNode *node = nullptr;
  // The text contains both "DIMM" and "Bank0"; the order of the children decides, not the position
  // in the text. "DIMM" was added first but is a string, hence 0 with the node set.
  EXPECT_EQ(GetKeyValueSubKey_Dict(dict, "ChannelA-DIMM0/Bank0", &node), 0);
  EXPECT_STREQ(node->key, "DIMM");  // the first key inside the text, a string
  EXPECT_EQ(GetKeyValueSubKey_Dict(dict, "Bank0 only", &node), 1);
  EXPECT_STREQ(node->key, "Bank0");
  EXPECT_EQ(GetKeyNodeSubKey(dict, "nothing here", &node), 0);
  EXPECT_EQ(node, nullptr);
  deletePlist(&dict);
}

TEST_F(PlistTest, ArraysByPosition) {
  PlistNode *array = create_array_plist(nullptr);
  addStringToArray(array, "first");
  addDictToArray(array, create_root_dict_plist());
  addStringToArray(array, "512");
  addBoolToArray(array, 1);
  PlistNode *node = nullptr;
  EXPECT_EQ(GetArray_Dict(array, 1, &node), 1);
  EXPECT_EQ(node->type, kPlistDict);
  // Positions count from 0, so 4 is one past the last of the four elements. It gives 0 and clears
  // the node pointer.
  EXPECT_EQ(GetArray_Dict(array, 4, &node), 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(GetArrayValueNode(array, 1, &node), 0);
  EXPECT_EQ(GetArrayNode(array, 3, &node), 1);
  u16 value = 0;
  EXPECT_EQ(GetArrayValue_UInt16(array, 2, &value), 1);
  EXPECT_EQ(value, 512);
  // A boolean element is not converted here, unlike in GetKeyValue_UInt16, where a true child
  // gives 1.
  EXPECT_EQ(GetArrayValue_UInt16(array, 3, &value), 0);
  // The answer is the position counted from 1, so that 0 can mean absent: "512" at index 2 gives
  // 3. The whole text has to match, so "firs" is not found.
  EXPECT_EQ(IsStringValueInArray("512", array), 3);
  EXPECT_EQ(IsStringValueInArray("first", array), 1);
  EXPECT_EQ(IsStringValueInArray("firs", array), 0);
  PlistNode *empty = create_array_plist(nullptr);
  EXPECT_EQ(IsStringValueInArray("first", empty), 0);
  EXPECT_EQ(GetArrayCount(empty), 0u);
  deletePlist(&empty);
  deletePlist(&array);
}

TEST_F(PlistTest, DictionaryWalk) {
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "one", "a");
  addBoolToDict(dict, 1, "b");
  addDictToDict(dict, create_root_dict_plist(), "c");
  EXPECT_EQ(GetDict_GetNumberOfChildren(dict), 3u);
  char key[4], value[8];
  PlistNode *cursor = nullptr;
  std::vector<std::string> seen;
  // The cursor is both the node to go on from and the place for the next one. A container such as
  // "c" counts as found with an empty value, so the loop must test the result and not the text.
  for (u8 found = GetDict_FirstKeyValue(dict, &cursor, key, sizeof key, value, sizeof value); found;
       found = GetDict_NextKeyValue(cursor, &cursor, key, sizeof key, value, sizeof value))
    seen.push_back(std::string(key) + "=" + value);
  EXPECT_EQ(seen, (std::vector<std::string>{"a=one", "b=TRUE", "c="}));
  PlistNode *empty = create_root_dict_plist();
  EXPECT_EQ(GetDict_FirstKeyValue(empty, &cursor, key, sizeof key, value, sizeof value), 0);
  EXPECT_EQ(GetDict_FirstKeyValue(nullptr, &cursor, key, sizeof key, value, sizeof value), 0);
  EXPECT_EQ(GetDict_GetNumberOfChildren(nullptr), 0u);
  deletePlist(&empty);
  deletePlist(&dict);
}

TEST_F(PlistTest, ReleaseFreesEveryBlock) {
  UseCountingHost();
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "v", "k");
  PlistNode *child = create_dict_plist("old key");
  addDictToDict(dict, child, "new key");  // the old key is released
  EXPECT_STREQ(child->key, "new key");
  PlistNode *array = create_array_plist("list");
  addArrayToDict(dict, array, "renamed");
  addIntToArray(array, 1);
  addKeyStr(child, "again");
  addValueStr(array->firstChild, "2");
  // Replaced texts must be gone by now: "old key", "new key", "list" and the first value "1". If
  // they were kept, the count would be 14.
  EXPECT_EQ(LiveBlocks(), 10);  // 5 nodes, 3 keys, 2 values
  deletePlist(&dict);
  EXPECT_EQ(dict, nullptr);
  EXPECT_EQ(LiveBlocks(), 0);

  // A node with later siblings takes them along.
  PlistNode *first = create_string_plist("a", "x");
  first->nextSibling = create_string_plist("b", "y");
  first->nextSibling->nextSibling = create_root_dict_plist();
  deletePlist(&first);
  EXPECT_EQ(LiveBlocks(), 0);
  testing_support::UseEmulatorHost();
}

TEST_F(PlistTest, ReleaseOfADeepAndWideTreeUsesNoStack) {
  UseCountingHost();
  PlistNode *root = create_array_plist(nullptr);
  PlistNode *at = root;
  // Each new array becomes the parent of the next, which makes a chain 200000 levels deep. The
  // next loop then gives the root 200000 more children, so a release that called itself per level
  // or per sibling would use up the stack.
  for (int i = 0; i < 200000; ++i) at = addArrayToArray(at, create_array_plist(nullptr));
  for (int i = 0; i < 200000; ++i) addIntToArray(root, i);
  deletePlist(&root);
  EXPECT_EQ(LiveBlocks(), 0);
  testing_support::UseEmulatorHost();
}

TEST_F(PlistTest, ReadTreesAreReleasedWhole) {
  UseCountingHost();
  const std::string text =
      std::string(kPlistPrologueB) +
      "\n<dict><key>a</key><array><string>x</string><dict><key>b</key><true/></dict>"
      "</array><key>c</key><integer>1</integer></dict>";
  PlistNode *tree = ReadText(text);
  ASSERT_NE(tree, nullptr);
  deletePlist(&tree);
  EXPECT_EQ(LiveBlocks(), 0);
  // A read that fails half-way leaves nothing behind either.
  EXPECT_EQ(ReadText(text.substr(0, text.size() - 7)), nullptr);
  EXPECT_EQ(LiveBlocks(), 0);
  // Counted as above, the tree needs at least 12 blocks: 7 nodes, 3 keys and 2 value texts. With
  // left from 0 to 11 each read has to give no tree and free what it had already taken.
  for (int left = 0; left < 12; ++left) {
    UseCountingHost(left);
    PlistNode *partial = ReadText(text);
    EXPECT_EQ(partial, nullptr) << left;
    EXPECT_EQ(LiveBlocks(), 0) << left;
  }
  testing_support::UseEmulatorHost();
}

}  // namespace
