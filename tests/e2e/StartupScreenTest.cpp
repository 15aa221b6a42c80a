// The start-up screen of a Velto run on the portable: title line, Status
// window, serial number and a barcode that a standard reader decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "E2eSupport.h"
#include "PictureFiles.h"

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

std::string Decode(const e2e::fs::path &picture) {
  std::string command = "zbarimg -q --raw '" + picture.string() + "' 2>/dev/null";
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char chunk[256];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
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
  Rect box{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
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

}  // namespace
