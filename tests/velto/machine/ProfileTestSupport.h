// A booted test machine with a probed device tree and a fresh state record,
// for the hardware-profile tests.
#pragma once

#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace profile_test {

// Boots a machine of this model and board with these devices, probes it into
// g->deviceList and sets the machine identity in g.
void BootProfileMachine(const char *model, const char *boardId, const emu::Json &devices);

// The probed devices in list order.
std::vector<Device> ProbedDevices();

// Appends a sensor record with this key (and node), as the profile walk does.
SensorRecord *NewSensor(const char *key, Device node = 0);

// Boots machines/<machine> with a fresh state record and runs the start-up
// probe on it.
void ProbeFixtureMachine(const char *machine);

// Sets the machine identity in g without booting.
void SetIdentity(const char *model, const char *boardId);

// The lines the data log captured since the state record was made, each with
// its line feed.
std::vector<std::string> LoggedLines();
// The text, then tabs up to 34 in all, then the line feed: a logged line.
std::string Padded(const std::string &text);

}  // namespace profile_test
