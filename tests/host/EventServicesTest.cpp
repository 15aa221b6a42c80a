/*
 * Checks how queued messages reach the handlers a tool installs, and when. The tests queue
 * messages, run the pump through ProcessEvents or DeliverPending, and look at what the handlers
 * noted in shared globals. A handler is installed with a filter that picks the messages it sees,
 * and its answer can ask for a stop. SetUp boots a machine and clears the globals, so tests do not
 * see one another's results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ToolTestSupport.h"

namespace {

HostMessage Message(u32 category, u32 code, u64 parameter = 0) {
  HostMessage m{};
  std::strcpy(m.sender, "test");
  m.category = category;
  m.code = code;
  m.parameter = parameter;
  return m;
}

// What the in-test handlers saw.
std::vector<u64> sDelivered;
// Handlers are plain functions with no context argument, so they report through globals.
int sMaxDepth = 0;
int sDepth = 0;

i32 PassAll(HostMessage *) { return 1; }
i32 PassOnlyTest(HostMessage *m) { return m->category == kCategoryTest; }
i32 Record(HostMessage *m) {
  sDelivered.push_back(m->parameter);
  return 0;
}

// Every delivery queues one more message and pumps again from inside the handler.
i32 NestingHandler(HostMessage *m) {
  ++sDepth;
  sMaxDepth = std::max(sMaxDepth, sDepth);
  // The bound ends the chain but leaves enough for two full descents to a depth of eight: messages
  // 1 to 8, then 9 to 16.
  if (m->parameter < 20) {
    emu::QueueMessage(Message(kCategoryText, kCodeTextStatus, m->parameter + 1), {});
    emu::ServiceTable()->ProcessEvents();
  }
  --sDepth;
  return 0;
}

i32 StopHandler(HostMessage *m) {
  // Other categories get 0, which does not count as a stop.
  return m->category == kCategoryProgress ? i32(kStatusAborted) : 0;
}

i32 PayloadHandler(HostMessage *m) {
  // The payload travels as an integer holding an address, so it is turned back into a pointer
  // here. The code is noted before it is overwritten.
  auto *result = reinterpret_cast<TestResultPayload *>(uintptr_t(m->payload));
  sDelivered.push_back(u64(result->code));
  sDelivered.push_back(m->payloadLength);
  result->code = 0;  // handlers may write into the payload
  return 0;
}

class EventTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    sDelivered.clear();
    sMaxDepth = sDepth = 0;
  }
  HostServiceTable *t = emu::ServiceTable();
};

TEST_F(EventTest, DeliveredInQueueOrderOnlyInsideThePump) {
  u64 registration = 0;
  ASSERT_EQ(t->InstallMessageHandler(PassOnlyTest, Record, &registration), 0);
  EXPECT_GT(registration, 2u);
  for (u64 i = 1; i <= 4; ++i)
    emu::QueueMessage(Message(i == 3 ? kCategoryText : kCategoryTest, kCodeTestResult, i), {});
  EXPECT_TRUE(sDelivered.empty());
  // Neither waiting nor reading the clock delivers anything.
  t->Delay(10);
  t->GetCurrentTime();
  EXPECT_TRUE(sDelivered.empty());
  t->ProcessEvents();
  EXPECT_EQ(sDelivered, (std::vector<u64>{1, 2, 4}));  // the filter dropped 3
  EXPECT_EQ(t->RemoveMessageHandler(registration), 0);
  EXPECT_EQ(u32(t->RemoveMessageHandler(registration)), kStatusNotFound);
  emu::QueueMessage(Message(kCategoryTest, kCodeTestResult, 5), {});
  t->ProcessEvents();
  EXPECT_EQ(sDelivered.size(), 3u);
}

TEST_F(EventTest, NestedPumpsDeliverToDepthEight) {
  u64 registration;
  ASSERT_EQ(t->InstallMessageHandler(PassAll, NestingHandler, &registration), 0);
  emu::QueueMessage(Message(kCategoryText, kCodeTextStatus, 1), {});
  // One message is enough: its delivery queues the next and pumps for it, and so on until the
  // depth limit turns the pump away.
  t->ProcessEvents();
  EXPECT_EQ(sMaxDepth, emu::kMaxPumpDepth);
  EXPECT_EQ(emu::State().pumpDepth, 0);
  // What the deepest pump could not deliver waits for the next one.
  sMaxDepth = 0;
  t->ProcessEvents();
  EXPECT_EQ(sMaxDepth, emu::kMaxPumpDepth);
}

TEST_F(EventTest, StopAnswersAreCounted) {
  u64 registration;
  // With a null filter the handler sees both messages.
  ASSERT_EQ(t->InstallMessageHandler(nullptr, StopHandler, &registration), 0);
  emu::QueueMessage(Message(kCategoryText, kCodeTextStatus), {});
  EXPECT_FALSE(emu::DeliverPending());
  emu::QueueMessage(Message(kCategoryProgress, kCodeProgressInfo), {});
  EXPECT_TRUE(emu::DeliverPending());
  EXPECT_EQ(emu::StopRequestCount(), 1u);
}

TEST_F(EventTest, PayloadIsAWritableCopy) {
  u64 registration;
  ASSERT_EQ(t->InstallMessageHandler(PassAll, PayloadHandler, &registration), 0);
  TestResultPayload result{};
  result.code = 0x40000002;
  std::vector<u8> bytes(sizeof result);
  std::memcpy(bytes.data(), &result, sizeof result);
  emu::QueueMessage(Message(kCategoryTest, kCodeTestResult), bytes);
  t->ProcessEvents();
  EXPECT_EQ(sDelivered, (std::vector<u64>{0x40000002, sizeof result}));
}

TEST_F(EventTest, RegistrationsEndWithTheBoot) {
  u64 registration;
  ASSERT_EQ(t->InstallMessageHandler(PassAll, Record, &registration), 0);
  // The handler is not removed first; the new boot must drop it, as PassAll would let the message
  // through.
  testing_support::BootTestMachine(testing_support::MinimalMachineFixture(), {.withBundle = false});
  emu::QueueMessage(Message(kCategoryTest, kCodeTestResult, 1), {});
  t->ProcessEvents();
  EXPECT_TRUE(sDelivered.empty());
}

}  // namespace
