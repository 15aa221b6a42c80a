// A text dump of the parsed test definitions, for golden comparisons.
#pragma once

#include <string>

#include "TdfRecords.h"

namespace testing_support {

// Every package of both arrays (SA first) and every test of each, one line
// a package and a line a test; fields left at zero are not shown.
std::string DumpTdf(const TdfGlobals &globals);
// One test's line, without its indent.
std::string DumpTest(const TdfTest &test);

}  // namespace testing_support
