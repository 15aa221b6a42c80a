// tesk: runs one tool module on a fixture machine.
//
//   tesk run --tool DIR --machine DIR [--out DIR] [--until SECONDS] [--boots N]
//            [--gateway HOST:PORT|auto] [--real-time]
//
// Exit status: 0 when the run went as designed (the tool returned, exited,
// restarted, shut down, or ran until --until), 2 for bad arguments, 3 for a bad
// fixture or out folder, 4 for a module that does not load.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Emulator.h"
#include "GuiServices.h"

namespace {

using emu::fs::path;

// Kept as its own type so that Run can turn a load failure into status 4 while other exceptions
// become 3. It derives from std::exception, so its catch clause has to stand before the general
// one.
struct ModuleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using ModuleMain = i32 (*)(i32, void *);

// Both pointers are null while nothing is loaded. A copy shares the handle without owning it, and
// main points into the library, so it dangles once Unload has closed the handle.
struct Module {
  void *handle = nullptr;
  ModuleMain main = nullptr;
};

void Usage(const char *problem) {
  std::fprintf(stderr,
               "tesk: %s\n"
               "usage: tesk run --tool DIR --machine DIR [--out DIR] [--until SECONDS]\n"
               "                [--boots N] [--gateway HOST:PORT|auto] [--real-time]\n",
               problem);
}

// The module of a bundle "Name.dmod" is Name.dmod/Contents/Name.so.
path ModulePath(const path &bundle) {
  return bundle / "Contents" / (bundle.stem().string() + ".so");
}

// Loads the module afresh, so its globals start clean on every boot.
Module LoadModule(const path &bundle) {
  path file = ModulePath(bundle);
  // RTLD_NOW makes an unresolved symbol fail here, as a load error, instead of in the middle of a
  // run. RTLD_LOCAL keeps the module's exported names, main among them, from serving later lookups
  // by other libraries.
  void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ModuleError(std::string("cannot load ") + file.string() + ": " + dlerror());
  // The export is itself a pointer variable, so dlsym yields the address of that pointer. The
  // service table is stored through it below, before the module's main is ever called.
  auto core = static_cast<HostServiceTable **>(dlsym(handle, "gCoreFunction"));
  auto entry = reinterpret_cast<ModuleMain>(dlsym(handle, "main"));
  void *info = dlsym(handle, "gCMInfo");
  // gCMInfo is only tested for presence. The handle is closed before the throw because no Module
  // holds it yet and nobody else could release it.
  if (!core || !entry || !info) {
    dlclose(handle);
    throw ModuleError(file.string() + " does not export gCoreFunction, main and gCMInfo");
  }
  *core = emu::ServiceTable();
  return Module{handle, entry};
}

// Clearing the record makes a second call harmless. If a reload throws between boots, Run still
// calls this at the end and finds a null handle.
void Unload(Module *module) {
  if (module->handle) dlclose(module->handle);
  *module = Module{};
}

bool ParseNumber(const char *text, double *out) {
  char *end = nullptr;
  *out = std::strtod(text, &end);
  // Refuses empty text, trailing characters and negatives: "12s" stops at the s and fails, while
  // "1.5" and "1e1" pass. The out value is overwritten even when the result is false.
  return end != text && !*end && *out >= 0;
}

bool ValidGateway(const std::string &text) {
  if (text == "auto") return true;
  // Splitting at the last colon leaves earlier colons to the host part: "[::1]:80" gives port 80.
  // An empty host or an empty port, as in ":80" or "host:", is refused.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  char *end = nullptr;
  long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  // strtol clamps a number too large for long, so the upper bound rejects overflow as well as
  // 65536.
  return !*end && port > 0 && port < 65536;
}

std::string OutcomeText(const emu::BootOutcome &outcome) {
  char text[64];
  // A returned status is shown as unsigned hex, so -1 reads 0xFFFFFFFF, while an exit code stays
  // signed decimal. Other kinds are printed by name, cut to 63 characters if longer.
  if (outcome.kind == "returned")
    std::snprintf(text, sizeof text, "returned with status 0x%X", u32(outcome.status));
  else if (outcome.kind == "exit")
    std::snprintf(text, sizeof text, "exit with code %d", outcome.status);
  else
    std::snprintf(text, sizeof text, "%s", outcome.kind.c_str());
  return text;
}

// Called after the module is unloaded and the tool's memory released, so it may draw only on the
// machine, the outcomes and the emulator's own state.
void PrintSummary(const emu::Machine &machine, const std::vector<emu::BootOutcome> &outcomes) {
  const emu::RunState &s = emu::State();
  const path &out = s.options.outDir;
  std::printf("tesk: machine %s (%s)\n", machine.name.c_str(),
              machine.fixture.value("model", "").c_str());
  for (const auto &outcome : outcomes)
    std::printf("  boot %d: %s at %.3f s%s\n", outcome.boot, OutcomeText(outcome).c_str(),
                outcome.endSeconds,
                outcome.leftTool ? "; left the tool: the next boot does not start it" : "");
  std::printf("  boots: %zu, virtual time %.3f s (machine clock %s)\n", outcomes.size(),
              s.virtualSeconds,
              emu::DateTimeText(emu::DateTimeFromSeconds(emu::HostSeconds())).c_str());
  std::printf("  dead control handles: %llu\n", (unsigned long long)emu::DeadHandleCount());
  std::printf("  journal:     %s\n", (out / "journal.jsonl").c_str());
  std::printf("  screen:      %s\n", (out / "screen.txt").c_str());
  std::printf("  tool volume: %s\n", emu::ToolVolumeRoot().c_str());
  for (const path &file : s.writtenFiles) {
    std::ifstream in(file, std::ios::binary);
    // A file that was written during the run but can no longer be opened is left out of the list
    // without a message.
    if (!in) continue;
    size_t lines = 0;
    // A last line without a newline still counts: "a\nb" gives 2 and an empty file gives 0.
    for (std::string line; std::getline(in, line);) ++lines;
    std::printf("  written:     %s (%zu lines)\n", file.c_str(), lines);
  }
}

int Run(int argc, char **argv) {
  emu::RunOptions options;
  options.outDir = "tesk-out";
  path machineDir;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    bool takesValue = arg == "--tool" || arg == "--machine" || arg == "--out" || arg == "--until" ||
                      arg == "--boots" || arg == "--gateway";
    // This one check covers each argv[++i] below, so a new option that takes a value must also be
    // added to takesValue. The next argument is taken as the value even if it starts with "--".
    if (takesValue && i + 1 >= argc) {
      Usage((arg + " needs a value").c_str());
      return 2;
    }
    if (arg == "--real-time") {
      options.realTime = true;
    } else if (arg == "--tool") {
      options.toolBundle = argv[++i];
    } else if (arg == "--machine") {
      machineDir = argv[++i];
    } else if (arg == "--out") {
      options.outDir = argv[++i];
    } else if (arg == "--until") {
      if (!ParseNumber(argv[++i], &options.untilSeconds)) {
        Usage("--until takes a number of seconds");
        return 2;
      }
    } else if (arg == "--boots") {
      double boots;
      // Comparing with the truncated value rejects fractions: 2.5 differs from 2, while 3.0 is
      // accepted as 3.
      if (!ParseNumber(argv[++i], &boots) || boots < 1 || boots != int(boots)) {
        Usage("--boots takes a whole number of at least 1");
        return 2;
      }
      options.boots = int(boots);
    } else if (arg == "--gateway") {
      options.gateway = argv[++i];
      if (!ValidGateway(options.gateway)) {
        Usage("--gateway takes HOST:PORT or auto");
        return 2;
      }
    } else {
      Usage(("unknown argument " + arg).c_str());
      return 2;
    }
  }
  if (options.toolBundle.empty() || machineDir.empty()) {
    Usage("--tool and --machine are required");
    return 2;
  }
  // A trailing slash would leave the bundle without a name.
  options.toolBundle = options.toolBundle.lexically_normal();
  // "x/./T.dmod/" normalizes to "x/T.dmod/", whose filename is empty, and its parent is
  // "x/T.dmod". Without this step ModulePath would find no stem to build the library name from.
  if (options.toolBundle.filename().empty()) options.toolBundle = options.toolBundle.parent_path();
  if (!emu::fs::is_directory(options.toolBundle)) {
    Usage(("no tool bundle at " + options.toolBundle.string()).c_str());
    return 2;
  }
  // The GUI folder is a sibling of the bundle: "tools/T.dmod" leads to "tools/GUI".
  options.guiFolder = options.toolBundle.parent_path() / "GUI";

  emu::Machine machine;
  Module module;
  try {
    // The fixture is read first, so when both it and the module are bad the status is 3.
    machine = emu::LoadMachine(machineDir);
    module = LoadModule(options.toolBundle);
  } catch (const ModuleError &error) {
    std::fprintf(stderr, "tesk: %s\n", error.what());
    return 4;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "tesk: %s\n", error.what());
    return 3;
  }

  std::vector<emu::BootOutcome> outcomes;
  int status = 0;
  try {
    // Boot 1 uses the module loaded above. The lambda captures module by reference, so a reload
    // replaces the handle that the final Unload closes.
    outcomes = emu::RunMachine(machine, options, [&](int boot) {
      if (boot > 1) {
        // A new boot: fresh module globals, and the last boot's memory is gone.
        Unload(&module);
        // Released after the unload, because dlclose can run the module's destructors and these
        // may still touch that memory.
        emu::ReleaseToolMemory();
        module = LoadModule(options.toolBundle);
      }
      return module.main(0, nullptr);
    });
  } catch (const ModuleError &error) {
    std::fprintf(stderr, "tesk: %s\n", error.what());
    status = 4;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "tesk: %s\n", error.what());
    status = 3;
  }
  // Reached after success and after either caught exception, so cleanup is written once. The
  // summary follows only when the status is still 0.
  Unload(&module);
  emu::ReleaseToolMemory();
  if (status == 0) PrintSummary(machine, outcomes);
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) {
    // The argc test also guards the strcmp above, which would otherwise read a missing argument.
    Usage(argc < 2 ? "no command" : "the only command is run");
    return 2;
  }
  return Run(argc, argv);
}
