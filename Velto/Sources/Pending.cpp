// The least versions of functions whose own sources are not written yet:
// each does only what its callers need to go on.
#include "Pending.h"

#include "TdfRecords.h"

TdfGlobals *gTDFGlobal;
ParsingGlobals *gParsingGlobals;

namespace {

constexpr u32 kDebugLevelQuiet = 3;
constexpr Guid kFirmwareVariableGuid = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};
constexpr Guid kToolVariableGuid = {
    0xBCDE375E, 0x0999, 0x4EE4, {0x86, 0x91, 0xB5, 0x73, 0xFD, 0x1F, 0xFC, 0xB0}};

void *AllocateZeroed(u64 size) {
  void *block = gCoreFunction->AllocateMemory(size);
  if (block) memset(block, 0, size);
  return block;
}

u8 ReadProperty(Device device, const char *name, char *value) {
  memset(value, 0, 256);
  return gCoreFunction->GetDeviceProperty(device, name, value, 256) == 0 && value[0] &&
         value[0] != '?';
}

}  // namespace

// ---- Diagnostic tests: start-up defaults and the package table.
void InitSharedGlobals() {
  g->debugLevel = kDebugLevelQuiet;
  g->firmwareVariableGuid = kFirmwareVariableGuid;
}

// Until the package table chooses by board identifier, every board gets the
// one file the bundle carries.
void SetupParsingGlobals() {
  if (gParsingGlobals) gCoreFunction->CopyString(gParsingGlobals->tdfName, "Velto_8.tdf");
}

void CountModules() {}
void RunVelto_Tests() {}
void GetPowerHistory() {}
bool IsConsumedResult() { return false; }

// ---- Test definitions: the parsing globals and the loading chain.
void InitParsingGlobals() {
  gTDFGlobal = static_cast<TdfGlobals *>(AllocateZeroed(sizeof(TdfGlobals)));
  gParsingGlobals = static_cast<ParsingGlobals *>(AllocateZeroed(sizeof(ParsingGlobals)));
  if (gParsingGlobals) gParsingGlobals->runModeMask = 1;
}

// Until the grammar exists, a test-definition file counts as loaded when the
// bundle has it; its tests are not read.
i32 XF_TDF_Initialize(const char *name) {
  char path[512];
  gCoreFunction->FormatString(path, sizeof path, "Velto.dmod\\Contents\\Resources\\%s", name);
  File file = gCoreFunction->OpenFile(path, "r");
  if (!file) return i32(kStatusNotFound);
  gCoreFunction->CloseFile(file);
  return 0;
}

void FillInTestData(u32, u32 *, TdfPackage *) {}
void FillInDeviceUIInfo(u32, TdfPackage *) {}

// ---- Shell: the host GUI with its fonts, and the status window.
i32 Kelm_InitializeTeskGUI() {
  i32 status = gCoreFunction->OpenGui();
  if (status != 0) return status;
  g->guiOpened = 1;
  g->screenWidth = gCoreFunction->GetScreenWidth();
  g->screenHeight = gCoreFunction->GetScreenHeight();
  struct {
    Font *font;
    const char *path;
  } const fonts[] = {
      {&g->fontSystem10, "GUI\\Fonts\\Corsten10"},
      {&g->fontSystem14, "GUI\\Fonts\\Corsten14"},
      {&g->fontSystem16, "GUI\\Fonts\\Corsten16"},
      {&g->fontDefault12, "GUI\\Fonts\\Tarnwell12"},
      {&g->fontCourier10, "GUI\\Fonts\\Courier10"},
      {&g->fontArialBlack32, "GUI\\Fonts\\ArialBlack32"},
      {&g->fontArialBlack24, "GUI\\Fonts\\ArialBlack24"},
  };
  for (const auto &f : fonts)
    if (gCoreFunction->LoadFont(f.font, f.path) != 0) return i32(kStatusNotFound);
  gCoreFunction->SetDefaultFont(g->fontDefault12);
  return 0;
}

i32 Initialize_Kelm() {
  i32 width = 500, height = 120;
  i32 x = (i32(g->screenWidth) - width) / 2, y = (i32(g->screenHeight) - height) / 2;
  g->statusWindow = gCoreFunction->CreateControl(0, kControlWindow, 0, x, y, width, height,
                                                 g->fontSystem14, "Status");
  g->progressBar = gCoreFunction->CreateControl(g->statusWindow, kControlProgressBar, 0, 20, 30,
                                                width - 40, 16, 0, "");
  g->statusText = gCoreFunction->CreateControl(g->statusWindow, kControlStatic, 0, 20, 60,
                                               width - 40, 20, g->fontDefault12, "");
  return 0;
}

i32 UnInstall_TESK_Handler() { return 0; }
void WriteStringToLog(const char *) {}

i32 SetTeskNVRAMVariable(const char *name, u32 size, const void *data) {
  i32 status = gCoreFunction->SetNvramVariable(name, &kToolVariableGuid, 7, size, data);
  if (status != 0) gCoreFunction->DebugPrint("[%s] Tesk NVRAM set error :%x\n", name, status);
  return status;
}

void InitGateway() {}
i32 InitDataCollectionManager() { return 0; }
i32 SendProfileInfo(i32) { return 0; }
void CloseMainLog() {}
i32 CloseDataCollectionManager() { return 0; }
i32 InitPreferences(Control, i32, i32) { return 0; }
void DoDebugRestartShutdown() {}

// ---- Machine knowledge: identity, the host probe and the keyboard count.
i32 DoTeskProbe() {
  gCoreFunction->GetEnvironmentValue("system-model", g->systemModel, sizeof g->systemModel);
  if (gCoreFunction->GetEnvironmentValue("system-id", g->boardId, sizeof g->boardId) == 0)
    g->boardIdLength = u16(gCoreFunction->StringLength(g->boardId));
  g->deviceList = gCoreFunction->CreateDeviceList();
  i32 status = gCoreFunction->ProbeHardware(0, g->deviceList);
  if (status != 0) {
    gCoreFunction->DebugPrint(" HTS_Initialize error %d (%x)\n", status, status);
    return status;
  }
  u32 count = 0;
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  char value[256];
  for (u32 i = 0; i < count; ++i) {
    Device device = 0;
    if (gCoreFunction->GetDeviceAt(g->deviceList, i, &device) != 0) continue;
    if (!ReadProperty(device, "class", value)) continue;
    if (gCoreFunction->CompareStrings(value, "Keyboard") == 0 &&
        ReadProperty(device, "is-backlit", value) &&
        gCoreFunction->CompareStrings(value, "TRUE") == 0)
      ++g->backlitKeyboardCount;
  }
  return 0;
}

u8 onAPortable() {
  const char *model = g->systemModel;
  if (gCoreFunction->CompareStringsN(model, "FolvaneRix", 10) == 0) return 1;
  if (gCoreFunction->CompareStringsN(model, "FolvaneLum", 10) == 0) return 1;
  return gCoreFunction->CompareStringsN(model, "Folvane", 7) == 0 && model[7] != 'R';
}

void DoEarlyTests() {}
void GetVolumeInfo() {}

i32 TurnBackLight_Off() {
  if (g->backlitKeyboardCount == 0) return i32(kStatusUnsupported);
  return gCoreFunction->CallDriver(kDriverKeyboard, "set_kb_bklt", 0);
}

i32 TurnBackLight_On() {
  if (g->backlitKeyboardCount == 0) return i32(kStatusUnsupported);
  return gCoreFunction->CallDriver(kDriverKeyboard, "set_kb_bklt", 1);
}

// ---- Configuration display.
void AddRestartShutdownButtons() {}
void FillInHwConfig() {}
void FillInSWConfig() {}
void CleanupSpecWindows() {}
void ShowNoWarrantyDialog(i32) {}
void UpdateFanSettings() {}
void UpdateBatteryValues() {}
void UpdateSensorSettings() {}
void UpdateAdapterValues() {}
