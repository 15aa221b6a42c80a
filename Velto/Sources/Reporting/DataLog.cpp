#include "DataLog.h"

#include "DataLines.h"
#include "DiagnosticsProfile.h"
#include "GatewaySession.h"
#include "TextFields.h"
#include "TimeTexts.h"

char sLogName[kLogNameSize];

// One byte past the limit keeps the captured text terminated.
static_assert(sizeof(VeltoState::capturedLogText) == kCapturedLogLimit + 1);

namespace {

constexpr char kToolWord[] = "Velto";
constexpr char kEndOfLogLine[] = "DATA\tEND_OF_LOG\n";
constexpr i32 kProfileAlreadyBuilt = -11;
constexpr i32 kNotWritten = -1;

File sFile;  // open only while one line is written

u8 NetworkBoot() { return gCoreFunction->IsNetworkBoot() != 0; }

// The tool's log on the gateway has been opened and not closed since.
u8 ToolGatewayLogOpen() { return sVeltoLogInfo.handle != kGatewayLogClosed; }

u8 SerialIsMissing(const char *serial) { return !serial[0] || serial[0] == '?'; }

// "1.0.39v15" as file names carry it: dots become "_", a blank ends it.
void VersionForFileName(const char *version, char *out, u64 outSize) {
  u64 i = 0;
  for (; version[i] && version[i] != ' ' && i + 1 < outSize; ++i)
    out[i] = version[i] == '.' ? '_' : version[i];
  out[i] = 0;
}

// "<tool>Logs\<tool>_<version>_<time>_<serial>.txt", or "..._NoSer.txt".
void NameLog(const char *tool, const char *version, u64 now) {
  char timeText[kTimeTextSize];
  ConvertTimeToStringFile(now, timeText, 1);
  if (SerialIsMissing(g->systemSerialNumber)) {
    gCoreFunction->FormatString(sLogName, sizeof sLogName, "%sLogs\\%s_%s_%s_NoSer.txt", tool, tool,
                                version, timeText);
    return;
  }
  char serial[sizeof g->systemSerialNumber];
  CopyToFileNameField(serial, sizeof serial, g->systemSerialNumber);
  gCoreFunction->FormatString(sLogName, sizeof sLogName, "%sLogs\\%s_%s_%s_%s.txt", tool, tool,
                              version, timeText, serial);
}

// Creates the log file empty (and its folder when needed), or settles on the
// gateway, or on no writing at all; then logs the header text(s).
void StartLog(const char *tool, const char *firstHeader, const char *header) {
  u8 network = NetworkBoot();
  u8 running = IsRunningGateway();
  File file = 0;
  if (!sHasGateway && !g->unitPropertiesLoaded && !network)
    file = gCoreFunction->OpenFile(sLogName, "w");
  if (!file && !network && !running) {
    char folder[64];
    gCoreFunction->FormatString(folder, sizeof folder, "%sLogs", tool);
    File handle = gCoreFunction->OpenFile(folder, "d");
    if (handle) {
      gCoreFunction->CloseFile(handle);
      file = gCoreFunction->OpenFile(sLogName, "w");
    }
  }
  if (file) gCoreFunction->CloseFile(file);
  if (!file && !running) {
    gCoreFunction->DebugPrint("Write not available at start\n");
    g->logWriteDisabled = 1;
    return;
  }
  if (network) g->logWriteDisabled = 1;
  if (firstHeader) DataCollectionMgr_logdata(firstHeader);
  DataCollectionMgr_logdata(header);
}

// Where a line goes after capture: the checks every write makes. Returns 0
// when the write may go on (with sFile open for a file write), else -1.
// trace prints the console trace of a line write.
i32 OpenForWrite(const char *line, u8 trace) {
  u8 network = NetworkBoot();
  u8 running = IsRunningGateway();
  if (trace) {
    gCoreFunction->DebugPrint("Should write = %d %d [%s]\n", i32(network), i32(running), sLogName);
    gCoreFunction->DebugPrint("****[%s] %x -->[%s] (%d %d) [%s]\n", sLogName,
                              u32(g->logWriteDisabled), line, i32(network), i32(running),
                              sVeltoLogInfo.name);
  }
  if (sLogName[0] && running && !ToolGatewayLogOpen()) return kNotWritten;
  if (!network && g->logWriteDisabled) {
    gCoreFunction->DebugPrint("No write available\n");
    return kNotWritten;
  }
  if (sLogName[0] && !network && !running) {
    sFile = gCoreFunction->OpenFile(sLogName, "a+");
    if (!sFile) {
      if (trace) gCoreFunction->DebugPrint("Failed log write\n");
      return kNotWritten;
    }
  }
  return 0;
}

// Sends text to the gateway log or appends length bytes of it to the file
// opened by OpenForWrite, never both.
void WriteOut(const char *text, u64 length, u8 trace) {
  if (IsRunningGateway()) {
    if (trace)
      gCoreFunction->DebugPrint("Gateway: -->[%s]%s] (%d %d) [%s]\n", sVeltoLogInfo.name, text,
                                i32(NetworkBoot()), i32(IsRunningGateway()), sLogName);
    Hux_LogWrite(sVeltoConnectionID, &sVeltoLogInfo, text);
  }
  if (sFile) {
    if (trace) gCoreFunction->DebugPrint("About to write %d\n", i32(length));
    gCoreFunction->WriteFile(text, 1, length, sFile);
    if (trace) gCoreFunction->DebugPrint("About to close\n");
    gCoreFunction->CloseFile(sFile);
    sFile = 0;
  }
  if (trace) gCoreFunction->DebugPrint("Finished\n");
}

}  // namespace

u8 IsRunningGateway() { return sHasGateway && g->unitPropertiesLoaded; }

u8 GatewayLogOpen() { return IsRunningGateway(); }

i32 InitDataCollectionManager() {
  if (g->logNamed) return 0;
  u64 now = gCoreFunction->GetCurrentTime();
  char version[32];
  VersionForFileName(VELTO_TOOL_VERSION, version, sizeof version);
  NameLog(kToolWord, version, now);
  g->logNamed = 1;
  SetInitialLog();
  return 0;
}

void SetInitialLog() {
  char header[kLogHeaderTextSize];
  GetHeaderString(header, sizeof header);
  StartLog(kToolWord, nullptr, header);
}

i32 InitDataCollectionMgr2(const char *tool, const char *version) {
  if (g->logNamed2) return 0;
  if (!tool) tool = "";
  if (!version) version = "";
  u64 now = gCoreFunction->GetCurrentTime();
  NameLog(tool, version, now);
  g->logNamed2 = 1;
  SetInitialLog2(now, tool, version);
  return 0;
}

void SetInitialLog2(u64 time, const char *tool, const char *version) {
  if (!tool) tool = "";
  if (!version) version = "";
  char header[kLogHeaderTextSize];
  GetHeaderString2(time, header, sizeof header, tool, version);
  StartLog(tool, g->logHeaderText, header);
}

i32 DataCollectionMgr_logdata(const char *line) {
  if (!line) return 0;
  u64 length = gCoreFunction->StringLength(line);
  if (g->logCaptureMode != 0 && length != 0) {
    // A full capture loses only the captured copy of a line that is also
    // written; a capture-only line has nowhere else to go.
    if (u64(g->capturedLogLength) + length <= kCapturedLogLimit) {
      memcpy(g->capturedLogText + g->capturedLogLength, line, length);
      g->capturedLogLength += u32(length);
      g->capturedLogText[g->capturedLogLength] = 0;
    } else if (g->logCaptureMode == kLogCaptureOnly) {
      return i32(kStatusBufferTooSmall);
    }
    if (g->logCaptureMode == kLogCaptureOnly) return 0;
  }
  if (OpenForWrite(line, g->debugTrace) != 0) return kNotWritten;
  WriteOut(line, length, g->debugTrace);
  return 0;
}

i32 DataCollectionMgr_logSavedData() {
  if (g->capturedLogLength == 0) return 0;
  if (sLogName[0] && IsRunningGateway() && !ToolGatewayLogOpen()) {
    gCoreFunction->DebugPrint("Log not open; not writing anything out\n");
    return kNotWritten;
  }
  if (OpenForWrite(g->capturedLogText, 0) != 0) return kNotWritten;
  WriteOut(g->capturedLogText, g->capturedLogLength, 0);
  return 0;
}

void CloseMainLog() {
  // The start-up closes the log and then data collection, which closes it
  // again; a log that was never started has nothing to end.
  if (g->logEnded || !(g->logNamed || g->logNamed2)) return;
  g->logEnded = 1;
  CopyToField(g->logLineBuffer, kEndOfLogLine);
  AddNAToLogBuffer(g->logLineBuffer, kLogLineSize);
  u8 network = NetworkBoot();
  if (IsRunningGateway() && network) {
    if (ToolGatewayLogOpen()) {
      if (sVeltoConnectionID != 0) {
        DataCollectionMgr_logdata(g->logLineBuffer);
        Hux_LogClose(sVeltoConnectionID, &sVeltoLogInfo);
      }
      sVeltoLogInfo.handle = kGatewayLogClosed;
    }
    if (sVeltoConnectionID != 0) {
      Hux_CloseGatewayConnection(sVeltoConnectionID);
      sVeltoConnectionID = 0;
    }
  } else if (!network) {
    DataCollectionMgr_logdata(g->logLineBuffer);
  }
}

i32 CloseDataCollectionManager() {
  CloseMainLog();
  sHasGateway = 0;
  if (sFile) {
    gCoreFunction->CloseFile(sFile);
    sFile = 0;
  }
  return 0;
}

// A profile that could not be built has length 0 and is never sent.
i32 SendProfileInfo(i32 mode) {
  if (mode == kProfileAlreadyBuilt) {
    if (!IsRunningGateway()) return 0;
    if (g->profileTextLength != 0)
      Hux_SendProfile(sVeltoConnectionID, &sVeltoLogInfo, g->profileText);
    return i32(g->profileTextLength);
  }
  i32 length = i32(CreateDiagProfile());
  if (length != 0 && IsRunningGateway())
    Hux_SendProfile(sVeltoConnectionID, &sVeltoLogInfo, g->profileText);
  return length;
}

void ReSendProfileInfo(const char *text) {
  if (text && IsRunningGateway()) Hux_SendProfile(sVeltoConnectionID, &sVeltoLogInfo, text);
}

i32 DoTouchGatewayConnection() {
  if (!NetworkBoot()) return kNotWritten;
  if (IsRunningGateway()) return Hux_TouchGatewayConnection(sVeltoConnectionID);
  return 0;
}

void CopyToFileNameField(char *field, u64 fieldSize, const char *text) {
  CopyToField(field, fieldSize, text);
  if (!field || fieldSize == 0) return;
  constexpr char kRefused[] = "\\/:*?\"<>|";
  u8 afterDot = 0;
  for (char *c = field; *c; ++c) {
    // Every dot of a run of two or more, so no ".." survives.
    u8 inDotRun = *c == '.' && (afterDot || c[1] == '.');
    afterDot = *c == '.';
    u8 refused = u8(*c) < 0x20 || u8(*c) == 0x7F;
    for (const char *r = kRefused; *r && !refused; ++r) refused = *c == *r;
    if (refused || inDotRun) *c = '_';
  }
}
