// The diagnostics profile under tesk: the document a launching gateway
// receives, read back with plistlib, and the PROFILE lines of the gateway log
// and of the data log. The workstation is edited by device id, so its
// machines lie over a fresh copy of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"
#include "GatewaydProcess.h"
#include "ProfileCheck.h"

namespace {

namespace fs = e2e::fs;
using e2e::Json;
using nlohmann::ordered_json;
using testing_support::LogText;
using testing_support::Requests;

constexpr size_t kProfileChunkSize = 20480;
constexpr long kLineTabs = 34;

// The values a gateway launch leaves in the host environment, with the unit
// as the gateway describes it, and the gateway's clock.
void AddGatewayLaunch(Json &fixture, const Json &unit) {
  fixture["environment"]["gateway-launch"] = "1";
  fixture["environment"]["service-info"] = {
      {"address", "gw"}, {"port", 8123}, {"service", "diagnostics"}};
  fixture["environment"]["uut-properties"] = unit;
  fixture["gateway"] = {{"time", "2014-01-05T09:13:07"}};
}

// The workstation with a vendor the tools cannot read, a model that needs
// escaping in the document, a second graphics controller without a chip
// code and a module without a mapped size.
Json WorkstationChanges() {
  return Json::parse(R"json({
    "devices": {
      "change": {
        "HardDrive#1": {"vendor": "?"},
        "HardDrive#2": {"model": "Vek R&D <rev 2>"},
        "Memory#8": {"mapped-size": null}
      },
      "add": [{"class": "VideoController", "properties": {"location": "PCI 2", "vendor": "Vek"}}]
    }
  })json");
}

// A machine laid over its own copy of the workstation.
fs::path OverWorkstation(const std::string &name, const Json &over) {
  fs::path base = e2e::DeriveMachine("workstation", name + "-base", [](Json &) {});
  return e2e::DeriveMachine("workstation", name, [&](Json &fixture) {
    fixture = over;
    fixture["base"] = base.filename().string();
  });
}

// The profile chunks joined in sequence order. Every chunk but the last is
// full, and the sequence numbers follow one another: one message.
std::string ProfileText(const std::vector<Json> &records) {
  std::vector<Json> chunks = Requests(records, "profile");
  std::sort(chunks.begin(), chunks.end(), [](const Json &a, const Json &b) {
    return a["sequence"].get<uint32_t>() < b["sequence"].get<uint32_t>();
  });
  std::string text;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i + 1 < chunks.size()) {
      EXPECT_EQ(chunks[i]["length"], kProfileChunkSize);
    }
    if (i > 0) {
      EXPECT_EQ(chunks[i]["sequence"], chunks[i - 1]["sequence"].get<uint32_t>() + 1);
    }
    text += chunks[i]["text"].get<std::string>();
  }
  return text;
}

// The lines of a log text that begin with prefix, without their padding and
// line feed. Each must have had exactly 34 tabs and end in a line feed.
std::vector<std::string> UnpaddedLines(const std::string &text, const std::string &prefix) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    start = end;
    if (line.rfind(prefix, 0) != 0) continue;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), kLineTabs) << line;
    EXPECT_EQ(line.back(), '\n') << line;
    if (line.back() == '\n') line.pop_back();
    while (!line.empty() && line.back() == '\t') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string> kWorkstationLines = {
    "PROFILE\tMLB\t\tMLB\tMLB_SN\tUnit_String\tC0723510WKJ7L8M9N",
    "PROFILE\tMLB\t\tMLB\tMLB_CONFIG\tUnit_String\t7L8M",
    "PROFILE\tMLB\t\tMLB\tSYS_SERIAL_NUM\tUnit_String\tVK51C9A3D7F0",
    "PROFILE\tMLB\t\tMLB\tSHELTRA_NAME\tUnit_String\tTarNex (Mid 2012)",
    "PROFILE\tLogic Board\t\tMLB\tBoot_ROM_VERSION\tUnit_String\tTN51.88Z.007F.B03"
    "\tUnit_String\tTN51.007F.B03",
    "PROFILE\tLogic Board\t\tMLB\tHCU_VERSION\tUnit_String\t1.39f11",
    "PROFILE\tPROCESSOR\t0\tProcessor\tSPEED\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
    "PROFILE\tPROCESSOR\t0\tProcessor\tMODEL\tUnit_String\t6-Core Intel Xeon\tUnit_Int\t44"
    "\tUnit_Int\t2\tUnit_Int\t12\tUnit_String\t0x206C2"
    "\tUnit_String\tIntel(R) Xeon(R) CPU           X5680  @ 3.33GHz\tUnit_Int\t2\tUnit_Int\t6",
    "PROFILE\tPROCESSOR\t1\tProcessor1\tSPEED\tUnit_GHz\t3.33\tUnit_MHz\t3330\tUnit_MHz+\t333",
    "PROFILE\tPROCESSOR\t1\tProcessor1\tMODEL\tUnit_String\t6-Core Intel Xeon\tUnit_Int\t44"
    "\tUnit_Int\t2\tUnit_Int\t12\tUnit_String\t0x206C2"
    "\tUnit_String\tIntel(R) Xeon(R) CPU           X5680  @ 3.33GHz\tUnit_Int\t2\tUnit_Int\t6",
    "PROFILE\tGPU\t0\tPCI\tMODEL\tUnit_String\tATI Radeon HD 5870\tUnit_String\tCYPRESS",
    // No chip code: no naming rule applies, and both columns are empty.
    "PROFILE\tGPU\t1\tPCI 2\tMODEL\tUnit_String\t\tUnit_String",
    "PROFILE\tOPTICALDRIVE\t0\tBay 3\tVENDOR\tUnit_String\tVek",
    "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tVENDOR\tUnit_String\tn/a",
    "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tSIZE\tUnit_String\t600",
    "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tMODEL\tUnit_String\tVek SAS HD600S",
    "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tSPEED\tUnit_String\tSAS 6 Gb/s",
    "PROFILE\tHARDDRIVE\t0\tSAS Bay 1\tVERSION\tUnit_String\tS0B1",
    "PROFILE\tHARDDRIVE\t1\tSAS Bay 2\tVENDOR\tUnit_String\tVek",
    "PROFILE\tHARDDRIVE\t1\tSAS Bay 2\tSIZE\tUnit_String\t600",
    "PROFILE\tHARDDRIVE\t1\tSAS Bay 2\tMODEL\tUnit_String\tVek R&D <rev 2>",
    "PROFILE\tHARDDRIVE\t1\tSAS Bay 2\tSPEED\tUnit_String\tSAS 6 Gb/s",
    "PROFILE\tHARDDRIVE\t1\tSAS Bay 2\tVERSION\tUnit_String\tS0B1",
    "PROFILE\tMLB\t\tMLB\tTOTAL_MEM\tUnit_String\t28672",
    "PROFILE\tDIMM\t0\tDIMM 1\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t1\tDIMM 2\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t2\tDIMM 3\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t3\tDIMM 4\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t4\tDIMM 5\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t5\tDIMM 6\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t6\tDIMM 7\tSIZE\tUnit_MB\t4096\tUnit_MB\t4096",
    "PROFILE\tDIMM\t7\tDIMM 8\tSIZE\tUnit_MB\t4096\tUnit_MB\tn/a",
    "PROFILE\tSOFTWARE\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t0",
};

TEST(DiagnosticsProfileRun, AGatewayLaunchReceivesTheProfileOnceAndItsLinesInTheToolLog) {
  Json over = WorkstationChanges();
  AddGatewayLaunch(over, {{"model", "TarNex5,1"},
                          {"boardId", "Vek-E51C9A3D7F0B2468"},
                          {"serial", "  VK51C9A3D7F0"},
                          {"logicBoardSerial", "C0723510WKJ7L8M9N"},
                          {"bootRomVersion", "TN51.88Z.007F.B03"},
                          {"hcuVersion", "1.39f11"},
                          {"personality", 0}});
  fs::path machine = OverWorkstation("profile-gateway", over);
  e2e::TeskRun run =
      e2e::RunVelto(machine, "profile-gateway", {"--gateway", "auto", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto records = testing_support::ReadJsonLines(run.outDir / "gateway.jsonl");
  ASSERT_FALSE(Requests(records, "profile").empty()) << run.output;

  // Every value a string; the classes in the order of the root, no SOFTWARE
  // key without volumes.
  const ordered_json expected = ordered_json::parse(R"json({
    "MLB_SN": "C0723510WKJ7L8M9N",
    "MLB_CONFIG": "7L8M",
    "SYS_SERIAL_NUM": "VK51C9A3D7F0",
    "SHELTRA_NAME": "TarNex (Mid 2012)",
    "PROCESSOR": [
      {"SPEED": "3.33", "MODEL": "6-Core Intel Xeon"},
      {"SPEED": "3.33", "MODEL": "6-Core Intel Xeon"}
    ],
    "GPU": [{"MODEL": "ATI Radeon HD 5870"}, {"MODEL": ""}],
    "OPTICAL_DRIVE": [{"VENDOR": "Vek"}],
    "HARD_DRIVE": [
      {"VENDOR": "n/a", "SIZE": "600", "MODEL": "Vek SAS HD600S", "SPEED": "SAS 6 Gb/s"},
      {"VENDOR": "Vek", "SIZE": "600", "MODEL": "Vek R&D <rev 2>", "SPEED": "SAS 6 Gb/s"}
    ],
    "TOTAL_MEM": "28672",
    "MEMORY": [
      {"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "4096"},
      {"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "4096"}
    ]
  })json");
  EXPECT_TRUE(testing_support::ProfileReadsAs(ProfileText(records), expected));

  EXPECT_EQ(UnpaddedLines(LogText(records), "PROFILE\t"), kWorkstationLines);
}

TEST(DiagnosticsProfileRun, WithoutAGatewayTheDataLogHoldsTheSameLinesAndNothingIsSent) {
  fs::path machine = OverWorkstation("profile-plain", WorkstationChanges());
  e2e::TeskRun run = e2e::RunVelto(machine, "profile-plain", {"--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::string text = e2e::DataLogText(run);
  ASSERT_FALSE(text.empty()) << run.output;
  EXPECT_EQ(UnpaddedLines(text, "PROFILE\t"), kWorkstationLines);

  // No gateway was started and no connection was tried.
  EXPECT_FALSE(fs::exists(run.outDir / "gateway.jsonl"));
  EXPECT_TRUE(e2e::Events(run, "network").empty());
}

// One SOFTWARE line of a volume in the profile: key, then its pairs.
std::string Software(int volume, const std::string &keyAndPairs) {
  return "PROFILE\tSOFTWARE\t" + std::to_string(volume) + "\t\t" + keyAndPairs;
}

void Append(std::vector<std::string> &lines, const std::vector<std::string> &more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The six application lines of a volume without a media suite.
void AddNoSuite(std::vector<std::string> &lines, int volume) {
  for (const char *key : {"Brumble", "Snapra", "Reelix", "Tunevat", "Sitrel", "Discora"})
    lines.push_back(Software(volume, std::string(key) + " Version\tUnit_String\tNot Found"));
}

TEST(DiagnosticsProfileRun, TheVolumesMachinesProfileListsEveryAcceptedVolume) {
  fs::path machine = e2e::DeriveMachine("volumes", "profile-volumes", [](Json &fixture) {
    AddGatewayLaunch(fixture, {{"model", "Kova14,2"},
                               {"boardId", "Vek-6B2E0F7A19C4D853"},
                               {"serial", "  VK3140D4F61A"},
                               {"logicBoardSerial", "C0331460ZFG1H2J3K"},
                               {"bootRomVersion", "KV142.88Z.0118.B03"},
                               {"hcuVersion", "2.13f15"},
                               {"personality", 0}});
  });
  e2e::TeskRun run =
      e2e::RunVelto(machine, "profile-volumes", {"--gateway", "auto", "--until", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto records = testing_support::ReadJsonLines(run.outDir / "gateway.jsonl");
  ASSERT_FALSE(Requests(records, "profile").empty()) << run.output;

  // The board has no service-plan name: the hardware panel's look-up leaves
  // its placeholder text. Volumes in the inventory's order:
  // "Vek HD", "Server HD", "Données", "Café", "Boot Strata" (compound: its
  // applications are not read) and "Small".
  const ordered_json expected = ordered_json::parse(R"json({
    "MLB_SN": "C0331460ZFG1H2J3K",
    "MLB_CONFIG": "1H2J",
    "SYS_SERIAL_NUM": "VK3140D4F61A",
    "SHELTRA_NAME": "Sheltra name not found",
    "PROCESSOR": [{"SPEED": "3.5", "MODEL": "quad-core Intel Core i7"}],
    "GPU": [{"MODEL": "NVIDIA GeForce GTX 680MX"}],
    "OPTICAL_DRIVE": [{"VENDOR": "Vek"}],
    "HARD_DRIVE": [
      {"VENDOR": "Vek", "SIZE": "1000", "MODEL": "Vek HDD HD1000C", "SPEED": "SATA 6 Gb/s"},
      {"VENDOR": "Vek", "SIZE": "2000", "MODEL": "Vek HDD HD2000D", "SPEED": "SATA 6 Gb/s"}
    ],
    "TOTAL_MEM": "16384",
    "MEMORY": [{"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "4096"}, {"SIZE": "8192"}],
    "SOFTWARE": [
      {"BRUMBLE": "08", "VEKOS": "10.6.2", "VEKOS BUILD": "10C540", "IS SERVER": "NO",
       "SNAPRA": "7.1.5", "REELIX": "7.0.4", "REELIXHD": "5.0.1", "TUNEVAT": "10.6.3",
       "SITREL": "Not Found", "DISCORA": "6.1.2"},
      {"BRUMBLE": "n/a", "VEKOS": "10.6.8", "VEKOS BUILD": "10K549", "IS SERVER": "YES",
       "SNAPRA": "Not Found", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "Not Found",
       "SITREL": "Not Found", "DISCORA": "Not Found"},
      {"BRUMBLE": "06", "VEKOS": "10.7.4", "VEKOS BUILD": "11E53", "IS SERVER": "NO",
       "SNAPRA": "6.0", "REELIX": "5.1.4", "REELIXHD": "n/a", "TUNEVAT": "Not Found",
       "SITREL": "Not Found", "DISCORA": "Not Found"},
      {"BRUMBLE": "n/a", "VEKOS": "10.7.2", "VEKOS BUILD": "11C74", "IS SERVER": "NO",
       "SNAPRA": "Not Found", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "Not Found",
       "SITREL": "Not Found", "DISCORA": "Not Found"},
      {"BRUMBLE": "n/a", "VEKOS": "10.8.5", "VEKOS BUILD": "12F37", "IS SERVER": "NO",
       "SNAPRA": "n/a", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "n/a",
       "SITREL": "n/a", "DISCORA": "n/a"},
      {"BRUMBLE": "n/a", "VEKOS": "10.7.1", "VEKOS BUILD": "11B26", "IS SERVER": "NO",
       "SNAPRA": "Not Found", "REELIX": "n/a", "REELIXHD": "n/a", "TUNEVAT": "Not Found",
       "SITREL": "Not Found", "DISCORA": "Not Found"}
    ]
  })json");
  EXPECT_TRUE(testing_support::ProfileReadsAs(ProfileText(records), expected));

  // The lines give the video application's version as read: "Données" has
  // only the HD application, so its line is empty where the document shows
  // the HD version.
  std::vector<std::string> lines = {
      "PROFILE\tSOFTWARE\t\t\tNumber Of  Vek Strata Bootable Volumes\tUnit_Int\t6",
      Software(0,
               "Vek Strata Version\tUnit_String\t10.6.2 (10C540)\tUnit_String\t10.6.2"
               "\tUnit_String\t10C540\tUnit_String\tnon-server"),
      Software(0, "Brumble Version\tUnit_String\t08"),
      Software(0, "Snapra Version\tUnit_String\t7.1.5"),
      Software(0, "Reelix Version\tUnit_String\t7.0.4"),
      Software(0, "Reelix HD Version\tUnit_String\t5.0.1"),
      Software(0, "Tunevat Version\tUnit_String\t10.6.3"),
      Software(0, "Sitrel Version\tUnit_String\tNot Found"),
      Software(0, "Discora Version\tUnit_String\t6.1.2"),
      Software(1,
               "Vek Strata Version\tUnit_String\t10.6.8 (10K549) -- Server\tUnit_String"
               "\t10.6.8\tUnit_String\t10K549\tUnit_String\tserver"),
  };
  AddNoSuite(lines, 1);
  Append(lines, {
                    Software(2,
                             "Vek Strata Version\tUnit_String\t10.7.4 (11E53)\tUnit_String"
                             "\t10.7.4\tUnit_String\t11E53\tUnit_String\tnon-server"),
                    Software(2, "Brumble Version\tUnit_String\t06"),
                    Software(2, "Snapra Version\tUnit_String\t6.0"),
                    Software(2, "Reelix Version\tUnit_String"),
                    Software(2, "Tunevat Version\tUnit_String\tNot Found"),
                    Software(2, "Sitrel Version\tUnit_String\tNot Found"),
                    Software(2, "Discora Version\tUnit_String\tNot Found"),
                    Software(3,
                             "Vek Strata Version\tUnit_String\t10.7.2 (11C74)\tUnit_String"
                             "\t10.7.2\tUnit_String\t11C74\tUnit_String\tnon-server"),
                });
  AddNoSuite(lines, 3);
  Append(lines, {Software(4,
                          "Vek Strata Version\tUnit_String\t10.8.5 (12F37)\tUnit_String"
                          "\t10.8.5\tUnit_String\t12F37\tUnit_String\tnon-server")});
  AddNoSuite(lines, 4);
  Append(lines, {Software(5,
                          "Vek Strata Version\tUnit_String\t10.7.1 (11B26)\tUnit_String"
                          "\t10.7.1\tUnit_String\t11B26\tUnit_String\tnon-server")});
  AddNoSuite(lines, 5);
  EXPECT_EQ(UnpaddedLines(LogText(records), "PROFILE\tSOFTWARE\t"), lines);
}

}  // namespace
