/*
 * Drives framework dialogs with injected keys and checks the transfer record, the notifications
 * and the loop that serves a modeless dialog. Steps queues callbacks before Execute starts its
 * modal loop; RunSteps then runs them one by one from inside that loop, waiting before each for
 * DialogReady to find the dialog focused and the earlier keys handled. OptionsDialog moves data
 * between its controls and an OptionsRecord owned by the test, and copies the list and combo
 * contents to members in CanClose, as the controls are gone when Execute returns.
 */
#include "framework/Controls.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "tests/support/Input.h"
#include "tests/support/WindowsTest.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/EventLoop.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {
#pragma pack(push, 1)
// Packed, and in the order in which OptionsDialog makes the edit, the check box and the three
// radio buttons: the transfer goes by position, so reordering one side alone would mix up the
// fields. Name holds 11 characters and the terminating zero.
struct OptionsRecord {
    char Name[12];
    WORD Wrap;
    WORD Up, Down, Both;
};
#pragma pack(pop)

void RegisterOptionsDialog()
{
    // The name and control numbers must match those in OptionsDialog's constructor. WS_GROUP on
    // 103 opens the radio group and on 106 closes it, so choosing one of 103 to 105 clears the
    // other two. Tab follows the order of the lines with WS_TABSTOP, which the typed steps rely
    // on.
    RegisterResource(ResourceKind::Dialog, "9101", R"(
DIALOG 0 0 200 150
CAPTION "Options"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
FONT 8 "MS Sans Serif"
CONTROL 110 Static "&Name:" SS_LEFT 4 6 40 10
CONTROL 101 Edit "" ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP 50 4 100 12
CONTROL 102 Button "&Wrap" BS_AUTOCHECKBOX|WS_TABSTOP 4 20 60 10
CONTROL 103 Button "&Up" BS_AUTORADIOBUTTON|WS_TABSTOP|WS_GROUP 4 34 40 10
CONTROL 104 Button "&Down" BS_AUTORADIOBUTTON 50 34 40 10
CONTROL 105 Button "&Both" BS_AUTORADIOBUTTON 96 34 40 10
CONTROL 106 ListBox "" LBS_NOTIFY|WS_BORDER|WS_VSCROLL|WS_TABSTOP|WS_GROUP 4 48 80 40
CONTROL 107 ComboBox "" CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 90 48 80 60
CONTROL 108 ComboBox "" CBS_DROPDOWN|WS_VSCROLL|WS_TABSTOP 90 66 80 60
CONTROL 1 Button "OK" BS_DEFPUSHBUTTON|WS_TABSTOP|WS_GROUP 40 130 40 14
CONTROL 2 Button "Cancel" BS_PUSHBUTTON|WS_TABSTOP 90 130 40 14
)");
}

// Whether the innermost open dialog is up and holds the focus, so that typed keys reach it,
// and the keys of the step before have all been handled.
bool DialogReady()
{
    HWND dlg = OpenDialog(OpenDialogCount() - 1);
    HWND focus = GetFocus();
    return dlg && IsWindowVisible(dlg) && focus && (focus == dlg || IsChild(dlg, focus)) && !GetInputState();
}

// Runs step i and schedules the next. While the dialog is not ready it schedules itself again
// instead of blocking, since the loop has to go on for the dialog to get ready. After 500 waits
// the step runs regardless, so the waiting has an end.
void RunSteps(std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t i = 0, int waited = 0)
{
    if (i >= steps->size())
        return;
    if (!DialogReady() && waited < 500) {
        ScheduleInMessageLoop(1, [steps, i, waited] { RunSteps(steps, i, waited + 1); });
        return;
    }
    (*steps)[i]();
    ScheduleInMessageLoop(0, [steps, i] { RunSteps(steps, i + 1, 0); });
}

// Returns at once; the steps run later, inside the loop that Execute starts. The shared pointer
// keeps the list alive for the callbacks after this call has ended.
void Steps(std::vector<std::function<void()>> steps)
{
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    ScheduleInMessageLoop(0, [shared] { RunSteps(shared); });
}

// A list whose own object handles its selection changes.
class WatchedList : public ListBoxControl {
public:
    using ListBoxControl::ListBoxControl;
    int OwnChanges = 0;
    void SelChange(Message&) { ++OwnChanges; }
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{Window::ClassHandlers(),
                                        {On(ControlNotificationKey(LBN_SELCHANGE), &WatchedList::SelChange, "count")}};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
};

class OptionsDialog : public Dialog {
public:
    explicit OptionsDialog(OptionsRecord* record) : Dialog(nullptr, 9101)
    {
        // The label has no field in the record; left enabled, it would take part in the transfer.
        MakeChild<StaticControl>(110, 7)->TransferEnabled = false;
        Name = MakeChild<EditControl>(101, 12);
        MakeChild<CheckBoxControl>(102);
        MakeChild<RadioButtonControl>(103);
        MakeChild<RadioButtonControl>(104);
        MakeChild<RadioButtonControl>(105);
        List = MakeChild<WatchedList>(106);
        Digits = MakeChild<ComboBoxControl>(107);
        History = MakeChild<ComboBoxControl>(108);
        TransferBuffer = record;
    }
    EditControl* Name;
    WatchedList* List;
    ComboBoxControl* Digits;
    ComboBoxControl* History;
    int ParentHeardList = 0;
    int RefusedOnce = 0;
    std::string ChosenRow, ChosenDigit, HistoryText;
    bool NameModified = false;

    void SetupWindow() override
    {
        Dialog::SetupWindow();
        // The rows are added here because the controls have no window yet in the constructor. Row
        // 0 is selected below to give the arrow keys a known start: one Down gives "second", two
        // give "2".
        for (const char* s : {"first", "second", "third"})
            List->AddString(s);
        for (const char* s : {"0", "1", "2"})
            Digits->AddString(s);
        History->AddString("older");
        List->SetSelIndex(0);
        Digits->SetSelIndex(0);
    }
    bool CanClose() override
    {
        ChosenRow = List->GetString(List->GetSelIndex());
        ChosenDigit = Digits->GetString(Digits->GetSelIndex());
        HistoryText = History->GetText();
        NameModified = Name->IsModified();
        // The old count decides: the first call sees 0 and refuses, the second sees 1 and agrees,
        // which leaves the 2 that the test expects.
        if (RefusedOnce++ == 0) {
            MessageBox(Handle, "Not yet", "Tarnel ", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    void ListNotified(Message& msg) { ParentHeardList += msg.LParamHi() == LBN_SELCHANGE; }
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{Dialog::ClassHandlers(),
                                        {On(NotificationKey(106), &OptionsDialog::ListNotified, "count")}};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
};

class FrameworkDialogTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        RegisterOptionsDialog();
    }
};

TEST_F(FrameworkDialogTest, AModalDialogRoundTripsItsTransferRecordThroughTheKeyboard)
{
    OptionsRecord record{};
    std::strcpy(record.Name, "start");
    record.Wrap = 1;
    record.Down = 1;
    OptionsDialog dialog(&record);
    // The hook answers the box in place of the user, so the second Enter goes to the dialog again.
    // It is global and is taken out after Execute, before another test can meet it.
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    Steps({
        [] { InjectText("renamed"); },            // the edit has the focus with its text selected
        [] { InjectKey('W', kAlt); },            // clears the check box
        [] { InjectKey('B', kAlt); },            // the third radio button
        [] { InjectKey(VK_TAB); },               // to the list
        [] { InjectKey(VK_DOWN); },              // its second row
        [] { InjectKey(VK_TAB); },               // to the drop-down list
        [] { InjectKey(VK_DOWN); },
        [] { InjectKey(VK_DOWN); },
        [] { InjectKey(VK_TAB); },               // to the editable combo
        [] { InjectText("newer"); },
        [] { InjectKey(VK_RETURN); },            // refused once: the box keeps the dialog open
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    SetMessageBoxHook(nullptr);
    EXPECT_STREQ(record.Name, "renamed");
    EXPECT_EQ(record.Wrap, 0);
    EXPECT_EQ(record.Up, 0);
    EXPECT_EQ(record.Down, 0);
    EXPECT_EQ(record.Both, 1);
    EXPECT_EQ(dialog.ChosenRow, "second");
    EXPECT_EQ(dialog.ChosenDigit, "2");
    EXPECT_EQ(dialog.HistoryText, "newer");
    EXPECT_TRUE(dialog.NameModified);
    EXPECT_EQ(dialog.RefusedOnce, 2);
    EXPECT_EQ(dialog.List->OwnChanges, 1) << "the list's own object took its notification";
    EXPECT_EQ(dialog.ParentHeardList, 0) << "and the dialog's table did not see it again";
    EXPECT_EQ(dialog.Handle, 0) << "the window is gone, the object stays";
}

TEST_F(FrameworkDialogTest, CancelLeavesTheRecordAndTheLimitCutsTyping)
{
    OptionsRecord record{};
    std::strcpy(record.Name, "kept");
    OptionsDialog dialog(&record);
    std::string typed;
    Steps({
        [] { InjectText("abcdefghijklmnop"); },
        [&] {
            // Read while the edit still exists. The Escape has to close the dialog at the first
            // try, although CanClose refuses its first call, so cancelling may not depend on
            // CanClose.
            typed = dialog.Name->GetText();
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(typed, "abcdefghijk") << "a 12-byte buffer holds 11 characters";
    EXPECT_STREQ(record.Name, "kept");
}

TEST_F(FrameworkDialogTest, AModelessDialogRunsThroughTheApplicationLoop)
{
    OptionsRecord record{};
    OptionsDialog dialog(&record);
    ASSERT_TRUE(dialog.Create());
    dialog.Show();
    SetFocus(GetDlgItem(dialog.Handle, 101));
    // The application's loop offers each message to the registered modeless dialog.
    struct App : Application {
        App() : Application("test") {}
    } app;
    app.ModelessDialog = dialog.Handle;
    MSG msg;
    InjectKey(VK_TAB);
    // Empties the queue and stops, where the application's own Run would go on waiting. A message
    // that ProcessAppMsg takes must not be dispatched again, or the focused control would get the
    // Tab as well.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (!app.ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 102) << "Tab moved the focus: IsDialogMessage ran in the loop";
    dialog.CloseWindow(IDCANCEL);
    EXPECT_EQ(dialog.Handle, 0);
}
}
