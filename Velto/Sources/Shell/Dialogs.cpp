// The modal dialog. Its answer never comes from this file's loop: the key and
// control handlers, which run inside the host event pump, close the window
// and write dialogAnswer, and the loop only pumps until they have.
#include "Dialogs.h"

#include "Colours.h"
#include "DialogRecords.h"

namespace {

constexpr u32 kDialogWindowFlags = 0x80000000;

// Layout, relative to the dialog window.
constexpr i32 kDialogWidth = 480;
constexpr i32 kDialogHeight = 160;
constexpr i32 kLongTextDialogHeight = 480;
constexpr i32 kButtonRowFromBottom = 32;
constexpr i32 kButtonWidth = 82;
constexpr i32 kButtonHeight = 28;
constexpr i32 kMessageX = 20;
constexpr i32 kMessageY = 10;
constexpr i32 kLongTextMessageFromBottom = 112;
constexpr i32 kMessageWidth = 450;
constexpr i32 kMessageHeight = 70;
constexpr i32 kRightFromEdge = 102;
constexpr i32 kMiddleFromEdge = 204;
constexpr i32 kLeftX = 20;
constexpr i32 kWideFromEdge = 220;
constexpr i32 kWideWidth = 102;

enum ButtonPlace : u8 { kAtRight, kAtMiddle, kAtLeft, kAtWide };

struct DialogButton {
  const char *text;
  ButtonPlace place;
};

struct DialogTypeButtons {
  u16 type;
  u8 count;
  DialogButton buttons[3];  // in answer order
};

// The plain types' buttons; a custom form (type - kDialogCustom) has its plain
// form's. Types not listed have none.
// clang-format off
constexpr DialogTypeButtons kTypeButtons[] = {
    // type                  count  buttons in answer order
    {kDialogOK,              1, {{"OK", kAtRight}}},
    {kDialogOKC,             2, {{"OK", kAtRight}, {"Cancel", kAtLeft}}},
    {kDialogPassFail,        2, {{"Pass", kAtRight}, {"Fail", kAtLeft}}},
    {kDialogRestartShutdown, 2, {{"Restart", kAtRight}, {"Shut Down", kAtWide}}},
    {kDialogYesNo,           2, {{"Yes", kAtRight}, {"No", kAtLeft}}},
    {kDialogAbortPassFail,   3, {{"Abort", kAtLeft}, {"Pass", kAtMiddle}, {"Fail", kAtRight}}},
    {kDialogAbortYesNo,      3, {{"Abort", kAtLeft}, {"Yes", kAtMiddle}, {"No", kAtRight}}},
};
// clang-format on

const char *TextOrEmpty(const char *text) { return text ? text : ""; }

bool HasText(const char *text) { return text && text[0]; }

const DialogTypeButtons *FindTypeButtons(u16 type) {
  if (type > kDialogCustom && type <= kDialogCustomAbortYesNo) type = u16(type - kDialogCustom);
  for (const DialogTypeButtons &entry : kTypeButtons)
    if (entry.type == type) return &entry;
  return nullptr;
}

// Answer number is the button's index + 1.
void AddButton(i32 index, const DialogButton &button, i32 rowY) {
  i32 x = kLeftX, width = kButtonWidth;
  if (button.place == kAtRight) x = kDialogWidth - kRightFromEdge;
  if (button.place == kAtMiddle) x = kDialogWidth - kMiddleFromEdge;
  if (button.place == kAtWide) {
    x = kDialogWidth - kWideFromEdge;
    width = kWideWidth;
  }
  g->dialogButtons[index] =
      gCoreFunction->CreateControl(g->dialogWindow, kControlButton, 0, x, rowY, width,
                                   kButtonHeight, g->fontDefault12, TextOrEmpty(button.text));
}

void AddButtons(u16 type, const char *button1, const char *button2, const char *button3, i32 rowY) {
  if (button1) {
    if (HasText(button3)) {
      AddButton(0, {button1, kAtLeft}, rowY);
      AddButton(1, {button2, kAtMiddle}, rowY);
      AddButton(2, {button3, kAtRight}, rowY);
      return;
    }
    AddButton(0, {button1, kAtRight}, rowY);
    if (HasText(button2)) AddButton(1, {button2, kAtLeft}, rowY);
    return;
  }
  const DialogTypeButtons *entry = FindTypeButtons(type);
  if (!entry) return;
  for (i32 i = 0; i < entry->count; ++i) AddButton(i, entry->buttons[i], rowY);
}

// Destroys the window (its children go with it) and forgets every handle in it.
void CloseDialogWindow() {
  if (g->dialogWindow) gCoreFunction->DestroyControl(g->dialogWindow);
  g->dialogWindow = 0;
  g->dialogTimeoutText = 0;
  for (Control &button : g->dialogButtons) button = 0;
}

Control CreateDialogFrame(i32 height, const char *title) {
  i32 x = i32(g->screenWidth / 2) - kDialogWidth / 2;
  i32 y = i32(g->screenHeight / 2) - height / 2;
  return gCoreFunction->CreateControl(0, kControlWindow, kDialogWindowFlags, x, y, kDialogWidth,
                                      height, 0, TextOrEmpty(title));
}

}  // namespace

// Shows the dialog and waits for its answer, without a time-out.
//   type     the dialog type: which buttons it has
//   message  the text above the buttons
//   title    the window's title
//   button1..button3  custom button texts, or null (see CreateTimeOutDialogWindow)
// Returns the answer (1 to 3), or 0 when the dialog could not be shown.
i32 CreateDialogWindow(u16 type, const char *message, const char *title, const char *button1,
                       const char *button2, const char *button3) {
  i32 answer = 0;
  CreateTimeOutDialogWindow(type, message, title, button1, button2, button3, 0, &answer);
  return answer;
}

// Shows the dialog centred on the screen and pumps host events until a button
// or Return answers it or the time-out expires.
//   type     the dialog type: which buttons it has, when button1 is null
//   message  the text above the buttons
//   title    the window's title
//   button1  when not null, custom texts replace the type's buttons: with a
//            button3 that has text, button1 left, button2 middle and button3
//            right; else button1 right and button2, if it has text, left
//   button2  with button1 null: a long text shown in a text view of a dialog
//            three times as tall
//   seconds  the time-out; 0 waits for an answer
//   answer   receives the answer (1 to 3) when the dialog is answered
// Returns 0 when answered, 1 when the time-out expired or no dialog could be
// shown (another one waits, or the host made no window); *answer is then
// untouched.
i32 CreateTimeOutDialogWindow(u16 type, const char *message, const char *title, const char *button1,
                              const char *button2, const char *button3, u32 seconds, i32 *answer) {
  if (g->dialogAnswer == kDialogWaiting) {
    gCoreFunction->DebugPrint("Dialog \"%s\" not shown: another dialog is waiting\n",
                              TextOrEmpty(title));
    return 1;
  }
  const bool longText = !button1 && button2;
  const i32 height = longText ? kLongTextDialogHeight : kDialogHeight;
  g->dialogTimeoutText = 0;
  for (Control &button : g->dialogButtons) button = 0;
  g->dialogWindow = CreateDialogFrame(height, title);
  if (!g->dialogWindow) g->dialogWindow = CreateDialogFrame(height, title);
  if (!g->dialogWindow) {
    gCoreFunction->DebugPrint("Dialog \"%s\" not shown: the host made no window for it\n",
                              TextOrEmpty(title));
    return 1;
  }
  gCoreFunction->SetControlBackColor(g->dialogWindow, cRGB_Gray3Color);

  const i32 rowY = height - kButtonRowFromBottom;
  const i32 messageY = longText ? height - kLongTextMessageFromBottom : kMessageY;
  g->dialogTimeoutText = gCoreFunction->CreateControl(g->dialogWindow, kControlStatic, 0, kMessageX,
                                                      messageY, kMessageWidth, kMessageHeight,
                                                      g->fontDefault12, TextOrEmpty(message));
  if (g->dialogTimeoutText) {
    gCoreFunction->SetControlTextColor(g->dialogTimeoutText, cRGB_BlackColor);
    gCoreFunction->SetControlBackColor(g->dialogTimeoutText, cRGB_Gray3Color);
  }
  if (longText) {
    // Position and size 0: the host fits the view into the space above the message.
    Control view = gCoreFunction->CreateControl(g->dialogWindow, kControlTextView, 0, 0, 0, 0, 0,
                                                g->fontCourier10, "");
    if (view) {
      gCoreFunction->AppendControlText(view, button2);
      gCoreFunction->AppendControlText(view, "\n");
    }
  }
  AddButtons(type, button1, button2, button3, rowY);

  g->dialogAnswer = kDialogWaiting;
  gCoreFunction->EnableScreenUpdates(1);
  gCoreFunction->RefreshScreen();
  const u64 start = gCoreFunction->GetCurrentTime();
  while (g->dialogAnswer < 0) {
    if (seconds && gCoreFunction->GetCurrentTime() >= start + seconds) {
      CloseDialogWindow();
      g->dialogAnswer = 0;
      gCoreFunction->ProcessEvents();
      return 1;
    }
    gCoreFunction->ProcessEvents();
  }
  // An answer written without closing the window still closes it.
  CloseDialogWindow();
  const i32 taken = g->dialogAnswer;
  g->dialogAnswer = 0;
  if (answer) *answer = taken;
  return 0;
}

// A click on a control while a dialog waits: one of dialogButtons answers
// with its number (1 to 3), then events are pumped once. Other controls, and
// clicks when no dialog waits, do nothing.
void HandleDialogButtonPushed(Control button) {
  if (!button || g->dialogAnswer != kDialogWaiting) return;
  for (i32 i = 0; i < 3; ++i) {
    if (button != g->dialogButtons[i]) continue;
    AnswerDialog(i + 1);
    gCoreFunction->ProcessEvents();
    return;
  }
}

// Closes the waiting dialog's window and gives it the answer; nothing
// happens when no dialog waits.
void AnswerDialog(i32 answer) {
  if (g->dialogAnswer != kDialogWaiting) return;
  CloseDialogWindow();
  g->dialogAnswer = answer;
}
