// The 32-bit records of the common dialogs, in their 32-bit layouts (pointer fields are flat
// addresses, FlatAddresses.h), and their conversion to and from the stand-in's records.
#pragma once

#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/win32/Win32Types.h"

#include <cstdint>

#pragma pack(push, 1)
struct OPENFILENAME32 {
    DWORD lStructSize;
    DWORD hwndOwner;
    DWORD hInstance;
    DWORD lpstrFilter;        // 12
    DWORD lpstrCustomFilter;  // 16
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    DWORD lpstrFile;  // 28
    DWORD nMaxFile;
    DWORD lpstrFileTitle;  // 36
    DWORD nMaxFileTitle;
    DWORD lpstrInitialDir;  // 44
    DWORD lpstrTitle;       // 48
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    DWORD lpstrDefExt;  // 60
    DWORD lCustData;
    DWORD lpfnHook;
    DWORD lpTemplateName;
};
static_assert(sizeof(OPENFILENAME32) == 76);

struct CHOOSECOLOR32 {
    DWORD lStructSize;
    DWORD hwndOwner;
    DWORD hInstance;
    DWORD rgbResult;
    DWORD lpCustColors;  // 16
    DWORD Flags;
    DWORD lCustData;
    DWORD lpfnHook;
    DWORD lpTemplateName;
};
static_assert(sizeof(CHOOSECOLOR32) == 36);

struct CHOOSEFONT32 {
    DWORD lStructSize;
    DWORD hwndOwner;
    DWORD hDC;
    DWORD lpLogFont;  // 12
    std::int32_t iPointSize;
    DWORD Flags;
    DWORD rgbColors;
    DWORD lCustData;
    DWORD lpfnHook;
    DWORD lpTemplateName;
    DWORD hInstance;
    DWORD lpszStyle;  // 44
    WORD nFontType;
    WORD Alignment;
    std::int32_t nSizeMin;
    std::int32_t nSizeMax;
};
static_assert(sizeof(CHOOSEFONT32) == 60);

struct PRINTDLG32 {
    DWORD lStructSize;
    DWORD hwndOwner;
    DWORD hDevMode;
    DWORD hDevNames;
    DWORD hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    DWORD hInstance;
    DWORD lCustData;
    DWORD lpfnPrintHook;
    DWORD lpfnSetupHook;
    DWORD lpPrintTemplateName;
    DWORD lpSetupTemplateName;
    DWORD hPrintTemplate;
    DWORD hSetupTemplate;
};
static_assert(sizeof(PRINTDLG32) == 66);
#pragma pack(pop)

// The stand-in's record for a 32-bit one, its pointers resolved, and the results written back.
OPENFILENAME OpenFileNameFrom32(const OPENFILENAME32& r);
void OpenFileNameBack32(const OPENFILENAME& ofn, OPENFILENAME32& r);

// LOGFONT between the 16-bit and the 32-bit layouts: the five numbers widened with their
// sign (cut back to 16 bits), the eight bytes and the face name copied.
void LogFontTo32(const LOGFONT& from, LOGFONT32& to);
void LogFontFrom32(const LOGFONT32& from, LOGFONT& to);

// The stand-in's dialogs run on 32-bit records; the results are written back into them (and,
// through the flat addresses, into the buffers they point to). FALSE for a null record.
BOOL RunOpenFileName32(OPENFILENAME32* r, bool save);
BOOL RunChooseColor32(CHOOSECOLOR32* r);
BOOL RunChooseFont32(CHOOSEFONT32* r);
