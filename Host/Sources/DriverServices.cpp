// Calls into named host drivers: the status light and the processor driver
// are on every machine, the keyboard-backlight driver on machines with a
// backlit keyboard.
//
// A driver function either takes a number (size 0) or fills a buffer whose
// address is the value and whose room is the size.
#include <cstring>
#include <string>

#include "Emulator.h"

namespace emu {
namespace {

constexpr char kBrandStringFunction[] = "Proc_GetBrandString";

// Copies the fixture's "processorBrandString" into the tool's buffer, cut and
// terminated within its room; without one the buffer stays as it was.
i32 GetBrandString(i64 value, u32 size) {
  const Json &fixture = State().machine.fixture;
  if (!fixture.contains("processorBrandString")) return i32(kStatusNotFound);
  char *buffer = reinterpret_cast<char *>(value);
  if (!buffer || size == 0) return kStatusInvalidParameter;
  const std::string brand = fixture["processorBrandString"].get<std::string>();
  size_t count = brand.size() < size ? brand.size() : size - 1;
  std::memcpy(buffer, brand.data(), count);
  buffer[count] = 0;
  return 0;
}

i32 CallDriver(u32 driver, const char *function, i64 value, u32 size) {
  i32 status = MachineHasDriver(driver) ? 0 : i32(kStatusNotFound);
  if (status == 0 && driver == kDriverProcessor && function &&
      std::strcmp(function, kBrandStringFunction) == 0)
    status = GetBrandString(value, size);
  Json fields = {{"driver", FourCCText(driver)}, {"function", function ? function : ""}};
  // A buffer's address differs from run to run: the journal keeps its size.
  if (size)
    fields["size"] = size;
  else
    fields["value"] = value;
  if (status != 0) fields["status"] = status;
  JournalEvent("driver", fields);
  return status;
}

}  // namespace

bool MachineHasDriver(u32 driver) {
  if (driver == kDriverStatusLight || driver == kDriverProcessor) return true;
  if (driver == kDriverKeyboard) return State().machine.fixture.value("backlitKeyboard", false);
  return false;
}

void InstallDriverServices(HostServiceTable &t) { t.CallDriver = CallDriver; }

}  // namespace emu
