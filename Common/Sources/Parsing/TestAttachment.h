// Attaching the loaded tests to the probed devices: one host device search
// per test, the tests grouped by device into device records inside each
// package, the file's dontTest and bind-device-to rules applied on the way.
#pragma once

#include "TdfRecords.h"

// The single pseudo-device of the package named "Custom".
constexpr Device kCustomDevice = 2;
// Records one package can hold: GetTestGroup hands out a signed 16-bit index.
constexpr u32 kMaxDeviceRecords = 32768;

// Attaches every test the packages hold on entry to the devices its selector
// finds and adds 1 to *validTestTotal for every (test, device) pair attached.
// A binding appends a copy of the walked test to the bound package; copies
// are attached in that walk only. A pair that cannot be attached (no device
// list, no memory, a 16-bit count or index at its limit) is dropped with a
// debug line; nothing is reported to the user or the log.
void FillInTestData(u32 packageCount, u32 *validTestTotal, TdfPackage *packages);

// The device record of device in package: the one whose deviceHandle is
// device, else a new cleared record at the end of the array; its index goes
// to *indexOut (0 on failure). The array is made and grown by sizeHint
// rounded down to a multiple of 5, plus 5. Absent when memory runs out or the
// package already holds kMaxDeviceRecords records (a debug line says which).
TdfDevice *GetTestGroup(TdfPackage *package, Device device, u32 sizeHint, i16 *indexOut);
