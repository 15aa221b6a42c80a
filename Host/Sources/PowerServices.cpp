// Power and boot services. Restart, shutdown and exit end the boot: they
// journal the outcome and unwind out of the tool, never returning into it.
#include "Emulator.h"

namespace emu {
namespace {

i32 RestartSystem() {
  JournalEvent("restart");
  throw BootEnded{"restart", 0};
}

i32 ShutDownSystem() {
  Json fields = Json::object();
  if (State().wakeupArmed)
    fields["wakeup"] = DateTimeText(DateTimeFromSeconds(State().wakeupSeconds));
  JournalEvent("shutdown", fields);
  throw BootEnded{"shutdown", 0};
}

void Exit(i32 code) {
  JournalEvent("exit", {{"code", code}});
  throw BootEnded{"exit", code};
}

u32 IsNetworkBoot() { return State().machine.fixture.value("networkBoot", false) ? 1 : 0; }

// The file the machine starts next; a non-persistent one serves one boot only.
i32 SetBootFile(const char *path, u32 persistent, u32, u32) {
  if (!path) return kStatusInvalidParameter;
  State().nextBootFile = path;
  State().nextBootPersistent = persistent != 0;
  JournalEvent("boot-file", {{"path", path}, {"persistent", persistent}});
  return 0;
}

i32 SetDiscTray(u32 close) {
  JournalEvent("disc-tray", {{"close", close}});
  return 0;
}

}  // namespace

void InstallPowerServices(HostServiceTable &t) {
  t.RestartSystem = RestartSystem;
  t.ShutDownSystem = ShutDownSystem;
  t.Exit = Exit;
  t.IsNetworkBoot = IsNetworkBoot;
  t.SetBootFile = SetBootFile;
  t.SetDiscTray = SetDiscTray;
}

}  // namespace emu
