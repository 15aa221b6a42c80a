// Row builders of the detail windows without a source of their own: fans,
// power adapter, Ethernet, USB input devices, displays, optical drives,
// Bluetooth and the SD board's DATA lines. Each writes a DATA line per row
// and for several values that have none; the module state some take is not
// used.
#pragma once

#include "ToolState.h"

void AddFan_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
// One fan row at *y, moving *y down a row; a machine fan gets its row only
// when the existence check accounted it.
void AddFanEntry(FanRecord *fan, i32 index, ModulePictureRecord *record, i32 *y, i32 columnShift);
void AddAdapter_HWConfig(ModulePictureRecord *record, i32 y);
void AddEthernet_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
void AddOrlimUSBDevices_HWConfig(ModulePictureRecord *record, i32 y);
void AddDisplay_HWConfig(ModulePictureRecord *record, i32 y);
void AddOpticalDrive_HWConfig(ModulePictureRecord *record, i32 y, i32 state);
// One DATA line, no row.
void AddBluetooth_HWConfig(ModulePictureRecord *record, i32 y);
// The SD Board DATA lines, located "MLB" when onLogicBoard is set, else "Card".
void OutputSDCardHeader(u8 onLogicBoard);
// Kept empty; nothing calls them.
void AddKeyBoard_HWConfig(ModulePictureRecord *record, i32 y);
void CommonDataOutput_noResults();
