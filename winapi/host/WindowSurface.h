// What a window has on screen: its Qt widgets, the backing image that BeginPaint and GetDC
// draw into and the client widget's paint event copies to the screen, the state of its
// window scroll bars and the rectangle it returns to from minimized or maximized. Internal
// to winapi/; owned by the window's record, created by the on-screen part on first need
// (the widgets when the window is first shown).
//
// Widgets: the frame widget is the whole window for a child window (the stand-in draws its
// frame and caption) and the part inside the desktop's frame for a top-level one; it holds
// the menu strip, the client widget and the scroll bars. The client widget shows the backing
// image and the caret and holds the frame widgets of the child windows, so they are clipped
// to the client area. The record's geometry is the truth; the widgets follow it.
#pragma once

#include "winapi/base/Types.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <memory>

class QScrollBar;
struct WindowRecord;

// A window scroll bar's range and position, kept also while the bar is hidden.
struct ScrollBarState {
    int Min = 0;
    int Max = 100;
    int Pos = 0;
};

struct WindowSurface {
    std::unique_ptr<QWidget> Frame;
    QWidget* Client = nullptr;  // owned by Frame
    QScrollBar* Bars[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT; owned by Frame
    QWidget* MenuBar = nullptr;  // the menu bar of a top-level window (MenuBarView.h); owned by Frame
    QImage Backing;             // client size, Format_RGB32

    ScrollBarState Scroll[2];   // SB_HORZ, SB_VERT

    RECT NormalRect;            // where a minimized or maximized window is restored to
    bool HasNormalRect = false;
    bool SettingHostGeometry = false;  // the stand-in itself is moving the widgets
};

// The record's surface, made on first need.
WindowSurface& SurfaceOf(WindowRecord& w);

// The backing image in the client size (created or resized, new parts white).
QImage& BackingOf(WindowRecord& w);

// Creates the widgets of a window that is to be on screen (and those of its visible
// children), if its parent has widgets or it is a top-level window; then brings them in
// line with the record: geometry, visibility, state, title, stacking.
void EnsureWidgets(WindowRecord& w);
void SyncWidgetGeometry(WindowRecord& w);
void SyncWidgetVisibility(WindowRecord& w);
void SyncWidgetTitle(WindowRecord& w);
void SyncWidgetStacking(WindowRecord& w);
// The scroll bar widget of SB_HORZ or SB_VERT takes the range and position of the record.
void SyncScrollBar(WindowRecord& w, int bar);
// Repaints the window's widgets: all of them, or the client rectangle `rect`.
void UpdateWidgets(WindowRecord& w);
void UpdateClientWidget(WindowRecord& w, const RECT& rect);
// Removes the widgets of the window and its children (the records keep their state).
void ReleaseWidgets(WindowRecord& w);

// The rectangle of a maximized top-level window: its widget fills the screen's available
// area inside the desktop's frame, the Win16 frame and caption around that.
RECT MaximizedTopLevelRect(const WindowRecord& w);

// The cursor the program's top-level widgets show (Cursors.cpp).
QCursor HostCursor();

// The frame widget's geometry from the desktop has changed (moved or sized by the user or
// the window manager): the record follows, with WM_MOVE and WM_SIZE.
void HostGeometryChanged(WindowRecord& w);
// The desktop activated the window (a click on it, the task switcher): it becomes the
// active window. Not on the offscreen platform, whose activations follow the stand-in's own.
void HostActivated(WindowRecord& w);
// The desktop changed the window's state (minimized, maximized, restored by its buttons):
// the program is asked with WM_SYSCOMMAND, as a click on those buttons would.
void HostStateChanged(WindowRecord& w);
