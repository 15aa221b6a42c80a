// The software inventory. The host lists its volumes once; each one that
// holds an installed operating system becomes a VolumeRecord. Files on a
// volume whose name is not plain ASCII are reached through its UTF-16 name
// (the readers' "Unicode" forms), all others through "/Volumes/<name>".
#include "Volumes.h"

#include "DataLines.h"
#include "DataLog.h"
#include "FileLoading.h"
#include "ModelTables.h"
#include "OsVersionCheck.h"
#include "PropertyList.h"
#include "TextFields.h"
#include "VersionsAndAddress.h"
#include "VolumeNames.h"

namespace {

// The file constants start with a separator because they are joined directly to the volume name:
// "Disk" and this file give "/Volumes/Disk/System/Library/Baseworks/ServerVersion.plist".
constexpr char kServerVersionFile[] = "/System/Library/Baseworks/ServerVersion.plist";
constexpr char kSystemVersionFile[] = "/System/Library/Baseworks/SystemVersion.plist";
constexpr char kBackupResultsFile[] = "/private/var/db/.Vaultline.Results.plist";
constexpr char kPanicReportFolder[] = "/Library/Logs/DiagnosticReports";
constexpr char kBuildKey[] = "ProductBuildVersion";
constexpr char kVersionKey[] = "ProductVersion";
constexpr char kBackupCompletedKey[] = "BACKUP_COMPLETED_DATE";
// The backup service's date of its oldest complete snapshot.
constexpr char kOldestSnapshotKey[] = "OLDEST_COMPLETE_SNAPSHOT_DATE";
// The short version of an application bundle's information list.
constexpr char kShortVersionKey[] = "ShortVersion";

// The media suite's bundles; the photo application decides the generation.
constexpr char kSnapraBundle[] = "/Applications/Snapra.app";
constexpr char kReelixBundle[] = "/Applications\\Reelix.app";
constexpr char kReelixHdBundle[] = "/Applications\\Reelix HD.app";
constexpr char kTunevatBundle[] = "/Applications\\Tunevat.app";
constexpr char kSitrelBundle[] = "/Applications\\Sitrel.app";
constexpr char kDiscoraBundle[] = "/Applications\\Discora.app";

constexpr char kCategory[] = "SOFTWARE";
constexpr char kNoSubModule[] = "*EmptyField*";
constexpr char kNotFound[] = "Not Found";
// The lines of a volume without a media suite.
constexpr const char *kSuiteKeys[] = {"Brumble Version", "Snapra Version", "Reelix Version",
                                      "Tunevat Version", "Sitrel Version", "Discora Version"};

constexpr u8 kDiskMediaType = 8;
constexpr u32 kLongestVolumeName = 229;
constexpr u32 kVersionTextSize = 64;  // version and build texts
// ReadMediaSuite and ReadBackupResults pass this size along with fields of the VolumeRecord, and
// GetBrumbleAppVersion uses it for the text it fills, so those fields must hold at least this many
// bytes.
constexpr u32 kAppTextSize = 256;     // application versions, their texts and backup dates
constexpr u32 kLogLineLimit = 1023;   // positions of one panic-report line
constexpr u64 kBytesPerMB = 1000000;
constexpr u64 kUnitsPerStep = 1000;  // MB to GB to TB

// The host's 8-bit name, terminated: the host's field may use all 255 bytes.
u32 HostName8(const HostVolumeRecord *record, char (&out)[kVolumeNameUnits + 1]) {
  // The loop stops at the first NUL or after kVolumeNameUnits bytes. The output has one byte more
  // than the host's field, so the terminator fits even when every byte of the field is used. An
  // empty name gives "" and a length of 0.
  u32 n = 0;
  for (; n < kVolumeNameUnits && record->name[n]; ++n) out[n] = record->name[n];
  out[n] = 0;
  return n;
}

u8 HasPathSeparator(const char *text) {
  for (; *text; ++text)
    if (*text == '/' || *text == '\\') return 1;
  return 0;
}

// A version text a display may show: not empty and no "?" answer.
u8 IsUsableText(const char *text) { return text && text[0] && text[0] != '?'; }

// Compares three characters only, so a longer medium text that begins with the type matches as
// well.
u8 MediumIs(const DriveRecord &drive, const char *type) {
  return gCoreFunction->CompareStringsN(drive.mediumType, type, 3) == 0;
}

// The boot volume of a logical volume spread over an SSD and an HDD.
u8 IsCompoundVolume(const char *name8) {
  // The flag is read from the first drive only, and exactly two drives are required, so the two
  // entries used below are both filled.
  if (!g->hardDrives[0].compoundFlag || g->hardDriveCount != 2) return 0;
  if (gCoreFunction->CompareStrings(name8, "Boot Strata") != 0) return 0;
  if (TextStartsWith(g->systemModel, "TarNex") || BoardInBoardList(kCompoundExcludedBoards))
    return 0;
  const DriveRecord &first = g->hardDrives[0];
  const DriveRecord &second = g->hardDrives[1];
  // The drives may be listed in either order, but there must be one of each type; two SSDs do not
  // count as a compound volume.
  return (MediumIs(first, "SSD") && MediumIs(second, "HDD")) ||
         (MediumIs(first, "HDD") && MediumIs(second, "SSD"));
}

// How one volume's files are reached. A name holding a path separator goes
// the UTF-16 way too, where separators become "_": as given it would lead
// into another volume or folder.
struct VolumePaths {
  // Points at the slot being filled, not at a copy. Its name and name16 must be converted before
  // these paths are used.
  const VolumeRecord *volume;
  const char *name8;  // the host's 8-bit name
  u8 wide;
};

// "/Volumes/<name><file>", or 0 when it does not fit.
u8 FormatVolumePath(char *path, const char *name, const char *file) {
  i32 length = gCoreFunction->FormatString(path, kPathBufferSize, "/Volumes/%s%s", name, file);
  // A negative length is a failed format, and a length equal to the buffer size leaves no room for
  // the terminator. Both are refused, so a shortened path is never opened.
  return length >= 0 && u32(length) < kPathBufferSize;
}

// The entries of keys and values belong together by position, and each value buffer must have room
// for valueSize bytes. A path that does not fit counts as nothing read.
u8 ReadVolumeKeys(const VolumePaths &paths, const char *file, const char **keys, char **values,
                  u32 valueSize, u32 count) {
  if (paths.wide)
    return GetInfoPlist_KeyValueArrayUnicode(paths.volume->name16, file, keys, values, valueSize,
                                             count);
  char path[kPathBufferSize];
  if (!FormatVolumePath(path, paths.name8, file)) return 0;
  return GetInfoPlist_KeyValueArray(path, keys, values, valueSize, count);
}

// Application bundles go by the converted name, version files by the host's.
u8 ReadApplication(const VolumePaths &paths, const char *bundle, char *version) {
  const VolumeRecord *v = paths.volume;
  if (paths.wide)
    return GetAppInfoPlistKeyValueUnicode(v->name16, bundle, kShortVersionKey, version,
                                          kAppTextSize);
  char path[kPathBufferSize];
  if (!FormatVolumePath(path, v->name, bundle)) return 0;
  return GetAppInfoPlistKeyValue(path, kShortVersionKey, version, kAppTextSize);
}

// The server file first; the client file only when it gives nothing.
// Returns 0 when neither gives anything.
u8 ReadVersionFiles(const VolumePaths &paths, VolumeRecord *v) {
  // Values are read into cleared local buffers first, so the record's version fields and its
  // server mark change only once one of the two files has been read.
  char build[kVersionTextSize] = {};
  char version[kVersionTextSize] = {};
  const char *keys[] = {kBuildKey, kVersionKey};
  char *values[] = {build, version};
  u8 server = ReadVolumeKeys(paths, kServerVersionFile, keys, values, kVersionTextSize, 2);
  // The second read runs only when the first returned 0, and it fills the same two buffers. With
  // neither file the volume counts as having no operating system, and RecordVolume leaves the slot
  // free.
  if (!server && !ReadVolumeKeys(paths, kSystemVersionFile, keys, values, kVersionTextSize, 2))
    return 0;
  v->isServer = server ? 1 : 0;
  CopyToField(v->osBuild, build);
  CopyToField(v->osVersion, version);
  return 1;
}

void NoteOsGeneration(const char *version) {
  i32 major, minor, patch;
  GetMajorMinorVersions(version, &major, &minor, &patch);
  if (major == 10 && minor <= 6)
    g->osGeneration = 0;
  else if (major == 10 && g->osGeneration == -1)
    g->osGeneration = 1;
  if (major > 10 || (major == 10 && (minor > 8 || (minor == 8 && patch > 2))))
    g->hasOsAfter1082 = 1;
}

// "1.005 TB", "250 GB": whole units, or three decimals of the next smaller
// unit; below 1 GB the megabytes, "12 (MB)" for a size or "12 MB" for free
// space. Every number goes to the format as 64 bits.
void FormatSize(char (&text)[64], u64 megabytes, u32 gigabytes, u32 terabytes, u8 freeSpace) {
  const HostServiceTable *host = gCoreFunction;
  if (!gigabytes) {
    host->FormatString(text, sizeof text, freeSpace ? "%llu MB" : "%llu (MB)",
                       (unsigned long long)megabytes);
    return;
  }
  // The larger unit wins. 1005 GB is 1 TB with a rest of 5, and 250059 MB is 250 GB with a rest of
  // 59. Anything below the next smaller unit is dropped, not rounded.
  unsigned long whole = terabytes ? terabytes : gigabytes;
  unsigned long rest = terabytes ? gigabytes - u64(terabytes) * kUnitsPerStep
                                 : megabytes - u64(gigabytes) * kUnitsPerStep;
  const char *unit = terabytes ? "TB" : "GB";
  // The rest is padded to three digits by hand: 5 gets two zeros and becomes "1.005 TB", 59 gets
  // one and becomes "250.059 GB", and 120 gets none. Without the zeros, 1.005 would read as 1.5.
  if (rest == 0)
    host->FormatString(text, sizeof text, "%lu %s", whole, unit);
  else
    host->FormatString(text, sizeof text, "%lu.%s%s%lu %s", whole, rest <= 99 ? "0" : "",
                       rest <= 9 ? "0" : "", rest, unit);
}

// Each unit is derived from the one below by whole division, so all values round down: 1,999,999
// bytes are 1 MB, and 999 MB are 0 GB. Units are decimal, with a million bytes to the MB.
void RecordSizes(VolumeRecord *v, const HostVolumeRecord *record) {
  const HostServiceTable *host = gCoreFunction;
  v->totalBytes = record->totalBytes;
  v->freeBytes = record->freeBytes;
  v->totalMB = host->DivideU64(v->totalBytes, kBytesPerMB, nullptr);
  v->totalGB = u32(host->DivideU64(v->totalMB, kUnitsPerStep, nullptr));
  v->totalTB = v->totalGB / u32(kUnitsPerStep);
  v->freeMB = host->DivideU64(v->freeBytes, kBytesPerMB, nullptr);
  v->freeGB = u32(host->DivideU64(v->freeMB, kUnitsPerStep, nullptr));
  v->freeTB = v->freeGB / u32(kUnitsPerStep);
}

// Needs the values from RecordSizes and a cleared record, since a rating of 0, the good case, is
// never written here.
void RateFreeSpace(VolumeRecord *v) {
  FormatSize(v->totalText, v->totalMB, v->totalGB, v->totalTB, 0);
  FormatSize(v->freeText, v->freeMB, v->freeGB, v->freeTB, 1);
  // A volume of size 0 would divide by zero below. It keeps its texts, with percentage and rating
  // left at 0.
  if (v->totalBytes == 0) return;
  // In two steps, so that free bytes times 100 does not wrap for large volumes.
  u64 rest = 0;
  u64 whole = gCoreFunction->DivideU64(v->freeBytes, v->totalBytes, &rest);
  // With 30 GB free of 250 GB, whole is 0 and the rest is 30 GB, which times 100 and divided by
  // 250 GB gives 12. The percentage is rounded down, so 5.9 percent counts as 5.
  v->freePercent = u32(whole * 100 + gCoreFunction->DivideU64(rest * 100, v->totalBytes, nullptr));
  // Either limit is enough. A 2 TB volume with 80 GB free is at 4 percent and rates 2 despite its
  // many megabytes; 200 MB free on a 1 GB volume is 20 percent but still rates 1.
  if (v->freeMB <= 124 || v->freePercent <= 5)
    v->freeRating = 2;
  else if (v->freeMB <= 249 || v->freePercent <= 10)
    v->freeRating = 1;
}

// The dates go straight into the record, the completion date first and the oldest snapshot second;
// OutputVolumeSoftware logs them in that order, and only when backupFound is set.
void ReadBackupResults(const VolumePaths &paths, VolumeRecord *v) {
  const char *keys[] = {kBackupCompletedKey, kOldestSnapshotKey};
  char *values[] = {v->backupDates[0], v->backupDates[1]};
  if (ReadVolumeKeys(paths, kBackupResultsFile, keys, values, kAppTextSize, 2)) v->backupFound = 1;
}

// Runs after osVersionText has been built. The test is on osVersion because the combined text
// still holds " ()" when version and build are both empty, and so would look usable.
void FormatOsDisplayText(VolumeRecord *v) {
  if (v->isServer)
    gCoreFunction->FormatString(v->osDisplayText, sizeof v->osDisplayText, "%s -- Server",
                                v->osVersionText);
  else if (IsUsableText(v->osVersion))
    CopyToField(v->osDisplayText, IsUsableText(v->osVersionText) ? v->osVersionText : "n/a");
  else
    CopyToField(v->osDisplayText, kNotFound);
}

// Reads the applications in a fixed order: the photo application first, because its version sets
// the generation that the rules for the other texts depend on. It relies on a cleared record,
// since the video texts are written only when a suite was found.
void ReadMediaSuite(const VolumePaths &paths, VolumeRecord *v) {
  v->mediaSuiteGeneration = -1;
  u8 photoFound = ReadApplication(paths, kSnapraBundle, v->snapraVersion);
  // Taken right after the photo application's read, because the flag is shared state and more
  // reads follow.
  u8 photoMissing = !photoFound && g->lastFileEmpty;
  GetBrumbleAppVersion(kBrumblePhoto, v->snapraVersion, v->reelixHdVersion, -1, v->snapraText, 1);
  if (photoFound) {
    // The generation is not the version number itself: version "8.1" gives generation 9 and the
    // text "09", and "9.4" gives 11.
    GetBrumbleVersion(v->snapraVersion, &v->mediaSuiteGeneration);
    g->mediaSuiteFound = 1;
    v->hasMediaSuite = 1;
    if (v->mediaSuiteGeneration == -1)
      CopyToField(v->mediaSuiteText, "Unknown");
    else
      gCoreFunction->FormatString(v->mediaSuiteText, sizeof v->mediaSuiteText, "%02d",
                                  v->mediaSuiteGeneration);
  }
  // Without the photo application, the video application of the eleventh
  // generation still names the suite.
  if (ReadApplication(paths, kReelixBundle, v->reelixVersion) && photoMissing &&
      v->reelixVersion[0] == '9') {
    // Only the text says 11 here; the generation stays at -1. The HD video rule needs 8 or more,
    // so its text stays empty in this case and no HD line is logged.
    g->mediaSuiteFound = 1;
    v->hasMediaSuite = 1;
    CopyToField(v->mediaSuiteText, "11");
  }
  // Must come before the two video texts: the HD version fills the HD text, and for generations 4
  // to 6 it also stands in for a missing normal version.
  ReadApplication(paths, kReelixHdBundle, v->reelixHdVersion);
  const i32 generation = v->mediaSuiteGeneration;
  if (v->hasMediaSuite) {
    GetBrumbleAppVersion(kBrumbleHdVideo, v->reelixVersion, v->reelixHdVersion, generation,
                         v->reelixHdText, 0);
    v->hasReelixHd = v->reelixHdText[0] ? 1 : 0;
    GetBrumbleAppVersion(kBrumbleVideo, v->reelixVersion, v->reelixHdVersion, generation,
                         v->reelixText, 1);
  }
  ReadApplication(paths, kTunevatBundle, v->tunevatVersion);
  GetBrumbleAppVersion(kBrumbleMusic, v->tunevatVersion, v->reelixHdVersion, generation,
                       v->tunevatText, 1);
  ReadApplication(paths, kSitrelBundle, v->sitrelVersion);
  GetBrumbleAppVersion(kBrumbleWebAuthoring, v->sitrelVersion, v->reelixHdVersion, generation,
                       v->sitrelText, 1);
  ReadApplication(paths, kDiscoraBundle, v->discoraVersion);
  GetBrumbleAppVersion(kBrumbleDiscAuthoring, v->discoraVersion, v->reelixHdVersion, generation,
                       v->discoraText, 1);
}

// Records host volume `position` in the next free slot when it holds an
// installed operating system; a skipped volume leaves the slot to the next.
void RecordVolume(const HostVolumeRecord *record, i32 position) {
  VolumeRecord *v = &g->volumes[g->volumeCount];
  // The slot may hold remains of a volume that was skipped earlier, and several later steps rely
  // on zero as their starting value.
  memset(v, 0, sizeof *v);
  char name8[kVolumeNameUnits + 1];
  HostName8(record, name8);
  v->compound = IsCompoundVolume(name8);
  if (!IsValidVolume(record)) return;

  // The host's units are little-endian bytes, not necessarily terminated.
  u16 units[kVolumeNameUnits];
  // The low byte comes first: the bytes 0xE9 0x00 become the unit 0x00E9. Joining them by hand
  // works on any byte order and needs no alignment.
  for (u32 i = 0; i < kVolumeNameUnits; ++i)
    units[i] = u16(record->nameUtf16[2 * i] | (record->nameUtf16[2 * i + 1] << 8));
  v->nameLength = u32(buildVolumeName(v->name, units, v->name16, &v->hasName16));

  // Built after the conversion, which sets hasName16 and name. Both 8-bit names are checked for
  // separators because version files are reached by one and application bundles by the other.
  const VolumePaths paths = {
      v, name8, u8(v->hasName16 || HasPathSeparator(name8) || HasPathSeparator(v->name))};
  if (!ReadVersionFiles(paths, v)) return;
  v->bootable = 1;
  NoteOsGeneration(v->osVersion);
  // Only here is the slot taken; each return above leaves the count unchanged. The index must be
  // set before LoadPanicLogs, which writes it into its log lines. It can differ from position,
  // which also counts skipped volumes.
  v->volumeIndex = g->volumeCount++;

  RecordSizes(v, record);
  // A compound volume keeps its raw sizes but gets no rating, panic reports, backup dates or
  // suite. OutputVolumeSoftware leaves out the same parts, so the two must change together.
  if (!v->compound) {
    RateFreeSpace(v);
    LoadPanicLogs(v);
    ReadBackupResults(paths, v);
  }
  gCoreFunction->FormatString(v->osVersionText, sizeof v->osVersionText, "%s (%s)", v->osVersion,
                              v->osBuild);
  CheckOSVersion(v, position);
  FormatOsDisplayText(v);
  if (!v->compound) ReadMediaSuite(paths, v);
}

const char *RatingWord(i32 rating) {
  return rating == 2 ? "Danger" : rating == 1 ? "Warning" : "Desired";
}

void OutputSizeLine(i32 index, const char *key, const char *text, u64 bytes, u64 megabytes,
                    u32 gigabytes, u32 terabytes) {
  OutputLogData_str_4UInt64(kCategory, "", index, kNoSubModule, key, "Unit_User", text,
                            "Unit_Bytes", bytes, "Unit_MB", megabytes, "Unit_GB", gigabytes,
                            "Unit_TB", terabytes);
}

void OutputAppLine(i32 index, const char *key, const char *text) {
  OutputStandardLogData(kCategory, "", index, kNoSubModule, key, "Unit_String", text);
}

// Writes only what RecordVolume stored and reads no files. A compound volume ends after its
// version line; the others go on with backup dates and applications.
void OutputVolumeSoftware(const VolumeRecord *v, i32 index) {
  OutputStandardLogDataInt(kCategory, "", index, kNoSubModule, "compound-volume", "Unit_Boolean",
                           v->compound ? 1 : 0);
  if (!v->compound) {
    OutputSizeLine(index, "Volume Size", v->totalText, v->totalBytes, v->totalMB, v->totalGB,
                   v->totalTB);
    OutputSizeLine(index, "Volume Free Space", v->freeText, v->freeBytes, v->freeMB, v->freeGB,
                   v->freeTB);
    // Sixteen bytes hold any 32-bit number with its sign and terminator.
    char percent[16];
    gCoreFunction->FormatString(percent, sizeof percent, "%d", i32(v->freePercent));
    OutputLogData_2Fields(kCategory, "", index, kNoSubModule, "Volume Free Space Percentage",
                          "Unit_Percentage", percent, "Unit_String", RatingWord(v->freeRating));
  }
  if (IsUsableText(v->osVersion))
    OutputLogData_4Fields(kCategory, "", index, kNoSubModule, "Vek Strata Version", "Unit_String",
                          v->osDisplayText, "Unit_String", v->osVersion, "Unit_String", v->osBuild,
                          "Unit_String", v->isServer ? "server" : "non-server");
  else
    OutputAppLine(index, "Vek Strata Version", kNotFound);
  if (v->compound) return;
  if (v->backupFound)
    OutputLogData_2Fields(kCategory, "", index, kNoSubModule, "Backup Info", "Unit_String",
                          v->backupDates[0], "Unit_String", v->backupDates[1]);
  // Without a suite each key still gets a line, so the log shows the same names with "Not Found".
  // The HD application is not among them; it is logged only when it was found.
  if (!v->hasMediaSuite) {
    for (const char *key : kSuiteKeys) OutputAppLine(index, key, kNotFound);
    return;
  }
  OutputAppLine(index, "Brumble Version", v->mediaSuiteText);
  OutputAppLine(index, "Snapra Version", v->snapraText);
  OutputAppLine(index, "Reelix Version", v->reelixText);
  if (v->hasReelixHd) OutputAppLine(index, "Reelix HD Version", v->reelixHdText);
  OutputAppLine(index, "Tunevat Version", v->tunevatText);
  OutputAppLine(index, "Sitrel Version", v->sitrelText);
  OutputAppLine(index, "Discora Version", v->discoraText);
}

}  // namespace

// Fills the shared volume list in the host's order. The volume count is not reset here, so a
// second call would append the same volumes again.
void GetVolumeInfo() {
  const HostServiceTable *host = gCoreFunction;
  if (g->statusWindow) {
    host->SetControlText(g->statusText, "Gathering Software Data.");
    host->ProcessEvents();
  }
  u32 count = 0;
  i32 status = host->GetVolumes(g->hostVolumeList, kMaxHostVolumes, 0, &count);
  // The host's count is held to the size of the list, so the loop below stays inside it. A failed
  // call gives no volumes at all.
  g->hostVolumeCount = status != 0 ? 0 : i32(count < kMaxHostVolumes ? count : kMaxHostVolumes);
  // These start at -1 for "not decided yet" and must be set before the loop, because
  // NoteOsGeneration stores generation 1 only over -1.
  g->anyOsTooOld = -1;
  g->anyOsWarning = -1;
  g->osGeneration = -1;
  for (i32 i = 0; i < g->hostVolumeCount && g->volumeCount < kVolumeListSize; ++i)
    RecordVolume(&g->hostVolumeList[i], i);
}

u8 IsValidMediaType(u32 type) { return type == kDiskMediaType; }

u8 IsValidVolume(const HostVolumeRecord *record) {
  const HostServiceTable *host = gCoreFunction;
  char name[kVolumeNameUnits + 1];
  // The same terminated copy serves the length test and the name comparisons, since the host's
  // field may lack a terminator.
  u32 length = HostName8(record, name);
  return IsValidMediaType(record->mediaType) && length >= 1 && length <= kLongestVolumeName &&
         host->CompareStrings(name, "EFI") != 0 && host->CompareStrings(name, "Recovery HD") != 0 &&
         record->mounted != 0;
}

void LoadPanicLogs(VolumeRecord *volume) {
  HandleFilesInFolder(kPanicReportFolder, volume, LoadPanicLog);
}

// Called back for each folder entry. It loads the report into the shared text buffer, then
// LoadLineFromLogBuffer walks through it, so no other file may be loaded until the loop ends.
void LoadPanicLog(const char *fileName, VolumeRecord *volume) {
  const HostServiceTable *host = gCoreFunction;
  // The host takes both "/" and "\" as separators: such a name leads elsewhere.
  if (!host->FindString(fileName, ".panic") || HasPathSeparator(fileName)) return;
  char path[kPathBufferSize];
  u32 size = 0;
  if (!BuildPathNameWithFile(fileName, kPanicReportFolder, volume->name16, path) ||
      LoadUncompressedFileFromPath(path, &size) != 0)
    return;
  // The number is formatted before the count goes up, so a volume's first report is "0". A report
  // that cannot be loaded returns earlier and uses no number.
  host->FormatString(g->panicLogIndexText, sizeof g->panicLogIndexText, "%d",
                     i32(volume->panicLogCount));
  ++volume->panicLogCount;
  u32 lineCounter = 0;
  u32 position = 0;
  for (;;) {
    // The label is made before the line is read, so it holds the number of lines counted so far.
    // For "a", a blank line and "b" the labels are 0 and 1, as a lone line feed does not count.
    host->FormatString(g->labelText, sizeof g->labelText, "%ld", i64(lineCounter));
    u32 found = LoadLineFromLogBuffer(g->logLineText, &position, size, &lineCounter);
    if (found == kLogBufferEnd) break;
    if (found == kLogBufferLine)
      OutputStandardLogData(kCategory, g->labelText, i32(volume->volumeIndex), g->panicLogIndexText,
                            "Panic Log", "Unit_String", g->logLineText);
  }
}

// Works on the shared currentFileText, and the caller keeps the position between calls. Each call
// that does not return kLogBufferEnd moves the position forward, so a loop over it ends.
u32 LoadLineFromLogBuffer(char *line, u32 *position, u32 length, u32 *lineCounter) {
  const char *text = g->currentFileText;
  u32 p = *position;
  if (p >= length) return kLogBufferEnd;
  if (text[p] == '\n') {
    *position = p + 1;
    return kLogBufferEmptyLine;
  }
  // Counted before leading blanks are skipped, so a line of blanks alone takes a number although
  // it is returned as empty and not logged.
  ++*lineCounter;
  while (p < length && (text[p] == ' ' || text[p] == '\t')) ++p;
  u32 out = 0;
  u32 used = 0;
  u8 lineFeed = 0;
  // A longer line is cut at the limit, and its rest comes back from the next call as a line of its
  // own with its own number. A tab may push used to 1024, but out stays at 1023 or less, leaving
  // room for the terminator.
  while (used < kLogLineLimit && p < length) {
    char c = text[p];
    if (c == '\n') {
      lineFeed = 1;
      break;
    }
    // A backslash followed by the letter n also ends the line, and both characters are skipped.
    // The bound on p + 1 keeps the test from reading past the text.
    if (c == '\\' && p + 1 < length && text[p + 1] == 'n') {
      p += 2;
      break;
    }
    // A tab is written as one space but counts two positions.
    line[out++] = c == '\t' ? ' ' : c;
    used += c == '\t' ? 2 : 1;
    ++p;
  }
  line[out] = 0;
  // The line feed is used up here; otherwise the next call would report it as an empty line.
  if (lineFeed) ++p;
  *position = p;
  return out == 0 ? kLogBufferEmptyLine : kLogBufferLine;
}

void GetBrumbleVersion(const char *photoVersion, i32 *generation) {
  // Only the first character decides, so "10.1" falls to the default like any other unknown form.
  // A null version is treated as an empty one.
  switch (photoVersion ? photoVersion[0] : 0) {
    case '4':
      *generation = 4;
      break;
    case '5':
      *generation = 5;
      break;
    case '6':
      *generation = 6;
      break;
    case '7':
      *generation = 8;
      break;
    case '8':
      *generation = 9;
      break;
    case '9':
      *generation = 11;
      break;
    default:
      *generation = -1;
      break;
  }
}

void GetBrumbleAppVersion(u32 app, const char *version, const char *hdVersion, i32 generation,
                          char *text, u8 notFoundDefault) {
  // The default is written first, so a rule below that finds nothing usable simply leaves it
  // standing.
  CopyToField(text, kAppTextSize, notFoundDefault ? kNotFound : "");
  switch (app) {
    case kBrumblePhoto:
    case kBrumbleMusic:
    case kBrumbleDiscAuthoring:
      if (IsUsableText(version)) CopyToField(text, kAppTextSize, version);
      break;
    case kBrumbleWebAuthoring:
      // The first two generations show the version as read, whatever it is.
      if (generation == 4 || generation == 5 || IsUsableText(version))
        CopyToField(text, kAppTextSize, version);
      break;
    case kBrumbleVideo:
      if (IsUsableText(version))
        CopyToField(text, kAppTextSize, version);
      else if (generation >= 4 && generation <= 6 && IsUsableText(hdVersion))
        CopyToField(text, kAppTextSize, hdVersion);
      break;
    case kBrumbleHdVideo:
      // The normal version plays no part here. Below generation 8, or with an unknown one of -1,
      // the text stays as it began, and ReadMediaSuite takes an empty text to mean there is no HD
      // application.
      if (generation >= 8 && IsUsableText(hdVersion)) CopyToField(text, kAppTextSize, hdVersion);
      break;
    default:
      break;
  }
}

void OutputSoftwareInfo() {
  // The capture mode is switched on for the whole section and must be switched off at the end,
  // after the last volume.
  g->logCaptureMode = kLogCaptureAndWrite;
  OutputStandardLogDataInt(kCategory, "", kNoIndex, kNoSubModule,
                           "Number Of  Vek Strata Bootable Volumes", "Unit_Int",
                           i32(g->volumeCount));
  for (u32 i = 0; i < g->volumeCount && i < kVolumeListSize; ++i)
    OutputVolumeSoftware(&g->volumes[i], i32(i));
  g->logCaptureMode = kLogCaptureOff;
}

i32 GetVolumeFieldLengths(i32 *widths, u8 *tooWide, u8 *nameCut) {
  const i32 maxTotal = i32(g->screenWidth) - 64;
  // On a screen 1440 wide, maxTotal is 1376 and a column may take (1376 - 246) / 2 = 565.
  const i32 maxColumn = (maxTotal - 246) / 2;
  i32 total = 246;
  *tooWide = 0;
  *nameCut = 0;
  for (u32 i = 0; i < g->volumeCount && i < kVolumeListSize; ++i) {
    const VolumeRecord &v = g->volumes[i];
    total += 20;
    const i32 column = v.isServer ? 450 : 400;
    const i32 nameWidth = i32(v.nameLength) * 10;
    // Names are estimated at 10 per character. With a limit of 565 and no server, 60 characters
    // are too wide and give -565, 45 give 450, and 20 get the usual 400. The negative sign marks a
    // cut name, so callers must drop it before using the width.
    if (nameWidth > maxColumn) {
      widths[i] = -maxColumn;
      *nameCut = 1;
      total += maxColumn;
    } else if (nameWidth > column) {
      widths[i] = nameWidth;
      total += maxColumn;
    } else {
      widths[i] = column;
      total += column;
    }
  }
  // The minimum applies first and the screen limit after it, so on a very small screen the limit
  // wins. Without volumes, 246 is raised to 504.
  if (total <= 504) total = 504;
  if (total > maxTotal) {
    total = maxTotal;
    *tooWide = 1;
  }
  return total;
}
