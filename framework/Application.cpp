/*
 * Carries the program from its main window to its exit code. Run builds, creates and shows the
 * window, then MessageLoop offers each message to the Process methods and dispatches what they
 * leave. The constructor makes the object the one Current returns, and its destructor clears that
 * again.
 */
#include "framework/Application.h"

#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowScreen.h"

namespace {
Application* current = nullptr;
}

Application::Application(LPCSTR name, HINSTANCE instance, int cmdShow)
    : Name(name ? name : ""), Instance(instance), CmdShow(cmdShow)
{
    current = this;
}

Application::~Application()
{
    // Current still returns this object while the windows go, so code run by their destruction can
    // use it.
    MainWindow.reset();
    DeletePendingWindows();
    DestroyAllWindows();  // windows neither the main window nor its children own
    if (current == this)
        current = nullptr;
}

Application* Application::Current() { return current; }

void Application::InitMainWindow() { MainWindow = std::make_unique<Window>(nullptr, Name.c_str()); }

bool Application::CanClose() { return !MainWindow || MainWindow->CanClose(); }

int Application::Run()
{
    // An override may leave MainWindow empty, hence the check that follows.
    InitMainWindow();
    if (!MainWindow)
        return Status = -1;
    if (!MainWindow->Create())
        return Status = -1;
    ShowWindow(MainWindow->Handle, CmdShow);
    return MessageLoop();
}

int Application::MessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        DeletePendingWindows();
    }
    // The code from WM_QUIT is cut to a signed 16-bit value: 65535 becomes -1.
    Status = static_cast<short>(msg.wParam);
    return Status;
}

bool Application::ProcessAppMsg(MSG& msg)
{
    return ProcessDialogMessage(msg) || ProcessMdiAccels(msg) || ProcessAccels(msg);
}

bool Application::ProcessDialogMessage(MSG&) { return false; }
bool Application::ProcessMdiAccels(MSG& msg) { return MdiClient && TranslateMDISysAccel(MdiClient, &msg); }

bool Application::ProcessAccels(MSG& msg)
{
    return Accelerators && MainWindow && MainWindow->Handle && TranslateAccelerator(MainWindow->Handle, Accelerators, &msg);
}
