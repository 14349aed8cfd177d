/*
 * Tests message boxes, both with a prepared answer and as real boxes driven by keys and clicks.
 * MessageBox returns only when its box is answered, so whatever acts on an open box is queued
 * beforehand and runs from the box's own loop. BoxAnswers is told in advance what happens to the
 * boxes a test opens, in the order they open. The later tests check that this loop still
 * dispatches posted messages, timers, further boxes and the quit message.
 */
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
constexpr UINT UM_A = WM_USER + 1;

class MessageBoxTest : public WindowsTest {
protected:
    RecordingWindows windows;
};

TEST_F(MessageBoxTest, HookAnswersAndRecordsWithTheOwnerDisabledAndTheCaptureReleased)
{
    HWND frame = windows.Create("frame");
    SetCapture(frame);
    BoxAnswers boxes;
    boxes.Answer(IDNO);
    windows.ClearLog();
    // The beep lands in the same event list as the box, which lets the test check their order.
    MessageBeep(0);
    int answer = MessageBox(frame, "Save changes?", "Tarnel ", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const RecordedBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.Owner, frame);
    EXPECT_EQ(box.Caption, "Tarnel ") << "the caption keeps its trailing blank";
    EXPECT_EQ(box.Text, "Save changes?");
    EXPECT_EQ(box.Style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_FALSE(box.OwnerEnabled);
    EXPECT_EQ(box.Capture, 0) << "a box releases the capture while it is open";
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetCapture(), 0) << "and does not restore it";
    EXPECT_THAT(boxes.Events(), ElementsAre("beep", "box Tarnel : Save changes?"));
    // The capture is cancelled before the owner is disabled. The second WM_ENABLE is the owner
    // being enabled again after the answer.
    EXPECT_THAT(windows.Messages({WM_CANCELMODE, WM_ENABLE}), ElementsAre(WM_CANCELMODE, WM_ENABLE, WM_ENABLE));
}

TEST_F(MessageBoxTest, AnOwnerlessBoxWorksWithoutAnyWindow)
{
    BoxAnswers boxes;
    boxes.OpenAndPress(VK_RETURN);
    EXPECT_EQ(MessageBox(0, "Initialization File is Corrupted!", "Tarnel - Fatal Error", MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(OpenMessageBoxCount(), 0);
}

// Name becomes part of the generated test's name, so it must be unique and made of letters and
// digits only.
struct KeyCase {
    const char* Name;
    UINT Style;
    std::vector<WORD> Keys;  // typed into the real box, in order
    int Expected;
};

class BoxKeyTest : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BoxKeyTest, TheRealBoxAnswersTheKeysAsWindowsBoxesDo)
{
    const KeyCase& c = GetParam();
    BoxAnswers boxes;
    boxes.Open();
    std::vector<WORD> keys = c.Keys;
    // Queued before the call, because MessageBox does not return until one of these keys has
    // answered it.
    ScheduleInMessageLoop(0, [keys] {
        for (WORD k : keys)
            PressKeyInMessageBox(k);
    });
    EXPECT_EQ(MessageBox(0, "text", "caption", c.Style), c.Expected);
}

// Two cases press a key that must do nothing and then one that answers. A box with Yes and No has
// no Cancel, so Escape leaves it open and Y gives IDYES. With OK and Cancel, Y is ignored and
// Escape gives IDCANCEL. Had the first key closed the box, the result would differ or the second
// key would have no box.
INSTANTIATE_TEST_SUITE_P(
    Keys, BoxKeyTest,
    ::testing::Values(KeyCase{"EnterPressesTheFirstButton", MB_YESNOCANCEL, {VK_RETURN}, IDYES},
                      KeyCase{"DefaultButtonTwo", MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
                      KeyCase{"DefaultButtonThree", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
                      KeyCase{"TabMovesToTheNextButton", MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
                      KeyCase{"LetterOfItsUnderline", MB_ABORTRETRYIGNORE, {'R'}, IDRETRY},
                      KeyCase{"LetterN", MB_YESNO, {'N'}, IDNO},
                      KeyCase{"EscapeCancels", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
                      KeyCase{"EscapeOnALoneOk", MB_OK, {VK_ESCAPE}, IDOK},
                      KeyCase{"EscapeDoesNothingWithoutCancel", MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},
                      KeyCase{"LetterWithoutButtonDoesNothing", MB_OKCANCEL, {'Y', VK_ESCAPE}, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MessageBoxTest, EveryLineBreakFormShowsAsOneBreak)
{
    BoxAnswers boxes;
    boxes.Open();
    std::string shown;
    // The text can only be read while the box is open, so it is copied before the click that
    // closes it.
    ScheduleInMessageLoop(0, [&] {
        shown = OpenMessageBoxShownText();
        ClickMessageBoxButton(IDOK);
    });
    MessageBox(0, "a\r\nb\n\rc\r\n\nd\ne\rf\x80", "Tarnel ", MB_OK);
    // CR LF, LF CR, a lone LF and a lone CR each count as one break. After c, the CR LF is one
    // break and the LF after it another, which leaves an empty line.
    EXPECT_EQ(shown, "a\nb\nc\n\nd\ne\nf\x80");
}

TEST_F(MessageBoxTest, TheBoxLoopDispatchesPostedMessagesAndTimers)
{
    HWND w = windows.Create("w");
    // -1 marks a handler that never ran, which differs from one that ran with no box open.
    int boxesOpenDuringMessage = -1, boxesOpenDuringTick = -1;
    windows.On(UM_A, [&](HWND, WPARAM, LPARAM) {
        boxesOpenDuringMessage = OpenMessageBoxCount();
        return 0;
    });
    windows.On(WM_TIMER, [&](HWND h, WPARAM id, LPARAM) {
        // Stops the timer at its first tick. The click below is what ends the box, so a box that
        // did not dispatch timers would stay open.
        KillTimer(h, id);
        boxesOpenDuringTick = OpenMessageBoxCount();
        ClickMessageBoxButton(IDOK);
        return 0;
    });
    BoxAnswers boxes;
    boxes.Open();
    // Posted before the box opens and not dispatched here, so only the box's loop can deliver it.
    PostMessage(w, UM_A, 0, 0);
    SetTimer(w, 1, 60, nullptr);
    EXPECT_EQ(MessageBox(w, "Working", "Tarnel ", MB_OK), IDOK);
    EXPECT_EQ(boxesOpenDuringMessage, 1);
    EXPECT_EQ(boxesOpenDuringTick, 1);
}

TEST_F(MessageBoxTest, ABoxOpenedFromATimerWhileAnotherIsOpenNestsItsOwnLoop)
{
    HWND w = windows.Create("w");
    std::vector<std::string> trace;
    windows.On(WM_TIMER, [&](HWND h, WPARAM id, LPARAM) {
        // The timer must stop before the inner box opens, or that box's loop would deliver further
        // ticks and open more boxes.
        KillTimer(h, id);
        trace.push_back("tick with " + std::to_string(OpenMessageBoxCount()) + " open");
        int inner = MessageBox(h, "inner", "Tarnel - Warning", MB_ABORTRETRYIGNORE);
        trace.push_back("inner " + std::to_string(inner) + ", " + std::to_string(OpenMessageBoxCount()) + " open");
        // Queued instead of clicked at once, so that the handler returns to the outer box's loop
        // before that box is closed.
        ScheduleInMessageLoop(0, [] { ClickMessageBoxButton(IDCANCEL); });
        return 0;
    });
    BoxAnswers boxes;
    boxes.Open().OpenAndPress('I');
    SetTimer(w, 1, 60, nullptr);
    int outer = MessageBox(0, "outer", "Tarnel ", MB_YESNOCANCEL);
    trace.push_back("outer " + std::to_string(outer));
    EXPECT_THAT(trace, ElementsAre("tick with 1 open", "inner 5, 1 open", "outer 2"));
    EXPECT_TRUE(IsWindowEnabled(w)) << "the inner box's owner is enabled again";
}

TEST_F(MessageBoxTest, QuitEndsTheBoxWithItsSafestAnswerAndStaysPending)
{
    HWND w = windows.Create("w");
    windows.On(UM_A, [](HWND, WPARAM, LPARAM) {
        PostQuitMessage(4);
        return 0;
    });
    BoxAnswers boxes;
    boxes.Open().Open();
    PostMessage(w, UM_A, 0, 0);
    EXPECT_EQ(MessageBox(w, "Save?", "Tarnel ", MB_YESNOCANCEL), IDCANCEL);
    // The answer depends on the buttons: IDCANCEL where there is a Cancel, otherwise IDNO for Yes
    // and No.
    EXPECT_EQ(MessageBox(w, "Replace?", "Tarnel ", MB_YESNO), IDNO) << "the re-posted quit ends the next box too";
    MSG msg;
    // GetMessage returns FALSE for the quit message, whose wParam is the exit code 4 given to
    // PostQuitMessage. Ending two boxes has not used it up.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 4);
}
}  // namespace
