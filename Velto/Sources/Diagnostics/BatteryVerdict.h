// The deep battery tests (the host's Ra-table and QMAX tests, each run at
// most once per tool run) and the battery verdict: one result code from 0
// to 30 with its texts, the first of a run sent as the "Battery Test" line.
#pragma once

#include "ToolState.h"

// 1 when the Ra-table test reported a failure (through ShowResult).
u8 CheckRaCharge(i32 negativeCode, i32 positiveCode, Device device);
// 1 when the QMAX test reported a failure (through ShowResult).
u8 CheckQMax(i32 code, Device device);
void DoRATable_Test(Device device);
void DoQMAX_Test(Device device);

// 1 on the machines that have the QMAX test (they run battery test 101 too).
u8 IsQMaxEligible();

// The terms a verdict decides on, taken once from the property tables.
struct BatteryTerms {
  i32 fcc;      // full-charge capacity in hundredths of a percent; -1 missing, -2 ratio failure
  u8 full;      // full charge plus reserve within about 120 % of design
  u8 selfGood;  // the battery's own health report
  i32 design;   // design cycle count, -1 missing
  i32 cycles;   // cycle count, -1 missing
};

// Reads the properties again and decides the verdict.
void GetBatteryFailures(Device device);
// The decision itself, over terms; device goes to the deep tests.
void DecideBatteryFailures(const BatteryTerms *terms, Device device);
// Records code (when not 0) and sends the run's first verdict.
void ShowResult(i32 code);
// The status word and description of batteryResultCode; 1 for a problem.
u8 GetBatteryResultString(char *status, char *description);
bool IsConsumedResult();
