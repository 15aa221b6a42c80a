// The host command exchange: reading a property-list text held in memory into
// a tree, the client identity, and the senders against an in-process peer.
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "HostExchange.h"
#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

// Both readers get the same text and length and must agree: either both give no tree, or both give
// trees with the same dump.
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
      {"a document of the other prologue",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST "
       "1.0//EN\" \"PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n\t<key>Name</key>\n\t"
       "<string>Velto</string>\n</dict>\n</plist>\n",
       0, "doc({\"Name\"=s\"Velto\"})"},
      {"a bare array", "<array><string>a</string></array>", 0, "[s\"a\"]"},
      {"garbage", "GatewayRestart=1\n", 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Just the cut row carries its own length: 20 bytes end at "<dict><key>GatewayRe", so the
    // reader has to stop there although the rest of the text follows in memory.
    const u32 length = c.length ? c.length : u32(c.text.size());
    // The pointer starts as 1, not null, so a null afterwards proves that the reader wrote its
    // result even when it found no tree.
    PlistNode *tree = reinterpret_cast<PlistNode *>(1);
    ExtractDictFromResponse_EFI(c.text.c_str(), length, &tree);
    PlistNode *same = reinterpret_cast<PlistNode *>(1);
    ExtractDictAndFromResponseLoc(c.text.c_str(), length, &same);
    if (!c.dump) {
      EXPECT_EQ(tree, nullptr);
      EXPECT_EQ(same, nullptr);
      continue;
    }
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Dump(tree), c.dump);
    EXPECT_EQ(Dump(same), c.dump);
    // The two readers built separate trees, so each one is deleted on its own.
    deletePlist(&tree);
    deletePlist(&same);
  }
}

TEST_F(PlistTest, ANullTextOrALengthOfZeroGivesNoTreeAtOnce) {
  const std::string text = "<dict></dict>";
  struct Case {
    const char *name;
    const char *text;
    u32 length;
  } const cases[] = {
      {"a null text", nullptr, 13},
      {"a null text of no length", nullptr, 0},
      {"a text of no length", text.c_str(), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PlistNode *tree = reinterpret_cast<PlistNode *>(1);
    ExtractDictFromResponse_EFI(c.text, c.length, &tree);
    EXPECT_EQ(tree, nullptr);
  }
  // Read once after the loop, so these two checks cover all three rows together: no row may add a
  // message or let the clock move.
  EXPECT_EQ(UnrecognisedMessages(), 0);
  EXPECT_EQ(ElapsedMillis(), 0u);
}

// Each text fills a heap block exactly, with no NUL after it: a read past its
// length shows up in the sanitizer build.
TEST_F(PlistTest, ATextAtTheEndOfItsBlockIsReadNoFurther) {
  struct Case {
    const char *name;
    std::string text;
    const char *dump;
  } const cases[] = {
      {"a whole dictionary", "<dict><key>A</key><string>b</string></dict>", "{\"A\"=s\"b\"}"},
      {"cut inside a value", "<dict><key>A</key><string>b", nullptr},
      {"cut inside a key", "<dict><key>Gate", nullptr},
      {"cut inside the prologue", "<?xml version=\"1.0\" encod", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The array is sized by the text alone, so the NUL that std::string keeps behind its
    // characters is not copied into the block.
    std::unique_ptr<char[]> block(new char[c.text.size()]);
    std::memcpy(block.get(), c.text.data(), c.text.size());
    PlistNode *tree = nullptr;
    ExtractDictFromResponse_EFI(block.get(), u32(c.text.size()), &tree);
    // Dump writes a missing tree as the word null, which lets the cut rows share one comparison
    // with the whole one.
    EXPECT_EQ(Dump(tree), c.dump ? c.dump : "null");
    deletePlist(&tree);
  }
}

// ---- The scripted peer ---------------------------------------------------------
// The network and memory slots of a copy of the emulator's table: every
// attempt is kept, answers come from a script, the blocks given out are
// counted and one allocation can be made to fail.

constexpr Connection kConnection = 0x7100;

// One message as it was handed to the host. The bytes are copied, because the sender may free its
// message before the test looks at it.
struct Attempt {
  Connection connection;
  bool withAnswer;  // through SendAndReceive
  u32 room;         // the length word as the host received it
  std::vector<u8> bytes;
};

// An answer, or a host status in place of one.
struct Answer {
  // A status other than 0 wins: the bytes are then ignored and the reply length stays 0.
  i32 status;
  std::vector<u8> bytes;
};

// Answers are taken from the front, one for each exchange. The allocation count runs on through a
// whole test, so failAt is a position in that running count, not in the current call.
struct ScriptedPeer {
  std::vector<Attempt> attempts;
  std::deque<Answer> answers;
  long allocations = 0;
  long failAt = 0;  // the allocation that answers null, counted from 1; 0: none
  // Blocks given out by PeerAllocate and not yet given back to PeerFree; an empty set after a call
  // means that nothing leaked.
  std::set<void *> live;
};

// The slots of the host table are plain functions with no context argument, so the peer's state
// has to be reachable as a global.
ScriptedPeer sPeer;
HostServiceTable sPeerTable;

void Keep(Connection connection, bool withAnswer, u32 room, const void *data, u32 length) {
  const u8 *bytes = static_cast<const u8 *>(data);
  sPeer.attempts.push_back({connection, withAnswer, room, std::vector<u8>(bytes, bytes + length)});
}

// A plain send succeeds without looking at the script, so an answer scripted for it stays in the
// queue.
i32 PeerSend(Connection connection, const void *data, u32 length) {
  Keep(connection, false, 0, data, length);
  return 0;
}

// The length word works both ways: it brings the size of the reply buffer in and takes the size of
// the answer out.
i32 PeerExchange(Connection connection, const void *data, u32 length, void *reply,
                 u32 *replyLength) {
  // The size must be read before the word is zeroed. A sender that asks again without setting the
  // word anew would then be recorded with a room of 0 after a busy answer.
  const u32 room = *replyLength;
  *replyLength = 0;
  Keep(connection, true, room, data, length);
  if (sPeer.answers.empty()) {
    // The failure is recorded without stopping the test, and the timeout status gives the sender a
    // reason to end instead of asking again.
    ADD_FAILURE() << "an attempt beyond the script";
    return i32(kStatusTimeout);
  }
  // The answer is copied out first, since pop_front destroys the element at the front.
  Answer answer = sPeer.answers.front();
  sPeer.answers.pop_front();
  if (answer.status) return answer.status;
  *replyLength = u32(answer.bytes.size());
  // An answer of exactly the buffer's size still passes: with a room of 307,200, that many bytes
  // are copied and 307,201 are refused. A refused answer reports its full length but leaves the
  // buffer untouched.
  if (answer.bytes.size() > room) return i32(kStatusBufferTooSmall);
  // An empty vector may have a null data pointer, which must not reach memcpy.
  if (!answer.bytes.empty()) std::memcpy(reply, answer.bytes.data(), answer.bytes.size());
  return 0;
}

void *PeerAllocate(u64 size) {
  // The count goes up for the refused request too, and the test is for equality, so exactly one
  // request fails. With 5 made and failAt at 7, the sixth succeeds, the seventh gives null and the
  // eighth succeeds again. A failAt of 0 never matches, as the count is at least 1 here.
  if (++sPeer.allocations == sPeer.failAt) return nullptr;
  // This goes to the emulator's own table. Going through gCoreFunction would call this function
  // again without end, because it points at the peer's table during these tests.
  void *block = emu::ServiceTable()->AllocateMemory(size);
  if (block) sPeer.live.insert(block);
  return block;
}

void PeerFree(void *block) {
  // Erasing a pointer that is not in the set does nothing, so a block allocated before the tables
  // were switched can also be freed here.
  sPeer.live.erase(block);
  emu::ServiceTable()->FreeMemory(block);
}

// Lowest byte first, whatever the byte order of the machine: 12 becomes 0C 00 00 00.
std::vector<u8> Le32(u32 value) {
  return {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
}

std::vector<u8> Join(std::initializer_list<std::vector<u8>> parts) {
  std::vector<u8> out;
  for (const std::vector<u8> &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The characters alone, with no NUL at the end, which is also how the expected messages carry
// their text.
std::vector<u8> TextBytes(const std::string &text) { return {text.begin(), text.end()}; }

Answer Busy() { return {kStatusHostBusy, {}}; }
Answer NoAnswer() { return {i32(kStatusTimeout), {}}; }
Answer Bytes(std::vector<u8> bytes) { return {0, std::move(bytes)}; }

// Runs each test with the peer in place of the network and memory services, while every other
// service remains the emulator's.
class ExchangeTest : public PlistTest {
 protected:
  void SetUp() override {
    PlistTest::SetUp();
    sPeer = ScriptedPeer{};
    // The whole table is copied before four slots are replaced, so calls such as CopyString and
    // SetEnvironmentValue keep working. The copy follows the base SetUp.
    sPeerTable = *emu::ServiceTable();
    sPeerTable.SendData = PeerSend;
    sPeerTable.SendAndReceive = PeerExchange;
    sPeerTable.AllocateMemory = PeerAllocate;
    sPeerTable.FreeMemory = PeerFree;
    gCoreFunction = &sPeerTable;
  }
  void TearDown() override {
    // The emulator's host comes back before the base class cleans up, so that cleanup does not run
    // through the peer.
    testing_support::UseEmulatorHost();
    PlistTest::TearDown();
  }
  // Forgets earlier attempts, so that index 0 is the first message of the next call. The
  // allocation count and the live blocks are left as they are.
  static void Script(std::initializer_list<Answer> answers) {
    sPeer.attempts.clear();
    sPeer.answers = answers;
  }
};

// {"Name" = "Velto"} as the writer writes it.
const std::string kNameText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Vek//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n\t<key>Name</key>\n\t<string>Velto</string>\n</dict>\n</plist>\n";

// The caller owns the tree and deletes it. addStringToDict takes the value before the key.
PlistNode *NameDict() {
  PlistNode *dict = create_root_dict_plist();
  addStringToDict(dict, "Velto", "Name");
  return dict;
}

// The zero in the middle would cut the data short if a sender treated it as a string, and 0xFF
// would show a byte widened with its sign.
const u8 kData[] = {0x01, 0x00, 0xFF};

// One call of a sender with the values every row starts from.
struct SenderCall {
  // Four different bytes make the order visible: 0x0A0B0C0D has to go out as 0D 0C 0B 0A.
  u32 command = 0x0A0B0C0D;
  u32 value = 0x11223344;
  PlistNode *dict = nullptr;
  // Starts as null, so a sender that returns a tree has none to release first; the retry tests
  // cover a result that already holds one.
  PlistNode *result = nullptr;
};

struct SenderCase {
  const char *name;
  // Hides the differing parameter lists behind one signature, so the same loop can drive every
  // sender.
  std::function<i32(SenderCall &)> send;
  std::vector<u8> request;  // typed from the message layout
  bool withAnswer;
  // The reply buffer the sender must offer: 8 bytes for a command and a value, 307,200 for a
  // dictionary, and 0 where no answer is awaited.
  u32 room;
};

const std::vector<SenderCase> &SenderCases() {
  static const std::vector<SenderCase> cases = {
      {"SendCommand",
       [](SenderCall &c) { return SendCommand(kConnection, &c.command); },
       {0x0D, 0x0C, 0x0B, 0x0A},
       false,
       0},
      {"SendDataDictionary_EFI",
       [](SenderCall &c) { return SendDataDictionary_EFI(kConnection, c.command, c.dict); },
       Join({{0x0D, 0x0C, 0x0B, 0x0A}, TextBytes(kNameText)}), false, 0},
      {"SendDataDictionary_EFI without a dictionary",
       [](SenderCall &c) { return SendDataDictionary_EFI(kConnection, c.command, nullptr); },
       {0x0D, 0x0C, 0x0B, 0x0A},
       false,
       0},
      {"SendDataCommand",
       [](SenderCall &c) { return SendDataCommand(kConnection, c.command, kData, 3); },
       {0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0xFF},
       false,
       0},
      {"SendDataCommand without data",
       [](SenderCall &c) { return SendDataCommand(kConnection, c.command, nullptr, 3); },
       {0x0D, 0x0C, 0x0B, 0x0A},
       false,
       0},
      {"SendCommandWithCommandResponse_EFI without the value",
       [](SenderCall &c) {
         // With a last argument of 0 the value stays out of the message, although its pointer is
         // still given to receive the answer.
         return SendCommandWithCommandResponse_EFI(kConnection, &c.command, &c.value, 0);
       },
       {0x0D, 0x0C, 0x0B, 0x0A},
       true,
       8},
      {"SendCommandWithCommandResponse_EFI with the value",
       [](SenderCall &c) {
         // With 1 the value follows the command, lowest byte first: 0x11223344 goes out as 44 33
         // 22 11.
         return SendCommandWithCommandResponse_EFI(kConnection, &c.command, &c.value, 1);
       },
       {0x0D, 0x0C, 0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11},
       true,
       8},
      {"SendCommandAndDictionaryWithCommandResponse_EFI",
       [](SenderCall &c) {
         return SendCommandAndDictionaryWithCommandResponse_EFI(kConnection, &c.command, c.dict,
                                                                &c.value);
       },
       Join({{0x0D, 0x0C, 0x0B, 0x0A}, TextBytes(kNameText)}), true, 8},
      {"SendDataAndDictionaryWithCommandResponse_EFI",
       [](SenderCall &c) {
         // The raw data comes between the command and the dictionary's text, with no length or
         // separator around it.
         return SendDataAndDictionaryWithCommandResponse_EFI(kConnection, &c.command, kData, 3,
                                                             c.dict, &c.value);
       },
       Join({{0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0xFF}, TextBytes(kNameText)}), true, 8},
      {"SendDataCommandWithCommandResponse_EFI",
       [](SenderCall &c) {
         return SendDataCommandWithCommandResponse_EFI(kConnection, &c.command, kData, 3, &c.value);
       },
       {0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0xFF},
       true,
       8},
      {"SendDataDictionaryWithDictResponse_EFI",
       [](SenderCall &c) {
         return SendDataDictionaryWithDictResponse_EFI(kConnection, &c.command, c.dict, &c.result);
       },
       Join({{0x0D, 0x0C, 0x0B, 0x0A}, TextBytes(kNameText)}), true, 307200},
      {"SendDataCommandWithDictResponse_EFI",
       [](SenderCall &c) {
         return SendDataCommandWithDictResponse_EFI(kConnection, &c.command, kData, 3, &c.result);
       },
       {0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0xFF},
       true,
       307200},
      {"SendCommandWithDictResponse_EFI",
       [](SenderCall &c) {
         return SendCommandWithDictResponse_EFI(kConnection, &c.command, &c.result);
       },
       {0x0D, 0x0C, 0x0B, 0x0A},
       true,
       307200},
  };
  return cases;
}

// An answer every sender takes: command 1, value 2.
const std::vector<u8> kPlainAnswer = {1, 0, 0, 0, 2, 0, 0, 0};

TEST_F(ExchangeTest, EverySenderSendsItsMessageOnceAndFreesWhatItBuilt) {
  for (const SenderCase &c : SenderCases()) {
    SCOPED_TRACE(c.name);
    SenderCall call;
    // Built for every row, even for senders that take no dictionary, so that all rows run through
    // the same steps.
    call.dict = NameDict();
    // The dictionary senders accept this answer as well: the four bytes after the command are no
    // property list, so they succeed without a tree.
    Script({Bytes(kPlainAnswer)});
    EXPECT_EQ(c.send(call), 0);
    ASSERT_EQ(sPeer.attempts.size(), 1u);
    const Attempt &attempt = sPeer.attempts[0];
    EXPECT_EQ(attempt.connection, kConnection);
    EXPECT_EQ(attempt.bytes, c.request);
    EXPECT_EQ(attempt.withAnswer, c.withAnswer);
    if (c.withAnswer) {
      EXPECT_EQ(attempt.room, c.room);
    }
    // Both trees belong to the caller and have to go before the check for live blocks, which is
    // about what the sender itself left behind.
    deletePlist(&call.dict);
    deletePlist(&call.result);
    EXPECT_TRUE(sPeer.live.empty());
  }
}

TEST_F(ExchangeTest, AFailingAllocationSendsNothingAndLeavesNoBlock) {
  for (const SenderCase &c : SenderCases()) {
    SCOPED_TRACE(c.name);
    // Refuses the first allocation of the call, then the second, and so on, until a run finishes
    // without reaching the refused one. A sender that allocates twice fails for n = 1 and 2 and
    // succeeds for n = 3, which ends the loop.
    for (long n = 1;; ++n) {
      SCOPED_TRACE(n);
      SenderCall call;
      call.dict = NameDict();
      Script({Bytes(kPlainAnswer)});
      // Set after the dictionary is built, so the count starts with the sender's own first
      // allocation.
      sPeer.failAt = sPeer.allocations + n;
      i32 status = c.send(call);
      // Taken right after the call: the next line clears failAt, and allocations made later must
      // not count.
      const bool failed = sPeer.allocations >= sPeer.failAt;
      sPeer.failAt = 0;
      if (failed) {
        EXPECT_EQ(u32(status), kStatusOutOfResources);
        // Holds for each refused allocation, the last one included, so a sender must have all its
        // memory before it sends anything.
        EXPECT_TRUE(sPeer.attempts.empty());
      } else {
        EXPECT_EQ(status, 0);
      }
      deletePlist(&call.dict);
      deletePlist(&call.result);
      EXPECT_TRUE(sPeer.live.empty());
      if (!failed) break;
    }
  }
}

// Command 0x63 and value 0x77 go in; a held tree stands in the result.
struct RetryCase {
  const char *name;
  bool dictionary;  // SendDataCommandWithDictResponse_EFI, else
                    // SendDataCommandWithCommandResponse_EFI
  std::vector<Answer> script;
  u32 status;
  size_t attempts;
  // After a failed exchange the caller's variables are unchanged, so those rows expect 0x63, 0x77
  // and the held tree again.
  u32 command;
  u32 value;
  const char *dump;  // the result afterwards
};

// A sender tries at most ten times. A dictionary answer that fills all 307,200 bytes is also asked
// for again, though the host reports success, and ten of them end as kStatusBufferTooSmall. One
// byte more is refused by the host itself and ends the exchange at the first attempt.
TEST_F(ExchangeTest, ABusyHostIsAskedAgainAndEveryOtherStatusEndsTheExchange) {
  const std::vector<u8> dictAnswer =
      Join({Le32(5), TextBytes("<dict><key>Round</key><integer>10</integer></dict>")});
  // busyThen(9, last) makes ten entries, so the answer arrives at the tenth and final attempt.
  auto busyThen = [](size_t busy, const Answer &last) {
    std::vector<Answer> script(busy, Busy());
    script.push_back(last);
    return script;
  };
  const RetryCase cases[] = {
      {"busy nine times, then answered", false, busyThen(9, Bytes({3, 0, 0, 0, 4, 0, 0, 0})), 0, 10,
       3, 4, "{\"Held\"=T}"},
      {"busy ten times", false, std::vector<Answer>(10, Busy()), u32(kStatusHostBusy), 10, 0x63,
       0x77, "{\"Held\"=T}"},
      {"no answer", false, {NoAnswer()}, kStatusTimeout, 1, 0x63, 0x77, "{\"Held\"=T}"},
      {"busy, then no answer",
       false,
       {Busy(), NoAnswer()},
       kStatusTimeout,
       2,
       0x63,
       0x77,
       "{\"Held\"=T}"},
      {"an ended connection",
       false,
       {{i32(kStatusDeviceError), {}}},
       kStatusDeviceError,
       1,
       0x63,
       0x77,
       "{\"Held\"=T}"},
      {"an answer longer than 8 bytes",
       false,
       {Bytes(std::vector<u8>(12, 1))},
       kStatusBufferTooSmall,
       1,
       0x63,
       0x77,
       "{\"Held\"=T}"},
      {"a dictionary after nine busy answers", true, busyThen(9, Bytes(dictAnswer)), 0, 10, 5, 0x77,
       "{\"Round\"=i\"10\"}"},
      {"a dictionary answer ten times busy", true, std::vector<Answer>(10, Busy()),
       u32(kStatusHostBusy), 10, 0x63, 0x77, "{\"Held\"=T}"},
      {"no dictionary answer", true, {NoAnswer()}, kStatusTimeout, 1, 0x63, 0x77, "{\"Held\"=T}"},
      {"307,200 bytes ten times", true,
       std::vector<Answer>(10, Bytes(std::vector<u8>(307200, ' '))), kStatusBufferTooSmall, 10,
       0x63, 0x77, "{\"Held\"=T}"},
      {"307,200 bytes, then a dictionary",
       true,
       {Bytes(std::vector<u8>(307200, ' ')), Bytes(dictAnswer)},
       0,
       2,
       5,
       0x77,
       "{\"Round\"=i\"10\"}"},
      {"307,201 bytes",
       true,
       {Bytes(std::vector<u8>(307201, ' '))},
       kStatusBufferTooSmall,
       1,
       0x63,
       0x77,
       "{\"Held\"=T}"},
  };
  for (const RetryCase &c : cases) {
    SCOPED_TRACE(c.name);
    sPeer.attempts.clear();
    // The rows hold vectors, which Script cannot take, so its two steps are done here by hand.
    // Assigning also drops whatever an earlier row left over.
    sPeer.answers.assign(c.script.begin(), c.script.end());
    u32 command = 0x63;
    u32 value = 0x77;
    PlistNode *result = ReadText("<dict><key>Held</key><true/></dict>");
    i32 status =
        c.dictionary
            ? SendDataCommandWithDictResponse_EFI(kConnection, &command, kData, 3, &result)
            : SendDataCommandWithCommandResponse_EFI(kConnection, &command, kData, 3, &value);
    EXPECT_EQ(u32(status), c.status);
    EXPECT_EQ(sPeer.attempts.size(), c.attempts);
    // Together with the number of attempts, this shows that every scripted answer was used and
    // none was skipped.
    EXPECT_TRUE(sPeer.answers.empty());
    for (const Attempt &attempt : sPeer.attempts) {
      EXPECT_EQ(attempt.room, c.dictionary ? 307200u : 8u);  // set again for every attempt
      // Each attempt must carry the complete original message, command and data, not just the
      // first one.
      EXPECT_EQ(attempt.bytes, std::vector<u8>({0x63, 0, 0, 0, 0x01, 0x00, 0xFF}));
    }
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Dump(result), c.dump);
    deletePlist(&result);
    EXPECT_TRUE(sPeer.live.empty());
  }
}

// 8 bytes are a command and a value; 4 bytes are a value alone, with the command set to 0. Other
// lengths also succeed, but set the command to 0 and leave the value as it was. The bytes 10 27 00
// 00 are 0x2710, which is 10000.
TEST_F(ExchangeTest, ACommandAnswerGivesItsCommandAndValueByItsLength) {
  struct Case {
    const char *name;
    std::vector<u8> answer;
    u32 command;
    u32 value;
  } const cases[] = {
      {"8 bytes", {7, 0, 0, 0, 0x10, 0x27, 0, 0}, 7, 10000},
      {"4 bytes", {0x10, 0x27, 0, 0}, 0, 10000},
      {"6 bytes", {7, 0, 0, 0, 1, 0}, 0, 0x77},
      {"no bytes", {}, 0, 0x77},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Script({Bytes(c.answer)});
    u32 command = 0x63;
    u32 value = 0x77;
    EXPECT_EQ(SendCommandWithCommandResponse_EFI(kConnection, &command, &value, 0), 0);
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(value, c.value);
  }
}

// The string under key in the root of a read tree.
std::string ValueIn(PlistNode *tree, const char *key) {
  PlistNode *node = nullptr;
  // A missing key and a node without a value both give the marker, which keeps them apart from a
  // string that is present but empty. Starting from RootOf lets the lookup serve documents and
  // bare dictionaries alike.
  if (!GetKeyValueNode(const_cast<PlistNode *>(RootOf(tree)), key, &node) || !node->value)
    return "<absent>";
  return node->value;
}

// A successful exchange always replaces the held tree, even with none: three bytes give command 0
// and a null result, and unreadable text after command 12 gives 12 and a null result.
TEST_F(ExchangeTest, ADictionaryAnswerReplacesTheHeldTreeWithWhatItCarries) {
  // 4 + 28 + 307,151 + 16 bytes: one byte under the buffer.
  const std::string longDict =
      "<dict><key>Pad</key><string>" + std::string(307151, 'x') + "</string></dict>";
  struct Case {
    const char *name;
    std::vector<u8> answer;
    u32 command;
    // A null pointer here marks the long row, which is checked by size; a missing tree is the word
    // "null" instead.
    const char *dump;
  } const cases[] = {
      {"under 4 bytes", {9, 0, 0}, 0, "null"},
      {"a command alone", {9, 0, 0, 0}, 9, "null"},
      {"command 100 and a value", {100, 0, 0, 0, 1, 0, 0, 0}, 100, "null"},
      {"a command and a bare dictionary", Join({Le32(12), TextBytes("<dict></dict>")}), 12, "{}"},
      {"a command and a document",
       Join({Le32(12),
             TextBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                       "\"-//Vek Computer//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict><key>Step</key><string>two</string>"
                       "</dict>\n</plist>\n")}),
       12, "doc({\"Step\"=s\"two\"})"},
      {"a command and garbage", Join({Le32(12), TextBytes("Step=two")}), 12, "null"},
      {"307,199 bytes", Join({Le32(12), TextBytes(longDict)}), 12, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Script({Bytes(c.answer)});
    u32 command = 0x63;
    PlistNode *result = ReadText("<dict><key>Held</key><true/></dict>");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(SendCommandWithDictResponse_EFI(kConnection, &command, &result), 0);
    EXPECT_EQ(command, c.command);
    if (c.dump) {
      EXPECT_EQ(Dump(result), c.dump);
    } else {
      // Guards the arithmetic behind the row: if the text changed length, it would no longer test
      // the longest answer that is accepted.
      ASSERT_EQ(c.answer.size(), 307199u);
      EXPECT_EQ(ValueIn(result, "Pad").size(), 307151u);
    }
    deletePlist(&result);
    EXPECT_TRUE(sPeer.live.empty());
  }
}

// ---- Client identity -----------------------------------------------------------

void SetIdentity(const char *serial, const char *logicBoardSerial) {
  // getEFI_plist may overwrite the serials in g, so the rows set the identity afresh before each
  // call.
  gCoreFunction->CopyString(g->boardId, "Vek-1234");
  gCoreFunction->CopyString(g->systemModel, "FolvaneR9,1");
  gCoreFunction->CopyString(g->systemSerialNumber, serial);
  gCoreFunction->CopyString(g->logicBoardSerial, logicBoardSerial);
}

// The two serials follow different rules. A leading blank is enough to replace the system serial,
// so " C02ABC" is lost, while the logic board serial " M" is kept and just an empty one is
// replaced.
TEST_F(ExchangeTest, AnEmptyOrBlankSerialIsReplacedInTheIdentityAndInTheState) {
  struct Case {
    const char *name;
    const char *serial;
    const char *logicBoardSerial;
    const char *serialAfter;
    const char *logicBoardSerialAfter;
  } const cases[] = {
      {"a single blank and none", " ", "", "NoSystemSerial", "NoMLBSerial"},
      {"none and one", "", "MLB0001", "NoSystemSerial", "MLB0001"},
      {"a leading blank", " C02ABC", " M", "NoSystemSerial", " M"},
      {"both given", "C02ABC123DEF", "MLB0001", "C02ABC123DEF", "MLB0001"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetIdentity(c.serial, c.logicBoardSerial);
    char *text = getEFI_plist("1.0");
    ASSERT_NE(text, nullptr);
    PlistNode *tree = ReadText(text);
    // The caller frees the text through the host table. The tree stays usable afterwards, as the
    // checks below read from it.
    gCoreFunction->FreeMemory(text);
    EXPECT_EQ(ValueIn(tree, "ClientSystemSerialNumStr"), c.serialAfter);
    EXPECT_EQ(ValueIn(tree, "ClientMLBSerialNumStr"), c.logicBoardSerialAfter);
    // The replacement is also written back to the shared state, so later readers of g see the same
    // serial as the host.
    EXPECT_STREQ(g->systemSerialNumber, c.serialAfter);
    EXPECT_STREQ(g->logicBoardSerial, c.logicBoardSerialAfter);
    EXPECT_EQ(ValueIn(tree, "EthernetAddress"), "");  // no "mac-address" on this machine
    deletePlist(&tree);
    EXPECT_TRUE(sPeer.live.empty());
  }
}

TEST_F(ExchangeTest, TheIdentityBuiltWithoutMemoryIsNoTextAndLeavesNoBlock) {
  // Set once for all runs, because serials that are present and have no leading blank are not
  // rewritten.
  SetIdentity("C02ABC123DEF", "MLB0001");
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    sPeer.failAt = sPeer.allocations + n;
    char *text = getEFI_plist("1.0");
    const bool failed = sPeer.allocations >= sPeer.failAt;
    sPeer.failAt = 0;
    // The text is null exactly when an allocation was refused, so a shortened identity is never
    // returned as if it were whole.
    EXPECT_EQ(text == nullptr, failed);
    if (text) gCoreFunction->FreeMemory(text);
    EXPECT_TRUE(sPeer.live.empty());
    if (!failed) break;
  }
}

TEST_F(ExchangeTest, PlistlibReadsTheIdentityWithItsKeysInOrder) {
  if (!testing_support::PythonHas("plistlib"))
    GTEST_SKIP() << "python3 with plistlib is not installed: the identity is not checked";
  // Blank and empty serials make the replacement names appear in the text that Python reads.
  SetIdentity(" ", "");
  const char address[] = "00:1F:5B:3A:7C:21";
  // sizeof counts the closing NUL, so 18 bytes are stored for the 17 characters of the address.
  ASSERT_EQ(gCoreFunction->SetEnvironmentValue("mac-address", address, sizeof address), 0);
  char *text = getEFI_plist("1.0.39v15");
  ASSERT_NE(text, nullptr);
  const emu::fs::path file = emu::State().options.outDir / "identity.plist";
  // The unnamed stream closes at the end of this statement, so the file is complete before Python
  // opens it. Binary mode keeps the line ends as written.
  std::ofstream(file, std::ios::binary) << text;
  gCoreFunction->FreeMemory(text);
  // The expected value lists its pairs in arrays, not in an object, so a change in the order of
  // the keys fails the comparison.
  EXPECT_EQ(plist_test::PlistlibLoad(file.string()), Json::parse(R"json(["dict", [
    ["JorvVersion", ["string", "1.0.39v15"]],
    ["ProductName", ["string", "EFI"]],
    ["EthernetAddress", ["string", "00:1F:5B:3A:7C:21"]],
    ["ClientboardIDStr", ["string", "Vek-1234"]],
    ["ClienttModelIDStr", ["string", "FolvaneR9,1"]],
    ["ClientSystemSerialNumStr", ["string", "NoSystemSerial"]],
    ["ClientMLBSerialNumStr", ["string", "NoMLBSerial"]]
  ]])json"));
  EXPECT_STREQ(g->systemSerialNumber, "NoSystemSerial");
}

}  // namespace
