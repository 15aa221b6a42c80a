// Calls into named host drivers: the status light is on every machine, the
// keyboard-backlight driver on machines with a backlit keyboard.
#include "Emulator.h"

namespace emu {
namespace {

i32 CallDriver(u32 driver, const char *function, i64 value, u32 size) {
  bool present = MachineHasDriver(driver);
  Json fields = {
      {"driver", FourCCText(driver)}, {"function", function ? function : ""}, {"value", value}};
  if (size) fields["size"] = size;
  if (!present) fields["status"] = kStatusNotFound;
  JournalEvent("driver", fields);
  return present ? 0 : i32(kStatusNotFound);
}

}  // namespace

bool MachineHasDriver(u32 driver) {
  if (driver == kDriverStatusLight) return true;
  if (driver == kDriverKeyboard) return State().machine.fixture.value("backlitKeyboard", false);
  return false;
}

void InstallDriverServices(HostServiceTable &t) { t.CallDriver = CallDriver; }

}  // namespace emu
