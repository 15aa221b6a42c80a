// Tool-made messages: tests the tool runs itself report through the same
// HostMessage records as host test modules, handed straight to the tool's
// own message handler (no filter), so their results land in the same fields.
#pragma once

#include "ToolState.h"

// TEST/TSTT payload.
struct TestStartPayload {
  i32 testId;
  char name[256];
  char description[256];
  u8 reserved[4];
  u64 context;
};
static_assert(sizeof(TestStartPayload) == 528);
static_assert(offsetof(TestStartPayload, name) == 4);
static_assert(offsetof(TestStartPayload, description) == 260);
static_assert(offsetof(TestStartPayload, context) == 520);

// TEST/TRST payload: the result record, then the context.
struct TestResultForm {
  TestResultPayload result;
  u8 reserved[256];  // the first byte is written as 0
  u64 context;
};
static_assert(sizeof(TestResultForm) == 528);
static_assert(offsetof(TestResultForm, reserved) == 264);
static_assert(offsetof(TestResultForm, context) == 520);

// TEST/TERR payload: the result record, then the context.
struct TestErrorForm {
  TestResultPayload result;
  u64 context;
};
static_assert(sizeof(TestErrorForm) == 272);
static_assert(offsetof(TestErrorForm, context) == 264);

// TEST/TSTP payload.
struct TestStopPayload {
  i32 testId;
  u8 reserved[4];
  u64 context;
};
static_assert(sizeof(TestStopPayload) == 16);
static_assert(offsetof(TestStopPayload, context) == 8);

// Bytes of a tool-made PROG payload: the two values and a 260-byte text.
constexpr u32 kToolProgressPayloadSize = 268;
// Bytes of the caller's record that Custom_SendProgressCustom sends.
constexpr u32 kCustomProgressPayloadSize = 288;
// Most bytes of a tool-made XDBG text, its NUL included.
constexpr u32 kToolDebugTextSize = 520;

// Stamps the message with the host clock and hands it to the handler.
// Returns the handler's answer.
i32 Custom_SendMessage(HostMessage *message);
void Custom_SendTestStart(i32 testId, const char *name, const char *description, u64 context);
void Custom_SendTestStop(i32 testId, u64 context);
// Sends "Success" as the text when code is 0.
void Custom_SendTestResult(i32 testId, const char *text, i32 code, u64 context);
// Sends the error, then the test stop. Returns 0.
i32 Custom_SendTestError(i32 testId, const char *text, i32 code, u64 context);
void Custom_SendProgress(u32 code, i32 value1, i32 value2, u64 context, const char *text);
void Custom_SendDebug(u64 context, const char *text);
// payload: the caller's record of kCustomProgressPayloadSize bytes.
void Custom_SendProgressCustom(u32 code, void *payload, u64 context);
