// Printing a document: the print dialog (or the default printer), then the modal "Printing"
// dialog that prints it page by page.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/comdlg/CommonDialogs.h"

#include <string>

class DocumentWindow;

struct PrintRequest {
    BYTE SelectionOnly = 0;     // the print dialog may change it
    LONG LineSpacing = 0;       // per mille; 0 or less: the font's own line height
    LONG BottomMargin = 0;      // lines
    LONG TopMargin = 0;         // lines
    LONG LeftMargin = 0;        // characters
    std::string DocumentName;
    DocumentWindow* Document = nullptr;  // null: nothing to print
};

// The print dialog record kept for the whole run, so the printer chosen carries over.
PRINTDLG& KeptPrintDialog();
// Frees the kept record's handles (at exit).
void FreeKeptPrintDialog();

// The print dialog, or the default printer without one ("Use Default Printer"); a printer DC
// in dc and true on success, with the request's selection flag as the dialog left it. A
// real failure (not a cancel) is reported to the user in a message box.
bool RunPrintDialog(PrintRequest& request, HDC& dc);

// True when the "Printing" dialog ended with OK, that is the job was printed.
bool PrintDocument(PrintRequest request);

// The PDF file offered for a document: its file name with ".pdf" added (never the name
// pdflatex writes), in the document's folder; untitled documents print to "untitled.pdf".
std::string DefaultPrintFile(const std::string& documentName);
