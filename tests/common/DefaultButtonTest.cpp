/*
 * Checks how a framed button is built, reused and moved inside a window of an emulated screen.
 * Each test hands two zeroed handles to CreateDefaultButton, which fills them, and then reads the
 * controls back through View. Positions go in relative to the window but come back in screen
 * coordinates, so the expected values add the window's origin of 100, 50.
 */
#include "DefaultButton.h"
#include "ShellTestSupport.h"

namespace {

using shell_test::ShellTest;
using shell_test::View;

// Touching edges count as inside.
bool Inside(const emu::ControlView &inner, const emu::ControlView &outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class DefaultButtonTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenGuiWithFonts();
    window = gCoreFunction->CreateControl(0, kControlWindow, 0, 100, 50, 400, 300, 0, "Detail");
  }
  Control window = 0;
};

TEST_F(DefaultButtonTest, TheRingFramesTheButton) {
  Control ring = 0, button = 0;
  CreateDefaultButton(window, &ring, &button, 300, 250, 60, 20, g->fontSystem16, "OK");
  emu::ControlView r = View(ring), b = View(button);
  EXPECT_EQ(r.parent, window);
#if TOOL_PEXA
  EXPECT_EQ(b.parent, window);  // Pexa's button stands beside its ring
#else
  EXPECT_EQ(b.parent, ring);  // the button is a child of its ring
#endif
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(b.text, "OK");
  // The ring starts 3 before the button but ends 4 after it: a button at x 400 has its ring at
  // 397.
  EXPECT_EQ(b.x - r.x, 3);
  EXPECT_EQ(b.y - r.y, 3);
  EXPECT_EQ(r.x + r.width - (b.x + b.width), 4);
  EXPECT_EQ(r.y + r.height - (b.y + b.height), 4);
  EXPECT_EQ(b.x, 100 + 300);
  EXPECT_EQ(b.y, 50 + 250);
}

// Handles that are already set mean reuse: the new position and size are ignored, and a null text
// keeps the old one.
TEST_F(DefaultButtonTest, ASecondCallOnlySetsTheTextAndShows) {
  Control ring = 0, button = 0;
  CreateDefaultButton(window, &ring, &button, 10, 10, 60, 20, g->fontSystem16, "OK");
  gCoreFunction->HideControl(ring);
  size_t created = testing_support::JournalOf("gui.create").size();
  Control firstRing = ring, firstButton = button;
  CreateDefaultButton(window, &ring, &button, 99, 99, 1, 1, g->fontSystem16, "Done");
  EXPECT_EQ(testing_support::JournalOf("gui.create").size(), created);
  EXPECT_EQ(ring, firstRing);
  EXPECT_EQ(button, firstButton);
  EXPECT_EQ(View(button).text, "Done");
  EXPECT_TRUE(View(button).visible);
  EXPECT_EQ(View(ring).x, 100 + 7);  // not moved
  CreateDefaultButton(window, &ring, &button, 0, 0, 1, 1, g->fontSystem16, nullptr);
  EXPECT_EQ(View(button).text, "Done");
}

TEST_F(DefaultButtonTest, AMovedButtonStaysInsideItsRingAndWindow) {
  Control ring = 0, button = 0;
  CreateDefaultButton(window, &ring, &button, 20, 20, 60, 20, g->fontSystem16, "OK");
  // With 3, 3 the ring has just enough room at the window's top left corner.
  for (auto [x, y] : {std::pair{300, 250}, std::pair{3, 3}, std::pair{150, 100}}) {
    MoveRingButton(ring, button, x, y);
    emu::ControlView r = View(ring), b = View(button), w = View(window);
    EXPECT_TRUE(Inside(b, r)) << x << "," << y;
    EXPECT_TRUE(Inside(r, w)) << x << "," << y;
    EXPECT_EQ(b.x, w.x + x);
    EXPECT_EQ(b.y, w.y + y);
  }
}

}  // namespace
