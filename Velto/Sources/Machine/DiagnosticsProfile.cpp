// The diagnostics profile. The document and the PROFILE lines are written
// side by side from the same records, but they are not the same view: the
// dictionary takes some values as stored where the line writes "n/a", and
// the software lines say "Not Found" where the dictionary keeps the display
// texts. Every value of the document is a string.
#include "DiagnosticsProfile.h"

#include "CapabilityRules.h"
#include "DataLines.h"
#include "DataLog.h"
#include "MarketingNames.h"
#include "ProcessorSpeedText.h"
#include "PropertyList.h"
#include "TextFields.h"

namespace {

constexpr char kCategory[] = "PROFILE";
constexpr char kNotAvailable[] = "n/a";
constexpr char kNotFound[] = "Not Found";
constexpr char kNoSubModule[] = "*EmptyField*";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr char kUnitMB[] = "Unit_MB";
constexpr char kVolumeCountKey[] = "Number Of  Vek Strata Bootable Volumes";

// The application keys of a volume without a media suite, in line order.
constexpr const char *kSuiteKeys[] = {
    "Brumble Version", "Snapra Version", "Reelix Version",
    "Tunevat Version", "Sitrel Version", "Discora Version",
};

// The document being built. A node the host could not allocate leaves it
// incomplete, and an incomplete document is not sent.
struct Document {
  PlistNode *plist;
  PlistNode *root;
  // Starts at 1 and is only cleared from then on; CreateDiagProfile reads it once, before
  // serialising.
  u8 complete;
};

// A key and its value, as one dictionary entry and one line take them.
struct Item {
  const char *key;
  const char *value;
};

// A field that is neither empty nor begins with "?".
u8 IsKnown(const char *text) { return text && text[0] && text[0] != '?'; }

// "n/a" for a field that is not known.
const char *OrNa(const char *text) { return IsKnown(text) ? text : kNotAvailable; }

// Keeps a loop inside its array even when the stored count exceeds it: 5 with a capacity of 4
// gives 4.
u32 Bounded(u32 count, u32 capacity) { return count < capacity ? count : capacity; }

// Cut to 32 bits to match "%d"; the longest result, "-2147483648", takes 12 bytes with its
// terminator, so 16 are enough.
void FormatInt(char (&out)[16], i64 value) {
  gCoreFunction->FormatString(out, sizeof out, "%d", i32(value));
}

// A failed add only clears complete and the caller goes on, because the PROFILE lines must come
// out even when the document is lost.
void AddString(Document *doc, PlistNode *dict, const char *value, const char *key) {
  if (!addStringToDict(dict, value, key)) doc->complete = 0;
}

PlistNode *NewArray(Document *doc) {
  PlistNode *array = create_array_plist(nullptr);
  if (!array) doc->complete = 0;
  return array;
}

PlistNode *NewEntry(Document *doc) {
  PlistNode *entry = create_dict_plist(nullptr);
  if (!entry) doc->complete = 0;
  return entry;
}

// The array owns entry once the add succeeds; after a failed add it is still loose and must be
// deleted here or it would leak.
void AppendEntry(Document *doc, PlistNode *array, PlistNode *entry) {
  if (!entry) return;
  if (!addDictToArray(array, entry)) {
    deletePlist(&entry);
    doc->complete = 0;
  }
}

// Passes the array to the root under the same ownership rule as AppendEntry. An array without
// entries is added too, so a machine without optical drives still has an empty OPTICAL_DRIVE.
void AddArray(Document *doc, PlistNode *array, const char *key) {
  if (!array) return;
  if (!addArrayToDict(doc->root, array, key)) {
    deletePlist(&array);
    doc->complete = 0;
  }
}

// Both outputs take the value as stored, so an empty serial or plan name stays empty and does not
// become "n/a".
void AddMlbItem(Document *doc, const char *key, const char *value) {
  AddString(doc, doc->root, value, key);
  OutputStandardLogData(kCategory, "MLB", kNoIndex, "MLB", key, kUnitString, value);
}

void AddProcessors(Document *doc) {
  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->processorCount, kMaxProcessors); ++i) {
    const ProcessorRecord *p = &g->processors[i];
    // The record keeps its own text; the speed is adjusted on a copy.
    char speed[sizeof p->adjustedMaxSpeed];
    CopyToField(speed, p->adjustedMaxSpeed);
    AdjustProcessorSpeed(speed);
    char speedText[kProcessorSpeedTextSize];
    // The adjusted text goes through an integer to become the GHz text that the line and the
    // dictionary share.
    ConvertProcessorSpeedToFloatSpeed(i32(gCoreFunction->StringToInteger(speed)), speedText, 0);
    // Cleared first: an unnamed processor leaves the name as it was.
    char model[kProcessorNameSize] = {};
    GetProcessorName(model, 1);

    char mhz[16], cpuModel[16], cpuType[16], logicalCores[16], count[16], cores[16];
    // These are machine-wide values, not the record's: with two processors both MODEL lines carry
    // the same numbers.
    FormatInt(mhz, g->maxSpeedMHz);
    FormatInt(cpuModel, g->cpuModel);
    FormatInt(cpuType, g->cpuType);
    FormatInt(logicalCores, g->logicalCores);
    FormatInt(count, g->processorCount);
    FormatInt(cores, g->coresPerProcessor);
    // One line carries three forms of the speed: the converted text, the machine's maxSpeedMHz and
    // the text as stored in the record.
    OutputShortExtendedLogData(kCategory, "PROCESSOR", i32(i), p->location, "SPEED", "Unit_GHz",
                               speedText, "Unit_MHz", mhz, "Unit_MHz+", p->adjustedMaxSpeed);
    OutputExtendedLogData(kCategory, "PROCESSOR", i32(i), p->location, "MODEL", kUnitString,
                          OrNa(model), kUnitInt, cpuModel, kUnitInt, cpuType, kUnitInt,
                          logicalCores, kUnitString, p->signature, kUnitString,
                          OrNa(g->processorBrandString), kUnitInt, count, kUnitInt, cores, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

    PlistNode *entry = NewEntry(doc);
    AddString(doc, entry, speedText, "SPEED");
    // Not passed through OrNa: a processor without a name gives an empty MODEL here and "n/a" in
    // its line.
    AddString(doc, entry, model, "MODEL");
    AppendEntry(doc, array, entry);
  }
  AddArray(doc, array, "PROCESSOR");
}

// The name is asked for by index, not by record, so i must stay the record's place in gpus. The
// chip code goes to the line only.
void AddGraphics(Document *doc) {
  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->gpuCount, kMaxGpus); ++i) {
    const GpuRecord *gpu = &g->gpus[i];
    char model[kVideoCardNameSize] = {};
    GetVideoCardName(model, i32(i));
    OutputLogData_2Fields(kCategory, "GPU", i32(i), gpu->location, "MODEL", kUnitString, model,
                          kUnitString, gpu->chipCode);
    PlistNode *entry = NewEntry(doc);
    AddString(doc, entry, model, "MODEL");
    AppendEntry(doc, array, entry);
  }
  AddArray(doc, array, "GPU");
}

// The line says OPTICALDRIVE and the document OPTICAL_DRIVE; the hard drives differ in the same
// way, so one text cannot serve for both.
void AddOpticalDrives(Document *doc) {
  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->opticalDriveCount, kMaxOpticalDrives); ++i) {
    const DriveRecord *drive = &g->opticalDrives[i];
    OutputStandardLogData(kCategory, "OPTICALDRIVE", i32(i), OrNa(drive->location), "VENDOR",
                          kUnitString, OrNa(drive->vendor));
    PlistNode *entry = NewEntry(doc);
    AddString(doc, entry, OrNa(drive->vendor), "VENDOR");
    AppendEntry(doc, array, entry);
  }
  AddArray(doc, array, "OPTICAL_DRIVE");
}

void AddHardDrives(Document *doc) {
  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->hardDriveCount, kMaxHardDrives); ++i) {
    const DriveRecord *drive = &g->hardDrives[i];
    const char *location = OrNa(drive->location);
    const Item items[] = {
        {"VENDOR", OrNa(drive->vendor)},
        {"SIZE", OrNa(drive->size)},
        {"MODEL", OrNa(drive->model)},
        {"SPEED", OrNa(drive->speed)},
    };
    PlistNode *entry = NewEntry(doc);
    for (const Item &item : items) {
      OutputStandardLogData(kCategory, "HARDDRIVE", i32(i), location, item.key, kUnitString,
                            item.value);
      AddString(doc, entry, item.value, item.key);
    }
    // The firmware version is a line only.
    OutputStandardLogData(kCategory, "HARDDRIVE", i32(i), location, "VERSION", kUnitString,
                          OrNa(drive->firmwareVersion));
    AppendEntry(doc, array, entry);
  }
  AddArray(doc, array, "HARD_DRIVE");
}

void AddMemory(Document *doc) {
  char total[16];
  // FirstLookProfile sums totalMemoryMB from the modules' mapped sizes, not their SIZE texts: two
  // modules mapped at 4096 each give "8192".
  FormatInt(total, g->totalMemoryMB);
  AddString(doc, doc->root, total, "TOTAL_MEM");
  OutputStandardLogData(kCategory, "MLB", kNoIndex, "MLB", "TOTAL_MEM", kUnitString, total);

  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->memoryModuleCount, kMaxMemoryModules); ++i) {
    const MemoryModuleRecord *module = &g->memoryModules[i];
    OutputLogData_2Fields(kCategory, "DIMM", i32(i), module->location, "SIZE", kUnitMB,
                          OrNa(module->size), kUnitMB, OrNa(module->mappedSize));
    PlistNode *entry = NewEntry(doc);
    AddString(doc, entry, module->size, "SIZE");
    AppendEntry(doc, array, entry);
  }
  AddArray(doc, array, "MEMORY");
}

void OutputVolumeLine(i32 index, const char *key, const char *value) {
  OutputStandardLogData(kCategory, "SOFTWARE", index, kNoSubModule, key, kUnitString, value);
}

// Writes the lines of one volume; the dictionary entry is built apart in AddSoftware, from partly
// different fields: Reelix is reelixVersion here and reelixText there.
void OutputVolumeLines(const VolumeRecord *v, i32 index) {
  // The version alone decides: once it is known, the display text and build are written without a
  // check of their own.
  if (IsKnown(v->osVersion))
    OutputLogData_4Fields(kCategory, "SOFTWARE", index, kNoSubModule, "Vek Strata Version",
                          kUnitString, v->osDisplayText, kUnitString, v->osVersion, kUnitString,
                          v->osBuild, kUnitString, v->isServer ? "server" : "non-server");
  else
    OutputVolumeLine(index, "Vek Strata Version", kNotFound);

  if (!v->hasMediaSuite) {
    // Six lines, so that a volume without a suite still answers for each of these keys; Reelix HD
    // is not among them.
    for (const char *key : kSuiteKeys) OutputVolumeLine(index, key, kNotFound);
    return;
  }
  OutputVolumeLine(index, "Brumble Version", v->mediaSuiteText);
  OutputVolumeLine(index, "Snapra Version", v->snapraText);
  OutputVolumeLine(index, "Reelix Version", v->reelixVersion);
  // Written only when present, so this key has no "Not Found" line, while the dictionary carries
  // REELIXHD for each volume, as "n/a" when its text is not known.
  if (v->hasReelixHd) OutputVolumeLine(index, "Reelix HD Version", v->reelixHdText);
  OutputVolumeLine(index, "Tunevat Version", v->tunevatText);
  OutputVolumeLine(index, "Sitrel Version", v->sitrelText);
  OutputVolumeLine(index, "Discora Version", v->discoraText);
}

void AddSoftware(Document *doc) {
  // The count goes out before the early return and without the limit used for the loop, so a
  // machine with no volumes still gets a line saying 0.
  OutputStandardLogDataInt(kCategory, "SOFTWARE", kNoIndex, kNoSubModule, kVolumeCountKey, kUnitInt,
                           i32(g->volumeCount));
  // Here the array is left out altogether, unlike the other kinds, which add an empty one.
  if (g->volumeCount == 0) return;

  PlistNode *array = NewArray(doc);
  for (u32 i = 0; i < Bounded(g->volumeCount, kVolumeListSize); ++i) {
    const VolumeRecord *v = &g->volumes[i];
    const Item items[] = {
        {"BRUMBLE", OrNa(v->mediaSuiteText)}, {"VEKOS", OrNa(v->osVersion)},
        {"VEKOS BUILD", OrNa(v->osBuild)},    {"IS SERVER", v->isServer ? "YES" : "NO"},
        {"SNAPRA", OrNa(v->snapraText)},      {"REELIX", OrNa(v->reelixText)},
        {"REELIXHD", OrNa(v->reelixHdText)},  {"TUNEVAT", OrNa(v->tunevatText)},
        {"SITREL", OrNa(v->sitrelText)},      {"DISCORA", OrNa(v->discoraText)},
    };
    PlistNode *entry = NewEntry(doc);
    for (const Item &item : items) AddString(doc, entry, item.value, item.key);
    AppendEntry(doc, array, entry);
    OutputVolumeLines(v, i32(i));
  }
  AddArray(doc, array, "SOFTWARE");
}

}  // namespace

u32 CreateDiagProfile() {
  // Set before the first line and taken back after the last, so that the capture covers just the
  // PROFILE lines written in between.
  g->logCaptureMode = kLogCaptureAndWrite;
  Document doc = {createPlist(), create_root_dict_plist(), 1};
  // The document's one child is its root dictionary.
  if (doc.root && !addDictToArray(doc.plist, doc.root)) deletePlist(&doc.root);
  if (!doc.plist || !doc.root) doc.complete = 0;

  AddMlbItem(&doc, "MLB_SN", g->logicBoardSerial);
  AddMlbItem(&doc, "MLB_CONFIG", g->logicBoardConfigCode);
  AddMlbItem(&doc, "SYS_SERIAL_NUM", g->systemSerialNumber);
  AddMlbItem(&doc, "SHELTRA_NAME", g->servicePlanName);
  OutputLogData_2Fields(kCategory, "Logic Board", kNoIndex, "MLB", "Boot_ROM_VERSION", kUnitString,
                        g->bootRomVersion, kUnitString, g->bootRomShortVersion);
  OutputStandardLogData(kCategory, "Logic Board", kNoIndex, "MLB", "HCU_VERSION", kUnitString,
                        g->hcuVersion);
  AddProcessors(&doc);
  AddGraphics(&doc);
  AddOpticalDrives(&doc);
  AddHardDrives(&doc);
  AddMemory(&doc);
  AddSoftware(&doc);
  g->logCaptureMode = kLogCaptureOff;

  u32 length = 0;
  // Stands for an incomplete document, which skips the serialiser and so ends in the general
  // message below.
  i32 status = i32(kStatusOutOfResources);
  if (doc.complete)
    status = buildPListStr_buffer(g->profileText, sizeof g->profileText, doc.plist, &length);
  // The text no longer needs the tree, so it is released before the status is looked at and both
  // outcomes free it.
  deletePlist(&doc.plist);
  if (status != 0) {
    gCoreFunction->DebugPrint(u32(status) == kStatusBufferTooSmall
                                  ? "Diagnostics profile too large: not sent\n"
                                  : "Diagnostics profile could not be built: not sent\n");
    // An incomplete document never reaches profileText, so a text from an earlier run would
    // otherwise stay there beside a length of 0.
    g->profileText[0] = 0;
    length = 0;
  }
  g->profileTextLength = length;
  return length;
}
