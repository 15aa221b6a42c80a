// The start-up hardware probe. The steps run in a fixed order: the identity
// needs the probed tree, the first-look profile needs the identity, and the
// description list needs the profile.
#include "HardwareProbe.h"

#include "BatteryProperties.h"
#include "CapabilityRules.h"
#include "DataLines.h"
#include "DeviceLookups.h"
#include "FirstLookProfile.h"
#include "HardwareDescriptionList.h"
#include "MachineIdentity.h"
#include "ModelTables.h"

namespace {

constexpr i32 kNoDeviceList = i32(kStatusOutOfResources);
// Slow boards: 1500 rounds of 10 ms with the event pump, about 15 s.
constexpr u32 kSlowBoardRounds = 1500;
constexpr u32 kSlowBoardRoundMs = 10;
constexpr u32 kVersionTextSize = 256;
// "Base_" and the first character after it.
constexpr u32 kBasePrefixLength = 5;

bool Equal(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

void WaitForSlowBoard() {
  if (!g->boardId[0] || !BoardInBoardList(kBoardsNeedingProbeTime)) return;
  for (u32 i = 0; i < kSlowBoardRounds; ++i) {
    gCoreFunction->Delay(kSlowBoardRoundMs);
    gCoreFunction->ProcessEvents();
  }
}

// The override line: "bof-version" may replace the override text with
// "Base_" and its value. Returns 0 or the read error other than not found.
i32 LogOverrideVersion() {
  const HostServiceTable *host = gCoreFunction;
  char value[kVersionTextSize] = "";
  i32 status = host->GetEnvironmentValue("bof-version", value, sizeof value);
  CopyToField(g->baseVersion, g->overrideVersion);
  bool notFound =
      g->overrideVersionLength == 0 || (host->StringLength(g->baseVersion) > kBasePrefixLength &&
                                        g->baseVersion[kBasePrefixLength] == '?');
  bool replaced = false;
  if (status == 0) {
    char composed[kVersionTextSize];
    host->FormatString(composed, sizeof composed, "Base_%s", value);
    if (value[0] && !Equal(composed, g->overrideVersion)) {
      CopyToField(g->overrideVersion, composed);
      g->overrideVersionLength = u16(host->StringLength(g->overrideVersion));
      replaced = true;
    }
  } else if (u32(status) == kStatusNotFound) {
    status = 0;
  } else {
    host->DebugPrint("bof error = %d (%x)\n", status, status);
  }
  const char *shownBase = notFound ? "Not Found" : g->baseVersion;
  const char *shownOverride = replaced ? g->overrideVersion : notFound ? "Not Found" : "Not Used";
  OutputLogData_2Fields("DATA", "", -1, "MLB", "Override Version", "Unit_String", shownOverride,
                        "Unit_BaseBofVersionString", shownBase);
  return status;
}

// The toolkit line: which of the three toolkit versions the host gives.
void LogToolkitVersions() {
  const HostServiceTable *host = gCoreFunction;
  if (!g->kelmVersion[0] && !g->kelmLegacyVersion[0]) {
    host->GetEnvironmentValue("kelmVersion", g->kelmVersion, sizeof g->kelmVersion);
    host->GetEnvironmentValue("kelmVersion2", g->kelmLegacyVersion, sizeof g->kelmLegacyVersion);
    host->GetEnvironmentValue("kelmVersion3", g->kelmNbiVersion, sizeof g->kelmNbiVersion);
  }
  if (!g->kelmVersion[0]) {
    OutputStandardLogData("DATA", "", -1, "MLB", "Kelm Version", "Unit_KelmVersionString",
                          "Kelm Version Not Found");
  } else if (g->kelmLegacyVersion[0] || g->kelmNbiVersion[0]) {
    const char *legacy =
        g->kelmLegacyVersion[0] ? g->kelmLegacyVersion : "No legacy version available";
    OutputLogData_3Fields("DATA", "", -1, "MLB", "Kelm Version", "Unit_KelmVersionString",
                          g->kelmVersion, "Unit_KelmLegacyVersionString", legacy,
                          "Unit_KelmNBIVersionString", g->kelmNbiVersion);
  } else {
    OutputLogData_2Fields("DATA", "", -1, "MLB", "Kelm Version", "Unit_KelmVersionString",
                          g->kelmVersion, "Unit_String", "Not running legacy or Kelm images");
  }
}

}  // namespace

i32 DoTeskProbe() {
  const HostServiceTable *host = gCoreFunction;
  host->SetDebugLevel(0);
  g->deviceList = host->CreateDeviceList();
  WaitForSlowBoard();
  i32 status = kNoDeviceList;
  if (g->deviceList) {
    g->probing = 1;
    status = host->ProbeHardware(0, g->deviceList);
    g->probing = 0;
  }
  if (status != 0) {
    char line[256];
    host->FormatString(line, sizeof line, " HTS_Initialize error %d (%x)\n", status, status);
    host->DebugPrint("%s", line);
    return status;
  }

  SetVekModel();
  if (onAPortable()) InitializeBatteryData();
  host->SetControlText(g->statusText, "Searching for information.");
  FirstLookProfile();
  status = LogOverrideVersion();
  LogToolkitVersions();
  InitTeskStrings();
  FillInDescriptionLists();
  return status;
}
