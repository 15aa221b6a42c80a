/*
 * Brings up the host GUI, builds the start-up status window and moves its progress bar.
 * Kelm_InitializeTeskGUI has to run first, since it fills the screen size, fonts and serial number
 * in g that Initialize_Kelm lays out. Initialize_Kelm makes the title line before the window,
 * because its small-screen branch moves that line. The same branch chooses the row of the serial
 * number, so the number is added after it. The increment functions share one running count, which
 * Draw_ProgressBar bypasses.
 */
#include "StatusWindow.h"

#include "Barcode.h"
#include "Colours.h"
#include "MessageHandler.h"
#include "SystemControl.h"
#include "TestLog.h"

// Running total behind the bar. Draw_ProgressBar leaves it alone, so the next increment shows this
// total again, whatever was drawn in between.
i32 startProgressBar;

namespace {

constexpr const char *kToolVersion = "1.0.39v15";
constexpr const char *kLegalNotice = "Copyright \xC2\xA9 2009-2014 Vek Inc. All rights reserved.";
constexpr u32 kGuiFolderMissingPauseMs = 4000;
constexpr u32 kSerialNumberStore = 1;
constexpr u32 kSerialNumberConfigSize = 64;

// Pairs a font field of ToolState, held as a member pointer, with its file, so that one loop can
// load them into g.
struct FontFile {
  Font ToolState::*font;
  const char *path;
};
constexpr FontFile kFonts[] = {
    {&ToolState::fontSystem10, "GUI\\Fonts\\Corsten10"},
    {&ToolState::fontSystem14, "GUI\\Fonts\\Corsten14"},
    {&ToolState::fontSystem16, "GUI\\Fonts\\Corsten16"},
    {&ToolState::fontDefault12, "GUI\\Fonts\\Tarnwell12"},
    {&ToolState::fontCourier10, "GUI\\Fonts\\Courier10"},
    {&ToolState::fontArialBlack32, "GUI\\Fonts\\ArialBlack32"},
    {&ToolState::fontArialBlack24, "GUI\\Fonts\\ArialBlack24"},
};

// Layout of the screen.
constexpr i32 kTitleLineX = 40;
constexpr i32 kTitleLineFromBottom = 53;
constexpr i32 kTitleLineWidth = 800;
constexpr i32 kTitleLineHeight = 17;
constexpr i32 kColumnTop = 30;
constexpr i32 kColumnStatusHeight = 194;
constexpr i32 kColumnFromRight = 641;
constexpr i32 kColumnWidth = 609;
constexpr i32 kColumnConfigHeight = 119;
constexpr i32 kWindowWidth = 812;
constexpr i32 kWindowHeight = 165;
constexpr i32 kSmallWindowWidth = 1624;
constexpr i32 kSmallWindowHeight = 205;
// 30 + 194 + 16 = 240, which is 16 pixels below the status column.
constexpr i32 kWindowBelowColumn = kColumnTop + kColumnStatusHeight + 16;
constexpr u32 kWindowFlags = 0x80000000;
// The barcode is drawn 16 pixels above this row, so it starts at 78; on a small screen the row is
// 137 and the barcode starts at 121.
constexpr i32 kSerialLineY = 78 + 16;
constexpr i32 kSmallSerialLineY = 121 + 16;
constexpr i32 kBarcodeOffset = 384;
constexpr i32 kBarcodeSize = 36;

constexpr const char *kSmallScreenWarning =
    "The screen resolution may be too small for Velto to display all results. No results will "
    "be lost, but you may need to reboot to the customer's OS to increase the resolution to see "
    "all the results.";

// Progress counter.
constexpr i32 kProgressMaximumAt = 2;
// Above this count the control is no longer updated, although the counter goes on growing.
constexpr i32 kProgressLast = 349;
constexpr u32 kManySensors = 20;
constexpr i64 kProgressBase = 310;
constexpr i64 kProgressDefaultMaximum = 330;

// Row of the serial number inside the status window. Initialize_Kelm resets it and then lowers it
// for a small screen.
i32 sSerialLineY = kSerialLineY;

// Either size is enough: 1024 by 768 passes by the first pair and 1280 by 720 by the second, while
// 1024 by 700 fails both and is small.
bool IsSmallScreen(i32 width, i32 height) {
  return !((width > 1023 && height > 767) || (width > 1199 && height > 699));
}

// Asks the configuration store only when the environment call returns a non-zero status.
void ReadSerialNumber() {
  if (gCoreFunction->GetEnvironmentValue("_ssn_", g->systemSerialNumber,
                                         sizeof g->systemSerialNumber) != 0) {
    u32 size = kSerialNumberConfigSize;
    u32 type = 0;
    gCoreFunction->GetSystemConfigValue(kSerialNumberStore, "ssn", g->systemSerialNumber, &size,
                                        &type);
  }
  // Ends the text whatever the calls wrote, since it is later used as a string and its first byte
  // tells whether there is a number.
  g->systemSerialNumber[sizeof g->systemSerialNumber - 1] = 0;
}

void ReadOverrideVersion() {
  // One byte is kept back for the terminator.
  u32 size = sizeof g->overrideVersion - 1;
  if (gCoreFunction->GetSystemConfigValue(kSerialNumberStore, "override-version",
                                          g->overrideVersion, &size, nullptr) == 0) {
    // The size passed in is one less than the field, so a returned size within that limit leaves
    // room for the terminator written at this index.
    g->overrideVersionLength = u16(size);
    g->overrideVersion[size] = 0;
  }
  g->overrideVersion[sizeof g->overrideVersion - 1] = 0;
}

}  // namespace

i32 Kelm_InitializeTeskGUI() {
  i32 status = Install_TESK_Handler();
  if (status != 0) return status;
  status = gCoreFunction->OpenGui();
  // Only a missing GUI folder stops the start-up here. After another failure the set-up goes on
  // with guiOpened still 0, so that ReleaseBeforeReturn does not close a GUI that was never
  // opened.
  if (u32(status) == kStatusNotFound) {
    gCoreFunction->DebugPrint("Kelm: EFI 'GUI' folder not found; exiting\n");
    // Keeps the console message readable for four seconds before the tool ends.
    MyDelayFor(kGuiFolderMissingPauseMs);
    return status;
  }
  if (status == 0) g->guiOpened = 1;
  g->screenWidth = gCoreFunction->GetScreenWidth();
  InitScreenSize();
  CalculateCentered();
  // The fonts have to be loaded before the default and label fonts are taken from their fields
  // below.
  for (const FontFile &f : kFonts) gCoreFunction->LoadFont(&(g->*f.font), f.path);
  gCoreFunction->SetDefaultFont(g->fontDefault12);
  g->labelFont = g->fontSystem16;
  ReadSerialNumber();
  ReadOverrideVersion();
  gCoreFunction->FormatString(g->textBuffer, sizeof g->textBuffer,
                              "Display width (pixels)\t%d\nDisplay height (pixels)\t%d\n",
                              g->screenWidth, g->screenHeight);
  WriteStringToLog(g->textBuffer);
  return 0;
}

void InitScreenSize() {
  g->screenWidth = gCoreFunction->GetScreenWidth();
  g->screenHeight = gCoreFunction->GetScreenHeight();
  g->leftMargin = 0;
  // Signed copies, so that positions worked out by subtracting from them stay signed.
  g->layoutWidth = i32(g->screenWidth);
  g->layoutHeight = i32(g->screenHeight);
  CalculateCentered();
  g->wideScreen = g->screenWidth > 1279;
}

void CalculateCentered() {
  g->screenCenterX = i32(g->screenWidth / 2);
  g->screenCenterY = i32(g->screenHeight / 2);
}

void Initialize_Kelm_Setup() {
  gCoreFunction->SetControlBackColor(0, cRGB_WhiteColor);
  g->titleLineX = kTitleLineX;
  // On a screen 768 high the line sits at 768 - 53 = 715.
  g->titleLineY = g->layoutHeight - kTitleLineFromBottom;
  char *text = g->textBuffer;
  gCoreFunction->FormatString(text, sizeof g->textBuffer, "%s %s, %s", g->toolName, kToolVersion,
                              kLegalNotice);
  // The host font shows the notice's sign in its one-byte form: drop the
  // UTF-8 lead byte.
  for (char *p = text; *p; ++p) {
    if (u8(*p) != 0xC2) continue;
    // Moves the rest of the text down by one, the terminator included, so C2 A9 becomes A9. Only
    // the first such byte is dropped.
    for (char *q = p; *q; ++q) q[0] = q[1];
    break;
  }
  g->titleLine =
      gCoreFunction->CreateControl(0, kControlStatic, 0, g->titleLineX, g->titleLineY,
                                   kTitleLineWidth, kTitleLineHeight, g->fontSystem14, text);
}

i32 Initialize_Kelm() {
  Initialize_Kelm_Setup();
  g->standAloneMode = 1;

  g->panelTop = kColumnTop;
  g->statusWindowY = kColumnTop;
  g->configWindowY = kColumnTop + kColumnStatusHeight;
  // On a 1280-pixel screen this is 1280 - 641 = 639; with the width of 609 the column ends at
  // 1248, 32 pixels from the right edge.
  g->configWindowX = g->layoutWidth - kColumnFromRight;
  g->panelX = g->layoutWidth - kColumnFromRight - 40;
  g->statusWindowWidth = kColumnWidth;
  g->statusWindowHeight = kColumnStatusHeight;
  g->configWindowWidth = kColumnWidth;
  g->configWindowHeight = kColumnConfigHeight;

  i32 screenWidth = i32(g->screenWidth), screenHeight = i32(g->screenHeight);
  bool small = IsSmallScreen(screenWidth, screenHeight);
  i32 width = kWindowWidth, height = kWindowHeight;
  if (small) {
    height = kSmallWindowHeight;
    // Limited to the screen: 1024 pixels give 1020, as 1624 would not fit.
    width = kSmallWindowWidth < screenWidth - 4 ? kSmallWindowWidth : screenWidth - 4;
  }
  i32 x = (screenWidth - width) / 2;
  // Places a third of the free height above the window and two thirds below.
  i32 y = (screenHeight - height) / 3;
  // Moves the window down when it would run into the right-hand column. At 1280 by 800 x is 234
  // and y is 211; 226 >= 211 and 234 + 812 - 32 = 1014 > 639, so y becomes 240.
  if (kColumnTop + kColumnStatusHeight + 2 >= y && x + width - 32 > g->configWindowX)
    y = kWindowBelowColumn;

  g->statusWindow = gCoreFunction->CreateControl(0, kControlWindow, kWindowFlags, x, y, width,
                                                 height, 0, "Status");
  Control progressBox = gCoreFunction->CreateControl(g->statusWindow, kControlGroupBox, 0, 16, 16,
                                                     width - 32, 16, g->fontDefault12, "");
  gCoreFunction->SetControlBackColor(progressBox, cRGB_Gray3Color);
  g->progressBar =
      gCoreFunction->CreateControl(progressBox, kControlProgressBar, 1, 1, 0, width - 33, 0, 0, "");
  g->statusText =
      gCoreFunction->CreateControl(g->statusWindow, kControlStatic, 0, 16, 48, width - 30, 21,
                                   g->fontSystem16, "Starting Velto: Searching for network.");
  sSerialLineY = kSerialLineY;

  // The branch moves the title line, so it needs one; without it the window keeps the place worked
  // out above.
  if (small && g->titleLine) {
    g->smallScreen = 1;
    i32 smallHeight = g->systemSerialNumber[0] ? 225 : 245;
    gCoreFunction->ResizeControl(g->statusWindow, screenWidth - 4, smallHeight);
    gCoreFunction->MoveControl(g->statusWindow, 8, screenHeight - smallHeight - 20);
    gCoreFunction->CreateControl(g->statusWindow, kControlStatic, 0, 4, 78, screenWidth - 12, 73,
                                 g->fontSystem14, kSmallScreenWarning);
    // The warning text starts at 78, where the barcode of the normal row would be.
    sSerialLineY = kSmallSerialLineY;
    g->titleLineY += 16;
    gCoreFunction->MoveControl(g->titleLine, 4, g->titleLineY);
  }
  // Has to follow the choice of sSerialLineY, which the helper reads.
  if (g->systemSerialNumber[0]) AddSystemSerialNumberToProgressWindow();

  gCoreFunction->ShowControl(g->statusWindow);
  gCoreFunction->EnableScreenUpdates(1);
  gCoreFunction->ProcessEvents();
  return 0;
}

// Uses the row left by Initialize_Kelm and adds nothing while there is no status window.
void AddSystemSerialNumberToProgressWindow() {
  if (g->statusWindow) AddSystemSerialNumber(g->statusWindow, 16, sSerialLineY, kBarcodeOffset);
}

void AddSystemSerialNumber(Control window, i32 x, i32 y, i32 barcodeOffset) {
  if (!window) return;
  gCoreFunction->CreateControl(window, kControlStatic, 0, x, y, 200, 30, g->fontSystem16,
                               "System Serial Number:");
  gCoreFunction->CreateControl(window, kControlStatic, 0, x + 200, y, 180, 30, g->fontSystem16,
                               g->systemSerialNumber);
  // An empty number still gets its two text controls, but there is nothing to encode as a barcode.
  if (!g->systemSerialNumber[0]) return;
  InitBarcodePathFontPaths();
  Code39Barcode barcode;
  memset(&barcode, 0, sizeof barcode);
  // From the status window (16, 94) with offset 384 puts the barcode at (400, 78), beside the
  // text; offset 0 puts it 30 pixels below.
  if (barcodeOffset)
    CreateAndShowBarCodeText(&barcode, window, kBarcodeSize, x + barcodeOffset, y - 16,
                             g->systemSerialNumber, 0);
  else
    CreateAndShowBarCodeText(&barcode, window, kBarcodeSize, x, y + 30, g->systemSerialNumber, 0);
}

void IncProgressBar(i32 step) {
  startProgressBar += step;
  // The maximum is set when the count lands exactly on 2, by one step of 2 or two steps of 1 from
  // 0. A step of 0 only redraws the value. With 25 sensors, 4 memory modules and 1 drive it is 25
  // + 4 + 1 + 310 = 340; with 20 sensors or fewer it is 330.
  if (step != 0 && startProgressBar == kProgressMaximumAt) {
    i64 maximum = g->sensorCount > kManySensors ? i64(g->sensorCount) + g->memoryModuleCount +
                                                      g->hardDriveCount + kProgressBase
                                                : kProgressDefaultMaximum;
    gCoreFunction->SetControlMaximum(g->progressBar, maximum);
  }
  if (startProgressBar <= kProgressLast)
    gCoreFunction->SetControlValue(g->progressBar, startProgressBar);
}

void IncProgressBarStart() { IncProgressBar(2); }
void IncProgressBarStartSlow() { IncProgressBar(1); }

void Draw_ProgressBar(i32 value) { gCoreFunction->SetControlValue(g->progressBar, value); }
