// tdfpack: makes and reads compressed test-definition containers.
//
//   tdfpack pack TEXT CONTAINER      packs a text file into a container
//   tdfpack unpack CONTAINER TEXT    unpacks a container, checking its length and check value
//
// Exit status: 0 done, 1 the input is no good container or a file cannot be
// read or written, 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContainerPacking.h"

namespace {

bool ReadAll(const char *path, std::vector<u8> *bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const char *path, const std::vector<u8> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4 || (std::strcmp(argv[1], "pack") != 0 && std::strcmp(argv[1], "unpack") != 0)) {
    std::fprintf(stderr,
                 "usage: tdfpack pack TEXT CONTAINER\n"
                 "       tdfpack unpack CONTAINER TEXT\n");
    return 2;
  }
  std::vector<u8> input;
  if (!ReadAll(argv[2], &input)) {
    std::fprintf(stderr, "tdfpack: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<u8> output;
  if (std::strcmp(argv[1], "pack") == 0) {
    if (input.size() > 0xFFFFFFFFu) {
      std::fprintf(stderr, "tdfpack: %s is too large for a container\n", argv[2]);
      return 1;
    }
    output = emu::PackContainer(input);
  } else {
    std::string error;
    if (!emu::UnpackContainer(input, &output, &error)) {
      std::fprintf(stderr, "tdfpack: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
  }
  if (!WriteAll(argv[3], output)) {
    std::fprintf(stderr, "tdfpack: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
