// Keyboard input into the controls of the innermost open dialog, for tests that work dialogs: each
// puts the focus on the control by id and then types, as a user who clicked it would.
#pragma once

#include "tests/support/Input.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <string>

namespace dialog_input {
inline HWND Control(int id)
{
    HWND dlg = OpenDialogCount() ? OpenDialog(OpenDialogCount() - 1) : 0;
    return dlg ? GetDlgItem(dlg, id) : 0;
}

// A button or check box pressed with the space bar.
inline void Press(int id)
{
    SetFocus(Control(id));
    InjectKey(VK_SPACE);
}

// OK with Enter from the OK button itself (Enter on another push button would press that one).
inline void PressOk()
{
    SetFocus(Control(IDOK));
    InjectKey(VK_RETURN);
}

// The edit's whole text replaced by typing; "\n" types Enter (a new line in a multi-line box).
inline void TypeInto(int id, const std::string& text)
{
    HWND edit = Control(id);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    if (text.empty()) {
        InjectKey(VK_DELETE);
        return;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            InjectText(part.c_str());
        if (end == std::string::npos)
            break;
        InjectKey(VK_RETURN);
        start = end + 1;
    }
}

// The list's row chosen by a click on it (the row must be in view).
inline void ChooseRow(int id, int row)
{
    HWND list = Control(id);
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    ClickHost(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline std::string Text(int id)
{
    HWND item = Control(id);
    if (!item)
        return {};
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
    GetWindowText(item, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

inline bool Enabled(int id) { return IsWindowEnabled(Control(id)) != FALSE; }
inline bool Checked(int id) { return IsDlgButtonChecked(GetParent(Control(id)), id) != 0; }
}  // namespace dialog_input
