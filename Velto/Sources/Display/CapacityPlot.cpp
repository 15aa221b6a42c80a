// The battery capacity plot: charge cycles (x) against full-charge capacity
// in percent of design (y). An upper band of good health split at the cycle
// limit into "OK" and a plain green area, and a lower band split into
// "Replace Now" and "Consumed".
//
// The regions' ranges meet without a gap: the left column ends at the cycle
// limit and the right one starts one cycle later; the upper band starts at
// the capacity boundary and the lower one ends one percent below it, so
// every whole pair of the plot's ranges lies in exactly one region.
#include "CapacityPlot.h"

#include "Colours.h"
#include "TextFields.h"
#include "ToolState.h"

PlotSpec sFCC_capcacityPlot = {
    400,      // plotHeight
    0,        // xMinimum: cycles
    400,      // xMaximum
    20,       // yMinimum: percent of design capacity
    100,      // yMaximum
    299,      // cycleLimit
    80,       // capacityBoundary
    nullptr,  // regionTable: attached before the first module picture
};

// width, height in percent of the plot panel
const RegionSpec plotRegsions[3] = {
    {100, 60},  // the upper band
    {60, 40},   // lower left
    {40, 40},   // lower right
};

namespace {

constexpr i32 kPlotMargin = 24;
constexpr char kMarkerPicture[] = "Velto.dmod\\Contents\\Resources\\black.bmp";

constexpr i32 kLabelStyleCount = 3;
constexpr u32 kLabelSize = 64;
constexpr char kBlanks[] =
    "                                        ";  // 40, more than any label needs

// The blanks before each label, by label style.
struct LabelBlanks {
  i32 ok;
  i32 replaceNow;
  i32 consumed;
};
constexpr LabelBlanks kLabelBlanks[kLabelStyleCount] = {
    {37, 13, 8},
    {32, 11, 6},
    {29, 9, 5},
};

enum { kUpperBand, kLowerLeft, kLowerRight };
enum { kX, kY, kWidth, kHeight };

// label = count blanks, then word.
void MakeLabel(char (&label)[kLabelSize], i32 count, const char *word) {
  char blanks[sizeof kBlanks];
  CopyToField(blanks, u64(count) + 1, kBlanks);
  gCoreFunction->FormatString(label, sizeof label, "%s%s", blanks, word);
}

// The row's share of the panel's width and height.
void RowSize(const PointPlot *plot, const RegionSpec &row, i32 *width, i32 *height) {
  *width = plot->panelRect[kWidth] * row.widthPercent / 100;
  *height = plot->panelRect[kHeight] * row.heightPercent / 100;
}

// Adds one region with the shared marker and gives it its ranges; a region
// the host does not make is left out.
void AddRegion(PointPlot *plot, const i32 *rectangle, const u32 *colour, const char *label,
               i32 labelAbove, u8 framed, u32 xMinimum, u32 xMaximum, u32 yMinimum, u32 yMaximum) {
  PointPlotRegion *region =
      AddScaledPointPlotRegion(plot, rectangle, kMarkerPicture, colour, label, labelAbove, framed);
  if (!region) return;
  SetRegionMinMax(region, xMinimum, xMaximum, yMinimum, yMaximum);
}

// The ranges start at 0 or more and leave every region at least two values
// on each axis.
bool RangesFit(const PlotSpec *s) {
  return s->xMinimum >= 0 && s->yMinimum >= 0 && s->xMinimum < s->cycleLimit &&
         i64(s->cycleLimit) + 1 < s->xMaximum && s->yMinimum < i64(s->capacityBoundary) - 1 &&
         s->capacityBoundary < s->yMaximum;
}

}  // namespace

// Gives the capacity plot layout its region table when it has none yet.
void AttachPlotRegions() {
  if (!sFCC_capcacityPlot.regionTable) sFCC_capcacityPlot.regionTable = plotRegsions;
}

// Builds the capacity plot in parent at origin (x, y) with size (width,
// height) from the layout; labelStyle 0 to 2 chooses the labels'
// leading blanks (another value counts as 0). Null without a parent, origin,
// size or layout, for a layout without region table or with
// ranges that leave a region without room, or when the plot cannot be made.
PointPlot *AddPlotForBNTF(Control parent, const i32 *origin, const i32 *size,
                          const PlotSpec *layout, i32 labelStyle) {
  if (!parent || !origin || !size || !layout || !layout->regionTable) return nullptr;
  if (!RangesFit(layout)) return nullptr;
  const PlotSpec &s = *layout;
  const i32 rectangle[4] = {origin[0], origin[1], size[0], size[1]};
  PointPlot *plot = NewPointPlot(parent, rectangle, g->fontSystem16, &cRGB_Gray1Color, kPlotMargin);
  if (!plot) return nullptr;
  plot->avoidRegions = 1;
  plot->regionsFramed = 1;
  // RangesFit holds, so the ranges are taken.
  SetPlotMinMax(plot, u32(s.xMinimum), u32(s.xMaximum), u32(s.yMinimum), u32(s.yMaximum));

  // The band A, lower left B and lower right C from the panel and the rows.
  const i32 *panel = plot->panelRect;
  i32 a[4] = {panel[kX], panel[kY], 0, 0};
  RowSize(plot, s.regionTable[kUpperBand], &a[kWidth], &a[kHeight]);
  i32 b[4] = {panel[kX], a[kY] + a[kHeight], 0, 0};
  RowSize(plot, s.regionTable[kLowerLeft], &b[kWidth], &b[kHeight]);
  i32 c[4] = {b[kX] + b[kWidth], a[kY] + a[kHeight], 0, 0};
  RowSize(plot, s.regionTable[kLowerRight], &c[kWidth], &c[kHeight]);

  if (labelStyle < 0 || labelStyle >= kLabelStyleCount) labelStyle = 0;
  const LabelBlanks &blanks = kLabelBlanks[labelStyle];
  char label[kLabelSize];
  const u32 cycleAfter = u32(s.cycleLimit + 1);
  const u32 capacityBelow = u32(s.capacityBoundary - 1);

  const i32 ok[4] = {a[kX], a[kY], b[kWidth], a[kHeight]};
  MakeLabel(label, blanks.ok, "OK");
  AddRegion(plot, ok, &cRGB_GreenBriteColor, label, 1, 0, u32(s.xMinimum), u32(s.cycleLimit),
            u32(s.capacityBoundary), u32(s.yMaximum));

  const i32 green[4] = {c[kX], a[kY], c[kWidth], a[kHeight]};
  AddRegion(plot, green, &cRGB_GreenBriteColor, "", 1, 0, cycleAfter, u32(s.xMaximum),
            u32(s.capacityBoundary), u32(s.yMaximum));

  MakeLabel(label, blanks.replaceNow, "Replace Now");
  AddRegion(plot, b, &cRGB_RedColor, label, 0, 1, u32(s.xMinimum), u32(s.cycleLimit),
            u32(s.yMinimum), capacityBelow);

  MakeLabel(label, blanks.consumed, "Consumed");
  AddRegion(plot, c, &cRGB_Yellow, label, 0, 1, cycleAfter, u32(s.xMaximum), u32(s.yMinimum),
            capacityBelow);
  return plot;
}
