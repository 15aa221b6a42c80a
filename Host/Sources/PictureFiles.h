// Picture files of the emulated machine.
//
// Picture controls ('PICT') draw from Windows bitmap files: uncompressed
// (BI_RGB) 24- or 32-bit pixels, or 1-, 4- or 8-bit indexes into the colour
// table that follows the info header (its size from the colours-used field,
// 0 meaning 2^bits); bottom-up or top-down rows, each row padded to four
// bytes, indexes packed from the high bits of a byte. The build writes the
// bundle's drawn pictures in the 24-bit form; screen.png is written with
// libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace emu {

// Pixels as 0x00RRGGBB, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Picture() = default;
  Picture(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint32_t &at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False with *error set, naming the file, when the file is missing or not a
// bitmap of that form: compressed, another depth, a bad size, more colours
// used than the depth holds, a colour table that runs into the pixels or
// past the end, too few pixel bytes, or an index past the colour table.
bool ReadBmp(const std::filesystem::path &file, Picture *out, std::string *error);
bool WriteBmp(const std::filesystem::path &file, const Picture &picture);
bool WritePng(const std::filesystem::path &file, const Picture &picture);
// Any PNG, read as 8-bit RGB (what the tests use to look at screen.png).
bool ReadPng(const std::filesystem::path &file, Picture *out);

}  // namespace emu
