/*
 * Prints the active document with the layout settings, or opens the printer setup when that is
 * requested or when the document or the settings are absent. Only a print can give true.
 */
#include "shell/printing/PrintCommand.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/printing/PrintDocument.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/gdi/Gdi.h"

namespace {
constexpr DWORD kPrintDialogSize16 = 52;

void RunPrinterSetup()
{
    PRINTDLG& pd = KeptPrintDialog();
    pd.lStructSize = kPrintDialogSize16;
    pd.hwndOwner = FrameHandle;
    pd.Flags = PD_PRINTSETUP;
    PrintDlg(&pd);
    // The print dialog record is kept between calls, so the handle is cleared after deletion and
    // no later use meets a dead one.
    if (pd.hDC)
        DeleteDC(pd.hDC);
    pd.hDC = 0;
}
}  // namespace

bool RunPrintCommand(DocumentWindow* active, LPARAM request)
{
    if (!active || request == PrintSetupRequest || !Settings.LayoutSettings) {
        RunPrinterSetup();
        return false;
    }
    const LayoutSettings& layout = *Settings.LayoutSettings;
    PrintRequest print;
    print.SelectionOnly = active->Buffer.SelectionMode == 1 && !active->Buffer.ColumnBlock ? 1 : 0;
    // Single spacing wins over double, and the free value counts only when neither is set.
    print.LineSpacing = layout.SpacingSingle ? 1000 : layout.SpacingDouble ? 2000 : layout.PrintLineSpacing;
    print.BottomMargin = layout.PrintBottom;
    print.TopMargin = layout.PrintTop;
    print.LeftMargin = layout.PrintLeft;
    print.DocumentName = active->FileName;
    print.Document = active;
    BeginBusy();
    bool printed = PrintDocument(print);
    EndBusy();
    return printed;
}
