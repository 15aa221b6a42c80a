// The fields both tools' state records declare for the shared source, in this
// order. Included inside the body of VeltoState and PexaState (no include
// guard on purpose); shared code reaches them by name, never by position.
// Each group belongs to the subsystem named in its heading.

// ---- Shell: state, text buffers, screen and fonts
char toolName[64];
char packageName[64];
u32 debugLevel;
u8 verboseMode;
u8 probing;
u8 trimMessageText;
u8 showDeviceLoading;
u32 quitRequested;
u32 failureSeen;
char textBuffer[8192];
char scratchText[512];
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
Guid firmwareVariableGuid;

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
u8 hostTestActive;
char currentReadingText[256];
u32 hcuLogCapture;

// ---- Machine knowledge and hardware profile
DeviceList deviceList;
u32 deviceCount;
char boardId[64];
u16 boardIdLength;
char systemModel[64];
u32 osGeneration;
u32 sensorCount;
u32 memoryModuleCount;
u32 hardDriveCount;
u32 backlitKeyboardCount;

// ---- Diagnostic tests
i32 batteryResultCode;
