// Real desktop input and window pictures for tests.
#include "winapi/host/HostInput.h"

#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/NonClient.h"
#include "winapi/host/QtApplication.h"
#include "winapi/host/QtValues.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/host/WindowSurface.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cctype>
#include <cstring>

namespace {
// One row per key, searched in both directions: StrokeEvent goes from virtual key to Qt key and
// text, KeyFor from a character back to the key. ShiftedText is used under Shift even where
// ShiftedQtKey is 0, so a row has to fill in both texts.
struct StrokeKey {
    WORD VirtualKey;
    int QtKey;
    const char* Text;
    int ShiftedQtKey;  // 0: the same key
    const char* ShiftedText;
};

// The US keyboard as Qt reports it: the key code changes with Shift on the symbol keys.
constexpr StrokeKey kStrokeKeys[] = {
    {VK_ESCAPE, Qt::Key_Escape, "\x1b", 0, "\x1b"},  {VK_TAB, Qt::Key_Tab, "\t", Qt::Key_Backtab, "\t"},
    {VK_BACK, Qt::Key_Backspace, "\b", 0, "\b"},      {VK_RETURN, Qt::Key_Return, "\r", 0, "\r"},
    {VK_SPACE, Qt::Key_Space, " ", 0, " "},           {VK_INSERT, Qt::Key_Insert, "", 0, ""},
    {VK_DELETE, Qt::Key_Delete, "\x7f", 0, "\x7f"},   {VK_HOME, Qt::Key_Home, "", 0, ""},
    {VK_END, Qt::Key_End, "", 0, ""},                 {VK_PRIOR, Qt::Key_PageUp, "", 0, ""},
    {VK_NEXT, Qt::Key_PageDown, "", 0, ""},           {VK_LEFT, Qt::Key_Left, "", 0, ""},
    {VK_RIGHT, Qt::Key_Right, "", 0, ""},             {VK_UP, Qt::Key_Up, "", 0, ""},
    {VK_DOWN, Qt::Key_Down, "", 0, ""},               {VK_SHIFT, Qt::Key_Shift, "", 0, ""},
    {VK_CONTROL, Qt::Key_Control, "", 0, ""},         {VK_MENU, Qt::Key_Alt, "", 0, ""},
    {VK_PAUSE, Qt::Key_Pause, "", 0, ""},             {VK_CAPITAL, Qt::Key_CapsLock, "", 0, ""},
    {VK_NUMLOCK, Qt::Key_NumLock, "", 0, ""},         {VK_SCROLL, Qt::Key_ScrollLock, "", 0, ""},
    {VK_OEM_1, Qt::Key_Semicolon, ";", Qt::Key_Colon, ":"},
    {VK_OEM_PLUS, Qt::Key_Equal, "=", Qt::Key_Plus, "+"},
    {VK_OEM_COMMA, Qt::Key_Comma, ",", Qt::Key_Less, "<"},
    {VK_OEM_MINUS, Qt::Key_Minus, "-", Qt::Key_Underscore, "_"},
    {VK_OEM_PERIOD, Qt::Key_Period, ".", Qt::Key_Greater, ">"},
    {VK_OEM_2, Qt::Key_Slash, "/", Qt::Key_Question, "?"},
    {VK_OEM_3, Qt::Key_QuoteLeft, "`", Qt::Key_AsciiTilde, "~"},
    {VK_OEM_4, Qt::Key_BracketLeft, "[", Qt::Key_BraceLeft, "{"},
    {VK_OEM_5, Qt::Key_Backslash, "\\", Qt::Key_Bar, "|"},
    {VK_OEM_6, Qt::Key_BracketRight, "]", Qt::Key_BraceRight, "}"},
    {VK_OEM_7, Qt::Key_Apostrophe, "'", Qt::Key_QuoteDbl, "\""},
    {VK_MULTIPLY, Qt::Key_Asterisk, "*", 0, "*"},    {VK_ADD, Qt::Key_Plus, "+", 0, "+"},
    {VK_SUBTRACT, Qt::Key_Minus, "-", 0, "-"},       {VK_DIVIDE, Qt::Key_Slash, "/", 0, "/"},
    {VK_DECIMAL, Qt::Key_Period, ".", 0, "."},
};

// Indexed by the digit, starting at 0, so index 1 is the exclamation mark. The order must match
// the string of shifted digits in StrokeEvent and KeyFor.
constexpr int kShiftedDigitKeys[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,        Qt::Key_NumberSign,
                                     Qt::Key_Dollar,     Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                     Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// Button state carried from one SendHostMouse call to the next; a press without its release
// therefore affects the following events.
Qt::MouseButtons heldButtons;
QPointer<QWidget> grabbingWidget;  // the widget a press went to, until all buttons are up

Qt::KeyboardModifiers QtModifiers(unsigned modifiers)
{
    Qt::KeyboardModifiers m;
    if (modifiers & kHostShift)
        m |= Qt::ShiftModifier;
    if (modifiers & kHostCtrl)
        m |= Qt::ControlModifier;
    if (modifiers & kHostAlt)
        m |= Qt::AltModifier;
    if (modifiers & kHostKeypad)
        m |= Qt::KeypadModifier;
    return m;
}

// Null both for an unknown handle and for a window that has no surface yet, so callers need only
// one test.
QWidget* ClientWidgetOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->Surface ? w->Surface->Client : nullptr;
}

// One unbroken range of virtual keys holds the keypad's digits and operators. Keypad Enter is not
// in it, since it shares VK_RETURN with the main key.
bool IsKeypadKey(WORD vk) { return (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE); }

// Qt's key and text for a virtual key under the modifiers, as the xcb platform reports them.
HostKeyEvent StrokeEvent(WORD vk, unsigned modifiers)
{
    // A virtual key that no branch knows leaves QtKey 0 and the text empty; the event is still
    // returned and sent.
    HostKeyEvent e;
    bool shift = modifiers & kHostShift, ctrl = modifiers & kHostCtrl;
    e.Modifiers = modifiers | (IsKeypadKey(vk) ? kHostKeypad : 0);
    if (vk >= 'A' && vk <= 'Z') {
        e.QtKey = Qt::Key_A + (vk - 'A');
        char c = static_cast<char>(shift ? vk : std::tolower(vk));
        // Ctrl with a letter makes the control character whatever Shift says: for C it is 'C' -
        // 'A' + 1 = 3.
        e.Text = ctrl ? std::string(1, static_cast<char>(vk - 'A' + 1)) : std::string(1, c);
    } else if (vk >= '0' && vk <= '9') {
        e.QtKey = shift ? kShiftedDigitKeys[vk - '0'] : Qt::Key_0 + (vk - '0');
        e.Text = std::string(1, shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk));
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        e.QtKey = Qt::Key_0 + (vk - VK_NUMPAD0);
        e.Text = std::string(1, static_cast<char>('0' + (vk - VK_NUMPAD0)));
    } else if (vk >= VK_F1 && vk <= VK_F12) {
        e.QtKey = Qt::Key_F1 + (vk - VK_F1);
    } else {
        for (const StrokeKey& k : kStrokeKeys) {
            if (k.VirtualKey == vk) {
                // Shift changes the key code only where the row names a second one: Shift with
                // VK_OEM_1 reports Key_Colon, while Shift with VK_HOME stays Key_Home.
                e.QtKey = shift && k.ShiftedQtKey ? k.ShiftedQtKey : k.QtKey;
                e.Text = shift ? k.ShiftedText : k.Text;
            }
        }
    }
    return e;
}

struct KeyOfCharacter {
    WORD VirtualKey;
    bool Shift;
};

// The reverse of StrokeEvent for a single character: the key to press and whether Shift is needed.
// VirtualKey 0 means that no key makes it, and SendHostText then skips the character.
KeyOfCharacter KeyFor(char c)
{
    if (std::islower(static_cast<unsigned char>(c)))
        return {static_cast<WORD>(std::toupper(c)), false};
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
        return {static_cast<WORD>(c), std::isupper(static_cast<unsigned char>(c)) != 0};
    // strchr also finds the terminating zero, hence the extra test of c. The position in the
    // string is the digit: '#' stands at 3, which gives Shift with '3'.
    if (const char* p = std::strchr(")!@#$%^&*(", c); p && c)
        return {static_cast<WORD>('0' + (p - ")!@#$%^&*(")), true};
    for (const StrokeKey& k : kStrokeKeys) {
        // The keypad's operators make the same characters as main keys, so they are passed over:
        // '-' is to come from VK_OEM_MINUS and not from VK_SUBTRACT.
        if (k.VirtualKey >= VK_MULTIPLY && k.VirtualKey <= VK_DIVIDE)
            continue;
        if (k.Text[0] == c && k.Text[0] >= ' ')
            return {k.VirtualKey, false};
        if (k.ShiftedText[0] == c && k.ShiftedQtKey)
            return {k.VirtualKey, true};
    }
    return {0, false};
}

// The widget under a point of the screen within the window's top-level widget.
QWidget* WidgetAt(HWND hwnd, QPoint global)
{
    WindowRecord* top = TopLevelRecord(hwnd);
    QWidget* frame = top && top->Surface ? top->Surface->Frame.get() : nullptr;
    if (!frame)
        return nullptr;
    // childAt works in the frame's own coordinates and gives null where no child lies, including
    // points outside the frame; the frame itself then receives the event.
    QWidget* child = frame->childAt(frame->mapFromGlobal(global));
    return child ? child : frame;
}

Qt::MouseButton QtButton(int button)
{
    switch (button) {
    case kHostRightButton: return Qt::RightButton;
    case kHostMiddleButton: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// The event takes its set of pressed buttons from heldButtons at this moment, so the caller must
// update that first: Qt expects a press to include its own button and a release to leave it out.
bool SendMouseEvent(QWidget* receiver, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers m)
{
    QMouseEvent event(type, receiver->mapFromGlobal(global), global, button, heldButtons, m);
    QApplication::sendEvent(receiver, &event);
    return true;
}
}

bool SendHostKeyEvent(const HostKeyEvent& e)
{
    // The active window stands in both when nothing has the focus and when the focus window has no
    // widgets.
    QWidget* target = ClientWidgetOf(GetFocus());
    if (!target)
        target = ClientWidgetOf(GetActiveWindow());
    if (!target)
        return false;
    QKeyEvent event(e.Release ? QEvent::KeyRelease : QEvent::KeyPress, e.QtKey, QtModifiers(e.Modifiers),
                    e.NativeScanCode, 0, 0, QString::fromUtf8(e.Text.c_str()), e.AutoRepeat);
    QApplication::sendEvent(target, &event);
    return true;
}

// Builds the whole sequence around one key. For Ctrl+Shift+A it sends Ctrl down, Shift down, A
// down, A up, Shift up, Ctrl up, with the modifier bits growing from 2 to 3 and shrinking again on
// the way back.
bool SendHostKeyStroke(WORD virtualKey, unsigned modifiers)
{
    const WORD order[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
    const unsigned bits[] = {kHostCtrl, kHostAlt, kHostShift};
    unsigned held = 0;
    bool sent = true;
    for (int i = 0; i < 3; ++i) {
        if (modifiers & bits[i]) {
            held |= bits[i];
            // The call stands before "&& sent" so that it is made even after an earlier failure;
            // the other way round, one failed event would suppress the rest and could leave
            // modifiers down.
            sent = SendHostKeyEvent(StrokeEvent(order[i], held)) && sent;
        }
    }
    HostKeyEvent key = StrokeEvent(virtualKey, modifiers);
    sent = SendHostKeyEvent(key) && sent;
    key.Release = true;
    sent = SendHostKeyEvent(key) && sent;
    for (int i = 2; i >= 0; --i) {
        if (modifiers & bits[i]) {
            HostKeyEvent up = StrokeEvent(order[i], held);
            up.Release = true;
            // Cleared only after the release event was built, so that event still carries its own
            // modifier, while the next release no longer shows it.
            held &= ~bits[i];
            sent = SendHostKeyEvent(up) && sent;
        }
    }
    return sent;
}

// Null or empty text sends nothing and counts as success, and so does a character without a key.
bool SendHostText(const char* text)
{
    bool sent = true;
    for (const char* p = text; p && *p; ++p) {
        KeyOfCharacter k = KeyFor(*p);
        if (k.VirtualKey)
            sent = SendHostKeyStroke(k.VirtualKey, k.Shift ? kHostShift : 0) && sent;
    }
    return sent;
}

bool SendHostMouse(HWND hwnd, HostMouse kind, int x, int y, int button, unsigned modifiers)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return false;
    // Converted to screen coordinates because the receiver may be another widget than the window's
    // client; SendMouseEvent maps the point back for whichever widget gets it.
    POINT origin = ClientOriginOnScreen(*w);
    QPoint global(origin.x + x, origin.y + y);
    // During a grab the position no longer picks the receiver, so a drag that leaves the widget
    // still reaches it.
    QWidget* receiver = grabbingWidget ? grabbingWidget.data() : WidgetAt(hwnd, global);
    if (!receiver)
        return false;
    Qt::MouseButton b = QtButton(button);
    Qt::KeyboardModifiers m = QtModifiers(modifiers);
    switch (kind) {
    // A move has no button of its own; the ones being dragged with travel in heldButtons.
    case HostMouse::Move: return SendMouseEvent(receiver, QEvent::MouseMove, global, Qt::NoButton, m);
    case HostMouse::Press:
    case HostMouse::DoubleClick:
        heldButtons |= b;
        // Recorded before the event is sent, so that mouse events sent from within the press
        // handler already go to the same widget.
        grabbingWidget = receiver;
        SendMouseEvent(receiver, QEvent::MouseButtonPress, global, b, m);
        // The press handler may have destroyed the widget. The QPointer is null then, and the
        // second event is dropped instead of being sent through a dangling pointer.
        if (kind == HostMouse::DoubleClick && grabbingWidget)
            SendMouseEvent(grabbingWidget, QEvent::MouseButtonDblClick, global, b, m);
        return true;
    case HostMouse::Release:
        heldButtons &= ~b;
        SendMouseEvent(receiver, QEvent::MouseButtonRelease, global, b, m);
        // With two buttons down, the first release keeps the grab and only the last one ends it.
        if (!heldButtons)
            grabbingWidget = nullptr;
        return true;
    }
    return false;
}

bool ClickHost(HWND hwnd, int x, int y, int button, unsigned modifiers, bool twice)
{
    // Unlike the key strokes, this stops at the first failure, so a press that found no receiver
    // is not followed by a release.
    bool sent = SendHostMouse(hwnd, HostMouse::Press, x, y, button, modifiers) &&
                SendHostMouse(hwnd, HostMouse::Release, x, y, button, modifiers);
    if (sent && twice)
        sent = SendHostMouse(hwnd, HostMouse::DoubleClick, x, y, button, modifiers) &&
               SendHostMouse(hwnd, HostMouse::Release, x, y, button, modifiers);
    return sent;
}

bool SaveWindowImage(HWND hwnd, const char* path, bool asShown)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->Surface || !path)
        return false;
    // The backing image is written as it is, whereas the shown picture is rendered afresh by
    // grabbing the frame with its child widgets.
    if (!asShown)
        return !w->Surface->Backing.isNull() && w->Surface->Backing.save(QString::fromLocal8Bit(path), "PNG");
    return w->Surface->Frame && w->Surface->Frame->grab().toImage().save(QString::fromLocal8Bit(path), "PNG");
}

bool SaveWindowImageWithOpenMenu(HWND hwnd, const char* path)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    QWidget* popup = QApplication::activePopupWidget();
    if (!w || !w->Surface || !w->Surface->Frame || !popup || !path)
        return false;
    QWidget* shown = w->Surface->Frame.get();
    QImage image = shown->grab().toImage();
    QPainter painter(&image);
    // Both origins are taken on the screen and subtracted: a popup at (130, 90) over a frame at
    // (100, 50) is drawn at (30, 40). What sticks out beyond the frame's image is cut off.
    painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - shown->mapToGlobal(QPoint(0, 0)), popup->grab().toImage());
    painter.end();
    bool saved = image.save(QString::fromLocal8Bit(path), "PNG");
    // Sent whether or not the file was written, so a failed save does not leave the menu open. The
    // picture has to be taken before this, as closing may destroy the popup.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &escape);
    return saved;
}

COLORREF ShownPixel(HWND hwnd, int x, int y)
{
    QWidget* client = ClientWidgetOf(hwnd);
    // Coordinates run from 0 to width - 1 and height - 1; the check comes first because a grab
    // outside the widget would hold no pixel of it.
    if (!client || x < 0 || y < 0 || x >= client->width() || y >= client->height())
        return CLR_INVALID;
    QImage shown = client->grab(QRect(x, y, 1, 1)).toImage();
    return RgbToColor(shown.pixel(0, 0));
}

std::string HostClipboardText()
{
    // The clipboard belongs to the Qt application, so that has to exist before the clipboard is
    // asked for.
    EnsureQtApplication();
    return QGuiApplication::clipboard()->text().toStdString();
}

void SetHostClipboardText(const std::string& utf8)
{
    EnsureQtApplication();
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

bool SendKeyToOpenPopup(WORD virtualKey)
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    // Any virtual key other than these three reaches the popup as Escape. Only a press is sent,
    // with no release after it.
    int key = virtualKey == VK_DOWN ? Qt::Key_Down
            : virtualKey == VK_UP ? Qt::Key_Up
            : virtualKey == VK_RETURN ? Qt::Key_Return
            : Qt::Key_Escape;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
    return true;
}
