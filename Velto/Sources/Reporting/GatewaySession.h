// Gateway session: the unit properties and marketing names a launching
// gateway leaves in the host, the tool's connection and log on the gateway,
// and the gateway's clock as the tool's time base.
//
// The two host records are declared here on their own so that the state
// record can hold copies of them.
#pragma once

#include "TeskTypes.h"

// The host value "uut-properties". Texts are NUL-terminated within their fields.
struct UnitProperties {
  char modelId[32];
  char boardId[32];
  char systemSerial[32];  // may begin with blanks
  char logicBoardSerial[32];
  char bootRomVersion[32];
  char hcuVersion[36];
  u32 personality;  // bit 0: server
  u8 reserved[104];
};
static_assert(sizeof(UnitProperties) == 304);
static_assert(offsetof(UnitProperties, boardId) == 32);
static_assert(offsetof(UnitProperties, systemSerial) == 64);
static_assert(offsetof(UnitProperties, logicBoardSerial) == 96);
static_assert(offsetof(UnitProperties, bootRomVersion) == 128);
static_assert(offsetof(UnitProperties, hcuVersion) == 160);
static_assert(offsetof(UnitProperties, personality) == 196);
static_assert(offsetof(UnitProperties, reserved) == 200);

struct GpuNamePair {
  char chipCode[64];
  char marketingName[64];
};
static_assert(sizeof(GpuNamePair) == 128);

// The host value "marketing-names". Texts are NUL-terminated within their fields.
struct MarketingNames {
  i32 present;  // non-zero when the record holds names
  char boardIdOverride[32];
  char gatewayServicePlanName[68];  // a name containing "??" is undefined
  char processorNameOverride[64];
  char processorSpeedOverride[6];  // MHz
  char processorSpeedTextOverride[64];
  i32 gpuNameOverrideCount;  // at most 4
  GpuNamePair gpuNameOverrides[4];
};
static_assert(sizeof(MarketingNames) == 756);
static_assert(offsetof(MarketingNames, boardIdOverride) == 4);
static_assert(offsetof(MarketingNames, gatewayServicePlanName) == 36);
static_assert(offsetof(MarketingNames, processorNameOverride) == 104);
static_assert(offsetof(MarketingNames, processorSpeedOverride) == 168);
static_assert(offsetof(MarketingNames, processorSpeedTextOverride) == 174);
static_assert(offsetof(MarketingNames, gpuNameOverrideCount) == 240);
static_assert(offsetof(MarketingNames, gpuNameOverrides) == 244);

#include "GatewayClient.h"

// Session state shared with the data-collection manager.
extern GatewayToolInfo sVelto_ToolInfo;     // "Velto" and an empty version at start
extern u32 sVeltoConnectionID;              // 0 while there is no connection
extern GatewayLogDescriptor sVeltoLogInfo;  // handle kGatewayLogClosed while closed
extern u8 sHasGateway;                      // the tool's gateway log was opened

// The start-up's gateway set-up: InitGatewayToolName("Velto", "1.0.39v15").
void InitGateway();

// Reads the unit properties and marketing names once, then, when the unit
// properties are there and no connection exists, opens the tool's gateway
// connection, takes the gateway's clock and opens the tool's gateway log.
void InitGatewayToolName(const char *tool, const char *version);

// Takes the gateway's date and time as the tool's time base: sets
// timeOffsetSeconds and, for a clock far off, clockError.
void SyncServerTime(u32 connectionId);

// Starts the gateway log descriptor with prefix (when init is set), takes the
// unit's identity from unit (either may be null) and, when the data log has
// no name yet, names it and the gateway log. Returns 1 when the names were
// formed, 0 when the data log already had a name.
u8 SetupGatewayLogs(const UnitProperties *unit, const char *prefix, u8 init);

u32 GetBatteryConnectionID();
