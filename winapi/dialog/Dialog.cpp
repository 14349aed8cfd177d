/*
 * Creates dialogs from templates, runs them modally or modelessly, and moves the focus between
 * their controls by keyboard. MakeDialog creates the window, records its DialogState, adds the
 * controls and then sends WM_INITDIALOG. Messages arrive at DefDlgProc, which asks the dialog's
 * own procedure first and falls back on DialogDefault. Tab, arrows, Enter, Escape and mnemonics
 * work only through IsDialogMessage: the modal loop calls it, while the program's own message loop
 * must do so for a modeless dialog. The state is found by window handle and lasts until
 * WM_NCDESTROY, so a failed lookup afterwards means the dialog is gone.
 */
#include "winapi/dialog/Dialog.h"

#include "winapi/base/Text.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/Controls.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
struct DialogState {
    DLGPROC Proc = nullptr;
    HFONT Font = 0;
    bool OwnFont = false;
    // Pixels per 4 horizontal and per 8 vertical dialog units, measured from the dialog's font.
    int BaseX = 8;
    int BaseY = 16;
    int Result = 0;
    // Set by EndDialog and polled by the modal loop; the window itself still exists at that point.
    bool Ended = false;
    WORD DefId = IDOK;
    // The control that had the focus when the dialog was deactivated. It may have been destroyed
    // since, so RestoreFocus tests it before use.
    HWND SavedFocus = 0;
    // The controls in template order, the dialog's tab order. Group boxes are moved to the
    // bottom of the Z order so that the controls inside them show, which the Z order alone
    // (first created on top) would hide.
    std::vector<HWND> Order;
};

// The table is never freed, so it can still be used while static objects are destroyed at exit.
// References to its entries survive the insertion of other dialogs and end only when the entry is
// erased.
std::unordered_map<HWND, DialogState>& States()
{
    static auto* table = new std::unordered_map<HWND, DialogState>();
    return *table;
}

std::vector<HWND>& OpenDialogs()
{
    static auto* list = new std::vector<HWND>();
    return *list;
}

DialogHook& Hook()
{
    static auto* hook = new DialogHook();
    return *hook;
}

// Null for a window that has no entry, which includes a dialog still inside its CreateWindowEx
// call and one past WM_NCDESTROY.
DialogState* StateOf(HWND hwnd)
{
    auto it = States().find(hwnd);
    return it == States().end() ? nullptr : &it->second;
}

void RegisterDialogClass()
{
    WNDCLASS wc;
    if (GetClassInfo(0, kDialogClassName, &wc))
        return;
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kDialogClassName;
    RegisterClass(&wc);
}

// Average width (of the 52 letters, rounded) and height of a font, the dialog base units.
void BaseUnitsOf(HFONT font, int* x, int* y)
{
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size;
    // The width divided by 26 is twice the average letter width; adding 1 and halving then rounds
    // it. A width of 338 gives 13 and so 7, for an average of 6.5. The lower bound of 1 keeps
    // later conversions from collapsing to 0.
    GetTextExtentPoint(dc, kLetters, 52, &size);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    *x = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    *y = std::max(1, static_cast<int>(tm.tmHeight));
    SelectObject(dc, old);
    ReleaseDC(0, dc);
}

HFONT MakeTemplateFont(const DialogTemplate& dlg)
{
    // Without a point size the template asks for no font, and 0 makes BaseUnitsOf measure the
    // system font.
    if (dlg.PointSize <= 0)
        return 0;
    HDC dc = GetDC(0);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    // A negative height asks for a character height rather than a cell height, and 36 is half of
    // 72, for rounding. 8 points at 96 dpi give -(768 + 36) / 72 = -11.
    int height = -(dlg.PointSize * dpi + 36) / 72;
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, dlg.Face.c_str());
}

// The dialog's child that holds a window (the control a combo box's edit belongs to).
HWND ControlOf(HWND dialog, HWND hwnd)
{
    // Climbs from the window towards the dialog and stops at the dialog's direct child. The result
    // is 0 for the dialog itself and for a window outside it.
    while (hwnd && hwnd != dialog) {
        HWND parent = GetParent(hwnd);
        if (parent == dialog && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            return hwnd;
        // For a popup, GetParent names the owner, so a popup owned by the dialog must not pass for
        // one of its controls.
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            return 0;
        hwnd = parent;
    }
    return 0;
}

bool Usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// The dialog's controls in dialog order: the template's, then any created later.
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> list;
    if (DialogState* s = StateOf(dialog)) {
        for (HWND w : s->Order) {
            // Order keeps the handles of destroyed controls, so each entry is checked before it is
            // handed out.
            if (IsWindow(w) && GetParent(w) == dialog)
                list.push_back(w);
        }
    }
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (std::find(list.begin(), list.end(), w) == list.end())
            list.push_back(w);
    }
    return list;
}

// With a message the control can answer for that very key; without one it only tells its general
// kind.
LRESULT CodeOf(HWND hwnd, MSG* msg = nullptr)
{
    return SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Gives a control the focus as the dialog manager does: an edit gets all its text selected.
void DialogSetFocus(HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    // Start 0 and end 0xFFFF, packed in one lParam, select the whole text.
    if (CodeOf(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

bool IsPushButton(HWND hwnd)
{
    // A longer class name is cut to fit the buffer, which cannot make it equal to "Button".
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    if (lstrcmpi(name, "Button") != 0)
        return false;
    DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsGroupBox(HWND hwnd)
{
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    return lstrcmpi(name, "Button") == 0 &&
           (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The default push button is the focused push button, else the one of the default id.
void UpdateDefaultButton(HWND dialog, HWND focus)
{
    DialogState* s = StateOf(dialog);
    if (!s)
        return;
    HWND control = ControlOf(dialog, focus);
    // With OK as the default id, moving the focus to Cancel makes Cancel the default button and OK
    // a plain one; moving on to an edit gives the role back to OK.
    HWND wanted = control && IsPushButton(control) ? control : GetDlgItem(dialog, s->DefId);
    for (HWND w : Controls(dialog)) {
        if (!IsPushButton(w))
            continue;
        DWORD type = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & BS_TYPEMASK;
        DWORD desired = w == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only buttons whose type really changes get the message, which also redraws them.
        if (type != desired)
            SendMessage(w, BM_SETSTYLE, static_cast<WPARAM>(desired), TRUE);
    }
}

void RestoreFocus(HWND dialog, DialogState& s)
{
    // A focus already inside the dialog is left alone, so this can run on both activation and
    // WM_SETFOCUS without undoing a choice.
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        return;
    HWND target = s.SavedFocus && IsWindow(s.SavedFocus) && IsChild(dialog, s.SavedFocus)
                      ? s.SavedFocus
                      : GetNextDlgTabItem(dialog, 0, FALSE);
    if (target)
        DialogSetFocus(target);
}

void EraseBackground(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // The dialog's procedure may supply a brush here. DialogDefault answers 0, which leads to the
    // button face colour below.
    auto brush = static_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
    if (brush) {
        FillRect(dc, &client, brush);
        return;
    }
    FillColor(dc, client, GetSysColor(COLOR_BTNFACE));
}

void CloseByCancel(HWND hwnd)
{
    // Closing counts as pressing Cancel, so a disabled Cancel button blocks it. A dialog without
    // such a button still gets the command, with 0 as the control.
    HWND cancel = GetDlgItem(hwnd, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

void Forget(HWND hwnd)
{
    // Runs at WM_DESTROY and again at WM_NCDESTROY; the second call finds nothing to remove.
    auto& open = OpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), hwnd), open.end());
}

LRESULT DialogDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is null for the messages sent while the window is being created, hence the tests below.
    DialogState* s = StateOf(hwnd);
    switch (message) {
    // Reached when the procedure returned 0, and tells MakeDialog to leave the focus where it is.
    case WM_INITDIALOG: return FALSE;
    case WM_ERASEBKGND: EraseBackground(hwnd, static_cast<HDC>(wParam)); return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);  // erases with the dialog's colour
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLOR: return 0;
    case WM_SETFONT:
        if (s)
            s->Font = static_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return s ? s->Font : 0;
    // The high word marks the answer as valid, so that EnterKey can tell a default id from a plain
    // 0.
    case DM_GETDEFID: return s ? MAKELONG(s->DefId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (s) {
            s->DefId = wParam;
            UpdateDefaultButton(hwnd, GetFocus());
        }
        return TRUE;
    case kDialogFocusMoved: UpdateDefaultButton(hwnd, static_cast<HWND>(wParam)); return 0;
    case WM_CLOSE: CloseByCancel(hwnd); return 0;
    case WM_ACTIVATE:
        if (s) {
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd, focus))
                    s->SavedFocus = focus;
            } else {
                RestoreFocus(hwnd, *s);
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (s)
            RestoreFocus(hwnd, *s);
        return 0;
    case WM_NEXTDLGCTL:
        // A nonzero low word of lParam means that wParam is the control itself; otherwise wParam
        // is a direction, where nonzero goes backwards.
        if (LOWORD(lParam))
            DialogSetFocus(static_cast<HWND>(wParam));
        else
            DialogSetFocus(GetNextDlgTabItem(hwnd, ControlOf(hwnd, GetFocus()), wParam != 0));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used internally by the system and must be
        // masked off before comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return 0;  // a dialog has no menu for Alt to open
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_COMMAND: return 0;
    // Only the list of open dialogs is updated here. The state stays until WM_NCDESTROY, because
    // DefDlgProc needs it to reach the dialog's procedure for the messages in between.
    case WM_DESTROY: Forget(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        Forget(hwnd);
        if (s && s->OwnFont && s->Font)
            DeleteObject(s->Font);
        // From here on s points to nothing, and the modal loop's end condition sees the missing
        // entry as an ended dialog.
        States().erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Keys ----
void PressButton(HWND dialog, int id)
{
    // An id without a control still sends the command, with 0 as the button; only a disabled
    // button stops it.
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void EnterKey(HWND dialog, HWND focus, LRESULT code)
{
    // A focused push button wins, then the dialog's default id, and IDOK if the dialog names none.
    int id = IDOK;
    HWND control = ControlOf(dialog, focus);
    if (control && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        id = GetDlgCtrlID(control);
    else if (LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0); HIWORD(def) == DC_HASDEFID)
        id = LOWORD(def);
    PressButton(dialog, id);
}

// The control a letter chooses, searching from the one after the focused control.
HWND MnemonicControl(HWND dialog, HWND from, char letter)
{
    std::vector<HWND> list = Controls(dialog);
    if (list.empty())
        return 0;
    auto start = std::find(list.begin(), list.end(), from);
    // An unknown control starts the search at the front.
    std::size_t first = start == list.end() ? 0 : static_cast<std::size_t>(start - list.begin()) + 1;
    // Goes round the list once and ends with the starting control: from index 2 of 5 the order is
    // 3, 4, 0, 1, 2. Pressing a letter shared by several controls therefore steps through them.
    for (std::size_t k = 0; k < list.size(); ++k) {
        HWND w = list[(first + k) % list.size()];
        if (!Usable(w))
            continue;
        LRESULT code = CodeOf(w);
        // Only labels and buttons have mnemonics; an ampersand in the text of an edit means
        // nothing.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON)))
            continue;
        // The extra character makes room for the NUL, and the resize after it cuts the string to
        // what was really copied.
        std::string text(static_cast<std::size_t>(GetWindowTextLength(w)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowText(w, text.data(), static_cast<int>(text.size()))));
        if (MnemonicOf(text) == letter)
            return w;
    }
    return 0;
}

bool Mnemonic(HWND dialog, HWND focus, char letter)
{
    HWND w = MnemonicControl(dialog, ControlOf(dialog, focus), UpperAnsi(letter));
    if (!w)
        return false;
    LRESULT code = CodeOf(w);
    if (code & DLGC_STATIC) {
        // A label hands the focus to the control after it.
        std::vector<HWND> list = Controls(dialog);
        auto at = std::find(list.begin(), list.end(), w);
        for (auto it = at == list.end() ? at : at + 1; it != list.end(); ++it) {
            if (Usable(*it) && !(CodeOf(*it) & DLGC_STATIC)) {
                DialogSetFocus(*it);
                break;
            }
        }
        // The key counts as taken even if no control after the label can have the focus.
        return true;
    }
    // Push buttons are clicked without moving the focus. Other buttons, such as check boxes,
    // receive it first.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        DialogSetFocus(w);
    SendMessage(w, BM_CLICK, 0, 0);
    return true;
}

bool ArrowKey(HWND dialog, HWND focus, WPARAM key)
{
    HWND control = ControlOf(dialog, focus);
    if (!control)
        return false;
    // Left and up go backwards, right and down forwards, within the control's group.
    HWND next = GetNextDlgGroupItem(dialog, control, key == VK_LEFT || key == VK_UP);
    // Getting the same control back means that the group has no other usable one.
    if (!next || next == control)
        return true;
    DialogSetFocus(next);
    if (CodeOf(next) & DLGC_RADIOBUTTON) {
        DWORD type = static_cast<DWORD>(GetWindowLong(next, GWL_STYLE)) & BS_TYPEMASK;
        // An automatic radio button checks itself when clicked. For any other kind the dialog only
        // gets the command, and its procedure has to set the checks.
        if (type == BS_AUTORADIOBUTTON)
            SendMessage(next, BM_CLICK, 0, 0);
        else
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(next)), MAKELPARAM(next, BN_CLICKED));
    }
    return true;
}

// True when the dialog manager took the key message (after the control saw a key-down).
bool DialogKey(HWND dialog, MSG& msg)
{
    HWND focus = msg.hwnd;
    LRESULT code = CodeOf(focus, &msg);
    // A control that claims this message gets it by the normal route, Enter and Escape included.
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.message) {
    case WM_KEYDOWN: {
        WPARAM key = msg.wParam;
        bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
        // Tab and the arrows are left to a control that asks for them. DLGC_WANTTAB and
        // DLGC_WANTARROWS have no bearing on Enter and Escape.
        bool managed = (key == VK_TAB && !(code & DLGC_WANTTAB)) || (arrow && !(code & DLGC_WANTARROWS)) ||
                       key == VK_RETURN || key == VK_ESCAPE;
        if (!managed)
            return false;
        DispatchMessage(&msg);  // the control sees the key first
        // The control's handler may have destroyed the dialog. It may also have moved the focus,
        // which is why the branches below ask GetFocus again instead of using the old value.
        if (!IsWindow(dialog))
            return true;
        if (key == VK_TAB)
            DialogSetFocus(GetNextDlgTabItem(dialog, ControlOf(dialog, GetFocus()), GetKeyState(VK_SHIFT) < 0));
        else if (arrow)
            ArrowKey(dialog, GetFocus(), key);
        else if (key == VK_RETURN)
            EnterKey(dialog, GetFocus(), CodeOf(GetFocus()));
        else
            CloseByCancel(dialog);
        return true;
    }
    case WM_SYSCHAR:
        // A letter pressed with Alt is used up here in any case, with a beep when no control has
        // it.
        if (!Mnemonic(dialog, focus, static_cast<char>(msg.wParam)))
            MessageBeep(0);
        return true;
    case WM_CHAR:
        // The dialog acts on the key-down of Tab, Enter and Escape (27), so their characters are
        // swallowed unless the control takes characters.
        if (msg.wParam == '\t' || msg.wParam == '\r' || msg.wParam == 27)
            return !(code & DLGC_WANTCHARS);
        // Without Alt a letter works as a mnemonic only while the focused control takes no
        // characters, so typing in an edit is left alone. Space is excluded and goes to the
        // control.
        if (!(code & DLGC_WANTCHARS) && msg.wParam > ' ')
            return Mnemonic(dialog, focus, static_cast<char>(msg.wParam));
        return false;
    default: return false;
    }
}

HWND MakeDialog(HINSTANCE instance, const DialogTemplate& dlg, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    RegisterDialogClass();
    EnsureControlClass(nullptr);
    HFONT font = MakeTemplateFont(dlg);
    int bx, by;
    BaseUnitsOf(font, &bx, &by);
    // WS_VISIBLE is held back so that the dialog appears only after its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = (dlg.Style & ~WS_VISIBLE & ~WS_CHILD) | (dlg.Style & WS_CHILD ? WS_CHILD : 0);
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    DWORD exStyle = (dlg.Style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // Dialog units become pixels by the base units: with 8 and 16, a size of 200 by 100 units is
    // 400 by 200 pixels.
    RECT r{0, 0, dlg.Cx * bx / 4, dlg.Cy * by / 8};
    // The template gives the client size. The frame is added around it, which makes r.left and
    // r.top zero or negative; adding them to the position below keeps the client area where the
    // template puts it.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    POINT at{dlg.X * bx / 4 + r.left, dlg.Y * by / 8 + r.top};
    HWND top = owner ? TopLevelWindowOf(owner) : 0;
    // A position of 0, 0 asks for centring over the owner, or over the screen without one. For an
    // owner from 100 to 500 and a width of 200, x is 100 + (400 - 200) / 2 = 200.
    if (dlg.X == 0 && dlg.Y == 0) {
        RECT around{0, 0, 0, 0};
        if (top) {
            GetWindowRect(top, &around);
        } else {
            SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            around = RECT{0, 0, screen.cx, screen.cy};
        }
        at = POINT{around.left + (around.right - around.left - w) / 2, around.top + (around.bottom - around.top - h) / 2};
        // A dialog larger than its surroundings would otherwise start left of or above the screen.
        at.x = std::max<LONG>(at.x, 0);
        at.y = std::max<LONG>(at.y, 0);
    } else if (top && !(dlg.Style & DS_ABSALIGN)) {
        // The template's position is relative to the owner's client area unless DS_ABSALIGN asks
        // for screen coordinates.
        ClientToScreen(top, &at);
    }
    // The state does not exist yet, so the dialog's procedure sees none of the messages sent
    // during this call.
    HWND hwnd = CreateWindowEx(exStyle, kDialogClassName, dlg.Caption.c_str(), style, at.x, at.y, w, h, top, 0,
                               instance, nullptr);
    if (!hwnd) {
        // No state owns the font yet. Once the entry below exists, WM_NCDESTROY deletes it.
        if (font)
            DeleteObject(font);
        return 0;
    }
    DialogState& s = States()[hwnd];
    s.Proc = proc;
    s.Font = font;
    s.OwnFont = font != 0;
    s.BaseX = bx;
    s.BaseY = by;
    OpenDialogs().push_back(hwnd);
    // Sent only now so that the dialog's procedure is already in place to see it.
    if (font)
        SendMessage(hwnd, WM_SETFONT, font, FALSE);
    bool defaultFound = false;
    for (const DialogItem& item : dlg.Items) {
        DWORD style = item.Style;
        if (lstrcmpi(item.Class.c_str(), "ComboBox") == 0)
            style &= ~(WS_VSCROLL | WS_HSCROLL);  // the combo box's list has its own scroll bar
        HWND control = CreateWindowEx(0, item.Class.c_str(), item.Text.c_str(), style, item.X * bx / 4,
                                      item.Y * by / 8, item.Cx * bx / 4, item.Cy * by / 8, hwnd,
                                      static_cast<HMENU>(item.Id), instance, nullptr);
        if (!control) {
            // One control that cannot be created fails the whole dialog; destroying the window
            // also releases the state and the font.
            DestroyWindow(hwnd);
            return 0;
        }
        if (font)
            SendMessage(control, WM_SETFONT, font, FALSE);
        s.Order.push_back(control);
        // The first default button of the template decides. The class is checked too, because the
        // same style bits mean other things elsewhere: 1 is BS_DEFPUSHBUTTON on a button but
        // ES_CENTER on an edit.
        if (!defaultFound && IsPushButton(control) && (item.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            s.DefId = static_cast<WORD>(item.Id);
            defaultFound = true;
        }
    }
    for (HWND control : s.Order) {
        if (IsGroupBox(control))
            SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    HWND first = GetNextDlgTabItem(hwnd, 0, FALSE);
    LRESULT focusIt = SendMessage(hwnd, WM_INITDIALOG, first, param);
    // The procedure may destroy its own dialog during WM_INITDIALOG.
    if (!IsWindow(hwnd))
        return 0;
    // A result of 0 says that the procedure has placed the focus itself or wants it left alone.
    if (focusIt && first)
        DialogSetFocus(first);
    // A modal dialog is shown even when its template lacks WS_VISIBLE, as the user could not end
    // it otherwise.
    if (modal || (dlg.Style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    std::optional<DialogTemplate> dlg = LoadDialogTemplate(instance, templateName, nullptr);
    return dlg ? CreateDialogIndirectParam(instance, *dlg, owner, proc, param) : 0;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dlg, HWND owner, DLGPROC proc, LPARAM param)
{
    return MakeDialog(instance, dlg, owner, proc, param, false);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    std::optional<DialogTemplate> dlg = LoadDialogTemplate(instance, templateName, nullptr);
    return dlg ? DialogBoxIndirectParam(instance, *dlg, owner, proc, param) : -1;
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dlg, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND top = owner ? TopLevelWindowOf(owner) : 0;
    // Only an owner that was enabled is disabled and later enabled again. With nested dialogs, the
    // inner one must not revive a window that the outer one has disabled.
    bool disabled = top && IsWindowEnabled(top);
    if (disabled)
        EnableWindow(top, FALSE);
    HWND hwnd = MakeDialog(instance, dlg, top, proc, param, true);
    if (!hwnd) {
        if (disabled)
            EnableWindow(top, TRUE);
        return -1;
    }
    // The loop ends both after EndDialog and when the window was destroyed directly, which removes
    // the state.
    auto ended = [hwnd] {
        DialogState* s = StateOf(hwnd);
        return !s || s->Ended;
    };
    // While a hook is set, it names the button to press in each round, before the modal loop
    // starts. An id of 0 leaves the dialog to that loop.
    for (int round = 0; Hook() && !ended(); ++round) {
        if (round == 100) {
            EndDialog(hwnd, IDCANCEL);  // a hook that never gets the dialog to close
            break;
        }
        int id = Hook()(hwnd);
        if (id == 0 || !IsWindow(hwnd))
            break;
        PressButton(hwnd, id);
    }
    ModalLoopHooks hooks;
    // The window is tested first because messages can still come through after the dialog is gone.
    hooks.PreTranslate = [hwnd](MSG& msg) { return IsWindow(hwnd) && IsDialogMessage(hwnd, &msg); };
    if (top && !(dlg.Style & DS_NOIDLEMSG))
        hooks.Idle = [hwnd, top] {
            if (IsWindow(top))
                SendMessage(top, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(hwnd));
        };
    RunModalLoop(ended, hooks);
    // Read before DestroyWindow, which erases the state. A dialog that went away without EndDialog
    // counts as cancelled.
    DialogState* s = StateOf(hwnd);
    int result = s && s->Ended ? s->Result : IDCANCEL;
    // The owner is enabled before the dialog is destroyed, since a disabled window cannot take the
    // activation and it would pass to some other window.
    if (disabled && IsWindow(top))
        EnableWindow(top, TRUE);
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
    return result;
}

void EndDialog(HWND dialog, int result)
{
    DialogState* s = StateOf(dialog);
    if (!s)
        return;
    // This only records the result and the end. The window is destroyed by DialogBoxIndirectParam,
    // so a modeless dialog stays open and has to be closed with DestroyWindow.
    s->Result = result;
    s->Ended = true;
    WakeMessageWait();  // a modal loop waiting in Qt looks at its end condition again
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = StateOf(hwnd);
    if (s && s->Proc) {
        // A nonzero return is both the sign that the message was handled and its result. A
        // procedure that returns 0 therefore gets the default handling as well, and DialogDefault
        // looks the state up afresh in case the call destroyed the dialog.
        if (BOOL handled = s->Proc(hwnd, message, wParam, lParam))
            return handled;
    }
    return DialogDefault(hwnd, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    // FALSE leaves the message to the caller. After TRUE it has already been dispatched or used up
    // and must not be dispatched again.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && DialogKey(dialog, *msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND item = GetDlgItem(dialog, id))
        SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Without the control, the buffer still gets an empty string rather than keeping its old
        // content.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // Only the low 16 bits count: 0xFFFF is written as -1 when signed and as 65535 when not.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<short>(value)));
    else
        std::snprintf(text, sizeof text, "%u", value & 0xFFFF);
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Stays FALSE on every early return, which is how a caller tells a failure from a genuine 0.
    if (translated)
        *translated = FALSE;
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    // A minus sign in an unsigned field is not skipped, so "-5" fails the digit test below.
    bool negative = isSigned && *p == '-';
    if (negative)
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stopping at the first value above 65535 also keeps a long row of digits from
        // overflowing.
        if (value > 65535)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    if (negative)
        value = -value;
    // The signed range is narrower than the limit in the loop: "40000" gets this far and is
    // refused only here.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // The ids of the group have to be consecutive. A checkId outside the range clears them all.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> list = Controls(dialog);
    if (list.empty())
        return 0;
    auto n = static_cast<long>(list.size());
    auto it = std::find(list.begin(), list.end(), control);
    // For a control not in the list, the start is chosen so that the first step lands on the first
    // entry going forwards and on the last going backwards.
    long at = it == list.end() ? (previous ? 0 : -1) : static_cast<long>(it - list.begin());
    for (long k = 1; k <= n; ++k) {
        // The second modulo is needed because a negative remainder stays negative: going back from
        // 0 in a list of 5 gives -1, then 4.
        long i = ((at + (previous ? -k : k)) % n + n) % n;
        HWND w = list[static_cast<std::size_t>(i)];
        if ((GetWindowLong(w, GWL_STYLE) & WS_TABSTOP) && Usable(w))
            return w;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> list = Controls(dialog);
    auto it = std::find(list.begin(), list.end(), control);
    if (it == list.end())
        return 0;
    auto at = static_cast<std::size_t>(it - list.begin());
    // A group runs from the nearest control at or before this one with WS_GROUP up to the next one
    // that has it. With the style on indexes 2 and 5, the control at 3 belongs to 2 to 4, and
    // going forwards from 4 wraps to 2.
    std::size_t first = at;
    while (first > 0 && !(GetWindowLong(list[first], GWL_STYLE) & WS_GROUP))
        --first;
    std::size_t last = at + 1;
    while (last < list.size() && !(GetWindowLong(list[last], GWL_STYLE) & WS_GROUP))
        ++last;
    auto n = static_cast<long>(last - first);
    long pos = static_cast<long>(at - first);
    for (long k = 1; k < n; ++k) {
        long i = ((pos + (previous ? -k : k)) % n + n) % n;
        HWND w = list[first + static_cast<std::size_t>(i)];
        if (Usable(w))
            return w;
    }
    return control;
}

LONG GetDialogBaseUnits()
{
    int x, y;
    BaseUnitsOf(0, &x, &y);
    return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
}

void MapDialogRect(HWND dialog, RECT* rect)
{
    DialogState* s = StateOf(dialog);
    if (!s || !rect)
        return;
    // Multiplying before dividing keeps the precision: 10 units at a base of 7 are 70 / 4 = 17
    // pixels, not 10.
    rect->left = rect->left * s->BaseX / 4;
    rect->right = rect->right * s->BaseX / 4;
    rect->top = rect->top * s->BaseY / 8;
    rect->bottom = rect->bottom * s->BaseY / 8;
}

int OpenDialogCount() { return static_cast<int>(OpenDialogs().size()); }

HWND OpenDialog(int index)
{
    const auto& open = OpenDialogs();
    // An index out of range gives 0. The open dialogs are in the order of their creation.
    return index >= 0 && index < static_cast<int>(open.size()) ? open[static_cast<std::size_t>(index)] : 0;
}

// An empty hook switches the automatic answering off.
void SetDialogHook(DialogHook hook) { Hook() = std::move(hook); }
