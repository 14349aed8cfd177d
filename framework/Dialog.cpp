/*
 * Runs a dialog window from a template resource, modally or modelessly, and ties it to a Dialog
 * object. Both ways pass the object's pointer to DialogProc, which subclasses the window on
 * WM_INITDIALOG and dispatches that message itself. Setup attaches the controls before data moves
 * from the buffer into them. Commands reach CloseWindow through Ok or Cancel, and modal_ decides
 * there how the window ends.
 */
#include "framework/Dialog.h"

#include "framework/Application.h"
#include "framework/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/WindowScreen.h"

namespace {
HINSTANCE ProgramInstance()
{
    Application* app = Application::Current();
    return app ? app->Instance : 0;
}
}

Dialog::Dialog(Window* parent, int resourceNumber) : Window(parent), number_(resourceNumber)
{
    Attr.Style = 0;
}

Dialog::Dialog(Window* parent, LPCSTR resourceName) : Window(parent), ResourceName(resourceName ? resourceName : "")
{
    Attr.Style = 0;
}

LPCSTR Dialog::TemplateName() const
{
    // A nonzero number travels as the pointer value itself, as with MAKEINTRESOURCE: 2001 becomes
    // the pointer 2001. Zero selects the name.
    return number_ ? reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(number_)) : ResourceName.c_str();
}

int Dialog::Execute()
{
    if (Handle)
        return -1;
    // Set before the call, because DialogBoxParam returns only after the dialog has ended and
    // CloseWindow reads the flag meanwhile.
    modal_ = true;
    HWND owner = Parent ? Parent->Handle : 0;
    int result = DialogBoxParam(ProgramInstance(), TemplateName(), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

bool Dialog::Create()
{
    if (Handle)
        return true;
    modal_ = false;
    HWND owner = Parent ? Parent->Handle : 0;
    return CreateDialogParam(ProgramInstance(), TemplateName(), owner, DialogProc, reinterpret_cast<LPARAM>(this)) != 0;
}

void Dialog::Show(int command)
{
    if (Handle)
        ShowWindow(Handle, command);
}

// Hands the dialog's window to the object on WM_INITDIALOG; from then on the object's table
// sees every message first and this procedure leaves the rest to the dialog manager.
BOOL Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG || FromHandle(hwnd))
        return FALSE;
    auto* self = reinterpret_cast<Dialog*>(lParam);
    if (!self || !self->Subclass(hwnd))
        return FALSE;
    Message msg{hwnd, message, wParam, lParam, TRUE};
    // This message has already passed the window procedure, so the new subclassing cannot catch it
    // and the table is called directly.
    self->Dispatch(msg);
    return msg.Result ? TRUE : FALSE;
}

void Dialog::SetupWindow()
{
    for (const auto& child : Children()) {
        if (auto* control = dynamic_cast<Control*>(child.get()); control && control->Attach(Handle))
            control->SetupWindow();
    }
    // Comes last: the base creates AutoCreate children that have no handle yet, so attached
    // controls must already have theirs.
    Window::SetupWindow();
}

void Dialog::WMInitDialog(Message& msg)
{
    if (!Title.empty())
        SetWindowText(Handle, Title.c_str());
    SetupWindow();
    TransferData(TransferDirection::SetData);
    msg.Result = TRUE;
}

void Dialog::TransferData(TransferDirection direction)
{
    if (!TransferBuffer)
        return;
    auto* at = static_cast<BYTE*>(TransferBuffer);
    for (const auto& child : Children()) {
        auto* control = dynamic_cast<Control*>(child.get());
        // A skipped control takes no space. With sizes 21 and 2 the second field lies at offset
        // 21, but at 0 when the first control is not enabled for transfer.
        if (control && control->TransferEnabled && control->Handle)
            at += control->Transfer(at, direction);
    }
}

void Dialog::CloseWindow(int result)
{
    if (!Handle)
        return;
    if (result == IDOK) {
        // A refusal leaves the dialog open, before anything is transferred.
        if (!CanClose())
            return;
        TransferData(TransferDirection::GetData);
    }
    if (modal_)
        ::EndDialog(Handle, result);
    else
        Destroy();
}

void Dialog::Ok(Message&) { CloseWindow(IDOK); }
void Dialog::Cancel(Message&) { CloseWindow(IDCANCEL); }

void Dialog::WMCommandFromControls(Message& msg)
{
    HWND from = msg.LParamLo();
    if (from) {
        Window* control = FromHandle(from);
        if (control && control != this && control->CallHandler(ControlNotificationKey(msg.LParamHi()), msg))
            return;
        // A handler found here ends the processing, so one for the IDOK button's notification
        // replaces the built-in Ok.
        if (CallHandler(NotificationKey(msg.WParam), msg))
            return;
    } else if (CallHandler(CommandKey(msg.WParam), msg)) {
        return;
    }
    if (msg.WParam == IDOK)
        Ok(msg);
    else if (msg.WParam == IDCANCEL)
        Cancel(msg);
    else if (from)
        DefaultProcessing(msg);
    else
        RouteCommand(msg);
}

const HandlerTable& Dialog::ClassHandlers()
{
    static const HandlerTable table{
        Window::ClassHandlers(),
        {
            On(WM_INITDIALOG, &Dialog::WMInitDialog, "attach the controls and fill them"),
            On(WM_COMMAND, &Dialog::WMCommandFromControls, "notifications to the control, then the dialog; OK and Cancel"),
        }};
    return table;
}
