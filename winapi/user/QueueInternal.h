// How the queue reaches the modules that make or hold messages for it. Internal to winapi/.
#pragma once

#include "winapi/user/Timer.h"
#include "winapi/base/Types.h"

// Filter of PeekMessage/GetMessage: a window (0 for all) and a message range (0, 0 for all).
struct MessageFilter {
    HWND Window = 0;
    UINT Min = 0;
    UINT Max = 0;

    bool Passes(HWND hwnd, UINT message) const
    {
        if (Window && hwnd != Window)
            return false;
        return (Min == 0 && Max == 0) || (message >= Min && message <= Max);
    }
};

// Drops the queued messages of a window that is being freed.
void PurgeQueuedMessages(HWND hwnd);

// The newest input message still in the queue, or null: the mouse input coalesces moves
// and turns a press into a double click there.
MSG* NewestInputMessage();

// Painting (WindowPaint.cpp): whether some window has a pending update area, and the
// WM_PAINT of the first one that passes the filter. WM_PAINT stays until validated.
bool AnyWindowInvalid();
bool FindPaintMessage(const MessageFilter& filter, MSG* msg);
void ForgetInvalidWindow(HWND hwnd);

// Timers (Timer.cpp): whether a timer is due, the WM_TIMER of the first due timer that
// passes the filter (taking it restarts the timer's period), and the time to the next one.
bool AnyTimerDue();
bool FindTimerMessage(const MessageFilter& filter, bool remove, MSG* msg);
// The time to the next tick of a timer that passes the filter, 0 when one is due, -1 when
// there is none: a filtered wait must not wake for the due timers it leaves out.
int MillisecondsToNextTimer(const MessageFilter& filter = {});
void KillWindowTimers(HWND hwnd);
void KillAllTimers();
// The procedure of a registered timer, or null; DispatchMessage calls only these, never an
// address that merely arrived in an lParam.
TIMERPROC FindTimerProc(HWND hwnd, UINT id);

// Input state (Keyboard.cpp): follows key and mouse messages as they leave the input queue.
void TrackInputMessage(const MSG& msg);
// Whether the Alt key now released went down with no other key or button since (Keyboard.cpp).
bool AltPressedAlone();
// The cp1252 character of a key-down, or -1; sysKey for WM_SYSKEYDOWN.
int CharacterForKey(WORD virtualKey, bool sysKey);

// Focus, capture and activation (Focus.cpp): forget a window that is being destroyed.
void ForgetFocusWindow(HWND hwnd);
