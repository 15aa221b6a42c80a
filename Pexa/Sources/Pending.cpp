// The least versions of the routines the shared library and the shared Velto
// sources call in the tool whose own sources are not written yet: each does
// only what its callers need to go on.
#include "Pending.h"

#include "CapabilityRules.h"
#include "DataLog.h"
#include "DeviceLookups.h"
#include "ModelTables.h"
#include "TextFields.h"
#include "ToolHooks.h"

namespace {

// The adapter revision of the first-generation magnetic connector.
constexpr char kFirstGenerationAdapterRevision[] = "0x0";

}  // namespace

// No message handler is installed yet.
i32 UnInstall_TESK_Handler() { return 0; }

// No log is kept yet: a line is taken and dropped.
i32 DataCollectionMgr_logdata(const char *) { return 0; }

i32 CloseDataCollectionManager() { return 0; }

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

i32 IsLatchet2() {
  if (!BoardInBoardList(kFirstGenerationConnectorBoards)) return 1;
  char value[kPropertyBufferSize];
  if (g->adapterNode && ReadDeviceProperty(g->adapterNode, "ac-adapter-rev", value) &&
      gCoreFunction->CompareStrings(value, kFirstGenerationAdapterRevision) == 0)
    return 0;
  return 1;
}

// No profile lookups by node yet: nothing owns a node.
void *GetLocationSerialNumber(Device, char *location, char *serial, u8) {
  CopyToField(location, kPropertyBufferSize, "n/a");
  if (serial) CopyToField(serial, kPropertyBufferSize, "n/a");
  return nullptr;
}
// No hardware-description list yet: no key has a description.
void GetHWListDescriptionPtr(char **, const char *, i32 *) {}
