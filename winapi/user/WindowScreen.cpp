// Showing, state, geometry and Z order of windows, with the messages Win16 sends for them,
// and coordinates and hit testing over the window records.
#include "winapi/user/WindowScreen.h"

#include "winapi/user/Focus.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Queue.h"
#include "winapi/base/Rect.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/WindowSurface.h"

#include <algorithm>
#include <vector>

namespace {
// Carries out show, move, size and Z order requests on window records, and answers coordinate and
// hit-test questions from the same records. A request first changes the record's style bits or
// rectangle, then brings the widgets and update areas into line, and sends WM_MOVE and WM_SIZE
// last. ApplyRect is the common path for a new rectangle: it reports what changed in a
// GeometryChange, which the caller passes to SendGeometryMessages once the record is settled. Sent
// messages run program code that may destroy the window, so a record pointer taken before a send
// has to be looked up again by handle. Hit testing walks the windows from the top down and lets
// each candidate answer WM_NCHITTEST.
enum class ShowState { Keep, Normal, Minimized, Maximized };

// Keep in State leaves a minimized or maximized window as it is: SW_SHOW on an iconic window shows
// the icon, while SW_SHOWNORMAL restores it.
struct ShowCommand {
    bool Show;
    ShowState State;
    bool Activate;
};

// What each ShowWindow command does.
ShowCommand CommandOf(int command)
{
    // SW_NORMAL and SW_MAXIMIZE have the values of SW_SHOWNORMAL and SW_SHOWMAXIMIZED, so they
    // take those cases and cannot have labels of their own. An unknown command shows the window
    // restored and activates it.
    switch (command) {
    case SW_HIDE: return {false, ShowState::Keep, false};
    case SW_SHOWMINIMIZED: return {true, ShowState::Minimized, true};
    case SW_SHOWMAXIMIZED: return {true, ShowState::Maximized, true};
    case SW_SHOWNOACTIVATE: return {true, ShowState::Normal, false};
    case SW_SHOW: return {true, ShowState::Keep, true};
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: return {true, ShowState::Minimized, false};
    case SW_SHOWNA: return {true, ShowState::Keep, false};
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    default: return {true, ShowState::Normal, true};
    }
}

// WS_MINIMIZE is tested first, so a style with both bits counts as minimized.
ShowState StateOf(const WindowRecord& w)
{
    if (w.Style & WS_MINIMIZE)
        return ShowState::Minimized;
    return (w.Style & WS_MAXIMIZE) ? ShowState::Maximized : ShowState::Normal;
}

// The wParam of WM_SIZE, read from the style bits, so ChangeState must have set them before the
// message goes out.
WPARAM SizeType(const WindowRecord& w)
{
    switch (StateOf(w)) {
    case ShowState::Minimized: return SIZE_MINIMIZED;
    case ShowState::Maximized: return SIZE_MAXIMIZED;
    default: return SIZE_RESTORED;
    }
}

// Both flags describe the client area, not the window rectangle: a new frame layout can set them
// while the rectangle stays the same.
struct GeometryChange {
    bool Moved = false;
    bool Sized = false;
};

// Sends WM_MOVE before WM_SIZE, with the values the record holds at that moment. With alwaysSize,
// WM_SIZE goes out even when the client size is unchanged.
void SendGeometryMessages(HWND hwnd, GeometryChange change, bool alwaysSize)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w && change.Moved) {
        POINT origin = ClientOrigin(*w);
        // Negative coordinates wrap into the 16-bit halves: x = -5 travels as 65531 and reads as
        // -5 again when taken as a signed 16-bit value.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    // The WM_MOVE handler may have destroyed or resized the window, so the record is looked up
    // again and WM_SIZE carries the size of now.
    w = FindWindowRecord(hwnd);
    if (w && (change.Sized || alwaysSize)) {
        LPARAM size = MAKELPARAM(static_cast<WORD>(w->ClientWidth), static_cast<WORD>(w->ClientHeight));
        SendMessage(hwnd, WM_SIZE, SizeType(*w), size);
    }
}

// After a size change: the whole client area with CS_HREDRAW or CS_VREDRAW in the changed
// direction, else only the parts that were added.
void InvalidateResized(WindowRecord& w, int oldWidth, int oldHeight)
{
    UINT cls = w.Class->Style;
    // Each flag counts only for its own direction: CS_HREDRAW alone does not force a full repaint
    // when just the height changed.
    bool redrawAll = ((cls & CS_HREDRAW) && w.ClientWidth != oldWidth) || ((cls & CS_VREDRAW) && w.ClientHeight != oldHeight);
    if (redrawAll) {
        InvalidateRect(w.Handle, nullptr, TRUE);
        return;
    }
    // Growing from 100x80 to 120x90 adds the strips (100,0)-(120,90) and (0,80)-(120,90), which
    // overlap in the corner. Shrinking adds nothing.
    if (w.ClientWidth > oldWidth) {
        RECT added{oldWidth, 0, w.ClientWidth, w.ClientHeight};
        InvalidateRect(w.Handle, &added, TRUE);
    }
    if (w.ClientHeight > oldHeight) {
        RECT added{0, oldHeight, w.ClientWidth, w.ClientHeight};
        InvalidateRect(w.Handle, &added, TRUE);
    }
}

// Where a child window was, its parent shows again.
void InvalidateUncovered(const WindowRecord& w, const RECT& oldRect)
{
    // WindowRect of a child is in its parent's client coordinates, so it can be invalidated there
    // without conversion. A top-level window has no parent to repaint.
    if (!IsTopLevel(w))
        InvalidateRect(w.Parent, &oldRect, TRUE);
}

// Gives the window its new rectangle and lays it out; the messages are the caller's.
GeometryChange ApplyRect(WindowRecord& w, const RECT& rect, bool redraw, bool moveWidgets, bool frameChanged)
{
    // The old rectangle, origin and client size must be read before WindowRect is replaced and
    // UpdateClientSize runs, or there is nothing left to compare with.
    RECT oldRect = w.WindowRect;
    POINT oldOrigin = ClientOrigin(w);
    int oldWidth = w.ClientWidth, oldHeight = w.ClientHeight;
    w.WindowRect = rect;
    UpdateClientSize(w);
    POINT origin = ClientOrigin(w);
    GeometryChange change{origin.x != oldOrigin.x || origin.y != oldOrigin.y,
                          w.ClientWidth != oldWidth || w.ClientHeight != oldHeight};
    bool rectChanged = !EqualRect(&oldRect, &rect);
    // frameChanged forces the layout and repaint for a style change that leaves the rectangle and
    // client size alone.
    if (!rectChanged && !frameChanged && !change.Sized)
        return change;
    // When the desktop made the change the widgets are in place already, and only an existing
    // backing image is seen to.
    if (moveWidgets)
        SyncWidgetGeometry(w);
    else if (!SurfaceOf(w).Backing.isNull())
        BackingOf(w);
    // A hidden window is skipped here; Show invalidates it whole when it becomes visible.
    if (redraw && IsRecordVisible(w)) {
        InvalidateResized(w, oldWidth, oldHeight);
        if (rectChanged)
            InvalidateUncovered(w, oldRect);
        UpdateWidgets(w);
    }
    return change;
}

// Minimized windows line up as icons along the bottom of the parent's client area (the
// screen for top-level windows).
RECT IconRect(const WindowRecord& w)
{
    int height = GetSystemMetrics(SM_CYSCREEN);
    const std::vector<HWND>* siblings = &TopLevelWindows();
    // A child whose parent record is not found falls back to the screen height and the top-level
    // list.
    if (const WindowRecord* parent = IsTopLevel(w) ? nullptr : FindWindowRecord(w.Parent)) {
        height = parent->ClientHeight;
        siblings = &parent->Children;
    }
    int slot = 0;
    // The slot is the number of other minimized siblings. The window itself is left out because
    // ChangeState has set its WS_MINIMIZE bit by now.
    for (HWND h : *siblings) {
        const WindowRecord* s = FindWindowRecord(h);
        if (h != w.Handle && s && (s->Style & WS_MINIMIZE))
            ++slot;
    }
    int spacingX = GetSystemMetrics(SM_CXICONSPACING), spacingY = GetSystemMetrics(SM_CYICONSPACING);
    // Centres the icon in its slot. With a spacing of 75 and an icon width of 32, slot 2 gives 2 *
    // 75 + (75 - 32) / 2 = 171.
    int x = slot * spacingX + (spacingX - GetSystemMetrics(SM_CXICON)) / 2;
    int y = height - spacingY + 2;
    return RECT{x, y, x + GetSystemMetrics(SM_CXICON), y + GetSystemMetrics(SM_CYICON)};
}

// A maximized child window's client area fills its parent's, its frame and caption outside.
RECT MaximizedRect(const WindowRecord& w)
{
    if (IsTopLevel(w))
        return MaximizedTopLevelRect(w);
    const WindowRecord* parent = FindWindowRecord(w.Parent);
    // For a parent client area of 400x300, a frame of 4, a caption of 20 and no scroll bars, the
    // result is (-4,-24)-(404,304). Scroll bars are pushed outside in the same way.
    RECT r{0, 0, parent ? parent->ClientWidth : 0, parent ? parent->ClientHeight : 0};
    NonClientLayout n = NonClientOf(w);
    r.left -= n.Frame;
    r.top -= n.Frame + n.Caption;
    r.right += n.Frame + n.VScroll;
    r.bottom += n.Frame + n.HScroll;
    return r;
}

// Changes the minimized or maximized state; false when it stays.
bool ChangeState(WindowRecord& w, ShowState wanted, GeometryChange* change)
{
    // Writes *change only when it returns true, so the caller must start with a cleared
    // GeometryChange.
    ShowState current = StateOf(w);
    if (wanted == ShowState::Keep || wanted == current)
        return false;
    WindowSurface& s = SurfaceOf(w);
    // Saved only when leaving the normal state. A window that goes from normal to minimized to
    // maximized thus still restores to its first rectangle, not to the icon's.
    if (current == ShowState::Normal) {
        s.NormalRect = w.WindowRect;
        s.HasNormalRect = true;
    }
    // The style has to change before the rectangle is worked out and applied, since the layout and
    // the later WM_SIZE type describe the new state.
    w.Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (wanted == ShowState::Minimized)
        w.Style |= WS_MINIMIZE;
    else if (wanted == ShowState::Maximized)
        w.Style |= WS_MAXIMIZE;
    // A window that has not been in the normal state has no saved rectangle and restores to the
    // one it has.
    RECT target = s.HasNormalRect ? s.NormalRect : w.WindowRect;
    if (wanted == ShowState::Minimized)
        target = IconRect(w);
    else if (wanted == ShowState::Maximized)
        target = MaximizedRect(w);
    *change = ApplyRect(w, target, true, true, true);
    return true;
}

// Invalidates the window and its visible descendants, as children have update areas of their own.
// A hidden child cuts off its whole subtree.
void InvalidateTree(const WindowRecord& w)
{
    InvalidateRect(w.Handle, nullptr, TRUE);
    for (HWND child : w.Children) {
        const WindowRecord* c = FindWindowRecord(child);
        if (c && (c->Style & WS_VISIBLE))
            InvalidateTree(*c);
    }
}

// A hidden window keeps no update area; it is painted whole when shown again.
void ValidateTree(const WindowRecord& w)
{
    // Goes through hidden children too, unlike InvalidateTree, so no update area stays behind
    // anywhere below the window.
    ValidateRect(w.Handle, nullptr);
    for (HWND child : w.Children)
        if (const WindowRecord* c = FindWindowRecord(child))
            ValidateTree(*c);
}

// A handle without a record fails the test, so callers may pass an owner of 0 or one that is gone.
bool CanActivate(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w && IsTopLevel(*w) && (w->Style & WS_VISIBLE) && !(w->Style & (WS_DISABLED | WS_MINIMIZE));
}

// The window to activate when `leaving` stops being active: its owner, else the topmost
// other visible top-level window.
void ActivateOtherWindow(HWND leaving, HWND owner)
{
    if (CanActivate(owner)) {
        SetActiveWindow(owner);
        return;
    }
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        if (top != leaving && CanActivate(top)) {
            SetActiveWindow(top);
            return;
        }
    }
    // No candidate was found. The activation is cleared only if `leaving` still holds it.
    if (GetActiveWindow() == leaving)
        SetActiveWindow(0);
}

// A top-level window takes the activation. A child is raised among its siblings instead and told
// so with WM_CHILDACTIVATE, after its widgets have been restacked.
void Activate(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    if (IsTopLevel(*w)) {
        SetActiveWindow(hwnd);
        return;
    }
    PlaceInZOrder(hwnd, HWND_TOP);
    SyncWidgetStacking(*w);
    SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
}

void Hide(HWND hwnd)
{
    // Sent while the window is still visible. The handler may destroy it, hence the lookup that
    // follows.
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // Must be read before the bit is cleared: a window inside a hidden parent covered nothing, so
    // the parent needs no repaint.
    bool wasShown = IsRecordVisible(*w);
    w->Style &= ~WS_VISIBLE;
    SyncWidgetVisibility(*w);
    ValidateTree(*w);
    if (wasShown)
        InvalidateUncovered(*w, w->WindowRect);
    // WS_VISIBLE is off by now, so CanActivate turns this window down as its own successor.
    if (GetActiveWindow() == hwnd)
        ActivateOtherWindow(hwnd, w->Owner);
    // Asked after the activation change, so a focus that has already moved elsewhere is left
    // alone. A focus still inside the hidden window goes to its parent, or to no window for a
    // top-level one.
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocus(IsTopLevel(*w) ? 0 : w->Parent);
}

// Common path of ShowWindow, SetWindowPos and creation. Returns the window's own former WS_VISIBLE
// bit, which can be set although a parent is hidden.
BOOL Show(HWND hwnd, int command, bool afterCreation)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    bool wasVisible = (w->Style & WS_VISIBLE) != 0;
    ShowCommand c = CommandOf(command);
    if (!c.Show) {
        if (wasVisible)
            Hide(hwnd);
        return wasVisible;
    }
    // WM_SHOWWINDOW announces a real change only; showing a visible window again does not send it.
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if ((w = FindWindowRecord(hwnd)) == nullptr)
            return FALSE;
    }
    GeometryChange change;
    // Done before WS_VISIBLE is set, so a hidden window takes its new rectangle without partial
    // invalidation and InvalidateTree below marks it whole.
    bool stateChanged = ChangeState(*w, c.State, &change);
    w->Style |= WS_VISIBLE;
    EnsureWidgets(*w);
    SyncWidgetVisibility(*w);
    if (!wasVisible && IsRecordVisible(*w))
        InvalidateTree(*w);
    // Showing never activates or reorders a child window (MDI children are activated by
    // their client), as in Windows.
    if (c.Activate && IsTopLevel(*w))
        SetActiveWindow(hwnd);
    else if (command == SW_MINIMIZE && GetActiveWindow() == hwnd)
        ActivateOtherWindow(hwnd, w->Owner);
    // Sent last, after showing and activation. A window that was hidden gets WM_SIZE even at an
    // unchanged size, unless it was just created and has had one.
    SendGeometryMessages(hwnd, change, stateChanged || (!wasVisible && !afterCreation));
    return wasVisible;
}

// The deepest window at the point within `hwnd` (which contains it and is visible).
WindowHit HitWithin(HWND hwnd, POINT screen)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return {};
    // Disabled children are filtered out in the loop below, so this is met by a disabled top-level
    // window. Its children are not searched.
    if (w->Style & WS_DISABLED)
        return {hwnd, HTERROR};
    POINT origin = ClientOriginOnScreen(*w);
    RECT client{origin.x, origin.y, origin.x + w->ClientWidth, origin.y + w->ClientHeight};
    // Children are clipped to the client area, so a point on the frame or caption skips them, as
    // does a minimized window.
    if (!(w->Style & WS_MINIMIZE) && PtInRect(&client, screen)) {
        // Iterates over a copy, because WM_NCHITTEST handlers run during the search and may change
        // the child list; children that are gone are skipped.
        for (HWND child : std::vector<HWND>(w->Children)) {
            WindowRecord* c = FindWindowRecord(child);
            // Both bits are tested at once: the child must be visible and not disabled. Otherwise
            // the point goes to the siblings beneath or the parent.
            if (!c || (c->Style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
                continue;
            RECT r = WindowRectOnScreen(*c);
            if (!PtInRect(&r, screen))
                continue;
            // An empty hit means the child let the point through, so the next sibling gets its
            // chance.
            if (WindowHit hit = HitWithin(child, screen); hit.Window)
                return hit;
        }
    }
    // The cast to short restores negative codes such as HTTRANSPARENT (-1) from a 16-bit result.
    auto code = static_cast<short>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x),
                                                                                static_cast<WORD>(screen.y))));
    if (code == HTTRANSPARENT || !IsWindow(hwnd))
        return {};
    return {hwnd, code};
}

// Establishes what HitWithin expects of a top-level window. Minimized ones fail, and PtInRect
// leaves out the right and bottom edges.
bool ContainsShown(HWND hwnd, POINT screen)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || (w->Style & (WS_VISIBLE | WS_MINIMIZE)) != WS_VISIBLE)
        return false;
    RECT r = WindowRectOnScreen(*w);
    return PtInRect(&r, screen);
}
}

void PrepareWindowScreen(WindowRecord& w)
{
    InstallWindowPaintHooks();
    // True for anything but a plain child; a style with both WS_CHILD and WS_POPUP counts as a
    // popup.
    if ((w.Style & (WS_CHILD | WS_POPUP)) != WS_CHILD) {
        w.Style |= WS_CLIPSIBLINGS;
        if (!(w.Style & WS_POPUP))
            w.Style |= WS_CAPTION;
    }
    // The window starts hidden whatever style was asked for, so that ShowCreatedWindow later finds
    // a real change to announce.
    w.Style &= ~WS_VISIBLE;
    // Has to follow the style changes, since an added caption makes the client area smaller.
    UpdateClientSize(w);
}

void ShowCreatedWindow(HWND hwnd) { Show(hwnd, SW_SHOW, true); }

// The destroyed window is off the list, so 0 is passed as the one leaving.
void ActivateAfterDestroy(HWND owner) { ActivateOtherWindow(0, owner); }

void SetWindowRectFromHost(HWND hwnd, const RECT& rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // moveWidgets is false because the desktop has moved the widgets itself; moving them again
    // would feed its own change back.
    GeometryChange change = ApplyRect(*w, rect, true, false, false);
    SendGeometryMessages(hwnd, change, false);
}

WindowHit HitTestWindows(POINT screen, HWND firstTopLevel)
{
    // When `firstTopLevel` lets the point through, the search goes on with the others in Z order
    // and skips it there.
    if (ContainsShown(firstTopLevel, screen)) {
        if (WindowHit hit = HitWithin(firstTopLevel, screen); hit.Window)
            return hit;
    }
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        if (top == firstTopLevel || !ContainsShown(top, screen))
            continue;
        if (WindowHit hit = HitWithin(top, screen); hit.Window)
            return hit;
    }
    return {};
}

BOOL ShowWindow(HWND hwnd, int command) { return Show(hwnd, command, false); }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // With SWP_NOZORDER the insertion point 0 passed below is ignored rather than read as
    // HWND_TOP.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, 0, x, y, width, height, flags);
}

// Z order and geometry come first, then showing, hiding or activation, and the messages for the
// new geometry at the end.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    RECT rect = w->WindowRect;
    // Shifts both corners, so the size is kept: (10,10)-(110,60) moved to 30,20 becomes
    // (30,20)-(130,70). A width of 50 then puts the right edge at 80.
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&rect, x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        // Negative sizes become 0, so the rectangle cannot turn inside out.
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    if (!(flags & SWP_NOZORDER)) {
        PlaceInZOrder(hwnd, insertAfter);
        SyncWidgetStacking(*w);
    }
    GeometryChange change = ApplyRect(*w, rect, !(flags & SWP_NOREDRAW), true, (flags & SWP_FRAMECHANGED) != 0);
    // SWP_SHOWWINDOW wins over SWP_HIDEWINDOW when both are given. Without either, a visible
    // window is activated unless SWP_NOACTIVATE is set.
    if (flags & SWP_SHOWWINDOW)
        Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW, false);
    else if (flags & SWP_HIDEWINDOW)
        Show(hwnd, SW_HIDE, false);
    else if (!(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd))
        Activate(hwnd);
    SendGeometryMessages(hwnd, change, false);
    // FALSE when a handler destroyed the window along the way.
    return IsWindow(hwnd);
}

BOOL BringWindowToTop(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    // Activation raises a top-level window by itself, so only a child is placed explicitly.
    if (IsTopLevel(*w)) {
        SetActiveWindow(hwnd);
    } else {
        PlaceInZOrder(hwnd, HWND_TOP);
        SyncWidgetStacking(*w);
    }
    return TRUE;
}

BOOL IsIconic(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w && (w->Style & WS_MAXIMIZE);
}

// A handle without a record leaves the point unchanged, which is what lets 0 stand for the screen
// in MapWindowPoints.
void ClientToScreen(HWND hwnd, POINT* point)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !point)
        return;
    POINT origin = ClientOriginOnScreen(*w);
    point->x += origin.x;
    point->y += origin.y;
}

void ScreenToClient(HWND hwnd, POINT* point)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !point)
        return;
    POINT origin = ClientOriginOnScreen(*w);
    point->x -= origin.x;
    point->y -= origin.y;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // One offset serves all points. With client origins at (100,50) and (30,20) on the screen,
    // delta becomes (70,30) and the point (5,5) maps to (75,35).
    POINT delta{0, 0};
    ClientToScreen(from, &delta);
    ScreenToClient(to, &delta);
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += delta.x;
        points[i].y += delta.y;
    }
}

HWND WindowFromPoint(POINT screen) { return HitTestWindows(screen, 0).Window; }

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    const WindowRecord* w = FindWindowRecord(parent);
    if (!w)
        return 0;
    RECT area{0, 0, w->ClientWidth, w->ClientHeight};
    if (!PtInRect(&area, client))
        return 0;
    // Looks at direct children only and sends no messages, unlike HitTestWindows; the first in the
    // list that contains the point wins.
    for (HWND child : w->Children) {
        const WindowRecord* c = FindWindowRecord(child);
        if (c && PtInRect(&c->WindowRect, client))
            return child;
    }
    return parent;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return;
    // Insets holds the thickness of each side. With 4, 24, 4, 4 a client rectangle (0,0)-(200,100)
    // becomes (-4,-24)-(204,104).
    RECT in = NonClientOf(style & ~(WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE), exStyle, menu != 0).Insets();
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
}

void SetWindowTransparentToMouse(HWND hwnd, BOOL transparent)
{
    // Just sets the flag. HitWithin does not read it, but goes by the window's answer to
    // WM_NCHITTEST.
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->HitTransparent = transparent != 0;
}
