/*
 * Turns Qt mouse and wheel events into Win16 messages. RouteHostMouse notes pointer and button
 * state, picks the target window, and then works in a fixed order: error hits, double clicks,
 * activation, cursor, and last the queued message. The wheel path does not queue a mouse message
 * but drives the scroll bars directly. Some state outlives a single event: the windows of the last
 * two presses of each button, and the wheel travel that has not yet made a whole notch.
 * ForgetMouseWindow takes a dying window out of the press history.
 */
#include "winapi/host/MouseInput.h"

#include "winapi/user/Focus.h"
#include "winapi/user/Messages.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Queue.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <cstdlib>

namespace {
constexpr int kLinesPerNotch = 3;
constexpr int kNotch = 120;  // angle delta of one wheel notch

// Messages by button (left, right, middle): client down, up, double click, then the
// non-client ones.
struct ButtonMessages {
    Qt::MouseButton Button;
    WORD VirtualKey;
    UINT Down, Up, DoubleClick, NcDown, NcUp, NcDoubleClick;
};

// The row number here also indexes lastDown and downBefore, so a new row needs both arrays
// enlarged.
constexpr ButtonMessages kButtons[] = {
    {Qt::LeftButton, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
     WM_NCLBUTTONDBLCLK},
    {Qt::RightButton, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP,
     WM_NCRBUTTONDBLCLK},
    {Qt::MiddleButton, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP,
     WM_NCMBUTTONDBLCLK},
};

// The window each button last went down on, and the one before, for double clicks.
std::array<HWND, 3> lastDown{};
std::array<HWND, 3> downBefore{};
// Wheel travel short of a notch, indexed by SB_HORZ (0) and SB_VERT (1) and shared by all windows.
int wheelRemainder[2] = {0, 0};

const ButtonMessages* ButtonOf(Qt::MouseButton button)
{
    for (const ButtonMessages& b : kButtons)
        if (b.Button == button)
            return &b;
    return nullptr;
}

// Qt's button mask describes the state after the event, so a WM_LBUTTONDOWN carries MK_LBUTTON and
// the matching WM_LBUTTONUP does not.
WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Keeping the low 16 bits preserves negative coordinates as signed words: x = -5 is packed as
// 0xFFFB.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// WM_MOUSEACTIVATE and the activation it asks for; false when the click is to be dropped.
bool MouseActivate(HWND target, int hit, UINT message)
{
    HWND top = TopLevelWindowOf(target);
    LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    bool activate = answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT;
    // The program has just run its WM_MOUSEACTIVATE handler and may have destroyed or activated
    // the window there, so both are checked again.
    if (activate && top && IsWindow(top) && GetActiveWindow() != top)
        ActivateWindowAs(top, WA_CLICKACTIVE);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void NoteButtons(Qt::MouseButtons buttons)
{
    // Writes the state of all three buttons on every event, so a release that never arrived here
    // is made good by the next mouse event.
    for (const ButtonMessages& b : kButtons)
        SetHostButtonDown(b.VirtualKey, (buttons & b.Button) != 0);
}

// A move replaces the move to the same window that still waits in the queue.
void PostMove(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looks at the newest input alone: a move queued before a click is not overwritten by a move
    // after it, which keeps the order of input.
    MSG* last = NewestInputMessage();
    if (last && last->hwnd == target && last->message == message) {
        last->wParam = wParam;
        last->lParam = lParam;
        return;
    }
    PostInputMessage(target, message, wParam, lParam);
}

// The nearest window from `hwnd` up whose scroll bar of that direction is shown.
HWND ScrollTarget(HWND hwnd, DWORD styleBit)
{
    // Stops at the first window without WS_CHILD, so the wheel over a popup does not scroll its
    // owner.
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = (w->Style & WS_CHILD) ? FindWindowRecord(w->Parent) : nullptr) {
        if (w->Style & styleBit)
            return w->Handle;
    }
    return 0;
}

void ScrollByWheel(HWND hwnd, int bar, int delta)
{
    // A reference, so the rest carries over to the next event. A rest of 80 plus a delta of 100
    // makes 180: one notch, with 60 left.
    int& rest = wheelRemainder[bar];
    rest += delta;
    int notches = rest / kNotch;
    rest -= notches * kNotch;
    if (!notches)
        return;
    // SB_LINEUP and SB_LINEDOWN have the same values as SB_LINELEFT and SB_LINERIGHT, so one
    // choice serves both directions.
    WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // The program may destroy the window while handling a step, so this is tested before each one.
    // Two notches give six steps.
    for (int i = 0; i < std::abs(notches) * kLinesPerNotch && IsWindow(hwnd); ++i)
        ScrollBarAction(hwnd, bar, code, 0);
    ScrollBarAction(hwnd, bar, SB_ENDSCROLL, 0);
}

// Qt reports a double click as a second press followed by this event: the press waiting in
// the queue becomes the double click when the class wants double clicks and the first click
// was on the same window.
void CompleteDoubleClick(const WindowHit& target, const ButtonMessages& button, int index)
{
    WindowRecord* w = FindWindowRecord(target.Window);
    bool client = target.Hit == HTCLIENT;
    bool wanted = !client || (w && (w->Class->Style & CS_DBLCLKS));
    MSG* last = NewestInputMessage();
    UINT down = client ? button.Down : button.NcDown;
    // Each press moves the history on by one, so after the second press downBefore holds the
    // window of the first. If the program has already taken that press from the queue, nothing
    // matches and it stays a single click.
    if (wanted && downBefore[index] == target.Window && last && last->hwnd == target.Window && last->message == down)
        last->message = client ? button.DoubleClick : button.NcDoubleClick;
}

// Client hits in client coordinates with the MK_ flags, others as WM_NC messages with the
// hit code and the screen point.
void PostMouseMessage(const WindowHit& target, const ButtonMessages* button, bool press, POINT screen, WPARAM flags)
{
    WindowRecord* w = FindWindowRecord(target.Window);
    // Activation and WM_SETCURSOR ran program code before this point, so the target may be gone.
    if (!w)
        return;
    if (target.Hit == HTCLIENT) {
        POINT origin = ClientOriginOnScreen(*w);
        // Under capture the point can lie outside the client area: screen x 90 with the origin at
        // 100 gives -10.
        LPARAM at = PackPoint(POINT{screen.x - origin.x, screen.y - origin.y});
        if (!button)
            PostMove(target.Window, WM_MOUSEMOVE, flags, at);
        else
            PostInputMessage(target.Window, press ? button->Down : button->Up, flags, at);
        return;
    }
    WPARAM hit = static_cast<WORD>(target.Hit);
    if (!button)
        PostMove(target.Window, WM_NCMOUSEMOVE, hit, PackPoint(screen));
    else
        PostInputMessage(target.Window, press ? button->NcDown : button->NcUp, hit, PackPoint(screen));
}

void SendSetCursor(const WindowHit& target, UINT message)
{
    SendMessage(target.Window, WM_SETCURSOR, target.Window,
                MAKELPARAM(static_cast<WORD>(target.Hit), static_cast<WORD>(message)));
}
}

void RouteHostMouse(HWND receiver, QMouseEvent* event)
{
    QPoint global = event->globalPosition().toPoint();
    POINT screen{global.x(), global.y()};
    // Noted ahead of the returns below, so the state stays current even for buttons without a
    // table row and for points over no window.
    NoteHostPointer(screen);
    NoteButtons(event->buttons());
    QEvent::Type type = event->type();
    const ButtonMessages* button = type == QEvent::MouseMove ? nullptr : ButtonOf(event->button());
    if (type != QEvent::MouseMove && !button)
        return;
    // The row number within kButtons; a move gets 0 and does not use it.
    int index = button ? static_cast<int>(button - kButtons) : 0;

    HWND captured = GetCapture();
    WindowHit target = captured ? WindowHit{captured, HTCLIENT} : HitTestWindows(screen, TopLevelWindowOf(receiver));
    if (!target.Window)
        return;
    bool press = type == QEvent::MouseButtonPress;
    UINT message = button ? (press || type == QEvent::MouseButtonDblClick ? button->Down : button->Up) : WM_MOUSEMOVE;
    // Such a hit queues no mouse message and leaves the press history alone; the target hears
    // WM_SETCURSOR and nothing else.
    if (target.Hit == HTERROR) {
        SendSetCursor(target, message);
        return;
    }
    // Returns before the history is touched, because the press that came before this event has
    // already been recorded.
    if (type == QEvent::MouseButtonDblClick) {
        CompleteDoubleClick(target, *button, index);
        return;
    }
    if (press) {
        downBefore[index] = lastDown[index];
        lastDown[index] = target.Window;
        // A dropped click still sends its cursor message, and it has already entered the history
        // above.
        if (!captured && target.Window != GetActiveWindow() && !MouseActivate(target.Window, target.Hit, message)) {
            SendSetCursor(target, message);
            return;
        }
    }
    if (!captured)
        SendSetCursor(target, message);
    PostMouseMessage(target, button, press, screen, KeyFlags(event->buttons(), event->modifiers()));
}

void RouteHostWheel(HWND receiver, QWheelEvent* event)
{
    QPoint global = event->globalPosition().toPoint();
    POINT screen{global.x(), global.y()};
    HWND under = GetCapture();
    if (!under)
        under = HitTestWindows(screen, TopLevelWindowOf(receiver)).Window;
    QPoint delta = event->angleDelta();
    // The axes look for their targets separately, so one event can scroll two different windows.
    if (delta.y())
        if (HWND target = ScrollTarget(under, WS_VSCROLL))
            ScrollByWheel(target, SB_VERT, delta.y());
    if (delta.x())
        if (HWND target = ScrollTarget(under, WS_HSCROLL))
            ScrollByWheel(target, SB_HORZ, delta.x());
}

void ForgetMouseWindow(HWND hwnd)
{
    // Zero matches no later click, since RouteHostMouse returns early when there is no target
    // window.
    for (HWND& h : lastDown)
        if (h == hwnd)
            h = 0;
    for (HWND& h : downBefore)
        if (h == hwnd)
            h = 0;
}
