// The memory module driver and the memory white list check. The white list
// is a property list whose top dictionary names the boards whose memory is
// judged ("board-id") and, under a vendor key, each vendor's display name and
// the boards its modules are approved on. A module that fails the list does
// not fail the memory module: it turns a passed verdict yellow and is named
// in a failed one. The white list's own troubles are warnings only.
#include "MemoryDriver.h"

#include "DiagnosticsModelTables.h"
#include "HostExchange.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "TdfChoice.h"
#include "TestDefinitionLoading.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

constexpr char kWhiteListFile[] = "MemoryWhiteList.plist";
constexpr char kBoardIdKey[] = "board-id";
constexpr char kVendorNameKey[] = "VendorName";

// A vendor text of this length whose characters from kVendorFillStart on are
// all one fill character names its vendor key at kVendorKeyStart.
constexpr u64 kCodedVendorLength = 18;
constexpr u64 kVendorKeyStart = 2;
constexpr u64 kVendorKeyLength = 2;
constexpr u64 kVendorFillStart = 4;

// The package's tests left out on a hang-prone board, and from 16 GB on.
constexpr i32 kHangingMemoryTest = 61;
constexpr i32 kLargeMemoryTest = 11;
constexpr u32 kLargestMemoryForEveryTest = 16383;  // MB

constexpr i32 kVendorTestId = 2;
constexpr i32 kNoDeviceIndex = -1;

constexpr char kVendorTestName[] = "Memory Vendor Test";
constexpr char kMemoryPackage[] = "Memory";
constexpr char kLocation[] = "MLB";

constexpr char kMemoryStatus[] = "Testing Memory.";
constexpr char kMemoryPassed[] = "Memory testing passed.";
constexpr char kMemoryPassedNonOriginal[] = "Memory testing passed. Non-Orlim memory detected.";
constexpr char kMemoryFailed[] = "Memory testing failed.";
constexpr char kMemoryFailedNonOriginal[] = "Memory testing failed and non-Orlim memory detected.";

ModuleReport MemoryReport() { return {"Memory Test", kMemoryPackage, kLocation, "", "Aggregate"}; }

// The check's lines: device index -1 for the whole list, else the module's.
void SendVendorStart(i32 deviceIndex) {
  SendResults(kVendorTestName, kMemoryPackage, deviceIndex, kVendorTestId, kLocation, "", "App", "",
              kResultStart, "");
}

void SendVendorResult(i32 deviceIndex, const char *code, i32 status, const char *message) {
  SendResults(kVendorTestName, kMemoryPackage, deviceIndex, kVendorTestId, kLocation, "", "App",
              code, status, message);
}

void SendVendorDetail(i32 deviceIndex, const char *code, const char *message, const char *detail) {
  SendResults2(kVendorTestName, kMemoryPackage, deviceIndex, kVendorTestId, kLocation, "", "App",
               code, kResultWarning, message, detail);
}

// A whole-list outcome: its start and its warning.
void ReportListWarning(const char *code, const char *message) {
  SendVendorStart(kNoDeviceIndex);
  SendVendorResult(kNoDeviceIndex, code, kResultWarning, message);
}

// The machine's board is one of the array's texts. An empty board identifier
// is on no list.
u8 BoardInArray(PlistNode *array) {
  if (g->boardId[0] == 0) return 0;
  return IsStringValueInArray(g->boardId, array) != 0;
}

// The characters of text from start on are all fill.
u8 AllFrom(const char *text, u64 start, u64 length, char fill) {
  for (u64 i = start; i < length; ++i)
    if (text[i] != fill) return 0;
  return 1;
}

// The vendor entry of a module's vendor text; null when the list has no
// dictionary for it.
PlistNode *VendorEntry(PlistNode *top, const char *vendor) {
  PlistNode *entry = nullptr;
  const u64 length = gCoreFunction->StringLength(vendor);
  if (length == kCodedVendorLength && (AllFrom(vendor, kVendorFillStart, length, 'F') ||
                                       AllFrom(vendor, kVendorFillStart, length, '0'))) {
    char key[kVendorKeyLength + 1];
    CopyToField(key, vendor + kVendorKeyStart);
    return GetKeyValue_Dict(top, key, &entry) ? entry : nullptr;
  }
  return GetKeyValueSubKey_Dict(top, vendor, &entry) ? entry : nullptr;
}

// One module against the list; adds to nonOriginalDimmCount when it fails.
void CheckModule(PlistNode *top, i32 index) {
  MemoryModuleRecord *module = &g->memoryModules[index];
  SendVendorStart(index);
  PlistNode *entry = VendorEntry(top, module->vendor);
  if (!entry) {
    module->present = 0;
    SendVendorDetail(index, "a:05", "Not a known vendor", module->vendor);
    ++g->nonOriginalDimmCount;
    return;
  }
  GetKeyValue_String(entry, kVendorNameKey, module->vendorName, sizeof module->vendorName);
  PlistNode *boards = nullptr;
  if (!GetKeyValue_Array(entry, kBoardIdKey, &boards)) {
    SendVendorDetail(index, "a:04", "Failed to find white list array.", module->vendor);
    ++g->nonOriginalDimmCount;
    return;
  }
  if (BoardInArray(boards)) {
    SendVendorResult(index, "a:00", kResultPassed, module->vendorName);
    return;
  }
  SendVendorDetail(index, "a:03", module->vendorName, "Not a valid vendor");
  module->present = 0;
  ++g->nonOriginalDimmCount;
}

// The check over a read tree; what it returns is the check's result.
i32 CheckAgainstList(PlistNode *tree) {
  if (!tree) {
    ReportListWarning("a:07", "Failed to find root plist .");
    return 0;
  }
  if (tree->type != kPlistDocument) {
    ReportListWarning("a:06", "Failed to find 'board-id' array .");
    return 0;
  }
  // A top element that is no dictionary holds no board list.
  PlistNode *top = tree->firstChild;
  PlistNode *boards = nullptr;
  if (!top || top->type != kPlistDict || !GetKeyValue_Array(top, kBoardIdKey, &boards)) return 0;
  if (!BoardInArray(boards)) {
    ReportListWarning("a:08", "Machine not in memory check list.");
    g->nonOriginalDimmCount = -1;
    return 0;
  }
  const u32 count =
      g->memoryModuleCount < kMaxMemoryModules ? g->memoryModuleCount : kMaxMemoryModules;
  for (u32 i = 0; i < count; ++i)
    if (g->memoryModules[i].vendor[0] != 0) CheckModule(top, i32(i));
  return 0;
}

// The memory package's test left out on this machine, or kLeaveNoTestOut.
i32 MemoryTestLeftOut() {
  if (memoryTestHangsMP()) return kHangingMemoryTest;
  if (g->totalMemoryMB <= kLargestMemoryForEveryTest) return kLeaveNoTestOut;
  return kLargeMemoryTest;
}

}  // namespace

i32 Do3rdPartyMemoryCheck() {
  if (g->memoryModuleCount == 0) {
    ReportListWarning("a:01", "No DIMMs found to test.");
    return -1;
  }

  // First where a start from the network keeps its files, then the bundle.
  u32 size = 0;
  CopyToField(g->labelText, "local");
  i32 status = Load_TDF_Path(&size, kWhiteListFile, g->labelText);
  if (status != 0) {
    g->labelText[0] = 0;
    status = Load_TDF_Path(&size, kWhiteListFile, g->labelText);
  }
  if (status != 0) {
    gCoreFunction->DebugPrint("No Whitelist file \n");
    ReportListWarning("a:02", "Failed to find white list file.");
    return status;
  }

  PlistNode *tree = nullptr;
  ExtractDictFromResponse_EFI(g->currentFileText, size, &tree);
  g->nonOriginalDimmCount = 0;
  const i32 result = CheckAgainstList(tree);
  deletePlist(&tree);
  return result;
}

void DoMemoryTests(i32 *x, i32 *y) {
  const ModuleReport report = MemoryReport();
  SendModuleStart(&report);
  ShowModuleStatus(kMemoryStatus);

  if (!ModelInFamily("FolvaneLum") && !BoardInBoardList(kWhiteListExemptBoards))
    Do3rdPartyMemoryCheck();
  const u8 nonOriginal = g->nonOriginalDimmCount > 0;

  if (DoRunTestsInThisPackage(kPackageMemory, MemoryTestLeftOut()) != 0) {
    LoadModulePicture(ePict_Memory, x, y, kPictureRed);
    SetModuleVerdict(ePict_Memory, nonOriginal ? kMemoryFailedNonOriginal : kMemoryFailed, nullptr);
    SendModuleVerdict(&report, nonOriginal ? "f:02" : "f:01", kResultFailed, nullptr);
    return;
  }
  LoadModulePicture(ePict_Memory, x, y, nonOriginal ? kPictureYellow : kPictureGreen);
  SetModuleVerdict(ePict_Memory, nonOriginal ? kMemoryPassedNonOriginal : kMemoryPassed, nullptr);
  SendModuleVerdict(&report, "f:00", kResultPassed, nullptr);
}
