// Capability rules: the small questions the tests, the profile and the
// configuration display ask about the machine, each answered from the model
// and board identifiers and, for a few, from the probed hardware and the
// battery and adapter readings. They can be asked at any time after the
// start-up probe. Unless said otherwise a rule answers 1 (true) or 0.
#pragma once

#include "HostServices.h"

// Negative sensor statuses set here: the reading is not to be judged, and why.
constexpr i32 kSensorAdapterDependent = -4;          // read while the adapter is disconnected
constexpr i32 kSensorLidClosed = -5;                 // reads differently while the lid is closed
constexpr i32 kSensorAdapterVoltageKind2 = -6;       // adapter-dependent voltage, kind 2
constexpr i32 kSensorAdapterVoltageKind3 = -7;       // adapter-dependent voltage, kind 3
constexpr i32 kSensorChargingDisabled = -11;         // battery charging is disabled
constexpr i32 kSensorFirstGenerationAdapter = -100;  // "VD0R" with a first-generation adapter
constexpr i32 kSensorLowCapacity = -101;             // "VP0R" at a capacity of 9 or less

// isAdapterSensitiveSensor answers.
enum : i32 {
  kNotAdapterSensitive = 0,
  kAdapterSensitive = 1,
  kAdapterSensitiveKind2 = 2,
  kAdapterSensitiveKind3 = 3,
  kFirstGenerationAdapterVoltage = 4,  // "VD0R" while such an adapter is attached
};

// The machine is a portable.
u8 onAPortable();
// A built-in display is expected.
u8 shouldHaveDisplay();
// A built-in camera is expected: a built-in display, and no exclusion.
u8 shouldHaveCamera();
// The camera is excluded from testing on this board.
u8 excludedCamera();
// The high-speed port is expected.
u8 shouldHave_Thunderbolt();
// The firmware wireless driver is expected.
u8 shouldHaveEFI_NimbetDriver();
// Wireless networking is expected.
u8 shouldHaveNimbet();
// The machine can have Bluetooth.
u8 canHaveBluetooth();
// Bluetooth is expected.
u8 shouldHaveBluetooth();
// An infrared receiver is expected.
u8 shouldHave_IR_Ports();
// The SD card reader sits on the logic board.
u8 shouldHaveMLB_SDCard();
// The SD card reader sits on a card of its own.
u8 shouldHaveCard_SDCard();
// The processor predates the MCP79 chipset generation: by its brand text, by
// board, or because the chipset's vendor id was not read.
u8 PreMCP79Processors();
// The number of memory slots; never fewer than the modules probed.
i32 NumberOfDIMMSlots();

// Rewrites the processor speed text in MHz held in speed (speedSize bytes)
// as the speed for display: tens of MHz, three digits ("2660" gives "266",
// "2395" gives "240"). A processor-speed override from the gateway is copied
// in instead and nothing else is done, so the text is then in MHz.
void AdjustProcessorSpeed(char *speed, u64 speedSize);
template <u64 N>
inline void AdjustProcessorSpeed(char (&speed)[N]) {
  AdjustProcessorSpeed(speed, N);
}

// The sensor of this key reads differently without a battery.
u8 isBatterySensitiveSensor(const char *key);
// The sensor of this key reads differently with the lid closed; asks the
// display whether the lid is closed.
u8 isClamshellSensitiveSensor(const char *key);
// How the sensor of this key depends on the power adapter: one of the
// isAdapterSensitiveSensor answers above.
i32 isAdapterSensitiveSensor(const char *key);

// On a portable with a battery, marks the sensors whose readings depend on
// the adapter or the charge state with a negative status and counts them in
// patchedCurrentSensorCount and patchedVoltageSensorCount (all three patch
// counters start again from 0). Without a battery nothing is touched.
void PatchBatterySensors();
// Marks the sensors that read differently with the lid closed (-5) and
// counts them as current or voltage sensors.
void PatchSensors();

// An ExpressCard slot is expected.
u8 shouldHave_ExpressCard();
// The camera is tested by default.
u8 defaultPollexCameraSupport();
// The camera is never supported.
u8 neverSupported_PollexCameraSupport();
