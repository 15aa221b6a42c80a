// What host test modules say in their TEXT messages while the test that
// sends them runs: sensor readings and limits, failing memory modules, fan
// speeds, and the controller dumps and battery counters that become DATA
// lines in the capture list, which the logic-board and battery tests write to
// the data log afterwards.
//
// The handlers read the rendered text (Pexa_MessageHandler's, trimmed to
// what the module said, its enclosing double quotes included) through
// bounded copies of their own: the text itself is never written.
#pragma once

#include "ToolState.h"

// Room of the state fields filled here.
constexpr u32 kStatusValueSize = 256;    // currentReadingText, statusMessageText2 and 3
constexpr u32 kFailingDimmEntries = 13;  // a later module adds a 13th name
constexpr u32 kFailingDimmLimit = 12;    // entries the memory tests record
constexpr u32 kDimmFieldSize = 64;       // a slot or a part
constexpr u32 kDimmNameSize = 128;       // "slot/part"
constexpr u32 kCaptureLineLimit = 2000;
constexpr u32 kCaptureStoreSize = 2048000;
// A battery data text's key and value.
constexpr u32 kBatteryKeySize = 64;
constexpr u32 kBatteryValueSize = 256;

// The TEXT-category handler: 'XSTA' texts go to DoMessageStatus, 'XDBG' to
// CheckHCUDump, and 'XERR' of a running "Memory" test to FindAndSetDimmInfo,
// of a running "Motor" test with a fan record to LoadFanValues. pair is
// currentTestPair. Returns 0.
i32 Do_MSG_TEXT_CATEGORY(u64 pair, char *text, HostMessage *message);

// A status text: battery data of the battery data-log test, a controller key
// line of test 801, else the first of the labels "Sensor reading:",
// "HighLimit:" and "LowLimit:" found fills its field with the value behind it.
void DoMessageStatus(u64 pair, const char *text);
// A debug text of test 800 while the controller is captured: an "EVCT" line
// or a ":0x" key line becomes a DATA line of the capture list.
void CheckHCUDump(u64 pair, const char *text);
// One tab-separated controller key line (index, key, bytes, type, attributes,
// value) as a DATA line of the capture list; a line that ends early is told
// on the console and adds nothing, a "##**" header is ignored.
void OutputHCUKeys(const char *text);
// Records the failing module "slot/part'..." or "Unknown": once each, while
// fewer than kFailingDimmLimit are recorded.
void FindAndSetDimmInfo(const char *text);
// The measured speed and the missed limit of a fan error text, filed in the
// running test's FanRecord. At the quiet debug level the text was not
// rendered; the message is rendered here instead.
void LoadFanValues(u64 pair, const char *text, HostMessage *message);
// The battery data after "Data: ", if any, through AddBatteryDataToLog.
void AddBatteryData(const char *text);
// A known battery key and its value as a DATA line of the capture list;
// errors, the test's own lines and unknown keys add nothing.
void AddBatteryDataToLog(const char *text);
// Splits "key, value ..." into key (kBatteryKeySize bytes) and value
// (kBatteryValueSize bytes). Returns 0 when a pair was found, 1 when not
// (both then empty).
i32 GetBatteryKeyValuePair(const char *text, char *key, char *value);
