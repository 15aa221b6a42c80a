// A text dump of the whole hardware profile in g, for tests that compare a
// machine's profile with a table: every record in use with every field, the
// SD card reader and chipset records, the sensor kind lists and the
// machine-wide values, one "name=value" line each, in a fixed order.
#pragma once

#include <string>
#include <vector>

#include "ToolState.h"

namespace profile_dump {

// How a dump names a device: its fixture id ("Sensor#3", or the id the
// fixture gives), "none" for handle 0, "handle<n>" for a handle the booted
// machine does not hold.
std::string DeviceName(Device node);

// The profile as lines such as "gpus[0].location=VideoController",
// "sensors[2].node=Sensor#3", "temperatureSensors=sensors[0],sensors[3]" and
// "processorCount=1". Text bytes outside 32..126 are written as \xHH.
std::vector<std::string> DumpProfile();

}  // namespace profile_dump
