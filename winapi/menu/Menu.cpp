// The menu records and the Win16 calls that build, read and change them.
#include "winapi/menu/Menu.h"

#include "winapi/base/HandleTable.h"
#include "winapi/base/Text.h"
#include "winapi/mdi/MdiInternal.h"
#include "winapi/menu/MenuRecord.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"

#include <QAction>

#include <cctype>
#include <unordered_map>

namespace {
// Never destroyed: menus may outlive statics.
HandleTable<MenuRecord>& Menus()
{
    static auto* table = new HandleTable<MenuRecord>;
    return *table;
}

// Where each id lies: the menus with an item of that id and the item's position. Rebuilt on
// first use after a change of the menus' structure, so that enabling by command over a
// thousand ids is a hash lookup each.
struct ItemPlace {
    // A handle rather than a record pointer; FindItem looks the record up again when it uses the
    // place.
    HMENU Menu;
    // Holds only until items are inserted or removed, which is why such changes must mark the
    // index stale.
    int Position;
};
struct IdIndex {
    std::unordered_map<WORD, std::vector<ItemPlace>> Places;
    // Starts true so that the first lookup by command builds the index.
    bool Stale = true;
};
IdIndex& Index()
{
    static auto* index = new IdIndex;
    return *index;
}

// Must follow every insertion, removal or change of id, or lookups by command would reach the
// wrong position. Changes of checked or grayed state do not need it.
void StructureChanged() { Index().Stale = true; }

void RebuildIndex()
{
    IdIndex& index = Index();
    index.Places.clear();
    Menus().ForEach([&index](HANDLE h, MenuRecord& m) {
        for (std::size_t i = 0; i < m.Items.size(); ++i) {
            const MenuItem& item = m.Items[i];
            // Popups and separators carry id 0 from MakeItem; indexed, they would answer to
            // command 0.
            if (!(item.Flags & (MF_POPUP | MF_SEPARATOR)))
                index.Places[item.Id].push_back(ItemPlace{h, static_cast<int>(i)});
        }
    });
    index.Stale = false;
}

// Climbs the Parent links from `menu`; a menu counts as within itself. The limit of 64 steps ends
// the walk even if the links formed a loop.
bool Within(HMENU menu, HMENU root)
{
    for (int depth = 0; menu && depth < 64; ++depth) {
        if (menu == root)
            return true;
        MenuRecord* m = FindMenuRecord(menu);
        menu = m ? m->Parent : 0;
    }
    return false;
}

// A position in a record's Items, good only until that list changes. Callers test Menu for null
// before they use Item().
struct Found {
    MenuRecord* Menu = nullptr;
    int Position = -1;
    MenuItem* Item() const { return Menu ? &Menu->Items[static_cast<std::size_t>(Position)] : nullptr; }
};

// The item by position, or by command anywhere below `menu`.
Found FindItem(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* m = FindMenuRecord(menu);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item >= m->Items.size())
            return {};
        return Found{m, static_cast<int>(item)};
    }
    if (Index().Stale)
        RebuildIndex();
    // Ids are 16 bits wide, so an item value of 0x10005 looks up id 5.
    auto it = Index().Places.find(static_cast<WORD>(item));
    if (it == Index().Places.end())
        return {};
    // The same id may occur in several menus, even unrelated ones; the first place at or below
    // `menu` is taken.
    for (const ItemPlace& place : it->second) {
        if (Within(place.Menu, menu))
            return Found{FindMenuRecord(place.Menu), place.Position};
    }
    return {};
}

HMENU NewMenu(bool popup)
{
    auto record = std::make_unique<MenuRecord>();
    record->IsPopup = popup;
    // Kept before the move, since the handle is known only after Add and must be written back into
    // the record. Adopt later uses that handle as the parent link.
    MenuRecord* m = record.get();
    HMENU h = Menus().Add(std::move(record));
    if (h)
        m->Handle = h;
    return h;
}

// An item from the flags of AppendMenu/InsertMenu/ModifyMenu; false for a popup handle that
// is no menu or a popup that would contain its own parent.
bool MakeItem(HMENU owner, UINT flags, UINT idOrPopup, LPCSTR text, MenuItem* item)
{
    // Keeps only the flags that describe an item; lookup flags such as MF_BYPOSITION are not
    // stored.
    item->Flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_POPUP |
                           MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HELP | MF_HILITE);
    item->Text.clear();
    item->Popup = 0;
    item->Id = 0;
    if (flags & MF_SEPARATOR)
        return true;
    if (flags & MF_POPUP) {
        HMENU popup = static_cast<HMENU>(idOrPopup);
        // If the owner lies at or below the popup, attaching it would close a loop; this also
        // refuses a menu as its own popup.
        if (!FindMenuRecord(popup) || Within(owner, popup))
            return false;
        item->Popup = popup;
    } else {
        item->Id = static_cast<WORD>(idOrPopup);
    }
    if (!(flags & (MF_BITMAP | MF_OWNERDRAW)) && text)
        item->Text = text;
    return true;
}

// Sets the upward link that Within, RootMenuRecord and SystemMenuWindow follow. For an item
// without a popup there is no record to link.
void Adopt(MenuRecord& owner, const MenuItem& item)
{
    if (MenuRecord* popup = FindMenuRecord(item.Popup))
        popup->Parent = owner.Handle;
}

void Disown(const MenuItem& item)
{
    if (MenuRecord* popup = FindMenuRecord(item.Popup))
        popup->Parent = 0;
}

BOOL InsertAt(MenuRecord& m, std::size_t position, const MenuItem& item)
{
    // A position past the end appends: 9 in a menu of 3 items becomes 3.
    position = std::min(position, m.Items.size());
    m.Items.insert(m.Items.begin() + static_cast<std::ptrdiff_t>(position), item);
    Adopt(m, item);
    StructureChanged();
    MenuBarChanged(m.Handle);
    return TRUE;
}

// Shared by DeleteMenu and RemoveMenu, which differ only in whether the item's popup is destroyed
// or left as a menu without a parent.
BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroyPopup)
{
    Found f = FindItem(menu, position, flags);
    if (!f.Menu)
        return FALSE;
    // A copy, because the erase below ends the life of the item while its popup handle is still
    // needed.
    MenuItem item = *f.Item();
    HMENU owner = f.Menu->Handle;
    f.Menu->Items.erase(f.Menu->Items.begin() + f.Position);
    // Cleared before DestroyMenu, so that call finds no parent to take the item out of a second
    // time.
    Disown(item);
    StructureChanged();
    if (destroyPopup && item.Popup)
        DestroyMenu(item.Popup);
    MenuBarChanged(owner);
    return TRUE;
}

// For a popup the high byte becomes its item count, capped at 255 so it fits: MF_POPUP (0x10) with
// 5 items gives 0x0510. Other items return their flags without MF_HELP.
UINT StateOf(const MenuItem& item)
{
    UINT state = item.Flags & ~MF_HELP;
    if (item.Flags & MF_POPUP) {
        MenuRecord* popup = FindMenuRecord(item.Popup);
        int count = popup ? static_cast<int>(popup->Items.size()) : 0;
        state = (state & 0xFF) | (static_cast<UINT>(std::min(count, 255)) << 8);
    }
    return state;
}

// A state change of an item: the open popup's action follows, the bar is drawn again. Does
// nothing when the state stays.
void SetItemState(MenuRecord& m, MenuItem& item, UINT mask, UINT bits)
{
    // Only bits in `mask` change: enabling a checked, grayed item clears the gray bits and leaves
    // MF_CHECKED.
    UINT flags = (item.Flags & ~mask) | (bits & mask);
    if (flags == item.Flags)
        return;
    item.Flags = flags;
    if (item.Action) {
        item.Action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
        // The action is checkable only while checked, so an unchecked item is an ordinary one to
        // Qt.
        item.Action->setCheckable((flags & MF_CHECKED) != 0);
        item.Action->setChecked((flags & MF_CHECKED) != 0);
    }
    if (!m.IsPopup)
        MenuBarChanged(m.Handle);
}
}

MenuRecord* FindMenuRecord(HMENU menu) { return Menus().Find(menu); }

// Climbs to the topmost menu. If a parent handle no longer has a record, the last menu reached
// counts as the root.
MenuRecord* RootMenuRecord(HMENU menu)
{
    MenuRecord* m = FindMenuRecord(menu);
    for (int depth = 0; m && m->Parent && depth < 64; ++depth) {
        MenuRecord* parent = FindMenuRecord(m->Parent);
        if (!parent)
            break;
        m = parent;
    }
    return m;
}

// Finds the window whose system menu is `menu` or one of its ancestors, so a submenu of a system
// menu leads to the same window; 0 if none does.
HWND SystemMenuWindow(HMENU menu)
{
    for (MenuRecord* m = FindMenuRecord(menu); m; m = FindMenuRecord(m->Parent)) {
        if (m->SystemMenuOf)
            return m->SystemMenuOf;
        if (!m->Parent)
            break;
    }
    return 0;
}

// Splits at the first backspace or tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without either,
// the whole text is the label and the key name is empty.
void SplitMenuText(const std::string& text, std::string* label, std::string* keyName)
{
    std::size_t split = text.find_first_of("\b\t");
    *label = text.substr(0, split);
    *keyName = split == std::string::npos ? std::string() : text.substr(split + 1);
}

// Returns the upper-case character after the first single '&', or 0. A doubled '&&' stands for a
// literal one and is skipped as a pair, so "Save && E&xit" gives 'X'. A trailing '&' is ignored.
int MenuMnemonic(const std::string& label)
{
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return static_cast<BYTE>(AnsiUpper(label[i + 1]));
        ++i;
    }
    return 0;
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    // Out of the table first, so the handle is already dead for the calls below, while the local
    // pointer keeps the record alive to the end.
    std::unique_ptr<MenuRecord> m = Menus().Take(menu);
    if (!m)
        return FALSE;
    if (MenuRecord* parent = FindMenuRecord(m->Parent)) {
        std::erase_if(parent->Items, [menu](const MenuItem& item) { return item.Popup == menu; });
        MenuBarChanged(parent->Handle);
    }
    // The window is cleared only if it still shows this menu, not one set since.
    if (WindowRecord* w = FindWindowRecord(m->BarOf); w && w->Menu == menu)
        SetMenu(w->Handle, 0);
    for (const MenuItem& item : m->Items) {
        // Submenus go with their menu, to any depth, through the recursive call.
        if (MenuRecord* popup = FindMenuRecord(item.Popup)) {
            popup->Parent = 0;
            DestroyMenu(item.Popup);
        }
    }
    StructureChanged();
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenuRecord(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text)
{
    MenuRecord* m = FindMenuRecord(menu);
    MenuItem item;
    if (!m || !MakeItem(menu, flags, idOrPopup, text, &item))
        return FALSE;
    return InsertAt(*m, m->Items.size(), item);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    MenuRecord* target = FindMenuRecord(menu);
    std::size_t at = 0;
    if (!target)
        return FALSE;
    if (flags & MF_BYPOSITION) {
        at = (position == 0xFFFF || position == kNoMenuItem) ? target->Items.size() : position;
    } else {
        Found f = FindItem(menu, position, MF_BYCOMMAND);
        if (!f.Menu)
            return FALSE;
        // By command the new item goes before the one found, which may sit in a submenu, so the
        // target becomes that submenu.
        target = f.Menu;
        at = static_cast<std::size_t>(f.Position);
    }
    MenuItem item;
    // Checked against the menu that really receives the item, as the loop test depends on the
    // owner.
    if (!MakeItem(target->Handle, flags, idOrPopup, text, &item))
        return FALSE;
    return InsertAt(*target, at, item);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Found f = FindItem(menu, position, flags);
    if (!f.Menu)
        return FALSE;
    MenuItem item;
    // The new item is built completely before the old one is touched, so a refusal leaves the menu
    // as it was.
    if (!MakeItem(f.Menu->Handle, flags, idOrPopup, text, &item))
        return FALSE;
    MenuItem& old = *f.Item();
    // A replaced popup is detached but not destroyed. An unchanged one keeps its link.
    if (old.Popup != item.Popup)
        Disown(old);
    // Copied field by field so that the item keeps its Action.
    old.Flags = item.Flags;
    old.Id = item.Id;
    old.Popup = item.Popup;
    old.Text = item.Text;
    if (old.Action)
        old.Action->setText(QString());
    Adopt(*f.Menu, old);
    StructureChanged();
    MenuBarChanged(f.Menu->Handle);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

// Gives 0 for an item that is not a popup as well as for a position out of range.
HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* m = FindMenuRecord(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->Items.size())
        return 0;
    return m->Items[static_cast<std::size_t>(position)].Popup;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* m = FindMenuRecord(menu);
    return m ? static_cast<int>(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* m = FindMenuRecord(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->Items.size())
        return kNoMenuItem;
    const MenuItem& item = m->Items[static_cast<std::size_t>(position)];
    // A popup has no id and gives kNoMenuItem; a separator gives 0.
    return (item.Flags & MF_POPUP) ? kNoMenuItem : item.Id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Found f = FindItem(menu, item, flags);
    return f.Menu ? StateOf(*f.Item()) : kNoMenuItem;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    Found f = FindItem(menu, item, flags);
    if (!f.Menu) {
        // Leaves the caller an empty string rather than old buffer contents when the item is not
        // found.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return CopyTextToBuffer(f.Item()->Text, buffer, size);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    // The same `flags` choose the lookup, by position or by command, and carry the new state; the
    // mask in SetItemState keeps the two apart.
    Found f = FindItem(menu, item, flags);
    if (!f.Menu)
        return kNoMenuItem;
    MenuItem& it = *f.Item();
    UINT previous = it.Flags & (MF_GRAYED | MF_DISABLED);
    SetItemState(*f.Menu, it, MF_GRAYED | MF_DISABLED, flags);
    return previous;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Found f = FindItem(menu, item, flags);
    if (!f.Menu)
        return kNoMenuItem;
    MenuItem& it = *f.Item();
    UINT previous = it.Flags & MF_CHECKED;
    SetItemState(*f.Menu, it, MF_CHECKED, flags);
    return previous;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !IsTopLevel(*w) || (menu && !FindMenuRecord(menu)))
        return FALSE;
    // The old menu is released only if it still names this window, since it may have been set on
    // another one meanwhile. Done before the new link is made, so setting the same menu again
    // leaves BarOf correct.
    if (MenuRecord* old = FindMenuRecord(w->Menu); old && old->BarOf == hwnd)
        old->BarOf = 0;
    w->Menu = menu;
    if (MenuRecord* m = FindMenuRecord(menu))
        m->BarOf = hwnd;
    RECT r = w->WindowRect;
    // The rectangle stays the same; SWP_FRAMECHANGED makes the frame be worked out again, as a bar
    // may have come or gone.
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawMenuBar(hwnd);
    MdiFrameMenuChanged(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // A window that is not top-level reports no menu, matching SetMenu, which refuses such
    // windows.
    return w && IsTopLevel(*w) ? w->Menu : 0;
}

void DrawMenuBar(HWND hwnd) { RedrawMenuBar(hwnd); }
