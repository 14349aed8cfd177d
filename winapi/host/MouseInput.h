// Mouse input from the desktop: Qt mouse and wheel events on the stand-in's widgets become
// Win16 mouse messages. Internal to winapi/.
//
// The target is the capture window (every message as client input, coordinates signed and
// relative to its client area, no WM_SETCURSOR), else the window hit at the pointer
// (HitTestWindows: windows that let the mouse through pass it on). A button press on a
// window that is not the active one first sends WM_MOUSEACTIVATE and, unless it answers
// MA_NOACTIVATE(ANDEAT), activates its top-level window (WA_CLICKACTIVE) at once, so the
// focus arrives before the click is queued; MA_..ANDEAT drops the click. WM_SETCURSOR
// (hit code, mouse message) goes to the target before each message. Client hits give
// WM_MOUSEMOVE and WM_xBUTTONDOWN/UP/DBLCLK (double clicks only for classes with
// CS_DBLCLKS, on the window of the first click, in the order down, up, dblclk, up) with
// the MK_ flags; other hits give the WM_NC messages with the hit code and screen
// coordinates. A move replaces a move to the same window still waiting in the queue. The
// wheel scrolls the nearest window with a scroll bar in that direction by three lines a
// notch (WM_VSCROLL/WM_HSCROLL, then SB_ENDSCROLL).
#pragma once

#include "winapi/base/Types.h"

class QMouseEvent;
class QWheelEvent;

void RouteHostMouse(HWND receiver, QMouseEvent* event);
void RouteHostWheel(HWND receiver, QWheelEvent* event);
// The window is going away: a later click elsewhere does not complete its double click.
void ForgetMouseWindow(HWND hwnd);
