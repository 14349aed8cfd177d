// The on-screen part of menus (includes Qt): the menu bar widget in a window's menu band.
// Internal to winapi/; the window's frame widget owns the bar widget.
#pragma once

#include <QRect>

struct WindowRecord;

// Places (creating on first need) or hides the bar widget of a top-level window: `band` is
// the menu band in the frame widget's coordinates, empty when the window has no bar.
void LayOutMenuBar(WindowRecord& w, const QRect& band);
