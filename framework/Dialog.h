// Dialog objects: a dialog on a template resource, run modally (Execute) or modelessly
// (Create), with control objects attached by id to the template's controls and a transfer
// buffer exchanged with them.
//
// Design: the dialog's window is made by the stand-in's dialog loader; on WM_INITDIALOG the
// object takes the window over (its handler table first, the dialog manager's defaults
// after), attaches every control object to the control of its id, runs SetupWindow and
// fills the controls from the transfer buffer. OK asks CanClose, then reads the controls back
// into the buffer and ends the dialog with IDOK; Cancel ends it with IDCANCEL and leaves the
// buffer. A control's notification is offered to its own object's table first (key
// ControlNotificationKey(code)), then to the dialog's table (NotificationKey(id)).
#pragma once

#include "framework/Window.h"

#include <string>

class Dialog : public Window {
public:
    // The template by number (2001) or by name.
    Dialog(Window* parent, int resourceNumber);
    Dialog(Window* parent, LPCSTR resourceName);

    // Runs the dialog modally; IDOK or IDCANCEL, -1 when it could not be made.
    int Execute();
    // Makes the modeless dialog (shown when its template says WS_VISIBLE, else by Show).
    bool Create() override;
    void Show(int command = SW_SHOW);
    void SetupWindow() override;

    // Ends the dialog with the result: IDOK only when CanClose agrees, after the transfer.
    void CloseWindow(int result);
    using Window::CloseWindow;

    // The transfer buffer: the record whose leading fields the controls exchange, in the
    // order the control objects were created (packed: each control takes its own size).
    void* TransferBuffer = nullptr;
    enum class TransferDirection { SetData, GetData };
    virtual void TransferData(TransferDirection direction);

    bool IsModal() const { return modal_; }
    std::string ResourceName;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMInitDialog(Message& msg);
    void WMCommandFromControls(Message& msg);
    virtual void Ok(Message& msg);
    virtual void Cancel(Message& msg);

private:
    static BOOL DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LPCSTR TemplateName() const;

    int number_ = 0;
    bool modal_ = false;
};
