/*
 * Gives the option dialogs their shared handling: the Help button goes to the topic number passed
 * to the constructor, and a refused field is reported and made ready for retyping.
 */
#include "dialogs/document/DocumentDialogs.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
constexpr int HelpId = 998;
}

void DocumentOptionDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

void DocumentOptionDialog::RefuseField(int id, const char* message)
{
    // The box is modal, so the focus is set only after it closes; set earlier, it would move away
    // to the box.
    RunMessageBox(Handle, message, CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(Handle, id);
    if (field) {
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

const HandlerTable& DocumentOptionDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {On(NotificationKey(HelpId), &DocumentOptionDialog::CmHelp, "help topic")}};
    return table;
}
