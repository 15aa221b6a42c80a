/*
 * Boots an emulated machine with a chosen screen size and serial number, runs the tool's set-up
 * calls, and checks the state in g and the controls the emulator recorded. The order is fixed:
 * Start, then Kelm_InitializeTeskGUI for screen size, fonts and serial number, then
 * Initialize_Kelm for the status window. Geometry is read back from the finished controls through
 * View and ChildrenOf. The progress test also depends on startProgressBar, a global count kept
 * outside g.
 */
#include "Barcode.h"
#include "ShellTestSupport.h"
#include "StatusWindow.h"

namespace {

using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using shell_test::View;
using testing_support::JournalOf;
using testing_support::MinimalMachineFixture;

// A null serial leaves "_ssn_" out of the environment, which lets a test supply the number through
// systemConfig or have none at all.
emu::Json Screen(u32 width, u32 height, const char *serial) {
  emu::Json fixture = MinimalMachineFixture();
  fixture["screen"] = {{"width", width}, {"height", height}};
  if (serial) fixture["environment"]["_ssn_"] = serial;
  return fixture;
}

class StatusWindowTest : public ShellTest {
 protected:
  // Left empty so that nothing boots before a test has chosen its fixture; the tests call Start
  // instead, some of them once per case.
  void SetUp() override {}
  void Start(const emu::Json &fixture, bool withBundle = true) {
    Boot(fixture, withBundle);
    // The count lives outside g, so it is zeroed here to give repeated starts within one test the
    // same starting point.
    startProgressBar = 0;
    gCoreFunction->CopyString(g->toolName, "Veltoscope");
  }
  // The controls made inside parent, in creation order.
  std::vector<emu::ControlView> ChildrenOf(Control parent) {
    // Built from the creation journal, which gives the order. Controls that can no longer be
    // inspected are dropped, and grandchildren are left out because only the direct parent is
    // compared.
    std::vector<emu::ControlView> out;
    for (const auto &event : JournalOf("gui.create")) {
      emu::ControlView view;
      if (emu::InspectControl(event["control"], &view) && view.parent == parent)
        out.push_back(view);
    }
    return out;
  }
};

TEST_F(StatusWindowTest, SetUpLoadsFontsSerialNumberAndLogsTheDisplaySize) {
  Start(Screen(1280, 800, "VK0123456789"));
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  EXPECT_EQ(g->guiOpened, 1);
  EXPECT_EQ(g->screenWidth, 1280u);
  EXPECT_EQ(g->screenHeight, 800u);
  EXPECT_EQ(g->layoutWidth, 1280);
  EXPECT_EQ(g->screenCenterX, 640);
  EXPECT_EQ(g->screenCenterY, 400);
  EXPECT_EQ(g->wideScreen, 1);
  auto fonts = JournalOf("gui.font");
  ASSERT_EQ(fonts.size(), 7u);
  // The order matters: entry i is compared with the i-th font load in the journal.
  const char *paths[] = {"Corsten10", "Corsten14",    "Corsten16",   "Tarnwell12",
                         "Courier10", "ArialBlack32", "ArialBlack24"};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(fonts[i]["path"], std::string("GUI\\Fonts\\") + paths[i]);
    EXPECT_EQ(fonts[i]["status"], 0);
  }
  EXPECT_NE(g->fontArialBlack24, 0u);
  EXPECT_EQ(g->labelFont, g->fontSystem16);
  EXPECT_EQ(JournalOf("gui.defaultFont").at(0)["font"], g->fontDefault12);
  EXPECT_STREQ(g->systemSerialNumber, "VK0123456789");
  EXPECT_STREQ(g->testLogText, "Display width (pixels)\t1280\nDisplay height (pixels)\t800\n");
}

TEST_F(StatusWindowTest, WideScreenStartsAbove1279) {
  // One pixel below the 1280 of the test above, so the two together pin the limit from both sides.
  Start(Screen(1279, 800, nullptr));
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  EXPECT_EQ(g->wideScreen, 0);
}

TEST_F(StatusWindowTest, SerialNumberFallsBackToTheSystemConfiguration) {
  emu::Json fixture = Screen(1280, 800, nullptr);
  fixture["systemConfig"] = {{"1", {{"ssn", "CFG0000000001"}, {"override-version", "9.9.9"}}}};
  Start(fixture);
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  EXPECT_STREQ(g->systemSerialNumber, "CFG0000000001");
  EXPECT_STREQ(g->overrideVersion, "9.9.9");
  EXPECT_EQ(g->overrideVersionLength, 5);
}

TEST_F(StatusWindowTest, OverrideVersionIsTerminatedWithinItsField) {
  emu::Json fixture = Screen(1280, 800, nullptr);
  fixture["systemConfig"] = {{"1", {{"override-version", std::string(255, 'v')}}}};
  Start(fixture);
  // Filling the field with nonzero bytes proves that the set-up writes the zero after the 255th
  // 'v'. In memory that was already zero, a missing terminator would go unnoticed.
  memset(g->overrideVersion, 'x', sizeof g->overrideVersion);
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  EXPECT_EQ(std::string(g->overrideVersion), std::string(255, 'v'));
  EXPECT_EQ(g->overrideVersionLength, 255);
  EXPECT_EQ(g->systemSerialNumber[0], 0);  // no serial number anywhere
}

TEST_F(StatusWindowTest, MissingGuiFolderEndsTheSetUp) {
  emu::Json fixture = Screen(1280, 800, nullptr);
  fixture["toolVolume"] = {{"omit", {"GUI"}}};
  Start(fixture);
  // The wait is measured on the emulator's virtual clock: the message must stay up for at least
  // 4000 ms before the call returns.
  u64 before = emu::State().virtualMillis;
  EXPECT_EQ(u32(Kelm_InitializeTeskGUI()), kStatusNotFound);
  EXPECT_EQ(ConsoleContaining("Kelm: EFI 'GUI' folder not found; exiting").size(), 1u);
  EXPECT_GE(emu::State().virtualMillis - before, 4000u);
  EXPECT_EQ(g->guiOpened, 0);
  EXPECT_TRUE(JournalOf("gui.font").empty());
}

// One screen and the window expected on it. The large layout centres a window 812 wide: (1024 -
// 812) / 2 = 106. The small one starts at x = 8, is 4 narrower than the screen (1023 - 4 = 1019)
// and ends 20 above its bottom: 768 - 225 - 20 = 523. Without a serial number the small window is
// 245 high instead of 225.
struct LayoutCase {
  u32 width, height;
  const char *serial;
  bool small;
  i32 x, y, w, h;  // the status window
};

// 1024 x 768 and 1280 x 700 pass one test each; 1023 x 768 and 1280 x 699 pass neither.
const LayoutCase kLayouts[] = {
    {1024, 768, "VK0123456789", false, 106, 240, 812, 165},
    {1023, 768, "VK0123456789", true, 8, 768 - 225 - 20, 1019, 225},
    {1280, 700, "VK0123456789", false, 234, 240, 812, 165},
    {1280, 699, "VK0123456789", true, 8, 699 - 225 - 20, 1276, 225},
    {1280, 699, nullptr, true, 8, 699 - 245 - 20, 1276, 245},
    {1440, 900, "VK0123456789", false, 314, 245, 812, 165},  // clear of the right-hand column
};

TEST_F(StatusWindowTest, StatusWindowGeometryOnEveryScreen) {
  for (const LayoutCase &c : kLayouts) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << (c.serial ? "" : " no serial"));
    Start(Screen(c.width, c.height, c.serial));
    ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
    ASSERT_EQ(Initialize_Kelm(), 0);
    EXPECT_EQ(g->smallScreen, c.small);
    emu::ControlView window = View(g->statusWindow);
    EXPECT_EQ(window.text, "Status");
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.x, c.x);
    EXPECT_EQ(window.y, c.y);
    EXPECT_EQ(window.width, c.w);
    EXPECT_EQ(window.height, c.h);

    emu::ControlView title = View(g->titleLine);
    EXPECT_EQ(title.x, c.small ? 4 : 40);
    // The title sits 53 above the bottom edge, and 16 lower on a small screen: 768 - 53 = 715 in
    // the large layout, 699 - 53 + 16 = 662 in the small one.
    EXPECT_EQ(title.y, i32(c.height) - 53 + (c.small ? 16 : 0));

    i32 serialY = c.small ? 137 : 94;
    Control label = emu::FindVisibleControl(kControlStatic, "System Serial Number:");
    // Without a serial number the label must be absent. The rest of the pass is skipped, since it
    // searches for c.serial, which is null here.
    if (!c.serial) {
      EXPECT_EQ(label, 0u);
      continue;
    }
    ASSERT_NE(label, 0u);
    // Controls report screen coordinates, so the window's origin is subtracted to get offsets that
    // hold for all the layouts.
    EXPECT_EQ(View(label).x - window.x, 16);
    EXPECT_EQ(View(label).y - window.y, serialY);
    Control serial = emu::FindVisibleControl(kControlStatic, c.serial);
    ASSERT_NE(serial, 0u);
    EXPECT_EQ(View(serial).x - window.x, 216);
    // The barcode box: 14 cells of 27 x 44 at (16 + 384, serial line - 16).
    bool found = false;
    for (const emu::ControlView &child : ChildrenOf(g->statusWindow)) {
      // A group box 16 below the window's top is not the barcode's. The barcode box lies at
      // serialY - 16, which is 121 or 78, so the offset tells them apart.
      if (child.kind != kControlGroupBox || child.y - window.y == 16) continue;
      found = true;
      EXPECT_EQ(child.x - window.x, 400);
      EXPECT_EQ(child.y - window.y, serialY - 16);
      EXPECT_EQ(child.width, 402);
      EXPECT_EQ(child.height, 62);
      // The serial number has 12 characters, and the barcode takes two cells more than that.
      EXPECT_EQ(ChildrenOf(child.id).size(), 14u);
    }
    // Without this check a missing barcode box would pass, because the loop would simply find
    // nothing to compare.
    EXPECT_TRUE(found);
  }
}

TEST_F(StatusWindowTest, StatusWindowContents) {
  Start(Screen(1280, 800, "VK0123456789"));
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  ASSERT_EQ(Initialize_Kelm(), 0);
  EXPECT_EQ(g->standAloneMode, 1);
  EXPECT_EQ(g->configWindowX, 1280 - 641);
  EXPECT_EQ(g->panelX, 1280 - 681);
  EXPECT_EQ(g->configWindowY, 224);
  // This stored figure is not the width of the window itself, which is 812 on this screen.
  EXPECT_EQ(g->statusWindowWidth, 609);
  emu::ControlView bar = View(g->progressBar);
  EXPECT_EQ(bar.kind, kControlProgressBar);
  EXPECT_EQ(bar.value, 1);
  // The bar is 779 wide, one less than the box of 780 that holds it.
  EXPECT_EQ(bar.width, 812 - 33);
  EXPECT_EQ(bar.height, 0);
  emu::ControlView box = View(bar.parent);
  EXPECT_EQ(box.parent, g->statusWindow);
  EXPECT_EQ(box.width, 812 - 32);
  EXPECT_EQ(View(g->statusText).text, "Starting Velto: Searching for network.");
  EXPECT_EQ(View(g->statusText).width, 812 - 30);
  // The title line: the notice's sign in its one-byte form, and a white screen.
  std::string title = View(g->titleLine).text;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that leaves the rest of the title open.
  EXPECT_EQ(title.rfind("Veltoscope 1.0.39v15, ", 0), 0u) << title;
  EXPECT_EQ(title.find('\xC2'), std::string::npos);
  EXPECT_NE(title.find('\xA9'), std::string::npos);
  EXPECT_EQ(emu::ScreenText().rfind("screen 1280x800 back=FFFFFF", 0), 0u);
}

TEST_F(StatusWindowTest, ALongSerialNumberIsShownWholeAndItsBarcodeCut) {
  std::string serial = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 36 characters
  Start(Screen(1440, 900, serial.c_str()));
  ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
  ASSERT_EQ(Initialize_Kelm(), 0);
  EXPECT_NE(emu::FindVisibleControl(kControlStatic, serial), 0u);
  for (const emu::ControlView &child : ChildrenOf(g->statusWindow)) {
    if (child.kind == kControlGroupBox && child.y - View(g->statusWindow).y != 16) {
      // The 36 characters are cut to kBarcodeMaxText for the barcode, and the two extra cells are
      // still added.
      EXPECT_EQ(ChildrenOf(child.id).size(), kBarcodeMaxText + 2);
    }
  }
}

// ---- Progress counter

TEST_F(StatusWindowTest, ProgressCounter) {
  struct Case {
    const char *name;
    u32 sensors, memory, drives;
    std::vector<i32> steps;
    i64 value;    // the bar at the end
    i64 maximum;  // 100: never set by the counter
  };
  // The maximum is set when the count is exactly 2. Steps 1, 2, 1 give 1, 3, 4, so it stays at
  // 100. Above 20 sensors it is the sum plus 310: 21 + 4 + 2 + 310 = 337. With 20 sensors it stays
  // at 330, though the same sum would be 336. In the last case the count runs 2, 349, 350, 355
  // while the bar stays at 349.
  const Case cases[] = {
      {"first device message sets the default maximum", 0, 0, 0, {2}, 2, 330},
      {"many sensors raise the maximum", 21, 4, 2, {2, 2}, 4, 21 + 4 + 2 + 310},
      {"twenty sensors keep the default", 20, 4, 2, {2}, 2, 330},
      {"a first step of 1 skips the value 2", 0, 0, 0, {1, 2, 1}, 4, 100},
      {"the bar stops past 349", 0, 0, 0, {2, 347, 1, 5}, 349, 330},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Start(Screen(1280, 800, nullptr));
    ASSERT_EQ(Kelm_InitializeTeskGUI(), 0);
    ASSERT_EQ(Initialize_Kelm(), 0);
    // Set before the first step, because the maximum is worked out from these counts during the
    // stepping.
    g->sensorCount = c.sensors;
    g->memoryModuleCount = c.memory;
    g->hardDriveCount = c.drives;
    for (i32 step : c.steps) IncProgressBar(step);
    EXPECT_EQ(View(g->progressBar).value, c.value);
    EXPECT_EQ(View(g->progressBar).maximum, c.maximum);
  }
  startProgressBar = 0;
  IncProgressBarStart();
  IncProgressBarStartSlow();
  EXPECT_EQ(startProgressBar, 3);
  // Draws the given value directly: the bar shows 77 although the count stands at 3.
  Draw_ProgressBar(77);
  EXPECT_EQ(View(g->progressBar).value, 77);
}

}  // namespace
