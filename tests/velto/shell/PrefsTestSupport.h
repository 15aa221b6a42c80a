// Shared pieces of the preferences tests: the fixture lists, lists made from
// a dictionary body, files on the booted machine's volumes, and the DATA
// lines the run captured.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Preferences.h"
#include "PropertyList.h"
#include "ShellTestSupport.h"

namespace prefs_test {

// The caller's place of the notes on a 1280 x 800 screen.
constexpr i32 kNoteX = 1280 - 200;
constexpr i32 kNoteY = 800 - 88;

inline std::string ReadWhole(const emu::fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWhole(const emu::fs::path &path, const std::string &text) {
  emu::fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A list of tests/velto/shell/data/prefs.
inline std::string FixtureList(const char *name) {
  return ReadWhole(emu::fs::path(VEK_SOURCE_DIR) / "tests/velto/shell/data/prefs" / name);
}

// A list with our prologue around a dictionary body.
inline std::string List(const std::string &body) {
  return std::string(kPlistPrologueB) + "\n<dict>\n" + body + "</dict>\n</plist>\n";
}

inline emu::fs::path ToolFile(const char *name = kPrefsFileName) {
  return emu::ToolVolumeRoot() / name;
}

// The captured DATA lines whose text begins with prefix.
inline std::vector<std::string> CapturedLines(const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(g->capturedLogText);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) lines.push_back(line + "\n");
  return lines;
}

inline std::string Tabs(int count) { return std::string(size_t(count), '\t'); }

}  // namespace prefs_test
