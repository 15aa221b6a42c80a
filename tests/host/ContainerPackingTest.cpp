/*
 * Tests the Adler-32 service and the container format at two levels: the pack and unpack functions
 * called in process, and the tdfpack program run as a child process on real files. SlowAdler and
 * Big32 work without the code under test, so the checksum and the header layout are judged against
 * an independent reading of the bytes. The round trips cover empty, repetitive, random and
 * line-structured input, and the damaged containers must be refused with a message.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ContainerPacking.h"
#include "ToolTestSupport.h"

namespace {

using Bytes = std::vector<u8>;

Bytes BytesOf(const std::string &text) { return Bytes(text.begin(), text.end()); }

// Reads four bytes, highest first, so 01 02 03 04 gives 0x01020304. The caller must make sure that
// at + 3 is inside the vector.
u32 Big32(const Bytes &b, size_t at) {
  return (u32(b[at]) << 24) | (u32(b[at + 1]) << 16) | (u32(b[at + 2]) << 8) | b[at + 3];
}

// Adler-32 straight from its definition, one modulus per byte.
u32 SlowAdler(const Bytes &data) {
  // Starting a at 1 makes empty input give 1. For "a" (97) both sums end at 98, which gives
  // 0x00620062.
  u32 a = 1, b = 0;
  for (u8 c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

TEST(Checksum, Adler32AsZlibDefinesIt) {
  struct Case {
    const char *text;
    u32 value;
  };
  const Case cases[] = {{"", 1}, {"a", 0x00620062}, {"abc", 0x024D0127}, {"Wikipedia", 0x11E60398}};
  HostServiceTable *host = emu::ServiceTable();
  for (const auto &c : cases)
    EXPECT_EQ(host->ComputeChecksum(1, 2048, c.text, std::strlen(c.text)), c.value) << c.text;
  // Long runs of high bytes cross the modulus many times between reductions.
  Bytes ones(100000, 0xFF);
  EXPECT_EQ(host->ComputeChecksum(1, 2048, ones.data(), ones.size()), SlowAdler(ones));
  EXPECT_EQ(host->ComputeChecksum(2, 2048, "abc", 3), 0u);  // no other kind
}

TEST(ContainerPacking, RoundTrips) {
  std::mt19937 random(7);
  Bytes noise(100000);
  for (u8 &b : noise) b = u8(random());
  std::string lines;
  for (int i = 0; i < 2000; ++i)
    lines += "TEST\tSA__\tMEM_\t0x0" + std::to_string(i % 10) + "00\tDIAG\n";
  const Bytes texts[] = {
      {},
      BytesOf("x"),
      BytesOf(std::string(5000, 'a')),   // long overlapping matches
      BytesOf(std::string(10, '\x87')),  // masks to blanks
      noise,
      BytesOf(lines),
  };
  for (const Bytes &text : texts) {
    Bytes container = emu::PackContainer(text);
    // The three header words read below take 12 bytes, so a shorter result must stop the test
    // before Big32 indexes past its end.
    ASSERT_GE(container.size(), 12u);
    EXPECT_EQ(Big32(container, 0), emu::kContainerMagic);
    EXPECT_EQ(Big32(container, 4), text.size());
    EXPECT_EQ(Big32(container, 8), SlowAdler(text));
    Bytes back;
    std::string error;
    ASSERT_TRUE(emu::UnpackContainer(container, &back, &error)) << error;
    EXPECT_EQ(back, text);
  }
  // A packer that only stored its input would pass every round trip; text built from ten distinct
  // lines must also shrink below a quarter.
  EXPECT_LT(emu::PackContainer(BytesOf(lines)).size(), lines.size() / 4);
}

TEST(ContainerPacking, RefusesBadContainers) {
  Bytes good = emu::PackContainer(BytesOf("hello hello hello"));
  Bytes noMagic = good;
  noMagic[0] = 'x';
  Bytes badCheck = good;
  // Byte 8 belongs to the stored checksum, so the packed data stays intact and only the checksum
  // comparison can refuse this one.
  badCheck[8] ^= 0x40;
  Bytes cut = good;
  cut.resize(cut.size() - 2);
  // The last case keeps 11 bytes, one short of a whole header.
  const Bytes cases[] = {noMagic, badCheck, cut, Bytes(good.begin(), good.begin() + 11)};
  for (const Bytes &bytes : cases) {
    Bytes text;
    std::string error;
    EXPECT_FALSE(emu::UnpackContainer(bytes, &text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(TdfPack, PacksAndUnpacksFiles) {
  emu::fs::path dir =
      emu::fs::path(testing::TempDir()) / ("tdfpack-test-" + std::to_string(getpid()));
  emu::fs::remove_all(dir);
  emu::fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it.
  std::ofstream(dir / "in.txt", std::ios::binary) << "group-propertiesSA\t{\nMEM_\tMemory\n}\n";
  const std::string tool = std::string(VEK_BINARY_DIR) + "/tdfpack ";
  // Gives the tool's exit code, or -1 when it did not exit normally, which no expectation below
  // accepts.
  auto run = [&](const std::string &args) {
    int status = std::system((tool + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("pack " + (dir / "in.txt").string() + " " + (dir / "in.tdf").string()), 0);
  EXPECT_EQ(run("unpack " + (dir / "in.tdf").string() + " " + (dir / "out.txt").string()), 0);
  std::ifstream in(dir / "in.txt", std::ios::binary), out(dir / "out.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            std::string(std::istreambuf_iterator<char>(out), {}));
  // Plain text is not a container and exits with 1, while an unknown command word exits with 2.
  EXPECT_EQ(run("unpack " + (dir / "in.txt").string() + " " + (dir / "x").string()), 1);
  EXPECT_EQ(run("squash a b"), 2);
  emu::fs::remove_all(dir);
}

}  // namespace
