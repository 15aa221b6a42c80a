// The first-look walk: the hardware profile built from the host's probed
// device list, and the boot-ROM version split it shares with the firmware
// version check.
#pragma once

#include "ToolState.h"

// What the walk stores when no logic-board serial reads.
constexpr char kNoLogicBoardSerial[] = "Not Available";

// Size of each part SetBootROMVers writes.
constexpr u32 kBootRomPartSize = 16;

// Walks every device of deviceList once and fills, by its "class", the
// class's profile records and the machine-wide values. The counts of the
// records a walk rebuilds start again from 0; sensors and fans already in
// the profile keep their records and only take the new reading. Ends with
// the USB input readings and the data-collection set-up.
void FirstLookProfile();

// Fills the part of record common to hard and optical drives from node's
// properties: location (and the SAS facts), supported-device, vendor, speed,
// size, capacity, model, serial number and firmware version (blanks cut at
// both ends), SMART status and the logical-volume flag.
void GetDriveProperties(DriveRecord *record, Device node);

// Splits a boot-ROM version into its major and minor parts (hexadecimal
// digits, leading zeros dropped) in major and minor (kBootRomPartSize bytes
// each, a longer part is cut). machineVersion 1: version is the machine's
// four-part "model.family.major.<letter>minor", and bootRomShortVersion
// ("model.major.<letter>minor") and developmentRom (letter "D") are written
// too; 0: version is the three-part minimum form "model.major.<letter>minor".
// Without a "." nothing changes; a version that ends early leaves the later
// parts empty and developmentRom 0.
void SetBootROMVers(const char *version, char *major, char *minor, u8 machineVersion);
