// Text on screen.png: DejaVu Sans Mono drawn through FreeType.
//
// Every character takes one MeasureText cell of its font size and is drawn
// clipped to that cell, so what the tools measure is what the screen shows.
// Texts are 8-bit in the host's character set: one byte, one character.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PictureFiles.h"
#include "TeskTypes.h"

namespace emu {

// A screen rectangle, right and bottom exclusive.
struct Clip {
  i32 left, top, right, bottom;
  Clip Intersect(i32 x, i32 y, i32 w, i32 h) const;
};

// The cell of one character at a font size: 3/5 of the size wide, 5/4 high (rounded).
u32 CellAdvance(u32 size);
u32 LineHeight(u32 size);

// The code point the host's 8-bit character set shows for a byte: ASCII below
// 0x80, its own table above (0xA5 a bullet, 0xA9 the copyright sign).
u32 HostCharacter(u8 byte);
// The code points of a host text, one a byte.
std::vector<u32> DecodeHostText(std::string_view text);

// The folder the faces come from: TESK_FONT_DIR when set, else the Debian package's.
std::filesystem::path TextFaceFolder();

// FreeType with the regular and bold faces, open while a screen is drawn.
struct TextFaces;
void CloseTextFaces(TextFaces *faces);
struct TextFacesCloser {
  void operator()(TextFaces *faces) const { CloseTextFaces(faces); }
};
using OpenedTextFaces = std::unique_ptr<TextFaces, TextFacesCloser>;
// Null, with *error naming the face file and the package to install, when a
// face is missing or unreadable.
OpenedTextFaces OpenTextFaces(std::string *error);

struct TextStyle {
  u32 size = 12;
  bool bold = false;
  u32 rgb = 0x000000;
};

enum class TextPlacement {
  kTopLeft,  // lines from the box's top-left
  kCentred,  // each line centred across the box, the lines together centred down it
};

// Draws text, split at "\n", into the box (x, y, width, height) within clip.
// Anti-aliased glyphs are blended over what the screen holds.
void DrawText(Picture &screen, const Clip &clip, TextFaces &faces, const TextStyle &style,
              TextPlacement placement, i32 x, i32 y, i32 width, i32 height,
              const std::string &text);

}  // namespace emu
