// The Tesk host service table. The host stores its address in the tool's
// exported `gCoreFunction` before it calls `main`; every outside service a
// tool uses is one of these slots.
//
// Rules the host keeps for every slot:
// - Status results are i32: 0 success, EFI-style errors with the top bit set.
// - Texts are 8-bit and NUL-terminated.
// - FormatString and DebugPrint understand %s %d %u %x %X %c %ld %lu %lx %llu
//   %llX %%, field widths and the 0 flag; %ld, %lu and %lx take 64-bit values.
//   There is no floating point. FormatString takes the destination size and
//   always terminates (snprintf semantics); it returns the length it wanted.
// - CopyStringN copies at most n characters and always terminates (so the
//   destination needs n + 1 bytes). CompareStrings and CompareStringsN compare
//   bytes; CompareStringsN with n = 0 reports equal. StringToInteger reads base
//   10 after leading blanks and an optional sign, stops at the first non-digit
//   and gives 0 when there is no digit.
// - AllocateMemory does not clear the block; the caller clears what it needs.
// - GetEnvironmentValue returns 0x8000000E when the value is missing; otherwise
//   it copies what fits (a text value is cut and terminated) and returns 0.
// - Calls on a 0 or destroyed control do nothing and return an error, except
//   SetControlBackColor(0, ...), which colours the screen, and
//   IsControlEnabled(0), which answers 0.
// - The message filter and handler run only inside ProcessEvents, RunTest and
//   ProbeHardware, on the tool's thread, in the order the messages were queued.
//   A ProcessEvents or RunTest made from inside a handler still delivers, to a
//   nesting depth of 8; deeper calls only advance the clock. A handler must not
//   keep a shared buffer live across a pump.
// - RestartSystem, ShutDownSystem and Exit do not return when they succeed.
#pragma once

#include "TeskTypes.h"

#define TESK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

typedef i32 (*MessageFilterFn)(HostMessage *message);
typedef i32 (*MessageHandlerFn)(HostMessage *message);

struct HostVolumeRecord;

struct HostServiceTable {
  // Text and memory.
  i32 (*FormatString)(char *out, u64 size, const char *format, ...) TESK_PRINTF(3, 4);
  i32 (*CompareStrings)(const char *a, const char *b);
  i32 (*CompareStringsN)(const char *a, const char *b, u64 n);
  u64 (*StringLength)(const char *text);
  char *(*AppendString)(char *out, const char *text);
  char *(*CopyString)(char *out, const char *text);
  char *(*CopyStringN)(char *out, const char *text, u64 n);
  char *(*FindString)(const char *text, const char *part);  // null when absent
  i64 (*StringToInteger)(const char *text);
  void *(*AllocateMemory)(u64 size);
  void (*FreeMemory)(void *block);
  u64 (*DivideU64)(u64 dividend, u64 divisor, u64 *remainder);
  u16 (*SwapBytes16)(u16 value);
  u32 (*SwapBytes32)(u32 value);
  u32 (*ComputeChecksum)(u32 kind, u32 blockSize, const void *data, u64 length);

  // Environment values, system configuration values and NVRAM.
  i32 (*GetEnvironmentValue)(const char *name, void *buffer, u32 size);
  i32 (*SetEnvironmentValue)(const char *name, const void *data, u32 size);
  // size: room in, length out. type may be null.
  i32 (*GetSystemConfigValue)(u32 store, const char *name, void *buffer, u32 *size, u32 *type);
  i32 (*GetNvramVariable)(const char *name, const Guid *space, u32 *attributes, u64 *size,
                          void *data);
  i32 (*SetNvramVariable)(const char *name, const Guid *space, u32 attributes, u64 size,
                          const void *data);

  // Time. GetCurrentTime answers host seconds.
  u64 (*GetCurrentTime)(void);
  i32 (*SecondsToDateTime)(u64 seconds, DateTime *out);
  u64 (*DateTimeToSeconds)(const DateTime *time);
  i32 (*Delay)(u32 milliseconds);
  i32 (*SetWakeupTime)(u32 enable, const DateTime *time);

  // Input: the USB HID usage codes of the keys held now.
  i32 (*GetKeys)(u8 keys[8], u32 *count);

  // Files. Paths use "\" or "/"; "/Volumes/NAME/..." names a disk volume,
  // anything else lies on the tool volume. OpenFile modes: "r", "w", "a", and
  // "d", which creates the folder and answers a handle to close.
  File (*OpenFile)(const char *path, const char *mode);
  i32 (*CloseFile)(File file);
  u64 (*ReadFile)(void *buffer, u64 size, u64 count, File file);         // items read
  u64 (*WriteFile)(const void *buffer, u64 size, u64 count, File file);  // items written
  i32 (*SeekFile)(File file, i64 offset, i32 origin);  // origin 0 start, 1 current, 2 end
  u64 (*TellFile)(File file);                          // 0xFFFFFFFF when unknown
  // The buffer is the host's allocation; the caller frees it with FreeMemory.
  // An empty file gives 0x80000001 and no buffer.
  i32 (*LoadFile)(const char *path, void **data, u32 *size);
  // Bytes read, or 0, 0x80000005 or 0x80000017 on failure.
  u32 (*ReadBootServerFile)(const char *path, void *buffer, u32 size);
  File (*OpenFileWide)(const u16 *path, const char *mode);
  // First call with the folder path; later calls with (const char *)-1.
  i32 (*ReadFolderEntry)(const char *path, u64 *iterator, char *name, u32 *nameSize);
  i32 (*GetVolumes)(HostVolumeRecord *records, u32 maxCount, u32 flags, u32 *count);

  // Power and boot.
  i32 (*RestartSystem)(void);
  i32 (*ShutDownSystem)(void);
  u32 (*IsNetworkBoot)(void);
  i32 (*SetBootFile)(const char *path, u32 persistent, u32 reserved1, u32 reserved2);
  void (*Exit)(i32 code);
  i32 (*SetDiscTray)(u32 close);  // 0 opens, 1 closes

  // Debug console.
  i32 (*SetDebugLevel)(u32 level);
  i32 (*DebugPrint)(const char *format, ...) TESK_PRINTF(1, 2);

  // Host drivers.
  // value: a number, or a buffer's address with its size in bytes (0 for a number).
  i32 (*CallDriver)(u32 driver, const char *function, i64 value, u32 size);

  // Messages.
  i32 (*InstallMessageHandler)(MessageFilterFn filter, MessageHandlerFn handler, u64 *registration);
  i32 (*RemoveMessageHandler)(u64 registration);
  i32 (*DescribeMessage)(const HostMessage *message, char *text, u32 size);

  // Network. Each message is delivered whole or not at all. SendAndReceive
  // waits for one reply within the connection's time-out (0x80000012 when none
  // comes). *replyLength gives the room at reply and receives the reply's
  // length: the bytes written on success, 0 on failure, except that a reply
  // larger than the room is an error (0x80000005) that reports the reply's
  // length with nothing written past the room. A connection the peer has
  // ended answers 0x80000007 from then on.
  Connection (*OpenConnection)(const char *address, u32 port, const char *service);
  i32 (*CloseConnection)(Connection connection);
  i32 (*SetConnectionTimeout)(Connection connection, u32 milliseconds);
  i32 (*SendData)(Connection connection, const void *data, u32 length);
  i32 (*SendAndReceive)(Connection connection, const void *data, u32 length, void *reply,
                        u32 *replyLength);

  // Text scanner.
  Tokenizer (*CreateTokenizer)(const char *text, u32 length);
  void (*FreeTokenizer)(Tokenizer scanner);
  i32 (*AddTokenSeparator)(Tokenizer scanner, const char *separator);
  i32 (*GetNextToken)(Tokenizer scanner, ScannerToken *token);
  void (*SkipToEndOfLine)(Tokenizer scanner);  // position to the next line's first character
  i32 (*GetSeparator)(Tokenizer scanner, char *out);

  // Device tree.
  DeviceList (*CreateDeviceList)(void);
  i32 (*FreeDeviceList)(DeviceList list);
  i32 (*ProbeHardware)(u32 flags, DeviceList list);
  i32 (*ReleaseHardware)(void);
  i32 (*FindDevices)(DeviceList list, const char *match);
  i32 (*GetDeviceCount)(DeviceList list, u32 *count);
  i32 (*GetDeviceAt)(DeviceList list, u32 index, Device *device);
  i32 (*GetDevicePropertyCount)(Device device, u32 *count);
  i32 (*GetDevicePropertyName)(Device device, u32 index, char *name, u32 size);
  i32 (*GetDeviceProperty)(Device device, const char *name, char *value, u32 size);

  // Test modules.
  TestModule (*FindTestModule)(const char *packageKey);
  i32 (*RunTest)(HostTestRequest *request, u32 flags);

  // GUI.
  i32 (*OpenGui)(void);
  i32 (*CloseGui)(void);
  i32 (*LoadFont)(Font *font, const char *path);
  i32 (*SetDefaultFont)(Font font);
  // parent 0: none; font 0: the default font. text is a caption or a picture path.
  Control (*CreateControl)(Control parent, u32 kind, i64 flagsOrValue, i32 x, i32 y, i32 width,
                           i32 height, Font font, const char *text);
  i32 (*DestroyControl)(Control control);
  i32 (*ShowControl)(Control control);
  i32 (*HideControl)(Control control);
  i32 (*MoveControl)(Control control, i32 x, i32 y);
  i32 (*ResizeControl)(Control control, i32 width, i32 height);
  i32 (*SetControlText)(Control control, const char *text);
  i32 (*GetControlText)(Control control, char *text, u32 size);
  i32 (*AppendControlText)(Control control, const char *text);
  i32 (*SetControlValue)(Control control, i64 value);
  i64 (*GetControlValue)(Control control);
  i32 (*SetControlMaximum)(Control control, i64 maximum);
  i32 (*SetControlTextColor)(Control control, u32 rgb);
  i32 (*SetControlBackColor)(Control control, u32 rgb);
  u32 (*IsControlEnabled)(Control control);
  i32 (*EnableScreenUpdates)(u32 enable);
  i32 (*RefreshScreen)(void);
  u32 (*GetScreenWidth)(void);
  u32 (*GetScreenHeight)(void);
  i32 (*MeasureText)(Font font, const char *text, u32 *width, u32 *height);
  i32 (*ProcessEvents)(void);
};
