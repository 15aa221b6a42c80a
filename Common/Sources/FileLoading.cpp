// File loading, the compressed test-definition container and volume paths.
#include "FileLoading.h"

#include "ToolState.h"
#include "VolumeRecords.h"

namespace {

constexpr const char *kVolumesPrefix = "/Volumes/";
constexpr u32 kVolumesPrefixLength = 9;
constexpr u32 kBootPathSize = 256;
constexpr u32 kUnknownSize = 0xFFFFFFFF;
constexpr u32 kChecksumAdler32 = 1;
constexpr u32 kChecksumBlockSize = 2048;
constexpr i32 kSeekStart = 0;
constexpr i32 kSeekEnd = 2;
constexpr u32 kFolderNameBufferSize = 1024;
constexpr u32 kFolderNameSize = 256;

// LZSS ring: 4,096 positions (4,113 bytes allocated); the first byte decoded
// goes to 4,078, and everything before it starts as blanks.
constexpr u32 kRingSize = 4096;
constexpr u32 kRingMask = kRingSize - 1;
constexpr u32 kRingAllocation = 4113;
constexpr u32 kRingStart = 4078;
constexpr u32 kMinimumMatch = 3;

// The volume name as a path part: anything but plain ASCII, and the path
// separators, would cut or redirect the path, so they become "_".
void volumePathName(const u16 *volumeName, char (&out)[kVolumeNameUnits + 1]) {
  u32 n = 0;
  for (; n < kVolumeNameUnits && volumeName[n]; ++n) {
    u16 unit = volumeName[n];
    bool plain = unit <= 0x7F && unit != '/' && unit != '\\';
    out[n] = plain ? char(unit) : '_';
  }
  out[n] = 0;
}

// Whatever does not fit the path buffer gives no path at all: a cut path
// could name another file.
i32 finishPath(i32 wanted, char *out) {
  if (wanted < 0 || u32(wanted) >= kPathBufferSize) {
    out[0] = 0;
    return 0;
  }
  return wanted;
}

bool isContainer(u32 size) {
  return size >= 4 && Jorv_ReadBigInt32(g->rawFileBuffer) == kContainerMagic;
}

// Steps shared by every local load, with the file already open: size it,
// read it whole into the raw buffer, decode a container. Closes the file.
i32 readOpenFile(File file, u32 *size) {
  const HostServiceTable *host = gCoreFunction;
  *size = 0;
  u64 length = host->SeekFile(file, 0, kSeekEnd) == 0 ? host->TellFile(file) : kUnknownSize;
  if (length == kUnknownSize) {
    host->CloseFile(file);
    return i32(kStatusNotFound);
  }
  if (length > kRawFileBufferSize) {
    *size = u32(length);
    host->CloseFile(file);
    return i32(kStatusBufferTooSmall);
  }
  if (length == 0) {
    g->lastFileEmpty = 1;
    host->CloseFile(file);
    return i32(kStatusEmptyFile);
  }
  // A short read would leave stale bytes inside the stated size.
  if (host->SeekFile(file, 0, kSeekStart) != 0 ||
      host->ReadFile(g->rawFileBuffer, 1, length, file) != length) {
    host->CloseFile(file);
    return i32(kStatusNotFound);
  }
  *size = u32(length);
  g->rawFileBuffer[length] = 0;
  i32 status = lzss_decompressFile(size);
  host->CloseFile(file);
  return status;
}

// On a network start files come from the boot server, except "/Volumes/"
// paths outside the boot volume.
i32 comesFromBootServer(const char *path, bool *fromServer) {
  const HostServiceTable *host = gCoreFunction;
  *fromServer = false;
  if (host->CompareStringsN(path, kVolumesPrefix, kVolumesPrefixLength) == 0) {
    char bootPath[kBootPathSize];
    memset(bootPath, 0, sizeof bootPath);
    i32 status = host->GetEnvironmentValue("boot-path", bootPath, sizeof bootPath);
    if (status != 0) return status;
    bootPath[kBootPathSize - 1] = 0;
    *fromServer = host->IsNetworkBoot() != 0 &&
                  host->CompareStringsN(path, bootPath, host->StringLength(bootPath)) == 0;
    return 0;
  }
  *fromServer = host->IsNetworkBoot() != 0;
  return 0;
}

// The boot server answers a byte count; 0, an error code (top bit set) or
// more than the buffer holds is a failure, never a size.
i32 loadFromBootServer(const char *path, u32 *size) {
  u32 n = gCoreFunction->ReadBootServerFile(path, g->rawFileBuffer, kBootServerReadSize);
  if (n == 0 || (n & 0x80000000u) || n > kBootServerReadSize) {
    *size = 0;
    return i32(kStatusOutOfResources);
  }
  *size = n;
  g->rawFileBuffer[n] = 0;
  return 0;
}

}  // namespace

i32 BuildPathNameWithFile(const char *file, const char *folder, const u16 *volumeName, char *out) {
  const HostServiceTable *host = gCoreFunction;
  char name[kVolumeNameUnits + 1];
  volumePathName(volumeName, name);
  u64 folderLength = host->StringLength(folder);
  const char *slash = folderLength && folder[folderLength - 1] == '/' ? "" : "/";
  return finishPath(host->FormatString(out, kPathBufferSize, "%s%s%s%s%s", kVolumesPrefix, name,
                                       folder, slash, file),
                    out);
}

i32 BuildPathNameForFile(const char *file, const u16 *volumeName, char *out) {
  char name[kVolumeNameUnits + 1];
  volumePathName(volumeName, name);
  return finishPath(
      gCoreFunction->FormatString(out, kPathBufferSize, "%s%s%s", kVolumesPrefix, name, file), out);
}

i32 LoadFileUnCompressed(const char *path, u32 *size) {
  g->lastFileEmpty = 0;
  g->currentFileText = g->rawFileBuffer;
  bool fromServer;
  i32 status = comesFromBootServer(path, &fromServer);
  if (status != 0) return status;
  if (fromServer) return loadFromBootServer(path, size);
  return LoadUncompressedFileFromPath(path, size);
}

i32 LoadFileUnCompressedUnicode(const char *file, const u16 *volumeName, u32 *size) {
  g->lastFileEmpty = 0;
  char path[kPathBufferSize];
  BuildPathNameForFile(file, volumeName, path);
  return LoadFileUnCompressed(path, size);
}

i32 LoadUncompressedFileFromPath(const char *path, u32 *size) {
  g->currentFileText = g->rawFileBuffer;
  File file = gCoreFunction->OpenFile(path, "r");
  if (!file) return i32(kStatusNotFound);
  return readOpenFile(file, size);
}

i32 LoadUncompressedFileFromUnicodePath(const u16 *path, u32 *size) {
  g->currentFileText = g->rawFileBuffer;
  File file = gCoreFunction->OpenFileWide(path, "r");
  if (!file) return i32(kStatusNotFound);
  return readOpenFile(file, size);
}

i32 HandleFilesInFolder(const char *folder, VolumeRecord *volume, FolderEntryCallback callback) {
  const HostServiceTable *host = gCoreFunction;
  char path[kPathBufferSize];
  BuildPathNameForFile(folder, volume->name16, path);
  char name[kFolderNameBufferSize];
  u64 iterator = 0;
  u32 nameSize = kFolderNameSize;
  i32 status = host->ReadFolderEntry(path, &iterator, name, &nameSize);
  while (status == 0) {
    callback(name, volume);
    nameSize = kFolderNameSize;
    status = host->ReadFolderEntry(reinterpret_cast<const char *>(-1), &iterator, name, &nameSize);
  }
  return 0;
}

i32 lzss_decompressFile(u32 *size) {
  if (!isContainer(*size)) return 0;
  if (*size < kContainerHeaderSize) return i32(kStatusCheckValueMismatch);
  const u8 *raw = reinterpret_cast<const u8 *>(g->rawFileBuffer);
  u32 decodedLength = Jorv_ReadBigInt32(raw + 4);
  if (decodedLength > kDecodedFileBufferSize) return i32(kStatusBufferTooSmall);
  u8 *decoded = reinterpret_cast<u8 *>(g->decodedFileBuffer);
  u32 produced = 0;
  i32 status = Pexa_DecodeLZSS(raw + kContainerHeaderSize, i32(*size - kContainerHeaderSize),
                               decoded, decodedLength, &produced);
  if (status != 0) return status;
  if (produced < decodedLength) return i32(kStatusCheckValueMismatch);
  u32 check =
      gCoreFunction->ComputeChecksum(kChecksumAdler32, kChecksumBlockSize, decoded, decodedLength);
  if (Jorv_ReadBigInt32(raw + 8) != check) return i32(kStatusCheckValueMismatch);
  g->decodedFileBuffer[decodedLength] = 0;
  g->currentFileText = g->decodedFileBuffer;
  *size = decodedLength;
  return 0;
}

i32 Pexa_DecodeLZSS(const u8 *body, i32 bodyLength, u8 *out, u32 outCapacity, u32 *outLength) {
  *outLength = 0;
  u8 *ring = static_cast<u8 *>(gCoreFunction->AllocateMemory(kRingAllocation));
  if (!ring) return i32(kStatusOutOfResources);
  memset(ring, ' ', kRingStart);
  // The tail starts as zeros, so odd bodies that reach it decode the same every time.
  memset(ring + kRingStart, 0, kRingAllocation - kRingStart);

  u32 length = bodyLength > 0 ? u32(bodyLength) : 0;
  u32 in = 0;
  u32 written = 0;
  u32 r = kRingStart;
  u32 flags = 0;
  // An item or flag byte that would need a byte past the body is dropped.
  while (written < outCapacity) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (in >= length) break;
      flags = body[in++] | 0xFF00u;
    }
    if (flags & 1) {
      if (in >= length) break;
      u8 c = body[in++];
      out[written++] = c ^ kContainerMask;
      ring[r] = c;
      r = (r + 1) & kRingMask;
      continue;
    }
    if (in + 1 >= length) break;
    u32 b1 = body[in];
    u32 b2 = body[in + 1];
    in += 2;
    u32 position = b1 | ((b2 & 0xF0) << 4);
    u32 count = (b2 & 0x0F) + kMinimumMatch;
    if (count > outCapacity - written) count = outCapacity - written;
    for (u32 k = 0; k < count; ++k) {
      u8 c = ring[(position + k) & kRingMask];
      out[written++] = c ^ kContainerMask;
      ring[r] = c;
      r = (r + 1) & kRingMask;
    }
  }
  gCoreFunction->FreeMemory(ring);
  *outLength = written;
  return 0;
}

u32 Jorv_ReadBigInt32(const void *p) {
  u32 value;
  memcpy(&value, p, sizeof value);
  return gCoreFunction->SwapBytes32(value);
}

u16 Jorv_ReadBigInt16(const void *p) {
  u16 value;
  memcpy(&value, p, sizeof value);
  return gCoreFunction->SwapBytes16(value);
}
