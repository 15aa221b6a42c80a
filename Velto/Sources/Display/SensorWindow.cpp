// The sensor window's content: the number of sensors with its two DATA
// lines, then one box per kind of sensor (misc, temperature, power, current,
// voltage) holding the rows, and the window fitted around the boxes.
//
// The layout is planned before any control is made: every box's rectangle,
// the window's growth and its OK button's place are worked out on a copy of
// the window's geometry. When that plan leaves a box past the OK button or
// the window's right edge, or two boxes on each other, the boxes are planned
// again flowing in columns inside a scroll area. The controls, the rows and
// their DATA lines are then made once, from the plan.
#include "SensorWindow.h"

#include "DataLines.h"
#include "DeviceLookups.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "TextFields.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kSensorModule[] = "Sensor";
constexpr char kMainBoard[] = "MLB";

constexpr i32 kKindCount = 5;
constexpr i32 kSpecialRowCount = 3;

// Box title and the kind word of its rows, by kind.
struct KindText {
  const char *title;
  const char *kindWord;
};
constexpr KindText kKindTexts[kKindCount] = {
    {"", "Misc"},
    {"Temperature (C)", "Temperature"},
    {"Power (A)", "Power"},
    {"Current (A)", "Current"},
    {"Voltage (V)", "Voltage"},
};

// ---- The count line and the two forms
constexpr i32 kTallScreenLess = 40;  // a window this close to the screen's height is tall
constexpr i32 kCountX = 16;
constexpr i32 kCountWidth = 250;
constexpr i32 kCountHeight = 20;
constexpr i32 kCountStep = 30;
constexpr u32 kScrollSensorCount = 50;  // more than this on a narrow screen scroll
constexpr i32 kNarrowScreenWidth = 1024;
constexpr u32 kColumnRowTotal = 62;  // more rows than this flow in columns
constexpr i32 kColumnRoom = 64;      // when three boxes leave this much of the screen
constexpr u32 kScrollFlags = 0x60000000;
constexpr i32 kScrollX = 16;
constexpr i32 kScrollBelow = 16;
constexpr i32 kScrollWidthLess = 36;
constexpr i32 kScrollHeightLess = 32;
constexpr i32 kScrollTopY = 2;

// ---- Columns
constexpr i32 kBoxX = 24;
constexpr i32 kColumnGap = 24;
constexpr i32 kNarrowColumnGap = 16;
constexpr i32 kRightColumnInset = 16;
constexpr i32 kWideRightColumnInset = 56;
constexpr i32 kTallBoxGap = 15;

// ---- Kind boxes
constexpr i32 kTitledBoxRoom = 40;
constexpr i32 kMiscBoxRoom = 16;
constexpr i32 kSpecialRowRoom = 25;
constexpr u32 kMiscSplitCount = 4;  // more rows than this split the misc box
constexpr i32 kSplitBoxRoom = 32;
constexpr i32 kSplitLineAboveButton = 16;
constexpr i32 kMovedBoxTaller = 16;
constexpr i32 kMovedBoxGap = 24;
constexpr i32 kMovedWindowRows = 3;
constexpr i32 kMovedButtonFromBottom = 68;
constexpr i32 kNameCharacterWidth = 8;
constexpr i32 kNameWidthExtra = 5;
constexpr i32 kBoxWidthOverName = 142;
constexpr i32 kSplitWindowMargin = 16;
constexpr i32 kSplitWindowTaller = 24;
constexpr i32 kSubColumnGap = 16;
constexpr i32 kMiscRowTop = 8;
constexpr i32 kTitledRowTop = 32;
constexpr i32 kRowBottomRoom = 8;  // below the last row of a box grown to hold its rows
constexpr i32 kPowerBelowVoltage = 8;

// ---- The OK button and the fit
constexpr i32 kButtonFromRight = 98;
constexpr i32 kButtonFromBottom = 60;
constexpr i32 kButtonWidth = 82;
constexpr i32 kButtonHeight = 28;
constexpr i32 kButtonRingAbove = 3;  // the default button's ring
constexpr i32 kFitLeast = 32;
constexpr i32 kFitHighestY = 9;
constexpr i32 kFitButtonRoom = 16;
constexpr i32 kFitKept = 28;
constexpr i32 kWideFitWidth = 900;
constexpr i32 kTopMargin = 22;      // a vertical margin from this ...
constexpr i32 kTopMarginMost = 39;  // ... to this puts the window this far down
// A window grown for its boxes leaves this much of the screen.
constexpr i32 kScreenHeightLess = 40;
constexpr i32 kScreenWidthLess = 64;

// The window's rectangle and its OK button's place, as planned.
struct WindowPlan {
  i32 x, y, width, height;
  i32 closeButtonX, closeButtonY;
};

// One kind box as planned: its rectangle, name column and split state, what
// it lists, and the machine-list index where its second sub-column starts.
struct BoxPlan {
  u8 shown;
  i32 kind;
  SensorKindBox box;
  SensorKindLists lists;
  u32 specialCount;
  u32 secondColumnFrom;
};

struct SensorLayout {
  WindowPlan window;
  i32 rowHeight;
  i32 gap;  // between boxes
  i32 columnGap;
  i32 topY;
  u8 columns;     // the boxes flow in columns
  u8 powerSplit;  // the power box may split
  BoxPlan boxes[kKindCount];
};

// A light, lid or motion sensor: its key, record, check flags and the copy a
// missing or unexpected one is shown from.
struct SpecialSensor {
  const char *key;
  SensorRecord *record;
  u8 missing;
  u8 unexpected;
  SensorRecord *copy;
};

void GetSpecialSensors(SpecialSensor (&specials)[kSpecialRowCount]) {
  specials[0] = {"ALSL", g->alsSensor, g->alsMissing, g->alsUnexpected, &g->alsSensorCopy};
  specials[1] = {"MSLD", g->lidSensor, g->lidSensorMissing, g->lidSensorUnexpected,
                 &g->lidSensorCopy};
  specials[2] = {"MO_X", g->motionSensor, g->motionSensorMissing, g->motionSensorUnexpected,
                 &g->motionSensorCopy};
}

bool SpecialShown(const SpecialSensor &special) {
  return special.record || special.missing || special.unexpected;
}

u32 SpecialRowCount() {
  SpecialSensor specials[kSpecialRowCount];
  GetSpecialSensors(specials);
  u32 count = 0;
  for (const SpecialSensor &special : specials)
    if (SpecialShown(special)) ++count;
  return count;
}

// The record a special row shows: a present and expected sensor its own; a
// missing or unexpected one the copy in g, with the HW-list description
// and id of its key and, when the sensor has a record, that record's key,
// texts and state; "Missing" when it is missing or has no record.
SensorRecord *SpecialRowRecord(const SpecialSensor &special) {
  if (special.record && !special.missing && !special.unexpected) return special.record;
  SensorRecord *copy = special.copy;
  *copy = SensorRecord{};
  char *description = nullptr;
  i32 id = 0;
  GetHWListDescriptionPtr(&description, special.key, &id);
  copy->description = description;
  copy->hwListId = id;
  if (special.record) {
    const SensorRecord *record = special.record;
    copy->accounted = record->accounted;
    copy->testStatus = record->testStatus;
    copy->failureCode = record->failureCode;
    CopyToField(copy->key, record->key);
    CopyToField(copy->valueText, record->valueText);
    CopyToField(copy->failedValueText, record->failedValueText);
  } else {
    CopyToField(copy->key, description ? g->hwList[id].key : special.key);
    copy->testStatus = 1;
  }
  if (special.missing || !special.record) CopyToField(copy->valueText, "Missing");
  return copy;
}

bool KindShown(i32 kind) {
  if (kind == kSensorKindMisc)
    return SpecialRowCount() != 0 || g->miscSensorCount || g->missingOtherCount ||
           g->unexpectedOtherCount;
  if (kind == kSensorKindPower) return g->powerSensorCount != 0;
  return true;
}

u32 Least(u32 count, u32 capacity) { return count < capacity ? count : capacity; }
i32 Larger(i32 a, i32 b) { return a > b ? a : b; }

// The window as the record has it.
WindowPlan WindowOf(const ModulePictureRecord *record) {
  return {record->detailWindowX,      record->detailWindowY, record->detailWindowWidth,
          record->detailWindowHeight, record->closeButtonX,  record->closeButtonY};
}

// Cuts the window to the screen and moves it onto it; an OK button the cut
// leaves outside goes back to its usual place.
void KeepOnScreen(WindowPlan *w) {
  const i32 screenWidth = i32(g->screenWidth), screenHeight = i32(g->screenHeight);
  if (w->width > screenWidth) w->width = screenWidth;
  if (w->height > screenHeight) w->height = screenHeight;
  if (w->x + w->width > screenWidth) w->x = screenWidth - w->width;
  if (w->y + w->height > screenHeight) w->y = screenHeight - w->height;
  if (w->x < 0) w->x = 0;
  if (w->y < 0) w->y = 0;
  if (w->closeButtonX + kButtonWidth > w->width) w->closeButtonX = w->width - kButtonFromRight;
  if (w->closeButtonY + kButtonHeight > w->height) w->closeButtonY = w->height - kButtonFromBottom;
}

// Centred across; down by half the vertical margin, or 22 for a margin of
// 22 to 39.
void CentreFitted(WindowPlan *w) {
  const i32 margin = i32(g->screenHeight) - w->height;
  w->x = (i32(g->screenWidth) - w->width) / 2;
  w->y = margin >= kTopMargin && margin <= kTopMarginMost ? kTopMargin : margin / 2;
  w->closeButtonX = w->width - kButtonFromRight;
}

void InitLayout(SensorLayout *layout, const ModulePictureRecord *record, i32 rowHeight, i32 topY,
                u8 columns) {
  *layout = SensorLayout{};
  layout->window = WindowOf(record);
  layout->rowHeight = rowHeight;
  const bool tall = i32(g->screenHeight) - kTallScreenLess <= record->detailWindowHeight;
  layout->gap = tall ? kTallBoxGap : rowHeight;
  layout->columnGap = BoardInBoardList(kSensorColumnGapBoards) ? kNarrowColumnGap : kColumnGap;
  layout->topY = topY;
  layout->columns = columns;
  layout->powerSplit = ModelInFamily("FolvaneLum") || BoardInBoardList(kSensorPowerSplitBoards);
}

// Rows in the first and second sub-column of a box, and the height they
// need; the box grows to that when its own height is short of it.
void FitRowsInBox(const SensorLayout *layout, BoxPlan *plan, u32 firstColumnRows) {
  const SensorKindLists &lists = plan->lists;
  const u32 ahead = plan->specialCount + lists.missingCount + lists.unexpectedCount;
  const bool split = plan->box.split == 1;
  plan->secondColumnFrom = split && firstColumnRows > ahead ? firstColumnRows - ahead : 0;
  if (!split) plan->secondColumnFrom = lists.machineCount;
  u32 first = ahead, second = 0;
  for (u32 i = 0; i < lists.machineCount; ++i) {
    if (!lists.machine[i] || !lists.machine[i]->accounted) continue;
    if (i < plan->secondColumnFrom)
      ++first;
    else
      ++second;
  }
  const i32 top = plan->kind == kSensorKindMisc ? kMiscRowTop : kTitledRowTop;
  const i32 needed = top + i32(first > second ? first : second) * layout->rowHeight;
  if (needed > plan->box.height) plan->box.height = needed + kRowBottomRoom;
}

// Plans one kind box at (x, y): its height from its entries; without column
// flow a long misc box splits, the voltage box (and on some machines the
// power box) splits when it would pass the OK button, a power box still too
// long moves to a column of its own and widens the window, and a split box
// widens the window when it passes the OK button's x. box.savedY must hold
// where a split voltage box starts.
void PlanKindBox(SensorLayout *layout, BoxPlan *plan, i32 kind, i32 x, i32 y) {
  WindowPlan *w = &layout->window;
  const i32 rowHeight = layout->rowHeight;
  const i32 boxWidth = g->sensorBoxWidth;
  plan->shown = 1;
  plan->kind = kind;
  InitSensorValues(kind, &plan->lists);
  const SensorKindLists &lists = plan->lists;
  plan->specialCount = kind == kSensorKindMisc ? SpecialRowCount() : 0;
  const i32 n = i32(lists.machineCount + plan->specialCount);
  const i32 m = i32(lists.missingCount), u = i32(lists.unexpectedCount);

  SensorKindBox *box = &plan->box;
  box->split = layout->columns ? -1 : 0;
  box->groupBox = 0;
  box->nameWidth = g->sensorNameWidth;
  box->x = x;
  box->y = y;
  box->width = boxWidth;
  box->height = (i32(lists.machineCount) + m) * rowHeight +
                (kind == kSensorKindMisc ? kMiscBoxRoom : kTitledBoxRoom) +
                kSpecialRowRoom * i32(plan->specialCount);
  u32 firstColumnRows = 0;
  if (!layout->columns) {
    if (kind == kSensorKindMisc && u32(n) > kMiscSplitCount) {
      box->split = 1;
      firstColumnRows = u32(n + 1) / 2;
      box->height = i32(firstColumnRows) * rowHeight + kMiscBoxRoom;
    }
    const bool maySplit =
        kind == kSensorKindVoltage || (kind == kSensorKindPower && layout->powerSplit);
    const i32 splitLine = w->closeButtonY - kSplitLineAboveButton;
    if (maySplit && box->y + box->height > splitLine) {
      box->split = 1;
      firstColumnRows = u32(m + u + n + 1) / 2;
      box->height = i32(firstColumnRows) * rowHeight + kSplitBoxRoom;
      box->x = kBoxX;
      if (kind == kSensorKindVoltage) box->y = box->savedY;
      if (kind == kSensorKindPower && box->y + box->height > splitLine) {
        const i32 characters = i32(g->powerSensorNameWidth);
        box->split = 0;
        box->nameWidth = kNameCharacterWidth * characters + characters / 3 + kNameWidthExtra;
        box->width = box->nameWidth + kBoxWidthOverName;
        box->height = (m + u + n) * rowHeight + kSplitBoxRoom + kMovedBoxTaller;
        const i32 wider = box->width + kSplitWindowMargin;
        w->width += wider;
        w->x -= wider / 2;
        w->height -= kMovedWindowRows * rowHeight;
        w->closeButtonY = w->height - kMovedButtonFromBottom;
        w->closeButtonX = w->width - kButtonFromRight;
        KeepOnScreen(w);
        box->x = x + boxWidth + kMovedBoxGap;
        box->y = layout->topY;
      }
    }
    if (box->split == 1) {
      box->width = 2 * boxWidth;
      const i32 excess = box->x + box->width - w->closeButtonX;
      if (excess > 0) {
        const i32 d = excess + kSplitWindowMargin;
        w->width += d;
        w->height += kSplitWindowTaller;
        w->x -= d / 2;
        w->closeButtonX += d;
        KeepOnScreen(w);
      }
    }
  }
  FitRowsInBox(layout, plan, firstColumnRows);
}

// Plans every box: in columns from the top y, or in a left column (misc,
// temperature, power) and a right one (current, voltage); a split power box
// above the voltage box's bottom then moves below it.
void PlanBoxes(SensorLayout *layout) {
  const i32 gap = layout->gap;
  const i32 rightInset =
      BoardInBoardList(kSensorRightColumnBoards) ? kWideRightColumnInset : kRightColumnInset;
  // The current box starts below a split misc box, else at the top.
  i32 leftY = layout->topY, rightY = layout->topY, nextX = kBoxX, savedY = layout->topY;
  for (i32 kind = 0; kind < kKindCount; ++kind) {
    BoxPlan *plan = &layout->boxes[kind];
    *plan = BoxPlan{};
    if (!KindShown(kind)) continue;
    i32 x = kBoxX, y = leftY;
    if (layout->columns) {
      x = nextX;
      y = layout->topY;
    } else if (kind == kSensorKindCurrent || kind == kSensorKindVoltage) {
      x = layout->window.width - g->sensorBoxWidth - rightInset;
      y = rightY;
    }
    plan->box.savedY = savedY;
    PlanKindBox(layout, plan, kind, x, y);
    const SensorKindBox &box = plan->box;
    const i32 below = box.y + box.height + gap;
    nextX = box.x + g->sensorBoxWidth + layout->columnGap;
    if (kind == kSensorKindCurrent || kind == kSensorKindVoltage) {
      rightY = below;
    } else {
      leftY = below;
      if (kind == kSensorKindMisc && box.split == 1) rightY = below;
      if (kind != kSensorKindMisc) savedY = below + layout->rowHeight;
    }
  }
  BoxPlan &power = layout->boxes[kSensorKindPower];
  const BoxPlan &voltage = layout->boxes[kSensorKindVoltage];
  if (!layout->columns && power.shown && power.box.split == 1 && voltage.shown &&
      power.box.y < voltage.box.y + voltage.box.height)
    power.box.y = voltage.box.y + voltage.box.height + kPowerBelowVoltage;
}

bool Overlap(const SensorKindBox &a, const SensorKindBox &b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every box inside the window above the OK button and its ring, none on
// another.
bool BoxesFit(const SensorLayout *layout) {
  const WindowPlan &w = layout->window;
  for (i32 i = 0; i < kKindCount; ++i) {
    const BoxPlan &plan = layout->boxes[i];
    if (!plan.shown) continue;
    const SensorKindBox &box = plan.box;
    if (box.x < 0 || box.y < 0 || box.x + box.width > w.width ||
        box.y + box.height > w.closeButtonY - kButtonRingAbove)
      return false;
    for (i32 j = i + 1; j < kKindCount; ++j)
      if (layout->boxes[j].shown && Overlap(box, layout->boxes[j].box)) return false;
  }
  return true;
}

// Shortens the window to its boxes when more than 32 pixels would stay empty
// above the OK button of a window that reaches the screen's top: the button
// moves up to 16 below the boxes' end, the window loses as much but 28 (all
// of it on one board), some boards keep a width of 900, and the window is
// centred again; two boards then grow by a fixed amount.
void FitWindow(SensorLayout *layout) {
  WindowPlan *w = &layout->window;
  i32 end = 0;
  for (const BoxPlan &plan : layout->boxes)
    if (plan.shown) end = Larger(end, plan.box.y + plan.box.height + layout->gap);
  i32 space = w->closeButtonY - (end + layout->rowHeight);
  if (space <= kFitLeast || w->y > kFitHighestY) return;
  space -= kFitButtonRoom;
  w->closeButtonY -= space;
  if (!BoardInBoardList(kSensorFitKeepBoards) && space > kFitKept) space -= kFitKept;
  if (BoardInBoardList(kSensorWideFitBoards) && w->width < kWideFitWidth) w->width = kWideFitWidth;
  w->height -= space;
  CentreFitted(w);
  for (u32 i = 0; i < kSensorWindowAdjustmentCount; ++i) {
    const SensorWindowAdjustment &adjustment = kSensorWindowAdjustments[i];
    const BoardList board = {&adjustment.board, 1};
    if (!BoardInBoardList(board)) continue;
    w->width += adjustment.width;
    w->height += adjustment.height;
    CentreFitted(w);
  }
  KeepOnScreen(w);
}

// Plans the boxes again in the window grown to the screen's room for it
// (its height less 40, its width less 64), then gives up the height the
// boxes leave empty above the OK button, never below the window's own, and
// centres the window. False when the window has no room to grow or the
// boxes do not fit even so.
bool PlanInGrownWindow(SensorLayout *layout, const ModulePictureRecord *record, i32 rowHeight,
                       i32 topY, u8 columns) {
  InitLayout(layout, record, rowHeight, topY, columns);
  WindowPlan *w = &layout->window;
  const i32 roomHeight = i32(g->screenHeight) - kScreenHeightLess;
  const i32 roomWidth = i32(g->screenWidth) - kScreenWidthLess;
  if (w->height >= roomHeight && w->width >= roomWidth) return false;
  const i32 ownHeight = w->height;
  w->height = Larger(w->height, roomHeight);
  w->closeButtonY = w->height - kButtonFromBottom;
  PlanBoxes(layout);
  i32 right = 0, end = 0;
  for (const BoxPlan &plan : layout->boxes) {
    if (!plan.shown) continue;
    right = Larger(right, plan.box.x + plan.box.width);
    end = Larger(end, plan.box.y + plan.box.height);
  }
  if (right + kRightColumnInset > w->width)
    w->width = Larger(
        w->width, right + kRightColumnInset < roomWidth ? right + kRightColumnInset : roomWidth);
  const i32 buttonY = end + kFitButtonRoom + kButtonRingAbove;
  const i32 height = Larger(buttonY + kButtonFromBottom, ownHeight);
  if (height < w->height) {
    w->closeButtonY -= w->height - height;
    w->height = height;
  }
  w->closeButtonX = w->width - kButtonFromRight;
  w->x = (i32(g->screenWidth) - w->width) / 2;
  w->y = (i32(g->screenHeight) - w->height) / 2;
  KeepOnScreen(w);
  return BoxesFit(layout);
}

// Gives the record the planned window and applies it to its controls.
void ApplyWindow(ModulePictureRecord *record, const WindowPlan &w) {
  const WindowPlan now = WindowOf(record);
  if (now.x == w.x && now.y == w.y && now.width == w.width && now.height == w.height &&
      now.closeButtonX == w.closeButtonX && now.closeButtonY == w.closeButtonY)
    return;
  record->detailWindowX = w.x;
  record->detailWindowY = w.y;
  record->detailWindowWidth = w.width;
  record->detailWindowHeight = w.height;
  record->closeButtonX = w.closeButtonX;
  record->closeButtonY = w.closeButtonY;
  if (record->detailWindow) ResizeModuleWindow(record);
}

// Makes a planned box in the record's content area and its rows, in order:
// the special rows, the missing entries, the unexpected entries, then the
// machine entries the check accounted for, the later ones of a split box in
// its second sub-column.
void BuildKindBox(const ModulePictureRecord *record, BoxPlan *plan, i32 rowHeight, i32 *rowIndex,
                  const char *title, const char *kindWord) {
  SensorKindBox *box = &plan->box;
  if (record->contentArea)
    box->groupBox =
        gCoreFunction->CreateControl(record->contentArea, kControlGroupBox, 0, box->x, box->y,
                                     box->width, box->height, g->fontSystem16, title);
  const i32 top = plan->kind == kSensorKindMisc ? kMiscRowTop : kTitledRowTop;
  i32 rowY = top, secondY = top;
  if (plan->kind == kSensorKindMisc) {
    SpecialSensor specials[kSpecialRowCount];
    GetSpecialSensors(specials);
    for (const SpecialSensor &special : specials) {
      if (!SpecialShown(special)) continue;
      SensorRecord *row = SpecialRowRecord(special);
      AddSensorToBox(&rowY, rowHeight, 0, box->width, rowIndex, row, box->groupBox, kindWord, box);
    }
  }
  const SensorKindLists &lists = plan->lists;
  for (u32 i = 0; i < lists.missingCount; ++i)
    AddSensorToBox(&rowY, rowHeight, 0, box->width, rowIndex, &lists.missing[i], box->groupBox,
                   kindWord, box);
  for (u32 i = 0; i < lists.unexpectedCount; ++i)
    if (lists.unexpected[i])
      AddSensorToBox(&rowY, rowHeight, 0, box->width, rowIndex, lists.unexpected[i], box->groupBox,
                     kindWord, box);
  const i32 secondX = g->sensorBoxWidth + kSubColumnGap;
  for (u32 i = 0; i < lists.machineCount; ++i) {
    SensorRecord *sensor = lists.machine[i];
    if (!sensor || !sensor->accounted) continue;
    if (i < plan->secondColumnFrom)
      AddSensorToBox(&rowY, rowHeight, 0, box->width, rowIndex, sensor, box->groupBox, kindWord,
                     box);
    else
      AddSensorToBox(&secondY, rowHeight, secondX, box->width, rowIndex, sensor, box->groupBox,
                     kindWord, box);
  }
}

// The scroll area under the count line becomes the content area; without
// one from the host the boxes go into the window where it would have stood.
void MakeScrollArea(ModulePictureRecord *record, SensorLayout *layout, i32 y) {
  const i32 areaX = kScrollX, areaY = y + kScrollBelow;
  const i32 width = record->detailWindowWidth - kScrollWidthLess;
  const i32 height = Larger(record->closeButtonY - y - kScrollHeightLess, 0);
  if (!record->detailWindow) return;
  const Control area = CreateControlOnceMore(record->detailWindow, kControlScroll, kScrollFlags,
                                             areaX, areaY, width, height, 0, "");
  if (area) {
    record->contentArea = area;
    return;
  }
  gCoreFunction->DebugPrint("Couldn't create the sensor scroll area\n");
  for (BoxPlan &plan : layout->boxes) {
    plan.box.x += areaX;
    plan.box.y += areaY;
  }
}

}  // namespace

// Fills lists with the machine sensors of kind and the existence check's
// missing and unexpected entries of it; the misc kind takes the other-kind
// lists. An unknown kind lists nothing. Counts are cut to their lists.
void InitSensorValues(i32 kind, SensorKindLists *lists) {
  if (!lists) return;
  *lists = SensorKindLists{};
  switch (kind) {
    case kSensorKindMisc:
      *lists = {g->miscSensors,       g->miscSensorCount,        g->missingOtherSensors,
                g->missingOtherCount, g->unexpectedOtherSensors, g->unexpectedOtherCount};
      break;
    case kSensorKindTemperature:
      *lists = {g->temperatureSensors,           g->temperatureSensorCount,
                g->missingTemperatureSensors,    g->missingTemperatureCount,
                g->unexpectedTemperatureSensors, g->unexpectedTemperatureCount};
      break;
    case kSensorKindPower:
      *lists = {g->powerSensors,      g->powerSensorCount,       g->missingPowerSensors,
                g->missingPowerCount, g->unexpectedPowerSensors, g->unexpectedPowerCount};
      break;
    case kSensorKindCurrent:
      *lists = {g->currentSensors,      g->currentSensorCount,       g->missingCurrentSensors,
                g->missingCurrentCount, g->unexpectedCurrentSensors, g->unexpectedCurrentCount};
      break;
    case kSensorKindVoltage:
      *lists = {g->voltageSensors,      g->voltageSensorCount,       g->missingVoltageSensors,
                g->missingVoltageCount, g->unexpectedVoltageSensors, g->unexpectedVoltageCount};
      break;
    default:
      return;
  }
  lists->machineCount = Least(lists->machineCount, kMaxSensorsPerKind);
  lists->missingCount = Least(lists->missingCount, kSensorCheckListSize);
  lists->unexpectedCount = Least(lists->unexpectedCount, kSensorCheckListSize);
}

// Builds the sensor window's content below y: re-reads the sensors, shows
// their number and writes the two summary DATA lines; with sensors, plans
// and makes the kind boxes with their rows and fits the window to them.
// rowHeight is the row step the window was sized with; state is not used.
void AddSensorHWConfig(ModulePictureRecord *record, i32 y, i32 rowHeight, i32) {
  if (!record) return;
  UpdateSensorReadings();
  const i32 shown = i32(g->sensorCount - g->ignoredSensorCount - g->patchedBatterySensorCount -
                        g->patchedCurrentSensorCount - g->patchedVoltageSensorCount);
  if (record->contentArea) {
    char text[64];
    gCoreFunction->FormatString(text, sizeof text, "Number Of Sensors: %d", shown);
    gCoreFunction->CreateControl(record->contentArea, kControlStatic, 0, kCountX, y, kCountWidth,
                                 kCountHeight, g->fontSystem16, text);
  }
  OutputLogData_15Int(
      kData, kSensorModule, -1, kMainBoard, "Number Of Sensors", shown, i32(g->miscSensorCount),
      i32(g->missingOtherCount), i32(g->unexpectedOtherCount), i32(g->temperatureSensorCount),
      i32(g->missingTemperatureCount), i32(g->unexpectedTemperatureCount), i32(g->powerSensorCount),
      i32(g->missingPowerCount), i32(g->currentSensorCount), i32(g->missingCurrentCount),
      i32(g->unexpectedCurrentCount), i32(g->voltageSensorCount), i32(g->missingVoltageCount),
      i32(g->unexpectedVoltageCount));
  OutputLogData_4Int(kData, kSensorModule, -1, kMainBoard, "Ignored Sensors", i32(g->sensorCount),
                     i32(g->patchedBatterySensorCount), i32(g->patchedCurrentSensorCount),
                     i32(g->patchedVoltageSensorCount));
  y += kCountStep;
  if (g->sensorCount == 0) return;

  const i32 screenWidth = i32(g->screenWidth);
  const bool scroll = g->sensorCount > kScrollSensorCount && screenWidth <= kNarrowScreenWidth;
  const bool columns = scroll || (g->sensorRowTotal > kColumnRowTotal &&
                                  screenWidth - 3 * g->sensorBoxWidth > kColumnRoom);
  SensorLayout layout;
  if (!scroll) {
    InitLayout(&layout, record, rowHeight, y, columns);
    PlanBoxes(&layout);
    FitWindow(&layout);
  }
  // Boxes the window cannot hold grow it first; only what the screen
  // cannot hold either scrolls.
  const bool fits =
      !scroll && (BoxesFit(&layout) || PlanInGrownWindow(&layout, record, rowHeight, y, columns));
  if (!fits) {
    InitLayout(&layout, record, rowHeight, kScrollTopY, 1);
    PlanBoxes(&layout);
    MakeScrollArea(record, &layout, y);
  } else {
    ApplyWindow(record, layout.window);
  }

  i32 rowIndex = 0;
  for (i32 kind = 0; kind < kKindCount; ++kind)
    if (layout.boxes[kind].shown)
      BuildKindBox(record, &layout.boxes[kind], rowHeight, &rowIndex, kKindTexts[kind].title,
                   kKindTexts[kind].kindWord);
}

// Builds one kind box at (x, *y) of the record's window as AddSensorHWConfig
// plans it, applying any growth of the window at once, then moves *y below
// the box; box->savedY gives where a split voltage box starts.
void AddSensorBlock(i32 x, i32 kind, i32 rowHeight, i32 *y, i32 *rowIndex,
                    ModulePictureRecord *record, const char *title, const char *kindWord,
                    i32 *columnFlag, i32 *xCursor, i32 topY, SensorKindBox *box) {
  if (!record || !y || !rowIndex || !columnFlag || !box) return;
  SensorLayout layout;
  InitLayout(&layout, record, rowHeight, topY, *columnFlag == -1);
  BoxPlan plan = {};
  plan.box.savedY = box->savedY;
  PlanKindBox(&layout, &plan, kind, x, *y);
  ApplyWindow(record, layout.window);
  BuildKindBox(record, &plan, rowHeight, rowIndex, title, kindWord);
  *box = plan.box;
  *y = box->y + box->height;
  *columnFlag = box->split == 1 ? 1 : 0;
  if (xCursor) *xCursor = box->x + g->sensorBoxWidth + layout.columnGap;
}
