// The battery capacity plot in-process: its panel, regions and labels, the
// region each value pair lands in (hand-typed rows, then a grid checked
// against capacity_plot_oracle.py), a raised design cycle count, and the
// layouts it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CapacityPlot.h"
#include "PlotTestSupport.h"

namespace {

using plot_test::BackColour;
using plot_test::InParent;
using plot_test::Shown;
using testing_support::Rect;

// Builds the battery capacity plot in a real window and checks where a pair of cycle count and
// percent puts its marker. Each test starts from the fixture's own copy of the built-in layout,
// changes it if needed, makes a plot with MakePlot and feeds it pairs through SetPlotPointValues.
// ShownRegions then reads the answer back from the visibility of the four markers. The plot must
// exist before values are set, and one plot takes many pairs in turn, so each new pair also has to
// hide the marker of the last.
constexpr i32 kOrigin[2] = {16, 40};
constexpr i32 kSize[2] = {400, 400};
// The regions in the order the plot adds them.
const char *const kRegionNames[] = {"OK", "green", "Replace Now", "Consumed"};

class CapacityPlotTest : public plot_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    // A copy, so the limits a test changes never reach the global layout. The region table is set
    // by hand, which keeps the tests independent of whether AttachPlotRegions has run.
    layout = sFCC_capcacityPlot;
    layout.regionTable = plotRegsions;
  }

  // The check here does not stop the test, because a fatal assertion cannot be used in a function
  // that returns a value. Callers therefore assert the pointer again before they read through it.
  PointPlot *MakePlot(const PlotSpec &s, i32 labelStyle = 0) {
    PointPlot *plot = AddPlotForBNTF(window, kOrigin, kSize, &s, labelStyle);
    EXPECT_NE(plot, nullptr);
    return plot;
  }

  // The names of the regions whose marker shows, joined by "+".
  static std::string ShownRegions(const PointPlot *plot) {
    // Joining the names exposes a marker that was left showing: two at once read as "OK+green" and
    // none as "", and neither equals a single expected name.
    std::string names;
    for (int i = 0; i < 4; ++i)
      if (plot->regions[i] && Shown(plot->regions[i]->marker))
        names += (names.empty() ? "" : "+") + std::string(kRegionNames[i]);
    return names;
  }

  PlotSpec layout{};
};

TEST_F(CapacityPlotTest, TheBuiltInPlotHasItsPanelAndFourRegions) {
  // The sizes fit shares of 60 and 40 percent with the fraction dropped: 400 wide splits into 240
  // and 160, while 344 high gives 206.4 and 137.6, kept as 206 and 137.
  const struct {
    Rect rect;
    const char *kind;
    const char *colour;
  } regions[] = {
      {{0, 0, 240, 206}, "STAT", "0FE80D"},
      {{240, 0, 160, 206}, "STAT", "0FE80D"},
      {{0, 206, 240, 137}, "GRPB", "FC0E0E"},
      {{240, 206, 160, 137}, "GRPB", "FFFF00"},
  };
  PointPlot *plot = MakePlot(layout);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(InParent(plot->frame), (Rect{16, 40, 400, 400}));
  // The panel starts at the inset of 28, and its height of 344 is the frame's 400 less twice that
  // inset.
  EXPECT_EQ(InParent(plot->panel), (Rect{28, 0, 400, 344}));
  EXPECT_EQ(BackColour(plot->frame), "F0F0F0");
  EXPECT_EQ(plot->inset, 28);
  EXPECT_EQ(plot->avoidRegions, 1);
  EXPECT_EQ(plot->regionsFramed, 1);
  // The slot after the fourth region has to stay empty, so the plot holds no region beyond the
  // named ones.
  EXPECT_EQ(plot->regions[4], nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kRegionNames[i]);
    const PointPlotRegion *region = plot->regions[i];
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(InParent(region->control), regions[i].rect);
    EXPECT_EQ(emu::KindName(shell_test::View(region->control).kind), regions[i].kind);
    EXPECT_EQ(BackColour(region->control), regions[i].colour);
    EXPECT_EQ(shell_test::View(region->marker).text, plot_test::kMarker);
    EXPECT_FALSE(Shown(region->marker));
  }
}

// A label starts at the left edge of its region, at x 0 or 240, and only leading blanks move its
// text to the right. A higher known style uses fewer of them.
TEST_F(CapacityPlotTest, TheLabelsTakeTheBlanksOfTheirStyle) {
  const struct {
    const char *name;
    i32 style;
    int okBlanks, replaceBlanks, consumedBlanks;
  } cases[] = {
      {"style 0", 0, 37, 13, 8},
      {"style 1", 1, 32, 11, 6},
      {"style 2", 2, 29, 9, 5},
      {"an unknown style as style 0", 7, 37, 13, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PointPlot *plot = MakePlot(layout, c.style);
    ASSERT_NE(plot, nullptr);
    std::vector<std::string> labels;
    std::vector<Rect> places;
    for (const emu::Json &e : testing_support::JournalOf("gui.create")) {
      // The journal also holds the plots of earlier styles, so the frame's handle picks out this
      // plot's labels. The panel has the same parent and is skipped.
      if (e["parent"].get<u64>() != plot->frame || e["control"].get<u64>() == plot->panel) continue;
      EXPECT_EQ(e["kind"], "STAT");
      labels.push_back(e["text"].get<std::string>());
      places.push_back(
          {e["x"].get<i32>(), e["y"].get<i32>(), e["width"].get<i32>(), e["height"].get<i32>()});
    }
    // The green region gets a label too, with an empty text, so there are four labels in the order
    // of the regions.
    EXPECT_EQ(labels, (std::vector<std::string>{std::string(c.okBlanks, ' ') + "OK", "",
                                                std::string(c.replaceBlanks, ' ') + "Replace Now",
                                                std::string(c.consumedBlanks, ' ') + "Consumed"}));
    EXPECT_EQ(places,
              (std::vector<Rect>{
                  {0, 6, 400, 28}, {240, 6, 400, 28}, {0, 379, 400, 28}, {240, 379, 400, 28}}));
  }
}

// The cycle limit belongs to the left side and the boundary to the upper one: 299 at 80 is "OK",
// 300 at 79 is "Consumed". Values beyond the axes, such as 12 percent or 0xFFFFFFFF cycles, still
// show the marker of the nearest region.
TEST_F(CapacityPlotTest, APairShowsTheMarkerOfItsRegion) {
  const struct {
    const char *name;
    u32 cycles, percent;
    const char *region;
  } cases[] = {
      {"the last cycle of the limit at the boundary", 299, 80, "OK"},
      {"one cycle past the limit at the boundary", 300, 80, "green"},
      {"the last cycle of the limit below the boundary", 299, 79, "Replace Now"},
      {"one cycle past the limit below the boundary", 300, 79, "Consumed"},
      {"a capacity below 20 percent", 100, 12, "Replace Now"},
      {"an unknown cycle count", 0xFFFFFFFF, 90, "green"},
      {"the origin", 0, 20, "Replace Now"},
      {"the far corner", 400, 100, "green"},
  };
  PointPlot *plot = MakePlot(layout);
  ASSERT_NE(plot, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetPlotPointValues(plot, nullptr, c.cycles, c.percent), 0);
    EXPECT_EQ(ShownRegions(plot), c.region);
  }
  ASSERT_EQ(SetPlotPointValues(plot, nullptr, 150, 90), 0);
  EXPECT_EQ(ShownRegions(plot), "OK");
  // The place is scaled inside the region, not over the whole panel. 150 cycles is about half of
  // the left side's range, so x is 120 of 240; 90 percent is half way from 80 to 100, so y is 103
  // of 206.
  EXPECT_EQ(InParent(plot->regions[0]->marker), (Rect{120, 103, 18, 18}));
}

TEST_F(CapacityPlotTest, ARaisedDesignCycleCountMovesTheSplit) {
  const struct {
    const char *name;
    u32 cycles, percent;
    const char *region;
  } cases[] = {
      {"the last cycle of the limit at the boundary", 999, 80, "OK"},
      {"one cycle past the limit at the boundary", 1000, 80, "green"},
      {"the last cycle of the limit below the boundary", 999, 79, "Replace Now"},
      {"one cycle past the limit below the boundary", 1000, 79, "Consumed"},
      {"the old limit", 300, 90, "OK"},
      {"past the new x maximum", 1200, 90, "green"},
  };
  // The maximum has to rise with the limit, since a limit too near the maximum is refused. 1100
  // and 999 leave 101 cycles on the right, just as 400 and 299 do.
  layout.xMaximum = 1100;
  layout.cycleLimit = 999;
  PointPlot *plot = MakePlot(layout);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->xMaximum, 1100u);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetPlotPointValues(plot, nullptr, c.cycles, c.percent), 0);
    EXPECT_EQ(ShownRegions(plot), c.region);
  }
}

TEST_F(CapacityPlotTest, EveryPairOfAGridShowsOneMarkerInTheRegionOfTheRules) {
  ASSERT_TRUE(testing_support::PythonHas("sys"));
  std::vector<std::pair<u32, u32>> grid;
  // These are the values around the limit and the maximum, plus the unknown count. With the 58
  // steps of 7 they make 65 counts, and against 86 percents 5590 pairs.
  std::vector<u32> cycles = {298, 299, 300, 301, 400, 401, 0xFFFFFFFF};
  for (u32 x = 0; x <= 400; x += 7) cycles.push_back(x);
  std::vector<u32> percents = {0, 19, 79, 80, 101};
  for (u32 y = 20; y <= 100; ++y) percents.push_back(y);
  for (u32 x : cycles)
    for (u32 y : percents) grid.push_back({x, y});

  const emu::fs::path dir = testing_support::MakeTempDir("capacity-grid");
  const emu::fs::path pairs = dir / "pairs.txt";
  {
    // The inner block closes the file, so all pairs are on disk before the oracle reads them.
    std::ofstream out(pairs);
    for (const auto &[x, y] : grid) out << x << " " << y << "\n";
  }
  const std::string oracle =
      std::string(VEK_SOURCE_DIR) + "/tests/velto/display/capacity_plot_oracle.py";
  // One process answers the whole grid, one line per pair in the order written. The output is held
  // in memory, so the directory can go before the comparison starts.
  std::istringstream names(
      testing_support::RunCommand("python3 '" + oracle + "' < '" + pairs.string() + "'"));
  emu::fs::remove_all(dir);

  PointPlot *plot = MakePlot(layout);
  ASSERT_NE(plot, nullptr);
  std::string expected;
  for (const auto &[x, y] : grid) {
    // A short answer has to stop the test, or the last name read would be compared with the
    // remaining pairs.
    ASSERT_TRUE(std::getline(names, expected)) << "the oracle stopped before " << x << "/" << y;
    ASSERT_EQ(SetPlotPointValues(plot, nullptr, x, y), 0);
    EXPECT_EQ(ShownRegions(plot), expected) << x << " cycles at " << y << " percent";
  }
}

// A refusal must come before anything is made: the block count and the number of created controls
// are the same before and after. With the maximum at 400, a limit of 399 leaves too little for the
// right side, and 0 leaves nothing for the left.
TEST_F(CapacityPlotTest, WhatCannotMakeThePlotGivesNull) {
  const struct {
    const char *name;
    bool parent, origin, size, table;
    i32 cycleLimit;
  } cases[] = {
      {"no region table", true, true, true, false, 299},
      {"no parent", false, true, true, true, 299},
      {"no origin", true, false, true, true, 299},
      {"no size", true, true, false, true, 299},
      {"a cycle limit leaving no room on its right", true, true, true, true, 399},
      {"a cycle limit at the x minimum", true, true, true, true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PlotSpec s = layout;
    if (!c.table) s.regionTable = nullptr;
    s.cycleLimit = c.cycleLimit;
    const size_t blocks = emu::ToolBlockCount();
    const size_t creates = testing_support::JournalOf("gui.create").size();
    EXPECT_EQ(AddPlotForBNTF(c.parent ? window : 0, c.origin ? kOrigin : nullptr,
                             c.size ? kSize : nullptr, &s, 0),
              nullptr);
    EXPECT_EQ(emu::ToolBlockCount(), blocks);
    EXPECT_EQ(testing_support::JournalOf("gui.create").size(), creates);
  }
  // The rows above always pass a layout, so the null layout is tried on its own.
  EXPECT_EQ(AddPlotForBNTF(window, kOrigin, kSize, nullptr, 0), nullptr);
}

TEST_F(CapacityPlotTest, TheRegionTableIsAttachedOnlyWhenThereIsNone) {
  const RegionSpec *kept = sFCC_capcacityPlot.regionTable;
  // Only the address of this table matters; it shows that a table already attached is not
  // replaced.
  const RegionSpec other[3] = {{100, 50}, {50, 50}, {50, 50}};
  sFCC_capcacityPlot.regionTable = nullptr;
  AttachPlotRegions();
  EXPECT_EQ(sFCC_capcacityPlot.regionTable, plotRegsions);
  sFCC_capcacityPlot.regionTable = other;
  AttachPlotRegions();
  EXPECT_EQ(sFCC_capcacityPlot.regionTable, other);
  // The layout is global and the other table lives on this stack, so the old pointer has to be put
  // back before the test returns.
  sFCC_capcacityPlot.regionTable = kept;
}

}  // namespace
