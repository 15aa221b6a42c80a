// The fan and sensor module drivers: each reports its existence check as a
// tool-made check, runs its host package and joins both, and for sensors
// the ambient-light check, into its picture, verdict texts and aggregate
// line. The sensor driver also sizes the sensor window's name column.
#pragma once

#include "ToolState.h"

// The fan driver: "Fan Tests" with its "Fan Config Check" and the motor
// package; the picture follows the aggregate line's status.
void DoFanMotorTests(i32 *x, i32 *y);

// The sensor driver: "Sensor Test" with its "Sensor Config Check", the
// sensor package and, on the models that have one checked, the light check.
// Its module code, "f:000000" to start with, takes three digits: the package
// at index 3, the light check at 5, the existence check at 7.
void DoSensorTests(i32 *x, i32 *y);

// widestSensorName: 9 pixels for each character of the longest place part
// of an accounted sensor's description, over the five kind lists; 0 when
// no accounted sensor has a description.
void FindSensorNameLengths();
