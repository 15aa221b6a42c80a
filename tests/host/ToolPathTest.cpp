/*
 * Checks how the paths a tool uses become host paths, and how the folders behind them are laid out
 * at boot. A boot builds the tool volume from the bundle, the machine's own tool folder and the
 * omits, in that order, and copies the fixture's disk folders under the volumes root.
 * ResolveToolPath then maps tool paths into these and refuses what would leave them. Most tests
 * write source folders, boot, and look at resolved paths, copies or the text of the error thrown;
 * the last one covers when an output folder may be wiped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "ToolTestSupport.h"

namespace {

using emu::fs::path;

// Boots one machine with three volumes; the tests compare against the host paths kept here.
class ToolPathTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture_ = testing_support::MakeTempDir("tesk-toolpath");
    emu::fs::create_directories(fixture_ / "disks" / "main");
    std::ofstream(fixture_ / "disks" / "main" / "version.plist") << "x";
    emu::Json fixture = testing_support::MinimalMachineFixture();
    // All three volumes copy the same folder, so they differ in name only. The second has one unit
    // past ASCII in its name16 and is also reached as Donn_es. The third has five units, the last
    // one (769) past ASCII, so its mapped name is Cafe_, with the underscore after the e.
    fixture["volumes"] = {
        {{"name", "Vek HD"}, {"folder", "disks/main"}},
        {{"name", "Donnees"}, {"folder", "disks/main"}, {"name16", "Donn\u00e9es"}},
        {{"name", "Cafe"}, {"folder", "disks/main"}, {"name16", {67, 97, 102, 101, 769}}},
    };
    testing_support::BootTestMachine(fixture,
                                     {.fixtureDir = fixture_.c_str(), .withBundle = false});
    volume_ = emu::ToolVolumeRoot();
    disk_ = emu::DiskVolumesRoot() / "Vek HD";
    donnees_ = emu::DiskVolumesRoot() / "Donnees";
    cafe_ = emu::DiskVolumesRoot() / "Cafe";
  }
  void TearDown() override { emu::fs::remove_all(fixture_); }

  path fixture_, volume_, disk_, donnees_, cafe_;
};

TEST_F(ToolPathTest, AcceptedPaths) {
  struct Case {
    const char *tool;
    path expected;
  };
  // Either slash works and a leading one is optional; "." and empty parts drop out, and letter
  // case is kept. Resolving does not ask for the file to exist: nothing here creates a/b, yet it
  // resolves.
  const Case cases[] = {
      {"GUI\\Fonts\\Corsten10", volume_ / "GUI" / "Fonts" / "Corsten10"},
      {"Velto.dmod/Contents/Resources/a.bmp", volume_ / "Velto.dmod/Contents/Resources/a.bmp"},
      {"/Velto/boot.efi", volume_ / "Velto" / "boot.efi"},
      {"\\Velto\\boot.efi", volume_ / "Velto" / "boot.efi"},
      {"Configs\\.\\x.tdf", volume_ / "Configs" / "x.tdf"},
      {"a//b", volume_ / "a" / "b"},
      {"CaseKept\\MiXeD.TXT", volume_ / "CaseKept" / "MiXeD.TXT"},
      {"/Volumes/Vek HD/version.plist", disk_ / "version.plist"},
      {"\\Volumes\\Vek HD\\Logs\\system.log", disk_ / "Logs" / "system.log"},
      {"/Volumes/Vek HD", disk_},
      // A name the tools build from a UTF-16 name: "_" for each unit past ASCII.
      {"/Volumes/Donn_es/x", donnees_ / "x"},
      {"/Volumes/Donnees/x", donnees_ / "x"},
      {"\\Volumes\\Cafe_\\System\\version.plist", cafe_ / "System" / "version.plist"},
  };
  for (const auto &c : cases) {
    path out;
    EXPECT_TRUE(emu::ResolveToolPath(c.tool, &out)) << c.tool;
    EXPECT_EQ(out, c.expected) << c.tool;
  }
}

TEST_F(ToolPathTest, RefusedPaths) {
  emu::fs::create_directories(volume_ / "inside");
  // The links are made after the boot, directly in the tool volume, so ResolveToolPath itself has
  // to find out where they lead.
  emu::fs::create_symlink("/etc", volume_ / "out");
  emu::fs::create_symlink(volume_ / "inside", volume_ / "in");
  // The ".." cases cover the tool volume, a disk, and the step between /Volumes and a volume name.
  // An empty volume name is refused, though an empty part elsewhere is dropped. Caf_ fails because
  // the third volume maps to Cafe_, one character longer.
  const char *refused[] = {
      "..\\secret",
      "GUI\\..\\..\\x",
      "/Volumes/Vek HD/../../x",
      "/Volumes/../volume/x",
      "/Volumes/NoSuchDisk/file",
      "/Volumes//file",
      "/Volumes/Donn\u00e9es/x",  // the UTF-16 name itself is no path part
      "/Volumes/Caf_/x",
      "/Volumes/Cafe_/../../x",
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
  // The result keeps the link's own name and is not rewritten to its target.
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

// A volume can be reached by its name and by the name mapped from UTF-16, and neither may lead to
// a second volume. The error names the later volume first and the earlier one last. In the final
// case there is no name16, so the plain name itself is mapped to Caf_ and meets the first volume.
TEST(DiskVolumes, VolumesOnePathWouldNotTellApartAreRefusedAtBoot) {
  struct Case {
    const char *name;
    emu::Json volumes;
    const char *says;
  } const cases[] = {
      {"two volumes of one name",
       {{{"name", "Disk"}}, {{"name", "Disk"}}},
       "volume \"Disk\": \"/Volumes/Disk\" would reach it and the volume \"Disk\" alike"},
      {"a UTF-16 name that maps onto another volume's name",
       {{{"name", "Donn_es"}}, {{"name", "Donnees"}, {"name16", "Donn\u00e9es"}}},
       "volume \"Donnees\": \"/Volumes/Donn_es\" would reach it and the volume \"Donn_es\" alike"},
      {"a name that another volume's UTF-16 name maps onto",
       {{{"name", "Cafe"}, {"name16", {67, 97, 102, 101, 769}}}, {{"name", "Cafe_"}}},
       "volume \"Cafe_\": \"/Volumes/Cafe_\" would reach it and the volume \"Cafe\" alike"},
      {"two UTF-16 names that map alike",
       {{{"name", "Donnees"}, {"name16", "Donn\u00e9es"}},
        {{"name", "Donnies"}, {"name16", "Donn\u00efes"}}},
       "volume \"Donnies\": \"/Volumes/Donn_es\" would reach it and the volume \"Donnees\" alike"},
      {"a name whose own UTF-16 form maps onto another's",
       {{{"name", "Caf_"}}, {{"name", "Caf\u00e9"}}},
       "volume \"Caf\u00e9\": \"/Volumes/Caf_\" would reach it and the volume \"Caf_\" alike"},
  };
  path machine = testing_support::MakeTempDir("tesk-volume-names");
  emu::fs::create_directories(machine / "disk");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    emu::Json fixture = testing_support::MinimalMachineFixture();
    fixture["volumes"] = c.volumes;
    // Every volume gets a folder that exists, so the name clash is the reason left for the boot to
    // fail.
    for (auto &volume : fixture["volumes"]) volume["folder"] = "disk";
    try {
      testing_support::BootTestMachine(fixture,
                                       {.fixtureDir = machine.c_str(), .withBundle = false});
      ADD_FAILURE() << "booted";
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    EXPECT_FALSE(emu::fs::exists(emu::DiskVolumesRoot()));  // refused before any copy
  }
  emu::fs::remove_all(machine);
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

// Makes the parent folders first, because an ofstream cannot create them. The file is closed on
// return, so a boot may copy it right away.
void WriteFile(const path &file, const std::string &text) {
  emu::fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The file's text, or "-" when there is no such file.
std::string ReadFile(const path &file) {
  // A folder gives "-" as well, and a link is followed to its target; an empty file gives an empty
  // string.
  if (!emu::fs::is_regular_file(file)) return "-";
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ToolVolume, TheMachinesToolFolderIsLaidOverTheBundleBeforeTheOmits) {
  path dir = testing_support::MakeTempDir("tesk-overlay");
  path tool = dir / "tool";
  WriteFile(tool / "Velto.dmod/Contents/Velto_8.tdf", "replaced");
  WriteFile(tool / "com.vek.quellon.velto.efi.plist", "root list");
  WriteFile(tool / "Velto.dmod/Contents/Configs/com.vek.quellon.velto.efi.plist", "configs list");
  // Lies under the omitted path on purpose: it would survive if the omits ran before the overlay.
  WriteFile(tool / "GUI/Fonts/Extra12", "omitted");
  WriteFile(tool / "lists/real.plist", "linked");
  // The target is relative to the link's own folder, so it leads from Velto.dmod back to
  // tool/lists and stays inside.
  emu::fs::create_symlink("../lists/real.plist", tool / "Velto.dmod/linked.plist");
  emu::Json fixture = testing_support::MinimalMachineFixture();
  fixture["toolVolume"] = {{"omit", {"GUI/Fonts"}}};
  testing_support::BootTestMachine(fixture, {.fixtureDir = dir.c_str()});
  path volume = emu::ToolVolumeRoot();
  struct Case {
    const char *name;
    const char *file;
    std::string text;
  } const cases[] = {
      {"a bundle file replaced", "Velto.dmod/Contents/Velto_8.tdf", "replaced"},
      {"a list added at the root", "com.vek.quellon.velto.efi.plist", "root list"},
      {"a list added in Configs", "Velto.dmod/Contents/Configs/com.vek.quellon.velto.efi.plist",
       "configs list"},
      {"an added file under an omitted path", "GUI/Fonts/Extra12", "-"},
      {"a link inside the folder copied as its file", "Velto.dmod/linked.plist", "linked"},
  };
  for (const auto &c : cases) EXPECT_EQ(ReadFile(volume / c.file), c.text) << c.name;
  // A bundle file with no counterpart in the tool folder is still there, so the folder is merged
  // in and does not replace the bundle.
  EXPECT_TRUE(emu::fs::is_regular_file(volume / "Velto.dmod/Contents/Velto.so"));
  // ReadFile would follow a link, so this check is what proves a plain copy.
  EXPECT_FALSE(emu::fs::is_symlink(volume / "Velto.dmod/linked.plist"));
  EXPECT_EQ(ReadFile(tool / "Velto.dmod/Contents/Velto_8.tdf"), "replaced");
  emu::fs::remove_all(dir);
}

TEST(ToolVolume, AToolFolderThatLeadsOutOrCollidesIsAFixtureError) {
  struct Case {
    const char *name;
    std::function<void(const path &machine, const path &outside)> make;
    const char *says;
  } const cases[] = {
      {"a link to a file outside",
       [](const path &m, const path &o) {
         emu::fs::create_symlink(o / "secret", m / "tool" / "secret");
       },
       "tool/secret: a link that leads out of the tool folder"},
      {"a link to a folder outside",
       [](const path &m, const path &o) { emu::fs::create_symlink(o, m / "tool" / "GUI"); },
       "tool/GUI: a link that leads out of the tool folder"},
      {"a link to a folder inside",
       [](const path &m, const path &) {
         emu::fs::create_directories(m / "tool" / "lists");
         emu::fs::create_directory_symlink("lists", m / "tool" / "more");
       },
       "tool/more: a link to a folder is not followed"},
      {"a tool folder that is a link out",
       [](const path &m, const path &o) {
         // remove takes a folder only when it is empty, which tool still is at this point.
         emu::fs::remove(m / "tool");
         emu::fs::create_directory_symlink(o, m / "tool");
       },
       "tool: must be a folder inside the machine folder"},
      {"a file where the bundle has a folder",
       [](const path &m, const path &) { WriteFile(m / "tool" / "Velto.dmod" / "Contents", "x"); },
       "tool/Velto.dmod/Contents: the tool volume has a folder there"},
      {"a folder where the bundle has a file",
       [](const path &m, const path &) {
         WriteFile(m / "tool" / "Velto.dmod/Contents/Velto_8.tdf/inner", "x");
       },
       "tool/Velto.dmod/Contents/Velto_8.tdf: the tool volume has a file there"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    path machine = testing_support::MakeTempDir("tesk-overlay-bad");
    path outside = testing_support::MakeTempDir("tesk-overlay-outside");
    WriteFile(outside / "secret", "not for the tool");
    emu::fs::create_directories(machine / "tool");
    c.make(machine, outside);
    try {
      testing_support::BootTestMachine(testing_support::MinimalMachineFixture(),
                                       {.fixtureDir = machine.c_str()});
      ADD_FAILURE() << "booted";
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    // These are the two places where the outside file would land if a link had been followed: at
    // the root, or under GUI.
    EXPECT_EQ(ReadFile(emu::ToolVolumeRoot() / "secret"), "-");
    EXPECT_EQ(ReadFile(emu::ToolVolumeRoot() / "GUI" / "secret"), "-");
    emu::fs::remove_all(machine);
    emu::fs::remove_all(outside);
  }
}

TEST(OutDir, WipedOnlyWhenItIsATeskOutDir) {
  path dir = testing_support::MakeTempDir("tesk-outdir");
  std::ofstream(dir / "keep.txt") << "mine";
  // A folder holding just an unrelated file makes the call throw and keeps its contents.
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
