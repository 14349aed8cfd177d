// The "ListBox" class: a single-selection list of cp1252 rows with item data, sorting, tab
// stops (LBS_USETABSTOPS, LB_SETTABSTOPS in dialog units) and a vertical scroll bar. The
// user's selection changes send LBN_SELCHANGE and double clicks LBN_DBLCLK (with
// LBS_NOTIFY); the program's own LB_SETCURSEL sends nothing, as in Win16.
#include "winapi/controls/ControlProcedures.h"
#include "winapi/base/Rect.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/ListBoxInternal.h"
#include "winapi/base/Text.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// A quarter of the average character width is one unit, so 32 units is eight average characters:
// 56 pixels when the average is 7.
constexpr int kDefaultTabStop = 32;  // dialog units, as in Win16

struct Item {
    std::string Text;
    // Zero for a new row until LB_SETITEMDATA stores a value; it moves with its text because rows
    // are inserted and erased as whole Items.
    DWORD Data = 0;
};

// Everything one list window remembers. Current is -1 for no selection, otherwise an index into
// Items, so each change to Items has to adjust it. Top is the first row drawn and is written only
// through SetTop, which keeps it in range.
struct ListState {
    std::vector<Item> Items;
    int Current = -1;
    int Top = 0;
    // One entry is a repeating distance, while several entries are separate positions; NextTabStop
    // treats the two cases differently.
    std::vector<int> TabStops;  // dialog units; empty: every kDefaultTabStop
    // True from a button press in an ordinary list until the release or WM_CANCELMODE. It lets
    // MouseMove tell a drag that began here from one that began elsewhere. Popup lists never set
    // it.
    bool Tracking = false;
};

// The table is allocated once and never deleted, so no static destructor can remove it while
// windows still use it at exit. References to its elements survive the insertion of other windows;
// only erasing a window's own entry ends them, which is why the functions below can hold a
// ListState& across calls.
std::unordered_map<HWND, ListState>& States()
{
    static auto* table = new std::unordered_map<HWND, ListState>();
    return *table;
}

// The first call for a window creates a default state, so no creation message has to be handled.
// The same effect means a call after WM_NCDESTROY has erased the entry would create a new one.
ListState& StateOf(HWND hwnd) { return States()[hwnd]; }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// A popup list is the drop-down of a combo box. It selects on hover, takes neither focus nor
// capture, and reports through kListChosen and kListCancelled.
bool IsPopup(HWND hwnd) { return StyleOf(hwnd) & WS_POPUP; }

int ItemHeight(HWND hwnd)
{
    ControlDC cdc(hwnd);
    // Callers divide by this height, so it must never be zero.
    return std::max(1, LineHeight(cdc.dc));
}

int VisibleRows(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Counts whole rows only: a client height of 100 with 16-pixel rows gives 6, although Paint
    // also draws the cut-off seventh. The minimum of 1 keeps the scrolling sums valid in a very
    // small window.
    return std::max(1, static_cast<int>(client.bottom) / ItemHeight(hwnd));
}

int Count(HWND hwnd) { return static_cast<int>(StateOf(hwnd).Items.size()); }

void UpdateScrollBar(HWND hwnd)
{
    if (!(StyleOf(hwnd) & WS_VSCROLL))
        return;
    ListState& s = StateOf(hwnd);
    // The last useful top row is the one that puts the final item on the last whole row: 20 items
    // with 6 visible give a range of 0 to 14.
    int last = std::max(0, Count(hwnd) - VisibleRows(hwnd));
    // The range is set without a redraw, because setting the position right after it draws the
    // bar.
    SetScrollRange(hwnd, SB_VERT, 0, last, FALSE);
    SetScrollPos(hwnd, SB_VERT, s.Top, TRUE);
}

void SetTop(HWND hwnd, int top)
{
    ListState& s = StateOf(hwnd);
    // Callers may pass any value and rely on this clamp. With 10 items and 4 visible rows, a
    // request for 10 becomes 6. Delete and WM_SIZE pass the present Top merely to have it checked
    // against the new limits.
    s.Top = std::clamp(top, 0, std::max(0, Count(hwnd) - VisibleRows(hwnd)));
    UpdateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls by the smallest amount that shows the selection. With 6 visible rows, Top 0 and Current
// 8, the new Top is 8 - 6 + 1 = 3, so rows 3 to 8 are shown.
void ScrollIntoView(HWND hwnd)
{
    ListState& s = StateOf(hwnd);
    if (s.Current < 0)
        return;
    int rows = VisibleRows(hwnd);
    if (s.Current < s.Top)
        SetTop(hwnd, s.Current);
    else if (s.Current >= s.Top + rows)
        SetTop(hwnd, s.Current - rows + 1);
}

void Select(HWND hwnd, int index, bool byUser)
{
    ListState& s = StateOf(hwnd);
    // Every index outside the list becomes -1, which clears the selection.
    index = (index < 0 || index >= Count(hwnd)) ? -1 : index;
    bool changed = index != s.Current;
    s.Current = index;
    ScrollIntoView(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, so a parent that asks for LB_GETCURSEL while handling it gets the new row.
    // Choosing the same row again sends nothing.
    if (byUser && changed && (StyleOf(hwnd) & LBS_NOTIFY))
        NotifyParent(hwnd, LBN_SELCHANGE);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    std::size_t n = std::strlen(prefix);
    // Only as many bytes as the prefix has are compared, ignoring case. An empty prefix matches
    // every row.
    return text.size() >= n && lstrcmpi(text.substr(0, n).c_str(), prefix) == 0;
}

LRESULT Find(HWND hwnd, WPARAM after, LPARAM lParam, bool exact)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    int n = Count(hwnd);
    if (!text || n == 0)
        return LB_ERR;
    // The 16-bit -1 (0xFFFF) and indexes past the end start the search at row 0. A wider -1, as
    // Character may pass when nothing is selected, also ends up as -1 through the cast.
    int start = (after == 0xFFFF || static_cast<int>(after) >= n) ? -1 : static_cast<int>(after);
    // Visits each row once, beginning after start and wrapping round, with the start row tried
    // last. For 5 rows and start 3 the order is 4, 0, 1, 2, 3; for start -1 it is 0 to 4.
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const std::string& item = StateOf(hwnd).Items[static_cast<std::size_t>(i)].Text;
        if (exact ? lstrcmpi(item.c_str(), text) == 0 : StartsWith(item, text))
            return i;
    }
    return LB_ERR;
}

LRESULT Insert(HWND hwnd, int index, const char* text)
{
    ListState& s = StateOf(hwnd);
    std::string value = text ? text : "";
    // An index equal to the count is valid and appends, as do -1 and its 16-bit form. Any other
    // index outside the list is refused before anything changes.
    if (index < 0 || index > Count(hwnd)) {
        if (index != -1 && index != 0xFFFF)
            return LB_ERR;
        index = Count(hwnd);
    }
    s.Items.insert(s.Items.begin() + index, Item{value, 0});
    // Keeps the same item selected when a row goes in at or above it: Current 3 becomes 4 after an
    // insertion at 2. With no selection, -1 is below every index and stays as it is.
    if (s.Current >= index)
        ++s.Current;
    UpdateScrollBar(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT Add(HWND hwnd, const char* text)
{
    ListState& s = StateOf(hwnd);
    int index = Count(hwnd);
    if (StyleOf(hwnd) & LBS_SORT) {
        // The binary search relies on the rows already being in lstrcmpi order. upper_bound places
        // a new text after those that compare equal, so equal rows keep the order in which they
        // were added. LB_INSERTSTRING does not come through here and uses the position it is
        // given.
        auto it = std::upper_bound(s.Items.begin(), s.Items.end(), std::string(text ? text : ""),
                                   [](const std::string& a, const Item& b) { return lstrcmpi(a.c_str(), b.Text.c_str()) < 0; });
        index = static_cast<int>(it - s.Items.begin());
    }
    return Insert(hwnd, index, text);
}

LRESULT Delete(HWND hwnd, int index)
{
    ListState& s = StateOf(hwnd);
    if (index < 0 || index >= Count(hwnd))
        return LB_ERR;
    s.Items.erase(s.Items.begin() + index);
    // Deleting the selected row leaves nothing selected, and deleting one above it moves the index
    // down so that it still names the same item. The parent is not notified.
    if (s.Current == index)
        s.Current = -1;
    else if (s.Current > index)
        --s.Current;
    // With fewer rows the old Top may be too large; this clamps it, and also refreshes the scroll
    // bar and the window.
    SetTop(hwnd, s.Top);
    return Count(hwnd);
}

// The next tab stop after x, in pixels of the list's font.
int NextTabStop(const ListState& s, int x, int aveWidth)
{
    auto toPixels = [aveWidth](int dlu) { return dlu * aveWidth / 4; };
    // Takes the first stored stop to the right of x, so the stops are expected in ascending order.
    for (int stop : s.TabStops) {
        if (toPixels(stop) > x)
            return toPixels(stop);
    }
    // Past the stored stops, positions repeat at a fixed step from the left edge. A single stop is
    // its own step: 40 units at an average width of 8 are 80 pixels, so x = 100 goes to (100 / 80
    // + 1) * 80 = 160. With none or several, the default step applies.
    int step = toPixels(s.TabStops.size() == 1 ? s.TabStops[0] : kDefaultTabStop);
    // A stop of zero or less would give a step that cannot be divided by.
    if (step <= 0)
        step = toPixels(kDefaultTabStop);
    return (x / step + 1) * step;
}

void DrawRow(HWND hwnd, HDC dc, const ListState& s, const std::string& text, int x0, int y)
{
    bool tabs = StyleOf(hwnd) & LBS_USETABSTOPS;
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int x = 0;
    std::size_t start = 0;
    // Runs one place past the end so that the piece after the last tab is drawn too. Each piece is
    // drawn at x0 + x, but x itself counts from the start of the text, so tab stops do not depend
    // on the margin.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\t')
            continue;
        TextOut(dc, x0 + x, y, text.data() + start, static_cast<int>(i - start));
        x += TextWidth(dc, text.data() + start, static_cast<int>(i - start));
        // Without LBS_USETABSTOPS a tab only advances by the width of a space.
        if (i < text.size())
            x = tabs ? NextTabStop(s, x, tm.tmAveCharWidth) : x + TextWidth(dc, " ", 1);
        start = i + 1;
    }
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(hwnd, &ps);
    {
        // The inner block ends the ControlDC's lifetime before EndPaint gives back the paint DC it
        // works on.
        ControlDC cdc(hwnd, paintDc);
        HDC dc = cdc.dc;
        ListState& s = StateOf(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        bool owned = false;
        // The flag tells whether this function must delete the brush after filling.
        HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_LISTBOX, &owned);
        FillRect(dc, &client, brush);
        if (owned)
            DeleteObject(brush);
        // Read after ControlBrush has had the DC, so a text colour set there is used, and before
        // the loop, which changes the DC's text colour for every row.
        COLORREF ink = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
        int h = std::max(1, LineHeight(dc));
        SetBkMode(dc, TRANSPARENT);
        bool focused = GetFocus() == hwnd;
        // Stops when a row would start below the client area, so a partly visible last row is
        // still drawn.
        for (int i = s.Top, y = 0; i < Count(hwnd) && y < client.bottom; ++i, y += h) {
            RECT row{0, y, client.right, y + h};
            bool selected = i == s.Current;
            if (selected)
                FillColor(dc, row, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
            DrawRow(hwnd, dc, s, s.Items[static_cast<std::size_t>(i)].Text, 2, y);
            // With no selection the focus outline goes on the top row, so the focus stays visible.
            if (focused && (i == s.Current || (s.Current < 0 && i == s.Top)))
                DrawFocusOutline(dc, row);
        }
    }
    EndPaint(hwnd, &ps);
}

int RowAt(HWND hwnd, LPARAM lParam)
{
    int y = GET_Y_LPARAM(lParam);
    // Tested before the division, which rounds towards zero: y = -5 would otherwise count as the
    // top row.
    if (y < 0)
        return -1;
    // With Top 3 and 16-pixel rows, y = 40 gives 3 + 2 = row 5. The horizontal position is not
    // looked at, and the space below the last item gives -1.
    int row = StateOf(hwnd).Top + y / ItemHeight(hwnd);
    return row < Count(hwnd) ? row : -1;
}

bool InClient(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void KeyDown(HWND hwnd, WPARAM key)
{
    ListState& s = StateOf(hwnd);
    int n = Count(hwnd);
    if (n == 0)
        return;
    // One row less than a full page, so a row of the old view stays visible after paging.
    int page = std::max(1, VisibleRows(hwnd) - 1);
    int cur = s.Current;
    switch (key) {
    // With nothing selected, the first press of either arrow key selects row 0.
    case VK_UP: cur = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: cur = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: cur = std::max(0, cur) - page; break;
    case VK_NEXT: cur = std::max(0, cur) + page; break;
    case VK_HOME: cur = 0; break;
    case VK_END: cur = n - 1; break;
    default: return;
    }
    // Clamping stops the movement at the ends: VK_UP on row 0 gives -1, which becomes 0 instead of
    // clearing the selection, and Select then sees no change to report.
    Select(hwnd, std::clamp(cur, 0, n - 1), true);
}

void Character(HWND hwnd, WPARAM code)
{
    if (code < 0x20)
        return;
    char prefix[2] = {static_cast<char>(code), 0};
    // The search begins after the current row, so typing the same letter again steps through the
    // rows that start with it and wraps round.
    LRESULT found = Find(hwnd, static_cast<WPARAM>(StateOf(hwnd).Current), reinterpret_cast<LPARAM>(prefix), false);
    if (found != LB_ERR)
        Select(hwnd, static_cast<int>(found), true);
}

void MouseDown(HWND hwnd, LPARAM lParam)
{
    if (IsPopup(hwnd)) {
        // A press outside a popup list only reports the cancellation; the selection stays as it
        // was.
        if (!InClient(hwnd, lParam)) {
            NotifyParent(hwnd, kListCancelled);
            return;
        }
        Select(hwnd, RowAt(hwnd, lParam), true);
        return;
    }
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    int row = RowAt(hwnd, lParam);
    // A press on the empty space below the items keeps the selection but still starts a drag.
    if (row >= 0)
        Select(hwnd, row, true);
    StateOf(hwnd).Tracking = true;
    // Capture keeps the mouse messages coming when the drag leaves the window, which MouseMove
    // needs for scrolling.
    SetCapture(hwnd);
}

void MouseMove(HWND hwnd, WPARAM keys, LPARAM lParam)
{
    ListState& s = StateOf(hwnd);
    // A popup list follows the pointer without a button held; an ordinary list follows only a drag
    // that started in it.
    bool popupHover = IsPopup(hwnd) && InClient(hwnd, lParam);
    if (!(s.Tracking && (keys & MK_LBUTTON)) && !popupHover)
        return;
    int y = GET_Y_LPARAM(lParam);
    RECT client;
    GetClientRect(hwnd, &client);
    // Above or below the window the target is the row just outside the view, and Select scrolls it
    // in, so each mouse move there scrolls by one row. At either end of the list the target is not
    // a valid row and is ignored.
    int row = y < 0 ? s.Top - 1 : y >= client.bottom ? s.Top + VisibleRows(hwnd) : RowAt(hwnd, lParam);
    if (row >= 0 && row < Count(hwnd))
        Select(hwnd, row, true);
}

void MouseUp(HWND hwnd, LPARAM lParam)
{
    ListState& s = StateOf(hwnd);
    if (IsPopup(hwnd)) {
        // The row was already selected by the press or the hover, so the notification only says
        // that the choice is final. Releasing outside sends nothing.
        if (InClient(hwnd, lParam))
            NotifyParent(hwnd, kListChosen);
        return;
    }
    if (s.Tracking) {
        s.Tracking = false;
        // Capture may have passed to another window meanwhile, and that one must keep it.
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
}

// Moves the view only; the selection stays, even when it scrolls out of sight. The cases may
// overshoot because SetTop clamps: SB_BOTTOM passes the item count and lands on the last full
// page.
void Scroll(HWND hwnd, WPARAM code, int thumb)
{
    ListState& s = StateOf(hwnd);
    int page = VisibleRows(hwnd);
    switch (code) {
    case SB_LINEUP: SetTop(hwnd, s.Top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, s.Top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, s.Top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, s.Top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, thumb); break;
    case SB_TOP: SetTop(hwnd, 0); break;
    case SB_BOTTOM: SetTop(hwnd, Count(hwnd)); break;
    default: break;
    }
}

LRESULT CopyItem(HWND hwnd, WPARAM index, LPARAM lParam)
{
    ListState& s = StateOf(hwnd);
    // The index is unsigned here, so a negative value passed by the program is very large and
    // fails this test too.
    if (index >= s.Items.size())
        return LB_ERR;
    const std::string& text = s.Items[index].Text;
    // The buffer must hold the text and its terminating zero, one byte more than LB_GETTEXTLEN
    // returns. With a null buffer only the length is returned.
    if (auto* buffer = reinterpret_cast<char*>(lParam)) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return static_cast<LRESULT>(text.size());
}

LRESULT ListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListState& s = StateOf(hwnd);
    // The cast to short turns the 16-bit 0xFFFF into -1, the value that means "append" or "no
    // selection".
    auto index = static_cast<int>(static_cast<short>(wParam));
    switch (message) {
    case LB_ADDSTRING: return Add(hwnd, reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING: return Insert(hwnd, index, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: return Delete(hwnd, index);
    case LB_RESETCONTENT:
        s.Items.clear();
        s.Current = -1;
        // Comes after the clearing, so that the scroll range is computed for an empty list.
        SetTop(hwnd, 0);
        return 0;
    case LB_SETCURSEL:
        Select(hwnd, index, false);
        // An index of -1 clears the selection and still returns LB_ERR.
        return index < 0 || index >= Count(hwnd) ? LB_ERR : index;
    case LB_GETCURSEL: return s.Current < 0 ? LB_ERR : s.Current;
    case LB_GETSEL: return index >= 0 && index < Count(hwnd) ? (index == s.Current ? 1 : 0) : LB_ERR;
    case LB_SETSEL: return LB_ERR;
    case LB_GETTEXT: return CopyItem(hwnd, wParam, lParam);
    case LB_GETTEXTLEN: return wParam < s.Items.size() ? static_cast<LRESULT>(s.Items[wParam].Text.size()) : LB_ERR;
    case LB_GETCOUNT: return Count(hwnd);
    case LB_FINDSTRING: return Find(hwnd, wParam, lParam, false);
    case LB_FINDSTRINGEXACT: return Find(hwnd, wParam, lParam, true);
    case LB_SELECTSTRING: {
        LRESULT found = Find(hwnd, wParam, lParam, false);
        // If no row matches, the old selection is kept. A match is selected without notifying the
        // parent.
        if (found != LB_ERR)
            Select(hwnd, static_cast<int>(found), false);
        return found;
    }
    case LB_GETTOPINDEX: return s.Top;
    case LB_SETTOPINDEX: SetTop(hwnd, index); return LB_OKAY;
    case LB_SETTABSTOPS: {
        // The values are copied, so the caller's array is not needed afterwards. A count of 0
        // leaves the list empty and brings back the default spacing.
        s.TabStops.clear();
        const int* stops = reinterpret_cast<const int*>(lParam);
        if (wParam == 1 && stops)
            s.TabStops.push_back(stops[0]);
        for (WPARAM i = 0; wParam > 1 && stops && i < wParam; ++i)
            s.TabStops.push_back(stops[i]);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LB_GETITEMRECT: {
        if (index < 0 || index >= Count(hwnd) || !lParam)
            return LB_ERR;
        RECT client;
        GetClientRect(hwnd, &client);
        // The rectangle is relative to the top row, so rows scrolled off above have negative
        // coordinates: index 1 with Top 3 and height 16 spans -32 to -16.
        int h = ItemHeight(hwnd);
        *reinterpret_cast<RECT*>(lParam) = RECT{0, (index - s.Top) * h, client.right, (index - s.Top + 1) * h};
        return LB_OKAY;
    }
    case LB_GETITEMDATA: return index >= 0 && index < Count(hwnd) ? static_cast<LRESULT>(s.Items[static_cast<std::size_t>(index)].Data) : LB_ERR;
    case LB_SETITEMDATA:
        if (index < 0 || index >= Count(hwnd))
            return LB_ERR;
        s.Items[static_cast<std::size_t>(index)].Data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
}

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Asks the dialog manager to leave the arrow keys and characters to the list, which needs them
    // to move the selection.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
        SetControlFont(hwnd, static_cast<HFONT>(wParam));
        // The row height depends on the font, so the number of visible rows and the scroll range
        // change with it.
        UpdateScrollBar(hwnd);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return ControlFont(hwnd);
    // In a taller window more rows fit and the old Top may lie past the new limit.
    case WM_SIZE: SetTop(hwnd, StateOf(hwnd).Top); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & LBS_NOTIFY)
            NotifyParent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & LBS_NOTIFY)
            NotifyParent(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Character(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: MouseDown(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, wParam, lParam); return 0;
    case WM_LBUTTONUP: MouseUp(hwnd, lParam); return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a quick pair arrives as this message instead of WM_LBUTTONDOWN, so a
        // popup list has to handle it as a press.
        if (IsPopup(hwnd)) {
            MouseDown(hwnd, lParam);
            return 0;
        }
        if (RowAt(hwnd, lParam) >= 0 && (StyleOf(hwnd) & LBS_NOTIFY))
            NotifyParent(hwnd, LBN_DBLCLK);
        return 0;
    case WM_CANCELMODE:
        if (StateOf(hwnd).Tracking) {
            StateOf(hwnd).Tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    // Uses the Win16 packing: the scroll code is the whole wParam and the thumb position is the
    // low word of lParam.
    case WM_VSCROLL: Scroll(hwnd, wParam, static_cast<short>(LOWORD(lParam))); return 0;
    case WM_MOUSEACTIVATE:
        // The click is still delivered, but the window that was active stays active while the list
        // is open.
        if (IsPopup(hwnd))
            return MA_NOACTIVATE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        // This is the last message a window gets, so its state is dropped here and cannot be
        // picked up by a later window with the same handle.
        States().erase(hwnd);
        ForgetControl(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        // Win16 list box messages are numbered from WM_USER. Numbers in this range that
        // ListMessage does not know go on to DefWindowProc.
        if (message > WM_USER && message <= WM_USER + 0x30)
            return ListMessage(hwnd, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
