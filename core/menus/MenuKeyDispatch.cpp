/*
 * Turns key messages into WM_COMMAND messages to the frame. DispatchMenuKey packs the key into a
 * ShortcutKey and tries it as the second stroke for an armed popup, then as a popup's own key,
 * then as the key of menu-bar items. ActivatePopupMenu arms, shows and disarms popups, for the
 * mouse too; the armed one is recorded in the model, not in the state here. A consumed key stays
 * pending at most until the next DispatchMenuKey call, so its character must be checked with
 * MatchesPendingKey before then.
 */
#include "core/menus/MenuKeyDispatch.h"

#include "core/menus/MenuBar.h"
#include "core/menus/ShortcutKeys.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <vector>

namespace {
struct DispatchState {
    ShortcutKey PendingAltKey = 0;    // consumed with Alt: its WM_SYSCHAR is swallowed
    ShortcutKey PendingOtherKey = 0;  // consumed without Alt: its WM_CHAR is swallowed
    int LastArmedKey = 0;             // the last key pressed while a popup was armed
};

DispatchState& State()
{
    static DispatchState state;
    return state;
}

void SetPendingKey(ShortcutKey code)
{
    (code & ShortcutAlt ? State().PendingAltKey : State().PendingOtherKey) = code;
}

bool IsModifierOrLockKey(WORD virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

PopupMenuDef* ArmedPopup(MenuModel& model)
{
    int current = model.CurrentPopup;
    if (current < 0 || current >= PopupMenuLimit)
        return nullptr;
    return &model.Popups[static_cast<std::size_t>(current)];
}

void SetCurrentPopup(MenuModel& model, int index)
{
    if (model.CurrentPopup == index)
        return;
    model.CurrentPopup = static_cast<std::int16_t>(index);
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_MENU_HINT, 0, index);
}

// The ids of the armed popup's items with the key, by their number in the popup.
std::vector<WORD> PopupItemIds(const PopupMenuDef& popup, ShortcutKey code)
{
    std::vector<WORD> ids;
    int number = 0;
    for (const MenuItemDef& item : popup.Items) {
        if (!item.IsNumbered())
            continue;
        // Counted before the key is compared, so items with other keys use up numbers too, just as
        // NumberedItem counts them.
        ++number;
        if (item.Shortcut == code)
            ids.push_back(MenuItemId(item, number));
    }
    return ids;
}

// The ids of the menu-bar items with the key, in index order, from the key index.
std::vector<WORD> MenuBarItemIds(const MenuModel& model, ShortcutKey code)
{
    std::vector<WORD> ids;
    // The code is used directly as an array index, so callers must have checked it with
    // IsShortcutKey. With items 3 and 17 on one key, the walk reads 3, 17, NoMenuItem.
    for (int index = model.FirstItemWithKey[static_cast<std::size_t>(code)]; index != NoMenuItem;
         index = model.NextItemWithKey[static_cast<std::size_t>(index)])
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(index)])
            ids.push_back(MenuItemId(*item, index));
    return ids;
}

// Sends the commands once every id is known: a command may rebuild the menus or close the
// document, which frees what the ids were collected from.
bool RunItems(const std::vector<WORD>& ids, ShortcutKey code, Message& message)
{
    if (ids.empty())
        return false;
    SetPendingKey(code);
    message.Msg = WM_NULL;
    for (WORD id : ids)
        if (FrameHandle)
            SendMessage(FrameHandle, WM_COMMAND, id, 0);
    return true;
}
}

bool DispatchMenuKey(Message& message, bool fromDocument, bool keyDown)
{
    DispatchState& state = State();
    // Cleared ahead of every early return, so a key that is not consumed leaves no older key
    // pending to swallow its character.
    state.PendingAltKey = 0;
    state.PendingOtherKey = 0;
    ShortcutKey code = ShortcutFromKeyMessage(message.WParam, message.LParam);
    MenuModel* model = Settings.MenuModel.get();
    if (!FrameAlive || !FrameHandle || !model || !IsShortcutKey(code))
        return false;
    if (!fromDocument && LOWORD(message.LParam) > 1)
        return false;

    if (PopupMenuDef* popup = ArmedPopup(*model); popup && keyDown) {
        // Kept for this key's release, which comes after the popup is disarmed: if the second
        // stroke is also a popup's key, the release would otherwise arm that popup.
        state.LastArmedKey = code;
        if (GetKeyState(VK_ESCAPE) < 0) {
            ActivatePopupMenu(-1, false, false);
            return false;
        }
        WORD virtualKey = message.WParam;
        // The second stroke is taken whether it picks an item or not: its character is
        // swallowed as well, so a mistyped second key types nothing.
        SetPendingKey(code);
        RunItems(PopupItemIds(*popup, code), code, message);
        // A modifier alone leaves the popup armed: for Ctrl+S as the second stroke, Ctrl arrives
        // first as a press of its own.
        if (!IsModifierOrLockKey(virtualKey))
            ActivatePopupMenu(-1, false, false);
        return true;
    }
    // keyDown goes in as testOnly: the press only finds out that the key belongs to a popup, the
    // release arms it.
    if (!ArmedPopup(*model) && code != state.LastArmedKey && ActivatePopupMenu(code, false, keyDown)) {
        // The popup's key arms it when it is released.
        SetPendingKey(code);
        state.LastArmedKey = 0;
        return true;
    }
    // Returns before the reset below, so LastArmedKey survives the release of other keys and lasts
    // until the next press.
    if (!keyDown)
        return false;
    state.LastArmedKey = 0;
    return RunItems(MenuBarItemIds(*model, code), code, message);
}

bool ActivatePopupMenu(int value, bool byMouse, bool testOnly)
{
    MenuModel* model = Settings.MenuModel.get();
    if (!model)
        return false;
    int found = -1;
    for (int i = 0; i <= model->LastPopupIndex && i < PopupMenuLimit && found < 0; ++i) {
        const PopupMenuDef& popup = model->Popups[static_cast<std::size_t>(i)];
        if (!(popup.Flags & PopupEnabled) || !popup.MenuHandle)
            continue;
        // Mouse bits left over after masking mean no match: 0x09 against areas 0x0D leaves 0,
        // against 0x05 it leaves 0x08.
        bool matches = byMouse ? (value & ~static_cast<int>(popup.MouseAreas)) == 0
                               : IsShortcutKey(popup.Shortcut) && popup.Shortcut == value;
        if (matches)
            found = i;
    }
    // A successful test changes nothing. A failed search disarms only when it was a test or the
    // value is negative; any other unmatched value keeps the current popup.
    if (found >= 0 && !testOnly)
        SetCurrentPopup(*model, found);
    else if (found < 0 && (testOnly || value < 0))
        SetCurrentPopup(*model, -1);
    if (found < 0 || testOnly || !FrameAlive)
        return found >= 0;

    const PopupMenuDef& popup = model->Popups[static_cast<std::size_t>(found)];
    GradePopupMenu(popup);
    // Copied first, because commands handled while the menu is open may change the popup's record.
    WORD flags = popup.Flags;
    if (FrameHandle && (flags & PopupVisible)) {
        TrackPopupAtPointer(popup, FrameHandle);
        SendMessage(FrameHandle, UM_SYNC, 0, 0);
        if (!(flags & PopupTitle))
            SetCurrentPopup(*model, -1);
    }
    return true;
}

bool MatchesPendingKey(const Message& message)
{
    ShortcutKey code = ShortcutFromCharMessage(message.WParam, message.LParam);
    // An empty pending slot holds 0, so a character message without key bits could otherwise match
    // it.
    if (!(code & ShortcutKeyBits))
        return false;
    return code == State().PendingAltKey || code == State().PendingOtherKey;
}

const MenuItemDef* GetPopupItem(int n)
{
    MenuModel* model = Settings.MenuModel.get();
    PopupMenuDef* popup = model ? ArmedPopup(*model) : nullptr;
    return popup ? NumberedItem(popup->Items, n) : nullptr;
}

bool GetToolButtonText(int icon, std::string& text, std::size_t maxLength)
{
    text.clear();
    const MenuModel* model = Settings.MenuModel.get();
    if (!model || !Settings.ToolBarSettings || icon < 0 || icon >= ToolBarButtonCount)
        return false;
    // 0 means that the icon runs no item. After ClearMenuItemIndex a button may still hold an old
    // index; its slot in the table is then null.
    int index = Settings.ToolBarSettings->ButtonStates[static_cast<std::size_t>(icon)].ItemIndex;
    const MenuItemDef* item = index > 0 && index < MenuItemTableSize ? model->Items[static_cast<std::size_t>(index)] : nullptr;
    if (!item)
        return false;
    if (!item->Tip.empty()) {
        text = item->Tip;
    } else {
        // Every "&" goes, doubled ones too: "A&&B" gives "AB".
        std::copy_if(item->MenuText.begin(), item->MenuText.end(), std::back_inserter(text), [](char c) { return c != '&'; });
    }
    if (text.size() > maxLength)
        text.resize(maxLength);
    return !text.empty();
}

void ForgetPendingAltKey()
{
    State().PendingAltKey = 0;
}

void ResetMenuKeyState()
{
    State() = DispatchState{};
}
