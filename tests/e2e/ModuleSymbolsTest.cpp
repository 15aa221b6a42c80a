// The Velto module links nothing and exports exactly its three entry symbols.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string RunCommand(const std::string &command) {
  std::string output;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
  pclose(pipe);
  return output;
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
