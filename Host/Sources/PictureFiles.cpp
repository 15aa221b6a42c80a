// Bitmap reading and writing, and the PNG writer behind screen.png.
#include "PictureFiles.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace emu {
namespace {

// Both readers refuse a larger side before they allocate pixels, so a picture read here holds at
// most 16384 * 16384 = 2^28 of them. The writers do not apply this limit.
constexpr int kMaxSide = 16384;  // larger sides are taken for a damaged header
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kPngCompressionLevel = 6;

// Widening to uint32_t before shifting lets Le32 move the upper half up by 16 without signed
// overflow. Reading byte by byte also works at any alignment and on any host byte order.
uint32_t Le16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t *p) { return Le16(p) | Le16(p + 2) << 16; }

void PutLe16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutLe32(std::vector<uint8_t> &out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string *error, const std::string &text) {
  if (error) *error = text;
  return false;
}

}  // namespace

// Loads the whole file, checks the header, colour table and pixel range against its real size,
// then decodes into a local picture. *out is assigned only at the end, so a failed read leaves it
// as it was.
bool ReadBmp(const std::filesystem::path &file, Picture *out, std::string *error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + file.string());
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // At least 54 bytes must exist, which keeps every fixed-offset header read below inside the
  // data.
  if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
    return Fail(error, "not a bitmap: " + file.string());
  const uint8_t *info = data.data() + kFileHeaderSize;
  uint32_t offset = Le32(data.data() + 10);
  uint32_t headerSize = Le32(info);
  int32_t width = int32_t(Le32(info + 4));
  int32_t height = int32_t(Le32(info + 8));
  uint32_t bits = Le16(info + 14);
  uint32_t compression = Le32(info + 16);
  uint32_t coloursUsed = Le32(info + 32);
  // A negative height marks rows stored from the top down; its magnitude is the row count.
  bool topDown = height < 0;
  if (topDown) height = -height;
  bool palette = bits == 1 || bits == 4 || bits == 8;
  // A longer info header is accepted because its first 40 bytes keep the same layout; the colour
  // table position below uses its real size.
  if (headerSize < kInfoHeaderSize || compression != 0 || (!palette && bits != 24 && bits != 32))
    return Fail(error, "unsupported bitmap form (uncompressed 1, 4, 8, 24 or 32 bits only): " +
                           file.string());
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return Fail(error, "bad bitmap size: " + file.string());

  // The colour table follows the info header, four bytes a colour (blue,
  // green, red, unused); 0 colours used means all 2^bits.
  std::vector<uint32_t> colours;
  if (palette) {
    const uint32_t most = 1u << bits;
    if (coloursUsed > most)
      return Fail(error, std::to_string(coloursUsed) + " colours used in a " +
                             std::to_string(bits) + "-bit bitmap: " + file.string());
    const uint32_t count = coloursUsed ? coloursUsed : most;
    // headerSize comes from the file and may be near 2^32, so the sums are done in 64 bits; in 32
    // bits they could wrap to a small value and pass the checks.
    const uint64_t tableStart = uint64_t(kFileHeaderSize) + headerSize;
    const uint64_t tableEnd = tableStart + uint64_t(count) * 4;
    if (tableEnd > data.size())
      return Fail(error, "colour table of " + std::to_string(count) +
                             " colours runs past the end of " + file.string());
    // A full 8-bit table after a 40-byte header ends at 14 + 40 + 256 * 4 = 1078, so the pixels
    // may start no earlier than that.
    if (tableEnd > offset)
      return Fail(error, "colour table of " + std::to_string(count) +
                             " colours runs into the pixels of " + file.string());
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t *c = data.data() + tableStart + size_t(i) * 4;
      colours.push_back(uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0]);
    }
  }

  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, giving (120 + 31) /
  // 32 = 4 words, or 16 bytes.
  size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  // The offset is compared first because the unsigned subtraction would wrap if it lay past the
  // end.
  if (offset > data.size() || data.size() - offset < stride * size_t(height))
    return Fail(error, "truncated bitmap: " + file.string());
  Picture picture(width, height, 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t *p = data.data() + offset + stride * size_t(row);
    // In a bottom-up file of height 3, stored row 0 becomes y = 2.
    int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      if (!palette) {
        // Steps 3 or 4 bytes a pixel; the fourth byte of a 32-bit pixel is ignored.
        const uint8_t *q = p + size_t(x) * (bits / 8);
        picture.at(x, y) = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        continue;
      }
      // Packed from the high bits of each byte down.
      const size_t bit = size_t(x) * bits;
      // With 4 bits and x = 3, bit is 12: byte 1, shifted by 8 - 4 - 4 = 0, gives its low half.
      // For x = 2 the shift is 4, giving the high half.
      const uint32_t index = (p[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // A table may be shorter than 2^bits, so an index that fits the bit width can still lie past
      // its end.
      if (index >= colours.size())
        return Fail(error, "palette index " + std::to_string(index) + " past the " +
                               std::to_string(colours.size()) + " colours of " + file.string());
      picture.at(x, y) = colours[index];
    }
  }
  *out = std::move(picture);
  return true;
}

bool WriteBmp(const std::filesystem::path &file, const Picture &picture) {
  // Rounds the row up to a multiple of 4: width 5 gives 15 bytes, stored as 16.
  size_t stride = (size_t(picture.width) * 3 + 3) & ~size_t(3);
  uint32_t imageSize = uint32_t(stride * size_t(picture.height));
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
  PutLe32(out, 0);
  PutLe32(out, kFileHeaderSize + kInfoHeaderSize);
  PutLe32(out, kInfoHeaderSize);
  PutLe32(out, uint32_t(picture.width));
  PutLe32(out, uint32_t(picture.height));  // positive: rows stored bottom-up
  PutLe16(out, 1);
  PutLe16(out, 24);
  PutLe32(out, 0);
  PutLe32(out, imageSize);
  PutLe32(out, 2835);  // 72 dots per inch
  PutLe32(out, 2835);
  PutLe32(out, 0);
  PutLe32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < picture.width; ++x) {
      uint32_t c = picture.at(x, y);
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
    }
    // Zero-fills the row's padding so that the next row starts on a stride boundary.
    out.resize(start + stride, 0);
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
  return bool(f);
}

bool WritePng(const std::filesystem::path &file, const Picture &picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  std::FILE *f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Created before setjmp, so a jump back from a libpng error does not skip its construction or
  // destructor.
  std::vector<uint8_t> row(size_t(picture.width) * 3);
  bool ok = false;
  // libpng reports errors by jumping back here with a nonzero value; the block is then skipped
  // with ok still false, and control falls through to the shared cleanup.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    // Fixed settings and no time chunk: the same picture gives the same bytes.
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, uint32_t(picture.width), uint32_t(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        uint32_t c = picture.at(x, y);
        row[size_t(x) * 3] = uint8_t(c >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(c >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose comes first so that it runs even when ok is false, and a failure to flush the last
  // bytes also fails the call.
  return std::fclose(f) == 0 && ok;
}

bool ReadPng(const std::filesystem::path &file, Picture *out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // Checked before the buffer is sized; leaving between the begin and finish calls requires
  // freeing the image by hand.
  if (image.width > uint32_t(kMaxSide) || image.height > uint32_t(kMaxSide)) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  // Row stride 0 means tightly packed rows, which is what lets the loop below find pixel i at byte
  // i * 3. The finish call releases the image whether or not it succeeds.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  Picture picture(int(image.width), int(image.height), 0);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] =
        uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
  *out = std::move(picture);
  return true;
}

}  // namespace emu
