// The "ComboBox" class, built of the standard edit and list box: CBS_SIMPLE (an edit over a
// list that is always shown; a double click in the list sends CBN_DBLCLK), CBS_DROPDOWN (an
// edit with a list that drops down) and CBS_DROPDOWNLIST (a face showing the selection). A
// dropped list is an owned pop-up window that holds the capture until an item is chosen or
// the user presses outside it.
#include "winapi/controls/ControlProcedures.h"
#include "winapi/base/Rect.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/ListBoxInternal.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <string>
#include <unordered_map>

// Presents an edit, a list box and a drawn face with a button as one control whose items live in
// the list. Create builds the parts the type needs and Layout sizes them; ComboMessage turns CB_
// requests into messages to the parts. Their notifications come back through ChildNotification,
// which brings edit and list into step and then tells the parent in CBN_ terms. Keys reach
// ComboKey from the control itself or from the subclassed edit. DropDown and CloseUp are the two
// places that change Dropped, which keeps capture, visibility and notifications matched to it.
HWND TopLevelWindowOfCombo(HWND hwnd);

namespace {
// Edit stays 0 for CBS_DROPDOWNLIST. EditProc is the edit's previous procedure, called for what
// ComboEditProc does not handle itself. DroppedHeight is the height given at creation, face and
// list together.
struct ComboState {
    HWND Edit = 0;
    HWND List = 0;
    WNDPROC EditProc = nullptr;
    int DroppedHeight = 0;
    bool Dropped = false;
};

std::unordered_map<HWND, ComboState>& States()
{
    static auto* table = new std::unordered_map<HWND, ComboState>();
    return *table;
}

ComboState& StateOf(HWND hwnd) { return States()[hwnd]; }
DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_TYPEMASK; }

int ButtonWidth() { return std::max(12, GetSystemMetrics(SM_CXVSCROLL)); }

// The height follows the control's font, so it must be asked for again after a font change: a line
// height of 13 gives 19.
int FaceHeight(HWND hwnd)
{
    ControlDC cdc(hwnd);
    return LineHeight(cdc.dc) + 6;
}

std::string ItemText(HWND list, int index)
{
    LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index the list does not have gives an empty string. LB_GETTEXT also writes a terminator,
    // hence the extra place that is cut off again below.
    if (n == LB_ERR)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// LB_ERR is -1, so callers test for a value of at least 0 to learn whether an item is selected.
int Current(HWND hwnd) { return static_cast<int>(SendMessage(StateOf(hwnd).List, LB_GETCURSEL, 0, 0)); }

// Shows the list's selection in the edit (all of it selected) or on the face.
void ShowSelection(HWND hwnd)
{
    ComboState& s = StateOf(hwnd);
    int cur = Current(hwnd);
    if (s.Edit) {
        // Without a selection the edit's text is left alone; CB_SETCURSEL empties it itself before
        // coming here.
        if (cur >= 0) {
            std::string text = ItemText(s.List, cur);
            SetWindowText(s.Edit, text.c_str());
            // The range travels packed in lParam, start in the low word and end in the high word;
            // 0xFFFF reaches to the end of the text.
            SendMessage(s.Edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        }
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Places the child windows in client coordinates. A list that drops down is not handled here,
// because DropDown positions it on the screen each time it opens. CBS_DROPDOWNLIST has nothing to
// place.
void Layout(HWND hwnd)
{
    ComboState& s = StateOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    int face = FaceHeight(hwnd);
    DWORD type = TypeOf(hwnd);
    if (type == CBS_SIMPLE) {
        MoveWindow(s.Edit, 0, 0, client.right, face, TRUE);
        MoveWindow(s.List, 0, face, client.right, std::max(0, static_cast<int>(client.bottom) - face), TRUE);
    } else if (type == CBS_DROPDOWN) {
        MoveWindow(s.Edit, 0, 0, std::max(0, static_cast<int>(client.right) - ButtonWidth()), face, TRUE);
    }
}

void CloseUp(HWND hwnd)
{
    ComboState& s = StateOf(hwnd);
    if (!s.Dropped)
        return;
    // Cleared before the capture is released and the list hidden, so messages caused by those
    // calls find the box closed and a nested CloseUp returns at once. That keeps CBN_CLOSEUP to
    // one per closing.
    s.Dropped = false;
    if (GetCapture() == s.List)
        ReleaseCapture();
    ShowWindow(s.List, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd)
{
    ComboState& s = StateOf(hwnd);
    if (s.Dropped || TypeOf(hwnd) == CBS_SIMPLE)
        return;
    // Sent first, so the parent can still fill the list before it is shown.
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    // The creation height includes the face, which is taken off: 100 with a 19-pixel face leaves
    // 81. A box created just 19 high would get 0, so the list is given at least two face heights,
    // here 38.
    int height = std::max(s.DroppedHeight - (r.bottom - r.top), FaceHeight(hwnd) * 2);
    SetWindowPos(s.List, HWND_TOP, r.left, r.bottom, r.right - r.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    s.Dropped = true;
    // With the capture, a press outside the list is still delivered to the list, which can then
    // end the drop.
    SetCapture(s.List);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void ToggleDrop(HWND hwnd)
{
    if (StateOf(hwnd).Dropped)
        CloseUp(hwnd);
    else
        DropDown(hwnd);
}

// Keys the combo box handles for itself and for its edit; false for a key it leaves.
bool ComboKey(HWND hwnd, WPARAM key, bool alt)
{
    ComboState& s = StateOf(hwnd);
    DWORD type = TypeOf(hwnd);
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        ToggleDrop(hwnd);
        return true;
    }
    // Both keys close the list and leave its selection as it is. With the list closed they are not
    // taken.
    if ((key == VK_RETURN || key == VK_ESCAPE) && s.Dropped) {
        CloseUp(hwnd);
        return true;
    }
    bool listKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    // Home and End go to the list when there is no edit; an edit needs them to move its caret.
    if (type == CBS_DROPDOWNLIST)
        listKey = listKey || key == VK_HOME || key == VK_END;
    if (!listKey)
        return false;
    // If the list reports a new selection for the key, LBN_SELCHANGE comes back through
    // ChildNotification, which updates the text and tells the parent.
    SendMessage(s.List, WM_KEYDOWN, key, 0);
    return true;
}

LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    // Uses find, not StateOf, which would add an entry. No entry means the combo box is already
    // torn down and the saved procedure is gone with it.
    auto it = States().find(combo);
    if (it == States().end())
        return DefWindowProc(edit, message, wParam, lParam);
    // Copied out now, because ComboKey can run the parent's code, which may create combo boxes and
    // so invalidate the iterator.
    WNDPROC base = it->second.EditProc;
    switch (message) {
    case WM_GETDLGCODE:
        // While the list is down the edit asks for every key, so that a dialog does not take Enter
        // or Escape for its own buttons before ComboKey can close the list.
        return CallWindowProc(base, edit, message, wParam, lParam) | (it->second.Dropped ? DLGC_WANTMESSAGE : 0);
    case WM_KEYDOWN:
        if (ComboKey(combo, wParam, false))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && ComboKey(combo, wParam, true))
            return 0;
        break;
    case WM_CHAR:
        if ((wParam == '\r' || wParam == 27) && it->second.Dropped)
            return 0;
        break;
    default: break;
    }
    return CallWindowProc(base, edit, message, wParam, lParam);
}

void Create(HWND hwnd, const CREATESTRUCT* cs)
{
    ComboState& s = StateOf(hwnd);
    DWORD type = TypeOf(hwnd);
    HINSTANCE instance = cs ? cs->hInstance : 0;
    // WS_VSCROLL asks for a scroll bar on the list, not on the combo box's own face.
    DWORD own = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (own & (WS_VSCROLL | WS_HSCROLL)) {
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(own & ~(WS_VSCROLL | WS_HSCROLL)));
        ShowScrollBar(hwnd, SB_BOTH, FALSE);
        // SWP_FRAMECHANGED makes the window work out its client area again without the scroll
        // bars.
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Taken before the window is shrunk to its face below; DropDown needs the full height later.
    s.DroppedHeight = cs ? cs->cy : 0;
    DWORD common = WS_CHILD | WS_VISIBLE;
    if (type != CBS_DROPDOWNLIST) {
        DWORD autoScroll = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0;
        s.Edit = CreateWindow("Edit", "", common | WS_BORDER | autoScroll, 0, 0, 0, 0, hwnd, kComboEditId, instance, nullptr);
        // From here on the edit's messages pass through ComboEditProc first, which needs the
        // returned procedure to call on to.
        s.EditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(s.Edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
    }
    DWORD sort = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_SORT) ? LBS_SORT : 0;
    if (type == CBS_SIMPLE) {
        s.List = CreateWindow("ListBox", "", common | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | sort, 0, 0, 0, 0, hwnd,
                              kComboListId, instance, nullptr);
    } else {
        // A pop-up can reach beyond the parent's client area, where a child would be clipped.
        // Without WS_VISIBLE it stays hidden until DropDown shows it.
        s.List = CreateWindow("ListBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | sort, 0, 0, 10, 10,
                              TopLevelWindowOfCombo(hwnd), 0, instance, nullptr);
        // The list's owner is the top-level window, so its notifications have to be directed to
        // the combo box explicitly.
        SetNotifyTarget(s.List, hwnd);
        RECT r;
        GetWindowRect(hwnd, &r);
        // MoveWindow takes parent coordinates while GetWindowRect gives screen ones. A box created
        // 100 high shrinks here to its face, 19 for a line height of 13.
        POINT origin{r.left, r.top};
        if (HWND parent = GetParent(hwnd))
            ScreenToClient(parent, &origin);
        MoveWindow(hwnd, origin.x, origin.y, r.right - r.left, FaceHeight(hwnd), FALSE);
    }
    Layout(hwnd);
}

void ChildNotification(HWND hwnd, LPARAM lParam)
{
    ComboState& s = StateOf(hwnd);
    // The notification code is in the high word of lParam and the sending window in the low word.
    // The tests below also rule out a sender of 0, because Edit or List may be 0 and would
    // otherwise match it.
    WORD code = HIWORD(lParam);
    HWND from = LOWORD(lParam);
    if (from && from == s.List) {
        switch (code) {
        case LBN_SELCHANGE:
            // The text is updated before the parent hears of the change, so a CBN_SELCHANGE
            // handler reads the new text.
            ShowSelection(hwnd);
            NotifyParent(hwnd, CBN_SELCHANGE);
            break;
        case LBN_DBLCLK:
            if (TypeOf(hwnd) == CBS_SIMPLE)
                NotifyParent(hwnd, CBN_DBLCLK);
            break;
        case kListChosen:
        case kListCancelled: CloseUp(hwnd); break;
        default: break;
        }
        return;
    }
    if (from && from == s.Edit) {
        switch (code) {
        case EN_CHANGE: {
            if (TypeOf(hwnd) == CBS_SIMPLE) {
                std::string text(static_cast<std::size_t>(GetWindowTextLength(s.Edit)) + 1, '\0');
                GetWindowText(s.Edit, text.data(), static_cast<int>(text.size()));
                // Typing selects the first item that begins with the text: with Arial and Courier
                // in the list, "Co" selects Courier. 0xFFFF starts the search at the top. Empty
                // text selects nothing, and a text without a match leaves the selection alone.
                LRESULT found = SendMessage(s.List, LB_FINDSTRING, 0xFFFF, reinterpret_cast<LPARAM>(text.c_str()));
                if (found != LB_ERR && text[0])
                    SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            }
            NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
        }
        case EN_UPDATE: NotifyParent(hwnd, CBN_EDITUPDATE); break;
        case EN_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); break;
        case EN_KILLFOCUS:
            // The list closes first, so CBN_CLOSEUP reaches the parent before CBN_KILLFOCUS.
            CloseUp(hwnd);
            NotifyParent(hwnd, CBN_KILLFOCUS);
            break;
        default: break;
        }
    }
}

void DrawButton(HDC dc, const RECT& r, bool pressed)
{
    FillColor(dc, r, GetSysColor(COLOR_BTNFACE));
    FrameColor(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    DrawEdge3D(dc, inner, pressed);
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2 - 1;
    // The arrow is four rows of 7, 5, 3 and 1 pixels, centred on cx.
    for (int i = 0; i < 4; ++i)
        FillColor(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, GetSysColor(COLOR_BTNTEXT));
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(hwnd, &ps);
    {
        ControlDC cdc(hwnd, paintDc);
        HDC dc = cdc.dc;
        ComboState& s = StateOf(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        DWORD type = TypeOf(hwnd);
        if (type == CBS_SIMPLE) {
            FillColor(dc, client, GetSysColor(COLOR_BTNFACE));
        } else {
            RECT button{client.right - ButtonWidth(), 0, client.right, client.bottom};
            if (type == CBS_DROPDOWNLIST) {
                // One pixel wider than the space left of the button, so that face and button share
                // a frame line.
                RECT face{0, 0, button.left + 1, client.bottom};
                bool owned = false;
                HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_EDIT, &owned);
                FillRect(dc, &face, brush);
                if (owned)
                    DeleteObject(brush);
                FrameColor(dc, face, GetSysColor(COLOR_WINDOWFRAME));
                RECT text{2, 2, button.left - 1, client.bottom - 2};
                // While the list is down the face is drawn without highlight and focus outline.
                bool focused = GetFocus() == hwnd && !s.Dropped;
                if (focused) {
                    FillColor(dc, text, GetSysColor(COLOR_HIGHLIGHT));
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                } else if (!IsWindowEnabled(hwnd)) {
                    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
                }
                SetBkMode(dc, TRANSPARENT);
                int cur = Current(hwnd);
                if (cur >= 0) {
                    std::string item = ItemText(s.List, cur);
                    RECT t = text;
                    t.left += 2;
                    DrawText(dc, item.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                }
                if (focused)
                    DrawFocusOutline(dc, text);
            } else {
                FillColor(dc, RECT{client.right - ButtonWidth(), 0, client.right, client.bottom}, GetSysColor(COLOR_BTNFACE));
            }
            DrawButton(dc, button, s.Dropped);
        }
    }
    EndPaint(hwnd, &ps);
}

void MouseDown(HWND hwnd, LPARAM lParam)
{
    ComboState& s = StateOf(hwnd);
    DWORD type = TypeOf(hwnd);
    if (type == CBS_SIMPLE)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    // In a 100-pixel box with a 16-pixel button, x from 84 on is the button. CBS_DROPDOWN reacts
    // there alone, CBS_DROPDOWNLIST anywhere on its face.
    bool onButton = GET_X_LPARAM(lParam) >= client.right - ButtonWidth();
    if (type == CBS_DROPDOWN && !onButton)
        return;
    HWND focusTarget = s.Edit ? s.Edit : hwnd;
    // The focus moves before the list is toggled, because losing the focus closes an open list.
    if (GetFocus() != focusTarget)
        SetFocus(focusTarget);
    ToggleDrop(hwnd);
}

LRESULT SetText(HWND hwnd, const char* text)
{
    ComboState& s = StateOf(hwnd);
    if (s.Edit) {
        SetWindowText(s.Edit, text ? text : "");
        return TRUE;
    }
    // Without an edit the text can be set just to that of an existing item; otherwise the
    // selection stays and CB_ERR is returned. A null text is treated as empty.
    LRESULT found = SendMessage(s.List, LB_FINDSTRINGEXACT, 0xFFFF, reinterpret_cast<LPARAM>(text ? text : ""));
    if (found == LB_ERR)
        return CB_ERR;
    SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// WM_GETTEXT and WM_GETTEXTLENGTH both use this, so they agree on the length.
std::string Text(HWND hwnd)
{
    ComboState& s = StateOf(hwnd);
    if (s.Edit) {
        std::string text(static_cast<std::size_t>(GetWindowTextLength(s.Edit)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowText(s.Edit, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    int cur = Current(hwnd);
    return cur >= 0 ? ItemText(s.List, cur) : std::string();
}

LRESULT ComboMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState& s = StateOf(hwnd);
    // LB_ERR and CB_ERR are both -1, so the list's results can be returned unchanged.
    switch (message) {
    case CB_ADDSTRING: return SendMessage(s.List, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return SendMessage(s.List, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT r = SendMessage(s.List, LB_DELETESTRING, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case CB_GETCOUNT: return SendMessage(s.List, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(s.List, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(s.List, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(s.List, LB_GETTEXTLEN, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessage(s.List, LB_RESETCONTENT, 0, 0);
        if (s.Edit)
            SetWindowText(s.Edit, "");
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_FINDSTRING: return SendMessage(s.List, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(s.List, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT r = SendMessage(s.List, LB_SELECTSTRING, wParam, lParam);
        if (r != LB_ERR)
            ShowSelection(hwnd);
        return r;
    }
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(s.List, LB_SETCURSEL, wParam, 0);
        // With no item selected the edit must be emptied here, because ShowSelection would keep
        // its old text.
        if (r == LB_ERR && s.Edit)
            SetWindowText(s.Edit, "");
        ShowSelection(hwnd);
        return r;
    }
    case CB_GETITEMDATA: return SendMessage(s.List, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(s.List, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd);
        else
            CloseUp(hwnd);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.Dropped ? TRUE : FALSE;
    case CB_LIMITTEXT: return s.Edit ? (SendMessage(s.Edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_SETEDITSEL: return s.Edit ? SendMessage(s.Edit, EM_SETSEL, 0, lParam) : CB_ERR;
    case CB_GETEDITSEL: return s.Edit ? SendMessage(s.Edit, EM_GETSEL, 0, 0) : CB_ERR;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
}

// The owner of a combo box's dropped list: the top-level window the combo box lies in.
HWND TopLevelWindowOfCombo(HWND hwnd)
{
    HWND top = hwnd;
    // Stops at the first window without WS_CHILD, which is the combo box itself if it is not a
    // child.
    while (GetWindowLong(top, GWL_STYLE) & WS_CHILD)
        top = GetParent(top);
    return top;
}

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_SIZE: Layout(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (StateOf(hwnd).Dropped ? DLGC_WANTMESSAGE : 0);
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT: {
        ComboState& s = StateOf(hwnd);
        SetControlFont(hwnd, static_cast<HFONT>(wParam));
        if (s.Edit)
            SendMessage(s.Edit, WM_SETFONT, wParam, lParam);
        SendMessage(s.List, WM_SETFONT, wParam, lParam);
        if (TypeOf(hwnd) != CBS_SIMPLE) {
            RECT r;
            GetClientRect(hwnd, &r);
            // The new font is set first because the face height is measured with it. Layout is
            // still called afterwards, since an unchanged window size brings no WM_SIZE.
            SetWindowPos(hwnd, 0, 0, 0, r.right, FaceHeight(hwnd), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(hwnd);
        return 0;
    }
    case WM_GETFONT: return ControlFont(hwnd);
    case WM_SETTEXT: return SetText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        std::string text = Text(hwnd);
        // wParam counts the terminator: a size of 4 with "Arial" copies "Ari" and returns 3.
        std::size_t n = std::min<std::size_t>(wParam - 1, text.size());
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Text(hwnd).size());
    case WM_COMMAND: ChildNotification(hwnd, lParam); return 0;
    case WM_SETFOCUS:
        // With an edit, its EN_SETFOCUS produces the CBN_SETFOCUS; notifying here as well would
        // report the focus twice.
        if (HWND edit = StateOf(hwnd).Edit) {
            SetFocus(edit);
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        } else {
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit this message also comes when the focus is passed on to it, so EN_KILLFOCUS
        // is used instead.
        if (!StateOf(hwnd).Edit) {
            CloseUp(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_KILLFOCUS);
        }
        return 0;
    case WM_KEYDOWN: ComboKey(hwnd, wParam, false); return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && ComboKey(hwnd, wParam, true))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (!StateOf(hwnd).Edit)
            SendMessage(StateOf(hwnd).List, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: MouseDown(hwnd, lParam); return 0;
    case WM_ENABLE: {
        ComboState& s = StateOf(hwnd);
        if (s.Edit)
            EnableWindow(s.Edit, wParam != 0);
        EnableWindow(s.List, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_CANCELMODE: CloseUp(hwnd); return 0;
    case WM_DESTROY: {
        ComboState& s = StateOf(hwnd);
        // A pop-up list belongs to the top-level window and would outlive the combo box. The list
        // of a CBS_SIMPLE box is a child and goes with it.
        if (s.List && TypeOf(hwnd) != CBS_SIMPLE)
            DestroyWindow(s.List);
        s.List = 0;
        return 0;
    }
    case WM_NCDESTROY:
        // The entry lasts until this point so that the edit's messages during destruction still
        // find their base procedure.
        States().erase(hwnd);
        ForgetControl(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        // Values in this range go to ComboMessage, which passes the ones it does not know on to
        // DefWindowProc.
        if (message >= WM_USER && message <= WM_USER + 0x20)
            return ComboMessage(hwnd, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
