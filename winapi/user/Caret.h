// The caret: one for the process, owned by one window, as in Win16.
//
// CreateCaret replaces any caret (whoever owned it) with a new one for the window, hidden
// once: ShowCaret makes it visible. Hide and show calls are counted; the caret shows while
// the count is 0 and its window is visible. It is drawn by inverting its rectangle over the
// copy of the backing image to the screen, never into the image, so painting cannot damage
// it; BeginPaint hides it until EndPaint all the same. It blinks at the blink time, and
// every SetCaretPos or ShowCaret starts it in its shown phase. A window that is destroyed
// takes its caret with it.
#pragma once

#include "winapi/base/Types.h"

// bitmap 0: a solid caret, 1: a grey one; width or height 0: the border width or height.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// hwnd 0 stands for whichever window owns the caret. FALSE when that window does not own it.
BOOL HideCaret(HWND hwnd);
BOOL ShowCaret(HWND hwnd);
// Client coordinates of the owner.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
void SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// For the on-screen part: whether the caret shows in the window now (and where, client
// coordinates), and the ScrollWindow rule (the caret moves with the pixels when it lies in
// the scrolled area, null meaning the whole client area).
bool CaretShownIn(HWND hwnd, RECT* rect, bool* grey);
void MoveCaretWithScroll(HWND hwnd, int dx, int dy, const RECT* area);
// The window is going away.
void ForgetCaretOwner(HWND hwnd);
