// Velto's start-up run in-process on the fixture machines with the shipped
// test definitions: the (package, test number, device) pairs attaching made,
// written from each machine's device tree and the file's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TdfDump.h"
#include "TestDefinitionLoading.h"
#include "ToolTestSupport.h"
#include "VeltoMain.h"

namespace {

using Lines = std::vector<std::string>;

// The three tests share this table and the two variables below. AttachedOn fills the table with a
// copy of the host's services and swaps in one function of its own, the pump. That function takes
// no arguments, so it can hand its result back only through namespace-level variables. The table
// lives at namespace scope because gCoreFunction is pointed at it, and a local copy would leave
// that pointer dangling once AttachedOn returned. One run must finish before the next begins,
// since they use the same storage.
HostServiceTable gTable;
// Holds the pairs as text lines of the form "package number device", for example "SATA 20
// HardDrive#1". The strings are owned here, so they can still be read after the tool's own memory
// is gone.
Lines gTriples;
// Tells a run that reached attaching from one that ended earlier. An empty gTriples alone could
// not say which of the two happened. It also makes the capture happen once per run.
bool gTaken;

// No pump runs inside the attaching step, so the first pump that finds pairs
// attached sees what it made; the boot ends there.
i32 PumpAndTakeTheAttachedPairs() {
  // The real pump is reached through emu::ServiceTable() and not through gCoreFunction. During the
  // run gCoreFunction points at gTable, whose ProcessEvents is this very function, so a call by
  // that way would recurse without end. The host's events are handled first, and the check for
  // attached pairs follows.
  i32 status = emu::ServiceTable()->ProcessEvents();
  // The order of the three conditions matters. gTaken stops a second capture, and with it a second
  // throw, if the pump is called again while the first exception is unwinding. gTDFGlobal is null
  // until the tool has set it up, so it is tested before saValidTestTotal is read through it. A
  // total of 0 means nothing is attached yet, and the pump then acts as the plain one.
  if (!gTaken && gTDFGlobal && gTDFGlobal->saValidTestTotal != 0) {
    // The lines must be made here, while the tool is still running and its definitions are in
    // memory. After the throw below, the structure behind gTDFGlobal is given back and can no
    // longer be read.
    gTriples = testing_support::AttachedTriples(*gTDFGlobal);
    // Set before the throw, because nothing after the throw in this function runs.
    gTaken = true;
    // Throwing leaves the pump and VeltoMain in one step, from whatever depth the pump was called.
    // A normal return would let the tool carry on past the attaching step. The kind "until" marks
    // this planned end, and AttachedOn prints the kind only when no pairs were taken.
    throw emu::BootEnded{"until", 0};
  }
  // Until the pairs are there, the tool gets the host's own status unchanged, so start-up goes the
  // way it would with the real pump.
  return status;
}

// Runs VeltoMain on machines/<machine> until the first pump after step 20.
Lines AttachedOn(const char *machine) {
  // The machine comes first, so the table copied on the next line is the host's table as it stands
  // after this boot and not as an earlier test left it.
  testing_support::BootFixtureMachine(machine);
  // This is a copy by value. Replacing an entry in the host's own table would make
  // emu::ServiceTable()->ProcessEvents lead back to the replacement, and the pump above would call
  // itself. Copying anew for each run also drops whatever the previous run put in the table.
  gTable = *emu::ServiceTable();
  // Only this entry differs from the host's table; the other services are the host's own.
  gTable.ProcessEvents = PumpAndTakeTheAttachedPairs;
  // The tool's calls through gCoreFunction now find the replaced pump. This has to be in place
  // before RunTestTool starts VeltoMain, or the run would go past attaching with nothing captured.
  gCoreFunction = &gTable;
  // Without this, a run that ended before attaching would return the lines of the machine tested
  // before it, and the mismatch would point at the wrong cause.
  gTriples.clear();
  // Left true from an earlier test, this would keep the pump from capturing and from ending the
  // boot, and the check after the run would pass on the old value.
  gTaken = false;
  // VeltoMain is started with no arguments, a count of 0 and a null vector. The usual way out is
  // the pump's exception, so the lambda's return value matters only when the tool finishes by
  // itself. The outcome is kept for the failure message alone.
  emu::BootOutcome outcome = testing_support::RunTestTool([] { return VeltoMain(0, nullptr); });
  // The boot's end took back every block of the tool.
  g = nullptr;
  // The pump takes a non-null gTDFGlobal as leave to read saValidTestTotal. If the old pointer
  // stayed, the first pump of the next test could read released memory and take a stale total for
  // freshly attached pairs.
  gTDFGlobal = nullptr;
  // Cleared for the same reason as the pointers above, so that the next run in this process starts
  // with no pointer into the finished one.
  gParsingGlobals = nullptr;
  testing_support::UseEmulatorHost();
  // EXPECT is used because the ASSERT macros work only in functions that return void. The function
  // therefore goes on after a failure and returns an empty list, so the caller's comparison fails
  // too. This message is the one that names the machine and how its boot ended.
  EXPECT_TRUE(gTaken) << machine << " ended " << outcome.kind << " before attaching";
  // The caller gets a copy, in the order AttachedTriples gave; nothing is sorted on this side.
  return gTriples;
}

// Lets the expected lists below be written grouped by package, in an order that suits the reader,
// while the comparison sees them sorted. The parameter is taken by value, so the sort works on the
// function's own copy.
Lines Sorted(Lines lines) {
  // The order is that of plain string comparison, not of numbers. "Battery 10 Battery#1" comes
  // before "Battery 101 Battery#1" because a space sorts before "1", and "Sensor 41 Sensor#10"
  // comes before "Sensor 41 Sensor#2". AttachedTriples has to give its lines in this same order
  // for the tests to pass.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Devices a machine has and the tests that take them: the virtual memory node
// is left out (dontTest), the internal drive's tests 20 and 23 go to SATA
// (bind-device-to), sensors the profile does not hold are not tested.
TEST(StartupAttachment, ThePortableAttachesTheShippedTests) {
  // The whole lists are compared, so a missing pair, an extra one or a pair attached twice fails
  // the test. The package is not tied to the device's name: the BootROM tests sit on MLB#1, the
  // DisplayPort test on Display#1 and the Trackpad test on Pointer#1. Where several tests take
  // several devices, the lines multiply: four Memory tests on two modules give eight lines.
  EXPECT_EQ(AttachedOn("portable"), Sorted({"Custom 5 handle2",
                                            "Chipset 4 Chipset#1",
                                            "Nimbet 1 Nimbet#1",
                                            "Nimbet 5 Nimbet#1",
                                            "Display 61 Display#1",
                                            "Display 10 Display#1",
                                            "DisplayPort 63 Display#1",
                                            "DisplayTimingController 64 Display#1",
                                            "Battery 30 Battery#1",
                                            "Battery 31 Battery#1",
                                            "Battery 10 Battery#1",
                                            "Battery 101 Battery#1",
                                            "BootROM 2 MLB#1",
                                            "BootROM 1 MLB#1",
                                            "BootROM 4 MLB#1",
                                            "Camera 62 Camera#1",
                                            "SATA 20 HardDrive#1",
                                            "HardDrive 21 HardDrive#1",
                                            "SATA 23 HardDrive#1",
                                            "Memory 49 Memory#1",
                                            "Memory 49 Memory#2",
                                            "Memory 50 Memory#1",
                                            "Memory 50 Memory#2",
                                            "Memory 11 Memory#1",
                                            "Memory 11 Memory#2",
                                            "Memory 61 Memory#1",
                                            "Memory 61 Memory#2",
                                            "Motor 40 Motor#1",
                                            "Motor 40 Motor#2",
                                            "MLB 1 MLB#1",
                                            "MLB 9 MLB#1",
                                            "Processor 10 Processor#1",
                                            "VideoController 60 VideoController#1",
                                            "VideoController 60 VideoController#2",
                                            "Keyboard 70 Keyboard#1",
                                            "Sensor 41 Sensor#1",
                                            "Sensor 41 Sensor#2",
                                            "Sensor 41 Sensor#3",
                                            "Sensor 41 Sensor#4",
                                            "Sensor 41 Sensor#5",
                                            "Sensor 41 Sensor#6",
                                            "Sensor 41 Sensor#7",
                                            "Sensor 41 Sensor#8",
                                            "Sensor 41 Sensor#9",
                                            "Sensor 42 Sensor#10",
                                            "Sensor 42 Sensor#11",
                                            "Sensor 42 Sensor#12",
                                            "Sensor 42 Sensor#13",
                                            "Sensor 42 Sensor#14",
                                            "Sensor 42 Sensor#15",
                                            "Sensor 42 Sensor#16",
                                            "Sensor 42 Sensor#17",
                                            "SDCardReader 22 SDCardReader#1",
                                            "HCU 3 HCU#1",
                                            "HCU 1 HCU#1",
                                            "HCU 4 HCU#1",
                                            "HCU 7 HCU#1",
                                            "HCU 800 HCU#1",
                                            "HCU 801 HCU#1",
                                            "Trackpad 71 Pointer#1"}));
}

// No battery, a mouse and no trackpad, an Ethernet controller; the sensor
// without a location is not tested, the one after it (TA0P) is.
TEST(StartupAttachment, TheDesktopAttachesTheShippedTests) {
  // Device numbers are not closed up over devices without tests: Sensor#8 to Sensor#10 have no
  // line, yet the next one is still Sensor#11. In the sorted list its line falls between those of
  // Sensor#1 and Sensor#2. The internal drive is split as on the portable, with tests 20 and 23
  // under SATA and 21 under HardDrive. Four Memory tests on four modules give sixteen lines.
  EXPECT_EQ(AttachedOn("desktop"), Sorted({"Custom 5 handle2",
                                           "Chipset 4 Chipset#1",
                                           "Nimbet 1 Nimbet#1",
                                           "Nimbet 5 Nimbet#1",
                                           "Display 61 Display#1",
                                           "Display 10 Display#1",
                                           "DisplayPort 63 Display#1",
                                           "DisplayTimingController 64 Display#1",
                                           "BootROM 2 MLB#1",
                                           "BootROM 1 MLB#1",
                                           "BootROM 4 MLB#1",
                                           "Camera 62 Camera#1",
                                           "SATA 20 HardDrive#1",
                                           "HardDrive 21 HardDrive#1",
                                           "SATA 23 HardDrive#1",
                                           "Memory 49 Memory#1",
                                           "Memory 49 Memory#2",
                                           "Memory 49 Memory#3",
                                           "Memory 49 Memory#4",
                                           "Memory 50 Memory#1",
                                           "Memory 50 Memory#2",
                                           "Memory 50 Memory#3",
                                           "Memory 50 Memory#4",
                                           "Memory 11 Memory#1",
                                           "Memory 11 Memory#2",
                                           "Memory 11 Memory#3",
                                           "Memory 11 Memory#4",
                                           "Memory 61 Memory#1",
                                           "Memory 61 Memory#2",
                                           "Memory 61 Memory#3",
                                           "Memory 61 Memory#4",
                                           "Motor 40 Motor#1",
                                           "Motor 40 Motor#2",
                                           "Motor 40 Motor#3",
                                           "MLB 1 MLB#1",
                                           "MLB 9 MLB#1",
                                           "Processor 10 Processor#1",
                                           "VideoController 60 VideoController#1",
                                           "EthernetController 90 EthernetController#1",
                                           "Keyboard 70 Keyboard#1",
                                           "Sensor 41 Sensor#1",
                                           "Sensor 41 Sensor#2",
                                           "Sensor 41 Sensor#3",
                                           "Sensor 41 Sensor#4",
                                           "Sensor 41 Sensor#11",
                                           "Sensor 42 Sensor#5",
                                           "Sensor 42 Sensor#6",
                                           "Sensor 42 Sensor#7",
                                           "SDCardReader 22 SDCardReader#1",
                                           "HCU 3 HCU#1",
                                           "HCU 1 HCU#1",
                                           "HCU 4 HCU#1",
                                           "HCU 7 HCU#1",
                                           "HCU 800 HCU#1",
                                           "HCU 801 HCU#1"}));
}

// No drive is internal, so none is bound; only the hard disks take the cable
// check; the external display, and "TPCD" and "mDTS0", which the profile
// leaves out, are not tested.
TEST(StartupAttachment, TheWorkstationAttachesTheShippedTests) {
  // Here tests 20, 21 and 23 all stay under HardDrive. The first two take the four drives, and 23
  // takes only HardDrive#1 and HardDrive#2, which makes ten lines. Eight modules with four tests
  // give 32 Memory lines. Sensor#5 and Sensor#6 have no line, and the other sensors up to 42 are
  // divided between test 41, with 25 of them, and test 42, with 15. A change to the shipped
  // definitions or to this machine's device tree that alters the pairs must be matched here.
  EXPECT_EQ(AttachedOn("workstation"), Sorted({"Custom 5 handle2",
                                               "Chipset 4 Chipset#1",
                                               "BootROM 2 MLB#1",
                                               "BootROM 1 MLB#1",
                                               "BootROM 4 MLB#1",
                                               "HardDrive 20 HardDrive#1",
                                               "HardDrive 20 HardDrive#2",
                                               "HardDrive 20 HardDrive#3",
                                               "HardDrive 20 HardDrive#4",
                                               "HardDrive 21 HardDrive#1",
                                               "HardDrive 21 HardDrive#2",
                                               "HardDrive 21 HardDrive#3",
                                               "HardDrive 21 HardDrive#4",
                                               "HardDrive 23 HardDrive#1",
                                               "HardDrive 23 HardDrive#2",
                                               "Memory 49 Memory#1",
                                               "Memory 49 Memory#2",
                                               "Memory 49 Memory#3",
                                               "Memory 49 Memory#4",
                                               "Memory 49 Memory#5",
                                               "Memory 49 Memory#6",
                                               "Memory 49 Memory#7",
                                               "Memory 49 Memory#8",
                                               "Memory 50 Memory#1",
                                               "Memory 50 Memory#2",
                                               "Memory 50 Memory#3",
                                               "Memory 50 Memory#4",
                                               "Memory 50 Memory#5",
                                               "Memory 50 Memory#6",
                                               "Memory 50 Memory#7",
                                               "Memory 50 Memory#8",
                                               "Memory 11 Memory#1",
                                               "Memory 11 Memory#2",
                                               "Memory 11 Memory#3",
                                               "Memory 11 Memory#4",
                                               "Memory 11 Memory#5",
                                               "Memory 11 Memory#6",
                                               "Memory 11 Memory#7",
                                               "Memory 11 Memory#8",
                                               "Memory 61 Memory#1",
                                               "Memory 61 Memory#2",
                                               "Memory 61 Memory#3",
                                               "Memory 61 Memory#4",
                                               "Memory 61 Memory#5",
                                               "Memory 61 Memory#6",
                                               "Memory 61 Memory#7",
                                               "Memory 61 Memory#8",
                                               "Motor 40 Motor#1",
                                               "Motor 40 Motor#2",
                                               "Motor 40 Motor#3",
                                               "Motor 40 Motor#4",
                                               "MLB 1 MLB#1",
                                               "MLB 9 MLB#1",
                                               "Processor 10 Processor#1",
                                               "Processor 10 Processor#2",
                                               "VideoController 60 VideoController#1",
                                               "EthernetController 90 EthernetController#1",
                                               "EthernetController 90 EthernetController#2",
                                               "Keyboard 70 Keyboard#1",
                                               "Sensor 41 Sensor#1",
                                               "Sensor 41 Sensor#2",
                                               "Sensor 41 Sensor#3",
                                               "Sensor 41 Sensor#4",
                                               "Sensor 41 Sensor#10",
                                               "Sensor 41 Sensor#11",
                                               "Sensor 41 Sensor#12",
                                               "Sensor 41 Sensor#13",
                                               "Sensor 41 Sensor#14",
                                               "Sensor 41 Sensor#15",
                                               "Sensor 41 Sensor#16",
                                               "Sensor 41 Sensor#17",
                                               "Sensor 41 Sensor#18",
                                               "Sensor 41 Sensor#19",
                                               "Sensor 41 Sensor#20",
                                               "Sensor 41 Sensor#21",
                                               "Sensor 41 Sensor#22",
                                               "Sensor 41 Sensor#23",
                                               "Sensor 41 Sensor#24",
                                               "Sensor 41 Sensor#25",
                                               "Sensor 41 Sensor#26",
                                               "Sensor 41 Sensor#27",
                                               "Sensor 41 Sensor#28",
                                               "Sensor 41 Sensor#29",
                                               "Sensor 41 Sensor#30",
                                               "Sensor 42 Sensor#7",
                                               "Sensor 42 Sensor#8",
                                               "Sensor 42 Sensor#9",
                                               "Sensor 42 Sensor#31",
                                               "Sensor 42 Sensor#32",
                                               "Sensor 42 Sensor#33",
                                               "Sensor 42 Sensor#34",
                                               "Sensor 42 Sensor#35",
                                               "Sensor 42 Sensor#36",
                                               "Sensor 42 Sensor#37",
                                               "Sensor 42 Sensor#38",
                                               "Sensor 42 Sensor#39",
                                               "Sensor 42 Sensor#40",
                                               "Sensor 42 Sensor#41",
                                               "Sensor 42 Sensor#42",
                                               "HCU 3 HCU#1",
                                               "HCU 1 HCU#1",
                                               "HCU 4 HCU#1",
                                               "HCU 7 HCU#1",
                                               "HCU 800 HCU#1",
                                               "HCU 801 HCU#1"}));
}

}  // namespace
