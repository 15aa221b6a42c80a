// Model data of the diagnostic tests. Each list is written once, from the
// named boards of BoardIdentifiers.h; a board that two lists need is named in
// both, never written out again.
#include "DiagnosticsModelTables.h"

#include "BoardIdentifiers.h"

namespace {

// A list of exactly Size boards.
template <u32 Size, u32 N>
constexpr BoardList SizedBoards(const char *const (&list)[N]) {
  static_assert(N == Size, "the list does not hold its number of boards");
  return {list, N};
}

using namespace boards;

// The first professional portables.
constexpr const char *kVelto6List[] = {name_boards::kBoardFolvaneR1_1,
                                       name_boards::kBoardFolvaneR1_2};
// The newest all-in-ones; the all-in-one rule names them again, after this one.
constexpr const char *kVelto20List[] = {capability_boards::kBoardKova15_1,
                                        capability_boards::kBoardKova15_2};
// The TarNex5,1 tower with the board the identity rules give its newer
// machines; the tower rule names it again, after this one.
constexpr const char *kVelto90List[] = {kBoardTarNex5_1Newer};
// The newest tower.
constexpr const char *kVelto21List[] = {capability_boards::kBoardTarNex7_1};
// The TarNex6,2 tower.
constexpr const char *kVelto22List[] = {capability_boards::kBoardTarNex6_2};
// The later FolvaneRix portables.
constexpr const char *kVelto18List[] = {
    capability_boards::kBoardFolvaneRix5_1, capability_boards::kBoardFolvaneRix6_1,
    capability_boards::kBoardFolvaneRix7_1, capability_boards::kBoardFolvaneRix8_1,
    capability_boards::kBoardFolvaneRix8_2};
// The FolvaneRix11 portables.
constexpr const char *kVelto19List[] = {name_boards::kBoardFolvaneRix11_1,
                                        name_boards::kBoardFolvaneRix11_2};
// The FolvaneR6 and FolvaneR7 professional portables.
constexpr const char *kVelto7List[] = {kBoardFolvaneR6_1, kBoardFolvaneR6_2, kBoardFolvaneR7_1,
                                       kBoardFolvaneR7_2};
// The KovaMini5 minis.
constexpr const char *kVelto9List[] = {kBoardKovaMini5_1, capability_boards::kBoardKovaMini5_2};
// The KovaMini7,1.
constexpr const char *kVelto10List[] = {capability_boards::kBoardKovaMini7_1};
// The board of rule 3, which decides first.
constexpr const char *kVelto3List[] = {kBoardTarNex5_1Newer};
// The Folvane5 portables.
constexpr const char *kVelto5List[] = {kBoardFolvane5_1, kBoardFolvane5_2};
// The Folvane7 portables.
constexpr const char *kVelto11List[] = {capability_boards::kBoardFolvane7_1,
                                        capability_boards::kBoardFolvane7_2};
// The Folvane8,1.
constexpr const char *kVelto12List[] = {capability_boards::kBoardFolvane8_1};
// The KovaMini6,1; its variant without the high-speed port reports the first
// twelve characters and is matched as well.
constexpr const char *kVelto14List[] = {capability_boards::kBoardKovaMini6_1};
// The KovaMini4,1.
constexpr const char *kVelto15List[] = {first_look_boards::kBoardKovaMini4_1};
// The boards of rule 2, which decides first.
constexpr const char *kVelto4List[] = {capability_boards::kBoardKova15_1,
                                       capability_boards::kBoardKova15_2};
// The first plain portables.
constexpr const char *kVelto13List[] = {capability_boards::kBoardFolvane1_1,
                                        capability_boards::kBoardFolvane1_2,
                                        first_look_boards::kBoardFolvane2_1};
// The Folvane3, Folvane4 and Folvane6 portables.
constexpr const char *kVelto23List[] = {first_look_boards::kBoardFolvane3_1,
                                        first_look_boards::kBoardFolvane4_1,
                                        capability_boards::kBoardFolvane6_1};

// The towers and the minis also sold as servers. The TarNex5,1's newer board
// stands twice: once among the towers, once as the board the identity rules
// give the workstations.
constexpr const char *kMemoryTestHangsList[] = {
    capability_boards::kBoardTarNex1_1,
    capability_boards::kBoardTarNex1_2,
    first_look_boards::kBoardTarNex2_1,
    capability_boards::kBoardTarNex2_2,
    kBoardTarNex3_1,
    kBoardTarNex4_1,
    kBoardTarNex5_1,
    kBoardTarNex5_1Late,
    kBoardTarNex5_1Newer,
    kBoardTarNex6_1,
    capability_boards::kBoardTarNex6_2,
    capability_boards::kBoardTarNex7_1,
    kBoardWorkstation2,
    kBoardWorkstation3,
    kBoardTarNex5_1Newer,
    kBoardKovaMini5_1,
    kBoardServer,
    kBoardSharedServer,
    kBoardServerOnly,
};

// The two thin portables of the identity variant rules, whose model
// identifier is not of the "FolvaneLum" family.
constexpr const char *kThinPortableModuleList[] = {kBoardP62, kBoardP64};

// Portables of the logic-board SD list whose SD board is an option.
constexpr const char *kSdBoardTolerantList[] = {
    capability_boards::kBoardFolvane6_1, capability_boards::kBoardFolvane6_2,
    capability_boards::kBoardFolvane7_1, capability_boards::kBoardFolvane7_2,
    capability_boards::kBoardFolvane8_1, capability_boards::kBoardFolvaneLum6_1};
// The tower with the tallest sensor window.
constexpr const char *kSensorWindowLowList[] = {kBoardTarNex6_1};
// The towers from the TarNex3,1 on, but for the TarNex5,1's boards.
constexpr const char *kLightSensorCheckList[] = {kBoardTarNex3_1, kBoardTarNex4_1, kBoardTarNex6_1,
                                                 capability_boards::kBoardTarNex6_2,
                                                 capability_boards::kBoardTarNex7_1};

// The later light portables and the FolvaneRix10,1.
constexpr const char *kDesignCycles300To500List[] = {
    capability_boards::kBoardFolvaneLum6_1,  capability_boards::kBoardFolvaneLum6_2,
    capability_boards::kBoardFolvaneLum7_1,  capability_boards::kBoardFolvaneLum8_1,
    capability_boards::kBoardFolvaneRix10_1, name_boards::kBoardFolvaneRix11_3};
// The early portables of every family.
constexpr const char *kDesignCycles300List[] = {capability_boards::kBoardFolvane1_1,
                                                capability_boards::kBoardFolvane1_2,
                                                first_look_boards::kBoardFolvane2_1,
                                                first_look_boards::kBoardFolvane3_1,
                                                first_look_boards::kBoardFolvane4_1,
                                                kBoardFolvane5_1,
                                                kBoardFolvane5_2,
                                                first_look_boards::kBoardFolvaneR4_1,
                                                first_look_boards::kBoardFolvaneR4_2,
                                                first_look_boards::kBoardFolvaneR5_1,
                                                first_look_boards::kBoardFolvaneR5_2,
                                                first_look_boards::kBoardFolvaneLum1_1,
                                                first_look_boards::kBoardFolvaneLum2_1,
                                                kBoardFolvaneLum3_1,
                                                first_look_boards::kBoardFolvaneRix1_1,
                                                kBoardFolvaneRix2_1};
// The FolvaneRix3,1.
constexpr const char *kDesignCyclesFixed300List[] = {kBoardFolvaneRix3_1};

// The first portables of each line, whose battery has no Ra table.
constexpr const char *kNoRaTestList[] = {
    capability_boards::kBoardFolvane1_1,   capability_boards::kBoardFolvane1_2,
    first_look_boards::kBoardFolvane2_1,   first_look_boards::kBoardFolvane3_1,
    first_look_boards::kBoardFolvane4_1,   name_boards::kBoardFolvaneR1_1,
    name_boards::kBoardFolvaneR1_2,        name_boards::kBoardFolvaneR2_1,
    name_boards::kBoardFolvaneR2_2,        first_look_boards::kBoardFolvaneLum1_1,
    first_look_boards::kBoardFolvaneLum2_1};
// The two thin portables of the identity variant rules.
constexpr const char *kQMaxLightList[] = {kBoardP62, kBoardP64};
// The first three light portables.
constexpr const char *kQMaxExcludedList[] = {first_look_boards::kBoardFolvaneLum1_1,
                                             first_look_boards::kBoardFolvaneLum2_1,
                                             kBoardFolvaneLum3_1};
// The later plain and professional portables.
constexpr const char *kQMaxList[] = {
    kBoardFolvane5_1,
    kBoardFolvane5_2,
    capability_boards::kBoardFolvane6_1,
    capability_boards::kBoardFolvane6_2,
    capability_boards::kBoardFolvane7_1,
    capability_boards::kBoardFolvane7_2,
    capability_boards::kBoardFolvane8_1,
    kBoardFolvaneR6_1,
    kBoardFolvaneR6_2,
    kBoardFolvaneR7_1,
    kBoardFolvaneR7_2,
    name_boards::kBoardFolvaneR9_2,
    name_boards::kBoardFolvaneR10_1,
    name_boards::kBoardFolvaneR10_2,
    capability_boards::kBoardFolvaneRix4_1,
    capability_boards::kBoardFolvaneRix4_2,
    capability_boards::kBoardFolvaneRix5_1,
    capability_boards::kBoardFolvaneRix6_1,
    capability_boards::kBoardFolvaneRix7_1,
    capability_boards::kBoardFolvaneRix8_1,
    capability_boards::kBoardFolvaneRix8_2,
    capability_boards::kBoardFolvaneRix10_1,
};

// The small-desktop servers that carry two drives; the last also checks that
// both drives are of one type.
constexpr const char *kServerDriveList[] = {kBoardKovaMini5_1, capability_boards::kBoardKovaMini5_2,
                                            capability_boards::kBoardKovaMini6_1,
                                            capability_boards::kBoardKovaMini7_1};
// The portables without an Ethernet port.
constexpr const char *kEthernetExemptList[] = {kBoardFolvaneR9_1,
                                               kBoardFolvaneRix2_1,
                                               kBoardFolvaneRix3_1,
                                               capability_boards::kBoardFolvaneRix4_1,
                                               capability_boards::kBoardFolvaneRix4_2,
                                               capability_boards::kBoardFolvaneRix5_1,
                                               capability_boards::kBoardFolvaneRix6_1};
// The portables whose closed lid hides the internal display.
constexpr const char *kClamshellList[] = {kBoardFolvaneR9_1,
                                          kBoardFolvaneR6_1,
                                          kBoardFolvaneR6_2,
                                          kBoardFolvaneR7_1,
                                          kBoardFolvaneR7_2,
                                          kBoardFolvane5_1,
                                          kBoardFolvane5_2,
                                          capability_boards::kBoardFolvane6_1,
                                          capability_boards::kBoardFolvane6_2,
                                          capability_boards::kBoardFolvaneRix8_1};
// The portables and minis built without an optical drive, and the newest
// all-in-ones.
constexpr const char *kOpticalExemptList[] = {kBoardFolvaneR9_1,
                                              kBoardFolvaneRix2_1,
                                              kBoardFolvaneRix3_1,
                                              capability_boards::kBoardFolvaneRix4_1,
                                              capability_boards::kBoardFolvaneRix4_2,
                                              capability_boards::kBoardFolvaneRix5_1,
                                              capability_boards::kBoardFolvaneRix6_1,
                                              capability_boards::kBoardFolvaneRix7_1,
                                              capability_boards::kBoardFolvaneRix8_1,
                                              capability_boards::kBoardFolvaneRix8_2,
                                              capability_boards::kBoardFolvaneRix10_1,
                                              name_boards::kBoardFolvaneRix11_1,
                                              name_boards::kBoardFolvaneRix11_2,
                                              name_boards::kBoardFolvaneRix11_3,
                                              capability_boards::kBoardKovaMini6_1,
                                              capability_boards::kBoardKovaMini7_1,
                                              capability_boards::kBoardKova15_1,
                                              capability_boards::kBoardKova15_2};
// The later server tower, whose optical drive is an option as on the TarNex
// towers.
constexpr const char *kOpticalTowerList[] = {kBoardWorkstation3};
// The small-desktop servers that may carry a second hard drive in the optical
// drive's place.
constexpr const char *kOpticalServerList[] = {kBoardKovaMini5_1,
                                              capability_boards::kBoardKovaMini5_2};
// The professional portables built with two graphics processors.
constexpr const char *kTwoGpuList[] = {kBoardFolvaneR6_1,
                                       kBoardFolvaneR6_2,
                                       kBoardFolvaneR7_1,
                                       kBoardFolvaneR7_2,
                                       kBoardFolvaneR9_1,
                                       name_boards::kBoardFolvaneR9_2,
                                       name_boards::kBoardFolvaneR9_2Late,
                                       name_boards::kBoardFolvaneR10_1,
                                       name_boards::kBoardFolvaneR10_1Late,
                                       name_boards::kBoardFolvaneR10_2,
                                       name_boards::kBoardFolvaneR10_2Late,
                                       name_boards::kBoardFolvaneR5_3,
                                       name_boards::kBoardFolvaneR5_4,
                                       name_boards::kBoardFolvaneR5_5,
                                       name_boards::kBoardFolvaneR5_6,
                                       name_boards::kBoardFolvaneR5_7,
                                       name_boards::kBoardFolvaneR5_3Late,
                                       name_boards::kBoardFolvaneR5_4Late,
                                       name_boards::kBoardFolvaneR5_5Late};
// The first minis, whose processor is only reported.
constexpr const char *kProcessorPresenceList[] = {capability_boards::kBoardKovaMini1_1,
                                                  first_look_boards::kBoardKovaMini2_1};
// The first towers, whose memory the white list does not judge.
constexpr const char *kWhiteListExemptList[] = {
    capability_boards::kBoardTarNex1_1, capability_boards::kBoardTarNex1_2,
    first_look_boards::kBoardTarNex2_1, capability_boards::kBoardTarNex2_2};

// Professional portables outside the "FolvaneRix" family sold with an 85 W
// adapter; the last is excluded again below.
constexpr const char *k85WattList[] = {kBoardFolvaneR6_1, kBoardFolvaneR7_1,
                                       name_boards::kBoardFolvaneR10_1};
// Boards sold with a 60 W adapter whatever their model identifier says.
constexpr const char *k85WattExcludedList[] = {name_boards::kBoardFolvaneR10_1,
                                               first_look_boards::kBoardFolvaneRix1_1,
                                               kBoardFolvaneRix2_1,
                                               kBoardFolvaneRix3_1,
                                               capability_boards::kBoardFolvaneRix4_1,
                                               capability_boards::kBoardFolvaneRix4_2,
                                               name_boards::kBoardFolvaneRix11_1,
                                               name_boards::kBoardFolvaneRix11_2};
// The thin portables outside the "FolvaneLum" family, sold with a 45 W adapter.
constexpr const char *k45WattList[] = {kBoardP62, kBoardP64};
// The portable whose battery test 101 checks the power-disconnect screw.
constexpr const char *kDisconnectScrewList[] = {kBoardFolvaneR7_2};
}  // namespace

const BoardList kVelto6Boards = SizedBoards<2>(kVelto6List);
const BoardList kVelto20Boards = SizedBoards<2>(kVelto20List);
const BoardList kVelto90Boards = SizedBoards<1>(kVelto90List);
const BoardList kVelto21Boards = SizedBoards<1>(kVelto21List);
const BoardList kVelto22Boards = SizedBoards<1>(kVelto22List);
const BoardList kVelto18Boards = SizedBoards<5>(kVelto18List);
const BoardList kVelto19Boards = SizedBoards<2>(kVelto19List);
const BoardList kVelto7Boards = SizedBoards<4>(kVelto7List);
const BoardList kVelto9Boards = SizedBoards<2>(kVelto9List);
const BoardList kVelto10Boards = SizedBoards<1>(kVelto10List);
const BoardList kVelto3Boards = SizedBoards<1>(kVelto3List);
const BoardList kVelto5Boards = SizedBoards<2>(kVelto5List);
const BoardList kVelto11Boards = SizedBoards<2>(kVelto11List);
const BoardList kVelto12Boards = SizedBoards<1>(kVelto12List);
const BoardList kVelto14Boards = SizedBoards<1>(kVelto14List);
const BoardList kVelto15Boards = SizedBoards<1>(kVelto15List);
const BoardList kVelto4Boards = SizedBoards<2>(kVelto4List);
const BoardList kVelto13Boards = SizedBoards<3>(kVelto13List);
const BoardList kVelto23Boards = SizedBoards<3>(kVelto23List);

const BoardList kMemoryTestHangsBoards = SizedBoards<19>(kMemoryTestHangsList);

const BoardList kThinPortableModuleBoards = SizedBoards<2>(kThinPortableModuleList);

const BoardList kSdBoardTolerantBoards = SizedBoards<6>(kSdBoardTolerantList);
const BoardList kSensorWindowLowBoards = SizedBoards<1>(kSensorWindowLowList);
const BoardList kLightSensorCheckBoards = SizedBoards<5>(kLightSensorCheckList);
const BoardList kServerDriveBoards = SizedBoards<4>(kServerDriveList);
const BoardList kEthernetExemptBoards = SizedBoards<7>(kEthernetExemptList);
const BoardList kClamshellBoards = SizedBoards<10>(kClamshellList);

const BoardList kDesignCycles300To500Boards = SizedBoards<6>(kDesignCycles300To500List);
const BoardList kDesignCycles300Boards = SizedBoards<16>(kDesignCycles300List);
const BoardList kDesignCyclesFixed300Boards = SizedBoards<1>(kDesignCyclesFixed300List);

const BoardList kNoRaTestBoards = SizedBoards<11>(kNoRaTestList);
const BoardList kQMaxLightBoards = SizedBoards<2>(kQMaxLightList);
const BoardList kQMaxExcludedBoards = SizedBoards<3>(kQMaxExcludedList);
const BoardList kQMaxBoards = SizedBoards<22>(kQMaxList);

const BoardList kOpticalExemptBoards = SizedBoards<18>(kOpticalExemptList);
const BoardList kOpticalTowerBoards = SizedBoards<1>(kOpticalTowerList);
const BoardList kOpticalServerBoards = SizedBoards<2>(kOpticalServerList);
const BoardList kTwoGpuBoards = SizedBoards<19>(kTwoGpuList);
const BoardList kProcessorPresenceBoards = SizedBoards<2>(kProcessorPresenceList);
const BoardList kWhiteListExemptBoards = SizedBoards<4>(kWhiteListExemptList);

const BoardList k85WattBoards = SizedBoards<3>(k85WattList);
const BoardList k85WattExcludedBoards = SizedBoards<8>(k85WattExcludedList);
const BoardList k45WattBoards = SizedBoards<2>(k45WattList);
const BoardList kDisconnectScrewBoards = SizedBoards<1>(kDisconnectScrewList);
