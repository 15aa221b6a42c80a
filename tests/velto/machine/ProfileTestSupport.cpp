/*
 * Sets up the global state record g for hardware-profile tests and reads results back from it. A
 * test either boots a machine built from a model, a board and a device list, or boots a stored
 * fixture and runs the whole start-up probe. Both ways boot first and make the state record next,
 * because the identity, device list and log mode are then written into that record. The other
 * helpers work on g and need it to exist.
 */
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "HardwareProbe.h"
#include "PackageTable.h"

namespace profile_test {

void SetIdentity(const char *model, const char *boardId) {
  std::strncpy(g->systemModel, model, sizeof g->systemModel - 1);
  std::strncpy(g->boardId, boardId, sizeof g->boardId - 1);
  g->boardIdLength = u16(std::strlen(g->boardId));
}

std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  const std::string text(g->capturedLogText, g->capturedLogLength);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // Text that ends without a line feed still gives its last piece: for "a\nbc" the second round
    // has start 2 and end 3, takes "bc", and start becomes 4, which ends the loop.
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

std::string Padded(const std::string &text) {
  int tabs = 0;
  for (char c : text) tabs += c == '\t';
  return text + std::string(tabs < 34 ? 34 - tabs : 0, '\t') + "\n";
}

void BootProfileMachine(const char *model, const char *boardId, const emu::Json &devices) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["model"] = model;
  fixture["boardId"] = boardId;
  fixture["devices"] = devices;
  testing_support::TestMachineOptions options;
  options.withBundle = false;
  testing_support::BootTestMachine(fixture, options);
  testing_support::NewToolState();
  // The identity goes in after NewToolState, which replaces the record it is stored in.
  SetIdentity(model, boardId);
  g->deviceList = gCoreFunction->CreateDeviceList();
  ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
}

void ProbeFixtureMachine(const char *machine) {
  testing_support::BootFixtureMachine(machine, {.withBundle = false});
  testing_support::NewToolState();
  InitSharedGlobals();
  g->logCaptureMode = 1;
  ASSERT_EQ(DoTeskProbe(), 0);
}

std::vector<Device> ProbedDevices() {
  u32 count = 0;
  gCoreFunction->GetDeviceCount(g->deviceList, &count);
  std::vector<Device> devices(count);
  for (u32 i = 0; i < count; ++i) gCoreFunction->GetDeviceAt(g->deviceList, i, &devices[i]);
  return devices;
}

SensorRecord *NewSensor(const char *key, Device node) {
  SensorRecord *record = &g->sensors[g->sensorCount++];
  std::strncpy(record->key, key, sizeof record->key - 1);
  record->node = node;
  record->testStatus = kTestStatusUntested;
  return record;
}

}  // namespace profile_test
