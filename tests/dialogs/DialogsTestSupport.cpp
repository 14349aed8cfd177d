#include "tests/dialogs/DialogsTestSupport.h"

#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Window.h"

void DialogsTest::SetUp()
{
    WindowsTest::SetUp();
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { StandardBoxes.push_back(text); });
}

void DialogsTest::TearDown()
{
    SetStandardBoxSink({});
    SetDialogHook(nullptr);
    WindowsTest::TearDown();
    FreeSettingsRecords();
}

HWND DialogsTest::InnermostDialog() { return OpenDialogCount() ? OpenDialog(OpenDialogCount() - 1) : 0; }

HWND DialogsTest::OpenControl(int id)
{
    HWND dlg = InnermostDialog();
    return dlg ? GetDlgItem(dlg, id) : 0;
}

std::string DialogsTest::ControlText(int id)
{
    HWND control = OpenControl(id);
    if (!control)
        return {};
    char text[1024] = {};
    GetWindowText(control, text, sizeof text);
    return text;
}

int DialogsTest::FocusedControlId()
{
    HWND dlg = InnermostDialog();
    HWND w = GetFocus();
    while (w && GetParent(w) != dlg)
        w = GetParent(w);
    return w ? GetDlgCtrlID(w) : 0;
}
