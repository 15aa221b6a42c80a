/*
 * Checks the reading and comparing of version texts, and the setting of the IP address from a file
 * on the tool volume. The version tests are tables run against texts placed in blocks of their
 * exact size. The address tests boot a machine for each case, swap in a host table that records
 * loaded and freed blocks, and then read the result back from the host's journal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "VersionsAndAddress.h"

namespace {

using testing_support::JournalOf;

// The text alone in a block of its exact size, so that the sanitizer build
// stops any read past its terminator.
std::unique_ptr<char[]> AtEndOfBlock(const std::string &text) {
  // One byte more than the text, for the terminator and nothing else.
  std::unique_ptr<char[]> block(new char[text.size() + 1]);
  std::memcpy(block.get(), text.c_str(), text.size() + 1);
  return block;
}

struct VersionCase {
  const char *text;
  i32 major, minor, patch;
};
// A field that is absent reads as 0. The minor number takes two digits at most: "10.123.4" gives
// 12, and as the 3 that follows is not a dot, the patch stays 0. A text that does not start with a
// digit gives 0 throughout.
const VersionCase kVersions[] = {
    {"10.6.8", 10, 6, 8}, {"9.2", 9, 2, 0},       {"10.11.12", 10, 11, 12},
    {"10.5", 10, 5, 0},   {"10.4.11", 10, 4, 11}, {"", 0, 0, 0},
    {"1", 1, 0, 0},       {"10.", 10, 0, 0},      {"10.6.8 (x)", 10, 6, 8},
    {"10.6.", 10, 6, 0},  {"9.2b", 9, 2, 0},      {"10.123.4", 10, 12, 0},
    {"x.5", 0, 0, 0},
};

TEST(Versions, FieldsAreReadUpToTheTextsEnd) {
  for (const VersionCase &c : kVersions) {
    auto text = AtEndOfBlock(c.text);
    // Starting from 77 shows that each field is written, even when its value is 0.
    i32 major = 77, minor = 77, patch = 77;
    GetMajorMinorVersions(text.get(), &major, &minor, &patch);
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(patch, c.patch) << c.text;
  }
  i32 major = 77, minor = 77, patch = 77;
  GetMajorMinorVersions(nullptr, &major, &minor, &patch);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(patch, 0);
}

struct MatchCase {
  const char *text;
  i32 major, minor, patch;
  i32 atLeast;
};
// The first field that differs decides: "10.5" passes against 10.4.11 though its patch is lower.
// Fields compare as numbers, so 10.10.1 is above 10.9.0.
const MatchCase kMatches[] = {
    {"10.5", 10, 4, 11, 1},   {"10.5", 10, 5, 1, 0},    {"10.10.1", 10, 9, 0, 1},
    {"10.5.1", 10, 5, 1, 1},  {"10.4.11", 10, 5, 0, 0}, {"11.0", 10, 9, 9, 1},
    {"9.12.12", 10, 0, 0, 0}, {"", 0, 0, 0, 1},         {"10.", 10, 0, 1, 0},
};

TEST(Versions, AVersionMatchesWhenItIsAtLeastTheMinimum) {
  for (const MatchCase &c : kMatches) {
    auto text = AtEndOfBlock(c.text);
    EXPECT_EQ(MatchMajorMinorVersions(text.get(), c.major, c.minor, c.patch), c.atLeast)
        << c.text << " against " << c.major << "." << c.minor << "." << c.patch;
  }
}

// ---- The address file

// Records the blocks LoadFile hands out and the blocks freed.
HostServiceTable sTrackingTable;
std::set<void *> sLoaded, sFreed;

// Only a status of 0 hands out a block, so a failed load is not recorded.
i32 TrackingLoadFile(const char *path, void **data, u32 *size) {
  i32 status = emu::ServiceTable()->LoadFile(path, data, size);
  if (status == 0) sLoaded.insert(*data);
  return status;
}
void TrackingFree(void *block) {
  sFreed.insert(block);
  emu::ServiceTable()->FreeMemory(block);
}

class AddressFileTest : public testing::Test {
 protected:
  // A fresh machine whose host records what LoadFile gives and what is freed.
  void Boot() {
    testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                     {.withBundle = false});
    testing_support::NewToolState();
    // Starts as a copy of the emulator's table, so the services that are not replaced work as
    // before.
    sTrackingTable = *emu::ServiceTable();
    sTrackingTable.LoadFile = TrackingLoadFile;
    sTrackingTable.FreeMemory = TrackingFree;
    sLoaded.clear();
    sFreed.clear();
    gCoreFunction = &sTrackingTable;
  }
  // Puts the emulator's own table back before the state is freed, so that these frees are not
  // recorded.
  void TearDown() override {
    testing_support::UseEmulatorHost();
    testing_support::FreeToolState();
  }
  void WriteAddressFile(const std::string &text) {
    // Binary mode keeps "\r\n" as two bytes on every platform.
    std::ofstream out(emu::ToolVolumeRoot() / kIPAddressFileName, std::ios::binary);
    out << text;
  }
  std::vector<emu::Json> AddressWrites() {
    std::vector<emu::Json> writes;
    for (const emu::Json &event : JournalOf("environment"))
      if (event["name"] == "ip-address") writes.push_back(event);
    return writes;
  }
};

struct AddressCase {
  const char *name;
  const char *file;     // null: no file
  const char *written;  // null: nothing written
};
const AddressCase kAddresses[] = {
    {"semicolon after the address", "10.0.1.2;", "10.0.1.2"},
    {"comment after the address", "10.0.1.2 # office\r\n", "10.0.1.2"},
    {"letters after the address", "192.168.1.20abc\n", "192.168.1.20"},
    {"four letters", "abcd  \n", nullptr},
    {"a file of 5 bytes", "1.2.3", nullptr},
    {"no dot near the start", "12345.6.7\n", nullptr},
    {"no file", nullptr, nullptr},
};

TEST_F(AddressFileTest, TheFirstTokenSetsTheAddressWhenItLooksLikeOne) {
  for (const AddressCase &c : kAddresses) {
    SCOPED_TRACE(c.name);
    // Booted again for each case, so neither the file nor the journal of the case before is seen.
    Boot();
    if (c.file) WriteAddressFile(c.file);
    SetIPAddressFromFile();
    auto writes = AddressWrites();
    if (!c.written) {
      EXPECT_TRUE(writes.empty());
    } else {
      ASSERT_EQ(writes.size(), 1u);
      EXPECT_EQ(writes[0]["text"], c.written);
      EXPECT_EQ(writes[0]["size"], std::strlen(c.written) + 1);
    }
    EXPECT_EQ(sLoaded.size(), c.file ? 1u : 0u);
    // The buffer has to be freed on the paths that reject the text as well.
    for (void *block : sLoaded) EXPECT_TRUE(sFreed.count(block)) << "file buffer kept";
  }
}

}  // namespace
