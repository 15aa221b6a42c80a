/*
 * Packs the tool's own test reports into payload records and hands them as HostMessage records to
 * Pexa_MessageHandler. Each sender goes through Send, which fills the message and passes it to
 * Custom_SendMessage for the time stamp. The message holds only the payload's address, and most
 * payloads are locals of the sender, so they are gone once the sender returns.
 */
#include "ToolMessages.h"

#include "MessageHandler.h"
#include "TextFields.h"

namespace {

// The parameter of tool-made test start and stop messages.
constexpr u64 kTestStartStopParameter = 2;

// A zeroed message from the tool: sender "?", origin 'TOLM'.
void StartMessage(HostMessage *message, u32 category, u32 code, u64 parameter, const void *payload,
                  u32 payloadLength) {
  // Clears what is not set below, including the time stamp that Custom_SendMessage fills in later.
  memset(message, 0, sizeof *message);
  message->sender[0] = '?';
  message->origin = kOriginTool;
  message->category = category;
  message->code = code;
  message->parameter = parameter;
  message->payloadLength = payloadLength;
  message->payload = u64(uintptr_t(payload));
}

i32 Send(u32 category, u32 code, u64 parameter, const void *payload, u32 payloadLength) {
  HostMessage message;
  StartMessage(&message, category, code, parameter, payload, payloadLength);
  return Custom_SendMessage(&message);
}

void FillResult(TestResultPayload *result, i32 testId, i32 code, const char *text) {
  result->testId = testId;
  result->code = code;
  CopyToField(result->text, text);
}

}  // namespace

i32 Custom_SendMessage(HostMessage *message) {
  // Keeps the low 32 bits of the host clock.
  message->timestamp = u32(gCoreFunction->GetCurrentTime());
  return Pexa_MessageHandler(message);
}

void Custom_SendTestStart(i32 testId, const char *name, const char *description, u64 context) {
  TestStartPayload payload;
  // Zeroes the reserved bytes too, so no stack contents go out with the record.
  memset(&payload, 0, sizeof payload);
  payload.testId = testId;
  CopyToField(payload.name, name);
  CopyToField(payload.description, description);
  payload.context = context;
  // Start and stop carry the fixed parameter, so their context travels in the payload alone;
  // results and errors carry it in both places.
  Send(kCategoryTest, kCodeTestStart, kTestStartStopParameter, &payload, sizeof payload);
}

void Custom_SendTestStop(i32 testId, u64 context) {
  TestStopPayload payload;
  memset(&payload, 0, sizeof payload);
  payload.testId = testId;
  payload.context = context;
  Send(kCategoryTest, kCodeTestStop, kTestStartStopParameter, &payload, sizeof payload);
}

void Custom_SendTestResult(i32 testId, const char *text, i32 code, u64 context) {
  TestResultForm payload;
  memset(&payload, 0, sizeof payload);
  // With code 0 the caller's text is not read.
  FillResult(&payload.result, testId, code, code == 0 ? "Success" : text);
  payload.context = context;
  Send(kCategoryTest, kCodeTestResult, context, &payload, sizeof payload);
}

i32 Custom_SendTestError(i32 testId, const char *text, i32 code, u64 context) {
  TestErrorForm payload;
  memset(&payload, 0, sizeof payload);
  FillResult(&payload.result, testId, code, text);
  payload.context = context;
  Send(kCategoryTest, kCodeTestError, context, &payload, sizeof payload);
  // The stop is sent here, so a caller that sends its own after an error would report two.
  Custom_SendTestStop(testId, context);
  return 0;
}

void Custom_SendProgress(u32 code, i32 value1, i32 value2, u64 context, const char *text) {
  ProgressPayload payload;
  memset(&payload, 0, sizeof payload);
  payload.value1 = value1;
  payload.value2 = value2;
  // Limits the text to the part that is sent: 268 bytes less the 8 of the two values leave 260.
  CopyToField(payload.text, kToolProgressPayloadSize - offsetof(ProgressPayload, text), text);
  Send(kCategoryProgress, code, context, &payload, kToolProgressPayloadSize);
}

void Custom_SendDebug(u64 context, const char *text) {
  char payload[kToolDebugTextSize];
  CopyToField(payload, text);
  // Sends only the used part and its NUL: "abc" goes out as 4 bytes.
  Send(kCategoryText, kCodeTextDebug, context, payload,
       u32(gCoreFunction->StringLength(payload) + 1));
}

void Custom_SendProgressCustom(u32 code, void *payload, u64 context) {
  Send(kCategoryProgress, code, context, payload, kCustomProgressPayloadSize);
}
