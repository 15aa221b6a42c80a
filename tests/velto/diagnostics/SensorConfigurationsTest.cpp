// The per-model expected sensor and fan tables: the groups the fixture
// machines carry, the run-time adjustments, the hooks, and that every entry
// names the key it was written with on every board of its group.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "HardwareDescriptionList.h"
#include "SensorChecks.h"
#include "ToolTestSupport.h"

namespace {

using Keys = std::vector<std::string>;

void SetBoard(const char *board) {
  std::snprintf(g->boardId, sizeof g->boardId, "%s", board);
  g->boardIdLength = u16(std::strlen(board));
}

// The list's keys on the board now set.
Keys KeysOf(const ModelCheckConfig &config) {
  Keys keys;
  for (u32 i = 0; i < config.expectedCount; ++i)
    keys.push_back(g->hwList[config.items[i].hwListId].key);
  return keys;
}

Keys BoardsOf(const ModelCheckConfig &config) {
  Keys boards;
  for (u32 i = 0; i < config.boardIdCount; ++i) boards.push_back(config.boardIds[i]);
  return boards;
}

// The record whose identifiers hold board, as the checks choose it; null
// when none does.
const ModelCheckConfig *ConfigOf(const ModelCheckConfig *table, const std::string &board) {
  for (u32 i = 0; i < kModelCheckConfigCount; ++i)
    for (u32 b = 0; b < table[i].boardIdCount; ++b)
      if (board == table[i].boardIds[b]) return &table[i];
  return nullptr;
}

// Key of every index as the hardware-description list's key table gives it,
// board-only keys included.
std::vector<std::string> LoadKeyTable() {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/velto/machine/HwListKeys.txt");
  std::vector<std::string> keys(kHwListEntryCount);
  std::regex row(R"re(^(\d+)-(\d+) \| (.*)$)re");
  std::regex item(R"re(\("([^"]*)"\)|"([^"]*)"|\(empty\))re");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.empty() || line[0] == '#' || !std::regex_match(line, m, row)) continue;
    u32 index = u32(std::stoul(m[1]));
    std::string rest = m[3];
    for (std::sregex_iterator it(rest.begin(), rest.end(), item), end; it != end; ++it, ++index)
      keys.at(index) = (*it)[1].matched ? (*it)[1] : (*it)[2];
  }
  return keys;
}

class SensorConfigurationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    g->processorCount = 1;
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Builds both tables and the hardware-description list of board.
  void Build(const char *board) {
    SetBoard(board);
    InitTeskStrings();
    sensors = BuildSensorConfigurations();
    fans = BuildFanConfigurations();
  }

  ModelCheckConfig *sensors = nullptr;
  ModelCheckConfig *fans = nullptr;
};

TEST_F(SensorConfigurationsTest, BothTablesHaveEightyEightGroupsAndAnEmptyLastRecord) {
  Build("Vek-94C1A0E37B25D6F8");
  EXPECT_EQ(sensors, g->sensorConfigs);
  EXPECT_EQ(fans, g->fanConfigs);
  for (const ModelCheckConfig *table : {sensors, fans}) {
    const ModelCheckConfig &last = table[88];
    EXPECT_EQ(last.boardIdCount, 0);
    EXPECT_EQ(last.expectedCount, 0);
    EXPECT_EQ(last.optionalHook, nullptr);
    EXPECT_EQ(last.skipHook, nullptr);
  }
}

// The groups the fixture machines rely on.
TEST_F(SensorConfigurationsTest, TheFixtureGroupsExpectTheirSensorsAndFans) {
  struct Row {
    const char *name;
    Keys boards;
    Keys sensors;
    Keys fans;
    OptionalHook optionalHook;
  } const rows[] = {
      {"portable",
       {"Vek-94C1A0E37B25D6F8", "Vek-380789BE"},
       {"TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P", "TH0O", "mDTS0", "IC0R", "ID0R",
        "B0AC", "VC0C", "VD0R", "PC0C", "PDTR", "ALV0", "MO_X", "MSLD"},
       {"Left side", "Right side"},
       nullptr},
      {"desktop",
       {"Vek-2B7D4F61A08C3E95", "Vek-6B2E0F7A19C4D853"},
       {"TC0P", "TG0D", "TH0P", "TL0P", "TA0P", "TO0P", "PC0R", "IC0R", "VC0C", "ALSL"},
       {"ODD", "HDD", "CPU"},
       nullptr},
      {"workstation",
       {"Vek-E51C9A3D7F0B2468"},
       {"TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH", "TCAD", "TCBH",
        "TCBD", "TM0P", "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TMAP", "TN0H", "TN0C",
        "TN0P", "TH1P", "TH2P", "TH3P", "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C",
        "IN0C", "VCAC", "VCBC", "VN0C", "VD0R", "ID0R", "PC1C", "PC2C", "IO0R"},
       {"CPU_MEM", "IO", "EXHAUST", "PS"},
       Q22_CheckForOptionalSensors},
  };
  for (const Row &r : rows) {
    for (const std::string &board : r.boards) {
      SCOPED_TRACE(std::string(r.name) + " " + board);
      Build(board.c_str());
      const ModelCheckConfig *sensor = ConfigOf(sensors, board);
      const ModelCheckConfig *fan = ConfigOf(fans, board);
      ASSERT_NE(sensor, nullptr);
      ASSERT_NE(fan, nullptr);
      EXPECT_EQ(BoardsOf(*sensor), r.boards);
      EXPECT_EQ(BoardsOf(*fan), r.boards);
      EXPECT_EQ(KeysOf(*sensor), r.sensors);
      EXPECT_EQ(KeysOf(*fan), r.fans);
      EXPECT_EQ(sensor->optionalHook, r.optionalHook);
      EXPECT_EQ(sensor->skipHook, nullptr);
      EXPECT_EQ(fan->optionalHook, nullptr);
      EXPECT_EQ(fan->skipHook, nullptr);
    }
  }
}

TEST_F(SensorConfigurationsTest, ABoardInNoGroupHasNoConfiguration) {
  Build("Vek-0123ABCD");
  EXPECT_EQ(ConfigOf(sensors, "Vek-0123ABCD"), nullptr);
  EXPECT_EQ(ConfigOf(fans, "Vek-0123ABCD"), nullptr);
}

// The five workstation boards expect the second processor's sensors and fan
// only when it is there.
TEST_F(SensorConfigurationsTest, TheWorkstationGroupAddsTheSecondProcessor) {
  const Keys boards = {"Vek-F0A2C4E6", "Vek-9B1D3F5A", "Vek-E5A7C9B1", "Vek-3C5E7A9B1D2F4A6C",
                       "Vek-171B2F3A9F889EEA"};
  const Keys second = {"TM5P", "TM6P", "TM7P", "TM8P", "TCBC", "TCBD",
                       "TCBH", "ICBB", "ICBC", "IMBS", "VCBC", "VCBB"};
  const Keys oneFans = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA"};
  const Keys twoFans = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA", "BOOSTB"};
  struct Row {
    u32 processors;
    u16 sensorCount;
    const Keys &fans;
  } const rows[] = {{1, 62, oneFans}, {2, 74, twoFans}, {4, 74, twoFans}};
  for (const Row &r : rows) {
    for (const std::string &board : boards) {
      SCOPED_TRACE(board + " with " + std::to_string(r.processors));
      g->processorCount = r.processors;
      Build(board.c_str());
      const ModelCheckConfig *sensor = ConfigOf(sensors, board);
      const ModelCheckConfig *fan = ConfigOf(fans, board);
      ASSERT_NE(sensor, nullptr);
      ASSERT_NE(fan, nullptr);
      EXPECT_EQ(BoardsOf(*sensor), boards);
      EXPECT_EQ(sensor->expectedCount, r.sensorCount);
      EXPECT_EQ(KeysOf(*fan), r.fans);
      EXPECT_EQ(sensor->skipHook, wq8_SkipSensors);
      EXPECT_EQ(sensor->optionalHook, wq8_CheckForOptionalSensors);
      Keys keys = KeysOf(*sensor);
      for (const std::string &key : second) {
        bool expected = r.processors > 1;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), expected ? 1 : 0) << key;
      }
      if (r.processors > 1) {
        EXPECT_EQ(Keys(keys.begin() + 62, keys.end()), second);
      }
      // Room for the DIMM temperatures of both processors after all of them.
      EXPECT_GE(sensor->itemCapacity, 74 + 8);
    }
  }
}

TEST_F(SensorConfigurationsTest, OnlyTheOneIntegratedGpuDropsTheDiscreteSensors) {
  const char kBoard[] = "Vek-EA8C1F51";
  const Keys discrete = {"VG0R", "TG0D", "TG0H", "IG0R"};
  struct Row {
    const char *name;
    u32 gpuCount;
    const char *firstChip;
    u16 expected;
  } const rows[] = {
      {"the integrated GPU alone", 1, "MCP7A GeForce", 17},
      {"a second GPU beside it", 2, "MCP7A GeForce", 21},
      {"no GPU record", 0, "MCP7A GeForce", 21},
      {"another chip", 1, "MCP79 GeForce", 21},
      {"a longer chip code", 1, "MCP7A GeForce 9400", 21},
      {"a shorter chip code", 1, "MCP7A", 21},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    g->gpuCount = r.gpuCount;
    std::snprintf(g->gpus[0].chipCode, sizeof g->gpus[0].chipCode, "%s", r.firstChip);
    std::snprintf(g->gpus[1].chipCode, sizeof g->gpus[1].chipCode, "%s", "G96");
    Build(kBoard);
    const ModelCheckConfig *sensor = ConfigOf(sensors, kBoard);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->expectedCount, r.expected);
    EXPECT_EQ(sensor->itemCapacity, 21);
    Keys keys = KeysOf(*sensor);
    for (const std::string &key : discrete)
      EXPECT_EQ(std::count(keys.begin(), keys.end(), key), r.expected == 21 ? 1 : 0) << key;
    if (r.expected == 21) {
      EXPECT_EQ(Keys(keys.end() - 4, keys.end()), discrete);
    }
  }
}

// Each hook on its configuration, with the room its optional entries need.
TEST_F(SensorConfigurationsTest, HooksStandOnTheirConfigurations) {
  struct Row {
    const char *board;
    u16 boardCount;
    SkipHook skipHook;
    OptionalHook optionalHook;
    u16 room;  // beyond the entries
  } const rows[] = {
      {"Vek-7D9F1B3E", 1, wq4_SkipSensors, nullptr, 0},
      {"Vek-C93A71F5", 1, wq7_SkipSensors, nullptr, 0},
      {"Vek-B1D3F5A7", 1, wq33_SkipSensors, nullptr, 0},
      {"Vek-5E6F7081A2B3C4D5", 1, wq91g_SkipSensors, nullptr, 0},
      {"Vek-306A0799", 1, Zv3_SkipSensors, nullptr, 0},
      {"Vek-D142880E", 1, TCXr_SkipSensors, nullptr, 0},
      {"Vek-3F1A8C52", 2, P80T_SkipSensors, nullptr, 0},
      {"Vek-4496E0ED7AFCEAA8", 2, nullptr, Q47_CheckForOptionalSensors, 8},
      {"Vek-E51C9A3D7F0B2468", 1, nullptr, Q22_CheckForOptionalSensors, 8},
      {"Vek-4D6B8F03", 2, nullptr, wq66_CheckForOptionalSensors, 9},
      {"Vek-A84BBA07931DB925", 1, nullptr, Zv5_CheckForOptionalSensors, 5},
      {"Vek-F7721CBA8D73A3CE", 1, nullptr, Zv9_CheckForOptionalSensors, 4},
      {"Vek-DC6EBD718B8C764D", 1, nullptr, P18_CheckForOptionalSensors, 4},
      {"Vek-8427ABEEC12975FD", 1, nullptr, P18_CheckForOptionalSensors, 4},
      {"Vek-1C0ACB3D", 1, nullptr, P19_CheckForOptionalSensors, 4},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.board);
    Build(r.board);
    const ModelCheckConfig *sensor = ConfigOf(sensors, r.board);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->boardIdCount, r.boardCount);
    EXPECT_EQ(sensor->skipHook, r.skipHook);
    EXPECT_EQ(sensor->optionalHook, r.optionalHook);
    EXPECT_EQ(sensor->itemCapacity, sensor->expectedCount + r.room);
  }
}

// After the list is built on each board of a group, every entry of both
// tables holds the key it was written with.
TEST_F(SensorConfigurationsTest, EveryEntryNamesItsKeyOnEveryBoardOfItsGroup) {
  const std::vector<std::string> keyTable = LoadKeyTable();
  g->processorCount = 2;
  Build("");
  std::vector<std::pair<std::string, u32>> boards;  // board, record
  for (u32 i = 0; i < 88; ++i)
    for (u32 b = 0; b < sensors[i].boardIdCount; ++b) boards.push_back({sensors[i].boardIds[b], i});
  for (const auto &[board, record] : boards) {
    SCOPED_TRACE(board);
    Build(board.c_str());
    for (const ModelCheckConfig *table : {sensors, fans}) {
      const ModelCheckConfig &config = table[record];
      for (u32 i = 0; i < config.expectedCount; ++i) {
        i32 id = config.items[i].hwListId;
        ASSERT_GE(id, 0);
        ASSERT_LT(u32(id), kHwListEntryCount);
        EXPECT_FALSE(keyTable[id].empty()) << id;
        EXPECT_EQ(g->hwList[id].key, keyTable[id]) << "entry " << i;
      }
    }
  }
}

}  // namespace
