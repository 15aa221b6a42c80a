// The capability rules over model and board identifiers, over the probed
// facts, and over the battery, adapter and lid of machines built in code.
// The boards below are the model tables' own; what each is listed for is
// said beside it, and every expected answer follows from the rules.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "BatteryProperties.h"
#include "CapabilityRules.h"
#include "FirstLookProfile.h"
#include "ModelTables.h"
#include "ProfileTestSupport.h"
#include "ToolHooks.h"
#include "ToolTestSupport.h"

namespace {

using emu::Json;

// FolvaneRix9,1: a pro-portable, high-speed-port, logic-board SD, no-infrared,
// soldered-memory, "VD0R", charge-control and first-generation connector board.
constexpr char kPortableBoard[] = "Vek-94C1A0E37B25D6F8";
// Rules that match by the start of a board take this short form for the full board above;
// onAPortable answers 1 for both.
constexpr char kPortableBoardStart[] = "Vek-94C1A0E3";  // its first twelve characters
// FolvaneR7,1: a pro-portable, camera-excluded, lid-sensitive, "VD0R" and
// first-generation connector board.
constexpr char kLidBoard[] = "Vek-5E6F7081A2B3C4D5";
// FolvaneR6,1: an early pro-portable and camera-excluded board.
constexpr char kEarlyProBoard[] = "Vek-C4E80A37";
// Kova14,2: a high-speed-port, logic-board SD and last no-infrared board.
constexpr char kDesktopBoard[] = "Vek-2B7D4F61A08C3E95";
// TarNex5,1: the workstation family's 20-character board.
constexpr char kWorkstationBoard[] = "Vek-E51C9A3D7F0B2468";
// TarNex5,1: the model's other, 12-character board, a single-processor board.
constexpr char kWorkstationOtherBoard[] = "Vek-E5A7C9B1";
// TarNex4,1: a single-processor workstation board.
constexpr char kTarNex4Board[] = "Vek-9B1D3F5A";
// TarNex3,1: a workstation board on no memory list.
constexpr char kTarNex3Board[] = "Vek-F0A2C4E6";
// Kova9,1: a two-slot and camera-excluded board.
constexpr char kKova9Board[] = "Vek-8E2C4A61";
// KovaMini6,1 with the high-speed port, and its port-less variant, which
// reports the first twelve characters.
constexpr char kPortBoard[] = "Vek-43CB0FE614159308";
// It equals the start of kPortBoard, so a plain match by start would wrongly give it the port.
constexpr char kNoPortBoard[] = "Vek-43CB0FE6";
// Folvane8,1: the first "IPBR" board. FolvaneLum6,1: one of the later ones.
constexpr char kIpbrBoard[] = "Vek-BDB9E78476E2A2F5";
constexpr char kIpbrLaterBoard[] = "Vek-9E8D077B98592D2C";
// FolvaneRix7,1: a "VD0R" and "VP0R" board.
constexpr char kVp0rBoard[] = "Vek-83E9184E59D85C55";
// FolvaneRix8,1: a "VD0R", "VP0R" and charge-control board.
constexpr char kVp0rChargeBoard[] = "Vek-A8179471E4F02723";
// FolvaneLum3,1: a first-generation connector board on no portable list.
constexpr char kConnectorBoard[] = "Vek-2A4C6E80";
// On no list.
constexpr char kUnlistedBoard[] = "Vek-0123456789ABCDEF";

// Tests the rules that need only facts held in g, with no machine booted. The tests set model and
// board through SetIdentity and write other facts, such as processor and module counts, straight
// into g. The state is new for each test but not for each case, so a fact set by one case lasts
// until a later one overwrites it.
class CapabilityRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseEmulatorHost();
    testing_support::NewToolState();
  }
  void TearDown() override { testing_support::FreeToolState(); }

  // One identity and the answer a rule must give for it; the name appears only in the failure
  // message.
  struct BoardCase {
    const char *name;
    const char *model;
    const char *board;
    u8 expected;
  };

  // The rules take no arguments and read the identity from the shared state, so a plain function
  // pointer is enough, but the identity has to be set before the call.
  static void ExpectRule(const char *rule, u8 (*answer)(), std::initializer_list<BoardCase> cases) {
    for (const BoardCase &c : cases) {
      profile_test::SetIdentity(c.model, c.board);
      EXPECT_EQ(answer(), c.expected) << rule << ": " << c.name;
    }
  }

  // Every board of list, on a machine of model.
  static void ExpectEveryListedBoard(const char *rule, u8 (*answer)(), const BoardList &list,
                                     const char *model, u8 expected) {
    // Walks the model tables' own list, so a board added there is checked without a change here.
    // The model is the caller's choice: it should be one that gives the opposite answer off the
    // list, or the result would not show what the board did.
    for (u32 i = 0; i < list.count; ++i) {
      profile_test::SetIdentity(model, list.boards[i]);
      EXPECT_EQ(answer(), expected) << rule << " on " << model << " " << list.boards[i];
    }
  }
};

// The model is tried by its first seven letters and the eighth. "FolvaneRix9,1" passes although
// its eighth letter is R, while "FolvaneR9,1" does not and needs a listed board, in full or by its
// first twelve characters. A listed board is enough under a foreign model too, as "Kova14,2" on
// kLidBoard shows.
TEST_F(CapabilityRulesTest, APortableIsKnownByFamilyPortableSplitAndBoard) {
  ExpectRule("onAPortable", onAPortable,
             {
                 {"plain portable", "Folvane5,1", kUnlistedBoard, 1},
                 {"light portable", "FolvaneLum4,1", kUnlistedBoard, 1},
                 {"pro portable family, 'R' eighth", "FolvaneRix9,1", kUnlistedBoard, 1},
                 {"the bare family word", "Folvane", kUnlistedBoard, 1},
                 {"'R' eighth, not FolvaneRix", "FolvaneR9,1", kUnlistedBoard, 0},
                 {"'R' eighth on a listed board", "FolvaneR9,1", kPortableBoard, 1},
                 {"'R' eighth on the listed board's start", "FolvaneR9,1", kPortableBoardStart, 1},
                 {"'R' eighth on an early listed board", "FolvaneR6,1", kEarlyProBoard, 1},
                 {"'R' eighth on an unknown board", "FolvaneR9,1", "", 0},
                 {"a listed board decides for any model", "Kova14,2", kLidBoard, 1},
                 {"all-in-one", "Kova14,2", kDesktopBoard, 0},
                 {"workstation", "TarNex5,1", kWorkstationBoard, 0},
                 {"not the family word", "Folvan5,1", kUnlistedBoard, 0},
                 {"the family word in lower case", "folvane5,1", kUnlistedBoard, 0},
             });
  // Neither model here belongs to the portable family, so a 1 can come only from the board.
  ExpectEveryListedBoard("onAPortable", onAPortable, kProPortableBoards, "Kova14,2", 1);
  ExpectEveryListedBoard("onAPortable", onAPortable, kEarlyProPortableBoards, "TarNex5,1", 1);
}

// The answer is 1 for a model beginning with "Kova" or for whatever onAPortable accepts. That is
// why "FolvaneR9,1" answers 1 on a listed board and 0 on an unlisted one, while "KovaMini5,1"
// needs no board at all.
TEST_F(CapabilityRulesTest, ADisplayIsExpectedOnTheAllInOnesAndThePortables) {
  ExpectRule("shouldHaveDisplay", shouldHaveDisplay,
             {
                 {"all-in-one", "Kova14,2", kDesktopBoard, 1},
                 {"small all-in-one family", "KovaMini5,1", kUnlistedBoard, 1},
                 {"all-in-one on an unknown board", "Kova14,2", "", 1},
                 {"plain portable", "Folvane5,1", kUnlistedBoard, 1},
                 {"portable by board", "FolvaneR9,1", kPortableBoard, 1},
                 {"'R' eighth, unlisted", "FolvaneR9,1", kUnlistedBoard, 0},
                 {"workstation", "TarNex5,1", kWorkstationBoard, 0},
                 {"not the family word", "Kov14,2", kUnlistedBoard, 0},
             });
}

// The exclusion list can only take a camera away. The workstation is on no exclusion list and
// still answers 0, because it has no display to begin with.
TEST_F(CapabilityRulesTest, ACameraIsExpectedWithADisplayUnlessItsBoardIsExcluded) {
  ExpectRule("shouldHaveCamera", shouldHaveCamera,
             {
                 {"all-in-one", "Kova14,2", kDesktopBoard, 1},
                 {"all-in-one on an excluded board", "Kova9,1", kKova9Board, 0},
                 {"portable", "FolvaneRix9,1", kPortableBoard, 1},
                 {"portable on an excluded board", "FolvaneR7,1", kLidBoard, 0},
                 {"portable on an unknown board", "Folvane5,1", "", 1},
                 {"workstation", "TarNex5,1", kWorkstationBoard, 0},
             });
  ExpectRule("excludedCamera", excludedCamera,
             {
                 {"unlisted", "Kova14,2", kDesktopBoard, 0},
                 {"unknown board", "Kova9,1", "", 0},
             });
  ExpectEveryListedBoard("excludedCamera", excludedCamera, kCameraExcludedBoards, "Kova9,1", 1);
  // "Kova9,1" has a display by its family, so these zeros come from the exclusion list and not
  // from a missing display.
  ExpectEveryListedBoard("shouldHaveCamera", shouldHaveCamera, kCameraExcludedBoards, "Kova9,1", 0);
}

// A shortened board counts as listed here: "Vek-2B7D4F61" is the start of kDesktopBoard and
// answers 1. "Vek-43CB0FE6" is likewise the start of a listed board but must answer 0, so the
// variant has to be told apart from an ordinary shortened board.
TEST_F(CapabilityRulesTest, TheHighSpeedPortIsExpectedOnItsBoardsButNotOnThePortlessVariant) {
  ExpectRule("shouldHave_Thunderbolt", shouldHave_Thunderbolt,
             {
                 {"listed", "KovaMini6,1", kPortBoard, 1},
                 {"the variant without the port begins that board", "KovaMini6,1", kNoPortBoard, 0},
                 {"the start of another listed board", "Kova14,2", "Vek-2B7D4F61", 1},
                 {"unlisted", "TarNex5,1", kWorkstationBoard, 0},
                 {"unknown board", "Kova14,2", "", 0},
             });
  ExpectEveryListedBoard("shouldHave_Thunderbolt", shouldHave_Thunderbolt, kThunderboltBoards,
                         "Kova14,2", 1);
}

// Ten characters of the model are compared: "FolvaneLux4,1" differs from the light portables only
// in the tenth and fails. A light portable needs no board, whereas the listed boards answer 1 even
// under an all-in-one model.
TEST_F(CapabilityRulesTest, TheFirmwareWirelessDriverIsExpectedOnTheLightPortablesAndTwoBoards) {
  ExpectRule("shouldHaveEFI_NimbetDriver", shouldHaveEFI_NimbetDriver,
             {
                 {"light portable", "FolvaneLum4,1", kUnlistedBoard, 1},
                 {"light portable on an unknown board", "FolvaneLum4,1", "", 1},
                 {"pro portable", "FolvaneRix9,1", kPortableBoard, 0},
                 {"ten characters are the family", "FolvaneLux4,1", kUnlistedBoard, 0},
                 {"unknown board", "Kova14,2", "", 0},
             });
  ExpectEveryListedBoard("shouldHaveEFI_NimbetDriver", shouldHaveEFI_NimbetDriver,
                         kFirmwareWirelessDriverBoards, "Kova14,2", 1);
}

// Only the workstations depend on the board, and for them the default is 0: the 20-character board
// or its first twelve characters bring the answer to 1. Other families answer 1 even when the
// board is unknown, so an unknown board means opposite things for "TarNex5,1" and "FolvaneRix9,1".
TEST_F(CapabilityRulesTest, WirelessIsExpectedEverywhereButOnTheWorkstationsOtherBoards) {
  ExpectRule("shouldHaveNimbet", shouldHaveNimbet,
             {
                 {"workstation on its 20-character board", "TarNex5,1", kWorkstationBoard, 1},
                 {"workstation on that board's start", "TarNex5,1", "Vek-E51C9A3D", 1},
                 {"workstation on another board", "TarNex5,1", kWorkstationOtherBoard, 0},
                 {"workstation on an unknown board", "TarNex5,1", "", 0},
                 {"all-in-one", "Kova14,2", kDesktopBoard, 1},
                 {"portable on an unknown board", "FolvaneRix9,1", "", 1},
             });
}

TEST_F(CapabilityRulesTest, BluetoothIsRuledOutOrOptionalOnlyOnItsBoards) {
  // Off their lists both rules answer 1, so they can share these cases.
  for (auto rule : {canHaveBluetooth, shouldHaveBluetooth})
    ExpectRule("Bluetooth", rule,
               {
                   {"workstation", "TarNex5,1", kWorkstationBoard, 1},
                   {"portable", "FolvaneRix9,1", kPortableBoard, 1},
                   {"unknown board", "TarNex5,1", "", 1},
               });
  // The two rules read different lists and do not consult each other. A board on the no-Bluetooth
  // list gives 0 for "can" but still 1 for "should"; an optional board gives 1 for "can" and 0 for
  // "should". Neither answer can be derived from the other.
  ExpectEveryListedBoard("canHaveBluetooth", canHaveBluetooth, kNoBluetoothBoards, "TarNex1,1", 0);
  ExpectEveryListedBoard("shouldHaveBluetooth", shouldHaveBluetooth, kNoBluetoothBoards,
                         "TarNex1,1", 1);
  ExpectEveryListedBoard("shouldHaveBluetooth", shouldHaveBluetooth, kBluetoothOptionalBoards,
                         "TarNex3,1", 0);
  ExpectEveryListedBoard("canHaveBluetooth", canHaveBluetooth, kBluetoothOptionalBoards,
                         "TarNex3,1", 1);
}

// A workstation answers 0 whatever its board. For other families the default is 1, unknown boards
// included, and either of two lists turns it to 0. The desktop board is the last entry of its
// list, which shows that the search reaches the end.
TEST_F(CapabilityRulesTest, AnInfraredReceiverIsExpectedOffItsListsAndOffTheWorkstations) {
  ExpectRule("shouldHave_IR_Ports", shouldHave_IR_Ports,
             {
                 {"portable", "Folvane5,1", kUnlistedBoard, 1},
                 {"portable on a listed board", "FolvaneRix9,1", kPortableBoard, 0},
                 {"all-in-one on the last listed board", "Kova14,2", kDesktopBoard, 0},
                 {"all-in-one", "Kova9,1", kKova9Board, 1},
                 {"all-in-one on an unknown board", "Kova14,2", "", 1},
                 {"workstation", "TarNex5,1", kWorkstationBoard, 0},
                 {"workstation on an unknown board", "TarNex5,1", "", 0},
             });
  ExpectEveryListedBoard("shouldHave_IR_Ports", shouldHave_IR_Ports, kNoInfraredBoards, "Kova9,1",
                         0);
  // The second list runs on a portable model and the first on an all-in-one; both models answer 1
  // off the lists, so the zeros come from the boards.
  ExpectEveryListedBoard("shouldHave_IR_Ports", shouldHave_IR_Ports, kNoInfraredOtherBoards,
                         "Folvane5,1", 0);
}

// Each list is put to both rules: 1 from its own and 0 from the other. A board added to both lists
// would therefore fail here, which keeps the two lists apart.
TEST_F(CapabilityRulesTest, TheSdCardReaderSitsOnTheLogicBoardOrOnACardByBoard) {
  for (auto rule : {shouldHaveMLB_SDCard, shouldHaveCard_SDCard})
    ExpectRule("SD card", rule,
               {
                   {"unlisted", "Folvane5,1", kUnlistedBoard, 0},
                   {"unknown board", "Kova14,2", "", 0},
               });
  ExpectEveryListedBoard("shouldHaveMLB_SDCard", shouldHaveMLB_SDCard, kLogicBoardSdCardBoards,
                         "Kova14,2", 1);
  ExpectEveryListedBoard("shouldHaveCard_SDCard", shouldHaveCard_SDCard, kLogicBoardSdCardBoards,
                         "Kova14,2", 0);
  ExpectEveryListedBoard("shouldHaveCard_SDCard", shouldHaveCard_SDCard, kSdCardOnCardBoards,
                         "Folvane5,1", 1);
  ExpectEveryListedBoard("shouldHaveMLB_SDCard", shouldHaveMLB_SDCard, kSdCardOnCardBoards,
                         "Folvane5,1", 0);
}

// Any one of three grounds is enough: a brand text of the older kinds, a listed workstation board,
// or a chipset vendor that was not read. The brand match needs its words side by side: "Intel(R)
// CPU" counts, but the Xeon text, with "Xeon(R)" between them, does not.
TEST_F(CapabilityRulesTest, OlderProcessorsAreKnownByBrandBoardOrAnUnreadChipset) {
  constexpr char kCore2[] = "Intel(R) Core(TM)2 Duo CPU     T9600  @ 2.80GHz";
  constexpr char kIntelCpu[] = "Genuine Intel(R) CPU           T2300  @ 1.66GHz";
  constexpr char kCoreI7[] = "Intel(R) Core(TM) i7-3720QM CPU @ 2.60GHz";
  constexpr char kXeon[] = "Intel(R) Xeon(R) CPU           X5680  @ 3.33GHz";
  struct Case {
    const char *name;
    const char *brand;
    const char *vendorId;
    const char *board;
    u8 expected;
  } const cases[] = {
      {"two-core brand", kCore2, "0x10DE", kUnlistedBoard, 1},
      {"plain Intel brand", kIntelCpu, "0x8086", kUnlistedBoard, 1},
      {"four-core brand of the same generation", "Intel(R) Core(TM)2 Quad CPU Q9550", "0x8086",
       kUnlistedBoard, 0},
      {"later brand", kCoreI7, "0x8086", kUnlistedBoard, 0},
      {"Intel and CPU apart", kXeon, "0x8086", kWorkstationBoard, 0},
      {"listed workstation board", kXeon, "0x8086", "Vek-6118B6B9", 1},
      {"chipset vendor not read", kCoreI7, "", kUnlistedBoard, 1},
      {"no brand text", "", "0x8086", kUnlistedBoard, 0},
      {"unknown board", kXeon, "0x8086", "", 0},
  };
  // Brand, vendor and board are all written for each case, so no ground is carried over from the
  // one before.
  for (const Case &c : cases) {
    profile_test::SetIdentity("TarNex1,1", c.board);
    std::strcpy(g->processorBrandString, c.brand);
    std::strcpy(g->chipset.vendorId, c.vendorId);
    EXPECT_EQ(PreMCP79Processors(), c.expected) << c.name;
  }
  // The loop ended with vendor 0x8086, and this brand gives 0 by itself, so only the board can
  // produce the 1 expected below.
  std::strcpy(g->processorBrandString, kXeon);
  ExpectEveryListedBoard("PreMCP79Processors", PreMCP79Processors, kPreMcp79WorkstationBoards,
                         "TarNex1,1", 1);
}

// A base count comes from the family and board and is then raised to the number of modules found.
// Workstations start at 8, all-in-ones at 4 and other machines at 2, with listed boards changing
// that. Light portables and soldered-memory boards have no base, so their count is the module
// count, 0 included. For example "TarNex3,1" starts at 8 and, with 12 modules, answers 12.
TEST_F(CapabilityRulesTest, MemorySlotsComeByFamilyBoardAndPackagesAndNeverFallBelowTheModules) {
  struct Case {
    const char *name;
    const char *model;
    const char *board;
    // Matters for the single-processor boards, where one package gives 4 slots and two give 8; the
    // 20-character board answers 4 with either count.
    u32 packages;
    u32 modules;
    i32 slots;
  } const cases[] = {
      {"single-processor board, one package", "TarNex4,1", kTarNex4Board, 1, 2, 4},
      {"single-processor board, two packages", "TarNex4,1", kTarNex4Board, 2, 2, 8},
      {"other workstation board, one package", "TarNex3,1", kTarNex3Board, 1, 2, 8},
      {"workstation on an unknown board", "TarNex4,1", "", 1, 2, 8},
      {"20-character board, one package", "TarNex5,1", kWorkstationBoard, 1, 2, 4},
      {"20-character board, two packages", "TarNex5,1", kWorkstationBoard, 2, 4, 4},
      {"20-character board with eight modules", "TarNex5,1", kWorkstationBoard, 2, 8, 8},
      {"20-character board under another model", "Kova14,2", kWorkstationBoard, 1, 0, 4},
      {"workstation with more modules than slots", "TarNex3,1", kTarNex3Board, 2, 12, 12},
      {"two-slot all-in-one", "Kova9,1", kKova9Board, 1, 1, 2},
      {"two-slot small all-in-one", "KovaMini5,1", "Vek-7D9F1B3E", 1, 2, 2},
      {"two-slot all-in-one with three modules", "Kova9,1", kKova9Board, 1, 3, 3},
      {"all-in-one", "Kova14,2", kDesktopBoard, 1, 4, 4},
      {"all-in-one on an unknown board", "Kova9,1", "", 1, 1, 4},
      {"light portable: every module a slot", "FolvaneLum4,1", kUnlistedBoard, 1, 6, 6},
      {"light portable without modules", "FolvaneLum4,1", kUnlistedBoard, 1, 0, 0},
      {"soldered-memory board", "FolvaneRix9,1", kPortableBoard, 1, 3, 3},
      {"soldered-memory board without modules", "FolvaneRix9,1", kPortableBoard, 1, 0, 0},
      {"otherwise two", "Folvane5,1", kUnlistedBoard, 1, 0, 2},
      {"otherwise two, unknown board", "FolvaneRix9,1", "", 1, 1, 2},
      {"otherwise with more modules", "Folvane5,1", kUnlistedBoard, 1, 3, 3},
  };
  for (const Case &c : cases) {
    profile_test::SetIdentity(c.model, c.board);
    g->processorCount = c.packages;
    g->memoryModuleCount = c.modules;
    EXPECT_EQ(NumberOfDIMMSlots(), c.slots) << c.name;
  }
  // Two modules are too few to raise either expected count, so the 4 and the 2 below come from the
  // boards. One package is needed for the first list, whose boards would answer 8 with two.
  g->processorCount = 1;
  g->memoryModuleCount = 2;
  for (u32 i = 0; i < kSingleProcessorWorkstationBoards.count; ++i) {
    profile_test::SetIdentity("TarNex6,1", kSingleProcessorWorkstationBoards.boards[i]);
    EXPECT_EQ(NumberOfDIMMSlots(), 4) << kSingleProcessorWorkstationBoards.boards[i];
  }
  // "Kova9,1" answers 4 on a board off this list, so a 2 shows that the board was found.
  for (u32 i = 0; i < kTwoSlotKovaBoards.count; ++i) {
    profile_test::SetIdentity("Kova9,1", kTwoSlotKovaBoards.boards[i]);
    EXPECT_EQ(NumberOfDIMMSlots(), 2) << kTwoSlotKovaBoards.boards[i];
  }
}

// Four digits are divided by ten, with a half rounded up: 2664 gives 266, while 2665 gives 267.
// Text of another length, such as 800 or 12345, passes unchanged. 9995 rounds to 1000, of which
// the first three digits are kept, hence 100.
TEST_F(CapabilityRulesTest, ASpeedTextBecomesThreeDigitsOfTensOfMegahertz) {
  struct Case {
    const char *speed;
    const char *expected;
  } const cases[] = {
      {"2660", "266"}, {"2664", "266"},    {"2665", "267"}, {"2395", "240"},
      {"1999", "200"}, {"3324", "333"},    {"3325", "333"}, {"2659", "266"},
      {"800", "800"},  {"12345", "12345"}, {"", ""},        {"9995", "100"},
  };
  for (const Case &c : cases) {
    // The text is rewritten in place, so each case needs its own writable copy.
    char speed[kPropertyBufferSize];
    std::strcpy(speed, c.speed);
    AdjustProcessorSpeed(speed);
    EXPECT_STREQ(speed, c.expected) << c.speed;
  }
}

// An override counts only when the names are loaded and it holds text, and it is used as it
// stands: 2600 stays 2600 and is not shortened to 260. In the other two cases the usual rounding
// applies, so 2395 becomes 240.
TEST_F(CapabilityRulesTest, AGatewaySpeedOverrideIsCopiedInAndEndsTheRewrite) {
  struct Case {
    const char *name;
    u8 loaded;
    const char *override;
    const char *speed;
    const char *expected;
  } const cases[] = {
      {"override", 1, "2600", "2659", "2600"},
      {"five characters fill the field", 1, "12345", "2660", "12345"},
      {"empty override", 1, "", "2395", "240"},
      {"names not loaded", 0, "2600", "2395", "240"},
  };
  for (const Case &c : cases) {
    g->marketingNamesLoaded = c.loaded;
    std::strcpy(g->marketingNames.processorSpeedOverride, c.override);
    char speed[kPropertyBufferSize];
    std::strcpy(speed, c.speed);
    AdjustProcessorSpeed(speed);
    EXPECT_STREQ(speed, c.expected) << c.name;
  }

  // The last case of the loop left the names unloaded, and the override would be ignored without
  // this.
  g->marketingNamesLoaded = 1;
  std::strcpy(g->marketingNames.processorSpeedOverride, "12345");
  // Four bytes leave room for three characters and the terminator, so the five of the override
  // cannot all fit.
  char small[4] = "266";
  AdjustProcessorSpeed(small);
  EXPECT_STREQ(small, "123") << "cut to the destination";

  // A field holding six characters without its terminator gives five.
  std::memcpy(g->marketingNames.processorSpeedOverride, "123456", 6);
  char speed[kPropertyBufferSize] = "2660";
  AdjustProcessorSpeed(speed);
  EXPECT_STREQ(speed, "12345");
}

// The rules differ in their defaults: a board on no list gives 0 for the first two and 1 for
// defaultPollexCameraSupport, whose lists take the support away.
TEST_F(CapabilityRulesTest, TheCallerlessRulesAnswerByTheirBoardLists) {
  for (auto rule : {shouldHave_ExpressCard, neverSupported_PollexCameraSupport})
    ExpectRule("listed", rule,
               {
                   {"unlisted", "Folvane5,1", kUnlistedBoard, 0},
                   {"unknown board", "Folvane5,1", "", 0},
               });
  ExpectRule("defaultPollexCameraSupport", defaultPollexCameraSupport,
             {
                 {"unlisted", "Kova14,2", kDesktopBoard, 1},
                 {"unknown board", "Kova14,2", "", 1},
             });
  ExpectEveryListedBoard("shouldHave_ExpressCard", shouldHave_ExpressCard, kExpressCardBoards,
                         "Folvane5,1", 1);
  for (const BoardList *list : {&kCameraUntestedBoards, &kCameraUntestedLaterBoards})
    ExpectEveryListedBoard("defaultPollexCameraSupport", defaultPollexCameraSupport, *list,
                           "Kova9,1", 0);
  // Here a listed board answers 1, meaning that support is ruled out; in the loop before, it
  // answers 0 because support is not the default.
  for (const BoardList *list : {&kCameraNeverSupportedBoards, &kCameraNeverSupportedLaterBoards})
    ExpectEveryListedBoard("neverSupported_PollexCameraSupport", neverSupported_PollexCameraSupport,
                           *list, "Kova9,1", 1);
}

// ---- Battery, adapter and lid, on machines built in code.

// What a machine reports of its battery, adapter and lid; a null text is a
// property (or, for reserve, charger and lid, a device) it does not have.
struct Power {
  // The defaults make a portable with a battery, a later-generation adapter that is not connected
  // and an open lid, so {} is the plain "disconnected" case and other cases name only what
  // differs. Designated initializers must follow the order of these fields, so moving one breaks
  // the tables below.
  const char *model = "FolvaneRix9,1";
  const char *board = kPortableBoard;
  const char *reserve = "200";  // null: no battery
  const char *capacity = "6120";
  const char *chargeDisabled = "FALSE";
  const char *charger = "FALSE";  // null: no adapter
  const char *revision = "0x1";
  const char *lid = "FALSE";  // null: no display
};

// Turns a Power into the device list of the machine description. A null text leaves out its
// property or device, which differs from "?", a property that is present but gives no usable
// value. Sensors are added in the order of the keys, and the patch tests rely on finding them in
// g->sensors in that order.
Json Devices(const Power &p, const std::vector<const char *> &sensors) {
  Json devices = Json::array();
  if (p.reserve) {
    Json battery = {{"max-capacity", "7650"}, {"reserve", p.reserve}};
    if (p.capacity) battery["capacity"] = p.capacity;
    if (p.chargeDisabled) battery["battery-charge-disabled"] = p.chargeDisabled;
    devices.push_back({{"class", "Battery"}, {"properties", battery}});
  }
  if (p.charger) {
    Json adapter = {{"is-charger-connected", p.charger}};
    if (p.revision) adapter["ac-adapter-rev"] = p.revision;
    devices.push_back({{"class", "ACAdapterPort"}, {"properties", adapter}});
  }
  if (p.lid)
    devices.push_back({{"class", "Display"},
                       {"properties", {{"location", "internal"}, {"is-clamshell-closed", p.lid}}}});
  // The location serves as the sensor's key; the reading plays no part in the patch tests, so one
  // value does for all.
  for (const char *key : sensors)
    devices.push_back({{"class", "Sensor"}, {"properties", {{"location", key}, {"reading", "1"}}}});
  return devices;
}

// Tests the rules that ask the devices themselves. There is no SetUp because Boot provides the
// state, and tests call it again for each case to start from a newly probed machine.
class PowerRulesTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::FreeToolState(); }

  // Boots the machine and walks its devices, as the start-up probe does.
  static void Boot(const Power &p, const std::vector<const char *> &sensors = {}) {
    profile_test::BootProfileMachine(p.model, p.board, Devices(p, sensors));
    // Both calls work on the machine booted above, so they have to come after it.
    InitializeBatteryData();
    FirstLookProfile();
  }
};

// Three things must hold: the key begins with a capital B, the machine is a portable, and it has
// no battery. A reserve of 100 or less counts as no battery, so 100 answers 1 and 101 answers 0.
// "IB0R" fails because its B is not the first letter.
TEST_F(PowerRulesTest, ABatterySensitiveSensorIsABKeyOnAPortableWithoutBattery) {
  struct Case {
    const char *name;
    Power power;
    const char *key;
    u8 expected;
  } const cases[] = {
      {"portable without battery", {.reserve = nullptr}, "B0AC", 1},
      {"portable with battery", {}, "B0AC", 0},
      {"reserve of 100 is no battery", {.reserve = "100"}, "B0AC", 1},
      {"reserve of 101 is a battery", {.reserve = "101"}, "B0AC", 0},
      {"another key", {.reserve = nullptr}, "IB0R", 0},
      {"key in lower case", {.reserve = nullptr}, "b0AC", 0},
      {"all-in-one", {.model = "Kova14,2", .board = kDesktopBoard, .reserve = nullptr}, "B0AC", 0},
      {"'R' eighth, unlisted",
       {.model = "FolvaneR9,1", .board = kUnlistedBoard, .reserve = nullptr},
       "B0AC",
       0},
  };
  for (const Case &c : cases) {
    Boot(c.power);
    EXPECT_EQ(isBatterySensitiveSensor(c.key), c.expected) << c.name;
  }
}

// The key must match in full, the board must be listed and the lid must read as closed. A lid that
// gives no usable value, or a machine with no display, counts as open and answers 0.
TEST_F(PowerRulesTest, TheLidSensitiveSensorIsIO5ROnItsBoardsWithTheLidClosed) {
  const Power lidBoard = {.model = "FolvaneR7,1", .board = kLidBoard, .lid = "TRUE"};
  struct Case {
    const char *name;
    Power power;
    const char *key;
    u8 expected;
  } const cases[] = {
      {"lid closed", lidBoard, "IO5R", 1},
      {"lid open", {.model = "FolvaneR7,1", .board = kLidBoard, .lid = "FALSE"}, "IO5R", 0},
      {"lid not reported", {.model = "FolvaneR7,1", .board = kLidBoard, .lid = "?"}, "IO5R", 0},
      {"no display", {.model = "FolvaneR7,1", .board = kLidBoard, .lid = nullptr}, "IO5R", 0},
      {"another key", lidBoard, "VO5R", 0},
      {"another board", {.lid = "TRUE"}, "IO5R", 0},
      {"unknown board", {.model = "FolvaneRix5,1", .board = "", .lid = "TRUE"}, "IO5R", 0},
  };
  for (const Case &c : cases) {
    Boot(c.power);
    EXPECT_EQ(isClamshellSensitiveSensor(c.key), c.expected) << c.name;
  }

  // The lid read is kept in the first display's record.
  Boot(lidBoard);
  // Clearing the stored value shows that the rule reads the lid from the device again: had it
  // relied on the record, the answer would now be 0.
  g->displays[0].clamshellClosed = 0;
  EXPECT_EQ(isClamshellSensitiveSensor("IO5R"), 1);
  EXPECT_EQ(g->displays[0].clamshellClosed, 1u);
}

// A disconnected adapter makes a sensor sensitive by its key: ID0R on any portable, the other keys
// only on their own boards. A connected one matters only for VD0R, with revision 0x0 and a board
// of the first-generation connector. A charger state that is missing or unreadable is taken as
// connected, so such a machine answers 0 for ID0R.
TEST_F(PowerRulesTest, AdapterSensitivityFollowsTheChargerTheConnectorAndTheBoard) {
  // A portable by its model alone, on no board list, which separates what the family decides from
  // what the boards decide.
  const Power plain = {.model = "Folvane5,1", .board = kUnlistedBoard};
  struct Case {
    const char *name;
    Power power;
    const char *key;
    // 0 means not sensitive, 1 sensitive because the adapter is disconnected, and 4 sensitive
    // because a first-generation adapter is attached. PatchBatterySensors gives the last two
    // different statuses.
    i32 expected;
  } const cases[] = {
      {"disconnected: ID0R on a listed board", {}, "ID0R", 1},
      {"disconnected: ID0R on any portable", plain, "ID0R", 1},
      {"disconnected: ID0R on an unknown board", {.board = ""}, "ID0R", 1},
      {"disconnected: VD0R on its boards", {}, "VD0R", 1},
      {"disconnected: VD0R elsewhere", plain, "VD0R", 0},
      {"disconnected: VD0R on an unknown board", {.board = ""}, "VD0R", 0},
      {"disconnected: IPBR on the first board",
       {.model = "Folvane8,1", .board = kIpbrBoard},
       "IPBR",
       1},
      {"disconnected: IPBR on a later board",
       {.model = "FolvaneLum6,1", .board = kIpbrLaterBoard},
       "IPBR",
       1},
      {"disconnected: IPBR elsewhere", {}, "IPBR", 0},
      {"disconnected: VP0R on its boards",
       {.model = "FolvaneRix7,1", .board = kVp0rBoard},
       "VP0R",
       1},
      {"disconnected: VP0R elsewhere", {}, "VP0R", 0},
      {"disconnected: another key", {}, "TC0P", 0},
      {"disconnected, first-generation adapter: VD0R as on its boards",
       {.revision = "0x0"},
       "VD0R",
       1},
      {"connected: ID0R", {.charger = "TRUE"}, "ID0R", 0},
      {"connected: VD0R", {.charger = "TRUE"}, "VD0R", 0},
      {"connected, first-generation adapter: VD0R",
       {.charger = "TRUE", .revision = "0x0"},
       "VD0R",
       4},
      {"connected, first-generation adapter: ID0R",
       {.charger = "TRUE", .revision = "0x0"},
       "ID0R",
       0},
      {"connected, first-generation adapter, a board that cannot tell",
       {.model = "Folvane5,1", .board = kUnlistedBoard, .charger = "TRUE", .revision = "0x0"},
       "VD0R",
       0},
      {"connected, first-generation adapter, not a portable",
       {.model = "Kova9,1", .board = kConnectorBoard, .charger = "TRUE", .revision = "0x0"},
       "VD0R",
       4},
      {"adapter not readable counts as connected", {.charger = "?"}, "ID0R", 0},
      {"no adapter counts as connected", {.charger = nullptr}, "ID0R", 0},
      {"not a portable, disconnected",
       {.model = "Kova14,2", .board = kDesktopBoard, .reserve = nullptr},
       "ID0R",
       0},
  };
  for (const Case &c : cases) {
    Boot(c.power);
    EXPECT_EQ(isAdapterSensitiveSensor(c.key), c.expected) << c.name;
  }
}

// The order matters: it is the order of the booted sensors and of the columns in each Statuses
// row.
constexpr std::array<const char *, 7> kPatchKeys = {"ID0R", "VD0R", "IPBR", "VP0R",
                                                    "B0AC", "IO5R", "TC0P"};
using Statuses = std::array<i32, kPatchKeys.size()>;
// The status a sensor has after Boot; finding it after a patch shows that the sensor was passed
// over.
constexpr i32 kUntouched = kTestStatusUntested;

// The status tells the reason: -4 for a disconnected adapter, -100 for an attached
// first-generation one, -11 for disabled charging and -101 for a capacity below 10 or unreadable.
// ID0R adds to the current count, VD0R and VP0R to the voltage count, but a sensor marked -101 is
// not counted. In the first case ID0R and VD0R both get -4, which gives one of each.
TEST_F(PowerRulesTest, PatchingMarksAndCountsTheAdapterAndChargeDependentSensors) {
  const i32 u = kUntouched;
  struct Case {
    const char *name;
    Power power;
    Statuses statuses;  // of the sensors kPatchKeys, in order
    u32 current;
    u32 voltage;
  } const cases[] = {
      {"adapter disconnected", {}, {-4, -4, u, u, u, u, u}, 1, 1},
      {"first-generation adapter attached",
       {.charger = "TRUE", .revision = "0x0"},
       {u, -100, u, u, u, u, u},
       0,
       1},
      {"charging disabled on a charge-control board",
       {.chargeDisabled = "TRUE", .charger = "TRUE"},
       {u, u, u, -11, u, u, u},
       0,
       1},
      {"charge state missing on a charge-control board: not locked",
       {.chargeDisabled = nullptr, .charger = "TRUE"},
       {u, u, u, u, u, u, u},
       0,
       0},
      {"charging disabled wins over a low capacity",
       {.capacity = "5", .chargeDisabled = "TRUE", .charger = "TRUE"},
       {u, u, u, -11, u, u, u},
       0,
       1},
      {"charge state not read off the charge-control boards, low capacity",
       {.model = "Folvane5,1",
        .board = kUnlistedBoard,
        .capacity = "9",
        .chargeDisabled = nullptr,
        .charger = "TRUE"},
       {u, u, u, -101, u, u, u},
       0,
       0},
      {"capacity not readable",
       {.model = "Folvane5,1", .board = kUnlistedBoard, .capacity = nullptr, .charger = "TRUE"},
       {u, u, u, -101, u, u, u},
       0,
       0},
      {"capacity of 10",
       {.model = "Folvane5,1", .board = kUnlistedBoard, .capacity = "10", .charger = "TRUE"},
       {u, u, u, u, u, u, u},
       0,
       0},
      {"adapter dependence wins over the charge state",
       {.model = "FolvaneRix8,1", .board = kVp0rChargeBoard, .chargeDisabled = "TRUE"},
       {-4, -4, u, -4, u, u, u},
       1,
       2},
      {"not a portable",
       {.model = "Kova14,2", .board = kDesktopBoard},
       {u, u, u, u, u, u, u},
       0,
       0},
  };
  // The reasons have an order. On the "FolvaneRix8,1" board VP0R depends on the adapter and
  // charging is disabled too, and it gets -4, not -11, making two voltage sensors with VD0R.
  // Disabled charging in turn comes before low capacity: with a capacity of 5 VP0R gets -11, not
  // -101.
  for (const Case &c : cases) {
    Boot(c.power, {kPatchKeys.begin(), kPatchKeys.end()});
    // Stops the test on a mismatch, because the loop below indexes the sensors by position in
    // kPatchKeys.
    ASSERT_EQ(g->sensorCount, kPatchKeys.size()) << c.name;
    // A starting value of 7 shows that the patch sets the counts back before it counts: without
    // that, one marked sensor would give 8.
    g->patchedBatterySensorCount = g->patchedCurrentSensorCount = g->patchedVoltageSensorCount = 7;
    PatchBatterySensors();
    for (size_t i = 0; i < kPatchKeys.size(); ++i)
      EXPECT_EQ(g->sensors[i].testStatus, c.statuses[i]) << c.name << ": " << kPatchKeys[i];
    // These machines all have a battery, so B0AC is never marked and the count ends at 0.
    EXPECT_EQ(g->patchedBatterySensorCount, 0u) << c.name;
    EXPECT_EQ(g->patchedCurrentSensorCount, c.current) << c.name;
    EXPECT_EQ(g->patchedVoltageSensorCount, c.voltage) << c.name;
  }
}

// The adapter is disconnected on a portable, so ID0R and VD0R would get -4 if there were a
// battery. Without one the patch stops before it resets the counts, so the 7s remain; a caller
// cannot take the counts as fresh after every call.
TEST_F(PowerRulesTest, WithoutABatteryPatchingTouchesNothing) {
  Boot({.reserve = nullptr}, {"ID0R", "VD0R", "VP0R"});
  g->patchedBatterySensorCount = g->patchedCurrentSensorCount = g->patchedVoltageSensorCount = 7;
  PatchBatterySensors();
  for (u32 i = 0; i < g->sensorCount; ++i) EXPECT_EQ(g->sensors[i].testStatus, kUntouched) << i;
  EXPECT_EQ(g->patchedBatterySensorCount, 7u);
  EXPECT_EQ(g->patchedCurrentSensorCount, 7u);
  EXPECT_EQ(g->patchedVoltageSensorCount, 7u);
}

// The second call finds sensors already marked -4 and must reach the same totals. It does because
// the counts start again from 0 on each call, where adding to the old ones would give 2.
TEST_F(PowerRulesTest, PatchingTwiceCountsOnce) {
  Boot({}, {"ID0R", "VD0R", "TC0P"});
  PatchBatterySensors();
  PatchBatterySensors();
  EXPECT_EQ(g->sensors[0].testStatus, -4);
  EXPECT_EQ(g->sensors[1].testStatus, -4);
  EXPECT_EQ(g->patchedCurrentSensorCount, 1u);
  EXPECT_EQ(g->patchedVoltageSensorCount, 1u);
}

TEST_F(PowerRulesTest, LidPatchingMarksIO5RWhileTheLidIsClosed) {
  for (const char *lid : {"TRUE", "FALSE"}) {
    Boot({.model = "FolvaneR7,1", .board = kLidBoard, .lid = lid}, {"IO5R", "VO5R", "TC0P"});
    // PatchSensors adds to the counts it finds, unlike PatchBatterySensors, which starts them
    // again. From 2, a closed lid gives 3 current sensors and an open one leaves 2. Patching the
    // battery sensors afterwards would therefore lose the lid's share.
    g->patchedCurrentSensorCount = 2;
    g->patchedVoltageSensorCount = 2;
    PatchSensors();
    const bool closed = std::strcmp(lid, "TRUE") == 0;
    // Only the exact key IO5R takes the lid status -5; VO5R differs in its first letter and stays
    // untested.
    EXPECT_EQ(g->sensors[0].testStatus, closed ? -5 : kUntouched) << lid;
    EXPECT_EQ(g->sensors[1].testStatus, kUntouched) << lid;
    EXPECT_EQ(g->sensors[2].testStatus, kUntouched) << lid;
    EXPECT_EQ(g->patchedCurrentSensorCount, closed ? 3u : 2u) << lid;
    EXPECT_EQ(g->patchedVoltageSensorCount, 2u) << lid;
  }
}

}  // namespace
