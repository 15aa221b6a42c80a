// Velto's entry: builds the state, runs the start-up sequence in its fixed
// order, then keeps the live windows fresh and blinks the keyboard backlight
// until the machine is restarted or shut down.
#include "VeltoMain.h"

#include "BatteryVerdict.h"
#include "CapabilityRules.h"
#include "ConsumedDialog.h"
#include "DataLog.h"
#include "DetailWindows.h"
#include "DeviceLabels.h"
#include "DeviceLookups.h"
#include "HardwareProbe.h"
#include "LiveWindows.h"
#include "MessageHandler.h"
#include "ModelRules.h"
#include "ModuleTests.h"
#include "NvramVariables.h"
#include "PackageTable.h"
#include "PictureButtons.h"
#include "Preferences.h"
#include "SensorRows.h"
#include "ShellModelTables.h"
#include "ShutdownCauses.h"
#include "SoftwareWindow.h"
#include "StatusWindow.h"
#include "TdfChoice.h"
#include "TdfRecords.h"
#include "TestAttachment.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "UnitHelpers.h"
#include "Volumes.h"

ToolState *g;

namespace {

// Copied into g by index, so inserting an entry shifts the number of each one after it.
const char *const kModulePictureTemplates[kModulePictureTemplateCount] = {
    "Velto.dmod\\Contents\\Resources\\USBInput_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\speaker_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\sensor_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\processor_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\opticalDrive_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\hardDrive_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\memory_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\latchet_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\logicBoard_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\LCD_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\keyboard_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\irPort_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\GPU_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\fanMotor_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\camera_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\camerad_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\bluetooth_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\battery_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\adapter_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\Nimbet_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\Display_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\Ethernet_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\PowerSupply_%s%s.bmp",
    "Velto.dmod\\Contents\\Resources\\SDCard_%s%s.bmp",
};

// Same order as the picture templates. The last three, the specification entries, have no
// template.
const char *const kModuleNames[kModulePictureCount] = {
    "Orlim USB Input Devices",
    "Speaker",
    "Sensors",
    "Processor",
    "Optical Drive",
    "Hard Drive",
    "Memory",
    "Latchet",
    "Logic Board",
    "LCD",
    "Keyboard",
    "IR Port",
    "GPU",
    "Fan (motor)",
    "Camera",
    "Camera",
    "Bluetooth",
    "Battery",
    "Adapter",
    "Nimbet",
    "Display",
    "Ethernet",
    "Power Supply",
    "SD Board",
    "Software Specifications",
    "Hardware Specifications",
    "Firmware Specifications",
};

constexpr u32 kDebugLevelVerbose = 15;
constexpr i64 kStatusLightEndOfRun = 2;
constexpr u32 kStoreNoMessages = 2000;

void Pump() { gCoreFunction->ProcessEvents(); }

void ShowStatus(const char *text) { gCoreFunction->SetControlText(g->statusText, text); }

// Every early return leaves the host as it found it: no handler registered,
// the data log closed, the GUI closed when it was opened.
void ReleaseBeforeReturn() {
  UnInstall_TESK_Handler();
  CloseMainLog();
  CloseDataCollectionManager();
  // The flag is tested because this also runs after a GUI start that failed, and cleared so that
  // the GUI is closed once.
  if (g->guiOpened) {
    gCoreFunction->CloseGui();
    g->guiOpened = 0;
  }
}

void ReportTestDefinitionFailure(i32 status) {
  // A handler may use textBuffer during the pump below, so the text is built here.
  char text[256];
  // Without parsing globals the message shows an empty name between the brackets.
  const char *name = gParsingGlobals ? gParsingGlobals->tdfName : "";
  if (u32(status) == kStatusNotFound)
    gCoreFunction->FormatString(text, sizeof text, "TDF not found issue [%s]\n", name);
  else
    gCoreFunction->FormatString(text, sizeof text, "TDF problem %x [%s]\n", u32(status), name);
  // Passed as an argument, so a percent sign in the name is not taken as a format.
  gCoreFunction->DebugPrint("%s", text);
  ShowStatus(text);
  Pump();
  WriteStringToLog(text);
}

}  // namespace

// Needs g to be allocated, as the texts are copied into its own buffers.
void InitVelto_Globals() {
  for (i32 i = 0; i < kModulePictureTemplateCount; ++i)
    gCoreFunction->CopyString(g->modulePictureTemplates[i], kModulePictureTemplates[i]);
  for (i32 i = 0; i < kModulePictureCount; ++i)
    gCoreFunction->CopyString(g->moduleNames[i], kModuleNames[i]);
}

void AdjustDone() {
  // The status window goes, with events processed, before the other windows are cleaned up and the
  // closing buttons appear.
  gCoreFunction->HideControl(g->statusWindow);
  Pump();
  CleanupSpecWindows();
  g->runDone = 1;
  // Result codes 0 and 5 show no dialog even when the result counts as consumed.
  if (IsConsumedResult() && g->batteryResultCode != 0 && g->batteryResultCode != 5)
    ShowNoWarrantyDialog(2);
  gCoreFunction->ShowControl(g->shutdownPictureButton);
  gCoreFunction->ShowControl(g->restartPictureButton);
}

// Sets the first tick one clock unit ahead, so the live windows are not refreshed at once, and
// takes the backlight as off.
void MainLoopBegin(MainLoopState *loop) {
  loop->lastClock = gCoreFunction->GetCurrentTime();
  loop->nextTick = loop->lastClock + 1;
  loop->passCount = 0;
  loop->blinkCount = 0;
  loop->backlightOn = false;
}

// Steps the backlight blink, then refreshes at most one live view and returns which. The first
// open one wins, in the order fan, battery, sensor, adapter; a portable's adapter lines are
// updated only when none of these is open.
LiveView MainLoopTick(MainLoopState *loop) {
  if (g->backlitKeyboardCount != 0) {
    ++loop->blinkCount;
    // The light changes on each tick once a failure was seen, otherwise on each third, so a full
    // on-off cycle takes 2 or 6 ticks.
    i32 period = g->failureSeen ? 1 : 3;
    // At or past: a failure seen mid-period shortens the period under the count.
    if (loop->blinkCount >= period) {
      loop->blinkCount = 0;
      if (loop->backlightOn) {
        TurnBackLight_Off();
        loop->backlightOn = false;
      } else {
        TurnBackLight_On();
        loop->backlightOn = true;
      }
    }
  }
  // Counted from the latest reading and not from the old target, so ticks missed during slow work
  // are not made up: due at 105 but run at 110, the next is due at 111.
  loop->nextTick = loop->lastClock + 1;

  if (g->modulePictures[ePict_FanMotor].detailOpen) {
    UpdateFanSettings();
    return eLiveView_Fan;
  }
  if (g->modulePictures[ePict_Battery].detailOpen) {
    UpdateBatteryValues();
    return eLiveView_Battery;
  }
  if (g->modulePictures[ePict_Sensor].detailOpen) {
    UpdateSensorSettings();
    return eLiveView_Sensor;
  }
  if (g->modulePictures[ePict_Adapter].detailOpen) {
    UpdateAdapterValues();
    return eLiveView_Adapter;
  }
  if (onAPortable() && g->adapterWattageValue) {
    UpdateAdapterValues();
    return eLiveView_PortableAdapterLines;
  }
  return eLiveView_None;
}

void MainLoopPass(MainLoopState *loop) {
  // Reads the clock once in kClockReadPasses passes and uses the kept value in between, so a tick
  // may come a little late.
  if (++loop->passCount == kClockReadPasses) {
    loop->lastClock = gCoreFunction->GetCurrentTime();
    loop->passCount = 0;
  }
  // A tick moves nextTick past lastClock, so the passes until the next clock reading do not tick
  // again.
  if (loop->lastClock >= loop->nextTick) MainLoopTick(loop);
  Pump();
  // Both counts start again after the events of each pass. The first pass also ends the
  // kStoreNoMessages value set at the end of the run.
  g->runMessageCount = 0;
  g->probeMessageCount = 0;
}

// A missing state record or a GUI failure is returned as a status, while a failed probe or
// test-definition load returns 0. The order of the steps matters, since later ones read what
// earlier ones put in g.
i32 VeltoMain(i32, void *) {
  // 1. The state record.
  g = static_cast<ToolState *>(gCoreFunction->AllocateMemory(sizeof(ToolState)));
  if (!g) {
    gCoreFunction->DebugPrint("Velto: no memory for the state record (%lu bytes)\n",
                              u64(sizeof(ToolState)));
    return i32(kStatusOutOfResources);
  }
  // Controls, counts and flags start at 0, and tests such as those of guiOpened and statusWindow
  // depend on that.
  memset(g, 0, sizeof(ToolState));

  // 2-5. Defaults, tables, debug level, parsing globals, names.
  InitSharedGlobals();
  InitVelto_Globals();
  g->trimMessageText = 1;
  // Stays set through DoTeskProbe and is cleared right after it.
  g->probing = 1;
  g->debugLevel = kDebugLevelVerbose;
  gCoreFunction->SetDebugLevel(kDebugLevelVerbose);
  g->showDeviceLoading = 1;
  InitParsingGlobals();
  gCoreFunction->CopyString(g->toolName, "Veltoscope");
  gCoreFunction->CopyString(g->packageName, "Veltoscope");

  // 6-7. GUI and the status window.
  i32 status = Kelm_InitializeTeskGUI();
  if (status != 0) {
    ReleaseBeforeReturn();
    return status;
  }
  status = Initialize_Kelm();
  Pump();
  if (status != 0) {
    ReleaseBeforeReturn();
    return status;
  }

  // 8-11. Gateway, data log, preferences.
  Pump();
  // Comes before the preferences, because an advanced index is saved only when there is no
  // gateway.
  InitGateway();
  ShowStatus("Setting up logging.");
  Pump();
  InitDataCollectionManager();
  InitPreferences(0, i32(g->screenWidth) - 200, i32(g->screenHeight) - 88);
  // Resets only the control; startProgressBar keeps its count, so the next increment goes on from
  // there.
  gCoreFunction->SetControlValue(g->progressBar, 0);

  // 12-15. The hardware probe.
  ShowStatus("Looking for hardware.");
  Pump();
  i32 probeStatus = DoTeskProbe();
  g->verboseMode = 0;
  g->probing = 0;
  // Sets the maximum again after the probe, as IncProgressBar may have taken it before the device
  // counts were complete. It is the same sum, used above 20 sensors.
  if (g->progressBar && g->sensorCount > 20)
    gCoreFunction->SetControlMaximum(
        g->progressBar, i64(g->sensorCount) + g->memoryModuleCount + g->hardDriveCount + 310);
  if (probeStatus != 0) {
    ReleaseBeforeReturn();
    return 0;
  }

  // 16-18. Test definitions for this board.
  ShowStatus("Initializing data structures.");
  gCoreFunction->GetDeviceCount(g->deviceList, &g->deviceCount);
  gCoreFunction->GetEnvironmentValue("ip-address", g->ipAddress, sizeof g->ipAddress);
  SetupParsingGlobals();
  status = XF_TDF_Initialize(gParsingGlobals ? gParsingGlobals->tdfName : "");
  if (status != 0) {
    ReportTestDefinitionFailure(status);
    // The automation settings still apply after a failed load, so a restart sequence can go on;
    // the release below is reached only when this returns.
    DoDebugRestartShutdown();
    ReleaseBeforeReturn();
    return 0;
  }

  // 19-26. Windows, inventory, tests.
  ShowStatus("Setting up windows.");
  Pump();
  // Reads the package table, so it may run only after XF_TDF_Initialize has succeeded.
  FillInTestData(gTDFGlobal->saPackageCount, &gTDFGlobal->saValidTestTotal, gTDFGlobal->saPackages);
  FillInDeviceUIInfo(gTDFGlobal->saPackageCount, gTDFGlobal->saPackages);
  CountModules();
  // Has to come before AdjustDone, which shows the two buttons.
  AddRestartShutdownButtons();
  DoEarlyTests();
  FillInHwConfig();
  Pump();
  GetVolumeInfo();
  FillInSWConfig();
  Pump();
  GetPowerHistory();
  Pump();
  SendProfileInfo(-3);
  RunVelto_Tests();
  Pump();
  AdjustDone();
  Pump();

  // 27-31. End of the run.
  CloseMainLog();
  CloseDataCollectionManager();
  if (!BoardInList(kBoardsWithoutStatusLightCall, 2))
    gCoreFunction->CallDriver(kDriverStatusLight, "SetSILBehavior", kStatusLightEndOfRun, 0);
  g->runMessageCount = kStoreNoMessages;
  if (BoardInList(kBoardsWithOsVersionVariable, 1))
    SetTeskNVRAMVariable("os_version", 5, g->osGeneration == 1 ? "10.7" : "10.6");
  DoDebugRestartShutdown();

  // The main loop: it ends only through a restart or a shutdown.
  MainLoopState loop;
  MainLoopBegin(&loop);
  while (g->quitRequested == 0) MainLoopPass(&loop);
  return 0;
}
