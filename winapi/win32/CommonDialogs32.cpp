/*
 * Runs the common dialogs for callers that hold 32-bit records. Each Run function refuses a null
 * record, builds the host record from the 32-bit one, calls the dialog and copies results back
 * into the caller's record. Pointer fields are tokens that PointerOfFlatAddress turns into real
 * pointers, so text and colour buffers are used in place, while a LOGFONT goes through a local
 * copy because its layout differs.
 */
#include "winapi/win32/CommonDialogs32.h"

#include "winapi/win32/FlatAddresses.h"

#include <cstring>

namespace {
// A token of 0 or an unknown one gives null, so an unset field reaches the dialog as a null
// pointer.
template <typename T>
T* At(DWORD address)
{
    return static_cast<T*>(PointerOfFlatAddress(address));
}
}

// The size is the host record's own, not the caller's 76 bytes, and only the low word of the owner
// is kept, since a 32-bit handle is a widened 16-bit one.
OPENFILENAME OpenFileNameFrom32(const OPENFILENAME32& r)
{
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = static_cast<HWND>(LOWORD(r.hwndOwner));
    ofn.lpstrFilter = At<const char>(r.lpstrFilter);
    ofn.lpstrCustomFilter = At<char>(r.lpstrCustomFilter);
    ofn.nMaxCustFilter = r.nMaxCustFilter;
    ofn.nFilterIndex = r.nFilterIndex;
    ofn.lpstrFile = At<char>(r.lpstrFile);
    ofn.nMaxFile = r.nMaxFile;
    ofn.lpstrFileTitle = At<char>(r.lpstrFileTitle);
    ofn.nMaxFileTitle = r.nMaxFileTitle;
    ofn.lpstrInitialDir = At<const char>(r.lpstrInitialDir);
    ofn.lpstrTitle = At<const char>(r.lpstrTitle);
    ofn.Flags = r.Flags;
    ofn.nFileOffset = r.nFileOffset;
    ofn.nFileExtension = r.nFileExtension;
    ofn.lpstrDefExt = At<const char>(r.lpstrDefExt);
    return ofn;
}

// The file name and title need no copying, since ofn pointed at the caller's own buffers.
void OpenFileNameBack32(const OPENFILENAME& ofn, OPENFILENAME32& r)
{
    r.Flags = ofn.Flags;
    r.nFileOffset = ofn.nFileOffset;
    r.nFileExtension = ofn.nFileExtension;
}

void LogFontTo32(const LOGFONT& from, LOGFONT32& to)
{
    to.lfHeight = from.lfHeight;
    to.lfWidth = from.lfWidth;
    to.lfEscapement = from.lfEscapement;
    to.lfOrientation = from.lfOrientation;
    to.lfWeight = from.lfWeight;
    to.lfItalic = from.lfItalic;
    to.lfUnderline = from.lfUnderline;
    to.lfStrikeOut = from.lfStrikeOut;
    to.lfCharSet = from.lfCharSet;
    to.lfOutPrecision = from.lfOutPrecision;
    to.lfClipPrecision = from.lfClipPrecision;
    to.lfQuality = from.lfQuality;
    to.lfPitchAndFamily = from.lfPitchAndFamily;
    // The destination sets the length, and the forced last byte ends a name that fills the whole
    // array.
    std::memcpy(to.lfFaceName, from.lfFaceName, sizeof to.lfFaceName);
    to.lfFaceName[sizeof to.lfFaceName - 1] = '\0';
}

// The casts keep the low 16 bits instead of clamping: -13 stays -13, but 65546 becomes 10.
void LogFontFrom32(const LOGFONT32& from, LOGFONT& to)
{
    to.lfHeight = static_cast<std::int16_t>(from.lfHeight);
    to.lfWidth = static_cast<std::int16_t>(from.lfWidth);
    to.lfEscapement = static_cast<std::int16_t>(from.lfEscapement);
    to.lfOrientation = static_cast<std::int16_t>(from.lfOrientation);
    to.lfWeight = static_cast<std::int16_t>(from.lfWeight);
    to.lfItalic = from.lfItalic;
    to.lfUnderline = from.lfUnderline;
    to.lfStrikeOut = from.lfStrikeOut;
    to.lfCharSet = from.lfCharSet;
    to.lfOutPrecision = from.lfOutPrecision;
    to.lfClipPrecision = from.lfClipPrecision;
    to.lfQuality = from.lfQuality;
    to.lfPitchAndFamily = from.lfPitchAndFamily;
    std::memcpy(to.lfFaceName, from.lfFaceName, sizeof to.lfFaceName);
    to.lfFaceName[sizeof to.lfFaceName - 1] = '\0';
}

BOOL RunOpenFileName32(OPENFILENAME32* r, bool save)
{
    if (!r)
        return FALSE;
    OPENFILENAME ofn = OpenFileNameFrom32(*r);
    BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // Done after a cancel too, so the record then takes whatever ofn holds.
    OpenFileNameBack32(ofn, *r);
    return ok;
}


BOOL RunChooseColor32(CHOOSECOLOR32* r)
{
    if (!r)
        return FALSE;
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = static_cast<HWND>(LOWORD(r->hwndOwner));
    cc.rgbResult = r->rgbResult;
    cc.lpCustColors = static_cast<COLORREF*>(PointerOfFlatAddress(r->lpCustColors));
    cc.Flags = r->Flags;
    BOOL ok = ChooseColor(&cc);
    r->rgbResult = cc.rgbResult;
    return ok;
}

BOOL RunChooseFont32(CHOOSEFONT32* r)
{
    if (!r)
        return FALSE;
    auto* font32 = static_cast<LOGFONT32*>(PointerOfFlatAddress(r->lpLogFont));
    LOGFONT font;
    if (font32)
        LogFontFrom32(*font32, font);
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = static_cast<HWND>(LOWORD(r->hwndOwner));
    // Without a font record the dialog gets null, never the unfilled local font.
    cf.lpLogFont = font32 ? &font : nullptr;
    cf.iPointSize = r->iPointSize;
    cf.Flags = r->Flags;
    cf.rgbColors = r->rgbColors;
    cf.lpszStyle = static_cast<char*>(PointerOfFlatAddress(r->lpszStyle));
    cf.nFontType = r->nFontType;
    cf.nSizeMin = r->nSizeMin;
    cf.nSizeMax = r->nSizeMax;
    BOOL ok = ChooseFont(&cf);
    // Only an accepted dialog changes the caller's font; the fields below are written back either
    // way.
    if (ok && font32)
        LogFontTo32(font, *font32);
    r->iPointSize = cf.iPointSize;
    r->Flags = cf.Flags;
    r->rgbColors = cf.rgbColors;
    r->nFontType = static_cast<WORD>(cf.nFontType);
    return ok;
}
