// Model data of the machine knowledge. Board identifiers are named after
// the model identifier of the machine that carries the board.
#include "ModelTables.h"

#include "BoardIdentifiers.h"
#include "HwListBoardWrites.h"
#include "ModelRules.h"
#include "ToolState.h"

// The boards every section names without a qualifier; a section with boards
// of its own takes them in from its namespace of BoardIdentifiers.h.
using namespace boards;

// Hands the list over as a pointer and a count. The lists carry no terminator entry, and an empty
// one is a null pointer with a count of 0, so the count has to bound the walk.
// BoardInBoardListExact differs just in the comparison it calls, so both take the same BoardList
// objects.
u8 BoardInBoardList(const BoardList &list) { return BoardInList(list.boards, list.count); }
u8 BoardInBoardListExact(const BoardList &list) {
  return BoardInListExact(list.boards, list.count);
}

// Tests whether the machine's model text begins with family, so it is a prefix match and not a
// match of the whole family word. "Kova" accepts "Kova12,1" and also "KovaMini5,1"; a caller that
// means one branch has to pass the longer text, as the hardware-description rows do with
// "FolvaneLum". g and gCoreFunction must be set up before the call.
u8 ModelInFamily(const char *family) {
  u64 length = gCoreFunction->StringLength(family);
  // The length test rejects an empty family. Without it a comparison of zero characters would
  // report equality, and an empty text would match whatever model is running.
  return length && gCoreFunction->CompareStringsN(g->systemModel, family, length) == 0;
}

// Index 7 is the character right behind the seven letters of "Folvane", so "FolvaneR9,1" gives 'R'
// and passes, while "FolvaneLum5,1" gives 'L' and "Folvane5,1" gives '5', and both fail. The
// prefix test has to come first: once it holds, the text has at least seven characters, and index
// 7 is at worst the terminator.
u8 IsProPortable() { return ModelInFamily("Folvane") && g->systemModel[7] == 'R'; }

// ---- Hardware-description list: place texts of the common sensor entries.
// key, place: the description reads "<kind> (<key>) -- <place>".
const SensorPlaceText kSensorPlaceTexts[] = {
    {"IM3C", "Memory 3 Core"},
    {"IPB1", "Battery 1 Pack"},
    {"IR5C", "Radio 5 Core"},
    {"PB1R", "Battery 1 Rail"},
    {"PM0C", "Memory 0 Core"},
    {"PM3C", "Memory 3 Core"},
    {"PPBR", "Battery Rail"},
    {"PR0C", "Radio 0 Core"},
    {"PR5C", "Radio 5 Core"},
    {"PS2C", "Standby Supply 2 Core"},
    {"PSDC", "SD Card Reader"},
    {"TCHP", "Charger Proximity"},
    {"VC1C", "CPU 1 Core"},
    {"TS2P", "Palm Rest 2 Proximity"},
    {"IHSC", "Heatsink Fan Supply"},
    {"ILDC", "LCD Backlight Supply"},
    {"B0AC", "Battery 0 Average"},
    {"TL1v", "LCD Panel 1 Sense"},
    {"TA0p", "Ambient 0 Proximity Raw"},
    {"TCXr", "CPU PECI Raw Filtered"},
    {"TL1p", "LCD Panel 1 Proximity Raw"},
    {"TM0p", "Memory 0 Proximity Raw"},
    {"Tb0p", "Battery Charger 0 Proximity Raw"},
    {"IC0M", "CPU 0 Maximum"},
    {"IC0S", "CPU 0 Sense"},
    {"IH1R", "Drive Bay 1 Rail"},
    {"IW0R", "Wireless Module 0 Rail"},
    {"TCXR", "CPU PECI Raw"},
    {"TG0d", "GPU 0 Die Raw"},
    {"TG0p", "GPU 0 Proximity Raw"},
    {"TM1p", "Memory 1 Proximity Raw"},
    {"TM2p", "Memory 2 Proximity Raw"},
    {"TM3p", "Memory 3 Proximity Raw"},
    {"Tm1p", "Memory Controller 1 Proximity Raw"},
    {"VH1R", "Drive Bay 1 Rail"},
    {"VC0M", "CPU 0 Maximum"},
    {"TH1b", "Drive Bay 1 Side B"},
    {"TH1a", "Drive Bay 1 Side A"},
    {"VCS0", "CPU Sense 0"},
    {"Tm0p", "Memory Controller 0 Proximity Raw"},
    {"Tm2p", "Memory Controller 2 Proximity Raw"},
    {"Tp2h", "Power Supply Secondary 2 Heatsink Raw"},
    {"VR1R", "Radio 1 Rail"},
    {"ID2R", "DC In 2 Rail"},
    {"IF0r", "Fan Controller 0 Rail Filtered"},
    {"IN0r", "Platform Controller Hub 0 Rail Filtered"},
    {"IP0r", "Power Supply 0 Rail Filtered"},
    {"Ip1M", "Power Supply Secondary 1 Maximum"},
    {"Ip2M", "Power Supply Secondary 2 Maximum"},
    {"Ip3M", "Power Supply Secondary 3 Maximum"},
    {"Ip4M", "Power Supply Secondary 4 Maximum"},
    {"Ip5M", "Power Supply Secondary 5 Maximum"},
    {"Ip6M", "Power Supply Secondary 6 Maximum"},
    {"Ip7M", "Power Supply Secondary 7 Maximum"},
    {"Ip8M", "Power Supply Secondary 8 Maximum"},
    {"ICTR", "CPU Total Rail"},
    {"IG0S", "GPU 0 Sense"},
    {"IG1R", "GPU 1 Rail"},
    {"IG1S", "GPU 1 Sense"},
    {"IH0R", "Drive Bay 0 Rail"},
    {"II0R", "Thunderbolt 0 Rail"},
    {"IMTR", "Memory Total Rail"},
    {"TA1p", "Ambient 1 Proximity Raw"},
    {"TA2p", "Ambient 2 Proximity Raw"},
    {"TC1p", "CPU 1 Proximity Raw"},
    {"TG0r", "GPU 0 Die Digital"},
    {"TG1d", "GPU 1 Die Raw"},
    {"TG1p", "GPU 1 Proximity Raw"},
    {"TG1r", "GPU 1 Die Digital"},
    {"TI0p", "Thunderbolt 0 Proximity Raw"},
    {"TI0t", "Thunderbolt 0 Trip Point"},
    {"TI1p", "Thunderbolt 1 Proximity Raw"},
    {"TM0r", "Memory 0 Die Digital"},
    {"TM1r", "Memory 1 Die Digital"},
    {"Te0t", "Expansion Slot 0 Trip Point"},
    {"Tp0t", "Power Supply Secondary 0 Trip Point"},
    {"VC0S", "CPU 0 Sense"},
    {"VCTR", "CPU Total Rail"},
    {"VG0S", "GPU 0 Sense"},
    {"VG1R", "GPU 1 Rail"},
    {"VG1S", "GPU 1 Sense"},
    {"VH0R", "Drive Bay 0 Rail"},
    {"VI1R", "Thunderbolt 1 Rail"},
    {"THSP", "Heat Spreader Proximity"},
    {"VAPC", "Wireless Card Supply"},
    {"VODC", "Optical Drive Supply"},
    {"VD0C", "DC In 0 Core"},
    {"ICSR", "CPU Sense Rail"},
    {"ID2S", "DC In 2 Sense"},
    {"PD2S", "DC In 2 Sense"},
    {"TC0p", "CPU 0 Proximity Raw"},
    {"TL2p", "LCD Panel 2 Proximity Raw"},
    {"Tm0P", "Memory Controller 0 Proximity"},
    {"IR3C", "Radio 3 Core"},
    {"IR2C", "Radio 2 Core"},
    {"IR1C", "Radio 1 Core"},
    {"TG1D", "GPU 1 Die"},
    {"IBLC", "Keyboard Backlight Supply"},
    {"IAPC", "Wireless Card Supply"},
    {"IM1C", "Memory 1 Core"},
    {"ISBC", "Sleep Battery Supply"},
    {"IODC", "Optical Drive Supply"},
    {"IHDC", "Hard Drive Supply"},
    {"IG3C", "GPU 3 Core"},
    {"IM0C", "Memory 0 Core"},
    {"PDTR", "DC In Total"},
    {"ICAB", "CPU A Bank B"},
    {"ICBB", "CPU B Bank B"},
    {"ALSL", "Ambient Light Left"},
    {"ALV0", "Ambient Light Value 0"},
    {"IH1Z", "Drive Bay 1 Reserved Rail"},
    {"IH2Z", "Drive Bay 2 Reserved Rail"},
    {"IH4Z", "Drive Bay 4 Reserved Rail"},
    {"IH3Z", "Drive Bay 3 Reserved Rail"},
    {"IH5Z", "Drive Bay 5 Reserved Rail"},
    {"IO0Z", "Optical Drive 0 Reserved Rail"},
    {"IS2C", "Standby Supply 2 Core"},
    {"IS1C", "Standby Supply 1 Core"},
    {"TH4P", "Drive Bay 4 Proximity"},
    {"TMA1", "Memory A Zone 1"},
    {"Te1S", "Expansion Slot 1"},
    {"Te2S", "Expansion Slot 2"},
    {"Te3S", "Expansion Slot 3"},
    {"Te4S", "Expansion Slot 4"},
    {"Te5S", "Expansion Slot 5"},
    {"TMA2", "Memory A Zone 2"},
    {"TMA3", "Memory A Zone 3"},
    {"TMA4", "Memory A Zone 4"},
    {"TMB1", "Memory B Zone 1"},
    {"TMB2", "Memory B Zone 2"},
    {"TMB3", "Memory B Zone 3"},
    {"TMB4", "Memory B Zone 4"},
    {"TM4S", "Memory 4 Slot"},
    {"TM5S", "Memory 5 Slot"},
    {"TM6S", "Memory 6 Slot"},
    {"VCAB", "CPU A Bank B"},
    {"VCBB", "CPU B Bank B"},
    {"VH1Z", "Drive Bay 1 Reserved Rail"},
    {"VH2Z", "Drive Bay 2 Reserved Rail"},
    {"VH3Z", "Drive Bay 3 Reserved Rail"},
    {"VH4Z", "Drive Bay 4 Reserved Rail"},
    {"Ve1S", "Expansion Slot 1 Sense"},
    {"Ve2S", "Expansion Slot 2 Sense"},
    {"Ve3S", "Expansion Slot 3 Sense"},
    {"Ve4S", "Expansion Slot 4 Sense"},
    {"VeAS", "Expansion Slot A Sense"},
    {"VeBS", "Expansion Slot B Sense"},
    {"VBLC", "Keyboard Backlight Supply"},
    {"VC0G", "CPU 0 Graphics"},
    {"IC0G", "CPU 0 Graphics"},
    {"VO0Z", "Optical Drive 0 Reserved Rail"},
    {"TCBC", "CPU B Core"},
    {"TCBD", "CPU B Die"},
    {"TCAD", "CPU A Die"},
    {"TCAC", "CPU A Core"},
    {"TA0P", "Ambient 0 Proximity"},
    {"TALP", "Ambient Light Sensor Proximity"},
    {"TB0T", "Battery Enclosure"},
    {"Th0P", "Heat Pipe 0 Proximity"},
    {"TH0P", "Drive Bay 0 Proximity"},
    {"TB1T", "Battery Cell 1"},
    {"TB2T", "Battery Cell 2"},
    {"TB3T", "Battery Cell 3"},
    {"TCAH", "CPU A Heatsink"},
    {"TCBH", "CPU B Heatsink"},
    {"TC0C", "CPU 0 Core"},
    {"TC1C", "CPU 1 Core"},
    {"TC2C", "CPU 2 Core"},
    {"TC3C", "CPU 3 Core"},
    {"TC4C", "CPU 4 Core"},
    {"TH0A", "Drive Bay 0 Inlet"},
    {"TH0B", "Drive Bay 0 Outlet"},
    {"TC0D", "CPU Die"},
    {"TC0P", "CPU Proximity"},
    {"TC0H", "CPU Heatsink"},
    {"TCOH", "CPU Opposite Heatsink"},
    {"TC1P", "CPU 1 Proximity"},
    {"TCPD", "CPU Package Die"},
    {"TG0D", "GPU Die"},
    {"TG0H", "GPU Heatsink"},
    {"TG1H", "GPU 1 Heatsink"},
    {"TG0P", "GPU Proximity"},
    {"TG0T", "GPU 0 Thermistor"},
    {"Th0H", "Heat Pipe 0 Heatsink"},
    {"Th1H", "Heat Pipe 1 Heatsink"},
    {"Th2H", "Heat Pipe 2 Heatsink"},
    {"TH1P", "Drive Bay 1 Proximity"},
    {"TH2P", "Drive Bay 2 Proximity"},
    {"TH3P", "Drive Bay 3 Proximity"},
    {"TL0P", "LCD Panel 0 Proximity"},
    {"TA1P", "Ambient 1 Proximity"},
    {"TM0P", "Memory 0 Proximity"},
    {"Ta0P", "Airflow 0 Proximity"},
    {"TM1P", "Memory 1 Proximity"},
    {"TM2P", "Memory 2 Proximity"},
    {"TM3P", "Memory 3 Proximity"},
    {"TM8P", "Memory 8 Proximity"},
    {"TM9P", "Memory 9 Proximity"},
    {"TMAP", "Memory A Proximity"},
    {"TM0S", "Memory 0 Slot"},
    {"TM1S", "Memory 1 Slot"},
    {"TM2S", "Memory 2 Slot"},
    {"TM3S", "Memory 3 Slot"},
    {"TM8S", "Memory 8 Slot"},
    {"TM9S", "Memory 9 Slot"},
    {"TMAS", "Memory A Slot"},
    {"TMCD", "Memory Controller Die"},
    {"TMBS", "Memory B Slot"},
    {"TN0H", "Platform Controller Hub 0 Heatsink"},
    {"TN0C", "Platform Controller Hub 0 Core"},
    {"TN0D", "Platform Controller Hub 0 Die"},
    {"TN1D", "Platform Controller Hub 1 Die"},
    {"TN0P", "Platform Controller Hub 0 Proximity"},
    {"TN1P", "Platform Controller Hub 1 Proximity"},
    {"TO0P", "Optical Drive 0 Proximity"},
    {"Ts0P", "Enclosure Base 0 Proximity"},
    {"TS0p", "Palm Rest 0 Proximity Raw"},
    {"TG0M", "GPU 0 Mid"},
    {"Tp0C", "Power Supply Secondary 0 Core"},
    {"Tp1C", "Power Supply Secondary 1 Core"},
    {"Tp0P", "Power Supply Secondary 0 Proximity"},
    {"Tp1P", "Power Supply Secondary 1 Proximity"},
    {"TP0P", "Power Supply 0 Proximity"},
    {"TPCD", "Platform Controller Hub Die"},
    {"TC0c", "CPU 0 Core Filtered"},
    {"TC1c", "CPU 1 Core Filtered"},
    {"TC2c", "CPU 2 Core Filtered"},
    {"TC3c", "CPU 3 Core Filtered"},
    {"TS0C", "Palm Rest 0 Core"},
    {"TCXc", "CPU PECI Combined Filtered"},
    {"Ts1P", "Enclosure Base 1 Proximity"},
    {"TV0P", "Voltage Regulator 0 Proximity"},
    {"TW0P", "Wireless Module 0 Proximity"},
    {"VBOC", "Boot Supply"},
    {"VCAC", "CPU A Core"},
    {"VCBC", "CPU B Core"},
    {"Ie5S", "Expansion Slot 5 Sense"},
    {"VC0C", "CPU 0 Core"},
    {"VC0c", "CPU 0 Core Filtered"},
    {"VC0R", "CPU 0 Rail"},
    {"VC0r", "CPU 0 Rail Filtered"},
    {"VD0R", "DC in Rail 0"},
    {"VD5R", "DC In 5 Rail"},
    {"VD0r", "DC In 0 Rail Filtered"},
    {"VeES", "Expansion Slot E Sense"},
    {"VG0C", "GPU 0 Core"},
    {"VG1C", "GPU 1 Core"},
    {"VG0c", "GPU 0 Core Filtered"},
    {"VG0R", "GPU 0 Rail"},
    {"VMAS", "Memory A Sense"},
    {"VMBS", "Memory B Sense"},
    {"VN0C", "Platform Controller Hub 0 Core"},
    {"TI1P", "Thunderbolt 1 Proximity"},
    {"TI0P", "Thunderbolt 0 Proximity"},
    {"IZAP", "Hidden Wireless Card"},
    {"IZBL", "Hidden Keyboard Backlight"},
    {"IZDM", "Hidden Memory"},
    {"IZHD", "Hidden Hard Drive"},
    {"VZBL", "Hidden Keyboard Backlight"},
    {"IZOD", "Hidden Optical Drive"},
    {"VZOD", "Hidden Optical Drive"},
    {"VZAP", "Hidden Wireless Card"},
    {"VC2C", "CPU 2 Core"},
    {"VN1C", "Platform Controller Hub 1 Core"},
    {"VN0R", "Platform Controller Hub 0 Rail"},
    {"VO0C", "Optical Drive 0 Core"},
    {"Vp0C", "Power Supply Secondary 0 Core"},
    {"VP0R", "Power Supply 0 Rail"},
    {"VP0r", "Power Supply 0 Rail Filtered"},
    {"VP1R", "Power Supply 1 Rail"},
    {"VP1r", "Power Supply 1 Rail Filtered"},
    {"VCRP", "CPU Rail Protected"},
    {"VS7C", "Standby Supply 7 Core"},
    {"VW0C", "Wireless Module 0 Core"},
    {"IB0R", "Battery 0 Rail"},
    {"IBIR", "Battery Input Rail"},
    {"ICAC", "CPU A Core"},
    {"ICBC", "CPU B Core"},
    {"IC0c", "CPU 0 Core Filtered"},
    {"IC0C", "CPU 0 Core"},
    {"IC1C", "CPU 1 Core"},
    {"IC2C", "CPU 2 Core"},
    {"ICMC", "CPU Memory Core"},
    {"IO3R", "Optical Drive 3 Rail"},
    {"IO5R", "Optical Drive 5 Rail"},
    {"TCGC", "CPU Graphics Core"},
    {"TCSA", "CPU System Agent"},
    {"TMLB", "Logic Board Average"},
    {"IC0R", "CPU 0 Vcore VTT"},
    {"IC0r", "CPU 0 Rail Filtered"},
    {"IO0R", "Optical Drive 0 Rail"},
    {"IR0C", "Radio 0 Core"},
    {"Ic0R", "CPU Package 0 Rail"},
    {"ID0R", "DC In 0 Rail"},
    {"ID1R", "DC In 1 Rail"},
    {"ID1r", "DC In 1 Rail Filtered"},
    {"ID5R", "DC In 5 Rail"},
    {"Ie1S", "Expansion Slot 1 Sense"},
    {"Ie2S", "Expansion Slot 2 Sense"},
    {"Ie3S", "Expansion Slot 3 Sense"},
    {"Ie4S", "Expansion Slot 4 Sense"},
    {"IeAS", "Expansion Slot A Sense"},
    {"IeBS", "Expansion Slot B Sense"},
    {"IF0C", "Fan Controller 0 Core"},
    {"IF0c", "Fan Controller 0 Core Filtered"},
    {"IF0R", "Fan Controller 0 Rail"},
    {"IG0C", "GPU 0 Core"},
    {"IG1C", "GPU 1 Core"},
    {"IG2C", "GPU 2 Core"},
    {"IG0c", "GPU 0 Core Filtered"},
    {"IG0R", "GPU 0 Rail"},
    {"IH0C", "Drive Bay 0 Core"},
    {"IMAS", "Memory A Sense"},
    {"IMBS", "Memory B Sense"},
    {"IM0R", "Memory 0 Rail"},
    {"IC0I", "CPU 0 Input"},
    {"IH05", "Drive Bay 5V Rail"},
    {"VG0U", "GPU 0 Uncore"},
    {"VH05", "Drive Bay 5V Rail"},
    {"ICI0", "CPU Input 0"},
    {"IG0F", "GPU 0 Frame Buffer"},
    {"IH02", "Drive Bay 12V Rail"},
    {"TL0V", "LCD Panel 0 Sense Filtered"},
    {"TL1V", "LCD Panel 1 Sense Filtered"},
    {"VR3R", "Radio 3 Rail"},
    {"TH1R", "Drive Bay 1 Raw Reading"},
    {"IG0U", "GPU 0 Uncore"},
    {"IM0r", "Memory 0 Rail Filtered"},
    {"IN0C", "Platform Controller Hub 0 Core"},
    {"ISDC", "SD Card Reader Supply"},
    {"IN1C", "Platform Controller Hub 1 Core"},
    {"IN0c", "Platform Controller Hub 0 Core Filtered"},
    {"IN0R", "Platform Controller Hub 0 Rail"},
    {"IN1R", "Platform Controller Hub 1 Rail"},
    {"IN2R", "Platform Controller Hub 2 Rail"},
    {"IN3R", "Platform Controller Hub 3 Rail"},
    {"IO0C", "Optical Drive 0 Core"},
    {"Ip0C", "Power Supply Secondary 0 Core"},
    {"IP0R", "Power Supply 0 Rail"},
    {"IP1R", "Power Supply 1 Rail"},
    {"IR0R", "Radio 0 Rail"},
    {"IR1R", "Radio 1 Rail"},
    {"IR2R", "Radio 2 Rail"},
    {"IR3R", "Radio 3 Rail"},
    {"IR4R", "Radio 4 Rail"},
    {"IW0C", "Wireless Module 0 Core"},
    {"PC0C", "CPU 0 Core"},
    {"PCPC", "CPU Package Core"},
    {"PCPG", "CPU Package Graphics"},
    {"PCPT", "CPU Package Total"},
    {"PC0R", "CPU 0 Rail"},
    {"PD0R", "DC In 0 Rail"},
    {"PF0R", "Fan Controller 0 Rail"},
    {"PG0C", "GPU 0 Core"},
    {"PO0R", "Optical Drive 0 Rail"},
    {"PAPC", "Wireless Card"},
    {"PBLC", "Keyboard Backlight"},
    {"PC1C", "CPU 1 Core"},
    {"PC2C", "CPU 2 Core"},
    {"PHDC", "Hard Drive"},
    {"PM0R", "Memory 0 Rail"},
    {"PN0C", "Platform Controller Hub 0 Core"},
    {"PN0R", "Platform Controller Hub 0 Rail"},
    {"PP0R", "Power Supply 0 Rail"},
    {"PP1R", "Power Supply 1 Rail"},
    {"MSC0", "Sensor Calibration Set 0"},
    {"MSC1", "Sensor Calibration Set 1"},
    {"MSC2", "Sensor Calibration Set 2"},
    {"MSC3", "Sensor Calibration Set 3"},
    {"MO_X", "Motion Sensor X Axis"},
    {"MSLD", "Lid Switch"},
    {"VH5Z", "Drive Bay 5 Reserved Rail"},
    {"VS1C", "Standby Supply 1 Core"},
    {"VS2C", "Standby Supply 2 Core"},
    {"VS8C", "Standby Supply 8 Core"},
    {"IDSR", "DC In Sense Rail"},
    {"PDSR", "DC In Sense Rail"},
    {"TH0O", "Drive Bay 0 Offset"},
    {"TH0o", "Drive Bay 0 Offset Filtered"},
    {"TL0p", "LCD Panel 0 Proximity Raw"},
    {"Tp2H", "Power Supply Secondary 2 Heatsink"},
    {"Tp3H", "Power Supply Secondary 3 Heatsink"},
    {"VDPr", "DC In Protected Rail Filtered"},
    {"VDSR", "DC In Sense Rail"},
    {"IC5R", "CPU 5 Rail"},
    {"VCVR", "CPU Voltage Regulator Rail"},
    {"ICVR", "CPU Voltage Regulator Rail"},
    {"TS2p", "Palm Rest 2 Proximity Raw"},
    {"VC5R", "CPU 5 Rail"},
    {"VCSR", "CPU Sense Rail"},
    {"IV1R", "Voltage Regulator 1 Rail"},
    {"VV1R", "Voltage Regulator 1 Rail"},
    {"VC8R", "CPU 8 Rail"},
    {"VD2R", "DC In 2 Rail"},
    {"VG0F", "GPU 0 Frame Buffer"},
    {"VM0R", "Memory 0 Rail"},
    {"VN1R", "Platform Controller Hub 1 Rail"},
    {"TCXC", "CPU PECI Combined"},
    {"IPBR", "Battery Pack Rail"},
    {"IHSP", "Heatsink Fan Power Stage"},
    {"VG3C", "GPU 3 Core"},
};
// Counted from the table itself, so a new row needs no second edit. The table has no end row and
// isn't sorted, which rules out a binary search. Keys must be compared with their case: "TG0D" is
// "GPU Die" while "TG0d" is "GPU 0 Die Raw", and "VC0R" and "VC0r" differ in the same way.
const u32 kSensorPlaceTextCount = sizeof kSensorPlaceTexts / sizeof kSensorPlaceTexts[0];

// ---- Hardware-description list: board blocks (their boards and writes in
// HwListBoardWrites.h).
namespace {

using namespace hw_list_blocks;

// Wraps an array of board identifiers as a BoardList. N is deduced from the array's own bound, so
// the count can't drift from the contents. Just the address is kept and no entry is copied, so the
// array has to outlive the list; the arrays passed here live at namespace scope and so last as
// long as the program. A C++ array can't have zero elements, which is why kNone exists for the
// empty case.
template <u32 N>
constexpr BoardList Boards(const char *const (&list)[N]) {
  return {list, N};
}
// Does for blocks what Boards does for identifiers. The order of the array is kept, and in a chain
// where the first match wins that order is part of the rule: moving a block can change which
// writes a board gets.
template <u32 N>
constexpr HwListBlockChain Chain(const HwListBoardBlock (&blocks)[N]) {
  return {blocks, N};
}
// No boards, or no writes.
constexpr struct {
  // Two conversions let the single object kNone fill both kinds of field in a block row. The
  // compiler picks the one that fits the field, so a row reads evenly while a board field becomes
  // an empty BoardList and a write field an empty HwListWrites, each a null pointer with a count
  // of 0.
  constexpr operator BoardList() const { return {nullptr, 0}; }
  constexpr operator HwListWrites() const { return {nullptr, 0}; }
} kNone;

// First match of the per-board blocks.
constexpr HwListBoardBlock kFirstBoardChain[] = {
    {Boards(kFolvane5Boards), nullptr, Writes(kFolvane5Writes), Boards(kFolvane5NestedBoards),
     Writes(kFolvane5NestedWrites), kNone},
    {Boards(kFolvaneR6Boards), nullptr, Writes(kFolvaneR6Writes), kNone, kNone, kNone},
    {Boards(kFolvaneR7aBoards), nullptr, Writes(kFolvaneR7aWrites), kNone, kNone, kNone},
    {Boards(kFolvaneR7bBoards), nullptr, Writes(kFolvaneR7bWrites), kNone, kNone, kNone},
    {Boards(kFolvaneLum3Boards), nullptr, Writes(kFolvaneLum3Writes), kNone, kNone, kNone},
    {Boards(kFolvaneLum4Boards), nullptr, Writes(kFolvaneLum4Writes), kNone, kNone, kNone},
    {Boards(kFolvaneLum5Boards), nullptr, Writes(kFolvaneLum5Writes), kNone, kNone, kNone},
    {Boards(kFolvaneRix2Boards), nullptr, Writes(kFolvaneRix2Writes), kNone, kNone, kNone},
    {Boards(kFolvaneRix3Boards), nullptr, Writes(kFolvaneRix3Writes), kNone, kNone, kNone},
    {Boards(kKova9To10Boards), nullptr, Writes(kKova9To10Writes), Boards(kKova9To10NestedBoards),
     Writes(kKova9To10NestedWrites), Writes(kKova9To10OtherWrites)},
    {Boards(kKova11Boards), nullptr, Writes(kKova11Writes), kNone, kNone, kNone},
    {Boards(kKova12Boards), nullptr, Writes(kKova12Writes), Boards(kKova12NestedBoards),
     Writes(kKova12NestedWrites), kNone},
    {Boards(kKova13Boards), nullptr, Writes(kKova13Writes), kNone, kNone, kNone},
    {Boards(kKovaMini5Boards), nullptr, Writes(kKovaMini5Writes), kNone, kNone, kNone},
    {Boards(kTarNex4To5Boards), nullptr, Writes(kTarNex4To5Writes), Boards(kTarNex4To5NestedBoards),
     Writes(kTarNex4To5NestedWrites), kNone},
    {Boards(kTarNex6Boards), nullptr, Writes(kTarNex6Writes), kNone, kNone, kNone},
    {Boards(kTarNexFamilyBoards), "TarNex", Writes(kTarNexFamilyWrites), kNone, kNone, kNone},
};

// Applies on its own.
constexpr HwListBoardBlock kRemovableBatteryChain[] = {
    {Boards(kRemovableBatteryBoards), nullptr, Writes(kRemovableBatteryWrites), kNone, kNone,
     kNone},
};

// First match of the second set of blocks.
constexpr HwListBoardBlock kSecondBoardChain[] = {
    {kNone, "FolvaneLum", Writes(kFolvaneLumFamilyWrites), Boards(kFolvaneLumFamilyNestedBoards),
     Writes(kFolvaneLumFamilyNestedWrites), Writes(kFolvaneLumFamilyOtherWrites)},
    {Boards(kFolvaneRixBoards), nullptr, Writes(kFolvaneRixWrites), kNone, kNone, kNone},
    {Boards(kKova12To13Boards), nullptr, Writes(kKova12To13Writes), kNone, kNone, kNone},
};

// Applies on its own.
constexpr HwListBoardBlock kDigitalThermalChain[] = {
    {Boards(kDigitalThermalBoards), nullptr, Writes(kDigitalThermalWrites), kNone, kNone, kNone},
};

}  // namespace

// Four separate chains, because a first match ends the search within its own chain. A block that
// has to apply beside another one needs a chain to itself, as the removable-battery and
// digital-thermal blocks have; put into kFirstBoardChain, it would lose to an earlier match or
// hide a later one. In that first chain the row with the "TarNex" family stands last, so that the
// narrower TarNex rows get their turn before it.
const HwListBlockChain kHwListBlockChains[] = {
    Chain(kFirstBoardChain),
    Chain(kRemovableBatteryChain),
    Chain(kSecondBoardChain),
    Chain(kDigitalThermalChain),
};
// Comes to 4 with the chains above. It counts chains and not blocks; each chain carries its own
// block count from Chain.
const u32 kHwListBlockChainCount = sizeof kHwListBlockChains / sizeof kHwListBlockChains[0];

// ---- Device lookups
namespace {
// An array even for one board, since Boards takes its count from an array bound. A second board
// can be added here without touching the list built from it.
constexpr const char *kEccSlotShiftExceptions[] = {kBoardTarNex3_1};
}  // namespace
// Boards is constexpr and its argument is a constant array, so this list and the others built the
// same way are filled in at compile time. No start-up code has to run before they are read, and
// code in another source file can't meet them half built.
const BoardList kBoardsWithoutEccSlotShift = Boards(kEccSlotShiftExceptions);

// ---- Start-up probe
namespace {
constexpr const char *kSlowProbeBoards[] = {
    kBoardFolvane5_1, kBoardFolvane5_2, kBoardFolvaneLum3_1, kBoardKova9_1,
    kBoardKova10_1,   kBoardKova11_1,   kBoardKovaMini5_1,   kBoardTarNex4_1,
};
}  // namespace
// A view of the eight entries above, with the count 8 taken from the array bound. A board missing
// from the array simply isn't found, so a new slow board takes effect by being added there.
const BoardList kBoardsNeedingProbeTime = Boards(kSlowProbeBoards);

// ---- Machine identity
namespace {

// The first workstation board of the variant rules is the TarNex5,1's later one.
constexpr const char *kBoardWorkstation1 = kBoardTarNex5_1Late;

// The identifiers a swap puts in place of a shared board.
constexpr char kSiblingSpeed[] = "Vek-D09C5892";
// These identifiers are used again further down: by name in kSheltraNameTable and as plain
// literals in kOsMinimumRows. A digit changed here has to be changed in the literal too, or a
// swapped machine would still find its name but no minimum system version. They are char arrays
// and not pointers because the Row helper of the name table measures its arguments through their
// array bounds.
constexpr char kSiblingW14c[] = "Vek-0FAC27CD";
constexpr char kSiblingW27[] = "Vek-503E12B47FA42F93";
constexpr char kSiblingW38[] = "Vek-CEAF2FFBF3E0B6E9";
constexpr char kSiblingBluetooth[] = "Vek-ABA45EE6EBC57F45";
constexpr char kSiblingServer[] = "Vek-037860CF29AE3656";
constexpr char kSiblingSharedServer[] = "Vek-3D8B6DA25A43A846";
constexpr char kSiblingLogicBoardCode[] = "Vek-468C6414CE9DA201";
constexpr char kSiblingSpeed200[] = "Vek-8995EFEBA9032050";
// The second sibling that belongs to kBoardSharedServer, beside kSiblingSharedServer. The name
// table gives the two different names, "KovaMini (Early 2010)" for this one and "KovaMini Server
// (Late 2009)" for the other, so they can't stand in for each other.
constexpr char kSiblingSharedSpeed[] = "Vek-EB31E7EA";
constexpr char kSiblingConfigCode[] = "Vek-E0C0D1A0DC00F0E7";
constexpr char kSiblingConfigOrSpeed[] = "Vek-1A714A16E81C1AAD";
constexpr char kSiblingSecondConfigCode[] = "Vek-236D31DE";
constexpr char kSiblingServerOnly[] = "Vek-0BDF6593D1B61B4B";
constexpr char kSiblingWorkstationServer[] = "Vek-6DC3F3464849A845";
constexpr char kSiblingWorkstationNewerServer[] = "Vek-D1F7C3A0579F0922";
constexpr char kSiblingWorkstationPlain[] = "Vek-F77EE09A";
// Not a new identifier but another name for an existing board, so the name table and the minimum
// versions reach it through kBoardTarNex5_1Newer. Being a pointer, it couldn't be passed to Row,
// which needs an array; the name table therefore uses the board constant itself. The same goes for
// kBoardWorkstation1 and kBoardTarNex5_1Late.
constexpr const char *kSiblingWorkstationNewerPlain = kBoardTarNex5_1Newer;

// Every board a variant rule reads: a rule only runs on these.
constexpr const char *kOverrideBoards[] = {
    kBoardZv6e,
    kBoardW14c,
    kBoardP62,
    kBoardP71e,
    kBoardSpeed200,
    kBoardP73e,
    kBoardP64,
    kBoardSpeed,
    kBoardW27,
    kBoardW38,
    kBoardBluetooth,
    kBoardServer,
    kBoardSharedServer,
    kBoardLogicBoardCode,
    kBoardConfigCode,
    kBoardConfigOrSpeed,
    kBoardSecondConfigCode,
    kBoardServerOnly,
    kBoardWorkstation1,
    kBoardWorkstation2,
    kBoardWorkstation3,
};
// The 21 are the 18 different boards that the IdentityVariant rows below start from and the three
// workstation boards. A board used in a new variant row must be added above and counted here, or
// its rule gets no chance to run. The assertion catches a lost or extra entry, but not a wrong or
// repeated one.
static_assert(sizeof kOverrideBoards / sizeof kOverrideBoards[0] == 21);

// The same three boards that close kOverrideBoards. They have no IdentityVariant row, since they
// choose between the four results in kWorkstationSiblings and not between one board and one
// sibling. Both lists have to name them.
constexpr const char *kWorkstationBoardList[] = {
    kBoardWorkstation1,
    kBoardWorkstation2,
    kBoardWorkstation3,
};

// Configuration codes that keep a board.
constexpr const char *kLogicBoardCodes186[] = {"DB5", "DB6", "DNP", "DNQ", "DRJ", "DRK"};
// A single code, but still an array so that Codes can measure it. It goes into the second code
// field of kLogicBoardCodeVariant, apart from the six codes of the first field, so a code must be
// added to the list whose condition it belongs to.
constexpr const char *kLogicBoardCodes226[] = {"DY3"};
constexpr const char *kConfigCodes[] = {"F5V", "F5W"};
// One code for each of the two fields of kConfigOrSpeedVariant. "GAJ" and "GAK" differ in the last
// letter alone, so a comparison that stops after two characters would mix them up.
constexpr const char *kConfigOrSpeedCodes[] = {"GAJ"};
constexpr const char *kConfigOrSpeedCodes166[] = {"GAK"};
constexpr const char *kSecondConfigCodes[] = {"DJW", "DJX"};

// The counterpart of Boards for configuration codes. It too keeps just the address and the deduced
// count, so the code arrays have to stay at namespace scope.
template <u32 N>
constexpr CodeList Codes(const char *const (&codes)[N]) {
  return {codes, N};
}

}  // namespace

// A quick filter for the identity rules: a board that isn't in this list has no rule to try. No
// sibling constant is named in it, so the list describes boards as they are before a swap.
const BoardList kBoardIdOverrideBoards = Boards(kOverrideBoards);

// board, sibling, service-plan name or model code, keep codes, other keep codes
const IdentityVariant kZv6eNameVariant = {kBoardZv6e, nullptr, "Kova (24-inch, Early 2009)"};
// Despite the name of the constant, the row goes by kBoardW14c, the board kW14cVariant also uses.
// This row supplies a model code while that one supplies a sibling, so a change to the board
// touches two rules. The third field comes in two forms: a finished name such as "Kova (24-inch,
// Early 2009)" or a code such as this one, and a reader has to handle both.
const IdentityVariant kZv3eNameVariant = {kBoardW14c, nullptr, "F0K0306110"};
const IdentityVariant kP62NameVariant = {kBoardP62, nullptr, "FolvaneLum (13-inch, Late 2010)"};
const IdentityVariant kP71eNameVariant = {kBoardP71e, nullptr, "F0R0403311"};
// Keyed by kBoardSpeed200, which kSpeed200Variant further down uses as well; kBoardP73e belongs to
// the next row. The board field decides where a row applies, not the name of the constant.
const IdentityVariant kP73eNameVariant = {kBoardSpeed200, nullptr, "F0R0204212"};
const IdentityVariant kP73eSecondNameVariant = {kBoardP73e, nullptr, "F0R0301312"};
const IdentityVariant kP64NameVariant = {kBoardP64, nullptr, "FolvaneLum (11-inch, Late 2010)"};
// From here on the rows replace the board: the sibling is set and the name is null, the reverse of
// the name rows above. Each IdentityVariant row in this section sets exactly one of the two, so a
// null in one field shows which kind of rule the row is. The code lists left out at the end start
// out empty.
const IdentityVariant kSpeedVariant = {kBoardSpeed, kSiblingSpeed, nullptr};
const IdentityVariant kW14cVariant = {kBoardW14c, kSiblingW14c, nullptr};
const IdentityVariant kW27Variant = {kBoardW27, kSiblingW27, nullptr};
const IdentityVariant kW38Variant = {kBoardW38, kSiblingW38, nullptr};
const IdentityVariant kBluetoothVariant = {kBoardBluetooth, kSiblingBluetooth, nullptr};
// The board that is kept has the plain name here, "KovaMini (Mid 2011)", and the sibling has the
// server name, "KovaMini Server (Mid 2011)". kServerOnlyVariant below runs the other way round.
const IdentityVariant kServerVariant = {kBoardServer, kSiblingServer, nullptr};
const IdentityVariant kSharedServerVariant = {kBoardSharedServer, kSiblingSharedServer, nullptr};
// Both code lists are filled: six codes in the first and "DY3" in the second. They are separate
// fields because the codes in them hold under different conditions, so a reader must choose the
// list before it searches for the code. Merging them would let "DY3" keep the board where just the
// first six may.
const IdentityVariant kLogicBoardCodeVariant = {kBoardLogicBoardCode, kSiblingLogicBoardCode,
                                                nullptr, Codes(kLogicBoardCodes186),
                                                Codes(kLogicBoardCodes226)};
const IdentityVariant kSpeed200Variant = {kBoardSpeed200, kSiblingSpeed200, nullptr};
// The second row that starts from kBoardSharedServer; kSharedServerVariant leads to another
// sibling. As one board has two possible results, the board alone can't settle the swap, and the
// rule that picks the row decides the name the machine ends up with.
const IdentityVariant kSharedSpeedVariant = {kBoardSharedServer, kSiblingSharedSpeed, nullptr};
// Has just the first code list, "F5V" and "F5W". The second is left out and so starts out empty,
// which must read as no codes and not as a match.
const IdentityVariant kConfigCodeVariant = {kBoardConfigCode, kSiblingConfigCode, nullptr,
                                            Codes(kConfigCodes)};
// Fills both code lists like kLogicBoardCodeVariant, with one code in each: "GAJ" in the first and
// "GAK" in the second. Their order in the row matters, since the two fields have the same type and
// an exchange would compile without a word.
const IdentityVariant kConfigOrSpeedVariant = {kBoardConfigOrSpeed, kSiblingConfigOrSpeed, nullptr,
                                               Codes(kConfigOrSpeedCodes),
                                               Codes(kConfigOrSpeedCodes166)};
const IdentityVariant kSecondConfigCodeVariant = {kBoardSecondConfigCode, kSiblingSecondConfigCode,
                                                  nullptr, Codes(kSecondConfigCodes)};
// The direction is reversed against kServerVariant. In the name table the board itself is
// "KovaMini Server (Late 2014)" and the sibling is the plain "KovaMini (Late 2014)", so here a
// swap takes a machine from the server name to the plain one. A rule copied from kServerVariant
// without turning its test round would name both kinds wrongly.
const IdentityVariant kServerOnlyVariant = {kBoardServerOnly, kSiblingServerOnly, nullptr};

const BoardList kWorkstationBoards = Boards(kWorkstationBoardList);
// The full identifier with its number, not a family prefix like the "TarNex" of the
// hardware-description rows. TarNex4,1 and TarNex6,1 machines therefore don't match it.
const char kWorkstationModel[] = "TarNex5,1";
// Filled by position: server, newer server, plain, newer plain. By the name table these are
// "TarNex Server (Mid 2010)", "TarNex Server (Mid 2012)", "TarNex (Mid 2010)" and "TarNex (Mid
// 2012)". All four are identifier texts, so two entries in the wrong order would still compile and
// give a machine the wrong year or the wrong kind.
const WorkstationSiblings kWorkstationSiblings = {
    kSiblingWorkstationServer,
    kSiblingWorkstationNewerServer,
    kSiblingWorkstationPlain,
    kSiblingWorkstationNewerPlain,
};

// ---- First-look walk
namespace {
namespace first_look {

using namespace first_look_boards;

constexpr const char *kVram768Boards[] = {kBoardTarNex2_1};
// Boards are grouped by the value they get and not by family, which is why a KovaMini and a
// Folvane share this list. The amount itself stands in kVideoMemoryRows, so the number in the
// list's name has to be kept in step with that row by hand.
constexpr const char *kVram64Boards[] = {kBoardKovaMini2_1, kBoardFolvane2_1};
constexpr const char *kVram144Boards[] = {kBoardKovaMini3_1};
constexpr const char *kVram512Boards[] = {kBoardKova8_1};
// The Kova7,2 is in this list and again in the 1024 list below. That works because the two rows
// carry different conditions, kVramRead512 and kVramIntelChip. A search that stopped at the first
// row naming the board, whatever its condition, would never reach the second.
constexpr const char *kVramRead512Boards[] = {kBoardKova7_1, kBoardKova7_2};
constexpr const char *kVramIntel288Boards[] = {kBoardFolvaneLum2_1};
// The Kova7,2 also came with graphics in the processor.
constexpr const char *kVramIntel1024Boards[] = {kBoardKovaMini4_1, kBoardKova7_2};
// Boards that are known but have no amount to give: their row has a null result. That differs from
// a board found in no row, so a reader has to test the result before using it as text.
constexpr const char *kVramIntelUnknownBoards[] = {kBoardFolvane4_1, kBoardFolvaneLum1_1};

constexpr const char *kCoreCountList[] = {kBoardTarNex2_1, kBoardTarNex5_1Late};
// The last entry is qualified because it comes from name_boards, which this section doesn't take
// in. The others are found through first_look_boards or the file-wide boards namespace. Naming one
// board this way avoids a second using directive, which could make a constant ambiguous if both
// namespaces declared it.
constexpr const char *kAlv0List[] = {kBoardFolvaneRix1_1, kBoardFolvaneR5_1, kBoardFolvaneR5_2,
                                     kBoardFolvaneR9_1, name_boards::kBoardFolvaneR9_2};
constexpr const char *kKeyboardBacklightList[] = {kBoardFolvaneR4_1, kBoardFolvaneR4_2,
                                                  kBoardFolvane3_1};

}  // namespace first_look
}  // namespace

// boards, condition, result (null: no value).
const VideoMemoryRow kVideoMemoryRows[] = {
    {Boards(first_look::kVram768Boards), kVramAnyChip, "768"},
    {Boards(first_look::kVram64Boards), kVramAnyChip, "64"},
    {Boards(first_look::kVram144Boards), kVramAnyChip, "144"},
    {Boards(first_look::kVram512Boards), kVramAnyChip, "512"},
    {Boards(first_look::kVramRead512Boards), kVramRead512, "384"},
    {Boards(first_look::kVramIntel288Boards), kVramIntelChip, "288"},
    {Boards(first_look::kVramIntel1024Boards), kVramIntelChip, "1024"},
    {Boards(first_look::kVramIntelUnknownBoards), kVramIntelChip, nullptr},
};
// Eight rows with the table above. The results are texts and not numbers, and the one for
// kVramRead512 is "384", not the figure in the condition's name. A row applies when both its board
// list and its condition hold.
const u32 kVideoMemoryRowCount = sizeof kVideoMemoryRows / sizeof kVideoMemoryRows[0];

// The arrays stay in the unnamed namespace, out of reach for other source files; these lists are
// the way in. They point at the arrays and copy nothing, so an edit to an array shows up here
// without a change.
const BoardList kCoreCountBoards = Boards(first_look::kCoreCountList);
const BoardList kAlv0Boards = Boards(first_look::kAlv0List);
const BoardList kKeyboardBacklightBoards = Boards(first_look::kKeyboardBacklightList);

// ---- Capability rules
namespace {
namespace capability {

using namespace capability_boards;

constexpr const char *kProPortableList[] = {kBoardFolvaneR7_1, kBoardFolvaneR7_2,
                                            kBoardFolvaneR9_1};
// Shares no board with kProPortableList: the two FolvaneR6 boards are here, and the FolvaneR7 and
// FolvaneR9 boards are there. A rule meant for both groups has to test both lists.
constexpr const char *kEarlyProPortableList[] = {kBoardFolvaneR6_1, kBoardFolvaneR6_2};
constexpr const char *kCameraExcludedList[] = {
    kBoardFolvane1_1,    kBoardFolvane1_2,    kBoardFolvane5_1,    kBoardFolvane5_2,
    kBoardFolvane6_1,    kBoardFolvane6_2,    kBoardFolvane7_1,    kBoardFolvaneR6_1,
    kBoardFolvaneR6_2,   kBoardFolvaneR7_1,   kBoardFolvaneLum3_1, kBoardFolvaneLum4_1,
    kBoardFolvaneLum5_1, kBoardFolvaneRix2_1, kBoardFolvaneRix3_1, kBoardFolvaneRix4_1,
    kBoardFolvaneRix4_2, kBoardFolvaneRix5_1, kBoardKova1_1,       kBoardKova2_1,
    kBoardKova3_1,       kBoardKova4_1,       kBoardKova5_1,       kBoardKova6_1,
    kBoardKova6_2,       kBoardKova9_1,       kBoardKova9_2,       kBoardKova10_1,
    kBoardKova10_2,      kBoardKova11_1,      kBoardKova11_2,      kBoardKova12_1,
    kBoardKova13_1,      kBoardKova13_2,      kBoardKovaMini1_1,   kBoardKovaMini5_1,
    kBoardKovaMini5_2,   kBoardTarNex1_1,     kBoardTarNex1_2,     kBoardTarNex2_2,
    kBoardTarNex3_1,     kBoardTarNex4_1,     kBoardTarNex5_1,     kBoardTarNex6_1};
// Goes by board and not by model number. The KovaMini6,1 is in this list, but the board in the
// next list carries the same model number without being one of these, so a test on the model text
// couldn't tell the two apart.
constexpr const char *kThunderboltList[] = {
    kBoardFolvane7_1,    kBoardFolvane7_2,    kBoardFolvane8_1,     kBoardFolvaneR7_1,
    kBoardFolvaneR7_2,   kBoardFolvaneR9_1,   kBoardFolvaneLum4_1,  kBoardFolvaneLum5_1,
    kBoardFolvaneLum6_1, kBoardFolvaneLum6_2, kBoardFolvaneLum7_1,  kBoardFolvaneLum8_1,
    kBoardFolvaneRix3_1, kBoardFolvaneRix5_1, kBoardFolvaneRix6_1,  kBoardFolvaneRix7_1,
    kBoardFolvaneRix8_1, kBoardFolvaneRix8_2, kBoardFolvaneRix10_1, kBoardKova12_1,
    kBoardKova12_2,      kBoardKova13_1,      kBoardKova13_2,       kBoardKova14_1,
    kBoardKova14_2,      kBoardKova15_1,      kBoardKova15_2,       kBoardKovaMini5_1,
    kBoardKovaMini5_2,   kBoardKovaMini6_1,   kBoardKovaMini7_1,    kBoardTarNex6_1,
    kBoardTarNex6_2,     kBoardTarNex7_1};
// The counterpart of kBoardKovaMini6_1 above. It has its own constant, so it doesn't turn up in
// the other lists that name the KovaMini6,1, such as the SD card or two-slot lists; a rule that
// should cover both boards must name both.
constexpr const char *kNoThunderboltVariantList[] = {kBoardKovaMini6_1NoPort};
constexpr const char *kFirmwareWirelessDriverList[] = {kBoardFolvaneRix10_1, kBoardKovaMini7_1};
constexpr const char *kLateWorkstationList[] = {kBoardTarNex5_1Late};
constexpr const char *kNoBluetoothList[] = {kBoardKova1_1, kBoardKovaMini1_1, kBoardTarNex1_1,
                                            kBoardTarNex1_2};
// Kept apart from kNoBluetoothList, with no board in common, because the answers differ: there it
// is no, here it depends on the single machine. Moving a board between the two changes a possible
// into a definite no.
constexpr const char *kBluetoothOptionalList[] = {kBoardTarNex2_2, kBoardTarNex3_1};
constexpr const char *kNoInfraredList[] = {kBoardFolvaneR9_1, kBoardFolvaneRix8_1,
                                           kBoardFolvaneRix10_1};
constexpr const char *kNoInfraredOtherList[] = {kBoardKova14_2};
// No board is named both here and in kSdCardOnCardList. The split doesn't follow the model number:
// FolvaneLum6,1 is in this list and FolvaneLum6,2 in the other. A new board therefore has to be
// placed by its own layout and not by its neighbour's.
constexpr const char *kLogicBoardSdCardList[] = {
    kBoardFolvane6_1,    kBoardFolvane6_2,    kBoardFolvane7_1,    kBoardFolvane7_2,
    kBoardFolvane8_1,    kBoardFolvaneR7_1,   kBoardFolvaneR7_2,   kBoardFolvaneR9_1,
    kBoardFolvaneLum6_1, kBoardFolvaneLum7_1, kBoardFolvaneRix5_1, kBoardFolvaneRix6_1,
    kBoardFolvaneRix7_1, kBoardFolvaneRix8_1, kBoardFolvaneRix8_2, kBoardFolvaneRix10_1,
    kBoardKova11_1,      kBoardKova11_2,      kBoardKova12_1,      kBoardKova12_2,
    kBoardKova13_1,      kBoardKova13_2,      kBoardKova14_1,      kBoardKova14_2,
    kBoardKova15_1,      kBoardKova15_2,      kBoardKovaMini6_1,   kBoardKovaMini7_1};
constexpr const char *kSdCardOnCardList[] = {
    kBoardFolvane5_1,    kBoardFolvane5_2,    kBoardFolvaneR6_1,   kBoardFolvaneR6_2,
    kBoardFolvaneLum4_1, kBoardFolvaneLum5_1, kBoardFolvaneLum6_2, kBoardFolvaneLum8_1,
    kBoardFolvaneRix3_1, kBoardFolvaneRix4_1, kBoardFolvaneRix4_2, kBoardKova10_1,
    kBoardKova10_2,      kBoardKovaMini5_1};
constexpr const char *kPreMcp79WorkstationList[] = {kBoardTarNex1_1, kBoardTarNex1_2,
                                                    kBoardTarNex2_2};
// Four TarNex boards. The kBoardTarNex5_1Late board isn't among them although it shares a model
// number with kBoardTarNex5_1; it has its own list, kLateWorkstationList.
constexpr const char *kSingleProcessorWorkstationList[] = {kBoardTarNex4_1, kBoardTarNex5_1,
                                                           kBoardTarNex6_1, kBoardTarNex6_2};
// Holds KovaMini boards as well as Kova ones: 10 of the 15 are Kova boards and 5 are KovaMini
// boards. Kova13,2 is in the list and Kova13,1 isn't, so the model generation doesn't decide
// membership.
constexpr const char *kTwoSlotKovaList[] = {
    kBoardKova1_1,     kBoardKova2_1,     kBoardKova3_1,     kBoardKova4_1,     kBoardKova5_1,
    kBoardKova6_1,     kBoardKova6_2,     kBoardKova9_1,     kBoardKova9_2,     kBoardKova13_2,
    kBoardKovaMini1_1, kBoardKovaMini5_1, kBoardKovaMini5_2, kBoardKovaMini6_1, kBoardKovaMini7_1};
constexpr const char *kSolderedMemoryList[] = {kBoardFolvaneR9_1, kBoardFolvaneRix10_1};
// These three boards are also in kAdapterSensitiveVD0RList below. Being in one list doesn't
// exclude the other, so a reader has to apply both conditions to such a board and not stop at the
// first.
constexpr const char *kLidSensitiveList[] = {kBoardFolvaneR7_1, kBoardFolvaneR7_2,
                                             kBoardFolvaneRix5_1};
// The sensor key is part of the name of this list and the three after it. VD0R, IPBR and VP0R are
// keys of kSensorPlaceTexts above, where they read "DC in Rail 0", "Battery Pack Rail" and "Power
// Supply 0 Rail". The key matters as much as the board: a list says nothing about the board's
// other sensors.
constexpr const char *kAdapterSensitiveVD0RList[] = {
    kBoardFolvaneR7_1,   kBoardFolvaneR7_2,   kBoardFolvaneR9_1,
    kBoardFolvaneRix5_1, kBoardFolvaneRix6_1, kBoardFolvaneRix7_1,
    kBoardFolvaneRix8_1, kBoardFolvaneRix8_2, kBoardFolvaneRix10_1};
constexpr const char *kAdapterSensitiveIPBRList[] = {kBoardFolvane8_1};
// Both boards are in the VD0R list too, so on a FolvaneRix7,1 or FolvaneRix8,1 two sensor keys are
// affected. Looking at one list alone would miss the other key.
constexpr const char *kAdapterSensitiveVP0RList[] = {kBoardFolvaneRix7_1, kBoardFolvaneRix8_1};
// The same sensor key as kAdapterSensitiveIPBRList but other boards: that list holds Folvane8,1
// alone, and this one three FolvaneLum boards. Whoever asks about IPBR in general has to look in
// both.
constexpr const char *kAdapterSensitiveIPBRLaterList[] = {kBoardFolvaneLum6_1, kBoardFolvaneLum7_1,
                                                          kBoardFolvaneLum8_1};
// Has the same three boards as kNoInfraredList, but the rules have nothing to do with each other.
// The lists stay separate so that a board added for one rule doesn't quietly change the other.
constexpr const char *kChargeControlList[] = {kBoardFolvaneR9_1, kBoardFolvaneRix8_1,
                                              kBoardFolvaneRix10_1};
constexpr const char *kFirstGenerationConnectorList[] = {
    kBoardFolvaneR6_1, kBoardFolvaneR6_2,   kBoardFolvaneR7_1,  kBoardFolvaneR7_2,
    kBoardFolvaneR9_1, kBoardFolvaneLum3_1, kBoardFolvaneLum4_1};
constexpr const char *kExpressCardList[] = {
    kBoardFolvane1_1,    kBoardFolvane1_2,    kBoardFolvane5_1,    kBoardFolvane5_2,
    kBoardFolvane6_1,    kBoardFolvane6_2,    kBoardFolvaneR6_1,   kBoardFolvaneR6_2,
    kBoardFolvaneLum3_1, kBoardFolvaneRix2_1, kBoardFolvaneRix3_1, kBoardFolvaneRix4_1,
    kBoardFolvaneRix4_2};
// The camera lists overlap, so the order in which they are tested decides the answer. Kova1,1 is
// in this list, in kCameraExcludedList and in kCameraNeverSupportedList. A change to one list can
// be without effect if an earlier test already settles the board.
constexpr const char *kCameraUntestedList[] = {kBoardFolvane1_1, kBoardFolvane1_2,  kBoardKova1_1,
                                               kBoardKova2_1,    kBoardKova3_1,     kBoardKova4_1,
                                               kBoardKova5_1,    kBoardKovaMini1_1, kBoardTarNex1_1,
                                               kBoardTarNex1_2,  kBoardTarNex2_2};
constexpr const char *kCameraUntestedLaterList[] = {
    kBoardFolvane5_1,    kBoardFolvane5_2,    kBoardFolvane6_1,    kBoardFolvane6_2,
    kBoardFolvaneR6_1,   kBoardFolvaneR6_2,   kBoardFolvaneLum3_1, kBoardFolvaneLum4_1,
    kBoardFolvaneRix2_1, kBoardFolvaneRix4_1, kBoardFolvaneRix4_2, kBoardKova6_1,
    kBoardKova6_2,       kBoardKova9_1,       kBoardKova9_2,       kBoardKova10_1,
    kBoardKova10_2,      kBoardKovaMini5_1,   kBoardTarNex3_1,     kBoardTarNex4_1};
// Six of these seven boards are also in kCameraUntestedList, and the seventh, TarNex3,1, is in
// kCameraUntestedLaterList. No board is named both here and in the later list below, so those two
// together give 20 different constants.
constexpr const char *kCameraNeverSupportedList[] = {
    kBoardKova1_1,   kBoardKova2_1,   kBoardKovaMini1_1, kBoardTarNex1_1,
    kBoardTarNex1_2, kBoardTarNex2_2, kBoardTarNex3_1};
// Names three boards of the TarNex5,1: the plain one, the Late one and the Newer one. Board
// constants are separate even where the model number is the same, so leaving one out would exempt
// just those machines.
constexpr const char *kCameraNeverSupportedLaterList[] = {
    kBoardFolvane1_1,    kBoardFolvane1_2,    kBoardKova3_1,     kBoardKovaMini5_1,
    kBoardKovaMini5_2,   kBoardKovaMini6_1,   kBoardKovaMini7_1, kBoardTarNex4_1,
    kBoardTarNex5_1,     kBoardTarNex5_1Late, kBoardTarNex6_1,   kBoardTarNex6_2,
    kBoardTarNex5_1Newer};

// A list of exactly Size boards.
template <u32 Size, u32 N>
constexpr BoardList SizedBoards(const char *const (&list)[N]) {
  // Size is written out by the caller and N is deduced, so the build stops when they differ. For
  // example, taking one board out of the Thunderbolt array leaves N at 33 against a Size of 34.
  // This guards against a dropped or doubled line in a long list, but it can't notice a wrong
  // board in the right number of places. The message text is what the compiler shows.
  static_assert(N == Size, "the list does not hold the rule's number of boards");
  return {list, N};
}

}  // namespace capability
}  // namespace

// The number in angle brackets is the expected count, here and in the lists below. Adding a board
// to an array takes two edits, the entry and this number. Just the address and the count end up in
// the list.
const BoardList kProPortableBoards = capability::SizedBoards<3>(capability::kProPortableList);
const BoardList kEarlyProPortableBoards =
    capability::SizedBoards<2>(capability::kEarlyProPortableList);
// The longest of these lists, with 44 boards. Overlaps with the other camera lists are intended
// and aren't checked; the assertion looks at the count alone.
const BoardList kCameraExcludedBoards =
    capability::SizedBoards<44>(capability::kCameraExcludedList);
const BoardList kThunderboltBoards = capability::SizedBoards<34>(capability::kThunderboltList);
const BoardList kNoThunderboltVariantBoards =
    capability::SizedBoards<1>(capability::kNoThunderboltVariantList);
const BoardList kFirmwareWirelessDriverBoards =
    capability::SizedBoards<2>(capability::kFirmwareWirelessDriverList);
const BoardList kLateWorkstationBoards =
    capability::SizedBoards<1>(capability::kLateWorkstationList);
const BoardList kNoBluetoothBoards = capability::SizedBoards<4>(capability::kNoBluetoothList);
const BoardList kBluetoothOptionalBoards =
    capability::SizedBoards<2>(capability::kBluetoothOptionalList);
const BoardList kNoInfraredBoards = capability::SizedBoards<3>(capability::kNoInfraredList);
const BoardList kNoInfraredOtherBoards =
    capability::SizedBoards<1>(capability::kNoInfraredOtherList);
const BoardList kLogicBoardSdCardBoards =
    capability::SizedBoards<28>(capability::kLogicBoardSdCardList);
const BoardList kSdCardOnCardBoards = capability::SizedBoards<14>(capability::kSdCardOnCardList);
const BoardList kPreMcp79WorkstationBoards =
    capability::SizedBoards<3>(capability::kPreMcp79WorkstationList);
const BoardList kSingleProcessorWorkstationBoards =
    capability::SizedBoards<4>(capability::kSingleProcessorWorkstationList);
const BoardList kTwoSlotKovaBoards = capability::SizedBoards<15>(capability::kTwoSlotKovaList);
const BoardList kSolderedMemoryBoards = capability::SizedBoards<2>(capability::kSolderedMemoryList);
const BoardList kLidSensitiveBoards = capability::SizedBoards<3>(capability::kLidSensitiveList);
const BoardList kAdapterSensitiveVD0RBoards =
    capability::SizedBoards<9>(capability::kAdapterSensitiveVD0RList);
const BoardList kAdapterSensitiveIPBRBoards =
    capability::SizedBoards<1>(capability::kAdapterSensitiveIPBRList);
const BoardList kAdapterSensitiveVP0RBoards =
    capability::SizedBoards<2>(capability::kAdapterSensitiveVP0RList);
const BoardList kAdapterSensitiveIPBRLaterBoards =
    capability::SizedBoards<3>(capability::kAdapterSensitiveIPBRLaterList);
const BoardList kChargeControlBoards = capability::SizedBoards<3>(capability::kChargeControlList);
const BoardList kFirstGenerationConnectorBoards =
    capability::SizedBoards<7>(capability::kFirstGenerationConnectorList);
const BoardList kExpressCardBoards = capability::SizedBoards<13>(capability::kExpressCardList);
const BoardList kCameraUntestedBoards =
    capability::SizedBoards<11>(capability::kCameraUntestedList);
const BoardList kCameraUntestedLaterBoards =
    capability::SizedBoards<20>(capability::kCameraUntestedLaterList);
const BoardList kCameraNeverSupportedBoards =
    capability::SizedBoards<7>(capability::kCameraNeverSupportedList);
const BoardList kCameraNeverSupportedLaterBoards =
    capability::SizedBoards<13>(capability::kCameraNeverSupportedLaterList);

// ---- Marketing names
namespace {
namespace names {

using namespace name_boards;

constexpr const char *kMobilityX1600List[] = {
    kBoardFolvaneR1_1,
    kBoardFolvaneR1_2,
    kBoardFolvaneR2_1,
    kBoardFolvaneR2_2,
};
// The lists in this section are built with Boards, which accepts any length, so the expected count
// is asserted beside the longer arrays instead. Both have to change together when a board is
// added.
static_assert(sizeof kMobilityX1600List / sizeof kMobilityX1600List[0] == 4);

// Boards are listed singly, and a model with a second, Late board needs both entries: FolvaneR9,2
// appears twice, while FolvaneR9,1 has one. Leaving out a Late board would send those machines on
// to another name rule although the model text is the same.
constexpr const char *kSandyBridgeHd4000List[] = {
    kBoardFolvaneR9_1,       kBoardFolvaneR9_2,     kBoardFolvaneR9_2Late,   kBoardFolvaneR10_1,
    kBoardFolvaneR10_1Late,  kBoardFolvaneR10_2,    kBoardFolvaneR10_2Late,  kBoardFolvaneLum5_1,
    kBoardFolvaneLum5_1Late, kBoardFolvaneLum5_2,   kBoardFolvaneLum5_2Late, kBoardKova13_1,
    kBoardKova13_2,          kBoardKova13_2Late,    kBoardKova13_3,          kBoardKova13_3Late,
    kBoardKovaMini6_1,       kBoardKovaMini6_1Late, kBoardKovaMini6_2,       kBoardKovaMini6_2Late,
};
static_assert(sizeof kSandyBridgeHd4000List / sizeof kSandyBridgeHd4000List[0] == 20);

constexpr const char *kRadeon6630mList[] = {kBoardKovaMini5_2};
constexpr const char *kIrisProGraphicsList[] = {kBoardFolvaneRix11_2};
constexpr const char *kIrisGraphicsList[] = {kBoardFolvaneRix11_1};

// Kova9,1 is also in kGeForceGt120List, so the board alone doesn't give the marketing name. The
// chip code has to be matched first, and the board list then narrows the choice.
constexpr const char *kGeForce9400List[] = {kBoardKova9_1, kBoardKova9_2, kBoardKovaMini3_2};
static_assert(sizeof kGeForce9400List / sizeof kGeForce9400List[0] == 3);
// The first five boards stand in kGeForce9600mGtList as well. They carry two graphics processors,
// so one board can yield two names, one for each chip. A lookup that remembered a name per board
// and not per graphics processor would give both chips the same one.
constexpr const char *kGeForce9400mList[] = {
    kBoardFolvaneR5_3, kBoardFolvaneR5_3Late, kBoardFolvaneR5_4, kBoardFolvaneR5_4Late,
    kBoardFolvaneR5_5, kBoardFolvaneR5_5Late, kBoardFolvaneR5_6, kBoardFolvaneR5_6Late,
    kBoardFolvaneR5_7, kBoardFolvaneR5_7Late, kBoardFolvaneR5_8,
};
static_assert(sizeof kGeForce9400mList / sizeof kGeForce9400mList[0] == 11);
// Kova9,3 is kept out of kGeForce9400List although Kova9,1 and Kova9,2 are in it. The separate
// list lets a rule give this board a different answer, so merging the two would lose the
// distinction.
constexpr const char *kLateGeForce9400List[] = {kBoardKova9_3};

constexpr const char *kGeForceGt120List[] = {kBoardKova9_1, kBoardTarNex4_1};
// The dual-graphics portables: "MCP79 GeForce" beside a "G96".
constexpr const char *kGeForce9600mGtList[] = {
    kBoardFolvaneR5_3,     kBoardFolvaneR5_3Late, kBoardFolvaneR5_4,
    kBoardFolvaneR5_4Late, kBoardFolvaneR5_5,
};
// Five of the eleven boards of kGeForce9400mList. The smaller number is right: the other six
// aren't dual-graphics boards in this table.
static_assert(sizeof kGeForce9600mGtList / sizeof kGeForce9600mGtList[0] == 5);

// The same single board as kCoreWordList further down, for another rule. One decides a processor
// name and the other the wording of the speed text, so they are free to grow apart.
constexpr const char *kXeonE5List[] = {kBoardTarNex6_1};
constexpr const char *kUncountedCoreNameList[] = {kBoardKova14_1, kBoardKova14_2};

}  // namespace names
}  // namespace

const BoardList kMobilityX1600Boards = Boards(names::kMobilityX1600List);
const BoardList kSandyBridgeHd4000Boards = Boards(names::kSandyBridgeHd4000List);
const BoardList kRadeon6630mBoards = Boards(names::kRadeon6630mList);
const BoardList kIrisProGraphicsBoards = Boards(names::kIrisProGraphicsList);
const BoardList kIrisGraphicsBoards = Boards(names::kIrisGraphicsList);
const BoardList kGeForce9400Boards = Boards(names::kGeForce9400List);
const BoardList kGeForce9400mBoards = Boards(names::kGeForce9400mList);
const BoardList kLateGeForce9400Boards = Boards(names::kLateGeForce9400List);
const BoardList kGeForceGt120Boards = Boards(names::kGeForceGt120List);
const BoardList kGeForce9600mGtBoards = Boards(names::kGeForce9600mGtList);
const BoardList kXeonE5Boards = Boards(names::kXeonE5List);
const BoardList kUncountedCoreNameBoards = Boards(names::kUncountedCoreNameList);

// ---- Processor speed text
namespace {
namespace names {

// Group A: the larger professional portables of the later generation.
constexpr const char *kTurboGroupAList[] = {kBoardFolvaneRix11_2, kBoardFolvaneRix11_3};
// Group B: the smaller one, whose top speed differs by its service-plan name.
constexpr const char *kTurboGroupBList[] = {kBoardFolvaneRix11_1};
// Group C: the portables of the generation before; the light portables of
// the later generation are C2.
constexpr const char *kTurboGroupCList[] = {
    kBoardFolvaneR9_1,   kBoardFolvaneR9_2,   kBoardFolvaneLum5_1,
    kBoardFolvaneLum5_2, kBoardFolvaneLum6_1, kBoardFolvaneLum6_2,
};
static_assert(sizeof kTurboGroupCList / sizeof kTurboGroupCList[0] == 6);
// A part of group C and not a group beside it: both boards are also in kTurboGroupCList. A reader
// that tests C first and stops there never sees C2, so C2 has to be tested inside C or before it.
constexpr const char *kTurboGroupC2List[] = {kBoardFolvaneLum6_1, kBoardFolvaneLum6_2};
constexpr const char *kCoreWordList[] = {kBoardTarNex6_1};

}  // namespace names
}  // namespace

// The namespace names was opened twice, and the second part finds boards such as FolvaneRix11,2
// through the using directive in the first. If the first part is moved or renamed, these lists
// stop compiling.
const BoardList kTurboGroupABoards = Boards(names::kTurboGroupAList);
const BoardList kTurboGroupBBoards = Boards(names::kTurboGroupBList);
const BoardList kTurboGroupCBoards = Boards(names::kTurboGroupCList);
const BoardList kTurboGroupC2Boards = Boards(names::kTurboGroupC2List);
const BoardList kCoreWordBoards = Boards(names::kCoreWordList);

// ---- Unit helpers
namespace {
namespace units {

// Wider than the boards that have a row in kBootRomMinimums. Kova13,1 and FolvaneLum5,1 are here
// but in none of the minimum lists below, so being in this list doesn't promise that a minimum
// will be found.
constexpr const char *kFieldVersionList[] = {
    kBoardKova12_1,    kBoardKova12_2,    kBoardKova13_1,    kBoardKova14_2,
    kBoardFolvaneR7_1, kBoardFolvaneR7_2, kBoardFolvaneR9_1, kBoardFolvaneLum5_1,
};
static_assert(sizeof kFieldVersionList / sizeof kFieldVersionList[0] == 8);

// Both boards share one minimum text, which is why the minimum rows hold a list and not a single
// board. Boards that need different minimums must go into different lists, as the FolvaneR7 and
// FolvaneR9 boards do.
constexpr const char *kKova12Minimum[] = {kBoardKova12_1, kBoardKova12_2};
constexpr const char *kKova14Minimum[] = {kBoardKova14_2};
constexpr const char *kFolvaneR7Minimum[] = {kBoardFolvaneR7_1, kBoardFolvaneR7_2};
constexpr const char *kFolvaneR9Minimum[] = {kBoardFolvaneR9_1};

// The number in the name of each of these lists is repeated as the threshold in kLowAudioGroups.
// The compiler doesn't tie the two together, so changing one means changing the other by hand. No
// board is in two of the lists, so the order of the groups doesn't affect the result.
constexpr const char *kAudio59List[] = {kBoardKova12_1, kBoardKova12_2};
constexpr const char *kAudio64List[] = {kBoardKova13_1, kBoardKova14_2};
constexpr const char *kAudio88List[] = {kBoardFolvaneRix2_1, kBoardFolvaneRix3_1};
constexpr const char *kAudio32List[] = {kBoardFolvaneLum4_1, kBoardFolvaneLum5_1};
constexpr const char *kAudio40List[] = {kBoardKovaMini5_1, kBoardTarNex6_1};

}  // namespace units
}  // namespace

const BoardList kFieldVersionBoards = Boards(units::kFieldVersionList);

// boards, minimum version
const BootRomMinimum kBootRomMinimums[] = {
    {Boards(units::kKova12Minimum), "KV121.0138.B04"},
    {Boards(units::kKova14Minimum), "KV142.0118.B05"},
    {Boards(units::kFolvaneR7Minimum), "FR71.00C9.B02"},
    {Boards(units::kFolvaneR9Minimum), "FR91.0154.B07"},
};
// Four rows, one for each list above. The texts aren't plain numbers: "FR71.00C9.B02" has a letter
// in its middle part, so a comparison that reads that part as decimal would stop at the "00". The
// leading part differs from row to row, so a version can be compared just with the row of its own
// board.
const u32 kBootRomMinimumCount = sizeof kBootRomMinimums / sizeof kBootRomMinimums[0];

// boards, highest volume that still counts as low
const LowAudioGroup kLowAudioGroups[] = {
    {Boards(units::kAudio59List), 59}, {Boards(units::kAudio64List), 64},
    {Boards(units::kAudio88List), 88}, {Boards(units::kAudio32List), 32},
    {Boards(units::kAudio40List), 40},
};
// Five groups. The limit belongs to the low side: on a Kova12,1 a volume of 59 still counts as low
// and 60 doesn't, so the comparison has to include the limit.
const u32 kLowAudioGroupCount = sizeof kLowAudioGroups / sizeof kLowAudioGroups[0];
// For a board in none of the groups. It is lower than the five group limits, the smallest of which
// is 32, so an unlisted board is called low later than a listed one. With this value 30 is still
// low and 31 isn't, if it is compared like the group limits.
const u32 kDefaultLowAudioThreshold = 30;

// ---- Service-plan names
namespace {
namespace service_plan {

// A used row of the name table.
template <u64 N, u64 M>
constexpr SheltraNames Row(const char (&name)[N], const char (&board)[M]) {
  // N and M are the array bounds and include the terminator, so the largest text that fits has
  // kSheltraTextSize - 1 characters. The table is built at compile time, so a longer name stops
  // the build and is never cut short.
  static_assert(N <= kSheltraTextSize && M <= kSheltraTextSize);
  // The empty braces set the whole row to zero first. The loops below copy no terminator, so these
  // zeros are what ends both texts and fills the bytes behind them.
  SheltraNames row{};
  // Stops one short of N to leave the terminator out. "KovaMini (Mid 2007)" has 19 characters and
  // so N is 20; i runs from 0 to 18, and name[19] keeps its zero. Writing the test as i + 1 < N
  // also avoids a subtraction on an unsigned value.
  for (u64 i = 0; i + 1 < N; ++i) row.name[i] = name[i];
  for (u64 i = 0; i + 1 < M; ++i) row.boardId[i] = board[i];
  // Tells a filled row from the rows behind the last initialiser, whose mark stays 0. A search can
  // stop or skip on it without looking at the texts. Names do repeat in the table, "TarNex Server
  // (Mid 2010)" for example, so a row has to be looked up by board and not by name.
  row.mark = 1;
  return row;
}

// The five boards also have rows in kSheltraNameTable, so a name for them is available without the
// gateway. Three are written with first_look:: because that namespace takes in the constants they
// need through its using directive, and a qualified name follows that directive.
constexpr const char *kUnknownToServerList[] = {
    first_look::kBoardFolvane3_1,
    first_look::kBoardFolvaneR5_2,
    kBoardFolvaneR7_1,
    kBoardFolvaneR7_2,
    first_look::kBoardKovaMini4_1,
};

}  // namespace service_plan
}  // namespace

// One row per board the tables name; the rows past them stay empty.
// name, board
constinit const SheltraNames kSheltraNameTable[kSheltraNameRows] = {
    service_plan::Row("Folvane (13-inch, Late 2006)", first_look::kBoardFolvane2_1),
    service_plan::Row("Folvane (13-inch, Late 2007)", first_look::kBoardFolvane3_1),
    service_plan::Row("Folvane (13-inch, Early 2008)", first_look::kBoardFolvane4_1),
    service_plan::Row("Folvane (13-inch, Late 2009)", kBoardFolvane5_1),
    service_plan::Row("Folvane (13-inch, Mid 2010)", kBoardFolvane5_2),
    service_plan::Row("Folvane Pro (15-inch, Late 2008)", first_look::kBoardFolvaneR4_1),
    service_plan::Row("Folvane Pro (17-inch, Early 2009)", first_look::kBoardFolvaneR4_2),
    service_plan::Row("Folvane Pro (15-inch, Mid 2009)", first_look::kBoardFolvaneR5_1),
    service_plan::Row("Folvane Pro (13-inch, Mid 2009)", first_look::kBoardFolvaneR5_2),
    service_plan::Row("Folvane Pro (15-inch, Mid 2010)", kBoardFolvaneR6_1),
    service_plan::Row("Folvane Pro (17-inch, Mid 2010)", kBoardFolvaneR6_2),
    service_plan::Row("Folvane Pro (13-inch, Early 2011)", kBoardFolvaneR7_1),
    service_plan::Row("Folvane Pro (15-inch, Early 2011)", kBoardFolvaneR7_2),
    service_plan::Row("Folvane Pro (15-inch, Mid 2012)", kBoardFolvaneR9_1),
    service_plan::Row("Folvane Pro (13-inch, Mid 2012)", name_boards::kBoardFolvaneR9_2),
    service_plan::Row("FolvaneLum (Early 2008)", first_look::kBoardFolvaneLum1_1),
    service_plan::Row("FolvaneLum (Late 2008)", first_look::kBoardFolvaneLum2_1),
    service_plan::Row("FolvaneLum (Mid 2009)", kBoardFolvaneLum3_1),
    service_plan::Row("FolvaneLum (13-inch, Mid 2011)", kBoardFolvaneLum4_1),
    service_plan::Row("FolvaneLum (13-inch, Mid 2012)", kBoardFolvaneLum5_1),
    service_plan::Row("FolvaneRix (13-inch, Early 2009)", first_look::kBoardFolvaneRix1_1),
    service_plan::Row("FolvaneRix (13-inch, Late 2011)", kBoardFolvaneRix2_1),
    service_plan::Row("FolvaneRix (15-inch, Mid 2013)", kBoardFolvaneRix3_1),
    service_plan::Row("Kova (20-inch, Mid 2007)", first_look::kBoardKova7_1),
    service_plan::Row("Kova (24-inch, Mid 2007)", first_look::kBoardKova7_2),
    service_plan::Row("Kova (24-inch, Early 2008)", first_look::kBoardKova8_1),
    service_plan::Row("Kova (20-inch, Early 2009)", kBoardKova9_1),
    service_plan::Row("Kova (21.5-inch, Late 2009)", kBoardKova10_1),
    service_plan::Row("Kova (27-inch, Mid 2010)", kBoardKova11_1),
    service_plan::Row("Kova (21.5-inch, Mid 2011)", kBoardKova12_1),
    service_plan::Row("Kova (27-inch, Mid 2011)", kBoardKova12_2),
    service_plan::Row("Kova (21.5-inch, Late 2012)", kBoardKova13_1),
    service_plan::Row("Kova (27-inch, Late 2013)", kBoardKova14_2),
    service_plan::Row("KovaMini (Early 2006)", first_look::kBoardKovaMini2_1),
    service_plan::Row("KovaMini (Mid 2007)", first_look::kBoardKovaMini3_1),
    service_plan::Row("KovaMini (Early 2009)", first_look::kBoardKovaMini4_1),
    service_plan::Row("KovaMini (Mid 2010)", kBoardKovaMini5_1),
    service_plan::Row("TarNex (Mid 2006)", first_look::kBoardTarNex2_1),
    service_plan::Row("TarNex (Early 2008)", kBoardTarNex3_1),
    service_plan::Row("TarNex (Early 2009)", kBoardTarNex4_1),
    service_plan::Row("TarNex (Mid 2010)", kBoardTarNex5_1),
    service_plan::Row("TarNex (Late 2013)", kBoardTarNex6_1),
    service_plan::Row("TarNex (Mid 2012)", kBoardTarNex5_1Late),
    service_plan::Row("TarNex Server (Mid 2010)", kBoardWorkstation2),
    service_plan::Row("TarNex Server (Mid 2012)", kBoardWorkstation3),
    service_plan::Row("TarNex Server (Mid 2010)", kSiblingWorkstationServer),
    service_plan::Row("TarNex Server (Mid 2012)", kSiblingWorkstationNewerServer),
    service_plan::Row("TarNex (Mid 2010)", kSiblingWorkstationPlain),
    service_plan::Row("TarNex (Mid 2012)", kBoardTarNex5_1Newer),
    service_plan::Row("Kova (24-inch, Mid 2009)", kBoardZv6e),
    service_plan::Row("Kova (27-inch, Late 2009)", kBoardW14c),
    service_plan::Row("Kova (21.5-inch, Late 2009)", kSiblingW14c),
    service_plan::Row("FolvaneLum (13-inch, Early 2011)", kBoardP62),
    service_plan::Row("Folvane Pro (15-inch, Late 2011)", kBoardP71e),
    service_plan::Row("Folvane Pro (17-inch, Early 2012)", kBoardSpeed200),
    service_plan::Row("Folvane Pro (17-inch, Late 2012)", kSiblingSpeed200),
    service_plan::Row("Folvane Pro (13-inch, Mid 2012)", kBoardP73e),
    service_plan::Row("FolvaneLum (11-inch, Early 2011)", kBoardP64),
    service_plan::Row("Kova (20-inch, Early 2008)", kBoardSpeed),
    service_plan::Row("Kova (24-inch, Early 2008)", kSiblingSpeed),
    service_plan::Row("Kova (27-inch, Late 2011)", kBoardW27),
    service_plan::Row("Kova (21.5-inch, Late 2011)", kSiblingW27),
    service_plan::Row("Kova (24-inch, Late 2009)", kBoardW38),
    service_plan::Row("Kova (20-inch, Late 2009)", kSiblingW38),
    service_plan::Row("KovaMini (Late 2012)", kBoardBluetooth),
    service_plan::Row("KovaMini (Mid 2012)", kSiblingBluetooth),
    service_plan::Row("KovaMini (Mid 2011)", kBoardServer),
    service_plan::Row("KovaMini Server (Mid 2011)", kSiblingServer),
    service_plan::Row("KovaMini (Late 2009)", kBoardSharedServer),
    service_plan::Row("KovaMini Server (Late 2009)", kSiblingSharedServer),
    service_plan::Row("KovaMini (Early 2010)", kSiblingSharedSpeed),
    service_plan::Row("Folvane Pro (13-inch, Late 2011)", kBoardLogicBoardCode),
    service_plan::Row("Folvane Pro (13-inch, Early 2012)", kSiblingLogicBoardCode),
    service_plan::Row("FolvaneLum (11-inch, Mid 2012)", kBoardConfigCode),
    service_plan::Row("FolvaneLum (11-inch, Late 2012)", kSiblingConfigCode),
    service_plan::Row("Folvane (13-inch, Late 2010)", kBoardConfigOrSpeed),
    service_plan::Row("Folvane (13-inch, Early 2011)", kSiblingConfigOrSpeed),
    service_plan::Row("FolvaneRix (13-inch, Mid 2012)", kBoardSecondConfigCode),
    service_plan::Row("FolvaneRix (13-inch, Early 2012)", kSiblingSecondConfigCode),
    service_plan::Row("KovaMini Server (Late 2014)", kBoardServerOnly),
    service_plan::Row("KovaMini (Late 2014)", kSiblingServerOnly),
};

// code, name: families whose character names the whole service-plan name.
const SheltraFamily kSheltraFamilyNames[] = {
    {'A', "KovaMini (Original)"},        {'B', "TarNex (Original)"},
    {'C', "TarNex (Early 2007)"},        {'D', "TarNex Server (Early 2009)"},
    {'G', "KovaMini Server (Mid 2011)"}, {'H', "Kova (Original)"},
    {'J', "FolvaneRix (Original)"},      {'N', "FolvaneLum (Original)"},
    {'S', "TarNex (Late 2014)"},
};
// Nine rows. Both family tables use the type SheltraFamily, but the text means something different
// in each: here it is a complete name such as "Kova (Original)", ready to show, and in the next
// table it is just the beginning of one.
const u32 kSheltraFamilyNameCount = sizeof kSheltraFamilyNames / sizeof kSheltraFamilyNames[0];
// No character of this table appears in kSheltraFamilyPrefixes, so the order in which the two are
// searched makes no difference. A new code should keep it that way; otherwise one table would hide
// the other's row.
static_assert(sizeof kSheltraFamilyNames / sizeof kSheltraFamilyNames[0] == 9);

// code, prefix: families whose name the code's size, season and year complete.
const SheltraFamily kSheltraFamilyPrefixes[] = {
    {'F', "Folvane ("},
    {'R', "Folvane Pro ("},
    {'L', "FolvaneLum ("},
    {'X', "FolvaneRix ("},
    {'K', "Kova ("},
    {'M', "KovaMini ("},
    {'T', "TarNex ("},
    {'P', "Folvane Pro (Retina, "},
    {'U', "FolvaneLum (Retina, "},
    {'Q', "Kova (Retina, "},
    {'E', "Kova (Education, "},
};
// Eleven rows. The texts end inside an open parenthesis, so a name isn't finished until the
// remaining parts and the closing parenthesis are added. "Kova (" completed with a size, season
// and year becomes, for example, "Kova (27-inch, Mid 2011)".
const u32 kSheltraFamilyPrefixCount =
    sizeof kSheltraFamilyPrefixes / sizeof kSheltraFamilyPrefixes[0];
// The Retina and Education prefixes already end in a comma and a space, while the plain ones end
// right after the parenthesis. The part that follows can therefore be the same for all of them,
// with no separator of its own in front.
static_assert(sizeof kSheltraFamilyPrefixes / sizeof kSheltraFamilyPrefixes[0] == 11);

// The boards the row markers '1' to '4' stand for.
const char *const kSheltraMarkerBoards[] = {kBoardKova12_1, kBoardKova12_2, kBoardFolvaneR7_1,
                                            kBoardFolvaneR7_2};
// The position is the meaning: marker '1' is entry 0, Kova12,1, and marker '4' is entry 3,
// FolvaneR7,2, so the index is the marker minus '1'. Sorting the array or inserting a board in the
// middle would move the later markers to other boards.
const u32 kSheltraMarkerBoardCount = sizeof kSheltraMarkerBoards / sizeof kSheltraMarkerBoards[0];
// Ties the array to the four markers. A character outside '1' to '4' has no entry and must be
// ruled out before it is turned into an index.
static_assert(sizeof kSheltraMarkerBoards / sizeof kSheltraMarkerBoards[0] == 4);

// Long identifiers whose names the gateway does not hold.
const BoardList kBoardsUnknownToServer = Boards(service_plan::kUnknownToServerList);

// ---- Software inventory

namespace {
namespace software {

using namespace software_boards;

// Builds a row of the minimum-version table from three literals, in the manner of
// service_plan::Row but without a mark. The three bounds are deduced separately, since the texts
// differ in length. An unused row would therefore show itself just by its empty board text.
template <u64 N, u64 M, u64 K>
constexpr OsMinimumRow Row(const char (&board)[N], const char (&version)[M],
                           const char (&build)[K]) {
  // All three texts share one limit, terminator included. The table is declared constinit, so the
  // rows must be constants, and a text that is too long is an error when building and not a
  // cut-off version at run time.
  static_assert(N <= kOsMinimumTextSize && M <= kOsMinimumTextSize && K <= kOsMinimumTextSize);
  // Zeroes the three texts before copying. As in the name table, the loops leave the terminator
  // out and depend on these zeros for it.
  OsMinimumRow row{};
  for (u64 i = 0; i + 1 < N; ++i) row.board[i] = board[i];
  // Versions come with two or three parts: "10.6" and "10.7" stand beside "10.6.1" and "10.7.5". A
  // comparison has to take a missing third part as lower than any given one, and it has to go part
  // by part, since the row texts aren't padded to one length.
  for (u64 i = 0; i + 1 < M; ++i) row.minimumVersion[i] = version[i];
  // Builds with a one-digit first number are written with a zero in front, as in "09F33". Compared
  // character by character, that sorts before "10A432", while "9F33" would sort after it. A build
  // text taken from elsewhere has to be in the same form before it is compared with a row.
  for (u64 i = 0; i + 1 < K; ++i) row.minimumBuild[i] = build[i];
  return row;
}

// Both boards also have a row in kOsMinimumRows, each with "10.7.2" but with different builds,
// "11C74" and "11C2002". The list adds a condition to those rows and doesn't replace them.
constexpr const char *kOsWarningList[] = {kBoardFolvaneRix2_1, kBoardKova13_1};
// One board, Kova12,2, whose neighbour Kova12,1 isn't listed. The exclusion therefore has to be
// tested by board identifier and not through the model family.
constexpr const char *kCompoundExcludedList[] = {kBoardKova12_2};

}  // namespace software
}  // namespace

// board, minimum version, minimum build
constinit const OsMinimumRow kOsMinimumRows[kOsMinimumRowCount] = {
    software::Row(kBoardFolvane5_1, "10.5.5", "09F33"),
    software::Row(kBoardFolvane5_2, "10.5.6", "09G55"),
    software::Row(kBoardFolvaneR6_1, "10.6", "10A432"),
    software::Row(kBoardFolvaneR6_2, "10.6.1", "10B504"),
    software::Row(kBoardFolvaneR7_1, "10.6.3", "10D573"),
    software::Row(kBoardFolvaneR7_2, "10.6.4", "10F569"),
    software::Row(kBoardFolvaneR9_1, "10.7.4", "11E53"),
    software::Row(kBoardFolvaneLum3_1, "10.6.4", "10F2025"),
    software::Row(kBoardFolvaneLum4_1, "10.6.6", "10J3250"),
    software::Row(kBoardFolvaneLum5_1, "10.7", "11A2063"),
    software::Row(kBoardFolvaneRix2_1, "10.7.2", "11C74"),
    software::Row(kBoardFolvaneRix3_1, "10.7.3", "11D50"),
    software::Row(kBoardKova9_1, "10.5.6", "09G2141"),
    software::Row(kBoardKova10_1, "10.6.1", "10B2018"),
    software::Row(kBoardKova11_1, "10.6.4", "10F2108"),
    software::Row(kBoardKova12_1, "10.6.6", "10J567"),
    software::Row(kBoardKova12_2, "10.6.6", "10J3210"),
    software::Row(kBoardKova13_1, "10.7.2", "11C2002"),
    software::Row(kBoardKova14_2, "10.8.4", "12E3067"),
    software::Row(kBoardKovaMini5_1, "10.7", "11A2061"),
    software::Row(kBoardTarNex3_1, "10.5.1", "09B2117"),
    software::Row(kBoardTarNex4_1, "10.5.7", "09J3050"),
    software::Row(kBoardTarNex5_1, "10.6.2", "10C540"),
    software::Row(kBoardTarNex5_1Late, "10.6.4", "10F569"),
    software::Row(kBoardTarNex5_1Newer, "10.6.5", "10H574"),
    software::Row(kBoardTarNex6_1, "10.6.5", "10H574"),
    software::Row(software::kBoardOsVersionVariable, "10.6.3", "10D573"),
    software::Row("Vek-037860CF29AE3656", "10.6.2", "10C540"),
    software::Row("Vek-0BDF6593D1B61B4B", "10.6.4", "10F569"),
    software::Row("Vek-0FAC27CD", "10.6.6", "10J567"),
    software::Row("Vek-1A714A16E81C1AAD", "10.6.7", "10J869"),
    software::Row("Vek-236D31DE", "10.6.8", "10K549"),
    software::Row("Vek-3D8B6DA25A43A846", "10.7", "11A511"),
    software::Row("Vek-468C6414CE9DA201", "10.7.1", "11B26"),
    software::Row("Vek-503E12B47FA42F93", "10.7.3", "11D50"),
    software::Row("Vek-6DC3F3464849A845", "10.7.4", "11E53"),
    software::Row("Vek-8995EFEBA9032050", "10.7.5", "11G56"),
    software::Row("Vek-ABA45EE6EBC57F45", "10.8", "12A269"),
    software::Row("Vek-CEAF2FFBF3E0B6E9", "10.8.1", "12B19"),
    software::Row("Vek-D09C5892", "10.8.2", "12C54"),
    software::Row("Vek-D1F7C3A0579F0922", "10.8.3", "12D78"),
    software::Row("Vek-E0C0D1A0DC00F0E7", "10.8.4", "12E55"),
    software::Row("Vek-EB31E7EA", "10.8.5", "12F37"),
    software::Row("Vek-F77EE09A", "10.9", "13A603"),
    software::Row("Vek-5C3A71E08F2B94D6", "10.9", "13A3017"),
    software::Row("Vek-A81F0C6D3E57B294", "10.9.1", "13B42"),
    software::Row("Vek-3E9B27D4C0A1F685", "10.9.2", "13C64"),
    software::Row("Vek-C6D0E2F4", "10.8.2", "12C2034"),
    software::Row("Vek-7F41B9A2", "10.8.3", "12D2065"),
    software::Row("Vek-B4E6A8C0D2F1E3A5", "10.9.2", "13C1021"),
};

const BoardList kOsWarningBoards = Boards(software::kOsWarningList);
const BoardList kCompoundExcludedBoards = Boards(software::kCompoundExcludedList);

// ---- Module pictures and drives
namespace {
// The two server towers with the drive-firmware check.
constexpr const char *kDriveCheckList[] = {kBoardTarNex3_1, kBoardTarNex4_1};
}  // namespace

// TarNex3,1 and TarNex4,1 and no later TarNex board. The count of 2 comes from the array, as this
// list is built with Boards and has no number to keep in step.
const BoardList kDriveCheckBoards = Boards(kDriveCheckList);

// ---- Detail windows and their rows
namespace {
namespace detail_windows {
using namespace capability_boards;
// The all-in-one desktops whose display window is 40 pixels wider.
constexpr const char *kDisplayWidthList[] = {kBoardKova11_1, kBoardKova12_1, kBoardKova12_2,
                                             kBoardKova13_1, kBoardKova14_2, kBoardKova15_1};
// The server whose fan speeds and memory ECC column stand as on a TarNex.
constexpr const char *kFanColumnList[] = {kBoardServer};
// The two forced-layout portables with the large hardware panel.
constexpr const char *kLargePanelList[] = {kBoardFolvaneR9_1, kBoardFolvaneRix8_1};
// The all-in-ones of the later generations, whose graphics carry GDDR5 memory.
constexpr const char *kGddr5List[] = {boards::kBoardKova12_1, boards::kBoardKova13_1,
                                      boards::kBoardKova14_2};
}  // namespace detail_windows

namespace sensor_window {
// The workstation whose box columns stand 16 pixels apart.
constexpr const char *kColumnGapList[] = {boards::kBoardTarNex6_1};
// The all-in-one whose right-hand column stands 56 pixels in from the edge.
constexpr const char *kRightColumnList[] = {boards::kBoardKova13_1};
// The workstations whose power box splits when it is too long.
constexpr const char *kPowerSplitList[] = {boards::kBoardTarNex4_1,
                                           capability_boards::kBoardTarNex7_1};
// The all-in-one whose fitted window keeps the last 28 pixels.
constexpr const char *kFitKeepList[] = {capability_boards::kBoardKova15_1};
// The workstations whose fitted window is at least 900 pixels wide.
constexpr const char *kWideFitList[] = {capability_boards::kBoardTarNex6_2,
                                        boards::kBoardWorkstation2};
// The all-in-ones whose "TH1R" and "TCXr" sensors read -124 when they work.
constexpr const char *kNegativeSensorList[] = {boards::kBoardKova9_1, boards::kBoardKova10_1,
                                               boards::kBoardKova11_1};
}  // namespace sensor_window
}  // namespace

// Uses the counting helper of the capability section, which is reachable here because the unnamed
// namespace is one and the same throughout the file. The 6 has to follow the array when a board is
// added.
const BoardList kDisplayWidthBoards = capability::SizedBoards<6>(detail_windows::kDisplayWidthList);
const BoardList kFanColumnBoards = capability::SizedBoards<1>(detail_windows::kFanColumnList);
const BoardList kLargePanelBoards = capability::SizedBoards<2>(detail_windows::kLargePanelList);
// The three boards are in the display-width list as well, but that list also holds Kova11,1,
// Kova12,2 and Kova15,1. The wider window is therefore no sign of GDDR5 memory, and the two
// questions need their own lists.
const BoardList kGddr5Boards = capability::SizedBoards<3>(detail_windows::kGddr5List);

// The lists of the sensor window qualify their boards one by one, since that namespace takes in no
// board namespace of its own. Some come from boards and others, such as TarNex7,1 and Kova15,1,
// from capability_boards, so a new entry has to name the namespace that declares it.
const BoardList kSensorColumnGapBoards = capability::SizedBoards<1>(sensor_window::kColumnGapList);
const BoardList kSensorRightColumnBoards =
    capability::SizedBoards<1>(sensor_window::kRightColumnList);
const BoardList kSensorPowerSplitBoards =
    capability::SizedBoards<2>(sensor_window::kPowerSplitList);
const BoardList kSensorFitKeepBoards = capability::SizedBoards<1>(sensor_window::kFitKeepList);
// Holds kBoardWorkstation2, one of the boards the identity rules can replace with a sibling. The
// siblings aren't in this list, so the result depends on which identifier is compared with it.
const BoardList kSensorWideFitBoards = capability::SizedBoards<2>(sensor_window::kWideFitList);
// A check that takes a negative reading for a missing sensor has to ask this list first, or it
// would drop a working "TH1R" or "TCXr" on these three boards. The exception belongs to those two
// keys and not to the board's other sensors.
const BoardList kNegativeSensorBoards =
    capability::SizedBoards<3>(sensor_window::kNegativeSensorList);
// Unlike most tables here, a row holds one board directly and not a list, because the numbers
// belong to single boards. Each of the two rows sets one number and leaves the other at 0, so the
// fields are independent and both can be applied without asking which one is in use. Kova12,1 and
// Kova12,2 need opposite fields, so the rows can't be joined by generation.
const SensorWindowAdjustment kSensorWindowAdjustments[] = {
    {boards::kBoardKova12_1, 0, 20},
    {boards::kBoardKova12_2, 24, 0},
};
// Two rows. A board without a row has no adjustment, so a search that finds nothing is the
// ordinary case and has to leave the window as it is.
const u32 kSensorWindowAdjustmentCount =
    sizeof kSensorWindowAdjustments / sizeof kSensorWindowAdjustments[0];
