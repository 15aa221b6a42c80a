// Device lookups over the hardware profile: description attachment, sensor
// filing, live readings, owner lookups by host node, the applicability test
// of the expected sensor and fan tables, the camera and Bluetooth regather
// and the keyboard backlight.
#pragma once

#include "DeviceProperties.h"
#include "TextFields.h"
#include "ToolState.h"

// The record at index *count of records, with *count raised; null when the
// array is full, after a console line naming the class that was passed over.
template <typename Record, u32 N>
Record *TakeNextRecord(Record (&records)[N], u32 *count, const char *className) {
  if (*count >= N) {
    gCoreFunction->DebugPrint("Too many %s devices, %u kept: device passed over\n", className, N);
    return nullptr;
  }
  return &records[(*count)++];
}

// The first of the first count records (at most capacity) whose node is
// node, or null. Handle 0 is no device: a record whose node was never set
// owns nothing.
template <typename Record>
Record *FindOwner(Record *records, u32 count, u32 capacity, Device node) {
  if (node == 0) return nullptr;
  if (count > capacity) count = capacity;
  for (u32 i = 0; i < count; ++i)
    if (records[i].node == node) return &records[i];
  return nullptr;
}

// Attaches to every sensor, fan, memory, drive, processor, Ethernet and
// graphics record its hardware-description text and list index.
void FillInDescriptionLists();

// Appends record to a kind list of capacity entries; a full list passes it
// over with a console line naming the kind and the key.
void AppendToKind(SensorRecord **list, u32 *count, u32 capacity, SensorRecord *record,
                  const char *kind);

// Files a sensor record into the kind list its key names; a full list passes
// the record over with a console line.
void AddSensorLoc(SensorRecord *record);

// Raises the widest-description width of the kind list that holds record.
void FindSensorLength(SensorRecord *record);

// Refresh the live values of every sensor, fan and USB port record.
void UpdateSensorReadings();
void UpdateFanReadings();
void UpdateUSBInputReadings();

// The first record in use whose node is `node`, or null.
SensorRecord *FindThisSensor(Device node);
FanRecord *FindThisFan(Device node);

// Whether one condition of the expected sensor and fan tables holds on this
// machine; the three ids are indices of the hardware-description list (-1:
// no condition).
u8 FoundClassPropValue(i32 classId, i32 propertyId, i32 valueId);

// GetLocationSerialNumber (ToolHooks.h) names the profile component that
// owns a node; it also answers "n/a" for a node nothing owns, and null for
// the SD card reader and the battery, which have no record.

// Walks the device list again for a camera and a Bluetooth controller.
void RegatherCameraBluetooth();

// Switch the keyboard backlight through the host's keyboard driver.
// Return the driver's status, or 0x80000003 without a backlit keyboard.
i32 TurnBackLight_Off();
i32 TurnBackLight_On();
