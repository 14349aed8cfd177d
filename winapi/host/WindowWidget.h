// The Qt widgets of a window (WindowSurface.h). Internal to winapi/.
//
// The frame widget draws the non-client parts the stand-in owns (a child window's frame and
// caption, the box between two scroll bars) and turns the desktop's requests into messages:
// a close request becomes a sent WM_SYSCOMMAND(SC_CLOSE) and never closes by itself; a
// move, resize or state change by the window manager reaches the record. The client widget
// copies the backing image to the screen and inverts the caret over it. Both pass every key
// (Tab included: Qt moves no focus here), character, mouse and wheel event to the input
// converters, which route them by the stand-in's own focus, capture and hit testing.
#pragma once

#include "winapi/base/Types.h"

#include <QWidget>

// Qt events of the stand-in's widgets being handled: while one is, no widget is deleted at
// once (a handler may destroy the window whose widget is receiving the event).
class HostEventScope {
public:
    HostEventScope();
    ~HostEventScope();
    HostEventScope(const HostEventScope&) = delete;
    HostEventScope& operator=(const HostEventScope&) = delete;
};
bool InHostEvent();

class WindowFrameWidget : public QWidget {
public:
    WindowFrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);
    HWND Window() const { return window_; }
    // The window is gone: the widget only waits for its deletion.
    void Detach() { window_ = 0; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HWND window_;
};

class WindowClientWidget : public QWidget {
public:
    WindowClientWidget(HWND window, QWidget* parent);
    HWND Window() const { return window_; }
    void Detach() { window_ = 0; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    HWND window_;
};

// The input events both widgets pass on; true when the event was one of them.
bool RouteInputEvent(HWND window, QEvent* event);
