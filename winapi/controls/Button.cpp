// The "Button" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, painted with the stand-in's GDI in the Win16 look.
#include "winapi/controls/ControlProcedures.h"
#include "winapi/base/Rect.h"
#include "winapi/base/ResourceId.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/Controls.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/base/Text.h"

#include <unordered_map>

namespace {
// Implements a button as per-window state plus a window procedure that reads the type from the
// style afresh for each message. Mouse and space bar go through the same cycle: a press sets
// Tracking and draws the button pressed, the release clears both and, if it counts, calls Click,
// which changes the mark of the auto types and then sends BN_CLICKED. Those changes pass through
// BM_SETCHECK, so its limits apply to them too. Paint picks a drawing routine by type. State
// entries appear on first use and are erased at WM_NCDESTROY.
struct ButtonState {
    UINT Check = BST_UNCHECKED;
    bool Pushed = false;    // drawn pressed
    bool Tracking = false;  // the mouse or the space bar holds it
};

// Allocated once and not deleted, so the table is still there if windows are destroyed while the
// program's static objects go away.
std::unordered_map<HWND, ButtonState>& States()
{
    static auto* table = new std::unordered_map<HWND, ButtonState>();
    return *table;
}

// Creates an unchecked, unpushed entry for a window it has not seen. The reference survives later
// insertions into the map but not the erase at WM_NCDESTROY, so do not use it after a call that
// lets the parent destroy the button.
ButtonState& StateOf(HWND hwnd) { return States()[hwnd]; }

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

bool IsButton(HWND hwnd)
{
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    return lstrcmpi(name, "Button") == 0;
}

// An auto radio button checks itself and clears the other radio buttons of its group.
void CheckInGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    HWND first = hwnd;
    // Goes back to the sibling that opens the group, or to the first sibling if none has WS_GROUP.
    // For radio buttons A (WS_GROUP), B and C followed by OK (WS_GROUP), a click on C walks back
    // to A, clears A and B, and stops at OK.
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The first window may carry WS_GROUP itself; without the exception the loop would end
        // before clearing anything.
        if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP))
            break;
        if (w != hwnd && GetParent(w) == parent && IsButton(w) && IsRadioType(TypeOf(w)))
            SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// The mark changes before the parent is told, so a BN_CLICKED handler that asks for the check
// state gets the new one. BS_AUTO3STATE steps through 0, 1, 2 and back, as (2 + 1) % 3 is 0. Types
// that are not automatic just notify and leave the mark to the parent.
void Click(HWND hwnd)
{
    DWORD type = TypeOf(hwnd);
    ButtonState& s = StateOf(hwnd);
    if (type == BS_AUTOCHECKBOX)
        SendMessage(hwnd, BM_SETCHECK, s.Check ? BST_UNCHECKED : BST_CHECKED, 0);
    else if (type == BS_AUTO3STATE)
        SendMessage(hwnd, BM_SETCHECK, (s.Check + 1) % 3, 0);
    else if (type == BS_AUTORADIOBUTTON)
        CheckInGroup(hwnd);
    NotifyParent(hwnd, BN_CLICKED);
}

// An unchanged state returns early, so mouse moves within a held button cause no repainting.
void SetPushed(HWND hwnd, bool pushed)
{
    ButtonState& s = StateOf(hwnd);
    if (s.Pushed == pushed)
        return;
    s.Pushed = pushed;
    Redraw(hwnd);
}

// A dialog uses this answer to tell the default push button from the others and to recognise radio
// buttons. A group box answers like static text because it takes no input.
LRESULT DialogCode(HWND hwnd)
{
    switch (TypeOf(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// ---- Painting ----
void PaintPush(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s, bool isDefault)
{
    // The frame, and the second one of a default button, each shrink the rectangle by a pixel per
    // side: a 60 x 20 default button leaves 56 x 16 for the edge and label.
    FillColor(dc, client, GetSysColor(COLOR_BTNFACE));
    RECT r = client;
    FrameColor(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    if (isDefault) {
        FrameColor(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    DrawEdge3D(dc, r, s.Pushed);
    RECT text = r;
    if (s.Pushed)
        OffsetRect(&text, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::string label = TextOf(hwnd);
    DrawText(dc, label.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == hwnd) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusOutline(dc, focus);
    }
}

// A 12 x 12 round mark, one row a string: '#' frame, '.' inside.
constexpr const char* kRadioShape[12] = {
    "    ####    ", "  ##....##  ", " #........# ", " #........# ", "#..........#", "#..........#",
    "#..........#", "#..........#", " #........# ", " #........# ", "  ##....##  ", "    ####    ",
};

void PaintMark(HWND hwnd, HDC dc, const RECT& box, DWORD type, const ButtonState& s)
{
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF inside = GetSysColor(s.Pushed ? COLOR_BTNFACE : COLOR_WINDOW);
    COLORREF ink = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (IsRadioType(type)) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                char c = kRadioShape[y][x];
                if (c != ' ')
                    SetPixel(dc, box.left + x, box.top + y, c == '#' ? frame : inside);
            }
        }
        if (s.Check)
            FillColor(dc, RECT{box.left + 4, box.top + 4, box.left + 8, box.top + 8}, ink);
        return;
    }
    FillColor(dc, box, inside);
    FrameColor(dc, box, frame);
    if (s.Check == BST_INDETERMINATE) {
        FillColor(dc, RECT{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
    } else if (s.Check) {
        HPEN pen = CreatePen(PS_SOLID, 1, ink);
        HGDIOBJ old = SelectObject(dc, pen);
        // LineTo leaves out its end point. With a box at 0,0 the strokes therefore cover 2,2 to
        // 9,9 and 9,2 to 2,9, an even cross.
        MoveTo(dc, box.left + 2, box.top + 2);
        LineTo(dc, box.right - 2, box.bottom - 2);
        MoveTo(dc, box.right - 3, box.top + 2);
        LineTo(dc, box.left + 1, box.bottom - 2);
        // The pen must be out of the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void PaintCheck(HWND hwnd, HDC dc, const RECT& client, DWORD type, const ButtonState& s)
{
    bool owned = false;
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_BTN, &owned);
    FillRect(dc, &client, brush);
    if (owned)
        DeleteObject(brush);
    // The box is centred on the height: in a 100 x 16 client mid is 8, the box spans 0,2 to 12,14
    // and the text starts at x 16.
    int mid = (client.top + client.bottom) / 2;
    bool leftText = GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT;
    RECT box = leftText ? RECT{client.right - 12, mid - 6, client.right, mid + 6} : RECT{0, mid - 6, 12, mid + 6};
    PaintMark(hwnd, dc, box, type, s);
    RECT text = leftText ? RECT{client.left, client.top, box.left - 4, client.bottom}
                         : RECT{box.right + 4, client.top, client.right, client.bottom};
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string label = TextOf(hwnd);
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The outline follows the measured label, cut off at the text area, so an empty label has
    // none.
    if (GetFocus() == hwnd && !label.empty()) {
        RECT measure = text;
        DrawText(dc, label.c_str(), -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        int h = measure.bottom - measure.top;
        RECT focus{text.left - 1, mid - h / 2 - 1, std::min(measure.right, text.right) + 1, mid - h / 2 + h + 1};
        DrawFocusOutline(dc, focus);
    }
}

void PaintGroup(HWND hwnd, HDC dc, const RECT& client)
{
    bool owned = false;
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_STATIC, &owned);
    FillRect(dc, &client, brush);
    std::string label = TextOf(hwnd);
    int h = LineHeight(dc);
    // The frame starts half a line down and so runs through the middle of the label, whose
    // background is then painted over it to leave a gap. The same brush serves both fills and is
    // therefore released last.
    RECT frame{client.left, client.top + h / 2, client.right, client.bottom};
    FrameColor(dc, frame, GetSysColor(COLOR_BTNSHADOW));
    if (!label.empty()) {
        RECT text{client.left + 8, client.top, client.right - 8, client.top + h};
        RECT measure = text;
        DrawText(dc, label.c_str(), -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        RECT back{text.left - 2, text.top, std::min(measure.right, text.right) + 2, text.bottom};
        FillRect(dc, &back, brush);
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE);
    }
    if (owned)
        DeleteObject(brush);
}

// The structure is a local, so the receiver may use it just while SendMessage runs. Every paint
// asks for the whole item.
void PaintOwnerDrawn(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (s.Pushed ? ODS_SELECTED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    SendMessage(NotifyTarget(hwnd), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(hwnd, &ps);
    {
        // The inner block ends the life of the ControlDC before EndPaint gives up the DC it was
        // built on.
        ControlDC cdc(hwnd, paintDc);
        RECT client;
        GetClientRect(hwnd, &client);
        const ButtonState& s = StateOf(hwnd);
        DWORD type = TypeOf(hwnd);
        if (type == BS_OWNERDRAW)
            PaintOwnerDrawn(hwnd, cdc.dc, client, s);
        else if (type == BS_GROUPBOX)
            PaintGroup(hwnd, cdc.dc, client);
        else if (IsCheckType(type) || IsRadioType(type))
            PaintCheck(hwnd, cdc.dc, client, type, s);
        else
            PaintPush(hwnd, cdc.dc, client, s, type == BS_DEFPUSHBUTTON);
    }
    EndPaint(hwnd, &ps);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // These macros keep the sign, so a captured mouse left of or above the button gives negative
    // values and counts as outside.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, p);
}

void ButtonDown(HWND hwnd)
{
    // The focus moves first, so its messages are handled before the press begins. The capture then
    // brings the release here even from outside the button.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    StateOf(hwnd).Tracking = true;
    SetCapture(hwnd);
    SetPushed(hwnd, true);
}

void ButtonUp(HWND hwnd, LPARAM lParam)
{
    ButtonState& s = StateOf(hwnd);
    if (!s.Tracking)
        return;
    s.Tracking = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // Worked out before SetPushed clears Pushed. Dragging out and letting go ends the press
    // without a click. Click comes last because the parent may destroy the button in answer.
    bool clicked = s.Pushed && Inside(hwnd, lParam);
    SetPushed(hwnd, false);
    if (clicked)
        Click(hwnd);
}
}

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD type = TypeOf(hwnd);
    switch (message) {
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_PAINT: Paint(hwnd); return 0;
    // The push, check and group painters fill the client area themselves, and an owner-drawn
    // button is left to the receiver of WM_DRAWITEM.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
        SetControlFont(hwnd, static_cast<HFONT>(wParam));
        if (lParam)
            Redraw(hwnd);
        return 0;
    case WM_GETFONT: return ControlFont(hwnd);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETFOCUS:
        Redraw(hwnd);
        if (IsDialogWindow(GetParent(hwnd)))
            SendMessage(GetParent(hwnd), kDialogFocusMoved, hwnd, 0);
        return 0;
    case WM_KILLFOCUS: {
        if (IsDialogWindow(GetParent(hwnd)))
            SendMessage(GetParent(hwnd), kDialogFocusMoved, wParam, 0);
        ButtonState& s = StateOf(hwnd);
        // Tracking without the capture means the space bar holds the button. The key's release
        // will go to another window, so the press is dropped here.
        if (s.Tracking && GetCapture() != hwnd) {
            s.Tracking = false;
            SetPushed(hwnd, false);
        }
        Redraw(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // These types report a double click as such. For push buttons and check boxes it falls
        // through as a second press, so fast clicks on an auto check box all toggle it.
        if (type == BS_OWNERDRAW || IsRadioType(type) || type == BS_USERBUTTON) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type != BS_GROUPBOX)
            ButtonDown(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (StateOf(hwnd).Tracking && GetCapture() == hwnd)
            SetPushed(hwnd, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, lParam); return 0;
    case WM_CANCELMODE: {
        ButtonState& s = StateOf(hwnd);
        if (s.Tracking) {
            s.Tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            SetPushed(hwnd, false);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; the Tracking test lets the first one through.
        if (wParam == VK_SPACE && type != BS_GROUPBOX && !StateOf(hwnd).Tracking) {
            StateOf(hwnd).Tracking = true;
            SetPushed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        // With the capture held the press belongs to the mouse, and the space bar must not finish
        // it.
        if (wParam == VK_SPACE && StateOf(hwnd).Tracking && GetCapture() != hwnd) {
            StateOf(hwnd).Tracking = false;
            SetPushed(hwnd, false);
            Click(hwnd);
        }
        return 0;
    case WM_CHAR: return 0;
    case BM_CLICK: Click(hwnd); return 0;
    case BM_GETCHECK: return StateOf(hwnd).Check;
    case BM_SETCHECK: {
        // Values above 2 become checked, and so does 2 unless the type has three states: wParam 2
        // on a BS_AUTOCHECKBOX stores 1. Push buttons and group boxes ignore the message.
        UINT check = wParam > BST_INDETERMINATE ? BST_CHECKED : wParam;
        if (!IsCheckType(type) && !IsRadioType(type))
            return 0;
        if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE)
            check = BST_CHECKED;
        ButtonState& s = StateOf(hwnd);
        if (s.Check != check) {
            s.Check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE: {
        const ButtonState& s = StateOf(hwnd);
        return s.Check | (s.Pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            Redraw(hwnd);
        return 0;
    }
    case WM_NCDESTROY:
        // A later StateOf for this window would add a new entry that nothing removes, so the erase
        // belongs in its last message.
        States().erase(hwnd);
        ForgetControl(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
