// The gateway client's and session's globals as at tool start, for the
// gateway tests and the gateway fuzzer (the request buffer is the caller's to
// free first).
#pragma once

#include <cstring>

#include "GatewaySession.h"

inline void ResetGatewayGlobals() {
  gLogMessage = nullptr;
  gSCRef = 0;
  std::memset(&sServiceDescriptor, 0, sizeof sServiceDescriptor);
  gGatewayLaunched = 0;
  gConnectionCounter = 0;
  std::memset(gConnectionMonitor, 0, sizeof gConnectionMonitor);
  gTimeoutErr = 0;
  gIsDoingGatewayWrite = 0;
  std::memset(gUnitProperties, 0, sizeof gUnitProperties);
  std::memset(&sVelto_ToolInfo, 0, sizeof sVelto_ToolInfo);
  std::strcpy(sVelto_ToolInfo.name, "Velto");
  sVeltoConnectionID = 0;
  std::memset(&sVeltoLogInfo, 0, sizeof sVeltoLogInfo);
  sHasGateway = 0;
  sLogName[0] = 0;
}
