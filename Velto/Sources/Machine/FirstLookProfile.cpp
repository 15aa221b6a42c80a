// The first-look walk over the probed device list. Every property is read
// through ReadDeviceProperty's keep rule: a value that does not read leaves
// its field as it was, so a later walk refills the records in place. A
// "gate" property is one whose failure drops the device.
#include "FirstLookProfile.h"

#include "BatteryProperties.h"
#include "BatterySerial.h"
#include "CapabilityRules.h"
#include "DataLog.h"
#include "DeviceLookups.h"
#include "ModelTables.h"
#include "TruthValues.h"
#include "UnitHelpers.h"

namespace {

// The brand-string call of the host's processor driver.
constexpr char kBrandStringCall[] = "Proc_GetBrandString";

constexpr char kDevelopmentRomMark[] = " ** DEBUG **";
// Tried in this order; the first that reads is the logic board's serial.
constexpr const char *kLogicBoardSerialProperties[] = {"mlb-serial-number4", "mlb-serial-number3",
                                                       "mlb-serial-number2", "mlb-serial-number"};

// What one walk remembers between devices.
struct WalkState {
  i32 alv0Index;  // index of the first "ALV0" sensor record, -1 none yet
};

u8 Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

u8 BeginsWith(const char *text, const char *prefix, u64 length) {
  return gCoreFunction->CompareStringsN(text, prefix, length) == 0;
}

u32 DecimalValue(const char *text) { return u32(gCoreFunction->StringToInteger(text)); }

// Copies length characters of text into out (outSize bytes), cut to fit.
void CopyPart(char *out, u64 outSize, const char *text, u64 length) {
  if (outSize == 0) return;
  // Leaves room for the terminator; size 0 is turned away first because outSize - 1 would wrap to
  // a huge number.
  if (length > outSize - 1) length = outSize - 1;
  gCoreFunction->CopyStringN(out, text, length);
}

// The character after the first c in text, or null when there is none.
const char *After(const char *text, char c) {
  for (; *text; ++text)
    if (*text == c) return text + 1;
  return nullptr;
}

const char *SkipZeros(const char *text) {
  while (*text == '0') ++text;
  return text;
}

// Characters before the next "." or the end.
u64 PartLength(const char *text) {
  u64 n = 0;
  while (text[n] && text[n] != '.') ++n;
  return n;
}

// Drops leading blanks by moving the rest to the front, then cuts trailing ones.
void TrimBlanks(char *text) {
  if (!text[0]) return;
  u64 lead = 0;
  while (text[lead] == ' ') ++lead;
  u64 n = 0;
  // Copies forward over the same buffer, which works because the place read is never behind the
  // place written. "  ab " becomes "ab " here and "ab" after the last loop; a text of blanks ends
  // up empty.
  for (; text[lead + n]; ++n) text[n] = text[lead + n];
  text[n] = 0;
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

// Reads name, cuts its blanks at both ends and stores it in field.
template <u64 N>
void ReadTrimmedText(Device node, const char *name, char (&field)[N]) {
  char value[kPropertyBufferSize];
  // A text that does not read keeps the field, but one of blanks alone does read and then stores
  // an empty text.
  if (!ReadDeviceProperty(node, name, value)) return;
  TrimBlanks(value);
  CopyToField(field, value);
}

// Reads name as a decimal number into *field while *field is still 0.
template <typename T>
void ReadFirstNumber(Device node, const char *name, T *field) {
  char value[kPropertyBufferSize];
  // 0 means not read yet, so a device answering 0 leaves the field open for the next one. A number
  // once found also outlasts later walks, since ResetRebuiltCounts does not clear these fields.
  if (*field == 0 && ReadDeviceProperty(node, name, value)) *field = T(DecimalValue(value));
}

// ---- Graphics

#if !TOOL_PEXA
// The video-memory text for a size read as value: the first row of the
// table that applies, or value itself. Null: no value at all.
const char *VideoMemoryText(const GpuRecord *gpu, const char *value) {
  // Rows are tried in table order and the first whose board list and condition both fit decides.
  // The Intel test looks at chipCode, so WalkVideoController must have read "model" before it
  // comes here.
  for (u32 i = 0; i < kVideoMemoryRowCount; ++i) {
    const VideoMemoryRow &row = kVideoMemoryRows[i];
    if (!BoardInBoardList(row.boards)) continue;
    if (row.condition == kVramIntelChip && !BeginsWith(gpu->chipCode, "Intel", 5)) continue;
    if (row.condition == kVramRead512 && !Same(value, "512")) continue;
    return row.result;
  }
  return value;
}
#endif

void WalkVideoController(Device node, WalkState *) {
  // Counted before the gate: a controller without a location keeps its record.
  GpuRecord *gpu = TakeNextRecord(g->gpus, &g->gpuCount, "VideoController");
  if (!gpu) return;
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", value)) return;
  gpu->node = node;
  CopyToField(gpu->location, value);
  ReadDeviceText(node, "vendor", gpu->vendor);
  ReadDeviceText(node, "model", gpu->chipCode);
  ReadDeviceText(node, "serial-number", gpu->serialNumber);
  if (ReadDeviceProperty(node, "vram-size", value)) {
#if TOOL_PEXA
    const char *text = value;  // no per-board table
#else
    const char *text = VideoMemoryText(gpu, value);
#endif
    if (text) CopyToField(gpu->vramText, text);
  }
  ReadDeviceText(node, "firmware-version", gpu->firmware);
}

// ---- Processors

// The machine-wide values of the first package that has them.
void ReadFirstPackageValues(Device node) {
  ReadFirstNumber(node, "ptype", &g->cpuType);
  if (!g->processorBrandString[0]) {
    char *brand = g->processorBrandString;
    i32 status = gCoreFunction->CallDriver(kDriverProcessor, kBrandStringCall,
                                           i64(uintptr_t(brand)), sizeof g->processorBrandString);
    // After a failure the buffer is emptied, so the next package asks again; after a success its
    // last byte is zeroed, so the text ends inside the field.
    if (status != 0)
      brand[0] = 0;
    else
      brand[sizeof g->processorBrandString - 1] = 0;
  }
  ReadFirstNumber(node, "logical-cores", &g->logicalCores);
  ReadFirstNumber(node, "model", &g->cpuModel);
  if (!g->processorVendor[0]) ReadDeviceText(node, "vendor", g->processorVendor);
}

void WalkProcessor(Device node, WalkState *) {
  ProcessorRecord *p = TakeNextRecord(g->processors, &g->processorCount, "Processor");
  if (!p) return;
  char value[kPropertyBufferSize];
  // Not a gate: a processor whose "max-speed" does not read keeps its place in the count and its
  // other properties are still read, but node and testStatus are not set for it.
  if (ReadDeviceProperty(node, "max-speed", value)) {
    p->testStatus = kTestStatusUntested;
    p->node = node;
    if (g->maxSpeedMHz == 0) {
      // Taken before the adjustment, which changes value in place: maxSpeedMHz keeps the reported
      // number and processorSpeedMHz gets the adjusted one.
      g->maxSpeedMHz = DecimalValue(value);
      AdjustProcessorSpeed(value);
      g->processorSpeedMHz = DecimalValue(value);
    }
    // "2400" is cut to "240", while "2667" stays whole; the test looks at the fourth character
    // alone, so the length is checked first.
    if (gCoreFunction->StringLength(value) >= 4 && value[3] == '0') value[3] = 0;
    CopyToField(p->adjustedMaxSpeed, value);
    ReadFirstPackageValues(node);
  }
  ReadDeviceText(node, "family", p->family);
  ReadDeviceText(node, "model", p->model);
  ReadDeviceText(node, "location", p->location);
  if (ReadDeviceProperty(node, "number-of-cores", value)) {
    // On a listed board "8" becomes "4" before it is stored, so the record's text and
    // coresPerProcessor agree.
    if (value[0] == '8' && BoardInBoardList(kCoreCountBoards)) value[0] = '4';
    CopyToField(p->cores, value);
    // Unlike the first-package values, this one is overwritten by each processor that reports its
    // cores, so the last one decides.
    g->coresPerProcessor = u16(DecimalValue(value));
  }
  ReadDeviceText(node, "total-l2-cache-size", p->totalL2);
  ReadDeviceText(node, "l2-cache-size", p->l2Cache);
  ReadDeviceText(node, "l3-cache-size", p->l3Cache);
  if (ReadDeviceProperty(node, "speed", value)) {
    CopyToField(p->speed, value);
    AdjustProcessorSpeed(value);
    CopyToField(p->adjustedSpeed, value);
  }
  ReadDeviceText(node, "signature", p->signature);
}

// ---- Sensors and fans

// Hands the last sensor record back to the array.
void GiveBackSensor(SensorRecord *record, u8 clearKey) {
  // Correct only for the record just taken, because lowering the count gives up the last place,
  // whichever record is passed.
  --g->sensorCount;
  if (clearKey) record->key[0] = 0;
}

void WalkSensor(Device node, WalkState *walk) {
  char key[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", key)) return;
  // sensorCount is not reset between walks, so a node seen before has its record already: only the
  // reading is refreshed, and the limits and kind lists stay as they were.
  if (SensorRecord *known = FindThisSensor(node)) {
    ReadDeviceText(node, "reading", known->valueText);
    return;
  }
  i32 index = i32(g->sensorCount);
  SensorRecord *s = TakeNextRecord(g->sensors, &g->sensorCount, "Sensor");
  if (!s) return;
  s->testStatus = kTestStatusUntested;
  s->node = node;
  CopyToField(s->key, key);
  u8 isAlv0 = Same(s->key, "ALV0");
  if (isAlv0 && walk->alv0Index == -1) walk->alv0Index = index;

  // This key is never kept. As no record remains for its node, each walk takes a place for it and
  // returns it here.
  if (Same(s->key, "TPCD")) {
    GiveBackSensor(s, 1);
    return;
  }
  if (isAlv0 && g->alsSensor && BoardInBoardList(kAlv0Boards)) {
    // The later device stands in for the first: that record takes its node
    // and reading. The index came from a record taken, so it lies inside
    // the array, though it may lie past the count.
    GiveBackSensor(s, 0);
    // alv0Index cannot be -1 here: if no earlier device set it, this one did so above.
    SensorRecord *first = &g->sensors[walk->alv0Index];
    first->node = node;
    ReadDeviceText(node, "reading", first->valueText);
    return;
  }
  // A failed reading costs only mDTS0 its record; any other sensor stays, just without a new
  // reading.
  if (!ReadDeviceText(node, "reading", s->valueText) && Same(s->key, "mDTS0")) {
    GiveBackSensor(s, 1);
    return;
  }
  ReadDeviceText(node, "high-limit", s->highLimitText);
  ReadDeviceText(node, "type", s->typeText);
  ReadDeviceText(node, "low-limit", s->lowLimitText);
  // Comes after every test that gives the record back, so that no kind list is handed a record
  // that is no longer counted.
  AddSensorLoc(s);
}

void WalkMotor(Device node, WalkState *) {
  char location[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", location)) return;
  // Fans keep their records between walks, as sensors do; a known fan gets a new speed, while its
  // location and limits stay from the walk that first found it.
  if (FanRecord *known = FindThisFan(node)) {
    ReadDeviceText(node, "speed", known->speedText);
    return;
  }
  FanRecord *fan = TakeNextRecord(g->fans, &g->fanCount, "Motor");
  if (!fan) return;
  fan->testStatus = kTestStatusUntested;
  fan->node = node;
  CopyToField(fan->location, location);
  ReadDeviceText(node, "speed", fan->speedText);
  ReadDeviceText(node, "max", fan->maxSpeedText);
  ReadDeviceText(node, "min", fan->minSpeedText);
}

// ---- Drives

// Reads one RAID property; a true value marks the drive and, unless known,
// the machine as RAID, any other value the machine as not. 1 when true.
u8 ReadRaidProperty(DriveRecord *drive, Device node, const char *name) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, name, value)) return 0;
  // -1 is undecided. One untrue answer settles the machine at 0, and a later true one no longer
  // changes it: the answers true, false, true give 1, 0, 0. A property that does not read leaves
  // the state alone.
  if (GetBoolValue(value) != kBoolTrue) {
    g->driveRaidState = 0;
    return 0;
  }
  drive->raidMember = 1;
  if (g->driveRaidState == -1) g->driveRaidState = 1;
  return 1;
}

// Hands the last hard-drive record back, cleared.
void GiveBackHardDrive(DriveRecord *drive) {
  --g->hardDriveCount;
  // A read that fails leaves its field unchanged, so without the clearing the next drive in this
  // place could show texts of this one.
  memset(drive, 0, sizeof *drive);
}

void WalkHardDrive(Device node, WalkState *) {
  u32 slot = g->hardDriveCount;
  DriveRecord *drive = TakeNextRecord(g->hardDrives, &g->hardDriveCount, "HardDrive");
  if (!drive) return;
  drive->slotIndex = slot;
  drive->node = node;
  drive->testStatus = kTestStatusUntested;

  ReadRaidProperty(drive, node, "is-raid-controlled");
#if TOOL_PEXA
  u8 softwareRaid = 0;  // not read: every RAID member is read as below
#else
  u8 softwareRaid = ReadRaidProperty(drive, node, "is-sw-raid");
#endif
  // GetDriveProperties runs again below for such a drive, either over the same fields or, for a
  // combination drive, into a new record, so nothing is doubled.
  if (drive->raidMember && !softwareRaid) {
    ReadDeviceText(node, "type", drive->mediumType);
    GetDriveProperties(drive, node);
  }

  char type[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "type", type)) {
    GetDriveProperties(drive, node);
    // A drive without a type stays only if it has a SMART status, which is why its properties are
    // read before the decision.
    if (!drive->smartStatus[0]) GiveBackHardDrive(drive);
    return;
  }
  // Any drive whose type reads settles the machine as not RAID, even if ReadRaidProperty had just
  // set 1; so 1 remains after the walk only when no recorded hard drive has a readable type.
  g->driveRaidState = 0;
  if (!Same(type, "DVD-CDRW")) {
    CopyToField(drive->mediumType, type);
    GetDriveProperties(drive, node);
    return;
  }
  // A combination drive is an optical drive.
  GiveBackHardDrive(drive);
  DriveRecord *optical = TakeNextRecord(g->opticalDrives, &g->opticalDriveCount, "OpticalDrive");
  if (!optical) return;
  optical->node = node;
  CopyToField(optical->mediumType, type);
  GetDriveProperties(optical, node);
}

void WalkOpticalDrive(Device node, WalkState *) {
  char location[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", location)) return;
  DriveRecord *drive = TakeNextRecord(g->opticalDrives, &g->opticalDriveCount, "OpticalDrive");
  if (!drive) return;
  drive->node = node;
  CopyToField(drive->location, location);
  ReadDeviceText(node, "type", drive->mediumType);
  GetDriveProperties(drive, node);
}

// ---- Logic board

void ReadLogicBoardSerial(Device node) {
  if (g->logicBoardSerial[0]) return;
#if TOOL_PEXA
  gCoreFunction->DebugPrint("No MLB Serial #\n");
#endif
  char value[kPropertyBufferSize];
  for (const char *name : kLogicBoardSerialProperties) {
    if (ReadDeviceProperty(node, name, value)) {
      AdjustMLBSerialNumber(value);
      return;
    }
  }
  CopyToField(g->logicBoardSerial, kNoLogicBoardSerial);
}

void WalkMLB(Device node, WalkState *) {
  if (ReadDeviceText(node, "rom-version", g->bootRomVersion)) {
    // Must come before the test of developmentRom, which this call sets along with the short
    // version.
    SetBootROMVers(g->bootRomVersion, g->bootRomMajor, g->bootRomMinor, 1);
    if (g->developmentRom) {
      // The mark goes to the end of the short version and gets only the bytes left there, so a
      // long version may cut it short.
      u64 used = gCoreFunction->StringLength(g->bootRomShortVersion);
      CopyToField(g->bootRomShortVersion + used, sizeof g->bootRomShortVersion - used,
                  kDevelopmentRomMark);
    }
    ReadDeviceText(node, "hcu-version", g->hcuVersion);
  }
  ReadLogicBoardSerial(node);
}

// ---- The other classes

void WalkBattery(Device node, WalkState *) {
  g->batteryNode = node;
  char scratch[kPropertyBufferSize];
  GetBatterySerialNumber(node, scratch);
  GetBatteryProperties();
}

void WalkProduct(Device node, WalkState *) {
  if (!g->systemSerialNumber[0]) ReadDeviceText(node, "serial-number", g->systemSerialNumber);
}

void WalkAdapter(Device node, WalkState *) {
  g->adapterNode = node;
  GetAdapterProperties();
}

void WalkSDCardReader(Device node, WalkState *) {
  SdCardReaderRecord *reader = &g->sdCardReader;
  if (!ReadDeviceText(node, "vendor", reader->vendor)) return;
  reader->present = 1;
  g->sdCardReaderNode = node;
  ReadDeviceText(node, "model", reader->model);
  ReadDeviceText(node, "type", reader->type);
  ReadDeviceText(node, "firmware-version", reader->firmwareVersion);
  ReadDeviceText(node, "location", reader->location);
  ReadDeviceText(node, "usb-serial-number", reader->usbSerialNumber);
}

void WalkThunderbolt(Device node, WalkState *) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", value)) return;
  // Raised here and not among the values reset for a new walk, so a later walk does not lower it;
  // the same holds for thunderboltIsEdu.
  g->hasThunderbolt = 1;
  if (ReadDeviceProperty(node, "is-edu", value) && Same(value, "TRUE")) g->thunderboltIsEdu = 1;
}

void WalkFerrolinkPort(Device node, WalkState *) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", value)) return;
  SerialBusPortRecord *port =
      TakeNextRecord(g->serialBusPorts, &g->serialBusPortCount, "FerrolinkPort");
  if (!port) return;
  port->node = node;
  CopyToField(port->location, value);
  if (ReadDeviceProperty(node, "max-speed", value)) port->maxSpeed = u16(DecimalValue(value));
}

void WalkUSBPort(Device node, WalkState *) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", value)) return;
  UsbPortRecord *port = TakeNextRecord(g->usbPorts, &g->usbPortCount, "USBPort");
  if (!port) return;
  // Only node and location are filled here; UpdateUSBInputReadings adds the live values once the
  // walk is over.
  port->node = node;
  CopyToField(port->location, value);
}

void WalkPointer(Device node, WalkState *) {
  char type[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "type", type)) return;
  PointerDeviceRecord *pointer =
      TakeNextRecord(g->pointerDevices, &g->pointerDeviceCount, "Pointer");
  if (!pointer) return;
  pointer->node = node;
  CopyToField(pointer->type, type);
  // Mice are counted and the count is rebuilt by each walk; the trackpad is a flag that a walk
  // only raises.
  if (Same(type, "Mouse"))
    ++g->mouseCount;
  else if (Same(type, "Trackpad"))
    g->hasTrackpad = 1;
  ReadDeviceText(node, "vendor", pointer->vendor);
  ReadDeviceText(node, "model", pointer->model);
  ReadDeviceText(node, "firmware-version", pointer->firmwareVersion);
  ReadDeviceText(node, "version", pointer->version);
}

void WalkHCU(Device node, WalkState *) { ReadDeviceText(node, "version", g->hcuVersion); }

void WalkEthernetController(Device node, WalkState *) {
  char value[kPropertyBufferSize];
  if (!ReadDeviceProperty(node, "location", value)) return;
  EthernetRecord *ethernet =
      TakeNextRecord(g->ethernetControllers, &g->ethernetCount, "EthernetController");
  if (!ethernet) return;
  ethernet->node = node;
  ethernet->testStatus = kTestStatusUntested;
  CopyToField(ethernet->location, value);
  ReadDeviceText(node, "mac-address", ethernet->hardwareAddress);
  ReadDeviceText(node, "model", ethernet->model);
  ReadDeviceText(node, "vendor", ethernet->vendor);
}

void WalkMemory(Device node, WalkState *) {
  char value[kPropertyBufferSize];
  // The host's virtual memory is no module.
  if (!ReadDeviceProperty(node, "type", value) || Same(value, "virtual")) return;
  MemoryModuleRecord *module = TakeNextRecord(g->memoryModules, &g->memoryModuleCount, "Memory");
  if (!module) return;
  module->present = 1;
  module->node = node;
  module->testStatus = kTestStatusUntested;
  CopyToField(module->type, value);
  ReadDeviceText(node, "vendor", module->vendor);
  ReadDeviceText(node, "speed", module->speed);
  ReadDeviceText(node, "serial-number", module->serialNumber);
  ReadDeviceText(node, "rated-speed", module->ratedSpeed);
  ReadDeviceText(node, "location", module->location);
  ReadDeviceText(node, "size", module->size);
  if (ReadDeviceProperty(node, "mapped-size", value)) {
    CopyToField(module->mappedSize, value);
    // Adds up over the walk, which is why ResetRebuiltCounts zeroes it. A module without
    // "mapped-size" keeps its record but adds nothing.
    g->totalMemoryMB += DecimalValue(value);
  }
  if (ReadDeviceProperty(node, "ecc", value) && Same(value, "TRUE")) module->ecc = 1;
}

void WalkKeyboard(Device node, WalkState *) {
  KeyboardRecord *keyboard = TakeNextRecord(g->keyboards, &g->keyboardCount, "Keyboard");
  if (!keyboard) return;
  if (ReadDeviceText(node, "firmware-version", keyboard->firmwareVersion)) keyboard->node = node;
  char value[kPropertyBufferSize];
  u8 backlitRead = ReadDeviceProperty(node, "is-backlit", value);
  if (backlitRead) {
    CopyToField(keyboard->backlitText, value);
    if (Same(value, "TRUE")) ++g->backlitKeyboardCount;
  }
#if !TOOL_PEXA
  // Only a missing answer is replaced: on a listed board it counts as backlit, while a keyboard
  // that answers "FALSE" there is taken at its word.
  if (!backlitRead && BoardInBoardList(kKeyboardBacklightBoards)) {
    CopyToField(keyboard->backlitText, "TRUE");
    ++g->backlitKeyboardCount;
  }
#endif
  ReadDeviceText(node, "is-built-in", keyboard->builtInText);
  // Pexa's keyboard holds only the firmware, backlight and built-in texts.
#if !TOOL_PEXA
  ReadDeviceText(node, "layout", keyboard->layout);
  // Both may read; the second wins.
  ReadDeviceText(node, "bcountrycode", keyboard->countryCode);
  ReadDeviceText(node, "country-code", keyboard->countryCode);
  ReadDeviceText(node, "language", keyboard->language);
  ReadDeviceText(node, "product-id", keyboard->productId);
  ReadDeviceText(node, "type", keyboard->type);
#endif
}

void WalkCamera(Device, WalkState *) { g->hasCamera = 1; }

void WalkBluetooth(Device node, WalkState *) {
  g->hasBluetooth = 1;
  ReadDeviceText(node, "version", g->bluetoothVersion);
}

void WalkNimbet(Device, WalkState *) { g->hasWireless = 1; }

void WalkChipset(Device node, WalkState *) {
  ChipsetRecord *chipset = &g->chipset;
  if (!ReadDeviceText(node, "vendor-id", chipset->vendorId)) return;
  chipset->present = 1;
  chipset->node = node;
  ReadDeviceText(node, "location", chipset->location);
  ReadDeviceText(node, "revision-id", chipset->revisionId);
  ReadDeviceText(node, "name", chipset->name);
  ReadDeviceText(node, "nvidia-vid", chipset->gpuVendorId);
}

void WalkDisplay(Device node, WalkState *) {
  DisplayRecord *display = TakeNextRecord(g->displays, &g->displayCount, "Display");
  if (!display) return;
  display->node = node;
  ReadDeviceText(node, "location", display->location);
  ReadDeviceText(node, "vendor", display->vendor);
  char value[kPropertyBufferSize];
  if (ReadDeviceProperty(node, "is-clamshell-closed", value)) {
    CopyToField(display->clamshellText, value);
    display->clamshellClosed = Same(value, "TRUE");
  } else {
    gCoreFunction->DebugPrint("DIdn't get is-clamshell-closed\n");
  }
  ReadDeviceText(node, "model", display->model);
  ReadDeviceText(node, "manufacture-year", display->year);
  ReadDeviceText(node, "manufacture-week", display->week);
  ReadDeviceText(node, "serial-number", display->serialNumber);
  ReadDeviceText(node, "edid-checksum", display->edidChecksum);
  ReadDeviceText(node, "displayport-firmware-version", display->portFirmware);
}

// class, handler: compared exactly, in this order; the first match runs.
struct ClassHandler {
  const char *className;
  // Only WalkSensor uses state; the others take it so that one pointer type fits the whole table.
  void (*walk)(Device node, WalkState *state);
};
constexpr ClassHandler kClassHandlers[] = {
    {"Battery", WalkBattery},
    {"Product", WalkProduct},
    {"ACAdapterPort", WalkAdapter},
    {"VideoController", WalkVideoController},
    {"SDCardReader", WalkSDCardReader},
    {"Processor", WalkProcessor},
    {"Sensor", WalkSensor},
    {"Thunderbolt", WalkThunderbolt},
    {"FerrolinkPort", WalkFerrolinkPort},
    {"USBPort", WalkUSBPort},
    {"Pointer", WalkPointer},
    {"Motor", WalkMotor},
    {"HCU", WalkHCU},
    {"MLB", WalkMLB},
    {"EthernetController", WalkEthernetController},
    {"Memory", WalkMemory},
    {"OpticalDrive", WalkOpticalDrive},
    {"HardDrive", WalkHardDrive},
    {"Keyboard", WalkKeyboard},
    {"Camera", WalkCamera},
    {"Bluetooth", WalkBluetooth},
    {"Nimbet", WalkNimbet},
    {"Chipset", WalkChipset},
    {"Display", WalkDisplay},
};

// The counts a walk rebuilds; sensors and fans are found again instead.
void ResetRebuiltCounts() {
  // Without these resets a second walk would append to the records of the first, fill up the
  // arrays and add the memory twice.
  g->processorCount = 0;
  g->totalMemoryMB = 0;
  g->gpuCount = 0;
  g->serialBusPortCount = 0;
  g->usbPortCount = 0;
  g->ethernetCount = 0;
  g->memoryModuleCount = 0;
  g->opticalDriveCount = 0;
  g->hardDriveCount = 0;
  g->keyboardCount = 0;
  g->backlitKeyboardCount = 0;
  g->displayCount = 0;
  g->mouseCount = 0;
  g->pointerDeviceCount = 0;
  // Starts true and is cleared by the first drive whose location reads and does not begin with
  // "SAS".
  g->allDrivesSas = 1;
  g->driveRaidState = -1;
}

void WalkDevice(Device node, WalkState *walk) {
  char className[kPropertyBufferSize] = {};
  // Read straight from the host, with the status as the only test: an empty or "?" class simply
  // matches no row.
  if (gCoreFunction->GetDeviceProperty(node, "class", className, sizeof className) != 0) return;
  className[sizeof className - 1] = 0;
  for (const ClassHandler &entry : kClassHandlers) {
    if (Same(className, entry.className)) {
      entry.walk(node, walk);
      return;
    }
  }
}

}  // namespace

void FirstLookProfile() {
  // sensorCount survives a walk, so this runs again only while no sensor has been recorded.
  if (g->sensorCount == 0) Audio_NVRAMSetting();
  ResetRebuiltCounts();
  WalkState walk = {-1};

  // Stays 0 if the host does not fill it in, and the loop then visits nothing; the status of the
  // call is not looked at.
  u32 count = 0;
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  for (u32 i = 0; i < count; ++i) {
    Device node = 0;
    u32 properties = 0;
    if (gCoreFunction->GetDeviceAt(g->deviceList, i, &node) != 0) continue;
    if (gCoreFunction->GetDevicePropertyCount(node, &properties) != 0 || properties == 0) continue;
    WalkDevice(node, &walk);
  }

  // With no hard drive there may have been nothing to clear the flag, and an empty set must not
  // pass for all SAS.
  if (g->hardDriveCount == 0) g->allDrivesSas = 0;
  // Must follow the walk, because it works on the port records that WalkUSBPort has just rebuilt.
  UpdateUSBInputReadings();
  InitDataCollectionManager();
}

void GetDriveProperties(DriveRecord *record, Device node) {
  char value[kPropertyBufferSize];
  if (ReadDeviceProperty(node, "location", value)) {
    // Optical drives come through here too, so one that is not on SAS also clears allDrivesSas.
    if (BeginsWith(value, "SAS", 3))
      record->behindSas = 1;
    else
      g->allDrivesSas = 0;
    CopyToField(record->location, value);
  }
  if (ReadDeviceProperty(node, "supported-device", value)) {
    record->supportedDeviceRead = 1;
    record->supportedDevice = u8(GetBoolValue(value));
  }
  ReadDeviceText(node, "vendor", record->vendor);
  ReadDeviceText(node, "speed", record->speed);
  ReadDeviceText(node, "size", record->size);
  ReadDeviceText(node, "capacity", record->capacity);
  ReadDeviceText(node, "model", record->model);
  ReadTrimmedText(node, "serial-number", record->serialNumber);
  ReadDeviceText(node, "smart-status", record->smartStatus);
  ReadTrimmedText(node, "version", record->firmwareVersion);
  if (ReadDeviceProperty(node, "is-meshvol", value)) record->compoundFlag = IsTRUEVal(value);
}

// Splits a dotted version into major and minor, and for the machine's own ROM also sets the short
// version and developmentRom. For "AB1.77X.0164.D02.1503" with machineVersion 1, major becomes
// "164", minor "2", the short version "AB1.0164.D02" and developmentRom 1. With machineVersion 0
// the global fields are not touched, and major is the part after the first dot. Both outputs must
// hold kBootRomPartSize bytes.
void SetBootROMVers(const char *version, char *major, char *minor, u8 machineVersion) {
  char *shortVersion = g->bootRomShortVersion;
  constexpr u64 kShortSize = sizeof g->bootRomShortVersion;
  if (machineVersion) CopyToField(g->bootRomShortVersion, version);

  const char *p = After(version, '.');
  // Without a dot major and minor keep their content; they are cleared only once one is found.
  if (!p) return;
  // The model and its ".", which the short version keeps.
  u64 modelLength = u64(p - version);
  major[0] = 0;
  minor[0] = 0;
  if (machineVersion) {
    g->developmentRom = 0;
    p = After(p, '.');
    // A machine version with a single dot ends here: both parts are empty and the short version is
    // the whole text.
    if (!p) return;
    // The short version drops the family: the rest follows the model's ".".
    if (modelLength < kShortSize)
      CopyToField(shortVersion + modelLength, kShortSize - modelLength, p);
  }
  const char *rest = p;

  // Zeros are dropped in front only: "0164" gives "164", and a part of nothing but zeros gives an
  // empty text.
  p = SkipZeros(p);
  u64 n = PartLength(p);
  CopyPart(major, kBootRomPartSize, p, n);
  p += n;
  // Needs a character after the dot, because the next steps pass over the dot and one letter;
  // without this test p could run beyond the terminator.
  if (*p != '.' || !p[1]) return;
  ++p;
  // The letter in front of the minor number marks a development ROM when it is "D"; any other is
  // just passed over.
  if (machineVersion) g->developmentRom = *p == 'D';
  ++p;

  p = SkipZeros(p);
  n = PartLength(p);
  CopyPart(minor, kBootRomPartSize, p, n);
  p += n;
  if (machineVersion) {
    // Measured in the short version: the kept model plus what was read after the family. In the
    // example above 4 + 8 = 12, so ".1503" is cut off; an end outside the field needs no cut.
    u64 end = modelLength + u64(p - rest);
    if (end < kShortSize) shortVersion[end] = 0;
  }
}
