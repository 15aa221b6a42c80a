#include "DefaultButton.h"

namespace {

constexpr i32 kRingMargin = 3;  // ring edge to button edge, left and top
constexpr i32 kRingExtra = 7;   // ring size over button size

}  // namespace

void CreateDefaultButton(Control parent, Control *ring, Control *button, i32 x, i32 y, i32 width,
                         i32 height, Font font, const char *text) {
  if (*ring && *button) {
    if (text) gCoreFunction->SetControlText(*button, text);
    gCoreFunction->ShowControl(*ring);
    gCoreFunction->ShowControl(*button);
    return;
  }
  *ring = gCoreFunction->CreateControl(parent, kControlButton, 0, x - kRingMargin, y - kRingMargin,
                                       width + kRingExtra, height + kRingExtra, font, "");
#if TOOL_VELTO
  *button = gCoreFunction->CreateControl(*ring, kControlButton, 0, kRingMargin, kRingMargin, width,
                                         height, font, text);
#else
  *button =
      gCoreFunction->CreateControl(parent, kControlButton, 0, x, y, width, height, font, text);
#endif
}

void MoveRingButton(Control ring, Control button, i32 x, i32 y) {
  gCoreFunction->MoveControl(ring, x - kRingMargin, y - kRingMargin);
#if !TOOL_VELTO
  // Velto's button is a child of its ring and follows it.
  gCoreFunction->MoveControl(button, x, y);
#endif
}
