// Test support for the menu dialogs: the shipped initialization file (its menus), data file
// (the command names) and tool-bar icons, and input helpers for the innermost open dialog.
#pragma once

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/startup/StartUp.h"
#include "core/startup/ToolBarIcons.h"
#include "dialogs/menus/MenuPickers.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/Input.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MenuDialogsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        const std::string data = std::string(TARNEL_SOURCE_DIR) + "/data/";
        ASSERT_TRUE(CheckInitFileHeader(data + "tarnel.ini", {}));
        ASSERT_TRUE(LoadInitFile(data + "tarnel.ini"));
        CreateSharedResources();
        ASSERT_TRUE(LoadDataFile(data + "tarnel.dat"));
        LoadToolBarIcons(data + "tarnel.ini", "");
        InitMenuDialogsUnit();
    }
    void TearDown() override
    {
        ResetInjectedKeys();
        DialogsTest::TearDown();
        FreeDataFileTables();
        FreeToolBarIcons();
    }

    // A click in the middle of a control of the innermost dialog (twice: a double click).
    static void Click(int id, bool twice = false)
    {
        HWND control = OpenControl(id);
        ASSERT_TRUE(control) << "no control " << id;
        RECT r{};
        GetClientRect(control, &r);
        ClickHost(control, r.right / 2, r.bottom / 2, kHostLeftButton, 0, twice);
    }
    // Selects a row of a list box by keys, as the user would: Home, then Down.
    static void ChooseRow(int listId, int row)
    {
        SetFocus(OpenControl(listId));
        InjectKey(VK_HOME, kNoModifier, OpenControl(listId));
        for (int i = 0; i < row; ++i)
            InjectKey(VK_DOWN, kNoModifier, OpenControl(listId));
    }
    // A click (twice: a double click) on a visible row of a list box.
    static void ClickRow(int listId, int row, bool twice = false)
    {
        HWND list = OpenControl(listId);
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        ClickHost(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, kHostLeftButton, 0, twice);
    }
    static int SelectedRow(int listId) { return static_cast<int>(SendMessage(OpenControl(listId), LB_GETCURSEL, 0, 0)); }
    static std::vector<std::string> Rows(int listId)
    {
        std::vector<std::string> rows;
        HWND list = OpenControl(listId);
        int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[1024] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    static bool Enabled(int id) { return IsWindowEnabled(OpenControl(id)) != 0; }
    static bool Checked(int id) { return IsDlgButtonChecked(InnermostDialog(), id) != 0; }
    // Replaces an edit's text by typing, as the user would.
    static void TypeInto(int id, const char* text)
    {
        SetFocus(OpenControl(id));
        SendMessage(OpenControl(id), EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        InjectKey(VK_DELETE, kNoModifier, OpenControl(id));
        InjectText(text, OpenControl(id));
    }
};
