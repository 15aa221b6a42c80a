// Texts on screen.png: cells, lines, placement by kind, clipping, UTF-8, faces.
// Expectations compare drawings with each other: a glyph at an integer offset
// draws the same pixels, so a text is checked against the same text drawn
// where nothing clips or moves it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "GuiServices.h"
#include "TextDrawing.h"
#include "ToolTestSupport.h"

namespace {

namespace fs = emu::fs;

HostServiceTable *T() { return emu::ServiceTable(); }

// The background of the screen in these tests; a pixel of another colour counts as ink.
constexpr u32 kWhite = 0xFFFFFF;
// The Unicode replacement character, which stands for a host byte that has no character.
constexpr u32 kMark = 0xFFFD;

// Covers x up to but not including x + w, and y likewise. A width of 0 means empty.
struct Rect {
  i32 x = 0, y = 0, w = 0, h = 0;
};

// Lists the pixels row by row. The list does not carry the shape, so two rectangles should have
// the same width and height when their lists are compared.
std::vector<u32> Pixels(const emu::Picture &screen, Rect r) {
  std::vector<u32> out;
  for (i32 y = r.y; y < r.y + r.h; ++y)
    for (i32 x = r.x; x < r.x + r.w; ++x) out.push_back(screen.at(x, y));
  return out;
}

// The smallest rectangle holding every pixel of r that is not the background (w 0: none).
Rect InkBox(const emu::Picture &screen, Rect r, u32 background = kWhite) {
  // The edges start crossed over, left at the far right and right at the far left, and each ink
  // pixel pulls them apart. If none is found they stay crossed and the result is the empty
  // rectangle. Right and bottom are one past the last ink pixel.
  i32 left = r.x + r.w, top = r.y + r.h, right = r.x, bottom = r.y;
  for (i32 y = r.y; y < r.y + r.h; ++y)
    for (i32 x = r.x; x < r.x + r.w; ++x)
      if (screen.at(x, y) != background) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// Shared edges count as inside. The empty rectangle lies at 0,0, so for a control further in the
// check also fails when nothing was drawn.
bool Inside(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

class TextDrawing : public testing::Test {
 protected:
  // Boots a machine, puts three font files on the tool's volume, opens the GUI and loads the
  // fonts. The files must exist before LoadFont is called, and the fonts are needed by the
  // controls that the tests create.
  void SetUp() override {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    fs::path fonts = emu::ToolVolumeRoot() / "GUI" / "Fonts";
    fs::create_directories(fonts);
    // These small text files give a family, a size and, for the third, a weight. No glyphs are in
    // them; the shapes come from the faces that the drawing code uses.
    std::ofstream(fonts / "Test10") << "VEKFONT 1\nfamily Test\nsize 10\n";
    std::ofstream(fonts / "Test16") << "VEKFONT 1\nfamily Test\nsize 16\n";
    std::ofstream(fonts / "Bold16") << "VEKFONT 1\nfamily Test\nweight bold\nsize 16\n";
    ASSERT_EQ(T()->OpenGui(), 0);
    // Control 0 is the screen itself. Making it white lets InkBox find text by its difference from
    // the background.
    T()->SetControlBackColor(0, kWhite);
    for (auto [font, name] :
         {std::pair{&test10_, "Test10"}, {&test16_, "Test16"}, {&bold16_, "Bold16"}})
      ASSERT_EQ(T()->LoadFont(font, (std::string("GUI\\Fonts\\") + name).c_str()), 0);
  }
  // Creates a control and expects a handle other than 0. The position is relative to the parent,
  // and parent 0 means the screen.
  Control Make(Control parent, u32 kind, Font font, Rect r, const char *text) {
    Control c = T()->CreateControl(parent, kind, 0, r.x, r.y, r.w, r.h, font, text);
    EXPECT_NE(c, 0u) << text;
    return c;
  }
  // Draws the controls as they are at this moment, so it is called after the last of them has been
  // created and coloured.
  emu::Picture Render() {
    emu::Picture screen;
    std::string error;
    EXPECT_TRUE(emu::RenderScreen(&screen, &error)) << error;
    return screen;
  }
  Font test10_ = 0, test16_ = 0, bold16_ = 0;
};

TEST_F(TextDrawing, EachCharacterInksItsOwnCellAndNothingOutsideTheControl) {
  // The colour is wider than 32 bits so that -1 can mean "not set" without taking away a colour
  // value.
  const struct {
    const char *name;
    Font font;
    u32 size;
    i64 colour;  // -1: not set (black)
  } cases[] = {
      {"size 10", test10_, 10, -1},
      {"size 16", test16_, 16, -1},
      {"size 16 bold, coloured", bold16_, 16, 0x0000C0},
  };
  const std::string text = "Hg_W|j";
  i32 band = 40;  // each case in a band of its own
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    i32 a = i32(emu::CellAdvance(c.size)), l = i32(emu::LineHeight(c.size));
    // Four whole cells and half of the fifth.
    Rect control{100, band, 4 * a + a / 2, l};
    Control whole = Make(0, kControlStatic, c.font, control, text.c_str());
    std::vector<Rect> lone;  // each character alone in a control three cells by two lines
    for (size_t i = 0; i < text.size(); ++i) {
      // The controls start four cells apart and are three wide. A glyph that ran out of its first
      // cell would thus leave ink in its own control, where the check below finds it.
      Rect r{100 + i32(i) * 4 * a, band + 60, 3 * a, 2 * l};
      Control one = Make(0, kControlStatic, c.font, r, text.substr(i, 1).c_str());
      if (c.colour >= 0) T()->SetControlTextColor(one, u32(c.colour));
      lone.push_back(r);
    }
    if (c.colour >= 0) T()->SetControlTextColor(whole, u32(c.colour));
    emu::Picture screen = Render();

    for (size_t i = 0; i < text.size(); ++i) {
      Rect cell{lone[i].x, lone[i].y, a, l};
      Rect ink = InkBox(screen, lone[i]);
      EXPECT_GT(ink.w, 0) << text[i];
      EXPECT_TRUE(Inside(ink, cell)) << text[i];
      // Only the first four cells fit whole into the control and can be compared with the lone
      // characters.
      if (i < 4) {
        EXPECT_EQ(Pixels(screen, {control.x + i32(i) * a, control.y, a, l}), Pixels(screen, cell))
            << text[i];
      }
    }
    // The left half of the fifth cell must match the left half of the lone character: it is cut
    // off, not squeezed or dropped.
    EXPECT_EQ(Pixels(screen, {control.x + 4 * a, control.y, a / 2, l}),
              Pixels(screen, {lone[4].x, lone[4].y, a / 2, l}));
    // Searches a margin around the control for stray ink. The area ends at band + 50, above the
    // lone characters that begin at band + 60.
    EXPECT_TRUE(Inside(InkBox(screen, {50, band - 30, 700, 80}), control));
    Rect h = InkBox(screen, lone[0]);  // the glyph's size follows the font's
    EXPECT_GE(h.h, l / 2);
    EXPECT_GE(h.w, a / 2);
    std::vector<u32> all = Pixels(screen, control);
    // Blended edge pixels are not enough: at least one pixel must have the full text colour, black
    // when none was set.
    EXPECT_NE(std::find(all.begin(), all.end(), u32(c.colour >= 0 ? c.colour : 0)), all.end());
    band += 200;
  }
}

TEST_F(TextDrawing, ALineFeedStartsTheNextLineOneLineHeightLower) {
  for (auto [font, size] : {std::pair{test10_, 10u}, {test16_, 16u}}) {
    SCOPED_TRACE(size);
    i32 a = i32(emu::CellAdvance(size)), l = i32(emu::LineHeight(size));
    // Both controls stay on the screen, so the second size is placed 200 pixels lower.
    i32 y = size == 10 ? 100 : 300;
    Make(0, kControlStatic, font, {100, y, 10 * a, 5 * l}, "Ab\nAb\n\nAb");
    emu::Picture screen = Render();
    std::vector<u32> first = Pixels(screen, {100, y, 2 * a, l});
    EXPECT_GT(InkBox(screen, {100, y, 2 * a, l}).w, 0);
    EXPECT_EQ(Pixels(screen, {100, y + l, 2 * a, l}), first);
    EXPECT_EQ(InkBox(screen, {100, y + 2 * l, 10 * a, l}).w, 0);
    EXPECT_EQ(Pixels(screen, {100, y + 3 * l, 2 * a, l}), first);
    EXPECT_TRUE(Inside(InkBox(screen, {100, y, 10 * a, 5 * l}), {100, y, 2 * a, 4 * l}));
  }
}

// Each kind of control gets a static control with the same text at x 600 in the same row, and the
// two texts are compared cell by cell. Windows and group boxes place their text one cell in and
// one pixel down; a progress bar draws none.
TEST_F(TextDrawing, TextStandsWhereItsKindPutsIt) {
  i32 a = i32(emu::CellAdvance(16)), l = i32(emu::LineHeight(16));
  const struct {
    u32 kind;
    i32 dx, dy;  // from the control's top-left to the text's
    bool drawn;
  } cases[] = {
      {kControlStatic, 0, 0, true},   {kControlTextView, 0, 0, true},
      {kControlCheckBox, 0, 0, true}, {kControlWindow, a, 1, true},
      {kControlGroupBox, a, 1, true}, {kControlProgressBar, 0, 0, false},
  };
  const char *text = "Ab";
  i32 y = 20;
  std::vector<std::pair<Rect, Rect>> placed;  // the text's cells on the control and on a reference
  for (const auto &c : cases) {
    Control control = Make(0, c.kind, test16_, {100, y, 6 * a, 2 * l}, text);
    // The same white as behind the reference, so that blended glyph edges give equal pixels.
    T()->SetControlBackColor(control, kWhite);
    Make(0, kControlStatic, test16_, {600, y, 6 * a, 2 * l}, text);
    placed.push_back({{100 + c.dx, y + c.dy, 2 * a, l}, {600, y, 2 * a, l}});
    y += 3 * l;
  }
  emu::Picture screen = Render();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(emu::KindName(cases[i].kind));
    auto [onControl, reference] = placed[i];
    // Inside the frame: the frame's own pixels are not the text's.
    Rect inner{onControl.x + 1, onControl.y + 1, onControl.w - 1, onControl.h - 1};
    if (cases[i].drawn)
      EXPECT_EQ(Pixels(screen, inner),
                Pixels(screen, {reference.x + inner.x - onControl.x,
                                reference.y + inner.y - onControl.y, inner.w, inner.h}));
    else
      EXPECT_EQ(InkBox(screen, {101, onControl.y + 1, 6 * a - 2, 2 * l - 2}).w, 0);
  }
}

TEST_F(TextDrawing, ButtonTextsAreCentredWithinAPixel) {
  constexpr u32 kButtonFill = 0xDEDEDE;
  i32 a = i32(emu::CellAdvance(16)), l = i32(emu::LineHeight(16));
  // Cells is the length of the longest line and lines the number of lines. The sizes are partly
  // odd, so that the free room cannot always be halved evenly.
  const struct {
    i32 w, h;
    const char *text;
    i32 cells, lines;
  } cases[] = {
      {101, 40, "OK", 2, 1},
      {100, 41, "OK", 2, 1},
      {140, 61, "Quit", 4, 1},
      {120, 60, "Yes\nNo!", 3, 2},
  };
  i32 y = 20;
  std::vector<std::pair<Rect, Rect>> placed;  // button, reference text
  for (const auto &c : cases) {
    Rect button{100, y, c.w, c.h}, reference{600, y, 10 * a, 3 * l};
    Make(0, kControlButton, test16_, button, c.text);
    // The reference gets the button's own fill as background; on white, the blended edges of the
    // glyphs would differ.
    T()->SetControlBackColor(Make(0, kControlStatic, test16_, reference, c.text), kButtonFill);
    placed.push_back({button, reference});
    y += c.h + 20;
  }
  emu::Picture screen = Render();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    auto [button, reference] = placed[i];
    // Leaves out the button's outermost pixels, so that its border is not taken for text.
    Rect ink =
        InkBox(screen, {button.x + 1, button.y + 1, button.w - 2, button.h - 2}, kButtonFill);
    Rect referenceInk = InkBox(screen, reference, kButtonFill);
    ASSERT_GT(ink.w, 0);
    EXPECT_EQ(Pixels(screen, ink), Pixels(screen, referenceInk));
    // Ink does not start at the edge of its cell. Subtracting the same ink's offset in the
    // reference leaves the distance from the button's edge to the text's cells.
    i32 dx = (ink.x - button.x) - (referenceInk.x - reference.x);
    i32 dy = (ink.y - button.y) - (referenceInk.y - reference.y);
    // The room left of the text and right of it differ by a pixel at most; above and below too.
    EXPECT_LE(std::abs(button.w - cases[i].cells * a - 2 * dx), 1);
    EXPECT_LE(std::abs(button.h - cases[i].lines * l - 2 * dy), 1);
  }
}

TEST_F(TextDrawing, ParentsClipTheirChildrensTexts) {
  i32 a = i32(emu::CellAdvance(10)), l = i32(emu::LineHeight(10));
  const char *text = "ABCDEFGHIJ\nABCDEFGHIJ\nABCDEFGHIJ";
  Rect box{200, 200, 100, 50};
  Control parent = Make(0, kControlGroupBox, 0, box, "");
  T()->SetControlBackColor(parent, kWhite);  // a coloured box has no frame
  // The child begins at 250,220 on the screen and the box ends at 300,250, so 50 by 30 pixels of
  // the text area remain visible.
  Rect child{50, 20, 300, 100};              // its text runs past the box's right and bottom
  Make(parent, kControlStatic, test10_, child, text);
  Rect reference{600, 420, 300, 100};
  Make(0, kControlStatic, test10_, reference, text);
  emu::Picture screen = Render();

  Rect textArea{box.x + child.x, box.y + child.y, 10 * a, 3 * l};
  // If the text did not reach past the box on the right and at the bottom, the test would pass
  // without any clipping.
  ASSERT_LT(box.x + box.w, textArea.x + textArea.w);
  ASSERT_LT(box.y + box.h, textArea.y + textArea.h);
  // Inside the box a pixel must equal the unclipped reference, outside it must be white. The
  // second count makes sure that the reference really has ink in the part that is cut off.
  int wrong = 0, clippedInk = 0;
  for (i32 y = 0; y < textArea.h; ++y)
    for (i32 x = 0; x < textArea.w; ++x) {
      u32 drawn = screen.at(textArea.x + x, textArea.y + y);
      u32 unclipped = screen.at(reference.x + x, reference.y + y);
      bool inBox = textArea.x + x < box.x + box.w && textArea.y + y < box.y + box.h;
      wrong += drawn != (inBox ? unclipped : kWhite);
      clippedInk += !inBox && unclipped != kWhite;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(clippedInk, 0);
  // Also covers the surroundings of the text area, which the loop above does not visit.
  EXPECT_TRUE(Inside(InkBox(screen, {150, 150, 300, 200}), box));
}

TEST(HostText, EachByteIsOneCharacterOfTheHostSet) {
  // In the third case from the end the string is split after \xF0, since a hex escape takes in all
  // hex digits that follow and "B" is one of them.
  const struct {
    const char *name;
    const char *text;
    std::vector<u32> codes;
  } cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"copyright sign", "\xA9 2009", {0xA9, ' ', '2', '0', '0', '9'}},
      {"bullet", "\xA5 TESTING", {0x2022, ' ', 'T', 'E', 'S', 'T', 'I', 'N', 'G'}},
      {"accented letters", "\x80\x8E\x9F", {0xC4, 0xE9, 0xFC}},
      {"a UTF-8 pair is two characters", "\xC2\xA9", {0xAC, 0xA9}},
      {"the byte without a character",
       "A\xF0"
       "B",
       {'A', kMark, 'B'}},
      {"last byte", "\xFF", {0x2C7}},
  };
  for (const auto &c : cases) EXPECT_EQ(emu::DecodeHostText(c.text), c.codes) << c.name;
}

TEST_F(TextDrawing, TheByteWithoutACharacterDrawsTheMarkAndTheRestOfTheText) {
  i32 a = i32(emu::CellAdvance(16)), l = i32(emu::LineHeight(16));
  // Split for the same reason: "B" and "c" would otherwise become part of the escape.
  Make(0, kControlStatic, test16_, {100, 100, 10 * a, l},
       "A\xF0"
       "Bc");
  // The reference has a blank in the second cell. The letters around it must match, so the mark
  // takes exactly one cell and does not end the text.
  Make(0, kControlStatic, test16_, {100, 300, 10 * a, l}, "A Bc");
  emu::Picture screen = Render();
  EXPECT_GT(InkBox(screen, {100 + a, 100, a, l}).w, 0);  // the mark
  EXPECT_EQ(Pixels(screen, {100, 100, a, l}), Pixels(screen, {100, 300, a, l}));
  EXPECT_EQ(Pixels(screen, {100 + 2 * a, 100, 2 * a, l}),
            Pixels(screen, {100 + 2 * a, 300, 2 * a, l}));
}

TEST_F(TextDrawing, ACharacterTheFaceLacksDrawsItsMissingGlyphBox) {
  i32 a = i32(emu::CellAdvance(16)), l = i32(emu::LineHeight(16));
  // 0xDA is the fraction slash, which the face does not have; 0xF0 draws the mark.
  Make(0, kControlStatic, test16_, {100, 100, a, l}, "\xDA");
  Make(0, kControlStatic, test16_, {300, 100, a, l}, "\xF0");
  emu::Picture screen = Render();
  EXPECT_GT(InkBox(screen, {100, 100, a, l}).w, 0);
  // The two must differ: a character missing from the face shows the face's own box, whereas a
  // byte without a character shows the mark.
  EXPECT_NE(Pixels(screen, {300, 100, a, l}), Pixels(screen, {100, 100, a, l}));
}

TEST_F(TextDrawing, AFontFileOfWeightBoldDrawsTheBoldFace) {
  i32 a = i32(emu::CellAdvance(16)), l = i32(emu::LineHeight(16));
  Make(0, kControlStatic, test16_, {100, 100, 4 * a, l}, "HHHH");
  Make(0, kControlStatic, bold16_, {100, 200, 4 * a, l}, "HHHH");
  emu::Picture screen = Render();
  // Adds up how far each pixel is from white: 0 for white, 255 for black. One colour channel is
  // enough, because black text on white is grey in between.
  auto darkness = [&](i32 y) {
    u64 sum = 0;
    for (u32 p : Pixels(screen, {100, y, 4 * a, l})) sum += 0xFF - (p & 0xFF);
    return sum;
  };
  // Bold must be more than a quarter darker, so 1000 for the plain text would call for more than
  // 1250. A small rounding difference does not pass.
  EXPECT_GT(darkness(200), darkness(100) * 5 / 4);
}

TEST_F(TextDrawing, TheSameScreenGivesTheSameBytes) {
  Control window = Make(0, kControlWindow, 0, {100, 100, 400, 200}, "Status");
  Make(window, kControlStatic, test16_, {16, 30, 300, 20}, "Looking for hardware.");
  Make(window, kControlButton, test10_, {16, 80, 80, 24}, "OK");
  Make(0, kControlStatic, bold16_, {40, 700, 600, 20}, "Velto \xA9 2014");
  fs::path out = emu::State().options.outDir;
  std::vector<std::string> bytes;
  for (const char *name : {"first", "second"}) {
    fs::create_directories(out / name);
    // WriteScreen is given the name of the text file and puts screen.png next to it.
    emu::WriteScreen(out / name / "screen.txt");
    std::ifstream in(out / name / "screen.png", std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Two missing or empty files would also be equal, so the size is checked first.
  EXPECT_GT(bytes[0].size(), 100u);
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST_F(TextDrawing, WithoutTheFacesScreenTxtIsWrittenAndNoPng) {
  Make(0, kControlStatic, test16_, {100, 100, 300, 20}, "Text");
  fs::path out = emu::State().options.outDir;
  fs::path faces = out / "faces";
  fs::create_directories(faces);
  // Read before the variable changes, because the faces are copied from this folder later on.
  fs::path installed = emu::TextFaceFolder();
  const char *before = std::getenv("TESK_FONT_DIR");
  // A copy of the value, as the pointer from getenv may no longer be valid after setenv.
  std::string saved = before ? before : "";
  ASSERT_EQ(setenv("TESK_FONT_DIR", faces.c_str(), 1), 0);

  testing::internal::CaptureStderr();
  emu::WriteScreen(out / "screen.txt");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(out / "screen.txt"));
  EXPECT_FALSE(fs::exists(out / "screen.png"));
  // The message must name both the package to install and the file that was not found.
  EXPECT_NE(said.find("fonts-dejavu-core"), std::string::npos) << said;
  EXPECT_NE(said.find("DejaVuSansMono.ttf"), std::string::npos) << said;

  // The override folder serves once it holds the faces.
  for (const char *name : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
    fs::copy_file(installed / name, faces / name);
  // The same process tries again, so the earlier failure must not be remembered.
  emu::WriteScreen(out / "screen.txt");
  EXPECT_TRUE(fs::exists(out / "screen.png"));
  // The environment belongs to the whole process and would affect later tests. A variable that was
  // not set before is removed, not left empty.
  if (before)
    setenv("TESK_FONT_DIR", saved.c_str(), 1);
  else
    unsetenv("TESK_FONT_DIR");
}

}  // namespace
