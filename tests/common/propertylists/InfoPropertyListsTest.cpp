#include <unistd.h>

#include <fstream>

#include "PlistTestHelpers.h"

namespace {

using namespace plist_test;

std::string Plist(const std::string &entries) {
  return std::string(kPlistPrologueB) + "\n<dict>\n" + entries + "</dict>\n</plist>\n";
}

std::string Entry(const std::string &key, const std::string &element) {
  return "\t<key>" + key + "</key>\n\t" + element + "\n";
}

const std::u16string kVolume = u"Data HD";

// A path the volume readers take with kVolume. Pexa's readers do not use the
// volume name, so there the path names the volume itself.
#if TOOL_PEXA
#define ON_VOLUME(path) "/Volumes/Data HD" path
#else
#define ON_VOLUME(path) path
#endif

// A machine with one disk volume, "Data HD", and files on the tool volume.
class InfoPlistTest : public PlistTest {
 protected:
  void SetUp() override {
    std::string pattern = (emu::fs::path(testing::TempDir()) / "plist-info-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fixture_ = pattern;
    Put(fixture_ / "disks/data/System/Library/Baseworks/SystemVersion.plist",
        Plist(Entry("ProductName", "<string>Baseworks</string>") +
              Entry("ProductVersion", "<string>10.9.5</string>") +
              Entry("Build",
                    "<dict>\n\t\t<key>ProductBuildVersion</key>\n\t\t<string>13F34</string>\n\t</"
                    "dict>")));
    Put(fixture_ / "disks/data/Applications/Snapra.app/Contents/Info.plist",
        Plist(Entry("ShortVersion", "<string>4.2</string>")));
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    fixtureText_ = fixture_.string();
    options.fixtureDir = fixtureText_.c_str();
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["volumes"] = {{{"name", "Data HD"}, {"folder", "disks/data"}}};
    testing_support::BootTestMachine(fixture, options);
    testing_support::NewToolState();
  }
  void TearDown() override {
    PlistTest::TearDown();
    std::error_code ignored;
    emu::fs::remove_all(fixture_, ignored);
  }
  static void Put(const emu::fs::path &file, const std::string &text) {
    emu::fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file on the tool volume.
  static void PutTool(const std::string &path, const std::string &text) {
    Put(emu::ToolVolumeRoot() / path, text);
  }
  const u16 *Volume() const { return reinterpret_cast<const u16 *>(kVolume.c_str()); }

  emu::fs::path fixture_;
  std::string fixtureText_;
};

TEST_F(InfoPlistTest, OneKeyOfABundle) {
  PutTool(
      "Apps/Full.app/Contents/Info.plist",
      Plist(Entry("Version", "<string>1.0</string>") + Entry("Count", "<integer>12</integer>") +
            Entry("On", "<true/>") + Entry("Off", "<false/>") +
            Entry("When", "<date>2024-01-01T00:00:00Z</date>") + Entry("Sub", "<dict></dict>")));
  PutTool("Apps/Full.app/Contents/version.plist",
          Plist(Entry("Other", "<string>never read</string>")));
  struct Case {
    const char *key;
    u8 found;
    const char *value;
  } cases[] = {
      {"Version", 1, "1.0"}, {"Count", 1, "12"}, {"On", 1, "TRUE"}, {"Off", 1, "FALSE"},
      {"When", 0, ""},       {"Sub", 0, ""},     {"Other", 0, ""},
  };
  for (const Case &c : cases) {
    char value[32] = "previous";
    EXPECT_EQ(GetAppInfoPlistKeyValue("Apps/Full.app", c.key, value, sizeof value), c.found)
        << c.key;
    EXPECT_STREQ(value, c.value) << c.key;
  }
}

TEST_F(InfoPlistTest, EmptyInfoListFallsBackToTheVersionList) {
  PutTool("Apps/Half.app/Contents/Info.plist", "");
  PutTool("Apps/Half.app/Contents/version.plist", Plist(Entry("Version", "<string>2.1</string>")));
  PutTool("Apps/None.app/Contents/Info.plist", "");
  PutTool("Apps/None.app/Contents/version.plist", "");
  PutTool("Apps/Missing.app/Contents/version.plist", Plist(Entry("Version", "<string>3</string>")));
  char value[32] = "previous";
  EXPECT_EQ(GetAppInfoPlistKeyValue("Apps\\Half.app", "Version", value, sizeof value), 1);
  EXPECT_STREQ(value, "2.1");
  EXPECT_EQ(GetAppInfoPlistKeyValue("Apps\\None.app", "Version", value, sizeof value), 0);
  EXPECT_STREQ(value, "Not Available");
  std::strcpy(value, "previous");
  // A missing Info.plist, unlike an empty one, does not lead to version.plist.
  EXPECT_EQ(GetAppInfoPlistKeyValue("Apps\\Missing.app", "Version", value, sizeof value), 0);
  EXPECT_STREQ(value, "previous");
}

TEST_F(InfoPlistTest, BundleOnAVolumeAndTheToolsOwnBundle) {
  char value[8] = "";
  EXPECT_EQ(GetAppInfoPlistKeyValueUnicode(Volume(), ON_VOLUME("/Applications/Snapra.app"),
                                           "ShortVersion", value, sizeof value),
            1);
  EXPECT_STREQ(value, "4.2");
  EXPECT_EQ(GetAppInfoPlistKeyValue("/Volumes/Data HD/Applications\\Snapra.app", "ShortVersion",
                                    value, sizeof value),
            1);
  PutTool("Velto.dmod/Contents/Info.plist",
          Plist(Entry("CFBundleVersion", "<string>1A234 long</string>")));
  EXPECT_EQ(GetBundleVersion(value, sizeof value), 1);
  EXPECT_STREQ(value, "1A234 l");  // cut to the field
  EXPECT_EQ(GetInfoPlistKeyValue("Missing", value, sizeof value), 0);
}

TEST_F(InfoPlistTest, UnsafeOrOverlongBundlePathsAreRefused) {
  PutTool("Apps/Full.app/Contents/Info.plist", Plist(Entry("Version", "<string>1.0</string>")));
  char value[16] = "previous";
  for (const char *bundle : {"Apps/../Apps/Full.app", "..\\Apps/Full.app", "Apps/Full.app/.."}) {
    EXPECT_EQ(GetAppInfoPlistKeyValue(bundle, "Version", value, sizeof value), 0) << bundle;
    EXPECT_STREQ(value, "previous");
  }
  PutTool("Apps/Dots..app/Contents/Info.plist", Plist(Entry("Version", "<string>ok</string>")));
  EXPECT_EQ(GetAppInfoPlistKeyValue("Apps/Dots..app", "Version", value, sizeof value), 1);
  std::string longBundle(1024 - std::strlen("\\Contents\\Info.plist"), 'a');
  EXPECT_EQ(GetAppInfoPlistKeyValue(longBundle.c_str(), "Version", value, sizeof value), 0);
  EXPECT_STREQ(value, "ok");
}

TEST_F(InfoPlistTest, KeyArrayOfASystemVersionFile) {
  const char *keys[3] = {"ProductBuildVersion", "ProductVersion", "Absent"};
  char build[64] = "", version[64] = "", absent[64] = "untouched";
  char *values[3] = {build, version, absent};
  EXPECT_EQ(GetInfoPlist_KeyValueArrayUnicode(
                Volume(), ON_VOLUME("/System/Library/Baseworks/SystemVersion.plist"), keys, values,
                64, 3),
#if TOOL_PEXA
            1);
  EXPECT_STREQ(build, "");  // Pexa looks in the root dictionary only
#else
            2);
  EXPECT_STREQ(build, "13F34");  // found inside a nested dictionary
#endif
  EXPECT_STREQ(version, "10.9.5");
  EXPECT_STREQ(absent, "untouched");

  std::strcpy(build, "kept");
  EXPECT_EQ(
      GetInfoPlist_KeyValueArray("/Volumes/Data HD/System/Library/Baseworks/ServerVersion.plist",
                                 keys, values, 64, 3),
      0);
  EXPECT_STREQ(build, "kept");
  for (const std::string &line : testing_support::ConsoleLines())
    EXPECT_EQ(line.find("GetInfoPlist_KeyValueArray"), std::string::npos);  // no prefix, no lines
}

TEST_F(InfoPlistTest, KeyArrayDebugLinesWithAPrefix) {
  char prefix[] = "SW";
  g->fileLoadPrefix = prefix;
  const char *keys[1] = {"ProductVersion"};
  char version[16] = "";
  char *values[1] = {version};
  const char *path = "/Volumes/Data HD/System/Library/Baseworks/ServerVersion.plist";
  EXPECT_EQ(GetInfoPlist_KeyValueArray(path, keys, values, sizeof version, 1), 0);
  std::vector<std::string> lines = testing_support::ConsoleLines();
  ASSERT_GE(lines.size(), 2u);
  std::string length = std::to_string(std::strlen(path));
  EXPECT_EQ(lines[lines.size() - 2],
            "1 --> GetInfoPlist_KeyValueArray [SW] [" + std::string(path) + "] " + length);
  EXPECT_EQ(lines.back(), "--> GetInfoPlist_KeyValueArray [SW] [" + std::string(path) + "] " +
                              length + " 8000000e");
}

TEST_F(InfoPlistTest, SingleKeyFileReaders) {
  char value[16] = "previous";
  EXPECT_EQ(GetInfoPlist_KeyValueUnicode(Volume(),
                                         ON_VOLUME("/System/Library/Baseworks/SystemVersion.plist"),
                                         "ProductVersion", value, sizeof value),
            1);
  EXPECT_STREQ(value, "10.9.5");
  // The single-key readers look in the root dictionary only.
  EXPECT_EQ(GetInfoPlist_KeyValue("/Volumes/Data HD/System/Library/Baseworks/SystemVersion.plist",
                                  "ProductBuildVersion", value, sizeof value),
            0);
  EXPECT_STREQ(value, "");
  std::strcpy(value, "previous");
  EXPECT_EQ(GetInfoPlist_KeyValue("no/such/file.plist", "ProductVersion", value, sizeof value), 0);
  EXPECT_STREQ(value, "previous");
  EXPECT_EQ(g->lastFileEmpty, 0);
}

#if TOOL_PEXA
TEST_F(InfoPlistTest, PexaReadsThePathWithoutTheVolume) {
  char value[16] = "previous";
  EXPECT_EQ(GetInfoPlist_KeyValueUnicode(Volume(), "/System/Library/Baseworks/SystemVersion.plist",
                                         "ProductVersion", value, sizeof value),
            0);
  EXPECT_STREQ(value, "previous");
  PutTool("Apps/Empty.plist", "");
  EXPECT_EQ(GetInfoPlist_KeyValue("Apps\\Empty.plist", "ProductVersion", value, sizeof value), 0);
  EXPECT_EQ(g->lastFileEmpty, 1);  // the host's empty-file status
}
#endif

TEST_F(PlistTest, KeysFromTextsInMemory) {
  std::string text = Plist(Entry("A", "<string>alpha</string>") + Entry("B", "<true/>") +
                           Entry("C", "<real>1.5</real>"));
  const char *keys[4] = {"C", "B", "Missing", "A"};
  char buffers[4][8] = {"c", "b", "m", "a"};
  char *values[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
  EXPECT_EQ(GetInfoPlistKeyValueArrayFromBuffer(keys, values, 8, 4, text.data(), u32(text.size())),
            2u);
  EXPECT_STREQ(buffers[0], "c");  // a real is not copied
  EXPECT_STREQ(buffers[1], "TRUE");
  EXPECT_STREQ(buffers[2], "m");
  EXPECT_STREQ(buffers[3], "alpha");

  char value[8] = "x";
  std::string bare = "<dict><key>A</key><integer>5</integer></dict>";
  EXPECT_EQ(GetInfoPlistKeyValueFromBuffer("A", value, sizeof value, bare.data(), u32(bare.size())),
            1);
  EXPECT_STREQ(value, "5");
  std::string array = std::string(kPlistPrologueB) + "\n<array><string>A</string></array>";
  EXPECT_EQ(
      GetInfoPlistKeyValueFromBuffer("A", value, sizeof value, array.data(), u32(array.size())), 0);
  EXPECT_STREQ(value, "");

  UseCountingHost();
  EXPECT_EQ(GetInfoPlistKeyValueFromBuffer("A", value, sizeof value, text.data(), u32(text.size())),
            1);
  EXPECT_EQ(GetInfoPlistKeyValueArrayFromBuffer(keys, values, 8, 4, text.data(), u32(text.size())),
            2u);
  EXPECT_EQ(LiveBlocks(), 0);  // every tree is released after its lookup
  testing_support::UseEmulatorHost();
}

}  // namespace
