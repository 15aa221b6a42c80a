// Shared set-up of the plot tests: a booted machine with the GUI, the
// system font and a window to hold the plot, the marker picture on the tool
// volume, and readers of the controls the plot made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ModuleDriverSupport.h"
#include "PictureFiles.h"
#include "PointPlot.h"
#include "ShellTestSupport.h"
#include "ToolTestSupport.h"

namespace plot_test {

using testing_support::Rect;

constexpr char kMarker[] = "Velto.dmod\\Contents\\Resources\\black.bmp";

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootFreshState(testing_support::MinimalMachineFixture());
    ASSERT_NO_FATAL_FAILURE(testing_support::OpenDriverGui());
    ASSERT_EQ(gCoreFunction->LoadFont(&g->fontSystem16, "GUI\\Fonts\\Corsten16"), 0);
    // The bundle's marker picture, or a stand-in of its size.
    emu::fs::path marker;
    ASSERT_TRUE(emu::ResolveToolPath(kMarker, &marker));
    if (!emu::fs::exists(marker)) {
      ASSERT_TRUE(emu::WriteBmp(marker, emu::Picture(18, 18, 0x000000)));
    }
    window = gCoreFunction->CreateControl(0, kControlWindow, 0x80000000, 100, 60, 940, 600, 0,
                                          "Battery");
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    testing_support::FreeHostAllocations();
    testing_support::DropModuleDriverState();
  }

  Control window = 0;
};

// The control's rectangle in its parent.
inline Rect InParent(Control control) {
  const emu::ControlView c = shell_test::View(control);
  emu::ControlView parent;
  if (!emu::InspectControl(c.parent, &parent)) return {c.x, c.y, c.width, c.height};
  return {c.x - parent.x, c.y - parent.y, c.width, c.height};
}

inline bool Shown(Control control) { return control && shell_test::View(control).visible; }

// The last background the control was given, as "RRGGBB"; empty for none.
inline std::string BackColour(Control control) {
  std::string rgb;
  for (const emu::Json &e : testing_support::JournalOf("gui.backColour"))
    if (e["control"].get<u64>() == control) rgb = e["rgb"].get<std::string>();
  return rgb;
}

}  // namespace plot_test
