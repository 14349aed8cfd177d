/*
 * Creates a document window by asking the MDI client for it. CreateVia registers the class, marks
 * this object as the one being created and runs the lambda, so the window's first message attaches
 * the handle. The client needs its own window before that.
 */
#include "framework/MdiChild.h"

#include "framework/Application.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/user/Queue.h"

MdiChild::MdiChild(Window* parent, LPCSTR title) : Window(parent, title)
{
    Attr.Style = WS_VISIBLE;
    // Replaces the zero position and size that Window gives a parented object, leaving placement
    // to the system.
    Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
}

LPCSTR MdiChild::GetClassName() { return "TarnelMdiChild"; }

bool MdiChild::Create()
{
    if (!Parent || !Parent->Handle)
        return false;
    HWND client = Parent->Handle;
    return CreateVia([this, client] {
        Application* app = Application::Current();
        MDICREATESTRUCT mcs;
        mcs.szClass = GetClassName();
        mcs.szTitle = Title.c_str();
        mcs.hOwner = app ? app->Instance : 0;
        mcs.x = Attr.X;
        mcs.y = Attr.Y;
        mcs.cx = Attr.W;
        mcs.cy = Attr.H;
        mcs.style = static_cast<LONG>(Attr.Style);
        mcs.lParam = reinterpret_cast<LPARAM>(Attr.Param);
        return static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    });
}

void MdiChild::DefaultProcessing(Message& msg)
{
    msg.Result = DefMDIChildProc(msg.Receiver, msg.Msg, msg.WParam, msg.LParam);
}
