// Records of the hardware profile: one record per probed device of a class,
// held in fixed-capacity arrays of the state record, and the entry of the
// hardware-description list. Text fields are NUL-terminated and sized as the
// host reports them; a host text always enters through CopyToField.
#pragma once

#include "TeskTypes.h"

// Capacities of the profile arrays.
constexpr u32 kMaxProcessors = 4;
constexpr u32 kMaxMemoryModules = 12;
constexpr u32 kMaxGpus = 4;
constexpr u32 kMaxDisplays = 3;
constexpr u32 kMaxHardDrives = 6;
constexpr u32 kMaxOpticalDrives = 6;
constexpr u32 kMaxSensors = 100;
constexpr u32 kMaxFans = 10;
constexpr u32 kMaxUsbPorts = 10;
constexpr u32 kMaxSerialBusPorts = 5;
constexpr u32 kMaxPointerDevices = 20;
constexpr u32 kMaxEthernetControllers = 10;
constexpr u32 kMaxKeyboards = 20;
// Each sensor kind list holds up to this many record pointers.
constexpr u32 kMaxSensorsPerKind = 100;

// testStatus of a record no test has judged yet.
constexpr i32 kTestStatusUntested = -1;

// One entry of the hardware-description list.
struct HwListEntry {
  char key[64];  // host word or sensor key; empty for an entry nothing fills
  char description[192];
};
static_assert(sizeof(HwListEntry) == 256);
static_assert(offsetof(HwListEntry, description) == 64);

struct SensorRecord {
  u8 accounted;  // matched or skipped by the sensor existence check
  char valueText[256];
  char failedValueText[256];
  char highLimitText[256];
  char lowLimitText[256];
  char key[64];  // a second character 'Z' marks a sensor kept but not shown
  char typeText[23];
  char *description;
  i32 hwListId;
  Device node;
  i32 testStatus;  // -1 untested, 0 ok, 1..3 failed; negative special states
  u32 failureCode;
};

struct FanRecord {
  u8 accounted;
  char failedValueText[256];
  char maxSpeedText[256];
  char minSpeedText[256];
  char speedText[256];
  char location[256];
  char *description;
  i32 hwListId;
  Device node;
  i32 testStatus;
  u32 failureCode;  // 0x40000002 speed too low, 0x40000003 too high
};

// Serves both the hard drives and the optical drives.
struct DriveRecord {
  u32 slotIndex;
  char size[24];
  char mediumType[64];
  char capacity[24];
  char vendor[256];
  char serialNumber[256];
  char location[64];
  char model[256];
  char firmwareVersion[64];
  char speed[16];
  char smartStatus[256];
  char *description;
  i32 hwListId;
  u8 behindSas;
  u8 raidMember;
  Device node;
  i32 testStatus;
  u8 supportedDeviceRead;
  u8 supportedDevice;  // 0 unknown, 1 false, 2 true
  u8 compoundFlag;
};

struct ProcessorRecord {
  char model[16];
  char speed[16];
  char family[16];
  char adjustedMaxSpeed[64];
  char adjustedSpeed[64];
  char cores[64];
  char totalL2[64];
  char l2Cache[64];
  char l3Cache[64];
  char signature[128];
  char location[64];  // "Processor1", "Processor 1" or "1" name the second package
  char *description;
  i32 hwListId;
  Device node;
  i32 testStatus;
};

struct MemoryModuleRecord {
  u8 ecc;
  u8 present;
  char vendor[256];
  char serialNumber[256];
  char ratedSpeed[8];
  char speed[8];
  char type[8];
  char location[64];
  char size[16];
  char vendorName[128];
  char mappedSize[16];
  char *description;
  i32 hwListId;
  Device node;
  i32 testStatus;
};

struct GpuRecord {
  char location[256];
  char *description;
  i32 hwListId;
  char vendor[256];
  char chipCode[256];
  char serialNumber[256];
  char firmware[256];
  char vramText[256];
  Device node;
  i32 testStatus;
};

struct DisplayRecord {
  char location[64];
  char clamshellText[64];
  u32 clamshellClosed;
  char vendor[256];
  char model[256];
  char year[256];
  char week[256];
  char serialNumber[256];
  char portFirmware[256];
  char edidChecksum[256];
  Device node;
};

struct EthernetRecord {
  char location[256];
  char *description;
  i32 hwListId;
  char vendor[256];
  char model[256];
  char hardwareAddress[128];
  Device node;
  i32 testStatus;
};

struct UsbPortRecord {
  char location[256];
  char *description;  // stays null: lookups use the location
  i32 hwListId;
  Device node;
  u8 mouseConnected;
};

struct SerialBusPortRecord {
  char location[256];
  char *description;  // stays null
  i32 hwListId;
  u16 maxSpeed;
  Device node;
};

struct PointerDeviceRecord {
  char vendor[256];
  char type[256];  // "Mouse" or "Trackpad"
  char model[256];
  char firmwareVersion[256];
  char version[256];
  Device node;
};

struct KeyboardRecord {
  char firmwareVersion[256];
  char backlitText[256];
  char builtInText[256];
  char layout[256];
  char language[256];
  char countryCode[256];
  char productId[256];
  char type[256];
  Device node;
};

struct SdCardReaderRecord {
  u8 present;
  char vendor[256];
  char model[256];
  char location[64];
  char firmwareVersion[256];
  char usbSerialNumber[256];
  char type[23];
};

struct ChipsetRecord {
  u8 present;  // the chipset's "vendor-id" read
  char vendorId[256];
  char location[64];
  char revisionId[64];
  char name[64];
  char gpuVendorId[71];
  Device node;
};
