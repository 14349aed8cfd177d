// Popup menus on screen: Qt menus built from the records as they open, the messages of the
// user's moves, the modal loop while one is open, TrackPopupMenu and the system menus.
#include "winapi/menu/MenuTracking.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"
#include "winapi/host/WindowSurface.h"
#include "winapi/host/WindowWidget.h"
#include "winapi/menu/MenuRecord.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowRecord.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <map>

namespace {
// An action's item: its menu and position, packed into the action's data.
int ItemKey(HMENU menu, int position) { return (static_cast<int>(menu) << 16) | position; }

// Undoes ItemKey: menu 5, position 2 is stored as 0x50002 and comes back as those two numbers. The
// record is looked up afresh on each call, so an action whose menu has since been destroyed or
// shortened gives null instead of a stale item. Separators get no data and give null too.
MenuItem* ItemOfAction(const QAction* action, HMENU* menu)
{
    if (!action || !action->data().isValid())
        return nullptr;
    int key = action->data().toInt();
    *menu = static_cast<HMENU>(key >> 16);
    MenuRecord* m = FindMenuRecord(*menu);
    auto position = static_cast<std::size_t>(key & 0xFFFF);
    return m && position < m->Items.size() ? &m->Items[position] : nullptr;
}

// QMenu shows what follows a tab in its shortcut column, so the key name is only displayed there
// and no shortcut is registered for it.
QString ActionText(const std::string& text)
{
    std::string label, keyName;
    SplitMenuText(text, &label, &keyName);
    QString shown = AnsiToQString(label.c_str());
    if (!keyName.empty())
        shown += QLatin1Char('\t') + AnsiToQString(keyName.c_str());
    return shown;
}

// The flag word of WM_MENUSELECT: the item's own state bits that the message reports, MF_HILITE in
// every case, and MF_SYSMENU when the item stands in a window's system menu.
UINT SelectFlags(const MenuItem& item, HMENU menu)
{
    UINT flags = (item.Flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_POPUP)) | MF_HILITE;
    if (SystemMenuWindow(menu))
        flags |= MF_SYSMENU;
    return flags;
}

// Declared ahead because the two call each other: AddItem's submenus fill themselves through
// FillPopup when they open.
void FillPopup(QMenu* qm, HMENU menu, PopupRun& run);

// The position must be the item's index in the record, since ItemOfAction finds the item by it
// later. A separator has no data but still uses up a position.
void AddItem(QMenu* qm, HMENU menu, int position, MenuItem& item, PopupRun& run)
{
    if (item.Flags & MF_SEPARATOR) {
        qm->addSeparator();
        return;
    }
    QAction* action = nullptr;
    if (item.Flags & MF_POPUP) {
        auto* sub = new QMenu(qm);
        sub->setTitle(ActionText(item.Text));
        HMENU popup = item.Popup;
        // A submenu stays empty until it is about to show. The owner gets WM_INITMENUPOPUP first
        // and may change the items in its handler, so the filling has to come after the message.
        // The run is held by reference and must last as long as submenus can open.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, position, &run] {
            HostEventScope scope;
            // The low word is the submenu's position in its parent, the high word tells a system
            // menu: the third item of an ordinary menu gives 2.
            SendMessage(run.Owner, WM_INITMENUPOPUP, popup,
                        MAKELPARAM(static_cast<WORD>(position), SystemMenuWindow(popup) ? 1 : 0));
            FillPopup(sub, popup, run);
        });
        action = qm->addMenu(sub);
    } else {
        action = qm->addAction(ActionText(item.Text));
        bool checked = (item.Flags & MF_CHECKED) != 0;
        // Only a checked item is made checkable, so an unchecked one shows no empty box. Qt may
        // flip the mark on a click, but the record keeps its flag and the next filling restores
        // it.
        action->setCheckable(checked);
        action->setChecked(checked);
    }
    action->setEnabled(!(item.Flags & (MF_GRAYED | MF_DISABLED)));
    action->setData(ItemKey(menu, position));
    item.Action = action;
}

// Rebuilds the popup from its record at each showing, so the positions kept in the actions match
// the items as they are now. If the owner destroyed the menu while handling WM_INITMENUPOPUP, the
// popup is left empty.
void FillPopup(QMenu* qm, HMENU menu, PopupRun& run)
{
    qm->clear();
    MenuRecord* m = FindMenuRecord(menu);
    if (!m)
        return;
    for (std::size_t i = 0; i < m->Items.size(); ++i)
        AddItem(qm, menu, static_cast<int>(i), m->Items[i], run);
}

// Left and Right, and the mouse over another item of the bar, move to the next popup of
// the bar; a click on the bar's open item closes the menu.
class BarSwitcher : public QObject {
public:
    // The menu is the parent, so the switcher is deleted with it.
    BarSwitcher(QMenu* menu, PopupRun& run) : QObject(menu), menu_(menu), run_(run) {}

protected:
    // True swallows the event, false leaves it to QMenu. A tracked popup has BarCount 0 and is
    // never interfered with; events of submenus pass through as well, since the filter answers
    // only for the top menu.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object != menu_ || run_.BarCount <= 0)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return Key(static_cast<QKeyEvent*>(event)->key());
        case QEvent::MouseMove: {
            int i = run_.BarItemAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            // Resting on the open item, beside the bar (-1) or on an item without a popup keeps
            // the present popup open.
            if (i >= 0 && i != run_.BarIndex && run_.BarItemOpens(i))
                return SwitchTo(i);
            return false;
        }
        case QEvent::MouseButtonPress:
            // SwitchTo is left alone here, so the menu closes without asking for another popup.
            if (run_.BarItemAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()) == run_.BarIndex) {
                menu_->hide();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    bool Key(int key)
    {
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        QAction* active = menu_->activeAction();
        // Right on an enabled item with a submenu belongs to QMenu, which opens the submenu.
        if (key == Qt::Key_Right && active && active->menu() && active->isEnabled())
            return false;
        int step = key == Qt::Key_Right ? 1 : -1;
        // Tries the other items in turn, passing over those that open nothing. The added BarCount
        // brings a negative remainder back into range: from item 0 of 4, Left gives -1, then 3.
        for (int n = 1; n < run_.BarCount; ++n) {
            int i = ((run_.BarIndex + step * n) % run_.BarCount + run_.BarCount) % run_.BarCount;
            if (run_.BarItemOpens(i))
                return SwitchTo(i);
        }
        // No other item opens a popup: the key is swallowed and the menu stays open.
        return true;
    }

    // The index is stored before hiding, because hiding ends the modal loop in RunPopup, whose
    // caller finds the request in the run.
    bool SwitchTo(int index)
    {
        run_.SwitchTo = index;
        menu_->hide();
        return true;
    }

    QMenu* menu_;
    PopupRun& run_;
};

// Each window's system menu, made on first need (never destroyed: records outlive statics).
std::map<HWND, HMENU>& SystemMenus()
{
    static auto* menus = new std::map<HWND, HMENU>;
    return *menus;
}

// A child window's menu names the Ctrl keys and gains the command for the next window; other
// windows get Alt+F4 for closing.
HMENU MakeSystemMenu(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    HMENU menu = CreatePopupMenu();
    bool child = w && (w->Style & WS_CHILD);
    AppendMenu(menu, MF_STRING, SC_RESTORE, child ? "&Restore\bCtrl+F5" : "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, child ? "&Move\bCtrl+F7" : "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, child ? "&Size\bCtrl+F8" : "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, child ? "Ma&ximize\bCtrl+F10" : "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, child ? "&Close\bCtrl+F4" : "&Close\bAlt+F4");
    if (child) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\bCtrl+F6");
    }
    // Ties the menu to its window; GetSystemMenu compares this to notice a reused window handle.
    if (MenuRecord* m = FindMenuRecord(menu))
        m->SystemMenuOf = hwnd;
    return menu;
}

// Greys what the window's state and style do not allow, as Windows does before showing it.
void GradeSystemMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    bool iconic = w->Style & WS_MINIMIZE, zoomed = w->Style & WS_MAXIMIZE;
    // Sets both states, not just grey, because the same menu is kept between showings. A maximized
    // window has Restore enabled and Move, Size and Maximize grey. Close and Next are not touched.
    auto grade = [menu](UINT id, bool enabled) { EnableMenuItem(menu, id, enabled ? MF_ENABLED : MF_GRAYED); };
    grade(SC_RESTORE, iconic || zoomed);
    grade(SC_MOVE, !zoomed);
    grade(SC_SIZE, !iconic && !zoomed && (w->Style & WS_THICKFRAME));
    grade(SC_MINIMIZE, !iconic && (w->Style & WS_MINIMIZEBOX));
    grade(SC_MAXIMIZE, !zoomed && (w->Style & WS_MAXIMIZEBOX));
}
}

// Blocks until the popup has closed and leaves the outcome in the run: the chosen item, a bar item
// to switch to, or Quit. It sends no command itself; that is FinishMenu's work afterwards.
void RunPopup(PopupRun& run)
{
    EnsureQtApplication();
    auto* menu = new QMenu;
    auto* switcher = new BarSwitcher(menu, run);
    menu->installEventFilter(switcher);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &run] {
        HostEventScope scope;
        // A tracked popup has BarIndex -1, which would go out as 0xFFFF, so it reports position 0.
        WPARAM position = static_cast<WORD>(run.BarIndex < 0 ? 0 : run.BarIndex);
        SendMessage(run.Owner, WM_INITMENUPOPUP, run.Menu, MAKELPARAM(position, SystemMenuWindow(run.Menu) ? 1 : 0));
        FillPopup(menu, run.Menu, run);
    });
    // Qt passes the signals of submenu actions up to the top menu, so this one connection covers
    // all levels, and ItemOfAction tells which menu the item stands in.
    QObject::connect(menu, &QMenu::hovered, menu, [&run](QAction* action) {
        HostEventScope scope;
        HMENU in = 0;
        if (MenuItem* item = ItemOfAction(action, &in)) {
            // An item that opens a popup is reported by the popup's handle, a command by its id.
            WPARAM id = (item->Flags & MF_POPUP) ? item->Popup : item->Id;
            SendMessage(run.Owner, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(SelectFlags(*item, in)), in));
        }
    });
    // Only notes the choice. The command goes out from FinishMenu, once the popup has been taken
    // down.
    QObject::connect(menu, &QMenu::triggered, menu, [&run](QAction* action) {
        HMENU in = 0;
        if (MenuItem* item = ItemOfAction(action, &in); item && !(item->Flags & (MF_POPUP | MF_GRAYED | MF_DISABLED))) {
            run.Chosen = true;
            run.Id = item->Id;
            run.ChosenIn = in;
        }
    });
    menu->popup(run.At);
    // popup() returns at once, so this loop does the waiting. A false result is kept as Quit,
    // which makes FinishMenu drop any choice.
    if (!RunModalLoop([menu] { return !menu->isVisible(); }))
        run.Quit = true;
    menu->hide();
    // Within a host event Qt may still have handlers of this menu on the stack, so the deletion is
    // left to its event loop.
    if (InHostEvent())
        menu->deleteLater();
    else
        delete menu;
}

void FinishMenu(HWND owner, const PopupRun& run, bool send)
{
    // Sent even when nothing was chosen, so the owner can clear what it showed for the highlighted
    // item.
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (!run.Chosen || run.Quit)
        return;
    // Decided by the menu the item stood in, not by the one opened first. System commands are
    // posted whatever `send` says.
    if (HWND system = SystemMenuWindow(run.ChosenIn)) {
        PostMessage(system, WM_SYSCOMMAND, run.Id, 0);
        return;
    }
    if (send)
        SendMessage(owner, WM_COMMAND, run.Id, 0);
    else
        PostMessage(owner, WM_COMMAND, run.Id, 0);
}

// Returns only after the menu has closed, and TRUE then means that it was shown, not that
// something was chosen. The rectangle is ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!FindMenuRecord(menu) || !IsWindow(owner))
        return FALSE;
    SendMessage(owner, WM_INITMENU, menu, 0);
    PopupRun run;
    run.Owner = owner;
    run.Menu = menu;
    run.At = QPoint(x, y);
    if (flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN)) {
        // The width is known only once the menu is laid out; Qt places a popup within the
        // screen anyway, so the alignment is approximated by the item texts.
        int width = 0;
        // The longest text decides: 10 characters give 10 * 7 + 40 = 110, which moves the popup
        // 110 pixels left when right-aligned and 55 when centred.
        for (const MenuItem& item : FindMenuRecord(menu)->Items)
            width = std::max(width, static_cast<int>(item.Text.size()) * 7 + 40);
        run.At.rx() -= (flags & TPM_RIGHTALIGN) ? width : width / 2;
    }
    RunPopup(run);
    FinishMenu(owner, run, true);
    return TRUE;
}

// Returns the same menu on each call, so a program's changes to it last. With `revert` the menu is
// destroyed and 0 returned; the next plain call builds a fresh one. A stored handle that belongs
// to another window is forgotten but not destroyed.
HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!FindWindowRecord(hwnd))
        return 0;
    std::map<HWND, HMENU>& menus = SystemMenus();
    auto it = menus.find(hwnd);
    MenuRecord* record = it == menus.end() ? nullptr : FindMenuRecord(it->second);
    // A handle reused by a new window must not give it the old window's menu.
    if (record && record->SystemMenuOf != hwnd)
        record = nullptr;
    if (revert) {
        if (record)
            DestroyMenu(record->Handle);
        menus.erase(hwnd);
        return 0;
    }
    if (!record) {
        menus[hwnd] = MakeSystemMenu(hwnd);
        record = FindMenuRecord(menus[hwnd]);
    }
    return record ? record->Handle : 0;
}

void TrackSystemMenu(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!w || !menu)
        return;
    // Graded before WM_INITMENU, so the window's own handler has the last word on the items.
    GradeSystemMenu(hwnd, menu);
    RECT r = WindowRectOnScreen(*w);
    NonClientLayout n = NonClientOf(*w);
    PopupRun run;
    run.Owner = hwnd;
    run.Menu = menu;
    // A minimized window's menu starts 4 + 140 pixels above it: top 600 gives 456. Otherwise it
    // opens inside the frame below the caption: a window at 100, 50 with frame 4 and caption 20
    // gives 104, 74.
    run.At = (w->Style & WS_MINIMIZE) ? QPoint(r.left, r.top - 4 - 7 * 20) : QPoint(r.left + n.Frame, r.top + n.Frame + n.Caption);
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    RunPopup(run);
    FinishMenu(hwnd, run, false);
}

// Creates the menu if the window has none yet; an unknown window is left alone.
void GradeSystemMenuOf(HWND hwnd) { GradeSystemMenu(hwnd, GetSystemMenu(hwnd, FALSE)); }
