// The per-model expected sensor and fan tables: their groups and figures,
// the groups the fixture machines carry, the run-time adjustments, the
// hooks, and that every entry names the key it was written with on every
// board of its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "HardwareDescriptionList.h"
#include "HwListKeyTable.h"
#include "SensorChecks.h"
#include "ToolTestSupport.h"

namespace {

using Keys = std::vector<std::string>;

// Writes the text and the length together so that the two agree. Build calls this before it fills
// the key list, because the list's keys depend on the board set here.
void SetBoard(const char *board) {
  std::snprintf(g->boardId, sizeof g->boardId, "%s", board);
  g->boardIdLength = u16(std::strlen(board));
}

// The list's keys on the board now set.
Keys KeysOf(const ModelCheckConfig &config) {
  // Resolves each entry through g->hwList, so the answer belongs to the board of the last Build.
  // TextsOf reads the same identifiers through the key table instead and does not change with the
  // board.
  Keys keys;
  for (u32 i = 0; i < config.expectedCount; ++i)
    keys.push_back(g->hwList[config.items[i].hwListId].key);
  return keys;
}

// Only the first boardIdCount slots are read. The order is kept, so comparing the result with a
// written list also checks the order of the identifiers.
Keys BoardsOf(const ModelCheckConfig &config) {
  Keys boards;
  for (u32 i = 0; i < config.boardIdCount; ++i) boards.push_back(config.boardIds[i]);
  return boards;
}

// The record whose identifiers hold board, as the checks choose it; null
// when none does.
const ModelCheckConfig *ConfigOf(const ModelCheckConfig *table, const std::string &board) {
  // The first record with the identifier wins, and the whole string must match, so a shorter
  // identifier never matches a longer one that begins with it. A record with boardIdCount 0 cannot
  // match.
  for (u32 i = 0; i < kModelCheckConfigCount; ++i)
    for (u32 b = 0; b < table[i].boardIdCount; ++b)
      if (board == table[i].boardIds[b]) return &table[i];
  return nullptr;
}

// Board identifiers the fixture machines carry.
std::set<std::string> FixtureBoards() {
  std::set<std::string> boards;
  // The files are searched as plain text, not parsed as JSON, so a "boardId" at any depth is
  // found. Spaces may follow the colon but not precede it.
  std::regex board(R"re("boardId": *"([^"]*)")re");
  for (const auto &entry :
       std::filesystem::directory_iterator(std::string(VEK_SOURCE_DIR) + "/machines")) {
    // An entry without a machine.json gives a stream that fails to open and so an empty text,
    // which adds no board and raises no error.
    std::ifstream in(entry.path() / "machine.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), board), end; it != end; ++it)
      boards.insert((*it)[1]);
  }
  return boards;
}

// Gives each test a fresh tool state and, after Build, the sensor and fan tables. A test sets
// whatever shapes the tables, such as the processor count or the GPU records, before it calls
// Build.
class SensorConfigurationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
    // One processor is the default. A test that wants the second processor's entries raises this
    // before Build, because the tables are shaped while they are built.
    g->processorCount = 1;
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // Builds both tables and the hardware-description list of board.
  void Build(const char *board) {
    SetBoard(board);
    // A board's list holds only what its own build wrote.
    std::memset(g->hwList, 0, sizeof g->hwList);
    // Fills g->hwList for the board set above. Many tests call Build several times on one state,
    // so without the clearing just before, a key left by an earlier board could pass for one of
    // this board's.
    InitTeskStrings();
    sensors = BuildSensorConfigurations();
    fans = BuildFanConfigurations();
  }

  // The entries' keys as the key table names them, whatever the board.
  Keys TextsOf(const ModelCheckConfig &config) const {
    // Because the key table does not depend on the board, all 88 groups can be read after a single
    // Build(""), which is how the tests that count and compare whole lists work.
    Keys keys;
    for (u32 i = 0; i < config.expectedCount; ++i)
      keys.push_back(keyTable[config.items[i].hwListId].key);
    return keys;
  }

  // Loaded when the test object is constructed, before SetUp runs. It is indexed by hwListId, as
  // g->hwList is.
  const std::vector<testing_support::ExpectedKey> keyTable = testing_support::LoadKeyTable();
  // Null until Build runs. Afterwards both pointers refer to arrays inside g, so the fixture does
  // not own them and they must not be used after TearDown.
  ModelCheckConfig *sensors = nullptr;
  ModelCheckConfig *fans = nullptr;
};

TEST_F(SensorConfigurationsTest, BothTablesHaveEightyEightGroupsAndAnEmptyLastRecord) {
  Build("Vek-94C1A0E37B25D6F8");
  EXPECT_EQ(sensors, g->sensorConfigs);
  EXPECT_EQ(fans, g->fanConfigs);
  for (const ModelCheckConfig *table : {sensors, fans}) {
    // The groups stand at 0 to 87, so index 88 is the record just after them. With no identifiers
    // and no entries it can neither match a board nor expect a key.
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
        "IB0R", "VC0C", "VD0R", "PC0C", "PDTR", "ALV0", "MO_X", "MSLD"},
       {"Left side", "Right side"},
       nullptr},
      {"desktop",
       {"Vek-2B7D4F61A08C3E95", "Vek-6B2E0F7A19C4D853"},
       {"TC0P", "TG0D", "TH0P", "TL0P", "TA0P", "TO0P", "PC0R", "IC0R", "VC0C", "ALSL"},
       {"ODD", "HDD", "CPU"},
       nullptr},
      {"workstation",
       {"Vek-2A2BED27A584D21B"},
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
      // Each board of the group gets its own build, because KeysOf reads the key list of the board
      // last built. Two boards of one group must still give the same keys.
      Build(board.c_str());
      const ModelCheckConfig *sensor = ConfigOf(sensors, board);
      const ModelCheckConfig *fan = ConfigOf(fans, board);
      // These assertions end the test before a null record is dereferenced below; the remaining
      // rows are then not run.
      ASSERT_NE(sensor, nullptr);
      ASSERT_NE(fan, nullptr);
      EXPECT_EQ(BoardsOf(*sensor), r.boards);
      EXPECT_EQ(BoardsOf(*fan), r.boards);
      // Vectors compare length and order too, so the right keys in another order fail here.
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
  // A board outside every group still gets complete tables; only the lookup comes back empty.
  Build("Vek-0123ABCD");
  EXPECT_EQ(ConfigOf(sensors, "Vek-0123ABCD"), nullptr);
  EXPECT_EQ(ConfigOf(fans, "Vek-0123ABCD"), nullptr);
}

// The five workstation boards expect the second processor's sensors and fan
// only when it is there.
TEST_F(SensorConfigurationsTest, TheWorkstationGroupAddsTheSecondProcessor) {
  const Keys boards = {"Vek-F0A2C4E6", "Vek-9B1D3F5A", "Vek-E5A7C9B1", "Vek-3C5E7A9B1D2F4A6C",
                       "Vek-171B2F3A9F889EEA"};
  // The twelve keys in the order they are appended: 62 entries with one processor and 62 + 12 = 74
  // with more.
  const Keys second = {"TM5P", "TM6P", "TM7P", "TM8P", "TCBC", "TCBD",
                       "TCBH", "ICBB", "ICBC", "IMBS", "VCBC", "VCBB"};
  const Keys oneFans = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA"};
  const Keys twoFans = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA", "BOOSTB"};
  struct Row {
    u32 processors;
    u16 sensorCount;
    const Keys &fans;
  } const rows[] = {{1, 62, oneFans}, {2, 74, twoFans}, {4, 74, twoFans}};
  // The row with four processors expects the same 74 sensors and six fans as the row with two. The
  // extra entries depend on there being more than one processor, not on how many.
  for (const Row &r : rows) {
    for (const std::string &board : boards) {
      SCOPED_TRACE(board + " with " + std::to_string(r.processors));
      // This must come before Build, which decides from it whether the second processor's entries
      // go in.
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
      // Each of these keys must appear exactly once with several processors and not at all with
      // one, so a key already in the base list would fail in either case.
      for (const std::string &key : second) {
        bool expected = r.processors > 1;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), expected ? 1 : 0) << key;
      }
      if (r.processors > 1) {
        // The base entries take indexes 0 to 61, so the added ones are 62 to 73. They must follow
        // the base list in order, not be mixed into it.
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
  // The four discrete keys go only when there is exactly one GPU record and its chip code equals
  // "MCP7A GeForce" in full. The last two rows show that neither a longer nor a shorter code
  // counts.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    g->gpuCount = r.gpuCount;
    std::snprintf(g->gpus[0].chipCode, sizeof g->gpus[0].chipCode, "%s", r.firstChip);
    // Written in every row, but it lies within gpuCount only in the row with two GPUs.
    std::snprintf(g->gpus[1].chipCode, sizeof g->gpus[1].chipCode, "%s", "G96");
    Build(kBoard);
    const ModelCheckConfig *sensor = ConfigOf(sensors, kBoard);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->expectedCount, r.expected);
    // The capacity stays at 21 when only 17 entries are expected, so dropping the sensors lowers
    // the count and not the space set aside.
    EXPECT_EQ(sensor->itemCapacity, 21);
    Keys keys = KeysOf(*sensor);
    for (const std::string &key : discrete)
      EXPECT_EQ(std::count(keys.begin(), keys.end(), key), r.expected == 21 ? 1 : 0) << key;
    if (r.expected == 21) {
      // The discrete keys close the list, so leaving them out gives 21 - 4 = 17 entries without
      // moving the others.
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
      {"Vek-2A2BED27A584D21B", 1, nullptr, Q22_CheckForOptionalSensors, 8},
      {"Vek-4D6B8F03", 2, nullptr, wq66_CheckForOptionalSensors, 9},
      {"Vek-A84BBA07931DB925", 1, nullptr, Zv5_CheckForOptionalSensors, 5},
      {"Vek-F7721CBA8D73A3CE", 1, nullptr, Zv9_CheckForOptionalSensors, 4},
      {"Vek-DC6EBD718B8C764D", 1, nullptr, P18_CheckForOptionalSensors, 4},
      {"Vek-8427ABEEC12975FD", 1, nullptr, P18_CheckForOptionalSensors, 4},
      {"Vek-1C0ACB3D", 1, nullptr, P19_CheckForOptionalSensors, 4},
  };
  // The configuration with both wq8 hooks is not among these rows; the workstation test above
  // covers it.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.board);
    Build(r.board);
    const ModelCheckConfig *sensor = ConfigOf(sensors, r.board);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->boardIdCount, r.boardCount);
    EXPECT_EQ(sensor->skipHook, r.skipHook);
    EXPECT_EQ(sensor->optionalHook, r.optionalHook);
    // The room equals the number of optional keys that AHooksKeysStayOutOfItsBaseList gives for
    // the hook: five for Zv5, nine for wq66, eight for Q22 and Q47, four for the rest. The skip
    // hooks have none. A hook that gains a key needs its room raised as well.
    EXPECT_EQ(sensor->itemCapacity, sensor->expectedCount + r.room);
  }
}

TEST_F(SensorConfigurationsTest, EightyEightGroupsHoldTheBoardIdentifiersEachOnce) {
  Build("");
  std::map<u32, u32> groupsBySize, boardsByLength;
  std::set<std::string> boards;
  u32 boardCount = 0;
  for (u32 i = 0; i < 88; ++i) {
    SCOPED_TRACE(i);
    ++groupsBySize[sensors[i].boardIdCount];
    // Index i means the same group in both tables. Later tests rely on this when they pair
    // sensors[i] with fans[i] or use one record number for both.
    EXPECT_EQ(BoardsOf(fans[i]), BoardsOf(sensors[i]));
    for (const std::string &board : BoardsOf(sensors[i])) {
      ++boardCount;
      ++boardsByLength[board.size()];
      // ConfigOf stops at the first match, so the second group holding an identifier would never
      // be chosen for it.
      EXPECT_TRUE(boards.insert(board).second) << board << " in a second group";
      EXPECT_EQ(board.rfind("Vek-", 0), 0u) << board;
      // The search starts after the four characters of "Vek-". The lengths 12 and 20 checked below
      // therefore mean 8 or 16 upper-case hexadecimal digits.
      EXPECT_EQ(board.find_first_not_of("0123456789ABCDEF", 4), std::string::npos) << board;
    }
  }
  // The three figures support each other: 74 + 12x2 + 3 + 5 = 106 identifiers in 74 + 12 + 1 + 1 =
  // 88 groups, and 64 + 42 = 106 by length. Adding a board changes more than one of them.
  EXPECT_EQ(boardCount, 106u);
  EXPECT_EQ(groupsBySize, (std::map<u32, u32>{{1, 74}, {2, 12}, {3, 1}, {5, 1}}));
  EXPECT_EQ(boardsByLength, (std::map<u32, u32>{{12, 64}, {20, 42}}));
}

TEST_F(SensorConfigurationsTest, EveryFixtureBoardButTheUnknownOneHasAGroup) {
  Build("");
  std::set<std::string> boards = FixtureBoards();
  // If the pattern found nothing, the set would be empty and the loop below would pass without
  // checking a board.
  EXPECT_TRUE(boards.count("Vek-94C1A0E37B25D6F8"));  // the scan finds them
  for (const std::string &board : boards) {
    SCOPED_TRACE(board);
    bool unknown = board == "Vek-0123ABCD";
    // Compares both ways: the unknown board must have no record, and every other fixture board
    // must have one.
    EXPECT_EQ(ConfigOf(sensors, board) == nullptr, unknown);
    EXPECT_EQ(ConfigOf(fans, board) == nullptr, unknown);
  }
}

TEST_F(SensorConfigurationsTest, EveryRecordStartsUnmatchedWithItsOwnCopy) {
  Build("");
  for (const ModelCheckConfig *table : {sensors, fans}) {
    // Each table's entries come from one array of its own, and the loop below walks that array in
    // record order.
    const ExpectedItem *first = table == sensors ? g->sensorConfigItems : g->fanConfigItems;
    const ExpectedItem *end =
        first + (table == sensors ? kSensorConfigItemCapacity : kFanConfigItemCapacity);
    const ExpectedItem *next = first;
    for (u32 i = 0; i < 88; ++i) {
      const ModelCheckConfig &config = table[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(config.matched, 0);
      EXPECT_EQ(config.classId, table == sensors ? 59 : 96);
      EXPECT_EQ(config.propertyId, 65);
      EXPECT_GE(config.itemCapacity, config.expectedCount);
      // The copies follow one another without overlap.
      EXPECT_GE(config.items, next);
      // Moves on by the capacity, not the count, so the room kept for a hook's entries belongs to
      // the record too. With 17 of 21 places used, the next record may start at place 21 at the
      // earliest. Gaps are allowed.
      next = config.items + config.itemCapacity;
      // The end pointer is one past the last item, so a copy that fills the array exactly is
      // allowed.
      EXPECT_LE(next, end);
      for (u32 k = 0; k < config.expectedCount; ++k) EXPECT_EQ(config.items[k].found, 0);
      if (table == fans) {
        EXPECT_EQ(config.skipHook, nullptr);
        EXPECT_EQ(config.optionalHook, nullptr);
      }
    }
  }
}

TEST_F(SensorConfigurationsTest, ABuildUndoesWhatTheLastCheckChanged) {
  Build("");
  const Keys before = TextsOf(sensors[0]);
  const u16 count = sensors[0].expectedCount;
  sensors[0].matched = 1;
  sensors[0].items[0].found = 1;
  sensors[0].items[0].hwListId = 0;
  sensors[0].expectedCount = 1;
  fans[0].matched = 1;
  fans[0].items[0].found = 1;
  // Calls the two builders directly, without Build, so the state and the key list stay as they
  // were and the builders alone must put the records right.
  BuildSensorConfigurations();
  BuildFanConfigurations();
  EXPECT_EQ(sensors[0].matched, 0);
  EXPECT_EQ(sensors[0].expectedCount, count);
  EXPECT_EQ(sensors[0].items[0].found, 0);
  // TextsOf reads as many entries as expectedCount says, so this holds only when the count and the
  // overwritten hwListId have both been restored.
  EXPECT_EQ(TextsOf(sensors[0]), before);
  EXPECT_EQ(fans[0].matched, 0);
  EXPECT_EQ(fans[0].items[0].found, 0);
}

// The sensor lists as they are written, the second processor's entries in.
TEST_F(SensorConfigurationsTest, TheSensorListsMeetTheirFigures) {
  // With two processors the workstation group has its full 74 entries, so the totals below include
  // the keys that only a second processor brings in.
  g->processorCount = 2;
  Build("");
  std::map<char, std::set<std::string>> byLetter;
  std::set<std::string> others;
  std::map<std::string, u32> configurations;  // key, configurations that list it
  u32 nine = 0;
  for (u32 i = 0; i < 88; ++i) {
    SCOPED_TRACE(i);
    Keys keys = TextsOf(sensors[i]);
    std::set<std::string> once(keys.begin(), keys.end());
    EXPECT_EQ(once.size(), keys.size()) << "a key listed twice";
    EXPECT_GE(keys.size(), 9u);
    // Allows exactly 74 or at most 62. A list of 63 to 73 is compared with 62 and fails, and one
    // of 75 or more fails as well.
    EXPECT_LE(keys.size(), keys.size() == 74 ? 74u : 62u);
    if (keys.size() == 9) ++nine;
    for (const std::string &key : keys) {
      ++configurations[key];
      EXPECT_NE(key[1], 'Z') << key;
      // Keys starting with T, I, V or P are counted by letter. The rest are collected and compared
      // by name below.
      if (std::string("TIVP").find(key[0]) != std::string::npos)
        byLetter[key[0]].insert(key);
      else
        others.insert(key);
    }
  }
  EXPECT_EQ(nine, 1u);
  EXPECT_EQ(byLetter['T'].size(), 117u);
  EXPECT_EQ(byLetter['I'].size(), 83u);
  EXPECT_EQ(byLetter['V'].size(), 63u);
  EXPECT_EQ(byLetter['P'].size(), 14u);
  // The special and other keys.
  EXPECT_EQ(others, (std::set<std::string>{"ALSL", "ALV0", "MO_X", "MSLD", "MSC0", "MSC1", "MSC2",
                                           "MSC3", "mDTS0"}));
  // The six commonest; every other key is in fewer configurations.
  const std::map<std::string, u32> commonest = {{"VC0C", 80}, {"TC0P", 68}, {"IC0C", 66},
                                                {"ID0R", 62}, {"TC0D", 58}, {"ALSL", 53}};
  for (const auto &[key, count] : configurations) {
    auto it = commonest.find(key);
    if (it != commonest.end()) {
      EXPECT_EQ(count, it->second) << key;
    } else {
      // 53 is the count of "ALSL", the lowest of the six, so another key that only draws level
      // with it fails.
      EXPECT_LT(count, 53u) << key;
    }
  }
}

TEST_F(SensorConfigurationsTest, ThirteenListsServeTwentyEightConfigurations) {
  Build("");
  std::map<Keys, u32> uses;
  // The whole ordered list is the map's key, so two configurations share a list only when the same
  // keys stand in the same order.
  for (u32 i = 0; i < 88; ++i) ++uses[TextsOf(sensors[i])];
  u32 shared = 0, sharing = 0;
  for (const auto &[keys, count] : uses)
    if (count > 1) {
      ++shared;
      sharing += count;
    }
  // The other 88 - 28 = 60 configurations each have a list of their own, which makes 60 + 13 = 73
  // different lists.
  EXPECT_EQ(shared, 13u);
  EXPECT_EQ(sharing, 28u);
}

TEST_F(SensorConfigurationsTest, TheFanListsMeetTheirFigures) {
  // Needed for "BOOSTB" and for the one list of six fans; with one processor that group has five.
  g->processorCount = 2;
  Build("");
  std::map<u32, u32> bySize;
  std::set<std::string> words;
  std::map<std::string, std::set<i32>> ids;
  for (u32 i = 0; i < 88; ++i) {
    Keys keys = TextsOf(fans[i]);
    ++bySize[keys.size()];
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << i;
    for (u32 k = 0; k < keys.size(); ++k) {
      words.insert(keys[k]);
      ids[keys[k]].insert(fans[i].items[k].hwListId);
    }
  }
  // The sizes account for every group: 43 + 21 + 21 + 2 + 1 = 88.
  EXPECT_EQ(bySize, (std::map<u32, u32>{{1, 43}, {2, 21}, {3, 21}, {4, 2}, {6, 1}}));
  // Case matters: "Right side" and "Right Side" are separate words here, as are "Exhaust" and
  // "EXHAUST".
  EXPECT_EQ(words, (std::set<std::string>{"Exhaust", "Left side", "Right side", "Right Side", "ODD",
                                          "HDD", "CPU", "Main", "Master", "EXHAUST", "PS",
                                          "CPU_MEM", "IO", "PCI", "INTAKE", "BOOSTA", "BOOSTB"}));
  // Each word is one entry of its own.
  std::set<i32> all;
  for (const auto &[word, idsOfWord] : ids) {
    // Every fan list that uses a word must refer to it by the same hwListId, so a second entry
    // with the same text fails.
    EXPECT_EQ(idsOfWord.size(), 1u) << word;
    all.insert(idsOfWord.begin(), idsOfWord.end());
  }
  EXPECT_EQ(all.size(), 17u);
}

// The rows the model data is known by.
TEST_F(SensorConfigurationsTest, TheTellingRowsStandInTheTables) {
  Build("");
  // Asks only whether the wanted keys are present, in any order and among others, where == below
  // asks for the exact list.
  auto has = [](const Keys &keys, const Keys &wanted) {
    for (const std::string &key : wanted)
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
    return true;
  };
  const Keys desktopFans = {"ODD", "HDD", "CPU"};
  const Keys riserFans = {"CPU_MEM", "IO", "EXHAUST", "PS"};
  const Keys portableKeys = {"ALSL", "MO_X", "MSLD", "TB0T", "TB1T", "TB2T"};
  u32 threeFans = 0, exhaustPortables = 0, sidePortables = 0, main = 0;
  // Keyed by the number of sensors, which tells the two groups with these fans apart: 39 for the
  // group with one identifier and 45 for the group with two.
  std::map<u32, std::pair<u16, OptionalHook>> riser;  // sensors: identifiers, hook
  for (u32 i = 0; i < 88; ++i) {
    SCOPED_TRACE(i);
    Keys keys = TextsOf(sensors[i]), fanKeys = TextsOf(fans[i]);
    if (fanKeys == desktopFans) {
      ++threeFans;
      // A desktop has no battery, no lid and no motion sensor.
      for (const std::string &key : keys) {
        EXPECT_NE(key[1], 'B') << key;
        EXPECT_TRUE(key != "MO_X" && key != "MSLD") << key;
      }
    }
    if (fanKeys == riserFans)
      riser[keys.size()] = {sensors[i].boardIdCount, sensors[i].optionalHook};
    if (fanKeys == Keys{"Exhaust"} && has(keys, portableKeys)) ++exhaustPortables;
    if (fanKeys == Keys{"Left side", "Right side"} && has(keys, portableKeys)) ++sidePortables;
    // Only one configuration has nine sensors, as TheSensorListsMeetTheirFigures checks, so this
    // spells out the shortest list in full.
    if (keys.size() == 9) {
      EXPECT_EQ(keys,
                (Keys{"ALSL", "IC0R", "ID0R", "TC0D", "TC0P", "TO0P", "VC0C", "VC0R", "VD0R"}));
      EXPECT_EQ(fanKeys, desktopFans);
    }
    if (keys.size() == 47 && fanKeys == Keys{"Main"} && has(keys, {"TA0p", "TCXr", "TG0d"})) ++main;
  }
  // TheFanListsMeetTheirFigures counts 21 groups with three fans, so every one of them has exactly
  // this list.
  EXPECT_EQ(threeFans, 21u);
  EXPECT_GT(exhaustPortables, 0u);
  EXPECT_GT(sidePortables, 0u);
  EXPECT_EQ(main, 1u);
  EXPECT_EQ(riser.size(), 2u);
  // The casts give make_pair the map's value type so that the two pairs can be compared. A missing
  // length would read as a zero count and a null hook, and fail.
  EXPECT_EQ(riser[39], std::make_pair(u16(1), OptionalHook(Q22_CheckForOptionalSensors)));
  EXPECT_EQ(riser[45], std::make_pair(u16(2), OptionalHook(Q47_CheckForOptionalSensors)));

  // The five-identifier group's slot, processor, riser and memory keys.
  const ModelCheckConfig *workstation = ConfigOf(sensors, "Vek-F0A2C4E6");
  ASSERT_NE(workstation, nullptr);
  EXPECT_TRUE(has(TextsOf(*workstation),
                  {"Ie1S", "Ie2S", "Ie3S", "Ie4S", "IeAS", "IeBS", "Ve1S", "Ve2S", "Ve3S", "Ve4S",
                   "VeAS", "VeBS", "TCAD", "ICAC", "VCAC", "TM0S", "TM0P", "IMAS", "VMAS"}));
}

// The entries each hook appends or accounts for are never in the base list
// of its own configuration.
TEST_F(SensorConfigurationsTest, AHooksKeysStayOutOfItsBaseList) {
  // Puts the second processor's entries in, so the workstation hooks are checked against the
  // longest form of their list.
  g->processorCount = 2;
  Build("");
  const Keys drives = {"TH0O", "TH0o", "IH1R", "TH1R"};
  const Keys risers = {"TM0S", "TM8S", "TM1S", "TM9S", "TM2S", "TMAS", "TM3S", "TMBS"};
  const std::map<SkipHook, Keys> skipKeys = {
      {wq4_SkipSensors, {"TG0P"}},
      {wq7_SkipSensors, {"TG0P"}},
      {wq91g_SkipSensors, {"TC0C"}},
      {wq33_SkipSensors, {"TB3T"}},
      {Zv3_SkipSensors, {"IG2C", "IBLC", "IR1C", "IHSP", "IHSC", "ILDC", "IG3C"}},
      {TCXr_SkipSensors, {"TCXr"}},
      {P80T_SkipSensors, {"TC0D"}},
      {wq8_SkipSensors, {"Te1S", "Te2S", "Te3S", "Te4S", "Te5S"}},
  };
  const std::map<OptionalHook, Keys> optionalKeys = {
      {Zv5_CheckForOptionalSensors, {"TH0O", "TH0o", "IH1R", "TH1R", "VH1R"}},
      {Zv9_CheckForOptionalSensors, drives},
      {P18_CheckForOptionalSensors, drives},
      {P19_CheckForOptionalSensors, drives},
      {wq8_CheckForOptionalSensors,
       {"TMA1", "TMA2", "TMA3", "TMA4", "TMB1", "TMB2", "TMB3", "TMB4"}},
      {wq66_CheckForOptionalSensors,
       {"TG0D", "TG0H", "VG0R", "IG0R", "ID5R", "VD5R", "ID0R", "VD0R", "PDTR"}},
      {Q22_CheckForOptionalSensors, risers},
      {Q47_CheckForOptionalSensors, risers},
  };
  u32 skips = 0, optionals = 0;
  for (u32 i = 0; i < 88; ++i) {
    SCOPED_TRACE(i);
    Keys keys = TextsOf(sensors[i]);
    Keys hookKeys;
    if (sensors[i].skipHook) {
      ++skips;
      // Stops before at(), which throws for a hook the map does not hold. A new hook needs its
      // keys entered in the maps above.
      ASSERT_TRUE(skipKeys.count(sensors[i].skipHook));
      hookKeys = skipKeys.at(sensors[i].skipHook);
    }
    if (sensors[i].optionalHook) {
      ++optionals;
      ASSERT_TRUE(optionalKeys.count(sensors[i].optionalHook));
      const Keys &more = optionalKeys.at(sensors[i].optionalHook);
      // Added to the skip hook's keys, not put in their place, because the workstation group has
      // both kinds of hook.
      hookKeys.insert(hookKeys.end(), more.begin(), more.end());
    }
    for (const std::string &key : hookKeys)
      EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
  }
  EXPECT_EQ(skips, 8u);
  // Nine configurations but eight hooks in the map, because P18_CheckForOptionalSensors stands on
  // two configurations.
  EXPECT_EQ(optionals, 9u);
}

// After the list is built on each board of a group, every entry of both
// tables holds the key it was written with.
TEST_F(SensorConfigurationsTest, EveryEntryNamesItsKeyOnEveryBoardOfItsGroup) {
  g->processorCount = 2;
  Build("");
  // The boards are copied out first because each Build below rewrites the tables. The record
  // number stays good, as a group keeps its index from build to build.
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
        // The identifier is proved to be in range before it indexes g->hwList and the key table.
        // The sign is checked first, so the unsigned comparison that follows is meaningful.
        ASSERT_GE(id, 0);
        ASSERT_LT(u32(id), kHwListEntryCount);
        // Two empty keys would be equal. Build clears the list, so an entry this board's build did
        // not write reads as empty, and the comparison below catches it only because the table's
        // key is known not to be.
        EXPECT_FALSE(keyTable[id].key.empty()) << id;
        EXPECT_EQ(g->hwList[id].key, keyTable[id].key) << "entry " << i;
      }
    }
  }
}

}  // namespace
