// Model data of the machine knowledge: board lists and per-model texts.
// Every list stands here once, under its own name, for every part of the
// tool that consults it.
#pragma once

#include "BoardIdentifiers.h"
#include "ServicePlanNames.h"
#include "TeskTypes.h"

// A list of board identifiers, compared over the machine's boardIdLength.
struct BoardList {
  const char *const *boards;
  u32 count;
};

// Board identifiers that lists outside this file name as well.
using boards::kBoardKova14_2;

// 1 when the machine's board identifier is one of the list's.
u8 BoardInBoardList(const BoardList &list);
// 1 when the machine's whole board identifier is one of the list's.
u8 BoardInBoardListExact(const BoardList &list);
// 1 when the machine's model identifier begins with family (over its length).
u8 ModelInFamily(const char *family);
// 1 on a professional portable: a "Folvane" model whose eighth character is
// 'R'; the plain and light portables have another character there.
u8 IsProPortable();

// ---- Hardware-description list

// Place text of one sensor entry: what the sensor measures or where it sits.
struct SensorPlaceText {
  const char *key;
  const char *place;
};
// One record per sensor entry of the common list, in list order.
extern const SensorPlaceText kSensorPlaceTexts[];
extern const u32 kSensorPlaceTextCount;

// One board-specific write: the sensor entry at index gets key and the
// sensor description built from place.
struct HwListBoardWrite {
  u16 index;
  const char *key;
  const char *place;
};

struct HwListWrites {
  const HwListBoardWrite *writes;
  u32 count;
};

// A board block applies when the board is in boards, or the model is of
// family (null: no family). Its own writes come first; then, when the board
// is also in nestedBoards, nestedWrites, else otherWrites.
struct HwListBoardBlock {
  BoardList boards;
  const char *family;
  HwListWrites writes;
  BoardList nestedBoards;
  HwListWrites nestedWrites;
  HwListWrites otherWrites;
};

// The blocks of one chain are tried in order; only the first that applies runs.
struct HwListBlockChain {
  const HwListBoardBlock *blocks;
  u32 count;
};
// The chains run one after the other, each on its own.
extern const HwListBlockChain kHwListBlockChains[];
extern const u32 kHwListBlockChainCount;

// ---- Device lookups

// Workstation boards whose ECC modules keep the first set of slot entries.
extern const BoardList kBoardsWithoutEccSlotShift;

// ---- Start-up probe

// Boards whose hardware needs time before it can be probed.
extern const BoardList kBoardsNeedingProbeTime;

// ---- Machine identity

// Texts a rule compares with, such as configuration codes.
struct CodeList {
  const char *const *codes;
  u32 count;
};

// Boards whose firmware reports one identifier for several hardware variants.
extern const BoardList kBoardIdOverrideBoards;

// What one variant rule knows of its board: the identifier the firmware
// reports, and either the variant's own identifier a swap puts in its place
// or the service-plan name (a literal name, or a model code beginning with
// 'F') it gives the machine. Two rules may share a board, each with its own
// record. Configuration codes are three characters.
struct IdentityVariant {
  const char *board;
  const char *sibling;
  const char *servicePlanName;
  CodeList keepCodes{};       // configuration codes of the variant that keeps the board
  CodeList otherKeepCodes{};  // the codes a second speed of the board keeps by
};

// Variants told apart by a service-plan name, in the order they are tried.
extern const IdentityVariant kZv6eNameVariant;
extern const IdentityVariant kZv3eNameVariant;
extern const IdentityVariant kP62NameVariant;
extern const IdentityVariant kP71eNameVariant;
extern const IdentityVariant kP73eNameVariant;
extern const IdentityVariant kP73eSecondNameVariant;
extern const IdentityVariant kP64NameVariant;
// Variants told apart by a sibling identifier, in the order they are tried.
extern const IdentityVariant kSpeedVariant;
extern const IdentityVariant kW14cVariant;
extern const IdentityVariant kW27Variant;
extern const IdentityVariant kW38Variant;
extern const IdentityVariant kBluetoothVariant;
extern const IdentityVariant kServerVariant;
extern const IdentityVariant kSharedServerVariant;
extern const IdentityVariant kLogicBoardCodeVariant;
extern const IdentityVariant kSpeed200Variant;
extern const IdentityVariant kSharedSpeedVariant;  // the board of kSharedServerVariant
extern const IdentityVariant kConfigCodeVariant;
extern const IdentityVariant kConfigOrSpeedVariant;
extern const IdentityVariant kSecondConfigCodeVariant;
extern const IdentityVariant kServerOnlyVariant;

// Workstation boards; on the one model that carries them the processor and
// personality choose among four siblings.
extern const BoardList kWorkstationBoards;
extern const char kWorkstationModel[];
struct WorkstationSiblings {
  const char *server;       // 20 characters
  const char *newerServer;  // 20 characters
  const char *plain;        // 12 characters
  const char *newerPlain;   // 20 characters
};
extern const WorkstationSiblings kWorkstationSiblings;

// ---- First-look walk

// When a row of the video-memory table applies on its boards.
enum VideoMemoryCondition : u8 {
  kVramAnyChip,    // always
  kVramIntelChip,  // the chip text begins with "Intel"
  kVramRead512,    // the size read is exactly "512"
};

// One row of the video-memory table: on its boards, under its condition, the
// size read is replaced by result (null: by no value, the field is not set).
struct VideoMemoryRow {
  BoardList boards;
  VideoMemoryCondition condition;
  const char *result;
};
// Tried in order; the first row that applies wins.
extern const VideoMemoryRow kVideoMemoryRows[];
extern const u32 kVideoMemoryRowCount;

// Boards whose processor packages report eight cores for four.
extern const BoardList kCoreCountBoards;
// Boards whose later "ALV0" sensor device stands in for the first one's.
extern const BoardList kAlv0Boards;
// Boards whose keyboard has a backlight it does not report.
extern const BoardList kKeyboardBacklightBoards;

// ---- Capability rules

// Professional portables whose model identifier has 'R' eighth without being
// "FolvaneRix": the portable test knows them by board, in two lists.
extern const BoardList kProPortableBoards;
extern const BoardList kEarlyProPortableBoards;
// Boards whose built-in camera is excluded from testing.
extern const BoardList kCameraExcludedBoards;
// Boards with the high-speed port, and the one variant that reports the
// first twelve characters of a listed board but has no port.
extern const BoardList kThunderboltBoards;
extern const BoardList kNoThunderboltVariantBoards;
// Boards outside the light portables whose firmware carries the wireless driver.
extern const BoardList kFirmwareWirelessDriverBoards;
// The workstation family's one 20-character board: it has wireless, and four
// memory slots.
extern const BoardList kLateWorkstationBoards;
// Boards that cannot have Bluetooth, and workstation boards where it is optional.
extern const BoardList kNoBluetoothBoards;
extern const BoardList kBluetoothOptionalBoards;
// Boards without an infrared receiver, tried before and after the workstation family.
extern const BoardList kNoInfraredBoards;
extern const BoardList kNoInfraredOtherBoards;
// Boards with the SD card reader on the logic board, and on a card of its own.
extern const BoardList kLogicBoardSdCardBoards;
extern const BoardList kSdCardOnCardBoards;
// Workstation boards whose processors predate the MCP79 chipset generation.
extern const BoardList kPreMcp79WorkstationBoards;
// Workstation boards with four memory slots when they carry one processor package.
extern const BoardList kSingleProcessorWorkstationBoards;
// All-in-one boards with two memory slots.
extern const BoardList kTwoSlotKovaBoards;
// Boards whose memory is soldered: every probed module is a slot.
extern const BoardList kSolderedMemoryBoards;
// Boards whose "IO5R" current reads differently with the lid closed.
extern const BoardList kLidSensitiveBoards;
// Boards on which a sensor reads differently with the adapter disconnected:
// "VD0R"; "IPBR" (two lists); "VP0R".
extern const BoardList kAdapterSensitiveVD0RBoards;
extern const BoardList kAdapterSensitiveIPBRBoards;
extern const BoardList kAdapterSensitiveVP0RBoards;
extern const BoardList kAdapterSensitiveIPBRLaterBoards;
// Boards whose battery charging can be disabled; the same boards take the
// forced 4 x 4 layout of the module pictures.
extern const BoardList kChargeControlBoards;
// Boards that can tell a first-generation magnetic-connector adapter.
extern const BoardList kFirstGenerationConnectorBoards;
// Boards with an ExpressCard slot.
extern const BoardList kExpressCardBoards;
// Boards whose camera is not tested by default, in two lists.
extern const BoardList kCameraUntestedBoards;
extern const BoardList kCameraUntestedLaterBoards;
// Boards whose camera is never supported, in two lists.
extern const BoardList kCameraNeverSupportedBoards;
extern const BoardList kCameraNeverSupportedLaterBoards;

// ---- Marketing names

// Graphics naming: the boards on which one chip code takes another name.
extern const BoardList kMobilityX1600Boards;      // "M56": the portables' Mobility part
extern const BoardList kSandyBridgeHd4000Boards;  // "Intel SNB Graphics" shown as HD 4000
extern const BoardList kRadeon6630mBoards;        // "WHPRO" as the 6630M
extern const BoardList kIrisProGraphicsBoards;    // "Intel Haswell Graphics" as Iris Pro
extern const BoardList kIrisGraphicsBoards;       // "Intel Haswell Graphics" as Iris
// "MCP79 GeForce": the desktop part on the first list, the mobile part on the
// second (beside the plain and light portables), the desktop part again on the third.
extern const BoardList kGeForce9400Boards;
extern const BoardList kGeForce9400mBoards;
extern const BoardList kLateGeForce9400Boards;
// "G96": the GT 120 on the first list, the 9600M GT on the second.
extern const BoardList kGeForceGt120Boards;
extern const BoardList kGeForce9600mGtBoards;

// Processor naming: the board whose Xeon is named by its series, and the
// boards whose Core i5 and i7 names carry no core count.
extern const BoardList kXeonE5Boards;
extern const BoardList kUncountedCoreNameBoards;

// ---- Processor speed text

// Boards whose speed text names the turbo speed, by turbo table group; the
// boards of group C2 are also group C's.
extern const BoardList kTurboGroupABoards;
extern const BoardList kTurboGroupBBoards;
extern const BoardList kTurboGroupCBoards;
extern const BoardList kTurboGroupC2Boards;
// The board whose speed text names the core count.
extern const BoardList kCoreWordBoards;

// ---- Unit helpers

// Boards of the boot-ROM field-version check.
extern const BoardList kFieldVersionBoards;

// The minimum boot-ROM version of some boards of the check, in the
// three-part form "model.major.<letter>minor"; the first row whose boards
// hold the machine's applies, and a board in none has no minimum.
struct BootRomMinimum {
  BoardList boards;
  const char *minimum;
};
extern const BootRomMinimum kBootRomMinimums[];
extern const u32 kBootRomMinimumCount;

// Boards whose audio volume counts as low up to threshold, included; the
// first group holding the machine's board applies, else the default.
struct LowAudioGroup {
  BoardList boards;
  u32 threshold;
};
extern const LowAudioGroup kLowAudioGroups[];
extern const u32 kLowAudioGroupCount;
extern const u32 kDefaultLowAudioThreshold;

// ---- Service-plan names

// The constant name table: Velto's rows give a name and a board identifier each.
extern const SheltraNames kSheltraNameTable[kSheltraNameRows];

// A family character of a model code (its position 2) and its text.
struct SheltraFamily {
  char code;
  const char *text;
};
// Families whose character names the whole service-plan name.
extern const SheltraFamily kSheltraFamilyNames[];
extern const u32 kSheltraFamilyNameCount;
// Families whose text begins the name, ending in "(" or ", ".
extern const SheltraFamily kSheltraFamilyPrefixes[];
extern const u32 kSheltraFamilyPrefixCount;

// The boards the row markers '1', '2', ... stand for, in marker order.
extern const char *const kSheltraMarkerBoards[];
extern const u32 kSheltraMarkerBoardCount;

// Boards whose service-plan name the gateway is not expected to know.
extern const BoardList kBoardsUnknownToServer;

// ---- Software inventory

// The minimum operating-system release of a board: version "10.minor" or
// "10.minor.patch", build of two digits, a capital letter and a number.
constexpr u32 kOsMinimumTextSize = 64;
constexpr u32 kOsMinimumRowCount = 50;
struct OsMinimumRow {
  char board[kOsMinimumTextSize];
  char minimumVersion[kOsMinimumTextSize];
  char minimumBuild[kOsMinimumTextSize];
};
// Searched in order; a row applies when its board equals the machine's whole.
extern const OsMinimumRow kOsMinimumRows[kOsMinimumRowCount];
// Boards whose installations up to 10.7.2 get a warning, not a pass.
extern const BoardList kOsWarningBoards;
// The board on which a two-drive "Boot Strata" volume is no compound volume.
extern const BoardList kCompoundExcludedBoards;

// ---- Module pictures and drives

// The drive-check boards: the ROM-mode and drive-firmware checks run only
// here, and only here does the drive picture take the states 4 to 6.
extern const BoardList kDriveCheckBoards;

// ---- Detail windows and their rows

// Boards whose display window is 40 pixels wider.
extern const BoardList kDisplayWidthBoards;
// The board outside the TarNex family whose fan window shifts its speed
// column and whose memory window shows the ECC column.
extern const BoardList kFanColumnBoards;
// The forced-layout boards whose hardware panel is the large one.
extern const BoardList kLargePanelBoards;
// Boards whose graphics memory is GDDR5: the GPU window names it in its head.
extern const BoardList kGddr5Boards;

// ---- The sensor window

// Boards whose box columns stand 16 pixels apart instead of 24.
extern const BoardList kSensorColumnGapBoards;
// Boards whose right-hand box column stands 56 pixels in from the edge.
extern const BoardList kSensorRightColumnBoards;
// Boards whose power box splits in two when it would pass the OK button
// (besides every "FolvaneLum" model).
extern const BoardList kSensorPowerSplitBoards;
// Boards whose fitted window keeps the 28 pixels the others give up.
extern const BoardList kSensorFitKeepBoards;
// Boards whose fitted window is at least 900 pixels wide.
extern const BoardList kSensorWideFitBoards;
// Boards on which "TH1R" and "TCXr" read -124 when they work.
extern const BoardList kNegativeSensorBoards;
// Boards whose fitted window then grows by a fixed width and height.
struct SensorWindowAdjustment {
  const char *board;
  i32 width;
  i32 height;
};
extern const SensorWindowAdjustment kSensorWindowAdjustments[];
extern const u32 kSensorWindowAdjustmentCount;
