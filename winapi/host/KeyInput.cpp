/*
 * Turns Qt key events into Windows key messages. RouteHostKey takes an event, HostKeyOf finds its
 * virtual key and scan code, and PostKey records the key state and queues the message. The
 * character the desktop made is not sent along but kept in a short queue, from which
 * TakeHostCharacter hands it out for the matching key-down. Text without a known key goes out
 * directly as WM_CHAR. The key state is shared by the whole file: ReleaseHostKeys clears held keys
 * by posting their releases, ResetHostKeyboard without a message.
 */
#include "winapi/host/KeyInput.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreenInternal.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <deque>

namespace {
// Read from Qt key to Windows key by FindKey, and from scan code to virtual key by
// VirtualKeyOfScan. Several Qt keys may name the same physical key, and both searches take the
// first row that fits.
struct KeyEntry {
    int QtKey;
    WORD VirtualKey;
    BYTE Scan;
    bool Extended;
};

// Qt keys off the keypad (letters and digits are their own codes), with the US keyboard's
// set-1 scan codes. The shifted symbols name the key they are on.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE, 0x01, false},       {Qt::Key_Tab, VK_TAB, 0x0F, false},
    {Qt::Key_Backtab, VK_TAB, 0x0F, false},         {Qt::Key_Backspace, VK_BACK, 0x0E, false},
    {Qt::Key_Return, VK_RETURN, 0x1C, false},       {Qt::Key_Enter, VK_RETURN, 0x1C, true},
    {Qt::Key_Insert, VK_INSERT, 0x52, true},        {Qt::Key_Delete, VK_DELETE, 0x53, true},
    {Qt::Key_Pause, VK_PAUSE, 0x45, false},         {Qt::Key_Print, VK_SNAPSHOT, 0x37, true},
    {Qt::Key_SysReq, VK_SNAPSHOT, 0x54, false},     {Qt::Key_Clear, VK_CLEAR, 0x4C, false},
    {Qt::Key_Home, VK_HOME, 0x47, true},            {Qt::Key_End, VK_END, 0x4F, true},
    {Qt::Key_Left, VK_LEFT, 0x4B, true},            {Qt::Key_Up, VK_UP, 0x48, true},
    {Qt::Key_Right, VK_RIGHT, 0x4D, true},          {Qt::Key_Down, VK_DOWN, 0x50, true},
    {Qt::Key_PageUp, VK_PRIOR, 0x49, true},         {Qt::Key_PageDown, VK_NEXT, 0x51, true},
    {Qt::Key_Shift, VK_SHIFT, 0x2A, false},         {Qt::Key_Control, VK_CONTROL, 0x1D, false},
    {Qt::Key_Alt, VK_MENU, 0x38, false},            {Qt::Key_AltGr, VK_MENU, 0x38, true},
    {Qt::Key_CapsLock, VK_CAPITAL, 0x3A, false},    {Qt::Key_NumLock, VK_NUMLOCK, 0x45, true},
    {Qt::Key_ScrollLock, VK_SCROLL, 0x46, false},   {Qt::Key_Cancel, VK_CANCEL, 0x46, true},
    {Qt::Key_F1, VK_F1, 0x3B, false},               {Qt::Key_F2, VK_F2, 0x3C, false},
    {Qt::Key_F3, VK_F3, 0x3D, false},               {Qt::Key_F4, VK_F4, 0x3E, false},
    {Qt::Key_F5, VK_F5, 0x3F, false},               {Qt::Key_F6, VK_F6, 0x40, false},
    {Qt::Key_F7, VK_F7, 0x41, false},               {Qt::Key_F8, VK_F8, 0x42, false},
    {Qt::Key_F9, VK_F9, 0x43, false},               {Qt::Key_F10, VK_F10, 0x44, false},
    {Qt::Key_F11, VK_F11, 0x57, false},             {Qt::Key_F12, VK_F12, 0x58, false},
    {Qt::Key_Space, VK_SPACE, 0x39, false},
    {Qt::Key_Minus, VK_OEM_MINUS, 0x0C, false},     {Qt::Key_Underscore, VK_OEM_MINUS, 0x0C, false},
    {Qt::Key_Equal, VK_OEM_PLUS, 0x0D, false},      {Qt::Key_Plus, VK_OEM_PLUS, 0x0D, false},
    {Qt::Key_BracketLeft, VK_OEM_4, 0x1A, false},   {Qt::Key_BraceLeft, VK_OEM_4, 0x1A, false},
    {Qt::Key_BracketRight, VK_OEM_6, 0x1B, false},  {Qt::Key_BraceRight, VK_OEM_6, 0x1B, false},
    {Qt::Key_Semicolon, VK_OEM_1, 0x27, false},     {Qt::Key_Colon, VK_OEM_1, 0x27, false},
    {Qt::Key_Apostrophe, VK_OEM_7, 0x28, false},    {Qt::Key_QuoteDbl, VK_OEM_7, 0x28, false},
    {Qt::Key_QuoteLeft, VK_OEM_3, 0x29, false},     {Qt::Key_AsciiTilde, VK_OEM_3, 0x29, false},
    {Qt::Key_Backslash, VK_OEM_5, 0x2B, false},     {Qt::Key_Bar, VK_OEM_5, 0x2B, false},
    {Qt::Key_Comma, VK_OEM_COMMA, 0x33, false},     {Qt::Key_Less, VK_OEM_COMMA, 0x33, false},
    {Qt::Key_Period, VK_OEM_PERIOD, 0x34, false},   {Qt::Key_Greater, VK_OEM_PERIOD, 0x34, false},
    {Qt::Key_Slash, VK_OEM_2, 0x35, false},         {Qt::Key_Question, VK_OEM_2, 0x35, false},
    {Qt::Key_Exclam, '1', 0x02, false},             {Qt::Key_At, '2', 0x03, false},
    {Qt::Key_NumberSign, '3', 0x04, false},         {Qt::Key_Dollar, '4', 0x05, false},
    {Qt::Key_Percent, '5', 0x06, false},            {Qt::Key_AsciiCircum, '6', 0x07, false},
    {Qt::Key_Ampersand, '7', 0x08, false},          {Qt::Key_Asterisk, '8', 0x09, false},
    {Qt::Key_ParenLeft, '9', 0x0A, false},          {Qt::Key_ParenRight, '0', 0x0B, false},
};

// Keys that carry Qt::KeypadModifier: digits with Num Lock on, the navigation keys with it
// off, on the same scan codes; the keypad's Enter and / are extended.
constexpr KeyEntry kKeypadKeys[] = {
    {Qt::Key_0, VK_NUMPAD0, 0x52, false},        {Qt::Key_1, VK_NUMPAD1, 0x4F, false},
    {Qt::Key_2, VK_NUMPAD2, 0x50, false},        {Qt::Key_3, VK_NUMPAD3, 0x51, false},
    {Qt::Key_4, VK_NUMPAD4, 0x4B, false},        {Qt::Key_5, VK_NUMPAD5, 0x4C, false},
    {Qt::Key_6, VK_NUMPAD6, 0x4D, false},        {Qt::Key_7, VK_NUMPAD7, 0x47, false},
    {Qt::Key_8, VK_NUMPAD8, 0x48, false},        {Qt::Key_9, VK_NUMPAD9, 0x49, false},
    {Qt::Key_Period, VK_DECIMAL, 0x53, false},   {Qt::Key_Comma, VK_DECIMAL, 0x53, false},
    {Qt::Key_Asterisk, VK_MULTIPLY, 0x37, false}, {Qt::Key_Minus, VK_SUBTRACT, 0x4A, false},
    {Qt::Key_Plus, VK_ADD, 0x4E, false},         {Qt::Key_Slash, VK_DIVIDE, 0x35, true},
    {Qt::Key_Enter, VK_RETURN, 0x1C, true},      {Qt::Key_Insert, VK_INSERT, 0x52, false},
    {Qt::Key_Delete, VK_DELETE, 0x53, false},    {Qt::Key_Home, VK_HOME, 0x47, false},
    {Qt::Key_End, VK_END, 0x4F, false},          {Qt::Key_Left, VK_LEFT, 0x4B, false},
    {Qt::Key_Up, VK_UP, 0x48, false},            {Qt::Key_Right, VK_RIGHT, 0x4D, false},
    {Qt::Key_Down, VK_DOWN, 0x50, false},        {Qt::Key_PageUp, VK_PRIOR, 0x49, false},
    {Qt::Key_PageDown, VK_NEXT, 0x51, false},    {Qt::Key_Clear, VK_CLEAR, 0x4C, false},
};

// Physical keys by evdev code (X11 key code - 8). Codes 1..88 are the set-1 codes
// themselves, except Num Lock, which Windows reports extended (the plain 0x45 is Pause).
struct EvdevEntry {
    int Code;
    BYTE Scan;
    bool Extended;
};

// Up to this code an evdev number can be used as the scan code directly; above it only the codes
// in the table are known.
constexpr int kLastPlainEvdevCode = 88;
constexpr EvdevEntry kEvdevKeys[] = {
    {69, 0x45, true},   // Num Lock
    {96, 0x1C, true},   // keypad Enter
    {97, 0x1D, true},   // right Ctrl
    {98, 0x35, true},   // keypad /
    {99, 0x37, true},   // Print Screen
    {100, 0x38, true},  // right Alt
    {102, 0x47, true},  // Home
    {103, 0x48, true},  // Up
    {104, 0x49, true},  // Page Up
    {105, 0x4B, true},  // Left
    {106, 0x4D, true},  // Right
    {107, 0x4F, true},  // End
    {108, 0x50, true},  // Down
    {109, 0x51, true},  // Page Down
    {110, 0x52, true},  // Insert
    {111, 0x53, true},  // Delete
    {119, 0x45, false}, // Pause
    {125, 0x5B, true},  // left Windows key
    {126, 0x5C, true},  // right Windows key
    {127, 0x5D, true},  // menu key
};

// Bounds the queue when key-downs are never translated; PostKey then drops the oldest entry.
constexpr std::size_t kMaxHostCharacters = 32;

// The key and lParam of a posted key-down identify it later, because the message itself has no
// room for the character.
struct HostCharacter {
    WORD VirtualKey;
    LPARAM LParam;
    int Character;
};

// Indexed by virtual key. Mouse buttons are kept here too, through SetHostButtonDown.
std::array<bool, 256> hostDown{};
// The scan code and extended flag last seen for each virtual key, so that ReleaseHostKeys can post
// a key-up that matches the key-down.
std::array<HostKey, 256> heldKeys{};
std::deque<HostCharacter> hostCharacters;  // of key-downs not yet translated, oldest first
HostScanCodes scanSource = HostScanCodes::Automatic;

// Native scan codes mean evdev codes only on some platforms. Elsewhere they are ignored, and the
// scan code derived from the virtual key stands.
bool EvdevKeyCodes()
{
    switch (scanSource) {
    case HostScanCodes::Evdev: return true;
    case HostScanCodes::FromVirtualKey: return false;
    case HostScanCodes::Automatic: break;
    }
    QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool ScanFromEvdev(quint32 nativeCode, BYTE* scan, bool* extended)
{
    // X11 key codes are evdev codes plus 8, so nothing up to 8 names a key; this also covers 0, an
    // event without a native code.
    if (nativeCode <= 8)
        return false;
    int code = static_cast<int>(nativeCode) - 8;
    // The table has to be searched before the plain range: Num Lock is code 69, within 1 to 88,
    // and would otherwise come out as 0x45 without the extended flag.
    for (const EvdevEntry& e : kEvdevKeys) {
        if (e.Code == code) {
            *scan = e.Scan;
            *extended = e.Extended;
            return true;
        }
    }
    if (code > kLastPlainEvdevCode)
        return false;
    *scan = static_cast<BYTE>(code);
    *extended = false;
    // For example, native code 38 becomes 30, which is 0x1E, the scan code of the US A key.
    return true;
}

// A key with the keypad modifier that is missing from the keypad table is still looked up in the
// main one. Letters and main-row digits are not in either, as HostKeyOf computes them.
const KeyEntry* FindKey(int qtKey, bool keypad)
{
    if (keypad) {
        for (const KeyEntry& e : kKeypadKeys)
            if (e.QtKey == qtKey)
                return &e;
    }
    for (const KeyEntry& e : kKeys)
        if (e.QtKey == qtKey)
            return &e;
    return nullptr;
}

// The US virtual key of a physical key, for keys whose Qt key has no Windows counterpart
// (a letter of another layout).
WORD VirtualKeyOfScan(BYTE scan, bool extended)
{
    // MapVirtualKey is given a bare scan code with no extended flag, so it could confuse keys such
    // as Home and keypad 7, both 0x47. Extended keys therefore go straight to the table.
    if (!extended) {
        if (UINT vk = MapVirtualKey(scan, 1))
            return static_cast<WORD>(vk);
    }
    for (const KeyEntry& e : kKeys)
        if (e.Scan == scan && e.Extended == extended)
            return e.VirtualKey;
    return 0;
}

bool IsDeadKey(int qtKey) { return qtKey >= Qt::Key_Dead_Grave && qtKey <= Qt::Key_Dead_Longsolidusoverlay; }

// The character the desktop made for the key, -1 for none (a dead key), or kNoHostCharacter
// when the US rules are to make it: control characters, Ctrl combinations (without AltGr),
// and keys that came without text.
int HostCharacterOf(const QKeyEvent& e)
{
    // The accent only takes effect with the next key, so -1 keeps the US rules from making a
    // character of it now.
    if (IsDeadKey(e.key()))
        return -1;
    QString text = e.text();
    // More than one UTF-16 unit cannot be handed on as a single character, so such text is treated
    // like missing text.
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
        return kNoHostCharacter;
    Qt::KeyboardModifiers m = e.modifiers();
    // Ctrl together with Alt is how AltGr appears, and its characters, such as @ on a German
    // keyboard, must be kept.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier))
        return kNoHostCharacter;
    std::string ansi = QStringToAnsi(text);
    // A question mark that was not one before the conversion stands for a character the ANSI code
    // page lacks; it is suppressed rather than typed.
    if (ansi.size() != 1 || (ansi[0] == '?' && text[0] != QLatin1Char('?')))
        return -1;
    // Through BYTE, so that characters from 0x80 up stay positive: 0xFF would otherwise become -1
    // where char is signed, the value for no character.
    return static_cast<BYTE>(ansi[0]);
}

HWND KeyTarget() { return GetFocus() ? GetFocus() : GetActiveWindow(); }

// Brings the key state up to date and posts one key message. The old state is read first, since
// the message has to tell whether the key was down before.
void PostKey(const HostKey& key, bool press, bool autoRepeat, int character)
{
    WORD vk = key.VirtualKey;
    bool wasDown = hostDown[vk] || autoRepeat;
    // Alt's own press counts as Alt held although the table does not show it yet; on its release
    // the table still does.
    bool alt = hostDown[VK_MENU] || vk == VK_MENU;
    bool ctrl = hostDown[VK_CONTROL];
    // Stored before the target is looked up, so the state stays right even when no window can take
    // the message.
    hostDown[vk] = press;
    heldKeys[vk] = key;
    HWND target = KeyTarget();
    if (!target)
        return;
    // System messages are for keys pressed while no window has the focus, for F10, and for Alt
    // combinations. Ctrl with Alt is left out, so AltGr combinations arrive as ordinary keys.
    bool sys = !GetFocus() || vk == VK_F10 || (alt && !ctrl);
    UINT message = sys ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP);
    LPARAM lParam = KeyLParam(key.Scan, key.Extended, !press, alt && !ctrl, wasDown, 1);
    PostInputMessage(target, message, vk, lParam);
    // -1 is queued as well: it has to be found later, to say that this key makes no character.
    if (press && character != kNoHostCharacter) {
        hostCharacters.push_back({vk, lParam, character});
        if (hostCharacters.size() > kMaxHostCharacters)
            hostCharacters.pop_front();
    }
}

// Needs a focus window and does not fall back to the active one. Control characters and those the
// ANSI code page lacks are dropped one by one, while the rest of the text still goes out.
void PostCharacters(const QString& text)
{
    HWND target = GetFocus();
    if (!target)
        return;
    for (QChar c : text) {
        std::string ansi = QStringToAnsi(QString(c));
        if (ansi.size() == 1 && (ansi[0] != '?' || c == QLatin1Char('?')) && c.unicode() >= 0x20)
            PostInputMessage(target, WM_CHAR, static_cast<BYTE>(ansi[0]), 1);
    }
}
}

// Works in two stages: the Qt key gives the virtual key and a scan code from the tables, then the
// native code, where it is usable, replaces the scan code. The result is written even when it
// returns false.
bool HostKeyOf(const QKeyEvent& event, HostKey* key)
{
    int qtKey = event.key();
    bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    HostKey k;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        k.VirtualKey = static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    } else if (!keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        k.VirtualKey = static_cast<WORD>('0' + (qtKey - Qt::Key_0));
    } else if (const KeyEntry* e = FindKey(qtKey, keypad)) {
        k = HostKey{e->VirtualKey, e->Scan, e->Extended};
    }
    // Only letters and main-row digits come here without a scan code, as they are computed and not
    // looked up.
    if (k.VirtualKey && !k.Scan)
        k.Scan = static_cast<BYTE>(MapVirtualKey(k.VirtualKey, 0));
    BYTE scan = 0;
    bool extended = false;
    if (EvdevKeyCodes() && ScanFromEvdev(event.nativeScanCode(), &scan, &extended)) {
        // The physical position wins for the scan code but not for the virtual key. On a French
        // keyboard the A key has native code 24, so it becomes virtual key 'A' with scan code
        // 0x10, the place of the US Q.
        k.Scan = scan;
        k.Extended = extended;
        if (!k.VirtualKey)
            k.VirtualKey = VirtualKeyOfScan(scan, extended);
    }
    *key = k;
    return k.VirtualKey != 0;
}

void RouteHostKey(QKeyEvent* event)
{
    bool press = event->type() == QEvent::KeyPress;
    // The desktop repeats a held key as releases and presses; Windows only repeats the press.
    if (!press && event->isAutoRepeat())
        return;
    HostKey key;
    // Input without any Windows key can still carry text; it is posted once, on the press.
    if (!HostKeyOf(*event, &key)) {
        if (press)
            PostCharacters(event->text());
        return;
    }
    // AltGr is Ctrl+Alt to Windows programs, so it makes characters rather than menu keys.
    bool altGr = event->key() == Qt::Key_AltGr;
    // Ctrl has to go down before Alt: PostKey then sees both and posts Alt as an ordinary key. On
    // release the order is reversed, so that Ctrl is still held when Alt goes up.
    if (altGr && press && !hostDown[VK_CONTROL])
        PostKey(HostKey{VK_CONTROL, 0x1D, false}, true, false, kNoHostCharacter);
    PostKey(key, press, event->isAutoRepeat(), press ? HostCharacterOf(*event) : kNoHostCharacter);
    if (altGr && !press && hostDown[VK_CONTROL])
        PostKey(HostKey{VK_CONTROL, 0x1D, false}, false, false, kNoHostCharacter);
}

// Committed text, as from an input method, has no key behind it, so the window gets WM_CHAR
// without a key-down.
void RouteHostText(const QString& committed) { PostCharacters(committed); }

void ReleaseHostKeys()
{
    for (int vk = 0; vk < 256; ++vk) {
        // The mouse buttons share the table but have no entry in heldKeys, and their release is
        // not a key message, so they stay as they are.
        if (hostDown[vk] && vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON)
            PostKey(heldKeys[vk], false, false, kNoHostCharacter);
    }
}

void SetHostScanCodes(HostScanCodes source) { scanSource = source; }

// Looks up the character for a key-down by virtual key and lParam. kNoHostCharacter means that
// nothing was recorded for it and the US rules apply.
int TakeHostCharacter(const MSG& keyDown)
{
    for (auto it = hostCharacters.begin(); it != hostCharacters.end(); ++it) {
        if (it->VirtualKey == keyDown.wParam && it->LParam == keyDown.lParam) {
            int character = it->Character;
            // Older entries go too: messages are handled in order, so their key-downs were passed
            // over without being translated and would otherwise match a later, equal key-down.
            hostCharacters.erase(hostCharacters.begin(), it + 1);
            return character;
        }
    }
    return kNoHostCharacter;
}

// The cast to BYTE keeps the index within the 256 entries whatever number is passed in.
bool HostKeyDown(int virtualKey) { return hostDown[static_cast<BYTE>(virtualKey)]; }

void SetHostButtonDown(int virtualKey, bool down) { hostDown[static_cast<BYTE>(virtualKey)] = down; }

void ResetHostKeyboard()
{
    // heldKeys can keep its old contents, because ReleaseHostKeys reads an entry only while the
    // key is marked down, and PostKey writes both together.
    hostDown.fill(false);
    hostCharacters.clear();
}
