// Keys from the desktop: Qt key events become WM_KEYDOWN/WM_KEYUP/WM_SYSKEYDOWN/WM_SYSKEYUP
// with Win16 lParams, queued as input for the focus window (for the active window as
// WM_SYSKEY* when nothing has the focus). Internal to winapi/.
//
// The virtual key comes from Qt's key (the layout's meaning, the keypad apart), the PC set-1
// scan code and extended bit from a fixed table: where the platform gives X11/evdev key
// codes (xcb, wayland), from the physical key (evdev code - 8 = set-1 code below 89, the
// extended keys listed), else from the virtual key. Shortcuts are stored as these scan
// codes, so the tables are a compatibility contract. A key-down keeps the character the
// desktop made for it (its layout, dead keys composed), which TranslateMessage then posts in
// cp1252; without one (Ctrl combinations, control keys, keys sent without text) the US rules
// of Keyboard.h make it. Characters the input method commits without a key become WM_CHAR.
#pragma once

#include "winapi/base/Types.h"

#include <QString>

class QKeyEvent;

struct HostKey {
    WORD VirtualKey = 0;
    BYTE Scan = 0;
    bool Extended = false;
};

// The Windows key of a Qt key event; false for a key Windows has no virtual key for.
bool HostKeyOf(const QKeyEvent& event, HostKey* key);

void RouteHostKey(QKeyEvent* event);
void RouteHostText(const QString& committed);
// The desktop's keyboard went elsewhere: every key it held is released.
void ReleaseHostKeys();

// Where scan codes come from: chosen by the platform, or fixed (for tests).
enum class HostScanCodes { Automatic, Evdev, FromVirtualKey };
void SetHostScanCodes(HostScanCodes source);
