// Keyboard and mouse: the scripted input of machine.json "input" and GetKeys.
//
// Each script entry is a key chord, a control click or a snapshot. Entries
// are taken in order: an entry waits for its virtual time ("at") and its
// screen state ("after": a visible control with this text), then "delay"
// seconds more, and is queued as a GUI_ message inside ProcessEvents; a
// snapshot instead writes screen-NAME.txt and .png into the out folder there
// and then, so the files hold the screen as it stood. A click waits until the
// control it names is visible; a click on a check box toggles its value
// before the message goes out. While a key-down is being delivered, GetKeys
// answers its chord, modifiers first (after the entry's "emptyReads" calls
// that answer none); at any other time no key is held.
#include <algorithm>
#include <cstring>
#include <map>

#include "Emulator.h"
#include "GuiServices.h"

namespace emu {
namespace {

constexpr char kInputSender[] = "Tesk Input";
constexpr size_t kMaxChordKeys = 8;

struct KeyName {
  const char *name;
  u8 code;  // USB HID usage
};
// clang-format off
constexpr KeyName kKeyNames[] = {
    {"Return", 0x28}, {"Escape", 0x29}, {"Tab", 0x2B}, {"Space", 0x2C},
    {"-", 0x2D},      {"=", 0x2E},      {".", 0x37},   {"Right", 0x4F},
    {"Left", 0x50},   {"Down", 0x51},   {"Up", 0x52},
    {"Control", 0xE0}, {"Shift", 0xE1}, {"Option", 0xE2}, {"Command", 0xE3},
    {"RightControl", 0xE4}, {"RightShift", 0xE5}, {"RightOption", 0xE6},
    {"RightCommand", 0xE7},
};
// clang-format on

bool IsModifier(u8 code) { return code >= 0xE0 && code <= 0xE7; }

struct ScreenState {
  bool wanted = false;
  u32 kind = 0;  // 0: any kind
  std::string text;
};

struct InputEntry {
  std::string where;  // "input[3]", for the journal and errors
  u64 atMillis = 0;
  ScreenState after;
  u64 delayMillis = 0;
  std::vector<u8> keys;  // a chord, modifiers first; empty for a click
  u32 emptyReads = 0;    // GetKeys calls that answer no key before the chord
  ScreenState click;     // the control clicked
  std::string snapshot;  // the NAME of screen-NAME.txt; empty for keys and clicks
};

std::vector<InputEntry> sEntries;
size_t sNext = 0;
i64 sStateSeenMillis = -1;  // when the next entry's screen state was first seen
// Empty reads still owed, by the serial number of the queued key-down.
std::map<u64, u32> sEmptyReadsLeft;

u8 ParseKey(const Json &key, const std::string &where) {
  if (key.is_number_unsigned() && key.get<u64>() <= 0xFF) return u8(key.get<u64>());
  if (key.is_string()) {
    std::string name = key.get<std::string>();
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return u8(0x04 + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return u8(0x1E + (name[0] - '1'));
    if (name == "0") return 0x27;
    for (const KeyName &k : kKeyNames)
      if (name == k.name) return k.code;
  }
  ScriptError(where, "unknown key " + key.dump() +
                         " (a-z, 0-9, Return, -, =, ., arrows, modifiers, or a HID code)");
}

u32 ParseKind(const Json &fixture, const std::string &where) {
  if (!fixture.contains("kind")) return 0;
  const Json &kind = fixture["kind"];
  if (!kind.is_string() || kind.get<std::string>().size() != 4)
    ScriptError(where, "\"kind\" must be a four-character control kind like \"PICT\"");
  return FourCCFromText(kind.get<std::string>());
}

// {"<field>": "<control text>", "kind": "PICT"}; the kind is optional.
ScreenState ParseControl(const Json &fixture, const char *field, const std::string &where) {
  if (!fixture.is_object() || !fixture.value(field, Json()).is_string())
    ScriptError(where, std::string("needs {\"") + field + "\": ...} and may name a \"kind\"");
  return {true, ParseKind(fixture, where), fixture[field].get<std::string>()};
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A letter, then letters, digits, "-" and "_": a plain file-name part that
// never reads as a boot's number (screen-2.txt).
bool IsSnapshotName(const std::string &name) {
  if (name.empty() || !IsLetter(name[0])) return false;
  for (char c : name)
    if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
  return true;
}

InputEntry ParseEntry(const Json &fixture, const std::string &where) {
  if (!fixture.is_object()) ScriptError(where, "must be an object");
  InputEntry entry;
  entry.where = where;
  entry.atMillis = ScriptMillis(fixture, "at", where);
  entry.delayMillis = ScriptMillis(fixture, "delay", where);
  if (fixture.contains("after"))
    entry.after = ParseControl(fixture["after"], "shown", where + ".after");
  bool hasKeys = fixture.contains("keys"), hasClick = fixture.contains("click");
  bool hasSnapshot = fixture.contains("snapshot");
  if (int(hasKeys) + int(hasClick) + int(hasSnapshot) != 1)
    ScriptError(where, "needs exactly one of \"keys\", \"click\" and \"snapshot\"");
  if (hasSnapshot) {
    const Json &name = fixture["snapshot"];
    if (!name.is_string() || !IsSnapshotName(name.get<std::string>()))
      ScriptError(where,
                  "\"snapshot\" must be a name: a letter, then letters, digits, "
                  "\"-\" and \"_\"");
    entry.snapshot = name.get<std::string>();
  } else if (hasKeys) {
    const Json &keys = fixture["keys"];
    if (!keys.is_array() || keys.empty() || keys.size() > kMaxChordKeys)
      ScriptError(where, "\"keys\" must list 1 to 8 keys");
    for (const Json &key : keys) entry.keys.push_back(ParseKey(key, where + ".keys"));
    std::stable_partition(entry.keys.begin(), entry.keys.end(), IsModifier);
  } else {
    entry.click = ParseControl(fixture["click"], "text", where + ".click");
  }
  if (fixture.contains("emptyReads")) {
    const Json &reads = fixture["emptyReads"];
    if (!hasKeys) ScriptError(where, "\"emptyReads\" belongs to a \"keys\" entry");
    if (!reads.is_number_integer() || reads.get<i64>() < 0 || reads.get<i64>() > 0xFFFFFFFF)
      ScriptError(where, "\"emptyReads\" must be a count, 0 or more");
    entry.emptyReads = u32(reads.get<i64>());
  }
  return entry;
}

void ResetInput(bool) {
  sEntries.clear();
  sNext = 0;
  sStateSeenMillis = -1;
  sEmptyReadsLeft.clear();
  const Json &fixture = State().machine.fixture;
  const Json &input = fixture.value("input", Json::array());
  if (!input.is_array()) ScriptError("input", "must be a list");
  for (size_t i = 0; i < input.size(); ++i) {
    std::string where = "input[" + std::to_string(i) + "]";
    InputEntry entry = ParseEntry(input[i], where);
    const Json &boot = input[i].value("boot", Json(1));
    if (!boot.is_number_integer() || boot.get<i64>() < 1)
      ScriptError(where, "\"boot\" must be a boot number, 1 or more");
    if (boot.get<i64>() == State().boot) sEntries.push_back(std::move(entry));
  }
}

Control VisibleControl(const ScreenState &state) {
  return FindVisibleControl(state.kind, state.text);
}

// The entry may go out now: its time has come, its screen state has held for
// its delay, and the control it clicks is on screen.
bool Due(const InputEntry &entry, Control *clicked) {
  u64 now = State().virtualMillis;
  if (now < entry.atMillis) return false;
  if (entry.after.wanted || entry.delayMillis) {
    if (sStateSeenMillis < 0) {
      if (entry.after.wanted && !VisibleControl(entry.after)) return false;
      sStateSeenMillis = i64(now);
    }
    if (now < u64(sStateSeenMillis) + entry.delayMillis) return false;
  }
  if (entry.click.wanted) {
    *clicked = VisibleControl(entry.click);
    if (!*clicked) return false;
  }
  return true;
}

void TakeSnapshot(const InputEntry &entry) {
  JournalEvent("input.snapshot", {{"entry", entry.where}, {"name", entry.snapshot}});
  WriteScreen(State().options.outDir / ("screen-" + entry.snapshot + ".txt"));
}

void Send(const InputEntry &entry, Control clicked) {
  if (!entry.snapshot.empty()) {
    TakeSnapshot(entry);
    return;
  }
  HostMessage message{};
  std::strncpy(message.sender, kInputSender, sizeof message.sender - 1);
  message.category = kCategoryGui;
  std::vector<u8> payload;
  if (!entry.keys.empty()) {
    message.code = kCodeKeyDown;
    payload = entry.keys;
    JournalEvent("input.keys", {{"entry", entry.where}, {"keys", entry.keys}});
  } else {
    ControlView view;
    InspectControl(clicked, &view);
    if (view.kind == kControlCheckBox) ServiceTable()->SetControlValue(clicked, view.value ? 0 : 1);
    message.code = kCodeControl;
    message.parameter = clicked;
    JournalEvent("input.click",
                 {{"entry", entry.where}, {"control", clicked}, {"text", entry.click.text}});
  }
  u64 serial = QueueMessage(message, std::move(payload));
  if (entry.emptyReads) sEmptyReadsLeft[serial] = entry.emptyReads;
}

void PumpInput() {
  // A pump this deep delivers nothing; the input waits for one that does.
  if (State().pumpDepth >= kMaxPumpDepth) return;
  while (sNext < sEntries.size()) {
    Control clicked = 0;
    if (!Due(sEntries[sNext], &clicked)) return;
    Send(sEntries[sNext], clicked);
    ++sNext;
    sStateSeenMillis = -1;
  }
}

i32 GetKeys(u8 keys[8], u32 *count) {
  if (!keys || !count) return kStatusInvalidParameter;
  *count = 0;
  const HostMessage *message = DeliveringMessage();
  if (!message || message->category != kCategoryGui || message->code != kCodeKeyDown ||
      !message->payload)
    return 0;
  auto owed = sEmptyReadsLeft.find(DeliveringMessageSerial());
  if (owed != sEmptyReadsLeft.end()) {
    if (--owed->second == 0) sEmptyReadsLeft.erase(owed);
    return 0;
  }
  u32 n = std::min<u32>(message->payloadLength, kMaxChordKeys);
  std::memcpy(keys, reinterpret_cast<const void *>(uintptr_t(message->payload)), n);
  *count = n;
  return 0;
}

}  // namespace

void InstallInputServices(HostServiceTable &t) {
  t.GetKeys = GetKeys;
  RegisterResetHook(ResetInput);
  RegisterPumpHook(PumpInput);
}

}  // namespace emu
