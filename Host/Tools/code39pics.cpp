// Writes the Code 39 character pictures of the Velto bundle:
//   code39pics OUTDIR
// makes OUTDIR/Code39_<size>_<name>.bmp for the sizes 24, 36 and 48 and the
// names dash, star, 0-9 and A-Z. Each picture is one character cell: the nine
// bars and spaces of the character, black on white, starting at the left edge,
// then the gap to the next character.
#include <cstdio>
#include <filesystem>
#include <string>

#include "PictureFiles.h"

namespace {

// Cell sizes the tool places the pictures at, and the element widths that fill them:
// 6 narrow + 3 wide elements + gap = cell width.
struct CellSize {
  int size, width, height, narrow, wide, gap;
};
// clang-format off
constexpr CellSize kSizes[] = {
    // size width height narrow wide gap
    {24, 18, 30, 1, 3, 3},
    {36, 27, 44, 2, 4, 3},
    {48, 35, 59, 2, 6, 5},
};
// clang-format on

// Bar, space, bar, ... (nine elements); 1 = wide.
struct Symbol {
  char character;
  const char *name;
  const char *pattern;
};
constexpr Symbol kSymbols[] = {
    {'-', "dash", "010000101"}, {'*', "star", "010010100"}, {'0', "0", "000110100"},
    {'1', "1", "100100001"},    {'2', "2", "001100001"},    {'3', "3", "101100000"},
    {'4', "4", "000110001"},    {'5', "5", "100110000"},    {'6', "6", "001110000"},
    {'7', "7", "000100101"},    {'8', "8", "100100100"},    {'9', "9", "001100100"},
    {'A', "A", "100001001"},    {'B', "B", "001001001"},    {'C', "C", "101001000"},
    {'D', "D", "000011001"},    {'E', "E", "100011000"},    {'F', "F", "001011000"},
    {'G', "G", "000001101"},    {'H', "H", "100001100"},    {'I', "I", "001001100"},
    {'J', "J", "000011100"},    {'K', "K", "100000011"},    {'L', "L", "001000011"},
    {'M', "M", "101000010"},    {'N', "N", "000010011"},    {'O', "O", "100010010"},
    {'P', "P", "001010010"},    {'Q', "Q", "000000111"},    {'R', "R", "100000110"},
    {'S', "S", "001000110"},    {'T', "T", "000010110"},    {'U', "U", "110000001"},
    {'V', "V", "011000001"},    {'W', "W", "111000000"},    {'X', "X", "010010001"},
    {'Y', "Y", "110010000"},    {'Z', "Z", "011010000"},
};

emu::Picture DrawCell(const CellSize &cell, const char *pattern) {
  emu::Picture picture(cell.width, cell.height, 0xFFFFFF);
  int x = 0;
  for (int element = 0; element < 9; ++element) {
    int width = pattern[element] == '1' ? cell.wide : cell.narrow;
    if (element % 2 == 0)
      for (int y = 0; y < cell.height; ++y)
        for (int i = 0; i < width; ++i) picture.at(x + i, y) = 0x000000;
    x += width;
  }
  return picture;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: code39pics OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (const CellSize &cell : kSizes) {
    if (6 * cell.narrow + 3 * cell.wide + cell.gap != cell.width) {
      std::fprintf(stderr, "code39pics: cell %d does not add up\n", cell.size);
      return 1;
    }
    for (const Symbol &symbol : kSymbols) {
      std::filesystem::path file =
          out / ("Code39_" + std::to_string(cell.size) + "_" + symbol.name + ".bmp");
      if (!emu::WriteBmp(file, DrawCell(cell, symbol.pattern))) {
        std::fprintf(stderr, "code39pics: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
