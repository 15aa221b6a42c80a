/*
 * Ends the tool or the machine through host services, and also sets the next boot file, moves the
 * disc tray and waits. Quit leaves the state record g allocated, while Restart frees it, so
 * callers must be finished with g before calling Restart. The Pexa_ forms close data collection as
 * their first step.
 */
#include "SystemControl.h"

#include "ToolHooks.h"

namespace {

constexpr u32 kDiscTrayOpen = 0;
constexpr u32 kDiscTrayClose = 1;
constexpr i32 kExitRestartFailed = 2;
#if TOOL_PEXA
constexpr char kToolBootFile[] = "/Pexa/boot.efi";
#else
constexpr char kToolBootFile[] = "/Velto/boot.efi";
#endif
constexpr u32 kBootFilePersistent = 1;

}  // namespace

void Quit() {
  UnInstall_TESK_Handler();
  gCoreFunction->FreeDeviceList(g->deviceList);
  g->quitRequested = 1;
  gCoreFunction->CloseGui();
  g->guiOpened = 0;
  gCoreFunction->ReleaseHardware();
}

void Restart() {
  // The handler goes first, so the host cannot call it once g is null.
  UnInstall_TESK_Handler();
  gCoreFunction->FreeMemory(g);
  g = nullptr;
  gCoreFunction->RestartSystem();
  // Reached only when the restart call returns; with g freed, the tool cannot carry on.
  gCoreFunction->Exit(kExitRestartFailed);
}

void Pexa_Restart() {
  CloseDataCollectionManager();
  Restart();
}

void Pexa_Shutdown() {
  CloseDataCollectionManager();
  gCoreFunction->ShutDownSystem();
}

void SetToolBootFile() {
  // The restart or power-off that follows goes ahead whether or not the host took it.
  if (!gCoreFunction->IsNetworkBoot())
    (void)gCoreFunction->SetBootFile(kToolBootFile, kBootFilePersistent, 0, 0);
}

void EjectMedia() { gCoreFunction->SetDiscTray(kDiscTrayOpen); }
void InjectMedia() { gCoreFunction->SetDiscTray(kDiscTrayClose); }

void MyDelayFor(u32 milliseconds) {
  gCoreFunction->EnableScreenUpdates(0);
  gCoreFunction->Delay(milliseconds);
  gCoreFunction->EnableScreenUpdates(1);
}

void MyDelay(u32 milliseconds) { MyDelayFor(milliseconds); }

void MyDelayPrint(u32 milliseconds, const char *text) {
  gCoreFunction->DebugPrint("%s", text);
  MyDelayFor(milliseconds);
}
