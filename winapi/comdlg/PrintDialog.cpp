// PrintDlg: a small dialog shows the printer (the CUPS default printer), offers printing to
// a PDF file instead (the only choice when no printer is configured), the selection and the
// number of copies. PD_RETURNDEFAULT answers without a dialog with the default printer, or
// the PDF file when there is none. The choice is kept in hDevNames (device = the printer,
// empty for a file; output = the PDF file) and offered again next time. PD_RETURNDC returns
// a printer DC on the choice.
#include "winapi/comdlg/CommonDialogSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/print/Printing.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// PrintDlg starts from the default printer and the current PDF name, lets ReadKeptChoice adjust
// them from hDevNames, and runs the dialog on a PrintChoice on its own stack. PrintDialogProc gets
// that record with WM_INITDIALOG, reaches it again through Current at WM_COMMAND, and on OK writes
// the answers into it and into the caller's PRINTDLG. PrintDlg then packs the result into a new
// hDevNames block and makes the DC if asked. An empty Printer stands for the PDF file throughout.
constexpr int kPrinterName = 1088;

struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

// Working answers for one PrintDlg call. Record points at the caller's structure and is not owned.
// HasPrinter keeps what was found at the start, while Printer may be emptied to choose the file.
struct PrintChoice {
    PRINTDLG* Record = nullptr;
    std::string Printer;  // empty: the PDF file
    std::string PdfFile;
    bool HasPrinter = false;
};

// Packs header and strings into one block and returns its handle, which the caller owns, or 0 on
// failure. With device "Laser" and no output, "winspool" starts at byte 8, after the header, the
// device at 17 and the empty output at 23, 24 bytes in total.
HGLOBAL MakeDevNames(const std::string& device, const std::string& output)
{
    const std::string driver = "winspool";
    std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    // The offsets are 16-bit, so they could not describe a larger block.
    if (size > 0xFFFF)
        return 0;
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

// The string at `offset` of a DEVNAMES block, read no further than the block.
std::string DevNamesString(const char* bytes, DWORD size, WORD offset)
{
    // An offset beyond the block gives an empty string, and strnlen stops at the block's end if
    // the terminator is missing.
    if (offset >= size)
        return {};
    const char* s = bytes + offset;
    return std::string(s, strnlen(s, size - offset));
}

// The choice kept from the last dialog, when its printer still exists.
void ReadKeptChoice(HGLOBAL devNames, PrintChoice& choice)
{
    // Without a handle the choice PrintDlg has filled in stays as it is. The same holds when the
    // kept device is no longer the default printer.
    DWORD size = devNames ? GlobalSize(devNames) : 0;
    auto* bytes = static_cast<const char*>(devNames ? GlobalLock(devNames) : nullptr);
    if (!bytes)
        return;
    if (size >= sizeof(DEVNAMES)) {
        DEVNAMES names;
        std::memcpy(&names, bytes, sizeof names);
        std::string device = DevNamesString(bytes, size, names.wDeviceOffset);
        std::string output = DevNamesString(bytes, size, names.wOutputOffset);
        // An empty device with an output means the file was chosen last time, so the printer gives
        // way to it.
        if (device.empty() && !output.empty()) {
            choice.Printer.clear();
            choice.PdfFile = output;
        } else if (device == choice.Printer && !output.empty()) {
            choice.PdfFile = output;
        }
    }
    GlobalUnlock(devNames);
}

// Printer is empty when there is no printer, so the box is then ticked as well as disabled and the
// file remains the one choice.
void ShowChoice(HWND dlg, const PrintChoice& choice)
{
    std::string printer = choice.HasPrinter ? DefaultPrinterName() : std::string("(no printer configured)");
    SetDlgItemText(dlg, kPrinterName, ("Printer: " + printer).c_str());
    CheckDlgButton(dlg, kPrintToFileCheck, choice.Printer.empty() ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, kPrintToFileCheck), choice.HasPrinter);
    SetDlgItemText(dlg, kPrintFileEdit, choice.PdfFile.c_str());
}

// Carries the record from WM_INITDIALOG, which receives it in lParam, to WM_COMMAND, which does
// not. PrintDlg resets it once the dialog has closed.
PrintChoice*& Current()
{
    static PrintChoice* current = nullptr;
    return current;
}

BOOL PrintDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* choice = reinterpret_cast<PrintChoice*>(lParam);
        Current() = choice;
        PRINTDLG* pd = choice->Record;
        ShowChoice(dlg, *choice);
        SetDlgItemInt(dlg, kPrintCopiesEdit, std::max<WORD>(pd->nCopies, 1), FALSE);
        CheckDlgButton(dlg, kPrintSelectionCheck, (pd->Flags & PD_SELECTION) ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(GetDlgItem(dlg, kPrintSelectionCheck), !(pd->Flags & PD_NOSELECTION));
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        PrintChoice* choice = Current();
        if (wParam == IDOK && choice) {
            BOOL ok = FALSE;
            UINT copies = GetDlgItemInt(dlg, kPrintCopiesEdit, &ok, FALSE);
            // Copies must be 1 to 999. Returning without EndDialog keeps the dialog open for
            // another try, with nothing written to the record yet.
            if (!ok || copies == 0 || copies > 999) {
                MessageBox(dlg, "Enter a number of copies.", "Print", MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            char file[4096] = {};
            GetDlgItemText(dlg, kPrintFileEdit, file, sizeof file);
            bool toFile = !choice->HasPrinter || IsDlgButtonChecked(dlg, kPrintToFileCheck) == BST_CHECKED;
            if (toFile && !file[0]) {
                MessageBox(dlg, "Enter the name of the PDF file.", "Print", MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            PRINTDLG* pd = choice->Record;
            pd->nCopies = static_cast<WORD>(copies);
            choice->Printer = toFile ? std::string() : DefaultPrinterName();
            choice->PdfFile = file;
            // PD_SELECTION is rebuilt from the check box, and PD_NOSELECTION overrules it.
            pd->Flags &= ~PD_SELECTION;
            if (IsDlgButtonChecked(dlg, kPrintSelectionCheck) == BST_CHECKED && !(pd->Flags & PD_NOSELECTION))
                pd->Flags |= PD_SELECTION;
        }
        EndDialog(dlg, static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

// FALSE with error 0 means the user cancelled; the failures set an error code first, so a caller
// can tell the two apart.
BOOL PrintDlg(PRINTDLG* pd)
{
    SetCommonDialogError(0);
    if (!pd) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    PrintChoice choice;
    choice.Record = pd;
    choice.Printer = DefaultPrinterName();
    choice.HasPrinter = !choice.Printer.empty();
    choice.PdfFile = PrintFileName();
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        ReadKeptChoice(pd->hDevNames, choice);
        if (!choice.HasPrinter)
            choice.Printer.clear();
        DialogTemplate dlg = CommonTemplate("Print", 220, 92);
        AddItem(dlg, kPrinterName, "Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, 6, 208, 9);
        AddItem(dlg, kPrintToFileCheck, "Button", "Print to PDF &file:", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 20, 80, 10);
        AddItem(dlg, kPrintFileEdit, "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 88, 19, 126, 12);
        AddItem(dlg, kPrintSelectionCheck, "Button", "Print the &selection only", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 38,
                120, 10);
        AddItem(dlg, 1089, "Static", "&Copies:", SS_LEFT, 6, 56, 30, 9);
        AddItem(dlg, kPrintCopiesEdit, "Edit", "", WS_BORDER | WS_TABSTOP, 40, 54, 24, 12);
        AddItem(dlg, IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, 74, 48, 14);
        AddItem(dlg, IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 166, 74, 48, 14);
        // The call is modal, so a local can be handed to the dialog: it is gone before PrintDlg
        // goes on.
        int answer = DialogBoxIndirectParam(0, dlg, pd->hwndOwner, PrintDialogProc, reinterpret_cast<LPARAM>(&choice));
        Current() = nullptr;
        if (answer == -1)
            SetCommonDialogError(CDERR_INITIALIZATION);
        if (answer != IDOK)
            return FALSE;
    } else if (!choice.HasPrinter && choice.PdfFile.empty()) {
        SetCommonDialogError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    // The old block has been read by now and is replaced, also under PD_RETURNDEFAULT. The new one
    // has either a device or an output, which is how ReadKeptChoice tells printer from file.
    if (pd->hDevNames)
        GlobalFree(pd->hDevNames);
    pd->hDevNames = MakeDevNames(choice.Printer, choice.Printer.empty() ? choice.PdfFile : std::string());
    if (pd->Flags & PD_RETURNDC) {
        pd->hDC = CreatePrinterDC(choice.Printer, choice.PdfFile);
        if (!pd->hDC) {
            SetCommonDialogError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}
