// The hardware-description list. The common entries come from the key
// table below; sensor entries get the description "<kind> (<key>) -- <place>"
// with the place text of the model tables; board blocks then rewrite or add
// sensor entries for particular boards.
#include "HardwareDescriptionList.h"

#include "BatteryProperties.h"
#include "ModelTables.h"
#include "Pending.h"
#include "TextFields.h"

namespace {

// One common entry: index, key, description (null: the sensor form).
struct HwListKey {
  u16 index;
  const char *key;
  const char *description;
};

constexpr HwListKey kHwListKeys[] = {
    {0, "IRPort", "xIR Port"},
    {1, "AudioPort", "Audio Port"},
    {2, "EthernetPort", "Ethernet Port"},
    {3, "OpticalDrive", "Optical Drive"},
    {4, "HardDrive", "Hard Drive"},
    {5, "VideoController", "Video Controller"},
    {6, "model", "model"},
    {7, "G94", "G94"},
    {8, "G96", "G96"},
    {9, "M98", "M98"},
    {10, "EthernetController", "Ethernet Controller"},
    {11, "ThermalInterface", "Thermal Interface"},
    {12, "DIMM1", "DIMM 1"},
    {13, "DIMM2", "DIMM 2"},
    {14, "DIMM3", "DIMM 3"},
    {15, "DIMM4", "DIMM 4"},
    {16, "DIMM0/BANK 0", "DIMM 0/BANK 0"},
    {17, "DIMM0/BANK 1", "DIMM 0/BANK 1"},
    {18, "DIMM1/BANK 0", "DIMM 1/BANK 0"},
    {19, "DIMM1/BANK 1", "DIMM 1/BANK 1"},
    {20, "BuiltIn0/BANK 0", "Built-in 0/BANK 0"},
    {21, "BuiltIn1/BANK 0", "Built-in 1/BANK 0"},
    {22, "Processor", "Processor"},
    {23, "Processor1", "1"},
    {24, "DIMM 1/DIMM Riser A", "DIMM 1/DIMM Riser A"},
    {25, "DIMM 2/DIMM Riser A", "DIMM 2/DIMM Riser A"},
    {26, "DIMM 3/DIMM Riser A", "DIMM 3/DIMM Riser A"},
    {27, "DIMM 4/DIMM Riser A", "DIMM 4/DIMM Riser A"},
    {28, "DIMM 1/DIMM Riser B", "DIMM 1/DIMM Riser B"},
    {29, "DIMM 2/DIMM Riser B", "DIMM 2/DIMM Riser B"},
    {30, "DIMM 3/DIMM Riser B", "DIMM 3/DIMM Riser B"},
    {31, "DIMM 4/DIMM Riser B", "DIMM 4/DIMM Riser B"},
    {32, "TRUE", "TRUE"},
    {33, "FALSE", "FALSE"},
    {34, "ecc", "ecc"},
    {35, "DIMM 1", "DIMM 1"},
    {36, "DIMM 2", "DIMM 2"},
    {37, "DIMM 3", "DIMM 3"},
    {38, "DIMM 4", "DIMM 4"},
    {39, "DIMM 5", "DIMM 5"},
    {40, "DIMM 6", "DIMM 6"},
    {41, "DIMM 7", "DIMM 7"},
    {42, "DIMM 8", "DIMM 8"},
    {43, "DIMM 1", "DIMM 1"},
    {44, "DIMM 2", "DIMM 2"},
    {45, "DIMM 3", "DIMM 3"},
    {46, "DIMM 4", "DIMM 4"},
    {47, "DIMM 5", "DIMM 5"},
    {48, "DIMM 6", "DIMM 6"},
    {49, "DIMM 7", "DIMM 7"},
    {50, "DIMM 8", "DIMM 8"},
    {51, "PowerSupply", "Power Supply"},
    {52, "bay", "bay"},
    {53, "Bay", "Bay"},
    {54, "Bay 1", "Bay 1"},
    {55, "Bay 2", "Bay 2"},
    {56, "Bay 3", "Bay 3"},
    {57, "internal", "Internal"},
    {58, "StorageController", "Storage Controller"},
    {59, "Sensor", "Sensor"},
    {60, "PCI", "PCI"},
    {61, "PS", "Power Supply"},
    {62, "INTAKE", "Intake"},
    {63, "BOOSTA", "BOOST A"},
    {64, "BOOSTB", "BOOST B"},
    {65, "location", "location"},
    {66, "location", "location"},
    {67, "USBPort", "USB Port"},
    {68, "Left side", "Left Side"},
    {69, "Right side", "Right Side"},
    {70, "Right Side", "Right Side"},
    {71, "left", "Left"},
    {72, "rear", "Rear"},
    {73, "ODD", "Optical Drive"},
    {74, "HDD", "Hard Drive"},
    {75, "IM3C", nullptr},
    {76, "IPB1", nullptr},
    {77, "IR5C", nullptr},
    {78, "PB1R", nullptr},
    {79, "PM0C", nullptr},
    {80, "PM3C", nullptr},
    {81, "PPBR", nullptr},
    {82, "PR0C", nullptr},
    {83, "PR5C", nullptr},
    {84, "PS2C", nullptr},
    {85, "PSDC", nullptr},
    {86, "TCHP", nullptr},
    {87, "VC1C", nullptr},
    {88, "TS2P", nullptr},
    {89, "name", "name"},
    {90, "Memory", "Memory"},
    {91, "CPU", "CPU"},
    {92, "internal-media-reader", "Internal Media Reader"},
    {93, "rear-center-left", "Rear Center Left"},
    {94, "rear-center-right", "Rear Center Right"},
    {95, "FerrolinkPort", "Ferrolink Port"},
    {96, "Motor", "Fan Motor"},
    {97, "center-rear", "Center Rear"},
    {98, "top-front", "Top Front"},
    {99, "front-top", "Front Top"},
    {100, "front-bottom", "Front Bottom"},
    {101, "right-rear", "Right Rear"},
    {102, "bottom-front", "Bottom Front"},
    {103, "rear-right", "Rear Right"},
    {104, "rear-left", "Rear Left"},
    {105, "rear-center", "Rear Center"},
    {106, "left-front", "Left Front"},
    {107, "left-rear", "Left Rear"},
    {108, "IHSC", nullptr},
    {109, "ILDC", nullptr},
    {111, "B0FC", "Battery Fully Charged Capacity"},
    {112, "B0AC", nullptr},
    {113, "BATP", "System Currently Being Powered By Battery"},
    {114, "BSDC", "Battery System PWM Duty Cycle"},
    {115, "TL1v", nullptr},
    {116, "TA0p", nullptr},
    {117, "TCXr", nullptr},
    {118, "TL1p", nullptr},
    {119, "TM0p", nullptr},
    {120, "Tb0p", nullptr},
    {121, "IC0M", nullptr},
    {122, "IC0S", nullptr},
    {123, "IH1R", nullptr},
    {124, "IW0R", nullptr},
    {125, "TCXR", nullptr},
    {126, "TG0d", nullptr},
    {127, "TG0p", nullptr},
    {128, "TM1p", nullptr},
    {129, "TM2p", nullptr},
    {130, "TM3p", nullptr},
    {131, "Tm1p", nullptr},
    {132, "VH1R", nullptr},
    {133, "VC0M", nullptr},
    {134, "TH1b", nullptr},
    {135, "TH1a", nullptr},
    {136, "VCS0", nullptr},
    {137, "Tm0p", nullptr},
    {138, "Tm2p", nullptr},
    {139, "Tp2h", nullptr},
    {140, "VR1R", nullptr},
    {141, "ID2R", nullptr},
    {142, "IF0r", nullptr},
    {143, "IN0r", nullptr},
    {144, "IP0r", nullptr},
    {145, "Ip1M", nullptr},
    {146, "Ip2M", nullptr},
    {147, "Ip3M", nullptr},
    {148, "Ip4M", nullptr},
    {149, "Ip5M", nullptr},
    {150, "Ip6M", nullptr},
    {151, "Ip7M", nullptr},
    {152, "Ip8M", nullptr},
    {153, "ICTR", nullptr},
    {154, "IG0S", nullptr},
    {155, "IG1R", nullptr},
    {156, "IG1S", nullptr},
    {157, "IH0R", nullptr},
    {158, "II0R", nullptr},
    {159, "IMTR", nullptr},
    {160, "TA1p", nullptr},
    {161, "TA2p", nullptr},
    {162, "TC1p", nullptr},
    {163, "TG0r", nullptr},
    {164, "TG1d", nullptr},
    {165, "TG1p", nullptr},
    {166, "TG1r", nullptr},
    {167, "TI0p", nullptr},
    {168, "TI0t", nullptr},
    {169, "TI1p", nullptr},
    {170, "TM0r", nullptr},
    {171, "TM1r", nullptr},
    {172, "Te0t", nullptr},
    {173, "Tp0t", nullptr},
    {174, "VC0S", nullptr},
    {175, "VCTR", nullptr},
    {176, "VG0S", nullptr},
    {177, "VG1R", nullptr},
    {178, "VG1S", nullptr},
    {179, "VH0R", nullptr},
    {180, "VI1R", nullptr},
    {181, "IO", "I/O"},
    {182, "CPU_MEM", "Between CPU and memory"},
    {183, "Exhaust", "Exhaust"},
    {184, "EXHAUST", "Exhaust"},
    {185, "right", "Right"},
    {186, "left-center", "Left Center"},
    {187, "center", "Center"},
    {188, "right-center", "Right Center"},
    {189, "right-front", "Right Front"},
    {190, "Master", "Master"},
    {191, "Main", "Main"},
    {192, "THSP", nullptr},
    {193, "VAPC", nullptr},
    {194, "VODC", nullptr},
    {195, "VD0C", nullptr},
    {196, "ICSR", nullptr},
    {197, "ID2S", nullptr},
    {198, "PD2S", nullptr},
    {199, "TC0p", nullptr},
    {200, "TL2p", nullptr},
    {202, "Tm0P", nullptr},
    {203, "IR3C", nullptr},
    {204, "IR2C", nullptr},
    {205, "IR1C", nullptr},
    {206, "TG1D", nullptr},
    {207, "IBLC", nullptr},
    {208, "IAPC", nullptr},
    {209, "IM1C", nullptr},
    {210, "ISBC", nullptr},
    {211, "IODC", nullptr},
    {212, "IHDC", nullptr},
    {213, "IG3C", nullptr},
    {214, "IM0C", nullptr},
    {215, "PDTR", nullptr},
    {216, "ICAB", nullptr},
    {217, "ICBB", nullptr},
    {218, "ALSL", nullptr},
    {219, "ALV0", nullptr},
    {220, "IH1Z", nullptr},
    {221, "IH2Z", nullptr},
    {222, "IH4Z", nullptr},
    {223, "IH3Z", nullptr},
    {224, "IH5Z", nullptr},
    {225, "IO0Z", nullptr},
    {226, "IS2C", nullptr},
    {227, "IS1C", nullptr},
    {228, "TH4P", nullptr},
    {229, "TMA1", nullptr},
    {230, "Te1S", nullptr},
    {231, "Te2S", nullptr},
    {232, "Te3S", nullptr},
    {233, "Te4S", nullptr},
    {234, "Te5S", nullptr},
    {235, "TMA2", nullptr},
    {236, "TMA3", nullptr},
    {237, "TMA4", nullptr},
    {238, "TMB1", nullptr},
    {239, "TMB2", nullptr},
    {240, "TMB3", nullptr},
    {241, "TMB4", nullptr},
    {242, "TM4S", nullptr},
    {243, "TM5S", nullptr},
    {244, "TM6S", nullptr},
    {245, "VCAB", nullptr},
    {246, "VCBB", nullptr},
    {247, "VH1Z", nullptr},
    {248, "VH2Z", nullptr},
    {249, "VH3Z", nullptr},
    {250, "VH4Z", nullptr},
    {251, "Ve1S", nullptr},
    {252, "Ve2S", nullptr},
    {253, "Ve3S", nullptr},
    {254, "Ve4S", nullptr},
    {255, "VeAS", nullptr},
    {256, "VeBS", nullptr},
    {257, "VBLC", nullptr},
    {262, "VC0G", nullptr},
    {263, "IC0G", nullptr},
    {266, "VO0Z", nullptr},
    {267, "TCBC", nullptr},
    {269, "TCBD", nullptr},
    {270, "TCAD", nullptr},
    {271, "TCAC", nullptr},
    {272, "TA0P", nullptr},
    {273, "TALP", nullptr},
    {274, "TB0T", nullptr},
    {275, "Th0P", nullptr},
    {276, "TH0P", nullptr},
    {277, "TB1T", nullptr},
    {278, "TB2T", nullptr},
    {279, "TB3T", nullptr},
    {280, "TCAH", nullptr},
    {281, "TCBH", nullptr},
    {282, "TC0C", nullptr},
    {283, "TC1C", nullptr},
    {284, "TC2C", nullptr},
    {285, "TC3C", nullptr},
    {286, "TC4C", nullptr},
    {287, "TH0A", nullptr},
    {288, "TH0B", nullptr},
    {289, "TC0D", nullptr},
    {290, "TC0P", nullptr},
    {291, "TC0H", nullptr},
    {292, "TCOH", nullptr},
    {293, "TC1P", nullptr},
    {294, "TCPD", nullptr},
    {295, "TG0D", nullptr},
    {296, "TG0H", nullptr},
    {297, "TG1H", nullptr},
    {298, "TG0P", nullptr},
    {299, "TG0T", nullptr},
    {300, "Th0H", nullptr},
    {301, "Th1H", nullptr},
    {302, "Th2H", nullptr},
    {303, "TH1P", nullptr},
    {304, "TH2P", nullptr},
    {305, "TH3P", nullptr},
    {306, "TL0P", nullptr},
    {307, "TA1P", nullptr},
    {308, "TM0P", nullptr},
    {309, "Ta0P", nullptr},
    {310, "TM1P", nullptr},
    {311, "TM2P", nullptr},
    {312, "TM3P", nullptr},
    {317, "TM8P", nullptr},
    {318, "TM9P", nullptr},
    {319, "TMAP", nullptr},
    {320, "TM0S", nullptr},
    {321, "TM1S", nullptr},
    {322, "TM2S", nullptr},
    {323, "TM3S", nullptr},
    {324, "TM8S", nullptr},
    {325, "TM9S", nullptr},
    {326, "TMAS", nullptr},
    {327, "TMCD", nullptr},
    {328, "TMBS", nullptr},
    {329, "TN0H", nullptr},
    {330, "TN0C", nullptr},
    {331, "TN0D", nullptr},
    {332, "TN1D", nullptr},
    {333, "TN0P", nullptr},
    {334, "TN1P", nullptr},
    {335, "TO0P", nullptr},
    {336, "Ts0P", nullptr},
    {337, "TS0p", nullptr},
    {338, "TG0M", nullptr},
    {339, "Tp0C", nullptr},
    {340, "Tp1C", nullptr},
    {341, "Tp0P", nullptr},
    {342, "Tp1P", nullptr},
    {343, "TP0P", nullptr},
    {344, "TPCD", nullptr},
    {345, "TC0c", nullptr},
    {346, "TC1c", nullptr},
    {347, "TC2c", nullptr},
    {348, "TC3c", nullptr},
    {349, "TS0C", nullptr},
    {350, "TCXc", nullptr},
    {351, "Ts1P", nullptr},
    {352, "TV0P", nullptr},
    {353, "TW0P", nullptr},
    {354, "VBOC", nullptr},
    {355, "VCAC", nullptr},
    {356, "VCBC", nullptr},
    {357, "Ie5S", nullptr},
    {358, "VC0C", nullptr},
    {359, "VC0c", nullptr},
    {360, "VC0R", nullptr},
    {362, "VC0r", nullptr},
    {363, "VD0R", nullptr},
    {364, "VD5R", nullptr},
    {365, "VD0r", nullptr},
    {366, "VeES", nullptr},
    {367, "VG0C", nullptr},
    {368, "VG1C", nullptr},
    {369, "VG0c", nullptr},
    {370, "VG0R", nullptr},
    {371, "VMAS", nullptr},
    {372, "VMBS", nullptr},
    {373, "VN0C", nullptr},
    {374, "TI1P", nullptr},
    {375, "TI0P", nullptr},
    {376, "IZAP", nullptr},
    {377, "IZBL", nullptr},
    {378, "IZDM", nullptr},
    {379, "IZHD", nullptr},
    {380, "VZBL", nullptr},
    {381, "IZOD", nullptr},
    {382, "VZOD", nullptr},
    {383, "VZAP", nullptr},
    {384, "VC2C", nullptr},
    {385, "VN1C", nullptr},
    {386, "VN0R", nullptr},
    {387, "VO0C", nullptr},
    {388, "Vp0C", nullptr},
    {389, "VP0R", nullptr},
    {390, "VP0r", nullptr},
    {391, "VP1R", nullptr},
    {392, "VP1r", nullptr},
    {393, "VCRP", nullptr},
    {394, "VS7C", nullptr},
    {395, "VW0C", nullptr},
    {397, "IB0R", nullptr},
    {398, "IBIR", nullptr},
    {399, "ICAC", nullptr},
    {400, "ICBC", nullptr},
    {401, "IC0c", nullptr},
    {402, "IC0C", nullptr},
    {403, "IC1C", nullptr},
    {404, "IC2C", nullptr},
    {405, "ICMC", nullptr},
    {406, "IO3R", nullptr},
    {407, "IO5R", nullptr},
    {408, "TCGC", nullptr},
    {409, "TCSA", nullptr},
    {410, "TMLB", nullptr},
    {411, "IC0R", nullptr},
    {413, "IC0r", nullptr},
    {414, "IO0R", nullptr},
    {416, "IR0C", nullptr},
    {417, "Ic0R", nullptr},
    {418, "ID0R", nullptr},
    {420, "ID1R", nullptr},
    {421, "ID1r", nullptr},
    {422, "ID5R", nullptr},
    {423, "Ie1S", nullptr},
    {424, "Ie2S", nullptr},
    {425, "Ie3S", nullptr},
    {426, "Ie4S", nullptr},
    {427, "IeAS", nullptr},
    {428, "IeBS", nullptr},
    {429, "IF0C", nullptr},
    {430, "IF0c", nullptr},
    {431, "IF0R", nullptr},
    {432, "IG0C", nullptr},
    {433, "IG1C", nullptr},
    {434, "IG2C", nullptr},
    {435, "IG0c", nullptr},
    {436, "IG0R", nullptr},
    {437, "IH0C", nullptr},
    {438, "IMAS", nullptr},
    {439, "IMBS", nullptr},
    {440, "IM0R", nullptr},
    {441, "IC0I", nullptr},
    {442, "IH05", nullptr},
    {444, "VG0U", nullptr},
    {445, "VH05", nullptr},
    {446, "ICI0", nullptr},
    {447, "IG0F", nullptr},
    {448, "IH02", nullptr},
    {449, "TL0V", nullptr},
    {450, "TL1V", nullptr},
    {451, "VR3R", nullptr},
    {452, "TH1R", nullptr},
    {453, "IG0U", nullptr},
    {454, "IM0r", nullptr},
    {455, "IN0C", nullptr},
    {456, "ISDC", nullptr},
    {457, "IN1C", nullptr},
    {458, "IN0c", nullptr},
    {459, "IN0R", nullptr},
    {460, "IN1R", nullptr},
    {461, "IN2R", nullptr},
    {462, "IN3R", nullptr},
    {463, "IO0C", nullptr},
    {464, "Ip0C", nullptr},
    {465, "IP0R", nullptr},
    {466, "IP1R", nullptr},
    {467, "IR0R", nullptr},
    {468, "IR1R", nullptr},
    {469, "IR2R", nullptr},
    {470, "IR3R", nullptr},
    {471, "IR4R", nullptr},
    {472, "IW0C", nullptr},
    {473, "PC0C", nullptr},
    {474, "PCPC", nullptr},
    {475, "PCPG", nullptr},
    {476, "PCPT", nullptr},
    {477, "PC0R", nullptr},
    {478, "PD0R", nullptr},
    {479, "PF0R", nullptr},
    {480, "PG0C", nullptr},
    {481, "PO0R", nullptr},
    {482, "PAPC", nullptr},
    {483, "PBLC", nullptr},
    {484, "PC1C", nullptr},
    {485, "PC2C", nullptr},
    {486, "PHDC", nullptr},
    {487, "PM0R", nullptr},
    {488, "PN0C", nullptr},
    {489, "PN0R", nullptr},
    {490, "PP0R", nullptr},
    {491, "PP1R", nullptr},
    {492, "MSC0", nullptr},
    {493, "MSC1", nullptr},
    {494, "MSC2", nullptr},
    {495, "MSC3", nullptr},
    {496, "MO_X", nullptr},
    {497, "MSLD", nullptr},
    {498, "VH5Z", nullptr},
    {499, "VS1C", nullptr},
    {500, "VS2C", nullptr},
    {501, "VS8C", nullptr},
    {503, "IDSR", nullptr},
    {504, "PDSR", nullptr},
    {505, "TH0O", nullptr},
    {506, "TH0o", nullptr},
    {507, "TL0p", nullptr},
    {508, "Tp2H", nullptr},
    {509, "Tp3H", nullptr},
    {510, "VDPr", nullptr},
    {511, "VDSR", nullptr},
    {512, "IC5R", nullptr},
    {513, "VCVR", nullptr},
    {514, "ICVR", nullptr},
    {515, "TS2p", nullptr},
    {516, "VC5R", nullptr},
    {517, "VCSR", nullptr},
    {518, "IV1R", nullptr},
    {519, "VV1R", nullptr},
    {520, "VC8R", nullptr},
    {521, "VD2R", nullptr},
    {522, "VG0F", nullptr},
    {523, "VM0R", nullptr},
    {524, "VN1R", nullptr},
    {525, "TCXC", nullptr},
    {526, "IPBR", nullptr},
    {527, "IHSP", nullptr},
    {528, "VG3C", nullptr},
};

// The lookup compares through a work text of this size.
constexpr u64 kWorkTextSize = 256;

// Kind word of a sensor key's description.
const char *SensorKindWord(const char *key) {
  struct Named {
    const char *key;
    const char *kind;
  };
  static constexpr Named kNamed[] = {
      {"B0AC", "Current"},         {"PB1R", "Current"},
      {"ALSL", "Photometer"},      {"ALV0", "Photometer"},
      {"MO_X", "Accelerometer"},   {"MSC0", "CalibrationKeys"},
      {"MSC1", "CalibrationKeys"}, {"MSC2", "CalibrationKeys"},
      {"MSC3", "CalibrationKeys"}, {"MSLD", "Misc"},
  };
  for (const Named &n : kNamed)
    if (gCoreFunction->CompareStrings(key, n.key) == 0) return n.kind;
  switch (key[0]) {
    case 'V':
      return "Voltage";
    case 'I':
      return "Current";
    case 'P':
      return "Power";
    default:
      return "Temperature";  // 'T', and the digital thermal sensor "mDTS0"
  }
}

void WriteSensorEntry(u32 index, const char *key, const char *place) {
  HwListEntry *entry = &g->hwList[index];
  CopyToField(entry->key, key);
  gCoreFunction->FormatString(entry->description, sizeof entry->description, "%s (%s) -- %s",
                              SensorKindWord(key), key, place);
}

void WriteCommonEntries() {
  u32 place = 0;
  for (const HwListKey &k : kHwListKeys) {
    if (k.description) {
      CopyTeskStringList(&g->hwList[k.index], k.key, k.description);
      continue;
    }
    // The place texts stand in list order; a key without its place keeps the bare key.
    if (place < kSensorPlaceTextCount &&
        gCoreFunction->CompareStrings(kSensorPlaceTexts[place].key, k.key) == 0) {
      WriteSensorEntry(k.index, k.key, kSensorPlaceTexts[place].place);
      ++place;
    } else {
      CopyTeskStringList(&g->hwList[k.index], k.key, k.key);
    }
  }
}

void ApplyWrites(const HwListWrites &writes) {
  for (u32 i = 0; i < writes.count; ++i) {
    const HwListBoardWrite &w = writes.writes[i];
    if (w.index < kHwListEntryCount) WriteSensorEntry(w.index, w.key, w.place);
  }
}

u8 BlockApplies(const HwListBoardBlock &block) {
  return BoardInBoardList(block.boards) || (block.family && ModelInFamily(block.family));
}

void ApplyBoardBlocks() {
  for (u32 c = 0; c < kHwListBlockChainCount; ++c) {
    const HwListBlockChain &chain = kHwListBlockChains[c];
    for (u32 b = 0; b < chain.count; ++b) {
      const HwListBoardBlock &block = chain.blocks[b];
      if (!BlockApplies(block)) continue;
      ApplyWrites(block.writes);
      ApplyWrites(BoardInBoardList(block.nestedBoards) ? block.nestedWrites : block.otherWrites);
      break;
    }
  }
}

// The lookup reads '-' and '_' as one character.
char Folded(char c) { return c == '-' ? '_' : c; }


// A short key (up to four characters) matches an entry that begins with it.
u8 ShortKeyMatches(const char *work, const char *entryKey) {
  if (Folded(work[0]) != Folded(entryKey[0]) || Folded(work[1]) != Folded(entryKey[1])) return 0;
  for (u32 i = 2; i < 4; ++i)
    if (work[i] && Folded(work[i]) != Folded(entryKey[i])) return 0;
  return 1;
}

}  // namespace

void CopyTeskStringList(HwListEntry *entry, const char *key, const char *description) {
  CopyToField(entry->key, key);
  CopyToField(entry->description, description);
}

void InitTeskStrings() {
  InitializeBatteryData();
  WriteCommonEntries();
  ApplyBoardBlocks();
}

void GetHWListDescriptionPtr(char **description, const char *key, i32 *index) {
  if (!key) return;
  u64 length = gCoreFunction->StringLength(key);
  if (length >= kWorkTextSize) return;  // longer than the work text: no match
  // Zero beyond the key's end, so the short-key test may read four characters.
  char work[kWorkTextSize] = {};
  gCoreFunction->CopyString(work, key);
  for (u32 i = 0; i < kHwListEntryCount; ++i) {
    const char *entryKey = g->hwList[i].key;
    u8 match = length <= 4 && ShortKeyMatches(work, entryKey);
    if (!match) match = HwListKeysEqual(work, entryKey);
    if (match) {
      *description = g->hwList[i].description;
      if (index) *index = i32(i);
      return;
    }
  }
}
