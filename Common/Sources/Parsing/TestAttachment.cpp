// Attaching tests to devices. The walk covers only the tests each package
// held when it started: the copies a binding appends to a bound package are
// attached where they are made, and walked again they would attach to every
// device of their selector. Every pair is checked and its memory taken before
// anything is stored, so a pair that fails leaves the records as they were.
#include "TestAttachment.h"

#include "AttachModelTables.h"
#include "GrowableBuffers.h"
#include "ModelRules.h"
#include "TestDefinitionGrammar.h"
#include "TextFields.h"
#include "ToolHooks.h"

namespace {

// Counts and indexes of the records are u16.
constexpr u32 kMaxCount = 0xFFFF;
constexpr u32 kRecordStep = 5;
constexpr u64 kSensorNoLocationLength = 3;  // "n/a"

static_assert(sizeof(TdfDevice) <= 0xFFFF, "DoReallocStruct takes a u16 record size");

// One test of the walk and what every device of it shares.
struct AttachWalk {
  TdfPackage *packages;
  u32 packageCount;
  u32 walkedIndex;
  TdfPackage *walked;
  u16 testIndex;
  u8 custom;  // package "Custom": one pseudo-device, no host search
  u8 sensor;  // package "Sensor": only sensors with a location
  u32 deviceCount;
  u32 *validTestTotal;
};

bool Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

void *AllocateCleared(u64 size) {
  void *block = gCoreFunction->AllocateMemory(size);
  if (block) memset(block, 0, size);
  return block;
}

u32 Smaller(u32 a, u32 b) { return a < b ? a : b; }

TdfTest *WalkedTest(const AttachWalk *w) { return &w->walked->tests[w->testIndex]; }

// The devices the test's list holds after the search; 0, with a debug line,
// when the list cannot be filled or counted.
u32 FoundDevices(const AttachWalk *w, DeviceList list) {
  const TdfTest *test = WalkedTest(w);
  i32 status = gCoreFunction->FindDevices(list, test->selector);
  if (status != 0) {
    gCoreFunction->DebugPrint("No devices for test '%s': the search failed (%x)\n", test->name,
                              u32(status));
    return 0;
  }
  u32 count = 0;
  status = gCoreFunction->GetDeviceCount(list, &count);
  if (status != 0) {
    gCoreFunction->DebugPrint("No devices for test '%s': the count failed (%x)\n", test->name,
                              u32(status));
    return 0;
  }
  return count;
}

// A sensor without a location text, or with "n/a", is not tested.
bool SensorHasLocation(Device device) {
  char location[kPropertyBufferSize];
  GetLocationSerialNumber(device, location, nullptr, 0);
  return location[0] &&
         gCoreFunction->CompareStringsN(location, "n/a", kSensorNoLocationLength) != 0;
}

bool RangesHold(const TdfPackage *bound, u32 testNumber) {
  if (bound->rangeCount == 0 || !bound->ranges) return true;
  for (u8 i = 0; i < bound->rangeCount; ++i) {
    const BindRange &range = bound->ranges[i];
    if (range.isRange ? testNumber >= range.first && testNumber <= range.last
                      : testNumber == range.first)
      return true;
  }
  return false;
}

// The package the device's record goes to: the first bound package whose
// group name is the device's location and whose ranges take the test number,
// else the walked package.
TdfPackage *OwnerOf(const AttachWalk *w, Device device) {
  TdfPackage *walked = w->walked;
  char location[kPropertyBufferSize];
  if (!ReadDeviceProperty(device, "location", location)) return walked;
  for (u16 i = 0; i < walked->bindCount; ++i) {
    u32 index = walked->binds[i];
    // Indexes of this array only, and never the walked package itself.
    if (index >= w->packageCount || index == w->walkedIndex) continue;
    TdfPackage *bound = &w->packages[index];
    if (Same(bound->groupName, location) && RangesHold(bound, WalkedTest(w)->testNumber))
      return bound;
  }
  return walked;
}

// A decimal number and nothing else, "-" allowed in front.
bool IsDecimalText(const char *text) {
  if (*text == '-') ++text;
  if (!*text) return false;
  for (; *text; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// A property that does not read never excludes. A plain entry excludes the
// device whose property equals its value, a "!" entry the one whose property
// differs from it.
bool Excluded(const TdfPackage *owner, Device device) {
  char value[kPropertyBufferSize];
  for (u16 i = 0; i < owner->dontTestCount; ++i) {
    const DontTestEntry &entry = owner->dontTests[i];
    if (!ReadDeviceProperty(device, entry.property, value)) continue;
    bool equal = entry.compareAsString
                     ? Same(value, entry.compareString)
                     : IsDecimalText(value) && gCoreFunction->StringToInteger(value) == entry.value;
    if (entry.wantMatch ? equal : !equal) return true;
  }
  return false;
}

// Room for one more entry in the record's validTests: a new record's list has
// room for the walked package's tests; a full list grows by as many.
bool RoomForEntry(TdfDevice *record, const AttachWalk *w) {
  u32 step = w->walked->testCount ? w->walked->testCount : 1;
  if (record->validTests && record->validTestCount < record->validTestCapacity) return true;
  const char *name = WalkedTest(w)->name;
  if (record->validTestCount >= kMaxCount) {
    gCoreFunction->DebugPrint("A device record of package %s holds %u tests; '%s' is not added\n",
                              record->package->name, u32(record->validTestCount), name);
    return false;
  }
  if (!record->validTests) {
    record->validTests = static_cast<u16 *>(AllocateCleared(u64(step) * sizeof(u16)));
    if (record->validTests) record->validTestCapacity = u16(step);
  } else {
    u16 growBy = u16(Smaller(step, kMaxCount - record->validTestCapacity));
    if (DoReallocStruct(reinterpret_cast<void **>(&record->validTests), &record->validTestCapacity,
                        growBy, sizeof(u16)) != 0) {
      gCoreFunction->DebugPrint(
          "No memory for more tests of a device record of package %s; "
          "'%s' is not added\n",
          record->package->name, name);
      return false;
    }
  }
  if (!record->validTests) {
    gCoreFunction->DebugPrint("No memory for the tests of a device record of package %s\n",
                              record->package->name);
    return false;
  }
  return true;
}

// Takes back the record GetTestGroup has just added.
void DropNewRecord(TdfPackage *owner) {
  TdfDevice *record = &owner->devices[owner->deviceCount - 1];
  if (record->validTests) gCoreFunction->FreeMemory(record->validTests);
  memset(record, 0, sizeof *record);
  --owner->deviceCount;
}

void ReadLabelValues(TdfDevice *record, const TdfPackage *owner, Device device) {
  char *fields[2] = {record->propertyValueName1, record->propertyValueName2};
  char value[kPropertyBufferSize];
  for (u8 i = 0; i < owner->uiName.listCount && i < 2; ++i)
    if (ReadDeviceProperty(device, owner->uiName.lists[i].property, value))
      CopyToField(fields[i], sizeof record->propertyValueName1, value);
}

// The package's count of attached tests is u16. (A copy past its 65535 tests
// is refused by AddTest.)
bool PairFits(const AttachWalk *w, const TdfPackage *owner) {
  const char *name = WalkedTest(w)->name;
  if (owner->validTestCount >= kMaxCount) {
    gCoreFunction->DebugPrint("Package %s counts %u attached tests; '%s' is not attached\n",
                              owner->name, kMaxCount, name);
    return false;
  }
  return true;
}

// Steps 4 to 10 for one device: owner, exclusions, record, entries.
void AttachToDevice(const AttachWalk *w, Device device) {
  TdfPackage *walked = w->walked;
  const char *name = WalkedTest(w)->name;
  if (w->sensor && !SensorHasLocation(device)) return;
  TdfPackage *owner = !w->custom && walked->bindCount ? OwnerOf(w, device) : walked;
  if (!w->custom && Excluded(owner, device)) return;
  if (!PairFits(w, owner)) return;

  u16 recordsBefore = owner->deviceCount;
  i16 recordIndex = 0;
  TdfDevice *record = GetTestGroup(owner, device, w->deviceCount, &recordIndex);
  if (!record) return;
  bool fresh = owner->deviceCount != recordsBefore;
  if (fresh) record->package = owner;
  if (!RoomForEntry(record, w)) {
    if (fresh) DropNewRecord(owner);
    return;
  }

  // The walked test, or a new copy of it in the bound package; either gets
  // its device list (one entry a device found) on first use.
  bool bound = owner != walked;
  TdfTest *target = bound ? nullptr : WalkedTest(w);
  u16 groupCapacity = u16(Smaller(w->deviceCount, kMaxDeviceRecords));
  u16 *groups = nullptr;
  if (!target || !target->deviceGroups) {
    groups = static_cast<u16 *>(AllocateCleared(u64(groupCapacity) * sizeof(u16)));
    if (!groups) {
      gCoreFunction->DebugPrint("No memory to attach test '%s' of package %s\n", name,
                                walked->name);
      if (fresh) DropNewRecord(owner);
      return;
    }
  } else if (target->deviceGroupCount >= target->deviceGroupCapacity) {
    gCoreFunction->DebugPrint("Test '%s' of package %s has all its %u devices\n", name,
                              walked->name, u32(target->deviceGroupCapacity));
    if (fresh) DropNewRecord(owner);
    return;
  }
  u16 targetIndex = w->testIndex;
  if (bound) {
    if (AddTest(owner, WalkedTest(w)) != 0) {
      gCoreFunction->DebugPrint("No copy of test '%s' in package %s\n", name, owner->name);
      gCoreFunction->FreeMemory(groups);
      if (fresh) DropNewRecord(owner);
      return;
    }
    targetIndex = u16(owner->testCount - 1);
    target = &owner->tests[targetIndex];
    target->deviceGroupCount = 0;
  }
  if (groups) {
    target->deviceGroups = groups;
    target->deviceGroupCapacity = groupCapacity;
  }

  if (fresh) {
    record->testModule = gCoreFunction->FindTestModule(walked->name);
    record->deviceHandle = device;
    CopyToField(record->uiCheckboxName, owner->uiName.label);
  }
  record->validTests[record->validTestCount++] = targetIndex;
  ++owner->validTestCount;
  target->deviceGroups[target->deviceGroupCount++] = u16(recordIndex);
  target->packageIndex = owner->index;
  ++*w->validTestTotal;
  if (!w->custom) ReadLabelValues(record, owner, device);
}

// Steps 1 to 4 for one test: its device list, searched and walked, then freed.
void AttachTest(AttachWalk *w) {
  const TdfTest *test = WalkedTest(w);
  if (!test->selector[0]) return;
  DeviceList list = gCoreFunction->CreateDeviceList();
  if (!list) {
    gCoreFunction->DebugPrint("No devices for test '%s': no device list\n", test->name);
    return;
  }
  w->deviceCount = w->custom ? 1 : FoundDevices(w, list);
#if TOOL_VELTO
  if (w->deviceCount > 1 && Same(w->walked->name, "ThermalInterface") &&
      BoardInList(kFirstThermalInterfaceBoards, kFirstThermalInterfaceBoardCount))
    w->deviceCount = 1;
#endif
  for (u32 i = 0; i < w->deviceCount; ++i) {
    Device device = kCustomDevice;
    if (!w->custom) {
      i32 status = gCoreFunction->GetDeviceAt(list, i, &device);
      if (status != 0 || device == 0) {
        gCoreFunction->DebugPrint("Test '%s' skips device %u of its list (%x)\n", test->name, i,
                                  u32(status));
        continue;
      }
    }
    AttachToDevice(w, device);
  }
  gCoreFunction->FreeDeviceList(list);
}

}  // namespace

TdfDevice *GetTestGroup(TdfPackage *package, Device device, u32 sizeHint, i16 *indexOut) {
  u32 step = sizeHint >= kMaxDeviceRecords ? kMaxDeviceRecords
                                           : sizeHint / kRecordStep * kRecordStep + kRecordStep;
  step = Smaller(step, kMaxDeviceRecords);
  *indexOut = 0;
  if (!package->devices) {
    package->devices = static_cast<TdfDevice *>(AllocateCleared(u64(step) * sizeof(TdfDevice)));
    if (!package->devices) {
      gCoreFunction->DebugPrint("No memory for the device records of package %s\n", package->name);
      return nullptr;
    }
    package->deviceCapacity = u16(step);
    package->deviceCount = 0;
  }
  for (u16 i = 0; i < package->deviceCount; ++i) {
    if (package->devices[i].deviceHandle == device) {
      *indexOut = i16(i);
      return &package->devices[i];
    }
  }
  if (package->deviceCount >= kMaxDeviceRecords) {
    gCoreFunction->DebugPrint("Package %s holds %u device records; no more are made\n",
                              package->name, kMaxDeviceRecords);
    return nullptr;
  }
  if (package->deviceCount == package->deviceCapacity) {
    u16 growBy = u16(Smaller(step, kMaxDeviceRecords - package->deviceCapacity));
    if (DoReallocStruct(reinterpret_cast<void **>(&package->devices), &package->deviceCapacity,
                        growBy, sizeof(TdfDevice)) != 0) {
      gCoreFunction->DebugPrint("No memory for the device records of package %s\n", package->name);
      return nullptr;
    }
  }
  TdfDevice *record = &package->devices[package->deviceCount];
  memset(record, 0, sizeof *record);
  *indexOut = i16(package->deviceCount);
  ++package->deviceCount;
  return record;
}

void FillInTestData(u32 packageCount, u32 *validTestTotal, TdfPackage *packages) {
  if (!packages || packageCount == 0) return;
  u32 unusedTotal = 0;
  // Every count first: a binding appends copies to packages not walked yet.
  u16 *testCounts = static_cast<u16 *>(gCoreFunction->AllocateMemory(u64(packageCount) * 2));
  if (!testCounts) {
    gCoreFunction->DebugPrint("No memory to attach the tests of %u packages\n", packageCount);
    return;
  }
  for (u32 p = 0; p < packageCount; ++p) testCounts[p] = packages[p].testCount;

  AttachWalk w;
  memset(&w, 0, sizeof w);
  w.packages = packages;
  w.packageCount = packageCount;
  w.validTestTotal = validTestTotal ? validTestTotal : &unusedTotal;
  for (u32 p = 0; p < packageCount; ++p) {
    w.walkedIndex = p;
    w.walked = &packages[p];
    w.custom = Same(w.walked->name, "Custom");
    w.sensor = Same(w.walked->name, "Sensor");
    for (u16 t = 0; t < testCounts[p]; ++t) {
      w.testIndex = t;
      AttachTest(&w);
    }
  }
  gCoreFunction->FreeMemory(testCounts);
}
