// The menu bar on screen: a widget in the window's menu band that draws the bar's records
// (no wrapping and no overflow button: items that do not fit are cut off, as in Windows),
// opens their popups on a click or a menu key, and passes the other mouse input to the
// window as non-client input on HTMENU.
#include "winapi/menu/MenuBarView.h"

#include "winapi/base/Text.h"
#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtValues.h"
#include "winapi/host/WindowSurface.h"
#include "winapi/host/WindowWidget.h"
#include "winapi/menu/MenuRecord.h"
#include "winapi/menu/MenuTracking.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowRecord.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <map>
#include <vector>

namespace {
// Blank space left and right of a text item's label; Layout counts it twice, so a label 30 pixels
// wide gets a slot of 44.
constexpr int kItemPadding = 7;
// The two button codes stay below -1, so they can't be mistaken for an item position or for
// ItemAt's "nothing here".
constexpr int kMinimizeButton = -2;
constexpr int kRestoreButton = -3;

// Maps a frame window to the MDI child whose buttons its bar shows. The map is allocated once and
// not deleted, so it can still be used while other statics are torn down. An entry may outlive its
// child, which is why readers test IsWindow.
std::map<HWND, HWND>& BarButtons()
{
    static auto* buttons = new std::map<HWND, HWND>;
    return *buttons;
}

class MenuBarWidget : public QWidget {
public:
    MenuBarWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window)
    {
        // Mouse tracking delivers moves with no button down, NoFocus keeps a click from taking the
        // keyboard focus, and WA_OpaquePaintEvent obliges paintEvent to fill the whole widget.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The item at a point of the widget: its position, a button of a maximized MDI child,
    // or -1.
    int ItemAt(QPoint p) const
    {
        // The slots are computed afresh on each call, so hit testing follows the current records,
        // font and width and agrees with what paintEvent draws.
        for (const Slot& s : Layout()) {
            if (s.Rect.contains(p))
                return s.Index;
        }
        return -1;
    }

    QRect ItemRect(int index) const
    {
        for (const Slot& s : Layout()) {
            if (s.Index == index)
                return s.Rect;
        }
        // An item that did not fit has no slot and yields an empty rectangle.
        return QRect();
    }

    // True for a popup item that is neither greyed nor disabled; RunPopup gets this test through
    // BarItemOpens.
    bool ItemOpens(int index) const
    {
        MenuRecord* m = FindMenuRecord(Menu());
        if (!m || index < 0 || static_cast<std::size_t>(index) >= m->Items.size())
            return false;
        const MenuItem& item = m->Items[static_cast<std::size_t>(index)];
        return (item.Flags & MF_POPUP) && !(item.Flags & (MF_GRAYED | MF_DISABLED));
    }

    int ItemCount() const
    {
        MenuRecord* m = FindMenuRecord(Menu());
        return m ? static_cast<int>(m->Items.size()) : 0;
    }

    // The bar's menu mode from `index` until the menu closes.
    void RunSession(int index);
    bool SessionRunning() const { return session_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    struct Slot {
        int Index;
        QRect Rect;
    };

    // The window's menu, but only while this widget is still the bar of that window's surface;
    // otherwise 0, which leaves the widget with no items and a plain background.
    HMENU Menu() const
    {
        WindowRecord* w = FindWindowRecord(window_);
        return w && w->Surface && w->Surface->MenuBar == this ? w->Menu : 0;
    }
    std::vector<Slot> Layout() const;
    void PaintItem(QPainter& p, const MenuItem& item, QRect r, bool open);
    void PaintButton(QPainter& p, QRect r, bool restore);
    bool Press(QMouseEvent* e);
    bool Release(QMouseEvent* e);

    HWND window_;
    int open_ = -1;
    int pressedButton_ = 0;
    bool session_ = false;
};

// Places the buttons first and then the items from left to right, so the items know how much width
// remains. Painting and hit testing both use the result.
std::vector<MenuBarWidget::Slot> MenuBarWidget::Layout() const
{
    std::vector<Slot> placed;
    MenuRecord* m = FindMenuRecord(Menu());
    if (!m)
        return placed;
    // One row less than the widget's height, because paintEvent draws the frame line in the bottom
    // row.
    int h = height() - 1, size = GetSystemMetrics(SM_CXSIZE);
    int right = width();
    if (BarButtons().count(window_) && IsWindow(BarButtons()[window_])) {
        placed.push_back(Slot{kRestoreButton, QRect(right - size, 0, size, h)});
        placed.push_back(Slot{kMinimizeButton, QRect(right - 2 * size, 0, size, h)});
        right -= 2 * size;
    }
    QFontMetrics metrics(font());
    std::vector<Slot> items;
    int x = 0, helpFrom = -1;
    for (std::size_t i = 0; i < m->Items.size(); ++i) {
        const MenuItem& item = m->Items[i];
        if ((item.Flags & MF_HELP) && helpFrom < 0)
            helpFrom = static_cast<int>(i);
        int w = 0;
        if (item.Flags & MF_BITMAP) {
            w = size + 2;
        } else {
            std::string label, keyName;
            SplitMenuText(item.Text, &label, &keyName);
            // Removing every "&" only serves the measurement; PaintItem passes the label with its
            // marks so that Qt can underline the mnemonic.
            w = metrics.horizontalAdvance(AnsiToQString(label.c_str()).remove(QLatin1Char('&'))) + 2 * kItemPadding;
        }
        items.push_back(Slot{static_cast<int>(i), QRect(x, 0, w, h)});
        x += w;
    }
    // Items from the first MF_HELP one stand at the right end.
    if (helpFrom >= 0) {
        // With 300 pixels free and items ending at 180, the shift is 120: a help item at 130 to
        // 179 moves to 250 to 299. Without spare room nothing moves.
        int shift = right - x;
        if (shift > 0)
            for (Slot& s : items)
                if (s.Index >= helpFrom)
                    s.Rect.translate(shift, 0);
    }
    // QRect::right() is the last pixel inside, so an item ending at pixel 299 still fits a width
    // of 300. One that reaches further is left out whole and can be neither seen nor clicked.
    for (const Slot& s : items)
        if (s.Rect.right() < right)
            placed.push_back(s);
    return placed;
}

void MenuBarWidget::PaintItem(QPainter& p, const MenuItem& item, QRect r, bool open)
{
    if (open)
        p.fillRect(r, SysColor(COLOR_HIGHLIGHT));
    if (item.Flags & MF_BITMAP) {
        // The system-menu box of a maximized MDI child: a bar like the "-" key.
        QRect box(r.left() + 1, r.top() + 1, r.width() - 3, r.height() - 2);
        p.fillRect(box, SysColor(COLOR_BTNFACE));
        p.setPen(SysColor(COLOR_WINDOWFRAME));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        // drawRect extends one pixel past the rectangle's width, which the 7 allows for: in a box
        // 20 wide the fill covers 3 to 15 and the outline reaches 16, leaving three pixels free on
        // each side.
        QRect bar(box.left() + 3, box.center().y() - 1, box.width() - 7, 3);
        p.fillRect(bar, Qt::white);
        p.drawRect(bar.adjusted(0, 0, 0, 0));
        return;
    }
    std::string label, keyName;
    SplitMenuText(item.Text, &label, &keyName);
    // Only MF_GRAYED changes the colour; an item with just MF_DISABLED looks like an enabled one.
    // The open item's highlight colour takes precedence.
    int colour = open ? COLOR_HIGHLIGHTTEXT : (item.Flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
    p.setPen(SysColor(colour));
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, AnsiToQString(label.c_str()));
}

void MenuBarWidget::PaintButton(QPainter& p, QRect r, bool restore)
{
    QRect face = r.adjusted(0, 0, -1, 0);
    p.fillRect(face, SysColor(COLOR_BTNFACE));
    p.setPen(SysColor(COLOR_BTNHIGHLIGHT));
    p.drawLine(face.topLeft(), face.topRight());
    p.drawLine(face.topLeft(), face.bottomLeft());
    p.setPen(SysColor(COLOR_BTNSHADOW));
    p.drawLine(face.bottomLeft(), face.bottomRight());
    p.drawLine(face.topRight(), face.bottomRight());
    p.setPen(Qt::NoPen);
    p.setBrush(SysColor(COLOR_BTNTEXT));
    int cx = face.center().x(), cy = face.center().y();
    auto triangle = [&p, cx](int tipY, int baseY) {
        // Half the base equals the height, so the sides slope at 45 degrees: tip cy + 3 and base
        // cy - 1 give a triangle 4 high that reaches 4 to each side.
        int half = std::abs(baseY - tipY);
        QPoint pts[3] = {QPoint(cx, tipY), QPoint(cx - half, baseY), QPoint(cx + half, baseY)};
        p.drawPolygon(pts, 3);
    };
    if (restore) {
        triangle(cy - 6, cy - 2);
        triangle(cy + 6, cy + 2);
    } else {
        triangle(cy + 3, cy - 1);
    }
    // Layout lists the buttons before the items, so the same painter draws the items next; a brush
    // left set would fill the outlines PaintItem draws.
    p.setBrush(Qt::NoBrush);
}

void MenuBarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), SysColor(COLOR_MENU));
    p.fillRect(QRect(0, height() - 1, width(), 1), SysColor(COLOR_WINDOWFRAME));
    MenuRecord* m = FindMenuRecord(Menu());
    if (!m)
        return;
    for (const Slot& s : Layout()) {
        if (s.Index == kMinimizeButton || s.Index == kRestoreButton)
            PaintButton(p, s.Rect, s.Index == kRestoreButton);
        else
            PaintItem(p, m->Items[static_cast<std::size_t>(s.Index)], s.Rect, s.Index == open_);
    }
}

// A button is only remembered here and acts on release, while an item opens at once. False lets
// event() pass the press on to the window.
bool MenuBarWidget::Press(QMouseEvent* e)
{
    int i = ItemAt(e->position().toPoint());
    if (i == kMinimizeButton || i == kRestoreButton) {
        pressedButton_ = i;
        return true;
    }
    if (i < 0)
        return false;
    if (HWND top = window_; GetActiveWindow() != top)
        SetActiveWindow(top);
    // Returns only after the menu has closed, and the widget may be gone by then, so no member may
    // be touched afterwards.
    RunSession(i);
    return true;
}

bool MenuBarWidget::Release(QMouseEvent* e)
{
    int pressed = pressedButton_;
    pressedButton_ = 0;
    if (!pressed)
        return false;
    HWND child = BarButtons().count(window_) ? BarButtons()[window_] : 0;
    // The command goes out only if the release is on the button that was pressed and the child
    // still exists. Posting it lets this handler finish before the child changes state and, with
    // it, the bar.
    if (pressed == ItemAt(e->position().toPoint()) && IsWindow(child))
        PostMessage(child, WM_SYSCOMMAND, pressed == kRestoreButton ? SC_RESTORE : SC_MINIMIZE, 0);
    // A release that follows a button press is consumed even when it cancels, so the window does
    // not see a release without its press.
    return true;
}

bool MenuBarWidget::event(QEvent* event)
{
    HostEventScope scope;
    if (!Menu())
        return QWidget::event(event);
    // The cast gives null for events that are not mouse events, and those skip the two left-button
    // branches.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    bool left = mouse && (mouse->button() == Qt::LeftButton);
    if (event->type() == QEvent::MouseButtonPress && left && Press(mouse))
        return true;
    if (event->type() == QEvent::MouseButtonRelease && left && Release(mouse))
        return true;
    if (RouteInputEvent(window_, event))
        return true;
    return QWidget::event(event);
}

// Each pass of the loop handles one bar item: it announces the item, then either takes it as the
// choice or runs its popup. Moving to a neighbour sets SwitchTo, and the next pass opens that
// item.
void MenuBarWidget::RunSession(int index)
{
    // Messages are handled while a popup is open, so a second request can arrive here; it must not
    // start a nested session.
    if (session_)
        return;
    session_ = true;
    // The window's handlers run inside SendMessage and RunPopup and may destroy this widget. The
    // guarded pointer detects that, and the local hwnd and bar stay usable.
    QPointer<MenuBarWidget> self(this);
    HWND hwnd = window_;
    HMENU bar = Menu();
    SendMessage(hwnd, WM_INITMENU, bar, 0);
    PopupRun last;
    while (self && index >= 0 && index < self->ItemCount()) {
        // A copy, because a handler may change the menu's items and leave a reference dangling.
        const MenuItem item = FindMenuRecord(bar)->Items[static_cast<std::size_t>(index)];
        WPARAM id = (item.Flags & MF_POPUP) ? item.Popup : item.Id;
        // An enabled popup reports 0x0090 (MF_POPUP and MF_HILITE), a greyed one 0x0091.
        UINT flags = (item.Flags & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_BITMAP)) | MF_HILITE;
        SendMessage(hwnd, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), bar));
        if (!self || !FindMenuRecord(bar))
            break;
        // An item without a popup is chosen directly; a greyed or disabled one ends the session
        // with no choice.
        if (!(item.Flags & MF_POPUP)) {
            if (!(item.Flags & (MF_GRAYED | MF_DISABLED))) {
                last.Chosen = true;
                last.Id = item.Id;
                last.ChosenIn = bar;
            }
            break;
        }
        if (item.Flags & (MF_GRAYED | MF_DISABLED))
            break;
        open_ = index;
        update();
        PopupRun run;
        run.Owner = hwnd;
        run.Menu = item.Popup;
        // In a bar 20 high the item's last row is 18 and the frame line is row 19, so adding 2
        // opens the popup at row 20, just below the bar.
        run.At = mapToGlobal(ItemRect(index).bottomLeft() + QPoint(0, 2));
        run.BarIndex = index;
        run.BarCount = ItemCount();
        // Both callbacks hold the guarded pointer and answer -1 or false once the widget is gone.
        run.BarItemAt = [self](QPoint global) { return self ? self->ItemAt(self->mapFromGlobal(global)) : -1; };
        run.BarItemOpens = [self](int i) { return self && self->ItemOpens(i); };
        RunPopup(run);
        last = run;
        if (run.Quit || run.Chosen || run.SwitchTo < 0)
            break;
        index = run.SwitchTo;
    }
    if (self) {
        self->open_ = -1;
        self->update();
        // Cleared before FinishMenu, so that whatever the choice sets off can open the bar again.
        self->session_ = false;
    }
    FinishMenu(hwnd, last, false);
}

MenuBarWidget* BarWidgetOf(HWND hwnd)
{
    WindowRecord* w = TopLevelRecord(hwnd);
    return w && w->Surface ? static_cast<MenuBarWidget*>(w->Surface->MenuBar) : nullptr;
}

// The bar item whose mnemonic is the character, or -1.
int MnemonicItem(HMENU menu, int key)
{
    MenuRecord* m = FindMenuRecord(menu);
    if (!m)
        return -1;
    // Going through BYTE keeps cp1252 characters above 0x7F positive, so they can equal
    // MenuMnemonic's result. "f" becomes "F" and finds "&File"; the first match wins.
    int wanted = static_cast<BYTE>(AnsiUpper(static_cast<char>(key)));
    for (std::size_t i = 0; i < m->Items.size(); ++i) {
        std::string label, keyName;
        SplitMenuText(m->Items[i].Text, &label, &keyName);
        if (MenuMnemonic(label) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}
}

void LayOutMenuBar(WindowRecord& w, const QRect& band)
{
    WindowSurface& s = SurfaceOf(w);
    if (band.isEmpty() || !s.Frame) {
        // The widget is kept while hidden and used again when the window next has a band.
        if (s.MenuBar)
            s.MenuBar->hide();
        return;
    }
    if (!s.MenuBar)
        s.MenuBar = new MenuBarWidget(w.Handle, s.Frame.get());
    s.MenuBar->setGeometry(band);
    s.MenuBar->show();
    s.MenuBar->raise();
    s.MenuBar->update();
}

void RedrawMenuBar(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w && w->Surface && w->Surface->MenuBar)
        w->Surface->MenuBar->update();
}

void MenuBarChanged(HMENU menu)
{
    // A change deep in a popup climbs to the root menu; if no window has that root as its bar,
    // nothing is redrawn.
    if (MenuRecord* root = RootMenuRecord(menu); root && root->BarOf)
        RedrawMenuBar(root->BarOf);
}

void SetMenuBarButtons(HWND frame, HWND child)
{
    if (child)
        BarButtons()[frame] = child;
    else
        BarButtons().erase(frame);
    RedrawMenuBar(frame);
}

HWND MenuBarButtonsOf(HWND frame)
{
    auto it = BarButtons().find(frame);
    return it != BarButtons().end() && IsWindow(it->second) ? it->second : 0;
}

// True means that the window has a bar and the key was dealt with, even if no item opened. A
// hidden bar, or one already in a session, gives false.
bool OpenMenuBarByKey(HWND hwnd, int key)
{
    WindowRecord* top = TopLevelRecord(hwnd);
    MenuBarWidget* bar = BarWidgetOf(hwnd);
    if (!top || !top->Menu || !bar || !bar->isVisible() || bar->SessionRunning())
        return false;
    HWND window = top->Handle;
    HMENU menu = top->Menu;
    int index = -1;
    if (key == 0) {
        MenuRecord* m = FindMenuRecord(menu);
        // Skips the system-menu box of a maximized MDI child, so F10 opens the first ordinary
        // item; the box is used only if there is nothing else.
        for (std::size_t i = 0; m && i < m->Items.size() && index < 0; ++i)
            if (!(m->Items[i].Flags & MF_BITMAP))
                index = static_cast<int>(i);
        if (index < 0 && m && !m->Items.empty())
            index = 0;
    } else if ((index = MnemonicItem(menu, key)) < 0) {
        // The window may answer with a position: LOWORD 2 with MNC_EXECUTE opens the third item.
        // Any answer other than MNC_EXECUTE or MNC_CLOSE beeps.
        LRESULT answer = SendMessage(window, WM_MENUCHAR, static_cast<WPARAM>(key), MAKELPARAM(0, menu));
        if (HIWORD(answer) == MNC_EXECUTE)
            index = LOWORD(answer);
        else if (HIWORD(answer) != MNC_CLOSE)
            MessageBeep(0);
    }
    // The bar is looked up again because the WM_MENUCHAR handler may have destroyed the window or
    // its bar.
    if (index >= 0 && (bar = BarWidgetOf(window)) != nullptr)
        bar->RunSession(index);
    return true;
}

bool OpenMenuBarAt(HWND hwnd, int position)
{
    MenuBarWidget* bar = BarWidgetOf(hwnd);
    if (!bar || !bar->isVisible() || bar->SessionRunning() || position < 0 || position >= bar->ItemCount())
        return false;
    bar->RunSession(position);
    return true;
}
