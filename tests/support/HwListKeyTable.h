// The hardware-description list's key table as written by hand in
// tests/velto/machine/HwListKeys.txt: the key of every index.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// "" for an entry that stays empty; board-only keys (written only by some
// boards' blocks) marked.
struct ExpectedKey {
  std::string key;
  bool boardOnly = false;
};

// One key per index of the list; a malformed row or an index the file
// leaves out fails the calling test.
std::vector<ExpectedKey> LoadKeyTable();

}  // namespace testing_support
