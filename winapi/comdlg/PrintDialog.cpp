// PrintDlg: PD_RETURNDEFAULT answers with the default printer's names (DEVNAMES) and no
// dialog; otherwise a small dialog shows the printer and asks for the number of copies.
// Without a printer both fail with PDERR_NODEFAULTPRN. The printer DC comes with printing.
#include "winapi/comdlg/CommonDialogSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/MessageBox.h"

#include <QPrinterInfo>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr int kPrinterName = 1088;
constexpr int kCopiesEdit = 1154;

struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

std::string DefaultPrinter()
{
    EnsureQtApplication();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? std::string() : QStringToAnsi(info.printerName());
}

HGLOBAL MakeDevNames(const std::string& device)
{
    const std::string driver = "winspool";
    const std::string output = "";
    std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes)
        return 0;
    DEVNAMES names;
    names.wDriverOffset = sizeof(DEVNAMES);
    names.wDeviceOffset = static_cast<WORD>(names.wDriverOffset + driver.size() + 1);
    names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + device.size() + 1);
    names.wDefault = 1;
    std::memcpy(bytes, &names, sizeof names);
    std::memcpy(bytes + names.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(bytes + names.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(bytes + names.wOutputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The structure of the print dialog that is open (one at a time: it is modal).
PRINTDLG*& Current()
{
    static PRINTDLG* current = nullptr;
    return current;
}

BOOL PrintDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* pd = reinterpret_cast<PRINTDLG*>(lParam);
        SetDlgItemText(dlg, kPrinterName, ("Printer: " + DefaultPrinter()).c_str());
        SetDlgItemInt(dlg, kCopiesEdit, std::max<WORD>(pd->nCopies, 1), FALSE);
        Current() = pd;
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        if (wParam == IDOK) {
            BOOL ok = FALSE;
            UINT copies = GetDlgItemInt(dlg, kCopiesEdit, &ok, FALSE);
            if (!ok || copies == 0) {
                MessageBox(dlg, "Enter a number of copies.", "Print", MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            if (PRINTDLG* pd = Current())
                pd->nCopies = static_cast<WORD>(copies);
        }
        EndDialog(dlg, static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}
}

BOOL PrintDlg(PRINTDLG* pd)
{
    SetCommonDialogError(0);
    if (!pd) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    std::string device = DefaultPrinter();
    if (device.empty()) {
        SetCommonDialogError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        DialogTemplate dlg = CommonTemplate("Print", 180, 60);
        AddItem(dlg, kPrinterName, "Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, 6, 168, 9);
        AddItem(dlg, 1089, "Static", "&Copies:", SS_LEFT, 6, 22, 30, 9);
        AddItem(dlg, kCopiesEdit, "Edit", "", WS_BORDER | WS_TABSTOP, 40, 20, 24, 12);
        AddItem(dlg, IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 40, 48, 14);
        AddItem(dlg, IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 126, 40, 48, 14);
        if (DialogBoxIndirectParam(0, dlg, pd->hwndOwner, PrintDialogProc, reinterpret_cast<LPARAM>(pd)) != IDOK)
            return FALSE;
    }
    if (!pd->hDevNames)
        pd->hDevNames = MakeDevNames(device);
    return TRUE;
}
