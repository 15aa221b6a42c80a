// The host debug console. Every line is journaled as a "console" event; with
// TESK_ECHO set in the environment the lines also go to stderr.
#include <cstdio>
#include <cstdlib>

#include "Emulator.h"

namespace emu {
namespace {

std::string sPendingLine;  // text printed since the last newline

i32 SetDebugLevel(u32 level) {
  State().debugLevel = level;
  JournalEvent("debug-level", {{"level", level}});
  return 0;
}

i32 DebugPrint(const char *format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  char small[512];
  i32 length = FormatList(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (u64(length) < sizeof small) {
    text = small;
  } else {
    text.resize(u64(length) + 1);
    FormatList(text.data(), text.size(), format, again);
    text.resize(u64(length));
  }
  va_end(again);
  for (char c : text) {
    if (c == '\n') {
      ConsoleLine(sPendingLine);
      sPendingLine.clear();
    } else {
      sPendingLine += c;
    }
  }
  return 0;
}

void ResetDebug(bool) { sPendingLine.clear(); }

}  // namespace

void ConsoleLine(const std::string &line) {
  JournalEvent("console", {{"text", line}});
  if (std::getenv("TESK_ECHO")) std::fprintf(stderr, "%s\n", line.c_str());
}

void FlushConsole() {
  if (sPendingLine.empty()) return;
  ConsoleLine(sPendingLine);
  sPendingLine.clear();
}

void InstallDebugServices(HostServiceTable &t) {
  t.SetDebugLevel = SetDebugLevel;
  t.DebugPrint = DebugPrint;
  RegisterResetHook(ResetDebug);
}

}  // namespace emu
