/*
 * Shows a text as a row of Code 39 character bitmaps inside a white group box. The path templates
 * are first copied into the shared tool state; that must happen before a barcode is drawn, because
 * the drawing code reads them from there. Drawing measures one cell, places the box, then adds a
 * picture per character with a star at both ends. The barcode record carries the size, the cell
 * measures and the created controls between these steps.
 */
#include "Barcode.h"

#include "Colours.h"
#include "SystemControl.h"
#include "TextFields.h"

namespace {

// Index by character: dash, star, digits, letters.
const char *const kBarcodeImageTemplates[kBarcodeImageCount] = {
    "Velto.dmod\\Contents\\Resources\\Code39_%d_dash.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_star.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_0.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_1.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_2.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_3.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_4.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_5.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_6.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_7.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_8.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_9.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_A.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_B.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_C.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_D.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_E.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_F.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_G.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_H.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_I.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_J.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_K.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_L.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_M.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_N.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_O.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_P.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_Q.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_R.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_S.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_T.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_U.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_V.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_W.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_X.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_Y.bmp",
    "Velto.dmod\\Contents\\Resources\\Code39_%d_Z.bmp",
};
// The copy loop in InitBarcodePathFontPaths runs to kBarcodeImageCount, so the state's array must
// have exactly that many entries.
static_assert(sizeof(ToolState::barcodeImagePaths) / sizeof(ToolState::barcodeImagePaths[0]) ==
              kBarcodeImageCount);

// size selects the row and is also the number in the bitmap's file name; width and height give the
// cell that the picture is placed in.
struct CellSize {
  i32 size;
  i32 width;
  i32 height;
};
// clang-format off
constexpr CellSize kCellSizes[] = {
    // size width height
    {24, 18, 30},
    {36, 27, 44},
    {48, 35, 59},
};
// clang-format on

constexpr u32 kImageDash = 0;
constexpr u32 kImageStar = 1;
// These offsets must follow the order of the template table: '7' gives 2 + 7 = 9 and 'C' gives 12
// + 2 = 14.
constexpr u32 kImageDigits = 2;
constexpr u32 kImageLetters = 12;
constexpr i32 kBoxMarginX = 16;
constexpr i32 kBoxMarginY = 10;
// The left or top margin plus 8 for the opposite side.
constexpr i32 kBoxExtraWidth = 16 + 8;
constexpr i32 kBoxExtraHeight = 10 + 8;
constexpr u32 kWarningPauseMs = 4000;
constexpr u32 kRefusalPauseMs = 5000;

// Shared by all calls: the next barcodeImagePath overwrites the text returned by the one before,
// so use a path before asking for another.
char sImagePath[512];

// Lower-case letters share the upper-case images. On false, index is left as it was, so the
// caller's preset stands.
bool ImageIndex(char c, u32 *index) {
  if (c == '-')
    *index = kImageDash;
  else if (c == '*')
    *index = kImageStar;
  else if (c >= '0' && c <= '9')
    *index = kImageDigits + u32(c - '0');
  else if (c >= 'A' && c <= 'Z')
    *index = kImageLetters + u32(c - 'A');
  else if (c >= 'a' && c <= 'z')
    *index = kImageLetters + u32(c - 'a');
  else
    return false;
  return true;
}

}  // namespace

void InitBarcodePathFontPaths() {
  for (u32 i = 0; i < kBarcodeImageCount; ++i)
    CopyToField(g->barcodeImagePaths[i], kBarcodeImageTemplates[i]);
}

// Besides returning the path, this sets the cell width and height in barcode from barcode->size,
// which must be filled first. An unknown character warns, pauses and gets the star image; an
// unknown size warns, pauses and leaves the cell measures unchanged.
const char *barcodeImagePath(char c, Code39Barcode *barcode) {
  u32 index = kImageStar;
  if (!ImageIndex(c, &index)) {
    gCoreFunction->DebugPrint("Warning: unknown barcode character requested: %d [%c]\n", c, c);
    MyDelayFor(kWarningPauseMs);
  }
  bool known = false;
  for (const CellSize &cell : kCellSizes) {
    if (cell.size != barcode->size) continue;
    barcode->cellWidth = cell.width;
    barcode->cellHeight = cell.height;
    known = true;
  }
  if (!known) {
    gCoreFunction->DebugPrint("Warning: unknown barcode character size requested: %d\n",
                              barcode->size);
    MyDelayFor(kWarningPauseMs);
  }
  // The stored path is itself the format string: size 36 and 'A' give a name ending in
  // Code39_36_A.bmp.
  gCoreFunction->FormatString(sImagePath, sizeof sImagePath, g->barcodeImagePaths[index],
                              barcode->size);
  return sImagePath;
}

// Returns the box width, or 0 when nothing could be drawn. A cell that fails to be created does
// not change the result.
i32 CreateAndShowBarCodeText(Code39Barcode *barcode, Control parent, i32 size, i32 x, i32 y,
                             const char *text, u8 hidden) {
  if (!barcode) {
    gCoreFunction->DebugPrint("Warning: invalid barcode passed in.\n");
    MyDelayFor(kRefusalPauseMs);
    return 0;
  }
  if (!text || !text[0]) {
    gCoreFunction->DebugPrint("Warning: empty validation code passed in.\n");
    MyDelayFor(kRefusalPauseMs);
    return 0;
  }
  u64 length = gCoreFunction->StringLength(text);
  // Compared at 64 bits before narrowing; a longer text is cut to kBarcodeMaxText characters.
  barcode->length = u32(length < kBarcodeMaxText ? length : kBarcodeMaxText);
  u32 cells = barcode->length + 2;
  barcode->size = size;
  // Called for the cell measures alone, which the box size below needs; the path is dropped.
  barcodeImagePath('*', barcode);
  barcode->boxWidth = barcode->cellWidth * i32(cells) + kBoxExtraWidth;
  barcode->boxHeight = barcode->cellHeight + kBoxExtraHeight;
  // A negative coordinate names the right or bottom edge. With size 36 and "AB1" the box is 27 * 5
  // + 24 = 159 wide, so x = -800 becomes 641 and the box ends at 800.
  if (x < 0) x = -x - barcode->boxWidth;
  if (y < 0) y = -y - barcode->boxHeight;
  barcode->boxX = x;
  barcode->boxY = y;
  barcode->box = gCoreFunction->CreateControl(parent, kControlGroupBox, 0, x, y, barcode->boxWidth,
                                              barcode->boxHeight, 0, "");
  // Without the box the cells would land on the bare screen.
  if (!barcode->box) return 0;
  gCoreFunction->SetControlBackColor(barcode->box, cRGB_WhiteColor);
  barcode->innerX = kBoxMarginX;
  barcode->innerY = kBoxMarginY;
  for (u32 i = 0; i < cells; ++i) {
    // Cell i shows text[i - 1], since the opening star takes cell 0.
    char c = (i == 0 || i == cells - 1) ? '*' : text[i - 1];
    barcode->cellChars[i] = c;
    const char *path = barcodeImagePath(c, barcode);
    barcode->cells[i] = gCoreFunction->CreateControl(
        barcode->box, kControlPicture, 0, barcode->innerX + barcode->cellWidth * i32(i),
        barcode->innerY, barcode->cellWidth, barcode->cellHeight, 0, path);
    // A missing picture leaves a gap: the later cells keep their places because the position comes
    // from i.
    if (!barcode->cells[i]) {
      gCoreFunction->DebugPrint("Couldn't create barcode character for character (%c) [%s]\n", c,
                                path);
      continue;
    }
    // cellShown is written just for cells left visible; a hidden cell still has its control in
    // cells.
    if (hidden)
      gCoreFunction->HideControl(barcode->cells[i]);
    else
      barcode->cellShown[i] = 1;
  }
  return barcode->boxWidth;
}
