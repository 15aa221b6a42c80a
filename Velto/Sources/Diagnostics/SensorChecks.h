// The sensor and fan existence check: the machine's sensor and fan records
// against the expected configuration of its board. The check marks every
// machine record it accounts for, files the missing and unexpected ones and
// writes a DATA line for each missing or unexpected sensor.
#pragma once

#include "SensorCheckTypes.h"
#include "ToolState.h"

// The machine's sensor (fan) records in use: the count, at most the room.
inline u32 SensorsInUse() { return g->sensorCount < kMaxSensors ? g->sensorCount : kMaxSensors; }
inline u32 FansInUse() { return g->fanCount < kMaxFans ? g->fanCount : kMaxFans; }

// ---- Matching (also built into Pexa, where nothing calls it)
// Accounts every machine sensor whose key has 'Z' second.
void MarkIgnoreSensors(i32 *accounted);
// Matches each of the n items with the first machine sensor of its key.
void FindSensorPropMatches(u32 n, ExpectedItem *items, i32 *accounted);
// Matches each of the n items with the first machine fan of its location.
void FindFanPropMatches(u32 n, ExpectedItem *items, i32 *matched);
// Matches items and adds the number matched to *accounted; returns 0.
i32 SetSkipSensors(ExpectedItem *items, u32 n, i32 *accounted);

// ---- The checks (Velto)
// 1 the machine's sensors match, 0 mismatch, -3 no override version, -4 no
// configuration for the board.
i32 DoSensorExistenceCheck();
// 1 match, 0 mismatch, -4 no configuration for the board.
i32 DoFanExistenceCheck();
// Reports the unfound items of the n and returns their number.
i32 FindMissingSensors(u32 n, ExpectedItem *items);

// ---- Optional entries
// Scratch list of the drive-type conditions.
extern ExpectedItem sSensorList[kSkipSensorListSize];
// Sets entry index of sSensorList to hwListId, not found.
void InitSkipSensors(u32 index, i32 hwListId);
// Appends, matches and reports the n items when the condition holds.
void CheckForSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted, ExpectedItem *items,
                     u32 n, i32 classId, i32 propertyId, i32 valueId);
// Each pair: a sensor's list index and the value index of its condition.
void CheckForSensorList(ModelCheckConfig *config, i32 *unfound, i32 *accounted, const u32 *pairs,
                        u32 n, i32 classId, i32 propertyId);
// CheckForSensors on the items when a hard drive's medium type starts with
// driveType ("HDD", "SSD").
void Checkfor_HasDriveType(ExpectedItem *items, u32 n, ModelCheckConfig *config, i32 *unfound,
                           i32 *accounted, const char *driveType);

// ---- The hooks of the configurations
i32 wq4_SkipSensors(i32 *accounted);
i32 wq7_SkipSensors(i32 *accounted);
i32 wq91g_SkipSensors(i32 *accounted);
i32 wq33_SkipSensors(i32 *accounted);
i32 Zv3_SkipSensors(i32 *accounted);
i32 TCXr_SkipSensors(i32 *accounted);
i32 P80T_SkipSensors(i32 *accounted);
i32 wq8_SkipSensors(i32 *accounted);
i32 Zv5_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 Zv9_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 P18_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 P19_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 wq8_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 wq66_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 Q22_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);
i32 Q47_CheckForOptionalSensors(ModelCheckConfig *config, i32 *unfound, i32 *accounted);

// ---- The per-model tables (SensorConfigurations.cpp)
// Build the sensor (fan) table afresh in g->sensorConfigs (g->fanConfigs),
// with its run-time adjustments and hooks; the last record is empty.
ModelCheckConfig *BuildSensorConfigurations();
ModelCheckConfig *BuildFanConfigurations();
