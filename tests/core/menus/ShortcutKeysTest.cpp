// Key codes of user shortcuts: their names, the menu texts made with them, and the codes made
// from key and character messages with the modifier keys as they are down.
#include "core/menus/ShortcutKeys.h"

#include "winapi/user/Keyboard.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {
void HoldDown(std::initializer_list<WORD> keys)
{
    BYTE state[256] = {};
    for (WORD key : keys)
        state[key] = 0x80;
    SetKeyboardState(state);
}

LPARAM KeyParam(int scanAndExtended, WORD repeat = 1)
{
    return static_cast<LPARAM>((static_cast<DWORD>(scanAndExtended) << 16) | repeat);
}
}

TEST(FormatKeyName, ModifiersInOrderThenTheKeysName)
{
    struct Case {
        int key;
        const char* name;
    };
    const Case cases[] = {
        {0x81F, "Ctrl+S"},
        {0x1C00 | 0x1E, "Alt+Ctrl+Shift+A"},
        {0x1400 | 0x3F, "Alt+Shift+F5"},
        {0x0E, "BkSp"},
        {0x80E, "Ctrl+BkSp"},
        {0x152, "Ins"},          // the separate key
        {0x52, "Num 0"},         // the keypad key without the extended bit
        {0x11C, "Num Enter"},
        {0x1C, "Enter"},
        {0x1000 | 0x14D, "Alt+Right"},
        {0x13F, "F5"},           // an extended code without a name of its own: the plain key's
        {0x200 | 0x1F, "S"},     // bit 9 is "don't care"
        {0x800, "Ctrl+"},        // modifiers without a key
        {0, ""},
        {-1, ""},
        {-0x7FF, ""},            // negative: no key at all, not its bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, FormatKeyName(c.key)) << std::hex << c.key;
}

TEST(FormatKeyName, MenuTextsShowTheKeyRightAligned)
{
    MenuItemDef item;
    item.MenuText = "&Save";
    item.Shortcut = 0x81F;
    EXPECT_EQ("&Save  \b   Ctrl+S", MenuItemText(item));
    for (ShortcutKey none : {0, -1}) {
        item.Shortcut = none;
        EXPECT_EQ("&Save", MenuItemText(item));
    }
}

TEST(ShortcutCodes, FromKeyMessagesWithTheModifiersDown)
{
    struct Case {
        const char* name;
        std::initializer_list<WORD> down;
        WORD virtualKey;
        int scan;
        ShortcutKey code;
    };
    const Case cases[] = {
        {"Ctrl+S", {VK_CONTROL}, 'S', 0x1F, 0x81F},
        {"Alt+Shift+F5", {VK_MENU, VK_SHIFT}, VK_F5, 0x3F, 0x143F},
        {"the separate Insert key", {}, VK_INSERT, 0x152, 0x152},
        {"keypad Insert gets the extended bit", {}, VK_INSERT, 0x52, 0x152},
        {"keypad Delete gets the extended bit", {VK_CONTROL}, VK_DELETE, 0x53, 0x953},
        {"keypad 0 with Num Lock on stays the keypad key", {}, VK_NUMPAD0, 0x52, 0x52},
        {"keypad Insert while Num Lock is held down", {VK_NUMLOCK}, VK_INSERT, 0x52, 0x52},
    };
    for (const Case& c : cases) {
        HoldDown(c.down);
        EXPECT_EQ(c.code, ShortcutFromKeyMessage(c.virtualKey, KeyParam(c.scan))) << c.name;
    }
    HoldDown({});
}

TEST(ShortcutCodes, FromCharacterMessagesCombiningTheCtrlBits)
{
    constexpr LPARAM alt = 1L << 29;
    struct Case {
        const char* name;
        std::initializer_list<WORD> down;
        WORD character;
        LPARAM lParam;
        ShortcutKey code;
    };
    const Case cases[] = {
        {"Ctrl+S gives character 19: Ctrl once", {VK_CONTROL}, 19, KeyParam(0x1F), 0x81F},
        {"Ctrl+Shift+S", {VK_CONTROL, VK_SHIFT}, 19, KeyParam(0x1F), 0xC1F},
        {"Alt+S from its context bit", {}, 's', KeyParam(0x1F) | alt, 0x101F},
        {"a control character counts as typed with Ctrl", {}, 8, KeyParam(0x0E), 0x80E},
        {"a plain letter", {}, 'w', KeyParam(0x11), 0x11},
    };
    for (const Case& c : cases) {
        HoldDown(c.down);
        EXPECT_EQ(c.code, ShortcutFromCharMessage(c.character, c.lParam)) << c.name;
    }
    HoldDown({});
}
