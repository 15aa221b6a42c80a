// Rows of the memory window and the Memory DATA lines. A module the white
// list did not accept has `present` cleared and is marked yellow; one the
// memory tests named failing is marked red.
//
// Columns move right with the layout values taken once per window: a long
// first label (w), ECC modules (e) and, on a white-list machine, the length
// of the vendor texts (the note column).
#include "MemoryRows.h"

#include "CapabilityRules.h"
#include "Colours.h"
#include "DataLines.h"
#include "DetailRows.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "TextFields.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kMemory[] = "Memory";
constexpr char kMainBoard[] = "MLB";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitMhz[] = "Unit_MHz";
constexpr char kUnitUser[] = "Unit_User";
constexpr char kUnitMib[] = "Unit_MiB";
constexpr char kNotAvailable[] = "n/a";
constexpr char kWarningPicture[] = "Velto.dmod\\Contents\\Resources\\warning.bmp";

constexpr i32 kCountX = 16;
constexpr i32 kCountWidth = 350;
constexpr i32 kCountStep = 45;
constexpr i32 kHeadHeight = 40;
constexpr i32 kHeadStep = 45;
constexpr i32 kModuleStep = 30;

// Column offsets, before the layout values are added.
constexpr i32 kLabelX = 24;
constexpr i32 kWhiteListLabelHeadX = 32;
constexpr i32 kTypeX = 175;
constexpr i32 kSpeedX = 250;
constexpr i32 kSizeX = 375;
constexpr i32 kVendorX = 475;
constexpr i32 kNoteX = 575;

constexpr i32 kNarrowLabel = 8;
constexpr i32 kWideLabel = 43;  // a first label of more than 12 characters
constexpr u64 kLongLabel = 12;
constexpr i32 kEccShift = 30;
constexpr u64 kVendorIdLength = 10;  // vendor-length class 1; longer: class 2
constexpr i32 kNoteShift1 = 10;
constexpr i32 kNoteShift2 = 110;

// Markers: a yellow and a red half, or one whole marker.
constexpr char kMarkerText[] = "     ";
constexpr i32 kMarkerX = 4;
constexpr i32 kHalfMarkerX = 13;
constexpr i32 kHalfMarkerWidth = 9;
constexpr i32 kMarkerWidth = 10;
constexpr i32 kMarkerHeight = 15;
constexpr i32 kWarningX = 2;
constexpr i32 kWarningSize = 18;

constexpr i64 kLargestMegabytes = 1023;
constexpr i64 kMegabytesPerGigabyte = 1024;
constexpr u32 kNumberTextSize = 64;

// The size class values of isMBSize.
constexpr i32 kNoModules = -1;
constexpr i32 kAllGigabytes = 0;
constexpr i32 kAllMegabytes = 1;
constexpr i32 kMixedSizes = 2;

u32 ModulesInUse() {
  return g->memoryModuleCount < kMaxMemoryModules ? g->memoryModuleCount : kMaxMemoryModules;
}

u32 FailingNamesInUse() {
  constexpr u32 room = sizeof g->failingDimmNames / sizeof g->failingDimmNames[0];
  return g->failingDimmCount < room ? g->failingDimmCount : room;
}

// A decimal text as a number; 0 when empty.
i64 NumberOf(const char *text) { return gCoreFunction->StringToInteger(text); }

// The memory white list judges this machine's modules.
bool OnWhiteListMachine() {
  return !ModelInFamily("FolvaneLum") && !BoardInBoardList(kWhiteListExemptBoards) &&
         g->nonOriginalDimmCount != -1;
}

bool ShowsEcc() { return ModelInFamily("TarNex") || BoardInBoardList(kFanColumnBoards); }

void AddMarker(const ModulePictureRecord *record, i32 x, i32 y, i32 width, u32 colour) {
  const Control marker = AddRowText(record, x, y + 1, width, kMarkerHeight, kMarkerText);
  if (marker) gCoreFunction->SetControlBackColor(marker, colour);
}

// Red for a failed module, yellow for one the white list did not accept.
void AddModuleMarkers(const ModulePictureRecord *record, const MemoryModuleRecord &module, i32 y) {
  const bool failed = MemoryError(module.location) || module.testStatus == 1;
  if (failed && !module.present) {
    AddMarker(record, kMarkerX, y, kHalfMarkerWidth, cRGB_Yellow);
    AddMarker(record, kHalfMarkerX, y, kHalfMarkerWidth, cRGB_RedColor);
  } else if (failed) {
    AddMarker(record, kMarkerX, y, kMarkerWidth, cRGB_RedColor);
  } else if (!module.present) {
    AddMarker(record, kMarkerX, y, kMarkerWidth, cRGB_Yellow);
  }
}

void FormatSpeed(char *out, u32 size, const MemoryModuleRecord &module) {
  const i64 speed = NumberOf(module.speed);
  const i64 rated = NumberOf(module.ratedSpeed);
  if (speed == 0 && rated == 0)
    CopyToField(out, size, kNotAvailable);
  else if (speed == rated || speed == 0)
    gCoreFunction->FormatString(out, size, "%ld", rated);
  else if (rated == 0)
    gCoreFunction->FormatString(out, size, "%ld", speed);
  else
    gCoreFunction->FormatString(out, size, "%ld (%ld)", speed, rated);
}

// A size in MB as shown: above 1023 in whole gigabytes.
struct ShownSize {
  i64 value;
  bool gigabytes;
};

ShownSize SizeOf(const char *text) {
  const i64 megabytes = NumberOf(text);
  if (megabytes > kLargestMegabytes) return {megabytes / kMegabytesPerGigabyte, true};
  return {megabytes, false};
}

// A single size: with its unit only when it is in MB on a mixed machine.
void FormatOneSize(char *out, u32 size, ShownSize value, i32 sizeClass) {
  if (!value.gigabytes && sizeClass == kMixedSizes)
    gCoreFunction->FormatString(out, size, "%ld MB", value.value);
  else
    gCoreFunction->FormatString(out, size, "%ld", value.value);
}

void FormatSize(char *out, u32 size, const MemoryModuleRecord &module, i32 sizeClass) {
  const ShownSize s = SizeOf(module.size);
  const ShownSize m = SizeOf(module.mappedSize);
  if (s.value == 0 && m.value == 0) {
    CopyToField(out, size, kNotAvailable);
  } else if (s.value == m.value) {
    gCoreFunction->FormatString(out, size, "%ld", s.value);
  } else if (s.value == 0) {
    FormatOneSize(out, size, m, sizeClass);
  } else if (m.value == 0) {
    FormatOneSize(out, size, s, sizeClass);
  } else if (sizeClass != kMixedSizes) {
    gCoreFunction->FormatString(out, size, "%ld (%ld)", s.value, m.value);
  } else {
    const char *format = s.gigabytes ? (m.gigabytes ? "%ld GB (%ld GB)" : "%ld GB (%ld MB)")
                                     : (m.gigabytes ? "%ld MB (%ld GB)" : "%ld (%ld) MB");
    gCoreFunction->FormatString(out, size, format, s.value, m.value);
  }
}

const char *SizeHead(i32 sizeClass) {
  if (sizeClass == kAllGigabytes) return "Size (GB)\n------------";
  if (sizeClass == kAllMegabytes) return "Size (MB)\n------------";
  return "Size\n---------";
}

// The widest vendor text seen: 0, 1 for exactly 10 characters, 2 for more.
i32 VendorLengthClass() {
  i32 lengthClass = 0;
  for (u32 i = 0; i < ModulesInUse(); ++i) {
    const u64 length = gCoreFunction->StringLength(g->memoryModules[i].vendor);
    if (length > kVendorIdLength)
      lengthClass = 2;
    else if (length == kVendorIdLength && lengthClass < 1)
      lengthClass = 1;
  }
  return lengthClass;
}

// The vendor column and, on a white-list machine, its note; elsewhere the
// Vendor line.
void AddVendor(const ModulePictureRecord *record, const MemoryModuleRecord &module, i32 index,
               i32 y, i32 shift, bool whiteList, i32 noteX) {
  const char *vendor = ShownValue(module.vendor);
  AddRowText(record, shift + kVendorX, y, 250, kRowHeight, vendor);
  if (!whiteList) {
    OutputLogData_2Fields(kData, kMemory, index, module.location, "Vendor", kUnitString, vendor,
                          kUnitString, module.vendorName);
    return;
  }
  if (module.vendorName[0]) {
    AddRowText(record, noteX, y, 250, kRowHeight, module.vendorName);
    return;
  }
  // In the Note column too: at the column's first place a long vendor text
  // would run into it.
  AddRowText(record, noteX, y, 250, kRowHeight, "Not a valid vendor");
  if (record && record->detailWindow)
    gCoreFunction->CreateControl(record->detailWindow, kControlPicture, 0, kWarningX, y,
                                 kWarningSize, kWarningSize, 0, kWarningPicture);
}

}  // namespace

i32 isMBSize() {
  i32 sizeClass = kNoModules;
  for (u32 i = 0; i < ModulesInUse(); ++i) {
    const i64 size = NumberOf(g->memoryModules[i].size);
    if (size <= kLargestMegabytes)
      sizeClass =
          (sizeClass == kNoModules || sizeClass == kAllMegabytes) ? kAllMegabytes : kMixedSizes;
    else
      sizeClass =
          (sizeClass == kNoModules || sizeClass == kAllGigabytes) ? kAllGigabytes : kMixedSizes;
  }
  return sizeClass;
}

i32 MemoryError(const char *location) {
  if (!location) return 0;
  for (u32 i = 0; i < FailingNamesInUse(); ++i)
    if (gCoreFunction->CompareStrings(location, g->failingDimmNames[i]) == 0) return 1;
  return 0;
}

// The memory window: the module and empty-slot counts, the heads, the
// failing-module lines, then per module its row and lines. Returns the y
// below the last row.
i32 AddMemory_HWConfig(ModulePictureRecord *record, i32 y, i32, i32) {
  const i32 count = i32(g->memoryModuleCount);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of DIMMs: %d", count);
  AddRowText(record, kCountX, y, kCountWidth, kRowHeight, g->textBuffer);
  y += kCountStep;
  OutputStandardLogDataInt(kData, kMemory, kNoIndex, kMainBoard, "Number Of DIMMs", kUnitInt,
                           count);

  const i32 empty = NumberOfDIMMSlots() - count;
  OutputLogData_2IntFields(kData, kMemory, kNoIndex, kMainBoard, "Number Of Empty Memory Slots",
                           empty, count);
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                              "Number Of Empty Memory Slots: %d", empty);
  AddRowText(record, kCountX, y, kCountWidth, kRowHeight, g->textBuffer);
  y += kCountStep;

  const u32 modules = ModulesInUse();
  i32 w = kNarrowLabel;
  if (modules > 0) {
    const MemoryModuleRecord &first = g->memoryModules[0];
    if (gCoreFunction->StringLength(RowLabel(first.description, first.location)) > kLongLabel)
      w = kWideLabel;
  }
  i32 e = 0;
  for (u32 i = 0; i < modules; ++i)
    if (g->memoryModules[i].ecc) e = kEccShift;
  const i32 shift = e + w;
  const bool whiteList = OnWhiteListMachine();
  const i32 sizeClass = isMBSize();

  if (whiteList)
    AddRowText(record, kWhiteListLabelHeadX, y, 300, kHeadHeight,
               "Memory Location\n---------------");
  else
    AddRowText(record, kLabelX, y, 200, kHeadHeight, "Location\n---------------");
  AddRowText(record, w + kTypeX, y, 200, kHeadHeight, "Type\n--------");
  AddRowText(record, shift + kSpeedX, y, 250, kHeadHeight, "Speed (MHz)\n------------------");
  AddRowText(record, shift + kSizeX, y, 200, kHeadHeight, SizeHead(sizeClass));
  i32 noteX = shift + kNoteX;
  if (whiteList) {
    const i32 lengthClass = VendorLengthClass();
    if (lengthClass == 1) noteX += kNoteShift1;
    if (lengthClass == 2) noteX += kNoteShift2;
    AddRowText(record, shift + kVendorX, y, 200, kHeadHeight, "Vendor ID\n----------");
    AddRowText(record, noteX, y, 200, kHeadHeight, "Note\n----------");
  } else {
    AddRowText(record, shift + kVendorX, y, 200, kHeadHeight, "Vendor\n----------");
  }
  y += kHeadStep;

  for (u32 i = 0; i < FailingNamesInUse(); ++i)
    OutputStandardLogData(kData, kMemory, i32(i), g->failingDimmNames[i], "Test Error", "", "");

  const bool ecc = ShowsEcc();
  char text[kNumberTextSize];
  for (u32 i = 0; i < modules; ++i) {
    const MemoryModuleRecord &module = g->memoryModules[i];
    const i32 index = i32(i);
    const char *label = RowLabel(module.description, module.location);
    AddModuleMarkers(record, module, y);

    const char *type = ShownValue(module.type);
    AddRowText(record, kLabelX, y, 200, kRowHeight, label);
    AddRowText(record, w + kTypeX, y, 100, kRowHeight, type);
    OutputShortExtendedLogData(kData, kMemory, index, module.location, "Type", kUnitInt, type,
                               kUnitInt, label, nullptr, nullptr);
    if (ecc) {
      if (module.ecc) {
        gCoreFunction->FormatString(text, sizeof text, "%s (ECC)", type);
        AddRowText(record, w + kTypeX, y, 100, kRowHeight, text);
      }
      OutputStandardLogData(kData, kMemory, index, module.location, "Is ECC", kUnitString,
                            module.ecc ? "YES" : "NO");
    }

    FormatSpeed(text, sizeof text, module);
    AddRowText(record, shift + kSpeedX, y, 100, kRowHeight, text);
    OutputShortExtendedLogData(kData, kMemory, index, module.location, "Speed", kUnitMhz, text,
                               kUnitMhz, ShownValue(module.speed), kUnitMhz,
                               ShownValue(module.ratedSpeed));

    FormatSize(text, sizeof text, module, sizeClass);
    AddRowText(record, shift + kSizeX, y, 100, kRowHeight, text);
    OutputShortExtendedLogData(kData, kMemory, index, module.location, "Size", kUnitUser, text,
                               kUnitMib, ShownValue(module.size), kUnitMib,
                               ShownValue(module.mappedSize));

    AddVendor(record, module, index, y, shift, whiteList, noteX);
    OutputStandardLogData(kData, kMemory, index, module.location, "Serial Number", kUnitString,
                          ShownValue(module.serialNumber));
    y += kModuleStep;
  }
  return y;
}
