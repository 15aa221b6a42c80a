#include <gtest/gtest.h>

#include <fstream>

#include "ToolTestSupport.h"

namespace {

using emu::fs::path;

class ToolPathTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture_ = testing_support::MakeTempDir("tesk-toolpath");
    emu::fs::create_directories(fixture_ / "disks" / "main");
    std::ofstream(fixture_ / "disks" / "main" / "version.plist") << "x";
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["volumes"] = {{{"name", "Macintosh HD"}, {"folder", "disks/main"}}};
    testing_support::BootTestMachine(fixture,
                                     {.fixtureDir = fixture_.c_str(), .withBundle = false});
    volume_ = emu::ToolVolumeRoot();
    disk_ = emu::DiskVolumesRoot() / "Macintosh HD";
  }
  void TearDown() override { emu::fs::remove_all(fixture_); }

  path fixture_, volume_, disk_;
};

TEST_F(ToolPathTest, AcceptedPaths) {
  struct Case {
    const char *tool;
    path expected;
  };
  const Case cases[] = {
      {"GUI\\Fonts\\Corsten10", volume_ / "GUI" / "Fonts" / "Corsten10"},
      {"Velto.dmod/Contents/Resources/a.bmp", volume_ / "Velto.dmod/Contents/Resources/a.bmp"},
      {"/Velto/boot.efi", volume_ / "Velto" / "boot.efi"},
      {"\\Velto\\boot.efi", volume_ / "Velto" / "boot.efi"},
      {"Configs\\.\\x.tdf", volume_ / "Configs" / "x.tdf"},
      {"a//b", volume_ / "a" / "b"},
      {"CaseKept\\MiXeD.TXT", volume_ / "CaseKept" / "MiXeD.TXT"},
      {"/Volumes/Macintosh HD/version.plist", disk_ / "version.plist"},
      {"\\Volumes\\Macintosh HD\\Logs\\system.log", disk_ / "Logs" / "system.log"},
      {"/Volumes/Macintosh HD", disk_},
  };
  for (const auto &c : cases) {
    path out;
    EXPECT_TRUE(emu::ResolveToolPath(c.tool, &out)) << c.tool;
    EXPECT_EQ(out, c.expected) << c.tool;
  }
}

TEST_F(ToolPathTest, RefusedPaths) {
  emu::fs::create_directories(volume_ / "inside");
  emu::fs::create_symlink("/etc", volume_ / "out");
  emu::fs::create_symlink(volume_ / "inside", volume_ / "in");
  const char *refused[] = {
      "..\\secret",
      "GUI\\..\\..\\x",
      "/Volumes/Macintosh HD/../../x",
      "/Volumes/../volume/x",
      "/Volumes/NoSuchDisk/file",
      "/Volumes//file",
      "out\\passwd",
      "out",
      nullptr,
  };
  for (const char *tool : refused) {
    path out;
    EXPECT_FALSE(emu::ResolveToolPath(tool, &out)) << (tool ? tool : "(null)");
  }
  path out;
  EXPECT_TRUE(emu::ResolveToolPath("in\\file", &out));  // a link that stays inside
  EXPECT_EQ(out, volume_ / "in" / "file");
}

TEST_F(ToolPathTest, VolumesAreFreshCopies) {
  EXPECT_TRUE(emu::fs::exists(disk_ / "version.plist"));
  std::ofstream(disk_ / "version.plist") << "changed";
  std::ifstream original(fixture_ / "disks" / "main" / "version.plist");
  std::string text;
  original >> text;
  EXPECT_EQ(text, "x");
}

TEST(ToolVolume, BundleAndGuiCopiedAndOmitsRemoved) {
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["toolVolume"] = {{"omit", {"GUI/Fonts"}}};
  testing_support::BootTestMachine(fixture);
  path volume = emu::ToolVolumeRoot();
  EXPECT_TRUE(emu::fs::is_directory(volume / "Velto.dmod" / "Contents"));
  EXPECT_TRUE(emu::fs::is_directory(volume / "GUI"));
  EXPECT_FALSE(emu::fs::exists(volume / "GUI" / "Fonts"));
}

TEST(OutDir, WipedOnlyWhenItIsATeskOutDir) {
  path dir = testing_support::MakeTempDir("tesk-outdir");
  std::ofstream(dir / "keep.txt") << "mine";
  EXPECT_THROW(emu::PrepareOutDir(dir), std::runtime_error);
  EXPECT_TRUE(emu::fs::exists(dir / "keep.txt"));
  emu::fs::remove(dir / "keep.txt");
  emu::PrepareOutDir(dir);  // empty: taken
  std::ofstream(dir / "journal.jsonl") << "old";
  emu::PrepareOutDir(dir);  // a previous run: wiped
  EXPECT_FALSE(emu::fs::exists(dir / "journal.jsonl"));
  emu::fs::remove_all(dir);
}

}  // namespace
