// Velto's state record. One record of exactly kVeltoStateSize bytes, allocated
// and zeroed by main; every subsystem reaches it through g.
#pragma once

#include "HostServices.h"
#include "ModulePictures.h"

#define TOOL_VELTO 1

constexpr u64 kVeltoStateSize = 38405080;

struct VeltoStateFields {
#include "CommonToolStateFields.h"

  // ---- Velto shell
  u8 runDone;
  char modulePictureTemplates[kModulePictureTemplateCount][256];
  char moduleNames[kModulePictureCount][128];

  // ---- Configuration display
  ModulePictureRecord modulePictures[kModulePictureCount];
  Control shutdownPictureButton;
  Control shutdownPictureButtonPressed;
  Control restartPictureButton;
  Control restartPictureButtonPressed;
  Control adapterLines;
};

// The record keeps its fixed size whatever fields exist so far.
struct VeltoState : VeltoStateFields {
  u8 reserved[kVeltoStateSize - sizeof(VeltoStateFields)];
};
static_assert(sizeof(VeltoState) == kVeltoStateSize);

typedef VeltoState ToolState;

extern ToolState *g;
