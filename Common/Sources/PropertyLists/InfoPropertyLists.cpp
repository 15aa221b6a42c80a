// Readers of one key, or of several keys at once, from information property
// lists: an application bundle's Info.plist or version.plist, and the
// system version files of the disk volumes.
#include "FileLoading.h"
#include "PropertyList.h"
#include "TextFields.h"
#include "ToolState.h"

namespace {

constexpr u32 kBundlePathSize = 1024;
constexpr char kNotAvailable[] = "Not Available";
constexpr char kToolBundle[] = "Velto.dmod";
// The standard key of a bundle's build version.
constexpr char kBundleVersionKey[] = "CFBundleVersion";

// A file loaded for one lookup. block is what must be released afterwards.
struct InfoFile {
  char *text;
  u32 size;
  void *block;
};

// Pexa loads through the host loader (the volume name is not used); Velto
// through its own file loader into the state record.
i32 LoadInfoFile(const u16 *volume, const char *path, InfoFile *file) {
  *file = InfoFile{};
#ifdef TOOL_PEXA
  void *data = nullptr;
  u32 size = 0;
  i32 status = gCoreFunction->LoadFile(path, &data, &size);
  if (status == i32(kStatusEmptyFile)) g->lastFileEmpty = 1;
  file->block = data;
  if (status != 0) return status;
  file->text = static_cast<char *>(data);
  file->size = size;
  return 0;
#else
  u32 size = 0;
  i32 status =
      volume ? LoadFileUnCompressedUnicode(path, volume, &size) : LoadFileUnCompressed(path, &size);
  if (status != 0) return status;
  file->text = g->currentFileText;
  file->size = size;
  return 0;
#endif
}

void ReleaseInfoFile(InfoFile *file) {
  if (file->block) gCoreFunction->FreeMemory(file->block);
  *file = InfoFile{};
}

PlistNode *ReadTree(char *text, u32 length) {
  InitPlistData();
  SetPlistStream(text, length);
  char *cursor = text;
  return createPlistFromStream(nullptr, &cursor, 0);
}

// The dictionary a lookup reads: the root, when it is one.
PlistNode *RootDict(PlistNode *tree) {
  PlistNode *root = tree && tree->type == kPlistDocument ? tree->firstChild : tree;
  return root && root->type == kPlistDict ? root : nullptr;
}

// A string or integer gives its text, a boolean "TRUE" or "FALSE"; any other
// kind under the key gives 0 and leaves value as it was.
u8 CopyInfoValue(PlistNode *dict, const char *key, char *value, u32 valueSize) {
  PlistNode *node = nullptr;
  if (!GetKeyValueNode(dict, key, &node)) return 0;
  switch (node->type) {
    case kPlistString:
    case kPlistInteger:
    case kPlistTrue:
    case kPlistFalse:
      return GetKeyValue_String(dict, key, value, valueSize);
    default:
      return 0;
  }
}

u8 ReadInfoKey(const u16 *volume, const char *path, const char *key, char *value, u32 valueSize) {
  g->lastFileEmpty = 0;
  InfoFile file;
  u8 found = 0;
  if (LoadInfoFile(volume, path, &file) == 0 && file.size != 0)
    found = GetInfoPlistKeyValueFromBuffer(key, value, valueSize, file.text, file.size);
  ReleaseInfoFile(&file);
  return found;
}

// Both variants print the same texts when fileLoadPrefix is set.
u8 ReadInfoKeys(const u16 *volume, const char *path, const char **keys, char **values,
                u32 valueSize, u32 count) {
  g->lastFileEmpty = 0;
  i32 pathLength = i32(gCoreFunction->StringLength(path));
  if (g->fileLoadPrefix)
    gCoreFunction->DebugPrint("1 --> GetInfoPlist_KeyValueArray [%s] [%s] %d\n", g->fileLoadPrefix,
                              path, pathLength);
  InfoFile file;
  i32 status = LoadInfoFile(volume, path, &file);
  if (g->fileLoadPrefix)
    gCoreFunction->DebugPrint("--> GetInfoPlist_KeyValueArray [%s] [%s] %d %x\n", g->fileLoadPrefix,
                              path, pathLength, status);
  u32 copies = 0;
  if (status == 0 && file.size != 0) {
#ifdef TOOL_PEXA
    copies =
        GetInfoPlistKeyValueArrayFromBuffer(keys, values, valueSize, count, file.text, file.size);
#else
    copies =
        CopyInfoPlistKeyValueArrayFromBuffer(keys, values, valueSize, count, file.text, file.size);
#endif
  }
  ReleaseInfoFile(&file);
  return u8(copies);
}

// A bundle path that steps up a folder ("..") could leave the volume.
u8 HasParentStep(const char *path) {
  const char *part = path;
  for (const char *p = path;; ++p) {
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return 1;
      if (*p == 0) return 0;
      part = p + 1;
    }
  }
}

u8 FormatBundlePath(char *path, const char *bundle, const char *file) {
  i32 length = gCoreFunction->FormatString(path, kBundlePathSize, "%s\\Contents\\%s", bundle, file);
  return length >= 0 && u32(length) < kBundlePathSize;
}

u8 ReadBundleKey(const u16 *volume, const char *bundle, const char *key, char *value,
                 u32 valueSize) {
  if (!bundle || HasParentStep(bundle)) return 0;
  char path[kBundlePathSize];
  if (!FormatBundlePath(path, bundle, "Info.plist")) return 0;
  u8 found = ReadInfoKey(volume, path, key, value, valueSize);
  // Only an empty Info.plist leads to version.plist; a missing one does not.
  if (found || !g->lastFileEmpty) return found;
  FormatBundlePath(path, bundle, "version.plist");  // shorter than the first: it fits
  found = ReadInfoKey(volume, path, key, value, valueSize);
  if (!found && g->lastFileEmpty) CopyToField(value, valueSize, kNotAvailable);
  return found;
}

}  // namespace

u8 GetInfoPlistKeyValueFromBuffer(const char *key, char *value, u32 valueSize, char *text,
                                  u32 length) {
  CopyToField(value, valueSize, "");
  PlistNode *tree = ReadTree(text, length);
  if (!tree) return 0;
  u8 found = CopyInfoValue(RootDict(tree), key, value, valueSize);
  deletePlist(&tree);
  return found;
}

u32 GetInfoPlistKeyValueArrayFromBuffer(const char **keys, char **values, u32 valueSize, u32 count,
                                        char *text, u32 length) {
  PlistNode *tree = ReadTree(text, length);
  if (!tree) return 0;
  PlistNode *dict = RootDict(tree);
  u32 found = 0;
  for (u32 i = 0; i < count; ++i) found += CopyInfoValue(dict, keys[i], values[i], valueSize);
  deletePlist(&tree);
  return found;
}

u8 GetInfoPlist_KeyValue(const char *path, const char *key, char *value, u32 valueSize) {
  return ReadInfoKey(nullptr, path, key, value, valueSize);
}

u8 GetInfoPlist_KeyValueUnicode(const u16 *volume, const char *path, const char *key, char *value,
                                u32 valueSize) {
  return ReadInfoKey(volume, path, key, value, valueSize);
}

u8 GetInfoPlist_KeyValueArray(const char *path, const char **keys, char **values, u32 valueSize,
                              u32 count) {
  return ReadInfoKeys(nullptr, path, keys, values, valueSize, count);
}

u8 GetInfoPlist_KeyValueArrayUnicode(const u16 *volume, const char *path, const char **keys,
                                     char **values, u32 valueSize, u32 count) {
  return ReadInfoKeys(volume, path, keys, values, valueSize, count);
}

u8 GetAppInfoPlistKeyValue(const char *bundle, const char *key, char *value, u32 valueSize) {
  return ReadBundleKey(nullptr, bundle, key, value, valueSize);
}

u8 GetAppInfoPlistKeyValueUnicode(const u16 *volume, const char *bundle, const char *key,
                                  char *value, u32 valueSize) {
  return ReadBundleKey(volume, bundle, key, value, valueSize);
}

u8 GetInfoPlistKeyValue(const char *key, char *value, u32 valueSize) {
  return GetAppInfoPlistKeyValue(kToolBundle, key, value, valueSize);
}

u8 GetBundleVersion(char *value, u32 valueSize) {
  return GetInfoPlistKeyValue(kBundleVersionKey, value, valueSize);
}
