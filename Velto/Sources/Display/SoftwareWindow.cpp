// The software panel of the right-hand column, under the hardware and
// firmware panels, and the Software Specifications window it opens: the
// clock and audio rows, the number of bootable volumes and one column per
// bootable volume. Both are built once, after the software inventory; their
// contents are never refreshed.
//
// The panel's bitmap carries its labels and is asked for at the height it is
// drawn, so its labels stay beside the values written at configValueX. A
// window too wide for the screen puts its columns into a scroll area whose
// rows are laid out again from the area's own top, so each value keeps the
// offset of its label in the window. No control is made without its parent:
// with none it would land on the main screen.
#include "SoftwareWindow.h"

#include "Colours.h"
#include "DefaultButton.h"
#include "ModulePictures.h"
#include "SystemControl.h"
#include "TextFields.h"
#include "UnitHelpers.h"
#include "Volumes.h"

namespace {

constexpr char kResources[] = "Velto.dmod\\Contents\\Resources";
constexpr u32 kWindowFlags = 0x80000000;
constexpr u32 kScrollFlags = 0x40000000;

// ---- The panel
constexpr char kOnePartitionPanel[] = "SWOnePartitionNoBrumble.bmp";
constexpr char kMultiPartitionPanel[] = "SWMultiPartition.bmp";
constexpr char kReelixHdPanel[] = "SWOnePartitionReelixHD.bmp";
constexpr i32 kPanelValueX = 310;
constexpr i32 kPanelBelowConfig = 22;
constexpr i32 kPanelWidth = 609;
constexpr i32 kPanelHeight = 133;          // the one- and multi-partition bitmaps
constexpr i32 kReelixHdPanelHeight = 152;  // one more line of labels
constexpr i32 kPanelLineY = 55;
constexpr i32 kPanelLineStep = 21;
constexpr i32 kOsValueWidth = 400;
constexpr i32 kServerOsValueWidth = 450;
constexpr i32 kBackupValueX = 1;  // from configValueX
constexpr i32 kBackupValueDown = 1;
constexpr i32 kBackupValueWidth = 200;
constexpr i32 kPanelValueHeight = 20;
constexpr i32 kStatusIconX = 10;
constexpr i32 kErrorIconY = 25;
constexpr i32 kWarningIconY = 26;
constexpr i32 kIconSize = 18;
// The not-found mark stands a little right of the values, and a little
// lower on the backup line.
constexpr char kNotFoundMark[] = "NotFoundCorsten.bmp";
constexpr i32 kNotFoundMarkX = 3;  // from configValueX
constexpr i32 kNotFoundBackupDown = 3;
constexpr i32 kNotFoundMarkWidth = 81;
constexpr i32 kNotFoundMarkHeight = 21;

// ---- The window
constexpr i32 kWindowHeight = 550;
constexpr i32 kTooWideWindowHeight = 582;  // room for the scroll bar
constexpr i32 kButtonFromRight = 98;
constexpr i32 kButtonFromBottom = 44;
constexpr i32 kButtonWidth = 82;
constexpr i32 kButtonHeight = 28;
constexpr u32 kWindowFailurePauseMs = 10000;

constexpr i32 kLabelX = 16;
constexpr i32 kValueX = 330;
constexpr i32 kFirstRowY = 16;
constexpr i32 kRowHeight = 20;
constexpr i32 kClockRowStep = 25;
constexpr i32 kAudioRowStep = 40;
constexpr i32 kCountRowStep = 45;
// Room for the count after its 39-character label.
constexpr i32 kVolumeCountWidth = 500;
constexpr char kCompoundText[] = "Duplexa.  Only OS version information available from Velto.";
constexpr i32 kCompoundTextWidth = 500;
constexpr i32 kCompoundTextHeight = 200;

// The table: its rows from the name row down.
constexpr i32 kNameRowHeight = 20;
constexpr i32 kCappedNameRowHeight = 48;  // a name in a scroll box
constexpr i32 kOsBelowName = 10;
constexpr i32 kBackupBelowOs = 40;
constexpr i32 kTooOldBackupDown = 20;  // room for the expectation line
constexpr i32 kAppRowStep = 30;
constexpr i32 kFreeBelowLastApp = 50;
constexpr i32 kFreeBelowBackup = 30;
constexpr i32 kAppRowCount = 7;

constexpr i32 kColumnsX = 230;
constexpr i32 kColumnGap = 20;
constexpr i32 kScrollAreaAbove = 2;
constexpr i32 kScrollAreaWidthLess = 246;
constexpr i32 kScrollAreaHeightLess = 60;
constexpr i32 kScrollInset = 4;  // first column and name row inside the area
constexpr i32 kNameViewX = 2;
constexpr i32 kNameViewY = 4;
constexpr i32 kNameViewWidthLess = 20;
constexpr i32 kNameViewHeightLess = 16;
constexpr i32 kValueHeight = 30;
constexpr i32 kExpectationBelowOs = 20;
constexpr i32 kBackupNoteDown = 2;
constexpr i32 kBackupNoteHeight = 200;

// A label of the table: its text, width and height.
struct TableLabel {
  const char *text;
  i32 width;
  i32 height;
};
constexpr TableLabel kVolumeLabel = {"Volume:", 240, 30};
constexpr TableLabel kFreeSpaceLabel = {"Free Space:", 200, 40};
constexpr TableLabel kOsLabel = {"Vek Strata:", 160, 40};
constexpr TableLabel kBackupLabel = {"Last VaultLine Backup:", 250, 40};
// The media-suite applications, one a row; their versions go to the log only.
constexpr TableLabel kAppLabels[kAppRowCount] = {
    {"Brumble:", 180, 40}, {"Snapra:", 180, 40}, {"Tunevat:", 200, 40},   {"Sitrel:", 230, 40},
    {"Discora:", 140, 40}, {"Reelix:", 140, 40}, {"Reelix HD:", 140, 40},
};
constexpr i32 kHiddenAppRow = 6;  // "Reelix HD:" is made hidden

constexpr char kNoBackupNote[] = "No VaultLine backup found for this volume.";
constexpr char kNewestWarnedRelease[] = "Expecting at least 10.7.3";

// The y of each table row in the parent the row is made in.
struct TableRows {
  i32 nameY;
  i32 osY;
  i32 backupY;
  i32 appY[kAppRowCount];
  i32 freeY;
};

TableRows LayOutRows(i32 nameY, i32 nameRowHeight) {
  TableRows rows = {};
  rows.nameY = nameY;
  rows.osY = nameY + nameRowHeight + kOsBelowName;
  rows.backupY = rows.osY + kBackupBelowOs;
  // Any value but 0, also -1 before any version test ran, keeps the room.
  if (g->anyOsTooOld != 0) rows.backupY += kTooOldBackupDown;
  for (i32 i = 0; i < kAppRowCount; ++i) rows.appY[i] = rows.backupY + kAppRowStep * (i + 1);
  rows.freeY = g->mediaSuiteFound ? rows.appY[kAppRowCount - 1] + kFreeBelowLastApp
                                  : rows.backupY + kFreeBelowBackup;
  return rows;
}

u32 ShownVolumeCount() {
  return g->volumeCount < kVolumeListSize ? g->volumeCount : kVolumeListSize;
}

// The volume the panel describes: with exactly one volume, the first
// bootable one among the accepted records; with none or several, none.
const VolumeRecord *PanelVolume() {
  if (ShownVolumeCount() != 1) return nullptr;
  for (u32 i = 0; i < ShownVolumeCount(); ++i)
    if (g->volumes[i].bootable) return &g->volumes[i];
  return nullptr;
}

// A picture of the Resources folder in parent, asked for once more.
Control AddPicture(Control parent, i32 x, i32 y, i32 width, i32 height, const char *file) {
  char path[256];
  gCoreFunction->FormatString(path, sizeof path, "%s\\%s", kResources, file);
  return CreateControlOnceMore(parent, kControlPicture, 0, x, y, width, height, 0, path);
}

// A 'STAT' in fontSystem16; nothing without a parent.
Control AddText(Control parent, i32 x, i32 y, i32 width, i32 height, const char *text) {
  if (!parent) return 0;
  return gCoreFunction->CreateControl(parent, kControlStatic, 0, x, y, width, height,
                                      g->fontSystem16, text);
}

Control AddLabel(Control parent, i32 y, const TableLabel &label) {
  return AddText(parent, kLabelX, y, label.width, label.height, label.text);
}

// The panel's status icon and its two lines: the boot volume's system and
// its last backup, or the not-found mark where there is nothing to show.
void AddPanelLines(const VolumeRecord *panelVolume) {
  const Control panel = g->swPanel;
  if (g->anyOsTooOld == 1)
    AddPicture(panel, kStatusIconX, kErrorIconY, kIconSize, kIconSize, "errorGrey.bmp");
  else if (g->anyOsWarning == 1 || g->clockCheckResult || g->noAudioDetected)
    AddPicture(panel, kStatusIconX, kWarningIconY, kIconSize, kIconSize, "warningGrey.bmp");

  const bool several = ShownVolumeCount() > 1;
  const i32 markX = g->configValueX + kNotFoundMarkX;
  i32 lineY = kPanelLineY;
  if (panelVolume)
    AddText(panel, g->configValueX, lineY,
            panelVolume->isServer ? kServerOsValueWidth : kOsValueWidth, kPanelValueHeight,
            panelVolume->osDisplayText);
  else if (!several)
    AddPicture(panel, markX, lineY, kNotFoundMarkWidth, kNotFoundMarkHeight, kNotFoundMark);
  lineY += kPanelLineStep;

  if (several) return;
  if (panelVolume && panelVolume->backupDates[0][0])
    AddText(panel, g->configValueX + kBackupValueX, lineY + kBackupValueDown, kBackupValueWidth,
            kPanelValueHeight, panelVolume->backupDates[0]);
  else
    AddPicture(panel, markX, lineY + kNotFoundBackupDown, kNotFoundMarkWidth, kNotFoundMarkHeight,
               kNotFoundMark);
}

// The window's first three rows, from kFirstRowY; returns the y below them.
i32 AddSummaryRows(Control window) {
  i32 y = kFirstRowY;
  AddText(window, kLabelX, y, 300, kRowHeight, "UUT Time and Date Correct:");
  AddText(window, kValueX, y, 200, kRowHeight, g->clockError != 0 ? "No" : "Yes");
  y += kClockRowStep;

  char text[kAudioMeaningSize];
  text[0] = 0;
  GetAudioMeaning(text);
  AddText(window, kLabelX, y, 200, kRowHeight, "System Volume:");
  AddText(window, kValueX, y, 200, kRowHeight, text);
  y += kAudioRowStep;

  char count[64];
  gCoreFunction->FormatString(count, sizeof count, "Number Of Vek Strata Bootable Volumes: %d",
                              i32(g->volumeCount));
  AddText(window, kLabelX, y, kVolumeCountWidth, kRowHeight, count);
  return y + kCountRowStep;
}

// The labels of the table rows, in the window.
void AddTableLabels(Control window, const TableRows &rows, const VolumeRecord *panelVolume) {
  if (!(panelVolume && panelVolume->compound)) AddLabel(window, rows.nameY, kVolumeLabel);
  if (!g->volumes[0].compound) AddLabel(window, rows.freeY, kFreeSpaceLabel);
  AddLabel(window, rows.osY, kOsLabel);
  AddLabel(window, rows.backupY, kBackupLabel);
  if (!g->mediaSuiteFound) return;
  for (i32 i = 0; i < kAppRowCount; ++i) {
    const Control label = AddLabel(window, rows.appY[i], kAppLabels[i]);
    if (i == kHiddenAppRow && label) gCoreFunction->HideControl(label);
  }
}

// One volume's column at colX in parent: name, system with its expectation
// line, free space and backup note. A name wider than its column may be
// (width below 0) goes into a scroll box of the column's width.
void AddVolumeColumn(Control parent, const VolumeRecord &volume, i32 width, i32 colX,
                     const TableRows &rows, i32 nameRowHeight) {
  const i32 colWidth = width < 0 ? -width : width;
  if (!volume.compound) {
    // The name field may be full: read no more of it than it holds.
    char name[kVolumeNameUnits + 1];
    CopyToField(name, volume.name);
    if (width < 0) {
      const Control box = gCoreFunction->CreateControl(parent, kControlScroll, kScrollFlags, colX,
                                                       rows.nameY, colWidth, nameRowHeight, 0, "");
      if (box)
        gCoreFunction->CreateControl(box, kControlTextView, 0, kNameViewX, kNameViewY,
                                     colWidth - kNameViewWidthLess,
                                     nameRowHeight - kNameViewHeightLess, g->fontSystem16, name);
    } else {
      AddText(parent, colX, rows.nameY, colWidth, nameRowHeight, name);
    }
  }

  AddText(parent, colX, rows.osY, colWidth, kValueHeight, volume.osDisplayText);
  const i32 iconX = colX - kIconSize, expectationY = rows.osY + kExpectationBelowOs;
  if (volume.osTooOld) {
    if (AddPicture(parent, iconX, rows.osY, kIconSize, kIconSize, "error.bmp")) {
      // The minimum is the machine's, the same for every volume.
      char text[256];
      gCoreFunction->FormatString(text, sizeof text, "Expecting at least %s (%s)\n",
                                  g->volumes[0].minimumOsVersion, g->volumes[0].minimumOsBuild);
      AddText(parent, colX, expectationY, colWidth, kRowHeight, text);
    }
  } else if (volume.osWarning) {
    if (AddPicture(parent, iconX, rows.osY, kIconSize, kIconSize, "warning.bmp"))
      AddText(parent, colX, expectationY, colWidth, kRowHeight, kNewestWarnedRelease);
  }

  AddText(parent, colX, rows.freeY, colWidth, kValueHeight, volume.freeText);
  const char *note = volume.compound                 ? kCompoundText
                     : volume.backupDates[0][0] == 0 ? kNoBackupNote
                                                     : nullptr;
  if (note)
    AddText(parent, colX, rows.backupY + kBackupNoteDown, colWidth, kBackupNoteHeight, note);
}

// The table of the volumes below y: labels in the window, one column per
// bootable volume, in a scroll area when the window is too wide.
void AddVolumeTable(ModulePictureRecord *record, i32 y, const i32 *widths, u8 tooWide,
                    u8 nameTruncated, const VolumeRecord *panelVolume) {
  const Control window = record->detailWindow;
  const i32 nameRowHeight = nameTruncated ? kCappedNameRowHeight : kNameRowHeight;
  TableRows rows = LayOutRows(y, nameRowHeight);
  AddTableLabels(window, rows, panelVolume);

  Control parent = window;
  i32 colX = kColumnsX;
  if (tooWide) {
    parent = gCoreFunction->CreateControl(
        window, kControlScroll, kScrollFlags, kColumnsX, rows.nameY - kScrollAreaAbove,
        record->detailWindowWidth - kScrollAreaWidthLess,
        record->detailWindowHeight - kScrollAreaHeightLess - rows.nameY, 0, "");
    colX = kScrollInset;
    rows = LayOutRows(kScrollInset, nameRowHeight);
  }
  if (!parent) return;

  for (u32 i = 0; i < ShownVolumeCount(); ++i) {
    const VolumeRecord &volume = g->volumes[i];
    if (!volume.bootable) continue;
    AddVolumeColumn(parent, volume, widths[i], colX, rows, nameRowHeight);
    colX += (widths[i] < 0 ? -widths[i] : widths[i]) + kColumnGap;
  }
}

}  // namespace

// Writes the software section of the data log, then builds the software
// panel under the firmware panel and the hidden Software Specifications
// window of record 24. A panel the host does not make, even when asked once
// more, ends the function after a console line (no window, record 24 keeps
// no picture); a window it does not make, after a console line and a
// 10-second pause.
void FillInSWConfig() {
  OutputSoftwareInfo();

  g->configValueX = kPanelValueX;
  const VolumeRecord *panelVolume = PanelVolume();
  const char *bitmap = kOnePartitionPanel;
  i32 panelHeight = kPanelHeight;
  if (ShownVolumeCount() > 1) {
    bitmap = kMultiPartitionPanel;
  } else if (panelVolume && panelVolume->hasReelixHd) {
    bitmap = kReelixHdPanel;
    panelHeight = kReelixHdPanelHeight;
  }
  g->swPanel = AddPicture(0, g->configWindowX, g->configWindowY + kPanelBelowConfig, kPanelWidth,
                          panelHeight, bitmap);
  if (!g->swPanel) {
    gCoreFunction->DebugPrint("SW Picture picture missing\n");
    return;
  }
  AddPanelLines(panelVolume);

  ModulePictureRecord *record = &g->modulePictures[ePict_SWSpecificationWindow];
  CopyToField(record->pictureName, "Software Configuration");
  record->picture = g->swPanel;
  record->pictureIndex = ePict_SWSpecificationWindow;
  i32 widths[kVolumeListSize] = {};
  u8 tooWide = 0, nameTruncated = 0;
  const i32 width = GetVolumeFieldLengths(widths, &tooWide, &nameTruncated);
  const i32 height = tooWide ? kTooWideWindowHeight : kWindowHeight;
  record->detailWindowWidth = width;
  record->detailWindowHeight = height;
  record->detailWindowX = (i32(g->screenWidth) - width) / 2;
  record->detailWindowY = (i32(g->screenHeight) - height) / 2;

  record->detailWindow = CreateControlOnceMore(
      0, kControlWindow, kWindowFlags, record->detailWindowX, record->detailWindowY, width, height,
      0, g->moduleNames[ePict_SWSpecificationWindow]);
  if (!record->detailWindow) {
    gCoreFunction->DebugPrint("Couldn't create SW Volume window\n");
    MyDelayFor(kWindowFailurePauseMs);
    return;
  }
  const Control window = record->detailWindow;
  gCoreFunction->SetControlBackColor(window, cRGB_WhiteColor);
  gCoreFunction->HideControl(window);
  record->closeButtonX = width - kButtonFromRight;
  record->closeButtonY = height - kButtonFromBottom;
  CreateDefaultButton(window, &record->closeButtonRing, &record->closeButton, record->closeButtonX,
                      record->closeButtonY, kButtonWidth, kButtonHeight, g->fontDefault12, "OK");
  record->contentArea = window;

  const i32 y = AddSummaryRows(window);
  if (ShownVolumeCount() == 0) return;
  if (ShownVolumeCount() == 1 && g->volumes[0].compound) {
    AddText(window, kLabelX, y, kCompoundTextWidth, kCompoundTextHeight, kCompoundText);
    return;
  }
  AddVolumeTable(record, y, widths, tooWide, nameTruncated, panelVolume);
}
