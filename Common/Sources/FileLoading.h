// File loading: every file Velto parses is read whole into the raw file
// buffer of the state record, from the file system or, on a network start,
// from the boot server; a compressed container is decoded into the decoded
// file buffer and checked. After a successful load currentFileText points at
// the text (terminated at its size) and the size word holds its length; the
// text stays valid until the next load.
#pragma once

#include "HostServices.h"

struct VolumeRecord;

constexpr u32 kRawFileBufferSize = 10485760;      // largest file a load accepts
constexpr u32 kDecodedFileBufferSize = 20971520;  // largest decoded container text
constexpr u32 kBootServerReadSize = 5000000;      // largest file read from the boot server
constexpr u32 kPathBufferSize = 512;              // room of every built path

// Compressed container: big-endian magic, decoded length and check value,
// then the LZSS body from byte 12.
constexpr u32 kContainerMagic = 0x7C5F7C5F;  // "|_|_"
constexpr u32 kContainerHeaderSize = 12;
constexpr u8 kContainerMask = 0xA7;  // every decoded byte is xor-ed with it

// Builds "/Volumes/" + volume name + folder + "/" (unless the folder ends in
// one) + file into out (kPathBufferSize bytes). Volume-name units that are not
// plain ASCII, "/" and "\" become "_". Returns the length, or 0 with an empty
// out when the path does not fit.
i32 BuildPathNameWithFile(const char *file, const char *folder, const u16 *volumeName, char *out);
// Builds "/Volumes/" + volume name + file (which begins with its own "/").
i32 BuildPathNameForFile(const char *file, const u16 *volumeName, char *out);

// The full loader: boot server or local file, container decoding. Returns 0,
// 0x8000000E (cannot be opened or sized), 0x80000005 (larger than the raw
// buffer, or a container longer than the decoded buffer), 0x80000001 (empty:
// lastFileEmpty is set), 0x80000009 (boot-server read failed), 0x8000001B
// (container does not check), or the status of reading "boot-path".
i32 LoadFileUnCompressed(const char *path, u32 *size);
// Clears lastFileEmpty and loads file on the volume of the UTF-16 name.
i32 LoadFileUnCompressedUnicode(const char *file, const u16 *volumeName, u32 *size);
// The local road only, with an 8-bit or a UTF-16 path.
i32 LoadUncompressedFileFromPath(const char *path, u32 *size);
i32 LoadUncompressedFileFromUnicodePath(const u16 *path, u32 *size);

// Calls callback once for every entry of folder on the volume. Returns 0.
typedef void (*FolderEntryCallback)(const char *entryName, VolumeRecord *volume);
i32 HandleFilesInFolder(const char *folder, VolumeRecord *volume, FolderEntryCallback callback);

// Decodes the raw buffer when it holds a container (*size bytes read); plain
// text is left as it is. Returns 0, 0x80000005, 0x80000009 or 0x8000001B.
i32 lzss_decompressFile(u32 *size);
// Decodes an LZSS body into out, stopping at outCapacity bytes; *outLength
// receives the bytes written. Returns 0, or 0x80000009 when the ring buffer
// cannot be allocated.
i32 Pexa_DecodeLZSS(const u8 *body, i32 bodyLength, u8 *out, u32 outCapacity, u32 *outLength);

// Big-endian reads through the host's byte swapping.
u32 Jorv_ReadBigInt32(const void *p);
u16 Jorv_ReadBigInt16(const void *p);
