/*
 * Packs a keystroke into one integer, the key bits of the message's lParam plus a bit for each
 * modifier, and turns such a code back into text. Both message functions share the helpers below
 * and differ in where Alt comes from. FormatKeyName unpacks the code, and MenuItemText appends the
 * result to a caption.
 */
#include "core/menus/ShortcutKeys.h"

#include "winapi/user/KeyNames.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/VirtualKeys.h"

#include <array>
#include <strings.h>

namespace {
constexpr LPARAM ContextBit = 1L << 29;  // Alt was down when the character's key was pressed

ShortcutKey ModifierBits(bool withAlt)
{
    int bits = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        bits |= ShortcutShift;
    if (GetKeyState(VK_CONTROL) < 0)
        bits |= ShortcutCtrl;
    if (withAlt && GetKeyState(VK_MENU) < 0)
        bits |= ShortcutAlt;
    return static_cast<ShortcutKey>(bits);
}

int KeyBits(LPARAM lParam) { return static_cast<int>((static_cast<DWORD>(lParam) >> 16) & ShortcutKeyBits); }
}

ShortcutKey ShortcutFromKeyMessage(WORD virtualKey, LPARAM lParam)
{
    int code = KeyBits(lParam);
    // The mask drops the extended bit, so the separate Insert and Delete match below too; they
    // already carry that bit, and setting it again changes nothing.
    int scan = code & 0xFF;
    bool keypadEdit = (virtualKey == VK_INSERT && scan == 0x52) || (virtualKey == VK_DELETE && scan == 0x53);
    if (keypadEdit && GetKeyState(VK_NUMLOCK) >= 0)
        code |= ShortcutExtended;
    return static_cast<ShortcutKey>(code | ModifierBits(true));
}

ShortcutKey ShortcutFromCharMessage(WORD character, LPARAM lParam)
{
    // Plain Tab arrives as character 9, below 32, and so gets the Ctrl bit even with Ctrl up.
    int code = KeyBits(lParam) | ModifierBits(false);
    // Bits are combined, never added: Ctrl held and a control character give one Ctrl bit.
    if (lParam & ContextBit)
        code |= ShortcutAlt;
    else if (character < 32)
        code |= ShortcutCtrl;
    return static_cast<ShortcutKey>(code);
}

std::string FormatKeyName(int key)
{
    // The bits of -1 are all set and would read as every modifier at once.
    if (key < 0)
        key = 0;
    std::string text;
    if (key & ShortcutAlt)
        text += "Alt+";
    if (key & ShortcutCtrl)
        text += "Ctrl+";
    if (key & ShortcutShift)
        text += "Shift+";
    if (key & ShortcutKeyBits) {
        std::array<char, 64> name{};
        // The shift puts the key bits back where lParam had them, undoing KeyBits.
        GetKeyNameText(static_cast<LONG>((key & ShortcutKeyBits) << 16), name.data(), static_cast<int>(name.size()));
        text += strcasecmp(name.data(), "Backspace") == 0 ? "BkSp" : name.data();
    }
    return text;
}

std::string MenuItemText(const MenuItemDef& item)
{
    if (item.Shortcut <= 0)
        return item.MenuText;
    return item.MenuText + "  \b   " + FormatKeyName(item.Shortcut);
}
