// The package runner: every host test Velto starts goes through here. It
// finds the package's test module, fills testRequest, sends the start
// report, runs the test, merges the codes the run left behind into
// testResultCode, runs a failed test again where the package calls for it
// and hands the outcome to HandleResults. The context block the request
// names lives in the runner's frame and is valid only while the call runs.
#pragma once

#include "MessageHandler.h"
#include "TdfRecords.h"
#include "ToolState.h"

// Returns of the runners besides a failure code.
constexpr i32 kRunNoDevices = -1;      // the package has no devices (or, for one test, no module)
constexpr i32 kRunNoTestModule = -2;   // the host has no test module for the package
constexpr i32 kRunDriveTestHung = -4;  // a hung drive test was cut short
// leaveOut value that leaves no test out.
constexpr i32 kLeaveNoTestOut = -1;
// sensorPowerIssue: a sensor test saw an adapter with the old connector, or
// a battery too low to test.
constexpr u32 kPowerIssueOldConnector = 1;
constexpr u32 kPowerIssueLowBattery = 2;

// Runs every test of the package (an id of the package table) on each of
// its devices, except the test numbered leaveOut (kLeaveNoTestOut: none).
// Returns the recorded failure code (0 when nothing failed), kRunNoDevices
// after a "No devices found" line, kRunNoTestModule (debug line only), or
// kRunDriveTestHung. hostTestActive and the context are clear on return.
i32 DoRunTestsInThisPackage(i32 packageId, i32 leaveOut);

// Runs the test numbered testNumber of the package on device (0: on every
// device of the package). Returns the recorded failure code, 0, or
// kRunNoDevices after a "No devices found" line when the package has no
// devices or no test module. hostTestActive and the context are clear on
// return.
i32 DoRunThisTest(i32 packageId, i32 testNumber, Device device);

// Runs a failed test once more: a "Running Retest" Warning line, a pause
// of 3 seconds, a start report and the run. deviceIndex: the device's
// index in package. Returns the merged code of the second run; leaves
// hostTestActive and the context to the caller.
u32 DoRerunThisTest(i32 packageId, TdfPackage *package, TdfTest *test, TdfDevice *device,
                    i32 deviceIndex);

// One run of testRequest as it stands, for callers that fill the request
// themselves: sets hostTestActive, clears the message fields and codes, runs
// the test, clears verboseMode and merges the codes into testResultCode (the
// module's result code, else RunTest's status, else the error code).
// Returns the merged code; hostTestActive stays set for the caller to clear.
u32 RunTestRequest();

// The request's context and currentTestPair, always set together: the
// address of a running test's TestPair, kBatteryDataLogPair or kNoTestPair.
void SetCurrentTestPair(u64 pair);
// Both back to kNoTestPair.
void ClearCurrentTestPair();
