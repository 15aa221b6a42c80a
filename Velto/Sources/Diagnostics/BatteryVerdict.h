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

// Reads the properties again and decides the verdict.
void GetBatteryFailures(Device device);
// Records code (when not 0) and sends the run's first verdict.
void ShowResult(i32 code);
// The status word and description of batteryResultCode; 1 for a problem.
u8 GetBatteryResultString(char *status, char *description);
bool IsConsumedResult();
