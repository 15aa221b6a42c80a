// Reading machine.json, and laying a machine over the machine it names as its
// "base" (a sibling folder, itself read the same way).
//
// The derived file's keys replace the base's, except that "name" is never
// inherited, "environment" and "systemConfig" merge by value name (null
// removes a name), and an object under "devices" edits the base's device list
// by device id. Folders an inherited key names stay those of the base.
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "Emulator.h"

namespace emu {
namespace {

[[noreturn]] void MachineError(const fs::path &dir, const std::string &what) {
  throw std::runtime_error("machine " + dir.string() + ": " + what);
}

Json ReadFixtureFile(const fs::path &dir) {
  std::ifstream in(dir / "machine.json");
  if (!in) MachineError(dir, "cannot read machine.json");
  try {
    return Json::parse(in);
  } catch (const Json::parse_error &error) {
    MachineError(dir, std::string("machine.json is not valid JSON: ") + error.what());
  }
}

// Folder paths of the base are made absolute, so they still lead to the base's folders.
void KeepBaseFolders(Json *base, const fs::path &baseDir) {
  fs::path root = fs::absolute(baseDir).lexically_normal();
  if (base->value("bootServer", Json()).is_string())
    (*base)["bootServer"] = (root / (*base)["bootServer"].get<std::string>()).string();
  if (!base->value("volumes", Json()).is_array()) return;
  for (Json &disk : (*base)["volumes"])
    if (disk.is_object() && disk.value("folder", Json()).is_string())
      disk["folder"] = (root / disk["folder"].get<std::string>()).string();
}

// Values by name; a null value removes the name.
void MergeValues(Json *into, const Json &values, const fs::path &dir, const std::string &where) {
  if (!values.is_object()) MachineError(dir, where + ": must be an object");
  if (!into->is_object()) *into = Json::object();
  for (const auto &[name, value] : values.items()) {
    if (value.is_null())
      into->erase(name);
    else
      (*into)[name] = value;
  }
}

void MergeStores(Json *into, const Json &stores, const fs::path &dir) {
  if (!stores.is_object()) MachineError(dir, "systemConfig: must be an object of stores");
  if (!into->is_object()) *into = Json::object();
  for (const auto &[store, values] : stores.items())
    MergeValues(&(*into)[store], values, dir, "systemConfig." + store);
}

size_t DeviceIndex(const Json &devices, const Json &id, const fs::path &dir,
                   const std::string &where) {
  if (!id.is_string()) MachineError(dir, where + ": a device id is a text");
  for (size_t i = 0; i < devices.size(); ++i)
    if (devices[i].is_object() && devices[i].value("id", Json()) == id) return i;
  MachineError(dir, where + ": the base has no device \"" + id.get<std::string>() + "\"");
}

// {"remove": [id, ...], "change": {id: {property: value or null}}, "add": [device, ...]},
// applied in that order; added devices go at the end.
void EditDevices(Json *devices, const Json &edits, const fs::path &dir) {
  if (!devices->is_array()) *devices = Json::array();
  std::map<std::string, u32> classCounts;
  FillDeviceIds(devices, &classCounts);
  for (const auto &[key, value] : edits.items())
    if (key != "remove" && key != "change" && key != "add")
      MachineError(dir, "devices: unknown edit \"" + key + "\" (remove, change, add)");
  const Json &removals = edits.value("remove", Json::array());
  if (!removals.is_array()) MachineError(dir, "devices.remove: must be a list of device ids");
  for (size_t i = 0; i < removals.size(); ++i) {
    std::string where = "devices.remove[" + std::to_string(i) + "]";
    devices->erase(DeviceIndex(*devices, removals[i], dir, where));
  }
  const Json &changes = edits.value("change", Json::object());
  if (!changes.is_object()) MachineError(dir, "devices.change: must be an object by device id");
  for (const auto &[id, properties] : changes.items()) {
    std::string where = "devices.change." + id;
    Json &device = (*devices)[DeviceIndex(*devices, id, dir, where)];
    if (!device.contains("properties")) device["properties"] = Json::object();
    MergeValues(&device["properties"], properties, dir, where);
  }
  Json additions = edits.value("add", Json::array());
  if (!additions.is_array()) MachineError(dir, "devices.add: must be a list of devices");
  FillDeviceIds(&additions, &classCounts);
  for (const Json &device : additions) devices->push_back(device);
}

Json Overlay(Json base, const Json &fixture, const fs::path &dir) {
  base.erase("name");
  for (const auto &[key, value] : fixture.items()) {
    if (key == "base") continue;
    if (key == "environment")
      MergeValues(&base[key], value, dir, "environment");
    else if (key == "systemConfig")
      MergeStores(&base[key], value, dir);
    else if (key == "devices" && value.is_object())
      EditDevices(&base[key], value, dir);
    else
      base[key] = value;
  }
  return base;
}

// chain: the folders read so far on the way down, to refuse a loop.
Json ReadResolved(const fs::path &dir, std::vector<fs::path> *chain) {
  fs::path self = fs::absolute(dir).lexically_normal();
  if (self.filename().empty()) self = self.parent_path();
  for (const fs::path &seen : *chain)
    if (seen == self) MachineError(dir, "\"base\": the bases lead back to this machine");
  chain->push_back(self);
  Json fixture = ReadFixtureFile(dir);
  if (!fixture.is_object() || !fixture.contains("base")) return fixture;
  const Json &name = fixture["base"];
  if (!name.is_string() || name.get<std::string>().empty() || name == "." || name == ".." ||
      name.get<std::string>().find_first_of("/\\") != std::string::npos)
    MachineError(dir, "\"base\" must name a machine folder beside this one");
  fs::path baseDir = self.parent_path() / name.get<std::string>();
  Json base = ReadResolved(baseDir, chain);
  if (!base.is_object()) MachineError(baseDir, "machine.json must hold an object");
  KeepBaseFolders(&base, baseDir);
  return Overlay(std::move(base), fixture, dir);
}

}  // namespace

Json ReadMachineFixture(const fs::path &dir) {
  std::vector<fs::path> chain;
  return ReadResolved(dir, &chain);
}

}  // namespace emu
