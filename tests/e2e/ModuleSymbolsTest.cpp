// The Velto module links nothing and exports exactly its three entry symbols.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "ToolTestSupport.h"

namespace {

// What a command prints; its exit code is not looked at.
std::string RunCommand(const std::string &command) {
  int ignored = 0;
  return testing_support::RunCommand(command, &ignored);
}

const std::string kModule = std::string(VEK_BUNDLE_DIR) + "/Velto.dmod/Contents/Velto.so";

TEST(VeltoModule, ExportsOnlyItsEntrySymbols) {
  std::istringstream lines(RunCommand("nm -D --defined-only '" + kModule + "'"));
  std::set<std::string> exported;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, kind, name;
    fields >> address >> kind >> name;
    if (!name.empty()) exported.insert(name);
  }
  EXPECT_EQ(exported, (std::set<std::string>{"gCMInfo", "gCoreFunction", "main"}));
}

TEST(VeltoModule, HasNoUndefinedSymbols) {
#ifdef VEK_SANITIZE
  GTEST_SKIP() << "the sanitizer build takes its runtime from the host process";
#else
  EXPECT_EQ(RunCommand("nm -D --undefined-only '" + kModule + "'"), "");
#endif
}

}  // namespace
