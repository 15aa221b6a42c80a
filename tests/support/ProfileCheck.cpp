/*
 * Writes a profile text and its expected JSON into a new folder, runs the Python script on the two
 * paths and turns its exit status into a gtest result. The folder is removed only after success,
 * so a failed comparison leaves both inputs to look at.
 */
#include "ProfileCheck.h"

#include <filesystem>
#include <fstream>

#include "ToolTestSupport.h"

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
  const std::filesystem::path folder = MakeTempDir("profile-check");
  WriteFile(folder / "profile.plist", profileText);
  WriteFile(folder / "expected.json", expected.dump(1));

  std::string command = "python3 '" + kScript + "' '" + (folder / "profile.plist").string() +
                        "' '" + (folder / "expected.json").string() + "' 2>&1";
  // Starts non-zero, so a run that stores no status counts as a failure, not as a match.
  int status = -1;
  std::string output = RunCommand(command, &status);
  if (status != 0)
    return ::testing::AssertionFailure()
           << "plistlib does not read the profile as expected (kept in " << folder.string()
           << "):\n"
           << output;
  std::filesystem::remove_all(folder);
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
