// Window objects: the program's windows as C++ objects over the stand-in's window handles.
//
// Design: a Window object exists apart from its window: it is constructed with its parent
// object, title and creation attributes, and its window exists between Create and the
// window's destruction. A parent object owns its child objects (creation order, the
// framework's child order). All windows of the framework share one window procedure that
// finds the object by handle and dispatches through the object's handler table
// (HandlerTable.h): window messages by number; WM_COMMAND from a control to the
// notification entry of its control id; any other WM_COMMAND (menu, accelerator, a command
// sent by number) is a command n, offered to the command entry of n (Message.h) of the
// window with the keyboard focus and then of its parents up to the top, when the focus lies
// inside the receiver,
// else of the receiver and its parents. A message without an entry gets default
// processing (the default window procedure, or the procedure of a control the object
// subclassed). Later layers (MDI frame, client and child, dialogs, controls) override
// DefaultProcessing and add their own tables.
//
// Other code may call a handler by number directly (CallHandler) with a message record it
// then reads. An object that is shut down from inside a handler is deleted only when the
// outermost handler has returned. Deleting an object destroys its window while the object is
// still attached, so a subclassed control's own procedure hears WM_DESTROY and WM_NCDESTROY.
#pragma once

#include "framework/HandlerTable.h"
#include "framework/Message.h"
#include "winapi/user/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scroller;

// The attributes a window is created with.
struct WindowAttributes {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = CW_USEDEFAULT;
    int W = CW_USEDEFAULT;
    int H = CW_USEDEFAULT;
    WORD Id = 0;     // child windows
    HMENU Menu = 0;  // top-level windows
    LPVOID Param = nullptr;
};

class Window {
public:
    // A top-level window without a parent (WS_OVERLAPPEDWINDOW), a visible child window
    // otherwise. The parent only observes; ownership goes with AddChild/MakeChild.
    explicit Window(Window* parent, LPCSTR title = nullptr);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle = 0;
    Window* Parent = nullptr;
    WindowAttributes Attr;
    std::string Title;
    bool AutoCreate = true;  // SetupWindow of the parent creates this child's window

    // The window class: its name and attributes, registered on first Create.
    virtual LPCSTR GetClassName();
    virtual void GetWindowClass(WNDCLASS& wc);
    bool Register();

    // Creates the window (and, through SetupWindow, the windows of its children); false when
    // that failed. SetupWindow runs inside window creation, once the handle exists. A class
    // of another procedure (a control class) is subclassed once its window exists, and
    // SetupWindow runs then.
    virtual bool Create();
    virtual void SetupWindow();
    void Destroy();  // destroys the window; the object stays
    // Takes over a window that exists already (a dialog's control): the object's table
    // handles its messages and default processing goes to the window's own procedure. False
    // when the object has a window or the window has an object.
    bool Subclass(HWND hwnd);
    // Whether the window may close: by default, when every child agrees.
    virtual bool CanClose();
    // Closes on agreement: CanClose (the application's for the main window), then
    // ShutDownWindow.
    void CloseWindow();
    // Destroys the window and deletes the object (deferred while a handler runs) when a
    // parent owns it; the application deletes its main window after the loop.
    void ShutDownWindow();

    // Children, in creation order.
    Window* AddChild(std::unique_ptr<Window> child);
    std::unique_ptr<Window> RemoveChild(Window* child);
    template <typename T, typename... Args>
    T* MakeChild(Args&&... args)
    {
        return static_cast<T*>(AddChild(std::make_unique<T>(this, std::forward<Args>(args)...)));
    }
    const std::vector<std::unique_ptr<Window>>& Children() const { return children_; }
    template <typename F>
    void ForEach(F&& f) const
    {
        for (Window* child : ChildList())
            f(*child);
    }
    template <typename P>
    Window* FirstThat(P&& predicate) const
    {
        for (Window* child : ChildList()) {
            if (predicate(*child))
                return child;
        }
        return nullptr;
    }

    // Messages.
    LRESULT SendMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Handles the message as the window procedure would: its handler, else default processing.
    LRESULT Dispatch(Message& msg);
    // Calls the handler of a key (a message, notification or command key); false when the
    // table has none. The handler leaves its result in msg.Result.
    bool CallHandler(UINT key, Message& msg);
    virtual void DefaultProcessing(Message& msg);

    static Window* FromHandle(HWND hwnd);
    static const HandlerTable& ClassHandlers();
    virtual const HandlerTable& Handlers() const { return ClassHandlers(); }

    // The shared window procedure of framework classes, for classes registered elsewhere.
    static LRESULT StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    void WMCreate(Message& msg);
    void WMCommand(Message& msg);
    void WMClose(Message& msg);
    void WMDestroy(Message& msg);

    // A command: the handler of command key wParam on the route described above, else
    // default processing of this window.
    void RouteCommand(Message& msg);

    // Creates the window by another call than CreateWindowEx (an MDI child through its
    // client), with this object attached to the window's first message; false when no
    // window came of it.
    bool CreateVia(const std::function<HWND()>& make);

    // WM_HSCROLL and WM_VSCROLL of the window's own scroll bars go to its scroller
    // (GetScroller), else to default processing.
    virtual void DispatchScroll(Message& msg);
    virtual ::Scroller* GetScroller() { return nullptr; }

    // Default processing calls this procedure; an object attached to a control keeps the
    // control's own procedure here.
    WNDPROC DefaultProc = DefWindowProc;

private:
    void Attach(HWND hwnd);
    void Detach();
    Window* CommandStart() const;
    std::vector<Window*> ChildList() const;

    std::vector<std::unique_ptr<Window>> children_;
    bool inDestructor_ = false;
};

// Deletes the objects shut down from inside handlers; the message loop calls it at top
// level, and it runs by itself when the outermost handler returns.
void DeletePendingWindows();
