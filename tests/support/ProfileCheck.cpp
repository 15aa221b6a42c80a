#include "ProfileCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace testing_support {

namespace {

const std::string kScript =
    std::string(VEK_SOURCE_DIR) + "/tests/common/propertylists/profile_check.py";

void WriteFile(const std::filesystem::path &file, const std::string &text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

}  // namespace

::testing::AssertionResult ProfileReadsAs(const std::string &profileText,
                                          const nlohmann::ordered_json &expected) {
  static int sCalls = 0;
  std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) /
      ("profile-check-" + std::to_string(getpid()) + "-" + std::to_string(++sCalls));
  std::filesystem::create_directories(folder);
  WriteFile(folder / "profile.plist", profileText);
  WriteFile(folder / "expected.json", expected.dump(1));

  std::string command = "python3 '" + kScript + "' '" + (folder / "profile.plist").string() +
                        "' '" + (folder / "expected.json").string() + "' 2>&1";
  std::string output;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return ::testing::AssertionFailure() << "cannot run " << command;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  int status = pclose(pipe);
  if (status != 0)
    return ::testing::AssertionFailure()
           << "plistlib does not read the profile as expected (kept in " << folder.string()
           << "):\n"
           << output;
  std::filesystem::remove_all(folder);
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
