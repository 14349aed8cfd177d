// The font dialog: faces, styles and sizes as simple combo boxes, the effects with the
// text colour, and a sample. Sizes are limited to nSizeMin..nSizeMax with CF_LIMITSIZE,
// CF_FIXEDPITCHONLY lists fixed-pitch faces only, CF_FORCEFONTEXIST refuses a face that is
// not in the list. Without an hDC every face is listed (CF_PRINTERFONTS included).
#include "winapi/comdlg/CommonDialogSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/comdlg/FontFaceList.h"
#include "winapi/base/Text.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/controls/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Lets the user choose a font while a sample follows the choices, and writes the result into the
// caller's CHOOSEFONT. ChooseFont collects the faces first and shares them with Init and Accept
// through a state on its stack, which FontDialogProc finds by window handle until WM_NCDESTROY.
// The controls themselves hold the current choice: CurrentFont and CurrentColor read them afresh
// whenever the sample is drawn. Only Accept writes to the caller's structures, and only after the
// face and the size have passed their checks.
constexpr int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The position carries meaning: 1 is added for italic and 2 for bold, so 3 is both. Init,
// CurrentFont and Accept compute with these indexes, so the order must stay and the combo must not
// sort.
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
struct NamedColor {
    const char* Name;
    COLORREF Color;
};
// A COLORREF has red in its lowest byte, so 0x000080 is a dark red. The loops and range checks
// below use a literal 16, which has to change along with this table.
constexpr NamedColor kColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

// Faces is the list the face combo is filled from, kept so that Accept can tell a listed name from
// one merely typed. Cf belongs to the caller.
struct FontDialogState {
    CHOOSEFONT* Cf = nullptr;
    std::vector<std::string> Faces;
};

// The pointers are borrowed from ChooseFont's stack frame, so an entry must not outlast its
// dialog.
std::unordered_map<HWND, FontDialogState*>& States()
{
    static auto* table = new std::unordered_map<HWND, FontDialogState*>();
    return *table;
}

int ScreenDpi()
{
    HDC dc = GetDC(0);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    // The fallback also keeps Init from dividing by zero.
    return dpi > 0 ? dpi : 96;
}

std::string ItemText(HWND dlg, int id)
{
    // Holds 63 bytes and a NUL; longer text is cut.
    char text[64] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// Both limits are inclusive and count only with CF_LIMITSIZE.
bool SizeAllowed(const CHOOSEFONT& cf, int size)
{
    return !(cf.Flags & CF_LIMITSIZE) || (size >= cf.nSizeMin && size <= cf.nSizeMax);
}

// The font the dialog shows now; 0 when the size is not a number.
HFONT CurrentFont(HWND dlg)
{
    // atoi gives 0 for text that does not begin with a number, and the caller then gets no font. A
    // font that is returned belongs to the caller, who must delete it.
    int size = std::atoi(ItemText(dlg, kSizeCombo).c_str());
    if (size <= 0)
        return 0;
    auto style = static_cast<int>(SendDlgItemMessage(dlg, kStyleCombo, CB_GETCURSEL, 0, 0));
    LOGFONT lf;
    // Turns points, 72 to the inch, into pixels, with 36 added to round to the nearest: 10 points
    // at 96 dpi give 996 / 72 = 13. The minus sign asks for that character height instead of the
    // cell height.
    lf.lfHeight = static_cast<std::int16_t>(-(size * ScreenDpi() + 36) / 72);
    // Without a selection the index is -1, which fails these tests and gives the regular style.
    lf.lfWeight = static_cast<std::int16_t>(style >= 2 ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = style == 1 || style == 3;
    lf.lfUnderline = IsDlgButtonChecked(dlg, kUnderlineCheck) != 0;
    lf.lfStrikeOut = IsDlgButtonChecked(dlg, kStrikeOutCheck) != 0;
    std::string face = ItemText(dlg, kFaceCombo);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

COLORREF CurrentColor(HWND dlg)
{
    auto i = SendDlgItemMessage(dlg, kColorCombo, CB_GETCURSEL, 0, 0);
    return i >= 0 && i < 16 ? kColors[i].Color : 0;
}

void DrawSample(HWND dlg, const DRAWITEMSTRUCT& item)
{
    FillColor(item.hDC, item.rcItem, GetSysColor(COLOR_WINDOW));
    FrameColor(item.hDC, item.rcItem, GetSysColor(COLOR_BTNSHADOW));
    HFONT font = CurrentFont(dlg);
    // While the size is unusable the sample stays an empty frame.
    if (!font)
        return;
    HGDIOBJ old = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, CurrentColor(dlg));
    RECT r = item.rcItem;
    DrawText(item.hDC, "AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(item.hDC, old);
    DeleteObject(font);
}

void Init(HWND dlg, FontDialogState& s)
{
    CHOOSEFONT& cf = *s.Cf;
    for (const std::string& face : s.Faces)
        SendDlgItemMessage(dlg, kFaceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    for (const char* style : kStyles)
        SendDlgItemMessage(dlg, kStyleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    for (int size : kSizes) {
        // Sizes outside the limits are not offered, but the user can still type one, so Accept
        // checks again.
        if (SizeAllowed(cf, size)) {
            std::string text = std::to_string(size);
            SendDlgItemMessage(dlg, kSizeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    for (const NamedColor& c : kColors)
        SendDlgItemMessage(dlg, kColorCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.Name));
    int style = 0;
    int size = 10;
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        const LOGFONT& lf = *cf.lpLogFont;
        std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        // 0xFFFF is -1 in 16 bits and starts the search at the top. The combo sorts its entries,
        // so an index into Faces could not be used in its place. A face that is not found goes
        // into the edit as plain text.
        auto found = SendDlgItemMessage(dlg, kFaceCombo, CB_FINDSTRINGEXACT, 0xFFFF, reinterpret_cast<LPARAM>(face.c_str()));
        if (found >= 0)
            SendDlgItemMessage(dlg, kFaceCombo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        else
            SetDlgItemText(dlg, kFaceCombo, face.c_str());
        // Weights from semibold up count as bold, so a bold italic font gives 2 + 1 = 3, the index
        // of "Bold Italic".
        style = (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0);
        // The sign only tells character height from cell height, so it is dropped. The step below
        // reverses CurrentFont's rounding: 13 pixels at 96 dpi give (936 + 48) / 96 = 10 points. A
        // height of 0 keeps the default of 10.
        int height = std::abs(static_cast<int>(lf.lfHeight));
        if (height > 0)
            size = (height * 72 + ScreenDpi() / 2) / ScreenDpi();
        CheckDlgButton(dlg, kUnderlineCheck, lf.lfUnderline ? 1 : 0);
        CheckDlgButton(dlg, kStrikeOutCheck, lf.lfStrikeOut ? 1 : 0);
    } else if (!s.Faces.empty()) {
        SendDlgItemMessage(dlg, kFaceCombo, CB_SETCURSEL, 0, 0);
    }
    SendDlgItemMessage(dlg, kStyleCombo, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
    // Set as text and not by index, so a size missing from the list, such as 13, is shown too.
    SetDlgItemInt(dlg, kSizeCombo, static_cast<UINT>(size), FALSE);
    int color = 0;
    for (int i = 0; i < 16; ++i) {
        // The mask ignores the top byte, which is not part of the RGB value. A colour outside the
        // table leaves index 0, Black.
        if (kColors[i].Color == (cf.rgbColors & 0xFFFFFF))
            color = i;
    }
    SendDlgItemMessage(dlg, kColorCombo, CB_SETCURSEL, static_cast<WPARAM>(color), 0);
    if (!(cf.Flags & CF_EFFECTS)) {
        // The two bare numbers are the "Color" label and the "Effects" frame from FontTemplate;
        // left visible they would surround nothing.
        for (int id : {kStrikeOutCheck, kUnderlineCheck, kColorCombo, 1093, 1072})
            ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    }
}

// The dialog stays open, and the focus goes to the control whose value was turned down.
void Refuse(HWND dlg, int id, const std::string& text)
{
    MessageBox(dlg, text.c_str(), "Font", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, id));
}

void Accept(HWND dlg, FontDialogState& s)
{
    CHOOSEFONT& cf = *s.Cf;
    std::string face = ItemText(dlg, kFaceCombo);
    // The comparison ignores case, so "arial" matches a listed "Arial"; the spelling in the edit
    // is what gets stored.
    bool listed = std::any_of(s.Faces.begin(), s.Faces.end(), [&](const std::string& f) { return lstrcmpi(f.c_str(), face.c_str()) == 0; });
    if (face.empty() || ((cf.Flags & CF_FORCEFONTEXIST) && !listed)) {
        Refuse(dlg, kFaceCombo, "There is no font with that name.\nChoose a font from the list of fonts.");
        return;
    }
    BOOL number = FALSE;
    int size = static_cast<int>(GetDlgItemInt(dlg, kSizeCombo, &number, FALSE));
    // number is false when the text could not be read, which tells that case from a typed 0; both
    // are refused.
    if (!number || size <= 0) {
        Refuse(dlg, kSizeCombo, "Size must be a number.");
        return;
    }
    if (!SizeAllowed(cf, size)) {
        Refuse(dlg, kSizeCombo, "Size must be between " + std::to_string(cf.nSizeMin) + " and " +
                                    std::to_string(cf.nSizeMax) + " points.");
        return;
    }
    auto style = static_cast<int>(SendDlgItemMessage(dlg, kStyleCombo, CB_GETCURSEL, 0, 0));
    bool bold = style >= 2;
    bool italic = style == 1 || style == 3;
    if (cf.lpLogFont) {
        LOGFONT& lf = *cf.lpLogFont;
        // Resets the whole structure so that nothing of the caller's earlier font remains in
        // fields not set below.
        lf = LOGFONT{};
        // The same rounding as in CurrentFont, so the returned height is the one the sample
        // showed: 12 points at 96 dpi give -16.
        lf.lfHeight = static_cast<std::int16_t>(-(size * ScreenDpi() + 36) / 72);
        lf.lfWeight = static_cast<std::int16_t>(bold ? FW_BOLD : FW_NORMAL);
        lf.lfItalic = italic;
        lf.lfUnderline = (cf.Flags & CF_EFFECTS) && IsDlgButtonChecked(dlg, kUnderlineCheck);
        lf.lfStrikeOut = (cf.Flags & CF_EFFECTS) && IsDlgButtonChecked(dlg, kStrikeOutCheck);
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = (cf.Flags & CF_FIXEDPITCHONLY) ? (FIXED_PITCH | FF_MODERN) : DEFAULT_PITCH;
        std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    }
    // Counted in tenths of a point, so 12 points are stored as 120. This is set even when there is
    // no LOGFONT to fill.
    cf.iPointSize = size * 10;
    if (cf.Flags & CF_EFFECTS)
        cf.rgbColors = CurrentColor(dlg);
    cf.nFontType = (bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) | (italic ? ITALIC_FONTTYPE : 0) | SCREEN_FONTTYPE;
    // The clamp turns -1, no selection, into "Regular". The caller's buffer must hold the longest
    // name, "Bold Italic", which takes 12 bytes with its NUL.
    if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle)
        std::strcpy(cf.lpszStyle, kStyles[std::clamp(style, 0, 3)]);
    EndDialog(dlg, IDOK);
}

BOOL FontDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* s = reinterpret_cast<FontDialogState*>(lParam);
        // Stored before Init so that messages its control calls send back to the dialog already
        // find the state.
        States()[dlg] = s;
        Init(dlg, *s);
        return TRUE;
    }
    auto it = States().find(dlg);
    if (it == States().end())
        return FALSE;
    switch (message) {
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && static_cast<int>(item->CtlID) == kFontSample)
            DrawSample(dlg, *item);
        return TRUE;
    }
    // Commands other than OK and Cancel, such as a new face or a clicked check box, just mark the
    // sample for repainting. The new choice is read when WM_DRAWITEM arrives.
    case WM_COMMAND:
        if (wParam == IDOK)
            Accept(dlg, *it->second);
        else if (wParam == IDCANCEL)
            EndDialog(dlg, IDCANCEL);
        else
            InvalidateRect(GetDlgItem(dlg, kFontSample), nullptr, TRUE);
        return TRUE;
    case WM_NCDESTROY: States().erase(it); return FALSE;
    default: return FALSE;
    }
}

DialogTemplate FontTemplate()
{
    DialogTemplate dlg = CommonTemplate("Font", 264, 148);
    AddItem(dlg, 1088, "Static", "&Font:", SS_LEFT, 6, 4, 94, 9);
    // CBS_SIMPLE shows an edit above an open list, so a face or size can also be typed; this is
    // why Accept has to check both.
    AddItem(dlg, kFaceCombo, "ComboBox", "", CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 6, 14, 94, 76);
    AddItem(dlg, 1089, "Static", "Font St&yle:", SS_LEFT, 106, 4, 64, 9);
    AddItem(dlg, kStyleCombo, "ComboBox", "", CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 106, 14, 64, 76);
    AddItem(dlg, 1090, "Static", "&Size:", SS_LEFT, 176, 4, 30, 9);
    AddItem(dlg, kSizeCombo, "ComboBox", "", CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 176, 14, 32, 76);
    AddItem(dlg, IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 214, 14, 44, 14);
    AddItem(dlg, IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 214, 32, 44, 14);
    AddItem(dlg, 1072, "Button", "Effects", BS_GROUPBOX | WS_GROUP, 6, 94, 94, 50);
    AddItem(dlg, kStrikeOutCheck, "Button", "Stri&keout", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 104, 50, 10);
    AddItem(dlg, kUnderlineCheck, "Button", "&Underline", BS_AUTOCHECKBOX, 12, 116, 50, 10);
    AddItem(dlg, 1093, "Static", "&Color:", SS_LEFT, 12, 130, 26, 9);
    AddItem(dlg, kColorCombo, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, 128, 56, 80);
    AddItem(dlg, 1073, "Button", "Sample", BS_GROUPBOX | WS_GROUP, 106, 94, 152, 50);
    // Owner-drawn so that WM_DRAWITEM reaches DrawSample, and disabled so that it takes neither
    // focus nor clicks.
    AddItem(dlg, kFontSample, "Button", "", BS_OWNERDRAW | WS_DISABLED, 112, 106, 140, 32);
    return dlg;
}
}

BOOL ChooseFont(CHOOSEFONT* cf)
{
    SetCommonDialogError(0);
    if (!cf) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    FontDialogState state;
    state.Cf = cf;
    state.Faces = InstalledFaces(cf->Flags & CF_FIXEDPITCHONLY);
    // Tested before the dialog opens, since there would be nothing to choose from.
    if (state.Faces.empty()) {
        SetCommonDialogError(CFERR_NOFONTS);
        return FALSE;
    }
    int result = DialogBoxIndirectParam(cf->hInstance, FontTemplate(), cf->hwndOwner, FontDialogProc,
                                        reinterpret_cast<LPARAM>(&state));
    if (result == -1)
        SetCommonDialogError(CDERR_INITIALIZATION);
    // A cancel also returns FALSE but leaves the error at 0, which sets it apart from a dialog
    // that could not be created.
    return result == IDOK;
}
