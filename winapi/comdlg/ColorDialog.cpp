// The colour dialog: the 16 custom colours as swatches, red, green and blue as numbers, a
// sample, and "Add to Custom Colors", which writes the colour into the chosen swatch at once:
// as in Win16 the custom colours change even when the dialog is then cancelled.
#include "winapi/comdlg/CommonDialogSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/base/Rect.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {
// Lies outside the swatch ids 720..735, so Draw can tell the sample from a swatch.
constexpr int kColorSample = 709;

// The state of one open dialog. It lives on ChooseColor's stack while the modal dialog runs.
struct ColorDialogState {
    CHOOSECOLOR* Cc = nullptr;
    COLORREF Current = 0;
    // Index of the chosen swatch, kept within 0..15 because it also indexes lpCustColors.
    int Slot = 0;
    // Set while ShowCurrent fills the number fields, so that ReadNumbers ignores the changes this
    // causes.
    bool Updating = false;
};

// Finds a dialog's state by its window and does not own it. The table is never deleted, so it
// stays usable during program exit.
std::unordered_map<HWND, ColorDialogState*>& States()
{
    static auto* table = new std::unordered_map<HWND, ColorDialogState*>();
    return *table;
}

BYTE R(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
BYTE G(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
BYTE B(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

void ShowCurrent(HWND dlg, ColorDialogState& s)
{
    // The fields are filled one by one. If a change were read back midway, going from black to
    // 0x00FF00 would read the old green 0 after red was set, and lose the new colour.
    s.Updating = true;
    SetDlgItemInt(dlg, kRedEdit, R(s.Current), FALSE);
    SetDlgItemInt(dlg, kGreenEdit, G(s.Current), FALSE);
    SetDlgItemInt(dlg, kBlueEdit, B(s.Current), FALSE);
    s.Updating = false;
    InvalidateRect(GetDlgItem(dlg, kColorSample), nullptr, TRUE);
}

void ReadNumbers(HWND dlg, ColorDialogState& s)
{
    if (s.Updating)
        return;
    auto part = [dlg](int id) {
        BOOL ok = FALSE;
        UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
        // Text that is no number counts as 0 and larger values are held at 255, so a part cannot
        // spill into its neighbour's byte.
        return static_cast<COLORREF>(ok ? std::min<UINT>(v, 255) : 0);
    };
    // Red goes in the lowest byte: 255, 128, 0 gives 0x0080FF.
    s.Current = part(kRedEdit) | (part(kGreenEdit) << 8) | (part(kBlueEdit) << 16);
    InvalidateRect(GetDlgItem(dlg, kColorSample), nullptr, TRUE);
}

// Without a caller's array every swatch shows white.
COLORREF Custom(const ColorDialogState& s, int i) { return s.Cc->lpCustColors ? s.Cc->lpCustColors[i] : 0xFFFFFF; }

void Draw(HWND, ColorDialogState& s, const DRAWITEMSTRUCT& item)
{
    int id = static_cast<int>(item.CtlID);
    COLORREF color = id == kColorSample ? s.Current : Custom(s, id - kCustomSwatchBase);
    FillColor(item.hDC, item.rcItem, color & 0xFFFFFF);
    FrameColor(item.hDC, item.rcItem, GetSysColor(COLOR_WINDOWFRAME));
    // For the sample this difference is 709 - 720 = -11, which is no slot, so only the chosen
    // swatch gets the inner frame.
    if (id - kCustomSwatchBase == s.Slot) {
        RECT r = item.rcItem;
        InflateRect(&r, -1, -1);
        FrameColor(item.hDC, r, GetSysColor(COLOR_WINDOW));
    }
}

void Command(HWND dlg, ColorDialogState& s, int id, WORD code)
{
    if (id == IDOK) {
        // The result is written on OK only; Cancel leaves the caller's rgbResult as it was.
        s.Cc->rgbResult = s.Current;
        EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    } else if (id >= kCustomSwatchBase && id < kCustomSwatchBase + 16 && code == BN_CLICKED) {
        // The old slot is kept so that both swatches are redrawn: one loses the inner frame, the
        // other gains it.
        int old = s.Slot;
        s.Slot = id - kCustomSwatchBase;
        s.Current = Custom(s, s.Slot) & 0xFFFFFF;
        InvalidateRect(GetDlgItem(dlg, kCustomSwatchBase + old), nullptr, TRUE);
        InvalidateRect(GetDlgItem(dlg, id), nullptr, TRUE);
        ShowCurrent(dlg, s);
    } else if (id == kAddCustomButton && code == BN_CLICKED) {
        if (s.Cc->lpCustColors)
            s.Cc->lpCustColors[s.Slot] = s.Current;
        InvalidateRect(GetDlgItem(dlg, kCustomSwatchBase + s.Slot), nullptr, TRUE);
        // Moves on to the next swatch, from 15 back to 0, so repeated adds fill the row instead of
        // overwriting one colour. Current stays as it is.
        s.Slot = (s.Slot + 1) % 16;
        InvalidateRect(GetDlgItem(dlg, kCustomSwatchBase + s.Slot), nullptr, TRUE);
    } else if ((id == kRedEdit || id == kGreenEdit || id == kBlueEdit) && code == EN_CHANGE) {
        ReadNumbers(dlg, s);
    }
}

BOOL ColorDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* s = reinterpret_cast<ColorDialogState*>(lParam);
        // Registers the state that ChooseColor passed as lParam. Messages that come before this
        // find no entry below and get the default handling.
        States()[dlg] = s;
        ShowCurrent(dlg, *s);
        return TRUE;
    }
    auto it = States().find(dlg);
    if (it == States().end())
        return FALSE;
    switch (message) {
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
            Draw(dlg, *it->second, *item);
        return TRUE;
    // Win16 packing: the control id is in wParam and the notification code in the high word of
    // lParam.
    case WM_COMMAND: Command(dlg, *it->second, static_cast<int>(wParam), HIWORD(lParam)); return TRUE;
    // Drops the entry with the window, so a later dialog that gets the same handle cannot reach a
    // dead state.
    case WM_NCDESTROY: States().erase(it); return FALSE;
    default: return FALSE;
    }
}

DialogTemplate ColorTemplate()
{
    DialogTemplate dlg = CommonTemplate("Color", 164, 130);
    AddItem(dlg, 700, "Static", "&Custom Colors:", SS_LEFT, 6, 4, 100, 9);
    // Two rows of eight: swatch 9 lands at x = 6 + 1 * 19 = 25, y = 15 + 1 * 15 = 30. Only the
    // first is a tab stop and opens the group.
    for (int i = 0; i < 16; ++i)
        AddItem(dlg, kCustomSwatchBase + i, "Button", "", BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
                6 + (i % 8) * 19, 15 + (i / 8) * 15, 16, 12);
    // Disabled because it only displays the colour and takes no clicks.
    AddItem(dlg, kColorSample, "Button", "", BS_OWNERDRAW | WS_DISABLED, 6, 50, 60, 40);
    AddItem(dlg, 701, "Static", "&Red:", SS_RIGHT, 74, 52, 30, 9);
    AddItem(dlg, kRedEdit, "Edit", "", WS_BORDER | WS_TABSTOP | WS_GROUP, 108, 50, 24, 12);
    AddItem(dlg, 702, "Static", "&Green:", SS_RIGHT, 74, 66, 30, 9);
    AddItem(dlg, kGreenEdit, "Edit", "", WS_BORDER | WS_TABSTOP, 108, 64, 24, 12);
    AddItem(dlg, 703, "Static", "&Blue:", SS_RIGHT, 74, 80, 30, 9);
    AddItem(dlg, kBlueEdit, "Edit", "", WS_BORDER | WS_TABSTOP, 108, 78, 24, 12);
    AddItem(dlg, kAddCustomButton, "Button", "&Add to Custom Colors", BS_PUSHBUTTON | WS_TABSTOP, 6, 96, 100, 14);
    AddItem(dlg, IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 6, 112, 48, 14);
    AddItem(dlg, IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 112, 48, 14);
    return dlg;
}
}

BOOL ChooseColor(CHOOSECOLOR* cc)
{
    // Clears an earlier error, so that FALSE with error 0 means Cancel.
    SetCommonDialogError(0);
    if (!cc) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    ColorDialogState state;
    state.Cc = cc;
    // Without CC_RGBINIT the dialog starts at black. The mask drops the byte above blue.
    state.Current = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0xFFFFFF) : 0;
    int result = DialogBoxIndirectParam(0, ColorTemplate(), cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(&state));
    // -1 means the dialog could not be made, which the error code sets apart from Cancel.
    if (result == -1)
        SetCommonDialogError(CDERR_INITIALIZATION);
    return result == IDOK;
}
