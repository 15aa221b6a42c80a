// Row builders of the GPU and processor windows, with their DATA lines, which
// also go to the capture buffer. The video memory column shows megabytes
// unless every GPU has gigabytes; the processor columns move right for a long
// speed text, and the cache sizes, read in bytes, are shown in megabytes or,
// below one, in kilobytes.
//
// Sizes are read in 64 bits, so no cache or memory text a host can give
// wraps. A count beyond its array's capacity is read as the capacity.
#include "GpuProcessorRows.h"

#include "CapabilityRules.h"
#include "DataLines.h"
#include "DataLog.h"
#include "DetailRows.h"
#include "MarketingNames.h"
#include "ModelTables.h"
#include "ProcessorSpeedText.h"
#include "TextFields.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kMainBoard[] = "MLB";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitMiB[] = "Unit_MiB";

constexpr i32 kCountX = 16;
constexpr i32 kCountWidth = 250;
constexpr i32 kCountStep = 30;
constexpr i32 kMarkerX = 4;
constexpr u32 kNumberTextSize = 32;

// ---- GPU
constexpr char kGpu[] = "GPU";
constexpr i32 kGpuLabelX = 32;
constexpr i32 kGpuVramX = 196;
constexpr i32 kGpuVendorX = 366;
constexpr i32 kGpuModelX = 566;
constexpr i32 kGpuValueWidth = 250;
constexpr i32 kGpuHeadHeight = 30;
constexpr i32 kGpuHeadStep = 45;
constexpr i32 kVramHeadWidth = 220;
constexpr i32 kGddr5Shift = 50;
constexpr i32 kGddr5VramHeadWidth = 360;     // 220 + 50 + 90
constexpr u32 kMbClassLength = 3;            // a longer all-digit text is in gigabytes...
constexpr char kOneGigabyteText[] = "1024";  // ...except this one
constexpr u64 kMegabytesPerGigabyte = 1024;

// ---- Processor
constexpr char kProcessor[] = "PROCESSOR";
constexpr i32 kProcessorLabelX = 24;
constexpr i32 kProcessorSpeedX = 140;
constexpr i32 kProcessorHeadHeight = 50;
constexpr i32 kProcessorHeadStep = 60;
constexpr i32 kSpeedHeadDrop = 18;  // the speed and model heads stand lower
constexpr i32 kTurboShift = 160;
constexpr i32 kCoreWordShift = 60;
constexpr u64 kBytesPerKilobyte = 1024;
constexpr u64 kKilobytesPerMegabyte = 1024;
constexpr u64 kKilobytesPerQuarter = 256;
constexpr u64 kBytesPerMegabyte = 1048576;
// The decimals shown for 0 to 3 quarters of a megabyte.
constexpr const char *kQuarters[] = {"", ".25", ".5", ".75"};
constexpr char kKilobyteL2Head[] = "L2 Cache\nSize (KB)\n-------------";

// The processor columns before any shift.
struct ProcessorColumns {
  i32 model, cores, l2, l3;
};
constexpr ProcessorColumns kProcessorColumns = {280, 490, 600, 720};

u32 InUse(u32 count, u32 capacity) { return count < capacity ? count : capacity; }

u8 IsDigit(char c) { return c >= '0' && c <= '9'; }

u8 AllDigits(const char *text) {
  for (; *text; ++text)
    if (!IsDigit(*text)) return 0;
  return 1;
}

u64 TextValue(const char *text) { return u64(gCoreFunction->StringToInteger(text)); }

// A GPU's video memory counts in gigabytes when its text is all digits,
// longer than three and not exactly 1024; anything else counts in megabytes.
u8 IsGigabyteClass(const GpuRecord &gpu) {
  return gCoreFunction->StringLength(gpu.vramText) > kMbClassLength && AllDigits(gpu.vramText) &&
         gCoreFunction->CompareStrings(gpu.vramText, kOneGigabyteText) != 0;
}

// One GPU's rows and its VRAM, Vendor and Model lines.
void AddGpuEntry(const ModulePictureRecord *record, i32 index, i32 y, i32 shift, u8 gigabytesOnly) {
  const GpuRecord &gpu = g->gpus[index];
  const char *label = RowLabel(gpu.description, gpu.location);
  if (gpu.testStatus > 0) AddFailureMarker(record, kMarkerX, y);
  AddRowText(record, kGpuLabelX, y, kGpuValueWidth, kRowHeight, label);
  AddRowText(record, kGpuVendorX + shift, y, kGpuValueWidth, kRowHeight, gpu.vendor);

  if (gigabytesOnly) {
    char gigabytes[kNumberTextSize];
    gCoreFunction->FormatString(gigabytes, sizeof gigabytes, "%lu",
                                TextValue(gpu.vramText) / kMegabytesPerGigabyte);
    AddRowText(record, kGpuVramX, y, kGpuValueWidth, kRowHeight, gigabytes);
    OutputShortExtendedLogData(kData, kGpu, index, gpu.location, "VRAM", "Unit_GiB", gigabytes,
                               kUnitString, label, kUnitMiB, gpu.vramText);
  } else {
    AddRowText(record, kGpuVramX, y, kGpuValueWidth, kRowHeight,
               gpu.vramText[0] ? gpu.vramText : "N/A");
    OutputShortExtendedLogData(kData, kGpu, index, gpu.location, "VRAM", kUnitMiB, gpu.vramText,
                               kUnitString, label, nullptr, nullptr);
  }
  OutputShortExtendedLogData(kData, kGpu, index, gpu.location, "Vendor", kUnitString, gpu.vendor,
                             kUnitString, label, nullptr, nullptr);

  g->scratchText[0] = 0;
  GetVideoCardName(g->scratchText, index);
  OutputShortExtendedLogData(kData, kGpu, index, gpu.location, "Model", kUnitString, g->scratchText,
                             kUnitString, gpu.chipCode, nullptr, nullptr);
  AddRowText(record, kGpuModelX + shift, y, kGpuValueWidth, kRowHeight, g->scratchText);
}

// A package's speed text, as shown: its adjusted speed through the speed
// rules, into out (kProcessorSpeedTextSize bytes).
void ProcessorSpeedText(const ProcessorRecord &package, char *out) {
  char speed[sizeof package.adjustedMaxSpeed];
  CopyToField(speed, package.adjustedMaxSpeed);
  AdjustProcessorSpeed(speed);
  ConvertProcessorSpeedToFloatSpeed(i32(gCoreFunction->StringToInteger(speed)), out, 0);
}

// The columns' shift the first package's speed text calls for.
i32 ProcessorColumnShift() {
  if (g->processorCount == 0) return 0;
  ProcessorSpeedText(g->processors[0], g->scratchText);
  if (gCoreFunction->FindString(g->scratchText, "Turbo")) return kTurboShift;
  if (gCoreFunction->FindString(g->scratchText, "-core")) return kCoreWordShift;
  return 0;
}

// The L2 size as shown, into shown (size bytes), and its unit. A size under
// a megabyte is shown in kilobytes and retitles the window's L2 head; a
// text that is no number is shown as it stands.
const char *L2CacheText(const ProcessorRecord &package, Control l2Head, char *shown, u32 size) {
  const char *text = package.totalL2[0] ? (package.totalL2[0] == '?' ? "n/a" : package.totalL2)
                                        : ShownValue(package.l2Cache);
  if (!IsDigit(text[0])) {
    CopyToField(shown, size, text);
    return "Unit_n/a";
  }
  const u64 kilobytes = TextValue(text) / kBytesPerKilobyte;
  const u64 megabytes = kilobytes / kKilobytesPerMegabyte;
  if (megabytes == 0) {
    if (l2Head) gCoreFunction->SetControlText(l2Head, kKilobyteL2Head);
    gCoreFunction->FormatString(shown, size, "%lu", kilobytes);
    return "Unit_KiB";
  }
  // A remainder under a quarter is shown as the whole megabytes.
  const u64 quarter = (kilobytes - megabytes * kKilobytesPerMegabyte) / kKilobytesPerQuarter;
  gCoreFunction->FormatString(shown, size, "%lu%s", megabytes, kQuarters[quarter]);
  return kUnitMiB;
}

// One package's rows and its Speed, Model, Number Of Cores, L2 and L3 lines.
void AddProcessorEntry(const ModulePictureRecord *record, i32 index, i32 y,
                       const ProcessorColumns &columns, Control l2Head) {
  const ProcessorRecord &package = g->processors[index];
  const char *label = RowLabel(package.description, package.location);
  if (package.testStatus > 0) AddFailureMarker(record, kMarkerX, y);
  AddRowText(record, kProcessorLabelX, y, 200, kRowHeight, label);

  char number[kNumberTextSize];
  ProcessorSpeedText(package, g->scratchText);
  AddRowText(record, kProcessorSpeedX, y, 350, kRowHeight, g->scratchText);
  gCoreFunction->FormatString(number, sizeof number, "%d", i32(g->maxSpeedMHz));
  OutputShortExtendedLogData(kData, kProcessor, index, package.location, "Speed", "Unit_GHz",
                             g->scratchText, "Unit_MHz", number, "Unit_MHz+",
                             package.adjustedMaxSpeed);

  char name[kProcessorNameSize] = "";
  GetProcessorName(name, 1);
  const char *shownName = ShownValue(name);
  AddRowText(record, columns.model, y, 200, kRowHeight, shownName);
  char cpuModel[kNumberTextSize], cpuType[kNumberTextSize], logicalCores[kNumberTextSize];
  gCoreFunction->FormatString(cpuModel, sizeof cpuModel, "%d", i32(g->cpuModel));
  gCoreFunction->FormatString(cpuType, sizeof cpuType, "%d", i32(g->cpuType));
  gCoreFunction->FormatString(logicalCores, sizeof logicalCores, "%d", i32(g->logicalCores));
  OutputExtendedLogData(kData, kProcessor, index, package.location, "Model", kUnitString, shownName,
                        kUnitInt, cpuModel, kUnitInt, cpuType, kUnitInt, logicalCores, kUnitString,
                        package.signature, kUnitString, ShownValue(g->processorBrandString),
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr);

  const char *cores = ShownValue(package.cores);
  AddRowText(record, columns.cores, y, 200, kRowHeight, cores);
  OutputStandardLogData(kData, kProcessor, index, package.location, "Number Of Cores", kUnitInt,
                        cores);

  char l2[sizeof package.totalL2];
  const char *l2Unit = L2CacheText(package, l2Head, l2, sizeof l2);
  AddRowText(record, columns.l2, y, 200, kRowHeight, l2);
  OutputShortExtendedLogData(kData, kProcessor, index, package.location, "L2 Cache Size", l2Unit,
                             l2, "Unit_Bytes", package.l2Cache, "Unit_Bytes", package.totalL2);

  // Whole megabytes; a text that is no number is shown as it stands.
  const char *l3Text = ShownValue(package.l3Cache);
  char l3[sizeof package.l3Cache];
  if (IsDigit(l3Text[0]))
    gCoreFunction->FormatString(l3, sizeof l3, "%lu", TextValue(l3Text) / kBytesPerMegabyte);
  else
    CopyToField(l3, l3Text);
  AddRowText(record, columns.l3, y, 200, kRowHeight, l3);
  OutputShortExtendedLogData(kData, kProcessor, index, package.location, "L3 Cache Size", kUnitMiB,
                             l3, "Unit_Bytes", l3Text, nullptr, nullptr);
}

}  // namespace

// The GPU window: the GPU count, the column heads, then one row per GPU with
// its DATA lines. The video memory is shown in gigabytes only when every GPU
// has gigabytes; the GDDR5 boards name it in the head, which is wider and
// moves the vendor and model columns 50 right. The state is not used.
void AddGPU_HWConfig(ModulePictureRecord *record, i32 y, i32) {
  g->logCaptureMode = kLogCaptureAndWrite;
  OutputStandardLogDataInt(kData, kGpu, kNoIndex, kMainBoard, "Number Of GPUs", kUnitInt,
                           i32(g->gpuCount));
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of GPUs: %d",
                              i32(g->gpuCount));
  AddRowText(record, kCountX, y, kCountWidth, kRowHeight, g->textBuffer);
  y += kCountStep;
  AddRowText(record, kGpuLabelX, y, 240, kGpuHeadHeight, "Location\n-------------------");

  const u32 count = InUse(g->gpuCount, kMaxGpus);
  u8 anyGigabytes = 0, anyMegabytes = 0;
  for (u32 i = 0; i < count; ++i) {
    if (IsGigabyteClass(g->gpus[i]))
      anyGigabytes = 1;
    else
      anyMegabytes = 1;
  }
  const u8 gigabytesOnly = anyGigabytes && !anyMegabytes;

  i32 shift = 0;
  i32 vramHeadWidth = kVramHeadWidth;
  const char *vramHead =
      gigabytesOnly ? "VRAM (GB)\n-------------------" : "VRAM (MB)\n-------------------";
  if (BoardInBoardList(kGddr5Boards)) {
    shift = kGddr5Shift;
    vramHeadWidth = kGddr5VramHeadWidth;
    vramHead = gigabytesOnly ? "VRAM (GB of GDDR5)\n-----------------------------"
                             : "VRAM (MB of GDDR5)\n----------------------------";
  }
  AddRowText(record, kGpuVramX, y, vramHeadWidth, kGpuHeadHeight, vramHead);
  AddRowText(record, kGpuVendorX + shift, y, 140, kGpuHeadHeight, "Vendor\n-----------");
  AddRowText(record, kGpuModelX + shift, y, 140, kGpuHeadHeight, "Model\n-----------");
  y += kGpuHeadStep;

  for (u32 i = 0; i < count; ++i) {
    AddGpuEntry(record, i32(i), y, shift, gigabytesOnly);
    y += kRowStep;
  }
  g->logCaptureMode = kLogCaptureOff;
}

// The processor window: the package count, the column heads, then one row
// per package with its DATA lines. A turbo or core-count speed text of the
// first package moves the model, cores and cache columns right; one L2 size
// under a megabyte makes the L2 head read KB for the whole window. The state
// is not used.
void AddProcessorHWConfig(ModulePictureRecord *record, i32 y, i32) {
  g->logCaptureMode = kLogCaptureAndWrite;
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Number Of Processors: %d",
                              i32(g->processorCount));
  AddRowText(record, kCountX, y, kCountWidth, kRowHeight, g->textBuffer);
  char count[kNumberTextSize];
  gCoreFunction->FormatString(count, sizeof count, "%d", i32(g->processorCount));
  OutputStandardLogData(kData, kProcessor, kNoIndex, kMainBoard, "Number Of Processors", kUnitInt,
                        count);
  y += kCountStep;

  const i32 shift = ProcessorColumnShift();
  const ProcessorColumns columns = {kProcessorColumns.model + shift,
                                    kProcessorColumns.cores + shift, kProcessorColumns.l2 + shift,
                                    kProcessorColumns.l3 + shift};
  AddRowText(record, kProcessorLabelX, y, 250, kProcessorHeadHeight,
             "Processor\nLocation\n-------------");
  AddRowText(record, kProcessorSpeedX, y + kSpeedHeadDrop, 220, 30, "Speed (GHz)\n---------------");
  AddRowText(record, columns.model, y + kSpeedHeadDrop, 290, kProcessorHeadHeight,
             "Processor Model\n---------------------");
  AddRowText(record, columns.cores, y, 280, kProcessorHeadHeight,
             "Number Of\nCores\n-------------");
  const Control l2Head = AddRowText(record, columns.l2, y, 220, kProcessorHeadHeight,
                                    "L2 Cache\nSize (MB)\n-------------");
  AddRowText(record, columns.l3, y, 220, kProcessorHeadHeight,
             "L3 Cache\nSize (MB)\n-------------");
  y += kProcessorHeadStep;

  const u32 packages = InUse(g->processorCount, kMaxProcessors);
  for (u32 i = 0; i < packages; ++i) {
    AddProcessorEntry(record, i32(i), y, columns, l2Head);
    y += kRowStep;
  }
  g->logCaptureMode = kLogCaptureOff;
}
