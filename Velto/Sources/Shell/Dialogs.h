// The modal dialog: a centred window with a message, an optional long text
// and one to three buttons chosen by the dialog type. The caller pumps host
// events until a button or the Return key answers, or a time-out expires.
// One dialog at a time: dialogAnswer is -1 only while one waits.
#pragma once

#include "ToolState.h"

// dialogAnswer while a dialog waits for its answer.
constexpr i32 kDialogWaiting = -1;

// Shows the dialog without a time-out; returns the answer (1 to 3), 0 if none.
i32 CreateDialogWindow(u16 type, const char *message, const char *title, const char *button1,
                       const char *button2, const char *button3);
// 0 when answered (*answer written), 1 when the time-out of `seconds` (0:
// none) expired first or the dialog could not be shown (*answer untouched).
i32 CreateTimeOutDialogWindow(u16 type, const char *message, const char *title, const char *button1,
                              const char *button2, const char *button3, u32 seconds, i32 *answer);
// A click on one of dialogButtons while a dialog waits answers with its
// number; any other control does nothing.
void HandleDialogButtonPushed(Control button);
// Closes the waiting dialog's window and gives it the answer (1 to 3); the
// Return key answers 1 this way. Nothing happens when no dialog waits.
void AnswerDialog(i32 answer);
