#include "MessageHandler.h"

#include "Colours.h"
#include "DataLog.h"
#include "GatewayClient.h"
#include "Keys.h"
#include "MessageContents.h"
#include "StatusWindow.h"
#include "TdfRecords.h"
#include "TestLog.h"
#include "TextFields.h"
#include "VerboseMode.h"

extern "C" void *memmove(void *dst, const void *src, size_t n);

#if TOOL_PEXA
void Display_ElapsedTimeExtended(u64 seconds);
#endif

static_assert(sizeof(g->messageTextStore) == kMessageStoreSize);
static_assert(sizeof(g->probeMessages) / sizeof(char *) == kMessageListSize);
static_assert(sizeof(g->runMessages) / sizeof(char *) == kMessageListSize);
static_assert(sizeof(ProgressPayload) == 284);

namespace {

// A host PINF with this origin asks for a coloured test-log line.
constexpr u32 kOriginColouredLine = 1;
constexpr i64 kStatusLightProbeBehaviour = 3;
// The renderer's markers are looked for from here on: the sender and time come first.
constexpr u64 kMarkerSearchStart = 20;
// "[CAT][CODE] [text]\n" around a rendered text.
constexpr u64 kEchoSize = kMessageTextSize + 32;
constexpr u64 kClassNameSize = 64;
constexpr u64 kLoadingTextSize = 64;

// Categories that pass the filter at every debug level.
constexpr u32 kAlwaysPassingCategories[] = {
    kCategoryGui, kCategoryTest, kCategoryProgress, kCategoryInfo, kCategoryQuery, kCategoryText,
};

// Device classes named by the probe's device-loading messages.
struct DeviceLoadingEntry {
  const char *className;
  const char *word;      // shown as "Loading <word> devices."
  bool setsStatusLight;  // also sets the status-light behaviour
};
// clang-format off
constexpr DeviceLoadingEntry kDeviceLoadingWords[] = {
    // class               word                   status light
    {"VideoController",    "Video Controller",    false},
    {"EthernetController", "Ethernet Controller", false},
    {"ODD",                "Optical Drive",       false},
    {"OpticalDrive",       "Optical Drive",       false},
    {"HDD",                "Hard Drive",          false},
    {"HardDrive",          "Hard Drive",          false},
    {"IRPort",             "IR Port",             false},
    {"Motor",              "Fan Motor",           false},
    {"RiserCard",          "Riser Card",          false},
    {"USBPort",            "USB Port",            false},
    {"MemoryController",   "Memory Controller",   false},
    {"SDCard",             "SD Board",            false},
    {"SDCardReader",       "SD Board",            false},
    {"LED",                "LED",                 true},
    {"Nimbet",             "Nimbet",              false},
    {"Battery",            "Battery",             false},
    {"Bluetooth",          "Bluetooth",           false},
    {"BootROM",            "BootROM",             false},
    {"Camera",             "Camera",              false},
    {"Chipset",            "Chipset",             false},
    {"Core",               "Core",                false},
    {"Display",            "Display",             false},
    {"Keyboard",           "Keyboard",            false},
    {"Memory",             "Memory",              false},
    {"MLB",                "MLB",                 false},
    {"Pointer",            "Pointer",             false},
    {"Processor",          "Processor",           false},
    {"Product",            "Product",             false},
    {"Sensor",             "Sensor",              false},
    {"HCU",                "HCU",                 false},
};
// clang-format on

u64 Length(const char *text) { return gCoreFunction->StringLength(text); }

const DeviceLoadingEntry *FindDeviceLoadingEntry(const char *className) {
  for (const DeviceLoadingEntry &entry : kDeviceLoadingWords)
    if (gCoreFunction->CompareStrings(className, entry.className) == 0) return &entry;
  return nullptr;
}

// The payload when it holds at least `size` bytes, else null.
u8 *PayloadOf(const HostMessage *message, u32 size) {
  if (!message->payload || message->payloadLength < size) return nullptr;
  return reinterpret_cast<u8 *>(uintptr_t(message->payload));
}

// Copies the payload's text that starts at offset into the field, reading no
// byte beyond payloadLength. No text there leaves the field empty.
void CopyPayloadText(const HostMessage *message, u32 offset, char *field, u64 fieldSize) {
  field[0] = 0;
  const u8 *payload = PayloadOf(message, offset);
  if (!payload) return;
  u64 available = u64(message->payloadLength) - offset;
  u64 size = available + 1 < fieldSize ? available + 1 : fieldSize;
  CopyToField(field, size, reinterpret_cast<const char *>(payload) + offset);
}

void DropFront(char *text, u64 count) {
  u64 length = Length(text);
  if (count > length) count = length;
  memmove(text, text + count, length - count + 1);
}

// Shortens a rendered text to what the test module said, dropping the
// renderer's sender, time, context and message-type parts.
void TrimMessageText(char *text) {
  u64 length = Length(text);
  for (u64 i = kMarkerSearchStart; i + 5 <= length; ++i) {
    if (gCoreFunction->CompareStringsN(text + i, "TEXT=", 5) == 0) {
      DropFront(text, i + 5);
      break;
    }
    if (gCoreFunction->CompareStringsN(text + i, "tid=", 4) == 0) {
      DropFront(text, i + 4);
      break;
    }
  }
  if (TextStartsWith(text, "context=\"?\"")) DropFront(text, 12);
  const char *type = gCoreFunction->FindString(text, "msg-type=");
  if (!type) return;
  const char *after = type + 9;
  const char *comma = *after ? gCoreFunction->FindString(after + 1, ",") : nullptr;
  if (!comma) return;
  const char *rest = comma + 1;
  if (TextStartsWith(rest, "dev-i")) {
    const char *id = rest[5] ? rest + 6 : rest + 5;
    const char *next = gCoreFunction->FindString(id, ",");
    rest = next ? next + 1 : id;
  }
  DropFront(text, u64(rest - text));
}

void EchoMessage(const char *category, const char *code, const char *text) {
  const char *second = text[0] ? text + 1 : text;
  if (gCoreFunction->CompareStringsN(second, "Read_Float returne", 18) == 0) return;
  char echo[kEchoSize];
#if TOOL_PEXA
  gCoreFunction->FormatString(echo, sizeof echo, "[%s][%s] [%s]\n", category, code, text);
  WriteTextStringToLog(echo);
  gCoreFunction->DebugPrint("%s", echo);
#else
  if (g->hcuLogCapture != 0 || !g->verboseMode) return;
  gCoreFunction->FormatString(echo, sizeof echo, "[%s][%s] [%s]\n", category, code, text);
  // The echo must not re-enter the gateway client while it is sending.
  if (!gIsDoingGatewayWrite) {
    gCoreFunction->DebugPrint(">>%s\n", echo);
    DataCollectionMgr_logdata(echo);
  }
  gCoreFunction->DebugPrint("%s", echo);
#endif
}

// Where the message's text is kept, or null when it is not kept: during the
// probe behind the texts so far, afterwards in the run-time part, which each
// new test run (runMessageCount 0) starts again from its beginning.
char *StoreSlot() {
  if (g->probing) return g->messageTextStore + g->messageTextUsed;
  if (g->runMessageCount >= kMessageListSize) return nullptr;
  if (!g->runMessageBase) {
    g->runMessageBase = g->messageTextStore + g->messageTextUsed;
    g->messageTextUsed = 0;
  } else if (g->runMessageCount == 0) {
    g->messageTextUsed = 0;
  }
  return g->runMessageBase + g->messageTextUsed;
}

// Keeps the text without its enclosing double quotes; an empty text is not kept.
void StoreText(char *slot, const char *text) {
  char **list = g->probing ? g->probeMessages : g->runMessages;
  u32 *count = g->probing ? &g->probeMessageCount : &g->runMessageCount;
  if (*count >= kMessageListSize) return;
  const char *from = text[0] == '"' ? text + 1 : text;
  u64 length = Length(from);
  if (length && from[length - 1] == '"') --length;
  if (!length) return;
  char *end = g->messageTextStore + sizeof(g->messageTextStore);
  if (slot >= end) return;
  u64 room = u64(end - slot);
  if (length > room - 1) length = room - 1;
  if (length > kMessageTextSize - 1) length = kMessageTextSize - 1;
  memcpy(slot, from, length);
  slot[length] = 0;
  list[(*count)++] = slot;
  g->messageTextUsed += u32(length + 1);
}

// During the probe every message naming a device class steps the progress
// bar and shows which kind of device is loading.
void ShowDeviceLoading(const char *text) {
  if (!g->progressBar || !g->showDeviceLoading) return;
  const char *name = gCoreFunction->FindString(text, "name=\"");
  if (!name) return;
  IncProgressBarStart();
  name += 6;
  const char *close = gCoreFunction->FindString(name, "\"");
  u64 length = close ? u64(close - name) : Length(name);
  char className[kClassNameSize];
  CopyToField(className, length + 1 < sizeof className ? length + 1 : sizeof className, name);
  const DeviceLoadingEntry *entry = FindDeviceLoadingEntry(className);
  if (entry && entry->setsStatusLight)
    gCoreFunction->CallDriver(kDriverStatusLight, "SetSILBehavior", kStatusLightProbeBehaviour, 0);
  const char *word = entry ? entry->word : "";
  char loading[kLoadingTextSize];
  gCoreFunction->FormatString(loading, sizeof loading, "Loading %s devices.", word);
  if (word[0]) gCoreFunction->SetControlText(g->statusText, loading);
}

void WriteProgressLine(const HostMessage *message) {
  constexpr u32 kTextOffset = offsetof(ProgressPayload, text);
  if (!PayloadOf(message, kTextOffset)) return;
  char text[sizeof(ProgressPayload::text)];
  CopyPayloadText(message, kTextOffset, text, sizeof text);
  u32 colourStatus = 0;
  if (const u8 *payload = PayloadOf(message, sizeof(ProgressPayload)))
    memcpy(&colourStatus, payload + offsetof(ProgressPayload, colourStatus), sizeof colourStatus);
  WriteToTestLog(ProgressLogColour(colourStatus), text, 0, 0);
}

// A TRST or TERR: a non-zero code and its text are kept, and the code is
// cleared in the payload so the same record is not taken twice.
void KeepTestCode(const HostMessage *message, const char *format, u32 *code, char *text,
                  u64 textSize) {
  constexpr u32 kCodeOffset = offsetof(TestResultPayload, code);
  constexpr u32 kTextOffset = offsetof(TestResultPayload, text);
  u8 *payload = PayloadOf(message, kTextOffset);
  if (!payload) return;
  i32 value;
  memcpy(&value, payload + kCodeOffset, sizeof value);
  if (g->hcuLogCapture == 0 && g->verboseMode && !gIsDoingGatewayWrite) {
    char line[64];
    gCoreFunction->FormatString(line, sizeof line, format, u32(value));
    gCoreFunction->DebugPrint("%s\n", line);
    DataCollectionMgr_logdata(line);
  }
  if (value == 0) return;
  *code = u32(value);
  CopyPayloadText(message, kTextOffset, text, textSize);
  memset(payload + kCodeOffset, 0, sizeof value);
}

}  // namespace

// ---- Registration

i32 Install_TESK_Handler() {
  if (g->messageHandlerRegistration) {
    gCoreFunction->RemoveMessageHandler(g->messageHandlerRegistration);
    g->messageHandlerRegistration = 0;
  }
  i32 status = gCoreFunction->InstallMessageHandler(Pexa_MessageFilter, Pexa_MessageHandler,
                                                    &g->messageHandlerRegistration);
  if (status != 0) gCoreFunction->DebugPrint("Error %d: Pexa_MessageHandler\n", status);
  return status;
}

i32 UnInstall_TESK_Handler() {
  if (!g->messageHandlerRegistration) return 0;
  i32 status = gCoreFunction->RemoveMessageHandler(g->messageHandlerRegistration);
  g->messageHandlerRegistration = 0;
  return status;
}

// ---- Filter and handler

i32 Pexa_MessageFilter(HostMessage *message) {
  for (u32 category : kAlwaysPassingCategories)
    if (message->category == category) return 1;
  return g->debugLevel != kQuietDebugLevel ? 1 : 0;
}

i32 Pexa_MessageHandler(HostMessage *message) {
  u64 pair = g->currentTestPair;
  // Our own buffer: a message handled in a pump nested inside this one
  // cannot overwrite the text the category handler is still reading.
  char rendered[kMessageTextSize];
  char *text = rendered;
  DoHandleMessages(&text, message);
  switch (message->category) {
    case kCategoryText:
      return Do_MSG_TEXT_CATEGORY(pair, text, message);
    case kCategoryError:
    case kCategoryStatus:
      return Do_MSG_ERROR_STATUS_CATEGORY(pair, text, message);
    case kCategoryProgress:
      return Do_MSG_PROGRESS_CATEGORY(pair, text, message);
    case kCategoryTest:
      return Do_MSG_TEST_CATEGORY(pair, text, message);
    case kCategoryGui:
      return Do_MSG_GUI_CATEGORY(pair, text, message);
    default:
      return 0;
  }
}

void FillInMsg(u32 code, char out[5]) {
  u32 swapped = gCoreFunction->SwapBytes32(code);
  memcpy(out, &swapped, 4);
  out[4] = 0;
}

void ConvertAndShowMessage(HostMessage *message, char *text) {
  text[0] = 0;
  if (message->category == kCategoryGui || g->debugLevel == kQuietDebugLevel) return;
  gCoreFunction->DescribeMessage(message, text, kMessageTextSize);
  char category[5];
  char code[5];
  FillInMsg(message->category, category);
  FillInMsg(message->code, code);
  if (g->trimMessageText) TrimMessageText(text);
  EchoMessage(category, code, text);
}

void DoHandleMessages(char **text, HostMessage *message) {
  bool gui = message->category == kCategoryGui;
  ConvertAndShowMessage(message, *text);
  // The place is taken after rendering: the echo may pump, and a message
  // stored in that nested pump must not be overwritten by this one.
  char *slot = gui ? nullptr : StoreSlot();
  if (slot) StoreText(slot, *text);
  if (!gui) ShowDeviceLoading(*text);
}

// ---- Category handlers

i32 Do_MSG_ERROR_STATUS_CATEGORY(u64, char *, HostMessage *) { return 0; }

i32 Do_MSG_PROGRESS_CATEGORY(u64 pair, char *, HostMessage *message) {
  if (message->code != kCodeProgressInfo) return 0;
#if !TOOL_PEXA
  if (ProgressSendsKeepAlive(pair)) DoTouchGatewayConnection();
#endif
  if (message->origin == kOriginColouredLine) WriteProgressLine(message);
  if (g->stopRequested == 1) return i32(kStatusAborted);
  g->elapsedSeconds = gCoreFunction->GetCurrentTime() - g->testStartTime;
  g->elapsedMinutes = g->elapsedSeconds / 60;
  g->elapsedMinutesShown = g->elapsedMinutes;
#if TOOL_PEXA
  Display_ElapsedTimeExtended(g->elapsedSeconds);
#else
  IncProgressBarStartSlow();
#endif
  return 0;
}

i32 Do_MSG_TEST_CATEGORY(u64, char *, HostMessage *message) {
  if (message->code == kCodeTestResult)
    KeepTestCode(message, "TEST result issue = %x\n", &g->testResultCode, g->testResultText,
                 sizeof g->testResultText);
  else if (message->code == kCodeTestError)
    KeepTestCode(message, "TEST error = %x\n", &g->testErrorCode, g->testErrorText,
                 sizeof g->testErrorText);
  return 0;
}

i32 Do_MSG_GUI_CATEGORY(u64, char *, HostMessage *message) {
  i32 handled = 0;
  i32 result = 0;
  if (message->code == kCodeKeyDown)
    DoKeyDownEvent(message, &handled, &result);
  else if (message->code == kCodeControl)
    DoControlEvent(message, &handled, &result);
  return result;
}

// ---- Helpers

const TestPair *RunningTestPair(u64 pair) {
  if (pair == kNoTestPair || pair == kBatteryDataLogPair) return nullptr;
  return reinterpret_cast<const TestPair *>(uintptr_t(pair));
}

bool ProgressSendsKeepAlive(u64 pair) {
  const TestPair *running = RunningTestPair(pair);
  if (!running || !running->device || !running->device->package || !running->test) return true;
  return !(gCoreFunction->CompareStrings(running->device->package->name, "Memory") == 0 &&
           running->test->testNumber <= 49);
}

u32 ProgressLogColour(u32 colourStatus) {
  switch (colourStatus) {
    case 1:
      return cRGB_GreenBriteColor;
    case 2:
      return cRGB_RedColor;
    case 3:
      return cRGB_BlueColor;
    default:
      return cRGB_BlackColor;
  }
}

const char *DeviceLoadingWord(const char *className) {
  const DeviceLoadingEntry *entry = FindDeviceLoadingEntry(className);
  return entry ? entry->word : "";
}
