/*
 * Runs the file loaders, the container decoder and the volume path builders against an emulated
 * machine whose disk and boot server are folders under a temporary directory. A typical test
 * writes a file, loads it by its tool path, then checks the status, the size and the text behind
 * g->currentFileText. That pointer moves between the raw and the decoded buffer, and later loads
 * reuse both, so a result has to be checked before the next load. Some tests swap gCoreFunction
 * for a changed local table to force a failure, and put the emulator's table back before they end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContainerPacking.h"
#include "FileLoading.h"
#include "ToolTestSupport.h"
#include "VolumeRecords.h"

namespace {

using emu::fs::path;
using Bytes = std::vector<u8>;

Bytes BytesOf(const std::string &text) { return Bytes(text.begin(), text.end()); }

Bytes ReadBytes(const path &file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces an earlier file, so tests can reuse one name with
// new content.
void WriteBytes(const path &file, const Bytes &bytes) {
  emu::fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Overwrites four bytes in place, highest first; the vector must already reach at + 4.
void PutBig32(Bytes &bytes, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = u8(value >> (24 - 8 * i));
}

// A container of a hand-made body: header length and check value as given.
Bytes HandContainer(const Bytes &body, u32 length, u32 check) {
  // The header takes 12 bytes and must exist before PutBig32 writes into it; the body follows
  // directly.
  Bytes bytes(12);
  PutBig32(bytes, 0, kContainerMagic);
  PutBig32(bytes, 4, length);
  PutBig32(bytes, 8, check);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Widens byte by byte without decoding UTF-8. The cast through u8 keeps bytes above 0x7F from
// being sign-extended.
std::u16string Wide(const char *text) {
  std::u16string out;
  for (; *text; ++text) out += char16_t(u8(*text));
  return out;
}

class FileLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fixture_ = path(testing::TempDir()) / ("loader-fixture-" + std::to_string(getpid()));
    emu::fs::remove_all(fixture_);
    emu::fs::create_directories(fixture_ / "disk");
    emu::fs::create_directories(fixture_ / "server");
    Boot(false);
  }
  void TearDown() override {
    testing_support::FreeToolState();
    emu::fs::remove_all(fixture_);
  }

  // Builds the machine first and the tool state after it. SetUp boots without the network; tests
  // of the boot server call this again with true, on the same fixture folders.
  void Boot(bool network) {
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["volumes"] = {{{"name", "Strata HD"}, {"folder", "disk"}}};
    fixture["bootServer"] = "server";
    fixture["networkBoot"] = network;
    testing_support::BootTestMachine(fixture,
                                     {.fixtureDir = fixture_.c_str(), .withBundle = false});
    testing_support::NewToolState();
  }

  path Tool(const char *name) { return emu::ToolVolumeRoot() / name; }
  path Disk(const char *name) { return emu::DiskVolumesRoot() / "Strata HD" / name; }

  // Copies by the given size instead of stopping at a NUL, so the comparison also covers the
  // length the loader reported.
  std::string Text(u32 size) { return std::string(g->currentFileText, size); }

  path fixture_;
};

TEST_F(FileLoadingTest, PlainFilesLoadUnchanged) {
  // The two ends of the accepted range: one byte, and a file that fills the raw buffer.
  for (u32 size : {1u, kRawFileBufferSize}) {
    Bytes bytes(size);
    // The pattern repeats every 23 bytes, so a block put down at an offset that is a power of two
    // would not match.
    for (u32 i = 0; i < size; ++i) bytes[i] = u8('a' + i % 23);
    WriteBytes(Tool("plain.txt"), bytes);
    u32 loaded = 0;
    ASSERT_EQ(LoadFileUnCompressed("plain.txt", &loaded), 0) << size;
    EXPECT_EQ(loaded, size);
    EXPECT_EQ(g->currentFileText, g->rawFileBuffer);
    EXPECT_EQ(std::memcmp(g->rawFileBuffer, bytes.data(), size), 0);
    // For the largest file this is index kRawFileBufferSize, so the buffer needs one byte beyond
    // its nominal size for the terminator.
    EXPECT_EQ(g->rawFileBuffer[size], 0);  // terminated at its size
  }
}

TEST_F(FileLoadingTest, TooLargeFailsBeforeReading) {
  WriteBytes(Tool("big.txt"), Bytes(kRawFileBufferSize + 1, 'x'));
  // The marker would turn into 'x' if any of the file were read before its size is refused.
  std::memset(g->rawFileBuffer, '#', 16);
  u32 size = 0;
  EXPECT_EQ(LoadFileUnCompressed("big.txt", &size), i32(kStatusBufferTooSmall));
  EXPECT_EQ(g->rawFileBuffer[0], '#');
}

TEST_F(FileLoadingTest, EmptyFileSetsTheFlagUntilTheNextGoodLoad) {
  WriteBytes(Tool("empty.txt"), {});
  WriteBytes(Tool("good.txt"), BytesOf("ok"));
  u32 size = 7;
  EXPECT_EQ(LoadFileUnCompressed("empty.txt", &size), i32(kStatusEmptyFile));
  EXPECT_EQ(g->lastFileEmpty, 1);
  ASSERT_EQ(LoadFileUnCompressed("good.txt", &size), 0);
  EXPECT_EQ(g->lastFileEmpty, 0);
  // The second entry point has to raise the flag again after the good load has cleared it.
  EXPECT_EQ(LoadUncompressedFileFromPath("empty.txt", &size), i32(kStatusEmptyFile));
  EXPECT_EQ(g->lastFileEmpty, 1);
}

TEST_F(FileLoadingTest, MissingFileIsNotFound) {
  u32 size;
  EXPECT_EQ(LoadFileUnCompressed("Configs\\none.tdf", &size), i32(kStatusNotFound));
  EXPECT_EQ(LoadUncompressedFileFromPath("..\\outside.txt", &size), i32(kStatusNotFound));
}

TEST_F(FileLoadingTest, ContainerDecodesToTheHeaderLength) {
  std::string text = "TEST\tSA__\tMEM_\t0x0100\n" + std::string(3000, 'q') + "\nend\n";
  WriteBytes(Tool("packed.tdf"), emu::PackContainer(BytesOf(text)));
  u32 size = 0;
  ASSERT_EQ(LoadFileUnCompressed("packed.tdf", &size), 0);
  // The reported size is the length of the unpacked text, 3,027 bytes here, not that of the file
  // on disk.
  EXPECT_EQ(size, text.size());
  EXPECT_EQ(g->currentFileText, g->decodedFileBuffer);
  EXPECT_EQ(Text(size), text);
  EXPECT_EQ(g->decodedFileBuffer[size], 0);

  // The next load reads into the raw buffer again.
  WriteBytes(Tool("plain.txt"), BytesOf("plain"));
  ASSERT_EQ(LoadFileUnCompressed("plain.txt", &size), 0);
  EXPECT_EQ(g->currentFileText, g->rawFileBuffer);
  EXPECT_EQ(Text(size), "plain");
}

TEST_F(FileLoadingTest, ContainerFaults) {
  Bytes good = emu::PackContainer(BytesOf("abcdefabcdefabcdef"));
  Bytes badCheck = good;
  // Byte 11 is the lowest byte of the check value, which fills bytes 8 to 11; one flipped bit is
  // enough to refuse the file.
  badCheck[11] ^= 1;
  Bytes tooLong = good;
  PutBig32(tooLong, 4, kDecodedFileBufferSize + 1);
  Bytes shortBody = good;
  // The packed text has 18 letters, so a header that claims 19 can't be met.
  PutBig32(shortBody, 4, 19);  // one more byte than the body gives
  Bytes header = good;
  // One byte short of the 12-byte header. The magic is still there, so the file counts as a
  // damaged container and not as plain text.
  header.resize(11);
  struct Case {
    const char *name;
    Bytes bytes;
    i32 status;
  };
  const Case cases[] = {
      {"wrong check value", badCheck, i32(kStatusCheckValueMismatch)},
      {"length above the decoded buffer", tooLong, i32(kStatusBufferTooSmall)},
      {"body shorter than the header says", shortBody, i32(kStatusCheckValueMismatch)},
      {"magic without a whole header", header, i32(kStatusCheckValueMismatch)},
      {"magic alone", Bytes(good.begin(), good.begin() + 4), i32(kStatusCheckValueMismatch)},
  };
  for (const auto &c : cases) {
    WriteBytes(Tool("bad.tdf"), c.bytes);
    u32 size = 0;
    EXPECT_EQ(LoadFileUnCompressed("bad.tdf", &size), c.status) << c.name;
    // After a fault the current text still points at the raw buffer, never at a partly decoded
    // one.
    EXPECT_EQ(g->currentFileText, g->rawFileBuffer) << c.name;
  }
}

// Three bytes can't hold the four-byte magic, so the text is loaded as it stands.
TEST_F(FileLoadingTest, ShortFileWithPartOfTheMagicIsPlain) {
  WriteBytes(Tool("short.txt"), BytesOf("|_|"));
  u32 size = 0;
  ASSERT_EQ(LoadFileUnCompressed("short.txt", &size), 0);
  EXPECT_EQ(Text(size), "|_|");
}

TEST_F(FileLoadingTest, LongerBodyStopsAtTheHeaderLength) {
  Bytes packed = emu::PackContainer(BytesOf("abcdefgh"));
  // Keeps the packed body of eight letters but claims a length of 3. The check value is that of
  // "abc" alone, so it has to be computed over the unpacked text after the cut.
  Bytes container = HandContainer(Bytes(packed.begin() + 12, packed.end()), 3,
                                  gCoreFunction->ComputeChecksum(1, 2048, "abc", 3));
  WriteBytes(Tool("longer.tdf"), container);
  u32 size = 0;
  ASSERT_EQ(LoadFileUnCompressed("longer.tdf", &size), 0);
  EXPECT_EQ(Text(size), "abc");
}

// Flag bits are used from the lowest up: 1 takes a literal byte, 0 a match of two bytes. The first
// match byte is the low part of the ring position, the high half of the second its top four bits,
// and the low half of the second the length less 3. So 0xEE, 0xF1 means position 0xFEE and length
// 4. Writing starts at 0xFEE too, which is why that match finds the a and b just written and then
// its own output.
TEST_F(FileLoadingTest, DecoderRing) {
  struct Case {
    const char *name;
    Bytes body;
    std::string expected;  // before the mask
  };
  const std::string blanks(3, ' ');
  const Case cases[] = {
      // flag 0: a match of 3 at ring position 0, which nothing has written yet
      {"untouched ring gives blanks", {0x00, 0x00, 0x00}, blanks},
      // position 4,078 (0xFEE) lies in the tail that starts as zeros
      {"ring tail starts as zeros", {0x00, 0xEE, 0xF0}, std::string(3, '\0')},
      // literals a, b, then a match of 4 at 4,078: a b a b a b
      {"match into what was just written", {0x03, 'a', 'b', 0xEE, 0xF1}, "ababab"},
      // an item whose bytes run past the body is dropped
      {"truncated match is dropped", {0x01, 'z', 0x00}, "z"},
      {"empty body", {}, ""},
  };
  for (const auto &c : cases) {
    u8 out[64];
    // A stale value, so that the empty body passes only if the decoder itself sets the length to
    // 0.
    u32 length = 99;
    ASSERT_EQ(Pexa_DecodeLZSS(c.body.data(), i32(c.body.size()), out, sizeof out, &length), 0);
    std::string plain;
    // The decoder masks each byte on its way out, while matches copy unmasked bytes; a second XOR
    // gives the plain text back.
    for (u32 i = 0; i < length; ++i) plain += char(out[i] ^ kContainerMask);
    EXPECT_EQ(plain, c.expected) << c.name;
  }
  u8 out[2];
  u32 length = 0;
  // The low half of 0x0F is 15, and 15 + 3 makes 18, far more than the two bytes of room.
  const u8 body[] = {0x00, 0x00, 0x0F};  // a match of 18
  ASSERT_EQ(Pexa_DecodeLZSS(body, sizeof body, out, sizeof out, &length), 0);
  EXPECT_EQ(length, 2u);  // stops at the output's capacity
}

TEST_F(FileLoadingTest, BigEndianReads) {
  const u8 bytes[] = {0x7C, 0x5F, 0x12, 0x34};
  EXPECT_EQ(Jorv_ReadBigInt32(bytes), 0x7C5F1234u);
  EXPECT_EQ(Jorv_ReadBigInt16(bytes + 2), 0x1234u);
}

TEST_F(FileLoadingTest, PackedFixturesDecodeToTheirText) {
  Bytes source = ReadBytes(path(VEK_SOURCE_DIR) / "tests/common/data/Sample.txt");
  // One container lies in the source tree and one in the build tree; both must unpack to the same
  // text.
  const path containers[] = {path(VEK_SOURCE_DIR) / "tests/common/data/Sample.tdf",
                             path(VEK_BINARY_DIR) / "fixtures/Sample.tdf"};
  for (const path &container : containers) {
    ASSERT_TRUE(emu::fs::exists(container)) << container;
    // Both rounds use the same target name, so the second copy would throw without
    // overwrite_existing.
    emu::fs::copy_file(container, Tool("Sample.tdf"), emu::fs::copy_options::overwrite_existing);
    u32 size = 0;
    ASSERT_EQ(LoadFileUnCompressed("Sample.tdf", &size), 0) << container;
    EXPECT_EQ(g->currentFileText, g->decodedFileBuffer);
    EXPECT_EQ(Text(size), std::string(source.begin(), source.end())) << container;
  }
}

TEST_F(FileLoadingTest, VolumePathsNeedBootPath) {
  WriteBytes(Disk("System/version.txt"), BytesOf("10.8.2"));
  u32 size = 0;
  ASSERT_EQ(LoadFileUnCompressed("/Volumes/Strata HD/System/version.txt", &size), 0);
  EXPECT_EQ(Text(size), "10.8.2");

  // Without "boot-path" a "/Volumes/" load fails with the lookup's status.
  HostServiceTable table = *emu::ServiceTable();
  // Answers this status for every variable, so the lookup of the boot path can't succeed.
  table.GetEnvironmentValue = [](const char *, void *, u32) { return i32(kStatusNotFound); };
  gCoreFunction = &table;
  EXPECT_EQ(LoadFileUnCompressed("/Volumes/Strata HD/System/version.txt", &size),
            i32(kStatusNotFound));
  // The table is a local of this test, so gCoreFunction must stop pointing at it before the test
  // returns. The check above is an EXPECT, which lets the test run on to this line even when it
  // fails.
  testing_support::UseEmulatorHost();
}

TEST_F(FileLoadingTest, ShortReadFailsTheLoad) {
  WriteBytes(Tool("file.txt"), BytesOf("0123456789"));
  HostServiceTable table = *emu::ServiceTable();
  // A lambda that captures nothing is needed for a plain function pointer, so the real reader is
  // kept in a static.
  static u64 (*realRead)(void *, u64, u64, File) = table.ReadFile;
  table.ReadFile = [](void *buffer, u64 size, u64 count, File file) {
    // Asks for four items fewer: a request for 10 gives 6. Requests of four or fewer go through
    // whole.
    return realRead(buffer, size, count > 4 ? count - 4 : count, file);
  };
  gCoreFunction = &table;
  u32 size = 0;
  EXPECT_NE(LoadFileUnCompressed("file.txt", &size), 0);
  testing_support::UseEmulatorHost();
}

TEST_F(FileLoadingTest, BootServerRoad) {
  Boot(true);
  WriteBytes(fixture_ / "server/Velto.dmod/Contents/Resources/Velto_10.tdf",
             BytesOf("server text"));
  WriteBytes(fixture_ / "server/boot.txt", BytesOf("from the boot volume"));
  WriteBytes(fixture_ / "server/packed.tdf", emu::PackContainer(BytesOf("abc")));
  // One byte more than a boot server read may give, for the failing case below.
  WriteBytes(fixture_ / "server/large.txt", Bytes(kBootServerReadSize + 1, 'x'));
  WriteBytes(Disk("local.txt"), BytesOf("disk text"));
  WriteBytes(Tool("only-local.txt"), BytesOf("tool volume"));
  struct Case {
    const char *path;
    i32 status;
    std::string text;
  };
  // The expected text is the packed container itself, header included.
  const std::string packed = [] {
    Bytes bytes = emu::PackContainer(BytesOf("abc"));
    return std::string(bytes.begin(), bytes.end());
  }();
  // A file found only on the tool volume fails, as there is no fallback from the server to it. The
  // last path would reach an existing file if ".." were followed out of the server folder.
  const Case cases[] = {
      {"Velto.dmod\\Contents\\Resources\\Velto_10.tdf", 0, "server text"},
      {"/Volumes/Boot/boot.txt", 0, "from the boot volume"},  // the "boot-path" prefix
      {"/Volumes/Strata HD/local.txt", 0, "disk text"},       // another volume stays local
      {"packed.tdf", 0, packed},                              // no decoding on this road
      {"only-local.txt", i32(kStatusOutOfResources), ""},
      {"large.txt", i32(kStatusOutOfResources), ""},
      {"..\\server\\boot.txt", i32(kStatusOutOfResources), ""},
  };
  for (const auto &c : cases) {
    u32 size = 0;
    ASSERT_EQ(LoadFileUnCompressed(c.path, &size), c.status) << c.path;
    if (c.status == 0) {
      EXPECT_EQ(Text(size), c.text) << c.path;
    }
  }
  EXPECT_FALSE(testing_support::JournalOf("boot-server-read").empty());
}

TEST_F(FileLoadingTest, BootServerAnswersThatAreNoSize) {
  Boot(true);
  HostServiceTable table = *emu::ServiceTable();
  gCoreFunction = &table;
  // Static for the same reason as a captured value is ruled out: the table holds plain function
  // pointers. The loop changes it between loads.
  static u32 answer;
  table.ReadBootServerFile = [](const char *, void *, u32) { return answer; };
  // The call returns one number that is either a size or a status, so zero, status codes and sizes
  // above the read limit must all be taken as failures.
  const u32 failures[] = {0, kStatusBufferTooSmall, kStatusNetworkFileError, 0x80000003u,
                          kBootServerReadSize + 1};
  for (u32 failure : failures) {
    answer = failure;
    u32 size = 99;
    EXPECT_EQ(LoadFileUnCompressed("x.tdf", &size), i32(kStatusOutOfResources))
        << std::hex << failure;
    // The 99 set before the call must not survive a failed load.
    EXPECT_EQ(size, 0u);
  }
  // A full read of exactly the limit is still a valid size.
  answer = kBootServerReadSize;
  u32 size = 0;
  EXPECT_EQ(LoadFileUnCompressed("x.tdf", &size), 0);
  EXPECT_EQ(size, kBootServerReadSize);
  testing_support::UseEmulatorHost();
}

TEST_F(FileLoadingTest, BuildsVolumePaths) {
  struct Case {
    const char *name;
    std::u16string volume;
    const char *folder;  // null: BuildPathNameForFile
    const char *file;
    const char *expected;
  };
  // Units outside ASCII become one underscore each. Cutting them to their low byte would turn
  // U+0141 into 'A', and U+0100 into a NUL that ends the path early. Slashes and backslashes in a
  // volume name are replaced as well, so the name stays a single path component.
  const Case cases[] = {
      {"folder gets a slash", u"Strata HD", "/Library/Logs", "a.panic",
       "/Volumes/Strata HD/Library/Logs/a.panic"},
      {"folder keeps its slash", u"Strata HD", "/Library/Logs/", "a.panic",
       "/Volumes/Strata HD/Library/Logs/a.panic"},
      {"file path", u"Strata HD", nullptr, "/System/x.plist", "/Volumes/Strata HD/System/x.plist"},
      {"non-ASCII units", u"Caf\u00e9 \u0141", nullptr, "/x", "/Volumes/Caf_ _/x"},
      {"zero low byte", u"A\u0100B", nullptr, "/x", "/Volumes/A_B/x"},
      {"separators cannot redirect", u"../etc\\x", nullptr, "/y", "/Volumes/.._etc_x/y"},
  };
  for (const auto &c : cases) {
    char out[kPathBufferSize];
    const u16 *volume = reinterpret_cast<const u16 *>(c.volume.c_str());
    i32 length = c.folder ? BuildPathNameWithFile(c.file, c.folder, volume, out)
                          : BuildPathNameForFile(c.file, volume, out);
    EXPECT_STREQ(out, c.expected) << c.name;
    EXPECT_EQ(length, i32(std::strlen(c.expected))) << c.name;
  }
  // A path that does not fit gives none at all rather than a cut one.
  std::u16string longName(255, u'n');
  std::string folder(300, 'f');
  char out[kPathBufferSize];
  EXPECT_EQ(BuildPathNameWithFile("a.panic", folder.c_str(),
                                  reinterpret_cast<const u16 *>(longName.c_str()), out),
            0);
  EXPECT_STREQ(out, "");
  // A name without its NUL within 255 units is read no further.
  u16 unterminated[300];
  for (u16 &unit : unterminated) unit = 'v';
  // "/Volumes/" gives 9 characters, the capped name 255 and "/x" 2, so 266 in all. Reading on
  // through the 300 units would give a longer path.
  EXPECT_EQ(BuildPathNameForFile("/x", unterminated, out), 9 + 255 + 2);
}

TEST_F(FileLoadingTest, LoadsThroughVolumeNames) {
  WriteBytes(Disk("System/SystemVersion.plist"), BytesOf("<plist/>"));
  std::u16string volume = Wide("Strata HD");
  u32 size = 0;
  // Set by hand, so the check below shows that a good load on this road clears the flag too.
  g->lastFileEmpty = 1;
  ASSERT_EQ(LoadFileUnCompressedUnicode("/System/SystemVersion.plist",
                                        reinterpret_cast<const u16 *>(volume.c_str()), &size),
            0);
  EXPECT_EQ(g->lastFileEmpty, 0);
  EXPECT_EQ(Text(size), "<plist/>");

  std::u16string wide = Wide("/Volumes/Strata HD/System/SystemVersion.plist");
  ASSERT_EQ(LoadUncompressedFileFromUnicodePath(reinterpret_cast<const u16 *>(wide.c_str()), &size),
            0);
  EXPECT_EQ(Text(size), "<plist/>");
}

// The callback gets no context argument, so the names are gathered in a global that must be
// cleared before each walk.
std::vector<std::string> sSeen;
void Collect(const char *name, VolumeRecord *volume) {
  sSeen.push_back(std::string(name) + "@" + std::to_string(volume->volumeIndex));
}

// The files are written out of order but must be reported by name in sorted order. Subfolders are
// handed over like files, and a missing folder counts as success without a single call.
TEST_F(FileLoadingTest, HandlesEveryFileOfAFolder) {
  for (const char *name : {"b.panic", "a.panic", "notes.txt"})
    WriteBytes(Disk((std::string("Library/Logs/DiagnosticReports/") + name).c_str()), BytesOf("x"));
  emu::fs::create_directories(Disk("Library/Logs/DiagnosticReports/folder"));
  VolumeRecord volume{};
  std::u16string name = Wide("Strata HD");
  // Two bytes per unit, plus one unit for the terminating NUL.
  std::memcpy(volume.name16, name.c_str(), (name.size() + 1) * 2);
  volume.volumeIndex = 3;
  sSeen.clear();
  EXPECT_EQ(HandleFilesInFolder("/Library/Logs/DiagnosticReports", &volume, Collect), 0);
  EXPECT_EQ(sSeen, (std::vector<std::string>{"a.panic@3", "b.panic@3", "folder@3", "notes.txt@3"}));
  sSeen.clear();
  EXPECT_EQ(HandleFilesInFolder("/Library/None", &volume, Collect), 0);
  EXPECT_TRUE(sSeen.empty());
}

}  // namespace
