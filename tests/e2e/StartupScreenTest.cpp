// The start-up screen of a Velto run on the portable: title line, Status
// window, serial number and a barcode that a standard reader decodes, and the
// texts of screen.png as an OCR engine reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "E2eSupport.h"
#include "PictureFiles.h"
#include "ToolTestSupport.h"

namespace {

using e2e::Events;
using e2e::Json;
using e2e::TeskRun;

constexpr const char *kSerial = "VK0123456789";  // machines/portable

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The run with the Status window still up: AdjustDone hides it at the end of
// the tests, so when the whole run got that far, run again and stop halfway
// between the barcode and the hiding (the virtual clock makes both runs alike).
// name keeps the runs of tests that run side by side apart.
TeskRun RunUntilTheStatusWindowShows(const std::string &name) {
  TeskRun full = e2e::RunVelto(e2e::FixtureMachine("portable"), name + "-full", {"--until", "30"});
  Json window, box;
  double barcodeDone = -1, hidden = -1;
  for (const Json &event : full.journal) {
    std::string kind = event.value("event", "");
    if (kind == "gui.create" && event["kind"] == "WIN_" && event["text"] == "Status")
      window = event;
    if (kind == "gui.create" && event["kind"] == "GRPB" && !window.is_null() &&
        event["parent"] == window["control"] && event["y"] != 16)
      box = event;
    if (kind == "gui.create" && !box.is_null() && event["parent"] == box["control"])
      barcodeDone = event["t"];
    if (kind == "gui.hide" && !window.is_null() && event["control"] == window["control"] &&
        hidden < 0)
      hidden = event["t"];
  }
  if (hidden < 0 || barcodeDone < 0) return full;
  char until[32];
  std::snprintf(until, sizeof until, "%.4f", (barcodeDone + hidden) / 2);
  return e2e::RunVelto(e2e::FixtureMachine("portable"), name, {"--until", until});
}

bool FindLine(const std::string &screen, const std::string &pattern, std::smatch *match) {
  std::regex re(pattern);
  std::sregex_iterator it(screen.begin(), screen.end(), re), end;
  if (it == end) return false;
  *match = *it;
  return true;
}

Rect RectOf(const std::smatch &m, size_t first) {
  return {std::stoi(m[first]), std::stoi(m[first + 1]), std::stoi(m[first + 2]),
          std::stoi(m[first + 3])};
}

// What a command prints, without its trailing line ends.
std::string OutputOf(const std::string &command) {
  int ignored = 0;
  std::string out = testing_support::RunCommand(command, &ignored);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string Decode(const e2e::fs::path &picture) {
  return OutputOf("zbarimg -q --raw '" + picture.string() + "' 2>/dev/null");
}

// A region of the screen enlarged `scale` times (bilinear: blocky pixels read
// worse), on a margin of its top-left colour.
emu::Picture Enlarged(const emu::Picture &screen, Rect r, int scale) {
  constexpr int kMargin = 16;
  emu::Picture out(r.width * scale + 2 * kMargin, r.height * scale + 2 * kMargin,
                   screen.at(r.x, r.y));
  auto at = [&](int x, int y) {
    return screen.at(r.x + std::clamp(x, 0, r.width - 1), r.y + std::clamp(y, 0, r.height - 1));
  };
  for (int y = 0; y < r.height * scale; ++y)
    for (int x = 0; x < r.width * scale; ++x) {
      double fx = (x + 0.5) / scale - 0.5, fy = (y + 0.5) / scale - 0.5;
      int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
      double ax = fx - x0, ay = fy - y0;
      uint32_t rgb = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        auto c = [&](int px, int py) { return double((at(px, py) >> shift) & 0xFF); };
        double top = (1 - ax) * c(x0, y0) + ax * c(x0 + 1, y0);
        double bottom = (1 - ax) * c(x0, y0 + 1) + ax * c(x0 + 1, y0 + 1);
        rgb |= uint32_t(std::lround((1 - ay) * top + ay * bottom)) << shift;
      }
      out.at(x + kMargin, y + kMargin) = rgb;
    }
  return out;
}

// One line of text as tesseract reads it from a region of the screen.
std::string ReadLine(const emu::Picture &screen, Rect r, const e2e::fs::path &file) {
  constexpr int kScale = 2;  // the smallest type here is 9 pixels high
  if (!emu::WritePng(file, Enlarged(screen, r, kScale))) return "";
  return OutputOf("tesseract '" + file.string() + "' - --psm 7 -l eng 2>/dev/null");
}

class StartupScreen : public testing::Test {
 protected:
  void SetUp() override {
    name_ = std::string("startup-") + testing::UnitTest::GetInstance()->current_test_info()->name();
    run_ = RunUntilTheStatusWindowShows(name_);
  }
  std::string name_;
  TeskRun run_;
};

TEST_F(StartupScreen, ShowsTitleStatusWindowSerialNumberAndBarcode) {
  const std::string &screen = run_.screen;
  std::smatch m;
  EXPECT_TRUE(FindLine(screen, "^screen 1280x800 back=FFFFFF", &m)) << screen;
  EXPECT_TRUE(FindLine(screen, "\n  STAT 40,747 800x17 \"Veltoscope 1\\.0\\.39v15, [^\"]+\"", &m))
      << screen;
  EXPECT_TRUE(FindLine(screen, "\n  WIN_ 234,240 812x165 \"Status\"", &m)) << screen;
  EXPECT_TRUE(FindLine(screen, "\n    STAT 250,334 200x30 \"System Serial Number:\"", &m))
      << screen;
  EXPECT_TRUE(FindLine(screen, "\n    STAT 450,334 180x30 \"VK0123456789\"", &m)) << screen;
  ASSERT_TRUE(FindLine(
      screen, "\n    GRPB 634,318 402x62 \"\" back=FFFFFF[^\n]*\n((      PICT .*\n){14})", &m))
      << screen;
  EXPECT_NE(
      m[1].str().find(
          "      PICT 650,328 27x44 \"Velto.dmod\\\\Contents\\\\Resources\\\\Code39_36_star.bmp\""),
      std::string::npos);
}

TEST_F(StartupScreen, StatusTextsAppearInTheJournalInOrder) {
  std::vector<std::string> texts;
  Json statusText;
  for (const Json &event : run_.journal) {
    if (event.value("event", "") == "gui.create" && event["kind"] == "STAT" &&
        event["text"] == "Starting Velto: Searching for network.") {
      statusText = event;
      texts.push_back(event["text"]);
    }
    if (event.value("event", "") == "gui.text" && !statusText.is_null() &&
        event["control"] == statusText["control"])
      texts.push_back(event["text"]);
  }
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Starting Velto: Searching for network.");
  EXPECT_EQ(texts[1], "Setting up logging.");
  EXPECT_EQ(texts[2], "Looking for hardware.");
}

TEST_F(StartupScreen, TheBarcodeDecodesToTheSerialNumber) {
  std::smatch m;
  ASSERT_TRUE(FindLine(run_.screen, "\n    GRPB (\\d+),(\\d+) (\\d+)x(\\d+) \"\" back=FFFFFF", &m));
  Rect box = RectOf(m, 1);
  emu::Picture screen;
  ASSERT_TRUE(emu::ReadPng(run_.outDir / "screen.png", &screen));
  // The box region alone, on a white margin as a scanner would see it.
  constexpr int kMargin = 20;
  emu::Picture region(box.width + 2 * kMargin, box.height + 2 * kMargin, 0xFFFFFF);
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      region.at(x + kMargin, y + kMargin) = screen.at(box.x + x, box.y + y);
  e2e::fs::path file = e2e::ScratchDir(name_ + "-barcode") / "barcode.png";
  ASSERT_TRUE(emu::WritePng(file, region));
  ASSERT_EQ(std::system("command -v zbarimg >/dev/null"), 0)
      << "zbarimg is missing: install the Debian package zbar-tools";
  EXPECT_EQ(Decode(file), kSerial);
}

TEST_F(StartupScreen, TesseractReadsTheTitleLineStatusWindowAndSerialNumber) {
  ASSERT_EQ(std::system("command -v tesseract >/dev/null"), 0)
      << "tesseract is missing: install the Debian packages tesseract-ocr and tesseract-ocr-eng";
  const std::string &screen = run_.screen;
  std::smatch m;
  ASSERT_TRUE(FindLine(screen, "\n  STAT (\\d+),(\\d+) (\\d+)x(\\d+) \"Veltoscope", &m)) << screen;
  Rect title = RectOf(m, 1);
  // The window's title stands above its first child.
  ASSERT_TRUE(FindLine(
      screen, "\n  WIN_ (\\d+),(\\d+) (\\d+)x(\\d+) \"Status\"[^\n]*\n    \\w+ \\d+,(\\d+)", &m))
      << screen;
  Rect window = RectOf(m, 1);
  Rect windowTitle{window.x + 1, window.y + 1, window.width - 2, std::stoi(m[5]) - window.y - 1};
  // The label and, beside it, the serial number.
  const std::string serialPattern =
      "\n    STAT (\\d+),(\\d+) (\\d+)x(\\d+) \"System Serial Number:\"[^\n]*"
      "\n    STAT \\d+,\\d+ (\\d+)x\\d+ \"VK";
  ASSERT_TRUE(FindLine(screen, serialPattern, &m)) << screen;
  Rect label = RectOf(m, 1);
  Rect serialLine{label.x, label.y, label.width + std::stoi(m[5]), label.height};

  emu::Picture picture;
  ASSERT_TRUE(emu::ReadPng(run_.outDir / "screen.png", &picture));
  e2e::fs::path dir = e2e::ScratchDir(name_ + "-ocr");
  std::string titleText = ReadLine(picture, title, dir / "title.png");
  std::string windowText = ReadLine(picture, windowTitle, dir / "window.png");
  std::string serialText = ReadLine(picture, serialLine, dir / "serial.png");
  EXPECT_NE(titleText.find("Veltoscope 1.0.39v15"), std::string::npos) << titleText;
  EXPECT_NE(windowText.find("Status"), std::string::npos) << windowText;
  // The label's 21 cells need 210 pixels and its control is 200 wide: the
  // colon lies past the control's edge, clipped.
  EXPECT_NE(serialText.find("System Serial Number"), std::string::npos) << serialText;
  EXPECT_NE(serialText.find(kSerial), std::string::npos) << serialText;
}

}  // namespace
