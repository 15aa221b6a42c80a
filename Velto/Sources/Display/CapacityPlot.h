// The battery capacity plot: charge cycles against full-charge capacity in
// percent of design, in four regions built on the point-plot widget.
#pragma once

#include "PointPlot.h"

// A region row: width and height in percent of the plot panel.
struct RegionSpec {
  i32 widthPercent;
  i32 heightPercent;
};

struct PlotSpec {
  i32 plotHeight;
  i32 xMinimum;
  i32 xMaximum;
  i32 yMinimum;
  i32 yMaximum;
  i32 cycleLimit;        // the last cycle count of the left column of regions
  i32 capacityBoundary;  // the lowest capacity percent of the upper band
  const RegionSpec *regionTable;
};

extern PlotSpec sFCC_capcacityPlot;
extern const RegionSpec plotRegsions[3];

// Gives the capacity plot layout its region table when it has none yet.
void AttachPlotRegions();

// Builds the plot in parent at origin with size; labelStyle 0 to 2 chooses
// the labels' leading blanks. Null when the plot cannot be made or the
// layout has no region table.
PointPlot *AddPlotForBNTF(Control parent, const i32 *origin, const i32 *size,
                          const PlotSpec *layout, i32 labelStyle);
