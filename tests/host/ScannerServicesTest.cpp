/*
 * Checks the text scanner of the service table: how it cuts a text into tokens, how it classifies
 * them, and where it keeps its state in memory. Open copies a text into a tight buffer, creates a
 * scanner on it and registers the separators; Scan reads to the end and pairs each token with the
 * position word behind it. The tests look into the scanner's memory at fixed offsets, because
 * tools read and write those words too. The offsets depend on a layout that is set globally, so
 * the fixture puts layout 2 back around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

constexpr i32 kEnd = i32(kStatusOutOfResources);
constexpr const char *kTdfSeparators = "\n\t={},<>";

// What one read leaves behind. The position shows how much was consumed, which the text alone does
// not: in "ab\tcd\n" the token "ab" ends at 2 but the position is 3, past the tab.
struct Token {
  std::string text;
  u32 position;  // scan position after the token
};

// Reads a 32-bit word of the scanner's memory at a byte offset. The handle is an untyped pointer,
// so the bytes are copied out instead of being read through a cast pointer, which would need the
// right type and alignment.
u32 Word(Tokenizer scanner, u32 offset) {
  u32 value;
  std::memcpy(&value, static_cast<const u8 *>(scanner) + offset, sizeof value);
  return value;
}

// Writes a word the way a tool does when it moves the scanner itself.
void SetWord(Tokenizer scanner, u32 offset, u32 value) {
  std::memcpy(static_cast<u8 *>(scanner) + offset, &value, sizeof value);
}

class ScannerServicesTest : public testing::Test {
 protected:
  // The layout is set before any scanner is created, because the offsets used by Scan hold for
  // layout 2.
  void SetUp() override {
    testing_support::UseEmulatorHost();
    emu::SetScannerLayout(2);
    host_ = emu::ServiceTable();
  }
  void TearDown() override { emu::SetScannerLayout(2); }

  // The text lives in a buffer of exactly its length: the scanner must not
  // read past it (the sanitizer build checks).
  Tokenizer Open(const std::string &text, const char *separators) {
    // The scanner works on this very buffer, so a second Open takes the text away from a scanner
    // opened earlier. There is no terminating zero in it, and an empty text still gets one byte of
    // storage while its length is given as 0.
    buffer_.reset(new char[text.size() ? text.size() : 1]);
    std::memcpy(buffer_.get(), text.data(), text.size());
    Tokenizer scanner = host_->CreateTokenizer(buffer_.get(), u32(text.size()));
    // Each separator is registered by a call of its own, as a string of one character. An empty
    // list registers none.
    for (const char *s = separators; *s; ++s) {
      char one[2] = {*s, 0};
      EXPECT_EQ(host_->AddTokenSeparator(scanner, one), 0);
    }
    return scanner;
  }

  // Usable with layout 2 only, where the position is at 0x314. A status other than 0 ends the
  // loop, be it the end of the text or an error.
  std::vector<Token> Scan(const std::string &text, const char *separators) {
    Tokenizer scanner = Open(text, separators);
    std::vector<Token> tokens;
    ScannerToken token;
    while (host_->GetNextToken(scanner, &token) == 0)
      tokens.push_back({token.text, Word(scanner, 0x314)});
    host_->FreeTokenizer(scanner);
    return tokens;
  }

  HostServiceTable *host_ = nullptr;
  // Must live as long as the scanner that reads from it.
  std::unique_ptr<char[]> buffer_;
};

TEST_F(ScannerServicesTest, TokenStreams) {
  struct Case {
    const char *name;
    std::string text;
    std::vector<Token> expected;
  };
  // Expected positions count the separator that ended the token, or equal the text's length when
  // none did. In "a(b(c,d),e)f,g" the commas at 5 and 8 are inside parentheses, so the first token
  // runs to the comma at 12 and the position is 13. A separator at the end of the text adds no
  // empty token after it.
  const Case cases[] = {
      {"split at separators", "ab\tcd\n", {{"ab", 3}, {"cd", 6}}},
      {"separator at the position gives an empty token", "\t\tx", {{"", 1}, {"", 2}, {"x", 3}}},
      {"last field without separator", "abc", {{"abc", 3}}},
      {"blank is no separator", "a b\tc", {{"a b", 4}, {"c", 5}}},
      {"R1: parentheses hold separators",
       "DIAG(Vek-1,Vek-2)\txy\n",
       {{"DIAG(Vek-1,Vek-2)", 18}, {"xy", 21}}},
      {"R1: nested pairs", "a(b(c,d),e)f,g", {{"a(b(c,d),e)f", 13}, {"g", 14}}},
      {"R1: tabs inside too", "a(b\tc)\td", {{"a(b\tc)", 7}, {"d", 8}}},
      {"R1: the newline ends an open group", "a(b,c\nd", {{"a(b,c", 6}, {"d", 7}}},
      {"R2: braced list at line start",
       "{Vek-1,Vek-2}\tpkg\n",
       {{"{Vek-1,Vek-2}", 14}, {"pkg", 18}}},
      {"R2: negated list", "!{Vek-1}\tpkg\n", {{"!{Vek-1}", 9}, {"pkg", 13}}},
      {"R2: nested braces", "{a{b}c}\tx", {{"{a{b}c}", 8}, {"x", 9}}},
      {"R2: on a later line", "x\n{a,b}\ty", {{"x", 2}, {"{a,b}", 8}, {"y", 9}}},
      {"R2: runs on to the next separator", "{a}b\tc", {{"{a}b", 5}, {"c", 6}}},
      {"R2: not inside a line", "x\t{a,b}\n", {{"x", 2}, {"", 3}, {"a", 5}, {"b", 7}, {"", 8}}},
      {"R2: no closing brace on the line", "k\n{\nv", {{"k", 2}, {"", 3}, {"", 4}, {"v", 5}}},
      {"R3: bang brace inside a line", "a\t!{p\tv}", {{"a", 2}, {"!{", 4}, {"p", 6}, {"v", 8}}},
      {"R3: open bang brace at line start", "!{p\n", {{"!{", 2}, {"p", 4}}},
      {"R3: only at a token's start", "a!{b}", {{"a!", 3}, {"b", 5}}},
  };
  for (const auto &c : cases) {
    std::vector<Token> got = Scan(c.text, kTdfSeparators);
    // The loop below indexes both lists, so a different length must stop the test here.
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.expected[i].text) << c.name << " token " << i;
      EXPECT_EQ(got[i].position, c.expected[i].position) << c.name << " token " << i;
    }
  }
}

TEST_F(ScannerServicesTest, KindAndValue) {
  struct Case {
    const char *text;
    i32 kind;
    i32 value;
  };
  // Digits with an optional minus make a number, and that is tried first: "1234" is a number
  // although it has four characters. Other four-character texts give their bytes as the value,
  // first character highest, so "SA__" is 0x53, 0x41, 0x5F, 0x5F. The remaining strings have the
  // value 0.
  const Case cases[] = {
      {"123", kScannerTokenNumber, 123},
      {"-45", kScannerTokenNumber, -45},
      {"1234", kScannerTokenNumber, 1234},
      {"-", kScannerTokenString, 0},
      {"SA__", kScannerTokenString, 0x53415F5F},
      {"abc", kScannerTokenString, 0},
      {"12a", kScannerTokenString, 0},
      {"+7", kScannerTokenString, 0},
      {"", kScannerTokenString, 0},
  };
  for (const auto &c : cases) {
    // The added tab makes the empty text a real, empty token; without it the scanner would already
    // be at the end.
    Tokenizer scanner = Open(std::string(c.text) + "\t", "\t");
    ScannerToken token;
    ASSERT_EQ(host_->GetNextToken(scanner, &token), 0) << c.text;
    EXPECT_STREQ(token.text, c.text);
    EXPECT_EQ(token.kind, c.kind) << c.text;
    EXPECT_EQ(token.value, c.value) << c.text;
    host_->FreeTokenizer(scanner);
  }
}

// The token keeps 511 of the 600 characters, but the position moves past the whole field and its
// tab to 601. The next read therefore gives "b" and not the 89 characters that were cut off.
TEST_F(ScannerServicesTest, LongFieldIsCutAndConsumedWhole) {
  std::vector<Token> got = Scan(std::string(600, 'a') + "\tb", "\t");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, std::string(511, 'a'));
  EXPECT_EQ(got[0].position, 601u);
  EXPECT_EQ(got[1].text, "b");
}

TEST_F(ScannerServicesTest, LayoutWords) {
  struct Case {
    int layout;
    u32 lengthAt;
    u32 positionAt;
    bool counts;  // the word at 0x310 counts separators
  };
  // Layout 1 has the length where layout 2 counts separators. For this text of 8 characters, 0x310
  // still holds 8 after two separators are added in layout 1, but 2 in layout 2.
  const Case cases[] = {{2, 0x30C, 0x314, true}, {1, 0x310, 0x318, false}};
  for (const auto &c : cases) {
    emu::SetScannerLayout(c.layout);
    std::string text = "ab\tcd\nef";
    Tokenizer scanner = host_->CreateTokenizer(text.data(), u32(text.size()));
    const char *pointer;
    // The scanner's memory begins with the pointer to the text in both layouts.
    std::memcpy(&pointer, scanner, sizeof pointer);
    EXPECT_EQ(pointer, text.data());  // the caller's text, not a copy
    EXPECT_EQ(Word(scanner, c.lengthAt), text.size());
    EXPECT_EQ(Word(scanner, c.positionAt), 0u);
    EXPECT_EQ(host_->AddTokenSeparator(scanner, "\t"), 0);
    EXPECT_EQ(host_->AddTokenSeparator(scanner, "\n"), 0);
    EXPECT_EQ(Word(scanner, 0x310), c.counts ? 2u : text.size()) << c.layout;
    ScannerToken token;
    ASSERT_EQ(host_->GetNextToken(scanner, &token), 0);
    EXPECT_EQ(Word(scanner, c.positionAt), 3u);
    // The tool moves the position itself; the next read starts there.
    SetWord(scanner, c.positionAt, 4);
    ASSERT_EQ(host_->GetNextToken(scanner, &token), 0);
    // Position 4 is the "d" of "cd", so the token starts in the middle of a field; the scanner
    // keeps no second position that would disagree.
    EXPECT_STREQ(token.text, "d");
    host_->FreeTokenizer(scanner);
  }
}

TEST_F(ScannerServicesTest, EndOfTextLeavesTheTokenAlone) {
  Tokenizer scanner = Open("ab", "\t");
  ScannerToken token;
  ASSERT_EQ(host_->GetNextToken(scanner, &token), 0);
  EXPECT_EQ(host_->GetNextToken(scanner, &token), kEnd);
  EXPECT_STREQ(token.text, "ab");
  // Set to something other than 0, so that the zero written at the end of the text can be seen.
  char c = 'x';
  EXPECT_EQ(host_->GetSeparator(scanner, &c), kEnd);
  EXPECT_EQ(c, 0);
  host_->FreeTokenizer(scanner);
}

// Only the tab is registered here, yet the newline at 5 ends the line and the position becomes 6.
// GetSeparator hands out the character at the position even when it is no separator, as with 'a'.
TEST_F(ScannerServicesTest, SkipToEndOfLineAndGetSeparator) {
  Tokenizer scanner = Open("ab cd\nef", "\t");
  char c = 0;
  EXPECT_EQ(host_->GetSeparator(scanner, &c), 0);
  EXPECT_EQ(c, 'a');
  host_->SkipToEndOfLine(scanner);
  EXPECT_EQ(Word(scanner, 0x314), 6u);
  EXPECT_EQ(host_->GetSeparator(scanner, &c), 0);
  EXPECT_EQ(c, 'e');
  host_->SkipToEndOfLine(scanner);  // the last line ends at the end of the text
  EXPECT_EQ(Word(scanner, 0x314), 8u);
  host_->FreeTokenizer(scanner);
}

TEST_F(ScannerServicesTest, RefusesWhatIsNoScanner) {
  ScannerToken token;
  char c;
  // Far smaller than a scanner, so it has to be refused without reading the words at the offsets
  // above.
  int notAScanner = 0;
  EXPECT_EQ(host_->CreateTokenizer(nullptr, 4), nullptr);
  EXPECT_EQ(host_->GetNextToken(&notAScanner, &token), emu::kStatusInvalidParameter);
  EXPECT_EQ(host_->GetSeparator(&notAScanner, &c), emu::kStatusInvalidParameter);
  Tokenizer scanner = Open("x", "");
  EXPECT_EQ(host_->AddTokenSeparator(scanner, ""), emu::kStatusInvalidParameter);
  host_->FreeTokenizer(scanner);
  // A freed scanner is refused like a foreign pointer.
  EXPECT_EQ(host_->GetNextToken(scanner, &token), emu::kStatusInvalidParameter);
}

TEST_F(ScannerServicesTest, FixtureChoosesTheLayout) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["scanner"] = {{"layout", 1}};
  testing_support::BootTestMachine(fixture, {.withBundle = false});
  std::string text = "abc";
  Tokenizer scanner = host_->CreateTokenizer(text.data(), u32(text.size()));
  // In layout 1 this word is the length, 3. In layout 2 it would be the separator count, which is
  // 0 here.
  EXPECT_EQ(Word(scanner, 0x310), 3u);
  host_->FreeTokenizer(scanner);

  fixture["scanner"] = {{"layout", 3}};
  EXPECT_THROW(testing_support::BootTestMachine(fixture, {.withBundle = false}),
               std::runtime_error);
  // This fixture names no layout. Booting it must set layout 2 and not keep what an earlier
  // fixture chose.
  testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), {.withBundle = false});
  scanner = host_->CreateTokenizer(text.data(), u32(text.size()));
  EXPECT_EQ(Word(scanner, 0x30C), 3u);  // back to the second layout on a plain boot
  host_->FreeTokenizer(scanner);
}

}  // namespace
