// Gateway session set-up: the unit's identity from the launching gateway,
// the tool's connection and log on the gateway, and the gateway's clock.
#include "GatewaySession.h"

#include "DataLines.h"
#include "DataLog.h"
#include "TextFields.h"
#include "TimeTexts.h"
#include "ToolState.h"
#include "UnitHelpers.h"

GatewayToolInfo sVelto_ToolInfo = {"Velto", ""};
u32 sVeltoConnectionID;
GatewayLogDescriptor sVeltoLogInfo;
u8 sHasGateway;

namespace {

constexpr const char *kToolWord = "Velto";
constexpr i32 kClockYearLimit = 2005;         // a host year up to this one is reported as a year
constexpr i32 kClockYearBias = 1000;          // clockError holds such a year less this
constexpr i64 kClockToleranceSeconds = 1200;  // 20 minutes
constexpr u16 kEarliestGatewayYear = 2000;

template <u64 N>
void terminate(char (&field)[N]) {
  field[N - 1] = 0;
}

// Host records hold texts within their fields; one that fills its field
// gets its last byte as terminator, and the graphics count stays within the array.
void terminateFields(UnitProperties *unit) {
  terminate(unit->modelId);
  terminate(unit->boardId);
  terminate(unit->systemSerial);
  terminate(unit->logicBoardSerial);
  terminate(unit->bootRomVersion);
  terminate(unit->hcuVersion);
}

void terminateFields(MarketingNames *names) {
  terminate(names->boardIdOverride);
  terminate(names->gatewayServicePlanName);
  terminate(names->processorNameOverride);
  terminate(names->processorSpeedOverride);
  terminate(names->processorSpeedTextOverride);
  for (GpuNamePair &pair : names->gpuNameOverrides) {
    terminate(pair.chipCode);
    terminate(pair.marketingName);
  }
  constexpr i32 kPairs = i32(sizeof names->gpuNameOverrides / sizeof names->gpuNameOverrides[0]);
  if (names->gpuNameOverrideCount < 0) names->gpuNameOverrideCount = 0;
  if (names->gpuNameOverrideCount > kPairs) names->gpuNameOverrideCount = kPairs;
}

const char *skipBlanks(const char *text) {
  while (*text == ' ') ++text;
  return text;
}

// The serial, the logic-board serial and the board identifier of a record;
// mlbSerial (the field's size) receives the logic-board serial as trimmed.
void takeUnitIdentity(const UnitProperties &unit, char *mlbSerial) {
  CopyToField(g->systemSerialNumber, skipBlanks(unit.systemSerial));
  CopyToField(mlbSerial, sizeof unit.logicBoardSerial, unit.logicBoardSerial);
  AdjustMLBSerialNumber(mlbSerial);
  CopyToField(g->boardId, unit.boardId);
  g->boardIdLength = u16(gCoreFunction->StringLength(g->boardId));
}

void readUnitProperties() {
  i32 status = gCoreFunction->GetEnvironmentValue("uut-properties", &g->unitProperties,
                                                  sizeof g->unitProperties);
  if (status) {
    gCoreFunction->DebugPrint("Error UUT properties = %x\n", u32(status));
    return;
  }
  UnitProperties &unit = g->unitProperties;
  terminateFields(&unit);
  g->unitPropertiesLoaded = 1;
  char serial[sizeof unit.logicBoardSerial];
  takeUnitIdentity(unit, serial);
  CopyToField(g->logicBoardSerial, serial);
  CopyToField(g->hcuVersion, unit.hcuVersion);
  CopyToField(g->bootRomVersion, unit.bootRomVersion);
  CopyToField(g->systemModel, unit.modelId);

  // The board identifier names a file of the host's, so it goes through the file-name copy.
  char board[sizeof unit.boardId];
  CopyToFileNameField(board, sizeof board, g->boardId);
  char overrideFile[sizeof board + 8];
  gCoreFunction->FormatString(overrideFile, sizeof overrideFile, "%s.bof", board);
  gCoreFunction->SetEnvironmentValue("use-override-file", overrideFile,
                                     u32(gCoreFunction->StringLength(overrideFile) + 1));

  if (gCoreFunction->GetEnvironmentValue("marketing-names", &g->marketingNames,
                                         sizeof g->marketingNames) != 0)
    return;
  // The copy is kept whatever its present field says, so it is cut to its fields either way.
  terminateFields(&g->marketingNames);
  if (g->marketingNames.present) {
    g->marketingNamesLoaded = 1;
    CopyToField(g->servicePlanName, g->marketingNames.gatewayServicePlanName);
  }
}

// The tool's name and version as the connection announces them.
void setToolIdentity(const char *tool, const char *version) {
  if (!sVelto_ToolInfo.version[0]) {
    CopyToField(sVelto_ToolInfo.version, version);
  } else if (gCoreFunction->CompareStrings(sVelto_ToolInfo.version, version) != 0) {
    CopyToField(sVelto_ToolInfo.version, version);
    CopyToField(sVelto_ToolInfo.name, tool);
  }
}

bool isUsableDate(const DateTime &time) {
  return time.year >= kEarliestGatewayYear && time.month >= 1 && time.month <= 12 &&
         time.day >= 1 && time.day <= 31 && time.hour <= 23 && time.minute <= 59 &&
         time.second <= 59;
}

}  // namespace

void InitGateway() {
  // The log names and header use the compact form from the start;
  // InitPreferences sets it again.
  g->timeStampFormatFlag = 1;
  InitGatewayToolName(kToolWord, VELTO_TOOL_VERSION);
}

void InitGatewayToolName(const char *tool, const char *version) {
  if (!g->unitPropertiesLoaded) readUnitProperties();
  if (!g->unitPropertiesLoaded || sVeltoConnectionID != 0) return;

  setToolIdentity(tool, version);
  if (Hux_OpenGatewayConnection(&sVelto_ToolInfo, &sVeltoConnectionID) != 0) return;
  SyncServerTime(sVeltoConnectionID);

  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "%s/", tool);
  SetupGatewayLogs(&g->unitProperties, g->labelText, 1);

  if (sVeltoConnectionID != 0 && sVeltoLogInfo.handle == kGatewayLogClosed &&
      Hux_LogOpen(sVeltoConnectionID, &sVeltoLogInfo) == 0)
    sHasGateway = 1;
}

u8 SetupGatewayLogs(const UnitProperties *unit, const char *prefix, u8 init) {
  if (prefix && init) Hux_InitLogInfo(&sVeltoLogInfo, prefix);
  if (unit) {
    UnitProperties copy = *unit;
    terminateFields(&copy);
    char serial[sizeof copy.logicBoardSerial];
    if (copy.systemSerial[0]) takeUnitIdentity(copy, serial);
  }
  if (sLogName[0]) return 0;

  char timeText[kTimeTextSize];
  ConvertTimeToLogStamp(gCoreFunction->GetCurrentTime(), timeText);
  char serial[sizeof g->systemSerialNumber];
  CopyToFileNameField(serial, sizeof serial, g->systemSerialNumber);
  const char *toolWord = sVelto_ToolInfo.name;
  gCoreFunction->FormatString(sLogName, sizeof sLogName, "%sLogs\\%s %s %s.txt", toolWord, toolWord,
                              timeText, serial);
  u64 used = gCoreFunction->StringLength(sVeltoLogInfo.name);
  gCoreFunction->FormatString(sVeltoLogInfo.name + used, sizeof sVeltoLogInfo.name - used,
                              "%s %s %s.txt", toolWord, timeText, serial);
  return 1;
}

void SyncServerTime(u32 connectionId) {
  DateTime gateway = {};
  if (Hux_GetGatewayDateTimeStamp(connectionId, &gateway) != 0) return;
  // A date the host cannot turn into seconds (a 30 February) answers 0.
  u64 gatewaySeconds = isUsableDate(gateway) ? gCoreFunction->DateTimeToSeconds(&gateway) : 0;
  if (gatewaySeconds == 0) {
    gCoreFunction->DebugPrint("Gateway date and time out of range: %u-%u-%u %u:%u:%u\n",
                              gateway.year, gateway.month, gateway.day, gateway.hour,
                              gateway.minute, gateway.second);
    return;
  }
  u64 hostSeconds = gCoreFunction->GetCurrentTime();
  if (gatewaySeconds == hostSeconds) return;

  i64 offset = i64(gatewaySeconds) - i64(hostSeconds);
  constexpr i64 kMin = -2147483647 - 1, kMax = 2147483647;
  if (offset < kMin) offset = kMin;
  if (offset > kMax) offset = kMax;
  g->timeOffsetSeconds = i32(offset);

  DateTime host = {};
  gCoreFunction->SecondsToDateTime(hostSeconds, &host);
  if (i32(host.year) <= kClockYearLimit)
    g->clockError = i32(host.year) - kClockYearBias;
  else if (offset > kClockToleranceSeconds || offset < -kClockToleranceSeconds)
    g->clockError = i32(offset);
}

u32 GetBatteryConnectionID() { return sVeltoConnectionID; }
