#include "framework/MdiClient.h"

#include "framework/Application.h"
#include "winapi/user/Queue.h"

MdiClient::MdiClient(Window* parent) : Window(parent)
{
    Attr.Style = WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE;
    ClientAttr.idFirstChild = kMdiFirstChildId;
}

LPCSTR MdiClient::GetClassName() { return "MDICLIENT"; }

// The class is the system's: the window is made with its own procedure and the object
// takes it over, so that default processing stays the client's.
bool MdiClient::Create()
{
    if (Handle)
        return true;
    if (!Parent || !Parent->Handle)
        return false;
    RegisterMdiClientClass();
    RECT r;
    GetClientRect(Parent->Handle, &r);
    Application* app = Application::Current();
    HWND h = CreateWindowEx(Attr.ExStyle, "MDICLIENT", "", Attr.Style, 0, 0, r.right, r.bottom, Parent->Handle,
                            Attr.Id, app ? app->Instance : 0, &ClientAttr);
    if (!h || !Subclass(h))
        return false;
    if (app)
        app->MdiClient = h;
    return true;
}

Window* MdiClient::GetActiveChild() const
{
    LRESULT active = SendMessage(Handle, WM_MDIGETACTIVE, 0, 0);
    return FromHandle(LOWORD(active));
}
