// The serial-number barcode: a white group box holding one picture control
// per Code 39 character, with the start/stop character "*" at both ends. The
// pictures are files of the bundle, one per character and symbol size.
#pragma once

#include "ToolState.h"

constexpr u32 kBarcodeImageCount = 38;  // dash, star, 0-9, A-Z
constexpr u32 kBarcodeMaxCells = 32;
constexpr u32 kBarcodeMaxText = kBarcodeMaxCells - 2;  // longer texts are cut

// One barcode; the caller owns and clears it before the first use.
struct Code39Barcode {
  u32 length;  // text characters shown; 0 until created
  i32 size;    // symbol size: 24, 36 or 48
  i32 innerX;  // margin of the first cell inside the box
  i32 innerY;
  i32 cellWidth;
  i32 cellHeight;
  i32 boxWidth;
  i32 boxHeight;
  i32 boxX;  // place of the box in the parent
  i32 boxY;
  char cellChars[kBarcodeMaxCells];  // start and stop included
  u8 cellShown[kBarcodeMaxCells];
  Control box;
  Control cells[kBarcodeMaxCells];
};

// Copies the picture path templates into barcodeImagePaths.
void InitBarcodePathFontPaths();

// Sets the barcode's cell size from its size and returns the picture path of
// c for that size, in a buffer the next call overwrites. Lower-case letters
// take the upper-case picture; an unknown character the star picture.
const char *barcodeImagePath(char c, Code39Barcode *barcode);

// Creates the barcode of text in parent at (x, y); a negative x or y places
// the box's right or bottom edge at -x or -y. Texts longer than 30 characters
// are cut to 30. Returns the box width, or 0 when refused.
i32 CreateAndShowBarCodeText(Code39Barcode *barcode, Control parent, i32 size, i32 x, i32 y,
                             const char *text, u8 hidden);
