// File services: files and folders on the tool volume and the disk volumes
// (OpenFile, OpenFileWide, ReadFile, WriteFile, SeekFile, TellFile,
// CloseFile, LoadFile, ReadFolderEntry), the volume list (GetVolumes) and the
// boot server (ReadBootServerFile).
//
// Every path goes through ResolveToolPath, so nothing outside the run's tool
// volume and disk-volume folders is reachable. The boot server is a folder of
// the fixture ("bootServer"): a path that begins with the "boot-path" value
// is read below it without that prefix, any other path as it stands.
// A volume's record names are its "name8" and "name16" or, without them, its
// "name"; a path part built from the UTF-16 name also leads to the volume.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "Emulator.h"

namespace emu {
namespace {

constexpr u8 kDiskMediaType = 8;
constexpr size_t kRecordNameBytes = sizeof HostVolumeRecord::name;
constexpr size_t kRecordNameUnits = sizeof HostVolumeRecord::nameUtf16 / 2;

struct OpenEntry {
  std::FILE *file = nullptr;  // null for a folder opened with "d"
};

struct FolderListing {
  std::vector<std::string> names;
  size_t next = 0;
};

std::map<u64, OpenEntry> sFiles;
std::map<u64, FolderListing> sListings;

std::FILE *FileOf(File file) {
  auto entry = sFiles.find(file);
  return entry == sFiles.end() ? nullptr : entry->second.file;
}

std::string Utf16ToUtf8(const u16 *units) {
  std::string out;
  for (size_t i = 0; units[i]; ++i) {
    u32 c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string &text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    u8 lead = u8(text[i++]);
    u32 c = 0xFFFD;
    int extra = 0;
    if (lead < 0x80)
      c = lead;
    else if ((lead & 0xE0) == 0xC0)
      c = lead & 0x1F, extra = 1;
    else if ((lead & 0xF0) == 0xE0)
      c = lead & 0x0F, extra = 2;
    else if ((lead & 0xF8) == 0xF0)
      c = lead & 0x07, extra = 3;
    for (; extra > 0; --extra) {
      if (i >= text.size() || (u8(text[i]) & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (u8(text[i++]) & 0x3F);
    }
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

[[noreturn]] void VolumeError(const Json &volume, const std::string &what) {
  const Json &name = volume.is_object() ? volume.value("name", Json()) : Json();
  throw std::runtime_error("machine " + State().machine.dir.string() + ": volume " + name.dump() +
                           ": " + what);
}

// The record's 8-bit name: "name8" as Latin-1 text or {"hex": ...}, else the
// UTF-8 bytes of "name" cut to leave room for the NUL. False with *error set
// for a "name8" the record cannot hold.
bool VolumeName8(const Json &volume, std::string *out, std::string *error) {
  out->clear();
  if (!volume.contains("name8")) {
    *out = volume.value("name", "").substr(0, kRecordNameBytes - 1);
    return true;
  }
  const Json &given = volume["name8"];
  if (given.is_string()) {
    for (char16_t unit : Utf8ToUtf16(given.get<std::string>())) {
      if (unit > 0xFF) {
        *error = "\"name8\" has a character above U+00FF; write it as {\"hex\": ...}";
        return false;
      }
      *out += char(unit);
    }
  } else if (given.is_object() && given.size() == 1 && given.value("hex", Json()).is_string()) {
    std::vector<u8> bytes;
    if (!HexBytes(given["hex"].get<std::string>(), &bytes)) {
      *error = "\"name8\": bad hex";
      return false;
    }
    out->assign(bytes.begin(), bytes.end());
  } else {
    *error = "\"name8\" must be a Latin-1 text or {\"hex\": ...}";
    return false;
  }
  if (out->find('\0') != std::string::npos) {
    *error = "\"name8\" holds a 0 byte";
    return false;
  }
  if (out->size() > kRecordNameBytes) {
    *error = "\"name8\" holds " + std::to_string(out->size()) + " bytes, more than " +
             std::to_string(kRecordNameBytes);
    return false;
  }
  return true;
}

// The record's UTF-16 name: "name16" as a text or a list of code units, else
// "name" cut to leave room for the terminator. False with *error set for a
// "name16" the record cannot hold.
bool VolumeName16(const Json &volume, std::u16string *out, std::string *error) {
  out->clear();
  if (!volume.contains("name16")) {
    *out = Utf8ToUtf16(volume.value("name", "")).substr(0, kRecordNameUnits - 1);
    return true;
  }
  const Json &given = volume["name16"];
  if (given.is_string()) {
    *out = Utf8ToUtf16(given.get<std::string>());
  } else if (given.is_array()) {
    for (const auto &unit : given) {
      if (!unit.is_number_integer() || unit.get<i64>() < 0 || unit.get<i64>() > 0xFFFF) {
        *error = "\"name16\": " + unit.dump() + " is not a code unit 1 to 65535";
        return false;
      }
      *out += char16_t(unit.get<i64>());
    }
  } else {
    *error = "\"name16\" must be a text or a list of code units";
    return false;
  }
  if (out->find(u'\0') != std::u16string::npos) {
    *error = "\"name16\" holds a 0 unit";
    return false;
  }
  if (out->size() > kRecordNameUnits) {
    *error = "\"name16\" holds " + std::to_string(out->size()) + " units, more than " +
             std::to_string(kRecordNameUnits);
    return false;
  }
  return true;
}

// The UTF-16 name as a path part, made the way the tools make it.
std::string PathNameOf(const std::u16string &units) {
  std::string out;
  for (char16_t unit : units) out += unit <= 0x7F && unit != '/' && unit != '\\' ? char(unit) : '_';
  return out;
}

void NoteWrittenFile(const fs::path &target) {
  std::vector<fs::path> &written = State().writtenFiles;
  if (std::find(written.begin(), written.end(), target) == written.end()) written.push_back(target);
}

// Opens path in mode; false when there is nothing to open there (or the
// mode is unknown), with nothing left open.
bool OpenEntryAt(const char *path, const std::string &m, OpenEntry *entry) {
  fs::path target;
  if (!ResolveToolPath(path, &target)) return false;
  std::error_code error;
  if (m == "d") {
    fs::create_directory(target, error);
    return !error && fs::is_directory(target);
  }
  if (m == "r") {
    if (!fs::is_regular_file(target)) return false;
    entry->file = std::fopen(target.c_str(), "rb");
  } else if (m == "w") {
    entry->file = std::fopen(target.c_str(), "wb");
  } else if (m == "a" || m == "a+") {
    entry->file = std::fopen(target.c_str(), "a+b");
  }
  if (!entry->file) return false;
  if (m != "r") NoteWrittenFile(target);
  return true;
}

File OpenFile(const char *path, const char *mode) {
  if (!path || !mode) return 0;
  std::string m(mode);
  OpenEntry entry;
  bool found = OpenEntryAt(path, m, &entry);
  JournalEvent("file-open", {{"path", path}, {"mode", m}, {"found", found}});
  if (!found) return 0;
  File handle = NewHandle();
  sFiles[handle] = entry;
  return handle;
}

File OpenFileWide(const u16 *path, const char *mode) {
  if (!path) return 0;
  return OpenFile(Utf16ToUtf8(path).c_str(), mode);
}

i32 CloseFile(File file) {
  auto entry = sFiles.find(file);
  if (entry == sFiles.end()) return kStatusInvalidParameter;
  if (entry->second.file) std::fclose(entry->second.file);
  sFiles.erase(entry);
  return 0;
}

u64 ReadFile(void *buffer, u64 size, u64 count, File file) {
  std::FILE *f = FileOf(file);
  if (!f || !buffer || !size) return 0;
  return std::fread(buffer, size, count, f);
}

u64 WriteFile(const void *buffer, u64 size, u64 count, File file) {
  std::FILE *f = FileOf(file);
  if (!f || !buffer || !size) return 0;
  u64 written = std::fwrite(buffer, size, count, f);
  // The tool volume is the run's record; keep it current however the boot ends.
  std::fflush(f);
  return written;
}

i32 SeekFile(File file, i64 offset, i32 origin) {
  std::FILE *f = FileOf(file);
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (!f || whence < 0) return kStatusInvalidParameter;
  return fseeko(f, off_t(offset), whence) == 0 ? 0 : kStatusInvalidParameter;
}

u64 TellFile(File file) {
  std::FILE *f = FileOf(file);
  off_t position = f ? ftello(f) : -1;
  return position < 0 ? 0xFFFFFFFFu : u64(position);
}

i32 LoadFile(const char *path, void **data, u32 *size) {
  if (!data || !size) return kStatusInvalidParameter;
  fs::path target;
  std::error_code error;
  if (!path || !ResolveToolPath(path, &target) || !fs::is_regular_file(target, error))
    return i32(kStatusNotFound);
  u64 length = fs::file_size(target, error);
  if (error || length > 0xFFFFFFFEu) return i32(kStatusNotFound);
  if (length == 0) {
    *data = nullptr;
    *size = 0;
    return i32(kStatusEmptyFile);
  }
  std::FILE *f = std::fopen(target.c_str(), "rb");
  if (!f) return i32(kStatusNotFound);
  // The tool's block, freed with FreeMemory; one more byte keeps the text terminated.
  char *block = static_cast<char *>(AllocateToolBlock(length + 1));
  if (!block) {
    std::fclose(f);
    return i32(kStatusOutOfResources);
  }
  u64 read = std::fread(block, 1, length, f);
  std::fclose(f);
  if (read != length) {
    ServiceTable()->FreeMemory(block);
    return i32(kStatusNotFound);
  }
  block[length] = 0;
  *data = block;
  *size = u32(length);
  return 0;
}

// Names are sorted by their bytes, "." and ".." left out; each is cut to fit
// *nameSize bytes with its NUL, and *nameSize receives the characters written.
i32 ReadFolderEntry(const char *path, u64 *iterator, char *name, u32 *nameSize) {
  if (!iterator || !name || !nameSize) return kStatusInvalidParameter;
  if (path != reinterpret_cast<const char *>(-1)) {
    fs::path target;
    std::error_code error;
    if (!path || !ResolveToolPath(path, &target) || !fs::is_directory(target, error))
      return i32(kStatusNotFound);
    FolderListing listing;
    for (const auto &entry : fs::directory_iterator(target, error))
      listing.names.push_back(entry.path().filename().string());
    if (error) return i32(kStatusNotFound);
    std::sort(listing.names.begin(), listing.names.end());
    *iterator = NewHandle();
    sListings[*iterator] = std::move(listing);
  }
  auto listing = sListings.find(*iterator);
  if (listing == sListings.end()) return i32(kStatusNotFound);
  if (listing->second.next >= listing->second.names.size()) {
    sListings.erase(listing);
    return i32(kStatusNotFound);
  }
  if (*nameSize == 0) return i32(kStatusBufferTooSmall);
  const std::string &entry = listing->second.names[listing->second.next++];
  u32 length = u32(std::min<size_t>(entry.size(), *nameSize - 1));
  std::memcpy(name, entry.data(), length);
  name[length] = 0;
  *nameSize = length;
  return 0;
}

i32 GetVolumes(HostVolumeRecord *records, u32 maxCount, u32 flags, u32 *count) {
  if (!count || (!records && maxCount)) return kStatusInvalidParameter;
  const Json &fixture = State().machine.fixture;
  const Json &volumes =
      fixture.is_object() ? fixture.value("volumes", Json::array()) : Json::array();
  u32 n = 0;
  for (const auto &volume : volumes) {
    if (n >= maxCount) break;
    HostVolumeRecord &record = records[n++];
    std::memset(&record, 0, sizeof record);
    record.freeBytes = volume.value("freeBytes", u64(0));
    record.totalBytes = volume.value("totalBytes", u64(0));
    record.mounted = volume.value("mounted", true) ? 1 : 0;
    record.mediaType = u8(volume.value("mediaType", u32(kDiskMediaType)));
    // Names that fill their field leave no terminator, as the host's own may.
    // The run refused bad names before it started; none would be reported.
    std::string name8, error;
    std::u16string name16;
    if (!VolumeName8(volume, &name8, &error)) name8.clear();
    if (!VolumeName16(volume, &name16, &error)) name16.clear();
    std::memcpy(record.name, name8.data(), name8.size());
    for (size_t i = 0; i < name16.size(); ++i) {
      record.nameUtf16[2 * i] = u8(name16[i]);
      record.nameUtf16[2 * i + 1] = u8(name16[i] >> 8);
    }
  }
  *count = n;
  return 0;
}

// The boot server's file for a tool path, or false when the fixture has no
// boot server or the path leads outside it.
bool BootServerPath(const char *path, fs::path *out) {
  const Json &fixture = State().machine.fixture;
  if (!fixture.is_object() || !fixture.contains("bootServer")) return false;
  fs::path root = State().machine.dir / fixture["bootServer"].get<std::string>();
  std::string rest(path);
  std::vector<u8> bootPath;
  if (GetEnvironmentBytes("boot-path", &bootPath)) {
    std::string prefix(bootPath.begin(), std::find(bootPath.begin(), bootPath.end(), u8(0)));
    if (!prefix.empty() && rest.compare(0, prefix.size(), prefix) == 0)
      rest.erase(0, prefix.size());
  }
  std::replace(rest.begin(), rest.end(), '\\', '/');
  fs::path result = root;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = std::min(rest.find('/', start), rest.size());
    std::string part = rest.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") result /= part;
    start = end + 1;
  }
  std::error_code error;
  fs::path real = fs::weakly_canonical(result, error);
  fs::path base = fs::weakly_canonical(root, error);
  if (error ||
      std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end())
    return false;
  *out = result;
  return true;
}

u32 ReadBootServerFile(const char *path, void *buffer, u32 size) {
  if (!path || !buffer) return 0;
  fs::path target;
  std::error_code error;
  u32 result = 0;
  if (BootServerPath(path, &target) && fs::is_regular_file(target, error)) {
    u64 length = fs::file_size(target, error);
    if (error) {
      result = u32(kStatusNetworkFileError);
    } else if (length > size) {
      result = u32(kStatusBufferTooSmall);
    } else {
      std::FILE *f = std::fopen(target.c_str(), "rb");
      u64 read = f ? std::fread(buffer, 1, length, f) : 0;
      if (f) std::fclose(f);
      result = read == length ? u32(length) : u32(kStatusNetworkFileError);
    }
  }
  JournalEvent("boot-server-read", {{"path", path}, {"result", result}});
  return result;
}

void ResetFiles(bool) {
  // Whatever the previous boot's tool left open is closed with it.
  for (auto &[handle, entry] : sFiles)
    if (entry.file) std::fclose(entry.file);
  sFiles.clear();
  sListings.clear();
}

}  // namespace

void CheckVolumeFields(const Json &fixture) {
  struct Reached {
    std::string name, pathName;
  };
  std::vector<Reached> reached;
  if (!fixture.is_object()) return;
  for (const auto &volume : fixture.value("volumes", Json::array())) {
    if (!volume.is_object() || !volume.value("name", Json()).is_string())
      VolumeError(volume, "needs a \"name\"");
    for (const char *key : {"freeBytes", "totalBytes", "mediaType"})
      if (volume.contains(key) && !(volume[key].is_number_integer() && volume[key].get<i64>() >= 0))
        VolumeError(volume, std::string("\"") + key + "\" must be an unsigned number");
    if (volume.contains("mounted") && !volume["mounted"].is_boolean())
      VolumeError(volume, "\"mounted\" must be true or false");
    std::string name8, error;
    std::u16string name16;
    if (!VolumeName8(volume, &name8, &error) || !VolumeName16(volume, &name16, &error))
      VolumeError(volume, error);
    // Each "/Volumes/NAME" must lead to one volume, by folder name or by path name.
    Reached self{volume.value("name", ""), PathNameOf(name16)};
    for (const Reached &other : reached)
      for (const std::string &mine : {self.name, self.pathName})
        if (mine == other.name || mine == other.pathName)
          VolumeError(volume, "\"/Volumes/" + mine + "\" would reach it and the volume \"" +
                                  other.name + "\" alike");
    reached.push_back(self);
  }
  if (fixture.contains("bootServer") && !fixture["bootServer"].is_string())
    throw std::runtime_error("machine " + State().machine.dir.string() +
                             ": \"bootServer\" must name a folder of the machine");
}

bool FindVolumeByPathName(const std::string &pathName, std::string *name) {
  const Json &fixture = State().machine.fixture;
  if (!fixture.is_object()) return false;
  for (const auto &volume : fixture.value("volumes", Json::array())) {
    std::string error;
    std::u16string name16;
    if (volume.is_object() && VolumeName16(volume, &name16, &error) &&
        PathNameOf(name16) == pathName) {
      *name = volume.value("name", "");
      return true;
    }
  }
  return false;
}

void InstallFileServices(HostServiceTable &t) {
  t.OpenFile = OpenFile;
  t.OpenFileWide = OpenFileWide;
  t.CloseFile = CloseFile;
  t.ReadFile = ReadFile;
  t.WriteFile = WriteFile;
  t.SeekFile = SeekFile;
  t.TellFile = TellFile;
  t.LoadFile = LoadFile;
  t.ReadFolderEntry = ReadFolderEntry;
  t.GetVolumes = GetVolumes;
  t.ReadBootServerFile = ReadBootServerFile;
  RegisterResetHook(ResetFiles);
}

}  // namespace emu
