// Host environment values, the system configuration store and NVRAM.
//
// Environment values come from the fixture at every boot; NVRAM variables come
// from the fixture at the first boot and keep what the tool wrote across the
// later boots of a run. A value written {"status": ...} is one whose reads
// fail with that status until the tool sets it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "Emulator.h"

namespace emu {
namespace {

// Types GetSystemConfigValue reports.
enum : u32 { kConfigText = 1, kConfigData = 2, kConfigNumber = 3 };

// A text is held without a terminator here; GetSystemConfigValue adds one when the caller's buffer
// has room.
struct ConfigValue {
  std::vector<u8> bytes;
  u32 type = kConfigText;
};

struct NvramValue {
  u32 attributes = 0;
  std::vector<u8> bytes;
};

using NvramKey = std::pair<std::string, std::string>;  // (namespace GUID text, name)

// Text values keep their closing NUL in the stored bytes, which is how GetEnvironmentValue tells a
// text from data. A name is in this map or in sEnvironmentFailures, not in both: loading picks
// one, and a successful set removes the failure.
std::map<std::string, std::vector<u8>> sEnvironment;
std::map<std::string, i32> sEnvironmentFailures;  // name to the status its reads answer
// Keyed by store number and name, so the same name can hold different values in two stores.
std::map<std::pair<u32, std::string>, ConfigValue> sConfig;
// Left alone by a reset with keepPersistent, unlike the three maps above, which every reset
// rebuilds from the fixture.
std::map<NvramKey, NvramValue> sNvram;

// The map is built on the first call, so a packer can be registered during static initialisation,
// whatever order the source files are initialised in.
std::map<std::string, EnvironmentPacker> &Packers() {
  static std::map<std::string, EnvironmentPacker> packers;
  return packers;
}

[[noreturn]] void FixtureError(const std::string &what) {
  throw std::runtime_error("machine " + State().machine.dir.string() + ": " + what);
}

std::string HexText(const u8 *data, u64 size) {
  std::string text;
  char two[3];
  for (u64 i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02X", data[i]);
    text += two;
  }
  return text;
}

std::vector<u8> TextBytes(const std::string &text, bool terminated) {
  std::vector<u8> bytes(text.begin(), text.end());
  if (terminated) bytes.push_back(0);
  return bytes;
}

// Journal fields for stored bytes: always the hex, and the text when it reads as one.
Json ValueFields(const u8 *data, u64 size) {
  Json fields = {{"size", size}, {"hex", HexText(data, size)}};
  // One closing NUL is left out of the printable test and of the text. The bytes 48 69 00 give
  // size 3, hex "486900" and text "Hi"; a NUL further in makes the value unprintable, and only the
  // hex is written.
  u64 length = size && data[size - 1] == 0 ? size - 1 : size;
  bool printable = true;
  for (u64 i = 0; i < length; ++i)
    if (data[i] < 0x20 || data[i] > 0x7E) printable = false;
  if (printable) fields["text"] = std::string(reinterpret_cast<const char *>(data), length);
  return fields;
}

// The upper-case form is the NVRAM key. Fixture GUIDs pass through here by way of ParseGuidText,
// so a lower-case GUID in machine.json matches the binary one the tool passes. The text is 36
// characters and a NUL.
std::string GuidText(const Guid &g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1,
                g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

// Fixture GUIDs are written in the usual 8-4-4-4-12 form, any case.
bool ParseGuidText(const std::string &text, std::string *canonical) {
  unsigned d1, d2, d3, b[8];
  // Catches anything after the last digit pair: a twelfth conversion would make the count differ
  // from 11 and the text is refused.
  char tail;
  if (text.size() != 36 ||
      std::sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%c", &d1, &d2, &d3, &b[0],
                  &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &tail) != 11)
    return false;
  Guid g{d1, u16(d2), u16(d3), {}};
  for (int i = 0; i < 8; ++i) g.data4[i] = u8(b[i]);
  *canonical = GuidText(g);
  return true;
}

// A fixture value for the config store or NVRAM: a text, {"hex": ...}, or a number.
bool FixtureBytes(const Json &value, std::vector<u8> *bytes, u32 *type) {
  if (value.is_string()) {
    *bytes = TextBytes(value.get<std::string>(), false);
    *type = kConfigText;
    return true;
  }
  // Numbers outside 0 to 0xFFFFFFFF fall through to the refusal at the end. Accepted ones become
  // four bytes in the host's byte order, so 258 is stored as 02 01 00 00 on a little-endian host.
  if (value.is_number_integer() && value.get<i64>() >= 0 && value.get<i64>() <= 0xFFFFFFFF) {
    u32 number = value.get<u32>();
    bytes->assign(4, 0);
    std::memcpy(bytes->data(), &number, 4);
    *type = kConfigNumber;
    return true;
  }
  if (value.is_object() && value.size() == 1 && value.contains("hex") && value["hex"].is_string()) {
    *type = kConfigData;
    return HexBytes(value["hex"].get<std::string>(), bytes);
  }
  return false;
}

// Both maps are cleared first, so what the tool set in one boot is gone in the next.
void LoadEnvironment(const Json &fixture) {
  sEnvironment.clear();
  sEnvironmentFailures.clear();
  const Json &values = fixture.value("environment", Json::object());
  if (!values.is_object()) FixtureError("\"environment\" must be an object");
  for (const auto &[name, value] : values.items()) {
    std::vector<u8> bytes;
    u32 type;
    // Only an object whose single field is "status" marks a failing read; with more fields it goes
    // on to the hex and packer branches below.
    if (value.is_object() && value.size() == 1 && value.contains("status")) {
      i32 status = 0;
      // Zero is refused because a read would then report success without having filled the buffer.
      if (!ParseFixtureStatus(value["status"], &status) || status == 0)
        FixtureError("environment \"" + name + "\": \"status\" must be a non-zero status");
      sEnvironmentFailures[name] = status;
      continue;
    }
    if (value.is_string()) {
      bytes = TextBytes(value.get<std::string>(), true);
    } else if (value.is_object() && value.contains("hex")) {
      if (!FixtureBytes(value, &bytes, &type))
        FixtureError("environment \"" + name + "\": bad hex");
    } else if (value.is_object()) {
      // The packer is chosen by the value's name, not by its fields, so it has to be registered
      // before the reset hook runs.
      auto packer = Packers().find(name);
      if (packer == Packers().end())
        FixtureError("environment \"" + name + "\": no packer knows these fields");
      bytes = packer->second(value);
    } else {
      FixtureError("environment \"" + name + "\" must be a text or an object");
    }
    sEnvironment[name] = std::move(bytes);
  }
  // The machine's identity and boot volume are always there.
  auto fallback = [](const std::string &name, const std::string &text) {
    // The fixture wins, even when it only gives a failing status for the name. Without a "model"
    // the fallback stores an empty text, a single NUL, so the read succeeds instead of answering
    // not found.
    if (!sEnvironment.count(name) && !sEnvironmentFailures.count(name))
      sEnvironment[name] = TextBytes(text, true);
  };
  fallback("system-model", fixture.value("model", ""));
  fallback("system-id", fixture.value("boardId", ""));
  fallback("boot-path", "/Volumes/Boot/");
}

void LoadSystemConfig(const Json &fixture) {
  sConfig.clear();
  const Json &stores = fixture.value("systemConfig", Json::object());
  if (!stores.is_object()) FixtureError("\"systemConfig\" must be an object of stores");
  for (const auto &[storeText, values] : stores.items()) {
    char *end = nullptr;
    unsigned long store = std::strtoul(storeText.c_str(), &end, 10);
    // The conversion stops at the first character that is no digit, so "12a" leaves end on the "a"
    // and is refused.
    if (storeText.empty() || *end || !values.is_object())
      FixtureError("systemConfig store \"" + storeText + "\" must be a number naming an object");
    for (const auto &[name, value] : values.items()) {
      ConfigValue config;
      if (!FixtureBytes(value, &config.bytes, &config.type))
        FixtureError("systemConfig \"" + name + "\": a text, a number or {\"hex\": ...}");
      sConfig[{u32(store), name}] = std::move(config);
    }
  }
}

void LoadNvram(const Json &fixture) {
  sNvram.clear();
  const Json &variables = fixture.value("nvram", Json::array());
  if (!variables.is_array()) FixtureError("\"nvram\" must be a list");
  for (const auto &variable : variables) {
    std::string guid;
    // A missing field reads as null and fails the string test. The order matters: the constant
    // object may be indexed by a key only once that key is known to exist.
    if (!variable.is_object() || !variable.value("guid", Json()).is_string() ||
        !ParseGuidText(variable["guid"].get<std::string>(), &guid) ||
        !variable.value("name", Json()).is_string())
      FixtureError("each nvram variable needs a \"guid\" (8-4-4-4-12) and a \"name\"");
    NvramValue value;
    value.attributes = variable.value("attributes", 7u);
    u32 type;
    // "hex" wins when both are given. With neither, the value is null and FixtureBytes refuses it.
    Json data =
        variable.contains("hex") ? Json{{"hex", variable["hex"]}} : variable.value("text", Json());
    if (!FixtureBytes(data, &value.bytes, &type) || type == kConfigNumber)
      FixtureError("nvram \"" + variable["name"].get<std::string>() +
                   "\" needs a \"text\" or a \"hex\" value");
    sNvram[{guid, variable["name"].get<std::string>()}] = std::move(value);
  }
}

void ResetEnvironment(bool keepPersistent) {
  const Json &fixture = State().machine.fixture;
  LoadEnvironment(fixture);
  LoadSystemConfig(fixture);
  // NVRAM is read from the fixture on the first boot only; reloading it later would undo what the
  // tool wrote before the restart.
  if (!keepPersistent) LoadNvram(fixture);
}

// ---- Services --------------------------------------------------------------

i32 GetEnvironmentValue(const char *name, void *buffer, u32 size) {
  if (!name) return i32(kStatusNotFound);
  auto failing = sEnvironmentFailures.find(name);
  // Checked before the size, so even a call that only asks whether the value exists gets the
  // scripted status.
  if (failing != sEnvironmentFailures.end()) return failing->second;
  auto found = sEnvironment.find(name);
  if (found == sEnvironment.end()) return i32(kStatusNotFound);
  // Size 0 works as an existence test and needs no buffer.
  if (!size) return 0;
  if (!buffer) return kStatusInvalidParameter;
  const std::vector<u8> &bytes = found->second;
  bool text = !bytes.empty() && bytes.back() == 0;
  size_t count = bytes.size() < size ? bytes.size() : size;
  std::memcpy(buffer, bytes.data(), count);
  // A text that does not fit is cut but stays terminated, and the call still answers 0. "Velto"
  // takes 6 bytes with its NUL; with room for 4 the copy is "Velt", and this line turns it into
  // "Vel".
  if (text && bytes.size() > size) static_cast<u8 *>(buffer)[size - 1] = 0;
  return 0;
}

// "use-override-file" names a file in the host's own override folder: only a
// bare file name is taken, so the value cannot lead anywhere else.
bool IsBareFileName(const u8 *bytes, u32 size) {
  std::string name(reinterpret_cast<const char *>(bytes), size);
  // Only the part before the first NUL is judged, so a terminated and an unterminated name are
  // treated alike.
  name = name.substr(0, name.find('\0'));
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

i32 SetEnvironmentValue(const char *name, const void *data, u32 size) {
  if (!name || (size && !data)) return kStatusInvalidParameter;
  const u8 *bytes = static_cast<const u8 *>(data);
  // A refused value is journaled but not stored, so an earlier one stays in force.
  if (std::string(name) == "use-override-file" && !IsBareFileName(bytes, size)) {
    Json fields = ValueFields(bytes, size);
    fields["name"] = name;
    fields["refused"] = true;
    JournalEvent("environment", fields);
    return kStatusInvalidParameter;
  }
  // The bytes are kept exactly as given, with no terminator added. Size 0 stores an empty value
  // and does not remove the name.
  sEnvironment[name].assign(bytes, bytes + size);
  sEnvironmentFailures.erase(name);
  Json fields = ValueFields(bytes, size);
  fields["name"] = name;
  JournalEvent("environment", fields);
  return 0;
}

i32 GetSystemConfigValue(u32 store, const char *name, void *buffer, u32 *size, u32 *type) {
  if (!name || !size) return kStatusInvalidParameter;
  auto found = sConfig.find({store, name});
  if (found == sConfig.end()) return i32(kStatusNotFound);
  const ConfigValue &value = found->second;
  u32 length = u32(value.bytes.size());
  // The needed length goes back through size, so a caller can pass 0 and no buffer first, then
  // call again with enough room. This is why the buffer is checked only afterwards.
  if (*size < length) {
    *size = length;
    return i32(kStatusBufferTooSmall);
  }
  if (length && !buffer) return kStatusInvalidParameter;
  if (length) std::memcpy(buffer, value.bytes.data(), length);
  // A text is handed over without its terminator; one follows when there is room.
  if (value.type == kConfigText && *size > length) static_cast<u8 *>(buffer)[length] = 0;
  *size = length;
  if (type) *type = value.type;
  return 0;
}

i32 GetNvramVariable(const char *name, const Guid *space, u32 *attributes, u64 *size, void *data) {
  if (!name || !space || !size) return kStatusInvalidParameter;
  auto found = sNvram.find({GuidText(*space), name});
  if (found == sNvram.end()) return i32(kStatusNotFound);
  const NvramValue &value = found->second;
  // The same two-step size query as in GetSystemConfigValue; attributes are written only when the
  // value itself is delivered.
  if (*size < value.bytes.size()) {
    *size = value.bytes.size();
    return i32(kStatusBufferTooSmall);
  }
  if (!value.bytes.empty() && !data) return kStatusInvalidParameter;
  if (!value.bytes.empty()) std::memcpy(data, value.bytes.data(), value.bytes.size());
  *size = value.bytes.size();
  if (attributes) *attributes = value.attributes;
  return 0;
}

// Size 0 deletes the variable.
i32 SetNvramVariable(const char *name, const Guid *space, u32 attributes, u64 size,
                     const void *data) {
  if (!name || !space || (size && !data)) return kStatusInvalidParameter;
  NvramKey key{GuidText(*space), name};
  Json fields = {{"guid", key.first}, {"name", key.second}, {"attributes", attributes}};
  if (!size) {
    // The deletion is journaled even when there was nothing to delete, then with the not-found
    // status the tool receives.
    bool existed = sNvram.erase(key) > 0;
    fields["deleted"] = true;
    if (!existed) fields["status"] = kStatusNotFound;
    JournalEvent("nvram", fields);
    return existed ? 0 : i32(kStatusNotFound);
  }
  const u8 *bytes = static_cast<const u8 *>(data);
  // Replaces the attributes together with the bytes; nothing is merged with or appended to an
  // earlier value.
  sNvram[key] = NvramValue{attributes, std::vector<u8>(bytes, bytes + size)};
  fields.update(ValueFields(bytes, size));
  JournalEvent("nvram", fields);
  return 0;
}

}  // namespace

bool HexBytes(const std::string &hex, std::vector<u8> *out) {
  out->clear();
  if (hex.size() % 2) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned byte;
    // Both characters are tested because sscanf alone would skip a leading space or accept a
    // single digit. On a bad pair, out keeps the bytes decoded before it, so callers must go by
    // the result.
    if (!std::isxdigit(u8(hex[i])) || !std::isxdigit(u8(hex[i + 1])) ||
        std::sscanf(hex.c_str() + i, "%2x", &byte) != 1)
      return false;
    out->push_back(u8(byte));
  }
  return true;
}

void RegisterEnvironmentPacker(const char *name, EnvironmentPacker packer) {
  Packers()[name] = packer;
}

// A name whose reads are scripted to fail counts as missing here. Passing null for out only tests
// for presence.
bool GetEnvironmentBytes(const std::string &name, std::vector<u8> *out) {
  auto found = sEnvironment.find(name);
  if (found == sEnvironment.end()) return false;
  if (out) *out = found->second;
  return true;
}

void InstallEnvironmentServices(HostServiceTable &t) {
  t.GetEnvironmentValue = GetEnvironmentValue;
  t.SetEnvironmentValue = SetEnvironmentValue;
  t.GetSystemConfigValue = GetSystemConfigValue;
  t.GetNvramVariable = GetNvramVariable;
  t.SetNvramVariable = SetNvramVariable;
  // The maps are empty until this hook first runs, since installing the slots loads nothing.
  RegisterResetHook(ResetEnvironment);
}

}  // namespace emu
