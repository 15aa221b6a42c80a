// Preferences, overrides and the end-of-run automation. The list is read
// once; a sequence across starts keeps its counters in the list itself, so
// each start reads a counter, advances it and writes the list back before
// the run. Only the first automation key that is set takes effect, and one
// that is set but out of range switches automation off altogether: a wrong
// key must never leave the machine restarting or powering off by itself.
#include "Preferences.h"

#include "DataLines.h"
#include "DataLog.h"
#include "DialogRecords.h"
#include "Dialogs.h"
#include "HostExchange.h"
#include "PropertyList.h"
#include "SystemControl.h"
#include "TestDefinitionLoading.h"
#include "TestLog.h"
#include "TextFields.h"

// Does two jobs: before a search it carries the place hint ("local", "root" or empty) into
// Load_TDF_Path, and afterwards the path of the list that was found. Empty means that no list is
// known yet, and the next save then picks a place from kCreateForms.
char sPathName[kPrefsPathSize];

// Load_TDF_Path takes sPathName as its hint buffer, so the two sizes have to agree.
static_assert(kPrefsPathSize == kTdfHintSize);

namespace {

constexpr char kVolumesPrefix[] = "/Volumes/";
constexpr char kLocalVolumeForm[] = "/Volumes/Velto/%s";
constexpr char kBadCopySuffix[] = ".bad";
constexpr char kCreateFailedText[] = "Can't create prefs; make sure partition is MSDOS\n";
constexpr char kDoneTestingText[] =
    "Testing has finished.  You'll need to manually reboot ('r' key) to start again";
constexpr char kSerialNumberKey[] = "system-serial-number";
constexpr u32 kColdStartTextSize = 256;
// Stored in place of the last index: the next start adds one to what it reads, so -1 brings the
// count back to 0.
constexpr i32 kIndexWrapped = -1;
// Passed as the count to incrementIndex, where it switches off both the range check and the wrap,
// so the counter simply keeps rising.
constexpr i32 kNoWrap = -1;
constexpr i32 kSequenceEnded = -1;  // LoopCount after a failure ended the sequence

// The creation places tried, in order, when no path is known.
constexpr const char *kCreateForms[] = {
    "%s",
    "Velto.dmod\\Contents\\Configs\\%s",
    "Configs\\%s",
};

// The keys of Velto's own list.
constexpr char kRestartUntilErrorKey[] = "GatewayRestartUntilError";
constexpr char kRestartUntilCountKey[] = "GatewayRestartUntilCount";
constexpr char kShutdownUntilErrorKey[] = "GatewayShutdownUntilError";
constexpr char kRestartKey[] = "GatewayRestart";
constexpr char kShutdownKey[] = "GatewayShutdown";
constexpr char kAutoRebootKey[] = "auto-test-reboot";
constexpr char kManualRebootKey[] = "manual-test-reboot";
constexpr char kAutoColdStartKey[] = "auto-test-coldstart";
constexpr char kColdStartTimesKey[] = "coldstart-times";
constexpr char kSuitesKey[] = "OverrideTestSuite";
constexpr char kLoopCountKey[] = "LoopCount";
constexpr char kSuiteIndexKey[] = "automatedTestingIndex";
constexpr char kColdStartIndexKey[] = "automatedTestingIndex2";

// The other tool's keys that ask for restarts, tested in this order.
constexpr const char *kNarlRestartKeys[] = {
    "GatewayRestartUntilError", "GatewayShutdownUntilError", "GatewayRestart", "GatewayShutdown",
    "Narl-autoStart",
};

// Automated test modes.
enum : u32 { kModeNone = 0, kModeAutoReboot = 1, kModeManualReboot = 2, kModeColdStart = 3 };

// Where a note goes, relative to the caller's (x, y).
struct NotePlace {
  // dx and dy are added to the caller's position, while width and height are used as they are.
  // With a caller at (500, 20), kColdStartNote starts at x 150 and reaches x 700, which gives long
  // texts room to the left.
  i32 dx, dy, width, height;
};
constexpr NotePlace kNarlNote = {0, 0, 200, 30};
constexpr NotePlace kUntilErrorNote = {0, -6, 200, 40};
constexpr NotePlace kUntilCountNote = {-150, 0, 400, 40};
constexpr NotePlace kShutdownNote = {-200, 0, 400, 40};
constexpr NotePlace kColdStartNote = {-350, 0, 550, 40};
constexpr NotePlace kSuiteNote = {0, 0, 200, 40};

// The default dictionary, in the order it is written.
struct DefaultEntry {
  const char *key;
  bool isInteger;  // else a boolean
  i32 value;
};
// clang-format off
constexpr DefaultEntry kDefaultEntries[] = {
    // key                                    integer  value
    {"Override real-time seconds",            true,    0},
    {"Disable real-time logging",             false,   1},
    {"Hide looping options",                  false,   1},
    {"Hide error options",                    false,   1},
    {"Hide headers",                          false,   1},
    {"Hide test log",                         false,   1},
    {"Hide test selection area if no tests",  false,   1},
    {"Format log time like file name",        false,   1},
    {"Show Run button at startup",            false,   0},
};
// clang-format on

// The list in sPathName must not be written: the other tool's, or one of
// ours whose shape we do not know.
u8 sLeaveFileAlone;

struct NoteSpot {
  Control parent;
  i32 x, y;
};

// The place offsets are applied here, so callers pass their own unshifted position.
void ShowNote(const NoteSpot &spot, const NotePlace &place, const char *text) {
  gCoreFunction->CreateControl(spot.parent, kControlStatic, 0, spot.x + place.dx, spot.y + place.dy,
                               place.width, place.height, g->fontSystem16, text);
}

// An automation note: shown, and echoed on the console from scratchText.
void ShowScratchNote(const NoteSpot &spot, const NotePlace &place) {
  ShowNote(spot, place, g->scratchText);
  gCoreFunction->DebugPrint("%s\n", g->scratchText);
}

// Builds its text in scratchText, so value and rule must not point into that buffer; the callers
// format their values in local arrays for this reason.
void ShowIgnoredKey(const NoteSpot &spot, const char *key, const char *value, const char *rule) {
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                              "Ignoring %s %s: %s; no automation", key, value, rule);
  ShowScratchNote(spot, kColdStartNote);
}

// A key that is present but false counts the same as a missing one.
u8 BooleanSet(PlistNode *dict, const char *key) {
  u8 value = 0;
  return GetKeyValue_Boolean(dict, key, &value) && value;
}

// A number key counts only when it reads as non-zero.
u8 NumberSet(PlistNode *dict, const char *key, i32 *value) {
  // Reads into a local first, so the caller's value stays unchanged when the key is missing or
  // zero. Zero means "not set": GatewayRestartUntilError with 0 lets the search go on to the next
  // key.
  i32 read = 0;
  if (!GetKeyValue_int(dict, key, &read) || read == 0) return 0;
  *value = read;
  return 1;
}

// On a network start every path outside the disk volumes came from the boot
// server, which takes no writes: the list is kept on the tool's own volume,
// where the next start's local search looks first.
void MovePathOffBootServer() {
  // Changes the path alone and not the text already loaded, so a list read from the server is
  // still used for this run while later saves go to the local volume.
  if (!gCoreFunction->IsNetworkBoot() || TextStartsWith(sPathName, kVolumesPrefix)) return;
  gCoreFunction->FormatString(sPathName, sizeof sPathName, kLocalVolumeForm, kPrefsFileName);
}

// Keeps the unreadable text beside the list before the defaults replace it.
// 0 when the copy could not be written.
u8 KeepBadCopy(const char *text, u32 size) {
  char path[kPrefsPathSize];
  i32 wanted = gCoreFunction->FormatString(path, sizeof path, "%s%s", sPathName, kBadCopySuffix);
  // A path that did not fit would have been cut short and could name a different file, so no copy
  // is made under it.
  if (wanted < 0 || u32(wanted) >= sizeof path) return 0;
  File file = gCoreFunction->OpenFile(path, "w");
  if (!file) return 0;
  // The text goes out as one block, so a result of 1 stands for the complete copy. The caller
  // relies on this answer before it lets the defaults overwrite the list.
  u64 written = gCoreFunction->WriteFile(text, size, 1, file);
  gCoreFunction->CloseFile(file);
  return written == 1;
}

void ReadNarlList(const NoteSpot &spot) {
  PlistNode *dict = g->prefsDict;
  if (BooleanSet(dict, "Depot-MLB-Replaced")) {
    g->serviceToolMode = 1;
    ShowNote(spot, kNarlNote, "Narl MLB replace mode: ON");
    gCoreFunction->DebugPrint("Narl MLB replace mode: ON\n");
  }
  // One key that is set is enough; the loop stops there so that the note is shown once however
  // many of the keys are set.
  for (const char *key : kNarlRestartKeys) {
    if (!BooleanSet(dict, key)) continue;
    g->serviceToolMode = 1;
    ShowNote(spot, kNarlNote, "Narl shutdown/restart mode: ON");
    gCoreFunction->DebugPrint("Narl shutdown/restart mode: ON\n");
    break;
  }
}

void ReadRestartUntilError(const NoteSpot &spot, i32 count) {
  g->restartUntilErrorCount = count;
  // The counter is advanced before the note is built, because the note shows the number of the
  // current start. EndSequence resets the same LoopCount key after a failure.
  incrementIndex(kLoopCountKey, &g->restartLoopCount, count);
  if (count == -1)
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Restart (forever) until error. Restart count: %d",
                                g->restartLoopCount);
  else
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Restart until error or count = %d. Restart count: %d", count,
                                g->restartLoopCount);
  ShowScratchNote(spot, kUntilErrorNote);
}

void ReadRestartUntilCount(const NoteSpot &spot, i32 count) {
  g->restartUntilCount = count;
  g->automatedTestMode = kModeAutoReboot;
  // With -1 the run count is left as it is, so this key sets no last run for IsLastRun to find.
  // The endless case is then picked up by the restartUntilCount test in DoDebugRestartShutdown.
  if (count != -1) g->automatedRunCount = count;
  incrementIndex(kLoopCountKey, &g->automatedRunIndex, g->automatedRunCount);
  // incrementIndex does not save while the gateway is running, so this call is what writes the
  // advanced counter to the list in that case.
  SaveDefaultPrefs();
  if (count == -1)
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Restart (forever). Restart count: %d", g->automatedRunIndex);
  else
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Restart until count = %d. Restart count: %d", count,
                                g->automatedRunIndex);
  ShowScratchNote(spot, kUntilCountNote);
}

void ReadShutdownUntilError(const NoteSpot &spot, i32 seconds) {
  g->shutdownSeconds = seconds;
  // There is no run limit here, so the counter serves for display and rises until EndSequence
  // resets it.
  incrementIndex(kLoopCountKey, &g->restartLoopCount, kNoWrap);
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                              "Shutdown until error (%d seconds shutdown).  Restart count: %d",
                              seconds, g->restartLoopCount);
  ShowScratchNote(spot, kShutdownNote);
}

// "<count>,<seconds>", both at least 1. 0 when the text is not of that form.
u8 ParseColdStartTimes(const char *text, i32 *count, i32 *seconds) {
  i64 runs = gCoreFunction->StringToInteger(text);
  const char *comma = gCoreFunction->FindString(text, ",");
  if (!comma) return 0;
  i64 pause = gCoreFunction->StringToInteger(comma + 1);
  if (runs < 1 || runs > 0x7FFFFFFF || pause < 1 || pause > 0x7FFFFFFF) return 0;
  *count = i32(runs);
  *seconds = i32(pause);
  return 1;
}

void ReadColdStartTimes(const NoteSpot &spot, const char *text) {
  i32 count = 0;
  i32 seconds = 0;
  if (!ParseColdStartTimes(text, &count, &seconds)) {
    // The text is at most 255 characters plus its terminator, and the two extra bytes hold the
    // quotation marks.
    char quoted[kColdStartTextSize + 2];
    gCoreFunction->FormatString(quoted, sizeof quoted, "\"%s\"", text);
    ShowIgnoredKey(spot, kColdStartTimesKey, quoted,
                   "it must be <count>,<seconds>, both 1 or more");
    return;
  }
  // automatedTestMode stays at kModeNone on this path, so the suites are not read and the global
  // overrides stay in force. The non-zero run count alone drives the end of the run: "5,60" gives
  // indices 0 to 4, with a 60-second power-off after each of the first four and the closing dialog
  // after index 4.
  g->automatedRunCount = count;
  g->shutdownSeconds = seconds;
  incrementIndex(kColdStartIndexKey, &g->automatedRunIndex, count);
  SaveDefaultPrefs();
  gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                              "Shutdown %d times (%d seconds shutdown).  Restart count: %d",
                              g->automatedRunCount, g->shutdownSeconds, g->automatedRunIndex);
  ShowScratchNote(spot, kColdStartNote);
}

void ShowIgnoredNumber(const NoteSpot &spot, const char *key, i32 value, const char *rule) {
  // The longest value, -2147483648, takes 11 characters and a terminator.
  char number[16];
  gCoreFunction->FormatString(number, sizeof number, "%d", value);
  ShowIgnoredKey(spot, key, number, rule);
}

// The first automation key that is set, in the fixed order.
void ReadAutomationKeys(const NoteSpot &spot) {
  PlistNode *dict = g->prefsDict;
  constexpr char kAtLeastOneSecond[] = "a power-off lasts 1 second or more";
  i32 number = 0;
  char text[kColdStartTextSize];
  if (NumberSet(dict, kRestartUntilErrorKey, &number)) {
    ReadRestartUntilError(spot, number);
  } else if (NumberSet(dict, kRestartUntilCountKey, &number)) {
    if (number < -1)
      ShowIgnoredNumber(spot, kRestartUntilCountKey, number, "it must be -1 or more");
    else
      ReadRestartUntilCount(spot, number);
  } else if (NumberSet(dict, kShutdownUntilErrorKey, &number)) {
    if (number < 1)
      ShowIgnoredNumber(spot, kShutdownUntilErrorKey, number, kAtLeastOneSecond);
    else
      ReadShutdownUntilError(spot, number);
  } else if (BooleanSet(dict, kRestartKey)) {
    // This flag and the one below are tested last at the end of a run, after the counted and
    // until-error sequences.
    g->gatewayRestartRequested = 1;
  } else if (BooleanSet(dict, kShutdownKey)) {
    g->gatewayShutdownRequested = 1;
  } else if (BooleanSet(dict, kAutoRebootKey)) {
    gCoreFunction->DebugPrint("Found auto-test-reboot: %d\n", 1);
    g->automatedTestMode = kModeAutoReboot;
  } else if (BooleanSet(dict, kManualRebootKey)) {
    g->automatedTestMode = kModeManualReboot;
  } else if (NumberSet(dict, kAutoColdStartKey, &number)) {
    if (number < 1) {
      ShowIgnoredNumber(spot, kAutoColdStartKey, number, kAtLeastOneSecond);
    } else {
      g->shutdownSeconds = number;
      g->automatedTestMode = kModeColdStart;
    }
  } else if (GetKeyValue_String(dict, kColdStartTimesKey, text, sizeof text) && text[0]) {
    ReadColdStartTimes(spot, text);
  }
}

void ReadSuites(const NoteSpot &spot, PlistNode *suites) {
  u32 count = GetArrayCount(suites);
  gCoreFunction->DebugPrint("Found array %d, \n", count);
  if (count > kOverrideSuiteCapacity) {
    gCoreFunction->DebugPrint("%s holds %u suites; only the first %u are kept\n", kSuitesKey, count,
                              kOverrideSuiteCapacity);
    // The cut comes before the count is used for anything else, so the index, the run count and
    // the table loop all stay inside suiteOverrides.
    count = kOverrideSuiteCapacity;
  }
  g->overrideSuiteCount = count;
  // A cold-start sequence makes one run for each suite, so its length comes from the array and not
  // from a key of its own.
  if (g->automatedTestMode == kModeColdStart) g->automatedRunCount = i32(count);
  if (count == 0) {
    // With no suites there is nothing to step through. Going back to kModeNone also makes
    // ActiveOverrides return the global table again.
    g->automatedTestMode = kModeNone;
    return;
  }
  incrementIndex(kSuiteIndexKey, &g->automatedTestingIndex, i32(count));
  for (u32 i = 0; i < count; ++i) {
    PlistNode *suite = nullptr;
    OverrideTable *table = &g->suiteOverrides[i];
    // Cleared before the type check, so an array item that is not a dictionary leaves an empty
    // table. The items after it keep their positions, which the stored index depends on.
    table->count = 0;
    // Every suite is loaded, but the log flag is set just for the one at the current index, so the
    // test log shows the overrides that apply to this run.
    if (GetArray_Dict(suites, i, &suite) && suite->type == kPlistDict)
      FillInOverridesDictionary(table, suite, i32(i) == g->automatedTestingIndex);
  }
  if (!(IsRunningGateway() && !g->prefsRoot)) SaveDefaultPrefs();

  if (g->automatedTestMode == kModeAutoReboot) {
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Auto test reboot %d times.  Restart count: %d", count,
                                g->automatedTestingIndex);
    ShowScratchNote(spot, kSuiteNote);
  } else if (g->automatedTestMode == kModeManualReboot) {
    gCoreFunction->FormatString(g->scratchText, sizeof g->scratchText,
                                "Manual test reboot %d times.  Restart count: %d", count,
                                g->automatedTestingIndex);
    ShowScratchNote(spot, kSuiteNote);
  } else {
    gCoreFunction->FormatString(
        g->scratchText, sizeof g->scratchText,
        "Auto test Shutdown %d times (%d seconds shutdown).  Restart count: %d",
        g->automatedRunCount, g->shutdownSeconds, g->automatedTestingIndex);
    ShowScratchNote(spot, kColdStartNote);
  }
}

void ReadGlobalOverrides() {
  PlistNode *overrides = nullptr;
  if (!GetKeyValue_Dict(g->prefsDict, "Override", &overrides) &&
      !GetKeyValue_Dict(g->prefsDict, "Overrides", &overrides))
    return;
  // The pairs are logged when no automation mode is on, since that is when look-ups use this
  // table; in the other modes it is filled silently.
  FillInOverridesDictionary(&g->globalOverrides, overrides, g->automatedTestMode == kModeNone);
}

// The dictionary of a read tree: a document's first child, or a bare
// dictionary root; null for any other shape.
PlistNode *PreferencesDictionaryOf(PlistNode *root) {
  // root must not be null; InitPreferences deals with a failed parse before it calls this.
  if (root->type == kPlistDict) return root;
  if (root->type == kPlistDocument && root->firstChild && root->firstChild->type == kPlistDict)
    return root->firstChild;
  return nullptr;
}

// The table look-ups use; null when an automation mode has no suite at the
// current index.
const OverrideTable *ActiveOverrides() {
  if (g->automatedTestMode == kModeNone) return &g->globalOverrides;
  i32 index = g->automatedTestingIndex;
  // An automation mode can be on without any suite, for example GatewayRestartUntilCount alone.
  // Look-ups then find no override at all; they do not fall back to the global table.
  if (index < 0 || u32(index) >= g->overrideSuiteCount || u32(index) >= kOverrideSuiteCapacity)
    return nullptr;
  return &g->suiteOverrides[index];
}

void LogSerialOverride(const char *serial) {
  gCoreFunction->DebugPrint("Changing system serial # to [%s]\n", serial);
  OutputStandardLogData("DATA", "OVERRIDE", kNoIndex, "", "System Serial Num Change",
                        "Unit_SerialNumber", serial);
}

// Opening with "w" empties an existing list, so the caller has its text ready first. A known path
// is the one place tried. Otherwise the form that opens stays in sPathName, and later saves go to
// the same file.
File OpenPrefsForWriting() {
  if (sPathName[0]) return gCoreFunction->OpenFile(sPathName, "w");
  for (const char *form : kCreateForms) {
    gCoreFunction->FormatString(sPathName, sizeof sPathName, form, kPrefsFileName);
    if (File file = gCoreFunction->OpenFile(sPathName, "w")) return file;
  }
  return 0;
}

void RestartIntoTool() {
  // The boot file has to be set first, since the restart ends this run.
  SetToolBootFile();
  Pexa_Restart();
}

// Powers off with the wake-up alarm set shutdownSeconds after now.
void TimedPowerOff(u64 now) {
  u64 seconds = g->shutdownSeconds > 0 ? u64(g->shutdownSeconds) : 0;
  DateTime wake;
  memset(&wake, 0, sizeof wake);
  gCoreFunction->SecondsToDateTime(now + seconds, &wake);
  gCoreFunction->SetWakeupTime(1, &wake);
  Pexa_Shutdown();
}

// Stores -1 under LoopCount, so a later start that uses this key begins again at 0.
void EndSequence() {
  addIntToDict(g->prefsDict, kSequenceEnded, kLoopCountKey);
  SaveDefaultPrefs();
}

// With 3 suites the run at index 2 is the last. Either sequence reaching its end is enough, and a
// count of 0 marks a sequence that is not in use, so it is left out of the test.
u8 IsLastRun() {
  return (g->overrideSuiteCount != 0 &&
          g->automatedTestingIndex == i32(g->overrideSuiteCount) - 1) ||
         (g->automatedRunCount != 0 && g->automatedRunIndex == g->automatedRunCount - 1);
}

}  // namespace

// Finds and parses the list, then sets up automation and overrides from it. A status of 0 from
// Load_TDF_Path means found. When no list is found the defaults exist in memory only, and the
// first save creates the file. The function returns 0 on each path, so callers can't tell from it
// which list was used.
i32 InitPreferences(Control parent, i32 x, i32 y) {
  const NoteSpot spot = {parent, x, y};
  InitPlistData();
  sPathName[0] = 0;
  sLeaveFileAlone = 0;
  g->timeStampFormatFlag = 1;

  // The search: local first, then the bundle; the other tool's list only on
  // a network start.
  u32 size = 0;
  u8 narlList = 0;
  CopyToField(sPathName, "local");
  i32 status = Load_TDF_Path(&size, kPrefsFileName, sPathName);
  if (status != 0) {
    sPathName[0] = 0;
    status = Load_TDF_Path(&size, kPrefsFileName, sPathName);
  }
  if (status != 0 && gCoreFunction->IsNetworkBoot()) {
    CopyToField(sPathName, "root");
    status = Load_TDF_Path(&size, kNarlPrefsPath, sPathName);
    narlList = status == 0;
  }
  if (status != 0) {
    sPathName[0] = 0;
    CreateDefaultPrefDict();
    return 0;
  }
  // This comes before parsing because KeepBadCopy and SaveDefaultPrefs both work from sPathName:
  // after a network start the copy and the new list must go to the local volume.
  if (narlList)
    sLeaveFileAlone = 1;
  else
    MovePathOffBootServer();

  ExtractDictFromResponse_EFI(g->currentFileText, size, &g->prefsRoot);
  if (!g->prefsRoot) {
    if (narlList) {
      gCoreFunction->DebugPrint("Narl prefs at [%s] unreadable; using defaults\n", sPathName);
      CreateDefaultPrefDict();
      return 0;
    }
    // The copy has to be made before SaveDefaultPrefs replaces the file. If it fails, the defaults
    // are used in memory and the file is locked against writing, so the only text of the list is
    // not lost.
    const u8 kept = KeepBadCopy(g->currentFileText, size);
    CreateDefaultPrefDict();
    if (!kept) {
      gCoreFunction->DebugPrint("Prefs at [%s] unreadable and not copied; left as they are\n",
                                sPathName);
      sLeaveFileAlone = 1;
      return 0;
    }
    gCoreFunction->DebugPrint("Prefs at [%s] unreadable; replaced by the defaults\n", sPathName);
    SaveDefaultPrefs();
    return 0;
  }
  g->prefsDict = PreferencesDictionaryOf(g->prefsRoot);
  if (!g->prefsDict) {
    gCoreFunction->DebugPrint("Prefs at [%s] hold no dictionary; not read\n", sPathName);
    // The tree was readable but has an unexpected shape, so the run goes on without preferences
    // and later saves leave the file unchanged.
    sLeaveFileAlone = 1;
    return 0;
  }

  // The other tool's list can set serviceToolMode and nothing more: no counter is advanced and no
  // override is read from it.
  if (narlList) {
    ReadNarlList(spot);
    return 0;
  }
  gCoreFunction->DebugPrint("Found pref plist\n");
  ReadAutomationKeys(spot);
  PlistNode *suites = nullptr;
  // The order matters. The automation keys choose the mode that decides whether suites are read,
  // and an empty suite array can set the mode back to none, which ReadGlobalOverrides needs to
  // know before it decides on logging.
  if (g->automatedTestMode != kModeNone && GetKeyValue_Array(g->prefsDict, kSuitesKey, &suites))
    ReadSuites(spot, suites);
  ReadGlobalOverrides();
  return 0;
}

PlistNode *CreateDefaultPrefDict() {
  PlistNode *dict = create_dict_plist("");
  for (const DefaultEntry &entry : kDefaultEntries) {
    if (!dict) break;
    if (entry.isInteger)
      addIntToDict(dict, entry.value, entry.key);
    else
      addBoolToDict(dict, u8(entry.value), entry.key);
  }
  // Here the root and the dictionary are the same node, whereas a list read from a file may have a
  // document node above its dictionary. Without memory for the node both become null, and
  // SaveDefaultPrefs then has nothing to write.
  g->prefsRoot = dict;
  g->prefsDict = dict;
  return dict;
}

// Refills the table from the start, so pairs from an earlier call do not survive, and a null
// dictionary leaves it empty. Pairs are kept in list order.
void FillInOverridesDictionary(OverrideTable *table, PlistNode *dictionary, u8 log) {
  if (!table) return;
  table->count = 0;
  if (!dictionary) return;
  for (PlistNode *child = dictionary->firstChild; child; child = child->nextSibling) {
    const char *key = child->key ? child->key : "";
    const char *value = child->value ? child->value : "";
    u64 keyLength = gCoreFunction->StringLength(key);
    u64 valueLength = gCoreFunction->StringLength(value);
    // Lengths are checked before a slot is taken. Keys of up to 255 characters and values of up to
    // 263 fit with their terminators; a longer pair is left out whole, because a shortened key or
    // value would be a different override. A skipped pair does not use up one of the 20 places.
    if (keyLength >= kOverrideKeySize) {
      gCoreFunction->DebugPrint("Override skipped: its key has %lu characters, at most %u fit\n",
                                keyLength, kOverrideKeySize - 1);
      continue;
    }
    if (valueLength >= kOverrideValueSize) {
      gCoreFunction->DebugPrint(
          "Override [%s] skipped: its value has %lu characters, at most %u fit\n", key, valueLength,
          kOverrideValueSize - 1);
      continue;
    }
    if (table->count == kOverridePairCapacity) {
      gCoreFunction->DebugPrint("Override [%s] and those after it dropped: %u pairs are kept\n",
                                key, kOverridePairCapacity);
      break;
    }
    OverrideEntry *entry = &table->entries[table->count++];
    CopyToField(entry->key, key);
    CopyToField(entry->value, value);
  }
  if (!log) return;
  for (u32 i = 0; i < table->count; ++i) {
    const OverrideEntry *entry = &table->entries[i];
    OutputLogData_3Fields("DATA", "OVERRIDE", kNoIndex, "", "KeyValue", "Unit_KeyString",
                          entry->key, "Unit_ValueString", entry->value, "", "");
    gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer, "Override added = [%s] [%s]\n",
                                entry->key, entry->value);
    gCoreFunction->DebugPrint("%s\n", g->textBuffer);
  }
}

// Returns 1 when an override was found, and value may be null when that answer is all the caller
// wants. The first entry with the key wins. The serial number is handled apart: it goes straight
// into the global state.
u8 Pref_GetOverride_KeyValuePair(const char *key, char *value, u32 valueSize) {
  const OverrideTable *table = ActiveOverrides();
  if (!table || !key) return 0;
  // Limits the loops to the size of the entries array, whatever count the table holds.
  const u32 count = table->count < kOverridePairCapacity ? table->count : kOverridePairCapacity;
  if (gCoreFunction->CompareStrings(key, kSerialNumberKey) == 0) {
    for (u32 i = 0; i < count; ++i) {
      if (gCoreFunction->CompareStrings(table->entries[i].key, kSerialNumberKey) != 0) continue;
      CopyToField(g->systemSerialNumber, table->entries[i].value);
      LogSerialOverride(g->systemSerialNumber);
    }
    // The serial number has already been applied to systemSerialNumber, so the answer is 0 and the
    // caller's buffer is left untouched. If the key occurs more than once, the last value stays.
    return 0;
  }
  for (u32 i = 0; i < count; ++i) {
    if (gCoreFunction->CompareStrings(table->entries[i].key, key) != 0) continue;
    if (value && valueSize) CopyToField(value, valueSize, table->entries[i].value);
    return 1;
  }
  return 0;
}

// Called for its effect on systemSerialNumber. The look-up returns 0 for this key even when it
// applied an override, so the result does not tell whether the number changed.
u8 Pref_GetOverride_GlobalsPairs() {
  char value[kOverrideValueSize];
  return Pref_GetOverride_KeyValuePair(kSerialNumberKey, value, sizeof value);
}

// Sets *index for this start and stores the value from which the next start will count. With a
// count of 3 and no stored value the starts get 0, 1 and 2 while 0, 1 and -1 are stored; the
// fourth start reads -1 and gets 0 again. When the key is missing, *index keeps the value the
// caller gave it.
void incrementIndexWrap(const char *key, i32 *index, i32 count, i32 wrapValue) {
  i32 stored = 0;
  i32 toStore = 0;
  if (GetKeyValue_int(g->prefsDict, key, &stored)) {
    *index = stored + 1;
    toStore = *index;
  }
  // A stored index can be out of step with the list, for instance after suites were removed: a
  // stored 7 with 3 suites gives 8, which is outside 0 to 2, so the sequence starts again at 0.
  if (count > 0 && (*index < 0 || *index > count - 1)) {
    gCoreFunction->DebugPrint("[%s] %d is outside 0 to %d; starting again at 0\n", key, *index,
                              count - 1);
    *index = 0;
    toStore = 0;
  }
  // Tested after the range check so that a restarted index is covered too: with a count of 1 the
  // index is 0, which is also the last, and the wrap value is stored on each start.
  if (count != -1 && *index == count - 1) toStore = wrapValue;
  gCoreFunction->DebugPrint("Updating [%s] with value %d\n", key, toStore);
  addIntToDict(g->prefsDict, toStore, key);
  // Saved before the run, so a crash or power loss during the tests does not repeat the same
  // index. While the gateway is running, saving is left to the callers.
  if (!IsRunningGateway()) SaveDefaultPrefs();
}

void incrementIndex(const char *key, i32 *index, i32 count) {
  incrementIndexWrap(key, index, count, kIndexWrapped);
}

// Returns 0 when a save was tried and failed, and 1 both for a written list and for cases where
// nothing is to be written. A result of 1 is therefore no proof that the file changed.
i32 SaveDefaultPrefs() {
  gCoreFunction->DebugPrint("Path = [%s]\n", sPathName);
  if (sLeaveFileAlone) {
    gCoreFunction->DebugPrint("Prefs not saved: [%s] is left as it is\n", sPathName);
    return 1;
  }
  // While the gateway is running no new list is created: without a known path the save is passed
  // over.
  if (IsRunningGateway() && (!g->prefsRoot || !sPathName[0])) return 1;
  if (!g->prefsRoot) return 1;

  u32 length = 0;
  // The text is built before the file is opened, because opening empties it; if memory runs out
  // here, the old list is still whole.
  char *text = buildPListStr(g->prefsRoot, &length);
  if (!text) {
    gCoreFunction->DebugPrint("Prefs not saved: no memory for their text\n");
    return 0;
  }
  File file = OpenPrefsForWriting();
  u8 written = 0;
  if (file) {
    written = gCoreFunction->WriteFile(text, length, 1, file) == 1;
    gCoreFunction->CloseFile(file);
  }
  // The text belongs to this function and is released whether or not the file could be opened or
  // written.
  gCoreFunction->FreeMemory(text);
  if (!written) {
    WriteStringToLog(kCreateFailedText);
    return 0;
  }
  return 1;
}

// Called when a run is over to choose between restart, timed power-off, plain shutdown and
// stopping. The tests go from the most specific state to the plainest and each one that applies
// returns, so moving one changes which sequence wins.
void DoDebugRestartShutdown() {
  const u64 now = gCoreFunction->GetCurrentTime();
  // After a failure this mode does not restart, so the machine stays up with the result.
  if (g->serviceToolMode && !g->failureSeen) {
    RestartIntoTool();
    return;
  }
  if (g->overrideSuiteCount != 0 || g->automatedRunCount != 0) {
    if (IsLastRun()) {
      CreateDialogWindow(kDialogOK, kDoneTestingText, "Done Testing", nullptr, nullptr, nullptr);
      return;
    }
    // A manual sequence matches neither branch and returns without action, leaving the restart to
    // the operator.
    if (g->automatedTestMode == kModeAutoReboot) {
      RestartIntoTool();
    } else if (g->automatedRunCount != 0 || g->automatedTestMode == kModeColdStart) {
      SetToolBootFile();
      TimedPowerOff(now);
    }
    return;
  }
  // A positive GatewayRestartUntilCount also sets automatedRunCount and is dealt with above, so
  // the value that arrives here is -1, the endless restart.
  if (g->restartUntilCount != 0) {
    if (g->restartUntilCount == -1) RestartIntoTool();
    return;
  }
  if (g->restartUntilErrorCount != 0) {
    if (!g->failureSeen)
      RestartIntoTool();
    else
      EndSequence();
    return;
  }
  if (g->shutdownSeconds != 0) {
    if (g->failureSeen) {
      EndSequence();
      return;
    }
    gCoreFunction->DebugPrint("No error detected; will shutdown for %d seconds\n",
                              g->shutdownSeconds);
    // After a network start the boot setting is left alone, and just the wake-up alarm and the
    // power-off follow.
    if (!gCoreFunction->IsNetworkBoot()) {
      SetToolBootFile();
      gCoreFunction->DebugPrint("Setting boot path (non-netbooted)\n");
    }
    TimedPowerOff(now);
    return;
  }
  if (g->gatewayRestartRequested) {
    RestartIntoTool();
    return;
  }
  // Sets neither a boot file nor a wake-up time, unlike the timed power-off.
  if (g->gatewayShutdownRequested) Pexa_Shutdown();
}
