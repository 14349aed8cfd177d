/*
 * Builds the layers of an MDI program: frame, client and documents. Create prepares the client
 * object, then the frame's WM_CREATE leads to SetupWindow, which makes the client's window.
 * Documents can get their windows only after that, because they are created through the client.
 */
#include "framework/MdiFrame.h"

#include "framework/Application.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Queue.h"

namespace {
HINSTANCE ProgramInstance()
{
    Application* app = Application::Current();
    return app ? app->Instance : 0;
}
}

MdiFrame::MdiFrame(LPCSTR title, LPCSTR menuName, int childMenuPos) : Window(nullptr, title), ChildMenuPos(childMenuPos)
{
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (menuName)
        Attr.Menu = LoadMenu(ProgramInstance(), menuName);
}

MdiClient* MdiFrame::InitClientWindow() { return MakeChild<MdiClient>(); }

// The client object owns the new child from here on, before the child has a window.
MdiChild* MdiFrame::InitChild() { return ClientWindow ? static_cast<MdiChild*>(ClientWindow->AddChild(std::make_unique<MdiChild>(ClientWindow, ""))) : nullptr; }

MdiChild* MdiFrame::CreateChild()
{
    MdiChild* child = InitChild();
    if (child && !child->Create()) {
        // RemoveChild returns the owning pointer; dropping it deletes the object whose window
        // could not be made.
        ClientWindow->RemoveChild(child);
        return nullptr;
    }
    return child;
}

bool MdiFrame::Create()
{
    if (!ClientWindow)
        ClientWindow = InitClientWindow();
    // Must precede Window::Create, since the client's window is made during that call from
    // ClientAttr.
    if (ClientWindow)
        ClientWindow->ClientAttr.hWindowMenu = GetSubMenu(Attr.Menu, ChildMenuPos);
    return Window::Create();
}

// The client first, then the other children (tool and status bars), so that they lie above
// it in the Z order of creation.
void MdiFrame::SetupWindow()
{
    if (ClientWindow && !ClientWindow->Handle)
        ClientWindow->Create();
    Window::SetupWindow();
}

void MdiFrame::DefaultProcessing(Message& msg)
{
    // Zero until the client has its window; the frame already receives messages before then.
    HWND client = ClientWindow ? ClientWindow->Handle : 0;
    msg.Result = DefFrameProc(msg.Receiver, client, msg.Msg, msg.WParam, msg.LParam);
}

void MdiFrame::TileChildren(WPARAM how)
{
    if (ClientWindow)
        ClientWindow->SendMsg(WM_MDITILE, how);
}

void MdiFrame::CascadeChildren()
{
    if (ClientWindow)
        ClientWindow->SendMsg(WM_MDICASCADE);
}

void MdiFrame::ArrangeIcons()
{
    if (ClientWindow)
        ClientWindow->SendMsg(WM_MDIICONARRANGE);
}

bool MdiFrame::CloseChildren()
{
    if (!ClientWindow)
        return true;
    bool all = true;
    std::vector<Window*> children;
    // Works on a copy of the list, because ShutDownWindow takes the child out of the client's
    // children during the loop.
    ClientWindow->ForEach([&children](Window& w) { children.push_back(&w); });
    for (Window* child : children) {
        if (child->CanClose())
            child->ShutDownWindow();
        else
            all = false;
    }
    return all;
}
