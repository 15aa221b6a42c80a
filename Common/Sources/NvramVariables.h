// Firmware (NVRAM) variables in the tools' own vendor namespace.
#pragma once

#include "ToolState.h"

// Non-volatile, boot-service and runtime access.
constexpr u32 kToolVariableAttributes = 7;
// The tools' own namespace, BCDE375E-0999-4EE4-8691-B573FD1FFCB0.
constexpr Guid kToolVariableGuid = {
    0xBCDE375E, 0x0999, 0x4EE4, {0x86, 0x91, 0xB5, 0x73, 0xFD, 0x1F, 0xFC, 0xB0}};

// Stores size bytes of data under name (a text counts its NUL); size 0
// deletes the variable. Returns the host status; a failure is printed.
i32 SetTeskNVRAMVariable(const char *name, u32 size, const void *data);

// Reads name into data; *size gives the room and receives the length read.
// With verbose set, a success is printed with the value as text. Returns the
// host status; a failure is printed.
i32 GetTeskNVRAMVariable(const char *name, u32 *size, void *data, u8 verbose);
