// The fields both tools' state records declare for the shared source, in this
// order. Included inside the body of VeltoState and PexaState (no include
// guard on purpose); shared code reaches them by name, never by position.
// Each group belongs to the subsystem named in its heading.

// ---- Shell: state, text buffers, screen and fonts
char toolName[64];
char packageName[64];
// Set by the per-model key file.
char aboutBoxName[128];
char aboutBoxTitle[128];
u16 defaultCheckboxWidth;
u16 defaultTabGroupBoxWidth;
u16 maxWindowWidth;
// Start-up defaults of the shared part; the loop bounds serve Pexa's looping controls.
u32 sharedInitDone;
u8 sharedResetFlag;
u32 maxMinutes;
u32 minMinutes;
u32 maxLoopCount;
u32 minLoopCount;
u32 maxHours;
u32 maxTotalMinutes;
i32 lastShownLoopValues[6];
u8 standAloneMode;  // the stand-alone test set, not the user-interactive one
u32 debugLevel;
u8 verboseMode;
u8 probing;
u8 trimMessageText;
u8 showDeviceLoading;
u32 quitRequested;
u32 failureSeen;
char textBuffer[8192];
char scratchText[512];
char resultCodeText[512];  // the code text of a verdict being built
char labelText[512];
u32 screenWidth;
u32 screenHeight;
Font fontSystem10;
Font fontSystem14;
Font fontSystem16;
Font fontDefault12;
Font fontCourier10;
Font fontArialBlack32;
Font fontArialBlack24;
Control statusWindow;
Control statusText;
Control progressBar;
u8 guiOpened;  // OpenGui succeeded; CloseGui is owed on the way out
char systemSerialNumber[256];
char ipAddress[256];
i32 timeOffsetSeconds;
// Gateway session: the launching gateway's records, texts terminated in their fields.
UnitProperties unitProperties;
u8 unitPropertiesLoaded;
MarketingNames marketingNames;
u8 marketingNamesLoaded;  // read with a non-zero present field
i32 clockError;           // reported by the time-shift test; 0 unless the gateway set it
Guid firmwareVariableGuid;
Font labelFont;
i32 layoutWidth;
i32 layoutHeight;
i32 screenCenterX;
i32 screenCenterY;
i32 leftMargin;
u8 wideScreen;
char overrideVersion[256];
u16 overrideVersionLength;
Control testStateLabel;  // the test-state indicator: Pexa's status area makes it
Control testStateBox;

// ---- Support library: the in-memory test log
char *testLogText;
u32 testLogLength;    // characters in use, the NUL not counted
i32 testLogCapacity;  // bytes allocated; 0 none yet; -1 the copy is off

// ---- Support library: information property lists
char *fileLoadPrefix;  // when set, the key-array readers print what they load

// ---- Support library: file loading
u8 lastFileEmpty;  // the last file loaded exists but is empty

// ---- Shell: messages and the running test
u64 messageHandlerRegistration;
u32 runMessageCount;
u32 probeMessageCount;
u64 currentTestPair;
HostTestRequest testRequest;
u32 testResultCode;
u32 testErrorCode;
char testResultText[256];
char testErrorText[256];
u32 stopRequested;
i32 testingState;  // 1 while tests run
u8 hostTestActive;
// The last status message's sensor reading, high limit and low limit.
char currentReadingText[256];
char statusMessageText2[256];
char statusMessageText3[256];
u32 hcuLogCapture;
// The failing memory modules the memory tests named: slot, part and "slot/part".
u32 failingDimmCount;
char failingDimmSlots[13][64];
char failingDimmParts[13][64];
char failingDimmNames[13][128];
// The capture list: finished DATA lines of the controller and battery
// data-log tests, each NUL-terminated in the text store.
char *hcuLogLines[2000];
u32 hcuLogLineCount;
char hcuLogTextStore[2048000];
u32 hcuLogTextUsed;
// The message store: rendered texts of the probe's messages, then of the
// current host test's, each at most 512 bytes; the lists point into it.
char messageTextStore[2048000];
u32 messageTextUsed;
char *runMessageBase;  // where the run-time part begins; null until the first one
char *probeMessages[2000];
char *runMessages[2000];
u64 testStartTime;
u64 elapsedSeconds;
u64 elapsedMinutes;
u64 elapsedMinutesShown;

// ---- Shell: the modal dialog, and the plain Shut Down button (Velto makes none)
Control dialogWindow;
Control dialogButtons[3];  // answering 1, 2 and 3
Control dialogTimeoutText;
i32 dialogAnswer;  // -1 while a dialog waits, 1 to 3 once answered, 0 when none is open
Control shutdownButton;

// ---- Shell: data collection
u8 logWriteDisabled;  // neither the data log file nor a gateway could be used at start
u32 logCaptureMode;   // 0 off; 1 capture only; 2 capture and log

// ---- Machine knowledge and hardware profile
DeviceList deviceList;
u32 deviceCount;
char boardId[64];
u16 boardIdLength;
char originalBoardId[64];  // the machine's own "system-id", before any override or swap
char systemModel[64];
char servicePlanName[256];  // the machine's service-plan model name
// A literal service-plan name or a model code a variant rule chose for this machine.
char servicePlanNameOverride[256];
i32 osGeneration;  // -1 no volume read; 0 some volume runs 10.6 or older; 1 10.7 or newer
u32 sensorCount;
u32 memoryModuleCount;
u32 hardDriveCount;
u32 backlitKeyboardCount;
// Profile records: the first `count` records of each array are in use.
ProcessorRecord processors[kMaxProcessors];
u32 processorCount;
MemoryModuleRecord memoryModules[kMaxMemoryModules];
GpuRecord gpus[kMaxGpus];
u32 gpuCount;
DisplayRecord displays[kMaxDisplays];
u32 displayCount;
DriveRecord hardDrives[kMaxHardDrives];
DriveRecord opticalDrives[kMaxOpticalDrives];
u32 opticalDriveCount;
SensorRecord sensors[kMaxSensors];
FanRecord fans[kMaxFans];
u32 fanCount;
UsbPortRecord usbPorts[kMaxUsbPorts];
u32 usbPortCount;
SerialBusPortRecord serialBusPorts[kMaxSerialBusPorts];
u32 serialBusPortCount;
PointerDeviceRecord pointerDevices[kMaxPointerDevices];
u32 pointerDeviceCount;
EthernetRecord ethernetControllers[kMaxEthernetControllers];
u32 ethernetCount;
KeyboardRecord keyboards[kMaxKeyboards];
u32 keyboardCount;
SdCardReaderRecord sdCardReader;
Device sdCardReaderNode;
ChipsetRecord chipset;
// Sensor kind lists (pointers into sensors) and the widest description of each.
SensorRecord *currentSensors[kMaxSensorsPerKind];
u32 currentSensorCount;
SensorRecord *temperatureSensors[kMaxSensorsPerKind];
u32 temperatureSensorCount;
SensorRecord *voltageSensors[kMaxSensorsPerKind];
u32 voltageSensorCount;
SensorRecord *miscSensors[kMaxSensorsPerKind];
u32 miscSensorCount;
SensorRecord *powerSensors[kMaxSensorsPerKind];
u32 powerSensorCount;
SensorRecord *ignoredSensors[kMaxSensorsPerKind];
u32 ignoredSensorCount;
SensorRecord *alsSensor;
SensorRecord *motionSensor;
SensorRecord *lidSensor;
u32 currentSensorNameWidth;
u32 temperatureSensorNameWidth;
u32 voltageSensorNameWidth;
u32 miscSensorNameWidth;
u32 powerSensorNameWidth;
// Sensors the battery and adapter patching gave a battery, current or voltage status.
u32 patchedBatterySensorCount;
u32 patchedCurrentSensorCount;
u32 patchedVoltageSensorCount;
// Machine-wide profile values.
Device batteryNode;
Device adapterNode;
char batterySerialNumber[256];  // chosen battery serial, or "Not Found"
char logicBoardSerial[256];
char logicBoardConfigCode[12];  // cut from logicBoardSerial: 3 or 4 characters
u32 audioVolume;                // firmware audio-volume byte, or a failed read's status (> 255)
u8 serverBit;                   // the machine runs with the server personality (Velto keeps it)
u8 serverBitRead;               // isServerBitSet has run
char bootRomVersion[256];
char bootRomMajor[16];
char bootRomMinor[16];
char bootRomShortVersion[128];
u8 developmentRom;
char hcuVersion[256];
char processorVendor[256];
u16 cpuModel;
u16 cpuType;
u16 logicalCores;
u16 coresPerProcessor;
u32 maxSpeedMHz;
// Despite its name: tens of MHz, the three-digit adjusted speed (266 for 2.66 GHz).
u32 processorSpeedMHz;
char processorBrandString[256];
u32 totalMemoryMB;
u8 hasThunderbolt;
u8 thunderboltIsEdu;
u8 hasBluetooth;
char bluetoothVersion[255];
u8 hasWireless;
u8 hasCamera;
u8 hasTrackpad;
u32 mouseCount;
u8 allDrivesSas;
i32 driveRaidState;  // -1 unknown, 1 RAID, 0 not
// Hardware-description list (Velto 529 entries, Pexa its older 473).
HwListEntry hwList[kHwListEntryCount];

// ---- Diagnostic tests
i32 batteryResultCode;
// The battery and adapter property tables, by the index names of
// BatteryProperties.h; kBatteryPropertyCount is each tool's own.
PropertyEntry adapterProperties[kAdapterPropertyCount];
PropertyEntry batteryProperties[kBatteryPropertyCount];
i32 designCycleCountOverride;   // the design cycle count the plot uses; -1 after a bad pack serial
i32 batteryDebugPropertyIndex;  // -1: no property is traced more widely
u8 chargeLockKnown;             // the charge-lock answer has been read
i32 chargeLockAnswer;
i32 raTestState;    // 0 not run, 2 negative Ra, 3 passed, 4 positive Ra, 6 communication failure
i32 qmaxTestState;  // 0 not run, 1 passed, else the failing host code
char batteryResultText[256];  // "Good", "Bad" or "Consumed"
