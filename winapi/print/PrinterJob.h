// Internal to winapi/ (includes Qt): the print job behind a printer DC. One QPainter is
// held open on the QPrinter from STARTDOC to ENDDOC or ABORTDOC.
#pragma once

#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>

struct PrinterJob {
    std::unique_ptr<QPrinter> Printer;
    QPainter Painter;
    std::string PdfFile;   // empty for a CUPS printer
    std::string TempFile;  // the file being written until ENDDOC
    bool PageEnded = false;  // NEWFRAME ended the page; Qt's next page opens when drawn on
    int PendingError = 0;    // a failure of that deferred page, returned by the next escape
    ~PrinterJob();

    bool Active() const { return Painter.isActive(); }
    int Start(const std::string& documentName);
    int NewPage();
    // Before drawing: opens the page a NEWFRAME left pending.
    void TouchPage();
    int End();
    int Abort();
};
