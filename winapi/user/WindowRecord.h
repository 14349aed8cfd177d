// The stand-in's record of one window and of one window class. Internal to winapi/: the
// window, queue, paint, focus and on-screen modules share these records; the
// program sees only handles. The window table owns the records.
#pragma once

#include "winapi/user/Window.h"

#include <memory>
#include <string>
#include <vector>

struct WindowSurface;

struct WindowClass {
    std::string Name;
    ATOM Atom = 0;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    HINSTANCE Instance = 0;
    HICON Icon = 0;
    HCURSOR Cursor = 0;
    HBRUSH Background = 0;
    std::string MenuName;
    int WindowExtraBytes = 0;
    std::vector<BYTE> Extra;
    int WindowCount = 0;
};

struct WindowRecord {
    WindowRecord();
    ~WindowRecord();

    HWND Handle = 0;
    WindowClass* Class = nullptr;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HINSTANCE Instance = 0;
    WORD Id = 0;      // child windows: the control id
    HMENU Menu = 0;   // top-level windows: the menu bar
    HWND Parent = 0;  // child windows only
    HWND Owner = 0;   // top-level windows only
    int OwnedCount = 0;  // top-level windows this one owns
    std::vector<HWND> Children;  // Z order, top first
    std::string Text;            // cp1252
    std::vector<BYTE> Extra;

    // Geometry in Win16 terms: the window rectangle in its parent's client coordinates
    // (screen coordinates for a top-level window) and the client size. The on-screen part
    // keeps these in step with the widget.
    RECT WindowRect;
    int ClientWidth = 0;
    int ClientHeight = 0;

    // Painting: a pending update area (bounding rectangle, client coordinates) and whether
    // the background is to be erased first.
    bool Invalid = false;
    bool EraseBackground = false;
    RECT UpdateRect;

    // A child window's caption is drawn active (WM_NCACTIVATE; the MDI client sends it).
    bool NcActive = false;

    // Input that falls through to the parent, as the status and tool bars need.
    bool HitTransparent = false;

    // Life: procedures running on the window, and the destruction state. A record whose
    // window is gone but whose procedure still runs waits in the graveyard.
    int HandlerDepth = 0;
    bool Destroying = false;
    bool Freed = false;

    // The Qt widget and backing image of the on-screen part; null until it exists.
    std::unique_ptr<WindowSurface> Surface;
};

// The record of a live window; null for 0, a destroyed or a foreign handle.
WindowRecord* FindWindowRecord(HWND hwnd);

// A window without WS_CHILD: its rectangle is in screen coordinates and it has an owner.
inline bool IsTopLevel(const WindowRecord& w) { return !(w.Style & WS_CHILD); }
// The top-level window a window lies in (itself when it is top-level); null for a handle
// that is not a live window.
WindowRecord* TopLevelRecord(HWND hwnd);
inline HWND TopLevelWindowOf(HWND hwnd)
{
    WindowRecord* top = TopLevelRecord(hwnd);
    return top ? top->Handle : 0;
}

// The top-level windows in Z order, topmost first.
const std::vector<HWND>& TopLevelWindows();

// Calls the window procedure, keeping the record alive until it returns.
LRESULT CallWindowRecord(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the window and all its parents have WS_VISIBLE.
bool IsRecordVisible(const WindowRecord& w);
