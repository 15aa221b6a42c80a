// Checks a diagnostics profile the way an outside reader sees it: Python's
// plistlib reads the text (tests/common/propertylists/profile_check.py) and
// compares it with the expected value, key order and value types included.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// Succeeds when plistlib reads profileText (the text as sent, without a final
// NUL) as exactly `expected`: an ordered JSON object of strings, arrays and
// objects. The failure message lists every difference.
::testing::AssertionResult ProfileReadsAs(const std::string &profileText,
                                          const nlohmann::ordered_json &expected);

}  // namespace testing_support
