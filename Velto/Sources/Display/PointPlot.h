// A small chart of host controls: a framed panel with two value axes, up to
// ten coloured regions with their own ranges and marker, and up to ten free
// point markers. Scales hold pixels times 1000 per value unit. Colours are
// pointers to the cRGB_ values (null: none). Plots live for the tool's
// lifetime; there is no destroy operation.
#pragma once

#include "HostServices.h"

constexpr i32 kPointPlotSlotCount = 10;

struct PointPlotRegion {
  Control control;  // the coloured box, a child of the plot's panel
  i32 rect[4];      // x, y, width, height in panel coordinates
  Control marker;   // 18 x 18 picture inside the box, hidden until used
  u32 xMinimum;
  u32 xMaximum;
  u32 yMinimum;
  u32 yMaximum;
  u32 xScale;
  u32 yScale;
  const u32 *firstColour;  // the colour ResetAllRegions paints back
};

struct PointPlot {
  Control frame;     // 'GRPB' box of the whole plot
  Control panel;     // 'STAT' inside the frame holding regions and points
  i32 panelRect[4];  // 0, 0, panelWidth, panelHeight
  Font font;
  i32 panelWidth;
  i32 panelHeight;
  u32 xMinimum;
  u32 xMaximum;
  u32 yMinimum;
  u32 yMaximum;
  u32 xScale;
  u32 yScale;
  i32 regionsFramed;  // AddPointPlotRegion makes group boxes when set
  PointPlotRegion *regions[kPointPlotSlotCount];
  Control points[kPointPlotSlotCount];
  i32 avoidRegions;  // free points stay off the edges of a region they fall in
  i32 inset;         // margin + 4: the panel's left offset and the label height
};

PointPlot *NewPointPlot(Control parent, const i32 *rectangle, Font font, const u32 *colour,
                        i32 margin);
i32 SetPlotMinMax(PointPlot *plot, u32 xMinimum, u32 xMaximum, u32 yMinimum, u32 yMaximum);
PointPlotRegion *AddScaledPointPlotRegion(PointPlot *plot, const i32 *rectangle,
                                          const char *markerPath, const u32 *colour,
                                          const char *label, i32 labelAbove, u8 framed);
PointPlotRegion *AddPointPlotRegion(PointPlot *plot, const i32 *rectangle, const u32 *colour,
                                    const char *label, i32 labelAbove);
Control AddRegionPoint(PointPlotRegion *region, const char *markerPath);
i32 SetRegionMinMax(PointPlotRegion *region, u32 xMinimum, u32 xMaximum, u32 yMinimum,
                    u32 yMaximum);
i32 ValueInRegion(const PointPlotRegion *region, u32 x, u32 y);
i32 RegionSetValues(PointPlot *plot, PointPlotRegion *region, u32 x, u32 y);
i32 SetPlotPointValues(PointPlot *plot, const u32 *colour, u32 x, u32 y);
void SetAllRegionsToColor(PointPlot *plot, const u32 *colour);
void ResetAllRegions(PointPlot *plot);
Control AddPoint(PointPlot *plot, const char *path, u32 x, u32 y, i32 visible);
i32 SetPointValues(PointPlot *plot, Control point, u32 x, u32 y);
i32 PointInRect(const i32 *point, const i32 *rectangle);
