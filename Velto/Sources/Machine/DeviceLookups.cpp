// Device lookups over the hardware profile.
#include "DeviceLookups.h"

#include "BatteryValues.h"
#include "HardwareDescriptionList.h"
#include "ModelTables.h"
#include "TruthValues.h"

namespace {

// Indices of the hardware-description list the expected sensor and fan
// tables name in their conditions.
enum : i32 {
  // These are positions in g->hwList, not free identifiers. Inserting or removing an entry in that
  // list moves the ones after it, and the numbers here must move with them.
  kHwVideoController = 5,
  kHwModel = 6,
  kHwChipG94 = 7,
  kHwChipG96 = 8,
  kHwChipM98 = 9,
  kHwProcessor = 22,
  kHwProcessor1 = 23,
  kHwFirstSlotSet = 35,   // "DIMM 1" to "DIMM 8", found by the lookup
  // The first set covers 35 to 42 and this one 43 to 50. Both must keep the same slot order,
  // because ShiftEccSlots moves an entry by the fixed distance of 8.
  kHwSecondSlotSet = 43,  // the same slot names again, for ECC modules
  kHwSlotSetSize = 8,
  kHwLocation = 65,
  kHwLocationPrefix = 66,
  kHwMemory = 90,
};

u8 Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

u8 BeginsWith(const char *text, const char *prefix, u64 length) {
  return gCoreFunction->CompareStringsN(text, prefix, length) == 0;
}

// Compares addresses, not keys, so two records with the same key stay distinct.
u8 ListHolds(SensorRecord *const *list, u32 count, const SensorRecord *record) {
  for (u32 i = 0; i < count; ++i)
    if (list[i] == record) return 1;
  return 0;
}

template <typename Record>
void AttachDescriptions(Record *records, u32 count, u32 capacity) {
  // The count is held to the array's size so that a larger count cannot lead the loop past the
  // last record.
  if (count > capacity) count = capacity;
  for (u32 i = 0; i < count; ++i)
    GetHWListDescriptionPtr(&records[i].description, records[i].location, &records[i].hwListId);
}

// ECC modules on the workstation family take the second set of slot entries.
void ShiftEccSlots() {
  if (!ModelInFamily("TarNex")) return;
#if TOOL_VELTO
  if (BoardInBoardList(kBoardsWithoutEccSlotShift)) return;
#endif
  for (u32 i = 0; i < g->memoryModuleCount && i < kMaxMemoryModules; ++i) {
    MemoryModuleRecord *m = &g->memoryModules[i];
    // Only entries 35 to 42 are moved. This leaves out modules the lookup did not place in a slot,
    // and one already in the second set is not moved twice.
    if (!m->ecc || m->hwListId < kHwFirstSlotSet || m->hwListId >= kHwFirstSlotSet + kHwSlotSetSize)
      continue;
    // Slot entry 37, for example, becomes 45. The description is then taken again from the list,
    // since the pointer still belongs to the first set.
    m->hwListId += kHwSecondSlotSet - kHwFirstSlotSet;
    m->description = g->hwList[m->hwListId].description;
  }
}

u8 SecondProcessorPresent() {
  // Records past the count may hold an earlier walk's text: read only those in use.
  return (g->processorCount == 2 && Same(g->processors[1].location, "Processor1")) ||
         (g->processorCount >= 1 && Same(g->processors[0].location, "Processor 1")) ||
         (g->processorCount >= 2 && Same(g->processors[1].location, "1"));
}

u8 ValidHwListId(i32 id) { return id >= 0 && u32(id) < kHwListEntryCount; }

// Expects valueId to have been checked by the caller, since it indexes the list at once. For
// kHwLocation the module's entry must be equal to valueId; for kHwLocationPrefix it is enough that
// the module's slot name begins with the key of valueId.
u8 MemoryConditionHolds(i32 propertyId, i32 valueId) {
  const char *key = g->hwList[valueId].key;
  u64 keyLength = gCoreFunction->StringLength(key);
  for (u32 i = 0; i < g->memoryModuleCount && i < kMaxMemoryModules; ++i) {
    const MemoryModuleRecord &m = g->memoryModules[i];
    if (propertyId == kHwLocation) {
      if (m.hwListId != valueId) continue;
      // The first module with this entry decides. For the second slot set it must also be ECC, so
      // a filled slot alone does not meet the condition.
      if (valueId >= kHwSecondSlotSet && valueId < kHwSecondSlotSet + kHwSlotSetSize) return m.ecc;
      return 1;
    }
    // Entry 0 is treated as no match in the list, so the module's own location text is compared
    // instead of a list key.
    if (m.hwListId == 0) {
      if (BeginsWith(m.location, key, keyLength)) return 1;
    } else if (ValidHwListId(m.hwListId) && BeginsWith(g->hwList[m.hwListId].key, key, keyLength)) {
      return 1;
    }
  }
  return 0;
}

// Location text of a found record: its description when asked for and present.
void WriteOwnerLocation(char *out, const char *description, const char *location,
                        u8 useDescription) {
  CopyToField(out, kPropertyBufferSize,
              useDescription && description && description[0] ? description : location);
}

// A null out or an unusable serial leaves the field alone, which keeps the "n/a" that
// GetLocationSerialNumber wrote beforehand.
void WriteOwnerSerial(char *out, const char *serialNumber) {
  if (out && IsUsablePropertyText(serialNumber))
    CopyToField(out, kPropertyBufferSize, serialNumber);
}

i32 SetBacklight(i64 on) {
  if (g->backlitKeyboardCount == 0) return i32(kStatusUnsupported);
  return gCoreFunction->CallDriver(kDriverKeyboard, "set_kb_bklt", on, 0);
}

}  // namespace

void FillInDescriptionLists() {
  // Sensors have no location to look up and are matched by key, hence a loop of their own.
  for (u32 i = 0; i < g->sensorCount && i < kMaxSensors; ++i)
    GetHWListDescriptionPtr(&g->sensors[i].description, g->sensors[i].key, &g->sensors[i].hwListId);
  AttachDescriptions(g->fans, g->fanCount, kMaxFans);
  AttachDescriptions(g->memoryModules, g->memoryModuleCount, kMaxMemoryModules);
  AttachDescriptions(g->opticalDrives, g->opticalDriveCount, kMaxOpticalDrives);
  AttachDescriptions(g->hardDrives, g->hardDriveCount, kMaxHardDrives);
  AttachDescriptions(g->processors, g->processorCount, kMaxProcessors);
  AttachDescriptions(g->ethernetControllers, g->ethernetCount, kMaxEthernetControllers);
  AttachDescriptions(g->gpus, g->gpuCount, kMaxGpus);
  // Must come last: it works from the hwListId values the lookup has just stored, and a later
  // lookup would put the modules back in the first slot set.
  ShiftEccSlots();
}

void AppendToKind(SensorRecord **list, u32 *count, u32 capacity, SensorRecord *record,
                  const char *kind) {
  // A record that finds its list full is left out of that list but remains in g->sensors, so it is
  // still read.
  if (*count >= capacity) {
    gCoreFunction->DebugPrint("Too many %s sensors: %s passed over\n", kind, record->key);
    return;
  }
  list[(*count)++] = record;
}

void AddSensorLoc(SensorRecord *record) {
  const char *key = record->key;
  // Tested before the first letter, so a key such as "TZ0C" is ignored and not listed as a
  // temperature. The check of key[0] keeps an empty key from being read past its end; such a key
  // falls through to the misc list.
  if (key[0] && key[1] == 'Z') {
    AppendToKind(g->ignoredSensors, &g->ignoredSensorCount, kMaxSensorsPerKind, record, "ignored");
  } else if (key[0] == 'P') {
    AppendToKind(g->powerSensors, &g->powerSensorCount, kMaxSensorsPerKind, record, "power");
  } else if (key[0] == 'I') {
    AppendToKind(g->currentSensors, &g->currentSensorCount, kMaxSensorsPerKind, record, "current");
  } else if (key[0] == 'V') {
    AppendToKind(g->voltageSensors, &g->voltageSensorCount, kMaxSensorsPerKind, record, "voltage");
  } else if (key[0] == 'T') {
    if (BeginsWith(key, "TH0O", 4) || BeginsWith(key, "TH0o", 4))
      AppendToKind(g->miscSensors, &g->miscSensorCount, kMaxSensorsPerKind, record, "misc");
    else
      AppendToKind(g->temperatureSensors, &g->temperatureSensorCount, kMaxSensorsPerKind, record,
                   "temperature");
  } else if (Same(key, "B0AC")) {
    // The key begins with 'B', so the test for 'I' above does not catch it although it belongs
    // with the currents.
    AppendToKind(g->currentSensors, &g->currentSensorCount, kMaxSensorsPerKind, record, "current");
  } else if (Same(key, "ALSL") || Same(key, "ALV0")) {
    // A single pointer, not a list: if both keys occur, the record added last is kept.
    g->alsSensor = record;
  } else if (Same(key, "MO_X")) {
    g->motionSensor = record;
  } else if (Same(key, "MSLD")) {
    g->lidSensor = record;
  } else if (BeginsWith(key, "mDTS0", 5)) {
    AppendToKind(g->temperatureSensors, &g->temperatureSensorCount, kMaxSensorsPerKind, record,
                 "temperature");
  } else {
    AppendToKind(g->miscSensors, &g->miscSensorCount, kMaxSensorsPerKind, record, "misc");
  }
}

// Widens the name column of the list that holds the record, so the record must already have its
// description and have gone through AddSensorLoc. Widths only grow: at 12, a description of 17
// characters gives 17, and a later one of 9 changes nothing. Ignored, light, motion and lid
// sensors are in none of these lists and are passed over.
void FindSensorLength(SensorRecord *record) {
  u32 length = record->description ? u32(gCoreFunction->StringLength(record->description)) : 0;
  struct Kind {
    SensorRecord *const *list;
    u32 count;
    u32 *width;
  } const kinds[] = {
      {g->miscSensors, g->miscSensorCount, &g->miscSensorNameWidth},
      {g->currentSensors, g->currentSensorCount, &g->currentSensorNameWidth},
      {g->temperatureSensors, g->temperatureSensorCount, &g->temperatureSensorNameWidth},
      {g->voltageSensors, g->voltageSensorCount, &g->voltageSensorNameWidth},
      {g->powerSensors, g->powerSensorCount, &g->powerSensorNameWidth},
  };
  for (const Kind &k : kinds) {
    if (!ListHolds(k.list, k.count, record)) continue;
    if (*k.width < length) *k.width = length;
    return;
  }
}

void UpdateSensorReadings() {
  for (u32 i = 0; i < g->sensorCount && i < kMaxSensors; ++i) {
    SensorRecord *s = &g->sensors[i];
    // Statuses -11 and -12 replace the reading altogether, so the device is not asked. The
    // statuses tested after the read overwrite its text instead, and others such as -6 or -100
    // leave the reading showing.
    if (s->testStatus == -11) {
      CopyToField(s->valueText, "Locked Battery");
      continue;
    }
    if (s->testStatus == -12) {
      CopyToField(s->valueText, "No Battery");
      continue;
    }
    char value[kPropertyBufferSize] = {};
    i32 status = gCoreFunction->GetDeviceProperty(s->node, "reading", value, sizeof value);
    value[sizeof value - 1] = 0;
    if (status == 0 && IsUsablePropertyText(value)) {
      CopyToField(s->valueText, value);
    } else {
      CopyToField(s->valueText, "Can't read");
      // The status is kept in hexadecimal. It reads "0" when the call succeeded but returned text
      // that is not usable.
      gCoreFunction->FormatString(s->failedValueText, sizeof s->failedValueText, "%x", status);
    }
    // The adapter is asked again for -4, because it may have been connected since the sensor was
    // marked. Any answer but 0, including one that could not be read, leaves the real reading in
    // place.
    if (s->testStatus == -3)
      CopyToField(s->valueText, g->batteryResultCode == 1 ? "No Battery" : "Battery Issue");
    else if (s->testStatus == -4 && ChargerConnected() == 0)
      CopyToField(s->valueText, "No Adapter");
    else if (s->testStatus == -5)
      CopyToField(s->valueText, "Clamshell Closed");
  }
}

void UpdateFanReadings() {
  for (u32 i = 0; i < g->fanCount && i < kMaxFans; ++i)
    ReadDeviceText(g->fans[i].node, "speed", g->fans[i].speedText);
}

void UpdateUSBInputReadings() {
  char value[kPropertyBufferSize];
  // When the property cannot be read, mouseConnected keeps its previous value.
  for (u32 i = 0; i < g->usbPortCount && i < kMaxUsbPorts; ++i)
    if (ReadDeviceProperty(g->usbPorts[i].node, "is-orlim-mouse-connected", value))
      g->usbPorts[i].mouseConnected = IsTRUEVal(value);
}

SensorRecord *FindThisSensor(Device node) {
  return FindOwner(g->sensors, g->sensorCount, kMaxSensors, node);
}

FanRecord *FindThisFan(Device node) { return FindOwner(g->fans, g->fanCount, kMaxFans, node); }

// Answers whether a condition from the expected sensor and fan tables holds on this machine. Class
// -1 stands for no condition and holds at once; a class, property or value not handled here does
// not hold.
u8 FoundClassPropValue(i32 classId, i32 propertyId, i32 valueId) {
  if (classId == -1) return 1;
  if (classId == kHwProcessor) {
    if (propertyId != kHwLocation) return 0;
    return (valueId == kHwProcessor || valueId == kHwProcessor1) && SecondProcessorPresent();
  }
  if (classId == kHwVideoController) {
    if (propertyId != kHwModel || g->gpuCount == 0) return 0;
    // Only the first graphics record is consulted, so a chip on a second card does not satisfy the
    // condition.
    const char *chip = g->gpus[0].chipCode;
    if (valueId == kHwChipG94) return Same(chip, "G94");
    if (valueId == kHwChipG96) return Same(chip, "G96");
    if (valueId == kHwChipM98) return Same(chip, "M98");
    return 0;
  }
  if (classId == kHwMemory && (propertyId == kHwLocation || propertyId == kHwLocationPrefix) &&
      ValidHwListId(valueId))
    return MemoryConditionHolds(propertyId, valueId);
  return 0;
}

// Both buffers must hold kPropertyBufferSize bytes; serial may be null, location may not. The
// result is the matching record without its type, and it is null for the SD card reader and the
// battery too, so null alone does not mean the node is unknown. Tables are searched in a fixed
// order and the first owner wins.
void *GetLocationSerialNumber(Device node, char *location, char *serial, u8 useDescription) {
  CopyToField(location, kPropertyBufferSize, "n/a");
  if (serial) CopyToField(serial, kPropertyBufferSize, "n/a");

  // The stored node is tested for zero first, so a zero node does not match a reader that was
  // never recorded.
  if (g->sdCardReader.present && g->sdCardReaderNode && node == g->sdCardReaderNode) {
    CopyToField(location, kPropertyBufferSize, g->sdCardReader.location);
    if (serial) CopyToField(serial, kPropertyBufferSize, g->sdCardReader.usbSerialNumber);
    return nullptr;
  }
  if (g->batteryNode && node == g->batteryNode) {
#if TOOL_VELTO
    CopyToField(location, kPropertyBufferSize, "Battery");
#else
    CopyToField(location, kPropertyBufferSize, "battery");
#endif
    if (serial) CopyToField(serial, kPropertyBufferSize, g->batterySerialNumber);
    return nullptr;
  }

  if (ProcessorRecord *r = FindOwner(g->processors, g->processorCount, kMaxProcessors, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    return r;
  }
  if (EthernetRecord *r =
          FindOwner(g->ethernetControllers, g->ethernetCount, kMaxEthernetControllers, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    return r;
  }
  if (MemoryModuleRecord *r =
          FindOwner(g->memoryModules, g->memoryModuleCount, kMaxMemoryModules, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    WriteOwnerSerial(serial, r->serialNumber);
    return r;
  }
  if (DriveRecord *r = FindOwner(g->opticalDrives, g->opticalDriveCount, kMaxOpticalDrives, node)) {
    WriteOwnerLocation(location, nullptr, r->location, 0);
    WriteOwnerSerial(serial, r->serialNumber);
    return r;
  }
  if (DriveRecord *r = FindOwner(g->hardDrives, g->hardDriveCount, kMaxHardDrives, node)) {
    WriteOwnerLocation(location, nullptr, r->location, 0);
    WriteOwnerSerial(serial, r->serialNumber);
    return r;
  }
  if (SensorRecord *r = FindThisSensor(node)) {
    // The key takes the place of a location here. As with the other records without a serial,
    // serial stays "n/a".
    WriteOwnerLocation(location, r->description, r->key, useDescription);
    return r;
  }
  if (UsbPortRecord *r = FindOwner(g->usbPorts, g->usbPortCount, kMaxUsbPorts, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    return r;
  }
  if (FanRecord *r = FindThisFan(node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    return r;
  }
  if (SerialBusPortRecord *r =
          FindOwner(g->serialBusPorts, g->serialBusPortCount, kMaxSerialBusPorts, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    return r;
  }
  if (GpuRecord *r = FindOwner(g->gpus, g->gpuCount, kMaxGpus, node)) {
    WriteOwnerLocation(location, r->description, r->location, useDescription);
    WriteOwnerSerial(serial, r->serialNumber);
    return r;
  }
  if (DisplayRecord *r = FindOwner(g->displays, g->displayCount, kMaxDisplays, node)) {
    WriteOwnerLocation(location, nullptr, r->location, 0);
    WriteOwnerSerial(serial, r->serialNumber);
    return r;
  }
  return nullptr;
}

// Walks the whole device list again and only raises the two flags. A camera or Bluetooth device
// that has gone since the last walk does not clear them.
void RegatherCameraBluetooth() {
  u32 count = 0;
  // The status is not looked at: count starts at 0, so if the call leaves it alone the loop does
  // not run.
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  char value[kPropertyBufferSize];
  for (u32 i = 0; i < count; ++i) {
    Device node = 0;
    u32 properties = 0;
    if (gCoreFunction->GetDeviceAt(g->deviceList, i, &node) != 0) continue;
    if (gCoreFunction->GetDevicePropertyCount(node, &properties) != 0 || properties == 0) continue;
    // Cleared on each pass so that a class shorter than the previous one carries no leftover
    // characters.
    memset(value, 0, sizeof value);
    if (gCoreFunction->GetDeviceProperty(node, "class", value, sizeof value) != 0) continue;
    value[sizeof value - 1] = 0;
    if (Same(value, "Camera")) {
      g->hasCamera = 1;
    } else if (Same(value, "Bluetooth")) {
      g->hasBluetooth = 1;
      ReadDeviceText(node, "version", g->bluetoothVersion);
    }
  }
}

// Returns the driver's status, or kStatusUnsupported without calling the driver when no backlit
// keyboard was counted.
i32 TurnBackLight_Off() { return SetBacklight(0); }

i32 TurnBackLight_On() { return SetBacklight(1); }
