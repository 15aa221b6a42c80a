// Model data of the diagnostic tests: the board lists of the test-definition
// file choice, of the hung-test cut-off, of the module count, of the module
// drivers and of the battery values. Every board is a named identifier of
// BoardIdentifiers.h; a list is compared over the machine's boardIdLength, so
// an empty board identifier is on none.
#pragma once

#include "ModelTables.h"

// ---- Test-definition file choice

// One list per rule of the choice, named after the file the rule chooses,
// in the order the rules are tried.
extern const BoardList kVelto6Boards;   // rule 1, 2 boards
extern const BoardList kVelto20Boards;  // rule 2, 2 boards
extern const BoardList kVelto90Boards;  // rule 3, 1 board
extern const BoardList kVelto21Boards;  // rule 4, 1 board
extern const BoardList kVelto22Boards;  // rule 5, 1 board
extern const BoardList kVelto18Boards;  // rule 6, 5 boards
extern const BoardList kVelto19Boards;  // rule 7, 2 boards
extern const BoardList kVelto7Boards;   // rule 8, 4 boards
extern const BoardList kVelto9Boards;   // rule 9, 2 boards
extern const BoardList kVelto10Boards;  // rule 10, 1 board
extern const BoardList kVelto3Boards;   // rule 11, 1 board: rule 3's
extern const BoardList kVelto5Boards;   // rule 12, 2 boards
extern const BoardList kVelto11Boards;  // rule 13, 2 boards
extern const BoardList kVelto12Boards;  // rule 14, 1 board
extern const BoardList kVelto14Boards;  // rule 15, 1 board
extern const BoardList kVelto15Boards;  // rule 16, 1 board
extern const BoardList kVelto4Boards;   // rule 17, 2 boards: rule 2's
extern const BoardList kVelto13Boards;  // rule 18, 3 boards
extern const BoardList kVelto23Boards;  // rule 19, 3 boards

// ---- Hung host tests

// Boards on which a hung drive or memory test is cut short (19 entries, one
// board listed twice).
extern const BoardList kMemoryTestHangsBoards;

// ---- Module count

// Boards that, like the thin portables, show two modules fewer.
extern const BoardList kThinPortableModuleBoards;

// ---- Module drivers

// Boards whose logic board may lack its SD board: the logic-board verdict
// stays a pass without it (6 boards).
extern const BoardList kSdBoardTolerantBoards;
// The board whose sensor window stands 50 lower, its OK button 10 higher.
extern const BoardList kSensorWindowLowBoards;
// Boards outside the "Kova" and "Folvane" families whose ambient-light
// sensor is checked for a stuck reading, like those families' (5 boards).
extern const BoardList kLightSensorCheckBoards;
// The small-desktop servers with two drives (4 boards); the last is also the
// board whose two drives must be of one type.
extern const BoardList kServerDriveBoards;
// Boards on which the Ethernet driver does nothing (7 boards).
extern const BoardList kEthernetExemptBoards;
// Boards on which a closed lid excuses a missing internal display (10 boards).
extern const BoardList kClamshellBoards;

// ---- Battery values

// Boards whose batteries report 300 design cycles but are rated for 500;
// compared whole (BoardInBoardListExact), 6 boards.
extern const BoardList kDesignCycles300To500Boards;
// Boards whose batteries are rated for 300 cycles (16 boards).
extern const BoardList kDesignCycles300Boards;
// The board whose design cycle count is always 300.
extern const BoardList kDesignCyclesFixed300Boards;

// ---- Deep battery tests

// Boards on which the Ra-table test is not run (11 boards).
extern const BoardList kNoRaTestBoards;
// The light portables whose model identifier is not of the "FolvaneLum"
// family (2 boards), and the light portables without the QMAX test (3 boards).
extern const BoardList kQMaxLightBoards;
extern const BoardList kQMaxExcludedBoards;
// The other machines with the QMAX test (22 boards).
extern const BoardList kQMaxBoards;

// ---- Presence, graphics, processor and memory drivers

// Boards on which the optical drive driver does nothing (18 boards).
extern const BoardList kOpticalExemptBoards;
// The board whose missing optical drive is a warning, as on a TarNex tower.
extern const BoardList kOpticalTowerBoards;
// Boards on which two hard drives may take the optical drive's place.
extern const BoardList kOpticalServerBoards;
// Boards whose models carry two graphics processors (19 boards).
extern const BoardList kTwoGpuBoards;
// Boards on which the processor package is not run, only the processors
// found reported (2 boards).
extern const BoardList kProcessorPresenceBoards;
// Boards whose memory the white list does not judge (4 boards).
extern const BoardList kWhiteListExemptBoards;

// ---- Battery and adapter drivers

// Boards that are 85 W systems whatever their model identifier (3 boards),
// and boards that never are (8 boards; one of them is in the first list).
extern const BoardList k85WattBoards;
extern const BoardList k85WattExcludedBoards;
// Boards that are 45 W systems whatever their model identifier (2 boards).
extern const BoardList k45WattBoards;
// The board whose battery test 101 failure names the power-disconnect screw.
extern const BoardList kDisconnectScrewBoards;
