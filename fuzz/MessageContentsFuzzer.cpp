// Fuzzes the TEXT-category contents: any text under any code, while no test,
// the battery data-log test or a test of one of several packages and numbers
// runs (with and without a fan record), at the quiet or a normal debug level,
// with the capture list and the failing-module table empty or nearly full,
// called directly or through the tool's message handler (renderer and
// trimming included). The handlers must leave the text they are given as it
// was, and every field, line and count they fill must stay in bounds.
//
// Input: byte 0 picks the code, byte 1 the pair, byte 2 the switches, byte 3
// the room left in the capture store when it starts nearly full; the rest is
// the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Emulator.h"
#include "MessageContents.h"
#include "MessageHandler.h"
#include "ProfileRecords.h"
#include "TdfRecords.h"
#include "ToolState.h"

namespace {

constexpr u32 kCodes[] = {kCodeTextStatus, kCodeTextDebug, kCodeTextError, FourCC("XOTH")};
constexpr const char *kPackages[] = {"Memory", "Motor", "Sensor", "HCU", "Battery"};
constexpr u32 kTestNumbers[] = {20, 800, 801, 1};
constexpr u32 kPackageCount = sizeof kPackages / sizeof kPackages[0];
constexpr u32 kNumberCount = sizeof kTestNumbers / sizeof kTestNumbers[0];
// No test, the battery data-log test, then every package, number and fan record.
constexpr u32 kPairForms = 2 + kPackageCount * kNumberCount * 2;

// Switches of byte 2.
constexpr u8 kQuiet = 1 << 0;            // debug level 3
constexpr u8 kCapturing = 1 << 1;        // hcuLogCapture 1
constexpr u8 kLinesNearlyFull = 1 << 2;  // 1999 lines captured
constexpr u8 kStoreNearlyFull = 1 << 3;  // byte 3 bytes left in the store
constexpr u8 kDimmsNearlyFull = 1 << 4;  // 11 failing modules recorded
constexpr u8 kUntrimmed = 1 << 5;        // the handler keeps the rendered line whole
constexpr u8 kThroughHandler = 1 << 6;

constexpr u32 kPresetDimms = 11;

HostServiceTable sTable;

struct Block {
  TdfPackage package;
  TdfDevice device;
  TdfTest test;
  FanRecord fan;
  TestPair pair;
};
Block *sBlock;

i32 QuietPrint(const char *, ...) { return 0; }

void UseQuietHost() {
  sTable = *emu::ServiceTable();
  sTable.DebugPrint = QuietPrint;
  gCoreFunction = &sTable;
  g = static_cast<ToolState *>(std::calloc(1, sizeof(ToolState)));
  sBlock = static_cast<Block *>(std::calloc(1, sizeof(Block)));
  if (!g || !sBlock) __builtin_trap();
}

template <u64 N>
void CheckTerminated(const char (&field)[N]) {
  if (!std::memchr(field, 0, N)) __builtin_trap();
}

u64 PairFor(u8 form) {
  form %= kPairForms;
  if (form == 0) return kNoTestPair;
  if (form == 1) return kBatteryDataLogPair;
  u32 b = form - 2u;
  Block &block = *sBlock;
  std::memset(&block, 0, sizeof block);
  std::strcpy(block.package.name, kPackages[(b >> 1) / kNumberCount]);
  block.device.package = &block.package;
  block.test.testNumber = kTestNumbers[(b >> 1) % kNumberCount];
  block.pair = {&block.device, &block.test, (b & 1) ? &block.fan : nullptr};
  for (char *field : {block.fan.failedValueText, block.fan.maxSpeedText, block.fan.minSpeedText})
    std::strcpy(field, "old");
  return u64(uintptr_t(&block.pair));
}

void ResetState(u8 switches, u8 room) {
  std::memset(g->currentReadingText, 0, sizeof g->currentReadingText);
  std::memset(g->statusMessageText2, 0, sizeof g->statusMessageText2);
  std::memset(g->statusMessageText3, 0, sizeof g->statusMessageText3);
  std::memset(g->failingDimmSlots, 0, sizeof g->failingDimmSlots);
  std::memset(g->failingDimmParts, 0, sizeof g->failingDimmParts);
  std::memset(g->failingDimmNames, 0, sizeof g->failingDimmNames);
  g->failingDimmCount = 0;
  if (switches & kDimmsNearlyFull) {
    for (u32 i = 0; i < kPresetDimms; ++i) {
      std::snprintf(g->failingDimmSlots[i], kDimmFieldSize, "S%u", i);
      std::snprintf(g->failingDimmParts[i], kDimmFieldSize, "P%u", i);
      std::snprintf(g->failingDimmNames[i], kDimmNameSize, "S%u/P%u", i, i);
    }
    g->failingDimmCount = kPresetDimms;
  }
  g->hcuLogLineCount = (switches & kLinesNearlyFull) ? kCaptureLineLimit - 1 : 0;
  g->hcuLogTextUsed = (switches & kStoreNearlyFull) ? kCaptureStoreSize - room : 0;
  g->hcuLogCapture = (switches & kCapturing) ? 1 : 0;
  g->debugLevel = (switches & kQuiet) ? 3 : 15;
  g->trimMessageText = (switches & kUntrimmed) ? 0 : 1;
  g->verboseMode = 0;
  g->probing = 0;
  g->runMessageCount = 0;
  g->runMessageBase = nullptr;
  g->messageTextUsed = 0;
  g->currentTestPair = kNoTestPair;
}

// Lines added since the input began lie one behind the other in the store,
// each non-empty, ending in a line feed and terminated inside the store.
void CheckCapture(u32 linesBefore, u32 usedBefore) {
  if (g->hcuLogLineCount > kCaptureLineLimit || g->hcuLogTextUsed > kCaptureStoreSize)
    __builtin_trap();
  const char *store = g->hcuLogTextStore;
  const char *next = store + usedBefore;
  for (u32 i = linesBefore; i < g->hcuLogLineCount; ++i) {
    const char *line = g->hcuLogLines[i];
    if (line != next) __builtin_trap();
    u64 room = u64(store + kCaptureStoreSize - line);
    u64 length = strnlen(line, room);
    if (length == 0 || length == room || line[length - 1] != '\n') __builtin_trap();
    next = line + length + 1;
  }
  if (next != store + g->hcuLogTextUsed) __builtin_trap();
}

void CheckFields() {
  CheckTerminated(g->currentReadingText);
  CheckTerminated(g->statusMessageText2);
  CheckTerminated(g->statusMessageText3);
  if (g->failingDimmCount > kFailingDimmLimit) __builtin_trap();
  for (u32 i = 0; i < kFailingDimmEntries; ++i) {
    CheckTerminated(g->failingDimmSlots[i]);
    CheckTerminated(g->failingDimmParts[i]);
    CheckTerminated(g->failingDimmNames[i]);
  }
  // The 13th name is another module's to write.
  if (g->failingDimmNames[kFailingDimmLimit][0]) __builtin_trap();
  CheckTerminated(sBlock->fan.failedValueText);
  CheckTerminated(sBlock->fan.maxSpeedText);
  CheckTerminated(sBlock->fan.minSpeedText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (UseQuietHost(), true);
  (void)ready;
  if (size < 4 || size > 1 << 16) return 0;
  const u8 switches = data[2];
  ResetState(switches, data[3]);
  const u64 pair = PairFor(data[1]);

  // The text and the payload, each exactly as long as the input's text and its NUL.
  const size_t length = size - 4;
  std::unique_ptr<char[]> text(new char[length + 1]);
  std::unique_ptr<char[]> given(new char[length + 1]);
  std::unique_ptr<char[]> payload(new char[length + 1]);
  for (char *copy : {text.get(), given.get(), payload.get()}) {
    std::memcpy(copy, data + 4, length);
    copy[length] = 0;
  }
  HostMessage message{};
  std::strcpy(message.sender, "Fuzz");
  message.category = kCategoryText;
  message.code = kCodes[data[0] % 4];
  message.payload = u64(uintptr_t(payload.get()));
  message.payloadLength = u32(length + 1);

  const u32 linesBefore = g->hcuLogLineCount;
  const u32 usedBefore = g->hcuLogTextUsed;
  i32 result;
  if (switches & kThroughHandler) {
    g->currentTestPair = pair;
    result = Pexa_MessageHandler(&message);
  } else {
    result = Do_MSG_TEXT_CATEGORY(pair, text.get(), &message);
    if (std::memcmp(text.get(), given.get(), length + 1) != 0) __builtin_trap();
  }
  if (result != 0) __builtin_trap();
  CheckCapture(linesBefore, usedBefore);
  CheckFields();
  return 0;
}
