// Window scroll bars (WS_HSCROLL, WS_VSCROLL) and their messages.
//
// Design: a window scroll bar keeps a 16-bit range and position and never moves by itself:
// a click or drag on it sends WM_HSCROLL or WM_VSCROLL (wParam the SB_ code, LOWORD(lParam)
// the thumb position for SB_THUMBTRACK and SB_THUMBPOSITION, HIWORD(lParam) 0) to its
// window, synchronously, and the window moves the thumb with SetScrollPos; every action ends
// with SB_ENDSCROLL when the button is released. As in Win16, an empty range (min == max)
// hides a window scroll bar and a non-empty one shows it again; ShowScrollBar shows or hides
// it directly. Showing or hiding changes the client area, with WM_SIZE. The default range is
// 0..100. SB_CTL addresses a scroll bar control through its SBM_ messages.
#pragma once

#include "winapi/base/Types.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// WM_HSCROLL and WM_VSCROLL codes.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_LEFT = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_RIGHT = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// The messages of a scroll bar control (class "SCROLLBAR"), which SB_CTL sends.
constexpr UINT SBM_SETPOS = 0x00E0;    // wParam position, lParam redraw; returns the old one
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam min, lParam max
constexpr UINT SBM_GETRANGE = 0x00E3;  // lParam int[2] receiving min and max

// Positions are kept within the range; the previous position is returned.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
// SB_HORZ, SB_VERT or SB_BOTH.
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
