/*
 * Keeps the process's one caret as a single record and derives its rectangle and its visibility
 * from it. Nothing is drawn here: a change invalidates the caret's rectangle in the owner's client
 * widget, and the on-screen part asks CaretShownIn whether and where to draw. A timer flips the
 * phase while the caret is not hidden, and RestartBlink puts timer and phase back in step after
 * changes to the record.
 */
#include "winapi/user/Caret.h"

#include "winapi/host/EventLoop.h"
#include "winapi/base/Rect.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/host/WindowSurface.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr UINT kDefaultBlinkTime = 530;
constexpr HBITMAP kGreyCaret = 1;

struct CaretState {
    HWND Owner = 0;
    int Width = 0;
    int Height = 0;
    bool Grey = false;
    POINT Pos;
    int HideCount = 0;
    bool Phase = true;  // the shown half of a blink
};

CaretState caret;
UINT blinkTime = kDefaultBlinkTime;
QTimer* blinkTimer = nullptr;  // lives as long as the application

RECT CaretRect() { return RECT{caret.Pos.x, caret.Pos.y, caret.Pos.x + caret.Width, caret.Pos.y + caret.Height}; }

// Works on the rectangle of the moment, so a caller that moves or drops the caret must call it
// before the change to erase the old place.
void Repaint()
{
    if (WindowRecord* w = FindWindowRecord(caret.Owner))
        UpdateClientWidget(*w, CaretRect());
}

void Blink()
{
    caret.Phase = !caret.Phase;
    Repaint();
}

// Starts the blink in its shown phase, or stops it while the caret is hidden.
void RestartBlink()
{
    caret.Phase = true;
    // Without a Qt application no timer can be made; the phase then stays true and the caret shows
    // steadily.
    bool running = caret.Owner && caret.HideCount == 0;
    if (running && QtApplicationExists()) {
        if (!blinkTimer) {
            blinkTimer = new QTimer(QCoreApplication::instance());
            QObject::connect(blinkTimer, &QTimer::timeout, Blink);
        }
        // Starting a running timer begins a full interval again, so a caret that keeps moving
        // stays visible.
        blinkTimer->start(static_cast<int>(blinkTime));
    } else if (blinkTimer) {
        blinkTimer->stop();
    }
}

bool Owns(HWND hwnd) { return caret.Owner && (hwnd == 0 || hwnd == caret.Owner); }
}

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // The old caret goes while its record still stands, since erasing it needs its owner and
    // rectangle.
    DestroyCaret();
    caret.Owner = hwnd;
    caret.Width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.Height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    caret.Grey = bitmap == kGreyCaret;
    caret.Pos = POINT{};
    caret.HideCount = 1;
    RestartBlink();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!caret.Owner)
        return FALSE;
    Repaint();
    caret = CaretState{};
    RestartBlink();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!Owns(hwnd))
        return FALSE;
    // Only the step from 0 to 1 changes the screen. Two hides count to 2 and need two shows.
    if (caret.HideCount++ == 0) {
        Repaint();
        RestartBlink();
    }
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    if (!Owns(hwnd))
        return FALSE;
    // A show at count 0 changes nothing, so surplus shows are not saved up against a later hide.
    if (caret.HideCount > 0 && --caret.HideCount == 0) {
        RestartBlink();
        Repaint();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!caret.Owner)
        return FALSE;
    // Two repaints: one for the rectangle being left, one for the new one.
    Repaint();
    caret.Pos = POINT{x, y};
    RestartBlink();
    Repaint();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = caret.Pos;
    return TRUE;
}

void SetCaretBlinkTime(UINT milliseconds)
{
    // 0 restores the default of 530 ms.
    blinkTime = milliseconds ? milliseconds : kDefaultBlinkTime;
    RestartBlink();
}

UINT GetCaretBlinkTime() { return blinkTime; }

bool CaretShownIn(HWND hwnd, RECT* rect, bool* grey)
{
    if (!hwnd || hwnd != caret.Owner || caret.HideCount != 0 || !caret.Phase || !IsWindowVisible(hwnd))
        return false;
    if (rect)
        *rect = CaretRect();
    if (grey)
        *grey = caret.Grey;
    return true;
}

void MoveCaretWithScroll(HWND hwnd, int dx, int dy, const RECT* area)
{
    // The caret's top left corner alone decides whether it lies in the area. At (10, 20), a scroll
    // by dy -16 takes it to (10, 4).
    if (hwnd != caret.Owner || (area && !PtInRect(area, caret.Pos)))
        return;
    SetCaretPos(caret.Pos.x + dx, caret.Pos.y + dy);
}

void ForgetCaretOwner(HWND hwnd)
{
    if (hwnd && hwnd == caret.Owner)
        DestroyCaret();
}
