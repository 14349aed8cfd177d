/*
 * Gives the option dialogs a shared Help command, a refusal box and the conversion between strings
 * and fixed character fields. Derived dialogs get the Help button by chaining their handler table
 * to this one.
 */
#include "dialogs/options/OptionDialog.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int HelpId = 998;
}

const HandlerTable& OptionDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(), {On(NotificationKey(HelpId), &OptionDialog::CmHelp, "help topic")}};
    return table;
}

void OptionDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

void OptionDialog::Refuse(const char* text, int focusId)
{
    RunMessageBox(Handle, text, CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
    if (!focusId)
        return;
    HWND field = GetDlgItem(Handle, focusId);
    SetFocus(field);
    // The low word is the start of the selection and the high word its end; 0xFFFF reaches past
    // the text, so all of it is selected.
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void CopyToField(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    // copy writes no terminator; the zero fill supplies it, which is why one byte is kept free.
    // The size must be at least 1.
    text.copy(field, std::min(text.size(), size - 1));
}

std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

void NumberToField(char* field, std::size_t size, long value) { CopyToField(field, size, std::to_string(value)); }
