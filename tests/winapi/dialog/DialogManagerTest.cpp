/*
 * Checks how the dialog manager moves the focus, picks the default button, handles mnemonics and
 * runs modal dialogs. The keyboard tests open a modeless dialog with Open and press keys through
 * Key, which pumps the messages before returning, so the focus, check marks and RecordedCommands
 * can be read straight away. The modal tests cannot do that, because DialogBoxParam does not
 * return until the dialog ends; they set up steps, hooks or window handlers beforehand, and these
 * leave their findings in the shared modal record for checking afterwards.
 */
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "tests/winapi/dialog/DialogTestSupport.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {
// Lies in the WM_USER range, clear of the system's own messages.
constexpr UINT UM_PING = WM_USER + 7;

class DialogManagerTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        RegisterTestDialog();
        RecordedCommands().clear();
    }

    // The messages are run before returning, so the initial focus has settled when the caller
    // looks.
    HWND Open()
    {
        HWND dlg = CreateDialog(0, kTestDialog, 0, RecordingDialogProc);
        RunDialogUntilIdle(dlg);
        return dlg;
    }

    // The key goes to the window with the focus, so callers that need a certain control set the
    // focus first.
    void Key(HWND dlg, WORD vk, unsigned modifiers = kNoModifier)
    {
        InjectKey(vk, modifiers);
        RunDialogUntilIdle(dlg);
    }

    // For a simple combo this is the id of its inner edit, not of the combo; the Tab test maps it
    // back through the parent.
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(DialogManagerTest, TabAndShiftTabVisitTheTabStopsInTemplateOrder)
{
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(FocusId(), 101) << "WM_INITDIALOG answered TRUE: the first tab stop has the focus";
    std::vector<int> visited;
    for (int i = 0; i < 8; ++i) {
        Key(dlg, VK_TAB);
        HWND f = GetFocus();
        // The simple combo's edit holds the focus for its combo box.
        visited.push_back(GetDlgCtrlID(GetParent(f) == dlg ? f : GetParent(f)));
    }
    // 104 and 105 are missing because only the first radio button has WS_TABSTOP; the eighth Tab
    // comes round to 101 again.
    EXPECT_THAT(visited, ::testing::ElementsAre(102, 103, 106, 107, 108, 1, 2, 101));
    // Going back from the first tab stop wraps to the last one, Cancel.
    Key(dlg, VK_TAB, kShift);
    EXPECT_EQ(FocusId(), 2);
}

TEST_F(DialogManagerTest, ArrowsMoveWithinTheRadioGroupAndCheckTheButton)
{
    HWND dlg = Open();
    SetFocus(GetDlgItem(dlg, 103));
    Key(dlg, VK_RIGHT);
    EXPECT_EQ(FocusId(), 104);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 104), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 103), 0u);
    // From 104 the first Down reaches 105; the second would leave the group, which ends where 106
    // starts a new one, and so returns to 103.
    Key(dlg, VK_DOWN);
    Key(dlg, VK_DOWN);
    EXPECT_EQ(FocusId(), 103) << "the group wraps round";
    EXPECT_EQ(IsDlgButtonChecked(dlg, 103), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 105), 0u);
    Key(dlg, VK_LEFT);
    EXPECT_EQ(FocusId(), 105);
}

TEST_F(DialogManagerTest, EnterGivesTheDefaultButtonOrTheFocusedOneAndTheDefaultMoves)
{
    HWND dlg = Open();
    Key(dlg, VK_RETURN);
    ASSERT_FALSE(RecordedCommands().empty());
    EXPECT_EQ(RecordedCommands().back().Id, IDOK);

    HWND ok = GetDlgItem(dlg, IDOK);
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    SetFocus(cancel);
    // The pump lets the dialog manager finish moving the default style before the styles are read.
    RunDialogUntilIdle(dlg);
    // The button type sits in the low style bits, so the mask drops WS_TABSTOP and the rest before
    // comparing.
    EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
    // Emptied so that back() can only be a command from the next Enter.
    RecordedCommands().clear();
    Key(dlg, VK_RETURN);
    ASSERT_FALSE(RecordedCommands().empty());
    EXPECT_EQ(RecordedCommands().back().Id, IDCANCEL);

    SetFocus(GetDlgItem(dlg, 101));
    RunDialogUntilIdle(dlg);
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON))
        << "the default returns to the default id when the focus leaves the push buttons";
    // The low word of the answer is the default id; the high word says whether there is one.
    EXPECT_EQ(HIWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), DC_HASDEFID);
    // The focus is still in the edit, so the next Enter goes by the default id, now Cancel.
    SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
    RecordedCommands().clear();
    Key(dlg, VK_RETURN);
    EXPECT_EQ(RecordedCommands().back().Id, IDCANCEL);
    DestroyWindow(dlg);
}

TEST_F(DialogManagerTest, EscapeGivesCancel)
{
    HWND dlg = Open();
    Key(dlg, VK_ESCAPE);
    ASSERT_FALSE(RecordedCommands().empty());
    EXPECT_EQ(RecordedCommands().back().Id, IDCANCEL);
    EXPECT_EQ(RecordedCommands().back().Code, BN_CLICKED);
}

TEST_F(DialogManagerTest, AltAndAMnemonicChooseTheControl)
{
    HWND dlg = Open();
    Key(dlg, 'W', kAlt);
    EXPECT_EQ(FocusId(), 102);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 1u) << "a check box's mnemonic clicks it";
    Key(dlg, 'D', kAlt);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 104), 1u);
    // "N" belongs to the static label 110, which takes no focus itself; edit 101 follows it in the
    // template.
    Key(dlg, 'N', kAlt);
    EXPECT_EQ(FocusId(), 101) << "a label hands the focus to the control after it";
    // With Alt this letter would choose radio button 103.
    Key(dlg, 'U');
    EXPECT_EQ(FocusId(), 101) << "in an edit a plain letter is typed, not a mnemonic";
    char text[8] = {};
    GetDlgItemText(dlg, 101, text, sizeof text);
    EXPECT_STREQ(text, "u");
    DestroyWindow(dlg);
}

// A key-capture edit: records every key message and wants every key.
std::vector<UINT> captured;
// The edit's original procedure, filled in when the test subclasses it; CaptureEdit hands on to it
// whatever it does not take.
WNDPROC editProc = nullptr;
bool wantAll = true;
// Stands in for the edit's procedure. Key messages are recorded and swallowed, so they never
// change the text. A key-down is stored as its key code with 0x10000 set, other key messages as
// their message number: Enter gives 0x1000D, while a WM_KEYUP gives 0x101, so the two kinds cannot
// be confused.
LRESULT CaptureEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE && wantAll)
        return DLGC_WANTALLKEYS;
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        captured.push_back(message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? 0x10000u | wParam : message);
        return 0;
    }
    return CallWindowProc(editProc, hwnd, message, wParam, lParam);
}

TEST_F(DialogManagerTest, AKeyCaptureEditReceivesEnterEscapeAndAltLetterItself)
{
    HWND dlg = Open();
    HWND edit = GetDlgItem(dlg, 101);
    // SetWindowLongPtr returns the procedure it replaces, which CaptureEdit needs for passing
    // messages on.
    editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CaptureEdit)));
    captured.clear();
    wantAll = true;
    Key(dlg, VK_RETURN);
    Key(dlg, VK_ESCAPE);
    Key(dlg, 'W', kAlt);
    for (const DialogCommand& c : RecordedCommands())
        EXPECT_TRUE(c.Id != IDOK && c.Id != IDCANCEL) << "the dialog manager kept out";
    // Alt+W would have checked this box had it been treated as a mnemonic.
    EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 0u);
    EXPECT_EQ(GetFocus(), edit);
    // A superset, because key-ups and the Alt key itself may be recorded as well.
    EXPECT_THAT(captured, ::testing::IsSupersetOf({0x10000u | VK_RETURN, 0x10000u | VK_ESCAPE, 0x10000u | 'W'}));

    // Without DLGC_WANTALLKEYS the key-down still comes first, then the dialog's command.
    wantAll = false;
    captured.clear();
    Key(dlg, VK_RETURN);
    ASSERT_FALSE(captured.empty());
    EXPECT_EQ(captured.front(), 0x10000u | VK_RETURN);
    ASSERT_FALSE(RecordedCommands().empty());
    EXPECT_EQ(RecordedCommands().back().Id, IDOK);
}

// Modal dialogs: one from the frame, a nested one from a button, and boxes owned by them.
struct ModalLog {
    // What handlers and steps saw while a modal loop was running. The starting values of the other
    // fields are ones the tests reject, so a handler that never ran shows up as a failure.
    int EnterIdle = 0;
    bool OwnerEnabledInside = true;
    int DialogsOpenDuringPing = -1;
    int DialogsOpenDuringTick = -1;
} modal;

BOOL NestingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == 102 && HIWORD(lParam) == BN_CLICKED) {
        // Blocks inside the outer dialog's command until the nested one ends.
        int inner = DialogBoxParam(0, kTestDialog, hwnd, RecordingDialogProc, 0);
        // The offset keeps the nested result apart from real control ids: IDCANCEL is recorded as
        // 1002.
        RecordedCommands().push_back({1000 + inner, 0});
        return TRUE;
    }
    return RecordingDialogProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogManagerTest, ANestedModalDialogAndABoxOwnedByADialogKeepTheirOwnersOpen)
{
    RecordingWindows windows;
    HWND frame = windows.Create("frame");
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    HWND outer = 0;
    // The steps are handed over before DialogBoxParam, since no code here runs again until the
    // outer dialog closes.
    RunStepsInModalLoop({
        [&] {
            outer = OpenDialog(0);
            modal.OwnerEnabledInside = IsWindowEnabled(frame);
            MessageBox(outer, "Check failed", "Tarnel ", MB_OK | MB_ICONEXCLAMATION);
            // Sent, not posted, so this step returns only after the nested dialog has ended.
            SendMessage(outer, WM_COMMAND, 102, MAKELPARAM(GetDlgItem(outer, 102), BN_CLICKED));
        },
        // The outer dialog is ended by a key once the nested one has returned.
        [&] { InjectKey(VK_RETURN, kNoModifier, GetDlgItem(outer, 101)); },
    });
    // The nested dialog, opened from inside the outer one's loop, is answered by the hook.
    int hookCalls = 0;
    // An answer of 0 leaves the dialog open; IDCANCEL ends the nested one with that result.
    SetDialogHook([&](HWND dlg) {
        ++hookCalls;
        if (OpenDialogCount() == 1)
            return 0;  // the outer dialog is worked by the steps
        EXPECT_FALSE(IsWindowEnabled(OpenDialog(0))) << "the nested dialog disables the outer one";
        EXPECT_EQ(dlg, OpenDialog(1));
        return IDCANCEL;
    });
    int result = DialogBoxParam(0, kTestDialog, frame, NestingDialogProc, 0);
    // The hook refers to the local hookCalls and must not outlive this test.
    SetDialogHook(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(modal.OwnerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(frame));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Owner, outer);
    EXPECT_THAT(RecordedCommands(), ::testing::Contains(::testing::Field(&DialogCommand::Id, 1000 + IDCANCEL)));
    // At least one call for the outer dialog and one for the nested one.
    EXPECT_GE(hookCalls, 2);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(DialogManagerTest, PostedMessagesAndTimersAreDispatchedWhileAModalDialogIsOpen)
{
    RecordingWindows windows;
    HWND frame = windows.Create("frame");
    windows.On(UM_PING, [](HWND, WPARAM, LPARAM) {
        modal.DialogsOpenDuringPing = OpenDialogCount();
        return 0;
    });
    windows.On(WM_TIMER, [](HWND h, WPARAM id, LPARAM) {
        modal.DialogsOpenDuringTick = OpenDialogCount();
        if (modal.EnterIdle > 0) {  // a loaded machine may tick before the dialog ever waited
            KillTimer(h, id);
            // Nothing else closes this dialog, so without a tick after the first WM_ENTERIDLE
            // DialogBoxParam would not return.
            EndDialog(OpenDialog(0), IDCANCEL);
        }
        return 0;
    });
    windows.On(WM_ENTERIDLE, [](HWND, WPARAM, LPARAM) {
        ++modal.EnterIdle;
        return 0;
    });
    modal.EnterIdle = 0;
    // The record is shared by the tests in this file, so values from an earlier one are wiped.
    modal.DialogsOpenDuringPing = modal.DialogsOpenDuringTick = -1;
    // Posted before the dialog exists and not pumped here, so it is left for the modal loop to
    // dispatch; the count of 1 confirms that.
    PostMessage(frame, UM_PING, 0, 0);
    SetTimer(frame, 1, 50, nullptr);
    EXPECT_EQ(DialogBoxParam(0, kTestDialog, frame, RecordingDialogProc, 0), IDCANCEL);
    EXPECT_EQ(modal.DialogsOpenDuringPing, 1);
    EXPECT_EQ(modal.DialogsOpenDuringTick, 1);
    EXPECT_GT(modal.EnterIdle, 0) << "the owner hears WM_ENTERIDLE while the dialog waits";
}

TEST_F(DialogManagerTest, DialogItemHelpers)
{
    HWND dlg = Open();
    SetDlgItemInt(dlg, 101, static_cast<UINT>(-42), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 101, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(dlg, 101, "12x");
    // ok is TRUE from the call before, so FALSE shows that the trailing "x" was noticed and
    // reported.
    GetDlgItemInt(dlg, 101, &ok, FALSE);
    EXPECT_FALSE(ok);
    CheckRadioButton(dlg, 103, 105, 105);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 105), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 103), 0u);
    // Four by eight dialog units is one average character cell.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    EXPECT_GT(r.right, 0);
    EXPECT_GT(r.bottom, 0);
    EXPECT_EQ(SendDlgItemMessage(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0) << "no such item";
    DestroyWindow(dlg);
}
}
