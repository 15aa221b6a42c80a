// The battery's data set in the data log: the host battery module's data
// lines, then one DATA line per battery and adapter value.
#pragma once

#include "ToolState.h"

// Runs the host's battery data-log test and logs the lines it delivered.
void LogBatteryTestData();
// LogBatteryTestData, the adapter properties read again, then the value
// lines; brief leaves out the lines from the battery's serial number to its
// manufacture date.
void WriteBatteryDataToLog(u32 brief);
