// The "comdlg32" library: the 32-bit common dialogs take their 32-bit records, whose pointer
// fields are flat addresses, and run the stand-in's common dialogs on them.
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/win32/CommonDialogs32.h"
#include "winapi/win32/FlatAddresses.h"
#include "winapi/win32/Win32Exports.h"
#include "winapi/win32/Win32Types.h"

namespace {
// The record pointer arrives whole in slot 0 only if the caller's pointer mask marked that
// argument; CallProc32W cuts an unmarked one to 32 bits.
template <typename T>
T* Record(const Arg32* args)
{
    return reinterpret_cast<T*>(args[0]);
}

// Open and save share one routine, and the flag alone picks the dialog.
DWORD GetOpenFileNameA(const Arg32* args) { return RunOpenFileName32(Record<OPENFILENAME32>(args), false); }
DWORD GetSaveFileNameA(const Arg32* args) { return RunOpenFileName32(Record<OPENFILENAME32>(args), true); }
DWORD ChooseColorA(const Arg32* args) { return RunChooseColor32(Record<CHOOSECOLOR32>(args)); }
DWORD ChooseFontA(const Arg32* args) { return RunChooseFont32(Record<CHOOSEFONT32>(args)); }

DWORD PrintDlgA(const Arg32* args)
{
    auto* r = Record<PRINTDLG32>(args);
    if (!r)
        return FALSE;
    PRINTDLG pd;
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = static_cast<HWND>(LOWORD(r->hwndOwner));
    pd.Flags = r->Flags;
    pd.nFromPage = r->nFromPage;
    pd.nToPage = r->nToPage;
    pd.nMinPage = r->nMinPage;
    pd.nMaxPage = r->nMaxPage;
    pd.nCopies = r->nCopies;
    pd.hDevMode = static_cast<HGLOBAL>(r->hDevMode);
    pd.hDevNames = static_cast<HGLOBAL>(r->hDevNames);
    BOOL ok = PrintDlg(&pd);
    // These are copied back whatever PrintDlg returned, so after a cancel the record takes the
    // values pd then holds.
    r->Flags = pd.Flags;
    r->nCopies = pd.nCopies;
    r->hDevMode = pd.hDevMode;
    r->hDevNames = pd.hDevNames;
    r->hDC = pd.hDC;
    return ok;
}

// The A suffix keeps this wrapper from hiding the global CommDlgExtendedError it calls; the table
// exports it under the plain name.
DWORD CommDlgExtendedErrorA(const Arg32*) { return CommDlgExtendedError(); }
}

const std::vector<Win32Export>& Comdlg32Exports()
{
    // The number is the least argument count CallProc32W accepts, and an entry's position becomes
    // part of its address.
    static const std::vector<Win32Export> exports = {
        {"ChooseColorA", ChooseColorA, 1},
        {"GetSaveFileNameA", GetSaveFileNameA, 1},
        {"GetOpenFileNameA", GetOpenFileNameA, 1},
        {"ChooseFontA", ChooseFontA, 1},
        {"PrintDlgA", PrintDlgA, 1},
        {"CommDlgExtendedError", CommDlgExtendedErrorA, 0},
    };
    return exports;
}
