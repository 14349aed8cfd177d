/*
 * Keeps one table of key states for the process and translates between virtual keys, scan codes,
 * characters and key-message lParams. TrackInputMessage updates the table from each input message,
 * and SetKeyboardState can replace it whole. CharacterForKey reads Shift, Ctrl, Alt and the lock
 * keys from it, so a message has to be tracked before its character is asked for. The mapping and
 * lParam functions use only the constant tables and their arguments.
 */
#include "winapi/user/Keyboard.h"

#include "winapi/user/Messages.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreenInternal.h"

#include <array>
#include <cstring>

namespace {
// Bit 0x80 means down and bit 0x01 toggled, for every key and not just the lock keys. It starts as
// zeros: all keys up, Caps Lock and Num Lock off.
std::array<BYTE, 256> keyState{};

struct ScanCode {
    WORD VirtualKey;
    BYTE Code;
    bool Extended;
};

// PC set-1 scan codes of the US keyboard, by virtual key.
constexpr ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01, false}, {'1', 0x02, false}, {'2', 0x03, false}, {'3', 0x04, false},
    {'4', 0x05, false}, {'5', 0x06, false}, {'6', 0x07, false}, {'7', 0x08, false},
    {'8', 0x09, false}, {'9', 0x0A, false}, {'0', 0x0B, false}, {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false}, {VK_TAB, 0x0F, false},
    {'Q', 0x10, false}, {'W', 0x11, false}, {'E', 0x12, false}, {'R', 0x13, false},
    {'T', 0x14, false}, {'Y', 0x15, false}, {'U', 0x16, false}, {'I', 0x17, false},
    {'O', 0x18, false}, {'P', 0x19, false}, {VK_OEM_4, 0x1A, false}, {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false}, {VK_CONTROL, 0x1D, false}, {'A', 0x1E, false}, {'S', 0x1F, false},
    {'D', 0x20, false}, {'F', 0x21, false}, {'G', 0x22, false}, {'H', 0x23, false},
    {'J', 0x24, false}, {'K', 0x25, false}, {'L', 0x26, false}, {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false}, {VK_OEM_3, 0x29, false}, {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false}, {'Z', 0x2C, false}, {'X', 0x2D, false}, {'C', 0x2E, false},
    {'V', 0x2F, false}, {'B', 0x30, false}, {'N', 0x31, false}, {'M', 0x32, false},
    {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false}, {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false}, {VK_F1, 0x3B, false}, {VK_F2, 0x3C, false}, {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false}, {VK_F5, 0x3F, false}, {VK_F6, 0x40, false}, {VK_F7, 0x41, false},
    {VK_F8, 0x42, false}, {VK_F9, 0x43, false}, {VK_F10, 0x44, false}, {VK_PAUSE, 0x45, false},
    {VK_NUMLOCK, 0x45, true}, {VK_SCROLL, 0x46, false}, {VK_NUMPAD7, 0x47, false},
    {VK_NUMPAD8, 0x48, false}, {VK_NUMPAD9, 0x49, false}, {VK_SUBTRACT, 0x4A, false},
    {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD5, 0x4C, false}, {VK_NUMPAD6, 0x4D, false},
    {VK_ADD, 0x4E, false}, {VK_NUMPAD1, 0x4F, false}, {VK_NUMPAD2, 0x50, false},
    {VK_NUMPAD3, 0x51, false}, {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false},
    {VK_OEM_102, 0x56, false}, {VK_F11, 0x57, false}, {VK_F12, 0x58, false},
    {VK_HOME, 0x47, true}, {VK_UP, 0x48, true}, {VK_PRIOR, 0x49, true}, {VK_LEFT, 0x4B, true},
    {VK_RIGHT, 0x4D, true}, {VK_END, 0x4F, true}, {VK_DOWN, 0x50, true}, {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true}, {VK_DIVIDE, 0x35, true},
    {VK_SNAPSHOT, 0x37, true}, {VK_CANCEL, 0x46, true},
};

// Null when the table has no row for the key, as for the mouse buttons.
const ScanCode* FindScanCode(WORD virtualKey)
{
    for (const ScanCode& s : kScanCodes) {
        if (s.VirtualKey == virtualKey)
            return &s;
    }
    return nullptr;
}

struct OemKey {
    WORD VirtualKey;
    char Plain;
    char Shifted;
    int Control;  // the control character with Ctrl, -1 for none
};

// A control character is the code of the matching symbol less 64: '[' is 91 and gives 27, '_' is
// 95 and gives 31.
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':', -1},   {VK_OEM_PLUS, '=', '+', -1},   {VK_OEM_COMMA, ',', '<', -1},
    {VK_OEM_MINUS, '-', '_', 31}, {VK_OEM_PERIOD, '.', '>', -1}, {VK_OEM_2, '/', '?', -1},
    {VK_OEM_3, '`', '~', -1},   {VK_OEM_4, '[', '{', 27},      {VK_OEM_5, '\\', '|', 28},
    {VK_OEM_6, ']', '}', 29},   {VK_OEM_7, '\'', '"', -1},     {VK_OEM_102, '\\', '|', 28},
};

// The index is not checked, so vk must be below 256; TrackInputMessage ensures that by casting
// wParam to BYTE.
bool Down(WORD vk) { return (keyState[vk] & 0x80) != 0; }
bool Toggled(WORD vk) { return (keyState[vk] & 0x01) != 0; }

// The toggle bit flips only when the key goes from up to down, so auto-repeat does not switch Caps
// Lock back and forth. Two presses with their releases take the byte through 0x81, 0x01, 0x80 and
// 0x00.
void SetDown(WORD vk, bool down)
{
    // This test needs the old down bit, so it must come before the assignment below.
    if (down && !Down(vk))
        keyState[vk] ^= 0x01;
    keyState[vk] = static_cast<BYTE>(down ? (keyState[vk] | 0x80) : (keyState[vk] & ~0x80));
}

int LetterCharacter(WORD vk, bool shift, bool ctrl)
{
    if (ctrl)
        return vk - 'A' + 1;
    // Upper case when exactly one of Shift and Caps Lock is on; with both or neither, 'A' (65)
    // becomes 'a' (97).
    return (shift != Toggled(VK_CAPITAL)) ? vk : vk + ('a' - 'A');
}

// With Ctrl only the shifted 2 and 6 give a character: '@' yields 0 and '^' yields 30. As 0 is a
// real character here, "none" has to be -1.
int DigitCharacter(WORD vk, bool shift, bool ctrl)
{
    if (ctrl)
        return !shift ? -1 : vk == '2' ? 0 : vk == '6' ? 30 : -1;
    // The string holds the shifted symbols in the order of the digits 0 to 9, so '2' picks index
    // 2, '@'.
    return shift ? ")!@#$%^&*("[vk - '0'] : vk;
}

// CharacterForKey passes only keypad keys and keeps VK_SEPARATOR out, so the default case sees
// just the digits. Digits and the decimal point need Num Lock; the four operators do not.
int KeypadCharacter(WORD vk)
{
    switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return Toggled(VK_NUMLOCK) ? '.' : -1;
    default: return Toggled(VK_NUMLOCK) ? '0' + (vk - VK_NUMPAD0) : -1;
    }
}

// The last stop of CharacterForKey: keys not listed, such as arrows and function keys, have no
// character.
int SpecialCharacter(WORD vk, bool ctrl)
{
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return ctrl ? 10 : 13;
    case VK_BACK: return ctrl ? 127 : 8;
    case VK_TAB: return ctrl ? -1 : 9;
    case VK_ESCAPE: return 27;
    case VK_CANCEL: return 3;
    default: return -1;
    }
}
}

short GetKeyState(int virtualKey)
{
    BYTE s = keyState[static_cast<BYTE>(virtualKey)];
    // A byte of 0x81 becomes 0x8001, which is negative as a short, so callers can test for "down"
    // with < 0.
    return static_cast<short>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

// Down when the desktop holds the key now, or when the messages taken so far say so (keys
// injected into the queue have no desktop state).
short GetAsyncKeyState(int virtualKey)
{
    bool down = HostKeyDown(virtualKey) || (GetKeyState(virtualKey) & 0x8000);
    // The toggle bit is left out, unlike in GetKeyState.
    return static_cast<short>(down ? 0x8000 : 0);
}

void GetKeyboardState(BYTE* state) { std::memcpy(state, keyState.data(), keyState.size()); }

// Overwrites toggles as well as down bits, but leaves the record of a lone Alt press alone.
void SetKeyboardState(const BYTE* state) { std::memcpy(keyState.data(), state, keyState.size()); }

UINT MapVirtualKey(UINT code, UINT mapType)
{
    switch (mapType) {
    case 0: {
        const ScanCode* s = FindScanCode(static_cast<WORD>(code));
        return s ? s->Code : 0;
    }
    case 1:
        for (const ScanCode& s : kScanCodes) {
            // Codes shared by two keys resolve to the plain one: 0x47 gives VK_NUMPAD7, not
            // VK_HOME.
            if (s.Code == code && !s.Extended)
                return s.VirtualKey;
        }
        return 0;
    case 2: {
        // Letters and digits have their character as virtual key, so 'A' comes back in upper case.
        if (code >= 'A' && code <= 'Z')
            return code;
        if ((code >= '0' && code <= '9') || code == VK_SPACE)
            return code;
        for (const OemKey& k : kOemKeys) {
            if (k.VirtualKey == code)
                return static_cast<BYTE>(k.Plain);
        }
        return 0;
    }
    default: return 0;
    }
}

bool IsExtendedKey(WORD virtualKey)
{
    const ScanCode* s = FindScanCode(virtualKey);
    return s && s->Extended;
}

// A key without a scan code gets 0 in the scan field and no extended bit.
LPARAM KeyMessageLParam(WORD virtualKey, bool keyUp, bool altDown, bool wasDown, WORD repeat)
{
    return KeyLParam(static_cast<BYTE>(MapVirtualKey(virtualKey, 0)), IsExtendedKey(virtualKey), keyUp, altDown, wasDown,
                     repeat);
}

// A first press of the Up arrow (scan 0x48, extended, repeat 1) gives 0x01480001; its release
// gives 0xC1480001.
LPARAM KeyLParam(BYTE scan, bool extended, bool keyUp, bool altDown, bool wasDown, WORD repeat)
{
    DWORD lp = repeat;
    lp |= static_cast<DWORD>(scan) << 16;
    if (extended)
        lp |= 1u << 24;
    if (altDown)
        lp |= 1u << 29;
    // A key being released was down before, so a release sets bit 30 whatever wasDown says.
    if (wasDown || keyUp)
        lp |= 1u << 30;
    if (keyUp)
        lp |= 1u << 31;
    return static_cast<LPARAM>(lp);
}

namespace {
// Whether Alt went down, and nothing else since: its release opens the menu bar.
bool altAlone = false;

void NoteMenuKey(const MSG& msg)
{
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool button = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
    if (down && msg.wParam == VK_MENU) {
        // An auto-repeated Alt leaves the flag as it is; otherwise holding Alt on after Alt+F
        // would count as Alt alone again.
        if (!(msg.lParam & KF_REPEAT_BIT))
            altAlone = true;
    } else if (down || button) {
        altAlone = false;
    }
}
}

// Releasing Alt does not clear the flag, so it can still be read while that release is handled. It
// stays set until another key or a mouse button goes down.
bool AltPressedAlone() { return altAlone; }

void TrackInputMessage(const MSG& msg)
{
    NoteMenuKey(msg);
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetDown(static_cast<BYTE>(msg.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetDown(static_cast<BYTE>(msg.wParam), false); break;
    case WM_LBUTTONDOWN:
    // A double-click message takes the place of the second button-down, so it must mark the button
    // as down too.
    case WM_LBUTTONDBLCLK: SetDown(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetDown(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: SetDown(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetDown(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: SetDown(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetDown(VK_MBUTTON, false); break;
    default: break;
    }
}

// The US layout: Ctrl with a letter gives 1..26; Ctrl with Alt (AltGr) gives nothing.
int CharacterForKey(WORD virtualKey, bool)
{
    bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);
    if (ctrl && alt)
        return -1;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return LetterCharacter(virtualKey, shift, ctrl);
    if (virtualKey >= '0' && virtualKey <= '9')
        return DigitCharacter(virtualKey, shift, ctrl);
    // The range runs from the keypad digits through the operators; VK_SEPARATOR lies inside it but
    // has no character.
    if ((virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE) && virtualKey != VK_SEPARATOR)
        return ctrl ? -1 : KeypadCharacter(virtualKey);
    for (const OemKey& k : kOemKeys) {
        // Ctrl with minus works only with Shift, since 31 belongs to '_'. The other keys ignore
        // Shift while Ctrl is down.
        if (k.VirtualKey == virtualKey)
            return ctrl ? (virtualKey == VK_OEM_MINUS && !shift ? -1 : k.Control) : static_cast<BYTE>(shift ? k.Shifted : k.Plain);
    }
    return SpecialCharacter(virtualKey, ctrl);
}
