/*
 * Checks how property list text is read, both into a node tree and straight into caller buffers
 * for a set of wanted keys. Tables drive the bulk of it: accepted texts with the dump they must
 * give, malformed texts with the number of console messages they cause, and single element readers
 * called while no read is in progress. A failed tree read gives null, and each message adds a
 * fixed pause to the elapsed time. The key-copy reader reports faults as well but does not pause,
 * and it keeps the copies made before the fault.
 */
#include <chrono>
#include <memory>

#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

// The tables below and Nested are built from these strings. Objects in one file are initialised in
// the order of their definition, so both have to stay above the tables.
const std::string kA = std::string(kPlistPrologueA) + "\n";
const std::string kB = std::string(kPlistPrologueB) + "\n";

// name becomes the last part of the test name, so it must be unique in the table and made of
// letters, digits and underscores. A dump starts with doc( when the text has a prologue; a bare
// dictionary or array gives a tree without the document node.
struct AcceptedCase {
  const char *name;
  std::string text;
  const char *dump;
};

// Entities are decoded in one pass, so "&amp;amp;" gives "&amp;" and not "&". A character
// reference must name a real character: 0, the surrogates D800 to DFFF and values above 10FFFF
// stay as written, as do references with a capital X, without digits or without the semicolon.
// Blanks between elements are dropped, but inside a key or value they are part of the text.
// Duplicate and empty keys are kept in order.
const AcceptedCase kAccepted[] = {
    {"FormBEmptyDict", kB + "<dict>\n</dict>\n</plist>\n", "doc({})"},
    {"FormAWithTabs",
     kA + "<dict>\n\t<key>Name</key>\n\t<string>Velto</string>\n</dict>\n</plist>\n",
     "doc({\"Name\"=s\"Velto\"})"},
    {"OtherPublicIdentifier",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Example//DTD X//EN\" "
     "\"http://example.invalid/x.dtd\">\n<plist version=\"1.0\">\n<array/>\n</plist>\n",
     "doc([])"},
    {"BareDictionary", "<dict>\n\t<key>a</key>\n\t<integer>1</integer>\n</dict>\n",
     "{\"a\"=i\"1\"}"},
    {"BareArrayAfterBlanks", " \r\n\t<array><true/></array>", "[T]"},
    {"SpacesIndentation",
     kB + "<dict>\n  <key>list</key>\n  <array>\n    <integer>-5</integer>\n    <false/>\n  "
          "</array>\n</dict>\n</plist>\n",
     "doc({\"list\"=[i\"-5\",F]})"},
    {"CrlfLineEnds",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST "
     "1.0//EN\" "
     "\"PropertyList-1.0.dtd\">\r\n<plist version=\"1.0\">\r\n<dict>\r\n\t<key>k</key>\r\n\t"
     "<string>v</string>\r\n</dict>\r\n</plist>\r\n",
     "doc({\"k\"=s\"v\"})"},
    {"PrologueWithoutLineFeeds",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST "
     "1.0//EN\" "
     "\"PropertyList-1.0.dtd\"><plist "
     "version=\"1.0\"><dict><key>k</key><real>1.5</real></dict></plist>",
     "doc({\"k\"=r\"1.5\"})"},
    {"EmptyContainers",
     kB + "<array>\n\t<dict></dict>\n\t<array></array>\n\t<array/>\n\t<dict>\n\t</dict>\n</"
          "array>\n</plist>\n",
     "doc([{},[],[],{}])"},
    {"EmptyKeysKeptOnEveryKind",
     kB + "<dict>\n\t<key></key>\n\t<string></string>\n\t<key></key>\n\t<dict>\n\t</dict>\n\t"
          "<key></key>\n\t<array/>\n</dict>\n",
     "doc({\"\"=s\"\",\"\"={},\"\"=[]})"},
    {"Entities",
     kB +
         "<dict>\n\t<key>a&amp;b&lt;c&gt;</key>\n\t<string>&amp; &lt; &gt; &quot; &apos; &amp;amp; "
         "&bogus; &amp</string>\n</dict>\n",
     "doc({\"a&b<c>\"=s\"& < > \" ' &amp; &bogus; &amp\"})"},
    {"EveryValueKind",
     kB +
         "<dict>\n\t<key>i</key>\n\t<integer>42</integer>\n\t<key>r</key>\n\t<real>-0.25</real>\n\t"
         "<key>d</key>\n\t<date>2024-05-06T07:08:09Z</date>\n\t<key>t</key>\n\t<true/>\n\t<key>f</"
         "key>\n\t"
         "<false/>\n</dict>\n",
     "doc({\"i\"=i\"42\",\"r\"=r\"-0.25\",\"d\"=d\"2024-05-06T07:08:09Z\",\"t\"=T,\"f\"=F})"},
    {"TextEdges",
     kB + "<array>\n\t<string> lead</string>\n\t<string>trail "
          "\n</string>\n\t<string>\t\ntab</string>\n\t"
          "<string>\xC3\xA9t\xC3\xA9</string>\n</array>\n",
     "doc([s\" lead\",s\"trail \n\",s\"\t\ntab\",s\"\xC3\xA9t\xC3\xA9\"])"},
    {"LeadingBytesOfKeysAndValuesAreText",
     kB + "<dict>\n\t<key>\tk</key>\n\t<string>\tv</string>\n\t<key>\nk</key>\n\t<string>\nv</"
          "string>\n\t<key>\xC3\xA9k</key>\n\t<string>\xC3\xA9v</string>\n\t<key>\xE6\x97\xA5k</"
          "key>\n\t<integer>\xE6\x97\xA5</integer>\n</dict>\n",
     "doc({\"\tk\"=s\"\tv\",\"\nk\"=s\"\nv\",\"\xC3\xA9k\"=s\"\xC3\xA9v\",\"\xE6\x97\xA5k\"="
     "i\"\xE6\x97\xA5\"})"},
    {"CharacterReferences",
     kB + "<dict>\n\t<key>&#38;&#x3C;</key>\n\t<string>&#38; &#x3C; &#x3e;&#60; &#0038; &#233; "
          "&#x65E5; &#x1F600; &#x7F;</string>\n</dict>\n",
     "doc({\"&<\"=s\"& < >< & \xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80 \x7F\"})"},
    {"MalformedReferencesKeptAsWritten",
     kB + "<array>\n\t<string>&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999; &#; &#x; &#12 "
          "&#X41; &#1a; &#x41</string>\n</array>\n",
     "doc([s\"&#0; &#xD800; &#xDFFF; &#x110000; &#99999999999; &#; &#x; &#12 &#X41; &#1a; "
     "&#x41\"])"},
    {"DuplicateKeysKeptInOrder",
     kB + "<dict>\n\t<key>k</key>\n\t<string>1</string>\n\t<key>k</key>\n\t<integer>2</integer>\n</"
          "dict>\n",
     "doc({\"k\"=s\"1\",\"k\"=i\"2\"})"},
    {"NothingAfterTheRootIsRead", kB + "<array/>\n</plist>\ngarbage <<<", "doc([])"},
    {"ValueRootAfterPrologue", kB + "<string>x</string>\n</plist>\n", "doc(s\"x\")"},
};

class PlistReaderTest : public PlistTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(PlistReaderTest, ReadsTheTree) {
  const AcceptedCase &c = GetParam();
  PlistNode *tree = ReadText(c.text);
  EXPECT_EQ(Dump(tree), c.dump);
  EXPECT_EQ(UnrecognisedMessages(), 0);
  // No time may pass in an accepted read, since the pause belongs to the error message.
  EXPECT_EQ(ElapsedMillis(), 0u);
  deletePlist(&tree);
  EXPECT_EQ(tree, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Accepted, PlistReaderTest, ::testing::ValuesIn(kAccepted),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlistTest, ReaderLinksParentsInTextOrder) {
  PlistNode *tree = ReadText(kB +
                             "<dict><key>a</key><true/><key>b</key><array><string>x</string>"
                             "<string>y</string></array></dict>");
  ASSERT_NE(tree, nullptr);
  PlistNode *dict = tree->firstChild;
  EXPECT_EQ(dict->parent, tree);
  EXPECT_EQ(tree->lastChild, dict);
  // Keys do not become nodes of their own: the first child is the boolean that carries "a", and
  // its next sibling is the array under "b".
  PlistNode *array = dict->firstChild->nextSibling;
  EXPECT_EQ(dict->lastChild, array);
  EXPECT_EQ(array->parent, dict);
  EXPECT_EQ(array->lastChild->parent, array);
  EXPECT_STREQ(array->lastChild->value, "y");
  EXPECT_EQ(dict->childCount, 0u);  // only the builders count
  deletePlist(&tree);
}

TEST_F(PlistTest, ReaderKeepsLongTextsWhole) {
  // Lengths well above usual fixed buffers: the comparison as whole strings fails if the reader
  // cuts the 700 character key or the 5000 character value.
  const std::string key(700, 'k'), value(5000, 'v');
  PlistNode *tree =
      ReadText(kB + "<dict><key>" + key + "</key><string>" + value + "</string></dict>");
  ASSERT_NE(tree, nullptr);
  PlistNode *entry = tree->firstChild->firstChild;
  EXPECT_EQ(std::string(entry->key), key);
  EXPECT_EQ(std::string(entry->value), value);
  deletePlist(&tree);
}

TEST_F(PlistTest, ReaderStopsAtTheGivenLengthAndAtANul) {
  const std::string text = kB + "<array><string>abc</string></array>";
  // Cut inside the string: the text ends inside an element.
  SetPlistStream(text.data(), u32(text.find("abc") + 2));
  // The given length ends after "ab", although the memory goes on with a well-formed rest. A
  // reader that ignored the length would find a complete array here and return a tree.
  char *cursor = const_cast<char *>(text.data());
  EXPECT_EQ(createPlistFromStream(nullptr, &cursor, 0), nullptr);
  EXPECT_EQ(UnrecognisedMessages(), 1);

  std::string withNul = text;
  // The length passed by ReadText still covers the bytes after the NUL, but the read ends at it,
  // so the array has no closing tag. The message count is a running total, hence 2.
  withNul[withNul.find("</array>")] = '\0';
  EXPECT_EQ(ReadText(withNul), nullptr);
  EXPECT_EQ(UnrecognisedMessages(), 2);

  // Without a stream the text at the cursor is read up to its NUL.
  std::string plain = kB + "<array><integer>7</integer></array>";
  char *at = plain.data();
  PlistNode *tree = createPlistFromStream(nullptr, &at, 0);
  EXPECT_EQ(Dump(tree), "doc([i\"7\"])");
  deletePlist(&tree);
}

struct MalformedCase {
  const char *name;
  std::string text;
  int messages;  // console messages (each with its pause)
};

// Nested(2) gives the prologue and then <array><array></array></array>. The tags are balanced, so
// when such a text is refused the depth is the only reason.
std::string Nested(int depth) {
  std::string text = kB;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text;
}

// Some rows mark limits next to accepted forms. "<dict/>" is refused though "<array/>" is read,
// and a tag with a blank inside, such as "<true />", is not recognised. Blanks may come before a
// bare array but not before the XML declaration. A bare value that is neither dictionary nor array
// gives no tree and also no message, the one row with 0. The depth limit lies between 64 arrays,
// which are read, and 65.
const MalformedCase kMalformed[] = {
    {"Empty", "", 1},
    {"TruncatedInDict", kB + "<dict>\n\t<key>a</key>\n\t<string>b</string>\n", 1},
    {"TruncatedInKey", kB + "<dict>\n\t<key>a", 1},
    {"TruncatedInValue", kB + "<array>\n\t<string>abc", 1},
    {"TruncatedInArray", kB + "<array>\n\t<true/>\n", 1},
    {"WrongClosingTagOfValue", kB + "<array>\n\t<string>a</date>\n</array>\n", 1},
    {"WrongClosingTagOfDict", kB + "<dict>\n\t<key>a</key>\n\t<true/>\n</array>\n", 1},
    {"WrongClosingTagOfKey", kB + "<dict>\n\t<key>a</string>\n\t<true/>\n</dict>\n", 1},
    {"UnknownElementInArray", kB + "<array>\n\t<data>AAAA</data>\n</array>\n", 1},
    {"UnknownElementInDict", kB + "<dict>\n\t<key>a</key>\n\t<data>AAAA</data>\n</dict>\n", 1},
    {"ShortEmptyDict", kB + "<dict/>\n", 1},
    {"BlanksInsideATag", kB + "<dict>\n\t<key>a</key>\n\t<true />\n</dict>\n", 1},
    {"BlankBeforeTheDeclaration", " " + kB + "<dict></dict>", 1},
    {"ByteOrderMark", "\xEF\xBB\xBF" + kB + "<dict></dict>", 1},
    {"HighByteBetweenElements", kB + "<array>\n\t\xC2\xA0<string>x</string>\n</array>\n", 1},
    {"HighByteBeforeTheRoot", kB + "\xC2\xA0<array/>\n", 1},
    {"BareValueWithoutPrologue", "<string>x</string>", 0},
    {"TenThousandNestedArrays", Nested(10000), 1},
    {"SixtyFiveNestedArrays", Nested(65), 1},
};

class PlistMalformedTest : public PlistTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(PlistMalformedTest, GivesNoTree) {
  const MalformedCase &c = GetParam();
  // Real time is measured beside the counted pauses: the two second limit catches a read whose
  // cost explodes with depth, as in the row with 10000 arrays.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadText(c.text), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(UnrecognisedMessages(), c.messages);
  // The elapsed time must be exactly one pause for each message, so a pause without a message, or
  // a message without its pause, fails the row.
  EXPECT_EQ(ElapsedMillis(), u64(c.messages) * kPlistErrorPauseMs);
}

INSTANTIATE_TEST_SUITE_P(Malformed, PlistMalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const auto &info) { return std::string(info.param.name); });

// The accepted side of the depth limit; the row with 65 arrays is the refused side. The walk
// starts below the document node, so that node is not part of the 64.
TEST_F(PlistTest, SixtyFourNestedArraysAreRead) {
  PlistNode *tree = ReadText(Nested(64));
  ASSERT_NE(tree, nullptr);
  int depth = 0;
  for (const PlistNode *n = tree->firstChild; n; n = n->firstChild) ++depth;
  EXPECT_EQ(depth, 64);
  deletePlist(&tree);
}

TEST_F(PlistTest, UnrecognisedMessageShowsWhereTheReadStopped) {
  // Near the end: the line before the position, "|", then the rest.
  std::string near = kB + "<array>\n\t<data>x</data>";
  // 14 characters are left from "<data>" to the end, which is short enough for the form with "|".
  EXPECT_EQ(ReadText(near), nullptr);
  // Far from the end: the next 63 characters.
  std::string far = kB + "<array>\n\t<data>" + std::string(100, 'x');
  // Here 106 characters are left, so the message shows the first 63 of them: "<data>" and 57 times
  // "x", without a "|".
  EXPECT_EQ(ReadText(far), nullptr);
  std::vector<std::string> lines = testing_support::ConsoleLines();
  // Without this check, size() - 2 would wrap around to a huge index when fewer than two lines
  // were printed.
  ASSERT_GE(lines.size(), 2u);
  // Both texts are the same up to "<data>", so one offset serves both messages; only the total
  // size before the colon differs.
  size_t offset = near.find("<data>");
  EXPECT_EQ(lines[lines.size() - 2],
            "Error: don't recognize plist structure: " + std::to_string(near.size()) + ":" +
                std::to_string(offset) + "[|<data>x</data>]");
  EXPECT_EQ(lines.back(), "Error: don't recognize plist structure: " + std::to_string(far.size()) +
                              ":" + std::to_string(offset) + "[" + far.substr(offset, 63) + "]");

  // The fault comes after a complete entry, and the position reported is that of the unknown
  // element, not the start of the dictionary that holds it.
  std::string mid = kB + "<dict>\n\t<key>a</key>\n\t<string>b</string>\n\t<oops/>";
  EXPECT_EQ(ReadText(mid), nullptr);
  EXPECT_EQ(testing_support::ConsoleLines().back(),
            "Error: don't recognize plist structure: " + std::to_string(mid.size()) + ":" +
                std::to_string(mid.find("<oops/>")) + "[|<oops/>]");
}

TEST_F(PlistTest, KeyedReadInsideAReadOnly) {
  // Outside a read the inner form reads nothing.
  std::string text = "<key>a</key><true/>";
  char *cursor = text.data();
  PlistNode *node = nullptr;
  // A last argument of 1 asks for the inner, keyed form. It returns null, leaves node as it was
  // and does not move the cursor, so the caller can tell that nothing was consumed.
  EXPECT_EQ(createPlistFromStream(&node, &cursor, 1), nullptr);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(cursor, text.data());
}

// Element readers called on their own, each at the element it reads. Every
// call answers the reader's status, or -8505 for the forms without one when
// they made nothing.
struct OutsideReadCase {
  const char *name;
  const char *text;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The
  // cursor is passed by address so that the test can see whether it moved.
  i32 (*call)(char **cursor);
};

// Gives readers without a status of their own one to compare. A node made against expectation is
// released here, so the failure shows as a wrong status and not as a leak too.
i32 MadeNode(PlistNode *node) {
  if (!node) return kStatusParseError;
  deletePlist(&node);
  return 0;
}

i32 Copied(u32 copies) { return copies ? 0 : kStatusParseError; }

const char *kOutsideKeys[1] = {"a"};
// The 8 bytes match the field size of 8 that the copying rows pass along.
char kOutsideBuffer[8];
char *kOutsideValues[1] = {kOutsideBuffer};

const OutsideReadCase kOutsideRead[] = {
    {"GetPlistKey", "<key>a</key>",
     [](char **c) {
       // The pointer starts as 1, a value that is not null and is not dereferenced here. A
       // refusing reader has to clear it: if it left the 1 in place, the lambda would answer 0 and
       // the case would fail.
       char *key = reinterpret_cast<char *>(1);
       i32 status = get_plist_key(&key, c);
       return key ? 0 : status;
     }},
    {"GetPlistValue", "<string>a</string>",
     [](char **c) {
       char *value = reinterpret_cast<char *>(1);
       i32 status = get_plist_value(&value, c, kPlistString);
       return value ? 0 : status;
     }},
    {"AddPlistKey", "<key>a</key>",
     [](char **c) {
       // The node is made without a key, so a key found afterwards can only come from
       // add_plist_key. The node is released whether or not that happened.
       PlistNode *node = create_string_plist("v", nullptr);
       i32 status = add_plist_key(node, c);
       if (node->key) status = 0;
       deletePlist(&node);
       return status;
     }},
    {"ProcessDict", "<dict><key>a</key><true/></dict>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessDict(&node, c, 0, nullptr);
       return MadeNode(node);
     }},
    {"ProcessArray", "<array><true/></array>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessArray(&node, c, 0, nullptr, 0);
       return MadeNode(node);
     }},
    {"ProcessStringWithItsKey", "<string>a</string>",
     [](char **c) {
       // The key block is released as for a failed element (the sanitizer build
       // reports a leak otherwise).
       char *key = static_cast<char *>(gCoreFunction->AllocateMemory(2));
       // Two bytes hold the letter and its terminator. The lambda does not free the block after
       // the call, since ProcessString releases it on refusal and a second release would damage
       // the heap.
       key[0] = 'k';
       key[1] = 0;
       PlistNode *node = nullptr;
       ProcessString(&node, c, 1, key);
       return MadeNode(node);
     }},
    {"ProcessDate", "<date>a</date>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessDate(&node, c, 0, nullptr);
       return MadeNode(node);
     }},
    {"ProcessInteger", "<integer>1</integer>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessInteger(&node, c, 0, nullptr);
       return MadeNode(node);
     }},
    {"ProcessReal", "<real>1</real>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessReal(&node, c, 0, nullptr);
       return MadeNode(node);
     }},
    {"ProcessBool", "<true/>",
     [](char **c) {
       PlistNode *node = nullptr;
       ProcessBool(&node, c, 1, 0, nullptr);
       return MadeNode(node);
     }},
    {"CopyPlistString", "<string>a</string>",
     [](char **c) {
       // Starts as null, so a text afterwards means that the reader made a copy although no read
       // was in progress; the answer is then 0 and the case fails.
       char *value = nullptr;
       i32 status = CopyPlist_String(c, &value);
       return value ? 0 : status;
     }},
    {"CopyPlistInteger", "<integer>1</integer>",
     [](char **c) {
       char *value = nullptr;
       i32 status = CopyPlist_Integer(c, &value);
       return value ? 0 : status;
     }},
    {"CopyPlistDate", "<date>a</date>",
     [](char **c) {
       char *value = nullptr;
       i32 status = CopyPlist_Date(c, &value);
       return value ? 0 : status;
     }},
    {"CopyPlistReal", "<real>1</real>",
     [](char **c) {
       char *value = nullptr;
       i32 status = CopyPlist_Real(c, &value);
       return value ? 0 : status;
     }},
    {"CopyPlistDict", "<dict><key>a</key><true/></dict>",
     [](char **c) {
       // The text holds the wanted key "a" with a value that can be copied. A reader that went
       // ahead would therefore count a copy, and Copied would turn it into the unexpected 0.
       u32 copies = 0;
       CopyPlist_Dict(c, 0, 0, kOutsideKeys, kOutsideValues, 8, 1, &copies);
       return Copied(copies);
     }},
    {"CopyPlistArray", "<array><key>a</key><true/></array>",
     [](char **c) {
       u32 copies = 0;
       CopyPlist_Array(c, 0, 0, kOutsideKeys, kOutsideValues, 8, 1, &copies);
       return Copied(copies);
     }},
    {"CopyInfoPlistKeyValueArray", "<key>a</key><true/>",
     [](char **c) {
       u32 copies = 0;
       CopyInfoPlistKeyValueArray(kOutsideKeys, kOutsideValues, 8, 1, c, 1, &copies);
       return Copied(copies);
     }},
};

class PlistOutsideReadTest : public PlistTest,
                             public ::testing::WithParamInterface<OutsideReadCase> {};

TEST_P(PlistOutsideReadTest, RefusesWithoutAMessage) {
  const OutsideReadCase &c = GetParam();
  // The text alone in its block: a look before the cursor is a heap overflow.
  size_t size = std::strlen(c.text) + 1;
  std::unique_ptr<char[]> text(new char[size]);
  std::memcpy(text.get(), c.text, size);
  char *cursor = text.get();
  // Lines may have been printed before the call, so the test compares counts instead of asking for
  // an empty console.
  size_t lines = testing_support::ConsoleLines().size();
  EXPECT_EQ(c.call(&cursor), kStatusParseError);
  // A refused call must not consume text: the cursor still points at the start of the element.
  EXPECT_EQ(cursor, text.get());
  EXPECT_EQ(testing_support::ConsoleLines().size(), lines);
  EXPECT_EQ(ElapsedMillis(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OutsideRead, PlistOutsideReadTest, ::testing::ValuesIn(kOutsideRead),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Key-copy reader ----------------------------------------------------------------

struct KeyCopyFixture {
  // keys[i], values[i] and buffers[i] belong together. values points into this same object, so a
  // copy of the struct would still write to the buffers of the first one; the tests use it as a
  // local variable.
  const char *keys[3] = {"ProductVersion", "ProductBuildVersion", "Missing"};
  char buffers[3][16];
  char *values[3] = {buffers[0], buffers[1], buffers[2]};
  KeyCopyFixture() {
    // The preset text tells a buffer that was not written from one that received an empty value.
    for (auto &b : buffers) std::strcpy(b, "untouched");
  }
  // Returns the number of copies made. All three fields share the size 16, which leaves 15
  // characters and the terminator.
  u32 Copy(const std::string &text) {
    return CopyInfoPlistKeyValueArrayFromBuffer(keys, values, sizeof buffers[0], 3,
                                                const_cast<char *>(text.data()), u32(text.size()));
  }
};

TEST_F(PlistTest, KeyCopyFindsWantedKeysAtAnyDepth) {
  KeyCopyFixture f;
  std::string text = kB +
                     "<dict>\n\t<key>ProductVersion</key>\n\t<string>10.9 &amp; up</string>\n\t"
                     "<key>Nested</key>\n\t<dict>\n\t\t<key>ProductBuildVersion</key>\n\t\t"
                     "<string>13A603</string>\n\t</dict>\n</dict>\n</plist>\n";
  // Two of the three wanted keys occur, one of them in an inner dictionary. Entities are decoded
  // in the copied text as well.
  EXPECT_EQ(f.Copy(text), 2u);
  EXPECT_STREQ(f.buffers[0], "10.9 & up");
  EXPECT_STREQ(f.buffers[1], "13A603");
  EXPECT_STREQ(f.buffers[2], "untouched");
  EXPECT_EQ(UnrecognisedMessages(), 0);
}

TEST_F(PlistTest, KeyCopyCountsEveryOccurrenceAndCutsToTheBuffer) {
  KeyCopyFixture f;
  std::string text = kB +
                     "<array>\n\t<dict><key>ProductVersion</key><true/></dict>\n\t"
                     "<dict><key>ProductVersion</key><string>a value longer than the field</string>"
                     "</dict>\n\t<key>ProductBuildVersion</key><integer>7</integer>\n</array>\n";
  // ProductVersion counts twice and ProductBuildVersion once, so the result can exceed the number
  // of different keys found. The later value replaces the earlier "TRUE" and is cut to 15
  // characters, the last of them a blank.
  EXPECT_EQ(f.Copy(text), 3u);
  EXPECT_STREQ(f.buffers[0], "a value longer ");
  EXPECT_STREQ(f.buffers[1], "7");  // a keyed element inside an array counts too
}

TEST_F(PlistTest, KeyCopyBooleansAndPrologueRule) {
  KeyCopyFixture f;
  EXPECT_EQ(f.Copy(kB + "<dict><key>Missing</key><false/></dict>"), 1u);
  EXPECT_STREQ(f.buffers[2], "FALSE");
  // This reader insists on a prologue, whereas the tree reader accepts a bare dictionary. The
  // buffer keeps "FALSE" from the call before, so a caller must look at the count before using the
  // text.
  EXPECT_EQ(f.Copy("<dict><key>Missing</key><true/></dict>"), 0u);
  EXPECT_STREQ(f.buffers[2], "FALSE");
  EXPECT_EQ(testing_support::ConsoleLines().back(), "Plist Copy Error: no header found?");
}

TEST_F(PlistTest, KeyCopyEndsAtTheFirstFaultWithoutPausing) {
  KeyCopyFixture f;
  std::string text = kB +
                     "<dict><key>ProductVersion</key><string>1</string><key>x</key><data/>"
                     "<key>ProductBuildVersion</key><string>2</string></dict>";
  // The first key was copied before the unknown element "<data/>" and stays counted. The second
  // wanted key comes after it and is not reached.
  EXPECT_EQ(f.Copy(text), 1u);
  EXPECT_STREQ(f.buffers[1], "untouched");
  EXPECT_EQ(UnrecognisedMessages(), 1);
  EXPECT_EQ(ElapsedMillis(), 0u);
  // This text holds no wanted key; the point is that 10000 levels end in a plain 0 and do not
  // exhaust the stack.
  EXPECT_EQ(f.Copy(Nested(10000)), 0u);
}

TEST_F(PlistTest, IsKeyStringGivesTheIndexOfTheFirstMatch) {
  const char *keys[3] = {"a", "b", "b"};
  char buffers[3][8] = {"", "", ""};
  char *values[3] = {buffers[0], buffers[1], buffers[2]};
  // "b" stands at index 1 and 2, and only the buffer at 1 is written, cut to 7 characters. No
  // match gives -1, because 0 is a valid index.
  EXPECT_EQ(IsKeyString(keys, values, 8, 3, "b", "value-long"), 1);
  EXPECT_STREQ(buffers[1], "value-l");
  EXPECT_STREQ(buffers[2], "");
  EXPECT_EQ(IsKeyString(keys, values, 8, 3, "c", "x"), -1);
}

}  // namespace
