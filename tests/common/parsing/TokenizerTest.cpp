/*
 * Runs the tokenizer over short texts and compares the state after each call, for both memory
 * layouts of the scanner. The fixture selects a layout and clears sContext, so OpenTokenizer has
 * to detect the layout anew; Stream then collects one Step per Pexa_GetNextToken call up to the
 * first non-zero status. Other tests move the position directly and look at the characters around
 * it or at the end-of-line check. The layout and sContext are global, so they are set before each
 * fixture test and put back after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Tokenizer.h"
#include "ToolTestSupport.h"

namespace {

// The status for the end of the text. It can come together with a last valid token, so it does not
// mean that the token is empty.
constexpr i32 kEnd = i32(kStatusOutOfResources);
// The test-definition set with what the grammar adds when its parse starts.
const std::string kGrammarSeparators = std::string(kTdfSeparators) + kTdfGrammarSeparators;

// What one Pexa_GetNextToken call leaves.
struct Step {
  std::string text;
  u8 atEndOfLine;
  char boundaryChar;
  char nextChar;
  i32 status;
  // The depths default to 0, so expected steps name them only where a brace or angle bracket was
  // counted.
  u8 braceDepth = 0;
  u8 angleDepth = 0;
};

// Lets a failed comparison show its steps. Characters are printed as numbers because tabs,
// newlines and zeros would be unreadable, and the stream is set back to decimal after the status.
std::ostream &operator<<(std::ostream &out, const Step &s) {
  return out << "{\"" << s.text << "\" eol " << int(s.atEndOfLine) << " boundary "
             << int(s.boundaryChar) << " next " << int(s.nextChar) << " status " << std::hex
             << s.status << std::dec << " braces " << int(s.braceDepth) << " angles "
             << int(s.angleDepth) << "}";
}

// Comparing two vectors of steps needs this operator, and each field takes part in it.
bool operator==(const Step &a, const Step &b) {
  return a.text == b.text && a.atEndOfLine == b.atEndOfLine && a.boundaryChar == b.boundaryChar &&
         a.nextChar == b.nextChar && a.status == b.status && a.braceDepth == b.braceDepth &&
         a.angleDepth == b.angleDepth;
}

enum class Layout { kFirst, kSecond };

// The parameter is the scanner layout, so each TEST_P below runs once for each of the two.
class TokenizerTest : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    emu::SetScannerLayout(GetParam() == Layout::kFirst ? 1 : 2);
    // -1 stands for "not detected yet"; a value left by an earlier test could hide a wrong
    // detection.
    sContext = -1;
  }
  void TearDown() override {
    // Some tests have already closed the tokenizer by now, so closing twice has to work.
    CloseTokenizer(&ps_);
    emu::SetScannerLayout(2);
    sContext = -1;
  }

  // The text is copied into a member because the tokenizer is given a pointer to it, which must
  // outlive this call. A failed ASSERT here leaves only this function, not the test that called
  // it.
  void Open(const std::string &text, const std::string &separators = kTdfSeparators) {
    text_ = text;
    ASSERT_EQ(OpenTokenizer(&ps_, text_.data(), u32(text_.size()), separators.c_str()), 0);
  }

  // Reads until a call answers something other than 0.
  std::vector<Step> Stream(const std::string &text, const std::string &separators) {
    Open(text, separators);
    std::vector<Step> steps;
    // The limit ends the loop if the tokenizer never reports an end, so the test fails on its
    // steps instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
      i32 status = Pexa_GetNextToken(&ps_);
      // Recorded before the status is looked at, because the last token arrives with the end
      // status.
      steps.push_back({ps_.token.text, ps_.atEndOfLine, ps_.boundaryChar, ps_.nextChar, status,
                       ps_.braceDepth, ps_.angleDepth});
      if (status != 0) break;
    }
    CloseTokenizer(&ps_);
    return steps;
  }

  // Reads the position straight out of the scanner's memory. Its offset depends on the layout, so
  // this works only after Open has set sContext.
  u32 Position() {
    u32 value;
    std::memcpy(&value, static_cast<u8 *>(ps_.scanner) + (sContext == 0 ? 0x318 : 0x314), 4);
    return value;
  }

  std::string text_;
  ParseState ps_{};
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, TokenizerTest,
                         testing::Values(Layout::kFirst, Layout::kSecond), [](const auto &info) {
                           // Gives the runs readable names in place of numbers.
                           return info.param == Layout::kFirst ? "FirstLayout" : "SecondLayout";
                         });

TEST_P(TokenizerTest, DetectsTheLayout) {
  Open("ab\tcd\n");
  // Layout 1 of the emulator is detected as 0 and layout 2 as 1.
  EXPECT_EQ(sContext, GetParam() == Layout::kFirst ? 0 : 1);
  CloseTokenizer(&ps_);
  // An empty text shows no length, so only the separator count can tell.
  sContext = -1;
  Open("");
  EXPECT_EQ(sContext, GetParam() == Layout::kFirst ? 0 : 1);
}

TEST_P(TokenizerTest, NonEmptyFirstLayoutScannerOverridesAnEarlierDetection) {
  // Pretends that the second layout was found earlier and then switches to the first, whatever the
  // parameter says. The stored answer must not be trusted over what a scanner with text shows.
  sContext = 1;
  emu::SetScannerLayout(1);
  Open("ab\n");
  EXPECT_EQ(sContext, 0);
}

// Worked out by hand from the tokenizer's steps; where the first layout's
// early end changes a stream, its own expectation is given.
TEST_P(TokenizerTest, TokenStreams) {
  const char tab = '\t', nl = '\n';
  struct Case {
    const char *name;
    std::string text;
    std::vector<Step> expected;
    std::vector<Step> firstLayout;  // empty: as expected
    std::string separators = kTdfSeparators;
  };
  // Each step reads: token, end of line, character that ended it, character after that, status,
  // then the depths. In "ab\tcd\nz\n", "ab" is ended by a tab with 'c' next; "cd" is ended by the
  // newline, which also shows as the next character. The closing "z" line keeps effects of the end
  // of the text away from the line under test. A single character before a line end is no token of
  // its own: "word\tx" gives "word" with 'x' as its boundary.
  const std::vector<Case> cases = {
      {"blank lines are passed over",
       "\n\nab\tcd\nz\n",
       {{"ab", 0, tab, 'c', 0}, {"cd", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"blanks before = are removed",
       "key = value\nz\n",
       {{"key", 0, '=', ' ', 0}, {" value", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"single character ends the line",
       "word\tx\nz\n",
       {{"word", 1, 'x', 'z', 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"set-loop-count digit at the end of the text",
       "set-loop-count\t5\n",
       {{"set-loop-count", 1, '5', 0, 0}, {"", 1, nl, 0, kEnd}},
       {{"set-loop-count", 1, '5', 0, kEnd}}},
      {"comment line is skipped whole",
       "//note\nab\tcd\nz\n",
       {{"ab", 0, tab, 'c', 0}, {"cd", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"comment inside a line ends it and skips its rest",
       "ab\t//c\tx\nzz\tyy\nq\n",
       {{"ab", 1, tab, '/', 0},
        {"zz", 0, tab, 'y', 0},
        {"yy", 1, nl, nl, 0},
        {"q", 1, nl, 0, kEnd}},
       {}},
      {"comment after empty fields ends the line",
       "ab\t\t//c\nzz\tyy\nq\n",
       {{"ab", 1, tab, tab, 0},
        {"zz", 0, tab, 'y', 0},
        {"yy", 1, nl, nl, 0},
        {"q", 1, nl, 0, kEnd}},
       {}},
      {"escapes",
       "ab\\ncd\tef\\t\nz\n",
       {{"ab\ncd", 0, tab, 'e', 0}, {"ef\t", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"empty brace pair",
       "key\t{}\tmore\nz\n",
       {{"key", 0, tab, '{', 0},
        {"", 0, '{', '}', 0},
        {"more", 1, nl, nl, 0},
        {"z", 1, nl, 0, kEnd}},
       {}},
      {"tab then # ends the line",
       "ab\t#c\nz\n",
       {{"ab", 1, tab, '#', 0}, {"#c", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"final token then only newlines",
       "x\ny\n\n\n",
       {{"x", 1, nl, nl, 0}, {"y", 1, nl, nl, 0}, {"", 1, nl, 0, kEnd}},
       {{"x", 1, nl, nl, 0}, {"y", 1, nl, nl, kEnd}}},
      {"line of only a tab gives one empty end-of-line token",
       "\t\nab\tcd\nz\n",
       {{"", 1, tab, nl, 0}, {"ab", 0, tab, 'c', 0}, {"cd", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {}},
      {"opening brace of an empty field is counted",
       "k\t{\tvv\nz\n",
       {{"k", 0, tab, '{', 0}, {"vv", 1, nl, nl, 0, 1, 0}, {"z", 1, nl, 0, kEnd, 1, 0}},
       {},
       kGrammarSeparators},
      {"double angle steps over the second",
       "a\t<<x\nz\n",
       {{"a", 0, tab, '<', 0},
        {"", 0, '<', nl, 0, 0, 1},
        {"x", 1, nl, nl, 0, 0, 1},
        {"z", 1, nl, 0, kEnd, 0, 1}},
       {},
       kGrammarSeparators},
      {"double angle before a quote reads on",
       "a\t<<\"q\"\nz\n",
       {{"a", 0, tab, '<', 0}, {"\"q\"", 1, nl, nl, 0, 0, 2}, {"z", 1, nl, 0, kEnd, 0, 2}},
       {},
       kGrammarSeparators},
      {"model list in braces stays whole",
       "{Vek-1,Vek-2}\tpkg\nz\n",
       {{"{Vek-1,Vek-2}", 0, tab, 'p', 0}, {"pkg", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {},
       kGrammarSeparators},
      {"run mode with a model list stays whole",
       "DIAG(Vek-1,Vek-2)\txy\nz\n",
       {{"DIAG(Vek-1,Vek-2)", 0, tab, 'x', 0}, {"xy", 1, nl, nl, 0}, {"z", 1, nl, 0, kEnd}},
       {},
       kGrammarSeparators},
      {"bang brace is its own token",
       "a\t!{p\tv}\nz\n",
       {{"a", 0, tab, '!', 0},
        {"!{", 0, '{', 'p', 0},
        {"p", 0, tab, 'v', 0},
        {"v", 1, '}', nl, 0},
        {"z", 1, nl, 0, kEnd}},
       {},
       kGrammarSeparators},
  };
  for (const auto &c : cases) {
    // The first layout reports the end one call earlier: after "set-loop-count\t5\n" the end comes
    // with the token itself, while the second layout gives one more, empty token.
    const std::vector<Step> &expected =
        GetParam() == Layout::kFirst && !c.firstLayout.empty() ? c.firstLayout : c.expected;
    EXPECT_EQ(Stream(c.text, c.separators), expected) << c.name;
  }
}

TEST_P(TokenizerTest, ThousandsOfCommentLinesDoNotGrowTheStack) {
  std::string text;
  // A skip that called itself for each comment line would need 200000 stack frames; a loop needs
  // one.
  for (int i = 0; i < 200000; ++i) text += "// comment line\n";
  text += "first\tsecond\nz\n";
  Open(text);
  EXPECT_EQ(Pexa_GetNextToken(&ps_), 0);
  EXPECT_STREQ(ps_.token.text, "first");
}

TEST_P(TokenizerTest, ManyEmptyFieldsArePassedOver) {
  // The 2000 tabs enclose 1999 empty fields, and one call has to pass them all and still see the
  // line end after "vv".
  Open("k" + std::string(2000, '\t') + "vv\nz\n");
  ASSERT_EQ(Pexa_GetNextToken(&ps_), 0);
  EXPECT_STREQ(ps_.token.text, "k");
  ASSERT_EQ(Pexa_GetNextToken(&ps_), 0);
  EXPECT_STREQ(ps_.token.text, "vv");
  EXPECT_EQ(ps_.atEndOfLine, 1);
}

TEST_P(TokenizerTest, CharactersAroundThePosition) {
  Open("ab\n");
  // Nothing stands before position 0.
  ps_.boundaryChar = 'x';
  // Answers 1 while a character stands at the position. The 'x' set before shows that the boundary
  // is really cleared and not just left alone.
  EXPECT_EQ(getCurSpot(&ps_), 1);
  EXPECT_EQ(ps_.boundaryChar, 0);
  EXPECT_EQ(ps_.currentChar, 'a');
  EXPECT_EQ(ps_.nextChar, 'b');
  EXPECT_EQ(getCharOffset(0, &ps_), 'a');
  EXPECT_EQ(GetNextChar(&ps_), 'b');
  EXPECT_EQ(getCharOffset(2, &ps_), '\n');
  EXPECT_EQ(getCharOffset(3, &ps_), 0);  // past the end
  // The largest offset, which is also -1 in 32 bits, must not reach a character before the text.
  EXPECT_EQ(getCharOffset(0xFFFFFFFF, &ps_), 0);
  char last = 0;
  // At position 0 there is no earlier character, so the call fails; one step further it gives 'a'.
  EXPECT_EQ(Pexa_GetLastChar(ps_.scanner, &last), kEnd);
  GotoNextChar(&ps_);
  EXPECT_EQ(Position(), 1u);
  EXPECT_EQ(Pexa_GetLastChar(ps_.scanner, &last), 0);
  EXPECT_EQ(last, 'a');
  GotoNextChar(&ps_);
  GotoNextChar(&ps_);
  EXPECT_EQ(Position(), 3u);
  GotoNextChar(&ps_);  // at the end it stays
  EXPECT_EQ(Position(), 3u);
  // The position is now 3, the length of the text, so there is no current character and the end is
  // recorded in the state too.
  EXPECT_EQ(getCurSpot(&ps_), 0);
  EXPECT_EQ(ps_.status, kEnd);
  EXPECT_EQ(ps_.atEndOfData, 1);
  EXPECT_EQ(GetNextChar(&ps_), 0);
  // A missing scanner has an error of its own, so it cannot be taken for the end of the text.
  EXPECT_EQ(Pexa_GetLastChar(nullptr, &last), i32(0x80000002));
}

TEST_P(TokenizerTest, EndOfLineAfterTheCurrentCharacter) {
  struct Case {
    const char *text;
    u32 position;
    i32 eol;
    u32 positionAfter;
  };
  // The position moves only when a newline is found, and then onto it. In "a5 ,\t\nb" the scan
  // starts after the '5' at 1, passes the blank, comma and tab at 2 to 4 and stops at the newline
  // at 5. The 'x' in the third text ends the scan, and the position stays at 1.
  const Case cases[] = {
      {"a5\nb", 1, 1, 2},                       // the character at the position is not examined
      {"a5 ,\t\nb", 1, 1, 5},                   // commas, blanks and tabs before the newline
      {"a5\tx\n", 1, 0, 1},   {"a5", 1, 1, 1},  // the end of the text ends the line
      {"a5  ", 1, 1, 1},
  };
  for (const auto &c : cases) {
    Open(c.text);
    // Sets the position in the scanner's memory, at the same offsets that Position reads.
    std::memcpy(static_cast<u8 *>(ps_.scanner) + (sContext == 0 ? 0x318 : 0x314), &c.position, 4);
    EXPECT_EQ(IsEOL(&ps_), c.eol) << c.text;
    EXPECT_EQ(Position(), c.positionAfter) << c.text;
    CloseTokenizer(&ps_);
  }
}

TEST(TokenizerHelpers, ConvertEscapes) {
  struct Case {
    const char *in;
    const char *out;
  };
  // Only \n and \t are converted; an unknown escape or a backslash at the end stays. In the last
  // case the first backslash is followed by another, so it is kept, and the second forms a newline
  // with the n.
  const Case cases[] = {
      {"ab\\ncd", "ab\ncd"}, {"ab\\t", "ab\t"},  {"\\n\\t", "\n\t"},
      {"a\\x", "a\\x"},      {"end\\", "end\\"}, {"\\\\n", "\\\n"},
  };
  for (const auto &c : cases) {
    char text[32];
    std::strcpy(text, c.in);
    // The text is converted in place, which works because a converted escape takes one character
    // instead of two.
    ConvertEscapes(text, i32(std::strlen(text)));
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST(TokenizerHelpers, MatchString) {
  testing_support::UseEmulatorHost();
  const char *list[] = {"alpha", "beta", "gamma"};
  EXPECT_EQ(matchString(list, "beta", 3), 1);
  // The last argument is the number of entries to look at: "gamma" has index 2, so a count of 2
  // does not reach it. Indexes start at 0 and a miss is -1.
  EXPECT_EQ(matchString(list, "gamma", 2), -1);
  EXPECT_EQ(matchString(list, "delta", 3), -1);
}

TEST(TokenizerHelpers, OpeningFailsWithoutAScanner) {
  testing_support::UseEmulatorHost();
  ParseState ps;
  EXPECT_EQ(OpenTokenizer(&ps, nullptr, 0, kTdfSeparators), i32(kStatusNotFound));
}

}  // namespace
