/*
 * Walks the profile record behind g and turns it into "name=value" lines. DumpProfile hands one
 * Lines collector to a dump function per record group, and these push text, numbers, device
 * handles and descriptions through its small writers. Lists stop at the smaller of their count and
 * their array's capacity, while the raw counts are printed apart. Pointers and handles become
 * indexes or device names, so the output does not depend on addresses. g must be set before a dump
 * starts, and the code only reads it.
 */
#include "ProfileDump.h"

#include <cstdio>
#include <cstring>

#include "Emulator.h"

namespace profile_dump {
namespace {

// Stops at the first NUL or after size bytes, whichever comes first, so a field filled to its last
// byte without a NUL is still read within its bounds. The bytes 'A', 0x0A, 'B' come out as A\x0AB,
// which keeps a dumped value on one line.
std::string Escaped(const char *text, size_t size) {
  std::string out;
  for (size_t i = 0; i < size && text[i]; ++i) {
    // Where plain char is signed, a byte such as 0xC3 would be negative: it would reach %02X
    // sign-extended and print as FFFFFFC3. The cast keeps the value within 0..255.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c <= 126) {
      out += char(c);
    } else {
      // An escape takes four characters and a NUL, so eight bytes are enough.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Collects the lines of one dump.
struct Lines {
  // Lines stay in the order of the Put calls, so the order of calls in the dump functions is the
  // order of the output.
  std::vector<std::string> lines;

  void Put(const std::string &name, const std::string &value) {
    lines.push_back(name + "=" + value);
  }
  // Taking the field as an array reference lets the compiler supply its declared size as the read
  // limit. A char pointer does not match this template, which is why descriptions have a writer of
  // their own.
  template <size_t N>
  void Text(const std::string &name, const char (&field)[N]) {
    Put(name, Escaped(field, N));
  }
  // The wide parameter lets flags, counts and signed or unsigned fields share one writer. A flag
  // therefore prints as a number, not as true or false.
  void Number(const std::string &name, long long value) { Put(name, std::to_string(value)); }
  void Node(const std::string &name, Device node) { Put(name, DeviceName(node)); }
  // A description is a pointer without a known array size, so reading is capped at 192 bytes. A
  // null pointer prints as "null", which keeps it apart from an empty text, printed as nothing
  // after the equals sign.
  void Description(const std::string &name, const char *description) {
    Put(name, description ? Escaped(description, 192) : "null");
  }
};

// Indexed("fans", 2) gives "fans[2]", the prefix to which the callers add a field name such as
// ".location".
std::string Indexed(const char *array, u32 i) {
  return std::string(array) + "[" + std::to_string(i) + "]";
}

// Names a sensor by its position in g->sensors, so a pointer held in a kind list can be matched
// with the record lines: a pointer to g->sensors + 3 gives "sensors[3]". The limit is the array's
// capacity, not sensorCount, so a pointer to a slot beyond the counted ones still shows its index.
std::string SensorName(const SensorRecord *record) {
  if (!record) return "null";
  ptrdiff_t index = record - g->sensors;
  if (index < 0 || index >= ptrdiff_t(kMaxSensors)) return "outside";
  return Indexed("sensors", u32(index));
}

// Limits a loop to the array even when the count has run past it: with a capacity of 8, a count of
// 10 gives 8 and a count of 3 gives 3.
u32 InUse(u32 count, u32 capacity) { return count < capacity ? count : capacity; }

// Writes the records first, then the lists that point into them, then the three single sensor
// pointers. A sensor's fields appear once, under its record, and the lists only refer to it by
// name.
void DumpSensors(Lines &out) {
  for (u32 i = 0; i < InUse(g->sensorCount, kMaxSensors); ++i) {
    const SensorRecord &r = g->sensors[i];
    std::string p = Indexed("sensors", i);
    out.Text(p + ".key", r.key);
    out.Text(p + ".valueText", r.valueText);
    out.Text(p + ".failedValueText", r.failedValueText);
    out.Text(p + ".highLimitText", r.highLimitText);
    out.Text(p + ".lowLimitText", r.lowLimitText);
    out.Text(p + ".typeText", r.typeText);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
    out.Number(p + ".failureCode", r.failureCode);
    out.Number(p + ".accounted", r.accounted);
  }
  // One row per kind list, so that all six are written by the same loop. The list member points at
  // the first element of an array of record pointers. The ignored sensors have no name width, and
  // the 0 in their row only fills the member.
  struct Kind {
    const char *name;
    SensorRecord *const *list;
    u32 count;
    u32 width;
  } const kinds[] = {
      {"currentSensors", g->currentSensors, g->currentSensorCount, g->currentSensorNameWidth},
      {"temperatureSensors", g->temperatureSensors, g->temperatureSensorCount,
       g->temperatureSensorNameWidth},
      {"voltageSensors", g->voltageSensors, g->voltageSensorCount, g->voltageSensorNameWidth},
      {"miscSensors", g->miscSensors, g->miscSensorCount, g->miscSensorNameWidth},
      {"powerSensors", g->powerSensors, g->powerSensorCount, g->powerSensorNameWidth},
      {"ignoredSensors", g->ignoredSensors, g->ignoredSensorCount, 0},
  };
  for (const Kind &k : kinds) {
    std::string names;
    // Each list is joined with commas and no spaces, in list order, as in "sensors[0],sensors[3]".
    // The bound here is the capacity of a kind list, which is separate from that of the record
    // array.
    for (u32 i = 0; i < InUse(k.count, kMaxSensorsPerKind); ++i)
      names += (i ? "," : "") + SensorName(k.list[i]);
    // An empty list still gets its line, with nothing after the equals sign, so a table has to
    // expect a line for every kind.
    out.Put(k.name, names);
    // The row is recognised by its array address, not by its name. The ignored list gets no
    // NameWidth line, since its 0 does not come from g.
    if (k.list != g->ignoredSensors) out.Number(std::string(k.name) + "NameWidth", k.width);
  }
  // These three are single pointers, so an unset one prints as "null" where an empty list prints
  // nothing.
  out.Put("alsSensor", SensorName(g->alsSensor));
  out.Put("motionSensor", SensorName(g->motionSensor));
  out.Put("lidSensor", SensorName(g->lidSensor));
}

// The prefix p carries the record's index, so each line can be understood alone, and inserting a
// fan shifts the names of all later ones.
void DumpFans(Lines &out) {
  for (u32 i = 0; i < InUse(g->fanCount, kMaxFans); ++i) {
    const FanRecord &r = g->fans[i];
    std::string p = Indexed("fans", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".speedText", r.speedText);
    out.Text(p + ".minSpeedText", r.minSpeedText);
    out.Text(p + ".maxSpeedText", r.maxSpeedText);
    out.Text(p + ".failedValueText", r.failedValueText);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
    out.Number(p + ".failureCode", r.failureCode);
    out.Number(p + ".accounted", r.accounted);
  }
}

// Hard and optical drives share one record type, so the caller passes the array with its name,
// count and capacity. The name becomes the line prefix, and a field added here shows up for both
// kinds of drive.
void DumpDrives(Lines &out, const char *array, const DriveRecord *drives, u32 count, u32 capacity) {
  for (u32 i = 0; i < InUse(count, capacity); ++i) {
    const DriveRecord &r = drives[i];
    std::string p = Indexed(array, i);
    // This is the slot stored in the record. It is independent of the index in the prefix, which
    // is only the position in the array.
    out.Number(p + ".slotIndex", r.slotIndex);
    out.Text(p + ".location", r.location);
    out.Text(p + ".mediumType", r.mediumType);
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".model", r.model);
    out.Text(p + ".serialNumber", r.serialNumber);
    out.Text(p + ".firmwareVersion", r.firmwareVersion);
    out.Text(p + ".size", r.size);
    out.Text(p + ".capacity", r.capacity);
    out.Text(p + ".speed", r.speed);
    out.Text(p + ".smartStatus", r.smartStatus);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Number(p + ".behindSas", r.behindSas);
    out.Number(p + ".raidMember", r.raidMember);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
    out.Number(p + ".supportedDeviceRead", r.supportedDeviceRead);
    out.Number(p + ".supportedDevice", r.supportedDevice);
    out.Number(p + ".compoundFlag", r.compoundFlag);
  }
}

// The speed, core and cache values in the record are texts, so they are compared as stored, units
// and spacing included. The numeric speeds and core counts are machine-wide and come from
// DumpMachineValues.
void DumpProcessors(Lines &out) {
  for (u32 i = 0; i < InUse(g->processorCount, kMaxProcessors); ++i) {
    const ProcessorRecord &r = g->processors[i];
    std::string p = Indexed("processors", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".family", r.family);
    out.Text(p + ".model", r.model);
    out.Text(p + ".speed", r.speed);
    out.Text(p + ".adjustedSpeed", r.adjustedSpeed);
    out.Text(p + ".adjustedMaxSpeed", r.adjustedMaxSpeed);
    out.Text(p + ".cores", r.cores);
    out.Text(p + ".totalL2", r.totalL2);
    out.Text(p + ".l2Cache", r.l2Cache);
    out.Text(p + ".l3Cache", r.l3Cache);
    out.Text(p + ".signature", r.signature);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
  }
}

// The present flag is written as a value and does not filter, so a counted slot without a module
// keeps its lines and the later indexes do not move.
void DumpMemory(Lines &out) {
  for (u32 i = 0; i < InUse(g->memoryModuleCount, kMaxMemoryModules); ++i) {
    const MemoryModuleRecord &r = g->memoryModules[i];
    std::string p = Indexed("memoryModules", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".type", r.type);
    // The vendor and vendorName fields are separate texts and both are written, so a change in
    // only one of them shows.
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".vendorName", r.vendorName);
    out.Text(p + ".serialNumber", r.serialNumber);
    out.Text(p + ".speed", r.speed);
    out.Text(p + ".ratedSpeed", r.ratedSpeed);
    out.Text(p + ".size", r.size);
    out.Text(p + ".mappedSize", r.mappedSize);
    out.Number(p + ".ecc", r.ecc);
    out.Number(p + ".present", r.present);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
  }
}

void DumpGpus(Lines &out) {
  for (u32 i = 0; i < InUse(g->gpuCount, kMaxGpus); ++i) {
    const GpuRecord &r = g->gpus[i];
    std::string p = Indexed("gpus", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".chipCode", r.chipCode);
    out.Text(p + ".serialNumber", r.serialNumber);
    out.Text(p + ".firmware", r.firmware);
    out.Text(p + ".vramText", r.vramText);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
  }
}

// Display records are written without description, hwListId or testStatus lines, unlike the
// processor, memory and graphics records.
void DumpDisplays(Lines &out) {
  for (u32 i = 0; i < InUse(g->displayCount, kMaxDisplays); ++i) {
    const DisplayRecord &r = g->displays[i];
    std::string p = Indexed("displays", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".model", r.model);
    out.Text(p + ".year", r.year);
    out.Text(p + ".week", r.week);
    out.Text(p + ".serialNumber", r.serialNumber);
    out.Text(p + ".clamshellText", r.clamshellText);
    out.Number(p + ".clamshellClosed", r.clamshellClosed);
    out.Text(p + ".edidChecksum", r.edidChecksum);
    out.Text(p + ".portFirmware", r.portFirmware);
    out.Node(p + ".node", r.node);
  }
}

// Writes five independent lists one after another, each with its own count and capacity. A list
// with a count of 0 leaves no line here; only its count line from DumpMachineValues shows that it
// is empty.
void DumpPortsAndInput(Lines &out) {
  for (u32 i = 0; i < InUse(g->ethernetCount, kMaxEthernetControllers); ++i) {
    const EthernetRecord &r = g->ethernetControllers[i];
    std::string p = Indexed("ethernetControllers", i);
    out.Text(p + ".location", r.location);
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".model", r.model);
    out.Text(p + ".hardwareAddress", r.hardwareAddress);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".testStatus", r.testStatus);
  }
  for (u32 i = 0; i < InUse(g->usbPortCount, kMaxUsbPorts); ++i) {
    const UsbPortRecord &r = g->usbPorts[i];
    std::string p = Indexed("usbPorts", i);
    out.Text(p + ".location", r.location);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Node(p + ".node", r.node);
    out.Number(p + ".mouseConnected", r.mouseConnected);
  }
  for (u32 i = 0; i < InUse(g->serialBusPortCount, kMaxSerialBusPorts); ++i) {
    const SerialBusPortRecord &r = g->serialBusPorts[i];
    std::string p = Indexed("serialBusPorts", i);
    out.Text(p + ".location", r.location);
    out.Description(p + ".description", r.description);
    out.Number(p + ".hwListId", r.hwListId);
    out.Number(p + ".maxSpeed", r.maxSpeed);
    out.Node(p + ".node", r.node);
  }
  for (u32 i = 0; i < InUse(g->pointerDeviceCount, kMaxPointerDevices); ++i) {
    const PointerDeviceRecord &r = g->pointerDevices[i];
    std::string p = Indexed("pointerDevices", i);
    out.Text(p + ".type", r.type);
    out.Text(p + ".vendor", r.vendor);
    out.Text(p + ".model", r.model);
    out.Text(p + ".firmwareVersion", r.firmwareVersion);
    out.Text(p + ".version", r.version);
    out.Node(p + ".node", r.node);
  }
  for (u32 i = 0; i < InUse(g->keyboardCount, kMaxKeyboards); ++i) {
    const KeyboardRecord &r = g->keyboards[i];
    std::string p = Indexed("keyboards", i);
    out.Text(p + ".firmwareVersion", r.firmwareVersion);
    out.Text(p + ".backlitText", r.backlitText);
    out.Text(p + ".builtInText", r.builtInText);
    out.Text(p + ".layout", r.layout);
    out.Text(p + ".language", r.language);
    out.Text(p + ".countryCode", r.countryCode);
    out.Text(p + ".productId", r.productId);
    out.Text(p + ".type", r.type);
    out.Node(p + ".node", r.node);
  }
}

// These records exist once in g, so they have no index and their fields are written even when
// present is 0. Values left in an absent record are therefore visible in the dump.
void DumpSingleRecords(Lines &out) {
  const SdCardReaderRecord &sd = g->sdCardReader;
  out.Number("sdCardReader.present", sd.present);
  out.Text("sdCardReader.vendor", sd.vendor);
  out.Text("sdCardReader.model", sd.model);
  out.Text("sdCardReader.location", sd.location);
  out.Text("sdCardReader.firmwareVersion", sd.firmwareVersion);
  out.Text("sdCardReader.usbSerialNumber", sd.usbSerialNumber);
  out.Text("sdCardReader.type", sd.type);
  // The reader's node is a member of g, not of the record, hence the name without a dot.
  out.Node("sdCardReaderNode", g->sdCardReaderNode);
  const ChipsetRecord &c = g->chipset;
  out.Number("chipset.present", c.present);
  out.Text("chipset.vendorId", c.vendorId);
  out.Text("chipset.location", c.location);
  out.Text("chipset.revisionId", c.revisionId);
  out.Text("chipset.name", c.name);
  out.Text("chipset.gpuVendorId", c.gpuVendorId);
  out.Node("chipset.node", c.node);
}

// The counts are written as stored, without the limit that InUse applies. A count of 10 for an
// array of 8 shows as 10 here, while the record lines end at index 7.
void DumpMachineValues(Lines &out) {
  out.Number("processorCount", g->processorCount);
  out.Number("memoryModuleCount", g->memoryModuleCount);
  out.Number("gpuCount", g->gpuCount);
  out.Number("displayCount", g->displayCount);
  out.Number("hardDriveCount", g->hardDriveCount);
  out.Number("opticalDriveCount", g->opticalDriveCount);
  out.Number("sensorCount", g->sensorCount);
  out.Number("fanCount", g->fanCount);
  out.Number("usbPortCount", g->usbPortCount);
  out.Number("serialBusPortCount", g->serialBusPortCount);
  out.Number("pointerDeviceCount", g->pointerDeviceCount);
  out.Number("ethernetCount", g->ethernetCount);
  out.Number("keyboardCount", g->keyboardCount);
  out.Node("batteryNode", g->batteryNode);
  out.Node("adapterNode", g->adapterNode);
  out.Text("systemSerialNumber", g->systemSerialNumber);
  out.Text("batterySerialNumber", g->batterySerialNumber);
  out.Text("logicBoardSerial", g->logicBoardSerial);
  out.Text("logicBoardConfigCode", g->logicBoardConfigCode);
  out.Text("bootRomVersion", g->bootRomVersion);
  out.Text("bootRomMajor", g->bootRomMajor);
  out.Text("bootRomMinor", g->bootRomMinor);
  out.Text("bootRomShortVersion", g->bootRomShortVersion);
  out.Number("developmentRom", g->developmentRom);
  out.Text("hcuVersion", g->hcuVersion);
  out.Text("processorVendor", g->processorVendor);
  out.Number("cpuModel", g->cpuModel);
  out.Number("cpuType", g->cpuType);
  out.Number("logicalCores", g->logicalCores);
  out.Number("coresPerProcessor", g->coresPerProcessor);
  out.Number("maxSpeedMHz", g->maxSpeedMHz);
  out.Number("processorSpeedMHz", g->processorSpeedMHz);
  out.Text("processorBrandString", g->processorBrandString);
  out.Number("totalMemoryMB", g->totalMemoryMB);
  out.Number("hasThunderbolt", g->hasThunderbolt);
  out.Number("thunderboltIsEdu", g->thunderboltIsEdu);
  out.Number("hasBluetooth", g->hasBluetooth);
  out.Text("bluetoothVersion", g->bluetoothVersion);
  out.Number("hasWireless", g->hasWireless);
  out.Number("hasCamera", g->hasCamera);
  out.Number("hasTrackpad", g->hasTrackpad);
  out.Number("mouseCount", g->mouseCount);
  out.Number("backlitKeyboardCount", g->backlitKeyboardCount);
  out.Number("allDrivesSas", g->allDrivesSas);
  out.Number("driveRaidState", g->driveRaidState);
  out.Number("audioVolume", g->audioVolume);
}

}  // namespace

// The one place a dump turns a handle into a name: the fixture's device id.
std::string DeviceName(Device node) {
  // Handle 0 is settled before the emulator is asked. A handle for which the emulator gives an
  // empty id keeps its number, so 17 becomes "handle17" and two unknown handles stay distinct.
  if (node == 0) return "none";
  std::string id = emu::DeviceIdOf(node);
  return id.empty() ? "handle" + std::to_string(node) : id;
}

// The order of these calls is part of the result, because the lines are returned unsorted. Moving
// a call, or a line within one of the functions, changes the position of lines in a table that
// lists the whole dump.
std::vector<std::string> DumpProfile() {
  Lines out;
  DumpMachineValues(out);
  DumpProcessors(out);
  DumpMemory(out);
  DumpGpus(out);
  DumpDisplays(out);
  DumpDrives(out, "hardDrives", g->hardDrives, g->hardDriveCount, kMaxHardDrives);
  DumpDrives(out, "opticalDrives", g->opticalDrives, g->opticalDriveCount, kMaxOpticalDrives);
  DumpSensors(out);
  DumpFans(out);
  DumpPortsAndInput(out);
  DumpSingleRecords(out);
  return out.lines;
}

}  // namespace profile_dump
