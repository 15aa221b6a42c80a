// The probed device tree: device lists, the hardware probe, the device search
// and the devices' named text properties, from the fixture's "devices" list.
//
// Devices keep the fixture's order and one handle each for the whole boot.
// A property can be scripted to fail with a status, to read "?..." (that is
// just its text), to change at given virtual times, or to give one state per
// read; a device with
// "appearsAt" joins the tree only from that virtual time on. The tree is known
// only between ProbeHardware and ReleaseHardware. Each device has an id for
// the fixture and the tests ("Sensor#3" unless it names one); the tools never
// see it.
#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "Emulator.h"

namespace emu {
namespace {

// EFI "not ready": the hardware has not been probed (or was released).
constexpr i32 kStatusNotReady = i32(0x80000006);
// Virtual time the probe spends on each device it loads.
constexpr u64 kProbeMillisPerDevice = 2;
constexpr char kProbeSender[] = "Tesk Hardware Probe";
constexpr u32 kCodeDeviceLoading = FourCC("DEVL");

// One state of a property from virtual time `atMillis` on.
struct PropertyState {
  u64 atMillis = 0;
  i32 status = 0;        // non-zero: the read fails with this status
  bool hasText = false;  // a failing read still leaves this text in the buffer
  std::string text;
};

struct Property {
  std::string name;
  std::vector<PropertyState> states;  // by time; the first from 0
  std::vector<PropertyState> reads;   // one per read, the last repeating; no states then
  mutable size_t readsTaken = 0;      // reads made so far
};

struct DeviceEntry {
  Device handle = 0;
  std::string id;
  std::string className;
  std::vector<Property> properties;  // "class" is not among them
  u64 appearsAtMillis = 0;
  bool announced = false;  // its appearance is journaled
};

struct DeviceListEntry {
  bool wholeTree = false;       // filled by the probe: every present device, live
  std::vector<size_t> members;  // filled by FindDevices: a snapshot
};

std::vector<DeviceEntry> sDevices;
std::map<DeviceList, DeviceListEntry> sLists;
bool sProbed = false;
i32 sProbeStatus = 0;
std::vector<u64> sListFailures;  // the CreateDeviceList calls of a boot that answer 0
u64 sListCalls = 0;              // CreateDeviceList calls so far in this boot

// ---- Fixture ------------------------------------------------------------------

[[noreturn]] void DevicesError(const std::string &where, const std::string &what) {
  throw std::runtime_error("machine " + State().machine.dir.string() + ": " + where + ": " + what);
}

i32 ParseStatus(const Json &value, const std::string &where) {
  i32 status = 0;
  if (!ParseFixtureStatus(value, &status))
    DevicesError(where, "\"status\" must be a number or a text like \"0x8000000E\"");
  return status;
}

u64 ParseMillis(const Json &value, const std::string &where, const char *field) {
  if (!value.is_number() || value.get<double>() < 0)
    DevicesError(where, std::string("\"") + field + "\" must be a number of seconds, 0 or more");
  return u64(value.get<double>() * 1000.0 + 0.5);
}

PropertyState ParseState(const Json &fixture, const std::string &where) {
  PropertyState state;
  if (fixture.is_string()) {
    state.hasText = true;
    state.text = fixture.get<std::string>();
    return state;
  }
  if (!fixture.is_object()) DevicesError(where, "a property is a text or an object");
  for (const auto &[key, value] : fixture.items())
    if (key != "value" && key != "status" && key != "changes" && key != "at" && key != "reads")
      DevicesError(where, "unknown field \"" + key + "\"");
  if (fixture.contains("value")) {
    if (!fixture["value"].is_string()) DevicesError(where, "\"value\" must be a text");
    state.hasText = true;
    state.text = fixture["value"].get<std::string>();
  }
  if (fixture.contains("status")) state.status = ParseStatus(fixture["status"], where);
  if (!state.hasText && state.status == 0) DevicesError(where, "needs a \"value\" or a \"status\"");
  return state;
}

// "reads": the states of the reads in turn, each a text or a value/status
// object; the property has nothing beside them.
Property ParseReads(const std::string &name, const Json &fixture, const std::string &where) {
  for (const auto &[key, value] : fixture.items())
    if (key != "reads") DevicesError(where, "\"reads\" stands alone, not beside \"" + key + "\"");
  const Json &reads = fixture["reads"];
  if (!reads.is_array() || reads.empty()) DevicesError(where, "\"reads\" must be a list of states");
  Property property{name, {}, {}};
  for (size_t i = 0; i < reads.size(); ++i) {
    std::string at = where + ".reads[" + std::to_string(i) + "]";
    if (reads[i].is_object())
      for (const auto &[key, value] : reads[i].items())
        if (key != "value" && key != "status") DevicesError(at, "unknown field \"" + key + "\"");
    property.reads.push_back(ParseState(reads[i], at));
  }
  property.states.push_back(property.reads.front());
  return property;
}

Property ParseProperty(const std::string &name, const Json &fixture, const std::string &where) {
  if (fixture.is_object() && fixture.contains("reads")) return ParseReads(name, fixture, where);
  Property property{name, {ParseState(fixture, where)}, {}};
  if (fixture.is_object() && fixture.contains("at"))
    DevicesError(where, "\"at\" belongs in \"changes\"");
  if (!fixture.is_object() || !fixture.contains("changes")) return property;
  const Json &changes = fixture["changes"];
  if (!changes.is_array()) DevicesError(where, "\"changes\" must be a list");
  for (size_t i = 0; i < changes.size(); ++i) {
    std::string at = where + ".changes[" + std::to_string(i) + "]";
    if (!changes[i].is_object() || !changes[i].contains("at"))
      DevicesError(at, "each change needs \"at\"");
    if (changes[i].contains("changes")) DevicesError(at, "a change has no \"changes\"");
    PropertyState state = ParseState(changes[i], at);
    state.atMillis = ParseMillis(changes[i]["at"], at, "at");
    if (state.atMillis < property.states.back().atMillis)
      DevicesError(at, "changes must be in time order");
    property.states.push_back(state);
  }
  return property;
}

DeviceEntry ParseDevice(const Json &fixture, size_t index) {
  std::string where = "devices[" + std::to_string(index) + "]";
  if (!fixture.is_object()) DevicesError(where, "a device is an object");
  for (const auto &[key, value] : fixture.items())
    if (key != "id" && key != "class" && key != "properties" && key != "appearsAt")
      DevicesError(where, "unknown field \"" + key + "\"");
  if (!fixture.value("class", Json()).is_string() || fixture["class"].get<std::string>().empty())
    DevicesError(where, "needs a \"class\" text");
  if (!fixture.value("id", Json()).is_string() || fixture["id"].get<std::string>().empty())
    DevicesError(where, "\"id\" must be a text");
  DeviceEntry device;
  device.id = fixture["id"].get<std::string>();
  device.className = fixture["class"].get<std::string>();
  if (fixture.contains("appearsAt"))
    device.appearsAtMillis = ParseMillis(fixture["appearsAt"], where, "appearsAt");
  device.announced = device.appearsAtMillis == 0;
  const Json &properties = fixture.value("properties", Json::object());
  if (!properties.is_object()) DevicesError(where, "\"properties\" must be an object");
  for (const auto &[name, value] : properties.items()) {
    if (name.empty() || name == "class")
      DevicesError(where, "bad property name \"" + name + "\" (the class is \"class\")");
    device.properties.push_back(ParseProperty(name, value, where + ".properties." + name));
  }
  return device;
}

void ParseListFailures(const Json &fixture) {
  sListFailures.clear();
  sListCalls = 0;
  if (!fixture.contains("deviceListFailures")) return;
  const Json &calls = fixture["deviceListFailures"];
  if (!calls.is_array()) DevicesError("deviceListFailures", "must be a list of call numbers");
  for (const Json &call : calls) {
    if (!call.is_number_integer() || call.get<i64>() < 1)
      DevicesError("deviceListFailures", "call numbers count from 1");
    sListFailures.push_back(call.get<u64>());
  }
}

void ResetDevices(bool) {
  sDevices.clear();
  sLists.clear();
  sProbed = false;
  sProbeStatus = 0;
  const Json &fixture = State().machine.fixture;
  if (fixture.contains("probeStatus"))
    sProbeStatus = ParseStatus(fixture["probeStatus"], "probeStatus");
  ParseListFailures(fixture);
  Json devices = fixture.value("devices", Json::array());
  if (!devices.is_array()) DevicesError("devices", "must be a list");
  FillDeviceIds(&devices, nullptr);
  for (size_t i = 0; i < devices.size(); ++i) {
    sDevices.push_back(ParseDevice(devices[i], i));
    for (size_t j = 0; j + 1 < sDevices.size(); ++j)
      if (sDevices[j].id == sDevices.back().id)
        DevicesError(
            "devices[" + std::to_string(i) + "]",
            "id \"" + sDevices.back().id + "\" is taken by devices[" + std::to_string(j) + "]");
    sDevices.back().handle = NewHandle();
  }
}

// ---- Tree ---------------------------------------------------------------------

bool Present(const DeviceEntry &device) { return State().virtualMillis >= device.appearsAtMillis; }

// Journals the devices that have joined the tree since the last look.
void NoteAppearances() {
  if (!sProbed) return;
  for (DeviceEntry &device : sDevices) {
    if (device.announced || !Present(device)) continue;
    device.announced = true;
    JournalEvent("device-appeared", {{"class", device.className}, {"device", device.handle}});
  }
}

DeviceEntry *FindDevice(Device handle) {
  for (DeviceEntry &device : sDevices)
    if (device.handle == handle) return &device;
  return nullptr;
}

const PropertyState &CurrentState(const Property &property) {
  if (!property.reads.empty())
    return property.reads[std::min(property.readsTaken, property.reads.size() - 1)];
  const PropertyState *current = &property.states.front();
  for (const PropertyState &state : property.states)
    if (state.atMillis <= State().virtualMillis) current = &state;
  return *current;
}

const Property *FindProperty(const DeviceEntry &device, const std::string &name) {
  for (const Property &property : device.properties)
    if (property.name == name) return &property;
  return nullptr;
}

// The text a read of `name` gives now; false when the read fails.
bool ReadText(const DeviceEntry &device, const std::string &name, std::string *text) {
  if (name == "class") {
    *text = device.className;
    return true;
  }
  const Property *property = FindProperty(device, name);
  if (!property) return false;
  const PropertyState &state = CurrentState(*property);
  if (state.status != 0) return false;
  *text = state.text;
  return true;
}

std::vector<size_t> Members(const DeviceListEntry &list) {
  if (!sProbed) return {};
  if (!list.wholeTree) return list.members;
  std::vector<size_t> members;
  for (size_t i = 0; i < sDevices.size(); ++i)
    if (Present(sDevices[i])) members.push_back(i);
  return members;
}

// Copies text into a caller's buffer of `size` bytes, cut and terminated.
void CopyOut(const std::string &text, char *out, u32 size) {
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// ---- Selector -----------------------------------------------------------------
// Terms separated by ";", all of which must hold. A term is "*" (any device),
// a class name, or "property:value"; a value may list alternatives with "|"
// and ends in "*" to match by prefix. Blanks around terms are ignored.

struct SelectorTerm {
  bool any = false;
  std::string property;
  std::vector<std::string> values;
};

std::string Trimmed(const std::string &text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool ParseSelector(const std::string &selector, std::vector<SelectorTerm> *terms) {
  for (const std::string &part : Split(selector, ';')) {
    std::string text = Trimmed(part);
    if (text.empty()) return false;
    SelectorTerm term;
    if (text == "*") {
      term.any = true;
    } else {
      size_t colon = text.find(':');
      term.property = colon == std::string::npos ? "class" : Trimmed(text.substr(0, colon));
      std::string values = colon == std::string::npos ? text : text.substr(colon + 1);
      if (term.property.empty()) return false;
      for (const std::string &value : Split(values, '|')) term.values.push_back(Trimmed(value));
    }
    terms->push_back(term);
  }
  return !terms->empty();
}

bool ValueMatches(const std::string &text, const std::string &pattern) {
  if (!pattern.empty() && pattern.back() == '*')
    return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return text == pattern;
}

bool DeviceMatches(const DeviceEntry &device, const std::vector<SelectorTerm> &terms) {
  for (const SelectorTerm &term : terms) {
    if (term.any) continue;
    std::string text;
    if (!ReadText(device, term.property, &text)) return false;
    if (std::none_of(term.values.begin(), term.values.end(),
                     [&](const std::string &v) { return ValueMatches(text, v); }))
      return false;
  }
  return true;
}

// ---- Services -----------------------------------------------------------------

DeviceList CreateDeviceList() {
  ++sListCalls;
  if (std::find(sListFailures.begin(), sListFailures.end(), sListCalls) != sListFailures.end())
    return 0;
  DeviceList handle = NewHandle();
  sLists[handle] = DeviceListEntry{};
  return handle;
}

i32 FreeDeviceList(DeviceList list) { return sLists.erase(list) ? 0 : kStatusInvalidParameter; }

// Loads the tree class by class; each class is announced with an INFO/DEVL
// message naming it, delivered to the tool while the probe runs.
i32 ProbeHardware(u32 flags, DeviceList list) {
  auto found = sLists.find(list);
  if (found == sLists.end()) return kStatusInvalidParameter;
  if (sProbeStatus != 0) {
    JournalEvent("probe", {{"flags", flags}, {"status", sProbeStatus}});
    return sProbeStatus;
  }
  sProbed = true;
  found->second = DeviceListEntry{true, {}};
  for (DeviceEntry &device : sDevices)
    if (Present(device)) device.announced = true;
  std::vector<std::string> classes;
  size_t present = 0;
  for (const DeviceEntry &device : sDevices) {
    if (!Present(device)) continue;
    ++present;
    if (std::find(classes.begin(), classes.end(), device.className) == classes.end())
      classes.push_back(device.className);
  }
  for (const std::string &className : classes) {
    HostMessage message{};
    std::strncpy(message.sender, kProbeSender, sizeof message.sender - 1);
    message.category = kCategoryInfo;
    message.code = kCodeDeviceLoading;
    std::vector<u8> payload(className.begin(), className.end());
    payload.push_back(0);
    QueueMessage(message, std::move(payload));
    DeliverPending();
    u64 count = u64(std::count_if(sDevices.begin(), sDevices.end(), [&](const DeviceEntry &d) {
      return Present(d) && d.className == className;
    }));
    AdvanceClockMillis(count * kProbeMillisPerDevice);
  }
  JournalEvent("probe", {{"flags", flags},
                         {"list", list},
                         {"status", 0},
                         {"devices", present},
                         {"classes", classes}});
  return 0;
}

i32 ReleaseHardware() {
  sProbed = false;
  JournalEvent("release-hardware");
  return 0;
}

i32 SearchDevices(DeviceList list, const char *match) {
  auto found = sLists.find(list);
  if (found == sLists.end() || !match) return kStatusInvalidParameter;
  found->second = DeviceListEntry{};
  if (!sProbed) return kStatusNotReady;
  NoteAppearances();
  std::vector<SelectorTerm> terms;
  if (!ParseSelector(match, &terms)) return kStatusInvalidParameter;
  for (size_t i = 0; i < sDevices.size(); ++i)
    if (Present(sDevices[i]) && DeviceMatches(sDevices[i], terms))
      found->second.members.push_back(i);
  return 0;
}

// Journaled with the devices found, by fixture id.
i32 FindDevices(DeviceList list, const char *match) {
  i32 status = SearchDevices(list, match);
  Json found = Json::array();
  if (status == 0)
    for (size_t member : sLists[list].members) found.push_back(sDevices[member].id);
  JournalEvent("find-devices", {{"list", list},
                                {"selector", match ? Json(match) : Json()},
                                {"status", status},
                                {"devices", found}});
  return status;
}

// The lists the boot leaves open, in the order they were made.
void NoteOpenLists() {
  Json open = Json::array();
  for (const auto &[handle, entry] : sLists) open.push_back(handle);
  JournalEvent("device-lists", {{"open", open}});
}

i32 GetDeviceCount(DeviceList list, u32 *count) {
  auto found = sLists.find(list);
  if (found == sLists.end() || !count) return kStatusInvalidParameter;
  NoteAppearances();
  *count = u32(Members(found->second).size());
  return 0;
}

i32 GetDeviceAt(DeviceList list, u32 index, Device *device) {
  auto found = sLists.find(list);
  if (found == sLists.end() || !device) return kStatusInvalidParameter;
  std::vector<size_t> members = Members(found->second);
  if (index >= members.size()) return i32(kStatusNotFound);
  *device = sDevices[members[index]].handle;
  return 0;
}

// The device behind a handle, while the tree is known and the device in it.
i32 LiveDevice(Device handle, DeviceEntry **out) {
  if (!sProbed) return kStatusNotReady;
  DeviceEntry *device = FindDevice(handle);
  if (!device || !Present(*device)) return kStatusInvalidParameter;
  *out = device;
  return 0;
}

i32 GetDevicePropertyCount(Device handle, u32 *count) {
  DeviceEntry *device = nullptr;
  if (!count) return kStatusInvalidParameter;
  if (i32 status = LiveDevice(handle, &device)) return status;
  *count = u32(device->properties.size() + 1);
  return 0;
}

// Index 0 is "class"; the others follow in the order of their names.
i32 GetDevicePropertyName(Device handle, u32 index, char *name, u32 size) {
  DeviceEntry *device = nullptr;
  if (!name || size == 0) return kStatusInvalidParameter;
  if (i32 status = LiveDevice(handle, &device)) return status;
  if (index > device->properties.size()) return i32(kStatusNotFound);
  CopyOut(index == 0 ? std::string("class") : device->properties[index - 1].name, name, size);
  return 0;
}

// A value longer than the buffer is cut and terminated, as the environment
// values are; a missing property leaves the buffer as it was.
i32 GetDeviceProperty(Device handle, const char *name, char *value, u32 size) {
  DeviceEntry *device = nullptr;
  if (!name || !value || size == 0) return kStatusInvalidParameter;
  if (i32 status = LiveDevice(handle, &device)) return status;
  if (std::strcmp(name, "class") == 0) {
    CopyOut(device->className, value, size);
    return 0;
  }
  const Property *property = FindProperty(*device, name);
  if (!property) return i32(kStatusNotFound);
  const PropertyState &state = CurrentState(*property);
  if (!property->reads.empty()) ++property->readsTaken;
  if (state.hasText) CopyOut(state.text, value, size);
  return state.status;
}

}  // namespace

void FillDeviceIds(Json *devices, std::map<std::string, u32> *classCounts) {
  std::map<std::string, u32> counts;
  if (!classCounts) classCounts = &counts;
  for (Json &device : *devices) {
    if (!device.is_object() || !device.value("class", Json()).is_string()) continue;
    std::string className = device["class"].get<std::string>();
    u32 place = ++(*classCounts)[className];
    if (!device.contains("id")) device["id"] = className + "#" + std::to_string(place);
  }
}

bool IsDeviceSelector(const std::string &selector) {
  std::vector<SelectorTerm> terms;
  return ParseSelector(selector, &terms);
}

bool DeviceMatchesSelector(Device device, const std::string &selector) {
  std::vector<SelectorTerm> terms;
  const DeviceEntry *entry = FindDevice(device);
  return entry && Present(*entry) && ParseSelector(selector, &terms) &&
         DeviceMatches(*entry, terms);
}

std::string DeviceIdOf(Device device) {
  DeviceEntry *entry = FindDevice(device);
  return entry ? entry->id : std::string();
}

bool ParseFixtureStatus(const Json &value, i32 *status) {
  if (value.is_number_integer()) {
    *status = i32(u32(value.get<i64>()));
    return true;
  }
  if (!value.is_string()) return false;
  const std::string text = value.get<std::string>();
  try {
    size_t used = 0;
    unsigned long long parsed = std::stoull(text, &used, 0);
    if (used != text.size() || parsed > 0xFFFFFFFFull) return false;
    *status = i32(u32(parsed));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

void InstallDeviceServices(HostServiceTable &t) {
  t.CreateDeviceList = CreateDeviceList;
  t.FreeDeviceList = FreeDeviceList;
  t.ProbeHardware = ProbeHardware;
  t.ReleaseHardware = ReleaseHardware;
  t.FindDevices = FindDevices;
  t.GetDeviceCount = GetDeviceCount;
  t.GetDeviceAt = GetDeviceAt;
  t.GetDevicePropertyCount = GetDevicePropertyCount;
  t.GetDevicePropertyName = GetDevicePropertyName;
  t.GetDeviceProperty = GetDeviceProperty;
  RegisterResetHook(ResetDevices);
  RegisterPumpHook(NoteAppearances);
  RegisterBootEndHook(NoteOpenLists);
}

}  // namespace emu
