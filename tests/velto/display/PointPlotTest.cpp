// The point-plot widget in-process: scales, which markers a value pair
// shows and where, the clamps, the region and colour rules, the point-in-
// rectangle edges, refused ranges and refused or failed creation leaving
// nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "Colours.h"
#include "PlotTestSupport.h"

namespace {

using plot_test::BackColour;
using plot_test::InParent;
using plot_test::kMarker;
using plot_test::Shown;
using testing_support::Rect;

// The four numbers are x, y, width and height in the window. The margin takes height alone: the
// inset of 28 above and below leaves 400 - 56 = 344 rows, while the panel keeps the full width of
// 400. The scales and marker positions expected below are worked out from 400 x 344, so changing
// this rectangle or the margin changes them too.
constexpr i32 kPlotRect[4] = {16, 40, 400, 400};
constexpr i32 kMargin = 24;  // inset 28: the panel is 400 x 344

// A copy of the host's table whose CreateControl fails on its n-th call.
const HostServiceTable *sHost = nullptr;
// It has static storage because gCoreFunction goes on pointing at it after FailCreateNumber
// returns.
HostServiceTable sFailingHost;
// Counts down to the call that fails; 0 means that no failure is pending.
int sCreatesUntilFailure = 0;

Control FailingCreate(Control parent, u32 kind, i64 flags, i32 x, i32 y, i32 width, i32 height,
                      Font font, const char *text) {
  // The test for > 0 comes first so that a spent counter stays at 0 and later calls go through.
  // With n = 2 the first call lowers it to 1 and is passed on, the second lowers it to 0 and
  // returns no control, and the third is passed on again.
  if (sCreatesUntilFailure > 0 && --sCreatesUntilFailure == 0) return 0;
  // The call goes to the saved table, since gCoreFunction by now leads back to this function.
  return sHost->CreateControl(parent, kind, flags, x, y, width, height, font, text);
}

// gCoreFunction must not be the failing table when this is called. If it were, that table would be
// saved as sHost, and FailingCreate would then call itself without end.
void FailCreateNumber(int n) {
  sHost = gCoreFunction;
  // Copying the whole table keeps the other services working; CreateControl alone is replaced.
  sFailingHost = *gCoreFunction;
  sFailingHost.CreateControl = FailingCreate;
  sCreatesUntilFailure = n;
  gCoreFunction = &sFailingHost;
}

class PointPlotTest : public plot_test::PlotTest {
 protected:
  // A test that stops early can leave a failure pending, so the count is cleared before the base
  // class tears down.
  void TearDown() override {
    sCreatesUntilFailure = 0;
    PlotTest::TearDown();
  }

  // ASSERT macros cannot be used in a function that returns a value, so a failed creation is
  // recorded with EXPECT and the null is handed on. The tests assert on the pointer before they
  // use it.
  PointPlot *MakePlot() {
    PointPlot *plot = NewPointPlot(window, kPlotRect, g->fontSystem16, &cRGB_Gray1Color, kMargin);
    EXPECT_NE(plot, nullptr);
    return plot;
  }

  // A region with the marker and its ranges.
  static PointPlotRegion *Region(PointPlot *plot, const i32 (&rect)[4], u32 xMinimum, u32 xMaximum,
                                 u32 yMinimum, u32 yMaximum,
                                 const u32 *colour = &cRGB_GreenBriteColor) {
    PointPlotRegion *region = AddScaledPointPlotRegion(plot, rect, kMarker, colour, nullptr, 1, 0);
    EXPECT_NE(region, nullptr);
    if (region) {
      // A refused range is recorded as a failure here, but the region is still returned without
      // its ranges.
      EXPECT_EQ(SetRegionMinMax(region, xMinimum, xMaximum, yMinimum, yMaximum), 0);
    }
    return region;
  }

  // Empty slots are skipped, so the result has one entry per region in slot order: a left region
  // added before a right one gives {left, right}.
  static std::vector<bool> MarkersShown(const PointPlot *plot) {
    std::vector<bool> shown;
    for (const PointPlotRegion *region : plot->regions)
      if (region) shown.push_back(Shown(region->marker));
    return shown;
  }
};

// A scale is the size in pixels times 1000, divided by the range in whole numbers: 240 * 1000 /
// 299 gives 802, and 206 * 1000 / (100 - 80) gives 10300. The factor keeps a region smaller than
// its range from ending with a scale of 0: 10 pixels over 10000 values still give 1.
TEST_F(PointPlotTest, ScalesHoldPixelsTimesAThousandPerValue) {
  const struct {
    const char *name;
    i32 rect[4];
    u32 xMinimum, xMaximum, yMinimum, yMaximum;
    u32 xScale, yScale;
  } cases[] = {
      {"a region 240 wide over 299 cycles", {0, 0, 240, 206}, 0, 299, 80, 100, 802, 10300},
      {"a region 160 wide over 100 cycles", {240, 206, 160, 137}, 300, 400, 20, 79, 1600, 2322},
      {"a region narrower than its range", {0, 0, 10, 10}, 100, 10100, 0, 3000, 1, 3},
  };
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 400, 20, 100), 0);
  EXPECT_EQ(plot->xScale, 1000u);
  // The panel's height counts here, not the plot's 400: 344 * 1000 / (100 - 20) = 4300.
  EXPECT_EQ(plot->yScale, 4300u);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PointPlotRegion *region = Region(plot, c.rect, c.xMinimum, c.xMaximum, c.yMinimum, c.yMaximum);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->xScale, c.xScale);
    EXPECT_EQ(region->yScale, c.yScale);
  }
}

// Both ends of a range belong to its region, so x = 200 lies in 0..200 and in 200..400 and shows
// both markers. The pair is clamped to the plot's ranges before the regions are matched:
// 0xFFFFFFFF becomes 400 and a y of 3 becomes 10, which bring both pairs back inside a region.
TEST_F(PointPlotTest, APairShowsTheMarkersOfTheRegionsHoldingIt) {
  const struct {
    const char *name;
    u32 x, y;
    std::vector<bool> shown;
  } cases[] = {
      {"left of the shared boundary", 199, 50, {true, false}},
      {"on the shared boundary", 200, 50, {true, true}},
      {"right of the shared boundary", 201, 50, {false, true}},
      {"x of -1 clamped to the maximum", 0xFFFFFFFF, 50, {false, true}},
      {"y below the minimum clamped to it", 100, 3, {true, false}},
  };
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 400, 10, 100), 0);
  PointPlotRegion *left = Region(plot, {0, 0, 200, 344}, 0, 200, 10, 100);
  PointPlotRegion *right = Region(plot, {200, 0, 200, 344}, 200, 400, 10, 100);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(MarkersShown(plot), (std::vector<bool>{false, false}));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetPlotPointValues(plot, nullptr, c.x, c.y), 0);
    EXPECT_EQ(MarkersShown(plot), c.shown);
  }
  // The clamped -1 sits at the right region's far edge.
  ASSERT_EQ(SetPlotPointValues(plot, nullptr, 0xFFFFFFFF, 100), 0);
  // The position is relative to the region's own box. An x of 400 lies (400 - 200) * 1000 / 1000 =
  // 200 pixels in and is held at 200 - 20 = 180; a y of 100 is the top edge and is held at 3.
  EXPECT_EQ(InParent(right->marker), (Rect{180, 3, 18, 18}));
}

// For y the value 0xFFFFFFFF is a signal to hide the markers, while the same value for x is
// clamped to the maximum.
TEST_F(PointPlotTest, AYOfMinusOneHidesEveryMarkerAndMovesNone) {
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 400, 20, 100), 0);
  PointPlotRegion *left = Region(plot, {0, 0, 200, 344}, 0, 200, 20, 100);
  PointPlotRegion *right = Region(plot, {200, 0, 200, 344}, 200, 400, 20, 100);
  ASSERT_TRUE(left && right);
  // A pair on the shared boundary shows both markers first, so that there is something to hide.
  ASSERT_EQ(SetPlotPointValues(plot, nullptr, 200, 60), 0);
  ASSERT_EQ(MarkersShown(plot), (std::vector<bool>{true, true}));
  const Rect leftAt = InParent(left->marker);
  const size_t moves = testing_support::JournalOf("gui.move").size();

  EXPECT_EQ(SetPlotPointValues(plot, &cRGB_RedColor, 100, 0xFFFFFFFF), 0);
  EXPECT_EQ(MarkersShown(plot), (std::vector<bool>{false, false}));
  EXPECT_EQ(testing_support::JournalOf("gui.move").size(), moves);
  EXPECT_EQ(InParent(left->marker), leftAt);
  // Red came with the pair and x = 100 lies in the left region, yet its green stays: with this y
  // no colour is applied either.
  EXPECT_EQ(BackColour(left->control), "0FE80D");
}

// The marker's corner is the value's distance from the range's start times the scale, divided by
// 1000, with y counted down from the maximum. For 150, 90 that is 150 * 802 / 1000 = 120 and (100
// - 90) * 10300 / 1000 = 103. The result is then held between 3 and the size less 20, so x stays
// within 3..220 and y within 3..186 in this box of 240 x 206.
TEST_F(PointPlotTest, AMarkerKeepsThreePixelsFromTheNearEdgesAndTwentyFromTheFar) {
  const struct {
    const char *name;
    u32 x, y;
    i32 markerX, markerY;
  } cases[] = {
      {"the top left corner", 0, 100, 3, 3},
      {"one value in from the top left", 1, 99, 3, 10},
      {"the middle", 150, 90, 120, 103},
      {"the bottom right corner", 299, 80, 220, 186},
      {"near the bottom right", 275, 82, 220, 185},
  };
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 400, 20, 100), 0);
  PointPlotRegion *region = Region(plot, {0, 0, 240, 206}, 0, 299, 80, 100);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(InParent(region->marker), (Rect{3, 3, 18, 18}));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetPlotPointValues(plot, nullptr, c.x, c.y), 0);
    EXPECT_TRUE(Shown(region->marker));
    EXPECT_EQ(InParent(region->marker), (Rect{c.markerX, c.markerY, 18, 18}));
  }
}

TEST_F(PointPlotTest, AnEleventhRegionIsRefused) {
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  for (i32 i = 0; i < 10; ++i) {
    const i32 rect[4] = {i * 40, 0, 40, 100};
    ASSERT_NE(AddScaledPointPlotRegion(plot, rect, nullptr, nullptr, nullptr, 1, 0), nullptr) << i;
  }
  // Counted once the ten slots are full, so that a block left over from either refused call would
  // show.
  const size_t blocks = emu::ToolBlockCount();
  const i32 rect[4] = {0, 100, 40, 100};
  EXPECT_EQ(AddScaledPointPlotRegion(plot, rect, kMarker, nullptr, "eleventh", 1, 0), nullptr);
  EXPECT_EQ(AddPointPlotRegion(plot, rect, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(emu::ToolBlockCount(), blocks);
  // The tenth region began at 9 * 40 = 360; a refused call must not have overwritten the last
  // slot.
  EXPECT_EQ(plot->regions[9]->rect[0], 360);
}

TEST_F(PointPlotTest, ColoursFollowTheRegionsAndResetStopsAtOneWithout) {
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 300, 0, 100), 0);
  PointPlotRegion *red = Region(plot, {0, 0, 100, 344}, 0, 100, 0, 100, &cRGB_RedColor);
  // The ranges start at 101 and 201 so that no whole value is shared, and a pair colours one
  // region.
  PointPlotRegion *none = Region(plot, {100, 0, 100, 344}, 101, 200, 0, 100, nullptr);
  PointPlotRegion *yellow = Region(plot, {200, 0, 100, 344}, 201, 300, 0, 100, &cRGB_Yellow);
  ASSERT_TRUE(red && none && yellow);
  EXPECT_EQ(BackColour(plot->frame), "F0F0F0");
  EXPECT_EQ(BackColour(red->control), "FC0E0E");
  EXPECT_EQ(BackColour(none->control), "");

  SetAllRegionsToColor(plot, &cRGB_WhiteColor);
  // The reset goes through the slots in order and stops at the first region without a first
  // colour. Red gets its colour back, while the yellow region behind the colourless one stays
  // white.
  ResetAllRegions(plot);
  EXPECT_EQ(BackColour(red->control), "FC0E0E");
  EXPECT_EQ(BackColour(none->control), "FFFFFF");
  EXPECT_EQ(BackColour(yellow->control), "FFFFFF");

  // The region holding the pair takes the colour, and keeps it as its first
  // when it had none.
  ASSERT_EQ(SetPlotPointValues(plot, &cRGB_GreenBriteColor, 150, 50), 0);
  // The pointer itself is compared: the region keeps the address of the colour it was given, so
  // that colour must outlive the region.
  EXPECT_EQ(none->firstColour, &cRGB_GreenBriteColor);
  EXPECT_EQ(BackColour(none->control), "0FE80D");
  EXPECT_EQ(BackColour(yellow->control), "FFFFFF");
  ASSERT_EQ(SetPlotPointValues(plot, &cRGB_WhiteColor, 50, 50), 0);
  EXPECT_EQ(red->firstColour, &cRGB_RedColor);
  // A null colour changes no region; yellow is still white from the earlier call.
  SetAllRegionsToColor(plot, nullptr);
  EXPECT_EQ(BackColour(yellow->control), "FFFFFF");
  // The middle region has a first colour by now, so the reset no longer stops there and reaches
  // yellow.
  ResetAllRegions(plot);
  EXPECT_EQ(BackColour(red->control), "FC0E0E");
  EXPECT_EQ(BackColour(none->control), "0FE80D");
  EXPECT_EQ(BackColour(yellow->control), "FFFF00");
}

// The rectangle is x 10, y 20, width 30, height 40, so it ends at 40 and 60. A point is inside
// when 10 < x <= 40 and 20 < y <= 60, which leaves out the left and top edges and takes in the
// right and bottom ones.
TEST_F(PointPlotTest, APointIsInARectangleOnlyPastItsLeftAndTopEdges) {
  const struct {
    const char *name;
    i32 point[2];
    i32 inside;
  } cases[] = {
      {"on the left edge", {10, 30}, 0},        {"just past the left edge", {11, 30}, 1},
      {"on the top edge", {20, 20}, 0},         {"just past the top edge", {20, 21}, 1},
      {"on the right edge", {40, 30}, 1},       {"beyond the right edge", {41, 30}, 0},
      {"on the bottom edge", {20, 60}, 1},      {"beyond the bottom edge", {20, 61}, 0},
      {"the bottom right corner", {40, 60}, 1},
  };
  const i32 rect[4] = {10, 20, 30, 40};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInRect(c.point, rect), c.inside);
  }
}

// A maximum must be greater than its minimum, compared without sign, so a minimum of 0xFFFFFFFF is
// refused against 400. Both axes are checked before anything is stored: a good x range with a bad
// y range leaves x as it was too.
TEST_F(PointPlotTest, ARefusedRangeKeepsTheOldRangesAndScales) {
  const struct {
    const char *name;
    u32 xMinimum, xMaximum, yMinimum, yMaximum;
  } cases[] = {
      {"x maximum equal to the minimum", 50, 50, 20, 100},
      {"x maximum below the minimum", 300, 200, 20, 100},
      {"y maximum equal to the minimum", 0, 400, 60, 60},
      {"y maximum below the minimum", 0, 400, 100, 20},
      {"x minimum of -1 above any maximum", 0xFFFFFFFF, 400, 20, 100},
  };
  PointPlot *plot = MakePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(SetPlotMinMax(plot, 0, 400, 20, 100), 0);
  PointPlotRegion *region = Region(plot, {0, 0, 240, 206}, 0, 299, 80, 100);
  ASSERT_NE(region, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetPlotMinMax(plot, c.xMinimum, c.xMaximum, c.yMinimum, c.yMaximum), -1);
    EXPECT_EQ(SetRegionMinMax(region, c.xMinimum, c.xMaximum, c.yMinimum, c.yMaximum), -1);
    EXPECT_EQ((std::vector<u32>{plot->xMinimum, plot->xMaximum, plot->yMinimum, plot->yMaximum,
                                plot->xScale, plot->yScale}),
              (std::vector<u32>{0, 400, 20, 100, 1000, 4300}));
    EXPECT_EQ((std::vector<u32>{region->xMinimum, region->xMaximum, region->yMinimum,
                                region->yMaximum, region->xScale, region->yScale}),
              (std::vector<u32>{0, 299, 80, 100, 802, 10300}));
  }
  EXPECT_EQ(SetPlotMinMax(nullptr, 0, 400, 20, 100), -1);
  EXPECT_EQ(SetRegionMinMax(nullptr, 0, 400, 20, 100), -1);
}

// Block and destroy counts taken around the failure show what was undone. The frame is the first
// control and the panel the second, so a failing panel has one control to destroy. A failing
// record has none, because no control has been made by then.
TEST_F(PointPlotTest, AFailedControlLeavesNoRecordBehind) {
  const struct {
    const char *name;
    bool onRegion;        // the plot is made first, then a region fails
    int failingCreate;    // CreateControl call that fails (0: none)
    int failingAllocate;  // AllocateMemory call that fails (0: none)
    int destroyed;        // controls destroyed on the way out
  } cases[] = {
      {"the frame", false, 1, 0, 0},        {"the panel", false, 2, 0, 1},
      {"the plot record", false, 0, 1, 0},  {"the region's box", true, 1, 0, 0},
      {"the region record", true, 0, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PointPlot *plot = c.onRegion ? MakePlot() : nullptr;
    // Taken after MakePlot, so the plot's own blocks belong to the starting count.
    const size_t blocks = emu::ToolBlockCount();
    const size_t destroys = testing_support::JournalOf("gui.destroy").size();
    if (c.failingAllocate) shell_test::FailAllocationNumber(c.failingAllocate);
    if (c.failingCreate) FailCreateNumber(c.failingCreate);
    const i32 rect[4] = {0, 0, 240, 206};
    if (c.onRegion) {
      EXPECT_EQ(AddScaledPointPlotRegion(plot, rect, kMarker, &cRGB_RedColor, "label", 1, 0),
                nullptr);
      EXPECT_EQ(plot->regions[0], nullptr);
    } else {
      EXPECT_EQ(NewPointPlot(window, kPlotRect, g->fontSystem16, &cRGB_Gray1Color, kMargin),
                nullptr);
    }
    // The normal host has to be back before the slot is tried again below, and before the next
    // case copies the table.
    testing_support::UseEmulatorHost();
    sCreatesUntilFailure = 0;
    EXPECT_EQ(emu::ToolBlockCount(), blocks);
    EXPECT_EQ(testing_support::JournalOf("gui.destroy").size(), destroys + c.destroyed);
    if (c.onRegion) {
      // The slot takes the next region.
      PointPlotRegion *next = AddScaledPointPlotRegion(plot, rect, kMarker, nullptr, nullptr, 1, 0);
      EXPECT_NE(next, nullptr);
      EXPECT_EQ(plot->regions[0], next);
    }
  }
}

// The inset is 28 above and below, so the height must be more than 56; 57 leaves a panel of one
// row. A refusal comes before the first control is created and leaves no block behind.
TEST_F(PointPlotTest, NewPointPlotRefusesWhatCannotMakeAPlot) {
  const struct {
    const char *name;
    bool parent, rectangle, font;
    i32 width, height;
    bool made;
  } cases[] = {
      {"no parent", false, true, true, 400, 400, false},
      {"no rectangle", true, false, true, 400, 400, false},
      {"no font", true, true, false, 400, 400, false},
      {"a width of 0", true, true, true, 0, 400, false},
      {"a negative width", true, true, true, -5, 400, false},
      {"a height of twice the inset", true, true, true, 400, 56, false},
      {"a height below twice the inset", true, true, true, 400, 40, false},
      {"a height one above twice the inset", true, true, true, 400, 57, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const i32 rect[4] = {16, 40, c.width, c.height};
    const size_t blocks = emu::ToolBlockCount();
    const size_t creates = testing_support::JournalOf("gui.create").size();
    PointPlot *plot = NewPointPlot(c.parent ? window : 0, c.rectangle ? rect : nullptr,
                                   c.font ? g->fontSystem16 : 0, nullptr, kMargin);
    EXPECT_EQ(plot != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(plot->panelHeight, 1);
      // A plot that was made owns blocks and controls, so the checks for nothing left behind do
      // not apply.
      continue;
    }
    EXPECT_EQ(emu::ToolBlockCount(), blocks);
    EXPECT_EQ(testing_support::JournalOf("gui.create").size(), creates);
  }
}

}  // namespace
