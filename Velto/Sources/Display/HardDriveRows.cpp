// Rows of the hard-drive window and the Hard Drive DATA lines. The drive set
// decides the columns: behind SAS the size column moves right, a RAID or
// all-SAS set loses its drive-health column, a RAID set shows the type,
// vendor and model columns only when its drives name all three, and the
// speed column stands only when a drive reports a speed.
//
// Every line is also captured while the builder runs.
#include "HardDriveRows.h"

#include "DataLines.h"
#include "DataLog.h"
#include "DetailRows.h"
#include "TextFields.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kHardDrive[] = "Hard Drive";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitGb[] = "Unit_GB";
constexpr char kUnitTb[] = "Unit_TB";
constexpr char kUnitUser[] = "Unit_User";
constexpr char kNotAvailable[] = "n/a";

constexpr u32 kSizeTextSize = 64;   // the room CreateTBString fills
constexpr u64 kGigabyteDigits = 3;  // a size of more digits shows in terabytes

constexpr i32 kCountX = 16;
constexpr i32 kLabelX = 32;
constexpr i32 kMarkerX = 16;
constexpr i32 kHeadHeight = 30;
constexpr i32 kHeadAbove = 20;  // first line of a two-line head
constexpr i32 kSizeColumn = 196;
constexpr i32 kSasSizeColumn = 296;
constexpr i32 kLabelWidth = 150;
constexpr i32 kSasLabelWidth = 250;

// What the whole set of drives shows.
struct DriveSet {
  u32 count;
  bool anySas;
  bool anySize;
  bool longSize;  // some size has more than 3 characters
  bool allLong;   // every size has
  bool hasSpeed;
};

// Which columns stand.
struct DriveColumns {
  bool status;
  bool medium;
  bool vendor;
  bool model;
  bool location;
};

DriveSet DriveSetOf() {
  DriveSet set = {};
  set.count = g->hardDriveCount < kMaxHardDrives ? g->hardDriveCount : kMaxHardDrives;
  set.allLong = set.count > 0;
  for (u32 i = 0; i < set.count; ++i) {
    const DriveRecord &drive = g->hardDrives[i];
    const u64 length = gCoreFunction->StringLength(drive.size);
    if (drive.behindSas) set.anySas = true;
    if (length > 0) set.anySize = true;
    if (length > kGigabyteDigits)
      set.longSize = true;
    else
      set.allLong = false;
    if (drive.speed[0] && gCoreFunction->CompareStrings(drive.speed, "N/A") != 0)
      set.hasSpeed = true;
  }
  return set;
}

DriveColumns ColumnsOf(const DriveSet &set) {
  DriveColumns columns = {true, false, false, false, false};
  if (g->driveRaidState > 0) {
    columns.status = false;
    for (u32 i = 0; i < set.count; ++i) {
      const DriveRecord &drive = g->hardDrives[i];
      if (drive.mediumType[0]) columns.medium = true;
      if (drive.model[0]) columns.model = true;
      if (drive.vendor[0]) columns.vendor = true;
      if (drive.location[0]) columns.location = true;
    }
  } else if (g->allDrivesSas) {
    columns.status = false;
  } else {
    columns.medium = columns.vendor = columns.model = columns.location = true;
  }
  return columns;
}

bool AllDigits(const char *text) {
  for (; *text; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// The size text as shown and its unit. A shown "n/a" takes no unit word.
const char *SizeTextOf(const DriveRecord &drive, const DriveSet &set, char *text, u32 size) {
  const char *source = drive.size;
  if (TextStartsWith(drive.mediumType, "SSD") && (drive.capacity[0] || !drive.size[0]))
    source = drive.capacity;
  char shown[kSizeTextSize];
  const u8 converted = CreateTBString(source, shown);
  const bool unitWord = gCoreFunction->CompareStrings(shown, kNotAvailable) != 0;
  if (converted && set.allLong) {
    CopyToField(text, size, shown);
    return kUnitTb;
  }
  if (converted || set.longSize) {
    gCoreFunction->FormatString(text, size, "%s%s", shown,
                                unitWord ? (converted ? "TB" : "GB") : "");
    return kUnitUser;
  }
  CopyToField(text, size, shown);
  return kUnitGb;
}

const char *StatusTextOf(const DriveRecord &drive) {
  if (drive.testStatus > 0 || gCoreFunction->CompareStrings(drive.smartStatus, "FAILING") == 0)
    return "Failing";
  if (drive.testStatus == 0) return "Verified";
  return kNotAvailable;
}

const char *SupportedText(const DriveRecord &drive) {
  if (!drive.supportedDeviceRead) return "";
  if (drive.supportedDevice == 2) return "TRUE";
  if (drive.supportedDevice == 1) return "FALSE";
  return "";
}

}  // namespace

// The hard-drive window: the drive count, then, with drives, the heads and
// one row per drive with its lines. Returns the y below the last row.
i32 AddHardDrive_HWConfig(ModulePictureRecord *record, i32 y, i32, i32) {
  g->logCaptureMode = kLogCaptureAndWrite;
  const i32 count = i32(g->hardDriveCount);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of Hard Drives: %d",
                              count);
  AddRowText(record, kCountX, y, 350, kRowHeight, g->textBuffer);
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText, "%d", count);
  OutputShortExtendedLogData(kData, "Hard Drives", kNoIndex, "MLB", "Number Of Hard Drives",
                             kUnitInt, g->scratchText, kUnitInt, "1", kUnitInt,
                             g->driveTestFlag ? "0" : "1");
  const DriveSet set = DriveSetOf();
  if (set.count == 0) {
    g->logCaptureMode = kLogCaptureOff;
    return y;
  }
  y += 30;

  // c1 size, c2 speed, c3 status, c4 type, c5 vendor, c6 model.
  i32 c1 = set.anySas ? kSasSizeColumn : kSizeColumn;
  const i32 c2 = c1 + 100;
  const i32 c3 = set.hasSpeed ? c2 + 80 : c1 + 100;
  i32 c4 = c3 + 90;
  i32 c5 = c4 + 100;
  i32 c6 = c5 + 150;
  const DriveColumns columns = ColumnsOf(set);
  const bool details = columns.medium && columns.vendor && columns.model;

  if (columns.location)
    AddRowText(record, kLabelX, y, 240, kHeadHeight, "Drive Location\n-------------------");
  else if (set.anySize)
    c1 = kLabelX;
  if (set.anySize) {
    const char *head = set.allLong    ? "Size (TB)\n-------------"
                       : set.longSize ? "Size\n----------"
                                      : "Size (GB)\n-------------";
    AddRowText(record, c1, y, 200, kHeadHeight, head);
  }
  if (columns.status) {
    AddRowText(record, c3, y - kHeadAbove, 200, kHeadHeight, "SMART");
    AddRowText(record, c3, y, 200, kHeadHeight, "Status\n-------------");
  } else {
    c4 = c1 + 100;
    c5 = c4 + 90;
    c6 = c5 + 150;
  }
  if (details) {
    AddRowText(record, c5, y, 140, kHeadHeight, "Vendor\n-----------");
    AddRowText(record, c6, y, 140, kHeadHeight, "Model\n--------");
    AddRowText(record, c4, y, 140, kHeadHeight, "Type\n--------");
  }
  if (set.hasSpeed) {
    AddRowText(record, c2, y - kHeadAbove, 140, kHeadHeight, "Speed");
    AddRowText(record, c2, y, 140, kHeadHeight, "RPM\n---------");
  }
  y += 40;

  char sizeText[kSizeTextSize + 2];  // room for the unit word
  for (u32 i = 0; i < set.count; ++i) {
    const DriveRecord &drive = g->hardDrives[i];
    const i32 index = i32(i);
    const char *label = RowLabel(drive.description, drive.location);
    const char *shownLabel = ShownValue(label);
    if (drive.testStatus > 0) AddFailureMarker(record, kMarkerX, y);
    AddRowText(record, kLabelX, y, drive.behindSas ? kSasLabelWidth : kLabelWidth, kRowHeight,
               label);

    const char *status = "";
    if (set.anySize) {
      const char *unit = SizeTextOf(drive, set, sizeText, sizeof sizeText);
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Size", unit, sizeText,
                                 kUnitGb, drive.size, kUnitGb, ShownValue(drive.capacity));
      AddRowText(record, c1, y, 100, kRowHeight, sizeText);
      if (!g->allDrivesSas) {
        status = StatusTextOf(drive);
        AddRowText(record, c3, y, 100, kRowHeight, status);
      }
    } else {
      OutputStandardLogData(kData, kHardDrive, index, ShownValue(drive.location), "Size", "GB", "");
    }

    if (details) {
      const char *vendor = ShownValue(drive.vendor);
      const char *model = ShownValue(drive.model);
      const char *medium = ShownValue(drive.mediumType);
      const char *speed = ShownValue(drive.speed);
      const char *firmware = ShownValue(drive.firmwareVersion);
      AddRowText(record, c5, y, 320, kRowHeight, vendor);
      AddRowText(record, c6, y, 350, kRowHeight, model);
      AddRowText(record, c4, y, 200, kRowHeight, medium);
      if (set.hasSpeed) AddRowText(record, c2, y, 200, kRowHeight, speed);
      char raid[8];
      gCoreFunction->FormatString(raid, sizeof raid, "%d", i32(drive.raidMember));
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Model", kUnitString,
                                 model, kUnitString, shownLabel, kUnitString, firmware);
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Vendor", kUnitString,
                                 vendor, kUnitString, shownLabel, nullptr, nullptr);
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Type", kUnitString,
                                 medium, kUnitString, shownLabel, "Unit_IsRAIDControlled", raid);
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Speed", "Unit_RPM",
                                 speed, kUnitString, shownLabel, nullptr, nullptr);
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "Version", kUnitString,
                                 firmware, kUnitString, shownLabel, nullptr, nullptr);
    }
    OutputStandardLogData(kData, kHardDrive, index, drive.location, "Serial Number", kUnitString,
                          ShownValue(drive.serialNumber));
    if (!g->driveTestFlag && columns.status)
      OutputShortExtendedLogData(kData, kHardDrive, index, drive.location, "SMART Status",
                                 kUnitString, status, kUnitString, ShownValue(drive.smartStatus),
                                 nullptr, nullptr);
    OutputStandardLogData(kData, kHardDrive, index, drive.location, "Supported Drive", kUnitString,
                          SupportedText(drive));
    y += kRowStep;
  }
  g->logCaptureMode = kLogCaptureOff;
  return y;
}

// Whole gigabytes of more than three digits become terabytes: the last three
// digits, their trailing zeros dropped, follow a ".". Any other text comes
// back as it stands ("n/a" for an empty or unread one) with 0.
u8 CreateTBString(const char *size, char *out) {
  if (!size || !size[0] || size[0] == '?') {
    CopyToField(out, kSizeTextSize, kNotAvailable);
    return 0;
  }
  CopyToField(out, kSizeTextSize, size);
  const u64 length = gCoreFunction->StringLength(size);
  if (length <= kGigabyteDigits || !AllDigits(size)) return 0;

  const u64 wholeDigits = length - kGigabyteDigits;
  char whole[kSizeTextSize];
  CopyToField(whole, wholeDigits < sizeof whole ? wholeDigits + 1 : sizeof whole, size);
  char fraction[kGigabyteDigits + 1];
  CopyToField(fraction, size + wholeDigits);
  for (i32 last = i32(kGigabyteDigits) - 1; last >= 0 && fraction[last] == '0'; --last)
    fraction[last] = 0;
  if (fraction[0])
    gCoreFunction->FormatString(out, kSizeTextSize, "%s.%s", whole, fraction);
  else
    CopyToField(out, kSizeTextSize, whole);
  return 1;
}
