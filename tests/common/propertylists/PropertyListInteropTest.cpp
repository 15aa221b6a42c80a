// Interoperation with independent readers and writers: Python's plistlib
// reads what our writer writes (also after plistutil has turned it into the
// binary form), and our reader reads what xml.etree.ElementTree writes.
// The texts are made at test time; without python3 or plistutil the checks
// that need them are skipped with a message.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

using testing_support::RunCommand;

// Values every direction must carry unchanged.
const Json kValues = Json::parse(R"json([
  ["dict", [
    ["name", ["string", "Velto & Pexa <tools> \"quoted\" 'single' >"]],
    ["empty", ["string", ""]],
    ["", ["dict", [["under an empty key", ["string", "x"]]]]],
    ["key & <escapes>", ["string", "keys escape too"]],
    ["negative", ["integer", "-42"]],
    ["big", ["integer", "9223372036854775807"]],
    ["ratio", ["real", "1.5"]],
    ["small", ["real", "-0.25"]],
    ["when", ["date", "2024-05-06T07:08:09Z"]],
    ["yes", ["true"]],
    ["no", ["false"]],
    ["list", ["array", [["string", "a"], ["integer", "1"], ["array", []], ["dict", []], ["true"],
                        ["array", [["false"], ["string", "deep"]]]]]],
    ["nested", ["dict", [["inner", ["dict", [["text", ["string", "Gr\u00fc\u00dfe, na\u00efve \u2713"]]]]]]]],
    ["emptyDict", ["dict", []]],
    ["emptyArray", ["array", []]],
    ["spaces", ["string", " lead and trail "]],
    ["literal entity", ["string", "&amp; is text here"]],
    ["literal references", ["string", "&#38; and &#x3C; are text here"]],
    ["\ttab first", ["string", "\ttab first"]],
    ["\nline feed first", ["string", "\nline feed first"]],
    ["\u00e9t\u00e9 first", ["string", "\u00e9t\u00e9 first"]],
    ["\u65e5\u672c first", ["array", [["string", "\u65e5\u672c first"], ["string", "\t\n\u00e9"]]]]
  ]],
  ["array", [["string", "root array"], ["integer", "0"], ["dict", [["k", ["string", "v"]]]]]],
  ["dict", []]
])json");

// The tool counts as present only if RunCommand stores 0 in code; the starting value of -1 makes a
// status that was not set read as absent.
bool HavePlistutil() {
  int code = -1;
  RunCommand("plistutil --help >/dev/null 2>&1", &code);
  return code == 0;
}

class PlistInteropTest : public PlistTest {
 protected:
  void SetUp() override {
    PlistTest::SetUp();
    // GTEST_SKIP returns from SetUp at once, so dir_ is still empty on this path. GoogleTest calls
    // TearDown even then, which is why TearDown tests dir_ first.
    if (!testing_support::PythonHas("plistlib, xml.etree.ElementTree"))
      GTEST_SKIP() << "python3 with plistlib is not installed: interoperation not checked";
    std::string pattern = (emu::fs::path(testing::TempDir()) / "plist-interop-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. dir_ is set only after it has succeeded, so it names either nothing or a directory
    // that this test made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) emu::fs::remove_all(dir_, ignored);
    PlistTest::TearDown();
  }
  std::string File(const std::string &name) const { return (dir_ / name).string(); }
  // Binary mode keeps line ends as given. The temporary stream is closed at the end of the
  // statement, so the file is complete before a command or plistlib opens it.
  static void Write(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened gives an empty string rather than an error, so a command that
  // wrote nothing shows up in the checks on the text.
  static std::string ReadFile(const std::string &path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  }
  // plistlib's reading of a file, in canonical form.
  Json Load(const std::string &path) const { return PlistlibLoad(path); }

  emu::fs::path dir_;
};

// The canonical form lists dictionary entries as an array of pairs, so comparing with value checks
// the order of the entries as well as their contents. Our text is added to the failure message.
TEST_F(PlistInteropTest, PlistlibReadsOurTexts) {
  int index = 0;
  for (const Json &value : kValues) {
    PlistNode *tree = BuildFromCanonical(value);
    std::string path = File("ours" + std::to_string(index++) + ".plist");
    Write(path, WriteText(tree));
    deletePlist(&tree);
    EXPECT_EQ(Load(path), value) << ReadFile(path);
  }
}

TEST_F(PlistInteropTest, PlistlibReadsOurTextsAfterConversionToBinary) {
  if (!HavePlistutil())
    GTEST_SKIP() << "plistutil (libplist-utils) is not installed: binary form not checked";
  int index = 0;
  for (const Json &value : kValues) {
    PlistNode *tree = BuildFromCanonical(value);
    std::string xml = File("ours" + std::to_string(index) + ".plist");
    // The index goes up only here, after the XML name has used it, so both forms of one value
    // share a number: ours0.plist and ours0.bplist.
    std::string binary = File("ours" + std::to_string(index++) + ".bplist");
    Write(xml, WriteText(tree));
    deletePlist(&tree);
    RunCommand("plistutil -i '" + xml + "' -o '" + binary + "' -f bin");
    // rfind with start 0 can match only at the front, so the result is 0 just when the file begins
    // with "bplist". A failed conversion leaves an empty text and gives npos.
    EXPECT_EQ(ReadFile(binary).rfind("bplist", 0), 0u);
    EXPECT_EQ(Load(binary), value);
  }
}

TEST_F(PlistInteropTest, OurReaderReadsElementTreeTexts) {
  int index = 0;
  for (const Json &value : kValues) {
    std::string valueFile = File("value" + std::to_string(index) + ".json");
    Write(valueFile, value.dump());
    // One JSON file feeds three layouts, so the first value gives spaces0.plist, flat0.plist and
    // crlf0.plist, and all three must read back to the same value.
    for (const char *layout : {"spaces", "flat", "crlf"}) {
      std::string path = File(std::string(layout) + std::to_string(index) + ".plist");
      RunCommand("python3 '" + kInteropScript + "' etree " + layout + " '" + valueFile + "' '" +
                 path + "'");
      std::string text = ReadFile(path);
      PlistNode *tree = ReadText(text);
      ASSERT_NE(tree, nullptr) << layout << "\n" << text;
      EXPECT_EQ(tree->type, kPlistDocument);
      EXPECT_EQ(Canonical(RootOf(tree)), value) << layout << "\n" << text;
      deletePlist(&tree);
    }
    ++index;
  }
  // Checked once after the three layouts of all three values, so a message from any of the nine
  // reads fails the test.
  EXPECT_EQ(UnrecognisedMessages(), 0);
}

// Another tool's text with character references and texts that begin with a
// tab, a line feed, "é" and "日": plistlib and our reader read the same values
// from it, and plistlib reads them again from what our writer makes of them.
TEST_F(PlistInteropTest, ReferencesAndLeadingBytesSurviveOurReadAndWrite) {
  // Raw UTF-8 and references stand side by side: C3 A9 and &#233; are both "é", E6 97 A5 and
  // &#x65E5; are both "日", while &#38; and &#x3C; give "&" and "<".
  const std::string text =
      std::string(kPlistPrologueA) +
      "\n<dict>\n\t<key>\ttab</key>\n\t<string>\tafter a tab</string>\n"
      "\t<key>\nfeed</key>\n\t<string>\nafter a line feed</string>\n"
      "\t<key>\xC3\xA9</key>\n\t<string>\xC3\xA9t\xC3\xA9</string>\n"
      "\t<key>\xE6\x97\xA5</key>\n\t<string>\xE6\x97\xA5\xE6\x9C\xAC</string>\n"
      "\t<key>&#38;&#x3C;</key>\n\t<string>&#38; &#x3C; &#233;&#x65E5;</string>\n"
      "</dict>\n</plist>\n";
  const Json expected = Json::parse(R"json(["dict", [
    ["\ttab", ["string", "\tafter a tab"]],
    ["\nfeed", ["string", "\nafter a line feed"]],
    ["\u00e9", ["string", "\u00e9t\u00e9"]],
    ["\u65e5", ["string", "\u65e5\u672c"]],
    ["&<", ["string", "& < \u00e9\u65e5"]]
  ]])json");
  std::string theirs = File("theirs.plist");
  Write(theirs, text);
  // plistlib confirms the expected value before our reader is tried, so a failure here points at
  // the text or the expectation and not at our reader.
  EXPECT_EQ(Load(theirs), expected);

  PlistNode *tree = ReadText(text);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Canonical(RootOf(tree)), expected);
  std::string ours = File("ours.plist");
  Write(ours, WriteText(tree));
  deletePlist(&tree);
  EXPECT_EQ(Load(ours), expected) << ReadFile(ours);
}

// Uses the plain fixture, so it runs without python3. Besides equal values it asks for an equal
// text: writing the tree that was read back must repeat the first text byte for byte.
TEST_F(PlistTest, OurReaderReadsBackOurTextsToTheSameValues) {
  for (const Json &value : kValues) {
    PlistNode *tree = BuildFromCanonical(value);
    std::string text = WriteText(tree);
    deletePlist(&tree);
    PlistNode *back = ReadText(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(Canonical(RootOf(back)), value);
    EXPECT_EQ(WriteText(back), text);
    deletePlist(&back);
  }
}

}  // namespace
