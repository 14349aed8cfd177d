// Windows and window classes of the stand-in layer.
//
// Design: every window is a record in one handle table (16-bit handles, never 0, not
// reused soon), with its class, procedure, styles, rectangle, text, extra bytes, parent and
// children. Messages reach a window only through its procedure: SendMessage calls it
// directly, the queue (Queue.h) calls it from DispatchMessage. Text travels as cp1252 and
// goes through WM_SETTEXT/WM_GETTEXT, so that a procedure may answer it itself.
//
// Creation sends, before CreateWindow returns, WM_NCCREATE, WM_CREATE, WM_SIZE
// (SIZE_RESTORED) and WM_MOVE. Destruction sends WM_DESTROY to the window and then to its
// children, then WM_NCDESTROY to the children and the window; IsWindow is false from then
// on. A record whose procedure is still running (a window destroyed from inside its own
// handler) is freed only when that procedure returns. Child windows are kept in Z order
// with the first created on top (dialog order); a new top-level window goes on top.
//
// The on-screen part (WindowScreen.h: Qt widgets, backing images, ShowWindow, MoveWindow,
// non-client metrics) builds on the same records: the client area is the window rectangle
// less the non-client area its style asks for, and a window created with WS_VISIBLE is
// shown (and, when top-level, activated) once WM_MOVE has been sent.
#pragma once

#include "winapi/user/Messages.h"
#include "winapi/base/Types.h"
#include "winapi/user/WindowStyles.h"

#include <cstdint>

using LONG_PTR = std::intptr_t;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// lParam of WM_NCCREATE and WM_CREATE, in Win16 field order.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = 0;
    HMENU hMenu = 0;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Classes. Names compare without regard to case. A class cannot be registered twice, nor
// unregistered while it has windows.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);  // GCW_HBRBACKGROUND changes every window of the class
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// Creation and destruction. For a child window hMenu is its id; for a top-level window the
// parent argument is its owner.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Relations. GetParent gives the owner of a top-level window, as in Win16.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);  // 0: the topmost top-level window
HWND GetNextWindow(HWND hwnd, UINT relation);
// The control id as Win16's 16-bit int gave it: -1 for the id 0xFFFF (the status bar's);
// ids of 0x8000 and above compare as WORD.
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// Text (cp1252).
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// Window words. Indexes >= 0 address the cbWndExtra bytes; a 64-bit pointer needs the
// LongPtr forms, which also reach GWL_WNDPROC.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// State.
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
void GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
void GetClientRect(HWND hwnd, RECT* rect);

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Destroys every window, owners and children included; for the end of the program and
// between tests.
void DestroyAllWindows();
