// The message filter, the renderer's trimming rules, the message store, the
// device-loading progress and the PROG, TEST and GUI handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageHandler.h"
#include "MessageTestSupport.h"
#include "TdfRecords.h"

namespace {

using message_tests::Message;
using message_tests::ProgressBytes;
using message_tests::ResultBytes;
using message_tests::TextBytes;
using message_tests::Texts;

// What the fake renderer answers, and how often it was asked.
std::string gRendered;
// Set to zero in SetUp, so a count covers one test. It rises only while FakeDescribe is in the
// table; a test on the real renderer leaves it at zero.
int gDescribeCalls;
// A global rather than a local because the replacement for IsNetworkBoot is a lambda turned into a
// plain function pointer, and such a lambda can't capture anything.
int gNetworkBootCalls;

// Ignores the message and answers with gRendered, so a test picks the exact line that gets
// trimmed. The text goes through "%s", which keeps a percent sign in it from being read as a
// format, and snprintf cuts it to the caller's size.
i32 FakeDescribe(const HostMessage *, char *text, u32 size) {
  ++gDescribeCalls;
  std::snprintf(text, size, "%s", gRendered.c_str());
  return 0;
}

// Each test works on its own copy of the host's service table, reached through gCoreFunction. A
// test can therefore swap single entries in table_ and have the code under test call the
// replacement, while the host's own table keeps its entries for the next test.
class MessageHandlerTest : public ::testing::Test {
 protected:
  // The order matters: the machine is booted before its service table is copied, and the fields of
  // g are written after NewToolState has set up the state they belong to.
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
    table_ = *emu::ServiceTable();
    gCoreFunction = &table_;
    testing_support::NewToolState();
    // Level 15 is the talkative setting, at which the filter passes all the categories tried
    // below. Tests of the quiet level set 3 themselves.
    g->debugLevel = 15;
    g->trimMessageText = 1;
    gDescribeCalls = 0;
    gNetworkBootCalls = 0;
  }
  void TearDown() override { message_tests::FreeToolState(); }

  // Must come before the message is handled, since the entry is looked up in table_ at that time.
  // Without this call the table's own renderer runs and builds the line from the message's
  // category, code, sender and payload.
  void UseFakeRenderer(const std::string &rendered) {
    gRendered = rendered;
    table_.DescribeMessage = FakeDescribe;
  }

  // The status window's progress bar and status text, as the GUI set-up makes them.
  void OpenStatusWindow() {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but carries on with whatever controls exist.
    ASSERT_EQ(gCoreFunction->OpenGui(), 0);
    Control window =
        gCoreFunction->CreateControl(0, kControlWindow, 0, 0, 0, 812, 165, 0, "Status");
    g->progressBar =
        gCoreFunction->CreateControl(window, kControlProgressBar, 1, 1, 0, 779, 0, 0, "");
    g->statusText = gCoreFunction->CreateControl(window, kControlStatic, 0, 16, 48, 782, 21, 0,
                                                 "Looking for hardware.");
    ASSERT_NE(g->statusText, 0u);
  }

  // Reads the text back from the control itself, so it shows what the user would see and not what
  // some field of g remembers.
  std::string StatusText() {
    char text[256];
    gCoreFunction->GetControlText(g->statusText, text, sizeof text);
    return text;
  }

  // A log that was never written may be a null pointer, and building a std::string from null is
  // undefined, so null is turned into an empty string here.
  std::string TestLog() { return g->testLogText ? g->testLogText : ""; }

  HostServiceTable table_;
};

// ---- Filter

TEST_F(MessageHandlerTest, FilterPassesSixCategoriesAlwaysAndTheRestOnlyWhenNotQuiet) {
  // The code is the same "XXXX" in every case, so only the category can make the difference.
  // "ABCD" stands for a category the filter doesn't know: it is treated like errors and status
  // messages and is dropped at the quiet level.
  struct Case {
    u32 category;
    bool passesWhenQuiet;
  } const cases[] = {
      {kCategoryGui, true},    {kCategoryTest, true},    {kCategoryProgress, true},
      {kCategoryInfo, true},   {kCategoryQuery, true},   {kCategoryText, true},
      {kCategoryError, false}, {kCategoryStatus, false}, {kCategoryPackage, false},
      {FourCC("ABCD"), false},
  };
  for (const Case &c : cases) {
    Message message(c.category, FourCC("XXXX"));
    // Both levels are set inside the loop because the previous round left 15 behind.
    g->debugLevel = 3;
    EXPECT_EQ(Pexa_MessageFilter(message.get()), c.passesWhenQuiet ? 1 : 0)
        << emu::FourCCText(c.category);
    g->debugLevel = 15;
    EXPECT_EQ(Pexa_MessageFilter(message.get()), 1) << emu::FourCCText(c.category);
  }
}

// ---- Rendering and trimming

TEST_F(MessageHandlerTest, TrimmingRulesShortenRenderedTexts) {
  // Positions count from 0. In the fourth case "TEXT=" is at 0 and "tid=" at 9, both before 20, so
  // nothing is cut. "TEXT=" at 22 in a text of 27 characters is on the last position searched, 27
  // - 5 = 22, and leaves an empty text. "tid=" at 25 in a text of 29 is past 29 - 5 = 24 and is
  // missed, although the marker itself is complete.
  struct Case {
    const char *rendered;
    const char *trimmed;
  } const cases[] = {
      // The text after "TEXT=".
      {"TEXT/XSTA from module @12: TEXT=\"Sensor reading: 42\"", "\"Sensor reading: 42\""},
      // After "tid=", the context and the message type and device id go.
      {"PROG/PINF from module @12: tid=context=\"?\" msg-type=PINF,dev-id=3,\"Pass 1 of 2\"",
       "\"Pass 1 of 2\""},
      // No device id: the text after the comma that follows the type.
      {"TEST/TRST from module @12: tid=context=\"?\" msg-type=TRST,\"done\"", "\"done\""},
      // The search starts at position 20...
      {"TEXT=abc tid=def ghijklmnopqrstuvwxyz", "TEXT=abc tid=def ghijklmnopqrstuvwxyz"},
      {"01234567890123456789TEXT=hello", "hello"},
      // ... and ends five characters before the end.
      {"01234567890123456789xxTEXT=", ""},
      {"01234567890123456789xxxxxtid=", "01234567890123456789xxxxxtid="},
      // The first marker found wins.
      {"01234567890123456789 tid=one TEXT=two", "one TEXT=two"},
      // A context part counts only at the start of what is left.
      {"context=\"?\" rest of it", "rest of it"},
      {"01234567890123456789 tid=x context=\"?\" y", "x context=\"?\" y"},
      // A message type with nothing after it changes nothing.
      {"01234567890123456789 tid=x msg-type=", "x msg-type="},
      // Short texts stay as they are.
      {"short text", "short text"},
      {"", ""},
  };
  for (const Case &c : cases) {
    UseFakeRenderer(c.rendered);
    Message message(kCategoryText, kCodeTextStatus);
    // The buffer is passed without a size, so it has to have the full kMessageTextSize characters.
    char text[kMessageTextSize];
    ConvertAndShowMessage(message.get(), text);
    EXPECT_STREQ(text, c.trimmed) << c.rendered;
  }
}

TEST_F(MessageHandlerTest, UntrimmedTextIsTheRenderedLine) {
  const char *line = "TEXT/XSTA from module @12: TEXT=\"kept whole\"";
  UseFakeRenderer(line);
  // Has to follow SetUp, which switches trimming on. The line holds "TEXT=" at a place where it
  // would be found, so an unchanged result shows that the switch was obeyed.
  g->trimMessageText = 0;
  Message message(kCategoryText, kCodeTextStatus);
  char text[kMessageTextSize];
  ConvertAndShowMessage(message.get(), text);
  EXPECT_STREQ(text, line);
}

TEST_F(MessageHandlerTest, NothingIsRenderedForGuiMessagesOrAtTheQuietLevel) {
  UseFakeRenderer("TEXT/XSTA from module @12: TEXT=\"something\"");
  char text[kMessageTextSize];
  Message gui(kCategoryGui, kCodeKeyDown);
  // Six bytes are "stale" with its NUL. With old text in the buffer, an empty result proves that
  // the function ends the text itself even when it renders nothing; otherwise a caller would store
  // what the previous message left there.
  std::memcpy(text, "stale", 6);
  ConvertAndShowMessage(gui.get(), text);
  EXPECT_STREQ(text, "");

  g->debugLevel = 3;
  // TEXT is a category the filter lets through at level 3, so being passed by the filter and being
  // rendered are two separate decisions.
  Message status(kCategoryText, kCodeTextStatus, TextBytes("something"));
  std::memcpy(text, "stale", 6);
  ConvertAndShowMessage(status.get(), text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(gDescribeCalls, 0);

  // Nothing rendered, nothing stored.
  g->probing = 1;
  // Goes through the whole handler with the level still at 3. The empty text must not take a place
  // in the probe list.
  EXPECT_EQ(Pexa_MessageHandler(status.get()), 0);
  EXPECT_EQ(g->probeMessageCount, 0u);
}

TEST_F(MessageHandlerTest, VerboseEchoGoesToTheConsoleExceptForFloatReadings) {
  g->verboseMode = 1;
  Message reading(kCategoryText, kCodeTextStatus, TextBytes("Read_Float returned 17"));
  Message other(kCategoryText, kCodeTextStatus, TextBytes("Fan at speed"));
  EXPECT_EQ(Pexa_MessageHandler(reading.get()), 0);
  EXPECT_EQ(Pexa_MessageHandler(other.get()), 0);

  // Both are stored; only the second is echoed, once with ">>" and once as it is.
  EXPECT_EQ(Texts(g->runMessages, g->runMessageCount),
            (std::vector<std::string>{"Read_Float returned 17", "Fan at speed"}));
  // The console may hold other lines as well, so the ones about these two messages are picked out
  // before comparing.
  std::vector<std::string> console = testing_support::ConsoleLines();
  std::vector<std::string> echoes;
  for (const std::string &line : console)
    if (line.find("Read_Float") != std::string::npos ||
        line.find("Fan at speed") != std::string::npos)
      echoes.push_back(line);
  // The comparison also fixes the order, the ">>" line first. The echo still has the quotes around
  // the text, while the stored copies above have lost them.
  EXPECT_EQ(echoes, (std::vector<std::string>{">>[TEXT][XSTA] [\"Fan at speed\"]",
                                              "[TEXT][XSTA] [\"Fan at speed\"]"}));
}

TEST_F(MessageHandlerTest, NoEchoWithoutVerboseModeOrWhileCapturing) {
  // The first call is silent because verboseMode is off, the second because hcuLogCapture
  // overrides it. The count of 2 at the end shows that silence doesn't keep a message out of the
  // store.
  Message status(kCategoryText, kCodeTextStatus, TextBytes("quiet please"));
  Pexa_MessageHandler(status.get());
  g->verboseMode = 1;
  g->hcuLogCapture = 1;
  Pexa_MessageHandler(status.get());
  for (const std::string &line : testing_support::ConsoleLines())
    EXPECT_EQ(line.find("quiet please"), std::string::npos) << line;
  EXPECT_EQ(g->runMessageCount, 2u);
}

TEST_F(MessageHandlerTest, FillInMsgWritesTheCodeFirstCharacterFirst) {
  // Four characters and the NUL that FillInMsg writes; a smaller buffer would be overrun.
  char text[5];
  FillInMsg(kCategoryTest, text);
  EXPECT_STREQ(text, "TEST");
  FillInMsg(kCodeProgressInfo, text);
  EXPECT_STREQ(text, "PINF");
}

// ---- The message store

TEST_F(MessageHandlerTest, HandlersSeeTheFullTextAndTheStoreKeepsItWithoutQuotes) {
  g->probing = 1;
  Message status(kCategoryText, kCodeTextStatus, TextBytes("Sensor reading: 42"));
  char buffer[kMessageTextSize];
  // The handler takes the address of a pointer to the text, so the check afterwards reads through
  // text and not through buffer.
  char *text = buffer;
  DoHandleMessages(&text, status.get());
  EXPECT_STREQ(text, "\"Sensor reading: 42\"");
  ASSERT_EQ(g->probeMessageCount, 1u);
  // The quotes are dropped only on the way into the store; the caller's text above still has them.
  EXPECT_STREQ(g->probeMessages[0], "Sensor reading: 42");
  EXPECT_EQ(g->probeMessages[0], g->messageTextStore);
  // sizeof counts the NUL, so 18 characters use 19 bytes and the next text would start at offset
  // 19.
  EXPECT_EQ(g->messageTextUsed, sizeof "Sensor reading: 42");
}

TEST_F(MessageHandlerTest, AnEmptyQuotedTextStoresNothing) {
  g->probing = 1;
  // Rendered and trimmed, this is a pair of quotes and not an empty string. It becomes empty once
  // the quotes are dropped, and then neither a list entry nor even a byte for the NUL is used.
  Message empty(kCategoryText, kCodeTextStatus, TextBytes(""));
  Pexa_MessageHandler(empty.get());
  EXPECT_EQ(g->probeMessageCount, 0u);
  EXPECT_EQ(g->messageTextUsed, 0u);
}

TEST_F(MessageHandlerTest, RunTimeTextsStartBehindTheProbeTextsAndEachRunStartsOver) {
  g->probing = 1;
  Message probe(kCategoryText, kCodeTextStatus, TextBytes("probe text"));
  Pexa_MessageHandler(probe.get());
  g->probing = 0;

  Message first(kCategoryText, kCodeTextStatus, TextBytes("first run"));
  Message second(kCategoryText, kCodeTextStatus, TextBytes("second"));
  Pexa_MessageHandler(first.get());
  Pexa_MessageHandler(second.get());
  // The probe text takes 10 + 1 = 11 bytes, so run-time texts begin at offset 11. "first run"
  // takes 10 bytes, which puts the second one at offset 21.
  char *base = g->messageTextStore + sizeof "probe text";
  EXPECT_EQ(g->runMessageBase, base);
  ASSERT_EQ(g->runMessageCount, 2u);
  EXPECT_EQ(g->runMessages[0], base);
  EXPECT_EQ(g->runMessages[1], base + sizeof "first run");

  // The test runner empties the run-time list before the next test.
  g->runMessageCount = 0;
  // Resetting the count is enough to start over: the base stays at offset 11 and "next run" is
  // written over "first run". Pointers kept from the earlier run then show the new text, while the
  // probe text in front of the base is untouched.
  Message next(kCategoryText, kCodeTextStatus, TextBytes("next run"));
  Pexa_MessageHandler(next.get());
  ASSERT_EQ(g->runMessageCount, 1u);
  EXPECT_EQ(g->runMessages[0], base);
  EXPECT_STREQ(g->runMessages[0], "next run");
  EXPECT_STREQ(g->probeMessages[0], "probe text");
}

// A console that runs the pump once, as a test-log write does.
bool gPumpInConsole;
// The flag is cleared before the pump runs. The message delivered there is echoed too and calls
// this function again, and without the early clearing each echo could start another pump.
i32 PumpingDebugPrint(const char *, ...) {
  if (!gPumpInConsole) return 0;
  gPumpInConsole = false;
  gCoreFunction->ProcessEvents();
  return 0;
}

TEST_F(MessageHandlerTest, AMessageStoredInsideTheEchoKeepsItsText) {
  // The handler must be registered, since ProcessEvents delivers the queued message through that
  // registration; the outer message is passed to the handler directly.
  ASSERT_EQ(Install_TESK_Handler(), 0);
  table_.DebugPrint = PumpingDebugPrint;
  g->verboseMode = 1;
  HostMessage queued{};
  queued.category = kCategoryText;
  queued.code = kCodeTextStatus;
  // Queued only; it waits until the pump runs in the middle of the outer message's echo.
  emu::QueueMessage(queued, TextBytes("inner"));
  gPumpInConsole = true;
  Message outer(kCategoryText, kCodeTextStatus, TextBytes("outer"));
  Pexa_MessageHandler(outer.get());
  // "inner" comes first because the outer message is echoed before it is stored. Both texts must
  // be whole, so nothing the nested call writes may be shared with the text the outer call still
  // holds.
  EXPECT_EQ(Texts(g->runMessages, g->runMessageCount),
            (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(MessageHandlerTest, TheTwoThousandFirstMessageIsHandledButNotStored) {
  std::string long_text(400, 'x');
  Message status(kCategoryText, kCodeTextStatus, TextBytes(long_text));
  // Fills the list to its last entry, so the next message is the first one without a place.
  for (u32 i = 0; i < kMessageListSize; ++i) Pexa_MessageHandler(status.get());
  ASSERT_EQ(g->runMessageCount, kMessageListSize);
  u32 used = g->messageTextUsed;

  // A full store must not hide a failing test: the result code and text are still taken, and only
  // the list and the used bytes stand still.
  Message result(kCategoryTest, kCodeTestResult, ResultBytes(7, 5, "failed late"));
  EXPECT_EQ(Pexa_MessageHandler(result.get()), 0);
  EXPECT_EQ(g->testResultCode, 5u);
  EXPECT_STREQ(g->testResultText, "failed late");
  EXPECT_EQ(g->runMessageCount, kMessageListSize);
  EXPECT_EQ(g->messageTextUsed, used);
}

TEST_F(MessageHandlerTest, AFullProbeListDropsFurtherProbeTexts) {
  g->probing = 1;
  // With its NUL each text takes 512 bytes.
  Message status(kCategoryText, kCodeTextStatus, TextBytes(std::string(511, 'p')));
  // The <= sends one message more than the list can hold. The extra one is dropped and doesn't
  // move over to the run-time list, as the zero count below shows.
  for (u32 i = 0; i <= kMessageListSize; ++i) Pexa_MessageHandler(status.get());
  EXPECT_EQ(g->probeMessageCount, kMessageListSize);
  EXPECT_EQ(g->runMessageCount, 0u);
  // The longest texts fill exactly the probe's half of the store.
  EXPECT_LE(g->messageTextUsed, kMessageStoreSize / 2);
}

// ---- Device loading during the probe

TEST_F(MessageHandlerTest, DeviceLoadingWordsByClass) {
  // Names must match exactly, including case: "videocontroller" finds nothing. The answer for an
  // unknown class is an empty string and not null, which EXPECT_STREQ would tell apart.
  struct Case {
    const char *className;
    const char *word;
  } const cases[] = {
      {"VideoController", "Video Controller"},
      {"EthernetController", "Ethernet Controller"},
      {"ODD", "Optical Drive"},
      {"OpticalDrive", "Optical Drive"},
      {"HDD", "Hard Drive"},
      {"HardDrive", "Hard Drive"},
      {"IRPort", "IR Port"},
      {"Motor", "Fan Motor"},
      {"RiserCard", "Riser Card"},
      {"USBPort", "USB Port"},
      {"MemoryController", "Memory Controller"},
      {"SDCard", "SD Board"},
      {"SDCardReader", "SD Board"},
      {"LED", "LED"},
      {"Battery", "Battery"},
      {"HCU", "HCU"},
      {"Product", "Product"},
      {"Trackpad", ""},
      {"videocontroller", ""},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_STREQ(DeviceLoadingWord(c.className), c.word) << c.className;
}

TEST_F(MessageHandlerTest, ProbeMessagesShowWhichDevicesAreLoading) {
  // The window has to exist first, because the loading display is skipped while progressBar is 0.
  OpenStatusWindow();
  g->probing = 1;
  g->showDeviceLoading = 1;
  Message video(kCategoryInfo, FourCC("DEVL"), TextBytes("VideoController"), "Tesk Hardware Probe");
  Pexa_MessageHandler(video.get());
  EXPECT_EQ(StatusText(), "Loading Video Controller devices.");
  ASSERT_EQ(g->probeMessageCount, 1u);
  // Only the closing quote is gone. The one before the class name is in the middle of the text,
  // not at its start, so it stays.
  EXPECT_STREQ(g->probeMessages[0],
               "INFO/DEVL from Tesk Hardware Probe @0: loaded device name=\"VideoController");

  // A class without a word steps the progress but leaves the status text.
  i64 progress = gCoreFunction->GetControlValue(g->progressBar);
  // Compared with the value read just before, so the check doesn't depend on how far the first
  // message moved the bar.
  Message unknown(kCategoryInfo, FourCC("DEVL"), TextBytes("Trackpad"), "Tesk Hardware Probe");
  Pexa_MessageHandler(unknown.get());
  EXPECT_EQ(StatusText(), "Loading Video Controller devices.");
  EXPECT_EQ(gCoreFunction->GetControlValue(g->progressBar), progress + 2);
}

TEST_F(MessageHandlerTest, TheLedClassSetsTheStatusLightBehaviour) {
  OpenStatusWindow();
  g->probing = 1;
  g->showDeviceLoading = 1;
  Message led(kCategoryInfo, FourCC("DEVL"), TextBytes("LED"), "Tesk Hardware Probe");
  Pexa_MessageHandler(led.get());
  EXPECT_EQ(StatusText(), "Loading LED devices.");
  // The journal lists calls made to drivers. Size 1 shows that one LED message leads to one call
  // and that opening the window made none.
  std::vector<emu::Json> calls = testing_support::JournalOf("driver");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["driver"], "LED_");
  EXPECT_EQ(calls[0]["function"], "SetSILBehavior");
  EXPECT_EQ(calls[0]["value"], 3);
}

TEST_F(MessageHandlerTest, NoDeviceLoadingWithoutProgressBarOrWhenSwitchedOff) {
  OpenStatusWindow();
  Message led(kCategoryInfo, FourCC("DEVL"), TextBytes("LED"), "Tesk Hardware Probe");
  g->showDeviceLoading = 0;
  Pexa_MessageHandler(led.get());
  g->showDeviceLoading = 1;
  // The handle is put aside while the field is 0, the value that means there is no bar, and is put
  // back afterwards.
  Control bar = g->progressBar;
  g->progressBar = 0;
  Pexa_MessageHandler(led.get());
  g->progressBar = bar;
  EXPECT_EQ(StatusText(), "Looking for hardware.");
  EXPECT_TRUE(testing_support::JournalOf("driver").empty());
}

// ---- PROG

TEST_F(MessageHandlerTest, ProgressColoursByColourStatus) {
  // Statuses outside 1 to 3 give 0, including the largest u32, so a caller may pass on the value
  // from the payload without checking its range.
  struct Case {
    u32 status;
    u32 colour;
  } const cases[] = {
      {1, 0x0FE80D}, {2, 0xFC0E0E}, {3, 0x6464C8}, {0, 0x000000}, {4, 0x000000}, {0xFFFFFFFF, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(ProgressLogColour(c.status), c.colour) << c.status;
}

TEST_F(MessageHandlerTest, OnlyHostProgressWithOriginOneWritesATestLogLine) {
  // The four messages vary one thing at a time: plain has text but not origin 1, noColour has the
  // origin but no colour, and empty has the origin but no payload.
  Message coloured(kCategoryProgress, kCodeProgressInfo, ProgressBytes("Step one", true, 1));
  coloured.record.origin = 1;
  Message plain(kCategoryProgress, kCodeProgressInfo, ProgressBytes("Step two", false));
  Message noColour(kCategoryProgress, kCodeProgressInfo, ProgressBytes("Step three", false));
  noColour.record.origin = 1;
  Message empty(kCategoryProgress, kCodeProgressInfo);
  empty.record.origin = 1;
  for (Message *m : {&coloured, &plain, &noColour, &empty})
    EXPECT_EQ(Pexa_MessageHandler(m->get()), 0);
  // Lines are joined without a separator. A missing colour doesn't stop the text, but a wrong
  // origin or an absent payload does.
  EXPECT_EQ(TestLog(), "Step oneStep three");
}

// The block the test runner points currentTestPair at.
struct PairFixture {
  // pair points at the members device and test of the same object, so a copy would still point
  // into the original. Create it in place and keep it alive as long as its word is in use.
  TdfPackage package{};
  TdfDevice device{};
  TdfTest test{};
  TestPair pair{&device, &test, nullptr};

  PairFixture(const char *key, u32 number) {
    std::snprintf(package.name, sizeof package.name, "%s", key);
    device.package = &package;
    test.testNumber = number;
  }
  // currentTestPair is a plain 64-bit number that holds either the address of a pair or a special
  // value such as kNoTestPair, hence the cast.
  u64 word() const { return u64(uintptr_t(&pair)); }
};

TEST_F(MessageHandlerTest, EarlyMemoryTestsSendNoKeepAlive) {
  // 49 and 50 mark the two sides of the limit. Battery test 10 is below it but still sends, so the
  // number counts only together with the package name.
  PairFixture memory49("Memory", 49), memory50("Memory", 50), memory0("Memory", 0),
      battery("Battery", 10);
  EXPECT_FALSE(ProgressSendsKeepAlive(memory49.word()));
  EXPECT_FALSE(ProgressSendsKeepAlive(memory0.word()));
  EXPECT_TRUE(ProgressSendsKeepAlive(memory50.word()));
  EXPECT_TRUE(ProgressSendsKeepAlive(battery.word()));
  EXPECT_TRUE(ProgressSendsKeepAlive(kNoTestPair));
  EXPECT_TRUE(ProgressSendsKeepAlive(kBatteryDataLogPair));
  // The special value is not an address and must be recognised before anything is read through it.
  EXPECT_EQ(RunningTestPair(kBatteryDataLogPair), nullptr);
  EXPECT_EQ(RunningTestPair(memory49.word()), &memory49.pair);

  // The keep-alive first asks the host whether it was started over the network.
  table_.IsNetworkBoot = []() -> u32 {
    ++gNetworkBootCalls;
    return 0;
  };
  Message progress(kCategoryProgress, kCodeProgressInfo, ProgressBytes("", false));
  // The global counter started at 0 in SetUp: test 49 leaves it there, and test 50 raises it to 1.
  g->currentTestPair = memory49.word();
  Pexa_MessageHandler(progress.get());
  EXPECT_EQ(gNetworkBootCalls, 0);
  g->currentTestPair = memory50.word();
  Pexa_MessageHandler(progress.get());
  EXPECT_EQ(gNetworkBootCalls, 1);
}

TEST_F(MessageHandlerTest, ProgressAnswersAStopRequestOrCountsTheElapsedTime) {
  Message progress(kCategoryProgress, kCodeProgressInfo, ProgressBytes("", false));
  g->stopRequested = 1;
  // The handler returns a signed number while the status constant is unsigned, so the cast lets
  // the two be compared bit for bit.
  EXPECT_EQ(u32(Pexa_MessageHandler(progress.get())), kStatusAborted);

  g->stopRequested = 0;
  // Puts the start 150 seconds back. The clock may move on before the handler reads it, so the
  // seconds are checked as at least 150, and the minutes against the seconds actually stored: 150
  // / 60 = 2.
  g->testStartTime = gCoreFunction->GetCurrentTime() - 150;
  EXPECT_EQ(Pexa_MessageHandler(progress.get()), 0);
  EXPECT_GE(g->elapsedSeconds, 150u);
  EXPECT_EQ(g->elapsedMinutes, g->elapsedSeconds / 60);
  EXPECT_EQ(g->elapsedMinutesShown, g->elapsedMinutes);

  // Other PROG codes are only stored.
  g->stopRequested = 1;
  // The stop request is still set, yet the answer is 0: only the progress-info code reports an
  // abort.
  Message start(kCategoryProgress, kCodeProgressStart, ProgressBytes("begin", false));
  EXPECT_EQ(Pexa_MessageHandler(start.get()), 0);
}

// ---- TEST

TEST_F(MessageHandlerTest, ResultAndErrorCodesAreKeptAndClearedInThePayload) {
  struct Case {
    u32 code;
    i32 value;
    bool kept;
  } const cases[] = {
      {kCodeTestResult, 5, true},
      {kCodeTestError, 9, true},
      {kCodeTestResult, 0, false},
      {kCodeTestError, 0, false},
  };
  for (const Case &c : cases) {
    // 77, 88 and "before" are values no message here carries, so a field that was left alone can
    // be told from one that was written, even when the message's code is 0.
    g->testResultCode = 77;
    g->testErrorCode = 88;
    std::strcpy(g->testResultText, "before");
    std::strcpy(g->testErrorText, "before");
    Message message(kCategoryTest, c.code, ResultBytes(3, c.value, "what happened"));
    EXPECT_EQ(Pexa_MessageHandler(message.get()), 0);
    bool result = c.code == kCodeTestResult;
    u32 kept = result ? g->testResultCode : g->testErrorCode;
    const char *text = result ? g->testResultText : g->testErrorText;
    EXPECT_EQ(kept, c.kept ? u32(c.value) : (result ? 77u : 88u));
    EXPECT_STREQ(text, c.kept ? "what happened" : "before");
    // A result must not disturb the kept error, nor an error the kept result.
    EXPECT_EQ(result ? g->testErrorCode : g->testResultCode, result ? 88u : 77u);
    i32 payloadCode;
    // The code sits in bytes 4 to 7 of the payload. It is read with memcpy because a byte vector
    // promises no alignment for a 32-bit value. The handler has set it to 0 in place, so a payload
    // can't be handled twice with the same outcome.
    std::memcpy(&payloadCode, message.payload.data() + 4, 4);
    EXPECT_EQ(payloadCode, 0);
  }
}

TEST_F(MessageHandlerTest, ResultPayloadsAreReadOnlyAsFarAsTheyReach) {
  // Too short for a code: nothing is taken.
  Message tiny(kCategoryTest, kCodeTestResult, {1, 0, 0, 0, 5, 0});
  // Six bytes end in the middle of the code, which would need bytes 4 to 7.
  Pexa_MessageHandler(tiny.get());
  EXPECT_EQ(g->testResultCode, 0u);
  Message none(kCategoryTest, kCodeTestResult);
  // The length claims 264 bytes although no payload was given, so the length alone must not lead
  // to a read.
  none.record.payloadLength = 264;
  Pexa_MessageHandler(none.get());
  EXPECT_EQ(g->testResultCode, 0u);

  // A text that runs to the payload's end without a NUL is cut there.
  std::vector<u8> bytes = ResultBytes(3, 6, "");
  // Keeps the two leading 32-bit values and drops the text with its NUL. Three letters follow, so
  // the payload is 11 bytes long and the copy has to stop at its end.
  bytes.resize(8);
  for (char c : std::string("abc")) bytes.push_back(u8(c));
  Message open(kCategoryTest, kCodeTestError, bytes);
  Pexa_MessageHandler(open.get());
  EXPECT_EQ(g->testErrorCode, 6u);
  EXPECT_STREQ(g->testErrorText, "abc");

  // The text field keeps 255 characters at most.
  std::vector<u8> longText = ResultBytes(3, 7, "");
  longText.resize(8);
  // 300 characters are more than the field takes. Turning the field into a std::string below also
  // needs the NUL after the 255th.
  longText.insert(longText.end(), 300, u8('y'));
  longText.push_back(0);
  Message full(kCategoryTest, kCodeTestResult, longText);
  Pexa_MessageHandler(full.get());
  EXPECT_EQ(std::string(g->testResultText), std::string(255, 'y'));
}

TEST_F(MessageHandlerTest, VerboseResultsAreLogged) {
  g->verboseMode = 1;
  Message result(kCategoryTest, kCodeTestResult, ResultBytes(3, 0x2A, "x"));
  Pexa_MessageHandler(result.get());
  std::vector<std::string> console = testing_support::ConsoleLines();
  // Searched for and not compared as a whole, since verbose mode writes other lines too. The code
  // appears in lower-case hexadecimal without a prefix: 0x2A as "2a".
  EXPECT_NE(std::find(console.begin(), console.end(), "TEST result issue = 2a"), console.end());
}

// ---- GUI and registration

TEST_F(MessageHandlerTest, GuiMessagesAreNeitherRenderedNorStored) {
  // The fake would return a text worth storing, so the zero counts can't be the result of an empty
  // rendering.
  UseFakeRenderer("GUI_/KEYD from input @1: parameter=0 length=0");
  Message key(kCategoryGui, kCodeKeyDown);
  EXPECT_EQ(Pexa_MessageHandler(key.get()), 0);
  EXPECT_EQ(gDescribeCalls, 0);
  EXPECT_EQ(g->runMessageCount, 0u);
  // Still null because the base is set when a run-time text is stored, not when a message arrives.
  EXPECT_EQ(g->runMessageBase, nullptr);
}

TEST_F(MessageHandlerTest, InstallReplacesAnEarlierRegistrationAndUninstallForgetsIt) {
  // With nothing registered this succeeds and leaves no trace in the journal.
  EXPECT_EQ(UnInstall_TESK_Handler(), 0);
  ASSERT_EQ(Install_TESK_Handler(), 0);
  u64 first = g->messageHandlerRegistration;
  EXPECT_NE(first, 0u);
  // Installing again removes the old registration first; otherwise each message could reach the
  // handler twice.
  ASSERT_EQ(Install_TESK_Handler(), 0);
  EXPECT_NE(g->messageHandlerRegistration, first);
  EXPECT_EQ(UnInstall_TESK_Handler(), 0);
  EXPECT_EQ(g->messageHandlerRegistration, 0u);
  EXPECT_EQ(UnInstall_TESK_Handler(), 0);
  std::vector<std::string> actions;
  for (const auto &event : testing_support::JournalOf("message-handler"))
    actions.push_back(event["action"]);
  // Five calls appear as four events: the second install adds a remove and an install, and the
  // uninstalls without a registration add nothing.
  EXPECT_EQ(actions, (std::vector<std::string>{"install", "remove", "install", "remove"}));
}

TEST_F(MessageHandlerTest, AFailingRegistrationIsReported) {
  // Fails without writing to the out parameter, so the registration checked below must remain 0.
  table_.InstallMessageHandler = [](MessageFilterFn, MessageHandlerFn, u64 *) -> i32 {
    return i32(kStatusOutOfResources);
  };
  EXPECT_EQ(u32(Install_TESK_Handler()), kStatusOutOfResources);
  EXPECT_EQ(g->messageHandlerRegistration, 0u);
  std::vector<std::string> console = testing_support::ConsoleLines();
  // The status is printed as a signed decimal: 0x80000009 becomes -2147483648 + 9 = -2147483639.
  EXPECT_NE(std::find(console.begin(), console.end(), "Error -2147483639: Pexa_MessageHandler"),
            console.end());
}

TEST_F(MessageHandlerTest, HostMessagesReachTheHandlerInsideProcessEvents) {
  ASSERT_EQ(Install_TESK_Handler(), 0);
  HostMessage message{};
  message.category = kCategoryTest;
  message.code = kCodeTestError;
  emu::QueueMessage(message, ResultBytes(1, 4, "queued"));
  // Queueing alone changes nothing; the filter and the handler run inside this call, so the fields
  // of g can be checked right after it.
  gCoreFunction->ProcessEvents();
  EXPECT_EQ(g->testErrorCode, 4u);
  EXPECT_EQ(Texts(g->runMessages, g->runMessageCount), (std::vector<std::string>{"queued"}));
}

}  // namespace
