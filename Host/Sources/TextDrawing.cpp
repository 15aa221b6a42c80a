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

// The host's 8-bit character set above 0x7F, one code point a byte; the one
// byte it has no character for draws the replacement mark U+FFFD.
constexpr u16 kHostCharacters[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80-87
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88-8F
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90-97
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98-9F
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0-A7
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8-AF
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0-B7
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8-BF
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0-C7
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8-CF
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0-D7
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8-DF
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0-E7
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8-EF
    0xFFFD, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0-F7
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8-FF
};

// FreeType's metrics are 26.6 fixed point.
i32 WholePixels(FT_Pos value) { return i32((value + 63) >> 6); }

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

u32 HostCharacter(u8 byte) { return byte < 0x80 ? byte : kHostCharacters[byte - 0x80]; }

std::vector<u32> DecodeHostText(std::string_view text) {
  std::vector<u32> codes;
  codes.reserve(text.size());
  for (char c : text) codes.push_back(HostCharacter(u8(c)));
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
    lines.push_back(DecodeHostText(std::string_view(text).substr(start, end - start)));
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
