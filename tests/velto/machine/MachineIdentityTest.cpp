// Machine identity on booted machines: the identifiers read from the host,
// the gateway's board override and the variant rules. The probed device tree
// is empty, so the hardware facts are the ones each case sets in g.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "IdentityVariants.h"
#include "MachineIdentity.h"
#include "ModelRules.h"
#include "ModelTables.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// A board without any identity rule, which the first test confirms. It serves as the board that
// stays and as the gateway's override.
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";
// Not the workstation model, so in the rule tests the board alone selects the rule.
constexpr char kPlainModel[] = "Kova9,1";

// A brand text with '-' at position 20 and '7' at 23, and one with '5' at 19.
constexpr char kBrand26[] = "Vek(R) Core(TM) CPU -2670QM";
constexpr char kBrand28[] = "Vek(R) Core(TM) CPU5-2820QM";
// kBrand26 cut before position 23: what lies after the end is no brand text.
constexpr char kBrand26Cut[] =
    "Vek(R) Core(TM) CPU -2\0"
    "70QM";

// The values a case puts in place of probed hardware. The defaults stand for a machine about which
// nothing is known. Cases name the fields they set, and C++ wants those names in the order of
// declaration, so moving a field here breaks the cases that use it.
struct Facts {
  u32 mhz = 0;
  const char *chip = "";
  const char *vram = "";
  const char *l3 = "";
  const char *brand = "";
  u32 brandBytes = 0;  // bytes of brand to copy; 0: its text and terminator
  u8 bluetooth = 0, thunderbolt = 0, edu = 0;
  const char *mlbSerial = "";
  const char *configCode = "";
  // Not a field of g: Identify hands it to Boot, which writes it into the fixture as the server
  // personality.
  bool server = false;
  u16 cores = 0;
  const char *serial = "";
};

// Kept means the board stays and no name is set. Swapped means the board becomes the variant's
// sibling. Named means the board stays and the service plan name of the variant is set.
enum Outcome { kKept, kSwapped, kNamed };

// Cases go through Boot, SetFacts and SetVekModel in this order, and ExpectIdentity then checks
// the four results in g. The rule tests run whole tables of such cases through RunRuleCases.
class MachineIdentityTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots a machine with an empty device tree and a fresh state record.
  static void Boot(const char *model, const char *board, bool server = false,
                   const Json &environment = Json::object()) {
    Json fixture = testing_support::MinimalMachineFixture();
    fixture["model"] = model;
    fixture["boardId"] = board;
    fixture["devices"] = Json::array();
    // Set only when a test passes values, so that otherwise the environment of the minimal fixture
    // stays as it is.
    if (!environment.empty()) fixture["environment"] = environment;
    if (server) fixture["systemConfig"] = {{"1", {{"personality", "server"}}}};
    testing_support::TestMachineOptions options;
    options.withBundle = false;
    testing_support::BootTestMachine(fixture, options);
    testing_support::NewToolState();
    // The probe needs a device list to fill. With no devices in the fixture it adds no hardware
    // facts that could overwrite or mix with those of the case.
    g->deviceList = gCoreFunction->CreateDeviceList();
    // A failed assertion here leaves Boot but not the calling test, which then goes on with a
    // machine that is only partly set up.
    ASSERT_EQ(gCoreFunction->ProbeHardware(0, g->deviceList), 0);
  }

  static void SetFacts(const Facts &f) {
    g->maxSpeedMHz = f.mhz;
    // The texts are copied without a bound, so a case must keep them within their fields.
    std::strcpy(g->gpus[0].chipCode, f.chip);
    std::strcpy(g->gpus[0].vramText, f.vram);
    std::strcpy(g->processors[0].l3Cache, f.l3);
    // A case may give a byte count to copy past a zero inside the text; strlen would stop there.
    // Without a count the text and its terminator are copied.
    std::memcpy(g->processorBrandString, f.brand,
                f.brandBytes ? f.brandBytes : std::strlen(f.brand) + 1);
    g->hasBluetooth = f.bluetooth;
    g->hasThunderbolt = f.thunderbolt;
    g->thunderboltIsEdu = f.edu;
    std::strcpy(g->logicBoardSerial, f.mlbSerial);
    std::strcpy(g->logicBoardConfigCode, f.configCode);
    g->coresPerProcessor = f.cores;
    std::strcpy(g->systemSerialNumber, f.serial);
  }

  // Boots the board with these facts and identifies the machine.
  static void Identify(const char *model, const char *board, const Facts &f) {
    // Boot makes a new state record, so facts set before it would be lost, and SetVekModel reads
    // them, so it comes last.
    Boot(model, board, f.server);
    SetFacts(f);
    SetVekModel();
  }

  static void ExpectIdentity(const char *board, const char *original, const char *override,
                             const std::string &name) {
    EXPECT_STREQ(g->boardId, board) << name;
    // The length has to follow the board text. A swap can change it, for example to 20 characters,
    // and later comparisons use it.
    EXPECT_EQ(g->boardIdLength, std::strlen(board)) << name;
    // This is the board the host reported, which must outlast a swap or an override.
    EXPECT_STREQ(g->originalBoardId, original) << name;
    EXPECT_STREQ(g->servicePlanNameOverride, override) << name;
  }

  struct RuleCase {
    const char *name;
    // Supplies the board to boot with as well as the expected sibling or name, so the cases need
    // not repeat values from the model tables.
    const IdentityVariant *variant;  // the rule expected to decide
    Facts facts;
    Outcome outcome;
  };

  // Each case's board is its variant's; the outcome names what it becomes.
  template <size_t N>
  static void RunRuleCases(const RuleCase (&cases)[N]) {
    for (const RuleCase &c : cases) {
      const IdentityVariant &v = *c.variant;
      // The board expected in originalBoardId is the variant's own for all three outcomes. A name
      // is expected for kNamed alone, so a rule that both swaps and names fails.
      Identify(kPlainModel, v.board, c.facts);
      ExpectIdentity(c.outcome == kSwapped ? v.sibling : v.board, v.board,
                     c.outcome == kNamed ? v.servicePlanName : "", c.name);
    }
  }
};

// A rule on a board missing from the override list might never be reached. This test ties the two
// tables together, so that a rule added to one without the other shows up.
TEST_F(MachineIdentityTest, EveryBoardARuleReadsIsAnOverrideBoard) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  auto isOverrideBoard = [](const char *board) {
    // Text and length are set together, because the board comparison works with both.
    std::strcpy(g->boardId, board);
    g->boardIdLength = u16(std::strlen(board));
    return NeedBoardIDOverride();
  };
  for (const IdentityVariant *v : kAllIdentityVariants) {
    EXPECT_EQ(isOverrideBoard(v->board), 1) << v->board;
    // The two sides differ only if exactly one of the pointers is null, so a rule has either a
    // sibling or a name. RunRuleCases relies on this when it picks the expected value.
    EXPECT_NE(v->sibling == nullptr, v->servicePlanName == nullptr) << v->board;
  }
  for (u32 i = 0; i < kWorkstationBoards.count; ++i)
    EXPECT_EQ(isOverrideBoard(kWorkstationBoards.boards[i]), 1) << kWorkstationBoards.boards[i];
  // A set counts a board once even if the list names it twice, so a duplicate entry cannot hide a
  // missing board.
  std::set<std::string> distinct(kBoardIdOverrideBoards.boards,
                                 kBoardIdOverrideBoards.boards + kBoardIdOverrideBoards.count);
  EXPECT_EQ(distinct.size(), 21u);
  // The counter-check: a test that answered 1 for any board would pass all the lines above.
  EXPECT_EQ(isOverrideBoard(kDesktopBoard), 0);
}

// A case that is not one expects the name to stay empty and the board to stay as well. Speeds need
// not be round: 1409 still counts as 1.40 GHz for P62. At 2.60 and 2.80 GHz the P71e speed alone
// is not enough, and the brand text has to fit that speed. The cache size is given in bytes,
// 6291456 being 6 times 1024 times 1024.
TEST_F(MachineIdentityTest, NameRulesSetTheServicePlanNameOfTheirVariant) {
  Facts cutBrand;
  cutBrand.mhz = 2600;
  cutBrand.brand = kBrand26Cut;
  // Copies the bytes behind the terminator too. The 7 then really stands at position 23 of the
  // field, and only a check that stops at the end of the text, at position 22, turns the brand
  // down.
  cutBrand.brandBytes = sizeof kBrand26Cut;
  const RuleCase cases[] = {
      {"Zv6e at 2.40 GHz", &kZv6eNameVariant, {.mhz = 2400}, kNamed},
      {"Zv6e at 2.50 GHz is not one", &kZv6eNameVariant, {.mhz = 2500}, kKept},
      {"Zv6e at 2.909 GHz is not one", &kZv6eNameVariant, {.mhz = 2909}, kKept},
      {"Zv3e at 2.80 GHz", &kZv3eNameVariant, {.mhz = 2800}, kNamed},
      {"Zv3e at 2.70 GHz with 6 MB cache",
       &kZv3eNameVariant,
       {.mhz = 2700, .l3 = "6291456"},
       kNamed},
      {"P62 at 1.40 GHz", &kP62NameVariant, {.mhz = 1409}, kNamed},
      {"P62 at 1.60 GHz is not one", &kP62NameVariant, {.mhz = 1600}, kKept},
      {"P71e at 3.00 GHz", &kP71eNameVariant, {.mhz = 3000}, kNamed},
      {"P71e at 2.60 GHz by brand", &kP71eNameVariant, {.mhz = 2600, .brand = kBrand26}, kNamed},
      {"P71e at 2.80 GHz by brand", &kP71eNameVariant, {.mhz = 2800, .brand = kBrand28}, kNamed},
      {"P71e at 2.80 GHz, other brand", &kP71eNameVariant, {.mhz = 2800, .brand = kBrand26}, kKept},
      {"P71e at 2.60 GHz, no brand", &kP71eNameVariant, {.mhz = 2600}, kKept},
      {"P71e at 2.60 GHz, brand ends early", &kP71eNameVariant, cutBrand, kKept},
      {"P73e at 2.20 GHz", &kP73eNameVariant, {.mhz = 2200}, kNamed},
      {"P73e at 2.80 GHz", &kP73eNameVariant, {.mhz = 2800}, kNamed},
      {"second P73e at 2.50 GHz", &kP73eSecondNameVariant, {.mhz = 2500}, kNamed},
      {"second P73e at 2.00 GHz is not one", &kP73eSecondNameVariant, {.mhz = 2000}, kKept},
      {"P64 at 1.40 GHz", &kP64NameVariant, {.mhz = 1400}, kNamed},
      {"P64 at 1.50 GHz is not one", &kP64NameVariant, {.mhz = 1500}, kKept},
  };
  RunRuleCases(cases);
}

// For W27 the chip WHPRO keeps the board with 1024 of memory and swaps it with 512, and a chip the
// rule does not know keeps it. For the Bluetooth rule an education port counts like no port: with
// Bluetooth such a machine keeps its board, without Bluetooth it swaps. Only the full port keeps a
// board that has no Bluetooth.
TEST_F(MachineIdentityTest, SpeedGraphicsAndPortRulesKeepOrSwap) {
  // The 2400 in the graphics and Bluetooth cases just lets the rules run. At a speed of 0 nothing
  // is refined, and a case expecting a kept board would then prove nothing.
  const RuleCase cases[] = {
      {"2.66 GHz keeps", &kSpeedVariant, {.mhz = 2660}, kKept},
      {"2.669 GHz keeps", &kSpeedVariant, {.mhz = 2669}, kKept},
      {"2.93 GHz keeps", &kSpeedVariant, {.mhz = 2930}, kKept},
      {"2.40 GHz swaps", &kSpeedVariant, {.mhz = 2400}, kSwapped},
      // The board a name rule passes over at these speeds.
      {"W14c at 2.30 GHz keeps", &kW14cVariant, {.mhz = 2300}, kKept},
      {"W14c at 2.70 GHz keeps", &kW14cVariant, {.mhz = 2700, .l3 = "3145728"}, kKept},
      {"W14c at 2.60 GHz swaps", &kW14cVariant, {.mhz = 2600}, kSwapped},
      {"SEYMOUR keeps", &kW27Variant, {.mhz = 2400, .chip = "SEYMOUR"}, kKept},
      {"WHPRO with 1024 keeps",
       &kW27Variant,
       {.mhz = 2400, .chip = "WHPRO", .vram = "1024"},
       kKept},
      {"WHPRO with 512 swaps",
       &kW27Variant,
       {.mhz = 2400, .chip = "WHPRO", .vram = "512"},
       kSwapped},
      {"WHXT swaps", &kW27Variant, {.mhz = 2400, .chip = "WHXT", .vram = "1024"}, kSwapped},
      {"another GPU keeps", &kW27Variant, {.mhz = 2400, .chip = "RADEON"}, kKept},
      {"W38 WHPRO keeps", &kW38Variant, {.mhz = 2400, .chip = "WHPRO"}, kKept},
      {"W38 SEYMOUR swaps", &kW38Variant, {.mhz = 2400, .chip = "SEYMOUR"}, kSwapped},
      {"Bluetooth, no port, keeps", &kBluetoothVariant, {.mhz = 2400, .bluetooth = 1}, kKept},
      {"Bluetooth, education port, keeps",
       &kBluetoothVariant,
       {.mhz = 2400, .bluetooth = 1, .thunderbolt = 1, .edu = 1},
       kKept},
      {"no Bluetooth, full port, keeps",
       &kBluetoothVariant,
       {.mhz = 2400, .thunderbolt = 1},
       kKept},
      {"no Bluetooth, no port, swaps", &kBluetoothVariant, {.mhz = 2400}, kSwapped},
      {"no Bluetooth, education port, swaps",
       &kBluetoothVariant,
       {.mhz = 2400, .thunderbolt = 1, .edu = 1},
       kSwapped},
      // The board a name rule passes over away from its speeds.
      {"2.00 GHz keeps", &kSpeed200Variant, {.mhz = 2000}, kKept},
      {"2.40 GHz swaps from the 2.00 GHz board", &kSpeed200Variant, {.mhz = 2400}, kSwapped},
  };
  RunRuleCases(cases);
}

// The personality outweighs the speed on the shared board: at 2.00 GHz a server swaps while
// another machine keeps its board. The server-only board works the other way round, so a server
// keeps it and the rest swap.
TEST_F(MachineIdentityTest, ServerRulesFollowThePersonality) {
  const RuleCase cases[] = {
      {"server", &kServerVariant, {.mhz = 2400, .server = true}, kSwapped},
      {"not a server", &kServerVariant, {.mhz = 2400}, kKept},
      {"shared board, server", &kSharedServerVariant, {.mhz = 2000, .server = true}, kSwapped},
      {"shared board, 2.00 GHz", &kSharedSpeedVariant, {.mhz = 2000}, kKept},
      {"shared board, 2.26 GHz", &kSharedSpeedVariant, {.mhz = 2260}, kSwapped},
      {"server-only board, server", &kServerOnlyVariant, {.mhz = 2400, .server = true}, kKept},
      {"server-only board, not a server", &kServerOnlyVariant, {.mhz = 2400}, kSwapped},
  };
  RunRuleCases(cases);
}

TEST_F(MachineIdentityTest, ASwapToALongerSiblingMakesLaterBoardTestsCompareItAll) {
  Identify(kPlainModel, kServerVariant.board, {.mhz = 2400, .server = true});
  // The sibling's full length. Had the swap changed the text and left the old, shorter length,
  // later comparisons would look at just the start of the new board.
  ASSERT_EQ(g->boardIdLength, 20);
  // Lists of one board, so the answers below can come from no other entry.
  const char *const original[] = {kServerVariant.board};
  const char *const sibling[] = {kServerVariant.sibling};
  EXPECT_EQ(BoardInList(original, 1), 0);
  EXPECT_EQ(BoardInList(sibling, 1), 1);
}

// The codes are taken from the tables and not written out, so a case follows its table. The
// indices are part of the test: a table whose entries are reordered or shortened changes which
// code a case uses.
TEST_F(MachineIdentityTest, ConfigurationCodeRulesReadTheFirstThreeCharacters) {
  const CodeList &mlb186 = kLogicBoardCodeVariant.keepCodes;
  // The code that keeps the board at 2.26 GHz. At 1.86 GHz it is a wrong one, which makes it
  // useful for both speeds.
  const char *mlb226 = kLogicBoardCodeVariant.otherKeepCodes.codes[0];
  // A listed code with one more character still keeps the board, since three characters are
  // compared. It is a named string because the case below holds a pointer into it, which a
  // temporary would leave dangling.
  const std::string mlb186Long = std::string(mlb186.codes[3]) + "X";
  const char *config0 = kConfigCodeVariant.keepCodes.codes[0];
  const char *config1 = kConfigCodeVariant.keepCodes.codes[1];
  const char *ends = kConfigOrSpeedVariant.keepCodes.codes[0];
  const char *keeps166 = kConfigOrSpeedVariant.otherKeepCodes.codes[0];
  const char *second = kSecondConfigCodeVariant.keepCodes.codes[1];
  constexpr char kSerial[] = "C02123456DNQ";
  // A missing logic board serial has opposite effects: at 1.86 GHz it keeps the board whatever the
  // code, at 2.26 GHz it swaps it. For kConfigOrSpeedVariant the first code keeps the board even
  // at 1.83 GHz. Without that code 1.83 GHz swaps, 1.66 GHz swaps unless the second code is there,
  // and a speed such as 2.00 GHz keeps.
  const RuleCase cases[] = {
      {"1.60 GHz keeps", &kLogicBoardCodeVariant, {.mhz = 1600, .mlbSerial = kSerial}, kKept},
      {"1.86 GHz, no serial, keeps",
       &kLogicBoardCodeVariant,
       {.mhz = 1860, .configCode = mlb226},
       kKept},
      {"1.86 GHz, serial not available, keeps",
       &kLogicBoardCodeVariant,
       {.mhz = 1860, .mlbSerial = "Not Available", .configCode = mlb226},
       kKept},
      {"1.86 GHz, listed code, keeps",
       &kLogicBoardCodeVariant,
       {.mhz = 1860, .mlbSerial = kSerial, .configCode = mlb186.codes[0]},
       kKept},
      {"1.86 GHz, four-character code, keeps",
       &kLogicBoardCodeVariant,
       {.mhz = 1860, .mlbSerial = kSerial, .configCode = mlb186Long.c_str()},
       kKept},
      {"1.86 GHz, other code, swaps",
       &kLogicBoardCodeVariant,
       {.mhz = 1860, .mlbSerial = kSerial, .configCode = mlb226},
       kSwapped},
      {"2.26 GHz, its code, keeps",
       &kLogicBoardCodeVariant,
       {.mhz = 2260, .mlbSerial = kSerial, .configCode = mlb226},
       kKept},
      {"2.26 GHz, no serial, swaps", &kLogicBoardCodeVariant, {.mhz = 2260}, kSwapped},
      {"2.26 GHz, other code, swaps",
       &kLogicBoardCodeVariant,
       {.mhz = 2260, .mlbSerial = kSerial, .configCode = mlb186.codes[5]},
       kSwapped},
      {"2.00 GHz swaps",
       &kLogicBoardCodeVariant,
       {.mhz = 2000, .mlbSerial = kSerial, .configCode = mlb226},
       kSwapped},
      {"first code keeps", &kConfigCodeVariant, {.mhz = 2400, .configCode = config0}, kKept},
      {"second code keeps", &kConfigCodeVariant, {.mhz = 2400, .configCode = config1}, kKept},
      {"other code swaps", &kConfigCodeVariant, {.mhz = 2400, .configCode = mlb226}, kSwapped},
      {"no code swaps", &kConfigCodeVariant, {.mhz = 2400}, kSwapped},
      {"its code keeps at 1.83 GHz",
       &kConfigOrSpeedVariant,
       {.mhz = 1830, .configCode = ends},
       kKept},
      {"1.83 GHz swaps", &kConfigOrSpeedVariant, {.mhz = 1830, .configCode = keeps166}, kSwapped},
      {"1.66 GHz with the second code keeps",
       &kConfigOrSpeedVariant,
       {.mhz = 1660, .configCode = keeps166},
       kKept},
      {"1.66 GHz swaps", &kConfigOrSpeedVariant, {.mhz = 1660}, kSwapped},
      {"another speed keeps", &kConfigOrSpeedVariant, {.mhz = 2000}, kKept},
      {"second board's code keeps",
       &kSecondConfigCodeVariant,
       {.mhz = 2400, .configCode = second},
       kKept},
      {"second board swaps to 12 characters",
       &kSecondConfigCodeVariant,
       {.mhz = 2400, .configCode = config0},
       kSwapped},
  };
  RunRuleCases(cases);
}

// Cores, speed and serial length choose between the plain and the newer pair, and the personality
// then picks the server or the plain board of that pair. Six cores at 3.33 GHz take the newer pair
// with a 12-character serial and the older one with 11. At 2.40 GHz they take the newer pair even
// with 11. Four cores at 3.20 GHz also go by the serial, but at 3.33 GHz they stay with the older
// pair.
TEST_F(MachineIdentityTest, TheWorkstationModelTakesItsSiblingFromProcessorAndPersonality) {
  const WorkstationSiblings &s = kWorkstationSiblings;
  const char *first = kWorkstationBoards.boards[0];
  // Only the number of characters matters in these two texts, which otherwise begin alike.
  constexpr char kShort[] = "CK123456789";  // 11 characters
  constexpr char kLong[] = "CK1234567890";  // 12 characters
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    Facts facts;
    // Null stands for the board of the case itself. The last two rows use it: the model must agree
    // as a whole, so TarNex5,10 is not taken for TarNex5,1 although it begins with it.
    const char *expected;  // null: kept
  } const cases[] = {
      {"6 cores 3.33 GHz, short serial",
       "TarNex5,1",
       first,
       {.mhz = 3330, .cores = 6, .serial = kShort},
       s.plain},
      {"6 cores 3.33 GHz, short serial, server",
       "TarNex5,1",
       first,
       {.mhz = 3330, .server = true, .cores = 6, .serial = kShort},
       s.server},
      {"6 cores 3.33 GHz, long serial",
       "TarNex5,1",
       first,
       {.mhz = 3330, .cores = 6, .serial = kLong},
       s.newerPlain},
      {"6 cores 3.33 GHz, long serial, server",
       "TarNex5,1",
       first,
       {.mhz = 3330, .server = true, .cores = 6, .serial = kLong},
       s.newerServer},
      {"6 cores 2.66 GHz, long serial",
       "TarNex5,1",
       first,
       {.mhz = 2660, .cores = 6, .serial = kLong},
       s.newerPlain},
      {"6 cores 2.40 GHz, short serial",
       "TarNex5,1",
       first,
       {.mhz = 2400, .cores = 6, .serial = kShort},
       s.newerPlain},
      {"6 cores 3.06 GHz, server",
       "TarNex5,1",
       first,
       {.mhz = 3060, .server = true, .cores = 6},
       s.newerServer},
      {"4 cores 3.20 GHz, long serial",
       "TarNex5,1",
       first,
       {.mhz = 3200, .cores = 4, .serial = kLong},
       s.newerPlain},
      {"4 cores 3.20 GHz, short serial",
       "TarNex5,1",
       first,
       {.mhz = 3200, .cores = 4, .serial = kShort},
       s.plain},
      {"4 cores 3.33 GHz, long serial",
       "TarNex5,1",
       first,
       {.mhz = 3330, .cores = 4, .serial = kLong},
       s.plain},
      {"second board",
       "TarNex5,1",
       kWorkstationBoards.boards[1],
       {.mhz = 2400, .cores = 6, .serial = kShort},
       s.newerPlain},
      {"third board, server",
       "TarNex5,1",
       kWorkstationBoards.boards[2],
       {.mhz = 2260, .server = true, .cores = 4},
       s.server},
      {"another model keeps",
       "TarNex5,2",
       first,
       {.mhz = 3330, .cores = 6, .serial = kLong},
       nullptr},
      {"a model that only begins alike keeps",
       "TarNex5,10",
       first,
       {.mhz = 3330, .cores = 6, .serial = kLong},
       nullptr},
  };
  for (const Case &c : cases) {
    Identify(c.model, c.board, c.facts);
    // The workstation rule chooses a board and sets no service plan name, hence the empty text.
    ExpectIdentity(c.expected ? c.expected : c.board, c.board, "", c.name);
  }
}

// The override counts only if the names are loaded and the board in them is not empty. If either
// is missing, the usual rule runs and swaps the board at 2400.
TEST_F(MachineIdentityTest, TheGatewaysBoardOverrideWinsAndNothingIsRefined) {
  struct Case {
    const char *name;
    u8 loaded;
    const char *override;
    const char *expected;
  } const cases[] = {
      {"override loaded", 1, kDesktopBoard, kDesktopBoard},
      {"names loaded without a board", 1, "", kSpeedVariant.sibling},
      {"names not loaded", 0, kDesktopBoard, kSpeedVariant.sibling},
  };
  for (const Case &c : cases) {
    Boot(kPlainModel, kSpeedVariant.board);
    SetFacts({.mhz = 2400});  // would swap the board
    // Set after Boot, which would replace the record that holds these fields.
    g->marketingNamesLoaded = c.loaded;
    std::strcpy(g->marketingNames.boardIdOverride, c.override);
    SetVekModel();
    ExpectIdentity(c.expected, kSpeedVariant.board, "", c.name);
    // The override replaces the board and leaves the model the host gave.
    EXPECT_STREQ(g->systemModel, kPlainModel) << c.name;
  }
}

// At 2400 the speed board would swap and the Zv6e board would get its name, as the rule tests
// show. With a speed of 0 both stay untouched, so an unread speed is not mistaken for one that
// fails a rule.
TEST_F(MachineIdentityTest, UnlistedBoardsAndMachinesWithoutASpeedAreLeftAlone) {
  struct Case {
    const char *name;
    const char *board;
    u32 mhz;
  } const cases[] = {
      {"a board no list names", kDesktopBoard, 2400},
      {"no processor speed", kSpeedVariant.board, 0},
      {"no processor speed on a name board", kZv6eNameVariant.board, 0},
  };
  for (const Case &c : cases) {
    Identify("Kova14,2", c.board, {.mhz = c.mhz});
    ExpectIdentity(c.board, c.board, "", c.name);
  }
}

TEST_F(MachineIdentityTest, TheStartOfAListedBoardNeedsTheOverrideButNoRuleTakesIt) {
  // The first 12 characters of a longer board. At 2400 the full board would swap.
  const std::string start(kSpeed200Variant.board, 12);
  Identify(kPlainModel, start.c_str(), {.mhz = 2400});
  // This test compares over the length of the identifier in force, so the start of a listed board
  // is enough. The rules want the whole board, and so nothing is swapped.
  EXPECT_EQ(NeedBoardIDOverride(), 1);
  ExpectIdentity(start.c_str(), start.c_str(), "", "board start");
}

TEST_F(MachineIdentityTest, AnEmptyBoardIdentifierMatchesNoRuleAndIsSaidOnce) {
  // Server and speed are set so that rules would have something to act on if an empty board
  // matched.
  Identify(kPlainModel, "", {.mhz = 2400, .server = true});
  ExpectIdentity("", "", "", "empty board");
  // At length 0 a comparison over the identifier's length would hold for any listed board, so the
  // empty board needs its own answer.
  EXPECT_EQ(NeedBoardIDOverride(), 0);
  int said = 0;
  for (const std::string &line : testing_support::ConsoleLines())
    said += line.find("No board identifier") != std::string::npos;
  // Counted after the extra call above, so that call must not say it again.
  EXPECT_EQ(said, 1);
}

TEST_F(MachineIdentityTest, LongHostValuesAreCutToTheirFields) {
  const std::string model(70, 'M');
  // Both values are 70 characters long. The fields keep 63 and a terminator.
  const std::string board = "Vek-" + std::string(66, 'A');
  Boot(kPlainModel, kDesktopBoard, false, {{"system-model", model}, {"system-id", board}});
  SetVekModel();
  EXPECT_EQ(std::string(g->systemModel), model.substr(0, 63));
  EXPECT_EQ(std::string(g->boardId), board.substr(0, 63));
  // The length after the cut, not the 70 characters the host gave.
  EXPECT_EQ(g->boardIdLength, 63);
  EXPECT_EQ(std::string(g->originalBoardId), board.substr(0, 63));
}

// The host as a machine whose identity values do not read.
HostServiceTable sNoIdentityTable;
// Fails for the two identity names and passes other names on. It calls the emulator's own table
// and not gCoreFunction, which points to the table holding this function during the test and would
// make it call itself without end.
i32 NoIdentity(const char *name, void *buffer, u32 size) {
  if (std::strcmp(name, "system-model") == 0 || std::strcmp(name, "system-id") == 0) {
    // The filler has no terminator, so code that used the buffer after a failure would show up in
    // the compared texts. At size 0 nothing may be written.
    if (size) std::memset(buffer, 'X', size);  // whatever a failed read leaves
    return i32(kStatusNotFound);
  }
  return emu::ServiceTable()->GetEnvironmentValue(name, buffer, size);
}

TEST_F(MachineIdentityTest, UnreadableIdentityValuesKeepWhatTheFieldsHeld) {
  Boot(kPlainModel, kSpeedVariant.board);
  // A copy, so the emulator's own table keeps its function. It has static storage because
  // gCoreFunction goes on pointing to it after this line.
  sNoIdentityTable = *emu::ServiceTable();
  sNoIdentityTable.GetEnvironmentValue = NoIdentity;
  // Put in place after Boot, whose device probe should run on the normal host.
  gCoreFunction = &sNoIdentityTable;
  // What the gateway set-up put there from the unit properties.
  std::strcpy(g->systemModel, "Kova14,2");
  std::strcpy(g->boardId, kSpeedVariant.board);
  g->boardIdLength = 12;
  // No board looks like this, so the text can be found later only if it was not written over.
  std::strcpy(g->originalBoardId, "kept");
  SetFacts({.mhz = 2400});
  // At 2400 this board would swap had the host reported it. A board that was merely held from
  // before is expected to stay.
  SetVekModel();
  EXPECT_STREQ(g->systemModel, "Kova14,2");
  ExpectIdentity(kSpeedVariant.board, "kept", "", "no system-id");

  // With nothing held the board stays unknown, and that is said.
  g->boardId[0] = 0;
  g->boardIdLength = 0;
  SetVekModel();
  EXPECT_STREQ(g->boardId, "");
  EXPECT_EQ(g->boardIdLength, 0);
  // The normal host is back before the checks and whatever follows them.
  gCoreFunction = emu::ServiceTable();
  int said = 0;
  for (const std::string &line : testing_support::ConsoleLines())
    said += line.find("No board identifier") != std::string::npos;
  // One line for two calls: the first still held a board and had nothing to report.
  EXPECT_EQ(said, 1);

  // Behind the gateway's override the machine's own identifier is kept too.
  gCoreFunction = &sNoIdentityTable;
  // The override is taken although the host gives no board, and originalBoardId must not be filled
  // from the override instead.
  g->marketingNamesLoaded = 1;
  std::strcpy(g->marketingNames.boardIdOverride, kDesktopBoard);
  SetVekModel();
  gCoreFunction = emu::ServiceTable();
  ExpectIdentity(kDesktopBoard, "kept", "", "override, no system-id");
}

// isW27 says no to WHXT and to WHPRO without 1024, and yes to the other chips here, even to no
// chip at all. isW38 says yes to WHPRO with any of these memory texts and to nothing else. WHPRO
// with 1024 is therefore both. WHPROX shows that the whole chip name is compared and not its
// start.
TEST_F(MachineIdentityTest, IsW27ReadsTheFirstGraphicsChipAndItsMemory) {
  testing_support::UseEmulatorHost();
  testing_support::NewToolState();
  struct Case {
    const char *chip, *vram;
    u8 w27, w38;
  } const cases[] = {
      {"SEYMOUR", "512", 1, 0}, {"WHPRO", "1024", 1, 1}, {"WHPRO", "512", 0, 1},
      {"WHPRO", "", 0, 1},      {"WHXT", "1024", 0, 0},  {"WHPROX", "512", 1, 0},
      {"", "", 1, 0},
  };
  for (const Case &c : cases) {
    std::strcpy(g->gpus[0].chipCode, c.chip);
    std::strcpy(g->gpus[0].vramText, c.vram);
    // WHXT answers no to both questions, so reading the second record instead of the first would
    // turn the expected yes answers into failures.
    std::strcpy(g->gpus[1].chipCode, "WHXT");  // only the first record counts
    EXPECT_EQ(isW27(0), c.w27) << c.chip << " " << c.vram;
    EXPECT_EQ(isW38(0), c.w38) << c.chip << " " << c.vram;
  }
}

}  // namespace
