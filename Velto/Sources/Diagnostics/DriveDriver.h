// The internal hard drives' module driver and the drive-family checks it
// makes on the first drive record.
#pragma once

#include "ToolState.h"

// The hard-drive module driver; takes the shared icon cursor.
void DoHardDriveTests(i32 *x, i32 *y);

// The first drive's model begins with "SandForce".
bool IsInROMMode();
// The first drive's model has 'T', 'S' and 'E' at positions 4, 5 and 9.
bool is_TQADrive_Model();
// The first drive's firmware is the current TQA version.
bool Has_TQA_Firmware();
// On a drive-check board with a TQA drive: sends the firmware check's lines
// and returns true when the firmware needs updating; false otherwise.
bool IsNonTQADrive();
