/*
 * Drives the GUI services of the host service table on an emulated machine and checks fonts,
 * controls, colours and the drawn screen. SetUp boots a machine and lays out its GUI folder, a
 * font and a picture; a test then calls Open, because CreateControl answers 0 until OpenGui has
 * succeeded. Effects are read back by three routes: InspectControl for one control, the journal
 * for what was recorded, and ScreenText or RenderScreen for the whole screen. Positions are passed
 * relative to a parent but read back as absolute. The bitmap test at the end of the first group
 * needs no machine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "GuiServices.h"
#include "ToolTestSupport.h"

namespace {

using testing_support::JournalOf;

HostServiceTable *T() { return emu::ServiceTable(); }

// A machine without the bundle: the test lays out its own GUI folder, font and picture.
class GuiTest : public testing::Test {
 protected:
  // A test that needs another fixture calls Boot again in its body, so such a test has booted
  // twice and the folders and files are laid out again for the second machine.
  void SetUp() override { Boot(testing_support::MinimalMachineFixture()); }
  // The ASSERT at the end returns from Boot alone. Inside SetUp a fatal failure also keeps the
  // test body from running, but after a second Boot called by a test the body goes on.
  void Boot(const emu::Json &fixture) {
    testing_support::BootTestMachine(fixture, {.withBundle = false});
    emu::fs::path root = emu::ToolVolumeRoot();
    emu::fs::create_directories(root / "GUI" / "Fonts");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a font is loaded from it.
    std::ofstream(root / "GUI" / "Fonts" / "Test10") << "VEKFONT 1\nfamily Test\nsize 10\n";
    // This file exists but lacks the font header, which lets a test tell kStatusUnsupported from
    // kStatusNotFound.
    std::ofstream(root / "GUI" / "Fonts" / "Broken") << "not a font\n";
    emu::fs::create_directories(root / "pics");
    // Four by two pixels of blue, with red at the top left and green at the bottom right. The two
    // odd corners make a flipped, shifted or wrongly scaled drawing show up in the pixel checks.
    emu::Picture picture(4, 2, 0x0000FF);
    picture.at(0, 0) = 0xFF0000;
    picture.at(3, 1) = 0x00FF00;
    ASSERT_TRUE(emu::WriteBmp(root / "pics" / "p.bmp", picture));
  }
  void Open() { ASSERT_EQ(T()->OpenGui(), 0); }
  // The argument after the kind and the font are both passed as 0. A test that needs a starting
  // value, scroll flags or a font calls CreateControl itself. The result is not checked here, so a
  // refusal comes back as 0.
  Control Make(Control parent, u32 kind, i32 x, i32 y, i32 w, i32 h, const char *text = "") {
    return T()->CreateControl(parent, kind, 0, x, y, w, h, 0, text);
  }
  // The position in the view is absolute, summed over the parents, whereas CreateControl takes it
  // relative to the parent. A dead handle records a failure but does not stop the test.
  emu::ControlView View(Control c) {
    emu::ControlView v;
    EXPECT_TRUE(emu::InspectControl(c, &v));
    return v;
  }
};

TEST_F(GuiTest, OpenNeedsTheGuiFolder) {
  EXPECT_EQ(T()->CreateControl(0, kControlWindow, 0, 0, 0, 10, 10, 0, "early"), 0u);
  // Boot made the folder, so it has to go before the refusal can be seen.
  emu::fs::remove_all(emu::ToolVolumeRoot() / "GUI");
  EXPECT_EQ(u32(T()->OpenGui()), kStatusNotFound);
  // The bare folder is enough for OpenGui: Fonts is not made again.
  emu::fs::create_directories(emu::ToolVolumeRoot() / "GUI");
  EXPECT_EQ(T()->OpenGui(), 0);
  // The refused attempt is journaled as well as the successful one, so entry 0 is the refusal.
  auto opens = JournalOf("gui.open");
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0]["status"], kStatusNotFound);
}

TEST_F(GuiTest, ScreenSizeComesFromTheMachine) {
  EXPECT_EQ(T()->GetScreenWidth(), 1280u);
  EXPECT_EQ(T()->GetScreenHeight(), 800u);
  // Without its "screen" section the fixture gives no size, and the services fall back to 1440 by
  // 900. The 1280 by 800 checked above comes from the minimal fixture.
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture.erase("screen");
  Boot(fixture);
  EXPECT_EQ(T()->GetScreenWidth(), 1440u);
  EXPECT_EQ(T()->GetScreenHeight(), 900u);
}

TEST_F(GuiTest, FontsLoadByPathAndMeasureBySize) {
  Open();
  Font font = 0;
  EXPECT_EQ(T()->LoadFont(&font, "GUI\\Fonts\\Test10"), 0);
  // Handles up to 2 are not given to a loaded font.
  EXPECT_GT(font, 2u);
  Font missing = 0;
  EXPECT_EQ(u32(T()->LoadFont(&missing, "GUI\\Fonts\\Nothing")), kStatusNotFound);
  EXPECT_EQ(u32(T()->LoadFont(&missing, "GUI\\Fonts\\Broken")), kStatusUnsupported);
  // A path that climbs out of the tool's volume is answered like a missing file, not with a status
  // of its own.
  EXPECT_EQ(u32(T()->LoadFont(&missing, "..\\outside")), kStatusNotFound);
  // None of the three refused loads wrote to the handle.
  EXPECT_EQ(missing, 0u);
  u32 w = 0, h = 0;
  EXPECT_EQ(T()->MeasureText(font, "abcde", &w, &h), 0);
  EXPECT_EQ(w, 5u * 6);  // size 10: 6 pixels a character, 13 a line
  EXPECT_EQ(h, 13u);
  // The width is that of the longest line, 4 characters by 6 pixels = 24. The newline at the end
  // opens a further, empty line, so the height is 3 lines by 13 = 39.
  EXPECT_EQ(T()->MeasureText(font, "ab\nabcd\n", &w, &h), 0);
  EXPECT_EQ(w, 4u * 6);
  EXPECT_EQ(h, 3u * 13);
  EXPECT_EQ(T()->MeasureText(0, "abc", &w, &h), 0);  // no default font yet: size 12
  EXPECT_EQ(w, 3u * 8);
  // From here on font 0 means Test10, so the same three characters shrink from 3 x 8 = 24 to 3 x 6
  // = 18 pixels.
  EXPECT_EQ(T()->SetDefaultFont(font), 0);
  EXPECT_EQ(T()->MeasureText(0, "abc", &w, &h), 0);
  EXPECT_EQ(w, 3u * 6);
  // Only 0 stands for the default font; an unknown handle is refused and does not fall back to it.
  EXPECT_EQ(u32(T()->MeasureText(12345, "abc", &w, &h)), kStatusNotFound);
}

TEST_F(GuiTest, GeometryIsRelativeToTheParent) {
  Open();
  Control window = Make(0, kControlWindow, 100, 50, 400, 300, "W");
  Control box = Make(window, kControlGroupBox, 10, 20, 200, 100);
  Control text = Make(box, kControlStatic, 5, 6, 50, 10, "t");
  // Each level adds its offset: x is 100 + 10 + 5 = 115 and y is 50 + 20 + 6 = 76.
  EXPECT_EQ(View(text).x, 115);
  EXPECT_EQ(View(text).y, 76);
  EXPECT_TRUE(View(text).visible);
  // Moving the window carries its descendants along, since their own offsets stay as they were: 0
  // + 10 + 5 = 15.
  EXPECT_EQ(T()->MoveControl(window, 0, 0), 0);
  EXPECT_EQ(View(text).x, 15);
  EXPECT_EQ(T()->ResizeControl(box, 30, 0), 0);
  EXPECT_EQ(View(box).width, 30);
  EXPECT_EQ(View(box).height, 0);
  // The text is not hidden itself. Its view counts it as visible only while its parents are
  // visible too, so showing the window again is enough to bring it back.
  EXPECT_EQ(T()->HideControl(window), 0);
  EXPECT_FALSE(View(text).visible);
  EXPECT_EQ(T()->ShowControl(window), 0);
  EXPECT_TRUE(View(text).visible);
  // Destroying the window also ends the box and the text inside it, so the calls below name dead
  // handles and answer a status other than 0.
  EXPECT_EQ(T()->DestroyControl(window), 0);
  emu::ControlView gone;
  EXPECT_FALSE(emu::InspectControl(text, &gone));
  EXPECT_NE(T()->SetControlText(text, "x"), 0);
  EXPECT_NE(T()->ShowControl(box), 0);
  // This service has no status to return: a dead control and handle 0 both read as not enabled.
  EXPECT_EQ(T()->IsControlEnabled(box), 0u);
  EXPECT_EQ(T()->IsControlEnabled(0), 0u);
}

TEST_F(GuiTest, CallsNamingADeadControlAreJournaledAndCounted) {
  Open();
  char text[8];
  // One row for each service that takes a control handle. A service added to the table with such
  // an argument belongs here too. std::function is needed because the GetControlText row captures
  // the buffer, so it cannot be a plain function pointer.
  const struct {
    const char *service;
    std::function<void(Control)> call;
  } cases[] = {
      {"CreateControl",
       [](Control c) { T()->CreateControl(c, kControlStatic, 0, 0, 0, 1, 1, 0, ""); }},
      {"DestroyControl", [](Control c) { T()->DestroyControl(c); }},
      {"ShowControl", [](Control c) { T()->ShowControl(c); }},
      {"HideControl", [](Control c) { T()->HideControl(c); }},
      {"MoveControl", [](Control c) { T()->MoveControl(c, 1, 1); }},
      {"ResizeControl", [](Control c) { T()->ResizeControl(c, 1, 1); }},
      {"SetControlText", [](Control c) { T()->SetControlText(c, "x"); }},
      {"GetControlText", [&](Control c) { T()->GetControlText(c, text, sizeof text); }},
      {"AppendControlText", [](Control c) { T()->AppendControlText(c, "x"); }},
      {"SetControlValue", [](Control c) { T()->SetControlValue(c, 1); }},
      {"GetControlValue", [](Control c) { T()->GetControlValue(c); }},
      {"SetControlMaximum", [](Control c) { T()->SetControlMaximum(c, 1); }},
      {"SetControlTextColor", [](Control c) { T()->SetControlTextColor(c, 0); }},
      {"SetControlBackColor", [](Control c) { T()->SetControlBackColor(c, 0); }},
      {"IsControlEnabled", [](Control c) { T()->IsControlEnabled(c); }},
  };
  u64 count = 0;
  for (const auto &c : cases) {
    // The call on a live control is the counter-check: the comparison of the count below fails if
    // it was taken for a dead one.
    c.call(Make(0, kControlStatic, 0, 0, 10, 10, "alive"));  // nothing journaled
    Control window = Make(0, kControlWindow, 0, 0, 100, 100, "W");
    Control child = Make(window, kControlStatic, 0, 0, 10, 10, "child");
    EXPECT_EQ(emu::DeadHandleCount(), count) << c.service;
    T()->DestroyControl(window);  // the child goes with it
    c.call(child);
    // An ASSERT, because the next line takes the last journal entry and back() on an empty vector
    // is undefined. The macro evaluates its arguments once, so the increment inside it is sound.
    ASSERT_EQ(emu::DeadHandleCount(), ++count) << c.service;
    emu::Json dead = JournalOf("gui.deadHandle").back();
    EXPECT_EQ(dead["service"], c.service);
    EXPECT_EQ(dead["control"], child) << c.service;
    // A handle that was never given out is treated like one whose control has died, so each row
    // adds two to the count: 15 rows give 30 entries.
    c.call(424242);  // never made
    EXPECT_EQ(emu::DeadHandleCount(), ++count) << c.service;
    EXPECT_EQ(JournalOf("gui.deadHandle").back()["control"], 424242) << c.service;
    c.call(0);  // names no control
    EXPECT_EQ(emu::DeadHandleCount(), count) << c.service;
  }
  EXPECT_EQ(JournalOf("gui.deadHandle").size(), count);
  Boot(testing_support::MinimalMachineFixture());
  EXPECT_EQ(emu::DeadHandleCount(), 0u);  // counted per run
}

// Only a text view with a parent and with position and size all 0 is placed. It gets the offset
// (20, 10), the parent's width less 40 and its height less 132, never below 0. A 480 x 160 parent
// at (400, 160) gives (420, 170) and 440 x 28; for a 30 x 100 parent both differences are
// negative, so the size is 0 x 0.
TEST_F(GuiTest, ATextViewOfPositionAndSizeZeroIsPlacedInItsParent) {
  Open();
  const struct {
    const char *name;
    u32 kind;
    i32 parentWidth, parentHeight;           // 0: no parent
    i32 x, y, w, h;                          // asked for
    i32 placedX, placedY, placedW, placedH;  // absolute; the parent stands at (400, 160)
  } cases[] = {
      {"in a 480 x 480 dialog", kControlTextView, 480, 480, 0, 0, 0, 0, 420, 170, 440, 348},
      {"in a 480 x 160 dialog", kControlTextView, 480, 160, 0, 0, 0, 0, 420, 170, 440, 28},
      {"a parent too small leaves it empty", kControlTextView, 30, 100, 0, 0, 0, 0, 420, 170, 0, 0},
      {"a given place is kept", kControlTextView, 480, 480, 5, 6, 100, 50, 405, 166, 100, 50},
      {"a given position with size 0 is kept", kControlTextView, 480, 480, 5, 6, 0, 0, 405, 166, 0,
       0},
      {"a view without a parent keeps 0", kControlTextView, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"other kinds keep 0", kControlStatic, 480, 480, 0, 0, 0, 0, 400, 160, 0, 0},
  };
  for (const auto &c : cases) {
    // Width 0 in a row means no parent is made and handle 0 is passed.
    Control parent =
        c.parentWidth ? Make(0, kControlWindow, 400, 160, c.parentWidth, c.parentHeight, "W") : 0;
    Control view = Make(parent, c.kind, c.x, c.y, c.w, c.h);
    emu::ControlView v = View(view);
    EXPECT_EQ(v.x, c.placedX) << c.name;
    EXPECT_EQ(v.y, c.placedY) << c.name;
    EXPECT_EQ(v.width, c.placedW) << c.name;
    EXPECT_EQ(v.height, c.placedH) << c.name;
    if (parent) T()->DestroyControl(parent);
  }
  // The journal shows where the view was placed, relative to its parent.
  emu::Json first = JournalOf("gui.create").at(1);
  // Entry 1 is the view of the first row, because entry 0 is its parent window. The absolute 420
  // and 170 appear here as 20 and 10.
  EXPECT_EQ(first["kind"], "TXTV");
  EXPECT_EQ(first["x"], 20);
  EXPECT_EQ(first["y"], 10);
  EXPECT_EQ(first["width"], 440);
  EXPECT_EQ(first["height"], 348);
}

TEST_F(GuiTest, CreationRefusals) {
  Open();
  // Each row has a single fault and is otherwise acceptable, so a refusal can only come from what
  // its name says.
  const struct {
    const char *name;
    Control parent;
    u32 kind;
    i32 w, h;
    Font font;
    const char *text;
  } cases[] = {
      {"unknown kind", 0, FourCC("ZZZZ"), 10, 10, 0, ""},
      {"no such parent", 999999, kControlStatic, 10, 10, 0, ""},
      {"no such font", 0, kControlStatic, 10, 10, 999999, ""},
      {"negative size", 0, kControlStatic, -1, 10, 0, ""},
      {"missing picture", 0, kControlPicture, 4, 2, 0, "pics\\none.bmp"},
      {"picture outside the volume", 0, kControlPicture, 4, 2, 0, "..\\p.bmp"},
      {"not a bitmap", 0, kControlPicture, 4, 2, 0, "GUI\\Fonts\\Test10"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(T()->CreateControl(c.parent, c.kind, 0, 0, 0, c.w, c.h, c.font, c.text), 0u)
        << c.name;
  // Each refusal leaves exactly one entry, seven in all. This has to be counted before any further
  // creation that could fail.
  EXPECT_EQ(JournalOf("gui.create.failed").size(), std::size(cases));
  EXPECT_NE(Make(0, kControlPicture, 0, 0, 4, 2, "pics\\p.bmp"), 0u);
  EXPECT_NE(Make(0, kControlProgressBar, 0, 0, 100, 0), 0u);  // height 0 is allowed
}

TEST_F(GuiTest, TextsValuesAndColoursAreKeptAndJournaled) {
  Open();
  // For a progress bar the third argument is the starting value.
  Control bar = T()->CreateControl(0, kControlProgressBar, 7, 0, 0, 100, 10, 0, "");
  EXPECT_EQ(T()->GetControlValue(bar), 7);
  EXPECT_EQ(T()->SetControlValue(bar, 12), 0);
  EXPECT_EQ(T()->SetControlMaximum(bar, 40), 0);
  EXPECT_EQ(View(bar).value, 12);
  EXPECT_EQ(View(bar).maximum, 40);

  Control status = Make(0, kControlStatic, 0, 0, 300, 20, "first");
  EXPECT_EQ(T()->SetControlText(status, "Looking for hardware."), 0);
  EXPECT_EQ(T()->AppendControlText(status, " More"), 0);
  char small[8];
  // Eight bytes hold seven characters and the NUL, so the text is cut to "Looking". The cut still
  // answers 0, so a caller cannot tell it from a complete text.
  EXPECT_EQ(T()->GetControlText(status, small, sizeof small), 0);
  EXPECT_STREQ(small, "Looking");
  auto texts = JournalOf("gui.text");
  // Only SetControlText writes a "gui.text" entry. The text given at creation stands in the
  // "gui.create" entry, and the appended text adds none here.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["kind"], "STAT");
  EXPECT_EQ(texts[0]["text"], "Looking for hardware.");
  EXPECT_EQ(texts[0]["control"], status);
  EXPECT_EQ(JournalOf("gui.create").back()["text"], "first");
  // Host texts are 8-bit in the host's character set: 0x8E is "é", 0xA5 a bullet.
  EXPECT_EQ(T()->SetControlText(status, "caf\x8E \xA5"), 0);
  EXPECT_EQ(JournalOf("gui.text").back()["text"], "caf\xC3\xA9 \xE2\x80\xA2");

  // The top byte of a colour is dropped: 0xFF123456 is journaled as 123456.
  EXPECT_EQ(T()->SetControlTextColor(status, 0xFF123456), 0);
  EXPECT_EQ(T()->SetControlBackColor(status, 0x00C0C0C0), 0);
  // Handle 0 colours the screen itself.
  EXPECT_EQ(T()->SetControlBackColor(0, 0xFFFFFF), 0);
  EXPECT_EQ(JournalOf("gui.textColour").back()["rgb"], "123456");
  EXPECT_EQ(JournalOf("gui.background").back()["rgb"], "FFFFFF");
}

TEST_F(GuiTest, ScreenTextListsVisibleControlsTopToBottom) {
  Open();
  Font font = 0;
  ASSERT_EQ(T()->LoadFont(&font, "GUI\\Fonts\\Test10"), 0);
  T()->SetControlBackColor(0, 0xFFFFFF);
  Control window = Make(0, kControlWindow, 100, 200, 300, 100, "Status");
  // Made before the upper control but placed below it at y 50, so an order by creation would list
  // the two the wrong way round.
  Control lower =
      T()->CreateControl(window, kControlStatic, 0, 10, 50, 80, 20, font, "lower \"b\"");
  Control upper = Make(window, kControlStatic, 10, 10, 80, 20, "upper\nline");
  T()->SetControlTextColor(upper, 0x0000FF);
  Control bar = T()->CreateControl(window, kControlProgressBar, 3, 10, 30, 80, 0, 0, "");
  Make(0, kControlStatic, 0, 5, 100, 20, "title");
  Control hidden = Make(window, kControlStatic, 0, 0, 5, 5, "hidden");
  T()->HideControl(hidden);
  Make(0, kControlPicture, 500, 500, 4, 2, "pics\\p.bmp");
  (void)lower;
  (void)bar;
  // Siblings are sorted by position, children are indented below their parent, and positions are
  // absolute: the upper text stands at 100 + 10, 200 + 10. Quotes, newlines and backslashes are
  // escaped, colours appear only where they were set, and a bar of height 0 is still listed, with
  // 100 as its default maximum.
  EXPECT_EQ(emu::ScreenText(),
            "screen 1280x800 back=FFFFFF\n"
            "  STAT 0,5 100x20 \"title\" font=default\n"
            "  WIN_ 100,200 300x100 \"Status\" font=default\n"
            "    STAT 110,210 80x20 \"upper\\nline\" text=0000FF font=default\n"
            "    PRGB 110,230 80x0 \"\" value=3 max=100\n"
            "    STAT 110,250 80x20 \"lower \\\"b\\\"\" font=Test10\n"
            "  PICT 500,500 4x2 \"pics\\\\p.bmp\"\n");
  // The search takes the real text with its newline, not the escaped form of the listing.
  Control found = emu::FindVisibleControl(kControlStatic, "upper\nline");
  EXPECT_EQ(found, upper);
  EXPECT_EQ(emu::FindVisibleControl(0, "hidden"), 0u);
}

TEST_F(GuiTest, ScreenPictureFillsWindowsAndBoxesAndDrawsPictures) {
  Open();
  T()->SetControlBackColor(0, 0x101010);
  Control window = Make(0, kControlWindow, 10, 10, 100, 60, "W");
  T()->SetControlBackColor(window, 0x202020);
  Control box = Make(window, kControlGroupBox, 10, 10, 50, 30);
  T()->SetControlBackColor(box, 0xFFFFFF);
  // Its absolute place is 10 + 10 + 2 = 22 on both axes. At 8 x 4 each source pixel covers two by
  // two, so the picture spans x 22 to 29 and y 22 to 25.
  Make(box, kControlPicture, 2, 2, 8, 4, "pics\\p.bmp");  // scaled twice
  Control gone = Make(box, kControlPicture, 30, 2, 8, 4, "pics\\p.bmp");
  T()->HideControl(gone);
  // It starts at (105, 65) and would reach x 112, but the window's last column is 109.
  Make(window, kControlPicture, 95, 55, 8, 4, "pics\\p.bmp");  // clipped by the window

  emu::Picture screen;
  std::string error;
  ASSERT_TRUE(emu::RenderScreen(&screen, &error)) << error;
  ASSERT_EQ(screen.width, 1280);
  ASSERT_EQ(screen.height, 800);
  EXPECT_EQ(screen.at(0, 0), 0x101010u);
  EXPECT_EQ(screen.at(11, 11), 0x202020u);  // inside the window's frame
  EXPECT_EQ(screen.at(10, 10), 0x404040u);  // the frame
  EXPECT_EQ(screen.at(21, 21), 0xFFFFFFu);  // a white box has no frame
  EXPECT_EQ(screen.at(22, 22), 0xFF0000u);  // the picture's top-left pixel, twice as large
  EXPECT_EQ(screen.at(23, 23), 0xFF0000u);
  // Two pixels to the right of the corner lies the second source pixel, (24 - 22) / 2 = 1, which
  // is blue.
  EXPECT_EQ(screen.at(24, 22), 0x0000FFu);
  EXPECT_EQ(screen.at(29, 25), 0x00FF00u);   // its bottom-right pixel
  EXPECT_EQ(screen.at(52, 22), 0xFFFFFFu);   // the hidden picture is not drawn
  EXPECT_EQ(screen.at(107, 67), 0x0000FFu);  // the clipped picture inside the window...
  EXPECT_EQ(screen.at(110, 66), 0x101010u);  // ...and not beyond it
}

// A window made before a picture still lies above it; among windows, and
// among the other controls, the later lies on top.
TEST_F(GuiTest, ScreenPictureDrawsWindowsAboveTheScreensOtherControls) {
  Open();
  Control early = Make(0, kControlWindow, 10, 10, 60, 40, "Early");
  T()->SetControlBackColor(early, 0x202020);
  Control late = Make(0, kControlWindow, 50, 10, 60, 40, "Late");
  T()->SetControlBackColor(late, 0x303030);
  Control box = Make(0, kControlGroupBox, 0, 0, 200, 100);
  T()->SetControlBackColor(box, 0xFFFFFF);
  Control over = Make(0, kControlGroupBox, 150, 50, 20, 20);
  T()->SetControlBackColor(over, 0x0000FF);

  emu::Picture screen;
  std::string error;
  ASSERT_TRUE(emu::RenderScreen(&screen, &error)) << error;
  // The point (20, 30) lies in the early window and in the white box, (60, 30) in both windows and
  // the box, and (160, 60) in both boxes. Only the box covers (180, 20).
  EXPECT_EQ(screen.at(20, 30), 0x202020u);   // the early window over the later box
  EXPECT_EQ(screen.at(60, 30), 0x303030u);   // the later window over the early one
  EXPECT_EQ(screen.at(160, 60), 0x0000FFu);  // the later box over the earlier one
  EXPECT_EQ(screen.at(180, 20), 0xFFFFFFu);
}

// A scroll area keeps its flags, is framed like a text view without a fill,
// and clips its children like every parent.
TEST_F(GuiTest, AScrollAreaKeepsItsFlagsAndClipsItsChildren) {
  Open();
  Control window = Make(0, kControlWindow, 10, 10, 200, 100, "W");
  T()->SetControlBackColor(window, 0x202020);
  // For a scroll area the third argument carries flags, which the listing prints in hex.
  Control scroll = T()->CreateControl(window, kControlScroll, 0x60000000, 20, 20, 100, 50, 0, "");
  ASSERT_NE(scroll, 0u);
  EXPECT_EQ(View(scroll).value, 0);  // the flags are not a value
  // The box starts at (40, 60) and would reach x 189 and y 99, past the area's last column 129 and
  // last row 79. The listing still gives its full 150 x 40; only the drawing is cut.
  Control box = Make(scroll, kControlGroupBox, 10, 30, 150, 40);
  T()->SetControlBackColor(box, 0xFFFFFF);
  // With the top bit set, the flags show that they are printed as an unsigned number.
  T()->CreateControl(window, kControlScroll, 0xE0000000, 20, 80, 30, 10, 0, "");

  EXPECT_EQ(emu::ScreenText(),
            "screen 1280x800 back=000000\n"
            "  WIN_ 10,10 200x100 \"W\" back=202020 font=default\n"
            "    SCR_ 30,30 100x50 \"\" flags=0x60000000\n"
            "      GRPB 40,60 150x40 \"\" back=FFFFFF font=default\n"
            "    SCR_ 30,90 30x10 \"\" flags=0xE0000000\n");

  emu::Picture screen;
  std::string error;
  ASSERT_TRUE(emu::RenderScreen(&screen, &error)) << error;
  EXPECT_EQ(screen.at(30, 30), 0x808080u);  // the frame
  EXPECT_EQ(screen.at(30, 79), 0x808080u);  // its bottom-left corner
  EXPECT_EQ(screen.at(35, 35), 0x202020u);  // no fill: the window shows through
  EXPECT_EQ(screen.at(50, 70), 0xFFFFFFu);  // the box inside the area
  // Column 128 is the last one inside the area's frame, and 130 the first one outside the area.
  EXPECT_EQ(screen.at(128, 70), 0xFFFFFFu);
  EXPECT_EQ(screen.at(130, 70), 0x202020u);  // cut at the area's right edge...
  EXPECT_EQ(screen.at(50, 80), 0x202020u);   // ...and at its bottom
}

TEST_F(GuiTest, WriteScreenLeavesTextAndPngBeside) {
  Open();
  Make(0, kControlWindow, 10, 10, 100, 60, "W");
  emu::fs::path file = emu::State().options.outDir / "screen.txt";
  // Only the text file's path is passed; the picture goes beside it under the same name with the
  // ending .png.
  emu::WriteScreen(file);
  std::ifstream text(file);
  std::string first;
  std::getline(text, first);
  EXPECT_EQ(first, "screen 1280x800 back=000000");

  emu::Picture png;
  ASSERT_TRUE(emu::ReadPng(emu::State().options.outDir / "screen.png", &png));
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 800);
  EXPECT_EQ(png.at(20, 60), 0xF0F0F0u);  // inside the window, below its title: its default colour
  emu::Picture screen;
  std::string error;
  ASSERT_TRUE(emu::RenderScreen(&screen, &error)) << error;
  // Nothing changed the screen since WriteScreen, so a fresh drawing must match the file pixel for
  // pixel.
  EXPECT_EQ(png.pixels, screen.pixels);
}

TEST_F(GuiTest, CloseGuiTakesTheScreenDown) {
  Open();
  Control window = Make(0, kControlWindow, 0, 0, 10, 10, "W");
  EXPECT_EQ(T()->CloseGui(), 0);
  emu::ControlView gone;
  EXPECT_FALSE(emu::InspectControl(window, &gone));
  // With the GUI closed the listing still works and consists of its header alone.
  EXPECT_EQ(emu::ScreenText(), "screen 1280x800 back=000000\n");
}

TEST(BitmapFiles, RoundTripAndRefusals) {
  emu::fs::path dir = emu::fs::path(testing::TempDir()) / "tesk-bitmap-test";
  emu::fs::create_directories(dir);
  emu::Picture picture(5, 3, 0x123456);  // odd width: rows are padded
  // The marked pixel is the last of the last row, so rows stored or read in the wrong order would
  // move it.
  picture.at(4, 2) = 0xABCDEF;
  ASSERT_TRUE(emu::WriteBmp(dir / "a.bmp", picture));
  emu::Picture back;
  std::string error;
  ASSERT_TRUE(emu::ReadBmp(dir / "a.bmp", &back, &error)) << error;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, picture.pixels);

  std::ifstream in(dir / "a.bmp", std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "short.bmp", std::ios::binary) << bytes.substr(0, bytes.size() - 4);
  std::string compressed = bytes;
  // Byte 30 is the low byte of the compression field: 14 bytes of file header plus 16 into the
  // info header.
  compressed[30] = 1;  // RLE
  std::ofstream(dir / "rle.bmp", std::ios::binary) << compressed;
  for (const char *name : {"short.bmp", "rle.bmp", "none.bmp"})
    EXPECT_FALSE(emu::ReadBmp(dir / name, &back, &error)) << name;
  emu::fs::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(GuiTest, AScriptedFailureRefusesThatTextItsTimesInEachBoot) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  // A list with one entry: the next two creations with exactly this text are to fail.
  fixture["gui"] = {{"failCreate", {{{"text", "pics\\p.bmp"}, {"times", 2}}}}};
  Boot(fixture);
  Open();
  EXPECT_EQ(Make(0, kControlPicture, 0, 0, 4, 2, "pics\\p.bmp"), 0u);
  // A control with another text is made as usual and uses up none of the two failures, so the
  // third call below is still refused and the fourth succeeds.
  EXPECT_NE(Make(0, kControlStatic, 0, 0, 4, 2, "other"), 0u);
  EXPECT_EQ(Make(0, kControlPicture, 0, 0, 4, 2, "pics\\p.bmp"), 0u);
  EXPECT_NE(Make(0, kControlPicture, 0, 0, 4, 2, "pics\\p.bmp"), 0u);
  auto failed = JournalOf("gui.create.failed");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0]["error"], "scripted failure");
  EXPECT_EQ(failed[0]["text"], "pics\\p.bmp");
}

TEST(GuiFixtures, AFailureListOfAnotherFormIsAFixtureError) {
  // In turn: no "times", a "times" of 0, a text that is a number, an extra key, a misspelt key,
  // and a list in place of the object. Each must stop the boot instead of being ignored.
  const emu::Json bad[] = {
      {{"failCreate", {{{"text", "x"}}}}},
      {{"failCreate", {{{"text", "x"}, {"times", 0}}}}},
      {{"failCreate", {{{"text", 3}, {"times", 1}}}}},
      {{"failCreate", {{{"text", "x"}, {"times", 1}, {"kind", "PICT"}}}}},
      {{"failCreat", emu::Json::array()}},
      emu::Json::array(),
  };
  for (const emu::Json &gui : bad) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["gui"] = gui;
    EXPECT_THROW(testing_support::BootTestMachine(fixture, {.withBundle = false}),
                 std::runtime_error)
        << gui.dump();
  }
}

}  // namespace
