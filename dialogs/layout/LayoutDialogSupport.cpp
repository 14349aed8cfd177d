/*
 * Stands between the layout dialogs' controls and their values: FieldNumber parses what FieldText
 * reads, and a dialog whose check fails reports it through Refuse or RefuseField. Derived handler
 * tables build on the one here, which adds Help.
 */
#include "dialogs/layout/LayoutDialogSupport.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "core/text/StringUtils.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

void LayoutDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

const HandlerTable& LayoutDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {On(NotificationKey(LayoutHelpId), &LayoutDialog::CmHelp, "help topic")}};
    return table;
}

std::string LayoutDialog::FieldText(int id) const
{
    // An empty field gives an empty string; longer text is cut to 63 characters plus the
    // terminator.
    char text[64] = {};
    GetDlgItemText(Handle, id, text, sizeof text);
    return text;
}

void LayoutDialog::SetField(int id, const std::string& text) { SetDlgItemText(Handle, id, text.c_str()); }

// The indeterminate state of a three-state box is also non-zero and counts as ticked.
bool LayoutDialog::Checked(int id) const { return IsDlgButtonChecked(Handle, id) != 0; }

void LayoutDialog::Check(int id, bool on) { CheckDlgButton(Handle, id, on ? 1 : 0); }

bool LayoutDialog::FieldNumber(int id, long low, long high, long& value) const
{
    LONG number = 0;
    // On failure the caller's value stays unchanged.
    if (!ParseLongInRange(FieldText(id).c_str(), static_cast<LONG>(low), static_cast<LONG>(high), number))
        return false;
    value = number;
    return true;
}

void LayoutDialog::Refuse(const char* text) { RunMessageBox(Handle, text, CaptionPlain, MB_OK | MB_ICONEXCLAMATION); }

void LayoutDialog::RefuseField(const char* text, int id)
{
    Refuse(text);
    HWND field = GetDlgItem(Handle, id);
    // The focus moves only after the message box has closed.
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}
