// The disk volumes and their software: the installed operating systems,
// their panic reports, backup dates and media-suite applications, read once
// per run, and the SOFTWARE section of the data log.
#pragma once

#include "ToolState.h"

// What LoadLineFromLogBuffer found.
enum : u32 {
  kLogBufferEnd = 0,
  kLogBufferEmptyLine = 1,
  kLogBufferLine = 2,
};

// Applications of the media suite, as GetBrumbleAppVersion numbers them.
enum : u32 {
  kBrumblePhoto = 0,
  kBrumbleMusic = 2,
  kBrumbleWebAuthoring = 3,
  kBrumbleDiscAuthoring = 4,
  kBrumbleVideo = 10,
  kBrumbleHdVideo = 11,
};

// Lists the host's volumes and records, in volumes, each one that holds an
// installed operating system. Runs once per start.
void GetVolumeInfo();

// 1 for a mounted disk volume (media type 8) whose 8-bit name has 1 to 229
// characters and is neither "EFI" nor "Recovery HD".
u8 IsValidVolume(const HostVolumeRecord *record);
u8 IsValidMediaType(u32 type);

// Logs the panic reports of the volume's "/Library/Logs/DiagnosticReports".
void LoadPanicLogs(VolumeRecord *volume);
// The step for one folder entry: a name holding ".panic" is loaded and its
// lines logged.
void LoadPanicLog(const char *fileName, VolumeRecord *volume);

// Reads the next line of the loaded text (length bytes) from *position into
// line (1,024 bytes). Returns kLogBufferEnd, kLogBufferEmptyLine (a line feed
// alone; nothing else moves) or kLogBufferLine; *lineCounter counts every
// line that is not a lone line feed.
u32 LoadLineFromLogBuffer(char *line, u32 *position, u32 length, u32 *lineCounter);

// The suite generation the photo application's version names: 4, 5, 6, 8, 9,
// 11, or -1 for a version of another form.
void GetBrumbleVersion(const char *photoVersion, i32 *generation);
// The display text of one application (256 bytes): "Not Found" to begin with
// when notFoundDefault is set, else empty; then the version by the
// application's rule.
void GetBrumbleAppVersion(u32 app, const char *version, const char *hdVersion, i32 generation,
                          char *text, u8 notFoundDefault);

// Writes the SOFTWARE lines of the data log: the number of volumes, then each
// volume's sizes, version, backups and applications.
void OutputSoftwareInfo();

// The software window's column widths (one per volume) and its width for the
// screen: *tooWide set when the total was cut to the screen, *nameCut when
// some name is wider than a column may be (its width is then negative).
i32 GetVolumeFieldLengths(i32 *widths, u8 *tooWide, u8 *nameCut);
