/*
 * Turns the hand-written key table into one expected key per list index, reading rows of the form
 * first-last | items. Miscounted rows and indexes left without an item become failures of the
 * calling test.
 */
#include "HwListKeyTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ToolState.h"

namespace testing_support {

std::vector<ExpectedKey> LoadKeyTable() {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/velto/machine/HwListKeys.txt");
  std::vector<ExpectedKey> keys(kHwListEntryCount);
  std::vector<bool> seen(kHwListEntryCount, false);
  std::regex row(R"re(^(\d+)-(\d+) \| (.*)$)re");
  std::regex item(R"re(\("([^"]*)"\)|"([^"]*)"|\(empty\))re");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.empty() || line[0] == '#' || !std::regex_match(line, m, row)) continue;
    u32 index = u32(std::stoul(m[1]));
    u32 last = u32(std::stoul(m[2]));
    std::string rest = m[3];
    // The row 4-6 | "a", ("b"), (empty) fills 4 to 6 and leaves index at 7, which is last + 1. An
    // (empty) item sets no key but still counts as seen.
    for (std::sregex_iterator it(rest.begin(), rest.end(), item), end; it != end; ++it, ++index) {
      EXPECT_LE(index, last) << line;
      ExpectedKey &k = keys.at(index);
      if ((*it)[1].matched)
        k = {(*it)[1], true};
      else if ((*it)[2].matched)
        k = {(*it)[2], false};
      seen[index] = true;
    }
    EXPECT_EQ(index, last + 1) << line;
  }
  for (u32 i = 0; i < kHwListEntryCount; ++i) EXPECT_TRUE(seen[i]) << "index " << i;
  return keys;
}

}  // namespace testing_support
