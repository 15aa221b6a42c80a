// The emulator's core: run state, virtual clock, journal, machine loading,
// the out folder with its tool volume, and the boot loop.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "Emulator.h"

namespace emu {
namespace {

// A file in the out folder that marks it as ours, so a later run may wipe it.
constexpr const char *kOutMarker = ".tesk-out";
// The folder beside machine.json laid over the tool volume.
constexpr const char *kToolFolder = "tool";
// Host handles start well clear of the 0, 1 and 2 markers.
constexpr u64 kFirstHandle = 0x1000;

// The journal is kept here as well as in the file. It spans all boots of a run, and StartBoot
// clears it only for a fresh run.
std::vector<Json> sEvents;
std::ofstream sJournal;
u64 sNextHandle = kFirstHandle;
std::chrono::steady_clock::time_point sWallStart;

// The list is built at first use, so a hook can be registered even while other static objects are
// still being set up.
std::vector<ResetHook> &ResetHooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}

std::vector<BootEndHook> &BootEndHooks() {
  static std::vector<BootEndHook> hooks;
  return hooks;
}

[[noreturn]] void FixtureError(const Machine &machine, const std::string &what) {
  throw std::runtime_error("machine " + machine.dir.string() + ": " + what);
}

// Only the parent is created here; fs::copy makes the last folder itself. When the target exists
// the contents are merged, and a file that is already there makes the copy throw, as no overwrite
// option is given.
void CopyFolder(const fs::path &from, const fs::path &to) {
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Links are resolved in the part of the path that exists, and a missing tail is accepted, so
// targets can be checked before they are made. The comparison goes by path element: "/out/volume2"
// is not inside "/out/volume", while the root counts as inside itself.
bool InsideRoot(const fs::path &candidate, const fs::path &root) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(candidate, error);
  if (error) return false;
  fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  auto mismatch = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  return mismatch.first == base.end();
}

// Lays the machine's tool/ folder over the tool volume: each file replaces the
// volume's file of the same path. Links leading out of the folder, anything
// but files and folders, and paths that would leave the volume are refused.
void OverlayToolFolder(const Machine &machine, const fs::path &volume) {
  if (machine.dir.empty()) return;  // a machine built in code has no folder
  fs::path folder = machine.dir / kToolFolder;
  // symlink_status does not follow the link, so a dangling "tool" link counts as present and is
  // refused below instead of being passed over.
  if (!fs::exists(fs::symlink_status(folder))) return;
  if (!fs::is_directory(folder) || !InsideRoot(folder, machine.dir))
    FixtureError(machine, "tool: must be a folder inside the machine folder");
  // The iterator gives a folder before its contents, so the folder exists on the volume when its
  // files are copied. It does not descend into linked folders.
  for (const auto &entry : fs::recursive_directory_iterator(folder)) {
    fs::path relative = entry.path().lexically_relative(folder);
    std::string where = "tool/" + relative.generic_string();
    fs::path source = entry.path();
    if (entry.is_symlink()) {
      std::error_code error;
      // From here on source is the file behind the link, so the volume receives a plain copy and
      // no link.
      source = fs::canonical(entry.path(), error);
      if (error || !InsideRoot(source, folder))
        FixtureError(machine, where + ": a link that leads out of the tool folder");
      if (!fs::is_regular_file(source))
        FixtureError(machine, where + ": a link to a folder is not followed");
    }
    fs::path target = volume / relative;
    // The bundle was copied with its links kept, so a folder on the volume may itself be a link
    // that points elsewhere.
    if (!InsideRoot(target, volume))
      FixtureError(machine, where + ": would be written outside the tool volume");
    if (fs::is_directory(fs::symlink_status(source))) {
      if (fs::exists(target) && !fs::is_directory(target))
        FixtureError(machine, where + ": the tool volume has a file there");
      fs::create_directories(target);
    } else if (fs::is_regular_file(fs::symlink_status(source))) {
      if (fs::is_directory(target))
        FixtureError(machine, where + ": the tool volume has a folder there");
      // copy_file would write through an existing link and change the file it points to, so the
      // link goes first.
      if (fs::is_symlink(target)) fs::remove(target);
      fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    } else {
      FixtureError(machine, where + ": neither a file nor a folder");
    }
  }
}

// Lays out the tool volume and the disk volumes of a fresh run.
void SetUpVolumes(const Machine &machine, const RunOptions &options) {
  CheckVolumeFields(machine.fixture);
  // The order decides what wins: the bundle and GUI folder come first, the machine's tool folder
  // replaces their files, and the omit list then removes from the result.
  fs::path volume = ToolVolumeRoot();
  fs::create_directories(volume);
  if (!options.toolBundle.empty())
    CopyFolder(options.toolBundle, volume / options.toolBundle.filename());
  if (!options.guiFolder.empty() && fs::is_directory(options.guiFolder))
    CopyFolder(options.guiFolder, volume / "GUI");
  OverlayToolFolder(machine, volume);
  const Json &tool = machine.fixture.value("toolVolume", Json::object());
  for (const auto &omit : tool.value("omit", Json::array())) {
    fs::path target;
    // A path such as "/" or "." resolves to the volume itself and is refused, as it would delete
    // everything. Disk volumes are laid out only after this loop, so an entry under "/Volumes/"
    // does not resolve either.
    if (!ResolveToolPath(omit.get<std::string>().c_str(), &target) || target == volume)
      FixtureError(machine, "toolVolume.omit: bad path " + omit.dump());
    fs::remove_all(target);
  }
  fs::create_directories(DiskVolumesRoot());
  for (const auto &disk : machine.fixture.value("volumes", Json::array()))
    CopyFolder(machine.dir / disk["folder"].get<std::string>(),
               DiskVolumesRoot() / disk["name"].get<std::string>());
}

void CheckString(const Machine &machine, const char *key, bool required) {
  if (!machine.fixture.contains(key)) {
    if (required) FixtureError(machine, std::string("\"") + key + "\" is missing");
    return;
  }
  if (!machine.fixture[key].is_string())
    FixtureError(machine, std::string("\"") + key + "\" must be a text");
}

// Stops with an exception at the first bad field. SetUpVolumes relies on these checks when it
// reads "name" and "folder" without testing them.
void CheckMachine(const Machine &machine) {
  const Json &fixture = machine.fixture;
  if (!fixture.is_object()) FixtureError(machine, "machine.json must hold an object");
  CheckString(machine, "model", true);
  CheckString(machine, "boardId", true);
  CheckString(machine, "dateTime", true);
  CheckString(machine, "processorBrandString", false);
  u64 seconds;
  if (!ParseDateTimeText(fixture["dateTime"].get<std::string>(), &seconds))
    FixtureError(machine, "\"dateTime\" must read like 2014-01-05T09:03:07");
  if (fixture.contains("screen")) {
    const Json &screen = fixture["screen"];
    // Called only after is_object has passed in the condition below, because value() throws on
    // anything but an object.
    auto size = [&](const char *key) {
      const Json &value = screen.value(key, Json());
      return value.is_number_integer() && value.get<i64>() > 0;
    };
    if (!screen.is_object() || !size("width") || !size("height"))
      FixtureError(machine, "\"screen\" needs unsigned \"width\" and \"height\"");
  }
  for (const char *flag : {"networkBoot", "backlitKeyboard"})
    if (fixture.contains(flag) && !fixture[flag].is_boolean())
      FixtureError(machine, std::string("\"") + flag + "\" must be true or false");
  if (fixture.contains("toolVolume")) {
    const Json &omit = fixture["toolVolume"].value("omit", Json::array());
    if (!omit.is_array()) FixtureError(machine, "\"toolVolume.omit\" must be a list of paths");
    for (const auto &entry : omit)
      if (!entry.is_string()) FixtureError(machine, "\"toolVolume.omit\" must be a list of paths");
  }
  const Json &volumes = fixture.value("volumes", Json::array());
  if (!volumes.is_array()) FixtureError(machine, "\"volumes\" must be a list");
  for (const auto &disk : volumes) {
    if (!disk.is_object() || !disk.value("name", Json()).is_string() ||
        !disk.value("folder", Json()).is_string())
      FixtureError(machine, "each volume needs a \"name\" and a \"folder\"");
    // The name becomes one folder under DiskVolumesRoot and the single path part after
    // "/Volumes/", so it must not hold a separator or step to another folder.
    std::string name = disk["name"].get<std::string>();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..")
      FixtureError(machine, "bad volume name \"" + name + "\"");
    if (!fs::is_directory(machine.dir / disk["folder"].get<std::string>()))
      FixtureError(machine, "volume folder " + disk["folder"].dump() + " does not exist");
  }
}

// The tool's own boot file: "/Name/boot.efi" for the bundle Name.dmod,
// Velto's when the run names no bundle.
std::string ToolBootFile(const RunOptions &options) {
  // stem() drops the extension: a bundle "tools/Pexa.dmod" gives "/Pexa/boot.efi".
  std::string name = options.toolBundle.empty() ? "Velto" : options.toolBundle.stem().string();
  return "/" + name + "/boot.efi";
}

// A machine that boots from the network starts the tool again; any other
// only from the tool's own boot file, written in any form a tool path takes.
bool NextBootStartsTool() {
  const RunState &s = State();
  if (s.machine.fixture.value("networkBoot", false)) return true;
  // StartBoot has already cleared a one-time boot file, so an empty name means that this boot set
  // none and no persistent one is in force.
  if (s.nextBootFile.empty()) return false;
  fs::path next, own;
  // Resolved paths are compared, so "\Velto\boot.efi" and "/Velto/./boot.efi" count as the same
  // file.
  return ResolveToolPath(s.nextBootFile.c_str(), &next) &&
         ResolveToolPath(ToolBootFile(s.options).c_str(), &own) && next == own;
}

}  // namespace

// ---- Run state, handles and journal ---------------------------------------

RunState &State() {
  // One object serves the whole process. StartBoot assigns a new value into it for a fresh run, so
  // references to it stay valid but their contents change.
  static RunState state;
  return state;
}

// Numbers are not reused within a run, even across boots; only a fresh run starts again at
// kFirstHandle.
u64 NewHandle() { return sNextHandle++; }

std::string FourCCText(u32 code) {
  std::string text(4, ' ');
  // The reverse of FourCC: 0x54455854 gives "TEXT", with the top byte taken first.
  for (int i = 0; i < 4; ++i) text[i] = char(code >> (24 - 8 * i));
  return text;
}

void JournalEvent(const std::string &kind, Json fields) {
  Json event = Json::object();
  event["t"] = double(State().virtualMillis) / 1000.0;
  event["boot"] = State().boot;
  event["event"] = kind;
  // The caller's fields are set last, so one named "t", "boot" or "event" would replace the common
  // value.
  for (auto &[key, value] : fields.items()) event[key] = value;
  if (sJournal.is_open()) {
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; by
    // default dump would throw on them. Each line is flushed, so the file is current even if the
    // process dies.
    sJournal << event.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    sJournal.flush();
  }
  sEvents.push_back(std::move(event));
}

const std::vector<Json> &JournalEvents() { return sEvents; }

void WriteJournal(const fs::path &file) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto &event : sEvents)
    out << event.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The GUI family replaces this with the control tree.
__attribute__((weak)) void WriteScreen(const fs::path &file) { std::ofstream out(file); }

void RegisterResetHook(ResetHook hook) { ResetHooks().push_back(hook); }
void RegisterBootEndHook(BootEndHook hook) { BootEndHooks().push_back(hook); }

// ---- Virtual clock ----------------------------------------------------------

u64 HostSeconds() { return State().startSeconds + State().virtualMillis / 1000; }

// Moves the clock, and in real time also sleeps. Past the time limit it throws BootEnded, which
// unwinds the tool up to RunBoot, so callers must expect not to get control back.
void AdvanceClockMillis(u64 milliseconds) {
  RunState &s = State();
  // The limit in milliseconds, rounded to the nearest; 0 means no limit.
  u64 until = s.options.untilSeconds > 0 ? u64(s.options.untilSeconds * 1000.0 + 0.5) : 0;
  u64 target;
  if (s.options.realTime) {
    u64 wall = u64(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - sWallStart)
                       .count());
    u64 sleep = milliseconds;
    // The sleep is cut to end one millisecond past the limit, so that the test below sees it as
    // passed. With a limit of 5,000 and 4,990 elapsed, a request for 100 sleeps 11.
    if (until && wall + sleep > until) sleep = wall < until ? until - wall + 1 : 0;
    if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    target = u64(std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - sWallStart)
                     .count());
    // Keeps host time from running backwards.
    if (target < s.virtualMillis) target = s.virtualMillis;
  } else {
    target = s.virtualMillis + milliseconds;
  }
  // Reaching the limit exactly does not end the boot; only going past it does. The clock is set to
  // the limit first, so the journal event carries that time.
  if (until && target > until) {
    s.virtualMillis = until;
    s.virtualSeconds = double(until) / 1000.0;
    JournalEvent("until", {{"seconds", s.options.untilSeconds}});
    throw BootEnded{"until", 0};
  }
  s.virtualMillis = target;
  s.virtualSeconds = double(target) / 1000.0;
}

void AdvanceClock(double seconds) {
  // Negative values and NaN fail the comparison and advance by 0. The half rounds to the nearest
  // millisecond: 0.0015 gives 2.
  AdvanceClockMillis(seconds > 0 ? u64(seconds * 1000.0 + 0.5) : 0);
}

// ---- Machine fixture ----------------------------------------------------------

Machine LoadMachine(const fs::path &dir) {
  Machine machine;
  machine.dir = dir;
  machine.name = fs::absolute(dir).lexically_normal().filename().string();
  // A folder given with a trailing slash, or as ".", has no last element after normalising, so the
  // name comes from the parent path.
  if (machine.name.empty()) machine.name = fs::absolute(dir).parent_path().filename().string();
  machine.fixture = ReadMachineFixture(dir);
  CheckMachine(machine);
  return machine;
}

// ---- Out folder and tool paths ------------------------------------------------

void PrepareOutDir(const fs::path &dir) {
  if (fs::exists(dir)) {
    if (!fs::is_directory(dir))
      throw std::runtime_error("out folder " + dir.string() + " is not a folder");
    // An empty folder is accepted without the marker. Any other folder must carry it, so a
    // mistyped path does not cost the user their files.
    if (!fs::is_empty(dir) && !fs::exists(dir / kOutMarker))
      throw std::runtime_error("out folder " + dir.string() +
                               " holds files that are not from a tesk run; not wiping it");
    // This removes the marker as well; it is written again below.
    for (const auto &entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  }
  fs::create_directories(dir);
  std::ofstream(dir / kOutMarker) << "tesk run output\n";
}

fs::path ToolVolumeRoot() { return State().options.outDir / "volume"; }
fs::path DiskVolumesRoot() { return State().options.outDir / "volumes"; }

// Turns a tool path into a host path under the tool volume or one disk volume. The file need not
// exist. On failure *out is left as it was, and out may be null when only the answer matters.
bool ResolveToolPath(const char *path, fs::path *out) {
  if (!path || State().options.outDir.empty()) return false;
  std::string text(path);
  for (char &c : text)
    if (c == '\\') c = '/';
  fs::path root = ToolVolumeRoot();
  std::string rest = text;
  const std::string volumes = "/Volumes/";
  if (text.compare(0, volumes.size(), volumes) == 0) {
    rest = text.substr(volumes.size());
    size_t slash = rest.find('/');
    std::string name = rest.substr(0, slash);
    if (name.empty() || name == "." || name == "..") return false;
    root = DiskVolumesRoot() / name;
    // A name the tools built from a volume's UTF-16 name leads to that volume.
    std::string folder;
    // The folder of that exact name has precedence; the lookup runs only when there is none.
    if (!fs::is_directory(root) && FindVolumeByPathName(name, &folder))
      root = DiskVolumesRoot() / folder;
    if (!fs::is_directory(root)) return false;
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  fs::path result = root;
  size_t start = 0;
  // Empty parts are dropped, so leading and doubled slashes do not matter: "/a//b" gives a/b under
  // the root. Appending a part that began with a slash would replace the root.
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    // Refused even where the path would stay inside, as in "a/../b".
    if (part == "..") return false;
    if (!part.empty() && part != ".") result /= part;
    start = end + 1;
  }
  // A link on the way may lead outside the root.
  if (!InsideRoot(result, root)) return false;
  if (out) *out = result;
  return true;
}

// ---- Boots --------------------------------------------------------------------

void StartBoot(const Machine &machine, const RunOptions &options, bool keepPersistent) {
  ServiceTable();  // every family installed and its hooks registered
  RunState &s = State();
  if (!keepPersistent) {
    if (sJournal.is_open()) sJournal.close();
    sEvents.clear();
    sNextHandle = kFirstHandle;
    // Everything from the former run goes, including the clock, boot file, alarm and outcomes.
    s = RunState{};
    s.machine = machine;
    s.options = options;
    if (!ParseDateTimeText(machine.fixture.value("dateTime", ""), &s.startSeconds))
      throw std::runtime_error("machine " + machine.dir.string() + ": bad \"dateTime\"");
    sWallStart = std::chrono::steady_clock::now();
    // The out folder must be settled before the next steps, as ToolVolumeRoot and DiskVolumesRoot
    // are built from it. The journal is opened after the wipe, which would otherwise delete it.
    if (s.options.outDir.empty()) s.options.outDir = "tesk-out";
    PrepareOutDir(s.options.outDir);
    sJournal.open(s.options.outDir / "journal.jsonl", std::ios::trunc);
    SetUpVolumes(machine, s.options);
  } else {
    ++s.boot;
  }
  // A boot that ended by an exception inside nested pumps never unwound its count.
  s.pumpDepth = 0;
  Json boot = {{"machine", machine.name}};
  if (!s.nextBootFile.empty()) boot["bootFile"] = s.nextBootFile;
  JournalEvent("boot", boot);
  // A one-time boot file serves this boot only. It is cleared after the journal has named it; a
  // persistent one stays for later boots.
  if (!s.nextBootPersistent) s.nextBootFile.clear();
  for (ResetHook hook : ResetHooks()) hook(keepPersistent);
}

// Runs the tool once. BootEnded is the normal way out for calls that do not return; any other
// exception passes through without the clean-up below.
BootOutcome RunBoot(const std::function<i32()> &entry) {
  BootOutcome outcome;
  outcome.boot = State().boot;
  try {
    outcome.status = entry();
    outcome.kind = "returned";
  } catch (const BootEnded &ended) {
    outcome.kind = ended.reason;
    outcome.status = ended.code;
  }
  // A shutdown counts as another boot only with an alarm set. Whether that boot would reach the
  // tool is settled here, before the hooks run.
  bool bootsAgain =
      outcome.kind == "restart" || (outcome.kind == "shutdown" && State().wakeupArmed);
  outcome.leftTool = bootsAgain && !NextBootStartsTool();
  State().pumpDepth = 0;
  // The hooks run before the tool's memory is released, and the "boot-end" event follows both, so
  // whatever the hooks journal comes before it.
  for (BootEndHook hook : BootEndHooks()) hook();
  ReleaseToolMemory();
  FlushConsole();
  outcome.endSeconds = State().virtualSeconds;
  Json end = {{"outcome", outcome.kind}, {"status", outcome.status}};
  if (outcome.leftTool) end["leftTool"] = true;
  JournalEvent("boot-end", end);
  const fs::path &out = State().options.outDir;
  WriteScreen(out / "screen.txt");
  // The next boot overwrites screen.txt, so a run of several boots also keeps a numbered copy of
  // each.
  if (State().options.boots > 1)
    WriteScreen(out / ("screen-" + std::to_string(outcome.boot) + ".txt"));
  State().outcomes.push_back(outcome);
  return outcome;
}

// Boots the machine until the boot count is reached, the tool is left, or a boot ends in neither a
// restart nor a shutdown with an alarm. A count of 0 or less means one boot.
std::vector<BootOutcome> RunMachine(const Machine &machine, const RunOptions &options,
                                    const std::function<i32(int boot)> &startTool) {
  int boots = options.boots > 0 ? options.boots : 1;
  for (int boot = 1;; ++boot) {
    // Only the first boot is fresh; later ones keep the volumes, clock and journal.
    StartBoot(machine, options, boot > 1);
    BootOutcome outcome = RunBoot([&] { return startTool(boot); });
    if (boot >= boots || outcome.leftTool) break;
    if (outcome.kind == "restart") continue;
    if (outcome.kind != "shutdown" || !State().wakeupArmed) break;
    // Powered off with an alarm: the machine wakes at the alarm time.
    RunState &s = State();
    // The alarm is used up; left armed, it would wake the machine again after the next shutdown.
    s.wakeupArmed = false;
    u64 now = HostSeconds();
    // An alarm that is already due wakes the machine at once, with the clock unmoved.
    if (s.wakeupSeconds > now) {
      // The clock counts from the run's start, so the alarm is converted to that base: 60 seconds
      // after startSeconds gives 60,000. The alarm is later than now, so the subtraction cannot
      // wrap.
      u64 millis = (s.wakeupSeconds - s.startSeconds) * 1000;
      u64 until = s.options.untilSeconds > 0 ? u64(s.options.untilSeconds * 1000.0 + 0.5) : 0;
      if (until && millis > until) {
        JournalEvent("wakeup-past-until", {{"seconds", double(millis) / 1000.0}});
        break;
      }
      // In real time the clock follows the wall clock, so it is not moved ahead and the next boot
      // starts without waiting for the alarm.
      if (!s.options.realTime) {
        s.virtualMillis = millis;
        s.virtualSeconds = double(millis) / 1000.0;
      }
    }
    JournalEvent("wake", Json::object());
  }
  return State().outcomes;
}

}  // namespace emu
