/*
 * Builds the frame's menu bar and the popup menus from a MenuModel, and greys items by the current
 * ConditionMask. RebuildMenuBar removes the popups of the last build, inserts the shown entries,
 * grades them and then rebuilds the separate popups. Item ids come from a fixed command or from a
 * running number, so inserting and grading must count items in the same way. The window menu is
 * the popup holding CM_MENU_SETUP; it is reused and never destroyed here. The model keeps the
 * inserted handles in BarPopups for the next rebuild.
 */
#include "core/menus/MenuBar.h"

#include "core/menus/ShortcutKeys.h"
#include "core/services/CommandIds.h"
#include "core/services/CommandRequirements.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <vector>

namespace {
// A lookup by command also searches the submenus of the menu.
bool MenuHoldsId(HMENU menu, WORD id) { return GetMenuState(menu, id, MF_BYCOMMAND) != kNoMenuItem; }

// Where the insertion of one menu's items stands: the menu and its next position.
struct OpenMenu {
    HMENU Menu = 0;
    WORD Count = 0;
};

// Inserts a list's items into menu from its position count on; submenus become popups filled
// in turn. A submenu end without its begin is passed over, and a submenu left open ends with
// the list. Numbered items take running indexes from `number` on; menu-bar items past the
// item table are greyed under an id that nothing runs.
void InsertItems(HMENU menu, WORD& count, const MenuItemList& items, int& number, bool menuBar)
{
    // The stack's bottom is the caller's menu; its top is the submenu being filled.
    std::vector<OpenMenu> open{{menu, count}};
    for (const MenuItemDef& item : items) {
        OpenMenu& at = open.back();
        switch (item.Kind()) {
        case MenuItemKind::Separator:
            InsertMenu(at.Menu, at.Count++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            continue;
        case MenuItemKind::SubmenuBegin: {
            HMENU sub = CreatePopupMenu();
            InsertMenu(at.Menu, at.Count++, MF_BYPOSITION | MF_POPUP, sub, item.MenuText.c_str());
            // push_back may move the stack's storage, so `at` must not be used after it; the next
            // round fetches it again.
            open.push_back({sub, 0});
            continue;
        }
        case MenuItemKind::SubmenuEnd:
            if (open.size() > 1)
                open.pop_back();
            continue;
        default: break;
        }
        // Fixed items use up a number although their id ignores it. A plain item, a separator, a
        // fixed item and a plain item give the plain ones numbers 1 and 3. GradePopupMenu relies
        // on this count.
        ++number;
        bool unnumbered = menuBar && number > LastMenuItemIndex && !item.IsFixed();
        WORD id = unnumbered ? UnnumberedMenuItemId : MenuItemId(item, number);
        UINT flags = MF_BYPOSITION | MF_STRING | (unnumbered ? MF_GRAYED : MF_ENABLED);
        InsertMenu(at.Menu, at.Count++, flags, id, MenuItemText(item).c_str());
    }
    // Only the top level's count goes back; items inside submenus are not in it. ReuseWindowMenu
    // needs exactly that number to delete by position.
    count = open.front().Count;
}

int PositionOfPopup(HMENU bar, HMENU popup)
{
    int items = GetMenuItemCount(bar);
    for (int p = 0; p < items; ++p)
        if (GetSubMenu(bar, p) == popup)
            return p;
    return -1;
}

// Deletes the popups of the previous build: those from the File to the Help anchor, found by
// their fixed items, and any other this build inserted; the window menu stays. Returns where
// the new popups go.
int ClearUserPopups(HMENU bar, HMENU windowMenu, std::vector<HMENU>& inserted)
{
    std::vector<int> anchors;
    for (int command : {CM_EXIT, CM_MENU_SETUP, CM_HELP_CONTENTS})
        if (int p = FindMenuBarPosition(bar, command); p >= 0)
            anchors.push_back(p);
    // Without anchors, -1 and -2 form a range that no position falls in, so only popups listed in
    // `inserted` are deleted.
    int first = anchors.empty() ? -1 : *std::min_element(anchors.begin(), anchors.end());
    int last = anchors.empty() ? -2 : *std::max_element(anchors.begin(), anchors.end());
    int at = -1;
    // Going down keeps the positions still to be visited valid, and `at` ends as the lowest one
    // deleted. With anchors at 0 and 3 and the window menu at 2, popups 3, 1 and 0 go and the new
    // ones start at 0.
    for (int p = GetMenuItemCount(bar) - 1; p >= 0; --p) {
        HMENU popup = GetSubMenu(bar, p);
        if (!popup || popup == windowMenu)
            continue;
        bool ours = std::find(inserted.begin(), inserted.end(), popup) != inserted.end();
        if ((p >= first && p <= last) || ours) {
            // DeleteMenu also destroys the popup, which is why the window menu has to be skipped
            // above.
            DeleteMenu(bar, static_cast<UINT>(p), MF_BYPOSITION);
            at = p;
        }
    }
    inserted.clear();
    if (at >= 0)
        return at;
    // When nothing was deleted, new popups go in front of the window menu, or at the end of the
    // bar without one.
    int window = windowMenu ? PositionOfPopup(bar, windowMenu) : -1;
    return window >= 0 ? window : std::max(GetMenuItemCount(bar), 0);
}

// The window menu takes the entry's caption at the position; its items of the last build
// (at least the resource's one) make way for the entry's.
void ReuseWindowMenu(HMENU bar, HMENU windowMenu, int position, MenuBarEntry& entry)
{
    int now = PositionOfPopup(bar, windowMenu);
    if (now != position) {
        // RemoveMenu detaches the popup without destroying it, so the same handle can be inserted
        // again.
        RemoveMenu(bar, static_cast<UINT>(now), MF_BYPOSITION);
        InsertMenu(bar, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, windowMenu, entry.Caption.c_str());
    } else {
        ModifyMenu(bar, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, windowMenu, entry.Caption.c_str());
    }
    for (int k = std::max<int>(entry.Count, 1); k > 0; --k)
        DeleteMenu(windowMenu, 0, MF_BYPOSITION);
}

void GradeMenuBar(HMENU bar, const MenuModel& model)
{
    for (int index = 0; index < MenuItemTableSize; ++index) {
        const MenuItemDef* item = model.Items[static_cast<std::size_t>(index)];
        if (!item || item->IsFixed())
            continue;
        DWORD required = RequirementMask(*item);
        // Allowed means that no required bit is missing: required 6 with conditions 2 leaves 4, so
        // the item is greyed.
        bool allowed = (required & ~ConditionMask) == 0;
        EnableMenuItem(bar, CommandToMenuId(index), MF_BYCOMMAND | (allowed ? MF_ENABLED : MF_GRAYED));
        // The item's tool bar button follows the same result, provided its icon is a valid button
        // and the tool bar exists.
        if (item->Icon >= 0 && item->Icon < ToolBarButtonCount && ToolBarHandle)
            SendMessage(ToolBarHandle, UM_TB_ENABLE_BUTTON, static_cast<WPARAM>(item->Icon), allowed ? 1 : 0);
    }
}

void BuildPopupMenus(MenuModel& model)
{
    for (PopupMenuDef& popup : model.Popups) {
        if (popup.MenuHandle)
            DestroyMenu(popup.MenuHandle);
        popup.MenuHandle = 0;
        popup.Count = 0;
        if (popup.Items.empty())
            continue;
        popup.MenuHandle = CreatePopupMenu();
        // Numbering restarts in each popup, so different popups can hold the same running ids.
        int number = 0;
        InsertItems(popup.MenuHandle, popup.Count, popup.Items, number, false);
    }
}
}

WORD MenuItemId(const MenuItemDef& item, int number)
{
    // A fixed item's id does not depend on its place, which lets FindMenuBarPosition recognise a
    // popup by a command inside it.
    return CommandToMenuId(item.IsFixed() ? item.Command : number);
}

int FindMenuBarPosition(HMENU menu, int command)
{
    int items = std::min(GetMenuItemCount(menu), MenuEntryLimit);
    WORD id = CommandToMenuId(command);
    for (int p = 0; p < items; ++p)
        if (HMENU popup = GetSubMenu(menu, p); popup && MenuHoldsId(popup, id))
            return p;
    return -1;
}

void RebuildMenuBar(HWND frame, MenuModel& model)
{
    HMENU bar = GetMenu(frame);
    int setupAt = bar ? FindMenuBarPosition(bar, CM_MENU_SETUP) : -1;
    // This must be known before the clearing, which would otherwise delete the window menu with
    // the rest.
    HMENU windowMenu = setupAt >= 0 ? GetSubMenu(bar, setupAt) : 0;
    int position = bar ? ClearUserPopups(bar, windowMenu, model.BarPopups) : 0;

    NumberMenuBarItems(model, Settings.ToolBarSettings.get());
    model.CurrentPopup = -1;
    // The number runs on from one entry to the next, so running indexes do not repeat across the
    // bar.
    int number = 0;
    for (MenuBarEntry& entry : model.Entries) {
        if (!(entry.Flags & MenuEntryShown))
            continue;
        // Without a bar no menus are made for the entries, but the numbering above and the popup
        // menus below are still done.
        if (!bar) {
            entry.Count = 0;
            continue;
        }
        HMENU popup = 0;
        if ((entry.Flags & MenuEntryWindowMenu) && windowMenu) {
            ReuseWindowMenu(bar, windowMenu, position, entry);
            popup = windowMenu;
        } else {
            popup = CreatePopupMenu();
            InsertMenu(bar, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, popup, entry.Caption.c_str());
            // The next rebuild finds the popup by this handle even when it lies outside the
            // anchors.
            model.BarPopups.push_back(popup);
        }
        ++position;
        // The old count may be cleared only now, because ReuseWindowMenu uses it to delete the
        // last build's items. Starting from 0 also puts the new items ahead of whatever remains in
        // the window menu.
        entry.Count = 0;
        InsertItems(popup, entry.Count, entry.Items, number, true);
    }
    if (frame) {
        // SendMessage returns only after the frame has handled the message, so both updates are
        // finished before grading starts.
        SendMessage(frame, UM_UPDATE_COMMANDS, 0, 0);
        SendMessage(frame, UM_UPDATE_RECENT_FILES, 0, 0);
    }
    if (bar)
        GradeMenuBar(bar, model);
    UpdateLastIndexes(model);
    BuildPopupMenus(model);
    // Changes to a bar already on screen show only after it is redrawn, so this comes last.
    if (frame)
        DrawMenuBar(frame);
}

void GradePopupMenu(const PopupMenuDef& popup)
{
    if (!popup.MenuHandle)
        return;
    int number = 0;
    for (const MenuItemDef& item : popup.Items) {
        if (!item.IsNumbered())
            continue;
        // Counting comes before the fixed test to match InsertItems; otherwise each item after a
        // fixed one would be looked up under the wrong id.
        ++number;
        if (item.IsFixed())
            continue;
        bool allowed = StateAllows(RequirementMask(item), ConditionMask);
        EnableMenuItem(popup.MenuHandle, MenuItemId(item, number), MF_BYCOMMAND | (allowed ? MF_ENABLED : MF_GRAYED));
    }
}

void TrackPopupAtPointer(const PopupMenuDef& popup, HWND frame)
{
    POINT at{};
    GetCursorPos(&at);
    // The pointer position is already in screen coordinates, as TrackPopupMenu expects. The frame
    // receives the chosen command.
    TrackPopupMenu(popup.MenuHandle, TPM_RIGHTBUTTON, at.x, at.y, 0, frame, nullptr);
}

void FreeMenuDefinition(MenuModel& model)
{
    // The index is cleared while the item definitions still exist; the loops below replace them.
    ClearMenuItemIndex(model);
    for (PopupMenuDef& popup : model.Popups) {
        // The handle has to be destroyed before the record is overwritten, since the record is
        // where it is kept.
        if (popup.MenuHandle)
            DestroyMenu(popup.MenuHandle);
        popup = PopupMenuDef{};
    }
    // BarPopups is left alone: those popups still hang in the bar, and ClearUserPopups needs their
    // handles on the next rebuild.
    for (MenuBarEntry& entry : model.Entries)
        entry = MenuBarEntry{};
    model.LastEntryIndex = -1;
    model.LastPopupIndex = -1;
    model.CurrentPopup = -1;
}

void FreeMenuModel(std::unique_ptr<MenuModel>& model)
{
    // The definition is freed while the model still holds the popup handles. A null model is
    // accepted, and the pointer is null afterwards.
    if (model)
        FreeMenuDefinition(*model);
    model.reset();
}
