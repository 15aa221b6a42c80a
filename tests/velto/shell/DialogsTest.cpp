// The modal and time-out dialogs on a 1280 x 800 screen: buttons and places
// by type and custom texts, the long-text form, answers from inside the
// event pump, the time-out and the dialogs that cannot be shown.
#include <functional>
#include <string>
#include <vector>

#include "DialogRecords.h"
#include "Dialogs.h"
#include "MessageHandler.h"
#include "ShellTestSupport.h"

namespace {

using shell_test::ConsoleContaining;
using shell_test::ShellTest;
using shell_test::View;
using testing_support::JournalOf;

// Run once, by the next pump the tool makes.
std::function<void()> gOnNextPump;
// Pumps made while no dialog window is open.
int gPumpsWithoutWindow;
// Windows CreateControl still refuses, and windows asked for.
int gWindowRefusals;
int gWindowRequests;

// Stands in for the host's event pump while a dialog waits, since the dialog call does not return
// until it is answered or times out. It runs the prepared action first and the emulator's own pump
// after it, so a message queued by the action is delivered in the same pump.
i32 TestPump() {
  if (!g->dialogWindow) ++gPumpsWithoutWindow;
  if (gOnNextPump) {
    std::function<void()> action = std::move(gOnNextPump);
    // Cleared before the action runs, because the action may open another dialog or pump again and
    // must not start itself a second time. A moved-from std::function is not guaranteed to be
    // empty, hence the explicit nullptr.
    gOnNextPump = nullptr;
    action();
  }
  return emu::ServiceTable()->ProcessEvents();
}

// Only windows are counted and refused; a refusal is a zero handle. Other kinds go straight to the
// emulator, so buttons and texts are made as usual.
Control RefusingCreateControl(Control parent, u32 kind, i64 flags, i32 x, i32 y, i32 width,
                              i32 height, Font font, const char *text) {
  if (kind == kControlWindow) {
    ++gWindowRequests;
    if (gWindowRefusals > 0) {
      --gWindowRefusals;
      return 0;
    }
  }
  return emu::ServiceTable()->CreateControl(parent, kind, flags, x, y, width, height, font, text);
}

struct Place {
  i32 x, y, width, height;
};

void ExpectPlace(const emu::ControlView &view, Place place, const std::string &what) {
  EXPECT_EQ(view.x, place.x) << what;
  EXPECT_EQ(view.y, place.y) << what;
  EXPECT_EQ(view.width, place.width) << what;
  EXPECT_EQ(view.height, place.height) << what;
}

// What the screen showed while the dialog waited.
struct Waiting {
  // Stays -1 in the record while the dialog waits; the initial 0 here would show that the pump
  // never ran the snapshot.
  i32 answer = 0;
  emu::ControlView window, message;
  std::vector<emu::ControlView> buttons;  // dialogButtons' controls, in answer order
  // Together with buttons.size() this makes up the three slots of dialogButtons.
  int emptyButtonSlots = 0;
  std::string screen;
};

class DialogsTest : public ShellTest {
 protected:
  // Fonts and screen size are fetched through the table the base fixture installed; only then is
  // it copied and the pump replaced. The counters are globals, so they are reset here for each
  // test.
  void SetUp() override {
    ShellTest::SetUp();
    OpenGuiWithFonts();
    ASSERT_EQ(gCoreFunction->LoadFont(&g->fontCourier10, "GUI\\Fonts\\Courier10"), 0);
    g->screenWidth = gCoreFunction->GetScreenWidth();
    g->screenHeight = gCoreFunction->GetScreenHeight();
    table_ = *emu::ServiceTable();
    table_.ProcessEvents = TestPump;
    // The tool keeps a pointer to this fixture's copy, so a test can replace further entries in
    // table_ and the tool sees them at once.
    gCoreFunction = &table_;
    gOnNextPump = nullptr;
    gPumpsWithoutWindow = 0;
    gWindowRefusals = 0;
    gWindowRequests = 0;
  }
  void TearDown() override {
    // An entry here means that a test made the tool use a control after it was destroyed. The
    // message reads front() only when the check has failed, so the list is not empty then.
    EXPECT_TRUE(JournalOf("gui.deadHandle").empty()) << JournalOf("gui.deadHandle").front();
    // An action left over may refer to locals of the finished test, so it must not reach a later
    // pump.
    gOnNextPump = nullptr;
    ShellTest::TearDown();
  }

  // Notes the waiting dialog, then runs answer, all inside the first pump.
  void WhileWaiting(Waiting *seen, std::function<void()> answer) {
    // The snapshot comes before the answer because answering destroys the window and its controls.
    // seen is kept as a pointer and must live until the pump has run.
    gOnNextPump = [seen, answer] {
      seen->answer = g->dialogAnswer;
      seen->window = View(g->dialogWindow);
      seen->message = View(g->dialogTimeoutText);
      // A slot that is not zero is looked up as a live control, so the dialog must have cleared
      // the slots it does not use.
      for (Control button : g->dialogButtons) {
        if (button)
          seen->buttons.push_back(View(button));
        else
          ++seen->emptyButtonSlots;
      }
      seen->screen = emu::ScreenText();
      answer();
    };
  }

  // Pushes the on-screen button with this text.
  static std::function<void()> Push(const std::string &text) {
    // The button is looked up when the action runs, not when Push is called, because the dialog
    // does not exist yet at that time.
    return [text] { HandleDialogButtonPushed(emu::FindVisibleControl(kControlButton, text)); };
  }

  HostServiceTable table_;
};

struct ButtonRow {
  const char *text;
  Place place;  // absolute
  i32 answer;
};

// Null custom texts leave the type's own buttons in place. The buttons list is in answer order,
// which is also the order of the slots in dialogButtons.
struct TypeCase {
  const char *name;
  u16 type;
  const char *button1, *button2, *button3;
  std::vector<ButtonRow> buttons;
};

// The window stands at (400, 320), 480 x 160: the button row at y 448,
// right x 778, middle 676, left 420, the wide place 660.
const ButtonRow kOK = {"OK", {778, 448, 82, 28}, 1};
const ButtonRow kCancel = {"Cancel", {420, 448, 82, 28}, 2};
const ButtonRow kPass = {"Pass", {778, 448, 82, 28}, 1};
const ButtonRow kFail = {"Fail", {420, 448, 82, 28}, 2};
const ButtonRow kRestart = {"Restart", {778, 448, 82, 28}, 1};
const ButtonRow kShutDown = {"Shut Down", {660, 448, 102, 28}, 2};
const ButtonRow kYes = {"Yes", {778, 448, 82, 28}, 1};
const ButtonRow kNo = {"No", {420, 448, 82, 28}, 2};
// With three buttons the answers run from left to right, so the left one is 1; with two buttons
// the right one is 1 and the left one 2.
const ButtonRow kAbort = {"Abort", {420, 448, 82, 28}, 1};
const ButtonRow kMiddlePass = {"Pass", {676, 448, 82, 28}, 2};
const ButtonRow kRightFail = {"Fail", {778, 448, 82, 28}, 3};
const ButtonRow kMiddleYes = {"Yes", {676, 448, 82, 28}, 2};
const ButtonRow kRightNo = {"No", {778, 448, 82, 28}, 3};

// A first custom text replaces the type's buttons altogether, even for a type that has none. The
// first null or empty text after it ends the row, so "Go" with "" gives one button and not two.
const TypeCase kTypeCases[] = {
    {"type 0 has no buttons", 0, nullptr, nullptr, nullptr, {}},
    {"type 1", 1, nullptr, nullptr, nullptr, {kOK}},
    {"type 2", 2, nullptr, nullptr, nullptr, {kOK, kCancel}},
    {"type 3", 3, nullptr, nullptr, nullptr, {kPass, kFail}},
    {"type 4", 4, nullptr, nullptr, nullptr, {kRestart, kShutDown}},
    {"type 5 has no buttons", 5, nullptr, nullptr, nullptr, {}},
    {"type 6 has no buttons", 6, nullptr, nullptr, nullptr, {}},
    {"type 7 has no buttons", 7, nullptr, nullptr, nullptr, {}},
    {"type 8", 8, nullptr, nullptr, nullptr, {kYes, kNo}},
    {"type 9", 9, nullptr, nullptr, nullptr, {kAbort, kMiddlePass, kRightFail}},
    {"type 10", 10, nullptr, nullptr, nullptr, {kAbort, kMiddleYes, kRightNo}},
    {"type 11 has no buttons", 11, nullptr, nullptr, nullptr, {}},
    {"type 12 has no buttons", 12, nullptr, nullptr, nullptr, {}},
    {"type 13 as 1", 13, nullptr, nullptr, nullptr, {kOK}},
    {"type 14 as 2", 14, nullptr, nullptr, nullptr, {kOK, kCancel}},
    {"type 15 as 3", 15, nullptr, nullptr, nullptr, {kPass, kFail}},
    {"type 16 as 4", 16, nullptr, nullptr, nullptr, {kRestart, kShutDown}},
    {"type 17 has no buttons", 17, nullptr, nullptr, nullptr, {}},
    {"type 18 has no buttons", 18, nullptr, nullptr, nullptr, {}},
    {"type 19 has no buttons", 19, nullptr, nullptr, nullptr, {}},
    {"type 20 as 8", 20, nullptr, nullptr, nullptr, {kYes, kNo}},
    {"type 21 as 9", 21, nullptr, nullptr, nullptr, {kAbort, kMiddlePass, kRightFail}},
    {"type 22 as 10", 22, nullptr, nullptr, nullptr, {kAbort, kMiddleYes, kRightNo}},
    {"type 23 has no buttons", 23, nullptr, nullptr, nullptr, {}},
    {"one custom text on the right", 3, "Go", "", nullptr, {{"Go", {778, 448, 82, 28}, 1}}},
    {"custom texts on a type without buttons",
     0,
     "Go",
     nullptr,
     nullptr,
     {{"Go", {778, 448, 82, 28}, 1}}},
    {"two custom texts right and left",
     9,
     "Go",
     "Stop",
     nullptr,
     {{"Go", {778, 448, 82, 28}, 1}, {"Stop", {420, 448, 82, 28}, 2}}},
    {"an empty third text leaves two",
     1,
     "Go",
     "Stop",
     "",
     {{"Go", {778, 448, 82, 28}, 1}, {"Stop", {420, 448, 82, 28}, 2}}},
    {"three custom texts left, middle and right",
     1,
     "One",
     "Two",
     "Three",
     {{"One", {420, 448, 82, 28}, 1},
      {"Two", {676, 448, 82, 28}, 2},
      {"Three", {778, 448, 82, 28}, 3}}},
};

TEST_F(DialogsTest, EachTypeAndCustomTextsShowTheirButtonsAndEachButtonAnswers) {
  for (const TypeCase &c : kTypeCases) {
    // Each button answers in its own showing; a dialog without buttons is
    // answered by Return.
    size_t showings = c.buttons.empty() ? 1 : c.buttons.size();
    for (size_t pushed = 0; pushed < showings; ++pushed) {
      std::string what = std::string(c.name) + ", showing " + std::to_string(pushed + 1);
      // Filling all three slots with a handle that belongs to no control shows that the dialog
      // clears the unused ones: a slot left over would not count as empty below.
      for (Control &button : g->dialogButtons) button = 0xDEAD;  // stale handles
      Waiting seen;
      if (c.buttons.empty())
        WhileWaiting(&seen, [] { AnswerDialog(1); });
      else
        WhileWaiting(&seen, Push(c.buttons[pushed].text));
      i32 answer =
          CreateDialogWindow(c.type, "Is the fan turning?", "Fan", c.button1, c.button2, c.button3);

      EXPECT_EQ(answer, c.buttons.empty() ? 1 : c.buttons[pushed].answer) << what;
      // -1 marks a dialog that is waiting; it is back to 0 once the call has returned.
      EXPECT_EQ(seen.answer, -1) << what;
      EXPECT_EQ(seen.window.kind, kControlWindow) << what;
      EXPECT_EQ(seen.window.text, "Fan") << what;
      // Centred on the screen: (1280 - 480) / 2 = 400 and (800 - 160) / 2 = 320.
      ExpectPlace(seen.window, {400, 320, 480, 160}, what + ": window");
      EXPECT_EQ(seen.message.text, "Is the fan turning?") << what;
      ExpectPlace(seen.message, {420, 330, 450, 70}, what + ": message");
      ASSERT_EQ(seen.buttons.size(), c.buttons.size()) << what;
      EXPECT_EQ(seen.emptyButtonSlots, int(3 - c.buttons.size())) << what;
      for (size_t i = 0; i < c.buttons.size(); ++i) {
        EXPECT_EQ(seen.buttons[i].kind, kControlButton) << what;
        EXPECT_EQ(seen.buttons[i].text, c.buttons[i].text) << what;
        EXPECT_EQ(seen.buttons[i].parent, seen.window.id) << what;
        ExpectPlace(seen.buttons[i], c.buttons[i].place, what + ": " + c.buttons[i].text);
      }
      EXPECT_EQ(g->dialogAnswer, 0) << what;
      EXPECT_EQ(g->dialogWindow, 0u) << what;
      // The window must be gone from the host as well, not just forgotten by the tool;
      // InspectControl returns false for a control that no longer exists.
      emu::ControlView gone;
      EXPECT_FALSE(emu::InspectControl(seen.window.id, &gone)) << what;
      for (Control button : g->dialogButtons) EXPECT_EQ(button, 0u) << what;
    }
  }
}

TEST_F(DialogsTest, TheMessageIsBlackOnTheWindowsGrey) {
  Waiting seen;
  WhileWaiting(&seen, [] { AnswerDialog(1); });
  CreateDialogWindow(1, "Testing has finished.", "Done Testing", nullptr, nullptr, nullptr);
  // The expected text is one block, so it also fixes the order: the message comes before the
  // button, and both are children of the window.
  EXPECT_NE(seen.screen.find("  WIN_ 400,320 480x160 \"Done Testing\" back=C0C0C0 font=default\n"
                             "    STAT 420,330 450x70 \"Testing has finished.\" text=000000 "
                             "back=C0C0C0 font=Tarnwell12\n"
                             "    BTTN 778,448 82x28 \"OK\" font=Tarnwell12\n"),
            std::string::npos)
      << seen.screen;
}

TEST_F(DialogsTest, ALongTextMakesATallDialogWithAPlacedTextView) {
  Waiting seen;
  WhileWaiting(&seen, Push("Shut Down"));
  // The second text is the long text here: with no first custom text it is not taken as a button,
  // and type 4 keeps Restart and Shut Down.
  i32 answer = CreateDialogWindow(4, "The run has stopped.", "Quitting", nullptr,
                                  "line one\nline two", nullptr);
  EXPECT_EQ(answer, 2);
  // The tall window is centred too: (800 - 480) / 2 = 160. Its buttons keep their distance of 32
  // from the bottom edge, 640 - 608 here and 480 - 448 in the short form.
  ExpectPlace(seen.window, {400, 160, 480, 480}, "window");
  ExpectPlace(seen.message, {420, 528, 450, 70}, "message");
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].text, "Restart");
  ExpectPlace(seen.buttons[0], {778, 608, 82, 28}, "Restart");
  EXPECT_EQ(seen.buttons[1].text, "Shut Down");
  ExpectPlace(seen.buttons[1], {660, 608, 102, 28}, "Shut Down");
  EXPECT_NE(
      seen.screen.find("    TXTV 420,170 440x348 \"line one\\nline two\\n\" font=Courier10\n"),
      std::string::npos)
      << seen.screen;
  auto appends = JournalOf("gui.append");
  // The text and its closing line break are appended separately, which is why the view on the
  // screen ends in "\n" although the text passed in does not.
  ASSERT_EQ(appends.size(), 2u);
  EXPECT_EQ(appends[0]["text"], "line one\nline two");
  EXPECT_EQ(appends[1]["text"], "\n");
  EXPECT_EQ(appends[0]["kind"], "TXTV");
}

TEST_F(DialogsTest, ATimeOutLeavesTheAnswerUntouched) {
  i32 answer = 77;
  u64 before = emu::State().virtualMillis;
  EXPECT_EQ(CreateTimeOutDialogWindow(8, "Still there?", "Waiting", nullptr, nullptr, nullptr, 3,
                                      &answer),
            1);
  u64 waited = emu::State().virtualMillis - before;
  // Three seconds must pass in full on the virtual clock; the upper bound leaves 1.1 seconds for
  // the length of a pump and the closing.
  EXPECT_GE(waited, 3000u);
  EXPECT_LT(waited, 4100u);
  // 77 is a value no button gives, so it shows that nothing was written. The return value of 1 is
  // what tells the caller that there is no answer.
  EXPECT_EQ(answer, 77);
  EXPECT_EQ(g->dialogAnswer, 0);
  EXPECT_EQ(g->dialogWindow, 0u);
  EXPECT_EQ(gPumpsWithoutWindow, 1);
  // One destroy for the window is enough, as its message and buttons go with it.
  EXPECT_EQ(JournalOf("gui.destroy").size(), 1u);
  EXPECT_EQ(JournalOf("gui.destroy").at(0)["kind"], "WIN_");
}

TEST_F(DialogsTest, AnAnswerBeforeTheTimeOutIsWritten) {
  i32 answer = 77;
  Waiting seen;
  WhileWaiting(&seen, Push("No"));
  EXPECT_EQ(CreateTimeOutDialogWindow(8, "Still there?", "Waiting", nullptr, nullptr, nullptr, 3,
                                      &answer),
            0);
  // "No" is the left button of type 8 and so answers 2; the return value of 0 says that answer was
  // written.
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(JournalOf("gui.destroy").size(), 1u);
}

// A pump counts as made after closing when dialogWindow is already zero. A push takes one such
// pump and Return takes none, although both give the same answer.
TEST_F(DialogsTest, AButtonPumpsEventsOnceAfterClosingTheDialog) {
  struct Case {
    const char *name;
    std::function<void()> answer;
    int pumpsAfter;
  } const cases[] = {
      {"a button", Push("OK"), 1},
      {"Return", [] { AnswerDialog(1); }, 0},
  };
  for (const Case &c : cases) {
    // The counter runs on between the cases, so each one starts it again at zero.
    gPumpsWithoutWindow = 0;
    Waiting seen;
    WhileWaiting(&seen, c.answer);
    EXPECT_EQ(CreateDialogWindow(1, "Ready?", "Start", nullptr, nullptr, nullptr), 1) << c.name;
    EXPECT_EQ(gPumpsWithoutWindow, c.pumpsAfter) << c.name;
  }
}

// Return gives 1 whatever the type. In these four types 1 is Abort, not the pass or yes answer it
// stands for in the two-button types.
TEST_F(DialogsTest, ReturnAnswersOneWhichIsAbortInTheThreeButtonTypes) {
  const u16 types[] = {kDialogAbortPassFail, kDialogAbortYesNo, kDialogCustomAbortPassFail,
                       kDialogCustomAbortYesNo};
  for (u16 type : types) {
    Waiting seen;
    WhileWaiting(&seen, [] { AnswerDialog(1); });
    EXPECT_EQ(CreateDialogWindow(type, "Go on?", "Battery", nullptr, nullptr, nullptr), 1) << type;
    ASSERT_EQ(seen.buttons.size(), 3u) << type;
    EXPECT_EQ(seen.buttons[0].text, "Abort") << type;
  }
}

// Through the tool's own handler, as the technician answers: the Return key
// (read with GetKeys) and a click on a button of the dialog.
TEST_F(DialogsTest, TheKeyAndControlHandlersAnswerThroughTheHostPump) {
  ASSERT_EQ(Install_TESK_Handler(), 0);
  struct Case {
    const char *name;
    bool click;  // else the Return key
    i32 answer;
  } const cases[] = {{"Return answers Abort", false, 1}, {"a click on Pass", true, 2}};
  for (const Case &c : cases) {
    // The action only queues a message. TestPump calls the emulator's pump right after it, which
    // hands the message to the installed handler, so the whole way from the key or click to the
    // answer is covered.
    gOnNextPump = [&c] {
      HostMessage message{};
      message.category = kCategoryGui;
      std::vector<u8> keys;
      if (c.click) {
        message.code = kCodeControl;
        // A control message carries the handle of the clicked control. Pass is the middle of three
        // buttons here and therefore answers 2.
        message.parameter = emu::FindVisibleControl(kControlButton, "Pass");
      } else {
        message.code = kCodeKeyDown;
        keys = {0x28};
      }
      emu::QueueMessage(message, std::move(keys));
    };
    EXPECT_EQ(
        CreateDialogWindow(kDialogAbortPassFail, "Go on?", "Battery", nullptr, nullptr, nullptr),
        c.answer)
        << c.name;
    EXPECT_EQ(g->dialogWindow, 0u) << c.name;
    EXPECT_EQ(g->dialogAnswer, 0) << c.name;
  }
  UnInstall_TESK_Handler();
}

TEST_F(DialogsTest, AnswersCountOnlyWhileADialogWaits) {
  // No dialog: Return and clicks change nothing.
  AnswerDialog(1);
  // With no dialog open the handle must be ignored without being looked up, or TearDown would find
  // it among the dead handles.
  HandleDialogButtonPushed(0xDEAD);
  EXPECT_EQ(g->dialogAnswer, 0);

  // A click on a control that is not one of the dialog's buttons is ignored.
  Control other = gCoreFunction->CreateControl(0, kControlButton, 0, 10, 10, 82, 28, 0, "Other");
  Waiting seen;
  WhileWaiting(&seen, [&] {
    HandleDialogButtonPushed(other);
    // Type 3 has two buttons, so its third slot is zero. A zero handle must not match that empty
    // slot and count as answer 3.
    HandleDialogButtonPushed(0);
    EXPECT_EQ(g->dialogAnswer, -1);
    EXPECT_NE(g->dialogWindow, 0u);
    Push("Pass")();
    AnswerDialog(2);  // too late: the dialog is answered
    // The first answer stands: Pass gave 1, and neither the later 2 nor this push may replace it
    // or destroy the window again.
    HandleDialogButtonPushed(g->dialogButtons[1]);
  });
  EXPECT_EQ(CreateDialogWindow(3, "Pass?", "Check", nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(View(other).visible);
  EXPECT_EQ(JournalOf("gui.destroy").size(), 1u);
}

TEST_F(DialogsTest, AWindowIsAskedForOnceMoreWhenTheHostRefusesIt) {
  // Replaced only after SetUp, so the windows the fixture opened are not counted as requests or
  // refused.
  table_.CreateControl = RefusingCreateControl;
  struct Case {
    const char *name;
    int refusals;
    i32 result;  // of the time-out form
    i32 answer;  // written, or left at 77
    size_t consoleLines;
  } const cases[] = {
      {"refused once: the second window is used", 1, 0, 1, 0},
      {"refused twice: no dialog", 2, 1, 77, 1},
  };
  for (const Case &c : cases) {
    gWindowRefusals = c.refusals;
    gWindowRequests = 0;
    // Console lines pile up over the cases, so only the increase since this point is compared.
    size_t linesBefore = ConsoleContaining("not shown").size();
    Waiting seen;
    WhileWaiting(&seen, Push("OK"));
    i32 answer = 77;
    EXPECT_EQ(
        CreateTimeOutDialogWindow(1, "Ready?", "Start", nullptr, nullptr, nullptr, 0, &answer),
        c.result)
        << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(gWindowRequests, 2) << c.name;
    EXPECT_EQ(
        ConsoleContaining("Dialog \"Start\" not shown: the host made no window for it").size() -
            linesBefore,
        c.consoleLines)
        << c.name;
    EXPECT_EQ(g->dialogAnswer, 0) << c.name;
    EXPECT_EQ(g->dialogWindow, 0u) << c.name;
    // When both windows are refused no pump runs and the action is still set. It points at seen,
    // which ends with this round of the loop.
    gOnNextPump = nullptr;
  }
  gWindowRefusals = 2;
  // Without a time-out form to report the failure, the plain call returns 0, which no button
  // gives.
  EXPECT_EQ(CreateDialogWindow(1, "Ready?", "Start", nullptr, nullptr, nullptr), 0);
  // Only the dialog that was shown made controls: its window, message and OK.
  EXPECT_EQ(JournalOf("gui.create").size(), 3u);
}

TEST_F(DialogsTest, ADialogAskedForWhileAnotherWaitsIsNotShown) {
  i32 inner = -5, innerResult = -5, innerAnswer = 77;
  Control outerWindow = 0;
  Waiting seen;
  // The second dialog is asked for from inside the first one's pump, the way an event handler
  // could do it. The action has already been taken out of gOnNextPump, so it does not run again.
  WhileWaiting(&seen, [&] {
    outerWindow = g->dialogWindow;
    inner = CreateDialogWindow(2, "Second?", "Second", nullptr, nullptr, nullptr);
    innerResult = CreateTimeOutDialogWindow(2, "Second?", "Second", nullptr, nullptr, nullptr, 5,
                                            &innerAnswer);
    // The refused dialogs must not touch the state of the waiting one, or the push of Fail below
    // would have nothing to answer.
    EXPECT_EQ(g->dialogAnswer, -1);
    EXPECT_EQ(g->dialogWindow, outerWindow);
    Push("Fail")();
  });
  EXPECT_EQ(CreateDialogWindow(3, "First?", "First", nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(inner, 0);
  // The time-out form returns 1 here as it does after a time-out; in both cases the answer is left
  // as it was.
  EXPECT_EQ(innerResult, 1);
  EXPECT_EQ(innerAnswer, 77);
  EXPECT_EQ(ConsoleContaining("Dialog \"Second\" not shown: another dialog is waiting").size(), 2u);
  EXPECT_EQ(JournalOf("gui.create").size(), 4u);  // the first dialog's window, message, 2 buttons
}

}  // namespace
