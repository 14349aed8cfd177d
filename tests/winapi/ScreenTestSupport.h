// Windows on the offscreen screen for the tests of the on-screen part: recorded windows of
// a class with the attributes a test needs, and the Qt widgets behind a window.
#pragma once

#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/host/WindowSurface.h"

#include <QScrollBar>
#include <QWidget>

#include <string>

// A class whose windows the active RecordingWindows records (it shares their procedure).
inline void RegisterRecordedClass(LPCSTR name, UINT classStyle, HBRUSH background = 0, HCURSOR cursor = 0)
{
    WNDCLASS recorded;
    GetClassInfo(0, "TarnelTestWindow", &recorded);
    WNDCLASS wc;
    if (GetClassInfo(0, name, &wc))
        UnregisterClass(name, 0);
    wc = WNDCLASS{};
    wc.style = classStyle;
    wc.lpfnWndProc = recorded.lpfnWndProc;
    wc.hbrBackground = background;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

inline QWidget* FrameOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->Surface ? w->Surface->Frame.get() : nullptr;
}

inline QWidget* ClientOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->Surface ? w->Surface->Client : nullptr;
}

inline QScrollBar* BarOf(HWND hwnd, int bar)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->Surface ? w->Surface->Bars[bar] : nullptr;
}

// A widget's rectangle on the screen.
inline QRect ScreenTestRect(QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

inline RECT ClientRectOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

class ScreenTest : public WindowsTest {
protected:
    RecordingWindows windows;
};
