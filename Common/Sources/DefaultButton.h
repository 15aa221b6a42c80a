// The default button: a button drawn inside a slightly larger, empty "ring"
// button that shows 3 pixels on its left and top and 4 on its right and bottom.
#pragma once

#include "ToolState.h"

// Creates the ring and the button at (x, y) in parent, or, when both handles
// already hold controls, sets the button's text (when given) and shows both.
// In Velto the button is a child of its ring; in Pexa a child of parent.
void CreateDefaultButton(Control parent, Control *ring, Control *button, i32 x, i32 y, i32 width,
                         i32 height, Font font, const char *text);

// Moves the default button to (x, y).
void MoveRingButton(Control ring, Control button, i32 x, i32 y);
