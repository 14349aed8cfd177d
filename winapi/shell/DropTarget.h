// The desktop's drag events on a window's frame widget (includes Qt). Internal to winapi/.
#pragma once

#include "winapi/base/Types.h"

class QEvent;

// DragEnter and DragMove are accepted over a window that takes files; Drop posts its
// WM_DROPFILES. False for other events.
bool RouteHostDrop(HWND window, QEvent* event);
