// Tool-made messages: the records the Custom_Send* family builds, and that
// the handler makes of them what it makes of the same host messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageHandler.h"
#include "MessageTestSupport.h"
#include "ToolMessages.h"

namespace {

using message_tests::Message;
using message_tests::ProgressBytes;
using message_tests::ResultBytes;
using message_tests::TextBytes;
using message_tests::Texts;

// Every record the handler renders, as it arrived.
struct Seen {
  HostMessage record;
  // A copy of the bytes, because the copied record holds only the payload's address and the tests
  // look at it after the send has returned.
  std::vector<u8> payload;
};
// A global, because the service table takes a plain function that cannot carry a fixture pointer.
// SetUp clears it for the next test.
std::vector<Seen> gSeen;

// Notes the message, then passes it on so that the handler still gets its usual text. The call
// goes to the emulator's own table: through gCoreFunction it would come straight back here and
// never end.
i32 RecordingDescribe(const HostMessage *message, char *text, u32 size) {
  const u8 *bytes = reinterpret_cast<const u8 *>(uintptr_t(message->payload));
  gSeen.push_back({*message, bytes ? std::vector<u8>(bytes, bytes + message->payloadLength)
                                   : std::vector<u8>()});
  return emu::ServiceTable()->DescribeMessage(message, text, size);
}

// Reads a field at a byte offset. A field that does not fit in the payload gives zero instead of
// reading past the end, so an expected zero proves something only once the payload's size has been
// checked. Copying also avoids any alignment demand on the offset.
template <typename T>
T At(const std::vector<u8> &bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size())
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The length is bounded by the payload, so a text without a terminator ends at the last byte. An
// offset past the end gives an empty text.
std::string TextAt(const std::vector<u8> &bytes, size_t offset) {
  if (offset >= bytes.size()) return "";
  const char *text = reinterpret_cast<const char *>(bytes.data() + offset);
  return std::string(text, strnlen(text, bytes.size() - offset));
}

class ToolMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture());
    // The table is copied so that one entry can be replaced while the emulator's own stays as it
    // was; RecordingDescribe relies on that original entry.
    table_ = *emu::ServiceTable();
    table_.DescribeMessage = RecordingDescribe;
    gCoreFunction = &table_;
    testing_support::NewToolState();
    g->debugLevel = 15;
    g->trimMessageText = 1;
    gSeen.clear();
  }
  void TearDown() override { message_tests::FreeToolState(); }

  // gCoreFunction points at this member, so it has to last as long as the test does.
  HostServiceTable table_;
};

// All eight bytes differ, so a context that is cut to 32 bits or read at the wrong offset cannot
// compare equal.
constexpr u64 kContext = 0x1122334455667788ull;

TEST_F(ToolMessagesTest, EachSendBuildsItsRecord) {
  Custom_SendTestStart(4, "Quick Battery Test", "Checks the charge", kContext);
  Custom_SendTestStop(4, kContext);
  Custom_SendTestResult(4, "ignored", 0, kContext);
  Custom_SendTestResult(4, "Too weak", 12, kContext);
  Custom_SendProgress(kCodeProgressStart, 0, 1, kContext, "Starting");
  Custom_SendDebug(kContext, "debug words");
  // Stops the test here if a record is missing, since the checks below index gSeen directly.
  ASSERT_EQ(gSeen.size(), 6u);
  for (const Seen &seen : gSeen) {
    EXPECT_STREQ(seen.record.sender, "?");
    EXPECT_EQ(seen.record.origin, kOriginTool);
    EXPECT_NE(seen.record.timestamp, 0u);
  }

  const Seen &start = gSeen[0];
  EXPECT_EQ(start.record.category, kCategoryTest);
  EXPECT_EQ(start.record.code, kCodeTestStart);
  // Start and stop carry 2 here and keep the context in the payload, while results and progress
  // put the context in the parameter.
  EXPECT_EQ(start.record.parameter, 2u);
  // The id takes 4 bytes and the two texts 256 each, which ends at 516. The 8-byte context is
  // aligned to 520, giving 528 in all.
  ASSERT_EQ(start.payload.size(), 528u);
  EXPECT_EQ(At<i32>(start.payload, 0), 4);
  EXPECT_EQ(TextAt(start.payload, 4), "Quick Battery Test");
  EXPECT_EQ(TextAt(start.payload, 260), "Checks the charge");
  EXPECT_EQ(At<u64>(start.payload, 520), kContext);

  const Seen &stop = gSeen[1];
  EXPECT_EQ(stop.record.code, kCodeTestStop);
  EXPECT_EQ(stop.record.parameter, 2u);
  ASSERT_EQ(stop.payload.size(), 16u);
  EXPECT_EQ(At<i32>(stop.payload, 0), 4);
  EXPECT_EQ(At<u64>(stop.payload, 8), kContext);

  // A result of 0 always says "Success"; the handler cleared the code it took.
  const Seen &passed = gSeen[2];
  EXPECT_EQ(passed.record.code, kCodeTestResult);
  EXPECT_EQ(passed.record.parameter, kContext);
  ASSERT_EQ(passed.payload.size(), 528u);
  // The caller passed "ignored", which must not reach the payload when the result is 0.
  EXPECT_EQ(TextAt(passed.payload, 8), "Success");
  EXPECT_EQ(At<u8>(passed.payload, 264), 0);
  EXPECT_EQ(At<u64>(passed.payload, 520), kContext);
  EXPECT_EQ(TextAt(gSeen[3].payload, 8), "Too weak");
  EXPECT_EQ(At<i32>(gSeen[3].payload, 4), 12);

  const Seen &progress = gSeen[4];
  EXPECT_EQ(progress.record.category, kCategoryProgress);
  EXPECT_EQ(progress.record.code, kCodeProgressStart);
  EXPECT_EQ(progress.record.parameter, kContext);
  // Two 4-byte numbers and a text field of 260 bytes make 268. The payload has no room for the
  // context, which travels in the parameter alone.
  ASSERT_EQ(progress.payload.size(), 268u);
  EXPECT_EQ(At<i32>(progress.payload, 0), 0);
  EXPECT_EQ(At<i32>(progress.payload, 4), 1);
  EXPECT_EQ(TextAt(progress.payload, 8), "Starting");

  const Seen &debug = gSeen[5];
  EXPECT_EQ(debug.record.category, kCategoryText);
  EXPECT_EQ(debug.record.code, kCodeTextDebug);
  // The size of the literal counts its terminator, so 12 bytes are sent for 11 characters.
  EXPECT_EQ(debug.payload.size(), sizeof "debug words");
  EXPECT_EQ(TextAt(debug.payload, 0), "debug words");
}

TEST_F(ToolMessagesTest, AnErrorIsFollowedByATestStopWithTheSameIdAndContext) {
  EXPECT_EQ(Custom_SendTestError(9, "No battery", 3, kContext), 0);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].record.code, kCodeTestError);
  EXPECT_EQ(gSeen[0].record.parameter, kContext);
  // Here the context follows the text directly, 8 + 256 = 264, and ends the payload at 272. A
  // result's payload has it at 520 instead.
  ASSERT_EQ(gSeen[0].payload.size(), 272u);
  EXPECT_EQ(At<i32>(gSeen[0].payload, 0), 9);
  EXPECT_EQ(TextAt(gSeen[0].payload, 8), "No battery");
  EXPECT_EQ(At<u64>(gSeen[0].payload, 264), kContext);
  EXPECT_EQ(gSeen[1].record.code, kCodeTestStop);
  EXPECT_EQ(At<i32>(gSeen[1].payload, 0), 9);
  EXPECT_EQ(At<u64>(gSeen[1].payload, 8), kContext);
  // Shows that the handler took the error as well: its code and text are still in g after the stop
  // that followed.
  EXPECT_EQ(g->testErrorCode, 3u);
  EXPECT_STREQ(g->testErrorText, "No battery");
}

TEST_F(ToolMessagesTest, TextsLongerThanTheirFieldsAreCut) {
  std::string longText(600, 'z');
  Custom_SendTestStart(1, longText.c_str(), longText.c_str(), kContext);
  Custom_SendTestResult(1, longText.c_str(), 2, kContext);
  Custom_SendProgress(kCodeProgressInfo, 0, 0, kContext, longText.c_str());
  Custom_SendDebug(kContext, longText.c_str());
  ASSERT_EQ(gSeen.size(), 4u);
  // Each limit is the field's size less one byte for the terminator: 256 gives 255, the progress
  // text's 260 gives 259, and the debug payload's 520 gives 519.
  EXPECT_EQ(TextAt(gSeen[0].payload, 4).size(), 255u);
  EXPECT_EQ(TextAt(gSeen[0].payload, 260).size(), 255u);
  EXPECT_EQ(TextAt(gSeen[1].payload, 8).size(), 255u);
  EXPECT_EQ(TextAt(gSeen[2].payload, 8).size(), 259u);
  EXPECT_EQ(gSeen[3].payload.size(), 520u);
  EXPECT_EQ(TextAt(gSeen[3].payload, 0).size(), 519u);
  EXPECT_EQ(std::string(g->testResultText), std::string(255, 'z'));
}

TEST_F(ToolMessagesTest, AToolMadeProgressIsNeverAColouredLogLine) {
  Custom_SendProgress(kCodeProgressInfo, 0, 1, kContext, "tool step");
  // No length is passed, so the buffer must hold the full 288 bytes that are sent. The temporary
  // vector lives until the call has returned, which keeps its pointer valid.
  Custom_SendProgressCustom(kCodeProgressInfo, std::vector<u8>(288, 0).data(), kContext);
  // The pointer is still null, so neither message has started a test log.
  EXPECT_EQ(g->testLogText, nullptr);
  EXPECT_EQ(gSeen.at(1).payload.size(), 288u);
}

// The state the handler leaves behind, as far as messages decide it.
struct Outcome {
  // Held as copies, because the fields in g are reset before the second half of a comparison runs.
  u32 resultCode, errorCode;
  std::string resultText, errorText;
  std::vector<std::string> stored;
  std::string testLog;

  bool operator==(const Outcome &o) const {
    return resultCode == o.resultCode && errorCode == o.errorCode && resultText == o.resultText &&
           errorText == o.errorText && stored == o.stored && testLog == o.testLog;
  }
};

// GoogleTest finds this function through the argument's type and uses it when a comparison fails;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Outcome &o, std::ostream *out) {
  *out << "result " << o.resultCode << " \"" << o.resultText << "\", error " << o.errorCode << " \""
       << o.errorText << "\", stored {";
  for (const std::string &s : o.stored) *out << " \"" << s << "\"";
  *out << " }, log \"" << o.testLog << "\"";
}

TEST_F(ToolMessagesTest, ToolMadeMessagesEndLikeTheSameHostMessages) {
  // Host messages come through the pump with the handler registered.
  ASSERT_EQ(Install_TESK_Handler(), 0);
  struct Case {
    const char *what;
    std::function<void()> tool;
    std::function<void()> host;  // queues the equivalent host messages
  };
  // Only queues the message; nothing is handled until ProcessEvents runs. The parameter stays
  // zero, so the comparison also shows that the outcome does not depend on the context.
  auto queue = [](u32 category, u32 code, std::vector<u8> payload) {
    HostMessage message{};
    message.sender[0] = '?';
    message.category = category;
    message.code = code;
    emu::QueueMessage(message, std::move(payload));
  };
  auto stopBytes = [](i32 id) {
    std::vector<u8> bytes(16, 0);
    std::memcpy(bytes.data(), &id, sizeof id);
    return bytes;
  };
  // Same layout as the tool's start record: id at 0, name at 4, and the rest zero, which leaves
  // the description empty.
  auto startBytes = [](i32 id, const char *name) {
    std::vector<u8> bytes(528, 0);
    std::memcpy(bytes.data(), &id, sizeof id);
    std::strcpy(reinterpret_cast<char *>(bytes.data() + 4), name);
    return bytes;
  };
  const Case cases[] = {
      {"failed result", [] { Custom_SendTestResult(5, "Capacity low", 14, kContext); },
       [&] { queue(kCategoryTest, kCodeTestResult, ResultBytes(5, 14, "Capacity low")); }},
      {"passed result", [] { Custom_SendTestResult(5, "anything", 0, kContext); },
       [&] { queue(kCategoryTest, kCodeTestResult, ResultBytes(5, 0, "Success")); }},
      {"error", [] { Custom_SendTestError(5, "No response", 2, kContext); },
       [&] {
         // Custom_SendTestError sends a stop after the error, so the host side has to queue both,
         // in that order.
         queue(kCategoryTest, kCodeTestError, ResultBytes(5, 2, "No response"));
         queue(kCategoryTest, kCodeTestStop, stopBytes(5));
       }},
      {"start and stop",
       [] {
         Custom_SendTestStart(5, "Quick Test", "", kContext);
         Custom_SendTestStop(5, kContext);
       },
       [&] {
         queue(kCategoryTest, kCodeTestStart, startBytes(5, "Quick Test"));
         queue(kCategoryTest, kCodeTestStop, stopBytes(5));
       }},
      {"progress",
       [] {
         Custom_SendProgress(kCodeProgressInfo, 3, 9, kContext, "Reading cells");
         Custom_SendProgress(kCodeProgressStop, 1, 1, kContext, "Stopped");
       },
       [&] {
         queue(kCategoryProgress, kCodeProgressInfo, ProgressBytes("Reading cells", false));
         queue(kCategoryProgress, kCodeProgressStop, ProgressBytes("Stopped", false));
       }},
      {"debug text", [] { Custom_SendDebug(kContext, "cell 2: 4012 mV"); },
       [&] { queue(kCategoryText, kCodeTextDebug, TextBytes("cell 2: 4012 mV")); }},
  };
  auto outcome = [] {
    return Outcome{g->testResultCode,
                   g->testErrorCode,
                   g->testResultText,
                   g->testErrorText,
                   Texts(g->runMessages, g->runMessageCount),
                   g->testLogText ? g->testLogText : ""};
  };
  // The test log is not cleared here. A line added by the host half would therefore remain as a
  // difference between the two outcomes.
  auto reset = [] {
    g->testResultCode = g->testErrorCode = 0;
    g->testResultText[0] = g->testErrorText[0] = 0;
    g->runMessageCount = 0;
  };
  for (const Case &c : cases) {
    reset();
    // The tool's messages reach the handler during the call itself, so the outcome can be read at
    // once, without pumping events.
    c.tool();
    Outcome tool = outcome();
    reset();
    c.host();
    gCoreFunction->ProcessEvents();
    Outcome host = outcome();
    EXPECT_EQ(tool, host) << c.what;
    // Guards against a hollow match: two halves that both stored nothing would compare equal.
    EXPECT_FALSE(tool.stored.empty()) << c.what;
  }
}

TEST_F(ToolMessagesTest, SendMessageAnswersWhatTheHandlerAnswers) {
  // A pending stop request makes the handler answer kStatusAborted, a value that shows the answer
  // is passed back to the sender.
  g->stopRequested = 1;
  ProgressPayload payload{};
  HostMessage message{};
  message.category = kCategoryProgress;
  message.code = kCodeProgressInfo;
  message.origin = kOriginTool;
  // The record holds the address as a number, so the payload must stay alive until the send
  // returns.
  message.payload = u64(uintptr_t(&payload));
  message.payloadLength = 268;
  EXPECT_EQ(u32(Custom_SendMessage(&message)), kStatusAborted);
  // The timestamp was zero before the call, so the send itself fills it in, writing into the
  // caller's record.
  EXPECT_EQ(message.timestamp, u32(emu::HostSeconds()));
}

}  // namespace
