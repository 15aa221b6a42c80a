// Internal interface of the host emulator: the emulated machine, the run
// state and the hooks each service family offers the others. Only the
// emulator's own sources and its tests include this header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TeskServices.h"

namespace emu {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Thrown out of a host call to end the current boot (restart, shutdown, exit,
// the tool returning is not an exception). Unwinds through the tool's frames.
struct BootEnded {
  std::string reason;  // "restart", "shutdown", "exit", "until"
  i32 code = 0;        // exit code for "exit"
};

// One event of journal.jsonl: {"t": virtual seconds, "boot": n, "event": kind, ...fields}.
// Written to the out folder as it happens, so the file is complete however the run ends.
void JournalEvent(const std::string &kind, Json fields = Json::object());
// Every event of the run so far (also what tests inspect).
const std::vector<Json> &JournalEvents();
// A fresh handle for any host object: unique within the run, never 0, 1 or 2.
u64 NewHandle();
// A four-character code as its four characters, first character first.
std::string FourCCText(u32 code);

// ---- Machine fixture ------------------------------------------------------
struct Machine {
  fs::path dir;  // fixture folder (machines/<name>)
  Json fixture;  // machine.json as read
  std::string name;
};

// ---- Run options and state ------------------------------------------------
struct RunOptions {
  fs::path toolBundle;      // build/bundle/Velto.dmod
  fs::path guiFolder;       // build/bundle/GUI
  fs::path outDir;          // where the tool volume, journal and screen go
  double untilSeconds = 0;  // 0: no limit
  int boots = 1;
  bool realTime = false;
  std::string gateway;  // "" none, "auto", or HOST:PORT
};

// How one boot ended.
struct BootOutcome {
  int boot = 1;
  std::string kind;       // "returned", "restart", "shutdown", "exit", "until"
  i32 status = 0;         // main's result for "returned", the code for "exit"
  double endSeconds = 0;  // virtual time at the end of the boot
  // A restart or an armed shutdown whose next boot does not start the tool
  // (neither its own boot file nor a network boot): the run ends there.
  bool leftTool = false;
};

struct RunState {
  Machine machine;
  RunOptions options;
  int boot = 1;
  u64 startSeconds = 0;       // host seconds at the fixture's date and time
  double virtualSeconds = 0;  // virtualMillis / 1000, kept for readers
  u64 virtualMillis = 0;      // virtual time since the run started
  int pumpDepth = 0;          // delivering pumps active now (ProcessEvents, RunTest, probe)
  u32 debugLevel = 15;
  std::string nextBootFile;
  bool nextBootPersistent = false;
  bool wakeupArmed = false;
  u64 wakeupSeconds = 0;  // host seconds of the armed wake-up alarm
  std::vector<BootOutcome> outcomes;
  std::vector<fs::path> writtenFiles;  // files the tool opened to write, in first-open order
};

RunState &State();

// Loads machine.json; throws std::runtime_error with a clear text on bad input.
Machine LoadMachine(const fs::path &dir);
// machine.json of a machine folder laid over its "base" machine, if it names
// one (MachineBases.cpp; the rules are in machines/README.md).
Json ReadMachineFixture(const fs::path &dir);
// Resets every family to the machine's start state (first boot) or keeps what
// survives a restart (NVRAM, tool volume, next-boot file) when keepPersistent.
void StartBoot(const Machine &machine, const RunOptions &options, bool keepPersistent);
// Runs the tool once on the booted machine: calls entry, catches BootEnded,
// journals the outcome and writes screen.txt.
BootOutcome RunBoot(const std::function<i32()> &entry);
// A whole run: boots the machine and starts the tool again after a restart, or
// after a shutdown with an armed wake-up alarm, up to options.boots times,
// while the next boot starts the tool (see BootOutcome::leftTool).
// startTool loads and calls the tool for one boot (1, 2, ...).
std::vector<BootOutcome> RunMachine(const Machine &machine, const RunOptions &options,
                                    const std::function<i32(int boot)> &startTool);
// The out folder: wiped when it holds a previous run (or nothing), else refused.
void PrepareOutDir(const fs::path &dir);

// The table handed to the tool. Each service family has one source file that
// installs its slots with Install<Family>Services, called from ServiceTable.cpp.
HostServiceTable *ServiceTable();
void InstallTextServices(HostServiceTable &t);
// A block the tool owns and frees with FreeMemory (AllocateMemory, LoadFile);
// not cleared. Null when the host has no memory.
void *AllocateToolBlock(u64 size);
// Blocks the tool holds now.
size_t ToolBlockCount();
// Frees every block the tool still holds: a boot's memory ends with the boot.
void ReleaseToolMemory();
void InstallGuiServices(HostServiceTable &t);
// FormatString with a va_list (DebugPrint and the journal use it too).
i32 FormatList(char *buffer, u64 size, const char *format, va_list args);

// ---- Hooks between families ---------------------------------------------
// Advances the virtual clock; throws BootEnded{"until"} past --until.
void AdvanceClock(double seconds);
void AdvanceClockMillis(u64 milliseconds);
// The host clock in seconds now, without advancing it.
u64 HostSeconds();
// The fixed step every GetCurrentTime read and every ProcessEvents takes.
constexpr u64 kClockStepMillis = 1;
// Queues a message for delivery in a later pump; the payload is copied and the
// copy's address set in the delivered record. A 0 timestamp is set to now.
// Answers the message's serial number, unique within the run and never 0.
u64 QueueMessage(const HostMessage &message, std::vector<u8> payload);
// Delivers the messages queued so far (filter, then handler when the filter
// passes), in queue order. Does nothing past the nesting depth of 8. Answers
// true when a handler answered 0x80000015 during this call.
bool DeliverPending();
// How often a handler answered 0x80000015 in this boot (nested pumps included).
u64 StopRequestCount();
// The message the filter or handler is being called with now (the innermost
// delivery), or null outside delivery.
const HostMessage *DeliveringMessage();
// The serial number QueueMessage gave that message; 0 outside delivery.
u64 DeliveringMessageSerial();
constexpr int kMaxPumpDepth = 8;
// Called by every ProcessEvents before delivery (scripted input, device changes).
using PumpHook = void (*)();
void RegisterPumpHook(PumpHook hook);
// A slot that is not built yet: prints "not available" and answers 0x8000000E.
i32 NotAvailable(const char *slot);
// Status for a null or malformed argument.
constexpr i32 kStatusInvalidParameter = i32(0x80000002);
// One line on the host debug console: journaled as "console" (echoed to
// stderr when TESK_ECHO is set). DebugPrint output goes through it line by line.
void ConsoleLine(const std::string &line);
// Ends a pending console line that had no newline yet (at the end of a boot).
void FlushConsole();

// Each family reads its own section of machine.json (State().machine.fixture)
// in its reset hook, which StartBoot calls at the start of every boot.
// keepPersistent: a later boot of the same run (restart or wake-up).
using ResetHook = void (*)(bool keepPersistent);
void RegisterResetHook(ResetHook hook);
// Called by RunBoot once the tool's boot has ended (however it ended), before
// the tool's memory is taken back and boot-end is journaled.
using BootEndHook = void (*)();
void RegisterBootEndHook(BootEndHook hook);

// Tool volume and disk volumes. Maps a tool path ("GUI\Fonts\Corsten10",
// "Velto.dmod/Contents/...", "/Volumes/NAME/...") onto the run's folders.
// Answers false for anything outside those roots ("..", absolute escapes,
// links leading out).
bool ResolveToolPath(const char *path, fs::path *out);
fs::path ToolVolumeRoot();
fs::path DiskVolumesRoot();  // out/volumes: one folder per fixture disk volume
// Refuses a "volumes" section the file services cannot report: bad fields or
// names, and two volumes one "/Volumes/NAME" would not tell apart.
void CheckVolumeFields(const Json &fixture);
// The fixture volume whose UTF-16 name, made a path part as the tools make it
// (units above 0x7F, "/" and "\" become "_"), is pathName: its "name" in *name.
bool FindVolumeByPathName(const std::string &pathName, std::string *name);

// Environment values. A value written in machine.json as a JSON object (other
// than {"hex": ...}) is packed by the packer registered under the value's name.
using EnvironmentPacker = std::vector<u8> (*)(const Json &fields);
void RegisterEnvironmentPacker(const char *name, EnvironmentPacker packer);
// The value as stored (text values include their NUL); false when missing.
bool GetEnvironmentBytes(const std::string &name, std::vector<u8> *out);
// The bytes of a fixture's {"hex": "..."} text, two digits a byte; false when malformed.
bool HexBytes(const std::string &hex, std::vector<u8> *out);

// The machine has a driver of this four-character code ('LED_' and 'PROC'
// always, 'KEYB' with "backlitKeyboard").
bool MachineHasDriver(u32 driver);

// Files written at the end of a run (screen.txt, journal.jsonl). The GUI
// family defines WriteScreen; the core holds a weak default writing an empty file.
void WriteScreen(const fs::path &file);
void WriteJournal(const fs::path &file);

// Parses "2014-01-05T09:03:07" into host seconds (UTC); false when malformed.
bool ParseDateTimeText(const std::string &text, u64 *seconds);
// The same form back: "2014-01-05T09:03:07".
std::string DateTimeText(const DateTime &time);
// Proleptic Gregorian UTC conversions behind SecondsToDateTime/DateTimeToSeconds.
DateTime DateTimeFromSeconds(u64 seconds);
u64 SecondsFromDateTime(const DateTime &time);

void InstallEnvironmentServices(HostServiceTable &t);
void InstallTimeServices(HostServiceTable &t);
void InstallPowerServices(HostServiceTable &t);
void InstallDebugServices(HostServiceTable &t);
void InstallDriverServices(HostServiceTable &t);
void InstallEventServices(HostServiceTable &t);

// Text scanner (ScannerServices.cpp, whose head documents the token rules).
// Scanner objects follow the second host layout unless machine.json says
// "scanner": {"layout": 1} or a test calls SetScannerLayout(1); the setting
// holds for scanners created after it and is reset at every boot.
void InstallScannerServices(HostServiceTable &t);
void SetScannerLayout(int layout);
// Files, folders, volume list and boot server (FileServices.cpp).
void InstallFileServices(HostServiceTable &t);
// ComputeChecksum (ChecksumServices.cpp): kind 1 is Adler-32 as zlib defines
// it (initial value 1); the block size only paces the host's work.
void InstallChecksumServices(HostServiceTable &t);
u32 Adler32(const void *data, u64 length);
// Network connections and the gateway (NetworkServices.cpp, whose head says
// how service names resolve). StopGateway ends a gatewayd the run started;
// its record stays in the out folder as gateway.jsonl.
void InstallNetworkServices(HostServiceTable &t);
void StopGateway();
// Starts gatewayd (from beside the running program) on a free loopback port,
// recording into `record`, with further flags; throws when it does not start.
struct GatewaydChild {
  int pid = 0;
  int port = 0;
};
GatewaydChild SpawnGatewayd(const fs::path &record, const std::vector<std::string> &flags);
// Stops it; its record is complete afterwards.
void EndGatewayd(int pid);
// The probed device tree (DeviceServices.cpp): machine.json "devices",
// "probeStatus" and "deviceListFailures"; the FindDevices selector form is
// documented in machines/README.md. Every FindDevices is journaled as
// find-devices, and the lists a boot leaves open as device-lists at its end.
void InstallDeviceServices(HostServiceTable &t);
// Gives every device of a fixture list that names none its default id: its
// class, "#" and its place among the devices of that class, from 1
// ("Sensor#3"). classCounts (may be null) holds the devices of each class
// counted before the list and is moved on past it.
void FillDeviceIds(Json *devices, std::map<std::string, u32> *classCounts);
// The text is a FindDevices selector (machines/README.md "Selectors").
bool IsDeviceSelector(const std::string &selector);
// The device of this boot's fixture is present and matches the selector as
// FindDevices would match it now; false for an unknown handle or a bad selector.
bool DeviceMatchesSelector(Device device, const std::string &selector);
// The fixture id of a device of this boot's tree; "" for an unknown handle.
std::string DeviceIdOf(Device device);
// A status as machine.json writes it: an integer or a text like "0x8000000E".
// False when the value is neither.
bool ParseFixtureStatus(const Json &value, i32 *status);

// DescribeMessage (MessageDescription.cpp) renders a message as one line, cut
// and terminated within the size given (0x80000005 when cut), reading at most
// payloadLength bytes of payload:
//   <CAT>/<CODE> from <sender> @<timestamp>: <body>
// <sender> is the sender field ("?" when empty), <timestamp> in decimal; the
// part before <body> is at least 21 characters. <body> by category:
//   TEXT        TEXT="<payload text>"
//   PROG, TEST  tid=context="?" msg-type=<CODE>,dev-id=<the payload's first
//               i32, 0 without one>,"<text>": the text at offset 8 for PROG
//               codes and TRST/TERR, the name at offset 4 for TSTT, else none
//   INFO/DEVL   loaded device name="<payload text>"
//   others      parameter=<parameter in hex> length=<payloadLength>
void InstallMessageDescriptionServices(HostServiceTable &t);
std::string DescribeMessageText(const HostMessage &message);
// GetKeys and the scripted input of machine.json "input" (InputServices.cpp).
void InstallInputServices(HostServiceTable &t);
// FindTestModule and RunTest, scripted by machine.json "tests" (TestServices.cpp).
void InstallTestServices(HostServiceTable &t);
// The package key FindTestModule gave this module for in this boot; "" for
// an unknown handle.
std::string TestModuleKeyOf(TestModule module);
// Reading the scripted sections ("tests", "input"): errors name the machine and the place.
[[noreturn]] void ScriptError(const std::string &where, const std::string &what);
// The field's seconds (0 or more) in milliseconds; 0 when it is absent.
u64 ScriptMillis(const Json &fixture, const char *field, const std::string &where);
// "TRST" as its four-character code; 0 unless the text has four characters.
u32 FourCCFromText(const std::string &text);

}  // namespace emu
