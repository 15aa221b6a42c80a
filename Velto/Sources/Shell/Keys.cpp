// Keys, chords and control clicks. The restart and shutdown keys act at any
// time; the module pictures take keys and clicks only once the run is done
// and while the language picker is closed. A dialog waits only while
// dialogAnswer is -1.
#include "Keys.h"

#include "Colours.h"
#include "DataLines.h"
#include "DataLog.h"
#include "Dialogs.h"
#include "ModelRules.h"
#include "ShellModelTables.h"
#include "SystemControl.h"
#include "TdfRecords.h"
#include "TestLog.h"
#include "VerboseMode.h"

// Turns host key presses and control clicks into actions. DoKeyDownEvent reads the held keys,
// reduces a chord to one key code and hands it to Do_NotTesting, which offers it in turn to the
// language picker, the early hardware info window, the module pictures and a waiting dialog; the
// first taker ends the walk. DoControlEvent does the same for clicks, in an order of its own. The
// handlers share their state through g: openModuleNumber holds the open picture's index + 1, or 0
// for none, and languageMenuOpen shuts the module pictures off. While gNO_SHUTDOWN is set, Shift-S
// and the shutdown picture button do not shut down.
u8 gNO_SHUTDOWN;

namespace {

constexpr i32 kGetKeysTries = 4;
// Size of the key buffer in DoKeyDownEvent; a larger count from the host is cut to it before the
// keys are walked.
constexpr u32 kMaxHeldKeys = 8;
constexpr u32 kPictureButtonPressMs = 250;

// The memory warning flags of the 'c' and 's' chords, in the firmware namespace.
constexpr char kDimmErrorVariable[] = "dimm-error-illumination-enable";
constexpr char kWarningPromotionVariable[] = "warning-promotion-enable";
constexpr u32 kFirmwareVariableAttributes = 7;
constexpr u32 kBoardsWithMemoryWarningChordsCount =
    sizeof kBoardsWithMemoryWarningChords / sizeof kBoardsWithMemoryWarningChords[0];

constexpr u64 kVerboseLineSize = 512;
constexpr u64 kConfigDebugTextSize = 512;

// Shift + a digit: the chord code is 19 - the digit's HID code ('1' -11, '0'
// -20), which stands for the picture numbers 11 to 20.
constexpr i32 kShiftedDigitBase = 19;
constexpr i32 kFirstShiftedPictureNumber = 11;

// The language picker: '1' to '9' and '0' choose languages 0 to 9, these
// letters 10 to 16; the highlight bar stands at (4, index * 27 + 4).
constexpr i32 kLanguages = i32(kLanguageCount);
constexpr i32 kLanguageLetters[] = {eKey_Z, eKey_X, eKey_C, eKey_V, eKey_B, eKey_N, eKey_M};
constexpr i32 kFirstLetterLanguage = 10;
constexpr i32 kHighlightX = 4;
constexpr i32 kHighlightStep = 27;
constexpr i32 kHighlightTop = 4;

bool DialogWaiting() { return g->dialogAnswer == kDialogWaiting; }

bool IsCommand(u8 key) { return key == eKey_LeftCommand || key == eKey_RightCommand; }
bool IsControl(u8 key) { return key == eKey_LeftControl || key == eKey_RightControl; }
bool IsShift(u8 key) { return key == eKey_LeftShift || key == eKey_RightShift; }
// The range ends at '0' because HID codes run '1' to '9' and then '0' (30 to 39). The parameter is
// signed and wide because chord codes such as -11 are tested here too.
bool IsDigit(i32 key) { return key >= eKey_1 && key <= eKey_0; }

// ---- Chords

void ClearMemoryWarningVariables() {
  // The chord reports nothing: a variable that is not there is already clear.
  (void)gCoreFunction->SetNvramVariable(kDimmErrorVariable, &g->firmwareVariableGuid,
                                        kFirmwareVariableAttributes, 0, nullptr);
  (void)gCoreFunction->SetNvramVariable(kWarningPromotionVariable, &g->firmwareVariableGuid,
                                        kFirmwareVariableAttributes, 0, nullptr);
}

// Writes the one-byte value 1 to both variables and logs each status. A failed write does not stop
// the shutdown.
void SetMemoryWarningVariablesAndShutDown() {
  const u8 on = 1;
  i32 status = gCoreFunction->SetNvramVariable(kDimmErrorVariable, &g->firmwareVariableGuid,
                                               kFirmwareVariableAttributes, sizeof on, &on);
  gCoreFunction->DebugPrint("Set dimm-error-illumination-enable; err = %x\n", u32(status));
  status = gCoreFunction->SetNvramVariable(kWarningPromotionVariable, &g->firmwareVariableGuid,
                                           kFirmwareVariableAttributes, sizeof on, &on);
  gCoreFunction->DebugPrint("Set warning-promotion-enable; err = %x\n", u32(status));
  // Closed before the shutdown call, since nothing after that call can be counted on to run.
  CloseDataCollectionManager();
  gCoreFunction->ShutDownSystem();
}

// Velto starts verbose (level 15), so here the chord switches verbose mode off.
void ToggleVerboseMode() {
  // Any level other than the quiet one counts as verbose, so the chord needs no flag of its own.
  if (g->debugLevel != kQuietDebugLevel) {
    WriteToTestLog(cRGB_DarkBlueColor, "Turning off verbose mode\n", 0, 0);
    TurnOffVerboseMode();
  } else {
    WriteToTestLog(cRGB_DarkBlueColor, "Turning on verbose mode\n", 0, 0);
    TurnOnVerboseMode();
    char line[kVerboseLineSize];
    // The parsing globals may not exist yet when the chord is pressed; the mask is then shown as
    // 0.
    const u32 runModeMask = gParsingGlobals ? gParsingGlobals->runModeMask : 0;
    gCoreFunction->FormatString(line, sizeof line, "Machine type = %s/%u\n", g->systemModel,
                                runModeMask);
    WriteTextStringToLog(line);
    gCoreFunction->FormatString(line, sizeof line, "Override file version = %s\n",
                                g->overrideVersion);
    WriteTextStringToLog(line);
  }
  (void)gCoreFunction->SetDebugLevel(g->debugLevel);
}

// B and Q become chord codes of their own. C, S and V act here and give back the plain key code,
// which goes on to Do_NotTesting like that of a single key. On boards outside the list, C and S
// have no effect here.
i32 CommandControlChord(i32 key) {
  const bool listed =
      BoardInList(kBoardsWithMemoryWarningChords, kBoardsWithMemoryWarningChordsCount);
  switch (key) {
    case eKey_B:
      return eKey_CommandControlB;
    case eKey_C:
      if (listed) ClearMemoryWarningVariables();
      return key;
    case eKey_Q:
      return eKey_CommandControlQ;
    case eKey_S:
      if (listed) SetMemoryWarningVariablesAndShutDown();
      return key;
    case eKey_V:
      ToggleVerboseMode();
      return key;
    default:
      return key;
  }
}

// Reached with Command or Control alone, so either modifier gives the same codes.
i32 CommandChord(i32 key) {
  switch (key) {
    case eKey_T:
      return eKey_CommandT;
    case eKey_Period:
      return eKey_CommandPeriod;
    case eKey_G:
      return eKey_CommandG;
    default:
      return key;
  }
}

// ---- Module pictures

u32 NavigationCount() {
  // Caps the stored count, so that the walks over moduleNavigation end at kModulePictureCount
  // whatever the count says.
  return g->moduleNavigationCount < u32(kModulePictureCount) ? g->moduleNavigationCount
                                                             : u32(kModulePictureCount);
}

// Several detail windows can be open at once, since '=' opens one beside another; the first in
// load order is the one that keys act on.
ModulePictureRecord *FirstOpenPicture() {
  for (u32 i = 0; i < NavigationCount(); ++i)
    if (g->moduleNavigation[i] && g->moduleNavigation[i]->detailOpen) return g->moduleNavigation[i];
  return nullptr;
}

// '1' to '9' and '0' give 1 to 10, the Shift digits 11 to 20; 0 for other keys.
i32 PictureNumberOfKey(i32 key) {
  if (IsDigit(key)) return key - eKey_1 + 1;
  // The Shift codes run downwards, so Shift-1 is the upper bound. For Shift-5, HID code 34, the
  // chord code is 19 - 34 = -15, and 11 + (-11) - (-15) gives picture 15.
  if (key <= eKey_Shift1 && key >= eKey_Shift0)
    return kFirstShiftedPictureNumber + eKey_Shift1 - key;
  return 0;
}

// The number-th picture in load order; past the last picture, or on an empty
// entry, the nearest picture before it. Null when there is none.
ModulePictureRecord *NumberedPicture(i32 number) {
  const i32 count = i32(NavigationCount());
  if (count == 0 || number < 1) return nullptr;
  // With 5 pictures, number 12 starts at index 4 and walks back over empty entries. Entry 0 is
  // returned unchecked, which is how null comes out when nothing is found.
  i32 i = number - 1 < count ? number - 1 : count - 1;
  while (i > 0 && !g->moduleNavigation[i]) --i;
  return g->moduleNavigation[i];
}

// Follows the links that SetupModuleArrowPointers laid.
ModulePictureRecord *ArrowNeighbour(const ModulePictureRecord *record, i32 key) {
  switch (key) {
    case eKey_Right:
      return record->rightNeighbour;
    case eKey_Down:
      return record->downNeighbour;
    case eKey_Up:
      return record->upNeighbour;
    case eKey_Left:
      return record->leftNeighbour;
    default:
      return nullptr;
  }
}

bool IsArrow(i32 key) {
  return key == eKey_Right || key == eKey_Down || key == eKey_Up || key == eKey_Left;
}

// ---- Language picker

// A picture the dialog could not make is 0 and is left alone.
void ShowLanguage(i32 index, bool shown) {
  // An index out of range is ignored, so SelectLanguage can hide the old language without checking
  // that one was set.
  if (index < 0 || index >= kLanguages) return;
  i32 (*const show)(Control) = shown ? gCoreFunction->ShowControl : gCoreFunction->HideControl;
  if (g->languageItems[index]) show(g->languageItems[index]);
  if (g->languageExtraItems[index]) show(g->languageExtraItems[index]);
}

// The old language is hidden before the new one is shown; the other way round, choosing the
// current language again would leave it hidden. The bar for index 3 goes to 3 * 27 + 4 = 85.
void SelectLanguage(i32 index) {
  ShowLanguage(g->languageIndex, false);
  g->languageIndex = index;
  ShowLanguage(index, true);
  g->languageHighlightY = index * kHighlightStep + kHighlightTop;
  if (g->languageHighlight)
    gCoreFunction->MoveControl(g->languageHighlight, kHighlightX, g->languageHighlightY);
}

// The next language with a picture in the direction of step (1 or -1),
// wrapping; when none has a picture the index stays.
void StepLanguage(i32 step) {
  i32 index = g->languageIndex >= 0 && g->languageIndex < kLanguages ? g->languageIndex : 0;
  // The last try comes back to the starting index, so a lone language with a picture is simply
  // selected again.
  for (i32 tries = 0; tries < kLanguages; ++tries) {
    // Adding kLanguages keeps the sum from going negative: a step of -1 from 0 gives kLanguages -
    // 1, not -1.
    index = (index + step + kLanguages) % kLanguages;
    if (g->languageItems[index]) {
      SelectLanguage(index);
      return;
    }
  }
}

// The language a key chooses, -1 for none.
i32 LanguageOfKey(i32 key) {
  // Counts from 0, unlike PictureNumberOfKey: '1' gives 0 and '0' gives 9.
  if (IsDigit(key)) return key - eKey_1;
  for (i32 i = 0; i < i32(sizeof kLanguageLetters / sizeof kLanguageLetters[0]); ++i)
    if (key == kLanguageLetters[i]) return kFirstLetterLanguage + i;
  return -1;
}

void CloseLanguagePicker() {
  if (g->consumedDialog) gCoreFunction->HideControl(g->consumedDialog);
  g->languageMenuOpen = 0;
  // Saved only if the choice differs from the one at opening, so stepping away and back writes
  // nothing.
  if (g->languageIndex != g->languageAtOpen) SaveLanguagePref(u32(g->languageIndex));
}

// True when the open picker took the key.
bool LanguagePickerTook(i32 key) {
  switch (key) {
    case eKey_Return:
      CloseLanguagePicker();
      return true;
    case eKey_Down:
    case eKey_Equals:
    case eKey_ShiftEquals:
      StepLanguage(1);
      return true;
    case eKey_Up:
    case eKey_Minus:
      StepLanguage(-1);
      return true;
    default:
      break;
  }
  const i32 language = LanguageOfKey(key);
  // A key that means nothing to the picker is left for the handlers after it in Do_NotTesting.
  if (language < 0) return false;
  // The key of the current language, or of one without a picture, changes nothing but still counts
  // as taken.
  if (language != g->languageIndex && g->languageItems[language]) SelectLanguage(language);
  return true;
}

// ---- Picture buttons

void PressPictureButton(Control up, Control pressed) {
  // Holds the pressed picture long enough to be seen. The normal picture is not brought back,
  // because both callers go on to shut down or restart.
  gCoreFunction->HideControl(up);
  gCoreFunction->ShowControl(pressed);
  gCoreFunction->Delay(kPictureButtonPressMs);
}

}  // namespace

// Moves the window to its stored place before showing it, so that it does not appear elsewhere
// first. The record must not be null.
void OpenDetailWindow(ModulePictureRecord *record) {
  record->detailOpen = 1;
  g->openModuleNumber = record->pictureIndex + 1;
  gCoreFunction->MoveControl(record->detailWindow, record->detailWindowX, record->detailWindowY);
  gCoreFunction->ShowControl(record->detailWindow);
}

// Leaves openModuleNumber alone: DoModulePressed closes the previous window after opening the new
// one, and a reset here would wipe the new number. Callers that leave no window open set it to 0
// themselves.
void CloseDetailWindow(ModulePictureRecord *record) {
  record->detailOpen = 0;
  gCoreFunction->HideControl(record->detailWindow);
}

// ---- Keys

void DoKeyDownEvent(HostMessage *, i32 *handled, i32 *result) {
  u8 keys[kMaxHeldKeys] = {};
  u32 count = 0;
  i32 status = -1;
  for (i32 tries = 0; tries < kGetKeysTries; ++tries) {
    // Reset on each try, so that a failed read cannot leave the count of an earlier one.
    count = 0;
    status = gCoreFunction->GetKeys(keys, &count);
    if (status == 0 && count > 0) break;
  }
  // Without a key nothing is done, and handled and result stay as the caller set them.
  if (status != 0 || count == 0) return;
  if (count > kMaxHeldKeys) count = kMaxHeldKeys;
  i32 key = keys[0];
  if (count == 1) {
    HandleOneKey(key);
#if !TOOL_PEXA
    // In Pexa a single 's' does not shut down.
    if (key == eKey_S) Pexa_Shutdown();
#endif
  } else {
    // Replaces key with the chord's code, so Do_NotTesting sees one code whether one key or
    // several were held.
    HandleMultipleKeys(keys, i32(count), &key);
  }
  Do_NotTesting(key, handled, result);
}

// Stops at the first check that claims the key. Only R and N do something; the others just
// recognise their key. The key itself is not used up: DoKeyDownEvent still passes it to
// Do_NotTesting.
i32 HandleOneKey(i32 key) {
  u8 (*const checks[])(i32) = {CheckForKey_E, CheckForKey_A, CheckForKey_R, CheckForKey_Y,
                               CheckForKey_N, CheckForKey_T, CheckForKey_C};
  for (u8 (*check)(i32) : checks)
    if (check(key)) break;
  return 0;
}

u8 CheckForKey_E(i32 key) { return key == eKey_E; }
u8 CheckForKey_A(i32 key) { return key == eKey_A; }
u8 CheckForKey_Y(i32 key) { return key == eKey_Y; }
u8 CheckForKey_T(i32 key) { return key == eKey_T; }
u8 CheckForKey_C(i32 key) { return key == eKey_C; }

u8 CheckForKey_R(i32 key) {
  if (key != eKey_R) return 0;
  // Must come before the restart, as nothing after that can be counted on to run.
  SetToolBootFile();
  Pexa_Restart();
  return 1;
}

u8 CheckForKey_N(i32 key) {
  // N is also a picker letter, for language 15, so it must not restart while the picker is open.
  if (key != eKey_N || g->languageMenuOpen) return 0;
  Pexa_Restart();
  return 1;
}

// The last key is the chord's key, and those before it are searched for Command and Control in any
// order. Shift counts only as the first key and only without those two. A combination that matches
// nothing gives the last key as it is.
i32 HandleMultipleKeys(const u8 *keys, i32 count, i32 *key) {
  if (!keys || !key || count < 1) return 0;
  const i32 last = keys[count - 1];
  bool command = false;
  bool control = false;
  for (i32 i = 0; i < count - 1; ++i) {
    command = command || IsCommand(keys[i]);
    control = control || IsControl(keys[i]);
  }
  *key = last;
  if (command && control) {
    *key = CommandControlChord(last);
  } else if (command || control) {
    *key = CommandChord(last);
  } else if (count > 1 && IsShift(keys[0])) {
    if (keys[1] == eKey_S)
      *key = eKey_ShiftS;
    else if (keys[1] == eKey_Equals)
      *key = eKey_ShiftEquals;
    else if (keys[1] == eKey_R)
      *key = eKey_ShiftR;
    else if (IsDigit(last))
      *key = kShiftedDigitBase - last;
  }
  return 0;
}

i32 Do_NotTesting(i32 key, i32 *, i32 *) {
  const bool dialogWaiting = DialogWaiting();
  // The open picker is asked first, so that '=' steps the language; Return
  // still answers a waiting dialog before it closes the picker.
  if (g->languageMenuOpen && !(key == eKey_Return && dialogWaiting) && LanguagePickerTook(key))
    return 0;
  // Key and click share this call: here the control is 0, in DoControlEvent the key is 0.
  if (DoEarlyHWInfoWindow(key, 0)) return 1;
  if (key == eKey_ShiftS) {
    // Shift-S goes no further whether or not it shuts down: a waiting dialog, gNO_SHUTDOWN or a
    // disabled shutdown button each turn it into a key without effect.
    if (!dialogWaiting && !gNO_SHUTDOWN && gCoreFunction->IsControlEnabled(g->shutdownButton)) {
      EjectMedia();
      Pexa_Shutdown();
    }
    return 0;
  }
  // Asked before the dialog, so once the run is done Return first closes an open detail window,
  // and a second Return answers the dialog.
  if (ModuleOKReturnPressed(key)) return 0;
  if (dialogWaiting && key == eKey_Return) AnswerDialog(1);
  return 0;
}

// ---- Clicks

void DoControlEvent(HostMessage *message, i32 *, i32 *) {
  const Control control = message ? message->parameter : 0;
  if (!control) return;
  if (DoEarlyHWInfoWindow(0, control)) return;
  // A waiting dialog swallows every click that gets this far, so the pictures and buttons behind
  // it cannot act.
  if (DialogWaiting()) {
    for (Control button : g->dialogButtons)
      if (button == control) HandleDialogButtonPushed(control);
    return;
  }
  if (ModulePressed(control)) return;
  if (g->languageMenuOpen &&
      (control == g->consumedDialogOkButton || control == g->consumedDialogOkButtonPressed)) {
    CloseLanguagePicker();
    return;
  }
  // A button that was not made has handle 0 and cannot match, because control is known to be
  // nonzero here.
  if (control == g->shutdownPictureButton && !gNO_SHUTDOWN) {
    PressPictureButton(g->shutdownPictureButton, g->shutdownPictureButtonPressed);
    Pexa_Shutdown();
    return;
  }
  if (control == g->restartPictureButton) {
    gCoreFunction->DebugPrint("Restart pressed\n");
    PressPictureButton(g->restartPictureButton, g->restartPictureButtonPressed);
    Pexa_Restart();
  }
}

// ---- Module pictures

u8 ModulePressed(Control control) {
  if (!g->runDone || g->languageMenuOpen) return 0;
  return DoModulePressed(control);
}

u8 DoModulePressed(Control control) {
  if (!control) return 0;
  // Read before OpenDetailWindow overwrites the number; with no window open it is -1 and the range
  // check below skips the close.
  const i32 previous = g->openModuleNumber - 1;
  for (u32 i = 0; i < NavigationCount(); ++i) {
    ModulePictureRecord *record = g->moduleNavigation[i];
    if (!record) continue;
    if (record->picture == control) {
      OpenDetailWindow(record);
      // previous is an index into modulePictures, not a place in load order. Clicking the picture
      // whose window is already open must not close it again.
      if (previous >= 0 && previous < kModulePictureCount && previous != record->pictureIndex)
        CloseDetailWindow(&g->modulePictures[previous]);
      return 1;
    }
    // The close controls count only while their own window is open.
    if (record->detailOpen &&
        (record->closeButton == control || record->closeButtonRing == control)) {
      CloseDetailWindow(record);
      g->openModuleNumber = 0;
      return 1;
    }
  }
  return 0;
}

u8 ModuleOKReturnPressed(i32 key) {
  if (!g->runDone || g->languageMenuOpen) return 0;
  const i32 number = PictureNumberOfKey(key);
  ModulePictureRecord *open = FirstOpenPicture();
  // Closes the open window first, then moves on by number or arrow. The key counts as taken even
  // when there is no target, which leaves no window open.
  if (open && (key == eKey_Return || IsArrow(key) || number)) {
    CloseDetailWindow(open);
    g->openModuleNumber = 0;
    if (key == eKey_Return) return 1;
    ModulePictureRecord *target = number ? NumberedPicture(number) : ArrowNeighbour(open, key);
    if (target) OpenDetailWindow(target);
    return 1;
  }
  if (number) {
    ModulePictureRecord *target = NumberedPicture(number);
    if (!target) return 0;
    OpenDetailWindow(target);
    return 1;
  }
  if (key == eKey_Equals) {
    // Another open detail window stays open beside this one.
    ModulePictureRecord *specifications = &g->modulePictures[ePict_HWSpecificationWindow];
    // Without a specification window the key is not taken, and Do_NotTesting carries on with it.
    if (!specifications->detailWindow) return 0;
    OpenDetailWindow(specifications);
    return 1;
  }
  return 0;
}

// Call once per picture, in grid order row by row. Each call appends the picture and relinks the
// whole list, because a new last entry changes the wrap-around links of earlier ones. Pictures
// beyond kModulePictureCount are ignored.
void SetupModuleArrowPointers(ModulePictureRecord *picture, i32 columns) {
  if (!picture || g->moduleArrowCount >= u32(kModulePictureCount)) return;
  g->moduleArrowList[g->moduleArrowCount++] = picture;
  const i32 n = i32(g->moduleArrowCount);
  // A lone picture gets no links yet; the next call lays them for both.
  if (n == 1) return;
  if (columns < 1) columns = 1;
  // The last row's index, and how many places of it are filled (0: all).
  const i32 lastRow = n / columns - (n % columns == 0 ? 1 : 0);
  const i32 missing = n % columns;
  ModulePictureRecord **list = g->moduleArrowList;
  for (i32 i = 0; i < n; ++i) {
    ModulePictureRecord *record = list[i];
    // Left and right run through the whole list rather than within a row: with 7 pictures, left of
    // 0 is 6 and right of 6 is 0.
    record->leftNeighbour = list[i == 0 ? n - 1 : i - 1];
    record->rightNeighbour = list[i == n - 1 ? 0 : i + 1];
    const i32 column = i % columns;
    // The picture's column has no place in the last row.
    const bool shortColumn = missing != 0 && column >= missing;
    // The picture stands alone in its column, so up and down would lead back to itself; they
    // follow the right and left links instead.
    if (lastRow == 0 || (shortColumn && lastRow == 1)) {
      record->downNeighbour = record->leftNeighbour;
      record->upNeighbour = record->rightNeighbour;
      continue;
    }
    // Past the bottom, down wraps to the top of the same column: with 7 pictures in 3 columns, 5
    // leads to 2.
    record->downNeighbour = i + columns < n ? list[i + columns] : list[column];
    // From the top row, up wraps to the column's lowest filled place. With 7 pictures in 3 columns
    // lastRow is 2: 0 leads to 0 + 2 * 3 = 6, while column 2 is short, so 2 leads to 2 + 1 * 3 =
    // 5.
    if (i - columns >= 0)
      record->upNeighbour = list[i - columns];
    else
      record->upNeighbour = list[column + (shortColumn ? lastRow - 1 : lastRow) * columns];
  }
}

// Claims no control; clicks on the close controls are handled in DoModulePressed.
u8 ModuleOKPressed(Control) { return 0; }

void ShowConfigDebugText() {
  const ParsingGlobals *p = gParsingGlobals;
  if (!p || !p->configDebugControl) return;
  const i32 selected = p->selectedConfig;
  // The index is used in both the file name and the machine name tables, so it is checked against
  // both counts.
  if (selected < 0 || selected >= i32(p->configCount) || selected >= i32(kMachineNameCount)) return;
  char text[kConfigDebugTextSize];
  gCoreFunction->FormatString(text, sizeof text, "%s [%s]", p->configFileNames[selected],
                              p->machineNames[selected]);
  gCoreFunction->SetControlText(p->configDebugControl, text);
}
