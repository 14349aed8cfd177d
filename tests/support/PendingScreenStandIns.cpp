// Stand-ins for the scroll-bar, scrolling and caret calls until the system layer's on-screen
// part defines them: they keep the state the calls set so that tests can read it back, and
// scrolling repaints the whole client area. Weak, so that the real calls win; this file goes
// when they exist.
#include "framework/PendingScreenApi.h"
#include "winapi/WindowPaint.h"

#include <map>
#include <utility>

namespace {
struct Bar {
    int Minimum = 0, Maximum = 0, Position = 0;
    bool Shown = true;
};
std::map<std::pair<HWND, int>, Bar> bars;
HWND caretOwner = 0;
POINT caretPosition;
}

#define STAND_IN __attribute__((weak))

STAND_IN int SetScrollPos(HWND hwnd, int bar, int position, BOOL)
{
    Bar& b = bars[{hwnd, bar}];
    int old = b.Position;
    b.Position = position < b.Minimum ? b.Minimum : position > b.Maximum ? b.Maximum : position;
    return old;
}
STAND_IN int GetScrollPos(HWND hwnd, int bar) { return bars[{hwnd, bar}].Position; }
STAND_IN void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL)
{
    Bar& b = bars[{hwnd, bar}];
    b.Minimum = minimum;
    b.Maximum = maximum;
}
STAND_IN void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum)
{
    Bar& b = bars[{hwnd, bar}];
    *minimum = b.Minimum;
    *maximum = b.Maximum;
}
STAND_IN void ShowScrollBar(HWND hwnd, int bar, BOOL show) { bars[{hwnd, bar}].Shown = show; }
STAND_IN void ScrollWindow(HWND hwnd, int, int, const RECT*, const RECT*) { InvalidateRect(hwnd, nullptr, TRUE); }

STAND_IN void CreateCaret(HWND hwnd, HBITMAP, int, int) { caretOwner = hwnd; }
STAND_IN void DestroyCaret() { caretOwner = 0; }
STAND_IN void SetCaretPos(int x, int y) { caretPosition = {x, y}; }
STAND_IN void GetCaretPos(POINT* point) { *point = caretPosition; }
STAND_IN void HideCaret(HWND) {}
STAND_IN void ShowCaret(HWND) {}
