/*
 * Sets the start-up defaults in the shared state, builds the stand-alone package table in
 * gTDFGlobal, looks up tests in it and counts the main screen's modules. A row's position in
 * kPackageTable becomes the package's id and index, so the rows must stay in the order of the ids
 * in the header. CheckIfTests reads the table that SetupPackageInfo builds and answers 0 until it
 * exists. The module count does not use the table: it comes from the capability rules and model
 * lists alone.
 */
#include "PackageTable.h"

#include "CapabilityRules.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "NvramVariables.h"
#include "TextFields.h"
#include "VerboseMode.h"

namespace {

// 7C436110-AB2A-4BBB-A880-FE41995C9F82: the platform firmware's own variables.
constexpr Guid kFirmwareVariableGuid = {
    0x7C436110, 0xAB2A, 0x4BBB, {0xA8, 0x80, 0xFE, 0x41, 0x99, 0x5C, 0x9F, 0x82}};
// 4D1EDE05-38C7-4A6A-9CC6-4BCCA8B38C14
constexpr Guid kFirmwareVariableGuid2 = {
    0x4D1EDE05, 0x38C7, 0x4A6A, {0x9C, 0xC6, 0x4B, 0xCC, 0xA8, 0xB3, 0x8C, 0x14}};

// Key and display name of each package, by package id.
const char *const kPackageTable[kPackageTableCount][2] = {
    {"Custom", ""},
    {"Chipset", ""},
    {"Nimbet", ""},
    {"Display", ""},
    {"DisplayPort", "Display Port"},
    {"DisplayTimingController", "Display Timing Controller"},
    {"Battery", ""},
    {"BootROM", ""},
    {"Camera", ""},
    {"HardDrive", "Hard Drive"},
    {"IRPort", "IR Port"},
    {"Memory", ""},
    {"Motor", "Fan Motor"},
    {"MLB", "Logic Board"},
    {"Processor", ""},
    {"VideoController", "Video Controller"},
    {"EthernetController", "Ethernet Controller"},
    {"Keyboard", ""},
    {"SATA", ""},
    {"Sensor", ""},
    {"SDCardReader", "SDCard Reader"},
    {"HCU", ""},
    {"Thunderbolt", ""},
    {"Trackpad", ""},
};

// Where the allocation failure is reported from.
constexpr char kSourceStem[] = "Velto_tests";
// Printed as the LINE# of the ASSERT text; being a fixed number, it does not follow edits to this
// file.
constexpr i32 kAllocationAssertLine = 125;

}  // namespace

void InitSharedGlobals() {
  g->defaultCheckboxWidth = 580;
  g->defaultTabGroupBoxWidth = 316;
  g->maxWindowWidth = 1000;
  g->sharedInitDone = 1;
  g->debugLevel = kQuietDebugLevel;
  g->sharedResetFlag = 0;
  g->maxMinutes = 59;
  g->minMinutes = 1;
  g->maxLoopCount = 1000;
  g->minLoopCount = 1;
  g->maxHours = 23;
  // 23 hours and 59 minutes: 23 * 60 + 59 = 1439, so it must change together with maxHours and
  // maxMinutes.
  g->maxTotalMinutes = 1439;
  // -1 lies below the lower limits set above, so it cannot equal a value kept within them.
  for (i32 &value : g->lastShownLoopValues) value = -1;
  g->firmwareVariableGuid = kFirmwareVariableGuid;
  g->firmwareVariableGuid2 = kFirmwareVariableGuid2;
  g->toolVariableGuid = kToolVariableGuid;
  g->batteryDebugPropertyIndex = -1;
}

void SetupPackageInfo() {
  TdfGlobals *t = gTDFGlobal;
  if (!t) return;
  t->sePackageCount = t->sePackageCapacity = 0;
  // Set before the allocation, so after a failed one the count is 24 beside a null pointer;
  // CheckIfTests therefore tests the pointer too.
  t->saPackageCount = t->saPackageCapacity = kPackageTableCount;
  const u64 size = u64(kPackageTableCount) * sizeof(TdfPackage);
  t->saPackages = static_cast<TdfPackage *>(gCoreFunction->AllocateMemory(size));
  if (!t->saPackages) {
    gCoreFunction->DebugPrint("ASSERT, FILE:%s LINE#:%d\n", kSourceStem, kAllocationAssertLine);
    gCoreFunction->Exit(1);
    // Keeps memset off the null table should Exit come back.
    return;
  }
  // Zeroes each testCount, so CheckIfTests reports a package as empty until tests are filed into
  // it.
  memset(t->saPackages, 0, size);
  for (u16 i = 0; i < kPackageTableCount; ++i) {
    TdfPackage *p = &t->saPackages[i];
    p->index = i;
    CopyToField(p->name, kPackageTable[i][0]);
    CopyToField(p->uiName.label, kPackageTable[i][1]);
  }
}

// The return value speaks for the package, not for the number: a package with tests but no match
// returns 1 with *found 0. On a return of 0 *found is left untouched, so the caller must set it
// beforehand.
u8 CheckIfTests(i32 packageId, i32 testNumber, u8 *found) {
  const TdfGlobals *t = gTDFGlobal;
  if (!t || !t->saPackages || packageId < 0 || packageId >= i32(t->saPackageCount)) return 0;
  const TdfPackage *package = &t->saPackages[packageId];
  if (package->testCount == 0) return 0;
  if (testNumber != -1 && found) {
    *found = 0;
    for (u16 i = 0; i < package->testCount; ++i) {
      if (package->tests[i].testNumber == u32(testNumber)) {
        *found = 1;
        break;
      }
    }
  }
  return 1;
}

// ---- The module count

namespace {

// The modules every machine shows.
constexpr i32 kCommonModuleCount = 10;
// Thin portables show two modules fewer; so do the boards of their list.
constexpr char kFamilyFolvaneLum[] = "FolvaneLum";

}  // namespace

// A portable with Bluetooth and a built-in display, outside the thin models and with none of the
// other extras, gets 10 + 1 + 2 + 2 + 2 = 17. The result ranges from 11 to 19.
i32 ModuleCount() {
  i32 count = kCommonModuleCount;
  if (shouldHaveMLB_SDCard()) count += 1;
  if (canHaveBluetooth()) count += 1;
  // The display rule counts twice: a built-in display adds two. A count on
  // the high side only makes the icons smaller.
  if (shouldHaveDisplay()) count += 1;
  if (shouldHaveDisplay()) count += 1;
  count += onAPortable() ? 2 : 1;
  if (!ModelInFamily(kFamilyFolvaneLum) && !BoardInBoardList(kThinPortableModuleBoards)) count += 2;
  if (shouldHave_IR_Ports()) count += 1;
  return count;
}

void CountModules() { FigureOutIconSizing(ModuleCount()); }
