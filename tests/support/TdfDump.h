// A text dump of the parsed test definitions, for golden comparisons.
#pragma once

#include <string>
#include <vector>

#include "TdfRecords.h"

namespace testing_support {

// Every package of both arrays (SA first), every test of each and, once
// tests are attached, every device record, one line each, then the records
// of the whole file and the attached totals; fields left at zero are not
// shown. A test line ends with its package index and device record indexes
// ("package=2 devices=[0,1]"); a record line reads
// "device 0 Memory#1 module=Memory tests=[0,1] label=..." with the device's
// fixture id and the package key its test module was found for.
std::string DumpTdf(const TdfGlobals &globals);
// One test's line, without its indent.
std::string DumpTest(const TdfTest &test);

// What attaching made, for tables written by hand: every SA package that
// holds tests or device records ("SA[1] Memory tests=3 devices=2
// validTests=6"), under it each test as "test 0 number=49 package=1
// devices=[0,1]" and each device record as DumpTdf writes it, then the totals.
std::string DumpAttachment(const TdfGlobals &globals);

// Every attached (package, test number, device) of the SA packages, from the
// device records' test lists, as "Memory 49 Memory#1", sorted.
std::vector<std::string> AttachedTriples(const TdfGlobals &globals);

}  // namespace testing_support
