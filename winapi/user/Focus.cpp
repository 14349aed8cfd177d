/*
 * Holds the focus, capture and active windows and sends the messages that go with their changes.
 * SetFocus first activates the target's top-level window if another is active, then sends
 * WM_KILLFOCUS and WM_SETFOCUS. Those messages run window procedures that may move the focus or
 * destroy windows, so handles are checked again between steps. Windows of other processes go to
 * ActivateRemoteWindow instead.
 */
#include "winapi/user/Focus.h"

#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"

namespace {
HWND focusWindow = 0;
HWND captureWindow = 0;
HWND activeWindow = 0;

WORD Minimized(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) ? 1 : 0; }
}

HWND SetFocus(HWND hwnd)
{
    if (IsRemoteWindow(hwnd))
        return ActivateRemoteWindow(hwnd) ? focusWindow : 0;
    if (hwnd && !IsWindow(hwnd))
        return 0;
    // The caller learns the focus it had; activating the window's top-level window may have
    // moved the focus in between.
    HWND before = focusWindow;
    if (hwnd && TopLevelWindowOf(hwnd) != activeWindow)
        SetActiveWindow(TopLevelWindowOf(hwnd));
    // Read again, because activation may have changed it; if it already put the focus on hwnd, no
    // further messages are due.
    HWND old = focusWindow;
    if (hwnd == old)
        return before;
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The WM_KILLFOCUS handler may have destroyed hwnd; the focus is then 0.
    focusWindow = IsWindow(hwnd) ? hwnd : 0;
    HostFocusChanged(focusWindow);
    if (focusWindow)
        SendMessage(focusWindow, WM_SETFOCUS, old, 0);
    return before;
}

HWND GetFocus() { return focusWindow; }

HWND SetCapture(HWND hwnd)
{
    HWND old = captureWindow;
    // 0 ends the capture; a handle that is no window leaves it as it was.
    if (!hwnd || IsWindow(hwnd))
        captureWindow = hwnd;
    return old;
}

void ReleaseCapture() { captureWindow = 0; }

HWND GetCapture() { return captureWindow; }

HWND SetActiveWindow(HWND hwnd) { return ActivateWindowAs(hwnd, WA_ACTIVE); }

HWND ActivateWindowAs(HWND hwnd, WPARAM how)
{
    if (IsRemoteWindow(hwnd))
        return ActivateRemoteWindow(hwnd) ? activeWindow : 0;
    hwnd = TopLevelWindowOf(hwnd);
    HWND old = activeWindow;
    if (hwnd == old)
        return old;
    // Set before any message, so a handler that activates the same window again returns at once.
    activeWindow = hwnd;
    // The activated window comes to the top before it hears of it, as in Windows.
    HostActivationChanged(hwnd);
    if (old && IsWindow(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, Minimized(old)));
    if (hwnd && IsWindow(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, how, MAKELPARAM(old, Minimized(hwnd)));
    return old;
}

HWND GetActiveWindow() { return activeWindow; }

// Clears the handles without sending messages.
void ForgetFocusWindow(HWND hwnd)
{
    if (focusWindow == hwnd)
        focusWindow = 0;
    if (captureWindow == hwnd)
        captureWindow = 0;
    if (activeWindow == hwnd)
        activeWindow = 0;
}
