/*
 * Turns raw key messages into one shortcut code and shows that code's name in the edit. Plain and
 * system key messages run through WMKey, which merges the modifiers held down with the last other
 * key into key_; RefreshName then shows the name of key_. held_ is nonzero while that other key is
 * down, which keeps the combination open to changes of the modifiers. Losing the focus clears a
 * code that has modifiers but no key.
 */
#include "dialogs/menus/ShortcutKeyEdit.h"

#include "core/menus/ShortcutKeys.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

namespace {
constexpr int NameLimit = 46;
constexpr int ModifierMask = ShortcutShift | ShortcutCtrl | ShortcutAlt;

bool IsModifier(WPARAM virtualKey)
{
    return virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU;
}

int HeldModifiers()
{
    int bits = 0;
    // A negative result means the high bit is set, that is, the key is down.
    if (GetKeyState(VK_SHIFT) < 0)
        bits |= ShortcutShift;
    if (GetKeyState(VK_CONTROL) < 0)
        bits |= ShortcutCtrl;
    if (GetKeyState(VK_MENU) < 0)
        bits |= ShortcutAlt;
    return bits;
}
}

ShortcutKeyEdit::ShortcutKeyEdit(Window* parent, int id) : EditControl(parent, id, NameLimit + 1)
{
    TransferEnabled = false;
}

const HandlerTable& ShortcutKeyEdit::ClassHandlers()
{
    static const HandlerTable table(EditControl::ClassHandlers(), {
        On(WM_GETDLGCODE, &ShortcutKeyEdit::WMGetDlgCode, "every key is the field's"),
        On(WM_KEYDOWN, &ShortcutKeyEdit::WMKey, "a key of the combination"),
        On(WM_SYSKEYDOWN, &ShortcutKeyEdit::WMKey, "a key of the combination"),
        On(WM_KEYUP, &ShortcutKeyEdit::WMKey, "a key of the combination"),
        On(WM_SYSKEYUP, &ShortcutKeyEdit::WMKey, "a key of the combination"),
        On(WM_CHAR, &ShortcutKeyEdit::WMCharacter, "nothing is typed"),
        On(WM_SYSCHAR, &ShortcutKeyEdit::WMCharacter, "nothing is typed"),
        On(WM_DEADCHAR, &ShortcutKeyEdit::WMCharacter, "nothing is typed"),
        On(WM_SYSDEADCHAR, &ShortcutKeyEdit::WMCharacter, "nothing is typed"),
        On(WM_SETFOCUS, &ShortcutKeyEdit::WMSetFocus, "a new combination may start"),
        On(WM_KILLFOCUS, &ShortcutKeyEdit::WMKillFocus, "a lone modifier is no shortcut"),
    });
    return table;
}

void ShortcutKeyEdit::SetKey(int key)
{
    key_ = static_cast<ShortcutKey>(key < 0 ? 0 : key);
    RefreshName();
}

void ShortcutKeyEdit::WMGetDlgCode(Message& msg) { msg.Result = DLGC_WANTALLKEYS; }

// The modifiers are taken from the keyboard while the combination is open: before its key,
// while its key is held, and whenever a key goes down. Once its key was released the
// combination is frozen, so releasing the modifiers afterwards keeps it.
void ShortcutKeyEdit::WMKey(Message& msg)
{
    bool down = msg.Msg == WM_KEYDOWN || msg.Msg == WM_SYSKEYDOWN;
    int key = key_;
    // Ctrl down, K down, K up, Ctrl up gives Ctrl, Ctrl+K, Ctrl+K and still Ctrl+K: at the last
    // step the key bits are set, held_ is 0 and nothing goes down, so the modifiers are not read
    // again.
    if (!(key & ShortcutKeyBits) || held_ || down)
        key = (key & ~ModifierMask) | HeldModifiers();
    if (!IsModifier(msg.WParam)) {
        // The code the menu-key dispatcher computes for this key, without its modifiers.
        int scan = ShortcutFromKeyMessage(static_cast<WORD>(msg.WParam), msg.LParam) & ShortcutKeyBits;
        if (down) {
            key = (key & ModifierMask) | scan;
            held_ = scan;
        } else if (scan == held_) {
            // Only the release of the latest key closes the combination: after A down, B down, A
            // up, held_ is still B.
            held_ = 0;
        }
    } else if (down && !held_) {
        // A modifier pressed while no key is held starts a new combination, so the old key is
        // dropped.
        key &= ModifierMask;
    }
    key_ = static_cast<ShortcutKey>(key);
    RefreshName();
    msg.Result = 0;
}

// Character messages still arrive for keys WMKey has handled; passed on, they would type into the
// shown name.
void ShortcutKeyEdit::WMCharacter(Message& msg) { msg.Result = 0; }

void ShortcutKeyEdit::WMSetFocus(Message& msg)
{
    // A key released while another window had the focus sent no key-up here, so held_ could be
    // stale.
    held_ = 0;
    hasFocus_ = true;
    DefaultProcessing(msg);
}

void ShortcutKeyEdit::WMKillFocus(Message& msg)
{
    hasFocus_ = false;
    if (!(key_ & ShortcutKeyBits)) {
        key_ = 0;
        RefreshName();
    }
    DefaultProcessing(msg);
}

void ShortcutKeyEdit::RefreshName()
{
    std::string name = FormatKeyName(key_);
    if (name == shown_)
        return;
    shown_ = name;
    if (Handle)
        SetWindowText(Handle, shown_.c_str());
}
