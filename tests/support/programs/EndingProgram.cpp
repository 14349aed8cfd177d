// A small program of the system layer alone that ends in the way its argument names, for the
// test of how programs end (tests/winapi/host/ProgramEndingTest.cpp). Each way leaves a window
// that is on screen, or has just been destroyed, when the program ends.
//
//   return       main returns while an ownerless top-level window is on screen
//   exit-in-proc ExitProgram from the window's own procedure
//   exit-in-box  ExitProgram from a timer while a message box is open
//   destroy-self the window destroys itself in its handler and then ends the program there
//   shut-down    the system layer is shut down (twice) before main returns; what comes
//                after it is refused
//
// The window prints the destruction messages it hears.
#include "winapi/host/QtApplication.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/kernel/Process.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr UINT kEnd = WM_USER + 1;
std::string mode;

LRESULT EndingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        std::printf("%s\n", message == WM_DESTROY ? "WM_DESTROY" : "WM_NCDESTROY");
        std::fflush(stdout);
    }
    if (message == kEnd) {
        if (mode == "destroy-self")
            DestroyWindow(hwnd);
        ExitProgram(0);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void EndFromTimer(HWND, UINT, UINT, DWORD) { ExitProgram(0); }

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    mode = argv[1];
    InitializeQtApplication(argc, argv);
    WNDCLASS wc;
    wc.lpfnWndProc = EndingProc;
    wc.lpszClassName = "EndingWindow";
    if (!RegisterClass(&wc))
        return 2;
    HWND window = CreateWindow("EndingWindow", "Ending", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, 0, 0,
                               0, nullptr);
    if (!window)
        return 3;
    Pump();
    if (mode == "return")
        return 0;
    if (mode == "shut-down") {
        ShutDownSystemLayer();
        bool refused = !CreateWindow("EndingWindow", "Late", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 0, nullptr) &&
                       !PostMessage(0, kEnd, 0, 0) && !SetTimer(0, 0, 100, EndFromTimer) && !IsWindow(window);
        std::printf("%s\n", refused ? "refused after the end" : "accepted after the end");
        ShutDownSystemLayer();
        return 0;
    }
    if (mode == "exit-in-box") {
        SetTimer(0, 0, 100, EndFromTimer);
        MessageBox(0, "The program ends while this box is open.", "Ending", MB_OK);
        return 4;  // not reached: the timer ends the program inside the box
    }
    PostMessage(window, kEnd, 0, 0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    return 5;  // not reached
}
