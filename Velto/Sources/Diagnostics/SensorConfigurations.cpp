// The expected sensors and fans of every supported board: one list of board
// groups, each naming its boards, its sensor list, its fan list and its
// hooks once; a list several groups share is written once. Keys are texts
// resolved to hardware-description indices while this file is compiled, so
// a key the list does not hold does not build. The builders copy every list
// into the tool state, where the hooks and the run-time adjustments change
// only that copy.
#include "BoardIdentifiers.h"
#include "HwListIndex.h"
#include "SensorChecks.h"

namespace {

using namespace boards;

// One expected entry, written as its key.
struct Key {
  // The conversion is implicit on purpose, so a plain braced list of texts initialises a Key
  // array. Being consteval, it does the lookup during compilation and leaves only the index in the
  // object; no text is searched when the tables are built.
  consteval Key(const char *key) : id(HwListIndex(key)) {}
  // CopyKeys writes this index into an item's hwListId, and GroupsAreWhole compares it to check
  // the order of a list's tail.
  i32 id;
};

// A view of a key array that it does not own. The array has to outlive the view, which holds for
// the namespace-level lists below, since both builders read them through kBoardGroups on every
// call.
struct KeyList {
  const Key *keys;
  // Number of keys, which also serves as the starting value for the room calculations in
  // SensorRoomOf and FanRoomOf.
  u16 count;
};
// N is deduced from the array, so a list's count follows its contents and needs no upkeep when a
// key is added or removed. The array is taken by reference and only its address is kept, so pass a
// named static list, not a temporary.
template <u32 N>
constexpr KeyList List(const Key (&keys)[N]) {
  // The cast narrows the array length to the width of the count; a list of more than 65535 keys
  // would lose its upper bits here.
  return {keys, u16(N)};
}

// ---- Sensor lists

// Workstations
constexpr Key kTarNex5NewerSensors[] = {
    "TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH", "TCAD", "TCBH",
    "TCBD", "TM0P", "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TMAP", "TN0H", "TN0C",
    "TN0P", "TH1P", "TH2P", "TH3P", "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C",
    "IN0C", "VCAC", "VCBC", "VN0C", "VD0R", "ID0R", "PC1C", "PC2C", "IO0R"};
// The five workstation boards with one processor; the second's sensors follow.
constexpr Key kTarNexSensors[] = {
    "Ie1S", "Ie2S", "Ie3S", "Ie4S", "IeAS", "IeBS", "Ve1S", "Ve2S", "Ve3S", "Ve4S", "VeAS",
    "VeBS", "TCAH", "TCAD", "TCAC", "ICAC", "ICAB", "VCAC", "VCAB", "TM0P", "TM1P", "TM2P",
    "TM3P", "TM4P", "TM9P", "TMAP", "TM0S", "TM1S", "TM2S", "TM3S", "TM8S", "TM9S", "TMAS",
    "TMBS", "TM4S", "TM5S", "TM6S", "IMAS", "VMAS", "VMBS", "TA0P", "TA1P", "TN0D", "TN0H",
    "TN0C", "TN0P", "TH1P", "TH2P", "TH3P", "TH4P", "Tp0C", "Tp1C", "Tp0P", "Tp1P", "IN0C",
    "IN1C", "VN0C", "VN1C", "PC0C", "PC1C", "IO0R", "ID0R"};
// BuildSensorConfigurations copies these twelve keys directly behind the 62 of kTarNexSensors and
// counts them as expected only when the machine has more than one processor: 62 items with one, 74
// with two. Adding a key here also widens the room that SensorRoomOf reserves.
constexpr Key kTarNexSecondProcessorSensors[] = {"TM5P", "TM6P", "TM7P", "TM8P", "TCBC", "TCBD",
                                                 "TCBH", "ICBB", "ICBC", "IMBS", "VCBC", "VCBB"};
// The first 39 keys are those of kTarNex5NewerSensors in the same order, and six more follow from
// TH0P on. The two are separate arrays, so a correction to a common key has to be made in both.
constexpr Key kTarNexRiserSensors[] = {
    "TC0D", "TN0D", "TH0o", "PC0C", "IC0C", "VC0C", "TA0P", "TCAH", "TCAD", "TCBH", "TCBD", "TM0P",
    "TM1P", "TM2P", "TM3P", "TM8P", "TM9P", "TMAP", "TN0H", "TN0C", "TN0P", "TH1P", "TH2P", "TH3P",
    "Tp0C", "Tp1C", "Tp0P", "ICAC", "ICBC", "IC1C", "IN0C", "VCAC", "VCBC", "VN0C", "VD0R", "ID0R",
    "PC1C", "PC2C", "IO0R", "TH0P", "TA1P", "TCAC", "TCBC", "ICAB", "ICBB"};
// Read through its filtered and raw keys.
constexpr Key kTarNex7Sensors[] = {
    "TA0p", "TA1p", "TA2p", "TC0p", "TC1p", "TCXr", "TCXc", "TG0d", "TG0p", "TG1d", "TG1p", "TG0r",
    "TG1r", "TI0p", "TI1p", "TI0t", "TL0p", "TL1p", "TL2p", "TM0p", "TM1p", "TM2p", "TM3p", "Tm0p",
    "Tm1p", "Tm2p", "Tb0p", "Te0t", "Tp0t", "TS0p", "TS2p", "IC0C", "ICTR", "IG0S", "IG1R", "IG1S",
    "IMTR", "ID0R", "IF0r", "IN0r", "IP0r", "VC0C", "VCTR", "VG0S", "VG1R", "VG1S", "VC0S"};

// All-in-one desktops
constexpr Key kKova14Sensors[] = {"TC0P", "TG0D", "TH0P", "TL0P", "TA0P",
                                  "TO0P", "PC0R", "IC0R", "VC0C", "ALSL"};
// Shared by two boards of one group. The 24 keys are followed by nine free items for the group's
// optional hook, so each build reserves 33 items for it.
constexpr Key kKova9To10Sensors[] = {
    "TC0P", "TC0D", "TA0P", "TA1P", "TH1P", "TS0C", "TN0D", "TV0P", "TALP", "Ta0P", "IC0C", "IC0R",
    "IO0C", "IN0C", "IO0R", "IG1C", "IG0F", "VC0C", "VO0C", "VS1C", "PC0C", "PCPT", "PHDC", "ALSL"};
constexpr Key kKova8Sensors[] = {"TC0P", "TC0D", "TH1P", "TO0P", "TL0P", "TG0D", "TC0H",
                                 "TC2C", "Th1H", "TS0C", "TN0D", "TV0P", "TG1D", "TL0V",
                                 "IC0C", "ICI0", "IR1R", "VC0C", "VC0R", "VG0C", "VN0C",
                                 "VO0C", "VG0F", "VG0U", "VR1R", "PC0R", "PC0C", "PHDC"};
constexpr Key kW14cSensors[] = {"TC0P", "TC0D", "TH0P", "TG0H", "TALP", "IC0C", "ID0R",
                                "IO0C", "IN0C", "IG0F", "IR1R", "VC0C", "VC0R", "VG0R",
                                "VN1C", "VS2C", "VR3R", "VR1R", "ALSL"};
// These 21 keys are always expected; the hard disk and solid state sensors are left to the
// optional hook, which has five items of room behind them, 26 in all.
constexpr Key kZv6eSensors[] = {"TC0P", "TC0D", "TH0P", "TH1P", "TO0P", "TL0P", "TG0H",
                                "TG0P", "TV0P", "TL0V", "TH2P", "Ta0P", "IC0C", "ID0R",
                                "IG0C", "IG0c", "IHDC", "IG0F", "IR1R", "VG0C", "PCPT"};
// The 14 keys are the fixed part. Four more items are reserved for the drive sensors its optional
// hook may append, which makes 18.
constexpr Key kKova15Sensors[] = {"TC0P", "TC0D", "TA1P", "TG0D", "IC0C", "ID0R", "IH0C",
                                  "IC1C", "IC0I", "IR3R", "IR4R", "VC0C", "VC1C", "VG0c"};
constexpr Key kKova7Sensors[] = {"ALSL", "IC0R", "ID0R", "TC0D", "TC0P",
                                 "TO0P", "VC0C", "VC0R", "VD0R"};
constexpr Key kKova7LargeSensors[] = {"TC0P", "TA0P", "TH0P", "TH1P", "TL0P", "TM0P", "TW0P",
                                      "TS0C", "TL1V", "TALP", "IC0C", "IH05", "IG0F", "VC0C",
                                      "VG0C", "VS2C", "VH05", "VR3R", "PD0R", "ALSL"};
constexpr Key kKova11Sensors[] = {"TC0P", "TH0P", "TH1P", "TO0P", "TL0P", "TG0D", "TG0P", "TC2C",
                                  "TM0P", "TW0P", "TN0P", "TG1D", "TL0V", "Ta0P", "IC0C", "IH0C",
                                  "IC1C", "ICI0", "IG0F", "IC0H", "IG0H", "IO0H", "VC0C", "VS2C",
                                  "VG0F", "VH05", "VR3R", "VC2C", "ALSL", "mDTS0"};
constexpr Key kKova12Sensors[] = {"TC0P", "TC0D", "TA0P", "TO0P", "TG0P", "TC0H", "TALP",
                                  "TCGc", "TCSc", "IC0C", "IH0C", "IH05", "IG0U", "IR0R",
                                  "IR1R", "VC0C", "VO0C", "VR3R", "VC2C", "ALSL", "mDTS0"};
constexpr Key kKova13Sensors[] = {"TC0P", "TC0D", "TA1P", "TH0P", "TO0P", "TC0H", "TC2C",
                                  "TS0C", "TCSA", "TV0P", "TALP", "TCGc", "TCSc", "IC0C",
                                  "ID0R", "IO0C", "IN0C", "IO0R", "IH05", "IO0H", "VD0R",
                                  "VC2C", "PN0R", "ALSL", "mDTS0"};
// Two groups use this list, for the boards that capability_boards and name_boards each call
// kBoardKova14_1. An edit here changes what both expect.
constexpr Key kKova14EarlySensors[] = {
    "TC0P", "TC0D", "TA0P", "TO0P", "TL0P", "TG0D", "TG0H", "TC0H", "TM0P", "TCSA", "TL0V", "TH2P",
    "TALP", "Ta0P", "IC0C", "IG0C", "IG0c", "IR1R", "VC0R", "VO0C", "VM0R", "VR1R", "ALSL"};
constexpr Key kW27Sensors[] = {"TC0P", "TC0D", "TO0P", "TP0P", "TG0P", "TW0P", "TN0P",
                               "TG1D", "IC0C", "ID0R", "IG0C", "IHDC", "IODC", "IR1R",
                               "VC0C", "VG0C", "VD0R", "VC1C", "VN1C", "PN0R", "ALSL"};
// Three groups refer to this list: the one for kBoardW38 and those for kBoardKova9_2 and
// kBoardKova10_2. To change the sensors of just one of them, give that group a list of its own.
constexpr Key kW38Sensors[] = {"TC0P", "TA0P", "TA1P", "TH0P", "TH1P", "TP0P", "TG0D", "TG0P",
                               "TM0P", "Th1H", "TN0D", "TN0P", "TG1D", "TALP", "IC0C", "ID0R",
                               "IC0R", "IN0C", "VC0C", "VC0c", "VS1C", "VG0U", "ALSL"};
constexpr Key kKovaSpeedSensors[] = {"TC0P", "TC0D", "TO0P", "TC2C", "TALP", "IC0C", "ID0R",
                                     "IO0C", "IO0R", "IG1C", "VC0C", "PC0R", "ALSL"};
constexpr Key kKova11LateSensors[] = {"TC0P", "TA0P", "TA1P", "TH1P", "TL0P", "TG1D", "TALP",
                                      "IC0C", "ID0R", "IR0R", "VC0C", "VN0C", "VC2C"};
// Used by two groups, whose boards have the same constant name in capability_boards and
// name_boards.
constexpr Key kKova13LateSensors[] = {"TC0P", "TC0D", "TO0P", "TG0D", "TG0H", "TG0P", "TM0P",
                                      "TG1D", "TALP", "Ta0P", "IC0R", "IH0C", "IO0R", "IHDC",
                                      "IC0I", "IG0F", "IG0U", "VC0C", "VG0C", "VG0U", "PP0R"};

// Small desktops
constexpr Key kKovaMini5Sensors[] = {"TC0P", "TA0P", "TH0P", "TN0D", "TN0P", "TM0P", "TW0P", "TN1P",
                                     "TS0C", "TM1P", "TPCD", "TMCD", "IC0C", "IH0C", "IN3R", "IM0r",
                                     "IP1R", "VC0C", "VC0R", "VC0c", "VP1r", "VP0r", "PC0C"};
// Its last four are the discrete graphics' sensors.
constexpr Key kKovaMini3Sensors[] = {"TC0D", "TC0P", "TN0D", "TN0P", "TH0P", "TA0P", "TW0P",
                                     "TM0P", "IC0C", "VC0C", "IN0C", "VN0C", "ID0R", "VD0R",
                                     "PC0C", "PDTR", "IM0C", "VG0R", "TG0D", "TG0H", "IG0R"};
// Serves the groups of kBoardKovaMini1_1 and kBoardKovaMini2_1, so a change affects both boards.
constexpr Key kKovaMini1Sensors[] = {"TC0D", "TH0P", "TCSA", "TM1P", "TPCD", "TMCD", "IC0C",
                                     "ID0R", "IH0R", "VC0C", "VC0c", "VW0C", "PN0R"};
constexpr Key kKovaMini3EarlySensors[] = {
    "TC0P", "TC0D", "TA0P", "TH0P", "TN0D", "TC0H", "TN1P", "TN1D", "TS0C", "TM1P", "TMCD", "IC0C",
    "ID0R", "IM0C", "IH0R", "IC0R", "IM0R", "VC0C", "VP1r", "VP0r", "VN1R", "PC0R", "PN0C", "PD0R"};
constexpr Key kKovaMini4Sensors[] = {
    "TC0P", "TA0P", "TH0P", "TN0D", "TN0P", "TW0P", "TN1D", "TCSA", "TS0C", "TPCD", "TMLB", "IC0C",
    "IM0C", "IH0R", "IO0R", "IN1C", "IM0R", "IN1R", "VC0C", "VM0R", "VN1C", "VN0R", "PDTR", "PP0R"};
constexpr Key kKovaMini6Sensors[] = {"TC0D", "TA0P", "TN0D", "TN0P", "TCSA", "TS0C",
                                     "IC0C", "ID0R", "IH0R", "IP0R", "VC0C", "VP0r",
                                     "VN1R", "VCRP", "PC0C", "PN0R"};
// A full list in its own right, not a reduced kKovaMini6Sensors: it also holds keys the other
// lacks, such as TC0P and TN1P, so neither can be derived from the other.
constexpr Key kKovaMini6NoPortSensors[] = {"TC0P", "TC0D", "TN0P", "TN1P", "TO0P",
                                           "TS0C", "IC0C", "ID0R", "IM0C", "IO0R",
                                           "IN1C", "IP1R", "VC0C", "VCRP", "PC0C"};
constexpr Key kBluetoothSensors[] = {"TC0P", "TC0D", "TW0P", "TN1P", "TN1D", "TCSA",
                                     "TS0C", "ID0R", "IM0R", "IN1R", "VC0C", "VP0r"};
constexpr Key kServerSensors[] = {"TC0D", "TH0P", "TN0P", "TP0P", "TC0H", "TO0P", "TS0C", "TPCD",
                                  "IC0C", "ID0R", "IH0R", "IM0R", "IN3R", "IM0r", "IP0R", "VC0C",
                                  "VN0C", "VM0R", "VN1C", "VN0R", "PC0C", "PN0C"};
constexpr Key kSharedServerSensors[] = {"TC0P", "TA0P", "TN0D", "TP0P", "TC0H", "TO0P", "TCSA",
                                        "IC0C", "ID0R", "IM0C", "IH0R", "IC0R", "IO0R", "IN3R",
                                        "IP1R", "VC0C", "VN1C", "VN0R", "PP0R"};
constexpr Key kServerOnlySensors[] = {
    "TC0P", "TC0D", "TA0P", "TH0P", "TW0P", "TP0P", "TN1P", "TPCD", "IC0C", "ID0R", "IN0C", "IM0C",
    "IC0R", "IN1C", "IM0R", "IM0r", "IP0R", "VC0C", "VN0C", "VC0R", "VN1C", "PC0C", "PD0R", "PP0R"};

// Professional portables
constexpr Key kFolvaneR9Sensors[] = {"TC0P", "TC0D",  "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P",
                                     "TH0O", "mDTS0", "IC0R", "ID0R", "IB0R", "VC0C", "VD0R",
                                     "PC0C", "PDTR",  "ALV0", "MO_X", "MSLD"};
constexpr Key kFolvaneR7Sensors[] = {
    "TC0P", "TC0D", "TC0H", "TC0c", "TG0D", "TG0H", "TG0T", "TB0T", "TB1T", "TB3T", "Ts0P", "Th1H",
    "Th2H", "TCHP", "IC0C", "ID0R", "IC0R", "IG0C", "IBLC", "IHDC", "IODC", "IR0C", "IS1C", "IHSC",
    "IM1C", "IG1C", "IO5R", "IG3C", "IR1C", "VC0C", "VC0R", "VC1C", "VBLC", "VS8C", "PCPT", "IB0R"};
// Its group pairs it with kLaterSideFans, not with the kSideFans that most of the professional
// portables use.
constexpr Key kP73eSensors[] = {
    "TC0P", "TC0H", "TC0c", "TG0P", "TG0H", "TB0T", "TB3T", "TH0P", "TH0B", "TN0D", "TN0P", "TI1P",
    "TCSA", "TCPD", "IC1C", "IB0R", "IN0C", "IM0C", "IO0R", "IG0c", "IS1C", "IPB1", "IHSC", "IG1C",
    "IG2C", "VC0C", "VBLC", "VODC", "VS7C", "VG1C", "VC0r", "PC0R", "PN0C", "PB1R"};
constexpr Key kP71eSensors[] = {"TC0P", "TC0D", "TC0c", "TB0T", "TB1T", "TB2T", "Ts0P",
                                "TN0D", "TM0P", "TG0M", "ID0R", "IB0R", "IR3C", "VC0C",
                                "VH0R", "MO_X", "MSLD", "IPBR", "ALSL"};
constexpr Key kFolvaneR7LargeSensors[] = {
    "TC0P", "TC0D", "TC0c", "TB0T", "TB1T", "TB2T", "TH0P", "TM0P", "TW0P", "Th1H", "Th2H",
    "TG0M", "ID0R", "IB0R", "IN0C", "IM0C", "IH0C", "IS1C", "IPB1", "IO5R", "VC0C", "VC0R",
    "VD0R", "VN0C", "VN0R", "VBLC", "VD0C", "VC0r", "MO_X", "MSLD", "MSC0", "ALSL", "mDTS0"};
constexpr Key kFolvaneR6Sensors[] = {"TC0P", "TC0D", "TC0H", "TC1c", "TG0P", "TB0T", "TB1T",
                                     "TI1P", "TS0C", "TCHP", "IC0C", "ID0R", "IBLC", "IM1C",
                                     "IO3R", "IG3C", "IB0r", "ID0r", "VC0C", "VD0C", "PC0R",
                                     "PHDC", "MO_X", "MSLD", "ALSL"};
// Shared by the groups of kBoardFolvaneR4_1 and kBoardFolvaneR4_2.
constexpr Key kFolvaneR4Sensors[] = {
    "TC2C", "TC0H", "TC0c", "TC1c", "TG0P", "TG0D", "TG0T", "TB0T", "TB1T", "TB3T", "TH0P", "TH0B",
    "TCSA", "Th1H", "Th2H", "TS0C", "TCHP", "TG0M", "IC0C", "IPBR", "IN0C", "IM0C", "IG0c", "ILDC",
    "IG3C", "IR1C", "VC0C", "VD0R", "VM0R", "VN0R", "VH0R", "PC0C", "PC0R", "PCPG", "PCPT", "MSC0"};
constexpr Key kFolvaneR5Sensors[] = {
    "TC0P", "TC0D", "TC0c", "TG0P", "TG0T", "TB0T", "TB1T", "TB3T", "Ts0P", "TN0P", "TI1P", "TL0P",
    "Th1H", "IB0R", "IM0C", "IH0C", "IBLC", "IAPC", "IS1C", "IG2C", "IR3C", "VC0C", "VG0C", "VC0c",
    "VODC", "VS8C", "VH0R", "VG1C", "VD0r", "PBLC", "PHDC", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneR5SmallSensors[] = {"TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB3T", "Ts0P",
                                          "TH0P", "TM0P", "TL0P", "Th1H", "TCPD", "TCHP", "IC0C",
                                          "IM0C", "IHDC", "IPB1", "IHSC", "IM1C", "IG1C", "IR3C",
                                          "VC0C", "VG0c", "VS8C", "PBLC", "PN0C", "MSC1"};
// Two groups of two boards each refer to this list, so one edit reaches four boards: both of the
// R1 and both of the R2.
constexpr Key kFolvaneR1Sensors[] = {
    "TC0P", "TC0H", "TC1c", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P", "TH0P", "TH0B", "Th1H", "IC0C",
    "IPBR", "IN0C", "IODC", "IPB1", "IG1C", "IR1C", "VC0C", "VD0C", "PCPT", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneR5ThirdSensors[] = {"TC0P", "TC0D", "TC2C", "TG0P", "TB0T", "TB1T", "TB2T",
                                          "TB3T", "TCSA", "Th1H", "TG0M", "IC0C", "ID0R", "IG0C",
                                          "IB0R", "IM0C", "IH0C", "IG3C", "VC0C", "VC1C", "VBLC",
                                          "VS8C", "VCS0", "MO_X", "MSLD", "MSC2", "ALV0", "ALSL"};
constexpr Key kFolvaneR5FifthSensors[] = {
    "TC0P", "TC0D", "TC2C", "TC1c", "TG0P", "TG0T", "TB0T", "TB1T", "TB2T", "TH0P",
    "TH0B", "Th1H", "TP0P", "TG0M", "ID0R", "IC1C", "IG0R", "IM0C", "ILDC", "IG2C",
    "IHSP", "VC0C", "VN0R", "VBLC", "PC0R", "PBLC", "MO_X", "MSLD", "MSC3", "ALSL"};
// Three groups share this list: kBoardFolvaneR5_6Late, kBoardFolvaneR5_7 and
// kBoardFolvaneR5_7Late. The plain kBoardFolvaneR5_6 is not among them; it takes
// kFolvaneR5FifthSensors.
constexpr Key kFolvaneR5SixthSensors[] = {"TC0D", "TC2C", "TC1c", "TG0D", "TB0T", "TB1T", "TB2T",
                                          "TH0P", "TCSA", "ID0R", "IG0R", "IPBR", "IN0C", "IAPC",
                                          "IHDC", "IS1C", "ILDC", "IR1C", "VG0R", "VC1C", "VN0R",
                                          "VS7C", "VS8C", "PD0R", "MO_X", "MSLD", "ALSL"};
// Used for three boards in two groups, both of which take their fans from kLaterSideFans.
constexpr Key kFolvaneR10Sensors[] = {
    "TC2C", "TC0H", "TC1c", "TG0H", "TB0T", "TB1T", "TB2T", "TH0B", "TN0P", "TM0P", "TI1P",
    "TW0P", "Th1H", "Th2H", "TP0P", "TCHP", "ID0R", "IB0R", "IN0C", "IM0C", "IO0R", "IR0C",
    "IO3R", "VC0C", "VG0C", "VG0R", "VC1C", "VC0c", "VAPC", "MO_X", "MSLD", "MSC2", "ALSL"};
constexpr Key kFolvaneRix3Sensors[] = {
    "TC0P", "TC0c", "TG0P", "TG0H", "TB0T", "TB1T", "TB2T", "Ts0P", "TH0P", "TH0B",
    "TP0P", "TCPD", "TCGc", "TCSc", "IC0C", "IC0R", "IG0R", "IM0C", "IM1C", "IG1C",
    "IO3R", "VC0C", "VN0C", "VM0R", "VS2C", "MO_X", "MSLD", "ALV0", "ALSL"};

// Portables
constexpr Key kFolvane5Sensors[] = {"TC0P", "TB0T", "TB1T", "TB2T", "TB3T", "TN0D", "TN0P",
                                    "TW0P", "TH0B", "TCHP", "IC0C", "ID0R", "IB0R", "IN0C",
                                    "IBLC", "IM1C", "ISBC", "VC0C", "VM0R", "VP0r", "VP1R",
                                    "PBLC", "PP0R", "MO_X", "MSLD", "MSC2", "IPBR", "ALSL"};
constexpr Key kFolvane1Sensors[] = {"TC0P", "TC0D", "TC0H", "TG0P", "TB0T", "TB1T", "TB2T",
                                    "TP0P", "TC0c", "IC0C", "ID0R", "IO0R", "IM1C", "VC0C",
                                    "VC1C", "PCPG", "PCPT", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvane2Sensors[] = {"TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "TN0D",
                                    "ID0R", "IBLC", "IM1C", "VC0C", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvane3Sensors[] = {"TC0D", "TC0H", "TG0P", "TB0T", "TB1T", "TB2T", "TN0D",
                                    "TN0P", "TM0P", "TP0P", "ID0R", "IPBR", "IBLC", "IPB1",
                                    "IM1C", "ID1r", "VC0C", "VC0R", "IB0R"};
constexpr Key kFolvane4Sensors[] = {"TC0H", "TG0P", "TB0T", "TB1T", "TB2T", "TB3T", "TN0D",
                                    "TN0P", "IC0C", "ID0R", "IPBR", "IM0C", "IHDC", "ISBC",
                                    "ID1r", "VC0C", "VP0R", "VC1C", "VC0c", "VD0r", "PC0R",
                                    "PCPG", "MO_X", "MSLD", "MSC1", "ALSL"};
constexpr Key kFolvane6Sensors[] = {"TC0H", "TB0T", "TB2T", "TB3T", "Ts0P", "TH0P", "TN0D",
                                    "TN0P", "TW0P", "TL0P", "TP0P", "TC0c", "TH0B", "IC0C",
                                    "ID0R", "IO0R", "IM1C", "IR0C", "VC0C", "VP0R", "VM0R",
                                    "VC0c", "VG0C", "PC0C", "PCPG", "MSC0", "MSC2", "IB0R"};
constexpr Key kFolvane7Sensors[] = {"TC0P", "TC0D", "TG0P", "TB0T", "TB1T", "TB2T", "Ts0P",
                                    "TN0D", "TN0P", "TW0P", "TCHP", "IC0C", "IC0R", "IB0R",
                                    "IO0R", "IR0C", "VC0C", "VC0R", "VD0R", "VC1C", "VBLC",
                                    "VP0r", "VD0r", "PP0R", "MO_X", "MSLD", "IPBR", "ALSL"};
// Belongs to kBoardFolvane7_2 alone; kBoardFolvane7_1 uses kFolvane7Sensors. The two lists differ
// in many keys and are maintained separately.
constexpr Key kFolvane7LateSensors[] = {"TC0P", "TC0H", "TB0T", "TB1T", "TH0P", "TN0D", "TN0P",
                                        "TH0B", "IC0C", "IPB1", "IM1C", "ISBC", "ID1r", "VC0C",
                                        "VM0R", "PP0R", "PB1R", "MSC0", "MSC1"};
constexpr Key kConfigOrSpeedSensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T",
                                         "IC0C", "ID0R", "IM1C", "IR0C", "VC0C",
                                         "VG0C", "PCPG", "MO_X", "MSLD", "ALSL"};

// Light portables
constexpr Key kFolvaneLum4Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "TN0D", "TN0P",
                                       "Ts0P", "TW0P", "TM0P", "TI1P", "TCSA", "TL0P", "IC0C",
                                       "ID0R", "IC0R", "IB0R", "IN0C", "IBLC", "IC5R", "VC0C",
                                       "VN0C", "VBLC", "VCSR", "MO_X", "MSLD", "MSC2", "ALSL"};
// The 17 fixed keys; four free items follow them for the drive sensors of
// P18_CheckForOptionalSensors, so the group reserves 21.
constexpr Key kP62Sensors[] = {"TC0P", "TC0D", "TB0T", "TB3T", "TN0P", "TW0P",
                               "TH0B", "TL0P", "IC0C", "IM0C", "IPB1", "VC0C",
                               "VC0R", "VC0c", "VD2R", "VC5R", "PC0C"};
// Its group has the same optional hook as that of kP62Sensors, but each group gets a room of four
// items of its own: 24 keys here plus four make 28.
constexpr Key kP64Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "TN0P", "Ts0P", "TW0P",
                               "TCSA", "TH0B", "TC1c", "IC0C", "ID0R", "IC0R", "ICSR", "IDSR",
                               "VC0C", "VN0C", "VC5R", "PC0C", "PBLC", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum1Sensors[] = {
    "TC0P", "TC0D", "TB0T", "TB1T", "TB3T", "TM0P", "IC0C", "ID0R", "IC0R", "IPBR", "IN0C", "IO5R",
    "IC5R", "IDSR", "VC0C", "VBLC", "VD2R", "VDSR", "VC5R", "PBLC", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum3Sensors[] = {"TC0P", "TB0T", "TB1T", "TB2T", "TI1P", "IC0C",
                                       "ID0R", "ICSR", "IDSR", "IB0r", "ID0r", "VC0C",
                                       "VCSR", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum5Sensors[] = {"TC0P", "TB0T", "TB1T", "TN0P", "TC1c",
                                       "IC0C", "ID0R", "IO5R", "ID2S", "IO0H",
                                       "VC0C", "MO_X", "MSLD", "ALSL", "mDTS0"};
// Expected by three boards in two groups: kBoardFolvaneLum5_1Late, kBoardFolvaneLum5_2 and
// kBoardFolvaneLum5_2Late. The earlier kBoardFolvaneLum5_1 keeps kFolvaneLum5Sensors.
constexpr Key kFolvaneLum5LateSensors[] = {"TC0P", "TB0T", "TB1T", "TB2T", "TW0P", "TM0P", "TI1P",
                                           "TCSA", "IC0C", "ID0R", "IC0R", "IM0C", "IO0R", "VC0C",
                                           "VD2R", "PDTR", "PD0R", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum6Sensors[] = {
    "TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "TN0D", "Ts0P", "TM0P", "IC0C", "ID0R", "IB0R",
    "IPBR", "IN0C", "IDSR", "ID2S", "VC0C", "VD0R", "VP0R", "PD0R", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum7Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "TN0P", "Ts0P",
                                       "TW0P", "TI1P", "TC0c", "TC1c", "IC0C", "IC0R", "IBLC",
                                       "IO5R", "IC5R", "VC0C", "VN0C", "VM0R", "VCSR", "VDSR",
                                       "PD0R", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneLum8Sensors[] = {
    "TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "TB3T", "TN0P", "Ts0P", "TI1P", "TH0B", "IC0C", "ID0R",
    "IB0R", "IM0C", "ICSR", "ID2R", "ID2S", "VC0C", "VN0C", "VCSR", "VDSR", "MO_X", "MSLD", "ALSL"};
constexpr Key kConfigCodeSensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TN0D", "TN0P", "TM0P",
                                      "TC1c", "IC0C", "ID0R", "IPBR", "IM0C", "IO0R", "IC5R",
                                      "ID2S", "VC0C", "VP0R", "VS7C", "VD2R", "PDTR", "PBLC",
                                      "MO_X", "MSLD", "MSC0", "MSC3", "ALSL"};

// Thin portables
constexpr Key kFolvaneRix1Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TL0P", "TN0D", "TC0c",
                                       "IC0C", "IC0R", "IN0C", "IC5R", "IBIR", "VC0C", "VC0R",
                                       "VD0R", "VP0R", "VV1R", "PCPT", "MSC0", "MSC1"};
constexpr Key kFolvaneRix2Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TW0P", "TCSA", "TC0c",
                                       "TCGc", "TCSc", "IC0C", "IPBR", "IC5R", "IB0r", "ID0r",
                                       "VC0C", "VCVR", "VC8R", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneRix4Sensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T",
                                       "TC0c", "ID0R", "IN0C", "VC0C", "VC0R",
                                       "VD0R", "PC0C", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneRix4LateSensors[] = {"TC0P", "TC0D", "TB0T", "TB1T", "TB2T", "Ts0P",
                                           "TW0P", "TCSA", "IC0C", "ID0R", "IB0R", "IO0R",
                                           "VC0C", "VN0C", "VCVR", "MO_X", "MSLD", "ALSL"};
constexpr Key kFolvaneRix5Sensors[] = {
    "TC0D", "TB0T", "TB1T", "TB2T", "TL0P", "TW0P", "TCSA", "TP0P", "TM0P", "ID0R", "IC0R", "IB0R",
    "IO0R", "ICVR", "VC0C", "VN0C", "VV1R", "VC8R", "PCPG", "PCPT", "MO_X", "MSLD", "ALSL"};
constexpr Key kSecondConfigCodeSensors[] = {"TC0P", "TB0T", "TB1T", "TB2T", "TW0P",
                                            "TP0P", "ID0R", "IO0R", "IBIR", "VC0C",
                                            "VC0R", "VN0C", "VV1R", "PDTR", "MSC1"};

// ---- Fan lists
constexpr Key kSideFans[] = {"Left side", "Right side"};
// Differs from kSideFans only in the capital S of its second text. Keep the two lists apart,
// because each group names the spelling it expects.
constexpr Key kLaterSideFans[] = {"Left side", "Right Side"};
// One fan is expected for each of the portables, the light portables and the thin portables, so
// their groups all point to this list.
constexpr Key kExhaustFan[] = {"Exhaust"};
constexpr Key kMasterFan[] = {"Master"};
constexpr Key kMainFan[] = {"Main"};
// Common to every all-in-one desktop group; adding a fan here makes it expected on all of those
// boards.
constexpr Key kDesktopFans[] = {"ODD", "HDD", "CPU"};
constexpr Key kRiserWorkstationFans[] = {"CPU_MEM", "IO", "EXHAUST", "PS"};
// These five are expected for any processor count. With a second processor BuildFanConfigurations
// adds kSecondProcessorFans behind them, which makes six.
constexpr Key kWorkstationFans[] = {"PCI", "PS", "EXHAUST", "INTAKE", "BOOSTA"};
// Copied behind the group's own fans for a kSecondProcessor group, but counted as expected only
// when the machine has more than one processor.
constexpr Key kSecondProcessorFans[] = {"BOOSTB"};

// ---- Board groups

// What changes with the machine while the table is built.
enum Adjustment : u8 {
  // The default of BoardGroup::adjustment: the expected counts are the lengths of the group's
  // lists on every machine, before any hook runs.
  kFixed,
  kSecondProcessor,     // more than one processor: the second's sensors and fan too
  kIntegratedGpuAlone,  // the one integrated GPU: not the last four sensors
};

// One workstation group uses all five places and so has no null entry after its last board;
// BoardCountOf therefore stops at this limit as well as at a null. A group with a sixth board does
// not compile until this is raised.
constexpr u32 kMaxGroupBoards = 5;

// One source record for both tables: record i of the sensor table and record i of the fan table
// come from group i. It is an aggregate, so groups with designated initialisers must name the
// members in the order declared here, and members left out take the defaults below.
struct BoardGroup {
  // Filled from the front, with the unused places null. BoardCountOf stops at the first null, so a
  // board placed after a gap would not be counted. The built records point into this array instead
  // of copying it.
  const char *boards[kMaxGroupBoards];
  KeyList sensors;
  KeyList fans;
  // Only the sensor table receives the hooks; in the fan table both hook fields stay null.
  SkipHook skipHook = nullptr;
  // A hook named here needs an entry in kOptionalRooms, because the items it appends go behind the
  // group's own copy of the list. GroupsAreWhole stops the build when the entry is absent.
  OptionalHook optionalHook = nullptr;
  // kSecondProcessor changes both the sensor and the fan count, whereas kIntegratedGpuAlone
  // changes only the sensor count.
  Adjustment adjustment = kFixed;
};

// Each group: its boards, sensor list and fan list, then any hooks and
// adjustment.
constexpr BoardGroup kBoardGroups[] = {
    // Workstations
    {.boards = {kBoardTarNex5_1Newer},
     .sensors = List(kTarNex5NewerSensors),
     .fans = List(kRiserWorkstationFans),
     .optionalHook = Q22_CheckForOptionalSensors},
    {.boards = {kBoardTarNex3_1, kBoardTarNex4_1, kBoardTarNex5_1, kBoardTarNex6_1,
                kBoardWorkstation2},
     .sensors = List(kTarNexSensors),
     .fans = List(kWorkstationFans),
     .skipHook = wq8_SkipSensors,
     .optionalHook = wq8_CheckForOptionalSensors,
     .adjustment = kSecondProcessor},
    {.boards = {kBoardWorkstation3, kBoardTarNex5_1Late},
     .sensors = List(kTarNexRiserSensors),
     .fans = List(kRiserWorkstationFans),
     .optionalHook = Q47_CheckForOptionalSensors},
    {{capability_boards::kBoardTarNex7_1}, List(kTarNex7Sensors), List(kMainFan)},
    // All-in-one desktops
    {{kBoardKova14_2, software_boards::kBoardOsVersionVariable},
     List(kKova14Sensors),
     List(kDesktopFans)},
    {.boards = {kBoardKova9_1, kBoardKova10_1},
     .sensors = List(kKova9To10Sensors),
     .fans = List(kDesktopFans),
     .optionalHook = wq66_CheckForOptionalSensors},
    {.boards = {first_look_boards::kBoardKova8_1},
     .sensors = List(kKova8Sensors),
     .fans = List(kDesktopFans),
     .skipHook = wq7_SkipSensors},
    {.boards = {kBoardW14c},
     .sensors = List(kW14cSensors),
     .fans = List(kDesktopFans),
     .skipHook = Zv3_SkipSensors},
    {.boards = {kBoardZv6e},
     .sensors = List(kZv6eSensors),
     .fans = List(kDesktopFans),
     .optionalHook = Zv5_CheckForOptionalSensors},
    {.boards = {capability_boards::kBoardKova15_1},
     .sensors = List(kKova15Sensors),
     .fans = List(kDesktopFans),
     .optionalHook = Zv9_CheckForOptionalSensors},
    {{first_look_boards::kBoardKova7_1}, List(kKova7Sensors), List(kDesktopFans)},
    {{first_look_boards::kBoardKova7_2}, List(kKova7LargeSensors), List(kDesktopFans)},
    {{kBoardKova11_1}, List(kKova11Sensors), List(kDesktopFans)},
    {{kBoardKova12_1, kBoardKova12_2}, List(kKova12Sensors), List(kDesktopFans)},
    {{kBoardKova13_1}, List(kKova13Sensors), List(kDesktopFans)},
    {{capability_boards::kBoardKova14_1}, List(kKova14EarlySensors), List(kDesktopFans)},
    {{name_boards::kBoardKova14_1}, List(kKova14EarlySensors), List(kDesktopFans)},
    {{kBoardW27}, List(kW27Sensors), List(kDesktopFans)},
    {{kBoardW38}, List(kW38Sensors), List(kDesktopFans)},
    {{kBoardSpeed}, List(kKovaSpeedSensors), List(kDesktopFans)},
    {{capability_boards::kBoardKova9_2}, List(kW38Sensors), List(kDesktopFans)},
    {{capability_boards::kBoardKova10_2}, List(kW38Sensors), List(kDesktopFans)},
    {{capability_boards::kBoardKova11_2}, List(kKova11LateSensors), List(kDesktopFans)},
    {{capability_boards::kBoardKova13_2}, List(kKova13LateSensors), List(kDesktopFans)},
    {{name_boards::kBoardKova13_2}, List(kKova13LateSensors), List(kDesktopFans)},
    // Small desktops
    {.boards = {kBoardKovaMini5_1},
     .sensors = List(kKovaMini5Sensors),
     .fans = List(kMasterFan),
     .skipHook = wq4_SkipSensors},
    {.boards = {name_boards::kBoardKovaMini3_2},
     .sensors = List(kKovaMini3Sensors),
     .fans = List(kMasterFan),
     .adjustment = kIntegratedGpuAlone},
    {{capability_boards::kBoardKovaMini1_1}, List(kKovaMini1Sensors), List(kMasterFan)},
    {{first_look_boards::kBoardKovaMini2_1}, List(kKovaMini1Sensors), List(kMasterFan)},
    {{first_look_boards::kBoardKovaMini3_1}, List(kKovaMini3EarlySensors), List(kMasterFan)},
    {{first_look_boards::kBoardKovaMini4_1}, List(kKovaMini4Sensors), List(kMasterFan)},
    {{capability_boards::kBoardKovaMini6_1}, List(kKovaMini6Sensors), List(kMasterFan)},
    {{capability_boards::kBoardKovaMini6_1NoPort}, List(kKovaMini6NoPortSensors), List(kMasterFan)},
    {{kBoardBluetooth}, List(kBluetoothSensors), List(kMasterFan)},
    {{kBoardServer}, List(kServerSensors), List(kMasterFan)},
    {{kBoardSharedServer}, List(kSharedServerSensors), List(kMasterFan)},
    {{kBoardServerOnly}, List(kServerOnlySensors), List(kMasterFan)},
    // Professional portables
    {{kBoardFolvaneR9_1, name_boards::kBoardFolvaneR9_2}, List(kFolvaneR9Sensors), List(kSideFans)},
    {.boards = {kBoardFolvaneR7_1},
     .sensors = List(kFolvaneR7Sensors),
     .fans = List(kSideFans),
     .skipHook = wq91g_SkipSensors},
    {.boards = {kBoardP73e},
     .sensors = List(kP73eSensors),
     .fans = List(kLaterSideFans),
     .skipHook = TCXr_SkipSensors},
    {.boards = {kBoardP71e},
     .sensors = List(kP71eSensors),
     .fans = List(kSideFans),
     .optionalHook = P19_CheckForOptionalSensors},
    {{kBoardFolvaneR7_2}, List(kFolvaneR7LargeSensors), List(kSideFans)},
    {{kBoardFolvaneR6_1, kBoardFolvaneR6_2}, List(kFolvaneR6Sensors), List(kSideFans)},
    {{first_look_boards::kBoardFolvaneR4_1}, List(kFolvaneR4Sensors), List(kSideFans)},
    {{first_look_boards::kBoardFolvaneR4_2}, List(kFolvaneR4Sensors), List(kSideFans)},
    {{first_look_boards::kBoardFolvaneR5_1}, List(kFolvaneR5Sensors), List(kSideFans)},
    {{first_look_boards::kBoardFolvaneR5_2}, List(kFolvaneR5SmallSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR1_1, name_boards::kBoardFolvaneR1_2},
     List(kFolvaneR1Sensors),
     List(kSideFans)},
    {{name_boards::kBoardFolvaneR2_1, name_boards::kBoardFolvaneR2_2},
     List(kFolvaneR1Sensors),
     List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_3}, List(kFolvaneR5ThirdSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_4}, List(kFolvaneR5ThirdSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_5, name_boards::kBoardFolvaneR5_5Late,
      name_boards::kBoardFolvaneR5_6},
     List(kFolvaneR5FifthSensors),
     List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_6Late}, List(kFolvaneR5SixthSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_7}, List(kFolvaneR5SixthSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR5_7Late}, List(kFolvaneR5SixthSensors), List(kSideFans)},
    {{name_boards::kBoardFolvaneR10_1}, List(kFolvaneR10Sensors), List(kLaterSideFans)},
    {{name_boards::kBoardFolvaneR10_2, name_boards::kBoardFolvaneR10_2Late},
     List(kFolvaneR10Sensors),
     List(kLaterSideFans)},
    {{kBoardFolvaneRix3_1}, List(kFolvaneRix3Sensors), List(kSideFans)},
    // Portables
    {.boards = {kBoardFolvane5_1, kBoardFolvane5_2},
     .sensors = List(kFolvane5Sensors),
     .fans = List(kExhaustFan),
     .skipHook = P80T_SkipSensors},
    {{capability_boards::kBoardFolvane1_1}, List(kFolvane1Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvane1_2}, List(kFolvane1Sensors), List(kExhaustFan)},
    {{first_look_boards::kBoardFolvane2_1}, List(kFolvane2Sensors), List(kExhaustFan)},
    {{first_look_boards::kBoardFolvane3_1}, List(kFolvane3Sensors), List(kExhaustFan)},
    {{first_look_boards::kBoardFolvane4_1}, List(kFolvane4Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvane6_1}, List(kFolvane6Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvane6_2}, List(kFolvane6Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvane7_1}, List(kFolvane7Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvane7_2}, List(kFolvane7LateSensors), List(kExhaustFan)},
    {{kBoardConfigOrSpeed}, List(kConfigOrSpeedSensors), List(kExhaustFan)},
    // Light portables
    {.boards = {kBoardFolvaneLum4_1},
     .sensors = List(kFolvaneLum4Sensors),
     .fans = List(kExhaustFan),
     .skipHook = wq33_SkipSensors},
    {.boards = {kBoardP62},
     .sensors = List(kP62Sensors),
     .fans = List(kExhaustFan),
     .optionalHook = P18_CheckForOptionalSensors},
    {.boards = {kBoardP64},
     .sensors = List(kP64Sensors),
     .fans = List(kExhaustFan),
     .optionalHook = P18_CheckForOptionalSensors},
    {{first_look_boards::kBoardFolvaneLum1_1}, List(kFolvaneLum1Sensors), List(kExhaustFan)},
    {{first_look_boards::kBoardFolvaneLum2_1}, List(kFolvaneLum1Sensors), List(kExhaustFan)},
    {{kBoardFolvaneLum3_1}, List(kFolvaneLum3Sensors), List(kExhaustFan)},
    {{kBoardFolvaneLum5_1}, List(kFolvaneLum5Sensors), List(kExhaustFan)},
    {{name_boards::kBoardFolvaneLum5_1Late}, List(kFolvaneLum5LateSensors), List(kExhaustFan)},
    {{name_boards::kBoardFolvaneLum5_2, name_boards::kBoardFolvaneLum5_2Late},
     List(kFolvaneLum5LateSensors),
     List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneLum6_1, capability_boards::kBoardFolvaneLum6_2},
     List(kFolvaneLum6Sensors),
     List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneLum7_1}, List(kFolvaneLum7Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneLum8_1}, List(kFolvaneLum8Sensors), List(kExhaustFan)},
    {{kBoardConfigCode}, List(kConfigCodeSensors), List(kExhaustFan)},
    // Thin portables
    {{first_look_boards::kBoardFolvaneRix1_1}, List(kFolvaneRix1Sensors), List(kExhaustFan)},
    {{kBoardFolvaneRix2_1}, List(kFolvaneRix2Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneRix4_1}, List(kFolvaneRix4Sensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneRix4_2}, List(kFolvaneRix4LateSensors), List(kExhaustFan)},
    {{capability_boards::kBoardFolvaneRix5_1}, List(kFolvaneRix5Sensors), List(kExhaustFan)},
    {{kBoardSecondConfigCode}, List(kSecondConfigCodeSensors), List(kExhaustFan)},
};
// Taken from the array, so the loops of both builders and the compile-time checks follow when a
// group is added or removed.
constexpr u32 kBoardGroupCount = sizeof kBoardGroups / sizeof kBoardGroups[0];
// Adding a group means raising kModelCheckConfigCount by one too. The equality keeps the builders'
// index within the record arrays and leaves exactly one record for ClearConfig at the end.
static_assert(kBoardGroupCount + 1 == kModelCheckConfigCount, "the last record stays empty");

// ---- Room for what the optional hooks append

struct OptionalRoom {
  // The key of the lookup: OptionalRoomOf compares it with the function pointer stored in the
  // group.
  OptionalHook hook;
  // Items reserved behind the fixed keys for this hook. Raise it together with the number of
  // entries the hook can append, since itemCapacity is worked out from it.
  u16 room;
};
// The room belongs to a hook, not to a group, and each group that names the hook gets the full
// amount. P18_CheckForOptionalSensors serves two groups, so its four items are reserved twice.
constexpr OptionalRoom kOptionalRooms[] = {
    {Q22_CheckForOptionalSensors, 8},   // the riser slots
    {Q47_CheckForOptionalSensors, 8},   // the riser slots
    {wq8_CheckForOptionalSensors, 8},   // the DIMM slots of both processors
    {wq66_CheckForOptionalSensors, 9},  // the graphics sensors
    {Zv5_CheckForOptionalSensors, 5},   // the drive sensors, hard disk and solid state
    {Zv9_CheckForOptionalSensors, 4},   // the drive sensors, hard disk and solid state
    {P18_CheckForOptionalSensors, 4},   // the drive sensors, hard disk and solid state
    {P19_CheckForOptionalSensors, 4},   // the drive sensors, hard disk and solid state
};

// Used at compile time by GroupsAreWhole and again at run time through SensorRoomOf, so the size
// that was checked is the size the builder lays out.
constexpr u16 OptionalRoomOf(OptionalHook hook) {
  // A hook should have one entry only, because the search ends at the first match and a later
  // duplicate would have no effect.
  for (const OptionalRoom &r : kOptionalRooms)
    if (r.hook == hook) return r.room;
  // Zero has two meanings: a null hook needs no room, while a hook absent from the table has been
  // forgotten. GroupsAreWhole tells them apart by testing the group's hook first.
  return 0;
}

// The integrated graphics chip whose machine has no discrete sensors.
constexpr char kIntegratedOnlyChip[] = "MCP7A GeForce";
// The number of keys cut from the end of the list when the integrated chip is alone.
// GroupsAreWhole checks that the tail consists of exactly these keys, so the number, the list and
// that check change together.
constexpr u16 kDiscreteGpuSensorCount = 4;

// Items to reserve for a group's sensors: the fixed list, the optional hook's room and, where it
// applies, the second processor's keys. For the workstation group with two possible processors
// that is 62 + 8 + 12 = 82. It is the largest need, independent of the machine, so the total can
// be checked while compiling.
constexpr u16 SensorRoomOf(const BoardGroup &group) {
  u16 room = group.sensors.count + OptionalRoomOf(group.optionalHook);
  // Added even for a machine with one processor, since the builder copies these keys in either
  // case and decides only afterwards whether to count them.
  if (group.adjustment == kSecondProcessor) room += u16(List(kTarNexSecondProcessorSensors).count);
  return room;
}
// Fans have no optional hook, so the room is just the keys that may be copied: five plus one for
// the kSecondProcessor group, otherwise the length of the list. The copies fill it exactly.
constexpr u16 FanRoomOf(const BoardGroup &group) {
  u16 room = group.fans.count;
  if (group.adjustment == kSecondProcessor) room += u16(List(kSecondProcessorFans).count);
  return room;
}

// Runs through the groups during compilation and returns false at the first broken rule. The
// builders depend on these rules and do not test them again at run time.
constexpr bool GroupsAreWhole() {
  u32 sensorRoom = 0, fanRoom = 0;
  for (const BoardGroup &group : kBoardGroups) {
    // The first board is enough to test, because boards are filled from the front. A group without
    // one would give a record that names no board, and an empty list would give a check with
    // nothing to expect.
    if (!group.boards[0] || !group.sensors.count || !group.fans.count) return false;
    // Catches a hook that was added to a group without an entry in kOptionalRooms; otherwise it
    // would start with no free items behind the fixed keys.
    if (group.optionalHook && !OptionalRoomOf(group.optionalHook)) return false;
    // The builder removes these sensors by count and never looks at the keys, so their place at
    // the end of the list has to be proved here.
    if (group.adjustment == kIntegratedGpuAlone) {
      // Has to come before the pointer below is formed, because a shorter list would put it in
      // front of the array. It also keeps the builder's unsigned subtraction from wrapping round.
      if (group.sensors.count < kDiscreteGpuSensorCount) return false;
      // For kKovaMini3Sensors with its 21 keys this points at index 17, the first of the last
      // four.
      const Key *last = group.sensors.keys + group.sensors.count - kDiscreteGpuSensorCount;
      // The order counts as well as the set: the same four keys in another order fail the check.
      // Anyone adding a key to that list must put it before VG0R.
      if (last[0].id != HwListIndex("VG0R") || last[1].id != HwListIndex("TG0D") ||
          last[2].id != HwListIndex("TG0H") || last[3].id != HwListIndex("IG0R"))
        return false;
    }
    // Adds up whole rooms, not the keys present, because the builder moves forward by the room of
    // each group.
    sensorRoom += SensorRoomOf(group);
    fanRoom += FanRoomOf(group);
  }
  // The records take their items one after another from a single array per table, so the sums must
  // fit the capacities. Reaching the capacity exactly is allowed.
  return sensorRoom <= kSensorConfigItemCapacity && fanRoom <= kFanConfigItemCapacity;
}
// This is the only guard on the size of the item arrays: the builders write without a bounds test,
// and a table that has grown too large stops the build here.
static_assert(GroupsAreWhole(),
              "every group has boards, sensors, fans and the room its hook needs, and the "
              "item copies hold them all");

// Class of every record in the sensor table. Like the keys, it is looked up by text, and being
// constexpr it costs no search at run time.
constexpr u16 kSensorClassId = u16(HwListIndex("Sensor"));
// Fans are filed under the class Motor, which is what separates the records of the fan table from
// those of the sensor table.
constexpr u16 kMotorClassId = u16(HwListIndex("Motor"));
// StartConfig gives this property to sensor and fan records alike; only the class differs between
// the two tables.
constexpr u16 kLocationPropertyId = u16(HwListIndex("location"));

// Counts the boards up to the first null or the end of the array, whichever comes first. The limit
// is tested before the element is read, which matters for the group that fills all five places: it
// returns 5 without touching a sixth.
u16 BoardCountOf(const BoardGroup &group) {
  u16 count = 0;
  while (count < kMaxGroupBoards && group.boards[count]) ++count;
  return count;
}

// Copies list to items, unfound; returns the number copied.
u16 CopyKeys(ExpectedItem *items, const KeyList &list) {
  // Writes list.count items without knowing the size of the target, so the caller must have
  // reserved them through SensorRoomOf or FanRoomOf.
  for (u32 i = 0; i < list.count; ++i) {
    items[i].hwListId = list.keys[i].id;
    // A rebuild writes over the same items, so the mark left by an earlier check has to be reset
    // here, or a sensor now missing would still pass as found.
    items[i].found = 0;
  }
  // The callers use the count both as the expected number and as the offset at which the next list
  // is copied.
  return list.count;
}

// Clears items from..room, the room left for appended entries.
void ClearRoom(ExpectedItem *items, u16 from, u16 room) {
  // Does nothing when from equals room, as for a group with neither a hook nor an adjustment. In
  // the kSecondProcessor group it clears items 74 to 81 and removes what an earlier run may have
  // left there.
  for (u32 i = from; i < room; ++i) {
    items[i].hwListId = 0;
    items[i].found = 0;
  }
}

// Sets the fields that both tables fill alike. expectedCount, items and itemCapacity are left
// untouched, so the caller must set all three before the record is used.
void StartConfig(ModelCheckConfig *config, const BoardGroup &group, u16 classId) {
  config->boardIdCount = BoardCountOf(group);
  // Points at the constant array inside kBoardGroups, so no board names are copied and the pointer
  // stays valid for the whole run.
  config->boardIds = group.boards;
  config->matched = 0;
  config->classId = classId;
  config->propertyId = kLocationPropertyId;
  // Both hooks start as null. The sensor builder sets them afterwards and the fan builder leaves
  // them, so this call has to come before the hooks are assigned.
  config->optionalHook = nullptr;
  config->skipHook = nullptr;
}

// Resets every field that StartConfig and the builders write, so a reused record keeps no pointer
// or count from before. A field added to the builders should be cleared here too.
void ClearConfig(ModelCheckConfig *config) {
  config->boardIdCount = 0;
  config->boardIds = nullptr;
  config->matched = 0;
  config->classId = 0;
  config->propertyId = 0;
  config->expectedCount = 0;
  config->items = nullptr;
  config->optionalHook = nullptr;
  config->skipHook = nullptr;
  config->itemCapacity = 0;
}

// Returns 1 only when there is exactly one GPU and its chip code equals kIntegratedOnlyChip. With
// a second GPU present the answer is 0 even if the first is that chip, and the discrete sensors
// stay expected.
u8 IntegratedGpuAlone() {
  // The count is tested first, so gpus[0] is read only when the list holds an entry. The GPU
  // records must therefore be filled in before the sensor table is built.
  return g->gpuCount == 1 &&
         gCoreFunction->CompareStrings(g->gpus[0].chipCode, kIntegratedOnlyChip) == 0;
}

}  // namespace

// Builds the sensor table afresh in g->sensorConfigs, each record with its
// own copy of its list in g->sensorConfigItems and room after it for what
// its optional hook appends; the records past the groups are empty.
// Returns g->sensorConfigs.
ModelCheckConfig *BuildSensorConfigurations() {
  // Each build starts again at the front of the item array and overwrites the previous copies, so
  // item pointers and found marks taken from an earlier build do not survive a new one.
  // processorCount and the GPU records must already be set, because the counts below depend on
  // them.
  ExpectedItem *next = g->sensorConfigItems;
  for (u32 i = 0; i < kBoardGroupCount; ++i) {
    const BoardGroup &group = kBoardGroups[i];
    // Uses the same index as the group, so the order of kBoardGroups is the order of the table.
    ModelCheckConfig *config = &g->sensorConfigs[i];
    StartConfig(config, group, kSensorClassId);
    // The same function that GroupsAreWhole summed at compile time, which is why next cannot run
    // past the item array.
    const u16 room = SensorRoomOf(group);
    u16 count = CopyKeys(next, group.sensors);
    // Two numbers are kept from here on: filled is how many items hold a key, count is how many of
    // them are expected. They part ways when an adjustment leaves copied keys out of the check.
    u16 filled = count;
    if (group.adjustment == kSecondProcessor) {
      // Copied whatever the number of processors, so the layout of the array is the same on every
      // machine.
      filled += CopyKeys(next + count, List(kTarNexSecondProcessorSensors));
      // With two processors count goes from 62 to 74. With one it stays at 62, and the twelve
      // copied keys lie beyond the expected count.
      if (g->processorCount > 1) count = filled;
    } else if (group.adjustment == kIntegratedGpuAlone && IntegratedGpuAlone()) {
      // Only the count shrinks, from 21 to 17 for kKovaMini3Sensors. The four discrete graphics
      // keys remain in the copy, just past its expected end, which is why they must be the last in
      // the list.
      count -= kDiscreteGpuSensorCount;
    }
    // Starts at filled and not at count, so it clears only the items that received no key in this
    // build.
    ClearRoom(next, filled, room);
    config->expectedCount = count;
    config->items = next;
    // The whole room, including the part not yet expected: 82 for the two-processor workstation
    // group, whose expected count is 62 or 74. It is the limit for entries added to this record's
    // items.
    config->itemCapacity = room;
    // The hooks are only stored here, not called. They have to be set after StartConfig, which
    // clears both.
    config->skipHook = group.skipHook;
    config->optionalHook = group.optionalHook;
    // Moves on by the room and not by count, so entries appended to one record do not run into the
    // items of the next.
    next += room;
  }
  // By the static assertion on kBoardGroupCount this clears exactly one record, the empty one that
  // ends the table.
  for (u32 i = kBoardGroupCount; i < kModelCheckConfigCount; ++i) ClearConfig(&g->sensorConfigs[i]);
  return g->sensorConfigs;
}

// Builds the fan table afresh in g->fanConfigs over the same groups, the
// copies in g->fanConfigItems. Returns g->fanConfigs.
ModelCheckConfig *BuildFanConfigurations() {
  // Works like the sensor builder but on an array of its own, so either table can be rebuilt
  // without disturbing the other. Of the machine's data it needs only processorCount.
  ExpectedItem *next = g->fanConfigItems;
  for (u32 i = 0; i < kBoardGroupCount; ++i) {
    const BoardGroup &group = kBoardGroups[i];
    ModelCheckConfig *config = &g->fanConfigs[i];
    // Also leaves both hooks null, and nothing below sets them: the fan table has no skipped or
    // optional entries.
    StartConfig(config, group, kMotorClassId);
    const u16 room = FanRoomOf(group);
    // No clearing follows as it does for sensors, since the fan copies fill the room completely
    // and leave no stale item behind.
    u16 count = CopyKeys(next, group.fans);
    if (group.adjustment == kSecondProcessor) {
      // The copy is made for one processor too and only the counting depends on the machine, as
      // with the sensors.
      u16 extra = CopyKeys(next + count, List(kSecondProcessorFans));
      // For the workstation group the count becomes 6 with a second processor; otherwise it stays
      // at 5, and BOOSTB lies in the copy without being expected.
      if (g->processorCount > 1) count += extra;
    }
    config->expectedCount = count;
    config->items = next;
    // Here the capacity equals the number of copied keys, so there is no spare item for appending
    // to a fan record.
    config->itemCapacity = room;
    // Advances by the full room even when the second processor's fan is not expected, so every
    // group starts at the same offset on every machine.
    next += room;
  }
  // Keeps the fan table the same length as the sensor table, with the same empty last record.
  for (u32 i = kBoardGroupCount; i < kModelCheckConfigCount; ++i) ClearConfig(&g->fanConfigs[i]);
  return g->fanConfigs;
}
