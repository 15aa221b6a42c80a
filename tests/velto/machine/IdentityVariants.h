// Every identity variant rule of the model tables, for tests that walk them all.
#pragma once

#include "ModelTables.h"

inline const IdentityVariant *const kAllIdentityVariants[] = {
    &kZv6eNameVariant,
    &kZv3eNameVariant,
    &kP62NameVariant,
    &kP71eNameVariant,
    &kP73eNameVariant,
    &kP73eSecondNameVariant,
    &kP64NameVariant,
    &kSpeedVariant,
    &kW14cVariant,
    &kW27Variant,
    &kW38Variant,
    &kBluetoothVariant,
    &kServerVariant,
    &kSharedServerVariant,
    &kLogicBoardCodeVariant,
    &kSpeed200Variant,
    &kSharedSpeedVariant,
    &kConfigCodeVariant,
    &kConfigOrSpeedVariant,
    &kSecondConfigCodeVariant,
    &kServerOnlyVariant,
};
