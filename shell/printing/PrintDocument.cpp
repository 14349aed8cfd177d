/*
 * Gets a printer DC from the print dialog, or from the default printer, and hands it to the modal
 * progress dialog that prints the document. One PRINTDLG record outlives the calls: its two global
 * handles carry the chosen printer from job to job, while the DC in it belongs to a single job and
 * is deleted afterwards. PrintDocument runs the sequence, and RunPrintDialog fills the record and
 * takes the user's selection choice back into the request.
 */
#include "shell/printing/PrintDocument.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "platform/CommonDialogApi.h"
#include "platform/PlatformFlags.h"
#include "shell/printing/PrintProgressDialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/print/Printing.h"
#include "winapi/user/MessageBox.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
constexpr DWORD kPrintFlags = 0x1C0108;  // no page numbers, return a DC, driver copies, no print-to-file box
constexpr DWORD kPrintDialogSize16 = 52;

void FreeHandles(PRINTDLG& pd)
{
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    pd.hDevMode = pd.hDevNames = 0;
}

// The dialog through the bridge's 32-bit record when the bridge is up, else the 16-bit one;
// the two return the same.
BOOL RunDialog(PRINTDLG& pd)
{
    if (!Platform().BridgeLoaded || !Platform().Win32ApiUsable)
        return PrintDlg(&pd);
    PRINTDLG32 r{};
    r.hwndOwner = pd.hwndOwner;
    r.hDevMode = pd.hDevMode;
    r.hDevNames = pd.hDevNames;
    r.Flags = pd.Flags;
    r.nCopies = pd.nCopies;
    BOOL ok = ApiPrintDlg(&r);
    // Copied back after a cancel too, so the kept record holds the handles as the call left them.
    pd.Flags = r.Flags;
    pd.nCopies = static_cast<WORD>(r.nCopies);
    pd.hDevMode = static_cast<HGLOBAL>(r.hDevMode);
    pd.hDevNames = static_cast<HGLOBAL>(r.hDevNames);
    pd.hDC = static_cast<HDC>(r.hDC);
    return ok;
}
}  // namespace

PRINTDLG& KeptPrintDialog()
{
    static PRINTDLG record;
    return record;
}

void FreeKeptPrintDialog()
{
    PRINTDLG& pd = KeptPrintDialog();
    FreeHandles(pd);
    if (pd.hDC)
        DeleteDC(pd.hDC);
    pd.hDC = 0;
}

// "/home/a/x.tex" gives "/home/a/x.tex.pdf"; with "/tmp" as the current folder, "notes" gives
// "/tmp/notes.pdf" and an empty name "/tmp/untitled.pdf".
std::string DefaultPrintFile(const std::string& documentName)
{
    if (!documentName.empty() && documentName[0] == '/')
        return documentName + ".pdf";
    std::string folder;
    // getcwd with a null buffer allocates the result itself, so it has to be released with free.
    if (char* cwd = ::getcwd(nullptr, 0)) {
        folder = cwd;
        std::free(cwd);
    }
    std::string name = documentName.substr(documentName.rfind('/') == std::string::npos ? 0 : documentName.rfind('/') + 1);
    if (name.empty())
        name = "untitled";
    return folder + "/" + name + ".pdf";
}

bool RunPrintDialog(PrintRequest& request, HDC& dc)
{
    dc = 0;
    PRINTDLG& pd = KeptPrintDialog();
    pd.lStructSize = kPrintDialogSize16;
    pd.hwndOwner = FrameHandle;
    pd.Flags = kPrintFlags;
    if (Settings.LayoutSettings && Settings.LayoutSettings->UseDefaultPrinter) {
        pd.Flags |= PD_RETURNDEFAULT;
        // PrintDlg accepts PD_RETURNDEFAULT only with both handles null, so the kept printer
        // choice is given up first.
        FreeHandles(pd);
    }
    pd.Flags |= request.SelectionOnly ? PD_SELECTION : PD_NOSELECTION;
    SetPrintFileName(DefaultPrintFile(request.DocumentName));
    if (!RunDialog(pd)) {
        // The error code is 0 after a plain cancel, which therefore ends without a message.
        if (DWORD error = CommDlgExtendedError()) {
            std::string text = error == PDERR_NODEFAULTPRN
                                   ? "No Printer is Available."
                                   : "The Printer could not be Opened - Error Code: " + std::to_string(error);
            MessageBox(GetMessageOwnerWindow(), text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }
    request.SelectionOnly = (pd.Flags & PD_SELECTION) ? 1 : 0;
    dc = pd.hDC;
    return dc != 0;
}

bool PrintDocument(PrintRequest request)
{
    if (!request.Document)
        return false;
    bool printed = false;
    HDC dc = 0;
    if (RunPrintDialog(request, dc)) {
        PrintProgressDialog dialog(request.Document, request.DocumentName, dc, request.LeftMargin, request.TopMargin,
                                   request.BottomMargin, request.LineSpacing, request.SelectionOnly != 0);
        printed = dialog.Execute() == IDOK;
    }
    // The progress dialog is destroyed with the block above, and its Cleanup still uses the DC, so
    // the DC may be deleted no earlier than here. The printer handles stay for the next job.
    PRINTDLG& pd = KeptPrintDialog();
    if (pd.hDC)
        DeleteDC(pd.hDC);
    pd.hDC = 0;
    return printed;
}
