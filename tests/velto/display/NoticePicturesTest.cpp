// The battery-consumed notice pictures in the bundle: each reads at the size
// of the control that shows it, dark text on white, and the English notice
// reads back as the notice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PictureFiles.h"
#include "ToolTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds the path on the machine that runs the tests, from the bundle directory that the build
// supplies as a macro.
fs::path InResources(const std::string &file) {
  return fs::path(VEK_BUNDLE_DIR) / "Velto.dmod" / "Contents" / "Resources" / file;
}

// A picture file and the size it must have. The English notice is 206 high, the other languages'
// 230.
struct PictureCase {
  const char *file;
  int width, height;
};
// clang-format off
constexpr PictureCase kPictures[] = {
    // file                          width height
    {"ConsumedAndFailed_en.bmp",     808,  206},
    {"ConsumedAndFailed_de.bmp",     808,  230},
    {"ConsumedAndFailed_fr.bmp",     808,  230},
    {"ConsumedAndFailed_jp.bmp",     808,  230},
    {"ConsumedAndFailed_es.bmp",     808,  230},
    {"ConsumedAndFailed_zh_CN.bmp",  808,  230},
    {"ConsumedAndFailed_nl.bmp",     808,  230},
    {"ConsumedAndFailed_ru.bmp",     808,  230},
    {"ConsumedAndFailed_it.bmp",     808,  230},
    {"ConsumedAndFailed_pt.bmp",     808,  230},
    {"ConsumedAndFailed_da.bmp",     808,  230},
    {"ConsumedAndFailed_no.bmp",     808,  230},
    {"ConsumedAndFailed_fi.bmp",     808,  230},
    {"ConsumedAndFailed_ko.bmp",     808,  230},
    {"ConsumedAndFailed_po.bmp",     808,  230},
    {"ConsumedAndFailed_pt_PT.bmp",  808,  230},
    {"ConsumedAndFailed_sw.bmp",     808,  230},
    {"ConsumedAndFailed_zh_TW.bmp",  808,  230},
    {"Languages.bmp",                113,  449},
};
// clang-format on

TEST(NoticePictures, EachReadsAtTheSizeOfItsControlAsDarkTextOnWhite) {
  // An unreadable file ends the test at once, as there is nothing to measure; a wrong size or
  // colour is noted and the loop goes on.
  for (const PictureCase &c : kPictures) {
    SCOPED_TRACE(c.file);
    emu::Picture picture;
    std::string error;
    ASSERT_TRUE(emu::ReadBmp(InResources(c.file), &picture, &error)) << error;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // The corner stands for the white background, and at least one fully black pixel for the text.
    EXPECT_EQ(picture.at(0, 0), 0xFFFFFFu);
    EXPECT_NE(std::count(picture.pixels.begin(), picture.pixels.end(), 0x000000u), 0);
  }
}

TEST(NoticePictures, TheEnglishNoticeReadsAsTheNotice) {
  // A missing tesseract fails the test instead of skipping it, so the text check cannot drop out
  // unnoticed.
  ASSERT_EQ(std::system("command -v tesseract >/dev/null"), 0)
      << "tesseract is missing: install the Debian packages tesseract-ocr and tesseract-ocr-eng";
  emu::Picture picture;
  std::string error;
  ASSERT_TRUE(emu::ReadBmp(InResources("ConsumedAndFailed_en.bmp"), &picture, &error)) << error;
  // The process id keeps test processes running at the same time from sharing a file.
  const fs::path png =
      fs::path(testing::TempDir()) / ("notice-en-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(emu::WritePng(png, picture));
  // The dash sends the text to standard output, and the discarded error stream keeps messages out
  // of it.
  const std::string text =
      testing_support::RunCommand("tesseract '" + png.string() + "' - -l eng 2>/dev/null");
  fs::remove(png);
  // Three lower-case words, not the whole text, so that a misread letter elsewhere does no harm.
  for (const char *word : {"consumed", "failed", "warranty"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in: " << text;
}

}  // namespace
