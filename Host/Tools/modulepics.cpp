// Writes the module pictures and the picture buttons of the Velto bundle:
//   modulepics OUTDIR
// makes OUTDIR/<stem>_<size><colour>.bmp for the 24 module stems, the sizes
// 100, 150 and 200 and the colours green, yellow and red, and the four
// button pictures Shutdown_up, Shutdown_down, Restart_up and Restart_down,
// the hardware and firmware panels LargeHWSpec2, LargeHWSpec3 and
// FirmwareSpec, and the warning icons warning and warningGrey; the software
// panels SWOnePartitionNoBrumble, SWMultiPartition and SWOnePartitionReelixHD,
// the error icons error and errorGrey, the mark NotFoundCorsten, the
// capacity plot's marker black and the language panel's arrow RightArrow.
// A module picture is a tile in its verdict colour with a pattern of its own
// and the stem written along the bottom; a pressed button is drawn sunk in.
// A panel is a light framed box with its title and the labels of its lines,
// right-aligned just left of the value column the tool writes at x 250 (310
// on the software panels).
#include <cstdio>
#include <filesystem>
#include <string>

#include "PictureFiles.h"
#include "TextDrawing.h"

namespace {

namespace fs = std::filesystem;

// The files' stems, in picture-id order.
constexpr const char *kStems[] = {
    "USBInput", "speaker",  "sensor",     "processor", "opticalDrive", "hardDrive",
    "memory",   "latchet",  "logicBoard", "LCD",       "keyboard",     "irPort",
    "GPU",      "fanMotor", "camera",     "camerad",   "bluetooth",    "battery",
    "adapter",  "Nimbet",   "Display",    "Ethernet",  "PowerSupply",  "SDCard",
};

// Size text, pixels and the label's font size.
struct PictureSize {
  const char *text;
  int width, height;
  u32 labelSize;
};
// clang-format off
constexpr PictureSize kSizes[] = {
    // text   width height label
    {"100",   81,   84,    10},
    {"150",   122,  127,   14},
    {"200",   162,  169,   18},
};
// clang-format on

// Colour word, tile colour and the darker shade its pattern is drawn in.
struct Colour {
  const char *word;
  uint32_t tile, pattern;
};
// clang-format off
constexpr Colour kColours[] = {
    // word      tile      pattern
    {"green",  0x34B84A, 0x1D6E2B},
    {"yellow", 0xF2C41C, 0x9C7A06},
    {"red",    0xDE3B2F, 0x8A1A12},
};
// clang-format on

constexpr uint32_t kFrame = 0x303030;
constexpr uint32_t kLabelColour = 0x000000;

void Fill(emu::Picture &p, int x, int y, int w, int h, uint32_t rgb) {
  for (int py = std::max(0, y); py < std::min(p.height, y + h); ++py)
    for (int px = std::max(0, x); px < std::min(p.width, x + w); ++px) p.at(px, py) = rgb;
}

void Frame(emu::Picture &p, int x, int y, int w, int h, uint32_t rgb) {
  Fill(p, x, y, w, 1, rgb);
  Fill(p, x, y + h - 1, w, 1, rgb);
  Fill(p, x, y, 1, h, rgb);
  Fill(p, x + w - 1, y, 1, h, rgb);
}

// One of eight patterns, chosen by the stem's index, with a density that
// differs between the three stems that share it.
void DrawPattern(emu::Picture &p, int index, int x, int y, int w, int h, uint32_t rgb) {
  const int step = 6 + 2 * (index / 8) + w / 40;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) {
      const int u = px - x, v = py - y;
      const int cx = u - w / 2, cy = v - h / 2;
      bool on = false;
      switch (index % 8) {
        case 0:
          on = v % step < step / 2;
          break;
        case 1:
          on = u % step < step / 2;
          break;
        case 2:
          on = (u / step + v / step) % 2 == 0;
          break;
        case 3:
          on = (u + v) % step < step / 2;
          break;
        case 4:
          on = (std::min(std::min(u, v), std::min(w - 1 - u, h - 1 - v)) / (step / 2)) % 2 == 0;
          break;
        case 5:
          on = cx * cx + cy * cy <= (std::min(w, h) / 2) * (std::min(w, h) / 2) * 2 / 3;
          break;
        case 6:
          on = std::abs(cx) < step / 2 + 1 || std::abs(cy) < step / 2 + 1;
          break;
        default:
          on = u % step < step / 3 && v % step < step / 3;
          break;
      }
      if (on) p.at(px, py) = rgb;
    }
}

emu::Picture DrawModule(emu::TextFaces &faces, int index, const PictureSize &size,
                        const Colour &colour) {
  emu::Picture p(size.width, size.height, 0xFFFFFF);
  const int inset = size.width / 20;
  const int labelHeight = int(emu::LineHeight(size.labelSize)) + 2;
  Fill(p, inset, inset, size.width - 2 * inset, size.height - 2 * inset, colour.tile);
  Frame(p, inset, inset, size.width - 2 * inset, size.height - 2 * inset, kFrame);
  const int margin = inset + size.width / 10;
  DrawPattern(p, index, margin, margin, size.width - 2 * margin,
              size.height - 2 * margin - labelHeight, colour.pattern);
  const emu::Clip clip{0, 0, size.width, size.height};
  emu::DrawText(p, clip, faces, {size.labelSize, true, kLabelColour}, emu::TextPlacement::kCentred,
                inset, size.height - inset - labelHeight, size.width - 2 * inset, labelHeight,
                kStems[index]);
  return p;
}

// A button of the given caption, up or pressed.
emu::Picture DrawButton(emu::TextFaces &faces, const char *caption, bool pressed) {
  constexpr int kWidth = 124, kHeight = 33;
  emu::Picture p(kWidth, kHeight, pressed ? 0xA8A8A8 : 0xE4E4E4);
  const uint32_t light = pressed ? 0x606060 : 0xFFFFFF;
  const uint32_t dark = pressed ? 0xFFFFFF : 0x606060;
  Fill(p, 0, 0, kWidth, 2, light);
  Fill(p, 0, 0, 2, kHeight, light);
  Fill(p, 0, kHeight - 2, kWidth, 2, dark);
  Fill(p, kWidth - 2, 0, 2, kHeight, dark);
  Frame(p, 0, 0, kWidth, kHeight, kFrame);
  const int shift = pressed ? 1 : 0;
  emu::DrawText(p, {0, 0, kWidth, kHeight}, faces, {14, true, 0x000000},
                emu::TextPlacement::kCentred, shift, shift, kWidth, kHeight, caption);
  return p;
}

// ---- Panels of the right-hand column.
constexpr int kPanelWidth = 609;
constexpr int kHardwarePanelHeight = 194;
constexpr int kFirmwarePanelHeight = 119;
constexpr uint32_t kPanelFill = 0xF2F4F7;
constexpr uint32_t kPanelFrame = 0x8C939C;
constexpr uint32_t kPanelTitleRule = 0xC5CBD3;
constexpr u32 kPanelTitleSize = 18;
constexpr u32 kPanelLabelSize = 14;
constexpr int kPanelTitleX = 16;
constexpr int kPanelTitleY = 10;
constexpr int kLabelsEndX = 242;  // the tool's values start at 250
constexpr int kLabelDrop = 2;     // the label's baseline beside the value's

// One label and the y of its value line.
struct PanelLine {
  const char *label;
  int y;
};

// The lines as the tool writes them: from y 55 a line every 21 pixels; on
// the large panel from y 45, the model line 40 high and 16 more below it.
constexpr PanelLine kHardwareLines[] = {
    {"Serial Number:", 55},    {"Model:", 76},   {"Processor:", 97},
    {"Processor Speed:", 118}, {"Memory:", 139}, {"Configuration:", 160},
};
constexpr PanelLine kLargeHardwareLines[] = {
    {"Serial Number:", 45},    {"Model:", 66},   {"Processor:", 103},
    {"Processor Speed:", 124}, {"Memory:", 145}, {"Configuration:", 166},
};
// The panel form of the firmware lines: y 55, then 21 + 1 below. The
// warning icon stands at x 50 to 68, clear of the labels.
constexpr PanelLine kFirmwareLines[] = {
    {"Boot ROM Version:", 55},
    {"HCU Version:", 77},
};

template <size_t N>
emu::Picture DrawPanel(emu::TextFaces &faces, int height, const char *title,
                       const PanelLine (&lines)[N], int labelsEndX = kLabelsEndX,
                       int titleX = kPanelTitleX) {
  emu::Picture p(kPanelWidth, height, kPanelFill);
  Frame(p, 0, 0, kPanelWidth, height, kPanelFrame);
  Frame(p, 1, 1, kPanelWidth - 2, height - 2, 0xFFFFFF);
  const emu::Clip clip{0, 0, kPanelWidth, height};
  const int titleHeight = int(emu::LineHeight(kPanelTitleSize));
  emu::DrawText(p, clip, faces, {kPanelTitleSize, true, 0x202830}, emu::TextPlacement::kTopLeft,
                titleX, kPanelTitleY, kPanelWidth - titleX - kPanelTitleX, titleHeight, title);
  Fill(p, titleX, kPanelTitleY + titleHeight + 2, kPanelWidth - titleX - kPanelTitleX, 1,
       kPanelTitleRule);
  const int advance = int(emu::CellAdvance(kPanelLabelSize));
  const int lineHeight = int(emu::LineHeight(kPanelLabelSize));
  for (const PanelLine &line : lines) {
    const int width = advance * int(std::string(line.label).size());
    emu::DrawText(p, clip, faces, {kPanelLabelSize, false, 0x303840}, emu::TextPlacement::kTopLeft,
                  labelsEndX - width, line.y + kLabelDrop, width, lineHeight, line.label);
  }
  return p;
}

// The warning icon: a triangle with "!" on the background it stands on.
struct WarningColours {
  uint32_t background, fill, outline, mark;
};
constexpr WarningColours kWarning = {0xFFFFFF, 0xFFCC00, 0x7A5A00, 0x000000};
constexpr WarningColours kWarningGrey = {kPanelFill, 0xC8C8C8, 0x6E6E6E, 0x383838};

emu::Picture DrawWarning(const WarningColours &c) {
  constexpr int kSize = 18;
  emu::Picture p(kSize, kSize, c.background);
  // Rows 1 to 16 widen from the apex at the centre to the full base.
  for (int y = 1; y <= 16; ++y) {
    const int half = (y - 1) * 9 / 16;
    const int left = 8 - half, right = 9 + half;
    for (int x = left; x <= right; ++x)
      p.at(x, y) = (x == left || x == right || y == 16) ? c.outline : c.fill;
  }
  Fill(p, 8, 6, 2, 6, c.mark);
  Fill(p, 8, 13, 2, 2, c.mark);
  return p;
}

// ---- Software panels, under the firmware panel: the tool writes the boot
// volume's values at x 310, from y 55 a line every 21 pixels, and its status
// icon at (10, 25), so the title starts right of the icon.
constexpr int kSoftwarePanelHeight = 133;
constexpr int kReelixHdPanelHeight = 152;
constexpr int kSoftwareLabelsEndX = 302;
constexpr int kSoftwareTitleX = 36;

constexpr PanelLine kOnePartitionLines[] = {
    {"Vek Strata:", 55},
    {"Last VaultLine Backup:", 76},
};
// With several volumes the tool writes no values: each has its column in the window.
constexpr PanelLine kMultiPartitionLines[] = {
    {"Vek Strata: several volumes", 55},
    {"Last VaultLine Backup: per volume", 76},
};
constexpr PanelLine kReelixHdLines[] = {
    {"Vek Strata:", 55},
    {"Last VaultLine Backup:", 76},
    {"Reelix HD: installed", 97},
};

// The error icon: a disc with "!" on the background it stands on.
struct ErrorColours {
  uint32_t background, fill, outline, mark;
};
constexpr ErrorColours kError = {0xFFFFFF, 0xD93025, 0x7A1010, 0xFFFFFF};
constexpr ErrorColours kErrorGrey = {kPanelFill, 0xA8A8A8, 0x5A5A5A, 0xFFFFFF};

emu::Picture DrawError(const ErrorColours &c) {
  constexpr int kSize = 18;
  emu::Picture p(kSize, kSize, c.background);
  // Distances in half pixels from the centre (9, 9).
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
      const int d2 = dx * dx + dy * dy;
      if (d2 <= 17 * 17) p.at(x, y) = d2 > 14 * 14 ? c.outline : c.fill;
    }
  Fill(p, 8, 4, 2, 7, c.mark);
  Fill(p, 8, 12, 2, 2, c.mark);
  return p;
}

// The "Not Found" mark the tool puts where a panel line has no value.
emu::Picture DrawNotFound(emu::TextFaces &faces) {
  constexpr int kWidth = 81, kHeight = 21;
  emu::Picture p(kWidth, kHeight, kPanelFill);
  emu::DrawText(p, {0, 0, kWidth, kHeight}, faces, {12, true, 0xB02020},
                emu::TextPlacement::kCentred, 0, 0, kWidth, kHeight, "Not Found");
  return p;
}

// The capacity plot's marker, black.bmp: a black ring around a black dot on
// white, 18 x 18, plain to see on every region colour.
emu::Picture DrawMarker() {
  constexpr int kSize = 18;
  emu::Picture p(kSize, kSize, 0xFFFFFF);
  // Squared distances from the centre (8.5, 8.5), in quarter pixels.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = 2 * x - 17, dy = 2 * y - 17;
      const int d = dx * dx + dy * dy;
      if (d <= 4 * 3 * 3 || (d >= 4 * 6 * 6 && d <= 4 * 8 * 8)) p.at(x, y) = 0x000000;
    }
  return p;
}

// The language panel's RightArrow.bmp, 44 x 49: a dark arrow pointing right
// on the panel's white, its tip on the middle row (24), where the name it
// points at stands.
emu::Picture DrawRightArrow() {
  constexpr int kWidth = 44, kHeight = 49, kMiddle = 24;
  constexpr uint32_t kInk = 0x202020;
  constexpr int kShaftLeft = 3, kShaftHalf = 6;
  constexpr int kHeadLeft = 22, kTip = 41, kHeadHalf = 19;
  emu::Picture p(kWidth, kHeight, 0xFFFFFF);
  Fill(p, kShaftLeft, kMiddle - kShaftHalf, kHeadLeft - kShaftLeft, 2 * kShaftHalf + 1, kInk);
  // The head narrows from its full height at kHeadLeft to one pixel at the tip.
  for (int x = kHeadLeft; x <= kTip; ++x) {
    const int half = (kTip - x) * kHeadHalf / (kTip - kHeadLeft);
    Fill(p, x, kMiddle - half, 1, 2 * half + 1, kInk);
  }
  return p;
}

bool Write(const fs::path &file, const emu::Picture &picture) {
  if (emu::WriteBmp(file, picture)) return true;
  std::fprintf(stderr, "modulepics: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modulepics OUTDIR\n");
    return 2;
  }
  std::string error;
  emu::OpenedTextFaces faces = emu::OpenTextFaces(&error);
  if (!faces) {
    std::fprintf(stderr, "modulepics: %s\n", error.c_str());
    return 1;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  for (int index = 0; index < int(std::size(kStems)); ++index)
    for (const PictureSize &size : kSizes)
      for (const Colour &colour : kColours) {
        const std::string name =
            std::string(kStems[index]) + "_" + size.text + colour.word + ".bmp";
        if (!Write(out / name, DrawModule(*faces, index, size, colour))) return 1;
      }
  struct Button {
    const char *stem, *caption;
  };
  for (const Button &button : {Button{"Shutdown", "Shut Down"}, Button{"Restart", "Restart"}}) {
    if (!Write(out / (std::string(button.stem) + "_up.bmp"),
               DrawButton(*faces, button.caption, false)))
      return 1;
    if (!Write(out / (std::string(button.stem) + "_down.bmp"),
               DrawButton(*faces, button.caption, true)))
      return 1;
  }
  if (!Write(out / "LargeHWSpec2.bmp",
             DrawPanel(*faces, kHardwarePanelHeight, "Hardware", kHardwareLines)) ||
      !Write(out / "LargeHWSpec3.bmp",
             DrawPanel(*faces, kHardwarePanelHeight, "Hardware", kLargeHardwareLines)) ||
      !Write(out / "FirmwareSpec.bmp",
             DrawPanel(*faces, kFirmwarePanelHeight, "Firmware", kFirmwareLines)) ||
      !Write(out / "warning.bmp", DrawWarning(kWarning)) ||
      !Write(out / "warningGrey.bmp", DrawWarning(kWarningGrey)))
    return 1;
  if (!Write(out / "SWOnePartitionNoBrumble.bmp",
             DrawPanel(*faces, kSoftwarePanelHeight, "Software", kOnePartitionLines,
                       kSoftwareLabelsEndX, kSoftwareTitleX)) ||
      !Write(out / "SWMultiPartition.bmp",
             DrawPanel(*faces, kSoftwarePanelHeight, "Software", kMultiPartitionLines,
                       kSoftwareLabelsEndX, kSoftwareTitleX)) ||
      !Write(out / "SWOnePartitionReelixHD.bmp",
             DrawPanel(*faces, kReelixHdPanelHeight, "Software", kReelixHdLines,
                       kSoftwareLabelsEndX, kSoftwareTitleX)) ||
      !Write(out / "error.bmp", DrawError(kError)) ||
      !Write(out / "errorGrey.bmp", DrawError(kErrorGrey)) ||
      !Write(out / "NotFoundCorsten.bmp", DrawNotFound(*faces)))
    return 1;
  if (!Write(out / "black.bmp", DrawMarker()) || !Write(out / "RightArrow.bmp", DrawRightArrow()))
    return 1;
  return 0;
}
