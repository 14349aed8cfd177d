#include "framework/Window.h"

#include "framework/Application.h"
#include "framework/Scroller.h"
#include "winapi/controls/Controls.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <unordered_map>

namespace {
// On the heap and never destroyed, as the system layer's window tables: an object deleted
// during static destruction would destroy its window after Qt's platform state is gone.
std::unordered_map<HWND, Window*>& objects = *new std::unordered_map<HWND, Window*>;
// The object whose window is being created: the shared procedure attaches it to the handle
// of the first message, which arrives before CreateWindow returns.
Window* creating = nullptr;
int dispatchDepth = 0;
std::vector<std::unique_ptr<Window>>& pending = *new std::vector<std::unique_ptr<Window>>;  // shut down inside a handler

HINSTANCE ProgramInstance()
{
    Application* app = Application::Current();
    return app ? app->Instance : 0;
}

bool IsMainWindow(const Window* w)
{
    Application* app = Application::Current();
    return app && app->MainWindow.get() == w;
}

// The parent along child windows only: a top-level window's owner is not on the route.
HWND ChildParent(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : 0; }

Window* NearestObject(HWND hwnd)
{
    for (; hwnd; hwnd = ChildParent(hwnd)) {
        if (Window* w = Window::FromHandle(hwnd))
            return w;
    }
    return nullptr;
}

void DeleteWhenSafe(std::unique_ptr<Window> w)
{
    pending.push_back(std::move(w));
    if (dispatchDepth == 0)
        DeletePendingWindows();
}
}

Window::Window(Window* parent, LPCSTR title) : Parent(parent), Title(title ? title : "")
{
    if (parent) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW;
    }
}

// The window goes while the object is still attached, so that a control the object
// subclassed hears its own WM_DESTROY and WM_NCDESTROY; the object's handlers are no longer
// called then (its derived parts are gone), only default processing.
Window::~Window()
{
    inDestructor_ = true;
    if (Handle)
        DestroyWindow(Handle);
    Detach();
    if (creating == this)
        creating = nullptr;
}

LPCSTR Window::GetClassName() { return "TarnelWindow"; }

void Window::GetWindowClass(WNDCLASS& wc)
{
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StandardWindowProc;
    wc.hInstance = ProgramInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = 5 + 1;  // COLOR_WINDOW + 1: the system window colour
    wc.lpszClassName = GetClassName();
}

bool Window::Register()
{
    WNDCLASS wc;
    if (GetClassInfo(ProgramInstance(), GetClassName(), &wc))
        return true;
    // A standard control's name is the system's class: registered there, never shadowed by
    // a class of ours that every later control of that name would get.
    if (EnsureControlClass(GetClassName()))
        return true;
    wc = WNDCLASS{};
    GetWindowClass(wc);
    return RegisterClass(&wc) != 0;
}

bool Window::Create()
{
    if (Handle)
        return true;
    if ((Attr.Style & WS_CHILD) && (!Parent || !Parent->Handle))
        return false;
    if (!Register())
        return false;
    // Only a class of the shared procedure attaches the object on its first message; a
    // window of another class (BUTTON, EDIT ...) is subclassed once it exists.
    WNDCLASS wc;
    bool ownClass = GetClassInfo(ProgramInstance(), GetClassName(), &wc) && wc.lpfnWndProc == StandardWindowProc;
    Window* saved = creating;
    creating = ownClass ? this : nullptr;
    HWND parent = Parent ? Parent->Handle : 0;
    HMENU menu = (Attr.Style & WS_CHILD) ? Attr.Id : Attr.Menu;
    HWND h = CreateWindowEx(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                            parent, menu, ProgramInstance(), Attr.Param);
    creating = saved;
    if (h && !ownClass && !Handle && Subclass(h))
        SetupWindow();
    return h != 0 && Handle == h;
}

bool Window::CreateVia(const std::function<HWND()>& make)
{
    if (Handle)
        return true;
    if (!Register())
        return false;
    Window* saved = creating;
    creating = this;
    HWND h = make();
    creating = saved;
    return h != 0 && Handle == h;
}

void Window::SetupWindow()
{
    for (Window* child : ChildList()) {
        if (child->AutoCreate && !child->Handle)
            child->Create();
    }
}

bool Window::Subclass(HWND hwnd)
{
    if (Handle || !IsWindow(hwnd) || FromHandle(hwnd))
        return false;
    DefaultProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(StandardWindowProc)));
    Attach(hwnd);
    return true;
}

void Window::Destroy()
{
    if (Handle)
        DestroyWindow(Handle);
}

bool Window::CanClose()
{
    return !FirstThat([](Window& child) { return !child.CanClose(); });
}

void Window::CloseWindow()
{
    Application* app = Application::Current();
    bool agreed = IsMainWindow(this) ? app->CanClose() : CanClose();
    if (agreed)
        ShutDownWindow();
}

void Window::ShutDownWindow()
{
    Destroy();
    if (Parent) {
        if (std::unique_ptr<Window> self = Parent->RemoveChild(this))
            DeleteWhenSafe(std::move(self));
    }
}

Window* Window::AddChild(std::unique_ptr<Window> child)
{
    child->Parent = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<Window> Window::RemoveChild(Window* child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    std::unique_ptr<Window> removed = std::move(*it);
    children_.erase(it);
    return removed;
}

std::vector<Window*> Window::ChildList() const
{
    std::vector<Window*> list;
    for (const auto& c : children_)
        list.push_back(c.get());
    return list;
}

LRESULT Window::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(Handle, message, wParam, lParam);
}

LRESULT Window::Dispatch(Message& msg)
{
    if (msg.Msg >= kNotificationBase || !CallHandler(msg.Msg, msg))
        DefaultProcessing(msg);
    return msg.Result;
}

bool Window::CallHandler(UINT key, Message& msg)
{
    const HandlerEntry* entry = Handlers().Find(key);
    if (!entry)
        return false;
    (this->*(entry->Function))(msg);
    return true;
}

void Window::DefaultProcessing(Message& msg)
{
    msg.Result = CallWindowProc(DefaultProc, msg.Receiver, msg.Msg, msg.WParam, msg.LParam);
}

Window* Window::FromHandle(HWND hwnd)
{
    auto it = objects.find(hwnd);
    return it == objects.end() ? nullptr : it->second;
}

const HandlerTable& Window::ClassHandlers()
{
    static const HandlerTable table{
        On(WM_CREATE, &Window::WMCreate, "set up the window"),
        On(WM_COMMAND, &Window::WMCommand, "route notifications and commands"),
        On(WM_CLOSE, &Window::WMClose, "close on agreement"),
        On(WM_DESTROY, &Window::WMDestroy, "end the loop with the main window"),
        On(WM_HSCROLL, &Window::DispatchScroll, "scroll bar to the scroller"),
        On(WM_VSCROLL, &Window::DispatchScroll, "scroll bar to the scroller"),
    };
    return table;
}

LRESULT Window::StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(hwnd);
    if (!w && creating && !creating->Handle) {
        w = creating;
        w->Attach(hwnd);
    }
    if (!w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    Message msg{hwnd, message, wParam, lParam, 0};
    ++dispatchDepth;
    if (w->inDestructor_)
        w->Window::DefaultProcessing(msg);
    else
        w->Dispatch(msg);
    if (message == WM_NCDESTROY)
        w->Detach();
    if (--dispatchDepth == 0)
        DeletePendingWindows();
    return msg.Result;
}

void Window::WMCreate(Message& msg)
{
    SetupWindow();
    DefaultProcessing(msg);
}

void Window::WMCommand(Message& msg)
{
    if (msg.LParamLo() != 0) {
        if (!CallHandler(NotificationKey(msg.WParam), msg))
            DefaultProcessing(msg);
        return;
    }
    RouteCommand(msg);
}

void Window::RouteCommand(Message& msg)
{
    UINT key = CommandKey(msg.WParam);
    for (Window* w = CommandStart(); w; w = w->Handle ? NearestObject(ChildParent(w->Handle)) : nullptr) {
        if (w->CallHandler(key, msg))
            return;
    }
    DefaultProcessing(msg);
}

Window* Window::CommandStart() const
{
    HWND focus = GetFocus();
    if (Handle && focus && (focus == Handle || IsChild(Handle, focus))) {
        if (Window* w = NearestObject(focus))
            return w;
    }
    return const_cast<Window*>(this);
}

void Window::DispatchScroll(Message& msg)
{
    ::Scroller* scroller = GetScroller();
    // A control's scroll bar (hwnd in the high word) is not the window's own.
    if (!scroller || msg.LParamHi() != 0) {
        DefaultProcessing(msg);
        return;
    }
    if (msg.Msg == WM_HSCROLL)
        scroller->HScroll(msg.WParam, static_cast<short>(msg.LParamLo()));
    else
        scroller->VScroll(msg.WParam, static_cast<short>(msg.LParamLo()));
}

void Window::WMClose(Message&) { CloseWindow(); }

void Window::WMDestroy(Message& msg)
{
    if (IsMainWindow(this))
        PostQuitMessage(0);
    DefaultProcessing(msg);
}

void Window::Attach(HWND hwnd)
{
    Handle = hwnd;
    objects[hwnd] = this;
}

void Window::Detach()
{
    if (Handle)
        objects.erase(Handle);
    Handle = 0;
}

void DeletePendingWindows()
{
    while (!pending.empty()) {
        std::vector<std::unique_ptr<Window>> batch = std::move(pending);
        pending.clear();
    }
}
