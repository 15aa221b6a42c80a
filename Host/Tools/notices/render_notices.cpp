// Renders the battery-consumed notice pictures from notices.txt:
//   render_notices NOTICES OUTDIR [PREVIEWDIR]
// writes OUTDIR/ConsumedAndFailed_en.bmp (808 x 206), one
// ConsumedAndFailed_<code>.bmp (808 x 230) per language and Languages.bmp
// (113 x 449, the languages' own names 27 pixels apart), as 4-bit grey
// palette bitmaps; with PREVIEWDIR, also PNGs of each picture there.
// Latin and Cyrillic come from DejaVu Sans, Chinese and Japanese from Droid
// Sans Fallback, Hangul from Nanum Gothic (per character, the first face that
// has it). A text that does not
// fit its picture, or a character no face has, stops the run with a message.
// Built by render-notices.sh, not by the project's build.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// All five fonts are opened at start, so each of these paths must exist even when no character in
// the notices needs that face.
constexpr const char *kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char *kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char *kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// Debian's Droid Sans Fallback has no Hangul syllables.
constexpr const char *kHangulFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char *kHangulBoldFont = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// The languages in the order of the dialog's list.
constexpr const char *kLanguageCodes[] = {"de", "fr", "jp",    "es", "zh_CN", "nl",
                                          "ru", "it", "pt",    "da", "no",    "fi",
                                          "ko", "po", "pt_PT", "sw", "zh_TW"};

// clang-format off
constexpr int kNoticeWidth      = 808;
constexpr int kEnglishHeight    = 206;
constexpr int kTranslatedHeight = 230;
constexpr int kMarginX          = 14;   // left and right, also the wrap edge
constexpr int kMarginTop        = 12;   // the title stays put between languages
constexpr int kMarginBottom     = 8;
constexpr int kTitleSize        = 30;   // pixels per em
constexpr int kBodySize         = 22;
// A line's advance is this times its size, rounded: 41 pixels for a title line (1.38 * 30 = 41.4)
// and 30 for a body line (30.36).
constexpr double kLineAdvance   = 1.38; // ems from baseline to baseline
constexpr double kTitleGap      = 0.45; // extra ems of body size after the title
constexpr double kParagraphGap  = 0.45; // extra ems between the two text lines

constexpr int kListWidth        = 113;
constexpr int kListHeight       = 449;
constexpr int kListSize         = 14;
constexpr int kListLeft         = 4;
// Seventeen names at this step put the last middle at 8.5 + 27 * 16 = 440.5, still inside the 449
// rows of the picture.
constexpr int kListStep         = 27;   // the arrow's step in the dialog
constexpr double kListFirstMid  = 8.5;  // the arrow's middle over the first name
// clang-format on

constexpr int kGreys = 16;

// Ends the run at the first error with status 1. Being noreturn, it also lets functions such as
// Lookup end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string &message) {
  std::fprintf(stderr, "render_notices: %s\n", message.c_str());
  std::exit(1);
}

// One [code] block of the notices file. The name goes into the language list, the title and texts
// into the language's own picture; ReadNotices lets a block through only with exactly two texts.
struct Notice {
  std::string code, name, title;
  std::vector<std::string> texts;
};

// Ink coverage, 0 white to 255 black.
struct Canvas {
  int width = 0, height = 0;
  // Row by row from the top, width * height bytes, so pixel (x, y) is at y * width + x.
  std::vector<uint8_t> ink;
  // The output's file name, also quoted in the message about clipped ink.
  std::string name;
};

// Turns UTF-8 into one char32_t per character, so that the wrapping and the glyph lookup can work
// on whole characters. A stray continuation byte, a lead byte of no known form or a sequence cut
// short ends the run, with "where" in the message.
std::u32string Decode(const std::string &text, const std::string &where) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    // Unsigned, because a plain char may be signed and bytes from 0x80 up would then pass the test
    // for ASCII below.
    unsigned char lead = text[i];
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || i + extra >= text.size() + (extra == 0)) Fail("bad UTF-8 in " + where);
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 further
    // bytes. The bytes E3 81 82 give 3, then 3 * 64 + 1 = 0xC1, then 0xC1 * 64 + 2 = 0x3042.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) Fail("bad UTF-8 in " + where);
      c = (c << 6) | (text[i + k] & 0x3F);
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// Stripping the carriage return as well lets files with Windows line ends through. A string of
// blanks alone gives an empty one, which ReadNotices skips as an empty line.
std::string Trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Reads blocks that open with [code] and hold "key: value" lines. A second name or title in a
// block replaces the first, while texts add up in file order; completeness is checked only after
// the last line, so the keys may come in any order.
std::map<std::string, Notice> ReadNotices(const char *path) {
  std::ifstream in(path);
  if (!in) Fail(std::string("cannot read ") + path);
  std::map<std::string, Notice> notices;
  // Points into the map. It stays valid while more languages are inserted, because std::map does
  // not move its elements.
  Notice *current = nullptr;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    std::string where = std::string(path) + ":" + std::to_string(number);
    // A # marks a comment only as the first character of the trimmed line; further along it
    // belongs to the value.
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string code = line.substr(1, line.size() - 2);
      if (notices.count(code)) Fail(where + ": language " + code + " given twice");
      current = &notices[code];
      current->code = code;
      continue;
    }
    // Only the first colon separates key and value, so a title or text may contain colons of its
    // own.
    size_t colon = line.find(':');
    if (!current || colon == std::string::npos)
      Fail(where + ": expected [code] or name:, title:, text:");
    std::string key = line.substr(0, colon), value = Trim(line.substr(colon + 1));
    if (key == "name")
      current->name = value;
    else if (key == "title")
      current->title = value;
    else if (key == "text")
      current->texts.push_back(value);
    else
      Fail(where + ": unknown key " + key);
  }
  // The later code relies on this check: the drawing takes for granted that a title and two texts
  // are there.
  for (auto &[code, notice] : notices)
    if (notice.name.empty() || notice.title.empty() || notice.texts.size() != 2)
      Fail("language " + code + " needs a name, a title and two text lines");
  return notices;
}

// Faces -------------------------------------------------------------------

FT_Library gLibrary;
FT_Face gRegular, gBold, gCjk, gHangul, gHangulBold;

// Needs gLibrary to be initialised, so main calls FT_Init_FreeType first.
FT_Face OpenFace(const char *path) {
  FT_Face face;
  if (FT_New_Face(gLibrary, path, 0, &face)) Fail(std::string("cannot open the font ") + path);
  return face;
}

// One drawn character: its face, glyph and whether it is emboldened by hand
// (the fallback face has no bold of its own).
struct Glyph {
  FT_Face face;
  FT_UInt index;
  bool synthBold;
};

// Finds the face that draws a character, trying the DejaVu face, then the CJK one, then the Hangul
// one. FT_Get_Char_Index returns 0 for a character the face lacks, which is what moves the search
// on. Only the CJK face is marked for emboldening, as the other two come in a bold cut.
Glyph Lookup(char32_t c, bool bold, const std::string &where) {
  FT_Face primary = bold ? gBold : gRegular;
  if (FT_UInt index = FT_Get_Char_Index(primary, c)) return {primary, index, false};
  if (FT_UInt index = FT_Get_Char_Index(gCjk, c)) return {gCjk, index, bold};
  FT_Face hangul = bold ? gHangulBold : gHangul;
  if (FT_UInt index = FT_Get_Char_Index(hangul, c)) return {hangul, index, false};
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  Fail("no face has the character " + std::string(hex) + " in " + where);
}

// Loads a glyph into its face's single slot. The next load on the same face overwrites that slot,
// so callers must finish with the result before they load another glyph.
FT_GlyphSlot LoadGlyph(const Glyph &glyph, int size) {
  if (FT_Set_Pixel_Sizes(glyph.face, 0, size)) Fail("cannot set the font size");
  // Embedded bitmaps are refused so that the glyph arrives as an outline, which can be emboldened
  // before it is rendered.
  if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT))
    Fail("cannot load a glyph");
  FT_GlyphSlot slot = glyph.face->glyph;
  // Emboldening widens the advance too. Measuring and drawing both pass through here, so the
  // widths used for wrapping include it.
  if (glyph.synthBold) FT_GlyphSlot_Embolden(slot);
  return slot;
}

// Walks a line of text: returns its advance in 26.6 pixels and, with a
// canvas, draws it with its baseline at y from pen x (pixels). Ink past the
// canvas edge stops the run.
long RunLine(const std::u32string &text, int size, bool bold, const std::string &where,
             Canvas *canvas, int x, int baseline) {
  // The pen runs in 64ths of a pixel, so fractions of advances add up along the line instead of
  // being rounded at each character.
  long pen = static_cast<long>(x) * 64;
  const Glyph *previous = nullptr;
  Glyph last{};
  for (char32_t c : text) {
    Glyph glyph = Lookup(c, bold, where);
    // Kerning pairs exist only within one font, so a change of face between two characters leaves
    // the pen where it is.
    if (previous && previous->face == glyph.face && FT_HAS_KERNING(glyph.face)) {
      FT_Set_Pixel_Sizes(glyph.face, 0, size);
      FT_Vector kern;
      if (!FT_Get_Kerning(glyph.face, previous->index, glyph.index, FT_KERNING_DEFAULT, &kern))
        pen += kern.x;
    }
    FT_GlyphSlot slot = LoadGlyph(glyph, size);
    if (canvas) {
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) Fail("cannot render a glyph");
      const FT_Bitmap &bitmap = slot->bitmap;
      // Adding 32 before the shift rounds the pen to the nearest pixel: 930 is 14.53 pixels and
      // gives 15. bitmap_left then shifts from the pen to the first column of ink.
      int left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
      int top = baseline - slot->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
          uint8_t value = bitmap.buffer[row * bitmap.pitch + col];
          // Blank pixels are skipped before the bounds test, so an empty bitmap margin may hang
          // over the edge; only real ink there ends the run.
          if (!value) continue;
          int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
          if (px < 0 || py < 0 || px >= canvas->width || py >= canvas->height)
            Fail(where + " is clipped at the edge of " + canvas->name);
          uint8_t &cell = canvas->ink[py * canvas->width + px];
          // Neighbouring glyphs can overlap in their soft edges. Their coverage adds up and stops
          // at 255, where a plain byte sum would wrap round to a light value.
          cell = static_cast<uint8_t>(std::min(255, cell + value));
        }
    }
    pen += slot->advance.x;
    // glyph ends with this pass of the loop, so a copy is kept for the next character's kerning.
    last = glyph;
    previous = &last;
  }
  // Taking the start off again makes the result the same for every x, so a measured line and a
  // drawn one agree.
  return pen - static_cast<long>(x) * 64;
}

// Measures without drawing and rounds up to whole pixels: 130 units are just over 2 pixels and
// count as 3. A line accepted as fitting is therefore not wider than reported.
int Width(const std::u32string &text, int size, bool bold, const std::string &where) {
  return static_cast<int>((RunLine(text, size, bold, where, nullptr, 0, 0) + 63) >> 6);
}

// Wrapping ----------------------------------------------------------------

bool IsClosing(char32_t c) {
  static const std::u32string kClosing =
      U"。、，．！？：；）」』】〕〉》・ー〜ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]}.,!?:;%";
  return kClosing.find(c) != std::u32string::npos;
}

// Characters that must not end a line: Split glues the next character to them, unless a blank
// stands between.
bool IsOpening(char32_t c) {
  static const std::u32string kOpening = U"（「『【〔〈《([{";
  return kOpening.find(c) != std::u32string::npos;
}

// Everything below the CJK blocks counts as part of a word, so Latin, Cyrillic and digits inside
// Chinese or Japanese text are not broken in the middle.
bool IsWordChar(char32_t c) { return c < 0x2E80 && c != U' '; }

// Pieces a line may break between, each with whether a blank stood before it.
struct Piece {
  std::u32string text;
  bool blankBefore;
};

// Without breakAnywhere the pieces are simply the words between blanks. With it, each character is
// a piece of its own unless a rule joins it to the one before: "Mac本体。" gives "Mac", "本" and "体。".
// A run of blanks collapses into one flag on the piece that follows.
std::vector<Piece> Split(const std::u32string &text, bool breakAnywhere) {
  std::vector<Piece> pieces;
  bool blank = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U' ') {
      blank = true;
      continue;
    }
    // A blank always starts a new piece, whatever stands on either side of it. The test for an
    // empty list comes first because the later ones read the last piece.
    bool joinPrevious = !pieces.empty() && !blank &&
                        (!breakAnywhere || IsClosing(c) || IsOpening(pieces.back().text.back()) ||
                         (IsWordChar(c) && IsWordChar(pieces.back().text.back())));
    if (joinPrevious)
      pieces.back().text.push_back(c);
    else
      pieces.push_back({std::u32string(1, c), blank});
    blank = false;
  }
  return pieces;
}

// Fills each line greedily with as many pieces as fit in width. The whole line is measured again
// for every added piece, since kerning and rounding make the sum of separate widths inexact. An
// empty text gives no lines.
std::vector<std::u32string> Wrap(const std::u32string &text, int size, bool bold, int width,
                                 bool breakAnywhere, const std::string &where) {
  std::vector<std::u32string> lines;
  std::u32string line;
  for (const Piece &piece : Split(text, breakAnywhere)) {
    std::u32string longer =
        line.empty() ? piece.text : line + (piece.blankBefore ? U" " : U"") + piece.text;
    if (Width(longer, size, bold, where) <= width) {
      line = longer;
      continue;
    }
    if (line.empty()) Fail(where + ": a word is wider than the picture");
    lines.push_back(line);
    // The blank before this piece is dropped, as the line break takes its place.
    line = piece.text;
    // The piece has so far been measured only behind the old line, so it needs a test of its own;
    // otherwise an overlong last word would get through.
    if (Width(line, size, bold, where) > width) Fail(where + ": a word is wider than the picture");
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Pictures ----------------------------------------------------------------

Canvas NewCanvas(int width, int height, const std::string &name) {
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  // Starts all white. The cast makes the product a size_t before it is formed.
  canvas.ink.assign(static_cast<size_t>(width) * height, 0);
  canvas.name = name;
  return canvas;
}

// These codes are written without blanks between words. Korean is left out, so it wraps at its
// blanks like the European languages.
bool BreaksAnywhere(const std::string &code) {
  return code == "jp" || code == "zh_CN" || code == "zh_TW";
}

// Wraps the title and both texts into one list of lines, adds up their height and refuses the
// picture if they do not fit, and only then draws them from the top down. Short text leaves the
// spare room at the bottom.
Canvas DrawNotice(const Notice &notice, int height, const std::string &name) {
  struct Line {
    std::u32string text;
    int size;
    bool bold;
    int gapBefore;
  };
  // 808 - 2 * 14 = 780 pixels.
  const int wrapWidth = kNoticeWidth - 2 * kMarginX;
  const bool anywhere = BreaksAnywhere(notice.code);
  std::vector<Line> lines;
  std::string where = notice.code + " title";
  for (auto &text : Wrap(Decode(notice.title, where), kTitleSize, true, wrapWidth, anywhere, where))
    lines.push_back({text, kTitleSize, true, 0});
  for (size_t i = 0; i < notice.texts.size(); ++i) {
    where = notice.code + " text line " + std::to_string(i + 1);
    // Both gaps come to 10 pixels (0.45 * 22 = 9.9). Only the first wrapped line of a text carries
    // the gap; the lines after it get 0.
    int gap = static_cast<int>(std::lround((i == 0 ? kTitleGap : kParagraphGap) * kBodySize));
    for (auto &text :
         Wrap(Decode(notice.texts[i], where), kBodySize, false, wrapWidth, anywhere, where)) {
      lines.push_back({text, kBodySize, false, gap});
      gap = 0;
    }
  }
  // Each line's box is one advance high with the baseline where the font's
  // ascent puts it inside the half-leading.
  int total = 0;
  // This sum must round line by line just as the drawing loop below does, or the check and the
  // drawn height would drift apart.
  for (const Line &line : lines)
    total += line.gapBefore + static_cast<int>(std::lround(kLineAdvance * line.size));
  // 210 rows for a translation and 186 for English. A title of one line with four body lines needs
  // 41 + 2 * 10 + 4 * 30 = 181 and fits both; a fifth body line makes 211 and fits neither.
  const int room = height - kMarginTop - kMarginBottom;
  if (total > room)
    Fail(notice.code + " needs " + std::to_string(total) + " pixels of height; " + name +
         " has room for " + std::to_string(room));
  Canvas canvas = NewCanvas(kNoticeWidth, height, name);
  int top = kMarginTop;
  for (const Line &line : lines) {
    top += line.gapBefore;
    int advance = static_cast<int>(std::lround(kLineAdvance * line.size));
    // This puts the baseline 31 rows below the top of a title line (3.3 + 27.9) and 23 below that
    // of a body line (2.42 + 20.46).
    int baseline = top + static_cast<int>(
                             std::lround((kLineAdvance - 1.16) / 2 * line.size + 0.93 * line.size));
    RunLine(line.text, line.size, line.bold, notice.code + " in " + name, &canvas, kMarginX,
            baseline);
    top += advance;
  }
  return canvas;
}

// Rows above the baseline to the middle of a name's letters: half the cap
// height for alphabetic names, the middle of the ink for the others.
double MiddleAboveBaseline(const std::u32string &text, const std::string &where) {
  bool ideographic = false;
  // Start values beyond any glyph of this size, so the first one measured replaces both.
  int inkTop = -1000, inkBottom = 1000;
  for (char32_t c : text) {
    Glyph glyph = Lookup(c, false, where);
    // Characters from the regular face are left out of the ink's extent, so a blank or Latin
    // letter in a Chinese name does not shift its middle.
    if (glyph.face == gRegular) continue;
    ideographic = true;
    FT_GlyphSlot slot = LoadGlyph(glyph, kListSize);
    FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    inkTop = std::max(inkTop, slot->bitmap_top);
    // The lowest ink row relative to the baseline, negative below it: a glyph with its top at 12
    // and 14 rows ends at -2, and its middle is (12 - 2) / 2 = 5.
    inkBottom = std::min(inkBottom, slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
  }
  if (ideographic) return (inkTop + inkBottom) / 2.0;
  // The capital H stands for the cap height, so alphabetic names share one baseline offset,
  // whatever accents or descenders they have.
  FT_GlyphSlot slot = LoadGlyph(Lookup(U'H', false, where), kListSize);
  FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
  return slot->bitmap_top / 2.0;
}

Canvas DrawList(const std::map<std::string, Notice> &notices) {
  Canvas canvas = NewCanvas(kListWidth, kListHeight, "Languages.bmp");
  int index = 0;
  for (const char *code : kLanguageCodes) {
    const Notice &notice = notices.at(code);
    std::string where = std::string(code) + " name";
    std::u32string name = Decode(notice.name, where);
    int width = Width(name, kListSize, false, where);
    // Two columns stay free at the right, which leaves 113 - 2 - 4 = 107 pixels for a name.
    if (kListLeft + width > kListWidth - 2)
      Fail(where + " is " + std::to_string(width) + " pixels wide; Languages.bmp has room for " +
           std::to_string(kListWidth - 2 - kListLeft));
    double middle = kListFirstMid + kListStep * index;
    // Rows count downwards, so the baseline lies below the middle: for the first name, with 5 rows
    // from baseline to middle, 8.5 + 5 = 13.5 is rounded to 14.
    int baseline = static_cast<int>(std::lround(middle + MiddleAboveBaseline(name, where)));
    RunLine(name, kListSize, false, where, &canvas, kListLeft, baseline);
    ++index;
  }
  return canvas;
}

// Files -------------------------------------------------------------------

// The palette index of a pixel: 0 white to 15 black.
uint8_t Grey(uint8_t ink) { return static_cast<uint8_t>((ink * (kGreys - 1) + 127) / 255); }

// Writes the low byte first, as the bitmap format requires, whatever the byte order of the host.
void Put16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t> &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Uncompressed Windows bitmap, 4 bits a pixel, bottom-up.
void WriteBmp(const Canvas &canvas, const std::string &path) {
  // Bitmap rows are padded to a multiple of four bytes: 808 pixels take exactly 404 bytes, while
  // 113 pixels take 57 and are stored in 60.
  const uint32_t rowBytes = ((canvas.width * 4 + 31) / 32) * 4;
  const uint32_t pixelOffset = 14 + 40 + kGreys * 4;
  const uint32_t imageBytes = rowBytes * canvas.height;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + imageBytes);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, canvas.width);
  Put32(out, canvas.height);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots an inch
  Put32(out, 2835);
  Put32(out, kGreys);
  Put32(out, kGreys);
  for (int i = 0; i < kGreys; ++i) {
    // The levels fall in steps of 17 from 255 to 0, so index 0 is white and the zeroed padding is
    // white too.
    uint8_t level = static_cast<uint8_t>(255 - i * 255 / (kGreys - 1));
    out.insert(out.end(), {level, level, level, 0});
  }
  // A positive height in the header means that the bottom row comes first.
  for (int y = canvas.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < canvas.width; ++x) {
      uint8_t grey = Grey(canvas.ink[y * canvas.width + x]);
      // Two pixels share a byte, the left one in the high half.
      row[x / 2] |= (x % 2 == 0) ? grey << 4 : grey;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // The directory must already exist, as nothing here creates it; a stream that did not open fails
  // the test below.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) Fail("cannot write " + path);
}

void WritePng(const Canvas &canvas, const std::string &path, int scale) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero and
  // the run ends.
  if (setjmp(png_jmpbuf(png))) Fail("cannot write " + path);
  png_init_io(png, file);
  png_set_IHDR(png, info, canvas.width * scale, canvas.height * scale, 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(canvas.width * scale);
  for (int y = 0; y < canvas.height * scale; ++y) {
    for (int x = 0; x < canvas.width * scale; ++x) {
      // The ink goes through Grey first, so the preview shows the same 16 levels as the bitmap.
      // The integer divisions repeat each pixel scale times in both directions without smoothing.
      uint8_t grey = Grey(canvas.ink[(y / scale) * canvas.width + x / scale]);
      row[x] = static_cast<uint8_t>(255 - grey * 255 / (kGreys - 1));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: render_notices NOTICES OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  std::map<std::string, Notice> notices = ReadNotices(argv[1]);
  std::string outDir = argv[2], previewDir = argc == 4 ? argv[3] : "";
  if (FT_Init_FreeType(&gLibrary)) Fail("cannot start FreeType");
  gRegular = OpenFace(kRegularFont);
  gBold = OpenFace(kBoldFont);
  gCjk = OpenFace(kCjkFont);
  gHangul = OpenFace(kHangulFont);
  gHangulBold = OpenFace(kHangulBoldFont);

  // All pictures are drawn before the first is written, so a text that does not fit stops the run
  // with the output directory untouched.
  std::vector<Canvas> pictures;
  if (!notices.count("en")) Fail("notices has no en block");
  pictures.push_back(DrawNotice(notices.at("en"), kEnglishHeight, "ConsumedAndFailed_en.bmp"));
  for (const char *code : kLanguageCodes) {
    if (!notices.count(code)) Fail(std::string("notices has no ") + code + " block");
    std::string name = std::string("ConsumedAndFailed_") + code + ".bmp";
    pictures.push_back(DrawNotice(notices.at(code), kTranslatedHeight, name));
  }
  // By now en and the 17 listed codes are known to be present, so any other count than 18 means an
  // extra block.
  if (notices.size() != 1 + std::size(kLanguageCodes))
    Fail("notices has a language the dialog does not list");
  pictures.push_back(DrawList(notices));

  for (const Canvas &canvas : pictures) {
    WriteBmp(canvas, outDir + "/" + canvas.name);
    if (previewDir.empty()) continue;
    // Also a three times larger copy of each, to check the anti-aliasing.
    std::string stem = previewDir + "/" + canvas.name.substr(0, canvas.name.size() - 4);
    // The stem is the picture's name without ".bmp", so the previews are named like
    // ConsumedAndFailed_de.png and ConsumedAndFailed_de_x3.png.
    WritePng(canvas, stem + ".png", 1);
    WritePng(canvas, stem + "_x3.png", 3);
  }
  std::printf("render_notices: wrote %zu pictures to %s\n", pictures.size(), outDir.c_str());
  return 0;
}
