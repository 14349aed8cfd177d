/*
 * Gives the setup dialogs their shared access to controls by id, plus the conversion between lists
 * of strings and the text of a multi-line edit. A derived dialog fills a list box with JoinLines
 * and FillEdit, which leaves the edit marked as unmodified. On OK it asks ItemModified and runs
 * NonEmptyLines over ItemText only for boxes the user has changed. These calls need the dialog's
 * window to exist, so they belong in SetupWindow or later.
 */
#include "dialogs/tex/SetupDialog.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int HelpId = 998;
}

const HandlerTable& SetupDialog::ClassHandlers()
{
    // Built once, on the first call, from Dialog's table and the Help button's entry.
    static const HandlerTable table{Dialog::ClassHandlers(), {On(NotificationKey(HelpId), &SetupDialog::CmHelp, "help topic")}};
    return table;
}

void SetupDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

void SetupDialog::Refuse(const char* text) { RunMessageBox(Handle, text, CaptionPlain, MB_OK | MB_ICONEXCLAMATION); }

std::string SetupDialog::ItemText(int id) const
{
    HWND item = GetDlgItem(Handle, id);
    if (!item)
        return {};
    // The reported length can exceed the real one, so it only sizes the buffer, with one more
    // place for the terminator. The text is then cut at its first null.
    int length = GetWindowTextLength(item);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(item, text.data(), length + 1);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

void SetupDialog::SetItemText(int id, const std::string& text) { SetDlgItemText(Handle, id, text.c_str()); }

bool SetupDialog::Checked(int id) const { return IsDlgButtonChecked(Handle, id) != 0; }

void SetupDialog::SetChecked(int id, bool on) { CheckDlgButton(Handle, id, on ? 1 : 0); }

void SetupDialog::EnableItem(int id, bool on)
{
    if (HWND item = GetDlgItem(Handle, id))
        EnableWindow(item, on ? TRUE : FALSE);
}

void SetupDialog::LimitEdit(int id, std::size_t characters)
{
    SendDlgItemMessage(Handle, id, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

bool SetupDialog::ItemModified(int id) const { return SendDlgItemMessage(Handle, id, EM_GETMODIFY, 0, 0) != 0; }

void SetupDialog::ClearModified(int id) { SendDlgItemMessage(Handle, id, EM_SETMODIFY, 0, 0); }

bool SetupDialog::FillEdit(int id, const std::string& text, std::size_t limit)
{
    // With a limit of 4444, a text of 5000 characters gets room for 9444, while one of 63000 is
    // held to 65535.
    std::size_t room = text.size() > limit ? std::min(text.size() + limit, LargestEditLimit) : limit;
    SendDlgItemMessage(Handle, id, EM_LIMITTEXT, static_cast<WPARAM>(room), 0);
    SetItemText(id, text);
    // Has to come after the text is set, so that a later ItemModified reports only the user's own
    // changes.
    ClearModified(id);
    // A text of exactly 65535 characters also becomes read-only, as it leaves no room to type.
    if (text.size() < LargestEditLimit)
        return true;
    // More than an edit can take: shown but not editable, so that OK keeps it all.
    SendDlgItemMessage(Handle, id, EM_SETREADONLY, 1, 0);
    Refuse("This List is too Long to be Edited in the Dialog:  it is Shown Read-Only and Kept as it is.");
    return false;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::vector<std::string> NonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a", CR, LF, "b" the pieces are "a", an empty one between CR and LF, which is dropped,
    // and "b". A text ending in a line break gives one last empty piece, dropped likewise.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
