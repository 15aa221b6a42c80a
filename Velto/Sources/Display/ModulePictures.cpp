// Module pictures of the main screen: the icon size and grid, each picture
// at the drivers' shared cursor with its colour variants, detail window and
// navigation links, and the hardware, firmware and software windows that join the
// navigation at the end of the run.
//
// A picture's colour comes from its verdict state; the file name carries the
// colour word, so a saved variant reads the shown picture's colour back from
// the end of its path.
#include "ModulePictures.h"

#include "CapacityPlot.h"
#include "DefaultButton.h"
#include "DetailWindows.h"
#include "Keys.h"
#include "ModelTables.h"
#include "TextFields.h"

namespace {

// The record name of each picture id, copied into pictureName.
constexpr const char *kPictureRecordNames[kModulePictureCount] = {
    "ePict_OrlimUSBInputDevices",   // 0
    "ePict_Speaker",                // 1
    "ePict_Sensor",                 // 2
    "ePict_Processor",              // 3
    "ePict_OpticalDrive",           // 4
    "ePict_HardDrive",              // 5
    "ePict_Memory",                 // 6
    "ePict_Latchet",                // 7
    "ePict_LogicBoard",             // 8
    "ePict_LCD",                    // 9
    "ePict_KeyBoard",               // 10
    "ePict_IRPort",                 // 11
    "ePict_GPU",                    // 12
    "ePict_FanMotor",               // 13
    "ePict_Camera",                 // 14
    "ePict_Camera_Disabled",        // 15
    "ePict_Bluetooth",              // 16
    "ePict_Battery",                // 17
    "ePict_Adapter",                // 18
    "ePict_Nimbet",                 // 19
    "ePict_Display",                // 20
    "ePict_Ethernet",               // 21
    "ePict_PowerSupply",            // 22
    "ePict_SDCard",                 // 23
    "ePict_SWVolumeInfo",           // 24
    "ePict_HWSpecificationWindow",  // 25
    "ePict_FWSpecificationWindow",  // 26
};

// One sizing step: icon size, the margin added to it to count the cells, the
// gap divisors (the count itself, or the count less one), and whether the
// step needs more than one column to fit.
enum GapDivisor : i32 { kOverCount = 0, kOverCountLessOne = 1 };
struct SizingStep {
  i32 width, height, margin;
  GapDivisor columnGapOver, rowGapOver;
  bool needsColumns;   // a single column does not fit
  bool smallPictures;  // clears wideScreen
  bool widerArea;      // the area reaches under the right-hand column
};
// clang-format off
constexpr SizingStep kSizingSteps[] = {
    // width height margin  column gap over     row gap over       >1 col small  wider
    {162,    169,   48,     kOverCount,        kOverCount,        false, false, false},
    {122,    127,   32,     kOverCountLessOne, kOverCount,        true,  false, false},
    { 81,     84,   24,     kOverCountLessOne, kOverCountLessOne, false, true,  false},
    { 81,     84,   20,     kOverCountLessOne, kOverCountLessOne, false, true,  false},
    { 81,     84,    8,     kOverCountLessOne, kOverCountLessOne, false, true,  true},
};
// clang-format on
constexpr i32 kSizingStepCount = i32(sizeof kSizingSteps / sizeof kSizingSteps[0]);

// The layout cursor starts each row at the margin; the grid's area leaves
// the margin on its left and 16 pixels above the title line.
constexpr i32 kGridMargin = 40;
constexpr i32 kPackedGridMargin = 4;
constexpr i32 kGridBottomSpace = 16;
constexpr i32 kWiderAreaReach = 24;

// The packed narrow layout of a screen whose area is at most this wide.
constexpr i32 kNarrowestArea = 242;
constexpr i32 kNarrowAreaWidth = 253;
constexpr i32 kNarrowPanelX = 245;
constexpr i32 kNarrowColumns = 3;
constexpr i32 kNarrowRows = 10;
constexpr i32 kPackedGap = 1;

// The forced 4 x 4 layout of the charge-control boards.
constexpr i32 kForcedGrid = 4;
constexpr i32 kForcedRowGapLess = 20;

// The picture sizes: the size text of the file names and the pixels it
// stands for.
struct PictureSize {
  const char *text;
  i32 width;
  i32 height;
};
enum : i32 { kSize100 = 0, kSize150 = 1, kSize200 = 2 };
constexpr PictureSize kPictureSizes[] = {
    {"100", 81, 84},    // kSize100
    {"150", 122, 127},  // kSize150
    {"200", 162, 169},  // kSize200
};
constexpr i32 kLargeWidth = kPictureSizes[kSize200].width;
constexpr i32 kLargeHeight = kPictureSizes[kSize200].height;
constexpr i32 kMediumWidth = kPictureSizes[kSize150].width;
constexpr i32 kMediumHeight = kPictureSizes[kSize150].height;
constexpr i32 kSmallWidth = kPictureSizes[kSize100].width;
constexpr i32 kSmallHeight = kPictureSizes[kSize100].height;

constexpr char kPictureFolder[] = "Velto.dmod\\Contents\\Resources";
constexpr const char *kSmallSize = kPictureSizes[kSize100].text;

// A colour word sits at a fixed place before a path's end: "yellow.bmp",
// "green.bmp", "red.bmp".
struct ColourWord {
  const char *word;
  u64 fromEnd;
  u64 length;
};
enum PictureColour : i32 { kColourYellow = 0, kColourGreen = 1, kColourRed = 2, kNoColour = -1 };
constexpr ColourWord kColourWords[] = {
    {"yellow", 10, 6},  // kColourYellow
    {"green", 9, 5},    // kColourGreen
    {"red", 7, 3},      // kColourRed
};

// A detail window's OK button and small picture keep their distance from
// its lower right and upper right corners.
constexpr i32 kCloseButtonFromBottom = 68;
constexpr i32 kCloseButtonFromRight = 98;
constexpr i32 kDetailPictureFromRight = 97;
constexpr i32 kDetailPictureY = 16;
constexpr i32 kVerdictLabelLess = 129;
constexpr i32 kVerdictLabelHeight = 40;

// Testing, in testingState.
constexpr i32 kTestingRunning = 1;

// The size text of the pictures in use: "150" at 122 wide, "200" at 162,
// "100" at any other width.
const char *SizeText(i32 iconWidth) {
  for (const PictureSize &size : kPictureSizes)
    if (size.width == iconWidth) return size.text;
  return kSmallSize;
}

// The colour of a picture's verdict state; a state that names none is drawn
// red, with a console line.
PictureColour ColourOfState(i32 id, i32 state) {
  const bool driveCheck = id == ePict_HardDrive && BoardInBoardList(kDriveCheckBoards);
  if (state == kPictureGreen || (driveCheck && state == kDriveCheckGreen)) return kColourGreen;
  if (state == kPictureYellow || (driveCheck && state == kDriveCheckYellow)) return kColourYellow;
  if (state == kPictureRed || state == 3 || state == -1 || state == -2 || state == -3 ||
      (driveCheck && state == kDriveCheckRed))
    return kColourRed;
  gCoreFunction->DebugPrint("Picture %d has no colour for state %d: drawn red\n", id, state);
  return kColourRed;
}

// The colour word at its place before the path's end; none in a path too
// short to hold it.
PictureColour ColourOfPath(const char *path) {
  if (!path) return kNoColour;
  const u64 length = gCoreFunction->StringLength(path);
  for (i32 colour = kColourYellow; colour <= kColourRed; ++colour) {
    const ColourWord &c = kColourWords[colour];
    if (length >= c.fromEnd &&
        gCoreFunction->CompareStringsN(path + length - c.fromEnd, c.word, c.length) == 0)
      return PictureColour(colour);
  }
  return kNoColour;
}

// A picture control, asked for once more when the host gives none.
Control CreatePicture(Control parent, i32 x, i32 y, i32 width, i32 height, const char *path) {
  return CreateControlOnceMore(parent, kControlPicture, 0, x, y, width, height, 0, path);
}

i32 Gap(i32 area, i32 icon, i32 count, GapDivisor over) {
  const i32 divisor = over == kOverCountLessOne ? count - 1 : count;
  return divisor > 0 ? (area - icon * count) / divisor : 0;
}

void UseIconSize(i32 width, i32 height) {
  g->iconWidth = width;
  g->iconHeight = height;
}

// The grid of one step; true when that many pictures fit in it.
bool TakeSizingStep(const SizingStep &step, i32 moduleCount) {
  if (step.smallPictures) g->wideScreen = 0;
  if (step.widerArea) g->iconAreaWidth = g->panelX + kWiderAreaReach;
  UseIconSize(step.width, step.height);
  const i32 columns = g->iconAreaWidth / (step.width + step.margin);
  const i32 rows = g->iconAreaHeight / (step.height + step.margin);
  g->iconColumns = columns;
  g->iconRows = rows;
  g->iconColumnGap = Gap(g->iconAreaWidth, step.width, columns, step.columnGapOver);
  g->iconRowGap = Gap(g->iconAreaHeight, step.height, rows, step.rowGapOver);
  if (columns <= 0 || rows <= 0) return false;
  if (step.needsColumns && columns == 1) return false;
  return columns * rows >= moduleCount;
}

// Links a in front of b: b is a's right and down neighbour, a is b's left
// and up neighbour.
void LinkInOrder(ModulePictureRecord *a, ModulePictureRecord *b) {
  a->rightNeighbour = b;
  a->downNeighbour = b;
  b->leftNeighbour = a;
  b->upNeighbour = a;
}

void AppendToNavigation(ModulePictureRecord *record) {
  if (g->moduleNavigationCount < u32(kModulePictureCount))
    g->moduleNavigation[g->moduleNavigationCount++] = record;
  if (g->moduleArrowCount < u32(kModulePictureCount))
    g->moduleArrowList[g->moduleArrowCount++] = record;
}

}  // namespace

Control CreateControlOnceMore(Control parent, u32 kind, u32 flags, i32 x, i32 y, i32 width,
                              i32 height, Font font, const char *text) {
  Control control =
      gCoreFunction->CreateControl(parent, kind, flags, x, y, width, height, font, text);
  if (!control)
    control = gCoreFunction->CreateControl(parent, kind, flags, x, y, width, height, font, text);
  return control;
}

// Places picture id at the cursor in its state's colour, keeps its saved
// variants, builds its detail window and links it for the arrow keys; the
// cursor moves one cell right, or to the next row past the area's edge.
// An id outside the module pictures is refused with a console line.
void LoadModulePicture(i32 id, i32 *x, i32 *y, i32 state) {
  if (id < 0 || id >= kModulePictureTemplateCount) {
    gCoreFunction->DebugPrint("LoadModulePicture: no module picture %d\n", id);
    return;
  }
  if (!x || !y) {
    gCoreFunction->DebugPrint("LoadModulePicture: no cursor for picture %d\n", id);
    return;
  }
  AttachPlotRegions();
  ModulePictureRecord *record = &g->modulePictures[id];
  const char *colour = kColourWords[ColourOfState(id, state)].word;
  char path[256];
  gCoreFunction->FormatString(path, sizeof path, g->modulePictureTemplates[id],
                              SizeText(g->iconWidth), colour);

  CopyToField(record->pictureName, kPictureRecordNames[id]);
  if (g->moduleNavigationCount < u32(kModulePictureCount))
    g->moduleNavigation[g->moduleNavigationCount++] = record;
  record->pictureIndex = id;
  record->x = *x;
  record->y = *y;

  record->picture = CreatePicture(0, *x, *y, g->iconWidth, g->iconHeight, path);
  if (!record->picture)
    gCoreFunction->DebugPrint("Didn't load icon picture : %d [%s] \n", state, path);

  if (id == ePict_Battery)
    SaveOffPictures(1, path, record->picture, 0, *x, *y, &g->batteryRedPicture,
                    &g->batteryYellowPicture, &g->batteryGreenPicture, "battery");
  else if (id == ePict_Adapter)
    SaveOffPictures(1, path, record->picture, 0, *x, *y, nullptr, &g->adapterYellowPicture,
                    &g->adapterGreenPicture, "adapter");
  else if (id == ePict_Sensor && g->sensorFailuresShown)
    SaveOffPictures(1, path, record->picture, 0, *x, *y, nullptr, nullptr, &g->sensorGreenPicture,
                    "sensor");

  const i32 margin = g->iconColumnGap == kPackedGap ? kPackedGridMargin : kGridMargin;
  *x += g->iconColumnGap + g->iconWidth;
  if (*x + g->iconWidth > g->iconAreaWidth + margin) {
    *x = margin;
    *y += g->iconRowGap + g->iconHeight;
  }

  gCoreFunction->FormatString(path, sizeof path, g->modulePictureTemplates[id], kSmallSize, colour);
  SetupHardwareConfigurationWindows(record, g->iconColumns, path, state);
  SetupModuleArrowPointers(record, g->iconColumns);
}

// Chooses the largest icons whose grid holds moduleCount pictures in the
// area left of the right-hand column; a narrow area takes the packed layout
// of small icons, and the charge-control boards take a 4 x 4 grid of medium
// icons unless the large ones fit.
void FigureOutIconSizing(i32 moduleCount) {
  UseIconSize(kLargeWidth, kLargeHeight);
  g->iconAreaWidth = g->panelX - kGridMargin;
  g->iconAreaHeight = g->titleLineY - g->panelTop - kGridBottomSpace;
  if (g->iconAreaWidth <= kNarrowestArea) {
    g->iconAreaWidth = kNarrowAreaWidth;
    g->panelX = kNarrowPanelX;
    g->configWindowX = kNarrowPanelX;
    g->iconColumns = kNarrowColumns;
    g->iconRows = kNarrowRows;
    g->iconColumnGap = kPackedGap;
    g->iconRowGap = kPackedGap;
    g->wideScreen = 0;
    UseIconSize(kSmallWidth, kSmallHeight);
    return;
  }
  for (i32 i = 0; i < kSizingStepCount; ++i)
    if (TakeSizingStep(kSizingSteps[i], moduleCount)) break;
  if (g->iconWidth != kLargeWidth && BoardInBoardList(kChargeControlBoards)) {
    UseIconSize(kMediumWidth, kMediumHeight);
    g->iconColumns = kForcedGrid;
    g->iconRows = kForcedGrid;
    g->iconColumnGap = (g->iconAreaWidth - kForcedGrid * kMediumWidth) / (kForcedGrid - 1);
    g->iconRowGap =
        (g->iconAreaHeight - kForcedGrid * kMediumHeight) / (kForcedGrid - 1) - kForcedRowGapLess;
  }
}

// Creates, hidden at (x, y) in parent, the colour variants of a shown
// picture whose slots are given, and puts the shown picture into the slot
// of its own colour. The variants are "100" pictures unless useIconSize is
// set. A variant the host cannot create leaves its slot empty.
void SaveOffPictures(u8 useIconSize, const char *shownPath, Control shownPicture, Control parent,
                     i32 x, i32 y, Control *redSlot, Control *yellowSlot, Control *greenSlot,
                     const char *stem) {
  const char *size = useIconSize ? SizeText(g->iconWidth) : kSmallSize;
  const i32 width = useIconSize ? g->iconWidth : kSmallWidth;
  const i32 height = useIconSize ? g->iconHeight : kSmallHeight;
  Control *const slots[] = {yellowSlot, greenSlot, redSlot};  // by PictureColour
  const PictureColour shown = ColourOfPath(shownPath);
  for (i32 colour = kColourYellow; colour <= kColourRed; ++colour) {
    Control *slot = slots[colour];
    if (!slot || colour == shown) continue;
    char path[256];
    gCoreFunction->FormatString(path, sizeof path, "%s\\%s_%s%s.bmp", kPictureFolder, stem, size,
                                kColourWords[colour].word);
    *slot = CreatePicture(parent, x, y, width, height, path);
    if (*slot) gCoreFunction->HideControl(*slot);
  }
  if (shown != kNoColour && slots[shown]) *slots[shown] = shownPicture;
}

// Sizes the detail window and its verdict labels, and places the window,
// its OK button and its small pictures, from the record.
void ResizeModuleWindow(ModulePictureRecord *record) {
  if (!record) return;
  const i32 width = record->detailWindowWidth;
  const i32 height = record->detailWindowHeight;
  gCoreFunction->ResizeControl(record->detailWindow, width, height);
  if (record->verdictLabel)
    gCoreFunction->ResizeControl(record->verdictLabel, width - kVerdictLabelLess,
                                 kVerdictLabelHeight);
  if (record->verdictDetailLabel)
    gCoreFunction->ResizeControl(record->verdictDetailLabel, width - kVerdictLabelLess,
                                 kVerdictLabelHeight);
  gCoreFunction->MoveControl(record->detailWindow, record->detailWindowX, record->detailWindowY);
  MoveRingButton(record->closeButtonRing, record->closeButton, record->closeButtonX,
                 record->closeButtonY);
  gCoreFunction->MoveControl(record->detailPicture, width - kDetailPictureFromRight,
                             kDetailPictureY);
  if (g->sensorWindowGreenPicture)
    gCoreFunction->MoveControl(g->sensorWindowGreenPicture, width - kDetailPictureFromRight,
                               kDetailPictureY);
}

// Grows the detail window by (dx, dy) about its centre; a side that would
// pass the screen takes the screen's size from 0. The window never starts
// left of or above the screen.
void ExpandWindow(ModulePictureRecord *record, i32 dx, i32 dy) {
  if (!record) return;
  record->detailWindowWidth += dx;
  record->detailWindowHeight += dy;
  if (record->detailWindowHeight > i32(g->screenHeight)) {
    record->detailWindowHeight = i32(g->screenHeight);
    record->detailWindowY = 0;
  } else {
    record->detailWindowY -= dy / 2;
  }
  if (record->detailWindowWidth > i32(g->screenWidth)) {
    record->detailWindowWidth = i32(g->screenWidth);
    record->detailWindowX = 0;
  } else {
    record->detailWindowX -= dx / 2;
  }
  if (record->detailWindowY < 0) record->detailWindowY = 0;
  if (record->detailWindowX < 0) record->detailWindowX = 0;
  record->closeButtonY = record->detailWindowHeight - kCloseButtonFromBottom;
  record->closeButtonX = record->detailWindowWidth - kCloseButtonFromRight;
  ResizeModuleWindow(record);
}

// Opens the Hardware Specifications window on the equals key or a click on
// the hardware panel, and closes it on its OK button, unless a test runs or
// the panel does not exist yet. The window joins the navigation only at the
// end of the run, so until then it is opened and closed here; once the run is
// done the selection code takes both (its equals key leaves an open window
// open). Returns 1 when it took the key or click.
i32 DoEarlyHWInfoWindow(i32 key, Control control) {
  ModulePictureRecord *specifications = &g->modulePictures[ePict_HWSpecificationWindow];
  const Control panel = specifications->picture;
  if (!panel || g->testingState == kTestingRunning || g->runDone) return 0;
  if (control && specifications->detailOpen &&
      (control == specifications->closeButton || control == specifications->closeButtonRing)) {
    CloseDetailWindow(specifications);
    g->openModuleNumber = 0;
    return 1;
  }
  if (key != eKey_Equals && control != panel) return 0;
  if (!specifications->detailWindow) return 0;
  if (!DoModulePressed(panel)) OpenDetailWindow(specifications);
  return 1;
}

// Appends the hardware, firmware and software windows, in that
// order, to the navigation, and links them into a ring between the last
// module picture and the first; without module pictures they link among
// themselves. A record without a window stays out.
void CleanupSpecWindows() {
  ModulePictureRecord *first = g->moduleArrowCount ? g->moduleArrowList[0] : nullptr;
  ModulePictureRecord *last =
      g->moduleArrowCount ? g->moduleArrowList[g->moduleArrowCount - 1] : nullptr;
  constexpr i32 kOrder[] = {ePict_HWSpecificationWindow, ePict_FWSpecificationWindow,
                            ePict_SWSpecificationWindow};
  ModulePictureRecord *windows[3];
  i32 count = 0;
  for (i32 id : kOrder) {
    ModulePictureRecord *record = &g->modulePictures[id];
    if (!record->detailWindow) continue;
    AppendToNavigation(record);
    windows[count++] = record;
  }
  if (count == 0) return;
  for (i32 i = 0; i + 1 < count; ++i) LinkInOrder(windows[i], windows[i + 1]);
  if (last) {
    LinkInOrder(last, windows[0]);
    LinkInOrder(windows[count - 1], first);
  } else if (count > 1) {
    LinkInOrder(windows[count - 1], windows[0]);
  }
}
