// Types, codes and fixed records shared by the Tesk host and its tool modules.
// Everything here is part of the module ABI: layouts are checked with static_assert.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

typedef int8_t i8;
typedef uint8_t u8;
typedef int16_t i16;
typedef uint16_t u16;
typedef int32_t i32;
typedef uint32_t u32;
typedef int64_t i64;
typedef uint64_t u64;

// Opaque host handles. A creating call that returns 0 has failed. The host
// never hands out 0, 1 or 2: the tools use those values as markers.
typedef u64 Device;
typedef u64 DeviceList;
typedef u64 Control;
typedef u64 Font;
typedef u64 File;
typedef u64 Connection;
typedef u64 TestModule;
// The scanner object is memory of the host that the tools read at fixed offsets.
typedef void *Tokenizer;

// Four-character codes: first character in the most significant byte.
constexpr u32 FourCC(const char (&s)[5]) {
  return (u32(u8(s[0])) << 24) | (u32(u8(s[1])) << 16) | (u32(u8(s[2])) << 8) | u32(u8(s[3]));
}

// Status codes.
enum : u32 {
  kStatusSuccess = 0,
  kStatusEmptyFile = 0x80000001,
  kStatusUnsupported = 0x80000003,
  kStatusBufferTooSmall = 0x80000005,
  kStatusDeviceError = 0x80000007,
  kStatusOutOfResources = 0x80000009,
  kStatusNotFound = 0x8000000E,
  kStatusTimeout = 0x80000012,
  kStatusAborted = 0x80000015,
  kStatusNetworkFileError = 0x80000017,
  kStatusCheckValueMismatch = 0x8000001B,
};
enum : i32 {
  kStatusParseError = -8505,
  kStatusConfigMissing = -43,
  kStatusNoGateway = -10000,
  kStatusHostBusy = -10001,
};

struct Guid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
};
static_assert(sizeof(Guid) == 16);

// Host date and time. The two trailing fields are the host's; tools ignore them.
struct DateTime {
  u16 year;
  u16 month;
  u16 day;
  u16 hour;
  u16 minute;
  u16 second;
  u16 reserved1;
  u16 reserved2;
};
static_assert(sizeof(DateTime) == 16);
static_assert(offsetof(DateTime, second) == 10);

// A host message as the filter and handler receive it (little-endian).
struct HostMessage {
  char sender[32];
  u32 timestamp;  // low 32 bits of the host clock in seconds
  u32 origin;     // 1 on PROG/PINF asks for a coloured log line; 'TOLM' on tool-made messages
  u32 category;
  u32 code;
  u64 parameter;  // control handle for GUI_/CNTL, test context for tool-made messages
  u32 payloadLength;
  u32 reserved;
  u64 payload;  // address of the payload, or 0
};
static_assert(sizeof(HostMessage) == 72);
static_assert(offsetof(HostMessage, timestamp) == 32);
static_assert(offsetof(HostMessage, origin) == 36);
static_assert(offsetof(HostMessage, category) == 40);
static_assert(offsetof(HostMessage, code) == 44);
static_assert(offsetof(HostMessage, parameter) == 48);
static_assert(offsetof(HostMessage, payloadLength) == 56);
static_assert(offsetof(HostMessage, payload) == 64);

// The request handed to RunTest.
struct HostTestRequest {
  TestModule module;
  u32 testNumber;
  u32 reserved1;
  Device device;
  u8 reserved2[40];
  u64 context;  // address of the running test's context block, 1 or 0
};
static_assert(sizeof(HostTestRequest) == 72);
static_assert(offsetof(HostTestRequest, testNumber) == 0x08);
static_assert(offsetof(HostTestRequest, device) == 0x10);
static_assert(offsetof(HostTestRequest, context) == 0x40);

// The token record the host scanner fills.
struct ScannerToken {
  char text[512];
  i32 value;  // decimal value or packed four-character code
  i32 kind;   // kScannerTokenString for a string
};
static_assert(sizeof(ScannerToken) == 520);
static_assert(offsetof(ScannerToken, value) == 512);
static_assert(offsetof(ScannerToken, kind) == 516);
enum : i32 { kScannerTokenNumber = 1, kScannerTokenString = 2 };

// Payloads of the TEST and PROG messages the tools read.
struct TestResultPayload {
  i32 testId;
  i32 code;
  char text[256];
};
static_assert(sizeof(TestResultPayload) == 264);

struct ProgressPayload {
  i32 value1;
  i32 value2;
  char text[272];
  u32 colourStatus;  // only on host messages whose origin is 1
};
static_assert(offsetof(ProgressPayload, colourStatus) == 280);

// Message categories and codes.
enum : u32 {
  kCategoryText = FourCC("TEXT"),
  kCategoryProgress = FourCC("PROG"),
  kCategoryTest = FourCC("TEST"),
  kCategoryGui = FourCC("GUI_"),
  kCategoryError = FourCC("XERR"),
  kCategoryStatus = FourCC("XSTA"),
  kCategoryInfo = FourCC("INFO"),
  kCategoryQuery = FourCC("TQRY"),
  kCategoryPackage = FourCC("IPKG"),

  kCodeTextStatus = FourCC("XSTA"),
  kCodeTextDebug = FourCC("XDBG"),
  kCodeTextError = FourCC("XERR"),
  kCodeProgressInfo = FourCC("PINF"),
  kCodeProgressStart = FourCC("PSTT"),
  kCodeProgressStop = FourCC("PSTP"),
  kCodeTestResult = FourCC("TRST"),
  kCodeTestError = FourCC("TERR"),
  kCodeTestStart = FourCC("TSTT"),
  kCodeTestStop = FourCC("TSTP"),
  kCodeTestQuery = FourCC("TQRY"),
  kCodeKeyDown = FourCC("KEYD"),
  kCodeControl = FourCC("CNTL"),
  kCodeWindowClose = FourCC("WCLO"),

  kOriginTool = FourCC("TOLM"),
};

// Control kinds.
enum : u32 {
  kControlWindow = FourCC("WIN_"),
  kControlStatic = FourCC("STAT"),
  kControlButton = FourCC("BTTN"),
  kControlGroupBox = FourCC("GRPB"),
  kControlProgressBar = FourCC("PRGB"),
  kControlPicture = FourCC("PICT"),
  kControlScroll = FourCC("SCR_"),
  kControlTextView = FourCC("TXTV"),
  kControlTextField = FourCC("TXTF"),
  kControlCheckBox = FourCC("CHKB"),
  kControlRadioGroup = FourCC("RADG"),
  kControlRadioButton = FourCC("RADB"),
  kControlPopUp = FourCC("POPB"),
  kControlMenuBar = FourCC("MNUB"),
  kControlMenu = FourCC("MNU_"),
  kControlMenuItem = FourCC("MNUI"),
};

// Driver names.
enum : u32 {
  kDriverStatusLight = FourCC("LED_"),
  kDriverKeyboard = FourCC("KEYB"),
  kDriverProcessor = FourCC("PROC"),
};

// The host's record of one disk volume; GetVolumes fills an array of them that
// follow each other without gaps, so the record is packed. The UTF-16 name is
// kept as little-endian bytes: copy the units out before reading them.
struct __attribute__((packed)) HostVolumeRecord {
  u8 reserved1[8];
  u64 freeBytes;
  u64 totalBytes;
  u8 mounted;  // non-zero when mounted
  u8 reserved2;
  u8 mediaType;  // 8: a disk volume the tools inventory
  u8 reserved3[255];
  char name[255];     // 8-bit name, NUL-terminated
  u8 nameUtf16[510];  // up to 255 UTF-16 units, NUL-terminated
};
static_assert(sizeof(HostVolumeRecord) == 1047);
static_assert(offsetof(HostVolumeRecord, freeBytes) == 8);
static_assert(offsetof(HostVolumeRecord, totalBytes) == 16);
static_assert(offsetof(HostVolumeRecord, mounted) == 24);
static_assert(offsetof(HostVolumeRecord, mediaType) == 26);
static_assert(offsetof(HostVolumeRecord, name) == 282);
static_assert(offsetof(HostVolumeRecord, nameUtf16) == 537);

// The module information record every tool module exports.
struct ModuleInfo {
  u32 version;      // 1
  u32 flags;        // 0x1003
  u8 signature[4];  // 1F 01 26 00 (Velto), 1F 01 24 00 (Pexa)
  u8 reserved[276];
};
static_assert(sizeof(ModuleInfo) == 288);
