// The host message filter and handler: every host message (keys, clicks,
// test progress, results, errors and texts) and every tool-made message goes
// through Pexa_MessageHandler, which renders it, keeps its text in the
// message store and dispatches it by category.
#pragma once

#include "ToolHooks.h"
#include "ToolState.h"

struct TdfDevice;
struct TdfTest;

// The block currentTestPair points at while a host test runs; the test runner fills it.
struct TestPair {
  TdfDevice *device;
  TdfTest *test;
  void *profileRecord;  // the device's hardware-profile record, or null
};

// currentTestPair values that are no block.
constexpr u64 kNoTestPair = 0;
constexpr u64 kBatteryDataLogPair = 1;

// The message store: two lists of at most kMessageListSize texts of at most
// kMessageTextSize bytes each, one for the probe and one for the current test.
constexpr u32 kMessageListSize = 2000;
constexpr u32 kMessageTextSize = 512;
constexpr u32 kMessageStoreSize = 2 * kMessageListSize * kMessageTextSize;

// Registers Pexa_MessageFilter and Pexa_MessageHandler with the host, replacing
// an earlier registration. Returns the host's status.
i32 Install_TESK_Handler();
// Removes the registration, if any, and forgets it. Returns the host's status, or 0.
i32 UnInstall_TESK_Handler();

// 1 to pass the message to the handler, 0 to drop it.
i32 Pexa_MessageFilter(HostMessage *message);
// The answer to the host: 0, kStatusAborted to stop the running test, or the
// key or control handler's result.
i32 Pexa_MessageHandler(HostMessage *message);

// Renders the message into text (kMessageTextSize bytes), shortens it when
// trimMessageText is set and echoes it when verbose. Nothing is rendered for
// GUI_ messages or at the quiet debug level: the text is then empty.
void ConvertAndShowMessage(HostMessage *message, char *text);
// The four-character code as text, first character first.
void FillInMsg(u32 code, char out[5]);
// Renders the message into *text, keeps a copy in the message store and
// drives the device-loading progress of the probe.
void DoHandleMessages(char **text, HostMessage *message);

// Category handlers; pair is currentTestPair.
i32 Do_MSG_ERROR_STATUS_CATEGORY(u64 pair, char *text, HostMessage *message);
i32 Do_MSG_PROGRESS_CATEGORY(u64 pair, char *text, HostMessage *message);
i32 Do_MSG_TEST_CATEGORY(u64 pair, char *text, HostMessage *message);
i32 Do_MSG_GUI_CATEGORY(u64 pair, char *text, HostMessage *message);

// The running test's block, or null for kNoTestPair and kBatteryDataLogPair.
const TestPair *RunningTestPair(u64 pair);
// The PINF keep-alive is skipped while a "Memory" test numbered 49 or lower runs.
bool ProgressSendsKeepAlive(u64 pair);
// The test-log colour a host PINF asks for, from its colour status.
u32 ProgressLogColour(u32 colourStatus);
// The display word of a device class in "Loading %s devices."; "" when none.
const char *DeviceLoadingWord(const char *className);
