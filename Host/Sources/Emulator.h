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
void JournalEvent(const std::string &kind, Json fields = Json::object());
// Every event of the run so far (also what tests inspect).
const std::vector<Json> &JournalEvents();

// ---- Machine fixture ------------------------------------------------------
struct Machine {
  fs::path dir;           // fixture folder (machines/<name>)
  Json spec;              // machine.json as read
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
  std::string gateway;      // "" none, "auto", or HOST:PORT
};

struct RunState {
  Machine machine;
  RunOptions options;
  int boot = 1;
  u64 startSeconds = 0;     // host seconds at the fixture's date and time
  double virtualSeconds = 0;
  int pumpDepth = 0;
  u32 debugLevel = 15;
  std::string nextBootFile;
};

RunState &State();

// Loads machine.json; throws std::runtime_error with a clear text on bad input.
Machine LoadMachine(const fs::path &dir);
// Resets every family to the machine's start state (first boot) or keeps what
// survives a restart (NVRAM, tool volume, next-boot file) when keepPersistent.
void StartBoot(const Machine &machine, const RunOptions &options, bool keepPersistent);

// The table handed to the tool. Each service family has one source file that
// installs its slots with Install<Family>Services, called from ServiceTable.cpp.
HostServiceTable *ServiceTable();
void InstallTextServices(HostServiceTable &t);
// FormatString with a va_list (DebugPrint and the journal use it too).
i32 FormatList(char *buffer, u64 size, const char *format, va_list args);

// ---- Hooks between families ---------------------------------------------
// Advances the virtual clock; throws BootEnded{"until"} past --until.
void AdvanceClock(double seconds);
// Queues a message for delivery in the next pump, or delivers one now.
void QueueMessage(const HostMessage &message, std::vector<u8> payload);
void DeliverPending();
// A slot that is not built yet: prints "not available" and answers 0x8000000E.
i32 NotAvailable(const char *slot);

// Families reset their own state at the start of a boot.
void ResetText();
void ResetEnvironment(bool keepPersistent);
void ResetDevices();
void ResetFiles(bool keepPersistent);
void ResetGui();
void ResetMessages();
void ResetTests();
void ResetNetwork();

// Files written at the end of a run (screen.txt, journal.jsonl).
void WriteScreen(const fs::path &file);
void WriteJournal(const fs::path &file);

}  // namespace emu
