// The drive-health DATA lines: texts typed by hand go into the run's message
// list directly, and the same texts come from a scripted "HardDrive" test
// through the tool's message handler and its store; both give the same lines.
// Then the two text helpers, long texts and a full message list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DriveHealthLines.h"
#include "MessageHandler.h"
#include "MessageTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// This index and the location below come back as the third and fourth fields of kHead, so a change
// to either constant needs the same change there.
constexpr i32 kDriveIndex = 1;
constexpr char kLocation[] = "SATA Bus 0";

// The head of every line, and the padding by the tabs of the body: pairs of
// tabs toward 34, then the line feed.
const std::string kHead = "DATA\tHard Drive\t1\tSATA Bus 0\t";
const std::string kPadAfter6 =
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t\t\t\t\t"
    "\n";  // 28 tabs
const std::string kPadAfter20 =
    "\t\t\t\t\t\t\t\t\t\t"
    "\t\t\t\t"
    "\n";  // 14 tabs

// One (key, value) line: the status word, an SCT line or the power-on hours.
std::string ValueLine(const std::string &key, const std::string &value) {
  // The head holds 4 tabs and the body adds 2, so the 28 of the padding bring the line to 34. That
  // sum holds only while neither key nor value contains a tab.
  return kHead + key + "\tUnit_String\t" + value + kPadAfter6;
}

// An attribute row: its key and its eight words.
std::string RowLine(const std::string &key, const std::vector<std::string> &words) {
  // The helper doesn't count the words. Eight of them add 16 tabs to the 4 of the head, and the 14
  // of the padding again make 34, so a row with fewer fields must pass "" for each missing one.
  std::string line = kHead + key;
  for (const std::string &word : words) line += "\tUnit_String\t" + word;
  return line + kPadAfter20;
}

// The lines the capture buffer holds, each with its line feed.
Lines CapturedLines() {
  Lines lines;
  // The text is taken by its recorded length, so a zero byte inside the buffer would stay in the
  // comparison instead of cutting it short.
  std::string text(g->capturedLogText, g->capturedLogLength);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A tail without a line feed becomes a last line of its own. It then differs from the expected
    // lines, which end in a line feed, rather than being dropped unnoticed. Since start is below
    // the size here, the subtraction can't wrap.
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// One scenario: the name labels a failure, the texts are the run's messages in order, and the
// lines are the whole expected log, where an empty list means nothing may be written.
struct DriveCase {
  const char *name;
  std::vector<std::string> texts;
  Lines lines;
};

const std::string kStatus = "SMART Status word: Verified";
// Built from kHead, kPadAfter6 and ValueLine during start-up. Strings at namespace scope are
// constructed in the order they are defined, so this line and kCases must stay below the constants
// they use.
const std::string kStatusLine = ValueLine("SMART Status Word", " Verified");

// Both table tests run these rows, so each must hold for texts placed directly and for texts sent
// by the module. Expected row keys are the fourth and fifth characters of the text: " 0xC2: ..."
// gives C2, and " 0x\t5: ..." gives a blank and 5. For SCT lines the key starts at SCT itself, so
// "Drive SCT Temperature :  38 C" is keyed "SCT Temperature" with the value "38 C".
const DriveCase kCases[] = {
    {"the status word keeps the blank after its colon and loses its trailing blanks",
     {"SMART Status word: Verified  "},
     {kStatusLine}},
    {"texts before the status word are passed over",
     {"SCT Status Version\t3", " 0x05: Reallocated Sector Count\t0", kStatus},
     {kStatusLine}},
    {"no status word writes nothing",
     {"SCT Status Version\t3", " 0x05: Reallocated Sector Count\t0",
      "Current Power On Hours: 1200"},
     {}},
    {"an attribute row keys on its id and keeps multi-word names whole",
     {kStatus,
      " 0x05: Reallocated Sector Count  100  100  036  Pre-fail\tAlways\tNever "
      "Failed\t0"},
     {kStatusLine, RowLine("05", {"Reallocated Sector Count", "100", "100", "036", "Pre-fail",
                                  "Always", "Never Failed", "0"})}},
    {"a tab keeps the next character, and blanks and colons after a separator are skipped",
     {kStatus, " 0xC2: Temperature Celsius\t38\t:  40 : 0\t\t"},
     {kStatusLine, RowLine("C2", {"Temperature Celsius", "38", "40", "0", "", "", "", ""})}},
    {"a field of three dashes is written empty",
     {kStatus, " 0x09: Power-On Hours\t---\t100\t----\t---\tOld_age\tAlways\t1200"},
     {kStatusLine,
      RowLine("09", {"Power-On Hours", "", "100", "----", "", "Old_age", "Always", "1200"})}},
    {"a row of five characters has only empty words, one of four is none",
     {kStatus, " 0x0A", " 0x1"},
     {kStatusLine, RowLine("0A", {"", "", "", "", "", "", "", ""})}},
    {"a second status word is an ordinary text",
     {kStatus, "SMART Status word: Failing"},
     {kStatusLine}},
    {"SCT anywhere makes an SCT line keyed by its first word",
     {kStatus, "SCT Data Table Supported\tYes", "Drive SCT Temperature :  38 C",
      "SCT Error Recovery\tRead: 7.0s\tWrite: 7.0s"},
     {kStatusLine, ValueLine("SCT Data Table Supported", "Yes"),
      ValueLine("SCT Temperature", "38 C"),
      ValueLine("SCT Error Recovery", "Read: 7.0s Write: 7.0s")}},
    {"the walk ends at the power-on hours",
     {kStatus, "Drive Current Power On Hours: 1200  ", " 0x05: Reallocated Sector Count\t0",
      "SCT Status Version\t3", "Current Power On Hours: 1300"},
     {kStatusLine, ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")}},
    {"a carriage return and line feed at the end are trimmed",
     {"SMART Status word: Verified\r\n", "SCT Status Version\t3 \r\n",
      " 0x05: Reallocated Sector Count\t0\r\n", "Current Power On Hours: 1200\r\n"},
     {kStatusLine, ValueLine("SCT Status Version", "3"),
      RowLine("05", {"Reallocated Sector Count", "0", "", "", "", "", "", ""}),
      ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")}},
    {"a line feed inside a text becomes a blank",
     {"SMART Status word: Verified\nby self-test", "SCT State\tActive\nIdle",
      " 0x05: Reallocated\nSectors\t0", "Current Power On Hours:\n1200"},
     {ValueLine("SMART Status Word", " Verified by self-test"),
      ValueLine("SCT State", "Active Idle"),
      RowLine("05", {"Reallocated Sectors", "0", "", "", "", "", "", ""}),
      ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")}},
    {"a tab inside a value written whole becomes a blank",
     {"SMART Status word: Verified\tby self-test", "Current Power On Hours:\t1200"},
     {ValueLine("SMART Status Word", " Verified by self-test"),
      ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")}},
    {"a tab in the id becomes a blank",
     {kStatus, " 0x\t5: Odd\t1"},
     {kStatusLine, RowLine(" 5", {"Odd", "1", "", "", "", "", "", ""})}},
};

class DriveHealthLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    // Gives every test a new state record. Tests that log more than once call Fresh again before
    // each further round, because Log returns all that the capture buffer holds.
    Fresh();
  }
  void TearDown() override { message_tests::FreeToolState(); }

  // A state record as Velto runs: texts rendered and trimmed; DATA lines
  // go to the capture buffer only.
  void Fresh() {
    testing_support::NewToolState();
    g->debugLevel = 15;
    g->trimMessageText = 1;
    g->logCaptureMode = 1;
  }

  // Points the run's message list at the texts.
  void Feed(const std::vector<std::string> &texts) {
    // The list receives bare pointers into these strings, so the copy lives in the fixture and
    // outlasts the call. Another Feed replaces the strings, which is why the pointers and the
    // count are written again each time. Nothing here checks the list's size; the longest feed is
    // 2000 texts.
    fed_ = texts;
    for (size_t i = 0; i < fed_.size(); ++i) g->runMessages[i] = fed_[i].data();
    g->runMessageCount = u32(fed_.size());
  }

  // Runs a scripted "HardDrive" test that sends the texts as XSTA messages
  // through the tool's handler.
  void SendFromDriveModule(const std::vector<std::string> &texts) {
    emu::Json messages = emu::Json::array();
    for (const std::string &text : texts) messages.push_back({{"code", "XSTA"}, {"text", text}});
    emu::Json fixture = testing_support::MinimalMachineFixture();
    // The package name and the test number used as keys here must match the module looked up and
    // the testNumber set in the request below, or the scripted messages belong to a test that
    // isn't run.
    fixture["tests"]["HardDrive"]["1"]["messages"] = messages;
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    // The handler has to be in place before the test starts, since the messages arrive during
    // RunTest. It is removed afterwards because the table test installs it anew for every row. A
    // failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(Install_TESK_Handler(), 0);
    HostTestRequest request{};
    request.module = gCoreFunction->FindTestModule("HardDrive");
    request.testNumber = 1;
    EXPECT_EQ(gCoreFunction->RunTest(&request, 0), 0);
    EXPECT_EQ(UnInstall_TESK_Handler(), 0);
  }

  // Runs the walk over whatever Feed or the handler left in the run's list, then returns the whole
  // capture buffer, including anything already in it before the call.
  Lines Log() {
    LogSMARTCodes(kDriveIndex, nullptr, nullptr, nullptr, kLocation);
    return CapturedLines();
  }

  std::vector<std::string> fed_;
};

TEST_F(DriveHealthLinesTest, TextsInTheRunsListGiveTheirLines) {
  for (const DriveCase &c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Feed(c.texts);
    EXPECT_EQ(Log(), c.lines);
    // The list points straight into fed_, so an edit made in place would show here. The comparison
    // covers the full length, so even a zero byte written over a trailing blank would be noticed.
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(fed_[i], c.texts[i]);
  }
}

// Uses the same rows and expected lines as the direct test, so a row that fails only here points
// to the handler or the store rather than to the line writer.
TEST_F(DriveHealthLinesTest, TheDriveModulesTextsReachTheLinesThroughTheMessageStore) {
  for (const DriveCase &c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SendFromDriveModule(c.texts);
    // The store keeps each text as the module sent it.
    EXPECT_EQ(message_tests::Texts(g->runMessages, g->runMessageCount), c.texts);
    EXPECT_EQ(Log(), c.lines);
  }
}

TEST_F(DriveHealthLinesTest, LongTextsStayWithinTheirFields) {
  // The three long texts are 511 characters each: 18 + 493 for the status word, 511 unmarked, and
  // 7 + 504 for the row. The unmarked one has neither an SCT nor an attribute id and is expected
  // to give no line.
  const std::string status = "SMART Status word:" + std::string(493, 's');
  const std::string unmarked(511, 'x');
  const std::string row = " 0x05: " + std::string(504, 'r');
  Feed({status, unmarked, row, "Current Power On Hours: 1200"});
  EXPECT_EQ(Log(), (Lines{ValueLine("SMART Status Word", std::string(493, 's')),
                          RowLine("05", {std::string(504, 'r'), "", "", "", "", "", "", ""}),
                          ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")}));
  // The first field now holds the row's first word at its full 504 characters, in place of the
  // status text that went before it.
  EXPECT_EQ(std::string(g->smartFieldTexts[0]), std::string(504, 'r'));
}

TEST_F(DriveHealthLinesTest, AFullListIsWalkedToItsLastEntryAndNoFurther) {
  // The status word sits at index 0 and the power-on hours at index 1999, with filler between them
  // that gives no line. The second expected line can therefore appear only if the walk gets to the
  // last entry.
  std::vector<std::string> texts(2000, "Self-test pass");
  texts.front() = kStatus;
  texts.back() = "Current Power On Hours: 1200";
  const Lines expected = {kStatusLine,
                          ValueLine("SMART Power On Hours", "Current Power On Hours: 1200")};
  Feed(texts);
  EXPECT_EQ(Log(), expected);

  // A count beyond the list reads no entry past its end.
  Fresh();
  Feed(texts);
  // Has to follow Feed, which sets the count to the number of texts.
  g->runMessageCount = 2500;
  EXPECT_EQ(Log(), expected);

  // The count bounds the walk.
  Fresh();
  Feed(texts);
  // With 1999 the last index walked is 1998, so the power-on text at 1999 is left out and only the
  // status line remains.
  g->runMessageCount = 1999;
  EXPECT_EQ(Log(), Lines{kStatusLine});
}

TEST_F(DriveHealthLinesTest, TheStatusWordIsKeptInTheFirstField) {
  Feed({"SMART Status word: Verified  "});
  Log();
  EXPECT_STREQ(g->smartFieldTexts[0], " Verified");
}

// These tests need no state record, only the emulator host. The rows show that a tab ends a word
// by itself, while a blank does so only when another blank, a colon or a tab follows. The whole
// run of separators is then skipped: "a\t: \t:b" gives "a" and leaves "b", but "Always " keeps its
// single blank.
TEST(DriveHealthWords, GetFirstWordTakesOneWordAndTheSeparatorsAfterIt) {
  testing_support::UseEmulatorHost();
  const std::string longWord(600, 'w');
  struct Case {
    const char *name;
    std::string text;
    std::string word;
    std::string rest;
  } const cases[] = {
      {"a tab ends the word and the next character stays", "Always\tNever", "Always", "Never"},
      {"a tab and a blank", "Always\t Never", "Always", "Never"},
      {"a tab and a colon", "Always\t:Never", "Always", "Never"},
      {"two blanks", "100  200", "100", "200"},
      {"a blank and a colon", "Temperature :  38", "Temperature", "38"},
      {"a blank and a tab", "Old_age \tAlways", "Old_age", "Always"},
      {"an inner blank belongs to the word", "Pre fail  Always", "Pre fail", "Always"},
      {"a colon alone belongs to the word", "Read:7.0s  x", "Read:7.0s", "x"},
      {"a blank before the end belongs to the word", "Always ", "Always ", ""},
      {"a run of separators is skipped", "a\t: \t:b", "a", "b"},
      {"three dashes become empty", "---\t5", "", "5"},
      {"four dashes stay", "----\t5", "----", "5"},
      {"600 characters keep 511", longWord + "\tnext", std::string(511, 'w'), "next"},
      {"a text ending right after a tab", "last\t", "last", ""},
      {"the end of the text", "word", "word", ""},
      {"an empty text", "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> text(c.text.begin(), c.text.end());
    // The copy made from the iterators has no terminator, so it is added here; an empty text
    // becomes a single zero byte.
    text.push_back(0);
    char *cursor = text.data();
    char word[kSmartWordSize];
    // Filling the buffer with a visible letter keeps zeros already in memory from hiding a missing
    // or misplaced terminator.
    std::memset(word, 'z', sizeof word);
    GetFirstWord(&cursor, word);
    EXPECT_EQ(std::string(word), c.word);
    EXPECT_EQ(std::string(cursor), c.rest);
    // The cursor may rest on the terminating zero but not beyond it.
    EXPECT_LE(cursor, text.data() + c.text.size());
  }
}

TEST(DriveHealthWords, AnExhaustedCursorGivesEmptyWordsAndStaysAtTheEnd) {
  testing_support::UseEmulatorHost();
  char text[] = "last\t";
  char *cursor = text;
  char word[kSmartWordSize];
  // This call takes "last" and the tab after it, which puts the cursor on the terminator at offset
  // 5. The three further calls must return empty words and leave it there; the short attribute
  // rows in the table likewise expect empty words at their end.
  GetFirstWord(&cursor, word);
  for (int i = 0; i < 3; ++i) {
    GetFirstWord(&cursor, word);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(cursor, text + 5);
  }
}

// Blanks, tabs, double quotes, carriage returns and line feeds are stripped from the end, back to
// the first character at most. The mixed run loses six characters after "Verified", while three
// blanks shrink to one and a lone quote stays.
TEST(DriveHealthWords, EndingWhiteSpaceIsRemovedButNeverTheFirstCharacter) {
  testing_support::UseEmulatorHost();
  struct Case {
    const char *name;
    const char *text;
    const char *trimmed;
  } const cases[] = {
      {"blanks", "Verified  ", "Verified"},
      {"tabs", "Verified\t\t", "Verified"},
      {"double quotes", "Verified\"", "Verified"},
      {"line ends", "Verified\r\n", "Verified"},
      {"a mixed run", "Verified \"\t\r\n ", "Verified"},
      {"inner and leading white space stays", "  Ve ri\tfied ", "  Ve ri\tfied"},
      {"the first character stays", "   ", " "},
      {"a lone quote stays", "\"", "\""},
      {"an empty text", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The function edits its argument in place and string literals must not be written to, so each
    // case is copied first. A new case has to fit in 64 bytes with its terminator.
    char text[64];
    std::strcpy(text, c.text);
    removingEndingWhiteSpaceCharacters(text);
    EXPECT_STREQ(text, c.trimmed);
  }
}

}  // namespace
