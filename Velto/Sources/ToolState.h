// Velto's state record. One record of exactly kVeltoStateSize bytes, allocated
// and zeroed by main; every subsystem reaches it through g.
#pragma once

#include "Diagnostics/SensorCheckTypes.h"
#include "Display/ModulePictures.h"
#include "FileLoading.h"
#include "HostServices.h"
#include "Machine/ProfileRecords.h"
#include "PropertyEntry.h"
#include "Reporting/GatewaySession.h"
#include "Shell/PreferenceRecords.h"
#include "VolumeRecords.h"

constexpr u64 kVeltoStateSize = 38405080;
// Entries of Velto's hardware-description list; their indices are fixed.
constexpr u32 kHwListEntryCount = 529;
// The built-in graphics naming slots.
constexpr u32 kGpuNamingSlotCount = 8;
// Disk volumes: the host's records asked for, and the room of both lists.
constexpr u32 kMaxHostVolumes = 99;
constexpr u32 kVolumeListSize = 100;
// Entries of the battery property table.
constexpr u32 kBatteryPropertyCount = 37;
// Languages of the battery-consumed dialog's picker.
constexpr u32 kLanguageCount = 17;
// Fan rows whose speed the fan window refreshes, by fan index.
constexpr u32 kFanSpeedValueCount = 20;
// Rows of the sensor window that the per-second refresh rewrites.
constexpr u32 kSensorWindowRowCount = 100;

// One outstanding start report: its sequence number and host start time.
struct PlistNode;
struct PointPlot;

struct TestStartEntry {
  u32 sequence;
  u64 startTime;
};

// The check's lists of missing sensors (records of their own) and of
// unexpected ones (pointers to machine records), one of each per kind.
typedef SensorRecord MissingSensorList[kSensorCheckListSize];
typedef SensorRecord *UnexpectedSensorList[kSensorCheckListSize];

struct VeltoStateFields {
#include "CommonToolStateFields.h"

  // ---- Velto shell
  u8 runDone;
  char modulePictureTemplates[kModulePictureTemplateCount][256];
  char moduleNames[kModulePictureCount][128];

  // ---- Velto shell: title line, status window and the right-hand column
  Control titleLine;
  i32 titleLineX;
  i32 titleLineY;
  u8 smallScreen;
  i32 panelX;
  i32 panelTop;
  i32 configWindowX;
  i32 configWindowY;
  i32 statusWindowY;
  i32 statusWindowWidth;
  i32 statusWindowHeight;
  i32 configWindowWidth;
  i32 configWindowHeight;
  char barcodeImagePaths[38][512];  // Code 39 picture path templates, one per character

  // ---- Velto shell: DATA and RESULT lines, the data log
  char logLineBuffer[8192];  // the line a writer builds; kept until the next writer call
  char logFieldText[512];    // pair text of one builder call, or one array element
  char scratchTexts2[3840];  // element pairs of an array line
  char logHeaderText[1024];  // the last header GetHeaderString built
  i32 debugMessageNum;
  u8 logNamed;   // the data log has been named in this tool start
  u8 logNamed2;  // the same for the second naming form
  u8 logEnded;   // END_OF_LOG has been written: a log ends once
  u8 debugTrace;  // console trace of every data-log write; nothing in Velto sets it
  u32 capturedLogLength;
  char capturedLogText[102401];
  TestStartEntry testStartStack[3];
  u32 testStartCount;
  u32 nextTestSequence;

  // ---- Velto shell: preferences and end-of-run automation
  PlistNode *prefsRoot;  // what a save writes: the document read, or the defaults
  PlistNode *prefsDict;  // the dictionary look-ups and updates act on
  u8 serviceToolMode;    // the other service tool's list asks for restarts
  i32 restartUntilErrorCount;
  i32 restartUntilCount;
  i32 shutdownSeconds;  // of a timed power-off
  i32 restartLoopCount;
  u8 gatewayRestartRequested;
  u8 gatewayShutdownRequested;
  u32 automatedTestMode;  // 0 none, 1 auto-test reboot, 2 manual-test reboot, 3 cold start
  u32 overrideSuiteCount;
  i32 automatedTestingIndex;
  i32 automatedRunIndex;
  i32 automatedRunCount;  // 0: no counted sequence
  OverrideTable globalOverrides;
  OverrideTable suiteOverrides[kOverrideSuiteCapacity];
  u8 timeStampFormatFlag;

  // ---- Machine knowledge: the start-up probe
  char baseVersion[256];  // the override text as it stood before the probe
  char kelmVersion[16];
  char kelmLegacyVersion[16];
  char kelmNbiVersion[16];

  // ---- Machine knowledge: graphics naming slots, formatted on first use
  char gpuChipSlots[kGpuNamingSlotCount][64];
  char gpuNameSlots[kGpuNamingSlotCount][256];

  // ---- Machine knowledge: the early tests
  u8 clockCheckResult;  // 0 passed, 1 the clock is off
  u32 bootRomTooOld;    // 1: the boot ROM is below the board's minimum
  u8 noAudioDetected;   // audioVolume holds a failed read's status

  // ---- Machine knowledge: disk volumes and the software inventory
  HostVolumeRecord hostVolumeList[kVolumeListSize];
  i32 hostVolumeCount;                    // records the host returned, 0 to 99
  VolumeRecord volumes[kVolumeListSize];  // accepted volumes, in host order
  u32 volumeCount;
  u32 hasOsAfter1082;  // some volume runs a release newer than 10.8.2
  u8 mediaSuiteFound;
  i32 anyOsTooOld;   // -1 no version test ran; 1 some volume failed it; else 0
  i32 anyOsWarning;  // -1 no test ran or only failures; 1 some volume got the warning
  char panicLogIndexText[16];
  char logLineText[1024];
  char numberText[16];
  char requiredVersionText[160];

  // ---- Machine knowledge: the diagnostics profile
  char profileText[102400];
  u32 profileTextLength;

  // ---- Diagnostic tests: start-up defaults
  Guid firmwareVariableGuid2;  // stored, read by nothing
  Guid toolVariableGuid;       // the namespace of the tool's own firmware variables

  // ---- Diagnostic tests: result handling
  u8 slaveVersionMismatch;  // the controller's version test found a slave mismatch

  // ---- Diagnostic tests: drive-health lines
  char smartFieldTexts[16][512];  // the words of one attribute row; slot 0 also the status word

  // ---- Diagnostic tests: the package runner
  u32 sensorPowerIssue;  // 1 an adapter with the old connector was seen, 2 the battery is too low

  // ---- Diagnostic tests: the battery verdict
  u32 batteryResultSent;  // the "Battery Test" RESULT line has gone out

  // ---- Diagnostic tests: the battery values
  // The (max, design, reserve) of the last "Ratio Failure" line, written once each.
  u8 ratioFailureWritten;
  i32 ratioFailureMaxCapacity;
  i32 ratioFailureDesignCapacity;
  i32 ratioFailureReserve;

  // ---- Diagnostic tests: the module drivers
  u8 logicBoardTest9Run;  // the logic-board test 9 was run
  u8 driveTestFlag;       // the drive run was cut short: the drives were checked for presence only
  u8 logicBoardTest9Passed;
  u8 sensorFailuresShown;  // the sensor picture also keeps a green variant
  u32 widestSensorName;    // pixels of the widest place part of a shown sensor's description
  // Memory modules that failed the white list; -1: the white list does not
  // list this machine.
  i32 nonOriginalDimmCount;

  // ---- Diagnostic tests: the sensor and fan existence check
  // Missing sensors by the first letter of their key: T, V, I, P, any other.
  MissingSensorList missingTemperatureSensors;
  MissingSensorList missingVoltageSensors;
  MissingSensorList missingCurrentSensors;
  MissingSensorList missingPowerSensors;
  MissingSensorList missingOtherSensors;
  u32 missingTemperatureCount;
  u32 missingVoltageCount;
  u32 missingCurrentCount;
  u32 missingPowerCount;
  u32 missingOtherCount;
  // Machine sensors no configuration entry accounts for, by the same rule.
  UnexpectedSensorList unexpectedTemperatureSensors;
  UnexpectedSensorList unexpectedVoltageSensors;
  UnexpectedSensorList unexpectedCurrentSensors;
  UnexpectedSensorList unexpectedPowerSensors;
  UnexpectedSensorList unexpectedOtherSensors;
  u32 unexpectedTemperatureCount;
  u32 unexpectedVoltageCount;
  u32 unexpectedCurrentCount;
  u32 unexpectedPowerCount;
  u32 unexpectedOtherCount;
  // The light, lid and motion sensors, which stay out of the lists.
  u8 alsMissing;
  u8 alsUnexpected;
  u8 lidSensorMissing;
  u8 lidSensorUnexpected;
  u8 motionSensorMissing;
  u8 motionSensorUnexpected;
  u32 missingSensorTotal;         // expected sensors not found
  u32 missingBatterySensorCount;  // missing sensors shown as a battery problem
  u32 sensorRowTotal;             // rows the sensor views need
  FanRecord missingFans[kFanCheckListSize];
  FanRecord unexpectedFans[kFanCheckListSize];
  u32 missingFanCount;
  u32 unexpectedFanCount;
  // The writable tables of the check, built afresh on each call.
  ModelCheckConfig sensorConfigs[kModelCheckConfigCount];
  ModelCheckConfig fanConfigs[kModelCheckConfigCount];
  ExpectedItem sensorConfigItems[kSensorConfigItemCapacity];
  ExpectedItem fanConfigItems[kFanConfigItemCapacity];

  // ---- Support library: file loading (one byte of slack keeps each text terminated)
  char *currentFileText;
  char rawFileBuffer[kRawFileBufferSize + 1];
  char decodedFileBuffer[kDecodedFileBufferSize + 1];

  // ---- Configuration display
  ModulePictureRecord modulePictures[kModulePictureCount];
  // Pictures in load order, and the pictures the arrow keys link.
  ModulePictureRecord *moduleNavigation[kModulePictureCount];
  u32 moduleNavigationCount;
  ModulePictureRecord *moduleArrowList[kModulePictureCount];
  u32 moduleArrowCount;
  // The icon size in use, the grid and its area.
  i32 iconWidth;
  i32 iconHeight;
  i32 iconAreaWidth;
  i32 iconAreaHeight;
  i32 iconColumns;
  i32 iconRows;
  i32 iconColumnGap;  // 1 marks the packed narrow layout
  i32 iconRowGap;
  // Hidden colour variants of the main-screen pictures the live views swap in.
  Control batteryRedPicture;
  Control batteryYellowPicture;
  Control batteryGreenPicture;
  Control adapterYellowPicture;
  Control adapterGreenPicture;
  Control sensorGreenPicture;
  Control sensorWindowGreenPicture;  // in the sensor detail window
  i32 openModuleNumber;              // pictureIndex + 1 of the open detail window, 0 when none
  Control shutdownPictureButton;
  Control shutdownPictureButtonPressed;
  Control restartPictureButton;
  Control restartPictureButtonPressed;
  // The hardware and firmware panels of the right-hand column.
  i32 configValueX;  // x of the panels' value column
  Control hwPanel;   // also the picture of the Hardware Specifications record
  Control fwPanel;   // also the picture of the Firmware Specifications record
  Control swPanel;   // also the picture of the Software Specifications record
  // Column widths of the sensor window.
  i32 sensorNameWidth;
  i32 sensorBoxWidth;
  // Hidden colour variants inside the battery and adapter detail windows.
  Control batteryWindowRedPicture;
  Control batteryWindowYellowPicture;
  Control batteryWindowGreenPicture;
  Control adapterWindowYellowPicture;
  Control adapterWindowGreenPicture;
  Control batteryStatusLine;  // the battery window's third text line
  // Row controls the live views refresh.
  Control fanSpeedValues[kFanSpeedValueCount];
  Control adapterVerdictLabel;  // the adapter window's verdict lines
  Control adapterVerdictDetailLabel;
  Control adapterWattageValue;
  Control adapterSerialValue;
  Control adapterRevisionValue;
  i32 batteryMissingShown;  // 1 while the battery window shows the no-battery state
  // The battery window's live values, its copies of the record's verdict
  // lines, its capacity plot, and the result and adapter condition shown.
  Control batteryFccValue;
  Control batterySelfStatusValue;
  Control batteryPercentFullValue;
  Control batteryCyclesValue;
  Control chargerConnectedValue;
  Control batteryChargingValue;
  Control batteryCurrentValue;
  Control batteryInstantCurrentValue;
  Control batteryVoltageValue;
  Control batteryFullChargeCapacityValue;
  Control batteryCellVoltageValues[3];
  Control batteryVerdictLabel;
  Control batteryVerdictDetailLabel;
  PointPlot *batteryPlot;
  i32 batteryShownResult;  // the battery result code last shown, 0 at start
  i32 adapterCondition;    // the adapter condition shown, 0 at start
  // The sensor window: the registered rows in display order, each sensor
  // record with the control that shows its value; the yellow marker of a
  // warned sensor; and the light, lid and motion rows shown for a missing or
  // unexpected sensor, kept while the window lives.
  SensorRecord *sensorRowRecords[kSensorWindowRowCount];
  Control sensorWindowRows[kSensorWindowRowCount];
  Control sensorWindowMarker;
  SensorRecord alsSensorCopy;
  SensorRecord lidSensorCopy;
  SensorRecord motionSensorCopy;
  // The battery-consumed dialog and its language picker; a null picture
  // entry means the language has none.
  Control consumedDialog;
  Control consumedDialogOkButton;
  Control consumedDialogOkButtonPressed;
  u32 languageMenuOpen;
  Control languageItems[kLanguageCount];
  Control languageExtraItems[kLanguageCount];
  u32 languageCount;
  i32 languageIndex;
  i32 languageAtOpen;
  i32 languageHighlightY;
  Control languageHighlight;
};

// The record keeps its fixed size whatever fields exist so far.
struct VeltoState : VeltoStateFields {
  u8 reserved[kVeltoStateSize - sizeof(VeltoStateFields)];
};
static_assert(sizeof(VeltoState) == kVeltoStateSize);

typedef VeltoState ToolState;

extern ToolState *g;
