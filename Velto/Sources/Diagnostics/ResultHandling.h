// Result handling: one host test run becomes a start report or a verdict,
// and the verdict marks the profile record of the tested component. The
// statuses left in the records are what the module drivers, the
// configuration rows and the sensor window read later.
#pragma once

#include "TdfRecords.h"
#include "ToolState.h"

// Reports one host test run on device (the deviceIndex-th of package).
// result: the runner's recorded failure code; null asks for the start report.
// Otherwise the verdict is judged from testResultCode (the merged code of the
// run): a few codes of the keyboard, sensor and battery packages become
// warnings with a message of their own and mark nothing; any other verdict
// marks the tested component, stores a non-zero code in *result and is sent
// as Passed or Failed ("Motor" and "Thunderbolt" after a slave version
// mismatch: Passed or Warning, with a message). labelText receives the code
// text "i:<hex>". source: the word of the test module ("Tesk").
void HandleResults(i32 packageId, i32 deviceIndex, TdfDevice *device, TdfTest *test,
                   TdfPackage *package, u32 *result, const char *source);

// Marks the profile record of package packageId whose node is node with the
// verdict of testResultCode (0 passed): a failure sets its testStatus (and,
// for fans and sensors, the failure code and the value at failure); a pass
// turns an untested record to 0, except a memory module's. A failed memory
// module is also listed in failingDimmNames while there is room. Packages
// without records, and nodes no record owns, change nothing.
void MarkFailedModules(i32 packageId, Device node);

// 1 on a portable without battery when a battery-sensitive sensor has a
// testStatus other than 0; else 0.
u8 MissingBatterySensorFailures();
