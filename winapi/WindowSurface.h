// What a window has on screen: its Qt widget and, for a window that paints itself, the
// backing image that BeginPaint and GetDC draw into and the widget's paint event copies to
// the screen. Internal to winapi/; owned by the window's record, created by the on-screen
// part when the window is shown.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

struct WindowSurface {
    std::unique_ptr<QWidget> Widget;
    QImage Backing;
};
