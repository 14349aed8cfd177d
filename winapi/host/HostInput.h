// Test hooks of the on-screen part, usable from every layer (no Qt here): real desktop
// input, built as Qt events the way the platform delivers them and sent to the widgets of a
// window, so that it passes through the same conversion as the user's keyboard and mouse;
// and the pictures of a window. Tests/support/Input.h, by contrast, queues messages directly.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// Modifiers held during a host event (the values of tests/support/Input.h).
constexpr unsigned kHostShift = 1;
constexpr unsigned kHostCtrl = 2;
constexpr unsigned kHostAlt = 4;
constexpr unsigned kHostKeypad = 8;  // the key lies on the numeric keypad

// A key event of Qt's own terms: its key code (Qt::Key), modifiers as above, the text the
// desktop made (UTF-8, may be empty), whether it is a release or an auto-repeat, and the
// platform's key code (X11: evdev code + 8; 0 for none). Goes to the client widget of the
// focus window (else of the active one); false when no window has widgets.
struct HostKeyEvent {
    int QtKey = 0;
    unsigned Modifiers = 0;
    std::string Text;
    bool Release = false;
    bool AutoRepeat = false;
    unsigned NativeScanCode = 0;
};
bool SendHostKeyEvent(const HostKeyEvent& event);

// A key of the US keyboard pressed and released as the desktop would deliver it, with the
// modifiers pressed before it and released after it: Qt's key, text and modifiers for the
// virtual key (VK_NUMPAD0.. and the like carry the keypad modifier).
bool SendHostKeyStroke(WORD virtualKey, unsigned modifiers = 0);
// Each character of the text (letters, digits, blank, US punctuation) as a key stroke.
bool SendHostText(const char* text);

enum class HostMouse { Move, Press, Release, DoubleClick };
// 1 left, 2 right, 3 middle
constexpr int kHostLeftButton = 1;
constexpr int kHostRightButton = 2;
constexpr int kHostMiddleButton = 3;

// A mouse event at a point of the window's client coordinates, sent to the widget the
// desktop would deliver it to: the deepest of the top-level window's widgets under the
// point, or the widget that grabbed the mouse with an earlier press (until its release).
// `held`: the buttons down after the event (kHostLeftButton etc. as bits 1 << (button - 1));
// by default those of press and release bookkeeping. DoubleClick sends the second press and
// the double-click event, as Qt does.
bool SendHostMouse(HWND hwnd, HostMouse kind, int x, int y, int button = kHostLeftButton, unsigned modifiers = 0);
// Press and release at the point; with `twice`, a double click (press, release, press,
// double click, release).
bool ClickHost(HWND hwnd, int x, int y, int button = kHostLeftButton, unsigned modifiers = 0, bool twice = false);

// The window's backing image (what it painted), or the window as shown: its client area
// as copied to the screen with the caret, with the scroll bars and the other parts the
// stand-in draws (a child window's frame and caption; a top-level window's frame and caption
// are the desktop's). Saved as a PNG file; false when the window has no picture or the file
// cannot be written.
bool SaveWindowImage(HWND hwnd, const char* path, bool asShown = false);
// The window as shown with the open popup menu drawn over it where it stands on the screen,
// saved as a PNG file; then the menu is closed as Esc closes it. False when no popup is open
// or the file cannot be written.
bool SaveWindowImageWithOpenMenu(HWND hwnd, const char* path);
// The colour (0x00bbggrr) of a client pixel as shown on the screen (caret included);
// CLR_INVALID outside the client area or without widgets.
COLORREF ShownPixel(HWND hwnd, int x, int y);

// The desktop's clipboard as another program sees it: its text in UTF-8, and a text put
// there by another program (which drops what this program had given it).
std::string HostClipboardText();
void SetHostClipboardText(const std::string& utf8);

// A key pressed while a popup menu is open, as the desktop delivers it to the popup (Down,
// Up, Return, Esc); false when no popup is open.
bool SendKeyToOpenPopup(WORD virtualKey);
