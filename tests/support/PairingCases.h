// The start-report pairing checker (tests/velto/diagnostics/pairing_check.py)
// over several runs at once: each run's data log and journal are kept under
// its name, then one call reads them all.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

class PairingCases {
 public:
  PairingCases();
  ~PairingCases();
  PairingCases(const PairingCases &) = delete;
  PairingCases &operator=(const PairingCases &) = delete;

  // Keeps the data log (an empty one when the run wrote none) and the journal
  // of the run just made; dropped: the TEST_SEQ of the starts it closed
  // without a line.
  void Add(const std::string &name, const std::filesystem::path &log,
           const std::vector<std::string> &dropped);

  // Succeeds when the checker finds nothing in any case kept.
  ::testing::AssertionResult AllPairUp() const;

 private:
  std::filesystem::path folder_;
  nlohmann::json cases_ = nlohmann::json::array();
};

// The TEST_SEQ of the log's start reports of this package and test key, in
// order: the starts a run closes without a line, where a rule drops them all.
std::vector<std::string> StartSequences(const std::filesystem::path &log,
                                        const std::string &package, const std::string &testKey);

}  // namespace testing_support
