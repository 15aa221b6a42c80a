// Palette bitmaps written byte by byte: the colour table after the info
// header, packed indexes, padded rows both ways up, and the forms refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PictureFiles.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Bitmap fields are little-endian whatever the host's order; bits above the low 16 are dropped.
void Le16(Bytes &out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Le32(Bytes &out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// The header fields a case sets; the pixels start right after the colour table.
struct Form {
  // A negative height means the rows are stored top-down. A coloursUsed of 0 stands for every
  // colour the depth can index. It is independent of the table actually written, so a case can
  // make the two disagree.
  int32_t width, height;
  uint32_t bits, compression, coloursUsed;
  uint32_t headerSize = 40;
};

// File header, info header (padded to headerSize), the colour table as
// 0x00RRGGBB values, then the pixel bytes as they stand.
Bytes Bitmap(const Form &form, const std::vector<uint32_t> &table, const Bytes &pixels) {
  // The pixel offset follows from the real table length, not from coloursUsed: three colours after
  // a 40-byte header give 14 + 40 + 12 = 66.
  const uint32_t offset = uint32_t(14 + form.headerSize + 4 * table.size());
  Bytes out = {'B', 'M'};
  Le32(out, uint32_t(offset + pixels.size()));
  Le32(out, 0);
  Le32(out, offset);
  Le32(out, form.headerSize);
  Le32(out, uint32_t(form.width));
  // The cast keeps the two's complement bits, so -2 is written as FE FF FF FF.
  Le32(out, uint32_t(form.height));
  Le16(out, 1);
  Le16(out, form.bits);
  Le32(out, form.compression);
  Le32(out, uint32_t(pixels.size()));
  Le32(out, 2835);
  Le32(out, 2835);
  Le32(out, form.coloursUsed);
  Le32(out, 0);
  // The fields above make up 40 bytes; a larger header size is filled with zeros so that the table
  // starts where the header says.
  out.resize(14 + form.headerSize, 0);
  for (uint32_t c : table) Le32(out, c);
  out.resize(offset, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

class PaletteBitmapTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests running at the same time do not overwrite or
    // remove each other's files.
    dir_ = fs::path(testing::TempDir()) /
           ("tesk-palette-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const char *name, const Bytes &bytes) {
    fs::path file = dir_ / name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }
  fs::path dir_;
};

TEST_F(PaletteBitmapTest, EachDepthReadsToTheColoursOfItsIndexes) {
  // 256 colours, the three used ones set.
  std::vector<uint32_t> full(256, 0);
  full[5] = 0x0A0B0C;
  full[200] = 0xC8C9CA;
  full[255] = 0xFEFDFC;
  // Rows are padded to four bytes. In the 1-bit case 0xA7 is 1010 0111, whose first three bits
  // give 1 0 1. The F nibbles in the 4-bit case would be index 15, past the three colours, so
  // reading one would fail the picture.
  const struct Case {
    const char *name;
    Form form;
    std::vector<uint32_t> table;
    Bytes pixels;
    std::vector<uint32_t> expected;  // 3 x 2, top row first
  } cases[] = {
      {"1 bit, bottom-up, all colours by 0; the bits past the row and the padding unread",
       {3, 2, 1, 0, 0},
       {0x102030, 0xA0B0C0},
       // bottom row 1 0 1, top row 0 1 1
       {0xA7, 0xEE, 0xEE, 0xEE, 0x7F, 0xEE, 0xEE, 0xEE},
       {0x102030, 0xA0B0C0, 0xA0B0C0, 0xA0B0C0, 0x102030, 0xA0B0C0}},
      {"4 bits, top-down, three colours used; the nibble past the row unread",
       {3, -2, 4, 0, 3},
       {0x112233, 0x445566, 0x778899},
       // top row 2 0 1, bottom row 1 1 2
       {0x20, 0x1F, 0xEE, 0xEE, 0x11, 0x2F, 0xEE, 0xEE},
       {0x778899, 0x112233, 0x445566, 0x445566, 0x445566, 0x778899}},
      {"8 bits, bottom-up, a 108-byte header before the table",
       {3, 2, 8, 0, 0, 108},
       full,
       // bottom row 255 5 200, top row 5 5 255
       {0xFF, 0x05, 0xC8, 0xEE, 0x05, 0x05, 0xFF, 0xEE},
       {0x0A0B0C, 0x0A0B0C, 0xFEFDFC, 0xFEFDFC, 0x0A0B0C, 0xC8C9CA}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    emu::Picture picture;
    std::string error;
    ASSERT_TRUE(emu::ReadBmp(Write("p.bmp", Bitmap(c.form, c.table, c.pixels)), &picture, &error))
        << error;
    EXPECT_EQ(picture.width, 3);
    // The height comes back positive for the top-down case as well.
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, c.expected);
  }
}

TEST_F(PaletteBitmapTest, BadFormsAreRefusedNamingTheFileAndTheFault) {
  const Bytes fourBitRows = {0x20, 0x10, 0, 0, 0x11, 0x20, 0, 0};  // indexes 0 to 2
  const std::vector<uint32_t> three = {0x112233, 0x445566, 0x778899};
  // With three colours the pixels start at 66. A 256-colour table would end at 54 + 1024 = 1078,
  // inside a file of 1090 bytes, so it overlaps the pixels. A 200-colour table would end at 854 in
  // a file of 66, and running past the end is what gets reported although it passes the pixel
  // offset too. The short case has 4 of the 8 bytes its two rows need.
  const struct Case {
    const char *name;
    Bytes bytes;
    const char *error;
  } cases[] = {
      {"an index past the colours used",
       Bitmap({3, 2, 4, 0, 3}, three, {0x20, 0x10, 0, 0, 0x13, 0x20, 0, 0}),
       "palette index 3 past the 3 colours of "},
      {"more colours used than 1 bit holds",
       Bitmap({3, 2, 1, 0, 3}, three, {0, 0, 0, 0, 0, 0, 0, 0}),
       "3 colours used in a 1-bit bitmap: "},
      {"a table of 256 running into pixels placed after 3",
       Bitmap({3, 2, 8, 0, 0}, three, Bytes(1024, 0)),
       "colour table of 256 colours runs into the pixels of "},
      {"a table past the end of the file", Bitmap({3, 2, 8, 0, 200}, three, {}),
       "colour table of 200 colours runs past the end of "},
      {"four-bit run lengths", Bitmap({3, 2, 4, 2, 3}, three, fourBitRows),
       "unsupported bitmap form"},
      {"two bits a pixel", Bitmap({3, 2, 2, 0, 3}, three, fourBitRows), "unsupported bitmap form"},
      {"a row short", Bitmap({3, 2, 4, 0, 3}, three, {0x20, 0x10, 0, 0}), "truncated bitmap: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("bad.bmp", c.bytes);
    emu::Picture picture;
    std::string error;
    EXPECT_FALSE(emu::ReadBmp(file, &picture, &error));
    // Messages are matched in part, since the file's path is joined to them; the path is checked
    // separately.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

}  // namespace
