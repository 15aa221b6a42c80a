// The least versions of the routines the shared library and the shared Velto
// sources call in the tool whose own sources are not written yet: each does
// only what its callers need to go on.
#include "Pending.h"

#include "DataLog.h"
#include "DeviceLookups.h"
#include "TextFields.h"
#include "ToolHooks.h"

// No message handler is installed yet.
i32 UnInstall_TESK_Handler() { return 0; }

// No log is kept yet: a line is taken and dropped.
i32 DataCollectionMgr_logdata(const char *) { return 0; }

i32 CloseDataCollectionManager() { return 0; }

// Read afresh on every call, and not kept.
u8 isServerBitSet() {
  char personality[64];
  u32 size = sizeof personality - 1;
  u32 type = 0;
  if (gCoreFunction->GetSystemConfigValue(1, "personality", personality, &size, &type) == 0)
    return size == 6 && gCoreFunction->CompareStringsN(personality, "server", 6) == 0;
  return g->unitPropertiesLoaded && (g->unitProperties.personality & 1);
}
// No service-plan name table yet: no name is known.
i32 GetSheltraName(const char *, char *) { return 0; }
void ResetSheltraName(const char *, char *) {}

// No data log yet: nothing to name.
i32 InitDataCollectionManager() { return 0; }

// ---- Machine knowledge.
// No lookups by node yet: every sensor and fan a walk meets is new.
SensorRecord *FindThisSensor(Device) { return nullptr; }
FanRecord *FindThisFan(Device) { return nullptr; }
// Sensors are not filed by kind yet.
void AddSensorLoc(SensorRecord *) {}
void UpdateUSBInputReadings() {}
// No audio setting is read yet.
void Audio_NVRAMSetting() {}
// The serial is stored as it reads; no configuration code yet.
void AdjustMLBSerialNumber(char *serial) {
  if (serial[0]) CopyToField(g->logicBoardSerial, serial);
}
// Pexa's own speed text is not written yet: the text stays as read.
void AdjustProcessorSpeed(char *) {}

// No battery or adapter property table yet: nothing to read into.
void GetBatteryProperties() {}
void GetAdapterProperties() {}

// No profile lookups by node yet: nothing owns a node.
void *GetLocationSerialNumber(Device, char *location, char *serial, u8) {
  CopyToField(location, kPropertyBufferSize, "n/a");
  if (serial) CopyToField(serial, kPropertyBufferSize, "n/a");
  return nullptr;
}
// No hardware-description list yet: no key has a description.
void GetHWListDescriptionPtr(char **, const char *, i32 *) {}
