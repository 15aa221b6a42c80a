// Text drawing with FreeType: one face file per weight, rendered 8-bit
// anti-aliased at the font's pixel size.
//
// DejaVu Sans Mono advances 0.6 of its size and stands 1.17 of it from
// ascender to descender, so at the font's pixel size each glyph fits the
// MeasureText cell; the rare glyph that reaches past it is cut at the cell.
#include "TextDrawing.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace emu {

namespace fs = std::filesystem;

namespace {

constexpr const char *kFaceFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char *kFacePackage = "fonts-dejavu-core";
constexpr const char *kRegularFace = "DejaVuSansMono.ttf";
constexpr const char *kBoldFace = "DejaVuSansMono-Bold.ttf";
constexpr u32 kReplacementMark = 0xFFFD;

// FreeType's metrics are 26.6 fixed point.
i32 WholePixels(FT_Pos value) { return i32((value + 63) >> 6); }

// The sequence length a lead byte starts (0: none), and the bits it carries.
u32 SequenceLength(u8 lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one sequence at text[at]; false when it is not a valid one.
bool DecodeSequence(std::string_view text, size_t at, u32 *code, u32 *length) {
  u32 n = SequenceLength(u8(text[at]));
  if (n == 0 || text.size() - at < n) return false;
  u32 value = u8(text[at]) & (0xFF >> (n == 1 ? 1 : n + 1));
  for (u32 k = 1; k < n; ++k) {
    u8 next = u8(text[at + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  bool overlong = (n == 3 && value < 0x800) || (n == 4 && value < 0x10000);
  bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (overlong || surrogate || value > 0x10FFFF) return false;
  *code = value;
  *length = n;
  return true;
}

u32 Blend(u32 under, u32 over, u32 coverage) {
  u32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    u32 b = (under >> shift) & 0xFF, f = (over >> shift) & 0xFF;
    out |= ((b * (255 - coverage) + f * coverage + 127) / 255) << shift;
  }
  return out;
}

// One character in the cell whose left edge is cellX, on the baseline. A
// code point the face lacks maps to glyph 0, the face's missing-glyph box.
void DrawGlyph(Picture &screen, const Clip &cell, FT_Face face, u32 code, i32 cellX, i32 baseline,
               u32 advance, u32 rgb) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER) != 0) return;
  FT_GlyphSlot glyph = face->glyph;
  const FT_Bitmap &bitmap = glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  // The glyph's own advance, centred in the cell.
  i32 originX = cellX + (i32(advance) * 64 - i32(glyph->advance.x)) / 128;
  i32 left = originX + glyph->bitmap_left;
  i32 top = baseline - glyph->bitmap_top;
  for (u32 row = 0; row < bitmap.rows; ++row) {
    i32 py = top + i32(row);
    if (py < cell.top || py >= cell.bottom) continue;
    const u8 *coverage = bitmap.buffer + i64(row) * bitmap.pitch;
    for (u32 column = 0; column < bitmap.width; ++column) {
      i32 px = left + i32(column);
      if (px < cell.left || px >= cell.right || coverage[column] == 0) continue;
      screen.at(px, py) = Blend(screen.at(px, py), rgb, coverage[column]);
    }
  }
}

void DrawLine(Picture &screen, const Clip &clip, FT_Face face, const TextStyle &style,
              const std::vector<u32> &codes, i32 x, i32 y) {
  u32 advance = CellAdvance(style.size);
  i32 lineHeight = i32(LineHeight(style.size));
  i32 ascent = WholePixels(face->size->metrics.ascender);
  i32 descent = WholePixels(-face->size->metrics.descender);
  i32 baseline = y + std::max(0, (lineHeight - ascent - descent) / 2) + ascent;
  for (size_t i = 0; i < codes.size(); ++i) {
    i32 cellX = x + i32(i * advance);
    Clip cell = clip.Intersect(cellX, y, i32(advance), lineHeight);
    if (cell.left >= cell.right || cell.top >= cell.bottom) continue;
    DrawGlyph(screen, cell, face, codes[i], cellX, baseline, advance, style.rgb);
  }
}

}  // namespace

struct TextFaces {
  FT_Library library = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
};

Clip Clip::Intersect(i32 x, i32 y, i32 w, i32 h) const {
  return {std::max(left, x), std::max(top, y), std::min(right, x + w), std::min(bottom, y + h)};
}

u32 CellAdvance(u32 size) { return (size * 3 + 4) / 5; }
u32 LineHeight(u32 size) { return (size * 5 + 3) / 4; }

std::vector<u32> DecodeUtf8(std::string_view text) {
  std::vector<u32> codes;
  for (size_t at = 0; at < text.size();) {
    u32 code = 0, length = 0;
    if (DecodeSequence(text, at, &code, &length)) {
      codes.push_back(code);
      at += length;
    } else {
      codes.push_back(kReplacementMark);
      ++at;
    }
  }
  return codes;
}

fs::path TextFaceFolder() {
  const char *folder = std::getenv("TESK_FONT_DIR");
  return folder && *folder ? fs::path(folder) : fs::path(kFaceFolder);
}

void CloseTextFaces(TextFaces *faces) {
  if (!faces) return;
  if (faces->regular) FT_Done_Face(faces->regular);
  if (faces->bold) FT_Done_Face(faces->bold);
  if (faces->library) FT_Done_FreeType(faces->library);
  delete faces;
}

OpenedTextFaces OpenTextFaces(std::string *error) {
  OpenedTextFaces faces(new TextFaces);
  if (FT_Init_FreeType(&faces->library) != 0) {
    faces->library = nullptr;
    *error = "FreeType does not start";
    return nullptr;
  }
  fs::path folder = TextFaceFolder();
  for (auto [face, name] : {std::pair{&faces->regular, kRegularFace}, {&faces->bold, kBoldFace}}) {
    fs::path file = folder / name;
    if (FT_New_Face(faces->library, file.c_str(), 0, face) != 0) {
      *face = nullptr;
      *error = "cannot read the font face " + file.string() + ": install the Debian package " +
               kFacePackage + " (or set TESK_FONT_DIR to a folder holding " + kRegularFace +
               " and " + kBoldFace + ")";
      return nullptr;
    }
  }
  return faces;
}

void DrawText(Picture &screen, const Clip &clip, TextFaces &faces, const TextStyle &style,
              TextPlacement placement, i32 x, i32 y, i32 width, i32 height,
              const std::string &text) {
  FT_Face face = style.bold ? faces.bold : faces.regular;
  if (style.size == 0 || FT_Set_Pixel_Sizes(face, 0, style.size) != 0) return;
  std::vector<std::vector<u32>> lines;
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    lines.push_back(DecodeUtf8(std::string_view(text).substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  i32 advance = i32(CellAdvance(style.size));
  i32 lineHeight = i32(LineHeight(style.size));
  i32 top = y;
  if (placement == TextPlacement::kCentred) top += (height - i32(lines.size()) * lineHeight) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    i32 left = x;
    if (placement == TextPlacement::kCentred) left += (width - i32(lines[i].size()) * advance) / 2;
    DrawLine(screen, clip, face, style, lines[i], left, top + i32(i) * lineHeight);
  }
}

}  // namespace emu
