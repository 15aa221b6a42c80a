// Velto's start-up loads the shipped test definitions; a broken file is
// reported with its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "ContainerPacking.h"
#include "E2eSupport.h"

namespace {

using e2e::Json;

// Collects the texts set on STAT controls after their creation, in journal order. The checks below
// look for both progress messages and TDF problems in this one list.
std::vector<std::string> StatusTexts(const e2e::TeskRun &run) {
  std::vector<std::string> texts;
  for (const auto &event : e2e::Events(run, "gui.text"))
    if (event.value("kind", "") == "STAT") texts.push_back(event.value("text", ""));
  return texts;
}

// Compares whole texts, not parts: a problem message has to be given with its closing line end, or
// it is never found.
bool Shows(const std::vector<std::string> &texts, const std::string &text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The opens of test-definition files, in order: path, mode and found.
Json TdfOpens(const e2e::TeskRun &run) {
  // Starts as an empty array rather than null, so a run without such opens still gives a list that
  // can be compared and counted.
  Json opens = Json::array();
  // Only three fields are copied, so that others an event carries, such as its time, cannot upset
  // a comparison of the whole list. The path is matched by ".tdf" anywhere in it, which takes in
  // every folder and file name the loader tries.
  for (const Json &open : e2e::Events(run, "file-open"))
    if (open["path"].get<std::string>().find(".tdf") != std::string::npos)
      opens.push_back(
          Json::object({{"path", open["path"]}, {"mode", open["mode"]}, {"found", open["found"]}}));
  return opens;
}

// Catches both forms of report, "TDF not found issue [...]" and "TDF problem <status> [...]", by
// their common start. Searching backwards from position 0 can match only at the beginning of the
// text, so "TDF " further inside does not count.
bool ShowsAProblem(const std::vector<std::string> &texts) {
  return std::any_of(texts.begin(), texts.end(),
                     [](const std::string &text) { return text.rfind("TDF ", 0) == 0; });
}

TEST(TestDefinitionStartup, TheShippedFileLoadsOnThePortable) {
  auto run = e2e::RunVelto(e2e::FixtureMachine("portable"), "tdf-shipped", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto texts = StatusTexts(run);
  // Two checks are needed: no problem was reported, and start-up also went on to the step after
  // loading. A run that stopped silently would pass the first one alone.
  EXPECT_FALSE(ShowsAProblem(texts)) << run.output;
  EXPECT_TRUE(Shows(texts, "Setting up windows.")) << run.output;
}

TEST(TestDefinitionStartup, ThePlainFileLoadsWhenTheCompressedOneIsMissing) {
  auto machine = e2e::DeriveMachine("portable", "tdf-plain", [](Json &fixture) {
    // Only the copy directly in Contents is omitted; the one in Contents/Resources stays and is
    // the one to be loaded.
    fixture["toolVolume"]["omit"] = Json::array({"Velto.dmod/Contents/Velto_8.tdf"});
  });
  auto run = e2e::RunVelto(machine, "tdf-plain", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto texts = StatusTexts(run);
  EXPECT_FALSE(ShowsAProblem(texts)) << run.output;
  EXPECT_TRUE(Shows(texts, "Setting up windows.")) << run.output;
}

// Attaching asks the host once for every test of the machine's file with a
// selector, in package order, never for the "Custom" test, and frees every
// list it makes: at the end of the boot only the probe's list is open.
TEST(TestDefinitionStartup, AttachingSearchesOncePerTestAndFreesItsLists) {
  // Velto_8.tdf and Velto_4.tdf hold the same tests.
  const std::vector<std::string> everySelector = {"Chipset",
                                                  "Nimbet",
                                                  "Nimbet",
                                                  "Display;location:internal",
                                                  "Display;location:internal",
                                                  "Display;location:internal",
                                                  "Display;location:internal",
                                                  "Battery",
                                                  "Battery",
                                                  "Battery",
                                                  "Battery",
                                                  "MLB",
                                                  "MLB",
                                                  "MLB",
                                                  "Camera",
                                                  "HardDrive",
                                                  "HardDrive",
                                                  "HardDrive;type:HDD|SSD",
                                                  "Memory",
                                                  "Memory",
                                                  "Memory",
                                                  "Memory",
                                                  "Motor",
                                                  "MLB",
                                                  "MLB",
                                                  "Processor",
                                                  "VideoController",
                                                  "EthernetController",
                                                  "Keyboard",
                                                  "Sensor;type:Temperature",
                                                  "Sensor;type:Current|Voltage|Power",
                                                  "SDCardReader",
                                                  "HCU",
                                                  "HCU",
                                                  "HCU",
                                                  "HCU",
                                                  "HCU",
                                                  "HCU",
                                                  "Pointer;type:Trackpad"};
  // Velto_90.tdf: no battery, built-in display, camera or SD card reader.
  const std::vector<std::string> towerSelectors = {"Chipset",
                                                   "Nimbet",
                                                   "MLB",
                                                   "MLB",
                                                   "MLB",
                                                   "HardDrive",
                                                   "HardDrive",
                                                   "HardDrive;type:HDD|SSD",
                                                   "Memory",
                                                   "Memory",
                                                   "Memory",
                                                   "Memory",
                                                   "Motor",
                                                   "MLB",
                                                   "MLB",
                                                   "Processor",
                                                   "VideoController",
                                                   "EthernetController",
                                                   "Keyboard",
                                                   "Sensor;type:Temperature",
                                                   "Sensor;type:Current|Voltage|Power",
                                                   "HCU",
                                                   "HCU",
                                                   "HCU",
                                                   "HCU",
                                                   "HCU",
                                                   "HCU",
                                                   "Pointer;type:Trackpad"};
  // The selectors are held by reference, so two machines share one list without a copy. Both
  // vectors are declared before the table and outlive it. The portable and the desktop expect 39
  // searches, the workstation 28: without four for Display, four for Battery, one each for Camera
  // and SDCardReader, and one of the two for Nimbet.
  const struct {
    const char *machine;
    const std::vector<std::string> &selectors;
    Json cableCheckDrives;  // found by "HardDrive;type:HDD|SSD"
  } cases[] = {
      {"portable", everySelector, Json::array({"HardDrive#1"})},
      {"desktop", everySelector, Json::array({"HardDrive#1"})},
      {"workstation", towerSelectors, Json::array({"HardDrive#1", "HardDrive#2"})},
  };
  for (const auto &c : cases) {
    // Adds the machine's name to every failure message of this round. An ASSERT that fails leaves
    // the whole test, so the machines after it are then not run.
    SCOPED_TRACE(c.machine);
    // The machine's name is part of the run's name, which keeps the rounds' outputs apart.
    auto run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("attach-") + c.machine,
                             {"--until", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> searched;
    for (const Json &search : e2e::Events(run, "find-devices")) {
      searched.push_back(search["selector"]);
      EXPECT_EQ(search["status"], 0) << search.dump();
      // This is the one selector whose devices are compared by name. The order counts, as these
      // are JSON arrays: on the workstation "HardDrive#1" has to come before "HardDrive#2".
      if (search["selector"] == "HardDrive;type:HDD|SSD") {
        EXPECT_EQ(search["devices"], c.cableCheckDrives);
      }
    }
    // Compares order and repetitions too. Four tests with the selector "Memory" need four
    // searches, so sharing one result between them would fail here just as a skipped test would.
    EXPECT_EQ(searched, c.selectors);
    auto probes = e2e::Events(run, "probe");
    auto ends = e2e::Events(run, "device-lists");
    // Both counts are asserted before the events are indexed below, since element 0 of an empty
    // list must not be read.
    ASSERT_EQ(probes.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    // "open" names the lists not yet freed when the boot ends. Equality with a list of one catches
    // both a leaked test list and a probe list freed too early.
    EXPECT_EQ(ends[0]["open"], Json::array({probes[0]["list"]}));
  }
}

// The fixture can refuse one of those lists: the boot's third is the
// Chipset test's, after the probe's and the "Custom" test's.
TEST(TestDefinitionStartup, AListTheHostRefusesLeavesItsTestWithoutDevices) {
  auto machine = e2e::DeriveMachine("portable", "attach-refused", [](Json &fixture) {
    fixture["deviceListFailures"] = Json::array({3});
  });
  auto run = e2e::RunVelto(machine, "attach-refused", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> console;
  for (const Json &line : e2e::Events(run, "console")) console.push_back(line["text"]);
  // The console line has to name the test and the reason, and is compared as a whole.
  EXPECT_NE(std::find(console.begin(), console.end(),
                      "No devices for test 'Chipset Check': no device list"),
            console.end());
  auto searches = e2e::Events(run, "find-devices");
  ASSERT_FALSE(searches.empty());
  // Without a list no search is made for the Chipset test, so the first search is that of the next
  // test, with selector "Nimbet".
  EXPECT_EQ(searches[0]["selector"], "Nimbet");
  // One less than the portable's full 39 searches: the refusal costs only its own test, and the
  // tests after it are still attached. A change to the shipped file's tests changes this number
  // together with the list in the test above.
  EXPECT_EQ(searches.size(), 38u);
  // The refusal must not upset the freeing of the other lists either. at(0) throws when the event
  // is missing, which fails the test instead of reading outside the list.
  EXPECT_EQ(e2e::Events(run, "device-lists").at(0)["open"],
            Json::array({e2e::Events(run, "probe").at(0)["list"]}));
}

// A bundle whose only file is a container with a check value that does not
// fit: the loader reports that, not the later locations' "not found".
TEST(TestDefinitionStartup, ACorruptFileIsReportedWithItsStatus) {
  e2e::fs::path bundle = e2e::ScratchDir("bundle-tdf-corrupt");
  // Clears what an earlier run left behind, because the recursive copy below does not overwrite
  // files and would fail on the first one that exists.
  e2e::fs::remove_all(bundle);
  e2e::fs::copy(VEK_BUNDLE_DIR, bundle, e2e::fs::copy_options::recursive);
  std::string text = "TEST\tBattery\tDIAG\tBATT\tSA__\t30\tBattery\tBattery Check\tChecks.\n";
  std::vector<u8> packed = emu::PackContainer(std::vector<u8>(text.begin(), text.end()));
  // Byte 8 belongs to the check value. Flipping all its bits makes it differ from the right one
  // whatever it was, while the packed text itself stays intact.
  packed[8] ^= 0xFF;
  // Replaces the shipped file in the copied bundle. Binary mode keeps the packed bytes from being
  // altered as line ends, and the temporary stream is closed at the end of the statement, so the
  // file is complete before the run starts.
  std::ofstream(bundle / "Velto.dmod" / "Contents" / "Velto_8.tdf",
                std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(packed.data()), std::streamsize(packed.size()));
  // Takes away the plain copy as well, so that no place holds a file that could be loaded instead.
  e2e::fs::remove(bundle / "Velto.dmod" / "Contents" / "Resources" / "Velto_8.tdf");
  // The machine is the unchanged fixture; "--tool" points the run at the altered copy of the
  // bundle.
  auto run = e2e::RunVelto(e2e::FixtureMachine("portable"), "tdf-corrupt",
                           {"--until", "10", "--tool", (bundle / "Velto.dmod").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto texts = StatusTexts(run);
  // The status appears as eight lower-case hexadecimal digits without a prefix, here 0x8000001B.
  EXPECT_TRUE(Shows(texts, "TDF problem 8000001b [Velto_8.tdf]\n")) << run.output;
  EXPECT_FALSE(Shows(texts, "Setting up windows.")) << run.output;
}

// A grammar failure that ends the parse with a status is shown the same way.
// A network start reads the file from the boot server, as plain text.
TEST(TestDefinitionStartup, AFileTheGrammarRefusesIsReportedWithItsStatus) {
  // "bootServer" names a folder inside the derived machine's own folder; the file written below is
  // what that server hands out.
  auto machine = e2e::DeriveMachine("portable", "tdf-refused", [](Json &fixture) {
    fixture["networkBoot"] = true;
    fixture["bootServer"] = "server";
  });
  // The folder has to exist first: an ofstream does not create it, and would fail without an
  // exception.
  e2e::fs::create_directories(machine / "server");
  std::ofstream(machine / "server" / "Velto_8.tdf")
      << "TEST\tBattery\tDIAG\tBATT\tSA__\t30\tBattery\tBattery Check\tChecks.\tdo-result-code\n"
      << "TEST\tBattery\tDIAG\tBATT\tSA__\t31\tBattery\tCharge Check\tChecks.\n";
  auto run = e2e::RunVelto(machine, "tdf-refused", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // A negative status is shown as its unsigned 32-bit pattern: ffffdec7 is -8505.
  EXPECT_TRUE(Shows(StatusTexts(run), "TDF problem ffffdec7 [Velto_8.tdf]\n")) << run.output;
}

// Each machine opens the file its board or its model's family chooses, at the
// first place the loader looks, and loads it.
TEST(TestDefinitionStartup, EachMachineLoadsTheFileOfItsBoardOrFamily) {
  const struct {
    const char *machine;
    const char *path;
  } cases[] = {
      {"portable", "Velto.dmod\\Contents\\Velto_8.tdf"},
      {"desktop", "Velto.dmod\\Contents\\Velto_4.tdf"},
      {"volumes", "Velto.dmod\\Contents\\Velto_4.tdf"},
      {"workstation", "Velto.dmod\\Contents\\Velto_90.tdf"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.machine);
    auto run = e2e::RunVelto(e2e::FixtureMachine(c.machine), std::string("tdf-of-") + c.machine,
                             {"--until", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Equality with a list of one entry says three things: the right file was chosen, it was found
    // at the first place, and the loader opened no other test-definition file afterwards.
    EXPECT_EQ(TdfOpens(run),
              Json::array({Json::object({{"path", c.path}, {"mode", "r"}, {"found", true}})}));
    auto texts = StatusTexts(run);
    EXPECT_FALSE(ShowsAProblem(texts)) << run.output;
    EXPECT_TRUE(Shows(texts, "Setting up windows.")) << run.output;
  }
}

// A network start asks the boot server for the portable's file at each place
// until one answers, and opens no file of the tool volume for it.
TEST(TestDefinitionStartup, TheGatewayPortableReadsItsFileFromTheBootServer) {
  auto run = e2e::RunVelto(e2e::FixtureMachine("portable-gateway"), "tdf-of-portable-gateway",
                           {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Json reads = Json::array();
  // Keeps only the reads of test-definition files, as the boot server may be asked for others, and
  // reduces each result to whether it is non-zero.
  for (const Json &read : e2e::Events(run, "boot-server-read"))
    if (read["path"].get<std::string>().find(".tdf") != std::string::npos)
      reads.push_back(Json::object({{"path", read["path"]}, {"found", read["result"] != 0}}));
  // The order matters: the path inside the bundle is asked for first and fails, then the bare file
  // name is answered.
  EXPECT_EQ(
      reads,
      Json::array({Json::object({{"path", "Velto.dmod\\Contents\\Velto_8.tdf"}, {"found", false}}),
                   Json::object({{"path", "Velto_8.tdf"}, {"found", true}})}));
  // Opens on the tool volume are journalled as file-open, apart from the boot server's reads, so
  // this list has to be empty.
  EXPECT_TRUE(TdfOpens(run).empty());
  auto texts = StatusTexts(run);
  EXPECT_FALSE(ShowsAProblem(texts)) << run.output;
  EXPECT_TRUE(Shows(texts, "Setting up windows.")) << run.output;
}

// Without its file the desktop looks in every place, takes no other file and
// says which one it missed.
TEST(TestDefinitionStartup, TheDesktopWithoutItsFileSaysWhichIsMissing) {
  auto machine = e2e::DeriveMachine("desktop", "tdf-missing", [](Json &fixture) {
    fixture["toolVolume"]["omit"] = Json::array(
        {"Velto.dmod/Contents/Velto_4.tdf", "Velto.dmod/Contents/Resources/Velto_4.tdf"});
  });
  auto run = e2e::RunVelto(machine, "tdf-missing", {"--until", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto opens = TdfOpens(run);
  // One open for each place the loader tries. A place added to or dropped from its search changes
  // this count.
  EXPECT_EQ(opens.size(), 5u);
  for (const Json &open : opens) {
    // Only the file name is looked for, since the folder differs from place to place.
    EXPECT_NE(open["path"].get<std::string>().find("Velto_4.tdf"), std::string::npos) << open;
    EXPECT_EQ(open["found"], false) << open;
  }
  auto texts = StatusTexts(run);
  EXPECT_TRUE(Shows(texts, "TDF not found issue [Velto_4.tdf]\n")) << run.output;
  EXPECT_FALSE(Shows(texts, "Setting up windows.")) << run.output;
}

}  // namespace
