// What the standard controls share (internal to winapi/controls): the font a control was
// given, notifications to its parent, the parent's colours, and small drawing helpers.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// WM_SETFONT / WM_GETFONT for every control; 0 means the system font.
void SetControlFont(HWND hwnd, HFONT font);
HFONT ControlFont(HWND hwnd);
void ForgetControl(HWND hwnd);

// Where a control's notifications go: its parent, unless another window took them over
// (a combo box's own list and edit report to the combo box).
void SetNotifyTarget(HWND hwnd, HWND target);
HWND NotifyTarget(HWND hwnd);
// WM_COMMAND with the Win16 packing: wParam the id, lParam MAKELONG(control, code).
void NotifyParent(HWND hwnd, WORD code);

// A DC of the window with the control's font selected; restores on destruction.
class ControlDC {
public:
    explicit ControlDC(HWND hwnd, HDC paintDc = 0);
    ~ControlDC();
    ControlDC(const ControlDC&) = delete;
    ControlDC& operator=(const ControlDC&) = delete;
    HDC dc = 0;

private:
    HWND hwnd_;
    bool own_;
    HGDIOBJ oldFont_ = 0;
};

// Asks the parent for the colours of the control (WM_CTLCOLOR); a brush of 0 means the
// parent left it, and the system colours for the kind are set instead. Returns the brush to
// fill with and whether the caller must delete it.
HBRUSH ControlBrush(HWND hwnd, HDC dc, WORD kind, bool* owned);

void FillColor(HDC dc, const RECT& rect, COLORREF color);
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// A raised (pressed false) or sunk 3-D edge of one pixel inside the rectangle.
void DrawEdge3D(HDC dc, const RECT& rect, bool pressed);
// The dotted focus outline (drawn twice it is gone again).
void DrawFocusOutline(HDC dc, const RECT& rect);

// The width of a text in the DC's font, and its line height.
int TextWidth(HDC dc, const char* text, int count);
int LineHeight(HDC dc);

// The character a text marks with "&" (upper-cased), 0 for none.
char MnemonicOf(const std::string& text);

// cp1252 upper case of one byte.
char UpperAnsi(char c);

// Sent by a push button to its dialog when the focus comes to it or leaves it (wParam the
// window that has the focus now), so the dialog can move its default push button.
constexpr UINT kDialogFocusMoved = 0x0093;
// Whether the window is a dialog of the dialog class.
bool IsDialogWindow(HWND hwnd);
