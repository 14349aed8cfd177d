// The common dialogs of the stand-in behind their Win16 structures: open and save, colour,
// font and print. Each is a dialog of the stand-in's own (made from a template in memory,
// run by DialogBox in the stand-in's modal loop), so posted messages, timers and DDE go on
// while it is open and the test dialog hook (Dialog.h) can work it.
//
// File names are bytes from end to end: the lists show the entries' readdir bytes (drawn as
// cp1252), and the chosen name goes back into lpstrFile exactly as the folder holds it, with
// nFileOffset and nFileExtension counted on those bytes and kept inside the name.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/gdi/Font.h"

struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    LPCSTR lpstrFilter = nullptr;       // pairs "description\0pattern\0", ended by another \0
    LPSTR lpstrCustomFilter = nullptr;  // one such pair, in and out
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    LPSTR lpstrFile = nullptr;  // in: the proposed name; out: the chosen path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

struct CHOOSECOLOR {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HWND hInstance = 0;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // 16 colours, in and out (also when cancelled)
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
constexpr DWORD CC_SHOWHELP = 0x0008;

struct CHOOSEFONT {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HDC hDC = 0;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0;  // tenths of a point, out
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance = 0;
    LPSTR lpszStyle = nullptr;
    UINT nFontType = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;

constexpr UINT BOLD_FONTTYPE = 0x0100;
constexpr UINT ITALIC_FONTTYPE = 0x0200;
constexpr UINT REGULAR_FONTTYPE = 0x0400;
constexpr UINT SCREEN_FONTTYPE = 0x2000;

struct PRINTDLG {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HGLOBAL hDevMode = 0;
    HGLOBAL hDevNames = 0;
    HDC hDC = 0;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance = 0;
    LPARAM lCustData = 0;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_PRINTSETUP = 0x00000040;

// Extended errors (CommDlgExtendedError).
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when the user confirmed; FALSE for Cancel or a failure (CommDlgExtendedError tells
// which: 0 for Cancel).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
BOOL ChooseColor(CHOOSECOLOR* cc);
BOOL ChooseFont(CHOOSEFONT* cf);
// PD_RETURNDEFAULT answers without a dialog; PD_RETURNDC returns a printer DC in hDC
// (winapi/print/Printing.h). The target is the CUPS default printer or a PDF file.
BOOL PrintDlg(PRINTDLG* pd);
DWORD CommDlgExtendedError();

// The ids of the stand-in's dialogs, for tests and for the programs that work them.
constexpr int kFileNameEdit = 1152;
constexpr int kFileList = 1120;
constexpr int kFolderList = 1121;
constexpr int kFolderText = 1088;
constexpr int kFilterCombo = 1136;
constexpr int kReadOnlyCheck = 1040;
constexpr int kPrintToFileCheck = 1041;
constexpr int kPrintFileEdit = 1153;
constexpr int kPrintCopiesEdit = 1154;
constexpr int kPrintSelectionCheck = 1056;
constexpr int kFaceCombo = 1136;
constexpr int kStyleCombo = 1137;
constexpr int kSizeCombo = 1138;
constexpr int kColorCombo = 1139;
constexpr int kStrikeOutCheck = 1040;
constexpr int kUnderlineCheck = 1041;
constexpr int kFontSample = 1092;
constexpr int kRedEdit = 706;
constexpr int kGreenEdit = 707;
constexpr int kBlueEdit = 708;
constexpr int kAddCustomButton = 712;
constexpr int kCustomSwatchBase = 720;  // 16 swatches 720..735
