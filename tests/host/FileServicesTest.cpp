/*
 * Checks the file, folder, volume and boot server calls of the service table against real folders
 * on the host. SetUp makes a fixture folder, describes it in spec_ and boots from it; tests then
 * plant files with WriteText, act through host_ and check the files, the journal or the returned
 * buffers. A test that needs another machine changes spec_ and calls Boot again, since the change
 * takes effect at a boot.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

using emu::fs::path;

std::string ReadText(const path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the folders on the way, so a deep path can be planted in one call. The stream is a
// temporary and closes with the statement, so the text is written out on return.
void WriteText(const path &file, const std::string &text) {
  emu::fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class FileServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. A
    // leftover from an earlier process with the same id is removed first.
    fixture_ = path(testing::TempDir()) / ("file-services-fixture-" + std::to_string(getpid()));
    emu::fs::remove_all(fixture_);
    emu::fs::create_directories(fixture_ / "disk");
    emu::fs::create_directories(fixture_ / "server");
    spec_ = testing_support::MinimalMachineFixture();
    // The first volume leaves out "mounted" and "mediaType", which read back as 1 and 8; the
    // second sets both. The folder names are relative to the fixture folder.
    spec_["volumes"] = {
        {{"name", "Strata HD"},
         {"folder", "disk"},
         {"totalBytes", 500107862016ull},
         {"freeBytes", 123456789ull}},
        {{"name", "Caf\u00e9"}, {"folder", "disk"}, {"mounted", false}, {"mediaType", 3}},
    };
    spec_["bootServer"] = "server";
    Boot();
    host_ = emu::ServiceTable();
  }
  void TearDown() override { emu::fs::remove_all(fixture_); }

  void Boot() {
    testing_support::BootTestMachine(spec_, {.fixtureDir = fixture_.c_str(), .withBundle = false});
  }
  path Tool(const char *name) { return emu::ToolVolumeRoot() / name; }

  path fixture_;
  emu::Json spec_;
  HostServiceTable *host_ = nullptr;
};

TEST_F(FileServicesTest, WriteAppendAndReadBack) {
  // Mode "w" makes a file but not its folder; mode "d" makes the folder.
  File file = host_->OpenFile("Logs\\run.txt", "w");
  EXPECT_EQ(file, 0u);  // the folder does not exist yet
  File folder = host_->OpenFile("Logs", "d");
  ASSERT_NE(folder, 0u);
  EXPECT_EQ(host_->CloseFile(folder), 0);
  EXPECT_TRUE(emu::fs::is_directory(Tool("Logs")));

  file = host_->OpenFile("Logs\\run.txt", "w");
  ASSERT_NE(file, 0u);
  // The arguments are item size and count, and the result counts items: here three of one byte,
  // further down one of two bytes.
  EXPECT_EQ(host_->WriteFile("abc", 1, 3, file), 3u);
  EXPECT_EQ(ReadText(Tool("Logs/run.txt")), "abc");  // on disk as soon as written
  EXPECT_EQ(host_->CloseFile(file), 0);
  EXPECT_EQ(host_->CloseFile(file), emu::kStatusInvalidParameter);

  file = host_->OpenFile("Logs/run.txt", "a+");
  ASSERT_NE(file, 0u);
  EXPECT_EQ(host_->WriteFile("def", 1, 3, file), 3u);
  // Appending leaves the position at the end, so a read from the start needs the seek.
  EXPECT_EQ(host_->SeekFile(file, 0, 0), 0);
  char buffer[8] = {};
  EXPECT_EQ(host_->ReadFile(buffer, 1, sizeof buffer, file), 6u);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(host_->CloseFile(file), 0);

  file = host_->OpenFile("Logs/run.txt", "r");
  ASSERT_NE(file, 0u);
  // The last argument picks the origin: 0 the start, 1 the current position, 2 the end. Two back
  // from 6 is 4, where "ef" begins.
  EXPECT_EQ(host_->SeekFile(file, 0, 2), 0);
  EXPECT_EQ(host_->TellFile(file), 6u);
  EXPECT_EQ(host_->SeekFile(file, -2, 1), 0);
  EXPECT_EQ(host_->ReadFile(buffer, 2, 1, file), 1u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(host_->WriteFile("x", 1, 1, file), 0u);  // opened for reading only
  EXPECT_EQ(host_->SeekFile(file, 0, 7), emu::kStatusInvalidParameter);
  EXPECT_EQ(host_->CloseFile(file), 0);

  // Every open is journaled as the tool asked for it, the failed one too.
  const struct {
    const char *path, *mode;
    bool found;
  } expected[] = {
      {"Logs\\run.txt", "w", false}, {"Logs", "d", true},         {"Logs\\run.txt", "w", true},
      {"Logs/run.txt", "a+", true},  {"Logs/run.txt", "r", true},
  };
  std::vector<emu::Json> opens = testing_support::JournalOf("file-open");
  ASSERT_EQ(opens.size(), std::size(expected));
  for (size_t i = 0; i < opens.size(); ++i) {
    EXPECT_EQ(opens[i]["path"], expected[i].path) << i;
    EXPECT_EQ(opens[i]["mode"], expected[i].mode) << i;
    EXPECT_EQ(opens[i]["found"], expected[i].found) << i;
  }
}

TEST_F(FileServicesTest, RefusedOpens) {
  // The file has to exist, or the bad mode below would fail just because nothing is there.
  WriteText(Tool("x.txt"), "x");
  EXPECT_EQ(host_->OpenFile("missing.txt", "r"), 0u);
  EXPECT_EQ(host_->OpenFile("x.txt", "rw"), 0u);
  EXPECT_EQ(host_->OpenFile("..\\x.txt", "r"), 0u);
  EXPECT_EQ(host_->OpenFile("/Volumes/Nowhere/x.txt", "w"), 0u);
  EXPECT_EQ(host_->OpenFile(".", "r"), 0u);  // a folder is no file
  const std::vector<std::string> refused = {"missing.txt", "x.txt", "..\\x.txt",
                                            "/Volumes/Nowhere/x.txt", "."};
  std::vector<std::string> journaled;
  for (const emu::Json &open : testing_support::JournalOf("file-open")) {
    journaled.push_back(open["path"]);
    EXPECT_EQ(open["found"], false) << open.dump();
  }
  EXPECT_EQ(journaled, refused);
  EXPECT_EQ(host_->TellFile(12345), 0xFFFFFFFFu);
  char c;
  EXPECT_EQ(host_->ReadFile(&c, 1, 1, 12345), 0u);
}

TEST_F(FileServicesTest, WidePathsAndDiskVolumes) {
  // The name is planted in the host's narrow form and asked for in UTF-16, so the open works only
  // if the path is converted.
  WriteText(emu::DiskVolumesRoot() / "Strata HD" / "Caf\u00e9.txt", "accent");
  std::u16string wide = u"/Volumes/Strata HD/Caf\u00e9.txt";
  File file = host_->OpenFileWide(reinterpret_cast<const u16 *>(wide.c_str()), "r");
  ASSERT_NE(file, 0u);
  char buffer[16] = {};
  EXPECT_EQ(host_->ReadFile(buffer, 1, sizeof buffer, file), 6u);
  EXPECT_STREQ(buffer, "accent");
  EXPECT_EQ(host_->CloseFile(file), 0);
}

TEST_F(FileServicesTest, LoadFileGivesAHostBuffer) {
  WriteText(Tool("Configs/Velto.config"), "a\tb\n");
  void *data = nullptr;
  u32 size = 0;
  size_t blocks = emu::ToolBlockCount();
  ASSERT_EQ(host_->LoadFile("Configs\\Velto.config", &data, &size), 0);
  // The size leaves out the NUL that follows the four bytes; the text comparison below relies on
  // that NUL.
  EXPECT_EQ(size, 4u);
  EXPECT_STREQ(static_cast<char *>(data), "a\tb\n");
  EXPECT_EQ(emu::ToolBlockCount(), blocks + 1);  // the tool's block, taken back at a boot's end
  host_->FreeMemory(data);
  EXPECT_EQ(emu::ToolBlockCount(), blocks);
  EXPECT_EQ(host_->LoadFile("Configs\\none", &data, &size), i32(kStatusNotFound));
  WriteText(Tool("empty"), "");
  EXPECT_EQ(host_->LoadFile("empty", &data, &size), i32(kStatusEmptyFile));
  EXPECT_EQ(data, nullptr);
}

TEST_F(FileServicesTest, FolderEntriesSortedAndCut) {
  // The names test the order: '-' sorts before '.', so the long name comes ahead of "a.panic".
  for (const char *name : {"b.panic", "a.panic", "a-very-long-entry-name.panic"})
    WriteText(emu::DiskVolumesRoot() / "Strata HD" / "Reports" / name, "x");
  emu::fs::create_directories(emu::DiskVolumesRoot() / "Strata HD" / "Reports" / "sub");
  char name[1024];
  // The iterator starts at 0 with the folder's path. Later calls pass -1 as the path and go on
  // from the iterator.
  u64 iterator = 0;
  u32 nameSize = 256;
  std::vector<std::string> names;
  i32 status = host_->ReadFolderEntry("/Volumes/Strata HD/Reports", &iterator, name, &nameSize);
  while (status == 0) {
    // nameSize comes back as the length without the NUL, so it has to be set again before the next
    // call. The room of 8 just fits "a.panic", which has 7 characters.
    EXPECT_EQ(nameSize, std::strlen(name));
    names.push_back(name);
    nameSize = 8;  // cut to 7 characters and the NUL
    status = host_->ReadFolderEntry(reinterpret_cast<const char *>(-1), &iterator, name, &nameSize);
  }
  EXPECT_EQ(status, i32(kStatusNotFound));
  EXPECT_EQ(names, (std::vector<std::string>{"a-very-long-entry-name.panic", "a.panic", "b.panic",
                                             "sub"}));
  nameSize = 256;
  EXPECT_EQ(host_->ReadFolderEntry(reinterpret_cast<const char *>(-1), &iterator, name, &nameSize),
            i32(kStatusNotFound));  // the listing is gone
  EXPECT_EQ(host_->ReadFolderEntry("/Volumes/Strata HD/None", &iterator, name, &nameSize),
            i32(kStatusNotFound));

  nameSize = 4;
  ASSERT_EQ(host_->ReadFolderEntry("/Volumes/Strata HD/Reports", &iterator, name, &nameSize), 0);
  EXPECT_STREQ(name, "a-v");
  EXPECT_EQ(nameSize, 3u);
}

TEST_F(FileServicesTest, VolumeList) {
  HostVolumeRecord records[3];
  // The filler tells bytes the call wrote as 0 from bytes it never touched.
  std::memset(records, 0xEE, sizeof records);
  u32 count = 0;
  ASSERT_EQ(host_->GetVolumes(records, 3, 0, &count), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(records[0].totalBytes, 500107862016ull);
  EXPECT_EQ(records[0].freeBytes, 123456789ull);
  EXPECT_EQ(records[0].mounted, 1);
  EXPECT_EQ(records[0].mediaType, 8);
  EXPECT_STREQ(records[0].name, "Strata HD");
  EXPECT_EQ(records[0].reserved1[0], 0);
  EXPECT_EQ(records[1].mounted, 0);
  EXPECT_EQ(records[1].mediaType, 3);
  EXPECT_STREQ(records[1].name, "Caf\u00e9");
  u16 units[6];
  // Copied out instead of read through a cast pointer, so the field's alignment does not matter.
  // Five units are compared: four letters and the terminator.
  std::memcpy(units, records[1].nameUtf16, sizeof units);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t *>(units), 5),
            std::u16string(u"Caf\u00e9\0", 5));
  EXPECT_EQ(records[2].name[0], char(0xEE));  // past the count nothing is written

  // With room for one the count is what was written, not the two volumes there are.
  ASSERT_EQ(host_->GetVolumes(records, 1, 0, &count), 0);
  EXPECT_EQ(count, 1u);

  spec_["volumes"][0]["freeBytes"] = "lots";
  EXPECT_THROW(Boot(), std::runtime_error);
}

// The record packed by tests/host/data/volume_record.py, byte for byte.
std::vector<u8> PackedVolumeRecord() {
  std::ifstream in(path(VEK_SOURCE_DIR) / "tests/host/data/volume-record.hex");
  std::vector<u8> bytes;
  // Two hex digits are taken at a time. A read resets the width, so the loop sets it again, and
  // white space is skipped, so line breaks in the file do not matter.
  std::string two;
  while (in >> std::setw(2) >> two) bytes.push_back(u8(std::stoul(two, nullptr, 16)));
  return bytes;
}

TEST_F(FileServicesTest, AVolumeRecordHoldsEachFieldAtTheHostsOffset) {
  // "name8" and "name16" replace the plain name in their own fields. The units spell the accent as
  // a separate mark, 101 for e and 769 for U+0301, so the wide name has five units where the
  // narrow one has four bytes.
  spec_["volumes"] = {{{"name", "Cafe"},
                       {"folder", "disk"},
                       {"totalBytes", 2000398934016ull},
                       {"freeBytes", 1500000000000ull},
                       {"mounted", false},
                       {"mediaType", 4},
                       {"name8", "Caf\u00e9"},
                       {"name16", {67, 97, 102, 101, 769}}}};
  Boot();
  std::vector<u8> packed = PackedVolumeRecord();
  // Checked first because the comparison below reads that many bytes from both.
  ASSERT_EQ(packed.size(), sizeof(HostVolumeRecord));
  HostVolumeRecord record;
  std::memset(&record, 0xEE, sizeof record);
  u32 count = 0;
  ASSERT_EQ(host_->GetVolumes(&record, 1, 0, &count), 0);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(std::memcmp(&record, packed.data(), sizeof record), 0);
}

std::string Repeated(const std::string &text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Names given as "name8" or "name16" may fill all 255 places, while a plain name is cut to 254 to
// keep a terminator. Room is counted in the field's own units and not in UTF-8 bytes: 254 letters
// and one U+00D6 take 256 bytes but 255 units.
TEST_F(FileServicesTest, NamesThatFillTheirFieldsLeaveNoTerminator) {
  struct Case {
    const char *name;
    emu::Json volume;
    std::string name8;      // all 255 bytes of the field
    std::u16string name16;  // all 255 units of the field
  } const cases[] = {
      {"255 Latin-1 characters and 255 units",
       {{"name", "Full"},
        {"name8", Repeated("\u00e9", 255)},
        {"name16", std::string(254, 'N') + "\u00d6"}},
       std::string(255, '\xE9'),
       std::u16string(254, u'N') + u'\u00D6'},
      {"a 255-character name cut to leave the terminators",
       {{"name", std::string(255, 'N')}},
       std::string(254, 'N') + '\0',
       std::u16string(254, u'N') + u'\0'},
      {"255 bytes of hex and a list of 255 units",
       {{"name", "Hex"},
        {"name8", {{"hex", std::string(510, 'A')}}},
        {"name16", emu::Json(std::vector<int>(255, 0x301))}},
       std::string(255, '\xAA'),
       std::u16string(255, u'\u0301')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    emu::Json volume = c.volume;
    volume["folder"] = "disk";
    spec_["volumes"] = {volume, {{"name", "Next"}, {"folder", "disk"}}};
    Boot();
    HostVolumeRecord records[2];
    u32 count = 0;
    ASSERT_EQ(host_->GetVolumes(records, 2, 0, &count), 0);
    // The length is given because a full field has no NUL to stop at.
    EXPECT_EQ(std::string(records[0].name, sizeof records[0].name), c.name8);
    std::u16string units(255, u'\0');
    std::memcpy(units.data(), records[0].nameUtf16, sizeof records[0].nameUtf16);
    EXPECT_EQ(units, c.name16);
    EXPECT_STREQ(records[1].name, "Next");  // the next record starts right after
  }
}

// Each case puts one bad value into an otherwise good volume. The limits are tried one step too
// far: 256 against 255 places, 65536 against 0xFFFF. Hex "4100" is the letter A and a 0 byte,
// which would end the name early.
TEST_F(FileServicesTest, VolumeNamesTheRecordCannotHoldAreFixtureErrors) {
  struct Case {
    const char *name;
    const char *key;
    emu::Json value;
    const char *says;
  } const cases[] = {
      {"a number as name8", "name8", 12, "\"name8\" must be a Latin-1 text or {\"hex\": ...}"},
      {"a character beyond Latin-1", "name8", "\u0152uvre",
       "\"name8\" has a character above U+00FF"},
      {"256 bytes", "name8", std::string(256, 'N'), "\"name8\" holds 256 bytes, more than 255"},
      {"bad hex", "name8", {{"hex", "4G"}}, "\"name8\": bad hex"},
      {"a NUL byte", "name8", {{"hex", "4100"}}, "\"name8\" holds a 0 byte"},
      {"an object as name16",
       "name16",
       {{"units", 1}},
       "\"name16\" must be a text or a list of code units"},
      {"a 0 unit", "name16", {67, 0, 68}, "\"name16\" holds a 0 unit"},
      {"a unit above 0xFFFF", "name16", {67, 65536}, "\"name16\": 65536 is not a code unit"},
      {"a text among the units", "name16", {67, "a"}, "\"name16\": \"a\" is not a code unit"},
      {"256 units", "name16", std::string(256, 'N'), "\"name16\" holds 256 units, more than 255"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    spec_["volumes"] = {{{"name", "Disk"}, {"folder", "disk"}, {c.key, c.value}}};
    try {
      Boot();
      ADD_FAILURE() << "booted";
    } catch (const std::runtime_error &error) {
      std::string text = error.what();
      // rfind from position 0 can match only at the start, so the message has to begin with the
      // machine and the volume.
      EXPECT_EQ(text.rfind("machine " + fixture_.string() + ": volume \"Disk\": ", 0), 0u) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
  }
}

TEST_F(FileServicesTest, BootServerReads) {
  WriteText(fixture_ / "server/Velto.dmod/Contents/Velto_10.tdf", "tdf text");
  WriteText(fixture_ / "server/big.txt", std::string(100, 'b'));
  // This file exists, so the 0 for the path with .. is a refusal and not a missing file.
  WriteText(fixture_ / "outside.txt", "secret");
  char buffer[64];
  struct Case {
    const char *path;
    // One number carries both outcomes: the bytes read, 0 for a file missing or refused, or a
    // status when the file is larger than the buffer, as with 100 bytes for 64.
    u32 result;
  };
  const Case cases[] = {
      {"Velto.dmod\\Contents\\Velto_10.tdf", 8},
      {"/Volumes/Boot/Velto.dmod/Contents/Velto_10.tdf", 8},  // "boot-path" is left off
      {"missing.tdf", 0},
      {"big.txt", kStatusBufferTooSmall},
      {"..\\outside.txt", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(host_->ReadBootServerFile(c.path, buffer, sizeof buffer), c.result) << c.path;
  // The failed reads after the second case left these bytes alone.
  EXPECT_EQ(std::string(buffer, 8), "tdf text");
  std::vector<emu::Json> reads = testing_support::JournalOf("boot-server-read");
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_EQ(reads[0]["result"], 8);

  // Without the key there is no boot server, and the path that gave 8 bytes now gives 0.
  spec_.erase("bootServer");
  Boot();
  EXPECT_EQ(host_->ReadBootServerFile("Velto.dmod\\Contents\\Velto_10.tdf", buffer, sizeof buffer),
            0u);
}

TEST_F(FileServicesTest, FilesLeftOpenCloseWithTheBoot) {
  File file = host_->OpenFile("left.txt", "w");
  ASSERT_NE(file, 0u);
  EXPECT_EQ(host_->WriteFile("kept", 1, 4, file), 4u);
  // The running machine and options are handed on instead of calling Boot. The handle dies with
  // the old boot, but the text written before it stays on the tool's volume.
  emu::StartBoot(emu::State().machine, emu::State().options, true);  // a restart
  EXPECT_EQ(host_->CloseFile(file), emu::kStatusInvalidParameter);
  EXPECT_EQ(ReadText(Tool("left.txt")), "kept");
}

}  // namespace
