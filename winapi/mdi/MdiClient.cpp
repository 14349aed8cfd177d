// The MDI client window class, its WM_MDI messages and the default frame and child
// procedures.
#include "winapi/mdi/Mdi.h"

#include "winapi/mdi/MdiInternal.h"

#include "winapi/menu/Menu.h"
#include "winapi/menu/MenuRecord.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Paint.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kListedChildren = 9;

// What one MDICLIENT window knows, from its WM_CREATE to its WM_DESTROY. Handles in it can go
// stale between calls, so code that relies on them runs Prune or tests IsWindow first.
struct ClientState {
    HWND Frame = 0;
    HMENU WindowMenu = 0;
    UINT FirstId = kMdiFirstChildId;
    std::vector<HWND> Children;  // creation order: child k has id FirstId + k
    HWND Active = 0;
    HWND Merged = 0;             // the maximized child whose system menu is in the bar
    HMENU MergedInto = 0;
    bool ListSeparator = false;  // the window list's separator was added
};

// Never destroyed: the state may outlive statics.
std::map<HWND, ClientState>& Clients()
{
    static auto* clients = new std::map<HWND, ClientState>;
    return *clients;
}

// The pointer stays good while other clients come and go, since map nodes do not move, but ends
// with this client's WM_DESTROY. After calls that can run window procedures it has to be looked up
// again.
ClientState* StateOf(HWND client)
{
    auto it = Clients().find(client);
    return it == Clients().end() ? nullptr : &it->second;
}

HWND ClientOf(HWND child) { return GetParent(child); }

// Drops dead handles and renumbers the rest, so that id minus FirstId is again the index in
// Children. With FirstId 0xFF00 and children A, B, C, losing B gives C the id 0xFF01.
// DefFrameProc's lookup of window-list commands depends on this.
void Prune(ClientState& s)
{
    std::erase_if(s.Children, [](HWND h) { return !IsWindow(h); });
    if (s.Active && !IsWindow(s.Active))
        s.Active = 0;
    for (std::size_t k = 0; k < s.Children.size(); ++k)
        SetWindowWord(s.Children[k], GWW_ID, static_cast<WORD>(s.FirstId + k));
}

// ---- The window list ----

void RemoveWindowList(ClientState& s)
{
    if (!IsMenu(s.WindowMenu))
        return;
    int count = GetMenuItemCount(s.WindowMenu);
    int first = -1;
    // Runs from the last item up, so a deletion does not shift the positions still to be visited,
    // and `first` ends as the lowest deleted one. In Tile, Cascade, separator, &1, &2 the entries
    // 4 and 3 go, `first` is 3, and the separator at 2 is then deleted.
    for (int i = count - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(s.WindowMenu, i);
        if (id != kNoMenuItem && id >= s.FirstId && id < s.FirstId + 0x100) {
            DeleteMenu(s.WindowMenu, static_cast<UINT>(i), MF_BYPOSITION);
            first = i;
        }
    }
    // Only a separator that UpdateWindowList added, and that stood right above the list, is taken
    // out; one that belongs to the program's own menu stays.
    if (s.ListSeparator && first > 0 && (GetMenuState(s.WindowMenu, static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(s.WindowMenu, static_cast<UINT>(first - 1), MF_BYPOSITION);
    s.ListSeparator = false;
}

// Child 0 titled R&D gives "&1 R&&D": the digit is the mnemonic and the title's own "&" shows as a
// character.
std::string ListText(std::size_t k, HWND child)
{
    char title[256] = {};
    GetWindowText(child, title, sizeof title);
    std::string text = "&" + std::to_string(k + 1) + " ";
    for (const char* p = title; *p; ++p) {
        text += *p;
        if (*p == '&')
            text += '&';  // a title's "&" is no mnemonic
    }
    return text;
}

// Rebuilds the list from nothing instead of editing it, so changed titles, ids and the check mark
// all come right together. With no children the menu is left without a separator.
void UpdateWindowList(ClientState& s)
{
    Prune(s);
    RemoveWindowList(s);
    if (!IsMenu(s.WindowMenu) || s.Children.empty())
        return;
    AppendMenu(s.WindowMenu, MF_SEPARATOR, 0, nullptr);
    s.ListSeparator = true;
    // Nine entries keep each mnemonic a single digit. Later children have ids too, but no menu
    // item.
    for (std::size_t k = 0; k < s.Children.size() && k < kListedChildren; ++k) {
        UINT flags = MF_STRING | (s.Children[k] == s.Active ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(s.WindowMenu, flags, s.FirstId + static_cast<UINT>(k), ListText(k, s.Children[k]).c_str());
    }
}

// ---- The maximized child in the frame's bar ----

void Unmerge(ClientState& s)
{
    if (!s.Merged)
        return;
    // The item is removed only if it still is this child's system menu, as the bar may have been
    // changed meanwhile. RemoveMenu detaches the popup without destroying it; DeleteMenu would
    // destroy a menu the child still owns.
    HMENU system = GetSystemMenu(s.Merged, FALSE);
    if (IsMenu(s.MergedInto) && GetSubMenu(s.MergedInto, 0) == system)
        RemoveMenu(s.MergedInto, 0, MF_BYPOSITION);
    SetMenuBarButtons(s.Frame, 0);
    s.Merged = 0;
    s.MergedInto = 0;
}

// Brings the bar in line with the maximized child, if any.
void SyncMaximized(ClientState& s)
{
    HWND zoomed = 0;
    for (HWND child : s.Children)
        if (IsWindow(child) && IsZoomed(child))
            zoomed = child;
    HMENU bar = GetMenu(s.Frame);
    // Makes repeated calls cheap and harmless: nothing is touched while the same child is merged
    // into the same bar. A new bar handle alone is enough to merge again.
    if (zoomed == s.Merged && bar == s.MergedInto)
        return;
    Unmerge(s);
    if (!zoomed || !bar)
        return;
    HMENU system = GetSystemMenu(zoomed, FALSE);
    GradeSystemMenuOf(zoomed);
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, system, nullptr);
    SetMenuBarButtons(s.Frame, zoomed);
    s.Merged = zoomed;
    s.MergedInto = bar;
}

// ---- Activation ----

void Activate(HWND client, ClientState& s, HWND child)
{
    Prune(s);
    HWND old = s.Active;
    // Activating the active child again sends no messages. It only brings the focus back, and only
    // if the frame is the active window and the focus is not already in the child or in a window
    // inside it.
    if (child == old) {
        if (child && GetFocus() != child && !IsChild(child, GetFocus()) && GetActiveWindow() == s.Frame)
            SetFocus(child);
        return;
    }
    // Read before any message is sent and before the old child is restored below, which would lose
    // the answer.
    bool keepMaximized = old && IsZoomed(old) && child;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    }
    // Must be set before SetFocus below: the child's WM_SETFOCUS reaches DefMDIChildProc, which
    // calls Activate again whenever Active is another window.
    s.Active = child;
    if (child && IsWindow(child)) {
        if (keepMaximized) {
            ShowWindow(old, SW_SHOWNOACTIVATE);
            ShowWindow(child, SW_SHOWMAXIMIZED);
        }
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
        if (IsWindow(child) && GetFocus() != child && !IsChild(child, GetFocus()))
            SetFocus(child);
    }
    // The messages above run program code that may have destroyed the client, and `s` would then
    // refer to an erased entry.
    if (StateOf(client)) {
        SyncMaximized(s);
        UpdateWindowList(s);
    }
}

// The children in Z order, top first.
std::vector<HWND> ZOrder(HWND client, const ClientState& s)
{
    std::vector<HWND> order;
    // The record lists all of the client's child windows, so the result is limited to visible ones
    // that are registered MDI children. Minimized children are included.
    if (WindowRecord* w = FindWindowRecord(client))
        for (HWND h : w->Children)
            if (std::find(s.Children.begin(), s.Children.end(), h) != s.Children.end() && IsWindowVisible(h))
                order.push_back(h);
    return order;
}

// With Z order A, B, C and A active, forward activates B and sends A to the bottom, giving B, C,
// A. Backwards activates the bottom window: from B, C, A it brings A up and gives A, B, C again,
// so the two directions undo each other.
void Next(HWND client, ClientState& s, HWND from, bool previous)
{
    std::vector<HWND> order = ZOrder(client, s);
    if (!from)
        from = s.Active;
    if (order.size() < 2 || !from)
        return;
    if (previous) {
        // When `from` is itself at the bottom, the window just above it is taken instead.
        HWND bottom = order.back() == from ? order[order.size() - 2] : order.back();
        Activate(client, s, bottom);
        return;
    }
    auto it = std::find(order.begin(), order.end(), from);
    // A `from` that is hidden is not in the order; the search then falls back to the top window.
    HWND next = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
    if (next == from)
        return;
    Activate(client, s, next);
    SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Creation and destruction ----

HWND CreateChild(HWND client, ClientState& s, const MDICREATESTRUCT* mcs)
{
    if (!mcs)
        return 0;
    Prune(s);
    RECT area;
    GetClientRect(client, &area);
    DWORD style = static_cast<DWORD>(mcs->style) | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                  WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // A new child is also maximized when the active one is, so that the maximized state passes on
    // to it.
    bool maximize = (style & WS_MAXIMIZE) || (s.Active && IsZoomed(s.Active));
    bool minimize = (style & WS_MINIMIZE) != 0;
    // The child is created hidden and at normal size; the show state is applied by ShowWindow
    // below, once the child is in the list.
    style &= ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // A default x sets y as well, whatever y was given. Each child starts one step further down
    // and right, and the ninth is back at 0, since 8 % 8 is 0.
    if (x == CW_USEDEFAULT) {
        x = y = static_cast<int>(s.Children.size() % 8) * step;
    }
    // A default cx sets the height too: three quarters of the client area, so 600 by 450 in an
    // area of 800 by 600, unless the minimum track size is larger.
    if (cx == CW_USEDEFAULT) {
        cx = std::max(GetSystemMetrics(SM_CXMINTRACK), area.right * 3 / 4);
        cy = std::max(GetSystemMetrics(SM_CYMINTRACK), area.bottom * 3 / 4);
    }
    // The id matches the place the child takes at push_back. CreateWindow carries a child window's
    // id in its menu argument.
    HMENU id = static_cast<HMENU>(s.FirstId + s.Children.size());
    HWND child = CreateWindow(mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client, id, mcs->hOwner,
                              const_cast<MDICREATESTRUCT*>(mcs));
    // Creation runs the child's window procedure, which may end the client, so the state is looked
    // up again. Until push_back the child is unknown here, and DefMDIChildProc passes its messages
    // to DefWindowProc.
    ClientState* state = StateOf(client);
    if (!child || !state)
        return 0;
    state->Children.push_back(child);
    ShowWindow(child, minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    Activate(client, *state, child);
    // Activate has already maximized the child if it took over from a maximized one; this handles
    // a child that asked for it by its style.
    if (maximize && IsWindow(child) && !IsZoomed(child))
        ShowWindow(child, SW_SHOWMAXIMIZED);
    if ((state = StateOf(client)) != nullptr) {
        SyncMaximized(*state);
        UpdateWindowList(*state);
    }
    return IsWindow(child) ? child : 0;
}

// The child is going: it leaves the list and the bar; the next one in Z order becomes active
// (maximized if it was).
void ForgetChild(HWND client, ClientState& s, HWND child)
{
    auto it = std::find(s.Children.begin(), s.Children.end(), child);
    if (it == s.Children.end())
        return;
    // The bar must let go of the system menu before GetSystemMenu(child, TRUE) below discards it.
    if (s.Merged == child)
        Unmerge(s);
    bool wasZoomed = IsZoomed(child);
    s.Children.erase(it);
    if (s.Active == child) {
        // Cleared first, so that Activate sees no previous child and sends the dying window no
        // deactivation messages. For the same reason it cannot pass on the maximized state, which
        // is why the next child is maximized here.
        s.Active = 0;
        HWND next = 0;
        for (HWND h : ZOrder(client, s))
            if (h != child && !next)
                next = h;
        if (next) {
            if (wasZoomed)
                ShowWindow(next, SW_SHOWMAXIMIZED);
            Activate(client, s, next);
        }
    }
    GetSystemMenu(child, TRUE);
    UpdateWindowList(s);
}

void DestroyChild(HWND client, ClientState& s, HWND child)
{
    // Handles that are not children of this client are ignored, so WM_MDIDESTROY cannot destroy
    // some other window.
    if (std::find(s.Children.begin(), s.Children.end(), child) == s.Children.end())
        return;
    // Forgetting comes first, so the next child takes over while this window still exists. When
    // DestroyWindow then sends WM_DESTROY, the child is no longer listed and is not forgotten
    // twice.
    ForgetChild(client, s, child);
    DestroyWindow(child);
    if (ClientState* state = StateOf(client))
        UpdateWindowList(*state);
}

// ---- Arranging ----

struct Area {
    int Width, Height;
};

// The client area, less a row of icons when some child is minimized.
Area ArrangeArea(HWND client, const ClientState& s)
{
    RECT r;
    GetClientRect(client, &r);
    // With a height of 600 and an icon spacing of 75, one visible icon leaves 525 for arranging.
    // The height never falls below the minimum track size.
    bool icons = std::any_of(s.Children.begin(), s.Children.end(), [](HWND h) { return IsIconic(h) && IsWindowVisible(h); });
    int height = r.bottom - (icons ? GetSystemMetrics(SM_CYICONSPACING) : 0);
    return Area{r.right, std::max(height, GetSystemMetrics(SM_CYMINTRACK))};
}

std::vector<HWND> Arrangeable(HWND client, ClientState& s, bool skipDisabled)
{
    // A maximized child is restored first, since it is to be given a place and size like the
    // others.
    if (s.Active && IsZoomed(s.Active))
        ShowWindow(s.Active, SW_RESTORE);
    std::vector<HWND> list;
    for (HWND h : ZOrder(client, s))
        if (!IsIconic(h) && (!skipDisabled || IsWindowEnabled(h)))
            list.push_back(h);
    return list;
}

void Tile(HWND client, ClientState& s, WPARAM how)
{
    std::vector<HWND> list = Arrangeable(client, s, (how & MDITILE_SKIPDISABLED) != 0);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return;
    Area a = ArrangeArea(client, s);
    bool sideBySide = !(how & MDITILE_HORIZONTAL);
    // `lines` strips of windows across, `per` windows along each strip; the last strip takes
    // what is left over.
    int across = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    // Five windows give across 2 and strips 3, filled with 2, 2 and 1; the lone window in the last
    // strip takes its whole breadth.
    int strips = (n + across - 1) / across;
    int length = sideBySide ? a.Width : a.Height, breadth = sideBySide ? a.Height : a.Width;
    int k = 0;
    for (int strip = 0; strip < strips; ++strip) {
        int inStrip = strip == strips - 1 ? n - across * (strips - 1) : across;
        // Each edge is computed from the full length, so one strip ends where the next begins and
        // no pixel is lost in rounding: a length of 100 in 3 strips has edges 0, 33, 66 and 100.
        int s0 = length * strip / strips, s1 = length * (strip + 1) / strips;
        for (int j = 0; j < inStrip; ++j, ++k) {
            int b0 = breadth * j / inStrip, b1 = breadth * (j + 1) / inStrip;
            if (sideBySide)
                MoveWindow(list[static_cast<std::size_t>(k)], s0, b0, s1 - s0, b1 - b0, TRUE);
            else
                MoveWindow(list[static_cast<std::size_t>(k)], b0, s0, b1 - b0, s1 - s0, TRUE);
        }
    }
}

void Cascade(HWND client, ClientState& s, WPARAM how)
{
    std::vector<HWND> list = Arrangeable(client, s, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty())
        return;
    Area a = ArrangeArea(client, s);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Offsets use at most the upper half of the area. With height 400 and step 20 a run has 10
    // places, and the eleventh window starts again at offset 0. The size leaves room for the
    // largest offset used: 12 windows in a width of 800 are 620 wide.
    int perRun = std::max(1, (a.Height / 2) / step);
    int shown = std::min(static_cast<int>(list.size()), perRun);
    int width = std::max(GetSystemMetrics(SM_CXMINTRACK), a.Width - step * (shown - 1));
    int height = std::max(GetSystemMetrics(SM_CYMINTRACK), a.Height - step * (shown - 1));
    // From the bottom of the Z order, so that the top window ends at the last place, on top.
    int k = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it, ++k) {
        int offset = (k % perRun) * step;
        SetWindowPos(*it, HWND_TOP, offset, offset, width, height, SWP_NOACTIVATE);
    }
}

void ArrangeIcons(HWND client, ClientState& s)
{
    // The client itself paints the icon titles, so moving the icons alone would leave old titles
    // behind.
    InvalidateRect(client, nullptr, TRUE);
    RECT r;
    GetClientRect(client, &r);
    int spacingX = GetSystemMetrics(SM_CXICONSPACING), spacingY = GetSystemMetrics(SM_CYICONSPACING);
    int perRow = std::max(1, static_cast<int>(r.right) / spacingX);
    int slot = 0;
    for (HWND h : s.Children) {
        if (!IsIconic(h) || !IsWindowVisible(h))
            continue;
        // Icons go by creation order, left to right, with further rows above the first. With
        // spacing 75, 32-pixel icons and a client of 640 by 480, a row holds 8; slot 0 is at x 21,
        // y 407, and slot 8 starts the next row at y 332.
        int x = (slot % perRow) * spacingX + (spacingX - GetSystemMetrics(SM_CXICON)) / 2;
        int y = r.bottom - spacingY * (1 + slot / perRow) + 2;
        MoveWindow(h, x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), TRUE);
        ++slot;
    }
}

// The rectangle that keeps a maximized child's client area over the whole client.
void FitMaximized(HWND client, const ClientState& s)
{
    for (HWND child : s.Children) {
        WindowRecord* c = FindWindowRecord(child);
        if (!c || !(c->Style & WS_MAXIMIZE))
            continue;
        RECT area;
        GetClientRect(client, &area);
        NonClientLayout n = NonClientOf(*c);
        // Frame and caption are pushed outside the client, where they are clipped. With a frame of
        // 4, a caption of 20, no scroll bars and an area of 600 by 400, the child goes to -4, -24
        // with size 608 by 428.
        MoveWindow(child, -n.Frame, -(n.Frame + n.Caption), area.right + 2 * n.Frame + n.VScroll,
                   area.bottom + 2 * n.Frame + n.Caption + n.HScroll, TRUE);
    }
}

// The application workspace colour (erased by BeginPaint) and the title under each icon.
void PaintClient(HWND client, const ClientState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(client, &ps);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int spacing = GetSystemMetrics(SM_CXICONSPACING);
    for (HWND child : s.Children) {
        if (!IsIconic(child) || !IsWindowVisible(child))
            continue;
        WindowRecord* c = FindWindowRecord(child);
        int centre = (c->WindowRect.left + c->WindowRect.right) / 2;
        // The title is centred under the icon, one icon spacing wide and 32 pixels high.
        // DT_NOPREFIX shows an "&" in it as it is.
        RECT title{centre - spacing / 2, c->WindowRect.bottom + 2, centre + spacing / 2, c->WindowRect.bottom + 34};
        DrawText(dc, c->Text.c_str(), -1, &title, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    EndPaint(client, &ps);
}

LRESULT SetMenuMessage(ClientState& s, LPARAM lParam)
{
    HMENU oldBar = GetMenu(s.Frame);
    HMENU frameMenu = LOWORD(lParam), windowMenu = HIWORD(lParam);
    // The list is taken out of the old window menu before the handle is replaced; afterwards that
    // menu could no longer be reached. A zero half of lParam leaves the menu it stands for
    // unchanged.
    if (windowMenu && windowMenu != s.WindowMenu) {
        RemoveWindowList(s);
        s.WindowMenu = windowMenu;
    }
    if (frameMenu && frameMenu != oldBar) {
        // Undone while the old bar is still the frame's, so the bar handed back to the caller
        // holds no system menu of a child.
        Unmerge(s);
        SetMenu(s.Frame, frameMenu);
    }
    SyncMaximized(s);
    UpdateWindowList(s);
    DrawMenuBar(s.Frame);
    return oldBar;
}

LRESULT ClientProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        ClientState s;
        s.Frame = GetParent(hwnd);
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            s.WindowMenu = ccs->hWindowMenu;
            s.FirstId = ccs->idFirstChild ? ccs->idFirstChild : kMdiFirstChildId;
        }
        Clients()[hwnd] = s;
        return 0;
    }
    ClientState* s = StateOf(hwnd);
    // Covers messages that come before WM_CREATE or after WM_DESTROY, when no state exists.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MDICREATE: return static_cast<LRESULT>(CreateChild(hwnd, *s, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: DestroyChild(hwnd, *s, wParam); return 0;
    case WM_MDIACTIVATE:
        if (std::find(s->Children.begin(), s->Children.end(), wParam) != s->Children.end())
            Activate(hwnd, *s, wParam);
        return 0;
    case WM_MDINEXT: Next(hwnd, *s, wParam, lParam != 0); return 0;
    case WM_MDIMAXIMIZE: ShowWindow(wParam, SW_SHOWMAXIMIZED); SyncMaximized(*s); return 0;
    case WM_MDIRESTORE: ShowWindow(wParam, SW_RESTORE); SyncMaximized(*s); return 0;
    case WM_MDITILE: Tile(hwnd, *s, wParam); SyncMaximized(*s); return TRUE;
    case WM_MDICASCADE: Cascade(hwnd, *s, wParam); SyncMaximized(*s); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd, *s); return 0;
    case WM_MDIGETACTIVE:
        Prune(*s);
        // The low word is the active child, the high word 1 when it is maximized.
        return MAKELPARAM(s->Active, s->Active && IsZoomed(s->Active) ? 1 : 0);
    case WM_MDISETMENU: return SetMenuMessage(*s, lParam);
    case WM_SIZE: FitMaximized(hwnd, *s); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: PaintClient(hwnd, *s); return 0;
    case WM_SETFOCUS:
        if (s->Active && IsWindow(s->Active))
            SetFocus(s->Active);
        return 0;
    case WM_DESTROY:
        // Both menus outlive the client and are cleaned while the state still exists; the erase
        // must come last because `s` points into the map.
        Unmerge(*s);
        RemoveWindowList(*s);
        Clients().erase(hwnd);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Sets *client in any case, but gives null unless the parent is an MDI client that lists this
// child. That is so during the child's creation and after ForgetChild.
ClientState* ClientStateOfChild(HWND child, HWND* client)
{
    *client = ClientOf(child);
    ClientState* s = StateOf(*client);
    if (s && std::find(s->Children.begin(), s->Children.end(), child) == s->Children.end())
        return nullptr;
    return s;
}

void ChildKeyMenu(HWND hwnd, ClientState& s, LPARAM key)
{
    if (key == '-') {
        // A maximized child's system menu hangs in the frame's bar as item 0 and is opened there;
        // otherwise, or if that fails, it opens at the child itself.
        if (IsZoomed(hwnd) && s.Merged == hwnd && OpenMenuBarAt(s.Frame, 0))
            return;
        TrackSystemMenu(hwnd);
        return;
    }
    SendMessage(s.Frame, WM_SYSCOMMAND, SC_KEYMENU, key);
}
}

void RegisterMdiClientClass()
{
    WNDCLASS wc;
    // An existing class makes a second call do nothing.
    if (GetClassInfo(0, "MDICLIENT", &wc))
        return;
    wc = WNDCLASS{};
    wc.lpfnWndProc = ClientProcedure;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = 12 + 1;  // COLOR_APPWORKSPACE + 1
    wc.lpszClassName = "MDICLIENT";
    RegisterClass(&wc);
}

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = StateOf(client);
    switch (message) {
    case WM_COMMAND:
        // A zero low word means that the command came from a menu and not from a control.
        if (s && LOWORD(lParam) == 0) {
            Prune(*s);
            // The window-list ids must be tested before the system commands: the default first id,
            // 0xFF00, also passes the 0xF000 test below. Prune has just made the index valid, so
            // 0xFF02 is the third child.
            if (wParam >= s->FirstId && wParam < s->FirstId + s->Children.size()) {
                HWND child = s->Children[wParam - s->FirstId];
                if (IsIconic(child))
                    ShowWindow(child, SW_RESTORE);
                Activate(client, *s, child);
                return 0;
            }
            if ((wParam & 0xF000) == 0xF000 && s->Merged)
                return SendMessage(s->Merged, WM_SYSCOMMAND, wParam, lParam);
        }
        break;
    case WM_SIZE:
        if (IsWindow(client)) {
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (IsWindow(client)) {
            SetFocus(client);
            return 0;
        }
        break;
    case WM_MENUCHAR:
        // Picks item 0 of the bar, the merged system menu.
        if (s && s->Merged && wParam == '-')
            return MAKELPARAM(0, MNC_EXECUTE);
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = 0;
    ClientState* s = ClientStateOfChild(hwnd, &client);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
        if (s->Active != hwnd)
            Activate(client, *s, hwnd);
        return message == WM_SETFOCUS ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
    case WM_MOUSEACTIVATE: {
        // The default processing is asked first, because its answer may forbid activation.
        LRESULT answer = DefWindowProc(hwnd, message, wParam, lParam);
        if (s->Active != hwnd && answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
            Activate(client, *s, hwnd);
        return answer;
    }
    // The child is not destroyed here; the client does it, so that its list, the bar and the next
    // activation are handled in one place.
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, hwnd, 0); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system itself and must be masked
        // off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW: Next(client, *s, hwnd, false); return 0;
        case SC_PREVWINDOW: Next(client, *s, hwnd, true); return 0;
        case SC_KEYMENU: ChildKeyMenu(hwnd, *s, lParam); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    case WM_MENUCHAR: return SendMessage(s->Frame, WM_MENUCHAR, wParam, lParam);
    case WM_SIZE: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        // The default processing may have run code that removed the child or the client, so the
        // state is fetched again. A size change is also how maximizing and restoring reach the
        // frame's bar.
        if ((s = ClientStateOfChild(hwnd, &client)) != nullptr)
            SyncMaximized(*s);
        InvalidateRect(client, nullptr, TRUE);  // an icon's title comes or goes
        return r;
    }
    case WM_MOVE:
        if (IsIconic(hwnd))
            InvalidateRect(client, nullptr, TRUE);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
        InvalidateRect(client, nullptr, TRUE);
        // The new title must be stored before the list is rebuilt from it.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if ((s = ClientStateOfChild(hwnd, &client)) != nullptr)
            UpdateWindowList(*s);
        return r;
    }
    case WM_DESTROY:
        // Runs while the window still exists, since ForgetChild reads its zoom state and resets
        // its system menu.
        ForgetChild(client, *s, hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL TranslateMDISysAccel(HWND client, const MSG* msg)
{
    ClientState* s = StateOf(client);
    if (!s || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    Prune(*s);
    HWND active = s->Active;
    // A disabled active child, as under a modal dialog, gets no keys; the message is left to the
    // caller.
    if (!active || !IsWindowEnabled(active))
        return FALSE;
    // A negative key state means that the key is down. Alt is read from the message itself, and
    // Ctrl together with Alt matches none of the keys below.
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    bool alt = (msg->lParam & KF_ALTDOWN_BIT) != 0;
    WPARAM command = 0;
    LPARAM key = 0;
    if (msg->wParam == VK_F4 && ctrl && !alt)
        command = SC_CLOSE;
    else if (msg->wParam == VK_F6 && ctrl && !alt)
        command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else if ((msg->wParam == VK_OEM_MINUS || msg->wParam == VK_SUBTRACT) && alt && !ctrl) {
        command = SC_KEYMENU;
        key = '-';
    }
    if (!command)
        return FALSE;
    SendMessage(active, WM_SYSCOMMAND, command, key);
    return TRUE;
}

void MdiFrameMenuChanged(HWND frame)
{
    for (auto& [client, state] : Clients()) {
        if (state.Frame != frame)
            continue;
        // The old bar keeps no item of the child's: the merge is made again on the new one.
        if (state.Merged && IsMenu(state.MergedInto) && GetSubMenu(state.MergedInto, 0) == GetSystemMenu(state.Merged, FALSE))
            RemoveMenu(state.MergedInto, 0, MF_BYPOSITION);
        // Clearing these gets SyncMaximized past its early return, so the merge is made again even
        // if the bar's handle is the same.
        state.Merged = 0;
        state.MergedInto = 0;
        SyncMaximized(state);
        UpdateWindowList(state);
    }
}
