// The host service table as the tool code sees it.
#pragma once

#include "TeskServices.h"

#define TOOL_EXPORT __attribute__((visibility("default")))

// Set by the host before it calls main.
extern "C" HostServiceTable *gCoreFunction;

// Compiler-emitted helpers; the module defines them, hosted builds take the C library's.
extern "C" void *memcpy(void *dst, const void *src, size_t n) noexcept;
extern "C" void *memset(void *dst, int value, size_t n) noexcept;
