// The point-plot widget: a group box framing a panel, regions laid on the
// panel with their own value ranges and an 18 x 18 marker, and free points.
//
// Every record is one host allocation, cleared when made. A record whose
// control the host does not make is freed before it reaches a slot, so the
// slots only ever hold whole records. Values and scales are unsigned 32-bit:
// a value below its minimum wraps and lands on the far clamp.
#include "PointPlot.h"

namespace {

constexpr u32 kScaleUnit = 1000;  // scales hold pixels times 1000 per value unit
constexpr i32 kInsetOverMargin = 4;
constexpr i32 kMarkerSize = 18;
constexpr i32 kNearEdgeRoom = 3;  // a marker's least distance from the left and top edges
constexpr i32 kFarEdgeRoom = 20;  // ... and from the right and bottom edges
constexpr i32 kLabelAboveDrop = 6;
constexpr i32 kLabelBelowGap = 8;

enum { kX, kY, kWidth, kHeight };

void Colour(Control control, const u32 *colour) {
  if (control && colour) gCoreFunction->SetControlBackColor(control, *colour);
}

void Hide(Control control) {
  if (control) gCoreFunction->HideControl(control);
}

// Keeps a pixel at least low and, failing that, at most high.
i32 KeepBetween(i32 pixel, i32 low, i32 high) {
  if (pixel < low) return low;
  if (pixel > high) return high;
  return pixel;
}

u32 Clamp(u32 value, u32 minimum, u32 maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

// A region record in the first free slot, or null (no slot, no memory,
// no control). framed chooses the box kind; clampLabelX keeps the label's x
// at 0 or more.
PointPlotRegion *NewRegion(PointPlot *plot, const i32 *rectangle, const char *markerPath,
                           const u32 *colour, const char *label, i32 labelAbove, bool framed,
                           bool clampLabelX) {
  if (!plot || !rectangle) return nullptr;
  i32 slot = 0;
  while (slot < kPointPlotSlotCount && plot->regions[slot]) ++slot;
  if (slot == kPointPlotSlotCount) return nullptr;

  PointPlotRegion *region =
      static_cast<PointPlotRegion *>(gCoreFunction->AllocateMemory(sizeof(PointPlotRegion)));
  if (!region) return nullptr;
  memset(region, 0, sizeof *region);
  for (i32 i = 0; i < 4; ++i) region->rect[i] = rectangle[i];
  region->control = gCoreFunction->CreateControl(
      plot->panel, framed ? kControlGroupBox : kControlStatic, 0, rectangle[kX], rectangle[kY],
      rectangle[kWidth], rectangle[kHeight], plot->font, "");
  if (!region->control) {
    gCoreFunction->FreeMemory(region);
    return nullptr;
  }
  if (colour) {
    region->firstColour = colour;
    Colour(region->control, colour);
  }
  if (label) {
    i32 labelX = rectangle[kX];
    if (clampLabelX && labelX < 0) labelX = 0;
    const i32 labelY = labelAbove == 1
                           ? rectangle[kY] + kLabelAboveDrop
                           : rectangle[kY] + rectangle[kHeight] + plot->inset + kLabelBelowGap;
    // The label is not kept: nothing changes it later.
    gCoreFunction->CreateControl(plot->frame, kControlStatic, 0, labelX, labelY, plot->panelWidth,
                                 plot->inset, plot->font, label);
  }
  if (markerPath) AddRegionPoint(region, markerPath);
  plot->regions[slot] = region;
  return region;
}

}  // namespace

// Makes the plot in parent's rectangle (x, y, width, height): the frame,
// coloured when colour is given, and the panel inset by margin + 4 from its
// left edge and as much shorter than the frame twice. Null without a parent,
// rectangle or font, for a width not above 0 or a height not above twice the
// inset, or when the record or a control cannot be made.
PointPlot *NewPointPlot(Control parent, const i32 *rectangle, Font font, const u32 *colour,
                        i32 margin) {
  if (!parent || !rectangle || !font) return nullptr;
  const i64 inset = i64(margin) + kInsetOverMargin;
  if (rectangle[kWidth] <= 0 || i64(rectangle[kHeight]) <= 2 * inset) return nullptr;

  PointPlot *plot = static_cast<PointPlot *>(gCoreFunction->AllocateMemory(sizeof(PointPlot)));
  if (!plot) return nullptr;
  memset(plot, 0, sizeof *plot);
  plot->inset = i32(inset);
  plot->panelWidth = rectangle[kWidth];
  plot->panelHeight = i32(rectangle[kHeight] - 2 * inset);
  plot->panelRect[kWidth] = plot->panelWidth;
  plot->panelRect[kHeight] = plot->panelHeight;
  plot->font = font;

  plot->frame =
      gCoreFunction->CreateControl(parent, kControlGroupBox, 0, rectangle[kX], rectangle[kY],
                                   rectangle[kWidth], rectangle[kHeight], font, "");
  if (!plot->frame) {
    gCoreFunction->FreeMemory(plot);
    return nullptr;
  }
  Colour(plot->frame, colour);
  plot->panel = gCoreFunction->CreateControl(plot->frame, kControlStatic, 0, plot->inset, 0,
                                             plot->panelWidth, plot->panelHeight, font, "");
  if (!plot->panel) {
    gCoreFunction->DestroyControl(plot->frame);
    gCoreFunction->FreeMemory(plot);
    return nullptr;
  }
  return plot;
}

// Sets the plot's value ranges and scales. -1, with the old ranges kept,
// without a plot or when a maximum is not above its minimum.
i32 SetPlotMinMax(PointPlot *plot, u32 xMinimum, u32 xMaximum, u32 yMinimum, u32 yMaximum) {
  if (!plot || xMaximum <= xMinimum || yMaximum <= yMinimum) return -1;
  plot->xMinimum = xMinimum;
  plot->xMaximum = xMaximum;
  plot->yMinimum = yMinimum;
  plot->yMaximum = yMaximum;
  plot->xScale = u32(plot->panelWidth) * kScaleUnit / (xMaximum - xMinimum);
  plot->yScale = u32(plot->panelHeight) * kScaleUnit / (yMaximum - yMinimum);
  return 0;
}

// Adds a region with the rectangle in panel coordinates: a group box when
// framed, else a plain panel, with its colour, label (above the region when
// labelAbove is 1, else below it) and marker picture, each optional. Null
// without a plot or rectangle, when the ten slots are taken, or when the
// record or its box cannot be made.
PointPlotRegion *AddScaledPointPlotRegion(PointPlot *plot, const i32 *rectangle,
                                          const char *markerPath, const u32 *colour,
                                          const char *label, i32 labelAbove, u8 framed) {
  return NewRegion(plot, rectangle, markerPath, colour, label, labelAbove, framed != 0, true);
}

// The same without a marker, the box kind taken from the plot's regionsFramed.
PointPlotRegion *AddPointPlotRegion(PointPlot *plot, const i32 *rectangle, const u32 *colour,
                                    const char *label, i32 labelAbove) {
  if (!plot) return nullptr;
  return NewRegion(plot, rectangle, nullptr, colour, label, labelAbove, plot->regionsFramed != 0,
                   false);
}

// Gives the region a hidden marker picture at (3, 3), replacing the one it
// had. Null without a region or path, or when the host makes no picture.
Control AddRegionPoint(PointPlotRegion *region, const char *markerPath) {
  if (!region || !markerPath) return 0;
  if (region->marker) {
    gCoreFunction->DestroyControl(region->marker);
    region->marker = 0;
  }
  region->marker =
      gCoreFunction->CreateControl(region->control, kControlPicture, 0, kNearEdgeRoom,
                                   kNearEdgeRoom, kMarkerSize, kMarkerSize, 0, markerPath);
  Hide(region->marker);
  return region->marker;
}

// Sets the region's inclusive value ranges and scales; -1 as SetPlotMinMax.
i32 SetRegionMinMax(PointPlotRegion *region, u32 xMinimum, u32 xMaximum, u32 yMinimum,
                    u32 yMaximum) {
  if (!region || xMaximum <= xMinimum || yMaximum <= yMinimum) return -1;
  region->xMinimum = xMinimum;
  region->xMaximum = xMaximum;
  region->yMinimum = yMinimum;
  region->yMaximum = yMaximum;
  region->xScale = u32(region->rect[kWidth]) * kScaleUnit / (xMaximum - xMinimum);
  region->yScale = u32(region->rect[kHeight]) * kScaleUnit / (yMaximum - yMinimum);
  return 0;
}

// 1 when the pair lies in the region's ranges, both ends included.
i32 ValueInRegion(const PointPlotRegion *region, u32 x, u32 y) {
  if (!region) return 0;
  return region->xMinimum <= x && x <= region->xMaximum && region->yMinimum <= y &&
                 y <= region->yMaximum
             ? 1
             : 0;
}

// Moves the region's marker to the pair's place in the region, kept 3 pixels
// from the left and top edges and 20 from the right and bottom ones.
i32 RegionSetValues(PointPlot *, PointPlotRegion *region, u32 x, u32 y) {
  if (!region) return 0;
  const i32 pixelX = i32(region->xScale * (x - region->xMinimum) / kScaleUnit);
  const i32 pixelY = i32(region->yScale * (region->yMaximum - y) / kScaleUnit);
  if (region->marker)
    gCoreFunction->MoveControl(
        region->marker, KeepBetween(pixelX, kNearEdgeRoom, region->rect[kWidth] - kFarEdgeRoom),
        KeepBetween(pixelY, kNearEdgeRoom, region->rect[kHeight] - kFarEdgeRoom));
  return 0;
}

// Shows the pair, clamped into the plot's ranges, by the marker of every
// region holding it; the others hide theirs. With a colour those regions
// take it (and keep it as their first colour when they had none). y = -1
// hides every marker. -1 without a plot.
i32 SetPlotPointValues(PointPlot *plot, const u32 *colour, u32 x, u32 y) {
  if (!plot) return -1;
  if (y == 0xFFFFFFFF) {
    for (i32 i = 0; i < kPointPlotSlotCount && plot->regions[i]; ++i)
      Hide(plot->regions[i]->marker);
    return 0;
  }
  x = Clamp(x, plot->xMinimum, plot->xMaximum);
  y = Clamp(y, plot->yMinimum, plot->yMaximum);
  for (i32 i = 0; i < kPointPlotSlotCount && plot->regions[i]; ++i) {
    PointPlotRegion *region = plot->regions[i];
    if (!ValueInRegion(region, x, y)) {
      Hide(region->marker);
      continue;
    }
    RegionSetValues(plot, region, x, y);
    if (colour) {
      if (!region->firstColour) region->firstColour = colour;
      Colour(region->control, colour);
    }
    if (region->marker) gCoreFunction->ShowControl(region->marker);
  }
  return 0;
}

// Paints every region with colour (nothing without one).
void SetAllRegionsToColor(PointPlot *plot, const u32 *colour) {
  if (!plot || !colour) return;
  for (i32 i = 0; i < kPointPlotSlotCount && plot->regions[i]; ++i)
    Colour(plot->regions[i]->control, colour);
}

// Paints the regions back in their first colours, up to the first without one.
void ResetAllRegions(PointPlot *plot) {
  if (!plot) return;
  for (i32 i = 0; i < kPointPlotSlotCount && plot->regions[i]; ++i) {
    if (!plot->regions[i]->firstColour) return;
    Colour(plot->regions[i]->control, plot->regions[i]->firstColour);
  }
}

// Adds a free point picture placed at the pair, hidden when visible is 0.
// Null without a plot or path, when the ten slots are taken, or when the host
// makes no picture.
Control AddPoint(PointPlot *plot, const char *path, u32 x, u32 y, i32 visible) {
  if (!plot || !path) return 0;
  i32 slot = 0;
  while (slot < kPointPlotSlotCount && plot->points[slot]) ++slot;
  if (slot == kPointPlotSlotCount) return 0;
  const Control point = gCoreFunction->CreateControl(plot->panel, kControlPicture, 0, i32(x),
                                                     i32(y), kMarkerSize, kMarkerSize, 0, path);
  if (!point) return 0;
  plot->points[slot] = point;
  SetPointValues(plot, point, x, y);
  if (!visible) Hide(point);
  return point;
}

// Moves a free point to the pair, clamped into the plot's ranges; with
// avoidRegions set it stays off the edges of the first region it falls in,
// and always 3 pixels off the panel's left and top edges and 20 off its
// right and bottom ones. -1 without a plot or point.
i32 SetPointValues(PointPlot *plot, Control point, u32 x, u32 y) {
  if (!plot || !point) return -1;
  x = Clamp(x, plot->xMinimum, plot->xMaximum);
  y = Clamp(y, plot->yMinimum, plot->yMaximum);
  i32 pixel[2] = {i32(plot->xScale * (x - plot->xMinimum) / kScaleUnit),
                  i32(plot->yScale * (plot->yMaximum - y) / kScaleUnit)};
  if (plot->avoidRegions) {
    for (i32 i = 0; i < kPointPlotSlotCount && plot->regions[i]; ++i) {
      const i32 *rect = plot->regions[i]->rect;
      if (!PointInRect(pixel, rect)) continue;
      pixel[kX] =
          KeepBetween(pixel[kX], rect[kX] + kNearEdgeRoom, rect[kX] + rect[kWidth] - kFarEdgeRoom);
      pixel[kY] =
          KeepBetween(pixel[kY], rect[kY] + kNearEdgeRoom, rect[kY] + rect[kHeight] - kFarEdgeRoom);
      break;
    }
  }
  gCoreFunction->MoveControl(
      point, KeepBetween(pixel[kX], kNearEdgeRoom, plot->panelWidth - kFarEdgeRoom),
      KeepBetween(pixel[kY], kNearEdgeRoom, plot->panelHeight - kFarEdgeRoom));
  return 0;
}

// 1 when the point (x, y) lies in the rectangle, its left and top edges
// outside and its right and bottom edges inside.
i32 PointInRect(const i32 *point, const i32 *rectangle) {
  if (!point || !rectangle) return 0;
  return rectangle[kX] < point[kX] && point[kX] <= rectangle[kX] + rectangle[kWidth] &&
                 rectangle[kY] < point[kY] && point[kY] <= rectangle[kY] + rectangle[kHeight]
             ? 1
             : 0;
}
