/*
 * Turns keys and characters into posted input messages. Text is mapped character by character to a
 * key and a Shift state, InjectKey wraps the key in its modifiers, and Inject builds each message.
 * The held table is shared by all of these calls and decides between system and plain messages, so
 * a key left down changes what later calls post.
 */
#include "tests/support/Input.h"

#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <array>
#include <cstring>

namespace {
// What the injected keys hold down, for the context and previous-state bits.
std::array<bool, 256> held{};

HWND Target(HWND target)
{
    if (target)
        return target;
    return GetFocus() ? GetFocus() : GetActiveWindow();
}

bool SysKey(WORD vk)
{
    // Releasing Alt alone still counts as a system key, while Ctrl+Alt gives plain key messages.
    return vk == VK_F10 || (held[VK_MENU] && !held[VK_CONTROL]) || (vk == VK_MENU && !held[VK_CONTROL]);
}

void Inject(WORD vk, bool up, HWND target)
{
    bool sys = SysKey(vk);
    bool alt = held[VK_MENU] || vk == VK_MENU;
    // Uses held[vk] before the next line changes it: false for a first press, true for a repeated
    // press or a release.
    LPARAM lp = KeyMessageLParam(vk, up, alt && !held[VK_CONTROL], held[vk]);
    held[vk] = !up;
    UINT message = sys ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    PostInputMessage(Target(target), message, vk, lp);
}

struct KeyOf {
    WORD VirtualKey;
    bool Shift;
};

KeyOf KeyForCharacter(char c)
{
    if (c >= 'a' && c <= 'z')
        return {static_cast<WORD>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z')
        return {static_cast<WORD>(c), true};
    if (c >= '0' && c <= '9')
        return {static_cast<WORD>(c), false};
    const char* shiftedDigits = ")!@#$%^&*(";
    // strchr also finds the terminating NUL, hence the test of c. For '%' the offset is 5, which
    // gives the key '5' with Shift.
    if (const char* p = std::strchr(shiftedDigits, c); p && c)
        return {static_cast<WORD>('0' + (p - shiftedDigits)), true};
    struct Oem {
        char Plain, Shifted;
        WORD VirtualKey;
    };
    static const Oem oem[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS},  {',', '<', VK_OEM_COMMA},
                              {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                              {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},     {'\\', '|', VK_OEM_5},
                              {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
    for (const Oem& k : oem) {
        if (c == k.Plain || c == k.Shifted)
            return {k.VirtualKey, c == k.Shifted};
    }
    switch (c) {
    case ' ': return {VK_SPACE, false};
    case '\r':
    case '\n': return {VK_RETURN, false};
    case '\t': return {VK_TAB, false};
    case '\b': return {VK_BACK, false};
    // Key 0 means the character has no key here; InjectText skips it.
    default: return {0, false};
    }
}
}

void InjectKeyDown(WORD virtualKey, HWND target) { Inject(virtualKey, false, target); }

void InjectKeyUp(WORD virtualKey, HWND target) { Inject(virtualKey, true, target); }

void InjectKey(WORD virtualKey, unsigned modifiers, HWND target)
{
    const WORD order[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
    const unsigned bits[] = {kCtrl, kAlt, kShift};
    for (int i = 0; i < 3; ++i) {
        if (modifiers & bits[i])
            InjectKeyDown(order[i], target);
    }
    InjectKeyDown(virtualKey, target);
    InjectKeyUp(virtualKey, target);
    // Released in reverse order. For Ctrl+Alt, Ctrl goes down first and up last, so both Alt
    // messages are plain; with Alt outermost its own would be system messages.
    for (int i = 2; i >= 0; --i) {
        if (modifiers & bits[i])
            InjectKeyUp(order[i], target);
    }
}

void InjectText(const char* text, HWND target)
{
    for (const char* p = text; p && *p; ++p) {
        KeyOf k = KeyForCharacter(*p);
        if (k.VirtualKey)
            InjectKey(k.VirtualKey, k.Shift ? kShift : kNoModifier, target);
    }
}

// The lParam of 1 is a repeat count of one.
void InjectChar(BYTE character, HWND target) { PostInputMessage(Target(target), WM_CHAR, character, 1); }

// A leftover Alt would turn the next test's keys into system keys.
void ResetInjectedKeys() { held.fill(false); }
