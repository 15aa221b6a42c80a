// The boards and writes of the hardware-description list's board blocks.
// Each write: entry index, its key, the place text of its description. The
// chains of ModelTables.cpp apply them; the compile-time key lookup
// (HwListIndex.h) finds the keys only boards write here.
#pragma once

#include "BoardIdentifiers.h"
#include "ModelTables.h"

namespace hw_list_blocks {

using namespace boards;

// N is deduced from the array argument, so the count follows the list when rows are added or
// removed and ApplyWrites can't run past its end.
template <u32 N>
constexpr HwListWrites Writes(const HwListBoardWrite (&list)[N]) {
  // Lists of different lengths become one type here because only the address and count are kept.
  // The array must therefore outlive the result, as the namespace-scope lists below do.
  return {list, N};
}

// Folvane5
inline constexpr const char *kFolvane5Boards[] = {kBoardFolvane5_1, kBoardFolvane5_2};
// A row replaces both key and description of its entry. The kind word isn't stored here;
// SensorKindWord takes it from the key, so row 290 becomes "Temperature (TC0P) -- CPU Proximity
// Under Keyboard". An index of 529 or more would be skipped silently by ApplyWrites.
inline constexpr HwListBoardWrite kFolvane5Writes[] = {
    {290, "TC0P", "CPU Proximity Under Keyboard"},
    {289, "TC0D", "CPU Die"},
    {298, "TG0P", "GPU Proximity Under Keyboard"},
    {274, "TB0T", "Battery Enclosure Left"},
    {277, "TB1T", "Battery Cell Left"},
    {278, "TB2T", "Battery Cell Right"},
    {306, "TL0P", "LCD Panel Hinge"},
    {336, "Ts0P", "Palm Rest Left"},
};
// A nested board list is looked at only after its block has applied, so a board named here has to
// pass the outer test too, as kBoardFolvane5_2 does through kFolvane5Boards.
inline constexpr const char *kFolvane5NestedBoards[] = {kBoardFolvane5_2};
// Nested rows are written after the outer ones and would win on a shared index. These three
// indices don't occur in kFolvane5Writes, so they add to it. VG0C starts with 'V' and reads
// "Voltage (VG0C) -- GPU Core Discrete".
inline constexpr HwListBoardWrite kFolvane5NestedWrites[] = {
    {295, "TG0D", "GPU Die Discrete"},
    {296, "TG0H", "GPU Heatsink Discrete"},
    {367, "VG0C", "GPU Core Discrete"},
};

// FolvaneR6
inline constexpr const char *kFolvaneR6Boards[] = {kBoardFolvaneR6_1, kBoardFolvaneR6_2};
// Index and key form a fixed pair: wherever 290 is written in these lists its key is TC0P, and
// only the place text differs by board. Changing the pair in one list would make the fixed index
// name another sensor on that board.
inline constexpr HwListBoardWrite kFolvaneR6Writes[] = {
    {290, "TC0P", "CPU Proximity Left Heat Pipe"},
    {289, "TC0D", "CPU Die"},
    {291, "TC0H", "CPU Heatsink Left"},
    {298, "TG0P", "GPU Proximity Right Heat Pipe"},
    {295, "TG0D", "GPU Die"},
    {296, "TG0H", "GPU Heatsink Right"},
    {274, "TB0T", "Battery Enclosure Center"},
    {276, "TH0P", "Hard Drive Bay Front"},
    {336, "Ts0P", "Palm Rest Left"},
    {351, "Ts1P", "Palm Rest Right"},
};

// FolvaneR7 first board
inline constexpr const char *kFolvaneR7aBoards[] = {kBoardFolvaneR7_1};
// The core rows run in step, 282 to 285 for TC0C to TC3C, one for each of four cores.
inline constexpr HwListBoardWrite kFolvaneR7aWrites[] = {
    {290, "TC0P", "CPU Proximity Left Heat Pipe"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {284, "TC2C", "CPU Core 2"},
    {285, "TC3C", "CPU Core 3"},
    {298, "TG0P", "GPU Proximity Right Heat Pipe"},
    {295, "TG0D", "GPU Die"},
    {274, "TB0T", "Battery Enclosure Center"},
    {375, "TI0P", "Thunderbolt Controller Proximity"},
};

// FolvaneR7 second board and FolvaneR9
inline constexpr const char *kFolvaneR7bBoards[] = {kBoardFolvaneR7_2, kBoardFolvaneR9_1};
// Only cores 0 and 1 are written. Entries 284 and 285 keep whatever WriteCommonEntries put there,
// since a board list changes just the indices it names.
inline constexpr HwListBoardWrite kFolvaneR7bWrites[] = {
    {290, "TC0P", "CPU Proximity Center"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {298, "TG0P", "Integrated Graphics Proximity"},
    {274, "TB0T", "Battery Enclosure Center"},
    {277, "TB1T", "Battery Cell Left"},
    {278, "TB2T", "Battery Cell Right"},
    {353, "TW0P", "Wireless Card Proximity"},
};

// FolvaneLum3
inline constexpr const char *kFolvaneLum3Boards[] = {kBoardFolvaneLum3_1};
// TB1T is the bottom of the pack here, but the middle in the next two lists, where TB2T is the
// bottom. Place texts can't be carried from one board to another by key alone.
inline constexpr HwListBoardWrite kFolvaneLum3Writes[] = {
    {290, "TC0P", "CPU Proximity Under Logic Board"},
    {289, "TC0D", "CPU Die"},
    {274, "TB0T", "Battery Pack Top"},
    {277, "TB1T", "Battery Pack Bottom"},
    {336, "Ts0P", "Palm Rest Center"},
    {333, "TN0P", "Platform Controller Hub Proximity"},
};

// FolvaneLum4
inline constexpr const char *kFolvaneLum4Boards[] = {kBoardFolvaneLum4_1};
// The hub sensor is the die, TN0D at 331, and not the proximity sensor TN0P at 333 that the list
// before uses; the two are separate entries.
inline constexpr HwListBoardWrite kFolvaneLum4Writes[] = {
    {290, "TC0P", "CPU Proximity Under Logic Board"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {274, "TB0T", "Battery Pack Top"},
    {277, "TB1T", "Battery Pack Middle"},
    {278, "TB2T", "Battery Pack Bottom"},
    {331, "TN0D", "Platform Controller Hub Die"},
};

// FolvaneLum5
inline constexpr const char *kFolvaneLum5Boards[] = {kBoardFolvaneLum5_1};
// TCGC at 408 and TCGc at 264 are different sensors. The lookup folds only '-' and '_', not letter
// case, so the case of the last letter must be kept exactly.
inline constexpr HwListBoardWrite kFolvaneLum5Writes[] = {
    {290, "TC0P", "CPU Proximity Under Logic Board"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {408, "TCGC", "CPU Graphics Core"},
    {409, "TCSA", "CPU System Agent"},
    {274, "TB0T", "Battery Pack Top"},
    {277, "TB1T", "Battery Pack Middle"},
    {278, "TB2T", "Battery Pack Bottom"},
};

// FolvaneRix2
inline constexpr const char *kFolvaneRix2Boards[] = {kBoardFolvaneRix2_1};
// PC0C gets the kind word from its 'P' and reads "Power (PC0C) -- CPU Core Package", unlike the
// temperature rows above it.
inline constexpr HwListBoardWrite kFolvaneRix2Writes[] = {
    {290, "TC0P", "CPU Proximity Fanless Spreader"},
    {289, "TC0D", "CPU Die"},
    {274, "TB0T", "Battery Pack Center"},
    {336, "Ts0P", "Palm Rest Center"},
    {306, "TL0P", "LCD Panel Hinge"},
    {473, "PC0C", "CPU Core Package"},
};

// FolvaneRix3
inline constexpr const char *kFolvaneRix3Boards[] = {kBoardFolvaneRix3_1};
inline constexpr HwListBoardWrite kFolvaneRix3Writes[] = {
    {290, "TC0P", "CPU Proximity Fanless Spreader"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {274, "TB0T", "Battery Pack Center"},
    {336, "Ts0P", "Palm Rest Center"},
    {474, "PCPC", "CPU Package Cores"},
    {475, "PCPG", "CPU Package Graphics"},
};

// Kova9 and Kova10
inline constexpr const char *kKova9To10Boards[] = {kBoardKova9_1, kBoardKova10_1};
// Entries 295 and 367 are left out because their text depends on the board; the nested list or the
// other list below supplies them.
inline constexpr HwListBoardWrite kKova9To10Writes[] = {
    {290, "TC0P", "CPU Proximity Behind Display"}, {291, "TC0H", "CPU Heatsink"},
    {298, "TG0P", "GPU Proximity Behind Display"}, {296, "TG0H", "GPU Heatsink"},
    {276, "TH0P", "Hard Drive Bay Top"},           {335, "TO0P", "Optical Drive Bay"},
    {272, "TA0P", "Ambient Air Intake"},           {306, "TL0P", "LCD Panel Center"},
    {343, "TP0P", "Power Supply Proximity"},
};
inline constexpr const char *kKova9To10NestedBoards[] = {kBoardKova10_1};
// On kBoardKova10_1 entry 295 becomes "Temperature (TG0D) -- GPU Die Discrete". The two high-side
// rows have no counterpart in the other list, so this block leaves 258 and 259 untouched on
// kBoardKova9_1.
inline constexpr HwListBoardWrite kKova9To10NestedWrites[] = {
    {258, "IC0H", "CPU High Side"},
    {259, "IG0H", "GPU High Side"},
    {295, "TG0D", "GPU Die Discrete"},
    {367, "VG0C", "GPU Core Discrete"},
};
// ApplyBoardBlocks applies either the nested list or this one, never both. An entry whose text
// must differ between the two boards therefore needs a row in each list.
inline constexpr HwListBoardWrite kKova9To10OtherWrites[] = {
    {295, "TG0D", "GPU Die Integrated"},
    {367, "VG0C", "GPU Core Integrated"},
};

// Kova11
inline constexpr const char *kKova11Boards[] = {kBoardKova11_1};
// The 'I' keys read as currents, for example "Current (IC0H) -- CPU High Side". The place text
// should not repeat the kind, as the description already starts with it.
inline constexpr HwListBoardWrite kKova11Writes[] = {
    {290, "TC0P", "CPU Proximity Behind Display"},
    {289, "TC0D", "CPU Die"},
    {298, "TG0P", "GPU Proximity Behind Display"},
    {295, "TG0D", "GPU Die"},
    {276, "TH0P", "Hard Drive Bay Top"},
    {272, "TA0P", "Ambient Air Intake"},
    {258, "IC0H", "CPU High Side"},
    {259, "IG0H", "GPU High Side"},
};

// Kova12
inline constexpr const char *kKova12Boards[] = {kBoardKova12_1, kBoardKova12_2};
// Both boards of the block receive these rows; whatever only the second has belongs in the nested
// list.
inline constexpr HwListBoardWrite kKova12Writes[] = {
    {290, "TC0P", "CPU Proximity Behind Display"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {284, "TC2C", "CPU Core 2"},
    {285, "TC3C", "CPU Core 3"},
    {298, "TG0P", "GPU Proximity Behind Display"},
    {295, "TG0D", "GPU Die"},
    {276, "TH0P", "Hard Drive Bay Top"},
    {272, "TA0P", "Ambient Air Intake"},
    {306, "TL0P", "LCD Panel Center"},
};
inline constexpr const char *kKova12NestedBoards[] = {kBoardKova12_2};
// Indices don't follow the order of the keys: TG1D is 206 while TG0D is 295. Take an index from
// the fixed list and don't count on from a neighbouring key.
inline constexpr HwListBoardWrite kKova12NestedWrites[] = {
    {303, "TH1P", "Second Drive Bay Top"},
    {206, "TG1D", "GPU Die Secondary"},
    {368, "VG1C", "GPU Core Secondary"},
};

// Kova13
inline constexpr const char *kKova13Boards[] = {kBoardKova13_1};
// No row names the GPU die (295) or the drive bay (276), so this list leaves those entries with
// their earlier text.
inline constexpr HwListBoardWrite kKova13Writes[] = {
    {290, "TC0P", "CPU Proximity Behind Display"},
    {282, "TC0C", "CPU Core 0"},
    {283, "TC1C", "CPU Core 1"},
    {298, "TG0P", "GPU Proximity Behind Display"},
    {272, "TA0P", "Ambient Air Intake"},
    {343, "TP0P", "Power Supply Proximity"},
};

// KovaMini5
inline constexpr const char *kKovaMini5Boards[] = {kBoardKovaMini5_1};
// PDTR reads "Power (PDTR) -- DC In Total Power", the kind again coming from the first letter.
inline constexpr HwListBoardWrite kKovaMini5Writes[] = {
    {290, "TC0P", "CPU Proximity Bottom Plate"}, {289, "TC0D", "CPU Die"},
    {276, "TH0P", "Hard Drive Bay Side"},        {272, "TA0P", "Ambient Air Intake Rear"},
    {353, "TW0P", "Wireless Card Proximity"},    {343, "TP0P", "Power Supply Proximity"},
    {215, "PDTR", "DC In Total Power"},
};

// TarNex4 and TarNex5
inline constexpr const char *kTarNex4To5Boards[] = {kBoardTarNex4_1, kBoardTarNex5_1};
// The last two rows share a place text and are told apart by kind: "Voltage (VC1R) -- CPU B Core
// Rail" and "Current (IC1R) -- CPU B Core Rail". The die rows run against the heatsink rows: A is
// 270 and B is 269, but A is 280 and B is 281.
inline constexpr HwListBoardWrite kTarNex4To5Writes[] = {
    {280, "TCAH", "CPU A Heatsink"},
    {281, "TCBH", "CPU B Heatsink"},
    {270, "TCAD", "CPU A Die"},
    {269, "TCBD", "CPU B Die"},
    {313, "TM4P", "Memory Riser B Slot 1 Proximity"},
    {314, "TM5P", "Memory Riser B Slot 2 Proximity"},
    {315, "TM6P", "Memory Riser B Slot 3 Proximity"},
    {316, "TM7P", "Memory Riser B Slot 4 Proximity"},
    {361, "VC1R", "CPU B Core Rail"},
    {412, "IC1R", "CPU B Core Rail"},
};
inline constexpr const char *kTarNex4To5NestedBoards[] = {kBoardTarNex5_1};
// Tm1P at 201 is the riser's controller, while TM1P at 310 is a memory slot; only the case of the
// second letter separates them.
inline constexpr HwListBoardWrite kTarNex4To5NestedWrites[] = {
    {201, "Tm1P", "Memory Riser B Controller Proximity"},
    {329, "TN0H", "Platform Controller Hub Heatsink"},
    {261, "IG4C", "PCIe Slot 4 Graphics Card"},
    {260, "IC3C", "CPU B Uncore"},
};

// TarNex6
inline constexpr const char *kTarNex6Boards[] = {kBoardTarNex6_1, kBoardWorkstation2};
// Key digits count from 0 and slot texts from 1, so TM4P is slot 5. On the TarNex4 and TarNex5
// boards the same key is slot 1 of riser B.
inline constexpr HwListBoardWrite kTarNex6Writes[] = {
    {280, "TCAH", "CPU A Heatsink"},
    {281, "TCBH", "CPU B Heatsink"},
    {270, "TCAD", "CPU A Die"},
    {269, "TCBD", "CPU B Die"},
    {313, "TM4P", "Memory Slot 5 Proximity"},
    {314, "TM5P", "Memory Slot 6 Proximity"},
    {315, "TM6P", "Memory Slot 7 Proximity"},
    {316, "TM7P", "Memory Slot 8 Proximity"},
    {201, "Tm1P", "Memory Controller B Proximity"},
    {260, "IC3C", "CPU B Uncore"},
    {261, "IG4C", "PCIe Slot 4 Graphics Card"},
    {361, "VC1R", "CPU B Core Rail"},
};

// Every other workstation of the family
inline constexpr const char *kTarNexFamilyBoards[] = {kBoardTarNex3_1};
// A chain stops at its first block that applies. A block that accepts a whole family has to stand
// after the blocks for single boards in its chain, or it would take their boards first. The
// indices skip from 308 to 310 between TM0P and TM1P.
inline constexpr HwListBoardWrite kTarNexFamilyWrites[] = {
    {280, "TCAH", "CPU A Heatsink"},
    {270, "TCAD", "CPU A Die"},
    {308, "TM0P", "Memory Riser A Proximity"},
    {310, "TM1P", "Memory Riser A Slot 2 Proximity"},
    {311, "TM2P", "Memory Riser A Slot 3 Proximity"},
    {312, "TM3P", "Memory Riser A Slot 4 Proximity"},
    {313, "TM4P", "Memory Riser B Slot 1 Proximity"},
    {314, "TM5P", "Memory Riser B Slot 2 Proximity"},
    {315, "TM6P", "Memory Riser B Slot 3 Proximity"},
    {316, "TM7P", "Memory Riser B Slot 4 Proximity"},
};

// Portables with a removable battery
inline constexpr const char *kRemovableBatteryBoards[] = {
    kBoardFolvane5_1,    kBoardFolvane5_2,    kBoardFolvaneR6_1,  kBoardFolvaneR6_2,
    kBoardFolvaneLum3_1, kBoardFolvaneLum4_1, kBoardFolvaneRix2_1};
// These boards also have lists of their own above. Since one chain applies at most one block, a
// board gets both sets only when the blocks stand in different chains. B0AC is in SensorKindWord's
// table of named keys and reads "Current"; by its first letter alone it would fall to
// "Temperature".
inline constexpr HwListBoardWrite kRemovableBatteryWrites[] = {
    {397, "IB0R", "Battery Discharge"}, {396, "IB0r", "Battery Discharge Filtered"},
    {418, "ID0R", "DC In Adapter"},     {419, "ID0r", "DC In Adapter Filtered"},
    {526, "IPBR", "Battery Pack Rail"}, {112, "B0AC", "Battery 0 Average"},
};

// Every thin portable of the family
inline constexpr HwListBoardWrite kFolvaneLumFamilyWrites[] = {
    {264, "TCGc", "CPU Graphics Core Filtered"}, {265, "TCSc", "CPU System Agent Filtered"},
    {474, "PCPC", "CPU Package Cores"},          {475, "PCPG", "CPU Package Graphics"},
    {476, "PCPT", "CPU Package Total"},
};
// This one board takes the nested texts; other boards the block accepts take the "Unused" texts.
inline constexpr const char *kFolvaneLumFamilyNestedBoards[] = {kBoardFolvaneLum5_1};
// Both lists name the same two entries, 375 and 374, so each board of the block gets exactly one
// text for each.
inline constexpr HwListBoardWrite kFolvaneLumFamilyNestedWrites[] = {
    {375, "TI0P", "Thunderbolt Controller Proximity"},
    {374, "TI1P", "Thunderbolt Port Proximity"},
};
// The entries stay in the list under their usual keys, so a lookup of TI0P still succeeds and
// shows "Temperature (TI0P) -- Thunderbolt Controller Proximity Unused".
inline constexpr HwListBoardWrite kFolvaneLumFamilyOtherWrites[] = {
    {375, "TI0P", "Thunderbolt Controller Proximity Unused"},
    {374, "TI1P", "Thunderbolt Port Proximity Unused"},
};

// Fanless portables
inline constexpr const char *kFolvaneRixBoards[] = {kBoardFolvaneRix2_1, kBoardFolvaneRix3_1};
// ALV0 is another named key: it reads "Photometer (ALV0) -- Ambient Light Behind Camera", where
// the letter 'A' alone would give "Temperature".
inline constexpr HwListBoardWrite kFolvaneRixWrites[] = {
    {264, "TCGc", "CPU Graphics Core Filtered"},
    {265, "TCSc", "CPU System Agent Filtered"},
    {476, "PCPT", "CPU Package Total"},
    {219, "ALV0", "Ambient Light Behind Camera"},
};

// Desktops with graphics in the processor
inline constexpr const char *kKova12To13Boards[] = {kBoardKova12_1, kBoardKova12_2, kBoardKova13_1};
// The plain and filtered readings are separate entries, 408 and 264 for the graphics core, 409 and
// 265 for the system agent. Their place texts carry the difference because the kind word is
// "Temperature" for all four.
inline constexpr HwListBoardWrite kKova12To13Writes[] = {
    {264, "TCGc", "CPU Graphics Core Filtered"}, {265, "TCSc", "CPU System Agent Filtered"},
    {408, "TCGC", "CPU Graphics Core"},          {409, "TCSA", "CPU System Agent"},
    {476, "PCPT", "CPU Package Total"},
};

// Boards with a digital thermal sensor
inline constexpr const char *kDigitalThermalBoards[] = {
    kBoardKova11_1,    kBoardKova12_1,
    kBoardKova12_2,    kBoardKova13_1,
    kBoardTarNex6_1,   kBoardFolvaneLum5_1,
    kBoardFolvaneR7_1, kBoardFolvaneR7_2,
    kBoardFolvaneR9_1, name_boards::kBoardFolvaneR9_2};
// mDTS0 has five characters, so a lookup of the full key skips the short-key test and must match
// entirely, whereas "mDTS" matches by prefix. Its 'm' falls to the default kind, "Temperature";
// IO0H reads "Current".
inline constexpr HwListBoardWrite kDigitalThermalWrites[] = {
    {268, "mDTS0", "CPU Digital Thermal Sensor"},
    {415, "IO0H", "Optical Drive High Side"},
};

// Every write list above, for the key lookup.
inline constexpr HwListWrites kAllBoardWrites[] = {
    Writes(kFolvane5Writes),
    Writes(kFolvane5NestedWrites),
    Writes(kFolvaneR6Writes),
    Writes(kFolvaneR7aWrites),
    Writes(kFolvaneR7bWrites),
    Writes(kFolvaneLum3Writes),
    Writes(kFolvaneLum4Writes),
    Writes(kFolvaneLum5Writes),
    Writes(kFolvaneRix2Writes),
    Writes(kFolvaneRix3Writes),
    Writes(kKova9To10Writes),
    Writes(kKova9To10NestedWrites),
    Writes(kKova9To10OtherWrites),
    Writes(kKova11Writes),
    Writes(kKova12Writes),
    Writes(kKova12NestedWrites),
    Writes(kKova13Writes),
    Writes(kKovaMini5Writes),
    Writes(kTarNex4To5Writes),
    Writes(kTarNex4To5NestedWrites),
    Writes(kTarNex6Writes),
    Writes(kTarNexFamilyWrites),
    Writes(kRemovableBatteryWrites),
    Writes(kFolvaneLumFamilyWrites),
    Writes(kFolvaneLumFamilyNestedWrites),
    Writes(kFolvaneLumFamilyOtherWrites),
    Writes(kFolvaneRixWrites),
    Writes(kKova12To13Writes),
    Writes(kDigitalThermalWrites),
};

}  // namespace hw_list_blocks
