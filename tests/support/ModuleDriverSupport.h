// Helpers for tests that run Velto's module drivers in-process: a booted
// machine with a fresh state, the GUI and the tool's globals, the test
// definitions attached to its devices, and the data log read back.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Emulator.h"
#include "ToolState.h"

namespace testing_support {

// Copies text into field, cut to its room.
template <size_t N>
void Set(char (&field)[N], const std::string &text) {
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

// A control's place in its parent and its size.
struct Rect {
  i32 x, y, width, height;
  bool operator==(const Rect &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Rect &r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

// ---- The machine and the state ---------------------------------------------------
// Boots the machine (see BootTestMachine) into a fresh state record; the
// previous one is freed first.
void BootFreshState(const emu::Json &machineFixture, bool withBundle = true);
// Gives g this model (left alone when null) and board identifier.
void SetMachineIds(const char *model, const char *board);
// Puts the scanner layout and the parser's flags back.
void ResetParserFlags();
// Frees the test-log text and the service-plan names the host allocated
// for the state.
void FreeHostAllocations();
// Undoes what a driver test set: the parser's flags and globals, the data
// log's name, the tool's blocks of this boot and g; gCoreFunction points at
// the emulator again.
void DropModuleDriverState();

// Boots a minimal machine of this model (null: the fixture's) and board with
// these devices, scripted host tests and absent test modules (an empty list:
// none) into a fresh state, the previous test's state dropped first; with
// the message handler and the GUI of OpenDriverGui.
void BootDriverMachine(const char *model, const char *board, const emu::Json &devices,
                       const emu::Json &tests, const emu::Json &absent);

// The properties of the first device of this class in machines/<machine>'s
// own device list; a test failure and an empty object when there is none.
emu::Json FixtureProperties(const char *machine, const char *className);
// properties with the changes made: a property name to its new value, null
// removing it.
emu::Json WithChanges(emu::Json properties, const emu::Json &changes);
// The portable fixture's battery and adapter devices, each with its changes.
emu::Json PortableBatteryAndAdapter(const emu::Json &batteryChanges,
                                    const emu::Json &adapterChanges);

// ---- The shell around the drivers --------------------------------------------------
// Installs the message handler, with message texts trimmed.
void InstallMessageHandler();
// Opens the GUI on a 1280 by 800 screen and sets the tool's globals, a status
// text, 81 by 84 icons in a 1200-pixel area and the panel at 100.
void OpenDriverGui();
// Fresh parsing globals and package table, and the machine's devices
// probed into g->deviceList.
void ProbeForDefinitions();
// Parses definitions, kept in *text (which must outlive them), and attaches
// them to the probed devices.
void AttachDefinitions(const char *definitions, std::string *text);

// ---- Records -------------------------------------------------------------------------
// A sensor record as the first look leaves it: description attached, filed.
SensorRecord *AddSensor(const std::string &key);
// A fan record with its description attached.
FanRecord *AddFan(const std::string &location);

// ---- Scripts and lines -----------------------------------------------------------------
// Test scripts that fail the tests named "<package> <number>".
emu::Json FailingScripts(const std::vector<std::string> &tests);
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string> &more);
std::vector<std::string> Without(std::vector<std::string> lines, const std::string &left);

// ---- The data log ------------------------------------------------------------------------
// Makes the "VeltoLogs" folder and names the data log logName in it.
void NameDataLog(const char *logName);
// The host file of the data log; a test failure when the name does not resolve.
std::filesystem::path DataLogFile(const char *logName);
// The data log's lines, and each line's tab-separated columns.
std::vector<std::string> DataLogLines(const char *logName);
std::vector<std::vector<std::string>> DataLogRows(const char *logName);
// The log's DATA lines, and the capture buffer's lines, each without the
// trailing tabs of its empty columns.
std::vector<std::string> UnpaddedDataLines(const char *logName);
std::vector<std::string> UnpaddedCapturedLines();
// A DATA line that starts a test.
u8 IsStartLine(const std::vector<std::string> &c);
// A start line as "start <test key>"; a RESULT line as "<verdict>
// <c[nameColumn]> <code>", then " | <message>" and " | <detail>" when it has
// them.
std::string CompactReportLine(const std::vector<std::string> &c, size_t nameColumn);

// ---- The screen -------------------------------------------------------------------------
// That the cursor x, y still stands where a driver that did not apply found
// it, at (40, 102): the next picture is placed there.
void ExpectCursorUnmoved(i32 x, i32 y);
// A control's text; "<none>" when there is no such control.
std::string TextOf(Control control);
// The module picture's file name without its folders and ".bmp"; "" for none.
std::string PictureOf(i32 id);

}  // namespace testing_support
