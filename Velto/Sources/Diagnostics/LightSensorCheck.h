// The ambient-light check: a light sensor that reads the same fixed value
// for three seconds is stuck. Built into both tools; only Velto's sensor
// driver calls it.
#pragma once

#include "ToolState.h"

// Samples the ambient-light record's "reading" every 100 ms for up to three
// seconds of host time. Returns 1 when every sample read the stuck value,
// after giving the record testStatus 2 and that value as failedValueText;
// 0 without a light record, or once a sample changes, is empty or does not
// read.
i32 CheckALSLSensor();
